// The one view of the current lot: the projection between the tile grid
// and the screen, scroll, zoom, rotation and displayed level, the dirty
// rectangles, and the z-buffered picture that the frame pass composes.
// The static layers (terrain, floors, walls) are drawn into a composition
// buffer for the dirty rectangles only; the screen picture is restored from
// it and the objects are drawn over it each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/cRZRect.h"
#include "houseview/ZBufferLookup.h"
#include "simulation/ObjectDrawing.h"
#include "simulation/XViewer.h"
#include "ui/graphics/cGZDirtyRegion.h"
#include "world/HouseView.h"

class cFixedWorld;

namespace tova {

class HouseRowDraws;
class HouseViewPeople;

class ObjectModule;
class PatternCatalogs;
class SpriteCache;
class cTerrain;
class cXObject;

// What the view draws with; everything is borrowed and may be null except
// the world.
struct HouseViewerParts {
  cFixedWorld* world = nullptr;
  ObjectModule* module = nullptr;
  ObjectDrawer* drawer = nullptr;
  PatternCatalogs* patterns = nullptr;
  SpriteCache* walls = nullptr;
  cTerrain* terrain = nullptr;
};

// The layer switches: which passes run.
struct HouseViewSwitches {
  bool terrain = true, floors = true, walls = true, clear = true;
  bool objects = true, people = true, staticRows = true, staticPass = true;
  bool fullDraw = false;  // every frame redraws the whole view
  bool oldClear = false;
};

class HouseViewer : public XViewer, public iHouseView {
 public:
  static constexpr uint16_t kFarDepth = 0xFFFF;

  HouseViewer();
  ~HouseViewer() override;

  // Makes the two 16-bit pictures (screen and composition, each with its
  // depth) of the view's size, registers the view and centres it on the
  // lot. False when the size is empty or the world is missing.
  bool Init(const HouseViewerParts& parts, int32_t width, int32_t height);

  // ---- geometry ----
  // The top corner of a view tile at altitude 0.
  void TileToScreen(int32_t& x, int32_t& y, TileLocation tile) const;
  // The same raised by the tile's top corner altitude.
  void GroundTileToScreen(int32_t& x, int32_t& y, TileLocation tile) const;
  // A fine position (view coordinates) on a level.
  void FineToScreen(FinePoint fine, int32_t level, int32_t& x, int32_t& y) const;
  // The view tile under a screen point on a level (2D search); false off the lot.
  bool ScreenToTile(int32_t x, int32_t y, int32_t level, TileLocation& out) const;
  int32_t TileWidth() const { return 16 << mZoom; }
  int32_t TileHeight() const { return 8 << mZoom; }
  int32_t StepX() const { return 8 << mZoom; }
  int32_t StepY() const { return 4 << mZoom; }

  // ---- view state ----
  // Each is clamped (zoom 1..3, rotation 0..3, level 1..2); an unchanged
  // value does nothing unless forced.
  void SetZoom(int32_t zoom, bool force = false);
  void SetRotation(int32_t rotation, bool force = false);
  void SetLevel(int32_t level, bool force = false);
  int32_t GetZoom() const override { return mZoom; }
  int32_t GetLevel() const { return mLevel; }
  void SetWallsDown(bool on);
  bool GetWallsDown() const { return mWallsDown; }
  // Clamped to the lot's scroll bounds, x to a multiple of 4. Ignored while
  // a frame is drawn; with deferral on the change waits for the next frame.
  void SetScroll(int32_t x, int32_t y, bool apply);
  void ScrollBy(int32_t dx, int32_t dy) { SetScroll(mScrollX + mPendingX + dx, mScrollY + mPendingY + dy, false); }
  void SetDeferScroll(bool on) { mDeferScroll = on; }
  int32_t ScrollX() const { return mScrollX; }
  int32_t ScrollY() const { return mScrollY; }
  void GetScrollBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const;
  // Puts a fine point (view coordinates) at the view's centre at once.
  void CenterOn(FinePoint fine, int32_t level);
  void CenterOnLot();
  HouseViewSwitches& Switches() { return mSwitches; }
  // The background colour (RGB) by the time of day: 0 day, 1 dusk or dawn, 2 night.
  void SetTimeOfDay(int32_t phase);

  // ---- dirty rectangles ----
  void InvalidateAll();
  void InvalidateScreenRect(const cRZRect& rect);  // view coordinates
  const cGZDirtyRegion& Dirty() const { return mDirty; }

  // ---- the frame ----
  void Draw() override;
  // The static picture of the whole view drawn again from nothing (what
  // every incremental frame must equal).
  void DrawStatic(const cRZRect& rect);
  // Pixels the last frame redrew.
  int64_t LastDirtyPixels() const { return mLastDirtyPixels; }
  // The screen picture and its depth, width x height, row after row.
  const std::vector<uint16_t>& Picture() const { return mScreen; }
  const std::vector<uint16_t>& PictureDepth() const { return mScreenDepth; }
  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }
  // The depth under a screen point; kFarDepth outside the picture.
  uint16_t ReadDepthAt(int32_t x, int32_t y) const;
  // A step that throws is reported here and the frame goes on.
  void SetStepFailureHook(std::function<void(const char* step)> hook) { mStepFailed = std::move(hook); }
  // Test seam: runs inside the objects step (it may throw).
  void SetObjectsStepProbe(std::function<void()> probe) { mObjectsProbe = std::move(probe); }

