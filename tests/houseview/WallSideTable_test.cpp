// The wall-side table: an object's side mask as each rotation of the view
// sees it, and the tile in front of the wall it hangs on.
#include <gtest/gtest.h>

#include <cstdint>

#include "houseview/WallSideTable.h"

namespace {

using tova::TileLocation;
using tova::WallSideTable;

TEST(WallSideTable, TurnsSidesAndSwapsDiagonalsByQuarterTurns) {
  struct Case {
    int32_t rotation;
    uint8_t mask, turned;
  };
  const Case cases[] = {
      {0, 0, 0},   {1, 0, 0},   {0, 2, 2},   {1, 1, 2},    {1, 2, 4},    {1, 4, 8},   {1, 8, 1},
      {2, 2, 8},   {2, 8, 2},   {3, 2, 1},   {3, 1, 8},    {1, 5, 10},   {2, 5, 5},   {1, 16, 32},
      {1, 32, 16}, {2, 16, 16}, {3, 32, 16}, {1, 18, 36},  {3, 63, 63},  {1, 15, 15}, {2, 9, 6},
      // Only the low six bits name sides: the rest is not part of the table.
      {1, 64 | 2, 4}, {0, 255, 63},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WallSideTable::Turn(c.rotation, c.mask), c.turned)
        << "rotation " << c.rotation << " mask " << int{c.mask};
}

TEST(WallSideTable, EveryRotationIsAPermutationAndFourTurnsComeBack) {
  for (int32_t r = 0; r < 4; ++r) {
    bool seen[WallSideTable::kEntries] = {};
    for (int32_t m = 0; m < WallSideTable::kEntries; ++m) {
      const uint8_t t = WallSideTable::Turn(r, static_cast<uint8_t>(m));
      ASSERT_LT(t, WallSideTable::kEntries);
      EXPECT_FALSE(seen[t]) << "rotation " << r << " maps two masks to " << int{t};
      seen[t] = true;
      // Turning on by the rest of a whole turn gives the mask back.
      EXPECT_EQ(WallSideTable::Turn((4 - r) & 3, t), m) << "rotation " << r << " mask " << m;
    }
  }
}

TEST(WallSideTable, StepsAcrossTheFirstTurnedSide) {
  struct Case {
    int32_t rotation;
    uint8_t mask;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {0, 1, -1, 0}, {0, 2, 0, -1}, {0, 4, 1, 0}, {0, 8, 0, 1},  {1, 2, 1, 0},  {2, 2, 0, 1},
      {3, 2, -1, 0}, {1, 8, -1, 0}, {0, 16, 0, 0}, {1, 32, 0, 0}, {0, 0, 0, 0}, {0, 6, 0, -1},
  };
  const TileLocation tile = TileLocation::At(10, 20, 1);
  for (const Case& c : cases) {
    const TileLocation t = WallSideTable::Across(tile, c.rotation, c.mask);
    EXPECT_EQ(t.x - tile.x, c.dx) << "rotation " << c.rotation << " mask " << int{c.mask};
    EXPECT_EQ(t.y - tile.y, c.dy) << "rotation " << c.rotation << " mask " << int{c.mask};
    EXPECT_EQ(t.level, tile.level);
  }
}

}  // namespace
