// The fill routines chosen for each state (the best set, the AVX2
// eight-lane one and the four-lane one) against the pixel-by-pixel reference: the same colours, depths and written box, bit for bit, on
// random triangles of every size (tiny, wide, far off the target), with the
// target's right side cutting the last block of a row.
#include "platform/Soft3DDeviceRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::PixelLayout;
using platform::Rect;
using platform::Soft3DBox;
using platform::Soft3DRasterState;
using platform::Soft3DScreenVertex;
using platform::Soft3DTriangleSetup;
using platform::Surface;

struct RasterRandom {
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float Unit() { return static_cast<float>(Next() % 100001) / 100000.0f; }  // 0..1
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

Soft3DScreenVertex RasterVertex(RasterRandom& rng, float cx, float cy, float reach) {
    Soft3DScreenVertex v{};
    v.X = std::lrint((cx + rng.Range(-reach, reach)) * 16.0f);
    v.Y = std::lrint((cy + rng.Range(-reach, reach)) * 16.0f);
    v.fx = static_cast<float>(v.X) / 16.0f;
    v.fy = static_cast<float>(v.Y) / 16.0f;
    // Colours and depths a little outside 0..1 too, so clamping is exercised.
    v.z = rng.Range(-0.05f, 1.05f);
    v.invW = rng.Range(0.2f, 2.0f);
    v.uw = rng.Range(-3.0f, 3.0f) * v.invW;
    v.vw = rng.Range(-3.0f, 3.0f) * v.invW;
    v.r = rng.Range(-0.1f, 1.1f);
    v.g = rng.Range(0.0f, 1.0f);
    v.b = rng.Range(0.0f, 1.0f);
    return v;
}

struct RasterCase {
    bool textured, modulate, depthTest, depthWrite;
    PixelLayout layout;
    int texWidth, texHeight;
    bool linear = false;
};

std::string RasterCaseName(const RasterCase& c) {
    return std::string(c.textured ? (c.modulate ? "modulated" : "selected") : "untextured") +
           (c.linear ? " linear" : "") +
           (c.depthTest ? " tested" : "") + (c.depthWrite ? " written" : "") +
           (c.layout == PixelLayout::Rgb565 ? " 565 " : " 555 ") + std::to_string(c.texWidth) + "x" +
           std::to_string(c.texHeight);
}

struct RasterTarget {
    std::unique_ptr<Surface> color, depth;
    RasterTarget(int w, int h, PixelLayout layout, RasterRandom& rng) {
        color = Surface::Create(w, h, layout);
        depth = Surface::Create(w, h, PixelLayout::Depth16);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                color->SetPixel(x, y, static_cast<uint16_t>(rng.Next() & (layout == PixelLayout::Rgb565 ? 0xFFFF : 0x7FFF)));
                // Mostly far, some near enough to hide parts of a triangle.
                depth->SetPixel(x, y, static_cast<uint16_t>(rng.Next() % 3 == 0 ? rng.Next() & 0xFFFF : 0xFFFF));
            }
    }
};

Soft3DRasterState RasterStateFor(const RasterCase& c, RasterTarget& t, const Surface* texture) {
    Soft3DRasterState s;
    s.layout = c.layout;
    s.colorBits = t.color->Pixels();
    s.colorPitch = t.color->PitchBytes();
    s.targetWidth = t.color->Width();
    s.targetHeight = t.color->Height();
    s.depthBits = t.depth->Pixels();
    s.depthPitch = t.depth->PitchBytes();
    if (c.textured) {
        s.texBits = texture->Pixels();
        s.texPitch = texture->PitchBytes();
        s.texWidth = texture->Width();
        s.texHeight = texture->Height();
    }
    s.modulate = c.modulate;
    s.linearFilter = c.linear;
    s.depthTest = c.depthTest;
    s.depthWrite = c.depthWrite;
    return s;
}

void ExpectSameSurface(const Surface& a, const Surface& b, const std::string& what) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.Pixel16(x, y), b.Pixel16(x, y)) << what << " at " << x << "," << y;
}

constexpr platform::Soft3DRasterChoice kRasterFastChoices[] = {
    platform::Soft3DRasterChoice::kBest, platform::Soft3DRasterChoice::kEightWide,
    platform::Soft3DRasterChoice::kFourWide};

