/*
 * Drives a real cWinCatalog against a fake host, items and font, and checks its paging, grid,
 * category filter, choices and popup. Each test fills the host, calls Make() and then Refresh(),
 * which lays out the page buttons that the checks read. Clicks write the page, category or choice
 * back into the host, so tests call Refresh() again before they read the buttons for a new page or
 * category. The fixture near the end drives cWinCatalogPopup on its own. Both fixtures supply a
 * clock that reads their now member, so time passes only when a test adds to it.
 */
#include <gtest/gtest.h>

#include <array>

#include "../ui/WinTestHarness.h"
#include "CatalogFakes.h"
#include "support/ToolFakes.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinCatalog.h"
#include "windows/cWinCatalogPopup.h"
#include "windows/cWinProductButton.h"

namespace {

using namespace tova_test;

// Gives left, top, right and bottom as one value, so a single EXPECT_EQ compares all four edges
// and a failure prints them together.
std::array<int32_t, 4> CatalogEdges(const cRZRect& r) { return {r.left, r.top, r.right, r.bottom}; }
using windows::cWinCatalog;
using windows::cWinCatalogPopup;
using windows::cWinProductButton;

// The catalogue as the control panel holds it: a panel along the screen's
// foot with the catalogue inside it, 100 pixels from the panel's left.
class CatalogWindow : public WinTest {
protected:
    // Expected places below are written in panel coordinates less this offset: the grid's 415 in
    // the panel is 315 in the catalogue's own window.
    static constexpr int32_t kOffset = 100;

    // Returns the catalogue attached and shown but not yet filled. Set up the host first and call
    // Refresh() afterwards, or there are no page buttons to check.
    cWinCatalog* Make(int32_t width = 700) {
        panel = Add(root, 0, 370, 640 + kOffset, 480);
        auto* catalog = new cWinCatalog(host, panel, nullptr, [this] { return now; });
        catalog->SetArea(kOffset, 0, kOffset + width, 100);
        catalog->SetFonts(&font, &font);
        catalog->SetPopupView(root);
        EXPECT_TRUE(panel->AddChild(catalog));
        catalog->Show();
        return catalog;
    }
    // Compared with the list's size, this shows that every listed button is visible, not merely
    // present.
    int Visible(const std::vector<cWinProductButton*>& buttons) {
        int n = 0;
        for (auto* b : buttons) n += b->TestFlag(kGZWinVisible) ? 1 : 0;
        return n;
    }

    FakeCatalogHost host;
    FakeFont font;
    RecordingSoundPlayer sounds;
    cGZWin* panel = nullptr;
    uint32_t now = 5000;
};

TEST(CatalogCategories, BitsOfEachSchemeAndNoneOutside) {
    // Each table holds the eight single bits in button order. Later tests lean on scheme 1:
    // category 0 is bit 1, the mask most of them give their items, and category 5 is bit 16.
    const uint8_t scheme1[] = {1, 2, 32, 8, 4, 16, 128, 64};
    const uint8_t scheme0[] = {8, 32, 2, 128, 1, 4, 16, 64};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cWinCatalog::CategoryBit(1, i), scheme1[i]) << i;
        EXPECT_EQ(cWinCatalog::CategoryBit(0, i), scheme0[i]) << i;
    }
    // One step past either end of the index and any scheme but 0 and 1 give 0, which has no
    // category's bit set.
    for (const auto& [scheme, index] : std::vector<std::pair<int, int>>{{1, -1}, {1, 8}, {0, 99}, {2, 0}, {-1, 3}})
        EXPECT_EQ(cWinCatalog::CategoryBit(scheme, index), 0) << scheme << " " << index;
}

