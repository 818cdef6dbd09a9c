/*
 * Checks how an animation device sets itself up, chooses its 3D device, presents frames and loads
 * texture images. Most presenting tests start from a fixture that joins a device to a headless
 * presenter, lets the set-up frames pass and clears the log. They then add damage or change a
 * setting, call Update, and compare the presenter's log, one rectangle list for each present, with
 * the expected list. Tests without a screen pass a null presenter and read result codes, surfaces
 * and the chosen device. Subclasses replace the device list so the choice can be tested without
 * hardware.
 */
#include "character/AnimDevice.h"

#include "character/DirectXErrorText.h"
#include "framework/cDataFileCatalog.h"
#include "platform/Presenter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Rect;

// The test macros split their arguments at commas outside parentheses, and a bare braced list has
// no type to compare, so expected lists go through this call.
std::vector<Rect> R(std::initializer_list<Rect> rects) { return rects; }

// The presenter is declared before the device because the device is handed its raw pointer:
// members are built in this order and destroyed in reverse, so the presenter outlives the device.
struct Screen {
    std::unique_ptr<platform::HeadlessPresenter> presenter = platform::HeadlessPresenter::Create(64, 48, platform::PixelLayout::Rgb565);
    AnimDevice device;
    Screen() {
        EXPECT_EQ(device.InitOwn(presenter.get(), false, false, 64, 48, 16, 1), kDDDOk);
        // Set-up damages everything for two frames; let them go by.
        device.Update();
        device.Update();
        // Only the log is emptied. The two set-up frames still count, so FrameCount starts at 2 in
        // tests that use this fixture.
        presenter->ClearLog();
    }
};

// Takes the viewports' place in a frame: it adds a fixed set of rectangles when asked for damage
// and counts how many frames were ended.
class RecordingViewports : public iAnimDeviceViewports {
public:
    // Collecting copies these and leaves them here, so they are damage again in the next frame
    // until the test clears them.
    std::vector<cRZRect> rects;
    int frames = 0;
    void CollectDamage(std::vector<cRZRect>& out) override { out.insert(out.end(), rects.begin(), rects.end()); }
    void EndFrame() override { ++frames; }
};

TEST(AnimDevice, SetUpOwnsSurfacesOfAtLeastFiftyAndTheSoftwareDevice) {
    AnimDevice device;
    // Both sides asked for, 10 and 20, lie below the minimum and are raised to 50.
    EXPECT_EQ(device.InitOwn(nullptr, false, false, 10, 20, 16, 1), kDDDOk);
    EXPECT_TRUE(device.IsAvailable());
    EXPECT_EQ(device.ChosenDevice().name, "RGB Emulation");
    ASSERT_NE(device.GetRenderTarget(), nullptr);
    EXPECT_EQ(device.GetRenderTarget()->Width(), 50);
    EXPECT_EQ(device.GetRenderTarget()->Height(), 50);
    ASSERT_NE(device.GetZBuffer(), nullptr);
    EXPECT_EQ(device.GetZBuffer()->Width(), 50);
    // The last pixel is read because it shows that the clear to the largest 16-bit depth reached
    // the far corner of the enlarged buffer.
    EXPECT_EQ(device.GetZBuffer()->Pixel16(49, 49), 0xFFFF);
    EXPECT_EQ(device.GetSoft3D().Target(), device.GetRenderTarget());
    EXPECT_EQ(device.GetSoft3D().DepthTarget(), device.GetZBuffer());
    // Each side is raised on its own: 80 stays, 3 becomes 50. With the last argument false, the
    // earlier depth buffer is gone too.
    EXPECT_EQ(device.CreateSurfaces(80, 3, false), kDDDOk);
    EXPECT_EQ(device.GetRenderTarget()->Width(), 80);
    EXPECT_EQ(device.GetRenderTarget()->Height(), 50);
    EXPECT_EQ(device.GetZBuffer(), nullptr);
    // Our screen has 16 bits a pixel, nothing else.
    AnimDevice deep;
    EXPECT_EQ(deep.InitOwn(nullptr, false, false, 64, 48, 24, 1), kDDDNoSuchDevice);
    EXPECT_EQ(deep.LastResult(), kDDDNoSuchDevice);
}

