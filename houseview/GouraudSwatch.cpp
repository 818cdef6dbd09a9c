/*
 * Turns light on the height field into one gradient index per vertex, then interpolates those
 * indices over each tile's pixels. Init sizes the grid, and Rebuild resets the index range before
 * making the gradient and the grid from the current settings. BeginTile or DrawBeyond loads
 * mCorner and mDepth, which Fill then reads, so a tile has to be begun before it is drawn. Index 0
 * is the light end of the gradient: a lower grid value gives a lighter pixel.
 */
#include "houseview/GouraudSwatch.h"

#include <algorithm>
#include <cmath>

#include "houseview/PixelFormats.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {

constexpr float kGouraudTwoPi = 6.28318531f;
constexpr float kGouraudPi = 3.14159265f;
// Tiles whose flags carry this bit (the world's grid-cell bit) are drawn
// brighter.
constexpr uint8_t kGouraudRaisedTile = 0x01;

// Blends the three low bytes separately and leaves the top byte 0. The cast drops the fraction:
// 0x22 and 0x35 at t = 0.5 give 43.5, stored as 43.
uint32_t GouraudMix(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 255), cb = static_cast<float>((b >> shift) & 255);
    const int32_t v = std::clamp(static_cast<int32_t>(ca + t * (cb - ca)), 0, 255);
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

uint32_t GouraudRotateLeft(uint32_t v, int32_t bits) {
  bits &= 31;
  // Zero is split off because shifting a 32-bit value by 32 is undefined.
  return bits == 0 ? v : (v << bits) | (v >> (32 - bits));
}

}  // namespace

cGouraudSwatch::cGouraudSwatch(cFixedWorld* world) : cTerrainRenderer(world) {}
cGouraudSwatch::~cGouraudSwatch() = default;

bool cGouraudSwatch::Init() {
  mKind = PixelPipelineKind();
  if (mKind == 0) return false;
  const int32_t size = mWorld != nullptr ? mWorld->GetSize() : 0;
  // The grid holds vertices, one more a side than there are tiles, and is reallocated only when
  // that number changes. Without a world the side is 1, which BuildGrid skips.
  if (mSide != size + 1 || mGrid.empty()) {
    mSide = size + 1;
    mGrid.assign(static_cast<size_t>(mSide * mSide), 0);
  }
  Rebuild();
  return true;
}

void cGouraudSwatch::Shutdown() {
  mGrid.clear();
  mGrid.shrink_to_fit();
  // Fill returns at once on an empty gradient, so a draw after this touches no pixel.
  mGradient.clear();
  mSide = 0;
}

void cGouraudSwatch::Rebuild() {
  // The range comes first because BuildGrid scales into it. This also discards the higher mLowest
  // that a dither step leaves behind.
  mLowest = 0;
  mHighest = mCount - 1;
  BuildGradient();
  BuildGrid();
}

void cGouraudSwatch::GradientEnds(uint32_t& light, uint32_t& dark) const {
  // A bend from 0 to 2 runs from the A colours through B to C. Both branches agree at 1, where
  // each gives the B pair.
  if (mBend < 1.0f) {
    light = GouraudMix(kLightA, kLightB, mBend);
    dark = GouraudMix(kDarkA, kDarkB, mBend);
  } else {
    light = GouraudMix(kLightB, kLightC, mBend - 1.0f);
    dark = GouraudMix(kDarkB, kDarkC, mBend - 1.0f);
  }
}

void cGouraudSwatch::BuildGradient() {
  uint32_t light = 0, dark = 0;
  GradientEnds(light, dark);
  mGradient.assign(static_cast<size_t>(4 * mCount), 0);
  const auto at = [&](int32_t i) {
    // The clamp catches the negative indices that dithering asks for near the light end. Dividing
    // by mCount leaves the last entry just short of the dark colour, at 255/256 for 256 entries.
    const float t = std::clamp(static_cast<float>(i) / static_cast<float>(mCount), 0.0f, 1.0f);
    return ConvertRGBToDisplay(GouraudMix(light, dark, t), mKind);
  };
  for (int32_t i = 0; i < mCount; ++i) {
    uint16_t pixels[4];
    for (int k = 0; k < 4; ++k) pixels[k] = mDither[k] != 0 ? at(i - mDither[k]) : at(i);
    // Turning the four pixels by i keeps the dither from lining up between neighbouring entries.
    // With offsets 0, 10, 0, 6, entry 20 holds the colours of 20, 10, 20, 14, and entry 21 those
    // of 11, 21, 15, 21.
    for (int k = 0; k < 4; ++k) mGradient[static_cast<size_t>(4 * i + k)] = pixels[(k + i) % 4];
  }
}

uint32_t cGouraudSwatch::GetCell(int32_t a, int32_t b) const {
  if (a < 0 || b < 0 || a >= mSide || b >= mSide) return 0;
  return mGrid[static_cast<size_t>(a * mSide + b)];
}

