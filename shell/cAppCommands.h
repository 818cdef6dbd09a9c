// The application's answers to the game's broadcast commands: which of them
// mark the lot changed (the unsaved-changes byte), which ask the control
// panel to redraw a part (change flags, then a refresh), and what the rest
// hand on. Lot loading and start-up silence the change marks. A change is
// what quitting without saving would lose: objects made or removed, money,
// the clock on a lot someone lives on, building. Which person is selected,
// the markers people make and remove for themselves, and the minutes of a
// lot nobody lives on (its clock runs at the fastest speed) are not: a lot
// just loaded asks nothing.
#pragma once

#include <cstdint>

namespace shell {

class CPState;

// What the commands reach beyond the control-panel state.
class iAppCommandHost {
public:
    virtual ~iAppCommandHost() = default;
    // 135: the object's definition is of type 2.
    virtual bool IsMenuObject(int32_t /*objectId*/) const { return false; }
    virtual void ForgetObject(int32_t /*objectId*/) {}
    // 226 and 136: the object is a marker the people made for themselves
    // (stepping aside) and remove again; `removed` when it is gone.
    virtual bool IsPeoplesMarker(int32_t /*objectId*/, bool /*removed*/) { return false; }
    // 226 and 136: the object is a tool's cursor (what follows the mouse in
    // build and buy mode) or a new object riding it, not yet put down:
    // choosing or dropping a tool or an item changes nothing.
    virtual bool IsToolCursor(int32_t /*objectId*/, bool /*removed*/) { return false; }
    // 219 and 220: a family lives on the loaded lot.
    virtual bool LotIsLivedIn() const { return true; }
    // 135 with a tool object in the state: the tool hears of the selection.
    virtual void TellToolObject(int32_t /*objectId*/) {}
    virtual int16_t SimulatorGlobal(int32_t /*index*/) const { return 0; }
    virtual void HourChanged() {}
    virtual void RefreshPortraits() {}
    virtual void ShowTutorialIcon() {}
    virtual void HidePopupWindow() {}
    virtual void FlashOptionsPanel() {}
    // 250: the sounds stop, the lot is saved and the neighbourhood asked for.
    virtual void LeaveLot() {}
    virtual void SetFastForward(bool /*on*/) {}
    virtual int32_t SimulatorSpeed() const { return 0; }
    virtual void SetSimulatorSpeed(int32_t /*speed*/) {}
};

struct AppCommandFlags {
    bool lotLoading = false;
    bool startingUp = false;
    bool unsavedChanges = false;
    bool quitting = false;
};

// Runs command `id`; false for ids it does not know.
bool DoAppCommand(int32_t id, intptr_t argument, AppCommandFlags& flags, CPState* state, iAppCommandHost& host);

}  // namespace shell
