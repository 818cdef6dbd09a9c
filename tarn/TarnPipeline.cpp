/*
 * Moves batches of vertices through rotation, translation, projection, clip codes and replication,
 * picking the routines from a flag word. Callers place pointers and strides in gState through the
 * setters and a viewport in gProjection, then call TarnTransformVertices. That call reuses gCache,
 * or has Validate drop flags whose pointers are missing and look up a transform and a post step.
 * The transform comes from a 32-entry table, scalar or vector depending on Kernels; the post step
 * then works on the finished output records. All of this state is plain globals without locks, so
 * calls must not overlap.
 */
#include "tarn/TarnPipeline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/Cpu.h"
#include "platform/VectorIntrinsics.h"
#if defined(TOVA_HAS_X86_VECTORS)
#define TARN_KERNELS_SSE2 1
#endif
#include "tarn/TarnClip.h"
#include "tarn/TarnMath.h"
#include "tarn/TarnSystem.h"

namespace {

// The pointers are borrowed: the arrays are read or written during a transform call, so they must
// still exist then. Strides are in bytes; 12 is three packed floats, and 32 leaves room in a
// record beyond the 16 bytes a projection writes.
struct PipelineState {
    const float* translation = nullptr;
    const float* matrix = nullptr;
    uint8_t* clipCodes = nullptr;
    int inputStride = 12;
    int outputStride = 32;
    const int* repeatCounts = nullptr;
    void* repeatTarget = nullptr;
    uint8_t* repeatCodes = nullptr;
    const int* indices = nullptr;
    float* saveTarget = nullptr;
};

using TransformRoutine = void (*)(const PipelineState&, const TarnProjection&, int, const uint8_t*, uint8_t*);
using PostRoutine = void (*)(const PipelineState&, int, uint8_t*);

// The outcome of the last Validate: requested and present are the key, effective, transform and
// post the answer. Pointers enter the key just as there or not there, because the routines read
// the addresses from gState on each call. Swapping one matrix for another therefore keeps the
// cache usable.
struct Cache {
    bool valid = false;
    uint32_t requested = 0;
    uint32_t present = 0;  // which needed pointers were there
    uint32_t effective = 0;
    TransformRoutine transform = nullptr;
    PostRoutine post = nullptr;
};

PipelineState gState;
TarnProjection gProjection;
Cache gCache;
bool gLastReused = false;

// Copying bytes lets a vertex start at any address, aligned for float or not.
inline void Load3(const uint8_t* p, float& x, float& y, float& z) {
    float v[3];
    std::memcpy(v, p, sizeof v);
    x = v[0], y = v[1], z = v[2];
}

inline void Store3(uint8_t* p, float x, float y, float z) {
    const float v[3] = {x, y, z};
    std::memcpy(p, v, sizeof v);
}

inline void Store4(uint8_t* p, float a, float b, float c, float d) {
    const float v[4] = {a, b, c, d};
    std::memcpy(p, v, sizeof v);
}

// One loop for every transform entry; the switches are compile-time, so each
// table entry is a straight loop of its own.
template <bool Indexed, bool Rotate, bool Translate, bool Project, bool Save>
void TransformLoop(const PipelineState& s, const TarnProjection& p, int count, const uint8_t* in, uint8_t* out) {
    const size_t inStride = static_cast<size_t>(s.inputStride);
    const size_t outStride = static_cast<size_t>(s.outputStride);
    // Local copies keep the matrix and offset fixed for the whole run, even if out overlaps them.
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if constexpr (Rotate) std::memcpy(m, s.matrix, sizeof m);
    float t[3] = {0, 0, 0};
    if constexpr (Translate) std::memcpy(t, s.translation, sizeof t);
    const int* indices = s.indices;
    float* save = s.saveTarget;
    for (int i = 0; i < count; ++i) {
        // The index picks the slot for reading, for writing and for the save array alike. Indices
        // {5, 2} with count 2 read records 5 and 2 and write records 5 and 2, leaving the other
        // output records untouched.
        const size_t at = Indexed ? static_cast<size_t>(indices[i]) : static_cast<size_t>(i);
        float x, y, z;
        Load3(in + at * inStride, x, y, z);
        if constexpr (Rotate) {
            // Temporaries, because each result needs the unrotated x, y and z.
            const float rx = x * m[0] + y * m[3] + z * m[6];
            const float ry = x * m[1] + y * m[4] + z * m[7];
            const float rz = x * m[2] + y * m[5] + z * m[8];
            x = rx, y = ry, z = rz;
        }
        if constexpr (Translate) {
            x += t[0];
            y += t[1];
            z += t[2];
        }
        uint8_t* o = out + at * outStride;
        if constexpr (Project) {
            // A depth of exactly +0.0 would divide by zero: it projects with
            // the largest rhw the screen uses.
            const float rhw = std::bit_cast<uint32_t>(z) == 0 ? 10000.0f : 1.0f / z;
            Store4(o, x * p.xScale * rhw + p.centreX, p.centreY - y * p.yScale * rhw, (z - p.nearZ) * p.depthScale,
                   rhw);
            // What is saved is the position after rotation and translation but before projection,
            // as three packed floats per slot.
            if constexpr (Save) Store3(reinterpret_cast<uint8_t*>(save + 3 * at), x, y, z);
        } else {
            // Writes 12 bytes, so the record's fourth float keeps its old value.
            Store3(o, x, y, z);
        }
    }
}

template <int F>
constexpr TransformRoutine RoutineFor() {
    // Bits of F: 1 indexed, 2 rotate, 4 translate, 8 project, 16 save. F = 14 is the direct loop
    // that rotates, translates and projects; F = 18 loses its save bit and becomes the same
    // routine as F = 2.
    constexpr bool indexed = F & 1, rotate = F & 2, translate = F & 4, project = F & 8;
    constexpr bool save = (F & 16) && project;  // saving needs projecting
    if constexpr (!rotate && !translate && !project) {
        // With no geometry asked for there is no routine to run, and TarnTransformVertices skips
        // the null. The output is then not filled from the input.
        return nullptr;
    } else {
        return &TransformLoop<indexed, rotate, translate, project, save>;
    }
}

template <int... F>
constexpr auto MakeTable(std::integer_sequence<int, F...>) {
    return std::array<TransformRoutine, sizeof...(F)>{RoutineFor<F>()...};
}

constexpr auto kTransformTable = MakeTable(std::make_integer_sequence<int, 32>{});

#ifdef TARN_KERNELS_SSE2

// Four vertices' x, y and z, lane k holding vertex k.
inline void TarnLoadFour(const uint8_t* in, size_t inStride, __m128& x, __m128& y, __m128& z) {
    if (inStride == 12) {
        // Four packed vertices are three loads: x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3.
        const float* f = reinterpret_cast<const float*>(in);
        const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), c = _mm_loadu_ps(f + 8);
        // _MM_SHUFFLE names lanes from high to low. The inner shuffle makes x2 x2 x3 x3; the outer
        // one takes lanes 0 and 3 of a, then lanes 0 and 2 of that, giving x0 x1 x2 x3.
        x = _mm_shuffle_ps(a, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        // The inner shuffles make y0 y0 y1 y1 and y2 y2 y3 y3, and the outer one keeps every other
        // lane. z is gathered the same way.
        y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)), _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)),
                           _MM_SHUFFLE(2, 0, 2, 0));
        z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)), _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)),
                           _MM_SHUFFLE(2, 0, 2, 0));
        return;
    }
    float v[4][3];
    // Other strides go vertex by vertex, reading 12 bytes of each record, so nothing past the last
    // position is touched.
    for (size_t k = 0; k < 4; ++k) Load3(in + k * inStride, v[k][0], v[k][1], v[k][2]);
    x = _mm_setr_ps(v[0][0], v[1][0], v[2][0], v[3][0]);
    y = _mm_setr_ps(v[0][1], v[1][1], v[2][1], v[3][1]);
    z = _mm_setr_ps(v[0][2], v[1][2], v[2][2], v[3][2]);
}

