// The simulator: the game clock's roll-overs and their broadcasts, the run
// loop's budget on a manual clock, speeds and the sleep override, the object
// pass (resuming, removal, errors, pausing) and the saved state of every
// layout it reads.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SimFixture.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/RecordIO.h"
#include "gamedata/SimRandom.h"
#include "simulation/ObjectErrorReport.h"
#include "simulation/SimProfiler.h"
#include "simulation/cSimulator.h"

namespace {

using namespace tova;
using tova_test::SimFixture;

struct Heard {
  int32_t command;
  intptr_t argument;
  bool operator==(const Heard&) const = default;
};

// Hears the simulator's broadcasts.
class SimulatorListener : public Commander {
 public:
  // Keeps just these seven commands, so other broadcasts cannot upset the exact comparisons in the
  // tests. The number is narrowed to 16 bits before the match, and the narrowed value is what gets
  // stored.
  int16_t DoCommand(int32_t command, intptr_t argument) override {
    const int16_t c = static_cast<int16_t>(command);
    if (c == 194 || c == 218 || c == 219 || c == 220 || c == 221 || c == 248 || c == 265) heard.push_back({c, argument});
    return 0;
  }
  std::vector<int32_t> Commands() const {
    std::vector<int32_t> out;
    for (const Heard& h : heard) out.push_back(h.command);
    return out;
  }
  std::vector<Heard> heard;
};

// An object whose tick is scripted: its answer, or an error code it raises.
class PassObject : public cXObject {
 public:
  using cXObject::cXObject;
  // The id is logged before anything can fail, so an object that raises an error still shows in
  // the log. Such an object then returns answer, true by default, so the pass must stop because of
  // the error.
  bool Tick() override {
    if (log != nullptr) log->push_back(GetId());
    if (raise != 0) {
      SetErrorCode(raise);
      OnError(raise);
    }
    return answer;
  }
  std::vector<int16_t>* log = nullptr;
  bool answer = true;
  int16_t raise = 0;
  bool person = false;
  bool IsPerson() const override { return person; }
};

class Simulator : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    sim.SetClock([this] { return now; });
    sim.Reset(&module);
  }
  PassObject* Add(bool person = false) {
    PassObject* o = Make<PassObject>();
    o->log = &ran;
    o->person = person;
    return o;
  }
  // Sets the time-of-day class along with the hour, so the two agree before a tick. From 17:59:58
  // the class change heard at 18:00 then comes from the tick itself.
  void At(int h, int m, int s, int day = 15, int month = 6, int year = 1997) {
    sim.SetGlobal(kSimHour, static_cast<int16_t>(h));
    sim.SetGlobal(kSimMinute, static_cast<int16_t>(m));
    sim.SetGlobal(kSimSecond, static_cast<int16_t>(s));
    sim.SetGlobal(kSimDay, static_cast<int16_t>(day));
    sim.SetGlobal(kSimMonth, static_cast<int16_t>(month));
    sim.SetGlobal(kSimYear, static_cast<int16_t>(year));
    sim.SetGlobal(kSimTimeOfDay, static_cast<int16_t>(cSimulator::TimeOfDayFor(h)));
  }

  uint32_t now = 1000;
  std::vector<int16_t> ran;
  cSimulator sim;
};

TEST_F(Simulator, ResetStartsAtOneInTheMorningOfTheFifteenthOfJune) {
  EXPECT_EQ(sim.GetFunds(), 2000);
  EXPECT_EQ(sim.GetGlobal(kSimHour), 1);
  EXPECT_EQ(sim.GetGlobal(kSimDay), 15);
  EXPECT_EQ(sim.GetGlobal(kSimMonth), 6);
  EXPECT_EQ(sim.GetGlobal(kSimYear), 1997);
  EXPECT_EQ(sim.GetGlobal(kSimTimeOfDay), 2);
  EXPECT_EQ(sim.GetSpeed(), 760);
  EXPECT_EQ(sim.GetTickPeriod(), 42);
  EXPECT_FALSE(sim.IsSpeedOverridden());
  EXPECT_EQ(sim.GetMillisecondsPerTick(), 50);
  EXPECT_EQ(module.GetGlobals(), sim.Globals());
}