TEST_F(CatalogWindow, PagesHoldWhatTheGridFitsAndPageButtonsShowOnlyWhereThereIsMore) {
    // 415 - 100 to 700 - 12 across, 5 to 95 down: 8 columns of 2 rows.
    struct Case {
        int matching;
        int page;
        int shown;
        bool previous, next;
    };
    // With 16 to a page, 33 matches on page 1 show entries 16 to 31. Entry 0 lies before them and
    // entry 32 after, so both page buttons appear.
    const Case cases[] = {
        {0, 0, 0, false, false},    // an empty category
        {16, 0, 16, false, false},  // exactly one page
        {17, 0, 16, false, true},   // one more than a page
        {17, 1, 1, true, false},
        {33, 1, 16, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.matching) + " on page " + std::to_string(c.page));
        host.items.clear();
        // These three sit at the front of host.items, so an entry's index there is 3 more than its
        // index in the category: page 1 starts at host.items[19]. Counting unfiltered items would
        // start the page too early.
        host.AddItems(3, 2);  // another category's entries, mixed in first
        host.AddItems(c.matching, 1);
        host.page = c.page;
        auto* catalog = Make();
        catalog->Refresh();
        EXPECT_EQ(catalog->GetItemsPerPage(), 16);
        EXPECT_EQ(static_cast<int>(catalog->GetPageButtons().size()), c.shown);
        EXPECT_EQ(Visible(catalog->GetPageButtons()), c.shown);
        EXPECT_EQ(catalog->GetPreviousButton()->TestFlag(kGZWinVisible), c.previous);
        EXPECT_EQ(catalog->GetNextButton()->TestFlag(kGZWinVisible), c.next);
        // The page starts page x 16 entries into the category, in catalogue order.
        if (c.shown > 0)
            EXPECT_EQ(catalog->GetPageButtons()[0]->GetItem(), host.items[static_cast<size_t>(3 + c.page * 16)].get());
        // Each pass builds its own panel. The old one goes before the next pass clears host.items,
        // because its page buttons point at those items.
        mgr->DestroyWin(panel);
    }
}

TEST_F(CatalogWindow, ACatalogTooNarrowForOneCellStillPagesOneEntryAtATime) {
    // The grid starts 315 pixels in; a 300-pixel window fits no cell.
    host.AddItems(3, 1);
    host.page = 1;
    // The grid's right limit is 300 - 12 = 288, left of its start at 315, so no column fits
    // although two rows would. The page size must still be 1: with 0, each page would start at
    // entry 0 and show nothing.
    auto* catalog = Make(300);
    catalog->Refresh();
    EXPECT_EQ(catalog->GetItemsPerPage(), 1);
    ASSERT_EQ(catalog->GetPageButtons().size(), 1u);
    EXPECT_EQ(catalog->GetPageButtons()[0]->GetItem(), host.items[1].get());
    EXPECT_TRUE(catalog->GetPreviousButton()->TestFlag(kGZWinVisible));
    EXPECT_TRUE(catalog->GetNextButton()->TestFlag(kGZWinVisible));
}

TEST_F(CatalogWindow, TheGridStartsAtItsPlaceInThePanelAndWraps) {
    host.AddItems(10, 1);
    auto* catalog = Make();
    catalog->Refresh();
    const auto& buttons = catalog->GetPageButtons();
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_EQ(CatalogEdges(buttons[0]->GetArea()), (std::array<int32_t, 4>{415 - kOffset, 5, 415 - kOffset + 45, 50}));
    // The eighth column runs from 630 to 675. A ninth would end at 720, past the limit of 688, so
    // entry 8 starts the second row at top 50.
    EXPECT_EQ(buttons[7]->GetArea().left, 415 - kOffset + 7 * 45);
    EXPECT_EQ(CatalogEdges(buttons[8]->GetArea()), (std::array<int32_t, 4>{415 - kOffset, 50, 415 - kOffset + 45, 95}));
    // The hover area is wider than the grid: it begins 20 pixels left of the first column and
    // reaches the window's right edge, over both rows.
    EXPECT_EQ(CatalogEdges(catalog->GetHoverRect()), (std::array<int32_t, 4>{395 - kOffset, 5, 700, 95}));
    // Category buttons stand at the panel's places, moved into this window.
    EXPECT_EQ(catalog->GetCategoryButton(2)->GetArea().left, 322 - kOffset);
    EXPECT_EQ(catalog->GetCategoryButton(2)->GetArea().top, 1);
    EXPECT_EQ(catalog->GetPreviousButton()->GetArea().left, 400 - kOffset);
    EXPECT_EQ(catalog->GetNextButton()->GetArea().left, 700 - 20);
}

