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
  // a row instead of looking each up; grouped by where each starts (left
  // of it, in it, above it, or left and above), so that a walk over several
  // cells meets each once without testing any: a rectangle is visited in the
  // first of the query's cells that lists it. The groups lie in one list in
  // that order, so that what any cell of a walk visits is one stretch of it:
  // here alone, here with left (the walk's first column), here with above
  // (its first row), or all (its first cell).
  enum Part { kStartsLeft, kStartsHere, kStartsAbove, kStartsLeftAndAbove };
  // Built in place (emplace_back): a copy assembled on the stack first is
  // read back wider than it was written, which stalls the processor.
  struct Entry {
    Entry() = default;
    Entry(const CostRect& r, int32_t i) : rect(r), id(i) {}
    CostRect rect;
    int32_t id = 0;
  };
  class Cell {
   public:
    bool Empty() const { return entries_.empty(); }
    // Room for `n` entries: a cell filled one entry at a time from nothing
    // would be moved four times on its way to a dozen.
    void Reserve(size_t n) { entries_.reserve(n); }
    void Clear() {
      entries_.clear();
      start_[0] = start_[1] = start_[2] = 0;
    }
    // The last group grows by one; each later group than the rectangle's
    // hands its first entry to its end, and the rectangle takes the place
    // left at its own group's end.
    void Add(int part, const CostRect& r, int32_t id) {
      auto hole = static_cast<uint32_t>(entries_.size());
      entries_.emplace_back();
      for (int later = kStartsLeftAndAbove; later > part; --later) {
        uint32_t& start = start_[later - 1];
        entries_[hole] = entries_[start];
        hole = start++;
      }
      entries_[hole].rect = r;
      entries_[hole].id = id;
    }
    // The stretch a walk visits here, `firstColumn` and `firstRow` telling
    // where the cell lies in the walk.
    const Entry* Begin(bool firstColumn) const { return entries_.data() + (firstColumn ? 0 : start_[0]); }
    const Entry* End(bool firstColumn, bool firstRow) const {
      return entries_.data() + (firstRow ? (firstColumn ? entries_.size() : start_[2]) : start_[1]);
    }

   private:
    std::vector<Entry> entries_;
    // Where the groups after the first start (here, above, left and above);
    // a rectangle's order within its group does not matter.
    uint32_t start_[3] = {0, 0, 0};
  };
  struct CellRange {
    int64_t x0, y0, x1, y1;
    int64_t Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
  };
  // Which of cell (x, y)'s groups holds a rectangle lying in cells `c`.
  static int PartAt(int64_t x, int64_t y, const CellRange& c) {
    if (y > c.y0) return x > c.x0 ? kStartsLeftAndAbove : kStartsAbove;
    return x > c.x0 ? kStartsLeft : kStartsHere;
  }
  // Visits what a walk over a query's cells meets in `cell`, one of them.
  // Inline: the planner's hottest loop.
  template <class Visit>
  __attribute__((always_inline)) static void VisitCell(const Cell& cell, bool firstColumn, bool firstRow, Visit& visit) {
    for (const Entry *e = cell.Begin(firstColumn), *end = cell.End(firstColumn, firstRow); e != end; ++e)
      visit(e->id, e->rect);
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
