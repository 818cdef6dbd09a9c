/*
 * Keeps the process-wide sound and lot view pointers. Both are null until set and nothing here
 * deletes them, so they must be cleared before their objects go.
 */
#include "shell/iLotView.h"
#include "shell/iShellSound.h"

#include "houseview/HouseViewer.h"

namespace {
tova::iShellSound* gShellSound = nullptr;
shell::iLotView* gShellLotView = nullptr;
}  // namespace

tova::iShellSound* tova::GetShellSound() { return gShellSound; }
void tova::SetShellSound(iShellSound* sound) { gShellSound = sound; }
shell::iLotView* shell::GetLotView() { return gShellLotView; }
void shell::SetLotView(iLotView* view) { gShellLotView = view; }

bool shell::LotTileScreenRect(iLotView& view, tova::TileLocation lotTile, tova::ScreenRect& out) {
    const auto* viewer = dynamic_cast<const tova::HouseViewer*>(view.GetToolViewer());
    // A viewer of another kind, or none, leaves the tile as given.
    if (viewer != nullptr) lotTile = viewer->LotToViewTile(lotTile);
    return view.GetTileScreenRect(lotTile, out);
}
