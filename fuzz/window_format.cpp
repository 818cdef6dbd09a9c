// Interface-text formats on arbitrary bytes: the first byte splits the rest
// into a format and its texts, which are filled safely (formats come from
// translated text files), under the rule set the first byte picks. Nothing may crash, read past the arguments or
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
    // Every rule set of the one engine, with texts and numbers mixed.
    windows::FormatRules rules;
    rules.conversion = static_cast<windows::FormatRules::Conversion>(data[0] % 3);
    rules.dropUnfilled = (data[0] & 8) != 0;
    rules.anyKind = (data[0] & 16) != 0;
    rules.maxFilled = (data[0] & 32) != 0 ? 1 : -1;
    std::vector<windows::FormatArg> args;
    for (size_t i = 0; i < texts.size(); ++i)
        args.push_back(i % 2 == 0 ? windows::FormatArg::Text(texts[i])
                                  : windows::FormatArg::Number(static_cast<int64_t>(texts[i].size()) * -1000003));
    const std::string mixed = windows::FillFormat(format, args, rules, limit);
    if (mixed.size() > limit) std::abort();
    return 0;
}
