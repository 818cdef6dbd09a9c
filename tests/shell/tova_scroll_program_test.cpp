// Scrolling the lot in the game: the arrow keys move the view a tile's width
// at a time, the pointer resting at a screen edge scrolls towards that edge,
// a drag with the right button scrolls away from where it went down, and a
// right click centres the view on the tile clicked. Only the player's (the
// script's) own pointer and keys scroll: a game whose pointer never came
// over the window stays where it opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

struct Centre {
    int x = -1, y = -1;
    bool operator==(const Centre&) const = default;
};

class TovaScrollProgram : public tova_test::TovaScriptTest {
protected:
    // The house these were written on: the fixture's lot 5
    // (support/FixtureLots.h).
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots({5}));
    }

    // Plays the script on lot 5 at 800x600 in build mode (live mode's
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

// A quarter turn either way at the closest zoom keeps the tile at the
// view's centre there, also after the view was scrolled off the lot's middle.
TEST_F(TovaScrollProgram, ATurnKeepsTheTileAtTheCentre) {
    const std::vector<Centre> centres =
        Centres("key left\nticks 2\nkey up\nticks 30\nprint viewcentre\n"
                "char .\nticks 3\nprint viewcentre\nchar .\nticks 3\nprint viewcentre\n"
                "char ,\nticks 3\nprint viewcentre\nchar ,\nticks 3\nchar ,\nticks 3\nprint viewcentre\n");
    ASSERT_EQ(centres.size(), 5u) << mOut;
    ASSERT_NE(centres[0].x, -1) << "the view opens on the lot\n" << mOut;
    for (size_t i = 1; i < centres.size(); ++i) EXPECT_EQ(centres[i], centres[0]) << "turn " << i << "\n" << mOut;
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

// While a right-drag scrolls the view the floor tool's preview stays where
// it was (the tool gets no hover); once the drag ends the pointer is the
// tool's again.
TEST_F(TovaScrollProgram, TheToolDoesNotHoverWhileTheViewScrolls) {
    const tova_test::ProgramRun run = PlayScript(
        "ticks 5\nkey f3\nticks 2\nchar ++\nticks 3\npress tool69\nticks 5\npress build1\nticks 5\nprint hash\n"
        "move 300 250\nticks 5\nprint hash\ndown right 300 250\nmove 400 250\nticks 5\nprint hash\n"
        "up right 400 250\nticks 2\nmove 420 260\nticks 5\nprint hash\n",
        {"-house:5", "-r800x600"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> hashes = LinesStartingWith(run.out, "state hash ");
    ASSERT_EQ(hashes.size(), 4u) << run.out;
    EXPECT_NE(hashes[1], hashes[0]);  // the preview under the pointer
    EXPECT_EQ(hashes[2], hashes[1]);  // the drag moved the pointer: the preview stayed
    EXPECT_NE(hashes[3], hashes[2]);  // the drag over: the preview follows again
}

// While a right-drag scrolls the view its anchor mark stands where the button
// went down (the frame matches its golden); once the button is up it goes.
TEST_F(TovaScrollProgram, ARightDragShowsItsAnchorWhereItBeganUntilItEnds) {
    const std::string start = "ticks 5\nkey f3\nticks 2\nchar ++\nticks 3\nmove 300 250\ndown right 300 250\n"
                              "move 400 250\nticks 10\n";
    const std::string during = (mScratch / "during.png").string(), after = (mScratch / "after.png").string();
    tova_test::ProgramRun run = PlayScript(start, {"-house:5", "-r800x600", "-shadows", "off", "--dump", during});
    ASSERT_EQ(run.code, 0) << run.err;
    run = PlayScript(start + "up right 400 250\nticks 5\n", {"-house:5", "-r800x600", "-shadows", "off", "--dump", after});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::optional<platform::Image> shown = platform::ReadPngFile(during), gone = platform::ReadPngFile(after);
    ASSERT_TRUE(shown && gone);
    EXPECT_TRUE(tova_test::MatchesGolden(*shown, "shell/golden/tova_scroll_anchor.png"));
    // The mark's light centre dot, then the ground in its place.
    const auto light = [](const platform::Image& image, int32_t x, int32_t y) {
        const uint8_t* p = image.At(x, y);
        return p[0] > 200 && p[1] > 200 && p[2] > 180;
    };
    EXPECT_TRUE(light(*shown, 300, 250));
    int32_t lit = 0;
    for (int32_t y = 234; y <= 266; ++y)
        for (int32_t x = 284; x <= 316; ++x) lit += light(*gone, x, y);
    EXPECT_EQ(lit, 0);
}

// A right click on a person in live mode selects that person; in build mode
// the same click selects no one. The game is paused so the people stand
// still between the plays.
class TovaRightClickSelection : public tova_test::TovaScriptTest {
protected:
    static constexpr const char* kStart = "press speed0\nticks 5\n";
    std::string Play(const std::string& script) {
        const tova_test::ProgramRun run = PlayScript(kStart + script, {"-house:1", "-r800x600"});
        EXPECT_EQ(run.code, 0) << run.err;
        return run.out;
    }
    static int Selected(const std::string& out, size_t from = 0) {
        int id = -1;
        const size_t at = out.find("state cheat selected ", from);
        if (at != std::string::npos) std::sscanf(out.c_str() + at, "state cheat selected %d", &id);
        return id;
    }
};

TEST_F(TovaRightClickSelection, ARightClickOnAPersonSelectsThemInLiveModeOnly) {
    // The lot's two residents: the one selected at start and the other.
    const std::string faces = Play("print cheat selected\npress face1\nticks 1\nprint cheat selected\n");
    const int first = Selected(faces), other = Selected(faces, faces.find("state cheat selected") + 1);
    ASSERT_GT(first, 0) << faces;
    ASSERT_GT(other, 0) << faces;
    ASSERT_NE(first, other) << faces;

    struct Case {
        const char* name;
        int target;          // whose body is clicked
        const char* before;  // lines before the click
        int selectedAfter;
    };
    const Case cases[] = {
        {"the other resident, live mode", other, "", other},
        {"the selected resident, live mode", first, "", first},
        {"the other resident, build mode", other, "key f3\nticks 2\n", first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string boxOut = Play(std::string(c.before) + "print objectrect " + std::to_string(c.target) + "\n");
        int l = 0, t = 0, r = 0, b = 0;
        const size_t at = boxOut.find("state objectrect ");
        ASSERT_NE(at, std::string::npos) << boxOut;
        ASSERT_EQ(std::sscanf(boxOut.c_str() + at, "state objectrect %*d %d %d %d %d", &l, &t, &r, &b), 4) << boxOut;
        // The middle of the body, a third of the way down (the chest).
        const std::string point = std::to_string((l + r) / 2) + " " + std::to_string(t + (b - t) / 3);
        const std::string out =
            Play(std::string(c.before) + "move " + point + "\nticks 2\nrclick " + point + "\nticks 2\nprint cheat selected\n");
        EXPECT_EQ(Selected(out), c.selectedAfter) << out;
    }
}

}  // namespace
