// What people read of the starter content: the autonomy constants, the
// curve and mood tables, the person's interrupting entry, the step-aside
// marker and objects that advertise motives.
#include <gtest/gtest.h>

#include "FakeLot.h"
#include "StarterContent.h"
#include "gamedata/FloatConstants.h"
#include "gamedata/MotiveCurveSet.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/ResFileSource.h"
#include "gamedata/TreeTableData.h"
#include "resfile/IFFResFile2.h"
#include "simulation/ObjectModule.h"
#include "simulation/TreeTableServices.h"
#include "simulation/people/AutonomyConstants.h"
#include "simulation/people/MoodTables.h"
#include "simulation/people/cXPerson.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"

namespace {

using namespace tova;
using tova_test::ScratchDir;

using tova_test::kChair;
using tova_test::kTable;

// Each test gets the starter content freshly compiled into its own scratch directory, then reads
// it two ways: through the catalogue in `folder`, and through `global`, which reads the global
// file directly. `module` makes objects from the catalogue's definitions with no lot loaded.
class StarterPeople : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure inside the helper returns only from the helper; the wrapper stops SetUp too,
    // so nothing below opens half-made content.
    ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(root()));
    // The services go in before Init, since the start-up check of tree operands runs only when the
    // folder has them.
    folder.SetServices(&services);
    folder.Init(root() + "/");
    ASSERT_EQ(globalFile.Open(root() + "/GameData/Global/Global.iff"), 0);
  }
  void TearDown() override {
    // Objects go while the folder holding their definitions still stands.
    module.Clear();
    globalFile.Close();
  }
  std::string root() const { return (dir / "data").string(); }

  // The order matters: `global` and `module` take the addresses of members declared above them,
  // and destruction runs in reverse, so the directory goes last.
  ScratchDir dir;
  TreeTableServices services{nullptr};
  ObjectFolder folder;
  IFFResFile2 globalFile;
  ResFileSource global{&globalFile};
  ObjectModule module{&folder};
};

TEST_F(StarterPeople, TheGlobalFileHoldsTheAutonomyAndMoodTables) {
  FloatConstants constants;
  ASSERT_EQ(constants.Load(global, AutonomyConstantsClient::kTableId), kResOK);
  EXPECT_EQ(constants.Entries().size(), 12u);
  EXPECT_FLOAT_EQ(constants.Get("min autonomy score for sitting", -1, false), 0.2f);
  EXPECT_FLOAT_EQ(constants.Get("random selection count", -1, false), 10);

  MoodTables tables;
  tables.Load(global);
  EXPECT_EQ(tables.For(false).size(), 8u);
  EXPECT_EQ(tables.For(true).size(), 5u);
  EXPECT_EQ(tables.For(false).front().motiveIndex, kMotiveEnergy);
  EXPECT_FLOAT_EQ(tables.For(false).front().Evaluate(-100), 3);

  MotiveCurveSet resident;
  // Tables 501 and 503 must differ: at motive 0 their first curves give -20 and -30, so loading
  // the same table for both would fail here.
  resident.LoadCurves(global, 501);
  EXPECT_FLOAT_EQ(resident.Curve(0).Evaluate(0), -20);
  MotiveCurveSet child;
  child.LoadCurves(global, 503);
  EXPECT_FLOAT_EQ(child.Curve(0).Evaluate(0), -30);
}

TEST_F(StarterPeople, ThePersonCanBeInterruptedAndObjectsAdvertise) {
  TreeTableData* person = folder.GetTemplatePersonDefinition()->GetTreeTable();
  ASSERT_NE(person, nullptr);
  ASSERT_NE(person->FindByNumber(kInterruptEntryKey), nullptr);
  const TreeTableEntry* interrupt = person->FindByNumber(kInterruptEntryKey);
  EXPECT_EQ(interrupt->name, "!Interrupt");
  // The person's own entries (answering a talk, being interrupted) are
  // pushed by trees and starred, so no menu and no choice offers them.
  for (const TreeTableEntry& e : person->entries) {
    // Comparing two truths checks both ways: "Talk" must lack the flag, and any other entry must
    // carry it.
    EXPECT_EQ((e.flags & TreeTableEntry::kFlagBangName) != 0, e.name != "Talk") << e.name;
  }
  for (uint32_t guid : {kChair, kTable}) {
    TreeTableData* table = folder.FindByGUID(guid)->GetTreeTable();
    ASSERT_NE(table, nullptr);
    bool advertises = false;
    for (const TreeTableEntry& e : table->entries) {
      for (int m : MotiveCurveSet::kMotiveIndexes) {
        // An entry may hold fewer motives than the index asks for, so the size is tested first.
        // One nonzero base in any entry is enough.
        if (static_cast<size_t>(m) < e.motives.size() && e.motives[static_cast<size_t>(m)].base != 0) advertises = true;
      }
    }
    EXPECT_TRUE(advertises) << std::hex << guid;
  }
}

TEST_F(StarterPeople, APersonAskedToStepAsideGetsTheMarkersWalk) {
  // Lets the module build a cXPerson for a person's definition, which the cast below relies on.
  cXPerson::Register();
  ObjectDefinition* marker = folder.FindByGUID(kStepAsideGuid);
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(marker->GetTreeTable(), nullptr);
  ASSERT_NE(marker->GetTreeTable()->FindByNumber(kStepAsideEntryKey), nullptr);
  const int16_t id = module.CreateObject(folder.GetTemplatePersonDefinition());
  ASSERT_NE(id, 0);
  auto* person = dynamic_cast<cXPerson*>(module.GetObjectById(id));
  ASSERT_NE(person, nullptr);
  ASSERT_TRUE(person->AskToStepAside(70));
  ASSERT_EQ(person->QueuedCount(), 1);
  // The test makes no marker itself: the queued action names its target by id, and the module
  // turns that into the object.
  cXObject* made = module.GetObjectById(person->GetQueuedAction(0)->target);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetDefinition(), marker);
  // Its first slot is the ring to step aside to; the other two serve "Go here".
  ASSERT_EQ(made->RoutingSlots().size(), 3u);
  EXPECT_EQ(made->RoutingSlots()[0].flags, 0x2155);
  EXPECT_TRUE(person->HasStepAsideAction());
  // The maker is static, so it would otherwise outlast this fixture and reach later tests in the
  // same process.
  ObjectModule::SetPersonMaker(nullptr);
}

}  // namespace
