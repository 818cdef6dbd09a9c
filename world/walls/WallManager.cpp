/*
 * Builds the posts and straight wall runs of two storeys from the world's post, wall and room
 * layers. RebuildLevel places a post at each end or junction, then walks the tiles from it to fill
 * the runs that leave it, while Refresh refills the entries of runs that already exist. Both work
 * at rotation 0, because the layers are read in world coordinates, and then turn every piece back
 * to the view. Posts and walls point at each other without owning, so pieces must keep their
 * addresses for as long as anything links to them. Lookups are binary searches, so lists must be
 * sorted after points change.
 */
#include "world/walls/WallManager.h"

#include <algorithm>

#include "world/WallCell.h"
#include "world/cFixedWorld.h"

namespace {

// Posts and Walls return references, so the empty answer for a level other than 1 or 2 has to
// outlive the call.
const std::vector<std::unique_ptr<WallPost>> kNoPosts;
const std::vector<std::unique_ptr<Wall>> kNoWalls;


// The post bits a run sets at its start and end, by build direction.
struct RunMasks {
    uint8_t start, end;
};
// The end bit is the opposite direction of the start bit: a run that leaves its first post by 4
// (0,+1) is seen from its last post by 1 (0,-1). The four listed directions are the ones
// RebuildLevel builds.
RunMasks MasksOf(int32_t direction) {
    switch (direction) {
        case 1: return {4, 1};
        case 3: return {8, 2};
        case 5: return {64, 16};
        case 6: return {128, 32};
        default: return {0, 0};
    }
}

int32_t FrontFaceOf(int32_t direction) { return direction == 1 || direction == 2 || direction == 7 ? 1 : 0; }

int SignOf(int v) { return (v > 0) - (v < 0); }

// Comparing signs is enough because a run is straight or an exact diagonal: from (3,2) to (3,6)
// gives (0,1), whatever the length. Direction 1 is the answer when no offset matches.
int32_t DirectionBetween(TileLocation from, TileLocation to) {
    const int sx = SignOf(to.x - from.x), sy = SignOf(to.y - from.y);
    for (int32_t d = 0; d < 8; ++d)
        if (DirectionOffsets[d].dx == sx && DirectionOffsets[d].dy == sy) return d;
    return 1;
}

// The tile whose edge or diagonal carries the run from a point: the tile
// with its low corner at the smaller ends of the step.
TileLocation StepTile(TileLocation point, int32_t direction) {
    const DirectionOffset& o = DirectionOffsets[direction];
    // A step of (+1,-1) from (5,5) gives tile (5,4). Adding 0 promotes the coordinate to int, so
    // that both arguments of std::min have one type.
    return TileLocation::At(std::min(point.x + 0, point.x + o.dx), std::min(point.y + 0, point.y + o.dy), point.level);
}

}  // namespace

// A straight bit and a diagonal bit share each slot, so a post links at most four walls. Bits 8
// and 128 take slot 3 through the default, as does any other value.
int WallPost::SlotOf(uint8_t bit) {
    switch (bit) {
        case 1:
        case 16: return 0;
        case 2:
        case 32: return 1;
        case 4:
        case 64: return 2;
        default: return 3;
    }
}

WallManager::WallManager(cFixedWorld& world) : mWorld(world) {}
WallManager::~WallManager() = default;

WallManager::Level* WallManager::LevelOf(int32_t level) {
    return level == 1 || level == 2 ? &mLevels[level - 1] : nullptr;
}

void WallManager::RequestRebuild(int32_t level) {
    ForLevels(level, [](int32_t, Level& l) { l.rebuild = true; });
}

void WallManager::RequestRefresh(int32_t level) {
    ForLevels(level, [](int32_t, Level& l) { l.refresh = true; });
}

bool WallManager::RebuildRequested(int32_t level) const {
    return (level == 1 || level == 2) && mLevels[level - 1].rebuild;
}

