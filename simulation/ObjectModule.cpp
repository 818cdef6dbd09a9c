/*
 * Owns the objects of a lot and takes them through creation, ticking, deletion, saving and
 * loading. An object with id n is held in slot n - 1 of objects_, its scheduler word sits at the
 * same index of scheduler_, and a linked list through the objects gives the order in which they
 * are visited. AddObject and Unregister keep these in step, so other code must add and remove
 * through them. Deletion may be put off to ProcessDeletions, so that an object in the middle of
 * its step is not freed. Load rebuilds everything and, on any damage, leaves the module empty with
 * a reason.
 */
#include "simulation/ObjectModule.h"

#include <algorithm>
#include <cstdio>

#include "gamedata/CommandIds.h"
#include "gamedata/Commander.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "resfile/ReconObject.h"
#include "resfile/ResStatus.h"
#include "resfile/TypeCode.h"
#include "simulation/cXCursorObject.h"
#include "simulation/cXMTObject.h"
#include "simulation/ObjectRunState.h"
#include "simulation/cXObjectStream.h"
#include "simulation/PrimitiveOpcode.h"
#include "simulation/people/cXPortal.h"

namespace tova {

namespace {

constexpr int16_t kGlobalSlotsId = 100;
// The slot list of the global file is read again.
constexpr int16_t kReloadGlobalSlots = 267;
// The definition type of the build and buy tools' cursors.
constexpr int16_t kCursorDefinitionType = 9;

}  // namespace

// Without a catalogue the module still holds objects, but Transfer, Save and Load refuse to work
// and no global slots are read.
ObjectModule::ObjectModule(ObjectFolder* catalogue) : catalogue_(catalogue) {
  if (catalogue_ != nullptr) LoadGlobalSlotPoints(catalogue_->GetSource(catalogue_->GetGlobalFile()));
}

// The old points go first, so a missing file or a failed read leaves the list empty and not out of
// date. Loading into a local list keeps a half-read one from being taken over.
void ObjectModule::LoadGlobalSlotPoints(ResourceSource* globalFile) {
  globalSlotPoints_.clear();
  if (globalFile == nullptr) return;
  std::vector<SlotPoint> points;
  if (SlotLoader(globalFile).Load(kGlobalSlotsId, nullptr, nullptr, &points) == 0) globalSlotPoints_ = std::move(points);
}

// The list ends are cleared before the objects are destroyed: a walk of the list started from an
// object's destructor then finds nothing, not objects already freed.
ObjectModule::~ObjectModule() {
  first_ = last_ = nullptr;
  objects_.clear();
}

// Takes ownership and returns the id, or 0 on refusal, in which case the object is destroyed with
// the parameter. Id 0 asks for the lowest free one: with 1, 2 and 4 taken it gives 3. A given id
// is refused when it is out of range or in use, and this is how a load notices duplicate ids.
int16_t ObjectModule::AddObject(std::unique_ptr<cXObject> object, int16_t id, bool append) {
  if (!object) return 0;
  int32_t chosen = id;
  if (chosen == 0) {
    chosen = static_cast<int32_t>(objects_.size()) + 1;
    // No slot below firstFreeSlot_ is free, so the search can start there. RemoveObject lowers the
    // mark again when it frees an earlier slot.
    for (size_t i = firstFreeSlot_; i < objects_.size(); ++i) {
      if (!objects_[i]) {
        chosen = static_cast<int32_t>(i) + 1;
        break;
      }
    }
  }
  if (id == 0) firstFreeSlot_ = static_cast<size_t>(chosen - 1);
  if (chosen < 1 || chosen > kMaxObjectId) return 0;
  const auto index = static_cast<size_t>(chosen - 1);
  if (index < objects_.size() && objects_[index]) return 0;
  // Both arrays grow together, as the scheduler word of an id is found by the same index. A given
  // id far past the end leaves empty slots between, which later calls fill.
  if (index >= objects_.size()) {
    objects_.resize(index + 1);
    scheduler_.resize(index + 1, 0);
  }
  cXObject* o = object.get();
  objects_[index] = std::move(object);
  scheduler_[index] = kSchedulerIdle;
  o->SetId(static_cast<int16_t>(chosen));
  o->SetNext(nullptr);
  if (o->IsPerson()) ++listedPersons_;
  // Loading appends, to keep the stored order. New objects go to the front, so one created while
  // TickObjects walks the list lies behind the walk and first ticks in the next pass.
  if (append) {
    if (last_ != nullptr) last_->SetNext(o);
    last_ = o;
    if (first_ == nullptr) first_ = o;
  } else {
    o->SetNext(first_);
    first_ = o;
    if (last_ == nullptr) last_ = o;
  }
  UpdateIterationLimit();
  return static_cast<int16_t>(chosen);
}

// Takes the object out of the list and out of everything that refers to it, but does not free it:
// objects_ still owns it, and the caller must reset that slot afterwards.
void ObjectModule::Unregister(cXObject* o) {
  cXObject* previous = nullptr;
  // The list is linked one way, so the walk carries the previous object along to close the gap,
  // and to become last_ when the tail goes.
  for (cXObject* p = first_; p != nullptr; previous = p, p = p->GetNext()) {
    if (p != o) continue;
    if (p->IsPerson() && listedPersons_ > 0) --listedPersons_;
    if (previous != nullptr) {
      previous->SetNext(p->GetNext());
    } else {
      first_ = p->GetNext();
    }
    if (last_ == p) last_ = previous;
    break;
  }
  const int16_t id = o->GetId();
  scheduler_[static_cast<size_t>(id - 1)] = 0;
  if (tutorialObject_ == o) tutorialObject_ = nullptr;
  // Listeners are told only when this removal is what empties the list, not when it was empty
  // before.
  const bool listed = !globalCallList_.empty();
  std::erase(globalCallList_, o);
  if (listed && globalCallList_.empty()) Broadcast(cmd::kObjectModule, 0);
  std::erase(deletionQueue_, id);
  // Its requests go with it: nothing may show a dialog for a deleted object.
  std::erase_if(dialogs_, [o](const std::unique_ptr<ObjectDialogRecord>& r) {
    if (r->GetAsker() != o) return false;
    r->Close();
    return true;
  });
  drawOrderDirty_ = true;
}

// An object also counts as queued when something that contains it is, since deleting the container
// deletes what stands in its slots. The step limit and the test for an object containing itself
// end the climb on a damaged chain.
bool ObjectModule::IsQueued(cXObject* o) const {
  for (int32_t guard = 0; o != nullptr && guard < kMaxObjectId; ++guard) {
    if (std::find(deletionQueue_.begin(), deletionQueue_.end(), o->GetId()) != deletionQueue_.end()) return true;
    cXObject* c = o->GetContainer();
    if (c == o) break;
    o = c;
  }
  return false;
}

// The immediate way to delete. Room and impact are read first because the object may be freed by
// the time they are broadcast. The casts here and below pass a negative room number as an unsigned
// word, -5 as 65531.
void ObjectModule::DeleteObject(int16_t id) {
  cXObject* o = GetObjectById(id);
  if (o == nullptr) return;
  const int16_t room = o->GetData(kDataRoom);
  const bool impact = o->GetData(kDataRoomImpact) != 0;
  if (!(o->GetStateFlags() & kStateBeingDeleted)) o->RemoveFromWorld();
  RemoveObject(id);
  if (impact) Broadcast(cmd::kObjectDeleted, static_cast<uint16_t>(room));
}

// Removes one object with its contents, or its whole group unless thisPartOnly is set. On return
// the object may still exist: one that is running is only marked and queued, so callers must look
// it up again by id.
void ObjectModule::RemoveObject(int16_t id, bool thisPartOnly) {
  cXObject* o = GetObjectById(id);
  if (o == nullptr) return;
  // Whatever it was, it counted in its room's statistics (a marker, a plate,
  // a lamp): the room is scored again.
  Broadcast(cmd::kObjectDeleted, static_cast<uint16_t>(cXObject::CountingRoom(o->GetData(kDataRoom))));
  if (!thisPartOnly && o->IsGroupPart()) {
    std::vector<cXObject*> group;
    o->GetGroup(group);
    if (group.size() > 1) {
      // Ids are gathered before the first removal, as each one frees a part and leaves the group's
      // pointers stale. The parts are then removed with thisPartOnly set, or each would start on
      // the whole group again.
      std::vector<int16_t> ids;
      for (cXObject* part : group) {
        part->SetStateFlags(part->GetStateFlags() | kStateBeingDeleted);
        ids.push_back(part->GetId());
      }
      for (int16_t partId : ids) RemoveObject(partId, true);
      return;
    }
  }
  // Deleting an object whose step is under way would pull its frames from
  // under it: it leaves the world now and goes at the end of the tick.
  if (o->IsRunning()) {
    if (!(o->GetStateFlags() & kStateBeingDeleted)) {
      o->SetStateFlags(o->GetStateFlags() | kStateBeingDeleted);
      o->RemoveFromWorld();
    }
    if (std::find(deletionQueue_.begin(), deletionQueue_.end(), id) == deletionQueue_.end()) {
      deletionQueue_.push_back(id);
    }
    return;
  }
  // The object can still be found by its id when this goes out; by the time of kObjectRemoved
  // below its slot has been emptied.
  Broadcast(cmd::kObjectRemoving, id);
  o->SetStateFlags(o->GetStateFlags() | kStateBeingDeleted);
  if (tutorialObject_ == o) SetTutorialObject(nullptr);
  o->MarkForRedraw();
  // The other persons are reset with this id while the object still exists, and the object itself
  // is reset only after them.
  for (cXObject* p = first_; p != nullptr; p = p->GetNext()) {
    if (p != o && p->IsPerson()) p->Reset(id);
  }
  o->Reset(0);
  if (o->IsCursor()) o->DropOrDeleteCarried();
  // What stands in the slots is removed with the object, and so on down through its own slots. The
  // test against id keeps an object that holds itself from recursing without end.
  for (int32_t n = 0; n < o->SlotCount(); ++n) {
    const int16_t inside = o->GetSlotObject(n);
    if (inside != 0 && inside != id) RemoveObject(inside);
  }
  // The cell is left and the list closed while the object is alive; from the reset on, o must not
  // be used, and the rest works with the id.
  o->LeaveCell();
  Unregister(o);
  objects_[static_cast<size_t>(id - 1)].reset();
  firstFreeSlot_ = std::min(firstFreeSlot_, static_cast<size_t>(id - 1));
  if (specialId_ == id) specialId_ = 0;
  // Ids are given out again, so an array kept under this one would otherwise pass to the next
  // object that gets it.
  for (cXObject* p = first_; p != nullptr; p = p->GetNext()) p->KeyedArrays().RemoveArray(id);
  Broadcast(cmd::kObjectRemoved, id);
}

// The object leaves the world at once but is freed by ProcessDeletions. For a group whose part has
// no join tree the first part is queued in its place, so requests for several parts of one group
// end in a single entry.
void ObjectModule::QueueDeletion(int16_t id, bool flag) {
  cXObject* o = GetObjectById(id);
  if (o == nullptr) return;
  if (o->IsGroupPart() && !o->HasEntryTree(kEntryJoin)) {
    std::vector<cXObject*> group;
    o->GetGroup(group);
    if (!group.empty()) o = group.front();
  }
  // Tested after the switch to the group's first part, or a second part's request would miss the
  // entry already there.
  if (IsQueued(o)) return;
  o->RemoveFromWorld();
  const uint32_t flags = o->GetStateFlags();
  // With flag set the quiet mark is cleared, without it the mark is set; both ways a mark from
  // earlier is overwritten.
  o->SetStateFlags(flag ? flags & ~kStateQueuedQuietly : flags | kStateQueuedQuietly);
  deletionQueue_.push_back(o->GetId());
}

// Finished dialogs are dropped and new ones shown even when skip is set; the deletion queue and
// the refresh then wait for a later call. Returns the selected person after making sure it is one
// the player may control, or null when nobody is selected and the lot has no persons.
cXObject* ObjectModule::ProcessDeletions(bool skip, int32_t tickCount) {
  dialogShown_ = false;
  std::erase_if(dialogs_, [](const std::unique_ptr<ObjectDialogRecord>& r) {
    return r->GetState() == ObjectDialogRecord::kStateFinished;
  });
  // Showing a dialog may queue requests or delete objects (and their
  // requests): each new one is looked up again before it is shown.
  std::vector<ObjectDialogRecord*> fresh;
  for (auto& r : dialogs_) {
    if (r->GetState() == ObjectDialogRecord::kStateNew) fresh.push_back(r.get());
  }
  for (ObjectDialogRecord* r : fresh) {
    const bool held = std::any_of(dialogs_.begin(), dialogs_.end(), [r](const auto& p) { return p.get() == r; });
    if (!held || r->GetState() != ObjectDialogRecord::kStateNew) continue;
    r->Show();
    dialogShown_ = true;
  }
  if (!skip) {
    // Worked from a local copy, since removing objects edits deletionQueue_. Whatever is queued
    // meanwhile, such as an object found running, waits for the next call. An id whose object has
    // already gone with a container or group is passed over.
    const std::vector<int16_t> queue = std::move(deletionQueue_);
    deletionQueue_.clear();
    for (int16_t id : queue) {
      cXObject* o = GetObjectById(id);
      if (o == nullptr) continue;
      // A part with a join tree is split off first, so the removal below takes it alone and leaves
      // the rest of its group standing.
      if (o->IsGroupPart() && o->HasEntryTree(kEntryJoin)) o->SplitFromGroup();
      RemoveObject(id);
    }
    // A pending refresh waits for a tick that is a multiple of 40: asked for at tick 41, it is
    // done at 80, and several requests in between cost one refresh.
    if (refresh_ && tickCount % 40 == 0) {
      refresh_ = false;
      if (neighbourhoodRefresh_) neighbourhoodRefresh_();
    }
  }
  cXObject* selected = GetSelectedPerson();
  const bool controllable = selected != nullptr && IsControllable(*selected);
  // The person count is asked so that an empty lot does not search for somebody to select.
  if (!controllable && (selected != nullptr || PersonCount() > 0)) selected = SelectNextPerson();
  return selected;
}

bool ObjectModule::IsControllable(const cXObject& person) const {
  return GetShell().FreeMode() ||
         std::find(family_.begin(), family_.end(), person.GetNeighbourId()) != family_.end();
}

// The state under kStateMask must equal 2, compared as a whole and not as a bit. The first match
// in list order is returned.
cXObject* ObjectModule::GetSelectedPerson() const {
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    if (o->IsPerson() && (o->GetStateFlags() & kStateMask) == 2) return o;
  }
  return nullptr;
}

