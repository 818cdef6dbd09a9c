/*
 * Draws sprites into the 16-bit colour and depth buffers by two routes. Frame draws check the
 * whole 'SPR2' frame, then walk its index runs; stream draws decode one row at a time from several
 * readers that must stay in step. On both routes the lit forms add the light bytes to a base level
 * and pass the unclamped sum to ShadeColour. The tile grid walks a frame as the first route does
 * but takes only its shape. Template parameters fix the number of lights, the clipping and the
 * depth test, and the public functions pick among them.
 */
#include "houseview/LitSpriteDraws.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/Decompressor.h"
#include "houseview/Sprite2Walk.h"
#include "houseview/ZBufferLookup.h"

namespace tova {

namespace {

// Widest row the stream draws decode (a whole wall at the closest zoom is
// far narrower).
constexpr int32_t kLitStreamMaxWidth = 1024;

// Rows past the end of the table, or a missing table, add no depth, so a short table is allowed.
int32_t LitRowDepth(const int32_t* rowDepths, int32_t rowCount, int32_t row) {
  return rowDepths != nullptr && row < rowCount ? rowDepths[row] : 0;
}

// A smaller depth is nearer. Lights is 1 or 2; with Clip or ZTest false, the margins or the test
// are left out whatever the arguments hold.
template <int Lights, bool Clip, bool ZTest>
void DrawLitFrame(const LitSpriteArgs& a) {
  if (a.colour.pixels == nullptr || a.depth.pixels == nullptr || a.palette == nullptr) return;
  if (a.light1.bytes == nullptr || (Lights == 2 && a.light2.bytes == nullptr)) return;
  // The loop below has no test against the frame's own height or width, so this check must come
  // before the first write.
  if (!CheckLitFrame(a.frame, a.frameSize)) return;
  const int32_t width = Sprite2StreamWord(a.frame), height = Sprite2StreamWord(a.frame + 2);
  const int32_t left = Clip ? a.clip.left : 0, top = Clip ? a.clip.top : 0;
  const int32_t right = Clip ? width - a.clip.right : width, bottom = Clip ? height - a.clip.bottom : height;
  ForEachSprite2FrameRun<kSprite2Indices>(a.frame, a.frameSize, [&](const Sprite2Run& r) {
    const int32_t row = r.row, column = r.column;
    if (row < top || row >= bottom) return;
    // A run is cut to the visible columns: one at column 10 with 8 pixels and a left margin of 12
    // draws columns 12 to 17.
    const int32_t first = std::max(column, left), last = std::min(column + r.count, right);
    if (first >= last) return;
    const int32_t depth = a.baseDepth + LitRowDepth(a.rowDepths, a.rowCount, row);
    uint16_t* colourRow = a.colour.pixels + static_cast<intptr_t>(row) * a.colour.stride;
    uint16_t* depthRow = a.depth.pixels + static_cast<intptr_t>(row) * a.depth.stride;
    const uint8_t* light1 = a.light1.bytes + static_cast<intptr_t>(row) * a.light1.stride;
    const uint8_t* light2 = Lights == 2 ? a.light2.bytes + static_cast<intptr_t>(row) * a.light2.stride : nullptr;
    for (int32_t x = first; x < last; ++x) {
      // Equal depth passes, so a later draw at the same depth replaces the earlier one.
      if (ZTest && depth > depthRow[x]) continue;
      int32_t sum = a.baseLight + light1[x];
      if (Lights == 2) sum += light2[x];
      // Stored in the untested forms too, so later draws are tested against this sprite.
      depthRow[x] = static_cast<uint16_t>(depth);
      // The payload starts at the run's own column, not at the first visible one, hence x -
      // column.
      colourRow[x] = ShadeColour(a.palette[r.payload[x - column]], sum);
    }
  });
}

// Draws from row readers, each of which must stand at the sprite's first row on entry. Plain takes
// finished display pixels and needs no palette or lights; otherwise the colour rows are palette
// indices.
template <int Lights, bool Plain>
void DrawStreamRows(const StreamLitArgs& a) {
  if (a.colour.pixels == nullptr || a.depth.pixels == nullptr || a.mask == nullptr || a.colourRows == nullptr) return;
  if (!Plain && (a.palette == nullptr || a.light1 == nullptr || (Lights == 2 && a.light2 == nullptr))) return;
  if (a.width <= 0 || a.height <= 0 || a.width > kLitStreamMaxWidth) return;
  // Negative margins count as 0, so the drawn box never grows past the sprite, whose width also
  // sizes the row buffers.
  const int32_t top = std::max(0, a.clip.top), bottom = a.height - std::max(0, a.clip.bottom);
  const int32_t left = std::max(0, a.clip.left), right = a.width - std::max(0, a.clip.right);
  if (top >= bottom || left >= right) return;
  Decompressor* readers[5] = {a.mask, a.depthRows, a.colourRows, Lights >= 1 ? a.light1 : nullptr,
                              Lights == 2 ? a.light2 : nullptr};
  // The rows cut from the top are skipped in each reader in use. Missing one would pair its rows
  // with the wrong rows of the others.
  for (Decompressor* r : readers)
    if (r != nullptr && top > 0) r->SkipRows(top);
  const int16_t* depthTable = ZBufferLookup::GetSpriteDepthTable();
  // Decoders write only what a row holds: every buffer starts as "no pixel".
  std::vector<uint8_t> maskBuffer(a.width, 255), depthBuffer(a.width, 255), colourBuffer(a.width, 255);
  std::vector<uint8_t> lightBuffer1(a.width, 0), lightBuffer2(a.width, 0);
  std::vector<uint16_t> pixelBuffer(a.width, 0);
  for (int32_t row = top; row < bottom; ++row) {
    std::fill(maskBuffer.begin(), maskBuffer.end(), 255);
    const uint8_t* mask = maskBuffer.data();
    const bool any = a.mask->DecodeRow8(maskBuffer.data(), mask);
    const uint8_t* depthBytes = nullptr;
    if (a.depthRows != nullptr) {
      std::fill(depthBuffer.begin(), depthBuffer.end(), 255);
      depthBytes = depthBuffer.data();
      a.depthRows->DecodeRow8(depthBuffer.data(), depthBytes);
    }
    const uint8_t* light1 = nullptr;
    const uint8_t* light2 = nullptr;
    if (Lights >= 1) {
      light1 = lightBuffer1.data();
      a.light1->DecodeRow8(lightBuffer1.data(), light1);
    }
    if (Lights == 2) {
      light2 = lightBuffer2.data();
      a.light2->DecodeRow8(lightBuffer2.data(), light2);
    }
    // An empty mask row has nothing to draw. The depth and light readers have already moved past
    // it, so the colour reader must skip it as well to stay in step.
    if (!any) {
      a.colourRows->SkipRows(1);
      continue;
    }
    const uint8_t* indices = nullptr;
    uint16_t* pixels = nullptr;
    if (Plain) {
      pixels = pixelBuffer.data();
      a.colourRows->DecodeRow16(pixelBuffer.data(), pixels);
    } else {
      std::fill(colourBuffer.begin(), colourBuffer.end(), 255);
      indices = colourBuffer.data();
      a.colourRows->DecodeRow8(colourBuffer.data(), indices);
    }
    // This form carries no row count, so a row depth table needs an entry for each row up to the
    // bottom edge drawn.
    const int32_t rowDepth = (a.rowDepths != nullptr ? a.rowDepths[row] : 0) + (Plain ? a.extraDepth : 0);
    uint16_t* colourRow = a.colour.pixels + static_cast<intptr_t>(row) * a.colour.stride;
    uint16_t* depthRow = a.depth.pixels + static_cast<intptr_t>(row) * a.depth.stride;
    // The depth's parts chosen once a row rather than tested each pixel.
    const auto drawRow = [&](auto withDepth, auto withColumns) {
      for (int32_t x = left; x < right; ++x) {
        if (mask[x] == 255) continue;
        int32_t d = rowDepth;
        if constexpr (decltype(withDepth)::value) d += depthTable[depthBytes[x]];
        if constexpr (decltype(withColumns)::value) d += a.columnDepths[x];
        // One step of slack: over a stored depth of 100, a pixel at 101 is drawn and one at 102 is
        // not.
        if (int32_t{depthRow[x]} + 1 < d) continue;
        // The sum of the offsets may leave 16 bits; clamping stores a negative depth as 0 instead
        // of letting it wrap to a far one.
        depthRow[x] = static_cast<uint16_t>(std::clamp(d, 0, 0xFFFF));
        if (Plain) {
          colourRow[x] = pixels[x];
        } else {
          int32_t sum = a.baseLight + light1[x];
          if (Lights == 2) sum += light2[x];
          colourRow[x] = ShadeColour(a.palette[indices[x]], sum);
        }
      }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (depthBytes != nullptr)
      a.columnDepths != nullptr ? drawRow(Yes{}, Yes{}) : drawRow(Yes{}, No{});
    else
      a.columnDepths != nullptr ? drawRow(No{}, Yes{}) : drawRow(No{}, No{});
  }
}

// Draws the grid over the frame's shape with the depth test always on. The frame's colour indices
// are not read.
template <bool Clip>
void DrawGridFrame(const TileGridArgs& a) {
  if (a.colour.pixels == nullptr || a.depth.pixels == nullptr) return;
  if (!CheckLitFrame(a.frame, a.frameSize)) return;
  const int32_t width = Sprite2StreamWord(a.frame), h = Sprite2StreamWord(a.frame + 2);
  const bool bevel = h == 16 || h == 32 || h == 64;
  const int32_t left = Clip ? a.clip.left : 0, top = Clip ? a.clip.top : 0;
  const int32_t right = Clip ? width - a.clip.right : width, bottom = Clip ? h - a.clip.bottom : h;
  ForEachSprite2FrameRun<kSprite2Indices>(a.frame, a.frameSize, [&](const Sprite2Run& r) {
    const int32_t y = r.row;
    if (y < top || y >= bottom) return;
    const int32_t depth = a.baseDepth + LitRowDepth(a.rowDepths, a.rowCount, y);
    uint16_t* colourRow = a.colour.pixels + static_cast<intptr_t>(y) * a.colour.stride;
    uint16_t* depthRow = a.depth.pixels + static_cast<intptr_t>(y) * a.depth.stride;
    for (int32_t x = std::max(r.column, left); x < std::min(r.column + r.count, right); ++x) {
      if (depth > depthRow[x]) continue;
      // ga is constant along edges rising to the right, gb along edges falling to the right, two
      // columns to a row. With h = 32, x = 0, y = 16 gives ga = 16 and gb = 16: both a white and a
      // black edge match, and white wins because it is tested first.
      const int32_t ga = ((x + 1) >> 1) + y, gb = y - (x >> 1);
      int32_t pixel = -1;
      if (bevel && (ga == h / 2 || gb == -(h / 2 - 1)))
        pixel = 0xFFFF;
      else if (bevel && (ga == 3 * h / 2 - 1 || gb == h / 2))
        pixel = 0;
      else if ((x % 4 == 0 && y % 4 == 0) || (x % 4 == 2 && y % 4 == 2))
        pixel = 0;
      // -1 marks no pixel, as 0 is black. Between the stipple dots both colour and depth stay as
      // they were, so the picture shows through.
      if (pixel < 0) continue;
      colourRow[x] = static_cast<uint16_t>(pixel);
      depthRow[x] = static_cast<uint16_t>(depth);
    }
  });
}

}  // namespace

uint16_t ShadeColour(uint32_t rgb, int32_t lightSum) {
  // Gives 32 levels: a sum of 100 is level 12, and 255 or more is level 31.
  const int32_t level = std::clamp(lightSum, 0, 255) >> 3;
  const uint32_t red5 = (rgb >> 19) & 31, green = (rgb >> 8) & 255, blue5 = (rgb >> 3) & 31;
  return static_cast<uint16_t>(RedPixel[ShadeTableRed[level][red5] & 31] |
                               GreenPixel[ShadeTableGreen[level][(green >> gGreenShift) & 63] & 63] |
                               BluePixel[ShadeTableBlue[level][blue5] & 31]);
}

bool CheckLitFrame(const uint8_t* frame, int32_t size) {
  if (frame == nullptr || size < kSprite2FrameHeader) return false;
  const int32_t width = Sprite2StreamWord(frame), height = Sprite2StreamWord(frame + 2);
  bool inside = true;
  // Drawable when every pixel lies in the frame's box and no run is cut
  // short; whatever ends the walk also ends every draw there.
  const Sprite2WalkEnd end = ForEachSprite2FrameRun<kSprite2Indices>(frame, size, [&](const Sprite2Run& r) {
    if (r.row < 0 || r.row >= height || r.column + r.count > width) inside = false;
  });
  return inside && end != Sprite2WalkEnd::kRunCut;
}

// These fixed forms ignore the depthTest flag, and those without Clip in their name ignore the
// margins too.
void DrawSpriteLit1Z(const LitSpriteArgs& args) { DrawLitFrame<1, false, true>(args); }
void DrawSpriteLit1NoZ(const LitSpriteArgs& args) { DrawLitFrame<1, false, false>(args); }
void DrawSpriteLit1ClipNoZ(const LitSpriteArgs& args) { DrawLitFrame<1, true, false>(args); }
void DrawSpriteLit2Z(const LitSpriteArgs& args) { DrawLitFrame<2, false, true>(args); }
void DrawSpriteLit2NoZ(const LitSpriteArgs& args) { DrawLitFrame<2, false, false>(args); }
void DrawSpriteLit2ClipNoZ(const LitSpriteArgs& args) { DrawLitFrame<2, true, false>(args); }

// Clipping with the depth test has no named form, so that case calls the template directly.
void DrawSpriteLit1(const LitSpriteArgs& args) {
  if (!args.clip.Any())
    args.depthTest ? DrawSpriteLit1Z(args) : DrawSpriteLit1NoZ(args);
  else
    args.depthTest ? DrawLitFrame<1, true, true>(args) : DrawSpriteLit1ClipNoZ(args);
}

void DrawSpriteLit2(const LitSpriteArgs& args) {
  if (!args.clip.Any())
    args.depthTest ? DrawSpriteLit2Z(args) : DrawSpriteLit2NoZ(args);
  else
    args.depthTest ? DrawLitFrame<2, true, true>(args) : DrawSpriteLit2ClipNoZ(args);
}

int32_t StreamBaseLight(float shade, bool fullBright) {
  const float value = fullBright ? 1.0f : shade;
  // A shade of 0.5 gives 127.5, rounded to 128. Full bright gives 255, where light rows can add
  // nothing more.
  return static_cast<int32_t>(std::lround(255.0f * std::clamp(value, 0.0f, 1.0f)));
}

void DrawStreamLit1(const StreamLitArgs& args) { DrawStreamRows<1, false>(args); }
void DrawStreamLit2(const StreamLitArgs& args) { DrawStreamRows<2, false>(args); }
// With no lights in this form, light readers set in the arguments are neither read nor moved.
void DrawStreamPlain(const StreamLitArgs& args) { DrawStreamRows<0, true>(args); }

void DrawTileGridUnclipped(const TileGridArgs& args) { DrawGridFrame<false>(args); }
void DrawTileGridClipped(const TileGridArgs& args) { DrawGridFrame<true>(args); }
void DrawTileGrid(const TileGridArgs& args) {
  args.clip.Any() ? DrawTileGridClipped(args) : DrawTileGridUnclipped(args);
}

}  // namespace tova