TEST_F(CatalogWindow, TheSchemeChoosesTheMaskAndOnlyObjectsMatch) {
    // After name and price come the masks for scheme 0 and scheme 1. The third item matches
    // category 0 in both schemes, so only its final false keeps it off the page.
    host.items.push_back(std::make_unique<FakeCatalogItem>("Scheme 0 only", 10, 8, 0));
    host.items.push_back(std::make_unique<FakeCatalogItem>("Scheme 1 only", 10, 0, 1));
    host.items.push_back(std::make_unique<FakeCatalogItem>("A floor", 10, 8, 1, false));
    auto* catalog = Make();
    catalog->Refresh();
    ASSERT_EQ(catalog->GetPageButtons().size(), 1u);
    EXPECT_EQ(catalog->GetPageButtons()[0]->GetItem()->GetName(), "Scheme 1 only");

    host.scheme = 0;  // category 0 of scheme 0 is bit 8 of the first mask
    catalog->Refresh();
    ASSERT_EQ(catalog->GetPageButtons().size(), 1u);
    EXPECT_EQ(catalog->GetPageButtons()[0]->GetItem()->GetName(), "Scheme 0 only");
    EXPECT_EQ(catalog->GetCategoryBit(), 8);
    EXPECT_FALSE(host.Item(1).HasIcon()) << "an entry leaving the page for another category gives its picture back";
}

TEST_F(CatalogWindow, PageButtonsAndKeysTurnThePage) {
    // Twenty entries at 16 to a page make pages 0 and 1, the second holding entries 16 to 19.
    host.AddItems(20, 1);
    auto* catalog = Make();
    catalog->Refresh();
    catalog->ClickPrevious();  // hidden on page 0: nothing
    EXPECT_EQ(host.page, 0);
    catalog->ClickNext();
    EXPECT_EQ(host.page, 1);
    // Brings the page buttons in line with page 1, the last one, so the next click must leave
    // host.page alone.
    catalog->Refresh();
    catalog->ClickNext();  // no page 2
    EXPECT_EQ(host.page, 1);
    catalog->ClickPrevious();
    EXPECT_EQ(host.page, 0);
}

TEST_F(CatalogWindow, ChoosingAnAffordableEntryKeepsItAloneToggled) {
    host.AddItems(3, 1);
    auto* catalog = Make();
    catalog->Refresh();
    // A copy of the list, so the checks below look at the same buttons even if choosing changes
    // the catalogue's own list.
    const auto buttons = catalog->GetPageButtons();
    catalog->ChooseProduct(buttons[0]);
    // The second choice releases the first button, so at most one entry is toggled. The third
    // entry costs 300, which the host's default funds cover.
    catalog->ChooseProduct(buttons[2]);
    EXPECT_FALSE(buttons[0]->IsToggled());
    EXPECT_TRUE(buttons[2]->IsToggled());
    EXPECT_EQ(host.selectedIndex, 2);
    EXPECT_EQ(host.selected, buttons[2]->GetItem());
    EXPECT_EQ(host.refusals, 0);
}

