// How long the people's walks on the starter lots are next to the shortest
// walk over the same walls and doors: the route tests' walks on lot 1 and
// random pairs of tiles (at least one indoors) on each starter house, the person walked from one to the other
// as "Go here" does (across rooms through doors), the walk's length from
// its start through every planned point against an 8-connected A* over the
// lot's tiles from centre to centre, where a wall side may be crossed only
// where a door's end stands beside it (windows and fences are walls).
// "worst_furnished" is the longest walk over the length of an A* that keeps
// to the tiles a person can stand on (walls, doors and furniture), the
// figure scripts/bench-pairs.sh judges: a baseline walking through the table
// is no route. "mean_furnished" is the mean over the walks that arrived.
// "worst_ratio" and "mean_ratio" are the same against an A* over walls and
// doors alone, furniture left out (a walk round a table counts against the
// planner there), for information. The label names the worst walk of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "simulation/people/cXPerson.h"
#include "support/LotTileGrid.h"
#include "world/HeadlessLot.h"
#include "world/LotRoute.h"

namespace {

using tova_test::LotTileGrid;
using tova_test::WalkedTiles;

// The longest walk against its A* length, and the mean, over the walks
// measured.
struct WalkRatios {
  double worst = 0, sum = 0;
  std::string worstWalk;
  // `around`: the shortest walk that keeps to the tiles a person can stand
  // on, named beside the worst walk (how much of it the furniture asks).
  void Add(double walked, double shortest, double around, const std::string& walk) {
    const double ratio = walked / shortest;
    if (ratio > worst) {
      worst = ratio;
      char text[64];
      std::snprintf(text, sizeof text, ": %.1f tiles, A* %.1f", walked, shortest);
      worstWalk = walk + text;
      if (around != shortest) {
        std::snprintf(text, sizeof text, " (%.1f round the furniture)", around);
        worstWalk += text;
      }
    }
    sum += ratio;
  }
};

// Lot 1's walks the route tests take, and the one from outdoors into the
// bedroom: from x, y to x, y.
constexpr int32_t kLotOneWalks[][4] = {
    {19, 12, 11, 6}, {10, 9, 4, 10}, {4, 3, 10, 9},  {10, 5, 4, 4},   {4, 4, 10, 8},    {10, 4, 11, 9},
    {4, 7, 5, 14},   {5, 14, 4, 7},  {20, 20, 5, 7}, {13, 10, 5, 7},  {13, 10, 11, 13}, {16, 12, 16, 7},
};

void BM_RouteQualityStarterLots(benchmark::State& state) {
  const std::string root = TOVA_BENCH_DATA_ROOT;
  WalkRatios bare, furnished;
  int32_t compared = 0;
  for (auto _ : state) {
    std::mt19937 random(12);
    bare = furnished = {};
    compared = 0;
    for (const char* house : {"House01", "House02", "House03", "House04", "House05"}) {
      const std::string lot = root + "/UserData/Houses/" + house + ".iff";
      tova::HeadlessLot headless(root);
      std::string error;
      if (!headless.UseHeadlessGait() || !headless.Load(lot, error)) {
        state.SkipWithError(("cannot load " + lot + ": " + error).c_str());
        return;
      }
      // A person standing somewhere answers where a person may stand.
      tova::cXPerson* person = nullptr;
      for (int32_t at = 1; person == nullptr && at < 8; ++at) person = headless.AddPerson(at, at, 1, error);
      if (person == nullptr) {
        state.SkipWithError(("no person on " + lot + ": " + error).c_str());
        return;
      }
      const LotTileGrid grid(headless.Module(), *person);
      std::uniform_int_distribution<int32_t> tile(1, grid.Size() - 2);
      const bool first = std::string(house) == "House01";
      const size_t fixedWalks = first ? std::size(kLotOneWalks) : 0;
      for (int32_t walks = 0, tries = 0; walks < 16 + static_cast<int32_t>(fixedWalks) && tries < 400; ++tries) {
        const bool fixed = static_cast<size_t>(tries) < fixedWalks;
        const int32_t sx = fixed ? kLotOneWalks[tries][0] : tile(random);
        const int32_t sy = fixed ? kLotOneWalks[tries][1] : tile(random);
        const int32_t gx = fixed ? kLotOneWalks[tries][2] : tile(random);
        const int32_t gy = fixed ? kLotOneWalks[tries][3] : tile(random);
        if (!fixed && !grid.Indoors(sx, sy) && !grid.Indoors(gx, gy)) continue;
        const double shortest = grid.Shortest(sx, sy, gx, gy, false);
        const double around = grid.Shortest(sx, sy, gx, gy, true);
        if (shortest <= 0 || around <= 0) continue;
        std::string out;
        if (!tova::RunLotRoute(root, lot, {sx, sy, 1}, {gx, gy, 1}, tova::kLotRouteTickLimit, out, error)) continue;
        const double walked = WalkedTiles(out, sx, sy);
        if (walked < 0) continue;
        ++walks;
        ++compared;
        char walk[64];
        std::snprintf(walk, sizeof walk, "%s %d,%d to %d,%d", house, sx, sy, gx, gy);
        bare.Add(walked, shortest, around, walk);
        furnished.Add(walked, around, around, walk);
      }
    }
  }
  state.counters["walks"] = compared;
  state.counters["worst_ratio"] = bare.worst;
  state.counters["mean_ratio"] = compared > 0 ? bare.sum / compared : 0;
  state.counters["worst_furnished"] = furnished.worst;
  state.counters["mean_furnished"] = compared > 0 ? furnished.sum / compared : 0;
  state.SetLabel("worst " + bare.worstWalk + "; furnished " + furnished.worstWalk);
}
BENCHMARK(BM_RouteQualityStarterLots)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