bool WallManager::RefreshRequested(int32_t level) const {
    return (level == 1 || level == 2) && mLevels[level - 1].refresh;
}

bool WallManager::TakeStoodUp(int32_t level) {
    Level* lv = LevelOf(level);
    if (lv == nullptr || !lv->stoodUp) return false;
    lv->stoodUp = false;
    return true;
}

const std::vector<std::unique_ptr<WallPost>>& WallManager::Posts(int32_t level) const {
    return level == 1 || level == 2 ? mLevels[level - 1].posts : kNoPosts;
}

const std::vector<std::unique_ptr<Wall>>& WallManager::Walls(int32_t level) const {
    return level == 1 || level == 2 ? mLevels[level - 1].walls : kNoWalls;
}

void WallManager::Update() {
    // The copy is taken before anything below changes the entries, so that later display changes
    // can be measured against it. Walls built anew in this update start with an empty saved list.
    for (Level& level : mLevels)
        for (auto& wall : level.walls) wall->saved = wall->entries;
    const bool rebuild1 = mLevels[0].rebuild, rebuild2 = mLevels[1].rebuild;
    const bool refresh1 = mLevels[0].refresh, refresh2 = mLevels[1].refresh;
    if (rebuild1 || rebuild2) {
        // Level 0 stands for both storeys in ForLevels, so two flags give 0 and a single flag
        // gives that storey's number.
        Rebuild(rebuild1 && rebuild2 ? 0 : rebuild1 ? 1 : 2);
    } else if (refresh1 || refresh2) {
        Refresh(refresh1 && refresh2 ? 0 : refresh1 ? 1 : 2);
    }
    for (Level& level : mLevels) level.rebuild = level.refresh = false;
}

void WallManager::Rebuild(int32_t level) {
    // Pieces are built in world orientation and then turned to the view.
    const int32_t rotation = mRotation;
    SetRotation(0);
    // The buffer is kept between calls so that its memory is reused; ReadBuildLayers empties it
    // before filling it.
    static thread_local std::vector<uint8_t> layers;
    ForLevels(level, [&](int32_t l, Level& lv) {
        Built& built = mBuilt[l - 1];
        const bool read = ReadBuildLayers(l, layers);
        // The kept pieces depend only on the size and these layer bytes, so equal input allows
        // them to be put back without walking the grid.
        const bool same = read && built.size == mWorld.GetSize() && layers == built.layers;
        if (!same || !RestoreBuilt(lv, built)) {
            lv.posts.clear();
            lv.walls.clear();
            RebuildLevel(l);
            // The kept order now holds pointers to freed pieces. Size -1 stops them from matching
            // until KeepBuilt has replaced them, and they stay disabled when the layers could not
            // be read.
            built.size = -1;
            if (read) {
                built.layers = layers;
                KeepBuilt(lv, built);
                built.size = mWorld.GetSize();
            }
        }
        // Pieces kept or built carry no display: each post's height and caps
        // come again from the entries that meet it, so a fence's posts stay low.
        for (auto& post : lv.posts) ComputePostDisplay(*post);
        // A rebuild also reads styles and wallpapers afresh, so a waiting refresh of this level is
        // met as well.
        lv.rebuild = lv.refresh = false;
        lv.stoodUp = true;
    });
    SetRotation(rotation);
    if (mView != nullptr) mView->RedrawAll();
}

