// The test programs' main: GoogleTest's, with the developer setting on,
// plus shards of whole suites when TOVA_SUITE_SHARDS and
// TOVA_SUITE_SHARD_INDEX are set (SuiteShards.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "support/SuiteShards.h"

namespace {

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' ? static_cast<int>(value) : fallback;
}

// The entry's processor seconds (its own and those of every program it
// waited for: the games its tests started) and wall seconds, one line in the
// file CTest names (TOVA_ENTRY_TIMES), for the test command's per-entry list
// (scripts/slowest-tests.sh).
void WriteEntryTimes(std::chrono::steady_clock::time_point began) {
    const char* file = std::getenv("TOVA_ENTRY_TIMES");
    if (file == nullptr || *file == '\0') return;
    const double cpu = platform::ProcessorSecondsWithChildren();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    std::ofstream(file) << cpu << " " << wall << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const auto began = std::chrono::steady_clock::now();
    ::testing::InitGoogleTest(&argc, argv);
    // The games the tests start take every console command (the developer
    // setting CTest gives them too), also when a program runs by hand; a
    // test of the player's console takes it away for its own plays.
    ::setenv("TOVA_DEVELOPER", "1", 0);
    const int shards = EnvNumber("TOVA_SUITE_SHARDS", 0);
    if (shards > 1) {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        std::vector<std::string> suites;
        for (int i = 0; i < unit.total_test_suite_count(); ++i) suites.push_back(unit.GetTestSuite(i)->name());
        const std::string filter = GTEST_FLAG_GET(filter);
        GTEST_FLAG_SET(filter, tova_test::SuiteShardFilter(suites, shards, EnvNumber("TOVA_SUITE_SHARD_INDEX", -1), filter));
    }
    const int status = RUN_ALL_TESTS();
    WriteEntryTimes(began);
    return status;
}
