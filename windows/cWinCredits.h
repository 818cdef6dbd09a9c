// The credits: a dialog that scrolls the lines of set 163 of "Credits"
// upward at 35 pixels a second, each line fading in at the bottom band,
// rising and fading out at the top band. It ends by itself (code 1) once
// the last line is gone, or at once on its button, Enter or Escape.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows/CreditLine.h"
#include "windows/CreditLineClock.h"
#include "windows/cWinGame.h"

class StringSet;
class cGZWinBtn;
class cIGZFont;

namespace windows {

class cWinCredits : public cWinGame {
public:
    static constexpr int32_t kCreditsSet = 163;
    static constexpr uint32_t kFirstLineMs = 1000, kLineGapMs = 750, kRedrawGapMs = 200;
    static constexpr double kPixelsPerMs = 0.035;
    static constexpr intptr_t kEndCode = 1;

    explicit cWinCredits(cIGZFont* font);
    ~cWinCredits() override;

    // The credits while a dialog exists (one at a time).
    static cWinCredits* Current();
    // Tests: the texts instead of set 163, and the clock's readings.
    void SetTexts(std::vector<std::string> entries) { mTexts = std::move(entries); mbTextsGiven = true; }
    void SetClock(std::function<uint32_t()> clock) { mClockSource = std::move(clock); }

    bool Shutdown() override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool Draw(bool force) override;

    const std::vector<CreditLine>& Lines() const { return mLines; }
    const cRZRect& TopBand() const { return mTopBand; }
    const cRZRect& BottomBand() const { return mBottomBand; }
    bool HasEnded() const { return mbEnded; }

protected:
    bool BuildChildren() override;

private:
    uint32_t Now();
    void End(intptr_t code);

    cIGZFont* mpFont;
    std::vector<std::string> mTexts;
    bool mbTextsGiven = false;
    std::vector<CreditLine> mLines;
    CreditLineClock mClock;
    std::function<uint32_t()> mClockSource;
    cRZRect mTopBand{}, mBottomBand{};
    uint32_t mnScrollStart = 0;
    int32_t mnOffset = 0;
    uint32_t mnLastFrame = 0;
    bool mbFirstFrame = true;
    bool mbBackgroundKnown = false;
    uint32_t mnBackground = 0;
    bool mbEnded = false;
    cGZWinBtn* mpButton = nullptr;
};

}  // namespace windows
