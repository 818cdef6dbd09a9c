// The two frames of the buy catalogue's object pictures, on which the
// catalogue redraws each object's icon: a light rounded panel with a darker
// rim, one plain and one lit.
#pragma once

#include <string>

#include "platform/PngFile.h"

namespace artgen {

platform::Image CatalogFrame(bool lit);

// Writes them as `folder`/SpeechFrame0.png and SpeechFrame1.png (compiled
// into the catalogue's 8-bit pictures 9000 and 9001); false with a reason.
bool WriteCatalogFrames(const std::string& folder, std::string& error);

// Both side by side, three times enlarged.
platform::Image CatalogFrameSheet();

}  // namespace artgen
