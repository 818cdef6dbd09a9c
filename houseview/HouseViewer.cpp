#include "houseview/HouseViewer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "framework/TP.h"
#include "gamedata/Commander.h"
#include "gamedata/LotInterfaces.h"
#include "gamedata/RoomManager.h"
#include "houseview/AmbientColor.h"
#include "houseview/HeadArrow.h"
#include "houseview/HouseRoofPass.h"
#include "houseview/HouseRowDraws.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/LightingRig.h"
#include "houseview/PatternCatalogs.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/StoreyRows.h"
#include "houseview/WallFloorDraws.h"
#include "simulation/ObjectDrawing.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "platform/TextFile.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/cFixedWorld.h"
#include "world/walls/WallManager.h"

namespace tova {

namespace {

HouseViewer* gHouseViewer = nullptr;

// Draws read their buffers through the sprite target; the view restores
// whatever was there before it drew.
class HouseViewerTargetScope {
 public:
  HouseViewerTargetScope() : mPrevious(GetSpriteTarget()) {}
  ~HouseViewerTargetScope() { SetSpriteTarget(mPrevious); }

 private:
  SpriteTarget mPrevious;
};

bool HouseViewerEmpty(const cRZRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

HouseViewer* HouseViewer::Current() { return gHouseViewer; }

HouseViewer::HouseViewer() { gHouseViewer = this; }

HouseViewer::~HouseViewer() {
  if (mScrollMode) cGZDirtyRegion::sRectCost = mSavedRectCost;
  SetPeople(nullptr);
  if (mParts.world != nullptr && mParts.world->GetWallManager().GetView() == this)
    mParts.world->GetWallManager().SetView(nullptr);
  if (gHouseViewer == this) gHouseViewer = nullptr;
}

bool HouseViewer::Init(const HouseViewerParts& parts, int32_t width, int32_t height) {
  if (parts.world == nullptr || width <= 0 || height <= 0) return false;
  mParts = parts;
  mWidth = width;
  mHeight = height;
  mViewRect = cRZRect{0, 0, width, height};
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  mScreen.assign(n, 0);
  mScreenDepth.assign(n, kFarDepth);
  mStatic.assign(n, 0);
  mStaticDepth.assign(n, kFarDepth);
  mRotation = std::clamp(parts.world->GetRotation(), 0, 3);
  // A walls file without the zoom-2 style pieces holds only the plain wall.
  mPlainWalls = parts.walls != nullptr && parts.walls->Find(512 + 2) == nullptr;
  mRowDraws = std::make_unique<HouseRowDraws>(*parts.world, mLookup, parts.terrain);
  parts.world->GetWallManager().SetView(this);
  parts.world->GetWallManager().RequestRebuild(0);
  Register();
  ApplyZoom();
  CenterOnLot();
  mPicScrollX = mScrollX;
  mPicScrollY = mScrollY;
  InvalidateAll();
  return true;
}

// ---- geometry ----

void HouseViewer::TileToScreen(int32_t& x, int32_t& y, TileLocation tile) const {
  x = (tile.x - tile.y) * StepX() + mScrollX;
  y = (tile.x + tile.y) * StepY() + mScrollY - ZBufferLookup::GetStoreyHeight(mZoom) * (tile.level - 1);
}

ScreenPoint HouseViewer::TileToScreen(TileLocation viewTile) const {
  // The walls measure from the tile's front (lowest) corner.
  ScreenPoint p;
  TileToScreen(p.x, p.y, viewTile);
  p.y += TileHeight();
  return p;
}

uint32_t HouseViewer::Corners(TileLocation viewTile) const {
  const cFixedWorld* world = mParts.world;
  if (world == nullptr) return 0;
  const ViewBounds& b = world->GetViewBounds();
  // Off the lot's usable rectangle the ground is flat.
  if (viewTile.x <= b.minX || viewTile.y <= b.minY || viewTile.x >= b.maxX || viewTile.y >= b.maxY) return 0;
  return world->GetAltitudeCorners(viewTile);
}

void HouseViewer::GroundTileToScreen(int32_t& x, int32_t& y, TileLocation tile) const {
  TileToScreen(x, y, tile);
  y -= static_cast<int32_t>((Corners(tile) >> 8) & 0xFF) << (mZoom + 1);
}

void HouseViewer::FineToScreen(FinePoint fine, int32_t level, int32_t& sx, int32_t& sy) const {
  const int32_t fx = fine.x & 15, fy = fine.y & 15, z = mZoom, s = z + 1;
  const TileLocation tile = TileLocation::At(fine.x >> 4, fine.y >> 4, level);
  GroundTileToScreen(sx, sy, tile);
  const uint32_t packed = Corners(tile);
  const int32_t c0 = packed & 0xFF, c1 = (packed >> 8) & 0xFF, c2 = (packed >> 16) & 0xFF, c3 = packed >> 24;
  if (fx == fy) {
    sy += (((c1 - c3 + 4) << s) * fx) / 16;
  } else if (fx > fy) {
    const int32_t w = ((8 << z) * fx) / 16, a = (((c1 - c2 + 2) << s) * fx) / 16;
    const int32_t b = (((c1 - c3 + 4) << s) * fx) / 16;
    sy += ((b - a) * fy) / fx + a;
    sx += w - (w * fy) / fx;
  } else {
    const int32_t w = ((8 << z) * fy) / -16, a = (((c1 - c0 + 2) << s) * fy) / 16;
    const int32_t b = (((c1 - c3 + 4) << s) * fy) / 16;
    sy += ((b - a) * fx) / fy + a;
    sx += w - (w * fx) / fy;
  }
}

void HouseViewer::WorldToScreen(FinePoint fine, int32_t& x, int32_t& y) const { FineToScreen(fine, mLevel, x, y); }

bool HouseViewer::ScreenToTile(int32_t px, int32_t py, int32_t level, TileLocation& out) const {
  if (mParts.world == nullptr) return false;
  const ViewBounds& b = mParts.world->GetViewBounds();
  const int32_t shift = mZoom + 3;
  const int32_t rx = px - mScrollX, ry = py - mScrollY + ZBufferLookup::GetStoreyHeight(mZoom) * (level - 1);
  // Flat ground first, then the raised ground in front that covers the point.
  int32_t ty = (ry - rx / 2) >> shift, tx = (ry + rx / 2) >> shift;
  TileLocation best;
  bool found = false;
  for (int32_t k = 0; k < 64; ++k) {
    const int32_t x = tx + k, y = ty + k;
    if (x > b.maxX || y > b.maxY) break;
    if (x < b.minX || y < b.minY) continue;
    const TileLocation t = TileLocation::At(x, y, level);
    int32_t sx = 0, sy = 0;
    GroundTileToScreen(sx, sy, t);
    if (sy <= py && py < sy + TileHeight() + 64 && std::abs(px - sx) * StepY() <= (py - sy) * StepX() + StepX() * StepY()) {
      best = t;
      found = true;
    }
    if (k == 0 && !found) {
      best = t;
      found = true;
    }
  }
  if (!found) return false;
  out = best;
  return true;
}

void HouseViewer::ScreenToWorld(FinePoint& out, int32_t x, int32_t y, int32_t) const {
  TileLocation tile;
  if (!ScreenToTile(x, y, mLevel, tile)) {
    out = FinePoint{FinePoint::kOffLot, FinePoint::kOffLot};
    return;
  }
  // The fraction inside the tile: the best of the 256 sixteenths.
  int32_t best = -1;
  for (int32_t fy = 0; fy < 16; ++fy)
    for (int32_t fx = 0; fx < 16; ++fx) {
      int32_t sx = 0, sy = 0;
      const FinePoint f{tile.x * 16 + fx, tile.y * 16 + fy};
      FineToScreen(f, mLevel, sx, sy);
      const int32_t d = (sx - x) * (sx - x) + (sy - y) * (sy - y);
      if (best < 0 || d < best) {
        best = d;
        out = f;
      }
    }
}

// ---- view state ----

void HouseViewer::ApplyZoom() {
  if (!mLookup.IsBuilt(mZoom)) mLookup.Build(mZoom, mWidth, mHeight);
}

void HouseViewer::SetZoom(int32_t zoom, bool force) {
  zoom = std::clamp(zoom, 1, 3);
  if (zoom == mZoom && !force) return;
  StopAtScrollReached();
  // The point at the centre stays there; a centre off the lot gives way to
  // the lot's middle.
  const bool onLot = GetCenterTile().x >= 0;
  FinePoint centre;
  ScreenToWorld(centre, mWidth / 2, mHeight / 2, 0);
  mZoom = zoom;
  ApplyZoom();
  if (!onLot)
    CenterOnLot();
  else
    CenterOn(centre, mLevel);
  UpdateCamera();
  InvalidateAll();
  Broadcast(cmd::kZoomChanged, zoom);
}

void HouseViewer::SetRotation(int32_t rotation, bool force) {
  rotation = std::clamp(rotation, 0, 3);
  if (rotation == mRotation && !force) return;
  StopAtScrollReached();
  const bool quarter = !force && ((rotation - mRotation) & 1) != 0;
  mRotation = rotation;
  if (quarter) SwapTurningFloors();
  if (mParts.world != nullptr) mParts.world->SetRotation(rotation, false);
  // The rooms' masks and the cut are in view tiles: a turn moves them all.
  if (mCutaway) {
    mCutawayMask.Clear(nullptr);
    mCutawayMask.SetLevelsChanged(true);
    RefreshRoomMasks();
  }
  CenterOnLot();
  UpdateCamera();
  InvalidateAll();
  if (mCutaway) UpdateCutaway(true);
  Broadcast(cmd::kRotationChanged, 0);
}

void HouseViewer::SetLevel(int32_t level, bool force) {
  level = std::clamp(level, 1, 2);
  if (level == mLevel && !force) return;
  // The cut rooms belong to the old level.
  mCutawaySet.Clear();
  mCutawayMask.SetLevelsChanged(true);
  if (mCutaway) ClearCutaway();
  mLevel = level;
  RefreshRoomMasks();
  if (mCutaway) UpdateCutaway(mCutawayMask.Focus() != 0);
  InvalidateAll();
}

void HouseViewer::SetWallsDown(bool on) {
  if (on == mWallsDown) return;
  mWallsDown = on;
  if (on && mCutaway) {
    mCutaway = false;
    mCutawaySet.Clear();
    mCutawayMask.Clear(nullptr);
  }
  // The wall modes follow on the next frame.
  mCutawayMask.SetLevelsChanged(true);
  InvalidateAll();
}

void HouseViewer::SetTimeOfDay(int32_t phase) {
  mDayPhase = std::clamp(phase, 0, 2);
  InvalidateAll();
}

int32_t HouseViewer::GetTimeOfDay() const {
  if (mParts.clock == nullptr) return mDayPhase;
  // The clock's classes: day, dusk, night, dawn.
  static constexpr int32_t kPhases[4] = {0, 1, 2, 1};
  return kPhases[mParts.clock->GetGlobal(kSimGlobalTimeOfDay) & 3];
}

void HouseViewer::GetScrollBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const {
  const int32_t size = mParts.world != nullptr ? mParts.world->GetSize() : 64;
  const ViewBounds bounds = mParts.world != nullptr ? mParts.world->GetViewBounds() : ViewBounds{0, 64, 0, 64};
  const int32_t n = size - 2, w = TileWidth();
  // The lot's middle column (view x - y) sits at screen x 0 before the scroll.
  const int32_t middle = ((bounds.minX - bounds.minY) + (bounds.maxX - bounds.maxY)) * StepX() / 2;
  if (mWidth < n * w) {
    minX = -(n * w) / 2 + mWidth - TileHeight() - middle;
    maxX = n * w / 2 + w - middle;
  } else {
    minX = maxX = mWidth / 2 - middle;
  }
  // The ground raises the far edge by its highest corner and the near
  // edge by its lowest.
  int32_t high = 0, low = 0;
  if (mParts.world != nullptr) {
    low = 255;
    for (int32_t y = bounds.minY; y <= bounds.maxY; ++y)
      for (int32_t x = bounds.minX; x <= bounds.maxX; ++x) {
        const uint32_t packed = mParts.world->GetAltitudeCorners(TileLocation::At(x, y, 1));
        for (int32_t i = 0; i < 4; ++i) {
          high = std::max<int32_t>(high, (packed >> (8 * i)) & 0xFF);
          low = std::min<int32_t>(low, (packed >> (8 * i)) & 0xFF);
        }
      }
  }
  const int32_t far = (bounds.minX + bounds.minY) * StepY() - (high << (mZoom + 1));
  const int32_t nearRow = (bounds.maxX + bounds.maxY + 2) * StepY() - (low << (mZoom + 1));
  maxY = 2 * ZBufferLookup::GetStoreyHeight(mZoom) + (64 << (mZoom + 1)) - far;
  minY = mHeight - nearRow - 2 * TileHeight();
  // A lot lower than the view is held in its middle.
  if (minY > maxY || nearRow - far + 2 * TileHeight() < mHeight) minY = maxY = (mHeight - far - nearRow) / 2;
}

void HouseViewer::SetScroll(int32_t x, int32_t y, bool apply) {
  if (mInFrame) return;
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  GetScrollBounds(minX, maxX, minY, maxY);
  x = (std::clamp(x, minX, maxX) + 1) & ~3;
  y = std::clamp(y, minY, maxY);
  if (mDeferScroll) {
    mPendingX += x - (mScrollX + mPendingX);
    mPendingY += y - (mScrollY + mPendingY);
    if (!apply || (mPendingX == 0 && mPendingY == 0)) return;
    x = mScrollX + mPendingX;
    y = mScrollY + mPendingY;
    mPendingX = mPendingY = 0;
  }
  // What is dirty stays dirty where it now shows.
  mDirty.Offset(x - mScrollX, y - mScrollY);
  mScrollX = x;
  mScrollY = y;
  UpdateCamera();
}

TileLocation HouseViewer::GetCenterTile() const {
  TileLocation tile;
  if (!ScreenToTile(mWidth / 2, mHeight / 2, mLevel, tile)) return TileLocation::At(-1, -1, mLevel);
  return tile;
}

void HouseViewer::UpdateCamera() {
  if (HouseViewPeople* people = RoofPeople()) people->PlaceCamera();
}

uint32_t HouseViewer::ReadAmbientColor(const std::string& dataRoot, bool& missing) {
  const std::optional<std::string> text = platform::ReadTextFile(dataRoot + "/GameData/Lights/ambient.txt");
  missing = !text.has_value();
  return missing ? AmbientColor::kFallback : AmbientColor::Parse(*text);
}

void HouseViewer::CenterOn(FinePoint fine, int32_t level) {
  int32_t px = 0, py = 0;
  FineToScreen(fine, level, px, py);
  SetScroll(mWidth / 2 + mScrollX - px, mHeight / 2 + mScrollY - py, true);
}

void HouseViewer::ScrollTo(int32_t v, int32_t h, int32_t level) { CenterOnSmoothly(FinePoint{h, v}, level); }

bool HouseViewer::SmoothScrollTo(int32_t x, int32_t y, int32_t speed) {
  if (mMotion.IsActive() && mDeferScroll) return false;
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  GetScrollBounds(minX, maxX, minY, maxY);
  const int32_t fromX = mMotion.IsActive() ? mMotion.CurrentX() : mScrollX;
  const int32_t fromY = mMotion.IsActive() ? mMotion.CurrentY() : mScrollY;
  mMotion.SetSpeed(speed);
  mMotion.Start(static_cast<float>(fromX), static_cast<float>(std::clamp(x, minX, maxX)), static_cast<float>(fromY),
                static_cast<float>(std::clamp(y, minY, maxY)), true);
  BeginScrollMode();
  return true;
}

void HouseViewer::BeginScrollMode() {
  if (mScrollMode) return;
  // While the picture moves every dirty rectangle stays as it is asked for.
  mSavedRectCost = cGZDirtyRegion::sRectCost;
  cGZDirtyRegion::sRectCost = 0.0f;
  mScrollMode = true;
}

bool HouseViewer::CenterOnSmoothly(FinePoint fine, int32_t level) {
  int32_t px = 0, py = 0;
  FineToScreen(fine, level, px, py);
  return SmoothScrollTo(mWidth / 2 + mPendingX + mScrollX - px, mHeight / 2 + mPendingY + mScrollY - py, 250);
}

bool HouseViewer::SmoothScrollBy(int32_t dx, int32_t dy) {
  const int32_t x = mMotion.IsActive() ? mMotion.TargetX() : mScrollX;
  const int32_t y = mMotion.IsActive() ? mMotion.TargetY() : mScrollY;
  return SmoothScrollTo(x + dx, y + dy, 125);
}

void HouseViewer::ScrollToScreenPoint(int32_t x, int32_t y, bool smooth) {
  const int32_t targetX = mScrollX + mWidth / 2 - x, targetY = mScrollY + mHeight / 2 - y;
  if (smooth) {
    SmoothScrollTo(targetX, targetY, 250);
    return;
  }
  mPendingX = mPendingY = 0;
  SetScroll(targetX, targetY, true);
  InvalidateAll();
}

void HouseViewer::StopAtScrollReached() {
  if (!mScrollMode) return;
  if (mMotion.IsActive()) {
    const int32_t x = mMotion.CurrentX(), y = mMotion.CurrentY();
    SetScroll(x, y, true);
  }
  EndScrollMode();
}

void HouseViewer::EndScrollMode() {
  mMotion.Stop();
  if (mScrollMode) cGZDirtyRegion::sRectCost = mSavedRectCost;
  mScrollMode = false;
  InvalidateAll();
}

void HouseViewer::CenterOnLot() {
  if (mParts.world == nullptr) return;
  const ViewBounds& b = mParts.world->GetViewBounds();
  // The middle of the lot in view tiles (half its size from its corner),
  // on the ground there: a raised lot is centred where it stands.
  const FinePoint centre{(b.minX + b.maxX + 1) * 8, (b.minY + b.maxY + 1) * 8};
  int32_t cx = 0, cy = 0;
  FineToScreen(centre, 1, cx, cy);
  SetScroll(mWidth / 2 + mScrollX - cx, mHeight / 2 + mScrollY - cy, true);
}

// ---- dirty rectangles ----

void HouseViewer::InvalidateAll() {
  mDirty.AddRect(mViewRect);
  mObjectsAll = true;
}

void HouseViewer::InvalidateScreenRect(const cRZRect& rect) {
  cRZRect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, mWidth), std::min(rect.bottom, mHeight)};
  if (HouseViewerEmpty(r)) return;
  mDirty.AddRect(r);
}

void HouseViewer::InvalidateRect(const ScreenRect& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  InvalidateScreenRect(cRZRect{rect.left + mScrollX, rect.top + mScrollY, rect.right + mScrollX, rect.bottom + mScrollY});
}

void HouseViewer::InvalidateTile(TileLocation tile) {
  if (mParts.world == nullptr) return;
  const ViewBounds& b = mParts.world->GetViewBounds();
  if (tile.x < b.minX || tile.y < b.minY || tile.x > b.maxX || tile.y > b.maxY || tile.level < 1 || tile.level > 2)
    return;
  int32_t sx = 0, sy = 0;
  GroundTileToScreen(sx, sy, tile);
  const int32_t e = 3 << (mZoom - 1);
  // The tile's lowest corner may lie well below the raised top corner.
  const int32_t drop = 255 << (mZoom + 1);
  InvalidateScreenRect(cRZRect{sx - TileWidth() - e - 1, sy - TileHeight() - ZBufferLookup::GetStoreyHeight(mZoom),
                               sx + TileWidth() + e + 1, sy + TileHeight() + 1 + std::min(drop, mHeight)});
}

int32_t HouseViewer::PickTile(int32_t x, int32_t y, int32_t level, int32_t) {
  TileLocation tile;
  if (mParts.world == nullptr || !ScreenToTile(x, y, level, tile)) return 0;
  return mParts.world->GetObjectId(tile);
}

uint16_t HouseViewer::ReadDepthAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return kFarDepth;
  return mScreenDepth[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

// ---- walls through the view ----

int32_t HouseViewer::StandingHeight(int32_t zoom) const { return ZBufferLookup::GetStoreyHeight(zoom); }

int32_t HouseViewer::LoweredHeight(int32_t zoom) const { return 3 << std::clamp(zoom, 1, 3); }

bool HouseViewer::LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const {
  return mParts.patterns != nullptr && mParts.patterns->LookUpWallSprite(pattern, zoom, sprite);
}

void HouseViewer::DrawSprite(int32_t group, int32_t frame, int32_t pattern, int32_t x, int32_t y, int32_t depth,
                             float shade, int32_t extraOffset) {
  if (mParts.walls == nullptr) return;
  SpriteCache& walls = *mParts.walls;
  WallDrawArgs wall;
  wall.shapeCache = &walls;
  wall.shapeId = group;
  wall.colourCache = &walls;
  wall.colourId = pattern != 0 ? pattern : group;
  wall.frame = frame;
  // Each piece carries its anchor: the point the wall manager names (a
  // tile's front corner, a post's corner) lands on it.
  wall.x = x + extraOffset;
  wall.y = y;
  wall.extraDepth = depth;
  // Every piece stands upright on its ground: a pixel takes the depth of
  // the ground at its column's foot, as if unraised.
  wall.upright = true;
  wall.groundLift = std::clamp(mWallGround, 0, 255) << (mZoom + 1);
  // The lamps of the tile in front light a side wall's face.
  if (mWallFaceSide == kWallSide1 || mWallFaceSide == kWallSide2 || mWallFaceSide == kWallSide4 ||
      mWallFaceSide == kWallSide8) {
    wall.lights = mParts.world != nullptr ? mParts.world->GetTileLights(mWallFaceTile) : kNoTileLight;
    wall.side = mWallFaceSide;
    // A face looking into a room is as dark as that room's floor; one
    // looking outdoors keeps the walls' own shade, as the ground there.
    RoomManager* rooms = mParts.world != nullptr ? mParts.world->Services().rooms : nullptr;
    const uint16_t id = mParts.world != nullptr ? mParts.world->GetRoomId(mWallFaceTile) : 0;
    Room* room = rooms != nullptr && id > 0 && id <= 0x7FFF ? rooms->FindRoom(static_cast<int16_t>(id)) : nullptr;
    if (room != nullptr && !room->IsOutdoors())
      shade = rooms->GetLightAt(mParts.world->ViewToWorld(mWallFaceTile).GetCenterPoint(), mWallFaceTile.level);
  }
  int32_t standRow = y - StepY();
  if (mPlainWalls) {
    // A walls file with only the plain wall of each zoom (its shape id z,
    // its paper 100 + z, its frame 0 along a tile's upper-right edge and 1
    // along its upper-left one) stands in for every straight piece; the other
    // pieces (posts, diagonals, caps) are left out.
    const int32_t piece = group - 512 * (mZoom - 1);
    if (frame > 1 || piece < 2 || piece > 12 || (piece & 1) != 0) return;
    wall.shapeId = mZoom;
    // The walls' frame 1 runs along view x, frame 0 along view y.
    wall.frame = 1 - frame;
    wall.x = frame == 1 ? x : x - StepX();
    wall.y = y - TileHeight() - StandingHeight(mZoom);
  }
  // A custom wallpaper is drawn from its own file.
  if (mParts.patterns != nullptr) {
    int32_t id = 0;
    SpriteCache* source = mParts.patterns->WallSpriteSource(wall.colourId, &walls, id);
    if (source != nullptr && source->Find(id) != nullptr) {
      wall.colourCache = source;
      wall.colourId = id;
    }
  }
  // A wallpaper the file lacks: the fallback pattern, else the plain paper.
  if (wall.colourCache == &walls && walls.Find(wall.colourId) == nullptr) wall.colourId = 256 * mZoom + 1535;
  if (wall.colourCache == &walls && walls.Find(wall.colourId) == nullptr) wall.colourId = 100 + mZoom;
  SpriteDrawInfo info;
  info.zTables = &mLookup;
  info.zoom = mZoom;
  info.level = mDrawingLevel;
  info.screenY = standRow;
  mLookup.PlaceSprite(info, 0);
  info.SetShade(shade);
  DrawWall(wall, info);
}

void HouseViewer::SetClip(const ScreenRect& clip) {
  mClip = clip;
  SpriteTarget target = GetSpriteTarget();
  if (target.colour == nullptr) return;
  // Never wider than the picture.
  const auto edge = [](int32_t v, int32_t limit) { return static_cast<int16_t>(std::clamp(v, 0, limit)); };
  target.clip = ShortRect{edge(clip.top, mHeight), edge(clip.left, mWidth), edge(clip.bottom, mHeight),
                          edge(clip.right, mWidth)};
  SetSpriteTarget(target);
}

void HouseViewer::DrawLoweredCorner(int32_t pieceGroup, int32_t, int32_t frame, int32_t x, int32_t y) {
  DrawSprite(pieceGroup, frame, 0, x, y, 0, 1.0f, 0);
}

// ---- the frame ----

uint16_t HouseViewer::BackgroundColour() const {
  if (mBackgroundOverride >= 0) return static_cast<uint16_t>(mBackgroundOverride);
  static const uint8_t kGrey[3] = {0x73, 0x40, 0x1A};
  const uint8_t g = kGrey[GetTimeOfDay()];
  return static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, g, g, g));
}

