/*
 * Limits how far the credits' time advances per read.
 */
#include "windows/CreditLineClock.h"

#include "gamedata/FrameClock.h"

uint32_t CreditLineClock::Now() { return NowAt(FrameClock::Global().GetTime()); }

uint32_t CreditLineClock::NowAt(uint32_t clock) {
    // Unsigned difference: the clock wraps at 2^32.
    if (mbRead && clock - mnLast > kMaxStepMs && static_cast<int32_t>(clock - mnLast) > 0) clock = mnLast + kMaxStepMs;
    // Keeping the capped value spreads a delay: after 1000, a clock stuck at 1200 gives 1050, then
    // 1100.
    mnLast = clock;
    mbRead = true;
    return clock;
}
