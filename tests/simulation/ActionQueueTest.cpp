// The person's action queue: ordering by priority, refusals, cancelling,
// interrupting, starting an action and stepping aside.
#include <gtest/gtest.h>

#include "PersonFixture.h"
#include "simulation/ObjectDialog.h"

namespace tova_test {
namespace {

// A person with an empty queue and ten targets. Each target offers entry 1, and entry 2 with flag
// 0x8, which lets the same use be queued again. Ten are enough to fill the eight places of the
// queue and still have two untouched objects, so that a push refused there is not refused as a
// repeat.
class ActionQueue : public PersonFixture {
 protected:
  void SetUp() override {
    PersonFixture::SetUp();
    p = MakePerson();
    for (int i = 0; i < 10; ++i) things.push_back(MakeThing({Interaction(1, "Use"), Interaction(2, "Again", 0x8)}));
  }
  // Attribute 0 of a target changes from 0 to 1 when an action on it is thrown out of the queue,
  // so 0 here means the target was never told.
  int16_t Dropped(cXObject* o) { return o->Attributes()[0]; }

  cXPerson* p = nullptr;
  std::vector<cXObject*> things;
};

// A push is placed behind the waiting actions of its own or a higher priority, and what stood
// behind that place is thrown out. Here 100, 40, 30 wait; 50 goes in after the 100, and both the
// 40 and the 30 are dropped and their targets told.
TEST_F(ActionQueue, ALowerPriorityDropsWhatWaitsBehindItsPlace) {
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 1, 100)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[1], 1, 40)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[2], 1, 30)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[3], 1, 50)));
  EXPECT_EQ(QueuedPriorities(*p), (std::vector<int32_t>{100, 50}));
  EXPECT_EQ(p->GetQueuedAction(1)->target, things[3]->GetId());
  EXPECT_EQ(Dropped(things[0]), 0);
  EXPECT_EQ(Dropped(things[1]), 1);
  EXPECT_EQ(Dropped(things[2]), 1);
  EXPECT_EQ(Dropped(things[3]), 0);
  // Equal priorities wait in the order they came.
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[4], 1, 50)));
  EXPECT_EQ(p->GetQueuedAction(2)->target, things[4]->GetId());
  // Three actions wait, at indexes 0 to 2. An index past either end gives null, so a caller can
  // walk the queue until it meets null.
  EXPECT_EQ(p->GetQueuedAction(3), nullptr);
  EXPECT_EQ(p->GetQueuedAction(-1), nullptr);
}

// The player's orders that give way are told of in one message of the
// person's; what the person queued for itself goes unsaid.
TEST_F(ActionQueue, ThePlayersOrdersGivingWayAreToldOfOnce) {
  auto order = [&](cXObject& thing, int32_t priority) {
    QueuedAction a = ActionOn(*p, thing, 1, priority);
    a.flags |= kActionPlayerOrder;
    return a;
  };
  // This is a reference to the module's own list, so its size follows each push; the count to
  // compare with has to be copied out first.
  const auto& dialogs = p->GetModule()->PendingDialogs();
  const size_t before = dialogs.size();
  // The 50 takes its place behind the 60 and throws out the 2. That action has no player's flag,
  // so no dialog appears.
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 1, 60)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[1], 1, 2)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[2], 1, 50)));
  EXPECT_EQ(dialogs.size(), before) << "only the person's own choice gave way";
  // Both orders join behind the 50 already there. The 100 then throws out four actions at once,
  // two of them the player's, and the two share a single dialog.
  ASSERT_TRUE(p->PushAction(order(*things[3], 50)));
  ASSERT_TRUE(p->PushAction(order(*things[4], 50)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[5], 1, 100)));
  EXPECT_EQ(QueuedPriorities(*p), (std::vector<int32_t>{100}));
  ASSERT_EQ(dialogs.size(), before + 1);
  EXPECT_EQ(dialogs.back()->GetAsker(), p);
  // Started or cancelled by the player, an order is not dropped.
  ASSERT_TRUE(p->PushAction(order(*things[6], 100)));
  // The order of 100 waits behind the other 100, so it is at index 1. Cancelling it and taking the
  // head to run it both empty the queue without a message.
  ASSERT_TRUE(p->CancelAction(p->GetQueuedAction(1)->serial));
  p->SetCurrentAction(p->TakeHeadAction());
  EXPECT_EQ(dialogs.size(), before + 1);
}

