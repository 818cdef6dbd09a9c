/*
 * Blends or copies one row of 16-bit pixels, in scalar, SSE2 and AVX2 forms behind one table of
 * function pointers. Each wide row handles whole blocks and passes the rest to the next narrower
 * one, ending in the scalar loop, so no block reads or writes beyond the n pixels. The mirror and
 * key rules are therefore repeated at each width and must change together. Callers get a table
 * from ScalarBlitRows, WideBlitRows or RunnableBlitRows, and the last of these lists AVX2 only
 * after asking the processor.
 */
#include "platform/BlitRows.h"

#include "platform/Cpu.h"
#include "platform/VectorIntrinsics.h"

#include <cstddef>

#ifdef TOVA_HAS_X86_VECTORS
#define TOVA_BLIT_SSE2 1
#endif

namespace platform {

namespace {

// One channel field mixed by a constant alpha, rounded to nearest:
// t / 255 with t = s x a + d x (255 - a) + 127, at most 63 x 255 + 127, is
// exactly (t + 1 + t / 256) / 256 in that range, all within 16 bits.
inline unsigned BlitRowMix(unsigned s, unsigned d, unsigned a) {
    // For s 31, d 0 and alpha 128, t is 3968 + 127 = 4095, and (4095 + 1 + 15) >> 8 gives 16, the
    // rounded value of 15.56.
    const uint16_t t = static_cast<uint16_t>(s * a + d * (255 - a) + 127);
    return static_cast<uint16_t>(t + 1 + (t >> 8)) >> 8;
}

// Red shift and green mask: 565 = (11, 0x3F), 555 = (10, 0x1F).
template <int RedShift, unsigned GreenMask>
inline uint16_t BlitRowBlend(uint16_t s, uint16_t d, unsigned a) {
    // Each field is mixed apart so that no carry reaches its neighbour. In 555 the top bit belongs
    // to no field and comes out as 0.
    return static_cast<uint16_t>((BlitRowMix((s >> RedShift) & 0x1F, (d >> RedShift) & 0x1F, a) << RedShift) |
                                 (BlitRowMix((s >> 5) & GreenMask, (d >> 5) & GreenMask, a) << 5) |
                                 BlitRowMix(s & 0x1F, d & 0x1F, a));
}

// Alpha must be 0..255, or 255 - a would wrap. When mirrored, src points at the pixel meant for
// dst[0] and the reads go down from there.
template <int RedShift, unsigned GreenMask>
void ScalarAlphaRow(uint16_t* dst, const uint16_t* src, int32_t n, bool mirror, bool keyed, uint16_t key,
                    unsigned alpha) {
    const ptrdiff_t step = mirror ? -1 : 1;
    for (int32_t x = 0; x < n; ++x) {
        const uint16_t v = src[x * step];
        // The key is compared with the whole raw pixel, before any mixing.
        if (keyed && v == key) continue;
        dst[x] = BlitRowBlend<RedShift, GreenMask>(v, dst[x], alpha);
    }
}

// Pixels are copied whole, without splitting fields, so one function serves both 565 and 555.
void ScalarKeyedRow(uint16_t* dst, const uint16_t* src, int32_t n, bool mirror, uint16_t key) {
    const ptrdiff_t step = mirror ? -1 : 1;
    for (int32_t x = 0; x < n; ++x) {
        const uint16_t v = src[x * step];
        if (v != key) dst[x] = v;
    }
}

const BlitRowKernels kScalarBlitRows = {&ScalarAlphaRow<11, 0x3F>, &ScalarAlphaRow<10, 0x1F>, &ScalarKeyedRow,
                                        "scalar"};

#ifdef TOVA_BLIT_SSE2

// The wide mixes use the same rounding in fewer steps: with t = s x a +
// d x (255 - a) + 128, (t x 257) >> 16 equals the scalar (t' + 1 + t' / 256)
// / 256 of t' = t - 1 for every field value and alpha (the high half of one
// unsigned 16-bit multiply).

// Eight source pixels from x on: src[x..x+7], or src[-x-7..-x] reversed.
inline __m128i LoadSource8(const uint16_t* src, int32_t x, bool mirror) {
    if (!mirror) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    // The block ends at src[-x]: for x = 8 it covers src[-15] to src[-8].
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src - x - 7));
    // 0x1B reverses the four words within each half, then 0x4E swaps the halves, which together
    // reverse all eight.
    return _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B), 0x4E);
}

