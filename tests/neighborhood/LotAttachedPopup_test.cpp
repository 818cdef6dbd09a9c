// The lot popup shown over a lot at once, through the window manager's
// attached window: where it stands, what it tells, that the pointer passes
// through it to the lot, and that it goes as soon as another lot is rested
// on.
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "neighborhood/cWinLotBtn.h"
#include "neighborhood/cWinLotPopup.h"
#include "neighborhood/cWinNeighborhood.h"
#include "ui/cRZCursorManager.h"

namespace {

class LotAttachedPopup : public tova_test::WinTest {
protected:
    void SetUp() override {
        tova_test::WinTest::SetUp();
        screen = Add(root, 0, 0, 640, 480, 0x204020);
        first = Add<cWinLotBtn>(screen, 300, 200, 364, 248, nullptr);
        second = Add<cWinLotBtn>(screen, 100, 300, 164, 348, nullptr);
        popup = cWinLotPopup::Shared();
        ASSERT_NE(popup, nullptr) << "the first lot button makes the shared popup";
        mgr->SetAttachedWin(popup);
    }

    tova_test::ProbeWin* screen = nullptr;
    cWinLotBtn* first = nullptr;
    cWinLotBtn* second = nullptr;
    cWinLotPopup* popup = nullptr;
};

TEST_F(LotAttachedPopup, ShownOverALotItStandsOnTheScreenCentredAndFiftyPixelsLower) {
    first->ShowAttachedWin(true);
    ASSERT_TRUE(popup->TestFlag(kGZWinVisible));
    EXPECT_EQ(popup->GetParent(), screen) << "drawn with the screen, not only as a tool tip";
    EXPECT_EQ(popup->ShownLot(), &first->Lot()) << "it tells about the lot it stands over";
    const cRZRect area = popup->GetScreenArea();
    const int32_t w = popup->Width(), h = popup->Height();
    EXPECT_GT(w, 0);
    EXPECT_EQ(area.left, 300 + (64 - w) / 2);
    EXPECT_EQ(area.bottom, 200 - 3 + cWinLotBtn::kAttachedDrop);
    EXPECT_EQ(area.top, area.bottom - h);
    ASSERT_NE(mgr->GetCursorManager(), nullptr);
    EXPECT_EQ(popup->GetCursor(), mgr->GetCursorManager()->GetCursor(cWinLotBtn::kAttachedCursor));

    // The frame shows it over the screen's own colour.
    Frame();
    const platform::Image shot = Screen();
    const auto rgb = [&](int32_t x, int32_t y) {
        const uint8_t* p = shot.At(x, y);
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    EXPECT_NE(rgb(area.left + w / 2, area.top + h / 2), rgb(area.left - 5, area.top + h / 2));

    first->ShowAttachedWin(false);
    EXPECT_FALSE(popup->TestFlag(kGZWinVisible));
}

TEST_F(LotAttachedPopup, ThePointerGoesThroughThePopupToTheLotUnderIt) {
    first->ShowAttachedWin(true);
    const cRZRect lot = first->GetScreenArea();
    const cRZRect shown = popup->GetScreenArea();
    // The popup's lower part lies over the top of the lot.
    ASSERT_GT(shown.bottom, lot.top + 1);
    EXPECT_EQ(mgr->FindWinAt((lot.left + lot.right) / 2, lot.top + 1), first);
}

TEST_F(LotAttachedPopup, RestingOnAnotherLotTakesThePopupOffTheScreenForItsToolTip) {
    first->ShowAttachedWin(true);
    cGZWin* tip = second->CreateToolTip();
    ASSERT_EQ(tip, popup);
    EXPECT_EQ(popup->GetParent(), nullptr) << "a tool tip again, no more over the first lot";
    EXPECT_FALSE(popup->TestFlag(kGZWinVisible));
    EXPECT_EQ(popup->ShownLot(), &second->Lot());
    tip->Release();
}

TEST_F(LotAttachedPopup, AShownToolTipGivesThePopupUpToTheLotShownAtOnce) {
    // The pointer rests on the second lot: its tool tip is the popup.
    Route(kGZMsgMouseMove, 110, 310);
    ASSERT_EQ(mgr->GetCurrentToolTip(), popup);
    first->ShowAttachedWin(true);
    EXPECT_EQ(mgr->GetCurrentToolTip(), nullptr);
    EXPECT_EQ(popup->GetParent(), screen);
    EXPECT_EQ(popup->ShownLot(), &first->Lot());
    Advance(2000);
    Frame();
    EXPECT_EQ(popup->GetScreenArea().bottom, 200 - 3 + cWinLotBtn::kAttachedDrop) << "the tool tip does not move it";
}

TEST_F(LotAttachedPopup, AHiddenLotOrAnotherAttachedWindowGetsNoPopup) {
    first->Hide();
    first->ShowAttachedWin(true);
    EXPECT_FALSE(popup->TestFlag(kGZWinVisible));
    EXPECT_EQ(popup->GetParent(), nullptr);

    // Another attached window is placed as any window places it, lower.
    auto* bubble = Add(root, 0, 0, 40, 20);
    mgr->SetAttachedWin(bubble);
    second->ShowAttachedWin(true);
    EXPECT_EQ(bubble->GetScreenArea().bottom, 300 - 3 + cWinLotBtn::kAttachedDrop);
    EXPECT_EQ(popup->GetParent(), nullptr);
}

TEST(LotShownAtOnce, ALotNoFamilyMayTakeShowsItsPopupUnlessTheNeighbourhoodSaysOtherwise) {
    const struct {
        const char* what;
        int32_t secondFigure;
        int16_t setting3;
        bool shown;
    } cases[] = {
        {"a lot for sale", 0, 0, false},
        {"a lot kept from families", 1, 0, true},
        {"a lot kept from families, setting 3 on", 1, 1, false},
        {"a lot for sale, setting 3 on", 0, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LotInfo lot;
        lot.objectCount = c.secondFigure;
        EXPECT_EQ(cWinNeighborhood::ShowsPopupAtOnce(lot, c.setting3), c.shown);
    }
}

}  // namespace
