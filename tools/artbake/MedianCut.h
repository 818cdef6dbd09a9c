// A palette for a set of pictures: median cut over the colours that occur,
// weighted by how often they occur. Deterministic: the same colours in any
// order give the same palette and the same mapping.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace artbake {

class MedianCut {
 public:
  void Add(uint32_t rgb) { ++mCounts[rgb & 0xFFFFFF]; }
  // At most `size` colours; every added colour then maps to one of them.
  void Build(size_t size);
  const std::vector<uint32_t>& Colours() const { return mColours; }
  // The palette index of an added colour (0 for one never added).
  uint8_t IndexOf(uint32_t rgb) const;

 private:
  std::map<uint32_t, uint64_t> mCounts;
  std::vector<uint32_t> mColours;
  std::map<uint32_t, uint8_t> mIndex;
};

}  // namespace artbake
