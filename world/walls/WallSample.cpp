// Sample walls for catalogue pictures: one wall between two posts in the
// middle of the lot, drawn through a view that moves it to the asked screen
// point.
#include "world/cFixedWorld.h"
#include "world/walls/WallManager.h"

namespace {

// Forwards to the real view, but at a zoom of its own and with every tile
// moved on screen by a fixed offset.
class ShiftedView : public iHouseView {
public:
    // Keeps a reference only, so the wrapped view must outlive this object.
    ShiftedView(iHouseView& view, int32_t zoom, ScreenPoint shift) : mView(view), mZoom(zoom), mShift(shift) {}
    int32_t GetZoom() const override { return mZoom; }
    int32_t GetRotation() const override { return mView.GetRotation(); }
    int32_t GetViewLevel() const override { return mView.GetViewLevel(); }
    ScreenPoint TileToScreen(TileLocation tile) const override {
        ScreenPoint p = mView.TileToScreen(tile);
        // The shift goes in here and nowhere else. DrawSprite and DrawLoweredCorner pass x and y
        // on untouched, since a position worked out from this method already carries it and would
        // otherwise be moved twice.
        return {p.x + mShift.x, p.y + mShift.y};
    }
    int32_t StandingHeight(int32_t zoom) const override { return mView.StandingHeight(zoom); }
    int32_t LoweredHeight(int32_t zoom) const override { return mView.LoweredHeight(zoom); }
    void DrawSprite(int32_t group, int32_t frame, int32_t pattern, int32_t x, int32_t y, int32_t depth, float shade,
                    int32_t extraOffset) override {
        mView.DrawSprite(group, frame, pattern, x, y, depth, shade, extraOffset);
    }
    void SetWallGround(int32_t altitude) override { mView.SetWallGround(altitude); }
    // Nor lit: its tiles hold none of the lot's lamps.
    void SetWallFace(TileLocation viewTile, int32_t) override { mView.SetWallFace(viewTile, 0); }
    void DrawLoweredCorner(int32_t pieceGroup, int32_t maskGroup, int32_t frame, int32_t x, int32_t y) override {
        mView.DrawLoweredCorner(pieceGroup, maskGroup, frame, x, y);
    }
    ScreenRect GetClip() const override { return mView.GetClip(); }
    void SetClip(const ScreenRect& clip) override { mView.SetClip(clip); }
    // A sample stands on no lot: nothing is hidden or redrawn.
    bool BuildableOnly() const override { return false; }
    bool IsTileBuildable(TileLocation) const override { return true; }
    void RedrawTile(TileLocation) override {}
    void RedrawAll() override {}
    bool LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const override {
        return mView.LookUpWallSprite(pattern, zoom, sprite);
    }
    int32_t ObjectWallSprite(TileLocation, int32_t, const tova::ObjectDefinition** sprites) const override {
        *sprites = nullptr;
        // The out pointer is cleared as well, so a caller never reads an unset value alongside the
        // -1.
        return -1;
    }

private:
    iHouseView& mView;
    int32_t mZoom;
    ScreenPoint mShift;
};

struct SampleRun {
    int32_t direction;
    int8_t dx, dy;
    uint8_t startBit, endBit;
};
// Each start bit is the end bit shifted left by two: 1 and 4, 2 and 8 for straight runs, 16 and
// 64, 32 and 128 for diagonal ones. An unlisted direction falls back to run 1, so callers need not
// check theirs.
SampleRun RunOf(int32_t direction) {
    switch (direction) {
        case 3: return {3, 1, 0, 8, 2};
        case 5: return {5, 1, 1, 64, 16};
        case 6: return {6, 1, -1, 128, 32};
        default: return {1, 0, 1, 4, 1};
    }
}

}  // namespace

// Returns an empty rectangle when there is no view. Otherwise the result is worked out from x, y,
// zoom and the standing height, not measured from what was drawn.
ScreenRect WallManager::DrawSampleWall(int32_t x, int32_t y, int32_t zoom, int32_t direction, int32_t style,
                                       int32_t wallpaper) {
    if (mView == nullptr) return {};
    const SampleRun run = RunOf(direction);
    // The posts and wall are allocated once and reused; each call resets them below, so nothing
    // carries over from the previous sample.
    if (!mSampleWall) {
        mSamplePosts[0] = std::make_unique<WallPost>();
        mSamplePosts[1] = std::make_unique<WallPost>();
        mSampleWall = std::make_unique<Wall>();
    }
    const int32_t middle = mWorld.GetSize() / 2;
    WallPost& from = *mSamplePosts[0];
    WallPost& to = *mSamplePosts[1];
    Wall& wall = *mSampleWall;
    from = WallPost{};
    to = WallPost{};
    from.point = TileLocation::At(middle, middle, 1);
    to.point = TileLocation::At(middle + run.dx, middle + run.dy, 1);
    from.mask = run.startBit;
    to.mask = run.endBit;
    wall = Wall{};
    wall.start = from.point;
    wall.end = to.point;
    wall.direction = run.direction;
    wall.dx = run.dx;
    wall.dy = run.dy;
    wall.frontFace = run.direction == 1 ? 1 : 0;
    wall.startMask = run.startBit;
    wall.endMask = run.endBit;
    wall.startPost = &from;
    wall.endPost = &to;
    // Keeps the low eight bits only: a style of 300 would be stored as 44.
    const auto byte = [](int32_t v) { return static_cast<uint8_t>(v); };
    wall.entries = {WallEntry{0, byte(style), byte(wallpaper), byte(wallpaper)}};
    wall.saved = wall.entries;
    // Posts and wall now point at each other without owning anything. Link them before the
    // ComputePostDisplay calls, so those see finished posts.
    from.slots[WallPost::SlotOf(run.startBit)] = &wall;
    to.slots[WallPost::SlotOf(run.endBit)] = &wall;
    ComputePostDisplay(from);
    ComputePostDisplay(to);

    iHouseView* real = mView;
    const ScreenPoint at = real->TileToScreen(from.point);
    // Puts the first post's tile exactly on the asked point. If the real view has it at (400, 300)
    // and the caller asks for (50, 80), the shift is (-350, -220).
    ShiftedView shifted(*real, zoom, {x - at.x, y - at.y});
    const ScreenRect savedClip = real->GetClip();
    real->SetClip({-800, -600, 800, 600});
    // DrawWall and DrawPost are given no view, so the member is swapped around them. The wrapper
    // is a local: any return added before the restore would leave mView dangling and the real
    // view's clip changed.
    mView = &shifted;
    DrawWall(wall, ScreenRect{-100000, -100000, 100000, 100000});
    DrawPost(from);
    DrawPost(to);
    mView = real;
    real->SetClip(savedClip);
    const int32_t bottom = y + (4 << zoom);
    // At zoom 2 the box runs from x - 32 to x + 32, with its bottom at y + 16.
    return {x - (8 << zoom), bottom - real->StandingHeight(zoom), x + (8 << zoom), bottom};
}
