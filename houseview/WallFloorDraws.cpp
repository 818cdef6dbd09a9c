/*
 * Draws floor frames, the tile grid and walls into the shared sprite target, testing each pixel
 * against a 16-bit depth buffer where smaller is nearer. A draw finds its frames in a sprite
 * cache, checks them, cuts the rectangle to the clip, builds depths per row (and per column for
 * upright walls) and then hands the pixels to a row routine. Floors and walls first look for lamp
 * images and fall back to plain shaded rows when none fits. The default rectangle comes back when
 * frames are unusable; a clipped-out draw, or one without a palette, still returns its full
 * rectangle.
 */
#include "houseview/WallFloorDraws.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "houseview/Decompressor.h"
#include "houseview/LightingSettings.h"
#include "houseview/LitSpriteDraws.h"
#include "houseview/PalWrap.h"
#include "houseview/Sprite2Walk.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/ZBufferLookup.h"

namespace tova {

namespace {

// Reads a little-endian signed word byte by byte, so frame data needs no alignment. Bytes FE FF
// give -2; callers that read an 'SPR2' width or height cast it back to unsigned.
int16_t WallFloorWord(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// The screen rectangle of a draw cut to the target's clip, as margins.
struct WallFloorPlace {
  DrawnRect rect;
  ClipMargins margins;
  // Stays false when the target lacks a surface, the size is empty or the clip leaves no pixel.
  // The rectangle is filled in even then, because the draws return it.
  bool visible = false;
};

WallFloorPlace PlaceOnTarget(int32_t left, int32_t top, int32_t width, int32_t height) {
  WallFloorPlace place;
  place.rect = DrawnRect{left, top, left + width, top + height};
  const SpriteTarget& target = GetSpriteTarget();
  if (target.colour == nullptr || target.depth == nullptr || width <= 0 || height <= 0) return place;
  const ShortRect& clip = target.clip;
  // Pixels each side loses to the clip. A sprite 64 wide at left -10 under a clip from 0 to 50
  // loses 10 on the left and 54 - 50 = 4 on the right, so columns 10 to 59 remain.
  place.margins.left = std::max(0, clip.left - left);
  place.margins.top = std::max(0, clip.top - top);
  place.margins.right = std::max(0, left + width - clip.right);
  place.margins.bottom = std::max(0, top + height - clip.bottom);
  // Margins that meet or overlap leave nothing: a sprite 64 wide at left -100 under a clip
  // starting at 0 has a left margin of 100, which is not below 64.
  place.visible = place.margins.left + place.margins.right < width && place.margins.top + place.margins.bottom < height;
  return place;
}

// The view starts at the sprite's unclipped corner, so whoever draws through it has to apply the
// clip margins. Halving turns a byte pitch into 16-bit units.
SurfaceView16 ColourAt(int32_t x, int32_t y) {
  const SpriteTarget& t = GetSpriteTarget();
  return SurfaceView16{t.ColourRow(y) + x, t.colourPitch / 2};
}

SurfaceView16 DepthAt(int32_t x, int32_t y) {
  const SpriteTarget& t = GetSpriteTarget();
  return SurfaceView16{t.DepthRow(y) + x, t.depthPitch / 2};
}

// Depth of each sprite row: what the ground depth changes between the
// sprite's top row and that row.
std::vector<int32_t> RowDepthSteps(const SpriteDrawInfo& info, int32_t top, int32_t height, int32_t base) {
  std::vector<int32_t> rows(static_cast<size_t>(std::max(0, height)));
  const int32_t first = ZLookupBase(info, top);
  // The top row gets exactly the base, since its own look-up cancels out. With look-ups of 500 at
  // the top and 492 three rows down, a base of 1000 becomes 992 there.
  for (int32_t r = 0; r < height; ++r) rows[static_cast<size_t>(r)] = base + ZLookupBase(info, top + r) - first;
  return rows;
}

// The 32-bit colours of a sprite's palette (the default one when it has
// none).
bool PaletteColours(PalWrap* palette, uint32_t colours[256]) {
  if (palette == nullptr && gGlobalContext != nullptr) palette = gGlobalContext->palette;
  // With neither a sprite palette nor a global one the colours stay unfilled; the callers then
  // leave their lit branch and go on to the plain draw.
  if (palette == nullptr) return false;
  for (int i = 0; i < 256; ++i) colours[i] = palette->GetColour(i);
  return true;
}

LightMapSet& LightsOf(LightMapSet* lights) { return lights != nullptr ? *lights : GetLightMapSet(); }

// The plain floor rows: colour and depth tested or not, or depth alone.
void DrawFloorRows(const uint8_t* frame, int32_t size, int32_t left, int32_t top, const ClipMargins& m,
                   const std::vector<int32_t>& rows, const uint16_t* palette, bool depthTest, bool depthOnly) {
  const int32_t width = static_cast<uint16_t>(WallFloorWord(frame)), height = static_cast<uint16_t>(WallFloorWord(frame + 2));
  const SpriteTarget& target = GetSpriteTarget();
  ForEachSprite2FrameRun<kSprite2Indices>(frame, size, [&](const Sprite2Run& r) {
    // Besides clipping, this keeps the row inside the depth list, which has one entry for each row
    // of the frame's height.
    if (r.row < m.top || r.row >= height - m.bottom) return;
    // Both pointers start at the sprite's left edge, so x below is a sprite column, the same
    // measure that the runs and the margins use.
    uint16_t* colour = target.ColourRow(top + r.row) + left;
    uint16_t* depth = target.DepthRow(top + r.row) + left;
    // Saturates instead of wrapping: a depth of -5 becomes 0, the nearest, where a bare cast would
    // make it 65531, almost the farthest.
    const uint16_t d = static_cast<uint16_t>(std::clamp(rows[static_cast<size_t>(r.row)], 0, 0xFFFF));
    // Trims the run to the visible columns. A run of 10 pixels at column 4 under a left margin of
    // 6 starts at x = 6 and reads payload[2].
    for (int32_t x = std::max(r.column, m.left); x < std::min(r.column + r.count, width - m.right); ++x) {
      // Depth-only drawing writes each visible pixel of the run without a test and must not touch
      // the palette, which is null then. In the other case a tie passes, so a later draw at equal
      // depth replaces the earlier one.
      if (depthOnly) {
        depth[x] = d;
      } else if (!depthTest || depth[x] >= d) {
        depth[x] = d;
        colour[x] = palette[r.payload[x - r.column]];
      }
    }
  });
}

// An 'SPR#' frame's rectangle at (x, y); false when it is missing.
bool SpriteRect(const uint8_t* frame, int32_t size, int32_t x, int32_t y, DrawnRect& rect) {
  // The header takes 10 bytes, the first eight being the rectangle; callers decode pixels from
  // byte 10 on. An empty or inverted rectangle is refused below, so width and height are positive
  // after success.
  if (frame == nullptr || size < 10) return false;
  const ShortRect r{WallFloorWord(frame), WallFloorWord(frame + 2), WallFloorWord(frame + 4), WallFloorWord(frame + 6)};
  rect = DrawnRect{x + r.left, y + r.top, x + r.right, y + r.bottom};
  return rect.right > rect.left && rect.bottom > rect.top;
}

// The wall rows of the ramp and class draws: a shape row (255 = no pixel),
// the colour row in display pixels, a depth per pixel from `depthOf`.
template <typename DepthOf>
void DrawWallRows(const WallFloorPlace& place, Decompressor& shape, Decompressor& colour, bool tieByOne,
                  DepthOf depthOf) {
  const int32_t width = place.rect.right - place.rect.left, height = place.rect.bottom - place.rect.top;
  const ClipMargins& m = place.margins;
  const SpriteTarget& target = GetSpriteTarget();
  // Shape and colour are separate streams read in step. Each row taken or skipped in one must be
  // taken or skipped in the other, or the colours slip against the shape.
  if (m.top > 0) {
    shape.SkipRows(m.top);
    colour.SkipRows(m.top);
  }
  std::vector<uint8_t> shapeBuffer(static_cast<size_t>(width), 255);
  std::vector<uint16_t> colourBuffer(static_cast<size_t>(width), 0);
  for (int32_t row = m.top; row < height - m.bottom; ++row) {
    // Refilled for each row, so that columns the decoder leaves unwritten count as no pixel
    // instead of repeating the row above.
    std::fill(shapeBuffer.begin(), shapeBuffer.end(), 255);
    const uint8_t* shapeRow = shapeBuffer.data();
    if (!shape.DecodeRow8(shapeBuffer.data(), shapeRow)) {
      // The colour stream still holds a row here; skipping it keeps the next shape row paired with
      // its own colours.
      colour.SkipRows(1);
      continue;
    }
    uint16_t* colourRow = colourBuffer.data();
    colour.DecodeRow16(colourBuffer.data(), colourRow);
    const int32_t y = place.rect.top + row;
    uint16_t* pixels = target.ColourRow(y) + place.rect.left;
    uint16_t* depths = target.DepthRow(y) + place.rect.left;
    for (int32_t i = m.left; i < width - m.right; ++i) {
      if (shapeRow[i] == 255) continue;
      const int32_t d = depthOf(row, i, shapeRow[i]);
      // A pixel is drawn when the stored depth is at least d, or with tieByOne when it is at most
      // one nearer: stored 99 lets d = 100 through, stored 98 does not.
      if (int32_t{depths[i]} + (tieByOne ? 1 : 0) < d) continue;
      depths[i] = static_cast<uint16_t>(std::clamp(d, 0, 0xFFFF));
      pixels[i] = colourRow[i];
    }
  }
}

// Larger wall frames are refused before buffers are sized from the width and height in their
// header.
constexpr int32_t kWallFrameLimit = 1024;

// The depths of an upright wall's pixels: each column stands on the ground
// at its foot (its lowest shape pixel), just nearer than the floor there, as
// the floors give the ground's depth by screen row; each pixel above the
// foot is nearer by the height it stands at, as the people's points are. So
// the wall covers the ground behind it, and of a person behind it exactly
// what it stands in front of, however high the ground is.
//
// The rise from foot to pixel is linear in rows, so it splits into a part per
// sprite row (the rise from the sprite's bottom) and a part per column (less
// the rise from the bottom to the foot) that the row routines add up.
struct UprightWallDepths {
  // A pixel's depth is rows[r] + columns[x]. At the foot row the two rises cancel: with height 100
  // and foot 90, rise(10) in the row part meets -rise(10) in the column part and leaves the
  // ground's depth.
  std::vector<int32_t> columns, rows;
};

UprightWallDepths UprightWallDepthsOf(const uint8_t* shape, int32_t size, int32_t width, int32_t height, int32_t top,
                                      int32_t lift, const SpriteDrawInfo& info) {
  // Marks a column in which no shape pixel has been found.
  std::vector<int32_t> feet(static_cast<size_t>(width), -1);
  RLEDecompressor mask(shape, size, nullptr, width);
  std::vector<uint8_t> buffer(static_cast<size_t>(width));
  for (int32_t r = 0; r < height; ++r) {
    std::fill(buffer.begin(), buffer.end(), 255);
    const uint8_t* row = buffer.data();
    if (!mask.DecodeRow8(buffer.data(), row)) continue;
    // Rows are scanned from the top down, so the last write in a column leaves its lowest shape
    // pixel.
    for (int32_t x = 0; x < width; ++x)
      if (row[x] != 255) feet[static_cast<size_t>(x)] = r;
  }
  const int32_t zoom = std::clamp(info.zoom, 1, 3);
  // Without depth tables the rise is 0, and a whole column takes the depth of the ground at its
  // foot.
  const ZTableSet* set = info.zTables != nullptr ? &info.zTables->GetSet(zoom) : nullptr;
  // A lowered piece rises as a standing one does: its face in front of
  // what stands just behind the wall's line is nearer than it at every
  // height, so it covers that thing's foot as far up as it reaches.
  const auto rise = [set](int32_t pixels) { return set != nullptr ? set->RiseDepth(pixels) : 0; };
  UprightWallDepths depths;
  depths.rows.resize(static_cast<size_t>(height));
  for (int32_t r = 0; r < height; ++r) depths.rows[static_cast<size_t>(r)] = rise(height - r);
  depths.columns.assign(static_cast<size_t>(width), 0);
  for (int32_t x = 0; x < width; ++x) {
    // A column without shape pixels holds -1 and is treated as row 0 merely to give the look-up a
    // valid row; the mask has no pixel there to use the result.
    const int32_t foot = std::max(feet[static_cast<size_t>(x)], 0);
    // The foot's own ground, as a floor or a person standing there takes it.
    const int32_t ground = top + foot + lift;
    // Works on a copy, because the caller's info has to stay placed at the tile while each column
    // is placed at its own foot.
    SpriteDrawInfo under = info;
    if (under.zTables != nullptr) {
      under.screenY = ground;
      under.zTables->PlaceAtGround(under, 0);
    }
    depths.columns[static_cast<size_t>(x)] =
        ZLookupBase(under, ground) - rise(height - foot);
  }
  return depths;
}

}  // namespace

TileLightPatterns FindTileLightPatterns(const TileLight& cell, int32_t zoom, LightMapSet& lights) {
  TileLightPatterns found;
  const int32_t reach = lights.GetFloorRadius(zoom);
  for (int32_t k = 0; k < cell.Count(); ++k) {
    const int32_t a = cell.offset[2 * k], b = cell.offset[2 * k + 1];
    // Each axis is tested alone, so the reach is a square: with a reach of 3 the offset (3, -3)
    // passes and (4, 0) does not.
    if (std::abs(a) > reach || std::abs(b) > reach) continue;
    const FloorTileImage image = lights.GetFloorTile(a, b, zoom);
    // Images are packed from the front, so images[0] is filled whenever the count is above 0,
    // whichever lamp it came from.
    if (image.bytes != nullptr) found.images[found.count++] = image;
  }
  return found;
}

WallLightPatterns FindWallNeighbours(const TileLight& cell, int32_t side, int32_t zoom, LightMapSet& lights) {
  WallLightPatterns found;
  const bool alongY = side == kWallSide1 || side == kWallSide4;
  if (!alongY && side != kWallSide2 && side != kWallSide8) return found;
  const int32_t stripSide = alongY ? 0 : 1;
  for (int32_t k = 0; k < cell.Count(); ++k) {
    const int32_t dx = cell.offset[2 * k], dy = cell.offset[2 * k + 1];
    // The strips count offsets rightwards on screen: along x that is +x,
    // along y it is -y.
    const int32_t along = alongY ? -dy : dx, distance = std::abs(alongY ? dx : dy);
    if (!lights.HasWallStrip(along, distance, zoom, stripSide)) continue;
    const WallStripImage strip = lights.GetWallStrip(along, distance, zoom, stripSide);
    if (strip.bytes != nullptr) found.strips[found.count++] = strip;
  }
  return found;
}

DrawnRect DrawFloorSprite(SpriteCache& cache, const FloorSpriteArgs& args, SpriteDrawInfo& info) {
  DrawnRect none;
  SpriteCacheEntry* entry = cache.Find(args.id);
  if (entry == nullptr || !entry->IsSprite2()) return none;
  int32_t size = 0;
  const uint8_t* frame = entry->GetFrame(0, args.frame, &size);
  if (!CheckLitFrame(frame, size)) return none;
  const int32_t width = static_cast<uint16_t>(WallFloorWord(frame)), height = static_cast<uint16_t>(WallFloorWord(frame + 2));
  // The vertical offset comes first in the header: byte 12 moves the top and byte 14 the left
  // edge. Both are signed, so a frame can also move up or left.
  const int32_t left = args.x + WallFloorWord(frame + 14), top = args.y + WallFloorWord(frame + 12);
  const WallFloorPlace place = PlaceOnTarget(left, top, width, height);
  if (!place.visible) return place.rect;
  // The added 65 puts the floor behind things at plain ground depth. With ground at 1000 and no
  // extra depth the tile's base is 1065, so an upright wall whose foot takes 1000 passes the test
  // against it.
  const int32_t tileDepth = ZLookupBase(info, info.baseRow) + kFloorSpriteDepth + args.extraDepth;
  const std::vector<int32_t> rows = RowDepthSteps(info, top, height, tileDepth);

  // Depth-only draws have no colour to light. Whatever fails in this branch, be it no lamp in
  // reach, too large a frame or no palette, goes on to the plain rows below, so the floor is still
  // drawn.
  if (gLampEffects != 0 && !args.depthOnly && info.shade != 1.0f) {
    const TileLightPatterns lights = FindTileLightPatterns(args.lights, info.zoom, LightsOf(args.lightMap));
    const int32_t tile = LightMapGeometry::TileWidth(std::clamp(info.zoom, 1, 3));
    uint32_t colours[256];
    // A light image covers one tile's box: a larger frame is drawn unlit.
    if (lights.count > 0 && width <= tile && height <= tile / 2 && PaletteColours(entry->GetPalette(), colours)) {
      LitSpriteArgs lit;
      lit.colour = ColourAt(left, top);
      lit.depth = DepthAt(left, top);
      lit.frame = frame;
      lit.frameSize = size;
      lit.light1 = ByteView{lights.images[0].bytes, lights.images[0].stride};
      if (lights.count == 2) lit.light2 = ByteView{lights.images[1].bytes, lights.images[1].stride};
      lit.baseLight = StreamBaseLight(info.shade, false);
      lit.palette = colours;
      // The row depths already contain the tile's depth; a base here would count it twice.
      lit.baseDepth = 0;
      lit.rowDepths = rows.data();
      lit.rowCount = height;
      lit.clip = place.margins;
      lit.depthTest = args.depthTest;
      lights.count == 2 ? DrawSpriteLit2(lit) : DrawSpriteLit1(lit);
      return place.rect;
    }
  }
  // A depth-only draw asks for no palette, so it still works for a sprite that has none.
  const uint16_t* palette = args.depthOnly ? nullptr : SpriteDrawPalette(entry->GetPalette(), info);
  if (!args.depthOnly && palette == nullptr) return place.rect;
  DrawFloorRows(frame, size, left, top, place.margins, rows, palette, args.depthTest, args.depthOnly);
  return place.rect;
}

DrawnRect DrawTileGridSprite(SpriteCache& cache, int32_t id, int32_t frame, int32_t x, int32_t y,
                             SpriteDrawInfo& info) {
  DrawnRect none;
  SpriteCacheEntry* entry = cache.Find(id);
  if (entry == nullptr || !entry->IsSprite2()) return none;
  int32_t size = 0;
  const uint8_t* data = entry->GetFrame(0, frame, &size);
  if (!CheckLitFrame(data, size)) return none;
  const int32_t width = static_cast<uint16_t>(WallFloorWord(data)), height = static_cast<uint16_t>(WallFloorWord(data + 2));
  // The header offsets move the outline exactly as they move the floor.
  const int32_t left = x + WallFloorWord(data + 14), top = y + WallFloorWord(data + 12);
  const WallFloorPlace place = PlaceOnTarget(left, top, width, height);
  if (!place.visible) return place.rect;
  // These are the depths DrawFloorSprite gives the same frame without extra depth, so the grid
  // ties with that floor row by row.
  const std::vector<int32_t> rows =
      RowDepthSteps(info, top, height, ZLookupBase(info, info.baseRow) + kFloorSpriteDepth);
  TileGridArgs grid;
  grid.colour = ColourAt(left, top);
  grid.depth = DepthAt(left, top);
  grid.frame = data;
  grid.frameSize = size;
  grid.rowDepths = rows.data();
  grid.rowCount = height;
  grid.clip = place.margins;
  DrawTileGrid(grid);
  return place.rect;
}

DrawnRect DrawWall(const WallDrawArgs& args, SpriteDrawInfo& info) {
  DrawnRect none;
  if (args.shapeCache == nullptr) return none;
  SpriteCache& colourCache = args.colourCache != nullptr ? *args.colourCache : *args.shapeCache;
  SpriteCacheEntry* shapeEntry = args.shapeCache->Find(args.shapeId);
  SpriteCacheEntry* colourEntry = colourCache.Find(args.colourId);
  // Both sprites must be 'SPR#', because the header and row format read below differ from those of
  // 'SPR2' frames.
  if (shapeEntry == nullptr || colourEntry == nullptr || shapeEntry->IsSprite2() || colourEntry->IsSprite2())
    return none;
  int32_t shapeSize = 0, colourSize = 0;
  const uint8_t* shape = shapeEntry->GetFrame(SpriteCacheEntry::kColour, args.frame, &shapeSize);
  const uint8_t* colour = colourEntry->GetFrame(SpriteCacheEntry::kColour, args.frame, &colourSize);
  DrawnRect rect;
  // The shape frame alone sets the rectangle. The colour frame's own rectangle is not read, and
  // its rows are decoded at the shape's width.
  if (!SpriteRect(shape, shapeSize, args.x, args.y, rect) || colour == nullptr || colourSize < 10) return none;
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width > kWallFrameLimit || height > kWallFrameLimit) return none;
  const WallFloorPlace place = PlaceOnTarget(rect.left, rect.top, width, height);
  if (!place.visible) return place.rect;

