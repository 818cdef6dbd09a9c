// The state hash simrun prints stands for everything that decides later
// ticks of a lot with people: two lots that differ only in a person's
// motive, queued or running action, route, walk, or in a question still
// waiting for its answer never hash alike, and taking the difference back
// gives the first hash again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StarterContent.h"
#include "gamedata/HouseStateHash.h"
#include "gamedata/Motives.h"
#include "simulation/ObjectDialog.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/QueuedAction.h"
#include "simulation/people/cXPerson.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "gamedata/ObjectDefinition.h"
#include "world/HeadlessLot.h"

namespace {

using tova::cXPerson;
using tova::HeadlessLot;

// Each test gets a house compiled into its own scratch directory and loaded without a display,
// with two people already 200 ticks into their run. Setup stops at its first failure, so a test
// body can rely on the lot and both people.
class HouseStateHash : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(root()));
    const std::string houses = std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/";
    const tova_test::ProgramRun built = tova_test::CompileContent({"--out", root(), houses + "House05.lot"});
    ASSERT_EQ(built.code, 0) << built.err;
    lot = std::make_unique<HeadlessLot>(root());
    ASSERT_TRUE(lot->UseHeadlessGait());
    std::string error;
    ASSERT_TRUE(lot->Load(root() + "/UserData/Houses/House05.iff", error)) << error;
    // Two people in the yard, who have walked off to their first needs.
    for (const int x : {16, 18}) {
      cXPerson* p = lot->AddPerson(x, 14, 1, error);
      ASSERT_NE(p, nullptr) << error;
      people.push_back(p);
    }
    lot->FindRooms();
    for (int t = 0; t < 200; ++t) lot->Tick();
  }
  std::string root() const { return (dir / "data").string(); }
  // A failed hash is reported but does not stop the test, because the fatal assertions only work
  // in functions that return void.
  uint64_t Hash() {
    uint64_t h = 0;
    EXPECT_TRUE(tova::HashHouseState(lot->GetHouse(), h));
    return h;
  }

  // Members are destroyed in reverse order, so declaring the directory first makes it outlive the
  // lot that was loaded from it.
  tova_test::ScratchDir dir;
  std::unique_ptr<HeadlessLot> lot;
  // Borrowed pointers: the test never deletes them, and they are used only while the lot is there.
  std::vector<cXPerson*> people;
};

TEST_F(HouseStateHash, EveryPartOfAPersonsRunningStateChangesTheHash) {
  const uint64_t start = Hash();
  // Hashing must not alter the state or depend on anything that varies between calls, or the
  // comparisons below would prove nothing.
  ASSERT_EQ(Hash(), start) << "the same state hashes alike";
  tova::ObjectModule& module = lot->Module();
  tova::cXObject* fridge = nullptr;
  for (tova::cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (o->GetDefinition() != nullptr && o->GetDefinition()->GetName() == "Fridge") fridge = o;
  }
  ASSERT_NE(fridge, nullptr);

  struct Case {
    const char* name;
    std::function<void(cXPerson&)> change;
    std::function<void(cXPerson&)> undo;  // empty: the change cannot be taken back
  };
  // Change and undo share these by reference. Each change overwrites the value kept for the person
  // before, so an undo has to follow its own change directly.
  float hunger = 0;
  std::vector<tova::PathPoint> walk;
  int32_t priority = 0;
  // The undo of the question marks the last pending record as finished and leaves it in the list,
  // so a finished question must not count in the hash.
  const Case cases[] = {
      {"a motive a hundredth higher",
       [&](cXPerson& p) {
         hunger = p.GetMotiveValue(tova::kMotiveHunger);
         p.MotiveRef(tova::kMotiveHunger) = hunger + 0.01f;
       },
       [&](cXPerson& p) { p.MotiveRef(tova::kMotiveHunger) = hunger; }},
      {"the running action's priority",
       [&](cXPerson& p) {
         priority = p.CurrentAction().priority;
         p.CurrentAction().priority = priority + 1;
       },
       [&](cXPerson& p) { p.CurrentAction().priority = priority; }},
      {"an action waiting in the queue",
       [&](cXPerson& p) {
         ASSERT_TRUE(p.PushAction(tova::QueuedAction::ForEntry(p, fridge, 1, 50)));
       },
       {}},
      {"a route planned",
       [&](cXPerson& p) { p.Routes().emplace_back(); },
       [&](cXPerson& p) { p.Routes().pop_back(); }},
      {"a walk one point longer",
       [&](cXPerson& p) {
         walk = p.PathPoints();
         p.PathPoints().push_back({160, 160});
       },
       [&](cXPerson& p) { p.PathPoints() = walk; }},
      {"a question not yet answered",
       [&](cXPerson& p) { module.QueueDialog(tova::ObjectDialog::Blank(p)); },
       [&](cXPerson&) { module.PendingDialogs().back()->SetState(tova::ObjectDialogRecord::kStateFinished); }},
  };
  for (cXPerson* p : people) {
    for (const Case& c : cases) {
      // Taken afresh for each case, not compared with the first hash: the queued action has no
      // undo and stays for the cases and the person that follow.
      const uint64_t before = Hash();
      ASSERT_NO_FATAL_FAILURE(c.change(*p)) << c.name;
      EXPECT_NE(Hash(), before) << c.name << " of person " << p->GetId();
      // Calling an empty std::function would throw.
      if (!c.undo) continue;
      c.undo(*p);
      EXPECT_EQ(Hash(), before) << c.name << " taken back, person " << p->GetId();
    }
  }
}

}  // namespace
