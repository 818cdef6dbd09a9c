/*
 * Paints button strips and backdrop plates on keyed canvases. PanelStrip bevels four faces side by
 * side and calls the icon once per face, passing a PanelInk that greys colours on the last one
 * only.
 */
#include "tools/artgen/PanelStrips.h"

namespace artgen {

namespace {

constexpr uint32_t kPanelFaces[4] = {0x466EAA, 0x2D4B7D, 0x6496D7, 0x787878};

}  // namespace

uint32_t PanelInk::operator()(uint32_t rgb) const {
  if (!grey) return rgb;
  // The plain mean of the three channels: 0xFF0000 gives 255 / 3 = 85, so 0x555555.
  const uint32_t v = (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
  return v << 16 | v << 8 | v;
}

// The column must be 0 to 3.
uint32_t PanelFace(int32_t column) { return kPanelFaces[column]; }
bool PanelFaceSunken(int32_t column) { return column == 1; }

KeyedCanvas PanelStrip(int32_t w, int32_t h, const PanelIcon& icon, int32_t corner) {
  KeyedCanvas pic(4 * w, h);
  for (int32_t column = 0; column < 4; ++column) {
    const uint32_t face = PanelFace(column);
    const bool sunken = PanelFaceSunken(column);
    pic.Bevel(column * w, 0, w, h, face, Brighten(face, 60), Brighten(face, -50), sunken, corner);
    const int32_t off = sunken ? 1 : 0;
    icon(pic, column * w + off, off, w, h, PanelInk{column == 3});
  }
  return pic;
}

KeyedCanvas PanelPlate(int32_t w, int32_t h, uint32_t face) {
  KeyedCanvas pic(w, h);
  pic.Bevel(0, 0, w, h, face, Brighten(face, -40), Brighten(face, 40), false, 4);
  return pic;
}

}  // namespace artgen
