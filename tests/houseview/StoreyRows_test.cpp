/*
 * Checks which draw calls a row of tiles on a storey turns into, and in what order. The fixture's
 * context points at a small world, a pattern catalogue and one recorder that both supplies the
 * objects and writes each draw down as a line of text. A test fills world cells, changes the
 * settings, draws a row and compares the lines. Further tests take the helpers by themselves: the
 * light offsets of a tile, the ground heights per screen row, the storey of a point and the
 * blending of a floor shadow into the picture.
 */
#include "houseview/StoreyRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/RoomManager.h"
#include "houseview/BlendTables.h"
#include "houseview/CutawayMask.h"
#include "houseview/FloorShadowApply.h"
#include "houseview/FloorShadowMgr.h"
#include "houseview/PatternCatalog.h"
#include "houseview/SpriteCache.h"
#include "houseview/TileLightEntry.h"
#include "support/TempFolder.h"
#include "tests/houseview/PatternFixture.h"
#include "world/LotWorld.h"
#include "world/cRotatableWorld.h"

namespace {

using tova::FloorHalf;
using tova::RowObject;
using tova::RowRequest;
using tova::SpriteDrawInfo;
using tova::StoreyRowDrawer;
using tova::TileLightEntry;

// Each draw a row makes, as a line.
class RecordingRowDraws : public tova::iRowDraws, public tova::iRowObjects {
 public:
  // The half is named just for a split tile, so a tile drawn whole and one drawn as two halves
  // give different lines. An empty light place prints as 127.
  void DrawFloor(tova::SpriteCache&, int32_t sprite, int32_t frame, const SpriteDrawInfo& info, const TileLight& l,
                 const FloorHalf& half) override {
    std::string line = "floor " + std::to_string(sprite) + " frame " + std::to_string(frame) + " at " +
                       std::to_string(info.screenX) + "," + std::to_string(info.screenY) + " lights";
    for (int i = 0; i < 4; ++i) line += " " + std::to_string(l.offset[i]);
    if (half.diagonal) line += " half " + std::to_string(half.half);
    lines.push_back(line);
  }
  void DrawTerrain(TileLocation t, const SpriteDrawInfo&, bool mapTile) override {
    lines.push_back(std::string(mapTile ? "map" : "terrain") + " " + std::to_string(t.x) + "," + std::to_string(t.y));
  }
  // The image is known in the line by its width alone, so a test that must tell shadows apart
  // gives them different widths.
  void DrawFloorShadow(const tova::MaskImage& image, int32_t x, int32_t y, int32_t level) override {
    lines.push_back("shadow width " + std::to_string(image.width) + " at " + std::to_string(x) + "," +
                    std::to_string(y) + " level " + std::to_string(level));
  }
  void DrawLevelGrid(tova::SpriteCache&, int32_t sprite, const SpriteDrawInfo& info) override {
    lines.push_back("grid " + std::to_string(sprite) + " at " + std::to_string(info.screenX) + "," +
                    std::to_string(info.screenY));
  }
  // Objects that share an id form one chain, handed out in list order. A world cell holds the id,
  // so a cell set to 1 brings along the objects of id 1.
  void GetChain(int32_t id, std::vector<RowObject>& out) override {
    for (const RowObject& o : objects)
      if (o.id == id) out.push_back(o);
  }
  void DrawObject(const RowObject& o, SpriteDrawInfo&, bool cut) override {
    lines.push_back("object " + std::to_string(o.id) + (cut ? " cut" : ""));
  }
  std::vector<std::string> lines;
  std::vector<RowObject> objects;
};

class StoreyRowsTest : public ::testing::Test {
 protected:
  // The pattern files must be written before the catalogue loads them. Terrain is switched off so
  // that rows give floor, pool and object lines alone; the ground test switches it on again.
  void SetUp() override {
    tova_test::WritePatternRoot(root.path());
    catalog.Load(root.path());
    context.world = &world;
    context.floorCatalog = &catalog;
    context.draws = &draws;
    // The recorder is also the source of objects, so a test sets draws.objects and reads
    // draws.lines.
    context.objects = &draws;
    context.settings.terrain = false;
  }
  // A row runs along x from the given tile, with the first tile at screen 100,50 and each next one
  // 32 to the right: the third is at 164,50.
  RowRequest Row(int x, int y, int level, int count = 1) {
    RowRequest row;
    row.first = TileLocation::At(x, y, level);
    row.count = count;
    row.dx = 1;
    row.dy = 0;
    row.screenX = 100;
    row.screenY = 50;
    row.screenStepX = 32;
    row.level = level;
    return row;
  }
  tova_test::TempFolder root;
  tova::FloorCatalog catalog;
  cFixedWorld world{16};
  RecordingRowDraws draws;
  tova::RowContext context;
};

// At zoom 2 the sprite is the pattern number plus 256, so floors 2 and 1 become 258 and 257. The
// row is three tiles long, but (5, 3) has no floor and leaves no line.
TEST_F(StoreyRowsTest, FloorsOfAnUpperStoreyWithTheirLamps) {
  world.Floors(2)->At(3, 3) = 2;
  world.Floors(2)->At(4, 3) = 1;
  world.LightTable(2)->At(3, 3) = TileLight{{1, 0, kNoLight, kNoLight}};
  context.settings.zoom = 2;
  StoreyRowDrawer(context).DrawRow(Row(3, 3, 2, 3));
  EXPECT_EQ(draws.lines, (std::vector<std::string>{"floor 258 frame 0 at 100,50 lights 1 0 127 127",
                                                   "floor 257 frame 0 at 132,50 lights 127 127 127 127"}));
}

TEST_F(StoreyRowsTest, SplitTileHalvesKeepTheLampsOfTheirOwnRoom) {
  cLotWorld lot(world);
  tova::LotServices services;
  services.world = &lot;
  tova::RoomManager rooms(services);
  context.rooms = &rooms;
  // Tile (5, 5) split by a 0x10 diagonal: half 0 in room 10 with floor 2,
  // half 1 in room 11 with floor 3; a lamp of room 10 at (3, 5) and one of
  // room 11 at (7, 5) both reach it.
  world.Floors(2)->At(5, 5) = 255;
  // The wall cell carries the floors of the halves here: paper1 is drawn on half 0 and style1 on
  // half 1.
  WallCell& cell = world.Walls(2)->At(5, 5);
  cell.mask = kWallDiag16;
  cell.paper1 = 2;
  cell.style1 = 3;
  rooms.GetOrCreateRoom(10);
  rooms.GetOrCreateRoom(11);
  rooms.AddSplitTile(TileLocation::At(5, 5, 2), 10, 4);
  rooms.AddSplitTile(TileLocation::At(5, 5, 2), 11, 2);
  // A lamp belongs to the room its own tile lies in, so the rooms are set at the two lamps' tiles.
  world.Rooms(2)->At(3, 5) = 10;
  world.Rooms(2)->At(7, 5) = 11;
  // A lamp stands at the tile minus its offset: 2,0 from (5, 5) is (3, 5) in room 10, and -2,0 is
  // (7, 5) in room 11. Each half drops the other room's lamp, and for half 1 the lamp that stays
  // moves up to the first place.
  world.LightTable(2)->At(5, 5) = TileLight{{2, 0, -2, 0}};
  StoreyRowDrawer(context).DrawRow(Row(5, 5, 2));
  EXPECT_EQ(draws.lines, (std::vector<std::string>{"floor 2 frame 0 at 100,50 lights 2 0 127 127 half 0",
                                                   "floor 3 frame 0 at 100,50 lights -2 0 127 127 half 1"}));
}

// The wall cell has a diagonal but no patterns of its own, so both halves fall back to the tile's
// floor 3. They are still drawn as two halves.
TEST_F(StoreyRowsTest, SplitTileWithoutHalfPatternsUsesTheTilesOnBothHalves) {
  world.Floors(2)->At(5, 5) = 3;
  world.Walls(2)->At(5, 5).mask = kWallDiag32;
  StoreyRowDrawer(context).DrawRow(Row(5, 5, 2));
  EXPECT_EQ(draws.lines, (std::vector<std::string>{"floor 3 frame 0 at 100,50 lights 127 127 127 127 half 0",
                                                   "floor 3 frame 0 at 100,50 lights 127 127 127 127 half 1"}));
}

TEST_F(StoreyRowsTest, TheLevelGridOutlinesTheFlaggedCellsWithoutAFloor) {
  for (int x = 2; x <= 4; ++x) world.Flags(2)->At(x, 6) = 0x01;
  world.Floors(2)->At(4, 6) = 1;  // a floor hides the grid
  context.settings.levelGrid = true;
  context.settings.viewLevel = 2;
  context.settings.zoom = 3;
  // The row starts one tile before the flagged cells: (1, 6) leaves no line, (2, 6) and (3, 6) get
  // the grid, and (4, 6) gets its floor instead.
  StoreyRowDrawer(context).DrawRow(Row(1, 6, 2, 4));
  EXPECT_EQ(draws.lines, (std::vector<std::string>{"grid 513 at 132,50", "grid 513 at 164,50",
                                                   "floor 513 frame 0 at 196,50 lights 127 127 127 127"}));
  draws.lines.clear();
  context.settings.gridHidden = true;
  StoreyRowDrawer(context).DrawRow(Row(2, 6, 2, 1));
  EXPECT_TRUE(draws.lines.empty());
  // Shown again, so that the next empty result can come from the view level alone.
  context.settings.gridHidden = false;
  context.settings.viewLevel = 1;  // only on the view's own level
  StoreyRowDrawer(context).DrawRow(Row(2, 6, 2, 1));
  EXPECT_TRUE(draws.lines.empty());
}

TEST_F(StoreyRowsTest, PoolsWithEdgesAndOverlaps) {
  cPoolLayer* pool = world.GetPoolLayer();
  ASSERT_NE(pool, nullptr);
  // The far corner is not part of the rectangle: 4 to 8 covers tiles 4 to 7 each way.
  pool->AddPoolRect(TileRect{TileLocation::At(4, 4, 1), 8, 8});  // 4 x 4
  pool->RemovePoolTile(TileLocation::At(5, 5, 1));                // an inner corner around it
  pool->At(10, 10) = kPoolMarkCell;
  StoreyRowDrawer drawer(context);
  drawer.DrawRow(Row(4, 4, 1));
  drawer.DrawRow(Row(10, 10, 1));
  drawer.DrawRow(Row(6, 6, 1));
  const std::string unlit = " frame 0 at 100,50 lights 127 127 127 127";
  // (4, 4): links to (5, 4) and (4, 5) (0x08 | 0x04: sprite 12 + 16 + 1008)
  // and the missing (5, 5) as its inner corner 0x04; (10, 10) the tool's
  // mark; (6, 6) all four links and the corner 0x01 at (5, 5).
  EXPECT_EQ(draws.lines, (std::vector<std::string>{
                             "floor " + std::to_string(12 + 16 + 1008) + unlit,
                             "floor " + std::to_string(4 + 1068 + 2) + unlit,
                             "floor " + std::to_string(256 - 244) + unlit,
                             "floor " + std::to_string(15 + 16 + 1008) + unlit,
                             "floor " + std::to_string(4 + 1068) + unlit}));
  // The pool pass draws the same pieces for every pool tile.
  draws.lines.clear();
  int placed = 0;
  tova::DrawPools(context, [&](TileLocation, SpriteDrawInfo&) { ++placed; });
  // The 4 x 4 rectangle less the removed tile is 15, and the marked cell at (10, 10) is placed as
  // well.
  EXPECT_EQ(placed, 15 + 1);
}

// At every rotation a pool cell's piece names the sides of the view on
// which pool lies (0x01 y - 1, 0x02 x - 1, 0x04 y + 1, 0x08 x + 1 in view
// tiles), and each inner corner it adds lies between two of those sides.
TEST_F(StoreyRowsTest, PoolPiecesTurnWithTheView) {
  // Hides the fixture's world of the same name, so the context has to be pointed at this one
  // before a row is drawn.
  cRotatableWorld world(16);  // keeps the view rotation
  context.world = &world;
  cPoolLayer* pool = world.GetPoolLayer();
  pool->AddPoolRect(TileRect{TileLocation::At(4, 4, 1), 8, 7});  // 4 x 3
  pool->RemovePoolTile(TileLocation::At(6, 5, 1));                // inner corners around it
  // Entry k is the step to the neighbour that bit 1 << k stands for, so the order must match the
  // bits: 0x01 is y - 1 and 0x08 is x + 1.
  const int kOffsets[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
  const int cellBase = StoreyRowDrawer::PoolCellSprite(1, 0), cornerBase = StoreyRowDrawer::PoolOverlapSprite(1, 0);
  for (int rotation = 0; rotation < 4; ++rotation) {
    world.SetRotation(rotation, false);
    // The world and the settings each hold the rotation, and both have to be set to the same turn
    // before drawing.
    context.settings.rotation = rotation;
    int corners = 0;
    for (int wx = 4; wx <= 7; ++wx)
      for (int wy = 4; wy <= 6; ++wy) {
        if (wx == 6 && wy == 5) continue;
        // The loops walk world tiles, but rows are drawn in view tiles, so each tile is turned
        // first.
        const TileLocation view = world.WorldToView(TileLocation::At(wx, wy, 1));
        draws.lines.clear();
        StoreyRowDrawer(context).DrawRow(Row(view.x, view.y, 1));
        ASSERT_FALSE(draws.lines.empty());
        // Six characters skip "floor ", and the number ends at the next space. What is left above
        // the sprite for no sides is the four side bits.
        const int sides = std::stoi(draws.lines[0].substr(6)) - cellBase;
        ASSERT_TRUE(sides >= 0 && sides < 16) << draws.lines[0];
        for (int k = 0; k < 4; ++k) {
          const bool pooled = world.HasPoolAtView(TileLocation::At(view.x + kOffsets[k][0], view.y + kOffsets[k][1], 1));
          EXPECT_EQ((sides >> k) & 1, pooled ? 1 : 0) << "rotation " << rotation << " tile " << wx << "," << wy
                                                      << " side " << k;
        }
        for (size_t i = 1; i < draws.lines.size(); ++i) {
          const int corner = std::stoi(draws.lines[i].substr(6)) - cornerBase;
          ASSERT_TRUE(corner >= 0 && corner < 4) << draws.lines[i];
          // Corner k lies between sides k and k + 1, with corner 3 wrapping round to sides 3 and
          // 0. An inner corner makes sense just where pool lies on both.
          EXPECT_EQ(sides & (1 << corner), 1 << corner) << "rotation " << rotation;
          EXPECT_EQ(sides & (1 << ((corner + 1) & 3)), 1 << ((corner + 1) & 3)) << "rotation " << rotation;
          ++corners;
        }
      }
    // The removed tile has four diagonal neighbours, (5, 4), (7, 4), (5, 6) and (7, 6), and each
    // shows one inner corner towards it. Turning the view must neither lose nor add one.
    EXPECT_EQ(corners, 4) << "rotation " << rotation;
  }
}

TEST_F(StoreyRowsTest, FloorShadowUnderAnObjectIsTurnedOnce) {
  tova::FloorShadowMgr* shadows = catalog.GetFloorShadowMgr(1);
  ASSERT_NE(shadows, nullptr);
  // Distinct images for mask 2 (mask 1 seen under rotation 1) and mask 4
  // (what turning it twice would give).
  shadows->Insert(2, tova::MaskImage{std::vector<uint8_t>(2, 0), 2, 1});
  // If the mask were turned twice, the shadow line would name width 4 instead of 2.
  shadows->Insert(4, tova::MaskImage{std::vector<uint8_t>(4, 0), 4, 1});
  world.Objects(1)->At(5, 5) = 1;
  RowObject chair;
  chair.id = 1;
  chair.shadowMask = 1;
  chair.shadowDarkness = 40;
  chair.viewTile = TileLocation::At(5, 5, 1);
  RowObject hidden = chair;
  hidden.hidden = true;
  hidden.shadowMask = 4;
  // The hidden object comes first in the chain, so the shadow has to be found past it. Both are
  // still handed to DrawObject, which is why "object 1" stands twice; the hidden one merely casts
  // no shadow.
  draws.objects = {hidden, chair};
  context.settings.rotation = 1;
  context.settings.fullBright = true;
  StoreyRowDrawer(context).DrawRow(Row(5, 5, 1));
  EXPECT_EQ(draws.lines, (std::vector<std::string>{"shadow width 2 at 100,50 level 40", "object 1", "object 1"}));
  // With the switch off: the objects, no shadow.
  draws.lines.clear();
  context.settings.objectShadows = false;
  StoreyRowDrawer(context).DrawRow(Row(5, 5, 1));
  EXPECT_EQ(draws.lines, (std::vector<std::string>{"object 1", "object 1"}));
}

// A tile flagged 0x20 loses its floor and its object while the cutaway is on, and the override
// brings both back. Tile (0, 4) is on the world's border: its floor is drawn, but the object
// standing there is not.
TEST_F(StoreyRowsTest, CutAwayTilesAreSkippedAndBorderObjectsLeftOut) {
  world.Floors(2)->At(3, 3) = 1;
  world.Flags(2)->At(3, 3) = 0x20;
  world.Objects(2)->At(3, 3) = 1;
  RowObject lamp;
  lamp.id = 1;
  lamp.viewTile = TileLocation::At(3, 3, 2);
  RowObject edge;
  edge.id = 2;
  edge.viewTile = TileLocation::At(0, 4, 2);
  draws.objects = {lamp, edge};
  world.Objects(2)->At(0, 4) = 2;
  world.Floors(2)->At(0, 4) = 1;
  context.settings.cutaway = true;
  StoreyRowDrawer(context).DrawRow(Row(3, 3, 2));
  EXPECT_TRUE(draws.lines.empty());
  context.settings.cutawayOverride = true;
  StoreyRowDrawer(context).DrawRow(Row(3, 3, 2));
  EXPECT_EQ(draws.lines.size(), 2u);
  draws.lines.clear();
  StoreyRowDrawer(context).DrawRow(Row(0, 4, 2));
  EXPECT_EQ(draws.lines, (std::vector<std::string>{"floor 1 frame 0 at 100,50 lights 127 127 127 127"}));
}

TEST_F(StoreyRowsTest, WallObjectsAreCutByTheMaskInFrontOfTheirWall) {
  tova::CutawayMask mask;
  mask.Set(4, 5);  // the tile across side 1 of (5, 5)
  context.cutaway = &mask;
  context.settings.viewLevel = 1;
  RowObject picture;
  picture.wallMounted = true;
  picture.wallSide = kWallSide1;
  picture.viewTile = TileLocation::At(5, 5, 1);
  // Made once, before the settings change below: the drawer must read the context as it stands at
  // each call.
  StoreyRowDrawer drawer(context);
  EXPECT_FALSE(drawer.IsObjectCut(picture));  // walls not cut
  context.settings.wallsCut = true;
  EXPECT_TRUE(drawer.IsObjectCut(picture));
  // The mask holds the tile across side 1 alone, so a picture on side 4 of the same tile stays.
  picture.wallSide = kWallSide4;
  EXPECT_FALSE(drawer.IsObjectCut(picture));
  // With the walls down the mask no longer matters: the picture on side 4 is cut too. A shown
  // roof, below, overrides both settings.
  context.settings.wallsDown = true;
  EXPECT_TRUE(drawer.IsObjectCut(picture));
  context.settings.roofShown = true;
  EXPECT_FALSE(drawer.IsObjectCut(picture));
  context.settings.roofShown = false;
  picture.viewTile.level = 2;  // not on the view's level
  EXPECT_FALSE(drawer.IsObjectCut(picture));
  picture.viewTile.level = 1;
  picture.wallMounted = false;
  EXPECT_FALSE(drawer.IsObjectCut(picture));
}

// Tile (3, 4) has floor on all sides, so the terrain under it is left out, while (2, 4) on the
// edge of the block needs both. No floor was laid at (10, 4); lying beside the pool, it gets floor
// 1 over its terrain.
TEST_F(StoreyRowsTest, GroundRowsSkipTerrainUnderClosedFloorsAndFloorBesidePools) {
  context.settings.terrain = true;
  for (int x = 2; x <= 6; ++x)
    for (int y = 2; y <= 6; ++y) world.Floors(1)->At(x, y) = 2;
  world.GetPoolLayer()->AddPoolTile(TileLocation::At(9, 4, 1));
  tova::GroundRowDrawer ground(context);
  ground.DrawRow(Row(2, 4, 1, 2));  // (2, 4) is on the floor's edge, (3, 4) closed in
  ground.DrawRow(Row(10, 4, 1));    // beside the pool at (9, 4)
  EXPECT_EQ(draws.lines, (std::vector<std::string>{
                             "terrain 2,4", "floor 2 frame 0 at 100,50 lights 127 127 127 127",
                             "floor 2 frame 0 at 132,50 lights 127 127 127 127", "terrain 10,4",
                             "floor 1 frame 0 at 100,50 lights 127 127 127 127"}));
}

// One quarter turn takes an offset (x, y) to (-y, x), two to (-x, -y) and three to (y, -x), pair
// by pair. An empty place has to stay kNoLight rather than be negated, or it would turn into a
// lamp far away.
TEST(TileLightEntryOps, RotateDropAndTiles) {
  struct Case {
    int rotation;
    TileLight in, out;
  } cases[] = {
      {0, {{1, 2, 3, 4}}, {{1, 2, 3, 4}}},
      {1, {{1, 2, 3, 4}}, {{-2, 1, -4, 3}}},
      {2, {{1, 2, kNoLight, kNoLight}}, {{-1, -2, kNoLight, kNoLight}}},
      {3, {{1, 2, 3, 4}}, {{2, -1, 4, -3}}},
      {1, kNoTileLight, kNoTileLight},
  };
  for (const Case& c : cases) {
    TileLight e = c.in;
    TileLightEntry::Rotate(e, c.rotation);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.offset[i], c.out.offset[i]) << c.rotation << " " << i;
  }
  TileLight two{{1, 2, 3, 4}};
  TileLocation a, b;
  // Lamps lie at the tile minus the offset: (10 - 1, 10 - 2) is (9, 8) and (10 - 3, 10 - 4) is (7,
  // 6). The return value is the number of lamps found.
  EXPECT_EQ(TileLightEntry::GetLightTiles(two, TileLocation::At(10, 10, 2), a, b), 2);
  EXPECT_EQ(a, TileLocation::At(9, 8, 2));
  EXPECT_EQ(b, TileLocation::At(7, 6, 2));
  TileLight first = two;
  // True drops the last lamp held, which is the second of two or the only one left. False drops
  // the first and moves the second up into its place.
  TileLightEntry::Drop(first, true);
  EXPECT_EQ(TileLightEntry::Count(first), 1);
  EXPECT_EQ(first.offset[0], 1);
  TileLight second = two;
  TileLightEntry::Drop(second, false);
  EXPECT_EQ(second.offset[0], 3);
  EXPECT_EQ(second.offset[1], 4);
  TileLightEntry::Drop(second, true);
  EXPECT_EQ(TileLightEntry::Count(second), 0);
}

TEST(RowGeometry, AltitudeBoundsAndLevelOfPoint) {
  cFixedWorld world(8);
  world.SetCornerHeight(3, 3, 20);
  uint8_t top[128], bottom[128];
  // Rows are numbered by x + y, so the raised corner reaches row 4 through tile (2, 2) and row 6
  // through (3, 3). Row 8 stays at 0, as tile (4, 4) does not touch it.
  tova::ScanRowAltitudes(world, top, bottom);
  EXPECT_EQ(top[4], 20);  // tile (2, 2) has corner (3, 3)
  EXPECT_EQ(top[6], 20);  // tile (3, 3)
  EXPECT_EQ(top[8], 0);
  EXPECT_EQ(bottom[6], 0);
  EXPECT_EQ(bottom[100], 64);  // no tiles on that row
  // With storeys 2.0 high over ground at 0, a height of 1.0 is on level 1 and 2.5 on level 2.
  // Exactly 4.0 already counts as the start of level 3.
  EXPECT_EQ(tova::LevelOfPoint(world, 5.5f, 5.5f, 1.0f, 2.0f), 1);
  EXPECT_EQ(tova::LevelOfPoint(world, 5.5f, 5.5f, 2.5f, 2.0f), 2);
  EXPECT_EQ(tova::LevelOfPoint(world, 5.5f, 5.5f, 4.0f, 2.0f), 3);
  // On the border: measured from the point's own height.
  EXPECT_EQ(tova::LevelOfPoint(world, 0.5f, 0.5f, 9.0f, 2.0f), 1);
}

}  // namespace

