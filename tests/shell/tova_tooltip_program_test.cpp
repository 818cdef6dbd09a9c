// The build and buy tools' cursor and tool tip in the game: the move tool
// sets the lot view's cursor by what it carries, and its messages (a cost,
// a refusal) show as the view's tool tip beside the pointer.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/RunProgram.h"
#include "support/ToolTipBox.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;
using tova_test::StateValues;

// Every case plays lot 1, the Smiths' house.
class TovaToolTip : public tova_test::TovaScriptTest {
protected:
    ProgramRun Run(const std::string& script, const std::string& dump = "") {
        return dump.empty() ? PlayScript(script, {"-house:1"}) : PlayScript(script, {"-house:1", "--dump", dump});
    }
};

TEST_F(TovaToolTip, TheMoveToolSetsTheViewsCursorByWhatItCarries) {
    // Buy mode's hand (10) before a purchase, the place cursor (11) while
    // the chair rides it, the hand again once it is down, and options mode
    // gives the view its default cursor back (0).
    const ProgramRun run = Run("press mode1\nticks 3\ntilemove 10 10\nticks 2\nprint viewcursor\npress item0\nticks 3\n"
                               "tilemove 10 10\nticks 2\nprint viewcursor\ntileclick 10 10\nticks 3\nprint viewcursor\n"
                               "press mode3\nticks 3\nprint viewcursor\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "viewcursor"), (std::vector<std::string>{"10", "11", "10", "0"}));
}

TEST_F(TovaToolTip, APurchaseLeavesTheBuyToolAndShowsItsCostBesideThePointer) {
    const std::string png = (mScratch / "cost.png").string();
    // The chair costs 80: the tip shows the amount once the pointer rests
    // (the tips' delay), 17 pixels right of the pointer.
    const ProgramRun run = Run("press mode1\nticks 3\npress item0\nticks 3\ntilemove 10 10\nticks 2\nprint tooltip\n"
                               "tileclick 10 10\nticks 100\nprint tooltip\nprint funds\n",
                               png);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> tips = StateValues(run.out, "tooltip");
    ASSERT_EQ(tips.size(), 2u) << run.out;
    EXPECT_EQ(tips[0], "none");
    EXPECT_EQ(tips[1].rfind("\"80\" ", 0), 0u) << tips[1];
    EXPECT_EQ(StateValues(run.out, "funds"), std::vector<std::string>{"$19,920"});

    // The tip is drawn: its pale box with a dark frame stands where the
    // print says.
    int left = 0, top = 0;
    ASSERT_EQ(std::sscanf(tips[1].c_str(), "\"80\" %d %d", &left, &top), 2);
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::ToolTipBoxAt(*image, left, top));
}

TEST_F(TovaToolTip, ARefusalShowsTheMessageForItsCodeAndMovingAwayHidesIt) {
    // A person cannot be picked up by the hand: the placement table's
    // sentence for that refusal shows, and goes when the pointer moves on.
    const ProgramRun run = Run("press face0\nticks 2\nprint persontile\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> tile = StateValues(run.out, "persontile");
    ASSERT_EQ(tile.size(), 1u);
    int x = 0, y = 0, level = 0;
    ASSERT_EQ(std::sscanf(tile[0].c_str(), "%d %d %d", &x, &y, &level), 3);
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    const std::string away = std::to_string(x > 5 ? x - 4 : x + 4) + " " + std::to_string(y);
    const ProgramRun refused = Run("press mode1\nticks 3\ntilemove " + at + "\nticks 2\ntileclick " + at +
                                   "\nticks 100\nprint tooltip\ntilemove " + away + "\nticks 100\nprint tooltip\n");
    ASSERT_EQ(refused.code, 0) << refused.err;
    const std::vector<std::string> tips = StateValues(refused.out, "tooltip");
    ASSERT_EQ(tips.size(), 2u) << refused.out;
    EXPECT_EQ(tips[0].rfind("\"That can't be picked up.\" ", 0), 0u) << tips[0];
    EXPECT_EQ(tips[1], "none");
}

TEST_F(TovaToolTip, AFloorDragShowsItsCostOrTheShortfallBesideWhereItBegan) {
    // The pointer resting on tile 20 14 shows one tile's price ($8) beside
    // it; that tip's place gives the tile's screen point to press on.
    const std::string floorTool = "ticks 20\nkey f3\nticks 3\npress tool69\nticks 3\npress build0\nticks 3\n";
    const ProgramRun hover = Run(floorTool + "tilemove 20 14\nticks 100\nprint tooltip\n");
    ASSERT_EQ(hover.code, 0) << hover.err;
    const std::vector<std::string> at = StateValues(hover.out, "tooltip");
    ASSERT_EQ(at.size(), 1u) << hover.out;
    int left = 0, top = 0;
    ASSERT_EQ(std::sscanf(at[0].c_str(), "\"8\" %d %d", &left, &top), 2) << at[0];
    const std::string press = std::to_string(left - 17) + " " + std::to_string(top + 5);
    struct Row {
        const char* name;
        const char* lead;
        std::string tip;
    };
    const Row rows[] = {
        {"nine tiles pending", "", "\"72\""},
        {"money for two tiles only", "console money 20\nticks 3\n", "\"You can't afford that.\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The tip stays beside the press while the drag grows to 3x3 tiles.
        const ProgramRun drag = Run(std::string(row.lead) + floorTool + "tilemove 20 14\nticks 3\ndown left " + press +
                                    "\nticks 3\ntilemove 22 16\nticks 100\nprint tooltip\n");
        ASSERT_EQ(drag.code, 0) << drag.err;
        EXPECT_EQ(StateValues(drag.out, "tooltip"),
                  std::vector<std::string>{row.tip + " " + std::to_string(left) + " " + std::to_string(top)});
    }
}

}  // namespace
