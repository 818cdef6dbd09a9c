// The main view's frame drawn where it changed. The screen keeps the last
// frame's picture; a frame draws the lot's picture again only where it
// differs from the last one, and each window in front of the lot (the
// control panel, the view control, the icons ...) only when its state
// changed, something in it came, went or moved, or the lot changed under
// it. A window that draws is drawn whole, over the lot drawn again under
// all of it, so every pixel a frame draws is the one a whole frame would.
// The view is drawn whole when something invalidated it, when a window over
// it fades, or when anything but the view shows on the screen.
#include <algorithm>

#include "shell/cDDDTovaView.h"
#include "shell/cShellFlatView.h"
#include "shell/iLotView.h"
#include "ui/cGZWinMgrW95.h"

namespace shell {

namespace {

bool TovaFrameOverlaps(const cRZRect& area, const std::vector<cRZRect>& rects) {
    cRZRect cut;
    for (const cRZRect& rect : rects)
        if (cut.Intersect(area, rect))
            return true;
    return false;
}

bool TovaFrameEmpty(const cRZRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool TovaFrameSame(const cRZRect& a, const cRZRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Over a window and everything in it: which windows there are, which show
// and where (a number that changes with any of it), the box round the shown
// ones, and whether a shown one was invalidated or fades.
struct TovaFrameSubtree {
    uint64_t signature = 14695981039346656037ull;
    cRZRect extent{};
    bool dirty = false;
    bool fading = false;

    void Mix(uint64_t value) { signature = (signature ^ value) * 1099511628211ull; }
    void Visit(const cGZWin& window) {
        const bool shown = window.TestFlag(kGZWinVisible);
        Mix(reinterpret_cast<uintptr_t>(&window));
        Mix(shown ? 1 : 0);
        if (!shown)
            return;
        const cRZRect& area = window.GetScreenArea();
        for (const int32_t edge : {area.left, area.top, area.right, area.bottom})
            Mix(static_cast<uint32_t>(edge));
        if (!TovaFrameEmpty(area)) {
            cRZRect both = area;
            if (!TovaFrameEmpty(extent))
                both.Union(extent, area);
            extent = both;
        }
        dirty = dirty || window.IsDirty();
        fading = fading || window.IsFading();
        for (const cGZWin* child : window.GetChildren())
            Visit(*child);
    }
};

} // namespace

std::vector<cDDDTovaView::FrontWindow> cDDDTovaView::FrontWindows() const {
    std::vector<FrontWindow> front;
    for (size_t i = 0; i + 1 < mChildren.size(); ++i) {
        TovaFrameSubtree subtree;
        subtree.Visit(*mChildren[i]);
        front.push_back({mChildren[i], subtree.signature, subtree.extent});
    }
    return front;
}

cDDDTovaView::Redrawn cDDDTovaView::TakeRedrawn() {
    Redrawn taken = std::move(mRedrawn);
    mRedrawn = {};
    return taken;
}

bool cDDDTovaView::Update(bool force) {
    if (DrawChanges())
        return true;
    // Drawn whole, as every frame once was.
    Invalidate();
    return cGZWin::Update(force);
}

bool cDDDTovaView::DrawChanges() {
    iLotView* lot = GetLotView();
    cGZBuffer* buffer = GetDrawBuffer();
    const cGZWin* parent = GetParent();
    if (parent == nullptr)
        return false;
    // Boxes, the console and the like are drawn over the view every frame
    // they show, and the frame after they went takes their place back.
    bool othersShown = false;
    for (const cGZWin* other : parent->GetChildren())
        othersShown = othersShown || (other != this && other->TestFlag(kGZWinVisible));
    const bool othersWereShown = mbOthersShown;
    mbOthersShown = othersShown;
    if (othersShown || othersWereShown)
        return false;
    if (IsDirty() || lot == nullptr || buffer == nullptr || mpOwnBuffer != nullptr || mChildren.empty() ||
        mBufferArea.left != 0 || mBufferArea.top != 0)
        return false;
    // The lot is drawn by the backmost child over the whole view.
    cGZWin* ground = mChildren.back();
    if (dynamic_cast<cShellFlatView*>(ground) == nullptr || !ground->TestFlag(kGZWinVisible) ||
        ground->IsFading() || !TovaFrameSame(ground->GetScreenArea(), mScreenArea))
        return false;
    RunDrawWork();
    mbDrawWorkDone = true;
    const std::vector<FrontWindow> front = FrontWindows();
    bool sameWindows = front.size() == mLastFront.size();
    for (size_t i = 0; sameWindows && i < front.size(); ++i)
        sameWindows = front[i].window == mLastFront[i].window;
    bool fading = false;
    std::vector<bool> changed(front.size(), false);
    for (size_t i = 0; i < front.size(); ++i) {
        TovaFrameSubtree subtree;
        subtree.Visit(*front[i].window);
        fading = fading || subtree.fading;
        changed[i] = subtree.dirty || (sameWindows && subtree.signature != mLastFront[i].signature);
    }
    if (IsDirty() || ground->IsDirty() || !sameWindows || fading)
        return false;
    std::vector<cRZRect> damage;
    if (!lot->MakePicture(damage))
        return false;
    for (size_t i = 0; i < front.size(); ++i)
        if (changed[i]) {
            damage.push_back(mLastFront[i].extent);
            damage.push_back(front[i].extent);
        }
    // The window manager draws its tool tip over the windows after them.
    if (cGZWinMgrW95* mgr = GZWinMgr();
        mgr != nullptr && (mgr->GetToolTipState() == cGZWinMgrW95::kTTUp ||
                           mgr->GetToolTipState() == cGZWinMgrW95::kTTMotoringUp))
        damage.push_back(mgr->GetLastTipArea());
    // A window over any part drawn again is drawn whole, and so is the lot
    // under it, until no other window meets what is drawn.
    std::vector<bool> redraw(front.size(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < front.size(); ++i)
            if (!redraw[i] && !TovaFrameEmpty(front[i].extent) &&
                TovaFrameOverlaps(front[i].extent, damage)) {
                redraw[i] = true;
                damage.push_back(front[i].extent);
                grew = true;
            }
    }
    std::vector<cRZRect> drawn;
    for (const cRZRect& rect : damage) {
        cRZRect cut;
        if (cut.Intersect(rect, mScreenArea))
            drawn.push_back(cut);
    }
    lot->BlitPicture(*buffer, drawn);
    for (size_t i = 0; i < front.size(); ++i)
        if (redraw[i])
            front[i].window->Invalidate();
    cGZWin::Update(false);
    for (const cRZRect& rect : drawn)
        AddDirtyRect(rect, false);
    mRedrawn.rects.insert(mRedrawn.rects.end(), drawn.begin(), drawn.end());
    mLastFront = front;
    mbDrawWorkDone = false;
    return true;
}

} // namespace shell
