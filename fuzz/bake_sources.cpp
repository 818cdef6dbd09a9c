// The bake description reader on arbitrary text: it must refuse or accept,
// never crash; an accepted model of a small size is rendered at the far
// zoom in every turn, and each picture must be whole.
#include "tools/artbake/BakeModel.h"
#include "tools/artbake/SpriteBaker.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  artbake::BakeModel model;
  std::string error;
  // No folder: mesh and texture names are looked up where the run stands.
  if (!artbake::ParseBakeSource("fuzz.bake", text, "", model, error)) {
    if (error.rfind("fuzz.bake", 0) != 0) std::abort();
    return 0;
  }
  if (model.TriangleCount() == 0 || model.PartCount() <= 0) std::abort();
  if (model.TriangleCount() > 200) return 0;
  for (int32_t turn = 0; turn < 4; ++turn) {
    const std::vector<artbake::BakedImage> images = artbake::RenderModel(model, 1, turn);
    if (images.size() != static_cast<size_t>(model.PartCount())) std::abort();
    for (const artbake::BakedImage& image : images) {
      const size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
      if (image.depth.size() != n || image.colour.size() != n || image.alpha.size() != n) std::abort();
    }
  }
  return 0;
}