TEST_F(CatalogWindow, AnEntryAboveTheFundsIsRefusedAndLeavesNothingChosen) {
    host.AddItems(3, 1);  // 100, 200 and 300
    // Lies between the second entry's 200 and the third's 300, so only the third is too dear.
    host.funds = 250;
    auto* catalog = Make();
    catalog->Refresh();
    const auto buttons = catalog->GetPageButtons();
    // Opens the popup on the cheap entry first, so that the refusal below has a shown popup to
    // turn to the dear one.
    catalog->OnCommand(cWinCatalog::kCodePopup, reinterpret_cast<intptr_t>(buttons[0]));
    catalog->ChooseProduct(buttons[0]);
    ASSERT_TRUE(buttons[0]->IsToggled());
    // A refusal does not fall back to the earlier choice: the first button is released too, and
    // the host is left with index -1 and no item.
    catalog->ChooseProduct(buttons[2]);
    EXPECT_FALSE(buttons[0]->IsToggled());
    EXPECT_FALSE(buttons[2]->IsToggled());
    EXPECT_EQ(host.selectedIndex, -1);
    EXPECT_EQ(host.selected, nullptr);
    EXPECT_EQ(host.refusals, 1);
    // The shown popup turned to the dear entry and marks it.
    EXPECT_EQ(catalog->GetPopup()->GetProduct(), buttons[2]->GetItem());
    EXPECT_TRUE(catalog->GetPopup()->ShowsTooDear());
}

