/*
 * A presenter takes a 16-bit frame and a list of rectangles, and updates only those parts of what
 * it shows. The headless one keeps the picture and a log of rectangles in memory; the other, made
 * by a HostWindow, draws through SDL. Tests present a frame and then compare the shown or grabbed
 * picture with it pixel by pixel. A presenter is created for one size and pixel layout, and frames
 * have to match both.
 */
#include "platform/HostWindow.h"
#include "platform/Presenter.h"

#include "support/GoldenImage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The size and layout match the Rgb565 presenters below. A null rectangle fills the whole surface.
std::unique_ptr<Surface> Frame(uint16_t colour) {
    auto frame = Surface::Create(64, 48, PixelLayout::Rgb565);
    frame->Fill(nullptr, colour);
    return frame;
}

TEST(HeadlessPresenter, ShowsOnlyPresentedRectangles) {
    auto presenter = HeadlessPresenter::Create(64, 48, PixelLayout::Rgb565);
    ASSERT_TRUE(presenter);
    auto red = Frame(0xF800);
    ASSERT_TRUE(presenter->Present(*red, {{0, 0, 64, 48}}));
    auto blue = Frame(0x001F);
    // The second rectangle reaches past the frame and is clipped; the third
    // lies wholly outside and is dropped.
    ASSERT_TRUE(presenter->Present(*blue, {{0, 0, 10, 10}, {60, 40, 70, 50}, {100, 100, 110, 110}}));
    EXPECT_EQ(presenter->Shown().Pixel16(5, 5), 0x001F);
    // This corner belongs to the second rectangle, whose part inside the frame is 60,40 to 64,48.
    // Right and bottom edges are exclusive, so 63,47 is the last pixel.
    EXPECT_EQ(presenter->Shown().Pixel16(63, 47), 0x001F);
    EXPECT_EQ(presenter->Shown().Pixel16(20, 20), 0xF800) << "a region not presented keeps its stale picture";
    // The log holds one entry for each Present call, not for each rectangle, and keeps them as
    // clipped.
    ASSERT_EQ(presenter->Log().size(), 2u);
    EXPECT_EQ(presenter->Log()[1], (std::vector<Rect>{{0, 0, 10, 10}, {60, 40, 64, 48}}));
    auto grabbed = presenter->Grab();
    EXPECT_EQ(grabbed->Pixel16(20, 20), 0xF800);
}

TEST(HeadlessPresenter, LogKeepsOnlyTheLatestPresents) {
    // A long headless run presents every frame: the log stays bounded and
    // still holds the latest presents in order.
    auto presenter = HeadlessPresenter::Create(64, 48, PixelLayout::Rgb565);
    ASSERT_TRUE(presenter);
    auto frame = Frame(0x07E0);
    // Forty presents more than the log keeps push out entries 0 to 39, so the oldest one left is
    // number 40.
    const size_t presents = HeadlessPresenter::kLogKept + 40;
    // Each index gets a pixel of its own, row by row: 65 gives x 1, y 1. This holds while the
    // number of presents stays within 64 * 48 = 3072; beyond that the rectangles would fall
    // outside the frame.
    auto rectOf = [](size_t i) {
        const int32_t x = static_cast<int32_t>(i % 64), y = static_cast<int32_t>(i / 64);
        return Rect{x, y, x + 1, y + 1};
    };
    for (size_t i = 0; i < presents; ++i) ASSERT_TRUE(presenter->Present(*frame, {rectOf(i)}));
    ASSERT_EQ(presenter->Log().size(), HeadlessPresenter::kLogKept);
    EXPECT_EQ(presenter->Log().front(), (std::vector<Rect>{rectOf(40)}));
    EXPECT_EQ(presenter->Log().back(), (std::vector<Rect>{rectOf(presents - 1)}));
    // This pixel came from the very first present, whose log entry is gone: trimming the log
    // leaves the picture alone.
    EXPECT_EQ(presenter->Shown().Pixel16(0, 0), 0x07E0);
    presenter->ClearLog();
    ASSERT_TRUE(presenter->Present(*frame, {rectOf(1)}));
    EXPECT_EQ(presenter->Log().size(), 1u);
}

TEST(HeadlessPresenter, RefusesFramesOfAnotherShape) {
    auto presenter = HeadlessPresenter::Create(64, 48, PixelLayout::Rgb565);
    auto small = Surface::Create(32, 48, PixelLayout::Rgb565);
    auto other = Surface::Create(64, 48, PixelLayout::Rgb555);
    EXPECT_FALSE(presenter->Present(*small, {{0, 0, 1, 1}}));
    // Size and bytes per pixel are the same here, so only a check of the layout can tell the
    // frames apart.
    EXPECT_FALSE(presenter->Present(*other, {{0, 0, 1, 1}}));
    // A depth layout holds no colours to show, so no presenter is made for it.
    EXPECT_FALSE(HeadlessPresenter::Create(64, 48, PixelLayout::Depth16));
}

