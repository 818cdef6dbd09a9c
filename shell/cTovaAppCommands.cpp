// The game's commands and the tick: the neighbourhood screen, loading and
// leaving a lot with its house viewer, and what the broadcast commands reach.
#include "shell/cTovaApp.h"

#include <algorithm>
#include <utility>

#include "character/CharacterReport.h"
#include "framework/cGZFrameWork.h"
#include "gamedata/FileKind.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/UIStrings.h"
#include "houseview/HouseViewCheats.h"
#include "neighborhood/DamagedNeighborhood.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/FileSystem.h"
#include "platform/Spawner.h"
#include "platform/TerminationSignal.h"
#include "shell/CPState.h"
#include "shell/CameraAlbum.h"
#include "shell/HouseViewerLotView.h"
#include "sound/SoundReport.h"
#include "shell/MemoryReports.h"
#include "shell/NewObjectsNotice.h"
#include "shell/cControlPanelHost.h"
#include "shell/cDDDTovaView.h"
#include "shell/cOptionsMgr.h"
#include "shell/cShellStartupServices.h"
#include "shell/cTovaAppShared.h"
#include "shell/cTovaBuyTools.h"
#include "shell/cTovaCPGame.h"
#include "shell/cTovaDialogShell.h"
#include "shell/cTovaGameShell.h"
#include "shell/cTovaPeopleHost.h"
#include "shell/cTovaSubPanels.h"
#include "shell/iLotView.h"
#include "shell/iShellSound.h"
#include "simulation/ObjectErrorCode.h"
#include "simulation/ObjectErrorReport.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPerson.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "windows/PopupTexts.h"
#include "world/LotWorld.h"
#include "world/tools/cToolSet.h"

// The neighbourhood screen covers the game view until it ends with a lot to
// enter or the quit result.
void cTovaApp::OpenNeighborhoodScreen() {
    if (mpNeighborhood || !mpRoot) return;
    shell::MemoryTrace("Neighborhood");
    // The last lot's funds are not shown on the next one.
    if (mpState) mpState->ClearFundsText();
    // The lot behind the screen is the neighbourhood's view: its clock runs in any mode.
    if (mpContext && mpContext->simulator) mpContext->simulator->SetLotPlayed(false);
    NeighborhoodHost host;
    host.box = [this](const std::string& text, const std::string& caption, int kind) {
        return ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
    };
    host.confirmQuit = [this] { return OnQuitRequest(); };
    host.credits = [this] { RunCredits(); };
    // The screen's music and sounds are music tracks of the sound player.
    host.play = [](const std::string& name) {
        if (tova::iShellSound* sound = tova::GetShellSound()) sound->PlayMusic(name);
    };
    host.openPage = [](const std::string& page) {
        if (!tova_app::gDisplay.open) return platform::Spawner::System().Open(page) == platform::kSpawnStarted;
        tova_app::gDisplay.open(page);
        return true;
    };
    mpNeighborhood = new cWinNeighborhood(host, mLanguage);
    mpNeighborhood->SetArea(0, 0, mWidth, mHeight);
    mpRoot->AddChild(mpNeighborhood);
    if (!mpNeighborhood->Init()) {
        // Without its pictures the screen cannot show: the game view stays.
        mbNeighborhoodOpens = false;
        mpRoot->DestroyWin(mpNeighborhood);
        mpNeighborhood = nullptr;
        return;
    }
    if (mpMainView) mpMainView->SetFlag(kGZWinVisible, false);
    mpNeighborhood->Show();
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(mpNeighborhood);
    ShowCatalogueProblems(false);
    ShowCharacterFileProblems();
    ShowSoundFileProblems();
    ShowMissingCharacters();
}

// People whose character files are missing are named once a run, on the
// neighbourhood screen or the first lot: they stay in their families, out
// of play, until the files are back.
void cTovaApp::ShowMissingCharacters() {
    tova::Neighborhood* hood = mpContext ? mpContext->neighborhood : nullptr;
    if (mbMissingCharactersShown || hood == nullptr || hood->GetMissingCharacters().empty()) return;
    mbMissingCharactersShown = true;
    std::string names = hood->GetMissingCharacters();
    while (!names.empty() && (names.back() == ' ' || names.back() == ',')) names.pop_back();
    const std::string text = "Some User files appear to be missing from your characters directory: " + names +
                             ". Perhaps someone forgot to add their new user files to sourcesafe";
    ShowMessageBox(text.c_str(), "Missing Files", 0, 0);
}