// Setting null closes the dialogs the old object asked for, which is why they are searched before
// the pointer is replaced. Changing straight from one object to another leaves them open.
void ObjectModule::SetTutorialObject(cXObject* object) {
  if (object == nullptr && tutorialObject_ != nullptr) {
    for (auto& r : dialogs_) {
      if (r->GetAsker() == tutorialObject_) r->Close();
    }
  }
  tutorialObject_ = object;
  Broadcast(cmd::kTutorialObjectSet, 0);
}

// Ids are collected first because DeleteObject changes the list and may take a whole group along.
// With size 32 a tile at x 31 is beyond and one at 30 is kept; coordinates from kLotGridSize - 1
// up are left alone.
void ObjectModule::TrimToLot(int32_t size) {
  // Beyond the lot on either axis.
  std::vector<int16_t> doomed;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    if (!o->IsOnLot()) continue;
    const TileLocation t = o->GetTile();
    const bool beyondX = t.x >= size - 1 && t.x < kLotGridSize - 1;
    const bool beyondY = t.y >= size - 1 && t.y < kLotGridSize - 1;
    if (beyondX || beyondY) doomed.push_back(o->GetId());
  }
  for (int16_t id : doomed) DeleteObject(id);
}

void ObjectModule::PlaceAllObjects(int32_t version) {
  // A tool's cursor an older save wrote never stands in a world cell; it
  // is dropped once the lot is read.
  for (cXObject* o = first_; o != nullptr; o = o->GetNext())
    if (!o->IsCursor()) o->PlaceAtCurrentLocation(version);
  SelectNextPerson();
}

