// The person object: its tick (decay, motive changes, room motive, samples,
// money), mood, the with-list, room tracking and resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "FakeLot.h"
#include "gamedata/GlobalContext.h"
#include "resfile/ReconStream.h"
#include "PersonFixture.h"

namespace tova_test {
namespace {

// These tests drive one live person against a fake host and check what its tick, room tracking,
// resets and names do to it. A test sets the person's words and motives and the host's answers,
// such as the tick number, the rooms and the scores, then calls the person and reads back its
// state or what the host noted. TrackRoom has to run after a change of the host's rooms, before
// the person acts on the new room. The mood tables, the person maker, the lot and the host's
// global tables outlast a single call, so tests that set them also put them back.
class Person : public PersonFixture {
 protected:
  void SetUp() override {
    PersonFixture::SetUp();
    p = MakePerson();
  }
  cXPerson* p = nullptr;
};

TEST_F(Person, IsMadeByTheModuleForPersonDefinitions) {
  // Installs the maker that lets the module turn a person definition into a person. The setting
  // belongs to the class and not to this module, so it is taken out again at the end of the test.
  cXPerson::Register();
  std::unique_ptr<cXObject> made = module.MakeObject(personDefinition.get());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsPerson());
  EXPECT_EQ(made->GetTypeCode(), 0x50455253u);  // 'PERS'
  EXPECT_EQ(made->GetPersonMark(), 1);
  ObjectModule::SetPersonMaker(nullptr);
}

TEST_F(Person, MotiveChangesStopAtTheirStopValue) {
  // The sign of the change gives its direction. Rising from 79.8 by 0.5 would give 80.3 and ends
  // at 80; falling from 10 by 2 would give 8 and ends at 9. Falling from 10 with a stop at 20 is
  // already past it, and a change of 0 moves nothing.
  struct Case {
    float value, perTick, stop, expected;
  } cases[] = {
      {90, 0.5f, 80, 90},    // already past the stop: untouched
      {79.8f, 0.5f, 80, 80}, // clamped to the stop
      {10, 0.5f, 80, 10.5f}, {10, -2, 9, 9}, {10, -2, 20, 10}, {10, 0, 20, 10},
  };
  for (const Case& c : cases) {
    p->MotiveRef(kMotiveFun) = c.value;
    // Replaces the whole list, so a change from the case before cannot act on this one.
    p->MotiveChanges().assign(1, {kMotiveFun, c.perTick, c.stop});
    p->Tick();
    EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveFun), c.expected) << c.value << " " << c.perTick << " " << c.stop;
  }
}

TEST_F(Person, MotivesDecayEverySixtyTicksUnlessFrozenOrInactive) {
  p->MotiveRef(kMotiveHunger) = 50;
  host.tick = 59;
  p->Tick();
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveHunger), 50) << "not yet 60 ticks";
  host.tick = 60;
  p->SetWord(kPersonMotivesFrozen, 1);
  p->Tick();
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveHunger), 50) << "frozen";
  p->SetWord(kPersonMotivesFrozen, 0);
  // The frozen tick at 60 set the mark for the next decay, so 119 is one tick short and 120 is the
  // first that is due.
  host.tick = 119;
  p->Tick();
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveHunger), 50) << "the frozen tick still counted as the last decay";
  host.tick = 120;
  p->Tick();
  EXPECT_LT(p->GetMotiveValue(kMotiveHunger), 50);
  const float after = p->GetMotiveValue(kMotiveHunger);
  p->SetInactive(true);
  // 60 ticks after the decay at 120, so one would be due now and only being inactive holds it
  // back.
  host.tick = 180;
  p->Tick();
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveHunger), after) << "inactive";
}

