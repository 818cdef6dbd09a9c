// SpriteCache's draws: the palette variant, the clip and the choice of the
// 'SPR#' blitters and row draws or the 'SPR2' span routines.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "houseview/LightingSettings.h"
#include "houseview/PalWrap.h"
#include "houseview/Sprite2Walk.h"
#include "houseview/SpriteBlitters.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteSpans.h"
#include "houseview/ZBufferLookup.h"

namespace tova {

namespace {

// Signed, low byte first. Rectangle edges may be negative; callers that read a width or height
// cast the result back to unsigned.
int16_t DrawWord(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// The first flag that matches wins: light grey, dark grey, brightened, then shading. The grey and
// brightened tables ignore the shade. Null only when neither the sprite nor the global context has
// a palette.
const uint16_t* DrawPaletteTable(PalWrap* palette, const SpriteDrawInfo& info) {
  if (palette == nullptr && gGlobalContext != nullptr) palette = gGlobalContext->palette;
  if (palette == nullptr) return nullptr;
  if (info.Has(SpriteDrawInfo::kGreyLight)) return palette->GetTable(PalWrap::kGreyLight);
  if (info.Has(SpriteDrawInfo::kGreyDark)) return palette->GetTable(PalWrap::kGreyDark);
  if (info.Has(SpriteDrawInfo::kBrighten)) return palette->GetTable(PalWrap::kBrightened);
  float factor = info.Has(SpriteDrawInfo::kNoShade) ? 1.0f : info.shade;
  // Applies on top of the no-shade case too, where the factor is then the shade floor itself. A
  // shade of 0.8 with a floor of 0.5 gives 0.4.
  if (info.Has(SpriteDrawInfo::kShadeFloor)) factor *= gLightingSettings.shadeFloor;
  return palette->GetShadedTable(factor);
}

// Screen rectangle {left, top, right, bottom}; whether any of it lies
// inside the clip (touching an edge is not enough).
bool DrawMeetsClip(const DrawnRect& r, const ShortRect& clip) {
  // Right and bottom are exclusive: with a clip from 0 to 800, a frame starting at 800 misses it,
  // and so does one ending at 0. An empty rectangle never meets the clip.
  return !(r.top >= clip.bottom || r.left >= clip.right || r.right <= clip.left || r.bottom <= clip.top) &&
         r.left < r.right && r.top < r.bottom;
}

// Restores the caller's no-shade flag whatever the draw does.
struct NoShadeForDraw {
  SpriteDrawInfo& info;
  uint8_t saved;
  NoShadeForDraw(SpriteDrawInfo& i, bool on) : info(i), saved(i.flags) {
    if (on) info.flags |= SpriteDrawInfo::kNoShade;
  }
  // Puts back the one bit and keeps other flags as they are now. If the caller had already set
  // no-shade, it stays set.
  ~NoShadeForDraw() { info.flags = static_cast<uint8_t>((info.flags & ~SpriteDrawInfo::kNoShade) | (saved & SpriteDrawInfo::kNoShade)); }
};

}  // namespace

const uint16_t* SpriteDrawPalette(PalWrap* palette, const SpriteDrawInfo& info) {
  return DrawPaletteTable(palette, info);
}

// Splits by kind: command streams go to the span routines, channel sprites to a blitter or the row
// draws. The rectangle is returned even when nothing was drawn because of the clip, a missing
// buffer or a missing palette. wantDepth matters only for channel sprites without a depth channel.
DrawnRect SpriteCache::DrawSprite(int32_t id, int32_t frame, int32_t x, int32_t y, uint32_t flags, SpriteDrawInfo& info,
                                  bool wantDepth) {
  DrawnRect rect;
  SpriteCacheEntry* entry = Find(id);
  if (entry == nullptr) return rect;
  const SpriteTarget& target = GetSpriteTarget();
  const bool mirrored = (flags & SpriteDrawInfo::kDrawMirror) != 0;
  // Must come before the palette is chosen, since DrawPaletteTable reads the flag from info.
  NoShadeForDraw noShade(info, (flags & SpriteDrawInfo::kDrawNoShade) != 0);

  if (entry->IsSprite2()) {
    int32_t size = 0;
    const uint8_t* data = entry->GetFrame(0, frame, &size);
    if (data == nullptr || size < kSprite2FrameHeader) return rect;
    // Sizes are unsigned here, so a large width does not turn negative.
    const int32_t width = static_cast<uint16_t>(DrawWord(data)), height = static_cast<uint16_t>(DrawWord(data + 2));
    rect = DrawnRect{x, y, x + width, y + height};
    // Command streams need both buffers; there is no colour-only way to draw them.
    if (target.colour == nullptr || target.depth == nullptr || !DrawMeetsClip(rect, target.clip)) return rect;
    const uint16_t* palette = DrawPaletteTable(entry->GetPalette(), info);
    if (palette == nullptr) return rect;
    Sprite2Span span;
    span.stream = data + kSprite2FrameHeader;
    span.size = size - kSprite2FrameHeader;
    span.left = x;
    span.top = y;
    span.width = width;
    // Clip bounds are absolute screen positions, the overlap of frame and clip. A frame 64 wide at
    // x = -10 in a clip from 0 to 800 gets 0 and 54.
    span.clipLeft = std::max<int32_t>(target.clip.left, x);
    span.clipTop = std::max<int32_t>(target.clip.top, y);
    span.clipRight = std::min<int32_t>(target.clip.right, x + width);
    span.clipBottom = std::min<int32_t>(target.clip.bottom, y + height);
    span.palette = palette;
    span.base = ZLookupBase(info, info.baseRow);
    span.depthTable = ZBufferLookup::GetSpriteDepthTable();
    span.target = &target;
    // Only blended pixels are resolved: no frame keeps any while the switch is off.
    span.resolved = gSpriteAntialias != 0 ? entry->GetResolved(frame) : nullptr;
    // True when any side was cut, as 0 > -10 is for a frame that starts left of the clip. The
    // unclipped routines are picked only for a frame that lies wholly inside.
    const bool clipped = span.clipLeft > x || span.clipTop > y || span.clipRight < x + width || span.clipBottom < y + height;
    const Sprite2SpanTable& spans = GetSprite2Spans();
    (mirrored ? (clipped ? spans.mirroredClipped : spans.mirrored) : (clipped ? spans.normalClipped : spans.normal))(span);
    return rect;
  }

  int32_t size = 0;
  const uint8_t* data = entry->GetFrame(SpriteCacheEntry::kColour, frame, &size);
  if (data == nullptr || size < 10) return rect;
  const ShortRect r{DrawWord(data), DrawWord(data + 2), DrawWord(data + 4), DrawWord(data + 6)};
  // The stored rectangle is relative to the draw position: a left edge of -32 drawn at x = 100
  // starts at 68.
  rect = DrawnRect{x + r.left, y + r.top, x + r.right, y + r.bottom};
  if (target.colour == nullptr || !DrawMeetsClip(rect, target.clip)) return rect;
  const uint16_t* palette = DrawPaletteTable(entry->GetPalette(), info);
  if (palette == nullptr) return rect;
  SpriteDrawContext context;
  // The ten bytes skipped are the four rectangle words and two more bytes; the rows follow them.
  context.stream = data + 10;
  context.size = size - 10;
  context.left = rect.left;
  context.top = rect.top;
  context.width = rect.right - rect.left;
  context.height = rect.bottom - rect.top;
  // These are amounts lost on each side, not positions as in the span case. A frame from -10 to 54
  // in a clip from 0 to 800 loses 10 on the left and 0 on the right.
  context.clipLeft = std::max(0, target.clip.left - rect.left);
  context.clipTop = std::max(0, target.clip.top - rect.top);
  context.clipRight = std::max(0, rect.right - target.clip.right);
  context.clipBottom = std::max(0, rect.bottom - target.clip.bottom);
  context.palette = palette;
  context.target = &target;

  int32_t depthSize = 0;
  const uint8_t* depth = entry->GetFrame(SpriteCacheEntry::kDepth, frame, &depthSize);
  // Without a depth buffer every channel sprite is drawn in colour alone. With one, a sprite that
  // has a depth channel uses it even if the caller did not ask for depth.
  if (target.depth == nullptr || (!wantDepth && depth == nullptr)) {
    cBlitter* blitter = GetStandardBlitter();
    mirrored ? blitter->DrawMirrored(context, info) : blitter->Draw(context, info);
    return rect;
  }
  // Depth was asked for but the sprite has no channel for it, so the depth of each screen row
  // stands in.
  if (depth == nullptr || depthSize < 10) {
    cBlitter* blitter = GetStandardZBlitter();
    mirrored ? blitter->DrawMirrored(context, info) : blitter->Draw(context, info);
    return rect;
  }
  // Both passes below use this one base, so the alpha layer is depth-tested on the same scale as
  // the colour under it.
  const int32_t base = ZLookupBase(info, info.baseRow);
  // The plain colour goes first, as the alpha layer blends over what is already in the target.
  DrawColourAndDepthRows(context, depth + 10, depthSize - 10, nullptr, 0, base, mirrored);
  if (entry->GetVersion() != 506) return rect;
  int32_t layerSize = 0, layerDepthSize = 0, alphaSize = 0;
  const uint8_t* layer = entry->GetFrame(SpriteCacheEntry::kAlphaColour, frame, &layerSize);
  const uint8_t* layerDepth = entry->GetFrame(SpriteCacheEntry::kAlphaDepth, frame, &layerDepthSize);
  const uint8_t* alpha = entry->GetFrame(SpriteCacheEntry::kAlpha, frame, &alphaSize);
  // The layer needs its colour and its depth; if either is missing, the sprite stays as the first
  // pass drew it.
  if (layer == nullptr || layerDepth == nullptr || layerSize < 10 || layerDepthSize < 10) return rect;
  // The copy keeps the colour channel's place, clip and palette. The layer's own rectangle is not
  // read, only its rows.
  SpriteDrawContext layerContext = context;
  layerContext.stream = layer + 10;
  layerContext.size = layerSize - 10;
  // Without blending the layer is still drawn, as an ordinary colour and depth pass with its
  // pixels at full strength.
  const bool blend = gSpriteAntialias != 0 && alpha != nullptr && alphaSize >= 10;
  DrawColourAndDepthRows(layerContext, layerDepth + 10, layerDepthSize - 10, blend ? alpha + 10 : nullptr,
                         blend ? alphaSize - 10 : 0, base, mirrored);
  return rect;
}

// Gives the empty rectangle for 'SPR#' sprites, which have no terrain draw. The mirror flag has no
// effect here; only the no-shade flag is read.
DrawnRect SpriteCache::DrawSpriteOnTerrain(int32_t id, int32_t frame, int32_t x, int32_t y, uint32_t flags,
                                           SpriteDrawInfo& info) {
  DrawnRect rect;
  SpriteCacheEntry* entry = Find(id);
  if (entry == nullptr || !entry->IsSprite2()) return rect;
  int32_t size = 0;
  const uint8_t* data = entry->GetFrame(0, frame, &size);
  if (data == nullptr || size < kSprite2FrameHeader) return rect;
  NoShadeForDraw noShade(info, (flags & SpriteDrawInfo::kDrawNoShade) != 0);
  const int32_t width = static_cast<uint16_t>(DrawWord(data)), height = static_cast<uint16_t>(DrawWord(data + 2));
  rect = DrawnRect{x, y, x + width, y + height};
  const SpriteTarget& target = GetSpriteTarget();
  if (target.colour == nullptr || target.depth == nullptr || !DrawMeetsClip(rect, target.clip)) return rect;
  const uint16_t* palette = DrawPaletteTable(entry->GetPalette(), info);
  if (palette == nullptr) return rect;
  // Each row's depth: the ground depth of that screen row, moved so that
  // the top row lies at the tile's ground depth, plus 80.
  std::vector<int32_t> rows(static_cast<size_t>(height));
  // Subtracting the top row's depth makes the first entry 0 and leaves only the differences.
  // Depths of 500 and 497 for the first two rows would give 0 and -3.
  const int32_t top = ZLookupBase(info, y);
  for (int32_t r = 0; r < height; ++r) rows[static_cast<size_t>(r)] = ZLookupBase(info, y + r) - top;
  Sprite2Span span;
  span.stream = data + kSprite2FrameHeader;
  span.size = size - kSprite2FrameHeader;
  span.left = x;
  span.top = y;
  span.width = width;
  span.clipLeft = std::max<int32_t>(target.clip.left, x);
  span.clipTop = std::max<int32_t>(target.clip.top, y);
  span.clipRight = std::min<int32_t>(target.clip.right, x + width);
  span.clipBottom = std::min<int32_t>(target.clip.bottom, y + height);
  span.palette = palette;
  span.base = ZLookupBase(info, info.baseRow) + 80;
  // Points into the local vector, so the span must not be used after this call. The table covers
  // the frame's full height, including rows that the clip removes.
  span.rowDepths = rows.data();
  span.rowCount = height;
  span.target = &target;
  // The same test as in DrawSprite: the unclipped routine is chosen only when no side of the frame
  // was cut.
  const bool clipped = span.clipLeft > x || span.clipTop > y || span.clipRight < x + width || span.clipBottom < y + height;
  (clipped ? GetSprite2Spans().terrainClipped : GetSprite2Spans().terrain)(span);
  return rect;
}

}  // namespace tova