void HouseViewer::UseTarget(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth, const ScreenRect& clip) {
  mClip = clip;
  SpriteTarget target{colour.data(), mWidth * 2, depth.data(), mWidth * 2,
                      ShortRect{static_cast<int16_t>(clip.top), static_cast<int16_t>(clip.left),
                                static_cast<int16_t>(clip.bottom), static_cast<int16_t>(clip.right)}};
  SetSpriteTarget(target);
}

void HouseViewer::ClearRect(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth, const cRZRect& rect) {
  // Every pixel of the rectangle, the last of an odd-width row included.
  const uint16_t fill = BackgroundColour();
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(mWidth);
    std::fill(colour.begin() + static_cast<std::ptrdiff_t>(row + rect.left),
              colour.begin() + static_cast<std::ptrdiff_t>(row + rect.right), fill);
    std::fill(depth.begin() + static_cast<std::ptrdiff_t>(row + rect.left),
              depth.begin() + static_cast<std::ptrdiff_t>(row + rect.right), kFarDepth);
  }
}

void HouseViewer::DrawLevelRows(const cRZRect& rect, int32_t level) {
  cFixedWorld& world = *mParts.world;
  RowContext context;
  context.world = &world;
  context.rooms = world.Services().rooms;
  context.floorCatalog = mParts.patterns != nullptr ? &mParts.patterns->Floors() : nullptr;
  context.draws = mRowDraws.get();
  context.objects = mRowDraws.get();
  context.pool = mPoolPreview;
  context.settings.zoom = mZoom;
  context.settings.rotation = mRotation;
  context.settings.viewLevel = mLevel;
  context.settings.floors = mSwitches.floors;
  context.settings.terrain = mSwitches.terrain;
  context.settings.objects = false;
  context.settings.wallsDown = mWallsDown;
  context.cutaway = &mCutawayMask;
  context.settings.cutaway = mCutaway;
  context.settings.wallsCut = mCutaway;
  context.settings.roofShown = mRoofsVisible;
  context.settings.levelGrid = mLevelGrid;
  context.settings.gridHidden = mLevelGridHidden && mLevelGridHidden();
  const ViewBounds& b = world.GetViewBounds();
  const int32_t s = mZoom + 1, hw = StepX();
  for (int32_t y = b.minY; y <= b.maxY; ++y)
    for (int32_t x = b.minX; x <= b.maxX; ++x) {
      const TileLocation tile = TileLocation::At(x, y, level);
      int32_t sx = 0, sy = 0;
      TileToScreen(sx, sy, tile);
      const uint32_t packed = world.GetAltitudeCorners(tile);
      int32_t high = 0, low = 255;
      for (int32_t i = 0; i < 4; ++i) {
        high = std::max<int32_t>(high, (packed >> (8 * i)) & 0xFF);
        low = std::min<int32_t>(low, (packed >> (8 * i)) & 0xFF);
      }
      // Tiles whose box (with a margin for sprites' overhang) misses the rectangle are skipped.
      const int32_t margin = 8 << mZoom;
      if (sx + hw + margin <= rect.left || sx - hw - margin >= rect.right) continue;
      if (sy - (high << s) - margin >= rect.bottom || sy + TileHeight() - (low << s) + margin <= rect.top) continue;
      RowRequest row;
      row.first = tile;
      row.count = 1;
      row.level = level;
      row.screenX = sx - hw;
      row.screenY = sy;
      row.screenStepX = hw;
      row.screenStepY = StepY();
      if (level == 1 && (mSwitches.terrain || mSwitches.floors)) GroundRowDrawer(context).DrawRow(row);
      if (mSwitches.staticRows) StoreyRowDrawer(context).DrawRow(row);
    }
}

