// A rug offers the selected person a use: bought (the round rug, the fifth
// of the decorations' page) and laid on the lot, a click on it offers a
// grown-up "Sit" and a child "Play"; either walks onto it and sits on the
// floor, and the child's fun rises as he plays. Lot 1's Ann (free will
// off, so that only the order moves her), lot 3's Sam. Played headless and
// again in a real window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaRug : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // The rug bought and laid on the tile, back in live mode with the walls
    // down and the person on the face button selected.
    static std::string Laid(const std::string& tile, int face) {
        return "ticks 5\nkey f2\nticks 3\npress cat7\nticks 2\npress item4\nticks 3\ntilemove " + tile +
               "\nticks 2\ntileclick " + tile + "\nticks 30\nprint funds\nprint objects\nkey f1\nticks 3\n"
               "press wallsdown\nticks 3\npress face" + std::to_string(face) + "\nticks 2\n";
    }

    // The fun field of the motive bars (hunger, energy, comfort, fun, ...).
    static int Fun(const std::string& bars) {
        std::istringstream in(bars);
        int v = 0;
        for (int n = 0; n < 4; ++n) in >> v;
        return v;
    }
};

TEST_P(TovaRug, ARugOffersAGrownUpASeatAndAChildPlay) {
    const struct {
        const char* lot;
        const char* tile;
        int face;
        const char* entry;
        const char* skill;
    } cases[] = {
        {"1", "6 8", 0, "\"Sit\"", "a2o-sittingfloorloop"},
        {"3", "16 16", 3, "\"Play\"", "c2o-sittingfloorloop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("lot ") + c.lot);
        const std::vector<std::string> switches = {std::string("-house:") + c.lot, "-freewill", "off",
                                                   "-reportassets"};
        // The rug is the lot's newest object: where it is drawn.
        const std::string find = Laid(c.tile, c.face);
        const tova_test::ProgramRun laid = Play(GetParam(), find, switches);
        ASSERT_EQ(laid.code, 0) << laid.err;
        const std::vector<std::string> objects = StateValues(laid.out, "objects");
        ASSERT_EQ(objects.size(), 1u) << laid.out;
        EXPECT_EQ(StateValues(laid.out, "funds"), std::vector<std::string>{"$19,920"}) << "the rug's $80 paid";
        const std::string rug = objects[0];
        const tova_test::ProgramRun found = Play(GetParam(), find + "print objectpoint " + rug + "\n", switches);
        ASSERT_EQ(found.code, 0) << found.err;
        const std::vector<std::string> points = StateValues(found.out, "objectpoint");
        ASSERT_EQ(points.size(), 1u) << found.out;
        const std::string at = points[0].substr(points[0].find(' ') + 1);
        ASSERT_NE(at, "none") << "the rug is drawn";

        const std::string order = "move " + at + "\nticks 2\nclick " + at + "\nticks 2\nprint pie\npress pie0\n";
        const tova_test::ProgramRun run =
            Play(GetParam(),
                 find + order + "run 1500\nticks 2\nprint action\nprint skill\nprint motives\nrun 300\nticks 2\n" +
                     "print skill\nprint motives\nprint errors\n",
                 switches);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(StateValues(run.out, "pie"), std::vector<std::string>{c.entry});
        const std::vector<std::string> action = StateValues(run.out, "action");
        ASSERT_EQ(action.size(), 1u) << run.out;
        EXPECT_EQ(action[0], std::string("\"Round Rug\" ") + c.entry);
        EXPECT_EQ(StateValues(run.out, "skill"), std::vector<std::string>(2, c.skill)) << "seated on the floor";
        EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
        // Every animation the use plays is one the rug names (-reportassets
        // would box a blank one).
        EXPECT_EQ(run.out.find("\"Missing Assets\""), std::string::npos) << run.out;
        if (c.face == 3) {
            const std::vector<std::string> bars = StateValues(run.out, "motives");
            ASSERT_EQ(bars.size(), 2u) << run.out;
            EXPECT_GT(Fun(bars[1]), Fun(bars[0])) << "the child's fun rises as he plays";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Play, TovaRug, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("InARealWindow") : std::string("Headless");
});

}  // namespace
