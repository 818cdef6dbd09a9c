/*
 * Checks which sub-panel the control panel shows, where it takes clicks, what it redraws and when
 * its creation fails. A test usually builds the panel, changes the shared state, sends a refresh
 * flag and then looks at which slots are visible. The panel covers the bottom 150 rows of a 640 x
 * 480 screen; sub-panels use its lower 100, and the 50 above them normally belong to the lot.
 * State that creation depends on, such as the Asian setting, has to be set before the panel is
 * made.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PanelWorld.h"

namespace {

using tova_test::PanelWorld;
using windows::cWinCPanel;

class ControlPanel : public PanelWorld {
protected:
    // The sub-panels shown, by slot.
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> shown;
        // Slots without a window are passed over. The result is in slot order, so a comparison
        // with a single slot also fails when two panels show at once.
        for (int32_t slot = 0; slot < windows::kSlotCount; ++slot)
            if (cGZWin* w = panel->GetSubPanelWindow(slot); w != nullptr && w->TestFlag(kGZWinVisible))
                shown.push_back(slot);
        return shown;
    }
};

TEST_F(ControlPanel, EachModeHasItsSubPanel) {
    const std::pair<int32_t, int32_t> table[] = {{windows::kPanelBuild, windows::kSlotBuild},
                                                 {windows::kPanelBuy, windows::kSlotCatalog},
                                                 {windows::kPanelLive, windows::kSlotPeople},
                                                 {windows::kPanelOptions, windows::kSlotOptions},
                                                 {windows::kPanelCamera, windows::kSlotCamera}};
    for (const auto& [mode, slot] : table) EXPECT_EQ(cWinCPanel::SubPanelForMode(mode), slot) << mode;
}

TEST_F(ControlPanel, SubPanelsSitInTheRowRightOfTheViewControl) {
    ASSERT_NE(MakePanel(), nullptr);
    for (int32_t slot = 0; slot < windows::kSlotCount; ++slot) {
        cGZWin* w = panel->GetSubPanelWindow(slot);
        ASSERT_NE(w, nullptr) << slot;
        // In the panel's own coordinates; with its top at 330, the row covers 380 to 480 on the
        // screen.
        EXPECT_EQ(tova_test::RectText(w->GetArea()), "220 50 640 150") << slot;
    }
    // The view control stands in the main view, at its bottom-left corner,
    // in front of the panel; it covers its slab, its buttons and the mode
    // rings round them (the options ring reaches past the slab's right).
    ASSERT_EQ(control->GetParent(), root);
    // This reaches 13 columns into the sub-panel row, which starts at 220, so the front-to-back
    // order matters.
    EXPECT_EQ(tova_test::RectText(control->GetArea()), "0 300 233 480");
    const auto& children = root->GetChildren();
    // An earlier place in the child list means nearer the front. A control missing from the list
    // would give the list's size and fail as well.
    EXPECT_LT(std::find(children.begin(), children.end(), control) - children.begin(),
              std::find(children.begin(), children.end(), panel) - children.begin());
}

TEST_F(ControlPanel, EnteringCameraModeShowsOnlyTheCameraPanel) {
    ASSERT_NE(MakePanel(), nullptr);
    // The panel starts in live mode, whose sub-panel is the people one.
    EXPECT_EQ(Shown(), std::vector<int32_t>{windows::kSlotPeople});
    state.mode = windows::kPanelCamera;
    // The flag only says that the mode changed; the new mode is read from the state, which is
    // therefore set first.
    Refresh(windows::kPanelFlagMode);
    EXPECT_EQ(Shown(), std::vector<int32_t>{windows::kSlotCamera});
    EXPECT_EQ(panel->GetSubPanel(), windows::kSlotCamera);
}

TEST_F(ControlPanel, TheObjectPopupInBuyModeReturnsToTheCatalogue) {
    ASSERT_NE(MakePanel(), nullptr);
    state.mode = windows::kPanelBuy;
    Refresh(windows::kPanelFlagMode);
    panel->ShowPopup(true);
    EXPECT_EQ(Shown(), std::vector<int32_t>{windows::kSlotPopup});
    // Closing the popup goes back to the sub-panel of the mode, here buy, and not to the people
    // panel shown at the start.
    panel->ShowPopup(false);
    EXPECT_EQ(Shown(), std::vector<int32_t>{windows::kSlotCatalog});
    EXPECT_EQ(panel->GetSubPanel(), windows::kSlotCatalog);
}

TEST_F(ControlPanel, TheSweepMeterTakesTheModesPlaceAndGivesItBack) {
    ASSERT_NE(MakePanel(), nullptr);
    panel->ShowSweepMeter(true);
    EXPECT_EQ(Shown(), std::vector<int32_t>{windows::kSlotSweepMeter});
    panel->ShowSweepMeter(false);
    EXPECT_EQ(Shown(), std::vector<int32_t>{windows::kSlotPeople});
}

TEST_F(ControlPanel, HidingThePanelHidesEverySubPanelAndShowingBringsBackTheCurrentOne) {
    ASSERT_NE(MakePanel(), nullptr);
    panel->Hide();
    // The flags checked belong to the sub-panels themselves, so hiding the panel must clear them
    // too.
    EXPECT_TRUE(Shown().empty());
    panel->Show();
    EXPECT_EQ(Shown(), std::vector<int32_t>{windows::kSlotPeople});
}

TEST_F(ControlPanel, ClicksAboveTheSubPanelRowReachTheLot) {
    ASSERT_NE(MakePanel(), nullptr);
    struct Case {
        int32_t x, y;
        bool panels;
    };
    // The edges are half open: row 50 and column 639 still belong to the panel, row 49 and column
    // 640 do not.
    const Case cases[] = {
        {300, 49, false}, {300, 50, true}, {639, 149, true}, {640, 100, false}, {300, -1, false},
        // Over the view control's slab the view control takes the click.
        {10, 60, false},
    };
    for (const Case& c : cases) EXPECT_EQ(panel->ContainsLocalPoint(c.x, c.y), c.panels) << c.x << "," << c.y;
    // Routed from the screen: the strip goes to the window beneath.
    EXPECT_EQ(root->FindWinAt(300, 480 - 150 + 10), root);
}

TEST_F(ControlPanel, TheAsianStripTakesClicksWhereItIsOpaque) {
    // Set before the panel is made, because the strip's picture is needed during creation.
    state.asian = true;
    ASSERT_NE(MakePanel(), nullptr);
    // The strip starts at x 561; its first 40 columns are transparent.
    EXPECT_FALSE(panel->ContainsLocalPoint(570, 10));
    // Column 610 is 49 into the strip and past the transparent 40, while 570 is only 9 in. Row 10
    // lies above the sub-panels, so only the strip can take this click.
    EXPECT_TRUE(panel->ContainsLocalPoint(610, 10));
    EXPECT_FALSE(panel->ContainsLocalPoint(500, 10));
    // Only while the people panel is the current sub-panel.
    state.mode = windows::kPanelBuild;
    Refresh(windows::kPanelFlagMode);
    EXPECT_FALSE(panel->ContainsLocalPoint(610, 10));
}

TEST_F(ControlPanel, ItsDirtyRectangleStartsBelowTheStrip) {
    ASSERT_NE(MakePanel(), nullptr);
    // Rectangles left over from creation would spoil the count below.
    screen->dirty.clear();
    // The whole panel is passed in, but its top 50 rows are cut off: 330 becomes 380.
    panel->AddDirtyRect({0, 330, 640, 480}, true);
    ASSERT_EQ(screen->dirty.size(), 1u);
    EXPECT_EQ(tova_test::RectText(screen->dirty[0]), "0 380 640 480");
}

TEST_F(ControlPanel, CreationFailsWithoutThePanelPictures) {
    for (int32_t id : {4910, 2036}) {
        SCOPED_TRACE(id);
        // Replaces the list, so each picture is missing on its own and one is enough to make
        // creation fail.
        missing = {id};
        auto* failing = new cWinCPanel(state);
        failing->SetArea(0, 330, 640, 480);
        EXPECT_FALSE(root->AddChild(failing));
        // A refused child stays with the caller, who has to destroy it.
        mgr->DestroyWin(failing);
    }
    missing = {4918};
    state.asian = true;
    auto* asian = new cWinCPanel(state);
    asian->SetArea(0, 330, 640, 480);
    EXPECT_FALSE(root->AddChild(asian)) << "the Asian languages need their strip";
    mgr->DestroyWin(asian);
}

TEST_F(ControlPanel, ThePanelDrawsOnlyItsOwnRows) {
    ASSERT_NE(MakePanel(), nullptr);
    Frame();
    const platform::Image shot = Screen();
    // Above the sub-panel row the root's grey shows; below it the panel.
    const uint8_t grey = shot.At(5, 5)[0];
    // Row 350 is inside the panel's area but 20 rows below its top, still above the sub-panel row.
    // Column 400 keeps clear of the view control.
    EXPECT_EQ(shot.At(400, 480 - 150 + 20)[0], grey);
    EXPECT_NE(shot.At(400, 480 - 10)[0], grey);
}

}  // namespace
