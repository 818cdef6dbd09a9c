/*
 * Runs the family bin's scrolling list of rows, one for each family without a house. mItems holds
 * the rows from top to bottom, and mnFirstRow and mnSubRow say which row is at the top and how
 * many pixels it is shifted. Changes to these are followed by Arrange, which places and hides the
 * rows, and the parent hears of a new selection through TellSelection. A scrollbar move starts a
 * ramp that Draw advances frame by frame until the target row is reached.
 */
#include "neighborhood/cPickFamilyList.h"

#include <algorithm>
#include <cmath>

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/cPickFamilyItem.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinScrollbar.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"

// Long scrolls get a larger step, within limits: a distance of 1 gives 4 x 0.001 = 0.004 and a
// distance of 12 gives 0.060, with straight-line growth between. The sign of the distance does not
// matter.
float cPickFamilyList::ScrollStep(float distance) {
    const float k = std::clamp(5.090909f * std::fabs(distance) - 1.0909091f, 4.0f, 60.0f);
    return k * 0.001f;
}

bool cPickFamilyList::Init() {
    if (TestFlag(kGZWinInitialised)) return true;
    if (!cGZWin::Init()) return false;
    SetFlag(kGZWinDraggable, false);
    std::vector<int32_t> families;
    GetUnhousedFamilies(families);
    for (int32_t family : families) {
        auto* item = new cPickFamilyItem();
        AddChild(item);
        item->SetOwner(this);
        // The row is already a child of the list here, because SetFamily also runs the row's Init.
        item->SetFamily(family);
        mItems.push_back(item);
    }
    // The first row gives the size for the whole list. With no families the shared row picture is
    // used if one is loaded, and failing that the sizes stay as they were.
    if (!mItems.empty()) {
        mnRowWidth = mItems.front()->Width();
        mnRowHeight = mItems.front()->Height();
    } else if (cGZBuffer* row = cPickFamilyItem::RowPicture()) {
        mnRowWidth = row->Width();
        mnRowHeight = row->Height() / 3;
    }
    mpScrollbar = GetWinCtrlMgr()->CreateVerticalScrollbar(0, cRZString(""));
    // Kept as the width when there is no scrollbar, and the least width when there is one, so the
    // list's area is worked out the same way in both cases.
    int32_t barWidth = 16;
    if (mpScrollbar) {
        AddChild(mpScrollbar);
        mpScrollbar->SetOwner(this);
        cGZBuffer* picture = nullptr;
        if (LoadImageByResID(kScrollPictureId, picture, 0) && picture) {
            mpScrollbar->SetImage(picture, true);
            picture->Release();
        }
        mpScrollbar->Init();
        barWidth = std::max<int32_t>(mpScrollbar->Width(), 16);
        // The bar stands 32 to the right of the rows: with rows 700 wide it starts at 732.
        mpScrollbar->SetArea(mnRowWidth + 32, 0, mnRowWidth + 32 + barWidth, kRowsPerPage * mnRowHeight);
    }
    const cRZRect a = GetArea();
    SetArea(a.left, a.top, a.left + mnRowWidth + 32 + barWidth, a.top + kRowsPerPage * mnRowHeight);
    mnFirstRow = 0;
    UpdateScrollbar();
    Arrange();
    return true;
}

bool cPickFamilyList::Shutdown() {
    // Forgets the rows and the scrollbar, which are child windows, before the base class shuts
    // down.
    mItems.clear();
    mpScrollbar = nullptr;
    return cGZWin::Shutdown();
}

void cPickFamilyList::SetBackground(cGZBuffer* picture, int32_t x, int32_t y) {
    mpBackground = picture;
    mnBackgroundX = x;
    mnBackgroundY = y;
}

cPickFamilyItem* cPickFamilyList::GetItem(int32_t row) const {
    return row >= 0 && row < GetCount() ? mItems[static_cast<size_t>(row)] : nullptr;
}

void cPickFamilyList::UpdateScrollbar() {
    if (!mpScrollbar) return;
    const int32_t count = GetCount();
    if (count > kRowsPerPage) {
        mpScrollbar->SetMin(0);
        // The highest value is the first row of a full last page, so the bar cannot be dragged
        // into empty space.
        mpScrollbar->SetMax(count - kRowsPerPage);
        mpScrollbar->SetPageStep(kRowsPerPage);
        mpScrollbar->SetValue(mnFirstRow);
        mpScrollbar->Show();
    } else {
        mpScrollbar->Hide();
    }
}

