// The windows the loading thread makes: the game view over the flat plan,
// its edge scroller, the control panel with its sub-panels and the tutorial
// icon, the view control's modal windows and the family screens' services.
#include "shell/cTovaApp.h"

#include <utility>

#include "gamedata/Family.h"
#include "gamedata/FrameClock.h"
#include "gamedata/GlobalContext.h"
#include "world/tools/cToolSet.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/UIStrings.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/LightingRig.h"
#include "houseview/PatternCatalog.h"
#include "neighborhood/FamilyScreenServices.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/LotPersonLot.h"
#include "neighborhood/WebExportGame.h"
#include "neighborhood/cScrapbook.h"
#include "platform/HostWindow.h"
#include "resfile/StringSet.h"
#include "shell/CPState.h"
#include "shell/Catalog.h"
#include "shell/DebugChannel.h"
#include "shell/EdgeDetectScroller.h"
#include "shell/GameFootstepWorld.h"
#include "simulation/people/PersonAnimator.h"
#include "shell/LivePanelSources.h"
#include "shell/PlayerShellSound.h"
#include "shell/ProductPictures.h"
#include "shell/ShellBudgetSource.h"
#include "shell/cControlPanelHost.h"
#include "shell/cDDDTovaView.h"
#include "shell/cOptionsMgr.h"
#include "shell/cShellFlatView.h"
#include "shell/cShellStartupServices.h"
#include "shell/cTovaAppShared.h"
#include "shell/cTovaBuyTools.h"
#include "shell/cTovaCPGame.h"
#include "shell/cTovaGameInterface.h"
#include "shell/cTovaPipHost.h"
#include "shell/cTovaScrollerHost.h"
#include "shell/cTovaSubPanels.h"
#include "shell/cTovaViewGame.h"
#include "shell/cTutorialObjectSource.h"
#include "shell/iLotView.h"
#include "shell/iShellSound.h"
#include "simulation/GameServices.h"
#include "simulation/NeighbourhoodLinks.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "sound/LotSoundGameState.h"
#include "sound/SoundStartup.h"
#include "sound/cGZSndSys.h"
#include "sound/cSoundGameProvider.h"
#include "ui/GZHostWindow.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cIGZFontSys.h"
#include "windows/cTutorialIcon.h"
#include "windows/cWinBudgetDlg.h"
#include "windows/cWinCPanel.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinHelp.h"
#include "windows/cWinPeople.h"
#include "windows/cWinScrapbook.h"
#include "windows/cWinViewControl.h"

bool cTovaApp::CreateMainWindows() {
    ReportStartupStep(tova_app::StepCode("main"), "Adding main window");
    mpStartup = std::make_unique<tova::cShellStartupServices>(
        [this](uint32_t code, const char* text) { ReportStartupStep(code, text); }, tova::GetDataRoot());
    mpContext->startup = mpStartup.get();
    shell::InstallDebugChannel();
    mpStartup->SetViewSize(mWidth, mHeight);
    cRZString ngh;
    const std::string userData = Switch("ngh", &ngh) ? std::string(ngh.c_str()) : std::string();
    InstallSoundStartup();
    const bool loaded = mpContext->LoadGameData(reinterpret_cast<intptr_t>(tova_app::gHost), mWidth, mHeight,
                                                mSound.soundRoot, mSound.musicRoot, userData);
    if (loaded) ConnectLoadedGame();
    if (!mpMainView) {
        auto* flat = new cShellFlatView(mpInterfaceFont, Text153(1).empty() ? "Ziv Tova" : Text153(1),
                                        [this]() -> tova::iLotWorld* {
                                            tova::House* house = mpContext ? mpContext->house : nullptr;
                                            return mnLot > 0 && house && house->HasWorld() ? &house->World() : nullptr;
                                        });
        flat->SetArea(0, 0, mWidth, mHeight);
        mpMainView = flat;
        if (loaded) {
            CreateGameView(*flat);
            mpLotWindow = flat;
            mpMainView = mpGameView;
        }
    }
    ReportStartupStep(tova_app::StepCode("cpnl"), "Adding control panel");
    if (mpGameView && !CreateControlPanel()) return false;
    return loaded;
}

