// The player's input path as a script reaches it, headless and in a window:
// the keys come back to the lot after the console line closes, the game is
// held under a box, a run or a listen after a click plays on what the click
// chose, and a scripted key types its letter.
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

// A click on a lot, then `run`: the run plays on the lot from its first
// frame, as many game ticks as the same run on a lot the game started on.
TEST_F(TovaInputProgram, ARunAfterAPressPlaysOnTheLotChosen) {
    for (const bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "in a window" : "headless");
        const tova_test::ProgramRun chosen =
            Play(inWindow, "answer 2\nticks 5\npress lot5\nrun 300\nprint lot\nprint simticks\n");
        ASSERT_EQ(chosen.code, 0) << chosen.err;
        const tova_test::ProgramRun started =
            Play(inWindow, "print simticks\nrun 300\nprint lot\nprint simticks\n", {"-house:5"});
        ASSERT_EQ(started.code, 0) << started.err;
        const std::vector<std::string> after = States(chosen.out), alone = States(started.out);
        ASSERT_EQ(after.size(), 2u) << chosen.out;
        ASSERT_EQ(alone.size(), 3u) << started.out;
        EXPECT_EQ(after[0], "state lot 5") << chosen.out;
        EXPECT_EQ(alone[1], "state lot 5") << started.out;
        const std::string prefix = "state simticks ";
        ASSERT_EQ(alone[0], prefix + "0") << started.out;
        ASSERT_EQ(after[1].rfind(prefix, 0), 0u) << chosen.out;
        EXPECT_GT(std::stoi(alone[2].substr(prefix.size())), 1) << started.out;
        EXPECT_EQ(after[1], alone[2]) << "the run after the press played as many ticks\n"
                                      << chosen.out << started.out;
    }
}

// A click, then `listen`: the frames heard play on what the click chose,
// as a run's do: the lot it opened from their first frame (headless, as
// many game ticks as the same listen on a lot the game started on, give or
// take the one the sound device's last period may end in; in a window, where
// how many frames a busy machine runs while the device plays is its own
// affair, the lot's clock moves), or the pause it asked for.
TEST_F(TovaInputProgram, AListenAfterAPressPlaysOnThePressedState) {
    const std::string prefix = "state simticks ";
    auto ticks = [&prefix](const std::string& state) {
        return state.rfind(prefix, 0) == 0 ? std::stoi(state.substr(prefix.size())) : -1;
    };
    for (const bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "in a window" : "headless");
        const tova_test::ProgramRun chosen =
            Play(inWindow, "answer 2\nticks 5\npress lot5\nlisten 2\nprint lot\nprint simticks\n");
        ASSERT_EQ(chosen.code, 0) << chosen.err;
        const std::vector<std::string> after = States(chosen.out);
        ASSERT_EQ(after.size(), 2u) << chosen.out;
        EXPECT_EQ(after[0], "state lot 5") << chosen.out;
        if (inWindow) {
            EXPECT_GT(ticks(after[1]), 0) << "the lot's clock ran while the device played\n" << chosen.out;
        } else {
            const tova_test::ProgramRun started = Play(false, "listen 2\nprint lot\nprint simticks\n", {"-house:5"});
            ASSERT_EQ(started.code, 0) << started.err;
            const std::vector<std::string> alone = States(started.out);
            ASSERT_EQ(alone.size(), 2u) << started.out;
            const int heard = ticks(alone[1]);
            ASSERT_GT(heard, 10) << started.out;
            EXPECT_NEAR(ticks(after[1]), heard, 1) << "the listen after the press played as many ticks\n"
                                                   << chosen.out << started.out;
        }

        // Paused by the speed button: the clock stands for the listen's
        // frames and after them (a tick may fall in the press's own frame,
        // before the first print after it).
        const tova_test::ProgramRun paused =
            Play(inWindow, "ticks 10\nprint simticks\npress speed0\nprint simticks\nlisten 2\nprint simticks\n"
                           "listen 2\nprint simticks\n",
                 {"-house:5"});
        ASSERT_EQ(paused.code, 0) << paused.err;
        const std::vector<std::string> clock = States(paused.out);
        ASSERT_EQ(clock.size(), 4u) << paused.out;
        EXPECT_GT(ticks(clock[0]), 0) << paused.out;
        EXPECT_EQ(clock[2], clock[1]) << "the clock moved while paused\n" << paused.out;
        EXPECT_EQ(clock[3], clock[1]) << paused.out;
    }
}

// `key x` and `key z` page build mode's wallpapers and a buy category, as
// a player's press of the key does: the key goes down with the letter it types.
TEST_F(TovaInputProgram, TheXAndZKeysPageTheBuildAndBuyPanels) {
    for (const bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "in a window" : "headless");
        const tova_test::ProgramRun run =
            Play(inWindow,
                 "ticks 5\nkey f3\nticks 3\npress tool73\nticks 3\nprint builditems\nkey x\nticks 3\n"
                 "print builditems\nkey z\nticks 3\nprint builditems\nkey f2\nticks 3\npress cat7\nticks 3\n"
                 "print buy\nkey x\nticks 3\nprint buy\nkey z\nticks 3\nprint buy\n",
                 {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> states = States(run.out);
        ASSERT_EQ(states.size(), 6u) << run.out;
        EXPECT_NE(states[1], states[0]) << "x shows the next page\n" << run.out;
        EXPECT_EQ(states[2], states[0]) << "z shows the first again\n" << run.out;
        EXPECT_EQ(states[3], "state buy 7 0") << run.out;
        EXPECT_EQ(states[4], "state buy 7 1") << run.out;
        EXPECT_EQ(states[5], "state buy 7 0") << run.out;
    }
}

}  // namespace
