#include "houseview/SpriteSpans.h"

#include <algorithm>

#include "houseview/BlendTables.h"
#include "houseview/LightingSettings.h"
#include "houseview/PixelPipeline.h"

namespace tova {

namespace {

enum SpanMode { kSpanOpaque = 0, kSpanBlend565 = 1, kSpanBlend555 = 2 };

Sprite2SpanTable gSprite2Spans;
// What the table was chosen for, so that a draw never runs routines of a
// switch state that changed behind the pipeline's back.
int32_t gSpansKind = -1;
uint8_t gSpansAntialias = 0;

uint16_t SpanWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Walks the commands; `run` gets each run of pixels cut to the clip: the
// screen point of its first pixel, the step along the row (1, or -1 for the
// mirrored forms), the payload of that first pixel, the stride of the
// payload and the pixel count. Cutting runs to the clip keeps every form
// inside the target whatever the stream says.
template <bool Mirrored, typename Run>
void WalkSprite2(const Sprite2Span& s, Run run) {
  int32_t row = -1, column = 0, at = 0;
  while (at + 2 <= s.size) {
    const uint16_t word = SpanWord(s.stream + at);
    at += 2;
    const int32_t n = word & 0x1FFF;
    switch (word & 0xE000) {
      case 0x0000:
        ++row;
        column = 0;
        break;
      case 0x8000:
        row += n;
        column = 0;
        break;
      case 0x6000:
        column += n;
        break;
      case 0x2000:
      case 0x4000: {
        const int32_t stride = (word & 0xE000) == 0x2000 ? 2 : 3;
        if (at + n * stride > s.size) return;
        const int32_t y = s.top + row;
        if (y >= s.clipTop && y < s.clipBottom) {
          // Pixel i lands on x = first + step * i; keep the i inside the clip.
          const int32_t first = Mirrored ? s.left + s.width - 1 - column : s.left + column;
          const int32_t from = Mirrored ? std::max(0, first - (s.clipRight - 1)) : std::max(0, s.clipLeft - first);
          const int32_t to = Mirrored ? std::min(n, first - s.clipLeft + 1) : std::min(n, s.clipRight - first);
          if (from < to)
            run(Mirrored ? first - from : first + from, y, Mirrored ? -1 : 1, s.stream + at + from * stride, stride,
                to - from);
        }
        column += n;
        at += n * stride;
        at += at & 1;
        break;
      }
      case 0xC000:
        // Indices without depth: not drawn here; their payload is skipped.
        at += n + (n & 1);
        column += n;
        break;
      case 0xA000:
        return;
      default:
        break;
    }
  }
}

// BlendPixel565 and BlendPixel555 inlined for the inner loop: the same
// table, the same channels.
template <int Mode>
inline uint16_t SpanBlend(uint16_t first, uint16_t second, int32_t level) {
  const uint8_t* table = BlendTable + std::min(level & 0xFF, 31);
  const auto blend = [table](int32_t a, int32_t b) { return static_cast<uint16_t>(table[a * 1024 + b * 32]); };
  if (Mode == kSpanBlend555)
    return static_cast<uint16_t>(blend(first >> 10 & 31, second >> 10 & 31) << 10 |
                                 blend(first >> 5 & 31, second >> 5 & 31) << 5 | blend(first & 31, second & 31));
  return static_cast<uint16_t>(blend(first >> 11 & 31, second >> 11 & 31) << 11 |
                               blend(first >> 6 & 31, second >> 6 & 31) << 6 | blend(first & 31, second & 31));
}

template <int Mode, bool Mirrored>
void Sprite2SpanDraw(const Sprite2Span& s) {
  const SpriteTarget& t = *s.target;
  const int16_t* depthTable = s.depthTable;
  const uint16_t* palette = s.palette;
  const int32_t base = s.base;
  WalkSprite2<Mirrored>(s, [&](int32_t x, int32_t y, int32_t step, const uint8_t* p, int32_t stride, int32_t count) {
    uint16_t* depthRow = t.DepthRow(y);
    uint16_t* colourRow = t.ColourRow(y);
    const bool alpha = stride == 3 && Mode != kSpanOpaque;
    for (int32_t i = 0; i < count; ++i, x += step, p += stride) {
      if (p[0] == 255) continue;
      const int32_t d = base + depthTable[p[0]];
      if (d > static_cast<int32_t>(depthRow[x])) continue;
      const uint16_t over = palette[p[1]];
      if (alpha) {
        colourRow[x] = SpanBlend<Mode>(colourRow[x], over, p[2]);
        continue;
      }
      colourRow[x] = over;
      depthRow[x] = static_cast<uint16_t>(std::clamp(d, 0, 0xFFFF));
    }
  });
}

// Terrain sprites: the first byte of a pair is a coverage, every row has
// its own depth and nothing is depth-tested.
template <int Mode, bool Clipped>
void Sprite2TerrainDraw(const Sprite2Span& s) {
  const SpriteTarget& t = *s.target;
  WalkSprite2<false>(s, [&](int32_t x, int32_t y, int32_t step, const uint8_t* p, int32_t stride, int32_t count) {
    const int32_t row = y - s.top;
    if (stride != 2 || row < 0 || row >= s.rowCount) return;
    const uint16_t depth = static_cast<uint16_t>(std::clamp(s.base + s.rowDepths[row], 0, 0xFFFF));
    uint16_t* depthRow = t.DepthRow(y);
    uint16_t* colourRow = t.ColourRow(y);
    for (int32_t i = 0; i < count; ++i, x += step, p += stride) {
      const int32_t level = p[0] >> 3;
      if (level == 0) continue;
      depthRow[x] = depth;
      const uint16_t over = s.palette[p[1]];
      if (level == 31 || Mode == kSpanOpaque) colourRow[x] = over;
      else colourRow[x] = SpanBlend<Mode>(colourRow[x], over, level);
    }
  });
}

template <int Mode>
Sprite2SpanTable Sprite2SpansOf() {
  return Sprite2SpanTable{Sprite2SpanDraw<Mode, false>, Sprite2SpanDraw<Mode, false>,
                          Sprite2SpanDraw<Mode, true>,  Sprite2SpanDraw<Mode, true>,
                          Sprite2TerrainDraw<Mode, false>, Sprite2TerrainDraw<Mode, true>};
}

}  // namespace

void SelectSprite2Spans(int32_t kind) {
  gSpansKind = kind;
  gSpansAntialias = gSpriteAntialias;
  if (gSpriteAntialias == 0) gSprite2Spans = Sprite2SpansOf<kSpanOpaque>();
  else if (kind == 1) gSprite2Spans = Sprite2SpansOf<kSpanBlend555>();
  else gSprite2Spans = Sprite2SpansOf<kSpanBlend565>();
}

const Sprite2SpanTable& GetSprite2Spans() {
  if (gSpansKind != PixelPipelineKind() || gSpansAntialias != gSpriteAntialias) SelectSprite2Spans(PixelPipelineKind());
  return gSprite2Spans;
}

}  // namespace tova
