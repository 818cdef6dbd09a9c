// The person's action queue: pushing, cancelling, interrupting, starting
// and stepping aside.
#include <array>
#include <optional>
#include <utility>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/TreeTableData.h"
#include "simulation/ObjectDialog.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/InteractionList.h"
#include "simulation/people/PeopleHost.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

constexpr int32_t kEntryImmediate = 0x4;
constexpr int32_t kEntryRepeatable = 0x8;
constexpr float kMotiveDesperate = -99;
// The person's own tree that says why an order failed: its file holds the
// texts of every such message.
constexpr uint16_t kSayWhyTree = 4108;

// The immediate action running anywhere, and its person.
QueuedAction* immediateAction = nullptr;
cXPerson* immediatePerson = nullptr;

}  // namespace

// Position 0 is the head, the next action to start. The pointer leads into the ring itself, and
// RemoveQueued may move another action into that slot, so it must not be kept across a removal.
QueuedAction* cXPerson::GetQueuedAction(int32_t n) {
  if (n < 0 || n >= QueuedCount()) return nullptr;
  return &Slot(head_ + static_cast<uint32_t>(n));
}

QueuedActionInfo cXPerson::DescribeQueuedAction(int32_t n) const {
  QueuedActionInfo info;
  const QueuedAction* a = const_cast<cXPerson*>(this)->GetQueuedAction(n);
  if (a == nullptr) return info;
  info.present = true;
  ObjectModule* module = GetModule();
  // The set name, else the entry's; reading it here leaves the action's
  // name-changed flag alone.
  info.name = a->GetSetName();
  if (info.name.empty() && module != nullptr) {
    if (const TreeTableEntry* e = a->GetTreeTableEntry(*module))
      info.name = (e->flags & TreeTableEntry::kFlagBangName) ? "*" + e->name : e->name;
  }
  info.target = a->target;
  info.treeId = a->actionTree;
  const cXObject* target = module != nullptr && a->target != 0 ? module->GetObjectById(a->target) : nullptr;
  if (target != nullptr && target->GetBehavior() != nullptr) info.treeName = target->GetBehavior()->GetTreeName(a->actionTree);
  info.priority = a->priority;
  info.entryIndex = a->entryKey;
  return info;
}

void cXPerson::TellTargetRemoved(const QueuedAction& action) {
  ObjectModule* module = GetModule();
  cXObject* target = module != nullptr && action.target != 0 ? module->GetObjectById(action.target) : nullptr;
  // A target on its way out is not told: its entry would remove it again.
  if (target != nullptr && !(target->GetStateFlags() & kStateBeingDeleted))
    target->RunEntryTree(kEntryActionRemoved, GetId(), GetId());
}

// Takes action n out by moving each later one a slot forward, which keeps the order of the rest.
// With A, B and C waiting, removing 1 puts C in B's place and lowers tail_ by one.
void cXPerson::RemoveQueued(int32_t n) {
  if (n < 0 || n >= QueuedCount()) return;
  const QueuedAction removed = std::move(Slot(head_ + static_cast<uint32_t>(n)));
  // head_ and tail_ are running counters reduced to a ring place only on access, so the loop tests
  // for inequality and not for order.
  for (uint32_t c = head_ + static_cast<uint32_t>(n); c + 1 != tail_; ++c) Slot(c) = std::move(Slot(c + 1));
  --tail_;
  Slot(tail_) = QueuedAction();
  // Told last, so the target's entry tree runs against a ring that is whole again and no longer
  // holds the action.
  TellTargetRemoved(removed);
}

void cXPerson::ClearQueue() {
  while (QueuedCount() > 0) RemoveQueued(QueuedCount() - 1);
  head_ = tail_ = 0;
}

void cXPerson::PopHeadAction() { RemoveQueued(0); }

bool cXPerson::QueueAction(cXObject& target, int16_t objectId, int16_t index, int16_t flag, int32_t priority) {
  QueuedAction action = QueuedAction::ForEntry(*this, &target, 0, priority);
  if (action.actionTree == 0) return false;
  action.SetParameters(objectId, index, flag, 0);
  action.AssignSerial();
  return PushAction(action);
}

