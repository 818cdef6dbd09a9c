/*
 * Tests the software surface: blits, fills, locks, loss and restore, colour packing and creation.
 * The parameterized blit test fills two surfaces with patterns, keeps a copy of the destination,
 * blits, and then works out every destination pixel again with a slow reference that handles key,
 * mirroring, scaling and alpha one pixel at a time. The remaining tests pin down single rules with
 * small surfaces and literal values.
 */
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// A pattern where neighbouring pixels differ in every field, with a few
// pixels of the key value sprinkled in.
void Pattern(Surface& s, uint32_t seed, uint16_t key) {
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) {
            // Unsigned arithmetic, so the products wrap in a defined way and the pattern is the
            // same on every run.
            uint32_t v = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u) ^ seed;
            // Folds high bits down into the 16 that are kept.
            v ^= v >> 13;
            // The key lands on every fifth diagonal, so a keyed blit meets both skipped and copied
            // pixels in a row.
            uint32_t value = (x + y) % 5 == 0 ? key : (v & 0xFFFF);
            // Rgb555 uses 15 bits; the top one is cleared so that comparisons of whole pixels
            // hold.
            if (s.Layout() == PixelLayout::Rgb555) value &= 0x7FFF;
            s.SetPixel(x, y, value);
        }
}

uint16_t RefBlend(PixelLayout layout, uint16_t s, uint16_t d, unsigned a) {
    // Straight from the layout's masks, channel by channel.
    const uint16_t masks555[] = {0x7C00, 0x03E0, 0x001F};
    const uint16_t masks565[] = {0xF800, 0x07E0, 0x001F};
    const uint16_t* masks = layout == PixelLayout::Rgb555 ? masks555 : masks565;
    uint16_t out = 0;
    for (int c = 0; c < 3; ++c) {
        // Finds the lowest set bit of the mask, 5 for 0x07E0. The loop ends because no mask is
        // zero.
        int shift = 0;
        while (!((masks[c] >> shift) & 1)) ++shift;
        const unsigned sv = (s & masks[c]) >> shift, dv = (d & masks[c]) >> shift;
        // Adding 127 rounds to the nearest value. Green 63 over 0 at alpha 128 gives (8064 + 127)
        // / 255 = 32; alpha 255 gives exactly the source and alpha 0 exactly the destination.
        out |= static_cast<uint16_t>(((sv * a + dv * (255 - a) + 127) / 255) << shift);
    }
    return out;
}

struct BlitCase {
    const char* name;
    PixelLayout layout;
    Rect src, dst;
    BlitOptions options;
};

class SurfaceBlit : public ::testing::TestWithParam<BlitCase> {};

TEST_P(SurfaceBlit, EqualsPerPixelReference) {
    const BlitCase& c = GetParam();
    const uint16_t key = 0x1234 & (c.layout == PixelLayout::Rgb555 ? 0x7FFF : 0xFFFF);
    auto src = Surface::Create(37, 29, c.layout);
    auto dst = Surface::Create(41, 33, c.layout);
    // Different seeds keep source and destination apart, so a pixel that was wrongly skipped or
    // copied shows up.
    Pattern(*src, 1, key);
    Pattern(*dst, 2, 0);
    // The old pixels must be saved before the blit under test, as blending and keying depend on
    // them. The copy is itself a full blit with default options.
    auto before = Surface::Create(41, 33, c.layout);
    ASSERT_TRUE(before->Blit(*dst, dst->Bounds(), dst->Bounds()));

    BlitOptions options = c.options;
    // Set even when colorKey is off, so a blit that applied the key regardless of the flag would
    // fail on the pattern's key pixels.
    options.key = key;
    ASSERT_TRUE(dst->Blit(*src, c.src, c.dst, options));

    for (int32_t y = 0; y < dst->Height(); ++y)
        for (int32_t x = 0; x < dst->Width(); ++x) {
            const uint16_t old = before->Pixel16(x, y);
            uint16_t want = old;
            if (x >= c.dst.left && x < c.dst.right && y >= c.dst.top && y < c.dst.bottom) {
                // Scaling rounds down to a source column. In stretchUp, 10 columns cover 41, so
                // the last one, x = 40, reads 40 * 10 / 41 = 9.
                const int32_t u = (x - c.dst.left) * c.src.Width() / c.dst.Width();
                const int32_t v = (y - c.dst.top) * c.src.Height() / c.dst.Height();
                // Mirroring counts back from the exclusive right edge, after scaling. In
                // stretchDownMirrored x = 2 reads column 36, and x = 12 has u = 10 * 37 / 11 = 33
                // and reads column 3.
                const int32_t sx = options.mirrorLeftRight ? c.src.right - 1 - u : c.src.left + u;
                const int32_t sy = options.mirrorTopBottom ? c.src.bottom - 1 - v : c.src.top + v;
                const uint16_t s = src->Pixel16(sx, sy);
                // The key is compared with the source pixel before any blending; a match leaves
                // the old pixel.
                if (!(options.colorKey && s == key)) want = RefBlend(c.layout, s, old, options.alpha);
            }
            ASSERT_EQ(dst->Pixel16(x, y), want) << c.name << " at " << x << "," << y;
        }
}

