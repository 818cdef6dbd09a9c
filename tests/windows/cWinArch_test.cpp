#include <gtest/gtest.h>

#include <vector>

#include "../ui/WinTestHarness.h"
#include "FakeArchState.h"
#include "UITextFixture.h"
#include "ui/GZMessageTypes.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinArch.h"
#include "windows/cWinPicturePopup.h"
#include "windows/cWinRoofPanel.h"

namespace {

using namespace tova_test;
using windows::ArchItem;
using windows::cWinArch;

TEST(ArchPanel, EachToolSortsByItsKeyAndTheRestKeepCatalogueOrder) {
    const int32_t expected[cWinArch::kToolCount] = {-1, 9, 8, -1, 5, 7, 6, 0, 3, 4, -1, -1};
    for (int32_t tool = 0; tool < cWinArch::kToolCount; ++tool) {
        SCOPED_TRACE(tool);
        EXPECT_EQ(cWinArch::SortKeyOf(tool), expected[tool]);
        // Three items whose value under every key falls: sorting reverses them.
        std::vector<ArchItem> items(3);
        for (int32_t i = 0; i < 3; ++i) {
            items[static_cast<size_t>(i)].id = i;
            items[static_cast<size_t>(i)].keys.fill(10 - i);
        }
        cWinArch::SortItems(tool, items);
        const std::vector<int32_t> order = {items[0].id, items[1].id, items[2].id};
        const std::vector<int32_t> kept = {0, 1, 2}, reversed = {2, 1, 0};
        EXPECT_EQ(order, expected[tool] < 0 ? kept : reversed);
    }
    EXPECT_EQ(cWinArch::SortKeyOf(-1), -1);
    EXPECT_EQ(cWinArch::SortKeyOf(12), -1);
}

TEST(ArchPanel, SortingLooksOnlyAtTheToolsKeyAndKeepsTiesInOrder) {
    std::vector<ArchItem> items(4);
    const int32_t rank8[] = {3, 1, 3, 2};
    for (size_t i = 0; i < 4; ++i) {
        items[i].id = static_cast<int32_t>(i);
        items[i].keys[8] = rank8[i];
        items[i].keys[0] = static_cast<int32_t>(10 - i);  // the price would order them otherwise
    }
    cWinArch::SortItems(2, items);  // walls sort by key 8
    EXPECT_EQ((std::vector<int32_t>{items[0].id, items[1].id, items[2].id, items[3].id}), (std::vector<int32_t>{1, 3, 0, 2}));
}

TEST(ArchPanel, PagesClampToTheLastPageThatHoldsAnItem) {
    struct Case {
        int32_t page, count, perPage, expected;
    };
    const Case cases[] = {
        {0, 0, 10, 0},  {4, 0, 10, 0},   // no items
        {-3, 5, 10, 0},                  // below 0
        {0, 1, 10, 0},  {1, 1, 10, 0},   // one item
        {0, 10, 10, 0}, {1, 10, 10, 0},  // a full page has no empty second page
        {1, 11, 10, 1}, {2, 11, 10, 1},  // one more opens the second
        {7, 3, 0, 2},   {7, 3, -4, 2},   // a page size of 0 counts as 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(cWinArch::ClampPage(c.page, c.count, c.perPage), c.expected)
            << c.page << " " << c.count << " " << c.perPage;
}

class ArchPanelWindow : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        cWinArch::ResetTooltips();
    }
    void TearDown() override {
        cWinArch::ResetTooltips();
        WinTest::TearDown();
    }
    // The panel 580 x 110 (two rows of five items) on the root.
    cWinArch* Make() {
        auto* arch = new cWinArch(state, nullptr);
        arch->SetArea(0, 300, 580, 410);
        EXPECT_TRUE(root->AddChild(arch));
        EXPECT_TRUE(arch->TestFlag(kGZWinInitialised));
        return arch;
    }
    // The control panel's step: refresh with the state's flags, then a frame.
    void Step(cWinArch* arch, uint32_t extra = 0) {
        arch->Refresh(state.TakeFlags() | extra);
        Frame();
    }
    static bool Shown(const cGZWin* w) { return w != nullptr && w->TestFlag(kGZWinVisible); }
    static std::vector<int32_t> PageIds(const cWinArch* arch) {
        std::vector<int32_t> ids;
        for (const ArchItem& item : arch->GetPageItems()) ids.push_back(item.id);
        return ids;
    }

    FakeArchState state;
};

