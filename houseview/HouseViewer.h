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
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/cRZRect.h"
#include "gamedata/Commander.h"
#include "houseview/CutawayMask.h"
#include "houseview/CutawaySet.h"
#include "houseview/HouseViewPictures.h"
#include "houseview/HouseViewState.h"
#include "houseview/ZBufferLookup.h"
#include "simulation/ObjectDrawing.h"
#include "simulation/XViewer.h"
#include "simulation/people/PersonPopup.h"
#include "ui/graphics/cGZDirtyRegion.h"
#include "world/HouseView.h"

class UndoManager;
class cFixedWorld;
class iResFile;

namespace tova {

class Commander;
class HouseRoofPass;
class HouseViewer;
// The view's listener on the broadcast list (HouseViewerState.cpp).
std::unique_ptr<Commander> MakeHouseViewCommander(HouseViewer& view);
class HeadArrow;
class HouseRowDraws;
class HouseViewPeople;
class RenderHour;
class iLotSimulator;

class ObjectDefinition;
class ObjectModule;
class PatternCatalogs;
class SpriteCache;
class cTerrain;
class cXObject;
class cXPerson;

// What the view draws with; everything is borrowed and may be null except
// the world.
struct HouseViewerParts {
  cFixedWorld* world = nullptr;
  ObjectModule* module = nullptr;
  ObjectDrawer* drawer = nullptr;
  PatternCatalogs* patterns = nullptr;
  SpriteCache* walls = nullptr;
  cTerrain* terrain = nullptr;
  // The lot's clock: off-screen pictures of the lot are taken by day
  // (RenderHour); none draws the lot at whatever light it has.
  iLotSimulator* clock = nullptr;
};

// The layer switches: which passes run.
struct HouseViewSwitches {
  bool terrain = true, floors = true, walls = true, clear = true;
  bool objects = true, people = true, staticRows = true, staticPass = true;
  bool fullDraw = false;  // every frame redraws the whole view
  bool oldClear = false;
  // The console's debugging dots over the people: the selected person's
  // path points, and each person's origin.
  bool routeDots = false, originDots = false;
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
  int32_t GetLevel() const override { return mLevel; }
  // The highest storey drawn: the one chosen, and under shown roofs every
  // storey the house has, so that the roofs stand on their walls whichever
  // storey is chosen.
  int32_t TopDrawnLevel() const;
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
  // A lot point or tile (unturned) where the turned view holds it: the one
  // way every caller that centres on, frames or finds a lot point turns it.
  FinePoint LotToViewPoint(FinePoint lot) const;
  TileLocation LotToViewTile(TileLocation lot) const { return lot.Rotate(mRotation); }
  // Puts a lot point at the view's centre at once, at any turn of the view.
  void CenterOn(FinePoint lot, int32_t level);
  // The view tile under the view's centre on the displayed level; x and y
  // are -1 when the centre lies off the lot.
  TileLocation GetCenterTile() const;
  // The people device's camera follows the view's zoom, scroll and rotation.
  void UpdateCamera();

  // ---- smooth scrolling ----
  // The scroll runs in a straight line to its target over `speed`
  // milliseconds, one step each frame; the view is in scroll mode until a
  // frame finds it over, which then redraws the whole view. A new one is
  // refused (false) while one runs and scrolls are deferred; otherwise it
  // starts from where the running one has got to.
  bool SmoothScrollTo(int32_t x, int32_t y, int32_t speed);
  // Puts a lot point at the centre in 250 ms.
  bool CenterOnSmoothly(FinePoint lot, int32_t level);
  // Moves the view by (dx, dy) in 125 ms.
  bool SmoothScrollBy(int32_t dx, int32_t dy);
  // Brings a screen point to the centre: in 250 ms, or at once (the whole
  // view redrawn).
  void ScrollToScreenPoint(int32_t x, int32_t y, bool smooth);
  bool InScrollMode() const { return mScrollMode; }
  // Enters the scroll mode (nothing when it is on already).
  void BeginScrollMode();
  // Ends the scroll mode where the scroll stands; the view is redrawn.
  void EndScrollMode();
  // A zoom or turn first ends a running smooth scroll where it has got to.
  void StopAtScrollReached();
  // The millisecond clock of the motion (tests run their own).
  void SetMotionClock(ViewMotion::Clock clock) { mMotion = ViewMotion(clock); }
  void CenterOnLot();
  HouseViewSwitches& Switches() { return mSwitches; }
  // The background colour (RGB) by the time of day: 0 day, 1 dusk or dawn, 2 night.
  void SetTimeOfDay(int32_t phase);

