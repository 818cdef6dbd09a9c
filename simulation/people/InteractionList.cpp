/*
 * Decides which actions a person is offered on an object. BuildList walks the object's tree table
 * and passes candidates to Offer, which has AddEntry test each one and then appends it if it
 * qualifies. While Offer runs, a file-wide record names the output list and the action under test,
 * so that a check tree can add entries through AddInteractionToCurrentList. Because that record
 * and the shared motive entry are static, lists depend on each other's state and must not be built
 * on several threads at once.
 */
#include "simulation/people/InteractionList.h"

#include <algorithm>

#include "gamedata/TreeTableData.h"
#include "simulation/MotiveEntryTable.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/PeopleHost.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

constexpr int16_t kObjectNotOffered = 0x200;

// The list being built and the action being evaluated for it.
struct Building {
  std::vector<QueuedAction>* out = nullptr;
  QueuedAction* evaluating = nullptr;
  int32_t added = 0;
};
Building building;

// Parts of a group are replaced by the group's first object, so that the table, flags and slots
// are read from one place whichever part was chosen.
cXObject* LeadOf(cXObject* object) {
  if (object == nullptr || !object->IsGroupPart()) return object;
  std::vector<cXObject*> group;
  object->GetGroup(group);
  return group.empty() ? object : group.front();
}

// Every seat of the piece (a bed, a toilet) holds someone else: nobody is
// offered it until one gets up, rather than walking over to find it taken.
bool SeatsTakenByOthers(ObjectModule& module, const cXObject& target, const cXPerson& me) {
  // An object without slots has no seats to fill, so it must not count as taken.
  if (target.SlotCount() <= 0) return false;
  for (int32_t n = 0; n < target.SlotCount(); ++n) {
    const cXObject* held = module.GetObjectById(target.GetSlotObject(n));
    // One empty slot, one holding a thing, or the acting person's own seat is enough to keep the
    // piece on offer.
    if (held == nullptr || held == &me || !held->IsPerson()) return false;
  }
  return true;
}

}  // namespace

int32_t EntryAutonomyLevel(const TreeTableEntry& entry) { return entry.tuningMark; }

InteractionList::InteractionList(cXPerson& person, cXObject* object, bool autonomous)
    : person_(person), object_(LeadOf(object)), autonomous_(autonomous) {}

// The destructor writes to the person if words are still saved, so the person has to outlive the
// list.
InteractionList::~InteractionList() { FlushToTarget(); }

void InteractionList::FlushToTarget() {
  if (savedFrom_ == nullptr) return;
  std::copy(savedTemps_.begin(), savedTemps_.end(), savedFrom_->Temps());
  // Clearing the owner makes a second flush do nothing and lets a later check tree save afresh.
  savedFrom_ = nullptr;
}

bool InteractionList::IsBuildingInteractionList() { return building.out != nullptr && building.evaluating != nullptr; }

bool InteractionList::AddInteractionToCurrentList(const std::string& name, const int16_t params[4]) {
  if (!IsBuildingInteractionList()) return false;
  // The copy keeps the target and entry of the action under test; only its name, parameters and
  // flags differ.
  QueuedAction copy = *building.evaluating;
  copy.name = name;
  copy.SetParameters(params[0], params[1], params[2], params[3]);
  copy.flags = (copy.flags | kActionEvaluated | kActionAvailable) & ~kActionHasReason;
  building.out->push_back(std::move(copy));
  ++building.added;
  return true;
}

namespace {

// The one entry record every list copies the entry it weighs into: check
// trees read and change its advertisements through the shared motive
// entries, and the score is taken from it.
TreeTableEntry& SharedEntry() {
  static TreeTableEntry shared;
  return shared;
}

}  // namespace

