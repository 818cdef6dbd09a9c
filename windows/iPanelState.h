// What the control panel and its view control need of the game: the
// control-panel state's values and operations, the simulator's speed, the
// main view's dialog flag and visible height, and the three modal windows
// the view control opens. The shell implements it over its state; tests
// use a recording fake.
#pragma once

#include <cstdint>
#include <string>

namespace windows {

class iSubPanelSource;

// The state's change-flag bits the panel reads.
enum PanelFlag : uint32_t {
    kPanelFlagMode = 0x2,
    kPanelFlagSpeed = 0x40,
    kPanelFlagWallMode = 0x80,
    kPanelFlagLevel = 0x100,
    kPanelFlagZoom = 0x1000,
    kPanelFlagClock = 0x2000,
    kPanelFlagFunds = 0x4000,
    kPanelFlagNewLot = 0x80000,
    kPanelFlagPanelHidden = 0x100000,
    kPanelFlagPause = 0x800000,
    kPanelFlagLotBusy = 0x1000000,
};

// The state's modes.
enum PanelMode : int32_t { kPanelBuild = 0, kPanelBuy = 1, kPanelLive = 2, kPanelOptions = 3, kPanelCamera = 4 };

// The modal windows the view control opens.
enum class PanelDialog { kBudget, kFriends, kHelp };

class iPanelState {
public:
    virtual ~iPanelState() = default;

    virtual uint32_t GetChangeFlags() const = 0;
    // Bits the state keeps in its change flags after the next refresh.
    virtual void AddFlagsAfterRefresh(uint32_t bits) = 0;
    virtual void RemoveFlagsAfterRefresh(uint32_t bits) = 0;

    virtual int32_t GetMode() const = 0;
    virtual void SetMode(int32_t mode) = 0;
    virtual int32_t GetLevel() const = 0;
    virtual void SetLevel(int32_t level) = 0;
    virtual bool UpperLevelAllowed() const = 0;
    virtual int32_t GetLevelMask() const = 0;
    virtual int32_t GetWallMode() const = 0;
    // Deferred to the next interval step, as are the view turns below.
    virtual void SetWallMode(int32_t mode) = 0;
    virtual void RotateLeft() = 0;
    virtual void RotateRight() = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual bool CanZoomIn() const = 0;
    virtual bool CanZoomOut() const = 0;

    virtual int32_t GetSpeed() const = 0;
    virtual void SetSpeed(int32_t speed) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetPaused(bool paused) = 0;
    // The simulator's speed (its override speed while one runs), and
    // whether it is paused.
    virtual int32_t SimulatorSpeed() const = 0;
    virtual bool SimulatorPaused() const = 0;

    virtual bool GetPanelHidden() const = 0;
    virtual void SetPanelHidden(bool hidden) = 0;
    virtual int32_t GetBuyBrowseMode() const = 0;
    virtual void SetBuyBrowseMode(int32_t mode) = 0;
    virtual bool IsLotBusy() const = 0;
    virtual bool IsAsianLanguage() const = 0;
    virtual bool TransparentInterface() const = 0;

    virtual std::string GetFundsText() const = 0;
    virtual std::string GetClockText() const = 0;
    virtual std::string GetFriendCountText() const = 0;

    // The main view: its dialog-up flag, the house viewer's visible height
    // and the screen's height.
    virtual bool DialogUp() const = 0;
    virtual void SetDialogActive(bool active) = 0;
    virtual void SetVisibleHeight(int32_t height) = 0;
    virtual int32_t ScreenHeight() const = 0;

    // Runs one of the view control's modal windows (with the dialog flag
    // set around it).
    virtual void RunDialog(PanelDialog dialog) = 0;
    // The people panel lets its selected person go (a level change).
    virtual void DeselectPerson() {}
    // The game's sub-panel windows; none: every slot is plain.
    virtual iSubPanelSource* GetSubPanelSource() { return nullptr; }
};

}  // namespace windows