// Four vertices' results, given lane by lane, written vertex by vertex: all
// four words when projecting, else x, y and z.
template <bool Project>
inline void TarnStoreFour(uint8_t* out, size_t outStride, __m128 c0, __m128 c1, __m128 c2, __m128 c3) {
    // The transpose turns coordinate lanes into records: row k becomes vertex k's x, y, z and
    // fourth word.
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    const __m128 rows[4] = {c0, c1, c2, c3};
    for (size_t k = 0; k < 4; ++k) {
        uint8_t* o = out + k * outStride;
        if constexpr (Project) {
            _mm_storeu_ps(reinterpret_cast<float*>(o), rows[k]);
        } else {
            float lanes[4];
            _mm_storeu_ps(lanes, rows[k]);
            // Without a projection the fourth lane is filler, so 12 bytes are copied and that word
            // of the record survives.
            std::memcpy(o, lanes, 12);
        }
    }
}

// The rotating kernels four vertices a step: the same operations in the same
// order as TransformLoop, lane by lane, so the results are the same bits.
template <bool Translate, bool Project>
void TransformSse2(const PipelineState& s, const TarnProjection& p, int count, const uint8_t* in, uint8_t* out) {
    const size_t inStride = static_cast<size_t>(s.inputStride);
    const size_t outStride = static_cast<size_t>(s.outputStride);
    __m128 m[9];
    for (int k = 0; k < 9; ++k) m[k] = _mm_set1_ps(s.matrix[k]);
    __m128 t[3] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    if constexpr (Translate)
        for (int k = 0; k < 3; ++k) t[k] = _mm_set1_ps(s.translation[k]);
    const __m128 xScale = _mm_set1_ps(p.xScale), yScale = _mm_set1_ps(p.yScale);
    const __m128 centreX = _mm_set1_ps(p.centreX), centreY = _mm_set1_ps(p.centreY);
    const __m128 nearZ = _mm_set1_ps(p.nearZ), depthScale = _mm_set1_ps(p.depthScale);
    const __m128 one = _mm_set1_ps(1.0f), zeroRhw = _mm_set1_ps(10000.0f);
    int i = 0;
    // With count = 7 this loop handles vertices 0-3 and stops at i = 4; the scalar loop below
    // finishes 4-6 from shifted pointers.
    for (; i + 4 <= count; i += 4) {
        __m128 x, y, z;
        TarnLoadFour(in + static_cast<size_t>(i) * inStride, inStride, x, y, z);
        // The grouping (x + y) + z repeats the left-to-right sum of the scalar expression.
        // Regrouping could change the last bits and make a result depend on the vertex's place in
        // the batch.
        __m128 rx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m[0]), _mm_mul_ps(y, m[3])), _mm_mul_ps(z, m[6]));
        __m128 ry = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m[1]), _mm_mul_ps(y, m[4])), _mm_mul_ps(z, m[7]));
        __m128 rz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m[2]), _mm_mul_ps(y, m[5])), _mm_mul_ps(z, m[8]));
        if constexpr (Translate) {
            rx = _mm_add_ps(rx, t[0]);
            ry = _mm_add_ps(ry, t[1]);
            rz = _mm_add_ps(rz, t[2]);
        }
        __m128 c0 = rx, c1 = ry, c2 = rz, c3 = _mm_setzero_ps();
        if constexpr (Project) {
            // Comparing as integers matches the bit pattern of +0.0 alone, as the scalar test
            // does; a float compare would match -0.0 as well.
            const __m128 zero = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(rz), _mm_setzero_si128()));
            // SSE2 has no blend instruction, so masks do the selecting: zero-depth lanes take
            // 10000 and the others 1 / z. The infinity the division makes in a zero lane is masked
            // away.
            const __m128 rhw = _mm_or_ps(_mm_and_ps(zero, zeroRhw), _mm_andnot_ps(zero, _mm_div_ps(one, rz)));
            c0 = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(rx, xScale), rhw), centreX);
            c1 = _mm_sub_ps(centreY, _mm_mul_ps(_mm_mul_ps(ry, yScale), rhw));
            c2 = _mm_mul_ps(_mm_sub_ps(rz, nearZ), depthScale);
            c3 = rhw;
        }
        TarnStoreFour<Project>(out + static_cast<size_t>(i) * outStride, outStride, c0, c1, c2, c3);
    }
    if (i < count)
        TransformLoop<false, true, Translate, Project, false>(s, p, count - i, in + static_cast<size_t>(i) * inStride,
                                                              out + static_cast<size_t>(i) * outStride);
}

