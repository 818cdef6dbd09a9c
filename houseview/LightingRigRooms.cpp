/*
 * Tells the rig whether a tile lies on the lot's border and which lamps the room on a tile has.
 * Both answers go through the room manager to its world. With no manager or no world, a tile
 * counts as border and has no lamps.
 */
#include "houseview/LightingRigRooms.h"

#include <algorithm>

#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "houseview/AnimDeviceSub.h"
#include "simulation/WorldVectors.h"

namespace tova {

namespace {

// Room ids from this one up name no room (split tiles among them).
constexpr uint16_t kLightingRigFirstNoRoom = 0xFFFB;

}  // namespace

const RoomManager* LightingRigRooms::Rooms() const { return mRooms != nullptr ? mRooms : RoomManager::Current(); }

bool LightingRigRooms::IsBorderTile(TileLocation tile) const {
  const RoomManager* rooms = Rooms();
  const iLotWorld* world = rooms != nullptr ? rooms->Services().world : nullptr;
  if (world == nullptr) return true;
  return tile.IsOnBorder(world->GetSize());
}

void LightingRigRooms::RoomLamps(TileLocation tile, std::vector<LightingRigLampSpot>& out) const {
  out.clear();
  const RoomManager* rooms = Rooms();
  const iLotWorld* world = rooms != nullptr ? rooms->Services().world : nullptr;
  if (world == nullptr) return;
  const int16_t id = world->GetRoomId(tile);
  // The id is signed: -5 to -1 are the values 0xFFFB to 0xFFFF. Without the cast they would
  // compare below the limit and be looked up as rooms.
  if (static_cast<uint16_t>(id) >= kLightingRigFirstNoRoom) return;
  const auto found = rooms->Rooms().find(id);
  if (found == rooms->Rooms().end() || !found->second->IsUsed()) return;
  const Room& room = *found->second;
  for (int32_t i = 0; i < room.GetLightCount(); ++i) {
    if (room.GetLightSource(i) == nullptr) continue;
    LightingRigLampSpot spot;
    spot.light = room.GetLightSource(i);
    ToPeopleUnits(room.GetLightPosition(i), room.GetLevel(), spot.position);
    out.push_back(std::move(spot));
  }
}

void LightingRigRooms::ToPeopleUnits(const LotPoint3& point, int32_t level, float out[3]) {
  constexpr float kUnitsPerTile = 3.0f;
  out[0] = point.x * kUnitsPerTile;
  // Level 1 or lower adds no storey, level 2 adds one. The rooms' z is height, so it becomes y
  // here and their y becomes z.
  out[1] = PixelsToAltitude(point.z * 3) +
           cAnimDeviceSub::StoreyWorldHeight() * static_cast<float>(std::max(level, 1) - 1);
  out[2] = point.y * kUnitsPerTile;
}

}  // namespace tova