std::string RasterChoiceName(platform::Soft3DRasterChoice choice) {
    switch (choice) {
        case platform::Soft3DRasterChoice::kBest: return " best";
        case platform::Soft3DRasterChoice::kEightWide: return " eight";
        case platform::Soft3DRasterChoice::kFourWide: return " four";
        default: return " reference";
    }
}

// Fills `t` into both targets, with the routine `choice` picks and with the
// reference, and expects the same pixels, depths and box; the reference's
// box is returned.
Soft3DBox ExpectFillMatchesTheReference(const RasterCase& c, platform::Soft3DRasterChoice choice,
                                        const Soft3DTriangleSetup& t, RasterTarget& fast, RasterTarget& reference,
                                        const Surface* texture, const std::string& what) {
    const Soft3DRasterState fastState = RasterStateFor(c, fast, texture);
    const Soft3DRasterState referenceState = RasterStateFor(c, reference, texture);
    Soft3DBox fastBox{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, referenceBox = fastBox;
    platform::ChooseSoft3DRaster(fastState, choice)(t, fastState, fastBox);
    platform::ChooseSoft3DRaster(referenceState, platform::Soft3DRasterChoice::kReference)(t, referenceState,
                                                                                          referenceBox);
    ExpectSameSurface(*fast.color, *reference.color, what + " colour");
    ExpectSameSurface(*fast.depth, *reference.depth, what + " depth");
    EXPECT_EQ(fastBox.left, referenceBox.left) << what;
    EXPECT_EQ(fastBox.top, referenceBox.top) << what;
    EXPECT_EQ(fastBox.right, referenceBox.right) << what;
    EXPECT_EQ(fastBox.bottom, referenceBox.bottom) << what;
    return referenceBox;
}

void ExpectRoutinesMatchTheReference(platform::Soft3DRasterChoice choice) {
    std::vector<RasterCase> cases;
    for (bool textured : {false, true})
        for (bool modulate : {false, true})
            for (bool depthTest : {false, true})
                for (bool depthWrite : {false, true})
                    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
                        if (!textured && !modulate) continue;  // the operation only matters with a texture
                        cases.push_back({textured, modulate, depthTest, depthWrite, layout, 64, 64});
                        // The linear filter, as people are drawn at the highest detail.
                        if (textured) cases.push_back({true, modulate, depthTest, depthWrite, layout, 64, 64, true});
                    }
    cases.push_back({true, true, true, true, PixelLayout::Rgb565, 16, 32});
    cases.push_back({true, true, true, true, PixelLayout::Rgb565, 1, 8});
    cases.push_back({true, true, true, true, PixelLayout::Rgb565, 16, 32, true});
    cases.push_back({true, false, true, true, PixelLayout::Rgb565, 1, 8, true});

    // Tiny, small, wide and huge triangles (the huge ones need 64-bit edges).
    const float reaches[] = {2.0f, 6.0f, 30.0f, 200.0f, 4000.0f, 300000.0f};
    // 37 wide: a row's last four-pixel block hangs over the target's side;
    // 29 high: a two-row tile hangs below its last row.
    const int width = 37, height = 29;
    const Rect scissors[] = {{0, 0, width, height}, {3, 2, 30, 27}};
    RasterRandom rng{0x5eed};
    for (const RasterCase& c : cases) {
        auto texture = Surface::Create(c.texWidth, c.texHeight, PixelLayout::Rgb565);
        for (int y = 0; y < c.texHeight; ++y)
            for (int x = 0; x < c.texWidth; ++x) texture->SetPixel(x, y, static_cast<uint16_t>(rng.Next()));
        for (const Rect& scissor : scissors)
            for (float reach : reaches)
                for (int n = 0; n < 12; ++n) {
                    // Both targets start from the same pixels.
                    RasterRandom fill = rng, sameFill = rng;
                    RasterTarget fast(width, height, c.layout, fill);
                    RasterTarget reference(width, height, c.layout, sameFill);
                    rng.Next();
                    const float cx = rng.Range(-5.0f, width + 5.0f), cy = rng.Range(-5.0f, height + 5.0f);
                    const Soft3DScreenVertex a = RasterVertex(rng, cx, cy, reach), b = RasterVertex(rng, cx, cy, reach),
                                             d = RasterVertex(rng, cx, cy, reach);
                    Soft3DTriangleSetup t;
                    if (!platform::SetUpSoft3DTriangle(a, b, d, scissor, c.textured, t)) continue;
                    ExpectFillMatchesTheReference(
                        c, choice, t, fast, reference, texture.get(),
                        RasterCaseName(c) + " reach " + std::to_string(reach) + RasterChoiceName(choice));
                    if (::testing::Test::HasFatalFailure()) return;
                }
    }
}

