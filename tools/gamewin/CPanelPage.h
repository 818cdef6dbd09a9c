// cpanel: the control panel along the bottom of the screen with its view
// control, in the mode --mode gives (0 build .. 4 camera, default live),
// over a small panel state that refreshes the panel every 100 ms with the
// flags of what changed, as the game's state does. After 20 frames the
// household spends $50, so a dump between frames 21 and 45 shows the funds
// flash. viewcontrol: the view control alone at the bottom-left corner.
// The buttons are named speed0 (pause) .. speed3, mode0 .. mode4 and by
// their own names; `print` shows mode, speed, paused, rotation, zoom,
// level, wallmode, funds, blink, panel ("SUBPANEL HIDDEN") and tips (how
// many buttons have a tool tip, and the last one's).
#pragma once

#include <memory>

#include "GameWinPage.h"

namespace windows {
class cWinCPanel;
class cWinViewControl;
}  // namespace windows

class GameWinPanelState;

class CPanelPage : public GameWinPage {
public:
    explicit CPanelPage(bool wholePanel);
    ~CPanelPage() override;

    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override { return mpGround; }
    std::string State(const std::string& name) const override;
    void Step() override;

private:
    bool mbWholePanel;
    cGZWin* mpGround = nullptr;
    windows::cWinCPanel* mpPanel = nullptr;
    windows::cWinViewControl* mpControl = nullptr;
    std::unique_ptr<GameWinPanelState> mpState;
    int32_t mnFrame = 0;
};
