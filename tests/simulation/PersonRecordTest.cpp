// The person's record in the lot's object stream, written and read back at
// the versions whose layout differs, and damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PersonFixture.h"
#include "resfile/ReconStream.h"
#include "simulation/ObjectRunState.h"

namespace tova_test {
namespace {

using Codec = OneBehaviorCodec;

// Size of one action record from version 62 on.
constexpr size_t kActionBytes = 40;

// These tests send a person through its saved record and check what comes back. A filled person is
// sized with a measuring stream, written into a buffer of that size and read into a second person
// that is not on the lot. The tests then compare the two persons, or damage the bytes or the
// person first and expect the load to fail or the damage to be told. The object made in SetUp is
// the target of the actions and with records, so it has to stay on the lot while records naming it
// are read.
class PersonRecord : public PersonFixture {
 protected:
  void SetUp() override {
    PersonFixture::SetUp();
    thing = MakeThing({Interaction(1, "Use"), Interaction(2, "Eat")});
  }

  // A person with something in every field the record holds.
  cXPerson* Filled() {
    cXPerson* p = MakePerson();
    // Each index gets its own value, so a motive read into the wrong place shows: index 1 holds
    // -6.5 as current and 2 as previous, the two values the round trip looks for.
    for (int i = 0; i < kMotiveCount; ++i) {
      p->Motives().current[i] = static_cast<float>(i) - 7.5f;
      p->Motives().previous[i] = static_cast<float>(i) * 2;
    }
    // Word i holds 100 + i, so word 63 must come back as 163 and a shift by one word is seen at
    // once.
    for (int i = 0; i < kPersonDataWords; ++i) p->SetWord(i, static_cast<int16_t>(100 + i));
    p->Routes().resize(3);
    p->PathPoints() = {{16, 32}, {48, 64}};
    PersonAnimator& a = p->Animator();
    a.grid[0] = 20;
    a.grid[1] = 30;
    a.grid[2] = 2;
    // An index into the two path points above. It has to stay below their count, as an old
    // record's destination outside its points is dropped on reading.
    a.destination = 1;
    a.eventsFired = 4;
    a.primitiveRunning = 1;
    a.dressings[0] = {"b1", "t1"};
    a.dressings[4] = {"head", "face"};
    a.extraDressings = {{"hat", "red"}};
    a.practices[0] = "a2o-standing-loop;1;1000;500;1000;0;0;0";
    a.practices[2] = "a2o-idle;1;1000;0;1000;1;-1;-1";
    // Differs from the 3 expected after reading a record of version 60 or lower, so the round trip
    // can tell a stored state from a default one.
    a.movementState = 2;
    a.head[3] = 0.5f;
    a.offset[1] = -1.25f;
    QueuedAction running = ActionOn(*p, *thing, 1, 60);
    running.SetParameters(1, 2, 3, 4);
    // The head flag is set on purpose: records below version 60 do not bring it back, while the
    // available flag survives from version 43 on.
    running.flags |= kActionAtHead | kActionEvaluated | kActionAvailable;
    p->SetCurrentAction(running);
    p->PreviousAction() = ActionOn(*p, *thing, 2, 30);
    // A known serial, so the round trip can work out how far reading must raise the serial
    // counter.
    p->PreviousAction().serial = 77;
    p->PreviousAction().flags = kActionSucceeded;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns a pointer.
    EXPECT_TRUE(p->PushAction(ActionOn(*p, *thing, 2, 50)));
    EXPECT_TRUE(p->PushTreeCall(behavior(), 4096, thing->GetId(), true));
    p->MotiveChanges() = {{kMotiveFun, 0.25f, 80}, {kMotiveHunger, -1, -50}};
    return p;
  }

  // Transfer runs twice over the same person: once on a measuring stream that only counts, then on
  // a buffer of exactly that size.
  std::vector<uint8_t> Save(cXPerson& p, int32_t version) {
    Codec codec(behavior());
    ReconStream measure;
    measure.InitMeasure();
    EXPECT_TRUE(p.Transfer(measure, version, false, codec));
    std::vector<uint8_t> bytes(static_cast<size_t>(measure.GetPosition()));
    ReconStream s;
    s.InitBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), ReconStream::kWrite, false);
    EXPECT_TRUE(p.Transfer(s, version, false, codec));
    // Both passes must take the same path through the record. A field counted but not written, or
    // the other way round, would end at another position.
    EXPECT_EQ(s.GetPosition(), static_cast<int32_t>(bytes.size()));
    return bytes;
  }