TEST(Soft3DRaster, ChosenRoutinesMatchTheReference) {
    for (auto choice : kRasterFastChoices) {
        ExpectRoutinesMatchTheReference(choice);
        if (HasFatalFailure()) return;
    }
}

// Triangles filled deferred (each pixel's last triangle noted, then one
// resolve shading each pixel from it) against each filled at once by the
// reference: the same colours, depths and boxes, in every set, for every
// state a deferred fill takes, two states taking turns within a run. Half
// the triangles repeat the last one's corners and depths with other
// colours, as layered clothes do, so that a later triangle takes over
// pixels of an earlier one at equal depth.
TEST(Soft3DRaster, DeferredRunsAndOneResolveMatchTheReference) {
    std::vector<std::pair<RasterCase, RasterCase>> cases;
    for (bool depthTest : {false, true})
        for (bool depthWrite : {false, true})
            for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
                cases.push_back({{false, true, depthTest, depthWrite, layout, 64, 64},
                                 {true, true, depthTest, depthWrite, layout, 64, 64, true}});
                cases.push_back({{true, false, depthTest, depthWrite, layout, 64, 64},
                                 {true, true, depthTest, depthWrite, layout, 16, 32}});
                cases.push_back({{true, false, depthTest, depthWrite, layout, 1, 8, true},
                                 {true, true, depthTest, depthWrite, layout, 64, 64, false}});
            }
    const float reaches[] = {2.0f, 6.0f, 30.0f, 200.0f, 4000.0f};
    const int width = 37, height = 29;
    const Rect scissor{0, 0, width, height};
    constexpr int kTriangles = 24;
    RasterRandom rng{0xdefe};
    for (auto choice : kRasterFastChoices)
        for (const auto& [first, second] : cases)
            for (float reach : reaches) {
                const RasterCase both[2] = {first, second};
                std::unique_ptr<Surface> textures[2];
                for (int k = 0; k < 2; ++k) {
                    textures[k] = Surface::Create(both[k].texWidth, both[k].texHeight, PixelLayout::Rgb565);
                    for (int y = 0; y < both[k].texHeight; ++y)
                        for (int x = 0; x < both[k].texWidth; ++x)
                            textures[k]->SetPixel(x, y, static_cast<uint16_t>(rng.Next()));
                }
                RasterRandom fill = rng, sameFill = rng;
                RasterTarget deferred(width, height, first.layout, fill);
                RasterTarget reference(width, height, first.layout, sameFill);
                rng.Next();
                const auto before = Surface::Create(width, height, first.layout);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) before->SetPixel(x, y, deferred.color->Pixel16(x, y));
                std::vector<uint32_t> ids(static_cast<size_t>((width + 3) & ~3) * (height + 4), 0);
                platform::Soft3DDeferral deferral;
                deferral.ids = ids.data();
                deferral.idPitch = (width + 3) & ~3;
                std::vector<platform::Soft3DShadeRecord> records(kTriangles);  // a record a triangle at most
                deferral.records = records.data();
                std::vector<Soft3DRasterState> states;
                for (int k = 0; k < 2; ++k) {
                    states.push_back(RasterStateFor(both[k], deferred, textures[k].get()));
                    states.back().deferral = &deferral;
                }
                Soft3DBox pending{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
                Soft3DScreenVertex a{}, b{}, d{};
                const std::string what = RasterCaseName(first) + " then " + RasterCaseName(second) + " reach " +
                                         std::to_string(reach) + RasterChoiceName(choice);
                for (int n = 0; n < kTriangles; ++n) {
                    const int k = n % 2;
                    if (n % 2 == 0) {
                        const float cx = rng.Range(-5.0f, width + 5.0f), cy = rng.Range(-5.0f, height + 5.0f);
                        a = RasterVertex(rng, cx, cy, reach), b = RasterVertex(rng, cx, cy, reach);
                        d = RasterVertex(rng, cx, cy, reach);
                    } else {
                        for (Soft3DScreenVertex* v : {&a, &b, &d}) v->r = rng.Unit(), v->g = rng.Unit(), v->b = rng.Unit();
                    }
                    Soft3DTriangleSetup t;
                    if (!platform::SetUpSoft3DTriangle(a, b, d, scissor, both[k].textured, t)) continue;
                    deferral.state = static_cast<uint32_t>(k);
                    Soft3DBox box{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, referenceBox = box;
                    platform::ChooseSoft3DRaster(states[k], choice)(t, states[k], box);
                    const Soft3DRasterState referenceState = RasterStateFor(both[k], reference, textures[k].get());
                    platform::ChooseSoft3DRaster(referenceState, platform::Soft3DRasterChoice::kReference)(
                        t, referenceState, referenceBox);
                    EXPECT_EQ(box.left, referenceBox.left) << what;
                    EXPECT_EQ(box.top, referenceBox.top) << what;
                    EXPECT_EQ(box.right, referenceBox.right) << what;
                    EXPECT_EQ(box.bottom, referenceBox.bottom) << what;
                    if (box.left < box.right)
                        pending = {std::min(pending.left, box.left), std::min(pending.top, box.top),
                                   std::max(pending.right, box.right), std::max(pending.bottom, box.bottom)};
                }
                // Until the resolve the colours are as they were; the depths are the scene's.
                ExpectSameSurface(*deferred.color, *before, what + " colour before the resolve");
                ExpectSameSurface(*deferred.depth, *reference.depth, what + " depth");
                platform::ResolveSoft3DShading(deferral, states, pending, choice);
                ExpectSameSurface(*deferred.color, *reference.color, what + " colour");
                // The ids are left clear for the next scene.
                EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), static_cast<std::ptrdiff_t>(ids.size())) << what;
                if (HasFatalFailure()) return;
            }
}

