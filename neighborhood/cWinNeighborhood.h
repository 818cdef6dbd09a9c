// The screen on which the player chooses a lot: the neighbourhood picture,
// ten lot buttons and five tool buttons (family bin, bulldoze, quit, web
// pages, credits). Clicking a lot enters it, moves the chosen family in or
// bulldozes it, by the screen's mode. The screen ends with a result: a lot
// number to enter, or kQuitResult.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "neighborhood/FamilyRecords.h"
#include "windows/cWinGame.h"

class cCheatCommandLine;
class cGZCheatCodeManager;
class cGZWinBtn;
class cWinLotBtn;

// What the screen asks of the application above it.
struct NeighborhoodHost {
    // Shows a box; kind 0 an OK message, kYesNo a question; answers kYes for yes.
    std::function<int(const std::string& text, const std::string& caption, int kind)> box;
    // Asks whether to quit the game.
    std::function<bool()> confirmQuit;
    // Music and sound names the screen plays (may be empty).
    std::function<void(const std::string& name)> play;
    // Runs the credits (a modal dialog).
    std::function<void()> credits;
    // Families came in from family files; `movedIn`: one took a lot.
    std::function<void(bool movedIn)> imported;
    // Opens an exported page with the desktop's handler (may be empty);
    // false when no browser could be started for it.
    std::function<bool(const std::string& page)> openPage;
};

class cWinNeighborhood : public windows::cWinGame {
public:
    static constexpr int32_t kQuitResult = 1001;
    static constexpr int32_t kNoResult = -1;
    static constexpr int32_t kLotCount = 10;
    static constexpr int32_t kToolCount = 5;
    // The box of a yes/no question and its yes answer.
    static constexpr int kYesNo = 2;
    static constexpr int kYes = 4;
    enum Mode : int32_t { kModeNormal = 0, kModeMoveIn = 1, kModeBulldoze = 2 };
    enum Tool : int32_t { kToolFamilyBin = 0, kToolBulldoze = 1, kToolQuit = 2, kToolWebPages = 3, kToolCredits = 4 };
    // The family bin's command: the chosen family comes in the source's place.
    static constexpr intptr_t kCodeMoveIn = 32;

    // The names a script uses for the tool buttons.
    static const char* ToolName(int32_t index);

    cWinNeighborhood(NeighborhoodHost host, int32_t language);
    ~cWinNeighborhood() override;

    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    // Every second: the unlock offer at the first tick, then the family
    // files waiting in the import folder.
    bool OnTimer(intptr_t value) override;
    static constexpr uint32_t kTimerMs = 1000;

    // 0 takes the highlight off every lot, 1..10 lights that lot.
    void HighlightLot(int32_t lot);
    // Offers each new family file of the import folder (in the game's
    // language) with a question and moves the accepted ones in.
    void TellDamagedFamilyFile(const FamilyImport& record);
    void CheckFamilyImports();
    // Asks to clear the read-only mark when the neighbourhood file, a house
    // file or a user character is read-only; true when it asked.
    bool OfferUnlockNeighborhoodFiles();
    // The files the unlock offer looks at, in its order: the neighbourhood
    // file, the lots' house files that exist, the first `users` user
    // characters that exist (under `folder`).
    static std::vector<std::string> UnlockCandidates(const std::string& neighborhoodFile, const std::string& folder,
                                                     int32_t lots, int32_t users);

    void SetMode(int32_t mode);
    int32_t GetMode() const { return mnMode; }
    int32_t GetCursorKind() const { return mnCursor; }
    int32_t GetChosenFamily() const { return mnChosenFamily; }
    // The result the screen ended with (kNoResult while it runs) and the
    // family that moves in with it (-1: none).
    int32_t GetResult() const { return mnResult; }
    int32_t GetResultFamily() const { return mnResultFamily; }
    // The lot chosen could not be entered: the screen runs on as before the
    // choice, its music and its watch over the families back.
    void Resume();

    // The written pages shown in the browser; with none to start, a box
    // says in which folder they are.
    void ShowWebPages(const std::string& page);