// Leaves the key value unset, since the test puts in the one its pattern uses.
BlitOptions Opt(bool key, bool lr, bool tb, uint8_t alpha) {
    BlitOptions o;
    o.colorKey = key;
    o.mirrorLeftRight = lr;
    o.mirrorTopBottom = tb;
    o.alpha = alpha;
    return o;
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SurfaceBlit,
    ::testing::Values(
        BlitCase{"copy565", PixelLayout::Rgb565, {3, 4, 23, 20}, {1, 2, 21, 18}, Opt(false, false, false, 255)},
        BlitCase{"copy555", PixelLayout::Rgb555, {0, 0, 37, 29}, {4, 4, 41, 33}, Opt(false, false, false, 255)},
        BlitCase{"key565", PixelLayout::Rgb565, {2, 2, 30, 20}, {5, 6, 33, 24}, Opt(true, false, false, 255)},
        BlitCase{"key555", PixelLayout::Rgb555, {2, 2, 30, 20}, {5, 6, 33, 24}, Opt(true, false, false, 255)},
        BlitCase{"mirrorLR", PixelLayout::Rgb565, {1, 1, 18, 12}, {0, 0, 17, 11}, Opt(false, true, false, 255)},
        BlitCase{"mirrorTB", PixelLayout::Rgb555, {1, 1, 18, 12}, {9, 9, 26, 20}, Opt(false, false, true, 255)},
        BlitCase{"mirrorBothKeyed", PixelLayout::Rgb565, {0, 0, 20, 20}, {3, 3, 23, 23}, Opt(true, true, true, 255)},
        BlitCase{"stretchUp", PixelLayout::Rgb565, {4, 4, 14, 11}, {0, 0, 41, 33}, Opt(false, false, false, 255)},
        BlitCase{"stretchDownMirrored", PixelLayout::Rgb555, {0, 0, 37, 29}, {2, 2, 13, 9}, Opt(true, true, false, 255)},
        BlitCase{"alpha0", PixelLayout::Rgb565, {0, 0, 20, 20}, {1, 1, 21, 21}, Opt(false, false, false, 0)},
        BlitCase{"alpha128_565", PixelLayout::Rgb565, {0, 0, 20, 20}, {1, 1, 21, 21}, Opt(false, false, false, 128)},
        BlitCase{"alpha128_555keyed", PixelLayout::Rgb555, {0, 0, 20, 20}, {1, 1, 21, 21}, Opt(true, false, false, 128)},
        BlitCase{"alpha255", PixelLayout::Rgb555, {0, 0, 20, 20}, {1, 1, 21, 21}, Opt(false, false, false, 255)}),
    [](const ::testing::TestParamInfo<BlitCase>& info) { return info.param.name; });