// The counter holds the last number given and is shared by all actions. From 0xFFFFFFFE the next
// push gets 0xFFFFFFFF; the one after would get 0 and gets 1 instead. Zero has to stay free
// because cancelling serial 0 must find nothing.
TEST_F(ActionQueue, SerialNumbersAreUniqueAndSkipZeroWhenTheCounterWraps) {
  QueuedAction::SetSerialCounter(0xFFFFFFFEu);
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 1, 50)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[1], 1, 50)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[2], 1, 50)));
  EXPECT_EQ(p->GetQueuedAction(0)->serial, 0xFFFFFFFFu);
  EXPECT_EQ(p->GetQueuedAction(1)->serial, 1u);
  EXPECT_EQ(p->GetQueuedAction(2)->serial, 2u);
}

TEST_F(ActionQueue, ARepeatIsRefusedUnlessItsEntryAllowsIt) {
  // The repeat check looks at the entry as well as the object: entry 1 twice on one thing is
  // refused, entry 2 after entry 1 is taken, and entry 2 again is taken because of its flag 0x8.
  // That leaves three waiting.
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 1, 50)));
  EXPECT_FALSE(p->PushAction(ActionOn(*p, *things[0], 1, 50)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 2, 50)));
  EXPECT_TRUE(p->PushAction(ActionOn(*p, *things[0], 2, 50)));
  EXPECT_EQ(p->QueuedCount(), 3);
  // With nothing waiting the running action is the one compared.
  cXPerson* q = MakePerson();
  q->SetCurrentAction(ActionOn(*q, *things[5], 1, 50));
  EXPECT_FALSE(q->PushAction(ActionOn(*q, *things[5], 1, 50)));
  EXPECT_TRUE(q->PushAction(ActionOn(*q, *things[6], 1, 50)));
  // No entry: nothing to run.
  EXPECT_FALSE(q->PushAction(ActionOn(*q, *things[6], 99, 50)));
}

// All eight places hold priority 50. Another 50 would go last and throws nothing out, so there is
// no room for it. A push for the head with priority 10 is refused as well, rather than pushing the
// last action off the end. Serials are compared, since they show both the order and the identity
// of what waits.
TEST_F(ActionQueue, AFullQueueAndAnOverflowingHeadPushChangeNothing) {
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[static_cast<size_t>(i)], 1, 50)));
  std::vector<uint32_t> before;
  for (int n = 0; n < 8; ++n) before.push_back(p->GetQueuedAction(n)->serial);
  EXPECT_FALSE(p->PushAction(ActionOn(*p, *things[8], 1, 50)));
  QueuedAction head = ActionOn(*p, *things[9], 1, 10);
  head.flags |= kActionAtHead;
  EXPECT_FALSE(p->PushAction(head));
  std::vector<uint32_t> after;
  for (int n = 0; n < p->QueuedCount(); ++n) after.push_back(p->GetQueuedAction(n)->serial);
  EXPECT_EQ(after, before);
  for (cXObject* t : things) EXPECT_EQ(Dropped(t), 0);
}

