// Lays a floor shadow image over the locked composition: every image byte
// b at level + b below 248 darkens the colour pixel under it to that shade
// level, where the stored depth lies at or behind the shadow's depth (so
// the shadow falls on the floor, never over what stands in front of it).
// Bytes of 255 outside the tile's diamond never darken.
#pragma once

#include <cstdint>

#include "gamedata/ScreenRect.h"
#include "houseview/SpriteMask.h"

namespace tova {

// The composition buffers as the row drawers see them once locked: pixel
// pointers and strides in pixels, and the clip rectangle.
struct CompositionView {
  uint16_t* colour = nullptr;
  int32_t colourStride = 0;
  uint16_t* depth = nullptr;  // null: no depth test
  int32_t depthStride = 0;
  ScreenRect clip;
};

// Depth: the shadow's depth; rowDepths (one per image row, or null) adds to
// it row by row. Shading goes through the pixel kind's channel shade tables.
void ApplyFloorShadow(CompositionView& view, const MaskImage& image, int32_t x, int32_t y, int32_t level,
                      int32_t depth, const int32_t* rowDepths);

}  // namespace tova
