// The cursor object: carrying an object or group, moving it over the lot
// and into the slots of what stands there, dropping and releasing it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeLot.h"
#include "StarterContent.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "resfile/IFFResFile2.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXCursorObject.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"

namespace {

using namespace tova;
using tova_test::FakeView;
using tova_test::FakeWorld;
using tova_test::ScratchDir;

using tova_test::kChair;
using tova_test::kTable;
using tova_test::kLamp;
using tova_test::kBench;

class Funds : public iGameShell {
 public:
  int32_t funds = 100;
  int32_t FamilyFunds() const override { return funds; }
};

// Tests with compiled starter content on a fake world and view. Members are destroyed in reverse
// order, so module goes first, while the folder, the world, the view and the cursor's definition
// it was given still exist; keep it declared last.
class Cursor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent((dir / "data").string()));
    folder.Init((dir / "data").string() + "/");
    module.SetLot(&world, &view);
    ObjectDefinitionRecord r;
    r.SetGuid(0x7E570009);
    r.SetWord(ObjectDefinitionRecord::kObjectType, 9);
    cursorDefinition = std::make_unique<ObjectDefinition>(nullptr, nullptr, r, "Cursor", 0, 128);
  }
  void TearDown() override { module.Clear(); }
  cXObject* Placed(uint32_t guid, int x, int y) {
    cXObject* o = module.GetObjectById(module.CreateObject(folder.FindByGUID(guid)));
    EXPECT_NE(o, nullptr);
    EXPECT_TRUE(o->CanPlace(At(x, y), 1, nullptr, 0)) << cXObject::PlaceFailureCode();
    o->Place(At(x, y), 1, nullptr, 0);
    return o;
  }
  cXCursorObject* Attach(cXObject* carried) {
    const int16_t id = module.AttachToCursor(carried ? carried->GetId() : 0, cursorDefinition.get(), 1);
    EXPECT_NE(id, 0);
    return static_cast<cXCursorObject*>(module.GetObjectById(id));
  }
  static FinePoint At(int x, int y) { return TileLocation::At(x, y, 1).GetCenterPoint(); }

  ScratchDir dir;
  ObjectFolder folder;
  FakeWorld world;
  FakeView view;
  std::unique_ptr<ObjectDefinition> cursorDefinition;
  ObjectModule module{&folder};
};

TEST_F(Cursor, AttachMoveAndDrop) {
  cXObject* chair = Placed(kChair, 5, 5);
  cXCursorObject* cursor = Attach(chair);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->GetTypeCode(), TypeCode("CURS"));
  EXPECT_EQ(cursor->GetCarried(), chair);
  EXPECT_EQ(view.cursor, cursor->GetId());
  EXPECT_TRUE(chair->GetStateFlags() & 1) << "held";
  EXPECT_TRUE(cursor->GetStateFlags() & kStateCreated);
  // Put back where it was, then moved along.
  EXPECT_TRUE(cursor->IsCarriedPlaced());
  cursor->Place(At(8, 8), 1, nullptr, 0);
  EXPECT_EQ(cXObject::PlaceFailureCode(), 0);
  EXPECT_EQ(chair->GetTile(), TileLocation::At(8, 8, 1));
  EXPECT_EQ(cursor->GetTile(), TileLocation::At(8, 8, 1));
  // Deleting the cursor is the drop. A chair that was put down stays where the last Place left it
  // and loses the held bit, and the view no longer names a cursor.
  module.DeleteObject(cursor->GetId());
  EXPECT_EQ(module.GetObjectById(chair->GetId()), chair);
  EXPECT_EQ(chair->GetTile(), TileLocation::At(8, 8, 1));
  EXPECT_FALSE(chair->GetStateFlags() & 1);
  EXPECT_EQ(view.cursor, 0);
  EXPECT_TRUE(module.GridCheck().empty());
}

