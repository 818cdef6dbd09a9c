// The catalogue's off-screen pictures: the renderer redirected into a
// rectangle of a buffer, where the floor, wall and object makers draw and
// what they report, the region a drawing touched made square and scaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../ui/WinTestHarness.h"
#include "neighborhood/CataloguePictures.h"
#include "simulation/ObjectDrawing.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

using tova::PictureRect;
using tova::ThumbnailRegion;

TEST(ThumbnailRegion, DrawingsAreWidenedMadeSquareAndClamped) {
    struct Case {
        // Right and bottom lie one past the last pixel, so 78 to 123 is 45 pixels wide.
        PictureRect used;
        int32_t bufferSize;
        std::optional<PictureRect> region;
    };
    const Case cases[] = {
        // 40 x 20 for a 45-pixel icon: widened to 45 (the odd pixel right), then square.
        {{80, 90, 120, 110}, 200, PictureRect{78, 78, 123, 123}},
        // A small square grows to the icon's size on both sides.
        {{50, 50, 60, 60}, 200, PictureRect{33, 33, 78, 78}},
        // Narrow and low: heightened to 45, then widened to match.
        {{100, 10, 110, 40}, 200, PictureRect{83, 3, 128, 48}},
        // Wide and large: only made square, the top clamped to the buffer.
        {{0, 50, 180, 110}, 200, PictureRect{0, 0, 180, 170}},
        // Reaching past the buffer's last pixel: clamped to it.
        {{150, 150, 210, 200}, 200, PictureRect{150, 145, 200, 200}},
        {{10, 10, 10, 40}, 200, std::nullopt},
        {{300, 300, 320, 320}, 200, std::nullopt},
    };
    for (const Case& c : cases) {
        // The growth is split evenly, with the odd pixel going right or down: 50 to 60 needs 35
        // more and gets 17 before and 18 after, giving 33 to 78. Clamping comes after squaring.
        // The 60 x 50 drawing at 150, 150 first grows to 145 to 205 in height and is then cut at
        // 200, whereas clamping first would have left its top at 150. A drawing with no width, or
        // one wholly outside the buffer, has no region.
        const auto region = ThumbnailRegion(c.used, 45, 45, c.bufferSize);
        EXPECT_EQ(region, c.region) << c.used.left << "," << c.used.top << "," << c.used.right << ","
                                    << c.used.bottom;
    }
}

class CataloguePictures : public tova_test::WinTest {
protected:
    cGZBuffer* Buffer(int32_t side, uint8_t r, uint8_t g, uint8_t b) {
        cGZBuffer* buffer = GZCreateScreenBuffer(side, side);
        if (buffer != nullptr) buffer->Clear(buffer->MakeColor(r, g, b));
        // The fixture keeps the buffer and releases it in TearDown, so tests must not release it
        // themselves. A failed creation is stored as null too, which TearDown skips.
        owned.push_back(buffer);
        return buffer;
    }
    void TearDown() override {
        // The buffers go before the base fixture is torn down.
        for (cGZBuffer* b : owned)
            if (b != nullptr) b->Release();
        tova_test::WinTest::TearDown();
    }
    std::vector<cGZBuffer*> owned;
};

