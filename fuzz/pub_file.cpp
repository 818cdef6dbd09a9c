// Arbitrary bytes as a family's scrambled content file: reading it back
// never runs past its bytes, and what it gives scrambles to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "neighborhood/WebTokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    if (UnscrambleContentFile(bytes, text) && ScrambleContentFile(text) != bytes) std::abort();
    return 0;
}
