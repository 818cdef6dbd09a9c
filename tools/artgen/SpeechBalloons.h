// The interface's two speech balloons, pictures 9000 (medium) and 9001
// (large): a white balloon with a dark rim on the pale sky it floats in, its
// tail pointing left at the top-left corner, where a person's face is drawn
// (16 or 32 pixels square) for the portraits' speech pictures. The buy
// catalogue draws each object's icon on them for its pictures, so both keep
// the catalogue pictures' size.
#pragma once

#include <cstdint>

#include "platform/PngFile.h"

namespace artgen {

constexpr int32_t kSpeechBalloonWidth = 74, kSpeechBalloonHeight = 37;
// The face square in the top-left corner of each.
constexpr int32_t kSpeechBalloonFace[2] = {16, 32};

platform::Image SpeechBalloon(bool large);

}  // namespace artgen
