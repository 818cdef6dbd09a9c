// The control panel as the shell holds it: it makes the panel window along
// the bottom of the main game view and stands between the panel and the
// control-panel state both ways, as the state's panel (its refresh and
// the object popup) and as the panel's state (values, operations, the main
// view's dialog flag and the house viewer's visible height).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/iControlPanel.h"
#include "windows/iPanelState.h"

class cGZWin;

namespace windows {
class cWinCPanel;
class cWinViewControl;
}  // namespace windows

namespace shell {

class CPState;
class cDDDTovaView;

class cControlPanelHost : public iControlPanel, public windows::iPanelState {
public:
    struct Links {
        // The main view whose dialog flag the blinking reads (may be null).
        cDDDTovaView* view = nullptr;
        std::function<void(windows::PanelDialog)> runDialog;
        std::function<void(int32_t height)> setVisibleHeight;
        std::function<bool()> transparentInterface;
        // The people panel lets its selected person go (a level change).
        std::function<void()> deselectPerson;
        // The game's sub-panel windows (null: plain slots).
        windows::iSubPanelSource* subPanels = nullptr;
    };

    cControlPanelHost(CPState& state, Links links);
    ~cControlPanelHost() override;
    cControlPanelHost(const cControlPanelHost&) = delete;
    cControlPanelHost& operator=(const cControlPanelHost&) = delete;

    // Makes the panel along the bottom 150 pixels of the main view, with its
    // view control at the view's bottom-left corner, and attaches it to the
    // state; false when a picture or a sub-panel could not be made.
    bool Create(cGZWin& mainView);
    // The panel and its view control made again from scratch on the same
    // main view and state; false when the new one could not be made.
    bool Rebuild();
    windows::cWinCPanel* Panel() const { return mpPanel; }
    windows::cWinViewControl* ViewControl() const;
    // The lot's window comes forward when clicked: the panel and its view
    // control go back over it.
    void KeepAbove(cGZWin& lot);
    // `state panel` of a script: "<sub-panel> <hidden 0|1>".
    std::string Describe() const;

    // ---- iControlPanel ----
    void Refresh(CPState& state) override;
    void ShowObjectPopup(const void* data, uint8_t first, uint8_t second, float scale) override;
    void HideObjectPopup() override;

    // ---- windows::iPanelState ----
    uint32_t GetChangeFlags() const override;
    void AddFlagsAfterRefresh(uint32_t bits) override;
    void RemoveFlagsAfterRefresh(uint32_t bits) override;
    int32_t GetMode() const override;
    void SetMode(int32_t mode) override;
    int32_t GetLevel() const override;
    void SetLevel(int32_t level) override;
    bool UpperLevelAllowed() const override;
    int32_t GetLevelMask() const override;
    int32_t GetWallMode() const override;
    void SetWallMode(int32_t mode) override;
    void RotateLeft() override;
    void RotateRight() override;
    void ZoomIn() override;
    void ZoomOut() override;
    bool CanZoomIn() const override;
    bool CanZoomOut() const override;
    int32_t GetSpeed() const override;
    void SetSpeed(int32_t speed) override;
    bool IsPaused() const override;
    void SetPaused(bool paused) override;
    int32_t SimulatorSpeed() const override;
    bool SimulatorPaused() const override;
    bool GetPanelHidden() const override;
    void SetPanelHidden(bool hidden) override;
    int32_t GetBuyBrowseMode() const override;
    void SetBuyBrowseMode(int32_t mode) override;
    bool IsLotBusy() const override;
    bool IsAsianLanguage() const override;
    bool TransparentInterface() const override;
    std::string GetFundsText() const override;
    std::string GetClockText() const override;
    std::string GetFriendCountText() const override;
    bool DialogUp() const override;
    void SetDialogActive(bool active) override;
    void SetVisibleHeight(int32_t height) override;
    int32_t ScreenHeight() const override;
    void RunDialog(windows::PanelDialog dialog) override;
    void DeselectPerson() override;
    windows::iSubPanelSource* GetSubPanelSource() override { return mLinks.subPanels; }

private:
    CPState& mState;
    Links mLinks;
    windows::cWinCPanel* mpPanel = nullptr;
    cGZWin* mpMainView = nullptr;
};

}  // namespace shell
