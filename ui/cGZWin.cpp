/*
 * Keeps one window's place in the tree: its children in z-order, its rectangles, its flags, and
 * the handlers its messages end in. A mouse message enters at RouteMouseMessage, goes down through
 * the topmost visible, enabled children under the point and reaches DoMessage of the deepest one
 * in local coordinates; the default handlers then climb the parent chain. The front of mChildren
 * is the top of the z-order, so a forward loop meets the topmost window first. Hit tests read
 * mScreenArea, which UpdateAbsoluteArea derives from mArea and the ancestors, so it has to run
 * after a move or a link. The manager lookup may give null and is tested before use.
 */
#include "ui/cGZWin.h"

#include <algorithm>
#include <atomic>

#include "gamedata/FrameClock.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursorManager.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

// Copied into each window by its constructor, so a change reaches only windows made afterwards.
std::atomic<uint32_t> gDefaultFlags{kGZWinVisible | kGZWinEnabled | kGZWinReorderable};
std::atomic<int32_t> gDefaultToolTipDelay{750};
// fetch_add returns the value before the increment: the first window gets 1, and 0 stays unused
// until the 64-bit counter wraps.
std::atomic<uint64_t> gNextSerial{1};

cGZWin* RootOf(cGZWin* window) {
    while (window && window->GetParent()) window = window->GetParent();
    return window;
}

}  // namespace

uint32_t GZGetDefaultWinFlags() { return gDefaultFlags; }
void GZSetDefaultWinFlags(uint32_t flags) { gDefaultFlags = flags; }
int32_t GZGetDefaultToolTipDelay() { return gDefaultToolTipDelay; }
void GZSetDefaultToolTipDelay(int32_t milliseconds) { gDefaultToolTipDelay = milliseconds; }
uint32_t GZGetFrameTime() { return FrameClock::Global().GetTime(); }

cGZWin::cGZWin()
    : mnFlags(gDefaultFlags), mnToolTipDelay(gDefaultToolTipDelay), mnSerial(gNextSerial.fetch_add(1)) {
    // Registration runs in the base constructor, so the subclass part does not exist yet; a
    // virtual call made on the window at this moment would end in cGZWin's own version.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->RegisterWin(this);
}

cGZWin::~cGZWin() {
    cGZWinMgrW95* mgr = GZWinMgr();
    // A window released without DestroyWin still leaves the tree cleanly.
    if (mpParent) {
        // With a manager the parent is touched only while it is still a live window; without one
        // the pointer is taken as it stands.
        if (!mgr || mgr->IsWin(mpParent)) mpParent->UnlinkChild(this);
        mpParent = nullptr;
    }
    while (!mChildren.empty()) {
        cGZWin* child = mChildren.front();
        // Going round again is allowed only if the front of the list really changed. Otherwise the
        // child is unlinked by hand below, so every pass shortens the list and the loop ends.
        if (mgr && mgr->IsWin(child) && mgr->DestroyWin(child) && (mChildren.empty() || mChildren.front() != child))
            continue;
        UnlinkChild(child);
        child->mpParent = nullptr;
    }
    // Unregistered after the children are gone: a child's destructor asks IsWin about its parent
    // before it unlinks itself.
    if (mgr) mgr->UnregisterWin(this);
    if (mpOwnBuffer) mpOwnBuffer->Release();
    ReleaseFadeBackground();
}

int32_t cGZWin::AddRef() { return ++mnRefCount; }

int32_t cGZWin::Release() {
    // Counts start at 0, so 0 and 1 both take the path below: 3 becomes 2 and returns, while 1 or
    // 0 ends at 0 and may free the window. After a result of 0 the caller must not touch the
    // pointer.
    if (mnRefCount > 1) return --mnRefCount;
    mnRefCount = 0;
    // A live window belongs to the tree: only the manager's DestroyWin ends
    // it. Once destroyed (or never registered) the last release frees it.
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || !mgr->IsWin(this)) delete this;
    return 0;
}

bool cGZWin::Init() {
    mnFlags |= kGZWinInitialised;
    UpdateDrawBuffers();
    return true;
}

bool cGZWin::Shutdown() {
    // Hiding also hands on the keyboard focus, to the parent or, when the window is already
    // unlinked, to the root window.
    Hide();
    SetOwnBuffer(false);
    mnFlags &= ~kGZWinInitialised;
    ReleaseFadeBackground();
    return true;
}

bool cGZWin::SetParent(cGZWin* parent) {
    // The owner follows the parent until someone sets another one. With owner and parent both P, a
    // move to Q makes the owner Q; with owner X it stays X. The child lists are left to AddChild
    // and RemoveChild.
    if (!mpOwner || mpOwner == mpParent) mpOwner = parent;
    mpParent = parent;
    return true;
}

