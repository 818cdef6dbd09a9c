/*
 * Builds or erases rectangles of pool on a preview copy, moving money as the rectangle changes,
 * and hands the result to the world when the tool is put away. Activate copies the world's pool
 * into mBase, the committed state, and into mPreview, which the view draws. Hover and drag steps
 * start again from mBase, run BuildTest or EraseTest, change mPreview and let ComputeDeck mark the
 * ring. MouseUp turns the last step into an undo record and the new mBase, which Deactivate writes
 * back to the world. mCount links these steps: positive for tiles to build, negative for tiles to
 * erase.
 */
#include "world/tools/cPoolTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/cRZKeyboard.h"
#include "gamedata/Commander.h"
#include "simulation/SoundPlayer.h"
#include "world/cFixedWorld.h"
#include "world/tools/BuildToolContext.h"
#include "world/tools/PlacementMessage.h"
#include "world/undo/UndoManager.h"
#include "world/undo/cPoolUndoable.h"
#include "world/walls/WallManager.h"

namespace {

bool gPoolToolLive = false;

// Values below the mark are pool and the mark itself is deck. ComputeDeck also relies on
// kNoPoolCell being greater than the mark, since it takes cells up to and including the mark as
// covered.
bool IsPoolCell(uint8_t cell) { return cell < kPoolMarkCell; }

// Side directions of the 8-direction table and the tile wall side toward
// each: 0 (0,-1) side 2, 1 (0,+1) side 8, 2 (-1,0) side 1, 3 (+1,0) side 4.
constexpr int32_t kSideToward[4] = {kWallSide2, kWallSide8, kWallSide1, kWallSide4};
// The two side directions beside each diagonal direction 4..7.
constexpr int32_t kBeside[4][2] = {{0, 2}, {1, 3}, {0, 3}, {1, 2}};

bool FlatAt(cFixedWorld& world, int32_t x, int32_t y) {
    const AltitudeCell& c = world.Altitude().At(x, y);
    return c.corner[0] == c.corner[1] && c.corner[0] == c.corner[2] && c.corner[0] == c.corner[3];
}

iHouseView* HouseViewOf(cFixedWorld& world) { return world.GetWallManager().GetView(); }

}  // namespace

bool PoolToolLive() { return gPoolToolLive; }

cPoolTool::cPoolTool(ToolServices& services, UndoManager& undo) : cTool(services), mUndo(undo) {}

cPoolTool::~cPoolTool() {
    DropPending();
    if (gPoolToolLive && mActive) gPoolToolLive = false;
    if (mPreview != nullptr) mPreview->Release();
    if (mBase != nullptr) mBase->Release();
}

int32_t cPoolTool::Price() const {
    const iWorldPrices* prices = Services().world->Services().prices;
    // Without a price service a tile costs 0, so building and erasing move no money.
    return prices != nullptr ? prices->PoolTilePrice() : 0;
}

// Takes a count of either sign, so a negative mCount can be passed as it is. Rounding happens
// once, on the whole sum: at a price of 9, three tiles give 0.8 * 9 * 3 = 21.6, so 22, where
// rounding tile by tile would give 21. Booking a refund and taking it back must therefore use the
// same count.
int32_t cPoolTool::Refund(int32_t tiles) const {
    return static_cast<int32_t>(std::lround(0.8 * Price() * std::abs(tiles)));
}

// Gives up the reference taken in MouseDown; the null makes a repeated call do nothing.
void cPoolTool::DropPending() {
    if (mPending != nullptr) mPending->Release();
    mPending = nullptr;
}

void cPoolTool::Activate() {
    cFixedWorld& world = *Services().world;
    gPoolToolLive = true;
    // The layers are made on the first activation and kept, so later activations only resize and
    // refill them.
    if (mPreview == nullptr) {
        mPreview = new cPoolLayer(world.GetSize());
        mPreview->AddRef();
        mBase = new cPoolLayer(world.GetSize());
        mBase->AddRef();
    }
    mPreview->SetSize(world.GetSize());
    mBase->SetSize(world.GetSize());
    mRect = TileRect{};
    mCount = 0;
    // This copy must come before the world's layer is cleared below; from then on mBase holds the
    // committed pool until Deactivate.
    mBase->Assign(*world.GetPoolLayer());
    mPreview->Assign(*mBase);
    world.GetPoolLayer()->Clear();
    if (iHouseView* view = HouseViewOf(world)) view->DrawPoolLayer(mPreview);
    RedrawView();
    mActive = true;
    SetMode(mMode);
}