void cPickFamilyList::Arrange() {
    for (int32_t row = 0; row < GetCount(); ++row) {
        cPickFamilyItem* item = mItems[static_cast<size_t>(row)];
        // With rows of 75, mnFirstRow 2 and mnSubRow -30, row 2 lies at -30 and row 3 at 45. Row 1
        // lies at -105, wholly above the page, and is hidden.
        const int32_t y = mnSubRow + mnRowHeight * (row - mnFirstRow);
        item->SetArea(0, y, item->Width(), y + item->Height());
        // Rows outside the page stay hidden so they take no clicks.
        if (y + mnRowHeight > 0 && y < kRowsPerPage * mnRowHeight) item->Show();
        else item->Hide();
    }
    Invalidate();
}

void cPickFamilyList::TellSelection() {
    cGZWin* parent = GetParent();
    cGZWinMgrW95* mgr = GZWinMgr();
    // The parent is told only if the window manager still knows it or there is no manager to ask.
    // The value sent is the row number, or -1 when nothing is selected.
    if (parent && (!mgr || mgr->IsWin(parent))) parent->OnCommand(kCodeSelection, mnSelected);
}

void cPickFamilyList::ReleaseRow(int32_t row) {
    // GetItem returns null for -1, so this can be called with no selection.
    if (cPickFamilyItem* item = GetItem(row)) item->SetSelected(false);
}

void cPickFamilyList::InsertItem(cPickFamilyItem* item) {
    // The old selection is released before the insert, because putting a row in front moves every
    // other row down by one.
    ReleaseRow(mnSelected);
    AddChild(item);
    mItems.insert(mItems.begin(), item);
    mnSelected = 0;
    item->SetSelected(true);
    mnFirstRow = 0;
    mnSubRow = 0;
    UpdateScrollbar();
    Arrange();
    TellSelection();
}

void cPickFamilyList::AddFamily(int32_t family) {
    // A row sets itself up as a child of the list (its buffer and area come
    // from there), as the rows made at the start do.
    auto* item = new cPickFamilyItem();
    AddChild(item);
    item->SetOwner(this);
    item->SetFamily(family);
    InsertItem(item);
}

// Does not tell the parent; callers follow with TellSelection. A row out of range changes nothing.
void cPickFamilyList::SelectRow(int32_t row) {
    if (!GetItem(row)) return;
    if (row != mnSelected) ReleaseRow(mnSelected);
    mnSelected = row;
    mItems[static_cast<size_t>(row)]->SetSelected(true);
}

void cPickFamilyList::SelectFamily(int32_t family) {
    for (int32_t row = 0; row < GetCount(); ++row)
        if (mItems[static_cast<size_t>(row)]->GetFamily() == family) {
            SelectRow(row);
            // The integer division rounds down to the start of a page, so the family appears at
            // the place it has on its own page and not always at the top.
            mnFirstRow = row < kRowsPerPage ? 0 : row / kRowsPerPage * kRowsPerPage;
            mnSubRow = 0;
            UpdateScrollbar();
            Arrange();
            TellSelection();
            return;
        }
}

void cPickFamilyList::DeleteSelected() {
    cPickFamilyItem* item = GetItem(mnSelected);
    if (!item) return;
    const int32_t family = item->GetFamily();
    // The row goes only after the family itself has been deleted; if that fails, list and
    // selection stay unchanged.
    if (!DeleteFamily(family)) return;
    // Taken out of the list before its window is destroyed, so that mItems does not keep a pointer
    // to a dead row.
    mItems.erase(mItems.begin() + mnSelected);
    if (cGZWinMgrW95* mgr = GZWinMgr(); !mgr || !mgr->DestroyWin(item)) DeleteChild(item);
    // Cleared before the parent is told, since the old number may now belong to the next row.
    mnSelected = -1;
    TellSelection();
    const int32_t count = GetCount();
    if (count > kRowsPerPage && mnFirstRow >= count - kRowsPerPage) mnFirstRow = std::max(0, mnFirstRow - 1);
    else if (count <= kRowsPerPage) mnFirstRow = 0;
    UpdateScrollbar();
    Arrange();
}

void cPickFamilyList::ScrollTo(int32_t row) {
    const uint32_t now = GZGetFrameTime();
    // A scroll that is still running is taken up from where it stands now, so a new target does
    // not make the list jump.
    const float start = mbScrolling ? mRamp.GetValue(now) : static_cast<float>(mnFirstRow);
    mRamp.InitFromStep(start, static_cast<float>(row), ScrollStep(start - static_cast<float>(row)), static_cast<int32_t>(now));
    mbScrolling = true;
    Invalidate();
}

