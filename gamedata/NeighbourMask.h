#pragma once
// A neighbour mask names the neighbours of a tile that something of this
// tile goes on into: bits 0-3 its four sides, bits 4-7 its four corners
// (corner k lies between sides k and k + 1). A multi-tile object's parts
// carry one as their floor-shadow number, so the soft shadow under the
// whole group runs on across the tiles.

#include <cstdint>

namespace tova {

// The mask turned by quarter turns: side k becomes side k + r and corner k
// corner k + r.
constexpr uint8_t TurnNeighbourMask(uint8_t mask, int32_t quarterTurns) {
  const int32_t r = quarterTurns & 3;
  int32_t out = 0;
  for (int32_t k = 0; k < 4; ++k) {
    if (mask & (1 << k)) out |= 1 << ((k + r) & 3);
    if (mask & (1 << (4 + k))) out |= 1 << (4 + ((k + r) & 3));
  }
  return static_cast<uint8_t>(out);
}

// A floor-shadow number turned by quarter turns: as the mask, except that
// number 16 (the shadow going on past the tile's top corner on screen) is
// drawn from a picture of its own and reads the same every way.
constexpr uint8_t TurnFloorShadow(uint8_t number, int32_t quarterTurns) {
  return number == 16 ? number : TurnNeighbourMask(number, quarterTurns);
}

}  // namespace tova