TEST_F(Simulator, LanguageAndFreeWillComeFromTheGame) {
  GlobalContext context;
  context.language = 5;
  gGlobalContext = &context;
  sim.Reset(&module);
  EXPECT_EQ(sim.GetGlobal(kSimLanguage), 5);
  cSimulator::SetFreeWillOption(1, &sim);
  EXPECT_EQ(sim.GetGlobal(kSimFreeWill), 1);
  const std::vector<uint8_t> bytes = WritePlain([&](ReconStream& out) { sim.Transfer(out, kSimulatorVersion); });
  context.language = 6;
  cSimulator read;
  ASSERT_TRUE(ReadPlain(bytes, [&](ReconStream& in) { read.Transfer(in, kSimulatorVersion); }));
  EXPECT_EQ(read.GetGlobal(kSimLanguage), 6);
  EXPECT_EQ(read.GetGlobal(kSimFreeWill), 1);
  // context is a local, so the global pointer must be cleared before it goes out of scope. The
  // free-will option is static and is put back to 0 too.
  gGlobalContext = nullptr;
  cSimulator::SetFreeWillOption(0, nullptr);
}

TEST_F(Simulator, ClockRollOvers) {
  struct Case {
    int h, m, s, day, month, year;
    int wantH, wantM, wantDay, wantMonth, wantYear;
    std::vector<int32_t> events;
  };
  // Each start is two seconds short of a minute, except the first, which must roll nothing over.
  // Months have thirty days, so 30 June leads to 1 July and 30 December to 1 January 1998.
  // Midnight is told by 220 alone, without the 219 that a new minute brings at other hours.
  const Case cases[] = {
      {10, 0, 0, 15, 6, 1997, 10, 0, 15, 6, 1997, {}},
      {10, 0, 58, 15, 6, 1997, 10, 1, 15, 6, 1997, {219}},
      {23, 59, 58, 5, 6, 1997, 0, 0, 6, 6, 1997, {220}},
      {23, 59, 58, 30, 6, 1997, 0, 0, 1, 7, 1997, {220}},
      {23, 59, 58, 30, 12, 1997, 0, 0, 1, 1, 1998, {220}},
      {17, 59, 58, 15, 6, 1997, 18, 0, 15, 6, 1997, {219, 248, 221}},
  };
  for (const Case& c : cases) {
    At(c.h, c.m, c.s, c.day, c.month, c.year);
    const int32_t ticks = sim.GetTickCount();
    SimulatorListener listener;
    EXPECT_TRUE(sim.Tick());
    EXPECT_EQ(sim.GetTickCount(), ticks + 1);
    EXPECT_EQ(sim.GetGlobal(kSimHour), c.wantH) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(sim.GetGlobal(kSimMinute), c.wantM);
    EXPECT_EQ(sim.GetGlobal(kSimDay), c.wantDay);
    EXPECT_EQ(sim.GetGlobal(kSimMonth), c.wantMonth);
    EXPECT_EQ(sim.GetGlobal(kSimYear), c.wantYear);
    EXPECT_EQ(listener.Commands(), c.events) << c.h << ":" << c.m << ":" << c.s;
  }
  // The dusk tick tells the class change with argument 5.
  At(17, 59, 58);
  SimulatorListener listener;
  sim.Tick();
  ASSERT_EQ(listener.heard.size(), 3u);
  EXPECT_EQ(listener.heard[1], (Heard{248, 5}));
  EXPECT_EQ(sim.GetGlobal(kSimTimeOfDay), 1);
}

// A positive amount is a cost: 100 under type 3 takes funds from 2000 to 1900. The first index of
// GetStatistic counts days back from today, so the tick over midnight moves the 100 from row 0 to
// row 1.
TEST_F(Simulator, ADayChangeAgesTheStatistics) {
  sim.AddToStatistic(3, 100);
  EXPECT_EQ(sim.GetFunds(), 1900);
  EXPECT_EQ(sim.GetGlobal(kSimFundsLow), 1900);
  At(23, 59, 58);
  sim.Tick();
  EXPECT_EQ(sim.GetStatistic(0, 3), 0);
  EXPECT_EQ(sim.GetStatistic(1, 3), 100);
  EXPECT_EQ(sim.GetDayCount(), 1);
  // Row 5 is the oldest kept. Four of these midnights carry the 100 from row 1 to row 5 and the
  // fifth pushes it out, though At puts the date back to 15 June each time.
  for (int day = 0; day < 5; ++day) {
    At(23, 59, 58);
    sim.Tick();
  }
  EXPECT_EQ(sim.GetStatistic(5, 3), 0) << "dropped after five days";
}

