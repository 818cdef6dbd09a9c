// Scrolling the lot in the game: the arrow keys move the view a tile's width
// at a time, the pointer resting at a screen edge scrolls towards that edge,
// a drag with the right button scrolls away from where it went down, and a
// right click centres the view on the tile clicked. Only the player's (the
// script's) own pointer and keys scroll: a game whose pointer never came
// over the window stays where it opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

struct Centre {
    int x = -1, y = -1;
    bool operator==(const Centre&) const = default;
};

class TovaScrollProgram : public tova_test::TovaScriptTest {
protected:
    // Plays the script on starter lot 5 at 800x600 in build mode (live mode's
    // camera follows the selected person) at the closest zoom (the whole lot
    // fits the screen farther out), and returns every "viewcentre" printed.
    std::vector<Centre> Centres(const std::string& script) {
        const tova_test::ProgramRun run =
            PlayScript("ticks 5\nkey f3\nticks 2\nchar ++\nticks 3\n" + script, {"-house:5", "-r800x600"});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<Centre> centres;
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            Centre c;
            if (std::sscanf(line.c_str(), "state viewcentre %d %d", &c.x, &c.y) == 2) centres.push_back(c);
            else if (line == "state viewcentre none") centres.push_back(c);
        }
        mOut = run.out;
        return centres;
    }
    std::string mOut;
};

// Screen x grows towards tile x - y, screen y towards tile x + y.
int ScreenRight(const Centre& from, const Centre& to) { return (to.x - to.y) - (from.x - from.y); }
int ScreenDown(const Centre& from, const Centre& to) { return (to.x + to.y) - (from.x + from.y); }

struct ScrollCase {
    const char* name;
    const char* input;  // script lines between two prints of the centre
    int right, down;    // the sign the view's centre moved on screen
};

TEST_F(TovaScrollProgram, EachWayOfScrollingMovesTheViewItsWay) {
    const ScrollCase cases[] = {
        {"left arrow", "key left\nticks 2\n", -1, 0},
        {"right arrow", "key right\nticks 2\n", 1, 0},
        {"up arrow", "key up\nkey up\nticks 2\n", 0, -1},
        {"down arrow", "key down\nkey down\nticks 2\n", 0, 1},
        {"pointer at the left edge", "move 0 300\nticks 120\nmove 400 300\n", -1, 0},
        {"pointer at the right edge", "move 799 300\nticks 120\nmove 400 300\n", 1, 0},
        {"pointer at the top edge", "move 400 0\nticks 120\nmove 400 300\n", 0, -1},
        // The right button dragged to the right looks further right.
        {"right drag", "move 300 250\ndown right 300 250\nmove 400 250\nticks 60\nup right 400 250\n", 1, 0},
        // A right click left of the middle centres the view there.
        {"right click", "move 250 250\nrclick 250 250\nticks 40\n", -1, 0},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Centre> centres = Centres(std::string("print viewcentre\n") + c.input +
                                                    "ticks 2\nprint viewcentre\nticks 30\nprint viewcentre\n");
        ASSERT_EQ(centres.size(), 3u) << mOut;
        ASSERT_NE(centres[0].x, -1) << "the view opens on the lot\n" << mOut;
        const int right = ScreenRight(centres[0], centres[1]), down = ScreenDown(centres[0], centres[1]);
        EXPECT_EQ(right > 0 ? 1 : right < 0 ? -1 : 0, c.right) << mOut;
        if (c.down != 0) EXPECT_EQ(down > 0 ? 1 : down < 0 ? -1 : 0, c.down) << mOut;
        // Once the input is over the view stays where it got to.
        EXPECT_EQ(centres[1], centres[2]) << mOut;
    }
}

TEST_F(TovaScrollProgram, TheOppositeArrowComesBackAndAPointerNeverSeenScrollsNothing) {
    const std::vector<Centre> centres = Centres(
        "print viewcentre\nticks 150\nprint viewcentre\nkey left\nticks 2\nkey right\nticks 2\n"
        "print viewcentre\nmove 400 300\nticks 150\nprint viewcentre\n");
    ASSERT_EQ(centres.size(), 4u) << mOut;
    EXPECT_EQ(centres[0], centres[1]) << "no pointer over the window: no edge\n" << mOut;
    EXPECT_EQ(centres[0], centres[2]) << mOut;
    EXPECT_EQ(centres[0], centres[3]) << "a pointer in the middle scrolls nothing\n" << mOut;
}

}  // namespace
