#include "platform/Soft3DDeviceRaster.h"

#include "platform/Cpu.h"
#include "platform/VectorIntrinsics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// NaN counts as 0, so no bad input reaches an integer conversion.
float RasterClamp01(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

int RasterTo8(float v) { return static_cast<int>(RasterClamp01(v) * 255.0f + 0.5f); }

void RasterExpand565(uint16_t p, int rgb[3]) {
    const int r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

void RasterExpand(PixelLayout layout, uint16_t p, int rgb[3]) {
    if (layout == PixelLayout::Rgb565) return RasterExpand565(p, rgb);
    const int r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 3) | (g >> 2);
    rgb[2] = (b << 3) | (b >> 2);
}

uint16_t RasterPack(PixelLayout layout, int r, int g, int b) {
    if (layout == PixelLayout::Rgb565) return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// Texel index along one axis, wrapped into 0..size-1.
int RasterWrap(int64_t i, int size) {
    if ((size & (size - 1)) == 0) return static_cast<int>(i & (size - 1));  // the usual power-of-two sides
    int64_t m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
}

int64_t RasterFloorToInt(float t) {
    if (!(std::fabs(t) < 1e9f)) return 0;  // NaN and absurd coordinates
    return static_cast<int64_t>(std::floor(t));
}

void RasterSample(const Soft3DRasterState& s, float u, float v, int rgb[3]) {
    const int w = s.texWidth, h = s.texHeight;
    auto texel = [&](int x, int y, int out[3]) {
        RasterExpand565(*reinterpret_cast<const uint16_t*>(s.texBits + static_cast<size_t>(y) * s.texPitch + x * 2), out);
    };
    if (!s.linearFilter) {
        texel(RasterWrap(RasterFloorToInt(u * w), w), RasterWrap(RasterFloorToInt(v * h), h), rgb);
        return;
    }
    const float fu = u * w - 0.5f, fv = v * h - 0.5f;
    const int64_t iu = RasterFloorToInt(fu), iv = RasterFloorToInt(fv);
    // NaN weighs as 0, as the lanes clamp it.
    const float ax = RasterClamp01(fu - static_cast<float>(iu));
    const float ay = RasterClamp01(fv - static_cast<float>(iv));
    const int x0 = RasterWrap(iu, w), x1 = RasterWrap(iu + 1, w), y0 = RasterWrap(iv, h), y1 = RasterWrap(iv + 1, h);
    int c00[3], c10[3], c01[3], c11[3];
    texel(x0, y0, c00);
    texel(x1, y0, c10);
    texel(x0, y1, c01);
    texel(x1, y1, c11);
    for (int i = 0; i < 3; ++i) {
        const float top = c00[i] + (c10[i] - c00[i]) * ax;
        const float bottom = c01[i] + (c11[i] - c01[i]) * ax;
        rgb[i] = static_cast<int>(top + (bottom - top) * ay + 0.5f);
    }
}

// The run of pixels of row y inside all three edges, found from the edge
// values at the row's start rather than tested pixel by pixel: the same
// integer test, so the same pixels. Empty when start >= end.
void RasterRowRun(const Soft3DTriangleSetup& t, int32_t y, int32_t& start, int32_t& end) {
    start = t.x0;
    end = t.x1;
    for (int i = 0; i < 3 && start < end; ++i) {
        const int64_t e = t.edges[i].At(t.x0, y);
        const int64_t step = t.edges[i].stepX;
        if (step == 0) {
            if (e < 0) end = start;
        } else if (step > 0) {
            if (e < 0) {
                const int64_t k = (-e + step - 1) / step;
                start = static_cast<int32_t>(std::max<int64_t>(start, std::min<int64_t>(t.x0 + k, t.x1)));
            }
        } else if (e < 0) {
            end = start;
        } else {
            const int64_t k = e / -step;
            end = static_cast<int32_t>(std::min<int64_t>(end, t.x0 + k + 1));
        }
    }
}

typedef float RasterFloat4 __attribute__((vector_size(16)));
typedef double RasterDouble4 __attribute__((vector_size(32)));

void GrowBox(Soft3DBox& box, int32_t y, int32_t first, int32_t last) {
    box.left = std::min(box.left, first);
    box.right = std::max(box.right, last + 1);
    box.top = std::min(box.top, y);
    box.bottom = y + 1;
}

// Any state, one pixel at a time.
void ReferenceRaster(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, Soft3DBox& box) {
    const bool textured = s.texBits != nullptr;
    const bool modulate = s.modulate, blend = s.blend, depthTest = s.depthTest, depthWrite = s.depthWrite;
    for (int32_t y = t.y0; y < t.y1; ++y) {
        int32_t runStart, runEnd;
        RasterRowRun(t, y, runStart, runEnd);
        if (runStart >= runEnd) continue;
        const float rz = t.z.Row(y), rr = t.r.Row(y), rg = t.g.Row(y), rb = t.b.Row(y);
        const float rw = t.w.Row(y), ru = t.u.Row(y), rv = t.v.Row(y);
        uint16_t* colorRow = reinterpret_cast<uint16_t*>(s.colorBits + static_cast<size_t>(y) * s.colorPitch);
        uint16_t* depthRow =
            s.depthBits ? reinterpret_cast<uint16_t*>(s.depthBits + static_cast<size_t>(y) * s.depthPitch) : nullptr;
        int32_t first = INT_MAX, last = INT_MIN;
        for (int32_t x = runStart; x < runEnd; ++x) {
            const uint16_t depth = static_cast<uint16_t>(RasterClamp01(t.z.At(rz, x)) * 65535.0f + 0.5f);
            if (depthTest && depth > depthRow[x]) continue;
            int rgb[3] = {RasterTo8(t.r.At(rr, x)), RasterTo8(t.g.At(rg, x)), RasterTo8(t.b.At(rb, x))};
            if (textured) {
                const float w = t.w.At(rw, x);
                const float inv = w != 0.0f ? 1.0f / w : 0.0f;
                int tex[3];
                RasterSample(s, t.u.At(ru, x) * inv, t.v.At(rv, x) * inv, tex);
                for (int i = 0; i < 3; ++i) rgb[i] = modulate ? (tex[i] * rgb[i] + 127) / 255 : tex[i];
            }
            if (blend) {
                int dst[3];
                RasterExpand(s.layout, colorRow[x], dst);
                for (int i = 0; i < 3; ++i) rgb[i] = (rgb[i] * rgb[i] + dst[i] * (255 - rgb[i]) + 127) / 255;
            }
            colorRow[x] = RasterPack(s.layout, rgb[0], rgb[1], rgb[2]);
            if (depthWrite) depthRow[x] = depth;
            first = std::min(first, x);
            last = x;
        }
        if (first <= last) GrowBox(box, y, first, last);
    }
}

#if defined(TOVA_HAS_X86_VECTORS)

// Whether the three edges stay within 32 bits over the box (plus the block
// that may overhang its right side, the step past it and the rows a tile may
// overhang below), so lanes can step them.
bool EdgesFit32(const Soft3DTriangleSetup& t, int extraRows, int32_t base[3]) {
    const int64_t width = t.x1 - t.x0 + 8, height = t.y1 - t.y0 + extraRows;
    for (int i = 0; i < 3; ++i) {
        const Soft3DEdge& e = t.edges[i];
        const int64_t at = e.At(t.x0, t.y0);
        const int64_t reach = std::abs(at) + std::abs(e.stepX) * width + std::abs(e.stepY) * height;
        if (reach >= (int64_t{1} << 30)) return false;
        base[i] = static_cast<int32_t>(at);
    }
    return true;
}

// Four 16-bit values from a row as 32-bit lanes; `count` of them when the
// row ends within the four (none for a row that is not there).
inline __m128i RasterLoadFour(const uint16_t* p, int count) {
    uint64_t bits = 0;
    if (count >= 4)
        std::memcpy(&bits, p, 8);
    else
        for (int k = 0; k < count; ++k) bits |= static_cast<uint64_t>(p[k]) << (16 * k);
    return _mm_unpacklo_epi16(_mm_cvtsi64_si128(static_cast<long long>(bits)), _mm_setzero_si128());
}

// Four 16-bit values to a row, `count` of them when the row ends within
// the four.
inline void RasterStoreBits(uint16_t* p, int count, uint64_t bits) {
    if (count >= 4)
        std::memcpy(p, &bits, 8);
    else
        for (int k = 0; k < count; ++k) p[k] = static_cast<uint16_t>(bits >> (16 * k));
}

// Four 32-bit lanes of 0..65535 back as 16-bit values.
inline void RasterStoreFour(uint16_t* p, int count, __m128i v) {
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(v, _mm_set1_epi32(0x8000)), _mm_setzero_si128());
    const __m128i narrow = _mm_add_epi16(packed, _mm_set1_epi16(static_cast<short>(0x8000)));
    RasterStoreBits(p, count, static_cast<uint64_t>(_mm_cvtsi128_si64(narrow)));
}

// Four lanes in SSE2, the floor of every x86-64 processor: a row of four
// pixels a step.
namespace soft3d_lanes4 {
typedef float F __attribute__((vector_size(16)));
typedef int32_t I __attribute__((vector_size(16)));
constexpr int kLanes = 4;
inline I PerRow(const int32_t v[]) { return I{} + v[0]; }
inline I LaneRow() { return I{}; }
inline I LaneX() { return I{0, 1, 2, 3}; }
inline int Bits(I mask) { return _mm_movemask_ps((__m128)mask); }
// NaN takes max's second operand, 0.
inline F Clamp01(F v) { return (F)_mm_min_ps(_mm_max_ps((__m128)v, _mm_setzero_ps()), _mm_set1_ps(1.0f)); }
inline I MulSmall(I a, I b) { return (I)_mm_madd_epi16((__m128i)a, (__m128i)b); }
inline I LoadTile(uint16_t* const rows[], int32_t x, int count) { return (I)RasterLoadFour(rows[0] + x, count); }
inline void StoreInside(uint16_t* const rows[], int32_t x, int count, I v, I inside, const I* old) {
    const I kept = old ? *old : (I)RasterLoadFour(rows[0] + x, count);
    RasterStoreFour(rows[0] + x, count, (__m128i)((inside & v) | (~inside & kept)));
}
I TexelsOneByOne(const uint8_t* bits, int32_t pitch, I tx, I ty);
inline I Texels(const uint8_t* bits, int32_t pitch, I tx, I ty, I) { return TexelsOneByOne(bits, pitch, tx, ty); }
// The texels at columns x0 and x1 of rows ty, x0's in the low half and
// x1's in the high.
inline I TexelPairs(const uint8_t* bits, int32_t pitch, I x0, I x1, I ty, I wanted) {
    return Texels(bits, pitch, x0, ty, wanted) | (Texels(bits, pitch, x1, ty, wanted) << 16);
}
template <bool, bool, bool, bool, bool, bool, bool>
bool NarrowRaster(const Soft3DTriangleSetup&, const Soft3DRasterState&, Soft3DBox&) { return false; }
#include "platform/Soft3DDeviceRasterLanes.h"
}  // namespace soft3d_lanes4

#if defined(__clang__)
#define SOFT3D_EIGHT_LANES 1
#define SOFT3D_RESOLVE_WIDE 1
// Eight lanes: four pixels of two rows a step, as the small triangles of
// people are seldom more than a few pixels wide. (The attribute pragma that
// compiles them for a wider set is clang's.) In AVX2:
namespace soft3d_lanes8 {
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#include "platform/Soft3DDeviceRasterEight.h"
#include "platform/Soft3DDeviceRasterLanes.h"
#pragma clang attribute pop
}  // namespace soft3d_lanes8

// Sixteen lanes where AVX-512 runs: four pixels of four rows a step, so a
// small triangle takes half the steps, each no slower. That set brings fused
// multiply-add, which would round differently from the reference: no
// contraction here.
namespace soft3d_lanes16 {
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512vl,avx512bw"))), apply_to = function)
#pragma clang fp contract(off)
#include "platform/Soft3DDeviceRasterSixteen.h"
#include "platform/Soft3DDeviceRasterLanes.h"
#include "platform/Soft3DDeviceRasterNarrow.h"
#undef SOFT3D_LANES_ROUND_DOWN
#undef SOFT3D_LANES_STORE_IDS
#pragma clang attribute pop
}  // namespace soft3d_lanes16
#endif

#endif

}  // namespace

