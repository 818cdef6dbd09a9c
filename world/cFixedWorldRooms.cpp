// Room detection: the rooms layer of a storey is flood-filled between walls,
// each region becoming a numbered room; then the tiles reached from the lot's
// corner are marked outside and the level tiles that can carry building are
// marked supported.
#include <array>
#include <cstring>
#include <vector>

#include "gamedata/CommandIds.h"
#include "gamedata/RoomManager.h"
#include "world/cFixedWorld.h"
#include "world/cPoolLayer.h"
#include "world/walls/WallManager.h"

namespace {

// Rooms-layer markers; a cell below kSplitMarker holds a room number.
constexpr uint16_t kUnvisited = 0xFFFF;
constexpr uint16_t kWholeMarker = 0xFFFC;
constexpr uint16_t kSplitMarker = 0xFFFB;
// A level numbers at most this many rooms: the low 10 bits of an id.
constexpr int32_t kMaxRoomsPerLevel = 1024;

// The four side steps: 0 (0,-1), 1 (0,+1), 2 (-1,0), 3 (+1,0).
constexpr int32_t kStepX[4] = {0, 0, -1, 1};
constexpr int32_t kStepY[4] = {-1, 1, 0, 0};
constexpr int32_t kOpposite[4] = {1, 0, 3, 2};
// The wall side bit of a tile toward each step.
constexpr int32_t kSideBit[4] = {kWallSide2, kWallSide8, kWallSide1, kWallSide4};

// A diagonal divides a tile in two halves. Half 0 holds the side toward x-1:
// above-left of a 0x10 diagonal, below-left of a 0x20 one.
int32_t HalfHolding(int32_t diagonal, int32_t step) {
    if (step == 2) return 0;
    if (step == 3) return 1;
    if (diagonal & kWallDiag16) return step == 0 ? 0 : 1;
    return step == 1 ? 0 : 1;
}
bool HalfOpensTo(int32_t diagonal, int32_t half, int32_t step) { return HalfHolding(diagonal, step) == half; }
// The room manager's side numbers of the halves (its light lookup reads
// them): 4 above-left and 2 below-right of a 0x10 diagonal, 3 below-left
// and 1 above-right of a 0x20 one.
int32_t SplitSide(int32_t diagonal, int32_t half) {
    if (diagonal & kWallDiag16) return half == 0 ? 4 : 2;
    return half == 0 ? 3 : 1;
}

// Walls that close a room but let the outside pass: fences and the like.
bool ClosesOutside(int32_t style) { return style != 2 && style != 12 && style != 13 && style != 14; }


// The owner of each half of each tile (whole tiles use half 0): a room id,
// kRoomHalfFree before it is reached, kRoomHalfUnnumbered past the cap.
constexpr int32_t kRoomHalfFree = -1, kRoomHalfUnnumbered = -2;
using RoomHalfOwners = std::array<std::array<std::array<int32_t, 2>, kWorldCapacity>, kWorldCapacity>;

// Rooms of storey 1 never join pool tiles to dry ones; storey 2 never joins
// floored tiles to open ones.
struct RoomKindGrid {
    const c2DArray<uint8_t>& floors;
    const cPoolLayer& pool;
    int32_t level;
    bool Of(int32_t x, int32_t y) const { return level == 1 ? pool.At(x, y) < kPoolMark : floors.At(x, y) != 0; }
};

// The fill of one region at a time from each unreached half in row order:
// the reference form, kept for layers whose two tiles of a side wall
// disagree (a wall one way only), where reaching is not symmetric.
template <typename NextId>
void FloodRoomHalves(const WallLayer& walls, const RoomKindGrid& kinds, int32_t level, int32_t n, NextId&& nextId,
                     RoomHalfOwners& owner, tova::RoomManager* manager) {
    struct Half {
        int32_t x, y, half;
    };
    std::vector<Half> stack;
    tova::RoomTiles tiles;
    auto diagonalOf = [&](int32_t x, int32_t y) { return walls.At(x, y).mask & kWallDiagonals; };
    auto fill = [&](int32_t sx, int32_t sy, int32_t sh) {
        const int32_t id = nextId();
        const bool kind = kinds.Of(sx, sy);
        tiles.clear();
        auto claim = [&](int32_t x, int32_t y, int32_t half) {
            owner[x][y][half] = id;
            stack.push_back({x, y, half});
            const int32_t diagonal = diagonalOf(x, y);
            // A tile both of whose halves join the room is listed once.
            if (!diagonal || owner[x][y][1 - half] != id)
                tiles.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), static_cast<int8_t>(level)});
            if (diagonal && manager && id != kRoomHalfUnnumbered)
                manager->AddSplitTile(TileLocation::At(x, y, level), static_cast<int16_t>(id), SplitSide(diagonal, half));
        };
        claim(sx, sy, sh);
        while (!stack.empty()) {
            const Half h = stack.back();
            stack.pop_back();
            const int32_t diagonal = diagonalOf(h.x, h.y);
            for (int32_t step = 0; step < 4; ++step) {
                if (diagonal && !HalfOpensTo(diagonal, h.half, step)) continue;
                const int32_t nx = h.x + kStepX[step], ny = h.y + kStepY[step];
                if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
                const WallCell& cell = walls.At(nx, ny);
                if (cell.mask & kSideBit[kOpposite[step]]) continue;
                if (kinds.Of(nx, ny) != kind) continue;
                const int32_t nd = cell.mask & kWallDiagonals;
                const int32_t nh = nd ? HalfHolding(nd, kOpposite[step]) : 0;
                if (owner[nx][ny][nh] != kRoomHalfFree) continue;
                claim(nx, ny, nh);
            }
        }
        if (id != kRoomHalfUnnumbered && manager) manager->GetOrCreateRoom(static_cast<int16_t>(id)).AssignTiles(tiles);
    };
    for (int32_t x = 0; x < n; ++x) {
        const WallCell* wallRow = walls.Row(x);
        for (int32_t y = 0; y < n; ++y) {
            const int32_t halves = (wallRow[y].mask & kWallDiagonals) ? 2 : 1;
            for (int32_t half = 0; half < halves; ++half)
                if (owner[x][y][half] == kRoomHalfFree) fill(x, y, half);
        }
    }
}