// Eight vertices' x, y and z, lane k holding vertex k: the four-wide
// shuffles on both halves at once, vertices 0-3 in the low half.
__attribute__((target("avx2"))) inline void TarnLoadEight(const uint8_t* in, size_t inStride, __m256& x, __m256& y,
                                                          __m256& z) {
    if (inStride == 12) {
        const float* f = reinterpret_cast<const float*>(in);
        // The first argument of _mm256_loadu2_m128 fills the high half. Vertex 4 starts at f + 12,
        // so each register pairs a load from vertices 0-3 with the matching one from 4-7: a is x0
        // y0 z0 x1 | x4 y4 z4 x5.
        const __m256 a = _mm256_loadu2_m128(f + 12, f), b = _mm256_loadu2_m128(f + 16, f + 4),
                     c = _mm256_loadu2_m128(f + 20, f + 8);
        // These shuffles work inside each 128-bit half, which is why the four-wide constants serve
        // unchanged.
        x = _mm256_shuffle_ps(a, _mm256_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        y = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                              _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        z = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                              _mm256_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        return;
    }
    __m128 x0, y0, z0, x1, y1, z1;
    TarnLoadFour(in, inStride, x0, y0, z0);
    TarnLoadFour(in + 4 * inStride, inStride, x1, y1, z1);
    x = _mm256_set_m128(x1, x0), y = _mm256_set_m128(y1, y0), z = _mm256_set_m128(z1, z0);
}

// Eight vertices' results written vertex by vertex, transposed on both
// halves at once.
template <bool Project>
__attribute__((target("avx2"))) inline void TarnStoreEight(uint8_t* out, size_t outStride, __m256 c0, __m256 c1,
                                                           __m256 c2, __m256 c3) {
    // t0 holds x0 y0 x1 y1 and t2 the third and fourth words of vertices 0 and 1, with vertices 4
    // and 5 in the high halves; t1 and t3 hold 2, 3, 6 and 7. The shuffles join matching pairs, so
    // rows[1] is vertex 1 low and vertex 5 high.
    const __m256 t0 = _mm256_unpacklo_ps(c0, c1), t1 = _mm256_unpackhi_ps(c0, c1);
    const __m256 t2 = _mm256_unpacklo_ps(c2, c3), t3 = _mm256_unpackhi_ps(c2, c3);
    const __m256 rows[4] = {_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)),
                            _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)),
                            _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0)),
                            _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2))};
    for (size_t k = 0; k < 4; ++k) {
        uint8_t* low = out + k * outStride;
        uint8_t* high = out + (k + 4) * outStride;
        if constexpr (Project) {
            _mm_storeu_ps(reinterpret_cast<float*>(low), _mm256_castps256_ps128(rows[k]));
            _mm_storeu_ps(reinterpret_cast<float*>(high), _mm256_extractf128_ps(rows[k], 1));
        } else {
            // x and y as one eight-byte store, z alone: the record's fourth
            // float is not ours to write, and going through memory costs more.
            const __m128 a = _mm256_castps256_ps128(rows[k]), b = _mm256_extractf128_ps(rows[k], 1);
            _mm_storel_pi(reinterpret_cast<__m64*>(low), a);
            // movehl brings lane 2, the z, down to lane 0, which is the lane _mm_store_ss writes.
            _mm_store_ss(reinterpret_cast<float*>(low + 8), _mm_movehl_ps(a, a));
            _mm_storel_pi(reinterpret_cast<__m64*>(high), b);
            _mm_store_ss(reinterpret_cast<float*>(high + 8), _mm_movehl_ps(b, b));
        }
    }
}

