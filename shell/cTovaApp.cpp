#include "shell/cTovaApp.h"

#include "shell/SaveQuitFlow.h"
#include "character/AnimDevice.h"
#include "platform/Clock.h"

#include <iostream>
#include "shell/cTovaDialogShell.h"
#include "windows/cWinPictureDialog.h"
#include "simulation/ObjectDialog.h"
#include "shell/cTovaSaveQuitHost.h"

#include "neighborhood/LotPersonLot.h"
#include "neighborhood/cScrapbook.h"
#include "neighborhood/FamilyScreenServices.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/cWinNeighborhood.h"
#include "neighborhood/WebExportGame.h"
#include "shell/ProductPictures.h"
#include "houseview/PatternCatalog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "framework/cGZFrameWork.h"
#include "framework/cGZFrameWorkW95.h"
#include "gamedata/Family.h"
#include "gamedata/FrameClock.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/UIStrings.h"
#include "platform/Spawner.h"
#include "platform/TerminationSignal.h"
#include "platform/Cpu.h"
#include "platform/File.h"
#include "platform/HostWindow.h"
#include "platform/MessageBox.h"
#include "resfile/ResLanguage.h"
#include "resfile/StringSet.h"
#include "shell/StartupChecks.h"
#include "shell/cControlPanelHost.h"
#include "shell/cTovaGameInterface.h"
#include "shell/cTovaPipHost.h"
#include "windows/cWinPictureInPicture.h"
#include "shell/cTutorialObjectSource.h"
#include "shell/ScrollingStrategy.h"
#include "shell/cTovaScrollerHost.h"
#include "shell/EdgeDetectScroller.h"
#include "ui/GZHostWindow.h"
#include "shell/cOptionsMgr.h"
#include "shell/CPState.h"
#include "shell/cTovaSubPanels.h"
#include "shell/Catalog.h"
#include "shell/CameraAlbum.h"
#include "shell/LivePanelSources.h"
#include "shell/ShellBudgetSource.h"
#include "windows/cWinBudgetDlg.h"
#include "windows/cWinHelp.h"
#include "windows/cWinScrapbook.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinPeople.h"
#include "ui/controls/cGZWinBtn.h"
#include "shell/cTovaBuyTools.h"
#include "shell/DebugChannel.h"
#include "shell/cTovaCPGame.h"
#include "simulation/ObjectErrorCode.h"
#include "simulation/ObjectErrorReport.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "shell/cDDDTovaView.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/HouseViewCheats.h"
#include "houseview/ViewForwarders.h"
#include "houseview/HouseViewer.h"
#include "world/tools/cToolSet.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/LightingRig.h"
#include "shell/HouseViewerLotView.h"
#include "windows/PopupTexts.h"
#include "shell/cShellFlatView.h"
#include "world/LotWorld.h"
#include "shell/MemoryReports.h"
#include "shell/ShellMemViewSampler.h"
#include "windows/cWinCredits.h"
#include "windows/cWinMemView.h"
#include "shell/cTovaGameShell.h"
#include "shell/cTovaPeopleHost.h"
#include "shell/cTovaViewGame.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "gamedata/ObjectDefinition.h"
#include "shell/iLotView.h"
#include "shell/cShellStartupServices.h"
#include "shell/PlayerShellSound.h"
#include "shell/iShellSound.h"
#include "simulation/GameServices.h"
#include "simulation/NeighbourhoodLinks.h"
#include "platform/FileSystem.h"
#include "ui/cGZMainWindowW95.h"
#include "ui/controls/GZConsole.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "framework/cGZCheatCodeManager.h"
#include "shell/ConsoleCommands.h"
#include "shell/cTovaConsoleHost.h"
#include "ui/cGZWinIMECandidate.h"
#include "ui/cGZWinIMEComposition.h"
#include "ui/cRZCursor.h"
#include "ui/cRZCursorManager.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinMsgBox.h"
#include "ui/controls/cGZWinSplashScreen.h"
#include "sound/LotSoundGameState.h"
#include "sound/SoundStartup.h"
#include "sound/cSoundGameProvider.h"
#include "shell/cTovaUIApp.h"
#include "sound/cGZSnd.h"
#include "sound/cGZSndDShow.h"
#include "sound/cGZSndSys.h"
#include "sound/cSoundGuard.h"
#include "sound/cSoundPlayer.h"
#include "sound/movie/MoviePlayer.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"
#include "windows/cTutorialIcon.h"
#include "windows/cWinViewControl.h"
#include "windows/cWinCPanel.h"

namespace {

cTovaApp* gTovaApp = nullptr;

// The game view while the window manager still holds it: the tools and the
// panel state it serves may outlive it at shutdown.
shell::cDDDTovaView* LiveView(shell::cDDDTovaView* view) {
    cGZWinMgrW95* mgr = GZWinMgr();
    return view != nullptr && mgr != nullptr && mgr->IsWin(view) ? view : nullptr;
}
platform::HostWindow* gTovaHost = nullptr;
cTovaApp::Display gTovaDisplay;
std::unique_ptr<tova::NeighbourhoodLinks> gTovaLinks;
// The family screens' services: boxes, modal runs and the looks editor.
FamilyScreenHost gTovaFamilyHost;
std::unique_ptr<cFamilyScreenServices> gTovaFamilyServices;
std::function<void(cTovaApp&)> gTovaAfterRun;
// What the start-up's sound step makes the player with, and the game the
// sound engine looks at; both installed while the application runs.
std::unique_ptr<tova::SoundStartup> gTovaSoundStartup;
std::unique_ptr<LotSoundGameState> gTovaSoundGameState;
std::unique_ptr<tova::PlayerShellSound> gTovaShellSound;

constexpr uint32_t TovaStepCode(const char (&t)[5]) {
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
           uint32_t(uint8_t(t[3]));
}

constexpr int32_t kTovaLoadingMusicVolumes[11] = {0, 300, 390, 490, 590, 690, 790, 840, 895, 960, 1024};

void TovaCopySet(int id, std::map<int, std::string>& out) {
    StringSet set;
    if (!tova::LoadUIStringSet(id, "UIText.iff", set, false)) return;
    for (int n = 1; n <= set.GetCount(); ++n)
        if (const char* text = set.GetString(n)) out[n] = text;
}

}  // namespace

cTovaApp::cTovaApp(const char* moduleName)
    : cGZApp(moduleName),
      mpSaveQuitHost(std::make_unique<cTovaSaveQuitHost>(*this)),
      mpSaveQuit(std::make_unique<shell::SaveQuitFlow>(*mpSaveQuitHost, mCommandFlags)) {
    gTovaApp = this;
}

cTovaApp::~cTovaApp() {
    if (mLoadingThread.joinable()) mLoadingThread.join();
    shell::EndMemoryReports();
    mbIntroPlaying = false;
    if (mpGraphics) {
        if (mpGraphics->IsMoviePlaying()) mpGraphics->StopMovie(1);
        mpGraphics->SetMoviePlayer(nullptr);
    }
    if (mpUIApp && GZGetUIApp() == mpUIApp.get()) GZSetUIApp(nullptr);
    mpMoviePlayer.reset();
    if (mpPeopleHost && &tova::PeopleHost() == mpPeopleHost.get()) tova::SetPeopleHost(nullptr);
    if (gTovaApp == this) gTovaApp = nullptr;
}

cTovaApp* cTovaApp::Get() { return gTovaApp; }
void cTovaApp::SetHostWindow(platform::HostWindow* host) { gTovaHost = host; }
void cTovaApp::SetDisplay(Display display) { gTovaDisplay = std::move(display); }
void cTovaApp::SetAfterRun(std::function<void(cTovaApp&)> hook) { gTovaAfterRun = std::move(hook); }

bool cTovaApp::PostRun() {
    if (gTovaAfterRun) gTovaAfterRun(*this);
    return true;
}

bool cTovaApp::Switch(const char* name, cRZString* value) const {
    cGZFrameWork* framework = RZGetFramework();
    return framework && framework->GetCommandLine().FindSwitch(name, value, true);
}

int32_t cTovaApp::LoadingMusicVolume(int32_t step) {
    return kTovaLoadingMusicVolumes[std::clamp(step, int32_t{0}, int32_t{10})];
}

std::string cTovaApp::Text153(int entry) const {
    auto it = mTexts153.find(entry);
    return it == mTexts153.end() ? std::string() : it->second;
}

std::string cTovaApp::InterfaceText(int set, int entry) const {
    if (set == 153) return Text153(entry);
    auto it = set == 157 ? mTexts157.find(entry) : mTexts157.end();
    return it == mTexts157.end() ? std::string() : it->second;
}

// Before the framework starts its services: the graphic system learns its
// window.
void cTovaApp::PreInit() {
    cGZFrameWork* framework = RZGetFramework();
    // The command line exists from here on: "memdiffNT" (or
    // "memdiffNT:verbose") starts the memory trace.
    cRZString memdiff;
    const bool verbose = Switch("memdiffNT", &memdiff) && memdiff == "verbose";
    shell::StartMemoryReports(verbose || Switch("memdiffNT"), verbose);
    platform::CatchTerminationSignals();
    auto* w95 = dynamic_cast<cGZFrameWorkW95*>(framework);
    if (!w95) return;
    mpGraphics = dynamic_cast<cGZGraphicSystemW95*>(&w95->GetGraphicsObject());
    if (mpGraphics) {
        mpGraphics->SetFramework(w95);
        mpGraphics->SetHostWindow(gTovaHost);
    }
}