// Every refusal has its reason, the one the player is told; a push that
// would be taken has none, and asking changes nothing.
TEST_F(ActionQueue, EachRefusalTellsWhy) {
  struct Case {
    const char* what;
    QueuedAction action;
    cXPerson::PushRefusal why;
  };
  // The order of the cases matters. The running action is the one compared only while nothing
  // waits, and the second case is really pushed, so the first must be tried before it.
  p->SetCurrentAction(ActionOn(*p, *things[0], 1, 50));
  // Entry 3 is one that runs at once, and its object is marked in use, so the refusal comes from
  // the object's state and not from a missing entry.
  host.tables[things[9]->GetId()].entries.push_back(Interaction(3, "Now", 0x4));
  things[9]->SetData(kDataFlags, kFlagInUse);
  std::vector<Case> cases = {
      {"the running action again", ActionOn(*p, *things[0], 1, 50), cXPerson::kPushRepeatsRunning},
      {"another use of the same object", ActionOn(*p, *things[0], 2, 50), cXPerson::kPushTaken},
      {"an entry the object lacks", ActionOn(*p, *things[1], 99, 50), cXPerson::kPushNoEntry},
      {"done at once, but in use", ActionOn(*p, *things[9], 3, 50), cXPerson::kPushNotNow},
  };
  for (const Case& c : cases) {
    // The reason is asked for before the push, because a push that is taken changes the queue and
    // with it the answer.
    EXPECT_EQ(p->WhyPushRefused(c.action), c.why) << c.what;
    EXPECT_EQ(p->PushAction(c.action), c.why == cXPerson::kPushTaken) << c.what;
  }
  // The last waiting action again; then a full queue, which a push of a
  // higher priority than some of those waiting still joins.
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[1], 1, 40)));
  EXPECT_EQ(p->WhyPushRefused(ActionOn(*p, *things[1], 1, 40)), cXPerson::kPushRepeatsWaiting);
  EXPECT_FALSE(p->PushAction(ActionOn(*p, *things[1], 1, 40)));
  // Things 0 and 1 already have actions waiting, so filling starts at thing 2. The queue then
  // holds one 50 and seven 40s.
  for (int i = 2; p->QueuedCount() < cXPerson::kQueueSize; ++i)
    ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[static_cast<size_t>(i)], 1, 40)));
  EXPECT_EQ(p->WhyPushRefused(ActionOn(*p, *things[8], 1, 40)), cXPerson::kPushQueueFull);
  EXPECT_FALSE(p->PushAction(ActionOn(*p, *things[8], 1, 40)));
  // A 45 belongs behind the 50 and would throw out the seven 40s, which makes its own room. The
  // count is still full afterwards because asking only works out the answer.
  EXPECT_EQ(p->WhyPushRefused(ActionOn(*p, *things[8], 1, 45)), cXPerson::kPushTaken);
  EXPECT_EQ(p->QueuedCount(), cXPerson::kQueueSize) << "asking changed nothing";
  EXPECT_TRUE(p->PushAction(ActionOn(*p, *things[8], 1, 45)));
}

// The head flag overrides the ordering in both directions: the 5 stands before the 100, and the
// 100 is not thrown out. The second flag makes the new action take over the name of the running
// one, which is why a name is written into the current action first.
TEST_F(ActionQueue, AHeadPushGoesInFrontWhateverItsPriority) {
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 1, 100)));
  p->CurrentAction().name = "Running";
  QueuedAction head = ActionOn(*p, *things[1], 1, 5);
  head.flags |= kActionAtHead | kActionRunningName;
  ASSERT_TRUE(p->PushAction(head));
  EXPECT_EQ(QueuedPriorities(*p), (std::vector<int32_t>{5, 100}));
  EXPECT_EQ(p->GetQueuedAction(0)->name, "Running");
  EXPECT_TRUE(p->ShouldInterrupt()) << "a head push always interrupts";
}

// For an entry with flag 0x4 a true result means that it has run, not that it waits. The tree
// writes attribute 1 of the target, and the person's priority word is back at 0 after the call,
// although the action had 70.
TEST_F(ActionQueue, ImmediateEntriesRunAtOnceAndQueueNothing) {
  host.tables[things[0]->GetId()].entries.push_back(Interaction(3, "Now", 0x4));
  QueuedAction now = ActionOn(*p, *things[0], 3, 70);
  EXPECT_TRUE(p->PushAction(now));
  EXPECT_EQ(things[0]->Attributes()[1], 1) << "the action tree ran on the person with the target as stack object";
  EXPECT_EQ(p->QueuedCount(), 0);
  EXPECT_EQ(p->Word(kPersonActionPriority), 0) << "priority word restored";
  // Unavailable (in use, not allowed): refused.
  things[0]->SetData(kDataFlags, kFlagInUse);
  EXPECT_FALSE(p->PushAction(now));
  // Still 1: the refused push did not run the tree a second time.
  EXPECT_EQ(things[0]->Attributes()[1], 1);
}