void HouseViewer::SetLevelGrid(bool on) {
  if (on == mLevelGrid) return;
  mLevelGrid = on;
  InvalidateAll();
}

void HouseViewer::DrawStatic(const cRZRect& given) {
  if (mParts.world == nullptr) return;
  HouseViewerTargetScope scope;
  // The ground's columns are 4 pixels wide: the rectangle is widened to them.
  cRZRect rect{std::max(given.left & ~3, 0), std::max(given.top, 0), std::min((given.right + 3) & ~3, mWidth),
               std::min(given.bottom, mHeight)};
  if (HouseViewerEmpty(rect)) return;
  UseTarget(mStatic, mStaticDepth, ScreenRect{rect.left, rect.top, rect.right, rect.bottom});
  if (mSwitches.clear) ClearRect(mStatic, mStaticDepth, rect);
  if (!mSwitches.staticPass) return;
  // The walls draw through whichever view draws now.
  WallManager& wallManager = mParts.world->GetWallManager();
  iHouseView* wallView = wallManager.GetView();
  wallManager.SetView(this);
  for (int32_t level = 1; level <= mLevel; ++level) {
    mDrawingLevel = level;
    DrawLevelRows(rect, level);
    if (mSwitches.walls) wallManager.DrawLevel(level, ScreenRect{rect.left, rect.top, rect.right, rect.bottom});
  }
  wallManager.SetView(wallView);
  mDrawingLevel = 1;
  DrawRoofs(rect);
  mLastDirtyPixels += static_cast<int64_t>(rect.right - rect.left) * (rect.bottom - rect.top);
}

