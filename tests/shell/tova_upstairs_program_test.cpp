// The player's "Go here" onto the upper storey in the game: on starter lot 3
// (two storeys and stairs) the view goes upstairs, a click on a floor tile
// there (on that storey's plane) offers the walk, and the selected person
// climbs the stairs and stands on that tile on level 2 while the view stays
// on the storey chosen.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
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

// A click on the upper storey reaches only what stands up there: over the
// kitchen's fridge and chairs below, and on the floor by the
// stairs' head, the upper floor's tiles offer the walk; the same tiles with
// the ground floor in view offer what stands on them.
TEST_F(TovaUpstairsProgram, AClickUpstairsOffersNothingOfTheFloorBelow) {
    struct Case {
        int x, y, level;
        const char* pie;
    };
    const Case cases[] = {
        {4, 4, 2, "\"Go here\""},  {6, 6, 2, "\"Go here\""},  {7, 7, 2, "\"Go here\""},
        {4, 7, 2, "\"Go here\""},  {10, 8, 2, "\"Go here\""}, {11, 8, 2, "\"Go here\""},
        {12, 10, 2, "\"Go here\""}, {7, 7, 1, "\"Sit\""},      {4, 4, 1, "\"Have a snack\" \"Have a meal\""},
        {6, 6, 1, "\"Sit\""},
    };
    std::string script = "ticks 5\npress face0\n";
    int shown = 1;
    for (const Case& c : cases) {
        if (c.level != shown) script += c.level == 2 ? "key pageup\nticks 2\n" : "key pagedown\nticks 2\n";
        shown = c.level;
        script += "print level\ntileclick " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                  std::to_string(c.level) + "\nticks 3\nprint pie\nkey esc\nticks 2\n";
    }
    const tova_test::ProgramRun run = PlayScript(script, {"-house:3", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> levels = LinesStartingWith(run.out, "state level ");
    const std::vector<std::string> pies = LinesStartingWith(run.out, "state pie ");
    ASSERT_EQ(levels.size(), std::size(cases)) << run.out;
    ASSERT_EQ(pies.size(), std::size(cases)) << run.out;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "tile " << c.x << "," << c.y << " on level " << c.level);
        EXPECT_EQ(levels[i], "state level " + std::to_string(c.level));
        EXPECT_EQ(pies[i], std::string("state pie ") + c.pie);
    }
}

// Selecting someone downstairs while the upper storey shows takes the view
// down to them, and the control panel's storey with it: the storey printed,
// the one shown and the one clicked on stay one. Upstairs again, the tiles
// by the stairs' head offer the walk, not the kitchen chair drawn there
// downstairs.
TEST_F(TovaUpstairsProgram, TheViewFollowingAPersonDownTakesThePanelsStoreyAlong) {
    const std::string script = "ticks 5\nkey pageup\nticks 2\nprint level\npress face1\nticks 10\nprint level\n"
                               "tileclick 7 7 1\nticks 3\nprint pie\nkey esc\nticks 2\n"
                               "key pageup\nticks 2\nprint level\ntileclick 11 8 2\nticks 3\nprint pie\nkey esc\nticks 2\n"
                               "tileclick 10 8 2\nticks 3\nprint pie\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:3", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(WithoutStartupSteps(run.out)
                  .find("state level 2\nstate level 1\nstate pie \"Sit\"\nstate level 2\nstate pie \"Go here\"\n"
                        "state pie \"Go here\"\n"),
              std::string::npos)
        << run.out;
}

// The upper storey of lot 3 as a player first sees it: the view goes up a
// storey, the walls go down and the view comes closer over the house. The
// bedrooms show their four beds, lamps, the bookcase and the plant on the
// upper floor, the storey below standing under it with its walls up.
TEST_F(TovaUpstairsProgram, TheUpperStoreyOfLotThreeShowsItsBedrooms) {
    std::string script = "ticks 5\nkey pageup\npress wallsdown\npress zoomin\n";
    // The arrow keys bring the house to the middle of the view.
    for (const char* arrow : {"up", "up", "up", "up", "right"}) script += std::string("key ") + arrow + "\n";
    script += "ticks 3\nprint level\nprint wallmode\nprint zoom\nprint viewcentre\n";
    const std::string png = (mScratch / "upstairs.png").string();
    const tova_test::ProgramRun run = PlayScript(script, {"-house:3", "-shadows", "off", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(WithoutStartupSteps(run.out),
              "state level 2\nstate wallmode 2\nstate zoom 2\nstate viewcentre 13 11\n");
    std::optional<platform::Image> image = platform::ReadPngFile(png);
    ASSERT_TRUE(image);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "shell/golden/tova_house3_upstairs.png"));
}

}  // namespace
