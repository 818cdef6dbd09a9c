/*
 * Puts the neighbourhood screen's rules through tables of cases without opening a window: the
 * functions tested are called on the class itself and answer from their arguments. Lot cases
 * travel from a table row through FillNeighborhoodLot into a fresh LotInfo, then to LotActiveIn or
 * DecideMoveIn. The rest checks overlay sizes, text filling and the stream's frame stepping on
 * plain values. The cases share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "neighborhood/cWinLotBtn.h"
#include "neighborhood/cWinNeighborhood.h"

namespace {

struct NeighborhoodLotCase {
    const char* what;
    int32_t hasHouse;     // zero: no family can move in
    int32_t objectCount;  // non-zero: takes no family, cannot be bulldozed
    int32_t personCount;  // non-zero: a house stands there
    int32_t value;
    // -1: nobody lives there; otherwise the number of the family that does.
    int32_t resident;
};

void FillNeighborhoodLot(const NeighborhoodLotCase& c, LotInfo& lot) {
    lot.hasHouse = c.hasHouse;
    lot.objectCount = c.objectCount;
    lot.personCount = c.personCount;
    lot.value = c.value;
    lot.residentFamily = c.resident;
}

TEST(NeighborhoodScreen, WhichLotsTakePartInEachMode) {
    // Normal mode takes only the occupied lot, and bulldozing needs a house and an objectCount of
    // zero. In move-in mode a null family leaves all the lots active, as there is nobody to
    // measure them against. A lot that takes no family stays active for moving in, although
    // DecideMoveIn turns it down.
    const struct {
        NeighborhoodLotCase lot;
        bool normal, moveIn, moveInUnknownFamily, bulldoze;
    } cases[] = {
        {{"vacant with a house", 1, 0, 1, 5000, -1}, false, true, true, true},
        {{"vacant, no house", 1, 0, 0, 5000, -1}, false, true, true, false},
        {{"occupied", 1, 0, 1, 5000, 3}, true, false, true, true},
        {{"too dear for the family", 1, 0, 1, 20001, -1}, false, false, true, true},
        {{"takes no family", 1, 2, 1, 5000, -1}, false, true, true, false},
        {{"no family can move in", 0, 0, 1, 5000, -1}, false, false, true, true},
    };
    FamilyInfo family;
    // Exactly one below the dear lot's value of 20001, which pins the edge of what the family can
    // pay.
    family.worth = 20000;
    for (const auto& c : cases) {
        LotInfo lot;
        FillNeighborhoodLot(c.lot, lot);
        EXPECT_EQ(cWinNeighborhood::LotActiveIn(cWinNeighborhood::kModeNormal, lot, nullptr), c.normal) << c.lot.what;
        EXPECT_EQ(cWinNeighborhood::LotActiveIn(cWinNeighborhood::kModeMoveIn, lot, &family), c.moveIn) << c.lot.what;
        EXPECT_EQ(cWinNeighborhood::LotActiveIn(cWinNeighborhood::kModeMoveIn, lot, nullptr), c.moveInUnknownFamily)
            << c.lot.what;
        EXPECT_EQ(cWinNeighborhood::LotActiveIn(cWinNeighborhood::kModeBulldoze, lot, nullptr), c.bulldoze)
            << c.lot.what;
    }
}

TEST(NeighborhoodScreen, TheMoveInDecisionList) {
    const struct {
        NeighborhoodLotCase lot;
        int32_t worth;
        // Numbers of the texts expected. The refusal for a lot no family can move into is the same
        // pair, 4 and 3, as for one too dear. A value equal to the worth still counts as
        // affordable: 500 against 500 asks, 501 refuses.
        int32_t text, caption;
        bool question;
    } cases[] = {
        {{"takes no family", 1, 1, 1, 100, -1}, 500, 18, 17, false},
        {{"no family can move in", 0, 0, 1, 100, -1}, 500, 4, 3, false},
        {{"occupied house", 1, 0, 1, 100, 2}, 500, 16, 15, false},
        {{"vacant house, affordable", 1, 0, 1, 500, -1}, 500, 2, 1, true},
        {{"vacant house, too dear", 1, 0, 1, 501, -1}, 500, 4, 3, false},
        {{"occupied, no house", 1, 0, 0, 100, 2}, 500, 16, 15, false},
        {{"vacant ground, affordable", 1, 0, 0, 100, -1}, 500, 8, 7, true},
        {{"vacant ground, too dear", 1, 0, 0, 900, -1}, 500, 4, 3, false},
    };
    for (const auto& c : cases) {
        LotInfo lot;
        FillNeighborhoodLot(c.lot, lot);
        FamilyInfo family;
        family.worth = c.worth;
        const cWinNeighborhood::MoveInAnswer answer = cWinNeighborhood::DecideMoveIn(lot, family);
        EXPECT_EQ(answer.text, c.text) << c.lot.what;
        EXPECT_EQ(answer.caption, c.caption) << c.lot.what;
        EXPECT_EQ(answer.question, c.question) << c.lot.what;
    }
}

// The result encloses both pictures. A positive offset pushes the second one out: 20 + 50 = 70
// exceeds 64. A negative one extends the first instead: 64 + 6 = 70 and 48 + 2 = 50. Without the
// clamp, 20 + 2147483647 would overflow.
TEST(LotButton, OverlayColumnsGrowByTheOffsetsAndTheOffsetsAreClamped) {
    int32_t w = 0, h = 0;
    cWinLotBtn::OverlaySize(64, 48, 20, 10, 50, 45, w, h);
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 55);
    cWinLotBtn::OverlaySize(64, 48, 20, 10, -6, -2, w, h);
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 50);
    cWinLotBtn::OverlaySize(64, 48, 20, 10, 2147483647, -2147483647, w, h);
    EXPECT_EQ(w, 20 + cWinLotBtn::kLargestOffset);
    EXPECT_EQ(h, 48 + cWinLotBtn::kLargestOffset);
}

}  // namespace

namespace {

TEST(NeighborhoodScreen, DataFormatsFillOnlyTheirConversionsAndStayBounded) {
    EXPECT_EQ(cWinNeighborhood::FormatText("Evict the %s family (worth %d)?", {"Lund", "5000"}),
              "Evict the Lund family (worth 5000)?");
    // The conversions %s and %d take the strings in order. Other percent signs stay as text, and
    // so do conversions left without a string.
    EXPECT_EQ(cWinNeighborhood::FormatText("%n %x %s %s %s", {"a"}), "%n %x a %s %s");
    EXPECT_EQ(cWinNeighborhood::FormatText("trailing %", {"a"}), "trailing %");
    const std::string name(2049, 'N');
    EXPECT_EQ(cWinNeighborhood::FormatText("[%s]", {name}), "[" + name + "]");
    const std::string longer(5000, 'N');
    EXPECT_EQ(cWinNeighborhood::FormatText("[%s]", {longer}).size(), cWinNeighborhood::kLongestText);
}

}  // namespace

namespace {

// The stream steps once at most every 1 / rate seconds, round the four
// frames; no time passed reads as a rate of 0, never a division by zero.
TEST(NeighborhoodScreen, TheStreamStepsNoFasterThanItsRate) {
    const struct {
        int32_t frame;
        uint32_t since;
        // Frame -1 stands before the first and steps to 0. A wait of 160 ms is 6.25 frames a
        // second and may step.
        int32_t next;
    } cases[] = {
        {-1, 5000, 0}, {0, 160, 1}, {1, 200, 2}, {2, 1000, 3}, {3, 160, 0},
        {1, 150, 1},  // 6.67 frames a second is too fast
        {2, 10, 2}, {2, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " after " << c.since << " ms");
        EXPECT_EQ(cWinNeighborhood::NextStreamFrame(c.frame, c.since, cWinNeighborhood::kStreamFps), c.next);
    }
}

}  // namespace
