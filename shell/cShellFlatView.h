// The main view's ground until the house view lands: sky over a lawn under
// the window's title, and once a lot is loaded its plan seen from above:
// grass and floors by tile, walls as lines on the tiles' sides and
// a box on each tile an object stands on. Installed lot views draw in its
// place.
#pragma once

#include <functional>
#include <string>

#include "ui/cGZWin.h"

class cIGZFont;

namespace tova {
class iLotWorld;
}

class cShellFlatView : public cGZWin {
public:
    using WorldSource = std::function<tova::iLotWorld*()>;

    cShellFlatView(cIGZFont* font, std::string caption, WorldSource world = {})
        : mpFont(font), mCaption(std::move(caption)), mWorld(std::move(world)) {}
    bool Draw(bool force) override;

private:
    void DrawPlan(cGZBuffer& buffer, tova::iLotWorld& world);

    cIGZFont* mpFont;
    std::string mCaption;
    WorldSource mWorld;
};