void HouseViewer::ScrollPicture(int32_t dx, int32_t dy) {
  // Each buffer is moved onto itself row by row in the order that never
  // reads a row already overwritten.
  const auto move = [&](std::vector<uint16_t>& buffer) {
    const int32_t width = mWidth - std::abs(dx);
    const int32_t srcX = std::max(-dx, 0), dstX = std::max(dx, 0);
    if (dy > 0) {
      for (int32_t y = mHeight - 1; y >= dy; --y)
        std::memmove(&buffer[static_cast<size_t>(y) * mWidth + dstX], &buffer[static_cast<size_t>(y - dy) * mWidth + srcX],
                     static_cast<size_t>(width) * 2);
    } else {
      for (int32_t y = 0; y < mHeight + dy; ++y)
        std::memmove(&buffer[static_cast<size_t>(y) * mWidth + dstX], &buffer[static_cast<size_t>(y - dy) * mWidth + srcX],
                     static_cast<size_t>(width) * 2);
    }
  };
  move(mStatic);
  move(mStaticDepth);
}

void HouseViewer::ScrollDirty(int32_t dx, int32_t dy) {
  if (dx > 0) InvalidateScreenRect(cRZRect{0, 0, dx, mHeight});
  if (dx < 0) InvalidateScreenRect(cRZRect{mWidth + dx, 0, mWidth, mHeight});
  if (dy > 0) InvalidateScreenRect(cRZRect{0, 0, mWidth, dy});
  if (dy < 0) InvalidateScreenRect(cRZRect{0, mHeight + dy, mWidth, mHeight});
}

