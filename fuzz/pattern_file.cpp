// Arbitrary bytes as a custom floor file (".FLR"): the floor catalogue loads
// it beside nothing else, and every pattern it took has its sprites decoded.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzScratch.h"
#include "houseview/PatternCatalog.h"
#include "houseview/SpriteCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = fuzz::ScratchFolder::Path() + "/pattern-root";
  static const bool made = std::filesystem::create_directories(root + "/GameData/Floors");
  (void)made;
  fuzz::WriteInput("pattern-root/GameData/Floors/input.FLR", data, size);
  tova::FloorCatalog floors;
  floors.Load(root);
  for (int32_t index = 65; index <= 254 && floors.IsLoaded(index); ++index)
    if (tova::SpriteCache* cache = floors.GetSpriteCacheOf(index))
      for (int32_t zoom = 1; zoom <= 3; ++zoom) {
        const int32_t id = floors.GetSprite(index, zoom);
        for (int32_t frame = 0; frame < cache->GetFrameCount(id) && frame < 4; ++frame) cache->GetFrameBounds(id, frame);
      }
  return 0;
}
