// The nearest rectangles in a seed's row and column, as a scan of every
// rectangle finds them: small and long, empty and overlapping rectangles,
// negative places, seeds on band edges, and what cannot be answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "simulation/people/RectReach.h"

namespace {

using tova::CostRect;

// The box cut at the nearest edges, as found by RectReach.
CostRect ReachCut(const tova::RectReach& reach, const CostRect& seed, const CostRect& box) {
  int64_t limit[4] = {INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX};
  reach.Limits(seed, limit);
  return tova::RectReach::Cut(box, limit);
}

// The box cut as a scan finds the nearest edges.
CostRect ScanCut(const std::vector<CostRect>& rects, const CostRect& seed, CostRect box) {
  int64_t left = INT64_MIN, top = INT64_MIN, right = INT64_MAX, bottom = INT64_MAX;
  for (const CostRect& o : rects) {
    if (o.IsEmpty()) continue;
    if (o.top < seed.bottom && seed.top < o.bottom) {
      if (o.right <= seed.left) left = std::max<int64_t>(left, o.right);
      if (o.left >= seed.right) right = std::min<int64_t>(right, o.left);
    }
    if (o.left < seed.right && seed.left < o.right) {
      if (o.bottom <= seed.top) top = std::max<int64_t>(top, o.bottom);
      if (o.top >= seed.bottom) bottom = std::min<int64_t>(bottom, o.top);
    }
  }
  if (left != INT64_MIN) box.left = static_cast<int32_t>(std::max<int64_t>(box.left, left - 1));
  if (top != INT64_MIN) box.top = static_cast<int32_t>(std::max<int64_t>(box.top, top - 1));
  if (right != INT64_MAX) box.right = static_cast<int32_t>(std::min<int64_t>(box.right, right + 1));
  if (bottom != INT64_MAX) box.bottom = static_cast<int32_t>(std::min<int64_t>(box.bottom, bottom + 1));
  return box;
}

TEST(RectReach, CutsWhereAScanFindsTheNearestEdges) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int32_t> at(-300, 1300), thin(0, 4), long_(0, 400), pick(0, 3);
  std::vector<CostRect> rects;
  for (int i = 0; i < 250; ++i) {
    const int32_t x = at(rng), y = at(rng);
    // Walls both ways, blocks, and some empty lines.
    const int32_t kind = pick(rng);
    const int32_t w = kind == 0 ? thin(rng) + 1 : long_(rng), h = kind == 1 ? thin(rng) + 1 : kind == 3 ? 0 : long_(rng);
    rects.push_back({x, y, x + w, y + h, kind == 2 ? 7 : CostRect::kSolid});
  }
  tova::RectReach reach;
  reach.Build(rects);
  for (int i = 0; i < 3000; ++i) {
    const int32_t x = at(rng), y = at(rng);
    // Point seeds, and some seeds a band wide ending on a band's edge.
    const int32_t size = i % 10 == 0 ? 16 - (x & 15) : 1;
    const CostRect seed{x, y, x + size, y + 1, 0};
    const CostRect box = seed.Grown(i % 3 == 0 ? 128 : 2000);
    EXPECT_EQ(ReachCut(reach, seed, box), ScanCut(rects, seed, box)) << x << "," << y << " size " << size;
  }
}

// A few rectangles (a lot's people) are asked each in turn rather than
// through bands: they cut as a scan does, and leave the same boxes alone.
TEST(RectReach, AFewRectanglesCutWhereAScanFindsTheNearestEdges) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int32_t> at(-40, 600), size(0, 40), count(0, 16);
  for (int set = 0; set < 200; ++set) {
    std::vector<CostRect> rects;
    for (int i = count(rng); i > 0; --i) {
      const int32_t x = at(rng), y = at(rng);
      rects.push_back({x, y, x + size(rng), y + size(rng), CostRect::kSolid});
    }
    tova::RectReach reach;
    reach.Build(rects);
    for (int i = 0; i < 40; ++i) {
      const int32_t x = at(rng), y = at(rng);
      const CostRect seed{x, y, x + 1, y + 1, 0};
      const CostRect box = seed.Grown(128);
      EXPECT_EQ(ReachCut(reach, seed, box), ScanCut(rects, seed, box)) << "set " << set << " at " << x << "," << y;
    }
  }
}

TEST(RectReach, LeavesTheBoxWhereItCannotTell) {
  const std::vector<CostRect> rects = {{0, 0, 10, 200, CostRect::kSolid}, {40, 0, 50, 200, CostRect::kSolid}};
  tova::RectReach reach;
  reach.Build(rects);
  const CostRect box{-500, -500, 500, 500, 0};
  // A seed across two bands.
  EXPECT_EQ(ReachCut(reach, {20, 15, 21, 17, 0}, box), box);
  // An empty seed.
  EXPECT_EQ(ReachCut(reach, {20, 20, 20, 21, 0}, box), box);
  // One band each way: cut at the walls, their edges kept in.
  EXPECT_EQ(ReachCut(reach, {20, 20, 21, 21, 0}, box), (CostRect{9, -500, 41, 500, 0}));
  // Rectangles spread across more bands than are kept.
  reach.Build({{0, 0, 10, 10, CostRect::kSolid}, {0, INT32_MAX - 10, 10, INT32_MAX, CostRect::kSolid}});
  EXPECT_EQ(ReachCut(reach, {2, 20, 3, 21, 0}, box), box);
  // Nothing at all: nothing to cut at.
  reach.Build({});
  EXPECT_EQ(ReachCut(reach, {2, 20, 3, 21, 0}, box), box);
}

TEST(RectReach, AnswersAtThe32BitEdges) {
  const std::vector<CostRect> rects = {{INT32_MIN, INT32_MIN, INT32_MIN + 8, INT32_MIN + 40, CostRect::kSolid},
                                       {INT32_MIN + 30, INT32_MIN, INT32_MIN + 31, INT32_MIN + 40, CostRect::kSolid}};
  tova::RectReach reach;
  reach.Build(rects);
  const CostRect seed{INT32_MIN + 20, INT32_MIN + 3, INT32_MIN + 21, INT32_MIN + 4, 0};
  const CostRect box = seed.Grown(1000);
  EXPECT_EQ(ReachCut(reach, seed, box), ScanCut(rects, seed, box));
  EXPECT_EQ(ReachCut(reach, seed, box).left, INT32_MIN + 7);
  EXPECT_EQ(ReachCut(reach, seed, box).right, INT32_MIN + 31);
}

}  // namespace