TEST(Surface, RefusesRectanglesOutsideEitherSurface) {
    auto a = Surface::Create(16, 16, PixelLayout::Rgb565);
    auto b = Surface::Create(8, 8, PixelLayout::Rgb565);
    // In turn: left of the surface, too far right, too far down, zero width, and inverted. Empty
    // rectangles are refused too, not treated as nothing to do.
    const Rect bad[] = {{-1, 0, 4, 4}, {0, 0, 17, 4}, {0, 0, 4, 17}, {4, 4, 4, 8}, {5, 5, 2, 2}};
    for (const Rect& r : bad) {
        EXPECT_FALSE(a->Fill(&r, 1)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_FALSE(a->Blit(*a, r, {0, 0, 4, 4}));
        EXPECT_FALSE(a->Blit(*a, {0, 0, 4, 4}, r));
    }
    // Inside the destination but outside the smaller source.
    EXPECT_FALSE(a->Blit(*b, {0, 0, 9, 8}, {0, 0, 9, 8}));
    // Layouts must match; alpha needs colour.
    auto index = Surface::Create(16, 16, PixelLayout::Index8);
    EXPECT_FALSE(a->Blit(*index, {0, 0, 4, 4}, {0, 0, 4, 4}));
    BlitOptions half;
    // An Index8 pixel is a palette index, which cannot be mixed, so the refusal holds even with
    // matching layouts and valid rectangles.
    half.alpha = 128;
    EXPECT_FALSE(index->Blit(*index, {0, 0, 4, 4}, {4, 4, 8, 8}, half));
}

TEST(Surface, WideSurfacesHaveNoWidthCap) {
    auto wide = Surface::Create(4096, 2, PixelLayout::Rgb565);
    ASSERT_TRUE(wide);
    Rect tail{4000, 0, 4096, 2};
    EXPECT_TRUE(wide->Fill(&tail, 0xABCD));
    EXPECT_EQ(wide->Pixel16(4095, 1), 0xABCD);
    // The pixel just left of the filled part still has its initial zero.
    EXPECT_EQ(wide->Pixel16(3999, 1), 0);
}

// A new surface is black in every layout and size, also where the memory
// of surfaces just drawn on and let go is handed out again.
TEST(Surface, NewSurfacesStartBlackWhereverTheirMemoryComesFrom) {
    for (const PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Index8, PixelLayout::Depth16})
        for (const int32_t width : {7, 640, 1024}) {
            for (int round = 0; round < 3; ++round) {
                auto used = Surface::Create(width, 48, layout);
                ASSERT_TRUE(used);
                // Both bytes of the value are nonzero, so the 8-bit layout is dirtied as well. The
                // surface is released at the end of each round, which offers its memory for reuse.
                EXPECT_TRUE(used->Fill(nullptr, 0x5A5A));
            }
            auto fresh = Surface::Create(width, 48, layout);
            ASSERT_TRUE(fresh);
            const uint8_t* bytes = fresh->Pixels();
            // Measured by pitch rather than width, so padding at the row ends has to be zero too.
            const size_t size = static_cast<size_t>(fresh->PitchBytes()) * 48;
            EXPECT_EQ(std::count(bytes, bytes + size, 0), static_cast<std::ptrdiff_t>(size)) << "width " << width;
        }
}

TEST(Surface, FillsColourIndexAndDepth) {
    auto depth = Surface::Create(5, 3, PixelLayout::Depth16);
    EXPECT_TRUE(depth->Fill(nullptr, 0xFFFF));
    EXPECT_EQ(depth->Pixel16(4, 2), 0xFFFF);
    auto index = Surface::Create(5, 3, PixelLayout::Index8);
    Rect r{1, 1, 3, 2};
    // An 8-bit surface keeps the low byte, 0xF7. The right edge is exclusive, so x = 3 stays 0,
    // and rows of 5 bytes are padded to a pitch of 8.
    EXPECT_TRUE(index->Fill(&r, 0x1F7));
    EXPECT_EQ(index->Pixel8(1, 1), 0xF7);
    EXPECT_EQ(index->Pixel8(3, 1), 0);
    EXPECT_EQ(index->PitchBytes(), 8);
}

