// The font the game draws its words in when a font file is missing or does
// not read: the English letters the program carries (the hand-drawn Latin
// letters), scaled to the size asked, in the font file's own image form.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/FontImageFile.h"

namespace font_drawing {

// One glyph image per printable ASCII character, named as font files name
// theirs, and the coverage palette they index.
platform::FfnFile FallbackFontImages(int32_t size, bool bold);

}  // namespace font_drawing
