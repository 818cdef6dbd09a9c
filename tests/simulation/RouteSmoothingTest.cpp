// Smoothing against a plain reading of its rules: every pass tries every
// corner. The search skips corners it has tried at the same step with
// nothing moved around them since; on random lots both must end with the
// very same points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "simulation/people/PlanRoute.h"
#include "simulation/people/RouteSearch.h"

namespace {

using tova::CostRect;
using tova::PathPoint;
using tova::RouteRequest;
using tova::RouteSearch;

// Compares the search's own smoothing with a slow reference that tries every inner corner in every
// sweep. For each random lot one search runs without smoothing; its points, the planner's regions
// and its region sequence feed the reference, and a second search with smoothing on must end with
// equal points. The reference is worked out before the second search starts, because both searches
// share one planner and the reference reads its regions.
double SmoothingReferenceLength(const PathPoint& a, const PathPoint& b) {
  return std::hypot(static_cast<double>(int64_t{b.x} - a.x), static_cast<double>(int64_t{b.y} - a.y));
}

// Smooths `points` over the borders of `regions` (one per point) until a
// pass at step 1 moves nothing.
std::vector<PathPoint> SmoothingReference(std::vector<PathPoint> points, const std::vector<CostRect>& regions,
                                          const std::vector<int32_t>& sequence) {
  for (int64_t pass = 1;; ++pass) {
    // The step falls with the square of the pass: 100, 25, 11, 6, 4, 2, 2 and 1 for passes 1 to 8,
    // so the eighth pass is the last.
    const auto s = static_cast<int32_t>(std::max<int64_t>(1, 100 / (pass * pass)));
    for (bool moved = true; moved;) {
      moved = false;
      // Both ends stay fixed. Corners change in place, so a corner is measured against a previous
      // point that may have moved in this same sweep.
      for (size_t i = 1; i + 1 < points.size() && i < sequence.size(); ++i) {
        const CostRect a = regions[static_cast<size_t>(sequence[i - 1])].Grown(1);
        const CostRect b = regions[static_cast<size_t>(sequence[i])].Grown(1);
        // Regions that only touch overlap in a strip two wide once each is grown by one: edges
        // meeting at x = 10 give 9 to 11. The tests for more than 2 below therefore let a corner
        // slide along the shared edge but not across it.
        const CostRect border{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                              std::min(a.bottom, b.bottom), 0};
        const PathPoint here = points[i];
        PathPoint best = here;
        double bestLength = SmoothingReferenceLength(points[i - 1], here) + SmoothingReferenceLength(here, points[i + 1]);
        const bool wide = int64_t{border.right} - border.left > 2, tall = int64_t{border.bottom} - border.top > 2;
        const int64_t tries[4][2] = {{int64_t{here.x} + s, here.y},
                                     {int64_t{here.x} - s, here.y},
                                     {here.x, int64_t{here.y} + s},
                                     {here.x, int64_t{here.y} - s}};
        for (int t = 0; t < 4; ++t) {
          const int64_t x = tries[t][0], y = tries[t][1];
          if (!(t < 2 ? wide : tall) || x < border.left || x >= border.right || y < border.top || y >= border.bottom)
            continue;
          const PathPoint p{static_cast<int32_t>(x), static_cast<int32_t>(y)};
          const double length = SmoothingReferenceLength(points[i - 1], p) + SmoothingReferenceLength(p, points[i + 1]);
          // Only a strictly shorter try wins, so a corner cannot swing between equal spots for
          // ever. Among equal tries the earlier one stays, which makes the order of the four part
          // of the result.
          if (length < bestLength) {
            bestLength = length;
            best = p;
          }
        }
        if (best != here) {
          points[i] = best;
          moved = true;
        }
      }
    }
    if (s <= 1) return points;
  }
}

TEST(RouteSmoothing, RandomLotsEndWithTheSamePointsAsTryingEveryCornerEveryPass) {
  std::mt19937 random(1212);
  auto roll = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
  tova::RoutePlanner planner;
  int smoothed = 0;
  for (int lot = 0; lot < 200; ++lot) {
    RouteRequest request;
    const int32_t size = roll(200, 900);
    for (int i = roll(5, 40); i > 0; --i) {
      const int32_t x = roll(0, size), y = roll(0, size), w = roll(2, 8), h = roll(16, size / 2);
      const bool across = roll(0, 1) == 1;
      request.obstacles.push_back({x, y, x + (across ? h : w), y + (across ? w : h), CostRect::kSolid});
    }
    request.limitOn = true;
    request.limit = roll(24, 160);
    request.startX = roll(0, size);
    request.startY = roll(0, size);
    const int32_t gx = roll(0, size), gy = roll(0, size);
    request.goals = {{gx, gy, gx + 1, gy + 1, 0}};
    request.smooth = false;
    RouteSearch raw(planner);
    raw.Begin(request);
    // Lots whose plain search does not succeed within the budget are left out of the comparison.
    if (!raw.Run(tova::kRouteSearchBudget)) continue;
    const std::vector<PathPoint> expected =
        SmoothingReference(raw.Points(), planner.Regions(), raw.RegionSequence());
    request.smooth = true;
    RouteSearch search(planner);
    search.Begin(request);
    ASSERT_TRUE(search.Run(1 << 20)) << "lot " << lot;
    EXPECT_EQ(search.Points(), expected) << "lot " << lot;
    smoothed += expected != raw.Points() ? 1 : 0;
  }
  // The lots must give smoothing work to do for the comparison to mean anything.
  EXPECT_GT(smoothed, 50);
}

}  // namespace
