// spriteview terrain --data ROOT --lot N --renderer swatch|gouraud|map
// [--zoom Z] [--rotation R] [--quality Q] --out OUT.png: loads lot N of the
// data root through the headless lot and draws every ground tile with that
// terrain renderer (with the grid overlay, no objects), back to front.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "houseview/ColorSwatch.h"
#include "houseview/GouraudSwatch.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/Terrain.h"
#include "houseview/ZBufferLookup.h"
#include "platform/PngFile.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"

namespace spriteview {

// Sizes the picture from the turned lot, draws the tiles through one cTerrain into 565 colour and
// depth buffers, then converts the colours to RGB.
int RunTerrain(int argc, char** argv) {
  std::string root, out, renderer;
  // The lot starts at -1, outside the accepted range, which makes --lot required; the other
  // numbers have usable defaults.
  int lot = -1, zoom = 1, rotation = 0, quality = 2;
  for (int i = 0; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) root = argv[i + 1];
    else if (std::strcmp(argv[i], "--lot") == 0) lot = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--renderer") == 0) renderer = argv[i + 1];
    else if (std::strcmp(argv[i], "--zoom") == 0) zoom = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--rotation") == 0) rotation = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--quality") == 0) quality = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else return 2;
  }
  // atoi gives 0 for text that is no number, so a bad zoom is refused while a bad rotation or
  // quality reads as 0. The lot limit of 99 keeps the file name to two digits.
  if (root.empty() || out.empty() || lot < 0 || lot > 99 || zoom < 1 || zoom > 3 || rotation < 0 || rotation > 3 ||
      quality < 0 || quality > 2 || (renderer != "swatch" && renderer != "gouraud" && renderer != "map") ||
      argc % 2 != 0)
    return 2;
  // Both the headless lot and the house path below use root with its closing slash.
  if (root.back() != '/') root += '/';
  char name[32];
  // Lot 5 becomes House05.iff.
  std::snprintf(name, sizeof name, "House%02d.iff", lot);
  tova::HeadlessLot headless(root);
  std::string error;
  if (!headless.Load(root + "UserData/Houses/" + name, error)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return 1;
  }
  cRotatableWorld& world = headless.Parts().GetWorld();
  // The turn comes before the bounds and altitudes are read, because those are taken in view
  // coordinates.
  world.SetRotation(rotation, true);
  tova::SetUpPixelPipeline(2);

  // e is half a tile diamond's width and its full height: 16, 32 or 64 pixels for zooms 1 to 3. s
  // turns altitude into pixels by a shift: one step is 4, 8 or 16 pixels.
  const int32_t size = world.GetSize(), e = 8 << zoom, s = zoom + 1;
  int32_t highest = 0;
  // View tiles: the world's grid turned with the view.
  const ViewBounds& bounds = world.GetViewBounds();
  for (int32_t x = bounds.minX; x <= bounds.maxX; ++x)
    for (int32_t y = bounds.minY; y <= bounds.maxY; ++y) {
      const tova::TileCorners c = tova::TileCorners::FromPacked(world.GetAltitudeCorners(tova::TileLocation::At(x, y, 1)));
      // Takes the highest of the tile's four corners. Starting from 0 means ground below zero
      // never shrinks the room kept at the top.
      highest = std::max<int32_t>(highest, *std::max_element(c.p, c.p + 4));
    }
  // The lift is room above the back tile for raised ground, and 16 is an 8 pixel margin on both
  // sides. A flat lot of size 64 at zoom 1 gives width 2064, lift 8 and height 1048.
  const int32_t width = 2 * e * size + 16, lift = (highest + 2) << s, height = e * size + lift + 16;
  std::vector<uint16_t> colour(static_cast<size_t>(width * height), 0), depth(colour.size(), 0xFFFF);
  tova::SetSpriteTarget(tova::SpriteTarget{colour.data(), width * 2, depth.data(), width * 2,
                                           ShortRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)}});
  tova::ZBufferLookup lookup;
  // Built for the same zoom and picture size as the target, which the draws below rely on
  // together.
  lookup.Build(zoom, width, height);

  {
    tova::cTerrain terrain(&world);
    // Only "gouraud" installs a renderer; "swatch" and "map" use the terrain as constructed and
    // differ in the draw call below.
    if (renderer == "gouraud" && !terrain.Install(std::make_unique<tova::cGouraudSwatch>(&world))) {
      std::fprintf(stderr, "spriteview: the Gouraud renderer did not start\n");
      return 1;
    }
    terrain.SetQuality(quality);
    int32_t tiles = 0;
    // The origin is the top corner of view tile (0, 0), centred across the picture and below the
    // lift and the margin.
    const int32_t originX = width / 2, originY = lift + 8;
    // Back to front: the sum of the view coordinates grows towards the viewer.
    for (int32_t sum = 0; sum <= 2 * (size - 1); ++sum)
      for (int32_t vx = std::max(0, sum - size + 1); vx <= std::min(sum, size - 1); ++vx) {
        // Each sum is one screen row of tiles, and the loop limits keep both coordinates on the
        // lot: with size 3 and sum 3, vx runs 1 to 2 and gives (1, 2) and (2, 1).
        const int32_t vy = sum - vx;
        const tova::TileLocation view = tova::TileLocation::At(bounds.minX + vx, bounds.minY + vy, 1);
        // The draw call takes the world tile, while the altitudes are asked for with the view
        // tile; swapping them would go wrong on a turned lot.
        const tova::TileLocation tile = world.ViewToWorld(view);
        const tova::TileCorners corners = tova::TileCorners::FromPacked(world.GetAltitudeCorners(view));
        // Gives the diamond's top corner. At zoom 1, tile (2, 1) lies 16 pixels right of the
        // origin and 24 below it.
        const int32_t screenX = originX + (vx - vy) * e, screenY = originY + (vx + vy) * e / 2;
        tova::SpriteDrawInfo info;
        info.zTables = &lookup;
        info.zoom = zoom;
        // The depth row is the diamond's middle, half its height below the top corner: 8 pixels at
        // zoom 1. Altitude does not enter it.
        info.screenY = screenY + e / 2;
        lookup.PlaceSprite(info, 0);
        const DrawnRect drawn = renderer == "map"
                                    ? terrain.DrawMapTile(info, tile.x, tile.y, screenX, screenY, corners, zoom)
                                    : terrain.DrawTile(info, tile.x, tile.y, screenX, screenY, corners, zoom);
        // Tiles whose draw returns an empty rectangle are left out of the printed count.
        if (!drawn.Empty()) ++tiles;
      }
    std::printf("terrain %s zoom %d rotation %d: %dx%d, tiles %d\n", renderer.c_str(), zoom, rotation, width, height,
                tiles);
  }
  tova::SetSpriteTarget(tova::SpriteTarget{});

  platform::Image image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  // Sized in full beforehand because the split below writes each channel in place: pixel i fills
  // bytes 3i to 3i + 2.
  image.pixels.resize(static_cast<size_t>(width * height * 3));
  for (size_t i = 0; i < colour.size(); ++i)
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, colour[i], image.pixels[3 * i], image.pixels[3 * i + 1],
                             image.pixels[3 * i + 2]);
  if (!platform::WritePngFile(out, image, &error, platform::Whose::kUserNamed)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace spriteview
