// Shards that take whole test suites rather than every n-th test. A suite
// whose fixture compiles a data root once (SetUpTestSuite) would compile it
// again in every shard that runs one of its tests; dealt whole, it compiles
// it once per run. The suites are dealt round-robin in the order the program
// lists them, so one shard of n takes every n-th suite.
#pragma once

#include <string>
#include <vector>

namespace tova_test {

// The filter for shard `index` of `shards` over `suites`, kept within
// `filter` (GoogleTest's POSITIVE[-NEGATIVE] form). Only a filter without
// positive patterns ("" or "*", with or without negative ones) can be dealt:
// any other comes back unchanged, and so does one with no shards to deal.
inline std::string SuiteShardFilter(const std::vector<std::string>& suites, int shards, int index,
                                    const std::string& filter) {
    if (shards <= 1 || index < 0 || index >= shards) return filter;
    const size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    if (!positive.empty() && positive != "*") return filter;
    std::string dealt;
    for (size_t i = static_cast<size_t>(index); i < suites.size(); i += static_cast<size_t>(shards))
        dealt += (dealt.empty() ? "" : ":") + suites[i] + ".*";
    // A shard left with no suite runs nothing, not everything.
    if (dealt.empty()) dealt = "-*";
    else if (dash != std::string::npos) dealt += filter.substr(dash);
    return dealt;
}

}  // namespace tova_test
