/*
 * Checks conversions between fine points, 16 units to a tile, and tile locations, which are stored
 * as y, x, level while At takes x first. Turns, border and bounds tests and the draw order build
 * on those coordinates, including some outside the lot, and the turns are compared with
 * TurnQuarters over a whole grid.
 */
#include "gamedata/TilePosition.h"

#include <gtest/gtest.h>

using tova::FinePoint;
using tova::LotBounds;
using tova::TileLocation;

TEST(TilePosition, ConversionsBetweenPointsAndTiles) {
  const TileLocation t = TileLocation::At(5, 3, 1);
  // Tile 5 starts at 5 * 16 = 80 and its centre lies 8 further, at 88.
  EXPECT_EQ(t.GetCenterPoint(), (FinePoint{88, 56}));
  EXPECT_EQ(t.Corner(), (FinePoint{80, 48}));
  EXPECT_EQ(TileLocation::FromFine(FinePoint{95, 63}, 2), TileLocation::At(5, 3, 2));
  EXPECT_EQ(TileLocation::FromFine(FinePoint::OffLot(), 1), TileLocation::At(-1, -1, 1));
  // The stored order is y, x, level.
  const TileLocation raw{3, 5, 1};
  EXPECT_EQ(raw, t);
}

TEST(TilePosition, StepsInEveryDirection) {
  const FinePoint p{160, 160};
  const int expected[8][2] = {{-16, 0}, {-16, 16}, {0, 16}, {16, 16}, {16, 0}, {16, -16}, {0, -16}, {-16, -16}};
  for (int d = 0; d < 8; ++d) {
    const FinePoint s = p.Step(d);
    EXPECT_EQ(s.x - p.x, expected[d][0]) << d;
    EXPECT_EQ(s.y - p.y, expected[d][1]) << d;
  }
  // Directions wrap after 8, so 9 is 1.
  EXPECT_EQ(p.Step(9), p.Step(1));
}

TEST(TilePosition, RotationInsideAndOutsideTheTable) {
  const TileLocation t = TileLocation::At(5, 3, 2);  // (y 3, x 5)
  EXPECT_EQ(t.Rotate(0), t);
  // One quarter turn takes (x, y) to (63 - y, x), as the world turns its
  // layers and the view its tiles.
  EXPECT_EQ(t.Rotate(1), (TileLocation{5, 60, 2}));
  EXPECT_EQ(t.Rotate(2), (TileLocation{60, 58, 2}));
  EXPECT_EQ(t.Rotate(3), (TileLocation{58, 3, 2}));
  // Outside the grid the same formula holds: y -1 gives x 63 + 1 = 64.
  EXPECT_EQ((TileLocation{-1, 5, 1}).Rotate(1), (TileLocation{5, 64, 1}));
  // The range reaches two tiles past both edges of the 64 grid, to show that turning loses nothing
  // there.
  for (int y = -2; y < 66; ++y) {
    for (int x = -2; x < 66; ++x) {
      const TileLocation start = TileLocation::At(x, y, 1);
      TileLocation turned = start;
      for (int q = 0; q < 4; ++q) turned = turned.Rotate(1);
      ASSERT_EQ(turned, start) << x << "," << y;
      ASSERT_EQ(start.Rotate(1).Rotate(3), start);
      ASSERT_EQ(start.Rotate(2), start.Rotate(1).Rotate(1));
      for (int q = 0; q < 4; ++q) {
        const tova::TurnedPoint p = tova::TurnQuarters(x, y, q, 64);
        ASSERT_EQ(start.Rotate(q), TileLocation::At(p.x, p.y, 1)) << x << "," << y << " by " << q;
      }
    }
  }
}

TEST(TilePosition, BorderAndBounds) {
  EXPECT_TRUE(TileLocation::At(0, 5, 1).IsOnBorder(10));
  EXPECT_TRUE(TileLocation::At(5, 9, 1).IsOnBorder(10));
  EXPECT_FALSE(TileLocation::At(1, 8, 1).IsOnBorder(10));
  EXPECT_TRUE(tova::IsOnBorder(FinePoint::OffLot(), 10));
  EXPECT_TRUE(tova::IsOnBorder(FinePoint{16 * 5000, 16}, 10)) << "far off the lot, beyond a byte";
  const LotBounds b{2, 12, 3, 13};
  EXPECT_FALSE(TileLocation::At(3, 4, 1).IsOutsideBounds(b));
  // The limits themselves are outside: x 2 and y 13 fail, while (3, 4) and (11, 12) are within.
  EXPECT_TRUE(TileLocation::At(2, 4, 1).IsOutsideBounds(b));
  EXPECT_TRUE(TileLocation::At(3, 13, 1).IsOutsideBounds(b));
  EXPECT_FALSE(tova::IsOutsideBounds(FinePoint{11 * 16, 12 * 16}, b));
}

TEST(TilePosition, SumAndDrawOrder) {
  // The level is taken from the left side, 2, and not added.
  const TileLocation sum = TileLocation::At(5, 3, 2) + TileLocation::At(-1, 4, 1);
  EXPECT_EQ(sum, TileLocation::At(4, 7, 2));
  // Two pairs stand in both directions to show that the order is strict.
  struct Case {
    TileLocation a, b;
    bool behind;
  };
  const Case cases[] = {
      {TileLocation::At(1, 1, 1), TileLocation::At(2, 1, 1), true},   // smaller sum
      {TileLocation::At(2, 1, 1), TileLocation::At(1, 1, 1), false},
      {TileLocation::At(3, 1, 1), TileLocation::At(1, 3, 1), true},   // equal sums: y - x -2 < 2
      {TileLocation::At(1, 3, 1), TileLocation::At(3, 1, 1), false},
      {TileLocation::At(2, 2, 1), TileLocation::At(2, 2, 2), false},  // the same place
  };
  for (const Case& c : cases) EXPECT_EQ(tova::IsBehind(c.a, c.b), c.behind);
}
