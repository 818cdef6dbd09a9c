// The main view's game as the running program has it: the simulator of the
// game context, the tutorial poll on its objects, boxes through the
// application, pictures of the screen written through the image codec in
// the working folder.
#pragma once

#include <memory>

#include "shell/iMainViewGame.h"

class PersonTable;
class cTovaApp;

namespace tova {
struct GlobalContext;
class HouseStalkerView;
class HouseViewer;
class cStalkerCam;
}
namespace windows {
class cWinTileInfo;
}

namespace shell {

class cTovaViewGame : public iMainViewGame {
public:
    cTovaViewGame(cTovaApp& app, tova::GlobalContext& context);
    ~cTovaViewGame() override;

    void RunSimulationFrame() override;
    void PollTutorial() override;
    // The speed keys act as the view control's buttons (0 pause).
    void SetViewSpeed(int32_t speed) override;
    bool ClickLiveModeButton() override;
    // The tutorial's controller hears "cancel tutorial" and goes.
    void CancelTutorial() override;
    void Quit() override;
    // Ctrl+S: the neighbourhood screen, after the question about the lot's changes.
    void RunNeighborhoodScreen() override;
    // Buy mode's page keys turn the catalogue's page.
    void ClickPageButton(int32_t mode, int32_t direction) override;
    int32_t ShowBox(const std::string& text, const std::string& caption, int32_t kind) override;
    void LogText(const std::string& text) override;
    // The house picture (the lot view above the panel) or the whole screen,
    // each with the picture stamp in its corner.
    bool WriteJpeg(const std::string& path, bool wholeScreen, int32_t quality) override;
    // The view keys (cTovaViewGameKeys.cpp): "a" the sprites' blending,
    // "s" the view's static picture (ground, floors, walls); Enter the people panel's highlight on the
    // selected person; F7 and F8 the stalker camera.
    void ToggleViewSwitch(char which) override;
    void HighlightSelectedPerson() override;
    bool HasSelectedPerson() const override;
    void StalkerCamera(uint32_t key, uint32_t modifiers) override;
    void StepStalkerCamera() override;
    // The stalker camera once F7 made it (null before).
    tova::cStalkerCam* Stalker() const { return mpStalker.get(); }
    bool FileExists(const std::string& path) const override;
    LocalTime Now() const override;
    uint32_t MultimediaTime() const override;
    bool OpenScrapbook(cGZWin& owner) override;
    void QuickTipsOff() override;
    cGZWin* ControlPanel() const override;
    cGZWin* ViewControl() const override;
    bool FrameObject(int32_t object) override;
    void SaveOptions() override;
    // The lot view ends where the control panel's opaque part begins.
    void SetViewVisibleHeight(int32_t height) override;
    // Where the queue's pictures come from (null: none).
    void SetPeople(PersonTable* people) { mpPeople = people; }
    // The lot's selected person's queue: each action's serial, name and
    // the picture of its target.
    std::vector<QueuedIcon> SelectedPersonQueue() const override;
    bool CancelQueuedAction(int32_t personId, int32_t actionId) override;
    void TileInfoAt(int32_t x, int32_t y, bool open) override;
    void ShowTileInfo(bool shown) override;
    // The tile-info window once made (null before).
    windows::cWinTileInfo* TileInfo() const { return mpTileInfo; }

private:
    windows::cWinTileInfo* MakeTileInfo();
    tova::HouseViewer* Viewer() const;
    void PointTileInfo(int32_t x, int32_t y);

    windows::cWinTileInfo* mpTileInfo = nullptr;
    cTovaApp& mApp;
    tova::GlobalContext& mContext;
    PersonTable* mpPeople = nullptr;
    std::unique_ptr<tova::HouseStalkerView> mpStalkerView;
    std::unique_ptr<tova::cStalkerCam> mpStalker;
};

}  // namespace shell
