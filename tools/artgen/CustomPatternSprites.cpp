// The custom pattern files' pictures (declared in SpritePictures.h): two
// floor files of three checked patterns each and one wallpaper file of
// three striped papers, with each file's palette swatch.
#include <cmath>
#include <string>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/SpritePalettes.h"
#include "tools/artgen/SpritePictures.h"

namespace artgen {

namespace {

uint32_t CustomDarker(uint32_t c) {
  return ((c >> 16) & 0xFF) * 3 / 4 << 16 | ((c >> 8) & 0xFF) * 3 / 4 << 8 | (c & 0xFF) * 3 / 4;
}

// Four squares a side along the diamond's axes, alternately darker.
platform::Image CustomChecks(uint32_t colour, int32_t w, int32_t h) {
  platform::Image image = MakePicture(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (std::fabs((x + 0.5) - w / 2.0) / (w / 2.0) + std::fabs((y + 0.5) - h / 2.0) / (h / 2.0) > 1) continue;
      const double u = ((x + 0.5) / w - (y + 0.5) / h) + 0.5, v = ((x + 0.5) / w + (y + 0.5) / h) - 0.5;
      const bool dark = (static_cast<int32_t>(u * 4) + static_cast<int32_t>(v * 4)) & 1;
      PutPixel(image, x, y, dark ? CustomDarker(colour) : colour);
    }
  return image;
}

// Eight upright stripes, alternately darker.
platform::Image CustomStripes(uint32_t colour, int32_t w, int32_t h) {
  platform::Image image = MakePicture(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) PutPixel(image, x, y, (x / std::max(1, w / 8)) & 1 ? CustomDarker(colour) : colour);
  return image;
}

struct CustomFile {
  const char* name;
  std::vector<uint32_t> colours;  // a pattern each; its name carries it too
  bool floor;
};

}  // namespace

std::vector<ContentPicture> CustomPatternSprites() {
  const CustomFile files[3] = {{"checks", {0xC03028, 0x2860C0, 0xE0C040}, true},
                               {"slate", {0x506070, 0x8090A0, 0x304030}, true},
                               {"stripes", {0xD0A0A0, 0xA0C0D0, 0xC0D0A0}, false}};
  constexpr std::pair<int32_t, int32_t> floorSizes[3] = {{32, 16}, {64, 32}, {128, 64}};
  constexpr std::pair<int32_t, int32_t> paperSizes[3] = {{16, 58}, {32, 116}, {64, 232}};
  std::vector<ContentPicture> pictures;
  for (const CustomFile& file : files) {
    const std::string stem = std::string("Sprites/Custom/") + file.name;
    std::vector<uint32_t> palette;
    for (const uint32_t c : file.colours) palette.push_back(c), palette.push_back(CustomDarker(c));
    pictures.push_back({stem + "_pal.png", Swatch(palette, static_cast<int32_t>(palette.size()))});
    for (size_t n = 0; n < file.colours.size(); ++n)
      for (int32_t z = 0; z < 3; ++z) {
        const auto [w, h] = (file.floor ? floorSizes : paperSizes)[z];
        pictures.push_back({stem + std::to_string(n + 1) + "_z" + std::to_string(z + 1) + ".png",
                            file.floor ? CustomChecks(file.colours[n], w, h) : CustomStripes(file.colours[n], w, h)});
      }
  }
  return pictures;
}

}  // namespace artgen