TEST_F(Simulator, FundsAndCommands) {
  sim.SetFunds(123456);
  // A global holds 16 bits, too few for the funds, so they are mirrored in two parts split at
  // 10000: 123456 is 12 * 10000 + 3456.
  EXPECT_EQ(sim.GetGlobal(kSimFundsLow), 3456);
  EXPECT_EQ(sim.GetGlobal(kSimFundsHigh), 12);
  Broadcast(222, 44);
  EXPECT_EQ(sim.GetFunds(), 123500);
  Broadcast(228, 7);
  Broadcast(249, 9);
  EXPECT_EQ(sim.GetGlobal(3), 7);
  EXPECT_EQ(sim.GetGlobal(2), 9);
  sim.Tick();
  EXPECT_EQ(sim.GetFunds(), 123500);
  Broadcast(209, 0);
  EXPECT_EQ(sim.GetFunds(), 2000);
  EXPECT_EQ(sim.GetTickCount(), 0);
}

TEST_F(Simulator, SpeedsAndPeriods) {
  struct Case {
    int32_t speed, period;
  };
  // The pairs fit 1 + 171 * (1000 - speed) / 1000 with the fraction dropped: 760 gives 1 + 41 =
  // 42. By that sum 755 to 760 share a period, and the way back yields the highest. A new case
  // needs such a speed or the second check fails.
  for (const Case& c : {Case{0, 172}, Case{1000, 1}, Case{760, 42}, Case{947, 10}, Case{23, 168}, Case{994, 2}}) {
    sim.SetSpeed(c.speed);
    EXPECT_EQ(sim.GetTickPeriod(), c.period) << c.speed;
    EXPECT_EQ(cSimulator::SpeedForPeriod(c.period), c.speed);
  }
  sim.SetSpeed(5000);
  EXPECT_EQ(sim.GetSpeed(), 1000);
  sim.SetSpeed(-3);
  EXPECT_EQ(sim.GetSpeed(), 0);
}

TEST_F(Simulator, OneFrameRunsAtMostSixtyTicksAfterAStall) {
  // Without an awake person the frame would start the sleep override, and the 42 ms period used
  // below would not hold.
  Add(true);
  sim.RunFrame();
  EXPECT_EQ(sim.GetSpeed(), 760) << "a person is awake";
  EXPECT_EQ(sim.GetTickCount(), 1) << "the first frame pays one period";
  // At 42 ms a tick this stall is worth 238095 ticks, but the frame runs 60 and drops the rest.
  // The next 84 ms give exactly two more, 63, which shows that no backlog was carried over.
  now += 10'000'000;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 61);
  now += 84;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 63);
}

TEST_F(Simulator, TheMillisecondClockWraps) {
  Add(true);
  sim.SetSpeed(1000);
  now = 0xFFFFFFF0u;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 1);
  // In 32-bit unsigned arithmetic 0x10 - 0xFFFFFFF0 is 0x20, so a period of 1 ms gives 32 more
  // ticks: 1 + 32 = 33.
  now = 0x10;  // 32 ms later
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 33);
}

TEST_F(Simulator, SpeedsZeroAndAThousandOverAFrame) {
  Add(true);
  sim.SetSpeed(0);
  sim.RunFrame();
  // Speed 0 is the slowest pace and not a halt: its period is 172 ms. After 171 ms nothing is due,
  // and one further millisecond completes the period, so time short of a tick must carry over
  // between frames.
  now += 171;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 1);
  now += 1;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 2);
  sim.SetSpeed(1000);
  sim.RunFrame();
  now += 20;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 23);
}