// Union-find over the tiles' halves, node (x * n + y) * 2 + half.
class RoomHalfSets {
public:
    void Reset(int32_t count) {
        mParent.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) mParent[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    }
    int32_t Find(int32_t node) {
        while (mParent[static_cast<size_t>(node)] != node) {
            const uint16_t up = mParent[mParent[static_cast<size_t>(node)]];
            mParent[static_cast<size_t>(node)] = up;
            node = up;
        }
        return node;
    }
    // A node's parent is never after it, and is itself when it is a root.
    int32_t Parent(int32_t node) const { return mParent[static_cast<size_t>(node)]; }
    // The lower node stays the root, so a set's root is its first node in
    // row order.
    void Join(int32_t a, int32_t b) {
        a = Find(a);
        b = Find(b);
        if (a == b) return;
        if (a < b) mParent[static_cast<size_t>(b)] = static_cast<uint16_t>(a);
        else mParent[static_cast<size_t>(a)] = static_cast<uint16_t>(b);
    }

private:
    std::vector<uint16_t> mParent;
};

// One labelling pass: every open side between two tiles of a kind joins the
// halves that hold it; regions are then numbered in the row order of their
// first half, which is the order the fill reaches them. The tile lists are
// in row order. False, with nothing numbered, when a side wall is marked in
// only one of its two tiles.
template <typename NextId>
bool LabelRoomHalves(const WallLayer& walls, const RoomKindGrid& kinds, int32_t level, int32_t n, NextId&& nextId,
                     RoomHalfOwners& owner, tova::RoomManager* manager) {
    static thread_local RoomHalfSets sets;
    static thread_local std::vector<int32_t> idOfNode, roomStart, roomTiles;
    static thread_local std::vector<uint8_t> kindOfTile;
    sets.Reset(n * n * 2);
    // Each tile's kind read once, in row order, rather than twice per tile
    // through the layers' cell lookups.
    kindOfTile.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y) kindOfTile[static_cast<size_t>(x * n + y)] = kinds.Of(x, y) ? 1 : 0;
    // Steps 1 (0,+1) and 3 (+1,0) reach every pair of tiles once.
    for (int32_t x = 0; x < n; ++x) {
        const WallCell* row = walls.Row(x);
        const WallCell* nextRow = x + 1 < n ? walls.Row(x + 1) : nullptr;
        const uint8_t* kindRow = kindOfTile.data() + static_cast<size_t>(x * n);
        for (int32_t y = 0; y < n; ++y) {
            const int32_t mask = row[y].mask;
            const int32_t diagonal = mask & kWallDiagonals;
            const uint8_t kind = kindRow[y];
            const int32_t node = (x * n + y) * 2;
            // Along the row (step 1), then to the next row (step 3).
            if (y + 1 < n && kindRow[y + 1] == kind) {
                const int32_t nmask = row[y + 1].mask;
                const bool there = (nmask & kSideBit[0]) == 0, back = (mask & kSideBit[1]) == 0;
                if (there != back) return false;
                if (there) {
                    const int32_t nd = nmask & kWallDiagonals;
                    sets.Join(node + (diagonal ? HalfHolding(diagonal, 1) : 0), node + 2 + (nd ? HalfHolding(nd, 0) : 0));
                }
            }
            if (nextRow && kindRow[y + n] == kind) {
                const int32_t nmask = nextRow[y].mask;
                const bool there = (nmask & kSideBit[2]) == 0, back = (mask & kSideBit[3]) == 0;
                if (there != back) return false;
                if (there) {
                    const int32_t nd = nmask & kWallDiagonals;
                    sets.Join(node + (diagonal ? HalfHolding(diagonal, 3) : 0),
                              node + 2 * n + (nd ? HalfHolding(nd, 2) : 0));
                }
            }
        }
    }

    idOfNode.assign(static_cast<size_t>(n * n * 2), kRoomHalfFree);
    int32_t rooms = 0;
    for (int32_t x = 0; x < n; ++x) {
        const WallCell* row = walls.Row(x);
        for (int32_t y = 0; y < n; ++y) {
            const int32_t halves = (row[y].mask & kWallDiagonals) ? 2 : 1;
            for (int32_t half = 0; half < halves; ++half) {
                // Nodes are met in order, so a parent's id is known already.
                const int32_t node = (x * n + y) * 2 + half, up = sets.Parent(node);
                int32_t& id = idOfNode[static_cast<size_t>(node)];
                if (up != node) {
                    id = idOfNode[static_cast<size_t>(up)];
                } else {
                    id = nextId();
                    if (id != kRoomHalfUnnumbered) ++rooms;
                }
                owner[x][y][half] = id;
            }
        }
    }
    if (!manager) return true;

    // The numbered rooms' ids run on from the first; each room's tiles are
    // gathered by counting.
    const int32_t firstId = static_cast<uint16_t>((level + 63) * 1024);
    roomStart.assign(static_cast<size_t>(rooms) + 1, 0);
    auto eachListed = [&](auto&& visit) {
        for (int32_t x = 0; x < n; ++x) {
            const WallCell* row = walls.Row(x);
            for (int32_t y = 0; y < n; ++y) {
                const int32_t a = owner[x][y][0];
                if (a >= 0) visit(x, y, a - firstId);
                if (!(row[y].mask & kWallDiagonals)) continue;
                const int32_t b = owner[x][y][1];
                if (b != a && b >= 0) visit(x, y, b - firstId);
            }
        }
    };
    eachListed([&](int32_t, int32_t, int32_t room) { ++roomStart[static_cast<size_t>(room) + 1]; });
    for (int32_t r = 0; r < rooms; ++r) roomStart[static_cast<size_t>(r) + 1] += roomStart[static_cast<size_t>(r)];
    roomTiles.resize(static_cast<size_t>(roomStart[static_cast<size_t>(rooms)]));
    {
        std::vector<int32_t> next(roomStart.begin(), roomStart.end() - 1);
        eachListed([&](int32_t x, int32_t y, int32_t room) { roomTiles[static_cast<size_t>(next[static_cast<size_t>(room)]++)] = x << 8 | y; });
    }

    // A split tile names its earlier-numbered room first; a tile whose two
    // halves share a room is not split.
    for (int32_t x = 0; x < n; ++x) {
        const WallCell* row = walls.Row(x);
        for (int32_t y = 0; y < n; ++y) {
            const int32_t diagonal = row[y].mask & kWallDiagonals;
            if (!diagonal) continue;
            const int32_t a = owner[x][y][0], b = owner[x][y][1];
            if (a == b) continue;
            const TileLocation tile = TileLocation::At(x, y, level);
            const int32_t first = (b >= 0 && (a < 0 || b < a)) ? 1 : 0;
            for (int32_t k = 0; k < 2; ++k) {
                const int32_t half = k == 0 ? first : 1 - first;
                const int32_t id = owner[x][y][half];
                if (id >= 0) manager->AddSplitTile(tile, static_cast<int16_t>(id), SplitSide(diagonal, half));
            }
        }
    }

    tova::RoomTiles tiles;
    for (int32_t r = 0; r < rooms; ++r) {
        tiles.clear();
        for (int32_t i = roomStart[static_cast<size_t>(r)]; i < roomStart[static_cast<size_t>(r) + 1]; ++i) {
            const int32_t t = roomTiles[static_cast<size_t>(i)];
            tiles.push_back({static_cast<int8_t>(t >> 8), static_cast<int8_t>(t & 0xFF), static_cast<int8_t>(level)});
        }
        manager->GetOrCreateRoom(static_cast<int16_t>(firstId + r)).AssignTiles(tiles);
    }
    return true;
}
}  // namespace

