// The camera panel's view of the game: the control-panel state's snapshot
// size, frame and quality settings, the options record's quick tips, and
// the scrapbook viewer as the control panel hands it in.
#pragma once

#include <functional>

#include "windows/iCameraState.h"

namespace tova {
class cOptionsMgr;
}  // namespace tova

namespace shell {

class CPState;

class ShellCameraState final : public windows::iCameraState {
public:
    using Viewer = std::function<bool(cGZWin& owner)>;

    ShellCameraState(CPState& state, const tova::cOptionsMgr& options, Viewer viewer);

    int32_t GetSnapshotSize() const override;
    void SetSnapshotSize(int32_t setting) override;
    int32_t GetSnapshotWidth() const override;
    int32_t GetSnapshotHeight() const override;
    int32_t GetImageQuality() const override { return mnQuality; }
    void SetImageQuality(int32_t setting) override;
    bool GetQuickTips() const override;
    bool RunScrapbookViewer(cGZWin& owner) override;

private:
    CPState& mState;
    const tova::cOptionsMgr& mOptions;
    Viewer mViewer;
    int32_t mnQuality = 1;
};

}  // namespace shell
