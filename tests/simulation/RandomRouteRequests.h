#pragma once
// Random route requests of every kind a plan makes and some it never does:
// rooms with inner walls and furniture, the large walled lot with random
// ends, and loose heaps of solid and costly rectangles (thin strips, empty
// ones, overlaps) with several goals and every option. The same seed gives
// the same requests on every machine: the numbers come from the 32-bit
// Mersenne twister's own output, not from a library distribution.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "simulation/people/RouteRequest.h"
#include "simulation/people/RouteSearch.h"

namespace tova::test {

class RouteRequestDice {
 public:
  explicit RouteRequestDice(uint32_t seed) : random_(seed) {}

  // A number in [lo, hi].
  int32_t Roll(int32_t lo, int32_t hi) {
    const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo) + 1;
    return static_cast<int32_t>(lo + static_cast<int64_t>(random_() % span));
  }
  bool Chance(int32_t inEvery) { return Roll(1, inEvery) == 1; }

  RouteRequest Next() {
    RouteRequest r;
    switch (Roll(0, 2)) {
      case 0: Room(r); break;
      case 1: WalledLot(r); break;
      default: Heap(r); break;
    }
    return r;
  }

 private:
  static constexpr int32_t kSolid = CostRect::kSolid;

  void Goals(RouteRequest& r, int32_t size, int32_t most) {
    for (int32_t i = Roll(1, most); i > 0; --i) {
      const int32_t x = Roll(-8, size + 8), y = Roll(-8, size + 8);
      const int32_t w = Chance(4) ? Roll(2, 24) : 1, h = Chance(4) ? Roll(2, 24) : 1;
      r.goals.push_back({x, y, x + w, y + h, Chance(2) ? 0 : Roll(1, 400)});
    }
  }

  void Options(RouteRequest& r) {
    r.smooth = !Chance(5);
    r.limitOn = Chance(2);
    r.limit = Chance(6) ? Roll(1, 300) : 128;
    r.centreOn = Chance(8);
    r.aspectLimit = Roll(0, 4);
    r.noGoalPointOn = Chance(8);
    r.defaultCost = Chance(3) ? Roll(0, 5) : 0;
  }

  // A room of walls with inner walls along tile lines, each with a door
  // gap, and furniture of one to three tiles.
  void Room(RouteRequest& r) {
    const int32_t s = Roll(4, 30) * 16;
    std::vector<CostRect>& o = Chance(2) ? r.obstacles : r.obstacles2;
    o = {{-16, -16, 0, s + 16, kSolid}, {s, -16, s + 16, s + 16, kSolid}, {0, -16, s, 0, kSolid},
         {0, s, s, s + 16, kSolid}};
    for (int32_t i = Roll(0, 4); i > 0; --i) {
      const int32_t at = Roll(1, s / 16 - 1) * 16 + 7, gap = Roll(0, s / 16 - 1) * 16;
      const bool across = Chance(2);
      const auto wall = [&](int32_t from, int32_t to) {
        if (from < to) o.push_back(across ? CostRect{from, at, to, at + 2, kSolid} : CostRect{at, from, at + 2, to, kSolid});
      };
      wall(0, gap);
      wall(gap + 16, s);
    }
    for (int32_t i = Roll(0, s / 24); i > 0; --i) {
      const int32_t x = Roll(0, s / 16 - 1) * 16 - Roll(0, 6), y = Roll(0, s / 16 - 1) * 16 - Roll(0, 6);
      // Solid, walk-through or a door's side strip.
      const int32_t cost = Chance(5) ? 10 : Chance(8) ? 10000 : kSolid;
      r.obstacles.push_back({x, y, x + Roll(1, 3) * 16 + Roll(0, 12), y + Roll(1, 2) * 16 + Roll(0, 12), cost});
    }
    r.startX = Roll(0, s - 1);
    r.startY = Roll(0, s - 1);
    Goals(r, s, Chance(4) ? 6 : 1);
    Options(r);
  }

  // The large lot: 8 by 8 rooms of 8 by 8 tiles, a door in every wall,
  // some doors shut, furniture here and there.
  void WalledLot(RouteRequest& r) {
    constexpr int32_t kEdge = 64 * 16;
    r.obstacles = {{-16, -16, 0, kEdge + 16, kSolid}, {kEdge, -16, kEdge + 16, kEdge + 16, kSolid},
                   {0, -16, kEdge, 0, kSolid}, {0, kEdge, kEdge, kEdge + 16, kSolid}};
    for (int32_t line = 8; line < 64; line += 8) {
      const int32_t at = line * 16 + 7;
      for (int32_t room = 0; room < 64; room += 8) {
        const int32_t gap = (room + Roll(1, 6)) * 16, from = room * 16, to = (room + 8) * 16;
        const int32_t shut = Chance(6) ? 16 : 0;
        r.obstacles.push_back({from, at, gap + shut, at + 2, kSolid});
        r.obstacles.push_back({gap + 16, at, to, at + 2, kSolid});
        r.obstacles.push_back({at, from, at + 2, gap, kSolid});
        r.obstacles.push_back({at, gap + 16 - shut, at + 2, to, kSolid});
      }
    }
    for (int32_t i = Roll(0, 40); i > 0; --i) {
      const int32_t x = Roll(0, 63) * 16, y = Roll(0, 63) * 16;
      r.obstacles.push_back({x, y, x + Roll(1, 2) * 16, y + 16, Chance(4) ? 10 : kSolid});
    }
    r.startX = Roll(0, kEdge - 1);
    r.startY = Roll(0, kEdge - 1);
    Goals(r, kEdge, Chance(3) ? 4 : 1);
    r.smooth = true;
    r.limitOn = !Chance(4);
    r.limit = 128;
  }

  // Loose rectangles anywhere, some overlapping, of every cost, some empty;
  // up to twenty goals, past the count kept in a table.
  void Heap(RouteRequest& r) {
    const int32_t size = Roll(48, 700);
    for (int32_t i = Roll(0, 50); i > 0; --i) {
      const int32_t x = Roll(-20, size), y = Roll(-20, size);
      const bool thin = Chance(2);
      const int32_t w = thin ? Roll(0, 4) : Roll(1, size / 2), h = thin ? Roll(1, size) : Roll(0, size / 2);
      const bool across = Chance(2);
      const int32_t cost = Chance(3) ? Roll(0, 30) : kSolid;
      (Chance(4) ? r.obstacles2 : r.obstacles).push_back({x, y, x + (across ? h : w), y + (across ? w : h), cost});
    }
    r.startX = Roll(-10, size + 10);
    r.startY = Roll(-10, size + 10);
    Goals(r, size, Chance(4) ? 20 : 3);
    Options(r);
  }

  std::mt19937 random_;
};

// What a plan of `request` gives, as text: its route, then the regions it
// grew ("region <left> <top> <right> <bottom> <cost>").
inline std::string DescribePlan(RoutePlanner& planner, const RouteRequest& request, int32_t budget) {
  RouteSearch search(planner);
  search.Begin(request);
  search.Run(budget);
  std::string out = DescribeRoute(search);
  for (const CostRect& g : planner.Regions())
    out += "region " + std::to_string(g.left) + " " + std::to_string(g.top) + " " + std::to_string(g.right) + " " +
           std::to_string(g.bottom) + " " + std::to_string(g.cost) + "\n";
  return out;
}

}  // namespace tova::test
