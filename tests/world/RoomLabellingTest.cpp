// Room detection against a region-by-region fill written out here: random lots
// of walls, diagonals, upper floors and pools must give the same rooms layer,
// the same room numbers with the same tiles, and the same split tiles. Some
// lots carry side walls marked in one tile only, where reaching is one-way.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "gamedata/RoomManager.h"
#include "world/LotWorld.h"
#include "world/TileAt.h"
#include "world/cFixedWorld.h"
#include "world/cPoolLayer.h"

namespace {

using tova_test::T;

constexpr int kLabelSize = 24;
// Steps 0 to 3 lead to y - 1, y + 1, x - 1 and x + 1. All four tables and LabelHalfHolding share
// this numbering; kLabelSideBit[step] is the side bit a tile carries on its edge toward that step.
constexpr int32_t kLabelStepX[4] = {0, 0, -1, 1};
constexpr int32_t kLabelStepY[4] = {-1, 1, 0, 0};
constexpr int32_t kLabelOpposite[4] = {1, 0, 3, 2};
constexpr int32_t kLabelSideBit[4] = {kWallSide2, kWallSide8, kWallSide1, kWallSide4};

// Tells which half of a diagonal tile touches the edge toward a step. Half 0 holds the x - 1 edge
// and half 1 the x + 1 edge whichever way the diagonal runs; the two y edges swap. With
// kWallDiag16 the y - 1 edge belongs to half 0, otherwise to half 1.
int32_t LabelHalfHolding(int32_t diagonal, int32_t step) {
    if (step == 2) return 0;
    if (step == 3) return 1;
    if (diagonal & kWallDiag16) return step == 0 ? 0 : 1;
    return step == 1 ? 0 : 1;
}

// What the fill finds on one storey: the owner of each half (-1 none) and
// each room's tiles.
struct ReferenceRooms {
    // Two slots per tile; an undivided tile uses slot 0 and leaves slot 1 at -1.
    std::vector<int32_t> owner;
    std::map<int32_t, std::set<std::pair<int, int>>> tiles;
    std::map<int32_t, std::pair<int, int>> first;  // the tile each room starts on
};

// Scans x, then y, then half, and floods from each half that has no owner yet, so room numbers
// follow the order in which the scan meets the rooms. They start at 0 on level 1 and at 1024 on
// level 2.
ReferenceRooms FillReference(cFixedWorld& world, int level) {
    const WallLayer& walls = *world.Walls(level);
    // Tiles of different kind never join, even with no wall between them. Level 1 compares the
    // pool layer against kPoolMark, the storey above whether there is a floor.
    const auto kindOf = [&](int x, int y) {
        return level == 1 ? world.GetPoolLayer()->At(x, y) < kPoolMark : world.Floors(level)->At(x, y) != 0;
    };
    ReferenceRooms ref;
    ref.owner.assign(kLabelSize * kLabelSize * 2, -1);
    const auto at = [&](int x, int y, int h) -> int32_t& { return ref.owner[(x * kLabelSize + y) * 2 + h]; };
    int32_t next = level == 1 ? 0 : 1024;
    for (int sx = 0; sx < kLabelSize; ++sx) {
        for (int sy = 0; sy < kLabelSize; ++sy) {
            const int halves = (walls.At(sx, sy).mask & kWallDiagonals) ? 2 : 1;
            for (int sh = 0; sh < halves; ++sh) {
                if (at(sx, sy, sh) >= 0) continue;
                const int32_t id = next++;
                const bool kind = kindOf(sx, sy);
                ref.first[id] = {sx, sy};
                std::vector<std::array<int, 3>> stack{{sx, sy, sh}};
                // The owner is set on pushing, not on popping, so no half gets onto the stack
                // twice.
                at(sx, sy, sh) = id;
                while (!stack.empty()) {
                    const auto [x, y, h] = stack.back();
                    stack.pop_back();
                    ref.tiles[id].insert({x, y});
                    const int32_t diagonal = walls.At(x, y).mask & kWallDiagonals;
                    for (int step = 0; step < 4; ++step) {
                        // A diagonal tile can be left only through the edges that the current half
                        // touches.
                        if (diagonal && LabelHalfHolding(diagonal, step) != h) continue;
                        const int nx = x + kLabelStepX[step], ny = y + kLabelStepY[step];
                        if (nx < 0 || ny < 0 || nx >= kLabelSize || ny >= kLabelSize) continue;
                        const int32_t mask = walls.At(nx, ny).mask;
                        // Only the entered tile's mask counts, which makes a one-sided mark
                        // one-way. With kWallSide4 on (3,5) alone, going from (3,5) to (4,5) tests
                        // kWallSide1 of (4,5) and passes; coming back tests kWallSide4 of (3,5)
                        // and is stopped.
                        if (mask & kLabelSideBit[kLabelOpposite[step]]) continue;
                        if (kindOf(nx, ny) != kind) continue;
                        const int32_t nd = mask & kWallDiagonals;
                        const int nh = nd ? LabelHalfHolding(nd, kLabelOpposite[step]) : 0;
                        if (at(nx, ny, nh) >= 0) continue;
                        at(nx, ny, nh) = id;
                        stack.push_back({nx, ny, nh});
                    }
                }
            }
        }
    }
    return ref;
}

// Member order matters: lot is built from world and rooms from lot. Services() runs while world is
// being built, before rooms exists, so it may do no more than take the address of rooms.
class RoomLabelling : public ::testing::TestWithParam<int> {
protected:
    RoomLabelling() : world(kLabelSize, Services()), lot(world), rooms(tova::LotServices{&lot}) {}
    WorldServices Services() {
        WorldServices s;
        s.rooms = &rooms;
        return s;
    }
    // Leaves the tile alone when the new wall would put a diagonal and a side wall in the same
    // tile.
    void AddWall(int x, int y, int level, int32_t side) {
        WallInfo info = world.GetWallInfo(T(x, y, level));
        if ((side & kWallDiagonals) && (info.flags & kWallSides)) return;
        if ((side & kWallSides) && info.HasDiagonal()) return;
        info.flags |= side;
        info.style[WallSideIndex(side)] = 1;
        world.SetWallInfo(T(x, y, level), info);
    }
    void BuildRandomLot(std::mt19937& random, bool oneWay) {
        std::uniform_int_distribution<int> cell(0, kLabelSize - 1), pick(0, 99);
        for (int level = 1; level <= 2; ++level) {
            for (int i = 0; i < 160; ++i) {
                const int x = cell(random), y = cell(random), p = pick(random);
                if (p < 40) AddWall(x, y, level, kWallSide1);
                else if (p < 80) AddWall(x, y, level, kWallSide2);
                else if (p < 90) AddWall(x, y, level, kWallDiag16);
                else AddWall(x, y, level, kWallDiag32);
            }
            for (int i = 0; i < 40; ++i) {
                const int x = cell(random), y = cell(random);
                if (level == 2) world.Floors(2)->At(x, y) = 2;
                else world.GetPoolLayer()->AddPoolTile(T(x, y));
            }
            // The toggle goes straight to one tile's mask, past SetWallInfo. It may also clear a
            // mark that was there, which leaves the neighbour's mark as the one-sided one.
            if (!oneWay) continue;
            // A side wall marked in one of its two tiles only.
            for (int i = 0; i < 6; ++i) world.Walls(level)->At(cell(random), cell(random)).mask ^= kWallSide4;
        }
    }
    cFixedWorld world;
    cLotWorld lot;
    tova::RoomManager rooms;
};

TEST_P(RoomLabelling, MatchesTheRegionByRegionFill) {
    std::mt19937 random(static_cast<uint32_t>(GetParam()));
    // Every third seed, 8 of the 24, gets the one-sided walls.
    BuildRandomLot(random, GetParam() % 3 == 0);
    world.RecomputeRooms(0);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ReferenceRooms ref = FillReference(world, level);
        EXPECT_EQ(world.GetRoomCount(level), static_cast<int32_t>(ref.tiles.size()));
        for (int x = 0; x < kLabelSize; ++x) {
            for (int y = 0; y < kLabelSize; ++y) {
                const bool split = (world.Walls(level)->At(x, y).mask & kWallDiagonals) != 0;
                const int32_t a = ref.owner[(x * kLabelSize + y) * 2];
                // Slot 1 of an undivided tile is still -1, so the tile's single owner stands for
                // both halves.
                const int32_t b = split ? ref.owner[(x * kLabelSize + y) * 2 + 1] : a;
                // A tile whose halves lie in two rooms holds 0xFFFB instead of a room number; a
                // diagonal with the same room on both sides holds that number.
                EXPECT_EQ(world.Rooms(level)->At(x, y), a == b ? a : 0xFFFB) << x << "," << y;
                int16_t roomA = 0, roomB = 0;
                int32_t sideA = 0, sideB = 0;
                const bool listed = rooms.GetSplitTile(T(x, y, level), roomA, roomB, sideA, sideB);
                EXPECT_EQ(listed, a != b) << x << "," << y;
                if (listed && a != b) {
                    EXPECT_EQ(roomA, std::min(a, b)) << x << "," << y;
                    EXPECT_EQ(roomB, std::max(a, b)) << x << "," << y;
                }
            }
        }
        for (const auto& [id, tiles] : ref.tiles) {
            const tova::Room* room = rooms.FindRoom(static_cast<int16_t>(id));
            ASSERT_NE(room, nullptr) << id;
            std::set<std::pair<int, int>> got;
            for (const tova::RoomTile& t : room->GetTiles()) got.insert({t.x, t.y});
            EXPECT_EQ(got, tiles) << "room " << id;
            // The set has swallowed any repeats, so comparing sizes is what reveals them.
            EXPECT_EQ(got.size(), room->GetTiles().size()) << "room " << id << " lists a tile twice";
            ASSERT_FALSE(room->GetTiles().empty());
            // The order of the list counts too: it must open with the tile from which the scan
            // started the room.
            EXPECT_EQ(std::make_pair(int{room->GetTiles().front().x}, int{room->GetTiles().front().y}), ref.first.at(id));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoomLabelling, ::testing::Range(1, 25));

}  // namespace
