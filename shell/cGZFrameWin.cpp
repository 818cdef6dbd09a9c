/*
 * Lets a window be moved or resized by its own mouse handlers. A left press picks the edges that
 * follow the pointer and captures the mouse, each move hands its distance to DragTo, and the
 * release applies the last step and gives the capture back. While a drag runs, further presses of
 * either button are swallowed.
 */
#include "shell/cGZFrameWin.h"

#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

constexpr uint8_t kFrameGrey = 40;

}  // namespace

cGZFrameWin::cGZFrameWin() : mnBackground(uint32_t{kFrameGrey} << 16 | uint32_t{kFrameGrey} << 8 | kFrameGrey) {
    SetFlag(kGZWinReorderable, false);
    SetFlag(kGZWinDraggable, false);
}

uint32_t cGZFrameWin::BackgroundPixel() const { return MakeColor(kFrameGrey, kFrameGrey, kFrameGrey); }

bool cGZFrameWin::OnLButtonDown(int32_t x, int32_t y, uint32_t) {
    if (mnDrag != 0) return true;
    // Two flags together make a corner. In a window 350 wide, x from 0 to 5 takes the left edge
    // and x from 344 the right.
    mbLeft = x < kBorder;
    mbRight = x >= Width() - kBorder;
    mbTop = y < kBorder;
    mbBottom = y >= Height() - kBorder;
    // Inside the border strips the whole window moves.
    if (!mbLeft && !mbRight && !mbTop && !mbBottom) mbLeft = mbRight = mbTop = mbBottom = true;
    mnDrag = 1;
    int32_t gx = x, gy = y;
    LocalToGlobal(gx, gy);
    // The drag is measured in global points, because local ones shift whenever the window itself
    // moves.
    mnLastX = gx;
    mnLastY = gy;
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetCapture(this);
    DragTo(gx, gy);
    return true;
}

bool cGZFrameWin::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    if (mnDrag == 0) return cGZWin::OnMouseMove(x, y, modifiers);
    int32_t gx = x, gy = y;
    LocalToGlobal(gx, gy);
    DragTo(gx, gy);
    return true;
}

bool cGZFrameWin::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (mnDrag == 0) return cGZWin::OnLButtonUp(x, y, modifiers);
    int32_t gx = x, gy = y;
    LocalToGlobal(gx, gy);
    DragTo(gx, gy);
    mnDrag = 0;
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->ReleaseCapture(this);
    return true;
}

bool cGZFrameWin::OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    return mnDrag != 0 ? true : cGZWin::OnRButtonDown(x, y, modifiers);
}

bool cGZFrameWin::OnRButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    return mnDrag != 0 ? true : cGZWin::OnRButtonUp(x, y, modifiers);
}

void cGZFrameWin::DragTo(int32_t globalX, int32_t globalY) {
    const int32_t dx = globalX - mnLastX, dy = globalY - mnLastY;
    // The last point advances even when a limit below holds the window back, so turning the
    // pointer round moves the edge at once.
    mnLastX = globalX;
    mnLastY = globalY;
    cRZRect r = GetArea();
    if (mbLeft) r.left += dx;
    if (mbRight) r.right += dx;
    if (mbTop) r.top += dy;
    if (mbBottom) r.bottom += dy;
    const int32_t smallest = 3 * kBorder;
    if (r.right - r.left < smallest) {
        // The edge not being dragged stays put. With a right edge at 40, a left edge pulled to 30
        // is set back to 22, leaving 18 pixels.
        if (mbLeft && !mbRight) r.left = r.right - smallest;
        else r.right = r.left + smallest;
    }
    if (r.bottom - r.top < smallest) {
        if (mbTop && !mbBottom) r.top = r.bottom - smallest;
        else r.bottom = r.top + smallest;
    }
    // At least two border widths stay inside the parent.
    const int32_t keep = 2 * kBorder;
    if (cGZWin* parent = GetParent()) {
        const int32_t pw = parent->Width(), ph = parent->Height();
        int32_t shiftX = 0, shiftY = 0;
        if (r.right < keep) shiftX = keep - r.right;
        if (r.left > pw - keep) shiftX = pw - keep - r.left;
        if (r.bottom < keep) shiftY = keep - r.bottom;
        if (r.top > ph - keep) shiftY = ph - keep - r.top;
        // Both sides shift alike, so the size survives: in a parent 800 wide, a left edge at 795
        // moves back 7 to 788.
        r = {r.left + shiftX, r.top + shiftY, r.right + shiftX, r.bottom + shiftY};
    }
    SetArea(r.left, r.top, r.right, r.bottom);
}
