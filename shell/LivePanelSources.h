// What live mode's panels show of the running game: the people's
// whereabouts from the lot's object module, the house's facts from its
// ratings, the family's friends, worth and album from the neighbourhood.
// Everything is asked of the global context at the moment it is shown, as
// each lot the game loads brings its own people and figures.
#pragma once

#include <cstdint>
#include <string>

#include "shell/PeoplePanelHost.h"
#include "shell/ShellBudgetSource.h"
#include "windows/iPeoplePanelHost.h"

class PersonTable;

namespace windows {
class cWinPeople;
}  // namespace windows

namespace tova {
class Family;
class House;
class Neighborhood;
}  // namespace tova

namespace shell {

// A motive as the panel shows it: rounded half away from zero, -100..100.
int32_t ShownMotive(float value);

// The loaded house and the family living there (null when none).
tova::House* LiveHouse();
tova::Neighborhood* LiveNeighborhood();
tova::Family* LiveFamily();

// The house tab's figures for the loaded lot, its value figures brought up
// to date first; zeros without a lot.
windows::PeopleHouseFacts LiveHouseFacts();
// The house's value and the family's worth as the budget counts them.
int64_t LiveHouseValue();
int64_t LiveFamilyWorth();
// The lot's figures brought up to date (before the budget shows them).
void UpdateLiveHouseValue();

// The budget dialog's hooks: the lot's figures updated, the family's worth,
// money in the game's language.
ShellBudgetSource::Hooks LiveBudgetHooks(int32_t language);

// The people panel's sources over the person table's live lot.
PeoplePanelHost::Sources MakeLivePanelSources(PersonTable& table, int32_t screenWidth, int32_t language);

// "M1 M2 ... M8": the motive bars' values in their order, or "none" with
// nobody selected.
std::string DescribeMotives(const windows::cWinPeople& people, int32_t selected);
// The eight bars' captions in the same order, `-` for a bar without one.
std::string DescribeMotiveCaptions(const windows::cWinPeople& people);
// "AREA ROOMS FLOORS VALUE".
std::string DescribeHouseFacts();
// "SIZE FURNISHINGS YARD UPKEEP LAYOUT": the house tab's five ratings.
std::string DescribeHouseRatings();

}  // namespace shell
