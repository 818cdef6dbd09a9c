// The palettes the checked-in sprite descriptions name, as 0xRRGGBB, and
// their swatches: the default palette (a 6 x 6 x 6 colour cube, then 40
// greys), a wooden crate's sixteen colours, eight ramps of 32 shades (red,
// orange, yellow, green, cyan, blue, violet, grey), 256 greys and the
// chair's sixteen colours.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/PngFile.h"
#include "tools/artgen/KeyedCanvas.h"

namespace artgen {

const std::vector<uint32_t>& Clut();
const std::vector<uint32_t>& Pal16();
const std::vector<uint32_t>& Pal256();
const std::vector<uint32_t>& Greys();
const std::vector<uint32_t>& Chair16();

// The colours in rows of `width`, opaque.
platform::Image Swatch(const std::vector<uint32_t>& colours, int32_t width);

}  // namespace artgen
