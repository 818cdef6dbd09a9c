/*
 * Turns a number in a range into a thumb position along one axis, and mouse points back into
 * numbers. Geometry flows one way: a change of size, range, orientation or strip runs UpdateTrack,
 * which sets the two ends of the track and then calls UpdateThumb to place the thumb between them.
 * Mouse input takes the capture, converts the point with ValueFromPoint and hands the result to
 * SetValue, which clamps it, moves the thumb and tells the owner. Drawing reads the stored thumb
 * rectangle, so it relies on those updates having run.
 */
#include "ui/controls/cGZWinSlider.h"

#include <algorithm>

#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZBuffer.h"

// The base SetArea is called directly, so no track is laid out here; the track ends stay 0 until
// Init or a setter runs UpdateTrack.
cGZWinSlider::cGZWinSlider() { cGZWin::SetArea(0, 0, 32, 96); }

cGZWinSlider::~cGZWinSlider() {
    if (mpStrip) mpStrip->Release();
}

void cGZWinSlider::SetValue(int32_t value) {
    if (mbReporting) return;
    // The upper bound is never below mnMin, because std::clamp is undefined when its bounds are
    // reversed. With a minimum above the maximum the value settles on the minimum.
    value = std::clamp(value, mnMin, std::max(mnMin, mnMax));
    if (value == mnValue) return;
    // The value and thumb are updated before the report, so an owner that calls GetValue while
    // handling the message reads the new value. The slider must outlive that call, as its members
    // are used again afterwards.
    mnValue = value;
    UpdateThumb();
    cGZWin* owner = GetOwner();
    cGZWinMgrW95* mgr = GZWinMgr();
    if (owner && mgr && mgr->IsWin(owner)) {
        // A change asked for while the owner handles this one is ignored.
        mbReporting = true;
        owner->DoMessage({kGZMsgCommand, kCodeValueChanged, reinterpret_cast<intptr_t>(this), 0});
        mbReporting = false;
    }
    Invalidate();
}

void cGZWinSlider::SetMin(int32_t value) {
    mnMin = value;
    mnValue = std::clamp(mnValue, mnMin, std::max(mnMin, mnMax));
    UpdateTrack();
    Invalidate();
}

void cGZWinSlider::SetMax(int32_t value) {
    mnMax = value;
    mnValue = std::clamp(mnValue, mnMin, std::max(mnMin, mnMax));
    UpdateTrack();
    Invalidate();
}

// SetImage works out the cell sizes and the thumb's source from the orientation in force at that
// moment, so choose the orientation before handing over a strip.
bool cGZWinSlider::SetOrientation(int32_t orientation) {
    if (orientation != kHorizontal && orientation != kVertical) return false;
    mnOrientation = orientation;
    UpdateTrack();
    Invalidate();
    return true;
}

bool cGZWinSlider::TakeStrip(cGZBuffer* strip, bool colourKeyed) {
    if (!strip || (mnOrientation != kHorizontal && mnOrientation != kVertical)) return false;
    // The new reference is taken before the old one is dropped, so passing the strip already held
    // cannot free it in between.
    strip->AddRef();
    if (mpStrip) mpStrip->Release();
    mpStrip = strip;
    // The key is set on the shared strip itself, so other users of that buffer get it too. Passing
    // false leaves an existing key as it is.
    if (colourKeyed) strip->SetColorKey(strip->MakeColor(255, 0, 255));
    return true;
}

bool cGZWinSlider::SetImage(cGZBuffer* strip, bool colourKeyed) {
    if (!TakeStrip(strip, colourKeyed)) return false;
    if (IsHorizontal()) {
        // The four cells lie along the track, so a horizontal strip of 128 by 20 gives cells of 32
        // by 20 and makes the window 20 high, while its length stays as it was.
        mnCellWidth = strip->Width() / 4;
        mnCellHeight = strip->Height();
        cGZWin::SetArea(mArea.left, mArea.top, mArea.right, mArea.top + strip->Height());
    } else {
        mnCellWidth = strip->Width();
        mnCellHeight = strip->Height() / 4;
        cGZWin::SetArea(mArea.left, mArea.top, mArea.left + strip->Width(), mArea.bottom);
    }
    // SliderCell multiplies by the cell sizes, so this has to follow their assignment above.
    mThumbSource = SliderCell(3);
    UpdateTrack();
    Invalidate();
    return true;
}

void cGZWinSlider::SetEnabled(bool enabled) {
    mbEnabled = enabled;
    Invalidate();
}

