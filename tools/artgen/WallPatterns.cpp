#include "tools/artgen/WallPatterns.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

uint32_t WallFlat(uint32_t paint, float along, float up) {
  return Shade(paint, 0.97f + 0.05f * TileNoise(along * 24, up * 24, 24, 61));
}

uint32_t CreamPaint(float along, float up) { return WallFlat(0xEDE4CC, along, up); }
uint32_t SagePaint(float along, float up) { return WallFlat(0x9DB08A, along, up); }
uint32_t SkyPaint(float along, float up) { return WallFlat(0x9CC0DC, along, up); }

uint32_t Stripes(float along, float up) {
  const uint32_t kGround = 0xE8DCC0, kStripe = 0xB8564A;
  const int32_t kStripes = 4;   // per tile
  const float kWidth = 0.3f;    // of each period
  const float a = along * kStripes - std::floor(along * kStripes);
  return WallFlat(a < kWidth ? kStripe : kGround, along, up);
}

uint32_t Brick(float along, float up) {
  const uint32_t kBrick = 0xA24A32, kMortar = 0xC8BCA8;
  const float kCourse = 0.1f, kLength = 1.0f / 3, kMortarWidth = 0.018f;
  const int32_t course = static_cast<int32_t>(std::floor(up / kCourse));
  const float shifted = along + (course % 2 != 0 ? kLength / 2 : 0.0f);
  const int32_t brick = static_cast<int32_t>(std::floor(shifted / kLength));
  const float a = shifted - static_cast<float>(brick) * kLength, b = up - static_cast<float>(course) * kCourse;
  if (a < kMortarWidth || b < kMortarWidth) return kMortar;
  return Shade(kBrick, 0.85f + 0.25f * HashUnit(brick, course, 67));
}

uint32_t WoodPanel(float along, float up) {
  const uint32_t kWood = 0x8C5E36, kRail = 0x6E4626;
  const int32_t kBoards = 5;
  const float kRailHeight = 1.05f, kRailWidth = 0.05f;
  if (std::fabs(up - kRailHeight) < kRailWidth) return kRail;
  if (up > kRailHeight) return WallFlat(0xE6DCC6, along, up);  // paint above the panelling
  const float a = along * kBoards - std::floor(along * kBoards);
  const int32_t board = static_cast<int32_t>(along * kBoards);
  if (a < 0.06f) return 0x4A2E18;
  return Shade(kWood, (0.88f + 0.2f * HashUnit(board, 0, 71)) *
                          (0.92f + 0.1f * std::sin(up * 40 + 5 * TileNoise(along * 6, up * 6, 6, 73))));
}

// Variations in other colours, so every built-in wallpaper of the catalogue
// has a picture of its own.
template <uint32_t kPaint>
uint32_t TintedPaint(float along, float up) { return WallFlat(kPaint, along, up); }

template <uint32_t kGround, uint32_t kStripe, int32_t kStripes>
uint32_t TintedStripes(float along, float up) {
  const float kWidth = 0.3f;
  const float a = along * kStripes - std::floor(along * kStripes);
  return WallFlat(a < kWidth ? kStripe : kGround, along, up);
}

template <uint32_t kBrick, uint32_t kMortar>
uint32_t TintedBrick(float along, float up) {
  const float kCourse = 0.1f, kLength = 1.0f / 3, kMortarWidth = 0.018f;
  const int32_t course = static_cast<int32_t>(std::floor(up / kCourse));
  const float shifted = along + (course % 2 != 0 ? kLength / 2 : 0.0f);
  const int32_t brick = static_cast<int32_t>(std::floor(shifted / kLength));
  const float a = shifted - static_cast<float>(brick) * kLength, b = up - static_cast<float>(course) * kCourse;
  if (a < kMortarWidth || b < kMortarWidth) return kMortar;
  return Shade(kBrick, 0.85f + 0.25f * HashUnit(brick, course, kBrick & 0xFF));
}

template <uint32_t kWood, uint32_t kAbove>
uint32_t TintedPanel(float along, float up) {
  const int32_t kBoards = 5;
  const float kRailHeight = 1.05f, kRailWidth = 0.05f;
  if (std::fabs(up - kRailHeight) < kRailWidth) return Shade(kWood, 0.75f);
  if (up > kRailHeight) return WallFlat(kAbove, along, up);
  const float a = along * kBoards - std::floor(along * kBoards);
  const int32_t board = static_cast<int32_t>(along * kBoards);
  if (a < 0.06f) return Shade(kWood, 0.5f);
  return Shade(kWood, (0.88f + 0.2f * HashUnit(board, 0, 71)) *
                          (0.92f + 0.1f * std::sin(up * 40 + 5 * TileNoise(along * 6, up * 6, 6, 73))));
}

