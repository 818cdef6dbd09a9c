// The starter objects on a lot: their init trees make them stand on bare
// ground, the table holds things in its two slots, and lotobjects places,
// saves and loads them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeLot.h"
#include "gamedata/ObjectFolder.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXMTObject.h"
#include "StarterContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"

namespace {

using namespace tova;
using tova_test::FakeView;
using tova_test::FakeWorld;
using tova_test::ProgramRun;
using tova_test::RunProgram;
using tova_test::ScratchDir;

using tova_test::kChair;
using tova_test::kTable;
using tova_test::kLamp;
using tova_test::kBench;

// Compiles the starter content into a scratch directory, reads its definitions through the folder
// and gives the module a fake world and view, so each test begins with no objects. The module is
// declared last and is therefore destroyed first, while the folder, world and view it was given
// still exist.
class StarterLot : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure inside the helper only leaves the helper. The wrapper makes it end SetUp
    // too, so no test runs on content that was not compiled.
    ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(root()));
    folder.Init(root() + "/");
    module.SetLot(&world, &view);
  }
  std::string root() const { return (dir / "data").string(); }
  // Id 0 means that no object was made. The check is an EXPECT because ASSERT needs a function
  // returning void. The pointer returned is good only until the module deletes the object.
  cXObject* Create(uint32_t guid) {
    const int16_t id = module.CreateObject(folder.FindByGUID(guid));
    EXPECT_NE(id, 0);
    return module.GetObjectById(id);
  }
  // The centre of a tile on level 1, the level on which these tests place things.
  static FinePoint At(int x, int y) { return TileLocation::At(x, y, 1).GetCenterPoint(); }

  ScratchDir dir;
  ObjectFolder folder;
  FakeWorld world;
  FakeView view;
  ObjectModule module{&folder};
};

TEST_F(StarterLot, InitTreesLetTheObjectsStandOnBareGround) {
  for (uint32_t guid : {kChair, kTable, kLamp}) {
    cXObject* o = Create(guid);
    EXPECT_EQ(o->GetErrorCode(), 0) << std::hex << guid;
    EXPECT_EQ(o->GetData(kDataPlacement), 0x0103);
    EXPECT_EQ(o->GetData(kDataMovement), 10);
    // CanPlace only asks and nothing is placed here, so the three objects can be tried one after
    // another on the same tile.
    EXPECT_TRUE(o->CanPlace(At(5, 5), 1, nullptr, 0)) << cXObject::PlaceFailureCode();
  }
}