  // ---- dirty rectangles ----
  // The whole view, objects included, is drawn again on the next frame.
  void InvalidateAll() override;
  void InvalidateScreenRect(const cRZRect& rect);  // view coordinates
  const cGZDirtyRegion& Dirty() const { return mDirty; }

  // ---- the frame ----
  void Draw() override;
  // The static picture of the whole view drawn again from nothing (what
  // every incremental frame must equal).
  void DrawStatic(const cRZRect& rect);
  // Pixels the last frame redrew.
  int64_t LastDirtyPixels() const { return mLastDirtyPixels; }
  // Objects the last frame's object pass drew (changed ones, and those over
  // a part of the picture that was drawn again).
  int32_t LastObjectsDrawn() const { return mObjectsDrawn; }
  // The screen picture and its depth, width x height, row after row.
  const std::vector<uint16_t>& Picture() const { return mScreen; }
  const std::vector<uint16_t>& PictureDepth() const { return mScreenDepth; }
  // Where the screen picture may differ from what it held when this was
  // last asked (rectangles that may overlap, none when it did not change);
  // false when any part of it may differ.
  bool TakeScreenChanges(std::vector<cRZRect>& out);
  int32_t Width() const { return mWidth; }
  // The picture being drawn off the screen wants the people drawn into it
  // though its size is not the screen's.
  bool DrawsPeopleApart() const { return mOffscreenPass && mPeopleApart; }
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
  // The id of the object drawn at a screen point (the front one), else of
  // the object on the tile under it; 0 for none.
  int32_t PickTile(int32_t x, int32_t y, int32_t level, int32_t flag) override;
  // The object whose drawn pixel the last frame shows at a screen point, 0
  // where none is (the floor, a wall, nothing drawn).
  int32_t PickDrawnObject(int32_t x, int32_t y);
  void NewCurrentTool(XTool*) override {}
  void OldCurrentTool(XTool*) override {}
  void InvalidateTile(TileLocation area) override;
  // The rectangle of a view tile's floor diamond on its ground, for redraw.
  void InvalidateFloorTile(TileLocation viewTile);
  // A view tile within the lot's view bounds, on one of its two storeys.
  bool IsViewTileOnLot(TileLocation viewTile) const;
  void ScrollTo(int32_t v, int32_t h, int32_t level) override;
  // The whole view to redraw (the name the game's mode changes use).
  void InvalidateView() { InvalidateAll(); }

  // ---- iHouseView (the walls draw through it) ----
  int32_t GetViewLevel() const override { return mLevel; }
  ScreenPoint TileToScreen(TileLocation viewTile) const override;
  int32_t StandingHeight(int32_t zoom) const override;
  int32_t LoweredHeight(int32_t zoom) const override;
  void DrawSprite(int32_t group, int32_t frame, int32_t pattern, int32_t x, int32_t y, int32_t depth, float shade,
                  int32_t extraOffset) override;
  void DrawLoweredCorner(int32_t pieceGroup, int32_t maskGroup, int32_t frame, int32_t x, int32_t y) override;
  void SetWallGround(int32_t altitude) override { mWallGround = altitude; }
  void SetWallFace(TileLocation viewTile, int32_t side) override {
    mWallFaceTile = viewTile;
    mWallFaceSide = side;
  }
  ScreenRect GetClip() const override { return mClip; }
  // The walls narrow the clip to draw a strip (caps, trimmed fences); the
  // sprite draws clip to it too.
  void SetClip(const ScreenRect& clip) override;
  bool BuildableOnly() const override { return false; }
  bool IsTileBuildable(TileLocation) const override { return true; }
  void RedrawTile(TileLocation viewTile) override { InvalidateTile(viewTile); }
  void RedrawAll() override { InvalidateAll(); }
  bool LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const override;
  // The pool tool's preview layer, drawn in place of the world's pool (whose
  // layer the tool empties while it works) until null is given back.
  void DrawPoolLayer(const cPoolLayer* layer) override {
    if (layer != nullptr)
      SetPoolLayer(layer);
    else
      ClearPoolLayer();
  }
  void SetPoolLayer(const cPoolLayer* layer) { mPoolPreview = layer; }
  void ClearPoolLayer() { mPoolPreview = nullptr; }
  const cPoolLayer* GetPoolLayer() const { return mPoolPreview; }
  // The portal standing in a wall at a world tile and side, as the object
  // module names it, with the first of its own six wall pieces (three zooms
  // standing, then three lowered); -1 when none stands there, its word is
  // not positive or its file lacks any of the pieces.
  int32_t ObjectWallSprite(TileLocation worldTile, int32_t side, const ObjectDefinition** sprites) const override;
  void SetWallSprites(const ObjectDefinition* sprites) override;


