/*
 * Shows a square inset near the bottom right of its parent, with a host-made rendering centred on
 * one object or on the middle of the lot. ShowInset stores the request, sizes the window and its
 * buffer, starts the timer and renders before anything becomes visible; Draw renders again while
 * following. Only the object's id is kept, so rendering and clicking look the object up afresh
 * through the host. The timer, Escape, the close button and an object's removal all end in
 * HideInset, while a click on the picture does its own hiding.
 */
#include "windows/cWinPictureInPicture.h"

#include <cmath>

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {

namespace {
constexpr int32_t kPipFadeMs = 250;
constexpr int32_t kPipCloseInset = 4;
constexpr int32_t kPipCaptionMargin = 5;
constexpr uint32_t kPipEscape = 27;
}  // namespace

cWinPictureInPicture::cWinPictureInPicture(iPipHost& host) : mHost(host) {}

int32_t cWinPictureInPicture::SizeOfClass(int32_t sizeClass) {
    return sizeClass <= 0 ? 100 : sizeClass == 1 ? 200 : 300;
}

// Works in sixteenths of a tile. Without an object, a world size of 64 gives 512, which is tile
// 32. Parts at x 10 and 11 add up to 160 + 176 and average 168, or 10.5 tiles.
void cWinPictureInPicture::CentreOf(const PipObject* object, int32_t worldSize, int32_t& x, int32_t& y) {
    if (object == nullptr) {
        x = y = worldSize * 16 / 2;
        return;
    }
    // An object off the grid uses its own position; so does one without parts, which keeps the
    // division by the part count below from dividing by zero.
    if (!object->onGrid || object->parts.empty()) {
        x = static_cast<int32_t>(std::lround(object->x * 16.0f));
        y = static_cast<int32_t>(std::lround(object->y * 16.0f));
        return;
    }
    int64_t sx = 0, sy = 0;
    for (const auto& [px, py] : object->parts) {
        sx += std::lround(px * 16.0f);
        sy += std::lround(py * 16.0f);
    }
    const auto n = static_cast<int64_t>(object->parts.size());
    x = static_cast<int32_t>(sx / n);
    y = static_cast<int32_t>(sy / n);
}

bool cWinPictureInPicture::BuildChildren() {
    mpClose = new cGZWinBtn();
    if (cGZBuffer* strip = LoadPicture(kClosePicture, true)) mpClose->SetImageStrip(strip, 4, 1);
    AddChild(mpClose);
    mpClose->Init();
    mpClose->Show();
    SetClosingButton(nullptr);
    Hide();
    return true;
}

bool cWinPictureInPicture::ShowInset(int32_t object, bool follow, int32_t periodMs, int32_t viewSetting,
                                     int32_t sizeClass, bool onlyWhenOffScreen, bool snapshot,
                                     const std::string& caption) {
    PipObject found;
    // An id the host can't find is no failure: the inset then shows the middle of the lot, and the
    // off-screen test is skipped.
    const bool exists = object != kNoObject && mHost.FindObject(object, found);
    // The object's rectangle is shifted by the scroll offset before the comparison. Touching the
    // view's edge still counts as inside, but one pixel beyond it brings the inset up. This must
    // stay ahead of StopTimer, so that a refusal leaves a running inset untouched.
    if (onlyWhenOffScreen && exists) {
        int32_t sx = 0, sy = 0;
        mHost.GetScrollOffset(sx, sy);
        const cRZRect r = found.screenRect;
        const cRZRect moved{r.left + sx, r.top + sy, r.right + sx, r.bottom + sy};
        const cRZRect view = mHost.GetVisibleArea();
        if (moved.left >= view.left && moved.top >= view.top && moved.right <= view.right && moved.bottom <= view.bottom)
            return false;
    }
    StopTimer();
    mnObject = exists ? object : kNoObject;
    mbFollow = follow;
    mnPeriod = periodMs;
    mnViewSetting = viewSetting;
    mbSnapshot = snapshot;
    mCaption = caption;
    const int32_t size = SizeOfClass(sizeClass);
    cGZWin* parent = GetParent();
    const int32_t pw = parent != nullptr ? parent->Width() : size, ph = parent != nullptr ? parent->Height() : size;
    const int32_t above = mHost.GetPanelHidden() ? kEdge : mHost.IsAsianLanguage() ? kAbovePanelAsian : kAbovePanel;
    // In an 800 by 600 parent with the panel showing and a non-Asian language, size class 1 gives
    // left 800 - 5 - 200 = 595 and top 600 - 105 - 200 = 295.
    const int32_t left = pw - kEdge - size, top = ph - above - size;
    SetArea(left, top, left + size, top + size);
    // The house viewer renders into the inset's own buffer, made at its size.
    if (GetOwnBuffer() == nullptr || GetOwnBuffer()->Width() != size) {
        SetOwnBuffer(false);
        SetOwnBuffer(true);
    }
    if (mpClose != nullptr) {
        const int32_t w = mpClose->Width(), h = mpClose->Height();
        mpClose->SetArea(size - kPipCloseInset - w, kPipCloseInset, size - kPipCloseInset, kPipCloseInset + h);
    }
    // A period of 0 sets no timer, so the inset stays until something else hides it.
    if (mnPeriod != 0) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) {
            mgr->SetTimer(this, static_cast<uint32_t>(mnPeriod), 0);
            mbTimer = true;
        }
    }
    Render();
    mbShown = true;
    if (mHost.GetLivePip()) FadeVisible(true, true, kPipFadeMs);
    else Show();
    return true;
}

