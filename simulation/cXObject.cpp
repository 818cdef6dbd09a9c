/*
 * Carries a lot object from construction and loading through its per-tick running to reset and
 * removal. The definition sizes the attributes, stack, slots and sprites. Transfer then lays a
 * saved record over them, and PlaceAtCurrentLocation enters the object on the lot and converts
 * words from older records. While running, the tree interpreter hands each node to RunPrimitive,
 * whose primitives reach operands through EvaluateVariable, which returns a value and, for
 * writable operands, the address to store to. Bad operands leave through RaiseObjectError, which
 * does not return. The object, its scheduler countdown and the sound player share the object id,
 * so resets must touch them together.
 */
#include "simulation/cXObject.h"

#include <algorithm>
#include <cmath>

#include "framework/SaturatedInt.h"
#include "gamedata/Careers.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/ResourceSource.h"
#include "gamedata/RoomManager.h"
#include "gamedata/SimRandom.h"
#include "resfile/ReconStream.h"
#include "resfile/TypeCode.h"
#include "simulation/MotiveEntryTable.h"
#include "simulation/NodeVariables.h"
#include "simulation/NeighborhoodOwners.h"
#include "simulation/BalloonPrimitive.h"
#include "simulation/CreationPrimitives.h"
#include "simulation/FixedObjectPrimitive.h"
#include "simulation/GamePrimitives.h"
#include "simulation/ObjectModule.h"
#include "simulation/ObjectQueryPrimitives.h"
#include "simulation/PlacementPrimitives.h"
#include "simulation/PrimitiveOpcode.h"
#include "simulation/people/PersonMotion.h"
#include "simulation/PrimProfiler.h"
#include "simulation/QueuePrimitives.h"
#include "simulation/RelationshipPrimitives.h"
#include "simulation/SoundPlayer.h"