namespace {

// The set-up's doubles round alike in every set it is compiled for: no
// fused multiply-add where a set brings one.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

// Attribute planes, set up in double from the snapped positions, four at a
// time (each lane the same operations as one plane alone).
__attribute__((always_inline)) inline void SetUpPlanes(double ax, double ay, double e1x, double e1y, double e2x,
                                                       double e2y, double inverseDet, RasterFloat4 f0,
                                                       RasterFloat4 f1, RasterFloat4 f2, Soft3DPlane* out[4]) {
    const RasterDouble4 d1 = __builtin_convertvector(f1 - f0, RasterDouble4);
    const RasterDouble4 d2 = __builtin_convertvector(f2 - f0, RasterDouble4);
    const RasterDouble4 dx = (d1 * e2y - d2 * e1y) * inverseDet, dy = (d2 * e1x - d1 * e2x) * inverseDet;
    const RasterDouble4 c = __builtin_convertvector(f0, RasterDouble4) + dx * (0.5 - ax) + dy * (0.5 - ay);
    const RasterFloat4 cf = __builtin_convertvector(c, RasterFloat4), dxf = __builtin_convertvector(dx, RasterFloat4),
                       dyf = __builtin_convertvector(dy, RasterFloat4);
    for (int k = 0; k < 4; ++k)
        if (out[k]) *out[k] = Soft3DPlane{cf[k], dxf[k], dyf[k]};
}

// The planes of 1/w, u/w and v/w only when textured, else zero.
__attribute__((always_inline)) inline void SetUpPlanesInHalves(double ax, double ay, double e1x, double e1y,
                                                               double e2x, double e2y, double inverseDet,
                                                               const Soft3DScreenVertex& a, const Soft3DScreenVertex* v1,
                                                               const Soft3DScreenVertex* v2, bool textured,
                                                               Soft3DTriangleSetup& t) {
    Soft3DPlane* lit[4] = {&t.z, &t.r, &t.g, &t.b};
    SetUpPlanes(ax, ay, e1x, e1y, e2x, e2y, inverseDet, RasterFloat4{a.z, a.r, a.g, a.b},
                RasterFloat4{v1->z, v1->r, v1->g, v1->b}, RasterFloat4{v2->z, v2->r, v2->g, v2->b}, lit);
    if (textured) {
        Soft3DPlane* mapped[4] = {&t.w, &t.u, &t.v, nullptr};
        SetUpPlanes(ax, ay, e1x, e1y, e2x, e2y, inverseDet, RasterFloat4{a.invW, a.uw, a.vw, 0.0f},
                    RasterFloat4{v1->invW, v1->uw, v1->vw, 0.0f}, RasterFloat4{v2->invW, v2->uw, v2->vw, 0.0f}, mapped);
    } else {
        t.w = t.u = t.v = Soft3DPlane{0.0f, 0.0f, 0.0f};
    }
}

// The three edges of a triangle wound a, v1, v2 (edge i runs opposite
// vertex i), one at a time.
__attribute__((always_inline)) inline void SetUpEdgesOneByOne(const Soft3DScreenVertex& a, const Soft3DScreenVertex* v1,
                                                              const Soft3DScreenVertex* v2, Soft3DTriangleSetup& t) {
    const Soft3DScreenVertex* v[3] = {&a, v1, v2};
    for (int i = 0; i < 3; ++i) {
        const Soft3DScreenVertex& p = *v[(i + 1) % 3];
        const Soft3DScreenVertex& q = *v[(i + 2) % 3];
        const int64_t dx = q.X - p.X, dy = q.Y - p.Y;
        // E(x, y) = dx * (y - p.Y) - dy * (x - p.X), centres at 16n + 8.
        t.edges[i].stepX = -dy * 16;
        t.edges[i].stepY = dx * 16;
        t.edges[i].origin = dx * (8 - p.Y) - dy * (8 - p.X);
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        t.edges[i].bias = topLeft ? 0 : -1;
    }
}

// Boxes of at most this many pixels have their centres tested before the
// planes are set up.
constexpr int64_t kCentresTested = 4;

// Whether any pixel of the box lies inside every edge, as the fills test it:
// each edge's value at the box's first pixel, stepped along the rows; a
// pixel is inside when no value has its sign bit set.
__attribute__((always_inline)) inline bool CoversACentre(const Soft3DTriangleSetup& t) {
    const Soft3DEdge &e0 = t.edges[0], &e1 = t.edges[1], &e2 = t.edges[2];
    int64_t row0 = e0.At(t.x0, t.y0), row1 = e1.At(t.x0, t.y0), row2 = e2.At(t.x0, t.y0);
    for (int32_t y = t.y0; y < t.y1; ++y) {
        int64_t a = row0, b = row1, c = row2;
        for (int32_t x = t.x0; x < t.x1; ++x) {
            if ((a | b | c) >= 0) return true;
            a += e0.stepX, b += e1.stepX, c += e2.stepX;
        }
        row0 += e0.stepY, row1 += e1.stepY, row2 += e2.stepY;
    }
    return false;
}

// Edges (by `edges`) and box; `planes` then sets up the attribute planes.
template <typename EdgesSetUp, typename PlanesSetUp>
__attribute__((always_inline)) inline bool SetUpTriangle(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b0,
                                                         const Soft3DScreenVertex& c0, const Rect& scissor,
                                                         bool textured, Soft3DTriangleSetup& t, EdgesSetUp edges,
                                                         PlanesSetUp planes) {
    const Soft3DScreenVertex* v1 = &b0;
    const Soft3DScreenVertex* v2 = &c0;
    const int64_t area = (v1->X - a.X) * (v2->Y - a.Y) - (v2->X - a.X) * (v1->Y - a.Y);
    if (area == 0) return false;
    if (area < 0) std::swap(v1, v2);

    // Pairwise rather than over a list: the list form is a call per triangle
    // where the build does not inline.
    const int64_t minX = std::min(a.X, std::min(v1->X, v2->X)), maxX = std::max(a.X, std::max(v1->X, v2->X));
    const int64_t minY = std::min(a.Y, std::min(v1->Y, v2->Y)), maxY = std::max(a.Y, std::max(v1->Y, v2->Y));
    // Only pixels whose centres (16n + 8) lie within the vertices' box can be
    // inside: the fill visits no row or column that cannot hold one. Tested
    // before the edges are set up: most of a far-off person's triangles hold
    // no centre.
    t.x0 = static_cast<int32_t>(std::max<int64_t>((minX + 7) >> 4, scissor.left));
    t.x1 = static_cast<int32_t>(std::min<int64_t>(((maxX - 8) >> 4) + 1, scissor.right));
    t.y0 = static_cast<int32_t>(std::max<int64_t>((minY + 7) >> 4, scissor.top));
    t.y1 = static_cast<int32_t>(std::min<int64_t>(((maxY - 8) >> 4) + 1, scissor.bottom));
    if (t.x0 >= t.x1 || t.y0 >= t.y1) return false;
    t.small = maxX - minX < 128 * 16 && maxY - minY < 128 * 16;
    edges(a, v1, v2, t);
    // A box of a few pixels is often crossed without covering any pixel's
    // centre (half of a lot's people's triangles are): refused here, before
    // the planes, rather than set up in full and filled with nothing.
    if (int64_t{t.x1 - t.x0} * (t.y1 - t.y0) <= kCentresTested && !CoversACentre(t)) return false;

    const double ax = a.fx, ay = a.fy;
    const double e1x = v1->fx - ax, e1y = v1->fy - ay, e2x = v2->fx - ax, e2y = v2->fy - ay;
    const double inverseDet = 1.0 / (e1x * e2y - e2x * e1y);
    planes(ax, ay, e1x, e1y, e2x, e2y, inverseDet, a, v1, v2, textured, t);
    return true;
}

bool SetUpTriangleBaseline(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b, const Soft3DScreenVertex& c,
                           const Rect& scissor, bool textured, Soft3DTriangleSetup& t) {
    return SetUpTriangle(a, b, c, scissor, textured, t, SetUpEdgesOneByOne, SetUpPlanesInHalves);
}

#if defined(TOVA_HAS_X86_VECTORS)
// The same operations with the planes' four doubles in one register. AVX2
// brings no fused multiply-add (that is a feature of its own), so every
// rounding is the baseline's.
__attribute__((target("avx2"))) bool SetUpTriangleAvx2(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b,
                                                       const Soft3DScreenVertex& c, const Rect& scissor,
                                                       bool textured, Soft3DTriangleSetup& t) {
    return SetUpTriangle(a, b, c, scissor, textured, t, SetUpEdgesOneByOne, SetUpPlanesInHalves);
}
#endif

#if defined(TOVA_HAS_X86_VECTORS) && defined(__clang__)
#define SOFT3D_SET_UP_EIGHT_PLANES 1
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512vl,avx512bw,avx512dq"))), apply_to = function)

typedef float RasterFloat8 __attribute__((vector_size(32)));
typedef float RasterFloat16 __attribute__((vector_size(64)));
typedef double RasterDouble8 __attribute__((vector_size(64)));

// The triangle's seven planes at once, each lane of eight doubles the
// operations of SetUpPlanes on one plane, then laid out as the set-up's
// planes in one permute and two stores.
static_assert(offsetof(Soft3DTriangleSetup, r) == offsetof(Soft3DTriangleSetup, z) + 12 &&
              offsetof(Soft3DTriangleSetup, v) == offsetof(Soft3DTriangleSetup, z) + 72);
static_assert(offsetof(Soft3DScreenVertex, b) == offsetof(Soft3DScreenVertex, z) + 24);
__attribute__((always_inline)) inline void SetUpPlanesAtOnce(double ax, double ay, double e1x, double e1y, double e2x,
                                                             double e2y, double inverseDet, const Soft3DScreenVertex& a,
                                                             const Soft3DScreenVertex* v1, const Soft3DScreenVertex* v2,
                                                             bool textured, Soft3DTriangleSetup& t) {
    // A vertex holds z, 1/w, u/w, v/w, r, g and b one after another.
    const auto fields = [](const Soft3DScreenVertex& v) { return (RasterFloat8)_mm256_maskz_loadu_ps(0x7F, &v.z); };
    const RasterFloat8 f0 = fields(a), f1 = fields(*v1), f2 = fields(*v2);
    const RasterDouble8 d1 = __builtin_convertvector(f1 - f0, RasterDouble8);
    const RasterDouble8 d2 = __builtin_convertvector(f2 - f0, RasterDouble8);
    const RasterDouble8 dx = (d1 * e2y - d2 * e1y) * inverseDet, dy = (d2 * e1x - d1 * e2x) * inverseDet;
    const RasterDouble8 c = __builtin_convertvector(f0, RasterDouble8) + dx * (0.5 - ax) + dy * (0.5 - ay);
    // Untextured, the planes of 1/w, u/w and v/w are zero.
    const __mmask8 kept = textured ? 0xFF : 0x71;
    const RasterFloat8 cf = (RasterFloat8)_mm256_maskz_mov_ps(kept, (__m256)__builtin_convertvector(c, RasterFloat8));
    const RasterFloat8 dxf = (RasterFloat8)_mm256_maskz_mov_ps(kept, (__m256)__builtin_convertvector(dx, RasterFloat8));
    const RasterFloat8 dyf = (RasterFloat8)_mm256_maskz_mov_ps(kept, (__m256)__builtin_convertvector(dy, RasterFloat8));
    // Lanes z 0, w 1, u 2, v 3, r 4, g 5, b 6; the set-up's order is z, r,
    // g, b, w, u, v, each as c, dx, dy (dx from 8 on, dy from 16 on).
    const RasterFloat16 cdx = __builtin_shufflevector(cf, dxf, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const RasterFloat16 dy16 = __builtin_shufflevector(dyf, dyf, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    const RasterFloat16 first = __builtin_shufflevector(cdx, dy16, 0, 8, 16, 4, 12, 20, 5, 13, 21, 6, 14, 22, 1, 9, 17, 2);
    const RasterFloat16 rest = __builtin_shufflevector(cdx, dy16, 10, 18, 3, 11, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    float* out = &t.z.c;
    _mm512_storeu_ps(out, (__m512)first);
    _mm512_mask_storeu_ps(out + 16, 0x1F, (__m512)rest);
}

// The three edges at once, each of four 64-bit lanes (the last unused) the
// integer operations of SetUpEdgesOneByOne on one edge, laid out as the
// set-up's edges by two permutes and two stores.
static_assert(sizeof(Soft3DEdge) == 32 && offsetof(Soft3DTriangleSetup, edges) == 0);
static_assert(offsetof(Soft3DScreenVertex, X) == 0 && offsetof(Soft3DScreenVertex, Y) == 8);
__attribute__((always_inline)) inline void SetUpEdgesAtOnce(const Soft3DScreenVertex& a, const Soft3DScreenVertex* v1,
                                                            const Soft3DScreenVertex* v2, Soft3DTriangleSetup& t) {
    // Positions 0-3: v1's X and Y, then v2's; 4-5: a's.
    const __m256i first = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(&v2->X),
                                              reinterpret_cast<const __m128i*>(&v1->X));
    const __m256i third = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&a.X)));
    // Edge i runs from p = vertex i + 1 to q = vertex i + 2 (of a, v1, v2).
    const __m256i px = _mm256_permutex2var_epi64(first, _mm256_setr_epi64x(0, 2, 4, 4), third);
    const __m256i py = _mm256_permutex2var_epi64(first, _mm256_setr_epi64x(1, 3, 5, 5), third);
    const __m256i qx = _mm256_permutex2var_epi64(first, _mm256_setr_epi64x(2, 4, 0, 0), third);
    const __m256i qy = _mm256_permutex2var_epi64(first, _mm256_setr_epi64x(3, 5, 1, 1), third);
    const __m256i dx = _mm256_sub_epi64(qx, px), dy = _mm256_sub_epi64(qy, py);
    const __m256i eight = _mm256_set1_epi64x(8);
    const __m256i stepX = _mm256_slli_epi64(_mm256_sub_epi64(_mm256_setzero_si256(), dy), 4);
    const __m256i stepY = _mm256_slli_epi64(dx, 4);
    const __m256i origin = _mm256_sub_epi64(_mm256_mullo_epi64(dx, _mm256_sub_epi64(eight, py)),
                                            _mm256_mullo_epi64(dy, _mm256_sub_epi64(eight, px)));
    const __mmask8 topLeft = _mm256_cmplt_epi64_mask(dy, _mm256_setzero_si256()) |
                             (_mm256_cmpeq_epi64_mask(dy, _mm256_setzero_si256()) &
                              _mm256_cmpgt_epi64_mask(dx, _mm256_setzero_si256()));
    const __m256i bias = _mm256_maskz_set1_epi64(static_cast<__mmask8>(~topLeft), -1);
    // Positions 0-3 step x, 4-7 step y; 8-11 origin, 12-15 bias.
    const __m512i steps = _mm512_inserti64x4(_mm512_castsi256_si512(stepX), stepY, 1);
    const __m512i rest = _mm512_inserti64x4(_mm512_castsi256_si512(origin), bias, 1);
    auto* out = reinterpret_cast<int64_t*>(&t.edges[0]);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi64(steps, _mm512_setr_epi64(0, 4, 8, 12, 1, 5, 9, 13), rest));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8),
                        _mm512_castsi512_si256(_mm512_permutex2var_epi64(steps, _mm512_setr_epi64(2, 6, 10, 14, 0, 0, 0, 0), rest)));
}

