// The view's side of the cutaway: which rooms are looked at, the mask built
// from them, and the walls' display modes applied from it once a frame.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "gamedata/RoomManager.h"
#include "houseview/HouseViewer.h"
#include "houseview/ZBufferLookup.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/cXPerson.h"
#include "world/cFixedWorld.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cTool.h"
#include "world/walls/WallManager.h"

namespace tova {

namespace {

// Rooms without a room manager: none exists, so no room adds tiles.
class HouseViewerNoRooms : public iCutawayRooms {
 public:
  bool GetRoomMask(int16_t, const uint64_t*&, bool&) override { return false; }
};

// Whether a room the cutaway looks at is outdoors: one of the picked rooms
// (when they are taken again) or the followed person's.
bool HouseViewerLooksOutdoors(bool rebuild, const cCutawaySet& set, const CutawayScene& scene,
                              iCutawayRooms& rooms) {
  const auto outdoors = [&rooms](int32_t id) {
    const uint64_t* mask = nullptr;
    bool open = false;
    return rooms.GetRoomMask(static_cast<int16_t>(id), mask, open) && mask != nullptr && open;
  };
  if (rebuild)
    for (int32_t i = 0; i < set.Size(); ++i)
      if (outdoors(set.GetId(i) & 0xFFFF)) return true;
  return scene.liveMode && scene.person && scene.person->room < CutawayMask::kFirstInvalidRoom &&
         outdoors(scene.person->room);
}

// span * i / steps rounded to the nearest whole number.
int32_t HouseViewerRoundedShare(int32_t span, int32_t i, int32_t steps) {
  return (2 * span * i + (span >= 0 ? steps : -steps)) / (2 * steps);
}

// The tiles between the pointer at (px, py) and the lot: the point four
// tile heights further down the screen, where the current tool may move it,
// stands on the walls in front of what the pointer shows. Off the lot it
// steps along the view's forward diagonal into the lot (back towards the
// pointer from in front of the lot, on from behind it); from there every
// tile back to the pointer's own tile, those inside the lot.
std::vector<std::pair<int32_t, int32_t>> HouseViewerPointerLine(const HouseViewer& view, int32_t px, int32_t py,
                                                                int32_t lotSize) {
  const int32_t level = view.GetLevel(), zoom = view.GetZoom();
  // On the ground where the lot has it, else on the level's flat ground.
  const auto tileAt = [&](int32_t x, int32_t y) -> std::pair<int32_t, int32_t> {
    TileLocation tile;
    if (view.ScreenToTile(x, y, level, tile)) return {tile.x, tile.y};
    const int32_t shift = zoom + 3;
    const int32_t rx = x - view.ScrollX(), ry = y - view.ScrollY() + ZBufferLookup::GetStoreyHeight(zoom) * (level - 1);
    return {(ry + rx / 2) >> shift, (ry - rx / 2) >> shift};
  };
  const int32_t size = std::clamp(lotSize, 0, 64);
  const auto inside = [size](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < size && y < size; };
  int32_t fx = px, fy = py + view.TileHeight() * 4;
  if (cTool* tool = GetCurrentTool()) tool->AdjustCutawayPoint(fx, fy);
  const auto [cx, cy] = tileAt(px, py);
  auto [x, y] = tileAt(fx, fy);
  const int32_t step = x >= size || y >= size ? -1 : 1;
  for (int32_t n = 0; n < 2 * 64 && !inside(x, y); ++n) {
    x += step;
    y += step;
  }
  std::vector<std::pair<int32_t, int32_t>> line;
  if (!inside(x, y)) return line;
  const int32_t steps = std::max(std::abs(cx - x), std::abs(cy - y));
  for (int32_t i = 0; i <= steps; ++i) {
    const int32_t tx = steps == 0 ? x : x + HouseViewerRoundedShare(cx - x, i, steps);
    const int32_t ty = steps == 0 ? y : y + HouseViewerRoundedShare(cy - y, i, steps);
    if (inside(tx, ty)) line.emplace_back(tx, ty);
  }
  return line;
}

}  // namespace

void HouseViewer::SetCutaway(bool on) {
  if (on == mCutaway) return;
  if (on && mWallsDown) {
    mWallsDown = false;
  }
  mCutaway = on;
  mCutawaySet.Clear();
  if (on) RefreshRoomMasks();
  // Zeroing without a redraw: the whole view is redrawn below.
  mCutawayMask.Clear(nullptr);
  mCutawayMask.SetLevelsChanged(true);
  InvalidateAll();
  UpdateCutaway(true);
}

void HouseViewer::RefreshRoomMasks() {
  if (mParts.world != nullptr && mParts.world->Services().rooms != nullptr)
    mParts.world->Services().rooms->RefreshRooms(mLevel);
}

void HouseViewer::UpdateCutaway(bool rebuild) {
  if (!mCutaway || mParts.world == nullptr) return;
  cFixedWorld& world = *mParts.world;
  const ViewBounds& b = world.GetViewBounds();
  CutawayScene scene;
  scene.cutawayOn = true;
  scene.liveMode = mControlMode == 2;
  scene.lotSize = std::clamp(std::max(b.maxX, b.maxY) + 1, 0, 64);
  if (scene.liveMode) {
    cXObject* person = GetCurrentAnimPerson();
    if (person == nullptr && mParts.module != nullptr) person = mParts.module->GetSelectedPerson();
    if (person != nullptr && std::max(person->GetLevel(), 1) == mLevel && person->GetPosition().x >= 0 &&
        person->GetPosition().y >= 0) {
      const TileLocation tile = world.WorldToView(TileLocation::FromFine(person->GetPosition(), mLevel));
      CutawayPerson p;
      p.x = tile.x;
      p.y = tile.y;
      p.room = world.GetRoomId(tile);
      p.insideUsableLot = tile.x > b.minX && tile.y > b.minY && tile.x < b.maxX && tile.y < b.maxY;
      scene.person = p;
    }
  }
  RoomManager* rooms = world.Services().rooms;
  HouseViewerNoRooms none;
  std::optional<RoomManagerCutawayRooms> roomMasks;
  if (rooms != nullptr) roomMasks.emplace(*rooms);
  iCutawayRooms& source = rooms != nullptr ? static_cast<iCutawayRooms&>(*roomMasks) : none;
  // The tiles between the pointer and the lot, cut when a room looked at
  // is outdoors, then the current tool's own tiles.
  std::vector<std::pair<int32_t, int32_t>> line;
  int32_t px = 0, py = 0;
  if (PointerInView(px, py) && HouseViewerLooksOutdoors(rebuild, mCutawaySet, scene, source))
    line = HouseViewerPointerLine(*this, px, py, scene.lotSize);
  scene.toolTiles = [&line, tool = mCutawayToolTiles](CutawayBits& bits) {
    for (const auto& [x, y] : line) bits[y] |= uint64_t{1} << x;
    if (tool) tool(bits);
  };
  mCutawayMask.Update(rebuild, mCutawaySet, source, scene);
}

void HouseViewer::ClearCutaway() {
  const int32_t level = mLevel;
  mCutawayMask.Clear([&](int32_t x, int32_t y) { InvalidateTile(TileLocation::At(x, y, level)); });
}

bool HouseViewer::PointerInView(int32_t& x, int32_t& y) const {
  x = mPointerX;
  y = mPointerY;
  const bool pointer = mCutawayPointer ? mCutawayPointer(x, y) : mPointerKnown;
  return pointer && x >= 0 && y >= 0 && x < mWidth && y < mHeight;
}

void HouseViewer::OnMouseMove(int32_t x, int32_t y, int32_t buttons) {
  mPointerX = x;
  mPointerY = y;
  mPointerKnown = true;
  // In camera mode the snapshot frame rides the pointer while it is over
  // the view.
  if (mControlMode == 4) {
    const bool inside = x >= mViewRect.left && y >= mViewRect.top && x < mViewRect.right && y < mViewRect.bottom;
    if (inside || mSnapshotFrameShown) InvalidateAll();
    mSnapshotFrameShown = inside;
  }
  if (buttons != 0 || !mCutaway || mParts.world == nullptr) return;
  cFixedWorld& world = *mParts.world;
  const auto roomAt = [&](int32_t dy) -> std::optional<uint16_t> {
    TileLocation tile;
    if (!ScreenToTile(x, y + dy, mLevel, tile)) return std::nullopt;
    return world.GetRoomId(tile);
  };
  if (!CutawayMask::ProbeRooms(roomAt, TileHeight() / 2, ZBufferLookup::GetStoreyHeight(mZoom) / 2, mCutawaySet)) {
    ClearCutaway();
    return;
  }
  UpdateCutaway(true);
}

void HouseViewer::FollowPersonCutaway() {
  if (!mCutaway || mParts.world == nullptr || mParts.module == nullptr) return;
  // The followed person walking into another room takes the cut with it:
  // the mask is recomputed each frame while one stands inside the lot.
  cXObject* person = GetCurrentAnimPerson();
  if (person == nullptr) person = mParts.module->GetSelectedPerson();
  if (person == nullptr || person->GetPosition().x < 0 || person->GetPosition().y < 0) return;
  const ViewBounds& b = mParts.world->GetViewBounds();
  const TileLocation tile =
      mParts.world->WorldToView(TileLocation::FromFine(person->GetPosition(), std::max(person->GetLevel(), 1)));
  if (tile.x <= b.minX || tile.y <= b.minY || tile.x >= b.maxX || tile.y >= b.maxY) return;
  UpdateCutaway(mCutawayMask.Focus() != 0);
}

ScreenRect HouseViewer::GetWallPieceRect(int32_t side, int32_t zoom) {
  zoom = std::clamp(zoom, 1, 3);
  return CutawayMask::GetWallPieceRect(side, zoom, ZBufferLookup::GetStoreyHeight(zoom));
}

void HouseViewer::UpdateWallModes() {
  if (mParts.world == nullptr) return;
  WallManager& walls = mParts.world->GetWallManager();
  // Rooms changed since the last frame are scored first: the light the
  // floors, walls and objects of this frame take is theirs.
  if (RoomManager* rooms = mParts.world->Services().rooms) rooms->UpdateChangedRooms();
  if (mCutawayDirty) {
    mCutawayDirty = false;
    RefreshRoomMasks();
    UpdateCutaway(mCutawayMask.Focus() != 0);
  }
  // A rebuilt or refreshed wall list starts from standing walls, whoever
  // rebuilt it (a room recount rebuilds at once): its modes are applied again.
  walls.Update();
  for (int32_t level = 1; level <= 2; ++level)
    if (walls.TakeStoodUp(level)) mCutawayMask.SetLevelsChanged(true);
  if (!mCutawayMask.LevelsChanged()) return;
  // The walls mark the tiles whose display changed for redraw through
  // their view: this one, while the modes are applied.
  iHouseView* wallView = walls.GetView();
  walls.SetView(this);
  for (int32_t level = 1; level <= 2; ++level) {
    if (level != mLevel || mRoofsVisible) {
      walls.SetWallsDown(level, false);
    } else if (mWallsDown) {
      walls.SetWallsDown(level, true);
    } else if (mCutaway) {
      mCutawayMask.Apply(walls, level);
    } else {
      walls.SetWallsDown(level, false);
    }
  }
  walls.SetView(wallView);
  mCutawayMask.SetLevelsChanged(false);
}

}  // namespace tova
