#include "platform/Soft3DDevice.h"

#include "platform/PngFile.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using platform::PixelLayout;
using platform::Rect;
using platform::Soft3DDevice;
using platform::Soft3DLight;
using platform::Soft3DMaterial;
using platform::Soft3DMatrix;
using platform::Soft3DTransform;
using platform::Soft3DVertex;
using platform::Surface;

constexpr uint16_t kBackground = 0x0841;  // a dark grey no draw here produces

struct Target {
    std::unique_ptr<Surface> color, depth;
    Target(int w, int h, PixelLayout layout = PixelLayout::Rgb565) {
        color = Surface::Create(w, h, layout);
        depth = Surface::Create(w, h, PixelLayout::Depth16);
        color->Fill(nullptr, kBackground);
        depth->Fill(nullptr, 0xFFFF);
    }
};

// Vertices given straight in clip space (identity transforms, w = 1).
Soft3DVertex V(float x, float y, float z, float u = 0, float v = 0) { return {x, y, z, 0, 0, -1, u, v}; }

// A perspective projection: depth 0 at `nearZ`, 1 at `farZ`, 90 degrees.
Soft3DMatrix Perspective(float nearZ, float farZ) {
    Soft3DMatrix m{};
    m.m[0][0] = 1;
    m.m[1][1] = 1;
    m.m[2][2] = farZ / (farZ - nearZ);
    m.m[2][3] = 1;
    m.m[3][2] = -farZ * nearZ / (farZ - nearZ);
    return m;
}

Soft3DDevice Unlit(Target& t) {
    Soft3DDevice d;
    EXPECT_TRUE(d.SetTarget(t.color.get(), t.depth.get()));
    d.SetViewport(t.color->Bounds());
    d.SetLighting(false);
    return d;
}

Rect Draw(Soft3DDevice& d, const std::vector<Soft3DVertex>& v, const std::vector<uint16_t>& i, bool clip = true) {
    return d.DrawIndexed(v.data(), 0, static_cast<uint32_t>(v.size()), i.data(), i.size(), clip);
}

// The box of pixels that differ between two same-sized surfaces.
Rect ChangedBox(const Surface& a, const Surface& b) {
    Rect box = Soft3DDevice::EmptyExtents();
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel16(x, y) != b.Pixel16(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

std::unique_ptr<Surface> Checker(int size, int cells, uint16_t a, uint16_t b) {
    auto t = Surface::Create(size, size, PixelLayout::Rgb565);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x * cells / size) + (y * cells / size)) % 2 ? b : a);
    return t;
}

TEST(Soft3DDevice, TwoIntersectingLitTriangles) {
    Target t(64, 64);
    Soft3DDevice d;
    ASSERT_TRUE(d.SetTarget(t.color.get(), t.depth.get()));
    d.SetViewport(t.color->Bounds());
    Soft3DLight light;
    light.direction[0] = 0.3f;
    light.direction[1] = -0.4f;
    light.direction[2] = 1.0f;
    ASSERT_TRUE(d.SetLights(&light, 1));
    d.SetAmbient(0xFF303030);
    // Each triangle leans in depth the other way, so they cross.
    std::vector<Soft3DVertex> a{{-0.9f, -0.8f, 0.1f, -0.5f, 0, -1, 0, 0},
                                {0.9f, -0.6f, 0.9f, 0.5f, 0, -1, 0, 0},
                                {0.0f, 0.9f, 0.5f, 0, 0.5f, -1, 0, 0}};
    std::vector<Soft3DVertex> b{{-0.9f, 0.7f, 0.9f, 0, -0.5f, -1, 0, 0},
                                {0.8f, 0.8f, 0.1f, 0.5f, 0.5f, -1, 0, 0},
                                {0.1f, -0.9f, 0.5f, 0, 0, -1, 0, 0}};
    Soft3DMaterial red;
    red.diffuse = {1.0f, 0.3f, 0.2f, 1};
    d.SetMaterial(red);
    Draw(d, a, {0, 1, 2});
    Soft3DMaterial blue;
    blue.diffuse = {0.2f, 0.5f, 1.0f, 1};
    d.SetMaterial(blue);
    Draw(d, b, {0, 1, 2});
    EXPECT_TRUE(tova_test::MatchesGolden(platform::ImageFromSurface(*t.color), "platform/golden/soft3d_intersecting.png"));
}

TEST(Soft3DDevice, TexturedPointAndLinear) {
    auto texture = Checker(8, 4, 0xFFFF, 0x001F);
    Target t(128, 64);
    Soft3DDevice d = Unlit(t);
    d.SetTransform(Soft3DTransform::Projection, Perspective(1, 10));
    // A floor-like quad receding from the eye, its texture repeated twice.
    std::vector<Soft3DVertex> quad{{-1.5f, -1, 1.2f, 0, 0, -1, 0, 2},
                                   {1.5f, -1, 1.2f, 0, 0, -1, 2, 2},
                                   {1.5f, 0.4f, 6, 0, 0, -1, 2, 0},
                                   {-1.5f, 0.4f, 6, 0, 0, -1, 0, 0}};
    const std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(d.SetTexture(texture.get(), platform::Soft3DTextureOp::Select, platform::Soft3DFilter::Point));
    d.SetViewport({0, 0, 64, 64});
    Draw(d, quad, indices);
    ASSERT_TRUE(d.SetTexture(texture.get(), platform::Soft3DTextureOp::Select, platform::Soft3DFilter::Linear));
    d.SetViewport({64, 0, 128, 64});
    Draw(d, quad, indices);
    EXPECT_TRUE(tova_test::MatchesGolden(platform::ImageFromSurface(*t.color), "platform/golden/soft3d_textured.png"));
    // Point sampling only ever shows the texture's two colours.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint16_t p = t.color->Pixel16(x, y);
            ASSERT_TRUE(p == kBackground || p == 0xFFFF || p == 0x001F) << x << "," << y;
        }
}

