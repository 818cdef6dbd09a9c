// Saving and quitting: the lot and the options, the quit request, focus
// lost and back, a termination signal's orderly end, and the shutdown.
#include "shell/cTovaApp.h"

#include <iostream>

#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "houseview/ViewForwarders.h"
#include "neighborhood/FamilyScreenServices.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/WebExportGame.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/TerminationSignal.h"
#include "shell/CPState.h"
#include "shell/GameFootstepWorld.h"
#include "simulation/people/PersonAnimator.h"
#include "shell/PlayerShellSound.h"
#include "shell/SaveQuitFlow.h"
#include "shell/ScrollingStrategy.h"
#include "shell/cControlPanelHost.h"
#include "shell/cDDDTovaView.h"
#include "shell/cOptionsMgr.h"
#include "shell/cShellStartupServices.h"
#include "shell/cTovaAppShared.h"
#include "shell/cTovaCPGame.h"
#include "shell/cTovaConsoleHost.h"
#include "shell/cTovaDialogShell.h"
#include "shell/cTovaGameInterface.h"
#include "shell/cTovaGameShell.h"
#include "shell/cTovaPeopleHost.h"
#include "shell/cTovaPipHost.h"
#include "shell/cTovaSubPanels.h"
#include "shell/cTovaViewGame.h"
#include "shell/iShellSound.h"
#include "simulation/GameServices.h"
#include "simulation/NeighbourhoodLinks.h"
#include "simulation/ObjectDialog.h"
#include "simulation/ObjectErrorReport.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "sound/LotSoundGameState.h"
#include "sound/SoundStartup.h"
#include "sound/cSoundGameProvider.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinSplashScreen.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cIGZFontSys.h"
#include "windows/cWinCredits.h"

// Saves the neighbourhood's options and ends the run in order. SaveLot, ConfirmSaveChanges,
// OnQuitRequest and ForceQuit hand their work to mpSaveQuit, and EndOnRequest drives the same
// ForceQuit with the answer to its question set beforehand. SetActive pauses and resumes the game
// and its sound as focus goes and comes back. Shutdown takes apart what start-up made: it quiets
// the sound, joins the loading thread, clears the pointers that were handed to other modules and
// then frees the objects behind them, so its steps depend on their order.
bool cTovaApp::SaveNeighborhoodOptions() {
    if (mpContext == nullptr || mpContext->neighborhood == nullptr) return false;
    tova::cOptionsMgr& options = tova::GetOptions();
    // Past the fifth run the count leads to nothing: a game that changed no
    // setting leaves the file as it is.
    if (options.GetRunCount() > tova::cOptionsMgr::kQuickTipRun && options.ToBytes() == mOptionsAtLoad) return true;
    if (options.Save(NeighborhoodFolder() + "options.iff")) return true;
    // At quit no later frame would tell it.
    ShowRefusedFiles();
    return false;
}

