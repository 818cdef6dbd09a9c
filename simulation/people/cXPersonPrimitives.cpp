// The primitives only a person runs: suits, waiting for the player, turning
// and looking, walking to a place beside an object, motive changes, the
// action autonomy found, the with-list test and reaching for objects.
#include <algorithm>
#include <string>

#include "gamedata/Behavior.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ResourceSource.h"
#include "gamedata/TreeTableData.h"
#include "simulation/NodeVariables.h"
#include "simulation/ObjectErrorReport.h"
#include "simulation/ObjectModule.h"
#include "simulation/PrimitiveOperands.h"
#include "simulation/people/InteractionList.h"
#include "simulation/people/PeopleHost.h"
#include "simulation/people/PersonMotion.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

// Runs the opcodes that belong to persons alone. RunPersonPrimitive hands a node to one of the
// functions in PersonPrimitives, whose result either ends the node on a branch, yields until a
// later call, or reports a freshly pushed tree. Work that lasts several calls keeps its place in
// the frame's primitiveState, which is 0 on the first call. Turning and walking go through a
// replaceable motion object and reaching through the animator. Since pushing a tree can move the
// frames, code that needs its own frame afterwards finds it again by index.
iPersonMotion gStill;
iPersonMotion* gMotion = &gStill;

constexpr int16_t kWaitingForInput = 0x40;
constexpr int32_t kTicksPerGameHour = 1800;
constexpr int32_t kFoundActionPriority = 2;
constexpr int32_t kRouteFeedback = 0x4000;
constexpr int32_t kNoLevelTest = 0x8000;
// The fine grid of the 64-tile world.
constexpr int32_t kFineGrid = 64 * 16;

// The reference points into the frame's locals, so it must not be used after a push has moved the
// frames.
int16_t& LocalAt(TreeStackFrame& frame, int32_t index) {
  if (index < 0 || index >= frame.localCount) RaiseObjectError(kErrStackNumberOutOfRange);
  return frame.Locals()[index];
}

// Turns a fine point by quarter turns inside the 64-tile world.
FinePoint TurnFine(FinePoint p, int32_t quarterTurns) {
  // With m = 1023 a turned point stays on the grid. One turn takes (100, 200) to (823, 100); a
  // turn of -1 masks to 3 and takes that back to (100, 200).
  const int32_t m = kFineGrid - 1;
  switch (quarterTurns & 3) {
    case 1: return {m - p.y, p.x};
    case 2: return {m - p.x, m - p.y};
    case 3: return {p.y, m - p.x};
    default: return p;
  }
}

}  // namespace

iPersonMotion& PersonMotion() { return *gMotion; }
// The motion object is not owned: it must outlive its use here or be replaced first. Null brings
// back gStill, so PersonMotion() has an object to return.
void SetPersonMotion(iPersonMotion* motion) { gMotion = motion != nullptr ? motion : &gStill; }

// A friend of cXPerson, which lets these functions reach private members such as
// TellTargetRemoved. It holds no state; whatever lasts between calls lives in the person or the
// frame.
struct PersonPrimitives {
  static int32_t ChangeSuit(cXPerson& p, TreeNode node);
  static int32_t IdleForInput(cXPerson& p, TreeStackFrame& frame, TreeNode node);
  static int32_t LookTowards(cXPerson& p, TreeStackFrame& frame, TreeNode node);
  static int32_t GoToRelativePosition(cXPerson& p, TreeStackFrame& frame, TreeNode node);
  static int32_t SetMotiveChange(cXPerson& p, TreeNode node);
  static int32_t QueueFoundAction(cXPerson& p, TreeStackFrame& frame);
  static int32_t GoToRoutingSlot(cXPerson& p, TreeStackFrame& frame, TreeNode node);
  static int32_t Reach(cXPerson& p, TreeStackFrame& frame, TreeNode node);
  static int32_t Route(cXPerson& p, TreeStackFrame& frame, cXObject& target, const RoutingSlot& slot);
  static void SetWaiting(cXPerson& p, bool on) {
    const int16_t flags = p.GetData(kDataFlags);
    p.SetData(kDataFlags, static_cast<int16_t>(on ? flags | kWaitingForInput : flags & ~kWaitingForInput));
  }
};

