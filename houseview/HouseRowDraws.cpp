#include "houseview/HouseRowDraws.h"

#include "houseview/FloorShadowApply.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/Terrain.h"
#include "houseview/WallFloorDraws.h"
#include "houseview/ZBufferLookup.h"

namespace tova {

SpriteDrawInfo HouseRowDraws::Placed(const SpriteDrawInfo& info) const {
  SpriteDrawInfo placed = info;
  placed.zTables = &mLookup;
  const int32_t top = info.screenY;
  placed.screenY = top + (4 << info.zoom);  // the tile centre: PlaceSprite moves it to the front corner
  mLookup.PlaceSprite(placed, 0);
  placed.screenY = top;
  return placed;
}

void HouseRowDraws::DrawFloor(SpriteCache& cache, int32_t sprite, int32_t frame, const SpriteDrawInfo& info,
                              const TileLight& lights, const FloorHalf&) {
  SpriteDrawInfo placed = Placed(info);
  FloorSpriteArgs args;
  args.id = sprite;
  args.frame = frame;
  args.x = info.screenX;
  args.y = info.screenY;
  args.lights = lights;
  DrawFloorSprite(cache, args, placed);
  ++mFloors;
}

void HouseRowDraws::DrawLevelGrid(SpriteCache& cache, int32_t sprite, const SpriteDrawInfo& info) {
  SpriteDrawInfo placed = Placed(info);
  DrawTileGridSprite(cache, sprite, 0, info.screenX, info.screenY, placed);
}

void HouseRowDraws::DrawTerrain(TileLocation viewTile, const SpriteDrawInfo& info, bool mapTile) {
  if (mTerrain == nullptr) return;
  const TileCorners corners = TileCorners::FromPacked(mWorld.GetAltitudeCorners(viewTile));
  const int32_t zoom = info.zoom;
  // The rows raise the box by the top corner; the terrain wants the top
  // corner's point at height 0.
  const int32_t centreX = info.screenX + (8 << zoom);
  const int32_t y = info.screenY + (corners.p[1] << (zoom + 1));
  const TileLocation world = mWorld.ViewToWorld(viewTile);
  SpriteDrawInfo placed = Placed(info);
  if (mapTile)
    mTerrain->DrawMapTile(placed, world.x, world.y, centreX, y, corners, zoom);
  else
    mTerrain->DrawTile(placed, world.x, world.y, centreX, y, corners, zoom);
  ++mTiles;
}

void HouseRowDraws::DrawFloorShadow(const MaskImage& image, int32_t x, int32_t y, int32_t level) {
  const SpriteTarget& target = GetSpriteTarget();
  CompositionView view{target.colour, target.colourPitch / 2, nullptr, 0,
                       ScreenRect{target.clip.left, target.clip.top, target.clip.right, target.clip.bottom}};
  ApplyFloorShadow(view, image, x, y, level, 0, nullptr);
}

}  // namespace tova
