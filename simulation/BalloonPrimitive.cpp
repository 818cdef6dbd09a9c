/*
 * Puts icon balloons over objects, counts them down and answers what is left and which frame
 * shows. A tree's node comes in through SetBalloon and a plain request through Show. Both pass
 * TakePriority, which may refuse or clear, then a check for at least three sprite frames, and end
 * in PutUp. From then on the balloon lives in its BalloonState, which AdvanceBalloon moves on by
 * one tick per call and resets at the end.
 */
#include "simulation/BalloonPrimitive.h"

#include <algorithm>

#include "gamedata/BalloonIconGroup.h"
#include "gamedata/ObjectDefinition.h"
#include "simulation/CreationPrimitives.h"
#include "simulation/ObjectModule.h"
#include "simulation/PrimitiveOperands.h"
#include "simulation/cXObject.h"

namespace tova {

namespace {

constexpr int32_t kDefinitionIcons = 7;
constexpr int32_t kPriorityIcons = 4;

// Bits of operand 3 above its low byte, which holds the balloon type.
enum BalloonBits : int32_t {
  kShowWhenInactive = 0x100,
  kCrossedOut = 0x200,
  kReversed = 0x400,
  kDurationInLoops = 0x800,
  kAddTemp0 = 0x1000,
};

// At least one frame is counted, so BalloonTimeLeft never divides by zero. Four frames give a loop
// of 32 ticks.
int32_t BalloonLoopTicks(const BalloonState& balloon) { return std::max(balloon.frames, 1) * kBalloonTicksPerFrame; }

}  // namespace

void AdvanceBalloon(BalloonState& balloon) {
  if (!balloon.showing) return;
  ++balloon.elapsed;
  // A negative duration never runs out, but elapsed has already been counted, so the animation
  // keeps moving.
  if (balloon.duration < 0) return;
  const int32_t length = balloon.inLoops ? balloon.duration * BalloonLoopTicks(balloon) : balloon.duration;
  if (balloon.elapsed >= length) balloon = BalloonState{};
}

int32_t BalloonTimeLeft(const BalloonState& balloon) {
  if (!balloon.showing) return 0;
  if (balloon.duration < 0) return -1;
  if (!balloon.inLoops) return balloon.duration - balloon.elapsed;
  // A loop counts until it is complete: with two loops of 32 ticks, 31 elapsed still gives 2 and
  // 32 gives 1.
  return balloon.duration - balloon.elapsed / BalloonLoopTicks(balloon);
}

int32_t BalloonFrame(const BalloonState& balloon) {
  const int32_t frames = std::max(balloon.frames, 1);
  // With four frames, tick 17 is step 2, shown as frame 1 when reversed.
  const int32_t step = (balloon.elapsed / kBalloonTicksPerFrame) % frames;
  return balloon.reversed ? frames - 1 - step : step;
}

int32_t BalloonPrimitive::IconSprite(cXObject& me, TreeStackFrame& frame, TreeNode node, int32_t source,
                                     int32_t index) {
  // Other sources are icon groups and need no object; only this one reads the stack object, a
  // neighbour or a local.
  if (source != kDefinitionIcons) return BalloonIconGroup(source, nullptr).GetIconId(index);
  ObjectModule* module = me.GetModule();
  cXObject* stack = module ? module->GetObjectById(frame.stackObject) : nullptr;
  ObjectDefinition* definition = nullptr;
  switch (index) {
    case 0:
      definition = stack && stack->GetDefinition() ? stack->GetDefinition()->GetMasterDefinition() : nullptr;
      break;
    case 1:
      if (stack != nullptr && CreationPrimitives::GetNeighbourDefinitions() != nullptr) {
        definition = CreationPrimitives::GetNeighbourDefinitions()->DefinitionOfNeighbour(stack->GetNeighbourId());
      }
      break;
    case 2: {
      const int32_t local = node.Operand(0);
      if (local < 0 || local >= frame.localCount) RaiseObjectError(kErrLocalOutOfRange);
      cXObject* o = module ? module->GetObjectById(frame.Locals()[local]) : nullptr;
      definition = o ? o->GetDefinition() : nullptr;
      break;
    }
    default: break;
  }
  return definition != nullptr && art_ != nullptr ? art_->DefinitionIcon(*definition) : 0;
}

// An equal priority replaces the showing balloon. Clearing obeys the same check, so a low priority
// cannot clear a higher one.
bool BalloonPrimitive::TakePriority(BalloonState& balloon, int32_t priority, int32_t duration, cXObject& object) {
  if (balloon.showing && balloon.priority > priority) return false;
  balloon.priority = priority;
  if (duration != 0) return true;
  balloon = BalloonState{};
  object.MarkForRedraw();
  return false;
}

void BalloonPrimitive::PutUp(BalloonState& balloon, const BalloonRequest& request, int32_t frames, cXObject& object) {
  balloon.showing = true;
  balloon.sprite = request.sprite;
  // Callers refuse fewer than three frames, so this is at least 1; a sprite of 12 frames animates
  // over 4.
  balloon.frames = frames / 3;
  balloon.reversed = request.reversed;
  balloon.type = request.type;
  balloon.crossedOutSprite = request.crossedOut ? BalloonIconGroup(1, nullptr).GetStandardIcon(2) : 0;
  balloon.showWhenInactive = request.showWhenInactive;
  // Until cleared has no length to count in loops, so -1 turns loops off.
  balloon.inLoops = request.inLoops && request.duration != -1;
  balloon.duration = request.duration;
  balloon.elapsed = 0;
  object.MarkForRedraw();
  if (object.GetModule() != nullptr) object.GetModule()->Wake(object.GetId());
}

bool BalloonPrimitive::Show(cXObject& object, const BalloonRequest& request) {
  if (request.type < 0 || request.type > 2 || !object.HasGraphicCycles()) return false;
  BalloonState& balloon = object.Balloon();
  // Tested here as well as in TakePriority, so that a false from there can only mean the balloon
  // was cleared.
  if (balloon.showing && balloon.priority > request.priority) return false;
  // Past the priority, only a clearing stops here.
  if (!TakePriority(balloon, request.priority, request.duration, object)) return true;
  const int32_t frames = request.sprite != 0 && art_ != nullptr ? art_->FrameCount(request.sprite) : 0;
  if (frames < 3) return false;
  PutUp(balloon, request, frames, object);
  return true;
}

int32_t BalloonPrimitive::SetBalloon(cXObject& me, TreeStackFrame& frame, TreeNode node) {
  cXObject* o = &me;
  if ((node.Operand(0) & 1) != 0) {
    o = me.GetModule() ? me.GetModule()->GetObjectById(frame.stackObject) : nullptr;
    if (o == nullptr) RaiseObjectError(kErrNoStackObject);
  }
  const int32_t bits = static_cast<uint16_t>(node.Operand(3));
  const int32_t type = bits & 0xFF;
  // Refused before anything changes.
  if (type > 2) RaiseObjectError(kErrBadBalloonType);
  // An object that cannot show a balloon is no error; the node still succeeds.
  auto* holder = dynamic_cast<iBalloonHolder*>(o);
  if (holder == nullptr || !holder->HasGraphicCycles()) return kPrimTrue;

  // The unsigned cast keeps a set top bit from spreading into the source. An operand of 0x0703
  // gives source 7 and index 3.
  const int32_t source = static_cast<uint16_t>(node.Operand(1)) >> 8;
  const int16_t duration = node.Operand(2);
  if (!TakePriority(holder->Balloon(), source == kPriorityIcons ? 2 : 1, duration, *o)) return kPrimTrue;

  int32_t index = node.Operand(1) & 0xFF;
  // The temp is mine even when the balloon goes over the stack object.
  if ((bits & kAddTemp0) != 0) index += me.Temps()[0];
  BalloonRequest request;
  request.sprite = IconSprite(me, frame, node, source, index);
  const int32_t frames = request.sprite != 0 && art_ != nullptr ? art_->FrameCount(request.sprite) : 0;
  if (frames < 3) return kPrimTrue;
  request.duration = duration;
  request.type = type;
  request.reversed = (bits & kReversed) != 0;
  request.crossedOut = (bits & kCrossedOut) != 0;
  request.showWhenInactive = (bits & kShowWhenInactive) != 0;
  request.inLoops = (bits & kDurationInLoops) != 0;
  PutUp(holder->Balloon(), request, frames, *o);
  return kPrimTrue;
}

}  // namespace tova
