// How long the planner's routes are next to the shortest walk: 200 random
// rooms (walls with gaps, furniture, the start and the goal anywhere free),
// each route's length from the start through its points against an
// 8-connected A* over the same solid rectangles on a grid of sixteenths (no
// corner cutting). A figure, not a goal: "worst_ratio" is the longest route
// over its A* length, "mean_ratio" the mean over the rooms with a path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "GridSearch.h"
#include "simulation/people/PlanRoute.h"
#include "simulation/people/RouteSearch.h"

namespace {

using tova::CostRect;

struct QualityRoom {
  tova::RouteRequest request;
  int32_t size = 0;
};

QualityRoom RandomRoom(std::mt19937& random) {
  auto roll = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
  QualityRoom room;
  room.size = roll(6, 24) * 16;
  const int32_t s = room.size;
  std::vector<CostRect>& o = room.request.obstacles;
  // The room's own walls, then inner walls along tile lines with a door gap,
  // then furniture of one to three tiles.
  o = {{-16, -16, 0, s + 16, CostRect::kSolid}, {s, -16, s + 16, s + 16, CostRect::kSolid},
       {0, -16, s, 0, CostRect::kSolid}, {0, s, s, s + 16, CostRect::kSolid}};
  for (int i = roll(0, 3); i > 0; --i) {
    const int32_t at = roll(2, s / 16 - 2) * 16 + 7, gap = roll(0, s / 16 - 1) * 16;
    const bool across = roll(0, 1) == 1;
    const auto wall = [&](int32_t from, int32_t to) {
      if (from < to) o.push_back(across ? CostRect{from, at, to, at + 2, CostRect::kSolid}
                                        : CostRect{at, from, at + 2, to, CostRect::kSolid});
    };
    wall(0, gap);
    wall(gap + 16, s);
  }
  for (int i = roll(0, s / 32); i > 0; --i) {
    const int32_t x = roll(0, s / 16 - 1) * 16, y = roll(0, s / 16 - 1) * 16;
    o.push_back({x, y, x + roll(1, 3) * 16, y + roll(1, 2) * 16, CostRect::kSolid});
  }
  room.request.startX = roll(0, s - 1);
  room.request.startY = roll(0, s - 1);
  const int32_t gx = roll(0, s - 1), gy = roll(0, s - 1);
  room.request.goals = {{gx, gy, gx + 1, gy + 1, 0}};
  room.request.smooth = true;
  // As a plan sets it for a room past 99 tiles.
  room.request.limitOn = s * s / 256 > 99;
  room.request.limit = room.request.limitOn ? 128 : 0;
  return room;
}

// The 8-connected A* length over the room's grid of sixteenths, or -1.
double QualityGridLength(const QualityRoom& room) {
  const int32_t s = room.size;
  std::vector<char> free(static_cast<size_t>(s) * s, 1);
  for (const CostRect& o : room.request.obstacles) {
    if (!o.IsSolid()) continue;
    for (int32_t y = std::max(o.top, 0); y < std::min(o.bottom, s); ++y)
      for (int32_t x = std::max(o.left, 0); x < std::min(o.right, s); ++x) free[static_cast<size_t>(y) * s + x] = 0;
  }
  const auto at = [s](int32_t x, int32_t y) { return static_cast<size_t>(y) * s + x; };
  const size_t start = at(room.request.startX, room.request.startY),
               goal = at(room.request.goals[0].left, room.request.goals[0].top);
  if (!free[start] || !free[goal]) return -1;
  return bench_grid::GridSearch(free, s, start, goal);
}

void BM_RouteQualityRandomRooms(benchmark::State& state) {
  double worst = 0, sum = 0;
  int32_t compared = 0;
  for (auto _ : state) {
    std::mt19937 random(104);
    tova::RoutePlanner planner;
    worst = sum = 0;
    compared = 0;
    for (int lot = 0; lot < 200; ++lot) {
      const QualityRoom room = RandomRoom(random);
      const double grid = QualityGridLength(room);
      tova::RouteSearch search(planner);
      search.Begin(room.request);
      if (grid <= 0 || !search.Run(tova::kRouteSearchBudget) || search.Points().empty()) continue;
      double length = 0, x = room.request.startX, y = room.request.startY;
      for (const tova::PathPoint& p : search.Points()) {
        length += std::hypot(p.x - x, p.y - y);
        x = p.x;
        y = p.y;
      }
      worst = std::max(worst, length / grid);
      sum += length / grid;
      ++compared;
    }
  }
  state.counters["rooms"] = compared;
  state.counters["worst_ratio"] = worst;
  state.counters["mean_ratio"] = compared > 0 ? sum / compared : 0;
}
BENCHMARK(BM_RouteQualityRandomRooms)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