TEST_F(Simulator, NobodyAwakeRunsAtAThousandAndRestoresTheSpeedSetMeanwhile) {
  SimulatorListener listener;
  sim.RunFrame();  // an empty lot: nobody is awake
  EXPECT_TRUE(sim.IsSpeedOverridden());
  EXPECT_EQ(sim.GetSpeed(), 1000);
  EXPECT_EQ(sim.GetSavedSpeed(), 760);
  EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), Heard{265, 1}), listener.heard.end());
  sim.BeginSpeedOverride(5);
  EXPECT_EQ(sim.GetSpeed(), 1000) << "a second override is ignored";
  // While the override holds, a new speed goes to the saved one and leaves 1000 in force. It takes
  // effect when somebody is awake again.
  sim.SetSpeed(300);
  EXPECT_EQ(sim.GetSavedSpeed(), 300);
  Add(true);
  sim.RunFrame();
  EXPECT_FALSE(sim.IsSpeedOverridden());
  EXPECT_EQ(sim.GetSpeed(), 300);
  EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), Heard{265, 0}), listener.heard.end());
}

TEST_F(Simulator, StopRequestEndsTheFrame) {
  Add(true);
  sim.RunFrame();
  // Ten periods are due, yet one tick runs: the tick in hand is finished before the request ends
  // the frame. The request is cleared once obeyed, so it stops one frame.
  now += 42 * 10;
  sim.SetGlobal(kSimStopRequest, 1);
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 2);
  EXPECT_EQ(sim.GetGlobal(kSimStopRequest), 0);
  sim.SetMessagePeek(true);
  sim.SetMessageWaiting([] { return true; });
  now += 42 * 10;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 3);
  sim.SetMessagePeek(false);
  uint64_t us = 0;
  // Each reading is 3 ms after the last. With a limit of 5 ms the check after the first tick sees
  // 3 ms and goes on; after the second it sees 6 ms and ends the frame.
  sim.SetStopwatch([&us] { return us += 3000; });
  sim.SetTimeLimit(5);
  now += 42 * 10;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 5) << "the second tick's check passes 5 ms";
  // An elapsed time beyond 32 bits of milliseconds counts as exceeded, even
  // against the largest limit.
  sim.SetStopwatch([&us] { return us += (1ull << 43); });
  // 2^43 microseconds is 8796093022 ms. Cut to 32 bits that would be 206158430, well under
  // INT32_MAX, and the limit would seem unbroken. Counted in full, it ends the frame after one
  // tick.
  sim.SetTimeLimit(INT32_MAX);
  now += 42 * 10;
  sim.RunFrame();
  EXPECT_EQ(sim.GetTickCount(), 6);
}

