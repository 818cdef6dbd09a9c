/*
 * Runs a build panel with command buttons, twelve tool buttons, a paged grid of items and a popup
 * for the item under the pointer. BuildChildren must come first; until then Refresh does nothing.
 * Clicks reach OnCommand, which changes the iArchState or raises its change flags, and Refresh
 * reads that state back into the buttons according to the flags it is given. A tool refresh
 * rebuilds the item buttons from the state's list, except for the roof tool, where a roof panel
 * replaces the grid.
 */
#include "windows/cWinArch.h"

#include <algorithm>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "windows/AddChildOrDiscard.h"
#include "windows/WinGridLayout.h"
#include "windows/cWinPicturePopup.h"
#include "windows/PopupTexts.h"
#include "windows/cWinRoofPanel.h"

namespace windows {

namespace {
// Positions of the tool buttons (control-panel x, window y), tools 0-11.
constexpr std::array<std::array<int32_t, 2>, cWinArch::kToolCount> kArchToolPositions{{
    {278, 4}, {325, 6}, {364, 4}, {408, 3}, {450, 4}, {502, 8},
    {279, 57}, {317, 64}, {367, 55}, {409, 55}, {449, 55}, {502, 55},
}};
constexpr std::array<int32_t, 2> kArchUndoAt{231, 21};
constexpr std::array<int32_t, 2> kArchRedoAt{231, 53};
constexpr std::array<int32_t, 2> kArchPreviousAt{546, 26};
// The next-page button hangs from the right edge, so it follows the panel's width, unlike the
// previous-page button.
constexpr int32_t kArchNextFromRight = 14;
constexpr int32_t kArchNextTop = 26;
constexpr std::array<std::array<int32_t, 2>, 2> kArchDecorationAt{{{49, 6}, {319, 6}}};
// Two rows fit: 5 + 2 * 45 = 95, within the bottom limit of 100. The number of columns depends on
// the panel's width.
constexpr int32_t kArchGridX = 338, kArchGridY = 5, kArchCell = 45, kArchGridBottom = 100;
constexpr int32_t kArchGridRightMargin = 4;
// The corner of the area in which the popup may stay open, and of the roof panel too. It begins 20
// pixels left of the item grid.
constexpr int32_t kArchHoverLeft = 318, kArchHoverTop = 5;
// Sort key per tool; -1 keeps the catalogue order.
constexpr std::array<int32_t, cWinArch::kToolCount> kArchSortKeys{-1, 9, 8, -1, 5, 7, 6, 0, 3, 4, -1, -1};
// An item without a picture of its own.
constexpr int32_t kArchItemFallbackPicture = 3910;
}  // namespace

// Shared by all panels: entries 0-11 are the tools' tooltips, 12-15 the commands'.
std::array<std::string, 16> cWinArch::sTooltips{};
// Shared as well, so a refresh of one panel also holds off one of another.
bool cWinArch::sRefreshing = false;

cWinArch::cWinArch(iArchState& state, cGZBuffer* background) : mState(state) { SetBackground(background); }

cWinArch::~cWinArch() { ReleaseItemButtons(); }

// A tool outside the table gets -1, the same as a tool whose items are not sorted.
int32_t cWinArch::SortKeyOf(int32_t tool) {
    return tool >= 0 && tool < kToolCount ? kArchSortKeys[static_cast<size_t>(tool)] : -1;
}

void cWinArch::SortItems(int32_t tool, std::vector<ArchItem>& items) {
    const int32_t key = SortKeyOf(tool);
    if (key < 0 || items.size() < 2) return;
    // Stable, so items with equal keys keep the catalogue's order.
    std::stable_sort(items.begin(), items.end(), [key](const ArchItem& a, const ArchItem& b) {
        return a.keys[static_cast<size_t>(key)] < b.keys[static_cast<size_t>(key)];
    });
}

int32_t cWinArch::ClampPage(int32_t page, int32_t count, int32_t perPage) {
    if (perPage < 1) perPage = 1;
    if (page < 0 || count <= 0) return 0;
    // Rounds the page count up: 25 items at 10 a page make (25 + 9) / 10 = 3 pages, so page 3 is
    // too far and becomes (25 - 1) / 10 = 2, the last one.
    if (page >= (count + perPage - 1) / perPage) return (count - 1) / perPage;
    return page;
}

bool cWinArch::BuildChildren() {
    // The popup becomes a child of the parent, so the panel must already have one.
    if (GetParent() == nullptr) return false;
    // The texts are loaded once for all panels; a first entry that is still empty makes the next
    // panel try again. If loading fails, the buttons simply have no tooltips.
    if (sTooltips[0].empty()) {
        StringSet set;
        if (tova::LoadUIStringSet(kTextSet, "UIText", set, false))
            for (int32_t i = 0; i < 16 && i < set.GetCount(); ++i)
                if (const char* text = set.GetString(i + 1)) sTooltips[static_cast<size_t>(i)] = text;
    }
    // A child of the parent and not of this panel, which is why Shutdown has to destroy it
    // separately.
    mpPopup = new cWinPicturePopup();
    mpPopup->SetFont(mpFont);
    if (!AddChildOrDiscard(*GetParent(), mpPopup)) {
        mpPopup = nullptr;
        return false;
    }
    mpPopup->Hide();
    auto makeButton = [this](int32_t picture, const std::string& tooltip) {
        auto* button = new cGZWinBtn();
        // A strip holds four frames side by side. Without a picture the button is still made, so
        // the arrays have no gaps for Refresh to trip over.
        if (cGZBuffer* strip = LoadPicture(picture, true)) button->SetImageStrip(strip, 4, 1);
        button->SetSaveBackground(true);
        AddChild(button);
        button->Init();
        if (!tooltip.empty()) button->SetToolTipText(cRZString(tooltip));
        button->Show();
        return button;
    };
    for (int32_t i = 0; i < 4; ++i) {
        cGZWinBtn* button = makeButton(kCommandPictures[static_cast<size_t>(i)], sTooltips[static_cast<size_t>(12 + i)]);
        button->mnNotifyMode = i == kPrevious ? 0 : 1;
        mCommands[static_cast<size_t>(i)] = button;
    }
    for (int32_t i = 0; i < kToolCount; ++i) {
        cGZWinBtn* button = makeButton(kToolPictures[static_cast<size_t>(i)], sTooltips[static_cast<size_t>(i)]);
        button->mnNotifyMode = 1;
        button->mnToggleKind = 1;
        mTools[static_cast<size_t>(i)] = button;
    }
    for (size_t i = 0; i < kDecorations.size(); ++i) mDecorations[i] = LoadPicture(kDecorations[i], true);
    mpRoof = new cWinRoofPanel(mState);
    mpRoof->SetArea(kArchHoverLeft, kArchHoverTop, Width(), kArchGridBottom);
    // The roof panel borrows the item popup, so there is one popup for both.
    mpRoof->SetPopup(mpPopup);
    // Without textures the panel still works; the roof tool then shows nothing.
    if (AddChildOrDiscard(*this, mpRoof)) mpRoof->Hide();
    else mpRoof = nullptr;
    // The same grid is built in PlaceElements and RefreshItems. All three must agree, or a page
    // would hold more or fewer items than the grid has cells.
    WinGridLayout grid{kArchGridX, kArchGridY, kArchCell, kArchCell, Width() - kArchGridRightMargin,
                       kArchGridBottom, kArchCell, kArchCell, false};
    // Taken from the width the panel has now, so its area must be set before the children are
    // built.
    mnPerPage = grid.PageSize();
    // Placed now for whoever looks before the first draw, and again then.
    PlaceElements();
    return true;
}

bool cWinArch::Shutdown() {
    // The check keeps a second Shutdown from repeating the cleanup.
    if (TestFlag(kGZWinInitialised)) {
        ReleaseItemButtons();
        mCommands.fill(nullptr);
        // Clearing the tools also turns a late Refresh away, since it tests the first one.
        mTools.fill(nullptr);
        mDecorations.fill(nullptr);
        mpRoof = nullptr;
        // The popup is the parent's child: gone already when the parent went first.
        if (cGZWinMgrW95* mgr = GZWinMgr(); mpPopup != nullptr && mgr != nullptr && mgr->IsWin(mpPopup))
            mgr->DestroyWin(mpPopup);
        mpPopup = nullptr;
    }
    return cWinGame::Shutdown();
}

// Releases the cached pictures and strips, not the buttons, despite its name. The maps are
// emptied, so the destructor's call after Shutdown finds nothing left to release.
void cWinArch::ReleaseItemButtons() {
    for (auto& [id, picture] : mItemPictures) picture->Release();
    mItemPictures.clear();
    for (auto& [id, strip] : mItemSamples)
        if (strip != nullptr) strip->Release();
    mItemSamples.clear();
}

// Builds an item's own four-frame strip: the shared frames stretched to 180 x 45, with the item's
// picture set into each. The cache owns the result, so the caller must not release it; null means
// that the plain strip is to be used.
cGZBuffer* cWinArch::ItemSampleStrip(const ArchItem& item, cGZBuffer* frames) {
    auto found = mItemSamples.find(item.id);
    if (found != mItemSamples.end()) return found->second;
    // Asked once per item: an item without a picture keeps its plain strip.
    cGZBuffer*& strip = mItemSamples[item.id];
    // The lookup above has already stored a null entry for this id, so a null answer here is
    // remembered too.
    cGZBuffer* picture = mState.MakeItemPicture(item.id);
    if (picture == nullptr) return nullptr;
    strip = GZCreateScreenBuffer(4 * kArchCell, kArchCell);
    if (strip != nullptr) {
        if (frames != nullptr)
            strip->StretchBlit(*frames, {0, 0, frames->Width(), frames->Height()}, {0, 0, 4 * kArchCell, kArchCell});
        // The picture sits inside each frame's border, which shows the state.
        constexpr int32_t inset = 3;
        // A picture 45 wide gives 45 - 6 = 39 pixels, drawn 3 from the frame's left edge. A larger
        // one is cropped to its upper left part, not scaled. One of 6 pixels or less leaves
        // nothing to draw, and the strip keeps its bare frames.
        const int32_t w = std::min(picture->Width(), kArchCell) - 2 * inset;
        const int32_t h = std::min(picture->Height(), kArchCell) - 2 * inset;
        for (int32_t frame = 0; frame < 4 && w > 0 && h > 0; ++frame) {
            const int32_t left = frame * kArchCell + (kArchCell - w) / 2, top = (kArchCell - h) / 2;
            strip->Blit(*picture, {inset, inset, inset + w, inset + h}, {left, top, left + w, top + h});
        }
    }
    // The picture has been copied into the strip by now, so its reference is given back whether or
    // not a strip was made.
    picture->Release();
    return strip;
}

// Puts the commands, tools and item buttons in their places, keeping their sizes. The tables hold
// control-panel x positions, so mnX0 is taken off to get the panel's own; the next button and the
// grid are measured in the panel directly.
void cWinArch::PlaceElements() {
    auto place = [](cGZWin* w, int32_t x, int32_t y) {
        if (w != nullptr) w->SetArea(x, y, x + w->Width(), y + w->Height());
    };
    place(mCommands[kUndo], kArchUndoAt[0] - mnX0, kArchUndoAt[1]);
    place(mCommands[kRedo], kArchRedoAt[0] - mnX0, kArchRedoAt[1]);
    place(mCommands[kPrevious], kArchPreviousAt[0] - mnX0, kArchPreviousAt[1]);
    place(mCommands[kNext], Width() - kArchNextFromRight, kArchNextTop);
    // A tool button taller than the room below its place would hang out of
    // the panel (the floor tool's at 800 x 600): it rises to stay inside.
    for (size_t i = 0; i < mTools.size(); ++i) {
        if (mTools[i] == nullptr) continue;
        // In a panel 100 high, a button 50 high meant for y = 55 rises to 50. One taller than the
        // panel starts at 0.
        const int32_t y = std::max(0, std::min(kArchToolPositions[i][1], Height() - mTools[i]->Height()));
        place(mTools[i], kArchToolPositions[i][0] - mnX0, y);
    }
    std::vector<cGZWin*> shown(mItemButtons.begin(), mItemButtons.end());
    WinGridLayout grid{kArchGridX, kArchGridY, kArchCell, kArchCell, Width() - kArchGridRightMargin,
                       kArchGridBottom, kArchCell, kArchCell, false};
    grid.Arrange(shown.data(), static_cast<int32_t>(shown.size()));
}

bool cWinArch::Draw(bool force) {
    if (mbLayoutPending) {
        // Cleared before placing, so the layout runs once and not at every draw.
        mbLayoutPending = false;
        PlaceElements();
    }
    return cWinGame::Draw(force);
}

void cWinArch::DrawDecorations(cGZBuffer& buffer) {
    for (size_t i = 0; i < mDecorations.size(); ++i) {
        cGZBuffer* picture = mDecorations[i];
        if (picture == nullptr) continue;
        // Counted from the panel's own corner, without the mnX0 shift the buttons get.
        const int32_t x = mBufferArea.left + kArchDecorationAt[i][0], y = mBufferArea.top + kArchDecorationAt[i][1];
        buffer.Blit(*picture, {0, 0, picture->Width(), picture->Height()},
                    {x, y, x + picture->Width(), y + picture->Height()}, &mBufferArea);
    }
}

// With 10 a page, page 2 covers items 20-29; with 25 items it ends at 24.
std::vector<ArchItem> cWinArch::GetPageItems() const {
    std::vector<ArchItem> page;
    for (int32_t i = mnPage * mnPerPage; i < GetItemCount() && i < (mnPage + 1) * mnPerPage; ++i)
        page.push_back(mItems[static_cast<size_t>(i)]);
    return page;
}

// Counts within the page shown, not within the whole item list.
cGZWinBtn* cWinArch::GetItemButton(int32_t n) const {
    return n >= 0 && n < static_cast<int32_t>(mItemButtons.size()) ? mItemButtons[static_cast<size_t>(n)] : nullptr;
}

int32_t cWinArch::IndexOfItem(int32_t id) const {
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].id == id) return static_cast<int32_t>(i);
    return -1;
}