TEST_F(Person, EachTickCountsShowsMoneyAndSamplesTheHouse) {
  p->SetWord(kPersonPendingMoney, 250);
  host.tick = 10;
  p->Tick();
  EXPECT_EQ(p->Word(kPersonTreeTicks), 1);
  // The amount is cleared once shown, so the next tick does not show it again.
  EXPECT_EQ(p->Word(kPersonPendingMoney), 0);
  ASSERT_EQ(host.money.size(), 1u);
  EXPECT_EQ(host.money[0].second, 250);
  EXPECT_EQ(host.samples, 1);
  EXPECT_EQ(host.routingSamples, 0);
  // A person with a route counts as routing, so the sample at tick 20 is also noted as a routing
  // sample.
  p->Routes().resize(1);
  host.tick = 20;
  p->Tick();
  EXPECT_EQ(host.routingSamples, 1);
  host.tick = 21;
  p->Tick();
  EXPECT_EQ(host.samples, 2) << "only every tenth tick";
  // Visitors and sleepers are not sampled.
  p->SetWord(kPersonVisitor, 1);
  host.tick = 30;
  p->Tick();
  p->SetWord(kPersonVisitor, 0);
  // A sleep state below zero counts as asleep.
  p->MotiveRef(kMotiveSleepState) = -1;
  host.tick = 40;
  p->Tick();
  EXPECT_EQ(host.samples, 2);
  // Ticks 10, 20, 21, 30 and 40 all count, with or without a sample: being a visitor or asleep
  // stops the samples but not this counter.
  EXPECT_EQ(p->Word(kPersonTreeTicks), 5);
}

TEST_F(Person, TheRoomMotiveWaitsUntilARoomIsKnown) {
  host.roomScore = 42;
  host.outdoorScore = -7;
  p->MotiveRef(kMotiveRoom) = 3;
  p->Tick();
  // No room has been tracked yet, so the motive keeps its 3 and takes neither of the two scores.
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveRoom), 3);
  host.rooms[p->GetId()] = 4;
  p->TrackRoom();
  p->Tick();
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveRoom), 42);
  // Room 0 is the outdoors, which has a score of its own instead of a room score.
  host.rooms[p->GetId()] = 0;
  p->TrackRoom();
  p->Tick();
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveRoom), -7) << "outside: the lot's outdoor score";
}

TEST_F(Person, RoomTrackingSwitchesLightsAndTellsOfTheSelectedPerson) {
  cXPerson* q = MakePerson();
  host.rooms[p->GetId()] = 4;
  host.rooms[q->GetId()] = 4;
  p->TrackRoom();
  q->TrackRoom();
  // Forgets the switches made by entering room 4, so the lists below start with the first move.
  host.lights.clear();
  host.rooms[p->GetId()] = 5;
  p->TrackRoom();
  EXPECT_EQ(host.lights, (std::vector<std::pair<int16_t, bool>>{{5, true}})) << "q is still in room 4";
  host.rooms[q->GetId()] = 5;
  q->TrackRoom();
  // q was the last one in room 4, so its lights go off before those of room 5 go on. Room 5 is
  // switched on again although p already lit it.
  EXPECT_EQ(host.lights, (std::vector<std::pair<int16_t, bool>>{{5, true}, {4, false}, {5, true}}));
  EXPECT_TRUE(host.broadcasts.empty());
  // State 2 marks the selected person. The moves before this were made unselected and sent no
  // broadcast.
  p->SetStateFlags((p->GetStateFlags() & ~kStateMask) | 2);
  host.rooms[p->GetId()] = 6;
  p->TrackRoom();
  ASSERT_EQ(host.broadcasts.size(), 1u);
  EXPECT_EQ(host.broadcasts[0], (std::pair<int32_t, intptr_t>{247, p->GetId()}));
  p->TrackRoom();
  EXPECT_EQ(host.broadcasts.size(), 1u) << "the same room again changes nothing";
}