// A running action is not removed by cancelling. It gets the cancelled flag and its priority word
// falls to 0, and it has to end by itself. Something must then wait that outranks it: the 100 does
// already, so nothing is added.
TEST_F(ActionQueue, CancellingTheRunningActionMarksItAndInterruptsOnlyWhenNeeded) {
  p->SetCurrentAction(ActionOn(*p, *things[0], 1, 20));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[1], 1, 100)));
  const uint32_t serial = p->CurrentAction().serial;
  ASSERT_NE(serial, 0u);
  EXPECT_TRUE(p->CancelAction(serial));
  EXPECT_TRUE(p->CurrentAction().flags & kActionCancelled);
  EXPECT_EQ(p->Word(kPersonActionPriority), 0);
  EXPECT_EQ(QueuedPriorities(*p), (std::vector<int32_t>{100})) << "the head outranks it: only marked";

  // Nothing waits: the person's own entry 33 is pushed on itself.
  cXPerson* q = MakePerson();
  // Entry tables are looked up by object id, so the person has to exist before its own table can
  // be filled. Without this entry the push on itself would be refused.
  host.tables[q->GetId()].entries = {Interaction(kInterruptEntryKey, "Interrupt")};
  q->SetCurrentAction(ActionOn(*q, *things[2], 1, 20));
  EXPECT_TRUE(q->CancelAction(q->CurrentAction().serial));
  ASSERT_EQ(q->QueuedCount(), 1);
  EXPECT_EQ(q->GetQueuedAction(0)->target, q->GetId());
  EXPECT_EQ(q->GetQueuedAction(0)->icon, 0);
  EXPECT_EQ(q->GetQueuedAction(0)->entryKey, kInterruptEntryKey);
  // The pushed action has its own priority of 50, not the 20 of the action it is to interrupt.
  EXPECT_EQ(q->GetQueuedAction(0)->priority, 50);
}

// The serial names one action for good. Once it is gone, the same number finds nothing and the
// call returns false, as it does for 0.
TEST_F(ActionQueue, CancellingAWaitingActionRemovesItAndTellsItsTarget) {
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 1, 50)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[1], 1, 50)));
  const uint32_t serial = p->GetQueuedAction(0)->serial;
  EXPECT_TRUE(p->CancelAction(serial));
  EXPECT_EQ(p->QueuedCount(), 1);
  EXPECT_EQ(Dropped(things[0]), 1);
  EXPECT_FALSE(p->CancelAction(serial));
  EXPECT_FALSE(p->CancelAction(0));
}

// The running action has priority 50. A waiting 60 interrupts it and an equal 50 does not; the
// person's no-interrupt word holds back even the 60. With nothing waiting, hunger at -99.5 counts
// as its worst and -99 does not.
TEST_F(ActionQueue, InterruptTest) {
  struct Case {
    int16_t noInterrupt;
    int32_t headPriority;  // 0: nothing waits
    float hunger;
    bool expected;
  } cases[] = {
      {0, 0, 0, false},  {0, 60, 0, true},    {0, 50, 0, false},
      {1, 60, 0, false}, {0, 0, -99.5f, true}, {0, 0, -99, false},
  };
  for (const Case& c : cases) {
    cXPerson* q = MakePerson();
    q->SetCurrentAction(ActionOn(*q, *things[0], 1, 50));
    if (c.headPriority != 0) {
      ASSERT_TRUE(q->PushAction(ActionOn(*q, *things[1], 1, c.headPriority)));
    }
    // Both values are set after the action has started. Starting one clears the no-interrupt word,
    // and a need already at its worst at the start would not interrupt.
    q->SetWord(kPersonNoInterrupt, c.noInterrupt);
    q->MotiveRef(kMotiveHunger) = c.hunger;
    EXPECT_EQ(q->ShouldInterrupt(), c.expected) << c.noInterrupt << " " << c.headPriority << " " << c.hunger;
  }
}

// A need at its worst when the action began was weighed in choosing it:
// only one that falls there while the action runs, or falls there again
// after rising, makes it give way; what waits in the queue always may.
TEST_F(ActionQueue, ANeedAlreadyAtItsWorstWhenTheActionBeganDoesNotInterruptIt) {
  struct Case {
    const char* what;
    float energyAtStart, energyLater;
    bool risesBetween;  // energy rises above its worst for a tick first
    int32_t headPriority;  // 0: nothing waits
    bool expected;
  } cases[] = {
      {"at its worst from the start", -100, -100, false, 0, false},
      {"fell there while it ran", -50, -100, false, 0, true},
      {"rose and fell there again", -100, -100, true, 0, true},
      {"the player's choice waits", -100, -100, false, 60, true},
      {"never at its worst", -50, -60, false, 0, false},
  };
  for (const Case& c : cases) {
    cXPerson* q = MakePerson();
    // Energy is set before the action starts, since the start is when the person notes which needs
    // are already at their worst.
    q->MotiveRef(kMotiveEnergy) = c.energyAtStart;
    q->SetCurrentAction(ActionOn(*q, *things[0], 1, 50));
    if (c.risesBetween) {
      // The tick is what lets the person notice the rise. Without it energy would go from -100 to
      // -100 as far as the person can tell, and the second fall would not count.
      q->MotiveRef(kMotiveEnergy) = -90;
      q->Tick();
    }
    q->MotiveRef(kMotiveEnergy) = c.energyLater;
    q->Tick();
    if (c.headPriority != 0) ASSERT_TRUE(q->PushAction(ActionOn(*q, *things[1], 1, c.headPriority)));
    EXPECT_EQ(q->ShouldInterrupt(), c.expected) << c.what;
  }
}

