/*
 * Files each rectangle under the window cells it covers, or in far_ when it reaches outside the
 * window, and finds overlaps by testing what Near offers.
 */
#include "simulation/people/RectIndex.h"

#include <algorithm>

namespace tova {

void RectIndex::Clear() {
  for (const uint16_t at : filled_) window_[at].Clear();
  filled_.clear();
  far_.Clear();
  count_ = 0;
}

size_t RectIndex::CellsHeld() const {
  size_t held = far_.CellsHeld();
  for (const Cell& cell : window_) held += cell.Empty() ? 0 : 1;
  return held;
}

void RectIndex::Add(const CostRect& r) {
  const int32_t id = count_++;
  const CellRange c = RectLevels::CellsOf(r, kCellShift);
  // Two opposite corners inside the window put the whole range inside.
  if (!InWindow(c.x0, c.y0) || !InWindow(c.x1, c.y1)) {
    far_.Add(r, id);
    return;
  }
  for (int64_t y = c.y0; y <= c.y1; ++y)
    for (int64_t x = c.x0; x <= c.x1; ++x) {
      Cell& cell = window_[WindowIndex(x, y)];
      // Only an empty cell is noted, so filled_ names it once.
      if (cell.Empty()) {
        filled_.push_back(static_cast<uint16_t>(WindowIndex(x, y)));
        cell.Reserve(kCellRoom);
      }
      cell.Add(RectLevels::PartAt(x, y, c), r, id);
    }
}

void RectIndex::Find(const std::vector<CostRect>& rects, const CostRect& query, std::vector<int32_t>& out,
                     bool ordered) const {
  out.clear();
  Near(rects, query, [&](int32_t id, const CostRect& r) {
    if (r.Overlaps(query)) out.push_back(id);
  });
  // Ids rise with each Add, so sorting restores that order.
  if (ordered) std::sort(out.begin(), out.end());
}

}  // namespace tova