// Small flowers on a ground: a dot in a staggered grid.
template <uint32_t kGround, uint32_t kFlower>
uint32_t Sprigs(float along, float up) {
  const float kStep = 0.125f;
  const int32_t row = static_cast<int32_t>(std::floor(up / kStep));
  const float shifted = along + (row % 2 != 0 ? kStep / 2 : 0.0f);
  const float a = shifted / kStep - std::floor(shifted / kStep) - 0.5f, b = up / kStep - static_cast<float>(row) - 0.5f;
  return WallFlat(a * a + b * b < 0.05f ? kFlower : kGround, along, up);
}

// Square tiles to a height, paint above.
template <uint32_t kTile, uint32_t kAbove>
uint32_t TiledDado(float along, float up) {
  const float kHeight = 1.2f, kSize = 0.125f;
  if (up > kHeight) return WallFlat(kAbove, along, up);
  const float a = along / kSize - std::floor(along / kSize), b = up / kSize - std::floor(up / kSize);
  if (a < 0.08f || b < 0.08f) return Shade(kTile, 0.7f);
  return Shade(kTile, 0.95f + 0.08f * TileNoise(along * 16, up * 16, 16, 89));
}

uint32_t CapGrey(float along, float up) { return WallFlat(0x8A8680, along, up); }
uint32_t CapDark(float along, float up) { return WallFlat(0x6C6862, along, up); }
uint32_t CapLight(float along, float up) { return WallFlat(0xB4B0A8, along, up); }
uint32_t PlainWhite(float along, float up) { return WallFlat(0xF2F0EA, along, up); }

// The fences' own coverings: painted pickets, bare wood, stone, iron.
uint32_t FencePaint(float along, float up) { return WallFlat(0xF4F2EC, along, up); }
uint32_t FenceWood(float along, float up) {
  return Shade(0x9A6A3C, 0.9f + 0.15f * TileNoise(along * 3, up * 40, 3, 79));
}
uint32_t FenceStone(float along, float up) {
  const int32_t row = static_cast<int32_t>(std::floor(up / 0.12f));
  const int32_t block = static_cast<int32_t>(std::floor(along * 4 + (row % 2 != 0 ? 0.5f : 0.0f)));
  return Shade(0x8E8A82, 0.8f + 0.3f * HashUnit(block, row, 83));
}
uint32_t FenceIron(float along, float up) { return WallFlat(0x34363A, along, up); }

}  // namespace

const std::vector<WallPattern>& WallPatterns() {
  static const std::vector<WallPattern> patterns = {
      {0, "wF2F0EA", PlainWhite},  {1, "wEDE4CC", CreamPaint}, {2, "w9DB08A", SagePaint},
      {3, "w9CC0DC", SkyPaint},    {4, "wB8564A", Stripes},    {5, "wA24A32", Brick},
      {6, "w8C5E36", WoodPanel},
      {7, "wE8C8C0", TintedPaint<0xE8C8C0>},   {8, "wF0E08C", TintedPaint<0xF0E08C>},
      {9, "w6C8CB4", TintedPaint<0x6C8CB4>},   {10, "wC89C6A", TintedPaint<0xC89C6A>},
      {11, "w5E7A5A", TintedPaint<0x5E7A5A>},  {12, "wB4A8C8", TintedPaint<0xB4A8C8>},
      {13, "w8C8C8C", TintedPaint<0x8C8C8C>},  {14, "wDCE8E0", TintedPaint<0xDCE8E0>},
      {15, "wE8E0D0", TintedStripes<0xE8E0D0, 0x5A7AA0, 4>},
      {16, "wF0ECE0", TintedStripes<0xF0ECE0, 0x6A9A6A, 6>},
      {17, "wE0D4C0", TintedStripes<0xE0D4C0, 0x8C6A9C, 3>},
      {18, "wF4EEE0", TintedStripes<0xF4EEE0, 0xD0A040, 8>},
      {19, "wC8B49C", TintedBrick<0xC8B49C, 0xE8E0D0>},
      {20, "w7A5A4A", TintedBrick<0x7A5A4A, 0xB4ACA0>},
      {21, "wE8E4DC", TintedBrick<0xE8E4DC, 0xB4B0A8>},
      {22, "wC89C62", TintedPanel<0xC89C62, 0xDCE8E0>},
      {23, "w5A3A22", TintedPanel<0x5A3A22, 0xEDE4CC>},
      {24, "wA0A8A0", TintedPanel<0xA0A8A0, 0xF2F0EA>},
      {25, "wF0E8D8", Sprigs<0xF0E8D8, 0xC05A5A>},
      {26, "wDCE4F0", Sprigs<0xDCE4F0, 0x5A7AB4>},
      {27, "wE8F0DC", Sprigs<0xE8F0DC, 0xD0A040>},
      {28, "wF4F4F0", TiledDado<0xF4F4F0, 0x9CC0DC>},
      {29, "w7AA0B4", TiledDado<0x7AA0B4, 0xF2F0EA>},
      {30, "w3C6A4A", TiledDado<0x3C6A4A, 0xEDE4CC>},
      // The fences' fixed coverings.
      {248, "wF4F2EC", FencePaint}, {249, "w9A6A3C", FenceWood}, {250, "w8E8A82", FenceStone},
      {251, "w34363A", FenceIron},
      // The wall drawing's own: cap forms (252, 253), the second pass (254)
      // and the fallback when a pattern is missing (255).
      {252, "w6C6862", CapDark},   {253, "w8A8680", CapGrey},  {254, "wB4B0A8", CapLight},
      {255, "wF2F0EA", PlainWhite},
  };
  return patterns;
}

