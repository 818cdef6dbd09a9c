// The test programs' main: GoogleTest's, with the developer setting on,
// plus shards of whole suites when TOVA_SUITE_SHARDS and
// TOVA_SUITE_SHARD_INDEX are set (SuiteShards.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/SuiteShards.h"

namespace {

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' ? static_cast<int>(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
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
    return RUN_ALL_TESTS();
}
