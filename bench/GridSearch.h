// The baseline the route benchmarks measure the planner against: an
// 8-connected A* over a grid of free and blocked cells, with no corner
// cutting (a diagonal step needs both cells beside it free).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace bench_grid {

// The length of the shortest path from cell `start` to cell `goal` of a
// `width`-wide grid (cells in rows), or -1 when there is none.
inline double GridSearch(const std::vector<char>& free, int32_t width, size_t start, size_t goal) {
  const auto height = static_cast<int32_t>(free.size() / static_cast<size_t>(width));
  std::vector<double> g(free.size(), 1e30);
  std::vector<char> closed(free.size(), 0);
  using Entry = std::pair<double, size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const auto gx = static_cast<int32_t>(goal % width), gy = static_cast<int32_t>(goal / width);
  const auto at = [width](int32_t x, int32_t y) { return static_cast<size_t>(y) * width + x; };
  const auto h = [&](size_t t) {
    return std::hypot(double(static_cast<int32_t>(t % width) - gx), double(static_cast<int32_t>(t / width) - gy));
  };
  g[start] = 0;
  open.push({h(start), start});
  while (!open.empty()) {
    const size_t t = open.top().second;
    open.pop();
    if (t == goal) return g[t];
    if (closed[t]) continue;
    closed[t] = 1;
    const auto x = static_cast<int32_t>(t % width), y = static_cast<int32_t>(t / width);
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t nx = x + dx, ny = y + dy;
        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        if (!free[at(nx, ny)] || !free[at(nx, y)] || !free[at(x, ny)]) continue;
        const size_t n = at(nx, ny);
        const double cost = g[t] + (dx != 0 && dy != 0 ? std::sqrt(2.0) : 1.0);
        if (cost < g[n]) {
          g[n] = cost;
          open.push({cost + h(n), n});
        }
      }
  }
  return -1;
}

}  // namespace bench_grid
