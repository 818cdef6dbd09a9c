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
  if (first > last) {
    // No bands: every band lies outside the lists.
    lists.first = 0;
    lists.start.assign(1, 0);
    return true;
  }
  lists.first = first;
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
  // A band of one entry or none is in order as it is: a few people across a
  // lot leave most bands so, and a call to sort each costs more than the rest.
  for (size_t b = 0; b < bands; ++b) {
    if (lists.start[b + 1] - lists.start[b] < 2) continue;
    std::sort(lists.byLow.begin() + lists.start[b], lists.byLow.begin() + lists.start[b + 1], byEdge);
    std::sort(lists.byHigh.begin() + lists.start[b], lists.byHigh.begin() + lists.start[b + 1], byEdge);
  }
  return true;
}

void RectReach::Build(const std::vector<CostRect>& rects) {
  few_.clear();
  if (rects.size() <= kFew) {
    // They answer what the bands would: nothing when spread over more.
    int64_t top = INT64_MAX, bottom = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
    for (const CostRect& r : rects) {
      if (r.IsEmpty()) continue;
      few_.push_back(r);
      top = std::min(top, FirstBand(r.top));
      bottom = std::max(bottom, LastBand(r.bottom));
      left = std::min(left, FirstBand(r.left));
      right = std::max(right, LastBand(r.right));
    }
    built_ = few_.empty() || (bottom - top < kMaxBands && right - left < kMaxBands);
    if (!built_) few_.clear();
    bands_ = false;
    return;
  }
  built_ = bands_ = Fill<true>(rects, rows_) && Fill<false>(rects, columns_);
}

// The first of the `n` entries from `base` (sorted by edge) whose edge is
// past `at` (greater, or at least `at` when `orEqual`). Without branches on
// the entries: a band holds a few dozen, whose order no predictor learns.
const RectReach::Entry* RectReach::FirstPast(const Entry* base, size_t n, int32_t at, bool orEqual) {
  if (n == 0) return base;
  // edge > bound. Callers pass a seed's right or bottom edge with orEqual, never INT32_MIN.
  const int32_t bound = orEqual ? at - 1 : at;
  while (n > 1) {
    const size_t half = n / 2;
    base = base[half - 1].edge <= bound ? base + half : base;
    n -= half;
  }
  return base + (base->edge <= bound ? 1 : 0);
}

int64_t RectReach::Below(const Lists& lists, int64_t band, int32_t at, int32_t lo, int32_t hi) {
  const int64_t b = band - lists.first;
  if (b < 0 || b + 1 >= static_cast<int64_t>(lists.start.size())) return INT64_MIN;
  const Entry* begin = lists.byHigh.data() + lists.start[static_cast<size_t>(b)];
  const size_t n = lists.start[static_cast<size_t>(b) + 1] - lists.start[static_cast<size_t>(b)];
  // Back from the last edge at most `at` to the first across the span.
  for (const Entry* e = FirstPast(begin, n, at, false); e != begin;) {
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
  for (const Entry* e = FirstPast(begin, static_cast<size_t>(end - begin), at, true); e != end; ++e)
    if (e->lo < hi && lo < e->hi) return e->edge;
  return INT64_MAX;
}

void RectReach::Limits(const CostRect& seed, int64_t limit[4]) const {
  if (!built_ || seed.IsEmpty()) return;
  const int64_t row = FirstBand(seed.top), column = FirstBand(seed.left);
  if (row != LastBand(seed.bottom) || column != LastBand(seed.right)) return;
  if (!bands_) {
    // Each of a few lies in the seed's row, its column, neither, or over
    // the seed, which bounds nothing (Tighten passes it over).
    for (const CostRect& r : few_) Tighten(seed, r, limit);
    return;
  }
  limit[0] = std::max(limit[0], Below(rows_, row, seed.left, seed.top, seed.bottom));
  limit[2] = std::min(limit[2], Above(rows_, row, seed.right, seed.top, seed.bottom));
  limit[1] = std::max(limit[1], Below(columns_, column, seed.top, seed.left, seed.right));
  limit[3] = std::min(limit[3], Above(columns_, column, seed.bottom, seed.left, seed.right));
}

}  // namespace tova
