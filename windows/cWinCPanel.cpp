/*
 * Builds the control panel's sub-panels into fixed slots and switches which one is visible as the
 * mode, the popup or the sweep meter asks. The top kStripRows rows of its area belong to the view
 * beneath, so hit testing, dirty rectangles and drawing treat them apart. The view control is a
 * sibling window, not a child: BuildChildren makes it, AttachViewControl later places it in the
 * parent, and Shutdown destroys it. mnSubPanel keeps the selection while the panel is hidden.
 */
#include "windows/cWinCPanel.h"

#include <algorithm>

#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "windows/PictureHit.h"
#include "windows/cWinViewControl.h"
#include "windows/iPanelState.h"

namespace windows {

namespace {

// The slots a selection switches between (the sweep meter is apart).
constexpr int32_t kCPanelSelectable[] = {kSlotPeople, kSlotCatalog, kSlotBuild, kSlotOptions, kSlotPopup,
                                         kSlotCamera};

// A sub-panel's slot in the order the panel makes them.
constexpr int32_t kCPanelMakeOrder[] = {kSlotBuild, kSlotPeople,     kSlotCatalog, kSlotOptions,
                                        kSlotCamera, kSlotSweepMeter, kSlotPopup};

}  // namespace

// An unknown mode falls back to the people slot, so the result can index mSlots without a check.
int32_t cWinCPanel::SubPanelForMode(int32_t mode) {
    switch (mode) {
        case kPanelBuild: return kSlotBuild;
        case kPanelBuy: return kSlotCatalog;
        case kPanelLive: return kSlotPeople;
        case kPanelOptions: return kSlotOptions;
        case kPanelCamera: return kSlotCamera;
        default: return kSlotPeople;
    }
}

cWinCPanel::cWinCPanel(iPanelState& state) : mState(state) {}

cWinCPanel::~cWinCPanel() {
    if (mpAsianPanel != nullptr) mpAsianPanel->Release();
    if (mpAsianStrip != nullptr) mpAsianStrip->Release();
}

int32_t cWinCPanel::ModeSubPanel() const { return SubPanelForMode(mState.GetMode()); }

cGZWin* cWinCPanel::GetSubPanelWindow(int32_t index) const {
    return index >= 0 && index < kSlotCount ? mSlots[static_cast<size_t>(index)] : nullptr;
}

// Makes two pictures from one: the rows from kStripRows down go over a copy of the panel image, as
// the people panel's background, and the rows above them become the separate strip that Draw puts
// over the view. A false result makes BuildChildren fail too.
bool cWinCPanel::MakeAsianImages(cGZBuffer& panelImage) {
    cGZBuffer* asian = LoadPicture(kAsianImageId, true);
    if (asian == nullptr) return false;
    const int32_t w = panelImage.Width(), h = panelImage.Height();
    mpAsianPanel = GZCreateScreenBuffer(w, h);
    const int32_t stripWidth = std::min(Width() - kAsianStripLeft, asian->Width());
    if (mpAsianPanel == nullptr || stripWidth <= 0) return false;
    mpAsianPanel->Blit(panelImage, {0, 0, w, h}, {0, 0, w, h});
    // The lower part carries the wider labels of these languages.
    const int32_t lower = asian->Height() - kStripRows;
    if (lower > 0)
        mpAsianPanel->Blit(*asian, {0, kStripRows, asian->Width(), asian->Height()},
                           {kAsianShift, 0, kAsianShift + asian->Width(), lower}, nullptr);
    mpAsianStrip = GZCreateScreenBuffer(stripWidth, kStripRows);
    if (mpAsianStrip == nullptr) return false;
    uint32_t key = 0, flags = 0;
    asian->GetBlitParams(key, flags);
    // Filling with the key first makes the pixels the blit leaves out transparent, once the same
    // key is set on the strip.
    mpAsianStrip->FillRect(key, {0, 0, stripWidth, kStripRows});
    mpAsianStrip->Blit(*asian, {0, 0, stripWidth, kStripRows}, {0, 0, stripWidth, kStripRows});
    mpAsianStrip->SetColorKey(key);
    return true;
}

// Fills the slot with the window from the table's maker, or with a plain background window if
// there is no maker or its window cannot be added. False therefore means that even the plain one
// failed. Either way the window starts hidden.
bool cWinCPanel::MakeSubPanel(int32_t slot, cGZBuffer* background) {
    const SubPanelEntry& entry = GetSubPanelEntry(slot);
    cGZWin* made = entry.make != nullptr ? entry.make(mState, *this, background) : nullptr;
    const int32_t w = Width() - kSubPanelLeft;
    if (made != nullptr) {
        // The people panel reaches up into the strip above the sub-panel row.
        if (slot == kSlotPeople) made->SetArea(kSubPanelLeft, 0, kSubPanelLeft + w, kHeight);
        else made->SetArea(kSubPanelLeft, kStripRows, kSubPanelLeft + w, kStripRows + kSubPanelHeight);
        made->SetFlag(kGZWinVisible, false);
        const bool added = AddChild(made);
        // The maker learns before a window that could not start goes.
        if (entry.added != nullptr) entry.added(*made, mState, added);
        if (!added) {
            if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(made);
        } else {
            made->SetFlag(kGZWinVisible, false);
            mSlots[static_cast<size_t>(slot)] = made;
            return true;
        }
        // A sub-panel that cannot start leaves its slot plain.
    }
    auto* plain = new cWinGame();
    plain->SetBackground(background);
    plain->SetArea(kSubPanelLeft, kStripRows, kSubPanelLeft + w, kStripRows + kSubPanelHeight);
    if (!AddChild(plain)) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(plain);
        return false;
    }
    plain->SetFlag(kGZWinVisible, false);
    mSlots[static_cast<size_t>(slot)] = plain;
    return true;
}

