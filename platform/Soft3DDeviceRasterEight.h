// The eight-lane vectors and tile helpers of the software 3D device's block
// fill (Soft3DDeviceRasterLanes.h), four pixels of two rows: included
// (deliberately without an include guard) into each namespace whose
// functions are compiled for AVX2 or a wider set.

typedef float F __attribute__((vector_size(32)));
typedef int32_t I __attribute__((vector_size(32)));
constexpr int kLanes = 8;
inline I PerRow(const int32_t v[]) { return I{v[0], v[0], v[0], v[0], v[1], v[1], v[1], v[1]}; }
inline I LaneRow() { return I{0, 0, 0, 0, 1, 1, 1, 1}; }
inline I LaneX() { return I{0, 1, 2, 3, 0, 1, 2, 3}; }
inline int Bits(I mask) { return _mm256_movemask_ps((__m256)mask); }
inline F Clamp01(F v) {
    return (F)_mm256_min_ps(_mm256_max_ps((__m256)v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}
inline I MulSmall(I a, I b) { return (I)_mm256_madd_epi16((__m256i)a, (__m256i)b); }
inline I LoadTile(uint16_t* const rows[], int32_t x, int count) {
    return (I)_mm256_set_m128i(RasterLoadFour(rows[1] + x, count), RasterLoadFour(rows[0] + x, count));
}
// A second row past the triangle's last shares the first's memory and has no
// lane inside: the first row goes last, so its new pixels are the ones kept.
inline void StoreTile(uint16_t* const rows[], int32_t x, int count, I v) {
    const __m256i narrow = _mm256_packus_epi32((__m256i)v, (__m256i)v);  // each row's four in its half
    RasterStoreBits(rows[1] + x, count, static_cast<uint64_t>(_mm_cvtsi128_si64(_mm256_extracti128_si256(narrow, 1))));
    RasterStoreBits(rows[0] + x, count, static_cast<uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(narrow))));
}
inline void StoreInside(uint16_t* const rows[], int32_t x, int count, I v, I inside, const I* old) {
    const I kept = old ? *old : LoadTile(rows, x, count);
    StoreTile(rows, x, count, (inside & v) | (~inside & kept));
}
I TexelsOneByOne(const uint8_t* bits, int32_t pitch, I tx, I ty);
// Eight texels in one gather of the aligned 32-bit words that hold them:
// such a word never reaches past a texture whose start and pitch are
// multiples of 4 (every surface's pitch is).
inline I Texels(const uint8_t* bits, int32_t pitch, I tx, I ty, I) {
    if ((pitch & 3) != 0 || (reinterpret_cast<uintptr_t>(bits) & 3) != 0) return TexelsOneByOne(bits, pitch, tx, ty);
    const I at = (I)_mm256_mullo_epi32((__m256i)ty, _mm256_set1_epi32(pitch)) + tx * 2;
    const I words = (I)_mm256_i32gather_epi32(reinterpret_cast<const int*>(bits), (__m256i)(at & ~3), 1);
    return (I)_mm256_srlv_epi32((__m256i)words, (__m256i)((at & 2) << 3)) & 0xFFFF;
}
// The texels at columns x0 and x1 of rows ty, x0's in the low half and
// x1's in the high.
inline I TexelPairs(const uint8_t* bits, int32_t pitch, I x0, I x1, I ty, I wanted) {
    return Texels(bits, pitch, x0, ty, wanted) | (Texels(bits, pitch, x1, ty, wanted) << 16);
}
// Every triangle goes through the blocks.
template <bool, bool, bool, bool, bool, bool, bool>
bool NarrowRaster(const Soft3DTriangleSetup&, const Soft3DRasterState&, Soft3DBox&) { return false; }
