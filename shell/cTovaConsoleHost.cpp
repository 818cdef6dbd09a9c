#include "shell/cTovaConsoleHost.h"

#include <cstdlib>
#include <ctime>

#include "framework/cGZCheatCodeManager.h"
#include "framework/cGZFrameWork.h"
#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewer.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/FamilyRecords.h"
#include "shell/cOptionsMgr.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "shell/CPState.h"
#include "shell/ConsoleCommands.h"
#include "shell/FamilyTest.h"
#include "shell/MemoryReports.h"
#include "shell/cDDDTovaView.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaViewGame.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZCheatHelpDlg.h"

namespace {

enum TovaConsoleIds : int32_t {
    kTovaConsoleDrawFloorable = 3,
    kTovaConsoleSetHour = 25,
    kTovaConsoleRouteBalloons = 27,
    kTovaConsoleRestoreTutorial = 44,
    kTovaConsoleDebugSocial = 46,
    kTovaConsoleHtml = 61,
    kTovaConsolePeek = 69,
    kTovaConsoleTimeLimit = 70,
    kTovaConsoleImport = 74,
    kTovaConsoleMoreFunds = 78,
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
// Simulator global 25 holds the debugging switches: bit 1 the routing
// balloons, bit 2 the social outcome dialogs.
constexpr int32_t kTovaConsoleDebugGlobal = 25;
constexpr int32_t kTovaConsoleMoreFundsAmount = 1000;
// Words 46 to 55 of a person's data are the ten interests.
constexpr int32_t kTovaConsoleFirstInterest = 46;

}  // namespace

// The help window runs as the game's dialogs do, so a script's answer closes it.
class cTovaConsoleHost::HelpView : public cGZCheatHelpView {
public:
    HelpView(cGZCheatHelpDlg& dialog, cTovaApp& app) : cGZCheatHelpView(dialog), mDialog(dialog), mApp(app) {}
    void RunModal() override { mApp.ShowDialog(&mDialog, true, 0); }

private:
    cGZCheatHelpDlg& mDialog;
    cTovaApp& mApp;
};

cTovaConsoleHost::~cTovaConsoleHost() {
    Detach();
    ReleaseConsoleCommands();
}

void cTovaConsoleHost::Attach(cGZCheatCodeManager& manager) {
    Detach();
    mpManager = &manager;
    manager.SetMessageBox([this](const char* text, const char* caption) { ShowMessageBox(text, caption, 0); });
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* root = mgr ? mgr->GetRootWin() : nullptr;
    if (!root) return;
    // Created once inside the tree, then kept outside it between its runs.
    mpHelpDialog = new cGZCheatHelpDlg(manager);
    root->AddChild(mpHelpDialog);
    root->RemoveChild(mpHelpDialog);
    mpHelpView = std::make_unique<HelpView>(*mpHelpDialog, mApp);
    manager.SetHelpView(mpHelpView.get());
}

void cTovaConsoleHost::Detach() {
    if (mpManager) {
        mpManager->SetHelpView(nullptr);
        mpManager->SetMessageBox(nullptr);
    }
    mpManager = nullptr;
    mpHelpView.reset();
    if (mpHelpDialog)
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpHelpDialog);
    mpHelpDialog = nullptr;
}

int32_t cTovaConsoleHost::ShowMessageBox(const std::string& text, const std::string& caption, int32_t kind) {
    return mApp.ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
}

tova::cSimulator* cTovaConsoleHost::Simulator() const {
    tova::GlobalContext* context = mApp.Context();
    return context ? context->simulator : nullptr;
}

tova::cXObject* cTovaConsoleHost::SelectedPerson() const {
    tova::cSimulator* sim = Simulator();
    tova::ObjectModule* module = sim ? sim->GetObjectModule() : nullptr;
    return module ? module->GetSelectedPerson() : nullptr;
}

bool cTovaConsoleHost::HasSelectedPerson() { return SelectedPerson() != nullptr; }

// The family file into the neighbourhood, then its lot when it names one.
bool cTovaConsoleHost::ImportFamily(const std::string& path) {
    FamilyImport record;
    if (!ReadFamilyFile(path, record, false)) return false;
    int32_t family = -1;
    if (!MoveFamilyIntoLot(path, family)) return false;
    if (record.hasHouse != 0 && record.lot.lot > 0) return mApp.LoadLot(record.lot.lot, -1);
    return true;
}

void cTovaConsoleHost::SetSwitch(int32_t id, bool on) {
    shell::CPState* state = mApp.State();
    tova::GlobalContext* context = mApp.Context();
    tova::cSimulator* sim = Simulator();
    if ((id == kTovaConsoleRouteBalloons || id == kTovaConsoleDebugSocial) && sim) {
        const int16_t bit = id == kTovaConsoleRouteBalloons ? 1 : 2;
        const int16_t value = sim->GetGlobal(kTovaConsoleDebugGlobal);
        sim->SetGlobal(kTovaConsoleDebugGlobal, static_cast<int16_t>(on ? value | bit : value & ~bit));
    } else if (id == kTovaConsolePeek && sim) {
        sim->SetMessagePeek(on);
    } else if (id == kTovaConsoleHtml) {
        tova::GetOptions().SetExportHtml(on);
    } else if (id == kTovaConsoleDrawFloorable && context && context->houseViewer)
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
    if (tova::cSimulator* sim = Simulator(); sim && (id == kTovaConsoleSetHour || id == kTovaConsoleTimeLimit)) {
        if (id == kTovaConsoleSetHour) sim->SetHour(value);
        else sim->SetTimeLimit(value);
        return;
    }
    shell::CPState* state = mApp.State();
    if (!state) return;
    if (id == kTovaConsoleRotation) state->SetRotation(value, false);
    else if (id == kTovaConsoleSpeed) state->SetSpeed(value);
}

bool cTovaConsoleHost::Run(int32_t id, const std::vector<std::string>& words) {
    shell::CPState* state = mApp.State();
    if (id == kTovaConsoleImport) return !words.empty() && ImportFamily(words[0]);
    if (id == kTovaConsoleMoreFunds) {
        tova::cSimulator* sim = Simulator();
        if (sim) sim->SetFunds(sim->GetFunds() + kTovaConsoleMoreFundsAmount);
        return sim != nullptr;
    }
    if (id == kTovaConsoleRestoreTutorial) {
        mApp.RestoreTutorial();
    } else if (id == kTovaConsoleWaterTool && state) {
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

bool cTovaConsoleHost::SelectedPersonInterests(int32_t (&values)[10]) {
    tova::cXObject* person = SelectedPerson();
    if (!person) return false;
    for (int32_t i = 0; i < 10; ++i) {
        const int16_t* word = person->GetPersonData(kTovaConsoleFirstInterest + i);
        values[i] = word ? *word : 0;
    }
    return true;
}

bool cTovaConsoleHost::LoadLot(int32_t lot) { return mApp.LoadLot(lot, -1); }