bool SetUpTriangleAvx512(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b, const Soft3DScreenVertex& c,
                         const Rect& scissor, bool textured, Soft3DTriangleSetup& t) {
    return SetUpTriangle(a, b, c, scissor, textured, t, SetUpEdgesAtOnce, SetUpPlanesAtOnce);
}

// The hidden test of a triangle at most 32 pixels wide: one masked load
// and one compare for each two rows of its box (each row where it is wider
// than 16), every row looked at, without a branch a row.
bool SurelyHiddenAvx512(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b, const Soft3DScreenVertex& c,
                        const Rect& box, const Soft3DRasterState& s) {
    const int32_t width = box.right - box.left;
    if (width > 32) return false;
    const int32_t nearest = NearestPossibleDepth(a, b, c, box);
    if (nearest == 0) return false;
    // A stored depth at or beyond the nearest may let a pixel through.
    const __m512i limit = _mm512_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(nearest)));
    const uint8_t* depthAt = s.depthBits + static_cast<size_t>(box.top) * s.depthPitch + static_cast<size_t>(box.left) * 2;
    const size_t pitch = static_cast<size_t>(s.depthPitch);
    int32_t rows = box.bottom - box.top;
    uint32_t through = 0;
    if (width <= 16) {
        const uint32_t row = (1u << width) - 1;
        for (; rows >= 2; rows -= 2, depthAt += 2 * pitch) {
            const __m512i two = _mm512_inserti64x4(
                _mm512_castsi256_si512(_mm256_maskz_loadu_epi16(static_cast<__mmask16>(row), depthAt)),
                _mm256_maskz_loadu_epi16(static_cast<__mmask16>(row), depthAt + pitch), 1);
            through |= _mm512_mask_cmpge_epu16_mask(static_cast<__mmask32>(row | (row << 16)), two, limit);
        }
        if (rows == 1)
            through |= _mm512_mask_cmpge_epu16_mask(
                static_cast<__mmask32>(row), _mm512_maskz_loadu_epi16(static_cast<__mmask32>(row), depthAt), limit);
    } else {
        const auto columns = static_cast<__mmask32>(width == 32 ? ~0u : (1u << width) - 1);
        for (; rows > 0; --rows, depthAt += pitch)
            through |= _mm512_mask_cmpge_epu16_mask(columns, _mm512_maskz_loadu_epi16(columns, depthAt), limit);
    }
    return through == 0;
}
#pragma clang attribute pop
#endif

}  // namespace