bool cWinCPanel::BuildChildren() {
    SetFlag(kGZWinReorderable, false);
    SetFillColor(MakeColor(40, 40, 40));
    cGZBuffer* panelImage = LoadPicture(kPanelImageId);
    if (panelImage == nullptr) return false;
    const bool asian = mState.IsAsianLanguage();
    if (asian && !MakeAsianImages(*panelImage)) return false;

    mpViewControl = new cWinViewControl(mState);
    mpViewControl->SetPanel(this);
    // This class keeps its own reference, because the control will be a child of the parent window
    // and not of the panel; Shutdown gives it back. For the same reason Init is called by hand
    // here.
    mpViewControl->AddRef();
    if (!mpViewControl->Init()) return false;

    for (int32_t slot : kCPanelMakeOrder) {
        // Only the people panel gets the picture with the wider labels, so MakeAsianImages has to
        // run before this loop.
        cGZBuffer* background = slot == kSlotPeople && asian ? mpAsianPanel : panelImage;
        if (!MakeSubPanel(slot, background)) return false;
    }
    SetFlag(kGZWinVisible, false);
    mpBackdrop = LoadPicture(kBackdropId);
    if (mpBackdrop == nullptr) return false;
    SetAlwaysRedraw(true);
    return true;
}

// Can be called again when the parent changes size: the place at the bottom left is computed anew,
// and a control already in the parent is not added twice. It must lie above this panel because the
// two overlap. Nothing happens until the control is made and the panel has a parent.
void cWinCPanel::AttachViewControl() {
    cGZWin* parent = GetParent();
    if (mpViewControl == nullptr || parent == nullptr) return;
    const int32_t w = mpViewControl->Width(), h = mpViewControl->Height();
    mpViewControl->SetArea(0, parent->Height() - h, w, parent->Height());
    if (mpViewControl->GetParent() != parent) parent->AddChild(mpViewControl);
    parent->MoveChildAbove(mpViewControl, this);
    mpViewControl->Show();
}

