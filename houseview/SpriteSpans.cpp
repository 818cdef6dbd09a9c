#include "houseview/SpriteSpans.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "houseview/BlendTables.h"
#include "houseview/LightingSettings.h"
#include "houseview/PixelPipeline.h"
#include "houseview/SpriteSpansResolved.h"
#include "houseview/Sprite2Walk.h"
#include "platform/Cpu.h"
#include "platform/VectorIntrinsics.h"

namespace tova {

namespace {

enum SpanMode { kSpanOpaque = 0, kSpanBlend565 = 1, kSpanBlend555 = 2 };

Sprite2SpanTable gSprite2Spans;
// What the table was chosen for, so that a draw never runs routines of a
// switch state that changed behind the pipeline's back.
int32_t gSpansKind = -1;
uint8_t gSpansAntialias = 0;

// Walks the commands; `run` gets each run of pixels cut to the clip: the
// screen point of its first pixel, the step along the row (1, or -1 for the
// mirrored forms), the payload of that first pixel, the stride of the
// payload, the pixel count and the first pixel's place among the frame's
// (depth, index, alpha) triples. Cutting runs to the clip keeps every form
// inside the target whatever the stream says.
template <bool Mirrored, typename Run>
void WalkSprite2(const Sprite2Span& s, Run run) {
  ForEachSprite2Run<kSprite2DepthRuns>(s.stream, s.size, [&](const Sprite2Run& r) {
    const int32_t y = s.top + r.row;
    if (y < s.clipTop || y >= s.clipBottom) return;
    // Pixel i lands on x = first + step * i; keep the i inside the clip.
    const int32_t first = Mirrored ? s.left + s.width - 1 - r.column : s.left + r.column;
    const int32_t from = Mirrored ? std::max(0, first - (s.clipRight - 1)) : std::max(0, s.clipLeft - first);
    const int32_t to = Mirrored ? std::min(r.count, first - s.clipLeft + 1) : std::min(r.count, s.clipRight - first);
    if (from < to)
      run(Mirrored ? first - from : first + from, y, Mirrored ? -1 : 1, r.payload + from * r.stride, r.stride,
          to - from, r.ordinal + from);
  });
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

// The blend table's channel values as arithmetic: for each level a weight w
// with table[first][second][level] = (first x (1024 - w) + second x w + 512)
// >> 10 for every first and second. Fitted to the table as built and used
// only when every level fits exactly.
struct SpanBlendFit {
  uint32_t weights[32] = {};  // (1024 - w) | w << 16: one multiply-add per channel pair
  uint16_t levelWeights[32] = {};  // w alone, as a frame's resolved pixels keep it
  bool exact = false;
};

bool FitSpanBlendLevel(int32_t level, uint32_t& weights) {
  constexpr int32_t kRound = 512;
  for (int32_t w = 0; w <= 1024; ++w) {
    bool fits = true;
    for (int32_t f = 0; f < 32 && fits; ++f)
      for (int32_t s = 0; s < 32 && fits; ++s)
        fits = (f * (1024 - w) + s * w + kRound) >> 10 == BlendTable[f * 1024 + s * 32 + level];
    if (fits) {
      weights = static_cast<uint32_t>(1024 - w) | static_cast<uint32_t>(w) << 16;
      return true;
    }
  }
  return false;
}

// Fitted once the table is built; nothing exact before that.
const SpanBlendFit& GetSpanBlendFit() {
  static SpanBlendFit fit;
  static std::atomic<bool> fitted{false};
  static std::mutex fitting;
  if (fitted.load(std::memory_order_acquire)) return fit;
  static const SpanBlendFit kNotYet;
  std::lock_guard<std::mutex> lock(fitting);
  if (fitted.load(std::memory_order_relaxed)) return fit;
  if (!IsBlendTableBuilt()) return kNotYet;
  bool all = true;
  for (int32_t level = 0; level < 32 && all; ++level) {
    all = FitSpanBlendLevel(level, fit.weights[level]);
    fit.levelWeights[level] = static_cast<uint16_t>(fit.weights[level] >> 16);
  }
  fit.exact = all;
  fitted.store(true, std::memory_order_release);
  return fit;
}

#ifdef TOVA_HAS_X86_VECTORS
// One byte of each of eight triples, widened to 32 bits.
__attribute__((target("avx2"))) inline __m256i SpanPick(__m128i first, __m128i second, __m128i fromFirst,
                                                        __m128i fromSecond) {
  return _mm256_cvtepu16_epi32(_mm_or_si128(_mm_shuffle_epi8(first, fromFirst), _mm_shuffle_epi8(second, fromSecond)));
}

// One channel of eight pixel pairs (under in the low half, over in the high).
template <int Shift>
__attribute__((target("avx2"))) inline __m256i SpanChannel(__m256i pair, __m256i weight) {
  const __m256i both = _mm256_and_si256(_mm256_srli_epi32(pair, Shift), _mm256_set1_epi32(0x001F001F));
  const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(both, weight), _mm256_set1_epi32(512));
  return _mm256_slli_epi32(_mm256_srli_epi32(sum, 10), Shift);
}

// Eight blended pixels a step of a forward run of (depth, index, alpha)
// triples: the same tests and the same blend as the scalar loop below.
// Returns how many pixels it drew; the caller does the rest.
template <int Mode>
__attribute__((target("avx2"))) int32_t Sprite2AlphaRunWide(uint16_t* colourRow, const uint16_t* depthRow,
                                                             const uint8_t* p, int32_t count, int32_t base,
                                                             const int16_t* depthTable, const uint16_t* palette,
                                                             const SpanBlendFit& fit) {
  // Byte k of pixel i sits at 3i + k: pixels 0-5 from the first 16 bytes,
  // 6-7 from the 16 bytes at offset 8, each widened to 16 bits.
  const auto lowPick = [](int k) {
    return _mm_setr_epi8(static_cast<char>(k), -1, static_cast<char>(3 + k), -1, static_cast<char>(6 + k), -1,
                         static_cast<char>(9 + k), -1, static_cast<char>(12 + k), -1,
                         static_cast<char>(k == 0 ? 15 : -1), -1, -1, -1, -1, -1);
  };
  const auto highPick = [](int k) {
    return _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(k == 0 ? -1 : 7 + k), -1,
                         static_cast<char>(10 + k), -1, static_cast<char>(13 + k), -1);
  };
  const __m128i pickLow[3] = {lowPick(0), lowPick(1), lowPick(2)};
  const __m128i pickHigh[3] = {highPick(0), highPick(1), highPick(2)};
  constexpr int kRed = Mode == kSpanBlend555 ? 10 : 11, kGreen = Mode == kSpanBlend555 ? 5 : 6;
  const __m256i none = _mm256_set1_epi32(255), baseDepth = _mm256_set1_epi32(base);
  const __m256i low16 = _mm256_set1_epi32(0xFFFF);
  const __m256i lastColour = _mm256_set1_epi32(palette[255]), topLevel = _mm256_set1_epi32(31);
  const auto* depthWords = reinterpret_cast<const int*>(depthTable);
  const auto* paletteWords = reinterpret_cast<const int*>(palette);
  // The 32 weights in four registers, picked by the level's low three
  // bits and then by its bits 3 and 4.
  __m256i weightRows[4];
  for (int k = 0; k < 4; ++k) weightRows[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fit.weights + 8 * k));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8, p += 24) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    const __m256i z = SpanPick(first, second, pickLow[0], pickHigh[0]);
    const __m256i index = SpanPick(first, second, pickLow[1], pickHigh[1]);
    const __m256i level = _mm256_min_epi32(SpanPick(first, second, pickLow[2], pickHigh[2]), topLevel);
    const __m256i drawn = _mm256_xor_si256(_mm256_cmpeq_epi32(z, none), _mm256_set1_epi32(-1));
    // Depth byte 255 is never read: the masked gather stays inside the
    // 256-entry table even reading four bytes for each two-byte entry.
    const __m256i offsets = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), depthWords, z, drawn, 2);
    const __m256i d = _mm256_add_epi32(baseDepth, _mm256_srai_epi32(_mm256_slli_epi32(offsets, 16), 16));
    const __m256i there =
        _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(depthRow + i)));
    const __m256i visible = _mm256_andnot_si256(_mm256_cmpgt_epi32(d, there), drawn);
    if (_mm256_testz_si256(visible, visible)) continue;
    const __m256i lastIndex = _mm256_cmpeq_epi32(index, none);
    const __m256i gathered = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), paletteWords, index,
                                                         _mm256_andnot_si256(lastIndex, visible), 2);
    const __m256i over = _mm256_blendv_epi8(_mm256_and_si256(gathered, low16), lastColour, lastIndex);
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colourRow + i));
    const __m256i under = _mm256_cvtepu16_epi32(below);
    const __m256i pair = _mm256_or_si256(under, _mm256_slli_epi32(over, 16));
    const __m256 bit3 = _mm256_castsi256_ps(_mm256_slli_epi32(level, 28));
    const __m256 lower = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(weightRows[0], level)),
                                          _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(weightRows[1], level)), bit3);
    const __m256 upper = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(weightRows[2], level)),
                                          _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(weightRows[3], level)), bit3);
    const __m256i weight =
        _mm256_castps_si256(_mm256_blendv_ps(lower, upper, _mm256_castsi256_ps(_mm256_slli_epi32(level, 27))));
    const __m256i mixed =
        _mm256_or_si256(_mm256_or_si256(SpanChannel<kRed>(pair, weight), SpanChannel<kGreen>(pair, weight)),
                        SpanChannel<0>(pair, weight));
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(mixed, mixed), 0x08);
    const __m256i mask = _mm256_permute4x64_epi64(_mm256_packs_epi32(visible, visible), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colourRow + i),
                     _mm_blendv_epi8(below, _mm256_castsi256_si128(packed), _mm256_castsi256_si128(mask)));
  }
  return i;
}

