/*
 * Draws control pictures as 24-bit colours and hands them out as RGB images. The canvas starts
 * filled with the key colour, and shapes are painted over one another, so the last call wins. They
 * all write through Put, which drops pixels off the canvas, so a shape may hang over the edge.
 * ToImage copies the key colour out like any other, leaving transparency to the reader.
 */
#include "tools/artgen/KeyedCanvas.h"

#include <algorithm>

namespace artgen {

KeyedCanvas::KeyedCanvas(int32_t width, int32_t height)
    : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * static_cast<size_t>(height), kKeyColour) {}

void KeyedCanvas::Put(int32_t x, int32_t y, uint32_t rgb) {
  if (x >= 0 && y >= 0 && x < mWidth && y < mHeight) mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)] = rgb;
}

// Has no bounds test, unlike Put: the caller must keep x and y on the canvas.
uint32_t KeyedCanvas::At(int32_t x, int32_t y) const {
  return mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

void KeyedCanvas::Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) {
  for (int32_t y = std::max(0, top); y < std::min(mHeight, bottom); ++y)
    for (int32_t x = std::max(0, left); x < std::min(mWidth, right); ++x) Put(x, y, rgb);
}

// Measures to the pixel's whole coordinates, not its centre: about (5, 5) with r = 2, (7, 5) is in
// and (7, 6), at a squared distance of 5, is out.
void KeyedCanvas::Disc(double cx, double cy, double r, uint32_t rgb) {
  for (int32_t y = static_cast<int32_t>(cy - r); y <= static_cast<int32_t>(cy + r); ++y)
    for (int32_t x = static_cast<int32_t>(cx - r); x <= static_cast<int32_t>(cx + r); ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Put(x, y, rgb);
}

void KeyedCanvas::Triangle(const std::array<std::pair<int32_t, int32_t>, 3>& corners, uint32_t rgb) {
  const auto [ax, ay] = corners[0];
  const auto [bx, by] = corners[1];
  const auto [cx, cy] = corners[2];
  const int32_t top = std::min({ay, by, cy}), bottom = std::max({ay, by, cy});
  const int32_t left = std::min({ax, bx, cx}), right = std::max({ax, bx, cx});
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) {
      // The point's side of each edge: inside when no two sides disagree.
      const int64_t d1 = int64_t{x - bx} * (ay - by) - int64_t{ax - bx} * (y - by);
      const int64_t d2 = int64_t{x - cx} * (by - cy) - int64_t{bx - cx} * (y - cy);
      const int64_t d3 = int64_t{x - ax} * (cy - ay) - int64_t{cx - ax} * (y - ay);
      // A zero means the point is on that edge's line and counts for neither side, so edge pixels
      // are drawn and the corners may turn either way.
      const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
      if (!(negative && positive)) Put(x, y, rgb);
    }
}

void KeyedCanvas::Bevel(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t face, uint32_t light,
                        uint32_t dark, bool sunken, int32_t corner) {
  const int32_t right = left + width, bottom = top + height;
  Fill(left, top, right, bottom, face);
  const uint32_t high = sunken ? dark : light, low = sunken ? light : dark;
  Fill(left + 1, top + 1, right - 1, top + 2, high);
  Fill(left + 1, top + 1, left + 2, bottom - 1, high);
  // Painted after the light edges, so the two corners where both meet take this colour.
  Fill(left + 1, bottom - 2, right - 1, bottom - 1, low);
  Fill(right - 2, top + 1, right - 1, bottom - 1, low);
  constexpr uint32_t kOutline = 0x101018;
  Fill(left, top, right, top + 1, kOutline);
  Fill(left, bottom - 1, right, bottom, kOutline);
  Fill(left, top, left + 1, bottom, kOutline);
  Fill(right - 1, top, right, bottom, kOutline);
  // Runs last to cut through the outline: a corner of 2 clears three pixels at each corner,
  // whatever was there before.
  for (int32_t i = 0; i < corner; ++i)
    for (int32_t j = 0; j < corner - i; ++j) {
      Put(left + i, top + j, kKeyColour);
      Put(right - 1 - i, top + j, kKeyColour);
      Put(left + i, bottom - 1 - j, kKeyColour);
      Put(right - 1 - i, bottom - 1 - j, kKeyColour);
    }
}

platform::Image KeyedCanvas::ToImage() const {
  platform::Image image;
  image.width = mWidth;
  image.height = mHeight;
  image.channels = 3;
  image.pixels.reserve(mPixels.size() * 3);
  for (const uint32_t p : mPixels) {
    image.pixels.push_back(static_cast<uint8_t>(p >> 16));
    image.pixels.push_back(static_cast<uint8_t>(p >> 8));
    image.pixels.push_back(static_cast<uint8_t>(p));
  }
  return image;
}

// A negative amount darkens. Clamping each channel before the shift stops carries: 0x10F080 plus
// 32 gives 0x30FFA0. The key colour is not spared; plus 16 it becomes 0xFF10FF and no longer
// matches.
uint32_t Brighten(uint32_t rgb, int32_t amount) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8)
    out |= static_cast<uint32_t>(std::clamp(static_cast<int32_t>((rgb >> shift) & 0xFF) + amount, 0, 255)) << shift;
  return out;
}

}  // namespace artgen