TEST_F(CataloguePictures, ARedirectionPointsIntoTheRectangleAndGivesTheTargetBack) {
    cGZBuffer* colour = Buffer(200, 0, 0, 0);
    cGZBuffer* depth = Buffer(200, 255, 255, 255);
    ASSERT_TRUE(colour && depth);
    // A local variable serves as a recognisable old target: comparing addresses shows whether the
    // context was left alone after a refusal and put back at the end.
    uint16_t own = 7;
    DrawingContext context;
    context.picture.pixels = &own;
    context.originX = 33;

    // The buffer has 200 columns, so a right edge of 201 is one too many. The refusals must come
    // before anything in the context is changed, which the checks after them rely on.
    EXPECT_FALSE(tova::BeginRenderToBuffer(*colour, *depth, {150, 150, 201, 160}, context)) << "past the buffer";
    EXPECT_FALSE(tova::BeginRenderToBuffer(*colour, *depth, {-1, 0, 10, 10}, context));
    EXPECT_FALSE(tova::BeginRenderToBuffer(*colour, *depth, {10, 10, 10, 20}, context)) << "empty";
    EXPECT_EQ(context.picture.pixels, &own) << "a refusal changes nothing";
    EXPECT_FALSE(tova::IsRenderingToBuffer());

    ASSERT_TRUE(tova::BeginRenderToBuffer(*colour, *depth, {20, 30, 60, 50}, context));
    EXPECT_TRUE(tova::IsRenderingToBuffer());
    EXPECT_EQ(context.picture.width, 40);
    EXPECT_EQ(context.picture.height, 20);
    // The origin is reset so that drawing coordinates count from the rectangle's corner, and the
    // old value of 33 must return when the redirection ends.
    EXPECT_EQ(context.originX, 0);
    // Draw one pixel at the rectangle's corner through the target.
    context.picture.pixels[0] = 0xF800;
    DrawingContext other;
    EXPECT_FALSE(tova::BeginRenderToBuffer(*colour, *depth, {0, 0, 10, 10}, other)) << "only one at a time";
    // Ending is tied to the colour buffer that began the redirection, so passing the depth buffer
    // has no effect.
    tova::EndRenderToBuffer(*depth);  // not the redirected buffer: nothing
    EXPECT_TRUE(tova::IsRenderingToBuffer());
    tova::EndRenderToBuffer(*colour);
    EXPECT_FALSE(tova::IsRenderingToBuffer());
    EXPECT_EQ(context.picture.pixels, &own);
    EXPECT_EQ(context.originX, 33);

    ASSERT_TRUE(colour->Lock(cGZBuffer::kLockPixelAccess));
    const uint16_t* bits = colour->GetBits();
    // GetPitch counts bytes and a pixel has two, hence the halving before it is used as an index
    // into 16-bit pixels.
    const int32_t pitch = colour->GetPitch() / 2;
    // Pixel 0 of the target is column 20, row 30 of the buffer, the corner of the rectangle. The
    // pixel to its left must stay black.
    EXPECT_EQ(bits[30 * pitch + 20], 0xF800);
    EXPECT_EQ(bits[30 * pitch + 19], 0);
    colour->Unlock(cGZBuffer::kLockPixelAccess);
}

TEST_F(CataloguePictures, ScalingKeepsSmallRegionsAndShrinksLargeOnes) {
    cGZBuffer* source = Buffer(200, 0, 128, 0);
    ASSERT_NE(source, nullptr);
    cGZBuffer* small = tova::ScaleToThumbnail(*source, 45, 45, 200, {80, 90, 120, 110});
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 45) << "a 45-pixel square region at scale 1";
    EXPECT_EQ(small->Height(), 45);
    small->Release();
    cGZBuffer* large = tova::ScaleToThumbnail(*source, 45, 45, 200, {0, 50, 180, 110});
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Width(), 45);
    // The longer side sets the scale: 45 / 180 is a quarter, and 170 / 4 = 42.5 is cut to 42.
    EXPECT_EQ(large->Height(), 42) << "180 x 170 at a quarter";
    large->Release();
    EXPECT_EQ(tova::ScaleToThumbnail(*source, 45, 45, 200, {5, 5, 5, 5}), nullptr);
}

// Records what the makers ask of the renderer and paints a block where it
// is asked to draw, so the reported region can be checked.
class RecordingSampleArt : public tova::iSampleArt {
public:
    struct Call {
        std::string what;
        int32_t a = 0, b = 0, zoom = 0, x = 0, y = 0, shade = 0;
        int32_t width = 0, height = 0;
    };
    DrawnRect DrawFloorTile(int32_t pattern, int32_t zoom, int32_t x, int32_t y, int32_t shade,
                            DrawingContext& context) override {
        // Keeps the size of the target along with the arguments, so a test can see which rectangle
        // the maker had redirected to.
        calls.push_back({"floor", pattern, 0, zoom, x, y, shade, context.picture.width, context.picture.height});
        return Paint(context, x, y, x + 128, y + 64);
    }
    DrawnRect DrawSampleWall(int32_t style, int32_t pattern, int32_t zoom, int32_t x, int32_t y,
                             DrawingContext& context) override {
        calls.push_back({"wall", style, pattern, zoom, x, y, 0, context.picture.width, context.picture.height});
        return Paint(context, x - 64, y - 160, x + 64, y + 32);
    }
    ObjectDrawer& Drawer() override { return drawer; }