  std::vector<int32_t> rows(static_cast<size_t>(height));
  std::vector<int32_t> columns;
  if (args.upright) {
    UprightWallDepths upright =
        UprightWallDepthsOf(shape + 10, shapeSize - 10, width, height, rect.top, args.groundLift, info);
    rows = std::move(upright.rows);
    columns = std::move(upright.columns);
    // The extra depth goes into the column part alone; as row and column parts are summed, adding
    // it to both would count it twice.
    for (int32_t& c : columns) c += args.extraDepth;
  } else {
    // Each row takes the ground depth of its own screen row directly, not as a step from the
    // tile's base row as the floors do; the ramp supplies the part that varies along the row.
    for (int32_t r = 0; r < height; ++r) rows[static_cast<size_t>(r)] = ZLookupBase(info, rect.top + r) + args.extraDepth;
  }
  const int32_t zoom = std::clamp(info.zoom, 1, 3);
  RLEDecompressor mask(shape + 10, shapeSize - 10, nullptr, width);
  DummyDecompressor ramp(zoom, args.side == kWallSide1 || args.side == kWallSide4);
  StreamLitArgs stream;
  stream.colour = ColourAt(rect.left, rect.top);
  stream.depth = DepthAt(rect.left, rect.top);
  stream.width = width;
  stream.height = height;
  stream.mask = &mask;
  // Just one of the two column sources is set: the ramp for an ordinary wall, the foot depths for
  // an upright one. Setting both would give a column two depth parts.
  stream.depthRows = args.upright ? nullptr : &ramp;
  stream.rowDepths = rows.data();
  stream.columnDepths = args.upright ? columns.data() : nullptr;
  stream.clip = place.margins;