TEST_F(CatalogWindow, CategoryButtonsStoreTheCategoryAndStayPressedAlone) {
    host.AddItems(2, 1);
    auto* catalog = Make();
    catalog->Refresh();
    EXPECT_EQ(catalog->GetCategoryButton(0)->GetState(), 1);
    // Goes in through the command slot, with the button's pointer as the source, and not through a
    // mouse click.
    catalog->OnCommand(cWinCatalog::kCodeChoose, reinterpret_cast<intptr_t>(catalog->GetCategoryButton(5)));
    EXPECT_EQ(host.category, 5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(catalog->GetCategoryButton(i)->GetState(), i == 5 ? 1 : 0) << i;
    // Category 5 is bit 16 in scheme 1 and both items carry only bit 1, so the refreshed page is
    // empty.
    catalog->Refresh();
    EXPECT_TRUE(catalog->GetPageButtons().empty()) << "nothing of bit 16";
}

TEST_F(CatalogWindow, AClickOnTheWindowItselfClearsTheChoiceUnlessAModalRuns) {
    host.AddItems(2, 1);
    auto* catalog = Make();
    catalog->Refresh();
    catalog->ChooseProduct(catalog->GetPageButtons()[1]);
    // While the host reports a modal, the click must change neither the toggled button nor the
    // current tool. The same click works once the modal has ended.
    host.modalBusy = true;
    catalog->OnLButtonDown(5, 90, 0);
    EXPECT_TRUE(catalog->GetPageButtons()[1]->IsToggled());
    EXPECT_EQ(host.buyToolSelections, 0);
    host.modalBusy = false;
    catalog->OnLButtonDown(5, 90, 0);
    EXPECT_FALSE(catalog->GetPageButtons()[1]->IsToggled());
    EXPECT_EQ(host.buyToolSelections, 1);
}

TEST_F(CatalogWindow, EntriesWithoutPicturesShowTheBusyStateUntilTheNextDraw) {
    host.AddItems(2, 1);
    auto* catalog = Make();
    catalog->Refresh();
    EXPECT_TRUE(catalog->IsBusy());
    // Refresh() only lists the entries; their pictures are made when the buttons are drawn. That
    // draw ends the busy state.
    Frame();
    EXPECT_FALSE(catalog->IsBusy());
    EXPECT_EQ(host.Item(0).iconsMade, 1) << "drawing the button made its picture";
    catalog->Refresh();
    EXPECT_FALSE(catalog->IsBusy()) << "pictures already made";
}

class CatalogPopup : public WinTest {
protected:
    // The popup is not added to any window here. It gets root as its view, and the test finds it
    // there as a child after ShowProduct().
    cWinCatalogPopup* Make() {
        auto* popup = new cWinCatalogPopup([this] { return now; });
        popup->SetFonts(&font, &font);
        popup->SetLabels(labels);
        popup->SetView(root);
        popup->Init();
        return popup;
    }

    FakeFont font;
    // Not handed to the popup, yet the test reads the popup's sounds from it, so it must exist
    // while the popup runs.
    RecordingSoundPlayer sounds;
    uint32_t now = 5000;
    // The first eight labels stand in the order of the item's ratings, and the last three are the
    // notes. An empty label holds the place of one the tests do not use.
    std::vector<std::string> labels = {"Comfort %d", "Hygiene %+d", "%s%n%x Bladder %d", "", "", "", "",
                                       "Skill", "", "", "", "", "", "", "Adults only", "Children too",
                                       "On their own"};
};

TEST_F(CatalogPopup, ComposesTitleRatingsAndNotesAndSlidesUpOnce) {
    auto* owner = Add(root, 40, 400, 640, 480);
    FakeCatalogItem item("Chair", 1250, 0, 1);
    // The four zero ratings, whose labels are empty as well, give no line. The eighth has a label
    // without a number, so it reads just "Skill".
    item.facts.ratings = {4, -2, 7, 0, 0, 0, 0, 1};
    item.facts.hasInteractions = true;
    item.facts.allFlag40 = true;
    item.facts.anyTreePresent = true;
    auto* popup = Make();
    popup->ShowProduct(&item, owner, 5000);
    EXPECT_EQ(popup->GetParent(), root);
    EXPECT_EQ(popup->GetPriceText(), "$1,250");
    // Labels fill their one number; other conversions stay as written.
    EXPECT_EQ(popup->GetLines(), (std::vector<std::string>{"Comfort 4", "Hygiene -2", "%s%n%x Bladder 7", "Skill"}));
    EXPECT_FALSE(popup->ShowsTooDear());
    EXPECT_EQ(popup->Width(), cWinCatalogPopup::kWidth);
    EXPECT_EQ(popup->Height(), cWinCatalogPopup::kMinHeight) << "short texts keep the least height";
    // The area is the resting place from the start, right edge and foot against the owner's right
    // and top. The slide is a separate value and does not move the area.
    EXPECT_EQ(popup->GetArea().right, 640);
    EXPECT_EQ(popup->GetArea().bottom, 400);
    EXPECT_TRUE(popup->IsSliding());
    EXPECT_TRUE(popup->TestFlag(kGZWinAlwaysRedraw));
    // 125 in, the slide is about half done; 125 + 130 = 255 is past its end.
    now += 125;
    EXPECT_NEAR(popup->GetSlideValue(), 0.5f, 0.02f);
    now += 130;
    EXPECT_FALSE(popup->IsSliding());

    // Funds of 10 against a price of 1,250 set the mark. Neither this second showing nor the
    // hiding adds a sound, so one whoosh is recorded in all.
    popup->ShowProduct(&item, owner, 10);  // shown: says something else, silently
    EXPECT_TRUE(popup->ShowsTooDear());
    popup->HidePopup();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(popup->TestFlag(kGZWinVisible));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"UI_whoosh -4"}));
}

TEST_F(CatalogPopup, ALongDescriptionMakesThePopupTaller) {
    auto* owner = Add(root, 40, 400, 640, 480);
    FakeCatalogItem item("Bookcase", 300, 0, 1);
    item.description.assign(40, 'x');
    // Sixty times 11 characters after the first 40 make 700, at least 12 lines of 61.
    for (int i = 0; i < 60; ++i) item.description += " some words";
    auto* popup = Make();
    popup->ShowProduct(&item, owner, 5000);
    // The column is 178 to 559 - 12: 61 characters of 6 pixels a line.
    const int32_t lines = font.CountLines(item.description.data(), static_cast<int32_t>(item.description.size()),
                                          559 - 12 - 178);
    ASSERT_GT(lines, 9);
    // One line besides the description's, with 12 pixels above and below. The foot stays at the
    // owner's top, so the extra height goes upwards.
    EXPECT_EQ(popup->Height(), 12 + FakeFont::kLineHeight * (1 + lines) + 12);
    EXPECT_EQ(popup->GetArea().bottom, 400);
}

}  // namespace
