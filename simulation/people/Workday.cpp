#include "simulation/people/Workday.h"

#include <algorithm>
#include <cmath>

#include "framework/SaturatedInt.h"
#include "gamedata/Careers.h"
#include "gamedata/Motives.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

// The motives a level's seven hourly values change, in their order.
constexpr int32_t kWorkMotives[7] = {kMotiveHunger, kMotiveComfort, kMotiveHygiene, kMotiveBladder,
                                     kMotiveEnergy, kMotiveFun,     kMotiveSocial};
// The skill words a level's values 1 to 6 ask for before a promotion.
constexpr int32_t kWorkSkillWords[7] = {0, 10, 12, 11, 17, 18, 15};
constexpr int32_t kWorkMoodMotive = 3;
// The budget element of pay from work.
constexpr int32_t kWagesStatistic = 1;
// Each shift moves performance by this much plus a tenth of the mood: a
// worker in a foul mood (below -50) slips back.
constexpr int32_t kShiftPerformanceBase = 5;

bool WorkdayResident(const cXPerson& p) { return !p.IsVisitor() && !p.IsChild(); }

// A day at school moves the grade one step: better unless the child came
// in the foul mood that makes a worker slip back, worse in it.
void TakeReport(cXPerson& child) {
  const int32_t mood = SaturatedRound<int32_t>(child.MotiveRef(kWorkMoodMotive));
  const int32_t step = kShiftPerformanceBase + mood / 10 >= 0 ? -1 : 1;
  child.SetWord(kSchoolGrade, static_cast<int16_t>(std::clamp(child.Word(kSchoolGrade) + step, 0, kGradeWorst)));
}

bool MeetsSkills(const cXPerson& person, const CareerLevel& next) {
  for (int32_t v = 1; v <= 6; ++v) {
    if (person.Word(kWorkSkillWords[v]) < next.values[v]) return false;
  }
  return true;
}

}  // namespace

const CareerLevel* Workday::JobLevel(const cXPerson& person) {
  if (!WorkdayResident(person)) return nullptr;
  const cCareer* career = CareerList::Instance().FindCareer(person.Word(kJobCareer));
  const int32_t level = person.Word(kJobLevel);
  if (career == nullptr || career->id == 0 || level < 0 || level >= static_cast<int32_t>(career->levels.size()))
    return nullptr;
  return &career->levels[static_cast<size_t>(level)];
}

const CareerLevel* Workday::SchoolLevel(const cXPerson& person) {
  if (person.IsVisitor() || !person.IsChild()) return nullptr;
  const cCareer* school = CareerList::Instance().FindCareer(kSchoolCareer);
  return school != nullptr && !school->levels.empty() ? &school->levels.front() : nullptr;
}

const CareerLevel* Workday::DayLevel(const cXPerson& person) {
  const CareerLevel* school = SchoolLevel(person);
  return school != nullptr ? school : JobLevel(person);
}

int32_t Workday::CarHour(const CareerLevel& level) { return (level.startHour + 23) % 24; }

int32_t Workday::ShiftHours(const CareerLevel& level) { return CareerWorkHours(level.startHour, level.endHour); }

int32_t Workday::BillFor(const cSimulator& simulator) {
  const int64_t worth = static_cast<int64_t>(simulator.GetFigure(cSimulator::kFigureA)) +
                        simulator.GetFigure(cSimulator::kFigureB);
  return static_cast<int32_t>(std::clamp<int64_t>(worth / 40, 50, kBillsAtMost));
}

void Workday::GoToWork(ObjectModule& module, cXPerson& person) {
  if (!person.IsOnLot()) return;
  const FinePoint from = person.GetPosition();
  person.SetWord(kPersonAwayX, static_cast<int16_t>(from.x));
  person.SetWord(kPersonAwayY, static_cast<int16_t>(from.y));
  person.SetWord(kPersonAwayLevel, static_cast<int16_t>(person.GetLevel()));
  // The car pool's horn wakes a sleeper; whatever they were doing ends and
  // nobody waits on them while they are gone.
  person.MotiveRef(kMotiveSleepState) = 0;
  // The orders waiting go with the person: the player is told once.
  for (int32_t n = 0; n < person.QueuedCount(); ++n) {
    if (person.GetQueuedAction(n)->flags & kActionPlayerOrder) {
      person.TellOrderDropped(*person.GetQueuedAction(n), cXPerson::kDropAway);
      break;
    }
  }
  cXPerson::TellPersonsObjectGone(module, person);
  person.SetKeptOutOfWorld(true);
  person.Reset(0);
  person.RemoveFromWorld();
  person.SetWord(kPersonAway, 1);
}

