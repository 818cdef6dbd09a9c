// Moves the house view when the mouse rests at a screen edge, while the
// player drags with the right button or holds alt and moves the mouse, and
// on the arrow keys; a right click without a drag centres the view on the
// tile clicked, or in live mode selects the person clicked. It also picks
// the scroll cursors. What it moves and asks goes through its host.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "shell/ScrollingStrategy.h"

namespace shell {

// The house viewer and main view as the scroller sees them.
class iScrollerHost {
public:
    struct Tile {
        int32_t x = 0, y = 0;
    };
    virtual ~iScrollerHost() = default;
    // The house viewer.
    virtual void SetScrollMode(bool on) = 0;
    virtual void ScrollBy(int32_t dx, int32_t dy) = 0;
    virtual int32_t ScrollUnit() const = 0;
    virtual std::optional<Tile> TileAt(int32_t x, int32_t y) const = 0;
    virtual int32_t LotSize() const = 0;
    // The world's origin offset in tiles (both axes).
    virtual int32_t OriginOffset() const { return 0; }
    virtual void CenterOnTile(const Tile& tile) = 0;
    virtual void Hover(int32_t /*x*/, int32_t /*y*/, uint32_t /*bits*/) {}
    virtual void LeftPress(int32_t /*x*/, int32_t /*y*/, uint32_t /*bits*/) {}
    virtual void LeftRelease(int32_t /*x*/, int32_t /*y*/, uint32_t /*bits*/) {}
    // The main view and the window manager.
    virtual bool OverPanel(int32_t /*x*/, int32_t /*y*/) const { return false; }
    virtual void ShowAnchor(bool /*shown*/, int32_t /*x*/, int32_t /*y*/) {}
    // Kind 0 clears the override cursor (the window under the mouse shows its own).
    virtual void SetCursor(int32_t kind) = 0;
    virtual bool LeftButtonHeld() const { return false; }
    virtual bool CursorInDevice() const { return true; }
    virtual void DropPersonSelection() {}
    virtual void ForgetObjectUnderCursor() {}
    // In live mode: selects the person under the point; true when one was.
    virtual bool SelectPersonAt(int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual void CaptureMouse(bool /*on*/) {}
};

class EdgeDetectScroller : public ScrollingStrategy {
public:
    static constexpr float kEdgeSpeed = -562.5f;
    static constexpr float kSpeedLimit = 562.5f;
    static constexpr float kDragGain = 5.0f;
    static constexpr int32_t kDragThreshold = 8;
    static constexpr uint32_t kAccelerationMs = 1500;
    static constexpr uint32_t kMaxStepMs = 100;
    static constexpr uint32_t kShift = 1, kControl = 2, kAlt = 4;
    using Clock = std::function<uint32_t()>;

    // `fullScreen`: edges of 5 pixels over the device; windowed: 32 pixels
    // over the viewer's area and the left button is needed to scroll.
    EdgeDetectScroller(iScrollerHost& host, Clock clock, int32_t deviceWidth, int32_t deviceHeight, bool fullScreen,
                       bool edgeScrolling);

    bool MouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    // A press in an edge zone starts scrolling and is taken (true, the view
    // holds the pointer until the release); elsewhere it is the viewer's.
    bool LeftButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool LeftButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool RightButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool RightButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool KeyDown(uint32_t key, uint32_t modifiers) override;
    bool KeyUp(uint32_t key, uint32_t modifiers) override;
    void PreDrawStep() override;
    void Stop() override;
    int32_t GetEdgeWidth() const override { return mnEdgeWidth; }
    void Enable() override { mbEnabled = true; }
    void Disable() override { mbEnabled = false; }
    bool GetEdgeScrolling() const override { return mbEdgeScrolling; }
    void SetEdgeScrolling(bool on) override { mbEdgeScrolling = on; }
    bool IsConsumed() const override { return mbConsumed; }
    void ControlPanelHidden(bool hidden) override;

    void Start();
    void CenterOnTile(int32_t x, int32_t y);
    static int32_t CursorForVelocity(float x, float y);
    // The zone (0 none, 1-8) of a point with the current edge and area.
    int32_t ZoneAt(int32_t x, int32_t y) const;

    int32_t GetScrolling() const { return mnScrolling; }
    float GetVelocityX() const { return mVelocityX; }
    float GetVelocityY() const { return mVelocityY; }
    int32_t GetZone() const { return mnZone; }
    int32_t GetAreaWidth() const { return mnAreaWidth; }
    int32_t GetAreaHeight() const { return mnAreaHeight; }
    bool IsDragActive() const { return mbDragActive; }
    bool IsGrabbing() const { return mbGrab; }
    bool IsKeyScrolling() const { return mbKeyScrolling; }

private:
    void Evaluate(int32_t x, int32_t y, uint32_t modifiers);
    uint32_t Now() const { return mClock ? mClock() : 0; }
    static uint32_t HoverBits(uint32_t modifiers, bool left);

    iScrollerHost& mHost;
    Clock mClock;
    int32_t mnScrolling = 0;
    float mVelocityX = 0, mVelocityY = 0;
    uint32_t mnLastStep = 0;
    int32_t mnDeviceWidth, mnDeviceHeight;
    int32_t mnAreaWidth = 0, mnAreaHeight = 0;
    bool mbGrab = false;
    int32_t mnMouseX = 0, mnMouseY = 0, mnPrevX = 0, mnPrevY = 0, mnGrabX = 0, mnGrabY = 0;
    bool mbDragActive = false, mbDragArmed = false;
    int32_t mnAnchorX = 0, mnAnchorY = 0;
    bool mbNeedsLeftButton = false;
    bool mbFullScreen;
    int32_t mnEdgeWidth = 5;
    int32_t mnZone = 0;
    uint32_t mnZoneEntry = 0;
    bool mbEnabled = false;
    bool mbEdgeScrolling;
    bool mbKeyScrolling = false;
    bool mbConsumed = false;
    // The left press that started a scroll, whose release is ours too.
    bool mbScrollPress = false;
    bool mbMouseSeen = false;
};

}  // namespace shell