TEST_F(ArchPanelWindow, TurnsToThePageOfTheToolsChosenItemAndClicksIt) {
    state.AddItems(8, 23, 100);  // doors sort by key 3: item 122 comes first
    state.chosen[8] = 108;       // the 15th after sorting: second page
    cWinArch* arch = Make();
    EXPECT_EQ(arch->GetItemsPerPage(), 10);
    state.SetBuildTool(8);
    Step(arch);
    EXPECT_EQ(arch->GetItemCount(), 23);
    EXPECT_EQ(arch->GetPage(), 1);
    EXPECT_EQ(PageIds(arch).front(), 112);
    EXPECT_EQ(arch->GetToolButton(8)->GetState(), 1);
    EXPECT_EQ(arch->GetToolButton(2)->GetState(), 0);
    // The chosen item's button is pressed and clicked once for the tool to take it.
    EXPECT_EQ(arch->GetItemButton(4)->GetState(), 1);
    EXPECT_EQ(state.choices, (std::vector<std::pair<int32_t, int32_t>>{{8, 108}}));
    EXPECT_TRUE(Shown(arch->GetCommandButton(cWinArch::kPrevious)));
    EXPECT_TRUE(Shown(arch->GetCommandButton(cWinArch::kNext)));

    // The next page: the third, with three items, and no next button.
    arch->ClickNextPage();
    Step(arch);
    EXPECT_EQ(arch->GetPage(), 2);
    EXPECT_EQ(PageIds(arch), (std::vector<int32_t>{102, 101, 100}));
    EXPECT_FALSE(Shown(arch->GetCommandButton(cWinArch::kNext)));
    arch->ClickNextPage();  // hidden: nothing happens
    Step(arch);
    EXPECT_EQ(arch->GetPage(), 2);
    arch->ClickPreviousPage();
    Step(arch);
    EXPECT_EQ(arch->GetPage(), 1);
    EXPECT_EQ(state.choices.size(), 1u);  // only a tool change clicks the chosen item
}

TEST_F(ArchPanelWindow, AChoiceNoLongerInTheCatalogueBecomesTheFirstItem) {
    state.AddItems(9, 4, 10);
    state.chosen[9] = 999;
    cWinArch* arch = Make();
    state.SetBuildTool(9);
    Step(arch);
    EXPECT_EQ(arch->GetPage(), 0);
    ASSERT_FALSE(state.choices.empty());
    EXPECT_EQ(state.choices.back(), std::make_pair(9, 13));  // windows sort by key 4: 13 first
}

TEST_F(ArchPanelWindow, AToolWithoutItemsShowsNoItemsAndNoPageButtonsAndDoesNotHang) {
    state.AddItems(2, 12);
    state.chosen[5] = 42;  // a choice for a tool whose list is empty
    cWinArch* arch = Make();
    Step(arch, 0x10);
    ASSERT_EQ(state.choices.size(), 1u);  // the wall tool's first item
    state.SetBuildTool(5);
    Step(arch);
    EXPECT_EQ(arch->GetItemCount(), 0);
    EXPECT_EQ(arch->GetItemButton(0), nullptr);
    EXPECT_FALSE(Shown(arch->GetCommandButton(cWinArch::kPrevious)));
    EXPECT_FALSE(Shown(arch->GetCommandButton(cWinArch::kNext)));
    EXPECT_EQ(state.choices.size(), 1u);
    EXPECT_EQ(state.chosen[5], 42);
}

TEST_F(ArchPanelWindow, ToolButtonsMakeTheirToolCurrent) {
    state.AddItems(7, 3);
    cWinArch* arch = Make();
    Step(arch, 0x10);
    cGZWinBtn* floor = arch->GetToolButton(7);
    floor->OnLButtonDown(2, 2, 0);
    floor->OnLButtonUp(2, 2, 0);
    Frame();
    EXPECT_EQ(state.tool, 7);
    EXPECT_EQ(floor->GetState(), 1);
    for (int32_t i = 0; i < cWinArch::kToolCount; ++i)
        if (i != 7) EXPECT_EQ(arch->GetToolButton(i)->GetState(), 0) << i;
    Step(arch);
    EXPECT_EQ(arch->GetItemCount(), 3);
}

