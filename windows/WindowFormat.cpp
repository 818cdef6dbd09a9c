/*
 * Fills printf-style formats from a list of arguments in one left-to-right pass. FillFormat copies
 * plain text, finds where each conversion ends according to the rules, and then inserts the next
 * argument, drops the conversion or keeps it as written. FormatWindowText and FormatWindowNumber
 * wrap their values as arguments and run the same pass under the default rules. snprintf sees just
 * conversions rebuilt from checked characters, not the whole format.
 */
#include "windows/WindowFormat.h"

#include <cstdio>
#include <string_view>

namespace windows {

namespace {

bool WindowFormatIsNumber(char c) { return c == 'd' || c == 'i' || c == 'u'; }

// The end of a conversion's flags, width, precision (and, when skipped,
// length letters) after the '%' at `at`.
size_t WindowFormatConversionEnd(const std::string& format, size_t at, FormatRules::Conversion conversion) {
    size_t end = at + 1;
    if (conversion == FormatRules::Conversion::kSkip) {
        // In "%-5ld" this passes '-', '5' and 'l' and stops at 'd'. The result can equal the
        // format's size, so the caller must test it before reading the letter.
        while (end < format.size() && std::string_view("-+ #0123456789.lhL").find(format[end]) != std::string_view::npos)
            ++end;
        return end;
    }
    if (conversion != FormatRules::Conversion::kApply) return end;
    while (end < format.size() && std::string_view("-+ #0").find(format[end]) != std::string_view::npos) ++end;
    while (end < format.size() && format[end] >= '0' && format[end] <= '9') ++end;
    if (end < format.size() && format[end] == '.') {
        ++end;
        while (end < format.size() && format[end] >= '0' && format[end] <= '9') ++end;
    }
    return end;
}

// A number through the conversion as written (its flags, width and precision).
std::string WindowFormatApplied(const std::string& conversion, char letter, int64_t value) {
    // FillFormat lets at most 8 characters through here, '%' included, but a width such as 9999
    // still fits in those. snprintf then cuts the number to 63 characters.
    char text[64];
    if (letter == 'u')
        std::snprintf(text, sizeof text, (conversion + "u").c_str(), static_cast<unsigned>(value));
    else
        std::snprintf(text, sizeof text, (conversion + "d").c_str(), static_cast<int>(value));
    return text;
}

}  // namespace

std::string FillFormat(const std::string& format, const std::vector<FormatArg>& args, const FormatRules& rules,
                       size_t limit) {
    std::string out;
    size_t next = 0;
    int32_t filled = 0;
    for (size_t i = 0; i < format.size() && out.size() < limit; ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const size_t end = WindowFormatConversionEnd(format, i, rules.conversion);
        if (end >= format.size()) {
            // A '%' with no conversion after it.
            if (rules.dropUnfilled) break;
            out += c;
            continue;
        }
        const char letter = format[end];
        const bool wantsText = letter == 's';
        const bool wantsNumber = rules.conversion == FormatRules::Conversion::kBare ? letter == 'd' : WindowFormatIsNumber(letter);
        const bool open = rules.maxFilled < 0 || filled < rules.maxFilled;
        // A width past a few digits is not a label's: the conversion stays text.
        const bool sane = rules.conversion != FormatRules::Conversion::kApply || end - i <= 8;
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        const bool fits = arg != nullptr && (wantsText || wantsNumber) &&
                          (rules.anyKind || (wantsText ? arg->isText : !arg->isText));
        if (fits && open && sane) {
            // An argument is used up when a conversion takes it, so a kept conversion leaves it
            // for the next one.
            ++next;
            ++filled;
            // The argument's own kind decides, not the letter: under anyKind a "%d" may receive a
            // text.
            if (arg->isText) out += arg->text;
            else if (rules.conversion == FormatRules::Conversion::kApply)
                out += WindowFormatApplied(format.substr(i, end - i), letter, arg->number);
            else out += std::to_string(arg->number);
            i = end;
        } else if (rules.dropUnfilled) {
            // With the bare rules "%x!" becomes "!" and one argument is gone, so later conversions
            // stay in step with their arguments.
            if (arg != nullptr) ++next;
            i = end;
        } else {
            // Just the '%' is copied; the following passes copy the rest, so "%5d" under the bare
            // rules comes out whole.
            out += c;
        }
    }
    // The loop tests the limit between steps, so one long argument can overshoot it.
    if (out.size() > limit) out.resize(limit);
    return out;
}

std::string FormatWindowText(const std::string& format, const std::vector<std::string>& texts, size_t limit) {
    std::vector<FormatArg> args;
    args.reserve(texts.size());
    for (const std::string& text : texts) args.push_back(FormatArg::Text(text));
    return FillFormat(format, args, {}, limit);
}

std::string FormatWindowNumber(const std::string& format, int64_t number, size_t limit) {
    return FillFormat(format, {FormatArg::Number(number)}, {}, limit);
}

}  // namespace windows
