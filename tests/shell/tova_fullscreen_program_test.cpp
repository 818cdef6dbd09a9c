// Full screen on displays larger than the game's 800 x 600 (Xvfb lists only
// its own size, so the picture is scaled to fit): the intro shows at its own
// size in the middle of the display, the neighbourhood fills the display at
// the game's shape, and a real pointer's click (xdotool, pressed and held
// like a person's) on lot 1's picture opens lot 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaFullScreen : public tova_test::TovaScriptTest {};

struct Box {
    int32_t left, top, right, bottom;
};

// The bounding box of the pixels that are not black.
Box LitBox(const platform::Image& image) {
    Box box{image.width, image.height, -1, -1};
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] < 8 && p[1] < 8 && p[2] < 8) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(TovaFullScreen, TheGameFillsLargerDisplaysAndARealClickOpensLotOne) {
    for (const char* tool : {"xvfb-run", "xdotool", "xwd", "convert"})
        if (std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed";
    // Lot 1's picture on the neighbourhood, in the game's 800 x 600.
    constexpr int32_t kLotX = 70, kLotY = 220;
    const struct {
        int32_t width, height;
    } displays[] = {{1024, 768}, {1280, 1024}};
    for (const auto& d : displays) {
        const std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
        SCOPED_TRACE(size);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        // The picture scaled to fit the display, centred.
        const double scale = std::min(d.width / 800.0, d.height / 600.0);
        const int32_t left = int32_t((d.width - 800 * scale) / 2), top = int32_t((d.height - 600 * scale) / 2);
        const int32_t clickX = left + int32_t(kLotX * scale), clickY = top + int32_t(kLotY * scale);
        const std::filesystem::path dir = mScratch / size, script = dir / "script.txt", out = dir / "out.txt";
        std::filesystem::create_directories(dir);
        // The new family's question is answered as it comes; the script
        // waits for the lot the click opens.
        std::ofstream(script) << "answer 4\nprint fullscreen\nchange lot 1000\nprint lot\n";
        // Inside the display: the game in the background; the intro captured
        // three seconds after it starts, the neighbourhood a second after the
        // script starts, then the click.
        const std::string q = tova_test::ShellQuote(dir.string());
        const std::string inside =
            "cd " + tova_test::ShellQuote(DataRootInUse().string()) + " && { " +
            tova_test::ShellQuote(std::string(TOVA_BIN_DIR) + "/tova") + " --script " +
            tova_test::ShellQuote(script.string()) + " > " + tova_test::ShellQuote(out.string()) +
            " 2>/dev/null & } && game=$! && "
            "for i in $(seq 600); do grep -q '^intro ' " + q + "/out.txt 2>/dev/null && break; sleep 0.1; done && "
            "sleep 3 && xwd -root | convert xwd:- " + q + "/intro.png && "
            "for i in $(seq 1200); do grep -q 'state fullscreen' " + q + "/out.txt && break; sleep 0.1; done && "
            "sleep 1 && xwd -root | convert xwd:- " + q + "/nhood.png && "
            "xdotool mousemove " + std::to_string(clickX) + " " + std::to_string(clickY) +
            " && sleep 0.2 && xdotool mousedown 1 && sleep 0.1 && xdotool mouseup 1 && "
            "wait $game";
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " +
                                    size + "x24' sh -c " + tova_test::ShellQuote(inside);
        const tova_test::ProgramRun run = tova_test::RunCommandLine(command, mScratch);
        const std::string shown = ReadText(out);
        ASSERT_EQ(run.code, 0) << run.err << shown;
        EXPECT_NE(shown.find("state fullscreen 1\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("state lot 1\n"), std::string::npos) << "the click opened lot 1\n" << shown;

        // The intro at its own 640 x 480 in the middle of the display.
        std::optional<platform::Image> intro = platform::ReadPngFile((dir / "intro.png").string());
        ASSERT_TRUE(intro);
        ASSERT_EQ(intro->width, d.width);
        const Box movie = LitBox(*intro);
        EXPECT_EQ(std::vector<int32_t>({movie.left, movie.top, movie.right, movie.bottom}),
                  std::vector<int32_t>({(d.width - 640) / 2, (d.height - 480) / 2, (d.width + 640) / 2,
                                        (d.height + 480) / 2}));
        // The neighbourhood fills the display at the game's shape.
        std::optional<platform::Image> hood = platform::ReadPngFile((dir / "nhood.png").string());
        ASSERT_TRUE(hood);
        const Box picture = LitBox(*hood);
        EXPECT_NEAR(picture.left, left, 2);
        EXPECT_NEAR(picture.top, top, 2);
        EXPECT_NEAR(picture.right, d.width - left, 2);
        EXPECT_NEAR(picture.bottom, d.height - top, 2);
    }
}

}  // namespace
