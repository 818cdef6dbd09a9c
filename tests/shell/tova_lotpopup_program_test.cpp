// The neighbourhood's lots as a player meets them: the popup that tells
// about a lot while the pointer rests on it, in each of the screen's modes
// and both screen sizes, every plot clickable, and a family moved onto a
// vacant lot from the screen and kept by the save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/CopyDataRoot.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/StarterLots.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;
using tova_test::RunProgram;
using tova_test::ScratchDir;

class TovaLotPopupProgram : public tova_test::TovaScriptTest {
protected:
    // The screen offers the family files waiting in the import folder once a
    // second, and taking one in changes the neighbourhood on disk.
    // The frame a script ends on, compared with its golden picture.
    void ExpectFrame(const std::string& script, const std::vector<std::string>& switches, const std::string& golden) {
        const std::string png = (mScratch / "frame.png").string();
        std::vector<std::string> arguments = switches;
        arguments.insert(arguments.end(), {"--dump", png});
        const ProgramRun run = PlayScript(script, arguments);
        ASSERT_EQ(run.code, 0) << run.err;
        std::optional<platform::Image> frame = platform::ReadPngFile(png);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(tova_test::MatchesGolden(*frame, "shell/golden/" + golden));
    }
};

TEST_F(TovaLotPopupProgram, RestingOnALotShowsItsPopup) {
    ExpectFrame("hover lot1\nwait 1500\n", {}, "tova_lotpopup_lot1.png");
    ExpectFrame("hover lot1\nwait 1500\n", {"-r1024x768"}, "tova_lotpopup_lot1_1024.png");
}

TEST_F(TovaLotPopupProgram, InBulldozeModeThePopupOffersToEvict) {
    ExpectFrame("press toolbulldoze\nticks 3\nhover lot1\nwait 1500\n", {}, "tova_lotpopup_bulldoze.png");
}

TEST_F(TovaLotPopupProgram, EveryLotIsAPlotThePlayerCanClick) {
    const ProgramRun run = PlayScript("print lot\n", {"--list"});
    ASSERT_EQ(run.code, 0) << run.err;
    for (int lot = 1; lot <= 10; ++lot) {
        SCOPED_TRACE(lot);
        const std::string name = "window lot" + std::to_string(lot) + " ";
        const size_t at = run.out.find(name);
        ASSERT_NE(at, std::string::npos) << run.out;
        std::istringstream line(run.out.substr(at + name.size()));
        int left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(line >> left >> top >> right >> bottom);
        EXPECT_GE(right - left, 48);
        EXPECT_GE(bottom - top, 40);
    }
}

// The family bin's choice puts the screen in move-in mode; a click on a
// vacant plot asks, moves the family in and enters the lot; saving on quit
// keeps it there.
TEST_F(TovaLotPopupProgram, AFamilyMovesOntoAVacantLotFromTheNeighbourhood) {
    const ProgramRun run =
        PlayScript("movein 3\nticks 2\nprint nhood\npress lot9\nticks 100\nprint lot\nanswer 4\nclose\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = run.out.substr(run.out.find("state nhood"));
    EXPECT_EQ(out, "state nhood mode 1\n"
                   "box \"Move this family onto this empty lot?\" \"Move in\"\n"
                   "state lot 9\n"
                   "box \"Save the changes to this lot before quitting?\" \"Quit\"\n");
    const ProgramRun lot = RunProgram("famtool", {"--data", DataRootInUse().string(), "lot", "9"});
    ASSERT_EQ(lot.code, 0) << lot.err;
    // The lot keeps its land's price: nothing stands on it yet.
    EXPECT_EQ(lot.out, "lot 9 house 1 family 3 value " + std::to_string(tova_test::StarterLandPrice(9)) + "\n");
}

}  // namespace