// Colours, depths and texture coordinates that are not finite clamp the same
// way in every routine (NaN as 0), so a bad vertex never reaches an integer
// conversion differently in the lanes.
TEST(Soft3DRaster, NonFiniteAttributesMatchTheReference) {
    const float nan = std::nanf(""), inf = INFINITY;
    struct Bad {
        const char* what;
        float Soft3DScreenVertex::*field;
        float value;
    };
    const Bad bads[] = {{"red NaN", &Soft3DScreenVertex::r, nan},     {"green +inf", &Soft3DScreenVertex::g, inf},
                        {"blue -inf", &Soft3DScreenVertex::b, -inf},  {"depth NaN", &Soft3DScreenVertex::z, nan},
                        {"depth +inf", &Soft3DScreenVertex::z, inf},  {"u/w NaN", &Soft3DScreenVertex::uw, nan},
                        {"v/w -inf", &Soft3DScreenVertex::vw, -inf}, {"1/w NaN", &Soft3DScreenVertex::invW, nan}};
    RasterRandom rng{0xbad};
    auto texture = Surface::Create(64, 64, PixelLayout::Rgb565);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, static_cast<uint16_t>(rng.Next()));
    for (const bool linear : {false, true})
    for (const Bad& bad : bads)
        for (auto choice : kRasterFastChoices) {
            const RasterCase c{true, true, true, true, PixelLayout::Rgb565, 64, 64, linear};
            RasterRandom fill = rng, sameFill = rng;
            RasterTarget fast(21, 13, c.layout, fill), reference(21, 13, c.layout, sameFill);
            Soft3DScreenVertex a = RasterVertex(rng, 10, 6, 9), b = RasterVertex(rng, 10, 6, 9),
                               d = RasterVertex(rng, 10, 6, 9);
            a.*bad.field = bad.value;
            Soft3DTriangleSetup t;
            if (!platform::SetUpSoft3DTriangle(a, b, d, Rect{0, 0, 21, 13}, true, t)) continue;
            const Soft3DRasterState fastState = RasterStateFor(c, fast, texture.get());
            const Soft3DRasterState referenceState = RasterStateFor(c, reference, texture.get());
            Soft3DBox fastBox{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, referenceBox = fastBox;
            platform::ChooseSoft3DRaster(fastState, choice)(t, fastState, fastBox);
            platform::ChooseSoft3DRaster(referenceState, platform::Soft3DRasterChoice::kReference)(t, referenceState,
                                                                                                  referenceBox);
            const std::string what = std::string(bad.what) + " " + RasterCaseName(c) + RasterChoiceName(choice);
            ExpectSameSurface(*fast.color, *reference.color, what + " colour");
            ExpectSameSurface(*fast.depth, *reference.depth, what + " depth");
            EXPECT_EQ(fastBox.left, referenceBox.left) << bad.what;
            EXPECT_EQ(fastBox.right, referenceBox.right) << bad.what;
        }
}

