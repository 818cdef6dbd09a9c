// A player turns furniture in buy mode: on starter lot 1 three sofas are
// bought and set on the lawn, the first as the catalogue hands it over, the
// second turned on a quarter with '.', the third turned back a quarter with
// ','. The lot saved so holds each sofa, both its parts, at the facing the
// player chose: a sofa can be turned to face the television.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaBuyTurn : public tova_test::TovaScriptTest {};

// Facing of each sofa part a `lotobjects` listing holds, by its tile.
std::map<std::string, int> SofaFacings(const std::string& listing) {
    std::map<std::string, int> facings;
    const std::regex line(R"re(object \d+ "Sofa - (?:left|right)" \((\d+),(\d+)\) L1 dir (\d))re");
    for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it)
        facings[(*it)[1].str() + "," + (*it)[2].str()] = std::stoi((*it)[3].str());
    return facings;
}

TEST_F(TovaBuyTurn, ASofaTurnsAQuarterWithEachKeyAndStaysTurnedWhenPlaced) {
    struct Case {
        const char* what;
        const char* key;  // typed while the sofa rides the cursor; empty: none
        int x, y;
        int quarters;  // from the facing the catalogue hands over
    };
    const Case cases[] = {
        {"as bought", "", 12, 14, 0},
        {"turned on with '.'", ".", 15, 15, 1},
        {"turned back with ','", ",", 12, 18, -1},
    };
    std::string script = "ticks 20\npress mode1\nticks 5\npress cat0\nticks 3\n";
    for (const Case& c : cases) {
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
        script += "press item3\nticks 3\ntilemove " + at + "\nticks 3\n";
        if (*c.key != '\0') script += std::string("char ") + c.key + "\nticks 3\n";
        script += "tileclick " + at + "\nticks 5\nprint objects\n";
    }
    script += "print errors\nkey f5\nticks 3\npress optsave\nticks 5\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string all = WithoutStartupSteps(run.out);
    const std::vector<std::string> counts = LinesStartingWith(run.out, "state objects ");
    ASSERT_EQ(counts.size(), 3u) << all;
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_EQ(std::stol(counts[i].substr(14)), std::stol(counts[i - 1].substr(14)) + 2)
            << "each sofa, both parts, came onto the lot\n" << all;
    EXPECT_EQ(LinesStartingWith(run.out, "state errors ").back(), "state errors 0") << all;

    const std::string saved = (DataRootInUse() / "UserData/Houses/House01.iff").string();
    const tova_test::ProgramRun listed =
        tova_test::RunProgram("lotobjects", {"--data", DataRootInUse().string(), "--load", saved});
    ASSERT_EQ(listed.code, 0) << listed.err;
    const std::map<std::string, int> facings = SofaFacings(listed.out);
    const auto asBought = facings.find("12,14");
    ASSERT_NE(asBought, facings.end()) << listed.out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = facings.find(std::to_string(c.x) + "," + std::to_string(c.y));
        ASSERT_NE(placed, facings.end()) << "the sofa stands where it was clicked\n" << listed.out;
        EXPECT_EQ(placed->second, (asBought->second + 2 * c.quarters + 8) % 8) << listed.out;
    }
    // The facings the player chose differ: the keys turned the sofa.
    EXPECT_NE(facings.at("15,15"), asBought->second);
    EXPECT_NE(facings.at("12,18"), facings.at("15,15"));
}

// The view turned a quarter either way, a chair bought rides the cursor to the lawn
// under the pointer and is placed and paid for there: the pointer's point
// is the turned view's, the chair stands in the world.
TEST_F(TovaBuyTurn, AChairIsBoughtWhereThePointerIsInATurnedView) {
    for (const int turns : {1, 3}) {
        SCOPED_TRACE(turns);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        std::string script = "ticks 20\n";
        for (int n = 0; n < turns; ++n) script += "press rotateright\nticks 10\n";
        script += "print rotation\npress mode1\nticks 30\npress item0\nticks 5\nmove 330 220\nticks 5\n"
                  "move 500 300\nticks 5\nclick 500 300\nticks 30\nprint funds\n";
        const tova_test::ProgramRun run = PlayScript(script, {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(LinesStartingWith(run.out, "state "),
                  (std::vector<std::string>{"state rotation " + std::to_string(turns),
                                            "state funds $19,920"}));
    }
}

}  // namespace
