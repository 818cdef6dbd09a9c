/*
 * Builds a dialog of twenty text rows and an OK button and fills them from an iBudgetSource.
 * BuildChildren makes the widgets, then runs ReadTexts, FillValues and Layout in that order: the
 * formats must be read before values are put into them, and the column widths are measured from
 * the finished texts. The string set is read by position and kBudgetElements maps rows to amounts,
 * so the tables and the set must agree. The source is held by reference and must outlive the
 * dialog.
 */
#include "windows/cWinBudgetDlg.h"

#include <algorithm>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/WinGridLayout.h"
#include "windows/WindowFormat.h"
#include "windows/cWinBudgetRow.h"
#include "windows/iBudgetSource.h"

namespace windows {

namespace {
// Budget element of each row; -1: no category.
constexpr std::array<int32_t, cWinBudgetDlg::kRows> kBudgetElements{-1, -1, -1, 1, 2, -1, -1, 4, 3, 5,
                                                                    -1, 6, 7, 0, -1, -1, -1, -1, -1, -1};
// Rows that read a label and a tooltip, in the set's order.
constexpr std::array<int32_t, 12> kBudgetLabelRows{2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 15};
// Rows that read a format and a tooltip, in the set's order.
constexpr std::array<int32_t, 3> kBudgetFormatRows{17, 19, 18};

int32_t BudgetIndent(int32_t row) { return kBudgetElements[static_cast<size_t>(row)] >= 0 ? 1 : 0; }

std::string BudgetText(const StringSet& set, int32_t n) {
    const char* text = set.GetString(n);
    return text != nullptr ? text : "";
}
}  // namespace

cWinBudgetDlg::cWinBudgetDlg(iBudgetSource& source) : mSource(source) {}

int32_t cWinBudgetDlg::ElementOfRow(int32_t row) {
    return row >= 0 && row < kRows ? kBudgetElements[static_cast<size_t>(row)] : -1;
}

bool cWinBudgetDlg::BuildChildren() {
    mSource.UpdateHouseValue();
    SetArea(GetArea().left, GetArea().top, GetArea().left + 100, GetArea().top + 100);
    const int32_t line = mpFont != nullptr ? mpFont->GetLineHeight() : 16;
    for (int32_t i = 0; i < kRows; ++i) {
        auto* row = new cWinBudgetRow();
        row->SetFont(mpFont);
        row->SetIndent(BudgetIndent(i));
        row->SetArea(0, 0, kRowWidth, line);
        AddChild(row);
        row->Init();
        row->Show();
        mRows[static_cast<size_t>(i)] = row;
    }
    mRows[kTitle]->SetWholeLine(true);
    for (int32_t row : kBudgetFormatRows) mRows[static_cast<size_t>(row)]->SetWholeLine(true);
    mpOk = new cGZWinBtn();
    if (cGZBuffer* strip = LoadPicture(kOkPicture, true)) mpOk->SetImageStrip(strip, 4, 1);
    if (mpFont != nullptr) mpOk->SetFont(mpFont, false);
    AddChild(mpOk);
    mpOk->Init();
    mpOk->Show();
    SetClosingButton(mpOk);
    ReadTexts();
    FillValues();
    Layout();
    return true;
}

void cWinBudgetDlg::ReadTexts() {
    StringSet set;
    // Without the set the rows keep empty texts; the numbers still show.
    tova::LoadUIStringSet(kTextSet, "uitext", set, false);
    mOrigin = ParseUIPoint(BudgetText(set, 1));
    mMargin = ParseUIPoint(BudgetText(set, 2));
    mpOk->SetText(cRZString(BudgetText(set, 3)));
    mRows[kTitle]->SetLabel(BudgetText(set, 4));
    mRows[kHeaders]->SetColumnTexts(BudgetText(set, 5), BudgetText(set, 6));
    // From here the strings come in pairs, so the two row tables fix the numbering: the twelve
    // label rows take 7 to 30 (row 2 reads 7 and 8, row 15 reads 29 and 30) and the three format
    // rows take 31 to 36. A row added to the first table shifts every string after it.
    int32_t n = 7;
    for (int32_t row : kBudgetLabelRows) {
        mRows[static_cast<size_t>(row)]->SetLabel(BudgetText(set, n++));
        const std::string tip = BudgetText(set, n++);
        if (!tip.empty()) mRows[static_cast<size_t>(row)]->SetToolTipText(cRZString(tip));
    }
    for (size_t i = 0; i < kBudgetFormatRows.size(); ++i) {
        const int32_t row = kBudgetFormatRows[i];
        // Stored by position in kBudgetFormatRows, not by row: 0 is the funds, 1 the days and 2
        // the worth, which is why FillValues uses them in the order 0, 2, 1.
        mFormats[i] = BudgetText(set, n++);
        const std::string tip = BudgetText(set, n++);
        if (!tip.empty()) mRows[static_cast<size_t>(row)]->SetToolTipText(cRZString(tip));
    }
}

// The totals add the stored amounts and are negated and limited once at the end, so limiting a
// single category does not distort the sum. Stored amounts of -250 and 100 show as 250 and -100,
// and their sum of -150 shows as 150.
void cWinBudgetDlg::FillValues() {
    const iBudgetSource::Values a = mSource.CopyBudgetValues();
    const iBudgetSource::Values b = mSource.SumBudgetValues();
    int64_t totalA = 0, totalB = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        const int32_t element = ElementOfRow(row);
        if (element < 0) continue;
        const int64_t left = Shown(a[static_cast<size_t>(element)]);
        const int64_t right = Shown(b[static_cast<size_t>(element)]);
        totalA += a[static_cast<size_t>(element)];
        totalB += b[static_cast<size_t>(element)];
        mRows[static_cast<size_t>(row)]->SetValues(left, right, mSource.FormatMoney(left), mSource.FormatMoney(right));
    }
    mRows[kTotal]->SetValues(Shown(totalA), Shown(totalB), mSource.FormatMoney(Shown(totalA)),
                             mSource.FormatMoney(Shown(totalB)));
    mRows[kFunds]->SetFormat(mFormats[0], mSource.FormatMoney(mSource.GetFunds()));
    mRows[kWorth]->SetFormat(mFormats[2], mSource.FormatMoney(mSource.GetWorth()));
    mRows[kDays]->SetFormat(mFormats[1], FormatWindowNumber("%d", mSource.GetDays()));
}

