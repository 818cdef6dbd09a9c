// A panel state for control panel tests: plain values the tests set, the
// operations applied to them at once, and a record of the calls that have
// no value to show (dialogs, visible heights, deselections).
#pragma once

#include <string>
#include <vector>

#include "windows/iPanelState.h"

namespace tova_test {

// Most setters write straight into public fields that the getters read back, so a test can arrange
// a state through the fields and inspect it afterwards the same way. Nothing here raises a change
// flag by itself; a test that wants the panel to notice a new value has to set the flags too.
class FakePanelState : public windows::iPanelState {
public:
    uint32_t GetChangeFlags() const override { return flags; }
    // The bits only gather here and do not reach GetChangeFlags by themselves. PanelWorld::Refresh
    // copies them into flags once the panel has refreshed, and they stay set until
    // RemoveFlagsAfterRefresh takes them out.
    void AddFlagsAfterRefresh(uint32_t bits) override { afterRefresh |= bits; }
    void RemoveFlagsAfterRefresh(uint32_t bits) override { afterRefresh &= ~bits; }
    int32_t GetMode() const override { return mode; }
    void SetMode(int32_t m) override { mode = m; }
    int32_t GetLevel() const override { return level; }
    void SetLevel(int32_t l) override { level = l; }
    bool UpperLevelAllowed() const override { return upperAllowed; }
    int32_t GetLevelMask() const override { return levelMask; }
    int32_t GetWallMode() const override { return wallMode; }
    void SetWallMode(int32_t m) override { wallMode = m; }
    // Adding 3 modulo 4 is one step back without a negative remainder: 0 becomes 3, where (0 - 1)
    // % 4 would give -1.
    void RotateLeft() override { rotation = (rotation + 3) % 4; }
    void RotateRight() override { rotation = (rotation + 1) % 4; }
    // Zoom stays within 1 to 3 and starts at 2, so a single step either way reaches a limit and
    // turns CanZoomIn or CanZoomOut false.
    void ZoomIn() override { zoom = zoom < 3 ? zoom + 1 : zoom; }
    void ZoomOut() override { zoom = zoom > 1 ? zoom - 1 : zoom; }
    bool CanZoomIn() const override { return zoom < 3; }
    bool CanZoomOut() const override { return zoom > 1; }
    int32_t GetSpeed() const override { return speed; }
    void SetSpeed(int32_t s) override { speed = s; }
    bool IsPaused() const override { return paused; }
    void SetPaused(bool p) override { paused = p; }
    int32_t SimulatorSpeed() const override { return speed; }
    // Kept apart from paused, so SetPaused does not change it and a test can make the two
    // disagree. The speed has no such second field.
    bool SimulatorPaused() const override { return simulatorPaused; }
    bool GetPanelHidden() const override { return panelHidden; }
    void SetPanelHidden(bool h) override { panelHidden = h; }
    int32_t GetBuyBrowseMode() const override { return browseMode; }
    void SetBuyBrowseMode(int32_t m) override { browseMode = m; }
    bool IsLotBusy() const override { return lotBusy; }
    bool IsAsianLanguage() const override { return asian; }
    bool TransparentInterface() const override { return transparent; }
    std::string GetFundsText() const override { return funds; }
    std::string GetClockText() const override { return clock; }
    std::string GetFriendCountText() const override { return friends; }
    bool DialogUp() const override { return dialogUp; }
    // The flag keeps just the latest value, while the list keeps repeated calls and their order.
    void SetDialogActive(bool active) override {
        dialogUp = active;
        dialogFlags.push_back(active);
    }
    void SetVisibleHeight(int32_t height) override { visibleHeights.push_back(height); }
    int32_t ScreenHeight() const override { return screenHeight; }
    // Returns at once and leaves dialogUp alone; a test that needs a dialog to be up sets that
    // itself.
    void RunDialog(windows::PanelDialog dialog) override { dialogs.push_back(dialog); }
    void DeselectPerson() override { ++deselections; }

    uint32_t flags = 0, afterRefresh = 0;
    int32_t mode = windows::kPanelLive, level = 1, wallMode = 1, levelMask = 7, rotation = 0, zoom = 2;
    int32_t speed = 760, browseMode = 1, screenHeight = 480;
    bool upperAllowed = true, paused = false, simulatorPaused = false, panelHidden = false;
    bool lotBusy = false, asian = false, transparent = false, dialogUp = false;
    std::string funds, clock = "5:07", friends = "0";
    std::vector<bool> dialogFlags;
    std::vector<int32_t> visibleHeights;
    std::vector<windows::PanelDialog> dialogs;
    int deselections = 0;
};

}  // namespace tova_test