void cPoolTool::Deactivate() {
    cFixedWorld& world = *Services().world;
    gPoolToolLive = false;
    // A drag cut short gives its money back; neither it nor a hover tile
    // passes to the world, only the pool the pushed gestures made.
    if (!mIdle) {
        // mCount still holds what the last drag step booked, so the opposite booking cancels it.
        // This has to run before mIdle is set below, since mIdle is what tells a drag from a
        // hover.
        if (mCount > 0) SubPending(mCount * Price());
        if (mCount < 0) AddPending(Refund(mCount));
        mCount = 0;
        mRect = TileRect{};
    }
    DropPending();
    if (iHouseView* view = HouseViewOf(world)) view->DrawPoolLayer(nullptr);
    if (mPreview != nullptr) {
        mPreview->Assign(*mBase);
        world.GetPoolLayer()->Assign(*mPreview);
    }
    RedrawView();
    // The last drag's price or message goes with the tool.
    ShowCursorText("");
    mActive = false;
    mIdle = true;
    tova::Broadcast(tova::cmd::kBuildChanged, 0);
}

void cPoolTool::Refresh() {
    if (mPreview != nullptr && gPoolToolLive) ComputeDeck(*Services().world, *mPreview);
    RedrawView();
}

void cPoolTool::SetMode(int32_t mode) {
    mMode = mode;
    SetViewCursor(mode == kErase ? 6 : 0);
    RedrawView();
}

bool cPoolTool::InsideBounds(TileLocation viewTile) const { return !Services().world->IsOutsideLotBounds(viewTile); }

// Orders the two corners so that a drag in any direction gives the same rectangle, with exclusive
// ends. A press at (8,5) with the pointer at (6,9) gives start (6,5), endX 9 and endY 10, which is
// 3 by 5 tiles.
TileRect cPoolTool::RectTo(tova::FinePoint fine) const {
    cFixedWorld& world = *Services().world;
    const TileLocation a = mPressTile, b = world.ViewToWorld(TileLocation::FromFine(fine, 1));
    return TileRect{TileLocation::At(std::min(a.x, b.x), std::min(a.y, b.y), 1), std::max(a.x, b.x) + 1,
                    std::max(a.y, b.y) + 1};
}

// Checks every tile of the rectangle and stops at the first obstacle, leaving its reason in
// mStatus. mCount stays 0 unless the whole rectangle passes, so callers can treat a failed test as
// nothing to charge. mPreview must hold the committed pool without the current gesture when this
// runs, or tiles of the last step would count as already built.
bool cPoolTool::BuildTest(const TileRect& rect) {
    cFixedWorld& world = *Services().world;
    const int32_t last = world.GetSize() - 2;
    const auto inLot = [&](int32_t x, int32_t y) { return x >= 1 && y >= 1 && x <= last && y <= last; };
    mCount = 0;
    if (!inLot(rect.start.x, rect.start.y) || !inLot(rect.endX - 1, rect.endY - 1)) return (mStatus = kStatusOutside), false;
    // The pressed tile must be level, and each tile is then compared with it corner by corner, so
    // the whole rectangle lies at one height.
    if (mReference[0] != mReference[1] || mReference[0] != mReference[2] || mReference[0] != mReference[3])
        return (mStatus = kStatusUneven), false;
    const auto inRect = [&](int32_t x, int32_t y) {
        return x >= rect.start.x && x < rect.endX && y >= rect.start.y && y < rect.endY;
    };
    const bool anywhere = GetBuildToolContext().buildAnywhere;
    int32_t count = 0;
    for (int32_t y = rect.start.y; y < rect.endY; ++y)
        for (int32_t x = rect.start.x; x < rect.endX; ++x) {
            const TileLocation t = TileLocation::At(x, y, 1);
            if (!anywhere && (world.Flags(1)->At(x, y) & kTileOutsideArea)) return (mStatus = kStatusOutside), false;
            const AltitudeCell& c = world.Altitude().At(x, y);
            for (int32_t i = 0; i < 4; ++i)
                if (c.corner[i] != mReference[i]) return (mStatus = kStatusUneven), false;
            if (!tool_objects::AllowsBuildingUnder(t)) return (mStatus = kStatusObject), false;
            const WallInfo info = world.GetWallInfo(t);
            if (info.flags != 0) {
                if (info.HasDiagonal()) return (mStatus = kStatusWall), false;
                for (int32_t d : {0, 3, 2, 1}) {
                    const int32_t nx = x + DirectionOffsets[d].dx, ny = y + DirectionOffsets[d].dy;
                    // A wall is refused only where it would stand between two pool tiles, whether
                    // the neighbour is existing pool or part of this rectangle. Walls along the
                    // outer edge of the pool may stay.
                    const bool poolBeside = (mPreview->Contains(nx, ny) && IsPoolCell(mPreview->At(nx, ny))) || inRect(nx, ny);
                    if (poolBeside && info.Has(kSideToward[d])) return (mStatus = kStatusWall), false;
                }
            }
            // Tiles that are pool already cost nothing: a 3 by 2 rectangle over two existing pool
            // tiles counts 4.
            if (!IsPoolCell(mPreview->At(x, y))) ++count;
        }
    if (!CanAfford(count * Price())) return (mStatus = kStatusNoMoney), false;
    mCount = count;
    mStatus = kStatusOk;
    return true;
}

