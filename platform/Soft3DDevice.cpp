/*
 * Draws indexed triangle lists on the processor: it transforms and lights the vertices, clips,
 * snaps to sixteenths of a pixel and passes each triangle to a fill routine chosen per draw. The
 * setters only store state, which DrawIndexed reads, so they must come before the draw they are
 * meant for. Between DeferShading and ResolveShading, draws that allow it leave records, and their
 * colours are worked out at the next flush; other draws flush first, which keeps the drawing
 * order. Two boxes are tracked: the extents come from what the fills report, the covered box from
 * vertex positions.
 */
#include "platform/Soft3DDevice.h"

#include "platform/Soft3DDeviceRaster.h"
#include "platform/Soft3DVertexLanes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// NaN counts as 0, so no bad input reaches an integer conversion.
float Clamp01(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

void Normalize(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of becoming NaN; its dot products are then 0, so such a
    // normal gets no light.
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Signed distance of a clip-space vertex to one of the six planes, inside
// when not negative: near, far, left, right, bottom, top.
float PlaneDistance(const Soft3DDevice::ClipVertex& v, int plane) {
    // Visible depth runs from 0 to w, but x and y run from -w to w, so the near plane needs z
    // alone. The case number is also the bit number in Outcode.
    switch (plane) {
        case 0: return v.z;
        case 1: return v.w - v.z;
        case 2: return v.x + v.w;
        case 3: return v.w - v.x;
        case 4: return v.y + v.w;
        default: return v.w - v.y;
    }
}

// The hidden test pays only where it often refuses: a closed mesh's far
// side, which winds the other way round on the screen, drawn after its
// near side. Each winding's triangles of a draw are tested while one in
// four or more is refused, and one in sixteen otherwise, to keep the
// count.
struct HiddenOdds {
    uint32_t tested = 0, refused = 0, passed = 0;
    // With 16 tested, 4 refusals (4 * 4 >= 16) keep the test going; with 3 only every sixteenth
    // further triangle is tested. passed counts just the triangles that reach the last condition.
    bool Worth() { return tested < 16 || refused * 4 >= tested || (++passed & 15) == 0; }
    void Count(bool wasRefused) {
        ++tested;
        refused += wasRefused;
    }
};

// The sign of the cross product, as an index into the two HiddenOdds. For a (0,0), b (16,0), c
// (0,16) it compares 256 < 0 and gives 0; with b and c swapped it compares 0 < 256 and gives 1.
inline int WindsBack(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b, const Soft3DScreenVertex& c) {
    return (b.X - a.X) * (c.Y - a.Y) < (c.X - a.X) * (b.Y - a.Y);
}

// Colour and texture coordinates can be mixed linearly here because clip space comes before the
// division by w; the same mix after the division would distort them.
Soft3DDevice::ClipVertex Lerp(const Soft3DDevice::ClipVertex& a, const Soft3DDevice::ClipVertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    return {mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.w, b.w), mix(a.r, b.r),
            mix(a.g, b.g), mix(a.b, b.b), mix(a.u, b.u), mix(a.v, b.v)};
}

// One clip plane over a polygon. New points are always computed from the
// inside vertex towards the outside one, so an edge shared by two
// triangles is cut at the same point whichever way they run.
int ClipAgainst(const Soft3DDevice::ClipVertex* in, int count, int plane, Soft3DDevice::ClipVertex* out) {
    // Starts with the closing edge, from the last vertex to the first. A crossing point is written
    // before the current vertex, so the output keeps the polygon's order.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const auto& cur = in[i];
        const auto& prev = in[(i + count - 1) % count];
        const float dc = PlaneDistance(cur, plane), dp = PlaneDistance(prev, plane);
        // A vertex exactly on the plane is inside. On a crossing edge one distance is thus at
        // least 0 and the other below it, so the divisors below are above 0.
        const bool curIn = dc >= 0.0f, prevIn = dp >= 0.0f;
        if (curIn != prevIn) {
            // With prev at distance 3 and cur at -1 the cut is 3 / 4 of the way from prev. Run the
            // other way, cur has the 3 and the cut is again 3 / 4 of the way from that same
            // vertex.
            if (prevIn)
                out[n++] = Lerp(prev, cur, dp / (dp - dc));
            else
                out[n++] = Lerp(cur, prev, dc / (dc - dp));
        }
        if (curIn) out[n++] = cur;
    }
    return n;
}