TEST(HeadlessPresenter, WritesThePictureAsPng) {
    tova_test::TempFolder dir;
    auto presenter = HeadlessPresenter::Create(64, 48, PixelLayout::Rgb555);
    auto frame = Surface::Create(64, 48, PixelLayout::Rgb555);
    for (int32_t x = 0; x < 64; ++x) {
        // Each column is one pixel wide. Red rises from 0 to 252 while blue falls from 255 to 3,
        // so a mirrored picture or swapped channels would not match.
        Rect column{x, 0, x + 1, 48};
        frame->Fill(&column, PackRgb(PixelLayout::Rgb555, static_cast<uint8_t>(x * 4), 128, static_cast<uint8_t>(255 - x * 4)));
    }
    ASSERT_TRUE(presenter->Present(*frame, {frame->Bounds()}));
    ASSERT_TRUE(presenter->WritePng(dir / "shown.png"));
    auto image = ReadPngFile(dir / "shown.png");
    ASSERT_TRUE(image);
    // The comparison picture is stored with the tests, so a change to the gradient above needs a
    // new one.
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "platform/golden/presenter_gradient.png"));
}

// Under SDL's dummy video driver the real presenter runs its software
// renderer; what it grabs must be what it was given.
TEST(SdlPresenter, GrabsWhatItPresented) {
    std::string error;
    auto window = HostWindow::CreateSdl({"test", 64, 48, WindowFrame::Caption}, &error);
    if (!window) GTEST_SKIP() << "no SDL video: " << error;
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
        auto presenter = window->CreatePresenter(64, 48, layout, &error);
        ASSERT_TRUE(presenter) << error;
        auto frame = Surface::Create(64, 48, layout);
        // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so the casts to 8 bits never wrap
        // and each pixel depends on both coordinates.
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                frame->SetPixel(x, y, PackRgb(layout, static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), 77));
        ASSERT_TRUE(presenter->Present(*frame, {frame->Bounds()}));
        // This surface is never painted, and the test counts on its pixels being zero. Only its 8
        // by 8 corner is presented, so the rest of the window must still show the first frame.
        auto stale = Surface::Create(64, 48, layout);
        ASSERT_TRUE(presenter->Present(*stale, {{0, 0, 8, 8}}));
        auto grabbed = presenter->Grab();
        ASSERT_TRUE(grabbed);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const uint16_t want = (x < 8 && y < 8) ? 0 : frame->Pixel16(x, y);
                ASSERT_EQ(grabbed->Pixel16(x, y), want) << x << "," << y;
            }
    }
}

// The presenter sends the window only the rows a frame changes: whichever
// rows those are (the first, the last, a band, none at all), what the window
// shows afterwards is the frame.
TEST(SdlPresenter, ShowsEveryChangedRowAndKeepsTheRest) {
    std::string error;
    auto window = HostWindow::CreateSdl({"test", 64, 48, WindowFrame::Caption}, &error);
    if (!window) GTEST_SKIP() << "no SDL video: " << error;
    auto presenter = window->CreatePresenter(64, 48, PixelLayout::Rgb565, &error);
    ASSERT_TRUE(presenter) << error;
    auto frame = Frame(0x07E0);
    ASSERT_TRUE(presenter->Present(*frame, {frame->Bounds()}));
    // The painted area has to lie within the presented one. Otherwise the frame would hold pixels
    // the window was never told about, and the full comparison below would fail.
    struct Change {
        const char* what;
        Rect painted;    // changed in the frame
        Rect presented;  // handed to the presenter
    };
    const Change changes[] = {
        {"the first row", {0, 0, 64, 1}, {0, 0, 64, 48}},
        {"the last row", {0, 47, 64, 48}, {0, 0, 64, 48}},
        {"a band within a rectangle off the left edge", {20, 10, 30, 30}, {16, 8, 40, 40}},
        {"a single pixel", {63, 20, 64, 21}, {0, 0, 64, 48}},
        {"nothing", {0, 0, 0, 0}, {0, 0, 64, 48}},
    };
    uint16_t colour = 0xF800;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The colour alternates between 0xF81F and 0xF800, and the frame starts as 0x07E0, so each
        // painted area really differs from what was there before.
        colour = static_cast<uint16_t>(colour ^ 0x001F);
        // The "nothing" entry has an empty rectangle and skips the fill, which leaves a present
        // with no changed row.
        if (!change.painted.IsEmpty()) frame->Fill(&change.painted, colour);
        ASSERT_TRUE(presenter->Present(*frame, {change.presented}));
        auto grabbed = presenter->Grab();
        ASSERT_TRUE(grabbed);
        // The frame keeps all earlier changes, so comparing every pixel also checks that rows sent
        // in earlier rounds are still shown.
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(grabbed->Pixel16(x, y), frame->Pixel16(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace platform