// Eight vertices a step in the wide registers: the same operations as the
// four-wide kernel (no fused multiply-add), so again the scalar loop's bits;
// what is left over goes four at a time, then one at a time.
template <bool Translate, bool Project>
__attribute__((target("avx2"))) void TransformAvx2(const PipelineState& s, const TarnProjection& p, int count,
                                                   const uint8_t* in, uint8_t* out) {
    const size_t inStride = static_cast<size_t>(s.inputStride);
    const size_t outStride = static_cast<size_t>(s.outputStride);
    __m256 m[9];
    for (int k = 0; k < 9; ++k) m[k] = _mm256_set1_ps(s.matrix[k]);
    __m256 t[3] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
    if constexpr (Translate)
        for (int k = 0; k < 3; ++k) t[k] = _mm256_set1_ps(s.translation[k]);
    const __m256 xScale = _mm256_set1_ps(p.xScale), yScale = _mm256_set1_ps(p.yScale);
    const __m256 centreX = _mm256_set1_ps(p.centreX), centreY = _mm256_set1_ps(p.centreY);
    const __m256 nearZ = _mm256_set1_ps(p.nearZ), depthScale = _mm256_set1_ps(p.depthScale);
    const __m256 one = _mm256_set1_ps(1.0f), zeroRhw = _mm256_set1_ps(10000.0f);
    int i = 0;
    // At most seven vertices are left over: count = 15 runs eight here, four in TransformSse2 and
    // three in TransformLoop.
    for (; i + 8 <= count; i += 8) {
        __m256 x, y, z;
        TarnLoadEight(in + static_cast<size_t>(i) * inStride, inStride, x, y, z);
        __m256 rx = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, m[0]), _mm256_mul_ps(y, m[3])), _mm256_mul_ps(z, m[6]));
        __m256 ry = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, m[1]), _mm256_mul_ps(y, m[4])), _mm256_mul_ps(z, m[7]));
        __m256 rz = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, m[2]), _mm256_mul_ps(y, m[5])), _mm256_mul_ps(z, m[8]));
        if constexpr (Translate) {
            rx = _mm256_add_ps(rx, t[0]);
            ry = _mm256_add_ps(ry, t[1]);
            rz = _mm256_add_ps(rz, t[2]);
        }
        __m256 c0 = rx, c1 = ry, c2 = rz, c3 = _mm256_setzero_ps();
        if constexpr (Project) {
            // A depth of exactly +0 takes the fixed rhw, as in the scalar loop.
            const __m256 zero = _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_castps_si256(rz), _mm256_setzero_si256()));
            // The blend takes zeroRhw where the mask lane's sign bit is set, and an equal compare
            // sets all the bits of its lane.
            const __m256 rhw = _mm256_blendv_ps(_mm256_div_ps(one, rz), zeroRhw, zero);
            c0 = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(rx, xScale), rhw), centreX);
            c1 = _mm256_sub_ps(centreY, _mm256_mul_ps(_mm256_mul_ps(ry, yScale), rhw));
            c2 = _mm256_mul_ps(_mm256_sub_ps(rz, nearZ), depthScale);
            c3 = rhw;
        }
        TarnStoreEight<Project>(out + static_cast<size_t>(i) * outStride, outStride, c0, c1, c2, c3);
    }
    if (i < count)
        TransformSse2<Translate, Project>(s, p, count - i, in + static_cast<size_t>(i) * inStride,
                                          out + static_cast<size_t>(i) * outStride);
}

// Where coordinate K of each of sixteen packed vertices lies: float 3i + K,
// below 32 in the first two loads, from 32 on in the third (index
// 16 + 3i + K - 32 of the second permute, which keeps the first's lanes).
template <int K>
struct TarnSixteenPick {
    static constexpr std::array<int32_t, 16> Indices(bool second) {
        std::array<int32_t, 16> at{};
        for (int i = 0; i < 16; ++i) {
            const int f = 3 * i + K;
            // For K = 0, vertex 10 sits at float 30 and is fetched by the first permute. Vertex 11
            // sits at float 33, so the first permute gets a filler 0 there and the second picks
            // index 16 + 1, which is lane 1 of the third load.
            at[static_cast<size_t>(i)] = second ? (f < 32 ? i : 16 + f - 32) : (f < 32 ? f : 0);
        }
        return at;
    }
    // The aligned loads in TarnPickSixteen need 64-byte alignment.
    alignas(64) static constexpr std::array<int32_t, 16> kFirst = Indices(false);
    alignas(64) static constexpr std::array<int32_t, 16> kSecond = Indices(true);
};

template <int K>
__attribute__((target("avx512f"))) inline __m512 TarnPickSixteen(__m512 a, __m512 b, __m512 c) {
    // Indices 0-15 select from the first source and 16-31 from the second, so one permute covers a
    // and b and another is needed to reach c.
    const __m512 low = _mm512_permutex2var_ps(a, _mm512_load_si512(TarnSixteenPick<K>::kFirst.data()), b);
    return _mm512_permutex2var_ps(low, _mm512_load_si512(TarnSixteenPick<K>::kSecond.data()), c);
}

__attribute__((target("avx512f"))) inline __m512 TarnJoinEights(__m256 low, __m256 high) {
    // The casts change no bits. They are there because inserting a 256-bit half as floats needs
    // AVX512DQ, while the double form is part of AVX512F.
    return _mm512_castpd_ps(
        _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(low)), _mm256_castps_pd(high), 1));
}

