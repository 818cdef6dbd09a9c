// The ground round the lot: the lot's lawn carried on to the view's edges,
// so the lot sits in its neighbourhood's grass rather than in a void. The
// ground there follows the heights of the lot's edge, is lit as the lot's
// nearest tile, has no grid (the lot's grid shows where the lot ends) and
// lies behind everything the lot draws.
#include <algorithm>

#include "houseview/HouseViewer.h"
#include "houseview/Terrain.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {

int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One of eight looks for a tile, from its world place, so that turning the
// view keeps each tile's grass.
uint16_t SurroundingSeed(int32_t worldX, int32_t worldY) {
  uint32_t h = static_cast<uint32_t>(worldX) * 73856093u ^ static_cast<uint32_t>(worldY) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<uint16_t>((h & 7u) * 4099u);
}

}  // namespace

void HouseViewer::DrawSurroundings(const cRZRect& rect) {
  cTerrain* terrain = mParts.terrain;
  // Pictures made with a key colour keep their background (the key).
  if (terrain == nullptr || mParts.world == nullptr || !mSwitches.terrain || mBackgroundOverride >= 0) return;
  cFixedWorld& world = *mParts.world;
  const ViewBounds& b = world.GetViewBounds();
  if (b.maxX - b.minX < 2 || b.maxY - b.minY < 2) return;
  // A vertex beyond the lot takes the height of the nearest vertex of the
  // lot's inner edge: the top corner of the tile there.
  const auto height = [&](int32_t vx, int32_t vy) {
    const TileLocation t = TileLocation::At(std::clamp(vx, b.minX + 1, b.maxX), std::clamp(vy, b.minY + 1, b.maxY), 1);
    return static_cast<uint8_t>(world.GetAltitudeCorners(t) >> 8);
  };
  int32_t highest = 0;
  for (int32_t i = b.minX + 1; i <= b.maxX; ++i)
    highest = std::max({highest, int32_t{height(i, b.minY + 1)}, int32_t{height(i, b.maxY)}});
  for (int32_t i = b.minY + 1; i <= b.maxY; ++i)
    highest = std::max({highest, int32_t{height(b.minX + 1, i)}, int32_t{height(b.maxX, i)}});

  // The tiles whose diamonds may meet the rectangle, as u = x - y and
  // v = x + y of TileToScreen.
  const int32_t hw = StepX(), qh = StepY(), s = mZoom + 1, margin = 4;
  const int32_t uFirst = FloorDiv(rect.left - hw - mScrollX, hw) - 1, uLast = FloorDiv(rect.right + hw - mScrollX, hw) + 1;
  const int32_t vFirst = FloorDiv(rect.top - 2 * qh - margin - mScrollY, qh) - 1;
  const int32_t vLast = FloorDiv(rect.bottom + (highest << s) + margin - mScrollY, qh) + 1;
  const int32_t turnBack = (-world.GetRotation()) & 3;
  terrain->BeginBeyond();
  // Back to front, so that a nearer tile covers a farther one where a
  // slope makes them overlap.
  for (int32_t v = vFirst; v <= vLast; ++v)
    for (int32_t u = uFirst; u <= uLast; ++u) {
      if (((u ^ v) & 1) != 0) continue;
      const int32_t x = (u + v) / 2, y = (v - u) / 2;
      if (x > b.minX && x < b.maxX && y > b.minY && y < b.maxY) continue;  // the lot draws its own
      TileCorners corners;
      corners.p[0] = height(x, y + 1);
      corners.p[1] = height(x, y);
      corners.p[2] = height(x + 1, y);
      corners.p[3] = height(x + 1, y + 1);
      const TileLocation near = world.ViewToWorld(
          TileLocation::At(std::clamp(x, b.minX + 1, b.maxX - 1), std::clamp(y, b.minY + 1, b.maxY - 1), 1));
      const TurnedPoint place = TurnQuarters(x, y, turnBack, kWorldCapacity);
      const int32_t centreX = u * hw + mScrollX, top = v * qh + mScrollY;
      terrain->DrawBeyond(near.x, near.y, SurroundingSeed(place.x, place.y), centreX, top + (4 << mZoom), corners,
                          mZoom);
    }
}

}  // namespace tova