TEST(Surface, NestedLocksAndOverlappingSelfCopy) {
    auto s = Surface::Create(8, 1, PixelLayout::Rgb565);
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(s->Lock(&bits, &pitch));
    // Locks nest and the output pointers may be left out. Each lock needs its own unlock; a third
    // unlock finds nothing held and fails.
    ASSERT_TRUE(s->Lock());
    EXPECT_EQ(s->LockDepth(), 2);
    EXPECT_EQ(bits, s->Pixels());
    EXPECT_EQ(pitch, 16);
    EXPECT_TRUE(s->Unlock());
    EXPECT_TRUE(s->Unlock());
    EXPECT_FALSE(s->Unlock());

    for (int x = 0; x < 8; ++x) s->SetPixel(x, 0, static_cast<uint32_t>(x + 1));
    // The target lies two pixels right of the source in the same row. A plain copy from left to
    // right would read pixels it had already overwritten and give 1 2 1 2 1 2 1 2.
    ASSERT_TRUE(s->Blit(*s, {0, 0, 6, 1}, {2, 0, 8, 1}));
    const uint16_t want[] = {1, 2, 1, 2, 3, 4, 5, 6};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(s->Pixel16(x, 0), want[x]);
}

TEST(Surface, LostSurfaceFailsUntilRestoredAndCallsBackOnce) {
    auto s = Surface::Create(4, 4, PixelLayout::Rgb555);
    auto other = Surface::Create(4, 4, PixelLayout::Rgb555);
    int restored = 0;
    s->SetRestoreCallback([&] { ++restored; });
    s->MarkLost();
    EXPECT_FALSE(s->Lock());
    EXPECT_FALSE(s->Fill(nullptr, 1));
    EXPECT_FALSE(s->Blit(*other, other->Bounds(), s->Bounds()));
    // A lost surface fails as the source as well as the destination.
    EXPECT_FALSE(other->Blit(*s, s->Bounds(), other->Bounds()));
    EXPECT_EQ(restored, 0);
    EXPECT_TRUE(s->Restore());
    // Restoring a surface that is not lost succeeds without running the callback again.
    EXPECT_TRUE(s->Restore());
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(s->Fill(nullptr, 1));
    EXPECT_TRUE(s->Lock());
    EXPECT_TRUE(s->Unlock());
}

TEST(Surface, ColourPackingReplicatesBits) {
    uint8_t r, g, b;
    UnpackRgb(PixelLayout::Rgb565, 0xFFFF, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
    UnpackRgb(PixelLayout::Rgb555, 0x7C00, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 0}));
    UnpackRgb(PixelLayout::Rgb565, 0x0400, r, g, b);  // green 32 of 63
    // The top bits are repeated below: (32 << 2) | (32 >> 4) = 130.
    EXPECT_EQ(g, 130);
    // Steps of 7 sample the whole 16-bit range; unpacking and packing again must give back the
    // same pixel.
    for (uint32_t p = 0; p < 0x10000; p += 7) {
        UnpackRgb(PixelLayout::Rgb565, static_cast<uint16_t>(p), r, g, b);
        ASSERT_EQ(PackRgb(PixelLayout::Rgb565, r, g, b), p);
        UnpackRgb(PixelLayout::Rgb555, static_cast<uint16_t>(p & 0x7FFF), r, g, b);
        ASSERT_EQ(PackRgb(PixelLayout::Rgb555, r, g, b), p & 0x7FFF);
    }
}

TEST(Surface, RefusesUnusableSizes) {
    EXPECT_FALSE(Surface::Create(0, 5, PixelLayout::Rgb565));
    EXPECT_FALSE(Surface::Create(5, -1, PixelLayout::Rgb565));
    // At 2 bytes a pixel this would be 2^41 bytes, so a size computed in 32 bits would overflow.
    EXPECT_FALSE(Surface::Create(1 << 20, 1 << 20, PixelLayout::Rgb565));
}

}  // namespace
}  // namespace platform
