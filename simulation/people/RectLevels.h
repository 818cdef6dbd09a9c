#pragma once
// Rectangles far from where a lot lies, each listed in a grid of cells at
// least as large as it is, so that it takes at most 2 by 2 cells whatever
// its size or place and a query walks a few cells a grid. Fine cells alone
// would give a rectangle thousands of cells when planning wanders towards
// the 32-bit edges with regions a hundred tiles across.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "simulation/people/RouteRequest.h"

namespace tova {

class RectLevels {
 public:
  // A cell lists copies of its rectangles, so a walk over it reads them in
  // a row instead of looking each up; apart by where each starts (in the
  // cell, left of it, above it, or both), so that a walk over several cells
  // meets each once without testing any: a rectangle is visited in the first
  // of the query's cells that lists it.
  enum Part { kStartsHere, kStartsLeft, kStartsAbove, kStartsLeftAndAbove };
  // Built in place (emplace_back): a copy assembled on the stack first is
  // read back wider than it was written, which stalls the processor.
  struct Entry {
    Entry() = default;
    Entry(const CostRect& r, int32_t i) : rect(r), id(i) {}
    CostRect rect;
    int32_t id = 0;
  };
  struct Cell {
    std::vector<Entry> parts[4];
    bool Empty() const { return parts[0].empty() && parts[1].empty() && parts[2].empty() && parts[3].empty(); }
    void Clear() {
      for (std::vector<Entry>& part : parts) part.clear();
    }
  };
  struct CellRange {
    int64_t x0, y0, x1, y1;
    int64_t Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
  };
  // Which of cell (x, y)'s lists holds a rectangle lying in cells `c`.
  static int PartAt(int64_t x, int64_t y, const CellRange& c);
  // Visits what a walk over a query's cells meets in `cell`, one of them.
  // Inline: the planner's hottest loop.
  template <class Visit>
  __attribute__((always_inline)) static void VisitCell(const Cell& cell, bool firstColumn, bool firstRow, Visit& visit) {
    for (const Entry& e : cell.parts[kStartsHere]) visit(e.id, e.rect);
    if (firstColumn)
      for (const Entry& e : cell.parts[kStartsLeft]) visit(e.id, e.rect);
    if (firstRow)
      for (const Entry& e : cell.parts[kStartsAbove]) visit(e.id, e.rect);
    if (firstColumn && firstRow)
      for (const Entry& e : cell.parts[kStartsLeftAndAbove]) visit(e.id, e.rect);
  }
  // The cells of side 2^shift that `r` lies in. Right and bottom are
  // exclusive; an empty rectangle still names a cell.
  static CellRange CellsOf(const CostRect& r, int shift) {
    const int64_t right = r.right > r.left ? int64_t{r.right} - 1 : r.left;
    const int64_t bottom = r.bottom > r.top ? int64_t{r.bottom} - 1 : r.top;
    return {int64_t{r.left} >> shift, int64_t{r.top} >> shift, right >> shift, bottom >> shift};
  }
  static uint64_t Key(int64_t cx, int64_t cy) {
    return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cy);
  }

  void Clear();
  bool Empty() const { return used_ == 0; }
  void Add(const CostRect& r, int32_t id);
  // Calls `visit(id, rect)` once for every rectangle listed in a cell
  // where `query` lies (each one that overlaps it and some near it).
  template <class Visit>
  void Near(const CostRect& query, Visit&& visit) const {
    for (uint32_t used = used_; used != 0; used &= used - 1) {
      const auto index = static_cast<size_t>(__builtin_ctz(used));
      const Level& level = levels_[index];
      const CellRange c = CellsOf(query, Shift(index));
      // A query far larger than the level's cells reads its list whole.
      if (static_cast<uint64_t>(c.Count()) >= level.all.size()) {
        for (const Entry& e : level.all) visit(e.id, e.rect);
        continue;
      }
      for (int64_t y = c.y0; y <= c.y1; ++y)
        for (int64_t x = c.x0; x <= c.x1; ++x) {
          const auto it = level.cells.find(Key(x, y));
          if (it == level.cells.end()) continue;
          VisitCell(it->second, x == c.x0, y == c.y0, visit);
        }
    }
  }
  // Cells held, used or kept for reuse.
  size_t CellsHeld() const;

 private:
  // Cells of 2^7 (8 tiles) up to 2^33, four times larger each level: at the
  // last, any 32-bit rectangle takes at most 2 by 2.
  static constexpr size_t kLevels = 14;
  static constexpr int kFirstShift = 7;
  static constexpr int64_t kMaxSpan = 2;  // cells a side
  static constexpr int Shift(size_t level) { return kFirstShift + 2 * static_cast<int>(level); }
  struct Level {
    std::unordered_map<uint64_t, Cell> cells;
    std::vector<Entry> all;
  };
  Level levels_[kLevels];
  uint32_t used_ = 0;  // a bit per level holding a rectangle
};

}  // namespace tova
