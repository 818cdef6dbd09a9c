// The main game view's balloon window: every frame, each object of the lot
// whose balloon shows (the object's balloon state is the one source) gets
// it drawn over the lot view's picture, above a person's head or the top
// of an object's drawn rectangle, kept on the screen. Hidden for an
// inactive object unless the balloon shows when inactive, and for objects
// on a storey above the one shown. It is the view's balloon forwarder's
// window while it lives.
#pragma once

#include <cstdint>
#include <map>

#include "houseview/ViewBalloonForwarders.h"
#include "simulation/ObjectDrawing.h"

class cGZBuffer;

namespace tova {
class HouseViewPeople;
class HouseViewer;
}  // namespace tova

namespace shell {

class ViewBalloonWindow : public tova::iViewBalloonWindow {
public:
    ViewBalloonWindow(tova::HouseViewer& viewer, tova::HouseViewPeople* people);
    ~ViewBalloonWindow() override;
    ViewBalloonWindow(const ViewBalloonWindow&) = delete;
    ViewBalloonWindow& operator=(const ViewBalloonWindow&) = delete;

    // Draws the showing balloons over the picture (the view's size, any
    // 16-bit layout); answers how many.
    int32_t Draw(cGZBuffer& picture);
    // Where each object's balloon was drawn in the last frame, by object id.
    const std::map<int16_t, DrawnRect>& Drawn() const { return mDrawn; }
    // The point a balloon over the object points at (its tail's tip) in
    // the last frame; false when it had none.
    bool AnchorOf(int16_t id, int32_t& x, int32_t& y) const;

    // ---- iViewBalloonWindow ----
    bool ShowBalloon(tova::cXObject& object, int32_t type, int32_t iconGroup, int32_t iconIndex, int32_t duration,
                     bool inLoops, bool crossedOut, bool showWhenInactive, bool reversed, int32_t priority) override;

    tova::HouseViewer& Viewer() const { return mViewer; }

    // The window the forwarder hands to now (null: none).
    static ViewBalloonWindow* Current();

private:
    // Where the balloon over the object points; false when it is not on
    // the picture's storey or has not been drawn.
    bool Anchor(tova::cXObject& object, int32_t& x, int32_t& y);

    tova::HouseViewer& mViewer;
    tova::HouseViewPeople* mPeople;
    std::map<int16_t, DrawnRect> mDrawn;
    std::map<int16_t, std::pair<int32_t, int32_t>> mAnchors;
};

}  // namespace shell
