// A script's tile steps name the lot's tiles whichever way the view is
// turned: on lot 1 `tileclick 7 13` is the mailbox at each of the four
// turns, its menu offering to pay the bills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

class TovaTileStepsTurned : public tova_test::TovaScriptTest {};

TEST_F(TovaTileStepsTurned, TileclickFindsTheMailboxAtEveryTurn) {
    std::string script = "ticks 10\n";
    std::string expected;
    for (int rotation = 0; rotation < 4; ++rotation) {
        script += "tileclick 7 13\nticks 5\nprint rotation\nprint pie\nkey esc\nticks 3\npress rotateright\nticks 3\n";
        expected += "state rotation " + std::to_string(rotation) + "\nstate pie \"Pay bills\"\n";
    }
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string states;
    for (const std::string& line : LinesStartingWith(run.out, "state ")) states += line + "\n";
    EXPECT_EQ(states, expected);
}

}  // namespace