// Holds the constants of one row's mix, built once before the loop and applied to each channel in
// turn.
struct BlitMix8 {
    __m128i a, inverse, half, scale;
    explicit BlitMix8(unsigned alpha)
        : a(_mm_set1_epi16(static_cast<short>(alpha))),
          inverse(_mm_set1_epi16(static_cast<short>(255 - alpha))),
          half(_mm_set1_epi16(128)),
          scale(_mm_set1_epi16(257)) {}
    __m128i operator()(__m128i s, __m128i d) const {
        // The largest sum is 63 * 255 + 128 = 16193, so the 16-bit lanes cannot overflow.
        const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inverse)), half);
        // For s 31, d 0 and alpha 128, t is 4096 and 4096 * 257 >> 16 gives 16, as in the scalar
        // mix.
        return _mm_mulhi_epu16(t, scale);
    }
};

template <int RedShift, unsigned GreenMask>
void WideAlphaRow(uint16_t* dst, const uint16_t* src, int32_t n, bool mirror, bool keyed, uint16_t key,
                  unsigned alpha) {
    const BlitMix8 mix(alpha);
    const __m128i five = _mm_set1_epi16(0x1F);
    const __m128i green = _mm_set1_epi16(static_cast<short>(GreenMask));
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    // 565's red is the top five bits: the shift alone isolates it.
    const auto red = [&](__m128i v) {
        return RedShift == 11 ? _mm_srli_epi16(v, 11) : _mm_and_si128(_mm_srli_epi16(v, RedShift), five);
    };
    int32_t x = 0;
    // Only full blocks are taken: a row of 19 is done at 0 and 8, leaving 3 pixels.
    for (; x + 8 <= n; x += 8) {
        const __m128i s = LoadSource8(src, x, mirror);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i r = mix(red(s), red(d));
        const __m128i g = mix(_mm_and_si128(_mm_srli_epi16(s, 5), green), _mm_and_si128(_mm_srli_epi16(d, 5), green));
        const __m128i b = mix(_mm_and_si128(s, five), _mm_and_si128(d, five));
        __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, RedShift), _mm_slli_epi16(g, 5)), b);
        if (keyed) {
            // The compare fills matching lanes with ones; the and/andnot pair then keeps dst there
            // and takes the mix elsewhere.
            const __m128i skip = _mm_cmpeq_epi16(s, keys);
            out = _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
    // A mirrored source has moved down by x, so the tail starts at src - x: after 16 pixels its
    // first read is src[-16].
    ScalarAlphaRow<RedShift, GreenMask>(dst + x, mirror ? src - x : src + x, n - x, mirror, keyed, key, alpha);
}

void WideKeyedRow(uint16_t* dst, const uint16_t* src, int32_t n, bool mirror, uint16_t key) {
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    int32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m128i s = LoadSource8(src, x, mirror);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i skip = _mm_cmpeq_epi16(s, keys);
        // Skipped pixels are written back with the value just read, so the store covers all eight
        // even where the key matches.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, s)));
    }
    ScalarKeyedRow(dst + x, mirror ? src - x : src + x, n - x, mirror, key);
}

const BlitRowKernels kWideBlitRows = {&WideAlphaRow<11, 0x3F>, &WideAlphaRow<10, 0x1F>, &WideKeyedRow, "sse2"};

// Sixteen pixels a step; what is left goes through the SSE2 rows.
#define TOVA_BLIT_AVX2 __attribute__((target("avx2")))

// The target attribute allows AVX2 in this function without enabling it for the whole file, so it
// may be reached only on a processor that has it.
TOVA_BLIT_AVX2 inline __m256i LoadSource16(const uint16_t* src, int32_t x, bool mirror) {
    if (!mirror) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src - x - 15));
    const __m256i reverse = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1,  //
                                             14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    // The byte shuffle works within each 128-bit lane and reverses its eight words; 0x4E then
    // swaps the two lanes to finish the reversal.
    return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, reverse), 0x4E);
}

