/*
 * Measures how far the device's 3D projection strays from the 2D tile formula, and its depths from
 * those of the sprite lookup tables. For each zoom and rotation it places the camera at several
 * scrolls, projects lot corners and tile middles, and gathers the misses and the largest depth gap
 * in one row. A finished run gives 12 rows; an empty result means that the picture, device or
 * viewport could not be set up.
 */
#include "houseview/PeopleDepthCheck.h"

#include <algorithm>
#include <cmath>

#include "houseview/AnimDeviceSub.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/ZBufferLookup.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/WorldTypes.h"

namespace tova {

namespace {

// The view's 2D projection of a lot point (sixteenths of a tile, turned),
// relative to the scroll, on flat ground.
class DepthCheckView : public iViewProjection {
 public:
  int32_t rotation = 0;
  int32_t GetRotation() const override { return rotation; }
  int32_t GetWorldSize() const override { return cAnimDeviceSub::kLotSide; }
  void WorldToScreen(float x, float y, int32_t level, int32_t zoom, int32_t& sx, int32_t& sy) const override {
    // Dividing by 16 turns sixteenths into tiles: x = 24, y = 8 at zoom 1 gives sx = 16 * 16 / 16
    // = 16 and, on level 1, sy = 32 * 8 / 16 = 16.
    sx = static_cast<int32_t>(std::lround((x - y) * static_cast<float>(8 << zoom) / 16));
    sy = static_cast<int32_t>(std::lround((x + y) * static_cast<float>(4 << zoom) / 16)) -
         ZBufferLookup::GetStoreyHeight(zoom) * (level - 1);
  }
};

}  // namespace

std::vector<PeopleDepthCheckRow> RunPeopleDepthCheck(int32_t width, int32_t height) {
  std::vector<PeopleDepthCheckRow> rows;
  cGZBuffer picture;
  if (!picture.Init(width, height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain)) return rows;
  cAnimDeviceSub device;
  device.SetDebugOutput([](const std::string&) {});
  if (device.InitShared(picture) != 0) return rows;
  device.SetUpLights(cRZRect{0, 0, width, height});
  if (device.GetViewport() == nullptr) return rows;

  static constexpr int32_t kScrolls[][2] = {{0, 0}, {-300, 40}, {128, -520}, {37, 11}, {-1024, -2048}};
  static constexpr int32_t kCorners[] = {0, 1, 5, 17, 32, 40, 63, 64};
  DepthCheckView view;
  ZBufferLookup lookup;
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    // The tables belong to one zoom, so they are rebuilt before any sprite of that zoom refers to
    // them.
    lookup.Build(device, zoom);
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      PeopleDepthCheckRow row;
      row.zoom = zoom;
      row.rotation = rotation;
      view.rotation = rotation;
      for (const auto& scroll : kScrolls) {
        device.PlaceCamera(zoom, scroll[0], scroll[1], rotation);
        for (int32_t level = 1; level <= 2; ++level)
          for (int32_t cx : kCorners)
            for (int32_t cy : kCorners) {
              // A side has one more corner than it has tiles, hence the + 1 in the size of the
              // turned grid.
              const GridPoint turned = RotateGridCoords(cx, cy, rotation, cAnimDeviceSub::kLotSide + 1);
              const float px = static_cast<float>((turned.x - turned.y) * (8 << zoom) + scroll[0]);
              const float py = static_cast<float>((turned.x + turned.y) * (4 << zoom) + scroll[1] -
                                                  ZBufferLookup::GetStoreyHeight(zoom) * (level - 1));
              float sx = 0, sy = 0;
              int32_t depth = 0;
              ++row.corners;
              // A corner that fails to project counts as off, like one that lands a hundredth of a
              // pixel or more away on either axis.
              if (!device.ProjectPoint(cAnimDeviceSub::LotToWorld(static_cast<float>(cx), static_cast<float>(cy), level),
                                       sx, sy, depth) ||
                  std::fabs(sx - px) >= 0.01f || std::fabs(sy - py) >= 0.01f)
                ++row.off;
              // Corners on the far edges have no tile beyond them to stand a sprite on.
              if (cx == cAnimDeviceSub::kLotSide || cy == cAnimDeviceSub::kLotSide) continue;

              // A marker on the middle of the tile and a sprite standing there.
              SpriteDrawInfo info;
              info.view = &view;
              info.zTables = &lookup;
              info.zoom = zoom;
              // Both name the same spot in different units: for tile 5, 5 * 16 + 8 = 88 sixteenths
              // here and 5.5 tiles for the marker.
              info.Place(static_cast<float>(cx) * 16 + 8, static_cast<float>(cy) * 16 + 8, level, 0);
              const Vector3 marker = cAnimDeviceSub::LotToWorld(static_cast<float>(cx) + 0.5f,
                                                                static_cast<float>(cy) + 0.5f, level);
              if (!device.ProjectPoint(marker, sx, sy, depth)) {
                // Records the largest 16-bit value, so that a failed projection cannot pass for a
                // small gap.
                row.depthMax = std::max(row.depthMax, 65535);
                continue;
              }
              row.depthMax = std::max(row.depthMax, std::abs(depth - ZLookupBase(info, info.baseRow)));
            }
      }
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace tova