    void OnToolButton(int32_t index);
    void OnToolButtonBulldoze(int32_t index);
    void OpenFamilyBin();
    void OnLotClickNormal(int32_t lot);
    void OnLotClickMoveIn(int32_t lot);
    // The box of a lot whose house file would not load: its file and why.
    void TellDamagedLot(int32_t lot, const std::string& problem);
    void OnLotClickBulldoze(int32_t lot);
    bool IsLotActive(const cWinLotBtn& button) const;
    // Whether a lot shows its popup as soon as the screen shows it: a lot no
    // family may take (its second figure set), unless the neighbourhood's
    // setting 3 says otherwise.
    static bool ShowsPopupAtOnce(const LotInfo& lot, int16_t setting3);
    // The popup of each such lot shown over it, through the window manager's
    // attached window (the last such lot keeps it).
    void ShowFixedLotPopups();

    cWinLotBtn* LotButton(int32_t index) const;
    cGZWinBtn* ToolButton(int32_t index) const;
    int32_t OffsetX() const { return mnOffsetX; }
    int32_t OffsetY() const { return mnOffsetY; }

    // Whether a lot takes part in a mode; `chosen` the move-in family (null:
    // it cannot be read).
    static bool LotActiveIn(int32_t mode, const LotInfo& lot, const FamilyInfo* chosen);

    // One answer of the move-in decision list: the text and caption numbers
    // of set 132 and whether it is a yes/no question.
    struct MoveInAnswer {
        int32_t text = 0;
        int32_t caption = 0;
        bool question = false;
    };
    static MoveInAnswer DecideMoveIn(const LotInfo& lot, const FamilyInfo& family);

    // A data text used as a format: only "%s" and "%d" are filled, in order,
    // from `args` (text, never read as numbers); others stay as they stand
    // and the result is cut at kLongestText characters.
    static constexpr size_t kLongestText = 4096;
    static std::string FormatText(const std::string& format, const std::vector<std::string>& args);

    // The stream's animation: frames 1..3 cover the backdrop, frame 0 is
    // the backdrop itself; it steps when the rate since the last step is
    // at most the largest rate (a rate of no time passed counts as 0).
    static constexpr float kStreamFps = 6.2831855f;

    // The web export: asked for with the web-pages button, then one step
    // per 100 ms timer tick, a family at a time with its progress dialog
    // and the neighbourhood page last, which is then opened. Meanwhile
    // the screen takes no clicks.
    static constexpr uint32_t kWebStepMs = 100;
    static constexpr int32_t kWebProgressPicture = 5350;
    void StartWebExport();
    void RunWebExportStep();
    bool IsExportingWebPages() const { return mbWebExport; }
    cGZWin* GetWebProgress() const { return mpWebProgress; }
    static int32_t NextStreamFrame(int32_t frame, uint32_t sinceLastMs, float maxFps);
    int32_t GetStreamFrame() const { return mnStreamFrame; }
    float GetStreamFps() const { return mfStreamFps; }

    // The console the screen's words "load" and "stream_fps" join while it
    // runs (null: none).
    static void SetConsole(cGZCheatCodeManager* console);
    // A console word of the screen; false when not handled.
    static bool NeighborhoodConsoleCommand(cCheatCommandLine& line, void* context);

protected:
    bool BuildChildren() override;

private:
    void End(int32_t result, int32_t family);
    std::string Text(int32_t set, int32_t n) const;
    int Box(int32_t set, int32_t text, int32_t caption, int kind);
    void Play(const char* name);
    std::string ImportQuestion(const FamilyImport& record) const;

    NeighborhoodHost mHost;
    int32_t mnLanguage;
    cGZBuffer* mpBackground = nullptr;
    int32_t mnOffsetX = 0;
    int32_t mnOffsetY = 0;
    std::array<cWinLotBtn*, kLotCount> mLots{};
    std::array<cGZWinBtn*, kToolCount> mTools{};
    int32_t mnMode = kModeNormal;
    int32_t mnCursor = 4;
    int32_t mnChosenFamily = -1;
    bool mbBusy = false;
    int32_t mnResult = kNoResult;
    int32_t mnResultFamily = -1;
    bool mbFirstTick = true;
    std::array<cGZBuffer*, 4> mStreamFrames{};
    int32_t mnStreamFrame = -1;
    uint32_t mnStreamChangeMs = 0;
    float mfStreamFps = kStreamFps;
    bool mbImporting = false;
    bool mbWebExport = false;
    std::vector<int32_t> mWebFamilies;
    std::string mWebProblems;  // the pages this run could not write, told at its end
    int32_t mnWebFamily = -1;
    cGZWin* mpWebProgress = nullptr;
};