// Eight 16-bit values, in reverse for a mirrored run.
template <bool Mirrored>
__attribute__((target("avx2"))) inline __m128i SpanLoadEight(const void* from) {
  const __m128i v = _mm_loadu_si128(static_cast<const __m128i*>(from));
  if constexpr (!Mirrored) return v;
  return _mm_shuffle_epi8(v, _mm_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1));
}

// Eight blended pixels a step of a run of a frame's resolved pixels
// (colour, depth offset and weight read straight, no look-ups): the same
// tests and the same blend as the scalar loop. Forward runs go right from
// `x`; mirrored runs go left from it, their pixels taken in reverse.
// Returns how many pixels it drew; the caller does the rest.
template <int Mode, bool Mirrored>
__attribute__((target("avx2"))) int32_t Sprite2ResolvedRunWide(uint16_t* colourRow, const uint16_t* depthRow,
                                                               int32_t x, const Sprite2Resolved& resolved,
                                                               int32_t ordinal, int32_t count, int32_t base) {
  constexpr int kRed = Mode == kSpanBlend555 ? 10 : 11, kGreen = Mode == kSpanBlend555 ? 5 : 6;
  const uint16_t* colours = resolved.Colours() + ordinal;
  const int16_t* depths = resolved.Depths() + ordinal;
  const uint16_t* weights = resolved.Weights() + ordinal;
  const __m256i baseDepth = _mm256_set1_epi32(base), notDrawn = _mm256_set1_epi32(Sprite2Resolved::kNotDrawn);
  const __m256i full = _mm256_set1_epi32(1024);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    // The eight screen pixels this step covers, leftmost first.
    const int32_t at = Mirrored ? x - i - 7 : x + i;
    const __m256i w = _mm256_cvtepu16_epi32(SpanLoadEight<Mirrored>(weights + i));
    const __m256i d = _mm256_add_epi32(baseDepth, _mm256_cvtepi16_epi32(SpanLoadEight<Mirrored>(depths + i)));
    const __m256i there = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(depthRow + at)));
    const __m256i hidden = _mm256_or_si256(_mm256_cmpgt_epi32(d, there), _mm256_cmpeq_epi32(w, notDrawn));
    if (_mm256_testc_si256(hidden, _mm256_set1_epi32(-1))) continue;
    const __m256i over = _mm256_cvtepu16_epi32(SpanLoadEight<Mirrored>(colours + i));
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colourRow + at));
    const __m256i pair = _mm256_or_si256(_mm256_cvtepu16_epi32(below), _mm256_slli_epi32(over, 16));
    const __m256i weight = _mm256_or_si256(_mm256_sub_epi32(full, w), _mm256_slli_epi32(w, 16));
    const __m256i mixed =
        _mm256_or_si256(_mm256_or_si256(SpanChannel<kRed>(pair, weight), SpanChannel<kGreen>(pair, weight)),
                        SpanChannel<0>(pair, weight));
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(mixed, mixed), 0x08);
    const __m256i keep = _mm256_permute4x64_epi64(_mm256_packs_epi32(hidden, hidden), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colourRow + at),
                     _mm_blendv_epi8(_mm256_castsi256_si128(packed), below, _mm256_castsi256_si128(keep)));
  }
  return i;
}
#endif

