#include "platform/Soft3DDeviceRaster.h"

#include "platform/VectorIntrinsics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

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
    const float ax = std::clamp(fu - static_cast<float>(iu), 0.0f, 1.0f);
    const float ay = std::clamp(fv - static_cast<float>(iv), 0.0f, 1.0f);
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

// Four pixels a step in SSE2, the floor of every x86-64 processor. Each
// lane runs the reference routine's float operations in its order (no
// fused multiply-add), so the lanes give the reference's bits.

inline __m128 FourClamp01(__m128 v) {
    // Lanes not above 0, NaN among them, become 0; then at most 1.
    return _mm_and_ps(_mm_cmpgt_ps(v, _mm_setzero_ps()), _mm_min_ps(v, _mm_set1_ps(1.0f)));
}

// int(clamp01(v) * scale + 0.5), as the reference converts colours and depth.
inline __m128i FourToInt(__m128 v, float scale) {
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(FourClamp01(v), _mm_set1_ps(scale)), _mm_set1_ps(0.5f)));
}

// floor(t) wrapped by mask, or 0 where |t| is not below 1e9 (NaN too).
inline __m128i FourFloorWrap(__m128 t, __m128i mask) {
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), t);
    const __m128 usable = _mm_cmplt_ps(magnitude, _mm_set1_ps(1e9f));
    __m128i i = _mm_cvttps_epi32(t);
    // Truncation rounds negative fractions up: one less there.
    i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), t)));
    return _mm_and_si128(_mm_and_si128(i, _mm_castps_si128(usable)), mask);
}

// x / 255 for 0 <= x <= 255 * 255 + 127, exactly.
inline __m128i FourDiv255(__m128i x) {
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_set1_epi32(1)), _mm_srli_epi32(x, 8)), 8);
}

// (a * b + 127) / 255 for 0..255 lanes.
inline __m128i FourModulate(__m128i a, __m128i b) {
    return FourDiv255(_mm_add_epi32(_mm_madd_epi16(a, b), _mm_set1_epi32(127)));
}

// Four 32-bit lanes of 0..65535 as four 16-bit values in the low half.
inline __m128i FourNarrow(__m128i v) {
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(v, _mm_set1_epi32(0x8000)), _mm_setzero_si128());
    return _mm_add_epi16(packed, _mm_set1_epi16(static_cast<short>(0x8000)));
}

// Four 16-bit values from a row, as 32-bit lanes; `count` of them when the
// row ends within the four.
inline __m128i FourLoad(const uint16_t* p, int count) {
    uint64_t bits = 0;
    if (count >= 4)
        std::memcpy(&bits, p, 8);
    else
        for (int k = 0; k < count; ++k) bits |= static_cast<uint64_t>(p[k]) << (16 * k);
    return _mm_unpacklo_epi16(_mm_cvtsi64_si128(static_cast<long long>(bits)), _mm_setzero_si128());
}

inline void FourStore(uint16_t* p, int count, __m128i v) {
    const uint64_t bits = static_cast<uint64_t>(_mm_cvtsi128_si64(FourNarrow(v)));
    if (count >= 4)
        std::memcpy(p, &bits, 8);
    else
        for (int k = 0; k < count; ++k) p[k] = static_cast<uint16_t>(bits >> (16 * k));
}

