// The house viewer's frame pass: the dirty rectangles, the walls' sprites
// through the view, the static picture of each storey's rows, scrolling the
// picture, and the frame that puts the objects and people over it.
#include "houseview/HouseViewer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "framework/TP.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/RoomManager.h"
#include "houseview/HouseRowDraws.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/LightingSettings.h"
#include "houseview/PatternCatalogs.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/StoreyRows.h"
#include "houseview/WallFloorDraws.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/CharacterData.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/cFixedWorld.h"
#include "world/walls/WallManager.h"

namespace tova {

namespace {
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

bool HouseViewer::IsViewTileOnLot(TileLocation tile) const {
  if (mParts.world == nullptr) return false;
  const ViewBounds& b = mParts.world->GetViewBounds();
  return tile.x >= b.minX && tile.y >= b.minY && tile.x <= b.maxX && tile.y <= b.maxY && tile.level >= 1 &&
         tile.level <= 2;
}

void HouseViewer::InvalidateTile(TileLocation tile) {
  if (!IsViewTileOnLot(tile)) return;
  int32_t sx = 0, sy = 0;
  GroundTileToScreen(sx, sy, tile);
  const int32_t e = 3 << (mZoom - 1);
  // The tile's lowest corner may lie well below the raised top corner.
  const int32_t drop = 255 << (mZoom + 1);
  InvalidateScreenRect(cRZRect{sx - TileWidth() - e - 1, sy - TileHeight() - ZBufferLookup::GetStoreyHeight(mZoom),
                               sx + TileWidth() + e + 1, sy + TileHeight() + 1 + std::min(drop, mHeight)});
}

void HouseViewer::InvalidateFloorTile(TileLocation tile) {
  if (!IsViewTileOnLot(tile)) return;
  int32_t sx = 0, sy = 0;
  GroundTileToScreen(sx, sy, tile);
  // Raised by the top corner; a lower corner drops the diamond's bottom.
  const uint32_t packed = Corners(tile);
  int32_t low = 255;
  for (int32_t i = 0; i < 4; ++i) low = std::min<int32_t>(low, (packed >> (8 * i)) & 0xFF);
  const int32_t drop = (static_cast<int32_t>((packed >> 8) & 0xFF) - low) << (mZoom + 1);
  InvalidateScreenRect(cRZRect{sx - StepX() - 1, sy - 1, sx + StepX() + 1, sy + TileHeight() + drop + 1});
}

int32_t HouseViewer::PickTile(int32_t x, int32_t y, int32_t level, int32_t) {
  if (const int32_t drawn = PickDrawnObject(x, y); drawn != 0) return drawn;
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

SpriteCache* HouseViewer::PortalWallCache(const ObjectDefinition* definition) const {
  if (definition == nullptr || definition->GetOwnFile() == nullptr) return nullptr;
  SpriteCache* cache = GetSpriteCacheForFile(definition->GetOwnFile());
  if (cache == nullptr) return nullptr;
  // The registry counts every look-up; the view keeps one use per file.
  if (std::find(mPortalWallCaches.begin(), mPortalWallCaches.end(), cache) != mPortalWallCaches.end())
    ReleaseSpriteCacheForFile(cache);
  else
    mPortalWallCaches.push_back(cache);
  return cache;
}

int32_t HouseViewer::ObjectWallSprite(TileLocation worldTile, int32_t side, const ObjectDefinition** sprites) const {
  if (sprites != nullptr) *sprites = nullptr;
  if (mParts.module == nullptr) return -1;
  ObjectDefinition* owner = nullptr;
  const int32_t first = mParts.module->PortalWallPicture(worldTile, side, &owner);
  if (first <= 0) return -1;
  // A file without all six pieces would leave a hole in the wall at some
  // zoom or cut: the plain wall stands in for the whole set.
  SpriteCache* cache = PortalWallCache(owner);
  if (cache == nullptr) return -1;
  for (int32_t piece = first; piece < first + 6; ++piece)
    if (cache->Find(piece) == nullptr) return -1;
  if (sprites != nullptr) *sprites = owner;
  return first;
}

void HouseViewer::SetWallSprites(const ObjectDefinition* sprites) {
  mWallSprites = sprites != nullptr ? PortalWallCache(sprites) : nullptr;
}

float HouseViewer::DiagonalFaceLight(float fallback) const {
  RoomManager* rooms = mParts.world != nullptr ? mParts.world->Services().rooms : nullptr;
  if (rooms == nullptr) return fallback;
  // A diagonal splits its tile in two halves, each in its own room (or
  // outdoors). Diagonal 16 runs across the screen: its face seen looks into
  // the half in front. Diagonal 32 runs away from the viewer and shows its
  // edge, the face on the screen's right. The point in that half, in view
  // fine units, is carried onto the lot by the view's own axes.
  const int32_t u = 12, v = mWallFaceSide == kWallDiag16 ? 12 : 4;
  const TileLocation tile = mParts.world->ViewToWorld(mWallFaceTile);
  const TileLocation alongX = mParts.world->ViewToWorld(
      TileLocation::At(mWallFaceTile.x + 1, mWallFaceTile.y, mWallFaceTile.level));
  const TileLocation alongY = mParts.world->ViewToWorld(
      TileLocation::At(mWallFaceTile.x, mWallFaceTile.y + 1, mWallFaceTile.level));
  const int32_t ex = alongX.x - tile.x, ey = alongX.y - tile.y;
  const int32_t fx = alongY.x - tile.x, fy = alongY.y - tile.y;
  const FinePoint point{tile.x * 16 + 8 + ex * (u - 8) + fx * (v - 8), tile.y * 16 + 8 + ey * (u - 8) + fy * (v - 8)};
  return rooms->GetLightAt(point, mWallFaceTile.level);
}

void HouseViewer::DrawSprite(int32_t group, int32_t frame, int32_t pattern, int32_t x, int32_t y, int32_t depth,
                             float shade, int32_t extraOffset) {
  if (mParts.walls == nullptr) return;
  SpriteCache& walls = *mParts.walls;
  WallDrawArgs wall;
  // A portal's own piece takes its shape from the portal's sprites and its
  // colour from the wallpaper, as every piece does.
  wall.shapeCache = mWallSprites != nullptr ? mWallSprites : &walls;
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
    // A face is as light as the floor it looks onto, indoors or out: a run
    // along several rooms takes each one's light where it passes it.
    RoomManager* rooms = mParts.world != nullptr ? mParts.world->Services().rooms : nullptr;
    const uint16_t id = mParts.world != nullptr ? mParts.world->GetRoomId(mWallFaceTile) : 0xFFFF;
    if (rooms != nullptr && id <= 0x7FFF && rooms->FindRoom(static_cast<int16_t>(id)) != nullptr)
      shade = rooms->GetLightAt(mParts.world->ViewToWorld(mWallFaceTile).GetCenterPoint(), mWallFaceTile.level);
  } else if (mWallFaceSide == kWallDiag16 || mWallFaceSide == kWallDiag32) {
    shade = DiagonalFaceLight(shade);
  }
  int32_t standRow = y - StepY();
  if (mPlainWalls && mWallSprites == nullptr) {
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
  context.settings.objectShadows = gObjectShadows != 0;
  context.settings.wallsDown = mWallsDown;
  context.cutaway = &mCutawayMask;
  context.settings.cutaway = mCutaway;
  context.settings.wallsCut = mCutaway;
  context.settings.roofShown = mRoofsVisible;
  context.settings.levelGrid = mLevelGrid;
  context.settings.gridHidden = mLevelGridHidden && mLevelGridHidden();
  // The ground rows draw the terrain; the storey rows after them go
  // without it, else the map tiles' marks would land on the lawn and floors.
  RowContext storeyContext = context;
  storeyContext.settings.terrain = false;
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
      if (mSwitches.staticRows) StoreyRowDrawer(storeyContext).DrawRow(row);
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
  for (int32_t level = 1; level <= TopDrawnLevel(); ++level) {
    mDrawingLevel = level;
    if (level == 1) DrawSurroundings(rect);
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

bool HouseViewer::ComposeScreen(const std::vector<uint16_t>& from, const std::vector<uint16_t>& fromDepth) {
  // The screen picture differs from the kept object picture only where the
  // last frame drew over it and where the object pass changed the kept one.
  const bool follows = mScreenFollows && !mOffscreenPass && &from == &mObjects && &fromDepth == &mObjectsDepth &&
                       mScreen.size() == from.size() && mScreenDepth.size() == fromDepth.size();
  std::vector<platform::Rect> stale;
  if (follows) {
    for (const std::vector<cRZRect>* rects : {&mScreenOwn, &mObjectsChanged})
      for (const cRZRect& r : *rects)
        stale.push_back(
            {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, mWidth), std::min(r.bottom, mHeight)});
  }
  mScreenFollows = false;
  mScreenOwn.clear();
  bool composed = false, finished = true;
  if (mSwitches.people && mPeople != nullptr && mParts.module != nullptr) {
    finished = false;
    RunStep("UW::RenderPeople", [&] {
      int32_t drawn = 0;
      composed = mPeople->RenderOver(*this, from, fromDepth, mScreen, mScreenDepth, *mParts.module, !mOffscreenPass,
                                     drawn, follows ? &stale : nullptr);
      finished = true;
    });
  }
  if (!composed && &from != &mScreen) {
    if (follows && finished) {
      for (const platform::Rect& r : stale)
        for (int32_t y = r.top; y < r.bottom; ++y) {
          const auto at = static_cast<std::ptrdiff_t>(y) * mWidth + r.left;
          std::copy_n(from.begin() + at, r.right - r.left, mScreen.begin() + at);
          std::copy_n(fromDepth.begin() + at, r.right - r.left, mScreenDepth.begin() + at);
        }
    } else {
      mScreen = from;
      mScreenDepth = fromDepth;
    }
  }
  // Following the kept picture, the screen picture took again only what
  // was stale and the people's boxes; otherwise it was taken whole.
  if (follows && finished) {
    for (const platform::Rect& r : stale) NoteScreenChanged(cRZRect{r.left, r.top, r.right, r.bottom});
    if (composed)
      for (const platform::Rect& b : mPeople->LastBoxes()) NoteScreenChanged(cRZRect{b.left, b.top, b.right, b.bottom});
  } else {
    mScreenChangedAnywhere = true;
    mScreenChanges.clear();
  }
  if (finished && !mOffscreenPass && &from == &mObjects) {
    mScreenFollows = true;
    if (composed)
      for (const platform::Rect& b : mPeople->LastBoxes())
        mScreenOwn.push_back(cRZRect{b.left, b.top, b.right, b.bottom});
  }
  return composed;
}

void HouseViewer::NoteScreenChanged(const cRZRect& r) {
  if (mScreenChangedAnywhere || r.right <= r.left || r.bottom <= r.top) return;
  // Frames nobody takes the changes of would keep adding to them: past a
  // few frames' worth the whole picture counts as changed.
  if (mScreenChanges.size() >= kScreenChangesKept) {
    mScreenChangedAnywhere = true;
    mScreenChanges.clear();
    return;
  }
  mScreenChanges.push_back(r);
}

bool HouseViewer::TakeScreenChanges(std::vector<cRZRect>& out) {
  out.clear();
  const bool known = !mScreenChangedAnywhere;
  if (known) out.swap(mScreenChanges);
  mScreenChanges.clear();
  mScreenChangedAnywhere = false;
  return known;
}

bool HouseViewer::OverlaysMayDraw() const {
  if (mOffscreenPass) return true;
  // The pie menu's head is drawn while the pointer tracker follows the
  // pointer over it; its shadow while the menu is shown.
  const iPointerTracker* tracker = GetPointerTracker();
  if (mPopupHead && tracker != nullptr && tracker->IsAttached()) return true;
  return GetPersonPopup().shown || PictureStepsDraw();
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
  RunStep("UW::FloorShadows", [&] { UpdateFloorShadows(); });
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
  // screen picture takes where it changed (see ComposeScreen).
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
  ComposeScreen(*from, *fromDepth);
  profiler.AddSample("UW::Censor/Cursor/Zooming/PopupHeadShadow");
  // Anything drawn over the screen picture from here on is not kept track
  // of: the next frame takes the picture whole. (Asked before and after: a
  // step may start or end as it draws.)
  bool overdrawn = OverlaysMayDraw();
  // A step that fails part way may have drawn.
  bool censored = false, dotted = false;
  if (mSwitches.people && mPeople != nullptr && mParts.module != nullptr)
    RunStep("UW::Censor", [&] {
      censored = true;
      censored = mPeople->DrawCensor(*this, mScreen, mScreenDepth, *mParts.module);
    });
  if (mSwitches.people && mPeople != nullptr && mParts.module != nullptr && !mOffscreenPass)
    RunStep("UW::DebugDots", [&] {
      dotted = true;
      dotted = mPeople->DrawDebugDots(*this, mScreen, *mParts.module, mSwitches.routeDots, mSwitches.originDots) > 0;
    });
  overdrawn = overdrawn || censored || dotted;
  // The pie menu's head stands in front of everything; what lies behind it
  // is darkened around it.
  if (!mOffscreenPass && mPopupHead) RunStep("UW::PopupHead", [&] { mPopupHead(mScreen, mScreenDepth); });
  if (!mOffscreenPass) RunStep("UW::PopupHeadShadow", [&] { DrawPopupShadow(); });
  // Snapshots and the zoom box take the finished picture, people included.
  RunStep("UW::Zooming", [&] { DrawPictureSteps(); });
  if (overdrawn || OverlaysMayDraw()) {
    mScreenFollows = false;
    mScreenChangedAnywhere = true;
    mScreenChanges.clear();
  }
  mInFrame = false;
  profiler.AddSample("Rest of UI");
}

}  // namespace tova
