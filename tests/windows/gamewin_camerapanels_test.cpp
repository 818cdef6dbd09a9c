/*
 * Checks the camera, options and pip windows of gamewin by running the program on short scripts
 * without a screen. Each run is a fresh process, so a test that calls the fixture twice finds the
 * window in its starting state again. What the script prints is compared as text, and where the
 * look matters the dumped picture is compared with a golden one before another run overwrites it.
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

class GameWinCameraPanels : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& window, const std::string& script, std::vector<std::string> extra = {}) {
        const std::string path = (mScratch / "script.txt").string();
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before the program is started below.
        std::ofstream(path, std::ios::binary) << script;
        std::vector<std::string> args = {"--data", std::string(TOVA_BIN_DIR) + "/../data", "--window", window,
                                         "--headless", "--script", path, "--dump", (mScratch / "out.png").string()};
        // Options such as --page reach the program through here, behind the fixed arguments.
        args.insert(args.end(), extra.begin(), extra.end());
        return tova_test::RunProgram("gamewin", args);
    }
    void ExpectGolden(const std::string& golden) {
        std::optional<platform::Image> image = platform::ReadPngFile((mScratch / "out.png").string());
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::MatchesGolden(*image, "windows/golden/" + golden));
    }
    tova_test::ScratchDir mScratch;
};

TEST_F(GameWinCameraPanels, TheCameraPanelChangesSizeAndQualityAndOpensTheAlbum) {
    ProgramRun run = Run("camera", "print size\nprint caption\nprint quality\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The custom frame is clamped to 600 x 400 by the state.
    EXPECT_EQ(run.out, "state size 3\nstate caption 600x400\nstate quality 1\n");
    ExpectGolden("gamewin_camera.png");
    // This run starts again from the custom size, 3. The caption is printed before cam7 and cam4
    // are pressed, so "none" is the effect of cam1 alone.
    run = Run("camera", "press cam1\nprint size\nprint caption\npress cam7\nprint quality\npress cam4\nprint viewer\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state size 1\nstate caption none\nstate quality 2\nstate viewer 1\n");
}

TEST_F(GameWinCameraPanels, RestingOnTheCustomSizeButtonDescribesTheSizes) {
    // The custom-size button's middle, then half a second and more of rest.
    const ProgramRun run = Run("camera", "move 612 535\nticks 80\nprint described\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // 3 is also the number the first test prints for the custom size, so the description belongs
    // to the button under the pointer.
    EXPECT_EQ(run.out, "state described 3\n");
    ExpectGolden("gamewin_camera_popup.png");
}

TEST_F(GameWinCameraPanels, EachOptionsPageShowsItsControls) {
    const char* const goldens[] = {"gamewin_options_graphics.png", "gamewin_options_sound.png",
                                   "gamewin_options_play.png"};
    for (int page = 0; page < 3; ++page) {
        // Adds the page number to any failure message, as the assertions below read the same on
        // each pass.
        SCOPED_TRACE(page);
        const ProgramRun run = Run("options", "print page\n", {"--page", std::to_string(page)});
        ASSERT_EQ(run.code, 0) << run.err;
        // The --page option counts from 0 but the printed state from 1: --page 0 prints "state
        // page 1", and the last pass prints 3.
        EXPECT_EQ(run.out, "state page " + std::to_string(page + 1) + "\n");
        ExpectGolden(goldens[page]);
    }
}

TEST_F(GameWinCameraPanels, OptionsChangeThroughTheirControlsAndTabs) {
    const ProgramRun run = Run("options", "print blended\npress opt12\nprint blended\npress tab1\nprint page\n"
                                          "press tab1\nprint page\npress opt1\n",
                               {"--page", "0"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The tab button counts from 0, so tab1 opens the page that prints as 2. Pressing it again
    // gives 0, which is none of the three pages. The last line is not printed by the script:
    // pressing opt1 sends the save command.
    EXPECT_EQ(run.out, "state blended 1\nstate blended 0\nstate page 2\nstate page 0\ncommand save\n");
}

TEST_F(GameWinCameraPanels, TheInsetShowsTheObjectAndAClickCentresTheView) {
    ProgramRun run = Run("pip", "print shown\nprint renders\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state shown 1\nstate renders 1\n");
    ExpectGolden("gamewin_pip.png");
    // A second run, because the press hides the inset and the golden picture above needs it shown.
    run = Run("pip", "press pip\nprint shown\nprint centre\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state shown 0\nstate centre 10752 12288\n");
}

}  // namespace