inline __m128i FourSelect(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

inline __m128 FourPlane(float rowBase, float dx, __m128 xf) {
    return _mm_add_ps(_mm_set1_ps(rowBase), _mm_mul_ps(_mm_set1_ps(dx), xf));
}

// Whether the three edges stay within 32 bits over the box (plus the
// block that may overhang its right side), so lanes can step them.
bool EdgesFit32(const Soft3DTriangleSetup& t, int32_t base[3]) {
    const int64_t width = t.x1 - t.x0 + 4, height = t.y1 - t.y0;
    for (int i = 0; i < 3; ++i) {
        const Soft3DEdge& e = t.edges[i];
        const int64_t at = e.At(t.x0, t.y0);
        const int64_t reach = std::abs(at) + std::abs(e.stepX) * width + std::abs(e.stepY) * height;
        if (reach >= (int64_t{1} << 30)) return false;
        base[i] = static_cast<int32_t>(at);
    }
    return true;
}

template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite, bool Is565>
void FourRaster(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, Soft3DBox& box) {
    int32_t edgeBase[3] = {0, 0, 0};
    // Narrow triangles test each pixel's edges in the lanes; wide ones (or
    // ones too large for 32-bit edges) find each row's run first.
    const bool lanesTestEdges = EdgesFit32(t, edgeBase) && t.x1 - t.x0 <= 24;
    const __m128i laneIndex = _mm_setr_epi32(0, 1, 2, 3);
    __m128i edgeLanes[3];
    int32_t edgeStepX[3] = {0, 0, 0}, edgeStepY[3] = {0, 0, 0};
    if (lanesTestEdges)
        for (int i = 0; i < 3; ++i) {
            edgeStepX[i] = static_cast<int32_t>(t.edges[i].stepX);
            edgeStepY[i] = static_cast<int32_t>(t.edges[i].stepY);
            edgeLanes[i] = _mm_setr_epi32(0, edgeStepX[i], 2 * edgeStepX[i], 3 * edgeStepX[i]);
        }
    const __m128i texWrapX = _mm_set1_epi32(s.texWidth - 1), texWrapY = _mm_set1_epi32(s.texHeight - 1);
    const __m128 texWidth = _mm_set1_ps(static_cast<float>(s.texWidth));
    const __m128 texHeight = _mm_set1_ps(static_cast<float>(s.texHeight));
    const __m128i low5 = _mm_set1_epi32(0x1F), low6 = _mm_set1_epi32(0x3F);
    for (int32_t y = t.y0; y < t.y1; ++y) {
        int32_t start = t.x0, end = t.x1;
        if (!lanesTestEdges) {
            RasterRowRun(t, y, start, end);
            if (start >= end) continue;
        }
        int32_t edgeRow[3];
        for (int i = 0; i < 3; ++i) edgeRow[i] = edgeBase[i] + edgeStepY[i] * (y - t.y0);
        const float rz = t.z.Row(y), rr = t.r.Row(y), rg = t.g.Row(y), rb = t.b.Row(y);
        float rw = 0.0f, ru = 0.0f, rv = 0.0f;
        if constexpr (Textured) rw = t.w.Row(y), ru = t.u.Row(y), rv = t.v.Row(y);
        uint16_t* colorRow = reinterpret_cast<uint16_t*>(s.colorBits + static_cast<size_t>(y) * s.colorPitch);
        uint16_t* depthRow = nullptr;
        if constexpr (DepthTest || DepthWrite)
            depthRow = reinterpret_cast<uint16_t*>(s.depthBits + static_cast<size_t>(y) * s.depthPitch);
        int32_t first = INT_MAX, last = INT_MIN;
        for (int32_t x = start; x < end; x += 4) {
            const __m128i xs = _mm_add_epi32(_mm_set1_epi32(x), laneIndex);
            __m128i inside = _mm_cmplt_epi32(xs, _mm_set1_epi32(end));
            if (lanesTestEdges)
                for (int i = 0; i < 3; ++i) {
                    const __m128i e = _mm_add_epi32(_mm_set1_epi32(edgeRow[i] + edgeStepX[i] * (x - t.x0)), edgeLanes[i]);
                    inside = _mm_and_si128(inside, _mm_cmpgt_epi32(e, _mm_set1_epi32(-1)));
                }
            if (_mm_movemask_ps(_mm_castsi128_ps(inside)) == 0) continue;
            const int lanes = s.targetWidth - x;  // at least 1; fewer than 4 at the target's right side
            const __m128 xf = _mm_cvtepi32_ps(xs);
            const __m128i depth = FourToInt(FourPlane(rz, t.z.dx, xf), 65535.0f);
            __m128i oldDepth = _mm_setzero_si128();
            if constexpr (DepthTest || DepthWrite) oldDepth = FourLoad(depthRow + x, lanes);
            if constexpr (DepthTest) {
                inside = _mm_andnot_si128(_mm_cmpgt_epi32(depth, oldDepth), inside);
                if (_mm_movemask_ps(_mm_castsi128_ps(inside)) == 0) continue;
            }
            __m128i red = FourToInt(FourPlane(rr, t.r.dx, xf), 255.0f);
            __m128i green = FourToInt(FourPlane(rg, t.g.dx, xf), 255.0f);
            __m128i blue = FourToInt(FourPlane(rb, t.b.dx, xf), 255.0f);
            if constexpr (Textured) {
                const __m128 w = FourPlane(rw, t.w.dx, xf);
                const __m128 inv = _mm_and_ps(_mm_cmpneq_ps(w, _mm_setzero_ps()), _mm_div_ps(_mm_set1_ps(1.0f), w));
                const __m128 u = _mm_mul_ps(_mm_mul_ps(FourPlane(ru, t.u.dx, xf), inv), texWidth);
                const __m128 v = _mm_mul_ps(_mm_mul_ps(FourPlane(rv, t.v.dx, xf), inv), texHeight);
                alignas(16) int32_t tx[4], ty[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(tx), FourFloorWrap(u, texWrapX));
                _mm_store_si128(reinterpret_cast<__m128i*>(ty), FourFloorWrap(v, texWrapY));
                auto texel = [&](int k) {
                    return static_cast<int>(*reinterpret_cast<const uint16_t*>(
                        s.texBits + static_cast<size_t>(ty[k]) * s.texPitch + static_cast<size_t>(tx[k]) * 2));
                };
                const __m128i p = _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3));
                const __m128i r5 = _mm_and_si128(_mm_srli_epi32(p, 11), low5);
                const __m128i g6 = _mm_and_si128(_mm_srli_epi32(p, 5), low6);
                const __m128i b5 = _mm_and_si128(p, low5);
                const __m128i texRed = _mm_or_si128(_mm_slli_epi32(r5, 3), _mm_srli_epi32(r5, 2));
                const __m128i texGreen = _mm_or_si128(_mm_slli_epi32(g6, 2), _mm_srli_epi32(g6, 4));
                const __m128i texBlue = _mm_or_si128(_mm_slli_epi32(b5, 3), _mm_srli_epi32(b5, 2));
                if constexpr (Modulate) {
                    red = FourModulate(texRed, red);
                    green = FourModulate(texGreen, green);
                    blue = FourModulate(texBlue, blue);
                } else {
                    red = texRed, green = texGreen, blue = texBlue;
                }
            }
            __m128i colour;
            if constexpr (Is565)
                colour = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(red, 3), 11),
                                                   _mm_slli_epi32(_mm_srli_epi32(green, 2), 5)),
                                      _mm_srli_epi32(blue, 3));
            else
                colour = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(red, 3), 10),
                                                   _mm_slli_epi32(_mm_srli_epi32(green, 3), 5)),
                                      _mm_srli_epi32(blue, 3));
            FourStore(colorRow + x, lanes, FourSelect(inside, colour, FourLoad(colorRow + x, lanes)));
            if constexpr (DepthWrite) FourStore(depthRow + x, lanes, FourSelect(inside, depth, oldDepth));
            const int bits = _mm_movemask_ps(_mm_castsi128_ps(inside));
            first = std::min(first, x + __builtin_ctz(static_cast<unsigned>(bits)));
            last = x + 31 - __builtin_clz(static_cast<unsigned>(bits));
        }
        if (first <= last) GrowBox(box, y, first, last);
    }
}

