// The blended (depth, index, alpha) pixels of one 'SPR2' frame worked out
// for one palette and one depth table: each pixel's display colour, depth
// offset and blend weight in stream order, so that the wide span routine
// reads them straight instead of looking each one up. Kept with the sprite
// cache entry's frame; a draw whose palette or depth table holds other
// values than the ones resolved for resolves again (or, while they keep
// changing, draws without).
#pragma once

#include <cstdint>
#include <vector>

namespace tova {

class Sprite2Resolved {
 public:
  // The weight of a pixel that is not drawn (depth byte 255).
  static constexpr uint16_t kNotDrawn = 0xFFFF;

  // Whether the pixels are ready for this palette (256 display pixels) and
  // depth table (256 offsets), `weights` giving the blend weight (0..1024)
  // of each level 0..31. They are resolved on the second draw in a row
  // with the same palette and depth values, so that a palette that changes
  // on every draw costs no resolving.
  bool Prepare(const uint8_t* stream, int32_t size, const uint16_t* palette, const int16_t* depthTable,
               const uint16_t* weights);
  // Forgets the pixels (the frame's bytes changed).
  void Invalidate();

  bool IsResolved() const { return mResolved; }
  int32_t Count() const { return static_cast<int32_t>(mColours.size()); }
  const uint16_t* Colours() const { return mColours.data(); }
  const int16_t* Depths() const { return mDepths.data(); }
  const uint16_t* Weights() const { return mWeights.data(); }

 private:
  void Resolve(const uint8_t* stream, int32_t size, const uint16_t* weights);

  bool mResolved = false;
  bool mSeen = false;
  uint16_t mPalette[256] = {};
  int16_t mDepthTable[256] = {};
  std::vector<uint16_t> mColours;
  std::vector<int16_t> mDepths;
  std::vector<uint16_t> mWeights;
};

}  // namespace tova
