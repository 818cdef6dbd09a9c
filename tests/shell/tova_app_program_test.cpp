#include <gtest/gtest.h>

#include <string>

#include "support/TovaScriptTest.h"
#include "support/TovaWindowScriptTest.h"

namespace {

// The application in the game: its window losing and regaining the desktop's
// focus (the host window's focus events) in live mode, with the options'
// pause in background on as it starts.
class TovaApp : public tova_test::TovaScriptTest {};

TEST_F(TovaApp, LosingFocusPausesLiveModeAndFocusBackRestoresThePause) {
    struct FocusCase {
        const char* name;
        std::string script;
        std::string shown;
    };
    const FocusCase cases[] = {
        {"running game pauses and runs again",
         "print paused\nactivate off\nticks 2\nprint paused\nprint clock\nactivate on\n"
         "run 600\nprint paused\nprint clock\n",
         "state paused 0\nstate paused 1\nstate clock 0 07:00\nstate paused 0\nstate clock 0 07:04\n"},
        {"a game paused before stays paused",
         "press speed0\nticks 2\nprint paused\nactivate off\nprint paused\nactivate on\nticks 2\nprint paused\n",
         "state paused 1\nstate paused 1\nstate paused 1\n"},
        {"the same focus twice changes nothing",
         "activate on\nticks 2\nprint paused\nactivate off\nactivate off\nactivate on\nticks 2\nprint paused\n",
         "state paused 0\nstate paused 0\n"},
    };
    for (const FocusCase& c : cases) {
        const tova_test::ProgramRun run = PlayScript(c.script, {"-house:1"});
        ASSERT_EQ(run.code, 0) << c.name << "\n" << run.err;
        EXPECT_EQ(WithoutStartupSteps(run.out), c.shown) << c.name;
    }
}

}  // namespace

namespace {

// Headless, the 3D device's timing test counts presents on a clock that moves
// 10 ms a reading: the same answer on any machine, above the low-detail
// threshold, so a first start keeps the detailed options.
TEST_F(TovaApp, TheThreeDSpeedIsFixedWithoutADisplay) {
    const tova_test::ProgramRun run = PlayScript("print speed3d\nprint option terrdtl\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(WithoutStartupSteps(run.out), "state speed3d 24\nstate option terrdtl 2\n");
}

// A script plays the game in a window on its own clock, and the timing test
// counts on that clock's steps too: the same answer as headless, whatever
// the machine's speed or load.
class TovaAppInAWindow : public tova_test::TovaWindowScriptTest {};

TEST_F(TovaAppInAWindow, TheThreeDSpeedOfAScriptedWindowIsTheHeadlessOne) {
    const tova_test::ProgramRun run = PlayInWindow("print speed3d\nprint option terrdtl\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(WithoutStartupSteps(run.out), "state speed3d 24\nstate option terrdtl 2\n");
}

}  // namespace