void HouseViewer::RunStep(const char* step, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception&) {
    if (mStepFailed) mStepFailed(step);
  }
}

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

std::vector<HouseViewer::ObjectDraw> HouseViewer::CollectDrawList() {
  std::vector<ObjectDraw> list;
  cFixedWorld& world = *mParts.world;
  const ViewBounds& b = world.GetViewBounds();
  std::vector<std::pair<int32_t, cXObject*>> order;
  for (cXObject* o = mParts.module->FirstObject(); o != nullptr; o = o->GetNext()) {
    const int32_t level = std::max(o->GetLevel(), 1);
    // An object whose cut-draw flag is up is being drawn elsewhere.
    if (level > mLevel || o->GetPosition().x < 0 || o->GetPosition().y < 0 || o->GetCutDrawFlag() != 0) continue;
    const TileLocation view = world.WorldToView(TileLocation::FromFine(o->GetPosition(), level));
    if (view.x <= b.minX || view.y <= b.minY || view.x >= b.maxX || view.y >= b.maxY) continue;
    order.emplace_back((view.x + view.y) * 4 + level, o);
  }
  // Back to front, so that equal depths resolve the same way every frame.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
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
           static_cast<uint64_t>(static_cast<uint32_t>(e.cutRow)) * 0x9E3779B97F4A7C15ull;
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
  return true;
}

