// The balloon icons and the plain walls file's pictures (declared in
// SpritePictures.h).
#include <cmath>
#include <string>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/SpritePalettes.h"
#include "tools/artgen/SpritePictures.h"

namespace artgen {

namespace {

constexpr int32_t kBalloonSize = 24;

// The thought balloon's heart, `scale` of the icon.
platform::Image BalloonHeart(double scale) {
  platform::Image image = MakePicture(kBalloonSize, kBalloonSize);
  const double unit = kBalloonSize * scale / 2.2;
  for (int32_t y = 0; y < kBalloonSize; ++y)
    for (int32_t x = 0; x < kBalloonSize; ++x) {
      const double u = (x - kBalloonSize / 2.0 + 0.5) / unit, v = (kBalloonSize / 2.0 - y - 0.5) / unit + 0.2;
      if (std::pow(u * u + v * v - 1, 3) - u * u * v * v * v <= 0) PutPixel(image, x, y, Rgb(255, 51, 51));
    }
  return image;
}

// The cross laid over a crossed-out icon, its strokes `width` either side.
platform::Image BalloonCross(double width) {
  platform::Image image = MakePicture(kBalloonSize, kBalloonSize);
  for (int32_t y = 2; y < kBalloonSize - 2; ++y)
    for (int32_t x = 2; x < kBalloonSize - 2; ++x)
      if (std::abs(x - y) <= width || std::abs(x + y - kBalloonSize + 1) <= width) PutPixel(image, x, y, 0x000000);
  return image;
}

// A wall along one upper edge of a tile's diamond at a zoom: side 0 runs
// down to the right along the upper-right edge, side 1 up to the right
// along the upper-left edge. Its shape's grey levels are depth classes (the
// foot class 0, the face class 5); its wallpaper has stripes above a red
// dado rail.
struct PlainWall {
  int32_t w, storey, side;
  int32_t Height() const { return storey + w / 2; }
  int32_t Foot(int32_t x) const { return (side == 0 ? x / 2 : w / 2 - 1 - x / 2) + storey; }
  bool Inside(int32_t x, int32_t y) const { return Foot(x) - storey <= y && y <= Foot(x); }
};

platform::Image PlainWallShape(const PlainWall& wall) {
  platform::Image image = MakePicture(wall.w, wall.Height());
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < wall.w; ++x) {
      if (!wall.Inside(x, y)) continue;
      const uint32_t level = y >= wall.Foot(x) - 1 ? 230 : 100;
      PutPixel(image, x, y, Rgb(level, level, level));
    }
  return image;
}

platform::Image PlainWallPaper(const PlainWall& wall) {
  platform::Image image = MakePicture(wall.w, wall.Height());
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < wall.w; ++x) {
      if (!wall.Inside(x, y)) continue;
      const int32_t band = (y - (wall.Foot(x) - wall.storey)) * 16 / wall.storey;
      const int32_t shade = band < 10 ? ((x * 8 / wall.w) % 2 ? 24 : 20) : 14;
      const size_t index = band == 10 ? 18 : static_cast<size_t>((band < 10 ? 1 : 0) * 32 + shade);
      PutPixel(image, x, y, Pal256()[index]);
    }
  return image;
}

}  // namespace

std::vector<ContentPicture> BalloonAndWallSprites() {
  std::vector<ContentPicture> pictures;
  constexpr double scales[3] = {0.7, 0.85, 1.0}, widths[3] = {0.5, 1.0, 1.5};
  for (int32_t i = 0; i < 3; ++i) pictures.push_back({"Sprites/heart" + std::to_string(i) + ".png", BalloonHeart(scales[i])});
  for (int32_t i = 0; i < 3; ++i) pictures.push_back({"Sprites/cross" + std::to_string(i) + ".png", BalloonCross(widths[i])});
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t side = 0; side < 2; ++side) {
      const PlainWall wall{16 << (zoom - 1), 58 << (zoom - 1), side};
      const std::string name = std::to_string(zoom) + "_" + std::to_string(side) + ".png";
      pictures.push_back({"Sprites/wall" + name, PlainWallShape(wall)});
      pictures.push_back({"Sprites/paper" + name, PlainWallPaper(wall)});
    }
  return pictures;
}

}  // namespace artgen