// For an opcode not listed, result is left untouched and false tells the caller to look elsewhere.
bool cXPerson::RunPersonPrimitive(TreeStackFrame& frame, TreeNode node, int32_t& result) {
  switch (node.Opcode()) {
    case kPrimChangeSuit: result = PersonPrimitives::ChangeSuit(*this, node); return true;
    case kPrimIdleForInput: result = PersonPrimitives::IdleForInput(*this, frame, node); return true;
    case kPrimLookTowards: result = PersonPrimitives::LookTowards(*this, frame, node); return true;
    case kPrimGoToRelativePosition: result = PersonPrimitives::GoToRelativePosition(*this, frame, node); return true;
    case kPrimSetMotiveChange: result = PersonPrimitives::SetMotiveChange(*this, node); return true;
    case kPrimQueueFoundAction: result = PersonPrimitives::QueueFoundAction(*this, frame); return true;
    case kPrimTestWithStackObject: {
      const auto& with = withList_;
      result = std::any_of(with.begin(), with.end(), [&](const WithRecord& w) { return w.object == frame.stackObject; })
                   ? kPrimTrue
                   : kPrimFalse;
      return true;
    }
    case kPrimGoToRoutingSlot: result = PersonPrimitives::GoToRoutingSlot(*this, frame, node); return true;
    case kPrimReach: result = PersonPrimitives::Reach(*this, frame, node); return true;
    default: return false;
  }
}

// An empty queue yields a default action with target 0. For a real one the caller takes over the
// duty of telling the target if the action is not run, as IdleForInput does.
QueuedAction cXPerson::TakeHeadAction() {
  if (QueuedCount() == 0) return {};
  QueuedAction head = Slot(head_);
  // With no target left in its place, the removal tells nobody.
  Slot(head_).target = 0;
  RemoveQueued(0);
  return head;
}

int32_t PersonPrimitives::ChangeSuit(cXPerson& p, TreeNode node) {
  const int32_t index = SuitIndex(node);
  const int32_t location = SuitLocation(node);
  const bool remove = (NodeOperandByte(node, 2) & 1) != 0;
  // Location 1 does not name a suit string: it writes the index straight into the outfit word, and
  // a removal there changes nothing.
  if (location == 1) {
    if (!remove) p.SetWord(kPersonOutfit, static_cast<int16_t>(index));
    return kPrimTrue;
  }
  Behavior* behavior = p.GetBehavior();
  ResourceSource* file = nullptr;
  // Location 0 reads the behavior's global file and 2 its own file. Any other value, or a person
  // without a behavior, leaves file null and raises the error.
  if (behavior != nullptr && location == 0) file = behavior->GlobalFile();
  if (behavior != nullptr && location == 2) file = behavior->OwnFile();
  if (file == nullptr) RaiseObjectError(kErrBadSuitLocation);
  // String numbers run one above suit indexes, so suit 0 is string 1.
  const std::optional<std::string> raw = file->GetString(kSuitStrings, index + 1);
  if (!raw || raw->empty()) RaiseObjectError(kErrBadSuitIndex);
  const std::string name = PeopleHost().NormalizeSuitName(p.GetDefinition(), *raw);
  if (name.empty()) RaiseObjectError(kErrBadSuitIndex);
  if (remove) {
    p.Animator().RemoveExtraDressing(name);
  } else {
    p.Animator().AddExtraDressing(name, std::string());
  }
  return kPrimTrue;
}

