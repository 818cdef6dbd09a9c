// The people device's agreement with the 2D view, measured: for each zoom
// and rotation over a grid of scrolls, the tile corners (two levels) whose
// 3D projection misses the 2D diamond, and the largest gap between the
// depth the device gives a marker standing on a tile and the depth the
// sprite placement gives a sprite standing there.
#pragma once

#include <cstdint>
#include <vector>

namespace tova {

struct PeopleDepthCheckRow {
  int32_t zoom = 0, rotation = 0;
  int32_t corners = 0;   // tile corners projected
  int32_t off = 0;       // of which missed their pixel
  int32_t depthMax = 0;  // largest depth gap of a marker
};

// One row per zoom (1..3) and rotation (0..3), for a view of that size.
std::vector<PeopleDepthCheckRow> RunPeopleDepthCheck(int32_t width, int32_t height);

}  // namespace tova
