// The text of the tile-info window: what the world holds at one tile (its
// position, heights, rooms, floor, flags, footstep sound, objects, light,
// water and pool), or in room mode the statistics of the room holding it.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/TilePosition.h"

class cFixedWorld;
namespace tova {
class FootstepWorld;
class RoomManager;
}  // namespace tova

namespace windows {

struct TileInfoQuery {
    tova::FinePoint point;        // sixteenths of a tile, world orientation
    int32_t level = 1;
    tova::TileLocation viewTile;  // the tile as the view shows it (scroll-dependent)
    bool roomMode = false;
};

// Null parts (no rooms, no footstep world) read as absent.
std::string BuildTileInfoReport(cFixedWorld& world, tova::RoomManager* rooms, const tova::FootstepWorld* footsteps,
                                const TileInfoQuery& query);

// The footstep sound's name of a kind the footstep world answers.
const char* FootstepSoundName(int32_t kind);

}  // namespace windows
