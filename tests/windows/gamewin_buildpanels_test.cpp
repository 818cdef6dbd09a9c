/*
 * Runs the gamewin program headless on the arch, roof, budget and help windows and checks what it
 * prints and draws. A test hands a small script to the fixture, which writes it to a scratch
 * folder, starts the program and returns its exit code and output. The program leaves its picture
 * in the same folder, where the golden comparison then reads it. Script, picture and folder are
 * shared by the runs of one test, so a picture has to be compared before the next run replaces it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;

class GameWinBuildPanels : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& window, const std::string& script, std::vector<std::string> extra = {}) {
        const std::string path = (mScratch / "script.txt").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the program opens it. Binary mode keeps the newlines as written.
        std::ofstream(path, std::ios::binary) << script;
        std::vector<std::string> args = {"--data", std::string(TOVA_BIN_DIR) + "/../data", "--window", window,
                                         "--headless", "--script", path, "--dump", (mScratch / "out.png").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return tova_test::RunProgram("gamewin", args);
    }
    void ExpectGolden(const std::string& golden) {
        // This reads whatever the latest run dumped, so it belongs after the exit code check of
        // that run.
        std::optional<platform::Image> image = platform::ReadPngFile((mScratch / "out.png").string());
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::MatchesGolden(*image, "windows/golden/" + golden));
    }
    tova_test::ScratchDir mScratch;
};

TEST_F(GameWinBuildPanels, TheArchitecturePanelPagesThroughFloorsAndChoosesAnItem) {
    ProgramRun run = Run("arch", "print tool\nprint items\nprint chosen\nprint undo\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // Walls sort by their ordering rank; the first is chosen.
    EXPECT_EQ(run.out, "state tool 2\nstate items Plain Wall,Brick Wall,Picket Fence\nstate chosen Plain Wall\n"
                       "state undo 0 0\n");
    ExpectGolden("gamewin_arch.png");

    // Floors sort by price: 14 of them make two pages of ten.
    run = Run("arch", "press tool69\nprint tool\nprint page\nprint items\npress next\nprint page\nprint items\n"
                      "press item2\nprint chosen\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // Items count from 0 on the page being shown: on page 1, item2 is Marble, after Stone Tiles
    // and Sand Stone. The button's number, 69, is not the tool's own, which prints as 7.
    EXPECT_EQ(run.out,
              "state tool 7\nstate page 0\n"
              "state items Pine Boards,Blue Carpet,Checker Tiles,Oak Planks,Linoleum,Terracotta,Green Carpet,Cork,"
              "Red Carpet,Slate\n"
              "state page 1\nstate items Stone Tiles,Sand Stone,Marble,Parquet\nstate chosen Marble\n");
    ExpectGolden("gamewin_arch_floors.png");
}

TEST_F(GameWinBuildPanels, TheRoofPanelChangesAndUndoesTheRoof) {
    // The slope is changed first and the texture second. One undo takes back only the later
    // change, so the roof goes from 1.0 R3_ to 1.0 r2_ and not to the 0.6 it began with.
    const ProgramRun run = Run("roof", "print textures\nprint roof\npress slope2\npress texture1\nprint roof\n"
                                       "print undo\npress undo\nprint roof\nprint undo\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The 128 x 128 texture of the folder is left out.
    EXPECT_EQ(run.out, "state textures r2_,R3_\nstate roof 0.6 r2_\nstate roof 1.0 R3_\nstate undo 1 0\n"
                       "state roof 1.0 r2_\nstate undo 1 1\n");
    ExpectGolden("gamewin_roof.png");
}

TEST_F(GameWinBuildPanels, TheBudgetShowsTheHouseholdsFigures) {
    const ProgramRun run = Run("budget", "print funds\nprint days\nprint total\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The whole text is compared, so the format counts too: commas between thousands, and the
    // minus sign ahead of the dollar sign.
    EXPECT_EQ(run.out, "state funds Funds: $18,450\nstate days Days in the house: 3\nstate total -$1,211 -$3,208\n");
    ExpectGolden("gamewin_budget.png");
}

TEST_F(GameWinBuildPanels, TheHelpWindowShowsTheChosenTopic) {
    const ProgramRun run = Run("help", "print topic\npress topic3\nprint topic\nprint text\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The number in a topic button's name is the topic printed after the press, and the text must
    // follow it.
    EXPECT_EQ(run.out, "state topic 0\nstate topic 3\n"
                       "state text The roof tool sets the slope and pattern of every roof on the lot.\n");
    ExpectGolden("gamewin_help.png");
}

}  // namespace