  // ---- cutaway (HouseViewerCutaway.cpp) ----
  // Walls of the displayed level cut down around the rooms looked at.
  // Switching it on turns walls down off and starts from an empty set.
  void SetCutaway(bool on);
  bool GetCutaway() const { return mCutaway; }
  // Recomputes the mask (nothing while the cutaway is off).
  void UpdateCutaway(bool rebuild);
  // Redraws every cut tile, zeroes the mask and the focus.
  void ClearCutaway();
  // The pointer moved to a screen point (view coordinates): with no button
  // held the rooms under it join the cutaway set.
  void OnMouseMove(int32_t x, int32_t y, int32_t buttons);
  // The frame's own recompute for the followed (current or selected)
  // person standing inside the lot.
  void FollowPersonCutaway();
  // A wall piece's screen rectangle relative to its tile's top corner.
  static ScreenRect GetWallPieceRect(int32_t side, int32_t zoom);
  // Applies the walls' display modes when the levels changed: levels below
  // the displayed one (all of them with roofs shown) stand normally, the
  // displayed one is down, cut by the mask or normal.
  void UpdateWallModes();
  const CutawayMask& GetCutawayMask() const { return mCutawayMask; }
  const cCutawaySet& GetCutawaySet() const { return mCutawaySet; }
  bool LevelsChanged() const { return mCutawayMask.LevelsChanged(); }
  // The control panel's mode (0 build, 2 live, 4 camera); live cuts the
  // room of the followed person.
  void SetControlMode(int32_t mode) { mControlMode = mode; }
  int32_t GetControlMode() const { return mControlMode; }
  // The pointer in the view's window, answered only while the edge scroller
  // exists and is still; without a source the last point of OnMouseMove.
  void SetCutawayPointerSource(std::function<bool(int32_t& x, int32_t& y)> source) {
    mCutawayPointer = std::move(source);
  }
  // The pointer as that source (or the last move) gives it, when it lies
  // inside the view: the cutaway and the people's picking both follow it.
  bool PointerInView(int32_t& x, int32_t& y) const;
  // The current tool's own cutaway tiles, or none.
  void SetCutawayToolTiles(std::function<void(CutawayBits& mask)> tiles) { mCutawayToolTiles = std::move(tiles); }
  // The rooms changed (command 240): recomputed on the next frame.
  void MarkCutawayDirty() {
    mCutawayDirty = true;
    mCutawaySet.Clear();
  }

  // ---- the level grid ----
  // The build tools show the grid of the cells an upper storey may be built
  // on (tiles flagged 0x01 of the displayed level, without a floor); the
  // hidden query (the control panel's) hides it while it answers true.
  void SetLevelGrid(bool on);
  bool GetLevelGrid() const { return mLevelGrid; }
  void SetLevelGridHidden(std::function<bool()> hidden) { mLevelGridHidden = std::move(hidden); }

  // The colour the static pass clears to: by the time of day, or the
  // override a picture made with a key colour sets.
  uint16_t BackgroundColour() const;