// One table goes through its whole life as a container: the reasons it refuses a thing, the links
// made on both sides when it takes one, and what moving and deleting it does to its contents. The
// steps build on each other, since each refusal is cleared away to let the next one show.
TEST_F(StarterLot, Containers) {
  cXObject* table = Create(kTable);
  cXObject* lamp = Create(kLamp);
  cXObject* chair = Create(kChair);
  ASSERT_EQ(table->SlotCount(), 2);
  table->Place(At(5, 5), 1, nullptr, 0);
  EXPECT_TRUE(lamp->CanPlace(At(5, 5), 1, table, 0));
  struct Case {
    const char* what;
    cXObject* object;
    int32_t slot;
    int32_t code;
  };
  // The chair accepts only the floor; the lamp the floor and table tops.
  const Case cases[] = {
      {"no such slot", lamp, 2, kPlaceNoSuchSlot},
      {"wrong kind", chair, 0, kPlaceWrongKind},
  };
  // The failure code is static and shared by all objects, so it has to be read before another
  // CanPlace. Slot 2 is the first number out of range, as the two slots are 0 and 1.
  for (const Case& c : cases) {
    EXPECT_FALSE(c.object->CanPlace(At(5, 5), 1, table, c.slot)) << c.what;
    EXPECT_EQ(cXObject::PlaceFailureCode(), c.code) << c.what;
  }
  // The lamp grows past what the table can carry. Raising the capacity to the same 3 below makes
  // it fit again, so the next refusal can only come from the non-blocking flag.
  lamp->SetData(kDataSize, 3);
  EXPECT_FALSE(lamp->CanPlace(At(5, 5), 1, table, 0));
  EXPECT_EQ(cXObject::PlaceFailureCode(), kPlaceTooBig);
  table->SetData(kDataCapacity, 3);
  lamp->SetData(kDataFlags, kFlagNonBlocking);
  EXPECT_FALSE(lamp->CanPlace(At(5, 5), 1, table, 0));
  EXPECT_EQ(cXObject::PlaceFailureCode(), kPlaceNonBlockingSlot);
  // With the flag gone and size 3 against capacity 3, the lamp can go into slot 1.
  lamp->SetData(kDataFlags, 0);

  lamp->Place(At(5, 5), 1, table, 1);
  // The link is held on both sides: the slot knows the lamp, and the lamp knows its container both
  // as a pointer and in its data words, as an id and a slot number.
  EXPECT_EQ(table->GetObjectInSlot(1), lamp);
  EXPECT_EQ(lamp->GetContainer(), table);
  EXPECT_EQ(lamp->GetData(kDataContainer), table->GetId());
  EXPECT_EQ(lamp->GetData(kDataSlotIndex), 1);
  cXObject* second = Create(kLamp);
  EXPECT_FALSE(second->CanPlace(At(5, 5), 1, table, 1));
  EXPECT_EQ(cXObject::PlaceFailureCode(), kPlaceOverlap);
  EXPECT_EQ(cXObject::ObjectInTheWay(), lamp);

  // A chain of containers back to the object itself.
  cXObject* inner = Create(kTable);
  // The inner table must accept the other table's slot before the two can be nested; only then is
  // there a chain to close.
  inner->SetData(kDataSlotKinds, 1 | 4);
  inner->Place(At(5, 5), 1, table, 0);
  // Slot 0 of the inner table is empty, so the overlap code comes from the circle of containers
  // and not from an occupied slot.
  EXPECT_FALSE(table->CanPlace(At(5, 5), 1, inner, 0));
  EXPECT_EQ(cXObject::PlaceFailureCode(), kPlaceOverlap);

  // Moving the table moves and redraws what it holds.
  lamp->SetRedrawState(0);
  // The redraw state was set to 0 just before, so the 1 read afterwards must come from this move.
  table->Place(At(9, 4), 1, nullptr, 0);
  EXPECT_EQ(lamp->GetPosition(), At(9, 4));
  EXPECT_EQ(inner->GetPosition(), At(9, 4));
  EXPECT_EQ(lamp->GetRedrawState(), 1);
  EXPECT_EQ(table->GetObjectInSlot(1), lamp) << "still in its slot";
  EXPECT_TRUE(module.GridCheck().empty());

  // Deleting the table deletes its contents.
  const int16_t lampId = lamp->GetId(), innerId = inner->GetId();
  // The ids were noted first because the lamp and inner pointers must not be used once the table
  // is gone.
  module.DeleteObject(table->GetId());
  EXPECT_EQ(module.GetObjectById(lampId), nullptr);
  EXPECT_EQ(module.GetObjectById(innerId), nullptr);
  // The chair and the second lamp still exist in the module but were never placed, so the world
  // has nothing left in it.
  EXPECT_TRUE(world.objects.empty());
}

// The lamp stands in slot 1 of a table that itself stands in slot 0 of another, so heights and
// contents have to be worked out through two levels.
TEST_F(StarterLot, SlotHeightsDistancesAndContents) {
  cXObject* table = Create(kTable);
  cXObject* inner = Create(kTable);
  cXObject* lamp = Create(kLamp);
  table->Place(At(5, 5), 1, nullptr, 0);
  inner->SetData(kDataSlotKinds, 1 | 4);
  inner->Place(At(5, 5), 1, table, 0);
  lamp->Place(At(5, 5), 1, inner, 1);
  const float top = table->SlotHeight(0);
  EXPECT_GT(top, 0);
  EXPECT_FLOAT_EQ(inner->SlotHeight(1), 2 * top) << "its own slot on top of the slot that holds it";
  EXPECT_EQ(table->SlotHeight(2), 0) << "no such slot";

  cXObject* chair = Create(kChair);
  chair->Place(At(8, 9), 1, nullptr, 0);
  // From (5,5) to (8,9) is 3 tiles by 4, hence 5. One level up adds a height of 20 tiles: the root
  // of 25 + 400, about 20.6.
  EXPECT_FLOAT_EQ(table->DistanceTo(*chair), 5.0f);
  chair->SetLevel(2);
  EXPECT_FLOAT_EQ(table->DistanceTo(*chair), std::sqrt(25.0f + 400.0f));

  EXPECT_EQ(table->GetContentsMaxValue(), 1000);
  lamp->SetShowId(true);
  // The lamp is not held by this table directly but by the inner one, so its answer has to come up
  // through both.
  EXPECT_EQ(table->GetContentsMaxValue(), INT_MAX) << "what it holds answers";
}