// A refused skeleton, suit, skill or mesh leaves its people undrawn or
// unmoving: the files and what is wrong with them are told, and the game
// goes on without them.
void cTovaApp::ShowCharacterFileProblems() {
    std::string report = tova::TakeCharacterReport();
    while (!report.empty() && (report.back() == ' ' || report.back() == '\n')) report.pop_back();
    if (report.empty()) return;
    ShowMessageBox((Text153(25) + "\n\n" + report).c_str(), Text153(26).c_str(), 0, 0);
}

// A damaged sound file is not played: the player hears why once.
void cTovaApp::ShowSoundFileProblems() {
    std::string report = tova::TakeSoundReport();
    while (!report.empty() && report.back() == ' ') report.pop_back();
    if (!report.empty()) ShowMessageBox(report.c_str(), "Sound file damaged", 0, 0);
}

// The screen stays up while the lot it chose loads: a lot that cannot be
// loaded is told over the neighbourhood it was chosen on, which then runs on.
void cTovaApp::EndNeighborhoodScreen() {
    const int32_t result = mpNeighborhood->GetResult();
    const int32_t family = mpNeighborhood->GetResultFamily();
    if (result == cWinNeighborhood::kQuitResult) {
        CloseNeighborhoodScreen();
        // The quit request that was answered has already asked the framework to end.
        mbNeighborhoodOpens = false;
        return;
    }
    if (!LoadLot(result, family)) {
        if (mpNeighborhood) mpNeighborhood->Resume();
        return;
    }
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr && mpGameView) mgr->SetFocus(mpGameView);
    // The fifth run's quick tip: the main view asks about turning them off.
    if (mbQuickTipPending && tova::GetOptions().GetQuickTips() && mgr && mpGameView) {
        mbQuickTipPending = false;
        mgr->QueueMessage(mpGameView, kGZMsgCommand, shell::cDDDTovaView::kCmdQuickTipsOff);
    }
}

// The lot is in (or the game ends): the game view shows in the screen's place.
void cTovaApp::CloseNeighborhoodScreen() {
    if (!mpNeighborhood) return;
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpNeighborhood);
    mpNeighborhood = nullptr;
    if (mpMainView) mpMainView->SetFlag(kGZWinVisible, true);
}

void cTovaApp::SetObjectErrorHook(std::function<void(int32_t object, const std::string& text)> hook) {
    tova_app::gObjectErrorHook = std::move(hook);
}

int16_t cTovaApp::DoCommand(int32_t command, intptr_t argument) {
    mCommandFlags.startingUp = mbStartingUp;
    return shell::DoAppCommand(command, argument, mCommandFlags, mpState.get(), *this) ? 1 : 0;
}

int16_t cTovaApp::SimulatorGlobal(int32_t index) const {
    return mpContext && mpContext->simulator ? mpContext->simulator->GetGlobal(index) : 0;
}

int32_t cTovaApp::SimulatorSpeed() const {
    return mpContext && mpContext->simulator ? mpContext->simulator->GetSpeed() : 0;
}

void cTovaApp::SetSimulatorSpeed(int32_t speed) {
    if (mpContext && mpContext->simulator) mpContext->simulator->SetSpeed(speed);
}

void cTovaApp::ForgetObject(int32_t objectId) {
    if (mpGameView) mpGameView->ForgetObject(objectId);
    // Something that rode the cursor and was put down is part of the lot:
    // taking it away (selling it) is a change.
    const auto kept = std::find(mToolCursors.begin(), mToolCursors.end(), objectId);
    tova::ObjectModule* module = mpContext && mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
    const tova::cXObject* object = module ? module->GetObjectById(static_cast<int16_t>(objectId)) : nullptr;
    // (An object still in the cursor's hand carries its held state bit.)
    constexpr uint32_t kHeldByCursor = 0x1;
    const bool held = object && (object->GetStateFlags() & kHeldByCursor) != 0;
    if (kept != mToolCursors.end() && object && !object->IsCursor() && !held &&
        (object->IsOnLot() || object->GetContainer()))
        mToolCursors.erase(kept);
}

