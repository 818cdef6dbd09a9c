#include "tools/artgen/WallPatterns.h"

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

uint32_t CapGrey(float along, float up) { return WallFlat(0x8A8680, along, up); }
uint32_t CapDark(float along, float up) { return WallFlat(0x6C6862, along, up); }
uint32_t CapLight(float along, float up) { return WallFlat(0xB4B0A8, along, up); }
uint32_t PlainWhite(float along, float up) { return WallFlat(0xF2F0EA, along, up); }

}  // namespace

const std::vector<WallPattern>& WallPatterns() {
  static const std::vector<WallPattern> patterns = {
      {0, "wF2F0EA", PlainWhite},  {1, "wEDE4CC", CreamPaint}, {2, "w9DB08A", SagePaint},
      {3, "w9CC0DC", SkyPaint},    {4, "wB8564A", Stripes},    {5, "wA24A32", Brick},
      {6, "w8C5E36", WoodPanel},
      // The wall drawing's own: cap forms (252, 253), the second pass (254)
      // and the fallback when a pattern is missing (255).
      {252, "w6C6862", CapDark},   {253, "w8A8680", CapGrey},  {254, "wB4B0A8", CapLight},
      {255, "wF2F0EA", PlainWhite},
  };
  return patterns;
}

int32_t WallFrameWidth(int32_t zoom, int32_t frame) { return (16 << (zoom - 1)) * (frame < 2 ? 1 : 2); }

int32_t WallFrameHeight(int32_t zoom, int32_t frame) {
  return (58 << (zoom - 1)) + (8 << zoom) + (frame == 3 ? (8 << zoom) : 0);
}

platform::Image DrawWallFrame(const WallPattern& pattern, int32_t zoom, int32_t frame) {
  const int32_t width = WallFrameWidth(zoom, frame), height = WallFrameHeight(zoom, frame);
  // Side runs slope half a pixel per pixel; their courses follow the slope.
  const float slope = frame == 0 ? -0.5f : frame == 1 ? 0.5f : 0.0f;
  const float unit = static_cast<float>(16 << (zoom - 1));  // pixels per tile along the run
  platform::Image image = MakePicture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float floorRow = static_cast<float>(height) - (slope < 0 ? 0 : static_cast<float>(8 << zoom) / 2);
      const float up = (floorRow + slope * px - static_cast<float>(y) - 0.5f) / unit;
      PutPixel(image, x, y, pattern.colour(px / unit * (frame < 2 ? 1.0f : 0.5f), up));
    }
  return image;
}

}  // namespace artgen
