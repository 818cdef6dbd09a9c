// A colour's luminance scaled and raised with its hue kept: the palettes'
// brightened tables and the highlighted lot pictures use it.
#pragma once

#include <cstdint>

namespace tova {

// On a 0x00RRGGBB colour; channels clamp at 0 and 255.
uint32_t AdjustLuma(uint32_t colour, float scale, float offset);

}  // namespace tova
