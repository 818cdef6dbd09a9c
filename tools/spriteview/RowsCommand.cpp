// spriteview rows --data ROOT --lot N [--zoom Z] [--rotation R] [--level L]
// --out OUT.png: loads lot N of the data root and draws its storey rows,
// levels 1 to L, as the house view composes them into an 800x600 picture
// centred on the lot: the ground, floors lit by their rooms and lamps, pools,
// floor shadows and objects through the row drawers, the walls through the
// wall manager; no people. Prints
// `rows lot <n> level <l>: <k> tiles, <m> objects`: the lot's tiles and the
// tiles of the drawn levels that hold an object the rows draw.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "platform/PngFile.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"
#include "world/cFixedWorld.h"

namespace spriteview {

namespace {

constexpr int32_t kRowsWidth = 800, kRowsHeight = 600;

bool RowsWritePicture(const tova::HouseViewer& viewer, const std::string& out) {
  platform::Image image;
  image.width = viewer.Width();
  image.height = viewer.Height();
  image.channels = 3;
  image.pixels.reserve(viewer.Picture().size() * 3);
  for (uint16_t p : viewer.Picture()) {
    uint8_t r, g, b;
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
    image.pixels.insert(image.pixels.end(), {r, g, b});
  }
  std::string error;
  if (!platform::WritePngFile(out, image, &error, platform::Whose::kUserNamed)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Tiles of levels 1..level holding an object the storey rows draw: those
// one tile in from the lot's border.
int RowsCountObjects(const cFixedWorld& world, int32_t level) {
  const ViewBounds& b = world.GetViewBounds();
  int count = 0;
  for (int32_t l = 1; l <= level; ++l)
    for (int32_t y = b.minY + 1; y < b.maxY; ++y)
      for (int32_t x = b.minX + 1; x < b.maxX; ++x) count += world.GetObjectId(TileLocation::At(x, y, l)) != 0;
  return count;
}

}  // namespace

int RunRows(int argc, char** argv) {
  std::string root, out;
  int lot = -1, zoom = 1, rotation = 0, level = 1;
  for (int i = 0; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) root = argv[i + 1];
    else if (std::strcmp(argv[i], "--lot") == 0) lot = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--zoom") == 0) zoom = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--rotation") == 0) rotation = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--level") == 0) level = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else return 2;
  }
  if (root.empty() || out.empty() || lot < 0 || zoom < 1 || zoom > 3 || rotation < 0 || rotation > 3 ||
      level < 1 || level > 2 || argc % 2 != 0)
    return 2;

  tova::HeadlessLot headless(root);
  char name[64];
  std::snprintf(name, sizeof name, "/UserData/Houses/House%02d.iff", lot);
  std::string error;
  if (!headless.Load(root + name, error)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return 1;
  }
  // The scene remaps the lot's custom patterns by its usage records, as the
  // game's house does.
  tova::LotViewScene scene;
  if (!scene.Open(headless, root + name, kRowsWidth, kRowsHeight, error)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return 1;
  }
  tova::HouseViewer& viewer = scene.Viewer();
  viewer.Switches().people = false;
  viewer.SetZoom(zoom, true);
  viewer.SetRotation(rotation, true);
  viewer.SetLevel(level, true);
  viewer.CenterOnLot();
  viewer.Draw();
  if (!RowsWritePicture(viewer, out)) return 1;
  const cFixedWorld& world = headless.Parts().GetWorld();
  std::printf("rows lot %d level %d: %d tiles, %d objects\n", lot, level, world.GetSize() * world.GetSize(),
              RowsCountObjects(world, level));
  return 0;
}

}  // namespace spriteview
