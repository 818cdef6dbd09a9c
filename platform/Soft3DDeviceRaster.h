// The software 3D device's rasteriser: a triangle set up once (fixed-point
// edges, float attribute planes, the box it may touch) filled by a routine
// chosen once per draw from the device's state. The common states (either
// filter) run four, eight or sixteen pixels a step; blending and textures
// whose sides are not powers of two take the pixel-by-pixel routine. All evaluate
// every attribute with the same operations in the same order, so which one runs
// never changes a pixel.
#pragma once

#include "platform/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

// An attribute over the triangle as value = c + dx * px + dy * py at the
// centre of pixel (px, py): each row starts from Row(y), each pixel adds
// dx * px to it.
struct Soft3DPlane {
    float c, dx, dy;
    float Row(int32_t y) const { return c + dy * static_cast<float>(y); }
    float At(float rowBase, int32_t x) const { return rowBase + dx * static_cast<float>(x); }
};

// Edge i runs opposite vertex i; a pixel is inside when every edge's value
// plus its bias is not negative (the bias of -1 keeps right and bottom edges
// out, the top-left rule).
struct Soft3DEdge {
    int64_t stepX, stepY, origin;  // origin: the value at the centre of pixel (0, 0)
    int64_t bias;
    int64_t At(int32_t x, int32_t y) const { return origin + stepY * y + stepX * x + bias; }
};

// A projected vertex: its snapped position and what it carries.
struct Soft3DScreenVertex {
    int64_t X, Y;  // 28.4 fixed point
    float fx, fy;  // the same in pixels
    float z, invW, uw, vw, r, g, b;
};

struct Soft3DTriangleSetup {
    Soft3DEdge edges[3];
    int32_t x0, x1, y0, y1;  // the pixels whose centres lie within the vertices' box, within the scissor
    // The vertices' box is under 128 pixels each way: every edge value over
    // the box (and the rows and columns a fill steps past it) is far within
    // 32 bits.
    bool small;
    Soft3DPlane z, r, g, b;
    Soft3DPlane w, u, v;  // 1/w, u/w and v/w; set only when texturing
};

// What a deferred fill keeps of a triangle that wrote a pixel, to shade it
// once the scene is done: its colour and texture planes and which of the
// deferred draws' states it was drawn with.
struct Soft3DShadeRecord {
    Soft3DPlane r, g, b, w, u, v;
    uint32_t state;
};

// Where a deferred fill writes instead of colours: each pixel's last
// triangle, as its record's index plus one (0 for none), `idPitch` entries
// a row; and the records. The fill records a triangle on its first pixel.
struct Soft3DDeferral {
    uint32_t* ids = nullptr;
    int32_t idPitch = 0;
    uint32_t state = 0;  // of the draw being filled
    // Room for a record more than `count` before each triangle's fill (the
    // fill writes one without a call, which would cost it its registers).
    Soft3DShadeRecord* records = nullptr;
    uint32_t count = 0;
    uint64_t fragments = 0;  // ids written, over and over the same pixels or not
    // The resolve's own room, kept from scene to scene.
    std::vector<uint32_t> starts, places;
    uint32_t Record(const Soft3DTriangleSetup& t) {
        records[count] = {t.r, t.g, t.b, t.w, t.u, t.v, state};
        return ++count;
    }
};

// What a draw fills with, fixed for the whole draw.
struct Soft3DRasterState {
    PixelLayout layout = PixelLayout::Rgb565;
    uint8_t* colorBits = nullptr;
    int32_t colorPitch = 0;
    int32_t targetWidth = 0, targetHeight = 0;
    uint8_t* depthBits = nullptr;  // null without a depth surface
    int32_t depthPitch = 0;
    const uint8_t* texBits = nullptr;  // null without a texture
    int32_t texPitch = 0;
    int texWidth = 0, texHeight = 0;
    bool linearFilter = false;
    bool modulate = true;
    bool blend = false;
    bool depthTest = false;  // only with a depth surface
    bool depthWrite = false;
    // Set, the fill tests and writes depth as ever but writes each pixel's
    // triangle here rather than its colour.
    Soft3DDeferral* deferral = nullptr;
};

// The pixels a triangle wrote, grown by each routine.
struct Soft3DBox {
    int32_t left, top, right, bottom;
};

using Soft3DRasterRoutine = void (*)(const Soft3DTriangleSetup& t, const Soft3DRasterState& s, Soft3DBox& box);

// The best set the processor runs (sixteen lanes where it has AVX-512, else
// eight in AVX2, else four), the AVX2 eight-lane set even where AVX-512 runs
// (four lanes without AVX2), the four-lane set even where a wider one runs,
// or the pixel-by-pixel reference every state can use and the others are
// held to.
enum class Soft3DRasterChoice { kBest, kEightWide, kFourWide, kReference };
// Edges, box and planes of one triangle, once; false when it has no area or
// no pixel of the scissor can be inside (a box of a few pixels has each
// pixel's centre tested against the edges). The planes of 1/w, u/w and v/w only
// when `textured` (else zero). In the processor's widest registers (all
// seven planes in one and the three edges in another where AVX-512 runs),
// in AVX2's for kEightWide, or in plain code for the others: the tests hold
// them all to the same bits.
bool SetUpSoft3DTriangle(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b, const Soft3DScreenVertex& c,
                         const Rect& scissor, bool textured, Soft3DTriangleSetup& t,
                         Soft3DRasterChoice choice = Soft3DRasterChoice::kBest);