void cGouraudSwatch::BuildGrid() {
  if (mWorld == nullptr || mSide <= 1) return;
  const int32_t size = mSide - 1;
  std::fill(mGrid.begin(), mGrid.end(), 0);
  // mElevation is measured from the third axis, not from the ground plane: 0 gives the direction
  // (0, 0, 1).
  mLight.SetDirection(std::cos(mAzimuth) * std::sin(mElevation), -(std::sin(mAzimuth) * std::sin(mElevation)),
                      std::cos(mElevation));
  c2DArray<AltitudeCell>& altitude = mWorld->Altitude();
  // Each tile is split into two triangles, and the light is looked up from the height differences
  // along two edges of each.
  const auto first = [&](int32_t x, int32_t y) {
    const uint8_t* c = altitude.At(x, y).corner;
    return mLight.At(c[0] - c[3], c[1] - c[0]);
  };
  const auto second = [&](int32_t x, int32_t y) {
    const uint8_t* c = altitude.At(x, y).corner;
    return mLight.At(c[1] - c[2], c[3] - c[2]);
  };
  // Starting from mSeed on every build makes the noise repeat exactly for the same settings.
  uint32_t noiseSeed = mSeed;
  const auto brightness = [&](uint32_t& cell, int32_t value) {
    cell = (cell & ~0xFF00u) | (static_cast<uint32_t>(value) << 8);
  };
  // Six triangles meet at a vertex and some belong to the tiles before it, so only inner vertices
  // are worked out. Those on the border keep index 0.
  for (int32_t x = 1; x < size; ++x)
    for (int32_t y = 1; y < size; ++y) {
      const float sum = first(x, y) + second(x, y) + second(x - 1, y) + first(x - 1, y - 1) + second(x - 1, y - 1) +
                        first(x, y - 1);
      // A sum of 0 gives mHighest and a sum of 6 gives mLowest. With the range 0..255, a sum of 3
      // gives 255 - 127 = 128.
      int32_t value = mHighest + static_cast<int32_t>(static_cast<float>(mLowest - mHighest) * sum * 0.16666667f);
      if (mNoise > 0) {
        noiseSeed = noiseSeed * 1103515245u + 12345u;
        const int32_t amount = static_cast<int32_t>((noiseSeed >> 16) % static_cast<uint32_t>(mNoise));
        value += (noiseSeed & 0x10000000u) != 0 ? -amount : amount;
      }
      brightness(mGrid[static_cast<size_t>(x * mSide + y)], std::clamp(value, mLowest, mHighest));
    }
  const auto byte1 = [&](int32_t a, int32_t b) { return (mGrid[static_cast<size_t>(a * mSide + b)] >> 8) & 255; };
  for (int32_t a = 0; a < size; ++a)
    for (int32_t b = 0; b < size; ++b) {
      uint32_t& cell = mGrid[static_cast<size_t>(a * mSide + b)];
      // Byte 1 is the vertex's own value and has to survive, since neighbouring cells still read
      // it. The others are copied in so that one cell holds all four corners: byte 0 from (a, b +
      // 1), byte 2 from (a + 1, b), byte 3 from (a + 1, b + 1).
      cell = (cell & 0xFF00u) | byte1(a, b + 1) | byte1(a + 1, b) << 16 | byte1(a + 1, b + 1) << 24;
    }
  c2DArray<uint8_t>* flags = mWorld->Flags(1);
  if (flags == nullptr || !RaisesMarkedTiles()) return;
  for (int32_t a = 0; a < size; ++a)
    for (int32_t b = 0; b < size; ++b) {
      if (!flags->Contains(a, b) || (flags->At(a, b) & kGouraudRaisedTile) == 0) continue;
      uint32_t& cell = mGrid[static_cast<size_t>(a * mSide + b)];
      // Done after the copying, so a marked tile changes only its own cell and not its neighbours'
      // corners. An index of 100 becomes 164, and 230 stops at mHighest, 255 for a full gradient.
      for (int shift : {8, 16}) {
        const uint32_t raised = std::min<uint32_t>(((cell >> shift) & 255) + 64, static_cast<uint32_t>(mHighest));
        cell = (cell & ~(0xFFu << shift)) | raised << shift;
      }
    }
}

void cGouraudSwatch::TakeCorners(int32_t x, int32_t y) {
  const int32_t rotation = mWorld != nullptr ? mWorld->GetRotation() : 0;
  // Each view rotation moves the corners on by one byte: at rotation 1, mCorner[1] takes what was
  // byte 0. A tile off the grid reads as 0 in all four.
  const uint32_t cell = GouraudRotateLeft(GetCell(x, y), 8 * rotation);
  for (int i = 0; i < 4; ++i) mCorner[i] = static_cast<uint8_t>(cell >> (8 * i));
}

void cGouraudSwatch::DrawBeyond(int32_t nearX, int32_t nearY, uint16_t, int32_t centreX, int32_t y,
                                const TileCorners& corners, int32_t zoom) {
  TakeCorners(nearX, nearY);
  mDepth = kBeyondDepth;
  Fill(centreX, y, corners, zoom, GetSpriteTarget().clip);
}

