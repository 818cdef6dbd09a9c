/*
 * Supplies the medium and large speech balloons as the catalogue's two frames, saves them as PNG
 * files and lays them out on a preview sheet. Both outputs draw through CatalogFrame, so the sheet
 * shows the same pictures as the files.
 */
#include "tools/artgen/CatalogFrames.h"

#include <algorithm>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/SpeechBalloons.h"

namespace artgen {

namespace {

constexpr int32_t kCatalogFrameWidth = kSpeechBalloonWidth, kCatalogFrameHeight = kSpeechBalloonHeight;

}  // namespace

// The frames are the interface's speech balloons: an object's catalogue
// pictures are its icon in the medium and the large balloon.
platform::Image CatalogFrame(bool lit) { return SpeechBalloon(lit); }

bool WriteCatalogFrames(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  // The second frame is tried only once the first is written, so `error` keeps the reason of the
  // first failure.
  return platform::WritePngFile(folder + "/SpeechFrame0.png", CatalogFrame(false), &error) &&
         platform::WritePngFile(folder + "/SpeechFrame1.png", CatalogFrame(true), &error);
}

platform::Image CatalogFrameSheet() {
  constexpr int32_t kScale = 3, kGap = 4;
  // Gaps stand left, between and right, but only above and below: w by h frames need 6w + 12 by 3h
  // + 8 pixels.
  platform::Image sheet = MakePicture(2 * kCatalogFrameWidth * kScale + 3 * kGap, kCatalogFrameHeight * kScale + 2 * kGap);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x303030);
  for (const bool lit : {false, true}) {
    const platform::Image frame = CatalogFrame(lit);
    const int32_t left = kGap + (lit ? kCatalogFrameWidth * kScale + kGap : 0);
    // Whole-number division repeats each frame pixel in a 3 by 3 block: x 0 to 2 read column 0, x
    // 3 to 5 column 1.
    for (int32_t y = 0; y < kCatalogFrameHeight * kScale; ++y)
      for (int32_t x = 0; x < kCatalogFrameWidth * kScale; ++x)
        PutPixel(sheet, left + x, kGap + y, PixelAt(frame, x / kScale, y / kScale));
  }
  return sheet;
}

}  // namespace artgen