// The set-up SetUpSoft3DTriangle runs for `choice`, for a caller that sets
// up many triangles.
using Soft3DSetUpRoutine = bool (*)(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b,
                                    const Soft3DScreenVertex& c, const Rect& scissor, bool textured,
                                    Soft3DTriangleSetup& t);
Soft3DSetUpRoutine ChooseSoft3DSetUp(Soft3DRasterChoice choice = Soft3DRasterChoice::kBest);
Soft3DRasterRoutine ChooseSoft3DRaster(const Soft3DRasterState& state,
                                       Soft3DRasterChoice choice = Soft3DRasterChoice::kBest);

// The pixels whose centres lie within the box of a, b and c, within
// `scissor` (empty when none do): the only ones the fills can give the
// triangle.
inline Rect Soft3DCentreBox(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b, const Soft3DScreenVertex& c,
                            const Rect& scissor) {
    const int64_t minX = std::min(a.X, std::min(b.X, c.X)), maxX = std::max(a.X, std::max(b.X, c.X));
    const int64_t minY = std::min(a.Y, std::min(b.Y, c.Y)), maxY = std::max(a.Y, std::max(b.Y, c.Y));
    return {static_cast<int32_t>(std::max<int64_t>((minX + 7) >> 4, scissor.left)),
            static_cast<int32_t>(std::max<int64_t>((minY + 7) >> 4, scissor.top)),
            static_cast<int32_t>(std::min<int64_t>(((maxX - 8) >> 4) + 1, scissor.right)),
            static_cast<int32_t>(std::min<int64_t>(((maxY - 8) >> 4) + 1, scissor.bottom))};
}

// The least depth (as the fills convert depths, 0 to 65535) that any fill
// gives a pixel of `box` inside a, b, c, or 0 where that cannot be told (no
// area, a depth that is not a number). Inside the triangle the exact plane
// through its vertices lies between their depths; the fills' plane differs
// from it only by the float roundings of its set-up and evaluation, each
// under a unit in the last place of the plane's terms at the box's
// farthest pixel, a few dozen at most in all. Those terms are bounded here
// from the vertices, and the roundings taken many times over.
__attribute__((always_inline)) inline int32_t NearestPossibleDepth(const Soft3DScreenVertex& a,
                                                                   const Soft3DScreenVertex& b,
                                                                   const Soft3DScreenVertex& c, const Rect& box) {
    const int64_t area = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
    if (area == 0 || !(std::isfinite(a.z) && std::isfinite(b.z) && std::isfinite(c.z))) return 0;
    const float det = std::fabs(static_cast<float>(area)) * (1.0f / 256);  // in pixels
    const float depth = std::max(std::fabs(a.z), std::max(std::fabs(b.z), std::fabs(c.z)));
    const float least = std::min(a.z, std::min(b.z, c.z)), spread = std::max(a.z, std::max(b.z, c.z)) - least;
    const float across = std::max(std::max(std::fabs(b.fx - a.fx), std::fabs(b.fy - a.fy)),
                                  std::max(std::fabs(c.fx - a.fx), std::fabs(c.fy - a.fy)));
    const int32_t corner = std::max(std::max(std::abs(box.left), std::abs(box.right)),
                                    std::max(std::abs(box.top), std::abs(box.bottom)));
    const float far = std::max(std::max(std::fabs(a.fx), std::fabs(a.fy)), static_cast<float>(corner)) + 1;
    // Each slope is at most the depths' spread over both other vertices'
    // reach across, by the area; the roundings are taken 64 times over.
    const float bound = least - (depth + 2 * spread * across * far / det) * 0x1p-18f;
    if (!(bound > 0)) return 0;
    if (bound >= 1) return 65535;
    return static_cast<int32_t>(bound * 65535.0f + 0.5f) - 1;
}

// Whether no pixel of the triangle a, b, c within `box` (its centre box,
// not empty) can pass the depth test of `state` (a depth test, less or
// equal): what is stored under the box is nearer, everywhere, than the
// nearest depth any of its pixels could be given. Looked at before any
// set-up, so that a triangle hidden behind what is drawn (a closed mesh's
// far side drawn after its near side) costs a few loads. False where it
// cannot be told cheaply; never true for a triangle that would write a
// pixel.
using Soft3DHiddenTest = bool (*)(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b,
                                  const Soft3DScreenVertex& c, const Rect& box, const Soft3DRasterState& state);
// The test where the processor runs it at a cost worth paying, else null.
Soft3DHiddenTest ChooseSoft3DHiddenTest(Soft3DRasterChoice choice = Soft3DRasterChoice::kBest);

// Whether a draw in `state` can be deferred: the processor's lanes fill it
// (no blending, a texture of power-of-two sides if any) and the target is
// at most 65,536 pixels each way; ChooseSoft3DRaster
// then gives a state with a deferral a routine that writes ids.
bool Soft3DDeferrable(const Soft3DRasterState& state);
// Shades every pixel of `box` that a deferred fill gave a triangle, once,
// from that triangle's record in its state (states[record.state], whose
// colour target is the one written), with the very operations a direct fill
// of that triangle runs on it; the pixel's id goes back to 0.
// In the lanes `choice` picks (the reference picks the best).
// Answers the pixels shaded.
uint64_t ResolveSoft3DShading(Soft3DDeferral& deferral, const std::vector<Soft3DRasterState>& states,
                              const Soft3DBox& box, Soft3DRasterChoice choice = Soft3DRasterChoice::kBest);

}  // namespace platform
