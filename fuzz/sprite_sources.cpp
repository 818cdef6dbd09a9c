// The sprite description reader on arbitrary text: it must accept or refuse
// with a "fuzz.sprite..." error, never crash. Pictures are looked up where
// the run stands and in an art folder that is not there, so names beside
// the description and names in artgen's folder both go down the reading
// path and fail cleanly.
#include "tools/contentc/SpriteSources.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ContentFile> files;
  std::vector<PaletteFileOutput> palettes;
  std::string error;
  if (!ParseSpriteSource("fuzz.sprite", text, files, palettes, error, "no-such-art-folder") &&
      error.rfind("fuzz.sprite", 0) != 0)
    std::abort();
  return 0;
}
