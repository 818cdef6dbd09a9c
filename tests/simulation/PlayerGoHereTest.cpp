// The player's "Go here" on starter lot 5 (two furnished rooms), run
// headless on the starter content: a person busy with a long stay of its
// own choosing (sleeping, watching television, sitting...) breaks it off
// within a few ticks when the player's walk waits, tidies up after itself
// (the motive changes end, a sleeper wakes) and walks onto the very tile
// the player chose; with nothing waiting the stay goes on; a pressing need
// of the stay's own kind is seen to first; someone standing on the chosen
// tile steps aside for the walker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "StarterContent.h"
#include "gamedata/Motives.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/TreeTableData.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/QueuedAction.h"
#include "simulation/people/cXPerson.h"
#include "support/CompileContent.h"
#include "support/ScratchDir.h"
#include "world/HeadlessLot.h"

namespace {

using namespace tova;

constexpr uint32_t kBedGuid = 0x4C3A107A, kFridgeGuid = 0x4C3A1071, kToiletGuid = 0x4C3A1072,
                   kShowerGuid = 0x4C3A1073, kTelevisionGuid = 0x4C3A1075, kBookcaseGuid = 0x4C3A1076,
                   kTelephoneGuid = 0x4C3A1077, kSofaLeftGuid = 0x4C3A1078;
// What autonomy gives the actions it chooses, and the pie menu the player's.
constexpr int32_t kOwnChoicePriority = 2, kPlayerPriority = 50;
constexpr int32_t kGoHereKey = 1;
// A tile of the living room that no furniture covers.
constexpr int32_t kSpotX = 6, kSpotY = 7;
// How long the walk to any piece of furniture, and the walk back, may take.
constexpr int32_t kWalkTicks = 4000;
// The player's walk starts within this many ticks of being chosen.
constexpr int32_t kGiveWayTicks = 5;

class PlayerGoHere : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tova_test::OpenStarterHouse(root(), "House05", lot));
    std::string error;
    person = lot->AddPerson(kSpotX, kSpotY + 1, 1, error);
    ASSERT_NE(person, nullptr) << error;
    personId = person->GetId();
    // The test makes its choices for it, with the priority autonomy gives
    // them; left to itself it would pick by chance.
    person->SetWord(kPersonAutonomyLevel, 0);
    // Content with everything but what the test asks of it.
    for (int32_t m : {kMotiveEnergy, kMotiveComfort, kMotiveHunger, kMotiveHygiene, kMotiveBladder, kMotiveSocial,
                      kMotiveFun})
      *person->GetMotive(m) = 50;
  }
  std::string root() const { return (dir / "data").string(); }

  ObjectModule& Module() { return lot->Module(); }
  cXPerson& Person() {
    auto* p = dynamic_cast<cXPerson*>(Module().GetObjectById(personId));
    if (p == nullptr) std::abort();
    return *p;
  }
  cXObject* Find(uint32_t guid) {
    for (int16_t id = 1; id < Module().IdCount(); ++id) {
      cXObject* o = Module().GetObjectById(id);
      if (o != nullptr && o->GetDefinition() != nullptr && o->GetDefinition()->GetGUID() == guid) return o;
    }
    return nullptr;
  }
  static int32_t EntryKey(cXObject& target, const std::string& name) {
    TreeTableData* table = target.GetDefinition()->GetTreeTable();
    if (table != nullptr)
      for (const TreeTableEntry& e : table->entries)
        if (e.name == name) return e.nameIndex;
    return -1;
  }
  bool Push(cXObject& target, const std::string& interaction, int32_t priority) {
    const int32_t key = EntryKey(target, interaction);
    if (key < 0) return false;
    QueuedAction action = QueuedAction::ForEntry(Person(), &target, key, priority);
    return Person().PushAction(action);
  }
  // Ticks until `done` holds, at most `limit` ticks; the ticks it took, or -1.
  template <typename Done>
  int32_t TickUntil(Done done, int32_t limit) {
    for (int32_t t = 0; t <= limit; ++t) {
      if (done()) return t;
      lot->Tick();
    }
    return -1;
  }
  bool Running(const cXObject& target) { return Person().CurrentAction().target == target.GetId(); }
  // Started on its own priority and settled into its stay: the stay's
  // motive changes are running.
  void StartStay(cXObject& target, const std::string& interaction) {
    ASSERT_TRUE(Push(target, interaction, kOwnChoicePriority)) << interaction;
    ASSERT_GE(TickUntil([&] { return Running(target) && !Person().MotiveChanges().empty(); }, kWalkTicks), 0)
        << interaction << " never settled";
    lot->Tick();
  }
  // The marker a click on the ground makes, on a tile.
  cXObject* MarkerAt(int32_t x, int32_t y) {
    std::string error;
    cXObject* marker = lot->AddObject(kStepAsideGuid, x, y, 1, error);
    EXPECT_NE(marker, nullptr) << error;
    return marker;
  }
  TileLocation PersonTile() { return TileLocation::FromFine(Person().GetPosition(), 1); }

  tova_test::ScratchDir dir;
  std::unique_ptr<HeadlessLot> lot;
  cXPerson* person = nullptr;
  int16_t personId = 0;
};

