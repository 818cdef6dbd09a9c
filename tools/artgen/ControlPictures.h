// The stock controls' image strips (push and system buttons, the check
// box, the sliders, the scroll bar's arrows and track), the message box's
// frame, the pie menu's centre, the generic dialog's background and the
// control panel's extension for the Asian languages.
#pragma once

#include <vector>

#include "tools/artgen/ContentPictures.h"

namespace artgen {

std::vector<ContentPicture> ControlPictures();

}  // namespace artgen