// The counterpart of BuildTest, with mCount negative on success. Tiles without pool are allowed
// and not counted, so a rectangle over bare ground succeeds with 0, but an object that blocks
// removal refuses the rectangle even on such a tile.
bool cPoolTool::EraseTest(const TileRect& rect) {
    cFixedWorld& world = *Services().world;
    const int32_t last = world.GetSize() - 2;
    mCount = 0;
    if (rect.start.x < 1 || rect.start.y < 1 || rect.endX - 1 > last || rect.endY - 1 > last)
        return (mStatus = kStatusOutside), false;
    int32_t count = 0;
    for (int32_t y = rect.start.y; y < rect.endY; ++y)
        for (int32_t x = rect.start.x; x < rect.endX; ++x) {
            const TileLocation t = TileLocation::At(x, y, 1);
            const bool pool = IsPoolCell(mPreview->At(x, y));
            const uint16_t room = world.Rooms(1)->At(x, y);
            // Room number 0 is the outside; the split and unnumbered markers
            // are no rooms either.
            if (pool && (room & 0x3FF) != 0 && room < 0xFFFB && tool_objects::PersonInRoom(room))
                return (mStatus = kStatusPersonInRoom), false;
            if (tool_objects::BlocksPoolRemoval(t)) return (mStatus = kStatusHeldByObject), false;
            if (pool) ++count;
        }
    mCount = -count;
    mStatus = kStatusOk;
    return true;
}

// Marks tiles next to the pool that are free of floor, level, and not cut off by a wall or
// diagonal. Old marks are removed first, because a smaller pool would otherwise keep its former
// ring.
void cPoolTool::ComputeDeck(cFixedWorld& world, cPoolLayer& layer) {
    const int32_t size = world.GetSize();
    for (int32_t x = 0; x < size; ++x)
        for (int32_t y = 0; y < size; ++y)
            if (layer.At(x, y) == kPoolMarkCell) layer.At(x, y) = kNoPoolCell;
    const bool anywhere = GetBuildToolContext().buildAnywhere;
    const auto covered = [&](int32_t x, int32_t y) {
        return layer.Contains(x, y) && x < size && y < size && layer.At(x, y) <= kPoolMarkCell;
    };
    for (int32_t x = 0; x < size; ++x)
        for (int32_t y = 0; y < size; ++y) {
            if (!IsPoolCell(layer.At(x, y))) continue;
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t nx = x + DirectionOffsets[d].dx, ny = y + DirectionOffsets[d].dy;
                // Tiles on the edge ring of the grid get no deck, and tiles that are pool or
                // marked already are left alone.
                if (nx < 1 || ny < 1 || nx > size - 2 || ny > size - 2 || covered(nx, ny)) continue;
                if (!anywhere && (world.Flags(1)->At(nx, ny) & kTileOutsideArea)) continue;
                if (world.Floors(1)->At(nx, ny) != 0 || !FlatAt(world, nx, ny)) continue;
                const WallInfo info = world.GetWallInfo(TileLocation::At(nx, ny, 1));
                if (info.HasDiagonal()) continue;
                if (d < 4) {
                    // The deck tile's side facing back toward the pool.
                    const int32_t back = d ^ 1;
                    if (info.Has(kSideToward[back])) continue;
                } else {
                    // A corner is filled only when both side tiles next to it are pool or deck.
                    // Directions 0 to 3 run before 4 to 7, so this tile's own side marks are
                    // already in place; reversing the order would lose corners.
                    const int32_t* beside = kBeside[d - 4];
                    const bool bothCovered =
                        covered(x + DirectionOffsets[beside[0]].dx, y + DirectionOffsets[beside[0]].dy) &&
                        covered(x + DirectionOffsets[beside[1]].dx, y + DirectionOffsets[beside[1]].dy);
                    if (!bothCovered) continue;
                }
                layer.At(nx, ny) = kPoolMarkCell;
            }
        }
}