// Sixteen vertices' x, y and z, lane k holding vertex k: packed records
// picked out of three loads by two permutes per coordinate, other strides
// loaded as two runs of eight.
__attribute__((target("avx512f"))) inline void TarnLoadSixteen(const uint8_t* in, size_t inStride, __m512& x,
                                                               __m512& y, __m512& z) {
    if (inStride == 12) {
        const float* f = reinterpret_cast<const float*>(in);
        // These are 48 floats, exactly sixteen packed records, so the loads do not run past the
        // batch.
        const __m512 a = _mm512_loadu_ps(f), b = _mm512_loadu_ps(f + 16), c = _mm512_loadu_ps(f + 32);
        x = TarnPickSixteen<0>(a, b, c), y = TarnPickSixteen<1>(a, b, c), z = TarnPickSixteen<2>(a, b, c);
        return;
    }
    __m256 x0, y0, z0, x1, y1, z1;
    TarnLoadEight(in, inStride, x0, y0, z0);
    TarnLoadEight(in + 8 * inStride, inStride, x1, y1, z1);
    x = TarnJoinEights(x0, x1), y = TarnJoinEights(y0, y1), z = TarnJoinEights(z0, z1);
}

// One vertex's result from a quarter of a row; without the projection the
// record's fourth float is not ours to write, so that lane is masked off.
template <bool Project>
__attribute__((target("avx512f,avx512vl"))) inline void TarnStoreOne(uint8_t* at, __m128 v) {
    // Mask 0x7 enables lanes 0-2. The 128-bit masked store belongs to AVX512VL, hence the longer
    // target list.
    if constexpr (Project)
        _mm_storeu_ps(reinterpret_cast<float*>(at), v);
    else
        _mm_mask_storeu_ps(reinterpret_cast<float*>(at), 0x7, v);
}

// Sixteen vertices' results written vertex by vertex: the eight-wide
// transpose on all four quarters at once, vertex 4j + k in quarter j of row k.
template <bool Project>
__attribute__((target("avx512f,avx512vl"))) inline void TarnStoreSixteen(uint8_t* out, size_t outStride, __m512 c0, __m512 c1,
                                                                __m512 c2, __m512 c3) {
    const __m512 t0 = _mm512_unpacklo_ps(c0, c1), t1 = _mm512_unpackhi_ps(c0, c1);
    const __m512 t2 = _mm512_unpacklo_ps(c2, c3), t3 = _mm512_unpackhi_ps(c2, c3);
    const __m512 rows[4] = {_mm512_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)),
                            _mm512_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)),
                            _mm512_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0)),
                            _mm512_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2))};
    for (size_t k = 0; k < 4; ++k) {
        TarnStoreOne<Project>(out + k * outStride, _mm512_castps512_ps128(rows[k]));
        TarnStoreOne<Project>(out + (k + 4) * outStride, _mm512_extractf32x4_ps(rows[k], 1));
        TarnStoreOne<Project>(out + (k + 8) * outStride, _mm512_extractf32x4_ps(rows[k], 2));
        // Quarter 3 of row 1, for example, is vertex 13 and lands at (1 + 12) * outStride.
        TarnStoreOne<Project>(out + (k + 12) * outStride, _mm512_extractf32x4_ps(rows[k], 3));
    }
}

// Sixteen vertices a step: again the scalar loop's operations in its order
// (no fused multiply-add), so its bits; the rest goes to the eight-wide kernel.
template <bool Translate, bool Project>
__attribute__((target("avx512f,avx512vl"))) void TransformAvx512(const PipelineState& s, const TarnProjection& p, int count,
                                                        const uint8_t* in, uint8_t* out) {
    const size_t inStride = static_cast<size_t>(s.inputStride);
    const size_t outStride = static_cast<size_t>(s.outputStride);
    __m512 m[9];
    for (int k = 0; k < 9; ++k) m[k] = _mm512_set1_ps(s.matrix[k]);
    __m512 t[3] = {_mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps()};
    if constexpr (Translate)
        for (int k = 0; k < 3; ++k) t[k] = _mm512_set1_ps(s.translation[k]);
    const __m512 xScale = _mm512_set1_ps(p.xScale), yScale = _mm512_set1_ps(p.yScale);
    const __m512 centreX = _mm512_set1_ps(p.centreX), centreY = _mm512_set1_ps(p.centreY);
    const __m512 nearZ = _mm512_set1_ps(p.nearZ), depthScale = _mm512_set1_ps(p.depthScale);
    const __m512 one = _mm512_set1_ps(1.0f), zeroRhw = _mm512_set1_ps(10000.0f);
    int i = 0;
    // With count = 31, sixteen vertices run here, then eight, four and three in the narrower
    // kernels.
    for (; i + 16 <= count; i += 16) {
        __m512 x, y, z;
        TarnLoadSixteen(in + static_cast<size_t>(i) * inStride, inStride, x, y, z);
        __m512 rx = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(x, m[0]), _mm512_mul_ps(y, m[3])), _mm512_mul_ps(z, m[6]));
        __m512 ry = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(x, m[1]), _mm512_mul_ps(y, m[4])), _mm512_mul_ps(z, m[7]));
        __m512 rz = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(x, m[2]), _mm512_mul_ps(y, m[5])), _mm512_mul_ps(z, m[8]));
        if constexpr (Translate) {
            rx = _mm512_add_ps(rx, t[0]);
            ry = _mm512_add_ps(ry, t[1]);
            rz = _mm512_add_ps(rz, t[2]);
        }
        __m512 c0 = rx, c1 = ry, c2 = rz, c3 = _mm512_setzero_ps();
        if constexpr (Project) {
            // A depth of exactly +0 takes the fixed rhw, as in the scalar loop.
            const __mmask16 zero = _mm512_cmpeq_epi32_mask(_mm512_castps_si512(rz), _mm512_setzero_si512());
            const __m512 rhw = _mm512_mask_blend_ps(zero, _mm512_div_ps(one, rz), zeroRhw);
            c0 = _mm512_add_ps(_mm512_mul_ps(_mm512_mul_ps(rx, xScale), rhw), centreX);
            c1 = _mm512_sub_ps(centreY, _mm512_mul_ps(_mm512_mul_ps(ry, yScale), rhw));
            c2 = _mm512_mul_ps(_mm512_sub_ps(rz, nearZ), depthScale);
            c3 = rhw;
        }
        TarnStoreSixteen<Project>(out + static_cast<size_t>(i) * outStride, outStride, c0, c1, c2, c3);
    }
    if (i < count)
        TransformAvx2<Translate, Project>(s, p, count - i, in + static_cast<size_t>(i) * inStride,
                                          out + static_cast<size_t>(i) * outStride);
}

