// The main view's input: keys and characters, the mouse's buttons and
// moves over the lot, and the pointer coming and going.
#include "shell/cDDDTovaView.h"

#include "gamedata/UIStrings.h"
#include "houseview/HouseViewer.h"
#include "platform/HostWindow.h"
#include "resfile/StringSet.h"
#include "shell/CPState.h"
#include "shell/CameraAlbum.h"
#include "shell/EdgeDetectScroller.h"
#include "shell/ScrollingStrategy.h"
#include "shell/cShellFlatView.h"
#include "shell/iLotView.h"
#include "ui/GZHostWindow.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinPictureInPicture.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cTool.h"

namespace shell {

namespace {

enum TovaViewKey : uint32_t {
    kViewKeyTab = 9,
    kViewKeyEnter = 13,
    kViewKeyEscape = 27,
    kViewKeyPageUp = 33,
    kViewKeyPageDown = 34,
    kViewKeyEnd = 35,
    kViewKeyHome = 36,
    kViewKeyLeft = 37,
    kViewKeyUp = 38,
    kViewKeyRight = 39,
    kViewKeyDown = 40,
    kViewKeyF1 = 112,
    kViewKeyF2 = 113,
    kViewKeyF3 = 114,
    kViewKeyF4 = 115,
    kViewKeyF5 = 116,
    kViewKeyF7 = 118,
    kViewKeyF8 = 119,
    kViewKeyF9 = 120,
    kViewKeyF10 = 121,
};

const char* const kTovaViewBuildStamp = "Automated build, code cut on Wed Jan  5 17:25:48 PST 2000. (x)";

// The window manager makes up moves at the pointer's last point to refresh
// the cursor; before the pointer has come over the window (or after it
// left) that point is no edge to scroll from.
bool TovaViewPointerInWindow() {
    const platform::HostWindow* host = GZGetHostWindow();
    return host != nullptr && host->IsPointerInside();
}

}  // namespace

// While a dialog, a box or a menu stands over the lot, the lot takes no key:
// the window's own keys are its own, Escape closes it, and every other key
// (a mode, the neighbourhood, quitting) would act beneath it or open a box
// over it.
bool cDDDTovaView::DialogStands() const {
    cGZWinMgrW95* mgr = GZWinMgr();
    return mbDialogUp || (mgr != nullptr && mgr->IsWin(mgr->GetModal()));
}

bool cDDDTovaView::OnKeyDown(uint32_t key, uint32_t modifiers) {
    if (key != kViewKeyEscape && DialogStands()) return true;
    ++mnRepeat;
    if (mpScroller && mpScroller->KeyDown(key, modifiers)) return true;
    bool taken = false;
    KeyAction(key, modifiers, taken);
    if (taken) return true;
    if (cTool* tool = GetCurrentTool(); tool != nullptr && tool->KeyDown(key, modifiers)) return true;
    return cGZWin::OnKeyDown(key, modifiers);
}

bool cDDDTovaView::KeyAction(uint32_t key, uint32_t modifiers, bool& taken) {
    const bool shift = (modifiers & kShift) != 0, control = (modifiers & kControl) != 0, alt = (modifiers & kAlt) != 0;
    const bool upper = (mState.GetMode() == CPState::kBuild && mState.UpperLevelAllowed()) || mState.HasSecondFloor();
    switch (key) {
        case kViewKeyTab:
            if (mState.GetLevel() != 1) mState.SetLevel(1, true);
            else if (upper) mState.SetLevel(2, true);
            else Error();
            return true;
        case kViewKeyEnter:
            if (mState.GetMode() == CPState::kLive && mGame.HasSelectedPerson()) mGame.HighlightSelectedPerson();
            return true;
        case kViewKeyEscape:
            mGame.CancelTutorial();
            if (cGZWinMgrW95* mgr = GZWinMgr(); mgr != nullptr && mgr->GetModal() != nullptr) mgr->GetModal()->Hide();
            return true;
        case kViewKeyPageUp:
            taken = true;
            if (mState.GetLevel() < 2 && upper) mState.SetLevel(2, true);
            else Error();
            return true;
        case kViewKeyPageDown:
            taken = true;
            if (mState.GetLevel() >= 2) mState.SetLevel(1, true);
            else Error();
            return true;
        case kViewKeyEnd:
        case kViewKeyHome: {
            const int32_t mode = mState.GetWallMode();
            const bool end = key == kViewKeyEnd;
            if (mode == (end ? 2 : 1)) Error();
            else if (mode == (end ? 1 : 2)) mState.SetWallMode(4, true);
            else if (mode == 4) mState.SetWallMode(end ? 2 : 1, true);
            mGame.RedrawWalls();
            return true;
        }
        case kViewKeyLeft:
        case kViewKeyUp:
        case kViewKeyRight:
        case kViewKeyDown:
            taken = true;
            if (control && mState.GetMode() == CPState::kCamera) {
                int32_t w = mState.GetSnapshotWidth(), h = mState.GetSnapshotHeight();
                if (key == kViewKeyLeft) w -= 4;
                else if (key == kViewKeyRight) w += 4;
                else if (key == kViewKeyUp) h += 4;
                else h -= 4;
                mState.SetSnapshotFrame(w, h);
                if (auto* house = dynamic_cast<tova::HouseViewer*>(GetLotView() ? GetLotView()->GetToolViewer() : nullptr)) {
                    house->SetSnapshotSize(mState.GetSnapshotWidth(), mState.GetSnapshotHeight());
                    house->InvalidateAll();
                }
            } else if (shift && key == kViewKeyLeft) {
                mState.RotateLeft(true);
            } else if (shift && key == kViewKeyRight) {
                mState.RotateRight(true);
            }
            return true;
        case kViewKeyF1:
            if (mGame.ClickLiveModeButton()) return true;
            if (mState.GetMode() == CPState::kLive) mState.SetPanelHidden(!mState.GetPanelHidden(), false);
            else mState.SetMode(CPState::kLive, false);
            return true;
        case kViewKeyF2:
            if (mGame.LotBusy()) return true;
            ShowPanel();
            if (mState.GetMode() == CPState::kBuy) mState.SetBuyBrowseMode(mState.GetBuyBrowseMode() == 0 ? 1 : 0);
            else mState.SetMode(CPState::kBuy, false);
            return true;
        case kViewKeyF3:
            if (mGame.LotBusy()) return true;
            ShowPanel();
            mState.SetMode(CPState::kBuild, false);
            return true;
        case kViewKeyF4:
            if (alt) return true;
            ShowPanel();
            mState.SetMode(CPState::kCamera, false);
            return true;
        case kViewKeyF5:
            ShowPanel();
            mState.SetMode(CPState::kOptions, false);
            return true;
        case kViewKeyF7:
        case kViewKeyF8:
            if (key == kViewKeyF7 && alt) return true;
            taken = true;
            mGame.StalkerCamera(key, modifiers);
            return true;
        case kViewKeyF9:
            taken = true;
            if (mbCapturing) mbCapturing = false;
            else if (shift && control) mbCapturing = true;
            return true;
        case kViewKeyF10:
            taken = true;
            SaveSnapshotJpeg();
            return true;
        default:
            break;
    }
    if (control && !alt && key == 'S') {
        taken = true;
        mGame.RunNeighborhoodScreen();
        return true;
    }
    // The "demo" lot keys: shift and control with 1 to 9.
    if (mbDemo && shift && control && key >= '1' && key <= '9') {
        taken = true;
        if (!mGame.LoadDemoLot(static_cast<int32_t>(key - '0'))) mGame.ShowBox("Couldn't load house", "Error", 0);
        return true;
    }
    return false;
}

// Moves over the view's own children (the control panel, the people panel)
// reach it too: the lot is under the pointer only over the view itself or
// the ground window the lot is drawn on.
bool cDDDTovaView::PointerOverLot() const {
    const cGZWinMgrW95* mgr = GZWinMgr();
    const cGZWin* over = mgr != nullptr ? mgr->GetMouseOver() : nullptr;
    return mgr == nullptr || over == this || dynamic_cast<const cShellFlatView*>(over) != nullptr ||
           mgr->GetCapture() == this;
}

bool cDDDTovaView::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    // In camera mode a press over the view takes the framed picture; one
    // over the camera panel or any other window is never the shutter.
    if (mState.GetMode() == CPState::kCamera && PointerOverLot() && TakeCameraSnapshot(mState, x, y)) return true;
    iLotView* lot = GetLotView();
    XViewer* viewer = lot != nullptr ? lot->GetToolViewer() : nullptr;
    if (viewer == nullptr || GetCurrentTool() == nullptr) return cGZWin::OnLButtonDown(x, y, modifiers);
    // A press at the window's edge scrolls the view; the tool never sees it.
    if (mpScroller && TovaViewPointerInWindow() && mpScroller->LeftButtonDown(x, y, modifiers)) return true;
    if (ScrollerMovesView()) return true;
    mbToolButtonDown = true;
    ::OnMouseButton(*viewer, ToolMouseEvent{x, y, modifiers}, 1);
    return true;
}

