// Full screen on displays larger than the game's 800 x 600: where the
// display lists only its own size the picture is scaled to fit; where it
// also lists the game's mode the display is switched to it while the game
// runs and back at exit. Either way the intro shows at its own size in the
// middle of the display, the neighbourhood fills the display at the game's
// shape, and a real pointer's click (xdotool, pressed and held like a
// person's) on lot 1's picture opens lot 1.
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

// Shell lines: wait (at most `tenths` tenths of a second) until `file` holds
// a line starting with `start`; capture the display into `png`.
std::string WaitForLine(const std::filesystem::path& file, const std::string& start, int tenths) {
    return "for i in $(seq " + std::to_string(tenths) + "); do grep -q " + tova_test::ShellQuote("^" + start) + " " +
           tova_test::ShellQuote(file.string()) + " 2>/dev/null && break; sleep 0.1; done";
}
std::string Capture(const std::filesystem::path& png) {
    return "xwd -root | convert xwd:- " + tova_test::ShellQuote(png.string());
}
// Shell lines: capture the display into `png` until its pixels that are not
// black fill `box`, each side within `slack` pixels (at most `seconds`, each
// capture taking its own time); the last capture is kept either way for the
// test to judge. The black border makes the trim start from black whatever
// the picture's corner holds.
std::string CaptureWhenLit(const std::filesystem::path& png, const Box& box, int32_t slack, int seconds) {
    const std::string file = tova_test::ShellQuote(png.string());
    const std::string fills =
        "awk -v l=" + std::to_string(box.left) + " -v t=" + std::to_string(box.top) + " -v r=" +
        std::to_string(box.right) + " -v b=" + std::to_string(box.bottom) + " -v s=" + std::to_string(slack) +
        " 'function off(a, z) { return a > z ? a - z : z - a }"
        " { x = $3 - 1; y = $4 - 1; exit !(off(x, l) <= s && off(y, t) <= s && off(x + $1, r) <= s &&"
        " off(y + $2, b) <= s) }'";
    return "start=$(date +%s) && while :; do " + Capture(png) + " && convert " + file +
           " -bordercolor black -border 1 -fuzz 3% -trim -format '%w %h %X %Y' info: | tr -d + | " + fills +
           " && break; [ $(( $(date +%s) - start )) -ge " + std::to_string(seconds) + " ] && break; sleep 0.2; done";
}

// Shell lines that start the game full screen in the background in the data
// root, its script answering the new family's question, printing whether it
// is full screen and waiting for the lot a click opens; capture the intro
// once the display shows it lit over `intro` and the neighbourhood once it
// fills `hood` into dir's intro.png and nhood.png; click at x, y like a
// person; and wait for the game to end. The captures wait on what the display
// shows, never on seconds: a busy machine draws the intro's first lit frame
// and the neighbourhood many seconds late.
std::string PlayAndClick(const std::filesystem::path& root, const std::filesystem::path& dir, const Box& intro,
                         const Box& hood, int32_t x, int32_t y) {
    const std::filesystem::path script = dir / "script.txt", out = dir / "out.txt";
    // The lot loads behind a held screen while frames go on: on a loaded
    // machine that took more than a thousand frames.
    std::ofstream(script) << "answer 4\nprint fullscreen\nchange lot 20000\nprint lot\n";
    return "cd " + tova_test::ShellQuote(root.string()) + " && { " +
           tova_test::ShellQuote(std::string(TOVA_BIN_DIR) + "/tova") + " --script " +
           tova_test::ShellQuote(script.string()) + " > " + tova_test::ShellQuote(out.string()) +
           " 2>/dev/null & } && game=$! && " + WaitForLine(out, "intro ", 600) + " && " +
           CaptureWhenLit(dir / "intro.png", intro, 0, 300) + " && " + WaitForLine(out, "state fullscreen", 1200) +
           " && " + CaptureWhenLit(dir / "nhood.png", hood, 2, 300) + " && xdotool mousemove " + std::to_string(x) +
           " " + std::to_string(y) +
           " && sleep 0.2 && xdotool mousedown 1 && sleep 0.1 && xdotool mouseup 1 && wait $game";
}

// Runs shell lines inside an X server of its own at a display size.
tova_test::ProgramRun InDisplay(const std::string& size, const std::string& inside, const tova_test::ScratchDir& dir) {
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "
                                "'-noreset -screen 0 " + size + "x24' sh -c " + tova_test::ShellQuote(inside);
    return tova_test::RunCommandLine(command, dir);
}

// The intro at its own 640 x 480 in the middle of a display.
Box IntroBox(int32_t width, int32_t height) {
    return {(width - 640) / 2, (height - 480) / 2, (width + 640) / 2, (height + 480) / 2};
}

