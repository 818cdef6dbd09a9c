// A click on the selected person's portrait brings the view to that person
// at every turn of the view: starter lot 1 zoomed in, turned, the portrait
// pressed twice (the first press selects, the second centres), and the
// view's centre tile lands within two tiles of the person's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

class TovaPortraitTurn : public tova_test::TovaScriptTest {};

TEST_F(TovaPortraitTurn, ThePortraitCentresOnThePersonAtEveryTurn) {
    for (int rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE("rotation " + std::to_string(rotation));
        const std::string script = "ticks 30\npress speed0\npress zoomin\nticks 5\nconsole rotation " +
                                   std::to_string(rotation) +
                                   "\nticks 5\nprint rotation\nprint persontile\npress face0\nticks 5\npress "
                                   "face0\nticks 60\nprint viewcentre\n";
        const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(LinesStartingWith(run.out, "state rotation " + std::to_string(rotation)).size(), 1u) << run.out;
        const std::vector<std::string> person = LinesStartingWith(run.out, "state persontile ");
        const std::vector<std::string> centre = LinesStartingWith(run.out, "state viewcentre ");
        ASSERT_EQ(person.size(), 1u) << run.out;
        ASSERT_EQ(centre.size(), 1u) << run.out;
        int px = 0, py = 0, level = 0, cx = 0, cy = 0;
        ASSERT_EQ(std::sscanf(person[0].c_str(), "state persontile %d %d %d", &px, &py, &level), 3) << run.out;
        ASSERT_EQ(std::sscanf(centre[0].c_str(), "state viewcentre %d %d", &cx, &cy), 2)
            << "the view's centre is on the lot\n" << run.out;
        EXPECT_LE(std::abs(cx - px), 2) << run.out;
        EXPECT_LE(std::abs(cy - py), 2) << run.out;
    }
}

}  // namespace
