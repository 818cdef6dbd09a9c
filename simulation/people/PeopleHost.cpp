/*
 * Answers people's questions about the lot, its rooms and the game data, and holds the one host
 * that callers reach through PeopleHost(). An installed host overrides what it wants to answer
 * differently and the defaults here serve the rest. Where a world, room manager, house or
 * catalogue is missing, they give a neutral answer or do nothing.
 */
#include "simulation/people/PeopleHost.h"

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/LotInterfaces.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/AutonomyConstants.h"

namespace tova {

namespace {

iPeopleHost quietHost;
iPeopleHost* installed = &quietHost;

iLotWorld* WorldOf(const cXObject& object) {
  return object.GetModule() != nullptr ? object.GetModule()->GetWorld() : nullptr;
}

}  // namespace

iPeopleHost& PeopleHost() { return *installed; }
// The pointer is stored without taking ownership, so a host must stay alive until another is set;
// null puts the quiet one back.
void SetPeopleHost(iPeopleHost* host) { installed = host != nullptr ? host : &quietHost; }

int16_t iPeopleHost::RoomAt(const cXObject& person) const {
  const iLotWorld* world = WorldOf(person);
  return world != nullptr && person.IsOnLot() ? world->GetRoomId(person.GetTile()) : 0;
}

float iPeopleHost::RoomScore(int16_t room) const {
  RoomManager* rooms = RoomManager::Current();
  if (rooms == nullptr) return 0;
  Room* found = rooms->FindRoom(room);
  // An unknown room falls back to the outdoor score just as an outdoor one does; only a missing
  // room manager gives 0.
  return found != nullptr && !found->IsOutdoors() ? found->GetScore() : rooms->GetOutdoorScore();
}

void iPeopleHost::CountHouseSample(bool routing) {
  if (gGlobalContext != nullptr && gGlobalContext->house != nullptr) gGlobalContext->house->CountSample(routing);
}

void iPeopleHost::SetRoomLights(int16_t room, bool on) {
  RoomManager* rooms = RoomManager::Current();
  if (Room* found = rooms != nullptr ? rooms->FindRoom(room) : nullptr) found->SetLightSwitch(on);
}

bool iPeopleHost::IsInsideLot(const cXObject& object) const {
  const iLotWorld* world = WorldOf(object);
  // Without a world there is no border to test, so the answer is true; with one, an object off the
  // lot is not inside.
  if (world == nullptr || !object.IsOnLot()) return world == nullptr;
  return !IsOnBorder(object.GetPosition(), world->GetSize());
}

bool iPeopleHost::IsStandable(const cXObject& object) const {
  const iLotWorld* world = WorldOf(object);
  if (world == nullptr) return true;
  const TileLocation tile = object.GetTile();
  // A floor wins over the no-placement flag: a flagged tile is refused only when it has no floor.
  return world->HasFloor(tile) || (world->GetTileFlags(tile) & kLotTileNoPlacement) == 0;
}

TreeTableData* iPeopleHost::GetTreeTable(cXObject& object) {
  ObjectDefinition* d = object.GetDefinition();
  return d != nullptr ? d->GetTreeTable() : nullptr;
}

ResourceSource* iPeopleHost::GlobalFile() { return AutonomyConstantsClient::Instance().GetFile(); }

ObjectDefinition* iPeopleHost::FindDefinition(ObjectModule& module, uint32_t guid) {
  return module.GetCatalogue() != nullptr ? module.GetCatalogue()->FindByGUID(guid) : nullptr;
}

}  // namespace tova
