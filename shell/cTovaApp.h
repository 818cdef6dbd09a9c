// The game's one application object. The framework drives it: AppInit
// chooses the language, reads the interface texts, checks the machine, the
// options and the sound data; its service start-up sets up colours, fonts,
// controls and the splash screen and starts the loading thread, which makes
// the main windows and loads the game data; the tick finishes start-up on
// the main thread once the loading-finished flag is seen. Message boxes and
// dialogs of every subsystem go through it. A headless run prints each
// start-up step and box instead of waiting on them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/cGZApp.h"
#include "gamedata/Commander.h"
#include "shell/ShellPaths.h"
#include "shell/cAppCommands.h"
#include "shell/cOptionsMgr.h"

class StringSet;
class AnimDevice;
class cGZWin;
class cGZWinSplashScreen;
class cGZWinMsgBox;
class cGZResourceImages;
class cGZGraphicSystemW95;
class MoviePlayer;
class cGZSnd;
class cTovaUIApp;
class cIGZFont;
class cTovaConsoleHost;
class cWinNeighborhood;
class cTovaSaveQuitHost;
class cTovaDialogShell;
class cScrapbook;
class cShellFlatView;
class cToolSet;

namespace platform {
class HostWindow;
}

namespace tova {
class cSimulator;
struct GlobalContext;
struct HouseViewCheatContext;
class cShellStartupServices;
class ObjectErrorReport;
class AnimationReports;
class iCharacterAssetReports;
}  // namespace tova
namespace shell {
class CPState;
class HouseViewerLotView;
class SaveQuitFlow;
class cTovaCPGame;
class cTovaSubPanels;
class cTovaBuyTools;
class cDDDTovaView;
class cTovaViewGame;
class cTovaGameShell;
class cTovaPeopleHost;
class cControlPanelHost;
class cTutorialObjectSource;
class cTovaGameInterface;
class cTovaPipHost;
}  // namespace shell
namespace windows {
class cWinMemView;
class cTutorialIcon;
}  // namespace windows

class cTovaApp : public cGZApp, public tova::Commander, private shell::iAppCommandHost {
public:
    // Where the progress steps and the boxes of a headless run go.
    struct Display {
        std::function<void(uint32_t code, const char* text)> step;
        // Shows a box and answers its button; unset: the window box.
        std::function<int(const std::string& text, const std::string& caption, int kind)> box;
        // Opens a page the game wrote; unset: the desktop's handler.
        std::function<void(const std::string& page)> open;
    };

    explicit cTovaApp(const char* moduleName);
    ~cTovaApp() override;

    static cTovaApp* Get();
    // The window the graphic system draws into (set before the framework starts).
    static void SetHostWindow(platform::HostWindow* host);
    static void SetDisplay(Display display);
    // Runs when the main loop has ended, before the services shut down.
    static void SetAfterRun(std::function<void(cTovaApp& app)> hook);

    // cGZApp and the framework's service.
    void PreInit() override;
    bool AppInit() override;
    bool Init() override;
    bool Shutdown() override;
    bool Tick() override;
    // Opens or ends the screen the player's last input asked for (a lot
    // chosen on the neighbourhood, the neighbourhood from a lot); nothing
    // while a box is up. Each frame does it first; frames a script runs
    // without drawing do it too, so they play on the screen asked for.
    void SettleScreens();
    int DoMessageBox(const char* text, const char* caption, int buttonKind, int flag) override;
    // The console takes only its listed commands, unless the developer
    // setting (TOVA_DEVELOPER=1 in the environment, which the tests and
    // the tools that drive the game set) opens the others too.
    bool RestrictsConsole() override;
    bool PostRun() override;
    bool OnCallbackCrash() override;
    cGZGraphicSystemW95* Graphics() const { return mpGraphics; }