TEST(Soft3DDevice, ClippedByTheNearPlaneAndTheViewport) {
    Target t(64, 64);
    Soft3DDevice d;
    ASSERT_TRUE(d.SetTarget(t.color.get(), t.depth.get()));
    d.SetViewport({8, 8, 56, 48});
    d.SetLighting(false);
    d.SetTransform(Soft3DTransform::Projection, Perspective(1, 10));
    auto texture = Checker(16, 4, 0xF800, 0x07E0);
    ASSERT_TRUE(d.SetTexture(texture.get(), platform::Soft3DTextureOp::Modulate, platform::Soft3DFilter::Point));
    // One vertex behind the eye, the others past the viewport's sides.
    std::vector<Soft3DVertex> tri{{0.5f, -1.5f, -1, 0, 0, -1, 0.5f, 0},
                                  {-5, 1.5f, 3, 0, 0, -1, 0, 1},
                                  {5, 0.5f, 2.5f, 0, 0, -1, 1, 1}};
    const Rect extents = Draw(d, tri, {0, 1, 2});
    EXPECT_FALSE(extents.IsEmpty());
    EXPECT_GE(extents.left, 8);
    EXPECT_GE(extents.top, 8);
    EXPECT_LE(extents.right, 56);
    EXPECT_LE(extents.bottom, 48);
    EXPECT_TRUE(tova_test::MatchesGolden(platform::ImageFromSurface(*t.color), "platform/golden/soft3d_clipped.png"));
}

