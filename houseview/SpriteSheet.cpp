/*
 * Draws contact sheets by decoding frames or shadow masks into tiles of one common pixel form and
 * then composing the tiles on a single image. DrawSpriteSheet picks one of two frame decoders by
 * the entry's kind, while DrawShadowSheet converts mask bytes to grey directly. Both end in
 * SheetImage, which settles every tile's place before it allocates the image, because the sheet's
 * size depends on the whole layout. Alpha 0 in a tile lets the ground show through.
 */
#include "houseview/SpriteSheet.h"

#include <algorithm>

#include "gamedata/GlobalContext.h"
#include "houseview/Decompressor.h"
#include "houseview/FloorShadowMgr.h"
#include "houseview/PalWrap.h"
#include "houseview/SpriteCache.h"
#include "houseview/Sprite2Walk.h"
#include "resfile/TypeCode.h"
#include "resfile/iResFile.h"
#include "ui/graphics/cGZBuffer.h"

namespace tova {

namespace {

constexpr int32_t kSheetMargin = 4;
constexpr int32_t kSheetWidth = 256;
// Limits the memory a frame's header can ask for: 1024 by 1024 pixels of four bytes is 4 MiB.
constexpr int32_t kSheetLargestFrame = 1024;
constexpr uint32_t kSheetGround = 0x303040;

// A decoded frame: 0xAARRGGBB pixels, alpha 0 where nothing is drawn.
struct SheetTile {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

uint32_t SheetColour(uint16_t pixel) {
  uint8_t r, g, b;
  cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, pixel, r, g, b);
  return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

// Reads a signed little-endian word byte by byte, so the frame data needs no alignment.
int16_t SheetWord(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

bool SheetSpriteFrame(const uint8_t* frame, int32_t size, const uint16_t* plain, SheetTile& tile) {
  const ShortRect r{SheetWord(frame), SheetWord(frame + 2), SheetWord(frame + 4), SheetWord(frame + 6)};
  tile.width = r.right - r.left;
  tile.height = r.bottom - r.top;
  if (tile.width <= 0 || tile.height <= 0 || tile.width > kSheetLargestFrame || tile.height > kSheetLargestFrame)
    return false;
  tile.pixels.assign(static_cast<size_t>(tile.width) * tile.height, 0);
  // Index i decodes as 0x100 + i, so that 0 marks "nothing drawn".
  uint16_t marks[256];
  for (int i = 0; i < 256; ++i) marks[i] = static_cast<uint16_t>(0x100 + i);
  RLEDecompressor rows(frame + 10, size - 10, marks, tile.width);
  std::vector<uint16_t> row(static_cast<size_t>(tile.width));
  for (int32_t y = 0; y < tile.height; ++y) {
    // Clears the marks of the row before, which would otherwise show again wherever this row draws
    // nothing.
    std::fill(row.begin(), row.end(), 0);
    uint16_t* start = nullptr;
    // The decompressor keeps its own place in the stream, so rows are taken once each, from the
    // top down.
    rows.DecodeRow16(row.data(), start);
    for (int32_t x = 0; x < tile.width; ++x)
      if (row[x] != 0) tile.pixels[static_cast<size_t>(y) * tile.width + x] = SheetColour(plain[row[x] & 0xFF]);
  }
  return true;
}

bool SheetSprite2Frame(const uint8_t* frame, int32_t size, const uint16_t* plain, SheetTile& tile) {
  // Read as unsigned, a size word of 0xFFFF becomes 65535 and fails the upper limit below.
  tile.width = static_cast<uint16_t>(SheetWord(frame));
  tile.height = static_cast<uint16_t>(SheetWord(frame + 2));
  if (tile.width <= 0 || tile.height <= 0 || tile.width > kSheetLargestFrame || tile.height > kSheetLargestFrame)
    return false;
  tile.pixels.assign(static_cast<size_t>(tile.width) * tile.height, 0);
  // A pixel of every kind of run, at full alpha but for the triples'.
  ForEachSprite2FrameRun<kSprite2AllRuns>(frame, size, [&](const Sprite2Run& r) {
    if (r.row < 0 || r.row >= tile.height) return;
    for (int32_t x = r.column; x < std::min(r.column + r.count, tile.width); ++x) {
      // The payload's layout follows from its stride: a lone byte is the index, while in pairs and
      // triples the index is the second byte. Only triples carry an alpha, as their third.
      const uint8_t* p = r.payload + (x - r.column) * r.stride;
      const uint8_t index = r.stride == 1 ? p[0] : p[1];
      // Alpha runs from 0 to 31, and larger bytes count as 31. It is then scaled to 255, so 16
      // becomes 131.
      const uint8_t alpha = r.stride == 3 ? std::min<uint8_t>(p[2], 31) : 31;
      tile.pixels[static_cast<size_t>(r.row) * tile.width + x] =
          (SheetColour(plain[index]) & 0xFFFFFF) | uint32_t{static_cast<uint8_t>(alpha * 255 / 31)} << 24;
    }
  });
  return true;
}

platform::Image SheetImage(const std::vector<SheetTile>& tiles, int32_t columns) {
  // Lay the tiles out in rows no wider than the sheet (or `columns` a row).
  int32_t width = kSheetMargin, x = kSheetMargin, y = kSheetMargin, rowHeight = 0, inRow = 0;
  std::vector<std::pair<int32_t, int32_t>> places;
  const int32_t limit = columns > 0 ? INT32_MAX : kSheetWidth;
  for (const SheetTile& t : tiles) {
    // An empty row takes its tile whatever the width, so a tile wider than the sheet gets a row to
    // itself and widens the image. With the 256 limit, three tiles 100 wide start at 4, 108 and
    // then 4 again, as the third would reach 316.
    if (inRow > 0 && (x + t.width + kSheetMargin > limit || (columns > 0 && inRow == columns))) {
      x = kSheetMargin;
      y += rowHeight + kSheetMargin;
      rowHeight = 0;
      inRow = 0;
    }
    places.emplace_back(x, y);
    x += t.width + kSheetMargin;
    // x already includes the margin after the tile, so the furthest x is the full width.
    width = std::max(width, x);
    rowHeight = std::max(rowHeight, t.height);
    ++inRow;
  }
  platform::Image image;
  image.width = width;
  // With no tiles this still gives a small image of plain ground, 4 by 8 pixels.
  image.height = y + rowHeight + kSheetMargin;
  image.channels = 3;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
  for (size_t i = 0; i < image.pixels.size(); i += 3) {
    image.pixels[i] = static_cast<uint8_t>(kSheetGround >> 16);
    image.pixels[i + 1] = static_cast<uint8_t>(kSheetGround >> 8);
    image.pixels[i + 2] = static_cast<uint8_t>(kSheetGround);
  }
  for (size_t t = 0; t < tiles.size(); ++t)
    for (int32_t ty = 0; ty < tiles[t].height; ++ty)
      for (int32_t tx = 0; tx < tiles[t].width; ++tx) {
        const uint32_t p = tiles[t].pixels[static_cast<size_t>(ty) * tiles[t].width + tx];
        const uint32_t a = p >> 24;
        uint8_t* out = &image.pixels[(static_cast<size_t>(places[t].second + ty) * image.width + places[t].first + tx) * 3];
        for (int c = 0; c < 3; ++c) {
          const uint32_t over = (p >> (16 - 8 * c)) & 0xFF;
          // Mixes the tile over what is there in whole numbers: 200 at alpha 131 over the ground's
          // red of 48 gives 126.
          out[c] = static_cast<uint8_t>((over * a + out[c] * (255 - a)) / 255);
        }
      }
  return image;
}

}  // namespace

std::vector<int32_t> ListSpriteIds(SpriteCache& cache) {
  std::vector<int32_t> ids;
  iResFile* file = cache.GetFile();
  if (file == nullptr || !file->IsOpen()) return ids;
  for (const ResType type : {TypeCode("SPR#"), TypeCode("SPR2")}) {
    const int count = file->CountResources(type);
    // Resource indices start at one, so the count itself is the last index.
    for (int i = 1; i <= count; ++i) {
      MemHandle h = file->GetIndexedResource(type, i, nullptr);
      ResId id = 0;
      if (h != nullptr && file->GetId(h, id) == 0) ids.push_back(id);
    }
  }
  std::sort(ids.begin(), ids.end());
  // Removes only neighbouring repeats, so the sort has to come first. An id held under both types
  // is listed once.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

platform::Image DrawSpriteSheet(SpriteCache& cache, const std::vector<int32_t>& ids) {
  std::vector<SheetTile> tiles;
  for (int32_t id : ids) {
    SpriteCacheEntry* entry = cache.Find(id);
    if (entry == nullptr) continue;
    PalWrap* palette = entry->GetPalette();
    // Only 'SPR2' entries fall back to the global palette; others without one are skipped below.
    if (palette == nullptr && entry->IsSprite2() && gGlobalContext != nullptr) palette = gGlobalContext->palette;
    if (palette == nullptr) continue;
    for (int32_t f = 0; f < entry->GetFramesPerChannel(); ++f) {
      int32_t size = 0;
      const uint8_t* frame = entry->GetFrame(0, f, &size);
      SheetTile tile;
      if (frame == nullptr) continue;
      // Looks up colours in the plain table for both kinds; a frame whose size is refused adds no
      // tile.
      const bool drawn = entry->IsSprite2() ? SheetSprite2Frame(frame, size, palette->GetTable(PalWrap::kPlain), tile)
                                            : SheetSpriteFrame(frame, size, palette->GetTable(PalWrap::kPlain), tile);
      if (drawn) tiles.push_back(std::move(tile));
    }
  }
  return SheetImage(tiles, 0);
}

platform::Image DrawShadowSheet(FloorShadowMgr& manager, int32_t& count) {
  std::vector<SheetTile> tiles;
  for (int mask = 0; mask < 256; ++mask) {
    const MaskImage* image = manager.Get(static_cast<uint8_t>(mask), 0);
    // The zero width is skipped here because the height below is found by dividing by it.
    if (image == nullptr || image->width == 0) continue;
    SheetTile tile;
    tile.width = image->width;
    // Takes the height from the bytes present: 5000 pixels at width 100 make 50 rows.
    tile.height = static_cast<int32_t>(image->pixels.size() / static_cast<size_t>(image->width));
    tile.pixels.resize(image->pixels.size());
    for (size_t i = 0; i < image->pixels.size(); ++i) {
      // Outside the diamond stays ground; inside, unshaded is light.
      const uint8_t v = image->pixels[i];
      tile.pixels[i] = v == 255 ? 0 : 0xFF000000u | uint32_t{v} << 16 | uint32_t{v} << 8 | v;
    }
    tiles.push_back(std::move(tile));
  }
  // Counts the tiles drawn, not the masks asked for. Masks without an image leave no gap, so a
  // tile's place on the sheet equals its mask number only while none before it is left out.
  count = static_cast<int32_t>(tiles.size());
  return SheetImage(tiles, 16);
}

}  // namespace tova