// --- the child list ---------------------------------------------------------

bool cGZWin::UnlinkChild(cGZWin* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return false;
    mChildren.erase(it);
    return true;
}

// Inserts before the first child without the stay-on-top flag: with S1 and S2 flagged, [S1, S2, A]
// plus C gives [S1, S2, C, A]. A flagged child goes in at the same spot, last of its group.
void cGZWin::InsertBehindStayOnTop(cGZWin* child) {
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [](const cGZWin* c) { return !c->TestFlag(kGZWinStayOnTop); });
    mChildren.insert(it, child);
}

bool cGZWin::AddChild(cGZWin* child) {
    Invalidate();
    if (!child) return false;
    // The parent is set before Init so that Init can already reach the chain above it.
    child->SetParent(this);
    // Init runs even for a child already listed; windows whose Init must run
    // once test the initialised flag (0x40) themselves.
    if (!child->Init()) {
        child->SetParent(nullptr);
        return false;
    }
    // A child that is already listed keeps its place in the z-order; adding it again counts as
    // success.
    if (std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end()) return true;
    InsertBehindStayOnTop(child);
    cGZWinMgrW95* mgr = GZWinMgr();
    // The first child of a focused window takes the focus over; later children leave it where it
    // is.
    if (mgr && mgr->GetFocus() == this && mChildren.size() == 1) mgr->SetFocus(child);
    child->UpdateAbsoluteArea();
    // Children added after SetAlwaysRedraw would miss its walk down the tree, so they take the
    // setting here.
    if (TestFlag(kGZWinAlwaysRedraw)) child->SetAlwaysRedraw(true);
    return true;
}

bool cGZWin::RemoveChild(cGZWin* child) {
    Invalidate();
    if (!child || !UnlinkChild(child)) return false;
    // Capture and focus are taken off the child while it still has its parent, so neither stays
    // with a window outside the tree. The child is only unlinked, not destroyed.
    if (cGZWinMgrW95* mgr = GZWinMgr()) {
        if (mgr->GetCapture() == child) mgr->ReleaseCapture(child);
        if (mgr->GetFocus() == child) mgr->SetFocus(this);
    }
    child->SetParent(nullptr);
    return true;
}

bool cGZWin::DestroyWin(cGZWin* window) {
    cGZWinMgrW95* mgr = GZWinMgr();
    return mgr && mgr->DestroyWin(window);
}

bool cGZWin::DeleteChild(cGZWin* child) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!child || (mgr && !mgr->IsWin(child))) return false;
    const bool removed = RemoveChild(child);
    const bool shut = child->Shutdown();
    if (mgr) mgr->DestroyWin(child);
    // The result covers unlinking and Shutdown; what DestroyWin answered is not part of it.
    return removed && shut;
}

// The list is empty on return either way; false means that a child was not destroyed by the
// manager, as happens for each of them when there is no manager.
bool cGZWin::DeleteAllChildren() {
    bool all = true;
    cGZWinMgrW95* mgr = GZWinMgr();
    while (!mChildren.empty()) {
        cGZWin* child = mChildren.front();
        if (!mgr || !mgr->DestroyWin(child)) all = false;
        // Never loop on a child the manager could not take out.
        if (!mChildren.empty() && mChildren.front() == child) {
            UnlinkChild(child);
            child->SetParent(nullptr);
        }
    }
    return all;
}

bool cGZWin::HasChildWithId(uint32_t id) const { return FindChildById(id) != nullptr; }

bool cGZWin::IsChild(cGZWin* window) const {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!window || (mgr && !mgr->IsWin(window))) return false;
    return std::find(mChildren.begin(), mChildren.end(), window) != mChildren.end();
}

// Climbs from the parent, so a window is not its own descendant.
bool cGZWin::IsDescendantOf(const cGZWin* window) const {
    if (!window) return false;
    for (const cGZWin* p = mpParent; p; p = p->mpParent)
        if (p == window) return true;
    return false;
}

// Searches the whole subtree depth first. The argument is only compared, never dereferenced, so a
// pointer to a dead window or null is acceptable.
bool cGZWin::IsAncestorOf(const cGZWin* window) const {
    for (const cGZWin* child : mChildren)
        if (child == window || child->IsAncestorOf(window)) return true;
    return false;
}

bool cGZWin::BringToFront() { return mpParent ? mpParent->MoveChildToTop(this) : false; }

bool cGZWin::BringChildToFront(uint32_t id) {
    cGZWin* child = FindChildById(id);
    return child && MoveChildToTop(child);
}

