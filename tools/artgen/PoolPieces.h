// The pool's pieces in the floors file, numbered as the row drawers read
// them: a water cell for each set of pool neighbours (coping stones along
// the sides that have none), and the coping corner that each inner corner
// of a pool adds over a cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct PoolPiece {
  int32_t id;         // sprite id in the floors file
  std::string name;
  platform::Image image;
};

// The sixteen cells (ids 1008 + 16 * zoom + sides) and four corners
// (ids 1068 + 4 * zoom + corner) of a zoom.
std::vector<PoolPiece> PoolPieces(int32_t zoom);

}  // namespace artgen