// The same arithmetic as BlitMix8, on sixteen lanes; the two must round alike or the sets would
// differ by a shade.
TOVA_BLIT_AVX2 inline __m256i Mix16(__m256i s, __m256i d, __m256i a, __m256i inverse) {
    const __m256i t = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, inverse)),
                                       _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

template <int RedShift, unsigned GreenMask>
TOVA_BLIT_AVX2 void Avx2AlphaRow(uint16_t* dst, const uint16_t* src, int32_t n, bool mirror, bool keyed,
                                 uint16_t key, unsigned alpha) {
    const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha));
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - alpha));
    const __m256i five = _mm256_set1_epi16(0x1F);
    const __m256i green = _mm256_set1_epi16(static_cast<short>(GreenMask));
    const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
    int32_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i s = LoadSource16(src, x, mirror);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        __m256i sr = _mm256_srli_epi16(s, RedShift), dr = _mm256_srli_epi16(d, RedShift);
        // In 555 a shift by 10 leaves the unused top bit above the field: 0xFFFF gives 63, and the
        // mask brings it to 31. In 565 the shift by 11 already leaves five bits.
        if (RedShift != 11) {
            sr = _mm256_and_si256(sr, five);
            dr = _mm256_and_si256(dr, five);
        }
        const __m256i r = Mix16(sr, dr, a, inverse);
        const __m256i g = Mix16(_mm256_and_si256(_mm256_srli_epi16(s, 5), green),
                                _mm256_and_si256(_mm256_srli_epi16(d, 5), green), a, inverse);
        const __m256i b = Mix16(_mm256_and_si256(s, five), _mm256_and_si256(d, five), a, inverse);
        __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, RedShift), _mm256_slli_epi16(g, 5)), b);
        // The blend takes its second operand, dst, where the mask is set. It selects by byte, but
        // the compare sets both bytes of a word alike.
        if (keyed) out = _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi16(s, keys));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), out);
    }
    // At most 15 pixels remain: a row of 31 is done as 16 here, 8 in SSE2 and 7 in the scalar
    // loop.
    WideAlphaRow<RedShift, GreenMask>(dst + x, mirror ? src - x : src + x, n - x, mirror, keyed, key, alpha);
}

TOVA_BLIT_AVX2 void Avx2KeyedRow(uint16_t* dst, const uint16_t* src, int32_t n, bool mirror, uint16_t key) {
    const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
    int32_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i s = LoadSource16(src, x, mirror);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        // The source is the default here and dst replaces it where the key matches.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi16(s, keys)));
    }
    WideKeyedRow(dst + x, mirror ? src - x : src + x, n - x, mirror, key);
}

#undef TOVA_BLIT_AVX2

const BlitRowKernels kAvx2BlitRows = {&Avx2AlphaRow<11, 0x3F>, &Avx2AlphaRow<10, 0x1F>, &Avx2KeyedRow, "avx2"};

#endif

}  // namespace

const BlitRowKernels& ScalarBlitRows() { return kScalarBlitRows; }

std::vector<const BlitRowKernels*> RunnableBlitRows() {
    // The scalar set makes the list non-empty, and the order runs from narrow to wide because
    // WideBlitRows takes the last entry. A new set must keep to that order.
    std::vector<const BlitRowKernels*> sets{&kScalarBlitRows};
#ifdef TOVA_BLIT_SSE2
    sets.push_back(&kWideBlitRows);
    if (CpuHasAvx2(Cpu())) sets.push_back(&kAvx2BlitRows);
#endif
    return sets;
}

const BlitRowKernels& WideBlitRows() {
    // The local static is initialised once, even with several threads calling. The list is a
    // temporary, but its pointers name tables of static lifetime, so the result outlives it.
    static const BlitRowKernels* const widest = RunnableBlitRows().back();
    return *widest;
}

}  // namespace platform