bool cGZWin::MoveChildToTop(cGZWin* child) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!child || (mgr && !mgr->IsWin(child)) || !child->TestFlag(kGZWinReorderable)) return false;
    // Raises this window in its own parent first, so the whole chain comes forward. A level
    // without the reorderable flag ends the climb there, but its result is ignored and the child
    // still rises in this list.
    if (mpParent) mpParent->MoveChildToTop(this);
    if (!UnlinkChild(child)) return false;
    InsertBehindStayOnTop(child);
    child->mbMoved = 1;
    return true;
}

// Asks for no reorderable flag, unlike MoveChildToTop. Null is simply not found and gives false.
bool cGZWin::MoveChildToBottom(cGZWin* child) {
    if (!UnlinkChild(child)) return false;
    mChildren.push_back(child);
    child->mbMoved = 1;
    return true;
}

bool cGZWin::MoveChildAbove(cGZWin* child, cGZWin* sibling) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!child || !sibling || child == sibling) return false;
    if (mgr && (!mgr->IsWin(child) || !mgr->IsWin(sibling))) return false;
    if (!child->TestFlag(kGZWinReorderable)) return false;
    // Whichever of the two is met first is the higher one. In [A, B, C], moving C above A meets A
    // first and gives [C, A, B]; moving A above C meets A first and changes nothing.
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (*it == child) break;  // already above
        if (*it == sibling) {
            UnlinkChild(child);
            // The sibling is looked up again because the erase in UnlinkChild invalidates the
            // loop's iterator; the break below keeps that iterator from being used again.
            mChildren.insert(std::find(mChildren.begin(), mChildren.end(), sibling), child);
            child->mbMoved = 1;
            break;
        }
    }
    return true;
}

// Looks at direct children only; when two share an id, the one higher in the z-order is found.
cGZWin* cGZWin::FindChildById(uint32_t id) const {
    for (cGZWin* child : mChildren)
        if (child->mnId == id) return child;
    return nullptr;
}

cGZWin* cGZWin::FindChildByHotKey(uint32_t key, uint32_t modifiers) const {
    // The shift binds tighter than the or: key in the low 16 bits, modifiers above. Key 65 with
    // modifiers 2 gives 0x20041, the form mnHotKey must be stored in to match.
    const uint32_t wanted = key | modifiers << 16;
    for (cGZWin* child : mChildren)
        if (child->mnHotKey == wanted) return child;
    return nullptr;
}

// --- geometry ---------------------------------------------------------------

bool cGZWin::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Compared with the old rectangle, so this must come before mArea is overwritten. A plain move
    // leaves the own buffer and the fade background alone.
    const bool resized = right - left != Width() || bottom - top != Height();
    mArea = {left, top, right, bottom};
    if (resized && mpOwnBuffer) SetOwnBuffer(true);
    UpdateBufferAreas();
    UpdateAbsoluteArea();
    if (resized) ReleaseFadeBackground();
    if (TestFlag(kGZWinDragging))
        if (cGZWin* root = RootOf(this)) root->InvalidateRect(mScreenArea);
    return true;
}

void cGZWin::CenterInRect(const cRZRect& rect) {
    const int32_t w = Width(), h = Height();
    // A window of width 301 in a rectangle from 0 to 800 gets left 249 and right 550. One wider
    // than the rectangle sticks out on both sides: width 900 starts at -50.
    const int32_t left = rect.left + ((rect.right - rect.left) - w) / 2;
    const int32_t top = rect.top + ((rect.bottom - rect.top) - h) / 2;
    SetArea(left, top, left + w, top + h);
}

void cGZWin::CenterOverRect(const cRZRect& rect) {
    // An all-zero rectangle means there is nothing to centre over, and the window stays where it
    // is.
    if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) return;
    CenterInRect(rect);
}

// Shifts a rectangle given in this window's coordinates without resizing it. With width 100 and
// margin 5, -10..40 becomes 5..55 and 80..130 becomes 45..95. One that already lies inside is not
// moved, even if closer to the edge than the margin. The result tells whether its size plus both
// margins fits, not whether it was shifted.
bool cGZWin::FitRectInside(cRZRect& rect, int32_t margin) const {
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (rect.left < 0) rect.left = margin, rect.right = margin + w;
    if (rect.top < 0) rect.top = margin, rect.bottom = margin + h;
    if (rect.right > Width()) rect.right = Width() - margin, rect.left = rect.right - w;
    if (rect.bottom > Height()) rect.bottom = Height() - margin, rect.top = rect.bottom - h;
    return w + 2 * margin <= Width() && h + 2 * margin <= Height();
}

