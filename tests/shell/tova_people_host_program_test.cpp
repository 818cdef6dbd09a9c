// What the people ask of the game, met in the game on the starter lot 1:
// the lights of a room follow the people in and out, their "Room" need is
// the score of where they stand, and the house counts
// the time they spend walking; a wage
// brought home floats over the worker as money; the activity log's message
// comes up as a box and its rows name the people, and its mood moves as the
// needs do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

class TovaPeopleHost : public tova_test::TovaScriptTest {
protected:
    // The value of every `state NAME ...` line, in order.
    static std::vector<std::string> States(const std::string& out, const std::string& name) {
        std::vector<std::string> values;
        for (const std::string& line : LinesStartingWith(out, "state " + name + " "))
            values.push_back(line.substr(7 + name.size()));
        return values;
    }
    static std::vector<std::string> Words(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        return words;
    }
};

TEST_F(TovaPeopleHost, ARoomsLightsFollowThePeopleInAndOut) {
    // Nobody moves by themselves: the selected person walks from the lawn
    // into the left room and out again.
    const std::string look = "print persontile\nprint room\nprint lights\nprint motives\n";
    const std::string walk = "ticks 2\npress pie0\nticks 2\nrun 150\n";
    const tova_test::ProgramRun run =
        PlayScript("ticks 10\nconsole autonomy 0\npress speed3\npress face0\nticks 2\n" + look + "tileclick 4 8\n" +
                       walk + look + "tileclick 12 20\n" + walk + look + "print layout\n",
                   {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> tiles = States(run.out, "persontile"), rooms = States(run.out, "room"),
                                   lights = States(run.out, "lights"), motives = States(run.out, "motives");
    ASSERT_EQ(rooms.size(), 3u) << run.out;
    ASSERT_EQ(motives.size(), 3u) << run.out;
    ASSERT_EQ(lights.size(), 3u) << run.out;
    ASSERT_EQ(tiles.size(), 3u) << run.out;
    EXPECT_EQ(tiles[1], "4 8 1") << run.out;
    EXPECT_EQ(tiles[2], "12 20 1") << run.out;

    // On the lawn: the garden, nothing lit.
    for (const size_t outside : {size_t{0}, size_t{2}}) {
        const std::vector<std::string> room = Words(rooms[outside]);
        ASSERT_EQ(room.size(), 2u) << rooms[outside];
        EXPECT_EQ(room[0], "outdoors");
        EXPECT_EQ(lights[outside], "none") << "nobody indoors, no lights on";
    }
    // Indoors: that room's lights on while she is in it.
    const std::vector<std::string> inside = Words(rooms[1]);
    ASSERT_EQ(inside.size(), 4u) << rooms[1];
    EXPECT_EQ(inside[2], "on");
    EXPECT_EQ(lights[1], inside[0]) << "only the room she stands in is lit";
    // Her "Room" need (the last bar) is the score of where she stands: the
    // garden's outdoor score, then the room's.
    for (size_t n = 0; n < rooms.size(); ++n)
        EXPECT_EQ(Words(motives[n]).back(), Words(rooms[n])[1]) << rooms[n] << " / " << motives[n];

    // The house counted the residents' time, her walks among it.
    const std::vector<std::string> layout = Words(States(run.out, "layout").at(0));
    ASSERT_EQ(layout.size(), 3u) << run.out;
    const int percent = std::atoi(layout[0].c_str()), samples = std::atoi(layout[1].c_str()),
              routing = std::atoi(layout[2].c_str());
    EXPECT_GT(routing, 0) << "she walked in and out";
    EXPECT_LT(routing, samples);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
}

TEST_F(TovaPeopleHost, AWageBroughtHomeFloatsOverTheWorker) {
    // The car pool brings the mail clerk home at the shift's end; 25 drawn
    // frames later the pay rises over her head, and after its life it is gone.
    const std::string select = "ticks 10\npress face0\npress speed3\nticks 2\n";
    const tova_test::ProgramRun first = PlayScript(select + "print job\nprint cheat selected\n", {"-house:1"});
    ASSERT_EQ(first.code, 0) << first.err;
    const std::vector<std::string> job = Words(States(first.out, "job").at(0));
    const std::vector<std::string> selected = Words(States(first.out, "cheat").at(0));
    ASSERT_GE(job.size(), 6u) << first.out;
    ASSERT_EQ(selected.size(), 2u) << first.out;
    ASSERT_LT(std::atoi(job[2].c_str()), 1000) << first.out;
    const std::string pay = "$" + job[2];  // below a thousand: no grouping
    const std::string id = selected[1];

    const tova_test::ProgramRun run =
        PlayScript(select + "run 2000\nticks 25\nprint money\nprint objectrect " + id + "\nticks 80\nprint money\n",
                   {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> money = States(run.out, "money");
    ASSERT_EQ(money.size(), 2u) << run.out;
    const std::string prefix = id + " " + pay + " ";
    const size_t at = money[0].find(prefix);
    ASSERT_NE(at, std::string::npos) << "no " << pay << " over person " << id << ": " << money[0];
    std::vector<std::string> rect = Words(money[0].substr(at + prefix.size()));
    ASSERT_GE(rect.size(), 4u) << money[0];
    const int left = std::atoi(rect[0].c_str()), top = std::atoi(rect[1].c_str()), right = std::atoi(rect[2].c_str()),
              bottom = std::atoi(rect[3].c_str());
    EXPECT_LT(left, right);
    EXPECT_LT(top, bottom);

    // Above the worker: over the middle of her body, higher than its middle.
    const std::vector<std::string> body = Words(States(run.out, "objectrect").at(0));  // ID L T R B
    ASSERT_EQ(body.size(), 5u) << run.out;
    const int bodyLeft = std::atoi(body[1].c_str()), bodyTop = std::atoi(body[2].c_str()),
              bodyRight = std::atoi(body[3].c_str()), bodyBottom = std::atoi(body[4].c_str());
    EXPECT_GE((left + right) / 2, bodyLeft) << money[0] << " / " << States(run.out, "objectrect").at(0);
    EXPECT_LE((left + right) / 2, bodyRight) << money[0] << " / " << States(run.out, "objectrect").at(0);
    EXPECT_LT(bottom, (bodyTop + bodyBottom) / 2) << money[0] << " / " << States(run.out, "objectrect").at(0);

    EXPECT_EQ(money[1], "none") << "the money floats a while, then goes";
}

TEST_F(TovaPeopleHost, TheActivityLogsMessageComesUpAndItsRowsNameThePeople) {
    const tova_test::ProgramRun run = PlayScript(
        "ticks 10\npress speed3\nconsole vux_log begin\nrun 400\nconsole vux_log end\nticks 2\nprint family\n",
        {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("box \"Logging completed and written to VuxLog.txt in the Tova directory.\""),
              std::string::npos)
        << run.out;

    // The family's members by name, from the person table.
    const tova_test::ProgramRun listed = PlayScript("print persons\nprint family\n", {"-house:1"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    const std::vector<std::string> family = LinesStartingWith(listed.out, "family ");
    ASSERT_EQ(family.size(), 1u) << listed.out;
    const std::string number = Words(family[0]).at(1);
    std::vector<std::string> names;
    for (const std::string& line : LinesStartingWith(listed.out, "person "))
        if (line.find("\" family " + number + " age ") != std::string::npos)
            names.push_back(line.substr(line.find('"'), line.rfind('"') - line.find('"') + 1));
    ASSERT_FALSE(names.empty()) << listed.out;

    std::ifstream log(DataRootInUse() / "VuxLog.txt");
    ASSERT_TRUE(log) << "no VuxLog.txt";
    std::string line;
    std::getline(log, line);  // the titles
    int rows = 0;
    while (std::getline(log, line)) {
        if (line.empty()) continue;
        ++rows;
        const std::string who = "\"" + line.substr(line.rfind('\t') + 1) + "\"";
        EXPECT_NE(std::find(names.begin(), names.end(), who), names.end()) << "the row names " << who << ": " << line;
    }
    EXPECT_GT(rows, 0) << "the log holds no action";
}

// A day of the family's own choosing: eating, washing and resting lift the
// mood, waiting on a need lowers it, and the log's "Mood" column shows both.
TEST_F(TovaPeopleHost, TheActivityLogsMoodMovesOverADay) {
    const tova_test::ProgramRun run = PlayScript(
        "ticks 10\npress speed3\nconsole vux_log begin\nrun day\nconsole vux_log end\nticks 2\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream log(DataRootInUse() / "VuxLog.txt");
    ASSERT_TRUE(log) << "no VuxLog.txt";
    std::string line;
    std::getline(log, line);
    const size_t title = line.find("\tMood\t");
    ASSERT_NE(title, std::string::npos) << line;
    const auto tabs = static_cast<size_t>(std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(title) + 1, '\t'));
    int lifted = 0, lowered = 0;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        std::string field;
        for (size_t i = 0; i <= tabs && std::getline(fields, field, '\t'); ++i) {}
        if (field.empty()) continue;
        const double mood = std::atof(field.c_str());
        lifted += mood > 1;
        lowered += mood < -1;
    }
    EXPECT_GT(lifted, 0) << "no action lifted the mood";
    EXPECT_GT(lowered, 0) << "no action lowered the mood";
}

}  // namespace