TEST(Soft3DDevice, SourceColourBlend) {
    Target t(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t.color->SetPixel(x, y, platform::PackRgb(PixelLayout::Rgb565, x * 4, y * 4, 128));
    Soft3DDevice d;
    ASSERT_TRUE(d.SetTarget(t.color.get(), t.depth.get()));
    d.SetViewport(t.color->Bounds());
    Soft3DLight light;
    ASSERT_TRUE(d.SetLights(&light, 1));
    d.SetBlend(platform::Soft3DBlend::SourceColor);
    std::vector<Soft3DVertex> tri{{-0.9f, -0.9f, 0.5f, 0, 0, -1, 0, 0},
                                  {0.9f, -0.9f, 0.5f, 0, 0, -1, 0, 0},
                                  {0, 0.9f, 0.5f, 0, 0, -1, 0, 0}};
    Soft3DMaterial m;
    m.diffuse = {0.8f, 0.4f, 0.1f, 1};
    d.SetMaterial(m);
    Draw(d, tri, {0, 1, 2});
    EXPECT_TRUE(tova_test::MatchesGolden(platform::ImageFromSurface(*t.color), "platform/golden/soft3d_blend.png"));
    // Spot check against the rule at the centre: s*s + d*(1-s) per channel.
    uint8_t r, g, b, dr, dg, db;
    platform::UnpackRgb(PixelLayout::Rgb565, t.color->Pixel16(32, 40), r, g, b);
    platform::UnpackRgb(PixelLayout::Rgb565, platform::PackRgb(PixelLayout::Rgb565, 128, 160, 128), dr, dg, db);
    const int sr = 204;  // 0.8 of full red, the light falling head on
    EXPECT_NEAR(r, (sr * sr + dr * (255 - sr)) / 255, 8);
}

TEST(Soft3DDevice, DepthTiesAgainstSpriteDepth) {
    Target t(32, 16);
    // Sprites left a depth equal to the triangle's on the left half and a
    // nearer one on the right half.
    const Rect left{0, 0, 16, 16}, right{16, 0, 32, 16};
    t.depth->Fill(&left, 32768);
    t.depth->Fill(&right, 32767);
    Soft3DDevice d = Unlit(t);
    // z = 0.5 stores round(0.5 * 65535) = 32768.
    std::vector<Soft3DVertex> quad{V(-1, -1, 0.5f), V(1, -1, 0.5f), V(1, 1, 0.5f), V(-1, 1, 0.5f)};
    const Rect extents = Draw(d, quad, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(extents, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(t.color->Pixel16(3, 3), 0xFFFF);
    EXPECT_EQ(t.color->Pixel16(20, 3), kBackground);
    EXPECT_EQ(t.depth->Pixel16(3, 3), 32768);
    EXPECT_EQ(t.depth->Pixel16(20, 3), 32767);
    EXPECT_TRUE(tova_test::MatchesGolden(platform::ImageFromSurface(*t.color), "platform/golden/soft3d_depth_ties.png"));
}

TEST(Soft3DDevice, ExtentsAreTheBoxOfChangedPixels) {
    struct Case {
        std::vector<Soft3DVertex> v;
        bool clip;
    };
    const Case cases[] = {
        {{V(-0.3f, -0.2f, 0.2f), V(0.61f, 0.13f, 0.4f), V(-0.07f, 0.77f, 0.9f)}, true},
        {{V(-2.0f, -0.5f, 0.2f), V(0.3f, 3.0f, 0.4f), V(0.9f, -0.9f, 0.9f)}, true},
        {{V(0.01f, 0.01f, 0.5f), V(0.05f, 0.02f, 0.5f), V(0.02f, 0.06f, 0.5f)}, false},
        {{V(-0.99f, 0.99f, 0.0f), V(0.99f, 0.99f, 1.0f), V(0.99f, -0.99f, 1.0f)}, false},
    };
    for (const Case& c : cases) {
        Target t(48, 40);
        Soft3DDevice d = Unlit(t);
        auto before = Surface::Create(48, 40, PixelLayout::Rgb565);
        before->Blit(*t.color, t.color->Bounds(), t.color->Bounds());
        const Rect extents = Draw(d, c.v, {0, 1, 2}, c.clip);
        EXPECT_EQ(extents, ChangedBox(*before, *t.color));
    }
}

TEST(Soft3DDevice, WhollyClippedDrawsReportNothing) {
    Target t(32, 32);
    Soft3DDevice d = Unlit(t);
    const std::vector<std::vector<Soft3DVertex>> outside{
        {V(-0.5f, -0.5f, -0.2f), V(0.5f, -0.5f, -0.1f), V(0, 0.5f, -0.3f)},  // before the near plane
        {V(-0.5f, -0.5f, 1.2f), V(0.5f, -0.5f, 1.1f), V(0, 0.5f, 1.3f)},     // past the far plane
        {V(1.2f, -0.5f, 0.5f), V(2.5f, -0.5f, 0.5f), V(1.5f, 0.5f, 0.5f)},   // right of the viewport
    };
    for (const auto& v : outside) EXPECT_EQ(Draw(d, v, {0, 1, 2}), Soft3DDevice::EmptyExtents());
    // A viewport outside the target draws nothing either.
    d.SetViewport({40, 40, 80, 80});
    EXPECT_EQ(Draw(d, {V(-1, -1, 0.5f), V(1, -1, 0.5f), V(0, 1, 0.5f)}, {0, 1, 2}), Soft3DDevice::EmptyExtents());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(t.color->Pixel16(x, y), kBackground);
}

TEST(Soft3DDevice, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // Quads split along a diagonal, on pixel centres, edges and fractions.
    const std::vector<std::vector<Soft3DVertex>> quads{
        {V(-1, -1, 0.5f), V(1, -1, 0.5f), V(1, 1, 0.5f), V(-1, 1, 0.5f)},
        {V(-0.73f, -0.41f, 0.5f), V(0.66f, -0.87f, 0.5f), V(0.91f, 0.52f, 0.5f), V(-0.38f, 0.77f, 0.5f)},
        {V(-0.5f, -0.5f, 0.5f), V(0.5f, -0.5f, 0.5f), V(0.5f, 0.5f, 0.5f), V(-0.5f, 0.5f, 0.5f)},
        {V(0, -0.9f, 0.5f), V(0.9f, 0, 0.5f), V(0, 0.9f, 0.5f), V(-0.9f, 0, 0.5f)},
    };
    for (const auto& quad : quads) {
        Target a(40, 40), b(40, 40);
        Soft3DDevice da = Unlit(a), db = Unlit(b);
        da.SetDepth(false, false);
        db.SetDepth(false, false);
        Draw(da, quad, {0, 1, 2});
        Draw(db, quad, {2, 0, 3});  // the shared edge runs the other way here
        int covered = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inA = a.color->Pixel16(x, y) != kBackground, inB = b.color->Pixel16(x, y) != kBackground;
                ASSERT_FALSE(inA && inB) << x << "," << y;
                covered += inA || inB;
            }
        EXPECT_GT(covered, 0);
    }
    // The full-viewport quad covers every pixel exactly once.
    Target whole(40, 40);
    Soft3DDevice d = Unlit(whole);
    d.SetBlend(platform::Soft3DBlend::Off);
    const Rect extents = Draw(d, quads[0], {0, 1, 2, 2, 0, 3});
    EXPECT_EQ(extents, (Rect{0, 0, 40, 40}));
}

TEST(Soft3DDevice, SameInputSamePixels) {
    auto draw = [] {
        Target t(64, 64);
        Soft3DDevice d;
        d.SetTarget(t.color.get(), t.depth.get());
        d.SetViewport(t.color->Bounds());
        Soft3DLight lights[2];
        lights[1].kind = platform::Soft3DLightKind::Point;
        lights[1].position[2] = -2;
        lights[1].color = {0.5f, 0.2f, 0.9f, 1};
        d.SetLights(lights, 2);
        d.SetTransform(Soft3DTransform::Projection, Perspective(1, 10));
        std::vector<Soft3DVertex> tri{{-1, -1, 2, 0, 0, -1, 0, 0}, {1, -0.7f, 3, 0.3f, 0, -1, 1, 0}, {0, 1, 2.5f, 0, 0.3f, -1, 0, 1}};
        d.DrawIndexed(tri.data(), 0, 3, std::vector<uint16_t>{0, 1, 2}.data(), 3, true);
        return platform::ImageFromSurface(*t.color).pixels;
    };
    EXPECT_EQ(draw(), draw());
}

TEST(Soft3DDevice, LightKinds) {
    struct Case {
        const char* name;
        Soft3DLight light;
        float expectedRed;
    };
    auto make = [](platform::Soft3DLightKind kind, float px, float py, float pz, float dx, float dy, float dz) {
        Soft3DLight l;
        l.kind = kind;
        l.color = {1, 0, 0, 1};
        l.position[0] = px, l.position[1] = py, l.position[2] = pz;
        l.direction[0] = dx, l.direction[1] = dy, l.direction[2] = dz;
        return l;
    };
    using K = platform::Soft3DLightKind;
    Case cases[] = {
        {"directional head on", make(K::Directional, 0, 0, 0, 0, 0, 1), 1.0f},
        {"directional at 60 degrees", make(K::Directional, 0, 0, 0, 0, std::sqrt(3.0f) / 2, 0.5f), 0.5f},
        {"directional from behind", make(K::Directional, 0, 0, 0, 0, 0, -1), 0.0f},
        {"point in front", make(K::Point, 0, 0, -20, 0, 0, 0), 1.0f},
        {"spot on axis", make(K::Spot, 0, 0, -5, 0, 0, 1), 1.0f},
        {"spot aimed away", make(K::Spot, 0, 0, -5, 1, 0, 0), 0.0f},
        {"parallel point", make(K::ParallelPoint, 0, 0, -5, 0, 0, 0), 1.0f},
    };
    Case attenuated{"point attenuated", make(K::Point, 0, 0, -2, 0, 0, 0), 0.5f};
    attenuated.light.attenuation1 = 0.5f;  // 1 / (1 + 0.5 * 2)
    Case outOfRange{"point out of range", make(K::Point, 0, 0, -5, 0, 0, 0), 0.0f};
    outOfRange.light.range = 4;
    for (const Case& c : {cases[0], cases[1], cases[2], cases[3], cases[4], cases[5], cases[6], attenuated, outOfRange}) {
        Target t(8, 8);
        Soft3DDevice d;
        d.SetTarget(t.color.get(), t.depth.get());
        d.SetViewport(t.color->Bounds());
        ASSERT_TRUE(d.SetLights(&c.light, 1));
        // A small square at the origin facing the eye (normal towards -z),
        // scaled up to fill the target by the view.
        Soft3DMatrix view = Soft3DMatrix::Identity();
        view.m[0][0] = view.m[1][1] = 100;
        d.SetTransform(Soft3DTransform::View, view);
        std::vector<Soft3DVertex> quad{V(-0.01f, -0.01f, 0), V(0.01f, -0.01f, 0), V(0.01f, 0.01f, 0), V(-0.01f, 0.01f, 0)};
        Draw(d, quad, {0, 1, 2, 0, 2, 3});
        uint8_t r, g, b;
        platform::UnpackRgb(PixelLayout::Rgb565, t.color->Pixel16(4, 4), r, g, b);
        EXPECT_NEAR(r, c.expectedRed * 255, 9) << c.name;
        EXPECT_EQ(g, 0) << c.name;
    }
}

TEST(Soft3DDevice, RefusesWhatItCannotUse) {
    Target t(16, 16);
    auto odd = Surface::Create(8, 8, PixelLayout::Depth16);
    auto index = Surface::Create(16, 16, PixelLayout::Index8);
    Soft3DDevice d;
    EXPECT_FALSE(d.SetTarget(index.get(), nullptr));
    EXPECT_FALSE(d.SetTarget(t.color.get(), odd.get()));
    EXPECT_FALSE(d.SetTarget(t.color.get(), t.color.get()));
    EXPECT_TRUE(d.SetTarget(t.color.get(), nullptr));
    EXPECT_FALSE(d.SetTexture(index.get()));
    std::vector<Soft3DLight> lights(17);
    EXPECT_FALSE(d.SetLights(lights.data(), 17));
    EXPECT_TRUE(d.SetLights(lights.data(), 16));
    d.SetViewport(t.color->Bounds());
    d.SetLighting(false);
    // Indices outside the range, NaN and absurd positions, a vertex behind
    // the eye with clipping off: all skipped, nothing written.
    const float nan = std::nanf("");
    std::vector<Soft3DVertex> v{V(-1, -1, 0.5f), V(1, -1, 0.5f), V(0, 1, 0.5f), V(nan, 0, 0.5f), V(1e30f, 0, 0.5f)};
    const std::vector<uint16_t> bad{0, 1, 9, 0, 1, 3, 0, 1, 4};
    EXPECT_EQ(d.DrawIndexed(v.data(), 0, 5, bad.data(), bad.size(), true), Soft3DDevice::EmptyExtents());
    EXPECT_EQ(d.DrawIndexed(v.data(), 0, 5, bad.data(), bad.size(), false), Soft3DDevice::EmptyExtents());
    const std::vector<uint16_t> outOfRange{0, 1, 2};
    EXPECT_EQ(d.DrawIndexed(v.data(), 1, 4, outOfRange.data(), 3, true), Soft3DDevice::EmptyExtents());
    Soft3DMatrix w1{};
    w1.m[0][0] = w1.m[1][1] = w1.m[2][2] = 1;  // w = 0 for every vertex
    d.SetTransform(Soft3DTransform::Projection, w1);
    EXPECT_EQ(d.DrawIndexed(v.data(), 0, 3, outOfRange.data(), 3, false), Soft3DDevice::EmptyExtents());
    // With no depth target the draw still works.
    d.SetTransform(Soft3DTransform::Projection, Soft3DMatrix::Identity());
    EXPECT_FALSE(d.DrawIndexed(v.data(), 0, 3, outOfRange.data(), 3, true).IsEmpty());
}

TEST(Soft3DDevice, DrawsInto555AndSwitchesTargets) {
    Target a(16, 16), b(16, 16, PixelLayout::Rgb555);
    Soft3DDevice d = Unlit(a);
    std::vector<Soft3DVertex> quad{V(-1, -1, 0.5f), V(1, -1, 0.5f), V(1, 1, 0.5f), V(-1, 1, 0.5f)};
    Draw(d, quad, {0, 1, 2, 0, 2, 3});
    ASSERT_TRUE(d.SetTarget(b.color.get(), b.depth.get()));
    Draw(d, quad, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(a.color->Pixel16(5, 5), 0xFFFF);
    EXPECT_EQ(b.color->Pixel16(5, 5), 0x7FFF);
}

// A fan of 64 thin triangles round a centre off the pixel grid: each pixel
// whose centre lies well inside the fan is drawn by exactly one triangle, and
// none is drawn twice.
TEST(Soft3DDevice, FanOf64CoversEachPixelOnce) {
    const int size = 96;
    const float cx = 47.3f, cy = 48.6f, radius = 40.0f;
    std::vector<Soft3DVertex> v{V(cx / (size / 2.0f) - 1, 1 - cy / (size / 2.0f), 0.5f)};
    for (int k = 0; k < 64; ++k) {
        const float angle = 6.2831853f * k / 64;
        const float x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
        v.push_back(V(x / (size / 2.0f) - 1, 1 - y / (size / 2.0f), 0.5f));
    }
    std::vector<int> hits(size * size, 0);
    for (int k = 0; k < 64; ++k) {
        Target t(size, size);
        Soft3DDevice d = Unlit(t);
        const uint16_t next = static_cast<uint16_t>(1 + (k + 1) % 64);
        Draw(d, v, {0, static_cast<uint16_t>(1 + k), next});
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) hits[y * size + x] += t.color->Pixel16(x, y) != kBackground;
    }
    // The inscribed circle of the 64-gon less a pixel: surely inside.
    const float inner = radius * std::cos(3.14159265f / 64) - 1.0f;
    int covered = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int h = hits[y * size + x];
            ASSERT_LE(h, 1) << x << "," << y;
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (std::sqrt(dx * dx + dy * dy) < inner) ASSERT_EQ(h, 1) << "gap at " << x << "," << y;
            covered += h;
        }
    // About the 64-gon's area, pi r^2.
    EXPECT_NEAR(covered, 3.14159265 * radius * radius, 2 * 3.14159265 * radius);
}

// Depth ties between triangles: the test is less-or-equal, so the same
// triangle drawn again in another colour replaces it, and one a single
// depth step behind does not.
TEST(Soft3DDevice, DepthTiesBetweenTriangles) {
    Target t(24, 24);
    Soft3DDevice d = Unlit(t);
    d.SetLighting(true);  // no lights: the material's emissive colour alone
    Soft3DMaterial first, second;
    first.emissive = {1, 0, 0, 1};
    second.emissive = {0, 0, 1, 1};
    const float z = 0.3f, behind = 0.3f + 1.5f / 65535;
    const std::vector<Soft3DVertex> tri{V(-0.9f, -0.8f, z), V(0.8f, -0.9f, z), V(0.1f, 0.9f, z)};
    std::vector<Soft3DVertex> back = tri;
    for (auto& p : back) p.z = behind;
    d.SetMaterial(first);
    const Rect drawn = Draw(d, tri, {0, 1, 2});
    ASSERT_FALSE(drawn.IsEmpty());
    d.SetMaterial(second);
    EXPECT_EQ(Draw(d, back, {0, 1, 2}), Soft3DDevice::EmptyExtents());
    EXPECT_EQ(Draw(d, tri, {0, 1, 2}), drawn);
    int blue = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const uint16_t p = t.color->Pixel16(x, y);
            ASSERT_TRUE(p == kBackground || p == 0x001F) << x << "," << y;
            blue += p == 0x001F;
        }
    EXPECT_GT(blue, 100);
}