  // ---- roofs (HouseViewerRoofs.cpp) ----
  // Shown roofs are drawn by the static pass and stand every wall up.
  void SetRoofVisible(bool visible, bool force = false);
  bool GetRoofVisible() const { return mRoofsVisible; }
  // The data root (its "Textures", "Lights" and ambient file): a view that
  // draws no people makes a people device of its own there when roofs are
  // first shown, which then draws them.
  void SetDataRoot(const std::string& root) { mDataRoot = root; }
  // The lot's ambient colour from the data root's ambient file
  // (AmbientColor); its fallback, and `missing` set, when it cannot be read.
  static uint32_t ReadAmbientColor(const std::string& dataRoot, bool& missing);
  // Readies the roofs' drawing now; false when there is no people device
  // whose roofs' device is the installed one, and roofs then stay undrawn.
  bool SetUpRoofs();
  bool CanDrawRoofs() const;
  // The roofs of every level up to the displayed one into the static
  // picture, for a rectangle of it.
  void DrawRoofs(const cRZRect& rect);


  // ---- saved view state and commands (HouseViewerState.cpp) ----
  // ('HOUS', 0) written at the version (the game's save version when none).
  int32_t SaveState(iResFile& file, int32_t version = -1);
  // Reads it back; a file without it gives the file's code and leaves the
  // view as it was.
  int32_t LoadState(iResFile& file);
  HouseViewRecord MakeViewRecord() const;
  // A record read at a version: fields it lacks keep their defaults (the
  // rotation stays, the level becomes 1, roofs and their style stay), zoom,
  // rotation and level are clamped as the setters clamp them.
  void ApplyViewRecord(const HouseViewRecord& record, int32_t version);
  // The broadcasts the view answers; true when handled.
  int16_t DoCommand(int32_t command, intptr_t argument);
  HouseViewSnapshot SaveViewState() const;
  void RestoreViewState(const HouseViewSnapshot& state);
  // Whether the game has a usable 3D device; without one roofs stay hidden.
  void SetRoofDeviceUsable(bool usable) { mRoofDeviceUsable = usable; }
  void SetUndoManager(UndoManager* undo) { mUndo = undo; }
  // The current tool's answer to a rotation (132) or zoom (249) change.
  void SetToolNotify(std::function<void(int32_t command, intptr_t argument)> notify) {
    mToolNotify = std::move(notify);
  }
  bool GetLabelSwitch(int32_t index) const { return index >= 0 && index < 4 && mLabelSwitch[index]; }
  // The house save writes the thumbnails too while this is on.
  void SetWriteThumbnail(bool on) { mWriteThumbnail = on; }
  bool GetWriteThumbnail() const { return mWriteThumbnail; }