// The set-up in the processor's widest registers (and in AVX2's) gives every
// edge, box and plane bit for bit as the baseline one, on triangles of every
// size and attributes that are not finite.
TEST(Soft3DRaster, WidestSetUpMatchesTheBaseline) {
    RasterRandom rng{0x5e7};
    const float reaches[] = {2.0f, 30.0f, 4000.0f, 300000.0f};
    const float odd[] = {0.0f, std::nanf(""), INFINITY, -INFINITY, 1e-30f};
    int compared = 0;
    for (float reach : reaches)
        for (int n = 0; n < 200; ++n) {
            Soft3DScreenVertex v[3] = {RasterVertex(rng, 20, 20, reach), RasterVertex(rng, 20, 20, reach),
                                       RasterVertex(rng, 20, 20, reach)};
            if (n % 10 == 0) v[n % 3].invW = odd[(n / 10) % 5];
            if (n % 10 == 5) (n % 20 == 5 ? v[1].r : v[2].uw) = odd[(n / 10) % 5];
            for (bool textured : {false, true})
                for (auto choice : {platform::Soft3DRasterChoice::kBest, platform::Soft3DRasterChoice::kEightWide}) {
                    Soft3DTriangleSetup wide, baseline;
                    std::memset(&wide, 0x5A, sizeof wide);
                    std::memset(&baseline, 0x5A, sizeof baseline);
                    const Rect scissor{0, 0, 40, 40};
                    const bool a = platform::SetUpSoft3DTriangle(v[0], v[1], v[2], scissor, textured, wide, choice);
                    const bool b = platform::SetUpSoft3DTriangle(v[0], v[1], v[2], scissor, textured, baseline,
                                                                 platform::Soft3DRasterChoice::kReference);
                    const std::string what = std::to_string(reach) + " " + std::to_string(n) + RasterChoiceName(choice);
                    ASSERT_EQ(a, b) << what;
                    if (!a) continue;
                    EXPECT_EQ(std::memcmp(&wide, &baseline, sizeof wide), 0) << what;
                    ++compared;
                }
        }
    EXPECT_GT(compared, 2000);
}

// Nothing outside the scissor is touched, not even by a block that reaches
// past it, and a triangle with no area writes nothing.
TEST(Soft3DRaster, KeepsToTheScissorAndSkipsFlatTriangles) {
    RasterRandom rng{77};
    const RasterCase c{true, true, true, true, PixelLayout::Rgb565, 64, 64};
    auto texture = Surface::Create(64, 64, PixelLayout::Rgb565);
    texture->Fill(nullptr, 0xFFFF);
    RasterTarget target(23, 17, PixelLayout::Rgb565, rng);
    target.depth->Fill(nullptr, 0xFFFF);
    target.color->Fill(nullptr, 0);
    const Soft3DRasterState s = RasterStateFor(c, target, texture.get());
    auto at = [](float x, float y) {
        Soft3DScreenVertex v{};
        v.X = std::lrint(x * 16.0f);
        v.Y = std::lrint(y * 16.0f);
        v.fx = x, v.fy = y;
        v.z = 0.5f, v.invW = 1, v.r = v.g = v.b = 1;
        return v;
    };
    const Rect scissor{5, 4, 14, 11};
    Soft3DTriangleSetup t;
    ASSERT_TRUE(platform::SetUpSoft3DTriangle(at(-10, -10), at(40, -10), at(-10, 40), scissor, true, t));
    Soft3DBox box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    platform::ChooseSoft3DRaster(s)(t, s, box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 4);
    EXPECT_EQ(box.right, 14);
    EXPECT_EQ(box.bottom, 11);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            const bool inside = x >= 5 && x < 14 && y >= 4 && y < 11;
            EXPECT_EQ(target.color->Pixel16(x, y) != 0, inside) << x << "," << y;
            EXPECT_EQ(target.depth->Pixel16(x, y) != 0xFFFF, inside) << x << "," << y;
        }
    EXPECT_FALSE(platform::SetUpSoft3DTriangle(at(1, 1), at(5, 5), at(9, 9), scissor, true, t));
}

