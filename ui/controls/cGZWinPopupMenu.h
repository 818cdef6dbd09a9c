// A developer pop-up menu on screen: the items of a MenuWrap listed in a box
// at a point, run modally. The row under the pointer is highlighted and a
// click on it chooses its command; Up and Down move the highlight and Enter
// chooses it; Escape, or a click on a separator or outside the rows, chooses
// nothing (command 0). The menu opens on a press: that press's release
// outside the rows leaves it open. Sub-menus show their title and cannot be
// chosen.
#pragma once

#include <string>
#include <vector>

#include "framework/cRZRect.h"
#include "ui/controls/cGZWinDlg.h"

class MenuWrap;
class cIGZFont;

class cGZWinPopupMenu : public cGZWinDlg {
public:
    static constexpr int32_t kPadding = 6;

    cGZWinPopupMenu(const MenuWrap& menu, cIGZFont* font);

    // The top left corner at (x, y), moved back inside `within` where the
    // box would stick out of it.
    void PlaceAt(int32_t x, int32_t y, const cRZRect& within);
    int32_t GetRowCount() const { return static_cast<int32_t>(mRows.size()); }
    const std::string& GetRowText(int32_t row) const { return mRows[static_cast<size_t>(row)].label; }
    int32_t GetHighlight() const { return mnHighlight; }
    // The row's top within the box.
    int32_t RowTop(int32_t row) const { return kPadding / 2 + row * mnRowHeight; }

    // cGZWin
    bool Draw(bool force) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;

private:
    struct Row {
        std::string label;
        int32_t command = 0;  // 0: cannot be chosen
        bool separator = false;
    };
    int32_t RowAt(int32_t y) const;
    void Choose(int32_t row);
    void MoveHighlight(int32_t step);

    std::vector<Row> mRows;
    cIGZFont* mpFont;
    int32_t mnRowHeight = 1;
    int32_t mnHighlight = -1;
    bool mbPressed = false;  // a press came while the menu showed
};
