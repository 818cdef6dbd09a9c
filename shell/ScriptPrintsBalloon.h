// The balloons a game script prints: what each object's balloon shows and
// where the main view last drew it.
#pragma once

#include <optional>
#include <string>

namespace shell {

// "balloon ID": "none" when object ID shows no balloon; else "TYPE ICON
// LEFT" (type 0 thought, 1 scream, 2 speak; the icon's sprite, followed by
// "x" when crossed out; the ticks or loops left, -1 until cleared) and then
// " LEFT TOP RIGHT BOTTOM X Y" (where it was drawn, and the point its tail
// points at) when the last frame drew it, else " hidden"; "balloon selected"
// the same of the selected person. "balloons": the
// ids of the objects showing one, or "none". Nothing for other names.
std::optional<std::string> DescribeBalloonPrint(const std::string& name);

}  // namespace shell
