// Build mode's panel pictures: the tool buttons, undo and redo, the two
// backdrops, the roof panel's slope buttons, texture frame and pop-ups,
// item pictures of the starter build catalogue, the dialogs' OK and close
// buttons, and the roof textures (two of 256 x 256 and one of 128 x 128,
// which the roof panel must skip).
#pragma once

#include <vector>

#include "tools/artgen/ContentPictures.h"

namespace artgen {

std::vector<ContentPicture> BuildPanelPictures();

}  // namespace artgen
