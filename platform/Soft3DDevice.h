// The software 3D device: what the character renderer asks of a 3D card,
// drawn by the processor into the same 16-bit surfaces and the same 16-bit
// depth buffer the sprite compositor uses. Nothing here needs a window.
//
// A draw takes an indexed triangle list of 32-byte vertices {position,
// normal, u, v} over a vertex range. Positions go through world, view and
// projection (row vectors: point times matrix, translation in the last row);
// vertices are lit in world space, one colour per vertex (Gouraud), by up to
// 16 lights, the material and the ambient colour. Triangles are clipped in
// clip space (near and far, then the viewport's sides) or, when the caller
// says they lie inside, only checked and scissored. The rasteriser uses
// 28.4 fixed-point edge functions with the top-left rule, so triangles that
// share an edge cover each pixel once, and float attribute planes evaluated
// per pixel in one fixed order: the same input gives the same pixels. The
// fill (Soft3DDeviceRaster.h) is chosen once per draw.
//
// Depth is round(sz * 65535) with sz the projected z in 0..1, compared less
// or equal against the stored value (0xFFFF is the cleared, farthest value).
// Every draw answers the box of the pixels it wrote, for the dirty lists;
// {INT_MAX, INT_MAX, INT_MIN, INT_MIN} when it wrote none.
//
// Between DeferShading and ResolveShading (a scene) draws that the lanes
// fill only test and write depth and note each pixel's last triangle; the
// colours are worked out once a pixel, at the resolve, from that triangle,
// in the same operations: the same pixels as drawing each at once, without
// shading those a later triangle covers. Until then the colour target does
// not hold the scene's pixels; a draw that must read or shade at once
// (blending, or a texture whose sides are not powers of two) and a change
// of target resolve what is pending first. Textures must outlive the scene.
#pragma once

#include "platform/Soft3DDeviceRaster.h"
#include "platform/Surface.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Soft3DVertexJob;

struct Soft3DVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Soft3DVertex) == 32);

struct Soft3DMatrix {
    float m[4][4];

    static Soft3DMatrix Identity();
    // a then b: for row vectors, p * (a * b) = (p * a) * b.
    static Soft3DMatrix Multiply(const Soft3DMatrix& a, const Soft3DMatrix& b);
};

struct Soft3DColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

enum class Soft3DLightKind : int32_t { Point = 1, Spot = 2, Directional = 3, ParallelPoint = 4 };

// One light in world space. The colour is the light's colour times its
// intensity; lights carry no specular part.
struct Soft3DLight {
    Soft3DLightKind kind = Soft3DLightKind::Directional;
    Soft3DColor color{1.0f, 1.0f, 1.0f, 1.0f};
    float position[3] = {0.0f, 0.0f, 0.0f};
    float direction[3] = {0.0f, 0.0f, 1.0f};  // the way the light travels
    float range = 1.8446743e19f;
    float falloff = 0.0f;
    float attenuation0 = 1.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
    float theta = 0.4f;  // full inner and outer cone angles of a spot, radians
    float phi = 0.5f;
};

struct Soft3DMaterial {
    Soft3DColor diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Soft3DColor ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Soft3DColor emissive{0.0f, 0.0f, 0.0f, 0.0f};
};

enum class Soft3DTransform { World, View, Projection };
enum class Soft3DTextureOp { Select, Modulate };  // texture alone, or texture times the lit colour
enum class Soft3DFilter { Point, Linear };
enum class Soft3DBlend { Off, SourceColor };      // source x source + destination x (1 - source)

class Soft3DDevice {
public:
    static constexpr size_t kMaxLights = 16;

    Soft3DDevice();

    // A 565 or 555 colour surface and optionally a depth surface of the
    // same size; may change at any time. False (and no change) otherwise.
    bool SetTarget(Surface* color, Surface* depth);
    Surface* Target() const { return color_; }
    Surface* DepthTarget() const { return depth_; }

    // In target pixels; draws are scissored to its overlap with the target.
    void SetViewport(const Rect& viewport) { viewport_ = viewport; }
    const Rect& Viewport() const { return viewport_; }

    void SetTransform(Soft3DTransform which, const Soft3DMatrix& matrix);
    const Soft3DMatrix& GetTransform(Soft3DTransform which) const;

    // False (and no change) for more than kMaxLights.
    bool SetLights(const Soft3DLight* lights, size_t count);
    size_t LightCount() const { return lightCount_; }
    void SetAmbient(uint32_t argb) { ambient_ = argb; }
    void SetMaterial(const Soft3DMaterial& material) { material_ = material; }
    // Without lighting every vertex is white.
    void SetLighting(bool on) { lighting_ = on; }

    // Null turns texturing off. The texture must be a 565 surface, else
    // false and no change. Coordinates wrap.
    bool SetTexture(const Surface* texture, Soft3DTextureOp op = Soft3DTextureOp::Modulate,
                    Soft3DFilter filter = Soft3DFilter::Point);
    void SetBlend(Soft3DBlend blend) { blend_ = blend; }
    void SetDepth(bool test, bool write) {
        depthTest_ = test;
        depthWrite_ = write;
    }

    // Draws indexCount / 3 triangles. Indices address `vertices` directly and
    // must lie in [firstVertex, firstVertex + vertexCount): a triangle with
    // one outside is skipped, as is one that cannot be drawn unclipped (a
    // vertex on or behind the eye, or absurdly far off screen).
    Rect DrawIndexed(const Soft3DVertex* vertices, uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                     size_t indexCount, bool clip);

