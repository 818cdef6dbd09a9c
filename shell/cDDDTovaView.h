// The full-screen window the lot is played in. Each application tick it
// runs the current tool's step, the simulation's frame (unless a dialog is
// up or a run is under way), the tutorial poll and asks for a redraw; it
// turns keys and characters into view, mode and tool changes, keeps the
// frames-per-second read-out and writes snapshots.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/FrameTimer.h"
#include "shell/iMainViewGame.h"
#include "ui/cGZWin.h"

class StringSet;
class cEventLog;

namespace windows {
class cTutorialIcon;
}

namespace shell {

class CPState;
class ScrollingStrategy;

class cDDDTovaView : public cGZWin {
public:
    // Virtual keys and the modifier bits they arrive with.
    static constexpr uint32_t kShift = 1, kControl = 2, kAlt = 4;
    static constexpr int32_t kBannerMs = 3000;
    static constexpr size_t kFrameTimes = 1000;

    cDDDTovaView(CPState& state, iMainViewGame& game, bool demo = false);
    ~cDDDTovaView() override;

    // Reads the texts of sets 148 (banner), 154 (tool-tip format) and the
    // key map of set 161.
    void LoadTexts();
    // Builds the key map from set 161's entries in the current language
    // and language 0.
    void LoadKeyMap(const StringSet& set, int32_t currentLanguage);
    char MapCharacter(char c) const;

    // The application tick's work.
    void Step();
    // The frame's work inside the draw (frame times, scroller, icons).
    void RunFrame();

    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    // The mouse over the lot goes to the current build or buy tool.
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnKeyUp(uint32_t key, uint32_t modifiers) override;
    bool OnChar(uint8_t ch) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool Draw(bool force) override;

    void SetScroller(std::unique_ptr<ScrollingStrategy> scroller);
    ScrollingStrategy* GetScroller() const { return mpScroller.get(); }
    void SetDialogActive(bool active) { mbDialogUp = active; }
    bool IsDialogActive() const { return mbDialogUp; }
    void SetPausedBanner(bool shown, bool withTimer);
    bool IsBannerShown() const { return mbBannerShown; }
    const std::string& GetPausedText() const { return mPausedText; }
    int32_t GetBannerMs() const { return mnBannerMs; }
    void OnPanelHidden(bool hidden);
    // The tutorial icon, a child of the view stepped once a frame.
    void SetTutorialIcon(windows::cTutorialIcon* icon) { mpTutorialIcon = icon; }
    windows::cTutorialIcon* GetTutorialIcon() const { return mpTutorialIcon; }

    // Frames per second: (n - 1) * 1000 / (newest - oldest); 0 with fewer
    // than two samples or no time between them. Empties the samples.
    double TakeFrameRate();
    void PushFrameTime(uint32_t ms);
    void ShowFpsText(bool shown);
    bool IsFpsShown() const { return mbFpsShown; }
    const std::string& GetFpsText() const { return mFpsText; }

    // The file written (empty when the write failed).
    std::string SaveSnapshotJpeg();
    std::string CaptureScreen();
    bool IsCapturing() const { return mbCapturing; }
    int32_t GetRepeatCount() const { return mnRepeat; }
    const std::vector<std::pair<char, char>>& GetKeyMap() const { return mKeyMap; }

    static std::string SnapshotName(const iMainViewGame::LocalTime& t, int32_t counter);

    // The event log (made hidden on first use) and the second one that
    // WriteEventLog fills, opened and closed on request.
    void ShowEventLog(bool shown);
    void ToggleSecondEventLog(bool open);
    cEventLog* GetEventLog() const { return mpEventLog; }
    cEventLog* GetSecondEventLog() const { return mpSecondEventLog; }

private:
    bool KeyAction(uint32_t key, uint32_t modifiers, bool& taken);
    void ShowPanel();
    void Error();

    CPState& mState;
    iMainViewGame& mGame;
    bool mbDemo;
    bool mbSimulating = false;
    bool mbDialogUp = false;
    bool mbDrawing = false;
    bool mbPainted = false;
    int32_t mnRepeat = 0;
    std::unique_ptr<ScrollingStrategy> mpScroller;
    bool mbBannerShown = false;
    bool mbBannerTimer = false;
    std::string mPausedText = "Paused";
    int32_t mnBannerMs = kBannerMs;
    std::string mToolTipFormat;
    FrameTimer mFpsTimer;
    std::deque<uint32_t> mFrameTimes;
    bool mbFpsShown = false;
    std::string mFpsText = "Unknown";
    bool mbCapturing = false;
    bool mbToolButtonDown = false;
    std::vector<std::pair<char, char>> mKeyMap;
    cEventLog* mpEventLog = nullptr;
    cEventLog* mpSecondEventLog = nullptr;
    windows::cTutorialIcon* mpTutorialIcon = nullptr;
};

}  // namespace shell
