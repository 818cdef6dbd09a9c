// The catalogue's off-screen pictures: the renderer redirected into a
// rectangle of a buffer, the region a drawing touched made square, and an
// object sample drawn and scaled to the icon size.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../simulation/StarterContent.h"
#include "../ui/WinTestHarness.h"
#include "gamedata/ObjectFolder.h"
#include "platform/PngFile.h"
#include "shell/OffscreenPictures.h"
#include "shell/ProductPictures.h"
#include "simulation/ObjectDrawing.h"
#include "support/GoldenImage.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

using shell::PictureRect;
using shell::RenderToBuffer;
using shell::ThumbnailRegion;

// Right and bottom are exclusive. A side shorter than the icon grows evenly about the drawing,
// then the shorter side grows to match the longer, and the clamp to the buffer comes last, so a
// clamped region need not be square.
TEST(ThumbnailRegion, DrawingsAreWidenedMadeSquareAndClamped) {
    struct Case {
        PictureRect used;
        int32_t bufferSize;
        std::optional<PictureRect> region;
    };
    // In the first case 40 grows by 5, 2 to the left and 3 to the right, and 20 grows by 25, 12 up
    // and 13 down. In the fifth, the 60 x 50 drawing becomes 60 high, from 145 to 205, before its
    // right and bottom edges are cut to 200; clamping first would have left the top at 150.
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
        const auto region = ThumbnailRegion(c.used, 45, 45, c.bufferSize);
        EXPECT_EQ(region, c.region) << c.used.left << "," << c.used.top << "," << c.used.right << ","
                                    << c.used.bottom;
    }
}

class OffscreenPictures : public tova_test::WinTest {
protected:
    // Makes a square buffer filled with one colour. The result is null if creation fails, so the
    // tests check it before use.
    cGZBuffer* Buffer(int32_t side, uint8_t r, uint8_t g, uint8_t b) {
        cGZBuffer* buffer = GZCreateScreenBuffer(side, side);
        if (buffer != nullptr) buffer->Clear(buffer->MakeColor(r, g, b));
        owned.push_back(buffer);
        return buffer;
    }
    // The buffers are released before the base fixture's teardown runs.
    void TearDown() override {
        for (cGZBuffer* b : owned)
            if (b != nullptr) b->Release();
        tova_test::WinTest::TearDown();
    }
    // Holds the one reference taken for each buffer made through Buffer(). Pictures returned by
    // ScaleToThumbnail are not in here, so the tests release those themselves.
    std::vector<cGZBuffer*> owned;
};

TEST_F(OffscreenPictures, ARedirectionPointsIntoTheRectangleAndGivesTheTargetBack) {
    cGZBuffer* colour = Buffer(200, 0, 0, 0);
    cGZBuffer* depth = Buffer(200, 255, 255, 255);
    ASSERT_TRUE(colour && depth);
    // A stand-alone pixel and an odd origin mark the context's own target, so the checks can tell
    // whether it was left alone and later given back.
    uint16_t own = 7;
    DrawingContext context;
    context.picture.pixels = &own;
    context.originX = 33;

    // The right edge may equal the buffer's side of 200 but not pass it.
    EXPECT_FALSE(RenderToBuffer::Begin(*colour, *depth, {150, 150, 201, 160}, context)) << "past the buffer";
    EXPECT_FALSE(RenderToBuffer::Begin(*colour, *depth, {-1, 0, 10, 10}, context));
    EXPECT_FALSE(RenderToBuffer::Begin(*colour, *depth, {10, 10, 10, 20}, context)) << "empty";
    EXPECT_EQ(context.picture.pixels, &own) << "a refusal changes nothing";
    EXPECT_FALSE(RenderToBuffer::IsActive());

    // The context now describes the rectangle alone: 40 x 20 pixels with the origin back at 0, so
    // its pixel 0 is the buffer's pixel at column 20, row 30.
    ASSERT_TRUE(RenderToBuffer::Begin(*colour, *depth, {20, 30, 60, 50}, context));
    EXPECT_TRUE(RenderToBuffer::IsActive());
    EXPECT_EQ(context.picture.width, 40);
    EXPECT_EQ(context.picture.height, 20);
    EXPECT_EQ(context.originX, 0);
    // Draw one pixel at the rectangle's corner through the target.
    context.picture.pixels[0] = 0xF800;
    DrawingContext other;
    EXPECT_FALSE(RenderToBuffer::Begin(*colour, *depth, {0, 0, 10, 10}, other)) << "only one at a time";
    RenderToBuffer::End(*depth);  // not the redirected buffer: nothing
    EXPECT_TRUE(RenderToBuffer::IsActive());
    // End is not handed the context, yet restores it, so the context given to Begin has to stay
    // alive until here.
    RenderToBuffer::End(*colour);
    EXPECT_FALSE(RenderToBuffer::IsActive());
    EXPECT_EQ(context.picture.pixels, &own);
    EXPECT_EQ(context.originX, 33);

    ASSERT_TRUE(colour->Lock(cGZBuffer::kLockPixelAccess));
    const uint16_t* bits = colour->GetBits();
    // The pitch is in bytes and a pixel takes two, so halving it gives the step between rows in
    // pixels.
    const int32_t pitch = colour->GetPitch() / 2;
    EXPECT_EQ(bits[30 * pitch + 20], 0xF800);
    // The pixel just left of the rectangle keeps the cleared black, which shows that the write
    // landed exactly on the corner.
    EXPECT_EQ(bits[30 * pitch + 19], 0);
    colour->Unlock(cGZBuffer::kLockPixelAccess);
}