bool ObjectModule::IsAutomatic(const ObjectDefinition& definition) {
  return definition.GetRecord().ObjectType() == 7 &&
         definition.GetRecord().Word(ObjectDefinitionRecord::kAutomaticInstance) != 0;
}

// Brings each automatic definition to one instance: the first in list order is kept, others are
// deleted, and one is created if there is none. Running it again therefore changes nothing, which
// lets both Load and a change of world size call it.
void ObjectModule::CreateAutomaticObjects() {
  if (catalogue_ == nullptr) return;
  for (int i = 0; i < catalogue_->GetDefinitionCount(); ++i) {
    ObjectDefinition* d = catalogue_->GetDefinition(i);
    if (d == nullptr || !IsAutomatic(*d)) continue;
    std::vector<int16_t> instances;
    for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
      if (o->GetDefinition() == d) instances.push_back(o->GetId());
    }
    for (size_t k = 1; k < instances.size(); ++k) DeleteObject(instances[k]);
    const int16_t kept = instances.empty() ? CreateObject(d) : instances.front();
    // When the creation failed, kept is 0, the same value that stands for no special object.
    if (d->GetGUID() == kSpecialObjectGuid) specialId_ = kept;
  }
}

namespace {

// The y comes before the x: level 1, x 5, y 9 prints as "1:(9,5)".
std::string TileText(TileLocation t) {
  return std::to_string(t.level) + ":(" + std::to_string(t.y) + "," + std::to_string(t.x) + ")";
}

std::string ObjectText(const cXObject& o) {
  return "(" + (o.GetDefinition() ? o.GetDefinition()->GetName() : std::string()) + "," + std::to_string(o.GetId()) + ")";
}

}  // namespace