TEST_F(ArchPanelWindow, UndoAndRedoFollowTheHistory) {
    cWinArch* arch = Make();
    cGZWinBtn* undo = arch->GetCommandButton(cWinArch::kUndo);
    cGZWinBtn* redo = arch->GetCommandButton(cWinArch::kRedo);
    struct Case {
        bool canUndo, canRedo;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        state.canUndo = c.canUndo;
        state.canRedo = c.canRedo;
        Step(arch, 0x4);
        EXPECT_EQ(undo->IsEnabled(), c.canUndo);
        EXPECT_EQ(redo->IsEnabled(), c.canRedo);
    }
    // Without flag 4 the buttons are left as they are.
    state.canUndo = false;
    Step(arch, 0x10);
    EXPECT_TRUE(undo->IsEnabled());
    // A click undoes only when the history can.
    arch->OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(undo));
    arch->OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(redo));
    EXPECT_EQ(state.undos, 0);
    EXPECT_EQ(state.redos, 1);
}

TEST_F(ArchPanelWindow, TheRoofToolSwapsTheItemPageForTheRoofPanelAndBack) {
    state.textures = {{"r1_", {256, 256}}};
    state.AddItems(2, 3);
    cWinArch* arch = Make();
    Step(arch, 0x10);
    ASSERT_NE(arch->GetRoofPanel(), nullptr);
    EXPECT_FALSE(Shown(arch->GetRoofPanel()));
    state.SetBuildTool(cWinArch::kRoofTool);
    Step(arch);
    EXPECT_TRUE(arch->IsRoofMode());
    EXPECT_TRUE(Shown(arch->GetRoofPanel()));
    EXPECT_FALSE(Shown(arch->GetItemButton(0)));
    EXPECT_FALSE(Shown(arch->GetCommandButton(cWinArch::kNext)));
    state.SetBuildTool(2);
    Step(arch);
    EXPECT_FALSE(arch->IsRoofMode());
    EXPECT_FALSE(Shown(arch->GetRoofPanel()));
    EXPECT_TRUE(Shown(arch->GetItemButton(0)));
}

// The centre of a window in the root's coordinates.
std::pair<int32_t, int32_t> CentreOnRoot(const cGZWin* w) {
    int32_t x = w->Width() / 2, y = w->Height() / 2;
    for (const cGZWin* at = w; at != nullptr && at->GetParent() != nullptr; at = at->GetParent()) {
        x += at->GetArea().left;
        y += at->GetArea().top;
    }
    return {x, y};
}

TEST_F(ArchPanelWindow, ThePopupTitleNamesTheItemAndItsPrice) {
    state.AddItems(7, 3);
    cWinArch* arch = Make();
    state.SetBuildTool(7);
    Step(arch);
    // Floors sort by price: the cheapest, item3 at $98, comes first.
    const auto [x, y] = CentreOnRoot(arch->GetItemButton(0));
    Route(kGZMsgMouseMove, x, y);
    arch->OnCommand(cGZWinBtn::kCodeFlash, reinterpret_cast<intptr_t>(arch->GetItemButton(0)));
    ASSERT_TRUE(arch->GetPopup()->IsShown());
    EXPECT_EQ(arch->GetPopup()->GetTitle(), "item3 -- $98");
    ArchItem dear;
    dear.name = "Marble";
    dear.price = 12500;
    EXPECT_EQ(cWinArch::PopupTitle(dear, 1), "Marble -- $12,500");
}