Soft3DSetUpRoutine ChooseSoft3DSetUp(Soft3DRasterChoice choice) {
#if defined(TOVA_HAS_X86_VECTORS)
#if defined(SOFT3D_SET_UP_EIGHT_PLANES)
    // The edges' 64-bit products need AVX-512's doubleword and quadword set.
    static const bool avx512 = CpuHasAvx512(Cpu()) && (Cpu().extendedFeatures & kCpuExtendedAvx512Dq) != 0;
    if (choice == Soft3DRasterChoice::kBest && avx512) return &SetUpTriangleAvx512;
#undef SOFT3D_SET_UP_EIGHT_PLANES
#endif
    static const bool avx2 = CpuHasAvx2(Cpu());
    if ((choice == Soft3DRasterChoice::kBest || choice == Soft3DRasterChoice::kEightWide) && avx2)
        return &SetUpTriangleAvx2;
#endif
    (void)choice;
    return &SetUpTriangleBaseline;
}

bool SetUpSoft3DTriangle(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b, const Soft3DScreenVertex& c,
                         const Rect& scissor, bool textured, Soft3DTriangleSetup& t, Soft3DRasterChoice choice) {
    return ChooseSoft3DSetUp(choice)(a, b, c, scissor, textured, t);
}

namespace {

// Whether a state's draws take the lanes rather than the reference.
bool LanesFill(const Soft3DRasterState& s) {
    const bool powerOfTwo = (s.texWidth & (s.texWidth - 1)) == 0 && (s.texHeight & (s.texHeight - 1)) == 0;
    return !s.blend && (s.texBits == nullptr || powerOfTwo);
}

}  // namespace

