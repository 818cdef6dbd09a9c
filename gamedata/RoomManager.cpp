/*
 * Owns the rooms, the tiles split between two rooms and the ambient light grid, and rescores what
 * has changed. A change sets a flag on the room and a bit for its storey; UpdateChangedRooms turns
 * the bits into one ScoreRooms pass, which rescores the flagged rooms, totals the house and
 * rebuilds the view masks. For a new room search, ClearRooms takes a level's rooms out of use
 * without destroying them, and GetOrCreateRoom puts them back into use.
 */
#include "gamedata/RoomManager.h"

#include <algorithm>
#include <cmath>

#include "gamedata/Commander.h"
#include "gamedata/RoomScoreConstants.h"

namespace tova {

namespace {

// Indexed by GetTimeOfDayClass: 0 is full day, 2 is night, and 1 and 3 are dawn and dusk.
constexpr float kDaylightByTimeOfDay[4] = {1.0f, 0.5f, 0.0f, 0.5f};

// The renderer's outdoor brightness: 1.0 from start on, changed by nothing.
constexpr float kOutdoorBrightness = 1.0f;

// Sides are numbered 1 to 4, with 0 for no side, which stays 0.
int32_t OppositeSide(int32_t side) {
  switch (side) {
    case 1: return 3;
    case 3: return 1;
    case 2: return 4;
    case 4: return 2;
    default: return 0;
  }
}

bool InGrid(int32_t v) { return v >= 0 && v < kLotGridSize; }

}  // namespace

RoomManager::RoomManager(const LotServices& services) : services_(services) { current_ = this; }

RoomManager::~RoomManager() {
  // A manager built later may have become the current one, and it must not be cleared here.
  if (current_ == this) current_ = nullptr;
}

Room* RoomManager::FindRoom(int16_t id) {
  // The cast turns a negative id into a large positive number, so it can never index before the
  // start of the array.
  if (static_cast<uint16_t>(id) < kIndexedRoomIds) return roomIndex_[static_cast<uint16_t>(id)];
  auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : it->second.get();
}

Room& RoomManager::GetOrCreateRoom(int16_t id) {
  Room* room = FindRoom(id);
  if (room != nullptr) {
    // A known room loses its statistics but keeps its old tiles until new ones are assigned.
    room->ResetStatistics();
  } else {
    auto& slot = rooms_[id];
    slot = std::make_unique<Room>(*this, id);
    room = slot.get();
    if (static_cast<uint16_t>(id) < kIndexedRoomIds) roomIndex_[static_cast<uint16_t>(id)] = room;
  }
  room->used_ = true;
  return *room;
}

void RoomManager::MarkRoomChanged(int16_t id) {
  if (Room* room = FindRoom(id)) room->changed_ = true;
  const int32_t level = RoomLevel(id);
  // The storey number doubles as its bit in the mask: 1 for the first, 2 for the second. Ids of
  // storeys 3 and 4 set no bit.
  if (level == 1 || level == 2) changedLevels_ |= level;
}

int32_t RoomManager::GetTimeOfDayClass() const {
  return services_.simulator != nullptr ? (services_.simulator->GetGlobal(kSimGlobalTimeOfDay) & 3) : 0;
}

float RoomManager::GetDaylight() const { return kDaylightByTimeOfDay[GetTimeOfDayClass()] * kOutdoorBrightness; }

void RoomManager::InvalidateAll() {
  lightFactor_ = GetTimeOfDayClass() != 0 ? 0.8f : 1.0f;
  InvalidateAllKeepLightFactor();
}

void RoomManager::InvalidateAllKeepLightFactor() {
  for (auto& [id, room] : rooms_) {
    if (room->used_) room->changed_ = true;
  }
  // Both storey bits, so the next update covers the whole house.
  changedLevels_ = 3;
}

void RoomManager::UpdateChangedRooms() {
  switch (changedLevels_ & 3) {
    case 1: ScoreRooms(1); break;
    case 2: ScoreRooms(2); break;
    // Level 0 stands for all levels, so two changed storeys still take a single pass.
    case 3: ScoreRooms(0); break;
    default: break;
  }
}

std::shared_ptr<iLotLight> RoomManager::GetLight(int32_t index) const {
  return index >= 0 && index < Room::kMaxLights ? lights_[static_cast<size_t>(index)] : nullptr;
}

void RoomManager::SetLights(iLotLights* lights) {
  if (lights == services_.lights) return;
  services_.lights = lights;
  // The new lights are made at the next ScoreRooms. All used rooms are marked changed because they
  // still hold lights from the old service.
  lightsCreated_ = false;
  for (auto& light : lights_) light.reset();
  InvalidateAllKeepLightFactor();
}

void RoomManager::ScoreRooms(int32_t level) {
  RoomScoreConstants& constants = RoomScoreConstants::Instance();
  if (!constants.IsLoaded()) constants.Load();
  if (!lightsCreated_) {
    // Set even when there is no light service, so creation is not tried again until SetLights
    // changes the service.
    lightsCreated_ = true;
    if (services_.lights != nullptr) {
      for (auto& light : lights_) light = services_.lights->CreateLight();
    }
  }

  const float daylight = GetDaylight();
  for (auto& [id, roomPtr] : rooms_) {
    Room& room = *roomPtr;
    if (!room.used_ || !room.changed_ || !OnLevel(room, level)) continue;
    // Taken before the reset wipes the values it depends on; it is compared with the new light to
    // decide on the broadcast.
    const float before = room.GetEffectiveLight();
    // The light switch is the people's (on while someone is in the room),
    // not a statistic of the scoring: a room rescored while occupied (a
    // save, a wall built elsewhere) stays lit.
    const bool switchedOn = room.lightsOn_;
    room.ResetStatistics();
    room.lightsOn_ = switchedOn;
    // Must follow ResetStatistics, which sets the flag; otherwise the room would be rescored on
    // every pass.
    room.changed_ = false;
    room.used_ = true;
    if (services_.world != nullptr) {
      // The first tile answers for the whole room. This also has to follow the reset, which clears
      // alwaysLit_.
      if (!room.tiles_.empty()) room.alwaysLit_ = services_.world->IsTileAlwaysLit(room.tiles_.front().Location());
      for (const RoomTile& t : room.tiles_) room.GatherTileStatistics(t);
    }
    for (const RoomTile& t : room.tiles_) room.GatherObjectStatistics(t);
    room.ComputeLight(daylight);
    room.ComputeScore();
    const float after = room.GetEffectiveLight();
    room.WriteAmbient(after);
    if (after != before) Broadcast(cmd::kRoomChanged, room.id_);
  }

  // The totals run over all used rooms, even when only one storey was rescored, because they
  // describe the whole house.
  int32_t indoorTiles = 0;
  float outdoorSum = 0;
  for (auto& [id, room] : rooms_) {
    if (!room->used_) continue;
    if (room->IsOutdoors()) {
      outdoorSum += room->score_;
    } else {
      indoorTiles += room->GetTileCount();
    }
  }
  if (services_.simulator != nullptr) services_.simulator->SetGlobal(kSimGlobalIndoorTiles, static_cast<int16_t>(indoorTiles));

  const RoomScoreConstants& k = constants;
  outdoorScoreSum_ = outdoorSum;
  float bonus = k.outdoorDaylightBonus;
  switch (GetTimeOfDayClass()) {
    case 1:
    case 3: bonus = k.outdoorDawnDuskBonus; break;
    case 2: bonus = k.outdoorNightBonus; break;
    default: break;
  }
  const float share = k.outdoorObjectDivisor != 0 ? outdoorSum / k.outdoorObjectDivisor : 0.0f;
  const float score = share + bonus;
  outdoorScore_ = std::isnan(score) ? -100.0f : std::clamp(score, -100.0f, 100.0f);

  // Scoring level 1 with both bits set gives 3 & ~1 = 2, so the second storey stays pending. Level
  // 0 clears everything.
  changedLevels_ &= level == 0 ? 0 : ~level;
  RefreshRooms(level);
}

void RoomManager::RefreshRooms(int32_t level) {
  for (auto& [id, room] : rooms_) {
    if (room->used_ && OnLevel(*room, level)) RefreshRoom(*room);
  }
}

// Builds the mask in view coordinates: first the room's own tiles, then the tiles in front that
// cover part of them on screen. An outdoor room keeps an empty mask.
void RoomManager::RefreshRoom(Room& room) {
  Room::ViewMask& mask = room.viewMask_;
  mask.fill(0);
  if (room.IsOutdoors()) return;
  const int32_t rotation = services_.world != nullptr ? services_.world->GetViewRotation() : 0;
  auto has = [&mask](TileLocation t) { return ((mask[static_cast<size_t>(t.y)] >> t.x) & 1) != 0; };
  // The one must be 64 bits wide, since x goes up to 63.
  auto set = [&mask](TileLocation t) { mask[static_cast<size_t>(t.y)] |= uint64_t{1} << t.x; };
  auto inGrid = [](TileLocation t) { return InGrid(t.x) && InGrid(t.y); };

  for (const RoomTile& t : room.tiles_) {
    const TileLocation view = t.Location().Rotate(rotation);
    if (inGrid(view)) set(view);
  }
  // Without a view or a world, the mask stays at the room's own tiles.
  if (services_.view == nullptr || services_.world == nullptr) return;
  const LotBounds bounds = services_.world->GetBounds();

  for (const RoomTile& t : room.tiles_) {
    const TileLocation view = t.Location().Rotate(rotation);
    ScreenRect rect;
    if (!services_.view->GetTileScreenRect(view, rect)) continue;
    // Shrinking by one pixel on each edge keeps tiles that merely touch from counting as
    // overlapping.
    rect.left += 1;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom -= 1;
    int16_t roomA = 0, roomB = 0;
    int32_t sideA = 0, sideB = 0;
    if (GetSplitTile(t.Location(), roomA, roomB, sideA, sideB)) {
      const int32_t side = roomA == room.id_ ? sideA : sideB;
      // Turns a lot side into a view side within 1 to 4: side 4 at rotation 1 gives (4 & 3) + 1 =
      // 1.
      const int32_t viewSide = side == 0 ? 0 : ((side + rotation - 1) & 3) + 1;
      const int32_t middle = (rect.left + rect.right) / 2;
      // Only the room's half of a split tile can be covered: view side 1 keeps the left half and
      // side 3 the right. The other sides keep the full width.
      if (viewSide == 1) rect.right = middle;
      if (viewSide == 3) rect.left = middle;
    }
    // Tiles in front overlap the room tile on screen; walk forward three
    // tiles at a time until a whole step lies off the lot.
    for (int32_t step = 1; step < kLotGridSize; ++step) {
      // From view tile (10, 10), step 1 tests (11, 11), (10, 11) and (11, 10), and step 2 tests
      // (12, 12), (11, 12) and (12, 11).
      const int32_t cells[3][2] = {{view.x + step, view.y + step}, {view.x + step - 1, view.y + step},
                                   {view.x + step, view.y + step - 1}};
      bool anyOnLot = false;
      for (const auto& c : cells) {
        if (!InGrid(c[0]) || !InGrid(c[1])) continue;
        const TileLocation f = TileLocation::At(c[0], c[1], view.level);
        if (f.IsOutsideBounds(bounds)) continue;
        anyOnLot = true;
        if (has(f)) continue;
        ScreenRect other;
        if (services_.view->GetTileScreenRect(f, other) && other.Overlaps(rect)) set(f);
      }
      if (!anyOnLot) break;
    }
  }
}

void RoomManager::ClearRooms(int32_t level) {
  for (auto& [id, room] : rooms_) {
    if (!room->used_ || !OnLevel(*room, level)) continue;
    room->ResetStatistics();
    // Until the rooms are found again none of the level is in use: a room
    // not found again (its walls undone or erased, or its id taken by
    // another) keeps no tiles, so it neither lights nor counts the tiles
    // that now belong to another room.
    room->tiles_.clear();
    room->used_ = false;
  }
  // Split tiles have to go with their rooms. AddSplitTile would otherwise meet a leftover entry
  // and take a room found again for the second half of its own tile.
  splitTiles_.Clear(level);
}

// Unlike ClearRooms, this leaves the rooms in use and with their tiles.
void RoomManager::ResetAll() {
  for (auto& [id, room] : rooms_)
    if (room->used_) room->ResetStatistics();
  splitTiles_.Clear(0);
  DropRouteRects();
}

void RoomManager::DropRouteRects() {
  for (auto& [id, room] : rooms_) {
    if (room->used_) room->DropRouteRects();
  }
}

// Called once for each half of a tile. The first call stores its room with -1 as the still unknown
// second one, and the second call fills that in. If the same room arrives from both halves, the
// wall separates nothing, so the entry is removed and the result is false.
bool RoomManager::AddSplitTile(TileLocation tile, int16_t room, int32_t side) {
  SplitTile* split = splitTiles_.Find(tile);
  if (split == nullptr) {
    splitTiles_.Insert(tile, SplitTile{room, side, -1, OppositeSide(side)});
    return true;
  }
  if (split->roomA == room) {
    splitTiles_.Erase(tile);
    return false;
  }
  split->roomB = room;
  split->sideB = side;
  return true;
}

// Gives the entry as stored, so roomB can still be -1; GetRoomsAtTile resolves that case.
bool RoomManager::GetSplitTile(TileLocation tile, int16_t& roomA, int16_t& roomB, int32_t& sideA,
                               int32_t& sideB) const {
  const SplitTile* split = splitTiles_.Find(tile);
  if (split == nullptr) return false;
  roomA = split->roomA;
  roomB = split->roomB;
  sideA = split->sideA;
  sideB = split->sideB;
  return true;
}

bool RoomManager::GetRoomsAtTile(TileLocation tile, int16_t& roomA, int16_t& roomB, int32_t& sideA,
                                 int32_t& sideB) const {
  const SplitTile* split = splitTiles_.Find(tile);
  if (split == nullptr) {
    const int16_t id = services_.world != nullptr ? services_.world->GetRoomId(tile) : 0;
    roomA = roomB = id;
    sideA = sideB = 0;
    return false;
  }
  roomA = split->roomA;
  sideA = split->sideA;
  // As unsigned values, -1 to -5 are 65535 to 65531, so these ids mean that no second room is
  // known. The tile then counts wholly as roomA, and the zero sides tell GetLightAt not to choose
  // a half.
  if (static_cast<uint16_t>(split->roomB) > 65530) {
    roomB = roomA;
    sideA = sideB = 0;
  } else {
    roomB = split->roomB;
    sideB = split->sideB;
  }
  return true;
}

uint8_t RoomManager::GetAmbient(int32_t level, int32_t x, int32_t y) const {
  if ((level != 1 && level != 2) || !InGrid(x) || !InGrid(y)) return 0;
  return ambient_[level - 1][y][x];
}

void RoomManager::SetAmbient(int32_t level, int32_t x, int32_t y, float light) {
  if ((level != 1 && level != 2) || !InGrid(x) || !InGrid(y)) return;
  const float clamped = std::isnan(light) ? 0.0f : std::clamp(light, 0.0f, 1.0f);
  // Adding 0.5 rounds to the nearest step: a light of 0.8 is stored as 204, which GetLightAt reads
  // back as 204 / 255 = 0.8.
  ambient_[level - 1][y][x] = static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

float RoomManager::GetLightAt(FinePoint point, int32_t level) const {
  // Objects off the lot stand at (-16, -16): no room there.
  const int32_t tx = point.x >> 4, ty = point.y >> 4;
  // A tile is 16 fine units wide, so 37 lies in tile 2 and -16 in tile -1, which fails the grid
  // check and counts as fully lit.
  if (!InGrid(tx) || !InGrid(ty) || (level != 1 && level != 2)) return 1.0f;
  // The point is the lot's, as the rooms, their split tiles and the walls
  // are: none of them turns with the view, so a floor or a half tile is as
  // light at every rotation.
  const TileLocation tile = TileLocation::At(tx, ty, level);
  const int16_t layer = services_.world != nullptr ? services_.world->GetRoomId(tile) : 0;
  // The grid has one value per tile, which cannot serve a tile shared by two rooms, so below the
  // half is found and its room asked directly.
  if (layer != kSplitTileRoom) return GetAmbient(level, tx, ty) / 255.0f;

  int16_t roomA = 0, roomB = 0;
  int32_t sideA = 0, sideB = 0;
  GetRoomsAtTile(tile, roomA, roomB, sideA, sideB);
  const float fa = static_cast<float>(point.x & 15) / 16.0f;
  const float fb = static_cast<float>(point.y & 15) / 16.0f;
  const int32_t diagonal = services_.world->GetWallSides(tile).flags & kLotWallDiagonals;
  int16_t id = roomA;
  if (sideA != 0) {
    if ((diagonal & kLotWallDiagonal16) != 0) {
      // This diagonal runs where the fractions add up to 1. Offsets 12 and 8 give 0.75 + 0.5 =
      // 1.25, the half on side 2; offsets 4 and 4 give 0.5, the half on side 4.
      id = fa + fb > 1 ? (sideA == 2 ? roomA : roomB) : (sideA == 4 ? roomA : roomB);
    } else {
      // The other diagonal runs where the fractions are equal. A larger y fraction means the half
      // on side 3; otherwise, ties included, it is side 1.
      id = fb - fa > 0 ? (sideA == 3 ? roomA : roomB) : (sideA == 1 ? roomA : roomB);
    }
  }
  auto it = rooms_.find(id);
  // An id without a room, like a point off the lot, reads as fully lit.
  if (it == rooms_.end()) return 1.0f;
  return it->second->GetEffectiveLight();
}

void RoomManager::DumpStatistics(std::ostream& out) const {
  out << "\n\nRoom Statistics\n";
  for (const auto& [id, room] : rooms_) {
    if (!room->used_) continue;
    out << "------------ Room #" << id << "\n";
    // TileCount is the length of the tile list, so a half tile counts as one here, unlike in
    // Room::GetTileCount.
    out << "ID = " << id << ", Used: " << (room->used_ ? " YES" : " NO") << ", Level = " << room->GetLevel()
        << ", TileCount = " << room->tiles_.size() << "\n";
  }
}

}  // namespace tova