namespace tova {

namespace {

// Records up to version 23 carry exactly eight attribute words, which Transfer moves straight to
// or from the vector. The vector must therefore never be shorter than this, whatever the
// definition asks for.
constexpr int32_t kMinAttributes = 8;
// The calendar of the simulator's clock: 30-day months, 12 a year.
constexpr int32_t kMinutesPerMonth = 30 * 24 * 60;

// Simulator globals of the clock.
enum : int32_t { kClockHour = 0, kClockDay = 1, kClockMinute = 5, kClockMonth = 7, kClockYear = 8 };

// Minutes since year 0 in the 30-day calendar. Month 1, day 2, 03:04 of year 0 gives 1 * 30 + 2 =
// 32 days, 32 * 24 + 3 = 771 hours and 771 * 60 + 4 = 46264 minutes. Only differences of two
// results are used, so it does not matter whether months and days count from 0 or 1.
int64_t Minutes(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute) {
  return ((((year * 12 + month) * 30 + day) * 24 + hour) * 60) + minute;
}

// Operand byte k (0-7) of a node.
uint8_t OperandByte(const TreeNode& node, int k) { return node.Bytes()[4 + k]; }

}  // namespace

cXObject::cXObject(ObjectDefinition* definition, ObjectModule* module) : module_(module), definition_(definition) {
  int32_t count = kMinAttributes;
  if (definition_ != nullptr) {
    // The object holds a reference to its definition for its whole life; the destructor gives it
    // back.
    definition_->AddRef();
    count = std::max<int32_t>(count, definition_->GetRecord().Word(ObjectDefinitionRecord::kWordArrayLength));
  }
  attributes_.assign(static_cast<size_t>(count), 0);
  // Expressions on words go straight to their decoded operator; RunPrimitive
  // would give them to the same code.
  SetDirectPrimitives(temps_.data(), kTempCount);
}

cXObject::~cXObject() {
  // An id of 0 means the object was never registered under one, so there are no sounds to drop for
  // it.
  if (iSoundPlayer* player = GetSoundPlayer(); player != nullptr && id_ != 0) player->ForgetObject(id_);
  // The pointer is cleared when it names this object, so that it does not dangle after the
  // destruction.
  if (inTheWay_ == this) inTheWay_ = nullptr;
  if (definition_ != nullptr) definition_->Release();
}

// ---- resets ----

void cXObject::ResetData(bool run) {
  // The words that survive a reset: the facing, the room, the value, the creation stamp and the
  // slot count. The stamp has to be here because the age is worked out from it again further down.
  static constexpr int32_t kKept[] = {kDataDirection,    kDataCreationMinute, kDataCreationHour, kDataRoom,
                                      kDataValue,        kDataCreationYear,   kDataCreationMonth, kDataCreationDay,
                                      kDataSlotCount};
  // The whole block is copied before the wipe, since the containment words are not in the kept
  // list and are still needed afterwards for SetContainment.
  const std::array<int16_t, kObjectDataWords> before = data_;
  data_.fill(0);
  for (int32_t k : kKept) data_[static_cast<size_t>(k)] = before[static_cast<size_t>(k)];
  std::fill(attributes_.begin(), attributes_.end(), 0);
  temps_.fill(0);
  data_[kDataOwnId] = id_;
  if (definition_ != nullptr) data_[kDataDefinitionWord98] = definition_->GetRecord().Word(ObjectDefinitionRecord::kDataWord58);
  // Any trees in progress are dropped and the main tree starts from its beginning. Without a
  // behavior there is nothing to push, and the stack is left alone.
  if (definition_ != nullptr && GetBehavior() != nullptr) ResetAndPush(GetBehavior(), definition_->GetFunctionTreeId(kEntryMain));
  // Containment goes back through its setter, from the copy, because the fill above has zeroed
  // both words.
  SetContainment(before[kDataContainerAtPosition], before[kDataContainment]);
  // Whole months, rounded down: 100000 minutes / 43200 gives 2 months and so 0 years.
  const int32_t months = AgeInMinutes() / kMinutesPerMonth;
  // The cap matters for months: the largest age in minutes, 2147483647, is 49710 months, which
  // would turn negative in a 16-bit word.
  data_[kDataAgeMonths] = static_cast<int16_t>(std::min(months, 32767));
  data_[kDataAgeYears] = static_cast<int16_t>(std::min(months / 12, 32767));
  // A countdown left from before the reset would otherwise be taken by the restarted tree's first
  // sleep as its own.
  if (module_ != nullptr) module_->SetCountdown(id_, static_cast<uint16_t>(kCountdownNone));
  // For a part of a multi-tile group the method ends here: its init tree, first tick and scheduler
  // bits are not handled by this base code.
  if (IsGroupPart()) return;
  RunEntryTree(kEntryInit);
  if (run) Tick();
  UpdateSchedulerBits();
}

// Writes the five clock words that MadeThisMinute compares and AgeInMinutes subtracts. With no
// clock at hand the stamp is all zeros.
void cXObject::StampCreation() {
  const int16_t* g = module_ ? module_->GetGlobals() : nullptr;
  data_[kDataCreationYear] = g ? g[kClockYear] : 0;
  data_[kDataCreationMonth] = g ? g[kClockMonth] : 0;
  data_[kDataCreationDay] = g ? g[kClockDay] : 0;
  data_[kDataCreationHour] = g ? g[kClockHour] : 0;
  data_[kDataCreationMinute] = g ? g[kClockMinute] : 0;
}

// Compares all five stamp words, so an object made at 10:05 yesterday does not match 10:05 today.
// Without a clock the answer is false.
bool cXObject::MadeThisMinute() const {
  const int16_t* g = module_ ? module_->GetGlobals() : nullptr;
  return g != nullptr && data_[kDataCreationYear] == g[kClockYear] && data_[kDataCreationMonth] == g[kClockMonth] &&
         data_[kDataCreationDay] == g[kClockDay] && data_[kDataCreationHour] == g[kClockHour] &&
         data_[kDataCreationMinute] == g[kClockMinute];
}

// The sums are 64-bit because year 32767 alone is about 17 billion minutes. Without a clock the
// age is 0.
int32_t cXObject::AgeInMinutes() const {
  const int16_t* g = module_ ? module_->GetGlobals() : nullptr;
  if (g == nullptr) return 0;
  const int64_t now = Minutes(g[kClockYear], g[kClockMonth], g[kClockDay], g[kClockHour], g[kClockMinute]);
  const int64_t made = Minutes(data_[kDataCreationYear], data_[kDataCreationMonth], data_[kDataCreationDay],
                               data_[kDataCreationHour], data_[kDataCreationMinute]);
  // A stamp ahead of the clock (a clock set back) counts as new.
  return static_cast<int32_t>(std::clamp<int64_t>(now - made, 0, INT32_MAX));
}

// Moves the object by whole tiles, 16 fine units each, so dx = 2 adds 32 to the x values. The
// point and both corners of the footprint move together to stay in step. An object off the lot is
// skipped, as its position is a marker and not a place.
void cXObject::ShiftBy(int32_t dx, int32_t dy) {
  if (!IsOnLot()) return;
  position_.x += dx * 16;
  position_.y += dy * 16;
  footprint_[0] += dx * 16;
  footprint_[2] += dx * 16;
  footprint_[1] += dy * 16;
  footprint_[3] += dy * 16;
  MarkForRedraw(true);
  if (module_ != nullptr) module_->MarkDrawOrderDirty();
}

// Brings the object back to its starting state; a value of how other than 0 does nothing. With a
// reset tree of its own the object stays where it stands and the tree does the work. Without one
// it is taken out of the world, wiped by ResetData and put back in the same spot.
void cXObject::Reset(int32_t how) {
  if (how != 0) return;
  if (HasEntryTree(kEntryReset)) {
    RunEntryTree(kEntryReset);
    // The in-use flag and use count are cleared after the reset tree has run, so the tree still
    // sees them and cannot leave them set.
    data_[kDataFlags] = static_cast<int16_t>(data_[kDataFlags] & ~kFlagInUse);
    data_[kDataUseCount] = 0;
    if (GetBehavior() != nullptr) ResetAndPush(GetBehavior(), definition_->GetFunctionTreeId(kEntryMain));
  } else {
    // Place and container are noted before the removal, because they are needed to put the object
    // back after its data has been wiped.
    const FinePoint point = position_;
    const int32_t level = level_;
    cXObject* container = data_[kDataContainment] > 0 ? GetContainer() : nullptr;
    // Containment holds the slot number plus one: 3 means slot 2. The value is only meaningful
    // when a container was found above.
    const int32_t slot = data_[kDataContainment] - 1;
    const bool wasOnLot = IsOnLot();
    RemoveFromWorld();
    // The deletion flag is tested before the wipe and again before placing, since ResetData runs
    // trees and the state may differ by then. An object being deleted must not return to the lot.
    if (!(stateFlags_ & kStateBeingDeleted)) ResetData(false);
    if (wasOnLot && !(stateFlags_ & kStateBeingDeleted)) Place(point, level, container, slot);
  }
  // Done for both ways of resetting: no pending sleep, no claim on the tutorial and no sounds may
  // outlast the reset.
  if (module_ != nullptr) {
    module_->SetCountdown(id_, static_cast<uint16_t>(kCountdownNone));
    if (module_->GetTutorialObject() == this) module_->SetTutorialObject(nullptr);
  }
  if (iSoundPlayer* player = GetSoundPlayer()) player->ForgetObject(id_);
}

// Finishes loading once Transfer has filled the object in. The order counts: the object is entered
// and moved first, old words are converted next, and only then does the load tree run, so that it
// sees current values.
void cXObject::PlaceAtCurrentLocation(int32_t version) {
  if (level_ == 0) level_ = 1;
  // The slot entries came back with the containers; the world's cell is
  // written here.
  if (IsOnLot() && data_[kDataContainment] < 0) EnterCell(nullptr, 0);
  // One off the lot keeps the box and room it was saved with: one made
  // there and never moved would otherwise come back other than it was.
  if (IsOnLot()) MoveTo(position_, level_);
  int16_t& w42 = data_[kDataPlacement];
  // Brings the placement flags of older records to the present meaning. Floor set: ground is
  // cleared. Neither set: both are set. Ground alone: left as it is.
  if (version < 32) {
    if (w42 & kPlaceOnFloor) {
      w42 = static_cast<int16_t>(w42 & ~kPlaceOnGround);
    } else if (!(w42 & kPlaceOnGround)) {
      w42 = static_cast<int16_t>(w42 | kPlaceOnFloor | kPlaceOnGround);
    }
    // Runs on the result of the step above. A record with only the old-lot flag first gains floor
    // and ground, then loses floor and old-lot, and ends with ground alone.
    if (w42 & kPlaceOldLot) w42 = static_cast<int16_t>(w42 & ~(kPlaceOnFloor | kPlaceOldLot));
    // Records this old get both movement permissions, whatever the saved word held.
    data_[kDataMovement] = static_cast<int16_t>(data_[kDataMovement] | kMovePickUp | kMoveDelete);
  }
  // A value below the depreciation floor is replaced by the full price: with a floor of 100 and a
  // price of 500, a saved 60 becomes 500 and a saved 150 stays. The master definition's figures
  // are used when there is one, otherwise the object's own.
  if (version <= 32 && definition_ != nullptr) {
    ObjectDefinition* master = definition_->GetMasterDefinition();
    if (master == nullptr) master = definition_;
    const ObjectDefinitionRecord& r = master->GetRecord();
    if (data_[kDataValue] < r.Word(ObjectDefinitionRecord::kDepreciationFloor)) {
      data_[kDataValue] = r.Word(ObjectDefinitionRecord::kPrice);
    }
  }
  if (version < 35) data_[kDataSlotKinds] = 1;
  RunEntryTree(kEntryLoad);
  const bool fallback = definition_ != nullptr && definition_->GetGUID() == ObjectFolder::kMissingTypeGuid;
  // The module test comes before the shell is asked, since an object may have no module. A changed
  // definition counts only if the shell wants such objects reset.
  const bool changed = definition_ != nullptr && definition_->IsChanged() && module_ != nullptr &&
                       module_->GetShell().ResetChangedDefinitions();
  if (fallback || changed) Reset(0);
  if (changed) RunEntryTree(kEntryInit);
  UpdateSchedulerBits();
}

// Sizes everything that depends on the definition and puts the object off the lot, in no
// container. It has to run before Transfer, which reads into these vectors and enlarges them only
// when the record holds more. A missing definition gives an empty but usable object.
void cXObject::InitFromDefinition() {
  const ObjectDefinitionRecord* record = definition_ ? &definition_->GetRecord() : nullptr;
  const int32_t stack = record ? record->Word(ObjectDefinitionRecord::kStackSize) : 0;
  Reserve(stack, temps_.data(), kTempCount);

  // Entry 0 exists even without slot data, and the object slots follow it. A definition with three
  // slots gives four entries, a slot count word of 4 and valid slot numbers 0 to 2.
  slots_.assign(1, ObjectSlotEntry{});
  routingSlots_.clear();
  slotPoints_.clear();
  const int16_t slotId = record ? record->Word(ObjectDefinitionRecord::kSlotId) : 0;
  if (slotId != 0 && definition_->GetOwnSource() != nullptr) {
    std::vector<ObjectSlot> objectSlots;
    SlotLoader(definition_->GetOwnSource()).Load(slotId, &objectSlots, &routingSlots_, &slotPoints_);
    for (const ObjectSlot& s : objectSlots) slots_.push_back(ObjectSlotEntry{s.x, s.y, s.z, 0, s.heightClass});
  }
  data_[kDataContainment] = -1;
  data_[kDataSlotIndex] = -1;
  data_[kDataSlotCount] = static_cast<int16_t>(slots_.size());
  position_ = FinePoint::OffLot();
  level_ = 1;
  // A negative count is raised to 0, because the cast to size_t would turn it into an enormous
  // size.
  const int32_t sprites = record ? std::max<int16_t>(0, record->Word(ObjectDefinitionRecord::kSwitchSpriteCount)) : 0;
  dynamicSprites_.assign(static_cast<size_t>(sprites), 0);
  // With no definition the mask is -1, which has every bit set.
  floorShadow_ = definition_ ? definition_->GetNeighbourMask() : -1;
}

// Slot n is stored at entry n + 1, as entry 0 is not one of the numbered slots. A number out of
// range reads as 0, the id for no object.
int16_t cXObject::GetSlotObject(int32_t n) const {
  if (n < 0 || n >= static_cast<int32_t>(slots_.size()) - 1) return 0;
  return slots_[static_cast<size_t>(n + 1)].object;
}

// Uses the same shift by one as the getter; a number out of range is ignored without an error.
void cXObject::SetSlotObject(int32_t n, int16_t id) {
  if (n < 0 || n >= static_cast<int32_t>(slots_.size()) - 1) return;
  slots_[static_cast<size_t>(n + 1)].object = id;
}

// The error is recorded twice, in the object's own flags and in the scheduler's bits for its id,
// so the two must be changed together.
void cXObject::OnError(int16_t) {
  stateFlags_ |= kStateInError;
  if (module_ != nullptr) module_->SetStateBits(id_, kSchedInError, true);
}

// Runs one turn of the tree interpreter. The idle countdown and slot cycles advance only when that
// turn reports success, so a failed tick leaves them standing.
bool cXObject::Tick() {
  if (profiler_ != nullptr) profiler_->StartTick();
  const bool result = TreeZaz::Tick();
  if (profiler_ != nullptr) profiler_->EndTick();
  if (result) {
    if (data_[kDataIdleCountdown] > 0) --data_[kDataIdleCountdown];
    for (SlotPoint& p : slotPoints_) p.cycle.Step();
  }
  return result;
}

// Tells whether the scheduler may skip the object while it sleeps. Both the idle countdown and the
// slot cycles move only inside Tick, so an object with a running countdown, or whose first slot
// point still has steps left, has to keep ticking. Persons always do.
bool cXObject::MayDeschedule() const {
  if (IsPerson() || data_[kDataIdleCountdown] != 0) return false;
  return slotPoints_.empty() || slotPoints_.front().cycle.Remaining() == 0;
}

// Starts a tree on this object's own stack with four zero parameters. The frame is fetched after a
// successful push, so the stack object is set on the new frame and not on the caller's. The last
// argument has no effect here.
bool cXObject::PushTreeCall(Behavior* behavior, int32_t treeId, int16_t stackObject, bool) {
  const int16_t none[4] = {0, 0, 0, 0};
  if (!PushTree(behavior, none, treeId, 4)) return false;
  CurrentFrame()->stackObject = stackObject;
  return true;
}

cXObject* cXObject::StackObject(const TreeStackFrame& frame) const {
  return module_ != nullptr ? module_->GetObjectById(frame.stackObject) : nullptr;
}

// The result is never null: the error leaves the method for good, so callers use the pointer
// without a test.
cXObject* cXObject::RequireStackObject(const TreeStackFrame& frame, int16_t code) const {
  cXObject* o = StackObject(frame);
  if (o == nullptr) RaiseObjectError(code);
  return o;
}

// With a profiler attached, expressions take the profiled path too; otherwise their time would be
// missing from the figures.
int32_t cXObject::RunPrimitive(TreeStackFrame& frame, TreeNode node) {
  if (profiler_ != nullptr) return RunProfiledPrimitive(frame, node);
  // The commonest primitive by far goes straight to its code.
  if (node.Opcode() == kPrimExpression) return PrimExpression(frame, node);
  return DispatchPrimitive(node.Opcode(), frame, node);
}

int32_t cXObject::RunProfiledPrimitive(TreeStackFrame& frame, TreeNode node) {
  // A primitive that raises an error still counts its time.
  struct Timing {
    // The destructor stops the clock, so it stops on a normal return and also when an error
    // unwinds the call.
    PrimProfiler& profiler;
    int32_t opcode;
    ~Timing() { profiler.StopPrimitive(opcode); }
  } timing{*profiler_, node.Opcode()};
  profiler_->StartPrimitive(timing.opcode);
  return DispatchPrimitive(node.Opcode(), frame, node);
}

int32_t cXObject::DispatchPrimitive(uint16_t opcode, TreeStackFrame& frame, TreeNode node) {
  switch (opcode) {
    case kPrimSleep: return PrimSleep(frame, node);
    case kPrimExpression: return PrimExpression(frame, node);
    case kPrimRandomNumber: return PrimRandomNumber(frame, node);
    case kPrimBreakpoint: return PrimBreakpoint(frame, node);
    case kPrimRunFunctionalTree: return PrimRunFunctionalTree(frame, node);
    case kPrimCallNamedTree: return PrimCallNamedTree(frame, node);
    case kPrimWakeStackObject: return PrimWakeStackObject(frame, node);
    case kPrimGrab: return PlacementPrimitives::Grab(*this, frame, node);
    case kPrimDrop: return PlacementPrimitives::Drop(*this, frame, node);
    case kPrimRefresh: return PlacementPrimitives::Refresh(*this, frame, node);
    case kPrimGetDistanceTo: return ObjectQueryPrimitives::GetDistanceTo(*this, frame, node);
    case kPrimGetDirectionTo: return ObjectQueryPrimitives::GetDirectionTo(*this, frame, node);
    case kPrimFindBestObjectForFunction: return ObjectQueryPrimitives::FindBestObjectForFunction(*this, frame, node);
    case kPrimFindLocation: return PlacementPrimitives::FindLocation(*this, frame, node);
    case kPrimRemoveObject: return PlacementPrimitives::RemoveObject(*this, frame, node);
    case kPrimSetToNext: return ObjectQueryPrimitives::SetToNext(*this, frame, node);
    case kPrimTestObjectType: return ObjectQueryPrimitives::TestObjectType(*this, frame, node);
    case kPrimMoveSlotContents: return PlacementPrimitives::MoveSlotContents(*this, frame, node);
    case kPrimSnap: return PlacementPrimitives::Snap(*this, frame, node);
    case kPrimCreateObjectInstance: return CreationPrimitives::CreateObjectInstance(*this, frame, node);
    case kPrimRelationship: return RelationshipPrimitives::Relationship(*this, frame, node);
    case kPrimPlaceFixedObject: return FixedObjectPrimitive::PlaceFixedObject(*this, frame, node);
    case kPrimSetBalloon: return BalloonPrimitive::SetBalloon(*this, frame, node);
    case kPrimStackRelationship: return RelationshipPrimitives::StackRelationship(*this, frame, node);
    case kPrimTutorial: return GamePrimitives::Tutorial(*this, frame, node);
    case kPrimShowString: return GamePrimitives::ShowString(*this, frame, node);
    case kPrimAlterBudget: return GamePrimitives::AlterBudget(*this, frame, node);
    case kPrimFindLowestMotives: return GamePrimitives::FindLowestMotives(*this, frame, node);
    case kPrimAddMenuInteraction: return GamePrimitives::AddMenuInteraction(*this, frame, node);
    case kPrimHighlightUI: return GamePrimitives::HighlightUI(*this, frame, node);
    case kPrimShowStackObject: return GamePrimitives::ShowStackObject(*this, frame, node);
    case kPrimGlobalCall: return QueuePrimitives::GlobalCall(*this, frame, node);
    case kPrimPushInteraction: return QueuePrimitives::PushInteraction(*this, frame, node);
    case kPrimPlaySound: return QueuePrimitives::PlaySound(*this, frame, node);
    case kPrimDialog: return QueuePrimitives::Dialog(*this, frame, node);
    case kPrimStopSounds: return QueuePrimitives::StopSounds(*this, frame, node);
    case kPrimMakeNewCharacter: return QueuePrimitives::MakeNewCharacter(*this, frame, node);
    // The other primitives arrive with the placement, interaction, queue,
    // relationship and interface code; persons take their own opcodes.
    default: RaiseObjectError(kErrIllegalPrimitive);
  }
}

// ---- the saved record ----

uint32_t cXObject::GetTypeCode() const { return TypeCode("XOBJ"); }

void cXObject::TransferPositionBlock(ReconStream& s, int32_t version) {
  // The box (smallest x, smallest y, largest x, largest y), the point, the
  // level, the old id, the direction, old state flags.
  int32_t box[4] = {footprint_[2], footprint_[3], footprint_[0], footprint_[1]};
  // The record holds the two corners in the opposite order to memory: a footprint of {1, 2, 3, 4}
  // is written as 3, 4, 1, 2 and swapped back on reading. The point is likewise stored y first.
  s.SerializeLongs(box, 4);
  int32_t point[2] = {position_.y, position_.x};
  s.SerializeLongs(point, 2);
  if (version >= 25) s.SerializeLongs(&level_, 1);
  // The id, the level and the state flags each exist only in certain record versions. Testing for
  // the wrong version would shift every field after it.
  if (version < 47) s.SerializeShorts(&id_, 1);
  s.SerializeShorts(&data_[kDataDirection], 1);
  if (version == 55) s.SerializeLongs(&stateFlags_, 1);
  if (s.IsReading()) {
    footprint_ = {box[2], box[3], box[0], box[1]};
    position_ = FinePoint{point[1], point[0]};
    // A point far beyond the grid can only be damage: the object is off the
    // lot, and nothing computes with the wild value.
    constexpr int32_t kFar = 16 * kLotGridSize * 2;
    // Accepts coordinates up to twice the grid's width in fine units, on either side of zero, and
    // treats anything beyond as off the lot with an empty footprint.
    if (position_.x < -kFar || position_.x > kFar || position_.y < -kFar || position_.y > kFar) {
      position_ = FinePoint::OffLot();
      footprint_ = {};
    }
  }
}

// One routine serves reading and writing, so the order of the calls is the record's layout and
// must not change within a version. On reading, InitFromDefinition should already have sized the
// vectors. A false result means the stream failed or a count was unusable, and the object may then
// be half filled.
bool cXObject::Transfer(ReconStream& s, int32_t version, bool replaced, BehaviorCodec& codec) {
  const bool reading = s.IsReading();
  TransferPositionBlock(s, version);

  if (version <= 10) {
    // Relies on the vector having at least eight entries, which the constructor ensures.
    s.SerializeShorts(attributes_.data(), 8);
    if (version == 0) {
      // 32 words from the first temp on: the temps, then data words 0-23.
      s.SerializeShorts(temps_.data(), kTempCount);
      s.SerializeShorts(data_.data(), 24);
      s.SerializeShorts(data_.data(), 32);
    } else {
      s.SerializeShorts(temps_.data(), kTempCount);
      s.SerializeShorts(data_.data(), 36);
    }
  } else {
    if (version >= 24) {
      // On writing this is the count that goes out; on reading the record's own count replaces it.
      int16_t count = static_cast<int16_t>(attributes_.size());
      s.SerializeShorts(&count, 1);
      if (reading) {
        // The count is checked against the stream, at two bytes a word, before it is used as a
        // size, so a damaged record cannot ask for more than it holds.
        if (count < 0 || !s.CheckCount(count, 2)) return false;
        // The vector grows to fit the record but never shrinks. If the definition has 12
        // attributes and the record 8, the first 8 are read and the other 4 keep their values.
        if (count > AttributeCount()) attributes_.resize(static_cast<size_t>(count), 0);
      }
      s.SerializeShorts(attributes_.data(), std::min<int32_t>(count, AttributeCount()));
    } else {
      s.SerializeShorts(attributes_.data(), 8);
    }
    s.SerializeShorts(temps_.data(), kTempCount);
    s.SerializeShorts(data_.data(), kObjectDataWords);
  }
  // One word that is written as 0 and dropped on reading; it has to stay for the fields after it
  // to line up.
  int16_t zero = 0;
  s.SerializeShorts(&zero, 1);
  if (s.Failed()) return false;
  if (!TreeZaz::Transfer(s, version, codec)) return false;
  // Versions 5 and 6 are passed on as 0; from 7 on the real number is given.
  if (version >= 5) keyedArrays_.Reconstitute(s, version >= 7 ? version : 0);
  // These words of older records are not carried over, here and in the next line; they start from
  // zero.
  if (reading && version < 13) data_[9] = data_[10] = 0;
  if (reading && version < 34) data_[16] = data_[17] = 0;
  if (version >= 5) {
    int16_t count = static_cast<int16_t>(slots_.size());
    s.SerializeShorts(&count, 1);
    if (reading) {
      // Each slot takes four bytes in the record: a word written as 0 and ignored on reading, then
      // the id of the object in the slot.
      if (count < 0 || !s.CheckCount(count, 4)) return false;
      if (count > static_cast<int16_t>(slots_.size())) slots_.resize(static_cast<size_t>(count));
    }
    for (int32_t i = 0; i < count && !s.Failed(); ++i) {
      int16_t words[2] = {0, slots_[static_cast<size_t>(i)].object};
      s.SerializeShorts(words, 2);
      if (reading) slots_[static_cast<size_t>(i)].object = words[1];
    }
  }
  // Set after the slots are read, since reading may have enlarged the vector beyond what the
  // definition gave.
  if (reading && version < 52) data_[kDataSlotCount] = static_cast<int16_t>(slots_.size());
  if (version >= 27) {
    int16_t count = static_cast<int16_t>(dynamicSprites_.size());
    s.SerializeShorts(&count, 1);
    if (reading) {
      if (count < 0 || !s.CheckCount(count, 2)) return false;
      if (count > static_cast<int16_t>(dynamicSprites_.size())) dynamicSprites_.resize(static_cast<size_t>(count));
    }
    s.SerializeShorts(dynamicSprites_.data(), std::min<int32_t>(count, static_cast<int32_t>(dynamicSprites_.size())));
  }
  // When the definition was replaced, the saved facing is dropped and the object takes direction
  // 0.
  if (reading && replaced) data_[kDataDirection] = 0;
  return !s.Failed();
}

// ---- operand access ----

int16_t cXObject::ReadDefinitionExtra(cXObject& object, int32_t index, int16_t** address) {
  // These values belong to the definition, through its folder, and not to the object. Writing
  // through the returned address therefore changes them for the other objects of that definition
  // too. Without a folder the count is 0, so any index raises the error before the folder is used.
  ObjectDefinition* d = object.definition_;
  ObjectFolder* folder = d ? d->GetOwner() : nullptr;
  const int32_t count = folder ? folder->GetTypeAttributeCount(*d) : 0;
  if (index < 0 || index >= count) RaiseObjectError(kErrTypeAttributeIndex);
  int16_t* values = folder->GetTypeAttributes(*d);
  if (values == nullptr) RaiseObjectError(kErrTypeAttributeIndex);
  if (address) *address = &values[index];
  return values[index];
}

// The general operand read. A caller that means to write passes address and motive: a writable
// word sets address, a motive sets motive, and a read-only operand leaves both null, which the
// caller must treat as an error. The pointers lead into live storage and are meant for use at
// once, not for keeping.
int16_t cXObject::EvaluateVariable(int32_t owner, int32_t index, int16_t** address, float** motive) {
  if (address) *address = nullptr;
  if (motive) *motive = nullptr;
  TreeStackFrame* frame = CurrentFrame();
  auto stack = [&](int16_t code) -> cXObject& {
    if (frame == nullptr) RaiseObjectError(code);
    return *RequireStackObject(*frame, code);
  };
  auto word = [&](int16_t* p) -> int16_t {
    if (address) *address = p;
    return *p;
  };
  auto temp = [&](int32_t n) -> int16_t {
    if (n < 0 || n >= kTempCount) RaiseObjectError(kErrTempOutOfRange);
    return temps_[static_cast<size_t>(n)];
  };
  auto readMotive = [&](cXObject& o, int32_t n) -> int16_t {
    float* m = o.GetMotive(n);
    if (m == nullptr) RaiseObjectError(kErrMotiveOutOfRange);
    // Motives are floats, so their location is handed out separately and a write keeps the
    // fraction. The value returned is rounded to a word.
    if (motive) *motive = m;
    // A saved lot may hold any finite motive; a word holds what it can.
    return SaturatedRound<int16_t>(*m);
  };
  auto requireMotiveIndex = [](int32_t n) {
    if (n < 0 || n >= kMotiveCount) RaiseObjectError(kErrMotiveOutOfRange);
  };
  auto requirePerson = [](cXObject& o) {
    if (!o.IsPerson()) RaiseObjectError(kErrNotAPerson);
  };
  auto personData = [&](cXObject& o, int32_t n) -> int16_t {
    if (n < 0 || n >= kPersonDataWords) RaiseObjectError(kErrPersonDataOutOfRange);
    int16_t* p = o.GetPersonData(n);
    if (p == nullptr) RaiseObjectError(kErrPersonDataOutOfRange);
    return word(p);
  };
  auto motiveTable = [&](int32_t n, int w) -> int16_t {
    std::vector<MotiveEntry>* table = SharedMotiveEntries();
    if (table == nullptr || n < 0 || n >= static_cast<int32_t>(table->size())) RaiseObjectError(kErrMotiveOutOfRange);
    MotiveEntry& e = (*table)[static_cast<size_t>(n)];
    return word(w == 0 ? &e.modifier : w == 1 ? &e.base : &e.range);
  };

  switch (owner) {
    case kOwnerMyAttribute:
      if (index < 0 || index >= AttributeCount()) RaiseObjectError(kErrAttributeOutOfRange);
      return word(&attributes_[static_cast<size_t>(index)]);
    case kOwnerStackObjAttribute: {
      cXObject& o = stack(kErrNoParameter);
      if (index < 0 || index >= o.AttributeCount()) RaiseObjectError(kErrAttributeOutOfRange);
      return word(&o.attributes_[static_cast<size_t>(index)]);
    }
    case kOwnerMyData:
      if (index < 0 || index >= kObjectDataWords) RaiseObjectError(kErrDataOutOfRange);
      // Asking for the address counts as a coming write. The object is woken because its idle
      // countdown falls only while it ticks, and a sleeping object would never work off the new
      // value.
      if (index == kDataIdleCountdown && address && module_) module_->Wake(id_);
      return word(&data_[static_cast<size_t>(index)]);
    case kOwnerStackObjData: {
      if (index < 0 || index >= kObjectDataWords) RaiseObjectError(kErrDataOutOfRange);
      cXObject& o = stack(kErrNoParameter);
      if (index == kDataIdleCountdown && address && module_) module_->Wake(o.id_);
      return word(&o.data_[static_cast<size_t>(index)]);
    }
    case kOwnerGlobal: {
      if (index < 0 || index >= kSimulatorGlobalCount) RaiseObjectError(kErrGlobalOutOfRange);
      // Globals give no address, so trees can read them here but an attempt to write one ends as a
      // read-only error.
      const int16_t* globals = module_ ? module_->GetGlobals() : nullptr;
      return globals ? globals[index] : 0;
    }
    case kOwnerLiteral: return static_cast<int16_t>(index);
    case kOwnerTemp:
      // Called for its range check alone; the value comes from the next line.
      temp(index);
      return word(&temps_[static_cast<size_t>(index)]);
    case kOwnerParam:
      if (frame == nullptr || index < 0 || index >= frame->paramCount) RaiseObjectError(kErrStackNumberOutOfRange);
      return word(&frame->Params()[index]);
    case kOwnerStackObjectId:
      if (index != 0 || frame == nullptr) RaiseObjectError(kErrStackObjectIndex);
      return word(&frame->stackObject);
    case kOwnerTempByTemp: {
      // Two steps, both checked: with index 2 and temp 2 holding 5, the operand is temp 5.
      const int32_t t = temp(index);
      temp(t);
      return word(&temps_[static_cast<size_t>(t)]);
    }
    case kOwnerMotiveTableWord2: return motiveTable(index, 2);
    case kOwnerMotiveTableWord0: return motiveTable(index, 0);
    case kOwnerMotiveTableWord1: return motiveTable(index, 1);
    case kOwnerStackObjTemp: {
      cXObject& o = stack(kErrNoParameter);
      if (index < 0 || index >= kTempCount) RaiseObjectError(kErrTempOutOfRange);
      return word(&o.temps_[static_cast<size_t>(index)]);
    }
    case kOwnerMyMotive:
      requireMotiveIndex(index);
      requirePerson(*this);
      return readMotive(*this, index);
    case kOwnerStackObjMotive: {
      requireMotiveIndex(index);
      cXObject& o = stack(kErrNoStackObject);
      requirePerson(o);
      return readMotive(o, index);
    }
    case kOwnerStackObjSlot: {
      cXObject& o = stack(kErrNoStackObject);
      if (index < 0 || index >= static_cast<int32_t>(o.slots_.size()) - 1) RaiseObjectError(kErrSlotOutOfRange);
      // Only the id is returned and no address, so an expression cannot change what a slot holds.
      return o.GetSlotObject(index);
    }
    case kOwnerStackObjMotiveByTemp: {
      const int32_t m = temp(index);
      requireMotiveIndex(m);
      cXObject& o = stack(kErrNoStackObject);
      requirePerson(o);
      return readMotive(o, m);
    }
    case kOwnerMyPersonData:
      requirePerson(*this);
      return personData(*this, index);
    case kOwnerStackObjPersonData: {
      if (index < 0 || index >= kPersonDataWords) RaiseObjectError(kErrPersonDataOutOfRange);
      cXObject& o = stack(kErrNoStackObject);
      requirePerson(o);
      return personData(o, index);
    }
    case kOwnerMySlot:
      if (index < 0 || index >= static_cast<int32_t>(slots_.size()) - 1) RaiseObjectError(kErrSlotOutOfRange);
      return GetSlotObject(index);
    case kOwnerStackObjDefinition: {
      if (index < 0 || index >= kDefinitionRecordWords) RaiseObjectError(kErrDefinitionIndex);
      cXObject& o = stack(kErrNoParameter);
      // The index counts words while the record is addressed in bytes: index 5 reads the word at
      // byte 10.
      return o.definition_ ? o.definition_->GetRecord().Word(index * 2) : 0;
    }
    case kOwnerStackObjAttributeByParam: {
      if (frame == nullptr || index < 0 || index >= frame->paramCount) RaiseObjectError(kErrStackNumberOutOfRange);
      const int32_t a = frame->Params()[index];
      cXObject& o = stack(kErrNoParameter);
      if (a < 0 || a >= o.AttributeCount()) RaiseObjectError(kErrAttributeOutOfRange);
      return word(&o.attributes_[static_cast<size_t>(a)]);
    }
    case kOwnerRoom: {
      // The room number comes from temp 0. A tile split between rooms has no single room to look
      // up, so it answers 1 for the outdoor question and 0 for anything else.
      const int16_t room = temps_[0];
      if (room == kSplitTileRoom) return index == 1 ? 1 : 0;
      RoomManager* rooms = RoomManager::Current();
      Room* r = rooms ? rooms->FindRoom(room) : nullptr;
      if (r == nullptr) RaiseObjectError(kErrBadRoomId);
      switch (index) {
        // Light is given in hundredths: 0.75 reads as 75. The result is held within a word's
        // range.
        case 0: return SaturatedInt<int16_t>(r->GetEffectiveLight() * 100.0f);
        case 1: return r->IsOutdoors() ? 1 : 0;
        case 2: return static_cast<int16_t>(r->GetLevel());
        case 3: return static_cast<int16_t>(r->GetTileCount());
        default: RaiseObjectError(kErrBadRoomValue);
      }
    }
    case kOwnerNeighborhoodValue:
    case kOwnerNeighborhoodGlobal:
    case kOwnerNeighborPersonData:
    case kOwnerNeighborDefinition: return ReadNeighborhoodOwner(owner, index, frame ? frame->stackObject : 0);
    case kOwnerLocal:
      if (frame == nullptr || index < 0 || index >= frame->localCount) RaiseObjectError(kErrStackNumberOutOfRange);
      return word(&frame->Locals()[index]);
    case kOwnerConstant: {
      // The operand packs a table and an element. Table 0, a table that is not found and an
      // element past its end all raise the same error.
      const ConstantOperand constant = ConstantOf(index);
      if (constant.table == 0) RaiseObjectError(kErrInvalidConstant);
      Behavior* behavior = frame ? frame->behavior : nullptr;
      const ConstantsView view = behavior ? behavior->GetConstants(constant.table, true) : ConstantsView();
      if (!view || constant.element >= view.Count()) RaiseObjectError(kErrInvalidConstant);
      return view.At(constant.element);
    }
    case kOwnerStackObjDynSpriteByTemp: {
      const int32_t d = temp(index);
      cXObject& o = stack(kErrNoParameter);
      if (d < 0 || d >= static_cast<int32_t>(o.dynamicSprites_.size())) RaiseObjectError(kErrDynamicSpriteIndex);
      return word(&o.dynamicSprites_[static_cast<size_t>(d)]);
    }
    case kOwnerMyPersonDataByTemp: {
      requirePerson(*this);
      return personData(*this, temp(index));
    }
    case kOwnerStackObjPersonDataByTemp: {
      cXObject& o = stack(kErrNoStackObject);
      requirePerson(o);
      return personData(o, temp(index));
    }
    case kOwnerJobData: {
      const cCareer* career = CareerList::Instance().FindCareer(temps_[0]);
      if (career == nullptr) RaiseObjectError(kErrCareerNotFound);
      // Temp 0 names the career and temp 1 the level, except that career -1 is read at level 0
      // whatever temp 1 holds.
      const int32_t level = temps_[0] == -1 ? 0 : temps_[1];
      int32_t value = 0;
      if (!GetCareerValue(career->levels, level, index, value)) RaiseObjectError(kErrJobDataNotFound);
      return static_cast<int16_t>(value);
    }
    case kOwnerStackObjHasEntryTree: {
      cXObject& o = stack(kErrNoParameter);
      return o.definition_ && o.definition_->GetFunctionTreeId(index) != 0 ? 1 : 0;
    }
    case kOwnerMyDefinitionExtra: return ReadDefinitionExtra(*this, index, address);
    case kOwnerStackObjDefinitionExtra: return ReadDefinitionExtra(stack(kErrNoParameter), index, address);
    default: RaiseObjectError(kErrIllegalOwner);
  }
}

// ---- primitives ----

int32_t cXObject::PrimSleep(TreeStackFrame& frame, TreeNode node) {
  // The operand names the parameter that holds the remaining ticks. An object that may be
  // descheduled hands the wait to the scheduler: 5 ticks set a countdown of 4, and once that
  // stands at 0 this node runs again and ends the sleep. Otherwise the parameter itself is counted
  // down, one per visit.
  const int32_t n = node.Operand(0);
  if (n < 0 || n >= frame.paramCount) RaiseObjectError(kErrStackNumberOutOfRange);
  int16_t& ticks = frame.Params()[n];
  if (module_ != nullptr && module_->GetCountdown(id_) == 0) {
    ticks = 0;
    // The finished countdown is cleared here, or the next sleep would find the 0 and end at once.
    module_->SetCountdown(id_, static_cast<uint16_t>(kCountdownNone));
  }
  if (ticks < 0) ticks = 0;
  if (ticks == 0) return kPrimTrue;
  if (module_ != nullptr && MayDeschedule()) {
    module_->SetCountdown(id_, static_cast<uint16_t>(ticks - 1));
  } else {
    --ticks;
  }
  return kPrimYield;
}

// Reads one side of an expression by the access kind found when the node was decoded. Parameter
// and local indexes still need a check here, since the counts belong to the running frame and are
// not known at decoding.
int16_t cXObject::ReadExpressionSide(OperandAccess access, TreeStackFrame& frame, int32_t owner, int32_t index,
                                      int16_t** address, float** motive) {
  // The fast reads check what the general read checks, in its order; a
  // temp's index was checked when the node was decoded.
  switch (access) {
    case OperandAccess::kLiteral:
      if (address) *address = nullptr;
      return static_cast<int16_t>(index);
    case OperandAccess::kTemp:
      if (address) *address = &temps_[static_cast<size_t>(index)];
      return temps_[static_cast<size_t>(index)];
    case OperandAccess::kParam:
      if (index >= frame.paramCount) RaiseObjectError(kErrStackNumberOutOfRange);
      if (address) *address = &frame.Params()[index];
      return frame.Params()[index];
    case OperandAccess::kLocal:
      if (index >= frame.localCount) RaiseObjectError(kErrStackNumberOutOfRange);
      if (address) *address = &frame.Locals()[index];
      return frame.Locals()[index];
    case OperandAccess::kGeneral: break;
  }
  return EvaluateVariable(owner, index, address, motive);
}

// Works out a comparison or an assignment on two operands. A comparison returns its outcome, which
// picks the node's exit; a plain assignment returns true. Writes go through the left side's
// address or motive pointer.
int32_t cXObject::PrimExpression(TreeStackFrame& frame, TreeNode node) {
  // Run by the interpreter, the node comes decoded and its sides are read the
  // fast way; called any other way, every side goes through the general read
  // (its frame is the interpreter's current one).
  const DecodedNode* stepping = SteppingNode(node);
  DecodedNode decodedHere;
  if (stepping == nullptr) {
    decodedHere = DecodedTree::DecodeAlone(node.Bytes());
    stepping = &decodedHere;
  }
  const DecodedNode& d = *stepping;
  const auto [leftOwner, leftIndex] = ExpressionLeft(d);
  const auto [rightOwner, rightIndex] = ExpressionRight(d);
  const int32_t op = d.expressionOp;

  // The right side is read first and by value, so its errors come before the left side's, and an
  // expression with the same variable on both sides uses the old value. It asks for no address, so
  // reading an idle countdown here wakes nobody.
  const int32_t r = ReadExpressionSide(d.right, frame, rightOwner, rightIndex, nullptr, nullptr);
  int16_t* address = nullptr;
  float* motive = nullptr;
  const int32_t l = ReadExpressionSide(d.left, frame, leftOwner, leftIndex, &address, &motive);
  // A motive on the left is held to -100 to 100 on the way out, even after a mere comparison: 95
  // plus 10 ends as 100.
  const bool clampMotive =
      leftOwner == kOwnerMyMotive || leftOwner == kOwnerStackObjMotive || leftOwner == kOwnerStackObjMotiveByTemp;
  auto finish = [&](int32_t result) {
    if (clampMotive && motive != nullptr) *motive = std::clamp(*motive, -100.0f, 100.0f);
    return result;
  };
  // Arithmetic is done in int; the low 16 bits are stored.
  auto store = [&](int32_t v) { *address = static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF); };
  // Applies the operator to whichever kind of storage the left side has, in whole numbers for
  // words and in floats for motives. With neither, the operand is read-only.
  auto arithmetic = [&](auto onWord, auto onMotive) -> bool {
    if (address != nullptr) {
      store(onWord(static_cast<int32_t>(*address)));
    } else if (motive != nullptr) {
      *motive = onMotive(*motive);
    } else {
      RaiseObjectError(kErrReadOnlyWrite);
    }
    return true;
  };
  auto needWord = [&]() {
    if (address == nullptr) RaiseObjectError(kErrReadOnlyWrite);
  };
  auto bitIndex = [&]() {
    // Flags are numbered from 1, so flag 3 is mask 4 and flag 16 is the sign bit. Flag 0 is
    // accepted: it tests as false and changes nothing.
    if (r < 0 || r > 16) RaiseObjectError(kErrFlagOutOfRange);
    return r;
  };
  const float rf = static_cast<float>(r);

