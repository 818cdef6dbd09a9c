// spriteview rows --data ROOT --lot N [--zoom Z] [--rotation R] [--level L]
// --out OUT.png: loads lot N of the data root and draws its storey rows,
// levels 1 to L, through the row drawers into an 800x600 picture centred on
// the lot: floors (unlit), pools and floor shadows. The ground is a plain
// grass diamond per tile; walls, terrain relief and object sprites belong
// to the view's own draws and are left out here. Prints
// `rows lot <n> level <l>: <k> tiles, <m> objects`.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "houseview/BlendTables.h"
#include "houseview/FloorShadowApply.h"
#include "houseview/PalWrap.h"
#include "houseview/PatternCatalogs.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteMask.h"
#include "houseview/SpriteTarget.h"
#include "houseview/StoreyRows.h"
#include "houseview/ZBufferLookup.h"
#include "resfile/IFFResFile2.h"
#include "platform/PngFile.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"

namespace spriteview {

namespace {

constexpr int32_t kRowsWidth = 800, kRowsHeight = 600;
constexpr uint16_t kRowsMissingFloor = 0x8410;

class RowsPicture : public tova::iRowDraws, public tova::iRowObjects {
 public:
  explicit RowsPicture(int32_t zoom) : mZoom(zoom) {
    tova::SpriteTarget target{colour.data(), kRowsWidth * 2, depth.data(), kRowsWidth * 2,
                              ShortRect{0, 0, kRowsHeight, kRowsWidth}};
    tova::SetSpriteTarget(target);
  }
  ~RowsPicture() override { tova::SetSpriteTarget(tova::SpriteTarget{}); }

  // Floor frames hold bare palette indices, which only the lit floor draw
  // of the view renders; here they are copied unlit, index by index.
  void DrawFloor(tova::SpriteCache& cache, int32_t sprite, int32_t frame, const tova::SpriteDrawInfo& info,
                 const TileLight&, const tova::FloorHalf&) override {
    tova::SpriteCacheEntry* entry = cache.Find(sprite);
    int32_t size = 0, width = 0, height = 0;
    const uint8_t* data = entry != nullptr ? entry->GetFrame(0, frame, &size) : nullptr;
    tova::PalWrap* palette = entry != nullptr ? entry->GetPalette() : nullptr;
    const uint16_t* colours = palette != nullptr ? palette->GetTable(tova::PalWrap::kPlain) : nullptr;
    if (data == nullptr || colours == nullptr || !tova::GetSpriteMaskSize(data, size, width, height)) {
      // A pattern whose picture is missing shows as a plain grey tile.
      FillDiamond(info.screenX, info.screenY, kRowsMissingFloor);
      Count(info);
      return;
    }
    const uint8_t transparent = data[10];
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), transparent);
    tova::DecodeSpriteMask(data, size, pixels.data(), width, height);
    for (int32_t row = 0; row < height; ++row)
      for (int32_t column = 0; column < width; ++column) {
        const uint8_t index = pixels[static_cast<size_t>(row * width + column)];
        const int32_t x = info.screenX + column, y = info.screenY + row;
        if (index == transparent || x < 0 || y < 0 || x >= kRowsWidth || y >= kRowsHeight) continue;
        colour[static_cast<size_t>(y * kRowsWidth + x)] = colours[index];
      }
    Count(info);
  }
  // A grass diamond, a little lighter on every other tile.
  void DrawTerrain(TileLocation tile, const tova::SpriteDrawInfo& info, bool mapTile) override {
    if (mapTile) return;
    FillDiamond(info.screenX, info.screenY, ((tile.x + tile.y) & 1) ? 0x3D07 : 0x3CA6);
    Count(info);
  }
  void DrawFloorShadow(const tova::MaskImage& image, int32_t x, int32_t y, int32_t level) override {
    tova::CompositionView view{colour.data(), kRowsWidth, nullptr, 0, {0, 0, kRowsWidth, kRowsHeight}};
    tova::ApplyFloorShadow(view, image, x, y, level, 0, nullptr);
  }
  void GetChain(int32_t objectId, std::vector<tova::RowObject>& out) override {
    tova::RowObject o;
    o.id = objectId;
    o.viewTile = mCurrent;
    out.push_back(o);
  }
  void DrawObject(const tova::RowObject&, tova::SpriteDrawInfo&, bool) override { ++objects; }