void cGouraudSwatch::BeginTile(const SpriteDrawInfo& info, int32_t x, int32_t y, const TileCorners&) {
  TakeCorners(x, y);
  // Clamped before narrowing, because a depth outside 16 bits would wrap round to a wrong
  // distance.
  const int32_t depth = info.zTables != nullptr ? ZLookupBase(info, info.baseRow) + 80 : 80;
  mDepth = static_cast<uint16_t>(std::clamp(depth, 0, 0xFFFF));
}

void cGouraudSwatch::Fill(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom,
                          const ShortRect& clip) {
  const SpriteTarget& target = GetSpriteTarget();
  if (target.colour == nullptr || target.depth == nullptr || mGradient.empty()) return;
  const int32_t halfWidth = 8 << zoom;
  WalkTileColumns(screenX, screenY, corners, zoom, clip, [&](const TileColumn& col, int32_t, int32_t count) {
    const int32_t outer = col.half == 0 ? mCorner[0] : mCorner[2];
    // Taken at the middle of the 4-pixel column. At zoom 0 a half is 8 pixels wide, so column 1
    // gives 6 * 256 / 8 = 192, three quarters of the way to the centre line.
    const int32_t across = (col.index * 4 + 2) * 256 / halfWidth;  // 8.8 fraction from the outer corner
    const int32_t topValue = (outer << 8) + (mCorner[1] - outer) * across;
    const int32_t bottomValue = (outer << 8) + (mCorner[3] - outer) * across;
    // The division is by the gaps between rows, using the full column height and not the clipped
    // one, so clipping does not change the shading. A single row has no gap and would divide by
    // zero.
    const int32_t step = count > 1 ? (bottomValue - topValue) / (count - 1) : 0;
    // Rows clipped off the top still count towards the value.
    int32_t value = topValue + step * col.skipped;
    for (int32_t r = 0; r < col.count; ++r, value += step) {
      const uint16_t* entry = GradientEntry(std::clamp(value >> 8, 0, mCount - 1));
      uint16_t* pixels = target.ColourRow(col.top + r) + col.x;
      uint16_t* depths = target.DepthRow(col.top + r) + col.x;
      for (int k = 0; k < 4; ++k) {
        pixels[k] = entry[k];
        depths[k] = mDepth;
      }
    }
  });
}

void cGouraudSwatch::DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  Fill(screenX, screenY, corners, zoom, GetSpriteTarget().clip);
}

void cGouraudSwatch::DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  Fill(screenX, screenY, corners, zoom, GetSpriteTarget().clip);
}

void cGouraudSwatch::SetHour(float value) {
  // The presets are 18, 36 and 54 degrees, with 1 and 3 sharing one. Exactly 0, 1, 2 or 3 can
  // therefore not be given as radians.
  if (value == 0.0f) mElevation = kGouraudPi / 10;
  else if (value == 1.0f || value == 3.0f) mElevation = kGouraudPi / 5;
  else if (value == 2.0f) mElevation = 3 * kGouraudPi / 10;
  else mElevation = value;
  Rebuild();
}

void cGouraudSwatch::StepElevation() {
  mElevation += 0.1f;
  if (mElevation > kGouraudTwoPi) mElevation -= kGouraudTwoPi;
  Rebuild();
}

void cGouraudSwatch::StepAzimuth() {
  mAzimuth += 0.1f;
  if (mAzimuth > kGouraudTwoPi) mAzimuth -= kGouraudTwoPi;
  Rebuild();
}

void cGouraudSwatch::CycleCount() {
  // Runs 32, 64, 128, 256 and back to 32. Beyond 256 an index would no longer fit its byte in a
  // grid cell.
  mCount = mCount >= 256 ? 32 : mCount * 2;
  Rebuild();
}

void cGouraudSwatch::StepBend() {
  mBend += 0.04f;
  // GradientEnds blends only up to 2, so the bend starts again from 0.
  if (mBend > 2.0f) mBend = 0;
  Rebuild();
}

void cGouraudSwatch::StepDitherOffset1(int32_t n) {
  mDither[1] = std::max(0, mDither[1] + n);
  Rebuild();
  // Dithered entries reach this far below their own index.
  mLowest = std::min({mDither[1], mDither[3], mHighest});
  // Rebuild has just made the grid with mLowest at 0, so it is made again for the new floor. The
  // gradient does not depend on mLowest and stays. The floor lasts until the next Rebuild.
  BuildGrid();
}

void cGouraudSwatch::StepDitherOffset3(int32_t n) {
  mDither[3] = std::max(0, mDither[3] + n);
  Rebuild();
  // Including mHighest keeps the floor from passing the ceiling, which std::clamp in BuildGrid
  // requires.
  mLowest = std::min({mDither[1], mDither[3], mHighest});
  BuildGrid();
}

void cGouraudSwatch::StepNoise(int32_t n) {
  // Held at 0, which turns the noise off; BuildGrid uses the value as a divisor only when it is
  // positive.
  mNoise = std::max(0, mNoise + n);
  Rebuild();
}

}  // namespace tova
