// The house viewer's view commands: zoom, turn, storey, walls down, time of
// day, and scrolling, smooth or at once, with its bounds.
#include "houseview/HouseViewer.h"

#include <algorithm>

#include "gamedata/Commander.h"
#include "gamedata/LotInterfaces.h"
#include "houseview/AmbientColor.h"
#include "houseview/HouseViewPeople.h"
#include "platform/TextFile.h"
#include "world/cFixedWorld.h"

namespace tova {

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
    CenterOnViewPoint(centre, mLevel);
  UpdateCamera();
  InvalidateAll();
  Broadcast(cmd::kZoomChanged, zoom);
}

void HouseViewer::SetRotation(int32_t rotation, bool force) {
  rotation = std::clamp(rotation, 0, 3);
  if (rotation == mRotation && !force) return;
  // The tile at the centre stays there (a centre off the lot gives way to
  // the lot's middle): turned back to the unturned lot, then into the new
  // rotation. A smooth scroll under way (a right click's) is to centre its
  // target's tile: the turn takes the view there at once.
  const int32_t aimX = mMotion.IsActive() ? mMotion.TargetX() : mScrollX;
  const int32_t aimY = mMotion.IsActive() ? mMotion.TargetY() : mScrollY;
  TileLocation aimed = TileLocation::At(-1, -1, mLevel);
  if (!ScreenToTile(mWidth / 2 + mScrollX - aimX, mHeight / 2 + mScrollY - aimY, mLevel, aimed))
    aimed = TileLocation::At(-1, -1, mLevel);
  StopAtScrollReached();
  TileLocation unturned = aimed.Rotate(-mRotation);
  if (mTurnCentre.x >= 0 && mTurnScrollX == aimX && mTurnScrollY == aimY && mTurnZoom == mZoom &&
      mTurnCentre.level == mLevel)
    unturned = mTurnCentre;
  const bool onLot = unturned.x >= 0;
  const TileLocation kept = unturned.Rotate(rotation);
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
  if (onLot)
    CenterOnViewPoint(kept.GetCenterPoint(), mLevel);
  else
    CenterOnLot();
  mTurnCentre = onLot ? unturned : TileLocation::At(-1, -1, mLevel);
  mTurnScrollX = mScrollX;
  mTurnScrollY = mScrollY;
  mTurnZoom = mZoom;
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

FinePoint HouseViewer::LotToViewPoint(FinePoint lot) const {
  // A fine point turns about the lot's true middle (1024 sixteenths across),
  // so that a tile's middle lands on the turned tile's middle.
  const TurnedPoint t = TurnQuarters(lot.x, lot.y, mRotation, kWorldCapacity * 16 + 1);
  return FinePoint{t.x, t.y};
}

void HouseViewer::CenterOn(FinePoint lot, int32_t level) { CenterOnViewPoint(LotToViewPoint(lot), level); }

void HouseViewer::CenterOnViewPoint(FinePoint fine, int32_t level) {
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

bool HouseViewer::CenterOnSmoothly(FinePoint lot, int32_t level) {
  int32_t px = 0, py = 0;
  FineToScreen(LotToViewPoint(lot), level, px, py);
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

}  // namespace tova
