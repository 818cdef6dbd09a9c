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
    // The screen point at the middle of a tile of the plan (window
    // coordinates); false without a lot or off it.
    bool TileCentre(int32_t tileX, int32_t tileY, int32_t& x, int32_t& y) const;

private:
    struct Plan {
        int32_t size = 0, cell = 0, left = 0, top = 0;
    };
    // Where the plan of a lot of `size` tiles goes in a rectangle.
    static Plan PlanIn(const cRZRect& area, int32_t size);
    void DrawPlan(cGZBuffer& buffer, tova::iLotWorld& world);

    cIGZFont* mpFont;
    std::string mCaption;
    WorldSource mWorld;
};
