// The strips and plates of build mode's and the camera and options panels:
// a button strip is four bevelled faces in a row (idle, pressed, under the
// pointer, disabled) with the same icon on each, pressed one pixel down
// and right and greyed when disabled; a plate is a backdrop lit from below.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/artgen/KeyedCanvas.h"

namespace artgen {

// The colour an icon's part takes on one face: itself, or its grey on the
// disabled face.
struct PanelInk {
  bool grey = false;
  uint32_t operator()(uint32_t rgb) const;
};

// Draws an icon into the face whose corner is (x, y), `w` by `h`.
using PanelIcon = std::function<void(KeyedCanvas& pic, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& ink)>;

KeyedCanvas PanelStrip(int32_t w, int32_t h, const PanelIcon& icon, int32_t corner = 3);
KeyedCanvas PanelPlate(int32_t w, int32_t h, uint32_t face);
// The four faces' colours and whether each is sunken.
uint32_t PanelFace(int32_t column);
bool PanelFaceSunken(int32_t column);

}  // namespace artgen
