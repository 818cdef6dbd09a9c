// The blended (depth, index, alpha) pixels of one 'SPR2' frame worked out
// for one depth table and a few palettes: each pixel's depth offset and
// blend weight in stream order, and its display colour under each of the
// palettes the frame is drawn with, so that the wide span routine reads
// them straight instead of looking each one up. Kept with the sprite cache
// entry's frame. One sprite drawn under several shades (a chair in a lit
// and in a dark room) keeps a colour list per shade instead of resolving
// again on every draw; a draw whose palette or depth table holds values not
// resolved yet draws without.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tova {

class Sprite2Resolved {
 public:
  // The weight of a pixel that is not drawn (depth byte 255).
  static constexpr uint16_t kNotDrawn = 0xFFFF;
  // How many palettes' colours a frame keeps at once.
  static constexpr int32_t kPalettes = 4;

  // Whether the pixels are ready for this palette (256 display pixels) and
  // depth table (256 offsets), `weights` giving the blend weight (0..1024)
  // of each level 0..31. Values are resolved on their second draw (the
  // same depth table, a palette among the last few seen), so that values
  // met only once cost no resolving.
  bool Prepare(const uint8_t* stream, int32_t size, const uint16_t* palette, const int16_t* depthTable,
               const uint16_t* weights);
  // Forgets the pixels (the frame's bytes changed).
  void Invalidate();

  // Whether the last Prepare left pixels ready to read.
  bool IsResolved() const { return mCurrent != nullptr; }
  int32_t Count() const { return static_cast<int32_t>(mDepths.size()); }
  const uint16_t* Colours() const { return mCurrent->colours.data(); }
  const int16_t* Depths() const { return mDepths.data(); }
  const uint16_t* Weights() const { return mWeights.data(); }

 private:
  struct PaletteColours {
    std::array<uint16_t, 256> palette{};
    std::vector<uint16_t> colours;
    uint32_t lastUse = 0;
    bool seen = false;
    bool resolved = false;
  };

  void ResolveDepths(const uint8_t* stream, int32_t size, const uint16_t* weights);
  PaletteColours* FindPalette(const uint16_t* palette);
  PaletteColours& OldestPalette();

  bool mDepthSeen = false;
  bool mDepthResolved = false;
  int16_t mDepthTable[256] = {};
  std::vector<uint8_t> mIndices;
  std::vector<int16_t> mDepths;
  std::vector<uint16_t> mWeights;
  std::array<PaletteColours, kPalettes> mPalettes;
  PaletteColours* mCurrent = nullptr;
  uint32_t mUses = 0;
};

}  // namespace tova