void cTovaApp::ReadInterfaceTexts() {
    tova::SetUIDirectory(tova::GetDataRoot() + "GameData");
    mTexts153.clear();
    mTexts157.clear();
    TovaCopySet(153, mTexts153);
    TovaCopySet(157, mTexts157);
    if (!Text153(21).empty()) tova::SetDataRootFailureTexts(Text153(21), Text153(22));
}

// The application's own start-up (language, texts, screen, machine check,
// options, sound data).
bool cTovaApp::AppInit() {
    tova::GetDataRoot();
    mpContext = std::make_unique<tova::GlobalContext>();
    tova::gGlobalContext = mpContext.get();
    // A family's photo album is its scrapbook, saved with the family.
    tova::Family::SetAlbumMaker(cScrapbook::Maker());
    mpContext->dataRoot = "";
    mpContext->framework = RZGetFramework();

    std::string registryLanguage;
    const bool haveRegistry = tova::ReadRegistryString("TOVA_LANGUAGE", registryLanguage);
    mLanguage = tova::ChooseLanguage(haveRegistry ? &registryLanguage : nullptr, RZGetFramework()->GetCommandLine());
    mpContext->language = static_cast<uint8_t>(mLanguage);
    SetCurrentLanguageId(mLanguage);
    ApplyLanguage();

    ReadInterfaceTexts();
    std::map<int, std::string> unused;
    TovaCopySet(152, unused);
    TovaCopySet(161, unused);

    if (Switch("r1024x768")) {
        mWidth = 1024;
        mHeight = 768;
    }
    mbWindowed = Switch("w");
    // People's meshes are made later; they follow this choice.
    AnimDevice::ForceOldInterfaces(Switch("execute_buffers"));
    if (!Switch("skip_verify")) {
        tova::MachineProbes probes;
        probes.processorOk = [] { return platform::Cpu().hasCpuid && platform::Cpu().family > 4; };
        const std::string failed = tova::VerifySystemText(probes, [this](int n) {
            auto it = mTexts157.find(n);
            return it == mTexts157.end() ? std::string() : it->second;
        });
        if (!failed.empty()) {
            auto caption = mTexts157.count(3) ? mTexts157[3] : std::string("argh!");
            if (gTovaDisplay.box) gTovaDisplay.box(failed.empty() ? "Argh!" : failed, caption, 0);
            else platform::ShowWarningBox(caption, failed);
            std::fflush(nullptr);
            std::exit(1);
        }
    }
    cGZGraphicSystem::SetWindowed(mbWindowed);
    cGZGraphicSystem::SetRequestedMode(mWidth, mHeight, 16);

    std::string optionsPath;
    if (tova::MakeDataPath("UserData/", "options.iff", optionsPath)) tova::GetOptions().Load(optionsPath);
    auto* framework = RZGetFramework();
    cSoundGuard::SetEnabled(Switch("enable_sound_trycatch"));
    if (framework->IsSoundEnabled()) {
        mSound = tova::FindSoundAndMusicData(tova::GetDataRoot());
        if (!mSound.found) framework->SetSoundEnabled(false);
    }
    return true;
}

void cTovaApp::ApplyLanguage() {
    cIGZLanguageManager* languages = RZGetFramework()->GetLanguageManager();
    languages->AddLanguage(static_cast<uint32_t>(mLanguage));
    languages->SetCurrentLanguage(static_cast<uint32_t>(mLanguage));
}

void cTovaApp::SetUpUIColorsAndFonts() {
    // The framework's start-up set its language manager up again after the
    // application chose the language.
    ApplyLanguage();
    if (cIGZFontSys* fonts = GZGetFontSys()) {
        fonts->SetFontFolder(cRZString(tova::GetDataRoot() + "UIGraphics/Fonts/"));
        mpInterfaceFont = fonts->GetFont({5, 12, 0, 0});
    }
}

// The service start-up: texts of the progress, resources, controls, fonts,
// graphics and the splash; then the loading starts.
bool cTovaApp::Init() {
    mbStartingUp = true;
    mbThreadedLoading = !Switch("no_thread_init") && !Switch("rebuild_catalog");
    if (!Switch("show_init_progress")) {
        mpProgressSet = std::make_unique<StringSet>();
        tova::LoadUIStringSet(155, "UIText.iff", *mpProgressSet, false);
    }
    ReportStartupStep(TovaStepCode("stap"), "Starting App init");
    mbReportAssets = Switch("reportassets");
    if (!mpGraphics) return false;
    cGZMainWindowW95& main = mpGraphics->GetMainWindow();
    mpRoot = &main;
    main.SetText(cRZString(Text153(1).empty() ? "Ziv Tova" : Text153(1).c_str()));
    main.SetLanguageIndex(mLanguage);

    mpImages = std::make_unique<cGZResourceImages>(tova::GetDataRoot() + "UIGraphics/",
                                                   [this] { return mLanguage; });
    ReportStartupStep(TovaStepCode("regr"), "Registering resources");
    mpImages->LoadScripts();
    GZSetResourceImages(mpImages.get());

    ReportStartupStep(TovaStepCode("ctrl"), "Setting up controls");
    SetUpUIColorsAndFonts();
    GetWinCtrlMgr()->Init();
    SetUpControlsAndCursors();
    ReportStartupStep(TovaStepCode("grph"), "Initializing graphics");
    mpContext->graphicSystem = mpGraphics;
    // Movies play into the screen buffer through the sound service's mixer.
    mpMoviePlayer = std::make_unique<MoviePlayer>(&mpGraphics->GetScreenBuffer());
    mpGraphics->SetMoviePlayer(mpMoviePlayer.get());
    // The movie's end and the main window's media messages come back
    // through the window framework's application hooks.
    mpUIApp = std::make_unique<cTovaUIApp>(*this);
    GZSetUIApp(mpUIApp.get());
    mpContext->windowManager = GZWinMgr();
    main.SetFlag(kGZWinVisible, true);
    if (auto* w95 = dynamic_cast<cGZFrameWorkW95*>(RZGetFramework()))
        w95->SetMessageDispatcher([&main](const platform::QueuedMessage& m) { main.Dispatch(m); });

    // The splash: the two start-up pictures with the loading texts under
    // them, entries 5 and 6 of the shared interface texts (built-in lines
    // when the set is missing).
    auto* splash = new cGZWinSplashScreen;
    StringSet splashTexts;
    const bool haveSplashTexts = tova::LoadUIStringSet(154, "UIText", splashTexts, false);
    for (int32_t i = 0; i < 2; ++i) {
        cGZBuffer* image = nullptr;
        if (mpImages->LoadImageByResID(9002 + i, image, 0) && image) {
            const char* line = haveSplashTexts ? splashTexts.GetString(5 + i) : nullptr;
            const cRZString caption(line != nullptr ? line
                                    : i == 0      ? "A neighbourhood of your own"
                                                  : "Loading the neighbourhood");
            splash->SetImage(i, image, 5000, &caption);
        }
    }
    splash->SetFont(mpInterfaceFont);
    splash->SetArea(0, 0, main.Width(), main.Height());
    if (main.AddChild(splash)) {
        splash->SetOwnBuffer(true);
        mpSplash = splash;
    } else {
        delete splash;
    }
    // The intro plays first in full screen; loading starts when it ends.
    if (Switch("skip_intro") || mbWindowed || !PlayIntro(false)) {
        StartLoading();
        PlayLoadMusic();
    }
    return true;
}

void cTovaApp::SetUpControlsAndCursors() {
    cIGZWinCtrlMgr* ctrl = GetWinCtrlMgr();
    const uint8_t colours[19][3] = {{255, 0, 255},   {189, 188, 188}, {255, 255, 255}, {0, 0, 0},       {0, 0, 0},
                                    {128, 0, 0},     {0, 128, 0},     {128, 128, 64},  {0, 0, 128},     {128, 0, 128},
                                    {0, 128, 128},   {128, 128, 128}, {192, 192, 192}, {255, 0, 0},     {0, 255, 0},
                                    {255, 255, 0},   {0, 0, 255},     {0, 255, 255},   {255, 255, 255}};
    for (int32_t key = 0; key < 19; ++key)
        if (key != 3 && mpRoot) ctrl->SetColour(key, mpRoot->MakeColor(colours[key][0], colours[key][1], colours[key][2]));
    // Labels and the dialogs' text (name fields, the family screens, picture
    // dialogs' titles) share the interface font; each slot holds a reference.
    if (mpInterfaceFont)
        for (const int32_t kind : {cIGZWinCtrlMgr::kFontLabel, cIGZWinCtrlMgr::kFontDialog}) {
            mpInterfaceFont->AddRef();
            ctrl->SetFont(kind, mpInterfaceFont);
        }
    // The control pictures by resource id into the image slots in order; a
    // picture that cannot be loaded leaves its slot empty.
    const int32_t imageIds[] = {18, 17, 3008, 19, 20, 21, 22, 24, 26, 27, 28, 29};
    for (int32_t slot = 0; slot < 12; ++slot) {
        cGZBuffer* image = nullptr;
        if (!mpImages || !mpImages->LoadImageByResID(imageIds[slot], image, 0) || !image) continue;
        image->SetColorKey(image->MakeColor(255, 0, 255));
        ctrl->SetImage(slot, image, true);
    }
    cGZWinMgrW95* mgr = GZWinMgr();
    cRZCursorManager* cursors = mgr ? mgr->GetCursorManager() : nullptr;
    if (!cursors) return;
    static const char* const kCursorFiles[37] = {
        nullptr, "arrow.cur", "edit.cur", "hourglass.cur", "finger.cur", nullptr, "TovaDelete.cur", "TovaLevel.cur",
        "TovaLower.cur", "TovaRaise.cur", "TovaMove.cur", "TovaPlace.cur", "TovaRotate.cur", "TovaRotateNW.cur",
        "TovaRotateNE.cur", "TovaRotateSW.cur", "TovaRotateSE.cur", "LEFT.cur", "RIGHT.cur", "UP.cur", "DOWN.cur",
        "UPRIGHT.cur", "UPLEFT.cur", "DOWNRIGHT.cur", "DOWNLEFT.cur", "EXPLORE.cur", "DEADEXPL.cur", "pan.cur",
        "LiveNothing.cur", "LivePerson.cur", "LiveObjectAvail.cur", "LiveObjectUnavail.cur", "AddPts.cur",
        "MOVEIN.cur", "bulldoze.cur", "TovaFlip.cur", "RemovePts.cur"};
    for (int32_t id = 1; id <= 36; ++id) {
        if (!kCursorFiles[id] || (id <= 3 && cursors->FindCursor(id))) continue;
        std::string path;
        if (!tova::MakeDataPath("Res/UI/Shared/Sys/", kCursorFiles[id], path) || !platform::FileExists(path)) continue;
        auto* cursor = new cRZCursor(platform::ResolvePath(path));
        if (!cursor->IsLoaded() || !cursors->AddCursor(cursor, id)) delete cursor;
    }
    ResetCursor();
}

