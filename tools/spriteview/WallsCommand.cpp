// spriteview walls --data ROOT [--zoom Z] [--lamps K] --out OUT.png: draws a
// 4 x 4 floored room of the built-in floor tile and wall patterns (the floors
// and walls files of the data root), with walls along its two back edges,
// lit by K lamps (0..2) through the light map, and the tile grid over the
// floor. The walls are the plain wall piece of the walls file with its first
// wallpaper, standing upright as the house view stands them; a walls file
// with only the plain wall of each zoom and its paper is drawn from those.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/LightMapSet.h"
#include "houseview/LightingSettings.h"
#include "houseview/PixelFormats.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/WallFloorDraws.h"
#include "houseview/ZBufferLookup.h"
#include "platform/PngFile.h"
#include "ui/graphics/cGZBuffer.h"

namespace spriteview {

namespace {

constexpr int32_t kWallsRoom = 4;

struct WallsLamp {
  int32_t x, y;
};

// The entry of a room tile: the offsets of the tile from each lamp.
TileLight WallsTileLight(int32_t x, int32_t y, int32_t lamps) {
  static const WallsLamp kLamps[2] = {{1, 1}, {3, 2}};
  TileLight cell = kNoTileLight;
  for (int32_t k = 0; k < lamps; ++k) {
    cell.offset[2 * k] = static_cast<int8_t>(x - kLamps[k].x);
    cell.offset[2 * k + 1] = static_cast<int8_t>(y - kLamps[k].y);
  }
  return cell;
}

// The walls file's straight plain piece of a zoom and its first wallpaper;
// false when the file holds the plain wall alone (shape z, paper 100 + z).
struct WallsPieces {
  int32_t shape = 0, paper = 0;
};
bool FindWallsPieces(tova::SpriteCache& walls, int32_t zoom, WallsPieces& found) {
  found.shape = 512 * (zoom - 1) + 2;
  if (walls.Find(found.shape) == nullptr) return false;
  // Wallpaper n of a zoom is sprite n + 1536 + 256 (zoom - 1); 255 is the
  // fallback pattern.
  for (int32_t n = 1; n <= 255; ++n)
    if (walls.Find(n + 1536 + 256 * (zoom - 1)) != nullptr) {
      found.paper = n + 1536 + 256 * (zoom - 1);
      return true;
    }
  found.paper = found.shape;
  return true;
}

}  // namespace

int RunWalls(int argc, char** argv) {
  std::string root, out;
  int zoom = 3, lamps = 0;
  for (int i = 0; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) root = argv[i + 1];
    else if (std::strcmp(argv[i], "--zoom") == 0) zoom = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--lamps") == 0) lamps = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else return 2;
  }
  if (root.empty() || out.empty() || zoom < 1 || zoom > 3 || lamps < 0 || lamps > 2 || argc % 2 != 0) return 2;
  tova::SpriteCache floors(root + "/GameData/floors");
  tova::SpriteCache walls(root + "/GameData/walls");
  if (!floors.IsOpen() || !walls.IsOpen()) {
    std::fprintf(stderr, "spriteview: cannot open the floors and walls files in %s\n", root.c_str());
    return 1;
  }
  tova::FillShadeTables(tova::kPixelLayout565);
  tova::BuildBlendTable();
  // The light map in a scratch file beside the picture, not the data root's.
  tova::LightMapSet lights;
  const std::filesystem::path cache = out + ".lightmap";
  lights.SetCachePath(cache.string());
  const bool built = lights.MakeTables();
  std::error_code ignored;
  std::filesystem::remove(cache, ignored);
  if (!built) {
    std::fprintf(stderr, "spriteview: cannot build the light map\n");
    return 1;
  }