TEST(AnimDevice, UpdatePresentsExactlyTheDamage) {
    Screen s;
    platform::Surface& target = *s.device.GetRenderTarget();
    // The whole target gets the colour, so any pixel of it on the screen shows which rectangles
    // were copied.
    target.Fill(nullptr, 0x1234);
    RecordingViewports viewports;
    viewports.rects = {{40, 40, 48, 44}};
    s.device.SetViewports(&viewports);
    s.device.Damage().AddRect({4, 2, 12, 10});
    s.device.Damage().AddRect({60, 30, 90, 70});  // clipped to the device
    EXPECT_EQ(s.device.Update(), kDDDOk);
    ASSERT_EQ(s.presenter->Log().size(), 1u);
    // The device's own damage comes first, in the order it was added, and the viewports'
    // rectangles follow. The second one is cut from 90, 70 to the screen's 64, 48.
    EXPECT_EQ(s.presenter->Log()[0], R({{4, 2, 12, 10}, {60, 30, 64, 48}, {40, 40, 48, 44}}));
    EXPECT_EQ(s.device.RectsPresentedLast(), 3u);
    EXPECT_EQ(viewports.frames, 1);
    // Only the damage reached the screen.
    EXPECT_EQ(s.presenter->Shown().Pixel16(5, 3), 0x1234);
    // This pixel lies in none of the three rectangles, so it keeps the screen's starting value
    // although the target was filled there.
    EXPECT_EQ(s.presenter->Shown().Pixel16(20, 20), 0);
    // The next frame shows the last frame's damage again, then nothing.
    viewports.rects.clear();
    s.device.Update();
    // Only the device's own two rectangles are repeated. The viewports' rectangle is missing
    // because the viewports no longer report it.
    EXPECT_EQ(s.presenter->Log()[1], R({{4, 2, 12, 10}, {60, 30, 64, 48}}));
    s.device.Update();
    // A frame without damage makes no present at all, rather than one with an empty list, so the
    // log does not grow.
    EXPECT_EQ(s.presenter->Log().size(), 2u);
    EXPECT_EQ(s.device.RectsPresentedLast(), 0u);
    // Two set-up frames and three here: the frame that presented nothing counts as well.
    EXPECT_EQ(s.device.FrameCount(), 5u);
}

TEST(AnimDevice, APendingMoveComesFirstAndMovesTheScreen) {
    Screen s;
    s.device.GetRenderTarget()->Fill(nullptr, 0x00FF);
    s.device.Damage().AddRect({0, 0, 8, 8});
    // Damage is presented in two successive frames, so two updates are needed before the log is
    // cleared and the move is tested alone.
    s.device.Update();
    s.device.Update();
    s.presenter->ClearLog();
    // With the target now black, the old colour can reach a new place only from the screen's own
    // pixels.
    s.device.GetRenderTarget()->Fill(nullptr, 0);
    s.device.SetClipRect({1, 2, 3, 4});
    EXPECT_TRUE(s.device.HasClipRect());
    // The first rectangle is the source on the screen, the second the destination: the block moves
    // 16 pixels to the right.
    s.device.SetPresentRects({0, 0, 8, 8}, {16, 0, 24, 8});
    s.device.Damage().AddRect({32, 0, 36, 4});
    s.device.Update();
    EXPECT_FALSE(s.device.HasClipRect());
    ASSERT_EQ(s.presenter->Log().size(), 1u);
    // The move's destination leads the list and the ordinary damage follows. The clip rectangle
    // limits neither, and the update has dropped it.
    EXPECT_EQ(s.presenter->Log()[0], R({{16, 0, 24, 8}, {32, 0, 36, 4}}));
    // Pixel (20, 4) comes from (4, 4), which was painted before the target was blackened.
    EXPECT_EQ(s.presenter->Shown().Pixel16(20, 4), 0x00FF);  // moved on the screen
}

