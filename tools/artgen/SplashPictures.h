// The two start-up pictures the splash screen shows one after the other:
// a house on a lawn under an evening sky, and soft rings of colour.
#pragma once

#include <string>

#include "platform/PngFile.h"

namespace artgen {

platform::Image SplashHouse();
platform::Image SplashRings();

// Writes them as `folder`/9002.png and `folder`/9003.png (the interface
// bitmap ids of the first and second picture); false with a reason.
bool WriteSplashPictures(const std::string& folder, std::string& error);

// Both side by side.
platform::Image SplashSheet();

}  // namespace artgen