// Compares the world's grid with the objects in three passes and returns one line for each
// disagreement, so an empty result means they agree. Without a world there is nothing to compare
// and the result is empty too. Nothing is repaired.
std::vector<std::string> ObjectModule::GridCheck() const {
  std::vector<std::string> lines;
  if (world_ == nullptr) return lines;
  const int32_t size = world_->GetSize();
  // From grid to object, on level 1: each id in a cell must belong to an object that gives that
  // same tile as its own.
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      const TileLocation tile = TileLocation::At(x, y, 1);
      const int16_t id = world_->GetObjectIdAt(tile);
      if (id == 0) continue;
      cXObject* o = GetObjectById(id);
      if (o == nullptr) {
        lines.push_back("object id " + std::to_string(id) + " in grid at " + TileText(tile) + " has no object pointer");
      } else if (!(o->GetTile() == tile)) {
        lines.push_back(ObjectText(*o) + " has location " + TileText(o->GetTile()) + " but is in the grid at " +
                        TileText(tile));
      }
    }
  }
  // A contained object has to share the tile of its outermost container; the containers between
  // are not compared.
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    if (o->GetContainmentPosition() < 0) continue;
    cXObject* root = o->GetOutermostContainer();
    if (root != o && !(root->GetTile() == o->GetTile())) {
      lines.push_back(ObjectText(*o) + " is at " + TileText(o->GetTile()) + " but root " + ObjectText(*root) +
                      " is at " + TileText(root->GetTile()));
    }
  }
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    if (!o->IsOnLot() || o->GetContainmentPosition() >= 0) continue;
    const TileLocation t = o->GetTile();
    // The outermost ring of tiles is left out. With size 64, coordinates 1 to 62 are checked.
    if (t.x < 1 || t.y < 1 || t.x > size - 2 || t.y > size - 2) continue;
    const int16_t there = world_->GetObjectIdAt(t);
    if (there == o->GetId()) continue;
    const cXObject* other = GetObjectById(there);
    lines.push_back(ObjectText(*o) + " is at " + TileText(t) + " but grid has " +
                    (other ? ObjectText(*other) : std::to_string(there)) + " there");
  }
  return lines;
}

// Null for 0, for negative ids, for ids past the end and for emptied slots, so callers can pass an
// id from object data unchecked and test the result.
cXObject* ObjectModule::GetObjectById(int16_t id) const {
  if (id < 1 || id > static_cast<int32_t>(objects_.size())) return nullptr;
  return objects_[static_cast<size_t>(id - 1)].get();
}

int32_t ObjectModule::ObjectCount() const {
  int32_t n = 0;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) ++n;
  return n;
}

int32_t ObjectModule::PersonCount() const {
  int32_t n = 0;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) n += o->IsPerson() ? 1 : 0;
  return n;
}

void ObjectModule::UpdateIterationLimit() {
  // The budget grows with the people on the lot.
  const int32_t n = listedPersons_;
  // Persons count by their square: with 4 persons and an IdCount of 100 the default is raised by
  // (16 + 100) * 15 = 1740. AddObject calls this after each object it registers.
  TreeZaz::SetIterationLimit((n * n + IdCount()) * 15 + TreeZaz::kDefaultIterationLimit);
}

// The low 16 bits hold the countdown and the high 16 the state bits. An unknown id reads as 0,
// which TickObjects takes as not active, and the setter below ignores such an id.
uint32_t ObjectModule::GetSchedulerWord(int16_t id) const {
  if (id < 1 || id > static_cast<int32_t>(scheduler_.size())) return 0;
  return scheduler_[static_cast<size_t>(id - 1)];
}

void ObjectModule::SetSchedulerWord(int16_t id, uint32_t word) {
  if (id < 1 || id > static_cast<int32_t>(scheduler_.size())) return;
  scheduler_[static_cast<size_t>(id - 1)] = word;
}

// The state half is kept: 0x00010005 with a countdown of 9 becomes 0x00010009.
void ObjectModule::SetCountdown(int16_t id, uint16_t countdown) {
  SetSchedulerWord(id, (GetSchedulerWord(id) & 0xFFFF0000u) | countdown);
}

// The bits are given as they stand in the high half, unshifted: 2 sets 0x00020000. The countdown
// is not touched.
void ObjectModule::SetStateBits(int16_t id, uint32_t bits, bool on) {
  const uint32_t word = GetSchedulerWord(id);
  SetSchedulerWord(id, on ? (word | (bits << 16)) : (word & ~(bits << 16)));
}

// Ends an object's wait, so that its next turn in TickObjects runs it.
void ObjectModule::Wake(int16_t id) {
  cXObject* o = GetObjectById(id);
  if (o == nullptr) return;
  if (o->CurrentOpcode() == kPrimSleep) {
    TreeStackFrame* f = o->CurrentFrame();
    const TreeView tree = f->Tree();
    // Read before the countdown is overwritten below. A sleeping tree gets the ticks it had left
    // written back into the parameter that the node's operand 0 names; a value of 0x8000 or more
    // reads as negative and is not written.
    const int16_t remaining = static_cast<int16_t>(GetCountdown(id));
    const int32_t n = tree.HasNode(f->node) ? tree.Node(f->node).Operand(0) : -1;
    if (remaining >= 0 && n >= 0 && n < f->paramCount) f->Params()[n] = remaining;
  }
  SetCountdown(id, static_cast<uint16_t>(kCountdownWoken));
}

void ObjectModule::AdvanceBalloons() {
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) AdvanceBalloon(o->Balloon());
}

// A countdown is used up one pass at a time: at 3, three passes lower it to 0 and the fourth runs
// the object. The two special values are not counted down and let it run at once. Balloons advance
// for objects that are not active as well.
void ObjectModule::TickObjects() {
  AdvanceBalloons();
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    const int16_t id = o->GetId();
    const uint32_t word = GetSchedulerWord(id);
    if (((word >> 16) & kSchedActive) == 0) continue;
    const uint16_t countdown = static_cast<uint16_t>(word & 0xFFFF);
    if (countdown != kCountdownNone && countdown != kCountdownWoken && countdown > 0) {
      SetCountdown(id, static_cast<uint16_t>(countdown - 1));
      continue;
    }
    // The loop still needs o for its next link, which works because RemoveObject queues a running
    // object and does not free it.
    o->Tick();
  }
}

std::unique_ptr<cXObject> ObjectModule::MakePortal(ObjectDefinition* d, ObjectModule* m, cXMTObject* lead) {
  return std::make_unique<cXPortal>(d, lead, m);
}