bool cWinCPanel::Shutdown() {
    if (TestFlag(kGZWinInitialised)) {
        cGZWinMgrW95* mgr = GZWinMgr();
        for (cGZWin*& slot : mSlots) {
            // The slots hold plain pointers, so IsWin is asked first in case the manager no longer
            // has the window. Clearing each slot keeps later calls such as Hide off dead windows.
            if (slot != nullptr && mgr != nullptr && mgr->IsWin(slot)) mgr->DestroyWin(slot);
            slot = nullptr;
        }
        if (mpViewControl != nullptr) {
            if (mgr != nullptr && mgr->IsWin(mpViewControl)) mgr->DestroyWin(mpViewControl);
            mpViewControl->Release();
            mpViewControl = nullptr;
        }
        mpBackdrop = nullptr;
    }
    return cWinGame::Shutdown();
}

// Passes the state's changes to the sub-panel of the current mode and closes the item popups of
// the other modes' panels. It does not switch panels; SelectSubPanel does that. A table entry
// without the wanted function is skipped.
void cWinCPanel::Refresh() {
    if (mpViewControl != nullptr) mpViewControl->Refresh();
    const int32_t mode = mState.GetMode();
    auto follow = [this](int32_t slot) {
        const SubPanelEntry& entry = GetSubPanelEntry(slot);
        if (cGZWin* w = mSlots[static_cast<size_t>(slot)]; w != nullptr && entry.refresh != nullptr)
            entry.refresh(*w, mState);
    };
    auto hidePopup = [this](int32_t slot) {
        const SubPanelEntry& entry = GetSubPanelEntry(slot);
        if (cGZWin* w = mSlots[static_cast<size_t>(slot)]; w != nullptr && entry.hidePopup != nullptr)
            entry.hidePopup(*w, mState);
    };
    if (mode == kPanelBuild) follow(kSlotBuild);
    else hidePopup(kSlotBuild);
    if (mode == kPanelBuy) follow(kSlotCatalog);
    else hidePopup(kSlotCatalog);
    if (mode == kPanelLive) {
        follow(kSlotPeople);
        if ((mState.GetChangeFlags() & kPanelFlagMode) && mSlots[kSlotPeople] != nullptr)
            mSlots[kSlotPeople]->Invalidate();
    } else {
        // A description left up would cover the next mode's panel.
        hidePopup(kSlotPeople);
    }
    if (mode == kPanelOptions) follow(kSlotOptions);
    else hidePopup(kSlotOptions);
    if (mode == kPanelCamera) follow(kSlotCamera);
    else hidePopup(kSlotCamera);
}

void cWinCPanel::ShowSubPanel(cGZWin* window, bool shown) {
    if (window == nullptr) return;
    if (mState.TransparentInterface()) {
        // The test avoids starting a fade towards the state the window already has.
        if (window->TestFlag(kGZWinVisible) != shown) window->FadeVisible(shown, true, 0);
    } else if (shown) {
        window->Show();
    } else {
        window->Hide();
    }
}

// An index outside the accepted range is ignored and the old selection stays. The other panels are
// hidden first, and the chosen one is redrawn in full even if it was already visible.
void cWinCPanel::SelectSubPanel(int32_t index) {
    if (index < 0 || index >= kSlotSweepMeter) return;
    mnSubPanel = index;
    for (int32_t slot : kCPanelSelectable)
        if (slot != index) ShowSubPanel(mSlots[static_cast<size_t>(slot)], false);
    cGZWin* shown = mSlots[static_cast<size_t>(index)];
    ShowSubPanel(shown, true);
    if (shown != nullptr) shown->InvalidateAll();
}

void cWinCPanel::ShowPopup(bool shown) {
    if (shown == mbPopupShown) return;
    mbPopupShown = shown;
    // Closing goes to the panel of the mode as it is now: a popup opened in live mode and closed
    // in buy mode gives way to the catalog.
    SelectSubPanel(shown ? static_cast<int32_t>(kSlotPopup) : ModeSubPanel());
    Invalidate();
}