  // ---- snapshots, zoom box, off-screen renders, thumbnails (HouseViewerPictures.cpp) ----
  static constexpr int32_t kThumbnailBase = 512;
  // The background of an off-screen render that its trimming leaves out.
  static constexpr uint16_t kKeyPixel = 0xF81F;
  // Asks for the picture of a screen rectangle on the next frame, with a
  // value and a name for the album, and plays the camera's sound.
  void TakeSnapshot(const cRZRect& screenRect, int32_t value, const char* name);
  bool SnapshotRequested() const { return mSnapshot.requested; }
  // Where a taken picture goes (the family's album in the game).
  void SetSnapshotSink(std::function<void(const HouseViewPicture& picture, int32_t value, const std::string& name)> sink) {
    mSnapshotSink = std::move(sink);
  }
  // The camera's frame around the pointer: the size of the album's
  // pictures, kept inside the view; shown in camera mode (4).
  void SetSnapshotSize(int32_t width, int32_t height) {
    mSnapshotWidth = width;
    mSnapshotHeight = height;
  }
  cRZRect GetSnapshotFrame() const;
  // The part of the view the lot shows in (above the control panel).
  const cRZRect& GetViewRect() const { return mViewRect; }
  void ShowSnapshotFrame(bool shown) { mSnapshotFrameShown = shown; }
  bool SnapshotFrameShown() const { return mSnapshotFrameShown; }
  // The zoom box runs from the view rectangle to the target (or back) over
  // 600 milliseconds; a second start while one runs is ignored.
  void StartZoomBox(const cRZRect& target, bool inwards);
  bool ZoomBoxActive() const { return mZoomBox.active; }
  const cRZRect& ZoomBoxRect() const { return mZoomBox.current; }
  // The view rectangle at a height (the panel below it) and at its width.
  void ResizeView(int32_t height);
  // The lot drawn into a picture of round(width / scale) x round(height /
  // scale) and resampled by the scale; none for a scale of 0 or less or a
  // picture that cannot be made. The view is as it was afterwards.
  std::optional<HouseViewPicture> RenderOffscreen(const HouseOffscreenRequest& request,
                                                  HouseOffscreenPlacement* placement = nullptr);
  // The 432 x 288 picture of the lot at rotation 0, zoom 1 on a level,
  // trimmed to what was drawn, written as an image file (quality 90); the
  // thumb is drawn at half that scale. Around the lot a format with alpha
  // keeps it see-through; one without (JPEG) shows the pages' sage green.
  bool RenderWebPicture(const std::string& path, int32_t level, std::string* error = nullptr, bool thumb = false);
  std::optional<HouseViewPicture> MakeWebPicture(int32_t level, bool thumb = false);
  // The current lot's position in the neighbourhood picture, from the lot's
  // summary; with it the web picture is drawn smaller over that part of the
  // neighbourhood backdrop (image 5000, or 5308 in other languages than 1).
  void SetWebLotPosition(std::function<bool(int32_t& x, int32_t& y)> position) {
    mWebLotPosition = std::move(position);
  }
  // The lot around a tile (view coordinates) into a picture of the size,
  // the tile raised by `lift` pixels above the middle; false when nothing
  // was drawn. Every view setting is as before afterwards.
  bool RenderCameraView(HouseViewPicture& picture, TileLocation tile, int32_t zoom, int32_t lift);
  // The lot around a point (lot coordinates in sixteenths of a tile) on a
  // level at a zoom, raised by `lift`, into the picture-in-picture window's
  // picture; false when its tile is off the grid (nothing drawn). Every
  // view setting is as before afterwards, also when a step fails.
  bool RenderPictureInPicture(HouseViewPicture& picture, FinePoint point, int32_t lift, int32_t level, int32_t zoom);
  // Thumbnails into the house file: 'BMP_' base and base + 1 named
  // "Thumbnail" (8-bit in the game's default palette; the second with
  // roofs, when roofs can be drawn) and 'THMB' base of five 32-bit values.
  int32_t WriteThumbnails(iResFile& file, int32_t base);
  std::vector<HouseViewPicture> MakeThumbnails(HouseThumbnailValues& values);
  // Makes the memory the thumbnails are drawn in ready, so that the lot's
  // first save does not wait for it (a save on a signal must be quick).
  void PrepareThumbnailPictures();
  // The default palette the thumbnails are mapped to ("GameData/GlobalCLUT.pal").
  void SetThumbnailPalette(const std::string& path) { mThumbnailPalette = path; }
  // The hour the thumbnails and web pictures show, whatever the clock
  // says: noon, so a lot saved at night is still seen in its picture.
  static constexpr int32_t kPictureHour = 12;
  // The lot by day for one off-screen picture, put back as it ends.
  RenderHour PictureHour();
  // The lowest lift of the near edge's rows at a zoom (zoom-1 pixels).
  int32_t NearEdgeLift(int32_t zoom) const;

  const HouseViewerParts& Parts() const { return mParts; }

  static HouseViewer* Current();

  // ---- people ----
  // The people device the people pass draws with (borrowed; null for none).
  void SetPeople(HouseViewPeople* people);
  HouseViewPeople* GetPeople() const { return mPeople; }
  iLightingRig* GetLightingRig() override;
  // Day 0, dusk or dawn 1, night 2: the lot's clock's, or without one
  // the phase set.
  int32_t GetTimeOfDay() const;
  cFixedWorld* GetWorld() const { return mParts.world; }