Soft3DHiddenTest ChooseSoft3DHiddenTest(Soft3DRasterChoice choice) {
#if defined(TOVA_HAS_X86_VECTORS) && defined(__clang__)
    static const bool avx512 = CpuHasAvx512(Cpu());
    if (choice == Soft3DRasterChoice::kBest && avx512) return &SurelyHiddenAvx512;
#endif
    (void)choice;
    return nullptr;
}

Soft3DRasterRoutine ChooseSoft3DRaster(const Soft3DRasterState& s, Soft3DRasterChoice choice) {
    if (choice == Soft3DRasterChoice::kReference || !LanesFill(s)) return &ReferenceRaster;
#if defined(TOVA_HAS_X86_VECTORS)
#if defined(SOFT3D_EIGHT_LANES)
    static const bool avx2 = CpuHasAvx2(Cpu()), avx512 = CpuHasAvx512(Cpu());
    if (choice == Soft3DRasterChoice::kBest && avx512) return soft3d_lanes16::ChooseLanesRaster(s);
    if ((choice == Soft3DRasterChoice::kBest || choice == Soft3DRasterChoice::kEightWide) && avx2)
        return soft3d_lanes8::ChooseLanesRaster(s);
#undef SOFT3D_EIGHT_LANES
#endif
    return soft3d_lanes4::ChooseLanesRaster(s);
#else
    return &ReferenceRaster;
#endif
}

