/*
 * Makes, rebuilds and ends the control panel window, and passes calls between it and the
 * control-panel state. The state calls in through refresh and popup methods that reach the window,
 * while the window's questions and operations go out to the state, the main view or the optional
 * callbacks. Create must succeed before the window methods do anything; until then they return
 * quietly. The host holds its own reference to the panel from Create until the destructor or
 * Rebuild releases it.
 */
#include "shell/cControlPanelHost.h"

#include <algorithm>

#include "shell/CPState.h"
#include "shell/cDDDTovaView.h"
#include "simulation/cSimulator.h"
#include "ui/cGZWin.h"
#include "ui/cGZWinMgrW95.h"
#include "windows/cWinCPanel.h"
#include "windows/cWinViewControl.h"

namespace shell {

// The state is kept by reference and used again in the destructor, so it must outlive this host.
cControlPanelHost::cControlPanelHost(CPState& state, Links links) : mState(state), mLinks(std::move(links)) {}

cControlPanelHost::~cControlPanelHost() {
    // Detaches only if the state still points here, so a panel attached since by someone else
    // stays.
    if (mState.GetPanel() == this) mState.AttachPanel(nullptr);
    if (mpPanel == nullptr) return;
    // The panel and its view control act on this host: they go with it.
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr != nullptr && mgr->IsWin(mpPanel)) mgr->DestroyWin(mpPanel);
    // Gives back the reference Create took, after the manager has ended the window.
    mpPanel->Release();
}

bool cControlPanelHost::Create(cGZWin& mainView) {
    // A second call succeeds without looking at its argument: the panel stays on the view it was
    // first made for.
    if (mpPanel != nullptr) return true;
    auto* panel = new windows::cWinCPanel(*this);
    // This reference is the host's own; it keeps the pointer usable past DestroyWin, until the
    // matching Release.
    panel->AddRef();
    const int32_t w = mainView.Width(), h = mainView.Height();
    // The area is given as edges, not sizes: in a view 600 high with a panel height of 150, the
    // top edge is 450 and the bottom 600.
    panel->SetArea(0, h - windows::cWinCPanel::kHeight, w, h);
    if (!mainView.AddChild(panel)) {
        // Registered with the manager as it was made, only the manager ends
        // it (a panel whose picture is out of reach never starts).
        if (cGZWinMgrW95* mgr = GZWinMgr(); mgr != nullptr && mgr->IsWin(panel)) mgr->DestroyWin(panel);
        panel->Release();
        return false;
    }
    // Both members are set before the attaching below, so a call back into this host during it
    // already finds the panel and the screen height.
    mpPanel = panel;
    mpMainView = &mainView;
    panel->AttachViewControl();
    mState.AttachPanel(this);
    return true;
}

bool cControlPanelHost::Rebuild() {
    if (mpPanel == nullptr || mpMainView == nullptr) return false;
    // Create needs the view again, and mpMainView is left set throughout. If Create fails, mpPanel
    // stays null and the state has no panel, so a further Rebuild returns false and only Create
    // can bring the panel back.
    cGZWin& mainView = *mpMainView;
    // Detached first, so the state cannot refresh a window that is being taken down.
    mState.AttachPanel(nullptr);
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr != nullptr && mgr->IsWin(mpPanel)) mgr->DestroyWin(mpPanel);
    mpPanel->Release();
    mpPanel = nullptr;
    if (!Create(mainView)) return false;
    // Everything the panel shows comes from the state again.
    Refresh(mState);
    return true;
}

windows::cWinViewControl* cControlPanelHost::ViewControl() const {
    return mpPanel != nullptr ? mpPanel->GetViewControl() : nullptr;
}

void cControlPanelHost::KeepAbove(cGZWin& lot) {
    // Stacking only has meaning among children of one parent, so a lot window placed elsewhere is
    // left alone.
    if (mpPanel == nullptr || mpMainView == nullptr || lot.GetParent() != mpMainView) return;
    const auto& children = mpMainView->GetChildren();
    const auto lotAt = std::find(children.begin(), children.end(), &lot);
    // Earlier children stand in front. In the order control, panel, lot the search finds the panel
    // before the lot and nothing moves; in the order lot, control, panel it reaches the lot first
    // and the moves below follow.
    if (std::find(children.begin(), lotAt, mpPanel) != lotAt) return;
    // The panel never reorders itself; it is moved here alone.
    mpPanel->SetFlag(kGZWinReorderable, true);
    mpMainView->MoveChildAbove(mpPanel, &lot);
    mpPanel->SetFlag(kGZWinReorderable, false);
    if (windows::cWinViewControl* control = ViewControl(); control != nullptr && control->GetParent() == mpMainView) {
        // The control goes over the panel only after the panel has gone over the lot, which keeps
        // the control in front of both. Its own reorder flag is put back as found, not simply
        // cleared.
        const bool reorderable = control->TestFlag(kGZWinReorderable);
        control->SetFlag(kGZWinReorderable, true);
        mpMainView->MoveChildAbove(control, mpPanel);
        control->SetFlag(kGZWinReorderable, reorderable);
    }
}

std::string cControlPanelHost::Describe() const {
    if (mpPanel == nullptr) return "";
    const windows::cWinViewControl* control = ViewControl();
    // The view control's record of hiding is preferred; the window's visible flag serves only when
    // there is no control.
    const bool hidden = control != nullptr ? control->GetPanelHidden() : !mpPanel->TestFlag(kGZWinVisible);
    return std::to_string(mpPanel->GetSubPanel()) + " " + (hidden ? "1" : "0");
}

