// Arbitrary text as an album folder's listing: the first line is a family's
// file stem, every further line a file name. Page numbers never exceed the
// largest page, and a name is the stem's page only with the number the path
// gives.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "neighborhood/cScrapbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = text.find('\n');
    const std::string stem = text.substr(0, at);
    while (at != std::string::npos) {
        const size_t next = text.find('\n', at + 1);
        const std::string name = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        at = next;
        const int32_t number = cScrapbook::ParsePageNumber(name);
        if (number < -1 || number > cScrapbook::kLargestPageNumber) std::abort();
        for (const char* extension : {"jpg", "txt"}) {
            const int32_t page = cScrapbook::PageNumberOf(name, stem, extension);
            if (page != -1 && page != number) std::abort();
        }
    }
    return 0;
}
