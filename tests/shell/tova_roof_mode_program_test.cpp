// The roof wall mode in the game: the view control's roof button reaches the
// lot view, which then draws the roofs over standing walls; any other wall
// mode takes them off again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaRoofMode : public tova_test::TovaScriptTest {};

// Pixels of two frames that differ inside a rectangle.
int ChangedPixels(const platform::Image& a, const platform::Image& b, int left, int top, int right, int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > 8) {
                    ++changed;
                    break;
                }
    return changed;
}

TEST_F(TovaRoofMode, TheRoofButtonShowsTheRoofsAndEveryOtherModeTakesThemOff) {
    struct Step {
        const char* button;
        const char* wallmode;
        const char* roofs;
    };
    const std::vector<Step> steps = {
        {"roof", "8", "1"}, {"cutaway", "4", "0"}, {"roof", "8", "1"}, {"wallsdown", "2", "0"},
        {"roof", "8", "1"}, {"wallsup", "1", "0"},
    };
    std::string script = "ticks 5\nprint roofs\n";
    std::string expected = "state roofs 0\n";
    for (const Step& step : steps) {
        script += std::string("press ") + step.button + "\nticks 3\nprint wallmode\nprint roofs\n";
        expected += std::string("state wallmode ") + step.wallmode + "\nstate roofs " + step.roofs + "\n";
    }
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(WithoutStartupSteps(run.out), expected);
}

// Lot 1's house stands in the upper middle of the first view: with the
// roofs shown most of what lies over it changes; the lawn before it does not.
TEST_F(TovaRoofMode, TheRoofsCoverTheHouseAndNothingElse) {
    std::optional<platform::Image> frames[2];
    const char* buttons[2] = {"wallsup", "roof"};
    for (int i = 0; i < 2; ++i) {
        const std::string dump = (mScratch / (std::string(buttons[i]) + ".png")).string();
        const tova_test::ProgramRun run = PlayScript(std::string("ticks 5\npress ") + buttons[i] + "\nticks 5\n",
                                                     {"-house:1", "-freewill", "off", "--dump", dump});
        ASSERT_EQ(run.code, 0) << run.err;
        std::string error;
        frames[i] = platform::ReadPngFile(dump, &error);
        ASSERT_TRUE(frames[i]) << error;
    }
    const int house = ChangedPixels(*frames[0], *frames[1], 300, 110, 520, 220);
    EXPECT_GT(house, 220 * 110 / 3) << "the roofs cover the house";
    EXPECT_EQ(ChangedPixels(*frames[0], *frames[1], 300, 320, 500, 400), 0) << "the lawn before it is left as it was";
}

}  // namespace
