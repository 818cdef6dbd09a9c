/*
 * Gives wallpapers their own reading of descriptor names, their own sprite numbers and a walk over
 * the wall cells of both levels. LookUpWallSprite packs a file index above a sprite id, and
 * WallSpriteSource takes the number apart again, so the two must agree on kWallFileShift. MarkUsed
 * and Remap share one face walk, so the papers that get marked are the same ones that get
 * renumbered.
 */
#include "houseview/PatternCatalog.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {

const PatternCatalogTraits kWallpaperCatalogTraits = {
    "walls", 135, 137, 0, 30, 248, 255, "Walls", ".WLL", 31, 200, TypeCode("SPR#"), 1536, TypeCode("WALm"),
};

// Only digits and capital A to F count; another character, a small letter included, reads as 0.
uint32_t WallpaperCatalogHex(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  return 0;
}

uint32_t WallpaperCatalogColour(const std::string& s, size_t r, size_t g, size_t b) {
  auto pair = [&](size_t at) { return WallpaperCatalogHex(s[at]) * 16 + WallpaperCatalogHex(s[at + 1]); };
  // Red ends up in the top byte and the lowest byte stays 0: the pairs 10, 20, 30 give 0x10203000.
  return ((pair(r) << 16) | (pair(g) << 8) | pair(b)) << 8;
}

// The wallpaper faces of a wall cell: on a diagonal tile paper1 (and style1)
// hold the half-tile floors, and only the diagonal's two faces are papers.
template <class Visit>
void WallpaperCatalogFaces(WallCell& cell, Visit visit) {
  if (cell.mask == 0) return;
  if (cell.mask & kWallDiagonals) {
    visit(cell.paper8);
    visit(cell.paper4);
    return;
  }
  visit(cell.paper1);
  visit(cell.paper2);
  visit(cell.paper4);
  visit(cell.paper8);
}

}  // namespace

WallpaperCatalog::WallpaperCatalog() : PatternCatalog(kWallpaperCatalogTraits) {}

// The length test comes before any character is read, so the last pair (at 5 or 7) lies inside the
// name. Custom names have one character between the pairs, hence 1, 4, 7. Another length gives 0.
uint32_t WallpaperCatalog::ParseWallpaperDescriptor(const std::string& name, bool custom) {
  if (!custom && name.size() == 7) return WallpaperCatalogColour(name, 1, 3, 5);
  if (custom && name.size() == 9) return WallpaperCatalogColour(name, 1, 4, 7);
  return 0;
}

uint32_t WallpaperCatalog::ParseDescriptor(const std::string& name, bool custom) const {
  return ParseWallpaperDescriptor(name, custom);
}

bool WallpaperCatalog::LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const {
  // A negative id means there is no sprite; the caller's value is then left as it was.
  const int32_t id = GetSprite(pattern, zoom);
  if (id < 0) return false;
  sprite = id | (GetEntry(pattern).fileIndex << kWallFileShift);
  return true;
}

SpriteCache* WallpaperCatalog::WallSpriteSource(int32_t sprite, SpriteCache* builtIn, int32_t& id) const {
  id = sprite & ((1 << kWallFileShift) - 1);
  const int32_t fileIndex = sprite >> kWallFileShift;
  // File index 0 stands for the built-in cache. A negative number is passed on whole, not cut to
  // its low bits.
  if (sprite < 0 || fileIndex == 0) {
    id = sprite;
    return builtIn;
  }
  return GetSpriteCache(fileIndex);
}

void WallpaperCatalog::MarkUsed(cFixedWorld& world, bool used[kEntries]) const {
  const int32_t size = world.GetSize();
  for (int32_t level = 1; level <= 2; ++level) {
    WallLayer* walls = world.Walls(level);
    if (walls == nullptr || !walls->HasData()) continue;
    // Entries are only ever set here, so the caller clears the array first.
    for (int32_t x = 0; x < size; ++x)
      for (int32_t y = 0; y < size; ++y) WallpaperCatalogFaces(walls->At(x, y), [&](uint8_t& p) { used[p] = true; });
  }
}

void WallpaperCatalog::Remap(cFixedWorld& world, const uint8_t table[kEntries]) const {
  const int32_t size = world.GetSize();
  for (int32_t level = 1; level <= 2; ++level) {
    WallLayer* walls = world.Walls(level);
    if (walls == nullptr || !walls->HasData()) continue;
    for (int32_t x = 0; x < size; ++x)
      for (int32_t y = 0; y < size; ++y)
        WallpaperCatalogFaces(walls->At(x, y), [&](uint8_t& p) { p = Remapped(p, table); });
  }
}

}  // namespace tova
