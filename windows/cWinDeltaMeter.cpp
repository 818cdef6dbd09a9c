/*
 * Shows the trend of a history as up to five fading arrows. Refresh compares the new trend with
 * the one held and starts fades only on arrows that must change; Draw samples those fades, paints
 * them and asks for further frames until all have ended. When the trend falls to zero, Refresh
 * only sets mbStopWhenFaded and leaves mnTrend alone, so the arrows fade out on their own side
 * before Draw resets the meter.
 */
#include "windows/cWinDeltaMeter.h"

#include <cmath>
#include <cstdlib>

#include "gamedata/FrameClock.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/iPeoplePanelHost.h"

namespace windows {

namespace {

// Takes red from the highest of the three bytes: 0xD10000 gives 209, 0, 0.
void DeltaMeterSplit(uint32_t rgb, float out[3]) {
    out[0] = static_cast<float>(rgb >> 16 & 0xFF);
    out[1] = static_cast<float>(rgb >> 8 & 0xFF);
    out[2] = static_cast<float>(rgb & 0xFF);
}

// Rows of the right-pointing glyph, bit 2 the leftmost column.
constexpr uint8_t kDeltaMeterGlyph[5] = {0b100, 0b110, 0b111, 0b110, 0b100};

}  // namespace

// With zero differences Current returns this colour whatever the ramp yields.
void ArrowColorFade::Set(uint32_t rgb) {
    DeltaMeterSplit(rgb, mFrom);
    DeltaMeterSplit(rgb, mTo);
    for (float& d : mDiff) d = 0;
    mRamp.InitConstant(1);
}

void ArrowColorFade::Start(uint32_t fromRgb, uint32_t toRgb, int32_t durationMs, uint32_t now) {
    DeltaMeterSplit(fromRgb, mFrom);
    DeltaMeterSplit(toRgb, mTo);
    for (int i = 0; i < 3; ++i) mDiff[i] = mTo[i] - mFrom[i];
    mRamp.Init(0, 1, durationMs, static_cast<int32_t>(now));
}

// Past the end the factor is forced to 1, so the target comes out exactly; SettleFlash relies on
// that when it compares colours. From 0x000052 to 0x00FF00 a factor of 0.5 gives 0, 128 and 41, or
// 0x008029.
uint32_t ArrowColorFade::Current(uint32_t now) const {
    const float f = Ended(now) ? 1.0f : mRamp.GetValue(now);
    uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        long c = std::lround(mFrom[i] + mDiff[i] * f);
        c = c < 0 ? 0 : (c > 255 ? 255 : c);
        rgb = rgb << 8 | static_cast<uint32_t>(c);
    }
    return rgb;
}

uint32_t ArrowColorFade::Target() const {
    return static_cast<uint32_t>(mTo[0]) << 16 | static_cast<uint32_t>(mTo[1]) << 8 | static_cast<uint32_t>(mTo[2]);
}

cWinDeltaMeter::cWinDeltaMeter(Clock clock) : mClock(std::move(clock)) {
    for (ArrowColorFade& a : mArrows) a.Set(kOff);
}

uint32_t cWinDeltaMeter::Now() const { return mClock ? mClock() : FrameClock::Global().GetTime(); }

void cWinDeltaMeter::AllOff() {
    for (ArrowColorFade& a : mArrows) a.Set(kOff);
}

// The history is only borrowed. Its trend is not read here, so the meter stays dark until the next
// Refresh.
void cWinDeltaMeter::SetHistory(iAverageHistory* history) {
    mpHistory = history;
    mnTrend = 0;
    mbActive = false;
    mbStopWhenFaded = false;
    AllOff();
    Invalidate();
}

void cWinDeltaMeter::SetPoints(int32_t leftX, int32_t leftY, int32_t rightX, int32_t rightY) {
    mnLeftX = leftX;
    mnLeftY = leftY;
    mnRightX = rightX;
    mnRightY = rightY;
}

// A hidden meter still records the value but leaves its arrows alone, so it needs a Refresh once
// it is visible again.
void cWinDeltaMeter::AddSample(int32_t value) {
    if (mpHistory == nullptr) return;
    mpHistory->Add(value);
    if (TestFlag(kGZWinVisible)) Refresh();
}

// Empties the bound history itself, which anyone else holding it will see.
void cWinDeltaMeter::Clear() {
    if (mpHistory != nullptr) mpHistory->Clear();
    mnTrend = 0;
    mbActive = false;
    mbStopWhenFaded = false;
    AllOff();
    Invalidate();
}

