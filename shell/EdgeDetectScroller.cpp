/*
 * Turns mouse and key input into scrolling of the house view. Input handlers pass the pointer to
 * Evaluate, which picks a velocity from a right-button drag or an edge zone and starts or stops
 * the scroll; PreDrawStep then moves the view by that velocity and the time passed. Holding alt
 * bypasses the velocity, and the view follows the pointer's own movement. The handlers share
 * mnScrolling: 0 is idle, 1 is scrolling, and 2 marks a right press that selected a person.
 */
#include "shell/EdgeDetectScroller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace shell {

namespace {

constexpr uint32_t kScrollerAltKey = 18;
// KeyDown and KeyUp test the arrows as a range from left to down, so these four must stay
// consecutive.
constexpr uint32_t kScrollerLeftKey = 37, kScrollerUpKey = 38, kScrollerRightKey = 39, kScrollerDownKey = 40;
constexpr int32_t kScrollerDragCursor = 25;
constexpr int32_t kScrollerGrabCursor = 27;

// The signs point towards the edge; the negative kEdgeSpeed flips them, so the left edge gives a
// positive x velocity.
struct ScrollerZone {
    int32_t cursor;
    float vx, vy;  // in units of the edge speed
};

// Zones 1-8: top left, top, top right, left, bottom left, bottom, bottom right, right.
constexpr ScrollerZone kScrollerZones[9] = {
    {0, 0, 0},  {22, -2, -1}, {19, 0, -1}, {21, 2, -1}, {17, -1, 0},
    {24, -2, 1}, {20, 0, 1},  {23, 2, 1},  {18, 1, 0},
};

}  // namespace

// The scroller begins disabled, so mouse moves, left presses and key presses do nothing until
// Enable is called.
EdgeDetectScroller::EdgeDetectScroller(iScrollerHost& host, Clock clock, int32_t deviceWidth, int32_t deviceHeight,
                                       bool fullScreen, bool edgeScrolling)
    : mHost(host),
      mClock(std::move(clock)),
      mnDeviceWidth(deviceWidth),
      mnDeviceHeight(deviceHeight),
      mbFullScreen(fullScreen),
      mbEdgeScrolling(edgeScrolling) {
    // The panel starts hidden; the main view tells the scroller when it shows.
    ControlPanelHidden(true);
}

// Only a windowed view gives up 100 rows to a visible panel: a device 600 high leaves 500, and the
// bottom zone then begins at y = 468.
void EdgeDetectScroller::ControlPanelHidden(bool hidden) {
    mnEdgeWidth = mbFullScreen ? 5 : 32;
    mnAreaWidth = mnDeviceWidth;
    mnAreaHeight = mnDeviceHeight - (!mbFullScreen && !hidden ? 100 : 0);
    mbNeedsLeftButton = !mbFullScreen;
}

// Points past the area count as its last row or column. Full screen at 800 by 600, (799, 2) falls
// in row 0, column 2, which is zone 3.
int32_t EdgeDetectScroller::ZoneAt(int32_t x, int32_t y) const {
    const int32_t w = mnEdgeWidth;
    const int row = y < w ? 0 : y < mnAreaHeight - w ? 1 : 2;
    const int column = x < w ? 0 : x < mnAreaWidth - w ? 1 : 2;
    constexpr int32_t zones[3][3] = {{1, 2, 3}, {4, 0, 8}, {5, 6, 7}};
    return zones[row][column];
}

// Positive x means left and positive y means up. Slow speeds get the neutral cursor, and
// directions within 15 degrees of an axis get a straight one: (300, 50) has a slope of 0.17, below
// 0.27, and gives 17, while (300, 200) gives 22. The near-zero tests come before the divisions
// they protect.
int32_t EdgeDetectScroller::CursorForVelocity(float x, float y) {
    if (std::sqrt(x * x + y * y) < 100.0f) return 26;
    const double tan15 = std::tan(15.0 * 3.14159265358979323846 / 180.0);
    if (std::fabs(x) <= 0.000001f) return y >= 0 ? 19 : 20;
    if (std::fabs(y) <= 0.000001f || std::fabs(y / x) < tan15) return x >= 0 ? 17 : 18;
    if (std::fabs(x / y) < tan15) return y >= 0 ? 19 : 20;
    if (x >= 0) return y >= 0 ? 22 : 24;
    return y >= 0 ? 21 : 23;
}

uint32_t EdgeDetectScroller::HoverBits(uint32_t modifiers, bool left) {
    return ((modifiers & kShift) != 0 ? 512u : 0u) | ((modifiers & kControl) != 0 ? 8u : 0u) | (left ? 1u : 0u);
}

bool EdgeDetectScroller::MouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbEnabled) return false;
    Evaluate(x, y, modifiers);
    return false;
}

