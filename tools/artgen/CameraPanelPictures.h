// The camera and options panels' pictures: the snapshot-size, custom-size,
// album and quality buttons with their pop-up pictures and backdrops, the
// options panel's command buttons, page tabs, check box, slider knobs and
// backdrops, and the quick tips' hint mark.
#pragma once

#include <vector>

#include "tools/artgen/ContentPictures.h"

namespace artgen {

std::vector<ContentPicture> CameraPanelPictures();

}  // namespace artgen
