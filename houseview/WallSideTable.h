// The wall-side masks of objects set in or against a wall, as the view sees
// them: a fixed table of 64 entries per rotation (the four sides 1, 2, 4, 8
// and the two diagonals 16, 32), and the tile step across the side a
// turned mask names first. The object pass hands the turned mask of a cut
// object to the wall layer; the storey rows test the tile in front of the
// wall the object hangs on.
#pragma once

#include <cstdint>

#include "world/WorldTypes.h"

namespace tova {

class WallSideTable {
 public:
  static constexpr int32_t kEntries = 64;

  // The mask (its low six bits) turned by the view's rotation (0-3).
  static uint8_t Turn(int32_t rotation, uint8_t mask);
  // The tile one step across the first side of the mask (1, 2, 4, 8 in
  // that order), turned by the rotation; the tile itself when the mask
  // names no side (a diagonal, or none).
  static TileLocation Across(TileLocation tile, int32_t rotation, uint8_t mask);
};

}  // namespace tova