void cTovaApp::ResetCursor() {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (cRZCursorManager* cursors = mgr ? mgr->GetCursorManager() : nullptr)
        if (cRZCursor* arrow = cursors->FindCursor(1)) arrow->Apply();
}

void cTovaApp::CreateInputMethodWindows() {
    if (mLanguage != 15 && mLanguage != 17 && mLanguage != 18 && mLanguage != 20) return;
    if (!mpRoot || !mpInterfaceFont) return;
    const int32_t h = mpInterfaceFont->GetLineHeight();
    cGZWinIMEComposition* composition = cGZWinIMEComposition::Create();
    cGZWinIMECandidate* candidate = cGZWinIMECandidate::Create();
    if (composition) {
        composition->SetFont(mpInterfaceFont);
        composition->SetArea(20, 20, 420, h + 26);
        composition->SetMargins(4, 4);
        mpRoot->AddChild(composition);
        composition->SetAlwaysRedraw(true);
        composition->Hide();
    }
    if (candidate) {
        candidate->SetFont(mpInterfaceFont);
        candidate->SetArea(20, h + 30, 220, 11 * h + 54);
        candidate->SetMargins(4, 4);
        candidate->SetNumbered(mLanguage == 17 || mLanguage == 18);
        mpRoot->AddChild(candidate);
        candidate->SetAlwaysRedraw(true);
        candidate->Hide();
    }
}

void cTovaApp::ReportStartupStep(uint32_t code, const char* text) {
    shell::MemoryTrace(text != nullptr ? text : "");
    if (gTovaDisplay.step) gTovaDisplay.step(code, text);
    if (mpSplash && !mpProgressSet) mpSplash->SetStatusText(cRZString(text));
}

void cTovaApp::StartLoading() {
    if (mbThreadedLoading) {
        try {
            mLoadingThread = std::thread([this] { LoadingThreadMain(true); });
            return;
        } catch (...) {
            mbThreadedLoading = false;
        }
    }
    LoadingThreadMain(false);
}

void cTovaApp::LoadingThreadMain(bool threaded) {
    CreateMainWindows();
    // The one hand-over to the main thread: everything made above is
    // visible to it once it sees the flag.
    {
        std::lock_guard<std::mutex> lock(mLoadingMutex);
        mLoadingFinished.store(true, std::memory_order_release);
    }
    mLoadingDone.notify_all();
    if (!threaded) FinishStartup();
}

void cTovaApp::WaitForLoading(uint32_t milliseconds) {
    if (!mbStartingUp || !mLoadingThread.joinable()) return;
    std::unique_lock<std::mutex> lock(mLoadingMutex);
    mLoadingDone.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return LoadingFinished(); });
}

bool cTovaApp::CreateMainWindows() {
    ReportStartupStep(TovaStepCode("main"), "Adding main window");
    mpStartup = std::make_unique<tova::cShellStartupServices>(
        [this](uint32_t code, const char* text) { ReportStartupStep(code, text); }, tova::GetDataRoot());
    mpContext->startup = mpStartup.get();
    shell::InstallDebugChannel();
    mpStartup->SetViewSize(mWidth, mHeight);
    cRZString ngh;
    const std::string userData = Switch("ngh", &ngh) ? std::string(ngh.c_str()) : std::string();
    // The sound player reads "SoundData/" under the sound root and "Music/"
    // under the music root; it plays for the host window.
    gTovaSoundStartup = std::make_unique<tova::SoundStartup>();
    gTovaSoundGameState = std::make_unique<LotSoundGameState>();
    tova::SetSoundStartup(gTovaSoundStartup.get());
    cSoundGameProvider::SetGameState(gTovaSoundGameState.get());
    // The shell's sound requests go to the player the start-up makes,
    // unless a program installed its own.
    if (!tova::GetShellSound()) {
        gTovaShellSound = std::make_unique<tova::PlayerShellSound>(
            [this] { return mpContext ? mpContext->soundPlayer : nullptr; });
        tova::SetShellSound(gTovaShellSound.get());
    }
    const bool loaded = mpContext->LoadGameData(reinterpret_cast<intptr_t>(gTovaHost), mWidth, mHeight,
                                                mSound.soundRoot, mSound.musicRoot, userData);
    if (loaded) {
        if (tova::HouseViewPeople* people = mpStartup->PeopleDevice(); people && people->IsReady()) {
            mpContext->animDevice = &people->Device();
            mpContext->device3D = people->GetDevice3D();
            Measure3DSpeed(people->Device());
            // The rooms' lamps are lights of the people's rig.
            if (mpContext->house) mpContext->house->SetLights(people->Rig());
        }
        gTovaLinks = std::make_unique<tova::NeighbourhoodLinks>(mpContext->neighborhood, mpContext->objectFolder);
        tova::NeighbourhoodLinks::Install(gTovaLinks.get());
        tova::GameServices::Get().simulator = mpContext->simulator;
        InstallFamilyScreens();
    }
    if (!mpMainView) {
        auto* flat = new cShellFlatView(mpInterfaceFont, Text153(1).empty() ? "Ziv Tova" : Text153(1),
                                        [this]() -> tova::iLotWorld* {
                                            tova::House* house = mpContext ? mpContext->house : nullptr;
                                            return mnLot > 0 && house && house->HasWorld() ? &house->World() : nullptr;
                                        });
        flat->SetArea(0, 0, mWidth, mHeight);
        mpMainView = flat;
        if (loaded) {
            // The game view over the flat ground, which draws the lot until
            // the house viewer does.
            mpCPGame = std::make_unique<shell::cTovaCPGame>(mpContext->objectFolder, mpContext->dataRoot,
                                                            Switch("rebuild_catalog"));
            mpCPGame->SetSimulator(mpContext->simulator);
            mpCPGame->SetPeople(mpStartup ? &mpStartup->People() : nullptr, [this]() -> tova::ObjectModule* {
                return mpContext && mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
            });
            mpState = std::make_unique<shell::CPState>(
                shell::CPState::Links{mpContext->simulator, mpContext->toolSet, shell::GetLotView(),
                                      tova::GetShellSound(), mpCPGame.get()},
                [] { return FrameClock::Global().GetTime(); });
            // The view follows a person to another storey: the control
            // panel's storey goes with it, or a click would land on the
            // storey the panel still holds rather than the one shown.
            if (tova::HouseViewPeople* people = mpStartup ? mpStartup->PeopleDevice() : nullptr)
                people->SetLevelFollowed([this](int32_t level) {
                    if (mpState && mpState->GetLevel() != level) mpState->SetLevel(level, false);
                });
            mpViewGame = std::make_unique<shell::cTovaViewGame>(*this, *mpContext);
            // The queued actions' icons picture their targets.
            mpViewGame->SetPeople(mpStartup ? &mpStartup->People() : nullptr);
            if (cLotPersonLot* lot = mpStartup ? mpStartup->PersonLot() : nullptr)
                lot->SetIconArt([this]() -> tova::iSampleArt* { return mpCPGame ? &mpCPGame->Pictures() : nullptr; });
            mpGameView = new shell::cDDDTovaView(*mpState, *mpViewGame, Switch("demo"));
            mpGameView->SetArea(0, 0, mWidth, mHeight);
            mpGameView->LoadTexts();
            mpGameView->AddChild(flat);
            // The plan only draws: the pointer over the lot is the view's, so
            // the tools' tool tip shows and the tools hear it come and go.
            flat->SetFlag(kGZWinEnabled, false);
            LoadNeighborhoodOptions();
            CreateScroller();
            // The pages' house pictures are drawn by the lot view, whichever
            // export loaded the lot: a save, or the neighbourhood's web button.
            SetWebHousePainter([this](const std::string& path, int32_t storey, bool thumb) {
                return DrawWebHousePicture(path, storey, thumb);
            });
            // The content file lists the floor and wallpaper catalogues' patterns.
            SetWebPatternNames([root = mpContext->dataRoot](std::vector<std::string>& floors,
                                                            std::vector<std::string>& walls) {
                tova::FloorCatalog floorCatalog;
                tova::WallpaperCatalog wallCatalog;
                const std::pair<tova::PatternCatalog*, std::vector<std::string>*> lists[] = {
                    {&floorCatalog, &floors}, {&wallCatalog, &walls}};
                for (const auto& [catalog, names] : lists) {
                    if (!catalog->Load(root)) continue;
                    // A pattern without a name of its own goes by its file's.
                    for (int32_t n = 0; n < catalog->CountPatterns(); ++n) {
                        const tova::PatternEntry& entry = catalog->GetEntry(catalog->GetNthPattern(n));
                        names->push_back(entry.name.empty() ? catalog->GetFileName(entry.fileIndex) : entry.name);
                    }
                }
            });
            mpCPGame->SetPanelHiddenHook([this](bool hidden) {
                if (mpGameView) mpGameView->OnPanelHidden(hidden);
            });
            mpCPGame->SetLotWorldQuery([this]() -> tova::iLotWorld* {
                tova::House* house = mpContext ? mpContext->house : nullptr;
                return mnLot > 0 && house && house->HasWorld() ? &house->World() : nullptr;
            });
            mpCPGame->SetBannerHook([this](bool shown, bool withTimer) {
                if (mpGameView) mpGameView->SetPausedBanner(shown, withTimer);
            });
            mpCPGame->SetViewCursorHook([this](int32_t kind) {
                if (shell::cDDDTovaView* view = LiveView(mpGameView)) view->SetCursorKind(kind);
            });
            if (cIGZFontSys* fonts = GZGetFontSys()) mpBannerFont = fonts->GetFont({1, 48, 0, 0});
            mpGameView->SetBannerFont(mpBannerFont != nullptr ? mpBannerFont : mpInterfaceFont);
            mpLotWindow = flat;
            mpMainView = mpGameView;
        }
    }
    ReportStartupStep(TovaStepCode("cpnl"), "Adding control panel");
    if (mpGameView && !CreateControlPanel()) return false;
    return loaded;
}