bool cDDDTovaView::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (mpScroller && mpScroller->LeftButtonUp(x, y, modifiers)) return true;
    iLotView* lot = GetLotView();
    XViewer* viewer = lot != nullptr ? lot->GetToolViewer() : nullptr;
    const bool held = mbToolButtonDown;
    mbToolButtonDown = false;
    if (viewer == nullptr || GetCurrentTool() == nullptr || !held) return cGZWin::OnLButtonUp(x, y, modifiers);
    ::OnMouseUp(*viewer, ToolMouseEvent{x, y, modifiers});
    return true;
}

void cDDDTovaView::HandMoveToViewer(tova::HouseViewer& viewer, int32_t x, int32_t y) {
    // The cutaway follows the pointer, except while the edge scroller moves
    // the view: the rooms under a moving picture are not what is looked at.
    mPointerX = x;
    mPointerY = y;
    viewer.SetCutawayPointerSource([this](int32_t& px, int32_t& py) {
        if (mpScroller == nullptr || ScrollerMovesView() || !mbPointerOverLot) return false;
        px = mPointerX;
        py = mPointerY;
        return true;
    });
    viewer.OnMouseMove(x, y, mbToolButtonDown ? 1 : 0);
}

bool cDDDTovaView::ScrollerMovesView() const {
    const auto* edge = dynamic_cast<const EdgeDetectScroller*>(mpScroller.get());
    return edge != nullptr && edge->GetScrolling() != 0;
}

