// The stairs of the starter house on lot 3 (two storeys) carry people
// between the storeys as a door's two sides carry them between rooms: a
// person sent to a tile upstairs walks in, climbs, and stands there on
// level 2; sent back down it comes down the same way.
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
      {"the living room downstairs", 6, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(GoHere(c.x, c.y, c.level)) << "ended on " << Person().GetTile().x << " " << Person().GetTile().y
                                           << " level " << Person().GetTile().level;
  }
}

}  // namespace
