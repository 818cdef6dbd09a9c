// Wallpapers: each a short function of a point on a wall face (along: 0..1
// over one tile's run, up: in the same units from the floor), drawn into
// the four frames the wall draws take their colour from, at each zoom:
// frame 0 and 1 the runs on side 1 and side 2 (sloping up to the right and
// to the left), frames 2 and 3 the diagonals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct WallPattern {
  int32_t number;    // the catalogue's index (0..30, 248..255)
  std::string name;  // "wRRGGBB": the colour the catalogue files it under
  uint32_t (*colour)(float along, float up);
};

const std::vector<WallPattern>& WallPatterns();

// Frame width and height of a zoom: (16 << (zoom - 1)) wide for a side
// run, a storey (58 << (zoom - 1)) and a tile's slope (8 << zoom) high.
int32_t WallFrameWidth(int32_t zoom, int32_t frame);
int32_t WallFrameHeight(int32_t zoom, int32_t frame);
platform::Image DrawWallFrame(const WallPattern& pattern, int32_t zoom, int32_t frame);

}  // namespace artgen