TEST_F(ArchPanelWindow, LeavingThePanelFromAnItemOrARoofButtonInOneStepHidesThePopup) {
    state.textures = {{"r1_", {256, 256}}};
    state.AddItems(7, 3);
    state.AddItems(2, 3);
    cWinArch* arch = Make();
    struct Case {
        const char* name;
        int32_t tool;
        int32_t dy;  // the jump from the button's centre, in pixels
    };
    // Up onto what lies above the panel, at a player's quick step and at a
    // leap; down past the panel's bottom edge.
    const Case cases[] = {{"floor, 20 px up", 7, -45}, {"floor, a leap up", 7, -150}, {"wall style, down", 2, 90},
                          {"roof texture, 20 px up", cWinArch::kRoofTool, -45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.SetBuildTool(c.tool);
        Step(arch);
        cGZWin* owner = arch;
        cGZWinBtn* button = arch->GetItemButton(0);
        if (c.tool == cWinArch::kRoofTool) {
            owner = arch->GetRoofPanel();
            button = arch->GetRoofPanel()->GetTextureButton(0);
        }
        ASSERT_NE(button, nullptr);
        const auto [x, y] = CentreOnRoot(button);
        Route(kGZMsgMouseMove, x, y);
        owner->OnCommand(cGZWinBtn::kCodeFlash, reinterpret_cast<intptr_t>(button));
        Frame();
        ASSERT_TRUE(arch->GetPopup()->IsShown());
        Route(kGZMsgMouseMove, x, y + c.dy);
        Frame();
        EXPECT_FALSE(arch->GetPopup()->IsShown());
        EXPECT_FALSE(Shown(arch->GetPopup()));
    }
}

TEST_F(ArchPanelWindow, ARestToldAfterThePointerLeftShowsNoPopup) {
    state.textures = {{"r1_", {256, 256}}};
    state.AddItems(7, 3);
    cWinArch* arch = Make();
    enum Button { kItem, kTexture, kSlope };
    struct Case {
        const char* name;
        Button button;
        int32_t awayX, awayY;  // where the pointer goes, root coordinates; -1: it stays
        bool shown;
    };
    // (500, 370) is the panel's own ground beside the items, inside the
    // area where a shown popup stays up; (700, 200) lies above the panel.
    const Case cases[] = {
        {"item, the pointer stays", kItem, -1, -1, true},
        {"item, the pointer leaves the panel", kItem, 700, 200, false},
        {"item, the pointer moves beside the items", kItem, 500, 370, false},
        {"roof texture, the pointer stays", kTexture, -1, -1, true},
        {"roof texture, the pointer leaves the panel", kTexture, 700, 200, false},
        {"roof slope, the pointer leaves the panel", kSlope, 700, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch->HidePopup();
        state.SetBuildTool(c.button == kItem ? 7 : cWinArch::kRoofTool);
        Step(arch);
        Route(kGZMsgMouseMove, 700, 200);
        Frame();
        cGZWinBtn* button = c.button == kItem      ? arch->GetItemButton(0)
                            : c.button == kTexture ? arch->GetRoofPanel()->GetTextureButton(0)
                                                   : arch->GetRoofPanel()->GetButton(cWinRoofPanel::kSlopeLow);
        ASSERT_NE(button, nullptr);
        const auto [x, y] = CentreOnRoot(button);
        Route(kGZMsgMouseMove, x, y);
        Frame();
        // The rest is over: the button notices it while drawing and tells
        // its panel with the next frame's messages.
        Advance(cWinArch::kRestMs + 1);
        Frame();
        ASSERT_FALSE(arch->GetPopup()->IsShown());
        // That frame's input comes first.
        if (c.awayX >= 0) Route(kGZMsgMouseMove, c.awayX, c.awayY);
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(arch->GetPopup()->IsShown(), c.shown);
        EXPECT_EQ(Shown(arch->GetPopup()), c.shown);
    }
}

TEST_F(ArchPanelWindow, TooltipsComeOnceFromTheSetForEveryPanel) {
    UITextFixture texts("strings 139 \"tips\"\n\"Terrain\"\n\"Water\"\n\"Walls\"\n\"Paper\"\n\"Stairs\"\n"
                        "\"Fire\"\n\"Plants\"\n\"Floors\"\n\"Doors\"\n\"Windows\"\n\"Roof\"\n\"Hand\"\n\"Undo\"\nend\n");
    cWinArch* arch = Make();
    EXPECT_EQ(std::string(arch->GetToolButton(8)->GetToolTipText().c_str()), "Doors");
    EXPECT_EQ(std::string(arch->GetCommandButton(cWinArch::kUndo)->GetToolTipText().c_str()), "Undo");
    // The set held 13: redo and the page buttons have none.
    EXPECT_TRUE(arch->GetCommandButton(cWinArch::kRedo)->GetToolTipText().empty());
    EXPECT_EQ(cWinArch::GetTooltips()[2], "Walls");
}

TEST_F(ArchPanelWindow, ThePopupGoesWithThePanelWhicheverGoesFirst) {
    // The panel first: its popup (the parent's child) goes with it.
    ProbeWin* parent = Add(root, 0, 0, 640, 480);
    auto* arch = new cWinArch(state, nullptr);
    arch->SetArea(0, 300, 580, 410);
    ASSERT_TRUE(parent->AddChild(arch));
    cGZWin* popup = arch->GetPopup();
    ASSERT_TRUE(mgr->IsWin(popup));
    mgr->DestroyWin(arch);
    EXPECT_FALSE(mgr->IsWin(popup));
    EXPECT_TRUE(parent->GetChildren().empty());
    // The parent first: both go, in its order.
    arch = new cWinArch(state, nullptr);
    arch->SetArea(0, 300, 580, 410);
    ASSERT_TRUE(parent->AddChild(arch));
    mgr->DestroyWin(parent);
    EXPECT_FALSE(mgr->IsWin(arch));
}

}  // namespace
