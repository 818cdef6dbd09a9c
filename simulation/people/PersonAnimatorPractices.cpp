// The person animator's practice slots: starting and fading out skills,
// their text form, the posture loop, the standard carry and the speed.
#include <charconv>
#include <cmath>

#include "gamedata/Motives.h"
#include "simulation/people/AnimNameTables.h"
#include "simulation/people/PeopleHost.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

// Runs the four practice slots: main, last, carry and background. StartPractice empties a slot
// through StopPractice and then fills it; a stopped main practice moves to the last slot and fades
// there. ChooseBackground, FollowAge and UpdateCarry decide which standard skills fill the
// background and carry slots. PracticeText and RestorePractice turn a practice into text and back.
// All fades are timed by Clock, not by real time.
constexpr int32_t kAnimationStep = 50;
constexpr int kDiscontinuityRate = 5;
// The skill name and seven whole numbers.
constexpr int kTextFields = 8;

// Fractions are stored to three places: 0.3334 becomes 333 and comes back as 0.333.
int Thousandths(float value) { return static_cast<int>(std::lround(value * 1000.0f)); }

bool ParseInt(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, out);
  // The whole field must be a number, so "12a" and an empty field both fail.
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

// One tick counts as 50, so fades stand still while the tick count does.
int32_t PersonAnimator::Clock() { return static_cast<int32_t>(PeopleHost().GetTickCount() * kAnimationStep); }

// Gives the member itself, so callers can assign through it. A number that names no other slot
// means the background.
PracticeRef*& PersonAnimator::SlotPractice(int slot) {
  switch (slot) {
    case kMainSlot: return mainPractice;
    case kLastSlot: return lastPractice;
    case kCarrySlot: return carryPractice;
    default: return backgroundPractice;
  }
}

bool PersonAnimator::StartPractice(int slot, const iSkill* skill, bool backwards) {
  // Tested before the stop, so a null skill leaves the running practice in place.
  if (skill == nullptr || body_ == nullptr) return false;
  StopPractice(slot);
  PracticeRef* practice = body_->AddPractice(*skill, 1, backwards ? -1.0f : 1.0f, 1.0f, Clock());
  if (practice == nullptr) return false;
  practice->mode = kPracticeMode;
  // Played backwards, a skill starts at its end.
  if (backwards) practice->time = 1.0f;
  practice->hold = 0;
  if (slot == kMainSlot && discontinuity) {
    discontinuity = false;
    practice->rate += kDiscontinuityRate;
    // StopPractice has just moved the old main practice here. Removing it and clearing the blend
    // makes the new one show at once instead of fading across.
    if (lastPractice != nullptr) {
      body_->RemovePractice(lastPractice);
      lastPractice = nullptr;
    }
    practice->blend[0] = practice->blend[1] = 0;
  }
  SlotPractice(slot) = practice;
  return true;
}

void PersonAnimator::StopPractice(int slot) {
  PracticeRef*& practice = SlotPractice(slot);
  if (practice == nullptr) return;
  // With no body there is nothing to remove the practice from, so only the pointer is dropped.
  if (body_ == nullptr) {
    practice = nullptr;
    return;
  }
  if (slot == kBackgroundSlot || slot == kLastSlot || kBlendOutTime == 0) {
    body_->RemovePractice(practice);
  } else {
    // The carry and main practices fade out over kBlendOutTime instead of vanishing.
    practice->blend[0] = practice->blend[1] = -1;
    practice->fadeTime = kBlendOutTime;
    practice->fadeStart = Clock();
    if (slot == kMainSlot) {
      // Only one practice is kept fading from the main slot, so an older one is cut off.
      if (lastPractice != nullptr) body_->RemovePractice(lastPractice);
      lastPractice = practice;
      practice->rate += 1;
    } else {
      // No slot will point at it any more, so it is marked to be removed when its fade ends.
      practice->removeWhenFaded = true;
    }
  }
  // This clears the slot through the reference. For the main slot, lastPractice already holds the
  // pointer.
  practice = nullptr;
}

const iSkill* PersonAnimator::GetStandardSkill(int32_t index) const {
  return person_ != nullptr ? AnimNameTables::Instance().GetStandardAnimation(*person_, index) : nullptr;
}

// The fields are name, rate, speed, time, weight, hold and the two blends, for example
// "name;1;1000;500;1000;0;0;0" at half time. RestorePractice depends on this order. No practice
// gives empty text.
std::string PersonAnimator::PracticeText(const PracticeRef* p) {
  if (p == nullptr || p->skill == nullptr) return {};
  return p->skill->GetName() + ";" + std::to_string(p->rate) + ";" + std::to_string(Thousandths(p->speed)) + ";" +
         std::to_string(Thousandths(p->time)) + ";" + std::to_string(Thousandths(p->weight)) + ";" +
         std::to_string(p->hold) + ";" + std::to_string(p->blend[0]) + ";" + std::to_string(p->blend[1]);
}