// Swaps the item grid for the roof panel or back. Leaving roof mode does not bring back the page
// buttons: the RefreshItems that follows in Refresh decides which of them to show.
void cWinArch::SetRoofMode(bool on) {
    mbRoofMode = on;
    for (cGZWinBtn* button : mItemButtons) on ? button->Hide() : button->Show();
    if (on) {
        mCommands[kPrevious]->Hide();
        mCommands[kNext]->Hide();
    }
    if (mpRoof != nullptr) {
        if (on) {
            mpRoof->Show();
            mpRoof->Refresh();
        } else {
            mpRoof->Hide();
        }
    }
}

void cWinArch::Refresh(uint32_t flags) {
    // Rebuilding the items can run commands that change the state and lead back here. Such a
    // nested call is dropped, not put off until later.
    if (sRefreshing || mTools[0] == nullptr) return;
    sRefreshing = true;
    const int32_t previous = mnPreviousTool;
    const int32_t current = mState.GetBuildTool();
    mnPreviousTool = current;
    // A level change counts here too, as the items on offer may depend on it.
    if ((flags & (iArchState::kFlagLevel | iArchState::kFlagTool)) != 0) {
        Invalidate();
        for (int32_t i = 0; i < kToolCount; ++i) mTools[static_cast<size_t>(i)]->SetState(i == current ? 1 : 0);
        if (current == kRoofTool) {
            HidePopup();
            SetRoofMode(true);
        } else {
            // Must come before RefreshItems, since it touches the old item buttons, which
            // RefreshItems then deletes.
            if (mbRoofMode) SetRoofMode(false);
            RefreshItems(current != previous, (flags & iArchState::kFlagLevel) != 0);
        }
    }
    if ((flags & iArchState::kFlagUndo) != 0) {
        mCommands[kUndo]->SetEnabled(mState.CanUndo());
        mCommands[kRedo]->SetEnabled(mState.CanRedo());
    }
    sRefreshing = false;
}