TEST(AnimDevice, BackgroundDamageAndTheDrawCallback) {
    Screen s;
    cGZDirtyRegion background;
    background.AddRect({8, 8, 16, 16});
    // The device gets the address of the region, so the region has to stay alive while it is set
    // as the background.
    s.device.SetBackground(nullptr, nullptr, &background);
    s.device.Update();
    EXPECT_TRUE(s.presenter->Log().empty());  // not in use yet
    s.device.SetBackgroundInUse(true);
    s.device.Update();
    ASSERT_EQ(s.presenter->Log().size(), 1u);
    EXPECT_EQ(s.presenter->Log()[0], R({{8, 8, 16, 16}}));
    s.device.SetBackgroundInUse(false);

    // Static locals can be used in a lambda without capturing them, and a lambda without captures
    // is what converts to a plain function pointer.
    static int calls;
    static void* seen;
    // Statics keep their value if the test is repeated in one process, so the count is set back by
    // hand.
    calls = 0;
    int viewer = 0;
    s.device.SetDrawCallback([](void* v) { ++calls, seen = v; }, &viewer);
    s.device.Update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &viewer);
    // With a draw callback set, the frame presents the whole screen although nothing was marked as
    // damaged.
    EXPECT_EQ(s.presenter->Log().back(), R({{0, 0, 64, 48}}));
}

TEST(AnimDevice, TimingTestCountsPresentsInAQuarterSecond) {
    Screen s;
    uint32_t now = 1000;
    // Each reading moves the clock on by 10, so the result depends on the number of readings and
    // not on the machine. The start reads 1010, and the 24th reading after it is 240 later, the
    // last one below 250.
    s.device.SetClock([&now] { return now += 10; });
    // Read at the start, then before every present: 24 fit below 250 ms.
    // (The device is 64 x 50: no side below 50.)
    EXPECT_EQ(s.device.RunTimingTest(), 24);
    // One present more is logged than is counted.
    ASSERT_EQ(s.presenter->Log().size(), 25u);
    EXPECT_EQ(s.presenter->Log()[0].front(), (Rect{0, 0, 64, 48}));
    // The rectangle is half of the device's 64 x 50, which gives 32 x 25, not half of the 48-line
    // screen.
    EXPECT_EQ(s.presenter->Log()[5], R({{0, 0, 32, 25}, {0, 0, 32, 25}}));  // this and the last frame's
}

// Two hardware devices come before two software ones, so a test can tell which of several matches
// is taken.
class FourDevices : public AnimDevice {
protected:
    std::vector<DeviceRecord> EnumerateDevices() const override {
        std::vector<DeviceRecord> d(4);
        d[0].name = "Card A";
        d[0].hardware = true;
        d[1].name = "Card B";
        d[1].hardware = true;
        d[2].name = "RGB Emulation";
        d[3].name = "Reference Rasterizer";
        return d;
    }
};

// Drops the first two records, the cards, and so depends on the order of the list it inherits.
class SoftwareOnly : public FourDevices {
protected:
    std::vector<DeviceRecord> EnumerateDevices() const override {
        auto d = FourDevices::EnumerateDevices();
        d.erase(d.begin(), d.begin() + 2);
        return d;
    }
};