bool cTovaApp::LotIsLivedIn() const {
    tova::Neighborhood* hood = mpContext ? mpContext->neighborhood : nullptr;
    return hood && hood->FindFamilyByHouse(hood->GetCurrentHouseNumber()) != nullptr;
}

bool cTovaApp::IsPeoplesMarker(int32_t objectId, bool removed) {
    const auto kept = std::find(mPeoplesMarkers.begin(), mPeoplesMarkers.end(), objectId);
    if (removed) {
        if (kept == mPeoplesMarkers.end()) return false;
        mPeoplesMarkers.erase(kept);
        return true;
    }
    tova::ObjectModule* module = mpContext && mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
    const tova::cXObject* object = module ? module->GetObjectById(static_cast<int16_t>(objectId)) : nullptr;
    if (!object || !object->GetDefinition() || object->GetDefinition()->GetGUID() != tova::kStepAsideGuid) return false;
    if (kept == mPeoplesMarkers.end()) mPeoplesMarkers.push_back(objectId);
    return true;
}

bool cTovaApp::IsToolCursor(int32_t objectId, bool removed) {
    const auto kept = std::find(mToolCursors.begin(), mToolCursors.end(), objectId);
    if (removed) {
        if (kept == mToolCursors.end()) return false;
        mToolCursors.erase(kept);
        return true;
    }
    tova::ObjectModule* module = mpContext && mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
    tova::cXObject* object = module ? module->GetObjectById(static_cast<int16_t>(objectId)) : nullptr;
    // A new object made to ride the cursor (a catalogue item, a door in
    // hand) is not on the lot until it is put down, and putting it down is
    // paid for: carried and dropped again, it changed nothing.
    const bool carried = object && !object->IsOnLot() && object->GetContainer() == nullptr;
    if (!object || !(object->IsCursor() || carried)) return false;
    if (kept == mToolCursors.end()) mToolCursors.push_back(objectId);
    return true;
}

void cTovaApp::RestoreTutorial() {
    // Kind 1 answers 3 to go on.
    if (ShowMessageBox(Text153(9).c_str(), Text153(8).c_str(), 1, 0) != 3) return;
    if (!ConfirmSaveChanges()) return;
    const std::string folder = NeighborhoodFolder();
    const std::string copy = folder + "Import/Tutorial.FAM";
    platform::CreateDirectories(folder + "Import");
    if (folder.empty() || !platform::CopyFile(folder + "Tutorial.FAM", copy, true) ||
        !platform::SetReadOnly(copy, false)) {
        ShowMessageBox(Text153(10).c_str(), Text153(8).c_str(), 0, 0);
        return;
    }
    RequestNeighborhoodScreen(true);
}

void cTovaApp::RequestNeighborhoodScreen(bool again) {
    if (mnLot > 0 && mpContext && mpContext->neighborhood) {
        // The changes were asked about already. Refused, the player stays
        // on the lot and is told why.
        if (mpContext->neighborhood->ReturnToNeighborhood() == 0) {
            mnLot = 0;
            RemoveHouseView();
        } else {
            ShowMessageBox(LotRefusedText(0).c_str(), Text153(18).c_str(), 0, 0);
        }
        return;
    }
    if (again && mpNeighborhood != nullptr) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpNeighborhood);
        mpNeighborhood = nullptr;
        if (mpMainView) mpMainView->SetFlag(kGZWinVisible, true);
    }
}

void cTovaApp::RunNeighborhoodScreen() {
    if (mnLot <= 0 || !ConfirmSaveChanges()) return;
    RequestNeighborhoodScreen(false);
    // The player chose: what was not saved is left behind on purpose.
    if (mnLot == 0) mCommandFlags.unsavedChanges = false;
}

// Leaving a lot saves it first; when the save fails the player stays on the
// lot with the changes kept (the failure was shown).
void cTovaApp::LeaveLot() {
    if (tova::iShellSound* sound = tova::GetShellSound()) sound->QuietAll();
    if (!mpContext || !mpContext->neighborhood || mnLot <= 0) return;
    if (!SaveLot()) return;
    RequestNeighborhoodScreen(false);
}

