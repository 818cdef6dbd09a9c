// The catalogue's pictures drawn with the house view's art of the built
// data root: a floor tile, a sample wall and an object, each the picture a
// catalogue button shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/WinTestHarness.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/PatternCatalogs.h"
#include "neighborhood/CataloguePictures.h"
#include "platform/PngFile.h"
#include "shell/Product.h"
#include "shell/ProductPictures.h"
#include "support/FlameColour.h"
#include "support/GoldenImage.h"
#include "support/StarterGuids.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

// This is the data root produced by the build, not a scratch copy, so the tests here only read
// from it.
std::string CatalogSamplesRoot() { return std::string(TOVA_BIN_DIR) + "/../data"; }

// Turns a 16-bit buffer into a three-channel image for comparing with the golden files. If the
// buffer cannot be locked, the image has its size but no pixels.
platform::Image CatalogSamplesImage(cGZBuffer& buffer) {
    platform::Image image;
    image.width = buffer.Width();
    image.height = buffer.Height();
    image.channels = 3;
    if (!buffer.Lock(cGZBuffer::kLockPixelAccess)) return image;
    const uint16_t* bits = buffer.GetBits();
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            // Each pixel is split by the buffer's own format code, so the helper does not depend
            // on how the 16 bits are shared among red, green and blue. The row step is half the
            // pitch because the pitch counts bytes.
            uint8_t r, g, b;
            cGZBuffer::SplitColorFor(buffer.GetPixelFormat().code, bits[y * (buffer.GetPitch() / 2) + x], r, g, b);
            image.pixels.insert(image.pixels.end(), {r, g, b});
        }
    buffer.Unlock(cGZBuffer::kLockPixelAccess);
    return image;
}

// How many pixels show fire.
int32_t CatalogSamplesFlames(cGZBuffer& buffer) {
    int32_t count = 0;
    // A buffer that cannot be locked counts as showing no fire, so a test that asks for a minimum
    // of flame pixels fails instead of passing by accident.
    if (!buffer.Lock(cGZBuffer::kLockPixelAccess)) return 0;
    const uint16_t* bits = buffer.GetBits();
    for (int32_t y = 0; y < buffer.Height(); ++y)
        for (int32_t x = 0; x < buffer.Width(); ++x) {
            uint8_t r, g, b;
            cGZBuffer::SplitColorFor(buffer.GetPixelFormat().code, bits[y * (buffer.GetPitch() / 2) + x], r, g, b);
            if (tova_test::IsFlameColour(r, g, b)) ++count;
        }
    buffer.Unlock(cGZBuffer::kLockPixelAccess);
    return count;
}

// How many pixels differ from the ground.
int32_t CatalogSamplesDrawn(cGZBuffer& buffer) {
    // Compares raw 16-bit values, without splitting them into colours, so a pixel counts as ground
    // only when it equals the value of Ground exactly.
    int32_t count = 0;
    if (!buffer.Lock(cGZBuffer::kLockPixelAccess)) return 0;
    const uint16_t* bits = buffer.GetBits();
    for (int32_t y = 0; y < buffer.Height(); ++y)
        for (int32_t x = 0; x < buffer.Width(); ++x)
            if (bits[y * (buffer.GetPitch() / 2) + x] != shell::ProductPictures::Ground()) ++count;
    buffer.Unlock(cGZBuffer::kLockPixelAccess);
    return count;
}

// A 200-pixel square on the catalogue's ground that an object's sample is
// drawn into.
struct SampleCanvas {
    // Either buffer may be null if it could not be created. Draw dereferences both, so a test
    // checks them before it calls Draw.
    cGZBuffer* colour = GZCreateScreenBuffer(200, 200);
    cGZBuffer* depth = GZCreateScreenBuffer(200, 200);
    SampleCanvas() {
        if (colour != nullptr) colour->Clear(colour->MakeColor(214, 205, 180));
    }
    ~SampleCanvas() {
        if (colour != nullptr) colour->Release();
        if (depth != nullptr) depth->Release();
    }
    // Draws into the whole 200 x 200 square and reports in drawn the part that the object covers.
    // Callers pass that rectangle on to ScaleToThumbnail, so it has to come from the same drawing
    // as the pixels.
    bool Draw(tova::ObjectDefinition& definition, shell::ProductPictures& pictures, tova::PictureRect& drawn) {
        return tova::DrawObjectSample(definition, pictures.Drawer(), *colour, *depth, {0, 0, 200, 200}, drawn);
    }
};