int32_t cGZWinSlider::ThumbWidth() const {
    if (mpStrip) return mnCellWidth;
    return IsHorizontal() ? Height() : Width();
}

int32_t cGZWinSlider::ThumbHeight() const {
    if (mpStrip) return mnCellHeight;
    return IsHorizontal() ? Height() : Width();
}

// Both ends are positions of the thumb's leading edge, not its centre, which is why the thumb's
// size is subtracted at the far end. A vertical 32 by 96 window without strip or margin has a
// thumb of 32, so the track starts at 64 and ends at 0.
void cGZWinSlider::UpdateTrack() {
    if (IsHorizontal()) {
        mnTrackStart = mnEndMargin;
        mnTrackEnd = Width() - mnEndMargin - ThumbWidth();
    } else {
        // The value grows upwards.
        mnTrackStart = Height() - mnEndMargin - ThumbHeight();
        mnTrackEnd = mnEndMargin;
    }
    UpdateThumb();
}

void cGZWinSlider::UpdateThumb() {
    const int64_t span = int64_t{mnMax} - mnMin;
    mnThumbPosition = mnTrackStart;
    // An empty or reversed range leaves the thumb at the track's start and avoids dividing by
    // zero. On a track from 64 to 0 with a range of 0 to 32, value 8 gives 64 + (-64 * 8 / 32) =
    // 48.
    if (span > 0)
        mnThumbPosition += static_cast<int32_t>((int64_t{mnTrackEnd} - mnTrackStart) * (mnValue - mnMin) / span);
    const int32_t w = ThumbWidth(), h = ThumbHeight();
    if (IsHorizontal()) {
        const int32_t top = (Height() - h) / 2;
        mThumbRect = {mnThumbPosition, top, mnThumbPosition + w, top + h};
    } else {
        const int32_t left = (Width() - w) / 2;
        mThumbRect = {left, mnThumbPosition, left + w, mnThumbPosition + h};
    }
}

int32_t cGZWinSlider::AxisPoint(int32_t x, int32_t y) const {
    const int32_t p = IsHorizontal() ? x - ThumbWidth() / 2 : y - ThumbHeight() / 2;
    const int32_t size = IsHorizontal() ? Width() : Height();
    return std::clamp(p, mnEndMargin, std::max(mnEndMargin, size - mnEndMargin));
}

// The result is not clamped and can fall outside the range, so callers pass it through SetValue.
bool cGZWinSlider::ValueFromPoint(int32_t& value, int32_t x, int32_t y) {
    // A track without length (a window no longer than the thumb) has only
    // the minimum to give.
    if (mnTrackEnd == mnTrackStart) {
        value = mnMin;
        return true;
    }
    // Multiplying by the span plus one gives every value its own stretch of track. With a track
    // from 64 to 0, a range of 0 to 32 and a 32-pixel thumb, y = 64 becomes p = 48 and -16 * 33 /
    // -64 = 8. At p = 0 the result is 33, which SetValue brings back to 32.
    const int64_t p = AxisPoint(x, y);
    value = mnMin + static_cast<int32_t>((p - mnTrackStart) * (int64_t{mnMax} - mnMin + 1) /
                                         (int64_t{mnTrackEnd} - mnTrackStart));
    return true;
}

bool cGZWinSlider::Init() {
    const bool result = cGZWin::Init();
    // The first Init lays out the track for the size given in the constructor, even if the base
    // Init reports failure.
    if (!mbTrackReady) {
        mbTrackReady = true;
        UpdateTrack();
    }
    return result;
}

bool cGZWinSlider::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // With a strip the size across the track stays the strip's.
    if (mpStrip && IsHorizontal()) bottom = top + mpStrip->Height();
    if (mpStrip && !IsHorizontal()) right = left + mnCellWidth;
    const bool result = cGZWin::SetArea(left, top, right, bottom);
    UpdateTrack();
    return result;
}

bool cGZWinSlider::HoldsCapture() const {
    cGZWinMgrW95* mgr = GZWinMgr();
    return mgr && mgr->GetCapture() == this;
}

bool cGZWinSlider::OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) {
    if (!mbEnabled) return cGZWin::OnLButtonDown(x, y, modifiers);
    // With the capture held, OnMouseMove treats later moves as a drag. The press itself already
    // moves the thumb to the point.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetCapture(this);
    int32_t value = mnValue;
    if (ValueFromPoint(value, x, y)) SetValue(value);
    return true;
}

