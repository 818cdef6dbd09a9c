// The control panel's sub-panels of build mode (the architecture panel
// with its roof panel), camera mode and options, over the control-panel
// state, the options record and the catalogue: made once as hidden
// children of the control panel, the one of the state's mode shown, each
// refreshed with the state's change flags. The control panel owns one and
// calls Refresh from its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/cRZRect.h"
#include "shell/ShellCameraState.h"
#include "shell/ShellOptionsState.h"

class cGZBuffer;
class cGZWin;
class cIGZFont;

namespace windows {
class cWinArch;
class cWinCamPanel;
class cWinOptions;
}  // namespace windows

namespace shell {

class CPState;
class Product;
class ShellArchState;

class SubPanelHost {
public:
    struct Hooks {
        ShellOptionsState::Commands options;
        ShellCameraState::Viewer scrapbookViewer;
        std::string roofTextureFolder;
    };

    SubPanelHost(CPState& state, tova::cOptionsMgr& options, Hooks hooks);
    ~SubPanelHost();
    SubPanelHost(const SubPanelHost&) = delete;
    SubPanelHost& operator=(const SubPanelHost&) = delete;

    // Makes the three panels as hidden children of `parent`, each covering
    // `area` (parent coordinates; its left is the control panel's x of the
    // panels' fixed positions). False when one of them cannot start.
    bool Create(cGZWin& parent, const cRZRect& area, cIGZFont* font, int32_t screenWidth, cGZBuffer* background);
    // Makes the panel of one mode (build, options or camera) for a control
    // panel slot, not yet anyone's child; `panelLeft` is its x in the control
    // panel. Null for other modes or a second ask.
    cGZWin* MakePanel(int32_t mode, cGZBuffer* background, cIGZFont* font, int32_t screenWidth, int32_t panelLeft);
    // The slot could not take the panel: it is gone.
    void ForgetPanel(const cGZWin* panel);
    // Refreshes the panel of a mode with the flags; the control panel
    // shows and hides its slots itself.
    void RefreshPanel(int32_t mode, uint32_t flags);
    // Shows the panel of the state's mode and hides the others (on the mode
    // flag), then refreshes the shown one with the flags.
    void Refresh(uint32_t flags);

    windows::cWinArch* GetArch() const { return mpArch; }
    // What draws the build panel's item pictures.
    void SetItemPictures(std::function<cGZBuffer*(const Product&)> maker);
    windows::cWinCamPanel* GetCamera() const { return mpCamera; }
    windows::cWinOptions* GetOptions() const { return mpOptions; }
    // The panel shown for a mode, or null.
    cGZWin* PanelOfMode(int32_t mode) const;

private:
    CPState& mState;
    std::unique_ptr<ShellArchState> mArchState;
    ShellCameraState mCameraState;
    ShellOptionsState mOptionsState;
    std::string mRoofFolder;
    windows::cWinArch* mpArch = nullptr;
    windows::cWinCamPanel* mpCamera = nullptr;
    windows::cWinOptions* mpOptions = nullptr;
    int32_t mnShownMode = -1;
    std::function<cGZBuffer*(const Product&)> mItemPictures;
};

}  // namespace shell
