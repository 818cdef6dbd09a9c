// The player's "Go here" onto the upper storey in the game: on starter lot 3
// (two storeys and stairs) the view goes upstairs, a click on a floor tile
// there (on that storey's plane) offers the walk, and the selected person
// climbs the stairs and stands on that tile on level 2 while the view stays
// on the storey chosen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/TovaScriptTest.h"

namespace {

class TovaUpstairsProgram : public tova_test::TovaScriptTest {};

TEST_F(TovaUpstairsProgram, GoHereOnAnUpstairsTileTakesThePersonUpTheStairs) {
    std::string script = "ticks 5\npress face0\nprint persontile\nkey pageup\nticks 2\nprint level\n"
                         "tilemove 12 10\nticks 2\ntileclick 12 10 2\nticks 5\nprint pie\npress pie0\nticks 1\n"
                         "print queue\nticks 20\nprint level\n";
    // Where the person stands every 250 frames, for as long as a walk
    // through the house may take; nothing looks at the screen meanwhile.
    for (int i = 0; i < 24; ++i) script += "run 250\nprint persontile\n";
    // The household chooses nothing for itself: another resident's talk would
    // end the walk before it is up the stairs.
    const tova_test::ProgramRun run = PlayScript(script, {"-house:3", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = WithoutStartupSteps(run.out);
    ASSERT_EQ(out.rfind("state persontile 12 22 1\nstate level 2\nstate pie \"Go here\"\nstate queue \"Go here\"\n"
                        "state level 2\n",
                        0),
              0u)
        << "the person starts outside, the view upstairs stays upstairs and the click offers the walk\n"
        << out;
    bool downstairs = false, arrived = false;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("state persontile ", 0) != 0 || arrived) continue;
        if (line == "state persontile 12 10 2") arrived = true;
        else if (line.size() > 2 && line.compare(line.size() - 2, 2, " 1") == 0) downstairs = true;
    }
    EXPECT_TRUE(downstairs) << "the walk starts on the ground floor\n" << out;
    EXPECT_TRUE(arrived) << "the person reaches the clicked tile upstairs\n" << out;
}

}  // namespace
