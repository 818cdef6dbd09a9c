/*
 * Checks that suite names are dealt round robin to shards as a gtest filter, first against a table
 * of expected strings, then by counting that no suite is lost or dealt twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SuiteShards.h"

namespace {

const std::vector<std::string> kSuites = {"A", "B", "C", "Param/D", "E"};

TEST(SuiteShards, EachShardTakesEveryNthSuiteWithinTheNegativeFilter) {
    struct Case {
        const char* name;
        int shards, index;
        std::string filter, dealt;
    };
    // Suite i goes to shard i % shards: of 3 shards, index 0 takes suites 0 and 3, A and Param/D.
    // Negative patterns are carried over behind the dash, and a shard without suites gets -*,
    // which excludes every test.
    const Case cases[] = {
        {"first of two", 2, 0, "", "A.*:C.*:E.*"},
        {"second of two", 2, 1, "*", "B.*:Param/D.*"},
        {"negative patterns kept", 3, 0, "-A.x:E.*", "A.*:Param/D.*-A.x:E.*"},
        {"star with negatives", 3, 2, "*-B.*", "C.*-B.*"},
        {"more shards than suites: an empty shard runs nothing", 6, 5, "-A.*", "-*"},
        {"a positive filter is left alone", 2, 0, "B.*", "B.*"},
        {"one shard deals nothing", 1, 0, "-A.*", "-A.*"},
        {"an index out of range deals nothing", 2, 2, "", ""},
        {"a negative index deals nothing", 2, -1, "*", "*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tova_test::SuiteShardFilter(kSuites, c.shards, c.index, c.filter), c.dealt) << c.name;
}

// However many shards, every suite goes to exactly one of them.
TEST(SuiteShards, TheShardsTogetherTakeEverySuiteOnce) {
    for (int shards = 2; shards <= 7; ++shards) {
        std::vector<int> taken(kSuites.size(), 0);
        for (int index = 0; index < shards; ++index) {
            // The added colons let a pattern be searched with both separators, so a name cannot
            // match the tail of a longer one.
            const std::string dealt = ":" + tova_test::SuiteShardFilter(kSuites, shards, index, "") + ":";
            for (size_t s = 0; s < kSuites.size(); ++s)
                if (dealt.find(":" + kSuites[s] + ".*:") != std::string::npos) ++taken[s];
        }
        for (size_t s = 0; s < kSuites.size(); ++s) EXPECT_EQ(taken[s], 1) << kSuites[s] << " of " << shards;
    }
}

}  // namespace
