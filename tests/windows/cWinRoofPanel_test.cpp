/*
 * Checks the roof panel in two steps: first its static rules for slopes and pages, then a live
 * panel in a test window. There the fake state supplies the folder's textures and the screen
 * width, and the panel builds its buttons from them. A click goes through the state's history and
 * ends up in the global roof slope and texture, which the tests read back. Because those globals
 * outlive a test, the fixture sets the roof context before the mesh factory is made and takes both
 * down again afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "../ui/WinTestHarness.h"
#include "FakeArchState.h"
#include "support/RecordingDevice3D.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinRoofPanel.h"
#include "world/roofs/cRoofMeshFactory.h"

namespace {

using namespace tova_test;
using windows::cWinRoofPanel;

TEST(RoofPanel, SlopesPressTheirButtonWithinAMillionth) {
    struct Case {
        float slope;
        int32_t button;
    };
    const Case cases[] = {{0.4f, 0}, {0.4000005f, 0}, {0.6f, 1}, {0.6000005f, 1}, {0.5999995f, 1},
                          {0.6000025f, 2}, {0.7f, 2},   {1.0f, 2}, {0.5f, 2},       {2.0f, 2}};
    for (const Case& c : cases) EXPECT_EQ(cWinRoofPanel::SlopeButtonFor(c.slope), c.button) << c.slope;
}

// The results follow (count - 1) / perPage: 16 textures give 15 / 16 = 0 and 17 give 16 / 16 = 1.
// An empty list still has page 0, and a page size of 0 counts as 1, so three textures end on page
// 2.
TEST(RoofPanel, TheLastPageIsTheOneThatHoldsTheLastTexture) {
    EXPECT_EQ(cWinRoofPanel::LastPage(0, 16), 0);
    EXPECT_EQ(cWinRoofPanel::LastPage(16, 16), 0);
    EXPECT_EQ(cWinRoofPanel::LastPage(17, 16), 1);
    EXPECT_EQ(cWinRoofPanel::LastPage(16, 8), 1);
    EXPECT_EQ(cWinRoofPanel::LastPage(3, 0), 2);
}

class RoofPanelWindow : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        device.textures.available = {"Roofs/r1_", "Roofs/r2_", "Roofs/R3_"};
        // The context keeps the device's address, so TearDown has to replace it before the fixture
        // and its device go away.
        SetRoofContext({&device, "Roofs", {}});
        ASSERT_TRUE(EnsureRoofMeshFactory());
        SetRoofTexture("r1_");
        SetRoofSlope(0.6f);
    }
    void TearDown() override {
        // The history goes first because its entries change the roof slope and texture. The
        // factory follows while its context is still set, and the context is emptied last.
        state.history.Clear();
        DeleteRoofMeshFactory();
        SetRoofContext({});
        WinTest::TearDown();
    }
    cWinRoofPanel* Make() {
        // The root takes the panel over, and a test that wants it gone early uses DestroyWin. The
        // result of AddChild is not checked here; the first window test asserts kGZWinInitialised
        // for that.
        auto* panel = new cWinRoofPanel(state);
        panel->SetArea(0, 0, 400, 95);
        root->AddChild(panel);
        return panel;
    }
    // Press and release fall on the same point inside the button, which makes them a click. The
    // frame then runs before the caller looks at the result.
    void Click(cGZWinBtn* button) {
        button->OnLButtonDown(2, 2, 0);
        button->OnLButtonUp(2, 2, 0);
        Frame();
    }
    static bool Shown(const cGZWin* w) { return w != nullptr && w->TestFlag(kGZWinVisible); }
    // Appends to the list without clearing it, so a caller that loops has to empty it first.
    void Textures(int32_t n) {
        for (int32_t i = 0; i < n; ++i) state.textures.push_back({"t" + std::to_string(i), {256, 256}});
    }

    RecordingDevice3D device;
    FakeArchState state;
};

// Both sides must be 256, so the 256 x 128 texture drops out as well. Indices count the textures
// that are left: R3_ is fifth in the folder but has index 1.
TEST_F(RoofPanelWindow, OnlySquare256TexturesAreListedInTheFoldersOrder) {
    state.textures = {{"r1_", {256, 256}}, {"small", {128, 128}}, {"wide", {256, 128}},
                      {"unreadable", {0, 0}}, {"R3_", {256, 256}}};
    cWinRoofPanel* panel = Make();
    ASSERT_TRUE(panel->TestFlag(kGZWinInitialised));
    ASSERT_EQ(panel->GetTextureCount(), 2);
    EXPECT_EQ(panel->GetTextureName(0), "r1_");
    EXPECT_EQ(panel->GetTextureName(1), "R3_");
    // The current texture and slope are pressed.
    EXPECT_EQ(panel->GetTextureButton(0)->GetState(), 1);
    EXPECT_EQ(panel->GetTextureButton(1)->GetState(), 0);
    EXPECT_EQ(panel->GetButton(cWinRoofPanel::kSlopeMid)->GetState(), 1);
}

// This panel never gets a parent, so Init is called directly and the test deletes it itself.
TEST_F(RoofPanelWindow, WithoutAUsableTextureThePanelDoesNotStart) {
    state.textures = {{"small", {128, 128}}};
    auto* panel = new cWinRoofPanel(state);
    EXPECT_FALSE(panel->Init());
    delete panel;
}

// SetUp made "r1_" the current texture; "R1_" is listed but is not taken for the same name.
TEST_F(RoofPanelWindow, ATextureNamedInAnotherLetterCaseIsNotPressed) {
    state.textures = {{"R1_", {256, 256}}};
    cWinRoofPanel* panel = Make();
    EXPECT_EQ(panel->GetTextureButton(0)->GetState(), 0);
}

TEST_F(RoofPanelWindow, PagesHoldSixteenOrEightTexturesWithNoEmptyLastPage) {
    struct Case {
        int32_t screen, count, perPage, pages;
    };
    // A screen 1024 wide gets 16 textures a page and one 800 wide gets 8, so 17 textures fill
    // pages of 8, 8 and 1 on the narrow screen.
    for (const Case c : {Case{1024, 16, 16, 1}, Case{1024, 17, 16, 2}, Case{800, 16, 8, 2}, Case{800, 17, 8, 3}}) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + std::to_string(c.count));
        state.screenWidth = c.screen;
        state.textures.clear();
        Textures(c.count);
        cWinRoofPanel* panel = Make();
        EXPECT_EQ(panel->GetPerPage(), c.perPage);
        EXPECT_FALSE(Shown(panel->GetButton(cWinRoofPanel::kBack)));
        EXPECT_EQ(Shown(panel->GetButton(cWinRoofPanel::kForward)), c.pages > 1);
        // A page number past the end is brought back to the last page.
        panel->SetPage(99);
        EXPECT_EQ(panel->GetPage(), c.pages - 1);
        EXPECT_FALSE(Shown(panel->GetButton(cWinRoofPanel::kForward)));
        EXPECT_EQ(Shown(panel->GetButton(cWinRoofPanel::kBack)), c.pages > 1);
        // The last page shows its textures and no others.
        int32_t shown = 0;
        for (int32_t i = 0; i < c.count; ++i) shown += Shown(panel->GetTextureButton(i));
        // For 17 textures at 8 a page this is 17 - 2 * 8 = 1.
        EXPECT_EQ(shown, c.count - (c.pages - 1) * c.perPage);
        EXPECT_TRUE(Shown(panel->GetTextureButton(c.count - 1)));
        // The panel goes before the next round changes the texture list and screen width it was
        // built from.
        mgr->DestroyWin(panel);
    }
}

TEST_F(RoofPanelWindow, TheForwardButtonTurnsThePageAndTheGridHasTwoRows) {
    state.screenWidth = 1024;
    Textures(17);
    cWinRoofPanel* panel = Make();
    const cRZRect first = panel->GetTextureButton(0)->GetArea();
    // With 16 a page in two rows, button 8 starts the second row: same left edge as button 0, and
    // its top touches that button's bottom.
    const cRZRect ninth = panel->GetTextureButton(8)->GetArea();
    EXPECT_EQ(ninth.left, first.left);
    EXPECT_EQ(ninth.top, first.bottom);
    // The page buttons tell on release, as a click.
    auto clickOf = [](cGZWin* w) { return reinterpret_cast<intptr_t>(w); };
    // The command names its sender by the button's address, passed as an integer.
    panel->OnCommand(cGZWinBtn::kCodeClick, clickOf(panel->GetButton(cWinRoofPanel::kForward)));
    EXPECT_EQ(panel->GetPage(), 1);
    EXPECT_TRUE(Shown(panel->GetTextureButton(16)));
    EXPECT_FALSE(Shown(panel->GetTextureButton(0)));
    panel->OnCommand(cGZWinBtn::kCodeClick, clickOf(panel->GetButton(cWinRoofPanel::kBack)));
    EXPECT_EQ(panel->GetPage(), 0);
}

TEST_F(RoofPanelWindow, EveryChangeGoesOnTheHistoryAndUndoes) {
    state.textures = {{"r1_", {256, 256}}, {"r2_", {256, 256}}};
    cWinRoofPanel* panel = Make();
    Click(panel->GetButton(cWinRoofPanel::kSlopeHigh));
    EXPECT_FLOAT_EQ(GetRoofSlope(), 1.0f);
    // Choosing a slope also sets wall mode 8, the mode the roof button of the view control uses.
    EXPECT_EQ(state.wallMode, 8);
    EXPECT_EQ(panel->GetButton(cWinRoofPanel::kSlopeHigh)->GetState(), 1);
    EXPECT_EQ(panel->GetButton(cWinRoofPanel::kSlopeMid)->GetState(), 0);
    Click(panel->GetTextureButton(1));
    EXPECT_EQ(GetRoofTexture(), "r2_");
    EXPECT_EQ(state.history.UndoCount(), 2);
    // The same slope again changes nothing and records nothing.
    Click(panel->GetButton(cWinRoofPanel::kSlopeHigh));
    EXPECT_EQ(state.history.UndoCount(), 2);

    // Undo runs backwards: the texture, changed last, returns first and the slope second. One redo
    // then brings back the slope alone, so the texture is still r1_.
    ASSERT_EQ(state.history.Undo(), 0);
    EXPECT_EQ(GetRoofTexture(), "r1_");
    ASSERT_EQ(state.history.Undo(), 0);
    EXPECT_FLOAT_EQ(GetRoofSlope(), 0.6f);
    ASSERT_EQ(state.history.Redo(), 0);
    EXPECT_FLOAT_EQ(GetRoofSlope(), 1.0f);
    EXPECT_EQ(GetRoofTexture(), "r1_");
}

}  // namespace
