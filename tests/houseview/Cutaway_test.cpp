/*
 * Checks the cutaway on plain data, without a world or a view. A cCutawaySet holds picked room
 * ids, a map of rectangles answers for the rooms, and a CutawayScene carries the switches, the
 * person and the pointer; CutawayMask::Update turns these into 64 rows of 64 bits, one bit for
 * each cut tile. The tests then read single tiles, the number of cut tiles and the two signs of
 * change, Update's result and LevelsChanged. Probing for rooms and the wall rectangles are tested
 * apart, through static functions.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "houseview/CutawayMask.h"
#include "houseview/CutawaySet.h"

namespace {

using tova::CutawayMask;
using tova::CutawayScene;
using tova::cCutawaySet;

// Reads the ids by index, so a comparison checks their order too; index 0 is the newest.
std::vector<uint32_t> CutawayIds(const cCutawaySet& set) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < set.Size(); ++i) ids.push_back(set.GetId(i));
  return ids;
}

TEST(CutawaySet, KeepsTheThreeNewestFirst) {
  cCutawaySet set(3);
  // The fourth id pushes out the oldest: 5 goes and 8, 7, 6 stay.
  for (uint32_t id : {5u, 6u, 7u, 8u}) set.Insert(id);
  EXPECT_EQ(CutawayIds(set), (std::vector<uint32_t>{8, 7, 6}));
  set.Insert(7);  // already held: the order stays
  EXPECT_EQ(CutawayIds(set), (std::vector<uint32_t>{8, 7, 6}));
  cCutawaySet copy = set;
  copy.Insert(9);
  EXPECT_EQ(CutawayIds(copy), (std::vector<uint32_t>{9, 8, 7}));
  EXPECT_EQ(CutawayIds(set), (std::vector<uint32_t>{8, 7, 6}));
  set.Clear();
  EXPECT_EQ(set.Size(), 0);
}

// Rooms as rectangles of view tiles.
class CutawayRooms : public tova::iCutawayRooms {
 public:
  // Both corners belong to the room: x from 2 to 4 sets bits 2, 3 and 4, which is 0x1C in each
  // row. A second call with the same id adds tiles to the room but replaces its outdoors flag.
  void Add(int16_t id, int x0, int y0, int x1, int y1, bool outdoors) {
    Entry& e = rooms[id];
    e.outdoors = outdoors;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) e.mask[y] |= uint64_t{1} << x;
  }
  // The mask handed out points into the map's own entry, so it holds as long as that room does;
  // adding other rooms does not move it. For an unknown id both outputs stay untouched.
  bool GetRoomMask(int16_t id, const uint64_t*& mask, bool& outdoors) override {
    auto it = rooms.find(id);
    if (it == rooms.end()) return false;
    mask = it->second.mask;
    outdoors = it->second.outdoors;
    return true;
  }
  struct Entry {
    uint64_t mask[64] = {};
    bool outdoors = false;
  };
  std::map<int16_t, Entry> rooms;
};

// Counts over the whole 64 x 64 mask, not just the 16 x 16 lot, so a stray tile anywhere breaks an
// expected count.
int CutawayCount(const CutawayMask& mask) {
  int n = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) n += mask.Test(x, y) ? 1 : 0;
  return n;
}

class CutawayMaskTest : public ::testing::Test {
 protected:
  // The rooms do not overlap, so the tests can add up their sizes: 9, 4 and 1 tiles.
  void SetUp() override {
    rooms.Add(1, 2, 2, 4, 4, false);   // a 3 x 3 room
    rooms.Add(2, 6, 2, 7, 3, false);   // a 2 x 2 room
    rooms.Add(3, 0, 10, 0, 10, true);  // a tile of the outdoors
    scene.cutawayOn = true;
    scene.lotSize = 16;
  }
  CutawayRooms rooms;
  cCutawaySet set{3};
  CutawayMask mask;
  CutawayScene scene;
};

TEST_F(CutawayMaskTest, OffChangesNothing) {
  set.Insert(1);
  scene.cutawayOn = false;
  EXPECT_FALSE(mask.Update(true, set, rooms, scene));
  EXPECT_EQ(CutawayCount(mask), 0);
  EXPECT_FALSE(mask.LevelsChanged());
}

TEST_F(CutawayMaskTest, PickedRoomsAndAnUnchangedUpdate) {
  set.Insert(1);
  set.Insert(2);
  EXPECT_TRUE(mask.Update(true, set, rooms, scene));
  EXPECT_EQ(CutawayCount(mask), 9 + 4);
  EXPECT_TRUE(mask.Test(3, 3));
  EXPECT_TRUE(mask.Test(7, 3));
  EXPECT_EQ(mask.Focus(), 1);
  // Lowered by hand, so that the check after the second update shows whether that update raised it
  // again.
  mask.SetLevelsChanged(false);
  EXPECT_FALSE(mask.Update(true, set, rooms, scene));  // the same mask again
  EXPECT_FALSE(mask.LevelsChanged());
}

TEST_F(CutawayMaskTest, ChangesOutsideTheLotAreNotReported) {
  // Tile 40, 40 lies beyond the lot's 16 tiles: it enters the mask, yet neither sign of change is
  // given. The second callback sets row 5, column 9, which is inside, and both signs follow.
  scene.toolTiles = [](tova::CutawayBits& bits) { bits[40] |= uint64_t{1} << 40; };
  EXPECT_FALSE(mask.Update(true, set, rooms, scene));
  EXPECT_TRUE(mask.Test(40, 40));
  EXPECT_FALSE(mask.LevelsChanged());
  scene.toolTiles = [](tova::CutawayBits& bits) { bits[5] |= uint64_t{1} << 9; };
  EXPECT_TRUE(mask.Update(true, set, rooms, scene));
  EXPECT_TRUE(mask.LevelsChanged());
}

TEST_F(CutawayMaskTest, APersonsRoomInLiveMode) {
  scene.person = tova::CutawayPerson{3, 3, 1, true};
  EXPECT_FALSE(mask.Update(true, set, rooms, scene));  // not live mode
  scene.liveMode = true;
  EXPECT_TRUE(mask.Update(true, set, rooms, scene));
  EXPECT_EQ(CutawayCount(mask), 9);
  scene.person->room = 0xFFFB;  // not a room
  mask.Update(true, set, rooms, scene);
  EXPECT_EQ(CutawayCount(mask), 0);
}

TEST_F(CutawayMaskTest, OutdoorsPersonCutsAtMostFourTilesTowardsTheViewer) {
  scene.liveMode = true;
  scene.person = tova::CutawayPerson{0, 10, 3, true};
  // The person stands on room 3's single tile, which is also the line's first, so the total is 5
  // and not 6. Tile 5, 15 is still inside the lot: the limit of four steps ends the line there,
  // not the edge.
  mask.Update(true, set, rooms, scene);
  for (int i = 0; i <= 4; ++i) EXPECT_TRUE(mask.Test(i, 10 + i)) << i;
  EXPECT_FALSE(mask.Test(5, 15));
  EXPECT_EQ(CutawayCount(mask), 5);
  // Near the lot's edge the line is shorter, and never leaves 0..63.
  scene.person = tova::CutawayPerson{13, 12, 3, true};
  // From 13, 12 the line takes 14, 13 and 15, 14; the next column, 16, equals the lot size and is
  // outside.
  mask.Update(true, set, rooms, scene);
  EXPECT_TRUE(mask.Test(15, 14));
  EXPECT_FALSE(mask.Test(16, 15));
  scene.lotSize = 64;
  scene.person = tova::CutawayPerson{62, 61, 3, true};
  mask.Update(true, set, rooms, scene);
  EXPECT_TRUE(mask.Test(63, 62));
  EXPECT_EQ(CutawayCount(mask), 1 + 2);  // the room's tile and the line
  // Outside the usable lot: no line.
  scene.person = tova::CutawayPerson{0, 10, 3, false};
  mask.Update(true, set, rooms, scene);
  EXPECT_EQ(CutawayCount(mask), 1);
}

TEST_F(CutawayMaskTest, PointerLineOnlyWithAnOutdoorsRoom) {
  // The point is the line's far end, and the line runs four tiles back from it, to 5, 5. For 18,
  // 17 it runs back to 14, 13, of which just columns 14 and 15 are in the lot.
  scene.pointer = std::make_pair(9, 9);
  set.Insert(1);
  mask.Update(true, set, rooms, scene);
  EXPECT_EQ(CutawayCount(mask), 9);  // indoors: the pointer adds nothing
  set.Insert(3);
  mask.Update(true, set, rooms, scene);
  for (int i = 5; i <= 9; ++i) EXPECT_TRUE(mask.Test(i, i)) << i;
  scene.pointer = std::make_pair(18, 17);  // in front of the lot: the part inside
  mask.Update(true, set, rooms, scene);
  EXPECT_TRUE(mask.Test(14, 13));
  EXPECT_TRUE(mask.Test(15, 14));
  EXPECT_FALSE(mask.Test(16, 15));
}

TEST_F(CutawayMaskTest, ClearRedrawsEveryCutTile) {
  set.Insert(2);
  mask.Update(true, set, rooms, scene);
  // Lowered first, so that the last check sees Clear itself raise it.
  mask.SetLevelsChanged(false);
  std::vector<std::pair<int, int>> redrawn;
  mask.Clear([&](int x, int y) { redrawn.emplace_back(x, y); });
  EXPECT_EQ(redrawn.size(), 4u);
  EXPECT_EQ(CutawayCount(mask), 0);
  EXPECT_EQ(mask.Focus(), 0);
  EXPECT_TRUE(mask.LevelsChanged());
}

TEST(CutawayProbe, RoomsUnderThePointerAndFurtherDown) {
  cCutawaySet set(3);
  // Room 4 at the pointer, room 5 from 30 pixels down.
  auto roomAt = [](int32_t dy) -> std::optional<uint16_t> { return dy < 30 ? 4 : 5; };
  // Room 4 is met first and room 5 further down, so 5 becomes the newest and stands in front.
  EXPECT_TRUE(CutawayMask::ProbeRooms(roomAt, 16, 58, set));
  EXPECT_EQ(CutawayIds(set), (std::vector<uint32_t>{5, 4}));
  // Only probes below half a storey count.
  cCutawaySet near(3);
  EXPECT_TRUE(CutawayMask::ProbeRooms(roomAt, 16, 30, near));
  EXPECT_EQ(CutawayIds(near), (std::vector<uint32_t>{4}));
  // Outside the lot: nothing inserted, the caller clears.
  cCutawaySet none(3);
  EXPECT_FALSE(CutawayMask::ProbeRooms([](int32_t) { return std::optional<uint16_t>(); }, 16, 58, none));
  EXPECT_EQ(none.Size(), 0);
  // Ids from 0xFFFB on are not rooms.
  cCutawaySet invalid(3);
  // The invalid id at the pointer itself does not end the probing: room 7 below it is still found.
  CutawayMask::ProbeRooms([](int32_t dy) -> std::optional<uint16_t> { return dy == 0 ? 0xFFFC : 7; }, 16, 58, invalid);
  EXPECT_EQ(CutawayIds(invalid), (std::vector<uint32_t>{7}));
}

// The storey and the margin above it double with the zoom: 58 and 2, 116 and 4, 232 and 8. Side 32
// scales the same way, from 2 to 8 pixels either side of the middle. Side 4 has no width, and the
// storey does not enter its rectangle.
TEST(CutawayWallPieces, RectanglesPerSideAndZoom) {
  struct Case {
    int side, zoom, storey;
    tova::ScreenRect rect;
  } cases[] = {
      {1, 1, 58, {-17, 1 - 58 - 2, -1, 17}},
      {2, 1, 58, {-1, -58 - 2, 15, 16}},
      {16, 2, 116, {-33, 16 - 116 - 4, 31, 16}},
      {32, 3, 232, {-8, -232 - 8, 8, 64}},
      {32, 1, 58, {-2, -58 - 2, 2, 16}},
      {4, 2, 116, {0, -4, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CutawayMask::GetWallPieceRect(c.side, c.zoom, c.storey), c.rect) << c.side << " " << c.zoom;
}

}  // namespace
