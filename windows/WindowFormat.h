// Formats that come from the interface text files, filled safely: each
// "%s" takes the next text, "%d" the next number, "%%" is one '%'; any
// other conversion (and any past the arguments given) is kept as written,
// so a damaged or translated format can neither read past its arguments nor
// grow without bound. The result is cut at the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace windows {

constexpr size_t kWindowFormatLimit = 1024;

std::string FormatWindowText(const std::string& format, const std::vector<std::string>& texts,
                             size_t limit = kWindowFormatLimit);
// One number for a "%d" format.
std::string FormatWindowNumber(const std::string& format, int64_t number, size_t limit = kWindowFormatLimit);

}  // namespace windows