// Makes one grid button with its picture, tooltip and resting time. Pictures are cached by id, so
// items with the same picture share one strip.
cGZWinBtn* cWinArch::MakeItemButton(const ArchItem& item) {
    const int32_t pictureId = item.pictureId != 0 ? item.pictureId : kArchItemFallbackPicture;
    auto found = mItemPictures.find(pictureId);
    cGZBuffer* strip = nullptr;
    if (found != mItemPictures.end()) {
        strip = found->second;
    } else {
        cGZBuffer* loaded = LoadPicture(pictureId, true);
        if (loaded == nullptr && pictureId != kArchItemFallbackPicture)
            loaded = LoadPicture(kArchItemFallbackPicture, true);
        if (loaded != nullptr) {
            // The cache holds a reference of its own, which ReleaseItemButtons gives back. A
            // fallback picture is stored under the id asked for, so the failed load is not tried
            // again for each button.
            loaded->AddRef();
            mItemPictures[pictureId] = loaded;
        }
        strip = loaded;
    }
    if (cGZBuffer* sample = ItemSampleStrip(item, strip)) strip = sample;
    auto* button = new cGZWinBtn();
    // Without any picture the button still fills a cell and can be clicked.
    if (strip != nullptr) button->SetImageStrip(strip, 4, 1);
    else button->SetArea(0, 0, kArchCell, kArchCell);
    button->mnNotifyMode = 1;
    button->mnToggleKind = 1;
    // Resting on an item shows it in the popup.
    button->mnFlashMask = cGZWinBtn::kFlashOnEnter;
    // Once the pointer has rested this long, OnCommand receives the flash code and opens the
    // popup.
    button->mnFlashDuration = kRestMs;
    button->SetSaveBackground(true);
    AddChild(button);
    button->Init();
    button->SetToolTipText(cRZString(item.name));
    return button;
}

