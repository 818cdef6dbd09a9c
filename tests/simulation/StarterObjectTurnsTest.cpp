// Which starter objects a player can turn: every piece of furniture the buy
// catalogue sells, and the build items, set a rotation step of a quarter
// turn (two facings) in their init trees, so `,` and `.` on the cursor turn
// them; the lot's own machinery (the controller, markers, cursors) keeps 0
// and never turns. Every part of a group turns with its lead.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StarterContent.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "support/ScratchDir.h"
#include "world/HeadlessLot.h"

namespace {

using namespace tova;

class StarterObjectTurns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tova_test::OpenStarterHouse((dir.Path() / "data").string(), "House01", lot));
  }

  // Made from its definition (its init trees run on every part), turned one
  // step and taken away again: each part's rotation step and its facing
  // after the turn.
  struct Turned {
    std::vector<int16_t> steps, facings;
  };
  Turned MakeAndTurn(ObjectDefinition* definition) {
    Turned turned;
    const int16_t id = lot->Module().CreateObject(definition);
    cXObject* o = id != 0 ? lot->Module().GetObjectById(id) : nullptr;
    EXPECT_NE(o, nullptr) << definition->GetName();
    if (o == nullptr) return turned;
    std::vector<cXObject*> group;
    o->GetGroup(group);
    for (cXObject* part : group) turned.steps.push_back(part->GetData(kDataRotationStep));
    o->Rotate(1);
    for (cXObject* part : group) turned.facings.push_back(part->GetData(kDataDirection));
    lot->Module().DeleteObject(id);
    return turned;
  }

  tova_test::ScratchDir dir;
  std::unique_ptr<HeadlessLot> lot;
};

TEST_F(StarterObjectTurns, FurnitureTurnsAQuarterAndTheLotsMachineryNever) {
  // Name -> the rotation step every part should carry.
  const std::map<std::string, int16_t> expected = {
      // Furniture a player buys and places.
      {"Single Bed", 2}, {"Garden Bench", 2}, {"Bookcase", 2}, {"Dining Chair", 2}, {"Fridge", 2},
      {"Floor Lamp", 2}, {"Mailbox", 2}, {"Harbour at Dusk", 2}, {"Sunflowers in a Jug", 2},
      {"Potted Fern", 2}, {"Rubber Plant", 2}, {"Shower", 2}, {"Sofa", 2}, {"Dining Table", 2},
      {"Telephone", 2}, {"Television", 2}, {"Toilet", 2},
      // Build mode's items.
      {"Plain Door", 2}, {"Archway", 2}, {"Sash Window", 2}, {"Picture Window", 2}, {"Oak Staircase", 2},
      {"Brick Fireplace", 2},
      // The lot's machinery and what objects make for themselves.
      {"Unknown Object", 0}, {"Lot Controller", 0}, {"Step Aside Marker", 0},
      {"Ticker", 0}, {"Greeter", 0}, {"Tutorial", 0},
      {"Dispenser", 0}, {"Cup", 0}, {"Patio Stone", 0},
  };
  std::map<std::string, bool> seen;
  ObjectFolder& catalogue = lot->Catalogue();
  for (int i = 0; i < catalogue.GetDefinitionCount(); ++i) {
    ObjectDefinition* definition = catalogue.GetDefinition(i);
    if (definition->IsPerson() || definition->IsGroupPart()) continue;
    const auto want = expected.find(definition->GetName());
    if (want == expected.end()) continue;
    SCOPED_TRACE(definition->GetName());
    seen[definition->GetName()] = true;
    const Turned turned = MakeAndTurn(definition);
    ASSERT_FALSE(turned.steps.empty());
    for (size_t p = 0; p < turned.steps.size(); ++p) {
      SCOPED_TRACE("part " + std::to_string(p));
      EXPECT_EQ(turned.steps[p], want->second);
      EXPECT_EQ(turned.facings[p], want->second) << "one step on turns it by its rotation step";
    }
  }
  for (const auto& [name, step] : expected) EXPECT_TRUE(seen[name]) << name << " is in the starter catalogue";
}

// Whatever the buy catalogue lists (a buy category in its second mask) a
// player can turn to face the way the room asks.
TEST_F(StarterObjectTurns, EverythingTheBuyCatalogueSellsTurns) {
  ObjectFolder& catalogue = lot->Catalogue();
  int sold = 0;
  for (int i = 0; i < catalogue.GetDefinitionCount(); ++i) {
    ObjectDefinition* definition = catalogue.GetDefinition(i);
    if (definition->IsPerson() || definition->IsGroupPart()) continue;
    if (definition->GetRecord().Word(ObjectDefinitionRecord::kCatalogMask2) == 0) continue;
    SCOPED_TRACE(definition->GetName());
    ++sold;
    const Turned turned = MakeAndTurn(definition);
    ASSERT_FALSE(turned.steps.empty());
    for (int16_t step : turned.steps) EXPECT_EQ(step, 2);
  }
  EXPECT_GE(sold, 15);
}

}  // namespace
