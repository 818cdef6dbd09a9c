/*
 * Drives the edge scroller with mouse, button and key events against a fake host and a clock the
 * tests move by hand. Events choose the zone and the scroll state, time spent scrolling raises the
 * velocity, and PreDrawStep turns velocity and elapsed time into ScrollBy calls, which the host
 * adds up. Positive x belongs to the left edge and positive y to the top, for edges and arrow keys
 * alike. The scroll state reads 0 at rest, 1 at an edge and 2 after a right press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "shell/EdgeDetectScroller.h"

namespace {

using shell::EdgeDetectScroller;
using shell::iScrollerHost;

class ScrollerHost : public iScrollerHost {
public:
    std::vector<std::string> log;
    int32_t cursor = 0;
    int32_t scrollX = 0, scrollY = 0;
    bool left = false, person = false, inDevice = true;
    void SetScrollMode(bool on) override { log.push_back(on ? "scroll mode on" : "scroll mode off"); }
    void ScrollBy(int32_t dx, int32_t dy) override {
        scrollX += dx;
        scrollY += dy;
    }
    int32_t ScrollUnit() const override { return 64; }
    std::optional<Tile> TileAt(int32_t x, int32_t y) const override { return Tile{x / 10, y / 10}; }
    // Together with the offset of 8 this sets the limits for centring. A click at 0, 599 is tile
    // 0, 59 and ends up at 9, 46, which is 8 + 1 and 8 + 40 - 2.
    int32_t LotSize() const override { return 40; }
    int32_t OriginOffset() const override { return 8; }
    void CenterOnTile(const Tile& t) override { log.push_back("centre " + std::to_string(t.x) + " " + std::to_string(t.y)); }
    void SetCursor(int32_t kind) override { cursor = kind; }
    bool LeftButtonHeld() const override { return left; }
    bool CursorInDevice() const override { return inDevice; }
    bool SelectPersonAt(int32_t, int32_t) override { return person; }
    void DropPersonSelection() override { log.push_back("drop person"); }
    void LeftPress(int32_t x, int32_t y, uint32_t) override {
        log.push_back("press " + std::to_string(x) + " " + std::to_string(y));
    }
    void LeftRelease(int32_t x, int32_t y, uint32_t) override {
        log.push_back("release " + std::to_string(x) + " " + std::to_string(y));
    }
    void CaptureMouse(bool on) override { captured = on; }
    bool captured = false;
};

class EdgeScroller : public ::testing::Test {
protected:
    ScrollerHost host;
    // Milliseconds. The scroller reads this through its clock callback, so no time passes until a
    // test adds to it.
    uint32_t now = 10000;
    std::unique_ptr<EdgeDetectScroller> scroller;
    void Make(bool fullScreen, bool edge = true) {
        // Replaces the scroller but not the host, whose log, totals and cursor carry over. The
        // scroller is declared last in the fixture, so it is destroyed before the host and clock
        // it refers to.
        scroller = std::make_unique<EdgeDetectScroller>(host, [this] { return now; }, 800, 600, fullScreen, edge);
        scroller->Enable();
    }
};

TEST_F(EdgeScroller, EachEdgeZoneHasItsCursorAndVelocityFullScreenAndWindowed) {
    const struct {
        int32_t x, y, zone, cursor;
        float vx, vy;
    } cases[] = {
        {0, 0, 1, 22, 1125, 562.5f},     {400, 0, 2, 19, 0, 562.5f},     {799, 0, 3, 21, -1125, 562.5f},
        {0, 300, 4, 17, 562.5f, 0},      {799, 300, 8, 18, -562.5f, 0},  {0, 599, 5, 24, 1125, -562.5f},
        {400, 599, 6, 20, 0, -562.5f},   {799, 599, 7, 23, -1125, -562.5f},
    };
    for (const bool full : {true, false}) {
        Make(full);
        EXPECT_EQ(scroller->GetEdgeWidth(), full ? 5 : 32);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (full ? " full" : " windowed"));
            EXPECT_EQ(scroller->ZoneAt(c.x, c.y), c.zone);
            host.left = !full;  // windowed edges scroll only with the left button held
            scroller->Stop();
            // Going back to the centre makes each case enter its zone afresh, so the 1500 ms count
            // from that entry and not from an earlier case.
            scroller->MouseMove(400, 300, 0);
            scroller->MouseMove(c.x, c.y, 0);
            now += 1500;  // fully accelerated
            scroller->MouseMove(c.x, c.y, 0);
            EXPECT_EQ(scroller->GetZone(), c.zone);
            EXPECT_EQ(host.cursor, c.cursor);
            // The diagonals are held to the speed limit.
            const float limit = c.vx != 0 && c.vy != 0 ? 562.5f / std::sqrt(1125.0f * 1125.0f + 562.5f * 562.5f) : 1.0f;
            EXPECT_NEAR(scroller->GetVelocityX(), c.vx * limit, 0.01);
            EXPECT_NEAR(scroller->GetVelocityY(), c.vy * limit, 0.01);
        }
    }
    // Five pixels in is the middle full screen, still the edge windowed.
    Make(true);
    EXPECT_EQ(scroller->ZoneAt(5, 300), 0);
    Make(false);
    EXPECT_EQ(scroller->ZoneAt(31, 300), 4);
    EXPECT_EQ(scroller->ZoneAt(32, 300), 0);
}

TEST_F(EdgeScroller, WindowedEdgesOnlyShowTheirCursorWithoutTheLeftButton) {
    Make(false);
    scroller->MouseMove(400, 5, 0);
    EXPECT_EQ(host.cursor, 19);
    EXPECT_EQ(scroller->GetScrolling(), 0);
    EXPECT_EQ(scroller->GetVelocityY(), 0);
}

TEST_F(EdgeScroller, SpeedRisesOver1500msFromEnteringTheZone) {
    Make(true);
    scroller->MouseMove(400, 0, 0);
    EXPECT_FLOAT_EQ(scroller->GetVelocityY(), 0) << "no time in the zone yet";
    EXPECT_EQ(scroller->GetScrolling(), 1);
    now += 10;
    // Going from y 0 to 1 stays in the top zone, so the rise is not restarted. After 10 ms the
    // velocity is 562.5 * 10 / 1500 = 3.75.
    scroller->MouseMove(400, 1, 0);
    EXPECT_FLOAT_EQ(scroller->GetVelocityY(), 562.5f * 10 / 1500);
    now += 1490;
    scroller->MouseMove(400, 1, 0);
    EXPECT_FLOAT_EQ(scroller->GetVelocityY(), 562.5f);
    now += 5000;
    scroller->MouseMove(400, 1, 0);
    EXPECT_FLOAT_EQ(scroller->GetVelocityY(), 562.5f) << "never past the limit";
}

TEST_F(EdgeScroller, AFrameLateByMoreThan100msMovesAs100ms) {
    Make(true);
    scroller->MouseMove(0, 300, 0);
    now += 2000;
    scroller->PreDrawStep();  // full speed from here
    // Discards whatever the first step moved, so the total below comes from the late frame alone:
    // 562.5 * 0.1 = 56.25, rounded to 56.
    host.scrollX = 0;
    now += 300;
    scroller->PreDrawStep();
    EXPECT_EQ(host.scrollX, 56) << "562.5 units a second for 100 ms, rounded";
    now += 0;
    scroller->PreDrawStep();
    EXPECT_EQ(host.scrollX, 56) << "no time, no move";
    // No mouse event follows, so the next step itself has to find out that the cursor is gone.
    host.inDevice = false;
    now += 50;
    scroller->PreDrawStep();
    EXPECT_EQ(scroller->GetScrolling(), 0) << "the cursor left the screen";
}

TEST_F(EdgeScroller, ARightDragScrollsAgainstTheMouseAndAClickCentresClamped) {
    Make(true);
    scroller->RightButtonDown(400, 300, 0);
    scroller->MouseMove(405, 300, 0);
    EXPECT_FALSE(scroller->IsDragActive()) << "within 8 pixels";
    scroller->MouseMove(450, 300, 0);
    EXPECT_TRUE(scroller->IsDragActive());
    EXPECT_FLOAT_EQ(scroller->GetVelocityX(), 0) << "a drag speeds up from its start too";
    // The press at 400 is the origin of the drag. Being 50 pixels to its right gives -250 once the
    // 1500 ms are up, with the same cursor as the right edge.
    now += 1500;
    scroller->MouseMove(450, 300, 0);
    EXPECT_FLOAT_EQ(scroller->GetVelocityX(), -250.0f);
    EXPECT_EQ(host.cursor, 18);
    scroller->RightButtonUp(450, 300, 0);
    EXPECT_EQ(scroller->GetScrolling(), 0);
    host.log.clear();

    // A click without a drag: tile (x/10, y/10), kept one tile inside the lot.
    scroller->RightButtonDown(150, 200, 0);
    scroller->RightButtonUp(150, 200, 0);
    scroller->RightButtonDown(0, 599, 0);
    scroller->RightButtonUp(0, 599, 0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"drop person", "centre 15 20", "drop person", "centre 9 46"}));
}

// The empty log shows that a hit on a person neither drops the selection nor centres a tile.
TEST_F(EdgeScroller, ARightClickOnAPersonSelectsWithoutCentring) {
    Make(true);
    host.person = true;
    scroller->RightButtonDown(300, 300, 0);
    EXPECT_EQ(scroller->GetScrolling(), 2);
    scroller->RightButtonUp(300, 300, 0);
    EXPECT_EQ(scroller->GetScrolling(), 0);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(EdgeScroller, ArrowKeysStepAndAltGrabsUntilReleased) {
    Make(true);
    // 37 and 40 are the Windows key codes for left and down. A step is the full scroll unit of 64
    // sideways but half of it, 32, up or down.
    scroller->KeyDown(37, 0);
    scroller->KeyDown(40, 0);
    EXPECT_EQ(host.scrollX, 64);
    EXPECT_EQ(host.scrollY, -32);
    EXPECT_TRUE(scroller->IsKeyScrolling());
    // Releasing one arrow clears the state, although 37 has had no key-up.
    scroller->KeyUp(40, 0);
    EXPECT_FALSE(scroller->IsKeyScrolling());
    EXPECT_FALSE(scroller->KeyDown(39, EdgeDetectScroller::kShift)) << "shift leaves it to the view";
    EXPECT_EQ(host.scrollX, 64);

    // Sets the point the grab measures from. The view then moves by the pointer's own offset, 10
    // and -5, and unlike edge scrolling needs no time to pass on the clock.
    scroller->MouseMove(300, 300, 0);
    EXPECT_TRUE(scroller->KeyDown(18, 0));
    EXPECT_TRUE(scroller->IsGrabbing());
    EXPECT_EQ(host.cursor, 27);
    scroller->MouseMove(310, 295, 0);
    host.scrollX = host.scrollY = 0;
    scroller->PreDrawStep();
    EXPECT_EQ(host.scrollX, 10);
    EXPECT_EQ(host.scrollY, -5);
    EXPECT_TRUE(scroller->KeyUp(18, 0));
    EXPECT_FALSE(scroller->IsGrabbing());
}

// A component of 10 beside one of 200 is ignored and gives a straight cursor; two of 200 give the
// cursor of the matching corner, such as 22 for the top left. The slow 50 by 50 gets 26, which no
// edge uses.
TEST_F(EdgeScroller, TheCursorForAVelocity) {
    const struct {
        float x, y;
        int32_t cursor;
    } cases[] = {{50, 50, 26}, {0, 200, 19}, {0, -200, 20}, {200, 0, 17}, {-200, 10, 18},
                 {10, 200, 19}, {200, 200, 22}, {200, -200, 24}, {-200, 200, 21}, {-200, -200, 23}};
    for (const auto& c : cases) EXPECT_EQ(EdgeDetectScroller::CursorForVelocity(c.x, c.y), c.cursor) << c.x << "," << c.y;
}

// The argument says hidden, so false is the call that shows the panel. Full screen keeps its 600
// either way.
TEST_F(EdgeScroller, AShownPanelTakes100PixelsOffTheWindowedArea) {
    Make(false);
    scroller->ControlPanelHidden(false);
    EXPECT_EQ(scroller->GetAreaHeight(), 500);
    scroller->ControlPanelHidden(true);
    EXPECT_EQ(scroller->GetAreaHeight(), 600);
    Make(true);
    scroller->ControlPanelHidden(false);
    EXPECT_EQ(scroller->GetAreaHeight(), 600);
}

TEST_F(EdgeScroller, AWindowedLeftPressAtAnEdgeScrollsAndOnlyAPressElsewhereReachesTheViewer) {
    const struct {
        int32_t x, y;
        bool scrolls;
    } cases[] = {{799, 300, true}, {0, 300, true}, {400, 0, true}, {400, 599, true}, {400, 300, false}, {40, 300, false}};
    // The cases share one host, so its log and scroll totals are reset by hand. x 40 is past the
    // 32 pixel edge and counts as the middle.
    for (const auto& c : cases) {
        Make(false);
        host.log.clear();
        host.left = true;  // the press's own state: the button is down
        EXPECT_EQ(scroller->LeftButtonDown(c.x, c.y, 0), c.scrolls) << c.x << "," << c.y;
        EXPECT_EQ(scroller->GetScrolling(), c.scrolls ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(host.captured, c.scrolls) << "the view holds the pointer only for a scroll";
        const bool pressed = std::find(host.log.begin(), host.log.end(),
                                       "press " + std::to_string(c.x) + " " + std::to_string(c.y)) != host.log.end();
        EXPECT_EQ(pressed, !c.scrolls) << "the viewer gets the press only when not scrolling";
        now += 2000;
        scroller->PreDrawStep();
        // Each scrolling case sits on a straight edge and moves along one axis, so the sum cannot
        // cancel out to 0.
        if (c.scrolls) EXPECT_NE(host.scrollX + host.scrollY, 0) << "held, the view moves";
        host.left = false;
        EXPECT_EQ(scroller->LeftButtonUp(c.x, c.y, 0), c.scrolls) << "a scroll's release is the scroller's";
        EXPECT_EQ(scroller->GetScrolling(), 0) << "the release ends the scroll";
        EXPECT_FALSE(host.captured);
        host.scrollX = host.scrollY = 0;
    }
}

}  // namespace
