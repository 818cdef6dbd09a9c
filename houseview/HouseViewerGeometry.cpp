// The house viewer's geometry: tiles and fine points to the screen and back.
#include "houseview/HouseViewer.h"

#include <cstdlib>

#include "world/cFixedWorld.h"

namespace tova {

// ---- geometry ----

void HouseViewer::TileToScreen(int32_t& x, int32_t& y, TileLocation tile) const {
  // Tile x runs right and down the screen and tile y left and down, so equal steps in both move
  // straight down. Level 1 has no storey offset.
  x = (tile.x - tile.y) * StepX() + mScrollX;
  y = (tile.x + tile.y) * StepY() + mScrollY - ZBufferLookup::GetStoreyHeight(mZoom) * (tile.level - 1);
}

ScreenPoint HouseViewer::TileToScreen(TileLocation viewTile) const {
  // The walls measure from the tile's front (lowest) corner.
  ScreenPoint p;
  TileToScreen(p.x, p.y, viewTile);
  p.y += TileHeight();
  return p;
}

// Packs four corner altitudes, one byte each. The result is 0, meaning flat, without a world too,
// so callers need no check of their own.
uint32_t HouseViewer::Corners(TileLocation viewTile) const {
  const cFixedWorld* world = mParts.world;
  if (world == nullptr) return 0;
  const ViewBounds& b = world->GetViewBounds();
  // Off the lot's usable rectangle the ground is flat.
  if (viewTile.x <= b.minX || viewTile.y <= b.minY || viewTile.x >= b.maxX || viewTile.y >= b.maxY) return 0;
  return world->GetAltitudeCorners(viewTile);
}

void HouseViewer::GroundTileToScreen(int32_t& x, int32_t& y, TileLocation tile) const {
  TileToScreen(x, y, tile);
  // The second byte is the altitude of the corner TileToScreen places. One unit is 2 << mZoom
  // pixels: altitude 3 at zoom 1 lifts the tile by 12.
  y -= static_cast<int32_t>((Corners(tile) >> 8) & 0xFF) << (mZoom + 1);
}

// Splits the tile along its fx == fy diagonal into two flat triangles and interpolates within one.
// On flat ground at zoom 0, fx 8 and fy 4 give w 4, a 2 and b 4, so the point moves 2 right and 3
// down.
void HouseViewer::FineToScreen(FinePoint fine, int32_t level, int32_t& sx, int32_t& sy) const {
  const int32_t fx = fine.x & 15, fy = fine.y & 15, z = mZoom, s = z + 1;
  const TileLocation tile = TileLocation::At(fine.x >> 4, fine.y >> 4, level);
  GroundTileToScreen(sx, sy, tile);
  const uint32_t packed = Corners(tile);
  const int32_t c0 = packed & 0xFF, c1 = (packed >> 8) & 0xFF, c2 = (packed >> 16) & 0xFF, c3 = packed >> 24;
  if (fx == fy) {
    sy += (((c1 - c3 + 4) << s) * fx) / 16;
  } else if (fx > fy) {
    const int32_t w = ((8 << z) * fx) / 16, a = (((c1 - c2 + 2) << s) * fx) / 16;
    const int32_t b = (((c1 - c3 + 4) << s) * fx) / 16;
    sy += ((b - a) * fy) / fx + a;
    sx += w - (w * fy) / fx;
  } else {
    // The left half mirrors the right, hence the negative width. Here fy exceeds fx, so the
    // divisions by fy can't meet zero.
    const int32_t w = ((8 << z) * fy) / -16, a = (((c1 - c0 + 2) << s) * fy) / 16;
    const int32_t b = (((c1 - c3 + 4) << s) * fy) / 16;
    sy += ((b - a) * fx) / fy + a;
    sx += w - (w * fx) / fy;
  }
}

void HouseViewer::WorldToScreen(FinePoint fine, int32_t& x, int32_t& y) const { FineToScreen(fine, mLevel, x, y); }

bool HouseViewer::ScreenToTile(int32_t px, int32_t py, int32_t level, TileLocation& out) const {
  if (mParts.world == nullptr) return false;
  const ViewBounds& b = mParts.world->GetViewBounds();
  // Inverts TileToScreen for steps of 8 << mZoom across and 4 << mZoom down; the shift must change
  // with them.
  const int32_t shift = mZoom + 3;
  const int32_t rx = px - mScrollX, ry = py - mScrollY + ZBufferLookup::GetStoreyHeight(mZoom) * (level - 1);
  // Flat ground first, then the raised ground in front that covers the point.
  int32_t ty = (ry - rx / 2) >> shift, tx = (ry + rx / 2) >> shift;
  TileLocation best;
  bool found = false;
  // Adding k to both coordinates keeps the screen column and walks towards the viewer. Later hits
  // replace earlier ones, so the frontmost matching tile wins.
  for (int32_t k = 0; k < 64; ++k) {
    const int32_t x = tx + k, y = ty + k;
    if (x > b.maxX || y > b.maxY) break;
    if (x < b.minX || y < b.minY) continue;
    const TileLocation t = TileLocation::At(x, y, level);
    int32_t sx = 0, sy = 0;
    GroundTileToScreen(sx, sy, t);
    if (sy <= py && py < sy + TileHeight() + 64 && std::abs(px - sx) * StepY() <= (py - sy) * StepX() + StepX() * StepY()) {
      best = t;
      found = true;
    }
    // The flat-ground tile stands in when its own test fails, provided it lies within the bounds.
    if (k == 0 && !found) {
      best = t;
      found = true;
    }
  }
  if (!found) return false;
  // Written only on success; a failed call leaves the caller's value alone.
  out = best;
  return true;
}

void HouseViewer::ScreenToWorld(FinePoint& out, int32_t x, int32_t y, int32_t) const {
  TileLocation tile;
  if (!ScreenToTile(x, y, mLevel, tile)) {
    out = FinePoint{FinePoint::kOffLot, FinePoint::kOffLot};
    return;
  }
  // The fraction inside the tile: the best of the 256 sixteenths.
  int32_t best = -1;
  for (int32_t fy = 0; fy < 16; ++fy)
    for (int32_t fx = 0; fx < 16; ++fx) {
      int32_t sx = 0, sy = 0;
      const FinePoint f{tile.x * 16 + fx, tile.y * 16 + fy};
      FineToScreen(f, mLevel, sx, sy);
      const int32_t d = (sx - x) * (sx - x) + (sy - y) * (sy - y);
      // Squared distance is enough for comparing, and a tie keeps the earlier candidate.
      if (best < 0 || d < best) {
        best = d;
        out = f;
      }
    }
}

}  // namespace tova
