/*
 * Plays skills by arithmetic alone, without motion data. StandardMeasures ties strides to
 * animation names, the library is constructed with such measures, and GetSkill turns a name into a
 * skill on first request. Bodies from CreateBody hold practices of these skills, and Advance moves
 * them to a clock counted from the simulator's ticks. Practices keep plain pointers to skills the
 * library owns, so the library has to outlive the bodies.
 */
#include "simulation/people/HeadlessGait.h"

#include <algorithm>
#include <cmath>

#include "simulation/ObjectModule.h"
#include "simulation/people/AnimNameTables.h"
#include "simulation/people/PeopleHost.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

// Standard animation indices the walk reads: the turns and adjusting steps
// before the walk's start and loop.
constexpr int32_t kFirstTurn = 4, kLastAdjust = 18, kWalkStart = 19, kWalkLoop = 20;
// With a play lasting 1000 clock units, 50 per tick means 20 ticks for one play at speed 1.
constexpr int32_t kGaitClockStep = 50;
constexpr float kTurnTravel = 0.75f, kStartTravel = 1.5f, kLoopTravel = 3.0f;

class PlainSkill : public iSkill {
 public:
  PlainSkill(std::string name, HeadlessGait::Measure m) : name_(std::move(name)), measure_(m) {}
  const std::string& GetName() const override { return name_; }
  int FrameCount() const override { return 30; }
  float Duration() const override { return HeadlessGait::kDuration; }
  float Travel() const override { return measure_.travel; }
  bool Loops() const override { return measure_.loops; }
  const std::vector<SkillTrack>& Motions() const override { return motions_; }

 private:
  std::string name_;
  HeadlessGait::Measure measure_;
  std::vector<SkillTrack> motions_;
};

class PlainBody : public iCharacterBody {
 public:
  explicit PlainBody(PersonAnimator* animator) : animator_(animator) {}
  PersonAnimator* GetAnimator() const override { return animator_; }
  PracticeRef* AddPractice(const iSkill& skill, int rate, float speed, float weight, int32_t clock) override {
    auto p = std::make_unique<PracticeRef>();
    p->skill = &skill;
    p->body = this;
    p->rate = rate;
    p->speed = speed;
    p->weight = weight;
    p->fadeStart = clock;
    p->clock = clock;
    // Nothing plays that a walk would wait for.
    p->interruptible = 1;
    // Each practice has its own allocation, so the pointer returned stays valid while the vector
    // grows, until RemovePractice or the body's end.
    practices_.push_back(std::move(p));
    return practices_.back().get();
  }
  void RemovePractice(PracticeRef* practice) override {
    std::erase_if(practices_, [&](const std::unique_ptr<PracticeRef>& p) { return p.get() == practice; });
  }
  bool AddDressing(const std::string&, const std::string&, int) override { return true; }
  void RemoveDressing(const std::string&) override {}
  void UpdatePractices(int32_t clock) override {
    for (const std::unique_ptr<PracticeRef>& p : practices_) {
      PracticeRef& practice = *p;
      // The share of one play since the practice's own last clock: 50 units at speed 1 give 0.05,
      // at speed -2 they give -0.1.
      const float step = static_cast<float>(clock - practice.clock) * practice.speed / HeadlessGait::kDuration;
      // Moved on even when the step is skipped below, so that time spent at speed 0 is not caught
      // up in one jump later.
      practice.clock = clock;
      if (practice.finished || step == 0 || !std::isfinite(step)) continue;
      float t = practice.time + step;
      if (practice.skill->Loops()) {
        // Subtracting the floor wraps in both directions: 1.03 becomes 0.03, and -0.03 becomes
        // 0.97 for a loop played backwards.
        t -= std::floor(t);
      } else if (t >= 1.0f || t <= 0.0f) {
        // A skill that does not loop stops exactly at the end it reached and stays in the list as
        // finished until it is removed.
        t = std::clamp(t, 0.0f, 1.0f);
        practice.finished = true;
      }
      practice.time = t;
    }
  }

 private:
  PersonAnimator* animator_;
  std::vector<std::unique_ptr<PracticeRef>> practices_;
};

}  // namespace

std::map<std::string, HeadlessGait::Measure> HeadlessGait::StandardMeasures(AnimNameTables& tables) {
  std::map<std::string, Measure> out;
  for (int table : {AnimNameTables::kStandard, AnimNameTables::kStandardChild, AnimNameTables::kStandardMale,
                    AnimNameTables::kStandardFemale}) {
    for (int32_t i = kFirstTurn; i <= kWalkLoop; ++i) {
      const std::string name = tables.Name(table, i);
      if (name.empty()) continue;
      Measure m;
      m.travel = i == kWalkLoop ? kLoopTravel : i == kWalkStart ? kStartTravel : i <= kLastAdjust ? kTurnTravel : 0;
      m.loops = i == kWalkLoop;
      // Measures are keyed by name alone, so a name found in several tables keeps the measure
      // written last.
      out[name] = m;
    }
  }
  return out;
}

const iSkill* HeadlessGait::GetSkill(const std::string& name) {
  std::unique_ptr<iSkill>& skill = skills_[name];
  if (skill == nullptr) {
    auto it = measures_.find(name);
    // A name without a measure still gets a skill, with no travel and no loop, so the result is
    // never null. The map keeps it, and later calls return the same pointer.
    skill = std::make_unique<PlainSkill>(name, it != measures_.end() ? it->second : Measure{});
  }
  return skill.get();
}

std::unique_ptr<iCharacterBody> HeadlessGait::CreateBody(const std::string&, PersonAnimator* animator) {
  return std::make_unique<PlainBody>(animator);
}

void HeadlessGait::Advance(ObjectModule& module) {
  // The animator's clock: the simulator's ticks times its step.
  const int32_t clock = static_cast<int32_t>(PeopleHost().GetTickCount() * kGaitClockStep);
  for (cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (!o->IsPerson()) continue;
    if (iCharacterBody* body = static_cast<cXPerson*>(o)->Animator().GetBody()) body->UpdatePractices(clock);
  }
}

}  // namespace tova