  // Takes the bytes by value, so the stream works on its own copy and one saved record can be
  // patched in several ways by a test.
  bool Load(cXPerson& p, std::vector<uint8_t> bytes, int32_t version) {
    Codec codec(behavior());
    ReconStream s;
    s.InitBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), ReconStream::kRead, false);
    return p.Transfer(s, version, false, codec);
  }

  // A person to read into, not on the lot: records before version 47 carry
  // the object id of the person that wrote them.
  cXPerson* Reader() {
    // The vector owns the person and the caller gets a plain pointer. It stays good while more
    // readers are added, as the persons themselves do not move, and ends when the vector is
    // cleared.
    readers.push_back(std::make_unique<cXPerson>(personDefinition.get(), &module));
    readers.back()->InitFromDefinition();
    return readers.back().get();
  }

  // Overwrites four bytes in place, in the machine's byte order. It goes through memcpy because
  // the position in the record need not be aligned for an int32_t.
  static void PutLong(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

  cXObject* thing = nullptr;
  std::vector<std::unique_ptr<cXPerson>> readers;
};

TEST_F(PersonRecord, RoundTripsAtEachLayout) {
  // The versions lie on both sides of the layout changes: 40 and 43 differ in the action queue, 43
  // and 44 in the motive changes, 59 and 62 in the movement state and the head flag.
  for (int32_t v : {3, 10, 40, 43, 44, 59, 62}) {
    SCOPED_TRACE(v);
    cXPerson* written = Filled();
    const std::vector<uint8_t> bytes = Save(*written, v);
    cXPerson* read = Reader();
    // The counter is shared by all actions. Starting from 0 makes sure that the value checked
    // further down was raised by this load and not by building the person.
    QueuedAction::SetSerialCounter(0);
    ASSERT_TRUE(Load(*read, bytes, v));

    const PersonAnimator& a = read->Animator();
    // Old records keep the route points and destination in the animator's.
    EXPECT_EQ(a.destination, v < 47 ? 1 : -1);
    EXPECT_EQ(read->PathPoints().size(), v < 47 ? 2u : 0u);
    if (v < 47) {
      EXPECT_EQ(read->PathPoints(), (std::vector<PathPoint>{{16, 32}, {48, 64}}));
    }
    EXPECT_EQ(a.eventsFired, v > 12 ? 4 : 0);
    EXPECT_EQ(a.extraDressings.size(), v > 50 ? 1u : 0u);
    EXPECT_EQ(a.practices[2], v > 58 ? "a2o-idle;1;1000;0;1000;1;-1;-1" : "");
    EXPECT_EQ(a.movementState, v > 60 ? 2 : 3);
    EXPECT_FLOAT_EQ(a.offset[1], v > 60 ? -1.25f : 0);

    EXPECT_FLOAT_EQ(read->Motives().current[1], v >= 4 ? -6.5f : 0);
    EXPECT_FLOAT_EQ(read->Motives().previous[1], v >= 8 ? 2 : 0);

    if (v < 11) {
      EXPECT_EQ(read->Word(0), 0);
    } else {
      EXPECT_EQ(read->Word(0), 100);
      EXPECT_EQ(read->Word(63), 163);
      // Words 0 to 63 are the 64 that a version 40 record holds, so 64 is the first one left at 0
      // there, and 164 from version 43 on.
      EXPECT_EQ(read->Word(64), v <= 40 ? 0 : 164) << "64 words up to version 40";
      EXPECT_EQ(read->Word(79), v <= 40 ? 0 : 179);
      // Old records carry stale words that are cleared.
      for (int w : {1, 8, 21, 26}) EXPECT_EQ(read->Word(w), v <= 44 ? 0 : 100 + w) << w;
      // Word 20 lies between the cleared words 8 and 21, so this catches clearing a whole range
      // where single words are meant.
      EXPECT_EQ(read->Word(20), 120);
    }
    EXPECT_EQ(read->Routes().size(), v >= 13 ? 3u : 0u);

    if (v >= 43) {
      EXPECT_EQ(read->CurrentAction().target, thing->GetId());
      EXPECT_EQ(read->CurrentAction().params[3], 4);
      EXPECT_EQ(read->CurrentAction().priority, 60);
      // The action still names the person that wrote it, although another person object has read
      // it.
      EXPECT_EQ(read->CurrentAction().actor, written->GetId());
      EXPECT_EQ((read->CurrentAction().flags & kActionAtHead) != 0, v >= 60) << "no head flag before version 60";
      EXPECT_TRUE(read->CurrentAction().flags & kActionAvailable);
      EXPECT_EQ(read->PreviousAction().serial, 77u);
      EXPECT_TRUE(read->PreviousAction().flags & kActionSucceeded);
      ASSERT_EQ(read->QueuedCount(), 1);
      EXPECT_EQ(read->GetQueuedAction(0)->entryKey, 2);
      EXPECT_EQ(read->WithList(), written->WithList());
      // Reading must leave the counter at the highest serial read, here the previous action's 77
      // or the waiting action's own. A lower counter could hand out a serial that is already in
      // use.
      EXPECT_EQ(QueuedAction::SerialCounter(), std::max(77u, written->GetQueuedAction(0)->serial))
          << "reading raises the serial counter";
    } else {
      EXPECT_EQ(read->QueuedCount(), 0);
      EXPECT_TRUE(read->WithList().empty());
    }
    if (v >= 44) {
      EXPECT_EQ(read->MotiveChanges(), written->MotiveChanges());
    } else {
      EXPECT_TRUE(read->MotiveChanges().empty());
    }
  }
}

