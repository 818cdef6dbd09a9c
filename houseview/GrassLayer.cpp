/*
 * Stores one finished picture per world tile and copies it to the target row by row. At hands out
 * the slot, whose made flag and key tell the caller whether it can be reused. ColumnStarts gives
 * the packed layout of the columns, and Draw relies on it, so a picture has to be drawn with the
 * corner shape and zoom it was made for.
 */
#include "houseview/GrassLayer.h"

#include <algorithm>
#include <cstring>

#include "houseview/SpriteTarget.h"

namespace tova {

GrassTilePicture& GrassLayer::At(int32_t x, int32_t y, int32_t side) {
  if (side <= 0 || x < 0 || y < 0 || x >= side || y >= side) return mLoose;
  if (side != mSide) {
    // Cleared first so that no picture survives under an index that now means another tile.
    // References handed out earlier become invalid here.
    mTiles.clear();
    mTiles.resize(static_cast<size_t>(side) * static_cast<size_t>(side));
    mSide = side;
  }
  return mTiles[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)];
}

void GrassLayer::Clear() {
  for (GrassTilePicture& picture : mTiles) picture.made = false;
  mLoose.made = false;
}

void GrassLayer::Release() {
  // Swapping with an empty vector frees the storage, which clear would keep.
  std::vector<GrassTilePicture>().swap(mTiles);
  mSide = 0;
  mLoose = GrassTilePicture{};
}

int32_t GrassLayer::ColumnStarts(const TileCorners& c, int32_t zoom, int32_t* starts) {
  // The column heights of WalkTileColumns; a column of no rows keeps none.
  const int32_t columns = (8 << zoom) / 4;
  int32_t at = 0;
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t outer = side == 0 ? c.p[0] : c.p[2];
    int32_t count = outer - c.p[3] + 2;
    for (int32_t i = 0; i < columns; ++i) {
      starts[side * columns + i] = at;
      // A negative height takes no room, but the running count stays negative so that later
      // columns still get their proper height. A flat tile at zoom 0 has columns of 2, 6, 2 and 6
      // rows: starts 0, 2, 8, 10 and a total of 16.
      at += std::max(count, 0);
      count += c.p[1] - c.p[3] + 4;
    }
  }
  return at;
}

void GrassLayer::Draw(const GrassTilePicture& picture, int32_t centreX, int32_t y, const TileCorners& corners,
                      int32_t zoom, const ShortRect& clip, uint16_t depth, const SpriteTarget& target) {
  int32_t starts[kMaxColumns];
  ColumnStarts(corners, zoom, starts);
  // Repeats the 16-bit depth four times, so that one 8-byte copy covers a row of the column.
  const uint64_t depths4 = depth * 0x0001000100010001ull;
  const uint16_t* const pixels = picture.pixels.data();
  const GrassOverhang* const overhang = picture.overhang.data();
  const size_t overhangs = picture.overhang.size();
  size_t next = 0;
  WalkTileColumns(centreX, y, corners, zoom, clip, [&](const TileColumn& col, int32_t top, int32_t) {
    const uint16_t* rows = pixels + 4 * static_cast<size_t>(starts[col.ordinal] + col.skipped);
    auto* colourAt = reinterpret_cast<uint8_t*>(target.ColourRow(col.top) + col.x);
    auto* depthAt = reinterpret_cast<uint8_t*>(target.DepthRow(col.top) + col.x);
    for (int32_t r = 0; r < col.count; ++r, colourAt += target.colourPitch, depthAt += target.depthPitch) {
      std::memcpy(colourAt, rows + 4 * r, 8);
      std::memcpy(depthAt, &depths4, 8);
    }
    // Blade tips above the column show only where the column itself does.
    while (next < overhangs && overhang[next].column < col.ordinal) ++next;
    for (; next < overhangs && overhang[next].column == col.ordinal; ++next) {
      // Measured from the column's unclipped top, so clipping does not shift the tips.
      const int32_t py = top + overhang[next].dy;
      if (py < clip.top || py >= clip.bottom) continue;
      target.ColourRow(py)[col.x + overhang[next].offset] = overhang[next].colour;
      target.DepthRow(py)[col.x + overhang[next].offset] = depth;
    }
  });
}

}  // namespace tova
