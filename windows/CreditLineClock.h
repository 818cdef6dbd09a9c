// The credits' clock: the game's millisecond clock, but never more than 50 ms
// past the value it gave before, so a slow frame does not make lines leap.
#pragma once

#include <cstdint>

class CreditLineClock {
public:
    static constexpr uint32_t kMaxStepMs = 50;

    // Reads the game's clock.
    uint32_t Now();
    // The same with the clock's value given (tests).
    uint32_t NowAt(uint32_t clock);

private:
    uint32_t mnLast = 0;
    bool mbRead = false;
};