    int ShowMessageBox(const char* text, const char* caption, int buttonKind, int flag);
    // The face colour of the game's message boxes.
    struct MessageBoxStyle {
        uint8_t red = 0, green = 0, blue = 82;
    };
    static MessageBoxStyle GetMessageBoxStyle() { return {}; }
    // Without a player (headless) a box is answered at once; it stays drawn
    // until the script's next input or the next box, so a dumped frame
    // shows what a player would have seen.
    void DismissAnsweredBox();
    cGZWin* AnsweredBox() const { return mpAnsweredBox; }
    cGZWinMsgBox* MakeMessageBox(const std::string& text, const std::string& caption, int buttonKind, int flag);
    // Shows a dialog; modal runs answer the button that ended them.
    int32_t ShowDialog(cGZWin* dialog, bool modal, int32_t flag);
    // Runs a box or dialog modally over `parent` (the root when null): on top
    // of every window there, with the game held under it (no simulation, no
    // clock, no edge scrolling, no change of screen) until it is answered.
    int32_t RunModal(cGZWin* parent, cGZWin* window);
    // An object's question runs modally inside the lot's own step.
    void ObjectQuestionOpen(bool open) { mnObjectQuestions += open ? 1 : -1; }

    void ReportStartupStep(uint32_t code, const char* text);
    void StartLoading();
    void LoadingThreadMain(bool threaded);
    bool CreateMainWindows();
    bool CreateControlPanel();
    // The edge scroller of the main view, with its host in the game.
    void CreateScroller();
    bool MakePanelHost();
    void FinishStartup();
    // The loading music: the music root's "Music/modes/load/loadloop.wav" as
    // a looping stream at the music volume step's level, faded out over ten
    // seconds when the game has loaded.
    void PlayLoadMusic();
    void FadeLoadMusic();
    bool IsLoadMusicPlaying() const;
    // The main window's media messages (the graph event message and the
    // release message, with their source): reports 1 to 3 go to the sound
    // engine. 1 when handled, 0 when the value is not 0.
    int32_t OnMediaEvent(int32_t eventId, int32_t value, intptr_t source = 0);
    // The intro: shown full screen before loading unless "skip_intro" is
    // given or the game runs in a window; "movie" names another file. False
    // when it is not played (loading then starts at once).
    bool PlayIntro(bool shownBefore);
    void IntroFinished();
    // The graphic system's movie ended (played out, skipped or failed).
    void OnIntroEnded();
    bool IsIntroPlaying() const { return mbIntroPlaying; }
    // Width and height: the two 16-bit values at byte 48 of the movie file,
    // 640 by 480 when they cannot be read or are no screen's (0, or beyond
    // 1024 by 768).
    static void ReadMovieSize(const std::string& path, int32_t& width, int32_t& height);
    // Told the movie's path and size as the intro starts (the scripted run's
    // "intro" line).
    static void SetIntroHook(std::function<void(const std::string& path, int32_t width, int32_t height)> hook);

    // The missing-assets report.
    bool ReportUnreadCmx(const std::string& file);
    void ReportMissingSkill(const std::string& person, const std::string& skill);
    bool ReportMissingCfp(const std::string& skill, const std::string& file);
    // `table` is "misc", "glob", "pers" or another table's name; `age` the
    // person's age (1-17 a child).
    void ReportBlankAnimation(const std::string& person, int32_t age, const std::string& table, int32_t index);
    // `table` 0-3: child to object, adult to object, child to adult, adult to child.
    void ReportBlankPairAnimation(const std::string& object, const std::string& person, int32_t table, int32_t index);
    // Shows the first callback crash of the run, once ("Crash in NAME").
    void ReportCrashedCallback();
    // The animation tables' blank entries and missing skills, and the
    // character files that cannot be read or lack their keyframes, come into
    // the report from here on.
    void InstallAssetReports();
    std::string MissingAssetsReport() const;
    void SetReportAssets(bool on) { mbReportAssets = on; }
    bool ReportsAssets() const { return mbReportAssets; }
    int32_t Speed3D() const { return mn3DSpeed; }
    cTovaConsoleHost* ConsoleHost() const { return mpConsoleHost.get(); }

