// The house viewer's objects in the frame: the draw list in the view's
// order, drawn once per dirty rectangle they meet.
#include "houseview/HouseViewer.h"

#include <algorithm>
#include <cmath>

#include "gamedata/RoomManager.h"
#include "houseview/LightingSettings.h"
#include "simulation/ObjectDrawing.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/WallCell.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {

bool ObjectRectsMeet(const cRZRect& a, const cRZRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Adds what of a rectangle the list does not cover yet, as rectangles that
// overlap none of the list's: an object drawn once per rectangle it meets is
// then never blended twice over one pixel.
void AddUncovered(std::vector<cRZRect>& list, const cRZRect& rect) {
  std::vector<cRZRect> pieces{rect};
  for (const cRZRect& have : list) {
    std::vector<cRZRect> next;
    for (const cRZRect& p : pieces) {
      if (!ObjectRectsMeet(p, have)) {
        next.push_back(p);
        continue;
      }
      if (p.top < have.top) next.push_back(cRZRect{p.left, p.top, p.right, have.top});
      if (have.bottom < p.bottom) next.push_back(cRZRect{p.left, have.bottom, p.right, p.bottom});
      const int32_t top = std::max(p.top, have.top), bottom = std::min(p.bottom, have.bottom);
      if (p.left < have.left) next.push_back(cRZRect{p.left, top, have.left, bottom});
      if (have.right < p.right) next.push_back(cRZRect{have.right, top, p.right, bottom});
    }
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  for (const cRZRect& p : pieces)
    if (p.left < p.right && p.top < p.bottom) list.push_back(p);
}

}  // namespace

void HouseViewer::UpdateFloorShadows() {
  std::unordered_map<int32_t, int32_t> now;
  if (gObjectShadows != 0 && mParts.module != nullptr && mParts.world != nullptr) {
    cFixedWorld& world = *mParts.world;
    for (cXObject* o = mParts.module->FirstObject(); o != nullptr; o = o->GetNext()) {
      // What a slot holds stands on its holder, not on the floor.
      if (!o->IsOnLot() || o->GetContainmentPosition() > 0 || o->GetLevel() < 1 || o->GetLevel() > 2) continue;
      const TileLocation tile = o->GetTile();
      const int32_t key = (tile.level << 16) | ((tile.y & 0xFF) << 8) | (tile.x & 0xFF);
      if (now.count(key) != 0) continue;
      cXObject* top = mParts.module->GetObjectById(static_cast<int16_t>(world.GetObjectId(world.WorldToView(tile))));
      const cXObject::FloorShadow shadow = (top != nullptr ? top : o)->GetCellFloorShadow();
      if (shadow.number >= 0) now[key] = (shadow.number << 8) | shadow.lightness;
    }
  }
  if (mParts.world == nullptr) {
    mFloorShadows.clear();
    return;
  }
  const auto redraw = [&](int32_t key) {
    const TileLocation tile = TileLocation::At(key & 0xFF, (key >> 8) & 0xFF, key >> 16);
    InvalidateFloorTile(mParts.world->WorldToView(tile));
  };
  for (const auto& [key, value] : now) {
    const auto was = mFloorShadows.find(key);
    if (was == mFloorShadows.end() || was->second != value) redraw(key);
  }
  for (const auto& [key, value] : mFloorShadows)
    if (now.count(key) == 0) redraw(key);
  mFloorShadows.swap(now);
}

std::vector<HouseViewer::ObjectDraw> HouseViewer::CollectDrawList() {
  std::vector<ObjectDraw> list;
  cFixedWorld& world = *mParts.world;
  const RoomManager* rooms = world.Services().rooms;
  const ViewBounds& b = world.GetViewBounds();
  // Sized once for the lot's objects: the list is made every frame (and for
  // every pick), and growing it step by step cost an allocation a doubling.
  size_t objects = 0;
  for (cXObject* o = mParts.module->FirstObject(); o != nullptr; o = o->GetNext()) ++objects;
  std::vector<std::pair<int32_t, cXObject*>> order;
  order.reserve(objects);
  for (cXObject* o = mParts.module->FirstObject(); o != nullptr; o = o->GetNext()) {
    const int32_t level = std::max(o->GetLevel(), 1);
    // An object whose cut-draw flag is up is being drawn elsewhere.
    if (level > TopDrawnLevel() || o->GetPosition().x < 0 || o->GetPosition().y < 0 || o->GetCutDrawFlag() != 0) continue;
    const TileLocation view = world.WorldToView(TileLocation::FromFine(o->GetPosition(), level));
    if (view.x <= b.minX || view.y <= b.minY || view.x >= b.maxX || view.y >= b.maxY) continue;
    order.emplace_back((view.x + view.y) * 4 + level, o);
  }
  // Back to front, so that equal depths resolve the same way every frame.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
  list.reserve(order.size());
  for (const auto& [rank, o] : order) {
    ObjectDraw entry;
    entry.object = o;
    entry.level = std::max(o->GetLevel(), 1);
    const TileLocation view = world.WorldToView(TileLocation::FromFine(o->GetPosition(), entry.level));
    GroundTileToScreen(entry.x, entry.y, view);
    entry.y += StepY();
    if (entry.x < -200 || entry.x > mWidth + 200 || entry.y < -600 || entry.y > mHeight + 600) continue;
    entry.lift = static_cast<int32_t>((Corners(view) >> 8) & 0xFF) << (mZoom + 1);
    entry.cutRow = LoweredObjectRow(*o, view, entry.level);
    entry.depthBias = BehindWallBias(view);
    // The light of the room it stands in, as its floor has (held to 0.5..1.0
    // by the draw); off the rooms' grid full light.
    entry.shade = rooms != nullptr ? rooms->GetLightAt(o->GetPosition(), entry.level) : 1.0f;
    list.push_back(entry);
  }
  return list;
}

void HouseViewer::DrawListObject(const ObjectDraw& entry, DrawingContext& context, const cRZRect* clip) {
  context.originX = entry.x;
  context.originY = entry.y;
  context.groundLift = entry.lift;
  context.level = entry.level;
  context.cutRow = entry.cutRow;
  context.depthBias = entry.depthBias;
  context.shade = entry.shade;
  context.clipLeft = clip != nullptr ? clip->left : INT32_MIN;
  context.clipTop = clip != nullptr ? clip->top : INT32_MIN;
  context.clipRight = clip != nullptr ? clip->right : INT32_MAX;
  context.clipBottom = clip != nullptr ? clip->bottom : INT32_MAX;
  cXObject& o = *entry.object;
  // A cut object draws with its cut-draw flag up, put back after.
  const int16_t flag = o.GetCutDrawFlag();
  if (entry.cutRow != INT32_MIN) o.SetCutDrawFlag(1);
  o.Draw(*mParts.drawer, context);
  o.SetCutDrawFlag(flag);
}

bool HouseViewer::DrawObjects(const std::vector<cRZRect>& dirt) {
  // Until this pass ends well the kept picture is not to be trusted: a
  // throw, or a frame without a lot, draws it whole next time.
  const bool drawAll = mObjectsAll;
  mObjectsAll = true;
  if (mObjectsProbe) mObjectsProbe();
  if (mParts.module == nullptr || mParts.drawer == nullptr || mParts.world == nullptr) return false;
  std::vector<ObjectDraw> list = CollectDrawList();
  const auto stored = [](cXObject& o) {
    const ScreenBox& box = o.ScreenRectangle();
    return box.left <= box.right ? cRZRect{box.left, box.top, box.right, box.bottom} : cRZRect{};
  };
  const auto keyOf = [](const ObjectDraw& e) {
    return e.object->DrawKey() ^ (static_cast<uint64_t>(static_cast<uint32_t>(e.x)) << 32 |
                                  static_cast<uint32_t>(e.y * 31 + e.lift * 7 + e.level)) ^
           static_cast<uint64_t>(static_cast<uint32_t>(e.cutRow)) * 0x9E3779B97F4A7C15ull ^
           static_cast<uint64_t>(static_cast<uint32_t>(e.depthBias)) * 0xD6E8FEB86659FD93ull ^
           static_cast<uint64_t>(std::lround(e.shade * 255.0f)) * 0xC2B2AE3D27D4EB4Full;
  };
  DrawingContext context;
  context.zoom = mZoom;
  context.rotation = mRotation * 2;
  mObjectsDrawn = 0;
  // Off screen every object is drawn over the static picture: the kept
  // picture and the objects' rectangles belong to the view on the screen.
  if (mOffscreenPass) {
    context.picture = PixelTarget{mScreen.data(), mScreenDepth.data(), mWidth, mHeight, mWidth, true};
    for (ObjectDraw& entry : list) {
      entry.object->ResetDrawBounds();
      DrawListObject(entry, context, nullptr);
    }
    mObjectsDrawn = static_cast<int32_t>(list.size());
    return false;
  }
  const size_t pixels = mStatic.size();
  const bool floating = mParts.drawer->HasFloatingPicture();
  bool all = drawAll || mObjects.size() != pixels || floating || mFloatingShown || !mSwitches.objects ||
             mObjectsSwitch != mSwitches.objects;
  mFloatingShown = floating;
  mObjectsSwitch = mSwitches.objects;
  if (mObjects.size() != pixels) {
    mObjects.assign(pixels, 0);
    mObjectsDepth.assign(pixels, kFarDepth);
  }
  const cRZRect view{0, 0, mWidth, mHeight};
  const auto inView = [&view](const cRZRect& r) {
    return cRZRect{std::max(r.left, view.left), std::max(r.top, view.top), std::min(r.right, view.right),
                   std::min(r.bottom, view.bottom)};
  };
  // The part of the picture drawn again: the static pass's rectangles, where
  // changed objects were and where they now are, where gone ones were.
  std::vector<cRZRect> region;
  std::vector<bool> changed(list.size(), true);
  if (all) {
    region.push_back(view);
  } else {
    for (const cRZRect& r : dirt) AddUncovered(region, inView(r));
    std::unordered_map<const cXObject*, bool> listed;
    for (size_t i = 0; i < list.size(); ++i) {
      listed[list[i].object] = true;
      const auto memo = mObjectMemos.find(list[i].object);
      changed[i] = memo == mObjectMemos.end() || memo->second.key != keyOf(list[i]);
      if (changed[i] && memo != mObjectMemos.end()) AddUncovered(region, inView(memo->second.rect));
    }
    for (const auto& [object, memo] : mObjectMemos)
      if (listed.find(object) == listed.end()) AddUncovered(region, inView(memo.rect));
  }
  // A changed object is measured first (drawn with nothing let through):
  // the rectangle it now takes joins the region.
  context.picture = PixelTarget{mObjects.data(), mObjectsDepth.data(), mWidth, mHeight, mWidth, true};
  const cRZRect nothing{0, 0, 0, 0};
  for (size_t i = 0; i < list.size(); ++i) {
    cXObject& o = *list[i].object;
    if (changed[i]) {
      o.ResetDrawBounds();
      DrawListObject(list[i], context, &nothing);
      if (!all) AddUncovered(region, inView(stored(o)));
    } else {
      const cRZRect& rect = mObjectMemos[&o].rect;
      o.ScreenRectangle() = ScreenBox{rect.left, rect.top, rect.right, rect.bottom};
    }
  }
  for (const cRZRect& r : region)
    for (int32_t y = r.top; y < r.bottom; ++y) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(r.left);
      std::copy_n(mStatic.begin() + static_cast<std::ptrdiff_t>(at), r.right - r.left,
                  mObjects.begin() + static_cast<std::ptrdiff_t>(at));
      std::copy_n(mStaticDepth.begin() + static_cast<std::ptrdiff_t>(at), r.right - r.left,
                  mObjectsDepth.begin() + static_cast<std::ptrdiff_t>(at));
    }
  std::unordered_map<const cXObject*, ObjectMemo> memos;
  for (const ObjectDraw& entry : list) {
    cXObject& o = *entry.object;
    const cRZRect rect = stored(o);
    bool drawn = false;
    if (mSwitches.objects)
      for (const cRZRect& r : region)
        if (ObjectRectsMeet(rect, r)) {
          DrawListObject(entry, context, &r);
          drawn = true;
        }
    if (drawn) ++mObjectsDrawn;
    // The digest after the draw: drawing settles the object's redraw mark.
    memos[&o] = ObjectMemo{keyOf(entry), stored(o)};
  }
  mObjectMemos.swap(memos);
  mObjectsAll = false;
  mObjectsChanged.swap(region);
  return true;
}

