/*
 * Forwards snapshot size, frame and tips to the shared state and options, which must outlive this
 * object. The quality is kept here as well, because the getter answers from mnQuality and not from
 * the state.
 */
#include "shell/ShellCameraState.h"

#include "shell/CPState.h"
#include "shell/cOptionsMgr.h"

namespace shell {

ShellCameraState::ShellCameraState(CPState& state, const tova::cOptionsMgr& options, Viewer viewer)
    : mState(state), mOptions(options), mViewer(std::move(viewer)) {
    // Gives the state the default 1, so both agree before the first change.
    mState.SetSnapshotQualitySetting(mnQuality);
}

int32_t ShellCameraState::GetSnapshotSize() const { return mState.GetSnapshotSize(); }

void ShellCameraState::SetSnapshotSize(int32_t setting) { mState.SetSnapshotSize(setting); }

int32_t ShellCameraState::GetSnapshotWidth() const { return mState.GetSnapshotWidth(); }

int32_t ShellCameraState::GetSnapshotHeight() const { return mState.GetSnapshotHeight(); }

void ShellCameraState::SetImageQuality(int32_t setting) {
    // A setting outside 0 to 2 changes nothing and raises no flag.
    if (setting < 0 || setting > 2) return;
    mnQuality = setting;
    mState.SetSnapshotQualitySetting(setting);
    mState.SetChangeFlags(kCPSnapshot);
}

bool ShellCameraState::GetQuickTips() const { return mOptions.GetQuickTips(); }

bool ShellCameraState::RunScrapbookViewer(cGZWin& owner) { return mViewer && mViewer(owner); }

}  // namespace shell
