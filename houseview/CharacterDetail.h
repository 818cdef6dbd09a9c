// The options' character detail as the player sees it: the people's bodies
// and the roof's pieces drawn in the render mode the detail names.
#pragma once

#include <cstdint>

namespace tova {

class ObjectModule;

// Every body on the lot in `mode` (0 the texture alone, 1 lit, 2 lit and
// smoothed); a selected body keeps its highlight.
void SetPeopleRenderMode(ObjectModule* module, int32_t mode);

// Detail 0 low, 1 medium, 2 high: the 3D layer's default mode (what every
// mesh made from now on starts in), every body on the lot and the roof's
// cached pieces take it as their render mode.
void ApplyCharacterDetail(ObjectModule* module, int32_t detail);

}  // namespace tova
