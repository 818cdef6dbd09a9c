/*
 * Paints or strips wall faces and shows the result on the walls before it is booked. Hovering
 * resets mRecord and applies the face or room under the pointer as a preview; a press resets it
 * once more and starts a stroke, which dragging extends face by face. The release pushes a record
 * with entries as one undo step and makes a new one. mNotDragging tells the two uses of the record
 * apart, and the undo manager can call WithdrawPreview to take off what has not been pushed.
 */
#include "world/tools/cNewWallpaperTool.h"

#include "framework/cRZKeyboard.h"
#include "simulation/SoundPlayer.h"
#include "simulation/XViewer.h"
#include "world/cFixedWorld.h"
#include "world/tools/PlacementMessage.h"
#include "world/undo/UndoManager.h"
#include "world/undo/iWallObjects.h"
#include "world/walls/WallManager.h"

cNewWallpaperTool::cNewWallpaperTool(ToolServices& services, UndoManager& undo) : cTool(services), mUndo(undo) {
    NewRecord();
    // Registered only once the record exists, since WithdrawPreview reads mRecord without a null
    // test.
    mUndo.AddLivePreview(this);
}

cNewWallpaperTool::~cNewWallpaperTool() {
    // Unregistered before the record is released, so no withdrawal can reach a released record.
    mUndo.RemoveLivePreview(this);
    if (mRecord != nullptr) mRecord->Release();
}

void cNewWallpaperTool::NewRecord() {
    if (mRecord != nullptr) mRecord->Release();
    mRecord = new WallpaperUndoable(*this);
    mRecord->AddRef();
    // A new record knows no wallpaper choice, so the current one is handed over each time.
    mRecord->SetWallpaper(mWallpaper);
}

void cNewWallpaperTool::SelectWallpaper(int32_t wallpaper) {
    // 255 selects wallpaper 1. SetParameter cuts its value to eight bits, so -1 arrives here as
    // 255 as well.
    mWallpaper = wallpaper == 255 ? 1 : wallpaper;
    mRecord->SetWallpaper(mWallpaper);
}

int32_t cNewWallpaperTool::ReadMode() const {
    // The mode is two bits: 2 for the whole room and 1 for stripping, so both keys together give
    // 3. Other methods test the low bit alone to tell stripping from painting.
    return (ShiftDown() ? 2 : 0) | (CtrlDown() ? 1 : 0);
}

void cNewWallpaperTool::SetCursorMode() {
    if (mObjects != nullptr && mCursorMade) mObjects->SetCursorMode(2);
    SetViewCursor((mMode & 1) != 0 ? 6 : 0);
}

void cNewWallpaperTool::ShowMessage(int32_t code, int32_t value) {
    mError = code;
    ShowCursorText(PlacementMessageText(code, value));
}

bool cNewWallpaperTool::OnLot(tova::FinePoint fine) const {
    const cFixedWorld* world = Services().world;
    return world != nullptr && !world->IsOutsideLotBounds(TileLocation::FromFine(fine, GetViewLevel()));
}

// Picks one face of the tile under the pointer. A straight side goes before a diagonal, and side
// stays 0 when none of the tested walls is there or no world exists.
cNewWallpaperTool::Face cNewWallpaperTool::FaceUnder(tova::FinePoint fine, const ToolMouseEvent& event) const {
    Face face;
    face.tile = TileLocation::FromFine(fine, GetViewLevel());
    const cFixedWorld* world = Services().world;
    if (world == nullptr) return face;
    const WallInfo info = world->GetWallInfoAtView(face.tile);
    if (info.Has(kWallSide2) && !info.Has(kWallSide1)) {
        face.side = kWallSide2;
    } else if (info.Has(kWallSide2) && info.Has(kWallSide1)) {
        // Both back sides: the one nearer the pointer on screen.
        int32_t ax = 0, ay = 0;
        if (XViewer* view = Services().view) view->WorldToScreen(face.tile.Corner(), ax, ay);
        // With the tile's corner at screen y 200, a pointer at 220 takes side 2 and one at 190
        // takes side 1.
        face.side = ay < event.y ? kWallSide2 : kWallSide1;
    } else if (info.Has(kWallSide1)) {
        face.side = kWallSide1;
    } else if (info.Has(kWallDiag16)) {
        face.side = kWallDiag16;
    }
    return face;
}

