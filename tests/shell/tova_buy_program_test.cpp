// Buy mode in the game: F2 shows the catalogue, its buttons browse it, and
// an entry chosen from it is placed on the lot and paid for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;

class TovaBuyMode : public tova_test::TovaScriptTest {
protected:
    // Lot 1 with the script; the lines it printed, without the start-up steps.
    ProgramRun Run(const std::string& script, const std::string& dump = "") {
        std::vector<std::string> switches = {"-house:1"};
        if (!dump.empty()) switches.insert(switches.end(), {"--dump", dump});
        ProgramRun run = PlayScript(script, switches);
        run.out = WithoutStartupSteps(run.out);
        return run;
    }
};

TEST_F(TovaBuyMode, F2ShowsTheCatalogueAndItsCategoryButtonsBrowseIt) {
    const std::string png = (mScratch / "buy.png").string();
    const ProgramRun run = Run("print buy\nkey f2\nticks 3\nprint mode\nprint buy\npress cat1\nticks 2\nprint buy\n"
                               "press cat0\nticks 2\nprint buy\n",
                               png);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "state buy 0 0\nstate mode 1\nstate buy 0 0\nstate buy 1 0\nstate buy 0 0\n");
    // The catalogue's green category buttons stand in the control panel's
    // sub-panel row, right of the view control; the lot shows above.
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    auto green = [&image](int x, int y) {
        const uint8_t* p = image->At(x, y);
        return p[1] > p[0] + 50 && p[1] > p[2] + 50;
    };
    EXPECT_TRUE(green(296, 535));
    EXPECT_FALSE(green(100, 560));
    EXPECT_FALSE(green(100, 300));
}

TEST_F(TovaBuyMode, AChosenEntryIsPlacedOnTheClickedTileAndPaidFor) {
    // The first seat is the dining chair (80): it rides the cursor (one
    // more object) until a click on the lot places it.
    const ProgramRun run = Run("print funds\nprint objects\nkey f2\nticks 3\npress item0\nticks 3\nprint objects\n"
                               "tilemove 10 10\nticks 2\ntileclick 10 10\nticks 60\nprint funds\nprint objects\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The view control shows the new funds after its flash.
    // Lot 1 holds the Smiths' two people, the 33 parts of their furnished
    // house (each bed a head and a foot) and the mailbox; a person who began
    // to step aside before buy mode keeps its marker while the clock stands
    // still.
    EXPECT_EQ(run.out, "state funds $20,000\nstate objects 39\nstate objects 41\nstate funds $19,920\nstate objects 40\n");
}

TEST_F(TovaBuyMode, LeavingBuyModeDropsThePurchaseOnTheCursor) {
    // In live mode the click on the ground offers a walk there; Escape
    // leaves that menu, and its marker goes with it.
    const ProgramRun run = Run("key f2\nticks 3\npress item0\nticks 3\nprint objects\nkey f1\nticks 3\nprint mode\n"
                               "print objects\ntileclick 10 10\nticks 3\nkey esc\nticks 3\nprint funds\nprint objects\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // The step-aside marker of the first test stays while the person steps
    // aside, which goes on a while back in live mode.
    EXPECT_EQ(run.out, "state objects 41\nstate mode 2\nstate objects 39\nstate funds $20,000\nstate objects 39\n");
}

}  // namespace
