// Arbitrary bytes as the grass swatch's parameter text: read, then the
// colour tables, blade sets and one tile drawn with whatever they gave.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "houseview/ColorSwatch.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "world/cFixedWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  static cFixedWorld world(8);
  static std::vector<uint16_t> colour(96 * 64), depth(96 * 64);
  tova::SetUpPixelPipeline(2);
  tova::cColorSwatch swatch(&world);
  swatch.Params().ReadText(std::string(reinterpret_cast<const char*>(data), size));
  swatch.SetQuality(size % 3 == 0 ? 1 : 2);
  if (!swatch.Init()) return 0;
  swatch.ColorTableDump();
  tova::SetSpriteTarget(tova::SpriteTarget{colour.data(), 96 * 2, depth.data(), 96 * 2, ShortRect{0, 0, 64, 96}});
  tova::SpriteDrawInfo info;
  info.zoom = 1 + static_cast<int32_t>(size % 3);
  const tova::TileCorners corners = tova::TileCorners::FromPacked(0x02010203u);
  swatch.BeginTile(info, 3, 3, corners);
  swatch.DrawTile(48, 40, corners, info.zoom);
  tova::SetSpriteTarget(tova::SpriteTarget{});
  return 0;
}
