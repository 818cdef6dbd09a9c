// The room a person stands in weighs on its "Room" need: the room's score as
// the house scores it, the lot's outdoor score in the yard. The scores the
// house keeps from tick to tick are the ones a fresh scoring of the lot as
// it stands gives (a load scores every room afresh): whatever changes a
// room, people coming and going, a lamp put down or taken away, nightfall,
// has it scored again by the end of the tick.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GoHere.h"
#include "StarterContent.h"
#include "gamedata/Motives.h"
#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "simulation/cSimulator.h"
#include "support/StarterGuids.h"

namespace {

using namespace tova;

constexpr int32_t kMotiveRoomNeed = 13;
// A sofa's left part, a seat.
constexpr uint32_t kSofaPart = 0x4C3A1078;

// On starter lot 5: the living room, the bedroom and the lawn.
struct Spot {
  const char* name;
  int32_t x, y;
  bool outdoors;
};
const Spot kSpots[] = {{"living room", 6, 7, false}, {"bedroom", 10, 6, false}, {"lawn", 10, 14, true}};

float ScoreOfRoomAt(HeadlessLot& lot, const cXPerson& person, bool outdoors) {
  RoomManager* rooms = RoomManager::Current();
  if (rooms == nullptr) return NAN;
  if (outdoors) return rooms->GetOutdoorScore();
  const int16_t id = lot.Module().GetWorld()->GetRoomId(person.GetTile());
  Room* room = rooms->FindRoom(id);
  return room != nullptr ? room->GetScore() : NAN;
}

TEST(RoomNeed, IsTheScoreOfTheRoomThePersonStandsInAndTheOutdoorScoreOutside) {
  std::set<float> seen;
  for (const Spot& spot : kSpots) {
    tova_test::StarterHouseWithPerson house;
    ASSERT_NO_FATAL_FAILURE(house.Open("House05", spot.x, spot.y, 1));
    for (int i = 0; i < 3; ++i) house.lot->Tick();
    const float expected = ScoreOfRoomAt(*house.lot, house.Person(), spot.outdoors);
    ASSERT_FALSE(std::isnan(expected)) << spot.name;
    EXPECT_FLOAT_EQ(house.Person().GetMotiveValue(kMotiveRoomNeed), expected) << spot.name;
    seen.insert(expected);
  }
  // The need follows the place, not one value everywhere.
  EXPECT_GT(seen.size(), 1u);
}

// Someone seated or lying down is held in the seat's or bed's slot, off the
// tile's cell: still in the room, and counted there.
TEST(RoomScores, APersonHeldInASeatCountsInItsRoom) {
  tova_test::StarterHouseWithPerson house;
  ASSERT_NO_FATAL_FAILURE(house.Open("House05", 6, 7, 1));
  HeadlessLot& lot = *house.lot;
  cXObject* sofa = nullptr;
  for (cXObject* o = lot.Module().FirstObject(); o != nullptr && sofa == nullptr; o = o->GetNext())
    if (o->GetDefinition() != nullptr && o->GetDefinition()->GetGUID() == kSofaPart) sofa = o;
  ASSERT_NE(sofa, nullptr);
  ASSERT_GT(sofa->SlotCount(), 0);
  cXPerson& person = house.Person();
  person.Place(sofa->GetPosition(), sofa->GetLevel(), sofa, 0);
  ASSERT_EQ(sofa->GetObjectInSlot(0), &person);
  lot.Tick();
  Room* room = RoomManager::Current()->FindRoom(lot.Module().GetWorld()->GetRoomId(sofa->GetTile()));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetPersonCount(), 1);
}

// Each room's score, light, lit light and people counted, and the outdoor
// score.
std::vector<float> RoomFigures() {
  std::vector<float> figures;
  RoomManager* rooms = RoomManager::Current();
  if (rooms == nullptr) return figures;
  for (const auto& [id, room] : rooms->Rooms()) {
    if (!room->IsUsed()) continue;
    figures.insert(figures.end(), {static_cast<float>(id), room->GetScore(), room->GetLight(),
                                   room->GetEffectiveLight(), static_cast<float>(room->GetPersonCount()),
                                   static_cast<float>(room->GetCountedObjects())});
  }
  figures.push_back(rooms->GetOutdoorScore());
  return figures;
}

// After each change and a tick, the kept figures are those scoring every
// room afresh gives.
TEST(RoomScores, KeptFromTickToTickAreThoseAFreshScoringGives) {
  tova_test::StarterHouseWithPerson house;
  ASSERT_NO_FATAL_FAILURE(house.Open("House05", 6, 7, 1));
  HeadlessLot& lot = *house.lot;
  int16_t lamp = 0;
  struct Change {
    const char* what;
    std::function<void()> make;
    int32_t ticks;
  };
  const std::vector<Change> changes = {
      {"the person walks into the bedroom",
       [&] { tova_test::SendWithGoHere(lot, house.Person(), 10, 6, 1); }, 600},
      {"the person walks out onto the lawn",
       [&] { tova_test::SendWithGoHere(lot, house.Person(), 10, 14, 1); }, 900},
      {"a lamp is put in the living room",
       [&] {
         std::string error;
         cXObject* added = lot.AddObject(tova_test::kLamp, 6, 5, 1, error);
         ASSERT_NE(added, nullptr) << error;
         lamp = added->GetId();
       },
       2},
      {"the sun comes up", [&] { lot.Simulator().SetHour(12); }, 2},
      {"night falls", [&] { lot.Simulator().SetHour(22); }, 2},
      {"the lamp is taken away", [&] { lot.Module().DeleteObject(lamp); }, 2},
  };
  for (const Change& change : changes) {
    const std::vector<float> before = RoomFigures();
    change.make();
    for (int32_t t = 0; t < change.ticks; ++t) lot.Tick();
    const std::vector<float> kept = RoomFigures();
    EXPECT_NE(kept, before) << change.what << " changes the rooms";
    RoomManager::Current()->InvalidateAllKeepLightFactor();
    RoomManager::Current()->UpdateChangedRooms();
    EXPECT_EQ(kept, RoomFigures()) << change.what;
  }
  EXPECT_EQ(house.Person().GetErrorCode(), 0);
}

}  // namespace
