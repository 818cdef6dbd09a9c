// The player's orders stay in sight: the one being carried out keeps its
// icon at the head of the queue, and one the person drops when its turn
// comes says why in a message titled with the person's name. Lot 1 (the
// Smiths): the fireplace on tile (2, 5), the fridge on (3, 3). Played
// headless and again in a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/MessageBoxShown.h"
#include "support/TovaWindowScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaOrderDropped : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // The menu of the object on tile X, Y, and its entry N chosen.
    static std::string Order(int x, int y, int n = 0) {
        const std::string tile = std::to_string(x) + " " + std::to_string(y);
        return "tilemove " + tile + "\nticks 2\ntileclick " + tile + "\nticks 2\nprint pie\npress pie" +
               std::to_string(n) + "\nticks 2\n";
    }
    // The pixels of icon cell n (0 the first, at (32, 32), 45 a side, 50
    // apart) that are pictured: neither the empty cell's grey nor the lawn.
    static int Pictured(const platform::Image& image, int n) {
        int pictured = 0;
        for (int y = 36; y < 73; ++y)
            for (int x = 36 + 50 * n; x < 73 + 50 * n; ++x) {
                const uint8_t* p = image.At(x, y);
                const bool empty = p[0] == 40 && p[1] == 40 && p[2] == 40;
                const bool lawn = p[1] >= p[2] + 30 && p[1] + 10 >= p[0] && p[0] < 160;
                pictured += !empty && !lawn;
            }
        return pictured;
    }
    // The person's message about the order: headless, the dialog the game
    // printed; in the window, the box standing in the middle of the frame (a
    // grey box, pale letters on it and a green button).
    void ExpectTold(const tova_test::ProgramRun& run, const std::string& png, const std::string& message) const {
        if (!GetParam()) {
            EXPECT_NE(run.out.find("dialog \"Ann\" buttons 2 message \"" + message + "\"\n"), std::string::npos)
                << run.out;
            return;
        }
        const std::optional<platform::Image> image = platform::ReadPngFile(png);
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::MessageBoxShown(*image));
    }
};

// The fire lit, then a snack, then the fire again: by the third order's turn
// the fire burns, so it cannot be lit; the person drops it and says so.
TEST_P(TovaOrderDropped, AnOrderThatCannotBeDoneWhenItsTurnComesSaysWhy) {
    const std::string png = (mScratch / "dropped.png").string();
    const std::string script = "ticks 5\n" + Order(2, 5) + Order(3, 3) + Order(2, 5) +
                               "print queue\nrun 5000\nticks 5\nprint queue\nprint errors\n";
    const tova_test::ProgramRun run = Play(GetParam(), script, {"-house:1", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "pie"),
              (std::vector<std::string>{"\"Light the fire\"", "\"Have a snack\" \"Have a meal\"", "\"Light the fire\""}));
    const std::vector<std::string> queues = StateValues(run.out, "queue");
    ASSERT_EQ(queues.size(), 2u) << run.out;
    EXPECT_EQ(queues[0], "\"Have a snack\" \"Light the fire\"") << "taken, and the first begun";
    EXPECT_EQ(queues[1].find("Light the fire"), std::string::npos) << "dropped";
    EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
    ExpectTold(run, png, "Ann can't do that with the Brick Fireplace now, so the order is dropped.");
}

// An order taken keeps its icon while it is carried out: the fire being lit
// heads the queue's icons, the snack waiting beside it once its icon has
// flown there from the menu.
TEST_P(TovaOrderDropped, TheOrderBeingCarriedOutKeepsItsIcon) {
    const std::string png = (mScratch / "running.png").string();
    const tova_test::ProgramRun run =
        Play(GetParam(), "ticks 5\n" + Order(2, 5) + Order(3, 3) + "ticks 80\nprint action\nprint queue\n",
             {"-house:1", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "action"), std::vector<std::string>{"\"Brick Fireplace\" \"Light the fire\""});
    EXPECT_EQ(StateValues(run.out, "queue"), std::vector<std::string>{"\"Have a snack\""});
    const std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_GT(Pictured(*image, 0), 600) << "the fireplace's icon, running";
    EXPECT_GT(Pictured(*image, 1), 600) << "the fridge's icon, waiting";
    EXPECT_LT(Pictured(*image, 2), 50) << "nothing more";
}

// The order being carried out gives way to a need fallen to its worst, and
// the person says which. Ann, left to herself (autonomy 0) with her bladder
// near its worst (as some hours of play leave it), is sent to watch the
// television on (6, 7); her bladder falls there while she watches, within a
// few thousand frames.
TEST_P(TovaOrderDropped, AnOrderCutShortByANeedAtItsWorstSaysWhy) {
    const std::string png = (mScratch / "cut-short.png").string();
    const std::string script = "ticks 5\nconsole autonomy 0\nmotive bladder -95\n" + Order(6, 7) +
                               "run 300\nprint action\nrun 8000\nticks 5\nprint action\nprint errors\n";
    const tova_test::ProgramRun run = Play(GetParam(), script, {"-house:1", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "action"),
              (std::vector<std::string>{"\"Television\" \"Watch\"", "none"}));
    EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
    ExpectTold(run, png, "Ann needs the toilet too badly to carry on, so the order for the Television is cut short.");
}

// The orders waiting when the lot is saved wait again when it opens: the
// fire being lit goes on, the snack and the meal wait with their icons.
TEST_P(TovaOrderDropped, TheOrdersWaitingAreKeptOverASaveAndAReload) {
    const std::string save = "ticks 5\n" + Order(2, 5) + Order(3, 3) + Order(3, 3, 1) +
                             "print action\nprint queue\npress mode3\nticks 3\npress optsave\nticks 5\n";
    const tova_test::ProgramRun saved = Play(GetParam(), save, {"-house:1"});
    ASSERT_EQ(saved.code, 0) << saved.err;
    const std::string png = (mScratch / "reloaded.png").string();
    const tova_test::ProgramRun reloaded =
        Play(GetParam(), "ticks 30\nprint action\nprint queue\nprint errors\n", {"-house:1", "--dump", png});
    ASSERT_EQ(reloaded.code, 0) << reloaded.err;
    EXPECT_EQ(StateValues(saved.out, "queue"), std::vector<std::string>{"\"Have a snack\" \"Have a meal\""});
    EXPECT_EQ(StateValues(reloaded.out, "action"), StateValues(saved.out, "action"));
    EXPECT_EQ(StateValues(reloaded.out, "queue"), StateValues(saved.out, "queue"));
    EXPECT_EQ(StateValues(reloaded.out, "errors"), std::vector<std::string>{"0"});
    EXPECT_EQ(reloaded.out.find("dialog "), std::string::npos) << reloaded.out;
    const std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    for (int cell = 0; cell < 3; ++cell) EXPECT_GT(Pictured(*image, cell), 600) << "icon " << cell;
}

INSTANTIATE_TEST_SUITE_P(Play, TovaOrderDropped, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InARealWindow") : std::string("Headless");
                         });

}  // namespace
