/*
 * Looks for a help request among the arguments and prints the synopsis that answers it.
 */
#include "platform/ProgramHelp.h"

#include <cstdio>
#include <cstring>

namespace platform {

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && std::strcmp(argv[i], "--help") == 0) return true;
    return false;
}

int PrintHelp(const char* synopsis) {
    const size_t length = std::strlen(synopsis);
    std::fputs(synopsis, stdout);
    // An empty synopsis has no last character to test, so the length comes first.
    if (length == 0 || synopsis[length - 1] != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace platform