// Chooses the class by definition and leaves the object unregistered. Types 8 and 9 outside a
// group give null, as does a null definition. A group part made here gets no lead, unlike in
// CreateGroup.
std::unique_ptr<cXObject> ObjectModule::MakeObject(ObjectDefinition* definition) {
  if (definition == nullptr) return nullptr;
  const int16_t type = definition->GetRecord().ObjectType();
  if (definition->IsGroupPart()) {
    if (type == 8) return MakePortal(definition, this);
    return std::make_unique<cXMTObject>(definition, nullptr, this);
  }
  if (type == ObjectDefinition::kPersonType) return MakePerson(definition, this);
  if (type == 8 || type == 9) return nullptr;
  return std::make_unique<cXObject>(definition, this);
}

// Makes the parts in ordinal order, the first becoming the lead that the later ones are handed.
// Returns the lead's id, or 0 when there are no parts or an id could not be had.
int16_t ObjectModule::CreateGroup(ObjectDefinition* definition) {
  std::vector<ObjectDefinition*> parts;
  for (int n = 0;; ++n) {
    ObjectDefinition* part = catalogue_ ? catalogue_->FindPartByOrdinal(*definition, n) : nullptr;
    if (part == nullptr) break;
    parts.push_back(part);
  }
  if (parts.empty()) return 0;
  cXMTObject* lead = nullptr;
  for (ObjectDefinition* part : parts) {
    const int16_t type = part->GetRecord().ObjectType();
    // A part of one of these types ends the building; the parts made before it stay and form the
    // group.
    if (type == 9 || type == ObjectDefinition::kPersonType) break;
    std::unique_ptr<cXObject> object =
        type == 8 ? MakePortal(part, this, lead) : std::make_unique<cXMTObject>(part, lead, this);
    // The plain pointer is taken before AddObject moves the ownership away.
    auto* o = static_cast<cXMTObject*>(object.get());
    if (AddObject(std::move(object), 0, false) == 0) {
      // The part left unregistered is gone with its unique pointer; the
      // parts made so far go as one group.
      if (lead != nullptr) RemoveObject(lead->GetId());
      return 0;
    }
    o->InitFromDefinition();
    o->StampCreation();
    if (lead == nullptr) lead = o;
  }
  if (lead == nullptr) return 0;
  const ObjectDefinition* master = catalogue_->FindMasterDefinition(*definition);
  // The price goes on the lead alone, from the master definition if there is one, so the value of
  // the group is not counted once per part.
  lead->SetData(kDataValue, (master ? master : definition)->GetRecord().Word(ObjectDefinitionRecord::kPrice));
  lead->ResetData(true);
  for (cXMTObject* p = lead; p != nullptr; p = p->GetNextPart()) {
    p->SetStateFlags(p->GetStateFlags() | kStateCreated);
    // Parts are made active only once the whole group stands, and the broadcast below goes out
    // once, for the lead.
    SetStateBits(p->GetId(), kSchedActive, true);
  }
  Broadcast(cmd::kObjectCreated, lead->GetId());
  return lead->GetId();
}

int16_t ObjectModule::AttachToCursor(int16_t id, ObjectDefinition* cursor, int32_t level) {
  return cXCursorObject::AttachToCursor(*this, id, cursor, level);
}

int16_t ObjectModule::AttachNewObjectToCursor(ObjectDefinition* definition, ObjectDefinition* cursor, int32_t level) {
  return cXCursorObject::AttachNewObjectToCursor(*this, definition, cursor, level);
}

// A definition with a master id is built as a group. Otherwise the object is registered first, so
// it has its id and can be found by it while it is set up. It is made active and announced last,
// when its data is complete.
int16_t ObjectModule::CreateObject(ObjectDefinition* definition) {
  if (definition != nullptr && definition->GetRecord().MasterId() != 0) return CreateGroup(definition);
  std::unique_ptr<cXObject> object = MakeObject(definition);
  if (!object) return 0;
  cXObject* o = object.get();
  const int16_t id = AddObject(std::move(object), 0, false);
  if (id == 0) return 0;
  o->InitFromDefinition();
  o->StampCreation();
  o->ResetData(true);
  o->SetStateFlags(o->GetStateFlags() | kStateCreated);
  o->SetData(kDataValue, definition->GetRecord().Word(ObjectDefinitionRecord::kPrice));
  SetStateBits(id, kSchedActive, true);
  Broadcast(cmd::kObjectCreated, id);
  return id;
}

namespace {

bool IsReplacement(const ObjectDefinition* d) {
  return d != nullptr &&
         (d->GetGUID() == ObjectFolder::kTemplatePersonGuid || d->GetGUID() == ObjectFolder::kMissingTypeGuid);
}

}  // namespace

// A static local, so the one text is shared by all modules. Transfer stores and restores it from
// version 52 on.
std::string& ObjectModule::GlobalAnswer() {
  static std::string answer;
  return answer;
}