int32_t PersonPrimitives::IdleForInput(cXPerson& p, TreeStackFrame& frame, TreeNode node) {
  const int32_t countLocal = node.Operand(0);
  const bool allowPush = node.Operand(1) != 0;
  int16_t& count = LocalAt(frame, countLocal);
  // While nothing interrupts, the local counts down once per call: a count of 3 yields three times
  // and the fourth call returns true.
  if (!p.ShouldInterrupt()) {
    if (count != 0) {
      --count;
      return kPrimYield;
    }
    SetWaiting(p, false);
    return kPrimTrue;
  }
  SetWaiting(p, true);
  if (!allowPush || p.QueuedCount() == 0) return kPrimTrue;
  // State 1 means this node has already started an action from the queue. From then on only a head
  // action flagged kActionAtHead is started here; for others the node ends true and leaves them
  // waiting.
  if (frame.primitiveState == 1 && (p.GetQueuedAction(0)->flags & kActionAtHead) == 0) return kPrimTrue;

  // The action leaves the queue before it is known to be runnable, so each path below must either
  // start it or report it dropped.
  QueuedAction action = p.TakeHeadAction();
  ObjectModule* module = p.GetModule();
  cXObject* target = module != nullptr && action.target != 0 ? module->GetObjectById(action.target) : nullptr;
  if (target == nullptr) {
    p.TellOrderDropped(action, cXPerson::kDropGone);
    return kPrimYield;
  }
  uint32_t flags = 0;
  {
    InteractionList list(p, target, false);
    // Availability is checked again now, as things may have changed while the action waited.
    flags = list.AddEntry(action);
  }
  // The push may move the frames: keep the caller's by its place.
  const int32_t frameIndex = p.FrameCount() - 1;
  if ((flags & kActionAvailable) != 0 && action.actionTree != 0 &&
      p.PushTreeCall(target->GetBehavior(), action.actionTree, target->GetId(), true)) {
    TreeStackFrame* pushed = p.CurrentFrame();
    // Copies at most the four parameters an action carries, and no more than the pushed tree
    // declares.
    for (int i = 0; i < 4 && i < pushed->paramCount; ++i) pushed->Params()[i] = action.params[i];
    p.SetCurrentAction(action);
    TreeStackFrame* caller = p.FrameAt(frameIndex);
    if (caller != nullptr && caller != pushed) {
      // With the count at 0 the idle does not resume its countdown once the action's tree returns,
      // and state 1 records that an action was started from here.
      caller->Locals()[countLocal] = 0;
      caller->primitiveState = 1;
    }
    SetWaiting(p, true);
    return kPrimAgain;
  }
  // TakeHeadAction kept the removal silent, so the target is told here, and the player too through
  // TellOrderDropped.
  p.TellTargetRemoved(action);
  p.TellOrderDropped(action, cXPerson::kDropNotNow);
  return kPrimYield;
}

// Mode 0 looks at the stack object and is done at once, in any posture. Modes 1 to 3 turn the
// person, which needs the standing posture: the first call starts the turn and later calls wait
// for its end.
int32_t PersonPrimitives::LookTowards(cXPerson& p, TreeStackFrame& frame, TreeNode node) {
  const int32_t mode = node.Operand(0);
  if (mode < 0 || mode > 3) RaiseObjectError(kErrBadLookTowardsParam);
  if (mode == 0) {
    PersonMotion().LookAt(p, frame.stackObject);
    return kPrimTrue;
  }
  if (p.Word(kPersonPosture) != 0) return kPrimFalse;
  if (frame.primitiveState != 0) {
    int32_t result = kPrimTrue;
    if (!PersonMotion().TurnEnded(p, result)) return kPrimYield;
    return result == 0 ? kPrimTrue : result;
  }
  const FinePoint at = p.GetPosition();
  FinePoint target = at;
  if (mode == 1) {
    // One tile toward the viewer in both axes of the view, kept in the world.
    ObjectModule* module = p.GetModule();
    const int32_t rotation = module != nullptr && module->GetWorld() != nullptr ? module->GetWorld()->GetViewRotation() : 0;
    FinePoint view = TurnFine(at, rotation);
    // Sixteen units are one tile. The step is taken in the turned view and then turned back, so it
    // goes the same way on screen at each rotation; near the edge 1020 + 16 is held at 1023.
    view.x = std::clamp(view.x + 16, 0, kFineGrid - 1);
    view.y = std::clamp(view.y + 16, 0, kFineGrid - 1);
    target = TurnFine(view, -rotation);
  } else {
    ObjectModule* module = p.GetModule();
    cXObject* object = module != nullptr ? module->GetObjectById(frame.stackObject) : nullptr;
    if (object == nullptr) RaiseObjectError(kErrNoStackObject);
    const FinePoint o = object->GetPosition();
    // Mode 2 faces the object; mode 3 faces away by mirroring it through the person. Standing at
    // (100, 100) with the object at (116, 100), the target is (84, 100).
    target = mode == 2 ? o : FinePoint{2 * at.x - o.x, 2 * at.y - o.y};
  }
  // Any earlier path points are replaced. The first two are the person's own position, so only the
  // last one gives a heading.
  p.PathPoints() = {{at.x, at.y}, {at.x, at.y}, {target.x, target.y}};
  PersonMotion().StartTurn(p);
  frame.primitiveState = 1;
  return kPrimYield;
}

