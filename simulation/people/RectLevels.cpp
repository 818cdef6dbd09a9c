#include "simulation/people/RectLevels.h"

namespace tova {

void RectLevels::Clear() {
  // Cells the last filling used keep their lists' room for the next one;
  // cells it did not use go, so that clearing takes the time of what the
  // last two fillings touched, not of every place ever used.
  for (Level& level : levels_) {
    for (auto it = level.cells.begin(); it != level.cells.end();) {
      if (it->second.Empty()) {
        it = level.cells.erase(it);
      } else {
        it->second.Clear();
        ++it;
      }
    }
    level.all.clear();
  }
  used_ = 0;
}

size_t RectLevels::CellsHeld() const {
  size_t held = 0;
  for (const Level& level : levels_) held += level.cells.size();
  return held;
}

void RectLevels::Add(const CostRect& r, int32_t id) {
  size_t index = 0;
  CellRange c = CellsOf(r, Shift(index));
  while (index + 1 < kLevels && (c.x1 - c.x0 >= kMaxSpan || c.y1 - c.y0 >= kMaxSpan)) c = CellsOf(r, Shift(++index));
  Level& level = levels_[index];
  used_ |= 1u << index;
  level.all.emplace_back(r, id);
  for (int64_t y = c.y0; y <= c.y1; ++y)
    for (int64_t x = c.x0; x <= c.x1; ++x) level.cells[Key(x, y)].Add(PartAt(x, y, c), r, id);
}

}  // namespace tova