void EdgeDetectScroller::Evaluate(int32_t x, int32_t y, uint32_t modifiers) {
    mnPrevX = mnMouseX;
    mnPrevY = mnMouseY;
    mnMouseX = x;
    mnMouseY = y;
    // While idle the grab point follows the pointer, so a later grab has no old distance to make
    // up.
    if (mnScrolling == 0 && !mbGrab) {
        mnGrabX = x;
        mnGrabY = y;
    }
    const bool overPanel = mHost.OverPanel(x, y);
    const bool left = mHost.LeftButtonHeld();
    if (mbGrab) return;
    mbConsumed = false;

    // A drag needs more than 8 pixels on one axis: from an anchor at x = 100, 108 is still a click
    // and 109 starts the drag. The zone entry time is reused as the start of the drag's speed
    // ramp.
    if (mbDragArmed && !mbDragActive &&
        (std::abs(x - mnAnchorX) > kDragThreshold || std::abs(y - mnAnchorY) > kDragThreshold)) {
        mbDragActive = true;
        mnZoneEntry = Now();
        mHost.ShowAnchor(true, mnAnchorX, mnAnchorY);
        mHost.SetCursor(kScrollerDragCursor);
    }
    bool moving = false;
    bool cursorKept = false;
    if (mbDragActive) {
        mVelocityX = static_cast<float>(mnAnchorX - x) * kDragGain;
        mVelocityY = static_cast<float>(mnAnchorY - y) * kDragGain;
        moving = true;
    } else if (mbEdgeScrolling && !(!mbFullScreen && overPanel)) {
        const int32_t zone = ZoneAt(x, y);
        if (zone != 0 && mbNeedsLeftButton && !left) {
            // Windowed, the edges only show where they would scroll.
            mHost.SetCursor(kScrollerZones[zone].cursor);
            cursorKept = true;
        } else if (zone != 0) {
            // Only a change of zone restarts the ramp; resting in the same zone lets the speed
            // build up.
            if (zone != mnZone) {
                mnZoneEntry = Now();
                mHost.SetCursor(kScrollerZones[zone].cursor);
            }
            mnZone = zone;
            mVelocityX = kScrollerZones[zone].vx * kEdgeSpeed;
            mVelocityY = kScrollerZones[zone].vy * kEdgeSpeed;
            moving = true;
        }
    }
    if (moving) {
        // The ramp is applied before the limit. A corner's full velocity of (1125, 562.5) is about
        // 1258 long, so halfway through the ramp, at 750 ms, it is still about 629 and is cut to
        // 562.5 with its direction kept.
        const uint32_t t = Now() - mnZoneEntry;
        if (t < kAccelerationMs) {
            const float f = static_cast<float>(t) / static_cast<float>(kAccelerationMs);
            mVelocityX *= f;
            mVelocityY *= f;
        }
        const float length = std::sqrt(mVelocityX * mVelocityX + mVelocityY * mVelocityY);
        if (length > kSpeedLimit) {
            mVelocityX *= kSpeedLimit / length;
            mVelocityY *= kSpeedLimit / length;
        }
        if (mbDragActive) mHost.SetCursor(CursorForVelocity(mVelocityX, mVelocityY));
        // Scrolling starts only with somewhere to go, so a mouse resting in
        // the middle leaves the person selection alone.
        if (mnScrolling == 0 && !mbKeyScrolling) {
            Start();
            // Without this the first step would count time from before the scroll began.
            mnLastStep = Now();
        }
        return;
    }
    mnZone = 0;
    mVelocityX = mVelocityY = 0;
    if (!cursorKept) mHost.SetCursor(0);
    Stop();
    if (overPanel) return;
    if (!mbConsumed) mHost.Hover(x, y, HoverBits(modifiers, left));
}

void EdgeDetectScroller::Start() {
    if (mnScrolling != 0) return;
    mnScrolling = 1;
    mHost.SetScrollMode(true);
    mHost.DropPersonSelection();
    mHost.ForgetObjectUnderCursor();
}

// Does nothing when idle, which matters because Evaluate calls it on each move that scrolls
// nothing: a right press that is armed but not yet past the threshold must survive those calls.
void EdgeDetectScroller::Stop() {
    if (mnScrolling == 0) return;
    mnScrolling = 0;
    mVelocityX = mVelocityY = 0;
    mnZone = 0;
    mbGrab = false;
    mbDragActive = mbDragArmed = false;
    mHost.SetScrollMode(false);
    mHost.ShowAnchor(false, 0, 0);
    mHost.SetCursor(0);
}

void EdgeDetectScroller::PreDrawStep() {
    if (mnScrolling == 0) return;
    // A resting mouse sends no moves, so the last position is evaluated again to advance the ramp
    // and notice a released button. That may stop the scroll, hence the second test.
    if (!mbGrab && !mbDragActive) Evaluate(mnMouseX, mnMouseY, 0);
    if (mnScrolling == 0) return;
    if (!mHost.CursorInDevice()) {
        Stop();
        return;
    }
    if (mbGrab) {
        mHost.ScrollBy(mnMouseX - mnGrabX, mnMouseY - mnGrabY);
        mnGrabX = mnMouseX;
        mnGrabY = mnMouseY;
        return;
    }
    const uint32_t now = Now();
    // The cap keeps a long pause between frames from making the view jump: at full speed one step
    // covers at most 56 pixels.
    const uint32_t dt = std::min(now - mnLastStep, kMaxStepMs);
    mnLastStep = now;
    if (dt == 0) return;
    const float seconds = static_cast<float>(dt) * 0.001f;
    mHost.ScrollBy(static_cast<int32_t>(std::lround(seconds * mVelocityX)),
                   static_cast<int32_t>(std::lround(seconds * mVelocityY)));
}

