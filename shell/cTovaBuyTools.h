// The game's build and buy tools over the loaded lot: the tool set with
// its services (the lot's world, the household's money through the
// simulator, the keyboard's Shift and Ctrl, a millisecond clock, the
// shell's answers and the lot view's viewer), the lot's objects as the
// tools ask them (what stands on a tile, the terrain markers, the wall
// tools' objects and cursor) and the objects the move tool buys and places
// (the object module, the catalogue, the object side of undo). Made when a
// lot loads and ended before it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/cRZKeyboard.h"
#include "world/tools/ToolServices.h"

class ModuleToolMarkers;
class ModuleToolObjects;
class ModuleUndoObjects;
class ModuleWallObjects;
class cToolSet;

namespace tova {
class ObjectFolder;
class ObjectModule;
class cSimulator;
}  // namespace tova

namespace shell {

// The Shift and Ctrl the tools read: those of the input event being handled,
// never the device's state when the tool happens to ask.
class cTovaToolKeyboard : public cRZKeyboard {
public:
    uint32_t GetModifiers() const override;
};

class CPState;
class cDDDTovaView;

class cTovaBuyTools : private iBuildShell, private iHouseholdMoney, private iMillisecondClock {
public:
    struct Lot {
        cFixedWorld* world = nullptr;
        tova::ObjectModule* module = nullptr;
        tova::ObjectFolder* catalogue = nullptr;
        tova::cSimulator* simulator = nullptr;
        XViewer* view = nullptr;
        // The main view, while there is one: the tools' cursor and tool tip.
        std::function<cDDDTovaView*()> mainView;
        // The sell popup: the object the move tool holds, or none.
        std::function<void(int32_t object, bool shown, bool refund, float factor)> showSaleValue;
        std::function<void()> clearSaleValue;
    };

    cTovaBuyTools(CPState& state, const Lot& lot);
    ~cTovaBuyTools() override;
    cTovaBuyTools(const cTovaBuyTools&) = delete;
    cTovaBuyTools& operator=(const cTovaBuyTools&) = delete;

    cToolSet& GetToolSet() { return *mpTools; }

private:
    // iBuildShell
    bool ControlPanelFlag() const override { return false; }
    int32_t CurrentTool() const override;
    int32_t PanelMode() const override;
    // The installed lot view's carry offsets and zoom.
    bool GetCarryOffsets(int32_t (&offsets)[4], int32_t& zoom) const override;
    void ShowSaleValue(int32_t object, bool shown, bool refund, float factor) override;
    void ClearSaleValue() override;
    void SetViewCursor(int32_t kind) override;
    void ShowToolTip(int32_t x, int32_t y, const std::string& text) override;
    void HideToolTip() override;
    // The pointer from the window manager, in root coordinates.
    bool GetMousePosition(int32_t& x, int32_t& y) const override;
    // The build panel's chosen floor (0 none): what the move tool lays
    // under an object bought onto an upper storey without floor.
    int32_t GetFloorPattern() const override;
    // A bought object is down: the hand takes over and the catalogue
    // forgets its choice (Shift keeps buying without coming here).
    void LeaveBuyTool() override;
    cDDDTovaView* MainView() const { return mMainView ? mMainView() : nullptr; }
    // iHouseholdMoney
    int32_t GetMoney() const override;
    int32_t AddToStatistic(int32_t category, int32_t amount) override;
    // iMillisecondClock
    uint32_t Milliseconds() const override;

    CPState& mState;
    tova::cSimulator* mpSimulator;
    std::function<cDDDTovaView*()> mMainView;
    std::function<void(int32_t, bool, bool, float)> mShowSaleValue;
    std::function<void()> mClearSaleValue;
    cTovaToolKeyboard mKeyboard;
    ToolServices mServices;
    std::unique_ptr<ModuleUndoObjects> mpUndoObjects;
    std::unique_ptr<ModuleToolObjects> mpToolObjects;
    std::unique_ptr<ModuleToolMarkers> mpMarkers;
    std::unique_ptr<ModuleWallObjects> mpWallObjects;
    std::unique_ptr<ModuleWallObjects> mpPaperObjects;
    std::unique_ptr<cToolSet> mpTools;
};

}  // namespace shell