TEST_F(OffscreenPictures, ScalingKeepsSmallRegionsAndShrinksLargeOnes) {
    cGZBuffer* source = Buffer(200, 0, 128, 0);
    ASSERT_NE(source, nullptr);
    // The 40 x 20 drawing is first widened to a 45 x 45 region, which already fits the icon and is
    // copied without scaling.
    cGZBuffer* small = shell::ScaleToThumbnail(*source, 45, 45, 200, {80, 90, 120, 110});
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 45) << "a 45-pixel square region at scale 1";
    EXPECT_EQ(small->Height(), 45);
    small->Release();
    cGZBuffer* large = shell::ScaleToThumbnail(*source, 45, 45, 200, {0, 50, 180, 110});
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Width(), 45);
    // The top of the squared region is clamped at the buffer's edge, leaving 180 x 170. A quarter
    // of that is 45 x 42.5, and the half pixel is dropped.
    EXPECT_EQ(large->Height(), 42) << "180 x 170 at a quarter";
    large->Release();
    EXPECT_EQ(shell::ScaleToThumbnail(*source, 45, 45, 200, {5, 5, 5, 5}), nullptr);
}

TEST_F(OffscreenPictures, TheChairSampleBecomesAnIconOfItsDrawing) {
    tova_test::ScratchDir dir;
    const std::string root = (dir / "data").string();
    const std::string sprites = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
    const std::string models = std::string(TOVA_SOURCE_DIR) + "/content/Bake/";
    // A fatal failure inside a helper only leaves the helper; the wrapper stops the test here too,
    // so it does not go on without compiled content.
    ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(
        root, {models + "Chair.bake", sprites + "floors.sprite", sprites + "balloons.sprite"}));
    tova::ObjectFolder folder;
    folder.Init(root + "/");
    tova::ObjectDefinition* chair = folder.FindByGUID(tova_test::kChair);
    ASSERT_NE(chair, nullptr);
    shell::ProductPictures pictures(root);
    cGZBuffer* colour = Buffer(200, 214, 205, 180);
    cGZBuffer* depth = Buffer(200, 255, 255, 255);
    PictureRect drawn;
    // Besides drawing, the call reports through its last argument the rectangle the chair touched,
    // and ScaleToThumbnail builds the icon's region from that.
    ASSERT_TRUE(shell::DrawObjectSample(*chair, pictures.Drawer(), *colour, *depth, {0, 0, 200, 200}, drawn));
    ASSERT_FALSE(drawn.Empty()) << "the chair was drawn";
    EXPECT_GE(drawn.left, 0);
    EXPECT_LE(drawn.right, 200);
    cGZBuffer* icon = shell::ScaleToThumbnail(*colour, 45, 45, 200, drawn);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 45);
    ASSERT_TRUE(icon->Lock(cGZBuffer::kLockPixelAccess));
    platform::Image image;
    image.width = icon->Width();
    image.height = icon->Height();
    image.channels = 3;
    const uint16_t* bits = icon->GetBits();
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t r, g, b;
            // Unpacks each 16-bit 5-6-5 pixel into the three bytes the image expects. Rows are
            // stepped by the pitch and not by the width, since a row in the buffer may be longer
            // than the picture.
            cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, bits[y * (icon->GetPitch() / 2) + x], r, g, b);
            image.pixels.insert(image.pixels.end(), {r, g, b});
        }
    // The pixels have been copied into the image by now; the bits pointer must not be used after
    // the unlock.
    icon->Unlock(cGZBuffer::kLockPixelAccess);
    icon->Release();
    // The cleared background shows around the chair in the icon, so a change to the fill colour
    // above also changes what is compared with the stored picture.
    EXPECT_TRUE(tova_test::MatchesGolden(image, "shell/golden/object_sample_chair.png"));
}

}  // namespace
