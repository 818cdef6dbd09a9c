// Operations on a floor tile's lamp entry (up to two lamps as offsets of the
// tile from the lamp's tile, 127 = none): the lamps' tiles, dropping one
// (a half tile keeps only the lamps of its own room) and turning the
// offsets with the view.
#pragma once

#include <cstdint>

#include "world/cFixedWorld.h"

namespace tova {

struct TileLightEntry {
  static int32_t Count(const TileLight& entry) { return entry.Count(); }
  // The tiles of the entry's lamps (tile minus offset, same level); the
  // number of lamps.
  static int32_t GetLightTiles(const TileLight& entry, TileLocation tile, TileLocation& first, TileLocation& second);
  // One lamp: empties the entry. Two: drops the second (keepFirst) or moves
  // the second into the first.
  static void Drop(TileLight& entry, bool keepFirst);
  // Rotation 1: (dx, dy) -> (-dy, dx); 2: (-dx, -dy); 3: (dy, -dx).
  static void Rotate(TileLight& entry, int32_t rotation);
};

}  // namespace tova
