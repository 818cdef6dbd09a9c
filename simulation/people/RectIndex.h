#pragma once
// A coarse grid over rectangles, so that the route planner asks only about
// the obstacles and regions near a place instead of all of them.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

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
    const CellRange c = CellsOf(query);
    if (c.Count() > kMaxCells) {
      for (int32_t id = 0; id < count_; ++id) visit(id, rects[static_cast<size_t>(id)]);
      return;
    }
    for (const Entry& e : wide_) visit(e.id, e.rect);
    // A rectangle is visited in the first of the query's cells that lists
    // it: in the cell where it starts, or in the query's first column or
    // row when it starts left of or above the query.
    for (int64_t y = c.y0; y <= c.y1; ++y)
      for (int64_t x = c.x0; x <= c.x1; ++x) {
        const Cell* cell = FindCell(x, y);
        if (!cell) continue;
        const bool firstColumn = x == c.x0, firstRow = y == c.y0;
        for (const Entry& e : cell->parts[kStartsHere]) visit(e.id, e.rect);
        if (firstColumn)
          for (const Entry& e : cell->parts[kStartsLeft]) visit(e.id, e.rect);
        if (firstRow)
          for (const Entry& e : cell->parts[kStartsAbove]) visit(e.id, e.rect);
        if (firstColumn && firstRow)
          for (const Entry& e : cell->parts[kStartsLeftAndAbove]) visit(e.id, e.rect);
      }
  }
  // Grid cells held, used or kept for reuse.
  size_t CellsHeld() const;

 private:
  static constexpr int kCellShift = 7;       // cells of 8 by 8 tiles
  static constexpr int64_t kMaxCells = 256;  // beyond: listed as wide, or asked of every rectangle
  struct CellRange {
    int64_t x0, y0, x1, y1;
    int64_t Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
  };
  static CellRange CellsOf(const CostRect& r) {
    // Right and bottom are exclusive; an empty rectangle still names a cell.
    const int64_t right = std::max<int64_t>(r.left, int64_t{r.right} - 1);
    const int64_t bottom = std::max<int64_t>(r.top, int64_t{r.bottom} - 1);
    return {int64_t{r.left} >> kCellShift, int64_t{r.top} >> kCellShift, right >> kCellShift, bottom >> kCellShift};
  }
  // A cell lists copies of its rectangles, so a walk over it reads them in
  // a row instead of looking each up; apart by where each starts, so that a
  // walk over several cells meets each once without testing any.
  struct Entry {
    CostRect rect;
    int32_t id;
  };
  enum Part { kStartsHere, kStartsLeft, kStartsAbove, kStartsLeftAndAbove };
  struct Cell {
    std::vector<Entry> parts[4];
    bool Empty() const { return parts[0].empty() && parts[1].empty() && parts[2].empty() && parts[3].empty(); }
    void Clear() {
      for (std::vector<Entry>& part : parts) part.clear();
    }
  };
  static uint64_t Key(int64_t cx, int64_t cy) {
    return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cy);
  }

  // The cells of a kWindow by kWindow square from kWindowStart, where a
  // lot's rectangles lie (its border walls reach a little below 0), are kept
  // in an array; the rest in the map.
  static constexpr int64_t kWindow = 16;
  static constexpr int64_t kWindowStart = -1;
  static bool InWindow(int64_t cx, int64_t cy) {
    return static_cast<uint64_t>(cx - kWindowStart) < static_cast<uint64_t>(kWindow) &&
           static_cast<uint64_t>(cy - kWindowStart) < static_cast<uint64_t>(kWindow);
  }
  static size_t WindowIndex(int64_t cx, int64_t cy) {
    return static_cast<size_t>((cy - kWindowStart) * kWindow + (cx - kWindowStart));
  }
  Cell& CellAt(int64_t cx, int64_t cy);
  const Cell* FindCell(int64_t cx, int64_t cy) const {
    if (InWindow(cx, cy)) return &window_[WindowIndex(cx, cy)];
    return FindFarCell(cx, cy);
  }
  const Cell* FindFarCell(int64_t cx, int64_t cy) const;

  std::vector<Cell> window_ = std::vector<Cell>(kWindow * kWindow);
  std::unordered_map<uint64_t, Cell> cells_;
  std::vector<Entry> wide_;
  int32_t count_ = 0;
};

}  // namespace tova
