// What the main game view asks of the game around it each frame and on its
// keys: the current tool's step, the simulation's frame, the tutorial poll,
// the lot's busy test, the windows later issues make (people panel, view
// control, catalog pages, stalker camera) and the application's requests.
// A game without one answers with these defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cGZBuffer;
class cGZWin;

namespace shell {

class iMainViewGame {
public:
    virtual ~iMainViewGame() = default;

    // The per-tick work, in the order the view runs it.
    virtual void StepTool() {}
    virtual void RunSimulationFrame() {}
    virtual void PollTutorial() {}
    virtual void RequestRedraw() {}

    virtual bool LotBusy() const { return false; }
    virtual bool HasSelectedPerson() const { return false; }
    virtual void HighlightSelectedPerson() {}
    virtual void CancelTutorial() {}
    // The house viewer's walls are marked for an update and redrawn.
    virtual void RedrawWalls() {}
    // The view control's speed buttons: 1-3, 0 pauses.
    virtual void SetViewSpeed(int32_t /*speed*/) {}
    // F1 as a click on the view control's live-mode button, so the tutorial
    // sees it pressed; false when there is no view control.
    virtual bool ClickLiveModeButton() { return false; }
    // The page buttons of the build or catalog panel (-1 previous, 1 next).
    virtual void ClickPageButton(int32_t /*mode*/, int32_t /*direction*/) {}
    // The house viewer's drawing switches "a" and "s".
    virtual void ToggleViewSwitch(char /*which*/) {}
    virtual void StalkerCamera(uint32_t /*key*/, uint32_t /*modifiers*/) {}
    // Once a frame: the stalker camera takes its picture when it is due.
    virtual void StepStalkerCamera() {}
    virtual bool LoadDemoLot(int32_t /*lot*/) { return false; }
    virtual void Quit() {}
    virtual void RunNeighborhoodScreen() {}
    // The tile-info window: handed the screen point under the mouse while it
    // shows; `open` shows it first.
    virtual void TileInfoAt(int32_t /*x*/, int32_t /*y*/, bool /*open*/) {}
    virtual void ShowTileInfo(bool /*shown*/) {}
    // Message boxes: the button that answered.
    virtual int32_t ShowBox(const std::string& /*text*/, const std::string& /*caption*/, int32_t /*kind*/) { return 0; }
    virtual void LogText(const std::string& /*text*/) {}

    // The family's album as a modal window over the view; false when it
    // cannot open (no family).
    virtual bool OpenScrapbook(cGZWin& /*owner*/) { return false; }
    // The player said no more quick tips: the options and every button's
    // hint hear of it.
    virtual void QuickTipsOff() {}
    // The control panel window, whose finished fade sets the lot view's
    // visible height.
    virtual cGZWin* ControlPanel() const { return nullptr; }
    virtual cGZWin* ViewControl() const { return nullptr; }
    virtual void SetViewVisibleHeight(int32_t /*height*/) {}
    // The house viewer frames an object; false when it cannot (no family
    // on the lot, no view).
    virtual bool FrameObject(int32_t /*object*/) { return false; }
    // The options into the neighbourhood's options file.
    virtual void SaveOptions() {}

    // The selected person's running action when the player ordered it,
    // then its queued actions, first to last (empty without one).
    struct QueuedIcon {
        int32_t actionId = 0;
        int32_t personId = 0;
        bool cancelled = false;
        std::string title;
        // The target's picture (borrowed: the person table keeps it), or null.
        cGZBuffer* picture = nullptr;
    };
    virtual std::vector<QueuedIcon> SelectedPersonQueue() const { return {}; }
    // The person drops the action; true when it did.
    virtual bool CancelQueuedAction(int32_t /*personId*/, int32_t /*actionId*/) { return false; }

    // Pictures: the house picture or the whole screen as JPEG.
    virtual bool WriteJpeg(const std::string& /*path*/, bool /*wholeScreen*/, int32_t /*quality*/) { return false; }
    virtual bool FileExists(const std::string& /*path*/) const { return false; }
    // Local time as year, month, day, hour, minute, second.
    struct LocalTime {
        int32_t year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    };
    virtual LocalTime Now() const { return {}; }
    virtual uint32_t MultimediaTime() const { return 0; }
};

}  // namespace shell
