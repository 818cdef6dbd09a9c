// Whether a picture is solid at a point: inside it and, when it has a
// transparent colour, not of that colour there. Windows with a shaped
// picture take clicks only where the picture shows.
#pragma once

#include <cstdint>

class cGZBuffer;

namespace windows {

bool PictureSolidAt(cGZBuffer& picture, int32_t x, int32_t y);

}  // namespace windows
