// The family album over the camera panel holds every click while it shows:
// on lot 1 two pictures are taken, the album opens, and clicks on the page
// buttons disabled at either end, on the album's own pages (left, right and
// wheel), and on the camera panel beside it leave the album at two pictures
// and open. Played headless and again in a real window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaAlbumModal : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TovaAlbumModal, ClicksOnTheOpenAlbumTakeNoPicture) {
    // The page buttons along the album's foot: first, previous, next, last.
    const std::string first = "click 212 476\nticks 2\n", previous = "click 254 476\nticks 2\n",
                      next = "click 293 476\nticks 2\n", last = "click 333 476\nticks 2\n";
    const std::string script =
        "ticks 5\nkey f4\nticks 3\nmove 300 300\nticks 2\nclick 300 300\nticks 3\nmove 320 300\nticks 2\n"
        "click 320 300\nticks 3\nprint album\npress cam4\nticks 5\nprint paneldialog\n" +
        // To the first page, where first and previous are disabled.
        first + previous + first + "print album\n" +
        // To the last page, where next and last are disabled.
        last + next + last + "print album\n" +
        // The camera panel's empty right margin and the album's own page.
        "click 770 560\nticks 2\nclick 400 140\nticks 2\nrclick 400 140\nticks 2\nwheel 400 140\nticks 2\n"
        "print album\nprint paneldialog\n";
    const tova_test::ProgramRun run = Play(GetParam(), script, {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(StateValues(run.out, "album"), std::vector<std::string>(4, "2")) << run.out;
    EXPECT_EQ(StateValues(run.out, "paneldialog"), std::vector<std::string>(2, "album")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Play, TovaAlbumModal, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