int32_t HouseViewer::LoweredObjectRow(cXObject& object, TileLocation viewTile, int32_t level) {
  // Doors and other objects set in a wall go down with it: with walls down,
  // or where the cutaway cuts their tile, on the displayed level, unless the
  // roofs stand every wall up.
  const bool cut = mWallsDown || (mCutaway && mCutawayMask.Test(viewTile.x, viewTile.y));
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

void HouseViewer::Draw() {
  if (mWidth <= 0 || mHeight <= 0 || mParts.world == nullptr) return;
  mLastDirtyPixels = 0;
  if (mSwitches.fullDraw) InvalidateAll();
  // Each pass is a sample of the tick profiler as it begins.
  TP& profiler = TP::Get();
  profiler.AddSample("UW::Setup");
  // A smooth scroll takes its step; one that is over ends the scroll mode.
  if (mMotion.IsActive()) {
    const int32_t x = mMotion.CurrentX(), y = mMotion.CurrentY();
    SetScroll(x, y, true);
  } else if (mScrollMode) {
    EndScrollMode();
  }
  if (mPendingX != 0 || mPendingY != 0) {
    const bool defer = mDeferScroll;
    mDeferScroll = false;
    SetScroll(mScrollX + mPendingX, mScrollY + mPendingY, true);
    mPendingX = mPendingY = 0;
    mDeferScroll = defer;
  }
  mInFrame = true;
  profiler.AddSample("UW::Scroll");
  // The picture follows the scroll made since the last frame.
  const int32_t dx = mScrollX - mPicScrollX, dy = mScrollY - mPicScrollY;
  if (dx != 0 || dy != 0) {
    // Depth is read by screen row, so a picture moved up or down would keep
    // the depths of its old rows: only a sideways move is blitted. Roofs
    // drawn at another scroll rasterise a pixel apart here and there, so
    // with roofs shown the whole view is drawn again.
    if (dy == 0 && std::abs(dx) < mWidth && !(mRoofsVisible && CanDrawRoofs())) {
      ScrollDirty(dx, dy);
      ScrollPicture(dx, dy);
      // The kept object picture did not move: the objects are drawn whole.
      mObjectsAll = true;
    } else
      InvalidateAll();
    mPicScrollX = mScrollX;
    mPicScrollY = mScrollY;
  }
  // The followed person's room, then the wall modes: the walls settle
  // their display before the static pass.
  RunStep("UW::Cutaway", [&] { FollowPersonCutaway(); });
  RunStep("UW::WallModes", [&] { UpdateWallModes(); });
  profiler.AddSample("UW::Static");
  mDirty.ClipTo(mViewRect);
  RunStep("UW::Static", [&] {
    for (const cRZRect& r : mDirty.Rects()) DrawStatic(r);
  });
  const std::vector<cRZRect> dirt = mDirty.Rects();
  mDirty.Clear();
  // The screen takes the static picture back with the objects over it: on
  // the screen from the kept object picture, drawn again only where
  // anything changed; off screen drawn whole over the static picture.
  profiler.AddSample("UW::ClearComposition");
  profiler.AddSample("UW::Dynamic");
  // The picture the people go over: on the screen the kept one, which the
  // people pass copies once (or, with no one drawn, the screen takes it).
  const std::vector<uint16_t>* from = &mScreen;
  const std::vector<uint16_t>* fromDepth = &mScreenDepth;
  if (mOffscreenPass) {
    mScreen = mStatic;
    mScreenDepth = mStaticDepth;
    if (mSwitches.objects) RunStep("UW::Dynamic", [&] { DrawObjects(dirt); });
  } else {
    bool kept = false;
    RunStep("UW::Dynamic", [&] { kept = DrawObjects(dirt); });
    from = kept ? &mObjects : &mStatic;
    fromDepth = kept ? &mObjectsDepth : &mStaticDepth;
  }
  profiler.AddSample("UW::RenderPeople");
  mHeadArrowRect = cRZRect{};
  bool composed = false;
  if (mSwitches.people && mPeople != nullptr && mParts.module != nullptr)
    RunStep("UW::RenderPeople", [&] {
      int32_t drawn = 0;
      composed = mPeople->RenderOver(*this, *from, *fromDepth, mScreen, mScreenDepth, *mParts.module,
                                     !mOffscreenPass, drawn);
    });
  if (!composed && from != &mScreen) {
    mScreen = *from;
    mScreenDepth = *fromDepth;
  }
  profiler.AddSample("UW::Censor/Cursor/Zooming/PopupHeadShadow");
  if (mSwitches.people && mPeople != nullptr && mParts.module != nullptr)
    RunStep("UW::Censor", [&] { mPeople->DrawCensor(*this, mScreen, mScreenDepth, *mParts.module); });
  if (mSwitches.people && mPeople != nullptr && mParts.module != nullptr && !mOffscreenPass)
    RunStep("UW::DebugDots", [&] {
      mPeople->DrawDebugDots(*this, mScreen, *mParts.module, mSwitches.routeDots, mSwitches.originDots);
    });
  // The pie menu's head stands in front of everything; what lies behind it
  // is darkened around it.
  if (!mOffscreenPass && mPopupHead) RunStep("UW::PopupHead", [&] { mPopupHead(mScreen, mScreenDepth); });
  if (!mOffscreenPass) RunStep("UW::PopupHeadShadow", [&] { DrawPopupShadow(); });
  // Snapshots and the zoom box take the finished picture, people included.
  RunStep("UW::Zooming", [&] { DrawPictureSteps(); });
  mInFrame = false;
  profiler.AddSample("Rest of UI");
}

// ---- people ----

void HouseViewer::SetPeople(HouseViewPeople* people) {
  if (mPeople != nullptr && mPeople->Viewer() == this) mPeople->Attach(nullptr);
  mPeople = people;
  if (people != nullptr) people->Attach(this);
}

void HouseViewer::SwapTurningFloors() {
  // Floors 10 and 11 are one pattern laid either way: a quarter turn of the
  // view shows each as the other.
  c2DArray<uint8_t>* floors = mParts.world != nullptr ? mParts.world->Floors(1) : nullptr;
  if (floors == nullptr || !floors->HasData()) return;
  for (int32_t row = 0; row < floors->Rows(); ++row) {
    uint8_t* cells = floors->Row(row);
    for (int32_t column = 0; column < floors->Columns(); ++column)
      if (cells[column] == 10 || cells[column] == 11) cells[column] = static_cast<uint8_t>(21 - cells[column]);
  }
}

iLightingRig* HouseViewer::GetLightingRig() { return mPeople != nullptr ? mPeople->Rig() : nullptr; }

}  // namespace tova