int32_t PersonPrimitives::Route(cXPerson& p, TreeStackFrame& frame, cXObject& target, const RoutingSlot& slot) {
  // Set before the call, so the frame is not touched after RouteTo and the next run of the node
  // goes on to ContinueRoute.
  frame.primitiveState = 1;
  return PersonMotion().RouteTo(p, frame, target, slot);
}

int32_t PersonPrimitives::GoToRelativePosition(cXPerson& p, TreeStackFrame& frame, TreeNode node) {
  if (frame.primitiveState != 0) return PersonMotion().ContinueRoute(p, frame);
  ObjectModule* module = p.GetModule();
  cXObject* object = module != nullptr ? module->GetObjectById(frame.stackObject) : nullptr;
  if (object == nullptr) RaiseObjectError(kErrNoStackObject);
  RoutingSlot slot;
  slot.params[0] = 1;
  slot.SetDistancesTiles(1, 1, 1);
  const uint8_t options = NodeOperandByte(node, 6);
  // The option bit is inverted: feedback is on unless 0x2 is set, while 0x4 switches the level
  // test off when set.
  if ((options & 0x2) == 0) slot.flags |= kRouteFeedback;
  if ((options & 0x4) != 0) slot.flags |= kNoLevelTest;
  // The bytes are signed: 0xFF reads as -1 and 0xFE as -2, the special values tested below.
  const int32_t direction = static_cast<int8_t>(NodeOperandByte(node, 2));
  const int32_t facing = static_cast<int8_t>(NodeOperandByte(node, 3));
  const bool goodDirection = direction == -1 || direction == -2 || (direction >= 0 && direction <= 6 && direction % 2 == 0);
  const bool goodFacing = facing >= -2 && facing <= 7;
  // A bad operand does not raise an object error: the stack is written to the debug log and the
  // tree carries on at its false branch.
  if (!goodDirection || !goodFacing) {
    std::string text;
    ObjectErrorReport::DumpStack(p, &text);
    PeopleHost().DebugLog(text);
    return kPrimFalse;
  }
  if (direction >= 0) slot.EnableDirection(direction);
  // -1 accepts any of the four even directions and widens the second distance from one tile to
  // two. -2 passes the check above but enables no direction.
  if (direction == -1) {
    for (int d : {0, 2, 4, 6}) slot.EnableDirection(d);
    slot.SetDistancesTiles(1, 2, 1);
  }
  if (facing == -2) slot.SetFacingDefault();
  if (facing == -1) slot.SetFacingMode3();
  if (facing >= 0) slot.SetFacing(facing);
  return Route(p, frame, *object, slot);
}

int32_t PersonPrimitives::SetMotiveChange(cXPerson& p, TreeNode node) {
  // With this bit set the node drops all running changes, and its motive and rate are not looked
  // at.
  if ((NodeOperandByte(node, 3) & 1) != 0) {
    p.MotiveChanges().clear();
    return kPrimTrue;
  }
  const int32_t motive = NodeOperandByte(node, 2);
  // Only these seven motives may be changed over time; another number is an error in the tree.
  const bool allowed = (motive >= 5 && motive <= 9) || motive == 14 || motive == 15;
  if (!allowed) RaiseObjectError(kErrBadMotive);
  const NodeVariable perHourNamed = MotivePerHour(node);
  const NodeVariable stopNamed = MotiveStop(node);
  // Rate and stop are read from the variables the node names, once, when the change is set up;
  // later writes to those variables do not alter it.
  const int16_t perHour = p.EvaluateVariable(perHourNamed.owner, perHourNamed.index, nullptr, nullptr);
  const int16_t stop = p.EvaluateVariable(stopNamed.owner, stopNamed.index, nullptr, nullptr);
  std::vector<MotiveChange>& changes = p.MotiveChanges();
  // The oldest change gives way when the list is full.
  if (changes.size() >= static_cast<size_t>(cXPerson::kMaxMotiveChanges)) changes.erase(changes.begin());
  // Stored as an amount per tick: 90 per hour becomes 90 / 1800 = 0.05. The cast comes before the
  // division, which in whole numbers would turn that rate into 0.
  changes.push_back({motive, static_cast<float>(perHour) / kTicksPerGameHour, static_cast<float>(stop)});
  return kPrimTrue;
}