// The meter takes the place of the mode's panel without changing mnSubPanel, so Show has to look
// at mbSweepMeterShown first.
void cWinCPanel::ShowSweepMeter(bool shown) {
    if (shown == mbSweepMeterShown) return;
    mbSweepMeterShown = shown;
    ShowSubPanel(mSlots[kSlotSweepMeter], shown);
    ShowSubPanel(mSlots[static_cast<size_t>(ModeSubPanel())], !shown);
    Invalidate();
}

uint32_t cWinCPanel::Show() {
    const uint32_t flags = cWinGame::Show();
    if (cGZWin* current = GetSubPanelWindow(mbSweepMeterShown ? static_cast<int32_t>(kSlotSweepMeter) : mnSubPanel))
        current->Show();
    return flags;
}

// The selection and the sweep meter flag are kept, which lets Show bring back the right window.
uint32_t cWinCPanel::Hide() {
    for (cGZWin* slot : mSlots)
        if (slot != nullptr) slot->Hide();
    return cWinGame::Hide();
}

// The selection alone is not enough: under the sweep meter mnSubPanel can still name the people
// slot while its window is hidden.
bool cWinCPanel::PeopleShown() const {
    const cGZWin* people = mSlots[kSlotPeople];
    return mnSubPanel == kSlotPeople && people != nullptr && people->TestFlag(kGZWinVisible);
}

bool cWinCPanel::ContainsLocalPoint(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    if (y >= kStripRows) {
        if (mpViewControl != nullptr && mpViewControl->TestFlag(kGZWinVisible)) {
            // The view control overlaps the panel's left end.
            int32_t gx = x, gy = y;
            // The control is not a child, so the point goes through global coordinates into the
            // control's own. Where the control claims the point, the panel must not.
            LocalToGlobal(gx, gy);
            const cRZRect& vc = mpViewControl->GetScreenArea();
            if (mpViewControl->ContainsLocalPoint(gx - vc.left, gy - vc.top)) return false;
        }
        return true;
    }
    // Above the sub-panel row just the solid pixels of the label strip count; elsewhere the point
    // is left to the view beneath.
    if (mpAsianStrip != nullptr && mnSubPanel == kSlotPeople && x >= kAsianStripLeft)
        return PictureSolidAt(*mpAsianStrip, x - kAsianStripLeft, y);
    return false;
}

void cWinCPanel::AddDirtyRect(const cRZRect& rect, bool force) {
    // The strip above the sub-panel row is the lot's: it is drawn by the
    // view beneath.
    cRZRect own = rect;
    own.top = std::min(rect.top + kStripRows, rect.bottom);
    if (own.top < own.bottom) cWinGame::AddDirtyRect(own, force);
    if (mpAsianStrip != nullptr && PeopleShown()) {
        const int32_t left = mScreenArea.left + kAsianStripLeft;
        cWinGame::AddDirtyRect({left, mScreenArea.top, left + mpAsianStrip->Width(), mScreenArea.top + kStripRows},
                               force);
    }
}

bool cWinCPanel::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    // Clipping to this part keeps the fill and the backdrop out of the rows above, where the view
    // shows. The label strip lies in those rows, so it is clipped to the full area instead.
    const cRZRect own{area.left, area.top + kStripRows, area.right, area.bottom};
    buffer->FillRect(GetFillColor(), own, &own);
    if (mpBackdrop != nullptr) {
        const int32_t x = area.left + kBackdropX, y = area.top + kStripRows;
        buffer->Blit(*mpBackdrop, {0, 0, mpBackdrop->Width(), mpBackdrop->Height()},
                     {x, y, x + mpBackdrop->Width(), y + mpBackdrop->Height()}, &own);
    }
    if (mpAsianStrip != nullptr && PeopleShown()) {
        const int32_t x = area.left + kAsianStripLeft;
        buffer->Blit(*mpAsianStrip, {0, 0, mpAsianStrip->Width(), kStripRows},
                     {x, area.top, x + mpAsianStrip->Width(), area.top + kStripRows}, &area);
    }
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}

}  // namespace windows
