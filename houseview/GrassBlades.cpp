/*
 * Lays a column's blades out as parallel arrays and finds where each blade lands and in what
 * colour. Assign fills the arrays, Window picks a range of blades by k, and the row functions turn
 * that range into places and colours. The wide function chooses the AVX2 path at run time and
 * leaves whatever remains to the scalar loop, so both have to follow the same arithmetic.
 */
#include "houseview/GrassBlades.h"

#include <algorithm>

#include "platform/Cpu.h"
#include "platform/VectorIntrinsics.h"

namespace tova {

// The blades must arrive in ascending k: nothing is sorted here, and Window searches k by halving.
void GrassBladeColumn::Assign(const std::vector<GrassBlade>& blades) {
  const size_t n = blades.size();
  k.resize(n);
  // Seven zero blades past the last: sized once here, not grown past n.
  fraction.assign(n + 7, 0.0f);
  // assign rather than resize, so a reused column cannot keep old values in its padding.
  displacement.assign(n + 7, 0);
  xOffset.assign(n + 7, 0);
  length.resize(n);
  lowLength.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const GrassBlade& b = blades[i];
    k[i] = b.k;
    fraction[i] = b.fraction;
    displacement[i] = b.displacement;
    xOffset[i] = b.xOffset;
    length[i] = b.length;
    lowLength[i] = std::max(1, b.length - 1);
  }
  // Both flags are also true for a column without blades.
  allOne = std::all_of(length.begin(), length.end(), [](int32_t l) { return l == 1; });
  allLowOne = std::all_of(lowLength.begin(), lowLength.end(), [](int32_t l) { return l == 1; });
}

void GrassBladeColumn::Window(int32_t from, int32_t to, size_t& first, size_t& end) const {
  first = static_cast<size_t>(std::lower_bound(k.begin(), k.end(), from) - k.begin());
  // The max makes a reversed range empty instead of negative. For k = 2, 5, 5, 9 the range from 5
  // to 9 gives first 1 and end 3.
  end = std::max(first, static_cast<size_t>(std::lower_bound(k.begin(), k.end(), to) - k.begin()));
}

namespace {

inline void GrassBladeRowOne(const GrassBladeColumn& blades, size_t j, const GrassColumnRows& column, float scale,
                             int32_t& place, uint16_t& colour) {
  // The fraction is below 1, so the row stays inside the column.
  const int32_t row = std::min(static_cast<int32_t>(scale * blades.fraction[j]), column.count - 1);
  place = 4 * row + blades.xOffset[j];
  const int32_t packed = column.rows[row];
  // The shade is held to the table before the colour offset is added, so a displacement cannot
  // slip into another colour's entries. With 32 shades, a packed 0x2014 is offset 32 and shade 20;
  // a displacement of 15 stops at 31 and reads entry 63.
  const int32_t shade = std::clamp((packed & 255) + blades.displacement[j], 0, column.shades - 1);
  colour = column.colours[(packed >> 8) + shade];
}

#ifdef TOVA_HAS_X86_VECTORS
// The attribute allows AVX2 code in this function alone, so it may be called only once the
// processor is known to have it.
__attribute__((target("avx2"))) size_t GrassBladeRowsAvx2(const GrassBladeColumn& blades, size_t first, size_t end,
                                                          const GrassColumnRows& column, int32_t* places,
                                                          uint16_t* colours) {
  const __m256 scale = _mm256_set1_ps(static_cast<float>(column.count));
  const __m256i lastRow = _mm256_set1_epi32(column.count - 1), lastShade = _mm256_set1_epi32(column.shades - 1);
  const __m256i zero = _mm256_setzero_si256(), low16 = _mm256_set1_epi32(0xFFFF);
  // Two-byte colours read as four: the table's spare entry keeps the last
  // one inside it.
  const auto* colourWords = reinterpret_cast<const int*>(column.colours);
  // The last group runs whole: the column's arrays and the outputs have
  // room past the end.
  size_t j = first;
  for (; j < end; j += 8) {
    const __m256 f = _mm256_loadu_ps(blades.fraction.data() + j);
    // Truncates just as the scalar cast does. Padding blades have fraction 0 and so land on row 0,
    // which keeps the gathers below inside the column.
    const __m256i row = _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(scale, f)), lastRow);
    const __m256i packed = _mm256_i32gather_epi32(column.rows, row, 4);
    const __m256i moved = _mm256_add_epi32(
        _mm256_and_si256(packed, _mm256_set1_epi32(255)),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blades.displacement.data() + j)));
    const __m256i shade = _mm256_min_epi32(_mm256_max_epi32(moved, zero), lastShade);
    // This shift is unsigned while the scalar one is signed; they agree as long as packed rows are
    // not negative.
    const __m256i at = _mm256_add_epi32(_mm256_srli_epi32(packed, 8), shade);
    // Each gather also picks up the following colour in its high half. The mask removes it, which
    // also keeps the packing below from saturating.
    const __m256i colour = _mm256_and_si256(_mm256_i32gather_epi32(colourWords, at, 2), low16);
    const __m256i offset = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blades.xOffset.data() + j));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(places + (j - first)),
                        _mm256_add_epi32(_mm256_slli_epi32(row, 2), offset));
    // Packing works within each 128-bit half and leaves every group of four doubled. The permute
    // joins quarters 0 and 2, putting the eight colours back in order.
    const __m256i narrow = _mm256_permute4x64_epi64(_mm256_packus_epi32(colour, colour), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + (j - first)), _mm256_castsi256_si128(narrow));
  }
  return end;
}
#endif

}  // namespace

void GrassBladeRowsScalar(const GrassBladeColumn& blades, size_t first, size_t end, const GrassColumnRows& column,
                          int32_t* places, uint16_t* colours) {
  const float scale = static_cast<float>(column.count);
  for (size_t j = first; j < end; ++j) GrassBladeRowOne(blades, j, column, scale, places[j - first], colours[j - first]);
}

void GrassBladeRowsWide(const GrassBladeColumn& blades, size_t first, size_t end, const GrassColumnRows& column,
                        int32_t* places, uint16_t* colours) {
  size_t j = first;
#ifdef TOVA_HAS_X86_VECTORS
  // Asked once, on the first call, and remembered.
  static const bool avx2 = platform::CpuHasAvx2(platform::Cpu());
  if (avx2) j = GrassBladeRowsAvx2(blades, first, end, column, places, colours);
#endif
  // After the AVX2 path j equals end and this does nothing; otherwise it handles the whole range.
  GrassBladeRowsScalar(blades, j, end, column, places + (j - first), colours + (j - first));
}

}  // namespace tova
