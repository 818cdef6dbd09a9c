// The lot view of the game: the house viewer over the loaded lot's world
// and objects, with the catalogues, sprites, object art and terrain it
// draws with, which the start-up load made once for the run. Each frame is
// drawn into a picture of the screen's layout that the main view copies
// into its buffer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "houseview/FloorShadowMgr.h"
#include "houseview/HouseViewer.h"
#include "houseview/ObjectArt.h"
#include "houseview/LotViewScene.h"
#include "houseview/SpriteCache.h"
#include "houseview/Terrain.h"
#include "shell/FloatingMoneyText.h"
#include "shell/ViewBalloonWindow.h"
#include "shell/cTovaPopupHead.h"
#include "shell/iLotView.h"
#include "ui/graphics/cGZBuffer.h"

class cFixedWorld;

namespace tova {
class HouseViewPeople;
class ObjectModule;
}

namespace shell {

class HouseViewerLotView : public iLotView {
public:
    // What the view of a loaded lot is made from.
    struct Source {
        std::string dataRoot;
        std::string lotFile;
        cFixedWorld* world = nullptr;
        tova::ObjectModule* module = nullptr;
        int32_t width = 0, height = 0;
        // Draws the people (borrowed; may be null).
        tova::HouseViewPeople* people = nullptr;
        // The start-up load's viewer, terrain and catalogues, made over the
        // house's world, which every lot loaded into it is drawn by
        // (borrowed). Without it the view makes its own from the data root
        // and reads `lotFile` again for the lot's pattern usage.
        tova::LotViewScene* startup = nullptr;
        // Whether the control panel is in build mode: the upper level's
        // floorable grid shows only then (none: never).
        std::function<bool()> buildMode{};
    };

    // Null with a reason when the viewer cannot be set up.
    static std::unique_ptr<HouseViewerLotView> Create(const Source& source, std::string& error);

    HouseViewerLotView(const HouseViewerLotView&) = delete;
    HouseViewerLotView& operator=(const HouseViewerLotView&) = delete;
    ~HouseViewerLotView() override;

    tova::HouseViewer& Viewer() { return *mViewer; }
    // The balloons drawn over the lot each frame.
    ViewBalloonWindow& Balloons() { return *mpBalloons; }
    // The money floating over people, drawn over the balloons.
    FloatingMoneyText& Money() { return *mpMoney; }

    // ---- iLotView ----
    void DrawFrame(cGZBuffer& target) override;
    bool MakePicture(std::vector<cRZRect>& changed) override;
    // Pixels the last frame took from the viewer's picture.
    int64_t LastCopiedPixels() const { return mCopiedPixels; }
    void BlitPicture(cGZBuffer& target, const std::vector<cRZRect>& rects) override;
    void SetWallMode(int32_t mode) override { mWallMode = mode; }
    int32_t GetWallMode() const override { return mWallMode; }
    void Scroll(int32_t dx, int32_t dy) override { mViewer->ScrollBy(dx, dy); }
    void CenterOnTile(const Tile& tile) override;
    std::optional<Tile> ScreenToTile(int32_t x, int32_t y) const override;
    bool IsBusy() const override { return false; }
    const cGZBuffer* Picture() const override { return mFrames > 0 ? &mPicture : nullptr; }
    void SetZoom(int32_t zoom) override { mViewer->SetZoom(zoom); }
    void SetRotation(int32_t rotation) override { mViewer->SetRotation(rotation); }
    void SetLevel(int32_t level, bool force) override { mViewer->SetLevel(level, force); }
    void SetWallsDown(bool on) override { mViewer->SetWallsDown(on); }
    void SetCutaway(bool on) override { mViewer->SetCutaway(on); }
    bool IsCutaway() const override { return mViewer->GetCutaway(); }
    // Roof mode: every wall stands and the roofs are drawn over them.
    void SetRoofVisible(bool on) override { mViewer->SetRoofVisible(on); }
    bool IsRoofVisible() const override { return mViewer->GetRoofVisible(); }
    // Live mode cuts the followed person's room; camera mode shows the
    // snapshot frame at the pointer.
    void RefreshForMode(int32_t mode) override {
        mViewer->SetControlMode(mode);
        mViewer->ShowSnapshotFrame(false);
    }
    // Leaving camera mode takes the snapshot frame off the view.
    void SetCameraFlag(bool on) override { mViewer->ShowSnapshotFrame(on); }
    XViewer* GetToolViewer() override { return mViewer; }
    bool AreWallsDown() const override { return mViewer->GetWallsDown(); }
    bool RenderInset(cGZBuffer& target, tova::FinePoint point, int32_t level, int32_t height) override;

