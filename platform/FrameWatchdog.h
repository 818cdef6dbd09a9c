// A guard for runs that must never hang (the real-window tests): once
// started, a thread checks that frames keep coming; when one takes longer
// than the bound it says so on standard error and ends the process with
// kFrameStuckExitCode, so a frozen game fails its test instead of hanging it.
// The start, before the first frame, may take six times the bound.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kFrameStuckExitCode = 4;

// Starts the watch (once; a bound of 0 starts nothing).
void WatchFrames(uint32_t boundMs);
// A frame has begun: the watch starts its count again.
void NoteFrame();

}  // namespace platform
