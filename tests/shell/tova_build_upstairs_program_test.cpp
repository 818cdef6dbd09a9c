// A player builds a second storey on starter lot 1 and a resident walks up
// to it: in build mode, upstairs, the walls tool raises a room over the
// bedroom, the floor tool floors it and a landing outside it, the windows
// tool puts a window into the new room's front wall and the doors tool an
// archway into its side wall; downstairs the stairs tool sets a staircase,
// turned a quarter with '.', against the house below the landing. Back in
// live mode "Go here" on a tile of the new room takes the selected person
// up the new stairs, and "Go here" in the garden brings it down again. The
// lot saved so and opened again takes the person up the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

class TovaBuildUpstairs : public tova_test::TovaScriptTest {};

// The person's tile every few frames while a walk may last.
std::string Track(int samples) {
    std::string lines;
    for (int i = 0; i < samples; ++i) lines += "run 4\nprint persontile\n";
    return lines;
}

// The index of the first line equal to `wanted` at or after `from`, or -1.
int FindLine(const std::vector<std::string>& lines, const std::string& wanted, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i] == wanted) return static_cast<int>(i);
    return -1;
}

TEST_F(TovaBuildUpstairs, AWindowAndStairsTheBuildToolPlacedTakeAPersonUpstairs) {
    // A drag between tile centres lays walls along the grid lines past the
    // centres: the room's corners are the points (8, 5) and (13, 11).
    const std::string build =
        "ticks 20\nprint funds\npress mode0\nticks 5\nkey pageup\nticks 3\nprint level\n"
        "press tool70\nticks 5\npress build0\nticks 5\n"
        "tiledrag 7 4 12 4 2\nticks 3\ntiledrag 12 4 12 10 2\nticks 3\n"
        "tiledrag 12 10 7 10 2\nticks 3\ntiledrag 7 10 7 4 2\nticks 3\n"
        "press tool69\nticks 5\npress build0\nticks 5\n"
        "tiledrag 8 5 12 10 2\nticks 5\ntiledrag 13 6 13 8 2\nticks 5\ntileclick 14 8 2\nticks 5\n"
        "print objects\npress tool72\nticks 5\npress build0\nticks 5\ntileclick 10 10 2\nticks 5\nprint objects\n"
        "press tool71\nticks 5\npress build0\nticks 5\ntileclick 13 7 2\nticks 5\nprint objects\n"
        "key pagedown\nticks 2\npress tool74\nticks 5\npress build0\nticks 5\n"
        "tilemove 14 10\nticks 3\nchar .\nticks 3\ntileclick 14 10\nticks 5\nprint objects\n"
        "press mode2\nticks 5\nprint funds\n";
    // The household chooses nothing for itself, so that only the player's
    // walks move the selected person; both go before the car pool comes.
    const std::string goUp = "press speed3\nticks 2\npress face0\nticks 2\nprint persontile\n"
                             "key pageup\nticks 2\nprint level\ntilemove 10 8 2\nticks 2\ntileclick 10 8 2\nticks 5\n"
                             "print pie\npress pie0\nticks 1\n" +
                             Track(16);
    const std::string walks = goUp +
                              "key pagedown\nticks 2\ntilemove 6 14\nticks 2\ntileclick 6 14\nticks 5\n"
                              "print pie\npress pie0\nticks 1\n" +
                              Track(16) + "print errors\nkey f5\nticks 3\npress optsave\nticks 5\n";
    const tova_test::ProgramRun run = PlayScript(build + walks, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> out = LinesStartingWith(run.out, "state ");
    const std::string all = WithoutStartupSteps(run.out);

    const std::vector<std::string> funds = LinesStartingWith(run.out, "state funds ");
    ASSERT_EQ(funds.size(), 2u) << all;
    EXPECT_NE(funds[0], funds[1]) << "the building was paid for\n" << all;
    const std::vector<std::string> levels = LinesStartingWith(run.out, "state level ");
    ASSERT_EQ(levels.size(), 2u) << all;
    EXPECT_EQ(levels[0], "state level 2") << "build mode works upstairs";
    EXPECT_EQ(levels[1], "state level 2") << "the lot has an upper storey now";

    // Each of the window, the archway and the staircase came onto the lot.
    const std::vector<std::string> counts = LinesStartingWith(run.out, "state objects ");
    ASSERT_EQ(counts.size(), 4u) << all;
    for (size_t i = 1; i < counts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(std::stol(counts[i].substr(14)), std::stol(counts[i - 1].substr(14))) << all;
    }

    const std::vector<std::string> pies = LinesStartingWith(run.out, "state pie ");
    ASSERT_EQ(pies.size(), 2u) << all;
    for (const std::string& pie : pies) EXPECT_EQ(pie, "state pie \"Go here\"") << all;

    const std::vector<std::string> tiles = LinesStartingWith(run.out, "state persontile ");
    ASSERT_EQ(tiles.size(), 33u) << all;
    EXPECT_EQ(tiles[0].back(), '1') << "the walk starts on the ground\n" << all;
    const int up = FindLine(tiles, "state persontile 10 8 2");
    ASSERT_GT(up, 0) << "the person reaches the new room upstairs\n" << all;
    EXPECT_LE(up, 16) << "before it is sent down\n" << all;
    const int down = FindLine(tiles, "state persontile 6 14 1", static_cast<size_t>(up));
    EXPECT_GT(down, 16) << "the person comes down to the garden\n" << all;
    // On the way down it passes the staircase: its head upstairs, or its
    // foot's tile below when a rested person's quicker steps carry it past
    // the head between two samples.
    bool landing = false;
    for (int i = 17; i < down; ++i)
        landing = landing || tiles[static_cast<size_t>(i)] == "state persontile 14 8 2" ||
                  tiles[static_cast<size_t>(i)] == "state persontile 14 10 1";
    EXPECT_TRUE(landing) << "down by the stairs\n" << all;
    EXPECT_EQ(out.back(), "state errors 0") << all;

    // Saved and opened again: the staircase still joins the storeys.
    const tova_test::ProgramRun again = PlayScript(goUp, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(again.code, 0) << again.err;
    const std::vector<std::string> reloaded = LinesStartingWith(again.out, "state persontile ");
    ASSERT_EQ(reloaded.size(), 17u) << again.out;
    EXPECT_EQ(reloaded[0], "state persontile 6 14 1") << "where the save left the person\n" << again.out;
    EXPECT_GT(FindLine(reloaded, "state persontile 10 8 2"), 0) << "up the saved stairs\n" << again.out;
}

}  // namespace
