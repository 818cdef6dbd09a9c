// A guard for runs that must never hang (the real-window tests): once
// started, a thread checks that frames keep coming; when one takes longer
// than the bound it says so on standard error and ends the process with
// kFrameStuckExitCode, so a frozen game fails its test instead of hanging it.
// The start, before the first frame, may take six times the bound.
//
// Only time the watch itself saw pass counts: it looks every 100 ms and
// counts each look's gap up to kLongestLookMs, so a process held still
// (stopped by a signal) wakes with that stretch left out instead of being
// ended for it. Nor does the time the main thread stood ready to run while
// a busy machine gave it no processor: the kernel keeps that wait for each
// thread, and each look's gap is counted less what the wait grew by. The
// watch reads its clock and that wait one after the other, so on a busy
// machine a look may take off more wait than its gap held and the next one
// less: a look's shortfall is carried into the count (down to one bound
// below nothing), never dropped, or the looks after it would count the
// starved frame's waiting as its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr int kFrameStuckExitCode = 4;
inline constexpr uint64_t kLookEveryMs = 100;
inline constexpr uint64_t kLongestLookMs = 250;

// Starts the watch over the calling thread's frames (once; a bound of 0
// starts nothing).
void WatchFrames(uint32_t boundMs);
// A frame has begun: the watch starts its count again.
void NoteFrame();

// The nanoseconds a thread has waited ready to run for a processor, from its
// scheduler statistics line (running, waiting, slices); nothing when the
// line does not hold them.
std::optional<uint64_t> ParseReadyWaitNs(std::string_view schedstat);

// The watch's count, apart from its thread and clock: each look tells the
// frames begun so far and the milliseconds since the last look.
class FrameStallCount {
public:
    explicit FrameStallCount(uint32_t boundMs) : mBoundMs(boundMs) {}
    // True once the frame in progress (or the start) has taken longer than
    // its bound, counting each look's gap up to kLongestLookMs; a gap below
    // nothing (more wait taken off than the look's time) is taken off the
    // count, which falls at most one bound below nothing.
    bool Look(uint64_t frames, int64_t gapMs);
    // The bound of what is in progress: six times the bound for the start.
    uint64_t BoundMs() const;
    uint64_t Frames() const { return mFrames; }

private:
    uint32_t mBoundMs;
    uint64_t mFrames = 0;
    int64_t mCountedMs = 0;
};

}  // namespace platform