// The sound player reads "SoundData/" under the sound root and "Music/"
// under the music root; it plays for the host window.
void cTovaApp::InstallSoundStartup() {
    tova_app::gSoundStartup = std::make_unique<tova::SoundStartup>();
    tova_app::gSoundGameState = std::make_unique<LotSoundGameState>();
    tova::SetSoundStartup(tova_app::gSoundStartup.get());
    cSoundGameProvider::SetGameState(tova_app::gSoundGameState.get());
    // The shell's sound requests go to the player the start-up makes,
    // unless a program installed its own.
    if (!tova::GetShellSound()) {
        tova_app::gShellSound = std::make_unique<tova::PlayerShellSound>(
            [this] { return mpContext ? mpContext->soundPlayer : nullptr; });
        tova::SetShellSound(tova_app::gShellSound.get());
    }
}

// The loaded game's 3D device, neighbourhood links and family screens.
void cTovaApp::ConnectLoadedGame() {
    if (tova::HouseViewPeople* people = mpStartup->PeopleDevice(); people && people->IsReady()) {
        mpContext->animDevice = &people->Device();
        mpContext->device3D = people->GetDevice3D();
        Measure3DSpeed(people->Device());
        // The rooms' lamps are lights of the people's rig.
        if (mpContext->house) mpContext->house->SetLights(people->Rig());
    }
    tova_app::gLinks = std::make_unique<tova::NeighbourhoodLinks>(mpContext->neighborhood, mpContext->objectFolder);
    tova::NeighbourhoodLinks::Install(tova_app::gLinks.get());
    tova::GameServices::Get().simulator = mpContext->simulator;
    tova_app::gFootsteps = std::make_unique<tova::GameFootstepWorld>(*mpContext);
    tova::PersonAnimator::SetFootstepWorld(tova_app::gFootsteps.get());
    InstallFamilyScreens();
}

// The game view over the flat ground, which draws the lot until the house
// viewer does, with the control-panel state and the game it works on.
void cTovaApp::CreateGameView(cShellFlatView& flat) {
    mpCPGame = std::make_unique<shell::cTovaCPGame>(mpContext->objectFolder, mpContext->dataRoot,
                                                    Switch("rebuild_catalog"));
    mpCPGame->SetSimulator(mpContext->simulator);
    mpCPGame->SetHoldQuery([this] { return IsQuitting() || (mpNeighborhood != nullptr && !mbStartingUp); });
    mpCPGame->SetPeople(mpStartup ? &mpStartup->People() : nullptr, [this]() -> tova::ObjectModule* {
        return mpContext && mpContext->simulator ? mpContext->simulator->GetObjectModule() : nullptr;
    });
    mpState = std::make_unique<shell::CPState>(
        shell::CPState::Links{mpContext->simulator, mpContext->toolSet, shell::GetLotView(),
                              tova::GetShellSound(), mpCPGame.get()},
        [] { return FrameClock::Global().GetTime(); });
    // The view follows a person to another storey: the control panel's
    // storey goes with it, or a click would land on the storey the panel
    // still holds rather than the one shown.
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
    mpGameView->AddChild(&flat);
    // The plan only draws: the pointer over the lot is the view's, so the
    // tools' tool tip shows and the tools hear it come and go.
    flat.SetFlag(kGZWinEnabled, false);
    LoadNeighborhoodOptions();
    CreateScroller();
    InstallWebPainters();
    HookPanelToView();
    if (cIGZFontSys* fonts = GZGetFontSys()) {
        // A double-byte language's font has one small glyph size: its banner
        // says "Paused" in the Latin font at the banner's size, as English does.
        mbBannerFontOwn = shell::CPState::IsAsianLanguageId(mLanguage);
        mpBannerFont = fonts->GetFont({1, 48, 0, mbBannerFontOwn ? 1 : 0});
    }
    mpGameView->SetBannerFont(mpBannerFont != nullptr ? mpBannerFont : mpInterfaceFont);
}

// The family web pages' house pictures are drawn by the lot view, whichever
// export loaded the lot: a save, or the neighbourhood's web button.
void cTovaApp::InstallWebPainters() {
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
}