bool WallManager::ReadBuildLayers(int32_t level, std::vector<uint8_t>& out) {
    const WallPostLayer* posts = mWorld.WallPosts(level);
    const WallLayer* walls = mWorld.Walls(level);
    const c2DArray<uint16_t>* rooms = mWorld.Rooms(level);
    if (posts == nullptr || walls == nullptr || rooms == nullptr || !posts->HasData() || !walls->HasData() ||
        !rooms->HasData())
        return false;
    const auto n = static_cast<size_t>(mWorld.GetSize());
    out.clear();
    auto append = [&out](const void* bytes, size_t count) {
        const auto* b = static_cast<const uint8_t*>(bytes);
        out.insert(out.end(), b, b + count);
    };
    // Each row adds n post bytes, n wall cells and n room values, in that order. Rows are copied
    // one at a time, cut to the world's size.
    for (int32_t x = 0; x < mWorld.GetSize(); ++x) {
        append(posts->Row(x), n);
        append(walls->Row(x), n * sizeof(WallCell));
        append(rooms->Row(x), n * sizeof(uint16_t));
    }
    return true;
}

// The copies hold links to the live pieces, not to each other. They are therefore only usable
// while those same pieces exist, which is why the addresses are recorded beside them.
void WallManager::KeepBuilt(const Level& level, Built& built) {
    built.postOrder.clear();
    built.posts.clear();
    built.wallOrder.clear();
    built.walls.clear();
    for (const auto& post : level.posts) {
        built.postOrder.push_back(post.get());
        built.posts.push_back(*post);
    }
    for (const auto& wall : level.walls) {
        built.wallOrder.push_back(wall.get());
        built.walls.push_back(*wall);
    }
}

namespace {

// The pieces of a list put in the kept order, when the list holds exactly
// the kept pieces; false otherwise, the list's order then lost (the caller
// builds it again).
template <typename Piece>
bool WallManagerReorder(std::vector<std::unique_ptr<Piece>>& list, const std::vector<Piece*>& order) {
    if (list.size() != order.size()) return false;
    std::vector<std::pair<Piece*, size_t>> wanted(order.size());
    for (size_t i = 0; i < order.size(); ++i) wanted[i] = {order[i], i};
    // Both sides are sorted by address so they can be compared pairwise. For kept order B, A, C
    // with addresses A < B < C, wanted becomes (A,1), (B,0), (C,2), and the second number sends
    // each piece back to its place.
    std::sort(wanted.begin(), wanted.end());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.get() < b.get(); });
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() != wanted[i].first) return false;
    std::vector<std::unique_ptr<Piece>> ordered(list.size());
    // Only ownership moves; the pieces stay at their addresses, so slots and post links remain
    // valid.
    for (size_t i = 0; i < list.size(); ++i) ordered[wanted[i].second] = std::move(list[i]);
    list = std::move(ordered);
    return true;
}

}  // namespace

bool WallManager::RestoreBuilt(Level& level, const Built& built) {
    // The lists' order may have changed with the view's turns since, and
    // every piece's state with the display: both are put back.
    if (!WallManagerReorder(level.posts, built.postOrder) || !WallManagerReorder(level.walls, built.wallOrder))
        return false;
    // Assigning into the existing objects keeps their addresses, which the links inside the kept
    // copies refer to. Replacing the objects would leave those links dangling.
    for (size_t i = 0; i < built.posts.size(); ++i) *level.posts[i] = built.posts[i];
    for (size_t i = 0; i < built.walls.size(); ++i) *level.walls[i] = built.walls[i];
    return true;
}

void WallManager::RebuildLevel(int32_t levelNumber) {
    Level& level = *LevelOf(levelNumber);
    const WallPostLayer* postLayer = mWorld.WallPosts(levelNumber);
    if (postLayer == nullptr) return;
    const WallTables& tables = GetWallTables();
    const int32_t size = mWorld.GetSize();
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const uint8_t mask = postLayer->At(x, y);
            // A point whose mask is neither an end nor a junction lies in the middle of a run and
            // gets no post.
            if (mask == 0 || !(tables.postEnd[mask] || tables.postJunction[mask])) continue;
            auto post = std::make_unique<WallPost>();
            post->point = TileLocation::At(x, y, levelNumber);
            post->mask = mask;
            post->standing = mask;
            level.posts.push_back(std::move(post));
        }
    // BuildWall finds the far post by binary search, so the posts must be in order before the
    // first run is built.
    Sort(levelNumber);
    for (size_t i = 0; i < level.posts.size(); ++i) {
        WallPost& post = *level.posts[i];
        // Only one bit of each opposite pair starts a run, so a run is not built again from its
        // other end. With mask 4 at (3,2) and mask 1 at (3,6), the first post builds the wall and
        // the second is only linked to it.
        if (post.mask & 4) BuildWall(level, post, 1);
        if (post.mask & 64) BuildWall(level, post, 5);
        if (post.mask & 8) BuildWall(level, post, 3);
        if (post.mask & 128) BuildWall(level, post, 6);
    }
    Sort(levelNumber);
}

