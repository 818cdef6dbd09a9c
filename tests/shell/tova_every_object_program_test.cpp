// Every piece of furniture on every starter lot offers the selected person
// something: each object of the lot's listing is clicked where its body is
// drawn (the game paused, free will off, so nobody walks in front of it),
// on its own storey, with the walls down (the pictures on the walls with
// the walls up), and its pie menu is printed. Lots 2 and 4 are for sale:
// the family waiting in the bin moves into each (on a root of its own) and
// the move is saved, so that its one member clicks there. Doors, windows,
// staircases (build mode's) and the lot's controller are the house, not
// furniture.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

using tova_test::StateValues;

struct Furniture {
    int id = 0;
    std::string name;
    int level = 1;
};

class TovaEveryObject : public tova_test::TovaScriptTest {
protected:
    // The furniture of the lot's saved house, from `lotobjects`.
    std::vector<Furniture> Listing(int lot) {
        const std::string house = (DataRootInUse() / "UserData" / "Houses" / ("House0" + std::to_string(lot) + ".iff")).string();
        const tova_test::ProgramRun run =
            tova_test::RunProgram("lotobjects", {"--data", DataRootInUse().string(), "--load", house});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<Furniture> out;
        const std::regex line(R"re(object (\d+) "([^"]*)" \(-?\d+,-?\d+\) L(\d))re");
        std::istringstream lines(run.out);
        for (std::string text; std::getline(lines, text);) {
            std::smatch m;
            if (!std::regex_search(text, m, line)) continue;
            const std::string name = m[2];
            if (name.find("Door") != std::string::npos || name.find("Window") != std::string::npos ||
                name.find("Staircase") != std::string::npos || name == "Lot Controller")
                continue;
            out.push_back({std::stoi(m[1]), name, std::stoi(m[3])});
        }
        return out;
    }

    // The family in the bin moves into the lot and the lot is saved; sets
    // the family's number.
    void MoveInTheWaitingFamily(int lot, std::string& family) {
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const tova_test::ProgramRun listed = PlayScript("ticks 3\nprint families\n");
        ASSERT_EQ(listed.code, 0) << listed.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(listed.out, m, std::regex(R"re(family (\d+) "[^"]*" lot 0 )re"))) << listed.out;
        const tova_test::ProgramRun moved = PlayScript("ticks 3\nmovein " + m[1].str() + "\nticks 2\npress lot" +
                                                       std::to_string(lot) + "\nticks 30\nconsole save\nticks 2\n");
        ASSERT_EQ(moved.code, 0) << moved.err;
        family = m[1].str();
    }

    static constexpr const char* kWallsDown = "press wallsdown\nticks 5\n";

    // The lot opened, paused, the first person selected, on the storey,
    // with the walls in the mode given.
    static std::string Start(int level, const std::string& walls) {
        return std::string("ticks 5\nchar p\nticks 10\npress face0\nticks 2\n") +
               (level == 2 ? "key pageup\nticks 10\n" : "") + walls;
    }
};

TEST_F(TovaEveryObject, EachPieceOfFurnitureOnEveryStarterLotOffersTheSelectedPersonAUse) {
    for (int lot : {1, 2, 3, 4, 5}) {
        std::string family;
        if (lot == 2 || lot == 4) ASSERT_NO_FATAL_FAILURE(MoveInTheWaitingFamily(lot, family));
        // Where everything the saved house lists is drawn, on the ground
        // storey with the walls down, and who lives there: the people it
        // holds are no furniture. (One game: the first of the clicks' own.)
        const std::vector<Furniture> listed = Listing(lot);
        const std::vector<std::string> switches = {"-house:" + std::to_string(lot), "-freewill", "off"};
        std::string first = Start(1, kWallsDown) + "print family\nprint residents\n";
        for (const Furniture& f : listed)
            if (f.level == 1) first += "print objectpoint " + std::to_string(f.id) + "\n";
        const tova_test::ProgramRun people = PlayScript(first, switches);
        ASSERT_EQ(people.code, 0) << people.err;
        if (!family.empty())
            ASSERT_NE(people.out.find("family " + family + " "), std::string::npos) << "moved in: " << people.out;
        const std::vector<std::string> residents = StateValues(people.out, "residents");
        ASSERT_EQ(residents.size(), 1u) << people.out;
        ASSERT_NE(residents[0], "none") << "lot " << lot;
        std::set<int> persons;
        std::istringstream each(residents[0]);
        for (std::string word; each >> word;) persons.insert(std::stoi(word.substr(0, word.find(':'))));
        std::vector<Furniture> furniture;
        for (const Furniture& f : listed)
            if (persons.count(f.id) == 0) furniture.push_back(f);
        ASSERT_GE(furniture.size(), 10u) << "lot " << lot;
        for (int level : {1, 2}) {
            std::vector<Furniture> here;
            for (const Furniture& f : furniture)
                if (f.level == level) here.push_back(f);
            if (here.empty()) continue;
            std::vector<bool> done(here.size(), false);
            for (const std::string walls : {kWallsDown, ""}) {
                // The walls up only for what the walls down left unclicked.
                if (std::find(done.begin(), done.end(), false) == done.end()) break;
                // Where each not yet clicked is drawn (the first view's as the
                // people's game found it), then a click there on the same view.
                std::vector<std::string> points;
                if (level == 1 && walls == kWallsDown) {
                    points = StateValues(people.out, "objectpoint");
                } else {
                    std::string find = Start(level, walls);
                    for (size_t i = 0; i < here.size(); ++i)
                        if (!done[i]) find += "print objectpoint " + std::to_string(here[i].id) + "\n";
                    const tova_test::ProgramRun found = PlayScript(find, switches);
                    ASSERT_EQ(found.code, 0) << found.err;
                    points = StateValues(found.out, "objectpoint");
                }
                std::string click = Start(level, walls);
                std::vector<size_t> clicked;
                for (const std::string& p : points) {
                    const int id = std::stoi(p);
                    const std::string at = p.substr(p.find(' ') + 1);
                    const auto piece =
                        std::find_if(here.begin(), here.end(), [id](const Furniture& f) { return f.id == id; });
                    if (at == "none" || piece == here.end()) continue;
                    click += "move " + at + "\nticks 2\nclick " + at + "\nticks 2\nprint pie\nkey esc\nticks 2\n";
                    clicked.push_back(static_cast<size_t>(piece - here.begin()));
                }
                const tova_test::ProgramRun run = PlayScript(click + "print errors\n", switches);
                ASSERT_EQ(run.code, 0) << run.err;
                const std::vector<std::string> pies = StateValues(run.out, "pie");
                ASSERT_EQ(pies.size(), clicked.size()) << run.out;
                for (size_t n = 0; n < pies.size(); ++n) {
                    const Furniture& f = here[clicked[n]];
                    done[clicked[n]] = true;
                    SCOPED_TRACE("lot " + std::to_string(lot) + ": " + f.name + " (" + std::to_string(f.id) + ")");
                    std::cout << "lot " << lot << " " << f.name << ": " << pies[n] << "\n";
                    EXPECT_NE(pies[n], "none");
                    EXPECT_EQ(pies[n].find("\"Go here\""), std::string::npos) << "the click missed it: " << pies[n];
                }
                EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
            }
            // Every piece was clicked: a part of a larger piece may hide
            // behind the rest of it, but never the whole piece.
            for (size_t i = 0; i < here.size(); ++i) {
                if (done[i]) continue;
                const std::string whole = here[i].name.substr(0, here[i].name.find(" - "));
                bool part = false;
                for (size_t j = 0; j < here.size(); ++j)
                    part = part || (done[j] && here[j].name.rfind(whole + " - ", 0) == 0);
                EXPECT_TRUE(part) << "lot " << lot << ": " << here[i].name << " (" << here[i].id << ") never drawn";
            }
        }
    }
}

}  // namespace
