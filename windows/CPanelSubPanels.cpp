#include "windows/CPanelSubPanels.h"

namespace windows {

namespace {

// One line per sub-panel window.
const SubPanelEntry kCPanelSubPanels[kSlotCount] = {
    {nullptr, nullptr, nullptr},  // people
    {nullptr, nullptr, nullptr},  // catalogue
    {nullptr, nullptr, nullptr},  // build
    {nullptr, nullptr, nullptr},  // options
    {nullptr, nullptr, nullptr},  // object popup
    {nullptr, nullptr, nullptr},  // camera
    {nullptr, nullptr, nullptr},  // sweep meter
};

const SubPanelEntry kCPanelNoSubPanel = {nullptr, nullptr, nullptr};

}  // namespace

const SubPanelEntry& GetSubPanelEntry(int32_t slot) {
    return slot >= 0 && slot < kSlotCount ? kCPanelSubPanels[slot] : kCPanelNoSubPanel;
}

}  // namespace windows