TEST_F(Person, MoodWeighsMotivesByTheGlobalCurveTables) {
  MemoryResourceSource tables("Global.iff");
  // Each line gives a motive's number and the points of its weight curve. Energy (5) weighs 1
  // everywhere, hunger (7) weighs more the lower it is, and the line without a number is passed
  // over.
  tables.SetStrings(502, {"5 (-100;1)(100;1)", "7 (-100;1)(0;3)(100;3)", "not a motive"});
  tables.SetStrings(504, {"15 (-100;2)(100;2)"});
  MoodTables::Instance().Load(tables);
  p->MotiveRef(kMotiveEnergy) = 40;
  p->MotiveRef(kMotiveHunger) = -20;
  p->MotiveRef(kMotiveFun) = 9;
  p->ComputeMood();
  // Hunger at -20 weighs 1 + 2 * 0.8 = 2.6.
  EXPECT_NEAR(p->GetMotiveValue(kMotiveMood), (40 * 1 + -20 * 2.6f) / 3.6f, 1e-4);
  p->SetWord(kPersonAge, 9);
  p->ComputeMood();
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveMood), 9) << "a child's mood from table 504";
  // Empties the tables shared by all persons. It serves the check below and also keeps this test's
  // curves out of the next one.
  MoodTables::Instance().Reset();
  p->MotiveRef(kMotiveMood) = 12;
  p->ComputeMood();
  EXPECT_FLOAT_EQ(p->GetMotiveValue(kMotiveMood), 12) << "no table: nothing to average";
}

// The mood is what each tick left the motives at: a change of the tick, and
// the room's score taken that tick, show in it at once.
TEST_F(Person, EachTickTheMoodFollowsTheMotives) {
  MemoryResourceSource tables("Global.iff");
  // Three flat curves of weight 1 make the mood a plain average of energy, hunger and the room
  // motive.
  tables.SetStrings(502, {"5 (-100;1)(100;1)", "7 (-100;1)(100;1)", "13 (-100;1)(100;1)"});
  MoodTables::Instance().Load(tables);
  host.rooms[p->GetId()] = 4;
  host.roomScore = 30;
  p->TrackRoom();
  struct Case {
    float energy, hunger, hungerPerTick, mood;
  } cases[] = {
      {100, 100, 0, (100 + 100 + 30) / 3.0f},
      {-100, -100, 0, (-100 - 100 + 30) / 3.0f},
      {-100, -100, 60, (-100 - 40 + 30) / 3.0f},
  };
  for (const Case& c : cases) {
    p->MotiveRef(kMotiveEnergy) = c.energy;
    p->MotiveRef(kMotiveHunger) = c.hunger;
    // In the last case hunger rises by 60 within the tick, from -100 to -40, and the mood must
    // already count the -40: (-100 - 40 + 30) / 3, about -36.67.
    p->MotiveChanges().assign(1, {kMotiveHunger, c.hungerPerTick, 100});
    p->Tick();
    EXPECT_NEAR(p->GetMotiveValue(kMotiveMood), c.mood, 1e-3) << c.energy << " " << c.hunger << " " << c.hungerPerTick;
  }
}

TEST_F(Person, MotiveCurvesComeFromTheResidentOrChildTable) {
  MemoryResourceSource tables("Global.iff");
  // The curves are flat, so whatever point is evaluated tells which table was loaded: 5 from the
  // grown-ups' table, 7 from the children's.
  tables.SetStrings(501, {"(-100;5)(100;5)"});
  tables.SetStrings(503, {"(-100;7)(100;7)"});
  host.global = &tables;
  p->LoadMotiveCurves();
  EXPECT_FLOAT_EQ(p->Curves().Curve(0).Evaluate(0), 5);
  // 17 still takes the child's table, while the age of 0 that a new person has takes the
  // grown-up's.
  p->SetWord(kPersonAge, 17);
  p->LoadMotiveCurves();
  EXPECT_FLOAT_EQ(p->Curves().Curve(0).Evaluate(0), 7);
  // The tables are local to this test and end before the host does, so the host must not keep
  // pointing at them.
  host.global = nullptr;
}

