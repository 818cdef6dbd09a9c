#include "tools/artgen/LotPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/ArtgenOutput.h"

namespace artgen {

namespace {

constexpr int32_t kLotSamples = 4;                 // per pixel side, for smooth edges at 32x24
constexpr float kLotHorizon = 0.3f;                // sky above, lawn below
constexpr float kLotEaves = 0.5f, kLotGround = 0.8f;
constexpr float kLotOverhang = 0.05f;              // the roof past the walls
constexpr uint32_t kLotSkyTop = 0x7FB2E0, kLotSkyLow = 0xCFE4F2;
constexpr uint32_t kLotLawn = 0x4E9A3C, kLotPath = 0xC8BCA4, kLotGlass = 0x9CC8E8, kLotFrame = 0xF4F4EC;
constexpr uint32_t kLotLeaves = 0x2F7A2C, kLotTrunk = 0x6A4A2C, kLotBrick = 0x9A4634, kLotPicket = 0xF0F0E8;

float LotRoofHalfWidth(const LotLook& look, float v) {
  // Grows from the ridge's half width at the top to the overhang at the eaves.
  const float t = (v - look.ridge) / (kLotEaves - look.ridge);
  const float eaves = (look.right - look.left) / 2 + kLotOverhang;
  return look.ridgeHalfWidth + (eaves - look.ridgeHalfWidth) * t;
}

bool LotInWindow(const LotLook& look, float u, float v, uint32_t& colour) {
  const float width = look.right - look.left, middle = (look.left + look.right) / 2;
  const float storey = (kLotGround - kLotEaves) / static_cast<float>(look.storeys);
  for (int32_t row = 0; row < look.storeys; ++row) {
    const float top = kLotEaves + storey * (static_cast<float>(row) + 0.25f), bottom = top + storey * 0.45f;
    for (const float side : {-1.0f, 1.0f}) {
      const float centre = middle + side * width * 0.3f, half = width * 0.11f;
      if (std::fabs(u - centre) > half || v < top || v > bottom) continue;
      const bool frame = std::fabs(u - centre) > half * 0.75f || v < top + 0.02f || v > bottom - 0.02f ||
                         std::fabs(u - centre) < half * 0.12f;
      colour = frame ? kLotFrame : Mix(kLotGlass, 0xFFFFFF, (bottom - v) / (bottom - top) * 0.5f);
      return true;
    }
  }
  return false;
}

// The colour at a point of the picture, in the picture's own units (0..1
// both ways), nearest shape first.
uint32_t LotColourAt(const LotLook& look, float u, float v) {
  const float middle = (look.left + look.right) / 2;
  // A picket fence across the front, open at the path.
  if (look.fence && v > 0.88f && v < 0.97f && std::fabs(u - middle) > 0.08f) {
    const bool rail = std::fabs(v - 0.92f) < 0.012f;
    if (rail || std::fmod(u, 0.05f) < 0.022f) return Shade(kLotPicket, v > 0.95f ? 0.8f : 1.0f);
  }
  if (look.treeAt >= 0) {
    const float du = (u - look.treeAt) * 1.33f, dv = v - 0.5f;
    const float r = std::sqrt(du * du + dv * dv);
    if (r < 0.17f + 0.02f * TileNoise(u * 40, v * 40, 64, 7)) {
      const float lit = 1.2f - 0.6f * (du + dv + 0.17f) / 0.34f;
      return Shade(kLotLeaves, lit * (0.85f + 0.3f * TileNoise(u * 60, v * 60, 64, 11)));
    }
    if (std::fabs(u - look.treeAt) < 0.02f && v > 0.5f && v < kLotGround + 0.02f) return kLotTrunk;
  }
  if (look.chimney) {
    const float c = look.right - (look.right - look.left) * 0.2f;
    if (u > c - 0.035f && u < c + 0.035f && v > look.ridge - 0.03f && v < kLotEaves)
      return std::fmod(v, 0.05f) < 0.008f ? Shade(kLotBrick, 0.7f) : kLotBrick;
  }
  if (v >= look.ridge && v < kLotEaves + 0.02f && std::fabs(u - middle) <= LotRoofHalfWidth(look, std::min(v, kLotEaves))) {
    // Lit from the left; a row of shingles every few hundredths.
    const float shade = u < middle ? 1.1f : 0.85f;
    const bool seam = std::fmod(v - look.ridge, 0.045f) < 0.01f;
    return Shade(look.roof, shade * (seam ? 0.8f : 1.0f) * (v >= kLotEaves ? 0.7f : 1.0f));
  }
  if (u >= look.left && u <= look.right && v >= kLotEaves && v <= kLotGround) {
    const float doorHalf = (look.right - look.left) * 0.08f;
    if (std::fabs(u - middle) < doorHalf && v > kLotGround - (kLotGround - kLotEaves) / static_cast<float>(look.storeys) * 0.8f)
      return std::fabs(u - middle) > doorHalf * 0.7f ? Shade(look.door, 0.75f) : look.door;
    uint32_t window = 0;
    if (LotInWindow(look, u, v, window)) return window;
    const bool board = std::fmod(v - kLotEaves, 0.04f) < 0.006f;
    return Shade(look.wall, (u > look.right - 0.02f ? 0.8f : 1.0f) * (board ? 0.9f : 1.0f));
  }
  // The path from the door to the front edge, widening towards the viewer.
  if (v > kLotGround && std::fabs(u - middle) < 0.05f + (v - kLotGround) * 0.3f)
    return Shade(kLotPath, 0.9f + 0.2f * TileNoise(u * 50, v * 50, 64, 5));
  if (v < kLotHorizon) return Mix(kLotSkyTop, kLotSkyLow, v / kLotHorizon);
  // The house's shadow on the lawn to its right and below.
  const bool shadow = v > kLotEaves && v < kLotGround + 0.03f && u > look.left && u < look.right + 0.04f;
  return Shade(kLotLawn, (shadow ? 0.75f : 1.0f) * (0.85f + 0.3f * TileNoise(u * 30, v * 30, 64, 3)));
}

}  // namespace

const std::vector<LotLook>& LotLooks() {
  // name, wall, roof, door, left, right, ridge, ridge half width, storeys, tree, chimney, fence
  static const std::vector<LotLook> looks = {
      {"house01", 0xE6DCBE, 0xAA3C32, 0x6E4628, 0.3f, 0.7f, 0.2f, 0.0f, 1, 0.86f, true, false},
      {"house02", 0xF2F2F0, 0x3C5A96, 0x2C4C7A, 0.18f, 0.82f, 0.28f, 0.15f, 1, -1.0f, false, true},
      {"house03", 0xD2A878, 0x5A783C, 0x7A2C24, 0.38f, 0.72f, 0.08f, 0.0f, 2, 0.16f, true, false},
  };
  return looks;
}

platform::Image DrawLotPicture(const LotLook& look, int32_t width, int32_t height) {
  platform::Image image = MakePicture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      float sum[3] = {};
      for (int32_t sy = 0; sy < kLotSamples; ++sy)
        for (int32_t sx = 0; sx < kLotSamples; ++sx) {
          const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kLotSamples) / static_cast<float>(width);
          const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kLotSamples) / static_cast<float>(height);
          const uint32_t c = LotColourAt(look, u, v);
          for (int32_t k = 0; k < 3; ++k) sum[k] += static_cast<float>((c >> (16 - 8 * k)) & 0xFF);
        }
      uint32_t rgb = 0;
      for (int32_t k = 0; k < 3; ++k)
        rgb |= static_cast<uint32_t>(sum[k] / (kLotSamples * kLotSamples) + 0.5f) << (16 - 8 * k);
      PutPixel(image, x, y, rgb);
    }
  // The neighbourhood keeps them as 8-bit pictures.
  ReduceColours({&image});
  return image;
}

bool WriteLotPictures(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  for (const LotLook& look : LotLooks())
    if (!platform::WritePngFile(folder + "/" + look.name + "_thumb.png", DrawLotPicture(look, 64, 48), &error) ||
        !platform::WritePngFile(folder + "/" + look.name + "_thumb_small.png", DrawLotPicture(look, 32, 24), &error))
      return false;
  return true;
}

platform::Image LotSheet() {
  constexpr int32_t kScale = 4, kGap = 8;
  const int32_t count = static_cast<int32_t>(LotLooks().size());
  platform::Image sheet = MakePicture(kGap + count * (64 + 32) * kScale + count * 2 * kGap, 48 * kScale + 2 * kGap);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x303030);
  int32_t left = kGap;
  for (const LotLook& look : LotLooks())
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{32, 24}}) {
      const platform::Image picture = DrawLotPicture(look, w, h);
      for (int32_t y = 0; y < h * kScale; ++y)
        for (int32_t x = 0; x < w * kScale; ++x) PutPixel(sheet, left + x, kGap + y, PixelAt(picture, x / kScale, y / kScale));
      left += w * kScale + kGap;
    }
  return sheet;
}

}  // namespace artgen
