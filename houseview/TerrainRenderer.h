// The ground of the lot is painted tile by tile by a replaceable terrain
// renderer; cTerrain (Terrain.h) owns the current one. This is their common
// base: the tile's column walk (a diamond filled in columns 4 pixels wide,
// the left half from its left corner, the right half from its right corner,
// both towards the middle) and the 11 x 11 light table of slopes.
#pragma once

#include <algorithm>
#include <cstdint>

#include "resfile/ResUtil.h"
#include "simulation/ObjectDrawing.h"

class cFixedWorld;

namespace tova {

struct SpriteDrawInfo;

// Corner heights in view order: p0 left, p1 top, p2 right, p3 bottom.
struct TileCorners {
  uint8_t p[4] = {0, 0, 0, 0};
  static TileCorners FromPacked(uint32_t packed);
};

// One 4-pixel column of a tile: its screen x, first row, row count, and
// where the clip cut it (rows skipped from its top).
struct TileColumn {
  int32_t x = 0;
  int32_t top = 0;
  int32_t count = 0;
  int32_t skipped = 0;
  int32_t index = 0;  // 0 at the outer corner of its half
  int32_t half = 0;   // 0 left, 1 right
  int32_t columns = 0;  // columns in a half
  int32_t ordinal = 0;  // place in the walk: half x columns + index
};

// The column walk of a tile whose left corner (height 0) is at (centre x -
// 8 << zoom, y). Columns are cut to the clip in whole 4-pixel steps from the
// tile's left, and each to the clip's rows.
template <typename Column>
void WalkTileColumns(int32_t centreX, int32_t y, const TileCorners& c, int32_t zoom, const ShortRect& clip,
                     Column column);

class cTerrainRenderer {
 public:
  explicit cTerrainRenderer(cFixedWorld* world) : mWorld(world) {}
  virtual ~cTerrainRenderer();
  virtual bool Init() { return true; }
  virtual void Shutdown() {}
  virtual void Rebuild() {}
  // The base widens the rectangle by 2 pixels at the top and the bottom.
  virtual void GetTileRect(int32_t x, int32_t y, int32_t zoom, DrawnRect& rect);
  virtual void BeginTile(const SpriteDrawInfo& info, int32_t x, int32_t y, const TileCorners& corners);
  virtual void DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom);
  virtual void DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom);
  virtual void SetHour(float hour);
  // The ground beyond the lot, where no tile of the lot lies: BeginBeyond
  // once before a run of such tiles, then DrawBeyond for each, lit as the
  // lot's tile (nearX, nearY) in world coordinates, `seed` varying its
  // look, its left corner at (centre x - 8 << zoom, y), every pixel at the
  // far depth so that everything of the lot stands in front. The base
  // draws nothing there.
  virtual void BeginBeyond() {}
  virtual void DrawBeyond(int32_t nearX, int32_t nearY, uint16_t seed, int32_t centreX, int32_t y,
                          const TileCorners& corners, int32_t zoom);
  virtual int32_t GetQualityCount() const { return 1; }
  virtual int32_t GetQuality() const { return 0; }
  virtual void SetQuality(int32_t) {}

  cFixedWorld* GetWorld() const { return mWorld; }

 protected:
  cFixedWorld* mWorld;
};

// The 11 x 11 table of slope lighting: entry [i][j] is the cosine between
// the light direction and the normal (i - 5, j - 5, k); 0.5 everywhere
// before a direction is set.
class TerrainLightTable {
 public:
  static constexpr float kHeightConstant = 3.0f;
  TerrainLightTable();
  void SetDirection(float x, float y, float z);
  // The term at two corner-height differences, each held within -5..5.
  float At(int32_t di, int32_t dj) const;

 private:
  float mTable[11][11];
};

template <typename Column>
void WalkTileColumns(int32_t centreX, int32_t y, const TileCorners& c, int32_t zoom, const ShortRect& clip,
                     Column column) {
  const int32_t half = 8 << zoom, columns = half / 4, s = zoom + 1;
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t outer = side == 0 ? c.p[0] : c.p[2];
    int32_t top = y - (outer << s);
    int32_t count = outer - c.p[3] + 2;
    for (int32_t i = 0; i < columns; ++i) {
      const int32_t x = side == 0 ? centreX - half + 4 * i : centreX + half - 4 - 4 * i;
      if (x >= clip.left && x + 4 <= clip.right) {
        const int32_t first = std::max<int32_t>(top, clip.top);
        const int32_t last = std::min<int32_t>(top + count, clip.bottom);
        if (first < last) {
          TileColumn col;
          col.x = x;
          col.top = first;
          col.count = last - first;
          col.skipped = first - top;
          col.index = i;
          col.half = side;
          col.columns = columns;
          col.ordinal = side * columns + i;
          column(col, top, count);
        }
      }
      top += outer - c.p[1] - 2;
      count += c.p[1] - c.p[3] + 4;
    }
  }
}

}  // namespace tova