bool Soft3DDeferrable(const Soft3DRasterState& s) {
#if defined(TOVA_HAS_X86_VECTORS)
    // The resolve keeps a pixel's column and row in 16 bits each.
    return LanesFill(s) && s.targetWidth <= 65536 && s.targetHeight <= 65536;
#else
    (void)s;
    return false;
#endif
}

uint64_t ResolveSoft3DShading(Soft3DDeferral& deferral, const std::vector<Soft3DRasterState>& states,
                              const Soft3DBox& box, Soft3DRasterChoice choice) {
    if (box.left >= box.right || box.top >= box.bottom) return 0;
    if (choice == Soft3DRasterChoice::kReference) choice = Soft3DRasterChoice::kBest;
#if defined(TOVA_HAS_X86_VECTORS)
#if defined(SOFT3D_RESOLVE_WIDE)
    static const bool avx2 = CpuHasAvx2(Cpu()), avx512 = CpuHasAvx512(Cpu());
    if (choice == Soft3DRasterChoice::kBest && avx512) return soft3d_lanes16::ResolveShadingByPixels(deferral, states, box);
    if ((choice == Soft3DRasterChoice::kBest || choice == Soft3DRasterChoice::kEightWide) && avx2)
        return soft3d_lanes8::ResolveShadingByTiles(deferral, states, box);
#undef SOFT3D_RESOLVE_WIDE
#endif
    return soft3d_lanes4::ResolveShadingByTiles(deferral, states, box);
#else
    (void)deferral, (void)states, (void)choice;
    return 0;
#endif
}

}  // namespace platform
