/*
 * Answers four queries on the household, each through its own helper: floating money, the selected
 * person's room, the lit rooms and the layout rating. The helpers share no state of their own;
 * each looks up the current objects anew at every call and gives "none" when what it needs is
 * absent.
 */
#include "shell/ScriptPrintsPeopleHost.h"

#include <cmath>

#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "houseview/HouseViewer.h"
#include "shell/LivePanelSources.h"
#include "gamedata/House.h"
#include "shell/FloatingMoneyText.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"

namespace shell {

namespace {

std::string DescribeMoney() {
    const FloatingMoneyText* money = FloatingMoneyText::Current();
    std::string out;
    if (money != nullptr) {
        for (const FloatingMoneyText::Floater& f : money->Floaters()) {
            // A floater with an empty rectangle has no place on the screen to report, so it is
            // passed over; if all are, the result is "none".
            if (f.drawn.Empty()) continue;
            out += (out.empty() ? "" : ", ") + std::to_string(f.person) + " " + f.text + " " +
                   std::to_string(f.drawn.left) + " " + std::to_string(f.drawn.top) + " " +
                   std::to_string(f.drawn.right) + " " + std::to_string(f.drawn.bottom);
        }
    }
    return out.empty() ? std::string("none") : out;
}

std::string DescribeRoom() {
    tova::HouseViewer* viewer = tova::HouseViewer::Current();
    tova::ObjectModule* module = viewer != nullptr ? viewer->Parts().module : nullptr;
    tova::cXObject* selected = module != nullptr ? module->GetSelectedPerson() : nullptr;
    tova::RoomManager* rooms = tova::RoomManager::Current();
    // The person test must come before the cast below, because the selection is held as a plain
    // object.
    if (selected == nullptr || !selected->IsPerson() || rooms == nullptr) return "none";
    const int16_t id = static_cast<tova::cXPerson*>(selected)->GetRoom();
    // This id means that no room has been set for the person, which is kept apart from standing
    // outdoors.
    if (id == tova::kNoRoomYet) return "none";
    tova::Room* room = rooms->FindRoom(id);
    // An id the manager does not find counts as outdoors too, and the score then comes from the
    // manager, not from a room.
    if (room == nullptr || room->IsOutdoors()) return "outdoors " + std::to_string(std::lround(rooms->GetOutdoorScore()));
    // Light is scaled before rounding, so room 4 with score 12.6, its switch on and light 0.75
    // reads "4 13 on 75".
    return std::to_string(id) + " " + std::to_string(std::lround(room->GetScore())) + (room->GetLightSwitch() ? " on " : " off ") +
           std::to_string(std::lround(room->GetEffectiveLight() * 100));
}

// Both tests count: a room not in use is left out even if its switch is on.
std::string DescribeLights() {
    tova::RoomManager* rooms = tova::RoomManager::Current();
    std::string out;
    if (rooms != nullptr)
        for (const auto& [id, room] : rooms->Rooms())
            if (room->IsUsed() && room->GetLightSwitch()) out += (out.empty() ? "" : " ") + std::to_string(id);
    return out.empty() ? std::string("none") : out;
}

std::string DescribeLayout() {
    tova::House* house = LiveHouse();
    if (house == nullptr) return "none";
    // The rating comes from the live house facts, the two sample counts from the house itself.
    return std::to_string(LiveHouseFacts().layout) + " " + std::to_string(house->TodayAll()) + " " +
           std::to_string(house->TodayFlagged());
}

}  // namespace

std::optional<std::string> DescribePeopleHostPrint(const std::string& name) {
    if (name == "money") return DescribeMoney();
    if (name == "room") return DescribeRoom();
    if (name == "lights") return DescribeLights();
    if (name == "layout") return DescribeLayout();
    return std::nullopt;
}

}  // namespace shell
