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
#include "simulation/GameServices.h"
#include "shell/iMainViewGame.h"
#include "framework/cRZRect.h"
#include "ui/cGZWin.h"

class StringSet;
class cEventLog;
class cGZWinText;
class cIGZFont;
class cRZCursor;

namespace windows {
class cTutorialIcon;
class cWinPictureInPicture;
class iPipHost;
}

namespace tova {
class HouseViewer;
}

namespace shell {

class CPState;
class cActionIcon;
class cScrollAnchor;
class ScrollingStrategy;
class iScrollerHost;

class cDDDTovaView : public cGZWin {
public:
    // Virtual keys and the modifier bits they arrive with.
    static constexpr uint32_t kShift = 1, kControl = 2, kAlt = 4;
    static constexpr int32_t kBannerMs = 3000;
    static constexpr int32_t kPipSize = 200;
    static constexpr intptr_t kCmdScrapbook = 31, kCmdQuickTipsOff = 32;
    static constexpr int32_t kAnswerYes = 4;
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
    // The right button belongs to the scroller: a drag scrolls, a click
    // centres the view or, in live mode, selects the person clicked.
    bool OnRButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnRButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnKeyUp(uint32_t key, uint32_t modifiers) override;
    // The current tool hears the pointer come and go; leaving for a window
    // other than the view and its control panel stops the scroller.
    bool OnMouseEnter(int32_t x, int32_t y, cGZWin* previous) override;
    bool OnMouseLeave(int32_t x, int32_t y, cGZWin* next) override;
    // Whether a point of the view lies on the picture-in-picture inset or
    // the control panel (its view control included).
    bool HitTestPanels(int32_t x, int32_t y) const;
    bool OnChar(uint8_t ch) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool OnTimer(intptr_t value) override;
    // End of a child's modal run (16) and the control panel's finished fade (27).
    bool DoMessage(const cGZMessage& message) override;
    bool Draw(bool force) override;
    // A frame draws only what changed (DrawChanges) unless the view itself
    // was invalidated or something over it needs the whole screen.
    bool Update(bool force) override;
    uint32_t Hide() override;
    // Saves the options and lets the children go.
    bool Shutdown() override;

    // The picture-in-picture inset (200 by 200, hidden), a child of the view.
    bool CreatePictureInPicture(windows::iPipHost& host, cIGZFont* font);
    windows::cWinPictureInPicture* GetPictureInPicture() const { return mpPip; }
    // What the camera and tutorial primitives ask the view to show: with
    // `frame` the view frames the object; otherwise the inset shows it
    // (object 0 or less hides the inset).
    struct ObjectHighlight {
        int32_t object = 0;
        bool frame = false;
        bool follow = false;
        int32_t periodMs = 0;
        int32_t viewSetting = 0;
        int32_t sizeClass = 1;
        bool onlyWhenOffScreen = false;
        bool snapshot = false;
        std::string caption;
    };
    bool ShowObjectHighlight(const ObjectHighlight& request);
    // A tree's show-object request as the view reads it: option 4 frames
    // ("center"), option 0 follows ("live"), option 1 takes a snapshot,
    // setting 2 is the inset's size class, setting 3 the view setting, and
    // without byte 4 bit 2 ("ignore visibility") only an object off screen
    // is shown.
    static ObjectHighlight HighlightOf(const tova::iGameInterface::ShowObjectRequest& request);
    // An object left the lot: the inset forgets it.
    void ForgetObject(int32_t object);
    // The visible height message 27 gave the house view (0 before).
    int32_t GetViewVisibleHeight() const { return mnVisibleHeight; }
    // The banner's font (the banner is measured and drawn only with one).
    void SetBannerFont(cIGZFont* font) { mpBannerFont = font; }
    const cRZRect& GetBannerArea() const { return mBannerArea; }
    bool IsBannerTimerRunning() const { return mbBannerTimer; }

    // The build tools' cursor: kind 5 keeps the current one; any other puts
    // the cursor manager's cursor of that kind on the view (none: the
    // default cursor).
    void SetCursorKind(int32_t kind);
    int32_t GetCursorKind() const { return mnCursorKind; }
    // The tools' tool tip (placement messages, costs) at a root point; the
    // window manager shows it as the view's tip. Hiding clears it wherever
    // the pointer is.
    void ShowToolTipAt(int32_t x, int32_t y, const std::string& text);
    void HideToolTip();
    // Once per frame: a tip set by a tool that is no longer the current one
    // (another tool or mode was chosen) is hidden.
    void HideToolTipOfLeftTool();
    // The tip's point while one is set, -10000 each otherwise.
    int32_t GetToolTipX() const { return mnTipX; }
    int32_t GetToolTipY() const { return mnTipY; }
    void GetToolTipPos(cGZWin* tooltip, bool atCursor, int32_t& x, int32_t& y) override;