int Outcode(const Soft3DDevice::ClipVertex& v) {
    // Six bits, one per plane. A vertex with x = 2, y = 0, z = 0.5, w = 1 is outside the right
    // plane only (w - x = -1), which gives code 8.
    int code = 0;
    for (int plane = 0; plane < 6; ++plane)
        if (PlaneDistance(v, plane) < 0.0f) code |= 1 << plane;
    return code;
}

}  // namespace


Soft3DMatrix Soft3DMatrix::Identity() {
    Soft3DMatrix m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

// Vertices are row vectors with the translation in row 3, so the product applies a first and then
// b. DrawIndexed depends on this for world, view, projection.
Soft3DMatrix Soft3DMatrix::Multiply(const Soft3DMatrix& a, const Soft3DMatrix& b) {
    Soft3DMatrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

Soft3DDevice::Soft3DDevice()
    : world_(Soft3DMatrix::Identity()),
      view_(Soft3DMatrix::Identity()),
      projection_(Soft3DMatrix::Identity()),
      setUp_(ChooseSoft3DSetUp()), hidden_(ChooseSoft3DHiddenTest()) {}

// The sides are inverted so that the first box merged by min and max replaces all four.
// DrawIndexed returns this when nothing was drawn: test left < right before taking a width, since
// INT_MIN - INT_MAX overflows.
Rect Soft3DDevice::EmptyExtents() { return {INT_MAX, INT_MAX, INT_MIN, INT_MIN}; }

void Soft3DDevice::Cover(const Soft3DScreenVertex* vertices, const uint8_t* codes, uint32_t count, uint8_t skip) {
    // The box of the vertices holds every triangle's among them; pixels
    // count whose centres (16n + 8) lie within it.
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (uint32_t i = 0; i < count; ++i) {
        // A vertex with the skip bit has no screen position written for it, so its X and Y must
        // not be read. DrawPolygon passes no codes because all its points were placed.
        if (codes != nullptr && (codes[i] & skip)) continue;
        minX = std::min(minX, vertices[i].X);
        maxX = std::max(maxX, vertices[i].X);
        minY = std::min(minY, vertices[i].Y);
        maxY = std::max(maxY, vertices[i].Y);
    }
    // When no vertex counted, minX is still INT64_MAX and adding 7 below would overflow.
    if (minX > maxX) return;
    // Right and bottom are exclusive. A minX of 8 gives left 0, as pixel 0's centre is at 8, while
    // 9 gives left 1. A maxX of 24 gives right 2, as pixel 1's centre is at 24, while 23 gives
    // right 1.
    const Rect box{static_cast<int32_t>(std::max<int64_t>((minX + 7) >> 4, scissor_.left)),
                   static_cast<int32_t>(std::max<int64_t>((minY + 7) >> 4, scissor_.top)),
                   static_cast<int32_t>(std::min<int64_t>(((maxX - 8) >> 4) + 1, scissor_.right)),
                   static_cast<int32_t>(std::min<int64_t>(((maxY - 8) >> 4) + 1, scissor_.bottom))};
    if (box.IsEmpty()) return;
    covered_.left = std::min(covered_.left, box.left);
    covered_.top = std::min(covered_.top, box.top);
    covered_.right = std::max(covered_.right, box.right);
    covered_.bottom = std::max(covered_.bottom, box.bottom);
}

Rect Soft3DDevice::TakeCovered() {
    const Rect covered = covered_;
    covered_ = EmptyExtents();
    return covered;
}

bool Soft3DDevice::SetTarget(Surface* color, Surface* depth) {
    if (color && !IsColorLayout(color->Layout())) return false;
    // A depth surface needs a colour surface of the same size, because one pixel position serves
    // both. A refused call leaves the earlier target in place.
    if (depth && (!color || depth->Layout() != PixelLayout::Depth16 || depth->Width() != color->Width() ||
                  depth->Height() != color->Height()))
        return false;
    // Pending records belong to the old target, so they are shaded before it is replaced. Setting
    // the same surfaces again does not flush.
    if (color != color_ || depth != depth_) FlushDeferred();
    color_ = color;
    depth_ = depth;
    return true;
}

void Soft3DDevice::SetTransform(Soft3DTransform which, const Soft3DMatrix& matrix) {
    switch (which) {
        case Soft3DTransform::World: world_ = matrix; break;
        case Soft3DTransform::View: view_ = matrix; break;
        case Soft3DTransform::Projection: projection_ = matrix; break;
    }
}

const Soft3DMatrix& Soft3DDevice::GetTransform(Soft3DTransform which) const {
    switch (which) {
        case Soft3DTransform::World: return world_;
        case Soft3DTransform::View: return view_;
        default: return projection_;
    }
}

bool Soft3DDevice::SetLights(const Soft3DLight* lights, size_t count) {
    // Checked before anything is stored, so a refused call keeps the old lights. A count of 0 with
    // a null pointer is accepted and clears them.
    if (count > kMaxLights || (count > 0 && !lights)) return false;
    std::copy(lights, lights + count, lights_);
    lightCount_ = count;
    return true;
}

bool Soft3DDevice::SetTexture(const Surface* texture, Soft3DTextureOp op, Soft3DFilter filter) {
    if (texture && texture->Layout() != PixelLayout::Rgb565) return false;
    texture_ = texture;
    textureOp_ = op;
    filter_ = filter;
    return true;
}

void Soft3DDevice::PrepareLights(const Soft3DMatrix& w, LightSetup& setup) const {
    const Soft3DMaterial& m = material_;
    // The packed colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
    // 0x00FF8000 gives 1.0, 128 / 255 = 0.502 and 0.
    const float ambient[3] = {((ambient_ >> 16) & 0xFF) / 255.0f, ((ambient_ >> 8) & 0xFF) / 255.0f,
                              (ambient_ & 0xFF) / 255.0f};
    setup.base[0] = m.emissive.r + ambient[0] * m.ambient.r;
    setup.base[1] = m.emissive.g + ambient[1] * m.ambient.g;
    setup.base[2] = m.emissive.b + ambient[2] * m.ambient.b;
    setup.positional = false;
    for (size_t i = 0; i < lightCount_; ++i) {
        const Soft3DLight& light = lights_[i];
        // One point or spot light is enough to make Light work out world positions for the whole
        // draw.
        setup.positional |=
            light.kind != Soft3DLightKind::Directional && light.kind != Soft3DLightKind::ParallelPoint;
        float* l = setup.toLight[i];
        if (light.kind == Soft3DLightKind::Directional) {
            // The light's direction points away from it; Light needs the way towards it for the
            // dot product with the normal.
            l[0] = -light.direction[0];
            l[1] = -light.direction[1];
            l[2] = -light.direction[2];
        } else {
            // A parallel point light: one direction for the whole object, from
            // its origin to the light.
            l[0] = light.position[0] - w.m[3][0];
            l[1] = light.position[1] - w.m[3][1];
            l[2] = light.position[2] - w.m[3][2];
        }
        Normalize(l);
        float* axis = setup.axis[i];
        axis[0] = light.direction[0];
        axis[1] = light.direction[1];
        axis[2] = light.direction[2];
        Normalize(axis);
        // theta and phi are whole cone angles in radians, so their halves are compared, as
        // cosines. The narrower cone has the larger cosine: a theta of 60 degrees gives cos 30 =
        // 0.866.
        setup.inner[i] = std::cos(light.theta * 0.5f);
        setup.outer[i] = std::cos(light.phi * 0.5f);
    }
}

void Soft3DDevice::Light(const Soft3DVertex& in, const Soft3DMatrix& w, const LightSetup& setup, float out[3]) const {
    if (!lighting_) {
        out[0] = out[1] = out[2] = 1.0f;
        return;
    }
    // Directional and parallel point lights come from one direction for the
    // whole draw: only point and spot lights need the vertex's position.
    float p[3] = {0.0f, 0.0f, 0.0f};
    if (setup.positional) {
        p[0] = in.x * w.m[0][0] + in.y * w.m[1][0] + in.z * w.m[2][0] + w.m[3][0];
        p[1] = in.x * w.m[0][1] + in.y * w.m[1][1] + in.z * w.m[2][1] + w.m[3][1];
        p[2] = in.x * w.m[0][2] + in.y * w.m[1][2] + in.z * w.m[2][2] + w.m[3][2];
    }
    // Normals take only the upper 3x3 of the world matrix, since a translation must not turn them.
    // They are normalized afterwards because a scaling matrix changes their length.
    float n[3] = {in.nx * w.m[0][0] + in.ny * w.m[1][0] + in.nz * w.m[2][0],
                  in.nx * w.m[0][1] + in.ny * w.m[1][1] + in.nz * w.m[2][1],
                  in.nx * w.m[0][2] + in.ny * w.m[1][2] + in.nz * w.m[2][2]};
    Normalize(n);
    const Soft3DMaterial& m = material_;
    float c[3] = {setup.base[0], setup.base[1], setup.base[2]};
    for (size_t i = 0; i < lightCount_; ++i) {
        const Soft3DLight& light = lights_[i];
        float l[3];
        float scale = 1.0f;
        if (light.kind == Soft3DLightKind::Directional || light.kind == Soft3DLightKind::ParallelPoint) {
            l[0] = setup.toLight[i][0];
            l[1] = setup.toLight[i][1];
            l[2] = setup.toLight[i][2];
        } else {
            l[0] = light.position[0] - p[0];
            l[1] = light.position[1] - p[1];
            l[2] = light.position[2] - p[2];
            const float d = std::sqrt(Dot(l, l));
            if (d > light.range) continue;
            Normalize(l);
            const float a = light.attenuation0 + light.attenuation1 * d + light.attenuation2 * d * d;
            // Attenuations 1, 0 and 0.01 at distance 10 give a = 2 and half the light. A sum of 0
            // or less leaves the scale at 1 instead of dividing by it.
            if (a > 0.0f) scale = 1.0f / a;
            if (light.kind == Soft3DLightKind::Spot) {
                // l points to the light and the axis away from it, so the negated product is the
                // cosine of the angle between the axis and the ray to the vertex.
                const float rho = -Dot(l, setup.axis[i]);
                const float inner = setup.inner[i], outer = setup.outer[i];
                if (rho <= outer) continue;
                // Between the cones the light fades: inner 0.9, outer 0.7 and rho 0.8 with falloff
                // 1 give 0.1 / 0.2 = 0.5. The inner > outer check keeps equal cones from dividing
                // by 0.
                if (rho <= inner && inner > outer)
                    scale *= light.falloff == 0.0f ? 1.0f : std::pow((rho - outer) / (inner - outer), light.falloff);
            }
        }
        const float ndl = Dot(n, l);
        if (ndl <= 0.0f) continue;
        const float k = ndl * scale;
        c[0] += light.color.r * m.diffuse.r * k;
        c[1] += light.color.g * m.diffuse.g * k;
        c[2] += light.color.b * m.diffuse.b * k;
    }
    // Clamped only after the last light, so the result does not depend on the order of the lights.
    for (int i = 0; i < 3; ++i) out[i] = Clamp01(c[i]);
}

// Serves the scalar path of DrawIndexed and, a second time, the corners of triangles to be
// clipped, because the scratch array keeps only projected vertices. toClip already contains the
// world matrix; lighting takes world_ by itself, as the lights are placed in world space.
Soft3DDevice::ClipVertex Soft3DDevice::ToClipVertex(const Soft3DVertex& in, const Soft3DMatrix& toClip,
                                                   const LightSetup& setup, bool colourUnused) const {
    ClipVertex out;
    const auto& t = toClip.m;
    out.x = in.x * t[0][0] + in.y * t[1][0] + in.z * t[2][0] + t[3][0];
    out.y = in.x * t[0][1] + in.y * t[1][1] + in.z * t[2][1] + t[3][1];
    out.z = in.x * t[0][2] + in.y * t[1][2] + in.z * t[2][2] + t[3][2];
    out.w = in.x * t[0][3] + in.y * t[1][3] + in.z * t[2][3] + t[3][3];
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    if (!colourUnused) Light(in, world_, setup, rgb);
    out.r = rgb[0];
    out.g = rgb[1];
    out.b = rgb[2];
    out.u = in.u;
    out.v = in.v;
    return out;
}

Soft3DVertexJob Soft3DDevice::VertexJob(const Soft3DMatrix& toClip, const LightSetup& setup, bool colourUnused,
                                        bool clip) const {
    Soft3DVertexJob job;
    std::copy(&toClip.m[0][0], &toClip.m[0][0] + 16, &job.toClip[0][0]);
    std::copy(&world_.m[0][0], &world_.m[0][0] + 16, &job.world[0][0]);
    job.colour = colourUnused ? Soft3DVertexJob::Colour::Unused
                              : (lighting_ ? Soft3DVertexJob::Colour::Lit : Soft3DVertexJob::Colour::White);
    // The light fields are filled only for lit vertices; a reader must look at colour first.
    // sources refers to the device's own lights, so the job has to be used before they change.
    if (job.colour == Soft3DVertexJob::Colour::Lit) {
        std::copy(setup.base, setup.base + 3, job.base);
        job.lights = lightCount_;
        job.sources = lights_;
        job.positional = setup.positional;
        for (size_t i = 0; i < lightCount_; ++i) {
            std::copy(setup.toLight[i], setup.toLight[i] + 3, job.toLight[i]);
            std::copy(setup.axis[i], setup.axis[i] + 3, job.axis[i]);
            job.inner[i] = setup.inner[i];
            job.outer[i] = setup.outer[i];
            // Light times material is multiplied here once per draw, where Light does it for each
            // vertex.
            job.lightColour[i][0] = lights_[i].color.r * material_.diffuse.r;
            job.lightColour[i][1] = lights_[i].color.g * material_.diffuse.g;
            job.lightColour[i][2] = lights_[i].color.b * material_.diffuse.b;
        }
    }
    // The same viewport terms that ToScreen uses. Both must change together, or a vertex would
    // land elsewhere depending on which path projected it.
    job.left = static_cast<float>(viewport_.left);
    job.top = static_cast<float>(viewport_.top);
    job.halfWidth = static_cast<float>(viewport_.right - viewport_.left) * 0.5f;
    job.halfHeight = static_cast<float>(viewport_.bottom - viewport_.top) * 0.5f;
    job.outcodes = clip;
    return job;
}

// Indices count from the start of vertices, not from firstVertex. A triangle with an index outside
// the range is left out, and one or two leftover indices at the end are ignored.
Rect Soft3DDevice::DrawIndexed(const Soft3DVertex* vertices, uint32_t firstVertex, uint32_t vertexCount,
                               const uint16_t* indices, size_t indexCount, bool clip) {
    Rect extents = EmptyExtents();
    if (!color_ || !vertices || !indices || vertexCount == 0 || color_->IsLost() || (depth_ && depth_->IsLost()))
        return extents;
    // Only the drawing is cut to the target. ToScreen still maps by the whole viewport, so one
    // that hangs over the edge does not squeeze or shift the picture.
    scissor_ = {std::max(viewport_.left, 0), std::max(viewport_.top, 0), std::min(viewport_.right, color_->Width()),
                std::min(viewport_.bottom, color_->Height())};
    if (scissor_.IsEmpty()) return extents;

    // Every vertex of the range is transformed, lit and projected once.
    const Soft3DMatrix toClip = Soft3DMatrix::Multiply(Soft3DMatrix::Multiply(world_, view_), projection_);
    // A texture taken as it stands replaces the lit colour in every fill:
    // its vertices need no lighting.
    const bool colourUnused = texture_ != nullptr && textureOp_ == Soft3DTextureOp::Select;
    LightSetup lightSetup;
    // Otherwise lightSetup stays unfilled, which is fine because nothing reads it: Light returns
    // white first, or is not called at all.
    if (lighting_ && !colourUnused) PrepareLights(world_, lightSetup);

    // The fill routine is chosen once for the whole draw.
    Soft3DRasterState state;
    state.layout = color_->Layout();
    state.colorBits = color_->Pixels();
    state.colorPitch = color_->PitchBytes();
    state.targetWidth = color_->Width();
    state.targetHeight = color_->Height();
    if (depth_) {
        state.depthBits = depth_->Pixels();
        state.depthPitch = depth_->PitchBytes();
    }
    if (texture_) {
        state.texBits = texture_->Pixels();
        state.texPitch = texture_->PitchBytes();
        state.texWidth = texture_->Width();
        state.texHeight = texture_->Height();
    }
    state.linearFilter = filter_ == Soft3DFilter::Linear;
    state.modulate = textureOp_ == Soft3DTextureOp::Modulate;
    state.blend = blend_ == Soft3DBlend::SourceColor;
    state.depthTest = depth_ != nullptr && depthTest_;
    state.depthWrite = depth_ != nullptr && depthWrite_;
    // Must come before the fill routine is chosen, since Defer sets state.deferral and the choice
    // is made from state.
    if (deferring_) {
        if (Soft3DDeferrable(state))
            Defer(state);
        else
            FlushDeferred();  // this draw writes its colours now, over what is pending
    }
    const Soft3DRasterRoutine raster = ChooseSoft3DRaster(state);
    const Soft3DHiddenTest hidden = state.depthTest ? hidden_ : nullptr;
    HiddenOdds odds[2];

    // Each vertex's outcode and screen position, for the triangles that need
    // no clipping; kSoft3DNotOnScreen marks one that cannot be drawn
    // unclipped. Sixteen at a time where the processor can.
    constexpr uint8_t kNotOnScreen = kSoft3DNotOnScreen;
    // Members rather than locals, so their memory is reused from draw to draw.
    std::vector<Soft3DScreenVertex>& screen = screenScratch_;
    std::vector<uint8_t>& codes = codeScratch_;
    screen.resize(vertexCount);
    codes.resize(vertexCount);
    // When the lanes are off or the call answers false, the loop fills both arrays from the start.
    if (!vertexLanes_ ||
        !Soft3DProjectVertexLanes(vertices + firstVertex, vertexCount,
                                  VertexJob(toClip, lightSetup, colourUnused, clip), screen.data(), codes.data()))
        for (uint32_t i = 0; i < vertexCount; ++i) {
            const ClipVertex v = ToClipVertex(vertices[firstVertex + i], toClip, lightSetup, colourUnused);
            const uint8_t code = clip ? static_cast<uint8_t>(Outcode(v)) : 0;
            // ToScreen writes nothing when it refuses, so screen[i] may hold an earlier draw's
            // vertex; the flag is what keeps it from being read.
            codes[i] = code | (ToScreen(v, screen[i]) ? 0 : kNotOnScreen);
        }

    Cover(screen.data(), codes.data(), vertexCount, kNotOnScreen);
    for (size_t t = 0; t + 3 <= indexCount; t += 3) {
        uint32_t at[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const uint32_t index = indices[t + k];
            if (index < firstVertex || index - firstVertex >= vertexCount) {
                valid = false;
                break;
            }
            // From here on positions are relative to the range: index 12 with firstVertex 10 is
            // slot 2.
            at[k] = index - firstVertex;
        }
        if (!valid) continue;
        const int c0 = codes[at[0]], c1 = codes[at[1]], c2 = codes[at[2]];
        if (!clip || ((c0 | c1 | c2) & ~kNotOnScreen) == 0) {
            if ((c0 | c1 | c2) & kNotOnScreen) continue;
            const Soft3DScreenVertex &a = screen[at[0]], &b = screen[at[1]], &c = screen[at[2]];
            // Most of a far-off person's triangles hold no pixel centre within
            // the scissor: passed over here, without a call.
            const Rect box = Soft3DCentreBox(a, b, c, scissor_);
            if (box.IsEmpty()) continue;
            if (hidden) {
                HiddenOdds& windingOdds = odds[WindsBack(a, b, c)];
                if (windingOdds.Worth()) {
                    const bool refused = hidden(a, b, c, box, state);
                    windingOdds.Count(refused);
                    if (refused) continue;
                }
            }
            DrawTriangle(a, b, c, state, raster, extents);
            continue;
        }
        // A bit set in all three codes means the whole triangle lies outside one plane. Codes 8,
        // 9, 8 share bit 8 and are dropped; codes 4, 8, 0 share none, and their union 12 has
        // planes 2 and 3 cut.
        if (c0 & c1 & c2 & ~kNotOnScreen) continue;
        const int planes = (c0 | c1 | c2) & ~kNotOnScreen;
        // Each plane adds at most one corner to a convex polygon, so a triangle ends with 3 + 6 =
        // 9 at most, within the 16 here and in DrawPolygon.
        ClipVertex a[16], b[16];
        for (int k = 0; k < 3; ++k) a[k] = ToClipVertex(vertices[firstVertex + at[k]], toClip, lightSetup, colourUnused);
        int count = 3;
        for (int plane = 0; plane < 6 && count >= 3; ++plane) {
            // A plane that no corner was outside of needs no cut: points made by other cuts lie
            // between corners that are inside it.
            if (!(planes & (1 << plane))) continue;
            count = ClipAgainst(a, count, plane, b);
            std::copy(b, b + count, a);
        }
        if (count >= 3) DrawPolygon(a, count, state, raster, extents);
    }
    return extents;
}

void Soft3DDevice::DrawPolygon(const ClipVertex* polygon, int count, const Soft3DRasterState& state,
                               Soft3DRasterRoutine raster, Rect& extents) {
    Soft3DScreenVertex s[16];
    for (int i = 0; i < count; ++i)
        if (!ToScreen(polygon[i], s[i])) return;
    Cover(s, nullptr, static_cast<uint32_t>(count), 0);
    // A fan around the first corner, which fills the polygon because clipping keeps it convex.
    // Five corners give 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < count; ++i) DrawTriangle(s[0], s[i], s[i + 1], state, raster, extents);
}

bool Soft3DDevice::ToScreen(const ClipVertex& v, Soft3DScreenVertex& o) const {
    const float halfW = static_cast<float>(viewport_.right - viewport_.left) * 0.5f;
    const float halfH = static_cast<float>(viewport_.bottom - viewport_.top) * 0.5f;
    if (!(v.w > 1e-30f)) return false;  // on or behind the eye: not drawable unclipped
    const float invW = 1.0f / v.w;
    const float sx = static_cast<float>(viewport_.left) + (v.x * invW + 1.0f) * halfW;
    // y grows upwards in clip space and downwards on the screen. In a 640 by 480 viewport at the
    // origin, x / w = y / w = 0.5 lands at 1.5 * 320 = 480 across and 0.5 * 240 = 120 down.
    const float sy = static_cast<float>(viewport_.top) + (1.0f - v.y * invW) * halfH;
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused too
    // and does not reach lrint.
    if (!(std::fabs(sx) < kSoft3DScreenLimit && std::fabs(sy) < kSoft3DScreenLimit) || !std::isfinite(v.z * invW)) return false;
    o.X = std::lrint(sx * 16.0f);
    o.Y = std::lrint(sy * 16.0f);
    // Read back from the snapped position, so the float and integer coordinates name the same
    // point: 10.03 becomes 160 sixteenths and then 10.0.
    o.fx = static_cast<float>(o.X) / 16.0f;
    o.fy = static_cast<float>(o.Y) / 16.0f;
    o.z = v.z * invW;
    o.invW = invW;
    // u / w, v / w and 1 / w change linearly across the screen, where u and v do not; dividing
    // them again per pixel gives the true coordinates. The colours are passed on undivided.
    o.uw = v.u * invW;
    o.vw = v.v * invW;
    o.r = v.r;
    o.g = v.g;
    o.b = v.b;
    return true;
}

void Soft3DDevice::DrawTriangle(const Soft3DScreenVertex& a, const Soft3DScreenVertex& b, const Soft3DScreenVertex& c,
                                const Soft3DRasterState& state, Soft3DRasterRoutine raster, Rect& extents) {
    Soft3DTriangleSetup t;
    if (!setUp_(a, b, c, scissor_, state.texBits != nullptr, t)) return;
    // A free record must be ready before the fill runs. Growing may move the storage, so the
    // pointer is set again; the size goes from 0 to 4096, then 8192, and so on.
    if (state.deferral != nullptr && deferral_.count == records_.size()) {
        records_.resize(std::max<size_t>(records_.size() * 2, 4096));
        deferral_.records = records_.data();
    }
    Soft3DBox box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    raster(t, state, box);
    if (state.deferral != nullptr && box.left < box.right)
        pending_ = {std::min(pending_.left, box.left), std::min(pending_.top, box.top),
                    std::max(pending_.right, box.right), std::max(pending_.bottom, box.bottom)};
    if (box.left < box.right) {
        extents.left = std::min(extents.left, box.left);
        extents.top = std::min(extents.top, box.top);
        extents.right = std::max(extents.right, box.right);
        extents.bottom = std::max(extents.bottom, box.bottom);
    }
}

void Soft3DDevice::Defer(Soft3DRasterState& state) {
    if (idWidth_ != state.targetWidth || idHeight_ != state.targetHeight) {
        // The pending ids are laid out for the old size, so they must be resolved before the pitch
        // changes and the buffer is cleared.
        FlushDeferred();
        idWidth_ = state.targetWidth;
        idHeight_ = state.targetHeight;
        // Rounds the row up to a multiple of four: 640 stays 640, 641 becomes 644.
        deferral_.idPitch = (idWidth_ + 3) & ~3;
        ids_.assign(static_cast<size_t>(deferral_.idPitch) * (static_cast<size_t>(idHeight_) + 4), 0);
    }
    deferral_.ids = ids_.data();
    deferral_.records = records_.data();
    // Consecutive draws in one state (the same texture, filter and target)
    // share it.
    const auto shadesAlike = [&](const Soft3DRasterState& o) {
        return o.colorBits == state.colorBits && o.colorPitch == state.colorPitch && o.layout == state.layout &&
               o.texBits == state.texBits && o.texPitch == state.texPitch && o.texWidth == state.texWidth &&
               o.texHeight == state.texHeight && o.linearFilter == state.linearFilter && o.modulate == state.modulate;
    };
    // Only the latest state is compared, so textures used in the order A, B, A make three entries.
    // Depth and blend settings are not compared. The entry keeps pointers to the pixels, not
    // copies, so these must stay in place until the flush.
    if (deferredStates_.empty() || !shadesAlike(deferredStates_.back())) deferredStates_.push_back(state);
    deferral_.state = static_cast<uint32_t>(deferredStates_.size() - 1);
    state.deferral = &deferral_;
}

void Soft3DDevice::FlushDeferred() {
    // Runs before the resets below, because it reads the records and states they drop. An empty
    // pending box means no deferred pixel, and the resolve is skipped.
    if (pending_.left < pending_.right) sceneShaded_ += ResolveSoft3DShading(deferral_, deferredStates_, pending_);
    sceneFragments_ += deferral_.fragments;
    deferral_.fragments = 0;
    pending_ = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    deferral_.count = 0;
    deferredStates_.clear();
}

void Soft3DDevice::DeferShading() {
    if (deferring_) return;  // within a scene already
    // While scenesAtOnce_ is above 0, scenes are drawn directly and counted down. From 2, two
    // scenes go directly and the third is deferred again, which measures the overdraw anew.
    deferring_ = scenesAtOnce_ == 0;
    if (scenesAtOnce_ > 0) --scenesAtOnce_;
    sceneFragments_ = sceneShaded_ = 0;
}

void Soft3DDevice::ResolveShading() {
    FlushDeferred();
    // Weighs fragments against shaded pixels: 1500 for 1000 is an overdraw of 1.5. Below
    // kDeferredOverdraw the next kScenesAtOnce scenes are drawn directly. A scene that was not
    // deferred or shaded nothing has no ratio and leaves the count alone.
    if (deferring_ && sceneShaded_ > 0)
        scenesAtOnce_ = static_cast<double>(sceneFragments_) < kDeferredOverdraw * static_cast<double>(sceneShaded_)
                            ? kScenesAtOnce
                            : 0;
    deferring_ = false;
}

}  // namespace platform
