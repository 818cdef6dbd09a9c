#pragma once
// The nearest rectangle beyond a small seed in its row and in its column,
// found by a binary search: the rectangles across each band of 16 rows are
// kept sorted by their left and right edges, those across each band of 16
// columns by their top and bottom ones. Built once per obstacle set, so
// that a region about to grow learns how far it can reach before gathering
// what lies near it.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "simulation/people/RouteRequest.h"

namespace tova {

class RectReach {
 public:
  // The non-empty rectangles of `rects` (empty ones are left out).
  void Build(const std::vector<CostRect>& rects);
  // Where the rectangles in the seed's row and column leave it room:
  // `limit` is tightened to {the largest right edge at or left of the seed
  // among those across its rows, the largest bottom edge at or above it
  // among those across its columns, the least left edge at or right of it,
  // the least top edge at or below it}; the 64-bit extremes stand for no
  // bound. Left as it is for a seed more than one band tall or wide, or
  // rectangles spread over more than kMaxBands.
  void Limits(const CostRect& seed, int64_t limit[4]) const;
  // The same for one rectangle `o` that does not overlap the seed.
  static void Tighten(const CostRect& seed, const CostRect& o, int64_t limit[4]) {
    if (o.top < seed.bottom && seed.top < o.bottom) {
      if (o.right <= seed.left) limit[0] = std::max<int64_t>(limit[0], o.right);
      if (o.left >= seed.right) limit[2] = std::min<int64_t>(limit[2], o.left);
    }
    if (o.left < seed.right && seed.left < o.right) {
      if (o.bottom <= seed.top) limit[1] = std::max<int64_t>(limit[1], o.bottom);
      if (o.top >= seed.bottom) limit[3] = std::min<int64_t>(limit[3], o.top);
    }
  }
  // `box` cut to `limit`, each limiting edge itself kept inside (one past
  // it), so that a rectangle ending there still overlaps the box. Inline:
  // a rectangle handed back through memory is written narrow and read wide.
  static CostRect Cut(const CostRect& box, const int64_t limit[4]) {
    CostRect cut = box;
    if (limit[0] != INT64_MIN) cut.left = static_cast<int32_t>(std::max<int64_t>(cut.left, limit[0] - 1));
    if (limit[1] != INT64_MIN) cut.top = static_cast<int32_t>(std::max<int64_t>(cut.top, limit[1] - 1));
    if (limit[2] != INT64_MAX) cut.right = static_cast<int32_t>(std::min<int64_t>(cut.right, limit[2] + 1));
    if (limit[3] != INT64_MAX) cut.bottom = static_cast<int32_t>(std::min<int64_t>(cut.bottom, limit[3] + 1));
    return cut;
  }

 private:
  static constexpr int kBandShift = 4;
  // Bands beyond this many are not kept (an obstacle set spread far wider
  // than a lot): Limits then leaves the limits as they were.
  static constexpr int64_t kMaxBands = 4096;
  struct Entry {
    int32_t edge;    // the edge the list is sorted by
    int32_t lo, hi;  // the span across the band's direction
  };
  // One list per band, all in one array: band b's entries are
  // [start[b - first], start[b - first + 1]) of each.
  struct Lists {
    int64_t first = 0;  // the first band's number
    std::vector<uint32_t> start;
    std::vector<Entry> byLow, byHigh;  // sorted by the low edge (left or top); by the high one
  };
  // Fills `lists` with the rectangles across each band of rows (kRows) or
  // of columns; false when they would take more than kMaxBands.
  template <bool kRows>
  static bool Fill(const std::vector<CostRect>& rects, Lists& lists);
  static const Entry* FirstPast(const Entry* base, size_t n, int32_t at, bool orEqual);
  // The largest high edge at most `at` among band `band`'s entries whose
  // span overlaps [lo, hi), or INT64_MIN.
  static int64_t Below(const Lists& lists, int64_t band, int32_t at, int32_t lo, int32_t hi);
  // The least low edge at least `at` likewise, or INT64_MAX.
  static int64_t Above(const Lists& lists, int64_t band, int32_t at, int32_t lo, int32_t hi);

  // At most this many rectangles (a few people about a lot) are kept as
  // they are and each asked in turn: cheaper than building and searching
  // the bands for so few.
  static constexpr size_t kFew = 16;
  std::vector<CostRect> few_;
  // Whether Limits answers, and whether from the bands (else from few_).
  bool built_ = false, bands_ = false;
  Lists rows_, columns_;
};

}  // namespace tova