  // ---- the head arrow (HouseViewerHeadArrow.cpp) ----
  // The arrow over a person's head, drawn by the people pass of the view's
  // own frame inside its scene; its screen rectangle is kept.
  void DrawHeadArrow(cXPerson& person);
  // Where the last frame drew the arrow (empty when it drew none).
  const cRZRect& HeadArrowRect() const { return mHeadArrowRect; }
  // The millisecond clock the arrow spins by (tests and tools run their own).
  void SetHeadArrowClock(ViewMotion::Clock clock) { mHeadArrowClock = clock; }
  // ---- the pop-up head and its shadow (HouseViewerPopupShadow.cpp) ----
  // The head the pie menu shows keeps one size on the screen at every zoom
  // (its model is scaled against the zoom), so the darkened disc around it
  // does too: a radius in pixels, not shifted by the zoom.
  static constexpr int32_t kPopupRadius = 72;
  static constexpr int32_t kPopupMargin = 10;
  int32_t GetPopupRadius() const { return kPopupRadius; }
  int32_t GetPopupMargin() const { return kPopupMargin << mZoom; }
  // Draws the pop-up head into the picture and its depth (the game's
  // pointer tracker); it runs after the people, before the shadow.
  void SetPopupHead(std::function<void(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth)> draw) {
    mPopupHead = std::move(draw);
  }
  // While the people's pop-up is shown: what lies behind its depth within
  // the radius around its point (and inside the view) turns grey, fully
  // inside two thirds of the radius and fading back to its colour towards
  // the edge. The head itself, nearer than the depth, is left.
  void DrawPopupShadow();
  // The same over a 565 picture and its depth, `width` pixels a row, cut to
  // the clip; answers the square it covered (empty when nothing was shown).
  static ScreenRect DrawPopupShadow(std::vector<uint16_t>& colour, const std::vector<uint16_t>& depth,
                                    int32_t width, const ScreenRect& clip, const PersonPopup& popup, int32_t radius);
  // The square the last frame's shadow covered (empty without one).
  const ScreenRect& LastPopupShadow() const { return mPopupShadow; }

 private:
  // Puts a point of the turned view at its centre at once.
  void CenterOnViewPoint(FinePoint view, int32_t level);
  // The light of the room a diagonal wall's face seen looks into.
  float DiagonalFaceLight(float fallback) const;
  // On a quarter turn: floors 10 and 11 trade places on the ground level.
  void SwapTurningFloors();
  void ApplyZoom();
  void ScrollPicture(int32_t dx, int32_t dy);
  // The strips a picture moved by (dx, dy) uncovers become dirty.
  void ScrollDirty(int32_t dx, int32_t dy);
  void ClearRect(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth, const cRZRect& rect);
  void DrawLevelRows(const cRZRect& rect, int32_t level);
  // The ground beyond the lot, in the clip rectangle, before the lot's rows.
  void DrawSurroundings(const cRZRect& rect);
  // One object of the frame's draw list: where it stands on the screen and
  // the digest its draw had (a changed digest draws it again).
  struct ObjectDraw {
    cXObject* object = nullptr;
    int32_t level = 1, x = 0, y = 0, lift = 0, cutRow = 0;
    int32_t depthBias = 0;  // behind a wall of its tile's front edges: pushed back
    float shade = 1.0f;  // the room light at the object's place
    uint64_t key = 0;
  };
  // What the view last drew of an object: its digest and rectangle.
  struct ObjectMemo {
    uint64_t key = 0;
    cRZRect rect;
  };
  // The objects to draw, back to front.
  std::vector<ObjectDraw> CollectDrawList();
  void DrawListObject(const ObjectDraw& entry, DrawingContext& context, const cRZRect* clip);
  // The object pass: every object into the screen picture (off screen), or
  // only what changed into the kept object picture, over `dirt` (the
  // static pass's rectangles). True when the kept picture is whole; it
  // changed only within mObjectsChanged then.
  bool DrawObjects(const std::vector<cRZRect>& dirt);
  // The screen picture becomes the picture the people go over (`from`) with
  // the people drawn: on the screen, from the kept object picture, taken
  // again only where either changed since the last frame.
  bool ComposeScreen(const std::vector<uint16_t>& from, const std::vector<uint16_t>& fromDepth);
  // A rectangle of the screen picture taken again this frame.
  void NoteScreenChanged(const cRZRect& r);
  static constexpr size_t kScreenChangesKept = 1024;
  // Whether anything drawn over the composed screen picture this frame
  // (besides the people) may have drawn: the next frame takes it whole.
  bool OverlaysMayDraw() const;
  // The floor shadows the objects cast now against those of the last frame:
  // where one came, went or changed (an object placed, removed, turned or
  // hidden), the floor under it is drawn again.
  void UpdateFloorShadows();
  // The depth an object standing behind a wall of its own tile is pushed
  // back by (0 when no wall stands on its front edges): about a seventh of
  // a tile's depth, twice the step of a sprite's depth channel, so that the
  // rounding of the object's and the wall's depths never brings the object
  // in front, and nothing a tile away changes order.
  static constexpr int32_t kBehindWallDepth = 16;
  int32_t BehindWallBias(TileLocation viewTile) const;
  // The top row an object set in a lowered or cut wall is drawn down to
  // (INT32_MIN: it stands whole).
  int32_t LoweredObjectRow(cXObject& object, TileLocation viewTile, int32_t level);
  void RunStep(const char* step, const std::function<void()>& body);
  void UseTarget(std::vector<uint16_t>& colour, std::vector<uint16_t>& depth, const ScreenRect& clip);
  uint32_t Corners(TileLocation viewTile) const;