// Triangles cut by each side of the target: the pixels drawn are exactly
// those the same triangles cover on a larger target around it, at the same
// depths (within a step: the planes start from another origin), and nothing
// is written outside the target's viewport.
TEST(Soft3DDevice, CutAtEveryEdgeOfTheTarget) {
    struct Case {
        const char* side;
        std::vector<Soft3DVertex> v;
    };
    // In the large target's clip space; the small target sees its middle.
    const Case cases[] = {
        {"left", {V(-0.9f, -0.3f, 0.4f, 0, 0), V(0.1f, -0.1f, 0.6f, 1, 0), V(-0.7f, 0.35f, 0.5f, 0, 1)}},
        {"right", {V(0.9f, -0.3f, 0.4f, 0, 0), V(-0.1f, 0.1f, 0.6f, 1, 0), V(0.7f, 0.4f, 0.5f, 0, 1)}},
        {"top", {V(-0.3f, 0.9f, 0.4f, 0, 0), V(0.35f, 0.8f, 0.6f, 1, 0), V(0.05f, -0.1f, 0.5f, 0, 1)}},
        {"bottom", {V(-0.3f, -0.9f, 0.4f, 0, 0), V(0.05f, 0.1f, 0.6f, 1, 0), V(0.35f, -0.8f, 0.5f, 0, 1)}},
        {"all", {V(-0.95f, -0.95f, 0.4f, 0, 0), V(0.95f, -0.9f, 0.6f, 2, 0), V(0.0f, 0.97f, 0.5f, 0, 2)}},
    };
    auto texture = Checker(16, 4, 0xF800, 0x07E0);
    for (const Case& c : cases) {
        // 37 x 31 seen through a viewport that maps like the 80 x 80 one.
        Target small(37, 31), large(80, 80);
        const int offsetX = 21, offsetY = 25;
        for (Target* t : {&small, &large}) {
            Soft3DDevice d = Unlit(*t);
            ASSERT_TRUE(d.SetTexture(texture.get()));
            if (t == &small) d.SetViewport({-offsetX, -offsetY, 80 - offsetX, 80 - offsetY});
            Draw(d, c.v, {0, 1, 2}, false);
        }
        int drawn = 0;
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 37; ++x) {
                ASSERT_EQ(small.color->Pixel16(x, y) != kBackground,
                          large.color->Pixel16(x + offsetX, y + offsetY) != kBackground)
                    << c.side << " " << x << "," << y;
                ASSERT_NEAR(small.depth->Pixel16(x, y), large.depth->Pixel16(x + offsetX, y + offsetY), 1)
                    << c.side << " " << x << "," << y;
                drawn += small.color->Pixel16(x, y) != kBackground;
            }
        EXPECT_GT(drawn, 0) << c.side;
    }
    // With clipping, a viewport inside the target keeps every pixel inside.
    Target t(40, 40);
    Soft3DDevice d = Unlit(t);
    d.SetViewport({7, 5, 30, 33});
    const Rect extents = Draw(d, cases[4].v, {0, 1, 2}, true);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 7 || x >= 30 || y < 5 || y >= 33) ASSERT_EQ(t.color->Pixel16(x, y), kBackground) << x << "," << y;
    EXPECT_GE(extents.left, 7);
    EXPECT_GE(extents.top, 5);
    EXPECT_LE(extents.right, 30);
    EXPECT_LE(extents.bottom, 33);
}

}  // namespace