  if (gLampEffects != 0 && info.shade != 1.0f && !info.Has(SpriteDrawInfo::kNoShade)) {
    const WallLightPatterns lights = FindWallNeighbours(args.lights, args.side, zoom, LightsOf(args.lightMap));
    uint32_t colours[256];
    // A strip covers one wall piece: a larger frame is drawn unlit.
    const bool fits = lights.count > 0 && width <= lights.strips[0].width && height <= lights.strips[0].rows;
    if (fits && PaletteColours(colourEntry->GetPalette(), colours)) {
      // No 16-bit palette is passed here, because the lit draw gets the 32-bit colours through
      // stream.palette.
      RLEDecompressor colourRows(colour + 10, colourSize - 10, nullptr, width);
      ArrayDecompressor light1(lights.strips[0].bytes, lights.strips[0].width);
      // The index count - 1 stays on a filled strip: with one lamp it is strips[0] again, with two
      // it is strips[1].
      ArrayDecompressor light2(lights.strips[lights.count - 1].bytes, lights.strips[lights.count - 1].width);
      stream.colourRows = &colourRows;
      stream.light1 = &light1;
      stream.light2 = &light2;
      stream.palette = colours;
      stream.baseLight = StreamBaseLight(info.shade, false);
      lights.count == 2 ? DrawStreamLit2(stream) : DrawStreamLit1(stream);
      return place.rect;
    }
  }
  // Unlit: the palette's shaded table, z-tested like the lit rows.
  const uint16_t* palette = SpriteDrawPalette(colourEntry->GetPalette(), info);
  if (palette == nullptr) return place.rect;
  // The mask is still at its first row, since the lit branch returns once it has drawn. The colour
  // rows get a fresh decoder, this time with the shaded palette.
  RLEDecompressor colourRows(colour + 10, colourSize - 10, palette, width);
  stream.colourRows = &colourRows;
  DrawStreamPlain(stream);
  return place.rect;
}

DrawnRect DrawWallOnDepthRamp(SpriteCache& cache, int32_t id, int32_t frame, int32_t x, int32_t y,
                              SpriteDrawInfo& info, int32_t extraDepth) {
  DrawnRect none;
  SpriteCacheEntry* entry = cache.Find(id);
  if (entry == nullptr || entry->IsSprite2()) return none;
  int32_t colourSize = 0, shapeSize = 0;
  const uint8_t* colour = entry->GetFrame(SpriteCacheEntry::kColour, frame, &colourSize);
  const uint8_t* shape = entry->GetFrame(SpriteCacheEntry::kDepth, frame, &shapeSize);
  // Without a usable depth frame the colour frame serves as its own shape, and its bytes of 255
  // then mark the empty pixels.
  if (shape == nullptr || shapeSize < 10) {
    shape = colour;
    shapeSize = colourSize;
  }
  DrawnRect rect;
  // Also turns away a null colour frame, before the shape pointer, which may be that same null, is
  // moved past its header.
  if (!SpriteRect(colour, colourSize, x, y, rect)) return none;
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width > kWallFrameLimit || height > kWallFrameLimit) return none;
  const WallFloorPlace place = PlaceOnTarget(rect.left, rect.top, width, height);
  if (!place.visible) return place.rect;
  const uint16_t* palette = SpriteDrawPalette(entry->GetPalette(), info);
  if (palette == nullptr) return place.rect;
  const std::vector<int32_t> rows =
      RowDepthSteps(info, rect.top, height, ZLookupBase(info, info.baseRow) + extraDepth);
  RLEDecompressor shapeRows(shape + 10, shapeSize - 10, nullptr, width);
  RLEDecompressor colourRows(colour + 10, colourSize - 10, palette, width);
  // Column and shape byte are ignored, so a row has one depth throughout. The false keeps the
  // plain test, where a tie is drawn and a pixel one step farther is not.
  DrawWallRows(place, shapeRows, colourRows, false,
               [&rows](int32_t row, int32_t, uint8_t) { return rows[static_cast<size_t>(row)]; });
  return place.rect;
}

