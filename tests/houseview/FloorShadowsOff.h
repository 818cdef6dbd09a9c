#pragma once

#include <cstdint>

#include "houseview/LightingSettings.h"

namespace tova_test {

// The floor shadows under the objects switched off for a test's life and
// back as they were after: pictures that pin walls, floors, objects and
// people leave them out; the shadows' own tests switch them on.
class FloorShadowsOff {
 public:
  FloorShadowsOff() : mWas(tova::gObjectShadows) { tova::gObjectShadows = 0; }
  ~FloorShadowsOff() { tova::gObjectShadows = mWas; }
  FloorShadowsOff(const FloorShadowsOff&) = delete;
  FloorShadowsOff& operator=(const FloorShadowsOff&) = delete;

 private:
  uint8_t mWas;
};

}  // namespace tova_test