bool cGZWin::ContainsGlobalPoint(int32_t x, int32_t y) {
    return ContainsLocalPoint(x - mScreenArea.left, y - mScreenArea.top);
}

bool cGZWin::ContainsLocalPoint(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    // The pixel test needs an own buffer that covers the point; elsewhere the rectangle alone
    // decides.
    if (TestFlag(kGZWinPixelHitTest) && mpOwnBuffer && x < mpOwnBuffer->Width() && y < mpOwnBuffer->Height()) {
        // If the buffer cannot be locked the point counts as a hit, so the window stays clickable.
        if (!mpOwnBuffer->Lock(4)) return true;
        const uint16_t* bits = mpOwnBuffer->GetBits();
        // The pitch is used as a count of 16-bit pixels, not bytes, and the key colour is cut to
        // 16 bits to match.
        const bool transparent = bits && bits[y * mpOwnBuffer->GetPitch() + x] == (GZTransparentColor() & 0xFFFF);
        mpOwnBuffer->Unlock(4);
        if (transparent) return false;
    }
    return true;
}

// Takes the point in the parent's coordinates and ignores transparent pixels, unlike the two tests
// above.
bool cGZWin::ContainsPoint(int32_t x, int32_t y) const {
    return x >= mArea.left && x < mArea.right && y >= mArea.top && y < mArea.bottom;
}

bool cGZWin::HasWinAt(int32_t x, int32_t y) { return FindWinAt(x, y) != nullptr; }

void cGZWin::SetDragOffset(int32_t x, int32_t y) {
    mnDragX = x;
    mnDragY = y;
}

void cGZWin::GetDragOffset(int32_t& x, int32_t& y) const {
    x = mnDragX;
    y = mnDragY;
}

void cGZWin::UpdateAbsoluteArea() {
    const cRZRect was = mScreenArea;
    mScreenArea = mArea;
    // Sizes stay as they are; only the ancestors' left and top are added. Area 10,10..60,30 in a
    // parent at 100,50 on the screen becomes 110,60..160,80.
    for (const cGZWin* p = mpParent; p; p = p->mpParent) {
        mScreenArea.left += p->mArea.left;
        mScreenArea.right += p->mArea.left;
        mScreenArea.top += p->mArea.top;
        mScreenArea.bottom += p->mArea.top;
    }
    if (!(mScreenArea == was)) mbMoved = 1;
    // The children's screen areas depend on this one, so a move has to run down the whole subtree.
    for (cGZWin* child : mChildren) child->UpdateAbsoluteArea();
}

void cGZWin::LocalToGlobal(int32_t& x, int32_t& y) const {
    // A window without a parent adds nothing, so the result agrees with mScreenArea only when the
    // root's area starts at 0,0.
    for (const cGZWin* w = this; w && w->mpParent; w = w->mpParent) {
        x += w->mArea.left;
        y += w->mArea.top;
    }
}

bool cGZWin::IsVisibleUpward() const {
    for (const cGZWin* w = this; w; w = w->mpParent)
        if (!w->TestFlag(kGZWinVisible)) return false;
    return true;
}

// --- flags ------------------------------------------------------------------

uint32_t cGZWin::SetFlag(uint32_t mask, bool on) {
    const uint32_t old = mnFlags;
    mnFlags = on ? (mnFlags | mask) : (mnFlags & ~mask);
    // Side effects run only on a real change: setting needs all bits of the mask off before,
    // clearing needs at least one on. They also compare the whole mask, so a combined one such as
    // visible with enabled changes the bits and nothing more.
    const bool counted = on ? (old & mask) == 0 : (old & mask) != 0;
    if (!counted) return mnFlags;
    if (mask == kGZWinVisible) {
        // A window that wants its own buffer holds it only while visible; the parent is redrawn
        // too, since it shows where the window was.
        if (TestFlag(kGZWinWantsOwnBuffer)) SetOwnBuffer(on);
        Invalidate();
        if (mpParent) mpParent->Invalidate();
    } else if (mask == kGZWinWantsOwnBuffer) {
        SetOwnBuffer(on && TestFlag(kGZWinVisible));
    } else if (mask == kGZWinHasToolTip) {
        RefreshToolTipUnderPointer();
    }
    return mnFlags;
}

uint32_t cGZWin::Show() { return SetFlag(kGZWinVisible, true); }

uint32_t cGZWin::Hide() {
    const uint32_t flags = SetFlag(kGZWinVisible, false);
    cGZWinMgrW95* mgr = GZWinMgr();
    // Runs even if the window was hidden already, so a hidden window does not keep the focus after
    // this call.
    if (mgr && mgr->GetFocus() == this) mgr->SetFocus(mpParent ? mpParent : mgr->GetRootWin());
    return flags;
}