void cTovaApp::CreateScroller() {
    // Full screen when the window is, or when there is no desktop around
    // the screen (headless): edges of 5 pixels over the whole screen.
    const platform::HostWindow* host = GZGetHostWindow();
    const bool fullScreen = host == nullptr || host->IsHeadless() || host->IsFullScreen();
    auto scrollerHost = std::make_unique<shell::cTovaScrollerHost>(*mpGameView, *mpState, [this] {
        if (windows::cWinPeople* people = mpSubPanels ? mpSubPanels->GetPeople() : nullptr) people->DeselectPerson();
    });
    auto scroller = std::make_unique<shell::EdgeDetectScroller>(
        *scrollerHost, [] { return FrameClock::Global().GetTime(); }, mpGameView->Width(), mpGameView->Height(),
        fullScreen, tova::GetOptions().GetEdgeScroll());
    mpGameView->SetScroller(std::move(scroller), std::move(scrollerHost));
}

bool cTovaApp::CreateControlPanel() {
    if (!MakePanelHost()) return false;
    // The tutorial icon hangs from the view's top right corner.
    mpTutorialSource = std::make_unique<shell::cTutorialObjectSource>([this]() -> tova::ObjectModule* {
        return mpContext && mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
    });
    mpTutorialIcon = new windows::cTutorialIcon(*mpTutorialSource);
    mpTutorialIcon->SetAnchor(mpGameView->Width() - 1, 1);
    if (!mpGameView->AddChild(mpTutorialIcon)) return false;
    mpTutorialIcon->SetAlwaysRedraw(true);
    mpTutorialIcon->SetFlag(kGZWinVisible, false);
    mpGameView->SetTutorialIcon(mpTutorialIcon);
    mpGameInterface = std::make_unique<shell::cTovaGameInterface>(shell::cTovaGameInterface::Links{
        [this] { return mpRoot; }, [] { return shell::GetLotView() != nullptr; },
        [this] { return mpState ? mpState->GetRotation() : 0; },
        [this](const tova::iGameInterface::ShowObjectRequest& request) {
            if (mpGameView) mpGameView->ShowObjectHighlight(shell::cDDDTovaView::HighlightOf(request));
        }});
    tova::GameServices::Get().ui = mpGameInterface.get();
    // The inset over the lot that the objects' show-object requests open.
    shell::cTovaPipHost::Links pip;
    pip.module = [this]() -> tova::ObjectModule* {
        return mpContext && mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
    };
    pip.worldSize = [this] {
        tova::House* house = mpContext ? mpContext->house : nullptr;
        return mnLot > 0 && house && house->HasWorld() ? house->World().GetSize() : 64;
    };
    pip.album = [this] { return LotAlbum(); };
    pip.deselectPerson = [this] {
        if (windows::cWinPeople* people = mpSubPanels ? mpSubPanels->GetPeople() : nullptr) people->DeselectPerson();
    };
    pip.panelHidden = [this] { return mpState && mpState->GetPanelHidden(); };
    pip.snapshotQuality = [this] { return mpState ? mpState->GetSnapshotQuality() : 75; };
    pip.asianLanguage = [this] { return mpState && mpState->IsAsianLanguage(); };
    pip.livePip = [] { return tova::GetOptions().GetLivePip(); };
    mpPipHost = std::make_unique<shell::cTovaPipHost>(std::move(pip));
    return mpGameView->CreatePictureInPicture(*mpPipHost, mpInterfaceFont);
}

// The control panel over the state, with its sub-panels made anew.
bool cTovaApp::MakePanelHost() {
    shell::cControlPanelHost::Links links;
    links.view = mpGameView;
    links.transparentInterface = [] { return tova::GetOptions().GetTransparentUI(); };
    links.runDialog = [this](windows::PanelDialog dialog) { RunPanelDialog(static_cast<int32_t>(dialog)); };
    MakeSubPanels();
    links.subPanels = mpSubPanels.get();
    links.deselectPerson = [this] {
        if (windows::cWinPeople* people = mpSubPanels ? mpSubPanels->GetPeople() : nullptr) people->DeselectPerson();
    };
    mpPanelHost = std::make_unique<shell::cControlPanelHost>(*mpState, std::move(links));
    if (!mpPanelHost->Create(*mpGameView)) return false;
    return true;
}

void cTovaApp::RebuildControlPanel() {
    if (!mpPanelHost || !mpGameView) return;
    // The old panel's windows go with their host before the sub-panels that
    // made them.
    mpPanelHost.reset();
    mpSubPanels.reset();
    if (!MakePanelHost()) return;
    if (shell::CPState* state = mpState.get(); state && !state->GetPanelHidden()) {
        if (windows::cWinCPanel* panel = mpPanelHost->Panel()) {
            panel->SelectSubPanel(windows::cWinCPanel::SubPanelForMode(state->GetMode()));
            panel->Show();
            panel->Refresh();
        }
    }
}

void cTovaApp::MakeSubPanels() {
    // Walls cost what the build catalogue's price table says for their style.
    if (mpStartup)
        mpStartup->Prices().SetWallPrices([this](int32_t style) {
            shell::Catalog* catalog = mpState ? mpState->GetCatalog() : nullptr;
            return catalog != nullptr ? catalog->GetToolPrice(style) : 0;
        });
    shell::cTovaSubPanels::Links links;
    links.people = mpStartup ? &mpStartup->People() : nullptr;
    links.view = mpGameView;
    links.font = mpInterfaceFont;
    links.dataRoot = mpContext->dataRoot;
    links.screenWidth = mWidth;
    links.language = mLanguage;
    links.panels.roofTextureFolder = tova::GetDataRoot() + "Textures/Roofs";
    links.panels.options.goToNeighborhood = [this] { LeaveLot(); };
    links.panels.options.saveLot = [this] { SaveLot(); };
    links.panels.options.quit = [this] { OnQuitRequest(); };
    links.panels.options.restoreTutorial = [this] { RestoreTutorial(); };
    links.panels.scrapbookViewer = [this](cGZWin& owner) { return RunAlbum(owner); };
    links.runModal = [this](cGZWin& dialog) {
        if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mpRoot) mgr->DoModal(mpRoot, &dialog);
    };
    links.broadcast = [this](int32_t command, intptr_t value) { DoCommand(command, value); };
    links.scrollToPerson = [this](int32_t person) {
        if (mpCPGame) mpCPGame->ScrollToPerson(person);
    };
    links.queuedMark = [this](uint32_t serial, int32_t x, int32_t y) {
        if (!mpGameView || !mpViewGame) return;
        // The icon of the queue entry with that serial starts where the menu was.
        const auto queue = mpViewGame->SelectedPersonQueue();
        for (size_t i = 0; i < queue.size(); ++i)
            if (queue[i].actionId == static_cast<int32_t>(serial))
                mpGameView->QueueIconFlight(static_cast<int32_t>(i), x, y);
    };
    links.mainViewVisible = [this] { return mpGameView != nullptr && mpGameView->IsVisibleUpward(); };
    mpSubPanels = std::make_unique<shell::cTovaSubPanels>(*mpState, tova::GetOptions(), std::move(links));
}

std::string cTovaApp::NeighborhoodFolder() const {
    tova::Neighborhood* hood = mpContext ? mpContext->neighborhood : nullptr;
    if (hood == nullptr) return "";
    const std::string path(hood->GetPath());
    return path.substr(0, path.find_last_of('/') + 1);
}

cScrapbook* cTovaApp::LotAlbum() const {
    tova::Neighborhood* hood = mpContext ? mpContext->neighborhood : nullptr;
    tova::Family* family = hood != nullptr && mnLot > 0 ? hood->FindFamilyByHouse(mnLot) : nullptr;
    return family != nullptr ? dynamic_cast<cScrapbook*>(&family->GetAlbum(NeighborhoodFolder())) : nullptr;
}

// The frames the 3D device presents in 250 ms; a first start below 20 takes
// the low-detail options. A window with no display counts on a clock that
// moves 10 ms a reading, as the headless run's frames do, so its options and
// pictures never depend on the machine.
void cTovaApp::Measure3DSpeed(AnimDevice& device) {
    platform::HostWindow* host = mpGraphics ? mpGraphics->GetHostWindow() : nullptr;
    if (host && host->IsHeadless()) {
        auto reading = std::make_shared<uint32_t>(0);
        device.SetClock([reading] { return *reading += kHeadlessTimingStepMs; });
    }
    mn3DSpeed = device.RunTimingTest();
    device.SetClock(platform::TimeMs);
}