TEST_F(Simulator, APassResumesWhereItStoppedAndSkipsARemovedObject) {
  PassObject* a = Add();
  PassObject* b = Add();
  Add();
  Add();
  // A false answer ends the pass at b, id 2. The resume index stays on the object that stopped it,
  // so b is next in line until it is removed.
  b->answer = false;
  EXPECT_FALSE(sim.Tick());
  EXPECT_EQ(ran, (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(sim.GetTickCount(), 0) << "the clock waits for the pass";
  EXPECT_EQ(sim.GetResumeIndex(), 2);
  a->answer = false;  // not run again: the pass resumes at 2
  ran.clear();
  // Removing the object the index points at must move the index on to 3, or the pass would resume
  // at an object that is gone.
  module.RemoveObject(2);
  EXPECT_EQ(sim.GetResumeIndex(), 3);
  EXPECT_TRUE(sim.Tick());
  EXPECT_EQ(ran, (std::vector<int16_t>{3, 4}));
  EXPECT_EQ(sim.GetTickCount(), 1);
  EXPECT_EQ(sim.GetResumeIndex(), 0);
}

TEST_F(Simulator, SleepersCountDownAndPausedObjectsWait) {
  PassObject* a = Add();
  PassObject* b = Add();
  // The first two ticks use up the countdown while b runs alone; a joins on the third, which gives
  // 2, then 2, then 1 and 2.
  module.SetCountdown(a->GetId(), 2);
  sim.Tick();
  sim.Tick();
  sim.Tick();
  EXPECT_EQ(ran, (std::vector<int16_t>{2, 2, 1, 2}));
  ran.clear();
  sim.Pause();
  // This bit lets b run while the simulator is restricted. Tick still returns false and the count
  // stands still, since a restricted pass does not move the clock.
  module.SetStateBits(b->GetId(), kSchedWord60, true);
  const int32_t ticks = sim.GetTickCount();
  EXPECT_FALSE(sim.Tick());
  EXPECT_EQ(ran, (std::vector<int16_t>{2})) << "only the object allowed while restricted";
  EXPECT_EQ(sim.GetTickCount(), ticks);
  sim.Unpause();
  sim.SetGlobal(kSimLot, 1);
  sim.SetGlobal(kSimMode, 1);
  EXPECT_FALSE(sim.Tick());
  sim.SetGlobal(kSimMode, 0);
  EXPECT_TRUE(sim.Tick());
  // Lot 0 is the neighbourhood's view, restricted in no mode, unless it is
  // played as a lot.
  sim.SetGlobal(kSimLot, 0);
  sim.SetGlobal(kSimMode, 1);
  EXPECT_TRUE(sim.Tick());
  sim.SetLotPlayed(true);
  EXPECT_FALSE(sim.Tick());
  sim.SetLotPlayed(false);
  EXPECT_TRUE(sim.Tick());
}

// The game saves a lot from the options: the mode it was saved in must not
// hold the clock of the lot when it is played again, nor may a reset forget
// the mode the player is in.
TEST_F(Simulator, TheModeIsThePlayersNotTheLots) {
  sim.SetGlobal(kSimLot, 3);
  sim.SetGlobal(kSimMode, 3);
  const std::vector<uint8_t> bytes = WritePlain([&](ReconStream& out) { sim.Transfer(out, kSimulatorVersion); });
  // This simulator starts in mode 0 and must stay there although the bytes were saved in mode 3.
  // The second load, made in mode 1, shows that loading keeps the reader's mode and does not
  // simply clear it.
  cSimulator read;
  ASSERT_TRUE(ReadPlain(bytes, [&](ReconStream& in) { read.Transfer(in, kSimulatorVersion); }));
  EXPECT_EQ(read.GetGlobal(kSimLot), 3);
  EXPECT_EQ(read.GetGlobal(kSimMode), 0);
  EXPECT_TRUE(read.Tick()) << "a loaded lot runs in live mode";
  EXPECT_EQ(read.GetTickCount(), 1);

  read.SetGlobal(kSimMode, 1);
  ASSERT_TRUE(ReadPlain(bytes, [&](ReconStream& in) { read.Transfer(in, kSimulatorVersion); }));
  EXPECT_EQ(read.GetGlobal(kSimMode), 1) << "loaded while building";
  read.Reset(nullptr);
  EXPECT_EQ(read.GetGlobal(kSimMode), 1);
  // After the reset the lot is set to a number other than 0, because on lot 0 mode 1 would not
  // hold the tick back.
  read.SetGlobal(kSimLot, 3);
  EXPECT_FALSE(read.Tick());
  EXPECT_EQ(read.GetTickCount(), 0);
}

TEST_F(Simulator, AnObjectErrorStopsThePassAndTheReportResetsIt) {
  Trees("tree 4096 \"Main\"\n params 4\nn0: 0 -> n0 n0\nend\n");
  ObjectErrorReport report;
  sim.SetErrorReport(&report);
  PassObject* a = Add();
  PassObject* b = Add();
  Add();
  b->raise = kErrIllegalPrimitive;
  EXPECT_FALSE(sim.Tick());
  EXPECT_EQ(ran, (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(b->GetErrorCode(), 0) << "reset, with debug_objects off";
  EXPECT_EQ(b->GetStateFlags() & kStateInError, 0u);
  b->raise = 0;
  a->answer = true;
  ran.clear();
  // The new pass begins at 2, the object that failed, so a, which ran before the error, is not run
  // twice for one tick of the clock.
  EXPECT_TRUE(sim.Tick());
  EXPECT_EQ(ran, (std::vector<int16_t>{2, 3}));
  EXPECT_EQ(module.GetSchedulerWord(2) >> 16 & kSchedInError, 0u);
}

TEST_F(Simulator, TheSimulationSeedRunsApartFromTheGeneralOne) {
  SetRandomSeed(77);
  sim.SetSimulationSeed(5);
  PassObject* a = Add();
  uint32_t drawn = 0;
  a->log = nullptr;
  struct Drawer : PassObject {
    using PassObject::PassObject;
    uint32_t* out = nullptr;
    bool Tick() override {
      *out = NextRandom();
      return true;
    }
  };
  Drawer* d = Make<Drawer>();
  d->out = &drawn;
  sim.Tick();
  EXPECT_EQ(GetRandomSeed(), 77u);
  // With the general seed set to 5 as well, one draw must give the number the object drew and
  // leave the same seed behind. So the tick made exactly one draw, and made it from the simulation
  // seed.
  SetRandomSeed(5);
  EXPECT_EQ(drawn, NextRandom());
  EXPECT_EQ(sim.GetSimulationSeed(), GetRandomSeed());
}

TEST_F(Simulator, TheProfilerTimesTicksAndObjects) {
  uint64_t us = 0;
  SimProfiler profiler([&us] { return us += 10; });
  sim.SetProfiler(&profiler);
  Add();
  Add();
  sim.Tick();
  ASSERT_EQ(profiler.TicksTimed(), 1);
  const SimProfiler::TickRecord* r = profiler.RecordOf(0);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->objects.size(), 2u);
  EXPECT_EQ(r->objects[1].object, 2);
  EXPECT_EQ(r->objects[0].microseconds, 10);
  sim.Pause();
  sim.Tick();
  EXPECT_EQ(profiler.TicksTimed(), 1) << "nothing is timed while paused";
}

// The saved state as an older program wrote it.
struct OldState {
  int16_t globals[32] = {};
  int32_t speedWord = 0;  // layouts up to 17
  int32_t ticks = 9, base = 500, simSeed = 11, general = 12, pending = 7;
  int32_t figures[3] = {1, 2, 3};
  int32_t statistic = 40;  // today's amount of type 0
};

// Writes the fields in the order the reader expects, each under the versions that carry it, so
// moving a line or changing a condition changes the layout.
std::vector<uint8_t> MakeOldState(int32_t version, OldState s) {
  return WritePlain([&](ReconStream& out) {
    int16_t resume = 0;
    if (version > 17) {
      out.SerializeShorts(s.globals, 32);
    } else {
      out.SerializeShorts(s.globals, 16);
      out.SerializeLongs(&s.speedWord, 1);
    }
    out.SerializeLongs(&s.ticks, 1);
    out.SerializeShorts(&resume, 1);
    if (version > 1) out.SerializeLongs(&s.base, 1);
    if (version > 13) {
      out.SerializeLongs(&s.simSeed, 1);
      out.SerializeLongs(&s.general, 1);
    }
    if (version >= 15) out.SerializeLongs(&s.pending, 1);
    if (version >= 37) out.SerializeLongs(s.figures, 3);
    if (version > 37) {
      for (int day = 0; day < 6; ++day) {
        // One block of nine values for each of six days, today first. The second value is the
        // amount of type 0, and those after it are zero.
        int32_t block[9] = {1, day == 0 ? s.statistic : 0};
        out.SerializeLongs(block, 9);
      }
    }
  });
}

TEST_F(Simulator, OlderSavedStatesReadAsTheirLayoutsSay) {
  struct Case {
    int32_t version;
    int32_t speedWord;
    int wantHour, wantMinute;
    int32_t wantFunds, wantSpeed;
    bool wantPaused;
    int32_t wantFigureC, wantStatistic;
  };
  // Small speed words are steps: 2 in version 5 gives 760, 0 in version 16 gives 760 but paused,
  // and 3 in version 20 gives 947. In the rows from 37 on the word is the speed itself. The rows
  // before 20 ignore the saved 10:30 and start at 5:55. Version 51 carries the statistics, but
  // they count only in 52.
  const Case cases[] = {
      {5, 2, 5, 55, 2500, 760, false, 4500, 0},
      {16, 0, 5, 55, 500, 760, true, 4500, 0},
      {20, 3, 10, 30, 507, 947, false, 4500, 0},
      {37, 600, 10, 30, 507, 600, false, 1, 0},
      {51, 500, 10, 30, 507, 500, false, 1, 0},
      {52, 500, 10, 30, 507, 500, false, 1, 40},
  };
  for (const Case& c : cases) {
    OldState s;
    s.globals[kSimHour] = 10;
    s.globals[kSimMinute] = 30;
    s.globals[kSimDay] = 4;
    s.globals[kSimMonth] = 2;
    s.globals[kSimYear] = 1999;
    s.globals[kSimSavedSpeed] = 880;
    s.globals[kSimSpeed] = static_cast<int16_t>(c.speedWord);
    s.speedWord = c.speedWord;
    const std::vector<uint8_t> bytes = MakeOldState(c.version, s);
    cSimulator read;
    read.Reset(nullptr);
    // Set after the reset and before the load, so the 99 found afterwards shows that loading
    // leaves this global alone.
    read.SetGlobal(kSimKeptOnLoad, 99);
    ASSERT_TRUE(ReadPlain(bytes, [&](ReconStream& in) { read.Transfer(in, c.version); })) << c.version;
    EXPECT_EQ(read.GetGlobal(kSimHour), c.wantHour) << c.version;
    EXPECT_EQ(read.GetGlobal(kSimMinute), c.wantMinute) << c.version;
    EXPECT_EQ(read.GetFunds(), c.wantFunds) << c.version;
    EXPECT_EQ(read.GetSpeed(), c.wantSpeed) << c.version;
    EXPECT_EQ(read.IsPaused(), c.wantPaused) << c.version;
    EXPECT_EQ(read.GetFigure(cSimulator::kFigureC), c.wantFigureC) << c.version;
    EXPECT_EQ(read.GetStatistic(0, 0), c.wantStatistic) << c.version;
    EXPECT_EQ(read.GetTickCount(), 9);
    EXPECT_EQ(read.GetGlobal(kSimKeptOnLoad), 99);
    EXPECT_EQ(read.GetGlobal(kSimDaysInMonth), 30);
    if (c.version <= 20) {
      EXPECT_FALSE(read.IsSpeedOverridden()) << c.version;
    }
  }
  // The oldest layout starts the clock at the reset's date.
  cSimulator read;
  ASSERT_TRUE(ReadPlain(MakeOldState(5, {}), [&](ReconStream& in) { read.Transfer(in, 5); }));
  EXPECT_EQ(read.GetGlobal(kSimDay), 15);
  EXPECT_EQ(read.GetGlobal(kSimYear), 1997);
}

TEST_F(Simulator, TheCurrentStateRoundTrips) {
  At(14, 22, 8, 9, 11, 2001);
  sim.SetFunds(4321);
  sim.AddToStatistic(2, 30);
  sim.SetFigure(cSimulator::kFigureB, 77);
  sim.SetSpeed(947);
  sim.SetSimulationSeed(1234);
  sim.SetGlobal(20, -5);
  const std::vector<uint8_t> bytes = WritePlain([&](ReconStream& out) { sim.Transfer(out, kSimulatorVersion); });
  ASSERT_FALSE(bytes.empty());
  cSimulator read;
  ASSERT_TRUE(ReadPlain(bytes, [&](ReconStream& in) { read.Transfer(in, kSimulatorVersion); }));
  for (int32_t g = 0; g < 32; ++g) {
    // Loading does not simply copy these three. The first keeps the reader's own value, for
    // example, and the days in the month read 30 whatever was saved.
    if (g == kSimKeptOnLoad || g == kSimFreeWill || g == kSimDaysInMonth) continue;
    EXPECT_EQ(read.GetGlobal(g), sim.GetGlobal(g)) << g;
  }
  EXPECT_EQ(read.GetFunds(), 4291);
  EXPECT_EQ(read.GetStatistic(0, 2), 30);
  EXPECT_EQ(read.GetFigure(cSimulator::kFigureB), 77);
  EXPECT_EQ(read.GetSpeed(), 947);
  EXPECT_EQ(read.GetSimulationSeed(), 1234u);
  // Saved while nobody was awake: the speed to return to comes back too.
  sim.RunFrame();
  ASSERT_TRUE(sim.IsSpeedOverridden());
  const std::vector<uint8_t> asleep = WritePlain([&](ReconStream& out) { sim.Transfer(out, kSimulatorVersion); });
  cSimulator woken;
  ASSERT_TRUE(ReadPlain(asleep, [&](ReconStream& in) { woken.Transfer(in, kSimulatorVersion); }));
  EXPECT_EQ(woken.GetSpeed(), 1000);
  EXPECT_EQ(woken.GetSavedSpeed(), 947);
  woken.EndSpeedOverride();
  EXPECT_EQ(woken.GetSpeed(), 947);
  // A record cut short fails.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
  cSimulator damaged;
  EXPECT_FALSE(ReadPlain(cut, [&](ReconStream& in) { damaged.Transfer(in, kSimulatorVersion); }));
}

// Every way money changes stops at the ends of the 32-bit range: a saved
// base and pending change near an end, the add-funds command, a spending
// statistic and the console's gift. Wrapping round would turn a rich family
// poor (or the other way) on the next tick.
TEST(SimulatorFunds, StopAtTheEndsOfTheirRangeOnEveryPath) {
  struct Case {
    const char* path;
    int32_t base, pending;
    std::function<void(cSimulator&)> act;
    int32_t want;
  };
  const int32_t top = INT32_MAX, bottom = INT32_MIN;
  // Starting from a saved state lets base and pending be set separately. Two rows need more than a
  // capped sum: the negation of INT32_MIN does not fit in 32 bits, and going from INT32_MIN to
  // INT32_MAX is a change of 4294967295, more than a 32-bit pending amount can hold.
  const Case cases[] = {
      {"a tick folds pending into base", top - 5, 100, [](cSimulator& s) { s.Tick(); }, top},
      {"a tick folds a negative pending", bottom + 5, -100, [](cSimulator& s) { s.Tick(); }, bottom},
      {"the add-funds command", top - 10, 0, [](cSimulator& s) { s.DoCommand(222, 50); }, top},
      {"the add-funds command below", bottom + 10, 0, [](cSimulator& s) { s.DoCommand(222, -50); }, bottom},
      {"a cost", bottom + 3, 0, [](cSimulator& s) { s.AddToStatistic(1, 10); }, bottom},
      {"an income", top - 3, 0, [](cSimulator& s) { s.AddToStatistic(0, -10); }, top},
      {"the most negative amount", 0, 0, [](cSimulator& s) { s.AddToStatistic(0, bottom); }, top},
      {"set funds far from the base", bottom, 0, [](cSimulator& s) { s.SetFunds(top); }, top},
      {"set funds then a tick", top, 0, [](cSimulator& s) { s.SetFunds(bottom); s.Tick(); }, bottom},
  };
  for (const Case& c : cases) {
    OldState saved;
    saved.base = c.base;
    saved.pending = c.pending;
    const std::vector<uint8_t> bytes = MakeOldState(kSimulatorVersion, saved);
    cSimulator read;
    read.Reset(nullptr);
    ASSERT_TRUE(ReadPlain(bytes, [&](ReconStream& in) { read.Transfer(in, kSimulatorVersion); })) << c.path;
    c.act(read);
    EXPECT_EQ(read.GetFunds(), c.want) << c.path;
    // This tick folds in whatever is still pending, so an amount that was capped only when read,
    // and kept too large inside, would show here.
    read.Tick();
    EXPECT_EQ(read.GetFunds(), c.want) << c.path << ", and after the next tick";
  }
}

// A clock saved at the end of its count stays there instead of wrapping to a
// negative count that the next load would refuse as damaged.
TEST(SimulatorClock, ATickCountAtItsEndStaysThere) {
  OldState saved;
  saved.ticks = INT32_MAX;
  const std::vector<uint8_t> bytes = MakeOldState(kSimulatorVersion, saved);
  cSimulator read;
  read.Reset(nullptr);
  ASSERT_TRUE(ReadPlain(bytes, [&](ReconStream& in) { read.Transfer(in, kSimulatorVersion); }));
  for (int i = 0; i < 3; ++i) read.Tick();
  EXPECT_EQ(read.GetTickCount(), INT32_MAX);
}

}  // namespace
