// Start-up: the application's own checks (language, texts, screen, machine,
// options, sound data), the service start-up with its splash, the loading
// thread that makes the main windows and loads the game data, and the tick's
// finishing of start-up on the main thread.
#include "shell/cTovaApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "character/AnimDevice.h"
#include "character/CharacterReport.h"
#include "framework/cGZCheatCodeManager.h"
#include "framework/cGZFrameWork.h"
#include "framework/cGZFrameWorkW95.h"
#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/UIStrings.h"
#include "houseview/CharacterDetail.h"
#include "houseview/HouseViewCheats.h"
#include "houseview/LightingSettings.h"
#include "houseview/Terrain.h"
#include "houseview/ViewForwarders.h"
#include "neighborhood/DamagedNeighborhood.h"
#include "neighborhood/cScrapbook.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/Clock.h"
#include "platform/Cpu.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "platform/HostWindow.h"
#include "platform/MessageBox.h"
#include "platform/TerminationSignal.h"
#include "resfile/ResLanguage.h"
#include "resfile/StringSet.h"
#include "shell/ConsoleCommands.h"
#include "shell/MemoryReports.h"
#include "shell/ScrollingStrategy.h"
#include "shell/ShellBudgetSource.h"
#include "shell/StartupChecks.h"
#include "shell/cControlPanelHost.h"
#include "shell/cDDDTovaView.h"
#include "shell/cOptionsMgr.h"
#include "houseview/HouseViewPeople.h"
#include "shell/cShellStartupServices.h"
#include "shell/cTovaAppShared.h"
#include "shell/cTovaConsoleHost.h"
#include "shell/cTovaDialogShell.h"
#include "shell/cTovaSubPanels.h"
#include "shell/cTovaUIApp.h"
#include "shell/iShellSound.h"
#include "simulation/ObjectDialog.h"
#include "simulation/cSimulator.h"
#include "simulation/people/PersonAnimator.h"
#include "sound/cSoundGuard.h"
#include "sound/cSoundPlayer.h"
#include "sound/movie/MoviePlayer.h"
#include "ui/cGZMainWindowW95.h"
#include "ui/cGZWinIMECandidate.h"
#include "ui/cGZWinIMEComposition.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cRZCursor.h"
#include "ui/cRZCursorManager.h"
#include "ui/controls/GZConsole.h"
#include "ui/controls/cGZWinSplashScreen.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"
#include "windows/cWinCPanel.h"
#include "windows/cWinPictureInPicture.h"