struct LongStay {
  uint32_t guid;
  const char* interaction;
  int32_t motive;  // what the stay makes better: low, so that it lasts
};

const LongStay kLongStays[] = {
    {kBedGuid, "Sleep", kMotiveEnergy},          {kTelevisionGuid, "Watch", kMotiveFun},
    {kSofaLeftGuid, "Sit", kMotiveComfort},      {kShowerGuid, "Take a shower", kMotiveHygiene},
    {kToiletGuid, "Use", kMotiveBladder},        {kBookcaseGuid, "Read a book", kMotiveFun},
    {kTelephoneGuid, "Call a friend", kMotiveSocial}, {kFridgeGuid, "Have a snack", kMotiveHunger},
    {kFridgeGuid, "Have a meal", kMotiveHunger},
};

TEST_F(PlayerGoHere, ALongStayOfItsOwnGivesWayToThePlayersWalkAndTheWalkEndsOnTheTile) {
  for (const LongStay& stay : kLongStays) {
    SCOPED_TRACE(stay.interaction);
    cXObject* target = Find(stay.guid);
    ASSERT_NE(target, nullptr);
    *Person().GetMotive(stay.motive) = -50;
    ASSERT_NO_FATAL_FAILURE(StartStay(*target, stay.interaction));
    const bool sleeping = Person().IsAsleep();
    EXPECT_EQ(sleeping, stay.guid == kBedGuid);

    cXObject* marker = MarkerAt(kSpotX, kSpotY);
    ASSERT_NE(marker, nullptr);
    const int16_t markerId = marker->GetId();
    ASSERT_TRUE(Push(*marker, "Go here", kPlayerPriority));
    EXPECT_GE(TickUntil([&] { return Person().CurrentAction().target == markerId; }, kGiveWayTicks), 0)
        << "still " << Person().CurrentAction().target << " after " << kGiveWayTicks << " ticks";
    // The stay ended as it ends when its need is met.
    EXPECT_TRUE(Person().MotiveChanges().empty());
    EXPECT_FALSE(Person().IsAsleep());

    ASSERT_GE(TickUntil([&] { return Module().GetObjectById(markerId) == nullptr; }, kWalkTicks), 0);
    EXPECT_EQ(PersonTile().x, kSpotX);
    EXPECT_EQ(PersonTile().y, kSpotY);
    *Person().GetMotive(stay.motive) = 50;
  }
}

TEST_F(PlayerGoHere, WithNothingWaitingAStayOfItsOwnGoesOn) {
  cXObject* television = Find(kTelevisionGuid);
  ASSERT_NE(television, nullptr);
  *Person().GetMotive(kMotiveFun) = -50;
  ASSERT_NO_FATAL_FAILURE(StartStay(*television, "Watch"));
  // Ten game minutes later it still watches, and the fun it brings rises.
  const float fun = *Person().GetMotive(kMotiveFun);
  EXPECT_EQ(TickUntil([&] { return !Running(*television); }, 300), -1);
  EXPECT_FALSE(Person().MotiveChanges().empty());
  EXPECT_GT(*Person().GetMotive(kMotiveFun), fun);
}

