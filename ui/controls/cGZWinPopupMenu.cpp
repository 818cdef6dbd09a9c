/*
 * Copies a menu's items once into rows of equal height, sizes the box around them and ends the
 * modal dialog with the picked row's command. Painting and hit testing share RowTop and
 * mnRowHeight, so a row is hit where it is drawn. The pointer and the arrow keys both move
 * mnHighlight, while Enter and a button release meet in Choose. Command 0 stands both for a row
 * that cannot be chosen and for closing without a choice.
 */
#include "ui/controls/cGZWinPopupMenu.h"

#include <algorithm>

#include "platform/WindowMessages.h"
#include "simulation/MenuWrap.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

constexpr int32_t kSeparatorHeight = 1;

}  // namespace

cGZWinPopupMenu::cGZWinPopupMenu(const MenuWrap& menu, cIGZFont* font) : mpFont(font) {
    for (const MenuWrap::Item& item : menu.Items()) {
        Row row;
        row.separator = item.separator;
        row.label = item.submenu != nullptr ? item.submenu->Title() + " >" : item.label;
        // An ordinary item whose own command is 0 also becomes unchoosable: it is drawn grey and
        // the highlight passes over it.
        row.command = item.separator || item.submenu != nullptr ? 0 : item.command;
        mRows.push_back(row);
    }
    mnRowHeight = (mpFont ? mpFont->GetLineHeight() : 12) + kPadding / 2;
    int32_t width = 0;
    for (const Row& row : mRows)
        if (mpFont) width = std::max(width, mpFont->GetTextWidth(row.label.data(), static_cast<int32_t>(row.label.size())));
    // RowTop of the row count is the bottom of the last row. Without a font, four rows of 12 + 3 =
    // 15 give 3 + 60, plus 3 below: 66 high.
    SetArea(0, 0, width + 2 * kPadding, RowTop(GetRowCount()) + kPadding / 2);
}

void cGZWinPopupMenu::PlaceAt(int32_t x, int32_t y, const cRZRect& within) {
    const int32_t w = Width(), h = Height();
    // The left and top limits are applied last, so a box larger than `within` keeps its top left
    // corner inside and sticks out at the right or bottom.
    x = std::max(within.left, std::min(x, within.right - w));
    y = std::max(within.top, std::min(y, within.bottom - h));
    SetArea(x, y, x + w, y + h);
}

int32_t cGZWinPopupMenu::RowAt(int32_t y) const {
    // Division rounds towards zero, so without this test y = 1 would give -2 / 15 = 0 and hit the
    // first row.
    if (y < RowTop(0)) return -1;
    const int32_t row = (y - RowTop(0)) / mnRowHeight;
    return row < GetRowCount() ? row : -1;
}

void cGZWinPopupMenu::Choose(int32_t row) {
    EndDialog(row >= 0 && row < GetRowCount() ? mRows[static_cast<size_t>(row)].command : 0);
}

// From no highlight (-1), Down starts at row 0 but Up finds nothing. There is no wrapping: past
// the last choosable row the highlight stays put.
void cGZWinPopupMenu::MoveHighlight(int32_t step) {
    // To the next row that can be chosen, if any.
    for (int32_t row = mnHighlight + step; row >= 0 && row < GetRowCount(); row += step) {
        if (mRows[static_cast<size_t>(row)].command != 0) {
            mnHighlight = row;
            Invalidate();
            return;
        }
    }
}

bool cGZWinPopupMenu::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    const cRZRect& area = mBufferArea;
    buffer->FillRect(MakeColor(236, 236, 236), area);
    buffer->FrameRect(area, MakeColor(64, 64, 64), 1);
    if (!mpFont) return true;
    // The font comes from outside, so its colour is put back after the rows have changed it.
    const uint32_t saved = mpFont->GetColor();
    for (int32_t i = 0; i < GetRowCount(); ++i) {
        const Row& row = mRows[static_cast<size_t>(i)];
        const int32_t top = area.top + RowTop(i);
        if (row.separator) {
            const int32_t y = top + mnRowHeight / 2;
            buffer->FillRect4(MakeColor(128, 128, 128), area.left + kPadding, y, area.right - kPadding,
                              y + kSeparatorHeight, &area);
            continue;
        }
        const bool lit = i == mnHighlight;
        if (lit) buffer->FillRect4(MakeColor(40, 70, 150), area.left + 1, top, area.right - 1, top + mnRowHeight, &area);
        const uint32_t colour = lit ? MakeColor(255, 255, 255)
                                : row.command != 0 ? MakeColor(0, 0, 0)
                                                   : MakeColor(120, 120, 120);
        mpFont->SetColor(colour);
        mpFont->DrawText(*buffer, area.left + kPadding, top + kPadding / 4, row.label.data(),
                         static_cast<int32_t>(row.label.size()), &area, -1, -1);
    }
    mpFont->SetColor(saved);
    return true;
}

bool cGZWinPopupMenu::OnKeyDown(uint32_t key, uint32_t) {
    switch (key) {
    case platform::kVkReturn: Choose(mnHighlight); return true;
    case platform::kVkEscape: Choose(-1); return true;
    case platform::kVkUp: MoveHighlight(-1); return true;
    case platform::kVkDown: MoveHighlight(1); return true;
    default: return true;  // a menu takes every key while it shows
    }
}

bool cGZWinPopupMenu::OnMouseMove(int32_t x, int32_t y, uint32_t) {
    const int32_t row = x >= 0 && x < Width() ? RowAt(y) : -1;
    const int32_t lit = row >= 0 && mRows[static_cast<size_t>(row)].command != 0 ? row : -1;
    if (lit != mnHighlight) {
        mnHighlight = lit;
        Invalidate();
    }
    return true;
}

bool cGZWinPopupMenu::OnLButtonDown(int32_t, int32_t, uint32_t) {
    mbPressed = true;
    return true;
}

bool cGZWinPopupMenu::OnLButtonUp(int32_t x, int32_t y, uint32_t) {
    const int32_t row = x >= 0 && x < Width() ? RowAt(y) : -1;
    // The player lets go of the click that opened the menu: it stays for a choice.
    if (row < 0 && !mbPressed) return true;
    // A release on a row chooses it even without a press here, so one press, drag and release can
    // open the menu and pick from it.
    Choose(row);
    return true;
}