// The player's running order that gives way to a need fallen to its worst
// while it ran is told of as it ends; the rest end unsaid.
TEST_F(ActionQueue, ThePlayersOrderCutShortByANeedAtItsWorstIsToldOf) {
  struct Case {
    const char* what;
    bool playersOrder, cancelled;
    float energyAtStart;
    bool risesBeforeTheEnd;
    int32_t headPriority;  // 0: nothing waits
    size_t told;
  } cases[] = {
      {"energy fell to its worst while it ran", true, false, -50, false, 0, 1},
      {"the person's own choice", false, false, -50, false, 0, 0},
      {"cancelled by the player", true, true, -50, false, 0, 0},
      {"at its worst from the start", true, false, -100, false, 0, 0},
      {"risen again before it ended", true, false, -50, true, 0, 0},
      {"given way to what waits", true, false, -100, false, 60, 0},
  };
  const auto& dialogs = p->GetModule()->PendingDialogs();
  for (const Case& c : cases) {
    // A new person for each case, so that no queue, need or running action is carried over from
    // the case before.
    cXPerson* q = MakePerson();
    q->MotiveRef(kMotiveEnergy) = c.energyAtStart;
    QueuedAction order = ActionOn(*q, *things[0], 1, 50);
    if (c.playersOrder) order.flags |= kActionPlayerOrder;
    q->SetCurrentAction(order);
    q->MotiveRef(kMotiveEnergy) = -100;
    q->Tick();
    if (c.headPriority != 0) ASSERT_TRUE(q->PushAction(ActionOn(*q, *things[1], 1, c.headPriority)));
    if (c.cancelled) q->CancelAction(q->CurrentAction().serial);
    // Counted after the pushes and the cancelling, so that the difference covers just the question
    // and the end of the action.
    const size_t before = dialogs.size();
    q->ShouldInterrupt();  // asked by the running tree
    if (c.risesBeforeTheEnd) {
      q->MotiveRef(kMotiveEnergy) = -90;
      q->Tick();
    }
    // Starting an empty action ends the running one, and the message comes at this point. In the
    // fifth case energy is back at -90 by now, so the order ends without one.
    q->SetCurrentAction(QueuedAction());
    ASSERT_EQ(dialogs.size(), before + c.told) << c.what;
    if (c.told != 0) EXPECT_EQ(dialogs.back()->GetAsker(), q) << c.what;
  }
}

// Starting an action resets what the last one left on the person: words 38 and 72, the
// no-interrupt word and the running motive changes. The priority word takes the new action's
// value, and the action gets a serial if it had none.
TEST_F(ActionQueue, StartingAnActionKeepsThePreviousWithItsResult) {
  p->SetWord(38, 5);
  p->SetWord(kPersonNoInterrupt, 1);
  p->SetWord(72, 1);
  p->MotiveChanges().push_back({5, 1, 50});
  p->SetCurrentAction(ActionOn(*p, *things[0], 1, 70));
  EXPECT_EQ(p->Word(38), 0);
  EXPECT_EQ(p->Word(kPersonNoInterrupt), 0);
  EXPECT_EQ(p->Word(72), 0);
  EXPECT_EQ(p->Word(kPersonActionPriority), 70);
  EXPECT_TRUE(p->MotiveChanges().empty());
  EXPECT_NE(p->CurrentAction().serial, 0u);
  const uint32_t first = p->CurrentAction().serial;
  p->SetCurrentAction(ActionOn(*p, *things[1], 1, 30));
  EXPECT_EQ(p->PreviousAction().serial, first);
  EXPECT_EQ(p->PreviousAction().flags & kActionSucceeded, 0u) << "the interpreter's last result was false";
  // An empty action does not push out the previous one.
  p->SetCurrentAction(QueuedAction());
  // The action on thing 1 was running, so ending it makes it the previous one, and the priority
  // word falls from 30 to 0.
  EXPECT_EQ(p->PreviousAction().target, things[1]->GetId());
  EXPECT_EQ(p->Word(kPersonActionPriority), 0);
}

