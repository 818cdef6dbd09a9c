// The storey rows' map tiles: a pink, black and white pattern over each
// ground tile's column walk (white in place of black under the cutaway).
#pragma once

#include "houseview/TerrainRenderer.h"

namespace tova {

class cMapTileSwatch : public cTerrainRenderer {
 public:
  explicit cMapTileSwatch(cFixedWorld* world) : cTerrainRenderer(world) {}
  bool Init() override;
  void BeginTile(const SpriteDrawInfo& info, int32_t x, int32_t y, const TileCorners& corners) override;
  void DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;
  void DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) override;

  uint16_t Pink() const { return mPink; }
  uint16_t Black() const { return mBlack; }
  uint16_t White() const { return mWhite; }

 private:
  uint16_t mPink = 0, mBlack = 0, mWhite = 0;
  bool mCutaway = false;
};

}  // namespace tova
