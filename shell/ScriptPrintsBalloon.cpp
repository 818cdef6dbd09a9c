/*
 * Answers two balloon queries through the current balloon window: the ids of the objects showing
 * one, gathered by walking the module's object list, or the details of one object's balloon. The
 * window is needed for both, since its viewer leads to the object module and its drawn rectangles
 * tell whether a balloon reached the screen. A missing window, module or object reads as "none".
 */
#include "shell/ScriptPrintsBalloon.h"


#include "houseview/HouseViewer.h"
#include "shell/ScriptPrintsView.h"
#include "shell/ViewBalloonWindow.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"

namespace shell {

namespace {

std::string DescribeBalloon(const ViewBalloonWindow* window, tova::cXObject& object) {
    const tova::BalloonState& balloon = object.Balloon();
    if (!balloon.showing) return "none";
    // Type 2 with sprite 130 crossed out and 40 left gives "2 130x 40"; not crossed out, "2 130
    // 40".
    std::string text = std::to_string(balloon.type) + " " + std::to_string(balloon.sprite) +
                       (balloon.crossedOutSprite != 0 ? "x " : " ") + std::to_string(tova::BalloonTimeLeft(balloon));
    // Without a window this is an empty iterator that must not be compared; the null test below
    // comes first for that reason.
    const auto drawn = window != nullptr ? window->Drawn().find(object.GetId()) : std::map<int16_t, DrawnRect>::const_iterator{};
    int32_t x = 0, y = 0;
    if (window == nullptr || drawn == window->Drawn().end() || !window->AnchorOf(object.GetId(), x, y))
        return text + " hidden";
    const DrawnRect& r = drawn->second;
    return text + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom) + " " + std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

std::optional<std::string> DescribeBalloonPrint(const std::string& name) {
    const bool all = name == "balloons";
    // The trailing space keeps "balloons" from matching here, and the object's word starts after
    // these 8 characters.
    if (!all && name.rfind("balloon ", 0) != 0) return std::nullopt;
    const ViewBalloonWindow* window = ViewBalloonWindow::Current();
    tova::ObjectModule* module = window != nullptr ? window->Viewer().Parts().module : nullptr;
    if (module == nullptr) return std::string("none");
    if (all) {
        std::string ids;
        for (tova::cXObject* o = module->FirstObject(); o != nullptr; o = o->GetNext())
            if (o->Balloon().showing) ids += (ids.empty() ? "" : " ") + std::to_string(o->GetId());
        return ids.empty() ? std::string("none") : ids;
    }
    tova::cXObject* object = ScriptPrintObject(*module, name.substr(8));
    return object != nullptr ? DescribeBalloon(window, *object) : std::string("none");
}

}  // namespace shell