    const std::string& GetDataRoot() const { return tova::GetDataRoot(); }
    int32_t GetLanguage() const { return mLanguage; }
    int32_t ScreenWidth() const { return mWidth; }
    int32_t ScreenHeight() const { return mHeight; }
    bool IsWindowed() const { return mbWindowed; }
    bool IsStartingUp() const { return mbStartingUp; }
    bool LoadingFinished() const { return mLoadingFinished.load(std::memory_order_acquire); }
    // Waits until the loading thread finishes or the time passes; returns at
    // once when no loading thread runs. A headless script's frames during
    // start-up count for nothing, so they need not take the processor from
    // the loading they wait for.
    void WaitForLoading(uint32_t milliseconds);
    const tova::SoundAndMusicData& SoundData() const { return mSound; }
    // The interface text of set 153 entry n ("" when missing).
    std::string Text153(int entry) const;
    // Entry n of set 153 or 157 ("" when missing).
    std::string InterfaceText(int set, int entry) const;
    cGZWin* MainView() const { return mpMainView; }
    // The game view and its control-panel state (null until the game data loaded).
    shell::cDDDTovaView* GameView() const { return mpGameView; }
    shell::cTovaViewGame* ViewGame() const { return mpViewGame.get(); }
    // The credits as a modal dialog over the screen.
    void RunCredits();
    // The developer memory view, made on first request.
    void ShowMemView();
    windows::cWinMemView* MemView() const { return mpMemView; }
    shell::CPState* State() const { return mpState.get(); }
    // The control panel along the bottom of the game view (null until the
    // game data loaded).
    shell::cControlPanelHost* PanelHost() const { return mpPanelHost.get(); }
    windows::cTutorialIcon* TutorialIcon() const { return mpTutorialIcon; }
    // The view control's budget or help window, or the album, while it runs (else null),
    // and the button that closes it.
    cGZWin* PanelDialog() const { return mpPanelDialog; }
    cGZWin* PanelDialogClose() const { return mpPanelDialogClose; }
    // The control panel's sub-panel windows (null until the game data loaded).
    shell::cTovaSubPanels* SubPanels() const { return mpSubPanels.get(); }
    tova::GlobalContext* Context() const { return mpContext.get(); }
    tova::cShellStartupServices* Startup() const { return mpStartup.get(); }
    // Loads lot n (moving family `family` in when above 0) and enters live
    // mode; false, after the box, when the lot does not load.
    bool LoadLot(int32_t lot, int32_t family);
    // Tells the player of the catalogue's new objects the options record
    // does not count yet (shown on the next game frame).
    void NotifyNewObjects();
    // The box naming the catalogue's damaged files, when it has any.
    void ShowCatalogueProblems(bool again);
    std::string LotRefusedText(int32_t lot);
    void ShowMissingCharacters();
    // The box naming the people's model files that were refused (their
    // people are not drawn), when any were since the last one; the same for
    // the sound files (not played).
    void ShowCharacterFileProblems();
    void ShowSoundFileProblems();
    // The tick's step: the report so far in the "Missing Assets" box, the
    // game paused while it shows; the report starts again empty.
    void ShowMissingAssets();
    void ShowRefusedFiles();
    void AddMissingAsset(const std::string& sentence);
    // The neighbourhood screen while it shows (null on a lot).
    cWinNeighborhood* NeighborhoodScreen() const { return mpNeighborhood; }
    // The lot shown, 0 on the neighbourhood.
    int32_t CurrentLot() const { return mnLot; }
    // The game's broadcast commands (see cAppCommands.h).
    int16_t DoCommand(int32_t command, intptr_t argument) override;
    bool HasUnsavedChanges() const { return mCommandFlags.unsavedChanges; }
    // Object errors of the lot so far; each also reaches the hook.
    int32_t ObjectErrors() const { return mnObjectErrors; }
    static void SetObjectErrorHook(std::function<void(int32_t object, const std::string& text)> hook);
    // The next box or dialog answers this button instead of asking; a
    // picture dialog already waiting presses it.
    void SetNextAnswer(int32_t answer);

