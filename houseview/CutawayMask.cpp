/*
 * Keeps a 64 x 64 bit mask of the tiles whose walls are cut away, one 64-bit word a row with bit x
 * for column x. Update builds it from the rooms of a cutaway set, the person's room, the tiles by
 * the pointer and those a tool adds, and reports whether the lot's part changed. Apply then hands
 * the mask to the walls of a level. ProbeRooms fills the set from what lies at and near a screen
 * point, so it comes before a rebuilding Update.
 */
#include "houseview/CutawayMask.h"

#include <algorithm>
#include <cstring>

#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "houseview/CutawaySet.h"
#include "world/walls/WallManager.h"

namespace tova {

bool RoomManagerCutawayRooms::GetRoomMask(int16_t id, const uint64_t*& mask, bool& outdoors) {
  Room* room = mRooms.FindRoom(id);
  if (room == nullptr) return false;
  mask = room->GetViewMask().data();
  outdoors = room->IsOutdoors();
  // With no view service, an indoor mask also takes the next tile in x and in y: a room of tile
  // (5, 5) alone gives (5, 5), (6, 5) and (5, 6). The result lies in mWidened, which the next such
  // call overwrites, so it must be used before then.
  if (mRooms.Services().view != nullptr || outdoors) return true;
  for (int32_t y = 0; y < 64; ++y) mWidened[y] = mask[y] | (mask[y] << 1) | (y > 0 ? mask[y - 1] : 0);
  mask = mWidened;
  return true;
}

bool CutawayMask::Test(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= 64 || y >= 64) return false;
  return (mBits[y] >> x) & 1u;
}

void CutawayMask::Set(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= 64 || y >= 64) return;
  mBits[y] |= uint64_t{1} << x;
}

void CutawayMask::SetLine(int32_t x, int32_t y, int32_t steps, int32_t lotSize) {
  const int32_t limit = std::clamp(lotSize, 0, 64);
  for (int32_t i = 0; i <= steps; ++i) {
    const int32_t tx = x + i, ty = y + i;
    // The line ends at its first tile off the lot, so a start outside it sets nothing.
    if (tx < 0 || ty < 0 || tx >= limit || ty >= limit) break;
    Set(tx, ty);
  }
}

// Without rebuild the old bits stay and new ones are only added. With the cutaway off, the mask
// and flags are left as they were.
bool CutawayMask::Update(bool rebuild, const cCutawaySet& set, iCutawayRooms& rooms, const CutawayScene& scene) {
  if (!scene.cutawayOn) return false;
  CutawayBits before;
  std::memcpy(before, mBits, sizeof before);
  auto orRoom = [&](uint16_t id, bool& outdoors) {
    const uint64_t* mask = nullptr;
    bool roomOutdoors = false;
    if (!rooms.GetRoomMask(static_cast<int16_t>(id), mask, roomOutdoors) || mask == nullptr) return;
    for (int32_t y = 0; y < 64; ++y) mBits[y] |= mask[y];
    outdoors = outdoors || roomOutdoors;
  };

  bool outdoors = false;
  if (rebuild) {
    std::memset(mBits, 0, sizeof mBits);
    for (int32_t i = 0; i < set.Size(); ++i) orRoom(static_cast<uint16_t>(set.GetId(i) & 0xFFFF), outdoors);
  }
  if (scene.liveMode && scene.person && scene.person->room < kFirstInvalidRoom) {
    const CutawayPerson& p = *scene.person;
    bool personOutdoors = false;
    orRoom(p.room, personOutdoors);
    outdoors = outdoors || personOutdoors;
    // The tiles between the person and the viewer, at most four ahead.
    if (personOutdoors && p.insideUsableLot) SetLine(p.x, p.y, 4, scene.lotSize);
  }
  if (scene.pointer && outdoors) {
    // From the tile in front of the pointer back to it: four tiles, the part
    // that lies inside the lot.
    const auto [fx, fy] = *scene.pointer;
    // Unlike SetLine this skips tiles off the lot and goes on, since the line may start outside
    // and run back in.
    for (int32_t i = 0; i <= 4; ++i) {
      const int32_t tx = fx - i, ty = fy - i;
      if (tx >= 0 && ty >= 0 && tx < scene.lotSize && ty < scene.lotSize) Set(tx, ty);
    }
  }
  if (scene.toolTiles) scene.toolTiles(mBits);

  bool changed = false;
  const int32_t size = std::clamp(scene.lotSize, 0, 64);
  // A shift by 64 is undefined, so a full-width lot has its own case; a size of 3 gives binary
  // 111.
  const uint64_t inLot = size >= 64 ? ~uint64_t{0} : (uint64_t{1} << size) - 1;
  for (int32_t y = 0; y < size; ++y) changed = changed || ((before[y] ^ mBits[y]) & inLot) != 0;
  if (changed) mLevelsChanged = true;
  mFocus = rebuild ? 1 : 0;
  return changed;
}

void CutawayMask::Clear(const std::function<void(int32_t x, int32_t y)>& redraw) {
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x)
      if (redraw && Test(x, y)) redraw(x, y);
  std::memset(mBits, 0, sizeof mBits);
  mFocus = 0;
  mLevelsChanged = true;
}

void CutawayMask::Apply(WallManager& walls, int32_t level) const { walls.ApplyCutaway(level, mBits); }

// The zoom must be 0..3, or side 32 shifts by a negative count. An unknown side gives zeros, but
// its top is still raised.
ScreenRect CutawayMask::GetWallPieceRect(int32_t side, int32_t zoom, int32_t s) {
  const int32_t c = 8 << zoom;
  ScreenRect r;
  switch (side) {
    case 1: r = {-c - 1, 1 - s, -1, c + 1}; break;
    case 2: r = {-1, -s, c - 1, c}; break;
    case 16: r = {-c - 1, (4 << zoom) - s, c - 1, 4 << zoom}; break;
    case 32: r = {-(8 >> (3 - zoom)), -s, 8 >> (3 - zoom), c}; break;
    default: r = {0, 0, 0, 0}; break;
  }
  r.top -= 1 << zoom;
  return r;
}

bool CutawayMask::ProbeRooms(const std::function<std::optional<uint16_t>(int32_t dy)>& roomAt, int32_t halfTile,
                             int32_t halfStorey, cCutawaySet& set) {
  const std::optional<uint16_t> first = roomAt(0);
  if (!first) return false;
  std::optional<uint16_t> other;
  // A halfTile of 0 would never advance, hence the test. With 16 and 40 the probes are at 16 and
  // 32; the first differing room ends the search, even one too high to be inserted.
  for (int32_t dy = halfTile; halfTile > 0 && dy < halfStorey; dy += halfTile) {
    const std::optional<uint16_t> room = roomAt(dy);
    if (room && *room != *first) {
      other = room;
      break;
    }
  }
  if (*first < kFirstInvalidRoom) set.Insert(*first);
  if (other && *other < kFirstInvalidRoom) set.Insert(*other);
  return true;
}

}  // namespace tova
