/*
 * Builds the camera panel's buttons from a string set and keeps them in step with the camera
 * state. A click comes into OnCommand, which releases the rest of the button's group and writes
 * the new size or quality to the state; Refresh carries values the other way, from the state to
 * the pressed buttons. A rest on a button, or a click while the popup is up, goes to Describe. The
 * popup is a child of the panel's parent, so the panel needs a parent before it is built and ends
 * the popup itself in Shutdown.
 */
#include "windows/cWinCamPanel.h"

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/AddChildOrDiscard.h"
#include "windows/QuickTipButtons.h"
#include "windows/UIPoint.h"
#include "windows/cCustButton.h"
#include "windows/cWinPicturePopup.h"
#include "windows/iCameraState.h"

namespace windows {

namespace {
constexpr std::array<std::array<int32_t, 2>, 2> kCamDecorationAt{{{133, 6}, {206, 6}}};

std::string CamPanelText(const StringSet& set, int32_t n) {
    const char* text = set.GetString(n);
    return text != nullptr ? text : "";
}
}  // namespace

// Static, so one open viewer blocks the scrapbook button of any other camera panel too.
// OpenScrapbook holds it just for the length of the viewer call.
bool cWinCamPanel::sViewerOpen = false;

cWinCamPanel::cWinCamPanel(iCameraState& state, cGZBuffer* background) : mState(state) { SetBackground(background); }

cWinCamPanel::~cWinCamPanel() {
    for (cGZWinBtn* button : mButtons) QuickTipButtons::Unregister(button);
}

bool cWinCamPanel::BuildChildren() {
    if (GetParent() == nullptr) return false;
    StringSet set;
    tova::LoadUIStringSet(kTextSet, "UIText", set, false);
    // The strings are read strictly in order: a place and a tip for each of the eight buttons,
    // then the four popup texts. Button 3 takes strings 7 and 8, and the texts are 17 to 20, so a
    // button added in the middle shifts everything after it.
    int32_t n = 1;
    for (int32_t i = 0; i < kButtons; ++i) {
        cGZWinBtn* button = nullptr;
        if (i == kCustom) {
            mpCustom = new cCustButton();
            mpCustom->SetCaptionFont(mpFont);
            button = mpCustom;
        } else {
            button = new cGZWinBtn();
        }
        if (cGZBuffer* strip = LoadPicture(kFirstPicture + i, true)) button->SetImageStrip(strip, 4, 1);
        button->SetSaveBackground(true);
        button->mnNotifyMode = 1;
        button->mnToggleKind = i == kScrapbook ? 0 : 1;
        // Resting on a button describes it.
        button->mnFlashMask = cGZWinBtn::kFlashOnEnter;
        button->mnFlashDuration = kRestMs;
        AddChild(button);
        button->Init();
        // The text gives only the top-left corner; the size is the button's own, read after the
        // picture strip is set and Init has run.
        const UIPoint at = ParseUIPoint(CamPanelText(set, n++));
        button->SetArea(at.x, at.y, at.x + button->Width(), at.y + button->Height());
        const std::string tip = CamPanelText(set, n++);
        if (!tip.empty()) button->SetToolTipText(cRZString(tip));
        button->Show();
        QuickTipButtons::Register(button);
        mButtons[static_cast<size_t>(i)] = button;
    }
    for (std::string& text : mTexts) text = CamPanelText(set, n++);
    for (size_t i = 0; i < kDecorations.size(); ++i) mDecorations[i] = LoadPicture(kDecorations[i], true);
    mpPopup = new cWinPicturePopup();
    mpPopup->SetFont(mpFont);
    // On failure the pointer is cleared, so the null checks in Describe, Shutdown and the leave
    // handlers pass over it.
    if (!AddChildOrDiscard(*GetParent(), mpPopup)) {
        mpPopup = nullptr;
        return false;
    }
    mpPopup->Hide();
    mbQuickTips = mState.GetQuickTips();
    QuickTipButtons::Apply(mbQuickTips, QuickTipButtons::HasHintPicture());
    // Passing the full mask gets past the flag test, so the buttons show the state's values from
    // the start.
    Refresh(kRefreshFlags);
    return true;
}

bool cWinCamPanel::Shutdown() {
    // This comes before the base class shuts down, while the button pointers are still good. Once
    // they are cleared, a late Refresh or SetScrapbookPressed returns without touching a button.
    if (TestFlag(kGZWinInitialised)) {
        for (cGZWinBtn*& button : mButtons) {
            QuickTipButtons::Unregister(button);
            button = nullptr;
        }
        mpCustom = nullptr;
        // The popup is the parent's child: gone already when the parent went first.
        if (cGZWinMgrW95* mgr = GZWinMgr(); mpPopup != nullptr && mgr != nullptr && mgr->IsWin(mpPopup))
            mgr->DestroyWin(mpPopup);
        mpPopup = nullptr;
        mDecorations.fill(nullptr);
    }
    return cWinGame::Shutdown();
}

void cWinCamPanel::DrawDecorations(cGZBuffer& buffer) {
    for (size_t i = 0; i < mDecorations.size(); ++i) {
        cGZBuffer* picture = mDecorations[i];
        if (picture == nullptr) continue;
        // The offsets count from the panel's corner in the buffer: with that corner at 220, 50 the
        // first picture goes to 353, 56.
        const int32_t x = mBufferArea.left + kCamDecorationAt[i][0], y = mBufferArea.top + kCamDecorationAt[i][1];
        buffer.Blit(*picture, {0, 0, picture->Width(), picture->Height()},
                    {x, y, x + picture->Width(), y + picture->Height()}, &mBufferArea);
    }
}

// Both ends of the range are included, and the kept button's state is not touched.
void cWinCamPanel::ReleaseOthers(int32_t first, int32_t last, int32_t keep) {
    for (int32_t i = first; i <= last; ++i)
        if (i != keep) mButtons[static_cast<size_t>(i)]->SetState(0);
}

// A null first button means the children are not built yet or are already shut down.
void cWinCamPanel::Refresh(uint32_t flags) {
    if ((flags & kRefreshFlags) == 0 || mButtons[0] == nullptr) return;
    const int32_t size = mState.GetSnapshotSize();
    // Sizes 0 to 2 are the fixed buttons and 3 is the custom one, so a size is also a button index
    // and at most one of the four ends up pressed.
    for (int32_t i = 0; i <= kCustom; ++i) mButtons[static_cast<size_t>(i)]->SetState(i == size ? 1 : 0);
    if (size == kCustom) {
        mpCustom->SetText(cRZString(std::to_string(mState.GetSnapshotWidth()) + "x" +
                                    std::to_string(mState.GetSnapshotHeight())));
        mpCustom->SetFlag(kGZWinHasToolTip, true);
    } else {
        mpCustom->SetText(cRZString(""));
        mpCustom->SetFlag(kGZWinHasToolTip, false);
    }
    const int32_t quality = mState.GetImageQuality();
    // Quality 0 to 2 maps to buttons 5 to 7, so quality 1 presses button 6.
    for (int32_t i = 0; i < 3; ++i) mButtons[static_cast<size_t>(kFirstQuality + i)]->SetState(i == quality ? 1 : 0);
    Invalidate();
}

void cWinCamPanel::SetScrapbookPressed(bool pressed) {
    if (mButtons[kScrapbook] != nullptr) mButtons[kScrapbook]->SetState(pressed ? 1 : 0);
}

void cWinCamPanel::Describe(int32_t index) {
    if (mpPopup == nullptr) return;
    const bool quality = index >= kFirstQuality;
    // With quick tips off, a described button is also pressed. Going from a quality button to a
    // size button takes that press back: from 6 to 1, button 6 is released and 1 pressed. The test
    // on mnDescribed also keeps -1 from serving as an index.
    if (mpPopup->IsShown() && mnDescribed >= kFirstQuality && index <= kCustom && !mbQuickTips)
        mButtons[static_cast<size_t>(mnDescribed)]->SetState(0);
    mnDescribed = index;
    if (!mbQuickTips) mButtons[static_cast<size_t>(index)]->SetState(1);
    mpPopup->SetEntry(mTexts[quality ? 2 : 0], mTexts[quality ? 3 : 1], quality ? kQualityPicture : kSizePicture);
    // An open popup just gets the new entry; only a hidden one has to be shown.
    if (!mpPopup->IsShown()) mpPopup->ShowFor(this);
}

void cWinCamPanel::OpenScrapbook() {
    // One viewer at a time: a second click while it runs does nothing.
    if (sViewerOpen) return;
    sViewerOpen = true;
    mState.RunScrapbookViewer(*this);
    sViewerOpen = false;
    Invalidate();
}

// A command from one of the panel's buttons counts as handled whatever its code; other sources go
// to the base class.
bool cWinCamPanel::OnCommand(intptr_t code, intptr_t source) {
    for (int32_t i = 0; i < kButtons; ++i) {
        if (source != reinterpret_cast<intptr_t>(mButtons[static_cast<size_t>(i)])) continue;
        if (code == cGZWinBtn::kCodeFlash) {
            // The rest is noticed while drawing and told a frame later: the
            // pointer may have left in between, and no leave would follow to
            // hide a description shown now.
            if (mButtons[static_cast<size_t>(i)]->IsPointerInside()) Describe(i);
        } else if (code == cGZWinBtn::kCodeClick) {
            // An open popup follows the click at once instead of waiting for another rest.
            if (mpPopup != nullptr && mpPopup->IsShown()) Describe(i);
            if (i <= 2) {
                ReleaseOthers(0, 2, i);
                mState.SetSnapshotSize(i);
            } else if (i == kScrapbook) {
                OpenScrapbook();
            } else if (i >= kFirstQuality) {
                // Taking off 5 turns the button index into a quality: a click on button 7 releases
                // 5 and 6 and sets quality 2.
                ReleaseOthers(kFirstQuality, kFirstQuality + 2, i);
                mState.SetImageQuality(i - kFirstQuality);
            }
        }
        return true;
    }
    return cWinGame::OnCommand(code, source);
}

// A null next window counts as leaving, while a move onto one of the panel's buttons keeps the
// popup up.
bool cWinCamPanel::OnMouseLeave(int32_t x, int32_t y, cGZWin* next) {
    if (mpPopup != nullptr && (next == nullptr || !next->IsDescendantOf(this))) mpPopup->HidePopup();
    return cWinGame::OnMouseLeave(x, y, next);
}

bool cWinCamPanel::OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) {
    if (mpPopup != nullptr && (next == nullptr || !next->IsDescendantOf(this))) mpPopup->HidePopup();
    return cWinGame::OnChildMouseLeave(x, y, child, next);
}

}  // namespace windows