// A person made for a lot is reset, which clears his age; the age comes
// after, from the neighbourhood's record of him on a fresh lot or from the
// lot's saved record when it opens again. Either way a child weighs his
// needs by the child's table from then on, and a grown-up by his own.
TEST_F(Person, TheCurvesFollowTheAgeTheLotGivesAfterTheReset) {
  MemoryResourceSource tables("Global.iff");
  tables.SetStrings(501, {"(-100;5)(100;5)"});
  tables.SetStrings(503, {"(-100;7)(100;7)"});
  host.global = &tables;
  cXPerson* fresh = MakePerson();
  ASSERT_EQ(fresh->Word(kPersonAge), 0) << "the reset cleared the age";
  EXPECT_FLOAT_EQ(fresh->Curves().Curve(0).Evaluate(0), 5);
  *fresh->GetPersonData(kPersonAge) = 9;
  // The age was written straight through the data pointer, which loads no curves, so the person
  // has to be told to follow it.
  fresh->FollowAge();
  EXPECT_FLOAT_EQ(fresh->Curves().Curve(0).Evaluate(0), 7) << "the neighbourhood made him nine";

  OneBehaviorCodec codec(personDefinition->GetBehavior());
  // Measures, writes and reads the record. An ASSERT in here leaves only the lambda, which is why
  // the calls are wrapped to stop the test as well.
  const auto roundTrip = [&](cXPerson& from, cXPerson& to) {
    ReconStream measure;
    measure.InitMeasure();
    ASSERT_TRUE(from.Transfer(measure, kGameSaveVersion, false, codec));
    std::vector<uint8_t> bytes(static_cast<size_t>(measure.GetPosition()));
    ReconStream out;
    out.InitBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), ReconStream::kWrite, false);
    ASSERT_TRUE(from.Transfer(out, kGameSaveVersion, false, codec));
    ReconStream in;
    in.InitBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), ReconStream::kRead, false);
    ASSERT_TRUE(to.Transfer(in, kGameSaveVersion, false, codec));
  };
  cXPerson* reopened = MakePerson();
  ASSERT_EQ(reopened->Word(kPersonAge), 0);
  ASSERT_NO_FATAL_FAILURE(roundTrip(*fresh, *reopened));
  EXPECT_EQ(reopened->Word(kPersonAge), 9);
  // No call to FollowAge here: reading the record has to choose the curves by itself, after the
  // age has been read.
  EXPECT_FLOAT_EQ(reopened->Curves().Curve(0).Evaluate(0), 7) << "the saved record made him nine";

  // A grown-up's record puts a grown-up's curves back.
  *fresh->GetPersonData(kPersonAge) = 30;
  // Reads into the same person, which has the child's curves by now, so the way back is tested
  // too.
  ASSERT_NO_FATAL_FAILURE(roundTrip(*fresh, *reopened));
  EXPECT_FLOAT_EQ(reopened->Curves().Curve(0).Evaluate(0), 5);
  host.global = nullptr;
}

TEST_F(Person, TheWithListFollowsTreeCallsAndEmptiesTheCurrentAction) {
  cXObject* chair = MakeThing({Interaction(1, "Sit")});
  p->SetCurrentAction(ActionOn(*p, *chair, 1, 50));
  // Taken before the call, since the with record notes the depth of the frame that the call
  // pushes, one more than now. The record goes when that frame pops.
  const int32_t depth = p->FrameCount();
  ASSERT_TRUE(p->PushTreeCall(behavior(), 4101, chair->GetId(), true));
  ASSERT_EQ(p->WithList().size(), 1u);
  EXPECT_EQ(p->WithList()[0], (WithRecord{chair->GetId(), depth + 1, true}));
  EXPECT_EQ(p->CurrentAction().icon, chair->GetId());
  // The pushed tree returns in one step: its frame pops and the record goes.
  p->Tick();
  EXPECT_TRUE(p->WithList().empty());
  EXPECT_FALSE(p->CurrentAction().HasTarget());
  // The emptied action is not lost: it has moved into the previous action.
  EXPECT_EQ(p->PreviousAction().target, chair->GetId());
}