    DrawnRect Paint(DrawingContext& context, int32_t l, int32_t t, int32_t r, int32_t b) {
        const PixelTarget& p = context.picture;
        for (int32_t y = std::max(t, 0); y < std::min(b, p.height); ++y)
            for (int32_t x = std::max(l, 0); x < std::min(r, p.width); ++x) {
                p.pixels[y * p.pitch + x] = paint;
                p.depth[y * p.pitch + x] = 100;
            }
        // Painting is clipped to the target but the returned rectangle is not, so clipping the
        // reported region and moving it into buffer coordinates is left to the code under test.
        return DrawnRect{l, t, r, b};
    }
    std::vector<Call> calls;
    uint16_t paint = 0x001F;
    ObjectDrawer drawer{[] { return 0u; }, false};
};

TEST_F(CataloguePictures, FloorAndWallSamplesStandWhereTheirPicturesPlaceThem) {
    cGZBuffer* colour = Buffer(200, 0, 0, 0);
    cGZBuffer* depth = Buffer(200, 0, 0, 0);
    ASSERT_TRUE(colour && depth);
    RecordingSampleArt art;
    PictureRect drawn;
    ASSERT_TRUE(tova::DrawFloorSample(7, art, *colour, *depth, {0, 0, 200, 200}, drawn));
    ASSERT_EQ(art.calls.size(), 1u);
    const RecordingSampleArt::Call floor = art.calls[0];
    EXPECT_EQ(floor.what, "floor");
    EXPECT_EQ(floor.a, 7);
    EXPECT_EQ(floor.zoom, 3);
    EXPECT_EQ(floor.x, 200 / 2 - 64);
    // Integer arithmetic gives 133 + 19 - 45 = 107. With x = 36 the 128 x 64 tile covers 36, 107
    // to 164, 171, the rectangle expected below.
    EXPECT_EQ(floor.y, 2 * 200 / 3 + 19 - 45);
    EXPECT_EQ(floor.shade, 127);
    EXPECT_EQ(drawn, (PictureRect{36, 107, 164, 171})) << "what the tile covered";

    // Walls stand on the three-quarter line, moved by their style.
    struct WallCase {
        int32_t style, y;
    };
    // The base line is 3 * 200 / 4 = 150 and the style adds its own shift. Style 5 lands on 164
    // just as style 1 does.
    const WallCase walls[] = {{1, 150 + 14}, {2, 150 - 16}, {12, 150 - 2}, {13, 150 - 16}, {14, 150 - 16}, {5, 164}};
    for (const WallCase& c : walls) {
        art.calls.clear();
        ASSERT_TRUE(tova::DrawWallSample(c.style, 9, art, *colour, *depth, {0, 0, 200, 200}, drawn));
        ASSERT_EQ(art.calls.size(), 1u);
        EXPECT_EQ(art.calls[0].x, 100) << "style " << c.style;
        EXPECT_EQ(art.calls[0].y, c.y) << "style " << c.style;
        EXPECT_EQ(art.calls[0].b, 9);
        // The wall reaches past the picture's bottom edge: only what lies inside counts.
        EXPECT_EQ(drawn.bottom, std::min(c.y + 32, 200)) << "style " << c.style;
    }

    // A rectangle inside the buffer draws with its own size and origin.
    art.calls.clear();
    ASSERT_TRUE(tova::DrawFloorSample(3, art, *colour, *depth, {20, 40, 120, 130}, drawn));
    EXPECT_EQ(art.calls[0].width, 100);
    EXPECT_EQ(art.calls[0].height, 90);
    // Positions are worked out from the rectangle's own width of 100, so the tile starts at 50 -
    // 64 = -14. The part left of the rectangle is cut off, which makes the reported left edge 0 +
    // 20 in the buffer.
    EXPECT_EQ(art.calls[0].x, 50 - 64);
    EXPECT_EQ(drawn.left, 20) << "clipped to the rectangle, in buffer coordinates";
    EXPECT_FALSE(tova::IsRenderingToBuffer());
}