template <bool Textured, bool Modulate, bool DepthTest, bool DepthWrite>
Soft3DRasterRoutine FourRasterFor(bool is565) {
    return is565 ? &FourRaster<Textured, Modulate, DepthTest, DepthWrite, true>
                 : &FourRaster<Textured, Modulate, DepthTest, DepthWrite, false>;
}

template <bool Textured, bool Modulate, bool DepthTest>
Soft3DRasterRoutine FourRasterFor(bool depthWrite, bool is565) {
    return depthWrite ? FourRasterFor<Textured, Modulate, DepthTest, true>(is565)
                      : FourRasterFor<Textured, Modulate, DepthTest, false>(is565);
}

template <bool Textured, bool Modulate>
Soft3DRasterRoutine FourRasterFor(bool depthTest, bool depthWrite, bool is565) {
    return depthTest ? FourRasterFor<Textured, Modulate, true>(depthWrite, is565)
                     : FourRasterFor<Textured, Modulate, false>(depthWrite, is565);
}

#endif

}  // namespace

bool SetUpSoft3DTriangle(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b0, const Soft3DScreenVertex& c0,
                         const Rect& scissor, bool textured, Soft3DTriangleSetup& t) {
    const Soft3DScreenVertex* v1 = &b0;
    const Soft3DScreenVertex* v2 = &c0;
    const int64_t area = (v1->X - a.X) * (v2->Y - a.Y) - (v2->X - a.X) * (v1->Y - a.Y);
    if (area == 0) return false;
    if (area < 0) std::swap(v1, v2);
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

    const int64_t minX = std::min({a.X, v1->X, v2->X}), maxX = std::max({a.X, v1->X, v2->X});
    const int64_t minY = std::min({a.Y, v1->Y, v2->Y}), maxY = std::max({a.Y, v1->Y, v2->Y});
    t.x0 = static_cast<int32_t>(std::max<int64_t>(minX >> 4, scissor.left));
    t.x1 = static_cast<int32_t>(std::min<int64_t>((maxX >> 4) + 1, scissor.right));
    t.y0 = static_cast<int32_t>(std::max<int64_t>(minY >> 4, scissor.top));
    t.y1 = static_cast<int32_t>(std::min<int64_t>((maxY >> 4) + 1, scissor.bottom));
    if (t.x0 >= t.x1 || t.y0 >= t.y1) return false;

    // Attribute planes, set up in double from the snapped positions.
    const double ax = a.fx, ay = a.fy;
    const double e1x = v1->fx - ax, e1y = v1->fy - ay, e2x = v2->fx - ax, e2y = v2->fy - ay;
    const double inverseDet = 1.0 / (e1x * e2y - e2x * e1y);
    auto plane = [&](float f0, float f1, float f2) {
        const double d1 = f1 - f0, d2 = f2 - f0;
        const double dx = (d1 * e2y - d2 * e1y) * inverseDet, dy = (d2 * e1x - d1 * e2x) * inverseDet;
        return Soft3DPlane{static_cast<float>(f0 + dx * (0.5 - ax) + dy * (0.5 - ay)), static_cast<float>(dx),
                           static_cast<float>(dy)};
    };
    t.z = plane(a.z, v1->z, v2->z);
    t.r = plane(a.r, v1->r, v2->r);
    t.g = plane(a.g, v1->g, v2->g);
    t.b = plane(a.b, v1->b, v2->b);
    if (textured) {
        t.w = plane(a.invW, v1->invW, v2->invW);
        t.u = plane(a.uw, v1->uw, v2->uw);
        t.v = plane(a.vw, v1->vw, v2->vw);
    } else {
        t.w = t.u = t.v = Soft3DPlane{0.0f, 0.0f, 0.0f};
    }
    return true;
}

Soft3DRasterRoutine Soft3DReferenceRaster() { return &ReferenceRaster; }

Soft3DRasterRoutine ChooseSoft3DRaster(const Soft3DRasterState& s) {
#if defined(TOVA_HAS_X86_VECTORS)
    const bool textured = s.texBits != nullptr;
    const bool powerOfTwo = (s.texWidth & (s.texWidth - 1)) == 0 && (s.texHeight & (s.texHeight - 1)) == 0;
    if (s.blend || (textured && (s.linearFilter || !powerOfTwo))) return &ReferenceRaster;
    const bool is565 = s.layout == PixelLayout::Rgb565;
    if (!textured) return FourRasterFor<false, false>(s.depthTest, s.depthWrite, is565);
    return s.modulate ? FourRasterFor<true, true>(s.depthTest, s.depthWrite, is565)
                      : FourRasterFor<true, false>(s.depthTest, s.depthWrite, is565);
#else
    (void)s;
    return &ReferenceRaster;
#endif
}

}  // namespace platform