// One routine both writes and reads, so the order of its calls is the stored format and a change
// must hold for both directions. A list of ids and definitions comes first, then each object's
// body, then the tutorial object and the call list. All objects exist before the first body is
// read, so a body may refer to one that comes later.
bool ObjectModule::Transfer(ReconStream& s, int32_t version) {
  if (catalogue_ == nullptr) return false;
  const bool reading = s.IsReading();
  struct Entry {
    cXObject* object;
    bool replaced;
    bool hasWord;
  };
  std::vector<Entry> entries;
  if (version >= ObjectFolder::kFirstIndexedSaveVersion) {
    bool packed = true;
    s.SerializeBool(&packed);
    if (packed) s.SetPacked();
    if (!reading) {
      for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
        int16_t id = o->GetId();
        s.SerializeShorts(&id, 1);
        DefinitionRef ref{o->GetDefinition(), nullptr};
        catalogue_->TransferDefinitionRef(ref, s, version, true);
        entries.push_back({o, false, !IsReplacement(o->GetDefinition())});
      }
      // Ids start at 1, which leaves 0 free to end the list.
      int16_t end = 0;
      s.SerializeShorts(&end, 1);
    } else {
      for (;;) {
        int16_t id = 0;
        s.SerializeShorts(&id, 1);
        // Tested before the end mark: a failed read can leave id at 0 and would pass for a proper
        // end of the list.
        if (s.Failed()) return false;
        if (id == 0) break;
        DefinitionRef ref;
        catalogue_->TransferDefinitionRef(ref, s, version, true);
        if (s.Failed()) return false;
        // An index the lot's own type table does not hold cannot be a type
        // the catalogue lost (those keep their place in the table).
        if (ref.definition == nullptr && ref.missing == nullptr) {
          loadProblem_ = "Its object " + std::to_string(id) + " names no type of its type table.";
          return false;
        }
        ObjectDefinition* definition = ref.definition;
        bool missingPerson = false;
        if (definition == nullptr) {
          missingPerson = ref.missing != nullptr && ref.missing->type == ObjectDefinition::kPersonType;
          definition = missingPerson ? catalogue_->GetTemplatePersonDefinition() : catalogue_->GetMissingTypeDefinition();
        }
        std::unique_ptr<cXObject> object = MakeObject(definition);
        // Older saves wrote a build tool's cursor as an object of the lot:
        // it is read in step as the cursor it was and dropped once the
        // record is read (see RepairToolCursors).
        if (!object && definition != nullptr && definition->GetRecord().ObjectType() == kCursorDefinitionType)
          object = std::make_unique<cXCursorObject>(definition, nullptr, this);
        // Without an object the rest of the record cannot be read in step.
        if (!object) {
          if (definition == nullptr && ref.missing != nullptr) {
            char guid[11];
            std::snprintf(guid, sizeof guid, "0x%08X", ref.missing->guid);
            loadProblem_ = "Its object " + std::to_string(id) + " is a \"" + ref.missing->name + "\" (" + guid +
                           "), which this game's objects lack, and they hold no object to stand in for it.";
          }
          return false;
        }
        cXObject* o = object.get();
        // The stored id is kept, and the load fails if it is out of range or was already used.
        if (AddObject(std::move(object), id, true) == 0) return false;
        if (missingPerson) missingPersons_.push_back(id);
        o->InitFromDefinition();
        o->SetStateFlags(o->GetStateFlags() | kStateCreated);
        // Whether the scheduler word was written follows the stored
        // reference, not the replacement.
        entries.push_back({o, IsReplacement(definition), !IsReplacement(ref.definition)});
      }
    }
  } else {
    // Older lots keep their objects in 'Rcon' records, read apart.
    int16_t tutorial = tutorialObject_ ? tutorialObject_->GetId() : 0;
    // The objects are not loaded yet at this point, so the id is kept in pendingTutorial_ and Load
    // looks it up afterwards.
    s.SerializeShorts(&tutorial, 1);
    if (reading) pendingTutorial_ = tutorial;
    return !s.Failed() && !(reading && s.Remaining() > 0);
  }
  s.BeginBlock();
  CatalogueBehaviorCodec codec(catalogue_, version);
  for (Entry& e : entries) {
    if (!e.object->Transfer(s, version, e.replaced, codec)) return false;
    if (version >= 54) {
      const int16_t id = e.object->GetId();
      if (e.hasWord) {
        uint32_t word = GetSchedulerWord(id);
        s.SerializeLongs(&word, 1);
        if (reading) SetSchedulerWord(id, word);
      } else if (reading) {
        // With no word in the stream the object is simply made active, and its countdown half is
        // kept.
        SetSchedulerWord(id, (GetSchedulerWord(id) & 0xFFFF) | (kSchedActive << 16));
      }
    }
    // Before version 57 the state half is replaced by the active bit even when a word was read
    // just above; a countdown read with it, say 5, stays.
    if (reading && version < 57) {
      const int16_t id = e.object->GetId();
      SetSchedulerWord(id, (GetSchedulerWord(id) & 0xFFFF) | (kSchedActive << 16));
    }
    if (s.Failed()) return false;
  }
  // A slot entry naming no object of the lot is emptied.
  if (reading) {
    for (Entry& e : entries) e.object->ClearDanglingSlots();
  }
  s.BeginBlock();
  int16_t tutorial = tutorialObject_ ? tutorialObject_->GetId() : 0;
  s.SerializeShorts(&tutorial, 1);
  if (reading) tutorialObject_ = GetObjectById(tutorial);
  if (version >= 52) {
    int32_t count = static_cast<int32_t>(globalCallList_.size());
    s.SerializeLongs(&count, 1);
    // Checked against the two bytes each id takes before the list is sized, so a damaged count
    // cannot ask for a huge one.
    if (reading && !s.CheckCount(count, 2)) return false;
    if (reading) globalCallList_.assign(static_cast<size_t>(count), nullptr);
    for (int32_t i = 0; i < count && !s.Failed(); ++i) {
      cXObject*& o = globalCallList_[static_cast<size_t>(i)];
      int16_t id = o ? o->GetId() : 0;
      s.SerializeShorts(&id, 1);
      if (reading) o = GetObjectById(id);
    }
    s.SerializeString(GlobalAnswer());
  }
  // Bytes left over: a count or switch was damaged and the rest read out
  // of step.
  return !s.Failed() && !(reading && s.Remaining() > 0);
}

// Empties the module but keeps loadProblem_, which RefuseLoad relies on to report a reason found
// before it cleared.
void ObjectModule::Clear() {
  while (first_ != nullptr) {
    cXObject* o = first_;
    // Unregistered first: nothing is asked of the world or the persons.
    Unregister(o);
    objects_[static_cast<size_t>(o->GetId() - 1)].reset();
  }
  objects_.clear();
  firstFreeSlot_ = 0;
  listedPersons_ = 0;
  scheduler_.clear();
  deletionQueue_.clear();
  dialogs_.clear();
  drawOrder_.clear();
  globalCallList_.clear();
  tutorialObject_ = nullptr;
  specialId_ = 0;
}

