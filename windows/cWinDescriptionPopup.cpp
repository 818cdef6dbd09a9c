/*
 * Places a fixed-size text popup above an owner window and moves it into view by slide, fade or
 * direct jump. ShowFor works out where the popup starts and where it rests, then picks one of the
 * three according to see-through mode and whether the popup is already up. During a slide, Draw
 * calls StepSlide before painting, so the position follows the clock rather than a count of
 * frames.
 */
#include "windows/cWinDescriptionPopup.h"

#include <cmath>

#include "gamedata/FrameClock.h"
#include "simulation/SoundPlayer.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace windows {

cWinDescriptionPopup::cWinDescriptionPopup(Clock clock) : mClock(std::move(clock)) {
    SetArea(0, 0, kWidth, kHeight);
}

uint32_t cWinDescriptionPopup::Now() const { return mClock ? mClock() : FrameClock::Global().GetTime(); }

void cWinDescriptionPopup::SetTexts(const std::string& title, const std::string& text) {
    mTitle = title;
    mText = text;
    Invalidate();
}

void cWinDescriptionPopup::ShowFor(cGZWin* owner) {
    if (owner == nullptr) return;
    // The owner's rectangle in the popup's parent's coordinates.
    int32_t x = owner->GetArea().left, y = owner->GetArea().top;
    // Adds up parent offsets until the popup's own parent is reached, since SetArea wants
    // coordinates in that space. An owner at (10, 20) inside a panel at (100, 400) gives (110,
    // 420).
    for (cGZWin* up = owner->GetParent(); up != nullptr && up != GetParent(); up = up->GetParent()) {
        x += up->GetArea().left;
        y += up->GetArea().top;
    }
    const int32_t right = x + owner->Width();
    // With y = 420 the popup rests at 293, its bottom edge touching the owner's top, and starts
    // from 420, level with the owner.
    mnRestTop = y - kHeight;
    mnHiddenTop = y;
    const bool wasShown = mbShown;
    mpOwnerWin = owner;
    mbShown = true;
    if (mbSeeThrough) {
        mbSliding = false;
        SetArea(right - kWidth, mnRestTop, right, mnRestTop + kHeight);
        FadeVisible(true, true, kSlideMs);
    } else if (!wasShown) {
        const uint32_t now = Now();
        mSlide.Init(0.0f, 1.0f, kSlideMs, static_cast<int32_t>(now));
        mbSliding = true;
        SetArea(right - kWidth, mnHiddenTop, right, mnHiddenTop + kHeight);
        SetFlag(kGZWinAlwaysRedraw, true);
        Show();
    } else {
        SetArea(right - kWidth, mnRestTop, right, mnRestTop + kHeight);
    }
    if (!wasShown) tova::PlayUISound("UI_whoosh");
    Invalidate();
}

void cWinDescriptionPopup::HidePopup() {
    if (!mbShown) return;
    mbShown = false;
    mbSliding = false;
    mpOwnerWin = nullptr;
    SetFlag(kGZWinAlwaysRedraw, false);
    Hide();
    tova::PlayUISound("UI_whoosh");
}

void cWinDescriptionPopup::StepSlide() {
    if (!mbSliding) return;
    const uint32_t now = Now();
    float f = mSlide.GetValue(now);
    // The last step is forced to exactly 1, so the popup lands on mnRestTop and the slide is
    // switched off below.
    if (static_cast<int32_t>(now) >= mSlide.GetEndTick()) f = 1.0f;
    // From 420 to 293, f = 0.5 gives 356.5, which lround turns into 357.
    const int32_t top = static_cast<int32_t>(std::lround(mnHiddenTop + (mnRestTop - mnHiddenTop) * f));
    const cRZRect area = GetArea();
    SetArea(area.left, top, area.right, top + Height());
    if (f >= 1.0f) {
        mbSliding = false;
        SetFlag(kGZWinAlwaysRedraw, false);
    } else {
        // Drawn again next frame, however still the rest of the screen is:
        // the lot view draws only windows that changed, and a slide left
        // undrawn stays behind the panel it rises from.
        Invalidate();
    }
}

bool cWinDescriptionPopup::Draw(bool force) {
    StepSlide();
    return cWinGame::Draw(force);
}

void cWinDescriptionPopup::DrawDecorations(cGZBuffer& buffer) {
    if (mpFont == nullptr) return;
    const cRZRect& a = mBufferArea;
    const int32_t line = mpFont->GetLineHeight();
    mpFont->DrawTextBox(buffer, {a.left + 16, a.top + 10, a.right - 16, a.top + 10 + line}, mTitle.data(),
                        static_cast<int32_t>(mTitle.size()), 0);
    // The text starts 4 pixels below the title's single line.
    mpFont->DrawTextBox(buffer, {a.left + 16, a.top + 14 + line, a.right - 16, a.bottom - 10}, mText.data(),
                        static_cast<int32_t>(mText.size()), 0);
}

}  // namespace windows
