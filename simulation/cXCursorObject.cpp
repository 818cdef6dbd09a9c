// cXCursorObject: carrying an object (or group) around the lot, trying it
// at each point and in the slots of what stands there, and putting it down.
#include "simulation/cXCursorObject.h"

#include <memory>
#include <vector>

#include "gamedata/CommandIds.h"
#include "resfile/TypeCode.h"
#include "simulation/ObjectModule.h"
#include "simulation/Direction8.h"

namespace tova {

namespace {

constexpr uint32_t kStateHeld = 0x1;
// Slot kind n is tested as bit n - 1, so this value, 8, stands for kind 4 alone.
constexpr int16_t kKindCounterOnly = 1 << 3;

}  // namespace

cXCursorObject::cXCursorObject(ObjectDefinition* definition, cXCursorObject* lead, ObjectModule* module)
    : cXMTObject(definition, lead, module) {}

uint32_t cXCursorObject::GetTypeCode() const { return TypeCode("CURS"); }

// Makes one cursor part for each part of the carried group, the first leading the others, then
// pairs them index by index. Everything that can refuse comes before the object is picked up, so
// an answer of 0 leaves it where it stood.
int16_t cXCursorObject::AttachToCursor(ObjectModule& module, int16_t carriedId, ObjectDefinition* cursorDefinition,
                                       int32_t level) {
  if (level == 0) level = 1;
  std::vector<cXObject*> carried;
  if (carriedId != 0) {
    cXObject* wanted = module.GetObjectById(carriedId);
    if (wanted == nullptr) return 0;
    wanted->GetGroup(carried);
    if (!carried.front()->CanPickUp()) return 0;
  }
  std::vector<cXCursorObject*> made;
  const size_t count = carried.empty() ? 1 : carried.size();
  for (size_t i = 0; i < count; ++i) {
    auto cursor = std::make_unique<cXCursorObject>(cursorDefinition, made.empty() ? nullptr : made.front(), &module);
    cXCursorObject* c = cursor.get();
    if (module.AddObject(std::move(cursor), 0, false) == 0) {
      // The cursor that failed was moved into AddObject, so only the parts made before it are
      // dealt with here, through their lead.
      if (!made.empty()) module.RemoveObject(made.front()->GetId());
      return 0;
    }
    c->InitFromDefinition();
    made.push_back(c);
  }
  cXCursorObject* lead = made.front();
  // Start of a bare cursor; at 16 fine units to a tile this is 8 tiles along both axes.
  FinePoint point{128, 128};
  int16_t answer = lead->GetId();
  if (!carried.empty()) {
    cXObject* carriedLead = carried.front();
    // Point, level and container are read before PickUp, which takes the object away from them.
    point = carriedLead->GetPosition();
    level = carriedLead->IsOnLot() ? carriedLead->GetLevel() : level;
    if (cXObject* container = carriedLead->GetContainer()) {
      lead->formerContainer_ = container->GetId();
      // Containment positions count from 1 and slots from 0, so position 1 is stored as slot 0.
      lead->formerSlot_ = static_cast<int16_t>(carriedLead->GetContainmentPosition() - 1);
    }
    for (size_t i = 0; i < carried.size(); ++i) {
      made[i]->carried_ = carried[i];
      // The caller may have named a part other than the lead, so the answer is the cursor part
      // paired with that very id.
      if (carried[i]->GetId() == carriedId) answer = made[i]->GetId();
    }
    carriedLead->PickUp();
  }
  // Needs the carried_ links made above: it copies direction and rotation step through them, and
  // Place then works with the turned offsets.
  lead->ResetData(false);
  if (lead->CanPlace(point, level, nullptr, 0)) lead->Place(point, level, nullptr, 0);
  for (cXCursorObject* c : made) c->SetStateFlags(c->GetStateFlags() | kStateCreated);
  if (iLotView* view = module.GetView()) view->SetCursorObject(lead->GetId());
  Broadcast(cmd::kObjectCreated, lead->GetId());
  return answer;
}

int16_t cXCursorObject::AttachNewObjectToCursor(ObjectModule& module, ObjectDefinition* definition,
                                                ObjectDefinition* cursorDefinition, int32_t level) {
  const int16_t id = module.CreateObject(definition);
  if (id == 0) return 0;
  const int16_t cursor = AttachToCursor(module, id, cursorDefinition, level);
  // The object exists only for this cursor, so a refused attach deletes it again rather than
  // leaving it in the module without a place.
  if (cursor == 0) {
    module.DeleteObject(id);
    return 0;
  }
  static_cast<cXCursorObject*>(module.GetObjectById(cursor))->SetPurchase(true);
  return cursor;
}

// Marks every part, whichever part it is called on; Move reads the mark on the lead.
void cXCursorObject::SetPurchase(bool purchase) {
  for (cXMTObject* p = GetLead(); p != nullptr; p = p->GetNextPart()) {
    static_cast<cXCursorObject*>(p)->priceToPay_ = purchase;
  }
}

cXObject* cXCursorObject::CarriedLead() const {
  const cXCursorObject* lead = static_cast<const cXCursorObject*>(GetLead());
  return lead->carried_;
}

void cXCursorObject::ResetData(bool run) {
  // The base reset comes first so that the carried object's direction, copied below, has the last
  // word. On a part that is not the lead, the base hands over to the lead's own ResetData, and the
  // loop here then repeats the same copy harmlessly.
  cXMTObject::ResetData(run);
  for (cXMTObject* p = GetLead(); p != nullptr; p = p->GetNextPart()) {
    cXObject* carried = static_cast<cXCursorObject*>(p)->carried_;
    if (carried == nullptr) continue;
    p->SetData(kDataRotationStep, carried->GetData(kDataRotationStep));
    p->SetData(kDataDirection, carried->GetData(kDataDirection));
    carried->SetStateFlags(carried->GetStateFlags() | kStateHeld);
  }
  // Must follow the copying, because the offsets are turned by the lead's direction.
  UpdateOffsets();
}

// Copies the unturned offsets of the carried parts, then lets the base turn them. A carried object
// that is no group part leaves the cursor's offsets alone.
void cXCursorObject::UpdateOffsets() {
  // The parts stand as the carried parts do.
  for (cXMTObject* p = GetLead(); p != nullptr; p = p->GetNextPart()) {
    cXObject* carried = static_cast<cXCursorObject*>(p)->carried_;
    if (carried != nullptr && carried->IsGroupPart()) {
      auto* part = static_cast<cXMTObject*>(carried);
      p->SetOffsets(part->OffsetY(), part->OffsetX(), part->OffsetLevel());
    }
  }
  cXMTObject::UpdateOffsets();
}

// Tests only the cursor's own tile and ignores container and slot. Whether the carried object fits
// is decided later, in Move, so the cursor can stand where its load cannot.
bool cXCursorObject::CanPlace(FinePoint point, int32_t level, cXObject*, int32_t) {
  iLotWorld* world = GetModule() ? GetModule()->GetWorld() : nullptr;
  const TileLocation tile = TileLocation::FromFine(point, level);
  const bool fits = world != nullptr && !point.IsOffLot() && !tile.IsOutsideBounds(world->GetBounds());
  SetPlaceFailureCode(fits ? kPlaceOk : kPlaceBorder);
  return fits;
}

void cXCursorObject::RemoveFromWorld() {
  // Cursor parts never stand in a world cell: leaving is forgetting the
  // point.
  for (cXMTObject* p = GetLead(); p != nullptr; p = p->GetNextPart()) {
    // Marked while the part still has its old point. The lead's lastPoint_ is left alone, which
    // lets DropOrDeleteCarried use it after this call.
    p->MarkForRedraw(true);
    p->SetPosition(FinePoint::OffLot());
  }
}

// The point is meant for this part, so the lead's point is found by taking off this part's turned
// offset: with RotatedX() 1 and x 136 the lead goes to 120. An off-lot point is passed on
// unchanged, since subtracting from it would spoil the marker.
void cXCursorObject::Place(FinePoint point, int32_t level, cXObject*, int32_t) {
  cXCursorObject* lead = CursorLead();
  const FinePoint leadPoint{point.x - RotatedX() * 16, point.y - RotatedY() * 16};
  lead->Move(point.IsOffLot() ? point : leadPoint, level);
}

// Call it on the lead only: the loop starts at this part, and carried_, lastPoint_ and the target
// slot are read from it. It moves the cursor parts, then tries the carried object directly at the
// point, then in a slot there, and records the outcome in carriedPlaced_ and the failure code.
void cXCursorObject::Move(FinePoint point, int32_t level) {
  // A slot found earlier belongs to one point and level. Staying there, as Rotate does, keeps it
  // for the new test; going elsewhere forgets it.
  if (!(point == lastPoint_) || level != lastLevel_) {
    targetContainer_ = 0;
    targetSlot_ = 0;
  }
  for (cXMTObject* p = this; p != nullptr; p = p->GetNextPart()) {
    p->MarkForRedraw(true);
    p->SetPosition(point.IsOffLot() ? point : FinePoint{point.x + p->RotatedX() * 16, point.y + p->RotatedY() * 16});
    p->SetLevel(level + p->RotatedLevel());
  }
  lastPoint_ = point;
  lastLevel_ = level;
  cXObject* carried = carried_;
  // A bare cursor has nothing that could fail to fit, so it counts as placed.
  if (carried == nullptr) {
    carriedPlaced_ = true;
    SetPlaceFailureCode(kPlaceOk);
    return;
  }
  cXObject* container = targetContainer_ != 0 ? GetModule()->GetObjectById(targetContainer_) : nullptr;
  // Asked again where it already stands, the object is tested as lifted: a
  // door or window would meet its own opening in the wall as a side taken.
  if (carried->IsOnLot() && carried->GetPosition() == point && carried->GetLevel() == level &&
      carried->GetContainer() == container)
    carried->RemoveFromWorld();
  bool fits = carried->CanPlaceAt(point, level, container, targetSlot_);
  // The test ran on the carried object but the code is read through the cursor, so this relies on
  // the code being shared between objects. It is copied at once because the slot tries below can
  // overwrite it.
  int32_t code = PlaceFailureCode();
  // Only an overlap can be solved by a slot, and only for a single object, as groups refuse all
  // containers.
  if (!fits && code == kPlaceOverlap && !carried->IsGroupPart()) {
    fits = FindContainerTarget(*carried, point, level);
    if (fits) {
      container = GetModule()->GetObjectById(targetContainer_);
      TurnToContainer(*carried, *container, point, level);
    } else {
      // An object whose one allowed slot kind is the counter kind gets its own message; other
      // mixes of kinds report a plain overlap.
      code = carried->GetData(kDataSlotKinds) == kKindCounterOnly ? kPlaceCounterOnly : kPlaceOverlap;
    }
  }
  if (!fits) {
    carriedPlaced_ = false;
    // Without this the object would go on standing at the last point where it fitted.
    if (carried->IsOnLot()) carried->RemoveFromWorld();
    SetPlaceFailureCode(code);
    return;
  }
  carried->Place(point, level, container, targetSlot_);
  code = kPlaceOk;
  carriedPlaced_ = true;
  // Price is checked after placing, so an object that costs too much still stands at the point,
  // but with carriedPlaced_ false dropping the cursor deletes it. A value equal to the funds is
  // accepted: 500 against 500 passes, 501 does not.
  if (priceToPay_ && carried->GetData(kDataValue) > GetModule()->GetShell().FamilyFunds()) {
    code = kPlaceCannotAfford;
    carriedPlaced_ = false;
  }
  SetPlaceFailureCode(code);
}

// Takes the first match in stack order, then slot order, and writes the target fields only on
// success.
bool cXCursorObject::FindContainerTarget(cXObject& carried, FinePoint point, int32_t level) {
  std::vector<cXObject*> stack;
  GetModule()->ObjectsInCell(TileLocation::FromFine(point, level), stack);
  const int16_t kinds = carried.GetData(kDataSlotKinds);
  for (cXObject* o : stack) {
    if (o == &carried) continue;
    for (int32_t n = 0; n < o->SlotCount(); ++n) {
      const int32_t kind = o->GetSlotKind(n);
      // Kinds below 1 are skipped before the shift, which would otherwise be negative. A mask of 5
      // has bits 0 and 2 set and so accepts slot kinds 1 and 3.
      if (kind < 1 || !(kinds & (1 << (kind - 1)))) continue;
      if (carried.CanPlaceAt(point, level, o, n)) {
        targetContainer_ = o->GetId();
        targetSlot_ = static_cast<int16_t>(n);
        return true;
      }
    }
  }
  return false;
}

// Faces the carried object the way its container faces. If the container is part of a group, the
// quarter turns from its direction are tried in order, and when all four front tiles are occupied
// the cursor's own direction is used.
void cXCursorObject::TurnToContainer(cXObject& carried, cXObject& container, FinePoint point, int32_t level) {
  int32_t direction = container.GetData(kDataDirection);
  if (container.IsGroupPart()) {
    // The first of four directions whose front tile is free.
    const TileLocation tile = TileLocation::FromFine(point, level);
    bool found = false;
    for (int32_t i = 0; i < 4 && !found; ++i) {
      const int32_t d = WrapDirection(direction + 2 * i);
      TileLocation front = tile;
      front.x = static_cast<int8_t>(tile.x + kGridSteps[d].dx);
      front.y = static_cast<int8_t>(tile.y + kGridSteps[d].dy);
      std::vector<cXObject*> there;
      GetModule()->ObjectsInCell(front, there);
      if (there.empty()) {
        direction = d;
        found = true;
      }
    }
    if (!found) direction = GetData(kDataDirection);
  }
  carried.SetData(kDataDirection, static_cast<int16_t>(direction));
  SetData(kDataDirection, static_cast<int16_t>(direction));
}

// A carried object turns by its own rules and may end up unturned, so the cursor parts copy the
// direction it reached rather than working it out. A bare cursor turns by steps times its rotation
// step.
void cXCursorObject::Rotate(int32_t steps) {
  cXCursorObject* lead = CursorLead();
  cXObject* carried = lead->carried_;
  if (carried != nullptr) {
    carried->Rotate(steps);
    for (cXMTObject* p = lead; p != nullptr; p = p->GetNextPart()) {
      if (cXObject* c = static_cast<cXCursorObject*>(p)->carried_) p->SetData(kDataDirection, c->GetData(kDataDirection));
    }
  } else {
    const int32_t turn = steps * GetData(kDataRotationStep);
    for (cXMTObject* p = lead; p != nullptr; p = p->GetNextPart()) {
      p->SetData(kDataDirection, static_cast<int16_t>(WrapDirection(p->GetData(kDataDirection) + turn)));
    }
  }
  UpdateOffsets();
  // Moving to the same point tests the turned object again and keeps the target slot.
  if (lead->IsOnLot()) lead->Move(lead->lastPoint_, lead->lastLevel_);
}

// The direction is compared before each turn, so an object already facing it is not touched. The
// limit ends the search when the direction cannot be reached: a rotation step of 2 from 0 gives
// only 2, 4, 6 and 0.
void cXCursorObject::RotateTo(int32_t direction) {
  cXCursorObject* lead = CursorLead();
  for (int32_t i = 0; i < 8; ++i) {
    const cXObject* facing = lead->carried_ ? lead->carried_ : lead;
    if (facing->GetData(kDataDirection) == direction) return;
    lead->Rotate(1);
  }
}

// Clears the held flag and the pointer of every part, but neither moves nor deletes the objects.
// Callers that still need a carried object must take its pointer or id first.
void cXCursorObject::ClearLinks() {
  for (cXMTObject* p = GetLead(); p != nullptr; p = p->GetNextPart()) {
    auto* c = static_cast<cXCursorObject*>(p);
    if (c->carried_ != nullptr) c->carried_->SetStateFlags(c->carried_->GetStateFlags() & ~kStateHeld);
    c->carried_ = nullptr;
  }
}

void cXCursorObject::LetGo() {
  ClearLinks();
  if (iLotView* view = GetModule()->GetView()) view->SetCursorObject(0);
}

// Ends the carrying according to the last Move: an object that was placed is activated and put
// down for good at the last point or slot, any other is deleted. The cursor parts themselves stay
// in the module.
void cXCursorObject::DropOrDeleteCarried() {
  cXCursorObject* lead = CursorLead();
  ObjectModule* module = GetModule();
  cXObject* carried = lead->carried_;
  if (carried != nullptr) {
    RemoveFromWorld();
    if (lead->carriedPlaced_) {
      // Has to run before ClearLinks, which drops the pointers this loop follows.
      for (cXMTObject* p = lead; p != nullptr; p = p->GetNextPart()) {
        if (cXObject* c = static_cast<cXCursorObject*>(p)->carried_) module->SetStateBits(c->GetId(), kSchedActive, true);
      }
      ClearLinks();
      cXObject* container = lead->targetContainer_ != 0 ? module->GetObjectById(lead->targetContainer_) : nullptr;
      carried->PlaceAndNotify(lead->lastPoint_, lead->lastLevel_, container, lead->targetSlot_);
    } else {
      // The id is kept and the links are cleared before the deletion, so no cursor part is left
      // pointing at a deleted object.
      const int16_t id = carried->GetId();
      ClearLinks();
      module->DeleteObject(id);
      if (lead->CanPlace(lead->lastPoint_, lead->lastLevel_, nullptr, 0)) {
        // With nothing carried any more, this only puts the bare cursor back at its last point.
        lead->Move(lead->lastPoint_, lead->lastLevel_);
      }
    }
  }
  if (iLotView* view = module->GetView()) view->SetCursorObject(0);
}

}  // namespace tova
