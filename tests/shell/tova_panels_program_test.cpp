// The control panel's sub-panels in the game on lot 1: each mode's own
// panel, the architecture panel's wall tool building and charging, the
// live panel's faces selecting, and the view control's budget and help.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "houseview/PatternCatalogs.h"
#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;

class TovaSubPanels : public tova_test::TovaScriptTest {
protected:
    // The house these were written on: the fixture's lot 1
    // (support/FixtureLots.h).
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots({1}));
    }
    // Lot 1 with the script; the lines it printed, without the start-up steps.
    ProgramRun Run(const std::string& script, const std::string& dump = "") {
        std::vector<std::string> switches = {"-house:1", "-shadows", "off"};
        if (!dump.empty()) switches.insert(switches.end(), {"--dump", dump});
        ProgramRun run = PlayScript(script, switches);
        run.out = WithoutStartupSteps(run.out);
        return run;
    }
};

TEST_F(TovaSubPanels, EachModeShowsItsOwnPanel) {
    struct Case {
        const char* press;  // the view control's mode button, or none for live mode
        const char* panel;  // `state panel`: the sub-panel slot, not hidden
        const char* golden;
    } cases[] = {
        {"", "0 0", "tova_panel_live"},     {"mode1", "1 0", "tova_panel_buy"},
        {"mode0", "2 0", "tova_panel_build"}, {"mode3", "3 0", "tova_panel_options"},
        {"mode4", "5 0", "tova_panel_camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string png = (mScratch / (std::string(c.golden) + ".png")).string();
        const std::string press = *c.press != 0 ? std::string("press ") + c.press + "\n" : std::string();
        const ProgramRun run = Run("ticks 20\n" + press + "ticks 10\nprint panel\n", png);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, std::string("state panel ") + c.panel + "\n");
        std::optional<platform::Image> image = platform::ReadPngFile(png);
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::MatchesGolden(*image, std::string("shell/golden/") + c.golden + ".png"));
    }
}

TEST_F(TovaSubPanels, TheWallToolOfTheBuildPanelBuildsAndChargesTheWall) {
    // The walls tool (picture 70) lists the five wall styles; its first
    // item, a $10 wall, is dragged four tiles long.
    const ProgramRun run = Run("ticks 20\npress mode0\nticks 5\npress tool70\nticks 5\nprint build\nprint funds\n"
                               "print hash\npress build0\nticks 5\ntiledrag 8 12 12 12\nticks 90\nprint funds\n"
                               "print hash\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string before = "state build 2 5 0\nstate funds $20,000\nstate hash ";
    ASSERT_EQ(run.out.rfind(before, 0), 0u) << run.out;
    const size_t hashes = run.out.find("state hash ");
    const std::string first = run.out.substr(hashes, run.out.find('\n', hashes) - hashes);
    EXPECT_NE(run.out.find("state funds $19,960\n"), std::string::npos) << run.out;
    // The lot changed with the walls.
    EXPECT_EQ(run.out.find(first, hashes + 1), std::string::npos) << run.out;
}

TEST_F(TovaSubPanels, TheWallpaperToolShowsEachWallpaperOnASampleWall) {
    tova::PatternCatalogs patterns;
    patterns.Load(std::string(TOVA_BIN_DIR) + "/../data");
    const std::string png = (mScratch / "wallpapers.png").string();
    const ProgramRun run = Run("ticks 20\npress mode0\nticks 5\npress tool73\nticks 5\nprint build\n", png);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state build 3 " + std::to_string(patterns.Wallpapers().CountPatterns()) + " 0\n");
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "shell/golden/tova_panel_wallpapers.png"));
}

TEST_F(TovaSubPanels, TheFacesOfTheLivePanelSelectTheHouseholdsPeople) {
    const ProgramRun run = Run("ticks 20\nprint face\nprint person\npress face1\nticks 5\nprint face\nprint person\n"
                               "press face0\nticks 5\nprint face\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(run.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 5u) << run.out;
    // The family on its lot comes with its first member selected.
    EXPECT_EQ(lines[0], "state face 0");
    EXPECT_EQ(lines[1].rfind("state person ", 0), 0u);
    EXPECT_NE(lines[1], "state person -1");
    EXPECT_EQ(lines[2], "state face 1");
    // The second face's person is the selected one now.
    EXPECT_EQ(lines[3].rfind("state person ", 0), 0u);
    EXPECT_NE(lines[3], "state person -1");
    EXPECT_NE(lines[3], lines[1]);
    EXPECT_EQ(lines[4], "state face 0");
}

// Choosing a face that is already the selected person scrolls the view to
// that person: the tile under the view's middle (the tile information
// follows the pointer) becomes the tile the person stands on, near the
// lot's entry where the family arrived.
TEST_F(TovaSubPanels, ChoosingTheSelectedPersonsFaceAgainScrollsTheViewToThatPerson) {
    const std::string centre = "move 400 300\nticks 2\nprint tileinfo\n";
    // The clock is stopped first: a selected person on its way would take
    // the view along with it.
    const ProgramRun run = Run("console tile_info on\nticks 20\npress speed0\nticks 2\npress zoomin\nticks 3\n"
                               "press zoomin\nticks 3\n" + centre +
                               "press face1\nticks 5\nprint person\npress face1\nticks 5\nmove 401 300\nticks 2\n"
                               "print tileinfo\npress face0\nticks 5\npress face0\nticks 5\n" + centre);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::pair<int, int>> tiles;
    std::string person;
    for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = run.out.substr(at, end - at);
        int x = 0, y = 0;
        if (std::sscanf(line.c_str(), "state tileinfo NVC(%d/16, %d/16)", &x, &y) == 2) tiles.emplace_back(x / 16, y / 16);
        if (line.rfind("state person ", 0) == 0) person = line;
    }
    ASSERT_EQ(tiles.size(), 3u) << run.out;
    EXPECT_NE(person, "state person -1") << "the face's person is found on the lot";
    // The lot is 24 tiles; the family stands by its entry, tile (12, 22).
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NE(tiles[i], tiles[0]) << "the view moved to person " << i;
        EXPECT_LE(std::abs(tiles[i].first - 12), 3) << run.out;
        EXPECT_LE(std::abs(tiles[i].second - 22), 3) << run.out;
    }
    EXPECT_NE(tiles[1], tiles[2]) << "each person where it stands";
}

TEST_F(TovaSubPanels, TheCameraPanelsAlbumButtonRunsTheFamilysAlbumUntilClosed) {
    const ProgramRun run = Run("ticks 20\npress mode4\nticks 5\npress cam4\nticks 3\nprint paneldialog\n"
                               "press dialogok\nticks 3\nprint paneldialog\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state paneldialog album\nstate paneldialog none\n");
}

TEST_F(TovaSubPanels, TheViewControlsFundsAndHelpButtonsRunTheirWindowsUntilClosed) {
    const ProgramRun run = Run("ticks 20\nprint paneldialog\npress funds\nticks 3\nprint paneldialog\npress dialogok\n"
                               "ticks 3\nprint paneldialog\npress help\nticks 3\nprint paneldialog\npress dialogok\n"
                               "ticks 3\nprint paneldialog\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state paneldialog none\nstate paneldialog budget\nstate paneldialog none\n"
                       "state paneldialog help\nstate paneldialog none\n");
}

}  // namespace