int32_t HouseViewer::PickDrawnObject(int32_t x, int32_t y) {
  const size_t pixels = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  if (mParts.module == nullptr || mParts.drawer == nullptr || mParts.world == nullptr || !mSwitches.objects ||
      x < 0 || y < 0 || x >= mWidth || y >= mHeight || mObjects.size() != pixels || mStatic.size() != pixels ||
      mStaticDepth.size() != pixels)
    return 0;
  // Each object under the point is drawn again into that one pixel of the
  // kept picture, over the floors and walls it stands among, back to front,
  // as the object pass draws them: the last one to change the pixel is the
  // one seen there. The pixel is put back afterwards.
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x);
  const uint16_t keptColour = mObjects[at], keptDepth = mObjectsDepth[at];
  mObjects[at] = mStatic[at];
  mObjectsDepth[at] = mStaticDepth[at];
  DrawingContext context;
  context.zoom = mZoom;
  context.rotation = mRotation * 2;
  context.picture = PixelTarget{mObjects.data(), mObjectsDepth.data(), mWidth, mHeight, mWidth, true};
  const cRZRect pixel{x, y, x + 1, y + 1};
  int32_t found = 0;
  for (const ObjectDraw& entry : CollectDrawList()) {
    cXObject& o = *entry.object;
    const ScreenBox box = o.ScreenRectangle();
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) continue;
    const uint16_t colour = mObjects[at], depth = mObjectsDepth[at];
    DrawListObject(entry, context, &pixel);
    o.ScreenRectangle() = box;
    if (mObjectsDepth[at] != depth || mObjects[at] != colour) found = o.GetId();
  }
  mObjects[at] = keptColour;
  mObjectsDepth[at] = keptDepth;
  return found;
}

