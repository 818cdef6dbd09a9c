#pragma once
// A coarse grid over rectangles, so that the route planner asks only about
// the obstacles and regions near a place instead of all of them.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "simulation/people/RectLevels.h"
#include "simulation/people/RouteRequest.h"

namespace tova {

class RectIndex {
 public:
  void Clear();
  // Rectangle `id` (ids are 0, 1, 2, ... in order of adding).
  void Add(const CostRect& r);
  // The ids of the rectangles that overlap `query`, in order of adding, or
  // in no particular order when `ordered` is false.
  void Find(const std::vector<CostRect>& rects, const CostRect& query, std::vector<int32_t>& out,
            bool ordered = true) const;
  // Calls `visit(id, rect)` once for every rectangle listed where `query`
  // lies: each one that overlaps it and others near it, in no particular
  // order. For callers that test what they are given; the cheapest walk.
  template <class Visit>
  void Near(const std::vector<CostRect>& rects, const CostRect& query, Visit&& visit) const {
    const CellRange c = RectLevels::CellsOf(query, kCellShift);
    // Asking every rectangle beats walking many cells, while they are few,
    // and beats walking any while they are very few (a lot's people).
    if (count_ <= kFew || (c.Count() > kMaxCells && count_ <= kMaxCells)) {
      for (int32_t id = 0; id < count_; ++id) visit(id, rects[static_cast<size_t>(id)]);
      return;
    }
    if (!far_.Empty()) far_.Near(query, visit);
    // The query's cells within the window; a rectangle listed there lies
    // wholly in it, so it is listed in the first of these cells it meets.
    const CellRange w{std::max(c.x0, kWindowStart), std::max(c.y0, kWindowStart),
                      std::min(c.x1, kWindowStart + kWindow - 1), std::min(c.y1, kWindowStart + kWindow - 1)};
    for (int64_t y = w.y0; y <= w.y1; ++y)
      for (int64_t x = w.x0; x <= w.x1; ++x)
        RectLevels::VisitCell(window_[WindowIndex(x, y)], x == w.x0, y == w.y0, visit);
  }
  // Grid cells held, used or kept for reuse.
  size_t CellsHeld() const;

 private:
  static constexpr int kCellShift = 7;       // cells of 8 by 8 tiles
  static constexpr int64_t kMaxCells = 256;
  static constexpr int32_t kFew = 16;
  // What a window cell is given room for when first filled: a lot's cell
  // holds a few walls and about as many regions.
  static constexpr size_t kCellRoom = 16;
  using CellRange = RectLevels::CellRange;
  using Cell = RectLevels::Cell;

  // The cells of a kWindow by kWindow square from kWindowStart, where a
  // lot's rectangles lie (its border walls reach a little below 0), are kept
  // in an array and hold the rectangles lying wholly in it; the rest are
  // listed by size, far from the lot.
  static constexpr int64_t kWindow = 16;
  static constexpr int64_t kWindowStart = -1;
  static bool InWindow(int64_t cx, int64_t cy) {
    return static_cast<uint64_t>(cx - kWindowStart) < static_cast<uint64_t>(kWindow) &&
           static_cast<uint64_t>(cy - kWindowStart) < static_cast<uint64_t>(kWindow);
  }
  static size_t WindowIndex(int64_t cx, int64_t cy) {
    return static_cast<size_t>((cy - kWindowStart) * kWindow + (cx - kWindowStart));
  }

  std::vector<Cell> window_ = std::vector<Cell>(kWindow * kWindow);
  // The window's cells that hold a rectangle: clearing visits these alone,
  // a plan's few rather than all of them.
  std::vector<uint16_t> filled_;
  RectLevels far_;
  int32_t count_ = 0;
};

}  // namespace tova