// The field checks above look at chosen values. Comparing whole records also catches a field that
// is read but not kept, or written back differently.
TEST_F(PersonRecord, WrittenAgainReadsTheSameBytes) {
  cXPerson* written = Filled();
  const std::vector<uint8_t> bytes = Save(*written, 62);
  cXPerson* read = Reader();
  ASSERT_TRUE(Load(*read, bytes, 62));
  EXPECT_EQ(Save(*read, 62), bytes);
}

TEST_F(PersonRecord, TruncatedRecordsFail) {
  for (int32_t v : {3, 43, 62}) {
    const std::vector<uint8_t> bytes = Save(*Filled(), v);
    // Cuts at every length from 0 bytes to one short of the whole, so the end falls inside every
    // field of the record once.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      cXPerson* read = Reader();
      EXPECT_FALSE(Load(*read, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)), v))
          << v << " cut at " << cut;
      // Each cut makes a new person, so without this the vector would hold one for every byte of
      // the record.
      readers.clear();
    }
  }
}

// From the end of a version-62 record without with-list or motive changes:
// with count, change count; before them the waiting actions, their count,
// the previous and current action, and the route count.
TEST_F(PersonRecord, HostileCountsFail) {
  cXPerson* p = MakePerson();
  // The queue has to be full, because the offsets below count on exactly eight waiting actions of
  // 40 bytes each.
  for (int i = 0; i < cXPerson::kQueueSize; ++i) {
    ASSERT_TRUE(p->PushAction(ActionOn(*p, *thing, i % 2 + 1, 50)));
  }
  const std::vector<uint8_t> bytes = Save(*p, 62);
  // Counted back from the end: 8 bytes for the two last counts, 8 * 40 = 320 for the actions and 4
  // for their count, so the count starts 332 bytes before the end.
  const size_t queueCountAt = bytes.size() - 8 - 8 * kActionBytes - 4;
  // Two more actions of 40 bytes and the 4 bytes of this count lie before it, which puts it 416
  // bytes before the end.
  const size_t routeCountAt = queueCountAt - 2 * kActionBytes - 4;

  // Nine waiting actions, all nine present: refused all the same.
  std::vector<uint8_t> nine = bytes;
  // Copies the first waiting action in behind the eighth, before the last two counts. With enough
  // bytes for nine, the refusal can come only from the limit on the queue. The copy is taken from
  // the untouched record, as a vector may not insert a range of itself.
  nine.insert(nine.begin() + static_cast<long>(bytes.size() - 8), bytes.begin() + static_cast<long>(queueCountAt + 4),
              bytes.begin() + static_cast<long>(queueCountAt + 4 + kActionBytes));
  PutLong(nine, queueCountAt, 9);
  EXPECT_FALSE(Load(*Reader(), nine, 62));
  std::vector<uint8_t> negative = bytes;
  PutLong(negative, queueCountAt, -1);
  EXPECT_FALSE(Load(*Reader(), negative, 62));

  struct Case {
    int32_t routes;
    bool ok;
  } cases[] = {{0, true}, {64, true}, {65, false}, {-1, false}, {0x7FFFFFFF, false}};
  // 64 routes are the most a record may ask for. Only the count is patched and no bytes are added,
  // so loading 64 also shows that nothing but the count of routes is stored.
  for (const Case& c : cases) {
    std::vector<uint8_t> patched = bytes;
    PutLong(patched, routeCountAt, c.routes);
    cXPerson* read = Reader();
    EXPECT_EQ(Load(*read, patched, 62), c.ok) << c.routes;
    if (c.ok) {
      EXPECT_EQ(read->Routes().size(), static_cast<size_t>(c.routes));
    }
  }

  std::vector<uint8_t> changes = bytes;
  // The last four bytes are the count of motive changes. A million is claimed with no change
  // behind it.
  PutLong(changes, bytes.size() - 4, 1000000);
  EXPECT_FALSE(Load(*Reader(), changes, 62));
}

