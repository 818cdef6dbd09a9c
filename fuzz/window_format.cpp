// Interface-text formats on arbitrary bytes: the first byte splits the rest
// into a format and its texts, which are filled safely (formats come from
// translated text files). Nothing may crash, read past the arguments or
// return more than the limit; a format without '%' comes back unchanged.
#include "windows/WindowFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = rest.empty() ? 0 : data[0] % (rest.size() + 1);
    const std::string format = rest.substr(0, split);
    std::vector<std::string> texts;
    for (size_t at = split; at < rest.size(); at += 7) texts.push_back(rest.substr(at, 7));
    const size_t limit = 1 + data[0] % 64;
    const std::string out = windows::FormatWindowText(format, texts, limit);
    if (out.size() > limit) std::abort();
    if (format.find('%') == std::string::npos && out != format.substr(0, limit)) std::abort();
    const std::string number = windows::FormatWindowNumber(format, static_cast<int64_t>(data[0]) - 128);
    if (number.size() > windows::kWindowFormatLimit) std::abort();
    return 0;
}
