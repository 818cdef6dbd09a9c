/*
 * Draws small sprites, their depth pictures and the floor shapes by formula, and gathers them
 * under their file names. DrawSprite runs a lambda over the pixels; the lambda answers with a
 * colour and alpha built by Opaque, Grey, Cube or Ramp. Those helpers tie each sprite to a table:
 * Cube to Clut, Ramp to Pal256, while crate and chair index theirs directly. SpritePictures calls
 * all the drawers and fixes the sizes, which must agree between a picture and its depth.
 */
#include "tools/artgen/SpritePictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/SpritePalettes.h"

namespace artgen {

namespace {

using SpritePixel = std::pair<uint32_t, uint8_t>;  // colour and alpha; alpha 0 is clear
constexpr SpritePixel kSpriteClear = {0, 0};

// The lambda's return type is deduced, so all its returns must be SpritePixel. A pixel with alpha
// 0 is not put at all and stays as MakePicture left it.
template <typename Pixel>
platform::Image DrawSprite(int32_t w, int32_t h, Pixel pixel) {
  platform::Image image = MakePicture(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const SpritePixel p = pixel(x, y);
      if (p.second != 0) PutPixel(image, x, y, p.first, p.second);
    }
  return image;
}

SpritePixel Opaque(uint32_t rgb) { return {rgb, 255}; }
// There is no clamp, so callers keep v in 0..255; the steepest depth ramp here, the plant's, ends
// at 80 + 4 * 27 = 188.
SpritePixel Grey(int32_t v) { return Opaque(Rgb(v, v, v)); }
// Parts are cube steps 0..5, not bytes; the factor 51 matches Clut, so the result is one of its
// entries.
uint32_t Cube(uint32_t r, uint32_t g, uint32_t b) { return Rgb(r * 51, g * 51, b * 51); }
// Only the shade is clamped; a hue outside 0..7 would index past the table.
uint32_t Ramp(int32_t hue, int32_t shade) { return Pal256()[static_cast<size_t>(hue * 32 + std::clamp(shade, 0, 31))]; }
int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// A box seen from above: lid shut or open.
platform::Image SpriteBox(bool open) {
  return DrawSprite(24, 24, [open](int32_t x, int32_t y) {
    if (x < 2 || x >= 22 || y < 2 || y >= 22) return kSpriteClear;
    if (x == 2 || x == 21 || y == 2 || y == 21) return Opaque(Cube(1, 1, 0));
    if (open && x >= 6 && x < 18 && y >= 6 && y < 18) return Opaque(Cube(0, 0, 0));
    return Opaque((x + y) % 6 ? Cube(4, 3, 1) : Cube(3, 2, 1));
  });
}

// A crate of `size` pixels with its diagonals, and its depth.
platform::Image SpriteCrate(int32_t size) {
  return DrawSprite(20, 20, [size](int32_t x, int32_t y) {
    if (x >= size || y >= size) return kSpriteClear;
    const bool edge = x == 0 || x == size - 1 || y == 0 || y == size - 1 || x == y || x + y == size - 1;
    // Edges and diagonals take the dark entry 1; the planks cycle through entries 4..6 in strips
    // three pixels wide, so x = 7 gives entry 6.
    return Opaque(Pal16()[edge ? 1 : static_cast<size_t>(4 + (x / 3) % 3)]);
  });
}
platform::Image SpriteCrateDepth(int32_t size) {
  // The same size test as in SpriteCrate keeps the two outlines equal.
  return DrawSprite(20, 20, [size](int32_t x, int32_t y) { return x >= size || y >= size ? kSpriteClear : Grey(40 + 6 * y); });
}

// A ball lit from the upper left with a soft edge, and its depth.
platform::Image SpriteBall() {
  return DrawSprite(24, 24, [](int32_t x, int32_t y) {
    const double d = std::hypot(x - 11.5, y - 11.5);
    if (d > 11) return kSpriteClear;
    // Alpha falls from full to nothing over the last pixel of the radius: d = 10.5 gives 128.
    const int32_t a = d < 10 ? 255 : RoundEven(255 * (11 - d));
    // Light is 1 at (8, 8) and nearly 0 at the far lower right rim, so the shades run from 31 down
    // to 8.
    const double light = 1 - std::hypot(x - 8.0, y - 8.0) / 16;
    // At least 1, because DrawSprite would drop a rim pixel whose alpha rounds to 0 while
    // SpriteBallDepth still draws it.
    return SpritePixel{Ramp(1, RoundEven(8 + 23 * light)), static_cast<uint8_t>(std::max(a, 1))};
  });
}
platform::Image SpriteBallDepth() {
  return DrawSprite(24, 24, [](int32_t x, int32_t y) {
    const double d = std::hypot(x - 11.5, y - 11.5);
    return d > 11 ? kSpriteClear : Grey(RoundEven(60 + 100 * std::pow(d / 11, 2)));
  });
}

// A standing lamp, upright or turned.
platform::Image SpriteLamp(bool turned) {
  return DrawSprite(16, 32, [turned](int32_t x, int32_t y) {
    // Integer division widens the shade in steps: 2 pixels either side of x = 8 in row 0, 7 in row
    // 9.
    if (y < 10) return std::abs(x - 8) <= 2 + y * 6 / 10 ? Opaque(Ramp(2, 31 - y)) : kSpriteClear;
    if (y < 28 && x >= 7 && x <= 8 + (turned ? 1 : 0)) return Opaque(Ramp(7, 12));
    if (y >= 28 && x >= 3 && x <= 12) return Opaque(Ramp(7, 8));
    return kSpriteClear;
  });
}

// A potted plant with soft leaves.
platform::Image SpritePlant() {
  return DrawSprite(20, 28, [](int32_t x, int32_t y) {
    if (y >= 20) return x >= 6 && x <= 13 ? Opaque(Cube(3, 1, 0)) : kSpriteClear;
    // Stretching y by 1.2 flattens the crown to an ellipse, 9 pixels out sideways but 7.5 up and
    // down.
    const double d = std::hypot(x - 9.5, (y - 10) * 1.2);
    if (d > 9) return kSpriteClear;
    const int32_t a = d < 7.5 ? 255 : RoundEven(255 * (9 - d) / 1.5);
    return SpritePixel{Cube(0, (x + y) % 4 ? 3 : 4, 1), static_cast<uint8_t>(std::max(a, 1))};
  });
}

// Depth growing down the picture from `base` by `step` a row.
platform::Image SpriteDepthRamp(int32_t w, int32_t h, int32_t base, int32_t step) {
  // Fills the whole rectangle, with no clear pixels, so it does not depend on the sprite's
  // outline.
  return DrawSprite(w, h, [base, step](int32_t, int32_t y) { return Grey(base + step * y); });
}

bool InsideDiamond(int32_t x, int32_t y, int32_t w, int32_t h) {
  // Measured at pixel centres, which keeps the shape symmetric. In a 32 x 16 tile, row 7 has x = 0
  // at 1.03, outside, and x = 1 at 0.97, inside.
  return std::fabs((x + 0.5) - w / 2.0) / (w / 2.0) + std::fabs((y + 0.5) - h / 2.0) / (h / 2.0) <= 1;
}

// A floor shadow: dark in the middle, gone at the diamond's edge; the
// corner kind stays dark towards the top corner, where the next tile's
// shadow goes on.
platform::Image SpriteShadow(int32_t w, int32_t h, bool corner) {
  return DrawSprite(w, h, [w, h, corner](int32_t x, int32_t y) {
    if (!InsideDiamond(x, y, w, h)) return kSpriteClear;
    const double u = ((x + 0.5) - w / 2.0) / (w / 2.0), v = ((y + 0.5) - h / 2.0) / (h / 2.0);
    // Halfway to the edge the darkness is 0.5 to the power 0.6, about 0.66, which becomes grey 87.
    double dark = std::pow(std::max(0.0, 1 - (std::fabs(u) + std::fabs(v))), 0.6);
    // The distance is taken from the top corner, (0, -1) in these units. It can exceed 1, and
    // without the max the power of a negative number would be NaN.
    if (corner) dark = std::max(dark, std::pow(std::max(0.0, 1 - std::hypot(u, v + 1)), 0.6));
    // The cap keeps 255 out of the shadow, even where the darkness reaches 0.
    return Grey(std::min(254, RoundEven(255 * (1 - dark))));
  });
}

platform::Image SpriteChair() {
  const std::vector<uint32_t>& c = Chair16();
  // The reference capture holds because Chair16 returns a static table.
  return DrawSprite(20, 32, [&c](int32_t x, int32_t y) {
    if (x >= 2 && x <= 17 && y >= 2 && y <= 14) return Opaque(c[(x + y) % 5 ? 7 : 8]);  // the back
    if (x >= 2 && x <= 17 && y >= 15 && y <= 20) return Opaque(c[6]);                  // the seat
    if (y > 20 && (x == 3 || x == 4 || x == 15 || x == 16)) return Opaque(c[2]);        // the legs
    return kSpriteClear;
  });
}

}  // namespace

platform::Image FloorDiamond(int32_t zoom) {
  const int32_t w = 16 << zoom, h = 8 << zoom;
  return DrawSprite(w, h, [w, h](int32_t x, int32_t y) { return InsideDiamond(x, y, w, h) ? Grey(128) : kSpriteClear; });
}

std::vector<ContentPicture> SpritePictures() {
  std::vector<ContentPicture> pictures = {
      {"Sprites/clut.png", Swatch(Clut(), 16)},
      {"Sprites/pal16.png", Swatch(Pal16(), 4)},
      {"Sprites/pal256.png", Swatch(Pal256(), 16)},
      {"Sprites/greys.png", Swatch(Greys(), 16)},
      {"Sprites/box0.png", SpriteBox(false)},
      {"Sprites/box1.png", SpriteBox(true)},
      {"Sprites/crate0.png", SpriteCrate(20)},
      {"Sprites/crate0_z.png", SpriteCrateDepth(20)},
      {"Sprites/crate1.png", SpriteCrate(14)},
      {"Sprites/crate1_z.png", SpriteCrateDepth(14)},
      {"Sprites/ball.png", SpriteBall()},
      {"Sprites/ball_z.png", SpriteBallDepth()},
      {"Sprites/lamp0.png", SpriteLamp(false)},
      {"Sprites/lamp1.png", SpriteLamp(true)},
      {"Sprites/lamp_z.png", SpriteDepthRamp(16, 32, 50, 3)},
      {"Sprites/plant.png", SpritePlant()},
      {"Sprites/plant_z.png", SpriteDepthRamp(20, 28, 80, 4)},
  };
  // Diamond and shadows get the same size and share InsideDiamond, so their outlines match at each
  // zoom.
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    const std::string z = std::to_string(zoom);
    pictures.push_back({"Sprites/floor" + z + ".png", FloorDiamond(zoom)});
    pictures.push_back({"Sprites/shadow" + z + ".png", SpriteShadow(16 << zoom, 8 << zoom, false)});
    pictures.push_back({"Sprites/shadow" + z + "_corner.png", SpriteShadow(16 << zoom, 8 << zoom, true)});
  }
  pictures.push_back({"Sprites/chair16.png", Swatch(Chair16(), 4)});
  pictures.push_back({"Sprites/chair.png", SpriteChair()});
  pictures.push_back({"Sprites/chair_z.png", SpriteDepthRamp(20, 32, 70, 3)});
  return pictures;
}

}  // namespace artgen