TEST_F(Cursor, AnObjectNotPutDownIsDeletedWithTheCursor) {
  cXObject* chair = Placed(kChair, 5, 5);
  // Kept by value because the chair itself is deleted along with the cursor below.
  const int16_t chairId = chair->GetId();
  cXCursorObject* cursor = Attach(chair);
  world.water[tova_test::Key(TileLocation::At(9, 9, 1))] = true;
  // A refused tile does not leave the chair at 5,5: it is now off the lot. Deleting the cursor in
  // that state deletes the chair too, so the module ends with no objects.
  cursor->Place(At(9, 9), 1, nullptr, 0);
  EXPECT_EQ(cXObject::PlaceFailureCode(), kPlaceWater);
  EXPECT_FALSE(cursor->IsCarriedPlaced());
  EXPECT_FALSE(chair->IsOnLot());
  module.DeleteObject(cursor->GetId());
  EXPECT_EQ(module.GetObjectById(chairId), nullptr);
  EXPECT_EQ(module.ObjectCount(), 0);
}

TEST_F(Cursor, ReleaseLetsGoWithoutDropping) {
  cXObject* chair = Placed(kChair, 5, 5);
  cXCursorObject* cursor = Attach(chair);
  // LetGo breaks the link while the cursor object still exists: nothing is carried and the view's
  // cursor is 0 at once. The deletion after it then has no say over the chair.
  cursor->LetGo();
  EXPECT_EQ(cursor->GetCarried(), nullptr);
  EXPECT_EQ(view.cursor, 0);
  module.DeleteObject(cursor->GetId());
  EXPECT_EQ(module.GetObjectById(chair->GetId()), chair);
}

TEST_F(Cursor, ContainerTargeting) {
  cXObject* table = Placed(kTable, 5, 5);
  // The lamp takes a table top when the floor there is taken.
  cXObject* lamp = Placed(kLamp, 8, 8);
  cXCursorObject* cursor = Attach(lamp);
  // The table fills tile 5,5, so the lamp goes into slot 0 of the table instead of onto the floor.
  // It is in the slot already while carried, and deleting the cursor leaves it there.
  cursor->Place(At(5, 5), 1, nullptr, 0);
  EXPECT_EQ(cXObject::PlaceFailureCode(), 0);
  EXPECT_EQ(cursor->GetTargetContainer(), table->GetId());
  EXPECT_EQ(cursor->GetTargetSlot(), 0);
  EXPECT_EQ(lamp->GetContainer(), table);
  module.DeleteObject(cursor->GetId());
  EXPECT_EQ(table->GetObjectInSlot(0), lamp);

  struct Case {
    const char* what;
    int16_t kinds;
    int32_t code;
  };
  // Both chairs are sent to the table's tile and refused for different reasons: with 1 the table
  // on the floor is in the way, with 8 the place is not a counter.
  const Case cases[] = {{"floor only", 1, kPlaceOverlap}, {"counter only", 8, kPlaceCounterOnly}};
  for (const Case& c : cases) {
    cXObject* chair = Placed(kChair, 9, 9);
    chair->SetData(kDataSlotKinds, c.kinds);
    cXCursorObject* carrier = Attach(chair);
    carrier->Place(At(5, 5), 1, nullptr, 0);
    EXPECT_EQ(cXObject::PlaceFailureCode(), c.code) << c.what;
    EXPECT_FALSE(carrier->IsCarriedPlaced()) << c.what;
    // The chair was not put down, so deleting the cursor while it still held the chair would
    // delete both, and the chair's id is read right after. Letting go first keeps the chair alive
    // for its own deletion.
    carrier->LetGo();
    module.DeleteObject(carrier->GetId());
    module.DeleteObject(chair->GetId());
  }
}

TEST_F(Cursor, APurchaseBeyondTheFundsIsNotPlaced) {
  Funds funds;
  module.SetShell(&funds);
  const int16_t id = module.AttachNewObjectToCursor(folder.FindByGUID(kTable), cursorDefinition.get(), 1);
  ASSERT_NE(id, 0);
  auto* cursor = static_cast<cXCursorObject*>(module.GetObjectById(id));
  EXPECT_TRUE(cursor->IsPurchase());
  // The funds are compared at the time of each Place: the same cursor is refused with 100 and
  // accepted with 500, with no new attach between.
  cursor->Place(At(6, 6), 1, nullptr, 0);
  EXPECT_EQ(cXObject::PlaceFailureCode(), kPlaceCannotAfford);
  EXPECT_FALSE(cursor->IsCarriedPlaced());
  funds.funds = 500;
  cursor->Place(At(7, 6), 1, nullptr, 0);
  EXPECT_EQ(cXObject::PlaceFailureCode(), 0);
  EXPECT_TRUE(cursor->IsCarriedPlaced());
  // funds is local to this test while the module lives on until TearDown, so the pointer is taken
  // back here.
  module.SetShell(nullptr);
}

