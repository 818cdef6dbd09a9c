/*
 * Adapts the general pattern catalogue to floors: it reads the descriptor in a floor's name,
 * builds the shadow managers on demand, and finds or renumbers the floor entries a world uses.
 * MarkUsed and Remap walk both storeys under the same conditions, so the entries counted as used
 * sit in the same places that are later rewritten. A change to one walk has to be made in the
 * other.
 */
#include "houseview/FloorShadowMgr.h"
#include "houseview/PatternCatalog.h"
#include "houseview/SpriteCache.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {

const PatternCatalogTraits kFloorCatalogTraits = {
    "floors", 134, 136, 1, 29, 1, 0, "Floors", ".FLR", 65, 254, TypeCode("SPR2"), 0, TypeCode("FLRm"),
};

// A hexadecimal digit of a descriptor: digits and upper-case A-F, anything
// else counts 0.
uint32_t FloorCatalogHex(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  return 0;
}

uint32_t FloorCatalogPair(const std::string& s, size_t at) {
  return FloorCatalogHex(s[at]) * 16 + FloorCatalogHex(s[at + 1]);
}

// Stands for no single floor: on a tile with a diagonal wall it sends the reader to the wall cell
// for the two halves.
constexpr uint8_t kFloorSplitTile = 255;

}  // namespace

FloorCatalog::FloorCatalog() : PatternCatalog(kFloorCatalogTraits) {}

FloorCatalog::~FloorCatalog() = default;

// The kind goes in the low 8 bits and the colour in the 24 above. The pairs are read at offsets 2,
// 5 and 8 and the characters between them are ignored, so "C FF 80 0A" gives 0xFF800A03. A name
// shorter than ten characters yields the kind alone.
uint32_t FloorCatalog::ParseFloorDescriptor(const std::string& name) {
  uint32_t kind = 0;
  if (!name.empty()) kind = name[0] == 'C' ? 3 : name[0] == 'M' ? 1 : name[0] == 'S' ? 2 : 0;
  if (name.size() < 10) return kind;
  const uint32_t colour = (FloorCatalogPair(name, 2) << 16) | (FloorCatalogPair(name, 5) << 8) | FloorCatalogPair(name, 8);
  return (colour << 8) | kind;
}

uint32_t FloorCatalog::ParseDescriptor(const std::string& name, bool) const { return ParseFloorDescriptor(name); }

FloorShadowMgr* FloorCatalog::GetFloorShadowMgr(int32_t zoom) {
  if (zoom < 1 || zoom > 3) return nullptr;
  if (!mShadowsBuilt) {
    // Set before the attempt, so later calls go straight to the stored managers, which may be
    // null.
    mShadowsBuilt = true;
    SpriteCache* floors = GetSpriteCache(0);
    if (floors != nullptr && floors->IsOpen()) floors->BuildFloorShadows(mShadows);
  }
  // BuildFloorShadows stores the managers in the same reversed order, with zoom 3 at index 0.
  return mShadows[3 - zoom].get();
}

// Floors of both storeys, and on a tile split by a diagonal wall the two
// half-tile floors its wall cell keeps (half 0 in paper1, half 1 in style1).
void FloorCatalog::MarkUsed(cFixedWorld& world, bool used[kEntries]) const {
  const int32_t size = world.GetSize();
  for (int32_t level = 1; level <= 2; ++level) {
    c2DArray<uint8_t>* floors = world.Floors(level);
    WallLayer* walls = world.Walls(level);
    if (floors == nullptr || !floors->HasData()) continue;
    for (int32_t x = 0; x < size; ++x)
      for (int32_t y = 0; y < size; ++y) {
        const uint8_t floor = floors->At(x, y);
        used[floor] = true;
        if (floor != kFloorSplitTile || walls == nullptr || !walls->HasData()) continue;
        const WallCell& cell = walls->At(x, y);
        if (cell.mask & kWallDiagonals) {
          used[cell.paper1] = true;
          used[cell.style1] = true;
        }
      }
  }
}

void FloorCatalog::Remap(cFixedWorld& world, const uint8_t table[kEntries]) const {
  const int32_t size = world.GetSize();
  for (int32_t level = 1; level <= 2; ++level) {
    c2DArray<uint8_t>* floors = world.Floors(level);
    WallLayer* walls = world.Walls(level);
    if (floors == nullptr || !floors->HasData()) continue;
    for (int32_t x = 0; x < size; ++x)
      for (int32_t y = 0; y < size; ++y) {
        uint8_t& floor = floors->At(x, y);
        // The split marker itself is left alone, since renumbering it would cut the tile off from
        // the two floors in its wall cell.
        if (floor != kFloorSplitTile) {
          floor = Remapped(floor, table);
          continue;
        }
        if (walls == nullptr || !walls->HasData()) continue;
        WallCell& cell = walls->At(x, y);
        if (!(cell.mask & kWallDiagonals)) continue;
        cell.paper1 = Remapped(cell.paper1, table);
        cell.style1 = Remapped(cell.style1, table);
      }
  }
}

}  // namespace tova
