// Region growth against a plain reading of its rules: every try of every
// side tested against every rectangle, no gathering, no kept room. The
// planner's growth skips work it can prove needless; on random lots both
// must grow the very same regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "simulation/people/RoutePlanner.h"

namespace {

using tova::CostRect;
using tova::RoutePlanner;
using tova::RouteRequest;

// The region grown from `seed` among the cost rectangles and the regions
// already there, or an empty rectangle when none grows.
CostRect GrowthReference(const RouteRequest& request, const std::vector<CostRect>& costRects,
                         const std::vector<CostRect>& regions, const CostRect& seed) {
  // Widened to 64 bits because the span between two far-apart int32 edges can overflow. A side
  // exactly as long as the limit is still allowed.
  auto tooBig = [&](const CostRect& r) {
    return request.limitOn &&
           (int64_t{r.right} - r.left > request.limit || int64_t{r.bottom} - r.top > request.limit);
  };
  if (seed.IsEmpty() || tooBig(seed)) return {};
  // The cost rectangles are sorted by how they lie to the seed: those clear of it block growth, a
  // solid one under it refuses the seed, and the first patch under it becomes the container. A
  // further patch under the seed is neither, so growth may cover it.
  std::vector<CostRect> blockers;
  const CostRect* container = nullptr;
  for (const CostRect& o : costRects) {
    if (!o.Overlaps(seed)) {
      blockers.push_back(o);
    } else if (o.IsSolid()) {
      return {};
    } else if (!container) {
      container = &o;
    }
  }
  for (const CostRect& o : regions) {
    if (o.Overlaps(seed)) return {};
    blockers.push_back(o);
  }
  // Testing the strip a step would add is enough, since what the region already covers is clear of
  // the blockers. Moving a left edge from 10 by 4 makes the strip run from 6 to 10.
  auto fits = [&](const CostRect& r, int side, int32_t s) {
    CostRect next = r, strip = r;
    const int64_t moved = (side == 0 ? int64_t{r.left} - s
                           : side == 1 ? int64_t{r.top} - s
                           : side == 2 ? int64_t{r.right} + s
                                       : int64_t{r.bottom} + s);
    if (moved < INT32_MIN || moved > INT32_MAX) return false;
    const auto m = static_cast<int32_t>(moved);
    switch (side) {
      case 0: next.left = strip.left = m; strip.right = r.left; break;
      case 1: next.top = strip.top = m; strip.bottom = r.top; break;
      case 2: next.right = strip.right = m; strip.left = r.right; break;
      default: next.bottom = strip.bottom = m; strip.top = r.bottom; break;
    }
    if (tooBig(next)) return false;
    if (container && (next.left < container->left || next.top < container->top || next.right > container->right ||
                      next.bottom > container->bottom))
      return false;
    return std::none_of(blockers.begin(), blockers.end(), [&](const CostRect& o) { return o.Overlaps(strip); });
  };
  // A seed sticking out of its container gets a budget of 0 below: it comes back ungrown, with the
  // container's cost.
  const bool held = !container || (seed.left >= container->left && seed.top >= container->top &&
                                   seed.right <= container->right && seed.bottom <= container->bottom);
  // A limit of 160 starts the sides at 40. A limit of 3 divides to 0 and is raised to 1, because a
  // step of 0 marks a side as finished.
  const int32_t first = request.limitOn ? std::max(1, request.limit / 4) : RoutePlanner::kFreeStep;
  int32_t step[4] = {first, first, first, first};
  CostRect r = seed;
  int32_t idle = 0;
  // The sides take turns as left, top, right, bottom, and this order settles which one claims a
  // corner first. A step that does not fit is halved, say 40, 20, 10, 5, 2, 1, 0, and is not
  // raised again. A finished side still uses up budget on its turn; four idle turns in a row end
  // the loop.
  for (int32_t budget = held ? RoutePlanner::kGrowthBudget : 0, side = 0; budget > 0 && idle < 4;
       --budget, side = (side + 1) % 4) {
    while (step[side] != 0 && !fits(r, side, step[side])) step[side] /= 2;
    if (step[side] != 0) {
      switch (side) {
        case 0: r.left -= step[side]; break;
        case 1: r.top -= step[side]; break;
        case 2: r.right += step[side]; break;
        default: r.bottom += step[side]; break;
      }
    }
    idle = step[side] == 0 ? idle + 1 : 0;
  }
  r.cost = container ? container->cost : request.defaultCost;
  return r;
}

TEST(RouteGrowth, RandomLotsGrowTheSameRegionsAsEveryTryTestedAgainstEverything) {
  // The fixed seed repeats the same lots from run to run with one standard library. A roll added
  // or moved changes whatever is drawn after it.
  std::mt19937 random(20261212);
  auto roll = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
  // One planner serves the 300 lots, so Setup has to drop the regions of the lot before.
  RoutePlanner planner;
  for (int lot = 0; lot < 300; ++lot) {
    RouteRequest request;
    const int32_t size = roll(64, 700);
    // Walls, thin strips and patches of cost, some overlapping each other.
    for (int i = roll(0, 40); i > 0; --i) {
      const int32_t x = roll(-20, size), y = roll(-20, size);
      const bool thin = roll(0, 1) == 1;
      const int32_t w = thin ? roll(1, 4) : roll(1, size / 2), h = thin ? roll(1, size) : roll(1, size / 2);
      const bool across = roll(0, 1) == 1;
      request.obstacles.push_back({x, y, x + (across ? h : w), y + (across ? w : h),
                                   roll(0, 3) == 0 ? roll(0, 9) : CostRect::kSolid});
    }
    request.limitOn = roll(0, 2) != 0;
    request.limit = roll(1, 160);
    request.defaultCost = roll(0, 5);
    request.startX = roll(0, size);
    request.startY = roll(0, size);
    planner.Setup(request);
    const std::vector<CostRect> costRects = request.AllObstacles();
    // What Setup grew, then regions grown at random points and small
    // rectangles among them, each blocking the later ones.
    std::vector<CostRect> regions;
    if (planner.StartRegion() >= 0) {
      // The start point becomes a seed one unit wide and high, and its region is expected at index
      // 0, before those grown below.
      const CostRect expected = GrowthReference(request, costRects, regions,
                                                {request.startX, request.startY, request.startX + 1,
                                                 request.startY + 1, 0});
      ASSERT_EQ(planner.Regions()[0], expected) << "lot " << lot;
      regions.push_back(expected);
    }
    for (int i = 0; i < 30; ++i) {
      const int32_t x = roll(-10, size + 10), y = roll(-10, size + 10);
      const CostRect seed = roll(0, 3) == 0 ? CostRect{x, y, x + roll(1, 12), y + roll(1, 12), 0}
                                            : CostRect{x, y, x + 1, y + 1, 0};
      const CostRect expected = GrowthReference(request, costRects, regions, seed);
      const int32_t grown = planner.GrowRegion(seed);
      // Agreement on refusal comes first: a negative index cannot be looked up, and an empty
      // expectation is no region to keep.
      ASSERT_EQ(grown >= 0, !expected.IsEmpty()) << "lot " << lot << " seed " << i;
      if (grown < 0) continue;
      ASSERT_EQ(planner.Regions()[static_cast<size_t>(grown)], expected) << "lot " << lot << " seed " << i;
      // Keeps this list in step with the planner's own. A region left out would no longer block
      // later seeds in the reference, and the two would drift apart.
      regions.push_back(expected);
    }
  }
}

}  // namespace