  switch (op) {
    // Comparisons use the word values, so a motive is compared after rounding.
    case 0: return finish(l > r);
    case 1: return finish(l < r);
    case 2: return finish(l == r);
    case 14: return finish(l >= r);
    case 15: return finish(l <= r);
    case 16: return finish(l != r);
    case 3: arithmetic([&](int32_t v) { return v + r; }, [&](float v) { return v + rf; }); return finish(kPrimTrue);
    case 4: arithmetic([&](int32_t v) { return v - r; }, [&](float v) { return v - rf; }); return finish(kPrimTrue);
    case 5: arithmetic([&](int32_t) { return r; }, [&](float) { return rf; }); return finish(kPrimTrue);
    case 6: arithmetic([&](int32_t v) { return v * r; }, [&](float v) { return v * rf; }); return finish(kPrimTrue);
    case 7:
      // The check covers motives as well. Words divide toward zero: -7 / 2 gives -3.
      if (r == 0) RaiseObjectError(kErrDivideByZero);
      arithmetic([&](int32_t v) { return v / r; }, [&](float v) { return v / rf; });
      return finish(kPrimTrue);
    case 8: {
      const int32_t bit = bitIndex();
      return finish(bit != 0 && ((l >> (bit - 1)) & 1) != 0);
    }
    case 9:
    case 10: {
      const int32_t bit = bitIndex();
      needWord();
      if (bit != 0) {
        const int32_t mask = 1 << (bit - 1);
        store(op == 9 ? (*address | mask) : (*address & ~mask));
      }
      return finish(kPrimTrue);
    }
    // Adds one, then asks whether the result is still below the right side. With a limit of 5, a 3
    // becomes 4 and gives true, and a 4 becomes 5 and gives false.
    case 11: {
      int32_t now = 0;
      float nowMotive = 0;
      arithmetic([&](int32_t v) { return now = v + 1; }, [&](float v) { return nowMotive = v + 1; });
      if (address == nullptr) return finish(nowMotive < rf);
      // The comparison uses the value as stored: 32767 plus one wraps to -32768 and is compared as
      // that.
      return finish(static_cast<int16_t>(now) < r);
    }
    // The counterpart that counts down: with 0 on the right, 2 becomes 1 and gives true, and 1
    // becomes 0 and gives false.
    case 17: {
      int32_t now = 0;
      float nowMotive = 0;
      arithmetic([&](int32_t v) { return now = v - 1; }, [&](float v) { return nowMotive = v - 1; });
      // A motive is compared before finish clamps it, so the test sees the full result of the
      // step.
      if (address == nullptr) return finish(nowMotive > rf);
      return finish(static_cast<int16_t>(now) > r);
    }
    case 12:
      needWord();
      if (r == 0) RaiseObjectError(kErrDivideByZero);
      // Signs are dropped on both sides, so the result is never negative: -7 and 3 give 1.
      store(std::abs(l) % std::abs(r));
      return finish(kPrimTrue);
    case 13:
      needWord();
      store(l & r);
      return finish(kPrimTrue);
    default: RaiseObjectError(kErrBadOperator);
  }
}