// The intro at its own 640 x 480 in the middle of a display capture.
void ExpectTheIntroCentred(const std::filesystem::path& png, int32_t width, int32_t height) {
    std::optional<platform::Image> intro = platform::ReadPngFile(png.string());
    ASSERT_TRUE(intro) << png;
    ASSERT_EQ(intro->width, width);
    ASSERT_EQ(intro->height, height);
    const Box movie = LitBox(*intro), want = IntroBox(width, height);
    EXPECT_EQ(std::vector<int32_t>({movie.left, movie.top, movie.right, movie.bottom}),
              std::vector<int32_t>({want.left, want.top, want.right, want.bottom}));
}

bool HasTools() {
    for (const char* tool : {"xvfb-run", "xdotool", "xwd", "convert", "python3"})
        if (std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) != 0) return false;
    return true;
}

TEST_F(TovaFullScreen, TheGameFillsLargerDisplaysAndARealClickOpensLotOne) {
    if (!HasTools()) GTEST_SKIP() << "xvfb-run, xdotool, xwd, convert or python3 is not installed";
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
        const std::filesystem::path dir = mScratch / size;
        std::filesystem::create_directories(dir);
        const Box filled{left, top, d.width - left, d.height - top};
        const tova_test::ProgramRun run =
            InDisplay(size, PlayAndClick(DataRootInUse(), dir, IntroBox(d.width, d.height), filled, clickX, clickY),
                      mScratch);
        const std::string shown = ReadText(dir / "out.txt");
        ASSERT_EQ(run.code, 0) << run.err << shown;
        EXPECT_NE(shown.find("state fullscreen 1\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("state lot 1\n"), std::string::npos) << "the click opened lot 1\n" << shown;
        ExpectTheIntroCentred(dir / "intro.png", d.width, d.height);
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

// Xvfb at 1024 x 768 that also lists 800 x 600 (a mode a helper holds):
// full screen switches the display to the game's mode, so the game's
// picture is the whole display, pixel for pixel; the intro is in its middle
// and a click at a picture's own point opens lot 1; the display is back at
// 1024 x 768 once the game has ended.
TEST_F(TovaFullScreen, TheDisplaySwitchesToTheGamesModeAndBackAtExit) {
    if (!HasTools()) GTEST_SKIP() << "xvfb-run, xdotool, xwd, convert or python3 is not installed";
    const std::filesystem::path dir = mScratch / "switch", held = dir / "held.txt";
    std::filesystem::create_directories(dir);
    const std::string inside =
        "python3 " + tova_test::ShellQuote(std::string(TOVA_SOURCE_DIR) + "/tests/support/hold_display_mode.py") +
        " 800x600 > " + tova_test::ShellQuote(held.string()) + " & holder=$! && " + WaitForLine(held, "listed", 300) +
        " && " + Capture(dir / "before.png") + " && " +
        PlayAndClick(DataRootInUse(), dir, IntroBox(800, 600), Box{0, 0, 800, 600}, 70, 220) +
        "; code=$? && " + Capture(dir / "after.png") + " && kill $holder && exit $code";
    const tova_test::ProgramRun run = InDisplay("1024x768", inside, mScratch);
    const std::string shown = ReadText(dir / "out.txt");
    ASSERT_EQ(ReadText(held), "listed 800x600\n") << run.err;
    ASSERT_EQ(run.code, 0) << run.err << shown;
    EXPECT_NE(shown.find("state fullscreen 1\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("state lot 1\n"), std::string::npos) << "the click opened lot 1\n" << shown;
    // The display before, during and after the game.
    std::optional<platform::Image> before = platform::ReadPngFile((dir / "before.png").string()),
                                   hood = platform::ReadPngFile((dir / "nhood.png").string()),
                                   after = platform::ReadPngFile((dir / "after.png").string());
    ASSERT_TRUE(before && hood && after);
    EXPECT_EQ(std::vector<int32_t>({before->width, before->height}), std::vector<int32_t>({1024, 768}));
    ExpectTheIntroCentred(dir / "intro.png", 800, 600);
    ASSERT_EQ(std::vector<int32_t>({hood->width, hood->height}), std::vector<int32_t>({800, 600}));
    const Box picture = LitBox(*hood);
    EXPECT_EQ(std::vector<int32_t>({picture.left, picture.top, picture.right, picture.bottom}),
              std::vector<int32_t>({0, 0, 800, 600}))
        << "the game's picture is the whole display";
    EXPECT_EQ(std::vector<int32_t>({after->width, after->height}), std::vector<int32_t>({1024, 768}))
        << "the display's own mode again after the game";
}

}  // namespace
