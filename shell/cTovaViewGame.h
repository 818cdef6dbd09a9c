// The main view's game as the running program has it: the simulator of the
// game context, the tutorial poll on its objects, boxes through the
// application, pictures of the screen written through the image codec in
// the working folder.
#pragma once

#include "shell/iMainViewGame.h"

class PersonTable;
class cTovaApp;

namespace tova {
struct GlobalContext;
}
namespace windows {
class cWinTileInfo;
}

namespace shell {

class cTovaViewGame : public iMainViewGame {
public:
    cTovaViewGame(cTovaApp& app, tova::GlobalContext& context) : mApp(app), mContext(context) {}

    void RunSimulationFrame() override;
    void PollTutorial() override;
    // The speed keys act as the view control's buttons (0 pause).
    void SetViewSpeed(int32_t speed) override;
    bool ClickLiveModeButton() override;
    // The tutorial's controller hears "cancel tutorial" and goes.
    void CancelTutorial() override;
    void Quit() override;
    // Buy mode's page keys turn the catalogue's page.
    void ClickPageButton(int32_t mode, int32_t direction) override;
    int32_t ShowBox(const std::string& text, const std::string& caption, int32_t kind) override;
    void LogText(const std::string& text) override;
    bool WriteJpeg(const std::string& path, bool wholeScreen, int32_t quality) override;
    bool FileExists(const std::string& path) const override;
    LocalTime Now() const override;
    uint32_t MultimediaTime() const override;
    bool OpenScrapbook(cGZWin& owner) override;
    void QuickTipsOff() override;
    cGZWin* ControlPanel() const override;
    cGZWin* ViewControl() const override;
    bool FrameObject(int32_t object) override;
    void SaveOptions() override;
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
    void PointTileInfo(int32_t x, int32_t y);

    windows::cWinTileInfo* mpTileInfo = nullptr;
    cTovaApp& mApp;
    tova::GlobalContext& mContext;
    PersonTable* mpPeople = nullptr;
};

}  // namespace shell