    static Rect EmptyExtents();

    // A scene begins: its shading is deferred, unless the last scene
    // deferred was seldom drawn over (then the next kScenesAtOnce are
    // drawn at once, and the one after them deferred to measure again).
    void DeferShading();
    // Shades what is pending and ends the scene.
    void ResolveShading();
    // Whether the scene begun is deferred.
    bool ShadingDeferred() const { return deferring_; }
    // Draws of a pixel over and over, as fragments per pixel shaded, from
    // which a scene is worth deferring (below it, noting and resolving
    // costs more than the shading saved); and how many scenes are drawn
    // at once after one that is not (a measuring scene costs about two
    // more scenes' drawing; 255 is a few seconds of play before a scene
    // that has come to be drawn over is deferred).
    static constexpr double kDeferredOverdraw = 3.0;
    static constexpr int kScenesAtOnce = 255;

    // A box holding every pixel any triangle drawn since the last call could
    // have read or written (within the scissor, drawn or not), EmptyExtents
    // when none; starts again empty. A caller that keeps only
    // part of the target current can tell whether the draws kept to it.
    Rect TakeCovered();

    // Vertices worked out sixteen at a time where the processor can (the
    // default), or one at a time: the tests hold both to the same pixels.
    void SetVertexLanes(bool on) { vertexLanes_ = on; }

    // Clip-space and lit vertex, the rasteriser's input after clipping.
    struct ClipVertex {
        float x, y, z, w;
        float r, g, b;
        float u, v;
    };

private:
    // What lighting needs that is the same for every vertex of a draw.
    struct LightSetup {
        float base[3];                     // emissive plus ambient
        float toLight[kMaxLights][3];      // unit direction to a directional or parallel point light
        float axis[kMaxLights][3];         // a spot light's unit axis
        float inner[kMaxLights], outer[kMaxLights];  // cosines of a spot light's half cones
        bool positional;                   // a light that is neither directional nor parallel: vertices' positions are needed
    };
    void PrepareLights(const Soft3DMatrix& world, LightSetup& setup) const;
    ClipVertex ToClipVertex(const Soft3DVertex& in, const Soft3DMatrix& toClip, const LightSetup& setup,
                            bool colourUnused) const;
    Soft3DVertexJob VertexJob(const Soft3DMatrix& toClip, const LightSetup& setup, bool colourUnused,
                                     bool clip) const;
    void Light(const Soft3DVertex& in, const Soft3DMatrix& world, const LightSetup& setup, float out[3]) const;
    bool ToScreen(const ClipVertex& v, Soft3DScreenVertex& out) const;
    // Grows the covered box by the pixels within the scissor that the box
    // of `count` vertices holds, those whose code has a `skip` bit left out.
    void Cover(const Soft3DScreenVertex* vertices, const uint8_t* codes, uint32_t count, uint8_t skip);
    void DrawPolygon(const ClipVertex* polygon, int count, const Soft3DRasterState& state, Soft3DRasterRoutine raster,
                     Rect& extents);
    // Inlined into the draws' loops: most of a person's triangles are a few
    // pixels, and a call a triangle showed in their time.
    __attribute__((always_inline)) void DrawTriangle(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b,
                                                     const Soft3DScreenVertex& c, const Soft3DRasterState& state,
                                                     Soft3DRasterRoutine raster, Rect& extents);
    // Gives a deferrable draw's state the ids to write (sized for the
    // target) and its index among the deferred states.
    void Defer(Soft3DRasterState& state);
    // Shades what is pending, staying deferred.
    void FlushDeferred();

    Surface* color_ = nullptr;
    Surface* depth_ = nullptr;
    Rect viewport_{};
    Rect scissor_{};
    Rect covered_{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    Soft3DMatrix world_, view_, projection_;
    Soft3DLight lights_[kMaxLights];
    size_t lightCount_ = 0;
    uint32_t ambient_ = 0;
    Soft3DMaterial material_;
    bool lighting_ = true;
    const Surface* texture_ = nullptr;
    Soft3DTextureOp textureOp_ = Soft3DTextureOp::Modulate;
    Soft3DFilter filter_ = Soft3DFilter::Point;
    Soft3DBlend blend_ = Soft3DBlend::Off;
    bool depthTest_ = true;
    bool depthWrite_ = true;
    bool vertexLanes_ = true;
    Soft3DSetUpRoutine setUp_;
    Soft3DHiddenTest hidden_;
    // Per-draw vertex work, kept between draws so they allocate rarely.
    std::vector<Soft3DScreenVertex> screenScratch_;
    std::vector<uint8_t> codeScratch_;
    // The deferral: each pixel's last triangle (rows of a multiple of four
    // entries, and four rows to spare), the deferred draws' states, and the
    // box of the pixels given a triangle since the last resolve.
    bool deferring_ = false;
    Soft3DDeferral deferral_;
    std::vector<uint32_t> ids_;
    std::vector<Soft3DShadeRecord> records_;
    int32_t idWidth_ = 0, idHeight_ = 0;
    std::vector<Soft3DRasterState> deferredStates_;
    Soft3DBox pending_{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    // The scene's fragments and pixels shaded, deferred; scenes still to
    // draw at once.
    uint64_t sceneFragments_ = 0, sceneShaded_ = 0;
    int scenesAtOnce_ = 0;
};

}  // namespace platform