namespace {

// The world side of the wall an object hangs on: the one wall its placement
// needs (word 13's low bits: its own sides 2, 4, 8 and 1), turned with its
// facing; 0 for none, or for a corner piece that needs two.
int32_t WallSideOf(const cXObject& object) {
  static constexpr int32_t kOwnSide[4] = {kWallSide2, kWallSide4, kWallSide8, kWallSide1};
  const int32_t needs = object.GetData(kDataWallPlacement) & 0xF;
  if (needs == 0 || (needs & (needs - 1)) != 0) return 0;
  int32_t index = 0;
  while ((needs >> index) != 1) ++index;
  const int32_t side = WallSideIndex(kOwnSide[index]);
  return 1 << ((side + (object.GetData(kDataDirection) / 2 % 4 + 4)) % 4);
}

}  // namespace

int32_t HouseViewer::BehindWallBias(TileLocation viewTile) const {
  // A wall on the tile's front edge stands between the viewer and all the
  // tile holds. What stands against that wall meets it within the rounding
  // of the two depths; drawn back to front the object would come first and
  // the wall over it, so it gives way to the wall.
  const WallInfo walls = mParts.world->GetWallInfoAtView(viewTile);
  return walls.Has(kWallSide4) || walls.Has(kWallSide8) ? kBehindWallDepth : 0;
}