// The control panel's game tells the view about the panel, the lot, the
// paused banner and the cursor.
void cTovaApp::HookPanelToView() {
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
        if (shell::cDDDTovaView* view = tova_app::LiveView(mpGameView)) view->SetCursorKind(kind);
    });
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
        },
        [this] {
            cToolSet* tools = mpContext && mpContext->toolSet ? mpContext->toolSet
                              : mpBuyTools                 ? &mpBuyTools->GetToolSet()
                                                           : nullptr;
            return tools != nullptr ? tools->GetUndoManager().ChangeCount() : 0;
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
    pip.albumChanged = [this] { mCommandFlags.unsavedChanges = true; };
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
    links.setVisibleHeight = [this](int32_t height) {
        if (mpViewGame) mpViewGame->SetViewVisibleHeight(height);
    };
    mpPanelHost = std::make_unique<shell::cControlPanelHost>(*mpState, std::move(links));
    if (mpPanelHost->Create(*mpGameView)) return true;
    // A panel that could not start took the sub-panels' windows with it:
    // nothing may point at them, as after a rebuild.
    mpPanelHost.reset();
    mpSubPanels.reset();
    return false;
}

void cTovaApp::FitViewAbovePanel() {
    cGZWin* panel = mpPanelHost ? mpPanelHost->Panel() : nullptr;
    if (!mpViewGame || !mpState || panel == nullptr) return;
    constexpr int32_t kPanelOverlap = 50;
    mpViewGame->SetViewVisibleHeight(mpState->GetPanelHidden() ? mHeight : mHeight - panel->Height() + kPanelOverlap);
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
    // Walls and pool tiles cost what the build catalogue asks.
    if (mpStartup)
        mpStartup->Prices().UseCatalog(
            [this]() -> const shell::Catalog* { return mpState ? mpState->GetCatalog() : nullptr; });
    shell::cTovaSubPanels::Links links;
    links.people = mpStartup ? &mpStartup->People() : nullptr;
    links.view = mpGameView;
    links.font = mpInterfaceFont;
    links.dataRoot = mpContext->dataRoot;
    links.screenWidth = mWidth;
    links.language = mLanguage;
    // The panel lists what the roof draws with: the roof-texture folder.
    links.panels.roofTextureFolder = tova::GetDataRoot() + tova::GetDataDirName(tova::kRoofTextureDir);
    links.panels.options.goToNeighborhood = [this] { LeaveLot(); };
    links.panels.options.saveLot = [this] { SaveLot(); };
    links.panels.options.quit = [this] { OnQuitRequest(); };
    links.panels.options.restoreTutorial = [this] { RestoreTutorial(); };
    links.panels.scrapbookViewer = [this](cGZWin& owner) { return RunAlbum(owner); };
    links.runModal = [this](cGZWin& dialog) {
        if (mpRoot) RunModal(mpRoot, &dialog);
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
    RunModal(mpGameView, window);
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
    if (mnNextAnswer < 0) RunModal(mpGameView, window);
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

void cTovaApp::InstallFamilyScreens() {
    tova_app::gFamilyHost.box = [this](const std::string& text, const std::string& caption, int kind) {
        return ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
    };
    tova_app::gFamilyHost.runModal = [this](cGZWin* dialog) {
        return mpRoot ? RunModal(mpRoot, dialog) : -1;
    };
    tova_app::gFamilyHost.runCount = [] { return tova::GetOptions().GetRunCount(); };
    tova_app::gFamilyHost.language = mLanguage;
    family_screens::SetHost(&tova_app::gFamilyHost);
    if (mpContext->objectFolder)
        tova_app::gFamilyServices = std::make_unique<cFamilyScreenServices>(*mpContext->objectFolder, mpContext->dataRoot);
    // The family screens draw people through the house view's people device;
    // with no lot shown they aim its camera themselves.
    tova::HouseViewPeople* people = mpStartup ? mpStartup->PeopleDevice() : nullptr;
    if (tova_app::gFamilyServices && people && people->IsReady() && people->Picture()) {
        cPersonViewport::ViewSource view;
        // One unscrolled camera at one zoom and turn wherever the lot view
        // is: a face drawn again is the face drawn before (and the one the
        // neighbourhood was made with).
        view.zoom = [] { return tova::HouseViewPeople::kApartZoom; };
        view.rotation = [] { return tova::HouseViewPeople::kApartRotation; };
        view.aim = [people](int32_t zoom, int32_t rotation) { people->PlaceCameraApart(zoom, rotation); };
        view.clock = [] { return GZGetFrameTime(); };
        tova_app::gFamilyServices->UsePeopleViewport(*people->Picture(), *people->Device().GetViewport(), std::move(view));
    }
}
