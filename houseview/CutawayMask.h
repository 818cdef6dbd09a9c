// The cutaway as one bit mask over the displayed level's tiles: 64 rows of
// 64 bits (row y, bit x, in view coordinates), the OR of the picked rooms,
// the room of the person the player follows, a line of tiles in front of
// that person when outdoors, the tiles between the pointer and the lot, and
// what the current tool adds. The walls read it (WallManager::ApplyCutaway)
// and so does the object pass; an update that changes bits inside the lot
// marks the levels changed, so the walls are looked at again next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "gamedata/ScreenRect.h"

class WallManager;

namespace tova {

class cCutawaySet;
class RoomManager;

using CutawayBits = uint64_t[64];

// What the mask reads of the rooms: a room's tile mask and whether it is
// outdoors; false for a room that does not exist.
class iCutawayRooms {
 public:
  virtual ~iCutawayRooms() = default;
  virtual bool GetRoomMask(int16_t id, const uint64_t*& mask, bool& outdoors) = 0;
};

// The rooms of the house's room manager. A room's mask holds the tiles in
// front of it that overlap it on screen when the manager can measure them
// through a view; without one, the tiles just in front of each room tile
// (the next along either axis, whose diamonds overlap its box) are added
// here, so that the walls between the room and the viewer, which stand
// between a room tile and one of those, are cut.
class RoomManagerCutawayRooms : public iCutawayRooms {
 public:
  explicit RoomManagerCutawayRooms(RoomManager& rooms) : mRooms(rooms) {}
  bool GetRoomMask(int16_t id, const uint64_t*& mask, bool& outdoors) override;

 private:
  RoomManager& mRooms;
  uint64_t mWidened[64] = {};
};

// The followed person on the displayed level.
struct CutawayPerson {
  int32_t x = 0, y = 0;  // view tile
  uint16_t room = 0;
  bool insideUsableLot = true;
};

// One update's inputs, gathered by the view.
struct CutawayScene {
  bool cutawayOn = false;
  bool liveMode = false;  // control-panel mode 2
  int32_t lotSize = 64;
  std::optional<CutawayPerson> person;
  // The view tile under the pointer moved down by four tile heights, when
  // the pointer lies in the window and the edge scroller is still.
  std::optional<std::pair<int32_t, int32_t>> pointer;
  // The current tool's own cutaway tiles.
  std::function<void(CutawayBits& mask)> toolTiles;
};

class CutawayMask {
 public:
  static constexpr uint16_t kFirstInvalidRoom = 0xFFFB;

  // Recomputes the mask (nothing while the cutaway is off); true when bits
  // inside the lot changed, which also sets the levels-changed mark.
  bool Update(bool rebuild, const cCutawaySet& set, iCutawayRooms& rooms, const CutawayScene& scene);
  // Every tile of the mask is handed to the redraw, then the mask is zeroed.
  void Clear(const std::function<void(int32_t x, int32_t y)>& redraw);

  bool Test(int32_t x, int32_t y) const;
  void Set(int32_t x, int32_t y);
  const CutawayBits& Bits() const { return mBits; }
  void Apply(WallManager& walls, int32_t level) const;

  bool LevelsChanged() const { return mLevelsChanged; }
  void SetLevelsChanged(bool changed) { mLevelsChanged = changed; }
  uint8_t Focus() const { return mFocus; }
  void SetFocus(uint8_t focus) { mFocus = focus; }

  // The tiles of a diagonal line from (x, y) forward (+1, +1) over `steps`
  // tiles, cut short at the lot's edge and always inside 0..63.
  void SetLine(int32_t x, int32_t y, int32_t steps, int32_t lotSize);

  // The screen rectangle of a wall piece relative to its tile's top corner.
  static ScreenRect GetWallPieceRect(int32_t side, int32_t zoom, int32_t storeyHeight);

  // The rooms under the pointer for the set: the room at the pointer, then
  // the first different one probed further down the screen (from half a
  // tile height, in steps of half a tile height, while below half a storey
  // height). roomAt answers the room id at a screen offset below the
  // pointer, or nothing outside the lot. False when the pointer itself is
  // outside the lot (the cutaway is then cleared).
  static bool ProbeRooms(const std::function<std::optional<uint16_t>(int32_t dy)>& roomAt, int32_t halfTile,
                         int32_t halfStorey, cCutawaySet& set);

 private:
  CutawayBits mBits = {};
  bool mLevelsChanged = false;
  uint8_t mFocus = 0;
};

}  // namespace tova
