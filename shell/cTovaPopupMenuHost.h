// Shows the developer pop-up menus (the animation preview's list of a
// person's animations) as a modal menu box at the pointer, run as the game's
// dialogs are so that a script's answer chooses for it.
#pragma once

#include "simulation/MenuWrap.h"

class cTovaApp;
class cGZWinPopupMenu;

class cTovaPopupMenuHost : public PopupMenuHost {
public:
    explicit cTovaPopupMenuHost(cTovaApp& app) : mApp(app) {}

    int32_t TrackPopup(const MenuWrap& menu, int32_t x, int32_t y) override;
    // The menu box on screen now, for a script to read and press; null when none.
    static cGZWinPopupMenu* Showing();

private:
    cTovaApp& mApp;
};
