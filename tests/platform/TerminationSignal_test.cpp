#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <string>

#include "platform/TerminationSignal.h"

namespace {

// A request is noted, told once by name, and leaves the process running.
TEST(TerminationSignal, EachRequestIsToldOnceByName) {
    platform::CatchTerminationSignals();
    platform::CatchTerminationSignals();  // again: still one handler
    EXPECT_EQ(platform::TakeTerminationSignal(), nullptr);
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
        ASSERT_EQ(std::raise(signal), 0);
        const char* told = platform::TakeTerminationSignal();
        ASSERT_NE(told, nullptr) << name;
        EXPECT_EQ(std::string(told), name);
        EXPECT_EQ(platform::TakeTerminationSignal(), nullptr) << name;
    }
}

// A program that does not end after a request is ended by the watchdog,
// which says on standard error where the main thread was stuck, rather than
// leaving the process hanging.
TEST(TerminationSignalDeathTest, TheWatchdogEndsAProgramThatDoesNotEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::CatchTerminationSignals();
            platform::WatchTerminationRequests(50);
            platform::NoteEndingStep("saving the lot");
            std::raise(SIGTERM);
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        ::testing::ExitedWithCode(platform::kStuckExitCode),
        "tova: SIGTERM came 50 ms ago and the program has not ended: the main thread is stuck saving the lot");
}

}  // namespace