int32_t HouseViewer::LoweredObjectRow(cXObject& object, TileLocation viewTile, int32_t level) {
  // Doors and other objects set in a wall go down with it: with walls down,
  // or where the cutaway cuts their wall, on the displayed level, unless the
  // roofs stand every wall up. The cutaway lowers a wall where the tiles on
  // both its sides are cut, so an object on it goes by the tile across the
  // wall as well as its own: a picture inside a cut room on its back wall
  // stays up with that wall, a door in its front wall goes down.
  bool cut = mWallsDown;
  if (!cut && mCutaway && mCutawayMask.Test(viewTile.x, viewTile.y)) {
    const int32_t side = WallSideOf(object);
    const TileLocation across =
        side != 0 ? mParts.world->WorldToView(StepAcrossSide(TileLocation::FromFine(object.GetPosition(), level), side))
                  : viewTile;
    cut = mCutawayMask.Test(across.x, across.y);
  }
  if (!cut || level != mLevel || mRoofsVisible || !object.IsWallObject()) return INT32_MIN;
  // The wall runs between the group's tiles: its foot is the middle of their
  // centres' rows (a lone part: its tile's front edge).
  std::vector<cXObject*> group;
  object.GetGroup(group);
  int32_t sum = 0, parts = 0;
  for (cXObject* part : group) {
    if (part->GetPosition().x < 0 || part->GetPosition().y < 0) continue;
    const TileLocation tile = mParts.world->WorldToView(TileLocation::FromFine(part->GetPosition(), level));
    int32_t x = 0, y = 0;
    GroundTileToScreen(x, y, tile);
    sum += y + StepY();
    ++parts;
  }
  int32_t foot = 0, x = 0;
  GroundTileToScreen(x, foot, viewTile);
  foot = parts >= 2 ? sum / parts : foot + StepY() + StepY() / 2;
  return foot - LoweredHeight(mZoom);
}

}  // namespace tova
