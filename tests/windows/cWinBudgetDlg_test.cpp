/*
 * Checks the budget dialog against a fake money source, covering row mapping, negated values and
 * sums, text, layout and closing. The dialog reads its source while it is being added to a parent
 * window, so a test fills the fake and sets up its texts first, and only then builds the dialog
 * and reads the finished rows. The text fixture is a local object that has to outlive that
 * building step. Where a test has none, the dialog falls back on its shipped English.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "../ui/WinTestHarness.h"
#include "UITextFixture.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinBudgetDlg.h"
#include "windows/cWinBudgetRow.h"
#include "windows/iBudgetSource.h"

namespace {

using namespace tova_test;
using windows::cWinBudgetDlg;
using windows::cWinBudgetRow;

// Feeds the dialog with fixed numbers: current ends up in the left column and stored in the right,
// both with their sign turned round, so a stored -2000 shows as 2000.
class FakeBudget final : public windows::iBudgetSource {
public:
    void UpdateHouseValue() override { ++updates; }
    Values CopyBudgetValues() const override { return current; }
    Values SumBudgetValues() const override { return stored; }
    int64_t GetFunds() const override { return funds; }
    int64_t GetWorth() const override { return worth; }
    int32_t GetDays() const override { return days; }
    // The minus lands behind the dollar sign, so -4 becomes "$-4", and the expected texts below
    // rely on that.
    std::string FormatMoney(int64_t amount) const override { return "$" + std::to_string(amount); }

    Values current{}, stored{};
    int64_t funds = 0, worth = 0;
    int32_t days = 0;
    int updates = 0;
};

// The first two strings are measurements: the 10 is the top of row 0, and the 8 and 30 are the
// room right of the rows and below them. From "Income" on, the strings go in pairs of label and
// tooltip, many tooltips being empty. The %n%d is there on purpose, to prove that only %s gets
// filled.
const char* const kBudgetSet =
    "strings 146 \"budget\"\n"
    "\"(0;10)\"\n\"(8;30)\"\n\"OK\"\n\"Budget\"\n\"Today\"\n\"Three days\"\n"
    "\"Income\"\n\"\"\n\"Jobs\"\n\"Pay\"\n\"Sales\"\n\"\"\n\"Bills\"\n\"\"\n\"Food\"\n\"\"\n\"Paid\"\n\"\"\n"
    "\"Services\"\n\"\"\n\"Shopping\"\n\"\"\n\"Furniture\"\n\"\"\n\"Building\"\n\"\"\n\"Other\"\n\"\"\n"
    "\"Total\"\n\"\"\n"
    "\"Funds %s\"\n\"\"\n\"Day %s %n%d\"\n\"\"\n\"Worth %s\"\n\"\"\n"
    "end\n";

class BudgetDialog : public WinTest {
protected:
    cWinBudgetDlg* Make() {
        auto* dialog = new cWinBudgetDlg(source);
        // The font goes in before AddChild, because adding the dialog builds it and the column
        // positions are measured from the label widths.
        dialog->SetFont(&font);
        EXPECT_TRUE(root->AddChild(dialog));
        return dialog;
    }
    FakeBudget source;
    FakeFont font;
};

TEST(Budget, CategoryRowsShowTheirElements) {
    // The order is not the array's own: rows 7 and 8 show elements 4 and 3, and element 0 comes
    // last, in row 13. Each of the eight elements appears once; -1 marks a row without one.
    const int32_t expected[cWinBudgetDlg::kRows] = {-1, -1, -1, 1, 2, -1, -1, 4, 3, 5,
                                                    -1, 6,  7,  0, -1, -1, -1, -1, -1, -1};
    for (int32_t row = 0; row < cWinBudgetDlg::kRows; ++row) EXPECT_EQ(cWinBudgetDlg::ElementOfRow(row), expected[row]) << row;
    EXPECT_EQ(cWinBudgetDlg::ElementOfRow(-1), -1);
    EXPECT_EQ(cWinBudgetDlg::ElementOfRow(20), -1);
}

TEST_F(BudgetDialog, EachCategoryShowsBothArraysNegatedAndTheTotalTheirSums) {
    UITextFixture texts(kBudgetSet);
    for (size_t i = 0; i < 8; ++i) {
        // The values differ for each element, so a swapped row would be noticed. Row 3 shows
        // element 1, whose 20 and -2000 must appear as -20 and 2000.
        source.current[i] = 10 * static_cast<int64_t>(i + 1);
        source.stored[i] = -1000 * static_cast<int64_t>(i + 1);
    }
    cWinBudgetDlg* dialog = Make();
    // Opening the dialog asks for the house value to be brought up to date exactly once.
    EXPECT_EQ(source.updates, 1);
    for (int32_t row = 0; row < cWinBudgetDlg::kRows; ++row) {
        const int32_t element = cWinBudgetDlg::ElementOfRow(row);
        if (element < 0) continue;
        SCOPED_TRACE(row);
        const cWinBudgetRow* r = dialog->GetRow(row);
        EXPECT_EQ(r->GetLeftValue(), -10 * (element + 1));
        EXPECT_EQ(r->GetRightValue(), 1000 * (element + 1));
        EXPECT_EQ(r->GetLeftText(), "$" + std::to_string(-10 * (element + 1)));
    }
    EXPECT_EQ(dialog->GetRow(3)->GetLabel(), "Jobs");
    EXPECT_EQ(dialog->GetRow(13)->GetLabel(), "Other");
    // 10 + 20 + ... + 80 is 360, negated like the rows; the stored side gives 36000 in the same
    // way.
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kTotal)->GetLeftValue(), -360);
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kTotal)->GetRightValue(), 36000);
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kHeaders)->GetLeftText(), "Today");
    EXPECT_EQ(std::string(dialog->GetRow(3)->GetToolTipText().c_str()), "Pay");
}

// Turned round, a value at the smallest 32-bit number shows positive, and
// like every money sum stops at the top of the range, as do totals past it.
TEST_F(BudgetDialog, AValueAtTheSmallest32BitNumberShowsPositive) {
    source.current[1] = INT32_MIN;
    source.stored[1] = INT32_MIN;
    source.stored[2] = INT32_MIN;  // the total passes 32 bits too
    source.current[3] = INT32_MAX;
    // The total is formed from the source's own values, not from the capped rows: adding up the
    // rows 2147483647, -2147483647 and -5 would give -5 instead of the -4 expected below.
    source.current[4] = 5;  // and here the other end
    cWinBudgetDlg* dialog = Make();
    EXPECT_EQ(dialog->GetRow(3)->GetLeftValue(), 2147483647LL);
    EXPECT_EQ(dialog->GetRow(3)->GetLeftText(), "$2147483647");
    EXPECT_EQ(dialog->GetRow(3)->GetRightText(), "$2147483647");
    // Two times INT32_MIN turned round is 4294967296, which is cut to 2147483647.
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kTotal)->GetRightValue(), 2147483647LL);
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kTotal)->GetRightText(), "$2147483647");
    // Today: -(INT32_MIN + INT32_MAX + 5) is 1 - 5: ordinary after all.
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kTotal)->GetLeftText(), "$-4");
    EXPECT_EQ(dialog->GetRow(8)->GetLeftText(), "$-2147483647") << "the bills row, at the top turned round";
}

TEST_F(BudgetDialog, TheFormatRowsAreFilledSafely) {
    UITextFixture texts(kBudgetSet);
    source.funds = 1234;
    source.worth = 99;
    // The day text must not go through a printf-style call, where %n would write through an
    // argument nobody passed.
    source.days = 7;
    cWinBudgetDlg* dialog = Make();
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kFunds)->GetFormattedText(), "Funds $1234");
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kWorth)->GetFormattedText(), "Worth $99");
    // The day count fills its one text; the stray conversions stay as written.
    EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kDays)->GetFormattedText(), "Day 7 %n%d");
}

TEST_F(BudgetDialog, WithoutItsTextsTheDialogOpensWithTheShippedEnglishAndItsNumbers) {
    source.current[0] = -25;
    // No interface file at all, then one that holds another window's set:
    // the shipped English stands in for the missing set.
    for (const bool otherSet : {false, true}) {
        SCOPED_TRACE(otherSet ? "interface file without set 146" : "no interface file");
        // Optional, so that the first turn runs with no fixture at all; the second turn's set is
        // removed when the turn ends.
        std::optional<UITextFixture> texts;
        if (otherSet) texts.emplace("strings 145 \"options\"\n\"(1;2)\"\n\"Label\"\nend\n");
        cWinBudgetDlg* dialog = Make();
        ASSERT_TRUE(dialog->TestFlag(kGZWinInitialised));
        EXPECT_EQ(dialog->GetRow(13)->GetLabel(), "Other");
        EXPECT_EQ(dialog->GetRow(13)->GetLeftText(), "$25");
        // The colon tells the shipped text from the "Funds %s" of the test set.
        EXPECT_EQ(dialog->GetRow(cWinBudgetDlg::kFunds)->GetFormattedText(), "Funds: $0");
        EXPECT_GT(dialog->Width(), 0);
    }
}

TEST_F(BudgetDialog, RowsStackUnderEachOtherWithSharedColumnsAndTheOkButtonBelow) {
    UITextFixture texts(kBudgetSet);
    cWinBudgetDlg* dialog = Make();
    const int32_t line = FakeFont::kLineHeight;
    for (int32_t row = 1; row < cWinBudgetDlg::kRows; ++row) {
        EXPECT_EQ(dialog->GetRow(row)->GetArea().top, dialog->GetRow(row - 1)->GetArea().bottom) << row;
        // All rows share one left column, so the widest label moves the numbers of every row.
        EXPECT_EQ(dialog->GetRow(row)->GetLeftColumn(), dialog->GetRow(3)->GetLeftColumn()) << row;
    }
    EXPECT_EQ(dialog->GetRow(0)->GetArea().top, 10);
    // "Furniture" is the widest label: 9 characters of the fake font.
    EXPECT_EQ(dialog->GetRow(3)->GetLeftColumn(), 9 * FakeFont::kAdvance + cWinBudgetRow::kLeftGap);
    EXPECT_EQ(dialog->Width(), dialog->GetRow(3)->GetArea().right + 8);
    EXPECT_EQ(dialog->Height(), 10 + 20 * line + 30);
    const cRZRect ok = dialog->GetOkButton()->GetArea();
    // Equal margins on both sides: left equals width minus right exactly when the button is
    // centred.
    EXPECT_EQ(ok.left + ok.right, dialog->Width());
    EXPECT_GE(ok.top, dialog->GetRow(cWinBudgetDlg::kDays)->GetArea().bottom);
}

TEST_F(BudgetDialog, OkEnterAndEscapeEndTheModalRun) {
    for (const uint32_t key : {0u, 13u, 27u}) {
        SCOPED_TRACE(key);
        // Make is not used here, because DoModal is itself given the parent window.
        auto* dialog = new cWinBudgetDlg(source);
        dialog->SetFont(&font);
        // The frame count runs on over all three turns, so each turn remembers where it began and
        // acts only on the first frame after that. Key 0 stands for a click on OK.
        const int start = screen->frames;
        screen->afterFrame = [&] {
            if (screen->frames - start != 1) return;
            if (key != 0) dialog->OnKeyDown(key, 0);
            else dialog->OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(dialog->GetOkButton()));
        };
        EXPECT_EQ(mgr->DoModal(root, dialog), 0);
        // The hook holds references to this turn's locals and must be gone before they are.
        screen->afterFrame = nullptr;
        // The dialog outlives its modal run, so the caller destroys it.
        mgr->DestroyWin(dialog);
    }
}

}  // namespace