  HouseViewerParts mParts;
  std::unique_ptr<HouseRowDraws> mRowDraws;
  int32_t mZoom = 1, mRotation = 0, mLevel = 1;
  int32_t mScrollX = 0, mScrollY = 0, mPendingX = 0, mPendingY = 0;
  // The lot tile (unturned) the last turn put at the centre, and the scroll
  // it left: while the view has not moved since, the next turn centres that
  // tile again, so that a view held at the lot's edge comes back after four
  // turns where it was.
  TileLocation mTurnCentre = TileLocation::At(-1, -1, 1);
  int32_t mTurnScrollX = 0, mTurnScrollY = 0, mTurnZoom = 0;
  // The scroll the pictures were drawn at.
  int32_t mPicScrollX = 0, mPicScrollY = 0;
  int32_t mDrawingLevel = 1;
  int32_t mWallGround = 0;  // altitude under the wall pieces being drawn
  // The view tile in front of the wall face being drawn and its side bit
  // (0: unlit).
  TileLocation mWallFaceTile{};
  int32_t mWallFaceSide = 0;
  bool mPlainWalls = false;
  // The sprites of the portals' own wall pieces, held from their first use
  // to the view's end, and the one the next pieces are drawn from.
  mutable std::vector<SpriteCache*> mPortalWallCaches;
  SpriteCache* mWallSprites = nullptr;
  SpriteCache* PortalWallCache(const ObjectDefinition* definition) const;
  bool mDeferScroll = false, mInFrame = false, mWallsDown = false;
  const cPoolLayer* mPoolPreview = nullptr;
  ViewMotion mMotion;
  bool mScrollMode = false;
  float mSavedRectCost = cGZDirtyRegion::kDefaultRectCost;
  int32_t mDayPhase = 0;
  int32_t mWidth = 0, mHeight = 0;
  cRZRect mViewRect;
  ScreenRect mClip;
  cGZDirtyRegion mDirty;
  ZBufferLookup mLookup;
  HouseViewSwitches mSwitches;
  // [screen] what is shown; [composition] the static picture.
  std::vector<uint16_t> mScreen, mScreenDepth, mStatic, mStaticDepth;
  // An off-screen render's picture at the request's scale (the pixels are only read).
  static std::optional<HouseViewPicture> ResamplePicture(std::vector<uint16_t>& pixels, int32_t width,
                                                         int32_t height, const HouseOffscreenRequest& request);
  // The size of the picture a request draws before it is resampled; false
  // when the request gives none.
  static bool OffscreenSize(const HouseOffscreenRequest& request, int32_t& width, int32_t& height);
  // A thumbnail's request, without roofs; false without a lot.
  bool ThumbnailRequest(HouseOffscreenRequest& request) const;
  // The same four for pictures drawn off screen, kept between them.
  std::vector<uint16_t> mOffscreen, mOffscreenDepth, mOffscreenStatic, mOffscreenStaticDepth;
  int64_t mLastDirtyPixels = 0;
  // The static picture with the objects over it, kept between frames: only
  // what changed is drawn again.
  std::vector<uint16_t> mObjects, mObjectsDepth;
  // Where the last object pass changed the kept object picture.
  std::vector<cRZRect> mObjectsChanged;
  // While mScreenFollows, the screen picture is the kept object picture
  // (colour and depth) but within mScreenOwn (where the people and anything
  // else were drawn over it in the last frame).
  bool mScreenFollows = false;
  std::vector<cRZRect> mScreenOwn;
  // Where the screen picture changed since TakeScreenChanges last gave it,
  // unless it may have changed anywhere.
  std::vector<cRZRect> mScreenChanges;
  bool mScreenChangedAnywhere = true;
  std::unordered_map<const cXObject*, ObjectMemo> mObjectMemos;
  // The floor shadow of each shadowed world tile (level, y, x) as last laid:
  // number and lightness.
  std::unordered_map<int32_t, int32_t> mFloorShadows;
  bool mObjectsAll = true, mObjectsSwitch = true, mFloatingShown = false;
  int32_t mObjectsDrawn = 0;
  std::function<void(const char*)> mStepFailed;
  std::function<void()> mObjectsProbe;