void cTovaApp::InstallHouseView(int32_t lot) {
    mpHouseView = MakeHouseView(lot);
    // Without the viewer the flat plan stays.
    if (mpHouseView) shell::SetLotView(mpHouseView.get());
    FitViewAbovePanel();
    tova::House* house = mpContext->house;
    auto* lotWorld = house && house->HasWorld() ? dynamic_cast<cLotWorld*>(&house->World()) : nullptr;
    tova::cSimulator* sim = mpContext->simulator;
    // The house view's console commands act on this lot.
    if (mpHouseViewCheats) {
        mpHouseViewCheats->viewer = mpHouseView ? &mpHouseView->Viewer() : nullptr;
        mpHouseViewCheats->world = lotWorld ? &lotWorld->World() : nullptr;
        mpHouseViewCheats->terrain = mpContext->terrain;
        mpHouseViewCheats->module = sim ? sim->GetObjectModule() : nullptr;
        mpHouseViewCheats->setFunds = [sim](int32_t funds) {
            if (sim) sim->SetFunds(funds);
        };
    }
}

bool cTovaApp::DrawWebHousePicture(const std::string& path, int32_t storey, bool thumb) {
    if (!mpContext || !mpContext->neighborhood) return false;
    const int32_t lot = mpContext->neighborhood->GetCurrentHouseNumber();
    if (lot <= 0) return false;
    if (mpHouseView && lot == mnLot) return mpHouseView->Viewer().RenderWebPicture(path, storey, nullptr, thumb);
    const std::unique_ptr<shell::HouseViewerLotView> view = MakeHouseView(lot);
    return view && view->Viewer().RenderWebPicture(path, storey, nullptr, thumb);
}

std::unique_ptr<shell::HouseViewerLotView> cTovaApp::MakeHouseView(int32_t lot) {
    tova::House* house = mpContext->house;
    auto* lotWorld = house && house->HasWorld() ? dynamic_cast<cLotWorld*>(&house->World()) : nullptr;
    tova::cSimulator* sim = mpContext->simulator;
    shell::HouseViewerLotView::Source source;
    source.dataRoot = mpContext->dataRoot;
    FixedPath file;
    mpContext->neighborhood->GetHouseFileName(lot, file);
    source.lotFile = file.c_str();
    source.world = lotWorld ? &lotWorld->World() : nullptr;
    source.module = sim ? sim->GetObjectModule() : nullptr;
    source.width = mWidth;
    source.height = mHeight;
    source.people = mpStartup ? mpStartup->PeopleDevice() : nullptr;
    // The start-up load's viewer draws every lot, with its terrain and
    // catalogues.
    source.startup = mpStartup && mpStartup->Scene().HasViewer() ? &mpStartup->Scene() : nullptr;
    source.buildMode = [this] { return mpState && mpState->GetMode() == shell::CPState::kBuild; };
    std::string error;
    return shell::HouseViewerLotView::Create(source, error);
}

void cTovaApp::RemoveHouseView() {
    if (mpState && mpBuyTools) {
        mpState->SetLinks({mpContext->simulator, nullptr, nullptr, tova::GetShellSound(), mpCPGame.get()});
        mpState->SetTool(nullptr, -1);
    }
    mpBuyTools.reset();
    if (mpSubPanels) mpSubPanels->ForgetLot();
    if (mpHouseViewCheats) {
        mpHouseViewCheats->viewer = nullptr;
        mpHouseViewCheats->world = nullptr;
        mpHouseViewCheats->module = nullptr;
        mpHouseViewCheats->setFunds = nullptr;
    }
    if (!mpHouseView) return;
    if (shell::GetLotView() == mpHouseView.get()) shell::SetLotView(nullptr);
    // The viewer stays for the next lot; the lot's tools do not.
    mpHouseView->Viewer().SetUndoManager(nullptr);
    mpHouseView.reset();
}