    // The view keeps the scroller's host too (it outlives the scroller).
    void SetScroller(std::unique_ptr<ScrollingStrategy> scroller, std::unique_ptr<iScrollerHost> host = nullptr);
    ScrollingStrategy* GetScroller() const { return mpScroller.get(); }
    // The edge scroller is moving the view (edges, drag, grab) or holds a
    // right click that picked a person: the pointer is not the tool's then.
    bool ScrollerMovesView() const;
    // Whether the pointer is over the lot: the view itself or its ground.
    bool PointerOverLot() const;
    // The scroller's anchor mark, centred on the point a right-drag began
    // (made on first use).
    void ShowAnchor(bool shown, int32_t x, int32_t y);
    bool IsAnchorShown() const;
    void SetDialogActive(bool active) { mbDialogUp = active; }
    bool IsDialogActive() const { return mbDialogUp; }
    // The dialog-up flag, or any modal window standing: the lot takes no key.
    bool DialogStands() const;
    void SetPausedBanner(bool shown, bool withTimer);
    // The wait cursor at once, for work that holds up the frames (a save, a
    // lot being loaded); the view's next draw gives the pointer back.
    void SetBusyCursor();
    bool IsBusyCursorShown() const { return mbBusyCursor; }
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
    // Nothing while the text window is hidden; otherwise sets, sizes and
    // places it in the lower right corner, clear of the control panel.
    void SetFpsText(const std::string& text);
    cGZWinText* GetFpsWindow() const { return mpFpsWindow; }
    bool IsFpsShown() const { return mbFpsShown; }
    const std::string& GetFpsText() const { return mFpsText; }

    // The file written (empty when the write failed).
    std::string SaveSnapshotJpeg();
    std::string CaptureScreen();
    bool IsCapturing() const { return mbCapturing; }
    int32_t GetRepeatCount() const { return mnRepeat; }
    const std::vector<std::pair<char, char>>& GetKeyMap() const { return mKeyMap; }

    static std::string SnapshotName(const iMainViewGame::LocalTime& t, int32_t counter);

    // The screen rectangles the view drew anew since the last call: `whole`
    // when a frame drew all of it.
    struct Redrawn {
        bool whole = false;
        std::vector<cRZRect> rects;
    };
    Redrawn TakeRedrawn();

    // Action icons: the selected person's queue along the top, the j-th at
    // (32 + 50 j, 32); outside live mode none shows.
    void UpdateActionIcons();
    // The icon that will appear for a queue index starts its flight at a
    // screen point.
    void QueueIconFlight(int32_t queueIndex, int32_t x, int32_t y);
    const std::vector<cActionIcon*>& GetActiveIcons() const { return mActiveIcons; }
    const std::vector<cActionIcon*>& GetSpareIcons() const { return mSpareIcons; }

    // The event log (made hidden on first use) and the second one that
    // WriteEventLog fills, opened and closed on request.
    void ShowEventLog(bool shown);
    void ToggleSecondEventLog(bool open);
    cEventLog* GetEventLog() const { return mpEventLog; }
    cEventLog* GetSecondEventLog() const { return mpSecondEventLog; }

private:
    // The frame's own work inside the draw: banner, frame times, scroller,
    // icons, capture, cursor.
    void RunDrawWork();
    // Where the shown windows over the lot stand, one entry per child of
    // the view in front of the lot.
    struct FrontWindow {
        cGZWin* window = nullptr;
        cRZRect extent{};
    };
    // The frame drawn where it changed: false (nothing drawn) when the
    // whole view must be.
    bool DrawChanges();
    // The windows in front as this frame leaves them, their moves counted.
    std::vector<FrontWindow> TakeFrontWindows();
    bool KeyAction(uint32_t key, uint32_t modifiers, bool& taken);
    void PlacePictureInPicture(bool panelHidden);
    cActionIcon* GetActionIcon();
    void DrawBanner();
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
    std::unique_ptr<iScrollerHost> mpScrollerHost;
    std::unique_ptr<ScrollingStrategy> mpScroller;
    bool mbBannerShown = false;
    bool mbBannerTimer = false;
    std::string mPausedText = "Paused";
    int32_t mnBannerMs = kBannerMs;
    std::string mToolTipFormat;
    int32_t mnCursorKind = 5;
    int32_t mnTipX = -10000, mnTipY = -10000;
    // The tool current when the tip was set (compared only, never used).
    const void* mpTipTool = nullptr;
    FrameTimer mFpsTimer;
    std::deque<uint32_t> mFrameTimes;
    bool mbFpsShown = false;
    std::string mFpsText = "Unknown";
    cGZWinText* mpFpsWindow = nullptr;
    bool mbCapturing = false;
    // The cursor the pointer showed before the wait cursor, while it shows.
    cRZCursor* mpCursorBeforeBusy = nullptr;
    bool mbBusyCursor = false;
    bool mbToolButtonDown = false;
    // The pointer's last point over the view, for the lot view's cutaway.
    int32_t mPointerX = 0, mPointerY = 0;
    bool mbPointerOverLot = false;
    void HandMoveToViewer(tova::HouseViewer& viewer, int32_t x, int32_t y);
    std::vector<std::pair<char, char>> mKeyMap;
    cEventLog* mpEventLog = nullptr;
    cEventLog* mpSecondEventLog = nullptr;
    windows::cTutorialIcon* mpTutorialIcon = nullptr;
    windows::cWinPictureInPicture* mpPip = nullptr;
    bool mbScrapbookOpen = false;
    std::vector<cActionIcon*> mActiveIcons, mSpareIcons;
    bool mbFlightPending = false;
    int32_t mnFlightIndex = -1, mnFlightX = 0, mnFlightY = 0;
    bool mbOptionsSaved = false;
    int32_t mnVisibleHeight = 0;
    cIGZFont* mpBannerFont = nullptr;
    cGZWin* mpBanner = nullptr;
    cRZRect mBannerArea{};
    cScrollAnchor* mpAnchor = nullptr;
    // The draw work of a frame that began drawing only its changes and
    // went on to draw whole.
    bool mbDrawWorkDone = false;
    std::vector<FrontWindow> mLastFront;
    // Whether another window of the screen showed in the last frame.
    bool mbOthersShown = false;
    Redrawn mRedrawn;
};

}  // namespace shell
