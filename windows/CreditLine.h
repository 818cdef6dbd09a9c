// One line of the credits: it waits for its start time, fades in at the
// bottom band, rises with the scroll, fades out once it reaches the top
// band, then is done. While it rises it flares toward white in the middle.
#pragma once

#include <cstdint>
#include <string>

#include "framework/cRZRect.h"

class cGZBuffer;
class cIGZFont;

namespace windows {

class CreditLine {
public:
    enum Phase : int32_t { kWaiting = 0, kFadingIn = 1, kMoving = 2, kFadingOut = 3, kDone = 4 };
    static constexpr uint32_t kFadeMs = 400;

    CreditLine(std::string text, const cRZRect& rect, uint32_t startTime);

    // Advances to time t with the scroll's step d (pixels, negative up)
    // toward the target band; false once the line is done.
    bool Step(const cRZRect& target, uint32_t t, int32_t d);
    // Draws the line at position x of its rise (0 at the bottom band, 1 at
    // the top band) with the font, blending between the background, the
    // text colour and white; (originX, originY) is the window's place in
    // the buffer. The font's colour is left as it was.
    void Draw(cGZBuffer& buffer, cIGZFont& font, float x, uint32_t textColour, uint32_t background, uint32_t t,
              int32_t originX = 0, int32_t originY = 0) const;
    // The amount (0..255) the line's colour is blended by at time t and x.
    int32_t BlendAmount(float x, uint32_t t) const;

    Phase GetPhase() const { return mPhase; }
    const cRZRect& GetRect() const { return mRect; }
    const cRZRect& GetOutput() const { return mOutput; }
    const std::string& GetText() const { return mText; }

private:
    void Enter(Phase phase, uint32_t t);
    float RampValue(uint32_t t) const;
    bool RampEnded(uint32_t t) const { return t >= mRampStart + kFadeMs; }

    Phase mPhase = kWaiting;
    std::string mText;
    cRZRect mRect;
    cRZRect mMoveStart{};
    cRZRect mOutput{};
    float mRampFrom = 0, mRampTo = 0;
    uint32_t mRampStart = 0;
    uint32_t mnStart;
};

// The mix of two colours of the screen's pixel format in 32 steps
// (amount 0..255: 0 all `from`, 255 all `to`).
uint32_t BlendScreenColour(const cGZBuffer& buffer, uint32_t from, uint32_t to, int32_t amount);

}  // namespace windows
