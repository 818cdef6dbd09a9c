// Text as a ".bitmaps" content source: the lines must parse or be refused
// with a message, never crash or loop.
#include <cstdint>
#include <string>

#include "tools/contentc/BitmapResourceSources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    BitmapResourceSource source;
    std::string error;
    if (!ParseBitmapResourceSource("fuzz.bitmaps", text, source, error) && error.empty()) __builtin_trap();
    return 0;
}