void cWinBudgetDlg::Layout() {
    int32_t tallest = 1;
    for (cWinBudgetRow* row : mRows) tallest = std::max(tallest, row->Height());
    WinGridLayout grid{mOrigin.x, mOrigin.y, 0, tallest, 400, kRows * tallest, 0, tallest, true};
    std::vector<cGZWin*> rows(mRows.begin(), mRows.end());
    grid.Arrange(rows.data(), kRows);
    for (int32_t i = 1; i < kRows; ++i) {
        const cRZRect above = mRows[static_cast<size_t>(i - 1)]->GetArea();
        cWinBudgetRow* row = mRows[static_cast<size_t>(i)];
        row->SetArea(above.left, above.bottom, above.left + row->Width(), above.bottom + row->Height());
    }
    int32_t label = 0, left = 0, right = 0;
    auto width = [this](const std::string& text) {
        return mpFont != nullptr ? mpFont->GetTextWidth(text.data(), static_cast<int32_t>(text.size())) : 0;
    };
    for (cWinBudgetRow* row : mRows) {
        // Title and format rows are centred across the whole line, so their length must not widen
        // the columns.
        if (row->IsWholeLine()) continue;
        label = std::max(label, width(row->GetLabel()));
        left = std::max(left, width(row->GetLeftText()));
        right = std::max(right, width(row->GetRightText()));
    }
    for (cWinBudgetRow* row : mRows) row->SetColumnWidths(label, left, right);
    const cRZRect a = GetArea();
    // Row 3 stands for all rows, because they share a left edge and SetColumnWidths gave them one
    // width. With a left edge of 20 and column widths of 150, 60 and 70, the right edge is 20 +
    // 280 + 120 = 420, and the margin is added to that.
    const int32_t w = mRows[3]->GetArea().right + mMargin.x;
    const int32_t h = mRows[kDays]->GetArea().bottom + mMargin.y;
    SetArea(a.left, a.top, a.left + w, a.top + h);
    const int32_t last = mRows[kDays]->GetArea().bottom;
    // Centres the button in the space under the last row: with last at 400, h at 440 and a button
    // 20 high, the top is 400 + 20 - 10 = 410.
    const int32_t okTop = last + (h - last) / 2 - mpOk->Height() / 2;
    mpOk->SetArea((w - mpOk->Width()) / 2, okTop, (w - mpOk->Width()) / 2 + mpOk->Width(), okTop + mpOk->Height());
}

bool cWinBudgetDlg::OnCommand(intptr_t code, intptr_t source) {
    // Other codes from the OK button count as handled but do nothing. The null test keeps a
    // command with source 0 from matching before the button exists.
    if (source == reinterpret_cast<intptr_t>(mpOk) && mpOk != nullptr) {
        if (code == cGZWinBtn::kCodeClick) Close();
        return true;
    }
    return cWinGame::OnCommand(code, source);
}

}  // namespace windows