// Triangles hidden behind what the depth buffer holds, wholly or above or
// below some row, or level with it (a tie passes): every routine writes the
// reference's pixels and box, and none where the triangle is hidden.
TEST(Soft3DRaster, HiddenTrianglesAndRowsMatchTheReference) {
    struct Hiding {
        const char* what;
        int fromRow, toRow;  // rows [fromRow, toRow) hold `stored`, the others the cleared 0xFFFF
        uint16_t stored;
        bool flat;           // every vertex at depth 0.5 (32768), else at random depths from 0.1 to 1
        bool wholly;         // nothing may be drawn
    };
    const Hiding hidings[] = {
        {"wholly hidden", 0, 40, 0, false, true},        {"top rows hidden", 0, 14, 0, false, false},
        {"bottom rows hidden", 20, 40, 0, false, false}, {"middle band hidden", 12, 22, 0, false, false},
        {"level with it", 0, 40, 32768, true, false},    {"just behind it", 0, 40, 32767, true, true},
        {"nothing hidden", 0, 0, 0, false, false},
    };
    const RasterCase c{true, true, true, true, PixelLayout::Rgb565, 64, 64};
    RasterRandom rng{0x41dd};
    auto texture = Surface::Create(64, 64, PixelLayout::Rgb565);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, static_cast<uint16_t>(rng.Next()));
    for (const Hiding& h : hidings) {
        int written = 0;
        for (float reach : {3.0f, 9.0f, 17.0f})
            for (int n = 0; n < 20; ++n) {
                Soft3DScreenVertex v[3];
                for (auto& vertex : v) {
                    vertex = RasterVertex(rng, 20, 17, reach);
                    vertex.z = h.flat ? 0.5f : rng.Range(0.1f, 1.0f);
                }
                Soft3DTriangleSetup t;
                if (!platform::SetUpSoft3DTriangle(v[0], v[1], v[2], Rect{0, 0, 41, 35}, true, t)) continue;
                for (auto choice : kRasterFastChoices) {
                    RasterRandom fill = rng, sameFill = rng;
                    RasterTarget fast(41, 35, c.layout, fill), reference(41, 35, c.layout, sameFill);
                    for (RasterTarget* target : {&fast, &reference})
                        for (int y = 0; y < 35; ++y)
                            for (int x = 0; x < 41; ++x)
                                target->depth->SetPixel(x, y, y >= h.fromRow && y < h.toRow ? h.stored : 0xFFFF);
                    const std::string what = std::string(h.what) + " reach " + std::to_string(reach) +
                                             RasterChoiceName(choice);
                    const Soft3DBox referenceBox =
                        ExpectFillMatchesTheReference(c, choice, t, fast, reference, texture.get(), what);
                    if (HasFailure()) return;
                    written += referenceBox.left < referenceBox.right;
                    if (h.wholly)
                        ASSERT_GE(referenceBox.left, referenceBox.right) << what << ": drawn where hidden";
                    if (h.stored == 0 && h.fromRow == 0 && !h.wholly && referenceBox.left < referenceBox.right)
                        ASSERT_GE(referenceBox.top, h.toRow) << what << ": drawn above the hidden rows' end";
                }
            }
        if (!h.wholly) EXPECT_GT(written, 20) << h.what;
    }
}