// Rebuilds the list and the buttons of one page. The order matters: the list is sorted before the
// page is clamped and the choice looked up, because both work with positions in the sorted list.
void cWinArch::RefreshItems(bool toolChanged, bool levelChanged) {
    const int32_t tool = mState.GetBuildTool();
    for (cGZWinBtn* button : mItemButtons) DeleteChild(button);
    mItemButtons.clear();
    mItems = mState.GetToolItems(tool);
    SortItems(tool, mItems);
    const int32_t count = GetItemCount();
    // The new list may be shorter than the one the page was chosen in.
    mnPage = ClampPage(mnPage, count, mnPerPage);
    int32_t chosen = mState.GetChosenItem(tool);
    // A plain page change comes through here with the same tool and must not search, or the panel
    // would jump back to the page of the chosen item. Tool 7 searches after a level change as
    // well.
    const bool search = toolChanged || (tool == 7 && levelChanged);
    // An empty list has nothing to find; a missing choice becomes the first item.
    if (search && count > 0) {
        int32_t at = IndexOfItem(chosen);
        if (at < 0) {
            chosen = mItems[0].id;
            at = 0;
        }
        // With 10 a page, the item at position 23 is on page 2.
        mnPage = at / mnPerPage;
    }
    cGZWinBtn* chosenButton = nullptr;
    for (const ArchItem& item : GetPageItems()) {
        cGZWinBtn* button = MakeItemButton(item);
        // The position in the whole list, not on the page, since OnCommand uses it to index
        // mItems. Two items with the same id would both get the first one's position.
        button->SetCommandValue(IndexOfItem(item.id));
        button->Show();
        if (item.id == chosen) {
            button->SetState(1);
            chosenButton = button;
        }
        mItemButtons.push_back(button);
    }
    // Choosing a tool also clicks its chosen item, so the choice reaches the state through
    // OnCommand as a real click would. With a manager the click is queued and arrives after this
    // rebuild.
    if (toolChanged && chosenButton != nullptr) {
        const auto source = reinterpret_cast<intptr_t>(chosenButton);
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->QueueMessage(this, kGZMsgCommand, cGZWinBtn::kCodeClick, source, 0);
        else OnCommand(cGZWinBtn::kCodeClick, source);
        mState.SetChangeFlags(iArchState::kFlagTool);
    }
    std::vector<cGZWin*> shown(mItemButtons.begin(), mItemButtons.end());
    WinGridLayout grid{kArchGridX, kArchGridY, kArchCell, kArchCell, Width() - kArchGridRightMargin,
                       kArchGridBottom, kArchCell, kArchCell, false};
    grid.Arrange(shown.data(), static_cast<int32_t>(shown.size()));
    if (mnPage > 0 && count > 0) mCommands[kPrevious]->Show(); else mCommands[kPrevious]->Hide();
    // With 25 items at 10 a page, page 1 still shows the button (20 < 25) and page 2 does not (30
    // > 25).
    if ((mnPage + 1) * mnPerPage < count) mCommands[kNext]->Show(); else mCommands[kNext]->Hide();
}

