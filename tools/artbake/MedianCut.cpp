/*
 * Add counts the colours, Build splits them into boxes and averages each box into one palette
 * entry, and IndexOf tells which entry a colour went to in the last Build. Build keeps the counts,
 * so colours added later join the earlier ones when it runs again.
 */
#include "tools/artbake/MedianCut.h"

#include <algorithm>

namespace artbake {

namespace {

struct MedianCutEntry {
  uint32_t rgb;
  uint64_t count;
};

int MedianCutChannel(uint32_t rgb, int channel) { return static_cast<int>((rgb >> (16 - 8 * channel)) & 0xFF); }

}  // namespace

void MedianCut::Build(size_t size) {
  std::vector<MedianCutEntry> all;
  for (const auto& [rgb, count] : mCounts) all.push_back({rgb, count});
  // Boxes as ranges of `all`, split until there are enough.
  std::vector<std::pair<size_t, size_t>> boxes;
  if (!all.empty()) boxes.emplace_back(0, all.size());
  while (boxes.size() < size) {
    size_t best = boxes.size();
    int bestChannel = 0, bestRange = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].second - boxes[b].first < 2) continue;
      for (int c = 0; c < 3; ++c) {
        int low = 255, high = 0;
        for (size_t i = boxes[b].first; i < boxes[b].second; ++i) {
          low = std::min(low, MedianCutChannel(all[i].rgb, c));
          high = std::max(high, MedianCutChannel(all[i].rgb, c));
        }
        if (high - low > bestRange) best = b, bestChannel = c, bestRange = high - low;
      }
    }
    // No box holds two colours any more, so the palette ends up smaller than asked for, with every
    // colour exact.
    if (best == boxes.size()) break;
    auto [first, last] = boxes[best];
    std::sort(all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last),
              [bestChannel](const MedianCutEntry& a, const MedianCutEntry& b) {
                const int ca = MedianCutChannel(a.rgb, bestChannel), cb = MedianCutChannel(b.rgb, bestChannel);
                // Equal channel values fall back to the whole colour, because std::sort leaves the
                // order of equal keys open.
                return ca != cb ? ca < cb : a.rgb < b.rgb;
              });
    uint64_t total = 0, half = 0;
    for (size_t i = first; i < last; ++i) total += all[i].count;
    size_t cut = first + 1;
    // Cuts where half the pixels are reached, but leaves a colour on each side: counts 1, 1, 10
    // are cut before the last, counts 5, 1, 1 after the first.
    for (size_t i = first; i + 1 < last; ++i) {
      half += all[i].count;
      cut = i + 1;
      if (half * 2 >= total) break;
    }
    boxes[best] = {first, cut};
    boxes.emplace_back(cut, last);
  }
  std::sort(boxes.begin(), boxes.end());
  mColours.clear();
  mIndex.clear();
  for (const auto& [first, last] : boxes) {
    uint64_t sum[3] = {0, 0, 0}, weight = 0;
    for (size_t i = first; i < last; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<uint64_t>(MedianCutChannel(all[i].rgb, c)) * all[i].count;
      weight += all[i].count;
    }
    uint32_t rgb = 0;
    // The mean by count, rounded: 10 three times and 20 once give (50 + 2) / 4 = 13.
    for (int c = 0; c < 3; ++c) rgb = rgb << 8 | static_cast<uint32_t>((sum[c] + weight / 2) / weight);
    // The index is a byte, so `size` must not exceed 256.
    for (size_t i = first; i < last; ++i) mIndex[all[i].rgb] = static_cast<uint8_t>(mColours.size());
    mColours.push_back(rgb);
  }
}

uint8_t MedianCut::IndexOf(uint32_t rgb) const {
  const auto it = mIndex.find(rgb & 0xFFFFFF);
  return it == mIndex.end() ? 0 : it->second;
}

}  // namespace artbake