uint32_t InteractionList::AddEntry(QueuedAction& action, TreeTableEntry* scratch) {
  iPeopleHost& host = PeopleHost();
  action.flags = (action.flags | kActionEvaluated) & ~kActionAvailable;
  ObjectModule* module = person_.GetModule();
  cXObject* target = module != nullptr && action.target != 0 ? LeadOf(module->GetObjectById(action.target)) : nullptr;
  // A vanished target returns with the evaluated flag set and the available flag clear.
  if (target == nullptr) return action.flags;
  TreeTableData* table = host.GetTreeTable(*target);
  const TreeTableEntry* entry = table != nullptr ? table->FindByNumber(action.entryKey) : nullptr;
  if (entry == nullptr) return 0;
  // Cleared for each entry, so that a reason left by an earlier one is not reported for this one.
  person_.MenuReason() = 0;
  TreeTableEntry& shared = SharedEntry();
  // Check trees change this copy and not the object's table. The next evaluation overwrites it, so
  // a caller that scores later needs scratch.
  shared = *entry;
  SetSharedMotiveEntries(&shared.motives);

  const int16_t objectFlags = target->GetData(kDataFlags);
  bool available;
  // An object in use is always closed to autonomy, but open to the menu when the host allows it.
  if ((objectFlags & kFlagInUse) && (autonomous_ || !host.AllowInUse())) {
    available = false;
  } else if (objectFlags & kObjectNotOffered) {
    available = false;
  } else if (autonomous_ && target->GetData(kDataUseCount) > 0) {
    available = false;
  } else if (SeatsTakenByOthers(*module, *target, person_)) {
    available = false;
  } else {
    available = (entry->flags & kEntryVisitorMay) != 0 || !person_.IsVisitor();
  }
  if (person_.IsChild()) {
    // Demo mode turns a list of exclusions into a list of permissions: an entry with both 0x10 and
    // 0x20 is open to children in the demo and closed to them otherwise.
    if (host.DemoMode() ? !(entry->flags & kEntryChildDemo) : (entry->flags & kEntryNotForChildren) != 0) {
      available = false;
    }
  } else if (entry->flags & kEntryNotForAdults) {
    available = false;
  }

  if (available && entry->checkTree != 0) {
    // Saved only before the first tree: saving again before the second would keep words the first
    // had already changed.
    if (savedFrom_ == nullptr) {
      std::copy(person_.Temps(), person_.Temps() + savedTemps_.size(), savedTemps_.begin());
      savedFrom_ = &person_;
    }
    available = person_.RunTree(target->GetBehavior(), target->GetId(), entry->checkTree, action.params);
    // These modes overrule only the tree's refusal, not the tests above. The tree has still run,
    // so entries it added remain.
    if (host.AllMenus() || host.SoundGuys()) {
      available = true;
      person_.MenuReason() = 0;
    }
  }

  // Copied after the tree has run, so the scorer sees the advertisements as the tree left them.
  if (available && scratch != nullptr) {
    *scratch = shared;
    if (target->GetData(kDataRoom) != person_.GetData(kDataRoom) && scratch->motives.size() > kMotiveRoom) {
      MotiveEntry& room = scratch->motives[kMotiveRoom];
      // For a target in another room the range cancels the base: a base of 20 gets a range of -20.
      // Only the scratch copy changes.
      room.range = static_cast<int16_t>(-room.base);
    }
  }
  if (available) action.flags |= kActionAvailable;
  if (person_.MenuReason() != 0) action.flags |= kActionHasReason;
  return action.flags;
}

void InteractionList::Offer(QueuedAction action, std::vector<QueuedAction>& out) {
  // The outer record is put back afterwards, so an Offer started from within a check tree does not
  // lose the list around it.
  const Building kept = building;
  building = {&out, &action, 0};
  const uint32_t flags = AddEntry(action);
  const int32_t added = building.added;
  building = kept;
  // Entries added by the tree replace the action itself: after two additions the original is
  // dropped even if it was available. An available action with a reason is left out too.
  if (added == 0 && (flags & kActionAvailable) && !(flags & kActionHasReason)) out.push_back(std::move(action));
}

void InteractionList::BuildList(std::vector<QueuedAction>& out) {
  if (object_ == nullptr) return;
  iPeopleHost& host = PeopleHost();
  TreeTableData* table = host.GetTreeTable(*object_);
  ObjectModule* module = person_.GetModule();
  cXPerson* other = object_ != &person_ && object_->IsPerson() ? static_cast<cXPerson*>(object_) : nullptr;
  if (!autonomous_) {
    if (table != nullptr) {
      for (const TreeTableEntry& e : table->entries) {
        // A starred entry is the objects' own business (an answer, an
        // interruption, a step aside): pushed by trees, never the player's
        // choice, unless the developers asked for every menu.
        if ((e.flags & kEntryStarred) && !host.AllMenus()) continue;
        Offer(QueuedAction::ForEntry(person_, object_, e.nameIndex, 50), out);
      }
    }
    const TreeTableEntry* running = module != nullptr ? person_.CurrentAction().GetTreeTableEntry(*module) : nullptr;
    // The menu looks at what the acting person is doing and builds the action for the other one;
    // the autonomous branch below swaps the two roles.
    if (other != nullptr && running != nullptr && (running->flags & kEntryJoinable)) {
      Offer(QueuedAction::FromPersonAction(*other, person_), out);
    }
    return;
  }
  if (host.AllMenus()) return;
  if (table != nullptr) {
    // Autonomy reads the table from last to first, the reverse of the menu. The tests here drop
    // entries before their check trees would run.
    for (auto it = table->entries.rbegin(); it != table->entries.rend(); ++it) {
      const TreeTableEntry& e = *it;
      if (person_.IsVisitor() && !(e.flags & kEntryVisitorMay)) continue;
      if (person_.IsChild() ? (e.flags & kEntryNotForChildren) != 0 : (e.flags & kEntryNotForAdults) != 0) continue;
      if (e.flags & kEntryStarred) continue;
      // A level equal to the person's word passes: with a word of 50, level 50 is offered and 51
      // is not.
      if (EntryAutonomyLevel(e) > person_.Word(kPersonAutonomyLevel)) continue;
      Offer(QueuedAction::ForEntry(person_, object_, e.nameIndex, 0), out);
    }
  }
  const TreeTableEntry* joined = other != nullptr && module != nullptr ? other->CurrentAction().GetTreeTableEntry(*module) : nullptr;
  if (joined != nullptr && (joined->flags & kEntryJoinable)) Offer(QueuedAction::FromPersonAction(person_, *other), out);
}

}  // namespace tova
