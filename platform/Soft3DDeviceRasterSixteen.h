// The sixteen-lane vectors and tile helpers of the software 3D device's
// block fill (Soft3DDeviceRasterLanes.h), four pixels of four rows: included
// (deliberately without an include guard) into the namespace whose
// functions are compiled for AVX-512.

typedef float F __attribute__((vector_size(64)));
typedef int32_t I __attribute__((vector_size(64)));
constexpr int kLanes = 16;
inline I PerRow(const int32_t v[]) {
    return I{v[0], v[0], v[0], v[0], v[1], v[1], v[1], v[1], v[2], v[2], v[2], v[2], v[3], v[3], v[3], v[3]};
}
inline I LaneRow() { return I{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}; }
inline I LaneX() { return I{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}; }
inline int Bits(I mask) { return _mm512_cmplt_epi32_mask((__m512i)mask, _mm512_setzero_si512()); }
// NaN takes max's second operand, 0.
inline F Clamp01(F v) {
    return (F)_mm512_min_ps(_mm512_max_ps((__m512)v, _mm512_setzero_ps()), _mm512_set1_ps(1.0f));
}
inline I MulSmall(I a, I b) { return (I)_mm512_madd_epi16((__m512i)a, (__m512i)b); }
// floor(t) where |t| is below 1e9, else 0 (NaN too), in one conversion that
// rounds down: the same integers as floor(), with nothing to correct.
#define SOFT3D_LANES_ROUND_DOWN 1
inline I FloorBelow1e9(F t) {
    const __mmask16 usable = _mm512_cmp_ps_mask((__m512)((I)t & 0x7FFFFFFF), _mm512_set1_ps(1e9f), _CMP_LT_OQ);
    return (I)_mm512_maskz_cvt_roundps_epi32(usable, (__m512)t, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}
// Masked loads of the lanes in `bits` alone (others read as 0), each row
// from its own pointer.
inline I LoadLanes(uint16_t* const rows[], int32_t x, unsigned bits) {
    const __m128i low = _mm_unpacklo_epi64(_mm_maskz_loadu_epi16(static_cast<__mmask8>(bits & 0xF), rows[0] + x),
                                           _mm_maskz_loadu_epi16(static_cast<__mmask8>((bits >> 4) & 0xF), rows[1] + x));
    const __m128i high = _mm_unpacklo_epi64(_mm_maskz_loadu_epi16(static_cast<__mmask8>((bits >> 8) & 0xF), rows[2] + x),
                                            _mm_maskz_loadu_epi16(static_cast<__mmask8>((bits >> 12) & 0xF), rows[3] + x));
    return (I)_mm512_cvtepu16_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1));
}
// Masked loads read only the pixels within the target, without a branch.
inline I LoadTile(uint16_t* const rows[], int32_t x, int count) {
    return LoadLanes(rows, x, 0x1111u * ((1u << count) - 1));
}
// Masked stores write only the lanes inside (and within the target): the
// rows past the triangle's last, which share the first's memory, have none.
inline void StoreInside(uint16_t* const rows[], int32_t x, int count, I v, I inside, const I*) {
    const __m512i narrow = _mm512_packus_epi32((__m512i)v, (__m512i)v);  // each row's four in its quarter
    const unsigned bits = static_cast<unsigned>(Bits(inside)) & (0x1111u * ((1u << count) - 1));
    _mm_mask_storeu_epi16(rows[0] + x, static_cast<__mmask8>(bits & 0xF), _mm512_castsi512_si128(narrow));
    _mm_mask_storeu_epi16(rows[1] + x, static_cast<__mmask8>((bits >> 4) & 0xF), _mm512_extracti32x4_epi32(narrow, 1));
    _mm_mask_storeu_epi16(rows[2] + x, static_cast<__mmask8>((bits >> 8) & 0xF), _mm512_extracti32x4_epi32(narrow, 2));
    _mm_mask_storeu_epi16(rows[3] + x, static_cast<__mmask8>((bits >> 12) & 0xF), _mm512_extracti32x4_epi32(narrow, 3));
}
// Each lane of `bits` given the triangle `id`, a masked store a row.
#define SOFT3D_LANES_STORE_IDS 1
inline void StoreIds(uint32_t* const rows[], int32_t x, unsigned bits, uint32_t id) {
    const __m128i ids = _mm_set1_epi32(static_cast<int>(id));
    for (int r = 0; r < 4; ++r)
        _mm_mask_storeu_epi32(rows[r] + x, static_cast<__mmask8>((bits >> (4 * r)) & 0xF), ids);
}
I TexelsOneByOne(const uint8_t* bits, int32_t pitch, I tx, I ty);
// The texels of the lanes in `wanted` (others are 0) in one gather of the
// aligned 32-bit words that hold them: such a word never reaches past a
// texture whose start and pitch are multiples of 4 (every surface's pitch
// is). Lanes left out are not fetched at all.
inline I Texels(const uint8_t* bits, int32_t pitch, I tx, I ty, I wanted) {
    if ((pitch & 3) != 0 || (reinterpret_cast<uintptr_t>(bits) & 3) != 0) return TexelsOneByOne(bits, pitch, tx, ty);
    const I at = ty * pitch + tx * 2;
    const I words = (I)_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), static_cast<__mmask16>(Bits(wanted)),
                                                    (__m512i)(at & ~3), bits, 1);
    return (I)_mm512_srlv_epi32((__m512i)words, (__m512i)((at & 2) << 3)) & 0xFFFF;
}
// The texels at columns x0 and x1 (x1 the next column, or 0 where x0 is
// the last) of rows ty, x0's in the low half and x1's in the high: where
// they sit side by side one gather reads both as one 32-bit word, which
// then lies within the row (x0 + 1 is a column of it); only lanes that
// wrap take a second look.
inline I TexelPairs(const uint8_t* bits, int32_t pitch, I x0, I x1, I ty, I wanted) {
    const I row = ty * pitch;
    const int wrapped = Bits(wanted & (x1 != x0 + 1));
    const __mmask16 adjacent = static_cast<__mmask16>(Bits(wanted) & ~wrapped);
    I pairs = (I)_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), adjacent, (__m512i)(row + x0 * 2), bits, 1);
    if (wrapped != 0) {
        const I w = (I)_mm512_maskz_mov_epi32(static_cast<__mmask16>(wrapped), _mm512_set1_epi32(-1));
        const I low = Texels(bits, pitch, x0, ty, w), high = Texels(bits, pitch, x1, ty, w);
        pairs = (w & (low | (high << 16))) | (~w & pairs);
    }
    return pairs;
}
// Small triangles are filled row run by row run (Soft3DDeviceRasterNarrow.h).
template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565, bool Linear, bool Deferred>
bool NarrowRaster(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, Soft3DBox& box);
