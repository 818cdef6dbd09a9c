// The console's shrink_text: a line of text drawn in the interface's font of
// one size, then made smaller one pixel of height at a time down to 6
// pixels, every step written as a picture ("shrunk_HH.bmp", HH the height),
// so small captions can be judged at each height.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// Font sizes below this are raised to it.
constexpr int32_t kShrinkTextSmallestFont = 9;

// Draws `text` with the font of `size` and writes the steps into `folder`
// (with its separator, or empty for the working folder). The number of
// pictures written, -1 when the font could not be had or the text is empty.
int32_t ShrinkText(int32_t size, const std::string& text, const std::string& folder);

}  // namespace shell