// Runs the action on the spot or puts it in the ring, depending on its entry. In the ring, an
// ordinary action goes behind waiting ones of equal or higher priority and drops those below it,
// while one flagged kActionAtHead goes in front and drops none.
bool cXPerson::PushAction(const QueuedAction& pushed) {
  ObjectModule* module = GetModule();
  if (module == nullptr) return false;
  const TreeTableEntry* entry = pushed.GetTreeTableEntry(*module);
  if (entry == nullptr) return false;
  QueuedAction action = pushed;

  if (entry->flags & kEntryImmediate) {
    cXObject* target = module->GetObjectById(action.target);
    uint32_t flags = 0;
    {
      InteractionList list(*this, target, false);
      flags = list.AddEntry(action);
    }
    if (!(flags & kActionAvailable) || immediateAction != nullptr || target == nullptr) return false;
    // Points at the local copy, so it has to be cleared before this returns.
    immediateAction = &action;
    immediatePerson = this;
    // The tree runs under the immediate action's priority. The old word is put back afterwards so
    // that ShouldInterrupt goes on weighing the queue against the current action.
    const int16_t kept = Word(kPersonActionPriority);
    SetWord(kPersonActionPriority, static_cast<int16_t>(action.priority));
    RunTree(target->GetBehavior(), target->GetId(), action.actionTree, action.params);
    SetWord(kPersonActionPriority, kept);
    immediateAction = nullptr;
    immediatePerson = nullptr;
    action.AssignSerial();
    return true;
  }

  if (!(entry->flags & kEntryRepeatable)) {
    // Only the last waiting action is compared, or the current one if none waits: after A and B, a
    // second A is taken but a second B is refused.
    const QueuedAction& last = QueuedCount() > 0 ? *GetQueuedAction(QueuedCount() - 1) : current_;
    if (last.icon == action.icon && last.entryKey == action.entryKey) return false;
  }
  action.AssignSerial();

  if (!(action.flags & kActionAtHead)) {
    // Counts the waiting actions that stay. With priorities 50, 20 and 10 waiting and 20 pushed,
    // the 10 is passed and the equal 20 stops the walk, so place is 2 and only the last is
    // dropped.
    int32_t place = QueuedCount();
    while (place > 0 && GetQueuedAction(place - 1)->priority < action.priority) --place;
    std::optional<QueuedAction> order;
    // Drops from the back and overwrites order each time, so it ends up holding the player's order
    // nearest the head. The copy must be taken before RemoveQueued clears the slot.
    while (QueuedCount() > place) {
      if (GetQueuedAction(QueuedCount() - 1)->flags & kActionPlayerOrder) order = *GetQueuedAction(QueuedCount() - 1);
      RemoveQueued(QueuedCount() - 1);
    }
    // One message for the player's orders that gave way, naming the first.
    if (order) TellOrderDropped(*order, kDropPressing);
    if (immediatePerson == this && immediateAction != nullptr && (action.flags & kActionRunningName)) {
      action.name = immediateAction->name;
    }
    if (QueuedCount() >= kQueueSize) return false;
    Slot(tail_++) = std::move(action);
    return true;
  }
  if (action.flags & kActionRunningName) action.name = current_.name;
  if (QueuedCount() >= kQueueSize) return false;
  Slot(--head_) = std::move(action);
  return true;
}

void cXPerson::TellOrderDropped(const QueuedAction& action, DropReason why) {
  ObjectModule* module = GetModule();
  if (!(action.flags & kActionPlayerOrder) || module == nullptr || GetBehavior() == nullptr) return;
  // Told as the walk's failure is: a message titled with the person's name
  // that lets the day go on, with the picture of what the order was for.
  TreeStackFrame frame{};
  frame.treeId = kSayWhyTree;
  frame.stackObject = module->GetObjectById(action.target) != nullptr ? action.target : int16_t{0};
  frame.behavior = GetBehavior();
  constexpr uint8_t kGoesOn = 1;  // the picture source 0: the stack object's
  const std::array<uint8_t, 8> bytes = {0, 0, static_cast<uint8_t>(why), 0, 0, ObjectDialog::kMessage, 0, kGoesOn};
  module->QueueDialog(ObjectDialog::FromRequest(*this, frame, bytes));
}

