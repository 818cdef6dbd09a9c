/*
 * Splits a colour into one brightness and two colour-difference values, scales and shifts only the
 * brightness, then packs the recombined channels as 0x00RRGGBB.
 */
#include "ui/graphics/LumaAdjust.h"

#include <algorithm>

namespace tova {

uint32_t AdjustLuma(uint32_t colour, float scale, float offset) {
  const float k = 1.0f / 255.0f;
  const float r = static_cast<float>((colour >> 16) & 0xFF) * k;
  const float g = static_cast<float>((colour >> 8) & 0xFF) * k;
  const float b = static_cast<float>(colour & 0xFF) * k;
  const float y = 0.299f * r + 0.587f * g + 0.114f * b;
  const float u = 0.434f * b - (0.146f * r + 0.288f * g);
  const float v = 0.617f * r - 0.517f * g - 0.1f * b;
  const float y2 = y * scale + offset;
  const auto channel = [](float c) {
    // Clamped first, as the shifted sums can leave 0 to 1; adding 0.5 rounds, so 0.5 gives 128.
    c = std::clamp(c, 0.0f, 1.0f);
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
  };
  return channel(y2 - 0.001f * u + 1.136f * v) << 16 | channel(y2 - 0.396f * u - 0.578f * v) << 8 |
         channel(y2 + 2.041f * u - 0.002f * v);
}

}  // namespace tova