void cGZWin::SetText(const cRZString& text) {
    mText = text;
    Invalidate();
}

void cGZWin::SetDragTranslucency(bool on, uint8_t alpha) {
    if (!on) {
        mnFlags &= ~kGZWinDragTranslucent;
        return;
    }
    // Drag translucency works on the window's own buffer, so one is made if missing. An opacity
    // already set is kept; the given alpha serves only when it is 0.
    if (!mpOwnBuffer) SetOwnBuffer(true);
    mnFlags |= kGZWinDragTranslucent;
    if (mnAlpha == 0) mnAlpha = alpha;
}

void cGZWin::SetTranslucency(bool on, uint8_t alpha) {
    if (on) {
        mnFlags |= kGZWinTranslucent;
        mnAlpha = alpha;
    } else {
        mnFlags &= ~kGZWinTranslucent;
    }
}

void cGZWin::SetToolTipText(const cRZString& text) {
    // Worked out before the text and flag are written. The flag is set directly, not through
    // SetFlag, so the tip is refreshed once at most.
    const bool changed = !TestFlag(kGZWinHasToolTip) || mToolTipText != text;
    mToolTipText = text;
    mnFlags |= kGZWinHasToolTip;
    if (changed) RefreshToolTipUnderPointer();
}

void cGZWin::RefreshToolTipUnderPointer() {
    // A text that changes while the pointer rests on the window reaches the
    // tip on screen, not only the next tip.
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr && mgr->GetMouseOver() == this) mgr->RefreshToolTip();
}

void cGZWin::SetAlwaysRedraw(bool on) {
    mnFlags = on ? (mnFlags | kGZWinAlwaysRedraw) : (mnFlags & ~kGZWinAlwaysRedraw);
    for (cGZWin* child : mChildren) child->SetAlwaysRedraw(on);
}

// --- focus, cursors, tooltips ------------------------------------------------

cGZWin* cGZWin::Focus() {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr) return nullptr;
    // The current holder comes back instead, so a non-null result does not prove that this window
    // has the focus.
    if (TestFlag(kGZWinNoFocus)) return mgr->GetFocus();
    return mgr->SetFocus(this);
}

void cGZWin::SetCursor(cRZCursor* cursor) {
    const bool changed = cursor != mpCursor;
    mpCursor = cursor;
    if (changed && TestFlag(kGZWinVisible))
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->RefreshCursor();
}

void cGZWin::UpdateCursor() {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr) return;
    cRZCursorManager* cursors = mgr->GetCursorManager();
    // Hiding is settled in a walk of its own: one hiding ancestor wins even over a cursor set
    // closer to the pointer.
    for (cGZWin* w = this; w; w = w->mpParent) {
        if (w->TestFlag(kGZWinHidesCursor)) {
            if (cursors) cursors->HideCursor();
            return;
        }
    }
    if (cursors) cursors->ShowCursor();
    cRZCursor* chosen = nullptr;
    cGZWin* top = this;
    for (cGZWin* w = this; w; w = w->mpParent) {
        top = w;
        if (w->mpCursor) {
            chosen = w->mpCursor;
            break;
        }
    }
    if (!chosen && cursors) {
        // With no cursor in the chain the default one is stored at the top, where later lookups
        // below it will find it.
        top->mpCursor = cursors->GetCursor(0);
        chosen = top->mpCursor;
    }
    mgr->ApplyCursor(chosen, this);
}

void cGZWin::HideCursorOver(bool on) {
    SetFlag(kGZWinHidesCursor, on);
    // SetFlag does nothing extra for this bit, so the cursor on screen is refreshed here.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->RefreshCursor();
}

cGZWin* cGZWin::CreateToolTip() {
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* tooltip = mgr ? mgr->GetToolTipWin() : nullptr;
    if (tooltip) tooltip->SetText(mToolTipText);
    return tooltip;
}

void cGZWin::GetToolTipPos(cGZWin* tooltip, bool atCursor, int32_t& x, int32_t& y) {
    if (atCursor) {
        int32_t px = 0, py = 0;
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->GetCursorPos(px, py);
        // The inner max keeps the upper bound from falling below the lower one for a window of
        // zero width, which std::clamp requires.
        x = std::clamp(px, mScreenArea.left, std::max(mScreenArea.left, mScreenArea.right - 1));
    } else {
        x = (mScreenArea.left + mScreenArea.right) / 2;
    }
    const int32_t height = tooltip ? tooltip->Height() : 0;
    // The tip goes above the window if there is room: top 100 and height 20 give 79. With top 15
    // the result is -6, so it goes below the bottom edge.
    y = mScreenArea.top - height - 1;
    if (y < 3) y = mScreenArea.bottom + 2;
}