bool cTovaApp::LoadLot(int32_t lot, int32_t family) {
    if (!mpContext || !mpContext->neighborhood || !mpState) return false;
    // An object's question is waiting inside the lot's own step: replacing
    // the lot now would free the object, its tree and the question beneath
    // the running call. The load is refused until the question is answered.
    if (mnObjectQuestions > 0) return false;
    if (mpGameView) mpGameView->SetBusyCursor();
    mCommandFlags.lotLoading = true;
    mPeoplesMarkers.clear();
    // The old view draws the world the load replaces.
    RemoveHouseView();
    // People walk, animate and tire by the lot's clock, from the load on: a
    // busy person's pose read from the lot is timed by the clock read with it.
    if (!mpPeopleHost) MakePeopleHost();
    const int loaded = mpContext->neighborhood->LoadLot(lot, family);
    mCommandFlags.lotLoading = false;
    if (loaded != 0) {
        ShowMessageBox(LotRefusedText(lot).c_str(), Text153(18).c_str(), 0, 0);
        // A lot that fails for a damaged catalogue says so too.
        ShowCatalogueProblems(true);
        return false;
    }
    CloseNeighborhoodScreen();
    mnLot = lot;
    if (mpContext->simulator) mpContext->simulator->SetLotPlayed(true);
    if (mpContext->simulator) WatchLotObjects(lot, *mpContext->simulator);
    InstallHouseView(lot);
    cToolSet* tools = LotTools();
    mpState->SetLinks({mpContext->simulator, tools, shell::GetLotView(), tova::GetShellSound(), mpCPGame.get()});
    if (mpHouseView) ConnectLotView(*tools);
    // A new lot starts with nobody selected.
    if (mpCPGame) mpCPGame->SetLotSelectedPerson(-1);
    mpState->ResetToLive();
    // The panel shows with the lot, and the tutorial's icon while an object
    // runs the tutorial.
    mpState->SetPanelHidden(false, true);
    ShowTutorialIcon();
    // A family that just moved in is a change the lot's save must keep.
    mCommandFlags.unsavedChanges = family > 0;
    ShowCatalogueProblems(false);
    ShowCharacterFileProblems();
    ShowSoundFileProblems();
    ShowMissingCharacters();
    NotifyNewObjects();
    return true;
}

// The box of a lot that did not load: with a house file that was there but
// damaged, the file, what is wrong and where its bytes are kept.
std::string cTovaApp::LotRefusedText(int32_t lot) {
    std::string text = Text153(17);
    tova::Neighborhood* hood = mpContext ? mpContext->neighborhood : nullptr;
    if (hood == nullptr || hood->GetLotProblem().empty()) return text;
    FixedPath path;
    hood->GetHouseFileName(lot, path);
    const std::string file = path.c_str();
    const size_t slash = file.find_last_of("/\\");
    text += " " + file.substr(slash == std::string::npos ? 0 : slash + 1) + ": ";
    // Records a damaged catalogue cannot make are the catalogue's fault, not
    // the lot file's: its box follows.
    if (!hood->LotFileDamaged() && mpContext->objectFolder && mpContext->objectFolder->HasLoadProblems())
        return text + "It holds objects the damaged catalogue cannot make.";
    text += hood->GetLotProblem();
    // What is no file has no bytes to keep.
    if (!tova::NonFileKind(file).empty()) return text;
    const std::string kept = tova::KeepDamagedCopy(file);
    text += kept.empty() ? " The damaged file could not be copied aside." : " The damaged file is kept as " + kept + ".";
    return text;
}

// Damaged files of the catalogue are said, not found as uses that never run:
// once as the game starts (on the neighbourhood or the first lot), and again
// with a lot they keep from loading.
void cTovaApp::ShowCatalogueProblems(bool again) {
    // An interface file found damaged is told once, in words of its own:
    // its texts cannot say it.
    if (const std::string ui = tova::TakeUIFileDamage(); !ui.empty())
        ShowMessageBox(("An interface file is damaged: the game shows its English texts instead.\n\n" + ui).c_str(),
                       "Interface damaged", 0, 0);
    if (mbCatalogueProblemsShown && !again) return;
    if (mpContext && mpContext->objectFolder && mpContext->objectFolder->HasLoadProblems()) {
        mbCatalogueProblemsShown = true;
        ShowMessageBox((Text153(19) + "\n\n" + mpContext->objectFolder->GetLoadProblems()).c_str(), Text153(20).c_str(),
                       0, 0);
    }
}

