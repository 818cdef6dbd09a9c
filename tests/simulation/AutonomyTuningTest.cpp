// The autonomy table's whole-number values read from the global behaviour
// file: a value no count can hold stops at the nearest end, and one that is
// no number is the key's default.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "gamedata/FloatConstants.h"
#include "gamedata/ResourceSource.h"
#include "simulation/people/AutonomyConstants.h"

namespace tova {
namespace {

TEST(AutonomyTuning, WholeNumbersStopAtTheirEndsAndNotANumberIsTheDefault) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* key;
    float value;
    int32_t randomSelectionCount;
    int32_t friendshipThreshold;
  } cases[] = {
      {"random selection count", 3e9f, INT32_MAX, 25},
      {"random selection count", -3e9f, INT32_MIN, 25},
      {"random selection count", nan, 10, 25},
      {"random selection count", 4.9f, 4, 25},
      {"friendship threshold", inf, 10, INT32_MAX},
      {"friendship threshold", -inf, 10, INT32_MIN},
      {"friendship threshold", nan, 10, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
    MemoryResourceSource file{"Global.iff"};
    FloatConstants table;
    table.Set(c.key, c.value);
    file.Add(kTypeFCNS, AutonomyConstantsClient::kTableId, table.ToRecord());
    GlobalConstantsClient::SetGlobalFile(&file);
    AutonomyConstantsClient& k = AutonomyConstantsClient::Instance();
    k.Reset();
    k.Load();
    EXPECT_EQ(k.randomSelectionCount, c.randomSelectionCount);
    EXPECT_EQ(k.friendshipThreshold, c.friendshipThreshold);
    // The player's table is kept as it was written, the damaged value too.
    FloatConstants kept;
    ASSERT_EQ(kept.Load(file, AutonomyConstantsClient::kTableId), kResOK);
    ASSERT_FALSE(kept.Entries().empty());
    EXPECT_EQ(kept.Entries()[0].name, c.key);
    EXPECT_EQ(std::isnan(kept.Entries()[0].value), std::isnan(c.value));
    GlobalConstantsClient::SetGlobalFile(nullptr);
    k.Reset();
  }
}

}  // namespace
}  // namespace tova
