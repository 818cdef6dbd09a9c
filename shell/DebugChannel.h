// The game's debug output: the developer lines the start-up, the objects'
// traces and the lot's rooms write (timings, a start-up that failed and
// why, a damaged lot position table). They go to standard error, where a
// game started from a terminal, a script run or a test reads them.
#pragma once

#include <string>

namespace shell {

// Writes the text as it stands, ending it with a line end when it has none.
void WriteDebugOutput(const std::string& text);
// The objects' debug output and debug log (and through them the lot
// worlds' log) write to the channel.
void InstallDebugChannel();

}  // namespace shell