TEST_F(Person, AResetNamingAnUninvolvedObjectRemovesOnlyItsActions) {
  cXObject* a = MakeThing({Interaction(1, "Use")});
  cXObject* b = MakeThing({Interaction(1, "Use")});
  cXObject* c = MakeThing({Interaction(1, "Use")});
  p->SetCurrentAction(ActionOn(*p, *c, 1, 50));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *a, 1, 50)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *b, 1, 50)));
  // The second action on a, behind the one on b, shows that the whole queue is searched and not
  // just its head.
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *a, 1, 40)));
  const int32_t frames = p->FrameCount();
  p->Reset(a->GetId());
  ASSERT_EQ(p->QueuedCount(), 1);
  EXPECT_EQ(p->GetQueuedAction(0)->target, b->GetId());
  // Objects count in attribute 0 how often they are told that an action on them was dropped, once
  // for each of the two here.
  EXPECT_EQ(a->Attributes()[0], 2);
  EXPECT_EQ(p->CurrentAction().target, c->GetId());
  EXPECT_EQ(p->FrameCount(), frames);
  EXPECT_EQ(p->Attributes()[2], 0) << "no full reset: entry tree 3 did not run";
  // The running action's target: it becomes empty.
  p->Reset(c->GetId());
  EXPECT_FALSE(p->CurrentAction().HasTarget());
  EXPECT_EQ(p->QueuedCount(), 1);
}

TEST_F(Person, AFullResetEmptiesEverythingAndAReEnteredResetOnlyLogs) {
  cXObject* a = MakeThing({Interaction(1, "Use")});
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *a, 1, 50)));
  ASSERT_TRUE(p->PushTreeCall(behavior(), 4096, a->GetId(), true));
  p->SetWord(kPersonPosture, 1);
  p->SetWord(40, 3);
  p->Routes().resize(2);
  // Resetting tells every person that the caller goes away, this one too:
  // that nested reset only writes its line.
  p->Reset(0);
  // Exactly one line, so the nested reset neither ran a second time nor called itself on.
  EXPECT_EQ(host.log, (std::vector<std::string>{"already cleaning up Bella"}));
  EXPECT_TRUE(p->WithList().empty());
  EXPECT_EQ(p->QueuedCount(), 0);
  EXPECT_EQ(a->Attributes()[0], 1) << "the dropped action's target was told once";
  EXPECT_EQ(p->Word(kPersonPosture), 0);
  EXPECT_EQ(p->Word(40), 0);
  EXPECT_TRUE(p->Routes().empty());
  EXPECT_EQ(p->Attributes()[2], 1) << "entry tree 3 ran";
  EXPECT_EQ(p->FrameCount(), 1) << "the main tree again";
  // Not cleaning up any more: the next reset runs.
  p->Reset(0);
  EXPECT_EQ(p->Attributes()[2], 2);
  EXPECT_EQ(host.log.size(), 1u);
}

TEST_F(Person, APersonPlacedAfterALoadKeepsWhatItWasDoingAndOthersKeepTheirActionsOnIt) {
  cXPerson* q = MakePerson();
  cXObject* a = MakeThing({Interaction(1, "Use")});
  // A person has no interactions of its own here, so q could not queue an action on p without this
  // entry.
  host.tables[p->GetId()].entries = {Interaction(1, "Talk")};
  ASSERT_TRUE(q->PushAction(ActionOn(*q, *p, 1, 50)));
  ASSERT_TRUE(q->PushAction(ActionOn(*q, *a, 1, 50)));
  ASSERT_TRUE(p->PushAction(ActionOn(*p, *a, 1, 50)));
  p->PlaceAtCurrentLocation(62);
  // The host is told once that this person was placed.
  EXPECT_EQ(host.copied, (std::vector<int16_t>{p->GetId()}));
  EXPECT_EQ(p->Attributes()[2], 0) << "no reset";
  EXPECT_EQ(p->QueuedCount(), 1) << "its own queue kept";
  ASSERT_EQ(q->QueuedCount(), 2) << "others' actions on it kept";
  EXPECT_EQ(q->GetQueuedAction(0)->target, p->GetId());
}

