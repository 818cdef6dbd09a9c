/*
 * Carries out the requests of the save-and-quit flow by passing them to the application, the
 * neighbourhood, the activity log and the framework. It keeps no state but the application: the
 * neighbourhood is looked up again for each request that needs it, and when there is none the
 * answer is false or -1.
 */
#include "shell/cTovaSaveQuitHost.h"

#include <cstdlib>

#include "framework/cGZFrameWork.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "platform/FileSystem.h"
#include "shell/CPState.h"
#include "shell/ShellPaths.h"
#include "shell/cDDDTovaView.h"
#include "shell/cTovaApp.h"
#include "simulation/people/ActivityLog.h"

namespace {

// Null both before there is a context and while the context has no neighbourhood, so callers test
// one pointer only.
tova::Neighborhood* SaveQuitNeighborhood(cTovaApp& app) {
    return app.Context() ? app.Context()->neighborhood : nullptr;
}

}  // namespace

int cTovaSaveQuitHost::Box(const std::string& text, const std::string& caption, int kind) {
    return mApp.ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
}

std::string cTovaSaveQuitHost::Text(int set, int entry) { return mApp.InterfaceText(set, entry); }

bool cTovaSaveQuitHost::OnLot() {
    tova::Neighborhood* hood = SaveQuitNeighborhood(mApp);
    return hood != nullptr && hood->IsLotPlayed();
}

int cTovaSaveQuitHost::SaveCurrentLot() {
    if (mApp.GameView() != nullptr) mApp.GameView()->SetBusyCursor();
    tova::Neighborhood* hood = SaveQuitNeighborhood(mApp);
    return hood ? hood->SaveCurrentLot() : -1;
}

// The family is found through the house number being played; -1 means no neighbourhood or no
// family for that house.
int32_t cTovaSaveQuitHost::LotFamily() {
    tova::Neighborhood* hood = SaveQuitNeighborhood(mApp);
    const tova::Family* family = hood ? hood->FindFamilyByHouse(hood->GetCurrentHouseNumber()) : nullptr;
    return family ? family->number : -1;
}

int cTovaSaveQuitHost::ExportFamily(int32_t number) {
    tova::Neighborhood* hood = SaveQuitNeighborhood(mApp);
    tova::Family* family = hood ? hood->FindFamily(number) : nullptr;
    return family ? hood->ExportFamilyFile(*family) : -1;
}

// Sets all 32 change flags at once, so that no part of the panel state counts as unchanged.
void cTovaSaveQuitHost::RefreshAll() {
    if (shell::CPState* state = mApp.State()) state->SetChangeFlags(0xFFFFFFFFu);
}

// A snapshot being framed holds the view until it ends.
bool cTovaSaveQuitHost::ViewRefusesQuit() { return mApp.GameView() && mApp.GameView()->IsCapturing(); }

bool cTovaSaveQuitHost::ActivityLogRunning() { return tova::ActivityLog::Instance().IsRecording(); }

void cTovaSaveQuitHost::WriteActivityLog() { tova::WriteActivityLog(); }

bool cTovaSaveQuitHost::LoadingFinished() { return mApp.LoadingFinished(); }

void cTovaSaveQuitHost::Quit(int code) {
    if (cGZFrameWork* framework = RZGetFramework()) framework->Quit(code);
}

// Ends the process on the spot: no destructors, no atexit handlers and no flushing of open
// streams, so whatever must reach the disk has to be written before this call.
void cTovaSaveQuitHost::ExitNow(int code) { std::_Exit(code); }