namespace {

// Vertices worked out sixteen at a time give the pixels and extents of the
// one-at-a-time work, in every colour mode and light set (point and spot
// lights with a range, attenuation and a spot's falloff too), clipped or not,
// with vertices on and behind the eye, far off screen, with normals of no
// length or not finite, and with ranges that end within a group of sixteen.
TEST(Soft3DDevice, VertexLanesMatchOneAtATime) {
    using K = platform::Soft3DLightKind;
    struct Case {
        const char* what;
        bool lighting, selectTexture, clip;
        std::vector<K> lights;
        bool shaped = false;  // the lights given a range, attenuation, cones and a falloff
    };
    const Case cases[] = {
        {"unlit", false, false, true, {}},
        {"texture as it stands", true, true, true, {K::Directional}},
        {"ambient alone", true, false, true, {}},
        {"one directional", true, false, true, {K::Directional}},
        {"three directional, unclipped", true, false, false, {K::Directional, K::Directional, K::Directional}},
        {"parallel point and directional", true, false, true, {K::ParallelPoint, K::Directional}},
        {"point and spot", true, false, true, {K::Point, K::Spot, K::Directional}},
        {"points and spots with range, attenuation and falloff", true, false, true,
         {K::Point, K::Spot, K::Spot, K::Point, K::Spot, K::Directional}, true},
    };
    uint32_t seed = 0x7e57;
    auto unit = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % 100001) / 100000.0f;
    };
    auto range = [&unit](float lo, float hi) { return lo + (hi - lo) * unit(); };
    auto texture = Checker(16, 4, 0xF800, 0x07E0);
    for (const Case& c : cases)
        for (uint32_t count : {3u, 17u, 45u, 160u}) {
            std::vector<Soft3DVertex> v(count);
            for (uint32_t i = 0; i < count; ++i) {
                v[i] = {range(-1.5f, 1.5f), range(-1.5f, 1.5f), range(1.5f, 9.0f), range(-1, 1), range(-1, 1),
                        range(-1, 1),      range(-2, 2),       range(-2, 2)};
                switch (i % 11) {
                    case 3: v[i].z = 0.0f; break;                      // on the eye
                    case 5: v[i].z = -2.0f; break;                     // behind it
                    case 7: v[i].x = 3e6f; break;                      // far off screen
                    case 8: v[i].nx = v[i].ny = v[i].nz = 0.0f; break;  // a normal of no length
                    case 9: v[i].ny = std::nanf(""); break;
                    default: break;
                }
            }
            std::vector<uint16_t> indices{0, 1, 2};
            for (uint32_t t = 1; t < count * 2; ++t)
                for (int k = 0; k < 3; ++k) indices.push_back(static_cast<uint16_t>(unit() * (count - 1) + 0.5f));
            std::vector<Soft3DLight> lights;
            for (K kind : c.lights) {
                Soft3DLight l;
                l.kind = kind;
                l.color = {range(0, 1), range(0, 1), range(0, 1), 1};
                l.position[0] = range(-3, 3), l.position[1] = range(-3, 3), l.position[2] = range(-6, 0);
                l.direction[0] = range(-1, 1), l.direction[1] = range(-1, 1), l.direction[2] = range(0.2f, 1);
                if (c.shaped) {
                    // Every other light attenuated to nothing at all (then it is not weakened).
                    const bool attenuated = lights.size() % 2 == 0;
                    l.range = range(8, 13);
                    l.position[2] = range(-3, -1);
                    l.attenuation0 = attenuated ? range(0.2f, 1) : 0.0f;
                    l.attenuation1 = attenuated ? range(0, 0.3f) : 0.0f;
                    l.attenuation2 = attenuated ? range(0, 0.05f) : 0.0f;
                    // Cones whose edge most vertices lie between.
                    l.theta = range(0.05f, 0.2f);
                    l.phi = range(1.6f, 2.4f);
                    l.falloff = lights.size() == 4 ? 0.0f : range(0.5f, 2.0f);
                    l.direction[0] *= 0.3f, l.direction[1] *= 0.3f;
                    // Dim enough that their sum seldom reaches white, where every weighing would look alike.
                    l.color.r *= 0.3f, l.color.g *= 0.3f, l.color.b *= 0.3f;
                }
                lights.push_back(l);
            }
            Soft3DMaterial material;
            material.diffuse = {range(0.5f, 1), range(0.5f, 1), range(0.5f, 1), 1};
            material.emissive = {range(0, 0.2f), 0, range(0, 0.2f), 0};
            Soft3DMatrix world = Soft3DMatrix::Identity();
            world.m[0][0] = 1.3f, world.m[0][1] = 0.4f, world.m[1][0] = -0.3f, world.m[3][2] = 0.5f;
            Target lanes(61, 47), single(61, 47);
            Rect extents[2];
            for (int one = 0; one < 2; ++one) {
                Target& t = one ? single : lanes;
                Soft3DDevice d;
                d.SetTarget(t.color.get(), t.depth.get());
                d.SetViewport(Rect{3, 2, 58, 45});
                d.SetVertexLanes(one == 0);
                d.SetLighting(c.lighting);
                d.SetLights(lights.data(), lights.size());
                d.SetAmbient(0xFF203040);
                d.SetMaterial(material);
                d.SetTexture(texture.get(), c.selectTexture ? platform::Soft3DTextureOp::Select
                                                            : platform::Soft3DTextureOp::Modulate);
                d.SetTransform(Soft3DTransform::World, world);
                d.SetTransform(Soft3DTransform::Projection, Perspective(1, 10));
                extents[one] = Draw(d, v, indices, c.clip);
            }
            const std::string what = std::string(c.what) + ", " + std::to_string(count) + " vertices";
            ASSERT_NE(ChangedBox(*lanes.color, *Target(61, 47).color).left, INT_MAX) << what << ": nothing drawn";
            EXPECT_EQ(ChangedBox(*lanes.color, *single.color).left, INT_MAX) << what << ": colours differ";
            EXPECT_EQ(ChangedBox(*lanes.depth, *single.depth).left, INT_MAX) << what << ": depths differ";
            EXPECT_EQ(extents[0].left, extents[1].left) << what;
            EXPECT_EQ(extents[0].top, extents[1].top) << what;
            EXPECT_EQ(extents[0].right, extents[1].right) << what;
            EXPECT_EQ(extents[0].bottom, extents[1].bottom) << what;
        }
}

}  // namespace

