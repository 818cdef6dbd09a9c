// A row of five small arrows over a meter that shows which way its value has
// been moving and how fast: green arrows pointing right for a rise, red ones
// pointing left for a fall, as many lit as the trend of the bound history.
// Arrows fade between colours over 500 ms on the frame clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "gamedata/FloatRamp.h"
#include "ui/cGZWin.h"

namespace windows {

class iAverageHistory;

// One arrow's colour on its way from one colour to another.
class ArrowColorFade {
public:
    // Stands at `rgb` at once.
    void Set(uint32_t rgb);
    void Start(uint32_t fromRgb, uint32_t toRgb, int32_t durationMs, uint32_t now);
    uint32_t Current(uint32_t now) const;
    bool Ended(uint32_t now) const { return static_cast<int32_t>(now - static_cast<uint32_t>(mRamp.GetEndTick())) >= 0; }
    uint32_t Target() const;

private:
    float mFrom[3] = {};
    float mTo[3] = {};
    float mDiff[3] = {};
    FloatRamp mRamp;
};

class cWinDeltaMeter : public cGZWin {
public:
    static constexpr uint32_t kOff = 0x000052;
    static constexpr uint32_t kFalling = 0xFF0000;
    static constexpr uint32_t kFallingSettled = 0xD10000;
    static constexpr uint32_t kRising = 0x00FF00;
    static constexpr uint32_t kRisingSettled = 0x00CA39;
    static constexpr int32_t kFadeMs = 500;
    static constexpr int32_t kArrows = 5;
    using Clock = std::function<uint32_t()>;

    // The clock defaults to the game's frame clock.
    explicit cWinDeltaMeter(Clock clock = {});

    void SetHistory(iAverageHistory* history);
    iAverageHistory* GetHistory() const { return mpHistory; }
    void SetPoints(int32_t leftX, int32_t leftY, int32_t rightX, int32_t rightY);
    void AddSample(int32_t value);
    void Clear();
    void Refresh();

    bool Draw(bool force) override;
    bool ContainsLocalPoint(int32_t, int32_t) override { return false; }

    bool IsActive() const { return mbActive; }
    bool StopsWhenFaded() const { return mbStopWhenFaded; }
    int32_t GetTrend() const { return mnTrend; }
    uint32_t ArrowColour(int32_t arrow) const;
    // Where arrow i (0..4) is drawn, in the owner's coordinates.
    void ArrowPosition(int32_t arrow, int32_t& x, int32_t& y) const;

private:
    uint32_t Now() const;
    void AllOff();
    void SettleFlash(int32_t arrow, uint32_t now);

    Clock mClock;
    bool mbActive = false;
    bool mbStopWhenFaded = false;
    int8_t mnTrend = 0;
    int32_t mnLeftX = 0, mnLeftY = 0, mnRightX = 0, mnRightY = 0;
    iAverageHistory* mpHistory = nullptr;
    std::array<ArrowColorFade, kArrows> mArrows;
};

}  // namespace windows
