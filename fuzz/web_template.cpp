// Arbitrary bytes as a web page template: filling it never runs past its
// bytes, text without carets comes out as it went in, and a template filled
// with no tokens known comes out unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "neighborhood/WebTokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::vector<std::string> names = {"^^^^tova_family_name^^^^", "^^^^tova_familymember2_name^^^^"};
    static const std::vector<std::string> values = {"<Smith & \"Ann\">", "Ann"};
    const std::string filled = ReplaceWebTokens(text, names, values, 2, true);
    if (text.find('^') == std::string::npos && filled != text) std::abort();
    if (ReplaceWebTokens(text, {}, {}, -1, false) != text) std::abort();
    return 0;
}