namespace {

// What a draw covered holds every pixel it could have written, those its
// depth test turned away included (a caller keeping only part of the target
// current needs both), and is taken once; a triangle cut by the near plane
// counts by what is left of it.
TEST(Soft3DDevice, TheCoveredBoxHoldsEveryPixelADrawCouldTouchAndIsTakenOnce) {
    Target t(64, 64);
    Soft3DDevice d = Unlit(t);
    EXPECT_TRUE(d.TakeCovered().IsEmpty());
    const std::vector<Soft3DVertex> v = {V(-0.5f, 0.5f, 0.5f), V(0.5f, 0.5f, 0.5f), V(0.0f, -0.5f, 0.5f)};
    const Rect written = Draw(d, v, {0, 1, 2});
    ASSERT_FALSE(written.IsEmpty());
    const Rect covered = d.TakeCovered();
    EXPECT_LE(covered.left, written.left);
    EXPECT_LE(covered.top, written.top);
    EXPECT_GE(covered.right, written.right);
    EXPECT_GE(covered.bottom, written.bottom);
    // Within the triangle's own box, not the whole target.
    EXPECT_GT(covered.left, 0);
    EXPECT_LT(covered.right, 64);
    EXPECT_TRUE(d.TakeCovered().IsEmpty());
    // Behind what is there, the same triangle writes nothing but is covered.
    const std::vector<Soft3DVertex> behind = {V(-0.5f, 0.5f, 0.9f), V(0.5f, 0.5f, 0.9f), V(0.0f, -0.5f, 0.9f)};
    EXPECT_TRUE(Draw(d, behind, {0, 1, 2}).IsEmpty());
    EXPECT_EQ(d.TakeCovered(), covered);
    // Half through the near plane: what is drawn lies in what is covered.
    const std::vector<Soft3DVertex> cut = {V(-0.5f, -0.5f, -0.5f), V(0.5f, -0.5f, 0.5f), V(0.0f, 0.5f, 0.5f)};
    Target fresh(64, 64);
    Soft3DDevice e = Unlit(fresh);
    const Rect clipped = Draw(e, cut, {0, 1, 2});
    ASSERT_FALSE(clipped.IsEmpty());
    const Rect around = e.TakeCovered();
    EXPECT_TRUE(around.left <= clipped.left && around.top <= clipped.top && around.right >= clipped.right &&
                around.bottom >= clipped.bottom);
}

}  // namespace

