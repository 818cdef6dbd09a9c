/*
 * Shows the items of the host's current category as a paged grid of product buttons, beside the
 * category and page buttons. The host holds the scheme, category, page, funds and selection:
 * OnCommand turns clicks into calls on the host, and Refresh reads the values back and rebuilds
 * the page. Product buttons are made the first time their item is shown and kept in a map for
 * later pages. The popup lives in another view, so this window holds its own reference to it and
 * ends it in DropPopup. Positions are written in the control panel's coordinates and shifted by
 * PanelOffset into this window's.
 */
#include "windows/cWinCatalog.h"

#include <algorithm>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursorManager.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinCatalogPopup.h"
#include "windows/cWinProductButton.h"
#include "windows/iCatalogHost.h"

namespace windows {

namespace {
// Indexed [scheme][category].
constexpr uint8_t kCatalogBits[2][cWinCatalog::kCategories] = {
    {8, 32, 2, 128, 1, 4, 16, 64},
    {1, 2, 32, 8, 4, 16, 128, 64},
};
// Indexed like the bits above, as top-left corners in the control panel's coordinates.
// PlaceByScheme takes off this window's offset before using them.
constexpr UIPoint kCatalogPlaces[2][cWinCatalog::kCategories] = {
    {{242, 7}, {281, 3}, {323, 7}, {361, 4}, {239, 53}, {284, 59}, {322, 55}, {364, 64}},
    {{242, 8}, {279, 16}, {322, 1}, {369, 4}, {241, 61}, {285, 59}, {322, 55}, {364, 64}},
};
constexpr int32_t kCatalogCell = 45;
// The three left edges are control panel coordinates as well: with this window 220 pixels in, the
// grid starts at 195 here. The page top is used as it stands.
constexpr int32_t kCatalogGridLeft = 415;
constexpr int32_t kCatalogHoverLeft = 395;
constexpr int32_t kCatalogPreviousLeft = 400;
constexpr int32_t kCatalogPageTop = 26;

bool ValidScheme(int32_t scheme) { return scheme == 0 || scheme == 1; }
}  // namespace

cWinCatalog::cWinCatalog(iCatalogHost& host, cGZWin* panel, cGZBuffer* background, cWinSlidePopup::Clock clock)
    : mHost(host), mpPanel(panel), mClock(std::move(clock)) {
    if (background != nullptr) {
        // Clearing the plain flag makes Draw leave the painting to the base class instead of
        // filling and framing the area itself.
        SetBackground(background);
        mbPlainBackground = false;
    }
}

// Gives back the reference SetPopupBackdrop took. DropPopup may have run already in Shutdown; it
// then finds a null pointer and returns.
cWinCatalog::~cWinCatalog() {
    if (mpPopupBackdrop != nullptr) mpPopupBackdrop->Release();
    DropPopup();
}

void cWinCatalog::DropPopup() {
    if (mpPopup == nullptr) return;
    // The popup lives in the view, which may have ended it already; this
    // window's reference keeps its memory until then.
    cGZWinMgrW95* mgr = GZWinMgr();
    // The window is destroyed before the reference is released, so the pointer stays good through
    // both calls.
    if (mgr != nullptr && mgr->IsWin(mpPopup)) mgr->DestroyWin(mpPopup);
    mpPopup->Release();
    mpPopup = nullptr;
}

// Gives 0 for a bad scheme or index, which Matches takes as no category, so the grid is then
// empty. The same index means different bits in the two schemes: index 3 is 128 in scheme 0 and 8
// in scheme 1.
uint8_t cWinCatalog::CategoryBit(int32_t scheme, int32_t index) {
    if (!ValidScheme(scheme) || index < 0 || index >= kCategories) return 0;
    return kCatalogBits[scheme][index];
}

UIPoint cWinCatalog::CategoryPlace(int32_t scheme, int32_t index) {
    if (!ValidScheme(scheme) || index < 0 || index >= kCategories) return {};
    return kCatalogPlaces[scheme][index];
}

// The fonts are remembered as well as passed on, since they may be set before the popup exists;
// BuildChildren hands them over then. The view and the backdrop work the same way.
void cWinCatalog::SetFonts(cIGZFont* title, cIGZFont* text) {
    mpTitleFont = title;
    mpTextFont = text;
    if (mpPopup != nullptr) mpPopup->SetFonts(title, text);
}

void cWinCatalog::SetPopupView(cGZWin* view) {
    mpPopupView = view;
    if (mpPopup != nullptr) mpPopup->SetView(view);
}

void cWinCatalog::SetPopupBackdrop(cGZBuffer* picture) {
    // The new picture is referenced before the old one is released, so setting the same picture
    // again cannot drop its last reference in between.
    if (picture != nullptr) picture->AddRef();
    if (mpPopupBackdrop != nullptr) mpPopupBackdrop->Release();
    mpPopupBackdrop = picture;
    if (mpPopup != nullptr) mpPopup->SetBackdrop(picture);
}

cGZWinBtn* cWinCatalog::GetCategoryButton(int32_t index) const {
    return index >= 0 && index < kCategories ? mCategoryButtons[static_cast<size_t>(index)] : nullptr;
}

// Entries count from 1, so entry 9 is array element 8. Out of range it returns a static empty
// string, which keeps the returned reference valid after the call.
const std::string& cWinCatalog::GetCategoryName(int32_t entry) const {
    static const std::string none;
    return entry >= 1 && entry <= 16 ? mCategoryNames[static_cast<size_t>(entry - 1)] : none;
}

bool cWinCatalog::BuildChildren() {
    SetFillColor(MakeColor(31, 124, 31));
    mpPopup = new cWinCatalogPopup(mClock);
    // This reference is the one DropPopup releases. If Init fails below, the pointer stays set and
    // DropPopup still clears it up.
    mpPopup->AddRef();
    mpPopup->SetFonts(mpTitleFont, mpTextFont);
    mpPopup->SetLanguage(mHost.GetLanguage());
    mpPopup->SetView(mpPopupView);
    if (mpPopupBackdrop != nullptr) mpPopup->SetBackdrop(mpPopupBackdrop);
    if (!mpPopup->Init()) return false;
    // A first value only; Refresh replaces it with the area around the grid.
    mHover = {201, 0, Width(), 100};

    StringSet tips;
    const bool haveTips = tova::LoadUIStringSet(kTooltipSet, "UIText", tips, false);
    auto pageButton = [&](int32_t pictureId, int32_t tip) {
        auto* button = new cGZWinBtn();
        // Without a picture the button still gets a 20 by 20 area, so it has a size to be placed
        // with.
        if (cGZBuffer* strip = LoadPicture(pictureId, true)) button->SetImageStrip(strip, 4, 1);
        else button->SetArea(0, 0, 20, 20);
        button->mnNotifyMode = 0;
        button->mnToggleKind = 0;
        if (haveTips && tip < tips.End()) button->SetToolTipText(cRZString(tips.GetString(tip)));
        AddChild(button);
        button->SetOwner(this);
        return button;
    };
    mpPrevious = pageButton(kPreviousPictureId, 1);
    mpNext = pageButton(kNextPictureId, 2);
    for (int32_t i = 0; i < kCategories; ++i) {
        // Both schemes' pictures are loaded now, so PlaceByScheme can change scheme by swapping
        // strips.
        mCategoryStrips[1][static_cast<size_t>(i)] = LoadPicture(kScheme1PictureId + i, true);
        mCategoryStrips[0][static_cast<size_t>(i)] = LoadPicture(kScheme0PictureId + i, true);
        auto* button = new cGZWinBtn();
        button->mnNotifyMode = 1;
        button->mnToggleKind = 1;
        AddChild(button);
        button->SetOwner(this);
        button->Show();
        mCategoryButtons[static_cast<size_t>(i)] = button;
    }
    StringSet names;
    // String 1 goes to element 0 and string 16 to element 15. A shorter set ends the loop early
    // and leaves the remaining names as they were.
    if (tova::LoadUIStringSet(kNameSet, "UIText", names, false))
        for (int32_t i = 0; i < 16 && i + 1 < names.End(); ++i) mCategoryNames[static_cast<size_t>(i)] = names.GetString(i + 1);
    // Needs the buttons, strips and names from the steps above.
    PlaceByScheme();
    return true;
}

bool cWinCatalog::Shutdown() {
    DropPopup();
    // Goes over every item that ever got a button, not just the current page, so the items must
    // still exist when this window shuts down.
    for (auto& [item, button] : mButtons) item->ReleaseIcon();
    return cWinGame::Shutdown();
}

int32_t cWinCatalog::PanelOffset() const {
    // This window's left edge in the control panel's coordinates.
    int32_t x = 0;
    // Adds up left edges from this window up to, but not including, the control panel. A window at
    // 10 inside one at 220 in the panel gives 230.
    for (const cGZWin* w = this; w != nullptr && w != mpPanel; w = w->GetParent()) x += w->GetArea().left;
    return mpPanel != nullptr ? x : 0;
}

void cWinCatalog::PlaceByScheme() {
    // Any scheme other than 0 counts as 1, here and in Matches and Refresh, so the tables are
    // never indexed out of range.
    const int32_t scheme = mHost.GetScheme() == 0 ? 0 : 1;
    const int32_t x0 = PanelOffset();
    for (int32_t i = 0; i < kCategories; ++i) {
        cGZWinBtn* button = mCategoryButtons[static_cast<size_t>(i)];
        if (button == nullptr) continue;
        if (cGZBuffer* strip = mCategoryStrips[static_cast<size_t>(scheme)][static_cast<size_t>(i)])
            button->SetImageStrip(strip, 4, 1);
        const UIPoint at = CategoryPlace(scheme, i);
        const cRZRect& a = button->GetArea();
        // Measured after the strip is set, and at least 1 each way so the area is never empty.
        // Category 0 of scheme 0 sits at 242, 7; with an offset of 220 its left edge here is 22.
        const int32_t w = std::max(a.right - a.left, 1), h = std::max(a.bottom - a.top, 1);
        button->SetArea(at.x - x0, at.y, at.x - x0 + w, at.y + h);
        // Entries 9-16 name scheme 1's categories, 1-8 scheme 0's.
        button->SetToolTipText(cRZString(GetCategoryName(scheme == 1 ? 9 + i : 1 + i)));
    }
    auto place = [](cGZWinBtn* button, int32_t x, int32_t y) {
        if (button == nullptr) return;
        const cRZRect& a = button->GetArea();
        button->SetArea(x, y, x + (a.right - a.left), y + (a.bottom - a.top));
    };
    place(mpPrevious, kCatalogPreviousLeft - x0, kCatalogPageTop);
    // Width is already in this window's coordinates, so no offset comes off.
    place(mpNext, Width() - 20, kCatalogPageTop);
}

// An item can belong to several categories: in scheme 0 a mask of 40 holds bits 8 and 32 and so
// matches categories 0 and 1.
bool cWinCatalog::Matches(iCatalogItem* item) const {
    if (item == nullptr || !item->IsObject() || mnCategoryBit == 0) return false;
    return (item->GetCategoryMask(mHost.GetScheme() == 0 ? 0 : 1) & mnCategoryBit) != 0;
}

// One button per item for this window's life, so an item keeps the same button when its page comes
// round again.
cWinProductButton* cWinCatalog::ButtonFor(iCatalogItem* item) {
    auto it = mButtons.find(item);
    if (it != mButtons.end()) return it->second;
    auto* button = new cWinProductButton(item);
    mButtons[item] = button;
    return button;
}

void cWinCatalog::Refresh() {
    const int32_t scheme = mHost.GetScheme() == 0 ? 0 : 1;
    // Set before anything else because Matches tests against it.
    mnCategoryBit = CategoryBit(scheme, mHost.GetCategory());
    for (cWinProductButton* button : mPageButtons) {
        button->Hide();
        // An item still in the chosen category keeps its picture, so turning pages does not mean
        // making it again; a change of category lets go of those that no longer match.
        if (!Matches(button->GetItem())) button->GetItem()->ReleaseIcon();
    }
    mPageButtons.clear();

    const int32_t x0 = PanelOffset();
    mGrid = WinGridLayout{kCatalogGridLeft - x0, 5, kCatalogCell, kCatalogCell, Width() - 12, 95,
                          kCatalogCell, kCatalogCell, false};
    // Starts 20 pixels left of the grid, which takes in the previous-page button at 400, so the
    // popup stays up over it.
    mHover = {kCatalogHoverLeft - x0, 5, Width(), 95};
    mnItemsPerPage = mGrid.PageSize();

    const int32_t page = std::max(mHost.GetPage(), 0);
    // Multiplied in 64 bits so that a large page number cannot overflow. Page 2 with 16 items a
    // page skips 32 matches.
    const int64_t skip = static_cast<int64_t>(page) * mnItemsPerPage;
    int64_t matched = 0;
    bool more = false;
    for (int32_t i = 0; i < mHost.GetItemCount(); ++i) {
        iCatalogItem* item = mHost.GetItem(i);
        if (!Matches(item)) continue;
        // Compares the count before raising it: with 16 to skip, matches 0 to 15 are passed over
        // and match 16 is the first shown.
        if (matched++ < skip) continue;
        // The page is full and one more match has turned up. Looking for that extra match means a
        // last page that is exactly full does not offer a next one.
        if (static_cast<int32_t>(mPageButtons.size()) >= mnItemsPerPage) {
            more = true;
            break;
        }
        cWinProductButton* button = ButtonFor(item);
        // A button from an earlier page is already a child and must not be added twice.
        if (button->GetParent() != this) {
            AddChild(button);
            button->SetOwner(this);
        }
        button->Show();
        // A missing picture brings up the busy cursor below; the next Draw ends the wait.
        if (!item->HasIcon()) mbBusy = true;
        mPageButtons.push_back(button);
    }
    if (mpNext != nullptr) more ? mpNext->Show() : mpNext->Hide();
    // Copied because Arrange takes an array of base window pointers, and an array of product
    // button pointers cannot stand in for one.
    std::vector<cGZWin*> cells(mPageButtons.begin(), mPageButtons.end());
    mGrid.Arrange(cells.data(), static_cast<int32_t>(cells.size()));

    const int32_t category = mHost.GetCategory();
    for (int32_t i = 0; i < kCategories; ++i)
        if (cGZWinBtn* b = mCategoryButtons[static_cast<size_t>(i)]) b->SetState(i == category ? 1 : 0);
    // The host's scheme may have changed since the last refresh, so pictures, places and tips are
    // set again.
    PlaceByScheme();
    if (mpPrevious != nullptr) page > 0 ? mpPrevious->Show() : mpPrevious->Hide();

    if (mbBusy) {
        cGZWinMgrW95* mgr = GZWinMgr();
        cRZCursorManager* cursors = mgr != nullptr ? mgr->GetCursorManager() : nullptr;
        if (cRZCursor* busy = cursors != nullptr ? cursors->GetCursor(kBusyCursorId) : nullptr) {
            mpRestoreCursor = GetCursor();
            SetCursor(busy);
        }
    }
    Invalidate();
}

bool cWinCatalog::Draw(bool force) {
    bool drawn = false;
    if (!mbPlainBackground) {
        // The plain branch reports nothing drawn when there is no buffer or it cannot be locked.
        drawn = cWinGame::Draw(force);
    } else if (cGZBuffer* buffer = GetDrawBuffer(); buffer != nullptr && buffer->Lock(cGZBuffer::kLockBlit)) {
        buffer->FillRect(GetFillColor(), mBufferArea, &mBufferArea);
        buffer->FrameRect(mBufferArea, MakeColor(12, 52, 12), 2);
        buffer->Unlock(cGZBuffer::kLockBlit);
        drawn = true;
    }
    if (mbBusy) {
        // The pictures are made as the buttons draw: the wait is over.
        mbBusy = false;
        if (GetCursor() != mpRestoreCursor) SetCursor(mpRestoreCursor);
        mpRestoreCursor = nullptr;
    }
    return drawn;
}

// Takes the same path as a real click. Refresh hides this button on page 0, so the visibility test
// keeps the page from going below it.
void cWinCatalog::ClickPrevious() {
    if (mpPrevious != nullptr && mpPrevious->TestFlag(kGZWinVisible))
        OnCommand(kCodeChoose, reinterpret_cast<intptr_t>(mpPrevious));
}

void cWinCatalog::ClickNext() {
    // The button shows only when a further match exists, so this does not step past the last page.
    if (mpNext != nullptr && mpNext->TestFlag(kGZWinVisible)) OnCommand(kCodeChoose, reinterpret_cast<intptr_t>(mpNext));
}

// The source is only compared with known buttons, never followed, so an unknown value is harmless
// and gives false for the three codes handled here. Other codes go to the base class.
bool cWinCatalog::OnCommand(intptr_t code, intptr_t source) {
    auto* win = reinterpret_cast<cGZWin*>(source);
    if (code == kCodeChoose) {
        if (win != nullptr && win == mpPrevious) {
            mHost.SetPage(mHost.GetPage() - 1);
            return true;
        }
        if (win != nullptr && win == mpNext) {
            mHost.SetPage(mHost.GetPage() + 1);
            return true;
        }
        for (int32_t i = 0; i < kCategories; ++i)
            if (win != nullptr && win == mCategoryButtons[static_cast<size_t>(i)]) {
                ChooseCategory(i);
                return true;
            }
        for (cWinProductButton* button : mPageButtons)
            if (win == button) {
                ChooseProduct(button);
                return true;
            }
        return false;
    }
    if (code == cGZWinBtn::kCodeLeftWhileTiming) {
        // A click before the popup's delay ran out: the click itself chooses.
        for (cWinProductButton* button : mPageButtons)
            if (win == button) return true;
        return false;
    }
    if (code == kCodePopup) {
        for (cWinProductButton* button : mPageButtons)
            if (win == button && mpPopup != nullptr) {
                // The funds are read at this moment, so the popup gets the current amount.
                mpPopup->ShowProduct(button->GetItem(), this, mHost.GetFunds());
                return true;
            }
        return false;
    }
    return cWinGame::OnCommand(code, source);
}

// The selection is announced before the price is checked and withdrawn at the end if the item is
// not kept. With funds of 250 and a price of 300 the popup updates, the refusal plays and the
// selection returns to -1; a price equal to the funds is accepted. A null button just clears the
// choice.
void cWinCatalog::ChooseProduct(cWinProductButton* chosen) {
    bool kept = false;
    for (cWinProductButton* button : mPageButtons)
        if (button != chosen) button->SetToggled(false);
    if (chosen != nullptr) {
        const auto place = std::find(mPageButtons.begin(), mPageButtons.end(), chosen) - mPageButtons.begin();
        iCatalogItem* item = chosen->GetItem();
        // The number passed is the place on the current page, not the index in the whole
        // catalogue.
        mHost.SetSelection(static_cast<int32_t>(place), item);
        if (mpPopup != nullptr && mpPopup->IsShown()) mpPopup->ShowProduct(item, this, mHost.GetFunds());
        if (mHost.GetFunds() < item->GetPrice()) {
            chosen->SetToggled(false);
            mHost.PlayRefusal();
        } else {
            chosen->SetToggled(true);
            kept = true;
        }
    }
    if (!kept) mHost.SetSelection(-1, nullptr);
}

void cWinCatalog::ChooseCategory(int32_t index) {
    // The buttons change at once, without waiting for the Refresh that sets them again from the
    // host.
    for (int32_t i = 0; i < kCategories; ++i)
        if (cGZWinBtn* b = mCategoryButtons[static_cast<size_t>(i)]) b->SetState(i == index ? 1 : 0);
    mHost.SetCategory(index);
}

bool cWinCatalog::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    // While the host is busy the click changes nothing, but it is still taken.
    if (!mHost.IsModalBusy()) {
        for (cWinProductButton* button : mPageButtons) button->SetToggled(false);
        mHost.SelectBuyTool();
    }
    // The lot's view under the panel does not hear the click.
    (void)x, (void)y, (void)modifiers;
    return true;
}

