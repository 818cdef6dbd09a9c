#include "tools/artgen/CatalogFrames.h"

#include <algorithm>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

constexpr int32_t kCatalogFrameWidth = 74, kCatalogFrameHeight = 37;
constexpr int32_t kCatalogFrameRadius = 4;  // of the rounded corners
constexpr uint32_t kCatalogFrameInside[2] = {0xFFFFFF, 0xD6E8F8}, kCatalogFrameRim[2] = {0x606070, 0x304878};

}  // namespace

platform::Image CatalogFrame(bool lit) {
  platform::Image image = MakePicture(kCatalogFrameWidth, kCatalogFrameHeight);
  for (int32_t y = 0; y < kCatalogFrameHeight; ++y)
    for (int32_t x = 0; x < kCatalogFrameWidth; ++x) {
      // Outside the rounded corners the rim colour too.
      const int32_t dx = std::min(x, kCatalogFrameWidth - 1 - x), dy = std::min(y, kCatalogFrameHeight - 1 - y);
      const int32_t cx = kCatalogFrameRadius - dx, cy = kCatalogFrameRadius - dy;
      const bool rim = dx == 0 || dy == 0 ||
                       (dx < kCatalogFrameRadius && dy < kCatalogFrameRadius &&
                        cx * cx + cy * cy > kCatalogFrameRadius * kCatalogFrameRadius);
      PutPixel(image, x, y, rim ? kCatalogFrameRim[lit] : kCatalogFrameInside[lit]);
    }
  return image;
}

bool WriteCatalogFrames(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  return platform::WritePngFile(folder + "/SpeechFrame0.png", CatalogFrame(false), &error) &&
         platform::WritePngFile(folder + "/SpeechFrame1.png", CatalogFrame(true), &error);
}

platform::Image CatalogFrameSheet() {
  constexpr int32_t kScale = 3, kGap = 4;
  platform::Image sheet = MakePicture(2 * kCatalogFrameWidth * kScale + 3 * kGap, kCatalogFrameHeight * kScale + 2 * kGap);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x303030);
  for (const bool lit : {false, true}) {
    const platform::Image frame = CatalogFrame(lit);
    const int32_t left = kGap + (lit ? kCatalogFrameWidth * kScale + kGap : 0);
    for (int32_t y = 0; y < kCatalogFrameHeight * kScale; ++y)
      for (int32_t x = 0; x < kCatalogFrameWidth * kScale; ++x)
        PutPixel(sheet, left + x, kGap + y, PixelAt(frame, x / kScale, y / kScale));
  }
  return sheet;
}

}  // namespace artgen
