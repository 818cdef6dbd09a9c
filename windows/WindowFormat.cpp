#include "windows/WindowFormat.h"

namespace windows {

namespace {
std::string FillWindowFormat(const std::string& format, const std::vector<std::string>& texts,
                             const std::vector<std::string>& numbers, size_t limit) {
    std::string out;
    size_t text = 0, number = 0;
    for (size_t i = 0; i < format.size() && out.size() < limit; ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%') {
            out += '%';
            ++i;
        } else if (kind == 's' && text < texts.size()) {
            out += texts[text++];
            ++i;
        } else if (kind == 'd' && number < numbers.size()) {
            out += numbers[number++];
            ++i;
        } else {
            out += c;
        }
    }
    if (out.size() > limit) out.resize(limit);
    return out;
}
}  // namespace

std::string FormatWindowText(const std::string& format, const std::vector<std::string>& texts, size_t limit) {
    return FillWindowFormat(format, texts, {}, limit);
}

std::string FormatWindowNumber(const std::string& format, int64_t number, size_t limit) {
    return FillWindowFormat(format, {}, {std::to_string(number)}, limit);
}

}  // namespace windows
