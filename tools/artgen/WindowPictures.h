// The game windows' pictures: the window frame (a 3 x 3 grid of 16-pixel
// cells), the action icon's backing and rim, the cancelled mark, the
// three-part radio strip and the demonstration action pictures; and the
// photo album's open book with its six buttons (close, delete, previous,
// next, first, last), each a strip of four frames (normal, pressed, lit,
// disabled).
#pragma once

#include <vector>

#include "tools/artgen/ContentPictures.h"

namespace artgen {

std::vector<ContentPicture> WindowPictures();

}  // namespace artgen
