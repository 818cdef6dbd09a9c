// Draws an object's balloon over the lot view's picture: the balloon's
// shape by its type (a thought's cloud with its trailing circles, a
// scream's jagged burst, a speech bubble with its tail), its icon inside,
// shrunk to fit when it is a large picture (a definition's own sprite), and
// the crossed-out mark over the icon. Shapes and icons are sprites of the
// icon file; every sprite there carries one frame per zoom, farthest first
// (an icon's frames are that many times its animation's frames).
#pragma once

#include <cstdint>

#include "simulation/BalloonPrimitive.h"
#include "simulation/ObjectDrawing.h"

namespace tova {

class HouseViewPeople;
class ObjectArt;
class cXPerson;

class BalloonPainter {
 public:
  // The shapes' sprites in the icon file, by balloon type. Each shape's
  // origin is the tip of its tail; its body is the square of its width at
  // its top, where the icon goes.
  static constexpr int32_t kShapeSprites[3] = {10, 11, 12};

  // Draws the balloon with its tail's tip at (x, y), moved as little as
  // needed to lie wholly inside `bounds` (the part of the picture the lot
  // shows in). A point farther outside the bounds than the balloon's size
  // (its object is off the view) draws nothing. The drawn rectangle; empty
  // when nothing was drawn.
  static DrawnRect Paint(const PixelTarget& picture, const DrawnRect& bounds, int32_t zoom, int32_t rotation,
                         int32_t x, int32_t y, const BalloonState& balloon, ObjectArt& art);

  // Where a person's head is on the view's picture, from its body's head
  // bone through the people device's camera. False when the person has no
  // body or the head is not in front of the camera.
  static bool HeadOnScreen(HouseViewPeople& people, cXPerson& person, int32_t& x, int32_t& y);

 private:
  // Draws a sprite's frame on the side and copies it, scaled to outW by
  // outH, with its top left at (left, top).
  static DrawnRect DrawScaled(SpriteDraw& sprites, int32_t sprite, int32_t frame, int32_t left, int32_t top,
                              int32_t outW, int32_t outH, const DrawingContext& context);
  // Draws a sprite's frame centred on (cx, cy), no larger than `box`
  // across: a larger frame is shrunk into place.
  static DrawnRect DrawFitted(SpriteDraw& sprites, int32_t sprite, int32_t frame, int32_t cx, int32_t cy, int32_t box,
                              const DrawingContext& context);
};

}  // namespace tova
