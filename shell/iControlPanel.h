// What the control-panel state asks of the control panel window: a redraw
// of the parts its change flags name, the catalogue part's reset, the
// object popup and menu, and the people panel's shown person.
#pragma once

#include <cstdint>

namespace shell {

class CPState;

class iControlPanel {
public:
    virtual ~iControlPanel() = default;
    // Redraws what the state's change flags name.
    virtual void Refresh(CPState& state) = 0;
    virtual void ResetCatalog() {}
    // The object popup in place of the mode's sub-panel, and back.
    virtual void ShowObjectPopup(const void* /*data*/, uint8_t /*first*/, uint8_t /*second*/, float /*scale*/) {}
    virtual void HideObjectPopup() {}
    // The menu of an object of type 2 that was selected.
    virtual void ShowObjectMenu(int32_t /*objectId*/) {}
    // The person the people panel shows (-1 none), and letting it go.
    virtual int32_t ShownPerson() const { return -1; }
    virtual void DeselectPerson() {}
};

}  // namespace shell