// The plain table with the direct rotating entries (2, 6, 10, 14 and their
// saving-free twins 18, 22) taken by the four-wide kernels.
constexpr std::array<TransformRoutine, 32> MakeSse2Table() {
    // Entries that index, leave out the rotation, or save while projecting keep the scalar loop,
    // because the vector kernels handle none of these. Entry 30 is one: it is entry 14 plus
    // saving.
    std::array<TransformRoutine, 32> table = kTransformTable;
    table[2] = table[18] = &TransformSse2<false, false>;
    table[6] = table[22] = &TransformSse2<true, false>;
    table[10] = &TransformSse2<false, true>;
    table[14] = &TransformSse2<true, true>;
    return table;
}
constexpr std::array<TransformRoutine, 32> kSse2TransformTable = MakeSse2Table();

// The same entries taken by the eight-wide kernels.
constexpr std::array<TransformRoutine, 32> MakeAvx2Table() {
    std::array<TransformRoutine, 32> table = kTransformTable;
    table[2] = table[18] = &TransformAvx2<false, false>;
    table[6] = table[22] = &TransformAvx2<true, false>;
    table[10] = &TransformAvx2<false, true>;
    table[14] = &TransformAvx2<true, true>;
    return table;
}
constexpr std::array<TransformRoutine, 32> kAvx2TransformTable = MakeAvx2Table();

// And by the sixteen-wide ones.
constexpr std::array<TransformRoutine, 32> MakeAvx512Table() {
    std::array<TransformRoutine, 32> table = kTransformTable;
    table[2] = table[18] = &TransformAvx512<false, false>;
    table[6] = table[22] = &TransformAvx512<true, false>;
    table[10] = &TransformAvx512<false, true>;
    table[14] = &TransformAvx512<true, true>;
    return table;
}
constexpr std::array<TransformRoutine, 32> kAvx512TransformTable = MakeAvx512Table();

#endif

// The kernel set in use: chosen once from the processor's features.
struct KernelSet {
    const std::array<TransformRoutine, 32>* table;
    const char* name;
};

KernelSet ChooseKernels(TarnKernelChoice choice) {
#ifdef TARN_KERNELS_SSE2
    // The wide kernels are compiled for instruction sets the processor may lack, so their tables
    // are handed out after a feature check. The choice acts as an upper limit: eight-wide without
    // AVX2 falls to SSE2, and without that to the scalar table.
    const platform::CpuInfo& cpu = platform::Cpu();
    if (choice == TarnKernelChoice::kBest && platform::CpuHasAvx512(cpu)) return {&kAvx512TransformTable, "avx512"};
    if ((choice == TarnKernelChoice::kBest || choice == TarnKernelChoice::kEightWide) && platform::CpuHasAvx2(cpu))
        return {&kAvx2TransformTable, "avx2"};
    if (choice != TarnKernelChoice::kScalar && (cpu.features & platform::kCpuFeatureSse2) != 0)
        return {&kSse2TransformTable, "sse2"};
#else
    (void)choice;
#endif
    return {&kTransformTable, "scalar"};
}

KernelSet& Kernels() {
    // Set up on the first call and returned by reference so that TarnChooseKernels can replace it.
    static KernelSet set = ChooseKernels(TarnKernelChoice::kBest);
    return set;
}

void Outcodes(const PipelineState& s, int count, uint8_t* out, bool indexed) {
    const size_t stride = static_cast<size_t>(s.outputStride);
    for (int i = 0; i < count; ++i) {
        const size_t at = indexed ? static_cast<size_t>(s.indices[i]) : static_cast<size_t>(i);
        // Reads the finished output record, so the transform has to run first. The code goes to
        // the vertex's own slot, as the record did.
        s.clipCodes[at] = TarnComputeOutcode(out + at * stride);
    }
}

void Replicate(const PipelineState& s, int count, uint8_t* out, bool withCodes) {
    const size_t stride = static_cast<size_t>(s.outputStride);
    auto* target = static_cast<uint8_t*>(s.repeatTarget);
    uint8_t* codes = s.repeatCodes;
    // Counts {2, 0, 1} write vertices 0, 0 and 2. The target moves on by the whole output stride
    // although 16 bytes are copied, so the rest of each target record is left as it was.
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < s.repeatCounts[i]; ++k) {
            TarnCopy(target, out + static_cast<size_t>(i) * stride, 16);
            target += stride;
            if (withCodes) *codes++ = s.clipCodes[i];
        }
    }
}

