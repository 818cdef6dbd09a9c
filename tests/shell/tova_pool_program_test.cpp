// The pool tool on starter lot 1 as a player sees it, headless and in a real
// window. The lot's own pool lies on tiles (15, 4) to (18, 6); the tests dig
// on open lawn away from it. Each picture is the part of the view over the
// lawn and both pools, (360, 220) to (700, 400) at the opening view, which
// the selected person's spinning arrow stays out of.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaWindowScriptTest.h"

namespace {

class TovaPoolTool : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // Lot 1 paused in build mode with the pool tool in hand, then the
    // gesture; the view's part over the pools once it is played.
    std::optional<platform::Image> PoolsAfter(const std::string& gesture) {
        UseOwnDataRoot();
        const std::string dump = (mScratch / "pools.png").string();
        const std::string script = "ticks 20\npress speed0\nticks 2\nkey f3\nticks 3\npress tool68\nticks 3\n"
                                   "press build0\nticks 3\n" +
                                   gesture + "ticks 10\n";
        const tova_test::ProgramRun run = Play(GetParam(), script, {"-house:1", "-freewill", "off", "--dump", dump});
        EXPECT_EQ(run.code, 0) << run.err;
        std::string error;
        const std::optional<platform::Image> frame = platform::ReadPngFile(dump, &error);
        EXPECT_TRUE(frame) << error;
        if (!frame) return std::nullopt;
        return tova_test::CropImage(*frame, 360, 220, 340, 180);
    }

    // How many pixels of two pictures of one size differ.
    static int Differing(const platform::Image& a, const platform::Image& b) {
        int differing = 0;
        for (int32_t y = 0; y < a.height; ++y)
            for (int32_t x = 0; x < a.width; ++x) {
                const uint8_t *p = a.At(x, y), *q = b.At(x, y);
                differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            }
        return differing;
    }
};

// A tile the pool tool previews under the pointer goes when the pointer
// leaves the lot, onto the control panel or over the view beyond the lot:
// the tile shows the lawn it shows before any gesture.
TEST_P(TovaPoolTool, NoPreviewTileStaysOnceThePointerLeavesTheLot) {
    const struct {
        const char* name;
        const char* leave;
    } leaves[] = {{"onto the control panel", "move 400 560\n"}, {"over the view beyond the lot", "move 700 100\n"}};
    // A pool dug on the lawn and erased with Ctrl held; the pointer then
    // rests on an erased tile, which the tool previews as pool again.
    const std::string digAndErase = "tiledrag 16 14 18 16\nticks 10\nhold ctrl\ntiledrag 16 14 18 16\nrelease ctrl\n"
                                    "ticks 10\ntilemove 17 15\nticks 10\n";
    const std::optional<platform::Image> lawn = PoolsAfter(leaves[0].leave);
    const std::optional<platform::Image> hovered = PoolsAfter(digAndErase);
    ASSERT_TRUE(lawn && hovered);
    EXPECT_GT(Differing(*hovered, *lawn), 100) << "the tile under the pointer is previewed as pool";
    // In a window the pointer leaves onto the panel only: the window's
    // run of a game costs several headless ones.
    for (const auto& leave : leaves) {
        if (GetParam() && &leave != &leaves[0]) break;
        SCOPED_TRACE(leave.name);
        const std::optional<platform::Image> left = PoolsAfter(digAndErase + "ticks 3\n" + leave.leave);
        ASSERT_TRUE(left);
        EXPECT_EQ(Differing(*left, *lawn), 0) << "a pool tile is still drawn after the pointer left";
    }
}

// The starter pool's deck is the pool tool's: a pool dug on the lawn and
// the tool put away leave the old pool and its deck as they were drawn
// before the tool was taken up.
TEST_P(TovaPoolTool, APoolDugElsewhereLeavesTheStarterPoolsDeckAsItWas) {
    const std::optional<platform::Image> before = PoolsAfter("press tool70\nticks 3\n");
    const std::optional<platform::Image> after = PoolsAfter("tiledrag 3 15 5 17\nticks 10\npress tool70\nticks 3\n");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(Differing(*after, *before), 0);
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindow, TovaPoolTool, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Window") : std::string("Headless");
                         });

}  // namespace