void cGZWin::SetAreaFromRect(const cRZRect& rect, float) { SetArea(rect.left, rect.top, rect.right, rect.bottom); }

void cGZWin::ShowAttachedWin(bool show) {
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* attached = mgr ? mgr->GetAttachedWin() : nullptr;
    if (!attached || attached == this) return;
    if (!show || !TestFlag(kGZWinVisible)) {
        attached->Hide();
        return;
    }
    const int32_t w = attached->Width(), h = attached->Height();
    int32_t left = mScreenArea.left + (Width() - w) / 2;
    int32_t bottom = mScreenArea.top - 3;
    // The place is worked out in screen coordinates, but SetArea wants them relative to the
    // parent. A left of 220 under a parent at 50 becomes 170.
    if (cGZWin* parent = attached->GetParent()) {
        left -= parent->GetScreenArea().left;
        bottom -= parent->GetScreenArea().top;
    }
    attached->SetArea(left, bottom - h, left + w, bottom);
    attached->Show();
    attached->BringToFront();
    if (cRZCursorManager* cursors = mgr->GetCursorManager()) attached->SetCursor(cursors->GetCursor(0));
}

// --- input ------------------------------------------------------------------

cGZWin* cGZWin::FindWinAt(int32_t x, int32_t y) {
    // Children are asked even when the point lies outside this window, so one that sticks out is
    // still found. Disabled windows count as hits here, unlike in RouteMouseMessage.
    for (cGZWin* child : mChildren) {
        if (!child->TestFlag(kGZWinVisible)) continue;
        if (cGZWin* hit = child->FindWinAt(x, y)) return hit;
    }
    return ContainsGlobalPoint(x, y) ? this : nullptr;
}

bool cGZWin::RouteMouseMessage(const cGZMessage& message) {
    const int32_t x = static_cast<int32_t>(message.a), y = static_cast<int32_t>(message.b);
    cGZWin* target = this;
    for (;;) {
        cGZWin* next = nullptr;
        for (cGZWin* child : target->mChildren) {
            if (child->TestFlag(kGZWinVisible) && child->TestFlag(kGZWinEnabled) && child->ContainsGlobalPoint(x, y)) {
                next = child;
                break;
            }
        }
        if (!next) break;
        target = next;
    }
    // The children were filtered on the way down; this matters for the window the search started
    // from.
    if (!target->TestFlag(kGZWinVisible) || !target->TestFlag(kGZWinEnabled)) return false;
    cGZWinMgrW95* mgr = GZWinMgr();
    if (message.type == kGZMsgLButtonDown || message.type == kGZMsgRButtonDown) {
        // Raising and focusing come before the handler runs, which therefore sees the window
        // already in front.
        target->BringToFront();
        target->Focus();
    }
    // The manager gets the message with its screen coordinates; only the copy below is made local.
    if (mgr) mgr->TrackMouse(target, message);
    cGZMessage local = message;
    local.a = x - target->mScreenArea.left;
    local.b = y - target->mScreenArea.top;
    if (message.type == kGZMsgMouseMove) {
        target->UpdateCursor();
    } else if (message.type == kGZMsgNonClientMouseMove && mgr) {
        if (cRZCursorManager* cursors = mgr->GetCursorManager()) {
            mgr->ApplyCursor(cursors->GetCursor(0), target);
            cursors->ShowCursor();
        }
    }
    return target->DoMessage(local);
}