void PostCodesDirect(const PipelineState& s, int count, uint8_t* out) { Outcodes(s, count, out, false); }
void PostCodesIndexed(const PipelineState& s, int count, uint8_t* out) { Outcodes(s, count, out, true); }
void PostReplicate(const PipelineState& s, int count, uint8_t* out) { Replicate(s, count, out, false); }
void PostCodesReplicate(const PipelineState& s, int count, uint8_t* out) {
    // The codes must come first: Replicate copies them out of clipCodes.
    Outcodes(s, count, out, false);
    Replicate(s, count, out, true);
}

// In the slot number, 1 stands for indexed, 2 for clip codes and 4 for replication. Slots 5 and 7
// stay null because Validate drops replication from indexed requests.
constexpr PostRoutine kPostTable[8] = {nullptr, nullptr, PostCodesDirect, PostCodesIndexed,
                                       PostReplicate, nullptr, PostCodesReplicate, nullptr};

// Comparing this mask with the stored one catches a pointer that went from null to set after the
// cache was filled, a change Exchange does not flag.
uint32_t PresentPointers() {
    const PipelineState& s = gState;
    return (s.translation != nullptr ? 1u : 0u) | (s.matrix != nullptr ? 2u : 0u) |
           (s.clipCodes != nullptr ? 4u : 0u) | (s.repeatCounts != nullptr ? 8u : 0u) |
           (s.repeatTarget != nullptr ? 16u : 0u) | (s.repeatCodes != nullptr ? 32u : 0u) |
           (s.indices != nullptr ? 64u : 0u) | (s.saveTarget != nullptr ? 128u : 0u);
}

void Validate(uint32_t requested) {
    PipelineState& s = gState;
    uint32_t flags = requested;
    if (s.translation == nullptr) flags &= ~uint32_t{kTarnTranslate};
    if (s.matrix == nullptr) flags &= ~uint32_t{kTarnRotate};
    if (s.clipCodes == nullptr) flags &= ~uint32_t{kTarnOutcodes};
    // The default is written into gState itself, so a later setter returns 12 or 32 as the old
    // value, not 0.
    if (s.inputStride == 0) s.inputStride = 12;
    if (s.outputStride == 0) s.outputStride = 32;
    // The order of these tests matters. Clip codes are settled above, so replication without them
    // does not ask for repeatCodes. The indexed flag is settled below, so a request for both
    // indexed and replicate loses replication even when the index array is null.
    if ((flags & kTarnReplicate) &&
        (s.repeatCounts == nullptr || s.repeatTarget == nullptr || (flags & kTarnIndexed) ||
         ((flags & kTarnOutcodes) && s.repeatCodes == nullptr)))
        flags &= ~uint32_t{kTarnReplicate};
    if (s.indices == nullptr) flags &= ~uint32_t{kTarnIndexed};
    // Saving without a target would write through null: it is dropped too.
    if (s.saveTarget == nullptr) flags &= ~uint32_t{kTarnSave};
    gCache.valid = true;
    gCache.requested = requested;
    gCache.present = PresentPointers();
    gCache.effective = flags;
    // The low five bits are in the order RoutineFor decodes them, so the two must change together.
    gCache.transform = (*Kernels().table)[flags & 31];
    gCache.post = (flags & (kTarnOutcodes | kTarnReplicate)) ? kPostTable[((flags >> 15) & 7) | (flags & 1)] : nullptr;
}

template <typename T>
T Exchange(T& slot, T value, bool invalidateWhenEmpty) {
    T old = slot;
    slot = value;
    // A null pointer or zero stride changes what Validate would decide, so the cache is dropped. A
    // new non-zero stride needs no fresh lookup, because the routines read it from gState.
    if (invalidateWhenEmpty && !value) gCache.valid = false;
    return old;
}

}  // namespace

const float* TarnSetTranslation(const float* translation) { return Exchange(gState.translation, translation, true); }
const float* TarnSetMatrix(const float* matrix) { return Exchange(gState.matrix, matrix, true); }
uint8_t* TarnSetClipCodes(uint8_t* codes) { return Exchange(gState.clipCodes, codes, true); }
int TarnSetInputStride(int bytes) { return Exchange(gState.inputStride, bytes, true); }
int TarnSetOutputStride(int bytes) { return Exchange(gState.outputStride, bytes, true); }
const int* TarnSetRepeatCounts(const int* counts) { return Exchange(gState.repeatCounts, counts, true); }
void* TarnSetRepeatTarget(void* target) { return Exchange(gState.repeatTarget, target, true); }
uint8_t* TarnSetRepeatCodes(uint8_t* codes) { return Exchange(gState.repeatCodes, codes, true); }
const int* TarnSetIndices(const int* indices) { return Exchange(gState.indices, indices, true); }
float* TarnSetSaveTarget(float* target) { return Exchange(gState.saveTarget, target, true); }

uint32_t TarnTransformVertices(uint32_t flags, int count, const void* input, void* output) {
    // The raw request is compared, not the effective flags, so a request that had flags dropped
    // still hits the cache when it is repeated.
    gLastReused = gCache.valid && gCache.requested == flags && gCache.present == PresentPointers();
    // This comes before the argument check, so an empty call also fills the cache and repairs zero
    // strides.
    if (!gLastReused) Validate(flags);
    if (count <= 0 || input == nullptr || output == nullptr) return 0;
    auto* out = static_cast<uint8_t*>(output);
    if (gCache.transform != nullptr)
        gCache.transform(gState, gProjection, count, static_cast<const uint8_t*>(input), out);
    if (gCache.post != nullptr) gCache.post(gState, count, out);
    // Callers can compare this with their request: rotation asked for with a null matrix comes
    // back without that bit.
    return gCache.effective;
}