int32_t cFixedWorld::RecomputeRooms(int32_t level) {
    for (int32_t l = 1; l <= 2; ++l) {
        if (level != 0 && level != l) continue;
        DetectRooms(l);
        MarkOutside(l);
        MarkSupport(l);
    }
    mWallManager->Rebuild(level);
    tova::Broadcast(tova::cmd::kRoomsRecomputed, level);
    return RecomputeRoofs();
}

void cFixedWorld::DetectRooms(int32_t level) {
    LevelLayers& layers = *Level(level);
    tova::RoomManager* manager = mServices.rooms;
    if (manager) manager->ClearRooms(level);
    if (level == 2) mUpperUsed = 0;
    c2DArray<uint16_t>& rooms = *layers.rooms;
    c2DArray<uint8_t>& flags = *layers.flags;
    c2DArray<uint8_t>& floors = *layers.floors;
    const WallLayer& walls = *layers.walls;
    rooms.FillCells(kUnvisited);
    for (int32_t x = 0; x < kWorldCapacity; ++x) {
        uint8_t* row = flags.Row(x);
        for (int32_t y = 0; y < kWorldCapacity; ++y) row[y] &= kTileKeptFlag | kTileOutsideArea;
    }

    static thread_local RoomHalfOwners owner;
    const int32_t n = mSize;
    // Only the lot's own tiles are ever reached.
    for (int32_t x = 0; x < n; ++x)
        for (int32_t y = 0; y < n; ++y) owner[x][y] = {kRoomHalfFree, kRoomHalfFree};

    int32_t counter = 0;
    bool capLogged = false;
    // Numbers the next region, or leaves it unnumbered past the cap.
    auto nextId = [&]() {
        if (counter < kMaxRoomsPerLevel) return static_cast<int32_t>(static_cast<uint16_t>((level + 63) * 1024 + counter++));
        if (!capLogged) {
            capLogged = true;
            if (mServices.debugLog)
                mServices.debugLog("level " + std::to_string(level) + " has more than 1024 rooms; the rest stay unnumbered");
        }
        return kRoomHalfUnnumbered;
    };

    // The posts come from the walls alone: worked out again only when the
    // walls, or the posts, are not what they were the last time.
    PostsWorkedOut& worked = mPostsWorkedOut[level - 1];
    const auto rowCells = static_cast<size_t>(n);
    bool postsKept = worked.size == n;
    for (int32_t x = 0; x < n && postsKept; ++x) {
        postsKept = std::memcmp(walls.Row(x), worked.walls.data() + x * rowCells, rowCells * sizeof(WallCell)) == 0 &&
                    std::memcmp(layers.posts->Row(x), worked.posts.data() + x * rowCells, rowCells) == 0;
    }
    if (!postsKept) {
        worked.walls.resize(rowCells * rowCells);
        worked.posts.resize(rowCells * rowCells);
    }
    // The whole-lot walk goes along rows directly, its bounds settled once
    // per row.
    for (int32_t x = 0; x < n; ++x) {
        const uint16_t* objectRow = layers.objects->Row(x);
        const uint8_t* floorRow = floors.Row(x);
        const WallCell* wallRow = walls.Row(x);
        if (!postsKept) {
            ComputeWallPostRow(walls, x, n, layers.posts->Row(x), n);
            std::memcpy(worked.walls.data() + x * rowCells, wallRow, rowCells * sizeof(WallCell));
            std::memcpy(worked.posts.data() + x * rowCells, layers.posts->Row(x), rowCells);
        }
        if (level != 2) continue;
        for (int32_t y = 0; y < n; ++y)
            if (objectRow[y] != 0 || floorRow[y] != 0 || wallRow[y].mask != 0) mUpperUsed = 1;
    }

    const RoomKindGrid kinds{floors, *mPool, level};
    if (!LabelRoomHalves(walls, kinds, level, n, nextId, owner, manager))
        FloodRoomHalves(walls, kinds, level, n, nextId, owner, manager);

    for (int32_t x = 0; x < n; ++x) {
        const WallCell* wallRow = walls.Row(x);
        uint16_t* roomRow = rooms.Row(x);
        for (int32_t y = 0; y < n; ++y) {
            const int32_t a = owner[x][y][0];
            const int32_t b = (wallRow[y].mask & kWallDiagonals) ? owner[x][y][1] : a;
            uint16_t value = kWholeMarker;
            if (a != b) {
                value = kSplitMarker;
            } else if (a >= 0) {
                value = static_cast<uint16_t>(a);
            }
            roomRow[y] = value;
        }
    }
    if (!postsKept) worked.size = n;
    mRoomCount[level - 1] = counter;
}