namespace {

enum class Between { Nothing, Blend, OddTexture, OtherTarget, NoDepthTest };

// What comes between a scene's deferrable draws, as a row's name.
const char* BetweenName(Between b) {
    switch (b) {
        case Between::Nothing: return "nothing";
        case Between::Blend: return "a blended draw";
        case Between::OddTexture: return "a texture of 24 by 24";
        case Between::OtherTarget: return "a draw on another target";
        default: return "a draw without the depth test";
    }
}

// A scene of lit and textured quads overlapping at equal and other depths,
// in turns of texture, filter and operation, with `between` in the middle;
// each draw's box is added to `boxes`.
void DrawLayeredScene(Soft3DDevice& d, Target& main, Target& side, Between between, std::vector<Rect>& boxes) {
    static const auto checker = Checker(16, 4, 0xF800, 0x07FF), stripes = Checker(64, 16, 0xFFE0, 0x001F);
    static const auto odd = [] {
        auto t = Surface::Create(24, 24, PixelLayout::Rgb565);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) t->SetPixel(x, y, static_cast<uint16_t>(x * 2400 + y * 37));
        return t;
    }();
    Soft3DLight light;
    light.direction[0] = 0.4f, light.direction[1] = -0.3f, light.direction[2] = 1.0f;
    d.SetLighting(true);
    ASSERT_TRUE(d.SetLights(&light, 1));
    d.SetAmbient(0xFF202020);
    const auto quad = [](float x0, float y0, float x1, float y1, float z, float lean) {
        return std::vector<Soft3DVertex>{{x0, y0, z, lean, 0, -1, 0, 0},
                                         {x1, y0, z + lean * 0.2f, 0, lean, -1, 2, 0},
                                         {x1, y1, z, -lean, 0, -1, 2, 2},
                                         {x0, y1, z - lean * 0.2f, 0, -lean, -1, 0, 2}};
    };
    const std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3};
    const auto draw = [&](const std::vector<Soft3DVertex>& v) { boxes.push_back(Draw(d, v, indices)); };
    ASSERT_TRUE(d.SetTexture(checker.get(), platform::Soft3DTextureOp::Modulate, platform::Soft3DFilter::Point));
    draw(quad(-0.9f, -0.9f, 0.5f, 0.6f, 0.5f, 0.3f));
    // The same quad again, at the same depths, in another texture: the layer drawn last shows.
    ASSERT_TRUE(d.SetTexture(stripes.get(), platform::Soft3DTextureOp::Modulate, platform::Soft3DFilter::Linear));
    draw(quad(-0.9f, -0.9f, 0.5f, 0.6f, 0.5f, 0.3f));
    switch (between) {
        case Between::Blend:
            d.SetBlend(platform::Soft3DBlend::SourceColor);
            draw(quad(-0.3f, -0.5f, 0.9f, 0.9f, 0.3f, -0.2f));
            d.SetBlend(platform::Soft3DBlend::Off);
            break;
        case Between::OddTexture:
            ASSERT_TRUE(d.SetTexture(odd.get(), platform::Soft3DTextureOp::Modulate, platform::Soft3DFilter::Point));
            draw(quad(-0.3f, -0.5f, 0.9f, 0.9f, 0.3f, -0.2f));
            break;
        case Between::OtherTarget:
            ASSERT_TRUE(d.SetTarget(side.color.get(), side.depth.get()));
            draw(quad(-0.3f, -0.5f, 0.9f, 0.9f, 0.3f, -0.2f));
            ASSERT_TRUE(d.SetTarget(main.color.get(), main.depth.get()));
            break;
        case Between::NoDepthTest:
            d.SetDepth(false, false);
            draw(quad(-0.3f, -0.5f, 0.9f, 0.9f, 0.8f, -0.2f));
            d.SetDepth(true, true);
            break;
        case Between::Nothing: break;
    }
    ASSERT_TRUE(d.SetTexture(checker.get(), platform::Soft3DTextureOp::Select, platform::Soft3DFilter::Linear));
    draw(quad(-0.6f, -0.2f, 0.8f, 0.8f, 0.4f, 0.5f));
    ASSERT_TRUE(d.SetTexture(nullptr));
    draw(quad(0.1f, -0.95f, 0.95f, 0.3f, 0.45f, -0.4f));
}

}  // namespace

// A scene drawn deferred (shaded once a pixel at its end) against the same
// draws drawn at once: the same pixels, depths and boxes of each draw,
// whatever comes between (a blended draw or a texture the lanes cannot
// fill, drawn at once over what is pending, a change of target, a draw
// without the depth test). With nothing between, the colour target is
// untouched until the scene ends.
TEST(Soft3DDevice, ADeferredSceneDrawsWhatDrawingAtOnceDoes) {
    for (Between between :
         {Between::Nothing, Between::Blend, Between::OddTexture, Between::OtherTarget, Between::NoDepthTest}) {
        SCOPED_TRACE(BetweenName(between));
        Target atOnce(61, 47), deferred(61, 47), atOnceSide(61, 47), deferredSide(61, 47);
        std::vector<Rect> atOnceBoxes, deferredBoxes;
        Soft3DDevice a = Unlit(atOnce);
        DrawLayeredScene(a, atOnce, atOnceSide, between, atOnceBoxes);
        Soft3DDevice d = Unlit(deferred);
        d.DeferShading();
        DrawLayeredScene(d, deferred, deferredSide, between, deferredBoxes);
        if (between == Between::Nothing)
            EXPECT_TRUE(ChangedBox(*deferred.color, *Target(61, 47).color).IsEmpty()) << "drawn before the scene ended";
        d.ResolveShading();
        ASSERT_EQ(deferredBoxes.size(), atOnceBoxes.size());
        for (size_t k = 0; k < atOnceBoxes.size(); ++k) {
            EXPECT_EQ(deferredBoxes[k].left, atOnceBoxes[k].left) << k;
            EXPECT_EQ(deferredBoxes[k].top, atOnceBoxes[k].top) << k;
            EXPECT_EQ(deferredBoxes[k].right, atOnceBoxes[k].right) << k;
            EXPECT_EQ(deferredBoxes[k].bottom, atOnceBoxes[k].bottom) << k;
        }
        EXPECT_FALSE(ChangedBox(*atOnce.color, *Target(61, 47).color).IsEmpty()) << "the scene draws something";
        if (between == Between::OtherTarget)
            EXPECT_FALSE(ChangedBox(*atOnceSide.color, *Target(61, 47).color).IsEmpty()) << "the other target too";
        EXPECT_TRUE(ChangedBox(*deferred.color, *atOnce.color).IsEmpty());
        EXPECT_TRUE(ChangedBox(*deferred.depth, *atOnce.depth).IsEmpty());
        EXPECT_TRUE(ChangedBox(*deferredSide.color, *atOnceSide.color).IsEmpty());
        // A second scene on the same device starts from nothing pending.
        d.DeferShading();
        d.ResolveShading();
        EXPECT_TRUE(ChangedBox(*deferred.color, *atOnce.color).IsEmpty());
    }
}

