// The stamp put into the corner of saved pictures: a small house in colour
// (picture 4400) and its alpha as grey levels (4401: white opaque, a soft
// edge round it).
#pragma once

#include <string>

#include "platform/PngFile.h"

namespace artgen {

platform::Image StampColour();
platform::Image StampAlpha();

// Writes them as `folder`/4400.png and 4401.png; false with a reason.
bool WriteStampPictures(const std::string& folder, std::string& error);

// Both side by side, eight times enlarged.
platform::Image StampSheet();

}  // namespace artgen
