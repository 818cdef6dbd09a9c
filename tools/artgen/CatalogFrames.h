// The two frames of the buy catalogue's object pictures, on which the
// catalogue redraws each object's icon: the medium and the large speech
// balloon (SpeechBalloons.h), which the people's speech portraits use too.
#pragma once

#include <string>

#include "platform/PngFile.h"

namespace artgen {

// lit: the second frame, the large balloon.
platform::Image CatalogFrame(bool lit);

// Writes them as `folder`/SpeechFrame0.png and SpeechFrame1.png (compiled
// into the catalogue's 8-bit pictures 9000 and 9001); false with a reason.
bool WriteCatalogFrames(const std::string& folder, std::string& error);

// Both side by side, three times enlarged.
platform::Image CatalogFrameSheet();

}  // namespace artgen
