/*
 * Runs the game clock and gives the objects their turns. RunFrame turns elapsed milliseconds into
 * whole ticks; Tick lets RunObjectPass visit the objects and advances the clock only if that pass
 * got to its end unrestricted. A pass cut short leaves its place in resumeIndex_, and the next
 * tick goes on from there. Clock, speed and the split funds live in a block of 16-bit globals
 * whose address is handed to the object module. Transfer saves and loads this state, and
 * FindDamage names the first value out of range.
 */
#include "simulation/cSimulator.h"

#include <algorithm>

#include "gamedata/GlobalContext.h"
#include "gamedata/RoomManager.h"
#include "gamedata/SaturatedFunds.h"
#include "gamedata/SimRandom.h"
#include "gamedata/SimulatorRecordHead.h"
#include "platform/Clock.h"
#include "resfile/ReconObject.h"
#include "resfile/TypeCode.h"
#include "simulation/ObjectErrorReport.h"
#include "simulation/ObjectModule.h"
#include "simulation/PrimProfiler.h"
#include "simulation/SimProfiler.h"
#include "simulation/cXObject.h"
#include "simulation/people/Workday.h"

namespace tova {

namespace {

constexpr int16_t kCmdNewDay = 220;
constexpr int16_t kCmdTimeOfDay = 221;
constexpr int16_t kCmdReset = 209;
constexpr int16_t kCmdAddFunds = 222;
constexpr int32_t kDaysInMonth = 30;
// Any backlog beyond this many periods is dropped: at a period of 42 ms the most a frame can owe
// is 2520 ms.
constexpr int32_t kMaxCatchUpPeriods = 60;

}  // namespace

cSimulator::cSimulator()
    : clock_([] { return platform::TimeMs(); }), stopwatch_(PerfMicroseconds) {
  globals_[kSimSavedSpeed] = -1;
}

// The module holds a pointer into globals_, so it is withdrawn before the array goes, but only if
// the module still points here.
cSimulator::~cSimulator() {
  if (module_ != nullptr && module_->GetGlobals() == globals_.data()) module_->SetGlobals(nullptr);
}

void cSimulator::SetObjectModule(ObjectModule* module) {
  if (module_ != nullptr && module_->GetGlobals() == globals_.data()) module_->SetGlobals(nullptr);
  module_ = module;
  if (module_ != nullptr) module_->SetGlobals(globals_.data());
}

// Maps speed 0 to 1000 linearly onto a period of 172 down to 1 ms, rounded: speed 760 gives 172 -
// 129.96 + 0.5 = 42.54, cut to 42.
int32_t cSimulator::PeriodForSpeed(int32_t speed) {
  return static_cast<int32_t>(172.0 - speed * 0.001 * 171.0 + 0.5);
}

// The inverse of PeriodForSpeed: period 42 gives 760.73, cut to 760, which maps back to 42.
int32_t cSimulator::SpeedForPeriod(int32_t period) {
  return static_cast<int32_t>((172.0 - period) / 171.0 * 1000.0 + 0.5);
}

// The result changes on entering hours 6, 7, 18 and 19 only; an hour outside 0 to 23 counts as 2.
int32_t cSimulator::TimeOfDayFor(int32_t hour) {
  if (hour >= 7 && hour <= 17) return 0;
  if (hour == 18) return 1;
  if (hour == 6) return 3;
  return 2;
}

void cSimulator::Reset(ObjectModule* module) {
  SetObjectModule(module);
  // The mode is the player's, not the lot's: a reset keeps it.
  const int16_t mode = globals_[kSimMode];
  // This also zeroes the saved speed, and 0 is a valid speed, so the -1 that stands for no
  // override must be back before SetSpeed runs below.
  globals_.fill(0);
  globals_[kSimMode] = mode;
  resumeIndex_ = 0;
  tickCount_ = 0;
  fundsBase_ = 2000;
  fundsPending_ = 0;
  msPerTick_ = 50;
  globals_[kSimHour] = 1;
  globals_[kSimDay] = 15;
  globals_[kSimMinute] = 0;
  globals_[kSimMonth] = 6;
  globals_[kSimYear] = 1997;
  globals_[kSimTimeOfDay] = static_cast<int16_t>(TimeOfDayFor(1));
  globals_[kSimSavedSpeed] = -1;
  globals_[kSimLanguage] = CurrentLanguage();
  simSeed_ = GetRandomSeed();
  SetSpeed(SpeedForPeriod(42));
}

void cSimulator::RunFrame() {
  // An error dialog's modal loop ticks the framework, which would run the
  // frame again over a half-reported object.
  if (inFrame_) return;
  inFrame_ = true;
  // With no module, or nobody awake, time runs at speed 1000, a period of 1 ms. Both calls return
  // at once when there is nothing to change, so they can be made every frame.
  if (module_ != nullptr && module_->AnyPersonAwake()) {
    EndSpeedOverride();
  } else {
    BeginSpeedOverride(1000);
  }
  const uint32_t now = clock_();
  const int64_t cap = static_cast<int64_t>(tickPeriod_) * kMaxCatchUpPeriods;
  int64_t budget = accumulated_;
  if (lastRun_ != 0) {
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967290 to
    // 10 is 16. The sum is held in 64 bits because such a gap may not fit in 32 until the cap is
    // applied.
    budget += static_cast<uint32_t>(now - lastRun_);
  } else {
    // With no earlier time to measure from, exactly one period is granted.
    budget = tickPeriod_;
  }
  lastRun_ = now;
  accumulated_ = static_cast<int32_t>(std::min(budget, cap));
  const uint64_t started = timeLimit_ != 0 ? stopwatch_() : 0;
  while (tickPeriod_ > 0 && accumulated_ >= tickPeriod_) {
    // Paid before the tick and at the period now in force, since a speed change during the tick
    // would alter tickPeriod_.
    accumulated_ -= tickPeriod_;
    Tick();
    // The stop checks come after the tick, so a frame that has the budget makes at least one tick
    // however short its limit. What is left in accumulated_ carries over to the next frame.
    if (messagePeek_ && messageWaiting_ && messageWaiting_()) break;
    if (timeLimit_ != 0) {
      // Microseconds cut to whole milliseconds: with a limit of 5, an elapsed 5999 goes on and
      // 6000 stops.
      const uint64_t elapsed = (stopwatch_() - started) / 1000;
      if (elapsed > UINT32_MAX || elapsed > static_cast<uint64_t>(timeLimit_)) break;
    }
    if (stopFlag_) break;
    // A one-shot request, cleared once honoured, whereas stopFlag_ is left as it is by this loop.
    if (globals_[kSimStopRequest] != 0) {
      globals_[kSimStopRequest] = 0;
      break;
    }
  }
  inFrame_ = false;
}

bool cSimulator::Tick() {
  const bool timing = profiler_ != nullptr && !IsPaused();
  if (timing) profiler_->StartTick(tickCount_);
  // Folds the last tick's change into the base, so that fundsPending_ starts again from zero for
  // this tick.
  fundsBase_ = GetFunds();
  fundsPending_ = 0;

  // The objects draw from the simulation's own seed, and the general one is put back afterwards,
  // so random numbers used elsewhere do not disturb the objects' sequence.
  const uint32_t general = GetRandomSeed();
  SetRandomSeed(simSeed_);
  const bool completed = RunObjectPass();
  simSeed_ = GetRandomSeed();
  SetRandomSeed(general);

  int16_t event = 0;
  bool classEvaluated = false;
  if (completed) AdvanceClock(event, classEvaluated);
  // The argument is true after a restricted pass as well as after one cut short, since
  // RunObjectPass returns false for both.
  if (module_ != nullptr) module_->ProcessDeletions(!completed);
  if (classEvaluated && module_ != nullptr) Workday::OnHour(*module_, *this);
  if (event != 0) Broadcast(event, 0);
  if (classEvaluated) {
    const int16_t now = static_cast<int16_t>(TimeOfDayFor(globals_[kSimHour]));
    if (now != globals_[kSimTimeOfDay]) {
      // Stored before the broadcasts, so a handler that reads the global finds the new value.
      // Going from hour 17 to 18 changes it from 0 to 1.
      globals_[kSimTimeOfDay] = now;
      Broadcast(cmd::kTickOrConsole, 5);
      Broadcast(kCmdTimeOfDay, 0);
    }
  }
  // Every room something changed this tick is scored now, from the state
  // the tick left: a room's score is always that of the lot as it stands
  // between ticks, as a load scores it, whatever draws or saves it.
  if (RoomManager* rooms = RoomManager::Current()) rooms->UpdateChangedRooms();
  if (timing) profiler_->EndTick();
  return completed;
}

// A completed tick is two game seconds, so 30 make a minute and 1800 an hour. The method returns
// at the first unit that does not carry. At most one event comes out: cmd::kHourSet when the
// minute turns, replaced by kCmdNewDay at midnight; classEvaluated is set when the hour turns.
void cSimulator::AdvanceClock(int16_t& event, bool& classEvaluated) {
  globals_[kSimSecond] = static_cast<int16_t>(globals_[kSimSecond] + 2);
  // A saved count at its end stays there instead of wrapping negative, which
  // a load would take for a damaged clock.
  if (tickCount_ < INT32_MAX) ++tickCount_;
  if (globals_[kSimSecond] < 60) return;
  globals_[kSimSecond] = static_cast<int16_t>(globals_[kSimSecond] - 60);
  ++globals_[kSimMinute];
  event = cmd::kHourSet;
  if (globals_[kSimMinute] < 60) return;
  globals_[kSimMinute] = static_cast<int16_t>(globals_[kSimMinute] - 60);
  ++globals_[kSimHour];
  classEvaluated = true;
  if (globals_[kSimHour] < 24) return;
  ++globals_[kSimDayCount];
  ++globals_[kSimDay];
  globals_[kSimHour] = static_cast<int16_t>(globals_[kSimHour] - 24);
  event = kCmdNewDay;
  // Both new-day calls run before the statistics shift, so the last row still holds the day just
  // ended. The month has not rolled over yet either: after day 30, kSimDay reads 31 here.
  if (module_ != nullptr) module_->OnNewDay();
  if (newDay_) newDay_();
  // Today (the last row) becomes yesterday (the first); the oldest drops.
  std::rotate(statistics_.rbegin(), statistics_.rbegin() + 1, statistics_.rend());
  // The rotation has brought the oldest day into the last row, which is emptied to collect today's
  // amounts.
  statistics_[kSimStatisticDays - 1].fill(0);
  if (globals_[kSimDay] > kDaysInMonth) {
    ++globals_[kSimMonth];
    globals_[kSimDay] = 1;
    if (globals_[kSimMonth] > 12) {
      ++globals_[kSimYear];
      globals_[kSimMonth] = 1;
    }
    globals_[kSimDaysInMonth] = kDaysInMonth;
  }
}

// Gives each object from resumeIndex_ upwards its turn. An early return skips the loop's
// increment, so the next tick starts again at the object that stopped the pass. The result is true
// only for a pass that reached the end unrestricted, which is what lets the clock advance.
bool cSimulator::RunObjectPass() {
  const bool lotPlayed = globals_[kSimLot] != 0 || lotPlayed_;
  // While restricted, only objects with kSchedWord60 set get a turn; the others are passed over
  // before their countdown is touched, so their waiting time stands still.
  const bool restricted = IsPaused() || (lotPlayed && globals_[kSimMode] != 0);
  if (module_ != nullptr) {
    if (resumeIndex_ == 0) resumeIndex_ = 1;
    for (; resumeIndex_ <= module_->IdCount(); ++resumeIndex_) {
      // Copied because a removal during the object's tick can move resumeIndex_ through DoCommand,
      // and the profiler must stop the same id it started.
      const int16_t id = resumeIndex_;
      cXObject* o = module_->GetObjectById(id);
      if (o == nullptr) continue;
      const uint32_t word = module_->GetSchedulerWord(id);
      const uint32_t state = word >> 16;
      if ((state & kSchedInError) != 0) {
        // A standing error code ends the pass here on every tick until it is cleared. Once it is
        // 0, the state bit is dropped and the object goes through the usual checks in this same
        // visit.
        if (o->GetErrorCode() != 0) {
          if (report_ != nullptr) report_->ReportError(*o);
          return false;
        }
        module_->SetStateBits(id, kSchedInError, false);
      }
      if ((state & kSchedActive) == 0 || (restricted && (state & kSchedWord60) == 0)) continue;
      // The low half of the word is the countdown, read as signed. A value of 3 sits out three
      // passes and runs on the fourth; zero or a negative value runs now.
      const int16_t countdown = static_cast<int16_t>(word & 0xFFFF);
      if (countdown >= 1) {
        module_->SetCountdown(id, static_cast<uint16_t>(countdown - 1));
        continue;
      }
      // Decided once, so that start and stop stay paired even if the object's tick pauses the
      // game.
      const bool profiled = profiler_ != nullptr && !IsPaused();
      if (profiled) profiler_->StartObject(id);
      const bool ran = o->Tick();
      if (profiled) profiler_->StopObject(id);
      if (!ran) return false;
      if (o->GetErrorCode() != 0) {
        if (report_ != nullptr) report_->ReportError(*o);
        return false;
      }
    }
    // The balloons' time stands still while the game is paused.
    if (!restricted) module_->AdvanceBalloons();
  }
  // Zero marks a finished pass; the next one turns it into 1, the first id.
  resumeIndex_ = 0;
  return !restricted;
}

void cSimulator::SetSpeed(int32_t speed) {
  speed = std::clamp(speed, 0, 1000);
  globals_[kSimSpeed] = static_cast<int16_t>(speed);
  tickPeriod_ = PeriodForSpeed(speed);
  ClearBudget();
  // A speed chosen during an override also becomes the one to return to, so that EndSpeedOverride
  // does not bring back an older choice.
  if (IsSpeedOverridden()) globals_[kSimSavedSpeed] = static_cast<int16_t>(speed);
  Broadcast(cmd::kSpeedChanged, 0);
}

void cSimulator::BeginSpeedOverride(int32_t speed) {
  if (IsSpeedOverridden()) return;
  ClearBudget();
  const int16_t keep = globals_[kSimSpeed];
  SetSpeed(speed);
  // Stored after SetSpeed, which would otherwise find the override on and replace the kept speed
  // with the temporary one.
  globals_[kSimSavedSpeed] = keep;
  Broadcast(cmd::kSpeedOverride, 1);
}

void cSimulator::EndSpeedOverride() {
  if (!IsSpeedOverridden()) return;
  ClearBudget();
  const int16_t restore = globals_[kSimSavedSpeed];
  // Cleared before SetSpeed, which would otherwise write the restored speed back into this slot
  // and leave the override on.
  globals_[kSimSavedSpeed] = -1;
  SetSpeed(restore);
  Broadcast(cmd::kSpeedOverride, 0);
}

// Only the flag changes: ticks go on, but RunObjectPass treats them as restricted and the clock
// stands still.
void cSimulator::Pause() {
  if (IsPaused()) return;
  globals_[kSimPaused] = 1;
  Broadcast(cmd::kSpeedChanged, 0);
}

void cSimulator::Unpause() {
  if (!IsPaused()) return;
  globals_[kSimPaused] = 0;
  Broadcast(cmd::kSpeedChanged, 0);
  ClearBudget();
}

// Leaves seconds and date alone, so choosing an earlier hour does not start a new day.
void cSimulator::SetHour(int32_t hour) {
  globals_[kSimMinute] = 0;
  globals_[kSimHour] = static_cast<int16_t>(hour);
  Broadcast(cmd::kHourSet, 0);
  const int16_t now = static_cast<int16_t>(TimeOfDayFor(hour));
  if (now != globals_[kSimTimeOfDay]) {
    globals_[kSimTimeOfDay] = now;
    Broadcast(kCmdTimeOfDay, 0);
  }
}

// Split in two because a global has 16 bits: 123456 is stored as 3456 and 12. Debts split with
// both parts negative: -25000 becomes -5000 and -2.
void cSimulator::StoreFundGlobals() {
  const int32_t funds = GetFunds();
  globals_[kSimFundsLow] = static_cast<int16_t>(funds % 10000);
  globals_[kSimFundsHigh] = static_cast<int16_t>(funds / 10000);
}

// The rule every money sum of the game follows, inside and outside the lot.
int32_t cSimulator::SaturatedFunds(int64_t funds, int64_t change) { return tova::SaturatedFunds(funds, change); }

// Normally keeps the base and records the difference as pending. The base itself moves only when
// the difference does not fit in 32 bits, as from -2000000000 to 2000000000.
void cSimulator::PutFunds(int32_t value) {
  const int64_t change = static_cast<int64_t>(value) - fundsBase_;
  if (change >= INT32_MIN && change <= INT32_MAX) {
    fundsPending_ = static_cast<int32_t>(change);
  } else {
    fundsBase_ = value;
    fundsPending_ = 0;
  }
}

void cSimulator::SetFunds(int32_t value) {
  PutFunds(value);
  StoreFundGlobals();
  Broadcast(cmd::kClockOrStatistic, value);
}

// A positive amount is spent: with funds of 500, an amount of 120 leaves 380 and adds 120 to
// today's row. A negative one is income. The sign is turned in 64 bits because INT32_MIN has no
// 32-bit opposite. A type out of range still moves the funds but is entered in no row.
void cSimulator::AddToStatistic(int32_t type, int32_t amount) {
  PutFunds(SaturatedFunds(GetFunds(), -static_cast<int64_t>(amount)));
  if (type >= 0 && type < kSimStatisticTypes) {
    int32_t& today = statistics_[kSimStatisticDays - 1][static_cast<size_t>(type)];
    today = SaturatedFunds(today, amount);
  }
  StoreFundGlobals();
  Broadcast(cmd::kClockOrStatistic, GetFunds());
}

void cSimulator::ClearAmounts() {
  for (auto& day : statistics_) day.fill(0);
}

void cSimulator::ClearStatistics() {
  ClearAmounts();
  globals_[kSimDayCount] = 0;
}

// Day 0 is today, kept in the last row; day 1 is yesterday in row 0, and day 5 is row 4.
int32_t cSimulator::GetStatistic(int32_t day, int32_t type) const {
  if (day < 0 || day >= kSimStatisticDays || type < 0 || type >= kSimStatisticTypes) return 0;
  const size_t row = day == 0 ? kSimStatisticDays - 1 : static_cast<size_t>(day - 1);
  return statistics_[row][static_cast<size_t>(type)];
}

int16_t cSimulator::GetGlobal(int32_t index) const {
  return index >= 0 && index < 32 ? globals_[static_cast<size_t>(index)] : 0;
}

void cSimulator::SetGlobal(int32_t index, int16_t value) {
  if (index >= 0 && index < 32) globals_[static_cast<size_t>(index)] = value;
}

void cSimulator::SetFreeWillOption(int16_t value, cSimulator* current) {
  freeWill_ = value;
  if (current != nullptr) current->globals_[kSimFreeWill] = value;
}

int16_t cSimulator::DoCommand(int32_t command, intptr_t argument) {
  switch (static_cast<int16_t>(command)) {
    case cmd::kObjectRemoving:
      // When the object whose turn it is goes away, the pass must not come back to its id.
      if (argument == resumeIndex_) ++resumeIndex_;
      return 1;
    case kCmdReset:
      Reset(module_);
      return 1;
    case kCmdAddFunds:
      SetFunds(SaturatedFunds(GetFunds(), static_cast<int32_t>(argument)));
      return 1;
    case cmd::kSelectedPersonChanged:
      globals_[kSimCommand228] = static_cast<int16_t>(argument);
      return 1;
    case cmd::kZoomChanged:
      globals_[kSimCommand249] = static_cast<int16_t>(argument);
      return 1;
    default:
      return 0;
  }
}

// Turns the speed word of old records into today's scale: word 3 means period 10, which becomes
// speed 947. Word 0 meant paused, and resumes at period 42. The tick period itself follows when
// Transfer calls SetSpeed.
void cSimulator::ApplyOldSpeedWord() {
  const int16_t word = globals_[kSimSpeed];
  int32_t period = 42;
  switch (word) {
    case 1: period = 168; break;
    case 3: period = 10; break;
    case 4: period = 2; break;
    default: break;
  }
  globals_[kSimSpeed] = static_cast<int16_t>(SpeedForPeriod(period));
  globals_[kSimPaused] = word == 0 ? 1 : 0;
  globals_[kSimSavedSpeed] = -1;
}

void cSimulator::SerializeStatistics(ReconStream& stream, int32_t version) {
  // Today's block first, then the five previous days, yesterday first.
  static constexpr size_t kOrder[kSimStatisticDays] = {5, 0, 1, 2, 3, 4};
  for (size_t row : kOrder) {
    int32_t flag = 1;
    stream.SerializeLongs(&flag, 1);
    // Writing always sets the flag; a 0 met on reading marks a block that is one type shorter.
    const int32_t count = flag == 0 ? kSimStatisticTypes - 1 : kSimStatisticTypes;
    stream.SerializeLongs(statistics_[row].data(), count);
    if (stream.Failed()) return;
  }
  // Amounts from these versions are read to keep the stream in step, then discarded.
  if (stream.IsReading() && version < 52) ClearAmounts();
}

// The head read from a saved record, applied as each version asks. A read
// that failed part way keeps what was read before the failure.
void cSimulator::ApplyRecordHead(const SimulatorRecordHead& head, int32_t version, bool failed) {
  if (version > 17) {
    const int16_t kept = globals_[kSimKeptOnLoad];
    // A lot is saved from the options: the mode it was saved in is not the
    // one it is played in.
    const int16_t mode = globals_[kSimMode];
    globals_ = head.globals;
    globals_[kSimKeptOnLoad] = kept;
    globals_[kSimMode] = mode;
    globals_[kSimLanguage] = CurrentLanguage();
  } else {
    std::copy(head.globals.begin(), head.globals.begin() + 16, globals_.begin());
    globals_[kSimSpeed] = static_cast<int16_t>(head.oldSpeed & 0xFFFF);
  }
  tickCount_ = head.ticks;
  resumeIndex_ = head.resumeIndex;
  if (version > 1) fundsBase_ = head.funds;
  if (version < 6) {
    globals_[kSimMinute] = 0;
    fundsBase_ = SaturatedFunds(fundsBase_, 2000);
    globals_[kSimHour] = 1;
    globals_[kSimDay] = 15;
    globals_[kSimMonth] = 6;
    globals_[kSimYear] = 1997;
  }
  // The simulation's seed is taken even from a broken read, but the general seed, which code
  // outside the simulator shares, only from a whole one.
  if (version > 13) {
    simSeed_ = head.simulationSeed;
    if (!failed) SetRandomSeed(head.generalSeed);
  }
  fundsPending_ = version >= 15 ? head.fundsPending : 0;
  if (failed) return;
  if (version <= 16) {
    // Such lots open at 5:55, with time of day 2, five game minutes before it turns to 3. SetFunds
    // then fills the two fund globals.
    globals_[kSimHour] = 5;
    globals_[kSimMinute] = 55;
    globals_[kSimTimeOfDay] = static_cast<int16_t>(TimeOfDayFor(5));
    SetFunds(fundsBase_);
  }
  if (version <= 20) ApplyOldSpeedWord();
  figures_ = head.figures;
}

void cSimulator::Transfer(ReconStream& stream, int32_t version) {
  const bool reading = stream.IsReading();
  SimulatorRecordHead head;
  if (!reading) {
    head.globals = globals_;
    head.oldSpeed = globals_[kSimSpeed];
    head.ticks = tickCount_;
    head.resumeIndex = resumeIndex_;
    head.funds = fundsBase_;
    head.simulationSeed = simSeed_;
    head.generalSeed = GetRandomSeed();
    head.fundsPending = fundsPending_;
    head.figures = figures_;
    head.Transfer(stream, version);
    if (version > 37) SerializeStatistics(stream, version);
    return;
  }
  // The version tests must match those of the writing branch, or the fields are read out of step.
  head.Transfer(stream, version);
  ApplyRecordHead(head, version, stream.Failed());
  if (stream.Failed()) return;
  if (version > 37) {
    SerializeStatistics(stream, version);
  } else {
    ClearAmounts();
  }
  // Bytes left over mean a count or switch in the record was damaged and
  // the rest was read out of step.
  if (stream.Remaining() > 0) stream.Fail();
  if (stream.Failed()) return;
  ClearBudget();
  // A state saved while nobody was awake keeps the speed to return to.
  const int16_t savedSpeed = globals_[kSimSavedSpeed];
  // Works out tickPeriod_ from the loaded speed. With an override on, it also overwrites the saved
  // speed, which is why that is put back next.
  SetSpeed(globals_[kSimSpeed]);
  globals_[kSimSavedSpeed] = savedSpeed;
  globals_[kSimDaysInMonth] = kDaysInMonth;
  // The player's option wins over the value the lot was saved with.
  globals_[kSimFreeWill] = freeWill_;
}

// Returns a sentence on the first bad value, or an empty string if all pass: an hour of 24 is
// reported as outside 0-23. For the days played, only a negative count can fail, as the upper
// bound is the type's own.
std::string cSimulator::FindDamage() const {
  struct Range {
    int32_t global;
    const char* what;
    int32_t low, high;
  };
  static constexpr Range kRanges[] = {
      {kSimHour, "hour", 0, 23},         {kSimMinute, "minute", 0, 59},  {kSimSecond, "second", 0, 59},
      {kSimDay, "day of the month", 1, kDaysInMonth}, {kSimMonth, "month", 1, 12},
      {kSimTimeOfDay, "time of day", 0, 3}, {kSimDayCount, "days played", 0, INT16_MAX},
      {kSimTutorial, "tutorial switch", 0, 1}, {kSimLotFlag, "unroofed switch", 0, 1},
  };
  for (const Range& r : kRanges) {
    const int32_t value = globals_[static_cast<size_t>(r.global)];
    if (value < r.low || value > r.high)
      return "Its clock record is damaged: the " + std::string(r.what) + " reads " + std::to_string(value) +
             ", outside " + std::to_string(r.low) + "-" + std::to_string(r.high) + ".";
  }
  if (tickCount_ < 0) return "Its clock record is damaged: the clock has run " + std::to_string(tickCount_) + " ticks.";
  if (resumeIndex_ < 0)
    return "Its clock record is damaged: the objects' turn is at " + std::to_string(resumeIndex_) + ".";
  for (const int32_t figure : figures_)
    if (figure < 0) return "Its clock record is damaged: the lot's worth holds " + std::to_string(figure) + ".";
  return {};
}

int32_t cSimulator::LoadState(iResFile& file, int16_t id, int32_t* version) {
  SimpleReconObject<cSimulator> record(this, TypeCode("VUXI"));
  return ReconObject::LoadFromResFile(record, file, id, version);
}

// Type code and id must match those LoadState uses for the record to be found again.
int32_t cSimulator::SaveState(iResFile& file, int16_t id, int32_t version) {
  SimpleReconObject<cSimulator> record(this, TypeCode("VUXI"));
  return ReconObject::SaveToResFile(record, version, file, id);
}

}  // namespace tova