DrawnRect DrawWallWithRamp(SpriteCache& shapeCache, int32_t shapeId, SpriteCache& colourCache, int32_t colourId,
                           int32_t frame, int32_t x, int32_t y, SpriteDrawInfo& info, int32_t extraDepth) {
  DrawnRect none;
  SpriteCacheEntry* shapeEntry = shapeCache.Find(shapeId);
  SpriteCacheEntry* colourEntry = colourCache.Find(colourId);
  if (shapeEntry == nullptr || colourEntry == nullptr || shapeEntry->IsSprite2() || colourEntry->IsSprite2())
    return none;
  // The tile profile read below comes from these tables, so nothing is drawn until the set for
  // this zoom is built.
  if (info.zTables == nullptr || !info.zTables->IsBuilt(info.zoom)) return none;
  int32_t shapeSize = 0, colourSize = 0;
  const uint8_t* shape = shapeEntry->GetFrame(SpriteCacheEntry::kColour, frame, &shapeSize);
  const uint8_t* colour = colourEntry->GetFrame(SpriteCacheEntry::kColour, frame, &colourSize);
  DrawnRect rect;
  if (!SpriteRect(shape, shapeSize, x, y, rect) || colour == nullptr || colourSize < 10) return none;
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width > kWallFrameLimit || height > kWallFrameLimit) return none;
  const WallFloorPlace place = PlaceOnTarget(rect.left, rect.top, width, height);
  if (!place.visible) return place.rect;
  const uint16_t* palette = SpriteDrawPalette(colourEntry->GetPalette(), info);
  if (palette == nullptr) return place.rect;
  const ZTableSet& set = info.zTables->GetSet(info.zoom);
  const int32_t zoom = std::clamp(info.zoom, 1, 3);
  RLEDecompressor shapeRows(shape + 10, shapeSize - 10, nullptr, width);
  RLEDecompressor colourRows(colour + 10, colourSize - 10, palette, width);
  // The depth is worked out per pixel, as neighbouring shape bytes may fall in different classes.
  // Class -1 does not arise here, because DrawWallRows skips bytes of 255 before asking. The true
  // allows the test one step of slack.
  DrawWallRows(place, shapeRows, colourRows, true, [&](int32_t row, int32_t column, uint8_t byte) {
    return WallClassDepth(WallDepthClass(byte), column, zoom, set.tileProfile.data(),
                          static_cast<int32_t>(set.tileProfile.size()), set.profileDepth) +
           ZLookupBase(info, rect.top + row) + extraDepth;
  });
  return place.rect;
}

