#include "tools/artgen/CharacterTextures.h"

#include <algorithm>
#include <filesystem>

#include "character/TextureImage.h"
#include "platform/AtomicFile.h"
#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

struct CharacterTone {
  const char* key;  // the looks editor's skin key
  uint32_t skin, hair, lips;
};
constexpr CharacterTone kCharacterTones[] = {
    {"lgt", 0xEBC3A0, 0x7A4A24, 0xC0605A},
    {"med", 0xC58E62, 0x3E2616, 0x9C4A40},
    {"drk", 0x7E5034, 0x1E140E, 0x5E2A24},
};
constexpr int32_t kHeadSize = 32, kBodySize = 16;
constexpr uint32_t kFitCloth = 0x4A78B4, kFitHem = 0x2C4C7C;  // a blue tracksuit

// A face filling the picture: hair on top and down the sides (the head's
// sides show the edge columns, its top the top row), brows, eyes, nose,
// mouth and a little shade along the jaw.
platform::Image CharacterHead(const CharacterTone& tone) {
  platform::Image image = MakePicture(kHeadSize, kHeadSize);
  for (int32_t y = 0; y < kHeadSize; ++y)
    for (int32_t x = 0; x < kHeadSize; ++x) {
      const int32_t edge = std::min(x, kHeadSize - 1 - x);
      uint32_t c = Shade(tone.skin, 1.04f - 0.12f * static_cast<float>(y) / kHeadSize);
      if (y >= 27) c = Shade(tone.skin, 0.88f);  // under the chin
      const bool fringe = y < 8 || (y < 10 && (x / 3) % 2 == 0);
      const bool sides = edge < 3 && y < 17;
      if (fringe || sides) c = Shade(tone.hair, 0.9f + 0.2f * HashUnit(x, y, 301));
      // Brows, eyes (white, iris, a glint), nose and mouth.
      for (const int32_t eye : {9, 19}) {
        if (y == 12 && x >= eye && x < eye + 4) c = Shade(tone.hair, 0.8f);
        if (y >= 14 && y <= 16 && x >= eye && x < eye + 4) c = 0xF4F0EA;
        if (y >= 14 && y <= 16 && x >= eye + 1 && x < eye + 3) c = 0x3A5A30;
        if (y == 14 && x == eye + 2) c = 0xFFFFFF;
      }
      if (y >= 17 && y <= 20 && x == 16) c = Shade(tone.skin, 0.78f);
      if (y == 21 && x >= 15 && x <= 17) c = Shade(tone.skin, 0.82f);
      if (y == 24 && x >= 12 && x <= 19) c = tone.lips;
      if (y == 23 && (x == 12 || x == 19)) c = Shade(tone.lips, 0.8f);
      if (y >= 19 && y <= 21 && (x == 7 || x == 24)) c = Mix(c, tone.lips, 0.25f);  // cheeks
      PutPixel(image, x, y, c);
    }
  return image;
}

// The fit body's cloth: a woven blue with a darker hem round every edge (so
// each limb reads as a sleeve or a trouser leg) and a seam down the middle.
platform::Image CharacterFitBody(const CharacterTone&) {
  platform::Image image = MakePicture(kBodySize, kBodySize);
  for (int32_t y = 0; y < kBodySize; ++y)
    for (int32_t x = 0; x < kBodySize; ++x) {
      const float weave = (x + y) % 2 == 0 ? 1.04f : 0.96f;
      uint32_t c = Shade(kFitCloth, weave * (1.08f - 0.16f * static_cast<float>(y) / kBodySize));
      if (x == kBodySize / 2) c = Shade(kFitCloth, 0.8f);
      if (x == 0 || y == 0 || x == kBodySize - 1 || y == kBodySize - 1) c = kFitHem;
      if ((y == 1 || y == kBodySize - 2) && x > 0 && x < kBodySize - 1) c = 0xE8ECF0;  // white piping
      PutPixel(image, x, y, c);
    }
  return image;
}

}  // namespace

std::vector<CharacterTexture> CharacterTextures() {
  std::vector<CharacterTexture> textures;
  for (const CharacterTone& tone : kCharacterTones) {
    textures.push_back({std::string("c001fa_ro") + tone.key + "_plain", CharacterHead(tone)});
    textures.push_back({std::string("b001fa_fi") + tone.key + "_plain", CharacterFitBody(tone)});
  }
  return textures;
}

bool WriteCharacterTextures(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  for (const CharacterTexture& t : CharacterTextures()) {
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < t.image.height; ++y)
      for (int32_t x = 0; x < t.image.width; ++x) {
        const uint32_t c = PixelAt(t.image, x, y);
        rgb.insert(rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
      }
    const std::string bytes = WriteBmp24(t.image.width, t.image.height, rgb.data());
    if (!platform::SaveFileAtomically(std::filesystem::path(folder) / (t.name + ".bmp"), bytes, &error)) return false;
  }
  return true;
}

platform::Image CharacterTextureSheet() {
  constexpr int32_t kGap = 4, kScale = 4;
  const std::vector<CharacterTexture> textures = CharacterTextures();
  int32_t width = kGap, height = 0;
  for (const CharacterTexture& t : textures) {
    width += t.image.width * kScale + kGap;
    height = std::max(height, t.image.height * kScale);
  }
  platform::Image sheet = MakePicture(width, height + 2 * kGap);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x303030);
  int32_t left = kGap;
  for (const CharacterTexture& t : textures) {
    for (int32_t y = 0; y < t.image.height * kScale; ++y)
      for (int32_t x = 0; x < t.image.width * kScale; ++x)
        PutPixel(sheet, left + x, kGap + y, PixelAt(t.image, x / kScale, y / kScale));
    left += t.image.width * kScale + kGap;
  }
  return sheet;
}

}  // namespace artgen