int32_t WallStoreyPixels(int32_t zoom) { return 58 << (zoom - 1); }
int32_t WallLoweredPixels(int32_t zoom) { return 3 << zoom; }

namespace {
// Screen steps of a tile at a zoom: half its width and half its height.
int32_t WallStepX(int32_t zoom) { return 8 << zoom; }
int32_t WallStepY(int32_t zoom) { return 4 << zoom; }
// Width of the diagonal-32 slab.
int32_t WallSlabWidth(int32_t zoom) { return 3 << (zoom - 1); }
}  // namespace

WallFrameBox WallFrame(int32_t zoom, int32_t frame) {
  const int32_t sx = WallStepX(zoom), sy = WallStepY(zoom), h = WallStoreyPixels(zoom);
  switch (frame) {
    case 0:
    case 1:
      // The run climbs half a tile between the box's two ends.
      return {sx, h + sy + 1, sx, 2 * sy + h};
    case 2:
      // Diagonal 16 lies level across the tile, corner to corner.
      return {2 * sx, h + 1, sx, sy + h};
    default: {
      // Diagonal 32, edge on: its foot at the front corner, which the draw
      // gives one pixel left and a tile and 2^(zoom-1) pixels lower.
      const int32_t w = WallSlabWidth(zoom);
      return {w, h + 4 * sy + 1, w / 2 - 1, h + 6 * sy + (1 << (zoom - 1))};
    }
  }
}

int32_t WallFootRow(int32_t zoom, int32_t frame, int32_t column) {
  const int32_t sx = WallStepX(zoom), sy = WallStepY(zoom), h = WallStoreyPixels(zoom);
  switch (frame) {
    case 0: return h + (sx - column) / 2;  // from the left corner up to the top one
    case 1: return h + (column + 1) / 2;   // from the top corner down to the right one
    case 2: return h;
    default: return h + 4 * sy;
  }
}

float WallAlong(int32_t zoom, int32_t frame, int32_t column) {
  const float width = static_cast<float>(WallFrame(zoom, frame).width);
  return frame == 3 ? 0.5f : (static_cast<float>(column) + 0.5f) / width;
}

int32_t WallFrameWidth(int32_t zoom, int32_t frame) { return WallFrame(zoom, frame).width; }
int32_t WallFrameHeight(int32_t zoom, int32_t frame) { return WallFrame(zoom, frame).height; }

platform::Image DrawWallFrame(const WallPattern& pattern, int32_t zoom, int32_t frame) {
  const WallFrameBox box = WallFrame(zoom, frame);
  const float unit = static_cast<float>(16 << (zoom - 1));  // pixels per tile along the run
  const int32_t storey = WallStoreyPixels(zoom), lowered = WallLoweredPixels(zoom);
  const int32_t line = zoom == 3 ? 2 : 1;
  // Which part of a frame's run a column is on, so the patterns keep their
  // scale on every face: the side runs cover a tile, the diagonals more.
  const float runLength = frame < 2 ? 1.0f : frame == 2 ? 1.41f : 1.0f;
  platform::Image image = MakePicture(box.width, box.height);
  for (int32_t x = 0; x < box.width; ++x) {
    const int32_t foot = WallFootRow(zoom, frame, x);
    const float along = WallAlong(zoom, frame, x) * runLength;
    const int32_t top = frame == 3 ? 0 : foot - storey;
    for (int32_t y = 0; y < box.height; ++y) {
      const int32_t rise = foot - y;  // pixels above the ground
      uint32_t c = pattern.colour(along, static_cast<float>(rise) / unit);
      // The top edge, and the line where a lowered wall is cut (a skirting
      // board on a standing one).
      if (y >= top && y < top + line) c = Shade(c, 0.72f);
      if (rise > lowered - line && rise <= lowered) c = Shade(c, 0.8f);
      PutPixel(image, x, y, c);
    }
  }
  return image;
}

}  // namespace artgen