int32_t WallDepthClass(uint8_t shapeByte) {
  // Has to come first: 255 would otherwise pass the test for 213 and above and turn an empty pixel
  // into class 0.
  if (shapeByte == 255) return -1;
  if (shapeByte <= 62) return 7;
  if (shapeByte >= 213) return 0;
  // Bytes 63 to 212 form six bands of 25, higher bytes giving lower classes: 63 to 87 give 6, 150
  // gives 6 - 87 / 25 = 3, and 188 to 212 give 1.
  return 6 - (shapeByte - 63) / 25;
}

int32_t WallClassDepth(int32_t depthClass, int32_t column, int32_t zoom, const int16_t* profile, int32_t profileSize,
                       int32_t profileDepth) {
  // Walls wider than a tile would read past the profile: hold the index.
  const auto at = [&](int32_t index) -> int32_t {
    // With no profile the profile part is 0, and classes 0 and 1 are left with the profile depth
    // alone.
    if (profile == nullptr || profileSize <= 0) return 0;
    return profile[std::clamp(index, 0, profileSize - 1)];
  };
  switch (depthClass) {
    case 0:
      // The start index doubles with each zoom step: 16, 32 and 64 for zooms 1 to 3. At zoom 2,
      // column 5 reads entry 37 here and entry 36 for class 1.
      return at((8 << zoom) + column) + profileDepth;
    case 1:
      return at((8 << zoom) - 1 + column) + profileDepth;
    case 2:
    case 3:
      // Starts twice as far in as class 0 and adds no profile depth: at zoom 2, column 5 reads
      // entry 69.
      return at((16 << zoom) + column);
    case 4:
    case 6:
      // The same depth at each column, halved in whole numbers, so a profile depth of 25 gives 12.
      return profileDepth / 2;
    default:
      // Classes 5 and 7 end here, as does -1, so callers have to drop empty pixels themselves.
      return profileDepth;
  }
}

}  // namespace tova
