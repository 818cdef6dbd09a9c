// The area `tova --list` reports for a named window (`window NAME l t r b`),
// the first or the last time it showed.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace family_test {

struct ListedArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

inline std::optional<ListedArea> ListedWindow(const std::string& out, const std::string& name, bool last = false) {
    const std::string line = "window " + name + " ";
    const size_t at = last ? out.rfind(line) : out.find(line);
    if (at == std::string::npos) return std::nullopt;
    std::istringstream words(out.substr(at + line.size()));
    ListedArea a;
    if (!(words >> a.left >> a.top >> a.right >> a.bottom)) return std::nullopt;
    return a;
}

}  // namespace family_test
