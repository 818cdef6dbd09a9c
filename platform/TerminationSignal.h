// Requests from outside to end the program (SIGTERM, SIGINT). The handler
// only notes the request; the program's loop asks for it once a frame and
// ends in order, so nothing unsafe runs inside the handler.
#pragma once

namespace platform {

// Installs the handlers; calling it again changes nothing.
void CatchTerminationSignals();
// The name of a request that came since the last call ("SIGTERM" or
// "SIGINT"), nullptr when none did.
const char* TakeTerminationSignal();

}  // namespace platform
