/*
 * Darkens a clipped rectangle of 565 pixels in place, taking each pixel's shade from the sum of a
 * base level and an image byte. As the result is written over its own input, a second shadow on
 * the same pixel shades the already darkened colour.
 */
#include "houseview/FloorShadowApply.h"

#include <algorithm>

#include "houseview/BlendTables.h"

namespace tova {

namespace {

// A 565 pixel at a shade level 0..255, channel by channel.
uint16_t FloorShadowShade(uint16_t pixel, int32_t level) {
  // Drops the level to one of 32 table rows, so 220 uses row 27.
  const int32_t s = std::clamp(level, 0, 255) >> 3;
  const uint8_t r = ShadeTableRed[s][(pixel >> 11) & 31];
  const uint8_t g = ShadeTableGreen[s][(pixel >> 5) & 63];
  const uint8_t b = ShadeTableBlue[s][pixel & 31];
  return static_cast<uint16_t>(RedPixel[r & 31] | GreenPixel[g & 63] | BluePixel[b & 31]);
}

}  // namespace

void ApplyFloorShadow(CompositionView& view, const MaskImage& image, int32_t x, int32_t y, int32_t level,
                      int32_t depth, const int32_t* rowDepths) {
  if (view.colour == nullptr || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return;
  const int32_t left = std::max(x, view.clip.left), right = std::min(x + image.width, view.clip.right);
  const int32_t top = std::max(y, view.clip.top), bottom = std::min(y + image.height, view.clip.bottom);
  for (int32_t sy = top; sy < bottom; ++sy) {
    // Counted from the image's own top, so an image clipped above still pairs each row with its
    // own bytes and depth.
    const int32_t row = sy - y;
    const int32_t rowDepth = depth + (rowDepths != nullptr ? rowDepths[row] : 0);
    const uint8_t* source = image.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(image.width);
    uint16_t* colour = view.colour + static_cast<ptrdiff_t>(sy) * view.colourStride;
    const uint16_t* z = view.depth != nullptr ? view.depth + static_cast<ptrdiff_t>(sy) * view.depthStride : nullptr;
    for (int32_t sx = left; sx < right; ++sx) {
      const int32_t o = level + source[sx - x];
      // A byte of 255 is skipped here as long as level is -7 or higher.
      if (o >= 248) continue;
      if (z != nullptr && z[sx] < rowDepth) continue;
      colour[sx] = FloorShadowShade(colour[sx], std::max(o, 0));
    }
  }
}

}  // namespace tova