// Goes through PushAction's tests without touching the queue, to say which of them would refuse.
// The two have to be changed together, or the reason given will not match what a push does.
cXPerson::PushRefusal cXPerson::WhyPushRefused(const QueuedAction& pushed) const {
  ObjectModule* module = GetModule();
  const TreeTableEntry* entry = module != nullptr ? pushed.GetTreeTableEntry(*module) : nullptr;
  if (entry == nullptr) return kPushNoEntry;
  if (entry->flags & kEntryImmediate) {
    if (immediateAction != nullptr || module->GetObjectById(pushed.target) == nullptr) return kPushNotNow;
    QueuedAction probe = pushed;
    InteractionList list(*const_cast<cXPerson*>(this), module->GetObjectById(pushed.target), false);
    return (list.AddEntry(probe) & kActionAvailable) ? kPushTaken : kPushNotNow;
  }
  const int32_t waiting = QueuedCount();
  if (!(entry->flags & kEntryRepeatable)) {
    const QueuedAction& last = waiting > 0 ? ring_[(tail_ - 1) % kQueueSize] : current_;
    if (last.icon == pushed.icon && last.entryKey == pushed.entryKey)
      return waiting > 0 ? kPushRepeatsWaiting : kPushRepeatsRunning;
  }
  // Waiting actions of a lower priority would give way to it.
  int32_t staying = waiting;
  if (!(pushed.flags & kActionAtHead)) {
    while (staying > 0 && ring_[(head_ + static_cast<uint32_t>(staying) - 1) % kQueueSize].priority < pushed.priority)
      --staying;
  }
  // A full ring still takes the action if the last one waiting has a lower priority, but one meant
  // for the head frees no place.
  return staying >= kQueueSize ? kPushQueueFull : kPushTaken;
}

// A waiting action is simply removed, but the current one can only be marked and interrupted, so
// true for it means that the cancel was asked for, not that the action has ended.
bool cXPerson::CancelAction(uint32_t serial) {
  if (serial == 0) return false;
  if (current_.serial == serial) {
    // At priority 0, a waiting head of priority 1 or more is enough for ShouldInterrupt. The
    // interrupt action is pushed when that test still says no.
    SetWord(kPersonActionPriority, 0);
    current_.flags |= kActionCancelled;
    if (ShouldInterrupt()) return true;
    QueuedAction interrupt = QueuedAction::ForEntry(*this, this, kInterruptEntryKey, 50);
    interrupt.icon = 0;
    PushAction(interrupt);
    return true;
  }
  bool removed = false;
  // Backwards, because a removal shifts only the actions behind it, which have been looked at
  // already.
  for (int32_t n = QueuedCount() - 1; n >= 0; --n) {
    if (GetQueuedAction(n)->serial == serial) {
      RemoveQueued(n);
      removed = true;
    }
  }
  return removed;
}

// Besides answering, this records in needsThatInterrupted_ the needs behind a yes, which
// SetCurrentAction later turns into a message. When the queue's head is the cause, it returns
// earlier and records none.
bool cXPerson::ShouldInterrupt() const {
  if (Word(kPersonNoInterrupt) != 0) return false;
  if (tail_ != head_) {
    const QueuedAction& head = ring_[head_ % kQueueSize];
    if (head.priority > Word(kPersonActionPriority) || (head.flags & kActionAtHead)) return true;
  }
  // A need already at its worst when the action began does not count. With 1 in weighedWorst_ and
  // 3 from NeedsAtWorst, fallen is 2, so hunger alone interrupts.
  const uint8_t fallen = NeedsAtWorst() & ~weighedWorst_;
  needsThatInterrupted_ |= fallen;
  return fallen != 0;
}

