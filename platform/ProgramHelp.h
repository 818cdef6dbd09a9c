// `--help` as every program of the project answers it: the synopsis on the
// standard output and exit code 0. A wrong command line prints the same
// synopsis on the standard error and exits with the program's usage code.
#pragma once

namespace platform {

// True when one of the arguments is "--help".
bool AsksForHelp(int argc, char** argv);

// Writes the synopsis to the standard output, ending its last line; answers
// 0, the exit code of a run that asked for it.
int PrintHelp(const char* synopsis);

}  // namespace platform