int32_t cXObject::PrimRandomNumber(TreeStackFrame&, TreeNode node) {
  const NodeVariable range = RandomLimit(node);
  // The limit is taken as unsigned, so a word of -1 means 65535. A limit of 10 yields 0 to 9.
  const auto limit = static_cast<uint16_t>(EvaluateVariable(range.owner, range.index, nullptr, nullptr));
  if (limit == 0) RaiseObjectError(kErrRandomRangeZero);
  int16_t* address = nullptr;
  float* motive = nullptr;
  const NodeVariable target = RandomTarget(node);
  // The target is resolved before a number is drawn, so a bad target operand raises its error
  // without using one up. The value read is ignored; only the pointers matter.
  EvaluateVariable(target.owner, target.index, &address, &motive);
  const uint32_t value = NextRandom() % limit;
  if (address != nullptr) {
    *address = static_cast<int16_t>(value);
  } else if (motive != nullptr) {
    *motive = static_cast<float>(value);
  } else {
    RaiseObjectError(kErrReadOnlyWrite);
  }
  return kPrimTrue;
}

int32_t cXObject::PrimBreakpoint(TreeStackFrame&, TreeNode node) {
  const NodeVariable tested = BreakpointTest(node);
  // A nonzero operand stops the tree by way of the error path; zero lets it run on.
  if (EvaluateVariable(tested.owner, tested.index, nullptr, nullptr) != 0) RaiseObjectError(kErrTreeBreak);
  return kPrimTrue;
}

