// The view's saved state in the house file and the broadcasts it answers.
#include <algorithm>

#include "gamedata/CommandIds.h"
#include "gamedata/Commander.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "houseview/HouseViewer.h"
#include "resfile/ReconObject.h"
#include "resfile/TypeCode.h"
#include "world/cFixedWorld.h"
#include "world/roofs/cRoofMeshFactory.h"
#include "world/tools/ToolInput.h"
#include "world/tools/cTool.h"
#include "world/undo/UndoManager.h"

namespace tova {

namespace {

// Type and id together find the one view record in a house file. Saving and loading must use the
// same pair, or saved views are no longer found.
constexpr ResType kHouseViewStateType = TypeCode("HOUS");
// The clock's broadcast of a new time of day: the background and the
// people's daylight follow it.
constexpr int16_t kTimeOfDayChanged = 221;
constexpr ResId kHouseViewStateId = 0;

// Keeps only a reference, so the view has to outlive the commander.
class HouseViewCommander : public Commander {
 public:
  explicit HouseViewCommander(HouseViewer& view) : mView(view) {}
  int16_t DoCommand(int32_t command, intptr_t argument) override { return mView.DoCommand(command, argument); }

 private:
  HouseViewer& mView;
};

}  // namespace

std::unique_ptr<Commander> MakeHouseViewCommander(HouseViewer& view) {
  return std::make_unique<HouseViewCommander>(view);
}

HouseViewRecord HouseViewer::MakeViewRecord() const {
  HouseViewRecord record;
  // The two wall modes share one number: 256 for walls down, 1 for cutaway, 0 for neither.
  // ApplyViewRecord tests for 256 first, so walls down wins if both are present.
  record.wallMode = (mWallsDown ? 256 : 0) | (mCutaway ? 1 : 0);
  record.zoom = mZoom;
  record.scrollX = mScrollX;
  record.scrollY = mScrollY;
  record.rotation = static_cast<int16_t>(mRotation);
  record.level = static_cast<int16_t>(mLevel);
  record.roofsVisible = mRoofsVisible ? 1 : 0;
  record.roofSlope = GetRoofSlope();
  record.roofTexture = GetRoofTexture();
  return record;
}

int32_t HouseViewer::SaveState(iResFile& file, int32_t version) {
  // A negative version asks for the current one: the global context's save version, or the
  // built-in constant when there is no context.
  if (version < 0) version = gGlobalContext != nullptr ? gGlobalContext->saveVersion : kGameSaveVersion;
  HouseViewRecord record = MakeViewRecord();
  SimpleReconObject<HouseViewRecord> recon(&record, kHouseViewStateType);
  return ReconObject::SaveToResFile(recon, version, file, kHouseViewStateId);
}

int32_t HouseViewer::LoadState(iResFile& file) {
  HouseViewRecord record;
  // These fields start from the view's present state, so a load that does not fill them leaves
  // current values in the record.
  record.rotation = static_cast<int16_t>(mRotation);
  record.roofsVisible = mRoofsVisible ? 1 : 0;
  SimpleReconObject<HouseViewRecord> recon(&record, kHouseViewStateType);
  int32_t version = 0;
  const int32_t status = ReconObject::LoadFromResFile(recon, file, kHouseViewStateId, &version);
  // A record cut short is not taken over in part.
  if (status == 0) ApplyViewRecord(record, version);
  // Runs after a failed load too; the status still tells the caller whether the record was
  // applied.
  InvalidateAll();
  return status;
}

// The order matters: SetZoom and SetRotation recentre the view and change the scroll bounds, so
// the saved scroll has to come last or it would be overwritten.
void HouseViewer::ApplyViewRecord(const HouseViewRecord& record, int32_t version) {
  if (record.wallMode >= 256) {
    SetCutaway(false);
    SetWallsDown(true);
  } else if ((record.wallMode & 0xFF) != 0) {
    SetWallsDown(false);
    SetCutaway(true);
  } else {
    SetWallsDown(false);
    SetCutaway(false);
  }
  mCutawayMask.SetLevelsChanged(true);
  SetZoom(record.zoom);
  if (HouseViewRecord::HasRotation(version)) SetRotation(record.rotation);
  // A record too old to hold a level opens on level 1.
  SetLevel(HouseViewRecord::HasLevel(version) ? record.level : 1);
  if (HouseViewRecord::HasRoofs(version)) {
    // SetUpRoofs runs only when the record wants roofs and the device is usable. If any of the
    // three conditions fails, the roofs are hidden.
    const bool visible = record.roofsVisible != 0 && mRoofDeviceUsable && SetUpRoofs();
    SetRoofVisible(visible);
  }
  if (HouseViewRecord::HasRoofStyle(version)) {
    SetRoofSlope(record.roofSlope);
    if (HouseViewRecord::IsTextureNameUsable(record.roofTexture)) SetRoofTexture(record.roofTexture);
  }
  // SetScroll leaves pending offsets alone when scrolling is not deferred, so an old one is
  // dropped here before it can shift the restored position.
  mPendingX = mPendingY = 0;
  SetScroll(record.scrollX, record.scrollY, true);
}

// Unlike the file record, the snapshot keeps the view rectangle and the cutaway focus, and leaves
// the roofs out.
HouseViewSnapshot HouseViewer::SaveViewState() const {
  HouseViewSnapshot state;
  state.zoom = mZoom;
  state.rotation = mRotation;
  state.level = mLevel;
  state.scrollX = mScrollX;
  state.scrollY = mScrollY;
  state.left = mViewRect.left;
  state.top = mViewRect.top;
  state.right = mViewRect.right;
  state.bottom = mViewRect.bottom;
  state.wallsDown = mWallsDown;
  state.cutaway = mCutaway;
  state.cutawayFocus = mCutawayMask.Focus();
  return state;
}

void HouseViewer::RestoreViewState(const HouseViewSnapshot& state) {
  mViewRect = cRZRect{state.left, state.top, state.right, state.bottom};
  // The wall flags are written directly because SetWallsDown(true) would clear the cutaway. They
  // and the focus go in before SetLevel, which reads both when it rebuilds the cut.
  mWallsDown = state.wallsDown;
  mCutaway = state.cutaway;
  mCutawayMask.SetFocus(state.cutawayFocus);
  SetZoom(state.zoom);
  SetRotation(state.rotation);
  SetLevel(state.level);
  mPendingX = mPendingY = 0;
  SetScroll(state.scrollX, state.scrollY, true);
  // The setters return early when their value is unchanged, so the wall levels are marked here in
  // every case.
  mCutawayMask.SetLevelsChanged(true);
}

// Returns 1 for a command it knows, even when there was nothing to do, and 0 for the rest.
int16_t HouseViewer::DoCommand(int32_t command, intptr_t argument) {
  switch (static_cast<int16_t>(command)) {
    case cmd::kRedrawAll:
    case kTimeOfDayChanged:
      InvalidateAll();
      return 1;
    case cmd::kTerrainChanged:
      // The rows read the altitudes as they draw: nothing is kept to recompute.
      return 1;
    // SetZoom and SetRotation broadcast these after the view has changed, so a tool that reads the
    // view finds the new state. The zoom command carries the new zoom, the rotation command 0.
    case cmd::kRotationChanged:
    case cmd::kZoomChanged:
      // The current build tool follows the view (the move tool's grab
      // offset); a notifier set by the game takes its place.
      if (mToolNotify) {
        mToolNotify(command, argument);
      } else if (cTool* tool = GetCurrentTool()) {
        if (static_cast<int16_t>(command) == cmd::kZoomChanged)
          tool->OnCommand249(argument, 0);
        else
          tool->OnCommand132(argument, 0);
      }
      return 1;
    case cmd::kObjectRemoving:
      // Objects are gathered afresh each frame; what it covered is redrawn.
      InvalidateAll();
      return 1;
    case cmd::kHouseSaving: {
      auto* file = reinterpret_cast<iResFile*>(argument);
      if (file == nullptr) return 1;
      SaveState(*file);
      if (mWriteThumbnail) WriteThumbnails(*file, kThumbnailBase);
      return 1;
    }
    case cmd::kHouseLoaded: {
      auto* file = reinterpret_cast<iResFile*>(argument);
      if (file != nullptr) LoadState(*file);
      // Loading has already marked areas dirty and may have shifted them with the scroll; one
      // rectangle for the whole view replaces them. A null file still gets this redraw.
      mDirty.Clear();
      mPendingX = mPendingY = 0;
      mDirty.AddRect(mViewRect);
      return 1;
    }
    case 231:
      mDirty.AddRect(mViewRect);
      return 1;
    // Turning the walls down also ends the cutaway, and toggling back does not bring it back.
    case 195:
      SetWallsDown(!mWallsDown);
      InvalidateAll();
      return 1;
    case 1014:
      InvalidateAll();
      return 1;
    case 196:
    case 197:
    case 198:
    case 199:
      mLabelSwitch[command - 196] = !mLabelSwitch[command - 196];
      InvalidateAll();
      return 1;
    case cmd::kSelectedPersonChanged:
    case cmd::kAnimatedPersonSet:
      UpdateCutaway(mCutawayMask.Focus() != 0);
      return 1;
    case 236:
      if (mUndo != nullptr && mUndo->CanUndo()) mUndo->Undo();
      return 1;
    case 237:
      if (mUndo != nullptr && mUndo->CanRedo()) mUndo->Redo();
      return 1;
    // Acknowledged without any effect, unlike an unknown command.
    case 209:
      return 1;
    case cmd::kRoomsRecomputed:
      MarkCutawayDirty();
      return 1;
    case cmd::kRoomChanged: {
      RoomManager* rooms = mParts.world != nullptr ? mParts.world->Services().rooms : nullptr;
      Room* room = rooms != nullptr ? rooms->FindRoom(static_cast<int16_t>(argument)) : nullptr;
      // A room can only have been found through the world, so the world needs no second null
      // check. Its tiles are in world places and are turned into view tiles before being marked.
      if (room != nullptr)
        for (const RoomTile& t : room->GetTiles()) InvalidateTile(mParts.world->WorldToView(t.Location()));
      return 1;
    }
    // The values stay the same but the lot under them is new, so the setters are forced past their
    // early return. The masks are cleared first because they describe the old lot. The final
    // scroll uses the position the recentring left, not the one from before the load.
    case cmd::kLotLoad:
      InvalidateAll();
      mCutawayMask.Clear(nullptr);
      mCutawaySet.Clear();
      SetZoom(mZoom, true);
      SetRotation(mRotation, true);
      SetLevel(mLevel, true);
      mPendingX = mPendingY = 0;
      SetScroll(mScrollX, mScrollY, true);
      mCutawayMask.SetLevelsChanged(true);
      return 1;
    case cmd::kWorldSizeChanged:
      mCutawayMask.Clear(nullptr);
      mCutawaySet.Clear();
      mCutawayMask.SetLevelsChanged(true);
      // Forcing the same rotation hands it to the resized world again and recentres the view.
      SetRotation(mRotation, true);
      return 1;
    default:
      return 0;
  }
}

}  // namespace tova
