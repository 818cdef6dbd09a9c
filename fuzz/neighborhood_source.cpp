// Text as a ".hood" content source: the family lines must parse or be
// refused with a message, never crash or loop.
#include <cstdint>
#include <string>

#include "tools/contentc/NeighborhoodSources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    NeighborhoodSource source;
    std::string error;
    if (!ParseNeighborhoodSource("fuzz.hood", text, source, error) && error.empty()) __builtin_trap();
    for (const NeighborhoodSource::Family& f : source.families)
        if (f.name.empty() || f.name.size() > 63 || f.lot < 0 || f.lot > 11 || f.members < 0 || f.members > 8 ||
            (f.funds && *f.funds < 0))
            __builtin_trap();
    return 0;
}
