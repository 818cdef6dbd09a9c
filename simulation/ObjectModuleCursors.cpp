// The object module's repair of lots an older save wrote with a build or
// buy tool in hand: the tool's cursor among the lot's objects and, where the
// cursor carried something, that object where the cursor held it. The
// saved words tell a purchase still to be paid for from an object the
// family owns: the creation stamp (a purchase is stamped as it is taken
// from the catalogue, and the clock stands still in buy and build mode)
// and the day's spending in the clock record (the price is booked as the
// purchase is put down).
#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "simulation/ObjectModule.h"

namespace tova {

namespace {

// What the catalogue asks for the object, as the buy tool charges it.
int32_t PriceOf(cXObject& lead) {
  ObjectDefinition* definition = lead.GetDefinition();
  if (definition == nullptr) return 0;
  ObjectDefinition* master = definition->GetMasterDefinition();
  return static_cast<uint16_t>((master != nullptr ? master : definition)->GetRecord().Word(ObjectDefinitionRecord::kPrice));
}

std::string Named(const cXObject& o) {
  return "object " + std::to_string(o.GetId()) + " (" +
         (o.GetDefinition() != nullptr ? o.GetDefinition()->GetName() : std::string()) + ")";
}

std::string Money(int64_t amount) { return "$" + std::to_string(amount); }

// The tile of the lot nearest the cursor where the object stands, ring by
// ring; false when there is none.
bool PutWhereItStands(cXObject& lead, TileLocation from, int32_t size) {
  for (int32_t ring = 0; ring < size; ++ring) {
    for (int32_t y = from.y - ring; y <= from.y + ring; ++y) {
      for (int32_t x = from.x - ring; x <= from.x + ring; ++x) {
        const bool onRing = y == from.y - ring || y == from.y + ring || x == from.x - ring || x == from.x + ring;
        if (!onRing || x < 0 || y < 0 || x >= size || y >= size) continue;
        const FinePoint point = TileLocation::At(x, y, from.level).GetCenterPoint();
        if (!lead.CanPlaceAt(point, from.level, nullptr, 0)) continue;
        lead.Place(point, from.level, nullptr, 0);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void ObjectModule::RepairToolCursors() {
  cursorRepairs_.clear();
  std::vector<cXObject*> cursors;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext())
    if (o->IsCursor()) cursors.push_back(o);
  if (cursors.empty()) return;
  auto underACursor = [&](const cXObject& o) {
    for (const cXObject* c : cursors)
      if (c->IsOnLot() && o.IsOnLot() && c->GetTile() == o.GetTile()) return true;
    return false;
  };
  // Each group once, by its lead: those the cursor held (at a cursor part's
  // tile, or off the lot where it could not stand), and the rest made in
  // the saved minute.
  std::vector<cXObject*> carried, others;
  for (cXObject* o = first_; o != nullptr; o = o->GetNext()) {
    if (o->IsCursor() || o->IsPerson() || o->GetDefinition() == nullptr || IsAutomatic(*o->GetDefinition())) continue;
    std::vector<cXObject*> group;
    o->GetGroup(group);
    if (group.front() != o) continue;
    bool held = false, offLot = true;
    for (const cXObject* part : group) {
      held = held || underACursor(*part);
      offLot = offLot && !part->IsOnLot();
    }
    held = held || (offLot && o->GetContainer() == nullptr && (o->GetData(kDataMovement) & kMovePickUp) != 0);
    if (held)
      carried.push_back(o);
    else if (o->MadeThisMinute())
      others.push_back(o);
  }
  int64_t othersPrice = 0;  // wide: a damaged file's prices may add past 32 bits
  for (cXObject* o : others) othersPrice += PriceOf(*o);
  int32_t madeNow = 0;
  for (cXObject* o : carried) madeNow += o->MadeThisMinute() ? 1 : 0;

  std::vector<int16_t> unpaid;
  for (cXObject* o : carried) {
    std::string line = Named(*o) + ", under a tool's cursor: ";
    if (!o->MadeThisMinute()) {
      line += "kept, made before the saved minute";
    } else if (madeNow > 1) {
      line += "kept, as several objects made in the saved minute lay under the cursor";
    } else if (spentToday_ < 0) {
      line += "kept, as the day's spending is not known";
    } else if (spentToday_ < othersPrice) {
      line += "kept, as the day's spending (" + Money(spentToday_) + ") does not cover the other objects made in the saved minute (" +
              Money(othersPrice) + ")";
    } else if (spentToday_ < othersPrice + int64_t{PriceOf(*o)}) {
      line += "dropped, a purchase never paid for (" + Money(PriceOf(*o)) + "; the day's spending " +
              Money(spentToday_) + ", the other objects made in the saved minute " + Money(othersPrice) + ")";
      unpaid.push_back(o->GetId());
    } else {
      line += "kept, as the day's spending (" + Money(spentToday_) + ") may hold its price";
    }
    cursorRepairs_.push_back(std::move(line));
  }
  std::vector<cXObject*> kept;
  for (cXObject* o : carried)
    if (std::find(unpaid.begin(), unpaid.end(), o->GetId()) == unpaid.end()) kept.push_back(o);
  for (const int16_t id : unpaid) RemoveObject(id);
  // What stays and was off the lot goes to the nearest tile it stands on.
  const cXObject* cursor = cursors.front();
  const TileLocation from = cursor->IsOnLot() ? cursor->GetTile() : TileLocation::At(0, 0, 1);
  const int32_t size = world_ != nullptr ? world_->GetSize() : 0;
  for (cXObject* o : kept) {
    if (o->IsOnLot()) continue;
    const bool placed = PutWhereItStands(*o, from, size);
    cursorRepairs_.push_back(Named(*o) + (placed ? ", put down at (" + std::to_string(o->GetTile().x) + "," +
                                                      std::to_string(o->GetTile().y) + ")"
                                                : ", kept off the lot: no tile takes it"));
  }
  for (cXObject* c : cursors)
    if (GetObjectById(c->GetId()) == c) RemoveObject(c->GetId(), true);
}

}  // namespace tova