void cTovaApp::NotifyNewObjects() {
    if (!mpContext || !mpContext->objectFolder) return;
    const std::vector<std::string> names = mpContext->objectFolder->GetNewObjectNames();
    const int32_t told = tova::GetOptions().GetNewObjectsSeen();
    if (static_cast<int32_t>(names.size()) == told) return;
    mNewObjectPages = shell::NewObjectsNotice::Pages(names, told);
    mnNewObjectsCount = static_cast<int32_t>(names.size());
    // Objects taken away leave nothing to tell: the count follows them.
    if (mNewObjectPages.empty()) MarkNewObjectsTold(mnNewObjectsCount);
}

// Kept at once: a game that ends without quitting names them only once.
void cTovaApp::MarkNewObjectsTold(int32_t count) {
    tova::GetOptions().SetNewObjectsSeen(count);
    SaveNeighborhoodOptions();
}

// A lot loaded at start-up loads before the game's first frame: the dialog
// waits for it, so it stands over the lot it came with. The objects count
// as told once the player has answered the list; a game closed over it
// names them again next time.
void cTovaApp::ShowNewObjects() {
    const std::vector<std::string> pages = std::exchange(mNewObjectPages, {});
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr) return;
    int32_t answer = 0;
    for (size_t page = 0; page < pages.size(); ++page) {
        const bool more = page + 1 < pages.size();
        std::vector<int32_t> buttons = {shell::NewObjectsNotice::kOk};
        if (more) buttons.push_back(shell::NewObjectsNotice::kMore);
        cTovaDialogShell::Announce(Text153(23), buttons, pages[page]);
        cGZWin* dialog = shell::NewObjectsNotice::MakeDialog(Text153(23), pages[page], more);
        if (mpGameView) mpGameView->SetDialogActive(true);
        answer = ShowDialog(dialog, true, 0);
        if (mpGameView) mpGameView->SetDialogActive(false);
        if (!mgr->DestroyWin(dialog)) {
            dialog->Shutdown();
            delete dialog;
        }
        if (answer != shell::NewObjectsNotice::kMore) break;
    }
    if (answer == shell::NewObjectsNotice::kOk) MarkNewObjectsTold(mnNewObjectsCount);
}

// The people's host: people walk, animate and tire by the lot's clock, and
// show their money and messages through the view and the boxes.
void cTovaApp::MakePeopleHost() {
    mpPeopleHost = std::make_unique<shell::cTovaPeopleHost>(
        [this]() -> const tova::cSimulator* { return mpContext ? mpContext->simulator : nullptr; });
    mpPeopleHost->SetMoneyShower([this](const tova::cXPerson& person, int32_t amount) {
        if (mpHouseView)
            mpHouseView->Money().Show(person.GetId(), amount, windows::FormatMoneyText(amount, GetLanguage()));
    });
    mpPeopleHost->SetMessageShower([this](const std::string& text, const std::string& title) {
        ShowMessageBox(text.c_str(), title.c_str(), 0, 0);
    });
    tova::SetPeopleHost(mpPeopleHost.get());
}

// The lot's object errors are reported and counted, and the objects ask the
// shell for live mode, the funds and "debug_objects".
void cTovaApp::WatchLotObjects(int32_t lot, tova::cSimulator& sim) {
    mpErrorReport = std::make_unique<tova::ObjectErrorReport>();
    mpErrorReport->SetHouseNumber(lot);
    mpErrorReport->SetTickSource([&sim] { return sim.GetTickCount(); });
    mpErrorReport->SetObserver([this](tova::cXObject& o) {
        ++mnObjectErrors;
        if (tova_app::gObjectErrorHook) tova_app::gObjectErrorHook(o.GetId(), tova::ObjectErrorMessage(o.GetErrorCode()));
    });
    sim.SetErrorReport(mpErrorReport.get());
    mpGameShell = std::make_unique<shell::cTovaGameShell>(*mpState, &sim, Switch("debug_objects"));
    if (tova::ObjectModule* module = sim.GetObjectModule()) module->SetShell(mpGameShell.get());
}

