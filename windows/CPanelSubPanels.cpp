#include "windows/CPanelSubPanels.h"

#include "windows/cWinSweepMeter.h"
#include "windows/iPanelState.h"

namespace windows {

namespace {

// Each slot asks the state's source; without one the slot stays plain.
template <int32_t Slot>
cGZWin* CPanelMakeSlot(iPanelState& state, cGZWin& panel, cGZBuffer* background) {
    iSubPanelSource* source = state.GetSubPanelSource();
    return source != nullptr ? source->MakeSubPanel(Slot, panel, background) : nullptr;
}

template <int32_t Slot>
void CPanelRefreshSlot(cGZWin& window, iPanelState& state) {
    if (iSubPanelSource* source = state.GetSubPanelSource()) source->RefreshSubPanel(Slot, window);
}

template <int32_t Slot>
void CPanelHideSlotPopup(cGZWin& window, iPanelState& state) {
    if (iSubPanelSource* source = state.GetSubPanelSource()) source->HideSubPanelPopup(Slot, window);
}

template <int32_t Slot>
void CPanelSlotAdded(cGZWin& window, iPanelState& state, bool added) {
    if (iSubPanelSource* source = state.GetSubPanelSource()) source->SubPanelAdded(Slot, window, added);
}

// The developers' sweep meter is the panel's own: it reads the game's tick
// profiler and needs nothing of the game's state.
cGZWin* CPanelMakeSweepMeter(iPanelState&, cGZWin&, cGZBuffer*) { return new cWinSweepMeter(); }

template <int32_t Slot>
constexpr SubPanelEntry CPanelGameSlot() {
    return {&CPanelMakeSlot<Slot>, &CPanelRefreshSlot<Slot>, &CPanelHideSlotPopup<Slot>, &CPanelSlotAdded<Slot>};
}

// One line per sub-panel window.
const SubPanelEntry kCPanelSubPanels[kSlotCount] = {
    CPanelGameSlot<kSlotPeople>(),
    CPanelGameSlot<kSlotCatalog>(),
    CPanelGameSlot<kSlotBuild>(),
    CPanelGameSlot<kSlotOptions>(),
    {nullptr, nullptr, nullptr, nullptr},  // object popup
    CPanelGameSlot<kSlotCamera>(),
    {&CPanelMakeSweepMeter, nullptr, nullptr, nullptr},
};

const SubPanelEntry kCPanelNoSubPanel = {nullptr, nullptr, nullptr, nullptr};

}  // namespace

const SubPanelEntry& GetSubPanelEntry(int32_t slot) {
    return slot >= 0 && slot < kSlotCount ? kCPanelSubPanels[slot] : kCPanelNoSubPanel;
}

}  // namespace windows
