/*
 * Tests how rooms are scored, lit, marked as changed and drawn, using fake lot services in place
 * of a running game. A test fills the fakes with tiles, walls and objects, has a room manager
 * score or refresh the rooms, and then reads the results from the room, the manager or the fakes.
 * The manager keeps pointers to the fixture's fakes, so a test may alter them between two passes.
 * Changes of light go out as commands, which a recorder collects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "LotFakes.h"
#include "gamedata/Commander.h"
#include "gamedata/RoomManager.h"
#include "gamedata/RoomScoreConstants.h"

using namespace tova;
using namespace tova_test;

namespace {

// Collects the ids of rooms announced as changed. It is not handed to the manager: constructing
// one is enough for commands to reach it, so where a test creates it decides which announcements
// are counted.
class CommandRecorder : public Commander {
 public:
  std::vector<intptr_t> roomChanges;
  int16_t DoCommand(int32_t command, intptr_t argument) override {
    // Just the low 16 bits of the command are compared; the argument is the room id.
    if (static_cast<int16_t>(command) == cmd::kRoomChanged) roomChanges.push_back(argument);
    return 0;
  }
};

class RoomsTest : public ::testing::Test {
 protected:
  // The score constants and the global file are shared by the whole process, so they are put back
  // before each test lest an earlier one change the expected scores.
  void SetUp() override {
    RoomScoreConstants::Instance().Reset();
    GlobalConstantsClient::SetGlobalFile(nullptr);
  }

  // Hands out addresses of the fixture's members. Assigning a fresh fake to a member, as the loops
  // below do, keeps these pointers valid.
  LotServices Services() { return LotServices{&world, &objects, &view, &lights, &simulator}; }

  // A row of n plain tiles on level 1 from (x0, y) on, assigned to the room.
  Room& MakeRoom(RoomManager& rooms, int16_t id, int n, int x0 = 2, int y = 2, bool floored = false) {
    // Rows wrap after 40 tiles: 45 tiles from (2, 2) fill x 2 to 41 in row 2 and x 2 to 6 in row
    // 3. The id goes into the world's tile map as well as the room's own list, so the two agree.
    // Rooms in one test need separate rows or columns, or the later one takes over the tiles in
    // the map.
    RoomTiles tiles;
    for (int i = 0; i < n; ++i) {
      const int x = x0 + i % 40, row = y + i / 40;
      tiles.push_back(RoomTile{static_cast<int8_t>(x), static_cast<int8_t>(row), 1});
      world.rooms[TileKey(TileLocation::At(x, row, 1))] = id;
      if (floored) world.floors[TileKey(TileLocation::At(x, row, 1))] = true;
    }
    Room& room = rooms.GetOrCreateRoom(id);
    room.AssignTiles(tiles);
    return room;
  }

  // Gives all six sides the same kind and covering; the flags say which walls the tile has.
  static LotWallSides Walls(int32_t flags, int32_t kind, bool covered) {
    LotWallSides w;
    w.flags = flags;
    for (int i = 0; i < 6; ++i) {
      w.kind[i] = kind;
      w.covered[i] = covered;
    }
    return w;
  }

  FakeLotWorld world;
  FakeLotObjects objects;
  FakeLotView view;
  FakeLotLights lights;
  FakeLotSimulator simulator;
};

TEST_F(RoomsTest, OneTileRoomClampsToMinus100) {
  RoomManager rooms(Services());
  Room& room = MakeRoom(rooms, 1, 1);
  // Four flag bits with kind 1 make four qualifying sides, none of them covered.
  world.walls[TileKey(TileLocation::At(2, 2, 1))] = Walls(1 | 2 | 4 | 8, 1, false);
  rooms.ScoreRooms(0);
  EXPECT_FALSE(room.IsOutdoors());
  EXPECT_EQ(room.GetQualifyingWallSides(), 4);
  EXPECT_EQ(room.GetCoveredWallSides(), 0);
  EXPECT_FLOAT_EQ(room.GetLight(), 0.0f);
  EXPECT_FLOAT_EQ(room.GetScore(), -100.0f);  // -40 - 40 + 0 - 20 + (-30 + 1) = -129
}

TEST_F(RoomsTest, AreaAndImpactTerms) {
  // No walls (wall term -40), every tile floored (0), light 0 (-20), one
  // object of impact 90 times the multiplier 10 over the effective area.
  const struct {
    int tiles;
    // The terms stand in the order wall, impact, light, area. Impact is 900 over the tile count
    // held between 10 and 45, so 9 tiles give 90 and 60 tiles give 20. Area is the tile count
    // minus 30, at most 30: 9 tiles give -21, 46 give 16, and both 60 and 75 give 30.
    float score;
  } cases[] = {{9, -40 + 90 - 20 - 21}, {10, -40 + 90 - 20 - 20}, {45, -40 + 20 - 20 + 15},
               {46, -40 + 900.0f / 45 - 20 + 16}, {60, -40 + 20 - 20 + 30}, {75, -40 + 20 - 20 + 30}};
  for (const auto& c : cases) {
    // The world and objects are emptied in place and a new manager is built, so no tile, object or
    // light carries over from the case before.
    world = FakeLotWorld();
    objects = FakeLotObjects();
    RoomManager rooms(Services());
    Room& room = MakeRoom(rooms, 1, c.tiles, 2, 2, true);
    objects.Add(7, TileLocation::At(2, 2, 1), {{kObjWordRoomImpact, 90}});
    rooms.ScoreRooms(1);
    EXPECT_EQ(room.GetTileCount(), c.tiles);
    EXPECT_NEAR(room.GetScore(), c.score, 1e-4) << c.tiles << " tiles";
  }
}

TEST_F(RoomsTest, LightFromLampsAndWindowsAtTheEdges) {
  struct Case {
    int tiles;
    int16_t amount;
    int32_t type;
    int16_t timeOfDay;
    float light;
  };
  const Case cases[] = {
      {10, 1, 4, 0, 0.03f},    // lamp: 1 * 0.01 / 10 * 30
      {40, 1, 4, 0, 0.0f},     // 0.0075 is below 0.01
      {10, 32, 4, 2, 0.96f},   // lamps light the night too
      {10, 34, 4, 0, 1.0f},    // 1.02 is above 0.99
      {10, 10, 8, 0, 0.3f},    // a window: daylight * 0.3
      {10, 10, 8, 2, 0.0f},    // no daylight at night
      {10, 100, 8, 1, 0.5f},   // never more than the daylight at dusk
  };
  for (const Case& c : cases) {
    world = FakeLotWorld();
    objects = FakeLotObjects();
    simulator.globals[kSimGlobalTimeOfDay] = c.timeOfDay;
    RoomManager rooms(Services());
    Room& room = MakeRoom(rooms, 1, c.tiles);
    objects.Add(3, TileLocation::At(3, 2, 1), {{kObjWordFlags, kObjFlagLightSource}, {kObjWordLightAmount, c.amount}},
                c.type);
    rooms.ScoreRooms(0);
    EXPECT_NEAR(room.GetLight(), c.light, 1e-5) << c.amount << " type " << c.type;
    // An object of type 8 lights the room as a window but is not counted as a lamp.
    EXPECT_EQ(room.GetLampCount(), c.type == 8 ? 0 : 1);
    // Ambient light is the room's light as a rounded byte: 0.03 gives 7.65 + 0.5, cut to 8, and
    // 0.5 gives 128.
    EXPECT_EQ(rooms.GetAmbient(1, 3, 2), static_cast<uint8_t>(room.GetLight() * 255 + 0.5f));
  }
}

TEST_F(RoomsTest, EffectiveLightIsPointEightOnlyInItsCases) {
  simulator.globals[kSimGlobalTimeOfDay] = 1;  // dusk: windows give 0.5
  struct Case {
    bool person, lamp, switchOn, alwaysLit;
    float effective;
  };
  const Case cases[] = {
      {true, false, true, false, 0.8f},  {false, false, true, false, 0.5f}, {true, false, false, false, 0.5f},
      {true, true, true, false, 0.5f},   {false, false, false, true, 0.8f},
  };
  for (const Case& c : cases) {
    world = FakeLotWorld();
    objects = FakeLotObjects();
    RoomManager rooms(Services());
    Room& room = MakeRoom(rooms, 1, 10);
    if (c.alwaysLit) world.alwaysLit[TileKey(TileLocation::At(2, 2, 1))] = true;
    objects.Add(1, TileLocation::At(2, 2, 1), {{kObjWordFlags, kObjFlagLightSource}, {kObjWordLightAmount, 100}}, 8);
    if (c.person) objects.Add(2, TileLocation::At(3, 2, 1), {}, kDefinitionTypePerson);
    // The lamp has no light amount, so it adds nothing to the 0.5. Its mere presence keeps the
    // switch from raising the light.
    if (c.lamp) objects.Add(4, TileLocation::At(4, 2, 1), {{kObjWordFlags, kObjFlagLightSource}}, 4);
    rooms.ScoreRooms(0);
    ASSERT_FLOAT_EQ(room.GetLight(), 0.5f);
    // Created after scoring, so that only what the switch announces is recorded.
    CommandRecorder recorder;
    room.SetLightSwitch(c.switchOn);
    EXPECT_FLOAT_EQ(room.GetEffectiveLight(), c.effective);
    // A person is not part of this condition: in the second case nobody is there, yet the change
    // is announced and the ambient value becomes 204, which is 0.8 * 255.
    const bool announced = c.switchOn && !c.lamp && !c.alwaysLit;
    EXPECT_EQ(recorder.roomChanges.size(), announced ? 1u : 0u);
    if (announced) {
      EXPECT_EQ(rooms.GetAmbient(1, 5, 2), 204);
    }
  }
}

TEST_F(RoomsTest, OutdoorScoreByTimeOfDay) {
  const struct {
    int16_t timeOfDay;
    float bonus;
  } cases[] = {{0, 0}, {1, -20}, {2, -50}, {3, -20}};
  for (const auto& c : cases) {
    world = FakeLotWorld();
    objects = FakeLotObjects();
    simulator.globals[kSimGlobalTimeOfDay] = c.timeOfDay;
    RoomManager rooms(Services());
    Room& yard = MakeRoom(rooms, 1, 4);
    // The flag is set on the room's first tile alone, and that is enough to make the room
    // outdoors.
    world.flags[TileKey(TileLocation::At(2, 2, 1))] = kLotTileOutside;
    world.pool[TileKey(TileLocation::At(3, 2, 1))] = 3;                         // a pool tile: +1
    objects.Add(1, TileLocation::At(2, 2, 1), {{kObjWordRoomImpact, 5}});        // good: +1
    objects.Add(2, TileLocation::At(4, 2, 1), {{kObjWordRoomImpact, -2}});       // -2 * 2
    objects.Add(3, TileLocation::At(5, 2, 1), {{kObjWordRoomImpact, 0}});        // good: +1
    rooms.ScoreRooms(0);
    ASSERT_TRUE(yard.IsOutdoors());
    // Each good thing adds 1 and a negative impact counts double: 3 - 4 = -1. An impact of 0 is
    // still good.
    EXPECT_FLOAT_EQ(yard.GetScore(), 3 * 1 + -2 * 2) << "3 good, impact -2";
    EXPECT_FLOAT_EQ(rooms.GetOutdoorScoreSum(), -1.0f);
    // The time of day is added after the division, so at time 1 the result is -1/3 - 20, about
    // -20.33, while the sum stays at -1.
    EXPECT_NEAR(rooms.GetOutdoorScore(), -1.0f / 3 + c.bonus, 1e-5) << c.timeOfDay;
  }
}

TEST_F(RoomsTest, SplitTilesAddAndRemove) {
  RoomManager rooms(Services());
  const TileLocation t = TileLocation::At(5, 6, 1);
  int16_t a = 0, b = 0;
  int32_t sa = 0, sb = 0;
  // The first room takes the side it names, and the other side is filled in as the opposite one (2
  // gives 4) with room -1 until a second room is added.
  EXPECT_TRUE(rooms.AddSplitTile(t, 3, 2));
  ASSERT_TRUE(rooms.GetSplitTile(t, a, b, sa, sb));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(sa, 2);
  EXPECT_EQ(sb, 4);
  EXPECT_TRUE(rooms.GetRoomsAtTile(t, a, b, sa, sb));
  EXPECT_EQ(b, 3) << "no room B: room A twice";
  EXPECT_EQ(sa, 0);
  EXPECT_TRUE(rooms.AddSplitTile(t, 4, 4));
  EXPECT_TRUE(rooms.GetRoomsAtTile(t, a, b, sa, sb));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  // Adding works as a toggle: repeating a room and side already there drops the whole entry, room
  // 4 included, and returns false.
  EXPECT_FALSE(rooms.AddSplitTile(t, 3, 2)) << "the same room again removes the entry";
  EXPECT_FALSE(rooms.GetSplitTile(t, a, b, sa, sb));
  // Without a split entry the lookup falls back to the world's room, reports it for both halves
  // and returns false.
  world.rooms[TileKey(t)] = 9;
  EXPECT_FALSE(rooms.GetRoomsAtTile(t, a, b, sa, sb));
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 9);
  rooms.AddSplitTile(t, 3, 1);
  rooms.ClearRooms(2);
  EXPECT_TRUE(rooms.GetSplitTile(t, a, b, sa, sb)) << "another storey keeps its split tiles";
  rooms.ClearRooms(1);
  EXPECT_FALSE(rooms.GetSplitTile(t, a, b, sa, sb));
}

TEST_F(RoomsTest, SplitTilesOnAndOffTheLotsStoreysKeepApart) {
  // The lot's storeys and any other place (past the grid, another level).
  const TileLocation tiles[] = {TileLocation::At(0, 0, 1), TileLocation::At(63, 63, 2), TileLocation::At(63, 0, 1),
                                TileLocation::At(64, 3, 1), TileLocation::At(-1, 2, 2), TileLocation::At(3, 3, 3),
                                TileLocation::At(3, 3, 0)};
  RoomManager rooms(Services());
  int16_t n = 10;
  // Ids 10 to 16 differ from tile to tile, so an entry stored under the wrong key would come back
  // with another tile's number.
  for (const TileLocation& t : tiles) EXPECT_TRUE(rooms.AddSplitTile(t, n++, 1));
  n = 10;
  for (const TileLocation& t : tiles) {
    int16_t a = 0, b = 0;
    int32_t sa = 0, sb = 0;
    ASSERT_TRUE(rooms.GetSplitTile(t, a, b, sa, sb)) << int(t.x) << "," << int(t.y) << "," << int(t.level);
    EXPECT_EQ(a, n++);
  }
  rooms.ClearRooms(1);
  rooms.ClearRooms(3);
  // Clearing goes by level, on or off the grid: levels 1 and 3 are gone, while (63, 63) and (-1,
  // 2) on level 2 and the tile on level 0 remain.
  const bool kept[] = {false, true, false, false, true, false, true};
  for (size_t i = 0; i < std::size(tiles); ++i) {
    int16_t a = 0, b = 0;
    int32_t sa = 0, sb = 0;
    EXPECT_EQ(rooms.GetSplitTile(tiles[i], a, b, sa, sb), kept[i]) << i;
  }
  // Level 0 stands for every level here, so the two entries on level 2 go as well.
  rooms.ClearRooms(0);
  for (const TileLocation& t : tiles) {
    int16_t a = 0, b = 0;
    int32_t sa = 0, sb = 0;
    EXPECT_FALSE(rooms.GetSplitTile(t, a, b, sa, sb));
  }
  EXPECT_TRUE(rooms.AddSplitTile(tiles[0], 7, 3)) << "a cleared tile takes a new entry";
}

TEST_F(RoomsTest, LightAtBothHalvesOfADiagonalUnderEveryRotation) {
  RoomManager rooms(Services());
  const TileLocation split = TileLocation::At(20, 10, 1);
  Room& lit = MakeRoom(rooms, 1, 3, 30, 30);
  Room& dark = MakeRoom(rooms, 2, 3, 30, 31);
  // One always-lit tile gives the first room 0.8, while the second has no light source and stays
  // at 0, so the two halves are easy to tell apart.
  world.alwaysLit[TileKey(TileLocation::At(30, 30, 1))] = true;
  // The world marks the tile as split instead of naming a room; the two rooms come from the
  // entries added below.
  world.rooms[TileKey(split)] = kSplitTileRoom;
  world.walls[TileKey(split)] = Walls(kLotWallDiagonal16, 1, false);
  rooms.AddSplitTile(split, 1, 2);
  rooms.AddSplitTile(split, 2, 4);
  rooms.ScoreRooms(0);
  ASSERT_FLOAT_EQ(lit.GetEffectiveLight(), 0.8f);
  ASSERT_FLOAT_EQ(dark.GetEffectiveLight(), 0.0f);
  // A point is the lot's, and so are the split tiles: room 1's half below
  // right of the diagonal, room 2's above left, whichever way the view is
  // turned (the turned view once read another tile's room there).
  const FinePoint corner = split.Corner();
  // A tile is 16 fine units wide, so offsets 12 and 4 land well inside opposite halves, clear of
  // the diagonal.
  const FinePoint a{corner.x + 12, corner.y + 12}, b{corner.x + 4, corner.y + 4};
  for (int r = 0; r < 4; ++r) {
    world.rotation = r;
    EXPECT_FLOAT_EQ(rooms.GetLightAt(a, 1), 0.8f) << "rotation " << r;
    EXPECT_FLOAT_EQ(rooms.GetLightAt(b, 1), 0.0f) << "rotation " << r;
  }
  world.rotation = 0;
  EXPECT_FLOAT_EQ(rooms.GetLightAt(FinePoint{30 * 16 + 3, 30 * 16 + 3}, 1), 204.0f / 255.0f);
  // Points without a room on the lot, whether off the lot, past column 63 or on level 3, read as
  // fully lit.
  EXPECT_FLOAT_EQ(rooms.GetLightAt(FinePoint::OffLot(), 1), 1.0f);
  EXPECT_FLOAT_EQ(rooms.GetLightAt(FinePoint{64 * 16, 5}, 1), 1.0f);
  EXPECT_FLOAT_EQ(rooms.GetLightAt(FinePoint{5, 5}, 3), 1.0f);
}

TEST_F(RoomsTest, ARoomLitByItsSwitchStaysLitWhenRescored) {
  simulator.globals[kSimGlobalTimeOfDay] = 2;  // night: no daylight, no lamp
  RoomManager rooms(Services());
  Room& room = MakeRoom(rooms, 3, 10);
  objects.Add(2, TileLocation::At(3, 2, 1), {}, kDefinitionTypePerson);
  rooms.ScoreRooms(0);
  room.SetLightSwitch(true);
  ASSERT_FLOAT_EQ(room.GetEffectiveLight(), Room::kLitLevel);
  CommandRecorder recorder;
  // Marking only notes the room; the update does the rescoring. The switch setting has to survive
  // it, or the room would fall back to its computed light of 0.
  rooms.MarkRoomChanged(3);
  rooms.UpdateChangedRooms();
  EXPECT_TRUE(room.GetLightSwitch());
  EXPECT_FLOAT_EQ(room.GetEffectiveLight(), Room::kLitLevel);
  EXPECT_EQ(rooms.GetAmbient(1, 4, 2), 204);
  EXPECT_TRUE(recorder.roomChanges.empty()) << "the light did not change";
  // The last one out still switches it off.
  room.SetLightSwitch(false);
  EXPECT_FLOAT_EQ(room.GetEffectiveLight(), 0.0f);
  EXPECT_EQ(rooms.GetAmbient(1, 4, 2), 0);
}

TEST_F(RoomsTest, RoomChangedOnlyWhenEffectiveLightChanges) {
  RoomManager rooms(Services());
  MakeRoom(rooms, 5, 10);
  // The reference is kept so that the lamp can be altered after the first pass.
  FakeLotObject& lamp =
      objects.Add(1, TileLocation::At(2, 2, 1), {{kObjWordFlags, kObjFlagLightSource}, {kObjWordLightAmount, 10}});
  CommandRecorder recorder;
  rooms.ScoreRooms(0);
  EXPECT_EQ(recorder.roomChanges, (std::vector<intptr_t>{5}));
  rooms.MarkRoomChanged(5);
  rooms.UpdateChangedRooms();
  EXPECT_EQ(recorder.roomChanges.size(), 1u) << "the same light again";
  // Doubling the amount takes the light from 10 * 0.01 / 10 * 30 = 0.3 to 0.6, a real change, so a
  // second announcement follows.
  lamp.words[kObjWordLightAmount] = 20;
  rooms.MarkRoomChanged(5);
  // Bit 0 stands for level 1; the update clears it once the room is done.
  EXPECT_EQ(rooms.GetChangedLevels(), 1);
  rooms.UpdateChangedRooms();
  EXPECT_EQ(recorder.roomChanges.size(), 2u);
  EXPECT_EQ(rooms.GetChangedLevels(), 0);
}

TEST_F(RoomsTest, MarkingRoomsOfOtherStoreys) {
  RoomManager rooms(Services());
  // The storey sits above the low ten bits of a room id: 1027 is room 3 of the second storey and
  // sets bit 1, value 2.
  rooms.MarkRoomChanged(static_cast<int16_t>((1 << 10) | 3));
  EXPECT_EQ(rooms.GetChangedLevels(), 2);
  rooms.MarkRoomChanged(static_cast<int16_t>((2 << 10) | 3));
  rooms.MarkRoomChanged(static_cast<int16_t>((3 << 10) | 3));
  EXPECT_EQ(rooms.GetChangedLevels(), 2) << "ids of storeys 3 and 4 change no bit";
  simulator.globals[kSimGlobalTimeOfDay] = 2;
  // Marks both storeys, bits 1 and 2 together, and the light factor then follows the time of day:
  // 0.8 at night, 1 by day.
  rooms.InvalidateAll();
  EXPECT_FLOAT_EQ(RoomManager::LightFactor(), 0.8f);
  EXPECT_EQ(rooms.GetChangedLevels(), 3);
  simulator.globals[kSimGlobalTimeOfDay] = 0;
  rooms.InvalidateAll();
  EXPECT_FLOAT_EQ(RoomManager::LightFactor(), 1.0f);
}

TEST_F(RoomsTest, RoomsOfNoWholeTileStayFinite) {
  RoomManager rooms(Services());
  const TileLocation t = TileLocation::At(8, 8, 1);
  Room& half = rooms.GetOrCreateRoom(1);
  // The room's one tile is cut by a diagonal wall and does not count as whole, so the tile count
  // is 0. The light and impact terms must not divide by it.
  half.AssignTiles({RoomTile{8, 8, 1}});
  world.rooms[TileKey(t)] = 1;
  world.walls[TileKey(t)] = Walls(kLotWallDiagonal32, 2, false);  // a wall kind that does not count
  objects.Add(1, t, {{kObjWordFlags, kObjFlagLightSource}, {kObjWordLightAmount, 50}, {kObjWordRoomImpact, 7}});
  rooms.ScoreRooms(0);
  EXPECT_EQ(half.GetTileCount(), 0);
  EXPECT_EQ(half.GetQualifyingWallSides(), 0);
  EXPECT_FLOAT_EQ(half.GetLight(), 0.0f);
  EXPECT_TRUE(std::isfinite(half.GetScore()));
  // wall -40, floor -40, impact 70 / 10, light -20, area -30.
  EXPECT_FLOAT_EQ(half.GetScore(), -100.0f);
  EXPECT_EQ(simulator.globals[kSimGlobalIndoorTiles], 0);
}

TEST_F(RoomsTest, LightsTileLightsAndIndoorTileSum) {
  RoomManager rooms(Services());
  Room& room = MakeRoom(rooms, 1, 12);
  MakeRoom(rooms, 2, 8, 2, 5);
  // Eight lamps of kind 1 against a limit of six lights for the room: all eight count as lamps,
  // but only six lights are created.
  for (int i = 0; i < 8; ++i) {
    FakeLotObject& o = objects.Add(static_cast<int16_t>(10 + i), TileLocation::At(2 + i, 2, 1),
                                   {{kObjWordFlags, kObjFlagLightSource}, {kObjWordLightAmount, 1}, {kObjWordLightKind, 1}});
    o.position = LotPoint3{float(i), 2, 3};
  }
  // A lamp of kind 2 makes no room light. It still counts as a lamp and sets a tile light, without
  // an amount.
  objects.Add(30, TileLocation::At(11, 2, 1), {{kObjWordFlags, kObjFlagLightSource}, {kObjWordLightKind, 2}});
  rooms.ScoreRooms(0);
  EXPECT_EQ(lights.created, 6);
  EXPECT_EQ(room.GetLightCount(), 6);
  // The light hangs 5 above its object: z 3 becomes 8.
  EXPECT_EQ(room.GetLightPosition(5), (LotPoint3{5, 2, 8}));
  EXPECT_EQ(room.GetLampCount(), 9);
  ASSERT_EQ(world.tileLights.size(), 9u);
  EXPECT_TRUE(world.tileLights[0].withAmount);
  EXPECT_EQ(world.tileLights[8].value, 2);
  EXPECT_FALSE(world.tileLights[8].withAmount);
  // The 12 and 8 tiles of both indoor rooms.
  EXPECT_EQ(simulator.globals[kSimGlobalIndoorTiles], 20);
  rooms.MarkRoomChanged(1);
  rooms.ScoreRooms(0);
  EXPECT_EQ(lights.created, 6) << "lights are made once per manager";
}

TEST_F(RoomsTest, OccupantsRoofAndViewInvalidation) {
  RoomManager rooms(Services());
  Room& room = MakeRoom(rooms, 4, 3);
  // Three persons are in room 4, but the one with its flag set is not counted, which leaves 2.
  objects.persons = {{4, false}, {4, true}, {5, false}, {4, false}};
  EXPECT_EQ(room.CountOccupants(), 2);
  EXPECT_TRUE(room.NeedsRoof());
  Room& hill = MakeRoom(rooms, 6, 2, 10, 10);
  // One corner differs from the other three, so the ground is uneven, and one such tile is enough
  // for the room to need no roof.
  world.corners[TileKey(TileLocation::At(11, 10, 1))] = 0x01010102;
  EXPECT_FALSE(hill.NeedsRoof());

  world.floors[TileKey(TileLocation::At(3, 2, 1))] = true;
  world.rotation = 1;
  // With false, only the floored tile is invalidated, at its place in the turned view; with true,
  // all three tiles are.
  RoomTileList::InvalidateView(room.GetTiles(), false, world, view);
  EXPECT_EQ(view.invalidated, (std::vector<TileLocation>{TileLocation::At(3, 2, 1).Rotate(1)}));
  view.invalidated.clear();
  RoomTileList::InvalidateView(room.GetTiles(), true, world, view);
  EXPECT_EQ(view.invalidated.size(), 3u);
}

TEST_F(RoomsTest, ViewMaskHoldsTheRoomAndTheTilesInFront) {
  // Raises the top of each tile's rectangle by 32 so that tiles in front overlap the room's tile
  // on screen; the mask depends on that overlap.
  class TallView : public FakeLotView {
    bool GetTileScreenRect(TileLocation t, ScreenRect& out) const override {
      FakeLotView::GetTileScreenRect(t, out);
      out.top -= 32;  // walls and objects stand above the tile
      return true;
    }
  } tall;
  LotServices services = Services();
  services.view = &tall;
  RoomManager rooms(services);
  Room& room = MakeRoom(rooms, 1, 1, 10, 10);
  rooms.RefreshRooms(1);
  // The mask has one 64-bit word per row y, with bit x for the column.
  auto bit = [&room](int x, int y) { return ((room.GetViewMask()[static_cast<size_t>(y)] >> x) & 1) != 0; };
  EXPECT_TRUE(bit(10, 10));
  EXPECT_TRUE(bit(11, 11)) << "straight in front, overlapping";
  EXPECT_TRUE(bit(11, 10));
  EXPECT_FALSE(bit(13, 13)) << "too far in front";
  EXPECT_FALSE(bit(9, 9)) << "behind";
  world.flags[TileKey(TileLocation::At(10, 10, 1))] = kLotTileOutside;
  // The same id returns the existing room with its tiles assigned anew. Now outdoors, its mask
  // must be emptied, not left from the pass before.
  Room& yard = MakeRoom(rooms, 1, 1, 10, 10);
  rooms.RefreshRooms(0);
  for (uint64_t row : yard.GetViewMask()) EXPECT_EQ(row, 0u);
}

TEST_F(RoomsTest, StatisticsDump) {
  RoomManager rooms(Services());
  std::ostringstream empty;
  rooms.DumpStatistics(empty);
  EXPECT_EQ(empty.str(), "\n\nRoom Statistics\n");
  MakeRoom(rooms, 3, 2);
  // The tile lies on level 1, yet the dump shows level 2: the level printed comes from the id,
  // 1024 + 1.
  MakeRoom(rooms, static_cast<int16_t>(1024 + 1), 1, 5, 5);
  std::ostringstream out;
  rooms.DumpStatistics(out);
  EXPECT_EQ(out.str(),
            "\n\nRoom Statistics\n"
            "------------ Room #3\nID = 3, Used:  YES, Level = 1, TileCount = 2\n"
            "------------ Room #1025\nID = 1025, Used:  YES, Level = 2, TileCount = 1\n");
  EXPECT_EQ(RoomManager::Current(), &rooms);
}

}  // namespace
