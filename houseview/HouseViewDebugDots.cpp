// The console's debugging dots over the people: where the selected person's
// route goes, and where each person's origin stands.
#include <algorithm>
#include <numbers>

#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/PoseMatrix.h"
#include "simulation/people/cXPerson.h"
#include "ui/graphics/cGZBuffer.h"

namespace tova {

namespace {

// Red, green and blue in turn along a route; origins in yellow.
constexpr uint8_t kRouteColours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 96, 255}};
constexpr uint8_t kOriginColour[3] = {255, 255, 0};

}  // namespace

// Plots straight into the colour picture with no depth test, so a dot shows even where a wall or a
// body stands in front of its point. Returns the number of dots that touched the picture, routes
// and origins together.
int32_t HouseViewPeople::DrawDebugDots(HouseViewer& viewer, std::vector<uint16_t>& colour, ObjectModule& module,
                                       bool routes, bool origins) {
  // Cleared before the checks, so a refused call leaves both counts at zero and not at the last
  // frame's numbers.
  mRouteDotsDrawn = mOriginDotsDrawn = 0;
  const int32_t width = viewer.Width(), height = viewer.Height();
  if (mViewer != &viewer || colour.size() != static_cast<size_t>(width) * static_cast<size_t>(height) ||
      (!routes && !origins))
    return 0;
  // A dot grows with the zoom: 5, 7 and 9 pixels across.
  const int32_t half = std::clamp(viewer.GetZoom(), 1, 3) + 1;
  // One rotation step is a quarter turn: rotation 3 gives one and a half pi.
  const float turn = static_cast<float>(viewer.GetRotation()) * std::numbers::pi_v<float> * 0.5f;
  // A point in sixteenths on a storey, as the people's placement puts it.
  auto dot = [&](float x, float y, int32_t level, const uint8_t (&rgb)[3], int32_t& drawn) {
    // Storeys count from 1: level 1 adds no height, level 2 adds one storey, and level 0 is
    // treated as level 1.
    const float at[3] = {x * PersonAnimator::kFinePerUnit,
                         AltitudeAt(x, y) * PersonAnimator::kAltitudeScale +
                             static_cast<float>(std::max(level, 1) - 1) * LevelHeight(),
                         y * PersonAnimator::kFinePerUnit};
    float world[3] = {};
    // WorldToScreen expects points in the frame turned with the view and undoes the turn itself,
    // so the turn has to be put in here first.
    PoseMatrix::TurnY(turn).Apply(at, world);
    float screen[3] = {};
    WorldToScreen(world, screen);
    const auto cx = static_cast<int32_t>(screen[0]), cy = static_cast<int32_t>(screen[1]);
    // Only a dot wholly outside is dropped. With half at 2, a centre at x = -2 still paints column
    // 0, and the loops below clip the rest.
    if (cx + half < 0 || cy + half < 0 || cx - half >= width || cy - half >= height) return;
    const auto pixel = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, rgb[0], rgb[1], rgb[2]));
    for (int32_t py = std::max(cy - half, 0); py <= std::min(cy + half, height - 1); ++py)
      for (int32_t px = std::max(cx - half, 0); px <= std::min(cx + half, width - 1); ++px)
        colour[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)] = pixel;
    ++drawn;
  };
  for (cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (!o->IsPerson() || std::max(o->GetLevel(), 1) > viewer.GetLevel()) continue;
    const FinePoint stands = o->GetPosition();
    if (stands.x < 0 || stands.y < 0) continue;
    if (routes && o == module.GetSelectedPerson()) {
      // The colours repeat after three points, so the fourth is red again.
      const std::vector<PathPoint>& points = static_cast<cXPerson*>(o)->PathPoints();
      for (size_t i = 0; i < points.size(); ++i)
        dot(static_cast<float>(points[i].x), static_cast<float>(points[i].y), o->GetLevel(), kRouteColours[i % 3],
            mRouteDotsDrawn);
    }
    if (origins) dot(static_cast<float>(stands.x), static_cast<float>(stands.y), o->GetLevel(), kOriginColour, mOriginDotsDrawn);
  }
  return mRouteDotsDrawn + mOriginDotsDrawn;
}

}  // namespace tova