bool cWinCatalog::OnLButtonUp(int32_t, int32_t, uint32_t) { return true; }

void cWinCatalog::HidePopupOutside(int32_t x, int32_t y) {
    if (mpPopup == nullptr || !mpPopup->IsShown()) return;
    // Right and bottom lie outside the area: with a bottom of 95, row 94 keeps the popup and row
    // 95 hides it.
    if (x < mHover.left || x >= mHover.right || y < mHover.top || y >= mHover.bottom) mpPopup->HidePopup();
}

bool cWinCatalog::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    HidePopupOutside(x, y);
    (void)modifiers;
    return true;
}

// A move between product buttons, or onto the bare window between them, keeps the popup; a null
// next window hides it.
void cWinCatalog::HidePopupLeaving(cGZWin* next) {
    // The pointer went somewhere outside this window and its buttons.
    if (mpPopup != nullptr && mpPopup->IsShown() && next != this && (next == nullptr || !IsAncestorOf(next)))
        mpPopup->HidePopup();
}

bool cWinCatalog::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    HidePopupLeaving(next);
    return cWinGame::OnMouseLeave(x, y, next);
}

// The pointer can go straight from a product button to another window, so the same test is needed
// here.
bool cWinCatalog::OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) {
    HidePopupLeaving(next);
    return cWinGame::OnChildMouseLeave(x, y, child, next);
}

}  // namespace windows
