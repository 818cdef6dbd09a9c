/*
 * Builds four-channel pictures in memory and does the colour and noise sums for drawing them.
 * MakePicture gives a canvas of zero bytes, so an untouched pixel is clear, and PutPixel makes a
 * pixel opaque unless told otherwise. The sheet helpers copy through PixelAt, which leaves out
 * alpha, so their copies come out opaque. Noise and hash depend on their arguments alone.
 */
#include "tools/artgen/ArtPicture.h"

#include <algorithm>
#include <cmath>

namespace artgen {

platform::Image MakePicture(int32_t width, int32_t height) {
  platform::Image image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  return image;
}

void PutPixel(platform::Image& image, int32_t x, int32_t y, uint32_t rgb, uint8_t alpha) {
  // Points outside the picture are dropped, so callers may draw over an edge; without this the
  // index below would land in another row or outside the buffer.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
  p[0] = static_cast<uint8_t>(rgb >> 16), p[1] = static_cast<uint8_t>(rgb >> 8), p[2] = static_cast<uint8_t>(rgb);
  p[3] = alpha;
}

uint32_t PixelAt(const platform::Image& image, int32_t x, int32_t y) {
  const uint8_t* p = image.At(x, y);
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

platform::Image ShrinkByStep(const platform::Image& image, int32_t step) {
  // A remainder is cut off: 10 pixels at step 3 give 3, read from 0, 3 and 6.
  platform::Image small = MakePicture(image.width / step, image.height / step);
  for (int32_t y = 0; y < small.height; ++y)
    for (int32_t x = 0; x < small.width; ++x) PutPixel(small, x, y, PixelAt(image, x * step, y * step));
  return small;
}

platform::Image ShelfSheet(const std::vector<platform::Image>& pictures, int32_t width, int32_t gap) {
  int32_t x = gap, y = gap, shelf = 0;
  std::vector<std::pair<int32_t, int32_t>> at;
  for (const platform::Image& image : pictures) {
    // With width 100, gap 4 and pictures 40 wide, x runs 4, 48, 92; the third would end past 100,
    // so it opens a new shelf below the tallest picture of this one.
    if (x + image.width + gap > width) x = gap, y += shelf + gap, shelf = 0;
    at.emplace_back(x, y);
    x += image.width + gap;
    shelf = std::max(shelf, image.height);
  }
  platform::Image sheet = MakePicture(width, y + shelf + gap);
  for (int32_t py = 0; py < sheet.height; ++py)
    for (int32_t px = 0; px < sheet.width; ++px) PutPixel(sheet, px, py, 0x303030);
  for (size_t i = 0; i < pictures.size(); ++i)
    for (int32_t py = 0; py < pictures[i].height; ++py)
      for (int32_t px = 0; px < pictures[i].width; ++px)
        PutPixel(sheet, at[i].first + px, at[i].second + py, PixelAt(pictures[i], px, py));
  return sheet;
}

float HashUnit(int32_t a, int32_t b, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(a) * 0x9E3779B1u ^ static_cast<uint32_t>(b) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float TileNoise(float x, float y, int32_t period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  // C++ remainders keep the sign, hence the second one: with period 8, -1 becomes 7, and 8 becomes
  // 0, which joins the last cell to the first.
  const auto wrap = [period](float v) { return static_cast<int32_t>(((static_cast<int64_t>(v) % period) + period) % period); };
  const int32_t x0 = wrap(fx), y0 = wrap(fy), x1 = wrap(fx + 1), y1 = wrap(fy + 1);
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float top = HashUnit(x0, y0, seed) * (1 - sx) + HashUnit(x1, y0, seed) * sx;
  const float bottom = HashUnit(x0, y1, seed) * (1 - sx) + HashUnit(x1, y1, seed) * sx;
  return top * (1 - sy) + bottom * sy;
}

uint32_t Shade(uint32_t rgb, float factor) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const float c = static_cast<float>((rgb >> shift) & 0xFF) * factor;
    // Clamping keeps a channel out of its neighbour's bits: 200 times 1.5 is 300 and becomes 255.
    out |= static_cast<uint32_t>(std::clamp(c + 0.5f, 0.0f, 255.0f)) << shift;
  }
  return out;
}

uint32_t Mix(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const float c = static_cast<float>((a >> shift) & 0xFF) * (1 - t) + static_cast<float>((b >> shift) & 0xFF) * t;
    out |= static_cast<uint32_t>(std::clamp(c + 0.5f, 0.0f, 255.0f)) << shift;
  }
  return out;
}

}  // namespace artgen