void cNewWallpaperTool::MoveCursor(const Face& face, tova::FinePoint fine) {
    if (mObjects == nullptr || !mCursorMade) return;
    if (!mCursorShown || face.side == 0) {
        mObjects->HideCursor();
        return;
    }
    // For a diagonal the position moves to the last sixteenth of its tile on both axes: 35 becomes
    // 47, still in tile 2.
    if (face.side == kWallDiag16) fine = {fine.x | 15, fine.y | 15};
    const cFixedWorld* world = Services().world;
    const int32_t rotation = world != nullptr ? world->GetRotation() : 0;
    const GridPoint w = RotateGridCoords(fine.x, fine.y, (-rotation) & 3, 1024);
    const int32_t f = face.side == kWallSide1 ? 3 : 0;
    // Facings count in eighths of a turn, so a quarter turn adds 2. At rotation 1, side 1 gives (3
    // + 3) * 2 + 8 = 20, which leaves 4, and side 2 gives 14, which leaves 6.
    const int32_t facing = ((((4 - rotation) & 3) + f) * 2 + 8) % 8;
    if (!mObjects->MoveCursor({w.x, w.y}, GetViewLevel(), facing)) mObjects->HideCursor();
}

bool cNewWallpaperTool::ApplyHere(const Face& face, tova::FinePoint fine, bool showRefusal) {
    // The room modes work from the point and ignore the face, so they come before the test for an
    // empty side.
    if (mMode >= WallpaperUndoable::kPaintRoom) return mRecord->RoomApply(fine, GetViewLevel(), mMode);
    if (face.side == 0) return false;
    int32_t message = 0;
    // The face is checked before it is applied, so a refusal leaves the record as it was.
    if (!mRecord->CanPaint(face.tile, mMode, face.side, face.kind, message)) {
        if (showRefusal && message != 0) ShowMessage(message);
        return false;
    }
    mRecord->Apply(face.tile, mMode, face.side, face.kind);
    return true;
}

void cNewWallpaperTool::Activate() {
    cTool::Activate();
    if (mObjects != nullptr && !mCursorMade) {
        mCursorMade = mObjects->CreateCursor("Wall Cursor", GetViewLevel());
        if (mCursorMade) mObjects->SetCursorMode(2);
    }
    HideCursor();
    mNotDragging = 1;
}

void cNewWallpaperTool::Deactivate() {
    // Set before HideCursor, which resets the record only outside a stroke; in the other order an
    // unfinished stroke would stay on the walls.
    mNotDragging = 1;
    HideCursor();
    // The cursor is an object of the lot: one left hidden would be counted,
    // and saved, with the household's own.
    if (mObjects != nullptr && mCursorMade) mObjects->DeleteCursor();
    mCursorMade = false;
    if (Services().world != nullptr) Services().world->GetWallManager().RequestRefresh(GetViewLevel());
}

void cNewWallpaperTool::HideCursor() {
    mCursorShown = 0;
    if (mObjects != nullptr && mCursorMade) mObjects->HideCursor();
    // During a stroke only the cursor goes, and the faces painted so far stay in the record.
    if (mNotDragging) mRecord->Reset();
    ShowMessage(0);
}

void cNewWallpaperTool::WithdrawPreview() {
    // An empty record has nothing on the walls, so the message and the refresh are left alone.
    if (mRecord->Entries().empty()) return;
    mRecord->Reset();
    ShowMessage(0);
    if (Services().world != nullptr) Services().world->GetWallManager().RequestRefresh(GetViewLevel());
}

void cNewWallpaperTool::MouseMove(tova::FinePoint fine, int32_t, const ToolMouseEvent& event) {
    if (!OnLot(fine)) return;
    ShowMessage(0);
    // The pointer is over the lot: the cursor follows it to the face.
    ShowCursor();
    mLastFine = fine;
    mLastEvent = event;
    mMode = ReadMode();
    SetCursorMode();
    const Face face = FaceUnder(fine, event);
    MoveCursor(face, fine);
    // The previous preview comes off first, so only the face or room now under the pointer is
    // shown.
    mRecord->Reset();
    if (mMode >= WallpaperUndoable::kPaintRoom) {
        if (!mRecord->RoomApply(fine, GetViewLevel(), mMode)) {
            // A room that was refused leaves no entries in the preview.
            mRecord->Reset();
            mRecord->SetBlocked();
        }
    } else {
        // Hovering is silent about refusals; the reason is shown on a press or a drag.
        ApplyHere(face, fine, false);
    }
    if (Services().world != nullptr) Services().world->GetWallManager().RequestRefresh(GetViewLevel());
    if (GetPending() != 0) ShowMessage(kShowCost, GetPending());
}

