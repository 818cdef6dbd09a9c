/*
 * Draws the balloons of a lot's objects over the view's picture and remembers where each one went.
 * Draw walks the module's object list, drops objects whose balloon should not be seen, gets a
 * point from Anchor and lets BalloonPainter paint there. The rectangles and points are stored by
 * object id until the next Draw. ShowBalloon draws nothing itself: it packs its arguments into a
 * request for the object. The window registers itself on construction, so the newest one is
 * current.
 */
#include "shell/ViewBalloonWindow.h"

#include <algorithm>

#include "gamedata/BalloonIconGroup.h"
#include "houseview/BalloonPainter.h"
#include "houseview/HouseViewer.h"
#include "houseview/ObjectArt.h"
#include "shell/ConsoleSwitches.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPerson.h"
#include "ui/graphics/cGZBuffer.h"

namespace shell {

namespace {

ViewBalloonWindow* gCurrentBalloonWindow = nullptr;

// Pixels between the top of the head (or of an object) and the balloon's
// tail, at the closest zoom.
constexpr int32_t kBalloonHeadroom = 24;

}  // namespace

ViewBalloonWindow::ViewBalloonWindow(tova::HouseViewer& viewer, tova::HouseViewPeople* people)
    : mViewer(viewer), mPeople(people) {
    gCurrentBalloonWindow = this;
    tova::SetViewBalloonWindow(this);
}

ViewBalloonWindow::~ViewBalloonWindow() {
    // If a newer window has registered since, its registration must survive this one's end: with A
    // made before B, destroying A changes nothing.
    if (gCurrentBalloonWindow != this) return;
    gCurrentBalloonWindow = nullptr;
    tova::SetViewBalloonWindow(nullptr);
}

ViewBalloonWindow* ViewBalloonWindow::Current() { return gCurrentBalloonWindow; }

// The clamp keeps the shift between 0 and 2, so the lift is 24, 12 or 6 pixels at zoom 3, 2 or 1.
// An object drawn from x 100 to 140 with its top at 80 gets the point (120, 68) at zoom 2.
bool ViewBalloonWindow::Anchor(tova::cXObject& object, int32_t& x, int32_t& y) {
    const int32_t zoom = std::clamp(mViewer.GetZoom(), 1, 3);
    // The console's bubble_tweak raises (or lowers) the balloons over the
    // people, in pixels at the closest zoom.
    const int32_t lift = kBalloonHeadroom >> (3 - zoom);
    if (object.IsPerson()) {
        if (mPeople == nullptr ||
            !tova::BalloonPainter::HeadOnScreen(*mPeople, static_cast<tova::cXPerson&>(object), x, y))
            return false;
        y -= lift + (GetConsoleSwitches().bubbleOffset >> (3 - zoom));
        return true;
    }
    const tova::ScreenBox& box = object.ScreenRectangle();
    if (box.right <= box.left || box.bottom <= box.top) return false;
    x = (box.left + box.right) / 2;
    y = box.top - lift;
    return true;
}

int32_t ViewBalloonWindow::Draw(cGZBuffer& picture) {
    // Cleared ahead of the early returns, so a frame that cannot be drawn does not leave the
    // previous frame's positions behind.
    mDrawn.clear();
    mAnchors.clear();
    tova::ObjectModule* module = mViewer.Parts().module;
    tova::ObjectArt* art = tova::ObjectArt::Installed();
    if (module == nullptr || art == nullptr) return 0;
    // Past this point the loop uses continue and never returns, so that Unlock is reached.
    if (!picture.Lock(64)) return 0;
    PixelTarget target;
    target.pixels = picture.GetBits();
    // The smaller of the two sizes keeps the target within both the picture and the view.
    target.width = std::min(picture.Width(), mViewer.Width());
    target.height = std::min(picture.Height(), mViewer.Height());
    // The pitch is halved to count 16-bit pixels.
    target.pitch = picture.GetPitch() / 2;
    target.layout565 = picture.GetPixelFormat().code == cGZBuffer::kFormat565;
    // Over the lot's part of the view, above the control panel.
    const cRZRect& view = mViewer.GetViewRect();
    const DrawnRect bounds{view.left, view.top, view.right, view.bottom};
    for (tova::cXObject* o = module->FirstObject(); o != nullptr; o = o->GetNext()) {
        const tova::BalloonState& balloon = o->Balloon();
        // Levels below 1 count as storey 1.
        if (!balloon.showing || std::max(o->GetLevel(), 1) > mViewer.GetLevel()) continue;
        // The scheduler flags sit in the upper 16 bits of the word. An object that is away counts
        // as inactive even with the flag set.
        const bool active = ((module->GetSchedulerWord(o->GetId()) >> 16) & tova::kSchedActive) != 0 && !o->IsAway();
        if (!active && !balloon.showWhenInactive) continue;
        int32_t x = 0, y = 0;
        if (!Anchor(*o, x, y)) continue;
        const DrawnRect drawn = tova::BalloonPainter::Paint(target, bounds, mViewer.GetZoom(), mViewer.GetRotation(),
                                                            x, y, balloon, *art);
        // A balloon that left nothing on the picture is not recorded, so neither the count nor
        // AnchorOf includes it.
        if (drawn.Empty()) continue;
        mDrawn[o->GetId()] = drawn;
        mAnchors[o->GetId()] = {x, y};
    }
    picture.Unlock(64);
    return static_cast<int32_t>(mDrawn.size());
}

bool ViewBalloonWindow::AnchorOf(int16_t id, int32_t& x, int32_t& y) const {
    const auto found = mAnchors.find(id);
    if (found == mAnchors.end()) return false;
    x = found->second.first;
    y = found->second.second;
    return true;
}

bool ViewBalloonWindow::ShowBalloon(tova::cXObject& object, int32_t type, int32_t iconGroup, int32_t iconIndex,
                                    int32_t duration, bool inLoops, bool crossedOut, bool showWhenInactive,
                                    bool reversed, int32_t priority) {
    tova::BalloonRequest request;
    request.priority = priority;
    request.duration = duration;
    request.sprite = tova::BalloonIconGroup(iconGroup, nullptr).GetIconId(iconIndex);
    request.type = type;
    request.inLoops = inLoops;
    request.crossedOut = crossedOut;
    request.showWhenInactive = showWhenInactive;
    request.reversed = reversed;
    return tova::BalloonPrimitive::Show(object, request);
}

}  // namespace shell
