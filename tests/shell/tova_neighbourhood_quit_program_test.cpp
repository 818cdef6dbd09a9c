// The neighbourhood's quit button, pressed as a player presses it, headless
// and in a real window: it asks, No keeps the player on the neighbourhood,
// and Yes ends the game at once and cleanly (exit 0, the script's later
// lines never played, no stuck frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TovaWindowScriptTest.h"

namespace {

class TovaNeighbourhoodQuit : public tova_test::TovaWindowScriptTest {};

TEST_F(TovaNeighbourhoodQuit, TheQuitButtonAsksAndQuitsCleanlyHeadlessAndInAWindow) {
    // 2 answers No, 3 the plain confirmation's OK.
    const std::string script = "answer 2\npress toolquit\nticks 3\nprint lot\n"
                               "answer 3\npress toolquit\nticks 3\nprint lot\nticks 3\nprint lot\n";
    const std::string question = "box \"Do you really want to quit?\" \"Quit\"\n";
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        UseOwnDataRoot();
        const tova_test::ProgramRun run = window ? PlayInWindow(script) : PlayScript(script);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err.find("has taken more than"), std::string::npos) << run.err;
        // No left the game on the neighbourhood; OK ended it before the
        // next print.
        EXPECT_EQ(States(run.out), std::vector<std::string>{"state lot 0"}) << WithoutStartupSteps(run.out);
        // Headless, each question prints as it is asked.
        if (!window) EXPECT_EQ(WithoutStartupSteps(run.out), question + "state lot 0\n" + question);
    }
}

}  // namespace
