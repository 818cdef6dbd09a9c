// The pool tool on starter lot 1 as a player sees it, headless and in a real
// window. The lot's own pool lies on tiles (15, 4) to (18, 6); the tests dig
// on open lawn away from it. Each picture is the part of the view over the
// lawn and both pools, (360, 220) to (700, 400) at the opening view, which
// the selected person's spinning arrow stays out of.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/CompileContent.h"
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

// Lot 1 with its pool walled in: the pool's water is a room of its own.
// A person the player stood in the water (buy mode's hand moves anyone with
// the console's move_objects on) is in that room, and Ctrl with the pool
// tool over the water says why it may not go and leaves it; with the person
// left on the lawn the same gesture takes the pool away.
TEST_P(TovaPoolTool, AnEraseOfAPoolSomeoneStandsInIsRefusedWithTheReason) {
    UseOwnDataRoot();
    std::ifstream in(std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/House01.lot");
    std::stringstream lot;
    lot << in.rdbuf();
    lot << "\nwall 14 3 20 3 1 4\nwall 20 3 20 8 1 4\nwall 14 8 20 8 1 4\nwall 14 3 14 8 1 4\n";
    const std::filesystem::path source = mScratch / "House01.lot";
    tova_test::WriteBytes(source, lot.str());
    const tova_test::ProgramRun built = tova_test::CompileContent(
        {"--out", DataRootInUse().string(), source.string(),
         std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/House01.bitmaps"});
    ASSERT_EQ(built.code, 0) << built.err;
    // The selected person starts on the lawn at (12, 22).
    const auto play = [&](bool intoTheWater) {
        const std::string carry = intoTheWater ? "key f2\nticks 3\ntilemove 12 22\nticks 2\ntileclick 12 22\nticks 3\n"
                                                 "tilemove 16 5\nticks 2\ntileclick 16 5\nticks 3\nkey f1\nticks 3\n"
                                               : "";
        const std::string script = "ticks 20\npress speed0\nticks 2\nconsole move_objects on\nticks 2\n" + carry +
                                   "print persontile\nprint funds\nkey f3\nticks 3\npress tool68\nticks 3\n"
                                   "press build0\nticks 3\ntilemove 16 4\nticks 5\nhold ctrl\nticks 2\n"
                                   "tilemove 17 4\nticks 100\nprint tooltip\ntiledrag 15 4 18 6\nticks 5\n"
                                   "release ctrl\nticks 3\npress tool70\nticks 3\nprint pool\nprint funds\n";
        const tova_test::ProgramRun run = Play(GetParam(), script, {"-house:1", "-freewill", "off"});
        EXPECT_EQ(run.code, 0) << run.err;
        return States(run.out);
    };
    const std::vector<std::string> refused = play(true);
    ASSERT_EQ(refused.size(), 5u);
    EXPECT_EQ(refused[0], "state persontile 16 5 1") << "the person stands in the water";
    EXPECT_EQ(refused[2].rfind("state tooltip \"Someone is in the pool's room.\" ", 0), 0u) << refused[2];
    EXPECT_EQ(refused[3], "state pool 12") << "the pool stays whole";
    EXPECT_EQ(refused[4], refused[1]) << "nothing is paid back";
    const std::vector<std::string> erased = play(false);
    ASSERT_EQ(erased.size(), 5u);
    EXPECT_EQ(erased[2].find("Someone"), std::string::npos) << erased[2];
    EXPECT_EQ(erased[3], "state pool 0") << "with nobody in it the pool goes";
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindow, TovaPoolTool, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Window") : std::string("Headless");
                         });

}  // namespace