void TarnSetProjection(int x, int y, int width, int height, float nearZ, float farZ, float hfov, float vfov) {
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    const float lowest = 1.0f / 360.0f, highest = 89.0f / 360.0f;
    // Both are half angles in turns, measured from the view axis. Keeping them within 1 to 89
    // degrees holds the sine away from zero in the divisions below.
    hfov = std::clamp(hfov, lowest, highest);
    vfov = std::clamp(vfov, lowest, highest);
    gProjection.nearZ = nearZ;
    // Maps nearZ to 0 and farZ to 1, so the two must differ.
    gProjection.depthScale = 1.0f / (farZ - nearZ);
    // With x = 0, width 641 and hfov 0.125, the scale is 640 * cos / (2 * sin) = 320 and the
    // centre 319.5. A point with x = z then lands on 639.5, and one with x = -z on -0.5.
    gProjection.xScale = static_cast<float>(width - 1) * TarnCos(hfov) / (2.0f * TarnSin(hfov));
    gProjection.yScale = static_cast<float>(height - 1) * TarnCos(vfov) / (2.0f * TarnSin(vfov));
    gProjection.centreX = static_cast<float>(x + (width >> 1)) - 0.5f;
    gProjection.centreY = static_cast<float>(y + (height >> 1)) - 0.5f;
    gProjection.changed = true;
    // The depth limits are passed as 1 / z, the same quantity as a record's rhw, so the near plane
    // gives the larger number: planes at 1 and 100 give 1 and 0.01.
    TarnSetClipWindow(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                      static_cast<float>(height), 1.0f / nearZ, 1.0f / farZ);
}

void TarnSetProjectionAspect(int x, int y, int width, int height, float nearZ, float farZ, float hfov) {
    // This solves tan(vfov) = height / width * tan(hfov). For 640 by 480 and hfov 0.125 the
    // tangent is 0.75, about 0.102 turns.
    const float vfov = TarnAtan2(static_cast<float>(height) * TarnSin(hfov), static_cast<float>(width) * TarnCos(hfov));
    TarnSetProjection(x, y, width, height, nearZ, farZ, hfov, vfov);
}

// The point is projected as given, since neither rotation nor translation is requested. The
// strides do not matter for a single direct vertex, whose offset is 0.
void TarnProjectPoint(const float* point, float* sx, float* sy, float* sz, float* rhw, uint8_t* code) {
    // Cleared so that a null point, for which nothing is transformed, yields zeros.
    float record[8] = {};
    uint32_t flags = kTarnProject;
    uint8_t* savedCodes = nullptr;
    if (code != nullptr) {
        savedCodes = TarnSetClipCodes(code);
        flags |= kTarnOutcodes;
    }
    TarnTransformVertices(flags, 1, point, record);
    // Puts the caller's array back; if that was null, the cache is dropped as well.
    if (code != nullptr) TarnSetClipCodes(savedCodes);
    if (sx != nullptr) *sx = record[0];
    if (sy != nullptr) *sy = record[1];
    if (sz != nullptr) *sz = record[2];
    if (rhw != nullptr) *rhw = record[3];
}

void TarnUnprojectPoint(float sx, float sy, float* out) {
    // Undoes the projection for rhw = 1, which gives the point at depth 1 on the ray through the
    // pixel. Multiplying it by a depth gives the point at that depth.
    out[0] = (sx - gProjection.centreX) / gProjection.xScale;
    out[1] = (gProjection.centreY - sy) / gProjection.yScale;
    out[2] = 1.0f;
}

void TarnRotateVertices(int count, const void* input, const float* matrix, void* output) {
    // A null matrix makes Validate drop the rotation, and then nothing is written to output.
    // Results are packed at 12 bytes, while the input stride stays as the caller last set it.
    const float* oldMatrix = TarnSetMatrix(matrix);
    const int oldStride = TarnSetOutputStride(12);
    TarnTransformVertices(kTarnRotate, count, input, output);
    TarnSetMatrix(oldMatrix);
    TarnSetOutputStride(oldStride);
}

// An outputStride of 0 becomes 32 during validation, and a null translation leaves a plain
// rotation.
void TarnRotateTranslateVertices(int count, const void* input, const float* matrix, const float* translation,
                                 void* output, int outputStride) {
    const float* oldMatrix = TarnSetMatrix(matrix);
    const float* oldTranslation = TarnSetTranslation(translation);
    const int oldStride = TarnSetOutputStride(outputStride);
    TarnTransformVertices(kTarnRotate | kTarnTranslate, count, input, output);
    TarnSetMatrix(oldMatrix);
    TarnSetTranslation(oldTranslation);
    TarnSetOutputStride(oldStride);
}

// Refers to the live state, so a later TarnSetProjection shows through it.
const TarnProjection& TarnGetProjection() { return gProjection; }

// The kernel choice survives a reset, because it is held in Kernels and not in the state cleared
// here.
void TarnResetPipeline() {
    gState = PipelineState{};
    gProjection = TarnProjection{};
    gCache = Cache{};
    gLastReused = false;
    TarnResetClipState();
}

// Calls made inside TarnProjectPoint and the rotate helpers count too, as they also go through
// TarnTransformVertices.
bool TarnLastCallReusedCache() { return gLastReused; }

const char* TarnKernelSetName() { return Kernels().name; }

void TarnChooseKernels(TarnKernelChoice choice) {
    Kernels() = ChooseKernels(choice);
    // The cached transform came from the old table; without this a repeated request would go on
    // running the old kernel.
    gCache.valid = false;
}
