// A pie choice made with Shift held queues the order once and keeps the
// menu open: no refusal follows the one click, no crossed-out balloon and
// no error sound. The same entry chosen again with Shift is a second order
// of the same thing, which the person refuses. Lot 5 (the Larks), the
// fridge on tile (3, 3), the people's own choices off and the game paused
// so that nothing but the orders moves the queue. Played headless and again
// in a real window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaShiftChoice : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // The first entry chosen with Shift held, then what it left.
    static std::string ShiftChoice() {
        return "hold shift\npress pie0\nrelease shift\nticks 20\nprint queue\nprint balloon selected\nprint events\n"
               "print pie\n";
    }
};

TEST_P(TovaShiftChoice, OneClickIsOneOrderAndTheMenuStays) {
    const std::string script = "ticks 5\npress speed0\ntilemove 3 3\nticks 2\ntileclick 3 3\nticks 2\n" +
                               ShiftChoice() + ShiftChoice() + "key esc\nticks 5\nprint pie\n";
    const tova_test::ProgramRun run = Play(GetParam(), script, {"-house:5", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "queue"), std::vector<std::string>(2, "\"Have a snack\"")) << run.out;
    const std::vector<std::string> balloons = StateValues(run.out, "balloon");
    ASSERT_EQ(balloons.size(), 2u) << run.out;
    EXPECT_EQ(balloons[0], "selected none") << "the first choice is taken without a refusal";
    EXPECT_EQ(balloons[1].rfind("selected 0 101x ", 0), 0u) << "the second is refused: " << balloons[1];
    const std::vector<std::string> events = StateValues(run.out, "events");
    ASSERT_EQ(events.size(), 2u) << run.out;
    EXPECT_NE(events[0].find("UI_queued played"), std::string::npos) << events[0];
    EXPECT_EQ(events[0].find("UI_error"), std::string::npos) << events[0];
    EXPECT_NE(events[1].find("UI_error played"), std::string::npos) << events[1];
    EXPECT_EQ(StateValues(run.out, "pie"),
              (std::vector<std::string>{"\"Have a snack\" \"Have a meal\"", "\"Have a snack\" \"Have a meal\"", "none"}))
        << "open after each Shift choice, closed by Esc";
}

INSTANTIATE_TEST_SUITE_P(Play, TovaShiftChoice, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