bool EdgeDetectScroller::LeftButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbEnabled) return false;
    // Evaluate has to run first, since it decides whether this press scrolls. In a window that
    // depends on the host already reporting the left button as held.
    Evaluate(x, y, modifiers);
    if (mnScrolling == 0) {
        mHost.LeftPress(x, y, HoverBits(modifiers, true));
        return false;
    }
    mbScrollPress = true;
    mHost.CaptureMouse(true);
    return true;
}

bool EdgeDetectScroller::LeftButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    // Clearing the flag and freeing the mouse do not depend on being enabled, so a capture ends
    // even if the scroller was disabled during the press.
    const bool scrollPress = std::exchange(mbScrollPress, false);
    if (!scrollPress) mHost.LeftRelease(x, y, HoverBits(modifiers, false));
    else mHost.CaptureMouse(false);
    if (mbEnabled) Evaluate(x, y, modifiers);
    return scrollPress;
}

bool EdgeDetectScroller::RightButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (mbGrab) return false;
    if (mHost.SelectPersonAt(x, y)) {
        // A non-zero state makes Start return early and the arrow keys be ignored.
        mnScrolling = 2;
        return true;
    }
    if ((modifiers & kShift) == 0) {
        mbDragArmed = true;
        mnAnchorX = x;
        mnAnchorY = y;
    }
    return false;
}

// A drag just ends, and a press that selected a person keeps the selection. Otherwise it was a
// click, which centres the view unless the left button is held.
bool EdgeDetectScroller::RightButtonUp(int32_t x, int32_t y, uint32_t) {
    mbDragArmed = false;
    if (mbDragActive) {
        Stop();
    } else if (mnScrolling == 2) {
        mnScrolling = 0;
    } else if (!mHost.LeftButtonHeld()) {
        mHost.DropPersonSelection();
        mHost.ForgetObjectUnderCursor();
        CenterOnTile(x, y);
    }
    mHost.CaptureMouse(false);
    return false;
}

void EdgeDetectScroller::CenterOnTile(int32_t x, int32_t y) {
    const std::optional<iScrollerHost::Tile> tile = mHost.TileAt(x, y);
    if (!tile) return;
    const int32_t origin = mHost.OriginOffset();
    // Keeps the centre off the lot's border: with size 64 and origin 0, tile (0, 70) becomes (1,
    // 62). The lower bound of 1 keeps the clamp's range valid on tiny lots.
    const int32_t most = std::max(1, mHost.LotSize() - 2);
    mHost.CenterOnTile({std::clamp(tile->x - origin, 1, most) + origin, std::clamp(tile->y - origin, 1, most) + origin});
}

bool EdgeDetectScroller::KeyDown(uint32_t key, uint32_t modifiers) {
    if (!mbEnabled) return false;
    if (key == kScrollerAltKey) {
        if (!mbGrab) {
            // Stop clears mbGrab, so it must come before the flag is set. Repeated alt presses
            // skip this block and leave the grab point alone.
            Stop();
            mbGrab = true;
            Start();
            mHost.SetCursor(kScrollerGrabCursor);
            mnGrabX = mnMouseX;
            mnGrabY = mnMouseY;
        }
        mbConsumed = true;
        return true;
    }
    if (key < kScrollerLeftKey || key > kScrollerDownKey || (modifiers & (kShift | kControl)) != 0 || mnScrolling != 0)
        return false;
    mHost.DropPersonSelection();
    const int32_t s = mHost.ScrollUnit();
    switch (key) {
        case kScrollerLeftKey: mHost.ScrollBy(s, 0); break;
        case kScrollerUpKey: mHost.ScrollBy(0, s / 2); break;
        case kScrollerRightKey: mHost.ScrollBy(-s, 0); break;
        default: mHost.ScrollBy(0, -s / 2); break;
    }
    // Keeps edge zones and drags from starting a scroll until an arrow key is released. The key is
    // reported as not taken although the view moved.
    mbKeyScrolling = true;
    return false;
}

bool EdgeDetectScroller::KeyUp(uint32_t key, uint32_t) {
    if (key == kScrollerAltKey && mbGrab) {
        Stop();
        // Stop returns early when idle, so the flag is cleared here as well.
        mbGrab = false;
        return true;
    }
    if (key >= kScrollerLeftKey && key <= kScrollerDownKey) mbKeyScrolling = false;
    return false;
}

}  // namespace shell
