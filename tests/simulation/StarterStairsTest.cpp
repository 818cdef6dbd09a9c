// The stairs of the starter house on lot 3 (two storeys) carry people
// between the storeys as a door's two sides carry them between rooms: a
// person sent to a tile upstairs walks in, climbs, and stands there on
// level 2; sent back down it comes down the same way. A second staircase
// placed in that house turns a quarter at a time and climbs through no wall.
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
#include "support/StarterGuids.h"
#include "world/HeadlessLot.h"

namespace {

using namespace tova;

constexpr int32_t kPlayerPriority = 50;
// How long any walk through the house, stairs included, may take.
constexpr int32_t kWalkTicks = 6000;

class StarterStairs : public ::testing::Test, protected tova_test::StarterHouseWithPerson {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open("House03", 12, 18, 1)); }
  // The player's "Go here" onto a tile; true when the walk ended there
  // within the time a walk may take.
  bool GoHere(int32_t x, int32_t y, int32_t level) {
    std::string error;
    cXObject* marker = lot->AddObject(kStepAsideGuid, x, y, level, error);
    EXPECT_NE(marker, nullptr) << error;
    if (marker == nullptr) return false;
    const int16_t markerId = marker->GetId();
    int32_t key = -1;
    if (TreeTableData* table = marker->GetDefinition()->GetTreeTable())
      for (const TreeTableEntry& e : table->entries)
        if (e.name == "Go here") key = e.nameIndex;
    EXPECT_GE(key, 0);
    if (key < 0 || !Person().PushAction(QueuedAction::ForEntry(Person(), marker, key, kPlayerPriority))) return false;
    for (int32_t t = 0; t < kWalkTicks && lot->Module().GetObjectById(markerId) != nullptr; ++t) lot->Tick();
    const TileLocation at = Person().GetTile();
    return lot->Module().GetObjectById(markerId) == nullptr && at.x == x && at.y == y && at.level == level;
  }
};

TEST_F(StarterStairs, APersonClimbsToTheUpperStoreyAndComesBackDown) {
  struct Case {
    const char* what;
    int32_t x, y, level;
  };
  const Case cases[] = {
      {"the hall downstairs", 11, 9, 1},
      {"the parents' room upstairs, through the door at the stairs' head", 6, 8, 2},
      {"the far corner of the upper hall", 12, 10, 2},
      {"the living room downstairs", 5, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(GoHere(c.x, c.y, c.level)) << "ended on " << Person().GetTile().x << " " << Person().GetTile().y
                                           << " level " << Person().GetTile().level;
  }
}

// Where a staircase may stand: the hall downstairs of lot 3 holds the
// tiles; walls of the house stand between some of them. The staircase
// climbs along +y at facing 0 and is turned a quarter (two facings) a step.
TEST_F(StarterStairs, AStaircaseTurnsAndClimbsThroughNoWall) {
  struct Case {
    const char* what;
    int32_t x, y, quarters;
    int32_t code;  // 0: placed
  };
  const Case cases[] = {
      {"along the hall, its head on the upper hall's floor", 11, 10, 2, 0},
      {"its head beyond the outer wall upstairs", 10, 10, 0, 7},
      {"the outer wall between its foot and its flight", 10, 11, 0, 7},
      {"its head upstairs beyond the wall between the rooms", 10, 10, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    int32_t facing = -1;
    cXObject* stairs = lot->AddObject(tova_test::kStaircase, c.x, c.y, 1, error, [&](cXObject& o) {
      o.Rotate(c.quarters);
      facing = o.GetData(kDataDirection);
    });
    EXPECT_EQ(facing, (2 * c.quarters) % 8) << "turned by the rotation step its tree sets";
    if (c.code == 0) {
      ASSERT_NE(stairs, nullptr) << error;
      EXPECT_EQ(stairs->GetTile(), TileLocation::At(c.x, c.y, 1));
      lot->Module().DeleteObject(stairs->GetId());
    } else {
      EXPECT_EQ(stairs, nullptr);
      EXPECT_NE(error.find("(code " + std::to_string(c.code) + ")"), std::string::npos) << error;
    }
  }
}

}  // namespace
