// The canvas of the interface's hand-drawn control pictures: whole RGB
// colours on the transparent magenta (255, 0, 255), drawn with hard-edged
// rectangles (the second corner exclusive), bevelled boxes, discs and
// triangles. Saved as RGB, as the content compiler reads any picture.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

constexpr uint32_t kKeyColour = 0xFF00FF;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

class KeyedCanvas {
 public:
  KeyedCanvas(int32_t width, int32_t height);

  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }
  // Pixels off the canvas are dropped.
  void Put(int32_t x, int32_t y, uint32_t rgb);
  uint32_t At(int32_t x, int32_t y) const;
  void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb);
  // Every pixel whose distance from (cx, cy) is at most r, over the whole
  // numbers from the truncated cx - r to cx + r.
  void Disc(double cx, double cy, double r, uint32_t rgb);
  // The pixels inside or on the edges of the triangle.
  void Triangle(const std::array<std::pair<int32_t, int32_t>, 3>& corners, uint32_t rgb);
  // A raised (or sunken) box with a black outline and its corners cut by
  // `corner` steps back to the key colour.
  void Bevel(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t face, uint32_t light, uint32_t dark,
             bool sunken = false, int32_t corner = 2);

  platform::Image ToImage() const;

 private:
  int32_t mWidth, mHeight;
  std::vector<uint32_t> mPixels;
};

// Each channel plus `amount`, clamped to 0..255.
uint32_t Brighten(uint32_t rgb, int32_t amount);

}  // namespace artgen