// A scene whose pixels are seldom drawn over is not worth deferring: the
// scenes after it are drawn at once, but for one in every so many, which
// measures again; a scene of layers drawn over and over stays deferred.
// Every scene's picture is the same either way.
TEST(Soft3DDevice, ScenesAreDeferredWhenTheirPixelsAreDrawnOverAndOver) {
    Target t(32, 32);
    Soft3DDevice d = Unlit(t);
    std::vector<Soft3DVertex> quad{V(-1, -1, 0.5f), V(1, -1, 0.5f), V(1, 1, 0.5f), V(-1, 1, 0.5f)};
    const std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3};
    const auto scene = [&](int layers) {
        t.color->Fill(nullptr, kBackground);
        t.depth->Fill(nullptr, 0xFFFF);
        d.DeferShading();
        const bool deferred = d.ShadingDeferred();
        for (int k = 0; k < layers; ++k) {
            Soft3DMaterial m;
            m.emissive = {0.1f * static_cast<float>(k % 10), 0.5f, 0.3f, 1};
            d.SetMaterial(m);
            Draw(d, quad, indices);
        }
        d.ResolveShading();
        return deferred;
    };
    d.SetLighting(true);
    EXPECT_TRUE(scene(1)) << "the first scene measures";
    const uint16_t once = t.color->Pixel16(5, 5);
    for (int k = 0; k < Soft3DDevice::kScenesAtOnce; ++k) {
        EXPECT_FALSE(scene(1)) << k;
        ASSERT_EQ(t.color->Pixel16(5, 5), once);
    }
    EXPECT_TRUE(scene(8)) << "measured again";
    const uint16_t layered = t.color->Pixel16(5, 5);
    EXPECT_NE(layered, once);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(scene(8)) << k;
        ASSERT_EQ(t.color->Pixel16(5, 5), layered);
    }
    // Drawn at once after a scene of one layer, eight layers look the same.
    EXPECT_TRUE(scene(1));
    EXPECT_FALSE(scene(8));
    EXPECT_EQ(t.color->Pixel16(5, 5), layered);
}

namespace {

// A sphere given straight in clip space, 32 slices by 32 stacks, its
// triangles in stack order (each stack's near half, then its far half),
// with each triangle's side: near (facing the eye, depth below 0.5) or far.
struct Sphere {
    std::vector<Soft3DVertex> vertices;
    std::vector<uint16_t> all, nearSide, farSide;
    explicit Sphere(float radius) {
        constexpr int kSlices = 32, kStacks = 32;
        for (int i = 0; i <= kStacks; ++i)
            for (int j = 0; j <= kSlices; ++j) {
                const float theta = 3.14159265f * i / kStacks, phi = 2 * 3.14159265f * j / kSlices;
                const float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta);
                const float nz = -std::sin(theta) * std::sin(phi);
                vertices.push_back(V(radius * nx, radius * ny, 0.5f + 0.2f * nz, 4.0f * j / kSlices, 4.0f * i / kStacks));
            }
        const auto add = [&](int a, int b, int c) {
            all.insert(all.end(), {uint16_t(a), uint16_t(b), uint16_t(c)});
            const float z = vertices[a].z + vertices[b].z + vertices[c].z;
            auto& side = z < 1.5f ? nearSide : farSide;
            side.insert(side.end(), {uint16_t(a), uint16_t(b), uint16_t(c)});
        };
        for (int i = 0; i < kStacks; ++i)
            for (int j = 0; j < kSlices; ++j) {
                const int a = i * (kSlices + 1) + j, b = a + kSlices + 1;
                if (i > 0) add(a, b, a + 1);
                if (i < kStacks - 1) add(a + 1, b, b + 1);
            }
    }
};

}  // namespace

// A closed mesh's far side is hidden behind its near side whichever is
// drawn first, in one draw or two: the picture is its near side's alone.
// (The device passes over triangles it can tell are hidden before setting
// them up; one it wrongly passed over would show the far side through.)
TEST(Soft3DDevice, AClosedMeshShowsItsNearSideWhateverTheOrder) {
    const Sphere sphere(0.8f);
    auto texture = Checker(64, 8, 0xF800, 0x07FF);
    struct Order {
        const char* what;
        std::vector<const std::vector<uint16_t>*> draws;
    };
    const Order orders[] = {
        {"near side alone", {&sphere.nearSide}},
        {"near side, then far", {&sphere.nearSide, &sphere.farSide}},
        {"far side, then near", {&sphere.farSide, &sphere.nearSide}},
        {"stack by stack in one draw", {&sphere.all}},
    };
    std::unique_ptr<Surface> nearAlone;
    for (const Order& order : orders) {
        Target t(97, 83);
        Soft3DDevice d = Unlit(t);
        d.SetTexture(texture.get(), platform::Soft3DTextureOp::Select, platform::Soft3DFilter::Point);
        for (const auto* indices : order.draws) Draw(d, sphere.vertices, *indices);
        if (!nearAlone) {
            EXPECT_FALSE(ChangedBox(*t.color, *Target(97, 83).color).IsEmpty()) << "the near side is drawn";
            nearAlone = std::move(t.color);
            continue;
        }
        const Rect changed = ChangedBox(*t.color, *nearAlone);
        EXPECT_TRUE(changed.IsEmpty()) << order.what << ": differs from " << changed.left << "," << changed.top
                                       << " to " << changed.right << "," << changed.bottom;
    }
}

// A scene on a target wider than 65,536 pixels is drawn at once rather than
// deferred (the deferred resolve keeps columns in 16 bits): the picture is
// the same as drawing at once, out at its right end too.
TEST(Soft3DDevice, AVeryWideTargetDrawsItsDeferredSceneWhereDrawingAtOnceDoes) {
    constexpr int kWidth = 65600, kHeight = 4;
    Target atOnce(kWidth, kHeight), deferred(kWidth, kHeight);
    // A quad over the last 100 columns, given in clip space.
    const float left = 2.0f * (kWidth - 100) / kWidth - 1;
    const std::vector<Soft3DVertex> quad{V(left, -1, 0.5f), V(1, -1, 0.5f), V(1, 1, 0.5f), V(left, 1, 0.5f)};
    const std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3};
    for (Target* t : {&atOnce, &deferred}) {
        Soft3DDevice d = Unlit(*t);
        Soft3DMaterial m;
        m.emissive = {0.9f, 0.4f, 0.1f, 1};
        d.SetMaterial(m);
        d.SetLighting(true);
        if (t == &deferred) d.DeferShading();
        Draw(d, quad, indices);
        if (t == &deferred) d.ResolveShading();
    }
    const Rect drawn = ChangedBox(*atOnce.color, *Target(kWidth, kHeight).color);
    ASSERT_FALSE(drawn.IsEmpty());
    EXPECT_GE(drawn.left, kWidth - 101);
    EXPECT_TRUE(ChangedBox(*deferred.color, *atOnce.color).IsEmpty());
}
