#pragma once
// A fire's colours as a picture shows them, lit or shaded: yellow to orange,
// green at least half the red and little blue. Bricks, wood and stone fall
// outside it.
#include <cstdint>

namespace tova_test {

inline bool IsFlameColour(uint8_t r, uint8_t g, uint8_t b) { return r >= 100 && 2 * g >= r && 3 * b <= r; }

}  // namespace tova_test
