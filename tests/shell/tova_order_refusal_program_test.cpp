// An order the person refuses says why: beside the pointer, where the menu
// closed, the reason shows as the lot view's tip, over the person a thought
// balloon crossed out, and the reason goes once the pointer moves on. Lot 5
// (the Larks): the fridge on tile (3, 3). Played headless and again in a
// real window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/ToolTipBox.h"
#include "support/TovaWindowScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaOrderRefusal : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // The fridge's menu, and its entry N chosen.
    static std::string Order(int n) {
        return "tilemove 3 3\nticks 2\ntileclick 3 3\nticks 2\nprint pie\npress pie" + std::to_string(n) + "\n";
    }
};

TEST_P(TovaOrderRefusal, AnOrderTheSamePersonRefusesShowsWhy) {
    const std::string png = (mScratch / "refused.png").string();
    // A snack, begun; the snack again while it runs: refused. A meal, which
    // waits; the meal again: refused. Then the pointer moves away.
    const std::string script = "ticks 5\n" + Order(0) + "ticks 30\nprint action\n" + Order(0) +
                               "ticks 100\nprint tooltip\nprint balloon selected\n" + Order(1) + "ticks 2\n" +
                               Order(1) + "ticks 100\nprint tooltip\nprint queue\nprint action\n";
    const tova_test::ProgramRun run =
        Play(GetParam(), script + "move 150 450\nticks 100\nprint tooltip\n", {"-house:5"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "pie"), std::vector<std::string>(4, "\"Have a snack\" \"Have a meal\""));
    EXPECT_EQ(StateValues(run.out, "action"), std::vector<std::string>(2, "\"Fridge\" \"Have a snack\""));
    EXPECT_EQ(StateValues(run.out, "queue"), std::vector<std::string>{"\"Have a meal\""});
    const std::vector<std::string> tips = StateValues(run.out, "tooltip");
    ASSERT_EQ(tips.size(), 3u) << run.out;
    EXPECT_EQ(tips[0].rfind("\"Already doing that.\" ", 0), 0u) << tips[0];
    EXPECT_EQ(tips[1].rfind("\"Already waiting to do that.\" ", 0), 0u) << tips[1];
    EXPECT_EQ(tips[2], "none");
    // A thought balloon (0) of the crossed-out mark over the person.
    const std::vector<std::string> balloon = StateValues(run.out, "balloon");
    ASSERT_EQ(balloon.size(), 1u) << run.out;
    EXPECT_EQ(balloon[0].rfind("selected 0 101x ", 0), 0u) << balloon[0];

    // The reason is drawn: the tip's pale box with its dark frame stands
    // where the print says, on the frame the first refusal left.
    const tova_test::ProgramRun shown =
        Play(GetParam(), "ticks 5\n" + Order(0) + "ticks 30\n" + Order(0) + "ticks 100\nprint tooltip\n",
             {"-house:5", "--dump", png});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const std::vector<std::string> tip = StateValues(shown.out, "tooltip");
    ASSERT_EQ(tip.size(), 1u) << shown.out;
    int left = 0, top = 0;
    ASSERT_EQ(std::sscanf(tip[0].c_str(), "\"Already doing that.\" %d %d", &left, &top), 2) << tip[0];
    const std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::ToolTipBoxAt(*image, left, top));
    // Dark letters inside the box.
    int dark = 0;
    for (int y = top + 2; y < top + 12; ++y)
        for (int x = left + 2; x < left + 60; ++x) {
            const uint8_t* p = image->At(x, y);
            if (p[0] + p[1] + p[2] < 200) ++dark;
        }
    EXPECT_GT(dark, 20) << "the reason's letters";
}

// An order waiting behind another shows its icon along the top of the
// view: a picture of what it is done with, on the frame's light ground with
// nothing of the key colour round it. On lot 1 the sofa is sat on (its icon
// first) and the bed (a larger object, its head on tile (9, 4)) waits.
TEST_P(TovaOrderRefusal, AWaitingOrdersIconPicturesItsObject) {
    const std::string png = (mScratch / "queued.png").string();
    const tova_test::ProgramRun run =
        Play(GetParam(), "ticks 5\ntilemove 5 9\nticks 2\ntileclick 5 9\nticks 5\npress pie0\nticks 3\n"
            "tilemove 9 4\nticks 2\ntileclick 9 4\nticks 5\npress pie0\nticks 60\nprint queue\n",
            {"-house:1", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(StateValues(run.out, "queue"), std::vector<std::string>{"\"Sleep\""});
    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    // The second icon's cell, at (82, 32), 45 pixels a side.
    int key = 0, empty = 0, drawn = 0;
    for (int y = 36; y < 73; ++y)
        for (int x = 86; x < 123; ++x) {
            const uint8_t* p = frame->At(x, y);
            key += p[0] > 100 && p[1] < 50 && p[2] > 100 && std::abs(p[0] - p[2]) < 40;
            empty += p[0] == 40 && p[1] == 40 && p[2] == 40;
            // Neither the light ground nor grey: the bed's blue and brown.
            drawn += std::abs(p[0] - p[2]) > 40;
        }
    EXPECT_EQ(key, 0) << "no key colour shows";
    EXPECT_EQ(empty, 0) << "the icon has a picture";
    EXPECT_GT(drawn, 200) << "the bed is pictured";
}

INSTANTIATE_TEST_SUITE_P(Play, TovaOrderRefusal, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InARealWindow") : std::string("Headless");
                         });

}  // namespace