bool cDDDTovaView::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    // A move over a dialog that stands on the view comes up from it: the lot
    // beneath neither hovers nor opens its tile information.
    if (DialogStands()) return true;
    // Shift and Alt together open the tile information under the mouse, in
    // either order of the keys: Alt alone grabs the view to scroll it, but
    // not with Shift held.
    const bool open = (modifiers & kGZModShift) != 0 && (modifiers & kGZModAlt) != 0;
    mGame.TileInfoAt(x, y, open);
    if (mpScroller && TovaViewPointerInWindow() && !open) mpScroller->MouseMove(x, y, modifiers);
    // While the scroller moves the view the lot under the pointer slides
    // away: neither the viewer nor the tool hovers until it is still again.
    if (ScrollerMovesView()) return true;
    // A release that went to another window (the pie menu a press opened)
    // never reached the view: a move made with the button up ends the drag.
    // The move's own button state, not the device's: the host may already
    // have taken in the release queued after this move.
    if ((modifiers & kGZModLButton) == 0) mbToolButtonDown = false;
    iLotView* lot = GetLotView();
    XViewer* viewer = lot != nullptr ? lot->GetToolViewer() : nullptr;
    mbPointerOverLot = PointerOverLot();
    if (auto* house = dynamic_cast<tova::HouseViewer*>(viewer); house && mbPointerOverLot) {
        // The frame drawn at the pointer is the one the shutter takes.
        if (mState.GetMode() == CPState::kCamera)
            house->SetSnapshotSize(mState.GetSnapshotWidth(), mState.GetSnapshotHeight());
        HandMoveToViewer(*house, x, y);
    } else if (house && house->SnapshotFrameShown()) {
        // Camera mode's frame leaves the lot with the pointer.
        house->ShowSnapshotFrame(false);
        house->InvalidateAll();
    }
    if (viewer == nullptr || GetCurrentTool() == nullptr) return cGZWin::OnMouseMove(x, y, modifiers);
    // A move with the button held is a drag.
    ::OnMouseMove(*viewer, ToolMouseEvent{x, y, modifiers}, mbToolButtonDown);
    return true;
}

