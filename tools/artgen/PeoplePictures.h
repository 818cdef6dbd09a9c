// The people panel's pictures: the five tab strips (four frames each: off,
// on, hovered, disabled), the mood meters, the bar meters, the skill and
// trait bars, the career icon strip (four columns by twelve careers), the
// wells behind the meters, the highlight frame, the relationship marks,
// the biography's text area and the page arrows.
#pragma once

#include <vector>

#include "tools/artgen/ContentPictures.h"

namespace artgen {

std::vector<ContentPicture> PeoplePictures();

}  // namespace artgen
