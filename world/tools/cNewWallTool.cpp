/*
 * Lays, erases and boxes walls while the pointer is dragged between grid points. A press stores
 * the start, style and mode in mRecord, a drag restarts that record and lays the walls anew up to
 * the pointer, and the release pushes it as one undo step and makes a fresh record. mNotDragging
 * ties the handlers together: a press clears it, a refusal or the release sets it, and Drag and
 * MouseUp do nothing while it is set. The last point and event are kept so that a Shift or Ctrl
 * change can replay them without the mouse moving.
 */
#include "world/tools/cNewWallTool.h"

#include <cmath>
#include <numbers>

#include "framework/cRZKeyboard.h"
#include "gamedata/CommandIds.h"
#include "gamedata/Commander.h"
#include "simulation/SoundPlayer.h"
#include "simulation/XViewer.h"
#include "world/cFixedWorld.h"
#include "world/tools/PlacementMessage.h"
#include "world/undo/UndoManager.h"
#include "world/undo/iWallObjects.h"
#include "world/walls/WallManager.h"

namespace {

// Rounds a coordinate in sixteenths of a tile to the nearest grid line.
int32_t NearestLine(int32_t c) {
    const int32_t whole = c >> 4;  // floor for negative values too
    return (c & 15) >= 8 ? whole + 1 : whole;
}

// Cursor mode values by tool mode: draw, erase, rectangle.
constexpr int32_t kCursorModes[3] = {0, 1, 3};

}  // namespace

// The record is made here because the handlers use mRecord without testing it for null.
cNewWallTool::cNewWallTool(ToolServices& services, UndoManager& undo) : cTool(services), mUndo(undo) { NewRecord(); }

cNewWallTool::~cNewWallTool() {
    if (mRecord != nullptr) mRecord->Release();
}

// The objects are handed over when a record is made, so the current record is replaced; a drag in
// progress would lose its record.
void cNewWallTool::SetObjects(iWallObjects* objects) {
    mObjects = objects;
    NewRecord();
}

// The tool holds one reference to its current record: the old one is released and the new one
// taken. After a push this only ends the tool's own hold on the record.
void cNewWallTool::NewRecord() {
    if (mRecord != nullptr) mRecord->Release();
    mRecord = new WallUndoable(*this, mObjects);
    mRecord->AddRef();
}

WallPoint cNewWallTool::PointerToPoint(tova::FinePoint fine) const {
    return {NearestLine(fine.x), NearestLine(fine.y), GetViewLevel()};
}

// Shift is tested first, so with both keys down the rectangle wins over erasing.
int32_t cNewWallTool::ReadMode() const {
    if (ShiftDown()) return WallUndoable::kRectangle;
    if (CtrlDown()) return WallUndoable::kErase;
    return WallUndoable::kDraw;
}

void cNewWallTool::SetCursorMode(int32_t mode) {
    // The mode is used as an index here, so it must lie between 0 and 2.
    if (mObjects != nullptr && mCursorMade) mObjects->SetCursorMode(kCursorModes[mode]);
    SetViewCursor(mode == WallUndoable::kErase ? 6 : 0);
}

bool cNewWallTool::MoveCursor(WallPoint p) {
    if (!mCursorShown) {
        if (mObjects != nullptr && mCursorMade) mObjects->HideCursor();
        return false;
    }
    if (p == mCursorPoint) return true;
    // The point is stored before the cursor object is asked, so Drag can fall back on it even when
    // no cursor exists.
    mCursorPoint = p;
    bool placed = false;
    if (mObjects != nullptr && mCursorMade) {
        // The corner's fine position, turned from the view into the world
        // over the lot's 1024 sixteenths.
        const cFixedWorld* world = Services().world;
        // Undoes the view's rotation in quarter turns: rotation 1 gives 3 turns, rotation 0 none.
        const int32_t turns = world != nullptr ? (-world->GetRotation()) & 3 : 0;
        // The added 1 puts the position one sixteenth past the corner, inside the tile: grid point
        // 3 becomes 49, not 48.
        const GridPoint w = RotateGridCoords(16 * p.x + 1, 16 * p.y + 1, turns, 1024);
        placed = mObjects->MoveCursor({w.x, w.y}, p.level, 0);
        if (!placed) mObjects->HideCursor();
    }
    // A cursor that moves without any wall changed needs no rebuild.
    if (placed && mRecord->Changed() && Services().world != nullptr)
        Services().world->GetWallManager().RequestRebuild(p.level);
    return placed;
}

