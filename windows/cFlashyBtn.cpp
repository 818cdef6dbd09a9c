/*
 * Adds a timed highlight to a button and a two-line caption to its derived class. Nothing toggles
 * the flash: IsLit works out the phase from the clock, and Draw asks for another redraw while the
 * flash runs, which keeps it moving. Steady highlighting overrides the phase.
 */
#include "windows/cFlashyBtn.h"

#include <cstring>

#include "gamedata/FrameClock.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {

cFlashyBtn::cFlashyBtn(Clock clock) : mClock(std::move(clock)) {}

uint32_t cFlashyBtn::Now() const { return mClock ? mClock() : FrameClock::Global().GetTime(); }

void cFlashyBtn::FlashStart(int32_t periodMs) {
    // Refusing zero and negative periods here keeps the division in IsLit valid.
    if (mbFlashing || periodMs <= 0) return;
    mbFlashing = true;
    mnPeriod = periodMs;
    mnFlashStart = Now();
    Invalidate();
}

void cFlashyBtn::FlashStop() {
    if (!mbFlashing) return;
    mbFlashing = false;
    Invalidate();
}

bool cFlashyBtn::IsLit() const {
    if (mbHighlighted) return true;
    if (!mbFlashing) return false;
    // With a period of 500 the button is lit for 0-499 ms, dark for 500-999 and lit again from
    // 1000. The unsigned difference stays right when the clock wraps.
    return (Now() - mnFlashStart) / static_cast<uint32_t>(mnPeriod) % 2 == 0;
}

void cFlashyBtn::SetHighlighted(bool on) {
    if (on == mbHighlighted) return;
    mbHighlighted = on;
    Invalidate();
}

void cFlashyBtn::SetText(const cRZString& text) {
    // An unchanged text costs no redraw of the button or its parent.
    if (std::strcmp(text.c_str(), GetText().c_str()) == 0) return;
    cGZWinBtn::SetText(text);
    Invalidate();
    if (GetParent() != nullptr) GetParent()->Invalidate();
}

bool cFlashyBtn::Draw(bool force) {
    // The fill goes in first so that the base class draws the button over it.
    if (IsLit()) {
        if (cGZBuffer* buffer = GetDrawBuffer())
            buffer->FillRect(buffer->MakeColor(kHighlight >> 16 & 0xFF, kHighlight >> 8 & 0xFF, kHighlight & 0xFF),
                             mBufferArea, &mBufferArea);
    }
    const bool drawn = cGZWinBtn::Draw(force);
    if (mbFlashing) Invalidate();
    return drawn;
}

bool cPerformanceBtn::DrawCaption() {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || mpFont == nullptr) return true;
    const char* text = GetText().c_str();
    const auto length = static_cast<int32_t>(std::strlen(text));
    // One line, or three and more, is left to the base class.
    if (mpFont->CountLines(text, length, Width()) != 2) return cGZWinBtn::DrawCaption();
    const int32_t first = mpFont->FitLine(text, length, Width());
    // The spaces at the break belong to neither line; kept, they would push the second line's
    // words out of place.
    int32_t second = first;
    while (second < length && text[second] == ' ') ++second;
    const int32_t line = mpFont->GetLineHeight();
    // Centres the pair: with height 40 and lines of 12, it starts 8 pixels down.
    const int32_t top = mBufferArea.top + (Height() - 2 * line) / 2;
    const int32_t w1 = mpFont->GetTrimmedWidth(text, first), w2 = mpFont->GetTextWidth(text + second, length - second);
    const CaptionStyle style(*mpFont, GetCaptionColour(mnFrameColumn), false);
    mpFont->DrawText(*buffer, mBufferArea.right - w1, top, text, first, &mBufferArea, -1, -1);
    mpFont->DrawText(*buffer, mBufferArea.right - w2, top + line, text + second, length - second, &mBufferArea, -1, -1);
    return true;
}

}  // namespace windows
