#include "simulation/people/RectIndex.h"

#include <algorithm>

namespace tova {

void RectIndex::Clear() {
  // Cells the last filling used keep their lists' room for the next one;
  // cells it did not use go, so that a planner asked about many places over
  // its life clears in the time of what its last two fillings touched.
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (it->second.empty()) {
      it = cells_.erase(it);
    } else {
      it->second.clear();
      ++it;
    }
  }
  for (std::vector<Entry>& cell : window_) cell.clear();
  wide_.clear();
  seen_.clear();
  count_ = 0;
}

size_t RectIndex::CellsHeld() const {
  size_t held = cells_.size();
  for (const std::vector<Entry>& cell : window_) held += cell.empty() ? 0 : 1;
  return held;
}

std::vector<RectIndex::Entry>& RectIndex::Cell(int64_t cx, int64_t cy) {
  if (InWindow(cx, cy)) return window_[static_cast<size_t>(cy * kWindow + cx)];
  return cells_[Key(cx, cy)];
}

const std::vector<RectIndex::Entry>* RectIndex::FindCell(int64_t cx, int64_t cy) const {
  if (InWindow(cx, cy)) return &window_[static_cast<size_t>(cy * kWindow + cx)];
  const auto it = cells_.find(Key(cx, cy));
  return it == cells_.end() ? nullptr : &it->second;
}

RectIndex::CellRange RectIndex::CellsOf(const CostRect& r) {
  // Right and bottom are exclusive; an empty rectangle still names a cell.
  const int64_t right = std::max<int64_t>(r.left, int64_t{r.right} - 1);
  const int64_t bottom = std::max<int64_t>(r.top, int64_t{r.bottom} - 1);
  return {int64_t{r.left} >> kCellShift, int64_t{r.top} >> kCellShift, right >> kCellShift, bottom >> kCellShift};
}

void RectIndex::Add(const CostRect& r) {
  const int32_t id = count_++;
  seen_.push_back(0);
  const CellRange c = CellsOf(r);
  if (c.Count() > kMaxCells) {
    wide_.push_back({r, id});
    return;
  }
  for (int64_t y = c.y0; y <= c.y1; ++y)
    for (int64_t x = c.x0; x <= c.x1; ++x) Cell(x, y).push_back({r, id});
}

void RectIndex::Find(const std::vector<CostRect>& rects, const CostRect& query, std::vector<int32_t>& out,
                     bool ordered) {
  out.clear();
  const CellRange c = CellsOf(query);
  if (c.Count() > kMaxCells) {
    for (int32_t id = 0; id < count_; ++id)
      if (rects[static_cast<size_t>(id)].Overlaps(query)) out.push_back(id);
    return;
  }
  if (++pass_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    pass_ = 1;
  }
  // Each id is tested once however many cells list it.
  uint32_t* seen = seen_.data();
  const uint32_t pass = pass_;
  const auto take = [&](const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      uint32_t& mark = seen[static_cast<size_t>(e.id)];
      if (mark == pass) continue;
      mark = pass;
      if (e.rect.Overlaps(query)) out.push_back(e.id);
    }
  };
  take(wide_);
  const bool oneCell = c.x0 == c.x1 && c.y0 == c.y1;
  for (int64_t y = c.y0; y <= c.y1; ++y)
    for (int64_t x = c.x0; x <= c.x1; ++x) {
      if (const std::vector<Entry>* cell = FindCell(x, y)) take(*cell);
    }
  // One cell's list is already in order of adding when nothing is wide.
  if (ordered && (!oneCell || !wide_.empty())) std::sort(out.begin(), out.end());
}

}  // namespace tova