void cTovaApp::LoadNeighborhoodOptions() {
    tova::Neighborhood* hood = mpContext ? mpContext->neighborhood : nullptr;
    if (hood == nullptr) return;
    std::vector<std::string> words;
    if (cGZFrameWork* framework = RZGetFramework()) {
        const cRZCmdLine& line = framework->GetCommandLine();
        for (int i = 0; i < line.GetCount(); ++i)
            if (const char* word = line.GetArgumentText(i)) words.emplace_back(word);
    }
    tova::cOptionsMgr& options = tova::GetOptions();
    options.SetHooks(OptionHooks());
    options.Load(NeighborhoodFolder() + "options.iff", true, words, mn3DSpeed);
    mOptionsAtLoad = options.ToBytes();
}

// Where each option's change goes: the loaded values pass through these as
// well, so the engines start with the player's settings.
tova::cOptionsMgr::Hooks cTovaApp::OptionHooks() {
    tova::cOptionsMgr::Hooks hooks;
    hooks.redrawView = [] { tova::ViewInvalidateAll(); };
    hooks.volume = [](int32_t which, int32_t step) {
        if (tova::iShellSound* sound = tova::GetShellSound())
            sound->SetVolume(static_cast<tova::iShellSound::Volume>(which), step);
    };
    hooks.freeWill = [this](bool on) {
        tova::cSimulator::SetFreeWillOption(on ? 1 : 0, mpContext ? mpContext->simulator : nullptr);
    };
    hooks.edgeScroll = [this](bool on) {
        if (mpGameView && mpGameView->GetScroller()) mpGameView->GetScroller()->SetEdgeScrolling(on);
    };
    hooks.quickTipsSuppressed = [this] {
        return mpContext && mpContext->simulator && mpContext->simulator->GetGlobal(tova::kSimTutorial) != 0;
    };
    hooks.requestQuickTip = [this] { RequestQuickTip(); };
    return hooks;
}

bool cTovaApp::SaveNeighborhoodOptions() {
    if (mpContext == nullptr || mpContext->neighborhood == nullptr) return false;
    tova::cOptionsMgr& options = tova::GetOptions();
    // Past the fifth run the count leads to nothing: a game that changed no
    // setting leaves the file as it is.
    if (options.GetRunCount() > tova::cOptionsMgr::kQuickTipRun && options.ToBytes() == mOptionsAtLoad) return true;
    return options.Save(NeighborhoodFolder() + "options.iff");
}

// The album of the lot's family as a modal window; the camera panel's album
// button stays down while it shows. False without a family.
bool cTovaApp::RunAlbum(cGZWin& owner) {
    cGZWinMgrW95* mgr = GZWinMgr();
    cScrapbook* album = LotAlbum();
    if (!mgr || !mpGameView || album == nullptr) return false;
    auto* window = new windows::cWinScrapbook(album, [this](const std::string& text, const std::string& caption,
                                                            int kind) {
        return ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
    });
    window->SetFonts(mpInterfaceFont, mpInterfaceFont);
    windows::cWinCamPanel* camera = mpSubPanels ? mpSubPanels->GetPanels().GetCamera() : nullptr;
    window->SetOpenHook([camera](int32_t open) {
        if (camera != nullptr) camera->SetScrapbookPressed(open != 0);
    });
    window->AddRef();
    window->SetOwner(&owner);
    if (!mpGameView->AddChild(window)) {
        window->Release();
        return false;
    }
    const int32_t w = window->Width(), h = window->Height();
    const int32_t left = (mpGameView->Width() - w) / 2, top = (mpGameView->Height() - h) / 2;
    window->SetArea(left, top, left + w, top + h);
    window->Show();
    mpPanelDialog = window;
    mpPanelDialogClose = window->GetButton(windows::cWinScrapbook::kClose);
    mgr->DoModal(mpGameView, window);
    mpPanelDialog = nullptr;
    mpPanelDialogClose = nullptr;
    if (mgr->IsWin(window)) mgr->DestroyWin(window);
    window->Release();
    return true;
}

// The view control's funds, friends and help buttons: the budget and help
// windows run modally over the view; the friends message is a box of set
// 162's title and text.
void cTovaApp::RunPanelDialog(int32_t which) {
    const auto dialog = static_cast<windows::PanelDialog>(which);
    if (dialog == windows::PanelDialog::kFriends) {
        StringSet texts;
        if (!tova::LoadUIStringSet(windows::cWinViewControl::kFriendsTextSet, "UIText", texts, false)) return;
        const char* title = texts.GetString(1);
        const char* message = texts.GetString(2);
        if (title != nullptr && message != nullptr) ShowMessageBox(message, title, 0, 0);
        return;
    }
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || !mpGameView) return;
    std::unique_ptr<shell::ShellBudgetSource> budget;
    cGZWin* window = nullptr;
    if (dialog == windows::PanelDialog::kBudget) {
        if (!mpContext || !mpContext->simulator) return;
        budget = std::make_unique<shell::ShellBudgetSource>(*mpContext->simulator, shell::LiveBudgetHooks(mLanguage));
        auto* budgetDialog = new windows::cWinBudgetDlg(*budget);
        budgetDialog->SetFont(mpInterfaceFont);
        window = budgetDialog;
    } else {
        window = new windows::cWinHelp(mpInterfaceFont, mLanguage);
    }
    window->AddRef();
    if (!mpGameView->AddChild(window)) {
        window->Release();
        return;
    }
    // Both size themselves as they start: centred on the view.
    const int32_t w = window->Width(), h = window->Height();
    const int32_t left = (mpGameView->Width() - w) / 2, top = (mpGameView->Height() - h) / 2;
    window->SetArea(left, top, left + w, top + h);
    window->Show();
    mpPanelDialog = window;
    if (auto* budgetDialog = dynamic_cast<windows::cWinBudgetDlg*>(window)) mpPanelDialogClose = budgetDialog->GetOkButton();
    else mpPanelDialogClose = static_cast<windows::cWinHelp*>(window)->GetCloseButton();
    if (mnNextAnswer < 0) mgr->DoModal(mpGameView, window);
    else mnNextAnswer = -1;
    mpPanelDialog = nullptr;
    mpPanelDialogClose = nullptr;
    if (mgr->IsWin(window)) mgr->DestroyWin(window);
    window->Release();
}

void cTovaApp::SetFastForward(bool on) {
    windows::cWinViewControl* control = mpPanelHost ? mpPanelHost->ViewControl() : nullptr;
    if (!control) return;
    control->SetFastForward(on);
    control->SetBlinkState(windows::cWinViewControl::kEventFastForward);
}

void cTovaApp::ShowTutorialIcon() {
    if (mpTutorialIcon) mpTutorialIcon->ShowForTutorial();
}

void cTovaApp::FinishStartup() {
    FadeLoadMusic();
    if (!mbStartingUp) return;
    ReportStartupStep(TovaStepCode("prfn"), "Setting up personfinder");
    if (mpStartup) mpStartup->People().RefreshPersonTable();
    // The control manager shuts down before the context frees the player, so
    // it may give the interface sounds back to it.
    if (mpContext && mpContext->soundPlayer) GetWinCtrlMgr()->Init(mpContext->soundPlayer);
    ReportStartupStep(TovaStepCode("fapp"), "Finished app init");
    if (mpSplash) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpSplash);
        mpSplash = nullptr;
    }
    mpProgressSet.reset();
    if (mpRoot && mpMainView) {
        mpRoot->AddChild(mpMainView);
        mpMainView->SetFlag(kGZWinVisible, true);
        for (cGZWin* child : mpMainView->GetChildren()) child->SetFlag(kGZWinVisible, true);
        // The sub-panels' popups among them show only when asked.
        if (mpSubPanels) mpSubPanels->HidePopupWindows();
        // So does the picture-in-picture inset.
        if (windows::cWinPictureInPicture* pip = mpGameView ? mpGameView->GetPictureInPicture() : nullptr;
            pip != nullptr && !pip->IsInsetShown())
            pip->Hide();
        ShowTutorialIcon();
        if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mpGameView) mgr->SetFocus(mpGameView);
    }
    // The window tree is the main thread's: the input-method windows join
    // it here rather than on the loading thread.
    CreateInputMethodWindows();
    // The console line (Shift+Ctrl+C) runs the game's commands.
    if (cGZCheatCodeManager* cheats = mpGraphics ? mpGraphics->GetMainWindow().GetCheatCodeManager() : nullptr) {
        mpConsoleHost = std::make_unique<cTovaConsoleHost>(*this);
        BuildConsoleCommandTable(*cheats, *mpConsoleHost);
        mpConsoleHost->Attach(*cheats);
        mpHouseViewCheats = std::make_unique<tova::HouseViewCheatContext>();
        mpHouseViewCheats->messageBox = [this](const char* text, const char* title) {
            ShowMessageBox(text, title, 0, 0);
        };
        mpHouseViewCheats->sweepMeter = [this](bool on) {
            if (windows::cWinCPanel* panel = mpPanelHost ? mpPanelHost->Panel() : nullptr) panel->ShowSweepMeter(on);
        };
        tova::RegisterHouseViewCheats(*cheats, *mpHouseViewCheats);
        mpGraphics->GetMainWindow().SetConsoleEdit(GZCreateConsoleEdit(ScreenWidth()));
        cWinNeighborhood::SetConsole(cheats);
    }
    std::string neighborhood;
    if (tova::MakeNeighborhoodPath(nullptr, nullptr, neighborhood)) tova::ClearReadOnlyFlags(neighborhood);
    mbStartingUp = false;
    // The families and neighbours the neighbourhood screen shows.
    if (mpContext && mpContext->neighborhood) mpContext->neighborhood->Init();
    // The person table learns the neighbours the file brought.
    if (mpStartup) mpStartup->People().RefreshPersonTable();
    // Objects ask the player through picture dialogs.
    mpDialogShell = std::make_unique<cTovaDialogShell>(*this);
    tova::ObjectDialog::SetShell(mpDialogShell.get());
    // "-house:N" plays lot N at once.
    cRZString house;
    if (Switch("house", &house) && mpState) {
        const std::string number = house.c_str();
        const bool digits = !number.empty() && number.size() < 6 &&
                            number.find_first_not_of("0123456789") == std::string::npos;
        const int32_t lot = digits ? std::atoi(number.c_str()) : -1;
        // A number no lot can have is told as an unknown lot is.
        if (!digits) ShowMessageBox(Text153(17).c_str(), Text153(18).c_str(), 0, 0);
        // Lot 0, the neighbourhood's own, is the tutorial's lot: asked for by
        // number it plays in the game view instead of the neighbourhood
        // screen opening over it.
        if (lot >= 0 && LoadLot(lot, -1) && lot == 0) mbNeighborhoodOpens = false;
    }
    if (mnLot == 0 && mbNeighborhoodOpens) OpenNeighborhoodScreen();
}

