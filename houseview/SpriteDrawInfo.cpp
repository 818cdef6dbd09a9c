/*
 * Turns a position on the lot into a screen point, then into the depth base that row look-ups
 * read. The order matters: without z tables the base and ground rows are copied from screenY, so
 * the screen point has to be final by then. ZLookupBase reads what the depth step left behind, so
 * a record is placed before its rows are asked for.
 */
#include "houseview/SpriteDrawInfo.h"

#include <algorithm>
#include <cmath>

#include "houseview/ZBufferLookup.h"
#include "simulation/WorldVectors.h"

namespace tova {

void SpriteDrawInfo::Place(float tileX, float tileY, int32_t placeLevel, float groundHeight) {
  x = tileX;
  y = tileY;
  if (Has(kFlat)) height = 0;
  else if (groundHeight == -1.0f) height = view != nullptr ? view->TerrainHeight(tileX, tileY) : 0.0f;
  else height = groundHeight;
  level = placeLevel;
  ComputeScreenPosition(*this);
}

void SpriteDrawInfo::SetShade(float value) { shade = std::clamp(value, 0.5f, 1.0f); }

int32_t ZLookupBase(const SpriteDrawInfo& info, int32_t row) {
  if (info.zTables == nullptr) return info.depthOffset;
  // Moves the row by the distance between base and ground: with baseRow 200 and groundRow 180, row
  // 195 reads ground row 175.
  return info.zTables->GetSet(info.zoom).RowDepth(info.groundRow + (row - info.baseRow)) + info.depthOffset;
}

namespace {

void SpriteDepthBase(SpriteDrawInfo& info) {
  if (info.zTables != nullptr) {
    info.zTables->PlaceAtGround(info, 3 * PixelsToAltitude(info.height));
  } else {
    info.baseRow = info.groundRow = info.screenY;
    info.depthOffset = 0;
  }
}

void SpriteScreenPoint(SpriteDrawInfo& info) {
  const int32_t zoom = std::clamp(info.zoom, 1, 3);
  if (info.Has(SpriteDrawInfo::kFlat)) {
    // Rounds to a whole sixteenth before the shift drops the part within the tile, so 39.6 becomes
    // 40 and then tile 2.
    const auto tile = [](float v) { return static_cast<int8_t>(static_cast<int32_t>(std::lround(v)) >> 4); };
    const int32_t tx = tile(info.x), ty = tile(info.y);
    const int32_t rx = static_cast<int8_t>(info.referenceY >> 4), ry = static_cast<int8_t>(info.referenceX >> 4);
    // Adds to the point already in the record, so the caller sets the reference's screen point
    // first, and a second call moves the draw again. At zoom 3, one tile along x goes 64 pixels
    // right and 32 down.
    info.screenX += ((tx - rx) - (ty - ry)) * (8 << zoom);
    info.screenY += ((tx - rx) + (ty - ry)) * (4 << zoom);
    return;
  }
  if (info.view == nullptr) return;
  const float side = static_cast<float>(info.view->GetWorldSize() * 16);
  float tx = info.x, ty = info.y;
  // Turns copies, leaving the record's x and y in lot terms. With 64 tiles side is 1024, so at
  // rotation 1 the point (100, 200) becomes (824, 100).
  switch (info.view->GetRotation() & 3) {
    case 1: tx = side - info.y; ty = info.x; break;
    case 2: tx = side - info.x; ty = side - info.y; break;
    case 3: tx = info.y; ty = side - info.x; break;
    default: break;
  }
  info.view->WorldToScreen(tx, ty, info.Level(), zoom, info.screenX, info.screenY);
}

}  // namespace

void ComputeScreenPosition(SpriteDrawInfo& info) {
  SpriteScreenPoint(info);
  SpriteDepthBase(info);
}

void PlaceOnTerrain(SpriteDrawInfo& info) {
  SpriteScreenPoint(info);
  const float terrain = info.view != nullptr ? info.view->TerrainHeight(info.x, info.y) : 0.0f;
  // A height unit is 16 pixels at zoom 3, so 1.5 units above the terrain adds 24 rows. This comes
  // before the depth step, which would otherwise take the unmoved row.
  info.screenY += static_cast<int32_t>(std::lround(static_cast<float>(1 << (std::clamp(info.zoom, 1, 3) + 1)) *
                                                   (info.height - terrain)));
  SpriteDepthBase(info);
}

bool PlaceFrom3D(SpriteDrawInfo& info, float px, float py, float pz, int32_t placeLevel) {
  info.level = placeLevel;
  // A storey is vertical in the world, so turning it with the view leaves it
  // as it is: only its height is taken off.
  const float storeyUnits = static_cast<float>(ZBufferLookup::GetStoreyHeight(info.zoom)) /
                            static_cast<float>(1 << (std::clamp(info.zoom, 1, 3) + 1));
  // The inverse of the factor that gives info.height below, which brings the storey into the units
  // of py.
  const float storeyWorld = storeyUnits * 3.0f / (2.0f * 2.4494897f);
  const float dy = py - storeyWorld * static_cast<float>(std::max(placeLevel, 1) - 1);
  // Three world units make one tile: pz = 3 gives x = 16. The axes cross over, z to x and x to y.
  info.x = pz * 5.3333335f;
  info.y = px * 5.3333335f;
  info.height = dy * 0.33333334f * 4.8989797f;
  const int32_t ix = static_cast<int32_t>(info.x + 0.5f), iy = static_cast<int32_t>(info.y + 0.5f);
  const int32_t size = info.view != nullptr ? info.view->GetWorldSize() : 64;
  // The 0x800 test refuses 2048 and up to 4095 whatever the world size. On false, level, x, y and
  // height are already written, while the screen point and depth base keep their old values.
  if (ix < 0 || iy < 0 || (ix >> 4) >= size || (iy >> 4) >= size || (ix & 0x800) != 0 || (iy & 0x800) != 0) return false;
  PlaceOnTerrain(info);
  return true;
}

}  // namespace tova
