// The control panel's sub-panel slots and the table that makes the window
// of each: index 0 people, 1 catalogue, 2 build, 3 options, 4 object popup,
// 5 camera, 6 the developers' sweep meter. A slot whose maker is missing
// gets a plain window that shows the panel picture, so the panel keeps its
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

struct SubPanelEntry {
    // Makes the window with the state and the panel picture as its
    // background; null makes the plain slot.
    cGZWin* (*make)(iPanelState& state, cGZBuffer* background);
    // Follows the state's change flags; null: nothing to follow.
    void (*refresh)(cGZWin& panel, iPanelState& state);
    // Hides the sub-panel's item popup while its mode is not current.
    void (*hidePopup)(cGZWin& panel);
};

const SubPanelEntry& GetSubPanelEntry(int32_t slot);

}  // namespace windows
