/*
 * Turns six-bit wall masks by the view's rotation through a table worked out at compile time, then
 * steps a tile across the first side the turned mask names.
 */
#include "houseview/WallSideTable.h"

#include <array>

#include "world/WallCell.h"

namespace tova {

namespace {

using TurnRows = std::array<std::array<uint8_t, WallSideTable::kEntries>, 4>;

// A quarter turn moves each side to the next (1 -> 2 -> 4 -> 8 -> 1) and
// swaps the two diagonals; a half turn keeps a diagonal as it is.
constexpr uint8_t TurnOnce(uint8_t mask) {
  const uint8_t sides = mask & 15, diagonals = mask & 48;
  // Side 8 wraps round to 1: mask 9 gives 18 | 1 = 19, which & 15 cuts to 3.
  const uint8_t turnedSides = static_cast<uint8_t>(((sides << 1) | (sides >> 3)) & 15);
  const uint8_t turnedDiagonals = static_cast<uint8_t>(((diagonals & 16) << 1) | ((diagonals & 32) >> 1));
  return static_cast<uint8_t>(turnedSides | turnedDiagonals);
}

constexpr TurnRows BuildTurnRows() {
  TurnRows rows{};
  for (int32_t mask = 0; mask < WallSideTable::kEntries; ++mask) {
    uint8_t turned = static_cast<uint8_t>(mask);
    for (int32_t r = 0; r < 4; ++r) {
      // Stored before turning, so row 0 holds the masks unturned.
      rows[static_cast<size_t>(r)][static_cast<size_t>(mask)] = turned;
      turned = TurnOnce(turned);
    }
  }
  return rows;
}

constexpr TurnRows kTurnRows = BuildTurnRows();

}  // namespace

uint8_t WallSideTable::Turn(int32_t rotation, uint8_t mask) {
  // Masking both indexes keeps them inside the table: rotation -1 reads row 3, and mask bits 64
  // and 128 are dropped.
  return kTurnRows[static_cast<size_t>(rotation & 3)][mask & (kEntries - 1)];
}

TileLocation WallSideTable::Across(TileLocation tile, int32_t rotation, uint8_t mask) {
  const uint8_t turned = Turn(rotation, mask);
  for (int32_t side : {kWallSide1, kWallSide2, kWallSide4, kWallSide8})
    if (turned & side) return StepAcrossSide(tile, side);
  return tile;
}

}  // namespace tova
