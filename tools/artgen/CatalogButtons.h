// The buy catalogue's buttons: previous and next page, and the eight
// category buttons of each category scheme (by room and by what things
// do), each a strip of four frames (normal, chosen, pointed at, disabled)
// with a pictogram on a bevelled face.
#pragma once

#include <vector>

#include "tools/artgen/ContentPictures.h"

namespace artgen {

std::vector<ContentPicture> CatalogButtons();

}  // namespace artgen