template <int Mode, bool Mirrored, bool Wide>
void Sprite2SpanDraw(const Sprite2Span& s) {
  const SpriteTarget& t = *s.target;
  const int16_t* depthTable = s.depthTable;
  const uint16_t* palette = s.palette;
  const int32_t base = s.base;
  const SpanBlendFit* fit = nullptr;
  if constexpr (Wide) fit = &GetSpanBlendFit();
  // The frame's resolved pixels, where it has them for this palette and
  // depth table; the weights come from the exact fit alone.
  const Sprite2Resolved* resolved = nullptr;
  if constexpr (Wide && Mode != kSpanOpaque)
    if (s.resolved != nullptr && fit->exact &&
        s.resolved->Prepare(s.stream, s.size, palette, depthTable, fit->levelWeights))
      resolved = s.resolved;
  WalkSprite2<Mirrored>(s, [&](int32_t x, int32_t y, int32_t step, const uint8_t* p, int32_t stride, int32_t count,
                               int32_t ordinal) {
    uint16_t* depthRow = t.DepthRow(y);
    uint16_t* colourRow = t.ColourRow(y);
    const bool alpha = stride == 3 && Mode != kSpanOpaque;
    int32_t i = 0;
#ifdef TOVA_HAS_X86_VECTORS
    if constexpr (Wide && Mode != kSpanOpaque) {
      if (alpha && resolved != nullptr) {
        i = Sprite2ResolvedRunWide<Mode, Mirrored>(colourRow, depthRow, x, *resolved, ordinal, count, base);
        x += step * i;
        p += i * 3;
      } else if (!Mirrored && alpha && fit->exact) {
        i = Sprite2AlphaRunWide<Mode>(colourRow + x, depthRow + x, p, count, base, depthTable, palette, *fit);
        x += i;
        p += i * 3;
      }
    }
#else
    (void)ordinal;
    (void)resolved;
#endif
    for (; i < count; ++i, x += step, p += stride) {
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
  WalkSprite2<false>(s, [&](int32_t x, int32_t y, int32_t step, const uint8_t* p, int32_t stride, int32_t count,
                            int32_t) {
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

template <int Mode, bool Wide>
Sprite2SpanTable Sprite2SpansOf() {
  return Sprite2SpanTable{Sprite2SpanDraw<Mode, false, Wide>, Sprite2SpanDraw<Mode, false, Wide>,
                          Sprite2SpanDraw<Mode, true, Wide>,  Sprite2SpanDraw<Mode, true, Wide>,
                          Sprite2TerrainDraw<Mode, false>,    Sprite2TerrainDraw<Mode, true>};
}

template <bool Wide>
Sprite2SpanTable Sprite2SpansOfKind(int32_t kind, bool antialias) {
  if (!antialias) return Sprite2SpansOf<kSpanOpaque, Wide>();
  if (kind == 1) return Sprite2SpansOf<kSpanBlend555, Wide>();
  return Sprite2SpansOf<kSpanBlend565, Wide>();
}

}  // namespace

Sprite2SpanTable Sprite2SpansFor(int32_t kind, bool antialias, bool wide) {
#ifdef TOVA_HAS_X86_VECTORS
  if (wide && platform::CpuHasAvx2(platform::Cpu())) return Sprite2SpansOfKind<true>(kind, antialias);
#endif
  (void)wide;
  return Sprite2SpansOfKind<false>(kind, antialias);
}

void SelectSprite2Spans(int32_t kind) {
  gSpansKind = kind;
  gSpansAntialias = gSpriteAntialias;
  gSprite2Spans = Sprite2SpansFor(kind, gSpriteAntialias != 0, true);
}

const Sprite2SpanTable& GetSprite2Spans() {
  if (gSpansKind != PixelPipelineKind() || gSpansAntialias != gSpriteAntialias) SelectSprite2Spans(PixelPipelineKind());
  return gSprite2Spans;
}

}  // namespace tova