bool PersonAnimator::RestorePractice(int slot, const std::string& text) {
  // The slot is emptied before the text is checked, so bad or empty text leaves it empty.
  StopPractice(slot);
  std::vector<std::string_view> fields;
  std::string_view rest = text;
  while (true) {
    const size_t semicolon = rest.find(';');
    // Without another semicolon this takes all that is left. Empty text gives one empty field and
    // is turned down below.
    fields.push_back(rest.substr(0, semicolon));
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  if (fields.size() != kTextFields || fields[0].empty()) return false;
  int values[kTextFields - 1] = {};
  for (int i = 1; i < kTextFields; ++i) {
    if (!ParseInt(fields[static_cast<size_t>(i)], values[i - 1])) return false;
  }
  iCharacterLibrary* library = GetCharacterLibrary();
  const iSkill* skill = library != nullptr ? library->GetSkill(std::string(fields[0])) : nullptr;
  if (skill == nullptr || body_ == nullptr) return false;
  // The weight is field 4, values[3]; the time, values[2], is set afterwards because AddPractice
  // does not take it.
  PracticeRef* p = body_->AddPractice(*skill, values[0], values[1] / 1000.0f, values[3] / 1000.0f, Clock());
  if (p == nullptr) return false;
  p->time = values[2] / 1000.0f;
  // One played to its end (forwards to 1, backwards to 0) stays ended.
  p->finished = !skill->Loops() && ((p->speed > 0 && p->time >= 1.0f) || (p->speed < 0 && p->time <= 0.0f));
  p->mode = kPracticeMode;
  p->hold = values[4];
  p->blend[0] = values[5];
  p->blend[1] = values[6];
  SlotPractice(slot) = p;
  return true;
}

bool PersonAnimator::IsInterruptible() const {
  switch (movementState) {
    case 0:
    case 9:
    // While animating, walking or running, the practice decides through its interruptible event.
    case 10: return mainPractice == nullptr || mainPractice->interruptible != 0;
    case 1:
    case 2:
    case 3: return true;
    default: return false;
  }
}

float PersonAnimator::PlaybackSpeed() const {
  if (person_ == nullptr) return 1.2f;
  float m = person_->GetMotiveValue(kMotiveEnergy) * 0.01f;
  const bool moving = movementState == 0 || (movementState >= 4 && movementState <= 9);
  if (person_->GetData(kDataRunning) == 1 && moving) m = 8;
  // Low energy slows more than high energy speeds up: 100 gives 1.4 and -100 gives 0.8. Running
  // replaces the energy value with 8, which gives 2.8.
  return m >= 0 ? 1.2f + m * 0.2f : 1.2f + m * 0.4f;
}

namespace {

// The standard loop a person of each posture stands or sits in.
int32_t PostureLoop(int32_t posture) {
  constexpr int32_t kLoops[] = {PersonAnimator::kStandingLoop, PersonAnimator::kSittingLoop,
                                PersonAnimator::kSittingFloorLoop};
  return kLoops[posture];
}

}  // namespace

void PersonAnimator::ChooseBackground() {
  if (person_ == nullptr) return;
  const int32_t posture = person_->Word(kPersonPosture);
  // A background is replaced only when the posture changes; otherwise the one playing stays,
  // including one that was put there for a seat or bed.
  if (posture != lastPosture) StopPractice(kBackgroundSlot);
  if (backgroundPractice != nullptr) return;
  lastPosture = posture;
  if (posture < 0 || posture > 2) return;
  if (StartPractice(kBackgroundSlot, GetStandardSkill(PostureLoop(posture)), false)) {
    backgroundPractice->hold = 1;
    backgroundPractice->rate = kBackgroundRate;
  }
}

void PersonAnimator::FollowAge() {
  if (person_ == nullptr || backgroundPractice == nullptr || backgroundPractice->skill == nullptr) return;
  const int32_t posture = person_->Word(kPersonPosture);
  if (posture < 0 || posture > 2) return;
  const iSkill* own = GetStandardSkill(PostureLoop(posture));
  if (own == nullptr || own == backgroundPractice->skill) return;
  // The ages' loops differ only in their first letter; any other loop was
  // chosen on purpose (a seat's, a bed's) and stays.
  const std::string have = backgroundPractice->skill->GetName(), want = own->GetName();
  // "a-stand" and "c-stand" count as the same loop for two ages. Equal lengths and an equal rest
  // are both required.
  if (have.size() != want.size() || have.empty() || have.compare(1, std::string::npos, want, 1) != 0) return;
  StopPractice(kBackgroundSlot);
  lastPosture = -1;
  ChooseBackground();
}

void PersonAnimator::CheckCarry() {
  if (person_ != nullptr) UpdateCarry(person_->GetSlotObject(0) != 0);
}

void PersonAnimator::UpdateCarry(bool holding) {
  if (carryKind == kCarryByPrimitive) return;
  const bool carrying = holding && !carrySuppressed;
  const int32_t wanted = carrying ? 0 : -1;
  // carryCheck holds the last answer, so the practice is started or stopped once per change and
  // not on every call.
  if (wanted == carryCheck) return;
  StopPractice(kCarrySlot);
  if (carrying && StartPractice(kCarrySlot, GetStandardSkill(kRightArmCarry), false)) {
    carryPractice->rate = kCarryRate;
  }
  carryCheck = wanted;
}

// Each height band has a pair of numbers, the odd one for most postures and the next even one for
// posture 1: height 2.5 gives 5 or 6. A limit belongs to the band above it, so 0.75 gives 3.
// Heights below zero give 9 or 10, and from 4 up nothing fits and the answer is -1.
int32_t PersonAnimator::ReachIndex(float height, int32_t posture) {
  int32_t index;
  if (height < 0) {
    index = 9;
  } else if (height < 0.75f) {
    index = 1;
  } else if (height < 2.0f) {
    index = 3;
  } else if (height < 2.6666667f) {
    index = 5;
  } else if (height < 4.0f) {
    index = 7;
  } else {
    return -1;
  }
  return posture == 1 ? index + 1 : index;
}

}  // namespace tova