// Starts what FindBestInteraction chose: the object comes from the frame's stack object and the
// entry key from the person's data. The waiting queue is not involved, as the tree is pushed at
// once.
int32_t PersonPrimitives::QueueFoundAction(cXPerson& p, TreeStackFrame& frame) {
  if (frame.stackObject == 0) RaiseObjectError(kErrNoStackObject);
  ObjectModule* module = p.GetModule();
  cXObject* object = module != nullptr ? module->GetObjectById(frame.stackObject) : nullptr;
  // An object that has gone since the choice is an ordinary failure, whereas a key its table does
  // not hold raises an error.
  if (object == nullptr) return kPrimFalse;
  TreeTableData* table = PeopleHost().GetTreeTable(*object);
  if (table == nullptr) return kPrimFalse;
  const int32_t key = p.GetData(kDataChosenInteraction);
  const TreeTableEntry* entry = table->FindByNumber(key);
  if (entry == nullptr) RaiseObjectError(kErrNoTreeTableEntry);
  // The push comes first, so a refused tree leaves the current action as it was.
  if (!p.PushTreeCall(object->GetBehavior(), entry->actionTree, object->GetId(), true)) return kPrimFalse;
  p.SetCurrentAction(QueuedAction::ForEntry(p, object, key, kFoundActionPriority));
  return kPrimAgain;
}

int32_t PersonPrimitives::GoToRoutingSlot(cXPerson& p, TreeStackFrame& frame, TreeNode node) {
  if (frame.primitiveState != 0) return PersonMotion().ContinueRoute(p, frame);
  ObjectModule* module = p.GetModule();
  cXObject* object = module != nullptr ? module->GetObjectById(frame.stackObject) : nullptr;
  if (object == nullptr) RaiseObjectError(kErrRoutingObjectMissing);
  const int32_t source = node.Operand(1);
  std::vector<RoutingSlot>* slots = &object->RoutingSlots();
  int32_t n = 0;
  // Source 0 takes the slot number from a local, 1 takes it from the node, and 2 takes it from the
  // node but looks in the shared slots, which can be null.
  switch (source) {
    case 0: n = LocalAt(frame, node.Operand(0)); break;
    case 1: n = node.Operand(0); break;
    case 2:
      n = node.Operand(0);
      slots = PersonMotion().SharedRoutingSlots();
      break;
    default: RaiseObjectError(kErrBadRoutingSlot);
  }
  // A number read from a local may be anything: only a slot that exists.
  if (slots == nullptr || n < 0 || n >= static_cast<int32_t>(slots->size())) RaiseObjectError(kErrBadRoutingSlot);
  RoutingSlot& slot = (*slots)[static_cast<size_t>(n)];
  // The slot is edited in place in the object's or the shared list, so the bit is cleared and set
  // afresh from this node's option; otherwise an earlier node's choice would carry over.
  slot.flags &= ~kRouteFeedback;
  if ((NodeOperandByte(node, 4) & 1) == 0) slot.flags |= kRouteFeedback;
  return Route(p, frame, *object, slot);
}

