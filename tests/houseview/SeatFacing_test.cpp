// Every seat of the data root is drawn facing the way its sitter faces:
// for each definition whose routing slots snap a person into it and turn
// them (chairs, sofas, benches, toilets, beds), at each of the four facings
// and four view turns, the picture the object drawer picks is read back
// into points above the floor (each pixel's place on the screen and its
// depth byte), the tall part of it (the back, the tank, the headboard)
// found, and the seat's front, from it towards the tile's middle, turned back into lot
// directions. It must be the grid direction the snap gives the sitter.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/DrawGroup.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/SlotDescriptor.h"
#include "gamedata/TilePosition.h"
#include "houseview/SpriteCache.h"
#include "houseview/Sprite2Walk.h"
#include "simulation/ObjectDrawing.h"
#include "simulation/PlacementPrimitives.h"
#include "support/CopyDataRoot.h"

namespace {

struct SeenPoint {
  double x, y, z;  // view tiles from the tile's top corner; z in tiles of height
};

constexpr int32_t kZoom = 3;

// The points of one baked frame, its anchor the tile's top corner: the
// screen gives x - y and x + y less the height, the depth byte the view
// depth, together the point (the inverse of the bake's projection).
void ReadFramePoints(const uint8_t* frame, int32_t size, std::vector<SeenPoint>& out) {
  ASSERT_GE(size, tova::kSprite2FrameHeader);
  const auto word = [&](int32_t at) { return static_cast<int16_t>(frame[at] | frame[at + 1] << 8); };
  const int32_t anchorY = word(12), anchorX = word(14);
  const double stepX = 8 << kZoom, stepY = 4 << kZoom, rise = stepY * std::sqrt(6.0);
  const double groundDepth = 3.0 * std::sqrt(6.0) / 4.0;  // view depth per tile along x + y
  const double span = 3 * std::sqrt(6.0) + 12;
  tova::ForEachSprite2FrameRun<tova::kSprite2DepthRuns>(frame, size, [&](const tova::Sprite2Run& run) {
    for (int32_t i = 0; i < run.count; ++i) {
      const uint8_t depth = run.payload[i * run.stride];
      const double a = run.column + i + 0.5 - anchorX, b = run.row + 0.5 - anchorY;
      // Depth below the tile centre's ground, in world units: -G s - 1.5 z + G.
      const double relative = (depth * span / 127 - 12 - span) / 4;
      const double z = (groundDepth - relative - groundDepth * b / stepY) / 6;
      const double s = (b + z * rise) / stepY;
      out.push_back({(s + a / stepX) / 2, (s - a / stepX) / 2, z});
    }
  });
}

// The lot direction of a view vector seen at `turns` quarter turns: the
// view turns the lot x towards y each quarter, so it is turned back.
void ViewToLot(double& x, double& y, int32_t turns) {
  for (int32_t t = 0; t < turns; ++t) {
    const double nx = y, ny = -x;
    x = nx, y = ny;
  }
}

// The grid direction (0, 2, 4, 6) a horizontal vector points in most.
int32_t GridDirectionOf(double x, double y) {
  if (std::fabs(x) >= std::fabs(y)) return x < 0 ? 0 : 4;
  return y > 0 ? 2 : 6;
}

// The drawn front: from the middle of the tall part (the points above
// three quarters of the picture's height) towards the middle of the tile.
int32_t DrawnFront(const std::vector<SeenPoint>& points, int32_t turns) {
  double top = 0;
  for (const SeenPoint& p : points) top = std::max(top, p.z);
  double hx = 0, hy = 0;
  int32_t high = 0;
  for (const SeenPoint& p : points)
    if (p.z > top * 0.75) hx += p.x, hy += p.y, ++high;
  if (high == 0) return -1;
  double x = 0.5 - hx / high, y = 0.5 - hy / high;
  ViewToLot(x, y, turns);
  return GridDirectionOf(x, y);
}

TEST(SeatFacing, EverySeatIsDrawnFacingTheWayItsSitterFacesAtEveryFacingAndTurn) {
  tova::ObjectFolder folder;
  folder.Init(tova_test::StarterDataRoot().string() + "/");
  std::map<std::string, std::unique_ptr<tova::SpriteCache>> caches;
  std::vector<std::string> seats;
  for (int i = 0; i < folder.GetDefinitionCount(); ++i) {
    tova::ObjectDefinition* definition = folder.GetDefinition(i);
    const tova::ObjectDefinitionRecord& record = definition->GetRecord();
    const int16_t slotId = record.Word(tova::ObjectDefinitionRecord::kSlotId);
    if (slotId == 0 || definition->GetOwnSource() == nullptr) continue;
    std::vector<tova::RoutingSlot> routing;
    tova::SlotLoader(definition->GetOwnSource()).Load(slotId, nullptr, &routing, nullptr);
    const tova::RoutingSlot* seat = nullptr;
    for (const tova::RoutingSlot& slot : routing)
      if (slot.target >= 0 && tova::SnapFacing(slot, 0) >= 0) seat = &slot;
    if (seat == nullptr) continue;
    SCOPED_TRACE(definition->GetName());
    seats.push_back(definition->GetName());
    const tova::DrawGroup* group = definition->GetDrawGroup(0);
    ASSERT_NE(group, nullptr) << "a seat with no picture";
    std::unique_ptr<tova::SpriteCache>& cache = caches[definition->GetFileName()];
    if (!cache)
      cache = std::make_unique<tova::SpriteCache>(
          (tova_test::StarterDataRoot() / "GameData/Objects" / (definition->GetFileName() + ".iff")).string());
    ASSERT_TRUE(cache->IsOpen());
    for (int32_t facing = 0; facing < 8; facing += 2)
      for (int32_t turns = 0; turns < 4; ++turns) {
        const tova::DrawGroupImage* image =
            group->FindImage(ObjectDrawer::ImageDirection(2 * turns, facing), kZoom);
        ASSERT_NE(image, nullptr) << "facing " << facing << " turn " << turns;
        std::vector<SeenPoint> points;
        for (const tova::DrawGroupSprite& s : image->sprites) {
          tova::SpriteCacheEntry* sprite = cache->Find(s.spriteId);
          ASSERT_NE(sprite, nullptr);
          int32_t size = 0;
          const uint8_t* frame = sprite->GetFrame(0, s.frame, &size);
          ASSERT_NE(frame, nullptr);
          ReadFramePoints(frame, size, points);
        }
        const int32_t sitter = tova::SnapFacing(*seat, facing);
        EXPECT_EQ(DrawnFront(points, turns), sitter)
            << "facing " << facing << ", view turned " << turns << ": drawn facing one way, the sitter another";
      }
  }
  ASSERT_FALSE(seats.empty()) << "the data root holds no seat";
}

}  // namespace
