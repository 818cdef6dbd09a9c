/*
 * Paints ground tiles as a sparse pattern in 16-bit pixels that Init converts for the pipeline's
 * pixel kind. BeginTile settles whether the tile's marks are white or black, and the draw that
 * follows uses that answer, so it must run first. Both draw calls take the same clipped path.
 */
#include "houseview/MapTileSwatch.h"

#include "houseview/PixelFormats.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteTarget.h"
#include "world/cFixedWorld.h"

namespace tova {

bool cMapTileSwatch::Init() {
  const int32_t kind = PixelPipelineKind();
  mPink = ConvertRGBToDisplay(0xFF8080, kind);
  mBlack = ConvertRGBToDisplay(0, kind);
  mWhite = ConvertRGBToDisplay(0xFFFFFF, kind);
  return true;
}

void cMapTileSwatch::BeginTile(const SpriteDrawInfo&, int32_t x, int32_t y, const TileCorners&) {
  // Without the flag layer, or for a tile outside it, the marks stay black.
  c2DArray<uint8_t>* flags = mWorld != nullptr ? mWorld->Flags(1) : nullptr;
  mCutaway = flags != nullptr && flags->Contains(x, y) && (flags->At(x, y) & 0x20) != 0;
}

void cMapTileSwatch::DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  DrawTileClipped(screenX, screenY, corners, zoom);
}

void cMapTileSwatch::DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  const SpriteTarget& target = GetSpriteTarget();
  if (target.colour == nullptr) return;
  const uint16_t mark = mCutaway ? mWhite : mBlack;
  WalkTileColumns(screenX, screenY, corners, zoom, target.clip, [&](const TileColumn& col, int32_t, int32_t) {
    // The column's first row is black; every fourth from its third has a
    // pink pixel and a mark.
    if (col.skipped == 0) {
      uint16_t* pixels = target.ColourRow(col.top) + col.x;
      for (int k = 0; k < 4; ++k) pixels[k] = mBlack;
    }
    // Rows count from the column's unclipped top, so clipping does not shift the pattern: marks
    // fall on rows 2, 6, 10 and so on. With 3 rows skipped the first is 2 + 4 / 4 * 4 = 6; with 7
    // skipped it is 10.
    const int32_t firstMarked = col.skipped <= 2 ? 2 : 2 + (col.skipped + 1) / 4 * 4;
    for (int32_t phase = firstMarked; phase < col.skipped + col.count; phase += 4) {
      uint16_t* pixels = target.ColourRow(col.top + phase - col.skipped) + col.x;
      pixels[0] = mPink;
      pixels[2] = mark;
    }
  });
}

}  // namespace tova
