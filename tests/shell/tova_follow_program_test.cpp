// The view follows the selected person only while the options' auto-centre
// is on: on starter lot 1 the selected person is sent across the lot, and the
// view's centre moves after them with the option on and stays with it off.
// The player's own scroll wins: after a right click the view stays where the
// player put it while the person walks on, until the player asks for the
// person again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"
#include "support/TovaWindowScriptTest.h"

namespace {

class TovaFollowProgram : public tova_test::TovaScriptTest {};

TEST_F(TovaFollowProgram, TheViewFollowsTheWalkerOnlyWithAutoCentreOn) {
    // "Go here" across the lawn from the whole lot's view, then zoomed in
    // (the zoom keeps the centre) for the walk.
    const std::string script =
        "ticks 30\nprint viewcentre\nprint option autocenter\ntileclick 14 16\nticks 2\nprint pie\npress pie0\n"
        "char +\nchar +\nticks 1500\nprint persontile\nprint viewcentre\n";
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "auto-centre on" : "auto-centre off");
        UseOwnDataRoot();
        const tova_test::ProgramRun run =
            PlayScript(script, {"-house:1", "-freewill", "off", "-autocenter", on ? "on" : "off"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> centres = LinesStartingWith(run.out, "state viewcentre ");
        ASSERT_EQ(centres.size(), 2u) << run.out;
        ASSERT_EQ(LinesStartingWith(run.out, "state option autocenter " + std::string(on ? "1" : "0")).size(), 1u)
            << run.out;
        ASSERT_EQ(LinesStartingWith(run.out, "state pie \"Go here\"").size(), 1u) << run.out;
        if (on)
            EXPECT_NE(centres[0], centres[1]) << "the view went after the walker\n" << run.out;
        else
            EXPECT_EQ(centres[0], centres[1]) << "the view stayed where the player left it\n" << run.out;
    }
}

class TovaFollowHeld : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TovaFollowHeld, ARightClickStopsTheFollowUntilThePlayerAsksForThePersonAgain) {
    // Zoomed in, the selected person sent across the lawn; mid-walk the
    // player right-clicks the house's far side, the walk goes on, then the
    // player clicks the person's own portrait.
    const std::string script =
        "ticks 30\npress zoomin\nticks 5\nprint face\ntileclick 14 16\nticks 2\nprint pie\npress pie0\n"
        "char +\nchar +\nticks 60\nmove 600 150\nrclick 600 150\nticks 80\nprint viewcentre\nprint persontile\n"
        "ticks 600\nprint viewcentre\nprint persontile\npress face0\nticks 80\nprint viewcentre\n";
    const tova_test::ProgramRun run = Play(GetParam(), script, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> states = States(run.out);
    ASSERT_EQ(states.size(), 7u) << run.out;
    ASSERT_EQ(states[0], "state face 0") << "the portrait clicked is the selected person's";
    ASSERT_EQ(states[1], "state pie \"Go here\"");
    int cx[3] = {}, cy[3] = {}, px[2] = {}, py[2] = {}, level = 0;
    ASSERT_EQ(std::sscanf(states[2].c_str(), "state viewcentre %d %d", &cx[0], &cy[0]), 2) << run.out;
    ASSERT_EQ(std::sscanf(states[3].c_str(), "state persontile %d %d %d", &px[0], &py[0], &level), 3) << run.out;
    ASSERT_EQ(std::sscanf(states[4].c_str(), "state viewcentre %d %d", &cx[1], &cy[1]), 2) << run.out;
    ASSERT_EQ(std::sscanf(states[5].c_str(), "state persontile %d %d %d", &px[1], &py[1], &level), 3) << run.out;
    ASSERT_EQ(std::sscanf(states[6].c_str(), "state viewcentre %d %d", &cx[2], &cy[2]), 2) << run.out;
    ASSERT_NE(px[0] * 100 + py[0], px[1] * 100 + py[1]) << "the person walked on after the click\n" << run.out;
    EXPECT_GE(std::abs(cx[0] - px[0]) + std::abs(cy[0] - py[0]), 4) << "the click took the view away\n" << run.out;
    EXPECT_EQ(cx[1], cx[0]) << "the view stays where the player's click put it\n" << run.out;
    EXPECT_EQ(cy[1], cy[0]) << "the view stays where the player's click put it\n" << run.out;
    EXPECT_LE(std::abs(cx[2] - px[1]) + std::abs(cy[2] - py[1]), 2) << "the portrait brings the person back\n"
                                                                     << run.out;
}

INSTANTIATE_TEST_SUITE_P(Play, TovaFollowHeld, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