namespace {

TEST(FloorShadowApplyTest, DarkensBehindTheShadowInsideTheClip) {
  tova::FillShadeTables(2);
  std::vector<uint16_t> colour(4 * 2, 0xFFFF), depth(4 * 2, 100);
  depth[1] = 10;  // something nearer stands there
  // Four columns by two rows, but the clip ends before column 3, so the last pixel of each row
  // must stay as it was.
  tova::CompositionView view{colour.data(), 4, depth.data(), 4, {0, 0, 3, 2}};
  // Bytes: 0 (full shadow), 0 over the near pixel, 255 outside the diamond, 0 clipped.
  tova::MaskImage image{{0, 0, 255, 0, 128, 210, 0, 0}, 4, 2};
  // The shadow lies at depth 50: pixels at 100 are behind it and can darken, while the one at 10
  // is nearer and is kept. The level 40 is added to each image byte, and a lower sum means a
  // darker pixel: 40 at the first pixel, 168 at the one below it.
  tova::ApplyFloorShadow(view, image, 0, 0, 40, 50, nullptr);
  EXPECT_LT(colour[0], 0xFFFF);
  EXPECT_EQ(colour[1], 0xFFFF);  // in front of the shadow
  EXPECT_EQ(colour[2], 0xFFFF);  // 255: never
  EXPECT_EQ(colour[3], 0xFFFF);  // outside the clip
  EXPECT_LT(colour[4], 0xFFFF);  // 40 + 128 = 168: lighter than row 0
  // Shifting by 11 leaves the top five bits, one colour channel of a 16-bit pixel, so the
  // comparison is of brightness and not of mixed channels.
  EXPECT_GT(colour[4] >> 11, colour[0] >> 11);
  EXPECT_EQ(colour[5], 0xFFFF);  // 40 + 210 = 250: left alone
}

}  // namespace