// The neighbourhood screen covers the game view until it ends with a lot to
// enter or the quit result.
void cTovaApp::OpenNeighborhoodScreen() {
    if (mpNeighborhood || !mpRoot) return;
    shell::MemoryTrace("Neighborhood");
    NeighborhoodHost host;
    host.box = [this](const std::string& text, const std::string& caption, int kind) {
        return ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
    };
    host.confirmQuit = [this] { return ShowMessageBox(Text153(3).c_str(), Text153(2).c_str(), cWinNeighborhood::kYesNo, 0) == cWinNeighborhood::kYes; };
    host.credits = [this] { RunCredits(); };
    // The screen's music and sounds are music tracks of the sound player.
    host.play = [](const std::string& name) {
        if (tova::iShellSound* sound = tova::GetShellSound()) sound->PlayMusic(name);
    };
    host.openPage = [](const std::string& page) {
        if (gTovaDisplay.open) gTovaDisplay.open(page);
        else platform::Spawner::System().Open(page);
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
}

void cTovaApp::EndNeighborhoodScreen() {
    const int32_t result = mpNeighborhood->GetResult();
    const int32_t family = mpNeighborhood->GetResultFamily();
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpNeighborhood);
    mpNeighborhood = nullptr;
    if (mpMainView) mpMainView->SetFlag(kGZWinVisible, true);
    if (result == cWinNeighborhood::kQuitResult) {
        mbNeighborhoodOpens = false;
        RZGetFramework()->Quit(0);
        return;
    }
    if (!LoadLot(result, family)) {
        OpenNeighborhoodScreen();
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

namespace {
std::function<void(int32_t, const std::string&)> gTovaObjectErrorHook;
}

void cTovaApp::SetObjectErrorHook(std::function<void(int32_t object, const std::string& text)> hook) {
    gTovaObjectErrorHook = std::move(hook);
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

// Leaving a lot saves it first; when the save fails the player stays on the
// lot with the changes kept (the failure was shown).
void cTovaApp::ForgetObject(int32_t objectId) {
    if (mpGameView) mpGameView->ForgetObject(objectId);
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
        // The changes were asked about already.
        if (mpContext->neighborhood->ReturnToNeighborhood() == 0) {
            mnLot = 0;
            RemoveHouseView();
        }
        return;
    }
    if (again && mpNeighborhood != nullptr) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpNeighborhood);
        mpNeighborhood = nullptr;
        if (mpMainView) mpMainView->SetFlag(kGZWinVisible, true);
    }
}

void cTovaApp::LeaveLot() {
    if (tova::iShellSound* sound = tova::GetShellSound()) sound->QuietAll();
    if (!mpContext || !mpContext->neighborhood || mnLot <= 0) return;
    if (!SaveLot()) return;
    if (mpContext->neighborhood->ReturnToNeighborhood() == 0) {
        mnLot = 0;
        RemoveHouseView();
    }
}

