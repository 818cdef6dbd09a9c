// The main view's cursor and tool tip as the build and buy tools set them:
// the cursor comes from the cursor manager by kind, and the tip rides on
// the window manager's tool-tip machinery as the view's own tip, placed at
// the point the tool asked for instead of the view's edge.
#include "shell/cDDDTovaView.h"

#include "simulation/XViewer.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursorManager.h"

namespace shell {

namespace {
constexpr int32_t kKeepCursor = 5;
constexpr int32_t kNoTip = -10000;
}  // namespace

void cDDDTovaView::SetCursorKind(int32_t kind) {
    if (kind == kKeepCursor) return;
    mnCursorKind = kind;
    cGZWinMgrW95* mgr = GZWinMgr();
    cRZCursorManager* cursors = mgr != nullptr ? mgr->GetCursorManager() : nullptr;
    // A kind the manager does not hold gives the window's default cursor.
    SetCursor(cursors != nullptr ? cursors->GetCursor(kind) : nullptr);
}

void cDDDTovaView::ShowToolTipAt(int32_t x, int32_t y, const std::string& text) {
    const bool changed = !TestFlag(kGZWinHasToolTip) || GetToolTipText() != text;
    mnTipX = x;
    mnTipY = y;
    mpTipTool = CurrentTool();
    SetToolTipText(cRZString(text.c_str()));
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr == nullptr || mgr->GetMouseOver() != this) return;
    // Pending input stays: a real window drains a frame's events before it
    // handles them, and a tool that shows its status at every move (the
    // pool tool's) would throw away the clicks and key releases behind it.
    // The manager makes a tip only as the pointer comes onto a window: a
    // new text under a pointer already resting on the view starts it anew,
    // and so does the same text once the manager put the tip away (a press
    // on the view does, and a drag's readout is then still to show).
    const bool putAway = mgr->GetCurrentToolTip() == nullptr || mgr->GetToolTipState() == cGZWinMgrW95::kTTDown;
    if (changed || putAway)
        mgr->ResetMouseOver(this);
    else
        mgr->MoveToolTip(x, y);  // the same text follows the pointer
}

void cDDDTovaView::HideToolTip() {
    // The text goes even while the pointer is elsewhere: the view would
    // otherwise show it again as the pointer comes back onto it, after the
    // tool that set it has gone.
    SetFlag(kGZWinHasToolTip, false);
    mnTipX = mnTipY = kNoTip;
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr != nullptr && mgr->GetMouseOver() == this) mgr->HideToolTip();
}

void cDDDTovaView::HideToolTipOfLeftTool() {
    if (mnTipX != kNoTip && CurrentTool() != mpTipTool) HideToolTip();
}

void cDDDTovaView::GetToolTipPos(cGZWin* tooltip, bool atCursor, int32_t& x, int32_t& y) {
    if (mnTipX == kNoTip) {
        cGZWin::GetToolTipPos(tooltip, atCursor, x, y);
        return;
    }
    x = mnTipX;
    y = mnTipY;
}

}  // namespace shell