  void SetCurrent(TileLocation t) { mCurrent = t; }
  std::vector<uint16_t> colour = std::vector<uint16_t>(kRowsWidth * kRowsHeight, 0);
  std::vector<uint16_t> depth = std::vector<uint16_t>(kRowsWidth * kRowsHeight, 0xFFFF);
  std::set<std::pair<int32_t, int32_t>> tiles;
  int32_t objects = 0;

 private:
  // The tile's diamond with its bounding box's top left at (left, top).
  void FillDiamond(int32_t left, int32_t top, uint16_t fill) {
    const int32_t hw = 8 << mZoom, hh = 4 << mZoom;
    for (int32_t row = 0; row < 2 * hh; ++row) {
      const int32_t y = top + row;
      const int32_t half = (row < hh ? row + 1 : 2 * hh - row) * hw / hh;
      if (y < 0 || y >= kRowsHeight) continue;
      for (int32_t x = left + hw - half; x < left + hw + half; ++x)
        if (x >= 0 && x < kRowsWidth) colour[static_cast<size_t>(y * kRowsWidth + x)] = fill;
    }
  }
  void Count(const tova::SpriteDrawInfo& info) {
    tiles.insert({static_cast<int32_t>(info.x) >> 4, static_cast<int32_t>(info.y) >> 4});
  }
  int32_t mZoom;
  TileLocation mCurrent;
};

bool RowsWritePicture(const std::vector<uint16_t>& colour, const std::string& out) {
  platform::Image image;
  image.width = kRowsWidth;
  image.height = kRowsHeight;
  image.channels = 3;
  image.pixels.reserve(colour.size() * 3);
  for (uint16_t p : colour) {
    uint8_t r, g, b;
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
    image.pixels.insert(image.pixels.end(), {r, g, b});
  }
  std::string error;
  if (!platform::WritePngFile(out, image, &error)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return false;
  }
  return true;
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
  headless.FindRooms();
  tova::PatternCatalogs catalogs;
  catalogs.Load(root);
  // The lot was read by a house without the catalogues: remap its custom
  // patterns by its usage records now, as the game's house would have.
  cFixedWorld& world = headless.Parts().GetWorld();
  {
    IFFResFile2 file;
    if (file.Open(root + name) == 0) {
      catalogs.LoadPatterns(file, world);
      file.Close();
    }
  }
  world.SetRotation(rotation, false);
  tova::FillShadeTables(2);
  tova::BuildBlendTable();

  RowsPicture picture(zoom);
  tova::RowContext context;
  context.world = &world;
  context.floorCatalog = &catalogs.Floors();
  context.draws = &picture;
  context.objects = &picture;
  context.settings.zoom = zoom;
  context.settings.rotation = rotation;
  context.settings.viewLevel = level;
  // Under a rotation the lot's view tiles lie elsewhere in the 64-tile grid.
  const ViewBounds& bounds = world.GetViewBounds();
  const int32_t size = world.GetSize();
  const int32_t hw = 8 << zoom, hh = 4 << zoom;
  const int32_t ox = kRowsWidth / 2, oy = kRowsHeight / 2 - size * hh;
  for (int32_t l = 1; l <= level; ++l) {
    for (int32_t j = 0; j < size; ++j) {
      tova::RowRequest row;
      row.first = TileLocation::At(bounds.minX, bounds.minY + j, l);
      row.count = size;
      row.level = l;
      row.screenX = ox - j * hw - hw;
      row.screenY = oy + j * hh - (l - 1) * tova::ZBufferLookup::GetStoreyHeight(zoom);
      row.screenStepX = hw;
      row.screenStepY = hh;
      if (l == 1) tova::GroundRowDrawer(context).DrawRow(row);
      for (int32_t i = 0; i < size; ++i) {
        tova::RowRequest one = row;
        one.first = TileLocation::At(bounds.minX + i, bounds.minY + j, l);
        one.count = 1;
        one.screenX = row.screenX + i * hw;
        one.screenY = row.screenY + i * hh;
        picture.SetCurrent(one.first);
        tova::StoreyRowDrawer(context).DrawRow(one);
      }
    }
  }
  if (!RowsWritePicture(picture.colour, out)) return 1;
  std::printf("rows lot %d level %d: %d tiles, %d objects\n", lot, level, static_cast<int>(picture.tiles.size()),
              picture.objects);
  return 0;
}

}  // namespace spriteview
