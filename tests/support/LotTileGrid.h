// The walls and door sides of a lot's level 1 as a grid of tiles, for
// measuring a person's walk against the shortest walk over the same walls
// and doors: an 8-connected A* from tile centre to tile centre that crosses
// a wall side only where a door's end stands beside it (windows and fences
// are walls), with or without keeping to the tiles a person can stand on.
#pragma once

#include <cmath>
#include <cstdint>
#include <queue>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/LotInterfaces.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPortal.h"

namespace tova_test {

using tova::TileLocation;

// The walls and door sides of level 1 of a lot, tile by tile.
class LotTileGrid {
 public:
  // `person` tells which tiles a person may stand on (its placement test at
  // the tile's centre).
  LotTileGrid(tova::ObjectModule& lot, tova::cXObject& person) : world_(*lot.GetWorld()), size_(world_.GetSize()) {
    doorTile_.assign(static_cast<size_t>(size_) * size_, 0);
    for (tova::cXPortal* p : tova::cXPortal::PortalEnds(lot)) {
      const TileLocation t = TileLocation::FromFine(p->GetPosition(), p->GetLevel());
      if (t.level == 1 && t.x >= 0 && t.y >= 0 && t.x < size_ && t.y < size_) doorTile_[Index(t.x, t.y)] = 1;
    }
    standing_.assign(static_cast<size_t>(size_) * size_, 0);
    for (int32_t y = 1; y < size_ - 1; ++y)
      for (int32_t x = 1; x < size_ - 1; ++x)
        standing_[Index(x, y)] = person.CanPlace(At(x, y).GetCenterPoint(), 1, nullptr, 0) ? 1 : 0;
  }
  int32_t Size() const { return size_; }
  bool Indoors(int32_t x, int32_t y) const {
    const int16_t room = world_.GetRoomId(At(x, y));
    return room > 0;
  }
  // Length of the shortest 8-connected walk between two tile centres, in
  // tiles (no corner cut: a diagonal step needs both straight ways round
  // open), or -1; `furnished`: only over tiles a person may stand on.
  double Shortest(int32_t sx, int32_t sy, int32_t gx, int32_t gy, bool furnished) const {
    furnished_ = furnished;
    std::vector<double> g(static_cast<size_t>(size_) * size_, 1e30);
    using Entry = std::pair<double, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const auto h = [&](int32_t x, int32_t y) { return std::hypot(double(x - gx), double(y - gy)); };
    g[Index(sx, sy)] = 0;
    open.push({h(sx, sy), Index(sx, sy)});
    while (!open.empty()) {
      const double f = open.top().first;
      const size_t t = open.top().second;
      open.pop();
      const auto x = static_cast<int32_t>(t % size_), y = static_cast<int32_t>(t / size_);
      if (x == gx && y == gy) return g[t];
      if (f - h(x, y) > g[t] + 1e-9) continue;
      for (int32_t a = 0; a < 4; ++a) {
        const auto relax = [&](int32_t nx, int32_t ny, double cost) {
          const size_t n = Index(nx, ny);
          if (g[t] + cost < g[n]) {
            g[n] = g[t] + cost;
            open.push({g[n] + h(nx, ny), n});
          }
        };
        if (Step(x, y, a)) relax(x + kDx[a], y + kDy[a], 1);
        const int32_t b = (a + 1) % 4;
        if (Step(x, y, a) && Step(x, y, b) && Step(x + kDx[a], y + kDy[a], b) && Step(x + kDx[b], y + kDy[b], a))
          relax(x + kDx[a] + kDx[b], y + kDy[a] + kDy[b], std::sqrt(2.0));
      }
    }
    return -1;
  }

 private:
  // West, north, east, south: the wall side bits 1, 2, 4, 8.
  static constexpr int32_t kDx[4] = {-1, 0, 1, 0};
  static constexpr int32_t kDy[4] = {0, -1, 0, 1};
  static TileLocation At(int32_t x, int32_t y) {
    return TileLocation::At(x, y, 1);
  }
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * size_ + x; }
  // Whether a walk may leave tile (x, y) through side `side` (no diagonal
  // wall in it, and that side open or a door's).
  bool Leaves(int32_t x, int32_t y, int32_t side, int32_t nx, int32_t ny) const {
    const tova::LotWallSides s = world_.GetWallSides(At(x, y));
    if ((s.flags & tova::kLotWallDiagonals) != 0) return false;
    if ((s.flags & (1 << side)) == 0) return true;
    return doorTile_[Index(x, y)] || doorTile_[Index(nx, ny)];
  }
  bool Step(int32_t x, int32_t y, int32_t side) const {
    const int32_t nx = x + kDx[side], ny = y + kDy[side];
    // The lot's border row and column are no place to stand.
    if (nx < 1 || ny < 1 || nx >= size_ - 1 || ny >= size_ - 1) return false;
    if (furnished_ && (!standing_[Index(x, y)] || !standing_[Index(nx, ny)])) return false;
    return Leaves(x, y, side, nx, ny) && Leaves(nx, ny, (side + 2) % 4, x, y);
  }

  const tova::iLotWorld& world_;
  int32_t size_;
  std::vector<char> doorTile_, standing_;
  mutable bool furnished_ = false;
};

// The walk's length in tiles from the centre of (x, y) through every point
// routedump's lines name, or -1 when it did not arrive.
inline double WalkedTiles(const std::string& out, int32_t x, int32_t y) {
  std::istringstream lines(out);
  std::string word;
  double length = 0, px = x * 16 + 8, py = y * 16 + 8;
  int32_t result = -1;
  while (lines >> word) {
    if (word == "point") {
      double qx = 0, qy = 0;
      lines >> qx >> qy;
      length += std::hypot(qx - px, qy - py) / 16;
      px = qx;
      py = qy;
    } else if (word == "result") {
      lines >> result;
    }
  }
  return result == 0 ? length : -1;
}

}  // namespace tova_test
