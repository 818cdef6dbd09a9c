// The rooms of the current house as the lighting rig reads them: the room
// on a tile and the lamps it keeps, their positions carried from the rooms'
// measures (tiles along x and y, altitude units up) into the people's 3D
// units (three to a tile, y up, a storey per level).
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/LotInterfaces.h"
#include "houseview/LightingRig.h"

namespace tova {

class RoomManager;

class LightingRigRooms : public iLightingRigLot {
 public:
  // `rooms`: the rooms read, or null for the current house's.
  explicit LightingRigRooms(const RoomManager* rooms = nullptr) : mRooms(rooms) {}

  bool IsBorderTile(TileLocation tile) const override;
  // The tile's level picks the rooms layer; a split tile or one without a
  // room has no lamps.
  void RoomLamps(TileLocation tile, std::vector<LightingRigLampSpot>& out) const override;

  // A lamp position as the rooms keep it, on a level, in the people's units.
  static void ToPeopleUnits(const LotPoint3& point, int32_t level, float out[3]);

 private:
  const RoomManager* Rooms() const;

  const RoomManager* mRooms;
};

}  // namespace tova