  // ---- cutaway state ----
  // The displayed level's rooms bring their tile masks up to date.
  void RefreshRoomMasks();
  cCutawaySet mCutawaySet{3};
  CutawayMask mCutawayMask;
  bool mCutaway = false, mCutawayDirty = false;
  int32_t mControlMode = 2;
  int32_t mPointerX = 0, mPointerY = 0;
  bool mPointerKnown = false;
  std::function<bool(int32_t&, int32_t&)> mCutawayPointer;
  std::function<void(CutawayBits&)> mCutawayToolTiles;
  bool mLevelGrid = false;
  std::function<bool()> mLevelGridHidden;

  // ---- roof state ----
  bool mRoofsVisible = false;
  std::unique_ptr<HouseRoofPass> mRoofPass;
  std::string mDataRoot;
  // The people device the roofs draw through: the attached one, or else
  // this view's own.
  HouseViewPeople* RoofPeople() const;
  std::unique_ptr<HouseViewPeople> mRoofPeople;

  // ---- view state and command state ----
  bool mRoofDeviceUsable = true;
  bool mWriteThumbnail = true;
  bool mLabelSwitch[4] = {false, false, false, false};
  UndoManager* mUndo = nullptr;
  std::function<void(int32_t, intptr_t)> mToolNotify;
  std::unique_ptr<Commander> mCommander = MakeHouseViewCommander(*this);

  // ---- picture state ----
  struct SnapshotRequest {
    bool requested = false;
    cRZRect rect;  // view coordinates: the screen rectangle less the scroll
    int32_t value = 0;
    std::string name;
  };
  struct ZoomBoxState {
    bool active = false, inwards = true;
    int32_t state = 0;
    uint32_t start = 0;
    cRZRect current, target;
    bool drawn = false;
  };
  // Draws the snapshot frame and the zoom box over the screen picture and
  // takes a requested snapshot.
  void DrawPictureSteps();
  // Whether DrawPictureSteps would draw over the screen picture now.
  bool PictureStepsDraw() const;
  // The camera's frame XORed over the picture at the pointer (camera mode).
  void DrawSnapshotFrame();
  // One step of the running zoom box.
  void StepZoomBox();
  // Hands the requested part of the finished picture to the snapshot sink;
  // true when a picture was taken.
  bool TakeRequestedSnapshot();
  // The taken part washed white for a moment: the player sees the shutter.
  void StepSnapshotFlash();
  void XorOutline(const cRZRect& rect);
  SnapshotRequest mSnapshot;
  std::function<void(const HouseViewPicture&, int32_t, const std::string&)> mSnapshotSink;
  int32_t mSnapshotWidth = 160, mSnapshotHeight = 120;
  bool mSnapshotFrameShown = false;
  cRZRect mSnapshotFrameDrawn;
  cRZRect mSnapshotFlash;  // screen coordinates; empty when no flash runs
  uint32_t mSnapshotFlashEnd = 0;
  bool mSnapshotFlashFirst = false;
  static constexpr uint32_t kSnapshotFlashMs = 150;
  ZoomBoxState mZoomBox;
  int32_t mBackgroundOverride = -1;
  std::string mThumbnailPalette;
  std::function<bool(int32_t&, int32_t&)> mWebLotPosition;
  HouseViewPeople* mPeople = nullptr;

  // ---- head arrow state ----
  std::unique_ptr<HeadArrow> mHeadArrow;
  cRZRect mHeadArrowRect;
  ViewMotion::Clock mHeadArrowClock = nullptr;
  // Set while a picture is drawn off screen: no arrow, pop-up head or
  // shadow there; they belong to the view on the screen.
  bool mOffscreenPass = false;
  bool mPeopleApart = false;
  std::function<void(std::vector<uint16_t>&, std::vector<uint16_t>&)> mPopupHead;
  ScreenRect mPopupShadow;
};

}  // namespace tova
