#include <gtest/gtest.h>

#include "neighborhood/cWinLotPopup.h"

namespace {

struct LotPopupKind {
    const char* what;
    int32_t objectCount;  // non-zero: not for sale
    int32_t personCount;  // non-zero: a house stands there
    int32_t resident;
};

TEST(LotPopup, TheBodyTextFollowsTheLotAndTheScreensMode) {
    const struct {
        LotPopupKind lot;
        int32_t normal, moveInCanPay, moveInShort, bulldoze;
    } cases[] = {
        {{"not for sale", 2, 1, -1}, 7, 9, 9, 13},
        {{"vacant house", 0, 1, -1}, 2, 4, 3, 11},
        {{"vacant ground", 0, 0, -1}, 2, 6, 5, 12},
        {{"occupied", 0, 1, 4}, 1, 1, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lot.what);
        LotInfo lot;
        lot.objectCount = c.lot.objectCount;
        lot.personCount = c.lot.personCount;
        lot.residentFamily = c.lot.resident;
        EXPECT_EQ(cWinLotPopup::BodyText(lot, 0, false), c.normal);
        EXPECT_EQ(cWinLotPopup::BodyText(lot, 1, true), c.moveInCanPay);
        EXPECT_EQ(cWinLotPopup::BodyText(lot, 1, false), c.moveInShort);
        EXPECT_EQ(cWinLotPopup::BodyText(lot, 2, false), c.bulldoze);
    }
}

// A fixed-width font of 6 pixels a character, 14 a line: `chars` characters
// of text wrap to whole lines of the width.
int32_t LotPopupFixedLines(int32_t chars, int32_t width) { return (chars * 6 + width - 1) / width; }

TEST(LotPopup, TheLayoutTriesAShapeNoTallerThanTwoThirdsOfItsWidth) {
    const struct {
        const char* what;
        int32_t firstLine, chars, members;
        int32_t width, height, facesPerRow;
    } cases[] = {
        // 100 characters at 150 px: 4 lines, 200 x 106, flat enough at once.
        {"a short text", 40, 100, 0, 200, 106, 0},
        // 200 characters: 8 lines at 150 px (200 x 162, too tall); the next
        // try is clamped to 200 px: 6 lines, 250 x 134.
        {"a long text", 40, 200, 0, 250, 134, 0},
        // A wide title starts at 200 px: 2 lines, 250 x 78.
        {"a wide title", 240, 60, 0, 250, 78, 0},
        // Two residents fit one row of six under 2 lines: 200 x 113.
        {"two residents", 40, 40, 2, 200, 113, 6},
        // Nine need a second row at 150 px (138 high, too tall); at 200 px
        // eight fit a row and the ninth still takes a second.
        {"nine residents", 40, 40, 9, 250, 138, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cWinLotPopup::Layout layout = cWinLotPopup::Arrange(
            c.firstLine, c.members, 14, [&](int32_t width) { return LotPopupFixedLines(c.chars, width); });
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.facesPerRow, c.facesPerRow);
        EXPECT_EQ(layout.text.left, 25);
        EXPECT_EQ(layout.text.top, 25);
        EXPECT_EQ(layout.text.right, c.width - 25);
    }
}

TEST(LotPopup, EightResidentsAtTheNarrowestWidthTakeTwoRowsOfSix) {
    // One line at every width: the first try (150 px) is already flat enough.
    const cWinLotPopup::Layout one = cWinLotPopup::Arrange(150, 6, 14, [](int32_t) { return 1; });
    const cWinLotPopup::Layout two = cWinLotPopup::Arrange(150, 8, 14, [](int32_t) { return 1; });
    EXPECT_EQ(one.facesPerRow, 6);
    EXPECT_EQ(two.facesPerRow, 6);
    EXPECT_EQ(one.width, 200);
    EXPECT_EQ(two.height, one.height + 25);
}

TEST(LotPopup, TheFadeShowsThePopupOnlyPastAThirdAndNeverCoversFully) {
    const struct {
        float fade;
        int32_t alpha;
    } cases[] = {{0.0f, 0}, {0.25f, 0}, {0.3f, 0}, {0.31f, 8}, {0.5f, 56}, {1.0f, 184}, {2.0f, 255}};
    for (const auto& c : cases) EXPECT_EQ(cWinLotPopup::BlendAlpha(c.fade), c.alpha) << c.fade;
}

TEST(LotPopup, ThePopupSitsOnTheLotsLeftAndBottomEdges) {
    int32_t x = 0, y = 0;
    cWinLotPopup::PlaceOver({38, 196, 102, 244}, 140, x, y);
    EXPECT_EQ(x, 38);
    EXPECT_EQ(y, 104);
}

}  // namespace