void cTovaApp::InstallHouseView(int32_t lot) {
    mpHouseView = MakeHouseView(lot);
    // Without the viewer the flat plan stays.
    if (mpHouseView) shell::SetLotView(mpHouseView.get());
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
    mCommandFlags.lotLoading = true;
    mPeoplesMarkers.clear();
    // The old view draws the world the load replaces.
    RemoveHouseView();
    // People walk, animate and tire by the lot's clock, from the load on: a
    // busy person's pose read from the lot is timed by the clock read with it.
    if (!mpPeopleHost) {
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
    const int loaded = mpContext->neighborhood->LoadLot(lot, family);
    mCommandFlags.lotLoading = false;
    if (loaded != 0) {
        ShowMessageBox(Text153(17).c_str(), Text153(18).c_str(), 0, 0);
        return false;
    }
    mnLot = lot;
    if (tova::cSimulator* sim = mpContext->simulator) {
        mpErrorReport = std::make_unique<tova::ObjectErrorReport>();
        mpErrorReport->SetHouseNumber(lot);
        mpErrorReport->SetTickSource([sim] { return sim->GetTickCount(); });
        mpErrorReport->SetObserver([this](tova::cXObject& o) {
            ++mnObjectErrors;
            if (gTovaObjectErrorHook) gTovaObjectErrorHook(o.GetId(), tova::ObjectErrorMessage(o.GetErrorCode()));
        });
        sim->SetErrorReport(mpErrorReport.get());
        // The objects ask the shell for live mode, the funds and "debug_objects".
        mpGameShell = std::make_unique<shell::cTovaGameShell>(*mpState, sim, Switch("debug_objects"));
        if (tova::ObjectModule* module = sim->GetObjectModule()) module->SetShell(mpGameShell.get());
    }
    InstallHouseView(lot);
    // The build and buy tools work on the lot just loaded.
    cToolSet* tools = mpContext->toolSet;
    if (!tools) {
        shell::cTovaBuyTools::Lot parts;
        auto* lotWorld = mpContext->house && mpContext->house->HasWorld()
                             ? dynamic_cast<cLotWorld*>(&mpContext->house->World())
                             : nullptr;
        parts.world = lotWorld ? &lotWorld->World() : nullptr;
        parts.module = mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
        parts.catalogue = mpContext->objectFolder;
        parts.simulator = mpContext->simulator;
        parts.view = mpHouseView ? &mpHouseView->Viewer() : nullptr;
        parts.mainView = [this] { return LiveView(mpGameView); };
        parts.showSaleValue = [this](int32_t object, bool shown, bool refund, float factor) {
            if (mpSubPanels) mpSubPanels->ShowSaleValue(object, shown, refund, factor);
        };
        parts.clearSaleValue = [this] {
            if (mpSubPanels) mpSubPanels->ClearSaleValue();
        };
        mpBuyTools = std::make_unique<shell::cTovaBuyTools>(*mpState, parts);
        tools = &mpBuyTools->GetToolSet();
    }
    mpState->SetLinks({mpContext->simulator, tools, shell::GetLotView(), tova::GetShellSound(), mpCPGame.get()});
    if (mpHouseView) {
        // Roofs draw through the people's 3D device when the game has one;
        // the view's undo commands reach the tools' history.
        mpHouseView->Viewer().SetRoofDeviceUsable(mpContext->device3D != nullptr);
        mpHouseView->Viewer().SetUndoManager(&tools->GetUndoManager());
        shell::FeedAlbumFromCamera(mpHouseView->Viewer(), [this] { return LotAlbum(); });
    }
    // A new lot starts with nobody selected.
    if (mpCPGame) mpCPGame->SetLotSelectedPerson(-1);
    mpState->ResetToLive();
    // The panel shows with the lot, and the tutorial's icon while an object
    // runs the tutorial.
    mpState->SetPanelHidden(false, true);
    ShowTutorialIcon();
    // A family that just moved in is a change the lot's save must keep.
    mCommandFlags.unsavedChanges = family > 0;
    return true;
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
    if (mpNeighborhood && mpNeighborhood->GetResult() != cWinNeighborhood::kNoResult) EndNeighborhoodScreen();
    // Leaving a lot returns to the neighbourhood.
    else if (!mbStartingUp && mnLot == 0 && !mpNeighborhood && mbNeighborhoodOpens) OpenNeighborhoodScreen();
    if (mbStartingUp || !mpGameView) return true;
    mpState->RunTimers(false);
    if (mpPanelHost && mpLotWindow) mpPanelHost->KeepAbove(*mpLotWindow);
    mpGameView->Step();
    if (tova::iShellSound* sound = tova::GetShellSound(); sound && mpContext && mpContext->houseViewer)
        sound->NotifyScroll(mpContext->houseViewer->ScrollX(), mpContext->houseViewer->ScrollY());
    return true;
}

void cTovaApp::PlayLoadMusic() {
    cGZSndSys* system = cGZSndSys::Current();
    if (!system || !RZGetFramework()->IsSoundEnabled()) return;
    if (mpLoadMusic && mpLoadMusic->IsPlaying()) return;
    if (!mpLoadMusic) {
        mpLoadMusic = new cGZSnd();
        mpLoadMusic->AddRef();
        mpLoadMusic->Init();
    }
    const std::string path = mSound.musicRoot + "Music/modes/load/loadloop.wav";
    mpLoadMusic->SetFileName(path.c_str(), kLoadMusicStreamed);
    if (!system->IsRegistered(mpLoadMusic)) system->RegisterSound(mpLoadMusic);
    mpLoadMusic->Play(mpLoadMusic->GetVolume() > 0 ? mpLoadMusic->GetVolume() : 1024, true, 0);
    const int32_t step = tova::GetOptions().GetVolume(tova::iShellSound::kMusic);
    if (step > 0 && step <= 10) mpLoadMusic->SetVolume(kLoadingMusicVolumeTable[step]);
}

bool cTovaApp::IsLoadMusicPlaying() const { return mpLoadMusic && mpLoadMusic->IsPlaying(); }

void cTovaApp::FadeLoadMusic() {
    if (mpLoadMusic) mpLoadMusic->Fade(mpLoadMusic->GetVolume(), 0, kLoadMusicFadeMs, true, true);
}

void cTovaApp::ReleaseLoadMusic() {
    if (!mpLoadMusic) return;
    // A fade still under way holds the sound: it ends now.
    mpLoadMusic->EndFade();
    mpLoadMusic->Stop();
    if (cGZSndSys* system = cGZSndSys::Current(); system && system->IsRegistered(mpLoadMusic))
        system->UnregisterSound(mpLoadMusic, false);
    mpLoadMusic->Shutdown();
    mpLoadMusic->Release();
    mpLoadMusic = nullptr;
}

int32_t cTovaApp::OnMediaEvent(int32_t eventId, int32_t value, intptr_t source) {
    if (value != 0) return 0;
    if (static_cast<uint32_t>(eventId) == cGZSndDShow::kEventMessage) {
        tova::cSoundPlayer* player = mpContext ? mpContext->soundPlayer : nullptr;
        cGZSndDShow::Event event;
        while (cGZSndDShow::TakeEvent(source, event))
            if (event.code >= 1 && event.code <= 3 && player) player->MediaEvent(event.param1, event.param2);
    } else if (static_cast<uint32_t>(eventId) == cGZSndDShow::kReleaseMessage) {
        cGZSndDShow::ReleaseEventSource(source);
    }
    return 1;
}

namespace {
std::function<void(const std::string&, int32_t, int32_t)> gTovaIntroHook;
constexpr uint32_t kMovieSizeOffset = 48;
constexpr int32_t kDefaultMovieWidth = 640, kDefaultMovieHeight = 480;
constexpr int32_t kLargestMovieWidth = 1024, kLargestMovieHeight = 768;
}  // namespace

void cTovaApp::SetIntroHook(std::function<void(const std::string&, int32_t, int32_t)> hook) {
    gTovaIntroHook = std::move(hook);
}

void cTovaApp::ReadMovieSize(const std::string& path, int32_t& width, int32_t& height) {
    width = kDefaultMovieWidth;
    height = kDefaultMovieHeight;
    platform::File file;
    uint8_t bytes[4] = {};
    if (!file.Open(path, platform::File::kRead, platform::File::Disposition::kOpenExisting) ||
        file.ReadAt(bytes, sizeof bytes, kMovieSizeOffset) != int64_t(sizeof bytes))
        return;
    const int32_t w = bytes[0] | bytes[1] << 8, h = bytes[2] | bytes[3] << 8;
    // A size no screen of the game has is not a movie's: the default stands.
    if (w < 1 || h < 1 || w > kLargestMovieWidth || h > kLargestMovieHeight) return;
    width = w;
    height = h;
}

bool cTovaApp::PlayIntro(bool shownBefore) {
    if (!mpGraphics || shownBefore || Switch("skip_intro")) return false;
    // Only a full screen with a display and a movie player can show it.
    platform::HostWindow* host = mpGraphics->GetHostWindow();
    if (!mpGraphics->IsFullScreen() || !host || host->IsHeadless() || !mpMoviePlayer) return false;
    cRZString movie;
    const std::string path = Switch("movie", &movie) && movie.length() > 0 ? std::string(movie.c_str())
                                                                         : tova::GetDataRoot() + "Music/tova.wve";
    cGZMovieParams params;
    ReadMovieSize(path, params.width, params.height);
    params.doubleWidth = params.width == 320;
    params.doubleHeight = params.height == 240;
    params.sound = RZGetFramework()->IsSoundEnabled();
    params.softwareDecoding = Switch("software_intro");
    if (mpSplash) mpSplash->SetFlag(kGZWinVisible, false);
    mbWaitingForIntro = true;
    mbIntroPlaying = true;
    if (gTovaIntroHook) gTovaIntroHook(path, params.width, params.height);
    // A movie that cannot start ends at once (OnIntroEnded has run).
    if (!mpGraphics->PlayMovie(path.c_str(), params) && mbIntroPlaying) OnIntroEnded();
    return true;
}

void cTovaApp::OnIntroEnded() {
    if (!mbIntroPlaying) return;
    mbIntroPlaying = false;
    IntroFinished();
}

void cTovaApp::IntroFinished() {
    if (mpSplash) {
        mpSplash->SetFlag(kGZWinVisible, true);
        mpSplash->Invalidate();
    }
    if (!mbWaitingForIntro) return;
    mbWaitingForIntro = false;
    StartLoading();
    PlayLoadMusic();
}

void cTovaApp::InstallFamilyScreens() {
    gTovaFamilyHost.box = [this](const std::string& text, const std::string& caption, int kind) {
        return ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
    };
    gTovaFamilyHost.runModal = [this](cGZWin* dialog) {
        cGZWinMgrW95* mgr = GZWinMgr();
        return mgr && mpRoot ? mgr->DoModal(mpRoot, dialog) : -1;
    };
    gTovaFamilyHost.runCount = [] { return tova::GetOptions().GetRunCount(); };
    gTovaFamilyHost.language = mLanguage;
    family_screens::SetHost(&gTovaFamilyHost);
    if (mpContext->objectFolder)
        gTovaFamilyServices = std::make_unique<cFamilyScreenServices>(*mpContext->objectFolder, mpContext->dataRoot);
    // The family screens draw people through the house view's people device;
    // with no lot shown they aim its camera themselves.
    tova::HouseViewPeople* people = mpStartup ? mpStartup->PeopleDevice() : nullptr;
    if (gTovaFamilyServices && people && people->IsReady() && people->Picture()) {
        cPersonViewport::ViewSource view;
        // One unscrolled camera at one zoom and turn wherever the lot view
        // is: a face drawn again is the face drawn before (and the one the
        // neighbourhood was made with).
        view.zoom = [] { return tova::HouseViewPeople::kApartZoom; };
        view.rotation = [] { return tova::HouseViewPeople::kApartRotation; };
        view.aim = [people](int32_t zoom, int32_t rotation) { people->PlaceCameraApart(zoom, rotation); };
        view.clock = [] { return GZGetFrameTime(); };
        gTovaFamilyServices->UsePeopleViewport(*people->Picture(), *people->Device().GetViewport(), std::move(view));
    }
}

int cTovaApp::ShowMessageBox(const char* text, const char* caption, int buttonKind, int flag) {
    return DoMessageBox(text, caption, buttonKind, flag);
}

int cTovaApp::DoMessageBox(const char* text, const char* caption, int buttonKind, int flag) {
    const std::string t = text ? text : "", c = caption ? caption : "";
    // Ending on a request from outside, nobody may be there to answer: the
    // boxes go to standard error and take their first button.
    if (mbEndingOnRequest && mnNextAnswer < 0) {
        std::cerr << "tova: " << c << ": " << t << "\n";
        return buttonKind == 2 || buttonKind == 3 ? shell::iSaveQuitHost::kAnswerYes : shell::iSaveQuitHost::kAnswerOk;
    }
    if (mnNextAnswer >= 0) {
        const int answer = mnNextAnswer;
        mnNextAnswer = -1;
        if (gTovaDisplay.box) {
            gTovaDisplay.box(t, c, -1 - answer);
            ShowAnsweredBox(t, c, buttonKind, flag);
        }
        return answer;
    }
    if (gTovaDisplay.box) {
        const int answer = gTovaDisplay.box(t, c, buttonKind);
        ShowAnsweredBox(t, c, buttonKind, flag);
        return answer;
    }
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || !mpRoot) return -1;
    cGZWinMsgBox* box = MakeMessageBox(t, c, buttonKind, flag);
    const int32_t result = mgr->DoModal(mpRoot, box);
    mgr->DestroyWin(box);
    return result;
}

cGZWinMsgBox* cTovaApp::MakeMessageBox(const std::string& text, const std::string& caption, int buttonKind, int flag) {
    auto* box = new cGZWinMsgBox(cRZString(text.c_str()), cRZString(caption.c_str()), static_cast<uint32_t>(buttonKind),
                                 flag != 0, 40000);
    const MessageBoxStyle style = GetMessageBoxStyle();
    box->SetColours(style.red, style.green, style.blue);
    return box;
}

void cTovaApp::ShowAnsweredBox(const std::string& text, const std::string& caption, int buttonKind, int flag) {
    DismissAnsweredBox();
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || !mpRoot) return;
    cGZWinMsgBox* box = MakeMessageBox(text, caption, buttonKind, flag);
    if (!mpRoot->AddChild(box)) {
        mgr->DestroyWin(box);
        return;
    }
    box->CenterInRect(mpRoot->GetArea());
    box->Show();
    box->BringToFront();
    mpAnsweredBox = box;
}

void cTovaApp::DismissAnsweredBox() {
    cGZWin* box = std::exchange(mpAnsweredBox, nullptr);
    if (cGZWinMgrW95* mgr = GZWinMgr(); box && mgr && mgr->IsWin(box)) mgr->DestroyWin(box);
}