void cNewWallTool::ShowMessage(int32_t code, int32_t value) {
    mMessage = code;
    ShowCursorText(PlacementMessageText(code, value));
}

// Records the refusal, shows it, sounds it and ends the drag, so the Drag and MouseUp events that
// follow the same press are ignored.
void cNewWallTool::ErrorReport(int32_t code) {
    mRecord->SetError(code);
    ShowMessage(code);
    PlayError();
    mNotDragging = 1;
}

bool cNewWallTool::TileOnLot(tova::TileLocation viewTile) const {
    const cFixedWorld* world = Services().world;
    // The outside-area flag is read from level 1 whatever the level of the tile asked about.
    return world != nullptr && !world->IsOutsideLotBounds(viewTile) &&
           (world->GetTileFlags(tova::TileLocation::At(viewTile.x, viewTile.y, 1)) & kTileOutsideArea) == 0;
}

void cNewWallTool::Activate() {
    cTool::Activate();
    if (mObjects != nullptr && !mCursorMade) {
        mCursorMade = mObjects->CreateCursor("Wall Cursor", GetViewLevel());
        // A failed creation ends the activation here, while a tool without mObjects goes on and
        // still sets the view's cursor.
        if (!mCursorMade) return;
    }
    SetCursorMode(mMode);
    // While mCursorShown is 0 this only hides the new cursor; MouseMove is what brings it out.
    MoveCursor({0, 0, GetViewLevel()});
}

void cNewWallTool::Deactivate() {
    if (mObjects != nullptr && mCursorMade) mObjects->DeleteCursor();
    mCursorMade = false;
    // A drag cut short takes its unpaid walls and their money away.
    if (!mNotDragging) {
        // The record itself is kept and reused, so the next press starts from an emptied one.
        mRecord->Restart();
        mNotDragging = 1;
        if (Services().world != nullptr) Services().world->GetWallManager().RequestRebuild(GetViewLevel());
        tova::Broadcast(tova::cmd::kWallsChanged, 0);
    }
}

void cNewWallTool::HideCursor() {
    mCursorShown = 0;
    if (mObjects != nullptr && mCursorMade) mObjects->HideCursor();
    ShowMessage(0);
}

void cNewWallTool::SetParameter(int16_t value) {
    if (value > 0) SelectStyle(value);
}

// Pairs the style with a wallpaper number, for instance 13 with 250, and 248 for styles not
// listed. MouseDown passes the pair on unless the style is kWallStylePlain.
void cNewWallTool::SelectStyle(int32_t style) {
    mStyle = style;
    switch (style) {
        case 1: mWallpaper = 255; break;
        case 12: mWallpaper = 249; break;
        case 13: mWallpaper = 250; break;
        case 14: mWallpaper = 251; break;
        default: mWallpaper = 248; break;
    }
}

void cNewWallTool::MouseMove(tova::FinePoint fine, int32_t, const ToolMouseEvent& event) {
    // The pointer is over the lot's view: the cursor follows it there.
    ShowCursor();
    mLastFine = fine;
    mLastEvent = event;
    mMode = ReadMode();
    SetCursorMode(mMode);
    const WallPoint p = PointerToPoint(fine);
    // Where the record refuses the point, the cursor stays at the last accepted one.
    if (mRecord->CheckTile(p, 0)) MoveCursor(p);
}