class CatalogSamples : public tova_test::WinTest {
protected:
    void SetUp() override {
        tova_test::WinTest::SetUp();
        // The products take their names and patterns from these catalogues, so they are loaded
        // before a test body starts.
        patterns.Load(CatalogSamplesRoot());
    }
    tova::PatternCatalogs patterns;
};

TEST_F(CatalogSamples, AFloorShowsOneTileOfItsPattern) {
    // GetNthPattern(0) below needs at least one pattern, so an empty data root stops the test here
    // with a clear message.
    ASSERT_GT(patterns.Floors().CountPatterns(), 0) << "the data root has floors";
    shell::ProductPictures pictures(CatalogSamplesRoot());
    shell::Product floor;
    floor.InitFromFloor(patterns.Floors(), patterns.Floors().GetNthPattern(0));
    cGZBuffer* picture = pictures.MakeProductPicture(floor);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 45);
    // A floor tile is seen as a diamond, which fills half of its bounding box. For 45 x 22 that is
    // 990 / 2 = 495 pixels, so a smaller tile that does not reach across the square fails.
    EXPECT_GT(CatalogSamplesDrawn(*picture), 45 * 22 / 2) << "the tile spans the square's width";
    EXPECT_TRUE(tova_test::MatchesGolden(CatalogSamplesImage(*picture), "shell/golden/floor_sample.png"));
    picture->Release();

    // An unknown pattern draws nothing: the bare ground.
    shell::Product missing;
    // The picture must still be made for an unknown pattern. It has its usual ground, and the
    // count of 0 below shows that no pixel of a tile was put on it.
    missing.InitFromFloor(patterns.Floors(), 255);
    picture = pictures.MakeProductPicture(missing);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(CatalogSamplesDrawn(*picture), 0);
    picture->Release();
}

TEST_F(CatalogSamples, AWallpaperShowsASampleWallWithItsPattern) {
    // The test takes pattern number 4, counted from 0, so there must be at least five.
    ASSERT_GT(patterns.Wallpapers().CountPatterns(), 4);
    shell::ProductPictures pictures(CatalogSamplesRoot());
    shell::Product first, second;
    first.InitFromWallpaper(patterns.Wallpapers(), patterns.Wallpapers().GetNthPattern(0));
    // A light and a red one.
    second.InitFromWallpaper(patterns.Wallpapers(), patterns.Wallpapers().GetNthPattern(4));
    cGZBuffer* a = pictures.MakeProductPicture(first);
    cGZBuffer* b = pictures.MakeProductPicture(second);
    ASSERT_TRUE(a && b);
    EXPECT_GT(CatalogSamplesDrawn(*b), 200);
    // Both pictures are copied into images first, so the comparison and the golden check work on
    // plain pixels without holding a lock on either buffer.
    const platform::Image one = CatalogSamplesImage(*a), two = CatalogSamplesImage(*b);
    EXPECT_NE(one.pixels, two.pixels) << "each wallpaper shows its own pattern";
    EXPECT_TRUE(tova_test::MatchesGolden(two, "shell/golden/wall_sample.png"));
    a->Release();
    b->Release();
}

// The data root's wallpaper file numbers its sprites as the built-in walls
// file does: its first paper (index 31) must come from its own file, not
// show built-in paper 1.
TEST_F(CatalogSamples, ACustomWallpaperShowsItsOwnFilesPaper) {
    ASSERT_TRUE(patterns.Wallpapers().IsLoaded(31)) << "the data root has a wallpaper file";
    // A file index above 0 shows that paper 31 does not come from the first file, which is the
    // condition this test depends on.
    ASSERT_GT(patterns.Wallpapers().GetEntry(31).fileIndex, 0);
    shell::ProductPictures pictures(CatalogSamplesRoot());
    shell::Product custom, builtIn;
    custom.InitFromWallpaper(patterns.Wallpapers(), 31);
    builtIn.InitFromWallpaper(patterns.Wallpapers(), 1);
    cGZBuffer* a = pictures.MakeProductPicture(custom);
    cGZBuffer* b = pictures.MakeProductPicture(builtIn);
    ASSERT_TRUE(a && b);
    EXPECT_GT(CatalogSamplesDrawn(*a), 200);
    // If the sprite were looked up by its number alone, both products would find the same sprite
    // and the two pictures would be equal.
    EXPECT_NE(CatalogSamplesImage(*a).pixels, CatalogSamplesImage(*b).pixels);
    a->Release();
    b->Release();
}

