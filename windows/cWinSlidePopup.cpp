/*
 * Animates a popup by drawing one prepared picture in changing amounts. Recompose paints the
 * backdrop and the derived class's content into an off-screen buffer, StartSlide sets the ramp,
 * and Draw copies the part or opacity that the clock calls for, asking for another draw while the
 * ramp runs. Content or size changes therefore need a new Recompose, as Draw does not compose. The
 * end of a ramp is noticed in Draw, which is where OnSlideEnded is called.
 */
#include "windows/cWinSlidePopup.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace windows {

cWinSlidePopup::cWinSlidePopup(Clock clock) : mClock(std::move(clock)) { mRamp.InitConstant(0.0f); }

cWinSlidePopup::~cWinSlidePopup() {
    if (mpBackdrop != nullptr) mpBackdrop->Release();
    if (mpPicture != nullptr) mpPicture->Release();
}

uint32_t cWinSlidePopup::Now() const { return mClock ? mClock() : platform::TimeMs(); }

// Takes the new reference before dropping the old one, so passing the picture already held cannot
// destroy it.
void cWinSlidePopup::SetBackdrop(cGZBuffer* picture) {
    if (picture != nullptr) picture->AddRef();
    if (mpBackdrop != nullptr) mpBackdrop->Release();
    mpBackdrop = picture;
}

void cWinSlidePopup::StartSlide(float from, float to, int32_t ms) {
    mRamp.Init(from, to, std::max(ms, 0), static_cast<int32_t>(Now()));
    mbRamping = true;
    Invalidate();
}

float cWinSlidePopup::GetSlideValue() const {
    const uint32_t now = Now();
    // The signed difference keeps working when the millisecond clock wraps: with the end at 5 and
    // now at 0xFFFFFFFB it is -10, still running. Past the end the exact target is returned.
    if (static_cast<int32_t>(now - static_cast<uint32_t>(mRamp.GetEndTick())) >= 0) return mRamp.GetTarget();
    return std::clamp(mRamp.GetValue(now), 0.0f, 1.0f);
}

bool cWinSlidePopup::IsSliding() const {
    return mbRamping && static_cast<int32_t>(Now() - static_cast<uint32_t>(mRamp.GetEndTick())) < 0;
}

void cWinSlidePopup::DrawBackdrop(cGZBuffer& picture, const cRZRect& area) {
    // Without a picture of the creator's, the window frame (kept until shutdown).
    if (mpBackdrop == nullptr) SetBackdrop(LoadPicture(kFramePictureId, true));
    if (mpBackdrop == nullptr) {
        picture.FillRect(picture.MakeColor(58, 92, 140), area);
        return;
    }
    const cRZRect first{0, 0, mpBackdrop->Width() / 3, mpBackdrop->Height() / 3};
    picture.FrameBlit(*mpBackdrop, first, area, true);
}

// Adds up the offsets of the windows between owner and parent. An owner at (10, 200), 50 wide, in
// a panel at (100, 300) has its right edge at 160 and its top at 500, so a popup 120 by 80 gets
// (40, 420, 160, 500).
void cWinSlidePopup::PlaceAbove(const cGZWin& owner, const cGZWin* parent, int32_t lowerBy) {
    if (parent == nullptr) parent = GetParent();
    int32_t x = owner.GetArea().left, y = owner.GetArea().top + lowerBy;
    for (const cGZWin* up = owner.GetParent(); up != nullptr && up != parent; up = up->GetParent()) {
        x += up->GetArea().left;
        y += up->GetArea().top;
    }
    const int32_t right = x + owner.Width();
    SetArea(right - Width(), y - Height(), right, y);
}

void cWinSlidePopup::Recompose() {
    const int32_t w = std::max(Width(), 1), h = std::max(Height(), 1);
    // The buffer is made anew when the size has changed and otherwise reused.
    if (mpPicture == nullptr || mpPicture->Width() != w || mpPicture->Height() != h) {
        if (mpPicture != nullptr) mpPicture->Release();
        mpPicture = GZCreateScreenBuffer(w, h);
    }
    if (mpPicture == nullptr || !mpPicture->Lock(cGZBuffer::kLockBlit)) return;
    DrawBackdrop(*mpPicture, {0, 0, w, h});
    Compose(*mpPicture);
    mpPicture->Unlock(cGZBuffer::kLockBlit);
    Invalidate();
}

bool cWinSlidePopup::Draw(bool) {
    const float value = GetSlideValue();
    if (mbRamping && !IsSliding()) {
        // Cleared before the hook runs, so that a hook which starts a new ramp does not have its
        // flag wiped. The hook may also hide the popup, hence the visibility test after it.
        mbRamping = false;
        OnSlideEnded(value);
        if (!TestFlag(kGZWinVisible)) return true;
    }
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || mpPicture == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    const int32_t w = mpPicture->Width(), h = mpPicture->Height();
    if (mbSeeThrough && mbRamping) {
        const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        buffer->BlitAlpha(*mpPicture, {0, 0, w, h}, {area.left, area.top, area.left + w, area.top + h}, alpha,
                          &area);
    } else {
        // The picture's top part, as high as the slide has come, stands on
        // the bottom edge: the picture rises from behind the panel.
        const int32_t shown = mbRamping ? static_cast<int32_t>(std::lround(value * static_cast<float>(h))) : h;
        if (shown > 0)
            buffer->Blit(*mpPicture, {0, 0, w, shown},
                         {area.left, area.top + h - shown, area.left + w, area.top + h}, &area);
    }
    buffer->Unlock(cGZBuffer::kLockBlit);
    if (mbRamping) Invalidate();
    return true;
}

}  // namespace windows