void Workday::ComeHome(ObjectModule& module, cSimulator& simulator, cXPerson& person) {
  const CareerLevel* level = DayLevel(person);
  person.SetWord(kPersonAway, 0);
  person.SetKeptOutOfWorld(false);
  // Back where they left, or as near as the lot allows now.
  FreeLocationRequest request;
  request.fixedStart = true;
  request.start = {person.Word(kPersonAwayX), person.Word(kPersonAwayY)};
  request.level = std::max<int32_t>(person.Word(kPersonAwayLevel), 1);
  if (request.start.x < 0 || request.start.y < 0) {
    iLotWorld* world = module.GetWorld();
    const int32_t centre = world != nullptr ? world->GetSize() / 2 * 16 + 8 : 8;
    request.start = {centre, centre};
  }
  // The room they left from first: the nearest free tile may lie across a
  // wall, outside the house they went to bed in.
  FinePoint found;
  request.sameRoom = true;
  bool ok = person.FindFreeLocation(request, found);
  request.sameRoom = false;
  if (!ok) ok = person.FindFreeLocation(request, found);
  if (!ok) {
    request.level = 1;
    ok = person.FindFreeLocation(request, found);
  }
  if (ok) person.Place(found, request.level, nullptr, 0);
  person.CheckStandingTile();
  if (level == nullptr) return;  // the job went while they were out: no pay

  const int32_t hours = ShiftHours(*level);
  for (size_t m = 0; m < std::size(kWorkMotives); ++m) {
    float& v = person.MotiveRef(kWorkMotives[m]);
    v = std::clamp(v + static_cast<float>(level->hourly[m]) * static_cast<float>(hours), -100.0f, 100.0f);
  }
  if (level == SchoolLevel(person)) {
    TakeReport(person);
    return;
  }
  simulator.AddToStatistic(kWagesStatistic, -level->pay);
  person.SetWord(kPersonPendingMoney, static_cast<int16_t>(std::clamp(level->pay, -32768, 32767)));

  // A saved lot may hold any finite mood.
  const int32_t mood = SaturatedRound<int32_t>(person.MotiveRef(kWorkMoodMotive));
  const int32_t performance = std::clamp(person.Word(kJobPerformance) + kShiftPerformanceBase + mood / 10,
                                         -kPerformanceTop, kPerformanceTop);
  person.SetWord(kJobPerformance, static_cast<int16_t>(performance));
  const cCareer* career = CareerList::Instance().FindCareer(person.Word(kJobCareer));
  const int32_t next = person.Word(kJobLevel) + 1;
  if (performance >= kPerformanceTop && career != nullptr && next < static_cast<int32_t>(career->levels.size()) &&
      MeetsSkills(person, career->levels[static_cast<size_t>(next)])) {
    person.SetWord(kJobLevel, static_cast<int16_t>(next));
    person.SetWord(kJobPerformance, 0);
  }
}

void Workday::OnHour(ObjectModule& module, cSimulator& simulator) {
  const int32_t hour = simulator.GetGlobal(kSimHour);
  for (cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (!o->IsPerson()) continue;
    auto& person = static_cast<cXPerson&>(*o);
    const CareerLevel* level = DayLevel(person);
    if (person.IsAway()) {
      // Home at the shift's end; a job lost meanwhile sends them home now.
      if (level == nullptr || hour == level->endHour) ComeHome(module, simulator, person);
    } else if (level != nullptr && hour == CarHour(*level)) {
      GoToWork(module, person);
    }
  }
  const int32_t day = simulator.GetDayCount();
  // The first bills come on the first morning after moving in, then every few days.
  if (hour != kBillHour || day < 1 || (day - 1) % kBillEveryDays != 0) return;
  const int32_t bill = BillFor(simulator);
  for (cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (o->GetDefinition() == nullptr || o->GetDefinition()->GetGUID() != kMailboxGuid) continue;
    const int32_t owed = std::min(o->GetData(kDataUnpaidBills) + bill, kBillsAtMost);
    o->SetData(kDataUnpaidBills, static_cast<int16_t>(owed));
    break;  // one mailbox takes the household's post
  }
}

}  // namespace tova