TEST_F(PersonRecord, WithRecordsOfObjectsNotOnTheLotAreDropped) {
  cXPerson* p = MakePerson();
  ASSERT_TRUE(p->PushTreeCall(behavior(), 4096, thing->GetId(), false));
  ASSERT_TRUE(p->PushTreeCall(behavior(), 4096, 999, false));
  ASSERT_TRUE(p->PushTreeCall(behavior(), 4096, 0, false));
  // The writer keeps all three records, so the two that are gone afterwards were dropped by the
  // reading.
  ASSERT_EQ(p->WithList().size(), 3u);
  cXPerson* read = Reader();
  ASSERT_TRUE(Load(*read, Save(*p, 62), 62));
  ASSERT_EQ(read->WithList().size(), 1u);
  EXPECT_EQ(read->WithList()[0].object, thing->GetId());
}

TEST_F(PersonRecord, AnOldDestinationOutsideItsPointsIsDropped) {
  cXPerson* p = MakePerson();
  p->PathPoints() = {{1, 2}};
  p->Animator().destination = 5;
  cXPerson* read = Reader();
  ASSERT_TRUE(Load(*read, Save(*p, 40), 40));
  EXPECT_EQ(read->Animator().destination, -1);
  EXPECT_EQ(read->Animator().followState, 0);
  // Index 0 is inside the single point, so the same reader takes the destination and its follow
  // state goes from 0 to 1.
  p->Animator().destination = 0;
  ASSERT_TRUE(Load(*read, Save(*p, 40), 40));
  EXPECT_EQ(read->Animator().destination, 0);
  EXPECT_EQ(read->Animator().followState, 1);
}

// A motive read back as no number is damage the lot is refused for, named
// by the motive; values the game's own steps leave past -100..100 until the
// next decay (a change towards a far stop, frozen motives) stand.
TEST_F(PersonRecord, AMotiveThatIsNoNumberIsTold) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(cXPerson&)> spoil;
    std::string told;
  };
  const std::vector<Case> cases = {
      {"hunger not a number", [&](cXPerson& p) { p.Motives().current[kMotiveHunger] = nan; },
       "has motive 7 that is not a number (nan)"},
      {"fun's previous value infinite", [&](cXPerson& p) { p.Motives().previous[kMotiveFun] = -inf; },
       "has motive 15 that is not a number (-inf)"},
      {"a change whose stop is infinite", [&](cXPerson& p) { p.MotiveChanges() = {{kMotiveFun, 0.25f, inf}}; },
       "has a change of motive 15 that is not a number"},
      {"a change per tick not a number", [&](cXPerson& p) { p.MotiveChanges() = {{kMotiveHunger, nan, 80}}; },
       "has a change of motive 7 that is not a number"},
      {"energy at 130 on its way to a stop", [](cXPerson& p) { p.Motives().current[kMotiveEnergy] = 130; }, ""},
      {"the edges", [](cXPerson& p) {
         p.Motives().current[kMotiveEnergy] = -100;
         p.Motives().current[kMotiveFun] = 100;
       }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cXPerson* written = Filled();
    c.spoil(*written);
    cXPerson* read = Reader();
    // The load itself succeeds even with a damaged motive. The damage is told apart from it by
    // RecordDamage, which is empty when there is none.
    ASSERT_TRUE(Load(*read, Save(*written, 62), 62));
    EXPECT_EQ(read->RecordDamage(), c.told);
  }
}