void cWinArch::ShowItemInPopup(int32_t index) {
    if (mpPopup == nullptr || index < 0 || index >= GetItemCount()) return;
    const ArchItem& item = mItems[static_cast<size_t>(index)];
    mpPopup->SetEntry(PopupTitle(item, mState.GetLanguage()), item.description, -1);
    // A popup that is already open just takes the new entry.
    if (!mpPopup->IsShown()) mpPopup->ShowFor(this);
}

std::string cWinArch::PopupTitle(const ArchItem& item, int32_t language) {
    return item.name + " -- " + FormatMoneyText(item.price, language);
}

void cWinArch::HidePopup() {
    if (mpPopup != nullptr) mpPopup->HidePopup();
}

void cWinArch::ClickPreviousPage() {
    // A hidden button means there is no earlier page, or that the roof panel is up, so the call
    // does nothing.
    if (mCommands[kPrevious] != nullptr && mCommands[kPrevious]->TestFlag(kGZWinVisible))
        OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(mCommands[kPrevious]));
}

void cWinArch::ClickNextPage() {
    // This test matters more than the one for the previous page, as OnCommand moves forward
    // without checking for a last page.
    if (mCommands[kNext] != nullptr && mCommands[kNext]->TestFlag(kGZWinVisible))
        OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(mCommands[kNext]));
}

