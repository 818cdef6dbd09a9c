/*
 * Answers footstep questions from the lot that is open now. Each query goes through Lot, and from
 * there to the world's layers, the floor catalogue or the object module; no pointer to a lot is
 * kept between calls. When a link in that chain is missing, the query gives a plain default such
 * as false, 0 or an empty list.
 */
#include "shell/GameFootstepWorld.h"

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/ObjectDefinition.h"
#include "houseview/PatternCatalogs.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "world/LotWorld.h"
#include "world/cPoolLayer.h"

namespace tova {

namespace {

void AddObjectAndSlots(const cXObject* object, std::vector<uint32_t>& guids, int32_t depth) {
  // Stacks are shallow; the bound only guards against a slot loop.
  if (object == nullptr || depth > 8) return;
  // A contained object is listed by the loop of whatever holds it, so it is not added again here.
  // For a table with a plate in a slot, the first call adds the table and then the plate; the call
  // for the plate adds just what the plate itself holds.
  if (object->GetContainer() == nullptr && object->GetDefinition() != nullptr)
    guids.push_back(object->GetDefinition()->GetGUID());
  for (int32_t n = 0; n < object->SlotCount(); ++n) {
    const cXObject* held = object->GetObjectInSlot(n);
    if (held == nullptr || held == object) continue;
    if (held->GetDefinition() != nullptr) guids.push_back(held->GetDefinition()->GetGUID());
    AddObjectAndSlots(held, guids, depth + 1);
  }
}

}  // namespace

// Null when there is no house, the house has no world yet, or its world is not a cLotWorld;
// callers must test for it.
cLotWorld* GameFootstepWorld::Lot() const {
  House* house = mContext.house;
  return house != nullptr && house->HasWorld() ? dynamic_cast<cLotWorld*>(&house->World()) : nullptr;
}

const FloorCatalog* GameFootstepWorld::Floors() const {
  cLotWorld* lot = Lot();
  const auto* catalogs = lot != nullptr ? dynamic_cast<const PatternCatalogs*>(lot->World().Services().patterns) : nullptr;
  return catalogs != nullptr ? &catalogs->Floors() : nullptr;
}

bool GameFootstepWorld::InGrid(int32_t x, int32_t y) const {
  cLotWorld* lot = Lot();
  return lot != nullptr && lot->World().IsInsideGrid(x, y);
}

bool GameFootstepWorld::HasWater(int32_t x, int32_t y) const {
  cLotWorld* lot = Lot();
  // Water and pools are looked up on level 1, the ground storey.
  return lot != nullptr && lot->World().HasWater(TileLocation::At(x, y, 1));
}

bool GameFootstepWorld::HasPool(int32_t x, int32_t y) const {
  cLotWorld* lot = Lot();
  return lot != nullptr && lot->World().HasPool(TileLocation::At(x, y, 1));
}

int32_t GameFootstepWorld::PoolCell(int32_t x, int32_t y) const {
  cLotWorld* lot = Lot();
  return lot != nullptr ? lot->GetPoolValue(TileLocation::At(x, y, 1)) : kNoPoolCell;
}

int32_t GameFootstepWorld::Floor(int32_t x, int32_t y, int32_t level) const {
  cLotWorld* lot = Lot();
  c2DArray<uint8_t>* floors = lot != nullptr ? lot->World().Floors(level) : nullptr;
  // A level without floor data reads as 0, the same answer as a cell that holds 0.
  return floors != nullptr && floors->HasData() ? floors->At(x, y) : 0;
}

// A floor pattern's kind (its name's first letter) is its sound class.
int32_t GameFootstepWorld::FloorSoundClass(int32_t floor) const {
  const FloorCatalog* floors = Floors();
  return floors != nullptr ? floors->GetKind(floor) : 0;
}

std::vector<uint32_t> GameFootstepWorld::ObjectGuidsAt(int32_t x, int32_t y, int32_t level) const {
  std::vector<uint32_t> guids;
  cLotWorld* lot = Lot();
  c2DArray<uint16_t>* objects = lot != nullptr ? lot->World().Objects(level) : nullptr;
  ObjectModule* module = mContext.simulator != nullptr ? mContext.simulator->GetObjectModule() : nullptr;
  if (objects == nullptr || !objects->HasData() || module == nullptr) return guids;
  // The grid stores ids unsigned and the module takes them signed, hence the cast. An id with no
  // object behind it comes back null and leaves the list empty.
  AddObjectAndSlots(module->GetObjectById(static_cast<int16_t>(objects->At(x, y))), guids, 0);
  return guids;
}

}  // namespace tova
