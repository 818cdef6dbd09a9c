// Four "Go here" orders queued in a room, two of them onto the same tile
// twice over: every one is walked in turn, none is dropped, and nothing is
// left running. Starter lot 1 (the Smiths), the bedroom and bath on the
// right; Ann first walks to (9, 5), then is sent to (10, 8), (11, 9),
// (10, 8) and (11, 9). Before, the second order onto a tile took the first
// order's marker, which went when the first walk ended: the order was
// dropped as gone and the next walk stood still behind the message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaGoHere : public tova_test::TovaScriptTest {
protected:
    static std::string Order(int x, int y) {
        const std::string tile = std::to_string(x) + " " + std::to_string(y);
        return "tileclick " + tile + "\nticks 3\nprint pie\npress pie0\nticks 2\n";
    }
};

TEST_F(TovaGoHere, FourOrdersInARoomTwiceOntoTheSameTilesAreAllWalked) {
    std::string script = "ticks 5\nconsole autonomy 0\n" + Order(9, 5) + "run 2000\nprint persontile\n";
    for (const auto& [x, y] : {std::pair{10, 8}, {11, 9}, {10, 8}, {11, 9}}) script += Order(x, y);
    script += "print queue\n";
    // Where she stands every 50 ticks while the orders are walked.
    for (int n = 0; n < 40; ++n) script += "run 50\nprint persontile\n";
    script += "print action\nprint queue\nprint errors\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "pie"), std::vector<std::string>(5, "\"Go here\""));
    EXPECT_EQ(StateValues(run.out, "queue").front(), "\"Go here\" \"Go here\" \"Go here\"") << "one walks, three wait";
    EXPECT_EQ(run.out.find("dialog "), std::string::npos) << "no order is dropped: " << run.out;
    // The tiles she stood on, each stay once: the four orders' tiles come in
    // their order.
    std::vector<std::string> stays;
    for (const std::string& tile : StateValues(run.out, "persontile"))
        if (stays.empty() || stays.back() != tile) stays.push_back(tile);
    const std::vector<std::string> ordered = {"10 8 1", "11 9 1", "10 8 1", "11 9 1"};
    size_t reached = 0;
    for (const std::string& tile : stays)
        if (reached < ordered.size() && tile == ordered[reached]) ++reached;
    EXPECT_EQ(reached, ordered.size()) << run.out;
    EXPECT_EQ(stays.back(), "11 9 1");
    EXPECT_EQ(StateValues(run.out, "action").back(), "none") << "nothing left running";
    EXPECT_EQ(StateValues(run.out, "queue").back(), "none");
    EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
}

}  // namespace
