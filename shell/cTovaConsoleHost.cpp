#include "shell/cTovaConsoleHost.h"

#include <cstdlib>
#include <ctime>

#include "framework/cGZFrameWork.h"
#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewer.h"
#include "shell/CPState.h"
#include "shell/ConsoleCommands.h"
#include "shell/FamilyTest.h"
#include "shell/MemoryReports.h"
#include "shell/cDDDTovaView.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaViewGame.h"

namespace {

enum TovaConsoleIds : int32_t {
    kTovaConsoleDrawFloorable = 3,
    kTovaConsoleRotation = 12,
    kTovaConsoleSpeed = 24,
    kTovaConsoleCamMode = 35,
    kTovaConsoleLogAnimations = 52,
    kTovaConsoleTileInfo = 54,
    kTovaConsoleMemView = 55,
    kTovaConsoleFamTest = 56,
    kTovaConsoleWaterTool = 57,
    kTovaConsoleCoreDump = 65,
    kTovaConsoleSoundLog = 64,
    kTovaConsoleSave = 72,
    kTovaConsoleQuit = 73,
};
constexpr int32_t kTovaConsoleModeLive = 2;
constexpr int32_t kTovaConsoleModeCamera = 4;
constexpr int32_t kTovaConsoleWaterToolId = 10;
constexpr uint32_t kTovaConsoleToolChanged = 0x10;

}  // namespace

cTovaConsoleHost::~cTovaConsoleHost() { ReleaseConsoleCommands(); }

int32_t cTovaConsoleHost::ShowMessageBox(const std::string& text, const std::string& caption, int32_t kind) {
    return mApp.ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
}

void cTovaConsoleHost::SetSwitch(int32_t id, bool on) {
    shell::CPState* state = mApp.State();
    tova::GlobalContext* context = mApp.Context();
    if (id == kTovaConsoleDrawFloorable && context && context->houseViewer)
        context->houseViewer->SetLevelGrid(on);
    else if (id == kTovaConsoleCamMode && state)
        state->SetMode(on ? kTovaConsoleModeCamera : kTovaConsoleModeLive, false);
    else if (id == kTovaConsoleTileInfo && mApp.ViewGame())
        mApp.ViewGame()->ShowTileInfo(on);
    else if (id == kTovaConsoleLogAnimations && mApp.GameView())
        mApp.GameView()->ShowEventLog(on);
    else if (id == kTovaConsoleSoundLog && mApp.GameView())
        mApp.GameView()->ToggleSecondEventLog(on);
}

void cTovaConsoleHost::SetNumber(int32_t id, int32_t value) {
    if (id == kTovaConsoleFamTest) {
        // The game's run designs looks as create-a-character does.
        cFamilyTestDesignEditor editor;
        RunFamilyTest(value, static_cast<uint32_t>(std::rand()), &editor);
        return;
    }
    shell::CPState* state = mApp.State();
    if (!state) return;
    if (id == kTovaConsoleRotation) state->SetRotation(value, false);
    else if (id == kTovaConsoleSpeed) state->SetSpeed(value);
}

bool cTovaConsoleHost::Run(int32_t id, const std::vector<std::string>&) {
    shell::CPState* state = mApp.State();
    if (id == kTovaConsoleWaterTool && state) {
        state->SelectTool(kTovaConsoleWaterToolId, 0);
        state->SetChangeFlags(kTovaConsoleToolChanged);
    } else if (id == kTovaConsoleMemView) {
        mApp.ShowMemView();
    } else if (id == kTovaConsoleCoreDump) {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        return shell::DumpMemory(shell::FormatText("core_dump_%d%02d%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                                                   t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec));
    } else if (id == kTovaConsoleSave) {
        return mApp.SaveLot();
    } else if (id == kTovaConsoleQuit) {
        mApp.SetQuitting();
        if (cGZFrameWork* framework = RZGetFramework()) framework->Quit(0);
    }
    return true;
}

bool cTovaConsoleHost::SelectedPersonInterests(int32_t (&)[10]) { return false; }

bool cTovaConsoleHost::LoadLot(int32_t lot) { return mApp.LoadLot(lot, -1); }