TEST_F(StarterLot, TheBenchIsAGroupOfTwoParts) {
  cXObject* lead = Create(kBench);
  ASSERT_TRUE(lead->IsGroupPart());
  std::vector<cXObject*> group;
  lead->GetGroup(group);
  ASSERT_EQ(group.size(), 2u);
  EXPECT_EQ(group[0], lead);
  EXPECT_EQ(lead->GetData(kDataValue), 150) << "the master's price";
  for (cXObject* part : group) {
    EXPECT_EQ(part->GetData(kDataPlacement), 0x0103);
    EXPECT_TRUE(part->GetStateFlags() & kStateCreated);
  }
  ASSERT_TRUE(lead->CanPlace(At(5, 5), 1, nullptr, 0)) << cXObject::PlaceFailureCode();
  // Only the lead is given a place; the other part follows to the next tile along x, from (5,5) to
  // (6,5).
  lead->PlaceAndNotify(At(5, 5), 1, nullptr, 0);
  EXPECT_EQ(group[1]->GetTile(), TileLocation::At(6, 5, 1));
  lead->SetState(3);
  EXPECT_EQ(group[1]->GetStateFlags() & kStateMask, 3u) << "every part";
  EXPECT_FALSE(lead->IsWallObject());
  // The bit is set on the second part while the question goes to the lead, which shows that the
  // answer takes in the whole group. The word is then put back so the wall placement word is
  // tested alone.
  group[1]->SetData(kDataPlacement, static_cast<int16_t>(group[1]->GetData(kDataPlacement) | 0x0800));
  EXPECT_TRUE(lead->IsWallObject()) << "parts differ in word 42 bit 0x0800";
  group[1]->SetData(kDataPlacement, 0x0103);
  group[1]->SetData(kDataWallPlacement, 4);
  EXPECT_TRUE(lead->IsWallObject());
  group[1]->SetData(kDataWallPlacement, 0);
  // With the lead at x 14 the second part would stand at x 15, and the group is refused as a
  // whole.
  EXPECT_FALSE(lead->CanPlace(At(14, 5), 1, nullptr, 0));
  EXPECT_EQ(cXObject::PlaceFailureCode(), kPlaceBorder);
  // The part deleted is not the lead, yet both must go.
  module.DeleteObject(group[1]->GetId());
  EXPECT_EQ(module.ObjectCount(), 0);
  EXPECT_TRUE(world.objects.empty());
}

// Turned to direction 2, the second part lies along y at (5,6) instead of along x. The listing
// must be the same after a save and a load, ids and order included.
TEST_F(StarterLot, ATurnedBenchComesBackFromTheLot) {
  const std::string lot = (dir / "bench.iff").string();
  const ProgramRun made = RunProgram("lotobjects", {"--data", root(), "--size", "16", "--place", "0x4C3A1004", "5",
                                                    "5", "1", "2", "--save", lot});
  ASSERT_EQ(made.code, 0) << made.err;
  // Cuts off the lines about placing that come before the listing, which a plain load does not
  // print. Without a listing, find gives npos and substr throws.
  const std::string objects = made.out.substr(made.out.find("object "));
  EXPECT_EQ(objects,
            "object 3 \"Garden Bench - right\" (5,6) L1 dir 2 in 0/-1\n"
            "object 2 \"Garden Bench - left\" (5,5) L1 dir 2 in 0/-1\n"
            "object 1 \"Lot Controller\" (-1,-1) L1 dir 0 in 0/-1\n"
            "objects 3\n");
  const ProgramRun loaded = RunProgram("lotobjects", {"--data", root(), "--load", lot});
  ASSERT_EQ(loaded.code, 0) << loaded.err;
  EXPECT_EQ(loaded.out, objects);
  // Deleting one part of the loaded group takes the other with it.
  const ProgramRun deleted = RunProgram("lotobjects", {"--data", root(), "--load", lot, "--delete", "3"});
  EXPECT_EQ(deleted.out.find("Garden Bench"), std::string::npos) << deleted.out;
}

TEST_F(StarterLot, AutomaticObjectsAreKeptOneEach) {
  module.CreateAutomaticObjects();
  ASSERT_NE(module.GetSpecialObjectId(), 0);
  const int16_t first = module.GetSpecialObjectId();
  EXPECT_EQ(module.GetObjectById(first)->GetDefinition()->GetGUID(), kSpecialObjectGuid);
  module.CreateObject(folder.FindByGUID(kSpecialObjectGuid));
  EXPECT_EQ(module.ObjectCount(), 2);
  module.CreateAutomaticObjects();
  EXPECT_EQ(module.ObjectCount(), 1) << "the extra one is deleted";
  // Which of the two is kept is left open; the special id only has to lead to an object that still
  // exists.
  EXPECT_NE(module.GetObjectById(module.GetSpecialObjectId()), nullptr);
}

