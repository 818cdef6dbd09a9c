// The animator's part of a person's run state: what its record leaves out
// and later ticks still read (the walk in progress, the four practices as
// they play, the event queue and the choices made from them).
#include <algorithm>
#include <iterator>

#include "resfile/ReconStream.h"
#include "simulation/RunStateSize.h"
#include "simulation/people/PersonAnimator.h"

namespace tova {

namespace {

constexpr int32_t kMaxQueuedAnimatorEvents = 4096;

void TransferWalkRunState(ReconStream& s, PersonWalk& w) {
  s.SerializeFloats(&w.speed, 1);
  s.SerializeFloats(w.target, 3);
  s.SerializeFloats(w.start, 3);
  s.SerializeFloats(w.end, 3);
  s.SerializeFloats(&w.segmentPosition, 1);
  s.SerializeFloats(&w.turnAmount, 1);
  s.SerializeFloats(&w.turnStep, 1);
  s.SerializeLongs(&w.stopDeadline, 1);
  s.SerializeFloats(w.lastStep, 2);
  s.SerializeLongs(&w.arrivalMode, 1);
  s.SerializeLongs(&w.heldStep, 1);
  s.SerializeBool(&w.stepFlag);
  s.SerializeBool(&w.walking);
  s.SerializeLongs(&w.followStopRequest, 1);
  s.SerializeLongs(&w.followEnded, 1);
  s.SerializeFloats(&w.followScale, 1);
  s.SerializeBool(&w.startPlaying);
  s.SerializeBool(&w.ramping);
  s.SerializeFloats(&w.rampFrom, 1);
  s.SerializeFloats(&w.rampTo, 1);
  s.SerializeLongs(&w.rampStart, 1);
  s.SerializeLongs(&w.rampLength, 1);
}

// The motion of the skill a pointer names, as its index (-1 none).
int32_t AnimatorMotionIndex(const iSkill* skill, const SkillTrack* motion) {
  if (skill == nullptr || motion == nullptr) return -1;
  const std::vector<SkillTrack>& motions = skill->Motions();
  for (size_t i = 0; i < motions.size(); ++i) {
    if (&motions[i] == motion) return static_cast<int32_t>(i);
  }
  return -1;
}

const SkillTrack* AnimatorMotionAt(const iSkill* skill, int32_t index) {
  if (skill == nullptr || index < 0 || index >= static_cast<int32_t>(skill->Motions().size())) return nullptr;
  return &skill->Motions()[static_cast<size_t>(index)];
}

}  // namespace

// A practice of a slot whole: its skill by name and every value that
// plays it on. Read, it replaces what the slot held; with no body (or no
// such skill) the values are read and dropped. Its clock is the one it
// last played to: the load's clock is a tick on from the pass that played
// it, and taken instead it would lose that tick's step.
bool PersonAnimator::TransferPracticeRunState(ReconStream& s, int slot, bool withClock) {
  const bool reading = s.IsReading();
  PracticeRef* live = SlotPractice(slot);
  bool present = live != nullptr && live->skill != nullptr;
  s.SerializeBool(&present);
  if (!present) {
    if (reading) DropPractice(slot);
    return !s.Failed();
  }
  PracticeRef values = present && !reading ? *live : PracticeRef{};
  // A practice fading out is kept at the weight its fade began from: made
  // again from there, the fade gives the weight it plays at to the bit.
  if (!reading && values.fadeFrom >= 0) values.weight = values.fadeFrom;
  std::string name = !reading ? live->skill->GetName() : std::string();
  int32_t anchorIndex = !reading ? AnimatorMotionIndex(live->skill, live->anchor) : -1;
  int32_t words[6] = {values.rate, values.hold, values.interruptible, values.anchorWord, values.mode, anchorIndex};
  s.SerializeString(name);
  s.SerializeLongs(words, 6);
  s.SerializeLongs(values.blend, 2);
  s.SerializeFloats(&values.speed, 1);
  s.SerializeFloats(&values.time, 1);
  s.SerializeFloats(&values.weight, 1);
  s.SerializeFloats(&values.fadeTime, 1);
  s.SerializeLongs(&values.fadeStart, 1);
  s.SerializeBool(&values.finished);
  s.SerializeBool(&values.removeWhenFaded);
  // An older file kept no clock: the practice plays on from the load's.
  const int32_t now = Clock();
  int32_t clock = reading ? now : values.clock;
  if (withClock) s.SerializeLongs(&clock, 1);
  if (!reading || s.Failed()) return !s.Failed();
  // A clock past the lot's own is damage; the practice then starts now.
  if (clock < 0 || clock > now) clock = now;
  DropPractice(slot);
  iCharacterLibrary* library = GetCharacterLibrary();
  const iSkill* skill = library != nullptr && !name.empty() ? library->GetSkill(name) : nullptr;
  if (skill == nullptr || body_ == nullptr) return true;
  PracticeRef* p = body_->AddPractice(*skill, words[0], values.speed, values.weight, clock);
  if (p == nullptr) return true;
  p->time = values.time;
  p->hold = words[1];
  p->interruptible = words[2];
  p->anchorWord = words[3];
  p->mode = words[4];
  p->anchor = AnimatorMotionAt(skill, words[5]);
  std::copy(std::begin(values.blend), std::end(values.blend), std::begin(p->blend));
  p->fadeTime = values.fadeTime;
  p->fadeStart = values.fadeStart;
  p->finished = values.finished;
  p->removeWhenFaded = values.removeWhenFaded;
  SlotPractice(slot) = p;
  return true;
}

// The body takes the pose its practices stood in when saved, at the clock
// they last played to: a draw before the next tick must not play them on
// (the tick would then find them played already, and the lot would show
// other than it was saved).
void PersonAnimator::PoseAtSavedClock() {
  int32_t posed = -1;
  for (int slot : {kMainSlot, kLastSlot, kCarrySlot, kBackgroundSlot}) {
    if (const PracticeRef* p = SlotPractice(slot)) posed = std::max(posed, p->clock);
  }
  if (posed < 0 || body_ == nullptr) return;
  body_->UpdatePractices(posed);
  practicesDirty_ = false;
  poseDirty = true;
}

void PersonAnimator::DropPractice(int slot) {
  PracticeRef*& practice = SlotPractice(slot);
  if (practice != nullptr && body_ != nullptr) body_->RemovePractice(practice);
  practice = nullptr;
}

bool PersonAnimator::TransferRunState(ReconStream& s, bool withClocks) {
  const bool reading = s.IsReading();
  s.SerializeFloats(grid, 3);
  s.SerializeLongs(&destination, 1);
  s.SerializeLongs(&followState, 1);
  s.SerializeLongs(&movementState, 1);
  TransferWalkRunState(s, walk);
  // Every later step draws, routes and hears the person from these.
  if (reading && !(PositionsHold(grid, 3) && PositionsHold(walk.target, 3) && PositionsHold(walk.start, 3) &&
                   PositionsHold(walk.end, 3)))
    s.Fail();
  for (int slot : {kMainSlot, kLastSlot, kCarrySlot, kBackgroundSlot}) {
    if (!TransferPracticeRunState(s, slot, withClocks)) return false;
  }
  int32_t anchorIndex = AnimatorMotionIndex(mainPractice != nullptr ? mainPractice->skill : nullptr, anchor);
  s.SerializeLongs(&anchorIndex, 1);
  s.SerializeLongs(&anchorFlag, 1);
  if (!TransferRunStateSize(s, eventQueue, kMaxQueuedAnimatorEvents, 4)) return false;
  s.SerializeLongs(eventQueue.data(), static_cast<int32_t>(eventQueue.size()));
  s.SerializeBool(&discontinuity);
  s.SerializeLongs(&currentStandard, 1);
  s.SerializeLongs(&lastPosture, 1);
  s.SerializeLongs(&carryKind, 1);
  s.SerializeLongs(&carryCheck, 1);
  s.SerializeBool(&carrySuppressed);
  s.SerializeBool(&speedFollowsPerson);
  s.SerializeFloats(&alpha, 1);
  s.SerializeFloats(&alphaFrom, 1);
  s.SerializeFloats(&alphaTo, 1);
  s.SerializeLongs(&alphaStart, 1);
  s.SerializeBool(&alphaRunning);
  s.SerializeBool(&missingAnimation_);
  if (reading && !s.Failed()) {
    anchor = AnimatorMotionAt(mainPractice != nullptr ? mainPractice->skill : nullptr, anchorIndex);
    if (movementState < 0 || movementState > kLastMovementState) movementState = kStateStanding;
    PoseAtSavedClock();
  }
  return !s.Failed();
}

}  // namespace tova
