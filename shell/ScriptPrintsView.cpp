#include "shell/ScriptPrintsView.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "houseview/HouseViewer.h"
#include "houseview/ViewForwarders.h"
#include "shell/iLotView.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPerson.h"
#include "world/cFixedWorld.h"

namespace shell {

tova::cXObject* ScriptPrintObject(tova::ObjectModule& module, const std::string& word) {
    if (word == "selected") return module.GetSelectedPerson();
    char* end = nullptr;
    const long id = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || end == nullptr || *end != '\0' || id < 0 || id > 32767) return nullptr;
    return module.GetObjectById(static_cast<int16_t>(id));
}

namespace {

// A point of the view where the object (or another part of its group) is
// the one drawn, nearest the middle of its rectangle: where a click picks
// it by its body.
std::string DescribeObjectPoint(tova::HouseViewer* viewer, const std::string& word) {
    tova::ObjectModule* module = viewer != nullptr ? viewer->Parts().module : nullptr;
    tova::cXObject* object = module != nullptr ? ScriptPrintObject(*module, word) : nullptr;
    if (object == nullptr || object->IsPerson()) return "none";
    std::vector<tova::cXObject*> group;
    if (object->IsGroupPart()) object->GetGroup(group);
    if (group.empty()) group.push_back(object);
    const tova::ScreenBox box = object->ScreenRectangle();
    const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const auto shows = [&](int32_t x, int32_t y) {
        if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
        const int32_t drawn = viewer->PickDrawnObject(x, y);
        for (const tova::cXObject* part : group)
            if (drawn != 0 && part->GetId() == drawn) return true;
        return false;
    };
    // Rings of growing distance from the middle; the first ring that holds
    // such a point gives it.
    const int32_t reach = std::max(box.right - box.left, box.bottom - box.top);
    for (int32_t r = 0; r <= reach; ++r)
        for (int32_t d = -r; d <= r; ++d)
            for (const auto& [x, y] : {std::pair{cx + d, cy - r}, std::pair{cx + d, cy + r}, std::pair{cx - r, cy + d},
                                       std::pair{cx + r, cy + d}})
                if (shows(x, y)) return std::to_string(x) + " " + std::to_string(y);
    return "none";
}

}  // namespace

std::optional<std::string> DescribeViewPrint(const std::string& name) {
    iLotView* lot = GetLotView();
    auto* viewer = lot != nullptr ? dynamic_cast<tova::HouseViewer*>(lot->GetToolViewer()) : nullptr;
    if (name == "cutaway") {
        if (viewer == nullptr) return std::string("0");
        int32_t tiles = 0;
        for (uint64_t row : viewer->GetCutawayMask().Bits()) tiles += std::popcount(row);
        return std::to_string(tiles);
    }
    // Whether the lot view draws the roofs (the roof wall mode reached it).
    if (name == "roofs") return std::string(viewer != nullptr && viewer->GetRoofVisible() ? "1" : "0");
    // A digest of the lot view's picture but the head arrow, which spins
    // with the clock even while the game is paused: two prints differ when
    // what the view shows changed between them.
    if (name == "viewpicture") {
        if (viewer == nullptr) return std::string("none");
        const cRZRect& arrow = viewer->HeadArrowRect();
        uint64_t hash = 14695981039346656037ull;
        const std::vector<uint16_t>& picture = viewer->Picture();
        for (int32_t y = 0; y < viewer->Height(); ++y)
            for (int32_t x = 0; x < viewer->Width(); ++x)
                if (x < arrow.left || x >= arrow.right || y < arrow.top || y >= arrow.bottom)
                    hash = (hash ^ picture[static_cast<size_t>(y * viewer->Width() + x)]) * 1099511628211ull;
        char text[24];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return std::string(text);
    }
    if (name == "viewcentre") {
        // In world tiles, so a turned view names the same tile.
        TileLocation view;
        const cFixedWorld* world = viewer != nullptr ? viewer->GetWorld() : nullptr;
        if (world == nullptr || !tova::ViewGetCenterTile(view)) return std::string("none");
        const TileLocation at = world->ViewToWorld(view);
        return std::to_string(at.x) + " " + std::to_string(at.y);
    }
    if (name.rfind("objectpoint ", 0) == 0) return DescribeObjectPoint(viewer, name.substr(12));
    if (name.rfind("tilepoint ", 0) == 0) {
        // A lot tile at every turn of the view: its ground's middle on the
        // screen, on the storey shown.
        std::istringstream words(name.substr(10));
        int32_t x = 0, y = 0;
        const cFixedWorld* world = viewer != nullptr ? viewer->GetWorld() : nullptr;
        if (!(words >> x >> y) || world == nullptr || x < 0 || y < 0 || x >= world->GetSize() || y >= world->GetSize())
            return std::string("none");
        const TileLocation view = viewer->LotToViewTile(TileLocation::At(x, y, viewer->GetLevel()));
        int32_t sx = 0, sy = 0;
        viewer->FineToScreen(view.GetCenterPoint(), view.level, sx, sy);
        return std::to_string(sx) + " " + std::to_string(sy);
    }
    if (name.rfind("objectrect ", 0) != 0) return std::nullopt;
    tova::ObjectModule* module = viewer != nullptr ? viewer->Parts().module : nullptr;
    tova::cXObject* object = module != nullptr ? ScriptPrintObject(*module, name.substr(11)) : nullptr;
    if (object == nullptr) return std::string("none");
    // A person is drawn by the 3D layer, not as a sprite: the box its body
    // covers in the view now.
    int32_t body[4] = {};
    if (object->IsPerson() && static_cast<tova::cXPerson*>(object)->Animator().MeasureScreenBox(body))
        return std::to_string(body[0]) + " " + std::to_string(body[1]) + " " + std::to_string(body[2]) + " " +
               std::to_string(body[3]);
    const tova::ScreenBox& box = object->ScreenRectangle();
    if (box.right <= box.left || box.bottom <= box.top) return std::string("none");
    return std::to_string(box.left) + " " + std::to_string(box.top) + " " + std::to_string(box.right) + " " +
           std::to_string(box.bottom);
}

}  // namespace shell
