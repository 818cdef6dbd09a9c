// A lot's picture on the neighbourhood screen after a family moved in and
// played there: the picture the game drew of the lot is shown at the size of
// the lot's square, leaving the next lot's square alone; headless and in a
// real window, against a golden of that corner of the screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ListedWindow.h"
#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/TovaWindowScriptTest.h"

namespace {

// A family of one made in the bin, moved onto the empty lot 9, played a
// little and saved by going back to the neighbourhood. The questions on the
// way are answered as a player would.
const std::string kMoveInAndComeBack =
    "press toolbin\nanswer 1\nticks 80\npress new-family\nticks 5\nchar Baker\nticks 5\n"
    "press new-member\nticks 5\nchar Ann\nticks 5\nanswer 4\npress done\nticks 5\nanswer 3\npress done\nticks 5\n"
    "press bin1\nticks 5\npress move-in\nticks 10\nanswer 4\npress lot9\nticks 200\n"
    "press mode3\nticks 3\npress optneighborhood\nticks 60\n";

// A lot's square on the neighbourhood picture, and lot 10's.
constexpr int32_t kSquareWidth = 96, kSquareHeight = 72, kLotTenSquareLeft = 615;

class TovaLotPicture : public tova_test::TovaWindowScriptTest {};

TEST_F(TovaLotPicture, ALotPlayedOnIsDrawnAtItsSquaresSize) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const std::string png = (mScratch / (window ? "window.png" : "headless.png")).string();
        const std::vector<std::string> switches = {"--list", "--dump", png};
        const tova_test::ProgramRun run =
            window ? PlayInWindow(kMoveInAndComeBack, switches) : PlayScript(kMoveInAndComeBack, switches);
        ASSERT_EQ(run.code, 0) << run.err;
        // Listed once for the for-sale picture and again for the new one.
        const std::string first = "window lot9 ";
        ASSERT_NE(run.out.find(first), run.out.rfind(first)) << "the lot's new picture is shown\n" << run.out;
        const std::optional<family_test::ListedArea> lot = family_test::ListedWindow(run.out, "lot9", true);
        ASSERT_TRUE(lot);
        EXPECT_LE(lot->right - lot->left, kSquareWidth);
        EXPECT_LE(lot->bottom - lot->top, kSquareHeight);
        EXPECT_GT(lot->right - lot->left, kSquareWidth / 2) << "shrunk to fit, not beyond";
        EXPECT_LT(lot->right, kLotTenSquareLeft) << "lot 10's square is left alone";
        if (window) continue;
        std::optional<platform::Image> frame = platform::ReadPngFile(png);
        ASSERT_TRUE(frame);
        // Lots 9 and 10 and the street's corner above them.
        EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*frame, 440, 320, 360, 130),
                                             "neighborhood/golden/tova_lot9_after_move_in.png"));
    }
}

}  // namespace
