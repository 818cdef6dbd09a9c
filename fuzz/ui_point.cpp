// Interface points on arbitrary text: a point text comes from the translated
// interface text files. Nothing may crash, and a point that reads as
// anything but the origin must read the same again once written back.
#include "windows/UIPoint.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const windows::UIPoint point = windows::ParseUIPoint(text);
    const std::string written = "(" + std::to_string(point.x) + ";" + std::to_string(point.y) + ")";
    if (!(windows::ParseUIPoint(written) == point)) std::abort();
    // A well-formed point keeps its value whatever follows it.
    if (!(windows::ParseUIPoint(written + text) == point)) std::abort();
    return 0;
}