bool cGZWin::DoMessage(const cGZMessage& m) {
    const int32_t a = static_cast<int32_t>(m.a), b = static_cast<int32_t>(m.b);
    const uint32_t c = static_cast<uint32_t>(m.c);
    switch (m.type) {
    case kGZMsgDestroyWin:
        return DestroyWin(reinterpret_cast<cGZWin*>(m.a));
    case kGZMsgCommand:
        return OnCommand(m.a, m.b);
    case kGZMsgChar: {
        cIGZKeyboard* keyboard = GZKeyboard();
        if (keyboard && keyboard->IsKeyDown(17)) {
            // Letters arrive here as control codes, 64 below the capital: code 3 gives 67, which
            // is 'C'. Codes without a case go on to OnChar.
            switch (static_cast<int32_t>(m.a) + 64) {
            case 'X': return OnCut();
            case 'C': return OnCopy();
            case 'V': return OnPaste();
            case 'Z': return OnUndo();
            case 'Y': return OnRedo();
            case 'A': return OnSelectAll();
            case 'Q': return OnCtrlQ();
            case 'S': return OnCtrlS();
            default: break;
            }
        }
        return OnChar(static_cast<uint8_t>(m.a & 0xFF));
    }
    case kGZMsgKeyDown: return OnKeyDown(static_cast<uint32_t>(m.a), static_cast<uint32_t>(m.b));
    case kGZMsgKeyUp: return OnKeyUp(static_cast<uint32_t>(m.a), static_cast<uint32_t>(m.b));
    case kGZMsgLButtonDown:
        // The drag starts first, so the default OnLButtonDown sees the dragging flag and does not
        // pass the press to the parent.
        BeginDrag(a, b, c);
        return OnLButtonDown(a, b, c);
    case kGZMsgRButtonDown: return OnRButtonDown(a, b, c);
    case kGZMsgLButtonDblClk: return OnLButtonDblClk(a, b, c);
    case kGZMsgRButtonDblClk: return OnRButtonDblClk(a, b, c);
    case kGZMsgLButtonUp:
        // The drag is over before the handler runs, so OnLButtonUp no longer sees the dragging
        // flag.
        EndDrag(a, b, c);
        return OnLButtonUp(a, b, c);
    case kGZMsgRButtonUp: return OnRButtonUp(a, b, c);
    case kGZMsgMouseMove:
        DoDrag(a, b, c);
        return OnMouseMove(a, b, c);
    case kGZMsgMouseWheel: return OnMouseWheel(a, b, c);
    case kGZMsgNonClientMouseMove: return OnNonClientMouseMove(a, b, c);
    case kGZMsgFocusLost: return OnFocusLost(reinterpret_cast<cGZWin*>(m.a));
    case kGZMsgFocusGained: return OnFocusGained(reinterpret_cast<cGZWin*>(m.a));
    case kGZMsgMouseEnter: return OnMouseEnter(a, b, reinterpret_cast<cGZWin*>(m.c));
    case kGZMsgMouseLeave: return OnMouseLeave(a, b, reinterpret_cast<cGZWin*>(m.c));
    case kGZMsgTimer:
        OnTimer(m.a);
        return true;
    default:
        return false;
    }
}

bool cGZWin::PassesKeyUp(uint32_t key) const { return !TestFlag(kGZWinModal) || key == kGZKeyEscape; }

bool cGZWin::OnChar(uint8_t ch) {
    // True means taken: a modal window swallows the character. Key releases have no such test and
    // climb freely.
    if (!PassesKeyUp(ch)) return true;
    return mpParent && mpParent->OnChar(ch);
}
bool cGZWin::OnKeyDown(uint32_t key, uint32_t mods) {
    if (!PassesKeyUp(key)) return true;
    return mpParent && mpParent->OnKeyDown(key, mods);
}
bool cGZWin::OnKeyUp(uint32_t key, uint32_t mods) { return mpParent && mpParent->OnKeyUp(key, mods); }

bool cGZWin::PassesPressUp() const {
    return mpParent && !TestFlag(kGZWinModal) && !mpParent->TestFlag(kGZWinOwnPressesOnly);
}

// A press left unused: its parent's when it passes, else held here (taken,
// so nothing beneath acts on it).
bool cGZWin::OnLButtonDown(int32_t x, int32_t y, uint32_t mods) {
    if (TestFlag(kGZWinDragging)) return false;
    // Without a parent the press is reported as unused; otherwise it is held here.
    if (!PassesPressUp()) return mpParent != nullptr;
    // Adding mArea's corner turns the local point into the parent's: 5,5 in a window at 20,30
    // becomes 25,35.
    return mpParent->OnLButtonDown(x + mArea.left, y + mArea.top, mods);
}
bool cGZWin::OnRButtonDown(int32_t x, int32_t y, uint32_t mods) {
    if (!PassesPressUp()) return mpParent != nullptr;
    return mpParent->OnRButtonDown(x + mArea.left, y + mArea.top, mods);
}
// By default a double click is a press, so a subclass that overrides only OnLButtonDown receives
// both.
bool cGZWin::OnLButtonDblClk(int32_t x, int32_t y, uint32_t mods) { return OnLButtonDown(x, y, mods); }
bool cGZWin::OnRButtonDblClk(int32_t x, int32_t y, uint32_t mods) { return OnRButtonDown(x, y, mods); }
bool cGZWin::OnLButtonUp(int32_t x, int32_t y, uint32_t mods) {
    if (!PassesPressUp()) return mpParent != nullptr;
    return mpParent->OnLButtonUp(x + mArea.left, y + mArea.top, mods);
}
bool cGZWin::OnRButtonUp(int32_t x, int32_t y, uint32_t mods) {
    if (!PassesPressUp()) return mpParent != nullptr;
    return mpParent->OnRButtonUp(x + mArea.left, y + mArea.top, mods);
}
bool cGZWin::OnMouseMove(int32_t x, int32_t y, uint32_t mods) {
    if (TestFlag(kGZWinDragging)) return false;
    // Moves climb through modal windows too; only a drag in progress stops them.
    return mpParent && mpParent->OnMouseMove(x + mArea.left, y + mArea.top, mods);
}
bool cGZWin::OnNonClientMouseMove(int32_t x, int32_t y, uint32_t mods) {
    return mpParent && mpParent->OnNonClientMouseMove(x + mArea.left, y + mArea.top, mods);
}
bool cGZWin::OnMouseWheel(int32_t x, int32_t y, uint32_t mods) {
    if (!PassesPressUp()) return mpParent != nullptr;
    return mpParent->OnMouseWheel(x + mArea.left, y + mArea.top, mods);
}

