/*
 * Gathers the figures live mode's panels and budget show, reading the global context afresh on
 * each call. LiveHouse, LiveNeighborhood and LiveFamily are the guarded ways in, and the fact and
 * worth functions build on them, bringing the house's figures up to date before they read any.
 * LiveBudgetHooks and MakeLivePanelSources wrap these functions in callbacks that hold no house or
 * family pointer, so they stay usable when another lot is loaded. The Describe functions print the
 * same figures as space-separated text.
 */
#include "shell/LivePanelSources.h"

#include <algorithm>
#include <cmath>

#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "neighborhood/LotPersonLot.h"
#include "neighborhood/PersonTable.h"
#include "windows/PopupTexts.h"
#include "windows/cWinMotive.h"
#include "windows/cWinPeople.h"

namespace shell {

// Infinities and NaN become 0 first, because converting a NaN to an integer is undefined. Rounding
// comes before the clamp: 104.6 goes to 105 and then 100, and -2.5 goes to -3.
int32_t ShownMotive(float value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::clamp(std::round(value), -100.0f, 100.0f));
}

// Three things must hold: a house exists, it has a world, and the current house number is above 0.
// Callers treat null as having no lot and need no further test.
tova::House* LiveHouse() {
    tova::GlobalContext* context = tova::gGlobalContext;
    tova::House* house = context != nullptr ? context->house : nullptr;
    // On the neighbourhood the house holds no lot of the player's.
    const bool onLot = context != nullptr && context->neighborhood != nullptr &&
                       context->neighborhood->GetCurrentHouseNumber() > 0;
    return house != nullptr && house->HasWorld() && onLot ? house : nullptr;
}

tova::Neighborhood* LiveNeighborhood() {
    tova::GlobalContext* context = tova::gGlobalContext;
    return context != nullptr ? context->neighborhood : nullptr;
}

// This asks the neighbourhood alone, so a family may be returned while LiveHouse gives null.
tova::Family* LiveFamily() {
    tova::Neighborhood* hood = LiveNeighborhood();
    return hood != nullptr ? hood->GetLotHousehold() : nullptr;
}

// Does nothing without a loaded lot, so callers may use it unguarded.
void UpdateLiveHouseValue() {
    if (tova::House* house = LiveHouse()) house->UpdateFigures();
}

windows::PeopleHouseFacts LiveHouseFacts() {
    windows::PeopleHouseFacts facts;
    tova::House* house = LiveHouse();
    if (house == nullptr) return facts;
    // The update must come before the ratings are computed and read, or they would rest on figures
    // from an earlier state of the lot.
    house->UpdateFigures();
    tova::HouseRatings r;
    house->ComputeRatings(r);
    using R = tova::HouseRatings;
    // Size and overall ratings are worked out from the ratings just computed, while furnishings
    // and yard are asked of the house itself, which is why both sources are needed here.
    facts.size = house->GetSizeRating(r);
    facts.furnishings = house->GetFurnishingsRating();
    facts.yard = house->GetYardRating();
    facts.upkeep = r.GetUpkeepRating();
    facts.layout = r[R::kLayoutPercentage];
    facts.overall = house->GetOverallRating(r);
    facts.area = r[R::kIndoorArea];
    facts.floors = r[R::kFloors];
    facts.sizeClass = r[R::kLotSizeClass];
    // The rooms the area counts: the used indoor ones.
    if (tova::RoomManager* rooms = house->Rooms())
        for (const auto& [id, room] : rooms->Rooms())
            if (room->IsUsed() && !room->IsOutdoors()) ++facts.rooms;
    return facts;
}

int64_t LiveHouseValue() {
    tova::Neighborhood* hood = LiveNeighborhood();
    // Without the house test, the neighbourhood would be asked for a value that nothing here had
    // brought up to date.
    if (hood == nullptr || LiveHouse() == nullptr) return 0;
    UpdateLiveHouseValue();
    return hood->GetHouseValue();
}

// Needs a family but no loaded house: in that case the update is a no-op and the worth is still
// asked for.
int64_t LiveFamilyWorth() {
    tova::Neighborhood* hood = LiveNeighborhood();
    tova::Family* family = LiveFamily();
    if (hood == nullptr || family == nullptr) return 0;
    UpdateLiveHouseValue();
    return hood->GetFamilyWorth(*family);
}

// The language is captured by value, so a later change of language needs new hooks.
ShellBudgetSource::Hooks LiveBudgetHooks(int32_t language) {
    ShellBudgetSource::Hooks hooks;
    hooks.updateHouseValue = [] { UpdateLiveHouseValue(); };
    hooks.worth = [] { return LiveFamilyWorth(); };
    hooks.formatMoney = [language](int64_t amount) { return windows::FormatMoneyText(amount, language); };
    return hooks;
}

PeoplePanelHost::Sources MakeLivePanelSources(PersonTable& table, int32_t screenWidth, int32_t language) {
    PeoplePanelHost::Sources sources;
    // The callbacks keep this pointer, so the table must outlive the returned sources. Screen
    // width and language are copied and stay as they were at this call.
    PersonTable* people = &table;
    // A worker the car pool took is off the lot, not at home.
    sources.atHome = [people](int32_t person) {
        // A GUID of 0 means no such person in the table, and the test comes first so that the lot
        // is not asked about it.
        const int32_t guid = people->GuidAt(person);
        return guid != 0 && people->Lot().IsOnLot(guid) && !people->HasPersonStatePair(person);
    };
    sources.house = [] { return LiveHouseFacts(); };
    sources.friendCount = [] {
        tova::Neighborhood* hood = LiveNeighborhood();
        tova::Family* family = LiveFamily();
        return hood != nullptr && family != nullptr ? hood->CountFamilyFriends(*family) : 0;
    };
    sources.screenWidth = [screenWidth] { return screenWidth; };
    sources.language = [language] { return language; };
    return sources;
}

// Prints eight numbers whenever someone is selected, with 0 for a missing bar, so a value's
// position tells which motive it is.
std::string DescribeMotives(const windows::cWinPeople& people, int32_t selected) {
    if (selected < 0) return "none";
    std::string out;
    for (int32_t i = 0; i < 8; ++i) {
        const windows::cWinMotive* bar = people.GetMotiveBar(i);
        if (!out.empty()) out += ' ';
        out += std::to_string(bar != nullptr ? bar->GetValue() : 0);
    }
    return out;
}

std::string DescribeMotiveCaptions(const windows::cWinPeople& people) {
    std::string out;
    for (int32_t i = 0; i < 8; ++i) {
        const windows::cWinMotive* bar = people.GetMotiveBar(i);
        if (!out.empty()) out += ' ';
        // The dash holds the place of a bar without a caption, keeping captions in step with the
        // values of DescribeMotives.
        out += bar != nullptr && !bar->GetName().empty() ? bar->GetName() : std::string("-");
    }
    return out;
}

// The overall rating is part of the facts but is not printed.
std::string DescribeHouseRatings() {
    const windows::PeopleHouseFacts f = LiveHouseFacts();
    return std::to_string(f.size) + " " + std::to_string(f.furnishings) + " " + std::to_string(f.yard) + " " +
           std::to_string(f.upkeep) + " " + std::to_string(f.layout);
}

// The first three numbers come from one reading of the facts; the value is asked for separately
// and updates the house's figures once more.
std::string DescribeHouseFacts() {
    const windows::PeopleHouseFacts facts = LiveHouseFacts();
    return std::to_string(facts.area) + " " + std::to_string(facts.rooms) + " " + std::to_string(facts.floors) + " " +
           std::to_string(LiveHouseValue());
}

}  // namespace shell