TEST_F(PlayerGoHere, CancellingTheRunningStayEndsIt) {
  cXObject* sofa = Find(kSofaLeftGuid);
  ASSERT_NE(sofa, nullptr);
  *Person().GetMotive(kMotiveComfort) = -50;
  ASSERT_NO_FATAL_FAILURE(StartStay(*sofa, "Sit"));
  ASSERT_TRUE(Person().CancelAction(Person().CurrentAction().serial));
  EXPECT_GE(TickUntil([&] { return !Running(*sofa); }, kGiveWayTicks), 0);
  EXPECT_TRUE(Person().MotiveChanges().empty());
}

// At its worst (-99 and below) a need interrupts anything, the player's
// walk included; a sleeper that worn out sleeps that off before it goes.
TEST_F(PlayerGoHere, ASleeperAtTheEndOfItsStrengthSleepsThatOffFirst) {
  cXObject* bed = Find(kBedGuid);
  ASSERT_NE(bed, nullptr);
  *Person().GetMotive(kMotiveEnergy) = -50;
  ASSERT_NO_FATAL_FAILURE(StartStay(*bed, "Sleep"));
  *Person().GetMotive(kMotiveEnergy) = -100;
  cXObject* marker = MarkerAt(kSpotX, kSpotY);
  ASSERT_NE(marker, nullptr);
  const int16_t markerId = marker->GetId();
  ASSERT_TRUE(Push(*marker, "Go here", kPlayerPriority));
  const int32_t waited = TickUntil([&] { return Person().CurrentAction().target == markerId; }, 600);
  ASSERT_GT(waited, 0);
  EXPECT_GT(waited, 30) << "it slept on a while";
  EXPECT_GT(*Person().GetMotive(kMotiveEnergy), -99.5f);
}

// A need at its worst ends a stay of another kind at once, with nothing
// in the queue: the person goes to see to it.
TEST_F(PlayerGoHere, ANeedAtItsWorstEndsAStayOfAnotherKind) {
  cXObject* television = Find(kTelevisionGuid);
  ASSERT_NE(television, nullptr);
  *Person().GetMotive(kMotiveFun) = -50;
  ASSERT_NO_FATAL_FAILURE(StartStay(*television, "Watch"));
  *Person().GetMotive(kMotiveBladder) = -100;
  EXPECT_GE(TickUntil([&] { return !Running(*television); }, kGiveWayTicks), 0);
  EXPECT_TRUE(Person().MotiveChanges().empty());
}

// Someone standing on the chosen tile is asked to step aside: it walks off
// and the walker ends on the very tile.
TEST_F(PlayerGoHere, SomeoneOnTheChosenTileStepsAsideForTheWalker) {
  std::string error;
  const int32_t x = kSpotX - 1, y = kSpotY;
  cXPerson* other = lot->AddPerson(x, y, 1, error);
  ASSERT_NE(other, nullptr) << error;
  // It chooses nothing for itself: only the request moves it.
  other->SetWord(kPersonAutonomyLevel, 0);
  cXObject* marker = MarkerAt(x, y);
  ASSERT_NE(marker, nullptr);
  const int16_t markerId = marker->GetId();
  ASSERT_TRUE(Push(*marker, "Go here", kPlayerPriority));
  ASSERT_GE(TickUntil([&] { return Module().GetObjectById(markerId) == nullptr; }, kWalkTicks), 0);
  const TileLocation at = PersonTile();
  EXPECT_EQ(at.x, x);
  EXPECT_EQ(at.y, y);
  const TileLocation aside = TileLocation::FromFine(other->GetPosition(), 1);
  EXPECT_NE(std::max(std::abs(aside.x - x), std::abs(aside.y - y)), 0) << aside.x << "," << aside.y;
  EXPECT_EQ(Person().GetErrorCode(), 0);
  EXPECT_EQ(other->GetErrorCode(), 0);
}

}  // namespace
