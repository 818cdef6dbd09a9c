/*
 * Gives an object of the lot a person's life: motives, the trees it runs with other objects, its
 * room and tile, and its saved record. Tick lets the base object run first and then brings decay,
 * room score, motive changes and mood up to date, in that order. PushTreeCall and OnFramePopped
 * keep the with-list in step with the tree stack, and that list decides when a seat is left and
 * which objects a full reset reaches. ResetFor guards resets with cleaningUp_, so they cannot run
 * inside one another. After a load, PlaceAtCurrentLocation leaves the room for the first tick to
 * find.
 */
#include "simulation/people/cXPerson.h"

#include <algorithm>
#include <cmath>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ResourceSource.h"
#include "resfile/ReconStream.h"
#include "resfile/TypeCode.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/ActivityLog.h"
#include "simulation/people/AutonomyConstants.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/MoodTables.h"
#include "simulation/people/PeopleHost.h"

namespace tova {

namespace {

// Ticks that must pass between two decays of the motives.
constexpr int32_t kDecayInterval = 60;
constexpr int32_t kSampleInterval = 10;
// State flag of the object a reset is for: when set, FullReset leaves the person's callers alone
// instead of resetting them too.
constexpr uint32_t kFlagKeepCallers = 0x1000;
constexpr int32_t kReservedCandidates = 512;
// Curve tables of the global file, used when the person's definition brings no table of its own.
constexpr int16_t kCurveTableResident = 501;
constexpr int16_t kCurveTableChild = 503;
constexpr int32_t kNewCurrentAnimationPerson = 247;

std::unique_ptr<cXObject> MakePerson(ObjectDefinition* definition, ObjectModule* module) {
  return std::make_unique<cXPerson>(definition, module);
}

}  // namespace

cXPerson::cXPerson(ObjectDefinition* definition, ObjectModule* module) : cXObject(definition, module) {
  personMark_ = 1;
  // A new person starts its first day rested and a little hungry.
  InitMotives(motives_);
  curves_.Init(&curveLink_, &motives_);
  animator_.Attach(this);
}

cXPerson::~cXPerson() { ForgetCharacterPerson(this); }

void cXPerson::Register() { ObjectModule::SetPersonMaker(&MakePerson); }

uint32_t cXPerson::GetTypeCode() const { return TypeCode("PERS"); }

// An index outside the person-data words reads as 0, so a curve that names an unknown word still
// gets a value.
int16_t cXPerson::CurveLink::GetPersonData(int index) const {
  return index >= 0 && index < kPersonDataWords ? person_.Word(index) : 0;
}

// Gives null for a motive out of range, unlike GetMotiveValue and MotiveRef below, which clamp:
// index -3 is null here but motive 0 there.
float* cXPerson::GetMotive(int32_t n) { return n >= 0 && n < kMotiveCount ? &motives_.current[n] : nullptr; }

int16_t* cXPerson::GetPersonData(int32_t n) {
  return n >= 0 && n < kPersonDataWords ? &personData_[static_cast<size_t>(n)] : nullptr;
}

float cXPerson::GetMotiveValue(int32_t n) const { return motives_.current[std::clamp(n, 0, kMotiveCount - 1)]; }
float& cXPerson::MotiveRef(int32_t n) { return motives_.current[std::clamp(n, 0, kMotiveCount - 1)]; }

// Opcodes are tried from the most particular to the most general. RunPersonPrimitive answers
// whether it took the node and leaves the outcome in result, so a primitive that ran and came out
// false is not passed on to the base object.
int32_t cXPerson::RunPrimitive(TreeStackFrame& frame, TreeNode node) {
  if (node.Opcode() == kFindBestInteractionOpcode) return FindBestInteraction(frame) ? kPrimTrue : kPrimFalse;
  if (node.Opcode() == kAnimateOpcode) return RunAnimate(frame, node);
  int32_t result = kPrimFalse;
  if (RunPersonPrimitive(frame, node, result)) return result;
  return cXObject::RunPrimitive(frame, node);
}

void cXPerson::UpdateNeighbor() { PeopleHost().CopyToNeighbor(*this); }

// Returns a reference, so a person without a definition needs an empty string that outlives the
// call.
const std::string& cXPerson::GetName() const {
  static const std::string none;
  return GetDefinition() != nullptr ? GetDefinition()->GetName() : none;
}

// ---- set-up ----

void cXPerson::InitFromDefinition() {
  cXObject::InitFromDefinition();
  candidates_.reserve(kReservedCandidates);
  motiveChanges_.reserve(2);
  LoadMotiveCurves();
  MoodTables::Instance().LoadOnce(PeopleHost().GlobalFile());
  AutonomyConstantsClient::Instance().LoadOnce();
  room_ = kNoRoomYet;
}

// Clears the person-data words except three, which are copied out first and put back before the
// neighbour's data is filled in. The curves are loaded last because their table depends on
// IsChild, which must see the refilled person.
void cXPerson::ResetData(bool run) {
  const int16_t kept[3] = {Word(kPersonVisitor), Word(34), Word(35)};
  personData_.fill(0);
  SetWord(kPersonVisitor, kept[0]);
  SetWord(34, kept[1]);
  SetWord(35, kept[2]);
  PeopleHost().FillFromNeighbor(*this);
  animator_.Reset();
  cXObject::ResetData(run);
  LoadMotiveCurves();
}

// The definition's own table wins, but only when it has both a table id and a source to read it
// from. Otherwise the global file gives the child's or the resident's table. With neither source
// the curves stay as Init leaves them.
void cXPerson::LoadMotiveCurves() {
  curves_.Init(&curveLink_, &motives_);
  iPeopleHost& host = PeopleHost();
  ObjectDefinition* d = GetDefinition();
  const int16_t own = d != nullptr ? host.OwnCurveTable(*d) : 0;
  if (own != 0 && d->GetOwnSource() != nullptr) {
    curves_.LoadCurves(*d->GetOwnSource(), own);
  } else if (ResourceSource* global = host.GlobalFile()) {
    curves_.LoadCurves(*global, IsChild() ? kCurveTableChild : kCurveTableResident);
  }
}

// To be called when the person's age changes: both the choice of curve table and the animator
// depend on it.
void cXPerson::FollowAge() {
  LoadMotiveCurves();
  animator_.FollowAge();
}

// The mood is a weighted mean of the motives, each weight read from that motive's curve at its
// present value. A motive at 50 with weight 2 and one at -20 with weight 1 give (100 - 20) / 3,
// about 26.7.
void cXPerson::ComputeMood() {
  const MoodTables::Table& table = MoodTables::Instance().For(IsChild());
  float weighted = 0;
  float weights = 0;
  for (const PiecewiseCurve& curve : table) {
    if (curve.motiveIndex < 0 || curve.motiveIndex >= kMotiveCount) continue;
    const float v = motives_.current[curve.motiveIndex];
    const float c = curve.Evaluate(v);
    weighted += v * c;
    weights += c;
  }
  // With no weight at all there is nothing to average: the mood stays.
  if (weights != 0) motives_.current[kMotiveMood] = weighted / weights;
}

// ---- ticking ----

void cXPerson::DecayMotivesIfActive() {
  if (Word(kPersonMotivesFrozen) != 0 || inactive_) return;
  DecayMotives(motives_, curveLink_, PeopleHost().GetHour());
}

// Moves each motive towards its stop and never past it: at 48 with 3 per tick and a stop of 50 it
// becomes 50, and the next tick leaves it there. A motive already beyond the stop in the direction
// of the change is not pulled back. Finished changes stay in the list and do nothing.
void cXPerson::ApplyMotiveChanges() {
  for (const MotiveChange& c : motiveChanges_) {
    if (c.motive < 0 || c.motive >= kMotiveCount) continue;
    float& v = motives_.current[c.motive];
    if (c.perTick >= 0 && c.stop > v) {
      v = std::min(v + c.perTick, c.stop);
    } else if (c.perTick < 0 && c.stop < v) {
      v = std::max(v + c.perTick, c.stop);
    }
  }
}

bool cXPerson::Tick() {
  // A worker at work neither thinks nor tires on the lot: the car pool
  // settles the shift when it brings them back.
  if (IsAway()) return true;
  // The trees run before the rest, so the motives they change and the moves they make count in
  // this tick's mood and room score. Their result is kept and returned at the end.
  const bool result = cXObject::Tick();
  iPeopleHost& host = PeopleHost();
  const uint32_t tick = host.GetTickCount();
  // Time spent away is not made up: the first tick back finds the interval long past, decays once
  // and starts counting again from there.
  if (tick - lastDecay_ >= kDecayInterval) {
    lastDecay_ = tick;
    DecayMotivesIfActive();
  }
  // Placing a person tracks its room at once; this catches one whose room was left open by set-up
  // or a load.
  if (room_ == kNoRoomYet && IsOnLot()) TrackRoom();
  // The room motive is not decayed towards a value but overwritten each tick with the score of the
  // room the person is in.
  if (room_ != kNoRoomYet) motives_.current[kMotiveRoom] = host.RoomScore(room_);
  ++personData_[kPersonTreeTicks];
  ApplyMotiveChanges();
  // The mood follows the motives as this tick left them.
  ComputeMood();
  // A need that rose from its worst and falls there again interrupts anew.
  weighedWorst_ &= NeedsAtWorst();
  // One that rose again before the action ended did not cut it short.
  needsThatInterrupted_ &= NeedsAtWorst();
  // Counted on every tenth tick, and only for residents who are awake and active.
  if (tick % kSampleInterval == 0 && !IsVisitor() && !inactive_ && !IsAsleep()) host.CountHouseSample(HasRoute());
  // Workday::ComeHome leaves the shift's pay in this word. Clearing it after showing keeps the
  // same sum from appearing again on the next tick.
  if (const int16_t money = Word(kPersonPendingMoney); money != 0) {
    host.ShowMoney(*this, money);
    SetWord(kPersonPendingMoney, 0);
  }
  if (ActivityLog::Instance().IsRecording()) ActivityLog::Instance().Sample(*this);
  animator_.Update();
  // The view keeps the selected person in sight when the player lets it;
  // without, it still takes the stairs with them.
  if (GetModule() != nullptr && GetModule()->GetSelectedPerson() == this)
    animator_.FollowWithCamera(PersonAnimator::FollowsSelected() && !PersonAnimator::FollowHeld());
  else
    animator_.ForgetFollowedLevel();
  return result;
}

// ---- the with-list ----

bool cXPerson::PushTreeCall(Behavior* behavior, int32_t treeId, int16_t stackObject, bool owner) {
  // The base pushes the frame first, so FrameCount below is already the depth of the new frame. A
  // failed push leaves no record behind.
  if (!cXObject::PushTreeCall(behavior, treeId, stackObject, owner)) return false;
  // The list is bounded: when full, the oldest record goes and the innermost calls stay known.
  if (withList_.size() >= static_cast<size_t>(kMaxWithRecords)) withList_.erase(withList_.begin());
  withList_.push_back({stackObject, FrameCount(), owner});
  if (owner) current_.icon = stackObject;
  return true;
}

// Must run after the frame has left the stack. Records deeper than the frames that remain have
// lost their call: with two frames left, a record of depth 3 is dropped and one of depth 2 stays.
// A popped frame that had no record changes nothing.
void cXPerson::OnFramePopped() {
  if (withList_.empty()) return;
  const int32_t depth = FrameCount();
  bool dropped = false;
  while (!withList_.empty() && withList_.back().depth >= depth + 1) {
    withList_.pop_back();
    dropped = true;
  }
  if (!dropped) return;
  LeaveUnusedSeat();
  // The icon passes to the last remaining caller that owns the action.
  for (auto it = withList_.rbegin(); it != withList_.rend(); ++it) {
    if (it->owner) {
      current_.icon = it->object;
      break;
    }
  }
  // With no caller left the action is over, so the current action is emptied.
  if (withList_.empty()) SetCurrentAction(QueuedAction());
}

void cXPerson::LeaveUnusedSeat() {
  // Position 0 is only the stacking of objects on one tile, not a seat.
  const cXObject* seat = GetContainmentPosition() > 0 ? GetContainer() : nullptr;
  // During a reset FullReset puts the person back itself, and a person kept out of the world must
  // not be set down on the lot.
  if (seat == nullptr || cleaningUp_ || keptOut_) return;
  const int16_t id = seat->GetId();
  // A call on the seat that is still running means the seat is still in use, even if a call on
  // another object has just ended.
  if (std::any_of(withList_.begin(), withList_.end(), [id](const WithRecord& r) { return r.object == id; })) return;
  // Whatever ended the use (its tree done, interrupted, failed), nobody is
  // left lying or sitting in the furniture: up onto the nearest free tile.
  SetWord(kPersonPosture, 0);
  // PutBack reads the posture, so clearing it first lets it try the person's present spot before
  // it searches for another.
  PutBack();
  animator_.grid[0] = animator_.grid[1] = animator_.grid[2] = PersonAnimator::kNoPosition;
  animator_.placementDirty = true;
}

// Drops records that name no object of the lot. Without a module nothing can be looked up, so the
// list ends up empty.
void cXPerson::PruneWithList() {
  ObjectModule* module = GetModule();
  std::erase_if(withList_, [module](const WithRecord& r) {
    return r.object <= 0 || module == nullptr || module->GetObjectById(r.object) == nullptr;
  });
}

// ---- room tracking ----

void cXPerson::Place(FinePoint point, int32_t level, cXObject* container, int32_t slot) {
  // The room is followed on each placement, so the lights and room_ agree with the new spot
  // without waiting for a tick.
  cXObject::Place(point, level, container, slot);
  TrackRoom();
}

// Acts only on a change of room. The old room goes dark when no other person has it as its room,
// and the new one is lit.
void cXPerson::TrackRoom() {
  iPeopleHost& host = PeopleHost();
  const int16_t now = host.RoomAt(*this);
  if (now == room_) return;
  const int16_t old = room_;
  room_ = now;
  ObjectModule* module = GetModule();
  if (old != kNoRoomYet) {
    bool occupied = false;
    for (cXObject* o = module ? module->FirstObject() : nullptr; o != nullptr; o = o->GetNext()) {
      // Compares the room each person last tracked. One not tracked yet does not hold the lights
      // on, but lights its room itself once it is tracked.
      if (o != this && o->IsPerson() && static_cast<cXPerson*>(o)->room_ == old) occupied = true;
    }
    if (!occupied) host.SetRoomLights(old, false);
  }
  host.SetRoomLights(now, true);
  const bool selected = module != nullptr && module->GetSelectedPerson() == this;
  if (selected || host.IsControlled(*this)) host.Broadcast(kNewCurrentAnimationPerson, GetId());
}

void cXPerson::CheckStandingTile() {
  animator_.eventsFired = 0;
  iPeopleHost& host = PeopleHost();
  // A person off the lot stands on no tile, so the word is cleared for it rather than set.
  const bool bad = IsOnLot() && (!host.IsInsideLot(*this) || !host.IsStandable(*this));
  SetWord(kPersonOnInvalidTile, bad ? 1 : 0);
}

void cXPerson::PlaceAtCurrentLocation(int32_t version) {
  PruneWithList();
  UpdateNeighbor();
  cXObject::PlaceAtCurrentLocation(version);
  // The lot's rooms are found after its objects load: the person takes its
  // room (and turns its lights on) at its first tick, as it stood in it
  // before the save.
  room_ = kNoRoomYet;
  // Routes read with a lot are planned again when walked on.
  MarkRoutesNotStarted();
  animator_.eventsFired = 0;
  // A saved person is read back whole (what it was doing, its queue, the
  // player's waiting orders), so placing it after a load resets nothing: a
  // reset here would undo the save and drop the orders.
}

// ---- resets ----

void cXPerson::Reset(int32_t how) {
  // A how of 0 resets the person outright; any other value is the id of an object that is going.
  // An id that names nothing is ignored, so persons must be told while the module can still find
  // the object.
  ObjectModule* module = GetModule();
  cXObject* object = how != 0 && module != nullptr ? module->GetObjectById(static_cast<int16_t>(how)) : nullptr;
  if (how != 0 && object == nullptr) return;
  ResetFor(object);
}

void cXPerson::TellPersonsObjectGone(ObjectModule& module, cXObject& gone) {
  for (cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (o != &gone && o->IsPerson()) o->Reset(gone.GetId());
  }
}

void cXPerson::ResetFor(cXObject* object) {
  // Resetting a caller can lead back to this person, since FullReset tells all persons about that
  // caller. The second entry stops here instead of unwinding a list already being unwound.
  if (cleaningUp_) {
    PeopleHost().DebugLog("already cleaning up " + GetName());
    return;
  }
  cleaningUp_ = true;
  const int16_t id = object != nullptr ? object->GetId() : 0;
  // The person is fully reset only if the object is its icon or on its with-list. Otherwise it
  // carries on with what it does and just loses the references handled below.
  const bool involved = object == nullptr || id == current_.icon ||
                        std::any_of(withList_.begin(), withList_.end(), [id](const WithRecord& r) { return r.object == id; });
  if (involved) FullReset(object);
  if (object != nullptr) {
    // Goes from the back, so taking an action out does not shift those still to be looked at.
    for (int32_t n = QueuedCount() - 1; n >= 0; --n) {
      const QueuedAction& a = *GetQueuedAction(n);
      if (a.target != id && a.icon != id) continue;
      // Copied because the reference points into the queue, which RemoveQueued changes before the
      // player is told.
      const QueuedAction gone = a;
      RemoveQueued(n);
      TellOrderDropped(gone, kDropGone);
    }
    // An action whose target is gone means nothing any more and is emptied; one that only showed
    // the object as its icon stays and loses the icon. The current action follows the same rule
    // below.
    if (previous_.target == id) {
      previous_ = QueuedAction();
    } else if (previous_.icon == id) {
      previous_.icon = 0;
    }
    if (current_.target == id) {
      SetCurrentAction(QueuedAction());
    } else if (current_.icon == id) {
      current_.icon = 0;
    }
    // A route waits on a person by id; without this it would go on waiting for someone who is
    // gone.
    if (object->IsPerson()) {
      for (PersonRoute& r : routes_) {
        if (r.waitingOn == id) r.waitingOn = 0;
      }
    }
  } else {
    ClearQueue();
  }
  cleaningUp_ = false;
}

// Unwinds the calls from the innermost outwards, resetting the objects that made them, then starts
// the person afresh on its main tree.
void cXPerson::FullReset(cXObject* object) {
  ObjectModule* module = GetModule();
  const cXObject& asker = object != nullptr ? *object : *this;
  const bool keepCallers = (asker.GetStateFlags() & kFlagKeepCallers) != 0;
  while (!withList_.empty()) {
    // A copy, since OnFramePopped removes the record from the list while its values are still
    // needed.
    const WithRecord record = withList_.back();
    // Pops frames until this record's own frame is gone. OnFramePopped then drops the record,
    // which ends the loop through the comparison with the list's back.
    while (FrameCount() >= record.depth && FrameCount() > 0 && !withList_.empty() && withList_.back() == record) {
      PopFrame();
      OnFramePopped();
    }
    // A record deeper than the stack has no frame to pop, so it is taken off by hand; otherwise
    // the outer loop would not end.
    if (!withList_.empty() && withList_.back() == record) withList_.pop_back();
    cXObject* caller = module != nullptr ? module->GetObjectById(record.object) : nullptr;
    if (!keepCallers && caller != nullptr && caller != this) {
      // The other persons using the caller let go of it before it is reset itself. This person is
      // told as well, but cleaningUp_ turns that call away.
      TellPersonsObjectGone(*module, *caller);
      caller->Reset(0);
    }
  }
  animator_.Reset();
  for (int32_t n = 0; n <= SlotCount(); ++n) SetSlotObject(n, 0);
  routes_.clear();
  // The posture is cleared only after this: while it is still set, PutBack looks for a free tile
  // instead of setting a seated person down on the seat's own spot.
  PutBack();
  SetWord(kPersonPosture, 0);
  SetWord(40, 0);
  SetWord(59, 0);
  inactive_ = false;
  if (GetBehavior() != nullptr && GetDefinition() != nullptr) {
    ResetAndPush(GetBehavior(), GetDefinition()->GetFunctionTreeId(kEntryMain));
  }
  RunEntryTree(kEntryReset);
  SetCurrentAction(QueuedAction());
  CheckStandingTile();
}

// Takes the person out of the world and sets it down again on a spot that will have it: its own if
// possible, otherwise a free one near it.
void cXPerson::PutBack() {
  // All of this is read before RemoveFromWorld, so it describes where the person stood and not
  // someone already taken out.
  const bool wasOnLot = IsOnLot();
  FinePoint point = GetPosition();
  const int32_t level = GetLevel();
  const bool seated = Word(kPersonPosture) != 0;
  const bool inside = PeopleHost().IsInsideLot(*this);
  const bool standable = PeopleHost().IsStandable(*this);
  RemoveFromWorld();
  // Workday::GoToWork marks the person as kept out before it resets, so that reset ends here and
  // does not put a worker back on the lot.
  if (keptOut_ || !wasOnLot) return;
  iLotWorld* world = GetModule() != nullptr ? GetModule()->GetWorld() : nullptr;
  if (!inside && world != nullptr) {
    // The middle of the lot in fine units, 16 to a tile and 8 more for the tile's centre: a size
    // of 64 gives 32 * 16 + 8 = 520.
    const int32_t centre = world->GetSize() / 2 * 16 + 8;
    point = FinePoint{centre, centre};
  }
  if (!seated && inside && standable && CanPlace(point, level, nullptr, 0)) {
    Place(point, level, nullptr, 0);
  } else {
    FreeLocationRequest request;
    request.fixedStart = true;
    request.start = point;
    request.level = level;
    // The first search wants an empty tile in the same room, so nobody ends up across a wall. The
    // second drops both wishes, and if it fails too the person is not placed.
    request.sameRoom = true;
    request.emptyTile = true;
    FinePoint found;
    bool ok = FindFreeLocation(request, found);
    if (!ok) {
      request.sameRoom = false;
      request.emptyTile = false;
      ok = FindFreeLocation(request, found);
    }
    if (ok) Place(found, level, nullptr, 0);
  }
  CheckStandingTile();
}

// ---- appearance names ----

const std::array<std::string, 3>& cXPerson::GetOutfitNames() {
  const int16_t character = Word(kPersonCharacter);
  const int16_t outfit = IsChild() ? 0 : Word(kPersonOutfitIndex);
  // The names are looked up again only when the character or outfit changes. Children always use
  // outfit 0, so their outfit word does not matter here.
  if (character == lastCharacter_ && outfit == lastOutfit_) return outfitNames_;
  lastCharacter_ = character;
  lastOutfit_ = outfit;
  iPeopleHost& host = PeopleHost();
  std::array<std::string, 3> names;
  // A failed lookup gives three empty names. The pair was remembered above, so the lookup is not
  // repeated until one of the two changes.
  if (!host.GetOutfit(character, outfit, Word(kPersonSex), names)) names = {};
  names[0] = host.NormalizeSuitName(GetDefinition(), names[0]);
  names[1] = host.NormalizeSuitName(GetDefinition(), names[1]);
  outfitNames_ = names;
  return outfitNames_;
}

std::array<std::string, 2> cXPerson::ChooseSleepwear() const {
  iPeopleHost& host = PeopleHost();
  return {host.NormalizeSuitName(GetDefinition(), IsChild() ? "pjs$gchd" : "pajama$g$b"),
          host.NormalizeSuitName(GetDefinition(), "pajama$g$c")};
}

// The age chooses the names and `negative` chooses the body lines; neither affects the other.
cXPerson::SkeletonSuit cXPerson::ChooseSkeletonSuit(bool negative) const {
  SkeletonSuit s;
  s.names = IsChild() ? std::array<std::string, 2>{"skeletonchd_01", "c_kidskull"}
                      : std::array<std::string, 2>{"skeleton_01", "c_skeleton"};
  if (negative) {
    s.bodyLines = {"BODY=skeleneg_01", "HEAD-HEAD=c_skeleneg", "HAND=_GUAO_sneg"};
  } else {
    s.bodyLines = {"BODY=skeleton_01", "HEAD-HEAD=c_skeleton", "HAND=_GUAO_skel"};
  }
  return s;
}

// ---- the record ----

bool cXPerson::Transfer(ReconStream& s, int32_t version, bool replaced, BehaviorCodec& codec) {
  // The same steps read and write, so their order is the record's layout. A field added in a later
  // version must sit behind a version test, or older lots would be read out of step.
  if (!cXObject::Transfer(s, version, replaced, codec)) return false;
  const bool reading = s.IsReading();
  // Older records hold 28 values here that the person no longer uses; they are passed over to
  // reach the next field.
  if (version <= 10) {
    int32_t discarded[28] = {};
    s.SerializeLongs(discarded, 28);
  }
  if (version >= 3 && !animator_.Transfer(s, version, pathPoints_)) return false;
  if (version >= 4) s.SerializeFloats(motives_.current, kMotiveCount);
  // Records before version 8 have no previous motives, so those start at 0. Version 3 has no
  // current ones either and gets the same.
  if (version >= 8) {
    s.SerializeFloats(motives_.previous, kMotiveCount);
  } else if (reading) {
    std::fill(std::begin(motives_.previous), std::end(motives_.previous), 0.0f);
    if (version == 3) std::fill(std::begin(motives_.current), std::end(motives_.current), 0.0f);
  }
  // Records up to version 40 hold 64 words; any beyond those keep the value they had before the
  // read.
  if (version >= 11) s.SerializeShorts(personData_.data(), version <= 40 ? 64 : kPersonDataWords);
  // The curves were chosen as the person was made, before the record said
  // how old the person is.
  if (reading && version >= 11) LoadMotiveCurves();
  if (version >= 13) {
    // Only the number of routes is kept here, not their contents. Reading makes that many blank
    // routes, which PlaceAtCurrentLocation then marks as not started.
    int32_t count = static_cast<int32_t>(routes_.size());
    s.SerializeLongs(&count, 1);
    if (reading) {
      if (count < 0 || count > kMaxRoutes) {
        s.Fail();
        return false;
      }
      routes_.resize(static_cast<size_t>(count));
    }
  }
  if (version >= 43 && !TransferActions(s, version)) return false;
  if (version >= 44) {
    int32_t count = static_cast<int32_t>(motiveChanges_.size());
    s.SerializeLongs(&count, 1);
    if (reading) {
      // A change takes 12 bytes, three fields of four. The count is checked before the list is
      // sized, so a damaged one cannot ask for a huge list.
      if (count < 0 || count > kMaxMotiveChanges || !s.CheckCount(count, 12)) {
        s.Fail();
        return false;
      }
      motiveChanges_.assign(static_cast<size_t>(count), MotiveChange{});
    }
    for (MotiveChange& c : motiveChanges_) {
      s.SerializeLongs(&c.motive, 1);
      s.SerializeFloats(&c.perTick, 1);
      s.SerializeFloats(&c.stop, 1);
    }
  }
  // Comes after the words are read: for these older records the listed words start at 0 whatever
  // the record held.
  if (reading && version <= 44) {
    for (int32_t w : {1, 8, 21, 22, 23, 24, 25, 26}) SetWord(w, 0);
  }
  return !s.Failed();
}

// Returns the first damage found, worded to follow the person's name, or an empty string when
// there is none. A motive of 250 passes; an infinite one does not.
std::string cXPerson::RecordDamage() const {
  // The game's own steps can leave a motive past -100..100 until the next
  // decay holds it there, so only values no step makes are damage.
  for (int32_t m = 0; m < kMotiveCount; ++m) {
    for (const float v : {motives_.current[m], motives_.previous[m]})
      if (!std::isfinite(v)) return "has motive " + std::to_string(m) + " that is not a number (" + std::to_string(v) + ")";
  }
  for (const MotiveChange& c : motiveChanges_)
    if (!std::isfinite(c.perTick) || !std::isfinite(c.stop))
      return "has a change of motive " + std::to_string(c.motive) + " that is not a number";
  return {};
}

bool cXPerson::TransferActions(ReconStream& s, int32_t version) {
  const bool reading = s.IsReading();
  if (!current_.Transfer(s, version) || !previous_.Transfer(s, version)) return false;
  int32_t count = QueuedCount();
  s.SerializeLongs(&count, 1);
  if (reading) {
    // The ring holds eight; a larger count cannot come from a saved lot.
    if (count < 0 || count > kQueueSize) {
      s.Fail();
      return false;
    }
    // The queue is rebuilt from the start of the ring in its saved order: three actions that
    // wrapped round its end come back with head 0 and tail 3.
    head_ = tail_ = 0;
    for (int32_t n = 0; n < count; ++n) {
      QueuedAction& a = Slot(tail_++);
      a = QueuedAction();
      if (!a.Transfer(s, version)) return false;
    }
  } else {
    for (int32_t n = 0; n < count; ++n) {
      if (!GetQueuedAction(n)->Transfer(s, version)) return false;
    }
  }
  int32_t withCount = static_cast<int32_t>(withList_.size());
  s.SerializeLongs(&withCount, 1);
  if (reading) {
    // Seven bytes a record: two for the object, four for the depth and one for the owner mark.
    if (withCount < 0 || withCount > kMaxWithRecords || !s.CheckCount(withCount, 7)) {
      s.Fail();
      return false;
    }
    withList_.assign(static_cast<size_t>(withCount), WithRecord{});
  }
  for (WithRecord& r : withList_) {
    s.SerializeShorts(&r.object, 1);
    s.SerializeLongs(&r.depth, 1);
    s.SerializeBool(&r.owner);
  }
  // Every object of the lot exists before the records are read: a record
  // naming none of them is dropped.
  if (reading) {
    ObjectModule* module = GetModule();
    std::erase_if(withList_, [module](const WithRecord& r) {
      return r.object <= 0 || module == nullptr || module->GetObjectById(r.object) == nullptr;
    });
  }
  return !s.Failed();
}

}  // namespace tova
