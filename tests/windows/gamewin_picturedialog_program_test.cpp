// The picture dialog in gamewin: its shape and picture, a key's visible
// press, the first click only, and the time-out that a click restarts.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;

class GameWinPictureDialog : public ::testing::Test {
protected:
    // The lines a script prints, without the text field's change reports.
    std::string Run(const std::string& script, std::vector<std::string> extra = {}) {
        const std::string path = (mScratch / "script.txt").string();
        tova_test::WriteBytes(path, script);
        std::vector<std::string> args = {"--data", std::string(TOVA_BIN_DIR) + "/../data", "--window",
                                         "picturedialog", "--headless", "--script", path,
                                         "--dump", (mScratch / "out.png").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = tova_test::RunProgram("gamewin", args);
        // EXPECT and not ASSERT, since the fatal form can only be used in a function that returns
        // nothing. After a failed run the output is still returned and compared.
        EXPECT_EQ(run.code, 0) << run.err;
        std::string out;
        for (size_t at = 0; at < run.out.size();) {
            const size_t end = run.out.find('\n', at);
            const std::string line = run.out.substr(at, end - at);
            // Only this exact line is left out. Another command would stay in the text and fail
            // the comparisons.
            if (line != "command 22 1") out += line + "\n";
            at = end + 1;
        }
        return out;
    }

    tova_test::ScratchDir mScratch;
};

TEST_F(GameWinPictureDialog, ItSizesItselfRoundItsPictureAndMessage) {
    const std::string out = Run("print size\nprint title\nprint text\n");
    int width = 0, height = 0, titleLeft = 0, titleTop = 0;
    // sscanf returns how many numbers it read, so 4 proves that both lines came in this order and
    // form. It stops after the title's top, and the rest of that line is checked by the search for
    // " shown" below.
    ASSERT_EQ(std::sscanf(out.c_str(), "state size %d %d\nstate title %d %d", &width, &height, &titleLeft, &titleTop), 4)
        << out;
    // About twice as wide as high; the title one border and margin down.
    EXPECT_NEAR(static_cast<double>(width) / height, 2.0, 0.1);
    EXPECT_EQ(titleTop, 16 + 9);
    EXPECT_NE(out.find(" shown\nstate text \"Pat\"\n"), std::string::npos) << out;
    std::optional<platform::Image> shown = platform::ReadPngFile((mScratch / "out.png").string());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(tova_test::MatchesGolden(*shown, "windows/golden/gamewin_picturedialog.png"));
}

TEST_F(GameWinPictureDialog, EnterPressesItsButtonVisiblyFor200Ms) {
    // After 100 ms the button is still held and the answer is -1, meaning none yet. By 400 ms it
    // has been let go and the answer is 4, from a single click.
    EXPECT_EQ(Run("key enter\nwait 100\nprint answer\nwait 300\nprint answer\nprint clicks\n"),
              "state answer -1\nstate answer 4\nstate clicks 1\n");
}

TEST_F(GameWinPictureDialog, OnlyTheFirstClickAnswers) {
    // The second press is counted, so clicks is 2, but the answer keeps the 4 that yes gave.
    EXPECT_EQ(Run("press yes\nticks 2\npress no\nticks 2\nprint answer\nprint clicks\n"),
              "state answer 4\nstate clicks 2\n");
}

TEST_F(GameWinPictureDialog, TheTimeOutPressesItsButtonAndAClickRestartsIt) {
    // The time-out answers 2, not the 4 of the Enter key. It must fall after 2900 ms and show its
    // answer by 3200 ms.
    EXPECT_EQ(Run("wait 2900\nprint answer\nwait 300\nprint answer\n"), "state answer -1\nstate answer 2\n");
    // Without the restart the dialog would have answered by the first print, 4000 ms in. Counted
    // from the click only 2000 ms have passed, so it is still -1, and at 3200 ms after the click
    // it is 2.
    EXPECT_EQ(Run("wait 2000\nclick 200 200\nwait 2000\nprint answer\nwait 1200\nprint answer\n"),
              "state answer -1\nstate answer 2\n");
}

}  // namespace