bool cPickFamilyList::StepScroll(uint32_t now) {
    if (!mbScrolling) return false;
    const float x = mRamp.GetValue(now);
    const int32_t whole = static_cast<int32_t>(std::lround(x));
    const auto fraction = static_cast<int32_t>(std::lround((x - static_cast<float>(whole)) * static_cast<float>(mnRowHeight)));
    const bool fullRow = std::abs(fraction) >= mnRowHeight;
    // The top row is the nearest whole row and the rest becomes a shift. With rows of 75, position
    // 2.4 gives row 2 shifted by -30, and 2.6 gives row 3 shifted by +30, with row 2 still partly
    // in view above it.
    mnSubRow = fullRow ? 0 : -fraction;
    mnFirstRow = whole + (fullRow ? 1 : 0);
    // At the end of the ramp the list is set exactly on the target row, so no rounding remainder
    // is left as a shift.
    if (static_cast<int32_t>(now) >= mRamp.GetEndTick()) {
        mbScrolling = false;
        mnSubRow = 0;
        mnFirstRow = static_cast<int32_t>(std::lround(mRamp.GetTarget()));
    }
    Arrange();
    return mbScrolling;
}

bool cPickFamilyList::OnCommand(intptr_t code, intptr_t source) {
    // The test for 0 keeps a message without a source from matching a null scrollbar pointer.
    if (source != 0 && source == reinterpret_cast<intptr_t>(mpScrollbar) && code == 12) {
        ScrollTo(mpScrollbar->GetValue());
        return true;
    }
    for (int32_t row = 0; row < GetCount(); ++row) {
        if (source == 0 || source != reinterpret_cast<intptr_t>(mItems[static_cast<size_t>(row)])) continue;
        if (code == 1 || code == cPickFamilyItem::kCodeDoubleClick) {
            SelectRow(row);
            // The parent learns the selection before the double click reaches it, so it can act on
            // the right family. Other codes from a row fall through to the base class.
            TellSelection();
            if (code == cPickFamilyItem::kCodeDoubleClick)
                if (cGZWin* parent = GetParent()) parent->OnCommand(cPickFamilyItem::kCodeDoubleClick, source);
            return true;
        }
    }
    return cGZWin::OnCommand(code, source);
}

bool cPickFamilyList::OnLButtonDown(int32_t, int32_t, uint32_t) {
    if (cGZWin* parent = GetParent()) parent->OnCommand(kCodeListPressed, reinterpret_cast<intptr_t>(this));
    return true;
}

bool cPickFamilyList::Draw(bool) {
    // Steps the scroll before painting, so the empty rows below are drawn with the same position
    // as the rows that were just arranged.
    if (mbScrolling) StepScroll(GZGetFrameTime());
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    // Rows from the first visible one to the end of the list; it can be larger than a page, in
    // which case no empty rows are drawn.
    const int32_t shown = GetCount() - mnFirstRow;
    if (mpBackground) {
        const cRZRect source{mnBackgroundX, mnBackgroundY, mnBackgroundX + Width(), mnBackgroundY + Height()};
        buffer->Blit(*mpBackground, source, area, &area);
    }
    // Empty rows show the top third of the row picture.
    if (cGZBuffer* row = cPickFamilyItem::RowPicture(); row && shown < kRowsPerPage) {
        const cRZRect first{0, 0, row->Width(), row->Height() / 3};
        // With 2 families left to show, the empty rows start at place 2 and fill the page. The
        // shift is added so that they move with the real rows.
        for (int32_t r = std::max(0, shown); r < kRowsPerPage; ++r) {
            const int32_t y = area.top + mnSubRow + r * mnRowHeight;
            buffer->Blit(*row, first, {area.left, y, area.left + first.right, y + first.bottom}, &area);
        }
    }
    buffer->Unlock(cGZBuffer::kLockBlit);
    // Asks for another frame while the ramp runs; without this the scroll would stop after one
    // step.
    if (mbScrolling) Invalidate();
    return true;
}

// Gives -1 when nothing is selected, which SetFamily in the row also takes as no family.
int32_t cPickFamilyList::GetSelectedFamily() const {
    const cPickFamilyItem* item = GetItem(mnSelected);
    return item ? item->GetFamily() : -1;
}

// Points into the selected row itself, so it must not be kept once that row is deleted.
const FamilyInfo* cPickFamilyList::GetSelectedFamilyInfo() const {
    const cPickFamilyItem* item = GetItem(mnSelected);
    return item ? &item->GetFamilyInfo() : nullptr;
}
