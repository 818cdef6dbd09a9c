// What the screen shows and what the main view's frames drew of it, as a
// game script prints them.
#pragma once

#include <optional>
#include <string>

class cTovaApp;

namespace shell {

// "redrawn": the screen rectangles the view drew anew since the last
// "redrawn" print, `LEFT TOP RIGHT BOTTOM` each, separated by ", "; `whole`
// when a frame drew the whole view, `none` when nothing was drawn.
// "screenpicture ROW": 16 hex digits over every pixel of the screen from row
// ROW down as the last frame left it, but the lot view's arrow over the
// selected person. Nothing for other names; "none" without a screen.
std::optional<std::string> DescribeRedrawPrint(cTovaApp& app, const std::string& name);

} // namespace shell
