// The terrain grid drawn over the ground: the upper two edges of each tile's
// diamond as dashed lines, by a line renderer for flat tiles and another for
// sloped ones.
#pragma once

#include "houseview/TerrainRenderer.h"

namespace tova {

// A line renderer: edges drawn `dash` pixels on of every `period` columns,
// in a dark grey.
class cLineRender16 : public cTerrainRenderer {
 public:
  cLineRender16(cFixedWorld* world, int32_t period, int32_t dash) : cTerrainRenderer(world), mPeriod(period), mDash(dash) {}
  bool Init() override;
  void DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  void DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  // Bit 1 the left (upper-left) edge, bit 2 the top (upper-right) edge.
  void SetEdges(int32_t edges) { mEdges = edges; }
  int32_t GetPeriod() const { return mPeriod; }
  int32_t GetDash() const { return mDash; }
  // The light of the ground under the tile (0.5 .. 1.0): the lines darken
  // with it, as the grass does at night.
  void SetShade(float shade);

 private:
  int32_t mPeriod, mDash;
  int32_t mEdges = 3;
  uint16_t mColour = 0;
  int32_t mLight = -1;  // the shade the colour was made for, in 255ths
};

class cOverlayRenderer : public cTerrainRenderer {
 public:
  explicit cOverlayRenderer(cFixedWorld* world);
  bool Init() override;
  void BeginTile(const SpriteDrawInfo& info, int32_t x, int32_t y, const TileCorners& corners) override;
  void DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  void DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  int32_t GetEdges() const { return mEdges; }

 private:
  cLineRender16 mSloped, mFlat;
  int32_t mEdges = 0;
  float mShade = 1.0f;
};

}  // namespace tova
