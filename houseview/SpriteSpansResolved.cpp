#include "houseview/SpriteSpansResolved.h"

#include <algorithm>
#include <cstring>

#include "houseview/SpriteSpansWalk.h"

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
  ForEachSprite2Run(stream, size,
                    [&](int32_t, int32_t, int32_t stride, const uint8_t* p, int32_t count, int32_t) {
                      if (stride != 3) return;
                      for (int32_t i = 0; i < count; ++i, p += 3) {
                        mColours.push_back(mPalette[p[1]]);
                        mDepths.push_back(mDepthTable[p[0]]);
                        mWeights.push_back(p[0] == 255 ? kNotDrawn : weights[std::min<int32_t>(p[2], 31)]);
                      }
                    });
  mResolved = true;
}

}  // namespace tova