// Popping throws the head away, so its target is told just as if the action had been dropped or
// cancelled.
TEST_F(ActionQueue, PoppingTheHeadTellsItsTarget) {
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 1, 50)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[1], 1, 50)));
  p->PopHeadAction();
  EXPECT_EQ(p->QueuedCount(), 1);
  EXPECT_EQ(p->GetQueuedAction(0)->target, things[1]->GetId());
  EXPECT_EQ(Dropped(things[0]), 1);
}

// A target whose "dropped" entry removes it, as a marker's does.
class SelfRemovingTarget : public PersonFixture {
 protected:
  void SetUp() override {
    PersonFixture::SetUp();
    // The tree runs on the target with the person as its stack object. It counts on the person
    // because the target removes itself in the next step and could not be asked afterwards. Both
    // exits of the first node lead to the removal.
    AddEntryTree(kEntryActionRemoved, 4105);
    Trees("tree 4105 \"Dropped, goes\"\n params 4\nn0: " + Expr(kOwnerStackObjAttribute, 0, 3, kOwnerLiteral, 1) +
          " -> n1 n1\nn1: RemoveObject 0 0 0 0 -> true true\nend\n");
    p = MakePerson();
    marker = MakeThing({Interaction(1, "Go")});
  }
  int16_t TimesTold() { return p->Attributes()[0]; }
  cXPerson* p = nullptr;
  cXObject* marker = nullptr;
};

TEST_F(SelfRemovingTarget, ACancelledActionTellsItsTargetWhichGoes) {
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *marker, 1, 50)));
  // The id is read while the marker surely exists; after the cancelling the pointer may no longer
  // be used.
  const int16_t id = marker->GetId();
  EXPECT_TRUE(p->CancelAction(p->GetQueuedAction(0)->serial));
  EXPECT_EQ(TimesTold(), 1);
  // A removal asked for by a tree may wait until the module processes its deletions, so the lookup
  // comes after that.
  module.ProcessDeletions(false);
  EXPECT_EQ(module.GetObjectById(id), nullptr);
}

// Deleting the target drops the actions on it without running its entry:
// that would remove it a second time, later, when its id may belong to a
// new object.
TEST_F(SelfRemovingTarget, DeletingTheTargetDropsItsActionsWithoutTellingIt) {
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *marker, 1, 50)));
  const int16_t id = marker->GetId();
  // This removal takes effect at once: the queue is already empty and the id free before any
  // deletions are processed.
  module.RemoveObject(id);
  EXPECT_EQ(p->QueuedCount(), 0);
  EXPECT_EQ(TimesTold(), 0);
  EXPECT_EQ(module.GetObjectById(id), nullptr);
  cXObject* newcomer = MakeThing();
  ASSERT_EQ(newcomer->GetId(), id) << "the freed id is given again";
  // A removal left over from the old marker would strike here and take the newcomer, which now has
  // the same id.
  module.ProcessDeletions(false);
  EXPECT_EQ(module.GetObjectById(id), newcomer);
}

class StepAside : public ActionQueue {
 protected:
  // The entry table is filled for the id the next object is expected to get, the id count plus
  // one. So nothing else may be created between this call and the request to step aside, or the
  // marker would have no entry. Passing false leaves the entry out on purpose, which makes the
  // push fail.
  void MakeMarker(bool withEntry) {
    ObjectDefinitionRecord record;
    record.SetGuid(kStepAsideGuid);
    record.SetWord(ObjectDefinitionRecord::kObjectType, 4);
    record.SetWord(ObjectDefinitionRecord::kStackSize, 8);
    record.SetFunctionEntry(kEntryMain, 4096);
    markerDefinition = std::make_unique<ObjectDefinition>(nullptr, nullptr, record, "Step Aside", 0, 128);
    markerDefinition->SetBehavior(std::make_unique<Behavior>(nullptr, &global, &own, &semi));
    host.marker = markerDefinition.get();
    // Tables are per object: the marker's is given before it exists.
    if (withEntry) host.tables[static_cast<int16_t>(module.IdCount() + 1)].entries = {Interaction(kStepAsideEntryKey, "Step aside", 0x8)};
  }
  // Owns the definition; the host holds a plain pointer to it, so it must stay alive as long as
  // markers are made from it.
  std::unique_ptr<ObjectDefinition> markerDefinition;
};

