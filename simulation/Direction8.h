// Directions count eighths of a turn, 0 to 7; sums and differences of them
// wrap back into that range.
#pragma once

#include <cstdint>

namespace tova {

inline int32_t WrapDirection(int32_t v) { return ((v % 8) + 8) % 8; }

// The grid direction (0 toward x-1, 2 toward y+1, 4 toward x+1, 6 toward
// y-1) in which an object's own side `side` (its grid direction while it
// stands at direction 0) points once it stands at `objectDirection`. An
// object turns the way its pictures and its parts do, each quarter taking
// its x-1 side to where its y-1 side was; grid directions count the other
// way round, so the object's direction is taken off, not added. A seat's
// sitter faces where its seat's front is drawn at every facing.
inline int32_t ObjectSideDirection(int32_t objectDirection, int32_t side) {
  return WrapDirection(side - objectDirection);
}

}  // namespace tova
