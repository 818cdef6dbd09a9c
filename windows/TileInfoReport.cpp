/*
 * Builds a text report on one grid tile from the world's layers, the room manager and the footstep
 * world. BuildTileInfoReport turns the fine point into a tile and rejects bad positions before it
 * reads any layer. It then either hands over to RoomReport and stops, or writes the tile's own
 * sections in a fixed order. Null layers and managers show up as zeros or fallback texts instead
 * of ending the report.
 */
#include "windows/TileInfoReport.h"

#include <sstream>

#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "simulation/people/FootstepWorld.h"
#include "world/cFixedWorld.h"
#include "world/cPoolLayer.h"

namespace windows {
namespace {

// Writes the statistics of one room. The tile's id goes out before the room is checked, so an id
// that no room answers to can still be read above "No Room!". A null manager gives the same result
// as an unknown id.
void RoomReport(std::ostringstream& out, tova::RoomManager* rooms, int16_t id) {
    tova::Room* room = rooms != nullptr ? rooms->FindRoom(id) : nullptr;
    out << "Tile RoomID = " << id << "\n";
    if (room == nullptr) {
        out << "No Room!\n";
        return;
    }
    // Areas are kept in half tiles, and dividing by 2.0 preserves the half: 7 half tiles print as
    // 3.5. The dirty total is a constant 0, and "Basic Score" and "GetRoomScore" both print
    // GetScore.
    out << "ID = " << room->GetId() << "\n"
        << "Area = " << room->GetHalfTiles() / 2.0 << "\n"
        << "Floored Area = " << room->GetFlooredHalfTiles() / 2.0 << "\n"
        << "Object Cnt = " << room->GetCountedObjects() << "\n"
        << "Window Light = " << room->GetWindowLightSum() << "\n"
        << "Object Light = " << room->GetLampSum() << "\n"
        << "Dirty Total = " << 0 << "\n"
        << "Room Impact = " << room->GetImpactSum() << "\n"
        << "Good Obj Cnt = " << room->GetGoodObjects() << "\n"
        << "Bed Cnt = " << room->GetClass4Count() << "\n"
        << "Bath Obj Cnt = " << room->GetClass5To7Count() << "\n"
        << "Wall Cnt = " << room->GetQualifyingWallSides() << "\n"
        << "Patt Wall Cnt = " << room->GetCoveredWallSides() << "\n"
        << "Light Level = " << room->GetLight() << "\n"
        << "Basic Score = " << room->GetScore() << "\n"
        << "IsOutside = " << (room->IsOutdoors() ? 1 : 0) << "\n"
        << "Overhead lights on = " << (room->GetLightSwitch() ? 1 : 0) << "\n"
        << "Wants roof = " << (room->NeedsRoof() ? 1 : 0) << "\n"
        << "Lamp count = " << room->GetLampCount() << "\n"
        << "People Count = " << room->GetPersonCount() << "\n"
        << "GetArea = " << room->GetTileCount() << "\n"
        << "GetPeopleCount = " << room->CountOccupants() << "\n"
        << "GetRoomScore = " << room->GetScore() << "\n";
}

// Names the low four flag bits, lowest first. Higher bits are ignored, so a value of 0x30 also
// reads as "(no flags)". The text ends with its own newline, which is why the caller adds none.
std::string FlagsText(uint8_t flags) {
    static const char* const kNames[4] = {"kTileFlagFloorable ", "kTileFlagSeeded ", "kTileFlagOutside ",
                                          "kTileFlagNotEditable "};
    std::string text;
    for (int32_t bit = 0; bit < 4; ++bit) {
        if (!(flags & (1 << bit))) continue;
        // The separator goes in only before a second or later name, so flags 5 gives the floorable
        // name, a bar, and the outside name on an indented new line.
        if (!text.empty()) text += "|\n    ";
        text += kNames[bit];
    }
    return text.empty() ? "(no flags)\n" : text + "\n";
}

}  // namespace

// Each name carries its newline. A kind outside 0 to 11 reads as "Outdoors", the same as kind 0.
const char* FootstepSoundName(int32_t kind) {
    // Kind 5 is not given by any floor or object; the single gravel object
    // sounds as kind 9.
    static const char* const kNames[12] = {"Outdoors\n", "Concrete\n", "Tile\n",  "Wood\n",   "Carpet\n", "Gravel\n",
                                           "Foliage\n",  "Trash\n",    "Roach\n", "Gravel\n", "Puddle\n", "Pool\n"};
    return kind >= 0 && kind < 12 ? kNames[kind] : "Outdoors\n";
}

std::string BuildTileInfoReport(cFixedWorld& world, tova::RoomManager* rooms, const tova::FootstepWorld* footsteps,
                                const TileInfoQuery& query) {
    std::ostringstream out;
    const tova::TileLocation tile = tova::TileLocation::FromFine(query.point, query.level);
    // This has to stay ahead of every At call below, since those index the layers with this tile
    // and level.
    if (!world.IsInsideGrid(tile.x, tile.y) || (query.level != 1 && query.level != 2)) return "Out of grid!";
    c2DArray<uint16_t>* roomLayer = world.Rooms(query.level);
    // The layer stores unsigned values while room ids are signed, so a stored 65535 becomes -1
    // before it is compared or looked up.
    const auto roomId = static_cast<int16_t>(roomLayer != nullptr ? roomLayer->At(tile.x, tile.y) : 0);
    if (query.roomMode) {
        out << "Room Mode\n";
        RoomReport(out, rooms, roomId);
        return out.str();
    }
    out << "NVC(" << query.point.x << "/16, " << query.point.y << "/16)\n"
        << "Level = " << query.level << "\n"
        << "ScrollDep(" << int{query.viewTile.x} << ", " << int{query.viewTile.y} << ")\n"
        << "ScrollIndep(" << int{tile.x} << ", " << int{tile.y} << ")\n";
    const AltitudeCell& heights = world.Altitude().At(tile.x, tile.y);
    const uint32_t packed = heights.Packed();
    // The four heights are unpacked from the lowest byte up: 0x04030201 prints as (1, 2, 3, 4).
    // The top byte needs no mask because the value is unsigned.
    out << "Altitude = (" << (packed & 0xFF) << ", " << ((packed >> 8) & 0xFF) << ", " << ((packed >> 16) & 0xFF)
        << ", " << (packed >> 24) << ")\n";
    out << "Room ID = " << roomId << "\n";
    // A split tile belongs to two rooms, so the layer holds a marker instead of a room id and the
    // manager supplies the real pair.
    if (roomId == tova::kSplitTileRoom) {
        int16_t a = 0, b = 0;
        int32_t sideA = 0, sideB = 0;
        // The order of the tests matters: a null manager is caught before it is called, and the
        // ids are used only after GetSplitTile has succeeded.
        if (rooms == nullptr || !rooms->GetSplitTile(tile, a, b, sideA, sideB))
            out << "Could not resolve room diagonal!\n";
        else if (rooms->FindRoom(a) == nullptr)
            out << "Room ID (both) = <room 1 ptr is NULL!>\n";
        else
            out << "Room ID (both) = " << a << ", " << b << "\n";
    } else {
        const auto edge = [&](int32_t dx, int32_t dy) -> int32_t {
            // The grid test runs before At, so a tile on the border prints 0 for the side that
            // lies outside.
            if (roomLayer == nullptr || !world.IsInsideGrid(tile.x + dx, tile.y + dy)) return 0;
            return static_cast<int16_t>(roomLayer->At(tile.x + dx, tile.y + dy));
        };
        out << "Room ID (above) = " << edge(0, -1) << "\n"
            << "Room ID (right) = " << edge(1, 0) << "\n"
            << "Room ID (below) = " << edge(0, 1) << "\n"
            << "Room ID (left) = " << edge(-1, 0) << "\n";
    }
    const c2DArray<uint8_t>* floors = world.Floors(query.level);
    const c2DArray<uint8_t>* flags = world.Flags(query.level);
    // Floors are bytes, which a stream would print as characters; int{} makes floor 65 print as 65
    // and not as "A". Without a footstep world the sound falls back to kind 0.
    out << "Floor = " << (floors != nullptr ? int{floors->At(tile.x, tile.y)} : 0) << "\n"
        << "Flags = " << FlagsText(flags != nullptr ? flags->At(tile.x, tile.y) : 0)
        << "Footstep sound: "
        << FootstepSoundName(footsteps != nullptr ? footsteps->SoundKind(tile.x, tile.y, query.level) : 0);
    const c2DArray<uint16_t>* objects = world.Objects(query.level);
    out << "Object ID = " << (objects != nullptr ? objects->At(tile.x, tile.y) : 0) << "\n";
    out << "Room ambient = " << (rooms != nullptr ? int{rooms->GetAmbient(query.level, tile.x, tile.y)} : 0) << "\n";
    // Lights are looked up by the tile as the view shows it, unlike the other lookups here, which
    // use the world tile.
    const TileLight light = world.GetTileLights(query.viewTile);
    out << "Light Entry #1 = (" << int{light.offset[0]} << ", " << int{light.offset[1]} << ")\n"
        << "Light Entry #2 = (" << int{light.offset[2]} << ", " << int{light.offset[3]} << ")\n";
    out << "Water tile: " << (world.HasWater(tile) ? 1 : 0) << "\n"
        << "Pool tile: " << (world.HasPool(tile) ? 1 : 0) << "\n";
    cPoolLayer* pool = world.GetPoolLayer();
    // The pool layer may be null, and the mask then prints as 0.
    out << "Overlap Mask: " << (pool != nullptr ? int{pool->GetOverlapMask(tile, 0)} : 0) << "\n";
    out << "cXObject WallBlockFlags = " << world.GetWallInfo(tile).flags << "\n";
    return out.str();
}

}  // namespace windows