TEST_F(StepAside, AMarkerWithOneRoutingSlotIsMadeAndItsEntryQueued) {
  MakeMarker(true);
  const int32_t before = module.ObjectCount();
  ASSERT_TRUE(p->AskToStepAside(80));
  EXPECT_EQ(module.ObjectCount(), before + 1);
  ASSERT_EQ(p->QueuedCount(), 1);
  cXObject* marker = module.GetObjectById(p->GetQueuedAction(0)->target);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetDefinition()->GetGUID(), kStepAsideGuid);
  ASSERT_EQ(marker->RoutingSlots().size(), 1u);
  const RoutingSlot& slot = marker->RoutingSlots()[0];
  EXPECT_EQ(slot.flags, 0x55 | 0x100 | 0x2000);
  EXPECT_EQ(slot.distances, (std::array<int32_t, 3>{16, 80, 16}));
  EXPECT_EQ(slot.facing, -3);
  EXPECT_EQ(slot.params[0], 1);
  EXPECT_EQ(p->GetQueuedAction(0)->priority, 80);
  EXPECT_TRUE(p->HasStepAsideAction());
  // One request at a time: the second is refused while the first still waits, and the object count
  // shows that it leaves no second marker behind.
  EXPECT_FALSE(p->AskToStepAside(80)) << "already stepping aside";
  EXPECT_EQ(module.ObjectCount(), before + 1);
}

// The marker has to exist before an action on it can be pushed. When the push is refused for want
// of an entry, the marker must go again, or each failed request would leave one on the lot.
TEST_F(StepAside, AFailedPushDeletesTheMarker) {
  MakeMarker(false);
  const int32_t before = module.ObjectCount();
  EXPECT_FALSE(p->AskToStepAside(80));
  EXPECT_EQ(module.ObjectCount(), before);
  EXPECT_EQ(p->QueuedCount(), 0);
  host.marker = nullptr;
  EXPECT_FALSE(p->AskToStepAside(80)) << "no marker definition";
}

TEST_F(StepAside, ASnapAsksThroughThePersonHookAtTheAskersPriority) {
  // The asker is made before the marker's table is filled, because a person takes an id too and
  // would use up the one foreseen for the marker.
  cXPerson* asker = MakePerson();
  MakeMarker(true);
  asker->SetCurrentAction(ActionOn(*asker, *things[0], 1, 65));
  iSnapPerson& hook = *p;
  ASSERT_TRUE(hook.RequestStepAside(*asker));
  ASSERT_EQ(p->QueuedCount(), 1);
  // The request takes the priority of the asker's running action, 65, so the person asked gives
  // way as readily as the asker's own business demands.
  EXPECT_EQ(p->GetQueuedAction(0)->priority, 65);
  EXPECT_FALSE(hook.RequestStepAside(*asker)) << "already stepping aside";
}

}  // namespace
}  // namespace tova_test

namespace tova_test {
namespace {

// The queue is read through the base class, as code that knows only objects would do it. A name
// set on the action wins over the entry's own, and an index past the end gives a description
// marked as not present.
TEST_F(ActionQueue, TheModuleReadsTheQueueForItsDump) {
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *things[0], 1, 100)));
  QueuedAction renamed = ActionOn(*p, *things[1], 2, 50);
  renamed.SetName("Again, differently");
  ASSERT_TRUE(p->PushAction(renamed));
  const cXObject& asObject = *p;
  ASSERT_EQ(asObject.ActionQueueLength(), 2);
  const QueuedActionInfo first = asObject.DescribeQueuedAction(0);
  EXPECT_TRUE(first.present);
  EXPECT_EQ(first.name, "Use") << "the entry's name when none is set";
  EXPECT_EQ(first.target, things[0]->GetId());
  EXPECT_EQ(first.treeId, 4103);
  EXPECT_EQ(first.priority, 100);
  EXPECT_EQ(first.entryIndex, 1);
  EXPECT_EQ(asObject.DescribeQueuedAction(1).name, "Again, differently");
  EXPECT_FALSE(asObject.DescribeQueuedAction(2).present);
}

}  // namespace
}  // namespace tova_test