TEST(AnimDevice, ChooseDeviceTable) {
    // A row gives the device list, whether hardware is preferred, the choice number and the
    // expected outcome. The choice decides when hardware is not preferred or there is none: 1
    // finds "RGB Emulation" and 2 "Reference Rasterizer".
    const struct {
        bool fourDevices;
        bool preferHardware;
        int32_t choice;
        uint32_t code;
        const char* name;
    } cases[] = {
        {true, true, 1, kDDDOk, "Card B"},  // the later hardware device wins
        {false, true, 1, kDDDOk, "RGB Emulation"},
        {false, true, 0, kDDDDeviceNameNotFound, ""},  // "Ramp Emulation" is not there
        {false, false, 2, kDDDOk, "Reference Rasterizer"},
        {false, false, 1, kDDDOk, "RGB Emulation"},
        {false, false, 0, kDDDDeviceNameNotFound, ""},
    };
    for (const auto& c : cases) {
        // Both arms are turned into the base pointer type because the two subclasses' pointers
        // have no common type for the conditional.
        std::unique_ptr<AnimDevice> device = c.fourDevices ? std::unique_ptr<AnimDevice>(new FourDevices)
                                                           : std::unique_ptr<AnimDevice>(new SoftwareOnly);
        EXPECT_EQ(device->InitOwn(nullptr, false, c.preferHardware, 64, 48, 16, c.choice), c.code) << c.name;
        // After a failure only the code is checked, and the empty name in the row serves as a
        // label.
        if (c.code == kDDDOk) {
            EXPECT_EQ(device->ChosenDevice().name, c.name);
        }
    }
    // Our own list has the software device alone.
    AnimDevice plain;
    EXPECT_EQ(plain.InitOwn(nullptr, false, false, 64, 48, 16, 2), kDDDDeviceNameNotFound);
    // The failed set-up does not spoil the object: choosing again with hardware preferred falls
    // back to the software device.
    EXPECT_EQ(plain.ChooseDevice(true), kDDDOk);
    ASSERT_EQ(plain.Devices().size(), 1u);
    EXPECT_EQ(plain.ChosenDevice().name, "RGB Emulation");
}

