// Requests from outside to end the program (SIGTERM, SIGINT). The handler
// only notes the request; the program's loop asks for it once a frame and
// ends in order, so nothing unsafe runs inside the handler.
#pragma once

#include <cstdint>

namespace platform {

// Installs the handlers; calling it again changes nothing.
void CatchTerminationSignals();
// The name of a request that came since the last call ("SIGTERM" or
// "SIGINT"), nullptr when none did.
const char* TakeTerminationSignal();

// For a program that must never hang on a request: once one has come, a
// watchdog thread gives it `boundMs` to end. Past that it says on standard
// error what the program was last doing towards its end (or that the main
// thread never took the request: it is stuck in a frame) and ends the
// process with kStuckExitCode. Calling it again changes nothing.
inline constexpr int kStuckExitCode = 3;
void WatchTerminationRequests(uint32_t boundMs);
// The step the program is in towards its end, for the watchdog's report: a
// string that lives as long as the program.
void NoteEndingStep(const char* step);

}  // namespace platform