// Bit value 1 stands for energy, 2 for hunger and 4 for bladder. SetCurrentAction tests these
// values and TransferRunState saves them, so the order of the list must stay.
uint8_t cXPerson::NeedsAtWorst() const {
  uint8_t worst = 0;
  uint8_t bit = 1;
  for (int32_t m : {kMotiveEnergy, kMotiveHunger, kMotiveBladder}) {
    if (motives_.current[m] < kMotiveDesperate) worst |= bit;
    bit = static_cast<uint8_t>(bit << 1);
  }
  return worst;
}

// Closes the outgoing action and starts the given one. The message, the copy in previous_ and its
// success flag all need the old current_, so they come before it is overwritten.
void cXPerson::SetCurrentAction(const QueuedAction& action) {
  // The player's order that gave way to a need at its worst is told of,
  // the need named; one the player cancelled goes unsaid.
  if (needsThatInterrupted_ != 0 && current_.HasTarget() && !(current_.flags & kActionCancelled)) {
    const DropReason why = (needsThatInterrupted_ & 1) ? kDropTired : (needsThatInterrupted_ & 2) ? kDropHungry : kDropBladder;
    TellOrderDropped(current_, why);
  }
  needsThatInterrupted_ = 0;
  if (current_.HasTarget()) {
    previous_ = current_;
    if (LastResult()) {
      previous_.flags |= kActionSucceeded;
    } else {
      previous_.flags &= ~kActionSucceeded;
    }
  }
  current_ = action;
  weighedWorst_ = NeedsAtWorst();
  if (current_.HasTarget()) {
    SetWord(38, 0);
    SetWord(39, 0);
    current_.AssignSerial();
  }
  SetWord(kPersonActionPriority, static_cast<int16_t>(current_.priority));
  motiveChanges_.clear();
  if (Word(kPersonReplace) != 0) {
    SetWord(kPersonReplace, 0);
    if (IsOnLot()) Place(GetPosition(), GetLevel(), nullptr, 0);
  }
  SetWord(72, 0);
  SetWord(kPersonNoInterrupt, 0);
}

bool cXPerson::IsStepAsideAction(const QueuedAction& action) const {
  if (action.entryKey != kStepAsideEntryKey || action.target == 0 || GetModule() == nullptr) return false;
  const cXObject* target = GetModule()->GetObjectById(action.target);
  return target != nullptr && target->GetDefinition() != nullptr && target->GetDefinition()->GetGUID() == kStepAsideGuid;
}

bool cXPerson::HasStepAsideAction() {
  if (IsStepAsideAction(current_)) return true;
  for (int32_t n = 0; n < QueuedCount(); ++n) {
    if (IsStepAsideAction(*GetQueuedAction(n))) return true;
  }
  return false;
}

// Creates a marker object, sets its first routing slot and pushes an action on it. It refuses
// while another such action is current or waiting, so a person has one at a time.
bool cXPerson::AskToStepAside(int32_t priority) {
  ObjectModule* module = GetModule();
  if (module == nullptr || HasStepAsideAction()) return false;
  ObjectDefinition* definition = PeopleHost().FindDefinition(*module, kStepAsideGuid);
  if (definition == nullptr) return false;
  const int16_t id = module->CreateObject(definition);
  cXObject* marker = id != 0 ? module->GetObjectById(id) : nullptr;
  if (marker == nullptr) return false;
  if (IsOnLot()) marker->Place(GetPosition(), GetLevel(), nullptr, 0);
  RoutingSlot slot;
  for (int d : {0, 2, 4, 6}) slot.EnableDirection(d);
  slot.flags |= 0x100 | 0x2000;
  slot.SetDistances(16, 80, 16);
  slot.SetFacingMode3();
  slot.params[0] = 1;
  std::vector<RoutingSlot>& slots = marker->RoutingSlots();
  if (slots.empty()) {
    slots.push_back(slot);
  } else {
    slots[0] = slot;
  }
  // After a refused push no queued action refers to the marker, so it is deleted here and not left
  // behind.
  if (!PushAction(QueuedAction::ForEntry(*this, marker, kStepAsideEntryKey, priority))) {
    module->DeleteObject(id);
    return false;
  }
  return true;
}

}  // namespace tova
