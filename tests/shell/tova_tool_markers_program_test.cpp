// The build tools' markers as the player sees them on lot 1: the wall
// tool's cursor, a storey-high outline on the tile under the pointer, and
// the terrain tool's corner marker (the raising one) where the ground would
// rise. Each picture is the part of the screen round the pointer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"
#include "support/TovaWindowScriptTest.h"

namespace {

class TovaToolMarkers : public tova_test::TovaScriptTest {};

TEST_F(TovaToolMarkers, TheWallCursorAndTheTerrainMarkerStandUnderThePointer) {
    struct Case {
        const char* tool;
        const char* golden;
        const char* objects;  // the lot's 39 and the tool's markers
    };
    // Tile (17, 17) is bare lawn; the pointer rests on it at about (400, 370).
    const Case cases[] = {{"tool70", "tova_wall_cursor", "40"},
                           // The terrain tools' own marker and the one under the pointer.
                           {"tool66", "tova_terrain_marker", "41"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        UseOwnDataRoot();
        const std::string dump = (mScratch / (std::string(c.golden) + ".png")).string();
        const tova_test::ProgramRun run =
            PlayScript(std::string("ticks 20\nkey f3\nticks 3\npress ") + c.tool +
                           "\nticks 3\npress build0\nticks 3\ntilemove 17 17\nticks 5\nprint objects\n",
                       {"-house:1", "--dump", dump});
        ASSERT_EQ(run.code, 0) << run.err;
        // The markers are objects on the lot while the tool is held.
        EXPECT_NE(run.out.find(std::string("state objects ") + c.objects + "\n"), std::string::npos) << run.out;
        std::string error;
        const std::optional<platform::Image> frame = platform::ReadPngFile(dump, &error);
        ASSERT_TRUE(frame) << error;
        EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*frame, 340, 300, 120, 120),
                                             std::string("shell/golden/") + c.golden + ".png"));
    }
}

// The white picket fence beside lot 1's pool, as the player sees it once
// the wall tool has been held and a wall laid elsewhere: its end posts as
// low as its pickets, not a storey high. Played headless and in a real
// window.
class TovaFencePosts : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // The topmost white pixel of each column over the fence (-1 for none).
    std::vector<int> FenceTops(const std::string& script) {
        UseOwnDataRoot();
        const std::string dump = (mScratch / "fence.png").string();
        const std::vector<std::string> switches = {"-house:1", "--dump", dump};
        const tova_test::ProgramRun run = GetParam() ? PlayInWindow(script, switches) : PlayScript(script, switches);
        EXPECT_EQ(run.code, 0) << run.err;
        std::string error;
        const std::optional<platform::Image> frame = platform::ReadPngFile(dump, &error);
        EXPECT_TRUE(frame) << error;
        std::vector<int> tops;
        if (!frame) return tops;
        for (int x = kLeft; x < kRight; ++x) {
            int top = -1;
            for (int y = kTop; y < kBottom && top < 0; ++y) {
                const uint8_t* p = frame->At(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) top = y;
            }
            tops.push_back(top);
        }
        return tops;
    }
    // The fence stands at about x 496..558, its pickets' tops at y 281..316;
    // a storey-high post would reach 40 pixels above them.
    static constexpr int kLeft = 480, kRight = 580, kTop = 200, kBottom = 350;
};

TEST_P(TovaFencePosts, AWallLaidElsewhereLeavesTheFencesPostsLow) {
    const std::vector<int> untouched = FenceTops("ticks 20\nkey f3\nticks 3\nkey f1\nticks 10\n");
    ASSERT_EQ(untouched.size(), static_cast<size_t>(kRight - kLeft));
    int fenceColumns = 0;
    for (int top : untouched) fenceColumns += top >= 0 ? 1 : 0;
    ASSERT_GT(fenceColumns, 50) << "the fence is in the picture";
    const std::string wallTool = "ticks 20\nkey f3\nticks 3\npress tool70\nticks 3\npress build0\nticks 3\n";
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"the wall tool held, then live mode", wallTool + "key f1\nticks 10\n"},
        {"a wall laid, still in build mode", wallTool + "tiledrag 3 15 8 15\nticks 100\n"},
        {"a wall laid, then live mode", wallTool + "tiledrag 3 15 8 15\nticks 100\nkey f1\nticks 10\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> tops = FenceTops(c.script);
        ASSERT_EQ(tops.size(), untouched.size());
        for (size_t i = 0; i < tops.size(); ++i) {
            if (untouched[i] < 0)
                EXPECT_LT(tops[i], 0) << "a post stands at x " << kLeft + i << " beside the fence";
            else
                EXPECT_GE(tops[i], untouched[i] - 2) << "the fence at x " << kLeft + i << " rises above its pickets";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindow, TovaFencePosts, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Window") : std::string("Headless");
                         });

}  // namespace