    // Saving and quitting. SaveLot: true when the lot and the neighbourhood
    // were saved. ConfirmSaveChanges: false when the player cancelled or the
    // save failed. OnQuitRequest: true when the program is quitting.
    bool SaveLot();
    bool ConfirmSaveChanges();
    bool OnQuitRequest() override;
    void ForceQuit() override;
    // Focus lost in live mode with pause-in-background pauses the clock and
    // focus back restores it; the sounds pause while the window is away.
    void SetActive(bool active) override;
    // SIGTERM or SIGINT: ForceQuit with its question answered Yes, so the
    // lot's changes are saved before the game ends; standard error says so.
    void EndOnRequest(const char* request);
    bool IsQuitting() const { return mCommandFlags.quitting; }
    void SetQuitting() { mCommandFlags.quitting = true; }

    // The volume a music step gives the loading music (steps clamped to 0..10).
    static int32_t LoadingMusicVolume(int32_t step);

    // The family's album as a modal window over the view; false without a
    // family on the lot.
    bool RunAlbum(cGZWin& owner);
    // The album of the family on the lot (null on the neighbourhood or
    // without a family).
    cScrapbook* LotAlbum() const;
    // The neighbourhood's folder ("" before the game data loaded), ending in '/'.
    std::string NeighborhoodFolder() const;
    // Reads the neighbourhood's options.iff, counting the run and applying
    // the option words of the command line; saving writes it back.
    void LoadNeighborhoodOptions();
    void Measure3DSpeed(AnimDevice& device);
    tova::cOptionsMgr::Hooks OptionHooks();
    bool SaveNeighborhoodOptions();
    // Puts the tutorial family back into the neighbourhood's import folder
    // (never over a family already there) after asking, and opens the
    // neighbourhood screen anew.
    void RestoreTutorial();
    // A new control panel in place of the old one, over the same state.
    void RebuildControlPanel();
    // Opens the neighbourhood screen on the next tick: leaves the lot, or
    // with `again` builds an open screen anew.
    void RequestNeighborhoodScreen(bool again);
    // Leaves the lot for the neighbourhood screen once the player answered
    // the question about unsaved changes (Yes saves, Cancel stays).
    void RunNeighborhoodScreen();
    // A quick tip after the next neighbourhood screen (the fifth run).
    void RequestQuickTip() { mbQuickTipPending = true; }
    bool IsQuickTipPending() const { return mbQuickTipPending; }

private:
    void ShowAnsweredBox(const std::string& text, const std::string& caption, int buttonKind, int flag);
    // The house viewer of a just-loaded lot, when it can be made.
    void InstallHouseView(int32_t lot);
    void RemoveHouseView();
    // A new lot view ends where the shown control panel's opaque part begins.
    void FitViewAbovePanel();
    std::unique_ptr<shell::HouseViewerLotView> MakeHouseView(int32_t lot);
    // A picture of the loaded lot for its family's web pages: through this
    // lot's view, or a view made for the lot an export loaded by itself.
    bool DrawWebHousePicture(const std::string& path, int32_t storey, bool thumb);
    // What the commands reach.
    int16_t SimulatorGlobal(int32_t index) const override;
    int32_t SimulatorSpeed() const override;
    void SetSimulatorSpeed(int32_t speed) override;
    void LeaveLot() override;
    void ShowTutorialIcon() override;
    // The main view's inset lets the object go.
    void ForgetObject(int32_t objectId) override;
    bool IsPeoplesMarker(int32_t objectId, bool removed) override;
    bool IsToolCursor(int32_t objectId, bool removed) override;
    bool LotIsLivedIn() const override;
    // The control panel's sub-panels and the view control's modal windows.
    void MakeSubPanels();
    void RunPanelDialog(int32_t dialog);
    // The fast-forward command: the view control's marker and its blinking.
    void SetFastForward(bool on) override;

