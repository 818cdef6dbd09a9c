/*
 * Builds the build, camera and options panels on state objects this host owns, and passes refresh
 * flags to them. There are two ways to use it. Create makes all three under one parent, after
 * which Refresh follows the state's mode and does the showing and hiding. Otherwise a caller takes
 * single panels from MakePanel, refreshes them with RefreshPanel and looks after their visibility
 * itself. Both ways share the same three pointers, so a mode has at most one panel at a time.
 */
#include "shell/SubPanelHost.h"

#include "shell/CPState.h"
#include "shell/ShellArchState.h"
#include "windows/AddChildOrDiscard.h"
#include "windows/cWinArch.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinOptions.h"

namespace shell {

SubPanelHost::SubPanelHost(CPState& state, tova::cOptionsMgr& options, Hooks hooks)
    : mState(state),
      mCameraState(state, options, std::move(hooks.scrapbookViewer)),
      mOptionsState(options, std::move(hooks.options)),
      mRoofFolder(std::move(hooks.roofTextureFolder)) {}

SubPanelHost::~SubPanelHost() = default;

cGZWin* SubPanelHost::MakePanel(int32_t mode, cGZBuffer* background, cIGZFont* font, int32_t screenWidth,
                                int32_t panelLeft) {
    switch (mode) {
        case CPState::kBuild:
            // A panel already made is not handed out twice; ForgetPanel has to clear the pointer
            // before this mode can be made again.
            if (mpArch != nullptr) return nullptr;
            // Create has made this state beforehand; here it is made for a caller that uses
            // MakePanel alone. Once it exists, a different screenWidth has no effect on it.
            if (!mArchState) mArchState = std::make_unique<ShellArchState>(mState, mRoofFolder, screenWidth);
            mArchState->SetPictureMaker(mItemPictures);
            mpArch = new windows::cWinArch(*mArchState, background);
            mpArch->SetPanelOrigin(panelLeft);
            mpArch->SetFont(font);
            return mpArch;
        case CPState::kCamera:
            if (mpCamera != nullptr) return nullptr;
            mpCamera = new windows::cWinCamPanel(mCameraState, background);
            mpCamera->SetFont(font);
            return mpCamera;
        case CPState::kOptions:
            if (mpOptions != nullptr) return nullptr;
            mpOptions = new windows::cWinOptions(mOptionsState, background);
            mpOptions->SetFont(font);
            return mpOptions;
        default: return nullptr;
    }
}

void SubPanelHost::SetItemPictures(std::function<cGZBuffer*(const Product&)> maker) {
    // Kept even when there is no architecture state yet, because MakePanel and Create hand it on
    // when they run later.
    mItemPictures = std::move(maker);
    if (mArchState) mArchState->SetPictureMaker(mItemPictures);
}

// Only addresses are compared and nothing is called on the panel, which matters after
// AddChildOrDiscard has refused it.
void SubPanelHost::ForgetPanel(const cGZWin* panel) {
    if (panel == nullptr) return;
    if (panel == mpArch) mpArch = nullptr;
    if (panel == mpCamera) mpCamera = nullptr;
    if (panel == mpOptions) mpOptions = nullptr;
}

bool SubPanelHost::Create(cGZWin& parent, const cRZRect& area, cIGZFont* font, int32_t screenWidth,
                          cGZBuffer* background) {
    mArchState = std::make_unique<ShellArchState>(mState, mRoofFolder, screenWidth);
    mArchState->SetPictureMaker(mItemPictures);
    auto place = [&](int32_t mode) {
        cGZWin* panel = MakePanel(mode, background, font, screenWidth, area.left);
        if (panel == nullptr) return false;
        panel->SetArea(area.left, area.top, area.right, area.bottom);
        if (!windows::AddChildOrDiscard(parent, panel)) {
            ForgetPanel(panel);
            return false;
        }
        panel->Hide();
        return true;
    };
    // Each is tried; one that cannot start is destroyed and stays null.
    const bool arch = place(CPState::kBuild);
    // The results are held in separate variables because joining the calls with && would skip the
    // remaining panels after one failure.
    const bool camera = place(CPState::kCamera);
    const bool options = place(CPState::kOptions);
    // Every panel was just hidden, so the shown mode is forgotten and the next Refresh takes the
    // state's mode as new.
    mnShownMode = -1;
    return arch && camera && options;
}

cGZWin* SubPanelHost::PanelOfMode(int32_t mode) const {
    switch (mode) {
        case CPState::kBuild: return mpArch;
        case CPState::kOptions: return mpOptions;
        case CPState::kCamera: return mpCamera;
        default: return nullptr;
    }
}

// Going from camera to build hides the other two panels, shows build and replaces the flags with
// kCPAll; the next call in build mode passes its flags through unchanged. A mode with no panel
// here hides all three.
void SubPanelHost::Refresh(uint32_t flags) {
    if (mpArch == nullptr && mpCamera == nullptr && mpOptions == nullptr) return;
    const int32_t mode = mState.GetMode();
    if (mode != mnShownMode) {
        for (int32_t m : {CPState::kBuild, CPState::kOptions, CPState::kCamera})
            if (cGZWin* other = PanelOfMode(m); other != nullptr && m != mode) other->Hide();
        if (cGZWin* shown = PanelOfMode(mode)) shown->Show();
        mnShownMode = mode;
        flags = kCPAll;  // a panel coming up shows everything anew
    }
    RefreshPanel(mode, flags);
}

void SubPanelHost::RefreshPanel(int32_t mode, uint32_t flags) {
    switch (mode) {
        case CPState::kBuild:
            if (mpArch != nullptr) mpArch->Refresh(flags);
            break;
        case CPState::kCamera:
            if (mpCamera != nullptr) mpCamera->Refresh(flags);
            break;
        case CPState::kOptions:
            if (mpOptions != nullptr) mpOptions->Refresh(flags);
            break;
        default: break;
    }
}

}  // namespace shell