// Picks one text by priority: the price of new tiles, then the refund of an erase step, then the
// message for a refusal. A hover in erase mode ends with kStatusOk, so no refund is shown until a
// drag step has run.
void cPoolTool::ShowStatus() {
    if (mMode == kBuild && mCount > 0) {
        ShowCursorText(std::to_string(mCount * Price()));
        return;
    }
    if (mStatus == kStatusErased) {
        ShowCursorText(std::to_string(Refund(mCount)));
        return;
    }
    ShowCursorText(mStatus == kStatusOk ? std::string() : PlacementMessageText(mStatus));
}

void cPoolTool::MouseMove(tova::FinePoint fine, int32_t, const ToolMouseEvent&) {
    if (!mActive || !mIdle) return;
    cFixedWorld& world = *Services().world;
    const int32_t panel = Services().shell != nullptr ? Services().shell->PanelMode() : 0;
    const TileLocation viewTile = TileLocation::FromFine(fine, 1);
    if (panel > 1) {
        mStatus = kStatusWrongMode;
        ShowBase();
    } else if (!InsideBounds(viewTile)) {
        mStatus = kStatusOutside;
        ShowBase();
    } else {
        const TileLocation t = world.ViewToWorld(viewTile);
        mPressTile = t;
        const TileRect one{t, t.x + 1, t.y + 1};
        if (mMode == kBuild) {
            // The hovered tile counts as pool once it is in the preview, so moving about within it
            // skips the tests and the redraw.
            if (IsPoolCell(mPreview->At(t.x, t.y))) return;
            mPreview->Assign(*mBase);
            const AltitudeCell& c = world.Altitude().At(t.x, t.y);
            std::copy(std::begin(c.corner), std::end(c.corner), mReference);
            if (BuildTest(one) && mCount > 0) {
                mPreview->AddPoolTile(t);
                ComputeDeck(world, *mPreview);
            }
        } else {
            mPreview->Assign(*mBase);
            if (EraseTest(one) && mCount < 0) {
                mPreview->RemovePoolTile(t);
                ComputeDeck(world, *mPreview);
            }
        }
        RedrawView();
    }
    // The hovered tile's price shows, but nothing is charged for it.
    ShowStatus();
    // A count left here would look like a booked amount to code that gives money back.
    mCount = 0;
}

void cPoolTool::MouseDown(tova::FinePoint fine, int32_t, const ToolMouseEvent&) {
    cFixedWorld& world = *Services().world;
    DragOrigin() = fine;
    LastDragPosition() = tova::FinePoint::OffLot();
    const TileLocation viewTile = TileLocation::FromFine(fine, 1);
    if (!InsideBounds(viewTile)) {
        mStatus = kStatusOutside;
        ShowStatus();
        return;
    }
    mIdle = false;
    mPressTile = world.ViewToWorld(viewTile);
    mRect = TileRect{mPressTile, mPressTile.x + 1, mPressTile.y + 1};
    mCount = 0;
    const AltitudeCell& c = world.Altitude().At(mPressTile.x, mPressTile.y);
    // BuildTest compares every later tile of the gesture with these corners, so they stay fixed
    // until the next press or hover.
    std::copy(std::begin(c.corner), std::end(c.corner), mReference);
    mPreview->Assign(*mBase);
    // Erasing is recorded too, so that an erase can be undone.
    cPoolLayer* before = new cPoolLayer(world.GetSize());
    before->Assign(mPending != nullptr && mPending->GetAfter() != nullptr ? *mPending->GetAfter() : *mBase);
    DropPending();
    mPending = new cPoolUndoable(world, this, before);
    mPending->AddRef();
    if (mMode == kErase) {
        // The press only tests an erase for its message, and the count is dropped because no
        // refund is booked yet. The DragStep in MouseUp does the removal, so a plain click still
        // erases one tile.
        EraseTest(mRect);
        mCount = 0;
        ShowStatus();
        return;
    }
    DragStep(fine);
    if (mCount > 0) tova::PlayUISound("UI_bld_dragtool_mousedown");
}