    bool Switch(const char* name, cRZString* value = nullptr) const;
    void ReadInterfaceTexts();
    void ApplyLanguage();
    void SetUpUIColorsAndFonts();
    void SetUpControlsAndCursors();
    void ResetCursor();
    void CreateInputMethodWindows();
    // The steps of FinishStartup: SettleNeighborhood is false when the game
    // ends instead.
    void ShowMainView();
    void InstallConsole();
    bool SettleNeighborhood();
    void PlayHouseSwitch();
    // The steps of CreateMainWindows.
    void InstallSoundStartup();
    void ConnectLoadedGame();
    void CreateGameView(cShellFlatView& flat);
    void InstallWebPainters();
    void HookPanelToView();
    // The steps of LoadLot.
    void MakePeopleHost();
    void WatchLotObjects(int32_t lot, tova::cSimulator& sim);
    cToolSet* LotTools();
    void ConnectLotView(cToolSet& tools);
    void OpenNeighborhoodScreen();
    // The family bin and its dialogs' boxes, modal runs and looks editor.
    void InstallFamilyScreens();
    void EndNeighborhoodScreen();
    void CloseNeighborhoodScreen();
    // The new objects' pages NotifyNewObjects left for the game's frame,
    // and the catalogue's count of them, kept once the player answers.
    void ShowNewObjects();
    void MarkNewObjectsTold(int32_t count);
    std::vector<std::string> mNewObjectPages;
    int32_t mnNewObjectsCount = 0;

