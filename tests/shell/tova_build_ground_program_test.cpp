// The ground the build journey (tests/journey/build_journey.py) builds on
// is never where lot 1's household stands. Build mode holds the people
// where they stood when it was chosen, and in a real window when that is
// depends on how fast the machine got there; a wall or a pool over a person
// is refused ("Something is in the way"). So the journey's room, from tile
// (2, 16) to (7, 21), and its pool, from (14, 16) to (16, 18), must go up
// whenever build mode is chosen in the household's first quarter of an hour
// of play. Headless, the game's clock moves 10 ms a frame: one game start
// plays the morning in steps of half a second, each row undone before the
// next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaBuildGround : public tova_test::TovaScriptTest {};

constexpr int kRows = 48;         // half a second of play each: 7:00 to past 7:17
constexpr int kStarterWalls = 46;  // lot 1's wall pieces
constexpr int kStarterPool = 12;   // and its pool's tiles

TEST_F(TovaBuildGround, TheJourneysRoomAndPoolGoUpWhereverTheHouseholdWalkedInItsFirstQuarterHour) {
    std::string script;
    for (int row = 0; row < kRows; ++row)
        script += "press mode2\nrun 50\npress mode0\nprint clock\n"
                  // The room by a Shift drag with the walls tool, then undone.
                  "press tool70\npress build0\nhold shift\ntiledrag 2 16 7 21\nrelease shift\n"
                  "print walls\npress undo\n"
                  // The pool, counted once its tool is put away, then undone.
                  "press tool68\npress build0\ntiledrag 14 16 16 18\npress tool70\n"
                  "print pool\npress undo\nprint walls\nprint pool\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> clock = StateValues(run.out, "clock");
    const std::vector<std::string> walls = StateValues(run.out, "walls");
    const std::vector<std::string> pool = StateValues(run.out, "pool");
    ASSERT_EQ(clock.size(), static_cast<size_t>(kRows)) << run.out;
    ASSERT_EQ(walls.size(), 2u * kRows) << run.out;
    ASSERT_EQ(pool.size(), 2u * kRows) << run.out;
    EXPECT_EQ(clock.front(), "0 07:00");
    EXPECT_GE(clock.back(), "0 07:15") << "the rows cover the first quarter of an hour";
    for (size_t row = 0; row < static_cast<size_t>(kRows); ++row) {
        // Twenty pieces round a room of five tiles by five; nine pool tiles.
        EXPECT_EQ(walls[2 * row], std::to_string(kStarterWalls + 20)) << "the room refused at " << clock[row];
        EXPECT_EQ(pool[2 * row], std::to_string(kStarterPool + 9)) << "the pool refused at " << clock[row];
        ASSERT_EQ(walls[2 * row + 1], std::to_string(kStarterWalls)) << "undone at " << clock[row];
        ASSERT_EQ(pool[2 * row + 1], std::to_string(kStarterPool)) << "undone at " << clock[row];
    }
}

}  // namespace
