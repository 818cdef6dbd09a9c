// The player's input path as a script reaches it, headless and in a window:
// the keys come back to the lot after the console line closes, and the
// game is held under a box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

class TovaInputProgram : public tova_test::TovaWindowScriptTest {};

// A command typed into the console line, then F3: build mode opens, as it
// does without the console (the keys are the lot's again at once).
TEST_F(TovaInputProgram, AKeyAfterTheConsoleReachesTheLot) {
    for (const bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "in a window" : "headless");
        const tova_test::ProgramRun run =
            Play(inWindow, "ticks 10\nconsole rotation 1\nticks 3\nkey f3\nticks 3\nprint mode\nprint rotation\n",
                 {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> states = States(run.out);
        ASSERT_EQ(states.size(), 2u) << run.out;
        EXPECT_EQ(states[0], "state mode 0") << run.out;
        EXPECT_EQ(states[1], "state rotation 1") << "the console's command ran\n" << run.out;
    }
}

// Under the quit question the lot's clock stands still, in a window where
// the box is a player's to answer.
TEST_F(TovaInputProgram, TheGameIsHeldUnderABox) {
    const tova_test::ProgramRun run =
        PlayInWindow("ticks 10\nprint simticks\nticks 100\nprint simticks\nchar q\nticks 5\nprint simticks\n"
                     "print clock\nticks 200\nprint simticks\nprint clock\n",
                     {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> states = States(run.out);
    ASSERT_EQ(states.size(), 6u) << run.out;
    EXPECT_NE(states[1], states[0]) << "the game runs before the box\n" << run.out;
    EXPECT_EQ(states[4], states[2]) << run.out;
    EXPECT_EQ(states[5], states[3]) << run.out;
}

}  // namespace