void cNewWallTool::MouseDown(tova::FinePoint fine, int32_t, const ToolMouseEvent& event) {
    cFixedWorld* world = Services().world;
    const int32_t level = GetViewLevel();
    const tova::TileLocation tile = tova::TileLocation::FromFine(fine, level);
    if (world == nullptr || !TileOnLot(tile)) {
        ErrorReport(kWallErrorOffLot);
        return;
    }
    // The drag counts as begun from here, so every refusal below has to set the flag back.
    mNotDragging = 0;
    mLastFine = fine;
    mLastEvent = event;
    const WallPoint p = PointerToPoint(fine);
    mMode = ReadMode();
    if (mRecord->CheckTile(p, 0)) {
        if (level >= 2 && mMode != WallUndoable::kErase) {
            int32_t unsupported = 0;
            // These are the four tiles that meet at the grid point: for (5, 7) they are (5, 7),
            // (5, 6), (4, 6) and (4, 7). One supported tile on the lot is enough to start; only
            // four failures refuse the press.
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{0, -1}, std::pair{-1, -1}, std::pair{-1, 0}}) {
                const tova::TileLocation t = tova::TileLocation::At(p.x + dx, p.y + dy, level);
                if (!TileOnLot(t) || (world->GetTileFlags(t) & kTileSupportsUpper) == 0) ++unsupported;
            }
            if (unsupported == 4) {
                ErrorReport(kWallErrorNoSupport);
                return;
            }
        }
        mRecord->SetStart(p);
        // A plain wall starts with the unsettled style, and MouseUp calls SettleWallpapers before
        // the record is pushed.
        if (mStyle == kWallStylePlain) mRecord->SetStyle(kWallStyleUnsettled, kWallStyleUnsettled);
        else mRecord->SetStyle(mStyle, mWallpaper);
        mRecord->SetMode(mMode);
    } else {
        // A start refused on the ground storey, for erasing or on a
        // supported tile is no error of the player's: nothing starts.
        if (level == 1 || mMode == WallUndoable::kErase ||
            (world->GetTileFlags(tova::TileLocation::At(p.x, p.y, level)) & kTileSupportsUpper) != 0) {
            mNotDragging = 1;
            return;
        }
        ErrorReport(kWallErrorNoSupport);
        return;
    }
    SetCursorMode(mMode);
    mDragStart = p;
    MoveCursor(p);
    // The screen position of the press is kept because Drag measures short movements in pixels,
    // not in tiles.
    mDownX = event.x;
    mDownY = event.y;
    DragOrigin() = fine;
    if (mMode != WallUndoable::kErase) tova::PlayUISound("UI_bld_dragtool_mousedown");
}

// Sorts the movement into eight sectors of 45 degrees. The arctangent of dx / dy cannot tell
// opposite directions apart, so the sign of dx or dy picks between the two: (10, 10) and (-10,
// -10) both give 45 degrees, but return 3 and 2. A zero dy is handled first to avoid dividing by
// it.
int32_t cNewWallTool::StepDirection(int32_t dx, int32_t dy) {
    if (dy == 0) return dx > 0 ? 5 : dx < 0 ? 4 : -1;
    const double a = std::atan(static_cast<double>(dx) / dy) * 180.0 / std::numbers::pi;
    if (a > 67.5) return dx > 0 ? 5 : 4;
    if (a > 22.5) return dy < 0 ? 2 : 3;
    if (a > -22.5) return dy > 0 ? 6 : 7;
    if (a > -67.5) return dy > 0 ? 0 : 1;
    return dx > 0 ? 5 : 4;
}