// The hidden test against the reference fill. Each triangle is filled
// first on a cleared buffer, which gives the nearest depth its pixels
// take; then over buffers holding that depth less or more a few, so that
// its nearest pixels tie or lose by one. A triangle the test refuses must
// write nothing on the buffer it was refused on; on a buffer much nearer
// than the triangle's nearest vertex the test refuses nearly every one, so
// it is not a test that never refuses.
TEST(Soft3DRaster, TheHiddenTestRefusesOnlyTrianglesThatWriteNothing) {
    const platform::Soft3DHiddenTest hidden = platform::ChooseSoft3DHiddenTest();
    if (hidden == nullptr) GTEST_SKIP() << "this processor has no hidden test";
    struct Kind {
        const char* what;
        float cx, cy, reach;  // where the vertices fall
        float zLow, zHigh;    // their depths
        bool sliver;          // the third vertex close to the line through the first two
    };
    const Kind kinds[] = {
        {"small", 20, 20, 3, 0.1f, 0.9f, false},
        {"up to 32 wide", 20, 20, 15, 0.1f, 0.9f, false},
        {"level", 20, 20, 9, 0.5f, 0.5f, false},
        {"slivers", 20, 20, 15, 0.0f, 1.0f, true},
        {"depths beyond 0 and 1", 20, 20, 9, -0.5f, 1.5f, false},
        {"far from the origin", 2020, 20, 12, 0.2f, 0.8f, false},
        {"depths not a number", 20, 20, 9, NAN, NAN, false},
    };
    constexpr int kWidth = 2048, kHeight = 44;
    auto color = Surface::Create(kWidth, kHeight, PixelLayout::Rgb565);
    auto depth = Surface::Create(kWidth, kHeight, PixelLayout::Depth16);
    Soft3DRasterState s;
    s.colorBits = color->Pixels(), s.colorPitch = color->PitchBytes();
    s.targetWidth = kWidth, s.targetHeight = kHeight;
    s.depthBits = depth->Pixels(), s.depthPitch = depth->PitchBytes();
    s.depthTest = s.depthWrite = true;
    const platform::Soft3DRasterRoutine reference =
        platform::ChooseSoft3DRaster(s, platform::Soft3DRasterChoice::kReference);
    const Rect scissor{0, 0, kWidth, kHeight};
    RasterRandom rng{0x5eed};
    for (const Kind& kind : kinds) {
        int filled = 0, farBehind = 0, refusedWhenFarNearer = 0;
        for (int n = 0; n < 400; ++n) {
            Soft3DScreenVertex v[3];
            for (auto& vertex : v) {
                vertex = RasterVertex(rng, kind.cx, kind.cy, kind.reach);
                vertex.z = std::isnan(kind.zLow) ? NAN : rng.Range(kind.zLow, kind.zHigh);
            }
            if (kind.sliver) {
                const float along = rng.Range(0.2f, 0.8f), off = rng.Range(-0.4f, 0.4f);
                v[2].X = std::lrint((v[0].fx + (v[1].fx - v[0].fx) * along + off) * 16.0f);
                v[2].Y = std::lrint((v[0].fy + (v[1].fy - v[0].fy) * along - off) * 16.0f);
                v[2].fx = static_cast<float>(v[2].X) / 16.0f, v[2].fy = static_cast<float>(v[2].Y) / 16.0f;
            }
            const Rect box = platform::Soft3DCentreBox(v[0], v[1], v[2], scissor);
            Soft3DTriangleSetup t;
            if (box.IsEmpty() || !platform::SetUpSoft3DTriangle(v[0], v[1], v[2], scissor, false, t)) continue;
            // The nearest depth the triangle's pixels take, on a cleared buffer.
            depth->Fill(nullptr, 0xFFFF);
            Soft3DBox drawn{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            reference(t, s, drawn);
            if (drawn.left >= drawn.right) continue;
            ++filled;
            int nearest = 0xFFFF;
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left; x < box.right; ++x) nearest = std::min<int>(nearest, depth->Pixel16(x, y));
            for (int offset : {-2, -1, 0, 1, 3}) {
                const int stored = std::clamp(nearest + offset, 0, 0xFFFF);
                depth->Fill(nullptr, static_cast<uint32_t>(stored));
                const bool refused = hidden(v[0], v[1], v[2], box, s);
                Soft3DBox written{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
                reference(t, s, written);
                ASSERT_FALSE(refused && written.left < written.right)
                    << kind.what << " #" << n << ": refused, yet it writes pixels over " << stored
                    << " (its nearest pixel " << nearest << ")";
            }
            // A buffer 2,000 nearer than the nearest vertex.
            const float nearestVertex = std::min(v[0].z, std::min(v[1].z, v[2].z));
            if (nearestVertex * 65535.0f >= 2001.0f) {
                depth->Fill(nullptr, static_cast<uint32_t>(nearestVertex * 65535.0f) - 2000);
                ++farBehind;
                refusedWhenFarNearer += hidden(v[0], v[1], v[2], box, s);
            }
        }
        ASSERT_GT(filled, 100) << kind.what;
        if (std::isnan(kind.zLow) || kind.sliver || kind.zLow < 0) continue;
        ASSERT_GT(farBehind, 50) << kind.what;
        EXPECT_GT(refusedWhenFarNearer * 10, farBehind * 9)
            << kind.what << ": refused " << refusedWhenFarNearer << " of " << farBehind << " behind a much nearer buffer";
    }
}

Soft3DScreenVertex RasterAt(float x, float y) {
    Soft3DScreenVertex v{};
    v.X = std::lrint(x * 16.0f);
    v.Y = std::lrint(y * 16.0f);
    v.fx = static_cast<float>(v.X) / 16.0f, v.fy = static_cast<float>(v.Y) / 16.0f;
    v.z = 0.5f, v.invW = 1, v.r = v.g = v.b = 1;
    return v;
}

// The box a fill visits holds only the pixels whose centres lie within the
// vertices' box; a triangle whose box holds no centre, or a small one that
// covers none of its box's centres, is refused whole.
TEST(Soft3DRaster, BoxHoldsOnlyPixelCentresWithinTheVertices) {
    struct Case {
        const char* what;
        float ax, ay, bx, by, cx, cy;
        bool drawn;
        int32_t x0, x1, y0, y1;
    };
    const Case cases[] = {
        {"corners between centres", 0.6f, 0.6f, 3.4f, 0.6f, 0.6f, 3.4f, true, 1, 3, 1, 3},
        {"corners on centres", 0.5f, 0.5f, 2.5f, 0.5f, 0.5f, 2.5f, true, 0, 3, 0, 3},
        {"within one pixel, off its centre", 0.6f, 0.6f, 0.9f, 0.6f, 0.6f, 0.9f, false, 0, 0, 0, 0},
        {"between two columns of centres", 3.6f, 1.0f, 4.4f, 1.0f, 4.0f, 9.0f, false, 0, 0, 0, 0},
        {"a sliver past both centres of its box", 0.6f, 0.7f, 2.4f, 2.5f, 2.4f, 2.6f, false, 0, 0, 0, 0},
        {"a sliver over one centre of its box", 0.6f, 0.7f, 2.4f, 2.1f, 2.4f, 2.6f, true, 1, 2, 1, 3},
        {"negative corners", -3.4f, -2.6f, 2.2f, -2.6f, -3.4f, 4.0f, true, -3, 2, -3, 4},
        {"cut by the scissor", -20.0f, -20.0f, 60.0f, -20.0f, -20.0f, 60.0f, true, -8, 30, -6, 40},
    };
    const Rect scissor{-8, -6, 30, 40};
    for (const Case& c : cases) {
        Soft3DTriangleSetup t;
        const bool drawn =
            platform::SetUpSoft3DTriangle(RasterAt(c.ax, c.ay), RasterAt(c.bx, c.by), RasterAt(c.cx, c.cy), scissor, true, t);
        ASSERT_EQ(drawn, c.drawn) << c.what;
        if (!drawn) continue;
        EXPECT_EQ(t.x0, c.x0) << c.what;
        EXPECT_EQ(t.x1, c.x1) << c.what;
        EXPECT_EQ(t.y0, c.y0) << c.what;
        EXPECT_EQ(t.y1, c.y1) << c.what;
    }
    // No pixel inside a triangle (every edge passing it) lies outside its box.
    RasterRandom rng{0xb0c5};
    int inside = 0;
    for (int n = 0; n < 2000; ++n) {
        const float reach = n % 2 ? 1.5f : 6.0f;
        Soft3DTriangleSetup t;
        if (!platform::SetUpSoft3DTriangle(RasterVertex(rng, 10, 10, reach), RasterVertex(rng, 10, 10, reach),
                                           RasterVertex(rng, 10, 10, reach), Rect{0, 0, 20, 20}, false, t))
            continue;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                if (t.edges[0].At(x, y) < 0 || t.edges[1].At(x, y) < 0 || t.edges[2].At(x, y) < 0) continue;
                ++inside;
                ASSERT_TRUE(x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1) << n << " at " << x << "," << y;
            }
    }
    EXPECT_GT(inside, 1000);
}

}  // namespace
