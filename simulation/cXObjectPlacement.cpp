// cXObject: where an object stands. Containment (a world cell or an entry of
// a container), the footprint box, the placement test and its codes,
// placing, picking up, leaving the world, turning, the facing marks, wall
// adjacency, tile block masks, redraw marking and the free-location search.
#include <algorithm>
#include <cmath>
#include <climits>

#include "gamedata/CommandIds.h"
#include "gamedata/Commander.h"
#include "gamedata/NeighbourMask.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/TreeTableData.h"
#include "simulation/ObjectModule.h"
#include "simulation/WorldVectors.h"
#include "simulation/cXObject.h"
#include "simulation/people/PersonAnimator.h"

namespace tova {

namespace {

constexpr uint8_t kNoPoolValue = 255;
// Pool values below this need kPlaceInShallowPool, while from here up kPlaceNotInDeepPool refuses.
// FindFreeLocation passes over the tiles below it.
constexpr int32_t kDeepPool = 16;

// The % operator keeps the sign of a, so the second step brings the result into 0 to m - 1:
// Mod(-1, 4) is 3. m must be positive.
int32_t Mod(int32_t a, int32_t m) { return ((a % m) + m) % m; }

// Side bit k (0-3) to bit (k + q) mod 4; the diagonals change places on odd
// quarter turns.
int32_t TurnSides(int32_t mask, int32_t quarterTurns) {
  const int32_t q = Mod(quarterTurns, 4);
  int32_t out = 0;
  for (int32_t k = 0; k < 4; ++k) {
    // Bits wrap around: side 3 turned by one quarter becomes side 0.
    if (mask & (1 << k)) out |= 1 << ((k + q) % 4);
  }
  // One diagonal alone swaps between 0x10 and 0x20 on an odd turn; both together or none look the
  // same after any turn. Bits above 0x3F are dropped.
  int32_t diagonals = mask & 0x30;
  if (q % 2 == 1 && (diagonals == 0x10 || diagonals == 0x20)) diagonals ^= 0x30;
  return out | diagonals;
}

// The comparisons are strict, so boxes that only touch do not overlap: 0 to 16 and 16 to 32 may
// stand side by side.
bool Overlaps(const LotBox& a, const LotBox& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

// Bits leaving at the top come back at the bottom: 0x81 turned by 1 gives 0x03. With n 0 the right
// shift is by 8, which leaves nothing of the masked byte.
uint8_t RotateLeft8(uint32_t v, int32_t n) {
  n = Mod(n, 8);
  v &= 0xFF;
  return static_cast<uint8_t>(((v << n) | (v >> (8 - n))) & 0xFF);
}

}  // namespace

// ---- containment ----

cXObject* cXObject::GetContainer() const {
  // A negative containment word means the object heads its tile or is off the lot. 0 means stacked
  // behind another object of the tile, and 1 or more is the container's entry of that number.
  if (data_[kDataContainment] < 0 || module_ == nullptr) return nullptr;
  return module_->GetObjectById(data_[kDataContainerAtPosition]);
}

cXObject* cXObject::GetOutermostContainer() {
  cXObject* o = this;
  // A chain is at most as long as the lot has objects; a damaged load that
  // makes a loop ends the climb.
  for (int32_t guard = 0; guard < ObjectModule::kMaxObjectId; ++guard) {
    cXObject* c = o->GetContainer();
    // Also stops when the climb comes back to its start, so a loop through this object ends early.
    if (c == nullptr || c == this) return o;
    o = c;
  }
  return o;
}

cXObject* cXObject::GetObjectInSlot(int32_t n) const {
  const int16_t id = GetSlotObject(n);
  return id != 0 && module_ != nullptr ? module_->GetObjectById(id) : nullptr;
}

// Covers the leading entry too, so a broken tile chain is cut as well as a broken slot. Without a
// module no id can be resolved and all entries are emptied.
void cXObject::ClearDanglingSlots() {
  for (ObjectSlotEntry& e : slots_) {
    if (e.object != 0 && (module_ == nullptr || module_->GetObjectById(e.object) == nullptr)) e.object = 0;
  }
}

int32_t cXObject::GetSlotKind(int32_t n) const {
  if (n < 0 || n >= SlotCount()) return 0;
  return slots_[static_cast<size_t>(n + 1)].kind;
}

// Keeps the four containment words in step and should be the way to change them. Position 3 gives
// slot index 2; position 0 (stacked on the tile) and negative positions give slot index -1. Only
// this object's side is written, so the caller must also set the container's entry.
void cXObject::SetContainment(int16_t container, int16_t position) {
  data_[kDataContainerAtPosition] = position >= 0 ? container : 0;
  data_[kDataContainment] = position;
  data_[kDataContainer] = position >= 0 ? container : 0;
  data_[kDataSlotIndex] = static_cast<int16_t>(position > 0 ? position - 1 : -1);
}

// Takes the object out of its tile chain as from a linked list, with entry 0 as the link to the
// next. In a chain A, B, C, when B leaves, A's entry 0 becomes C and C takes B's containment. Must
// run while position_ still names the old tile, because the cell is looked up through it.
void cXObject::LeaveCell() {
  const int16_t position = data_[kDataContainment];
  // Read before the entry is cleared below, or the rest of the chain would be lost.
  const int16_t below = slots_.empty() ? 0 : slots_[0].object;
  cXObject* next = below != 0 && module_ ? module_->GetObjectById(below) : nullptr;
  if (!slots_.empty()) slots_[0].object = 0;
  const int16_t heir = next ? next->id_ : 0;
  if (position >= 0) {
    cXObject* c = GetContainer();
    // The container's entry is overwritten only if it still names this object, so a stale
    // containment word cannot throw out another object.
    if (c != nullptr && position < static_cast<int32_t>(c->slots_.size()) &&
        c->slots_[static_cast<size_t>(position)].object == id_) {
      c->slots_[static_cast<size_t>(position)].object = heir;
      if (next) next->SetContainment(c->id_, position);
    } else if (next) {
      next->SetContainment(0, -1);
    }
  } else if (IsOnLot()) {
    iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
    // The cell passes to the heir, or becomes empty with id 0. The heir then heads the tile, so
    // its containment is reset to -1.
    if (world != nullptr && world->GetObjectIdAt(GetTile()) == id_) world->SetObjectIdAt(GetTile(), heir);
    if (next) next->SetContainment(0, -1);
  }
  // Comes last, since GetContainer above still needs the old words.
  SetContainment(0, -1);
}

// Expects LeaveCell to have run: as head of a tile the object gets no new containment words and
// relies on the -1 left there. For a tile, position_ and level_ must already be the new ones.
void cXObject::EnterCell(cXObject* container, int32_t slot) {
  if (container != nullptr) {
    // A slot the container lacks leaves the object uncontained.
    if (slot < 0 || slot >= container->SlotCount()) return;
    container->slots_[static_cast<size_t>(slot + 1)].object = id_;
    SetContainment(container->id_, static_cast<int16_t>(slot + 1));
    return;
  }
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  if (world == nullptr || !IsOnLot()) return;
  const TileLocation tile = GetTile();
  cXObject* top = module_->GetObjectById(world->GetObjectIdAt(tile));
  // The cell is free or already names this object, so it becomes the head.
  if (top == nullptr || top == this) {
    world->SetObjectIdAt(tile, id_);
    return;
  }
  // Every further object at the tile sits in the leading entry of the last
  // one stacked there.
  for (int32_t guard = 0; guard < ObjectModule::kMaxObjectId; ++guard) {
    cXObject* next = top->slots_.empty() ? nullptr : module_->GetObjectById(top->slots_[0].object);
    // Stops before this object as well, so a repeated entry renews the same link instead of making
    // the object follow itself.
    if (next == nullptr || next == this) break;
    top = next;
  }
  if (top->slots_.empty()) return;
  top->slots_[0].object = id_;
  // Position 0 marks it as stacked behind top, not as lying in one of its slots.
  SetContainment(top->id_, 0);
}

void cXObject::TakeRoomOfTile() {
  const int16_t oldRoom = data_[kDataRoom];
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  int16_t room = kRoomWordOutdoors;
  if (world != nullptr && IsOnLot()) {
    // Room id 0 is stored as kRoomWordOutdoors, the same word an object off the lot gets, so the
    // comparison below sees no change between the two.
    const int16_t r = world->GetRoomId(GetTile());
    room = r != 0 ? r : kRoomWordOutdoors;
  }
  data_[kDataRoom] = room;
  // Every object counts in its room's statistics (people, lamps, the yard's
  // good objects), not only one with a room impact, and the yard is a room
  // too: both rooms are scored again.
  if (room != oldRoom && module_ != nullptr) {
    Broadcast(cmd::kObjectDeleted, static_cast<uint16_t>(CountingRoom(oldRoom)));
    Broadcast(cmd::kObjectDeleted, static_cast<uint16_t>(CountingRoom(room)));
  }
}

// Sets position, footprint and room and takes the contents along, but leaves the cell links alone;
// Place and RemoveFromWorld change those first.
void cXObject::MoveTo(FinePoint point, int32_t level) {
  position_ = point;
  level_ = level;
  const LotBox box = FootprintAt(point, data_[kDataDirection]);
  // footprint_ lists the two maxima first, unlike LotBox, so the order here matters.
  footprint_ = {box.maxX, box.maxY, box.minX, box.minY};
  TakeRoomOfTile();
  for (int32_t n = 0; n < SlotCount(); ++n) {
    // Only what this object really holds moves with it (a damaged load may
    // name other objects in its slots).
    cXObject* inside = GetObjectInSlot(n);
    // The recursion carries what lies in the held objects too. Entry 0 is no slot, so objects
    // stacked on the same tile stay where they are.
    if (inside != nullptr && inside != this && inside->GetContainer() == this) inside->MoveTo(point, level);
  }
  // Marking only this object is enough, since the contents have marked themselves in their own
  // MoveTo.
  MarkForRedraw(true);
  if (module_ != nullptr) module_->MarkDrawOrderDirty();
}

// ---- the footprint and what blocks ----

LotBox cXObject::FootprintAt(FinePoint point, int32_t direction) const {
  const ObjectDefinitionRecord* record = definition_ ? &definition_->GetRecord() : nullptr;
  int32_t size = record ? record->Word(ObjectDefinitionRecord::kFootprintSize) : 0;
  // No definition or a size of 0 means a whole tile: at x 24 the box runs from 16 to 32.
  if (size == 0) size = 16;
  // A carried person shrinks to a point.
  if (IsPerson() && IsCarried()) size = 0;
  const int32_t h = size / 2;
  LotBox box{point.x - h, point.x + h, point.y - h, point.y + h};
  // Four insets of 0 to 15, four bits apiece. The unsigned cast stops a negative word from filling
  // the upper bits.
  const int32_t insets = record ? static_cast<uint16_t>(record->Word(ObjectDefinitionRecord::kInsets)) : 0;
  if (insets == 0) return box;
  // Turns the insets with the object. With insets 0x0004, direction 0 gives q 4 and raises minX by
  // 4, while direction 2 gives q 3 and the same inset lowers maxY instead.
  const int32_t q = (8 - Mod(direction, 8)) / 2;
  auto inset = [&](int32_t i) { return (insets >> (4 * (i % 4))) & 15; };
  box.minX += inset(q);
  box.maxY -= inset(q + 1);
  box.maxX -= inset(q + 2);
  box.minY += inset(q + 3);
  return box;
}

// Two flags give exceptions in opposite directions: a non-blocking object blocks after all with
// kFlagBlockA, and an ordinary one lets through with kFlagBlockB. OverlapCode asks this only when
// a person is involved.
bool cXObject::Blocks() const {
  const int16_t w = data_[kDataFlags];
  if (w & kFlagNonBlocking) return (w & kFlagBlockA) != 0;
  return (w & kFlagBlockB) == 0;
}

int32_t cXObject::GetWallSideMask() const {
  // Only bits 1 and 4 count, and just one of them may be set; with both or neither the object
  // belongs to no single wall side. Value 1 starts as side mask 2, and at direction 2 it turns to
  // mask 4.
  const int16_t w = data_[kDataWallPlacement] & 5;
  const int32_t mask = w == 1 ? 2 : w == 4 ? 8 : 0;
  return mask == 0 ? 0 : TurnSides(mask, data_[kDataDirection] / 2);
}

// ---- the placement test ----

bool cXObject::CanPlace(FinePoint point, int32_t level, cXObject* container, int32_t slot) {
  // Cleared first, so a refusal without a blocking object does not name the one from an earlier
  // test.
  inTheWay_ = nullptr;
  const int32_t code = PlacementCode(point, level, container, slot);
  placeCode_ = code;
  return code == 0;
}

// The first rule broken decides the code, so the order of the tests is also the order in which
// reasons are reported. Tile rules come first, then either the container or the objects around.
int32_t cXObject::PlacementCode(FinePoint point, int32_t level, cXObject* container, int32_t slot) {
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  const int32_t size = world ? world->GetSize() : 0;
  const TileLocation tile = TileLocation::FromFine(point, level);
  const int16_t w42 = data_[kDataPlacement];
  // A missing world counts as the border, so the tests below may use world and module_ freely.
  if (world == nullptr || tile.IsOnBorder(size)) return kPlaceBorder;
  if (level < 1 || level > 3) return kPlaceBadLevel;
  if (level > 1 && (w42 & kPlaceGroundLevelOnly)) return kPlaceAboveGround;

  // Free placement lifts the tile rules only; border, level, ground-level, slot and overlap tests
  // still apply.
  if (!module_->FreePlacement()) {
    // The same lack of floor, or the same unwanted floor, has two codes, depending on whether its
    // level is the one in view.
    const bool viewed = level == module_->GetViewLevel();
    int32_t wallReason = 0;
    if (!IsPerson() &&
        !world->WallPlacementTest(point, level, data_[kDataDirection], data_[kDataWallPlacement], wallReason)) {
      // A refusal always carries a code: a wall in the way (7) unless the test named another.
      return wallReason > 0 ? wallReason : kPlaceRouting;
    }
    const bool floored = world->HasFloor(tile);
    // Above level 1 a tile needs a floor unless the object carries kPlaceNoFloorAbove.
    if (level > 1 && !(w42 & kPlaceNoFloorAbove) && !floored) return viewed ? kPlaceNoFloorViewed : kPlaceNoFloor;
    if (!(w42 & kPlaceOnWater) && level == 1 && world->HasWater(tile)) return kPlaceWater;
    // 255 is a tile without any pool value: neither pool rule speaks of it.
    const uint8_t pool = level == 1 ? world->GetPoolValue(tile) : kNoPoolValue;
    if (pool != kNoPoolValue) {
      if (pool < kDeepPool && !(w42 & kPlaceInShallowPool)) return kPlaceWater;
      if (pool >= kDeepPool && (w42 & kPlaceNotInDeepPool)) return kPlaceDeepPool;
    }
    if (!(w42 & kPlaceUnevenGround)) {
      // Four corner heights, one to a byte, and all must equal the lowest byte: 0x02020202 is
      // level, 0x02020302 is not.
      const uint32_t c = world->GetCornerHeights(tile);
      const uint32_t first = c & 0xFF;
      if (((c >> 8) & 0xFF) != first || ((c >> 16) & 0xFF) != first || ((c >> 24) & 0xFF) != first) {
        return kPlaceUneven;
      }
    }
    // A pool value of exactly kDeepPool counts as floor here, though larger ones do not.
    if (!(w42 & kPlaceOnFloor) && (floored || (level == 1 && pool == kDeepPool))) {
      return viewed ? kPlaceFloored : kPlaceFlooredOffView;
    }
    if (!(w42 & kPlaceOnGround) && level == 1 && !floored) return kPlaceUnfloored;
    const bool flag = (world->GetTileFlags(tile) & kLotTileOutside) != 0;
    // Rule 1 wants the tile flag set and rule 2 wants it clear; any other value asks nothing.
    if (data_[kDataTileFlagRule] == 1 && !flag) return kPlaceNeedsFlag;
    if (data_[kDataTileFlagRule] == 2 && flag) return kPlaceFlagForbids;
  }
  // In a slot the objects on the tile are not compared; the container's own rules replace that
  // test.
  if (container != nullptr) return ContainerCode(*container, slot);
  return OverlapCode(point, level);
}

int32_t cXObject::ContainerCode(cXObject& container, int32_t slot) {
  if ((data_[kDataFlags] & kFlagNonBlocking) || (container.data_[kDataFlags] & kFlagNonBlocking)) {
    return kPlaceNonBlockingSlot;
  }
  if (slot < 0 || slot >= container.SlotCount()) return kPlaceNoSuchSlot;
  const ObjectSlotEntry& entry = container.slots_[static_cast<size_t>(slot + 1)];
  // An entry holding this very object is free for it, so testing the place it already has does not
  // fail.
  if (entry.object != 0 && entry.object != id_) {
    inTheWay_ = container.GetObjectInSlot(slot);
    return kPlaceOverlap;
  }
  // Slots of one kind can exclude each other. If either entry sits at the centre (x 0 and y 0), an
  // object in one closes the other; two entries off the centre can both be filled.
  for (int32_t n = 0; n < container.SlotCount(); ++n) {
    const ObjectSlotEntry& other = container.slots_[static_cast<size_t>(n + 1)];
    if (n == slot || other.kind != entry.kind || other.object == 0 || other.object == id_) continue;
    const bool centred = (entry.x == 0 && entry.y == 0) || (other.x == 0 && other.y == 0);
    if (centred) {
      inTheWay_ = container.GetObjectInSlot(n);
      return kPlaceOverlap;
    }
  }
  // A size equal to the capacity still fits.
  if (container.data_[kDataCapacity] < data_[kDataSize]) return kPlaceTooBig;
  // Climbs from the container outward and refuses if this object is met, as it would otherwise end
  // up inside itself.
  for (cXObject* c = &container; c != nullptr; c = c->GetContainer()) {
    if (c == this) return kPlaceOverlap;
    if (c->GetContainer() == &container) break;  // a damaged loop not through this object
  }
  // Kind k is accepted by bit k - 1, so kind 3 needs mask 4. The range test also keeps the shift
  // from being negative.
  if (entry.kind <= 0 || entry.kind > 16 || !(data_[kDataSlotKinds] & (1 << (entry.kind - 1)))) {
    return kPlaceWrongKind;
  }
  return kPlaceOk;
}

// Uses module_ and its world without a test, since PlacementCode has already ruled out null.
int32_t cXObject::OverlapCode(FinePoint point, int32_t level) {
  iLotWorld* world = module_->GetWorld();
  const LotBox mine = FootprintAt(point, data_[kDataDirection]);
  const TileLocation own = TileLocation::FromFine(point, level);
  const bool myBit2 = (data_[kDataFlags] & kFlagNonBlocking) != 0;
  // -1 stands for the own tile and 0 to 7 for the neighbours, since a footprint can reach into the
  // tiles around. Neighbours outside the lot give an empty list.
  for (int32_t d = -1; d < 8; ++d) {
    TileLocation tile = own;
    if (d >= 0) {
      tile.x = static_cast<int8_t>(own.x + kGridSteps[d].dx);
      tile.y = static_cast<int8_t>(own.y + kGridSteps[d].dy);
    }
    std::vector<cXObject*> stack;
    module_->ObjectsInCell(tile, stack);
    for (cXObject* other : stack) {
      // Carried persons are passed over, as they take no room on the floor.
      if (other == this || IsSameObject(other) || (other->IsPerson() && other->IsCarried())) continue;
      const LotBox theirs = other->GetFootprint();
      const bool theirBit2 = (other->data_[kDataFlags] & kFlagNonBlocking) != 0;
      const bool persons = IsPerson() || other->IsPerson();
      int32_t code = kPlaceOk;
      if (!persons && !myBit2 && !theirBit2) {
        // Two solid objects may still overlap if the kEntryAllowOverlap tree of either one agrees.
        // The trees run only when the boxes really overlap, and the other object's tree only when
        // this one's has not agreed.
        if (Overlaps(mine, theirs) && !RunEntryTree(kEntryAllowOverlap, other->id_, other->id_) &&
            !other->RunEntryTree(kEntryAllowOverlap, id_, id_)) {
          code = kPlaceOverlap;
        }
      } else if (!persons) {
        if (d >= 0) continue;  // compared on the own tile only
        // With a non-blocking object in the pair the boxes play no part; shared bits of
        // kDataExclusive decide. Bit 1 is tested before the wall sides and bit 2 after them, so a
        // pair sharing only bit 2 on the same wall reports kPlaceSameWall.
        const int16_t common = data_[kDataExclusive] & other->data_[kDataExclusive];
        if (common & 1) {
          code = kPlaceOverlap;
        } else if (myBit2 && theirBit2 && GetWallSideMask() != 0 && GetWallSideMask() == other->GetWallSideMask()) {
          code = kPlaceSameWall;
        } else if (common & 2) {
          code = kPlaceOverlap;
        }
      } else {
        // Between a person and an object, only the object's Blocks counts. Between two persons it
        // is the other one that is asked.
        const cXObject& nonPerson = IsPerson() ? *other : *this;
        if (nonPerson.Blocks() && Overlaps(mine, theirs)) code = kPlaceOverlap;
      }
      if (code != kPlaceOk) {
        inTheWay_ = other;
        return code;
      }
    }
  }
  // Comes after all the objects, so an overlap is reported ahead of a routing refusal.
  if (!module_->FreePlacement() && !(data_[kDataPlacement] & kPlaceNoRoutingTest) &&
      world->RoutingTest(mine, level) != 0) {
    return kPlaceRouting;
  }
  // The bare tile acts like a slot of kind 1, so bit 0 must be set to stand on it.
  if (!(data_[kDataSlotKinds] & 1)) return kPlaceWrongKind;
  return kPlaceOk;
}

// A stricter test around CanPlace: it adds the world's bounds, protected tiles, exact tile centres
// and a ban on some slot kinds. placeCode_ is rewritten in those cases, as CanPlace may have left
// it at kPlaceOk.
bool cXObject::CanPlaceAt(FinePoint point, int32_t level, cXObject* container, int32_t slot) {
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  const TileLocation tile = TileLocation::FromFine(point, level);
  if (world == nullptr || tile.IsOutsideBounds(world->GetBounds()) ||
      (world->GetTileFlags(tile) & kLotTileNoPlacement)) {
    placeCode_ = kPlaceBorder;
    return false;
  }
  if (!CanPlace(point, level, container, slot)) return false;
  // A tile is 16 units wide with its centre at 8: 24 passes, 32 does not.
  if ((point.x & 15) != 8 || (point.y & 15) != 8) {
    placeCode_ = kPlaceBorder;
    return false;
  }
  if (container != nullptr) {
    const int32_t kind = container->GetSlotKind(slot);
    // Kinds 5 to 7 are refused here even when ContainerCode accepts them.
    if (kind >= 5 && kind <= 7) {
      placeCode_ = kPlaceOverlap;
      return false;
    }
  }
  return true;
}

// ---- placing and leaving ----

bool cXObject::IsCategory6() {
  // All the parts of a group answer with the master's category, so they mark their tiles alike.
  ObjectDefinition* master = definition_ ? definition_->GetMasterDefinition() : nullptr;
  if (master == nullptr) master = definition_;
  return master != nullptr && master->GetRecord().Word(ObjectDefinitionRecord::kCategory) == 6;
}

// One step along the facing. The result may lie outside the lot; ObjectsInCell then finds nothing
// there.
TileLocation cXObject::FrontTile() const {
  const GridStep step = kGridSteps[Mod(data_[kDataDirection], 8)];
  TileLocation t = GetTile();
  t.x = static_cast<int8_t>(t.x + step.dx);
  t.y = static_cast<int8_t>(t.y + step.dy);
  return t;
}

// Sets or clears kFlagFacedByObject on the objects stacked at the tile. It looks at how things
// stand now, so callers move or turn the object first and then pass both the old and the new front
// tile.
void cXObject::ReevaluateFacing(TileLocation tile) {
  if (module_ == nullptr || module_->GetWorld() == nullptr) return;
  // Faced when a straight neighbour holds a facing object turned toward it.
  bool faced = false;
  // Steps of 2 visit the four straight neighbours and skip the diagonals.
  for (int32_t d = 0; d < 8 && !faced; d += 2) {
    TileLocation n = tile;
    n.x = static_cast<int8_t>(tile.x + kGridSteps[d].dx);
    n.y = static_cast<int8_t>(tile.y + kGridSteps[d].dy);
    std::vector<cXObject*> stack;
    module_->ObjectsInCell(n, stack);
    for (cXObject* o : stack) {
      if (o->IsOnLot() && o->HasEntryTree(kEntryFacing) && o->FrontTile() == tile) faced = true;
    }
  }
  std::vector<cXObject*> stack;
  module_->ObjectsInCell(tile, stack);
  for (cXObject* o : stack) {
    // Kept for comparison, so that an object whose flag stays the same runs no tree.
    const int16_t before = o->data_[kDataFlags];
    o->data_[kDataFlags] = static_cast<int16_t>(faced ? before | kFlagFacedByObject : before & ~kFlagFacedByObject);
    if (o->data_[kDataFlags] != before && o->HasEntryTree(kEntryFacedChanged)) o->RunEntryTree(kEntryPlaced);
  }
}

// Makes no placement test of its own; the caller decides that beforehand. The order matters: leave
// the old cell, update the position, enter the new cell, then refresh footprint, room, facing and
// walls, and run the trees only once all of that agrees.
void cXObject::Place(FinePoint point, int32_t level, cXObject* container, int32_t slot) {
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  const FinePoint oldPoint = position_;
  const bool wasOnLot = IsOnLot();
  // Old tile and front are taken now, because both are worked out from the position that changes
  // below.
  const TileLocation oldTile = GetTile();
  const TileLocation oldFront = FrontTile();
  // Marked before leaving, so the place where it was last drawn, along with its old container, is
  // redrawn.
  MarkForRedraw();
  if (container != nullptr) {
    container->MarkForRedraw();
    // Inside a container the given point and level are ignored; the object stands where the
    // container stands.
    point = container->position_;
    level = container->level_;
  }
  LeaveCell();
  const bool category6 = IsCategory6();
  if (wasOnLot && world != nullptr) {
    // Runs after LeaveCell, so this object is no longer found as the one facing that tile.
    if (HasEntryTree(kEntryFacing)) ReevaluateFacing(oldFront);
    if (category6) world->SetTileFlagBits(oldTile, kLotTileUnderCategory6, false);
  }
  // EnterCell finds the tile through these, so they must be set before it. MoveTo sets them again
  // together with all that follows from them.
  position_ = point;
  level_ = level;
  EnterCell(container, slot);
  MoveTo(point, level);
  if (IsOnLot() && world != nullptr) {
    // The neighbours may face the new tile; the second call handles the tile this object itself
    // now faces.
    ReevaluateFacing(GetTile());
    if (HasEntryTree(kEntryFacing)) ReevaluateFacing(FrontTile());
  }
  UpdateWallAdjacency();
  // A part of a group runs no tree here, but the container always gets its own.
  if (!IsGroupPart()) RunEntryTree(kEntryPlaced);
  if (container != nullptr) container->RunEntryTree(kEntryPlaced);
  if (!(oldPoint == position_) && module_ != nullptr) module_->MarkDrawOrderDirty();
  // The mark is cleared on the old tile above and set on the new one only here, so a move within
  // one tile ends with it set.
  if (category6 && IsOnLot() && world != nullptr) world->SetTileFlagBits(GetTile(), kLotTileUnderCategory6, true);
}

// Adds the kEntryUserPlaced trees after the object has fully settled, for itself and for what lies
// directly in its slots, not deeper.
void cXObject::PlaceAndNotify(FinePoint point, int32_t level, cXObject* container, int32_t slot) {
  Place(point, level, container, slot);
  RunEntryTree(kEntryUserPlaced);
  for (int32_t n = 0; n < SlotCount(); ++n) {
    if (cXObject* inside = GetObjectInSlot(n)) inside->RunEntryTree(kEntryUserPlaced);
  }
}

void cXObject::RemoveFromWorld() {
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  // The tree runs first, while the object still has its tile and container.
  if (!IsGroupPart()) RunEntryTree(kEntryRemoved);
  MarkForRedraw();
  const bool wasOnLot = IsOnLot();
  const TileLocation oldTile = GetTile();
  const TileLocation oldFront = FrontTile();
  if (wasOnLot && world != nullptr && data_[kDataTileNotice] == 1) world->NotifyTileChanged(oldTile);
  // Kept now, as LeaveCell wipes the containment words.
  cXObject* former = GetContainer();
  LeaveCell();
  // The contents go off the lot with it and stay in their slots.
  MoveTo(FinePoint::OffLot(), 1);
  // Off the lot nothing can face the object, and no later ReevaluateFacing would clear the flag
  // there.
  data_[kDataFlags] = static_cast<int16_t>(data_[kDataFlags] & ~kFlagFacedByObject);
  if (wasOnLot && world != nullptr && HasEntryTree(kEntryFacing)) ReevaluateFacing(oldFront);
  // The former container runs the same tree as when something is put into it, so it hears of both
  // changes.
  if (former != nullptr) former->RunEntryTree(kEntryPlaced);
  if (wasOnLot && world != nullptr && IsCategory6()) world->SetTileFlagBits(oldTile, kLotTileUnderCategory6, false);
  if (module_ != nullptr) module_->MarkDrawOrderDirty();
}

bool cXObject::CanPickUp() {
  // Free placement allows everything and leaves placeCode_ as it was.
  if (module_ != nullptr && module_->FreePlacement()) return true;
  placeCode_ = kPlaceOk;
  if (!(data_[kDataMovement] & kMovePickUp)) {
    placeCode_ = kPlaceCannotPickUp;
    return false;
  }
  if (data_[kDataUseCount] > 0 || (data_[kDataFlags] & kFlagInUse)) {
    placeCode_ = kPlaceInUse;
    return false;
  }
  for (int32_t n = 0; n < SlotCount(); ++n) {
    cXObject* inside = GetObjectInSlot(n);
    // One object that cannot be picked up holds back its container, at any depth. The reason is
    // then in the held object's placeCode_.
    if (inside != nullptr && inside != this && !inside->CanPickUp()) return false;
  }
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  // Objects stacked behind another one (containment 0) are exempt from the protected tile; heads
  // of a tile and slot contents are not.
  if (world != nullptr && IsOnLot() && data_[kDataContainment] != 0 &&
      (world->GetTileFlags(GetTile()) & kLotTileNoPlacement)) {
    placeCode_ = kPlaceProtectedTile;
    return false;
  }
  return true;
}

// The kEntryPickedUp trees of the object and of its direct contents run while all still stand in
// place; only then does it leave the world.
void cXObject::PickUp() {
  RunEntryTree(kEntryPickedUp);
  for (int32_t n = 0; n < SlotCount(); ++n) {
    if (cXObject* inside = GetObjectInSlot(n)) inside->RunEntryTree(kEntryPickedUp);
  }
  RemoveFromWorld();
}

bool cXObject::CanDelete() {
  if (module_ != nullptr && module_->FreePlacement()) return true;
  if (!CanPickUp() || !(data_[kDataMovement] & kMoveDelete)) return false;
  for (int32_t n = 0; n < SlotCount(); ++n) {
    // Looks at the raw id, so a slot counts as full even if its id no longer finds an object,
    // until ClearDanglingSlots empties it.
    if (GetSlotObject(n) != 0) return false;
  }
  return true;
}

void cXObject::Rotate(int32_t steps) {
  if (steps == 0 || data_[kDataRotationStep] == 0) return;
  const TileLocation oldFront = FrontTile();
  // The direction stays in 0 to 7: with rotation step 2, one step on from 6 gives 0, and one step
  // back from 0 gives 6.
  data_[kDataDirection] = static_cast<int16_t>(Mod(steps * data_[kDataRotationStep] + data_[kDataDirection], 8));
  MarkForRedraw();
  if (IsOnLot() && HasEntryTree(kEntryFacing)) {
    // Both tiles need a new look, the one no longer faced and the one faced now.
    ReevaluateFacing(oldFront);
    ReevaluateFacing(FrontTile());
  }
  UpdateWallAdjacency();
}

void cXObject::UpdateWallAdjacency() {
  if (!HasEntryTree(kEntryWallAdjacency)) return;
  const int16_t before = data_[kDataWallAdjacency];
  int32_t bits = 0;
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  const TileLocation tile = GetTile();
  if (world != nullptr && IsOnLot()) {
    const int32_t size = world->GetSize();
    // Tiles on the lot's border, like objects off the lot, get no wall bits at all.
    if (tile.x >= 1 && tile.x <= size - 2 && tile.y >= 1 && tile.y <= size - 2) {
      // Turns the walls back by the facing, so the bits are relative to the object: at direction
      // 2, q is 3 and a wall on side 1 becomes side 0.
      const int32_t q = Mod(-(data_[kDataDirection] / 2), 4);
      const int32_t sides = TurnSides(world->GetWallSides(tile).flags & 0x3F, q);
      // The stored word swaps sides 1 and 2: mask 2 becomes 4 and mask 4 becomes 2. Diagonals are
      // dropped.
      bits = (sides & 1) | ((sides & 2) << 1) | ((sides & 4) >> 1) | (sides & 8);
    }
  }
  // Bits above the low six belong to others and are kept; the tree below runs only when the word
  // really changed.
  data_[kDataWallAdjacency] = static_cast<int16_t>((before & ~0x3F) | bits);
  if (data_[kDataWallAdjacency] != before) RunEntryTree(kEntryWallAdjacency);
}

// ---- redraw ----

void cXObject::MarkForRedraw(bool onlyThis) {
  if (onlyThis) {
    MarkSelfForRedraw();
  } else {
    // Starts at the outermost container, because a holder and its contents are drawn together.
    GetOutermostContainer()->MarkDownForRedraw(0);
  }
}

void cXObject::MarkSelfForRedraw() {
  iLotView* view = module_ ? module_->GetView() : nullptr;
  // The last drawn rectangle is invalidated once; an object already marked, above the level in
  // view or with an empty rectangle is passed over.
  if (redrawState_ != 1 && view != nullptr && level_ <= view->GetViewLevel() && screen_.left <= screen_.right) {
    view->InvalidateRect(ScreenRect{screen_.left, screen_.top, screen_.right, screen_.bottom});
  }
  redrawState_ = 1;
  redrawStamp_ = INT_MAX;
  // Counts up even when the object was already marked, so DrawKey changes with each marking.
  ++redrawClock_;
}

void cXObject::MarkDownForRedraw(int32_t depth) {
  MarkSelfForRedraw();
  // A damaged load may chain slots into a loop; the depth ends it.
  if (depth >= 64) return;
  for (int32_t n = 0; n < SlotCount(); ++n) {
    cXObject* inside = GetObjectInSlot(n);
    if (inside != nullptr && inside != this) inside->MarkDownForRedraw(depth + 1);
  }
}

cXObject::FloorShadow cXObject::GetCellFloorShadow() {
  std::vector<cXObject*> stack;
  // An object heading its tile speaks for the whole stack; one that is stacked, in a slot or off
  // the lot speaks only for itself.
  if (module_ != nullptr && IsOnLot() && data_[kDataContainment] < 0) {
    module_->ObjectsInCell(GetTile(), stack);
  } else {
    stack.push_back(this);
  }
  for (cXObject* o : stack) {
    // The first object that is neither hidden, non-blocking, a person nor the cursor and has a
    // shadow number of 0 to 255 decides; those behind it are not asked.
    if (o->data_[kDataHidden] != 0 || (o->data_[kDataFlags] & kFlagNonBlocking) || o->IsPerson() || o->IsCursor() ||
        o->floorShadow_ < 0 || o->floorShadow_ > 255) {
      continue;
    }
    FloorShadow shadow;
    // The number is turned by quarter turns: direction 6 gives 3.
    shadow.number = TurnFloorShadow(static_cast<uint8_t>(o->floorShadow_), Mod(o->data_[kDataDirection], 8) / 2);
    shadow.lightness = o->definition_ != nullptr ? std::clamp<int32_t>(o->definition_->GetWord158(), 0, 255) : 0;
    return shadow;
  }
  return {};
}

// ---- scheduler bits, value, entry trees ----

bool cXObject::HasEntryTree(int32_t n) const {
  return definition_ != nullptr && definition_->GetBehavior() != nullptr && definition_->GetFunctionTreeId(n) != 0;
}

// Returns false when there is no such tree, so callers can call it without asking HasEntryTree
// first. The argument becomes the tree's first parameter, and the other three are 0.
bool cXObject::RunEntryTree(int32_t n, int16_t stackObject, int16_t argument) {
  if (!HasEntryTree(n)) return false;
  const int16_t params[4] = {argument, 0, 0, 0};
  return RunTree(definition_->GetBehavior(), stackObject, definition_->GetFunctionTreeId(n), params);
}

void cXObject::UpdateSchedulerBits() {
  if (module_ == nullptr || id_ == 0) return;
  module_->SetStateBits(id_, kSchedWord60, data_[kDataSchedulerFlag] != 0);
  // Offers interactions: its tree table has a shown entry numbered below
  // 100; type-7 objects never do.
  bool offers = false;
  if (definition_ != nullptr && definition_->GetRecord().ObjectType() != 7) {
    if (const TreeTableData* table = definition_->GetTreeTable()) {
      for (const TreeTableEntry& e : table->entries) {
        if (e.nameIndex < 100 && !(e.flags & TreeTableEntry::kFlagBangName)) offers = true;
      }
    }
  }
  module_->SetStateBits(id_, kSchedOffersInteractions, offers);
}

int32_t cXObject::GetSaleValue() const {
  const int32_t value = data_[kDataValue];
  // Integer division drops the half: 101 sells for 50.
  return data_[kDataDepreciated] != 0 ? value / 2 : value;
}

void cXObject::DepreciateOneDay() {
  if (definition_ == nullptr || IsGroupPart()) return;
  const ObjectDefinitionRecord& r = definition_->GetRecord();
  if (r.Word(ObjectDefinitionRecord::kNoDepreciation) != 0) return;
  const int32_t price = r.Word(ObjectDefinitionRecord::kPrice);
  // The value still equal to the price is taken as the sign that this is the first loss. With
  // price 1000, first loss 150, daily loss 20 and floor 400, the value goes 1000, 850, 830 and
  // ends at 400.
  const int32_t amount = data_[kDataValue] == price ? r.Word(ObjectDefinitionRecord::kFirstDepreciation)
                                                    : r.Word(ObjectDefinitionRecord::kDailyDepreciation);
  const int32_t floor = r.Word(ObjectDefinitionRecord::kDepreciationFloor);
  data_[kDataValue] = static_cast<int16_t>(std::max(floor, data_[kDataValue] - amount));
}

float cXObject::SlotHeight(int32_t n) {
  if (n < 0 || n >= SlotCount()) return 0;
  // Adds up the heights on the way to the outermost container. Here the slot number needs + 1,
  // while the containment word used in the loop is already an entry number.
  float height = slots_[static_cast<size_t>(n) + 1].z;
  cXObject* o = this;
  for (int32_t guard = 0; guard < ObjectModule::kMaxObjectId; ++guard) {
    cXObject* c = o->GetContainer();
    const int32_t at = o->data_[kDataContainment];
    if (c == nullptr || c == this || at < 0 || at >= static_cast<int32_t>(c->slots_.size())) break;
    height += c->slots_[static_cast<size_t>(at)].z;
    o = c;
  }
  return height;
}

float cXObject::DistanceTo(const cXObject& other) const {
  const double dx = other.position_.x - position_.x;
  const double dy = other.position_.y - position_.y;
  const double dl = 20.0 * (other.level_ - level_);
  // The distance comes out in tiles: 256 is 16 squared, and a level counts as 20 tiles. Offsets of
  // 48 and 64 units give 5, and about 20.6 with one level between.
  return static_cast<float>(std::sqrt((dx * dx + dy * dy) / 256.0 + dl * dl));
}

int32_t cXObject::GetContentsMaxValue() {
  // INT_MAX passes up through the maximum below, so one person or id-showing object inside sets
  // the result for the whole container. Otherwise the result is at least 1000.
  if (showId_ || IsPerson()) return INT_MAX;
  int32_t most = 1000;
  for (int32_t n = 0; n < SlotCount(); ++n) {
    cXObject* inside = GetObjectInSlot(n);
    if (inside != nullptr && inside != this && inside->GetContainer() == this) {
      most = std::max(most, inside->GetContentsMaxValue());
    }
  }
  return most;
}

void cXObject::SetState(uint32_t value) {
  std::vector<cXObject*> group;
  GetGroup(group);
  // Bits outside kStateMask stay as they are in the parts of the group.
  for (cXObject* part : group) part->stateFlags_ = (part->stateFlags_ & ~kStateMask) | (value & kStateMask);
}

bool cXObject::IsWallObject() {
  std::vector<cXObject*> group;
  GetGroup(group);
  for (cXObject* part : group) {
    if ((part->data_[kDataWallPlacement] & 0xF) != 0) return true;
    // A group whose parts differ in this placement bit also counts as a wall object, even if none
    // of them has wall bits.
    if ((part->data_[kDataPlacement] & 0x0800) != (data_[kDataPlacement] & 0x0800)) return true;
  }
  return false;
}

FinePoint cXObject::GroupCentre() {
  std::vector<cXObject*> group;
  GetGroup(group);
  int64_t x = 0, y = 0;
  for (cXObject* part : group) {
    x += part->position_.x;
    y += part->position_.y;
  }
  // Divides by the number of parts, so GetGroup must give at least one. Two parts at x 24 and 40
  // have their centre at 32.
  const int64_t n = static_cast<int64_t>(group.size());
  return FinePoint{static_cast<int32_t>(x / n), static_cast<int32_t>(y / n)};
}

void cXObject::ScrollViewTo(bool animate) {
  iLotView* view = module_ ? module_->GetView() : nullptr;
  if (view == nullptr || data_[kDataHidden] != 0) return;
  // Centring on a person asks the view to follow them again.
  if (IsPerson()) PersonAnimator::HoldFollow(false);
  float height = 0;
  // A person is centred at its drawn height only when its own level is in view.
  if (IsPerson() && level_ == view->GetViewLevel()) height = AltitudeToScreenUnits(GetAltitude());
  FinePoint at = GroupCentre();
  // The mean of a group can fall on the edge between two tiles, so it is moved to a tile's centre;
  // persons keep their exact point.
  if (!IsPerson()) at = TileLocation::FromFine(at, level_).GetCenterPoint();
  view->ScrollTo(at, level_, height, animate);
}

// ---- the free-location search ----

bool cXObject::FindFreeLocation(const FreeLocationRequest& request, FinePoint& out) {
  iLotWorld* world = module_ ? module_->GetWorld() : nullptr;
  if (world == nullptr) return false;
  const int32_t size = world->GetSize();
  // Without a fixed start, the requested point and level are ignored and the search begins at the
  // middle of the lot on level 1.
  const int32_t level = request.fixedStart ? request.level : 1;
  TileLocation start = TileLocation::FromFine(request.start, level);
  if (!request.fixedStart) start = TileLocation::At(size / 2, size / 2, level);
  // Keeps the start off the border, where PlacementCode refuses anyway.
  start.x = static_cast<int8_t>(std::clamp<int32_t>(start.x, 1, size - 2));
  start.y = static_cast<int8_t>(std::clamp<int32_t>(start.y, 1, size - 2));
  const int16_t startRoom = world->GetRoomId(start);
  // Directions other than the four straight ones search as the spiral.
  const int32_t direction = request.direction;
  const bool alongX = direction == 0 || direction == 4;
  const bool alongY = direction == 2 || direction == 6;
  int32_t misses = 0;
  // The spiral: legs of 1, 1, 2, 2, 3, 3 ... tiles turning a quarter each.
  int32_t sx = 0, sy = 0, leg = 1, walked = 0, turn = 0, legsAtLength = 0;
  static constexpr int32_t kSpiralX[4] = {1, 0, -1, 0};
  static constexpr int32_t kSpiralY[4] = {0, 1, 0, -1};
  // Ends only after size * 8 steps in a row outside the lot, 512 for a size of 64. Any step inside
  // starts the count anew, so a path may leave the lot and come back.
  for (int32_t i = 0; misses < size * 8; ++i) {
    int32_t dx = 0, dy = 0;
    // Gives 0, 1, -1, 2, -2 and so on, so the nearer tiles on both sides come first.
    const int32_t alternate = (i + 1) / 2 * (i % 2 == 1 ? 1 : -1);
    if (alongX) {
      dx = alternate;
    } else if (alongY) {
      dy = alternate;
    } else {
      // The offset is used before it moves on, so the start tile itself is tried first, followed
      // by (1, 0), (1, 1), (0, 1) and (-1, 1).
      dx = sx;
      dy = sy;
      sx += kSpiralX[turn];
      sy += kSpiralY[turn];
      if (++walked == leg) {
        walked = 0;
        turn = (turn + 1) % 4;
        if (++legsAtLength == 2) {
          legsAtLength = 0;
          ++leg;
        }
      }
    }
    const int32_t x = start.x + dx, y = start.y + dy;
    if (x < 1 || y < 1 || x > size - 2 || y > size - 2) {
      ++misses;
      continue;
    }
    misses = 0;
    const TileLocation tile = TileLocation::At(x, y, level);
    if (world->GetWallSides(tile).flags & kLotWallDiagonals) continue;
    if (request.emptyTile && world->GetObjectIdAt(tile) != 0) continue;
    if (request.sameRoom && world->GetRoomId(tile) != startRoom) continue;
    // The value 255 for a tile without a pool passes this test.
    if (level == 1 && world->GetPoolValue(tile) < kDeepPool) continue;
    if (request.tileFlag && !module_->FreePlacement() && (world->GetTileFlags(tile) & kLotTileNoPlacement)) continue;
    // Comes last, because it is the costliest test and may run trees; it also rewrites placeCode_
    // and inTheWay_ for each tile tried. out is written only on success.
    if (!CanPlace(tile.GetCenterPoint(), level, nullptr, 0)) continue;
    out = tile.GetCenterPoint();
    return true;
  }
  return false;
}

// ---- tile block masks ----

uint8_t ObjectModule::GetTileBlockMask(TileLocation tile, int32_t rotation) const {
  if (world_ == nullptr) return 0;
  const int32_t size = world_->GetSize();
  if (tile.x < 0 || tile.y < 0 || tile.x >= size || tile.y >= size) return 0;
  // Only objects block. The flags layer's low bits are room detection's
  // marks (support, reached from outside, kept): read as sides they would wall
  // in every outdoor tile and no route could end outside.
  uint32_t mask = 0;
  std::vector<cXObject*> stack;
  ObjectsInCell(tile, stack);
  for (cXObject* o : stack) {
    const int16_t blocking = o->GetData(kDataBlocking);
    // Each object's mask is stored for direction 0 and turned by its facing: 0x01 at direction 2
    // becomes 0x04. The masks of the whole stack are joined.
    if (blocking != 0) mask |= RotateLeft8(static_cast<uint16_t>(blocking), o->GetData(kDataDirection));
  }
  // Turns the result back for a viewer with that rotation: 0x04 with rotation 2 becomes 0x01. A
  // negative rotation leaves it in the lot's own directions.
  if (rotation >= 0) mask = RotateLeft8(mask, 8 - rotation);
  return static_cast<uint8_t>(mask);
}

// Lists the stack from the head of the tile along the leading entries; what lies in slots is not
// included. The list is emptied first, so it is valid even when the tile lies outside the lot.
void ObjectModule::ObjectsInCell(TileLocation tile, std::vector<cXObject*>& out) const {
  out.clear();
  if (world_ == nullptr) return;
  const int32_t size = world_->GetSize();
  if (tile.x < 0 || tile.y < 0 || tile.x >= size || tile.y >= size) return;
  cXObject* o = GetObjectById(world_->GetObjectIdAt(tile));
  while (o != nullptr && out.size() < static_cast<size_t>(kMaxObjectId)) {
    // An object met a second time means the chain loops, and the list ends with what was found so
    // far.
    if (std::find(out.begin(), out.end(), o) != out.end()) break;
    out.push_back(o);
    o = o->Slots().empty() ? nullptr : GetObjectById(o->Slots()[0].object);
  }
}

}  // namespace tova