void cFixedWorld::MarkOutside(int32_t level) {
    LevelLayers& layers = *Level(level);
    c2DArray<uint8_t>& flags = *layers.flags;
    const int32_t n = mSize;
    struct Entry {
        int32_t x, y, from;  // from: the step that led here, -1 at the start
    };
    std::vector<Entry> stack{{0, 0, -1}};
    while (!stack.empty()) {
        const Entry e = stack.back();
        stack.pop_back();
        uint8_t& f = flags.At(e.x, e.y);
        if (f & kTileReachedOutside) continue;
        f |= kTileReachedOutside | kTileReachedOutside2;
        const WallInfo info = GetWallInfo(TileLocation::At(e.x, e.y, level));
        const int32_t diagonal = info.flags & kWallDiagonals;
        const bool split = diagonal && e.from >= 0 && ClosesOutside(info.style[WallSideIndex(diagonal & kWallDiag16 ? kWallDiag16 : kWallDiag32)]);
        int32_t half = 0;
        if (split) {
            half = HalfHolding(diagonal, kOpposite[e.from]);
            f |= (diagonal & kWallDiag16) ? kTileOutsideHalfA : kTileOutsideHalfB;
        }
        for (int32_t step = 0; step < 4; ++step) {
            if (split && !HalfOpensTo(diagonal, half, step)) continue;
            const int32_t nx = e.x + kStepX[step], ny = e.y + kStepY[step];
            if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
            if (flags.At(nx, ny) & kTileReachedOutside) continue;
            const int32_t side = kSideBit[step];
            if (info.Has(side) && ClosesOutside(info.Style(side))) continue;
            stack.push_back({nx, ny, step});
        }
    }
}

