/*
 * These tests run a pop-up menu of three rows modally and check which command it returns for mouse
 * and keyboard input. The fixture's Track places the box, waits until it has been drawn, lets the
 * test act on it directly and hands back the result, where 0 means nothing was chosen. One last
 * test uses a box without a modal run to check its labels, width and placing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "WinTestHarness.h"
#include "simulation/MenuWrap.h"
#include "ui/controls/cGZWinPopupMenu.h"

namespace {

using namespace tova_test;

class PopupMenu : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // The items cover the three kinds of row. "Wave" has no number and gives command 1, "-" is
        // a separator that cannot be chosen, and the tag in front of "Dance" sets its command to
        // 40 without showing in the label.
        menu.AddItemText("Wave");
        menu.AddItemText("-");
        menu.AddItemText("[[itemnum=40]]Dance");
    }
    // Runs the menu modally at (x, y); `during` acts on it once it shows.
    int32_t Track(int32_t x, int32_t y, const std::function<void(cGZWinPopupMenu&)>& during) {
        // The box is placed before it runs and is held within the root's area. It outlives DoModal
        // and is destroyed here, so tests must not keep the reference they are given.
        auto* box = new cGZWinPopupMenu(menu, &font);
        box->PlaceAt(x, y, root->GetArea());
        int frame = 0;
        screen->afterFrame = [&] {
            // `during` runs once only, on the second frame. A menu that closed earlier would
            // return a result no test had caused, which the frame count below catches.
            if (++frame == 2) during(*box);
        };
        const int32_t result = mgr->DoModal(root, box);
        screen->afterFrame = nullptr;
        EXPECT_GE(frame, 2) << "the menu never showed";
        mgr->DestroyWin(box);
        return result;
    }
    // A point in the middle of a row, in the box's own coordinates.
    static int32_t RowY(const cGZWinPopupMenu& box, int32_t row) {
        // The lower edge of a row is the top of the next, so for the last row this asks for the
        // top of the row after it.
        return box.RowTop(row) + (box.RowTop(row + 1) - box.RowTop(row)) / 2;
    }
    FakeFont font;
    MenuWrap menu;
};

TEST_F(PopupMenu, AClickOnARowChoosesItsCommandAndElsewhereNothing) {
    struct Case {
        const char* what;
        int32_t row;  // -1: below the rows
        int32_t command;
    };
    const Case cases[] = {{"the first row", 0, 1}, {"the separator", 1, 0}, {"a numbered item", 2, 40},
                          {"below the rows", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t command = Track(20, 30, [&](cGZWinPopupMenu& box) {
            // Five pixels under the box's lower edge, where there is no row to light up or choose.
            const int32_t y = c.row >= 0 ? RowY(box, c.row) : box.Height() + 5;
            box.OnMouseMove(10, y, 0);
            EXPECT_EQ(box.GetHighlight(), c.command != 0 ? c.row : -1) << "only rows that can be chosen light up";
            box.OnLButtonDown(10, y, 0);
            box.OnLButtonUp(10, y, 0);
        });
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(mgr->GetModal(), nullptr);
    }
}

// The menu opens at the pointer on a press: letting go of that press, off
// the rows, keeps it open; dragging onto a row and letting go there chooses.
TEST_F(PopupMenu, TheReleaseOfTheOpeningPressKeepsTheMenuOpen) {
    EXPECT_EQ(Track(20, 30,
                    [this](cGZWinPopupMenu& box) {
                        // The point (0, 0) is the box's corner, outside the rows. No press came
                        // before it inside the box, so it stands for letting go of the press that
                        // opened the menu.
                        box.OnLButtonUp(0, 0, 0);
                        EXPECT_EQ(mgr->GetModal(), &box) << "still open";
                        box.OnLButtonDown(10, RowY(box, 2), 0);
                        box.OnLButtonUp(10, RowY(box, 2), 0);
                    }),
              40);
    // No press is sent first: the release alone chooses row 0, as at the end of a drag that began
    // outside the menu.
    EXPECT_EQ(Track(20, 30, [](cGZWinPopupMenu& box) { box.OnLButtonUp(10, RowY(box, 0), 0); }), 1)
        << "a release on a row chooses it";
}

TEST_F(PopupMenu, KeysMoveOverTheSeparatorEnterChoosesAndEscapeCancels) {
    // The two uses of 40 are unrelated: as a key it is the down arrow, as a result it is the
    // command of "Dance". The second step goes from row 0 to row 2, and Enter chooses what is lit.
    EXPECT_EQ(Track(20, 30,
                    [](cGZWinPopupMenu& box) {
                        box.OnKeyDown(40, 0);  // down: the first row
                        box.OnKeyDown(40, 0);  // down again: past the separator
                        EXPECT_EQ(box.GetHighlight(), 2);
                        box.OnKeyDown(13, 0);
                    }),
              40);
    EXPECT_EQ(Track(20, 30,
                    [](cGZWinPopupMenu& box) {
                        box.OnKeyDown(40, 0);
                        // Row 0 is lit by now, yet Escape returns 0 and not that row's command 1.
                        box.OnKeyDown(27, 0);
                    }),
              0);
}

TEST_F(PopupMenu, TheBoxListsTheLabelsAndStaysOnTheScreen) {
    // This box lives on the stack and is never given to a parent, so it must not go through
    // DestroyWin.
    cGZWinPopupMenu box(menu, &font);
    ASSERT_EQ(box.GetRowCount(), 3);
    EXPECT_EQ(box.GetRowText(0), "Wave");
    EXPECT_EQ(box.GetRowText(2), "Dance");
    // The longest label is "Dance" with five letters. Counting its number tag too would make the
    // box far wider.
    EXPECT_EQ(box.Width(), 5 * FakeFont::kAdvance + 2 * cGZWinPopupMenu::kPadding) << "as wide as the longest label";
    const cRZRect screenArea{0, 0, 640, 480};
    // The box would run over the right and lower edges from here, so it is moved back until it
    // touches both. With room enough, as at (100, 50), its top left corner stays at the point.
    box.PlaceAt(630, 470, screenArea);
    EXPECT_EQ(box.GetArea().right, 640);
    EXPECT_EQ(box.GetArea().bottom, 480);
    box.PlaceAt(100, 50, screenArea);
    EXPECT_EQ(box.GetArea().left, 100);
    EXPECT_EQ(box.GetArea().top, 50);
}

}  // namespace