bool cGZWin::OnMouseEnter(int32_t x, int32_t y, cGZWin* previous) {
    // The parents are told about the child with the coordinates unchanged, not made relative to
    // them.
    if (mpParent) mpParent->OnChildMouseEnter(x, y, previous, this);
    return false;
}
bool cGZWin::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    if (mpParent) mpParent->OnChildMouseLeave(x, y, this, next);
    return false;
}
bool cGZWin::OnChildMouseEnter(int32_t x, int32_t y, cGZWin* previous, cGZWin* child) {
    return mpParent && mpParent->OnChildMouseEnter(x, y, previous, child);
}
bool cGZWin::OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) {
    return mpParent && mpParent->OnChildMouseLeave(x, y, child, next);
}

bool cGZWin::OnCommand(intptr_t code, intptr_t source) { return mpParent && mpParent->OnCommand(code, source); }
// The edit commands end as taken at the top of the tree, while an unhandled OnCommand ends as
// false.
bool cGZWin::OnCopy() { return mpParent ? mpParent->OnCopy() : true; }
bool cGZWin::OnCut() { return mpParent ? mpParent->OnCut() : true; }
bool cGZWin::OnPaste() { return mpParent ? mpParent->OnPaste() : true; }
bool cGZWin::OnUndo() { return mpParent ? mpParent->OnUndo() : true; }
bool cGZWin::OnRedo() { return mpParent ? mpParent->OnRedo() : true; }
bool cGZWin::OnSelectAll() { return mpParent ? mpParent->OnSelectAll() : true; }
// Inside a modal window this command and the next stop as taken, while the edit commands above
// climb on.
bool cGZWin::OnCtrlS() { return mpParent && PassesKeyUp('S') ? mpParent->OnCtrlS() : true; }
bool cGZWin::OnCtrlQ() { return mpParent && PassesKeyUp('Q') ? mpParent->OnCtrlQ() : true; }

bool cGZWin::BeginDrag(int32_t x, int32_t y, uint32_t) {
    if (!TestFlag(kGZWinDraggable)) return false;
    if (!IsInDragZone(x, y)) {
        // A press outside the drag zone also clears a dragging flag left from before.
        mnFlags &= ~kGZWinDragging;
        return false;
    }
    mnFlags |= kGZWinDragging;
    SetDragOffset(x, y);
    // Capture is requested so the drag can go on when the pointer leaves the window.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetCapture(this);
    return true;
}

bool cGZWin::DoDrag(int32_t x, int32_t y, uint32_t) {
    if (!TestFlag(kGZWinDragging)) return false;
    // Keeps the grabbed point under the pointer: with left 100, grabbed at 10 and the pointer now
    // at local 14, left becomes 104.
    const int32_t left = mArea.left + x - mnDragX, top = mArea.top + y - mnDragY;
    SetArea(left, top, left + Width(), top + Height());
    if (mpParent) mpParent->Invalidate();
    return true;
}

bool cGZWin::EndDrag(int32_t, int32_t, uint32_t) {
    if (!TestFlag(kGZWinDragging)) return false;
    if (cGZWinMgrW95* mgr = GZWinMgr())
        if (mgr->GetCapture() == this) mgr->ReleaseCapture(this);
    mnFlags &= ~kGZWinDragging;
    return true;
}

// The whole window is the handle by default; a subclass can narrow it, for example to a title bar.
bool cGZWin::IsInDragZone(int32_t x, int32_t y) { return TestFlag(kGZWinDraggable) && ContainsLocalPoint(x, y); }
