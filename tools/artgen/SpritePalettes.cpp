/*
 * Builds colour tables and lays them out as pictures. Each table is a function-local static,
 * filled on the first call and returned by reference, so the reference stays good while the
 * program runs. The order of the entries matters, because the sprite drawing code picks colours by
 * index.
 */
#include "tools/artgen/SpritePalettes.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

const std::vector<uint32_t>& Clut() {
  static const std::vector<uint32_t> colours = [] {
    std::vector<uint32_t> c;
    // Blue runs fastest: a colour is entry 36 * r + 6 * g + b, so (4, 3, 1) is entry 163.
    for (uint32_t r = 0; r < 6; ++r)
      for (uint32_t g = 0; g < 6; ++g)
        for (uint32_t b = 0; b < 6; ++b) c.push_back(Rgb(r * 51, g * 51, b * 51));
    // The 40 greys fill the table up to 256. Step 1 is 6.54, rounded to 7, and step 39 is exactly
    // 255, so black and white each occur twice.
    for (int32_t i = 0; i < 40; ++i) {
      const auto v = static_cast<uint32_t>(std::nearbyint(i * 255 / 39.0));
      c.push_back(Rgb(v, v, v));
    }
    return c;
  }();
  return colours;
}

const std::vector<uint32_t>& Pal16() {
  static const std::vector<uint32_t> colours = {0x000000, 0x3B2412, 0x5A3A1E, 0x7A512C, 0x9A6B3D, 0xB98750,
                                                0xD6A66C, 0xEBC58E, 0x203040, 0x40607A, 0x6C8FA8, 0xA8C4D6,
                                                0x2E5E2A, 0x4E8C3A, 0x8CC060, 0xF0F0E8};
  return colours;
}

const std::vector<uint32_t>& Pal256() {
  static const std::vector<uint32_t> colours = [] {
    constexpr double hues[8][3] = {{1, 0.2, 0.15}, {1, 0.55, 0.1}, {1, 0.9, 0.2},  {0.3, 0.85, 0.3},
                                   {0.2, 0.8, 0.9}, {0.25, 0.4, 1}, {0.7, 0.35, 0.95}, {0.9, 0.9, 0.9}};
    std::vector<uint32_t> c;
    for (const auto& hue : hues)
      for (int32_t s = 0; s < 32; ++s) {
        // Shade s of a hue is entry hue * 32 + s, and s + 1 keeps the darkest shade above black.
        // Orange at s = 15 is half strength: 0x80460D.
        uint32_t rgb = 0;
        for (const double part : hue)
          rgb = rgb << 8 | static_cast<uint32_t>(std::min(255.0, std::nearbyint(part * 255 * (s + 1) / 32)));
        c.push_back(rgb);
      }
    return c;
  }();
  return colours;
}

const std::vector<uint32_t>& Greys() {
  static const std::vector<uint32_t> colours = [] {
    std::vector<uint32_t> c;
    for (uint32_t v = 0; v < 256; ++v) c.push_back(Rgb(v, v, v));
    return c;
  }();
  return colours;
}

const std::vector<uint32_t>& Chair16() {
  static const std::vector<uint32_t> colours = {0x000000, 0x4A2C16, 0x6E4423, 0x8F5E33, 0xB07A46, 0xC9955E,
                                                0x2A3A6A, 0x3F56A0, 0x5C78C8, 0x8CA4E0, 0x202020, 0x404040,
                                                0x606060, 0x909090, 0xC0C0C0, 0xFFFFFF};
  return colours;
}

platform::Image Swatch(const std::vector<uint32_t>& colours, int32_t width) {
  const auto count = static_cast<int32_t>(colours.size());
  // The width must divide the count, since a last partial row would fall below the picture.
  platform::Image image = MakePicture(width, count / width);
  for (int32_t i = 0; i < count; ++i) PutPixel(image, i % width, i / width, colours[static_cast<size_t>(i)]);
  return image;
}

}  // namespace artgen