TEST_F(Cursor, CarriesAWholeGroupAndTurnsIt) {
  cXObject* bench = Placed(kBench, 5, 5);
  std::vector<cXObject*> parts;
  bench->GetGroup(parts);
  for (cXObject* p : parts) p->SetData(kDataRotationStep, 2);
  // Attaching one part takes the whole group: each of the two parts gets a cursor of its own, and
  // the cursors form a group too.
  cXCursorObject* cursor = Attach(parts[1]);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->GetCarried(), parts[1]);
  std::vector<cXObject*> cursors;
  cursor->GetGroup(cursors);
  ASSERT_EQ(cursors.size(), 2u);
  // Moving the first cursor moves its partner with it. Facing as placed, the second part lies one
  // tile further in x, so 8,8 gives 9,8.
  cursors[0]->Place(At(8, 8), 1, nullptr, 0);
  EXPECT_EQ(parts[1]->GetTile(), TileLocation::At(9, 8, 1));
  EXPECT_EQ(cursors[1]->GetTile(), TileLocation::At(9, 8, 1));
  // The turn keeps part 0 on 8,8 and swings the other half round it: its offset of +1 in x becomes
  // -1, which puts it on 7,8.
  cursor->RotateTo(4);
  EXPECT_EQ(parts[0]->GetData(kDataDirection), 4);
  module.DeleteObject(cursor->GetId());
  EXPECT_EQ(module.ObjectCount(), 2);
  EXPECT_EQ(parts[0]->GetTile(), TileLocation::At(8, 8, 1));
  EXPECT_EQ(parts[1]->GetTile(), TileLocation::At(7, 8, 1));
  // A cursor over the lot's outer ring of tiles refuses a group that
  // would stand on it.
  cursor = Attach(parts[0]);
  cursor->Place(At(1, 8), 1, nullptr, 0);  // facing 4, the second part falls on x 0
  EXPECT_EQ(cXObject::PlaceFailureCode(), kPlaceBorder);
  module.DeleteObject(cursor->GetId());
  EXPECT_EQ(module.ObjectCount(), 0) << "not put down: deleted";
}

