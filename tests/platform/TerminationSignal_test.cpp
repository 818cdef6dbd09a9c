#include <gtest/gtest.h>

#include <csignal>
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

}  // namespace