TEST_F(Person, AResetPutsThePersonBackOnTheLot) {
  FakeWorld world;
  FakeView view;
  module.SetLot(&world, &view);
  const FinePoint at = TileLocation::At(5, 6, 1).GetCenterPoint();
  // What a person's init tree sets: stands on the floor kind, on floor or ground.
  p->SetData(kDataSlotKinds, 1);
  p->SetData(kDataPlacement, kPlaceOnFloor | kPlaceOnGround);
  ASSERT_TRUE(p->CanPlace(at, 1, nullptr, 0)) << cXObject::PlaceFailureCode();
  p->Place(at, 1, nullptr, 0);
  p->Reset(0);
  EXPECT_EQ(p->GetPosition(), at) << "where it stood";
  // Seated: put at the nearest free place, which here is where it sat.
  p->SetWord(kPersonPosture, 1);
  // A seated person is not put back at its exact place but at a free one near it, so the check
  // asks only that it is on the lot.
  p->Reset(0);
  EXPECT_TRUE(p->IsOnLot());
  EXPECT_EQ(p->Word(kPersonPosture), 0);
  // Outside the lot: the lot's centre tile.
  host.outside.insert(p->GetId());
  p->Reset(0);
  EXPECT_EQ(p->GetPosition(), TileLocation::At(8, 8, 1).GetCenterPoint());
  host.outside.clear();
  // Being kept out wins over the placing: this reset takes the person off the lot and leaves it
  // there.
  p->SetKeptOutOfWorld(true);
  p->Reset(0);
  EXPECT_FALSE(p->IsOnLot()) << "kept out";
  // The world and the view are local to this test, so the module must let go of them before they
  // end.
  module.SetLot(nullptr, nullptr);
}

TEST_F(Person, TheStandingTileFlagsInvalidTiles) {
  p->SetPosition(FinePoint{40, 40});
  p->CheckStandingTile();
  EXPECT_EQ(p->Word(kPersonOnInvalidTile), 0);
  // The host decides whether the tile can be stood on, and the person only notes the answer in its
  // word.
  host.unstandable.insert(p->GetId());
  p->CheckStandingTile();
  EXPECT_EQ(p->Word(kPersonOnInvalidTile), 1);
}

TEST_F(Person, OutfitNamesFollowTheCharacterAndAreKeptUntilItChanges) {
  p->SetWord(kPersonCharacter, 3);
  p->SetWord(kPersonOutfitIndex, 2);
  p->SetWord(kPersonSex, 1);
  EXPECT_EQ(p->GetOutfitNames(), (std::array<std::string, 3>{"female2!", "hands!", "head"}));
  EXPECT_EQ(p->GetOutfitNames()[0], "female2!");
  EXPECT_EQ(host.outfitLookups, 1) << "kept while words 56 and 57 stay";
  // The outfit index stays 2, yet age 5 makes the person a child and the kept names no longer
  // hold, so they are looked up again.
  p->SetWord(kPersonAge, 5);
  EXPECT_EQ(p->GetOutfitNames()[0], "female0!") << "a child wears outfit 0";
  EXPECT_EQ(host.outfitLookups, 2);
  p->SetWord(kPersonCharacter, 4);
  EXPECT_EQ(p->GetOutfitNames()[0], "!") << "no such outfit";
}

TEST_F(Person, SleepwearAndSkeletonNames) {
  EXPECT_EQ(p->ChooseSleepwear(), (std::array<std::string, 2>{"pajama$g$b!", "pajama$g$c!"}));
  const cXPerson::SkeletonSuit adult = p->ChooseSkeletonSuit(false);
  EXPECT_EQ(adult.names, (std::array<std::string, 2>{"skeleton_01", "c_skeleton"}));
  EXPECT_EQ(adult.bodyLines, (std::array<std::string, 3>{"BODY=skeleton_01", "HEAD-HEAD=c_skeleton", "HAND=_GUAO_skel"}));
  p->SetWord(kPersonAge, 6);
  EXPECT_EQ(p->ChooseSleepwear()[0], "pjs$gchd!");
  // Asking for the other suit changes the body lines to the negative textures but leaves the two
  // names as they are.
  const cXPerson::SkeletonSuit child = p->ChooseSkeletonSuit(true);
  EXPECT_EQ(child.names, (std::array<std::string, 2>{"skeletonchd_01", "c_kidskull"}));
  EXPECT_EQ(child.bodyLines, (std::array<std::string, 3>{"BODY=skeleneg_01", "HEAD-HEAD=c_skeleneg", "HAND=_GUAO_sneg"}));
}

}  // namespace
}  // namespace tova_test
