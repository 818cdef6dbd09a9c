// The view follows the selected person only while the options' auto-centre
// is on: on starter lot 1 the selected person is sent across the lot, and the
// view's centre moves after them with the option on and stays with it off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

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

}  // namespace
