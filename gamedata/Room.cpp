/*
 * Computes one room's light and score from its tiles, walls and objects. RoomManager resets the
 * statistics, passes the tiles through the two gathering steps, then has the light computed before
 * the score, which uses it. Whether the room is outdoors and whether it is flat are worked out on
 * first request and kept until the next reset. The light that readers see can be higher than the
 * computed one, depending on the switch, the lamps and the people.
 */
#include "gamedata/Room.h"

#include <algorithm>
#include <cmath>

#include "gamedata/Commander.h"
#include "gamedata/RoomManager.h"
#include "gamedata/RoomScoreConstants.h"

namespace tova {

namespace {

// Picks the wall kinds that enter the covered-wall share of the score; other kinds count neither
// as covered nor as uncovered.
bool WallKindQualifies(int32_t kind) {
  switch (kind) {
    case 1: case 3: case 5: case 6: case 7: case 8: case 9: case 15: case 22: return true;
    default: return false;
  }
}

// a / b, or 0 where b is 0: an empty room has no share of anything.
float Fraction(float a, float b) { return b != 0 ? a / b : 0.0f; }

// NaN falls to the low end rather than through both comparisons.
float ClampScore(float v) { return std::isnan(v) ? -100.0f : std::clamp(v, -100.0f, 100.0f); }

}  // namespace

void RoomTileList::InvalidateView(const RoomTiles& tiles, bool all, const iLotWorld& world, iLotView& view) {
  const int32_t rotation = world.GetViewRotation();
  for (const RoomTile& t : tiles) {
    const TileLocation at = t.Location();
    // Floors and walls are looked up at the lot tile; only the redraw below uses the rotated one.
    if (!all && !world.HasFloor(at) && world.GetWallSides(at).flags == 0) continue;
    view.InvalidateTile(at.Rotate(rotation));
  }
}

float Room::GetOutdoorFraction() const { return Fraction(static_cast<float>(countedObjects_), static_cast<float>(halfTiles_)); }

// Takes the answer from the first tile the world still assigns to this room, passing over tiles
// with another id, such as split tiles. If there is none, a room of exactly one tile is taken as
// outdoors. The answer holds until ResetStatistics clears it.
bool Room::IsOutdoors() {
  if (outdoorsValid_) return outdoors_;
  const iLotWorld* world = manager_->Services().world;
  bool decided = false;
  if (world != nullptr) {
    for (const RoomTile& t : tiles_) {
      if (world->GetRoomId(t.Location()) != id_) continue;
      outdoors_ = (world->GetTileFlags(t.Location()) & kLotTileOutside) != 0;
      decided = true;
      break;
    }
  }
  if (!decided) outdoors_ = tiles_.size() == 1;
  outdoorsValid_ = true;
  return outdoors_;
}

// The switch matters only in an occupied room without lamps. With light_ at 0.3, the switch on and
// one person, readers see 0.8; add a lamp and they see 0.3.
float Room::GetEffectiveLight() const {
  if (alwaysLit_) return kLitLevel;
  if (lightsOn_ && lampCount_ == 0 && personCount_ > 0 && light_ < kLitLevel) return kLitLevel;
  return light_;
}

void Room::SetLightSwitch(bool on) {
  if (IsOutdoors() || alwaysLit_ || lightsOn_ == on) return;
  lightsOn_ = on;
  // In other cases the switch does not alter the visible light, so the ambient grid needs no
  // change. Here it is written directly, since the room is not marked changed for rescoring.
  if (lampCount_ == 0 && light_ < kLitLevel) {
    Broadcast(cmd::kRoomChanged, id_);
    WriteAmbient(on ? kLitLevel : light_);
  }
}

// Asks for the persons' present rooms, whereas personCount_ dates from the last scoring.
int32_t Room::CountOccupants() const {
  const iLotObjects* objects = manager_->Services().objects;
  if (objects == nullptr) return 0;
  std::vector<LotPersonPlace> persons;
  objects->GetPersons(persons);
  return static_cast<int32_t>(std::count_if(persons.begin(), persons.end(), [this](const LotPersonPlace& p) {
    return !p.beingRemoved && p.currentRoom == id_;
  }));
}

bool iLotWorld::AllTilesFlat(const RoomTile* tiles, size_t count) const {
  for (size_t i = 0; i < count; ++i) {
    // The four corner heights are packed one per byte, so 0x05050505 is flat and 0x05050506 is
    // not. Each tile is compared only with itself; flat tiles at different heights still pass.
    const uint32_t c = GetCornerHeights(tiles[i].Location());
    const uint32_t first = c & 0xFF;
    if (((c >> 8) & 0xFF) != first || ((c >> 16) & 0xFF) != first || (c >> 24) != first) return false;
  }
  return true;
}

// Without a world the room is taken as flat. An outdoor room qualifies only when an object of
// value class 8 was counted in it.
bool Room::NeedsRoof() {
  if (!flatValid_) {
    flat_ = true;
    if (const iLotWorld* world = manager_->Services().world) flat_ = world->AllTilesFlat(tiles_.data(), tiles_.size());
    flatValid_ = true;
  }
  return flat_ && (!IsOutdoors() || valueClass8_);
}

// Nothing is scored here; the changed flag leaves that to a later ScoreRooms. The reset comes
// first and also turns the light switch off.
void Room::AssignTiles(const RoomTiles& tiles) {
  ResetStatistics();
  tiles_ = tiles;
  used_ = true;
  changed_ = true;
}

void Room::DropRouteRects() {
  routeRects_.clear();
  routeRectsBuilt_ = false;
}

// Leaves the tiles and the used flag alone but clears the light switch, so a caller that wants to
// keep the switch must save and restore it, as ScoreRooms does.
void Room::ResetStatistics() {
  halfTiles_ = flooredHalfTiles_ = countedObjects_ = 0;
  lampSum_ = windowLightSum_ = impactSum_ = goodObjects_ = 0;
  class4Count_ = class5To7Count_ = 0;
  valueClass8_ = false;
  qualifyingWalls_ = coveredWalls_ = lampCount_ = personCount_ = 0;
  light_ = score_ = 0;
  outdoorsValid_ = false;
  lightsOn_ = false;
  alwaysLit_ = false;
  flat_ = true;
  flatValid_ = false;
  changed_ = true;
  for (auto& l : lights_) l.reset();
  lightPositions_.fill(LotPoint3{});
  lightCount_ = 0;
  // New tiles or walls: the route rectangles are built again on next use.
  DropRouteRects();
}

// Needs a world. Area is counted in half tiles: a whole tile adds 2 and one cut by a diagonal wall
// adds 1, so three whole tiles and one cut tile make 7, which GetTileCount reports as 3.
void Room::GatherTileStatistics(const RoomTile& tile) {
  const iLotWorld& world = *manager_->Services().world;
  const TileLocation at = tile.Location();
  // Tiles with a pool value below 16 share this counter with the objects of non-negative impact.
  if (world.GetPoolValue(at) < 16) ++goodObjects_;
  if (IsOutdoors()) {
    halfTiles_ += 2;
    return;
  }
  const LotWallSides walls = world.GetWallSides(at);
  const bool floor = world.HasFloor(at);
  if ((walls.flags & kLotWallDiagonals) != 0) {
    halfTiles_ += 1;
    if (floor) flooredHalfTiles_ += 1;
    // Entries 0 to 3 of the wall arrays are the tile's sides; 4 and 5 are the two diagonals.
    const int32_t index = (walls.flags & kLotWallDiagonal16) != 0 ? 4 : 5;
    if (WallKindQualifies(walls.kind[index])) {
      ++qualifyingWalls_;
      if (walls.covered[index]) ++coveredWalls_;
    }
    return;
  }
  halfTiles_ += 2;
  if (floor) flooredHalfTiles_ += 2;
  for (int32_t side = 0; side < 4; ++side) {
    if ((walls.flags & (1 << side)) == 0 || !WallKindQualifies(walls.kind[side])) continue;
    ++qualifyingWalls_;
    if (walls.covered[side]) ++coveredWalls_;
  }
}

void Room::GatherObjectStatistics(const RoomTile& tile) {
  const iLotObjects* objects = manager_->Services().objects;
  if (objects == nullptr) return;
  std::vector<int16_t> ids;
  objects->GetObjectsOnTile(tile.Location(), ids);
  for (int16_t id : ids) AddObject(id);
}

void Room::AddObject(int16_t object) {
  const iLotObjects& objects = *manager_->Services().objects;
  ++countedObjects_;
  const int16_t valueClass = objects.GetObjectWord(object, kObjWordValueClass);
  if (valueClass == 4) {
    ++class4Count_;
  } else if (valueClass >= 5 && valueClass <= 7) {
    ++class5To7Count_;
  } else if (valueClass == 8 && (id_ & 0x3FF) != 0) {
    // Reached only when the low ten id bits are not zero, so room 0 of a storey never gets the
    // flag.
    valueClass8_ = true;
  }
  const int32_t type = objects.GetDefinitionType(object);
  if (type == kDefinitionTypePerson) ++personCount_;

  if ((objects.GetObjectWord(object, kObjWordFlags) & kObjFlagLightSource) != 0) {
    // A lamp counts even when its amount is 0, so a room whose lamps are off is not lit by the
    // switch.
    if (type != kDefinitionTypeWindowLight) ++lampCount_;
    const int16_t amount = objects.GetObjectWord(object, kObjWordLightAmount);
    const int16_t kind = objects.GetObjectWord(object, kObjWordLightKind);
    iLotWorld* world = manager_->Services().world;
    const TileLocation at = objects.GetTile(object);
    if (amount != 0) {
      (type == kDefinitionTypeWindowLight ? windowLightSum_ : lampSum_) += amount;
      if (kind == 1) {
        // Lamps past the sixth get no renderer light but still add to the light sum and to the
        // tile light.
        if (lightCount_ < kMaxLights) {
          lights_[static_cast<size_t>(lightCount_)] = manager_->GetLight(lightCount_);
          LotPoint3 p = objects.GetWorldPosition(object);
          p.z += 5;
          lightPositions_[static_cast<size_t>(lightCount_)] = p;
          ++lightCount_;
        }
        if (world != nullptr) world->AddTileLight(at, kind, true);
      }
    } else if (world != nullptr) {
      world->AddTileLight(at, kind, false);
    }
  }

  const int16_t impact = objects.GetObjectWord(object, kObjWordRoomImpact);
  // Outdoors only what spoils the yard is summed; good things are counted.
  if (!(IsOutdoors() && impact >= 0)) impactSum_ += impact;
  if (impact >= 0) ++goodObjects_;
}

// Amounts are hundredths spread over the whole tiles. With 4 tiles, a factor of 1, a lamp sum of
// 200 and a window sum of 200 at daylight 0.5, lamps give 0.5 and windows 0.25, so the light is
// 0.75. The window part is capped at the daylight itself.
void Room::ComputeLight(float daylight) {
  if (IsOutdoors()) {
    light_ = daylight;
    return;
  }
  const RoomScoreConstants& k = RoomScoreConstants::Instance();
  const int32_t tiles = halfTiles_ / 2;
  // A room of no whole tile has no area to spread light over: dark.
  float light = 0;
  if (tiles != 0) {
    const float f = k.objectLightFactor;
    light = static_cast<float>(lampSum_) * 0.01f / static_cast<float>(tiles) * f +
            std::min(daylight, daylight * static_cast<float>(windowLightSum_) * 0.01f / static_cast<float>(tiles) * f);
  }
  // Values close to either end snap to exactly 0 or 1, and NaN becomes dark.
  if (std::isnan(light) || light < 0.01f) light = 0;
  if (light > 0.99f) light = 1;
  light_ = light;
}

void Room::ComputeScore() {
  const RoomScoreConstants& k = RoomScoreConstants::Instance();
  if (IsOutdoors()) {
    // Left unclamped, because ScoreRooms adds up the outdoor rooms and clamps only the final
    // result.
    score_ = static_cast<float>(goodObjects_) * k.outdoorGoodObjectFactor +
             static_cast<float>(impactSum_) * k.outdoorImpactFactor;
    return;
  }
  const int32_t area = halfTiles_ / 2;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  const float effectiveArea = std::clamp(static_cast<float>(area), k.impactAreaMin, std::max(k.impactAreaMin, k.impactAreaMax));
  const float areaShare = Fraction(std::min(static_cast<float>(area), k.areaClip), k.areaClip);
  // Each share runs from 0 to 1 and scales its range on top of a base score: 3 covered sides out
  // of 4 add 0.75 of wallRange. The impact is divided by the limited area, so the same objects
  // weigh less in a larger room.
  const float score =
      k.wallScore0 + Fraction(static_cast<float>(coveredWalls_), static_cast<float>(qualifyingWalls_)) * k.wallRange +
      k.floorScore0 + Fraction(static_cast<float>(flooredHalfTiles_), static_cast<float>(halfTiles_)) * k.floorRange +
      Fraction(static_cast<float>(impactSum_) * k.impactMultiplier, effectiveArea) + k.lightScore0 +
      light_ * k.lightRange + k.areaScoreZero + areaShare * k.areaRange;
  score_ = ClampScore(score);
}

void Room::WriteAmbient(float light) {
  for (const RoomTile& t : tiles_) manager_->SetAmbient(t.level, t.x, t.y, light);
}

}  // namespace tova