  // ---- XViewer ----
  void WorldToScreen(FinePoint fine, int32_t& x, int32_t& y) const override;
  void ScreenToWorld(FinePoint& out, int32_t x, int32_t y, int32_t flag) const override;
  void DrawObjectLabels() override {}
  ScreenRect GetViewportArea() const override { return ScreenRect{0, 0, mWidth, mHeight}; }
  int32_t GetViewWord() const override { return mZoom; }
  XViewer* GetViewObject() override { return this; }
  int32_t GetRotation() const override { return mRotation; }
  void InvalidateRect(const ScreenRect& rect) override;
  void GetScrollOffset(int32_t& x, int32_t& y) const override {
    x = mScrollX;
    y = mScrollY;
  }
  int32_t LookUpDepth(int32_t x, int32_t y) const override { return ReadDepthAt(x, y); }
  int32_t Pick(int32_t x, int32_t y, int32_t level, int32_t flag) override;
  void NewCurrentTool(XTool*) override {}
  void OldCurrentTool(XTool*) override {}
  int32_t GetCurrentLevel() const override { return mLevel; }
  void InvalidateTile(TileLocation area) override;
  void CentreOn(int32_t v, int32_t h, int32_t level) override;
  void InvalidateView() override { InvalidateAll(); }

  // ---- iHouseView (the walls draw through it) ----
  int32_t GetViewLevel() const override { return mLevel; }
  ScreenPoint TileToScreen(TileLocation viewTile) const override;
  int32_t StandingHeight(int32_t zoom) const override;
  int32_t LoweredHeight(int32_t zoom) const override;
  void DrawSprite(int32_t group, int32_t frame, int32_t pattern, int32_t x, int32_t y, int32_t depth, float shade,
                  int32_t extraOffset) override;
  void DrawLoweredCorner(int32_t pieceGroup, int32_t maskGroup, int32_t frame, int32_t x, int32_t y) override;
  ScreenRect GetClip() const override { return mClip; }
  void SetClip(const ScreenRect& clip) override { mClip = clip; }
  bool BuildableOnly() const override { return false; }
  bool IsTileBuildable(TileLocation) const override { return true; }
  void RedrawTile(TileLocation viewTile) override { InvalidateTile(viewTile); }
  void RedrawAll() override { InvalidateAll(); }
  bool LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const override;
  int32_t ObjectWallSprite(TileLocation, int32_t) const override { return -1; }

  static HouseViewer* Current();

  // ---- people ----
  // The people device the people pass draws with (borrowed; null for none).
  void SetPeople(HouseViewPeople* people);
  HouseViewPeople* GetPeople() const { return mPeople; }
  iLightingRig* GetLightingRig() override;
  int32_t GetTimeOfDay() const { return mDayPhase; }
  cFixedWorld* GetWorld() const { return mParts.world; }

 private:
  // On a quarter turn: floors 10 and 11 trade places on the ground level.
  void SwapTurningFloors();
  void ApplyZoom();
  void ScrollPicture(int32_t dx, int32_t dy);
  void ClearRect(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth, const cRZRect& rect);
  void DrawLevelRows(const cRZRect& rect, int32_t level);
  void DrawObjects();
  void RunStep(const char* step, const std::function<void()>& body);
  void UseTarget(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth, const ScreenRect& clip);
  uint16_t BackgroundColour() const;
  uint32_t Corners(TileLocation viewTile) const;

  HouseViewerParts mParts;
  std::unique_ptr<HouseRowDraws> mRowDraws;
  int32_t mZoom = 1, mRotation = 0, mLevel = 1;
  int32_t mScrollX = 0, mScrollY = 0, mPendingX = 0, mPendingY = 0;
  // The scroll the pictures were drawn at.
  int32_t mPicScrollX = 0, mPicScrollY = 0;
  int32_t mDrawingLevel = 1;
  bool mPlainWalls = false;
  bool mDeferScroll = false, mInFrame = false, mWallsDown = false;
  int32_t mDayPhase = 0;
  int32_t mWidth = 0, mHeight = 0;
  cRZRect mViewRect;
  ScreenRect mClip;
  cGZDirtyRegion mDirty;
  ZBufferLookup mLookup;
  HouseViewSwitches mSwitches;
  // [screen] what is shown; [composition] the static picture.
  std::vector<uint16_t> mScreen, mScreenDepth, mStatic, mStaticDepth;
  int64_t mLastDirtyPixels = 0;
  std::function<void(const char*)> mStepFailed;
  std::function<void()> mObjectsProbe;
  HouseViewPeople* mPeople = nullptr;
};

}  // namespace tova