int32_t cTovaApp::ShowDialog(cGZWin* dialog, bool modal, int32_t flag) {
    if (!dialog) return -1;
    if (mnNextAnswer >= 0) {
        const int32_t answer = mnNextAnswer;
        mnNextAnswer = -1;
        return answer;
    }
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* parent = mpMainView && mpMainView->GetParent() ? mpMainView : mpRoot;
    if (!modal) {
        if (parent) parent->AddChild(dialog);
        dialog->Show();
        return flag;
    }
    return mgr && parent ? mgr->DoModal(parent, dialog) : -1;
}

void cTovaApp::ReportUnreadCmx(const std::string& file) {
    if (mbReportAssets) mMissingAssets += "CMX file \"" + file + "\" could not be read. ";
}

void cTovaApp::ReportMissingSkill(const std::string& person, const std::string& skill) {
    if (mbReportAssets)
        mMissingAssets += "Person \"" + person + "\" is attempting to run the animation named \"" + skill +
                          "\", and the skill does not seem to be present in the cmx directories.";
}

void cTovaApp::ReportMissingCfp(const std::string& skill, const std::string& file) {
    if (mbReportAssets && !skill.empty() && !file.empty())
        mMissingAssets += "The skill \"" + skill + "\" could not be loaded because the CFP file \"" + file +
                          ".cfp\" is not present.";
}

void cTovaApp::ReportBlankAnimation(const std::string& person, int32_t age, const std::string& table, int32_t index) {
    if (!mbReportAssets) return;
    std::string text = "Person \"" + person + "\" is attempting to run the animation with index " +
                       std::to_string(index) + " from the ";
    if (table == "misc") text += std::string("global miscellaneous ") + (age >= 1 && age <= 17 ? "child" : "adult");
    else if (table == "glob") text += "legacy global";
    else if (table == "pers") text += "legacy person stock";
    mMissingAssets += text + " table, and the entry is blank.\n";
}

void cTovaApp::ReportBlankPairAnimation(const std::string& object, const std::string& person, int32_t table,
                                        int32_t index) {
    if (!mbReportAssets) return;
    static const char* const kPairs[] = {"child to object (or child to child)", "adult to object (or adult to adult)",
                                         "child to adult", "adult to child"};
    const char* pair = table >= 0 && table < 4 ? kPairs[table] : "";
    mMissingAssets += "Person \"" + person + "\" is attempting to run the animation with index " + std::to_string(index) +
                      " from the animations of " + object + ". The entry for " + pair + " is blank.\n";
}

void cTovaApp::ReportCrashedCallback() {
    const char* name = GetCallbackCrash();
    if (!name || mbCrashReported) return;
    mbCrashReported = true;
    ShowMessageBox(("Crash in " + std::string(name)).c_str(), "Sound System Error", 0, 0);
}

bool cTovaApp::OnCallbackCrash() {
    ReportCrashedCallback();
    return true;
}

bool cTovaApp::Shutdown() {
    if (tova::iShellSound* sound = tova::GetShellSound()) sound->QuietAll();
    ReleaseLoadMusic();
    if (mLoadingThread.joinable()) mLoadingThread.join();
    tova::NeighbourhoodLinks::Install(nullptr);
    SetWebPatternNames(nullptr);
    SetWebHousePainter(nullptr);
    cWinNeighborhood::SetConsole(nullptr);
    gTovaLinks.reset();
    family_screens::SetHost(nullptr);
    gTovaFamilyServices.reset();
    tova::GameServices::Get().simulator = nullptr;
    if (mpConsoleHost) mpConsoleHost->Detach();
    if (cGZWinMgrW95* mgr = GZWinMgr()) {
        if (mpSplash) mgr->DestroyWin(mpSplash);
        if (mpMainView && mpMainView->GetParent()) mgr->DestroyWin(mpMainView);
        else delete mpMainView;
    }
    mpSplash = nullptr;
    mpMainView = nullptr;
    mpLotWindow = nullptr;
    mpGameView = nullptr;
    mpTutorialIcon = nullptr;
    if (tova::ObjectDialog::GetShell() == mpDialogShell.get()) tova::ObjectDialog::SetShell(nullptr);
    mpDialogShell.reset();
    if (tova::GameServices::Get().ui == mpGameInterface.get()) tova::GameServices::Get().ui = nullptr;
    mpGameInterface.reset();
    mpPipHost.reset();
    mpPanelHost.reset();
    if (mpContext && mpContext->simulator) {
        mpContext->simulator->SetErrorReport(nullptr);
        if (tova::ObjectModule* module = mpContext->simulator->GetObjectModule()) module->SetShell(nullptr);
    }
    mpGameShell.reset();
    if (mpPeopleHost && &tova::PeopleHost() == mpPeopleHost.get()) tova::SetPeopleHost(nullptr);
    mpPeopleHost.reset();
    mpErrorReport.reset();
    RemoveHouseView();
    mpSubPanels.reset();
    mpState.reset();
    mpCPGame.reset();
    mpViewGame.reset();
    if (cIGZFontSys* fonts = GZGetFontSys(); fonts && mpBannerFont) fonts->ReleaseFont(mpBannerFont);
    mpBannerFont = nullptr;
    if (cIGZFontSys* fonts = GZGetFontSys(); fonts && mpInterfaceFont) fonts->ReleaseFont(mpInterfaceFont);
    mpInterfaceFont = nullptr;
    GetWinCtrlMgr()->Shutdown();
    GZSetResourceImages(nullptr);
    mpImages.reset();
    if (gTovaShellSound && tova::GetShellSound() == gTovaShellSound.get()) tova::SetShellSound(nullptr);
    gTovaShellSound.reset();
    tova::gGlobalContext = nullptr;
    mpContext.reset();
    tova::Family::SetAlbumMaker(nullptr);
    mpStartup.reset();
    cSoundGameProvider::SetGameState(nullptr);
    tova::SetSoundStartup(nullptr);
    gTovaSoundGameState.reset();
    gTovaSoundStartup.reset();
    return true;
}

void cTovaApp::ShowMemView() {
    if (mpMemView != nullptr) {
        mpMemView->Show();
        mpMemView->BringToFront();
        return;
    }
    if (!mpRoot) return;
    static shell::ShellMemViewSampler sampler;
    mpMemView = new windows::cWinMemView(sampler);
    mpMemView->SetArea(20, 20, 20, 20);
    mpRoot->AddChild(mpMemView);
    if (!mpMemView->Init()) return;
    mpMemView->TakeSample();
    mpMemView->Show();
}

void cTovaApp::RunCredits() {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || !mpRoot || windows::cWinCredits::Current()) return;
    auto* credits = new windows::cWinCredits(mpInterfaceFont);
    const int32_t w = 640, h = 480;
    credits->SetArea((mWidth - w) / 2, (mHeight - h) / 2, (mWidth + w) / 2, (mHeight + h) / 2);
    credits->AddRef();
    credits->SetFlag(kGZWinVisible, true);
    mgr->DoModal(mpRoot, credits);
    mgr->DestroyWin(credits);
    credits->Release();
}
void cTovaApp::SetNextAnswer(int32_t answer) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (auto* open = mgr ? dynamic_cast<windows::cWinPictureDialog*>(mgr->GetModal()) : nullptr;
        open && open->PressButton(answer))
        return;
    mnNextAnswer = answer;
}

// Saving and quitting: the questions and their order are the flow's.
bool cTovaApp::SaveLot() {
    if (!mpSaveQuit->SaveLot()) return false;
    // With the "web pages" option on a save also writes the family's pages.
    if (tova::GetOptions().GetExportHtml() && mpContext && mpContext->neighborhood) {
        if (const tova::Family* family = mpContext->neighborhood->FindFamilyByHouse(mnLot))
            ExportFamilyWebPages(family->number);
    }
    return true;
}

bool cTovaApp::ConfirmSaveChanges() { return mpSaveQuit->ConfirmSaveChanges(); }

bool cTovaApp::OnQuitRequest() { return mpSaveQuit->OnQuitRequest(); }

void cTovaApp::ForceQuit() { mpSaveQuit->ForceQuit(); }

void cTovaApp::SetActive(bool active) {
    if (active == mbActive) return;
    mbActive = active;
    constexpr int32_t kLiveMode = 2;
    if (mpState && mpState->GetMode() == kLiveMode && tova::GetOptions().GetPauseInBackground()) {
        if (!active) mbPausedBeforeInactive = mpState->IsPaused();
        mpState->SetPaused(active ? mbPausedBeforeInactive : true);
    }
    if (active && mpContext) {
        if (shell::ScrollingStrategy* scroller = mpGameView ? mpGameView->GetScroller() : nullptr) scroller->Stop();
        tova::ViewInvalidateAll();
        if (mpRoot) mpRoot->Invalidate();
    }
    // The credits end as their own button ends them.
    if (windows::cWinCredits* credits = windows::cWinCredits::Current())
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->PostWinMessage(16, credits, 0);
    if (tova::iShellSound* sound = tova::GetShellSound()) {
        if (active) sound->Resume();
        else sound->Pause();
    }
}

void cTovaApp::EndOnRequest(const char* request) {
    const bool changes = mCommandFlags.unsavedChanges && mnLot != 0;
    std::cerr << "tova: " << request << " received: "
              << (changes ? "saving the changes to this lot, then quitting" : "quitting") << "\n";
    mbEndingOnRequest = true;
    // The question about unsaved changes is answered Yes.
    mnNextAnswer = shell::iSaveQuitHost::kAnswerYes;
    ForceQuit();
    mnNextAnswer = -1;
    if (changes) std::cerr << "tova: " << (mCommandFlags.unsavedChanges ? "the lot could not be saved" : "the lot was saved") << "\n";
}