void cWinDeltaMeter::Refresh() {
    int32_t t = mpHistory != nullptr ? mpHistory->GetTrend() : 0;
    // The clamp keeps the counts below usable as arrow indices.
    t = t < -kArrows ? -kArrows : (t > kArrows ? kArrows : t);
    // The old trend must be saved before mnTrend is overwritten, since the choice between restart,
    // growth and shrinkage compares the two.
    const int32_t o = mnTrend;
    if (t != 0) {
        mbActive = true;
        mbStopWhenFaded = false;
        mnTrend = static_cast<int8_t>(t);
    } else {
        mbStopWhenFaded = true;
    }
    const int32_t n = std::abs(o), m = std::abs(t);
    const uint32_t e = t < 0 ? kFalling : kRising;
    // A new direction lights its arrows from dark; a trend falling to zero
    // lets the lit arrows fade out before the meter stops.
    const bool restart = t != 0 && (o == 0 || (o < 0) != (t < 0));
    // The same trend draws the same arrows: nothing to draw again.
    if (n == m && !restart) return;
    const uint32_t now = Now();
    // Going from -2 to 3 starts arrows 0 to 2 from dark towards green and sets 3 and 4 dark at
    // once, since all five move to the other side together.
    if (restart) {
        for (int32_t i = 0; i < kArrows; ++i) {
            if (i < m) mArrows[static_cast<size_t>(i)].Start(kOff, e, kFadeMs, now);
            else mArrows[static_cast<size_t>(i)].Set(kOff);
        }
    } else if (m > n) {
        // Begins at the outermost arrow already lit, so it flashes along with the new ones: from 2
        // to 4 this starts arrows 1, 2 and 3.
        for (int32_t i = std::max(n, 1); i <= m; ++i) {
            ArrowColorFade& a = mArrows[static_cast<size_t>(i - 1)];
            a.Start(a.Current(now), e, kFadeMs, now);
        }
    } else {
        // From 4 to 2 this fades arrows 3 and 2. Starting at the current colour avoids a jump when
        // an earlier fade is still under way.
        for (int32_t i = n; i > m; --i) {
            ArrowColorFade& a = mArrows[static_cast<size_t>(i - 1)];
            a.Start(a.Current(now), kOff, kFadeMs, now);
        }
    }
    Invalidate();
}

uint32_t cWinDeltaMeter::ArrowColour(int32_t arrow) const {
    if (arrow < 0 || arrow >= kArrows) return kOff;
    return mArrows[static_cast<size_t>(arrow)].Current(Now());
}

// Arrow 0 is innermost for a fall, at left + 16, and further ones go left; for a rise they go
// right. A step of 4 leaves one pixel between glyphs 3 wide.
void cWinDeltaMeter::ArrowPosition(int32_t arrow, int32_t& x, int32_t& y) const {
    if (mnTrend < 0) {
        x = mnLeftX + 16 - 4 * arrow;
        y = mnLeftY;
    } else {
        x = mnRightX + 4 * arrow;
        y = mnRightY;
    }
}

// An arrow that has reached full brightness moves on to its calmer shade. The settled shades match
// neither test, so this happens once per flash.
void cWinDeltaMeter::SettleFlash(int32_t arrow, uint32_t now) {
    ArrowColorFade& a = mArrows[static_cast<size_t>(arrow)];
    const uint32_t c = a.Current(now);
    if (c == kFalling) a.Start(c, kFallingSettled, kFadeMs, now);
    else if (c == kRising) a.Start(c, kRisingSettled, kFadeMs, now);
}

bool cWinDeltaMeter::Draw(bool) {
    if (!mbActive) return true;
    cGZBuffer* buffer = GetDrawBuffer();
    const uint32_t now = Now();
    bool allEnded = true;
    for (int32_t i = 0; i < kArrows; ++i) {
        // Must come before Ended is read: a newly started settling fade counts as unfinished, so
        // Draw requests the frames it needs.
        SettleFlash(i, now);
        const uint32_t rgb = mArrows[static_cast<size_t>(i)].Current(now);
        allEnded = allEnded && mArrows[static_cast<size_t>(i)].Ended(now);
        // Without a buffer the fades are still followed, so the meter can stop even when nothing
        // is painted.
        if (buffer == nullptr) continue;
        const uint32_t pixel = buffer->MakeColor(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
        int32_t x = 0, y = 0;
        ArrowPosition(i, x, y);
        x += mBufferArea.left;
        y += mBufferArea.top;
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t col = 0; col < 3; ++col) {
                // Falling arrows read the bits in reverse to mirror the glyph: row 0b110 lights
                // columns 0 and 1 for a rise, 1 and 2 for a fall.
                const bool on = mnTrend < 0 ? (kDeltaMeterGlyph[row] >> col & 1) != 0
                                            : (kDeltaMeterGlyph[row] >> (2 - col) & 1) != 0;
                if (on) buffer->FillRect4(pixel, x + col, y + row, x + col + 1, y + row + 1, &mBufferArea);
            }
    }
    if (!allEnded) {
        Invalidate();
    } else if (mbStopWhenFaded) {
        // Reached only when every fade is over. Clearing mnTrend here makes the next non-zero
        // trend count as a restart from dark.
        mbActive = false;
        mbStopWhenFaded = false;
        mnTrend = 0;
        AllOff();
    }
    return true;
}

}  // namespace windows