void cWinPictureInPicture::StopTimer() {
    if (!mbTimer) return;
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
    mbTimer = false;
}

// The timer is stopped even if the inset is already hidden; the check after it keeps a repeated
// call from starting another fade.
void cWinPictureInPicture::HideInset() {
    StopTimer();
    if (!mbShown) return;
    mbShown = false;
    if (mHost.GetLivePip()) FadeVisible(false, true, kPipFadeMs);
    else Hide();
}

void cWinPictureInPicture::ObjectRemoved(int32_t object) {
    // The first test keeps a removal of kNoObject from hiding an inset that shows the middle of
    // the lot.
    if (object == kNoObject || object != mnObject) return;
    mnObject = kNoObject;
    HideInset();
}

void cWinPictureInPicture::Render() {
    cGZBuffer* buffer = GetOwnBuffer();
    if (buffer == nullptr) return;
    PipObject found;
    const bool exists = mnObject != kNoObject && mHost.FindObject(mnObject, found);
    int32_t x = 0, y = 0;
    CentreOf(exists ? &found : nullptr, mHost.GetWorldSize(), x, y);
    mHost.Render(*buffer, x, y, mnViewSetting, exists ? found.level : 1, exists ? found.height : 0);
    ++mnRenders;
    // A snapshot's caption isn't drawn into the picture, as it becomes the page's description
    // below. The text box grows upwards from the bottom margin: two lines of 12 in a height of 200
    // span 171 to 195.
    if (!mCaption.empty() && !mbSnapshot && mpFont != nullptr && buffer->Lock(cGZBuffer::kLockBlit)) {
        const int32_t width = Width() - 2 * kPipCaptionMargin;
        const int32_t lines = mpFont->CountLines(mCaption.data(), static_cast<int32_t>(mCaption.size()), width);
        const int32_t h = lines * mpFont->GetLineHeight();
        const cRZRect area{kPipCaptionMargin, Height() - kPipCaptionMargin - h, kPipCaptionMargin + width,
                           Height() - kPipCaptionMargin};
        mpFont->DrawTextBox(*buffer, area, mCaption.data(), static_cast<int32_t>(mCaption.size()), 0);
        buffer->Unlock(cGZBuffer::kLockBlit);
    }
    // Clearing the flag makes the snapshot happen once; otherwise each later render of a followed
    // inset would add another page. A negative page number gets no description.
    if (mbSnapshot) {
        const int32_t page = mHost.AddSnapshot(*buffer, mHost.GetSnapshotQuality());
        if (page >= 0 && !mCaption.empty()) mHost.SetPageDescription(page, mCaption);
        mCaption.clear();
        mbSnapshot = false;
    }
    Invalidate();
}

bool cWinPictureInPicture::Draw(bool) {
    // Render ends with Invalidate, so a followed inset asks for its next draw itself.
    if (mbFollow && mHost.GetLivePip()) Render();
    return true;
}

bool cWinPictureInPicture::OnCommand(intptr_t code, intptr_t source) {
    if (mpClose != nullptr && source == reinterpret_cast<intptr_t>(mpClose)) {
        if (code == cGZWinBtn::kCodeClick) {
            mnObject = kNoObject;
            HideInset();
        }
        // Other codes from the close button are swallowed here and don't reach the base class.
        return true;
    }
    return cWinGame::OnCommand(code, source);
}

bool cWinPictureInPicture::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    PipObject found;
    const bool exists = mnObject != kNoObject && mHost.FindObject(mnObject, found);
    int32_t cx = 0, cy = 0;
    CentreOf(exists ? &found : nullptr, mHost.GetWorldSize(), cx, cy);
    // Sixteenths of a tile to world units.
    mHost.CenterOn(cx * (kWorldUnitsPerTile / 16), cy * (kWorldUnitsPerTile / 16));
    mHost.DeselectPerson();
    StopTimer();
    mbShown = false;
    FadeVisible(false, true, kPipFadeMs);
    return true;
}

bool cWinPictureInPicture::OnKeyDown(uint32_t key, uint32_t modifiers) {
    if (key == kPipEscape) {
        HideInset();
        return true;
    }
    return cWinGame::OnKeyDown(key, modifiers);
}

bool cWinPictureInPicture::OnTimer(intptr_t) {
    // HideInset also stops the timer, so it fires once for each showing.
    HideInset();
    return true;
}

}  // namespace windows
