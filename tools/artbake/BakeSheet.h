// A model's twelve baked pictures on one sheet: a row per zoom (1 to 3), a
// column pair per quarter turn, the colour (blended by its alpha over a grey
// ground) and beside it the depth channel as grey (nearer is lighter, no
// pixel black). Multi-tile objects show their tiles put together.
#pragma once

#include "platform/PngFile.h"
#include "tools/artbake/BakeModel.h"

namespace artbake {

platform::Image DrawBakeSheet(const BakeModel& model);

}  // namespace artbake
