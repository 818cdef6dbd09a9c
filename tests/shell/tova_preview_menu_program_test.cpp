// The animation preview as a player reaches it on starter lot 1: the
// console's "preview_anims on", then a click on the sofa opens a pop-up menu
// of the sofa's animations at the pointer; the menu is drawn over the lot
// and stays up once the click is let go, until a row is chosen or Escape
// is pressed; the row chosen plays on the selected person. Played headless
// and in a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaWindowScriptTest.h"

namespace {

class TovaPreviewMenu : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    tova_test::ProgramRun Run(const std::string& script, std::vector<std::string> switches = {}) {
        UseOwnDataRoot();
        switches.insert(switches.begin(), "-house:1");
        // The sofa stands on tile (5, 9) of lot 1.
        const std::string open = "ticks 5\nconsole preview_anims on\nticks 3\ntilemove 5 9\nticks 2\ntileclick 5 9\nticks 3\n";
        return GetParam() ? PlayInWindow(open + script, switches) : PlayScript(open + script, switches);
    }

    static std::string Value(const std::string& out, const std::string& name) {
        const std::vector<std::string> lines = LinesStartingWith(out, "state " + name + " ");
        return lines.empty() ? std::string() : lines.back().substr(7 + name.size());
    }
};

TEST_P(TovaPreviewMenu, AClickOpensTheObjectsAnimationsInAMenuDrawnAtThePointer) {
    const std::string png = (mScratch / "menu.png").string();
    const tova_test::ProgramRun run = Run("print popupmenu\nprint skill\n", {"--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    // The box and its one row: the sofa's adult animation.
    std::istringstream shown(Value(run.out, "popupmenu"));
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string row;
    ASSERT_TRUE(shown >> left >> top >> right >> bottom) << run.out;
    std::getline(shown, row);
    EXPECT_EQ(row, " \"a2o-sittingloop\"") << run.out;
    EXPECT_EQ(Value(run.out, "skill"), "a2o-standingloop") << "nothing plays before a choice";
    ASSERT_GT(right - left, 40);
    ASSERT_GT(bottom - top, 10);

    // On the screen: the light box with its dark frame over the lot, and the
    // row's text dark inside it.
    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    ASSERT_LE(right, frame->width);
    ASSERT_LE(bottom, frame->height);
    auto grey = [&](int x, int y) {
        const uint8_t* p = frame->At(x, y);
        return (p[0] + p[1] + p[2]) / 3;
    };
    int light = 0, dark = 0, inside = 0;
    for (int y = top + 2; y < bottom - 2; ++y)
        for (int x = left + 2; x < right - 2; ++x, ++inside) {
            const int g = grey(x, y);
            light += g > 220;
            dark += g < 90;
        }
    EXPECT_GT(light, inside / 2) << "the box's light ground";
    EXPECT_GT(dark, 20) << "the row's text";
    for (int y = top; y < bottom; ++y) EXPECT_LT(grey(left, y), 100) << "the frame at " << y;
    EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*frame, left, top, right - left, bottom - top),
                                         "shell/golden/tova_preview_menu.png"));
}

TEST_P(TovaPreviewMenu, TheMenuStaysUntilARowIsChosenOrEscapeIsPressed) {
    struct Row {
        const char* what;
        const char* gesture;
    };
    const Row rows[] = {{"the row chosen", "press menu0\n"}, {"Escape", "key esc\n"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const tova_test::ProgramRun run =
            Run(std::string("ticks 20\nprint popupmenu\n") + row.gesture + "ticks 5\nprint popupmenu\nprint mode\n");
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> shown = LinesStartingWith(run.out, "state popupmenu ");
        ASSERT_EQ(shown.size(), 2u) << run.out;
        EXPECT_NE(shown[0], "state popupmenu none") << "twenty frames on, the menu still shows";
        EXPECT_EQ(shown[1], "state popupmenu none") << run.out;
        EXPECT_EQ(Value(run.out, "mode"), "2") << "the game goes on in live mode";
    }
}

TEST_P(TovaPreviewMenu, AChosenRowPlaysThatAnimationOnTheSelectedPerson) {
    const tova_test::ProgramRun run = Run("print skill\nprint objectrect selected\npress menu0\nticks 10\n"
                                          "print skill\nprint action\nprint objectrect selected\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> skills = LinesStartingWith(run.out, "state skill ");
    ASSERT_EQ(skills.size(), 2u) << run.out;
    EXPECT_EQ(skills[0], "state skill a2o-standingloop");
    EXPECT_EQ(skills[1], "state skill a2o-sittingloop") << "the sofa's animation, on the person where it stands";
    EXPECT_EQ(Value(run.out, "action"), "\"Lot Controller\" \"Preview\"");
    // The pose shows: the body's box on the screen changes with it.
    const std::vector<std::string> boxes = LinesStartingWith(run.out, "state objectrect ");
    ASSERT_EQ(boxes.size(), 2u) << run.out;
    EXPECT_NE(boxes[0], "state objectrect none");
    EXPECT_NE(boxes[0], boxes[1]) << run.out;
}

// In a real window away from the desktop's corner (an 800 by 600 window
// centred on a 1024 by 768 X server sits at 112, 84) the menu opens where
// the click was, as it does with no offset at all.
class TovaPreviewMenuOffset : public tova_test::TovaScriptTest {};

TEST_F(TovaPreviewMenuOffset, AWindowAwayFromTheCornerOpensTheMenuAtThePointer) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string script = "ticks 5\nconsole preview_anims on\nticks 3\nmove 485 208\nticks 2\nclick 485 208\n"
                               "ticks 3\nprint popupmenu\n";
    const tova_test::ProgramRun headless = PlayScript(script, {"-house:1"});
    ASSERT_EQ(headless.code, 0) << headless.err;
    const std::vector<std::string> there = tova_test::StateValues(headless.out, "popupmenu");
    ASSERT_EQ(there.size(), 1u) << headless.out;
    int left = 0, top = 0;
    ASSERT_TRUE(std::istringstream(there[0]) >> left >> top) << there[0];
    EXPECT_LE(std::abs(left - 485), 10) << there[0];
    EXPECT_LE(std::abs(top - 208), 10) << there[0];

    const std::filesystem::path path = mScratch / "x-script.txt";
    tova_test::WriteBytes(path, script);
    tova_test::ScratchDir capture;
    const tova_test::ProgramRun windowed = tova_test::RunCommandLine(
        "cd " + tova_test::ShellQuote(DataRootInUse().string()) +
            " && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
            "'-screen 0 1024x768x24' " +
            tova_test::ShellQuote(std::string(TOVA_BIN_DIR) + "/tova") + " -house:1 -w --script " +
            tova_test::ShellQuote(path.string()),
        capture);
    ASSERT_EQ(windowed.code, 0) << windowed.err;
    EXPECT_EQ(tova_test::StateValues(windowed.out, "popupmenu"), there) << windowed.out;
}

INSTANTIATE_TEST_SUITE_P(Play, TovaPreviewMenu, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