// The type table goes first, as the objects' definition references point into it. Lots before the
// indexed version get their object records next, while their "ObjM" record holds just the tutorial
// object's id. The first status other than 0 ends the save.
int ObjectModule::Save(iResFile& file, int32_t version) {
  if (catalogue_ == nullptr) return kResBadData;
  int status = catalogue_->SaveTypeTable(file);
  if (status != 0) return status;
  if (version < ObjectFolder::kFirstIndexedSaveVersion) {
    status = SaveObjectRecords(file, version);
    if (status != 0) return status;
  }
  SimpleReconObject<ObjectModule> record(this, TypeCode("ObjM"));
  status = ReconObject::SaveToResFile(record, version, file, 1);
  if (status != 0) return status;
  return ObjectRunState::Save(*this, file);
}

namespace {

constexpr ResType kObjectRecordType = TypeCode("Rcon");

}  // namespace

// Numbers the records from 1 in list order without gaps, which LoadObjectRecords depends on when
// it counts them and reads ids 1 to count.
int ObjectModule::SaveObjectRecords(iResFile& file, int32_t version) {
  // Records left from an earlier save would be read as objects.
  while (file.CountResources(kObjectRecordType) > 0) {
    MemHandle h = file.GetIndexedResource(kObjectRecordType, 1, SwapReconHeader);
    if (h == nullptr || file.DeleteResource(h) != 0) return kResBadData;
  }
  ResId id = 1;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext(), ++id) {
    cXObjectStream node(o);
    SimpleReconObject<cXObjectStream> record(&node, kObjectRecordType);
    const int status = ReconObject::SaveToResFile(record, version, file, id);
    if (status != 0) return status;
  }
  return 0;
}

// Returns 0 or the first failing status. Objects made before a failure stay registered; Load
// clears them through RefuseLoad.
int ObjectModule::LoadObjectRecords(iResFile& file) {
  const int count = file.CountResources(kObjectRecordType);
  if (count < 0 || count > kMaxObjectId) return kResBadData;
  // First the objects, from the last record down so that the list runs in
  // record order; then each record again into the object it made (a record
  // that made none is skipped, and the rest stay in step).
  std::vector<cXObject*> made(static_cast<size_t>(count) + 1, nullptr);
  for (int id = count; id >= 1; --id) {
    cXObjectStream node(0, this);
    // This pass reads only what makes the object; the next reads the rest.
    SimpleReconObject<cXObjectStream> record(&node, kObjectRecordType, SimpleReconObject<cXObjectStream>::kHeadOnly);
    const int status = ReconObject::LoadFromResFile(record, file, static_cast<ResId>(id));
    if (status != 0) return status;
    made[static_cast<size_t>(id)] = node.GetObject();
  }
  int32_t lowest = INT32_MAX;
  for (int id = 1; id <= count; ++id) {
    cXObject* o = made[static_cast<size_t>(id)];
    if (o == nullptr) continue;
    cXObjectStream node(o);
    SimpleReconObject<cXObjectStream> record(&node, kObjectRecordType);
    int32_t version = 0;
    const int status = ReconObject::LoadFromResFile(record, file, static_cast<ResId>(id), &version);
    if (status != 0) return status;
    lowest = std::min(lowest, version);
  }
  // Done after the second pass, when the objects a slot may name have been made. The lowest
  // version of any record decides for the whole lot whether the container words are restored;
  // without records it stays at INT32_MAX.
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    if (lowest < 23) o->RestoreContainerWords();
    o->ClearDanglingSlots();
    // Old lots keep no scheduler words: every object runs.
    SetSchedulerWord(o->GetId(), (GetSchedulerWord(o->GetId()) & 0xFFFF) | (kSchedActive << 16));
  }
  return 0;
}

// Ends a failed load with no objects left. A reason Transfer has already noted is more exact and
// is kept over the general one given here, and a status of 0 becomes kResBadData so the caller
// sees a failure.
int ObjectModule::RefuseLoad(int status, std::string problem) {
  Clear();
  if (loadProblem_.empty()) loadProblem_ = std::move(problem);
  return status != 0 ? status : kResBadData;
}

// Returns the first fault found as a sentence, or an empty string. Load calls it before
// PlaceAllObjects, so bad directions, storeys or tiles are not used to put anything in the world.
std::string ObjectModule::FindObjectDamage() const {
  const int32_t size = world_ != nullptr ? world_->GetSize() : 0;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    const std::string who = "Its object " + std::to_string(o->GetId()) + " (" +
                            (o->GetDefinition() != nullptr ? o->GetDefinition()->GetName() : std::string()) + ")";
    if (o->GetData(kDataOwnId) != o->GetId())
      return who + " holds the id " + std::to_string(o->GetData(kDataOwnId)) + ".";
    if (const std::string damage = o->RecordDamage(); !damage.empty()) return who + " " + damage + ".";
    const int16_t direction = o->GetData(kDataDirection);
    if (direction < 0 || direction > 7) return who + " faces direction " + std::to_string(direction) + ".";
    const int16_t container = o->GetData(kDataContainer);
    if (container != 0 && GetObjectById(container) == nullptr)
      return who + " stands in object " + std::to_string(container) + ", which the lot does not hold.";
    // Storey and tile mean something only on the lot, so the checks from here on pass over objects
    // elsewhere. Without a world the size is 0 and the tile check is left out.
    if (!o->IsOnLot()) continue;
    if (o->GetLevel() < 1 || o->GetLevel() > 2) return who + " stands on storey " + std::to_string(o->GetLevel()) + ".";
    const TileLocation tile = o->GetTile();
    if (size > 0 && (tile.x < 0 || tile.y < 0 || tile.x >= size || tile.y >= size))
      return who + " stands at (" + std::to_string(tile.x) + "," + std::to_string(tile.y) + "), off the lot's " +
             std::to_string(size) + " tiles.";
  }
  return {};
}

// Removes the persons Transfer had to give the template definition. It runs after placing and run
// state, so the records that name them have been read in step. Each id is looked up because the
// object may be gone already.
void ObjectModule::DropMissingPersons() {
  for (const int16_t id : missingPersons_)
    if (GetObjectById(id) != nullptr) RemoveObject(id, true);
  missingPersons_.clear();
}