// A saved motive far past its scale stands (only no number is damage), and
// a tree reading it gets the nearest value a word holds, not a wrapped one.
TEST_F(PersonRecord, AMotiveFarPastItsScaleReadsAsTheNearestWord) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float saved;
    int16_t read;
  } cases[] = {{1e30f, INT16_MAX}, {-1e30f, INT16_MIN}, {40000.4f, INT16_MAX}, {3.4e38f, INT16_MAX}, {-12.5f, -13}};
  // A word ends at 32767, so 40000.4 reads as INT16_MAX where a plain cut to 16 bits would give a
  // negative number. -12.5 reads as -13, so the fraction is not simply cut off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    cXPerson* written = Filled();
    written->Motives().current[kMotiveHunger] = c.saved;
    cXPerson* read = Reader();
    ASSERT_TRUE(Load(*read, Save(*written, 62), 62));
    EXPECT_EQ(read->RecordDamage(), "");
    EXPECT_EQ(read->EvaluateVariable(kOwnerMyMotive, kMotiveHunger, nullptr, nullptr), c.read);
  }
  cXPerson* written = Filled();
  written->Motives().current[kMotiveHunger] = inf;
  cXPerson* read = Reader();
  ASSERT_TRUE(Load(*read, Save(*written, 62), 62));
  EXPECT_NE(read->RecordDamage(), "") << "no number: the lot is refused before any tree reads it";
}

// A saved position no lot holds (no number, or far past any lot) is damage
// the lot is refused for, in the old record and in the run state alike:
// every later step would draw, route and hear the person from it.
TEST_F(PersonRecord, APositionNoLotHoldsIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Writes the run state into the bytes, sizing them first with a measuring pass, or reads it from
  // them as they are. The writing call has to come first.
  const auto runState = [](cXPerson& p, bool reading, std::vector<uint8_t>& bytes) {
    ReconStream s;
    if (!reading) {
      ReconStream measure;
      measure.InitMeasure();
      EXPECT_TRUE(p.TransferRunState(measure, ObjectRunState::kVersion));
      bytes.resize(static_cast<size_t>(measure.GetPosition()));
    }
    s.InitBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), reading ? ReconStream::kRead : ReconStream::kWrite,
                 false);
    return p.TransferRunState(s, ObjectRunState::kVersion);
  };
  // kNoPosition must be accepted, as it marks a person without a position, while -70000 is refused
  // although it is an ordinary finite number.
  const struct {
    float value;
    bool holds;
  } cases[] = {{nan, false}, {inf, false}, {-inf, false}, {1e30f, false}, {-70000, false},
               {PersonAnimator::kNoPosition, true}, {1000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    cXPerson* written = Filled();
    written->Animator().grid[1] = c.value;
    EXPECT_EQ(Load(*Reader(), Save(*written, 40), 40), c.holds) << "the record before version 47";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(runState(*written, false, bytes));
    EXPECT_EQ(runState(*Reader(), true, bytes), c.holds) << "the run state's position";
    // Back to an ordinary value, so that a refusal below can come only from the end of the walk.
    written->Animator().grid[1] = 20;
    written->Animator().walk.end[0] = c.value;
    ASSERT_TRUE(runState(*written, false, bytes));
    EXPECT_EQ(runState(*Reader(), true, bytes), c.holds) << "the end of the walk";
  }
}

}  // namespace
}  // namespace tova_test
