/*
 * Keeps what the build and buy tools share: a gesture's pending money, rate-limited sounds, tile
 * highlighting and the tool tip for cost or status. CanAfford weighs a new amount together with
 * what is already pending, and BookPending empties that sum into the budget. The drag origin and
 * last drag position are file-level values, one pair for all tools, and the cost readout is placed
 * from that origin. A service that is null makes a call do nothing or fall back to a default.
 */
#include "world/tools/cTool.h"

#include "framework/cRZKeyboard.h"
#include "simulation/SoundPlayer.h"
#include "simulation/XViewer.h"
#include "world/cFixedWorld.h"
#include "world/tools/PlacementMessage.h"

namespace {
tova::FinePoint gDragOrigin = tova::FinePoint::OffLot();
tova::FinePoint gLastDrag = tova::FinePoint::OffLot();
constexpr uint32_t kSoundGapMs = 400;
// The placement message a tool short of money shows.
constexpr int32_t kNotEnoughMoney = 21;
}  // namespace

tova::FinePoint& DragOrigin() { return gDragOrigin; }
tova::FinePoint& LastDragPosition() { return gLastDrag; }

void cTool::Activate() { SetViewCursor(0); }

void cTool::Describe(std::string& text) {
    text = "Tool #(" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ")";
}

void cTool::MarkTiles(tova::TileLocation tile, uint64_t (&rows)[64]) {
    const cFixedWorld* world = mServices.world;
    if (mHighlight == 0 || world == nullptr) return;
    const ViewBounds& b = world->GetViewBounds();
    // The outermost ring of the view bounds gets no highlight: bounds of 0 and 63 let 1 to 62
    // through.
    if (tile.x < b.minX + 1 || tile.x > b.maxX - 1 || tile.y < b.minY + 1 || tile.y > b.maxY - 1) return;
    const WallInfo info = world->GetWallInfoAtView(tile);
    // Rows gather bits over several calls; bit x of rows[y] stands for tile (x, y). The 64-bit one
    // is needed because x can exceed 31.
    rows[tile.y] |= uint64_t{1} << tile.x;
    // A wall on the near side hides the neighbour's highlight.
    const auto clear = [&](int direction) {
        const int x = tile.x + DirectionOffsets[direction].dx, y = tile.y + DirectionOffsets[direction].dy;
        if (x >= 0 && y >= 0 && x < 64 && y < 64) rows[y] &= ~(uint64_t{1} << x);
    };
    if (info.flags & 1) clear(2);
    if (info.flags & 2) clear(0);
}

bool cTool::CanAfford(int32_t amount) const {
    if (amount < 1) return true;
    const int64_t money = mServices.money != nullptr ? mServices.money->GetMoney() : 0;
    // The sum is made in 64 bits so that a large amount plus the pending money cannot overflow.
    // With 100 in hand and 80 pending, 20 passes and 21 fails.
    return money >= int64_t{amount} + mPending;
}

int32_t cTool::BookPending() {
    const int32_t result = mServices.money != nullptr ? mServices.money->AddToStatistic(mExpenseCategory, mPending) : 0;
    // Cleared even when there is no money service, so the next gesture starts from zero.
    mPending = 0;
    return result;
}

void cTool::PlayLimited(uint32_t& last, const char* name) {
    // Without a clock the time stays 0, the difference is 0 and no sound plays.
    const uint32_t now = mServices.clock != nullptr ? mServices.clock->Milliseconds() : 0;
    // The unsigned difference holds across the clock's wrap.
    if (static_cast<uint32_t>(now - last) <= kSoundGapMs) return;
    tova::PlayUISound(name);
    last = now;
}

int32_t cTool::GetViewLevel() const {
    const int32_t level = mServices.view != nullptr ? mServices.view->GetLevel() : 1;
    return level == 0 ? 1 : level;
}

void cTool::SetViewCursor(int32_t kind) const {
    if (mServices.shell != nullptr) mServices.shell->SetViewCursor(kind);
}

void cTool::ShowCursorText(const std::string& text) const {
    if (mServices.shell == nullptr) return;
    if (text.empty()) {
        mServices.shell->HideToolTip();
        return;
    }
    int32_t x = 0, y = 0;
    mServices.shell->GetMousePosition(x, y);
    mServices.shell->ShowToolTip(x + 17, y - 5, text);
}

void cTool::ShowCostReadout() {
    if (HidesCostReadout() || mServices.shell == nullptr) return;
    std::string text;
    if (ShowsStatusText()) text = PlacementMessageText(kNotEnoughMoney);
    else if (mPending != 0) text = std::to_string(mPending);
    if (text.empty() || mServices.view == nullptr) {
        if (mReadoutShown) mServices.shell->HideToolTip();
        mReadoutShown = false;
        return;
    }
    int32_t x = 0, y = 0;
    mServices.view->WorldToScreen(gDragOrigin, x, y);
    mServices.shell->ShowToolTip(x + 17, y - 5, text);
    mReadoutShown = true;
}

bool cTool::ShiftDown() const {
    return mServices.keyboard != nullptr && (mServices.keyboard->GetModifiers() & cRZKeyboard::kShift) != 0;
}

bool cTool::CtrlDown() const {
    return mServices.keyboard != nullptr && (mServices.keyboard->GetModifiers() & cRZKeyboard::kControl) != 0;
}

void cTool::RedrawTile(tova::TileLocation viewTile) const {
    if (mServices.view != nullptr) mServices.view->InvalidateTile(viewTile);
}

void cTool::RedrawView() const { RedrawAllViewers(); }
