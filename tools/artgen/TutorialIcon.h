// The tutorial object's icon strip (picture 300 of its file): six 45 x 45
// frames in a column, a round gold badge with a question mark whose glow
// grows from frame to frame.
#pragma once

#include <vector>

#include "tools/artgen/ContentPictures.h"

namespace artgen {

std::vector<ContentPicture> TutorialIcon();

}  // namespace artgen
