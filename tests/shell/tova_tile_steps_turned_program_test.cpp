// A script's tile steps and the prints that name tiles or objects' places
// answer in the lot's tiles whichever way the view is turned: on lot 1
// `tileclick 7 13` is the mailbox at each of the four turns, its menu
// offering to pay the bills; the tile information under the pointer, the
// selected person's tile and facing read the same at every turn; and the
// point `objectpoint` gives for the mailbox lies in its `objectrect` and
// picks it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

class TovaTileStepsTurned : public tova_test::TovaScriptTest {
protected:
    // The lines a script prints at each of the four turns, the view turned
    // right between them: `perTurn` is played at every turn.
    std::vector<std::vector<std::string>> AtEveryTurn(const std::string& lead, const std::string& perTurn) {
        std::string script = "ticks 10\npress speed0\nticks 2\n" + lead;
        for (int rotation = 0; rotation < 4; ++rotation)
            script += "print rotation\n" + perTurn + "press rotateright\nticks 3\n";
        const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::vector<std::string>> turns;
        for (const std::string& line : LinesStartingWith(run.out, "state ")) {
            if (line.rfind("state rotation ", 0) == 0) turns.emplace_back();
            else if (!turns.empty()) turns.back().push_back(line);
        }
        EXPECT_EQ(turns.size(), 4u) << run.out;
        return turns;
    }
};

TEST_F(TovaTileStepsTurned, TileclickFindsTheMailboxAtEveryTurn) {
    std::string script = "ticks 10\n";
    std::string expected;
    for (int rotation = 0; rotation < 4; ++rotation) {
        script += "tileclick 7 13\nticks 5\nprint rotation\nprint pie\nkey esc\nticks 3\npress rotateright\nticks 3\n";
        expected += "state rotation " + std::to_string(rotation) + "\nstate pie \"Pay bills\"\n";
    }
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string states;
    for (const std::string& line : LinesStartingWith(run.out, "state ")) states += line + "\n";
    EXPECT_EQ(states, expected);
}

TEST_F(TovaTileStepsTurned, TilePrintsReadTheSameAtEveryTurn) {
    // The mailbox's tile and a tile of the pool under the pointer, with
    // the tile information window open; the selected person standing.
    const auto turns = AtEveryTurn("console tile_info on\n",
                                   "tilemove 7 13\nticks 2\nprint tileinfo\ntilemove 16 5\nticks 2\nprint tileinfo\n"
                                   "print persontile\nprint persondir\n");
    ASSERT_EQ(turns.size(), 4u);
    const std::vector<std::string> unturned = {"state tileinfo NVC(120/16, 216/16)", "state tileinfo NVC(264/16, 88/16)"};
    ASSERT_GE(turns[0].size(), 2u);
    EXPECT_EQ(std::vector<std::string>(turns[0].begin(), turns[0].begin() + 2), unturned);
    for (int rotation = 1; rotation < 4; ++rotation) EXPECT_EQ(turns[rotation], turns[0]) << "turn " << rotation;
}

TEST_F(TovaTileStepsTurned, TheMailboxsPointLiesInItsRectangleAndPicksItAtEveryTurn) {
    // The mailbox is object 37 of lot 1.
    const auto turns = AtEveryTurn("", "print objectpoint 37\nprint objectrect 37\n");
    ASSERT_EQ(turns.size(), 4u);
    std::string clicks;
    for (int rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE("turn " + std::to_string(rotation));
        ASSERT_EQ(turns[rotation].size(), 2u);
        int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_EQ(std::sscanf(turns[rotation][0].c_str(), "state objectpoint 37 %d %d", &x, &y), 2) << turns[rotation][0];
        ASSERT_EQ(std::sscanf(turns[rotation][1].c_str(), "state objectrect 37 %d %d %d %d", &left, &top, &right, &bottom),
                  4)
            << turns[rotation][1];
        EXPECT_TRUE(x >= left && x < right && y >= top && y < bottom) << turns[rotation][0] << " " << turns[rotation][1];
        clicks += "click " + std::to_string(x) + " " + std::to_string(y) + "\nticks 5\nprint pie\nkey esc\nticks 3\n";
        // The next turn's point is clicked once the view has turned again.
        if (rotation < 3) clicks += "press rotateright\nticks 3\n";
    }
    const tova_test::ProgramRun run = PlayScript("ticks 10\npress speed0\nticks 2\n" + clicks, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(LinesStartingWith(run.out, "state pie "), std::vector<std::string>(4, "state pie \"Pay bills\""));
}

}  // namespace
