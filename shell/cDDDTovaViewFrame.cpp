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
    return std::any_of(rects.begin(), rects.end(), [&](const cRZRect& rect) { return area.Overlaps(rect); });
}

// Over a window and everything shown in it: the box round the shown ones,
// and whether one was invalidated (which showing, hiding, adding or
// removing a window does to its parent), moved or fades.
struct TovaFrameSubtree {
    cRZRect extent{};
    bool dirty = false;
    bool moved = false;
    bool fading = false;

    void Visit(const cGZWin& window) {
        if (!window.TestFlag(kGZWinVisible))
            return;
        const cRZRect& area = window.GetScreenArea();
        if (!area.IsEmpty()) {
            cRZRect both = area;
            if (!extent.IsEmpty())
                both.Union(extent, area);
            extent = both;
        }
        dirty = dirty || window.IsDirty();
        moved = moved || window.HasMoved();
        fading = fading || window.IsFading();
        for (const cGZWin* child : window.GetChildren())
            Visit(*child);
    }
};

// The moves a frame has drawn are spent.
void ClearShownMoves(cGZWin& window) {
    if (!window.TestFlag(kGZWinVisible))
        return;
    window.ClearMoved();
    for (cGZWin* child : window.GetChildren())
        ClearShownMoves(*child);
}

} // namespace

std::vector<cDDDTovaView::FrontWindow> cDDDTovaView::TakeFrontWindows() {
    std::vector<FrontWindow> front;
    for (size_t i = 0; i + 1 < mChildren.size(); ++i) {
        TovaFrameSubtree subtree;
        subtree.Visit(*mChildren[i]);
        ClearShownMoves(*mChildren[i]);
        front.push_back({mChildren[i], subtree.extent});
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
        ground->IsFading() || !(ground->GetScreenArea() == mScreenArea))
        return false;
    RunDrawWork();
    mbDrawWorkDone = true;
    bool sameWindows = mChildren.size() == mLastFront.size() + 1;
    for (size_t i = 0; sameWindows && i < mLastFront.size(); ++i)
        sameWindows = mChildren[i] == mLastFront[i].window;
    bool fading = false;
    std::vector<bool> changed(mLastFront.size(), false);
    for (size_t i = 0; sameWindows && i < mLastFront.size(); ++i) {
        TovaFrameSubtree subtree;
        subtree.Visit(*mChildren[i]);
        fading = fading || subtree.fading;
        changed[i] = subtree.dirty || subtree.moved || !(subtree.extent == mLastFront[i].extent);
    }
    if (IsDirty() || ground->IsDirty() || !sameWindows || fading)
        return false;
    const std::vector<FrontWindow> front = TakeFrontWindows();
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
            if (!redraw[i] && !front[i].extent.IsEmpty() &&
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