bool cWinArch::OnCommand(intptr_t code, intptr_t source) {
    // Compared as an address until it matches a button the panel holds now. A queued click from a
    // button deleted since then is thus not followed through its old pointer.
    auto* from = reinterpret_cast<cGZWin*>(source);
    for (int32_t i = 0; i < 4; ++i) {
        if (from != mCommands[static_cast<size_t>(i)]) continue;
        // Other codes from the panel's own buttons end here and do not reach the base class.
        if (code != cGZWinBtn::kCodeClick) return true;
        if (i == kUndo && mState.CanUndo()) mState.Undo();
        if (i == kRedo && mState.CanRedo()) mState.Redo();
        if (i == kPrevious && mnPage > 0) {
            --mnPage;
            mState.SetChangeFlags(iArchState::kFlagTool);
        }
        if (i == kNext) {
            // May step past the end; ClampPage pulls it back when the items are rebuilt. The
            // raised flag is what asks for that rebuild.
            ++mnPage;
            mState.SetChangeFlags(iArchState::kFlagTool);
        }
        return true;
    }
    for (int32_t i = 0; i < kToolCount; ++i) {
        if (from != mTools[static_cast<size_t>(i)]) continue;
        if (code != cGZWinBtn::kCodeClick) return true;
        // One tool is pressed at a time, and the buttons show it before the state is told.
        for (int32_t j = 0; j < kToolCount; ++j) mTools[static_cast<size_t>(j)]->SetState(j == i ? 1 : 0);
        mState.SetBuildTool(i);
        return true;
    }
    for (cGZWinBtn* button : mItemButtons) {
        if (from != button) continue;
        const auto index = static_cast<int32_t>(button->GetCommandValue());
        if (code == cGZWinBtn::kCodeFlash) {
            // The rest is noticed while drawing and told a frame later: the
            // pointer may have left in between, and no leave would follow to
            // hide a popup shown now.
            if (button->IsPointerInside()) ShowItemInPopup(index);
        } else if (code == cGZWinBtn::kCodeClick && index >= 0 && index < GetItemCount()) {
            // The chosen item is marked the same way, among the buttons of this page.
            for (cGZWinBtn* other : mItemButtons) other->SetState(other == button ? 1 : 0);
            mState.ChooseItem(mState.GetBuildTool(), mItems[static_cast<size_t>(index)].id);
            // An open popup follows the click, but a click does not open one.
            if (mpPopup != nullptr && mpPopup->IsShown()) ShowItemInPopup(index);
        }
        return true;
    }
    return cWinGame::OnCommand(code, source);
}

bool cWinArch::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    // The right and bottom limits lie outside the area: y = 99 keeps the popup, y = 100 hides it.
    if (x < kArchHoverLeft || x >= Width() || y < kArchHoverTop || y >= kArchGridBottom) HidePopup();
    return cWinGame::OnMouseMove(x, y, modifiers);
}

bool cWinArch::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    HidePopup();
    return cWinGame::OnMouseLeave(x, y, next);
}

bool cWinArch::OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) {
    // A quick move goes from an item (or a roof button) straight out of the
    // panel: the panel itself never hears it leave.
    if (next != this && (next == nullptr || !IsAncestorOf(next))) HidePopup();
    return cWinGame::OnChildMouseLeave(x, y, child, next);
}

}  // namespace windows