bool cGZWinSlider::OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) {
    if (mbEnabled && HoldsCapture()) {
        int32_t value = mnValue;
        if (ValueFromPoint(value, x, y)) SetValue(value);
        return true;
    }
    return cGZWin::OnMouseMove(x, y, modifiers);
}

bool cGZWinSlider::OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) {
    // Release depends on the capture alone and not on mbEnabled, so a slider disabled in mid-drag
    // still gives the capture back; it just takes no final value.
    if (!HoldsCapture()) return cGZWin::OnLButtonUp(x, y, modifiers);
    GZWinMgr()->ReleaseCapture(this);
    int32_t value = mnValue;
    if (mbEnabled && ValueFromPoint(value, x, y)) SetValue(value);
    return true;
}

cRZRect cGZWinSlider::SliderCell(int32_t n) const {
    if (IsHorizontal()) return {mnCellWidth * n, 0, mnCellWidth * (n + 1), mnCellHeight};
    return {0, mnCellHeight * n, mnCellWidth, mnCellHeight * (n + 1)};
}

void cGZWinSlider::DrawSliderStrip(cGZBuffer& buffer) {
    const int32_t ox = mBufferArea.left, oy = mBufferArea.top;
    const int32_t cw = mnCellWidth, ch = mnCellHeight;
    const cRZRect* clip = &mBufferArea;
    // A zero cell size would keep the tiling loops below from advancing.
    if (cw <= 0 || ch <= 0) return;
    if (IsHorizontal()) {
        const int32_t w = Width();
        buffer.Blit(*mpStrip, SliderCell(0), {ox, oy, ox + cw, oy + ch}, clip);
        // The track cell is repeated between the caps and its last copy is cut to fit. With a
        // width of 100 and cells of 32, the copies at 32 and 64 are 32 and 4 wide, and the end cap
        // covers 68 to 100.
        for (int32_t x = cw; x < w - cw; x += cw) {
            const int32_t run = std::min(cw, w - cw - x);
            const cRZRect cell = SliderCell(1);
            buffer.Blit(*mpStrip, {cell.left, 0, cell.left + run, ch}, {ox + x, oy, ox + x + run, oy + ch}, clip);
        }
        buffer.Blit(*mpStrip, SliderCell(2), {ox + w - cw, oy, ox + w, oy + ch}, clip);
    } else {
        const int32_t h = Height();
        buffer.Blit(*mpStrip, SliderCell(0), {ox, oy, ox + cw, oy + ch}, clip);
        for (int32_t y = ch; y < h - ch; y += ch) {
            const int32_t run = std::min(ch, h - ch - y);
            const cRZRect cell = SliderCell(1);
            buffer.Blit(*mpStrip, {0, cell.top, cw, cell.top + run}, {ox, oy + y, ox + cw, oy + y + run}, clip);
        }
        buffer.Blit(*mpStrip, SliderCell(2), {ox, oy + h - ch, ox + cw, oy + h}, clip);
    }
    const cRZRect thumb{ox + mThumbRect.left, oy + mThumbRect.top, ox + mThumbRect.right, oy + mThumbRect.bottom};
    // The thumb comes last so that it lies over the caps and the track.
    buffer.Blit(*mpStrip, mThumbSource, thumb, clip);
}

void cGZWinSlider::DrawShapes(cGZBuffer& buffer) {
    const int32_t ox = mBufferArea.left, oy = mBufferArea.top;
    buffer.FillRect(mnFillColor, mBufferArea);
    const uint32_t inverse = InverseColour();
    if (IsHorizontal()) {
        const int32_t y = oy + Height() / 2;
        buffer.FillRect4(inverse, ox + mnEndMargin, y, ox + Width() - mnEndMargin, y + 1, &mBufferArea);
    } else {
        const int32_t x = ox + Width() / 2;
        buffer.FillRect4(inverse, x, oy + mnEndMargin, x + 1, oy + Height() - mnEndMargin, &mBufferArea);
    }
    buffer.FillRect4(inverse, ox + mThumbRect.left, oy + mThumbRect.top, ox + mThumbRect.right,
                     oy + mThumbRect.bottom, &mBufferArea);
}

bool cGZWinSlider::Shutdown() {
    // The strip is kept here and released in the destructor, so the slider can be initialised
    // again with the same image.
    mBackground.Drop();
    return cGZWin::Shutdown();
}

bool cGZWinSlider::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    // The saved picture has to go back before the strip is drawn, or it would cover it. The plain
    // shapes fill the whole area over it.
    mBackground.PutBack(*this);
    if (mpStrip)
        DrawSliderStrip(*buffer);
    else
        DrawShapes(*buffer);
    return true;
}
