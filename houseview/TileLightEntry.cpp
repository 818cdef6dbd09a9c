/*
 * Works on a tile's lamp entry, up to two pairs of x and y offsets: finds the lamps' tiles, drops
 * a lamp, or turns the offsets with the view.
 */
#include "houseview/TileLightEntry.h"

namespace tova {

int32_t TileLightEntry::GetLightTiles(const TileLight& entry, TileLocation tile, TileLocation& first,
                                      TileLocation& second) {
  const int32_t count = entry.Count();
  // Offsets run from lamp to tile, hence the subtraction: tile x 10 with offset 3 has its lamp at
  // 7. Outputs beyond the count stay untouched.
  if (count >= 1) first = TileLocation::At(tile.x - entry.offset[0], tile.y - entry.offset[1], tile.level);
  if (count >= 2) second = TileLocation::At(tile.x - entry.offset[2], tile.y - entry.offset[3], tile.level);
  return count;
}

void TileLightEntry::Drop(TileLight& entry, bool keepFirst) {
  const int32_t count = entry.Count();
  if (count == 1) {
    entry = kNoTileLight;
  } else if (count == 2) {
    // The survivor must move into the first pair, because GetLightTiles reads a single lamp from
    // there.
    if (!keepFirst) {
      entry.offset[0] = entry.offset[2];
      entry.offset[1] = entry.offset[3];
    }
    entry.offset[2] = kNoLight;
    entry.offset[3] = kNoLight;
  }
}

void TileLightEntry::Rotate(TileLight& entry, int32_t rotation) {
  rotation &= 3;
  if (rotation == 0) return;
  for (int32_t pair = 0; pair < 2; ++pair) {
    int8_t& dx = entry.offset[pair * 2];
    int8_t& dy = entry.offset[pair * 2 + 1];
    if (dx == kNoLight) continue;
    // Both are copied because dx is overwritten before dy is worked out. For (2, 1), one turn
    // gives (-1, 2) and three give (1, -2).
    const int8_t x = dx, y = dy;
    switch (rotation) {
      case 1: dx = static_cast<int8_t>(-y); dy = x; break;
      case 2: dx = static_cast<int8_t>(-x); dy = static_cast<int8_t>(-y); break;
      default: dx = y; dy = static_cast<int8_t>(-x); break;
    }
  }
}

}  // namespace tova
