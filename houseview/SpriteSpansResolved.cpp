#include "houseview/SpriteSpansResolved.h"

#include <algorithm>
#include <cstring>

#include "houseview/Sprite2Walk.h"

namespace tova {

bool Sprite2Resolved::Prepare(const uint8_t* stream, int32_t size, const uint16_t* palette, const int16_t* depthTable,
                              const uint16_t* weights) {
  const bool same = (mResolved || mSeen) && std::memcmp(mPalette, palette, sizeof mPalette) == 0 &&
                    std::memcmp(mDepthTable, depthTable, sizeof mDepthTable) == 0;
  if (same && mResolved) return true;
  if (same) {
    Resolve(stream, size, weights);
    return true;
  }
  // Values not seen before: remember them and draw without this time.
  std::memcpy(mPalette, palette, sizeof mPalette);
  std::memcpy(mDepthTable, depthTable, sizeof mDepthTable);
  mSeen = true;
  mResolved = false;
  return false;
}

void Sprite2Resolved::Invalidate() {
  mResolved = false;
  mSeen = false;
}

void Sprite2Resolved::Resolve(const uint8_t* stream, int32_t size, const uint16_t* weights) {
  mColours.clear();
  mDepths.clear();
  mWeights.clear();
  // The walk the span routines take, so that the ordinals agree.
  ForEachSprite2Run<kSprite2DepthRuns>(stream, size, [&](const Sprite2Run& r) {
    if (r.stride != 3) return;
    const uint8_t* p = r.payload;
    for (int32_t i = 0; i < r.count; ++i, p += 3) {
      mColours.push_back(mPalette[p[1]]);
      mDepths.push_back(mDepthTable[p[0]]);
      mWeights.push_back(p[0] == 255 ? kNotDrawn : weights[std::min<int32_t>(p[2], 31)]);
    }
  });
  mResolved = true;
}

}  // namespace tova