void WallManager::BuildWall(Level& level, WallPost& from, int32_t direction) {
    auto wall = std::make_unique<Wall>();
    Wall& w = *wall;
    w.start = from.point;
    w.direction = direction;
    w.dx = DirectionOffsets[direction].dx;
    w.dy = DirectionOffsets[direction].dy;
    w.frontFace = FrontFaceOf(direction);
    const RunMasks masks = MasksOf(direction);
    w.startMask = masks.start;
    w.endMask = masks.end;
    // FillEntries reads the start, direction and step, so these are set before the call.
    w.end = FillEntries(w);
    w.startPost = &from;
    from.slots[WallPost::SlotOf(masks.start)] = &w;
    w.endPost = FindPostIn(level, w.end);
    // A run that ran out (grid edge, 64 entries) has an open end.
    if (w.endPost != nullptr) w.endPost->slots[WallPost::SlotOf(masks.end)] = &w;
    level.walls.push_back(std::move(wall));
}

// Walks from point to point, adding one entry per step. From (3,2) towards (3,6) it passes (3,3),
// (3,4) and (3,5), stops at the post on (3,6) and leaves four entries. The stop rule must match
// the test that places posts in RebuildLevel, or runs would end where no post stands.
TileLocation WallManager::FillEntries(Wall& w) {
    const int32_t size = mWorld.GetSize();
    const WallPostLayer* postLayer = mWorld.WallPosts(w.start.level);
    const c2DArray<uint16_t>* rooms = mWorld.Rooms(w.start.level);
    const WallTables& tables = GetWallTables();
    const int32_t side = WallDirectionToSide(w.direction);
    const bool diagonal = (side & kWallDiagonals) != 0;
    // Diagonal 32 (direction 5) faces kinds 1 and 3, diagonal 16 (6) kinds 4 and 2.
    const int32_t frontKind = side == kWallDiag32 ? 1 : 4;
    const int32_t backKind = side == kWallDiag32 ? 3 : 2;
    w.entries.clear();
    TileLocation point = w.start;
    bool first = true;
    while (static_cast<int>(w.entries.size()) < kMaxWallEntries) {
        const TileLocation tile = StepTile(point, w.direction);
        const TileLocation across = diagonal ? tile : StepAcrossSide(tile, side);
        const bool tileInside = mWorld.IsInsideGrid(tile.x, tile.y);
        if (!tileInside) break;
        const WallInfo info = mWorld.GetWallInfo(tile);
        // Beyond the grid there is no cell to read, so the far side of an edge wall takes its
        // pattern from a default WallInfo.
        const WallInfo acrossInfo = mWorld.IsInsideGrid(across.x, across.y) ? mWorld.GetWallInfo(across) : WallInfo{};
        WallEntry entry;
        entry.style = static_cast<uint8_t>(info.Style(side));
        entry.front = static_cast<uint8_t>(info.GetPattern(side, diagonal ? frontKind : 0));
        // Both faces of a diagonal lie in one tile and differ by kind. A straight wall's back face
        // belongs to the neighbouring tile, on its opposite side.
        entry.back = static_cast<uint8_t>(diagonal ? info.GetPattern(side, backKind)
                                                   : acrossInfo.GetPattern(OppositeSide(side), 0));
        w.entries.push_back(entry);
        // The rooms come from the first step alone and stand for the whole run.
        if (first && rooms != nullptr) {
            w.rooms[0] = rooms->At(tile.x, tile.y);
            w.rooms[1] = mWorld.IsInsideGrid(across.x, across.y) ? rooms->At(across.x, across.y) : 0;
            first = false;
        }
        point.x = static_cast<int8_t>(point.x + w.dx);
        point.y = static_cast<int8_t>(point.y + w.dy);
        if (point.x < 0 || point.y < 0 || point.x >= size || point.y >= size) break;
        const uint8_t mask = postLayer != nullptr ? postLayer->At(point.x, point.y) : 0;
        // An empty mask ends the run too; FindPostIn then finds no post there and the end stays
        // open.
        if (mask == 0 || tables.postEnd[mask] || tables.postJunction[mask]) break;
    }
    return point;
}

