#include "houseview/HouseRowDraws.h"

#include <algorithm>

#include "houseview/FloorShadowApply.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/Terrain.h"
#include "houseview/WallFloorDraws.h"
#include "houseview/ZBufferLookup.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"

namespace tova {

SpriteDrawInfo HouseRowDraws::Placed(const SpriteDrawInfo& info) const {
  SpriteDrawInfo placed = info;
  placed.zTables = &mLookup;
  const int32_t top = info.screenY;
  // The ground under the frame's top row, the tile's top corner (PlaceSprite
  // moves the row down half a tile), taken as if unraised by the terrain,
  // as the walls and objects take theirs: each row below then steps by the
  // ground's own depth per row, so a floor lies on the ground that the
  // objects and walls standing on it measure their depths from.
  const TileLocation tile = TileLocation::At(static_cast<int32_t>(info.x) >> 4, static_cast<int32_t>(info.y) >> 4,
                                             std::max(info.level, 1));
  const int32_t lift = static_cast<int32_t>((mWorld.GetAltitudeCorners(tile) >> 8) & 0xFF) << info.zoom << 1;
  placed.screenY = top - (4 << info.zoom) + lift;
  mLookup.PlaceSprite(placed, 0);
  placed.screenY = top;
  placed.baseRow = top;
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

void HouseRowDraws::GetChain(int32_t objectId, std::vector<RowObject>& out) {
  cXObject* top = mModule != nullptr ? mModule->GetObjectById(static_cast<int16_t>(objectId)) : nullptr;
  if (top == nullptr) return;
  const cXObject::FloorShadow shadow = top->GetCellFloorShadow();
  if (shadow.number < 0) return;
  RowObject caster;
  caster.id = objectId;
  caster.drawnElsewhere = true;
  caster.shadowMask = shadow.number;
  caster.shadowDarkness = shadow.lightness;
  caster.viewTile = mWorld.WorldToView(top->GetTile());
  out.push_back(caster);
}

void HouseRowDraws::DrawFloorShadow(const MaskImage& image, int32_t x, int32_t y, int32_t level) {
  const SpriteTarget& target = GetSpriteTarget();
  CompositionView view{target.colour, target.colourPitch / 2, nullptr, 0,
                       ScreenRect{target.clip.left, target.clip.top, target.clip.right, target.clip.bottom}};
  ApplyFloorShadow(view, image, x, y, level, 0, nullptr);
}

}  // namespace tova
