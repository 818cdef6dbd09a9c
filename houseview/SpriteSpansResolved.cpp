/*
 * Keeps one frame's blended pixels worked out ahead, comparing the depth table and palette by
 * value on each draw. New values are only copied and that draw is told to go without; a later draw
 * repeating them gets depths, weights and colours resolved. The stream itself is not compared, so
 * Invalidate has to run whenever the frame's bytes change.
 */
#include "houseview/SpriteSpansResolved.h"

#include <algorithm>
#include <cstring>

#include "houseview/Sprite2Walk.h"

namespace tova {

bool Sprite2Resolved::Prepare(const uint8_t* stream, int32_t size, const uint16_t* palette, const int16_t* depthTable,
                              const uint16_t* weights) {
  mCurrent = nullptr;
  ++mUses;
  const bool sameDepths = mDepthSeen && std::memcmp(mDepthTable, depthTable, sizeof mDepthTable) == 0;
  if (!sameDepths) {
    // Other depth values: every colour list goes with the old ones, and
    // this draw goes without.
    std::memcpy(mDepthTable, depthTable, sizeof mDepthTable);
    mDepthSeen = true;
    mDepthResolved = false;
    for (PaletteColours& p : mPalettes) p.seen = p.resolved = false;
  }
  PaletteColours* entry = FindPalette(palette);
  if (entry == nullptr) {
    // Palette values not seen lately: remember them in place of the
    // oldest and draw without this time.
    entry = &OldestPalette();
    std::memcpy(entry->palette.data(), palette, sizeof(uint16_t) * 256);
    entry->seen = true;
    entry->resolved = false;
    entry->lastUse = mUses;
    return false;
  }
  entry->lastUse = mUses;
  // The depths wait until a palette repeats too. This call must come before the colour loop, which
  // reads the mIndices it fills.
  if (!mDepthResolved) ResolveDepths(stream, size, weights);
  if (!entry->resolved) {
    entry->colours.resize(mIndices.size());
    for (size_t i = 0; i < mIndices.size(); ++i) entry->colours[i] = entry->palette[mIndices[i]];
    entry->resolved = true;
  }
  mCurrent = entry;
  return true;
}

void Sprite2Resolved::Invalidate() {
  mCurrent = nullptr;
  mDepthSeen = mDepthResolved = false;
  for (PaletteColours& p : mPalettes) p.seen = p.resolved = false;
}

Sprite2Resolved::PaletteColours* Sprite2Resolved::FindPalette(const uint16_t* palette) {
  for (PaletteColours& p : mPalettes)
    if (p.seen && std::memcmp(p.palette.data(), palette, sizeof(uint16_t) * 256) == 0) return &p;
  return nullptr;
}

// An unseen slot is taken at once; otherwise the smallest lastUse loses its place, as stamped from
// mUses by Prepare.
Sprite2Resolved::PaletteColours& Sprite2Resolved::OldestPalette() {
  PaletteColours* oldest = &mPalettes[0];
  for (PaletteColours& p : mPalettes) {
    if (!p.seen) return p;
    if (p.lastUse < oldest->lastUse) oldest = &p;
  }
  return *oldest;
}

void Sprite2Resolved::ResolveDepths(const uint8_t* stream, int32_t size, const uint16_t* weights) {
  mIndices.clear();
  mDepths.clear();
  mWeights.clear();
  // The walk the span routines take, so that the ordinals agree.
  ForEachSprite2Run<kSprite2DepthRuns>(stream, size, [&](const Sprite2Run& r) {
    if (r.stride != 3) return;
    const uint8_t* p = r.payload;
    for (int32_t i = 0; i < r.count; ++i, p += 3) {
      mIndices.push_back(p[1]);
      mDepths.push_back(mDepthTable[p[0]]);
      // A pixel with depth byte 255 still takes its place in all three lists, so a run's ordinal
      // keeps indexing them correctly. Alpha above 31 is held there: 40 reads weights[31].
      mWeights.push_back(p[0] == 255 ? kNotDrawn : weights[std::min<int32_t>(p[2], 31)]);
    }
  });
  mDepthResolved = true;
}

}  // namespace tova