void cNewWallTool::Drag(tova::FinePoint fine, int32_t, const ToolMouseEvent& event) {
    if (mNotDragging) return;
    const int32_t level = GetViewLevel();
    if (!TileOnLot(tova::TileLocation::FromFine(fine, level))) {
        mRecord->SetError(kWallErrorOffLot);
        ShowMessage(kWallErrorOffLot);
        return;
    }
    const int32_t mode = ReadMode();
    // A replayed key event brings the same point again, so the mode is compared before the test
    // for an unmoved pointer; otherwise the key change would be dropped.
    if (mode != mMode) {
        mMode = mode;
        mRecord->SetMode(mode);
        mRecord->Restart();
        SetCursorMode(mode);
    } else if (fine == mLastFine) {
        return;
    }
    mLastFine = fine;
    mLastEvent = event;

    // The screen size of a tile gives the threshold of a short drag.
    int32_t threshold = 0;
    if (XViewer* view = Services().view) {
        int32_t lx = 0, ly = 0, rx = 0, ry = 0, tx = 0, ty = 0, bx = 0, by = 0;
        view->WorldToScreen({0, 16}, lx, ly);
        view->WorldToScreen({16, 0}, rx, ry);
        view->WorldToScreen({0, 0}, tx, ty);
        view->WorldToScreen({16, 16}, bx, by);
        const int32_t w = std::abs(rx - lx), h = std::abs(by - ty);
        // This is a squared distance, matching the squared distance below, so no root is needed. A
        // tile 64 wide and 32 high gives (4096 + 1024) / 4 = 1280, or about 36 pixels. Without a
        // view it stays 0 and any movement passes.
        threshold = (w * w + h * h) / 4;
    }
    const int32_t sdx = event.x - mDownX, sdy = event.y - mDownY;
    const int32_t distance = sdx * sdx + sdy * sdy;
    // The walls of the previous drag event go before new ones are laid, so shortening a drag
    // leaves none behind.
    mRecord->Restart();

    WallPoint e = PointerToPoint(fine);
    const WallPoint start = mRecord->Start();
    // The pointer still rounds to the start point but has moved far enough on screen, so one step
    // in that direction is taken instead of nothing.
    if (e == start && distance > threshold) {
        const int32_t d = StepDirection(sdx, sdy);
        if (d >= 0) e = {start.x + DirectionOffsets[d].dx, start.y + DirectionOffsets[d].dy, start.level};
    }
    // An end point the record refuses is replaced by the last cursor point.
    if (!mRecord->CheckTile(e, 0)) e = mCursorPoint;
    const bool ok = mRecord->DragTo(e);
    // The cursor follows the end the record reached, which need not be the point under the
    // pointer.
    MoveCursor(mRecord->End());
    if (ok) {
        if (Services().world != nullptr) Services().world->GetWallManager().RequestRebuild(level);
    } else {
        // Falling back to the start restarts the record; the refusal still
        // has to be shown.
        const int32_t error = mRecord->Error();
        mRecord->DragTo(mRecord->End());
        if (mRecord->Error() == 0) mRecord->SetError(error);
    }
    tova::Broadcast(tova::cmd::kWallsChanged, 0);
    // Only one message fits at the cursor: an error comes before a blocked record, and the cost is
    // shown when neither applies.
    if (mRecord->Error() != 0) ShowMessage(mRecord->Error());
    else if (mRecord->Blocked()) ShowMessage(25);
    else if (mRecord->Cost() != 0) ShowMessage(kShowCost, mRecord->Cost());
}

void cNewWallTool::MouseUp(tova::FinePoint, int32_t, const ToolMouseEvent&) {
    if (mNotDragging) return;
    if (mRecord->Blocked()) {
        // A blocked drag is taken back as a whole and nothing reaches the undo manager.
        mRecord->Restart();
    } else if (mRecord->Changed()) {
        if (mMode == WallUndoable::kErase) PlayDelete();
        else tova::PlayUISound("UI_bld_dragtool_mouseup");
        WallUndoable::BroadcastBuilt(GetViewLevel());
        // The wallpapers are settled before the push, while the tool still works on this record.
        mRecord->SettleWallpapers();
        mUndo.Push(mRecord);
        // The pushed record now belongs to the undo history, so the next drag must write into
        // another one.
        NewRecord();
    } else {
        mRecord->Begin();
    }
    mNotDragging = 1;
    // The drag's cost was its own: a label left at the pointer would read
    // as the price of whatever comes next.
    if (mMessage == kShowCost) {
        // Only the cost label is cleared; an error message stays for the player to read.
        mMessage = 0;
        ShowCursorText(std::string());
    }
}

void cNewWallTool::RerunLastEvent() {
    // The stored event goes back through the handler that fits the current state, which reads the
    // keys again.
    if (mNotDragging) MouseMove(mLastFine, 0, mLastEvent);
    else Drag(mLastFine, 0, mLastEvent);
}

bool cNewWallTool::KeyDown(uint32_t key, uint32_t) {
    if (key != cRZKeyboard::kVKShift && key != cRZKeyboard::kVKControl) return false;
    RerunLastEvent();
    return true;
}

bool cNewWallTool::KeyUp(uint32_t key, uint32_t) {
    // Letting go of the key changes the mode back just as pressing it did.
    if (key != cRZKeyboard::kVKShift && key != cRZKeyboard::kVKControl) return false;
    RerunLastEvent();
    return true;
}

void cNewWallTool::Deselect() {
    HideCursor();
    // The unfinished drag is dropped before the pending money is looked at, so the booking below
    // comes after its walls are gone.
    mRecord->Restart();
    mNotDragging = 1;
    const int32_t level = GetViewLevel();
    if (Services().world != nullptr) Services().world->GetWallManager().RequestRebuild(level);
    if (GetPending() != 0) BookPending();
    tova::Broadcast(tova::cmd::kWallsChanged, 0);
    tova::Broadcast(tova::cmd::kBuildChanged, level);
    ShowMessage(0);
    mRecord->SetError(0);
}
