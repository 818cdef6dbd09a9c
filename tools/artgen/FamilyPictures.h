// The family screens' pictures: the three dialogs' backgrounds, their round
// button strips (four looks in a row: normal, pointer over, pressed,
// disabled; magenta is transparent), the bin's row picture (three rows:
// normal, pointer over, selected), the personality and points bars and the
// personality panel; the portraits' frames and the stand-ins for a face
// that cannot be drawn. Each is compiled into the 8-bit picture of its id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

std::vector<int32_t> FamilyPictureIds();
platform::Image DrawFamilyPicture(int32_t id);

// Writes every picture as `folder`/<id>.png; false with a reason.
bool WriteFamilyPictures(const std::string& folder, std::string& error);

// Every picture on one sheet, the backgrounds shrunk to a quarter.
platform::Image FamilySheet();

}  // namespace artgen