bool cTovaApp::Shutdown() {
    if (tova::iShellSound* sound = tova::GetShellSound()) sound->QuietAll();
    ReleaseLoadMusic();
    // The loading thread makes the main windows, so it must have ended before they are destroyed
    // below. A std::thread that is still joinable when destroyed would also terminate the program.
    if (mLoadingThread.joinable()) mLoadingThread.join();
    tova::NeighbourhoodLinks::Install(nullptr);
    SetWebPatternNames(nullptr);
    SetWebHousePainter(nullptr);
    cWinNeighborhood::SetConsole(nullptr);
    tova_app::gLinks.reset();
    family_screens::SetHost(nullptr);
    tova_app::gFamilyServices.reset();
    // Only the shared pointer is cleared here; the simulator itself is still reached through
    // mpContext further down.
    tova::GameServices::Get().simulator = nullptr;
    tova::PersonAnimator::SetFootstepWorld(nullptr);
    tova_app::gFootsteps.reset();
    if (mpConsoleHost) mpConsoleHost->Detach();
    if (cGZWinMgrW95* mgr = GZWinMgr()) {
        if (mpSplash) mgr->DestroyWin(mpSplash);
        // ShowMainView gives the main view its parent late in start-up. A quit before that finds a
        // view outside the window tree, which is deleted directly.
        if (mpMainView && mpMainView->GetParent()) mgr->DestroyWin(mpMainView);
        else delete mpMainView;
    }
    mpSplash = nullptr;
    mpMainView = nullptr;
    mpLotWindow = nullptr;
    mpGameView = nullptr;
    mpTutorialIcon = nullptr;
    // Cleared only while it is still this application's own shell, so one installed by other code
    // stays. The interface, the people host and the shell sound are tested the same way below.
    if (tova::ObjectDialog::GetShell() == mpDialogShell.get()) tova::ObjectDialog::SetShell(nullptr);
    mpDialogShell.reset();
    if (tova::GameServices::Get().ui == mpGameInterface.get()) tova::GameServices::Get().ui = nullptr;
    mpGameInterface.reset();
    mpPipHost.reset();
    mpPanelHost.reset();
    // The simulator and its object module were given the error report and the shell, so both are
    // detached before mpGameShell and mpErrorReport are freed.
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
    // A banner font the application owns is released directly; one that came from the font system
    // goes back through it.
    if (mpBannerFont && mbBannerFontOwn) mpBannerFont->Release();
    else if (cIGZFontSys* fonts = GZGetFontSys(); fonts && mpBannerFont) fonts->ReleaseFont(mpBannerFont);
    mpBannerFont = nullptr;
    if (cIGZFontSys* fonts = GZGetFontSys(); fonts && mpInterfaceFont) fonts->ReleaseFont(mpInterfaceFont);
    mpInterfaceFont = nullptr;
    // This has to come before mpContext is reset, because FinishStartup initialised the control
    // manager with the context's sound player.
    GetWinCtrlMgr()->Shutdown();
    GZSetResourceImages(nullptr);
    mpImages.reset();
    if (tova_app::gShellSound && tova::GetShellSound() == tova_app::gShellSound.get()) tova::SetShellSound(nullptr);
    tova_app::gShellSound.reset();
    // AppInit set this to the object mpContext owns, so it is cleared first and does not dangle
    // after the reset.
    tova::gGlobalContext = nullptr;
    mpContext.reset();
    tova::Family::SetAlbumMaker(nullptr);
    mpStartup.reset();
    cSoundGameProvider::SetGameState(nullptr);
    tova::SetSoundStartup(nullptr);
    tova_app::gSoundGameState.reset();
    tova_app::gSoundStartup.reset();
    return true;
}

// Saving and quitting: the questions and their order are the flow's.
bool cTovaApp::SaveLot() {
    // A refused or failed save returns here, before the web pages are written. After a good save,
    // a lot without a family simply gets no pages, and the export has no effect on the result.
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
    // A repeated notice must stop here: a second loss of focus would find the game already paused
    // and record that as the player's own pause.
    if (active == mbActive) return;
    mbActive = active;
    constexpr int32_t kLiveMode = 2;
    if (mpState && mpState->GetMode() == kLiveMode && tova::GetOptions().GetPauseInBackground()) {
        // The player's own pause is remembered across the loss of focus. A running game stores
        // false, is paused, and runs again on return; a game already paused stores true and stays
        // paused.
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
    // Taken before ForceQuit, because the save it leads to can change the flag. Lot 0 never counts
    // as having changes here.
    const bool changes = mCommandFlags.unsavedChanges && mnLot != 0;
    std::cerr << "tova: " << request << " received: "
              << (changes ? "saving the changes to this lot, then quitting" : "quitting") << "\n";
    mbEndingOnRequest = true;
    platform::NoteEndingStep(changes ? "saving the lot" : "quitting");
    // The question about unsaved changes is answered Yes.
    mnNextAnswer = shell::iSaveQuitHost::kAnswerYes;
    ForceQuit();
    mnNextAnswer = -1;
    // The flag is read again after the quit: still set means the save did not go through, cleared
    // means it did.
    if (changes) std::cerr << "tova: " << (mCommandFlags.unsavedChanges ? "the lot could not be saved" : "the lot was saved") << "\n";
    platform::NoteEndingStep("shutting down");
}
