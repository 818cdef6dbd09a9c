/*
 * Carries a credit line through its phases and paints it. Step moves the rectangle, changes the
 * phase and leaves in mOutput the area Draw paints; Draw turns phase and time into a blend amount,
 * then a colour. The caller supplies the time, so Step comes before Draw in a frame, with the same
 * t.
 */
#include "windows/CreditLine.h"

#include <algorithm>
#include <cmath>

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {

CreditLine::CreditLine(std::string text, const cRZRect& rect, uint32_t startTime)
    : mText(std::move(text)), mRect(rect), mnStart(startTime) {}

void CreditLine::Enter(Phase phase, uint32_t t) {
    mPhase = phase;
    if (phase == kFadingIn) mRampFrom = 0.0f, mRampTo = 1.0f, mRampStart = t;
    if (phase == kMoving) mMoveStart = mRect;
    if (phase == kFadingOut) mRampFrom = 1.0f, mRampTo = 0.0f, mRampStart = t;
}

// Linear over kFadeMs, then held at the end value: 100 ms into a fade-in gives 0.25.
float CreditLine::RampValue(uint32_t t) const {
    if (t <= mRampStart) return mRampFrom;
    const float f = std::min(1.0f, static_cast<float>(t - mRampStart) / kFadeMs);
    return mRampFrom + (mRampTo - mRampFrom) * f;
}

bool CreditLine::Step(const cRZRect& target, uint32_t t, int32_t d) {
    switch (mPhase) {
        case kWaiting:
            mOutput = {};
            // The signed difference keeps the comparison right across a clock wrap; mOutput stays
            // empty for this step.
            if (static_cast<int32_t>(t - mnStart) >= 0) Enter(kFadingIn, t);
            return true;
        case kFadingIn:
            // The planned start also bounds the fade: with mnStart 1000 and a first step at 1300,
            // the rise begins at 1400, not 1700.
            if (RampEnded(t) || static_cast<int32_t>(t - (mnStart + kFadeMs)) >= 0) Enter(kMoving, t);
            break;
        case kMoving:
            mRect.top += d;
            mRect.bottom += d;
            // A step can overshoot the band, so the line is set exactly on it, height kept.
            if (target.top >= mRect.top) {
                const int32_t height = mRect.bottom - mRect.top;
                mRect.top = target.top;
                mRect.bottom = target.top + height;
                Enter(kFadingOut, t);
            }
            break;
        default:
            break;
    }
    mOutput = mRect;
    if (mPhase == kFadingOut && RampEnded(t)) {
        mPhase = kDone;
        return false;
    }
    return mPhase != kDone;
}

int32_t CreditLine::BlendAmount(float x, uint32_t t) const {
    // A triangle over the rise: x 0 gives 0, 0.25 gives 128, 0.5 gives 255, 1 gives 0.
    if (mPhase == kMoving) return static_cast<int32_t>((x > 0.5f ? 2.0f - 2.0f * x : 2.0f * x) * 255.0f + 0.5f);
    return static_cast<int32_t>(RampValue(t) * 255.0f + 0.5f);
}

uint32_t BlendScreenColour(const cGZBuffer& buffer, uint32_t from, uint32_t to, int32_t amount) {
    const int32_t step = std::clamp(amount, 0, 255) / 8;  // 32 steps
    uint8_t fr, fg, fb, tr, tg, tb;
    buffer.SplitColor(from, fr, fg, fb);
    buffer.SplitColor(to, tr, tg, tb);
    // Step 31 yields `to` exactly; the int arithmetic lets a channel fall as well as rise.
    const auto mix = [step](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * step / 31); };
    return buffer.MakeColor(mix(fr, tr), mix(fg, tg), mix(fb, tb));
}

void CreditLine::Draw(cGZBuffer& buffer, cIGZFont& font, float x, uint32_t textColour, uint32_t background,
                      uint32_t t, int32_t originX, int32_t originY) const {
    if (mPhase == kWaiting || mOutput.right <= mOutput.left || mOutput.bottom <= mOutput.top) return;
    const int32_t amount = BlendAmount(x, t);
    // At x 0 the flare is plain text colour, matching a completed fade-in.
    const uint32_t colour = mPhase == kMoving ? BlendScreenColour(buffer, textColour, buffer.MakeColor(255, 255, 255), amount)
                                              : BlendScreenColour(buffer, background, textColour, amount);
    const uint32_t saved = font.GetColor();
    font.SetColor(colour);
    const cRZRect at{mOutput.left + originX, mOutput.top + originY, mOutput.right + originX, mOutput.bottom + originY};
    font.DrawTextBox(buffer, at, mText.data(), static_cast<int32_t>(mText.size()), cIGZFont::kAlignCentre);
    font.SetColor(saved);
}

}  // namespace windows