void cControlPanelHost::Refresh(CPState&) {
    if (mpPanel != nullptr) mpPanel->Refresh();
}

// The object's details are dropped here: the panel is only told to show its popup.
void cControlPanelHost::ShowObjectPopup(const void*, uint8_t, uint8_t, float) {
    if (mpPanel != nullptr) mpPanel->ShowPopup(true);
}

void cControlPanelHost::HideObjectPopup() {
    if (mpPanel != nullptr) mpPanel->ShowPopup(false);
}

uint32_t cControlPanelHost::GetChangeFlags() const { return mState.GetChangeFlags(); }
void cControlPanelHost::AddFlagsAfterRefresh(uint32_t bits) { mState.AddFlagsAfterRefresh(bits); }
void cControlPanelHost::RemoveFlagsAfterRefresh(uint32_t bits) { mState.RemoveFlagsAfterRefresh(bits); }
int32_t cControlPanelHost::GetMode() const { return mState.GetMode(); }
void cControlPanelHost::SetMode(int32_t mode) { mState.SetMode(mode, false); }
int32_t cControlPanelHost::GetLevel() const { return mState.GetLevel(); }
void cControlPanelHost::SetLevel(int32_t level) { mState.SetLevel(level, false); }
bool cControlPanelHost::UpperLevelAllowed() const {
    // The state's permission counts in build mode only; an existing second floor allows the upper
    // level in every mode.
    return (mState.GetMode() == CPState::kBuild && mState.UpperLevelAllowed()) || mState.HasSecondFloor();
}
int32_t cControlPanelHost::GetLevelMask() const { return mState.GetLevelMask(); }
int32_t cControlPanelHost::GetWallMode() const { return mState.GetWallMode(); }
void cControlPanelHost::SetWallMode(int32_t mode) { mState.SetWallMode(mode, true); }
void cControlPanelHost::RotateLeft() { mState.RotateLeft(true); }
void cControlPanelHost::RotateRight() { mState.RotateRight(true); }
void cControlPanelHost::ZoomIn() { mState.ZoomIn(true); }
void cControlPanelHost::ZoomOut() { mState.ZoomOut(true); }
bool cControlPanelHost::CanZoomIn() const { return mState.CanZoomIn(); }
bool cControlPanelHost::CanZoomOut() const { return mState.CanZoomOut(); }
int32_t cControlPanelHost::GetSpeed() const { return mState.GetSpeed(); }
void cControlPanelHost::SetSpeed(int32_t speed) { mState.SetSpeed(speed); }
bool cControlPanelHost::IsPaused() const { return mState.IsPaused(); }
void cControlPanelHost::SetPaused(bool paused) { mState.SetPaused(paused); }

// Asks the simulator itself, so the answer can differ from the state's own speed, which is used
// only without a simulator.
int32_t cControlPanelHost::SimulatorSpeed() const {
    const tova::cSimulator* sim = mState.GetLinks().simulator;
    if (sim == nullptr) return mState.GetSpeed();
    return sim->GetSpeed();
}

bool cControlPanelHost::SimulatorPaused() const {
    const tova::cSimulator* sim = mState.GetLinks().simulator;
    return sim != nullptr ? sim->IsPaused() : mState.IsPaused();
}

bool cControlPanelHost::GetPanelHidden() const { return mState.GetPanelHidden(); }
void cControlPanelHost::SetPanelHidden(bool hidden) { mState.SetPanelHidden(hidden, false); }
int32_t cControlPanelHost::GetBuyBrowseMode() const { return mState.GetBuyBrowseMode(); }
void cControlPanelHost::SetBuyBrowseMode(int32_t mode) { mState.SetBuyBrowseMode(mode); }
bool cControlPanelHost::IsLotBusy() const { return mState.IsLotBusy(); }
bool cControlPanelHost::IsAsianLanguage() const { return mState.IsAsianLanguage(); }
bool cControlPanelHost::TransparentInterface() const {
    // Each callback is tested before use because calling an empty std::function throws. An unset
    // one means no transparency here and no action in the others.
    return mLinks.transparentInterface ? mLinks.transparentInterface() : false;
}
std::string cControlPanelHost::GetFundsText() const { return mState.GetFundsText(); }
std::string cControlPanelHost::GetClockText() const { return mState.GetClockText(); }
std::string cControlPanelHost::GetFriendCountText() const { return mState.GetFriendCountText(); }
bool cControlPanelHost::DialogUp() const { return mLinks.view != nullptr && mLinks.view->IsDialogActive(); }
void cControlPanelHost::SetDialogActive(bool active) {
    if (mLinks.view != nullptr) mLinks.view->SetDialogActive(active);
}
void cControlPanelHost::SetVisibleHeight(int32_t height) {
    if (mLinks.setVisibleHeight) mLinks.setVisibleHeight(height);
}
// Reads 0 until Create has succeeded once.
int32_t cControlPanelHost::ScreenHeight() const { return mpMainView != nullptr ? mpMainView->Height() : 0; }
void cControlPanelHost::RunDialog(windows::PanelDialog dialog) {
    if (mLinks.runDialog) mLinks.runDialog(dialog);
}
void cControlPanelHost::DeselectPerson() {
    if (mLinks.deselectPerson) mLinks.deselectPerson();
}

}  // namespace shell