TEST_F(CatalogSamples, TheChairSampleBecomesAnIconOfItsDrawing) {
    tova::ObjectFolder folder;
    folder.Init(CatalogSamplesRoot() + "/");
    tova::ObjectDefinition* chair = folder.FindByGUID(tova_test::kChair);
    ASSERT_NE(chair, nullptr);
    shell::ProductPictures pictures(CatalogSamplesRoot());
    SampleCanvas canvas;
    ASSERT_TRUE(canvas.colour && canvas.depth);
    cGZBuffer* colour = canvas.colour;
    tova::PictureRect drawn;
    ASSERT_TRUE(canvas.Draw(*chair, pictures, drawn));
    ASSERT_FALSE(drawn.Empty()) << "the chair was drawn";
    // The covered rectangle must lie within the canvas, here from 0 to 200 across, because the
    // icon is cut from exactly that part.
    EXPECT_GE(drawn.left, 0);
    EXPECT_LE(drawn.right, 200);
    // The icon is a new buffer of 45 x 45, scaled from the covered part of the 200-pixel canvas.
    // It is released separately from the canvas, which frees its own buffers when it goes out of
    // scope.
    cGZBuffer* icon = tova::ScaleToThumbnail(*colour, 45, 45, 200, drawn);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 45);
    EXPECT_TRUE(tova_test::MatchesGolden(CatalogSamplesImage(*icon), "shell/golden/object_sample_chair.png"));
    icon->Release();

    // Redrawn at another picture's size, on that picture's ground.
    cGZBuffer* speech = GZCreateScreenBuffer(74, 37);
    ASSERT_NE(speech, nullptr);
    // RenderObjectIcon draws into the buffer it is given, so the ground has to be laid first.
    // White differs from the canvas's ground, and the golden image shows that the icon keeps the
    // ground of its target.
    speech->Clear(speech->MakeColor(255, 255, 255));
    ASSERT_TRUE(tova::RenderObjectIcon(*chair, pictures, speech));
    EXPECT_EQ(speech->Width(), 74);
    EXPECT_EQ(speech->Height(), 37);
    EXPECT_TRUE(tova_test::MatchesGolden(CatalogSamplesImage(*speech), "shell/golden/object_icon_chair.png"));
    speech->Release();
}

// The fireplace's definition names its burning graphic for the catalogue:
// the sample the neighbourhood's pictures are cut from shows the flames.
TEST_F(CatalogSamples, TheFireplaceSampleIsDrawnFromItsThumbnailGraphic) {
    tova::ObjectFolder folder;
    folder.Init(CatalogSamplesRoot() + "/");
    tova::ObjectDefinition* fireplace = folder.FindByGUID(0x4C3A10BA);
    ASSERT_NE(fireplace, nullptr);
    shell::ProductPictures pictures(CatalogSamplesRoot());
    SampleCanvas canvas;
    ASSERT_TRUE(canvas.colour && canvas.depth);
    tova::PictureRect drawn;
    ASSERT_TRUE(canvas.Draw(*fireplace, pictures, drawn));
    ASSERT_FALSE(drawn.Empty()) << "the fireplace was drawn";
    // The count is taken on the full canvas of 200 x 200 before scaling, since shrinking to 45 x
    // 45 would blend and lose flame pixels. A fireplace drawn without its fire would fall short of
    // 40.
    EXPECT_GE(CatalogSamplesFlames(*canvas.colour), 40) << "the sample shows the fire burning";
    cGZBuffer* icon = tova::ScaleToThumbnail(*canvas.colour, 45, 45, 200, drawn);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(tova_test::MatchesGolden(CatalogSamplesImage(*icon), "shell/golden/object_sample_fireplace.png"));
    icon->Release();
}

}  // namespace
