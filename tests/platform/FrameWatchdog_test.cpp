#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

}  // namespace
