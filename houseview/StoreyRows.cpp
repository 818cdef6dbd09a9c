/*
 * Draws the house view one row of tiles at a time. Ground rows bring terrain, a floor strip beside
 * pools and the ground floors; storey rows bring upper floors or the level grid, pools, shadows
 * and objects. Both drawers step through view tiles, pass over those the cutaway hides, and fill
 * one SpriteDrawInfo with place and shade before handing it to the draw calls. GroundRowDrawer
 * borrows the cutaway, shade and floor steps of StoreyRowDrawer. The free functions at the end
 * draw the pools alone, measure altitudes per diagonal and find a point's storey.
 */
#include "houseview/StoreyRows.h"

#include <algorithm>
#include <cmath>

#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "houseview/CutawayMask.h"
#include "houseview/WallSideTable.h"
#include "houseview/FloorShadowMgr.h"
#include "houseview/PatternCatalog.h"
#include "houseview/SpriteCache.h"
#include "houseview/TileLightEntry.h"
#include "world/tools/FloorHalves.h"

namespace tova {

namespace {

constexpr uint8_t kStoreyRowCutawayFlag = 0x20;
constexpr uint8_t kStoreyRowGridFlag = 0x01;
// A floor value that names no pattern of its own: DrawTileFloor draws it only through the halves
// kept in the wall info, and draws nothing for it on a tile without a diagonal.
constexpr uint8_t kStoreyRowSplitFloor = 255;

TileLocation StoreyRowStep(TileLocation t, int32_t i, const RowRequest& row) {
  return TileLocation::At(t.x + row.dx * i, t.y + row.dy * i, row.level);
}

// The context's own pool layer goes before the world's. The layer is indexed by world tile, hence
// the turn from view to world, and a missing layer or a tile outside it gives kNoPoolCell.
uint8_t StoreyRowPoolValue(const RowContext& c, TileLocation viewTile) {
  const cPoolLayer* pool = c.pool != nullptr ? c.pool : c.world->GetPoolLayer();
  if (pool == nullptr || !pool->HasData()) return kNoPoolCell;
  const TileLocation w = c.world->ViewToWorld(viewTile);
  if (!c.world->IsInsideGrid(w.x, w.y) || !pool->Contains(w.x, w.y)) return kNoPoolCell;
  return pool->At(w.x, w.y);
}

}  // namespace

bool StoreyRowDrawer::SkippedByCutaway(TileLocation viewTile) const {
  const RowSettings& s = mContext.settings;
  return s.cutaway && !s.cutawayOverride && (mContext.world->GetTileFlags(viewTile) & kStoreyRowCutawayFlag) != 0;
}

// Without a room manager the tile is fully lit. The light is looked up at the world tile's centre,
// but with the view tile's level.
void StoreyRowDrawer::SetRoomShade(TileLocation viewTile, SpriteDrawInfo& info) const {
  float light = 1.0f;
  if (mContext.rooms != nullptr) {
    const TileLocation w = mContext.world->ViewToWorld(viewTile);
    light = mContext.rooms->GetLightAt(w.GetCenterPoint(), viewTile.level);
  }
  info.SetShade(light);
}

// Finds the room by asking which side of the diagonal the half lies on: a match with sideA gives
// roomA, anything else roomB. Where no rooms are known for the tile, room stays 0 and the light is
// 1.
float StoreyRowDrawer::HalfLight(TileLocation worldTile, int32_t diagonal, int32_t half, int16_t& room) const {
  room = 0;
  if (mContext.rooms == nullptr) return 1.0f;
  int16_t roomA = 0, roomB = 0;
  int32_t sideA = 0, sideB = 0;
  if (!mContext.rooms->GetRoomsAtTile(worldTile, roomA, roomB, sideA, sideB)) return 1.0f;
  room = floor_halves::SideOf(diagonal, half) == sideA ? roomA : roomB;
  Room* r = mContext.rooms->FindRoom(room);
  return r != nullptr ? r->GetEffectiveLight() : 1.0f;
}

// A half keeps only the lamps that stand in its own room; a lamp on a split
// tile counts when either of that tile's rooms is the half's.
void StoreyRowDrawer::FilterLights(TileLight& lights, TileLocation viewTile, int16_t room) const {
  TileLocation first, second;
  const int32_t count = TileLightEntry::GetLightTiles(lights, viewTile, first, second);
  auto inRoom = [&](TileLocation lampView) {
    const TileLocation w = mContext.world->ViewToWorld(lampView);
    int16_t a = 0, b = 0;
    int32_t sa = 0, sb = 0;
    if (mContext.rooms != nullptr && mContext.rooms->GetRoomsAtTile(w, a, b, sa, sb)) return a == room || b == room;
    return static_cast<int16_t>(mContext.world->GetRoomId(lampView)) == room;
  };
  // Both lamps are tested before either is dropped, so the answers rest on the unchanged entry.
  // The second is dropped ahead of the first.
  const bool keepSecond = count >= 2 && inRoom(second);
  const bool keepFirst = count >= 1 && inRoom(first);
  if (count == 2 && !keepSecond) TileLightEntry::Drop(lights, true);
  if (count >= 1 && !keepFirst) TileLightEntry::Drop(lights, false);
}

void StoreyRowDrawer::DrawTileFloor(TileLocation viewTile, uint8_t pattern, SpriteDrawInfo& info) {
  FloorCatalog* catalog = mContext.floorCatalog;
  if (catalog == nullptr || pattern == 0) return;
  const int32_t zoom = mContext.settings.zoom;
  const TileLight lights = mContext.world->GetTileLights(viewTile);
  const TileLocation w = mContext.world->ViewToWorld(viewTile);
  const WallInfo walls = mContext.world->GetWallInfo(w);
  const int32_t diagonal = walls.flags & kWallDiagonals;
  auto draw = [&](uint8_t index, const TileLight& entry, const FloorHalf& half) {
    SpriteCache* cache = catalog->GetSpriteCacheOf(index);
    const int32_t sprite = catalog->GetSprite(index, zoom);
    if (cache != nullptr && sprite >= 0) mContext.draws->DrawFloor(*cache, sprite, 0, info, entry, half);
  };
  if (diagonal == 0) {
    if (pattern != kStoreyRowSplitFloor) draw(pattern, lights, FloorHalf{});
    return;
  }
  // Half 0's floor is kept in pattern[0], half 1's in style[0].
  uint8_t halves[2] = {static_cast<uint8_t>(walls.pattern[0]), static_cast<uint8_t>(walls.style[0])};
  // The whole-tile pattern stands in only when both halves are empty: pattern 7 over halves 0 and
  // 0 gives 7 and 7, while halves 0 and 5 leave half 0 bare.
  if (halves[0] == 0 && halves[1] == 0 && pattern != kStoreyRowSplitFloor) halves[0] = halves[1] = pattern;
  // Each half sets its own room's light in the caller's info, so the tile's shade is kept here and
  // put back after the loop for the shadow and objects drawn next.
  const float shade = info.shade;
  for (int32_t half = 0; half < 2; ++half) {
    if (halves[half] == 0) continue;
    int16_t room = 0;
    const float light = HalfLight(w, diagonal, half, room);
    TileLight entry = lights;
    if (mContext.rooms != nullptr) FilterLights(entry, viewTile, room);
    info.SetShade(light);
    draw(halves[half], entry, FloorHalf{diagonal, half});
  }
  info.shade = shade;
}

// Draws the edge sprite for a mark cell or, for lower values, the cell sprite chosen by its
// neighbour bits, then lays the overlap pieces over it. Values above kPoolMarkCell draw nothing.
void StoreyRowDrawer::DrawPoolTile(TileLocation viewTile, SpriteDrawInfo& info, const TileLight& lights) {
  FloorCatalog* catalog = mContext.floorCatalog;
  SpriteCache* floors = catalog != nullptr ? catalog->GetSpriteCache(0) : nullptr;
  const uint8_t p = StoreyRowPoolValue(mContext, viewTile);
  if (floors == nullptr || p > kPoolMarkCell) return;
  const int32_t zoom = mContext.settings.zoom;
  if (p == kPoolMarkCell) {
    mContext.draws->DrawFloor(*floors, PoolEdgeSprite(zoom), 0, info, lights, FloorHalf{});
  } else {
    // The pool layer numbers a cell's neighbours round the other way from
    // wall sides (0x01 y - 1, 0x02 x - 1, 0x04 y + 1, 0x08 x + 1), so its
    // sides turn with the view by the opposite quarter turns, as its
    // overlap mask does.
    const int32_t turned = ShadowMaskTable::RotateSides(p, (4 - mContext.settings.rotation) & 3) & 15;
    // At rotation 1 the sides turn by (4 - 1) & 3 = 3 quarter turns; at rotation 0 the outer & 3
    // brings 4 back to none.
    mContext.draws->DrawFloor(*floors, PoolCellSprite(zoom, turned), 0, info, lights, FloorHalf{});
  }
  const cPoolLayer* pool = mContext.pool != nullptr ? mContext.pool : mContext.world->GetPoolLayer();
  const uint8_t overlap = pool != nullptr ? pool->GetOverlapMask(viewTile, mContext.settings.rotation) : 0;
  // Each set bit adds its own piece, so a mask of 5 draws overlap sprites 0 and 2.
  for (int32_t bit = 0; bit < 4; ++bit)
    if (overlap & (1 << bit))
      mContext.draws->DrawFloor(*floors, PoolOverlapSprite(zoom, bit), 0, info, lights, FloorHalf{});
}

// One shadow is drawn per tile, from the first object in the chain that is visible, of a suitable
// kind and has a mask number within 0..255. The range test also makes the narrowing to uint8_t
// below lossless.
void StoreyRowDrawer::DrawShadow(const std::vector<RowObject>& chain, int32_t x, int32_t y,
                                 const SpriteDrawInfo& info) {
  const RowObject* caster = nullptr;
  for (const RowObject& o : chain)
    if (!o.hidden && o.kind != 2 && o.kind != 9 && o.shadowMask >= 0 && o.shadowMask <= 255) {
      caster = &o;
      break;
    }
  if (caster == nullptr || mContext.floorCatalog == nullptr) return;
  // Turned by half the object's direction here; the manager turns it by the
  // view rotation, once.
  const int32_t turn = (caster->direction / 2) & 3;
  const uint8_t number = static_cast<uint8_t>(caster->shadowMask);
  const uint8_t mask = turn == 0 ? number : ShadowMaskTable::Get(turn, number);
  FloorShadowMgr* shadows = mContext.floorCatalog->GetFloorShadowMgr(mContext.settings.zoom);
  if (shadows == nullptr) return;
  const MaskImage* image = shadows->Get(mask, mContext.settings.rotation);
  if (image == nullptr) return;
  const float shade = mContext.settings.fullBright ? 1.0f : info.shade;
  // The level rises as the room darkens. With shadowDarkness 100, full shade gives 100 - 255 + 255
  // = 100, and shade 0.5 gives 100 - 128 + 255 = 227.
  const int32_t level = caster->shadowDarkness - static_cast<int32_t>(std::lround(255.0f * shade)) + 255;
  mContext.draws->DrawFloorShadow(*image, x, y, level);
}

// Only wall-mounted objects on the viewed level can be cut. Lowered walls cut all of those; partly
// cut walls cut just the ones whose facing tile is set in the cutaway mask, and without a mask
// none.
bool StoreyRowDrawer::IsObjectCut(const RowObject& object) const {
  const RowSettings& s = mContext.settings;
  if (s.roofShown || s.cutForbidden || !object.wallMounted) return false;
  if (object.viewTile.level != s.viewLevel) return false;
  if (s.wallsDown) return true;
  if (!s.wallsCut || mContext.cutaway == nullptr) return false;
  // The tile in front of the wall the object hangs on.
  const TileLocation t = WallSideTable::Across(object.viewTile, s.rotation, static_cast<uint8_t>(object.wallSide));
  return mContext.cutaway->Test(t.x, t.y);
}

void StoreyRowDrawer::DrawRow(const RowRequest& row) {
  cFixedWorld& world = *mContext.world;
  const RowSettings& s = mContext.settings;
  std::vector<RowObject> chain;
  SpriteDrawInfo info;
  info.zoom = s.zoom;
  info.level = row.level;
  for (int32_t i = 0; i < row.count; ++i) {
    const TileLocation tile = StoreyRowStep(row.first, i, row);
    const int32_t x = row.screenX + row.screenStepX * i;
    const AltitudeCell corners = AltitudeCell::FromPacked(world.GetAltitudeCorners(tile));
    // Corner 1's altitude lifts the tile up the screen by an amount that doubles with each zoom
    // step: altitude 3 at zoom 1 is 3 << 2 = 12 pixels.
    const int32_t y = row.screenY + row.screenStepY * i - (corners.corner[1] << (s.zoom + 1));
    if (SkippedByCutaway(tile)) continue;
    SetRoomShade(tile, info);
    info.screenX = x;
    info.screenY = y;
    info.x = tile.x * 16.0f + 8.0f;
    info.y = tile.y * 16.0f + 8.0f;
    const uint16_t objectId = world.GetObjectId(tile);
    // The chain is reused from tile to tile. A tile without an object never calls GetChain, so
    // without this clearing it would draw the previous tile's objects again.
    chain.clear();
    if (objectId != 0 && mContext.objects != nullptr) mContext.objects->GetChain(objectId, chain);

    const uint8_t pattern = world.GetFloor(tile);
    if (row.level > 1 && pattern != 0 && s.floors) {
      DrawTileFloor(tile, pattern, info);
    } else if (row.level > 1 && row.level == s.viewLevel && s.levelGrid && !s.gridHidden &&
               (world.GetTileFlags(tile) & kStoreyRowGridFlag) && mContext.floorCatalog != nullptr) {
      if (SpriteCache* floors = mContext.floorCatalog->GetSpriteCache(0))
        mContext.draws->DrawLevelGrid(*floors, LevelGridSprite(s.zoom), info);
    }
    if (row.level == 1 && s.terrain) mContext.draws->DrawTerrain(tile, info, true);
    if (row.level == 1) DrawPoolTile(tile, info, world.GetTileLights(tile));
    if (s.objectShadows && !chain.empty()) DrawShadow(chain, x, y, info);
    // A chain with entries implies mContext.objects is set, since it is filled only through that
    // pointer; the loop relies on this.
    if (s.objects && !chain.empty()) {
      for (const RowObject& o : chain) {
        if (o.drawnElsewhere || world.IsBorderTile(world.ViewToWorld(o.viewTile))) continue;
        mContext.objects->DrawObject(o, info, IsObjectCut(o));
      }
    }
  }
}

// Tells whether the ground terrain can be left out: the tile and its four neighbours must have
// floors, and the neighbours must hold no water. Coordinates are clamped, so at x = 0 the left
// neighbour is the tile itself and the grid's edge does not count as open.
bool GroundRowDrawer::ClosedUnderFloor(TileLocation t) const {
  cFixedWorld& world = *mContext.world;
  const int32_t last = world.GetSize() - 1;
  auto floored = [&](int32_t x, int32_t y) {
    const TileLocation n = TileLocation::At(std::clamp(x, 0, last), std::clamp(y, 0, last), 1);
    return world.GetFloor(n) != 0;
  };
  auto dry = [&](int32_t x, int32_t y) {
    const TileLocation n = TileLocation::At(std::clamp(x, 0, last), std::clamp(y, 0, last), 1);
    return !world.HasWater(world.ViewToWorld(n));
  };
  const int32_t n[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  if (!floored(t.x, t.y)) return false;
  for (const auto& d : n)
    if (!floored(t.x + d[0], t.y + d[1]) || !dry(t.x + d[0], t.y + d[1])) return false;
  return true;
}

void GroundRowDrawer::DrawRow(const RowRequest& row) {
  cFixedWorld& world = *mContext.world;
  const RowSettings& s = mContext.settings;
  SpriteDrawInfo info;
  info.zoom = s.zoom;
  info.level = 1;
  // The view's neighbours behind the tile: left, up and the corner between.
  const int32_t behind[3][2] = {{-1, 0}, {0, -1}, {-1, -1}};
  for (int32_t i = 0; i < row.count; ++i) {
    const TileLocation tile = StoreyRowStep(row.first, i, row);
    if (mStorey.SkippedByCutaway(tile)) continue;
    const AltitudeCell corners = AltitudeCell::FromPacked(world.GetAltitudeCorners(tile));
    info.screenX = row.screenX + row.screenStepX * i;
    info.screenY = row.screenY + row.screenStepY * i - (corners.corner[1] << (s.zoom + 1));
    info.x = tile.x * 16.0f + 8.0f;
    info.y = tile.y * 16.0f + 8.0f;
    mStorey.SetRoomShade(tile, info);
    if (s.terrain && !ClosedUnderFloor(tile)) mContext.draws->DrawTerrain(tile, info, false);
    // A tile that is not a plain pool cell gets floor pattern 1 when a tile behind it is one. It
    // is drawn before the tile's own floor, which then goes on top, and takes no lamps.
    if (StoreyRowPoolValue(mContext, tile) >= kPoolMarkCell && mContext.floorCatalog != nullptr) {
      bool besidePool = false;
      for (const auto& d : behind)
        besidePool = besidePool ||
                     StoreyRowPoolValue(mContext, TileLocation::At(tile.x + d[0], tile.y + d[1], 1)) < kPoolMarkCell;
      SpriteCache* cache = mContext.floorCatalog->GetSpriteCacheOf(1);
      const int32_t sprite = mContext.floorCatalog->GetSprite(1, s.zoom);
      if (besidePool && cache != nullptr && sprite >= 0)
        mContext.draws->DrawFloor(*cache, sprite, 0, info, kNoTileLight, FloorHalf{});
    }
    const uint8_t pattern = world.GetFloor(tile);
    if (s.floors && pattern != 0) mStorey.DrawTileFloor(tile, pattern, info);
  }
}

// Walks the whole level 1 grid in view order. The info is shared by all tiles and gets no screen
// place here, so `place` has to set it; it runs after the shade is set and before the draw.
void DrawPools(RowContext& context, const std::function<void(TileLocation, SpriteDrawInfo&)>& place) {
  StoreyRowDrawer storey(context);
  cFixedWorld& world = *context.world;
  const int32_t size = world.GetSize();
  SpriteDrawInfo info;
  info.zoom = context.settings.zoom;
  info.level = 1;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const TileLocation tile = TileLocation::At(x, y, 1);
      if (StoreyRowPoolValue(context, tile) > kPoolMarkCell) continue;
      storey.SetRoomShade(tile, info);
      if (place) place(tile, info);
      storey.DrawPoolTile(tile, info, kNoTileLight);
    }
}

// Gathers the highest and lowest corner of each diagonal x + y. The largest index is 2 * size - 2,
// so the arrays of 128 hold a grid of up to 64 tiles a side. Diagonals without tiles keep top 0
// and bottom 64.
void ScanRowAltitudes(cFixedWorld& world, uint8_t top[128], uint8_t bottom[128]) {
  std::fill(top, top + 128, uint8_t{0});
  std::fill(bottom, bottom + 128, uint8_t{64});
  const int32_t size = world.GetSize();
  for (int32_t x = 0; x < size; ++x)
    for (int32_t y = 0; y < size; ++y) {
      const AltitudeCell c = AltitudeCell::FromPacked(world.GetAltitudeCorners(TileLocation::At(x, y, 1)));
      const uint8_t high = std::max({c.corner[0], c.corner[1], c.corner[2], c.corner[3]});
      const uint8_t low = std::min({c.corner[0], c.corner[1], c.corner[2], c.corner[3]});
      top[x + y] = std::max(top[x + y], high);
      bottom[x + y] = std::min(bottom[x + y], low);
    }
}

int32_t LevelOfPoint(cFixedWorld& world, float x, float y, float height, float storeyHeight) {
  const auto tx = static_cast<int32_t>(std::floor(x)), ty = static_cast<int32_t>(std::floor(y));
  // Starting from the point's own height makes the difference 0 off the grid or on a border tile,
  // which gives level 1 for any positive storey height.
  float ground = height;
  const TileLocation tile = TileLocation::At(tx, ty, 1);
  if (world.IsInsideGrid(tx, ty) && !world.IsBorderTile(tile)) {
    const AltitudeCell& c = world.Altitude().At(tx, ty);
    const float sum = static_cast<float>(c.corner[0] + c.corner[1] + c.corner[2] + c.corner[3]);
    ground = sum * 0.25f * 0.20412415f * 3.0f;
  }
  // With all corners at 4 the ground is 4 * 0.20412415 * 3, about 2.45. A point at height 8.5 is
  // then 6.05 above it, and with storeys 3 high that reaches 2 * 3, so the level is 3, the highest
  // returned.
  const float diff = height - ground;
  if (diff >= 2.0f * storeyHeight) return 3;
  if (diff >= storeyHeight) return 2;
  return 1;
}

}  // namespace tova