// The steps depend on their order: types, records, damage check, placing, run state, repairs,
// automatic objects and at last the grid check. Returns 0, or a status with loadProblem_ set and
// the module emptied; without a catalogue it returns at once and leaves the objects alone.
int ObjectModule::Load(iResFile& file, int32_t version, std::vector<std::string>* gridLines) {
  loadProblem_.clear();
  cursorRepairs_.clear();
  if (catalogue_ == nullptr) return kResBadData;
  Clear();
  missingPersons_.clear();
  int status = catalogue_->LoadTypeTable(file);
  if (status != 0) return RefuseLoad(status, "Its object type table does not read whole.");
  SimpleReconObject<ObjectModule> record(this, TypeCode("ObjM"));
  int32_t stored = version;
  pendingTutorial_ = 0;
  status = ReconObject::LoadFromResFile(record, file, 1, &stored);
  // The lot's records are all written at one version; another one here
  // is a damaged header, and reading the body by it would go astray.
  if (status != kResNotFound && (stored < 0 || stored > kSaveVersion || (version != 0 && stored != version)))
    return RefuseLoad(kResBadData, "Its objects record is of version " + std::to_string(stored) +
                                       ", its clock record of version " + std::to_string(version) + ".");
  if (status == kResNotFound) return RefuseLoad(status, "It holds no objects record.");
  if (status != 0) return RefuseLoad(status, "Its objects record does not read whole.");
  if (stored < ObjectFolder::kFirstIndexedSaveVersion) {
    status = LoadObjectRecords(file);
    if (status != 0) return RefuseLoad(status, "Its object records do not read whole.");
    tutorialObject_ = GetObjectById(pendingTutorial_);
  }
  std::string damage = FindObjectDamage();
  if (!damage.empty()) return RefuseLoad(kResBadData, std::move(damage));
  PlaceAllObjects(stored);
  // What the records leave out goes back over what placing them made.
  status = ObjectRunState::Load(*this, file);
  if (status != 0) return RefuseLoad(status, "Its objects' run state does not read whole.");
  RepairToolCursors();
  DropMissingPersons();
  CreateAutomaticObjects();
  // What an object offers follows from its definition, which may have
  // changed since the lot was written (and a lot written by a tool never
  // had the words worked out): the marks are made afresh.
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) o->UpdateSchedulerBits();
  refresh_ = true;
  const std::vector<std::string> lines = GridCheck();
  // Handed over before the refusal below, so the caller gets all the lines even when the load
  // fails; the reason itself quotes only the first.
  if (gridLines != nullptr) *gridLines = lines;
  // The world's grid was written with the objects: where the two disagree,
  // one of them is damaged and the lot would show objects where none act.
  if (!lines.empty()) return RefuseLoad(kResBadData, "Its objects and its floor plan disagree: " + lines.front() + ".");
  return 0;
}

// Returns 1 for most commands it acts on and 0 for those it does not know; kBehaviorChanged is
// acted on and still returns 0.
int16_t ObjectModule::DoCommand(int32_t command, intptr_t argument) {
  switch (static_cast<int16_t>(command)) {
    case cmd::kBehaviorChanged:
      for (cXObject* o = first_; o != nullptr; o = o->GetNext()) o->DropTrees();
      return 0;
    case cmd::kRefresh: {
      cXObject* o = GetObjectById(static_cast<int16_t>(argument));
      // 0xFFFB is -5 as a signed word; an object with that room causes no broadcast.
      if (o != nullptr && static_cast<uint16_t>(o->GetData(kDataRoom)) != 0xFFFB) {
        Broadcast(cmd::kRoomChanged, static_cast<uint16_t>(o->GetData(kDataRoom)));
      }
      return 1;
    }
    case cmd::kWallsChanged:
      for (cXObject* o = first_; o != nullptr; o = o->GetNext()) o->UpdateWallAdjacency();
      return 1;
    case cmd::kWorldSizeChanged:
      CreateAutomaticObjects();
      return 1;
    case kReloadGlobalSlots:
      if (catalogue_ != nullptr) LoadGlobalSlotPoints(catalogue_->GetSource(catalogue_->GetGlobalFile()));
      return 1;
    case cmd::kTerrainChanged:
      for (cXObject* o = first_; o != nullptr; o = o->GetNext()) o->OnTerrainChanged();
      return 1;
    case cmd::kLotLoad:
      if (GetSelectedPerson() == nullptr) SelectNextPerson();
      return 1;
    default:
      return 0;
  }
}

// Runs the named tree on each object whose behavior has it, with argument as the first of four
// parameters. The result is that of the last tree run, not a combination, and false when none ran.
bool ObjectModule::RunTreeOnAll(const std::string& name, int16_t argument) {
  bool result = false;
  const int16_t params[4] = {argument, 0, 0, 0};
  // Collected first: a tree may delete objects of the list.
  std::vector<int16_t> ids;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) ids.push_back(o->GetId());
  for (int16_t id : ids) {
    cXObject* o = GetObjectById(id);
    Behavior* b = o ? o->GetBehavior() : nullptr;
    if (b == nullptr || b->LocateTree(name) == 0) continue;
    result = o->RunTreeByName(b, 0, name, params);
  }
  return result;
}

// Level 0 means all levels. An object on level 0 is raised to 1 before the filter, so Relevel(1)
// moves it while Relevel(2) raises it and then passes it over. Ids are collected first because the
// entry tree may delete objects.
void ObjectModule::Relevel(int32_t level, std::vector<std::string>* log) {
  std::vector<int16_t> ids;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) ids.push_back(o->GetId());
  for (int16_t id : ids) {
    cXObject* o = GetObjectById(id);
    if (o == nullptr) continue;
    if (o->GetLevel() == 0) {
      if (log != nullptr) log->push_back("Forcing level 0 object to level 1");
      o->SetLevel(1);
    }
    if (level != 0 && o->GetLevel() != level) continue;
    // Moved to its own position, so that it is placed anew before its entry tree runs.
    o->MoveTo(o->GetPosition(), o->GetLevel());
    o->RunEntryTree(kEntryRelevel);
  }
}

void ObjectModule::OnNewDay() {
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) o->DepreciateOneDay();
}

// One person who is neither hidden, asleep nor away is enough, and the search stops there. A lot
// without persons gives false.
bool ObjectModule::AnyPersonAwake() const {
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    if (o->IsPerson() && o->GetData(kDataHidden) == 0 && !o->IsAsleep() && !o->IsAway()) return true;
  }
  return false;
}

}  // namespace tova