  const int32_t half = 16 << (zoom - 1), storey = 58 << (zoom - 1);
  const int32_t width = 2 * half * (kWallsRoom + 1), height = half * (kWallsRoom + 1) + storey + 8;
  std::vector<uint16_t> colour(static_cast<size_t>(width * height), 0x2104), depth(colour.size(), 0xFFFF);
  tova::SpriteTarget target{colour.data(), width * 2, depth.data(), width * 2,
                            ShortRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)}};
  tova::SetSpriteTarget(target);
  tova::ZBufferLookup lookup;
  lookup.Build(zoom, width, height);
  const uint8_t lampEffects = tova::gLampEffects;
  tova::gLampEffects = 1;

  // Tile (x, y)'s diamond box: x grows to the lower right, y to the lower left.
  const int32_t originX = half * kWallsRoom - half, originY = storey + 4;
  const auto boxOf = [&](int32_t x, int32_t y, int32_t& left, int32_t& top) {
    left = originX + (x - y) * half;
    top = originY + (x + y) * half / 2;
  };
  const auto infoAt = [&](int32_t row) {
    tova::SpriteDrawInfo info;
    info.zTables = &lookup;
    info.zoom = zoom;
    info.screenY = row;
    lookup.PlaceSprite(info, 0);
    info.SetShade(0.5f);
    return info;
  };
  const int32_t tileId = 256 * (zoom - 1);
  for (int32_t y = 0; y < kWallsRoom; ++y)
    for (int32_t x = 0; x < kWallsRoom; ++x) {
      int32_t left = 0, top = 0;
      boxOf(x, y, left, top);
      tova::SpriteDrawInfo info = infoAt(top + half);
      tova::FloorSpriteArgs floor;
      floor.id = tileId;
      floor.x = left;
      floor.y = top;
      floor.lights = WallsTileLight(x, y, lamps);
      floor.lightMap = &lights;
      tova::DrawFloorSprite(floors, floor, info);
      tova::DrawTileGridSprite(floors, tileId, 0, left, top, info);
    }
  // The back walls: along the upper-right edges of row y = 0 (side 0) and
  // the upper-left edges of column x = 0 (side 1).
  WallsPieces pieces;
  const bool piecesFile = FindWallsPieces(walls, zoom, pieces);
  for (int32_t i = 0; i < kWallsRoom; ++i)
    for (int32_t side = 0; side < 2; ++side) {
      const int32_t x = side == 0 ? i : 0, y = side == 0 ? 0 : i;
      int32_t left = 0, top = 0;
      boxOf(x, y, left, top);
      tova::WallDrawArgs wall;
      wall.shapeCache = &walls;
      wall.colourCache = &walls;
      // Either stands on the row of the tile's middle.
      tova::SpriteDrawInfo info = infoAt(top + half / 2);
      if (piecesFile) {
        // A piece is anchored at the tile's front corner; its frame 1 runs
        // along the tile's upper-right edge and is moved right by a step,
        // as the wall manager moves it.
        wall.shapeId = pieces.shape;
        wall.colourId = pieces.paper;
        wall.frame = 1 - side;
        wall.x = left + half + (side == 0 ? half : 0);
        wall.y = top + half;
        wall.upright = true;
      } else {
        wall.shapeId = zoom;
        wall.colourId = 100 + zoom;
        wall.frame = side;
        wall.x = side == 0 ? left + half : left;
        wall.y = top - storey;
      }
      wall.lights = WallsTileLight(x, y, lamps);
      // Row y = 0's walls stand on the tiles' sides toward y - 1, column
      // x = 0's on their sides toward x - 1.
      wall.side = side == 0 ? kWallSide2 : kWallSide1;
      wall.lightMap = &lights;
      tova::DrawWall(wall, info);
    }
  tova::gLampEffects = lampEffects;
  tova::SetSpriteTarget(tova::SpriteTarget{});

  platform::Image image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  image.pixels.resize(static_cast<size_t>(width * height * 3));
  for (size_t i = 0; i < colour.size(); ++i)
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, colour[i], image.pixels[3 * i], image.pixels[3 * i + 1],
                             image.pixels[3 * i + 2]);
  std::printf("walls zoom %d lamps %d\n", zoom, lamps);
  std::string error;
  if (!platform::WritePngFile(out, image, &error, platform::Whose::kUserNamed)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace spriteview
