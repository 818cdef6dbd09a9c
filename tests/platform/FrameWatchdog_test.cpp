#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FrameWatchdog.h"

namespace {

// A frame that takes longer than the bound ends the program with a line
// that names the frame, instead of leaving it hanging.
TEST(FrameWatchdogDeathTest, AStuckFrameEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::WatchFrames(50);
            platform::NoteFrame();
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        ::testing::ExitedWithCode(platform::kFrameStuckExitCode),
        "tova: frame 1 has taken more than 50 ms: the main thread is stuck; ending it");
}

// The start, before any frame, is allowed six times the bound: on a busy
// machine it alone takes many seconds without being stuck.
TEST(FrameWatchdogDeathTest, TheStartHasALongerBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::WatchFrames(50);
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        ::testing::ExitedWithCode(platform::kFrameStuckExitCode),
        "tova: the start has taken more than 300 ms: the main thread is stuck; ending it");
}

// The count over a run of looks: each look's frames begun so far and its
// gap in milliseconds; whether the last look finds the frame stuck. A look
// that sees a new frame begun starts the count at nothing.
TEST(FrameStallCount, CountsOnlyWhatItSawPassInShortLooks) {
    struct Look {
        uint64_t frames, gapMs;
    };
    const struct {
        const char* what;
        std::vector<Look> looks;
        bool stuck;
    } cases[] = {
        {"looks every 100 ms up to the bound", {{1, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}}, true},
        {"one look short of the bound", {{1, 100}, {1, 100}, {1, 100}, {1, 100}, {1, 100}}, false},
        {"a new frame starts the count again", {{1, 100}, {1, 100}, {1, 100}, {1, 100}, {2, 100}, {2, 100}}, false},
        {"held still 15 s between two looks", {{1, 100}, {1, 100}, {1, 15000}, {1, 100}}, false},
        {"starved: every look late, each counted as the longest", {{1, 900}, {1, 900}}, false},
        {"starved looks still add up to the bound", {{1, 900}, {1, 900}, {1, 900}}, true},
        {"the start's bound is six times as long", {{0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250}}, false},
        {"the start stuck past it", {{0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250},
                                     {0, 250}, {0, 250}, {0, 250}, {0, 250}, {0, 250}}, true},
    };
    for (const auto& c : cases) {
        platform::FrameStallCount count(500);
        bool stuck = false;
        for (const Look& look : c.looks) stuck = count.Look(look.frames, look.gapMs);
        EXPECT_EQ(stuck, c.stuck) << c.what;
    }
}

// The process stopped by a signal for three times the bound, then let go:
// the watch does not count the time it was held and the program goes on.
// A helper process stops it, waits the hold out and lets it go; the
// program then runs on well inside the bound and ends by itself.
TEST(FrameWatchdogDeathTest, AProcessHeldStillIsNotEndedForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::WatchFrames(1500);
            platform::NoteFrame();
            const pid_t held = getpid();
            if (fork() == 0) {
                // Waits for the program to be stopped, holds it and lets it go.
                for (;;) {
                    std::ifstream stat("/proc/" + std::to_string(held) + "/stat");
                    std::string line;
                    std::getline(stat, line);
                    const size_t close = line.rfind(')');
                    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T') break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(4500));
                kill(held, SIGCONT);
                _exit(0);
            }
            raise(SIGSTOP);
            // Long enough for the watch to wake and look several times.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            std::fputs("went on after the hold\n", stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "went on after the hold");
}

}  // namespace