    // ---- tova::iLotView ----
    void InvalidateTile(TileLocation viewTile) override { mViewer->InvalidateTile(viewTile); }
    bool GetTileScreenRect(TileLocation viewTile, ScreenRect& out) const override;
    void InvalidateRect(const ScreenRect& rect) override { mViewer->InvalidateRect(rect); }
    int32_t GetViewLevel() const override { return mViewer->GetLevel(); }
    void ScrollTo(FinePoint fine, int32_t level, float height, bool animate) override;

    // ---- iHouseView ----
    int32_t GetZoom() const override { return mViewer->GetZoom(); }
    int32_t GetRotation() const override { return mViewer->GetRotation(); }
    ScreenPoint TileToScreen(TileLocation viewTile) const override { return mViewer->TileToScreen(viewTile); }
    int32_t StandingHeight(int32_t zoom) const override { return mViewer->StandingHeight(zoom); }
    int32_t LoweredHeight(int32_t zoom) const override { return mViewer->LoweredHeight(zoom); }
    void DrawSprite(int32_t group, int32_t frame, int32_t pattern, int32_t x, int32_t y, int32_t depth, float shade,
                    int32_t extraOffset) override {
        mViewer->DrawSprite(group, frame, pattern, x, y, depth, shade, extraOffset);
    }
    void DrawLoweredCorner(int32_t pieceGroup, int32_t maskGroup, int32_t frame, int32_t x, int32_t y) override {
        mViewer->DrawLoweredCorner(pieceGroup, maskGroup, frame, x, y);
    }
    ScreenRect GetClip() const override { return mViewer->GetClip(); }
    void SetClip(const ScreenRect& clip) override { mViewer->SetClip(clip); }
    bool BuildableOnly() const override { return mViewer->BuildableOnly(); }
    bool IsTileBuildable(TileLocation viewTile) const override { return mViewer->IsTileBuildable(viewTile); }
    void RedrawTile(TileLocation viewTile) override { mViewer->RedrawTile(viewTile); }
    void RedrawAll() override { mViewer->RedrawAll(); }
    bool LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const override {
        return mViewer->LookUpWallSprite(pattern, zoom, sprite);
    }
    int32_t ObjectWallSprite(TileLocation worldTile, int32_t side,
                             const tova::ObjectDefinition** sprites) const override {
        return mViewer->ObjectWallSprite(worldTile, side, sprites);
    }
    void SetWallSprites(const tova::ObjectDefinition* sprites) override { mViewer->SetWallSprites(sprites); }

    // 565 pixels, row after row, into a locked buffer of any layout.
    static void CopyPixels(const uint16_t* from, int32_t width, int32_t height, cGZBuffer& to);
    // The rectangle (within the picture) of 565 pixels `width` to a row.
    static void CopyPixelRect(const uint16_t* from, int32_t width, const cRZRect& rect, cGZBuffer& to);

private:
    HouseViewerLotView() = default;
    // The viewer's 565 picture in the picture buffer's layout: whole, or
    // only within the rectangles given.
    void CopyPicture(const std::vector<cRZRect>* within);
    // The rows of the picture that differ from the last frame's, as bands
    // as wide as their changed pixels; the kept copy takes the new rows.
    // Given rectangles, the picture is the last frame's outside them.
    void FindChanges(std::vector<cRZRect>& changed, const std::vector<cRZRect>* within = nullptr);

    std::unique_ptr<tova::LotViewScene> mOwnScene;
    tova::HouseViewer* mViewer = nullptr;
    cFixedWorld* mWorld = nullptr;
    cGZBuffer mPicture;
    // The last frame's picture, for what the next one changes.
    std::vector<uint16_t> mShown;
    int32_t mWallMode = 0;
    int64_t mFrames = 0;
    // The picture missed a frame's copy, or the balloons or money were
    // drawn over it: the next frame takes it whole.
    bool mPictureStale = false, mOverdrawn = false;
    int64_t mCopiedPixels = 0;
    // The pie menu's head, drawn in this view's frames (gone before the viewer).
    std::unique_ptr<cTovaPopupHead> mpPopupHead;
    // The balloons over the objects (gone before the viewer).
    std::unique_ptr<ViewBalloonWindow> mpBalloons;
    std::unique_ptr<FloatingMoneyText> mpMoney;
};

}  // namespace shell
