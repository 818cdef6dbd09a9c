#include "simulation/people/RectIndex.h"

#include <algorithm>

namespace tova {

void RectIndex::Clear() {
  // Cells the last filling used keep their lists' room for the next one;
  // cells it did not use go, so that a planner asked about many places over
  // its life clears in the time of what its last two fillings touched.
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (it->second.Empty()) {
      it = cells_.erase(it);
    } else {
      it->second.Clear();
      ++it;
    }
  }
  for (Cell& cell : window_) cell.Clear();
  wide_.clear();
  count_ = 0;
}

size_t RectIndex::CellsHeld() const {
  size_t held = cells_.size();
  for (const Cell& cell : window_) held += cell.Empty() ? 0 : 1;
  return held;
}

RectIndex::Cell& RectIndex::CellAt(int64_t cx, int64_t cy) {
  if (InWindow(cx, cy)) return window_[WindowIndex(cx, cy)];
  return cells_[Key(cx, cy)];
}

const RectIndex::Cell* RectIndex::FindFarCell(int64_t cx, int64_t cy) const {
  const auto it = cells_.find(Key(cx, cy));
  return it == cells_.end() ? nullptr : &it->second;
}

void RectIndex::Add(const CostRect& r) {
  const int32_t id = count_++;
  const CellRange c = CellsOf(r);
  if (c.Count() > kMaxCells) {
    wide_.push_back({r, id});
    return;
  }
  for (int64_t y = c.y0; y <= c.y1; ++y)
    for (int64_t x = c.x0; x <= c.x1; ++x) {
      const int part = (x > c.x0 ? kStartsLeft : kStartsHere) | (y > c.y0 ? kStartsAbove : kStartsHere);
      CellAt(x, y).parts[part].push_back({r, id});
    }
}

void RectIndex::Find(const std::vector<CostRect>& rects, const CostRect& query, std::vector<int32_t>& out,
                     bool ordered) const {
  out.clear();
  Near(rects, query, [&](int32_t id, const CostRect& r) {
    if (r.Overlaps(query)) out.push_back(id);
  });
  if (ordered) std::sort(out.begin(), out.end());
}

}  // namespace tova
