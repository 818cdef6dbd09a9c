// The control panel's sub-panel slots and the table that makes the window
// of each: index 0 people, 1 catalogue, 2 build, 3 options, 4 object popup,
// 5 camera, 6 the developers' sweep meter. The game supplies the windows
// through the panel state's sub-panel source; a slot it does not fill gets
// a plain window that shows the panel picture, so the panel keeps its
// shape while a sub-panel is not there.
#pragma once

#include <cstdint>

class cGZBuffer;
class cGZWin;

namespace windows {

class iPanelState;

enum CPanelSlot : int32_t {
    kSlotPeople = 0, kSlotCatalog = 1, kSlotBuild = 2, kSlotOptions = 3, kSlotPopup = 4, kSlotCamera = 5,
    kSlotSweepMeter = 6, kSlotCount = 7
};

// What makes and follows the game's sub-panel windows.
class iSubPanelSource {
public:
    virtual ~iSubPanelSource() = default;
    // A new window for a slot, not yet anyone's child (`panel` is the
    // control panel it will join); null leaves the slot plain.
    virtual cGZWin* MakeSubPanel(int32_t slot, cGZWin& panel, cGZBuffer* background) = 0;
    // The window joined the panel (true) or could not start and is gone.
    virtual void SubPanelAdded(int32_t slot, cGZWin& window, bool added) = 0;
    // Follows the state's change flags while the slot's mode is current.
    virtual void RefreshSubPanel(int32_t slot, cGZWin& window) = 0;
    // Hides the sub-panel's item popup while its mode is not current.
    virtual void HideSubPanelPopup(int32_t slot, cGZWin& window) = 0;
};

struct SubPanelEntry {
    // Makes the window with the state and the panel picture as its
    // background; null makes the plain slot.
    cGZWin* (*make)(iPanelState& state, cGZWin& panel, cGZBuffer* background);
    // Follows the state's change flags; null: nothing to follow.
    void (*refresh)(cGZWin& window, iPanelState& state);
    // Hides the sub-panel's item popup while its mode is not current.
    void (*hidePopup)(cGZWin& window, iPanelState& state);
    // Tells the maker whether the window joined the panel.
    void (*added)(cGZWin& window, iPanelState& state, bool added);
};

const SubPanelEntry& GetSubPanelEntry(int32_t slot);

}  // namespace windows