// Works out the whole gesture anew for the current pointer, so a shrinking rectangle gives back
// tiles and money. Off the lot only the message changes: the last step's rectangle, count and
// money stand, and releasing there commits them.
void cPoolTool::DragStep(tova::FinePoint fine) {
    cFixedWorld& world = *Services().world;
    if (!InsideBounds(TileLocation::FromFine(fine, 1))) {
        mStatus = kStatusOutside;
        ShowStatus();
        return;
    }
    // The previous step's money goes back first.
    if (mCount > 0) SubPending(mCount * Price());
    if (mCount < 0) AddPending(Refund(mCount));
    mCount = 0;
    mPreview->Assign(*mBase);
    mRect = RectTo(fine);
    if (mMode == kErase) {
        if (EraseTest(mRect)) {
            if (mCount != 0) {
                mPreview->RemovePoolRect(mRect);
                SubPending(Refund(mCount));
            }
            mStatus = kStatusErased;
        } else {
            mRect = TileRect{};
            mCount = 0;
        }
    } else if (BuildTest(mRect) && mCount > 0) {
        mPreview->AddPoolRect(mRect);
        AddPending(mCount * Price());
        mStatus = kStatusBuilt;
    }
    ComputeDeck(world, *mPreview);
    RedrawView();
    ShowStatus();
}

void cPoolTool::Drag(tova::FinePoint fine, int32_t, const ToolMouseEvent&) {
    if (mIdle || mPending == nullptr) return;
    LastDragPosition() = fine;
    DragStep(fine);
}

void cPoolTool::MouseUp(tova::FinePoint fine, int32_t, const ToolMouseEvent&) {
    if (mIdle) return;
    if (mPending != nullptr) {
        DragStep(fine);
        if (mCount != 0) {
            if (mMode == kBuild && mCount > 1) tova::PlayUISound("UI_bld_dragtool_mouseup");
            // The undo record gets its own copy, so later changes to the preview cannot alter it.
            // Its marks can go, since Refresh derives the deck again.
            cPoolLayer* after = new cPoolLayer(Services().world->GetSize());
            after->Assign(*mPreview);
            cPoolLayer::ClearMarks(*after);
            mPending->SetAfter(after, mCount);
            // The change is in the preview already.
            mPending->MarkDone();
            mUndo.Push(mPending);
            mBase->Assign(*mPreview);
            mRect = TileRect{};
            // The money now belongs to the pushed gesture; a count left standing would be given
            // back later.
            mCount = 0;
            Refresh();
        }
        DropPending();
    }
    mIdle = true;
    // KeyUp ignores Ctrl during a gesture, so a release in the middle of an erase drag is caught
    // up with here.
    if (mMode == kErase && !CtrlDown()) SetMode(kBuild);
}

bool cPoolTool::KeyDown(uint32_t key, uint32_t) {
    // The mode changes only between gestures, because DragStep takes back the last step and
    // applies the next on the basis of one mode.
    if (key == cRZKeyboard::kVKControl && mIdle && mMode == kBuild) SetMode(kErase);
    return false;
}

bool cPoolTool::KeyUp(uint32_t key, uint32_t) {
    if (key == cRZKeyboard::kVKControl && mIdle && mMode == kErase) SetMode(kBuild);
    return false;
}

void cPoolTool::ShowBase() {
    if (mPreview == nullptr) return;
    // Comparing first spares a redraw on each mouse move while the pointer stays off the lot.
    bool same = true;
    for (int32_t y = 0; y < mPreview->Size() && same; ++y)
        for (int32_t x = 0; x < mPreview->Size() && same; ++x) same = mPreview->At(x, y) == mBase->At(x, y);
    if (same) return;
    mPreview->Assign(*mBase);
    RedrawView();
}

void cPoolTool::Resume() {
    // Ctrl may have been pressed or released while the tool was suspended, so the mode is matched
    // to the key again.
    if (mIdle && (CtrlDown() ? kErase : kBuild) != mMode) SetMode(CtrlDown() ? kErase : kBuild);
    ShowBase();
    // A resumed tool answers the mouse again while it is the live one.
    mActive = gPoolToolLive;
}

void cPoolTool::Suspend() {
    ShowBase();
    mActive = false;
}
