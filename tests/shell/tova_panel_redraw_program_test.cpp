// The main view draws each frame only where it changed: a frame in which
// nothing on the screen changes draws no part of the control panel, and a
// value that changes draws its window again. What the screen shows after
// such frames is what a frame drawn whole shows: the help window, opened
// and closed, has every frame after it drawn whole, and with the pointer
// back where it was the rows of the screen the control panel draws (below
// the lot's strip) are the same to the pixel; the rest of the screen is the
// lot's, which the goldens hold. Headless and in a real window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TovaWindowScriptTest.h"

namespace {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(const Rect& r) const {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    bool Meets(const Rect& r) const {
        return r.left < right && left < r.right && r.top < bottom && top < r.bottom;
    }
};

class TovaPanelRedraw : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    tova_test::ProgramRun Run(const std::string& script, std::vector<std::string> switches) {
        UseOwnDataRoot();
        switches.push_back("--list");
        return GetParam() ? PlayInWindow(script, switches) : PlayScript(script, switches);
    }

    // Every value printed for the name, in order.
    static std::vector<std::string> Values(const std::string& out, const std::string& name) {
        std::vector<std::string> values;
        for (const std::string& line : LinesStartingWith(out, "state " + name + " "))
            values.push_back(line.substr(7 + name.size()));
        return values;
    }

    // The rectangles of a `redrawn` value ("none" has none).
    static std::vector<Rect> Rects(const std::string& value) {
        std::vector<Rect> rects;
        if (value == "none")
            return rects;
        std::stringstream list(value);
        for (std::string item; std::getline(list, item, ',');) {
            Rect r;
            std::stringstream(item) >> r.left >> r.top >> r.right >> r.bottom;
            rects.push_back(r);
        }
        return rects;
    }

    // A named window's place as --list gives it.
    static Rect Window(const std::string& out, const std::string& name) {
        Rect r{-1, -1, -1, -1};
        const std::vector<std::string> lines = LinesStartingWith(out, "window " + name + " ");
        if (!lines.empty())
            std::stringstream(lines.back().substr(8 + name.size())) >> r.left >> r.top >> r.right >> r.bottom;
        return r;
    }
};

// The control panel at 800 x 600: its window across the bottom (its top 50
// rows show the lot) and the view control's round end at its left, which
// reaches higher.
constexpr Rect kPanel{0, 450, 800, 600}, kViewControl{0, 416, 228, 600};
bool MeetsThePanel(const Rect& r) {
    return kPanel.Meets(r) || kViewControl.Meets(r);
}
// The pointer's place away from every window, and the help window opened
// and closed, after which every frame draws the whole view until the
// pointer comes back.
constexpr const char* kRest = "move 400 150\n";
constexpr const char* kDrawnWhole =
    "press help\nticks 10\npress dialogok\nticks 3\nmove 400 150\nticks 100\n";

TEST_P(TovaPanelRedraw, AFrameWhereNothingChangesDrawsNoPartOfThePanel) {
    struct Row {
        const char* name;
        const char* house;
        const char* lead;
    };
    // Build mode on the empty lot 2 is still; live mode on lot 1, paused
    // once the motives' trend arrows have settled (Room climbs to its
    // rooms' score for the first few seconds), still but for the selected
    // person's spinning arrow.
    const Row rows[] = {
        {"build mode, empty lot", "-house:2", "key f3\n"},
        {"live mode, paused", "-house:1", "ticks 300\npress speed0\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const tova_test::ProgramRun run = Run(std::string(kRest) + "ticks 30\n" + row.lead +
                                                  "ticks 200\nprint redrawn\nticks 5\nprint redrawn\n",
                                              {row.house});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> redrawn = Values(run.out, "redrawn");
        ASSERT_EQ(redrawn.size(), 2u) << run.out;
        ASSERT_NE(redrawn[1], "whole") << run.out;
        for (const Rect& r : Rects(redrawn[1]))
            EXPECT_FALSE(MeetsThePanel(r))
                << r.left << " " << r.top << " " << r.right << " " << r.bottom << "\n"
                << run.out;
    }
}

TEST_P(TovaPanelRedraw, AChangedValueIsDrawnAgainAndShowsAsAWholeFrameWould) {
    struct Row {
        const char* name;
        const char* value;  // the print that changes
        const char* lead;   // up to the first print of the value
        const char* change; // what changes it
        bool eachFrameByChanges;
    };
    const Row rows[] = {
        // The clock goes on in live mode: the view control, where it
        // shows, is drawn again, in frames that draw only their changes.
        {"the clock", "clock", "ticks 100\n", "ticks 200\n", true},
        // Five pieces of wall in the garden once build mode's banner has
        // gone: the funds go down by $50.
        {"the funds", "funds", "ticks 30\nkey f3\nticks 400\npress tool70\nticks 3\npress build0\nticks 3\n",
         "tiledrag 16 18 21 18\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string print = std::string("print ") + row.value + "\n";
        // Then in build mode (the motives' trend arrows go with the live
        // panel), its banner gone and everything still, the screen's
        // picture; the help window opened and closed, and still again,
        // the picture once more.
        const tova_test::ProgramRun run =
            Run(std::string(kRest) + row.lead + kRest + "ticks 20\n" + print + "print redrawn\n" +
                    row.change + kRest + "ticks 100\n" + print + "print redrawn\nkey f3\n" + kRest +
                    "ticks 400\nprint redrawn\nticks 3\nprint redrawn\nprint screenpicture 500\n" +
                    kDrawnWhole + "print redrawn\nticks 3\nprint redrawn\nprint screenpicture 500\n",
                {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> values = Values(run.out, row.value);
        ASSERT_EQ(values.size(), 2u) << run.out;
        EXPECT_NE(values[0], values[1]) << run.out;
        const std::vector<std::string> redrawn = Values(run.out, "redrawn");
        ASSERT_EQ(redrawn.size(), 6u) << run.out;
        if (row.eachFrameByChanges) {
            const Rect control = Window(run.out, "funds");
            ASSERT_GT(control.right, control.left) << run.out;
            ASSERT_NE(redrawn[1], "whole") << run.out;
            bool drawn = false;
            for (const Rect& r : Rects(redrawn[1]))
                drawn = drawn || r.Contains(control);
            EXPECT_TRUE(drawn) << redrawn[1];
        }
        // Still: nothing of the panel drawn (the selected person's arrow
        // spins on the lot).
        for (const size_t still : {size_t{3}, size_t{5}}) {
            ASSERT_NE(redrawn[still], "whole") << run.out;
            for (const Rect& r : Rects(redrawn[still]))
                EXPECT_FALSE(MeetsThePanel(r)) << redrawn[still];
        }
        // The help window's frames are drawn whole.
        EXPECT_EQ(redrawn[4], "whole") << run.out;
        const std::vector<std::string> screens = Values(run.out, "screenpicture");
        ASSERT_EQ(screens.size(), 2u) << run.out;
        EXPECT_EQ(screens[0], screens[1]) << "the screen after frames of changes only is the whole frame's\n"
                                          << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Play, TovaPanelRedraw, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Window" : "Headless";
                         });

} // namespace
