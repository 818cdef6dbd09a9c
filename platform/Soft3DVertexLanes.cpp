/*
 * Transforms, lights and projects a draw's vertices with AVX-512, sixteen at a time, each vector
 * lane carrying one vertex. The entry point checks the processor, then hands the array to a loop
 * that cuts it into groups of sixteen and a masked remainder. Each group gathers its fields from
 * memory, works out clip position, colour, screen position and outcode in registers, and scatters
 * the results through aligned arrays into the caller's screen and code slots. Branches that differ
 * between vertices become masks, so both sides are computed and one is picked per lane. Builds
 * without clang or x86 vectors get an entry point that returns false.
 */
#include "platform/Soft3DVertexLanes.h"

#include "platform/Cpu.h"
#include "platform/VectorIntrinsics.h"

#include <cmath>
#include <cstring>

namespace platform {

#if defined(TOVA_HAS_X86_VECTORS) && defined(__clang__)

namespace {

#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512vl,avx512bw"))), apply_to = function)
// That set brings fused multiply-add, which would round differently from
// the device's one-at-a-time work: no contraction here.
#pragma clang fp contract(off)

typedef float F __attribute__((vector_size(64)));
typedef int32_t I __attribute__((vector_size(64)));

// Picks bit by bit, so a NaN or infinity computed in the lane that is not chosen leaves no trace.
// The divisions by zero below depend on that.
inline F LaneSelect(I mask, F yes, F no) { return (F)((mask & (I)yes) | (~mask & (I)no)); }
// One bit per lane, lane 0 lowest: a true lane holds -1, so testing for "below zero" collects the
// mask.
inline int Bits(I mask) { return _mm512_cmplt_epi32_mask((__m512i)mask, _mm512_setzero_si512()); }

// As the device clamps: NaN as 0.
inline F LaneClamp01(F v) { return LaneSelect(v > 0.0f, LaneSelect(v > 1.0f, F{} + 1.0f, v), F{}); }

// Up to sixteen vertices (`live` lanes) from `in`.
void ProjectSixteen(const Soft3DVertex* in, __mmask16 live, int count, const Soft3DVertexJob& job,
                    Soft3DScreenVertex* screen, uint8_t* codes) {
    // The vertex is read as eight packed floats: position at 0 to 2, normal at 3 to 5, texture
    // coordinates at 6 and 7. Field 3 of lane 2 is therefore float 2 * 8 + 3 = 19. A change to the
    // layout of Soft3DVertex must be matched here.
    const I lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const auto* base = reinterpret_cast<const float*>(in);
    auto field = [&](int k) {
        // Lanes outside `live` are not read and come back as 0, so a short last group does not
        // touch memory past the array.
        return (F)_mm512_mask_i32gather_ps(_mm512_setzero_ps(), live, (__m512i)(lane * 8 + k), base, 4);
    };
    const F x = field(0), y = field(1), z = field(2);
    const auto& t = job.toClip;
    // Row vector times matrix, with the translation in row 3. The order of the additions is part
    // of the result: regrouping them could change the last bit.
    const F cx = x * t[0][0] + y * t[1][0] + z * t[2][0] + t[3][0];
    const F cy = x * t[0][1] + y * t[1][1] + z * t[2][1] + t[3][1];
    const F cz = x * t[0][2] + y * t[1][2] + z * t[2][2] + t[3][2];
    const F cw = x * t[0][3] + y * t[1][3] + z * t[2][3] + t[3][3];

    F r = {}, g = {}, b = {};
    if (job.colour == Soft3DVertexJob::Colour::White) {
        r = g = b = F{} + 1.0f;
    } else if (job.colour == Soft3DVertexJob::Colour::Lit) {
        const F nx = field(3), ny = field(4), nz = field(5);
        const auto& w = job.world;
        F n0 = nx * w[0][0] + ny * w[1][0] + nz * w[2][0];
        F n1 = nx * w[0][1] + ny * w[1][1] + nz * w[2][1];
        F n2 = nx * w[0][2] + ny * w[1][2] + nz * w[2][2];
        const F length = (F)_mm512_sqrt_ps((__m512)(n0 * n0 + n1 * n1 + n2 * n2));
        // A normal of zero length stays zero; its dot product with a light is then 0, which counts
        // as unlit, so the vertex keeps the base colour.
        const I positive = length > 0.0f;
        n0 = LaneSelect(positive, n0 / length, n0);
        n1 = LaneSelect(positive, n1 / length, n1);
        n2 = LaneSelect(positive, n2 / length, n2);
        // Light is summed without limits and clamped once after the last light, so 0.2 of base
        // plus 0.9 of light is 1.1 until the end and 1.0 after it.
        r = F{} + job.base[0], g = F{} + job.base[1], b = F{} + job.base[2];
        // The vertex in the world, for point and spot lights.
        F px = {}, py = {}, pz = {};
        // The flag has to be set whenever a light is neither directional nor parallel point;
        // otherwise the position stays at 0 and such lights would be measured from the world's
        // origin.
        if (job.positional) {
            px = x * w[0][0] + y * w[1][0] + z * w[2][0] + w[3][0];
            py = x * w[0][1] + y * w[1][1] + z * w[2][1] + w[3][1];
            pz = x * w[0][2] + y * w[1][2] + z * w[2][2] + w[3][2];
        }
        for (size_t i = 0; i < job.lights; ++i) {
            const Soft3DLight& light = job.sources[i];
            // These kinds have one direction for the whole draw, already prepared in the job, so
            // distance, range and attenuation do not enter.
            if (light.kind == Soft3DLightKind::Directional || light.kind == Soft3DLightKind::ParallelPoint) {
                const float* l = job.toLight[i];
                const F ndl = n0 * l[0] + n1 * l[1] + n2 * l[2];
                const I lit = ~(ndl <= 0.0f);  // NaN lights too, as one at a time
                r = LaneSelect(lit, r + job.lightColour[i][0] * ndl, r);
                g = LaneSelect(lit, g + job.lightColour[i][1] * ndl, g);
                b = LaneSelect(lit, b + job.lightColour[i][2] * ndl, b);
                continue;
            }
            F l0 = light.position[0] - px, l1 = light.position[1] - py, l2 = light.position[2] - pz;
            const F d = (F)_mm512_sqrt_ps((__m512)(l0 * l0 + l1 * l1 + l2 * l2));
            // Written as "not beyond the range", so a lane whose distance is NaN stays on.
            I on = ~(d > light.range);
            const I away = d > 0.0f;
            l0 = LaneSelect(away, l0 / d, l0);
            l1 = LaneSelect(away, l1 / d, l1);
            l2 = LaneSelect(away, l2 / d, l2);
            // The quadratic falloff over distance divides the light. Where it is not positive the
            // weight stays 1 instead of becoming infinite or negative.
            const F a = light.attenuation0 + light.attenuation1 * d + light.attenuation2 * d * d;
            F scale = LaneSelect(a > 0.0f, 1.0f / a, F{} + 1.0f);
            if (light.kind == Soft3DLightKind::Spot) {
                const float* axis = job.axis[i];
                const float inner = job.inner[i], outer = job.outer[i];
                // Cosine of the angle between the spot's axis and the line from the light to the
                // vertex; the sign turns because l points towards the light. Larger means nearer
                // the axis, so at or below `outer` is outside the cone.
                const F rho = -(l0 * axis[0] + l1 * axis[1] + l2 * axis[2]);
                on &= ~(rho <= outer);
                // Between the cones a falloff other than 0 weighs the light
                // by a power, lane by lane (a falloff of 0 weighs it by 1).
                const I between = on & (rho <= inner);
                // The test on `inner > outer` keeps the divisor above 0, and the lanes are spilled
                // to memory only if at least one needs the power. With inner 0.9, outer 0.7,
                // falloff 2 and rho 0.8 the weight is (0.1 / 0.2) squared, 0.25.
                if (inner > outer && light.falloff != 0.0f && Bits(between) != 0) {
                    alignas(64) float rhos[16], scales[16];
                    _mm512_store_ps(rhos, (__m512)rho);
                    _mm512_store_ps(scales, (__m512)scale);
                    for (int k = 0, bits = Bits(between); k < 16; ++k)
                        if (bits & (1 << k)) scales[k] *= std::pow((rhos[k] - outer) / (inner - outer), light.falloff);
                    scale = (F)_mm512_load_ps(scales);
                }
            }
            const F ndl = n0 * l0 + n1 * l1 + n2 * l2;
            const I lit = on & ~(ndl <= 0.0f);
            const F k = ndl * scale;
            r = LaneSelect(lit, r + job.lightColour[i][0] * k, r);
            g = LaneSelect(lit, g + job.lightColour[i][1] * k, g);
            b = LaneSelect(lit, b + job.lightColour[i][2] * k, b);
        }
        r = LaneClamp01(r), g = LaneClamp01(g), b = LaneClamp01(b);
    }

    // A cw of 0 gives an infinity here without trapping; the onScreen test below flags that lane.
    const F invW = 1.0f / cw;
    const F sx = job.left + (cx * invW + 1.0f) * job.halfWidth;
    // Clip space has y upwards and the screen downwards, hence the subtraction: cy / cw of 1 lands
    // on `top`.
    const F sy = job.top + (1.0f - cy * invW) * job.halfHeight;
    const F sz = cz * invW;
    auto magnitude = [](F v) { return (F)((I)v & 0x7FFFFFFF); };
    // All comparisons are false for NaN, so a NaN position fails and gets the not-on-screen bit.
    const I onScreen = (cw > 1e-30f) & (magnitude(sx) < kSoft3DScreenLimit) & (magnitude(sy) < kSoft3DScreenLimit) &
                       (magnitude(sz) < __builtin_inff());
    // Rounded to the nearest as lrint() does; within the limit they fit.
    const I sxFixed = (I)_mm512_cvtps_epi32((__m512)(sx * 16.0f));
    const I syFixed = (I)_mm512_cvtps_epi32((__m512)(sy * 16.0f));
    // The float position is taken back from the sixteenths, so both forms name the same point:
    // 10.53 becomes 168 sixteenths and then 10.5.
    const F fx = __builtin_convertvector(sxFixed, F) / 16.0f, fy = __builtin_convertvector(syFixed, F) / 16.0f;
    const F uw = field(6) * invW, vw = field(7) * invW;
    I code = ~onScreen & kSoft3DNotOnScreen;
    if (job.outcodes) {
        // Each comparison is all ones or zero, so the AND leaves just its plane's bit. With cw 2
        // and cx 3, cw - cx is -1 and bit 8 is set.
        code |= (cz < 0.0f) & 1;
        code |= ((cw - cz) < 0.0f) & 2;
        code |= ((cx + cw) < 0.0f) & 4;
        code |= ((cw - cx) < 0.0f) & 8;
        code |= ((cy + cw) < 0.0f) & 16;
        code |= ((cw - cy) < 0.0f) & 32;
    }

    // Out through memory: a lane read straight from a register costs a
    // shuffle each.
    alignas(64) int32_t fixed[2][16], codeOut[16];
    alignas(64) float out[9][16];
    _mm512_store_si512(fixed[0], (__m512i)sxFixed);
    _mm512_store_si512(fixed[1], (__m512i)syFixed);
    _mm512_store_si512(codeOut, (__m512i)code);
    const F fields[9] = {fx, fy, sz, invW, uw, vw, r, g, b};
    for (int f = 0; f < 9; ++f) _mm512_store_ps(out[f], (__m512)fields[f]);
    // Stops at `count`, so the caller's arrays need no padding to a multiple of sixteen.
    for (int k = 0; k < count; ++k) {
        codes[k] = static_cast<uint8_t>(codeOut[k]);
        Soft3DScreenVertex& o = screen[k];
        o.X = fixed[0][k];
        o.Y = fixed[1][k];
        o.fx = out[0][k], o.fy = out[1][k];
        o.z = out[2][k], o.invW = out[3][k], o.uw = out[4][k], o.vw = out[5][k];
        o.r = out[6][k], o.g = out[7][k], o.b = out[8][k];
    }
}

void ProjectAll(const Soft3DVertex* in, uint32_t count, const Soft3DVertexJob& job, Soft3DScreenVertex* screen,
                uint8_t* codes) {
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16) ProjectSixteen(in + i, 0xFFFF, 16, job, screen + i, codes + i);
    // The remainder is 1 to 15, so the shift stays in range: of 20 vertices the last 4 run with
    // mask 0xF.
    if (i < count) {
        const int left = static_cast<int>(count - i);
        ProjectSixteen(in + i, static_cast<__mmask16>((1u << left) - 1), left, job, screen + i, codes + i);
    }
}

#pragma clang attribute pop

}  // namespace

bool Soft3DProjectVertexLanes(const Soft3DVertex* in, uint32_t count, const Soft3DVertexJob& job,
                              Soft3DScreenVertex* screen, uint8_t* codes) {
    // Asked once and kept. This function lies outside the region compiled for AVX-512, so it can
    // run on a processor lacking it; ProjectAll must not be reached before this test.
    static const bool avx512 = CpuHasAvx512(Cpu());
    if (!avx512) return false;
    ProjectAll(in, count, job, screen, codes);
    return true;
}

#else

bool Soft3DProjectVertexLanes(const Soft3DVertex*, uint32_t, const Soft3DVertexJob&, Soft3DScreenVertex*, uint8_t*) {
    return false;
}

#endif

}  // namespace platform