namespace {

void TovaCopySet(int id, std::map<int, std::string>& out) {
    StringSet set;
    if (!tova::LoadUIStringSet(id, "UIText.iff", set, false)) return;
    for (int n = 1; n <= set.GetCount(); ++n)
        if (const char* text = set.GetString(n)) out[n] = text;
}

// Every box's button words and the letters that answer it come from the
// language's own texts: entries 1 to 5 of set 152 are the words OK, Cancel,
// Yes, No and More; entries 7 and 8 of set 161 begin with the letters that
// answer yes and no. What a language leaves empty keeps the words already
// there.
void TakeBoxWordsFromTheLanguage() {
    std::map<int, std::string> words, letters;
    TovaCopySet(152, words);
    TovaCopySet(161, letters);
    constexpr int kLabelOfEntry[5] = {3, 1, 4, 2, 5};
    for (int entry = 1; entry <= 5; ++entry) {
        auto it = words.find(entry);
        if (it != words.end() && !it->second.empty()) SetButtonLabel(kLabelOfEntry[entry - 1], cRZString(it->second));
    }
    for (auto [entry, button] : {std::pair{7, 4}, std::pair{8, 2}}) {
        auto it = letters.find(entry);
        // A double-byte character's lead byte is no key a player can type.
        if (it == letters.end() || it->second.empty() || static_cast<unsigned char>(it->second[0]) >= 0x80) continue;
        SetButtonHotkey(button, it->second[0]);
    }
}

}  // namespace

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
    platform::WatchTerminationRequests(kTerminationBoundMs);
    // The window framework's application hooks, before the graphic system
    // starts: its main window makes the console with the application's
    // restriction. The movie's end and the main window's media messages come
    // back through them too.
    mpUIApp = std::make_unique<cTovaUIApp>(*this);
    GZSetUIApp(mpUIApp.get());
    auto* w95 = dynamic_cast<cGZFrameWorkW95*>(framework);
    if (!w95) return;
    mpGraphics = dynamic_cast<cGZGraphicSystemW95*>(&w95->GetGraphicsObject());
    if (mpGraphics) {
        mpGraphics->SetFramework(w95);
        mpGraphics->SetHostWindow(tova_app::gHost);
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
    TakeBoxWordsFromTheLanguage();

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
            if (tova_app::gDisplay.box) tova_app::gDisplay.box(failed.empty() ? "Argh!" : failed, caption, 0);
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
    ReportStartupStep(tova_app::StepCode("stap"), "Starting App init");
    mbReportAssets = Switch("reportassets");
    InstallAssetReports();
    // Refused character files are told in a box, not only left undrawn.
    tova::SetCharacterReportEnabled(true);
    if (!mpGraphics) return false;
    cGZMainWindowW95& main = mpGraphics->GetMainWindow();
    mpRoot = &main;
    main.SetText(cRZString(Text153(1).empty() ? "Ziv Tova" : Text153(1).c_str()));
    main.SetLanguageIndex(mLanguage);

    mpImages = std::make_unique<cGZResourceImages>(tova::GetDataRoot() + "UIGraphics/",
                                                   [this] { return mLanguage; });
    ReportStartupStep(tova_app::StepCode("regr"), "Registering resources");
    mpImages->LoadScripts();
    GZSetResourceImages(mpImages.get());

    ReportStartupStep(tova_app::StepCode("ctrl"), "Setting up controls");
    SetUpUIColorsAndFonts();
    GetWinCtrlMgr()->Init();
    SetUpControlsAndCursors();
    ReportStartupStep(tova_app::StepCode("grph"), "Initializing graphics");
    mpContext->graphicSystem = mpGraphics;
    // Movies play into the screen buffer through the sound service's mixer.
    mpMoviePlayer = std::make_unique<MoviePlayer>(&mpGraphics->GetScreenBuffer());
    mpGraphics->SetMoviePlayer(mpMoviePlayer.get());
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
        // A cursor file that is not there is skipped; one that is no file is
        // tried, and refused by the file door in words.
        if (!tova::MakeDataPath("Res/UI/Shared/Sys/", kCursorFiles[id], path) ||
            (!platform::FileExists(path) && platform::NotAFileKind(path).empty()))
            continue;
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
    if (tova_app::gDisplay.step) tova_app::gDisplay.step(code, text);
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

// The frames the 3D device presents in 250 ms; a first start below 20 takes
// the low-detail options. A window with no display, and a game whose clock a
// script moves, count on a clock that moves 10 ms a reading, as the headless
// run's frames do, so their options and pictures never depend on the machine.
// (On the script's clock the count waited out the start-up's frames instead,
// redrawing all the while: a second of processor time for a count that the
// machine's load decided.)
void cTovaApp::Measure3DSpeed(AnimDevice& device) {
    platform::HostWindow* host = mpGraphics ? mpGraphics->GetHostWindow() : nullptr;
    if ((host && host->IsHeadless()) || platform::IsManualClock()) {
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
    hooks.shadows = [](bool on) { tova::gObjectShadows = on ? 1 : 0; };
    hooks.volume = [](int32_t which, int32_t step) {
        if (tova::iShellSound* sound = tova::GetShellSound())
            sound->SetVolume(static_cast<tova::iShellSound::Volume>(which), step);
    };
    hooks.freeWill = [this](bool on) {
        tova::cSimulator::SetFreeWillOption(on ? 1 : 0, mpContext ? mpContext->simulator : nullptr);
    };
    hooks.autoCenter = [](bool on) { tova::PersonAnimator::SetFollowSelected(on); };
    hooks.terrainDetail = [this](int32_t detail) {
        if (mpContext && mpContext->terrain) mpContext->terrain->SetQuality(detail);
    };
    hooks.characterDetail = [this](int32_t detail) {
        tova::ApplyCharacterDetail(mpContext && mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr,
                                   detail);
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

void cTovaApp::FinishStartup() {
    FadeLoadMusic();
    if (!mbStartingUp) return;
    ReportStartupStep(tova_app::StepCode("prfn"), "Setting up personfinder");
    if (mpStartup) mpStartup->People().RefreshPersonTable();
    // The control manager shuts down before the context frees the player, so
    // it may give the interface sounds back to it.
    if (mpContext && mpContext->soundPlayer) GetWinCtrlMgr()->Init(mpContext->soundPlayer);
    ReportStartupStep(tova_app::StepCode("fapp"), "Finished app init");
    if (mpSplash) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpSplash);
        mpSplash = nullptr;
    }
    mpProgressSet.reset();
    if (mpRoot && mpMainView) ShowMainView();
    // A missing ambient file is not fatal: the lot is lit grey, and said so.
    if (mpStartup && mpStartup->PeopleDevice() != nullptr && mpStartup->PeopleDevice()->AmbientFileMissing())
        ShowMessageBox("Could not open ZDVScen/Lights/ambient.txt", "Development Error", 0, 0);
    // The window tree is the main thread's: the input-method windows join
    // it here rather than on the loading thread.
    CreateInputMethodWindows();
    InstallConsole();
    std::string neighborhood;
    if (tova::MakeNeighborhoodPath(nullptr, nullptr, neighborhood)) tova::ClearReadOnlyFlags(neighborhood);
    mbStartingUp = false;
    if (!SettleNeighborhood()) return;
    // The person table learns the neighbours the file brought.
    if (mpStartup) mpStartup->People().RefreshPersonTable();
    // Objects ask the player through picture dialogs.
    mpDialogShell = std::make_unique<cTovaDialogShell>(*this);
    tova::ObjectDialog::SetShell(mpDialogShell.get());
    PlayHouseSwitch();
    if (mnLot == 0 && mbNeighborhoodOpens) OpenNeighborhoodScreen();
}

// The main view joins the window tree with its children shown, but for the
// windows that show only when asked; the game view takes the focus.
void cTovaApp::ShowMainView() {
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

// The console line (Shift+Ctrl+C) runs the game's commands and the house
// viewer's own.
void cTovaApp::InstallConsole() {
    cGZCheatCodeManager* cheats = mpGraphics ? mpGraphics->GetMainWindow().GetCheatCodeManager() : nullptr;
    if (!cheats) return;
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

// The families and neighbours the neighbourhood screen shows. A file it
// cannot take as it was is told, kept aside, and replaced only when the
// player says so; else the game ends with nothing written (false).
bool cTovaApp::SettleNeighborhood() {
    if (!mpContext || !mpContext->neighborhood) return true;
    const int status = mpContext->neighborhood->Init();
    const auto box = [this](const std::string& text, const std::string& caption, int kind) {
        return ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
    };
    const std::string starter = tova::GetDataRoot() + "GameData/StarterNeighborhood.iff";
    if (tova::SettleNeighborhoodFile(*mpContext->neighborhood, status, box, starter)) return true;
    mbNeighborhoodOpens = false;
    RZGetFramework()->Quit(0);
    return false;
}

// "-house:N" plays lot N at once.
void cTovaApp::PlayHouseSwitch() {
    cRZString house;
    if (!Switch("house", &house) || !mpState) return;
    const std::string number = house.c_str();
    const bool digits = !number.empty() && number.size() < 6 &&
                        number.find_first_not_of("0123456789") == std::string::npos;
    const int32_t lot = digits ? std::atoi(number.c_str()) : -1;
    // A number no lot can have is told as an unknown lot is.
    if (!digits) ShowMessageBox(Text153(17).c_str(), Text153(18).c_str(), 0, 0);
    // Entered as from the neighbourhood: the lot's modes get their music
    // and ambience.
    if (lot >= 0)
        if (tova::iShellSound* sound = tova::GetShellSound()) sound->PlayMusic("bkground_fade");
    // Lot 0, the neighbourhood's own, is the tutorial's lot: asked for by
    // number it plays in the game view instead of the neighbourhood
    // screen opening over it.
    if (lot >= 0 && LoadLot(lot, -1) && lot == 0) mbNeighborhoodOpens = false;
}
