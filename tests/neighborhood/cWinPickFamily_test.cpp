/*
 * Drives the family bin inside a real window tree, with the fixture standing in for the player,
 * the message boxes and the modal dialogs. A test makes families first, then opens a bin, whose
 * list takes one row for each, and acts through the list or the bin's buttons. Queued answers and
 * modal callbacks must be in place before the call that needs them, since they are used while it
 * runs. What the bin tells its screen is read back from a command log. Two tests also compute
 * scroll speeds and panel layouts from numbers alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FamilyScreensFixture.h"
#include "framework/cRZKeyboard.h"
#include "neighborhood/cPickFamilyItem.h"
#include "neighborhood/cPickFamilyList.h"
#include "neighborhood/cPickFamilyPersonInfo.h"
#include "neighborhood/cWinDesignFamily.h"
#include "neighborhood/cWinPickFamily.h"
#include "ui/GZMessageTypes.h"
#include "ui/controls/cGZWinScrollbar.h"

namespace {

using family_test::FamilyScreens;

class FamilyBin : public FamilyScreens {
protected:
    // Adding the bin to the root initialises it, so the screen, the preselected family and the
    // area are set before that. Each call makes a new command log, and `screen` then points to the
    // latest one. A preselected value of -1 opens the bin with nothing selected.
    cWinPickFamily* Open(int32_t preselected = -1) {
        screen = Add<family_test::CommandLog>(root, 0, 0, 1, 1);
        auto* bin = new cWinPickFamily();
        bin->SetNeighborhood(screen);
        bin->SetPreselected(preselected);
        bin->SetArea(0, 0, 800, 600);
        EXPECT_TRUE(root->AddChild(bin)) << "adding a child initialises it";
        EXPECT_TRUE(bin->TestFlag(kGZWinInitialised));
        return bin;
    }
    // Family sizes run 1, 2, 3, 1 and so on, and the names F0, F1, F2 tell which family a row
    // holds.
    std::vector<int32_t> MakeFamilies(int32_t count) {
        std::vector<int32_t> made;
        for (int32_t i = 0; i < count; ++i) made.push_back(MakeUnhousedFamily("F" + std::to_string(i), 1 + i % 3));
        return made;
    }

    family_test::CommandLog* screen = nullptr;
};

TEST_F(FamilyBin, TheScrollBarShowsFromSevenFamilies) {
    const struct {
        int32_t families;
        bool scrollBar;
    } cases[] = {{0, false}, {6, false}, {7, true}, {13, true}};
    for (const auto& c : cases) {
        const std::vector<int32_t> made = MakeFamilies(c.families);
        cWinPickFamily* bin = Open();
        cPickFamilyList* list = bin->GetList();
        EXPECT_EQ(list->GetCount(), c.families);
        EXPECT_EQ(list->GetScrollbar()->TestFlag(kGZWinVisible), c.scrollBar) << c.families << " families";
        // The bar's range is the highest first row that still fills a page, so it grows by one
        // with each family beyond a page.
        if (c.scrollBar) EXPECT_EQ(list->GetScrollbar()->GetMax(), c.families - cPickFamilyList::kRowsPerPage);
        EXPECT_FALSE(bin->GetButton(cWinPickFamily::kMoveIn)->IsEnabled()) << "nothing selected";
        EXPECT_FALSE(bin->GetButton(cWinPickFamily::kDelete)->IsEnabled());
        mgr->DestroyWin(bin);
        // The cases share one neighbourhood: families left over would be counted in the next case.
        // The bin goes first, so no open list still shows them.
        for (int32_t family : made) ASSERT_TRUE(DeleteFamily(family));
    }
}

TEST_F(FamilyBin, EachRowShowsItsFamilyAndFaces) {
    const std::vector<int32_t> made = MakeFamilies(3);
    cWinPickFamily* bin = Open();
    cPickFamilyList* list = bin->GetList();
    ASSERT_EQ(list->GetCount(), 3);
    for (int32_t row = 0; row < 3; ++row) {
        cPickFamilyItem* item = list->GetItem(row);
        // Row order is not assumed to be the order of making, so the family number is looked up.
        // An unknown family gives 3, which the assertion stops before n is used to build the
        // expected name and size.
        const auto n = static_cast<int32_t>(std::find(made.begin(), made.end(), item->GetFamily()) - made.begin());
        ASSERT_LT(n, 3);
        EXPECT_EQ(item->GetFamilyInfo().name, "F" + std::to_string(n));
        EXPECT_EQ(static_cast<int32_t>(item->GetMembers().size()), 1 + n % 3);
        EXPECT_EQ(item->GetWorthText().front(), '$');
        for (int32_t k = 0; k < cPickFamilyItem::kMaxMembers; ++k)
            EXPECT_EQ(item->GetMemberButton(k)->TestFlag(kGZWinVisible), k < 1 + n % 3);
    }
}

TEST_F(FamilyBin, ScrollingTakesAQuarterSecondAtMostAndClampsItsSpeed) {
    const struct {
        // The distance is held between 1 and 12 rows and the step runs in a straight line between
        // 0.004 and 0.06. For 6 rows that is 0.004 + 5 * 0.056 / 11 = 0.0294545.
        float distance, step;
    } cases[] = {{0.5f, 0.004f}, {1.0f, 0.004f}, {6.0f, 0.0294545f}, {12.0f, 0.06f}, {100.0f, 0.06f}};
    for (const auto& c : cases) EXPECT_NEAR(cPickFamilyList::ScrollStep(c.distance), c.step, 1e-5) << c.distance;
    EXPECT_NEAR(cPickFamilyList::ScrollStep(-6.0f), cPickFamilyList::ScrollStep(6.0f), 1e-7);

    MakeFamilies(13);
    cWinPickFamily* bin = Open();
    cPickFamilyList* list = bin->GetList();
    // Taken before the scroll starts, so the times below count from its beginning. With the step
    // read as rows per millisecond, 6 rows are about 2.9 rows along after 100 ms and there after
    // some 204 ms. StepScroll returns true while the list is still moving.
    const uint32_t start = GZGetFrameTime();
    list->ScrollTo(6);
    EXPECT_TRUE(list->IsScrolling());
    EXPECT_TRUE(list->StepScroll(start + 100));
    EXPECT_GT(list->GetFirstRow(), 0);
    EXPECT_FALSE(list->StepScroll(start + 250));
    EXPECT_EQ(list->GetFirstRow(), 6);
}

TEST_F(FamilyBin, SelectingAFamilyShowsItsPageAndEnablesTheButtons) {
    MakeFamilies(14);
    int32_t inRow13 = -1, inRow4 = -1;
    {
        // A first bin is opened only to learn which families stand in rows 13 and 4, because a
        // preselection is given as a family number and not as a row.
        cWinPickFamily* probe = Open();
        inRow13 = probe->GetList()->GetItem(13)->GetFamily();
        inRow4 = probe->GetList()->GetItem(4)->GetFamily();
        mgr->DestroyWin(probe);
    }
    cWinPickFamily* bin = Open(inRow13);
    cPickFamilyList* list = bin->GetList();
    EXPECT_EQ(list->GetSelectedRow(), 13);
    // Selecting shows the page of six that holds the row: 13 / 6 is 2, and 2 * 6 is 12. Row 4
    // gives page 0 in the same way.
    EXPECT_EQ(list->GetFirstRow(), 12) << "row 13 rounds down to the page at 12";
    EXPECT_EQ(list->GetSelectedFamily(), inRow13);
    EXPECT_TRUE(bin->GetButton(cWinPickFamily::kMoveIn)->IsEnabled());
    EXPECT_TRUE(bin->GetButton(cWinPickFamily::kDelete)->IsEnabled());
    list->SelectFamily(inRow4);
    EXPECT_EQ(list->GetFirstRow(), 0);
}

TEST_F(FamilyBin, DeletingTheSelectedFamilyOnTheLastPageMovesThePageUp) {
    MakeFamilies(9);
    cWinPickFamily* bin = Open();
    cPickFamilyList* list = bin->GetList();
    const int32_t last = list->GetItem(8)->GetFamily();
    // Both the number and the name are copied now, as the row's item may not outlive the deletion.
    const std::string lastName = list->GetItem(8)->GetFamilyInfo().name;
    list->SelectRow(8);
    // Selecting row 8 shows the page at 6, so the list is scrolled back to 3, the last full page
    // of nine. The step a second later ends the scroll, which leaves the first row settled before
    // the deletion.
    list->ScrollTo(3);
    list->StepScroll(GZGetFrameTime() + 1000);

    answers.push_back(family_screens::kConfirm);
    bin->OnButton(cWinPickFamily::kDelete);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find(lastName), std::string::npos) << "the question names the family";
    EXPECT_EQ(list->GetCount(), 8);
    EXPECT_EQ(hood.FindFamily(last), nullptr) << "the family is gone from the neighbourhood";
    EXPECT_EQ(list->GetSelectedRow(), -1);
    EXPECT_EQ(list->GetFirstRow(), 2) << "8 left, the last page was shown: up one row";
    EXPECT_FALSE(bin->GetButton(cWinPickFamily::kMoveIn)->IsEnabled());

    list->SelectRow(0);
    answers.push_back(family_screens::kConfirm);
    bin->OnButton(cWinPickFamily::kDelete);
    answers.push_back(family_screens::kConfirm);
    // A deletion clears the selection, so a row has to be chosen again before each press of the
    // button.
    list->SelectRow(0);
    bin->OnButton(cWinPickFamily::kDelete);
    EXPECT_EQ(list->GetCount(), 6);
    EXPECT_EQ(list->GetFirstRow(), 0) << "six or fewer start at row 0";
    EXPECT_FALSE(list->GetScrollbar()->TestFlag(kGZWinVisible));

    answers.push_back(0);
    list->SelectRow(0);
    bin->OnButton(cWinPickFamily::kDelete);
    EXPECT_EQ(list->GetCount(), 6) << "a question not confirmed deletes nothing";
}

TEST_F(FamilyBin, MoveInHandsTheChosenFamilyToTheScreen) {
    MakeFamilies(2);
    cWinPickFamily* bin = Open();
    const int32_t second = bin->GetList()->GetItem(1)->GetFamily();
    // The handler is called directly, past the disabled button, so it has to check for a selection
    // itself.
    bin->OnButton(cWinPickFamily::kMoveIn);
    EXPECT_TRUE(screen->commands.empty()) << "nothing selected";
    // The command's second value is the item's own pointer, which the list turns into a row. What
    // reaches the screen is the family number instead.
    bin->GetList()->OnCommand(cPickFamilyItem::kCodeDoubleClick, reinterpret_cast<intptr_t>(bin->GetList()->GetItem(1)));
    EXPECT_EQ(screen->commands,
              (std::vector<std::pair<intptr_t, intptr_t>>{{cWinPickFamily::kCodeMoveIn, second}}))
        << "a double click selects the row and moves it in";
}

// The Shift mark follows the input being handled (the click that opens the
// bin), not the device's live state, which a drain of queued events may have
// moved ahead of it.
TEST_F(FamilyBin, TheShiftMarkFollowsTheClickThatOpensTheBinNotTheLiveKey) {
    MakeFamilies(2);
    const struct {
        bool eventShift, liveShift, marked;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        // The modifiers are set before the bin opens, since the mark comes from the input being
        // handled at that time. The left button is held in every case, as in a real click.
        mgr->SetEventModifiers(c.eventShift ? kGZModShift | kGZModLButton : kGZModLButton);
        const bool live = c.liveShift;
        cRZKeyboard::SetHostState({[live](uint32_t vk) { return live && vk == cRZKeyboard::kVKShift; }, {}});
        cWinPickFamily* bin = Open();
        cPickFamilyList* list = bin->GetList();
        ASSERT_EQ(list->GetCount(), 2);
        for (int32_t row = 0; row < 2; ++row)
            EXPECT_EQ(list->GetItem(row)->ShowsShiftPicture(), c.marked)
                << "event Shift " << c.eventShift << ", live Shift " << c.liveShift;
        mgr->DestroyWin(bin);
    }
    // The key state is set on the class and would carry over into later tests, so it is put back
    // along with the modifiers.
    cRZKeyboard::SetHostState({});
    mgr->SetEventModifiers(0);
}

TEST_F(FamilyBin, APressOnTheEmptyListOpensCreateAFamilyAndItsFamilyArrivesSelected) {
    cWinPickFamily* bin = Open();
    int32_t made = -1;
    // Runs while the dialog is up, in place of the player. The family joins the neighbourhood
    // here, before the bin is told of it, so the bin finds it when it fills its list again.
    onModal.push_back([this, &made](cGZWin* window) {
        auto* design = dynamic_cast<cWinDesignFamily*>(window);
        ASSERT_NE(design, nullptr);
        made = MakeUnhousedFamily("New", 1);
        design->GetOwner();
        // The family the dialog makes reaches the bin as code 30.
        cGZWin* owner = nullptr;
        (void)owner;
    });
    bin->GetList()->OnLButtonDown(5, 5, 0);
    EXPECT_EQ(modalRuns, 1);
    // The test sends the dialog's message by hand, once the modal run is over.
    bin->OnCommand(cWinDesignFamily::kCodeFamilyMade, made);
    cPickFamilyList* list = bin->GetList();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetSelectedRow(), 0);
    EXPECT_EQ(list->GetSelectedFamily(), made);
    EXPECT_TRUE(bin->GetButton(cWinPickFamily::kMoveIn)->IsEnabled());
}

TEST_F(FamilyBin, TheHintIsShownOnlyByTheFirstBinWhileTheGameIsNew) {
    const struct {
        int32_t runs;
        bool hint;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        // Whether a bin has already opened is remembered across bins, so without this reset only
        // the first case could start a hint.
        cWinPickFamily::ResetRunState();
        runCount = c.runs;
        cWinPickFamily* first = Open();
        EXPECT_EQ(first->StartedHint(), c.hint) << c.runs << " runs";
        cWinPickFamily* second = Open();
        EXPECT_FALSE(second->StartedHint()) << "only the first bin of a run";
        if (c.hint) {
            boxes.clear();
            // Opening only starts the hint; its box comes with the timer. The boxes are cleared
            // beforehand so that exactly one is counted.
            first->OnTimer(1);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, family_screens::Text(family_screens::kSetFamilyBin, 14));
        }
        mgr->DestroyWin(first);
        mgr->DestroyWin(second);
    }
}

TEST_F(FamilyBin, ThePersonPanelPutsALongDescriptionBelowTheMeters) {
    // The description's lines are 10 pixels high and the meters take 90. Three lines fit beside
    // them, giving 12 + 90 + 30 = 132. Of twenty, nine fit and the rest needs four lines at the
    // panel's full width, giving 12 + 40 + 90 + 30 = 172.
    const int32_t lh = 10, title = 12;
    const cPickFamilyPersonInfo::Layout shortText = cPickFamilyPersonInfo::ComputeLayout(80, title, lh, 3, 0, false);
    EXPECT_EQ(shortText.columnWidth, 200);
    EXPECT_EQ(shortText.height, title + cPickFamilyPersonInfo::kMeterCount * cPickFamilyPersonInfo::kMeterSpacing + 30)
        << "a description beside the meters: as high as their block and the title";
    // A bottom of 0 means there is no text below the meters.
    EXPECT_EQ(shortText.continuation.bottom, 0);

    const cPickFamilyPersonInfo::Layout longText = cPickFamilyPersonInfo::ComputeLayout(80, title, lh, 20, 4, false);
    EXPECT_EQ(longText.linesBeside, 9) << "90 pixels of meters hold nine 10-pixel lines";
    EXPECT_EQ(longText.continuation.left, 15) << "the rest runs across the panel";
    EXPECT_EQ(longText.continuation.top, longText.column.bottom);
    EXPECT_EQ(longText.height, title + 4 * lh + 90 + 30);

    const cPickFamilyPersonInfo::Layout wideTitle = cPickFamilyPersonInfo::ComputeLayout(400, title, lh, 1, 0, false);
    // 400 - 100 - 15 = 285, which is more than the 200 that a title of 80 gets.
    EXPECT_EQ(wideTitle.columnWidth, 400 - 100 - 15) << "a long title widens the column";
}

}  // namespace