// The build and buy tools that work on the lot just loaded: the game's own
// when it has them, else tools made for this lot.
cToolSet* cTovaApp::LotTools() {
    if (cToolSet* tools = mpContext->toolSet) return tools;
    shell::cTovaBuyTools::Lot parts;
    auto* lotWorld = mpContext->house && mpContext->house->HasWorld()
                         ? dynamic_cast<cLotWorld*>(&mpContext->house->World())
                         : nullptr;
    parts.world = lotWorld ? &lotWorld->World() : nullptr;
    parts.module = mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
    parts.catalogue = mpContext->objectFolder;
    parts.simulator = mpContext->simulator;
    parts.view = mpHouseView ? &mpHouseView->Viewer() : nullptr;
    parts.mainView = [this] { return tova_app::LiveView(mpGameView); };
    parts.showSaleValue = [this](int32_t object, bool shown, bool refund, float factor) {
        if (mpSubPanels) mpSubPanels->ShowSaleValue(object, shown, refund, factor);
    };
    parts.clearSaleValue = [this] {
        if (mpSubPanels) mpSubPanels->ClearSaleValue();
    };
    mpBuyTools = std::make_unique<shell::cTovaBuyTools>(*mpState, parts);
    return &mpBuyTools->GetToolSet();
}

// Roofs draw through the people's 3D device when the game has one; the
// view's undo commands reach the tools' history and its camera the album.
void cTovaApp::ConnectLotView(cToolSet& tools) {
    mpHouseView->Viewer().SetRoofDeviceUsable(mpContext->device3D != nullptr);
    mpHouseView->Viewer().SetUndoManager(&tools.GetUndoManager());
    mpHouseView->Viewer().PrepareThumbnailPictures();
    shell::FeedAlbumFromCamera(mpHouseView->Viewer(), [this] { return LotAlbum(); },
                               [this] { mCommandFlags.unsavedChanges = true; });
}

void cTovaApp::PaceStartupFrame() {
    // A scripted run's frames already wait on the loading thread: the time
    // since the last frame counts towards the period.
    const auto since = std::chrono::steady_clock::now() - mLastStartupFrame;
    if (since < kStartupFramePeriod)
        WaitForLoading(static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(kStartupFramePeriod - since).count()));
    mLastStartupFrame = std::chrono::steady_clock::now();
}

void cTovaApp::SettleScreens() {
    // Under a box the screens stay as they are: one opened now would cover
    // it, one ended would leave its question with nothing under it.
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr && mgr->GetModal() != nullptr) return;
    if (mpNeighborhood && mpNeighborhood->GetResult() != cWinNeighborhood::kNoResult) EndNeighborhoodScreen();
    // Leaving a lot returns to the neighbourhood.
    else if (!mbStartingUp && mnLot == 0 && !mpNeighborhood && mbNeighborhoodOpens) OpenNeighborhoodScreen();
}

bool cTovaApp::Tick() {
    if (const char* request = platform::TakeTerminationSignal()) {
        EndOnRequest(request);
        return true;
    }
    if (mbStartingUp && mbThreadedLoading && LoadingFinished()) {
        if (mLoadingThread.joinable()) mLoadingThread.join();
        FinishStartup();
        // The game runs from the next frame: a lot loaded at start-up shows
        // as its file left it first.
        return true;
    }
    if (mbStartingUp && mbThreadedLoading) PaceStartupFrame();
    SettleScreens();
    if (mbStartingUp || !mpGameView) return true;
    ShowMissingAssets();
    ShowRefusedFiles();
    if (!mNewObjectPages.empty() && !mpNeighborhood) ShowNewObjects();
    mpState->RunTimers(false);
    if (mpPanelHost && mpLotWindow) mpPanelHost->KeepAbove(*mpLotWindow);
    mpGameView->Step();
    if (tova::iShellSound* sound = tova::GetShellSound(); sound && mpContext && mpContext->houseViewer)
        sound->NotifyScroll(mpContext->houseViewer->ScrollX(), mpContext->houseViewer->ScrollY());
    return true;
}