void cNewWallpaperTool::MouseDown(tova::FinePoint fine, int32_t, const ToolMouseEvent& event) {
    if (!OnLot(fine)) return;
    mLastFine = fine;
    mLastEvent = event;
    // The stroke begins even if no face is under the pointer, so dragging on to a wall from there
    // still paints.
    mNotDragging = 0;
    DragOrigin() = fine;
    const Face face = FaceUnder(fine, event);
    mMode = ReadMode();
    MoveCursor(face, fine);
    if (face.side == 0) {
        ShowMessage(GetViewLevel() >= 2 ? kNoFaceUpstairs : kNoFace);
        PlayError();
        return;
    }
    ShowMessage(0);
    // The hover preview goes before the stroke starts, so the record holds only what the press and
    // the drag apply.
    mRecord->Reset();
    const bool changed = ApplyHere(face, fine, true);
    if (changed && (mMode & 1) != 0) PlayDelete();
    if (mRecord->Entries().empty()) PlayError();
    else if ((mMode & 1) == 0) tova::PlayUISound("UI_bld_dragtool_mousedown");
}

void cNewWallpaperTool::Drag(tova::FinePoint fine, int32_t, const ToolMouseEvent& event) {
    if (mNotDragging) return;
    if (!OnLot(fine)) {
        tova::PlayUISound("UI_error");
        return;
    }
    const int32_t mode = ReadMode();
    mLastFine = fine;
    mLastEvent = event;
    // A key change in mid-stroke throws away the faces done so far; the new mode applies from the
    // next drag event.
    if (mode != mMode) {
        mMode = mode;
        mRecord->Reset();
        SetCursorMode();
        return;
    }
    const Face face = FaceUnder(fine, event);
    MoveCursor(face, fine);
    // A stroke stopped by money changes nothing more.
    if (mRecord->Blocked()) return;
    // Cleared so that a refusal shown by ApplyHere can be told apart below, where the cost must
    // not overwrite it.
    mError = 0;
    if (ApplyHere(face, fine, true) && (mMode & 1) != 0) PlayDelete();
    if (Services().world != nullptr) Services().world->GetWallManager().RequestRefresh(GetViewLevel());
    if (mError == 0 && GetPending() != 0) ShowMessage(kShowCost, GetPending());
}

void cNewWallpaperTool::MouseUp(tova::FinePoint fine, int32_t, const ToolMouseEvent& event) {
    if (mNotDragging) return;
    const cFixedWorld* world = Services().world;
    // The release point is applied too, without a message, unless the stroke is blocked or the
    // tile is off the lot or outside the area. The flag is read on level 1 whatever the view's
    // level.
    if (OnLot(fine) && world != nullptr &&
        (world->GetTileFlags(TileLocation::At(fine.x >> 4, fine.y >> 4, 1)) & kTileOutsideArea) == 0 &&
        !mRecord->Blocked())
        ApplyHere(FaceUnder(fine, event), fine, false);
    // A stroke without entries is not pushed, which keeps empty steps out of the undo history, and
    // its record is used again.
    if (!mRecord->Entries().empty()) {
        // The release sound is kept for painting strokes of more than one entry; a single face had
        // its sound at the press.
        if (mRecord->Entries().size() > 1 && mMode == WallpaperUndoable::kPaint)
            tova::PlayUISound("UI_bld_dragtool_mouseup");
        mUndo.Push(mRecord);
        NewRecord();
    }
    mNotDragging = 1;
}

void cNewWallpaperTool::RerunLastEvent() {
    // Outside a stroke the replay rebuilds the preview in the new mode; inside one, Drag sees the
    // mode change and resets the record.
    if (mNotDragging) MouseMove(mLastFine, 0, mLastEvent);
    else Drag(mLastFine, 0, mLastEvent);
}

bool cNewWallpaperTool::KeyDown(uint32_t key, uint32_t) {
    if (key != cRZKeyboard::kVKShift && key != cRZKeyboard::kVKControl) return false;
    RerunLastEvent();
    return true;
}

bool cNewWallpaperTool::KeyUp(uint32_t key, uint32_t) {
    if (key != cRZKeyboard::kVKShift && key != cRZKeyboard::kVKControl) return false;
    RerunLastEvent();
    return true;
}