    int32_t mLanguage = 1;
    int32_t mWidth = 800;
    int32_t mHeight = 600;
    bool mbWindowed = false;
    bool mbStartingUp = true;
    bool mbThreadedLoading = true;
    std::atomic<bool> mbReportAssets = false;
    bool mbMissingCharactersShown = false;
    bool mbCatalogueProblemsShown = false;
    std::atomic<bool> mLoadingFinished{false};
    std::mutex mLoadingMutex;
    std::condition_variable mLoadingDone;
    std::thread mLoadingThread;
    std::map<int, std::string> mTexts153;
    std::map<int, std::string> mTexts157;
    std::unique_ptr<StringSet> mpProgressSet;
    std::unique_ptr<cGZResourceImages> mpImages;
    std::unique_ptr<tova::GlobalContext> mpContext;
    std::unique_ptr<tova::cShellStartupServices> mpStartup;
    cGZGraphicSystemW95* mpGraphics = nullptr;
    std::unique_ptr<MoviePlayer> mpMoviePlayer;
    static constexpr int32_t kLoadMusicStreamed = 1;
    static constexpr uint32_t kLoadMusicFadeMs = 10000;
    static constexpr int32_t kLoadingMusicVolumeTable[11] = {0, 300, 390, 490, 590, 690, 790, 840, 895, 960, 1024};
    cGZSnd* mpLoadMusic = nullptr;
    bool mbIntroPlaying = false;
    bool mbWaitingForIntro = false;
    std::unique_ptr<cTovaUIApp> mpUIApp;
    void ReleaseLoadMusic();
    cGZWin* mpRoot = nullptr;
    cGZWin* mpMainView = nullptr;
    // The flat plan the lot is drawn in, under the control panel.
    cGZWin* mpLotWindow = nullptr;
    shell::cDDDTovaView* mpGameView = nullptr;
    std::unique_ptr<shell::cTovaCPGame> mpCPGame;
    std::unique_ptr<shell::cTovaBuyTools> mpBuyTools;
    std::unique_ptr<shell::CPState> mpState;
    std::unique_ptr<shell::cTovaViewGame> mpViewGame;
    windows::cWinMemView* mpMemView = nullptr;
    // The sub-panels outlive the panel whose slots hold their windows.
    std::unique_ptr<shell::cTovaSubPanels> mpSubPanels;
    std::unique_ptr<shell::cControlPanelHost> mpPanelHost;
    std::unique_ptr<shell::cTutorialObjectSource> mpTutorialSource;
    // The windows as the objects' trees see them.
    std::unique_ptr<shell::cTovaGameInterface> mpGameInterface;
    // What the main view's picture-in-picture inset asks of the game.
    std::unique_ptr<shell::cTovaPipHost> mpPipHost;
    windows::cTutorialIcon* mpTutorialIcon = nullptr;
    cGZWin* mpPanelDialog = nullptr;
    cGZWin* mpPanelDialogClose = nullptr;
    int32_t mnLot = 0;
    cWinNeighborhood* mpNeighborhood = nullptr;
    bool mbNeighborhoodOpens = true;
    int32_t mnObjectErrors = 0;
    shell::AppCommandFlags mCommandFlags;
    // The people's step-aside markers on the lot, by id, so their removal is
    // known for one after they are gone.
    std::vector<int32_t> mPeoplesMarkers;
    std::vector<int32_t> mToolCursors;
    std::unique_ptr<tova::ObjectErrorReport> mpErrorReport;
    std::unique_ptr<shell::cTovaGameShell> mpGameShell;
    // The people's clock: installed while the app lives.
    std::unique_ptr<shell::cTovaPeopleHost> mpPeopleHost;
    // The house viewer of the loaded lot; without it the flat plan shows.
    std::unique_ptr<shell::HouseViewerLotView> mpHouseView;
    std::unique_ptr<cTovaConsoleHost> mpConsoleHost;
    // What the house view's console commands act on: the lot's viewer and
    // world while one is loaded.
    std::unique_ptr<tova::HouseViewCheatContext> mpHouseViewCheats;
    cGZWinSplashScreen* mpSplash = nullptr;
    cIGZFont* mpInterfaceFont = nullptr;
    tova::SoundAndMusicData mSound;
    // The character files are read on the loading thread too.
    mutable std::mutex mAssetsLock;
    std::string mMissingAssets;
    std::unique_ptr<tova::AnimationReports> mpAnimationReports;
    std::unique_ptr<tova::iCharacterAssetReports> mpCharacterAssetReports;
    std::set<std::string> mToldAssets;
    int32_t mnNextAnswer = -1;
    // Object questions open in a modal run: the lot may not be replaced.
    int32_t mnObjectQuestions = 0;
    cGZWin* mpAnsweredBox = nullptr;
    // Frames the 3D device drew in its timing test (-1 before it ran).
    int32_t mn3DSpeed = -1;
    static constexpr uint32_t kHeadlessTimingStepMs = 10;
    // A request to end is answered by a save within a second or two; a
    // program not ended this long after it has a stuck thread.
    static constexpr uint32_t kTerminationBoundMs = 10000;
    // Start-up's frames (the splash) while the loading thread works: thirty
    // a second, not as fast as the processor allows, which would only take
    // it from the loading.
    static constexpr std::chrono::milliseconds kStartupFramePeriod{33};
    std::chrono::steady_clock::time_point mLastStartupFrame{};
    void PaceStartupFrame();
    bool mbEndingOnRequest = false;
    bool mbActive = true;
    bool mbPausedBeforeInactive = false;
    bool mbQuickTipPending = false;
    // The options record as the neighbourhood's file gave it at start-up.
    std::vector<uint8_t> mOptionsAtLoad;
    // The paused banner's font (null when the font service has none).
    cIGZFont* mpBannerFont = nullptr;
    // The banner's font is the Latin one, asked by language, which the font
    // service keeps no reference to.
    bool mbBannerFontOwn = false;
    bool mbCrashReported = false;
    std::unique_ptr<cTovaSaveQuitHost> mpSaveQuitHost;
    std::unique_ptr<shell::SaveQuitFlow> mpSaveQuit;
    // Objects' questions shown as picture dialogs.
    std::unique_ptr<cTovaDialogShell> mpDialogShell;
};
