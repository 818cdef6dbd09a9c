// Live mode's pie menu in the game, on starter lot 5: while the menu of a
// click on the sofa shows, the selected person's head stands in its middle
// and the scene around the head is grey; the menu closed, both are gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaPieHeadProgram : public tova_test::TovaScriptTest {
protected:
    // Plays the script on lot 5 and reads the frame it ends on.
    std::string PlayAndDump(const std::string& script, platform::Image& frame) {
        const std::string dump = (mScratch / "frame.png").string();
        const tova_test::ProgramRun run = PlayScript(script, {"-house:5", "--dump", dump});
        EXPECT_EQ(run.code, 0) << run.err;
        std::string error;
        std::optional<platform::Image> read = platform::ReadPngFile(dump, &error);
        EXPECT_TRUE(read.has_value()) << error;
        if (read) frame = std::move(*read);
        return WithoutStartupSteps(run.out);
    }

    // Grey as the 16-bit screen keeps it: the channels differ by a rounding.
    static bool IsGrey(const platform::Image& frame, int x, int y) {
        const uint8_t* p = frame.At(x, y);
        return std::abs(p[0] - p[1]) <= 8 && std::abs(p[1] - p[2]) <= 8 && std::abs(p[0] - p[2]) <= 8;
    }

    static constexpr const char* kOpenMenu = "ticks 5\ntilemove 5 6\nticks 2\ntileclick 5 6\nticks 3\nprint pie\nprint popup\n";
};

TEST_F(TovaPieHeadProgram, TheMenuShowsTheHeadInItsMiddleOverAGreyedScene) {
    platform::Image open;
    const std::string out = PlayAndDump(kOpenMenu, open);
    int x = -1, y = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "state pie \"Sit\"\nstate popup 1 %d %d", &x, &y), 2) << out;
    ASSERT_GT(x, 60);
    ASSERT_GT(y, 60);
    ASSERT_LT(x + 60, open.width);
    ASSERT_LT(y + 60, open.height);
    // The head at the centre keeps its colours; the scene beside it, inside
    // the shadow's full grey, has lost them.
    EXPECT_FALSE(IsGrey(open, x, y)) << "no head at the menu's centre";
    EXPECT_FALSE(IsGrey(open, x, y + 10));
    EXPECT_TRUE(IsGrey(open, x + 40, y)) << "the scene right of the head is not darkened";
    EXPECT_TRUE(IsGrey(open, x - 40, y + 20)) << "the scene left of the head is not darkened";

    // Escape closes the menu: no head and no shadow.
    platform::Image closed;
    const std::string after = PlayAndDump(std::string(kOpenMenu) + "key esc\nticks 2\nprint pie\nprint popup\n", closed);
    EXPECT_NE(after.find("state pie none\nstate popup 0\n"), std::string::npos) << after;
    EXPECT_FALSE(IsGrey(closed, x + 40, y)) << "the shadow stayed after the menu closed";
    const uint8_t* before = open.At(x, y);
    const uint8_t* now = closed.At(x, y);
    EXPECT_FALSE(before[0] == now[0] && before[1] == now[1] && before[2] == now[2]) << "the head stayed";
}

}  // namespace