namespace {

// Kept in primitiveState, so the start must be 0, the value of a fresh frame. Done and failed both
// wait for the animation to finish and differ only in the branch taken.
enum ReachState : int32_t { kReachStart = 0, kReaching = 1, kReachDone = 2, kReachFailed = 3 };
// Values of the node's first operand: a grab takes the stack object into the person's slot 0, a
// put moves what is in slot 0 to the stack object, and the last reaches with nothing.
enum ReachMode : int32_t { kGrab = 0, kPut = 1, kNoObject = 2 };

// While found is false the other fields may be half filled and must not be used. A reach without
// an object is found with null pointers and height -1.
struct ReachTarget {
  bool found = false;
  cXObject* object = nullptr;
  cXObject* container = nullptr;
  int32_t slot = -1;
  float height = -1;
};

// Called at the start and again at the moment of contact, so an object that was moved or removed
// during the animation is noticed before anything is placed.
ReachTarget ResolveReach(cXPerson& p, TreeStackFrame& frame, TreeNode node) {
  ReachTarget t;
  ObjectModule* module = p.GetModule();
  const int32_t mode = node.Operand(0);
  if (mode == kNoObject) {
    t.found = true;
    return t;
  }
  if (module == nullptr) return t;
  if (mode == kGrab) {
    t.object = module->GetObjectById(frame.stackObject);
    if (t.object == nullptr) return t;
    t.container = t.object->GetContainer();
    // Position n of a container is its slot n - 1; 0 is its leading entry.
    t.slot = t.object->GetContainmentPosition() - 1;
  } else if (mode == kPut) {
    const int32_t slot = LocalAt(frame, node.Operand(2));
    t.object = p.GetObjectInSlot(0);
    t.container = module->GetObjectById(frame.stackObject);
    t.slot = slot;
  } else {
    return t;
  }
  // A put's slot comes from a local and can hold any number. An object lying in no container also
  // ends here, so it cannot be grabbed by this node.
  if (t.object == nullptr || t.container == nullptr || t.slot < 0 || t.slot >= t.container->SlotCount()) return t;
  // Slot heights are altitudes; the reach table is laid out in thirds.
  t.height = t.container->SlotHeight(t.slot) * 3;
  t.found = true;
  return t;
}

}  // namespace

int32_t PersonPrimitives::Reach(cXPerson& p, TreeStackFrame& frame, TreeNode node) {
  const int32_t mode = node.Operand(0);
  // When false the reach is only a gesture: the animation plays and nothing changes hands.
  const bool move = node.Operand(1) != 0 && mode != kNoObject;
  PersonAnimator& animator = p.Animator();
  switch (frame.primitiveState) {
    case kReachStart: {
      const ReachTarget t = ResolveReach(p, frame, node);
      if (!t.found) return kPrimFalse;
      // If no animation starts, a gesture counts as done, but a move fails because the object
      // stays where it is.
      if (!animator.StartReachAnimation(t.height, true)) return move ? kPrimFalse : kPrimTrue;
      frame.primitiveState = kReaching;
      return kPrimYield;
    }
    case kReaching: {
      int32_t event = 0;
      const bool contact = animator.PopEvent(event);
      // Contact is the first animation event, whatever its number; an animation that ends without
      // one counts as contact too, so the node cannot wait forever.
      if (!contact && !animator.IsMainDone()) return kPrimYield;
      const ReachTarget t = ResolveReach(p, frame, node);
      if (!t.found) return move ? kPrimFalse : kPrimTrue;
      if (!move) {
        frame.primitiveState = kReachDone;
        return kPrimYield;
      }
      cXObject* into = mode == kGrab ? static_cast<cXObject*>(&p) : t.container;
      const int32_t slot = mode == kGrab ? 0 : t.slot;
      // Asked before placing, since the slot may have been filled in the meantime. On refusal the
      // animation still plays out before the node answers false.
      if (!t.object->CanPlace(into->GetPosition(), into->GetLevel(), into, slot)) {
        frame.primitiveState = kReachFailed;
        return kPrimYield;
      }
      // Taken before the placing and the tree run below, while this frame is still the top one.
      const int32_t frameIndex = p.FrameCount() - 1;
      t.object->Place(into->GetPosition(), into->GetLevel(), into, slot);
      const int16_t none[4] = {0, 0, 0, 0};
      // The object's own tree of that name is run on it after it has changed place, so the tree
      // sees the new container.
      p.RunTreeByName(t.object->GetBehavior(), t.object->GetId(), mode == kGrab ? "CT - Grab" : "CT - Put", none);
      // The tree's push may have moved the frames: reach this one by index.
      if (TreeStackFrame* caller = p.FrameAt(frameIndex)) caller->primitiveState = kReachDone;
      return kPrimYield;
    }
    case kReachDone:
    case kReachFailed:
      // The answer waits until the arm movement has ended, so the next node does not cut it off.
      if (!animator.IsMainDone()) return kPrimYield;
      animator.StopMain();
      return frame.primitiveState == kReachDone ? kPrimTrue : kPrimFalse;
    default: return kPrimFalse;
  }
}

}  // namespace tova