void cFixedWorld::MarkSupport(int32_t level) {
    c2DArray<uint8_t>& flags = *Level(level)->flags;
    c2DArray<uint8_t>& lower = *mLevels[0].flags;
    c2DArray<uint8_t>& upperFloors = *mLevels[1].floors;
    const int32_t n = mSize;
    iHouseView* view = mWallManager->GetView();
    auto lowerOpen = [&](int32_t x, int32_t y, bool adjacent) {
        const uint8_t f = lower.At(x, y);
        return (f & kTileReachedOutside2) == 0 || (adjacent && (f & kTileKeptFlag) != 0);
    };
    for (int32_t x = 1; x < n - 1; ++x) {
        for (int32_t y = 1; y < n - 1; ++y) {
            const AltitudeCell& c = mAltitude->At(x, y);
            if (c.corner[0] != c.corner[1] || c.corner[0] != c.corner[2] || c.corner[0] != c.corner[3]) continue;
            bool supported = level == 1;
            if (level == 2) {
                const uint8_t below = lower.At(x, y);
                supported = (below & kTileReachedOutside2) == 0 || (below & kTileKeptFlag) != 0;
                if (!supported) {
                    bool floorBeside = false;
                    for (int32_t step = 0; step < 4; ++step) {
                        const int32_t nx = x + kStepX[step], ny = y + kStepY[step];
                        if (IsInsideGrid(nx, ny) && upperFloors.At(nx, ny) != 0) floorBeside = true;
                    }
                    bool held = false;
                    for (int32_t dx = -2; dx <= 2 && floorBeside && !held; ++dx) {
                        for (int32_t dy = -2; dy <= 2 && !held; ++dy) {
                            if ((dx == 0 && dy == 0) || !IsInsideGrid(x + dx, y + dy)) continue;
                            const bool adjacent = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
                            held = lowerOpen(x + dx, y + dy, adjacent);
                        }
                    }
                    supported = floorBeside && held;
                }
            }
            if (!supported) continue;
            flags.At(x, y) |= kTileSupportsUpper;
            if (level == 2) mUpperSupported = 1;
            if (view) view->RedrawTile(WorldToView(TileLocation::At(x, y, level)));
        }
    }
}

int32_t cFixedWorld::RecomputeRoofs() {
    mLevels[1].roof->RecomputeRoof(*this, 2, nullptr);
    return mLevels[0].roof->RecomputeRoof(*this, 1, mLevels[1].roof.get());
}
