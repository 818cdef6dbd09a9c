/*
 * Draws the terrain grid by plotting the two upper edges of ground tiles straight into the sprite
 * target. BeginTile on the overlay works out which edges the tile shows and how light they are;
 * the draw call then passes both to the line renderer for flat or sloped ground, which does the
 * plotting. BeginTile must therefore come before the draw of the same tile.
 */
#include "houseview/OverlayRenderer.h"

#include <algorithm>

#include "houseview/PixelFormats.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {
constexpr uint32_t kGridGrey = 0x30;
}  // namespace

bool cLineRender16::Init() {
  // No real light is negative, so SetShade cannot return early and the colour is made anew for the
  // current pixel kind.
  mLight = -1;
  SetShade(1.0f);
  return mPeriod > 0;
}

void cLineRender16::SetShade(float shade) {
  // Light is kept in whole 255ths so that tiny changes do not remake the colour. A shade of 0.5
  // gives 128 and a grey of 48 * 128 / 255 = 24; 1.0 gives 255 and the full 48.
  const int32_t light = static_cast<int32_t>(std::clamp(shade, 0.5f, 1.0f) * 255.0f + 0.5f);
  if (light == mLight) return;
  mLight = light;
  const uint32_t grey = kGridGrey * static_cast<uint32_t>(light) / 255;
  mColour = ConvertRGBToDisplay(grey << 16 | grey << 8 | grey, PixelPipelineKind());
}

void cLineRender16::DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  DrawTileClipped(screenX, screenY, corners, zoom);
}

void cLineRender16::DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  const SpriteTarget& target = GetSpriteTarget();
  if (target.colour == nullptr || mEdges == 0) return;
  const ShortRect& clip = target.clip;
  const int32_t half = 8 << zoom, s = zoom + 1;
  // Each edge runs from the top corner out to a side corner.
  const int32_t topY = screenY - ((corners.p[1] + 2) << s);
  for (int32_t edge = 0; edge < 2; ++edge) {
    if ((mEdges & (edge == 0 ? 1 : 2)) == 0) continue;
    const int32_t sideY = screenY - (corners.p[edge == 0 ? 0 : 2] << s);
    const int32_t rise = sideY - topY, step = edge == 0 ? -1 : 1;
    // `phase` is i modulo the period, kept without a division.
    for (int32_t i = 0, phase = 0; i < half; ++i, phase = phase + 1 == mPeriod ? 0 : phase + 1) {
      // With a period of 4 and a dash of 3, columns 0 to 2 are drawn and column 3 is left out.
      if (phase >= mDash) continue;
      const int32_t x = screenX + step * i;
      const int32_t y = topY + rise * i / half;
      if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
      target.ColourRow(y)[x] = mColour;
    }
  }
}

cOverlayRenderer::cOverlayRenderer(cFixedWorld* world)
    : cTerrainRenderer(world), mSloped(world, 4, 3), mFlat(world, 2, 3) {}

bool cOverlayRenderer::Init() { return mSloped.Init() && mFlat.Init(); }

void cOverlayRenderer::BeginTile(const SpriteDrawInfo& info, int32_t x, int32_t y, const TileCorners&) {
  mShade = info.Has(SpriteDrawInfo::kNoShade) ? 1.0f : info.shade;
  c2DArray<uint8_t>* flags = mWorld != nullptr ? mWorld->Flags(1) : nullptr;
  const auto hidden = [flags](int32_t tx, int32_t ty) {
    return flags != nullptr && flags->Contains(tx, ty) && (flags->At(tx, ty) & 0x20) != 0;
  };
  // A tile flagged 0x20 keeps an edge only where the neighbour across it is not flagged, which
  // leaves an outline around the flagged area. If (4, 5) and (5, 5) are flagged and (5, 4) is not,
  // tile (5, 5) gets edge 2 alone. Neighbours off the map count as not flagged.
  if (!hidden(x, y)) mEdges = 3;
  else mEdges = (hidden(x - 1, y) ? 0 : 1) | (hidden(x, y - 1) ? 0 : 2);
}

void cOverlayRenderer::DrawTile(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  DrawTileClipped(screenX, screenY, corners, zoom);
}

void cOverlayRenderer::DrawTileClipped(int32_t screenX, int32_t screenY, const TileCorners& corners, int32_t zoom) {
  if (mEdges == 0) return;
  const bool flat = corners.p[0] == corners.p[1] && corners.p[1] == corners.p[2] && corners.p[2] == corners.p[3];
  cLineRender16& lines = flat ? mFlat : mSloped;
  // Each line renderer holds its own edges and shade, so the chosen one is set up again for every
  // tile.
  lines.SetEdges(mEdges);
  lines.SetShade(mShade);
  lines.DrawTileClipped(screenX, screenY, corners, zoom);
}

}  // namespace tova