bool cDDDTovaView::OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (mpScroller && mpScroller->RightButtonDown(x, y, modifiers)) return true;
    return cGZWin::OnRButtonDown(x, y, modifiers);
}

bool cDDDTovaView::OnRButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    if (mpScroller && mpScroller->RightButtonUp(x, y, modifiers)) return true;
    return cGZWin::OnRButtonUp(x, y, modifiers);
}

bool cDDDTovaView::OnMouseEnter(int32_t x, int32_t y, cGZWin* previous) {
    mState.ToolMouseEnter();
    return cGZWin::OnMouseEnter(x, y, previous);
}

bool cDDDTovaView::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    mState.ToolMouseLeave();
    cGZWin* panel = mGame.ControlPanel();
    const bool toPanel = panel != nullptr && next != nullptr && (next == panel || next->IsDescendantOf(panel));
    if (mpScroller && next != this && !toPanel) mpScroller->Stop();
    return cGZWin::OnMouseLeave(x, y, next);
}

bool cDDDTovaView::HitTestPanels(int32_t x, int32_t y) const {
    // The view fills the screen, so its points are screen points.
    const auto over = [x, y](cGZWin* window) {
        return window != nullptr && window->IsVisibleUpward() && window->ContainsGlobalPoint(x, y);
    };
    if (over(mpPip)) return true;
    cGZWin* panel = mGame.ControlPanel();
    if (over(panel)) return true;
    // The view control stands beside the panel and takes only its slab.
    return over(mGame.ViewControl());
}

bool cDDDTovaView::OnKeyUp(uint32_t key, uint32_t modifiers) {
    mnRepeat = 0;
    if (mpScroller && mpScroller->KeyUp(key, modifiers)) return true;
    if (cTool* tool = GetCurrentTool(); tool != nullptr && tool->KeyUp(key, modifiers)) return true;
    return cGZWin::OnKeyUp(key, modifiers);
}

bool cDDDTovaView::OnChar(uint8_t raw) {
    if (DialogStands()) return true;
    const char c = MapCharacter(static_cast<char>(raw));
    switch (c) {
        case '+':
        case '=': mState.ZoomIn(true); return true;
        case '-':
        case '_': mState.ZoomOut(true); return true;
        case '1':
        case '2':
        case '3': mGame.SetViewSpeed(c - '0'); return true;
        case '`':
        case 'p':
        case '~': mGame.SetViewSpeed(0); return true;
        case 'z':
        case 'x':
            if (mState.GetMode() == CPState::kBuild || mState.GetMode() == CPState::kBuy)
                mGame.ClickPageButton(mState.GetMode(), c == 'z' ? -1 : 1);
            return true;
        default: break;
    }
    if (cTool* tool = GetCurrentTool(); tool != nullptr && tool->Char(static_cast<uint8_t>(c), 0, mnRepeat)) return true;
    switch (c) {
        case ',':
        case '<': mState.RotateLeft(true); return true;
        case '.':
        case '>': mState.RotateRight(true); return true;
        case 'a':
        case 's':
            if (!mbDemo) mGame.ToggleViewSwitch(c);
            return true;
        case 'q': mGame.Quit(); return true;
        case 't': ShowFpsText(!mbFpsShown); return true;
        case 'v': {
            StringSet texts;
            std::string caption = "Build Version", text;
            if (tova::LoadUIStringSet(154, "UIText", texts, false)) {
                if (const char* c12 = texts.GetString(12); c12 != nullptr && *c12 != '\0') caption = c12;
                if (const char* c11 = texts.GetString(11)) text = c11;
            }
            mGame.ShowBox(text + "\n" + kTovaViewBuildStamp, caption, 0);
            return true;
        }
        default: return cGZWin::OnChar(raw);
    }
}

}  // namespace shell