// Older saves wrote a build tool's cursor (the bare walls cursor, or the buy
// cursor carrying a purchase or an object of the lot) as an object of the
// lot, which then never read back. Such a lot reads without the cursor; what
// it carried goes when it was made in the saved minute and the day's
// spending leaves its price unpaid, and stays otherwise, put down where it
// stands when it was written off the lot.
TEST_F(Cursor, ALotWrittenWithAToolsCursorReadsWithWhatTheFamilyOwns) {
  ObjectDefinition* wallCursor = folder.FindByName("Wall Cursor");
  ASSERT_NE(wallCursor, nullptr);
  const int32_t tablePrice = folder.FindByGUID(kTable)->GetRecord().Word(ObjectDefinitionRecord::kPrice);
  ASSERT_GT(tablePrice, 0);
  enum Hand { kBare, kPurchase, kOwnedOffLot };
  struct Case {
    const char* what;
    Hand hand;
    // What the loading module is told was spent in the day; -1 stands for not known, and the
    // purchase is then kept.
    int32_t spentToday;
    bool carriedStays;
    const char* repair;  // the start of what the module says of it
  };
  const Case cases[] = {
      {"the walls cursor", kBare, 0, false, nullptr},
      {"a purchase, nothing spent today", kPurchase, 0, false, "dropped, a purchase never paid for"},
      {"a purchase, spending below its price", kPurchase, tablePrice - 1, false, "dropped"},
      {"a purchase, its price spent today", kPurchase, tablePrice, true, "kept, as the day's spending"},
      {"a purchase, spending not known", kPurchase, -1, true, "kept, as the day's spending is not known"},
      {"an owned table off the lot", kOwnedOffLot, 0, true, "kept, made before the saved minute"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake world is shared by the rounds and by both modules, so it is emptied here and again
    // before the load; objects left from before could stand in the way of the new ones.
    world.objects.clear();
    // The clock at 01:00 as the lot's own objects are made, 07:00 as it is saved.
    std::array<int16_t, kSimulatorGlobalCount> globals{};
    globals[0] = 1;
    globals[1] = 15;
    globals[7] = 6;
    globals[8] = 1997;
    module.SetGlobals(globals.data());
    const int16_t chair = Placed(kChair, 5, 5)->GetId();
    const int16_t owned = c.hand == kOwnedOffLot ? Placed(kTable, 9, 9)->GetId() : 0;
    // Only the hour moves, from 1 to 7. The table placed above is thus older than the saved
    // minute, while a purchase made below falls in it, which is what tells the two apart.
    globals[0] = 7;
    int16_t carried = 0;
    if (c.hand == kPurchase) {
      auto* cursor = static_cast<cXCursorObject*>(
          module.GetObjectById(module.AttachNewObjectToCursor(folder.FindByGUID(kTable), wallCursor, 1)));
      ASSERT_NE(cursor, nullptr);
      carried = cursor->GetCarried()->GetId();
    } else {
      ASSERT_NE(module.AttachToCursor(owned, wallCursor, 1), 0);
      carried = owned;
    }
    // Where the older save's cursor could not put it down, it was written
    // off the lot.
    if (c.hand == kOwnedOffLot) module.GetObjectById(owned)->RemoveFromWorld();
    const std::string path = (dir / (std::string("older") + std::to_string(&c - cases) + ".iff")).string();
    IFFResFile2 file;
    ASSERT_EQ(file.Create(path), 0);
    ASSERT_EQ(file.Open(path), 0);
    ASSERT_EQ(module.Save(file, ObjectModule::kSaveVersion), 0);
    module.Clear();
    world.objects.clear();

    ObjectModule loaded(&folder);
    loaded.SetLot(&world, &view);
    loaded.SetGlobals(globals.data());
    // Has to be set before Load, which decides whether a purchase was paid: with a price of P,
    // spending of P - 1 drops the table and P keeps it.
    loaded.SetSpentToday(c.spentToday);
    ASSERT_EQ(loaded.Load(file, ObjectModule::kSaveVersion), 0) << loaded.LoadProblem();
    file.Close();
    int cursors = 0;
    for (cXObject* o = loaded.FirstObject(); o != nullptr; o = o->GetNext()) cursors += o->IsCursor() ? 1 : 0;
    EXPECT_EQ(cursors, 0);
    ASSERT_NE(loaded.GetObjectById(chair), nullptr);
    EXPECT_EQ(loaded.GetObjectById(chair)->GetTile(), TileLocation::At(5, 5, 1));
    if (c.hand != kBare) {
      // (A dropped object's id may go to an automatic object made after.)
      cXObject* o = loaded.GetObjectById(carried);
      // An id alone does not prove that the table survived, so anything else found under it counts
      // as gone.
      if (o != nullptr && o->GetDefinition()->GetGUID() != kTable) o = nullptr;
      EXPECT_EQ(o != nullptr, c.carriedStays);
      if (o != nullptr && c.hand == kOwnedOffLot) EXPECT_TRUE(o->IsOnLot()) << "put down where it stands";
    }
    if (c.repair == nullptr) {
      EXPECT_TRUE(loaded.CursorRepairs().empty());
    } else {
      ASSERT_FALSE(loaded.CursorRepairs().empty());
      EXPECT_NE(loaded.CursorRepairs().front().find(c.repair), std::string::npos) << loaded.CursorRepairs().front();
    }
    loaded.Clear();
    // globals ends with this round, so the module must not be left with its address.
    module.SetGlobals(nullptr);
  }
}

}  // namespace
