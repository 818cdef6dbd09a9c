#include "simulation/people/RectReach.h"

#include <algorithm>

namespace tova {

namespace {

// The bands a span [lo, hi) crosses; hi > lo.
int64_t FirstBand(int32_t lo) { return int64_t{lo} >> 4; }
int64_t LastBand(int32_t hi) { return (int64_t{hi} - 1) >> 4; }

}  // namespace

template <bool kRows>
bool RectReach::Fill(const std::vector<CostRect>& rects, Lists& lists) {
  static_assert(kBandShift == 4);
  lists.start.clear();
  lists.byLow.clear();
  lists.byHigh.clear();
  int64_t first = INT64_MAX, last = INT64_MIN;
  for (const CostRect& r : rects) {
    if (r.IsEmpty()) continue;
    first = std::min(first, FirstBand(kRows ? r.top : r.left));
    last = std::max(last, LastBand(kRows ? r.bottom : r.right));
  }
  lists.first = first;
  if (first > last) {
    lists.start.assign(1, 0);
    return true;
  }
  if (last - first + 1 > kMaxBands) return false;
  const auto bands = static_cast<size_t>(last - first + 1);
  // Counted, then placed, then each band sorted.
  lists.start.assign(bands + 1, 0);
  for (const CostRect& r : rects) {
    if (r.IsEmpty()) continue;
    const int64_t b0 = FirstBand(kRows ? r.top : r.left), b1 = LastBand(kRows ? r.bottom : r.right);
    for (int64_t b = b0; b <= b1; ++b) ++lists.start[static_cast<size_t>(b - first) + 1];
  }
  for (size_t b = 0; b < bands; ++b) lists.start[b + 1] += lists.start[b];
  lists.byLow.resize(lists.start[bands]);
  lists.byHigh.resize(lists.start[bands]);
  std::vector<uint32_t> next(lists.start.begin(), lists.start.end() - 1);
  for (const CostRect& r : rects) {
    if (r.IsEmpty()) continue;
    const int64_t b0 = FirstBand(kRows ? r.top : r.left), b1 = LastBand(kRows ? r.bottom : r.right);
    const Entry low = kRows ? Entry{r.left, r.top, r.bottom} : Entry{r.top, r.left, r.right};
    const Entry high = kRows ? Entry{r.right, r.top, r.bottom} : Entry{r.bottom, r.left, r.right};
    for (int64_t b = b0; b <= b1; ++b) {
      const uint32_t at = next[static_cast<size_t>(b - first)]++;
      lists.byLow[at] = low;
      lists.byHigh[at] = high;
    }
  }
  const auto byEdge = [](const Entry& a, const Entry& b) { return a.edge < b.edge; };
  for (size_t b = 0; b < bands; ++b) {
    std::sort(lists.byLow.begin() + lists.start[b], lists.byLow.begin() + lists.start[b + 1], byEdge);
    std::sort(lists.byHigh.begin() + lists.start[b], lists.byHigh.begin() + lists.start[b + 1], byEdge);
  }
  return true;
}

void RectReach::Build(const std::vector<CostRect>& rects) {
  built_ = Fill<true>(rects, rows_) && Fill<false>(rects, columns_);
}

int64_t RectReach::Below(const Lists& lists, int64_t band, int32_t at, int32_t lo, int32_t hi) {
  const int64_t b = band - lists.first;
  if (b < 0 || b + 1 >= static_cast<int64_t>(lists.start.size())) return INT64_MIN;
  const Entry* begin = lists.byHigh.data() + lists.start[static_cast<size_t>(b)];
  const Entry* end = lists.byHigh.data() + lists.start[static_cast<size_t>(b) + 1];
  // Back from the last edge at most `at` to the first across the span.
  for (const Entry* e = std::upper_bound(begin, end, at, [](int32_t v, const Entry& x) { return v < x.edge; });
       e != begin;) {
    --e;
    if (e->lo < hi && lo < e->hi) return e->edge;
  }
  return INT64_MIN;
}

int64_t RectReach::Above(const Lists& lists, int64_t band, int32_t at, int32_t lo, int32_t hi) {
  const int64_t b = band - lists.first;
  if (b < 0 || b + 1 >= static_cast<int64_t>(lists.start.size())) return INT64_MAX;
  const Entry* begin = lists.byLow.data() + lists.start[static_cast<size_t>(b)];
  const Entry* end = lists.byLow.data() + lists.start[static_cast<size_t>(b) + 1];
  for (const Entry* e = std::lower_bound(begin, end, at, [](const Entry& x, int32_t v) { return x.edge < v; });
       e != end; ++e)
    if (e->lo < hi && lo < e->hi) return e->edge;
  return INT64_MAX;
}

CostRect RectReach::Cut(const CostRect& seed, const CostRect& box) const {
  if (!built_ || seed.IsEmpty()) return box;
  const int64_t row = FirstBand(seed.top), column = FirstBand(seed.left);
  if (row != LastBand(seed.bottom) || column != LastBand(seed.right)) return box;
  CostRect cut = box;
  // One past each edge, so that a rectangle ending there still overlaps the box.
  if (const int64_t left = Below(rows_, row, seed.left, seed.top, seed.bottom); left != INT64_MIN)
    cut.left = static_cast<int32_t>(std::max<int64_t>(cut.left, left - 1));
  if (const int64_t right = Above(rows_, row, seed.right, seed.top, seed.bottom); right != INT64_MAX)
    cut.right = static_cast<int32_t>(std::min<int64_t>(cut.right, right + 1));
  if (const int64_t top = Below(columns_, column, seed.top, seed.left, seed.right); top != INT64_MIN)
    cut.top = static_cast<int32_t>(std::max<int64_t>(cut.top, top - 1));
  if (const int64_t bottom = Above(columns_, column, seed.bottom, seed.left, seed.right); bottom != INT64_MAX)
    cut.bottom = static_cast<int32_t>(std::min<int64_t>(cut.bottom, bottom + 1));
  return cut;
}

}  // namespace tova
