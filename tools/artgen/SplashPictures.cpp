/*
 * Paints two 320 x 200 pictures, writes them as PNG files and joins them on one sheet. SplashPaint
 * visits the pixels and asks a colour function for each, so SplashHouseAt and SplashRingsAt depend
 * on the position alone. Nothing is cached: the writer and the sheet each paint the pictures
 * afresh.
 */
#include "tools/artgen/SplashPictures.h"

#include <cmath>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

constexpr int32_t kSplashWidth = 320, kSplashHeight = 200;

// Nothing is masked, so each part must be 0..255 or it spills into the other channels.
uint32_t SplashRgb(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

platform::Image SplashPaint(uint32_t (*colour)(int32_t x, int32_t y)) {
  platform::Image image = MakePicture(kSplashWidth, kSplashHeight);
  for (int32_t y = 0; y < kSplashHeight; ++y)
    for (int32_t x = 0; x < kSplashWidth; ++x) PutPixel(image, x, y, colour(x, y));
  return image;
}

// The first matching shape wins and the sky takes the rest. The roof widens by a pixel a side each
// row: at y = 60 it covers x 150..170.
uint32_t SplashHouseAt(int32_t x, int32_t y) {
  constexpr int32_t kLawnTop = 150;                   // the lawn below this row, striped by a little noise
  constexpr int32_t kWallLeft = 110, kWallRight = 210, kWallTop = 90;
  constexpr int32_t kDoorLeft = 150, kDoorRight = 170, kDoorTop = 115;
  constexpr int32_t kRoofTop = 50, kRidgeX = 160;
  if (y > kLawnTop) return SplashRgb(60, 130 + (x * 7 + y * 3) % 20, 50);
  if (x >= kWallLeft && x < kWallRight && y >= kWallTop && y <= kLawnTop)
    return x >= kDoorLeft && x < kDoorRight && y >= kDoorTop ? SplashRgb(90, 60, 40) : SplashRgb(200, 180, 140);
  if (std::abs(x - kRidgeX) <= y - kRoofTop && y >= kRoofTop && y < kWallTop) return SplashRgb(150, 50, 40);
  // The sky lightens towards the horizon.
  return SplashRgb(40 + y / 2, 60 + y / 2, 120 + y / 3);
}

uint32_t SplashRingsAt(int32_t x, int32_t y) {
  constexpr double kRed = 9, kGreen = 13, kBlue = 17;  // ring widths per channel, in pixels
  const double d = std::hypot(x - kSplashWidth / 2.0, y - kSplashHeight / 2.0);
  // The distance is divided by the channel's constant, so red repeats about every 57 pixels (2 pi
  // * 9). Each channel stays in 28..228, which SplashRgb can pack.
  return SplashRgb(static_cast<int32_t>(128 + 100 * std::sin(d / kRed)),
                   static_cast<int32_t>(128 + 100 * std::sin(d / kGreen + 1)),
                   static_cast<int32_t>(128 + 100 * std::cos(d / kBlue)));
}

}  // namespace

platform::Image SplashHouse() { return SplashPaint(SplashHouseAt); }

platform::Image SplashRings() { return SplashPaint(SplashRingsAt); }

bool WriteSplashPictures(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  // The first failure ends the chain: 9003 is not tried after 9002 fails, but a written 9002 stays
  // if 9003 fails.
  return platform::WritePngFile(folder + "/9002.png", SplashHouse(), &error) &&
         platform::WritePngFile(folder + "/9003.png", SplashRings(), &error);
}

platform::Image SplashSheet() {
  const platform::Image first = SplashHouse(), second = SplashRings();
  platform::Image sheet = MakePicture(2 * kSplashWidth + 4, kSplashHeight);
  for (int32_t y = 0; y < kSplashHeight; ++y)
    for (int32_t x = 0; x < kSplashWidth; ++x) {
      PutPixel(sheet, x, y, PixelAt(first, x, y));
      PutPixel(sheet, kSplashWidth + 4 + x, y, PixelAt(second, x, y));
    }
  return sheet;
}

}  // namespace artgen
