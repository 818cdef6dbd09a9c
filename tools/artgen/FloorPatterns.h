// Floor patterns: each a short function of a point (u, v) on one tile (0..1
// along the lot's x and y; every pattern repeats from tile to tile), drawn
// into the tile diamond of each zoom as the floor catalogue reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct FloorPattern {
  int32_t number;           // the catalogue's index (1..29)
  std::string name;         // the resource name: kind letter and colour pairs
  uint32_t (*colour)(float u, float v);
};

const std::vector<FloorPattern>& FloorPatterns();

// The tile diamond of a zoom ((16 << zoom) x (8 << zoom), top corner at the
// middle of the top row), each pixel whose centre lies inside drawn, the
// rest transparent.
platform::Image DrawFloor(const FloorPattern& pattern, int32_t zoom);
// The same diamond coloured by a function that may leave a pixel
// transparent by answering false.
platform::Image DrawDiamond(int32_t zoom, const std::function<bool(float u, float v, uint32_t& rgb)>& colour);

}  // namespace artgen
