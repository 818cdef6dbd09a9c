#include "tools/artgen/PoolPieces.h"

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/FloorPatterns.h"

namespace artgen {

namespace {

constexpr uint32_t kPoolWater = 0x3A86C4, kPoolCoping = 0xD6D0BE;
constexpr float kPoolCopingWidth = 0.14f;

uint32_t PoolWater(float u, float v) {
  const float ripple = TileNoise(u * 8, v * 8, 8, 131) * 0.6f + TileNoise(u * 16, v * 16, 16, 137) * 0.4f;
  return Shade(kPoolWater, 0.88f + 0.24f * ripple);
}

uint32_t PoolCoping(float u, float v) { return Shade(kPoolCoping, 0.92f + 0.1f * TileNoise(u * 16, v * 16, 16, 139)); }

}  // namespace

std::vector<PoolPiece> PoolPieces(int32_t zoom) {
  std::vector<PoolPiece> pieces;
  const float w = kPoolCopingWidth;
  // A cell's bits name its pool neighbours: 0x01 at y - 1, 0x02 at x - 1,
  // 0x04 at y + 1, 0x08 at x + 1. On the diamond as the view lays it, u
  // runs along the tile's y and v along its x.
  for (int32_t sides = 0; sides < 16; ++sides) {
    const auto colour = [&](float u, float v, uint32_t& rgb) {
      const bool coping = (!(sides & 0x01) && u < w) || (!(sides & 0x02) && v < w) ||
                          (!(sides & 0x04) && u > 1 - w) || (!(sides & 0x08) && v > 1 - w);
      rgb = coping ? PoolCoping(u, v) : PoolWater(u, v);
      return true;
    };
    pieces.push_back({1008 + 16 * zoom + sides, "pool cell " + std::to_string(sides), DrawDiamond(zoom, colour)});
  }
  // Inner corners, in the overlap mask's bit order: (x - 1, y - 1),
  // (x - 1, y + 1), (x + 1, y + 1), (x + 1, y - 1).
  const bool lowU[4] = {true, false, false, true}, lowV[4] = {true, true, false, false};
  for (int32_t corner = 0; corner < 4; ++corner) {
    const auto colour = [&](float u, float v, uint32_t& rgb) {
      const bool inU = lowU[corner] ? u < w : u > 1 - w, inV = lowV[corner] ? v < w : v > 1 - w;
      rgb = PoolCoping(u, v);
      return inU && inV;
    };
    pieces.push_back({1068 + 4 * zoom + corner, "pool corner " + std::to_string(corner), DrawDiamond(zoom, colour)});
  }
  return pieces;
}

}  // namespace artgen
