/*
 * Paints a balloon, its icon and an optional crossing-out sprite over a finished picture, and
 * finds the screen point of a person's head. Paint chooses the shape's frame by zoom, slides its
 * box into the bounds and centres the icons in it. DrawFitted works out a reduced size for an
 * icon, and both it and Paint draw through DrawScaled. The returned rectangles cover the pixels
 * written, so a caller can tell what changed.
 */
#include "houseview/BalloonPainter.h"

#include <algorithm>
#include <vector>

#include "houseview/AnimDeviceSub.h"
#include "houseview/HeadArrow.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/ObjectArt.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/cXPerson.h"
#include "tarn/Transform.h"

namespace tova {

namespace {

// A pixel no sprite draws: what stays this colour on the side picture was
// not drawn.
constexpr uint16_t kBalloonUndrawn = 0xF81F;

// The icon takes this share of the body's width.
constexpr int32_t kBalloonIconShare = 60;

}  // namespace

// Drawing goes through a side buffer of the frame's own size and is then resampled by nearest
// pixel. The target's depth is neither read nor written, so the result covers whatever is already
// there.
DrawnRect BalloonPainter::DrawScaled(SpriteDraw& sprites, int32_t sprite, int32_t frame, int32_t left, int32_t top,
                                     int32_t outW, int32_t outH, const DrawingContext& context) {
  int32_t width = 0, height = 0, originX = 0, originY = 0;
  if (!sprites.FrameInfo(sprite, frame, width, height, originX, originY) || width <= 0 || height <= 0 || outW <= 0 ||
      outH <= 0)
    return {};
  // Drawn on the side over an empty depth (the sprites draw only where
  // they are nearer than what lies there), then every drawn pixel copied.
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint16_t> side(size, kBalloonUndrawn), depth(size, 0xFFFF);
  DrawingContext aside = context;
  // The side picture keeps the target's pixel layout, because its values are copied across without
  // conversion.
  aside.picture = PixelTarget{side.data(), depth.data(), width, height, width, context.picture.layout565};
  aside.cutRow = INT32_MIN;
  // Drawing at the frame's own origin puts its top left corner on pixel (0, 0) of the side
  // picture.
  if (sprites.DrawFrame(sprite, frame, originX, originY, aside).Empty()) return {};
  const PixelTarget& picture = context.picture;
  DrawnRect drawn;
  for (int32_t y = 0; y < outH; ++y) {
    const int32_t py = top + y;
    if (py < 0 || py >= picture.height) continue;
    for (int32_t x = 0; x < outW; ++x) {
      const int32_t px = left + x;
      if (px < 0 || px >= picture.width) continue;
      // Scales the target position back to the source. With a 40-row frame drawn 20 rows high,
      // target row 5 reads source row 10.
      const uint16_t pixel = side[static_cast<size_t>(y * height / outH) * static_cast<size_t>(width) +
                                  static_cast<size_t>(x * width / outW)];
      if (pixel == kBalloonUndrawn) continue;
      picture.pixels[static_cast<size_t>(py) * static_cast<size_t>(picture.pitch) + static_cast<size_t>(px)] = pixel;
      drawn.Union({px, py, px + 1, py + 1});
    }
  }
  return drawn;
}

// Shrinks but does not enlarge. A 100 by 50 frame in a box of 30 becomes 30 by 15, and a very thin
// frame keeps at least one pixel each way.
DrawnRect BalloonPainter::DrawFitted(SpriteDraw& sprites, int32_t sprite, int32_t frame, int32_t cx, int32_t cy,
                                     int32_t box, const DrawingContext& context) {
  int32_t width = 0, height = 0, originX = 0, originY = 0;
  if (!sprites.FrameInfo(sprite, frame, width, height, originX, originY) || width <= 0 || height <= 0) return {};
  const int32_t largest = std::max(width, height);
  if (largest > box) {
    width = std::max(1, width * box / largest);
    height = std::max(1, height * box / largest);
  }
  return DrawScaled(sprites, sprite, frame, cx - width / 2, cy - height / 2, width, height, context);
}

// x and y are where the shape's origin should fall. Nothing is drawn when the balloon is hidden,
// its type has no shape, or the icon sprites or the pixels are missing.
DrawnRect BalloonPainter::Paint(const PixelTarget& picture, const DrawnRect& bounds, int32_t zoom, int32_t rotation,
                                int32_t x, int32_t y, const BalloonState& balloon, ObjectArt& art) {
  SpriteDraw* shapes = art.IconSprites();
  if (!balloon.showing || shapes == nullptr || picture.pixels == nullptr || balloon.type < 0 || balloon.type > 2)
    return {};
  zoom = std::clamp(zoom, 1, 3);
  const int32_t shape = kShapeSprites[balloon.type];
  int32_t width = 0, height = 0, originX = 0, originY = 0;
  if (!shapes->FrameInfo(shape, zoom - 1, width, height, originX, originY)) return {};
  const int32_t boundLeft = std::max(bounds.left, 0), boundTop = std::max(bounds.top, 0);
  const int32_t boundRight = std::min(bounds.right, picture.width), boundBottom = std::min(bounds.bottom, picture.height);
  // A point up to one shape size outside the bounds still gets its balloon, pushed in to the edge;
  // farther out it is dropped. With bounds 0 to 640 and a width of 40, x from -40 to 679 passes.
  if (x < boundLeft - width || x >= boundRight + width || y < boundTop - height || y >= boundBottom + height) return {};
  // Kept in the bounds: the shape's box moves in from any edge it crosses
  // (bounds smaller than the shape keep its top left).
  const int32_t left = std::clamp(x - originX, boundLeft, std::max(boundLeft, boundRight - width));
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires.
  const int32_t top = std::clamp(y - originY, boundTop, std::max(boundTop, boundBottom - height));
  DrawingContext context;
  context.zoom = zoom;
  context.rotation = rotation;
  context.picture = picture;
  DrawnRect drawn = DrawScaled(*shapes, shape, zoom - 1, left, top, width, height, context);
  if (drawn.Empty()) return drawn;

  // The vertical centre uses the width as well, so the icon sits in the square at the top of the
  // shape. A width of 40 gives a centre 20 pixels in and 20 down, and a box of 24.
  const int32_t cx = left + width / 2, cy = top + width / 2, box = width * kBalloonIconShare / 100;
  if (SpriteDraw* icons = art.BalloonIconSprites(balloon.sprite)) {
    const int32_t frames = std::max(balloon.frames, 1);
    // Icon frames are grouped by zoom, the smallest first. With 4 frames per zoom, zoom 2 and
    // balloon frame 1 give frame 5.
    drawn.Union(DrawFitted(*icons, balloon.sprite, (zoom - 1) * frames + BalloonFrame(balloon), cx, cy, box, context));
  }
  if (balloon.crossedOutSprite != 0)
    if (SpriteDraw* cross = art.BalloonIconSprites(balloon.crossedOutSprite)) {
      // The sprite's frames are split evenly over three zooms and the first of the zoom's group is
      // used: 9 frames at zoom 3 give frame 6. Being drawn after the icon, it lies on top.
      const int32_t frames = std::max(cross->FrameCount(balloon.crossedOutSprite) / 3, 1);
      drawn.Union(DrawFitted(*cross, balloon.crossedOutSprite, (zoom - 1) * frames, cx, cy, box, context));
    }
  return drawn;
}

// Takes the head bone's position through the people-to-device transform and then the device's
// projection, so the camera must already be placed for the current view. x and y are set only on
// success, with fractions cut off.
bool BalloonPainter::HeadOnScreen(HouseViewPeople& people, cXPerson& person, int32_t& x, int32_t& y) {
  iCharacterBody* body = person.Animator().GetBody();
  float head[3] = {0, 0, 0};
  if (body == nullptr || !people.IsReady() || !body->BonePosition(HeadArrow::kBone, head)) return false;
  float sx = 0, sy = 0;
  int32_t depth = 0;
  if (!people.Device().ProjectPoint(TransformPoint3({head[0], head[1], head[2]}, people.PeopleToDevice()), sx, sy,
                                    depth))
    return false;
  x = static_cast<int32_t>(sx);
  y = static_cast<int32_t>(sy);
  return true;
}

}  // namespace tova