void WallManager::Refresh(int32_t level) {
    const int32_t rotation = mRotation;
    SetRotation(0);
    ForLevels(level, [&](int32_t, Level& lv) {
        for (auto& wall : lv.walls) {
            const TileLocation end = wall->end;
            // The entries are made anew, so their display flags return to 0 as well. Posts, links
            // and end points are kept, which is why a changed layout needs Rebuild instead.
            FillEntries(*wall);
            wall->end = end;
        }
        lv.refresh = false;
        lv.stoodUp = true;
    });
    SetRotation(rotation);
    if (mView != nullptr) mView->RedrawAll();
}

// A grid point is the low corner of the tile with the same coordinates. Turning the tile brings
// that corner to another side of it, and the offset follows: two quarter turns put it at (1,1) of
// the turned tile.
TileLocation WallManager::TurnPoint(TileLocation point, int32_t b) const {
    static constexpr GridPoint kCornerOffset[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const GridPoint turned = RotateGridCoords(point.x, point.y, b, kWorldCapacity);
    return TileLocation::At(turned.x + kCornerOffset[b].x, turned.y + kCornerOffset[b].y, point.level);
}

void WallManager::TurnPost(WallPost& post, int32_t rotation) {
    // The mask keeps the count of quarter turns in 0 to 3 for backward turns too: from rotation 3
    // to 0 is -3 & 3 = 1.
    const int32_t b = (rotation - post.rotation) & 3;
    post.rotation = rotation;
    if (b == 0) return;
    post.point = TurnPoint(post.point, b);
    post.mask = RotatePostMask(post.mask, b);
    post.lowered = RotatePostMask(post.lowered, b);
    post.standing = RotatePostMask(post.standing, b);
    post.doors = RotatePostMask(post.doors, b);
    post.capped = RotatePostMask(post.capped, b);
    std::array<Wall*, 4> turned{};
    // The slots must turn with the direction masks: for one quarter turn the wall in slot 2 moves
    // to slot 1.
    for (int i = 0; i < 4; ++i) turned[i] = post.slots[(i + b) & 3];
    post.slots = turned;
    // Caps name offsets and slots in view directions, so the old ones no longer fit once the post
    // has turned.
    ChooseCaps(post);
}

void WallManager::TurnWall(Wall& w, int32_t rotation) {
    const int32_t b = (rotation - w.rotation) & 3;
    w.rotation = rotation;
    if (b == 0) return;
    w.start = TurnPoint(w.start, b);
    w.end = TurnPoint(w.end, b);
    w.startMask = RotatePostMask(w.startMask, b);
    w.endMask = RotatePostMask(w.endMask, b);
    // The start is kept as the end further back. When a turn reverses that, posts, masks and
    // entries swap together, so that EntryAt still pairs each post with the entry that meets it.
    if (PointIsBehind(w.end, w.start)) {
        std::swap(w.start, w.end);
        std::swap(w.startPost, w.endPost);
        std::swap(w.startMask, w.endMask);
        std::reverse(w.entries.begin(), w.entries.end());
        // Seen from the other end, the two sides of the run change places.
        for (WallEntry& e : w.entries) std::swap(e.front, e.back);
        // The saved entries follow the same reversal, so that an index means the same tile edge in
        // both lists.
        std::reverse(w.saved.begin(), w.saved.end());
        for (WallEntry& e : w.saved) std::swap(e.front, e.back);
        std::swap(w.rooms[0], w.rooms[1]);
    }
    w.direction = DirectionBetween(w.start, w.end);
    w.dx = DirectionOffsets[w.direction].dx;
    w.dy = DirectionOffsets[w.direction].dy;
    w.frontFace = FrontFaceOf(w.direction);
}

// Each piece remembers its own rotation, so only the difference is applied. Both storeys turn even
// when one is being rebuilt, and all lists are sorted again because depth order depends on the
// view.
void WallManager::SetRotation(int32_t rotation) {
    mRotation = rotation & 3;
    for (Level& level : mLevels) {
        for (auto& post : level.posts) TurnPost(*post, mRotation);
        for (auto& wall : level.walls) TurnWall(*wall, mRotation);
    }
    Sort(0);
}

void WallManager::Sort(int32_t level) {
    ForLevels(level, [](int32_t, Level& lv) {
        // For (2,3) and (3,2) the sums are both 5, so the differences -1 and 1 decide and (2,3)
        // comes first.
        std::stable_sort(lv.posts.begin(), lv.posts.end(),
                         [](const auto& a, const auto& b) { return PointIsBehind(a->point, b->point); });
        // Walls from one post are ordered by their far ends, so that the order
        // does not depend on the turns the list went through.
        std::stable_sort(lv.walls.begin(), lv.walls.end(), [](const auto& a, const auto& b) {
            if (PointIsBehind(a->start, b->start)) return true;
            if (PointIsBehind(b->start, a->start)) return false;
            return PointIsBehind(a->end, b->end);
        });
    });
}

WallPost* WallManager::FindPostIn(Level& level, TileLocation point) {
    // Sum and difference together fix x and y, so two different points never tie and the search
    // lands on the post itself if there is one.
    auto found = std::lower_bound(level.posts.begin(), level.posts.end(), point,
                                  [](const auto& post, const TileLocation& p) { return PointIsBehind(post->point, p); });
    // The post found must stand at the point: a run that ended early has none.
    if (found == level.posts.end() || (*found)->point.x != point.x || (*found)->point.y != point.y) return nullptr;
    return found->get();
}

WallPost* WallManager::FindPost(TileLocation point) {
    Level* level = LevelOf(point.level);
    return level != nullptr ? FindPostIn(*level, point) : nullptr;
}

void WallManager::SettleMirror() {
    for (Level& level : mLevels)
        for (auto& post : level.posts) {
            Wall* seen = nullptr;
            // In world orientation these are the slots BuildWall fills at a run's start post, so a
            // run is reached from that end and not from both.
            for (int slot = 2; slot <= 3; ++slot) {
                Wall* wall = post->slots[slot];
                if (wall == nullptr || wall == seen) continue;
                seen = wall;
                for (WallEntry& e : wall->entries) {
                    // One unset face clears both. This comes before the fence test, so a fence
                    // cleared here still receives its fence face below.
                    if (e.front == 255 || e.back == 255) e.front = e.back = 0;
                    if (e.style == 255) e.style = 1;
                    if (IsFenceWallStyle(e.style)) {
                        // Style 2 gives face 248, and styles 12, 13 and 14 give 249, 250 and 251.
                        // A face that is already set is kept, so settling twice changes nothing
                        // more.
                        const uint8_t fenceFace = e.style == 2 ? 248 : static_cast<uint8_t>(249 + (e.style - 12));
                        if (e.front == 0) e.front = fenceFace;
                        if (e.back == 0) e.back = fenceFace;
                    }
                }
            }
        }
}
