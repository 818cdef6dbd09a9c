// Formats that come from the interface text files, filled safely. The texts
// are data, so none is handed to printf as a format: each conversion takes
// the next argument only where the rules allow, any other is kept as
// written or dropped, "%%" is one '%', and the result is cut at the limit,
// so a damaged or translated format can neither read past its arguments nor
// grow without bound. The windows' and screens' fillers are rule sets of the
// one engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace windows {

constexpr size_t kWindowFormatLimit = 1024;

// One value a format may take: a number for %d, %i or %u, a text for %s.
struct FormatArg {
    bool isText = false;
    int64_t number = 0;
    std::string text;
    static FormatArg Number(int64_t n) { return {false, n, {}}; }
    static FormatArg Text(std::string s) { return {true, 0, std::move(s)}; }
};

struct FormatRules {
    enum class Conversion : int32_t {
        kBare,   // only "%s" and "%d"; anything else is text
        kSkip,   // flags, width, precision and length letters are read and ignored
        kApply,  // flags, width and precision are applied to a number
    };
    Conversion conversion = Conversion::kBare;
    // A conversion that cannot be filled is dropped (using up a mismatched
    // argument, and a trailing '%' with it); otherwise it is kept as written
    // and uses up nothing.
    bool dropUnfilled = false;
    // "%s" and "%d" take whichever argument comes next.
    bool anyKind = false;
    // Only the first so many conversions are filled (-1: all).
    int32_t maxFilled = -1;
};

std::string FillFormat(const std::string& format, const std::vector<FormatArg>& args, const FormatRules& rules,
                       size_t limit = kWindowFormatLimit);

// "%s" takes the next text; other conversions are kept as written.
std::string FormatWindowText(const std::string& format, const std::vector<std::string>& texts,
                             size_t limit = kWindowFormatLimit);
// One number for a "%d" format.
std::string FormatWindowNumber(const std::string& format, int64_t number, size_t limit = kWindowFormatLimit);

}  // namespace windows
