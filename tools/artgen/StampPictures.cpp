/*
 * Draws a small house as two pictures, its colours and its alpha, and can write them or show them
 * enlarged. StampPartsAt alone decides which part covers a pixel, and both StampColourAt and
 * StampAlphaAt ask it, so a change of shape reaches both pictures.
 */
#include "tools/artgen/StampPictures.h"

#include <cmath>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

constexpr int32_t kStampWidth = 20, kStampHeight = 18;
constexpr uint32_t kStampRoof = 0xC83C28, kStampWalls = 0xF0E6C8, kStampDoor = 0x5A3C1E;
constexpr uint32_t kStampOpaque = 0xFFFFFF, kStampEdge = 0x606060;  // the alpha's grey levels

struct StampParts {
  bool roof, walls, door;
  bool Any() const { return roof || walls || door; }
};

// The roof grows from x 9..10 in row 2 to x 2..17 in row 9. The house keeps at least one free
// pixel on each side, which the alpha's edge needs.
StampParts StampPartsAt(int32_t x, int32_t y) {
  return {y >= 2 && y <= 9 && std::fabs(static_cast<float>(x) - 9.5f) <= static_cast<float>(y - 1),
          y >= 10 && y <= 16 && x >= 4 && x <= 15, y >= 12 && y <= 16 && x >= 8 && x <= 11};
}

platform::Image StampPaint(uint32_t (*colour)(int32_t x, int32_t y)) {
  platform::Image image = MakePicture(kStampWidth, kStampHeight);
  for (int32_t y = 0; y < kStampHeight; ++y)
    for (int32_t x = 0; x < kStampWidth; ++x) PutPixel(image, x, y, colour(x, y));
  return image;
}

uint32_t StampColourAt(int32_t x, int32_t y) {
  const StampParts p = StampPartsAt(x, y);
  // The door lies within the walls, so it must be tested first.
  return p.door ? kStampDoor : p.roof ? kStampRoof : p.walls ? kStampWalls : 0;
}

uint32_t StampAlphaAt(int32_t x, int32_t y) {
  if (StampPartsAt(x, y).Any()) return kStampOpaque;
  // Diagonal neighbours count too, and positions outside the picture are harmless because only the
  // formula is asked. (9, 1) touches the roof's tip and is edge; (9, 0) is clear.
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx)
      if (StampPartsAt(x + dx, y + dy).Any()) return kStampEdge;
  return 0;
}

}  // namespace

platform::Image StampColour() { return StampPaint(StampColourAt); }

platform::Image StampAlpha() { return StampPaint(StampAlphaAt); }

bool WriteStampPictures(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  return platform::WritePngFile(folder + "/4400.png", StampColour(), &error) &&
         platform::WritePngFile(folder + "/4401.png", StampAlpha(), &error);
}

platform::Image StampSheet() {
  constexpr int32_t kScale = 8, kGap = 4;
  platform::Image sheet = MakePicture(2 * kStampWidth * kScale + 3 * kGap, kStampHeight * kScale + 2 * kGap);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x3050A0);
  const platform::Image pictures[2] = {StampColour(), StampAlpha()};
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t y = 0; y < kStampHeight * kScale; ++y)
      for (int32_t x = 0; x < kStampWidth * kScale; ++x)
        PutPixel(sheet, kGap + i * (kStampWidth * kScale + kGap) + x, kGap + y, PixelAt(pictures[i], x / kScale, y / kScale));
  return sheet;
}

}  // namespace artgen