// A picture hangs only where a whole wall stands behind it (its back is the
// tile's -x side when it faces 0), so the view counts it with the wall
// objects and lowers it with its wall.
TEST_F(StarterLot, APictureHangsOnlyOnAWallBehindIt) {
  EXPECT_TRUE(Create(0x4C3A10BC)->IsWallObject());
  const std::string source = std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/House01.lot";
  // Compiles the house into the same data root as the starter objects, since lotobjects needs both
  // from there.
  const ProgramRun house = tova_test::CompileContent({"--out", root(), source});
  ASSERT_EQ(house.code, 0) << house.err;
  struct Case {
    const char* x;
    const char* y;
    const char* facing;
    const char* result;
  };
  // The starter house's walls run along x 3, 8 and 13 and along y 3 and 11.
  const Case cases[] = {
      {"3", "5", "0", "-> id"},    // the left room's outer wall behind it
      {"12", "6", "4", "-> id"},   // turned round, against the right wall
      {"5", "5", "0", "-> code 6"},   // the middle of the room
      {"12", "5", "0", "-> code 6"},  // its back to the open room
  };
  // Each run loads the house afresh and saves nothing, so a picture hung in one case is not there
  // in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y + " facing " + c.facing);
    const ProgramRun run = RunProgram("lotobjects", {"--data", root(), "--load", root() + "/UserData/Houses/House01.iff",
                                                     "--place", "0x4C3A10BC", c.x, c.y, "1", c.facing});
    // A refused placement still exits with 0; the refusal shows only in the printed code.
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string line = std::string("place 0x4C3A10BC (") + c.x + "," + c.y + ") L1 " + c.result;
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
  }
}

TEST_F(StarterLot, LotobjectsPlacesSavesAndLoads) {
  const std::string lot = (dir / "lot.iff").string();
  // No level or direction is given here, and the listing below shows what they default to: level
  // 1, direction 0.
  const ProgramRun made = RunProgram("lotobjects", {"--data", root(), "--size", "16", "--place", "0x4C3A1001", "5", "5",
                                                    "--place", "0x4C3A1003", "8", "8", "--place", "0x4C3A1002", "0",
                                                    "3", "--save", lot});
  ASSERT_EQ(made.code, 0) << made.err;
  // The Lot Controller already has id 1, so the first object placed gets 2. The table refused at x
  // 0 leaves nothing behind, and the listing ends at three objects.
  EXPECT_NE(made.out.find("place 0x4C3A1001 (5,5) L1 -> id 2\n"), std::string::npos) << made.out;
  EXPECT_NE(made.out.find("place 0x4C3A1003 (8,8) L1 -> id 3\n"), std::string::npos) << made.out;
  EXPECT_NE(made.out.find("place 0x4C3A1002 (0,3) L1 -> code 1\n"), std::string::npos) << made.out;
  const std::string objects = made.out.substr(made.out.find("object "));
  EXPECT_EQ(objects,
            "object 3 \"Floor Lamp\" (8,8) L1 dir 0 in 0/-1\n"
            "object 2 \"Dining Chair\" (5,5) L1 dir 0 in 0/-1\n"
            "object 1 \"Lot Controller\" (-1,-1) L1 dir 0 in 0/-1\n"
            "objects 3\n");
  const ProgramRun loaded = RunProgram("lotobjects", {"--data", root(), "--load", lot});
  ASSERT_EQ(loaded.code, 0) << loaded.err;
  EXPECT_EQ(loaded.out, objects);
  const ProgramRun deleted = RunProgram("lotobjects", {"--data", root(), "--load", lot, "--delete", "2"});
  EXPECT_EQ(deleted.out.find("Dining Chair"), std::string::npos) << deleted.out;
  // A size for a new lot and a lot to load exclude each other, which exits with 2. A missing file
  // must fail too, but with no particular code.
  EXPECT_EQ(RunProgram("lotobjects", {"--data", root(), "--size", "16", "--load", lot}).code, 2);
  EXPECT_NE(RunProgram("lotobjects", {"--data", root(), "--load", (dir / "none.iff").string()}).code, 0);
}

}  // namespace
