/*
 * Holds the texts and values of one budget line and draws them either as a single centred line or
 * as a label with two columns. The text setters store their input and ask for a redraw.
 * SetColumnWidths comes after them, since the dialog measures the texts of its rows to choose the
 * widths.
 */
#include "windows/cWinBudgetRow.h"

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/WindowFormat.h"

namespace windows {

void cWinBudgetRow::SetLabel(const std::string& label) {
    mLabel = label;
    mbNeedsRedraw = true;
    Invalidate();
}

void cWinBudgetRow::SetValues(int64_t left, int64_t right, const std::string& leftText, const std::string& rightText) {
    mnLeft = left;
    mnRight = right;
    SetColumnTexts(leftText, rightText);
}

void cWinBudgetRow::SetColumnTexts(const std::string& left, const std::string& right) {
    mLeftText = left;
    mRightText = right;
    mbNeedsRedraw = true;
    Invalidate();
}

void cWinBudgetRow::SetFormat(const std::string& format, const std::string& argument) {
    mFormat = format;
    mArgument = argument;
    mbNeedsRedraw = true;
    Invalidate();
}

void cWinBudgetRow::SetColumnWidths(int32_t label, int32_t left, int32_t right) {
    mnLabelWidth = label;
    mnLeftWidth = left;
    mnRightWidth = right;
    const cRZRect a = GetArea();
    // The 120 is kRightGap plus 30 of space after the right text. Widths of 150, 60 and 70 put the
    // columns at 210 and 300 and make the row 400 wide.
    SetArea(a.left, a.top, a.left + label + left + right + 120, a.bottom);
}

std::string cWinBudgetRow::GetFormattedText() const {
    return mFormat.empty() ? std::string() : FormatWindowText(mFormat, {mArgument});
}

// The caller must have checked mpFont. The colour is put back afterwards because the dialog's rows
// share one font.
void cWinBudgetRow::Text(cGZBuffer& buffer, int32_t x, const std::string& text, bool warning) {
    if (text.empty()) return;
    const uint32_t colour = mpFont->GetColor();
    if (warning) mpFont->SetColor(MakeColor(255, 130, 120));
    mpFont->DrawText(buffer, mBufferArea.left + x, mBufferArea.top, text.data(), static_cast<int32_t>(text.size()),
                     &mBufferArea, -1, -1);
    mpFont->SetColor(colour);
}

bool cWinBudgetRow::Draw(bool) {
    mbNeedsRedraw = false;
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || mpFont == nullptr) return true;
    if (!mFormat.empty() || mbWholeLine) {
        const std::string line = mFormat.empty() ? mLabel : GetFormattedText();
        const int32_t width = mpFont->GetTextWidth(line.data(), static_cast<int32_t>(line.size()));
        Text(*buffer, (Width() - width) / 2, line, false);
        return true;
    }
    Text(*buffer, kLabelLeft + kIndentStep * mnIndent, mLabel, false);
    // The sign of the value picks the colour, not the text; the header row gets texts without
    // values, so its zeros keep the normal colour.
    Text(*buffer, GetLeftColumn(), mLeftText, mnLeft < 0);
    Text(*buffer, GetRightColumn(), mRightText, mnRight < 0);
    return true;
}

}  // namespace windows
