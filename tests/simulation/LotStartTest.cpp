// A family's lot as it opens, headless on a copy of the build's data root:
// the members the lot lacks are made and then placed at its entry. Made
// before they stand anywhere, they choose nothing; standing on the lot,
// each walks to what it chose within the first game minutes, and no walk of
// theirs has failed.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "support/CopyDataRoot.h"
#include "support/ScratchDir.h"
#include "world/HeadlessLot.h"

namespace {

using namespace tova;

TEST(LotStart, MembersMadeForTheLotChooseOnlyOnceTheyStandOnIt) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string() + "/";
  ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot(), root));
  // The Smiths (family 2) live on lot 1, which holds no people of its own.
  HeadlessLot lot(root);
  ASSERT_TRUE(lot.UseHeadlessGait());
  std::string error;
  ASSERT_TRUE(lot.LoadFamily(2, error)) << error;

  std::map<cXPerson*, TileLocation> start;
  for (cXObject* o = lot.Module().FirstObject(); o != nullptr; o = o->GetNext()) {
    if (!o->IsPerson()) continue;
    auto* person = static_cast<cXPerson*>(o);
    ASSERT_TRUE(person->IsOnLot());
    EXPECT_EQ(person->Word(kPersonRouteFailure), 0) << person->GetName() << ": a walk failed before the lot began";
    start[person] = person->GetTile();
  }
  ASSERT_EQ(start.size(), 2u);

  // Five game minutes.
  for (int tick = 0; tick < 150; ++tick) {
    lot.Tick();
    for (const auto& [person, tile] : start) {
      ASSERT_EQ(person->Word(kPersonRouteFailure), 0) << person->GetName() << " at tick " << tick;
    }
  }
  for (const auto& [person, tile] : start) {
    EXPECT_TRUE(person->CurrentAction().HasTarget()) << person->GetName();
    EXPECT_FALSE(person->GetTile() == tile) << person->GetName() << " still stands where the lot placed it";
  }
}

}  // namespace