// The masks' widths select the kind: 5-5-5 gives 5, 5-6-5 gives 7, 6-5-5 gives 6 and 5-5-6 gives
// 8. The same 5-6-5 masks in reverse order are not recognised. The second value is the bits per
// pixel for a recognised format and 0 otherwise.
TEST(AnimDevice, ClassifyPixelFormatTable) {
    const struct {
        AnimPixelFormat format;
        int32_t kind, second;
    } cases[] = {
        {{false, true, 16, 0x7C00, 0x03E0, 0x001F}, 5, 16}, {{false, true, 16, 0xF800, 0x07E0, 0x001F}, 7, 16},
        {{false, true, 16, 0xFC00, 0x03E0, 0x001F}, 6, 16}, {{false, true, 16, 0xF800, 0x07C0, 0x003F}, 8, 16},
        {{true, false, 16, 0, 0, 0}, 10, 16},              {{true, false, 24, 0, 0, 0}, 10, 24},
        {{false, true, 32, 0xFF0000, 0xFF00, 0xFF}, 0, 0}, {{false, true, 16, 0x001F, 0x07E0, 0xF800}, 0, 0},
        {{false, false, 8, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 proves that the call writes the 0 itself for an unrecognised format.
        int32_t second = -1;
        EXPECT_EQ(AnimDevice::ClassifyPixelFormat(c.format, &second), c.kind);
        EXPECT_EQ(second, c.second);
    }
}

TEST(AnimDevice, SharedSetUpDrawsIntoTheGivenSurfaces) {
    auto target = platform::Surface::Create(80, 60, platform::PixelLayout::Rgb565);
    auto depth = platform::Surface::Create(80, 60, platform::PixelLayout::Depth16);
    AnimDevice device;
    // The device draws into these very surfaces, as the pointer comparisons below show. The test
    // keeps ownership, so they are declared before the device and outlive it.
    EXPECT_EQ(device.InitShared(nullptr, target.get(), depth.get(), 80, 60, 16, false, false, nullptr, 1, 16), kDDDOk);
    EXPECT_EQ(device.GetRenderTarget(), target.get());
    EXPECT_EQ(device.GetZBuffer(), depth.get());
    EXPECT_EQ(device.GetSoft3D().Target(), target.get());
    AnimDevice made;
    // Without a depth surface the device makes its own, cleared to the largest depth.
    EXPECT_EQ(made.InitShared(nullptr, target.get(), nullptr, 80, 60, 16, false, false, nullptr, 1, 16), kDDDOk);
    ASSERT_NE(made.GetZBuffer(), nullptr);
    EXPECT_EQ(made.GetZBuffer()->Pixel16(0, 0), 0xFFFF);
    auto small = platform::Surface::Create(8, 8, platform::PixelLayout::Depth16);
    // An 8 x 8 depth surface cannot cover an 80 x 60 target and is refused, while a missing target
    // gets a code of its own.
    EXPECT_EQ(made.InitShared(nullptr, target.get(), small.get(), 80, 60, 16, false, false, nullptr, 1, 16),
              kDDDBadParameter);
    EXPECT_EQ(made.InitShared(nullptr, nullptr, nullptr, 80, 60, 16, false, false, nullptr, 1, 16), kDDDNullPointer);
}

TEST(AnimDevice, LoadsTextureImagesByNameFromTheSearchPath) {
    tova_test::TempFolder t;
    const TexturePalette palette{{255, 0, 0}, {0, 0, 255}};
    const uint8_t indices[4] = {0, 1, 1, 0};
    const uint8_t rgb[12] = {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255};
    // The file is "Check.BMP" and is later asked for as "check": neither the case nor the
    // extension has to be given.
    t.Write("Textures/Check.BMP", WriteBmp8(2, 2, indices, palette));
    t.Write("Textures/grey.ppm", WritePpm(2, 2, rgb));
    // The extension says bitmap but the first bytes do not, so the file is found and then fails
    // while being read.
    t.Write("Textures/bad.bmp", "GIF89a" + std::string(60, '\0'));
    t.Write("Textures/other.tga", "whatever");
    AnimDevice device;
    ASSERT_EQ(device.InitOwn(nullptr, false, false, 64, 48, 16, 1), kDDDOk);
    device.TexturePath() = cRZSearchPath((t / "Textures").c_str());
    TextureImage image;
    ASSERT_EQ(device.LoadTextureImage(image, "check", TexturePixelFormat::Rgb565()), kDDDOk);
    // Index 0 is red and index 1 blue, which in 5-6-5 are 0xF800 and 0x001F.
    EXPECT_EQ(image.surface->Pixel16(0, 0), 0xF800);
    EXPECT_EQ(image.surface->Pixel16(1, 0), 0x001F);
    ASSERT_EQ(device.LoadTextureImage(image, "grey", TexturePixelFormat::Rgb565()), kDDDOk);
    EXPECT_EQ(image.surface->Pixel16(0, 0), 0xFFFF);
    EXPECT_EQ(device.LoadTextureImage(image, "bad", TexturePixelFormat::Rgb565()), kDDDUnknownFileVersion);
    EXPECT_EQ(device.LoadTextureImage(image, "missing", TexturePixelFormat::Rgb565()), kDDDBitmapNotFound);
    EXPECT_EQ(device.LastResult(), kDDDBitmapNotFound);
    // A sub-type the device cannot read.
    GetDataFileCatalog().AddSubType(MakeTypeCode("IMAG"), MakeTypeCode("TGA"));
    // Once the sub-type is in the catalog the file can be found, so the error is about its kind
    // and not about a missing image.
    EXPECT_EQ(device.LoadTextureImage(image, "other", TexturePixelFormat::Rgb565()), kDDDImageKindNotReadable);
    // An indexed load is re-mapped to a given palette.
    const TexturePalette mono{{0, 0, 0}, {0, 0, 250}};
    // Red is nearer to black than to {0, 0, 250}, and blue is 5 away from the latter, so the
    // pixels become 0 and 1 in the new palette.
    ASSERT_EQ(device.LoadTextureImage(image, "check", TexturePixelFormat::Indexed8(), &mono), kDDDOk);
    EXPECT_EQ(image.palette, mono);
    EXPECT_EQ(image.surface->Pixel8(0, 0), 0);
    EXPECT_EQ(image.surface->Pixel8(1, 0), 1);
}

}  // namespace
