// The game's clock stands still while the player builds, buys, sets options
// or takes pictures on a lot, and runs on in live mode.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaModesProgram : public tova_test::TovaScriptTest {};

// The printed clocks, "DAY HH:MM", in order.
std::vector<std::string> ModesClocks(const std::string& out) {
    std::vector<std::string> clocks;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("state clock ", 0) == 0) clocks.push_back(line.substr(12));
    return clocks;
}

TEST_F(TovaModesProgram, TheClockStandsStillOutsideLiveModeAndRunsOnInIt) {
    // The view control's mode buttons: 0 build, 1 buy, 3 options, 4 camera;
    // 2 is live. 300 frames are 3 s of play, two game minutes in live mode;
    // nothing here looks at the screen, so they play undrawn, each after the
    // two drawn frames a press takes to act.
    const char* modes[] = {"mode0", "mode1", "mode3", "mode4"};
    std::string script = "ticks 5\n";
    for (const char* mode : modes) {
        script += std::string("press ") + mode + "\nticks 2\nprint mode\nprint clock\nrun 300\nprint clock\n";
        script += "press mode2\nticks 2\nrun 300\nprint mode\n";
    }
    script += "print clock\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:5"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = WithoutStartupSteps(run.out);
    const std::vector<std::string> clocks = ModesClocks(out);
    ASSERT_EQ(clocks.size(), 2 * std::size(modes) + 1) << out;
    for (size_t i = 0; i < std::size(modes); ++i) {
        EXPECT_EQ(clocks[2 * i], clocks[2 * i + 1]) << modes[i] << "\n" << out;
        // The live stretch after it moved the clock on.
        EXPECT_NE(clocks[2 * i + 1], clocks[2 * i + 2]) << modes[i] << "\n" << out;
    }
    // Each mode was entered, and live mode after each.
    std::string shown;
    for (size_t at = out.find("state mode "); at != std::string::npos; at = out.find("state mode ", at + 1))
        shown += out.substr(at + 11, 1);
    EXPECT_EQ(shown, "02123242") << out;
}

// The neighbourhood screen's windows write with the interface font in their
// own colours; back on a lot, the control panel's clock is still written
// in the text colour, light on the dark slab.
TEST_F(TovaModesProgram, TheClockReadsLightOnThePanelAfterTheNeighbourhood) {
    const std::string png = (mScratch / "clock.png").string();
    const tova_test::ProgramRun run =
        PlayScript("hover lot5\nticks 20\npress lot5\nticks 20\nprint lot\n", {"--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(run.out.find("state lot 5\n"), std::string::npos) << run.out;
    const std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width, 800);
    ASSERT_EQ(frame->height, 600);
    // The view control in the lower left corner.
    const platform::Image corner = tova_test::CropImage(*frame, 0, 400, 230, 200);
    EXPECT_TRUE(tova_test::MatchesGolden(corner, "shell/golden/tova_clock_after_neighbourhood.png"));
}

}  // namespace