int32_t cXObject::PrimRunFunctionalTree(TreeStackFrame& frame, TreeNode node) {
  // Turns the operand into an entry number: kind 0 is entry 18 and kind 10 is entry 14. The order
  // belongs to the saved trees and must stay as it is.
  static constexpr int16_t kEntries[15] = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 14, 28, 16, 17, 29};
  cXObject* stackObject = RequireStackObject(frame, kErrNoStackObject);
  const int32_t kind = node.Operand(0);
  if (kind < 0 || kind >= 15 || stackObject->definition_ == nullptr) return kPrimFalse;
  const int16_t tree = stackObject->definition_->GetFunctionTreeId(kEntries[kind]);
  if (tree == 0) return kPrimFalse;
  const bool flag = (OperandByte(node, 2) & 1) != 0;
  // The stack object's tree runs on this object's stack. On success the node asks to be visited
  // again instead of finishing; a failed push counts as false.
  return PushTreeCall(stackObject->GetBehavior(), tree, stackObject->id_, flag) ? kPrimAgain : kPrimFalse;
}

int32_t cXObject::PrimCallNamedTree(TreeStackFrame& frame, TreeNode node) {
  // State 1 is set only by the push at the end of this method, so this is the visit after the
  // called tree has finished, and its result becomes the node's.
  if (frame.primitiveState == 1) return LastResult() ? kPrimTrue : kPrimFalse;
  Behavior* behavior = frame.behavior;
  ResourceSource* file = nullptr;
  if (behavior != nullptr) file = NamedTreeFromSemiGlobal(node) ? behavior->SemiGlobalFile() : behavior->OwnFile();
  const std::optional<std::string> name =
      file ? file->GetString(NamedTreeTable(node), NamedTreeNumber(node)) : std::nullopt;
  // A missing file, a missing string and an empty name are all a plain false and not an error, as
  // is a name the target does not have.
  if (!name || name->empty()) return kPrimFalse;
  const int32_t mode = OperandByte(node, 5);
  if (mode > 2) RaiseObjectError(kErrBadNamedTreeCall);
  cXObject* stackObject = RequireStackObject(frame, kErrNoStackObject);
  Behavior* target = stackObject->GetBehavior();
  const int16_t tree = target ? target->LocateTree(*name) : 0;
  if (tree == 0) return kPrimFalse;
  const int16_t none[4] = {0, 0, 0, 0};
  // Mode 0 runs the tree to its end on this object, mode 1 does so on the stack object, and mode 2
  // pushes it on this object's stack and waits for it over later visits.
  if (mode == 0) return RunTree(target, stackObject->id_, tree, none) ? kPrimTrue : kPrimFalse;
  if (mode == 1) return stackObject->RunTree(target, stackObject->id_, tree, none) ? kPrimTrue : kPrimFalse;
  // The index is kept because the frame reference may no longer be valid after the push.
  const int32_t frameIndex = FrameCount() - 1;
  if (!PushTreeCall(target, tree, stackObject->id_, false)) return kPrimFalse;
  // The push may have moved the frames.
  FrameAt(frameIndex)->primitiveState = 1;
  return kPrimAgain;
}

// Ends the stack object's wait early by acting on the node it has stopped at. An object with no
// running tree, or one stopped at some other primitive, is left alone and the answer is still
// true.
int32_t cXObject::PrimWakeStackObject(TreeStackFrame& frame, TreeNode) {
  cXObject* o = RequireStackObject(frame, kErrNoStackObject);
  TreeStackFrame* top = o->OwnRunTop();
  if (top == nullptr) return kPrimTrue;
  const TreeView tree = top->Tree();
  if (!tree.HasNode(top->node)) return kPrimTrue;
  const uint16_t opcode = tree.Node(top->node).Opcode();
  if (opcode == kPrimSleep) {
    if (top->paramCount > 0) top->Params()[0] = 0;
    // PrimSleep takes a countdown of 0 as the end of the wait, so the sleeper goes on at its next
    // run.
    if (module_ != nullptr) module_->SetCountdown(o->id_, 0);
  } else if (opcode == kPrimIdleForInput) {
    // For this wait only the parameter is cleared; the scheduler's countdown is not touched.
    if (top->paramCount > 0) top->Params()[0] = 0;
  }
  return kPrimTrue;
}

}  // namespace tova
