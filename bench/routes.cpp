// Route planning across a 64 by 64 lot cut into rooms of 8 by 8 tiles by
// thin solid walls with a one-tile door gap per room side, smoothing on,
// against a plain 8-connected A* over the same walkable tiles. Each
// iteration plans one fixed, seeded set of varied walks, the same on both
// sides: starts and goals anywhere free on the lot, with people standing
// about who move a step or two between one plan and the next, as a lot's
// people do. A plan over one request again and again would judge nothing
// a game asks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "GridSearch.h"
#include "simulation/people/PlanRoute.h"
#include "simulation/people/RouteSearch.h"

namespace {

using tova::CostRect;

constexpr int kTiles = 64;
constexpr int kRoom = 8;
constexpr int kEdge = kTiles * 16;
constexpr int kPlans = 32;
constexpr int kPeople = 6;

// Walls run through the middle of every eighth tile row and column, two
// sixteenths thick, with a gap of one tile in the middle of each room side.
std::vector<CostRect> Walls() {
  std::vector<CostRect> walls = {{-16, -16, 0, kEdge + 16, CostRect::kSolid},
                                 {kEdge, -16, kEdge + 16, kEdge + 16, CostRect::kSolid},
                                 {0, -16, kEdge, 0, CostRect::kSolid},
                                 {0, kEdge, kEdge, kEdge + 16, CostRect::kSolid}};
  for (int line = kRoom; line < kTiles; line += kRoom) {
    const int at = line * 16 + 7;
    for (int room = 0; room < kTiles; room += kRoom) {
      const int gap = (room + kRoom / 2) * 16;
      const int from = room * 16, to = (room + kRoom) * 16;
      walls.push_back({from, at, gap, at + 2, CostRect::kSolid});
      walls.push_back({gap + 16, at, to, at + 2, CostRect::kSolid});
      walls.push_back({at, from, at + 2, gap, CostRect::kSolid});
      walls.push_back({at, gap + 16, at + 2, to, CostRect::kSolid});
    }
  }
  return walls;
}

// The tiles no wall touches.
std::vector<char> WalkableTiles() {
  std::vector<char> walkable(kTiles * kTiles, 1);
  for (const CostRect& w : Walls())
    for (int y = 0; y < kTiles; ++y)
      for (int x = 0; x < kTiles; ++x)
        if (w.Overlaps({x * 16, y * 16, x * 16 + 16, y * 16 + 16, 0})) walkable[y * kTiles + x] = 0;
  return walkable;
}

// One walk of the set, as each side is given it: the planner's request and
// the grid with the people's tiles blocked, from tile `start` to tile `goal`.
struct LotWalk {
  tova::RouteRequest request;
  std::vector<char> free;
  size_t start = 0, goal = 0;
};

// The set every iteration plans, from a fixed seed. The people are solid
// tile squares among the objects, the walls the room's own rectangles, as a
// plan in the game lists them; a walk the grid finds no path for (people in
// a doorway) is drawn again.
std::vector<LotWalk> LotWalks() {
  std::mt19937 random(143);
  const auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const std::vector<CostRect> walls = Walls();
  const std::vector<char> walkable = WalkableTiles();
  const auto freeTile = [&] {
    for (;;) {
      const auto t = static_cast<size_t>(roll(0, kTiles * kTiles - 1));
      if (walkable[t]) return t;
    }
  };
  std::vector<size_t> people(kPeople);
  for (size_t& p : people) p = freeTile();
  std::vector<LotWalk> walks;
  while (walks.size() < kPlans) {
    // Each person takes a step or two, where the tile is free.
    for (size_t& p : people) {
      const int x = static_cast<int>(p % kTiles) + roll(-2, 2), y = static_cast<int>(p / kTiles) + roll(-2, 2);
      if (x >= 0 && y >= 0 && x < kTiles && y < kTiles && walkable[static_cast<size_t>(y * kTiles + x)])
        p = static_cast<size_t>(y * kTiles + x);
    }
    LotWalk walk;
    walk.start = freeTile();
    walk.goal = freeTile();
    walk.free = walkable;
    bool clear = walk.start != walk.goal;
    for (const size_t p : people) {
      clear = clear && p != walk.start && p != walk.goal;
      walk.free[p] = 0;
    }
    if (!clear || bench_grid::GridSearch(walk.free, kTiles, walk.start, walk.goal) < 0) continue;
    tova::RouteRequest& r = walk.request;
    for (const size_t p : people) {
      const int x = static_cast<int>(p % kTiles) * 16, y = static_cast<int>(p / kTiles) * 16;
      r.obstacles.push_back({x, y, x + 16, y + 16, CostRect::kSolid});
    }
    r.obstacles2 = walls;
    r.startX = static_cast<int32_t>(walk.start % kTiles) * 16 + 8;
    r.startY = static_cast<int32_t>(walk.start / kTiles) * 16 + 8;
    const int32_t gx = static_cast<int32_t>(walk.goal % kTiles) * 16 + 8, gy = static_cast<int32_t>(walk.goal / kTiles) * 16 + 8;
    r.goals = {{gx, gy, gx + 1, gy + 1, 0}};
    r.smooth = true;
    // What a plan sets for an indoor room of this size.
    r.limitOn = true;
    r.limit = 128;
    walks.push_back(std::move(walk));
  }
  return walks;
}

void BM_RoutePlanLargeLot(benchmark::State& state) {
  const std::vector<LotWalk> walks = LotWalks();
  tova::RoutePlanner planner;
  double length = 0, regions = 0;
  for (auto _ : state) {
    length = 0;
    regions = 0;
    for (const LotWalk& walk : walks) {
      tova::RouteSearch search(planner);
      search.Begin(walk.request);
      if (!search.Run(tova::kRouteSearchBudget)) state.SkipWithError("no path");
      // The walk from the start through every point, in tiles, as the grid
      // search's counter.
      double x = walk.request.startX, y = walk.request.startY;
      for (const tova::PathPoint& p : search.Points()) {
        length += std::hypot(p.x - x, p.y - y) / 16;
        x = p.x;
        y = p.y;
      }
      regions += static_cast<double>(planner.Regions().size());
    }
    benchmark::DoNotOptimize(length);
  }
  state.counters["tiles"] = length;
  state.counters["regions"] = regions;
  state.counters["plans"] = kPlans;
}
BENCHMARK(BM_RoutePlanLargeLot)->Unit(benchmark::kMicrosecond);

void BM_GridSearchLargeLot(benchmark::State& state) {
  const std::vector<LotWalk> walks = LotWalks();
  double length = 0;
  for (auto _ : state) {
    length = 0;
    for (const LotWalk& walk : walks) {
      const double tiles = bench_grid::GridSearch(walk.free, kTiles, walk.start, walk.goal);
      if (tiles < 0) state.SkipWithError("no path");
      length += tiles;
    }
    benchmark::DoNotOptimize(length);
  }
  state.counters["tiles"] = length;
  state.counters["plans"] = kPlans;
}
BENCHMARK(BM_GridSearchLargeLot)->Unit(benchmark::kMicrosecond);

}  // namespace
