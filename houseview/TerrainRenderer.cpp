/*
 * Gives the terrain renderers their default behaviour, unpacks corner heights, and keeps the slope
 * light table that SetDirection fills and At looks up.
 */
#include "houseview/TerrainRenderer.h"

#include <cmath>

namespace tova {

TileCorners TileCorners::FromPacked(uint32_t packed) {
  TileCorners c;
  // The lowest byte is the left corner: 0x04030201 gives heights 1, 2, 3, 4.
  for (int i = 0; i < 4; ++i) c.p[i] = static_cast<uint8_t>(packed >> (8 * i));
  return c;
}

cTerrainRenderer::~cTerrainRenderer() = default;

void cTerrainRenderer::GetTileRect(int32_t, int32_t, int32_t, DrawnRect& rect) {
  rect.top -= 2;
  rect.bottom += 2;
}

void cTerrainRenderer::BeginTile(const SpriteDrawInfo&, int32_t, int32_t, const TileCorners&) {}
void cTerrainRenderer::DrawTile(int32_t, int32_t, const TileCorners&, int32_t) {}
void cTerrainRenderer::DrawTileClipped(int32_t, int32_t, const TileCorners&, int32_t) {}
void cTerrainRenderer::SetHour(float) {}
void cTerrainRenderer::DrawBeyond(int32_t, int32_t, uint16_t, int32_t, int32_t, const TileCorners&, int32_t) {}

TerrainLightTable::TerrainLightTable() {
  for (auto& row : mTable)
    for (float& v : row) v = 0.5f;
}

void TerrainLightTable::SetDirection(float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero vector has no direction, so the table keeps its former values; the negated test also
  // catches NaN.
  if (!(length > 0)) return;
  x /= length;
  y /= length;
  z /= length;
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) {
      const float nx = static_cast<float>(i - 5), ny = static_cast<float>(j - 5), nz = kHeightConstant;
      const float n = std::sqrt(nx * nx + ny * ny + nz * nz);
      // Not held at 0: slopes turned away from the light give negative terms.
      mTable[i][j] = (nx * x + ny * y + nz * z) / n;
    }
}

float TerrainLightTable::At(int32_t di, int32_t dj) const {
  // Steeper differences share the edge entry: -7 is held at -5 and reads index 0.
  return mTable[std::clamp(di, -5, 5) + 5][std::clamp(dj, -5, 5) + 5];
}

}  // namespace tova