TEST_F(CataloguePictures, AMakerDrawsNothingWhileAnotherRedirectionIsActive) {
    cGZBuffer* colour = Buffer(200, 0, 0, 0);
    cGZBuffer* depth = Buffer(200, 0, 0, 0);
    ASSERT_TRUE(colour && depth);
    DrawingContext context;
    ASSERT_TRUE(tova::BeginRenderToBuffer(*colour, *depth, {0, 0, 50, 50}, context));
    RecordingSampleArt art;
    // Starts out non-empty, so the later check proves that a refused drawing clears the result and
    // does not just leave it alone.
    PictureRect drawn{1, 1, 2, 2};
    EXPECT_FALSE(tova::DrawFloorSample(1, art, *colour, *depth, {0, 0, 200, 200}, drawn));
    EXPECT_FALSE(tova::DrawWallSample(1, 1, art, *colour, *depth, {0, 0, 200, 200}, drawn));
    EXPECT_TRUE(art.calls.empty());
    EXPECT_TRUE(drawn.Empty());
    cGZBuffer* first = nullptr;
    cGZBuffer* second = nullptr;
    tova::SampleSubject floor;
    floor.kind = 2;
    EXPECT_FALSE(tova::RenderProductImages(floor, art, 0, 0xFFFF, 45, 45, first, second));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    tova::EndRenderToBuffer(*colour);
    // The redirection has ended by now, so this refusal comes from the rectangle alone, which is
    // one column wider than the buffer.
    EXPECT_FALSE(tova::DrawFloorSample(1, art, *colour, *depth, {0, 0, 201, 200}, drawn)) << "past the buffer";
}

TEST_F(CataloguePictures, ProductImagesComeOnBothGroundsAtTheIconSize) {
    RecordingSampleArt art;
    tova::SampleSubject wall;
    // Kind 4 selects a wall sample, whose style and wallpaper must reach the renderer as the first
    // two arguments of the call checked below.
    wall.kind = 4;
    wall.wallStyle = 2;
    wall.wallpaper = 5;
    cGZBuffer* first = nullptr;
    cGZBuffer* second = nullptr;
    const uint16_t green = 0x07E0, white = 0xFFFF;
    ASSERT_TRUE(tova::RenderProductImages(wall, art, green, white, 45, 45, first, second));
    ASSERT_TRUE(first && second);
    // The pictures belong to the caller, so they are handed to the fixture for release. Its list
    // keeps the pointers even when first and second are overwritten further down.
    owned.push_back(first);
    owned.push_back(second);
    ASSERT_EQ(art.calls.size(), 2u) << "one drawing per ground";
    EXPECT_EQ(art.calls[0].what, "wall");
    EXPECT_EQ(art.calls[0].a, 2);
    EXPECT_EQ(art.calls[0].b, 5);
    // A 128 x 166 drawing made square and scaled to 45.
    EXPECT_EQ(first->Width(), 45);
    // The painted wall spans y - 160 to y + 32. For style 2 with y = 134 that is cut at the top
    // and leaves 0 to 166.
    EXPECT_EQ(first->Height(), 45);
    const auto corner = [](cGZBuffer* b) {
        EXPECT_TRUE(b->Lock(cGZBuffer::kLockPixelAccess));
        const uint16_t value = b->GetBits()[0];
        b->Unlock(cGZBuffer::kLockPixelAccess);
        return value;
    };
    // Making 128 x 166 square adds 19 columns on each side that the wall does not cover, so the
    // corner shows the ground colour.
    EXPECT_EQ(corner(first), green) << "the ground beside the wall";
    EXPECT_EQ(corner(second), white);

    // Kinds that draw nothing give no pictures.
    tova::SampleSubject tool;
    tool.kind = 5;
    // Both pointers still hold the earlier pictures at this call, so the null checks show that a
    // refusal resets them.
    EXPECT_FALSE(tova::RenderProductImages(tool, art, green, white, 45, 45, first, second));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}
}  // namespace
