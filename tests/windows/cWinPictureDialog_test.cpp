/*
 * Checks the layout arithmetic, screen placement and answer words of the picture dialog through
 * its static functions, without opening a window. PictureDialogInput builds a measurable fake
 * message and a row of equal buttons; Arrange turns that and a wanted width into rectangles, and
 * SearchWidth picks a width whose arrangement is then judged by its ratio. Place is fed a table of
 * screen cases. The answer word tests share the button labels, which are global, so whoever
 * changes them must put them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/cGZFrameWork.h"
#include "windows/cWinPictureDialog.h"

namespace {

using windows::cWinPictureDialog;

// A fixed-width font: 7 pixels a character, 15 a line, `chars` characters
// of message wrapped to whole lines.
cWinPictureDialog::ArrangeInput PictureDialogInput(int32_t chars, int32_t buttons) {
    // Both borders are 16. The expectations add a further 9 pixels of padding, which gives the 25
    // seen on each side of the content.
    cWinPictureDialog::ArrangeInput in;
    in.borderX = in.borderY = 16;
    for (int32_t i = 0; i < buttons; ++i) in.buttons.emplace_back(100, 24);
    // Captures chars by value because the function object outlives this call. The division rounds
    // up before multiplying by the line height: 70 characters are 490 pixels, so a width of 200
    // gives 3 lines, 45 high. The width must not be zero.
    in.messageHeight = [chars](int32_t width) { return (chars * 7 + width - 1) / width * 15; };
    return in;
}

TEST(PictureDialog, AMessageAloneIsAtLeastAHundredWideAndButtonsWidenIt) {
    const cWinPictureDialog::ArrangeInput bare = PictureDialogInput(10, 0);
    const cWinPictureDialog::Arrangement a = cWinPictureDialog::Arrange(bare, 40);
    EXPECT_EQ(a.message.right - a.message.left, 100);
    EXPECT_EQ(a.width, 100 + 2 * (16 + 9));
    // Three buttons need 3 x (100 + 30); the gap between them is even.
    const cWinPictureDialog::Arrangement b = cWinPictureDialog::Arrange(PictureDialogInput(10, 3), 40);
    EXPECT_EQ(b.message.right - b.message.left, 390);
    // An assertion rather than an expectation, since the lines below index the vector.
    ASSERT_EQ(b.buttons.size(), 3u);
    // The 390 pixels less 3 x 100 of buttons leave 90 for four gaps, 22 each after truncation. The
    // first button therefore starts at 25 + 22 = 47 and the next one 100 + 22 further on.
    EXPECT_EQ(b.buttons[0].first, 25 + 22);
    EXPECT_EQ(b.buttons[1].first - b.buttons[0].first, 122);
    EXPECT_EQ(b.buttons[0].second, b.message.bottom + 18);
    EXPECT_EQ(b.height, b.buttons[0].second + 24 + 9 + 16);
}

TEST(PictureDialog, ATitleAndATextFieldStackAboveTheButtons) {
    cWinPictureDialog::ArrangeInput in = PictureDialogInput(70, 1);
    in.titleWidth = 60;
    in.titleHeight = 15;
    in.textField = true;
    const cWinPictureDialog::Arrangement a = cWinPictureDialog::Arrange(in, 200);
    EXPECT_EQ(a.titleTop, 25);
    // The title is centred over the message, which keeps the requested 200 because one button
    // needs only 130: 25 + 70 = 95.
    EXPECT_EQ(a.titleLeft, 25 + (200 - 60) / 2);
    EXPECT_EQ(a.message.top, 25 + 15 + 18);
    EXPECT_EQ(a.textField.top, a.message.bottom + 9);
    EXPECT_EQ(a.textField.bottom - a.textField.top, 36);
    EXPECT_EQ(a.buttons[0].second, a.textField.bottom + 27);
}

TEST(PictureDialog, TheWidthSearchComesNearTwiceAsWideAsHigh) {
    for (const int32_t chars : {300, 1200}) {
        SCOPED_TRACE(chars);
        const cWinPictureDialog::ArrangeInput in = PictureDialogInput(chars, 2);
        const int32_t width = cWinPictureDialog::SearchWidth(in, 300 - 2 * 25);
        // Message height changes in whole 15-pixel lines, so the ratio moves in jumps and cannot
        // be expected to hit 2 exactly.
        const float ratio = cWinPictureDialog::Arrange(in, width).Ratio();
        // Within what 20-pixel bisection steps allow of the aim, and no
        // worse than its neighbours.
        EXPECT_LT(std::fabs(ratio - 2.0f), 0.35f) << width;
        const float wider = cWinPictureDialog::Arrange(in, width + 40).Ratio();
        const float narrower = cWinPictureDialog::Arrange(in, width - 40).Ratio();
        // The small allowance lets a neighbour with practically the same ratio tie without failing
        // on float rounding.
        EXPECT_LE(std::fabs(ratio - 2.0f), std::fabs(wider - 2.0f) + 1e-4f);
        EXPECT_LE(std::fabs(ratio - 2.0f), std::fabs(narrower - 2.0f) + 1e-4f);
    }
    // A short message under two buttons cannot be narrower than the buttons
    // need: the search ends at that width, wider than the aim.
    const cWinPictureDialog::ArrangeInput shortOne = PictureDialogInput(40, 2);
    const cWinPictureDialog::Arrangement a =
        cWinPictureDialog::Arrange(shortOne, cWinPictureDialog::SearchWidth(shortOne, 250));
    // Two buttons need 2 x (100 + 30) = 260, more than the 250 handed to the search.
    EXPECT_EQ(a.message.right - a.message.left, 260);
    EXPECT_GT(a.Ratio(), 2.0f);
}

TEST(PictureDialog, ThePlacementModes) {
    // The dialog is 200 x 100 on an 800 x 600 screen, so centred means (300, 250). The wide
    // rectangle covers 300 x 200 of each quarter, which makes it the tie case. The middle one
    // starts at 250, so the dialog above it sits at 250 - 100 - 5 = 145.
    const cRZRect topLeft{50, 40, 350, 260}, bottomRight{500, 400, 790, 590}, wide{100, 100, 700, 500};
    const cRZRect middle{200, 250, 600, 350}, tall{0, 50, 800, 560};
    const struct {
        const char* what;
        int32_t mode;
        const cRZRect* rect;
        int32_t left, top;
    } cases[] = {
        {"centred", 0, &topLeft, 300, 250},
        {"a corner mode without a rectangle is centred", 1, nullptr, 300, 250},
        {"in the top-left quarter's corner", 1, &topLeft, 50, 40},
        {"in the bottom-right quarter's corner", 1, &bottomRight, 590, 490},
        {"equal overlap takes the first quarter", 1, &wide, 100, 100},
        {"clear of a rectangle that leaves room", 2, &bottomRight, 300, 250},
        {"above a rectangle across the middle", 2, &middle, 300, 145},
        // Neither above (100 + 10 > 50) nor below (560 + 110 > 600): the
        // strip above is 200 x (min(50, 105) - 5), below 200 x (600 - 5 -
        // max(560, 495)); below is smaller, so the top of the screen.
        {"a rectangle over nearly everything", 2, &tall, 300, 5},
    };
    for (const auto& c : cases) {
        int32_t left = 0, top = 0;
        cWinPictureDialog::Place(c.mode, c.rect, 200, 100, 800, 600, left, top);
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(top, c.top) << c.what;
    }
}

TEST(PictureDialog, OnlyTheMessageBoxWordsAreAnswerWords) {
    EXPECT_STREQ(cWinPictureDialog::AnswerWord(1), "Cancel");
    EXPECT_STREQ(cWinPictureDialog::AnswerWord(2), "No");
    EXPECT_STREQ(cWinPictureDialog::AnswerWord(3), "OK");
    EXPECT_STREQ(cWinPictureDialog::AnswerWord(4), "Yes");
    // EXPECT_STREQ tells a null pointer from an empty string, so unknown ids must yield a real
    // empty string.
    for (const int32_t id : {0, 5, 8, 999}) EXPECT_STREQ(cWinPictureDialog::AnswerWord(id), "") << id;
}

// The words are the language's, as the game takes them from its texts.
TEST(PictureDialog, AnswerWordsAreTheLanguages) {
    // Saved before the labels are replaced. The checks in between are expectations, which do not
    // leave the test on failure, so the restoring loop still runs and later tests see the old
    // words.
    const cRZString english[4] = {GetButtonLabel(1), GetButtonLabel(2), GetButtonLabel(3), GetButtonLabel(4)};
    const char* const french[4] = {"Annuler", "Non", "OK", "Oui"};
    for (int id = 1; id <= 4; ++id) SetButtonLabel(id, cRZString(french[id - 1]));
    for (int id = 1; id <= 4; ++id) EXPECT_STREQ(cWinPictureDialog::AnswerWord(id), french[id - 1]) << id;
    for (int id = 1; id <= 4; ++id) SetButtonLabel(id, english[id - 1]);
}

}  // namespace
