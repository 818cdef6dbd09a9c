// An order the person takes and then cannot carry out says why. Lot 1 (the
// Smiths): a room of walls without a door is built round the mailbox on
// tile (7, 13), then Ann is told to pay the bills there. Her walk finds no
// way in: a thought balloon over her shows the mailbox crossed out, and a
// message titled with her name gives the reason; the day holds until it
// is read. Played headless and again in a real window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/MessageBoxShown.h"
#include "support/TovaWindowScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaOrderFailure : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // Walls round the mailbox (points (7, 13) to (9, 15)), back in live
    // mode with the walls down and Ann selected.
    static std::string WalledIn() {
        return "ticks 5\npress mode0\nticks 5\npress tool70\nticks 2\nhold shift\ntiledrag 6 12 8 14\n"
               "release shift\nticks 5\npress mode2\nticks 5\npress wallsdown\nticks 5\npress face0\nticks 2\n";
    }
    static constexpr int kMailbox = 37;
};

TEST_P(TovaOrderFailure, AnOrderWhoseWayIsShutSaysWhy) {
    const std::vector<std::string> switches = {"-house:1"};
    const tova_test::ProgramRun found =
        Play(GetParam(), WalledIn() + "print walls\nprint objectpoint " + std::to_string(kMailbox) + "\n", switches);
    ASSERT_EQ(found.code, 0) << found.err;
    EXPECT_EQ(StateValues(found.out, "walls"), std::vector<std::string>{"54"}) << "ten pieces round the mailbox";
    const std::vector<std::string> points = StateValues(found.out, "objectpoint");
    ASSERT_EQ(points.size(), 1u) << found.out;
    const std::string at = points[0].substr(points[0].find(' ') + 1);
    ASSERT_NE(at, "none");

    // The order, and what follows it while the message waits; then the
    // message read.
    const std::string png = (mScratch / "failed.png").string();
    const std::string order = "move " + at + "\nticks 2\nclick " + at + "\nticks 2\nprint pie\npress pie0\nticks 1\n" +
                              "print queue\nticks 10\nprint balloon selected\nprint simticks\nticks 60\n" +
                              "print simticks\n";
    const tova_test::ProgramRun run =
        Play(GetParam(), WalledIn() + order + "print errors\n", {"-house:1", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "pie"), std::vector<std::string>{"\"Pay bills\""});
    EXPECT_EQ(StateValues(run.out, "queue"), std::vector<std::string>{"\"Pay bills\""}) << "the order was taken";
    EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
    // A thought balloon (0) over Ann of the mailbox's own picture, crossed
    // out.
    const std::vector<std::string> balloon = StateValues(run.out, "balloon");
    ASSERT_EQ(balloon.size(), 1u) << run.out;
    int sprite = 0;
    char crossed = 0;
    ASSERT_EQ(std::sscanf(balloon[0].c_str(), "selected 0 %d%c", &sprite, &crossed), 2) << balloon[0];
    EXPECT_EQ(crossed, 'x') << balloon[0];
    EXPECT_NE(sprite, 404) << "the mailbox's picture, not the company icon of a person out of reach";
    // The message holds the day until it is read.
    const std::vector<std::string> held = StateValues(run.out, "simticks");
    ASSERT_EQ(held.size(), 2u) << run.out;
    EXPECT_EQ(held[0], held[1]);
    if (!GetParam()) {
        EXPECT_NE(run.out.find("dialog \"Ann\" buttons 2 message \"Ann can't find a way there.\"\n"), std::string::npos)
            << run.out;
    } else {
        // In the window it stands in the middle of the frame: a grey box,
        // pale letters on it and a green button.
        const std::optional<platform::Image> image = platform::ReadPngFile(png);
        ASSERT_TRUE(image);
        EXPECT_TRUE(tova_test::MessageBoxShown(*image));
    }

    // Read (its button pressed), the day goes on.
    const tova_test::ProgramRun read =
        Play(GetParam(), WalledIn() + order + "answer 2\nticks 60\nprint simticks\n", switches);
    ASSERT_EQ(read.code, 0) << read.err;
    const std::vector<std::string> after = StateValues(read.out, "simticks");
    ASSERT_EQ(after.size(), 3u) << read.out;
    EXPECT_GT(std::stoi(after[2]), std::stoi(after[1]));
}

INSTANTIATE_TEST_SUITE_P(Play, TovaOrderFailure, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InARealWindow") : std::string("Headless");
                         });

}  // namespace
