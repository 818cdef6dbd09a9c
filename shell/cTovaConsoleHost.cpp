/*
 * Carries out console commands on the running game. Attach connects the cheat manager to this
 * object; after that SetSwitch and SetNumber apply a value by id, and Describe turns a word into
 * text that shows the present state. The application's context, control-panel state, simulator and
 * object module are looked up at each call, so a missing one makes a request do nothing or report
 * failure instead of leaving a stale pointer. Values live partly in the shared console switches
 * and partly in the game's own objects, and Describe reads from both. Detach has to run while the
 * window manager still exists, because the help window is destroyed through it.
 */
#include "shell/cTovaConsoleHost.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "framework/cGZCheatCodeManager.h"
#include "framework/cGZFrameWork.h"
#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "houseview/ViewForwarders.h"
#include "shell/cOptionsMgr.h"
#include "simulation/GameShell.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "simulation/SoundPlayer.h"
#include "simulation/people/ActivityLog.h"
#include "simulation/people/PeopleConsole.h"
#include "simulation/people/cXPerson.h"
#include "gamedata/Family.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"
#include "sound/cSoundPlayer.h"
#include "world/tools/cTool.h"
#include "world/cFixedWorld.h"
#include "gamedata/Commander.h"
#include "shell/ConsoleCommandIds.h"
#include "shell/ConsoleSwitches.h"
#include "shell/iShellSound.h"
#include "shell/CPState.h"
#include "shell/ConsoleCommands.h"
#include "shell/FamilyTest.h"
#include "shell/cDDDTovaView.h"
#include "shell/cEventLog.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaPopupMenuHost.h"
#include "shell/cTovaViewGame.h"
#include "ui/cGZMainWindowW95.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZCheatHelpDlg.h"
#include "ui/graphics/cGZGraphicSystemW95.h"

namespace {

// The camera switch passes these to SetMode: on selects 4 and off selects 2, whatever mode was
// active before.
constexpr int32_t kTovaConsoleModeLive = 2;
constexpr int32_t kTovaConsoleModeCamera = 4;
// Words 46 to 55 of a person's data are the ten interests.
constexpr int32_t kTovaConsoleFirstInterest = 46;
// Simulator global 25 holds the debugging switches: bit 1 the routing
// balloons, bit 2 the social outcome dialogs.
constexpr int32_t kTovaConsoleDebugGlobal = 25;
// The tool that edits locked tiles and grass, and the animation preview's.
constexpr int32_t kTovaConsoleMapTool = 8;
constexpr int32_t kTovaConsolePreviewTool = 6;
// SetNumber broadcasts this with the typed value as the argument and does not touch the world's
// grass itself.
constexpr int32_t kTovaConsoleGrowGrassCommand = 248;

}  // namespace

// The help window runs as the game's dialogs do, so a script's answer closes it.
class cTovaConsoleHost::HelpView : public cGZCheatHelpView {
public:
    // The dialog goes to the base and is kept here as well, because RunModal has to hand it to the
    // application as a window. Both members are references, so the view must go before the dialog
    // does; Detach keeps that order.
    HelpView(cGZCheatHelpDlg& dialog, cTovaApp& app) : cGZCheatHelpView(dialog), mDialog(dialog), mApp(app) {}
    void RunModal() override { mApp.ShowDialog(&mDialog, true, 0); }

private:
    cGZCheatHelpDlg& mDialog;
    cTovaApp& mApp;
};

cTovaConsoleHost::cTovaConsoleHost(cTovaApp& app) : mApp(app) {}

// Detach comes first because the manager's box callback captures this object. It may follow an
// earlier explicit Detach, which will have cleared the pointers it tests.
cTovaConsoleHost::~cTovaConsoleHost() {
    Detach();
    ReleaseConsoleCommands();
}

// Detaching first lets a second Attach replace the earlier setup instead of leaving another help
// window behind. The message box is connected before the window checks, so it works even where the
// help window cannot be made.
void cTovaConsoleHost::Attach(cGZCheatCodeManager& manager) {
    Detach();
    mpManager = &manager;
    // The callback holds a plain pointer to this object, so the manager must drop it before the
    // host is destroyed.
    manager.SetMessageBox([this](const char* text, const char* caption) {
        // A failed line's message is its reply, whichever table's command
        // failed (the house view's own commands set no reply of their own).
        if (text && caption && LastConsoleReply().empty() && std::string_view(caption) == "Cheat Error")
            SetConsoleReply(text);
        // The box is shown whether or not the reply was stored. The test above keeps the first
        // reply: once one exists, a later error message is shown but does not overwrite it.
        ShowMessageBox(text, caption, 0);
    });
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* root = mgr ? mgr->GetRootWin() : nullptr;
    // With no root window the help view and the menu host stay unset, and Detach allows for that
    // with its null tests.
    if (!root) return;
    // Created once inside the tree, then kept outside it between its runs.
    mpHelpDialog = new cGZCheatHelpDlg(manager);
    // The callback keeps the main window by pointer, so it may only be called while the graphics
    // system lives. Without a graphics system the dialog simply gets no console-line callback.
    if (cGZGraphicSystemW95* graphics = mApp.Graphics()) {
        cGZMainWindowW95* main = &graphics->GetMainWindow();
        mpHelpDialog->SetConsoleLine([main](const cRZString& text) {
            main->SetConsoleText(text);
            main->ShowConsole(true);
        });
    }
    root->AddChild(mpHelpDialog);
    root->RemoveChild(mpHelpDialog);
    mpHelpView = std::make_unique<HelpView>(*mpHelpDialog, mApp);
    // The manager receives a plain pointer and ownership stays with mpHelpView, which is why
    // Detach takes the pointer back before it resets the view.
    manager.SetHelpView(mpHelpView.get());
    // The developer menus that console commands open show at the pointer.
    mpMenuHost = std::make_unique<cTovaPopupMenuHost>(mApp);
    SetPopupMenuHost(mpMenuHost.get());
}

// Pointers held elsewhere are withdrawn before the objects they point to are destroyed. A second
// call finds the members null and does nothing.
void cTovaConsoleHost::Detach() {
    if (mpManager) {
        mpManager->SetHelpView(nullptr);
        mpManager->SetMessageBox(nullptr);
    }
    mpManager = nullptr;
    // The shared menu host is cleared only if this object had set one, so detaching after an
    // Attach that stopped early leaves it as it was.
    if (mpMenuHost) SetPopupMenuHost(nullptr);
    mpMenuHost.reset();
    // The view refers to the dialog, so it goes first.
    mpHelpView.reset();
    if (mpHelpDialog)
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DestroyWin(mpHelpDialog);
    mpHelpDialog = nullptr;
}

int32_t cTovaConsoleHost::ShowMessageBox(const std::string& text, const std::string& caption, int32_t kind) {
    return mApp.ShowMessageBox(text.c_str(), caption.c_str(), kind, 0);
}

// Asked for at each call and not stored, so the result follows the context when its simulator
// changes. Null when there is no context or no simulator.
tova::cSimulator* cTovaConsoleHost::Simulator() const {
    tova::GlobalContext* context = mApp.Context();
    return context ? context->simulator : nullptr;
}

// Continues the chain of lookups from Simulator, and SelectedPerson adds one more link. A null at
// one step passes through to the caller, which has to test for it.
tova::ObjectModule* cTovaConsoleHost::Module() const {
    tova::cSimulator* sim = Simulator();
    return sim ? sim->GetObjectModule() : nullptr;
}

tova::cXObject* cTovaConsoleHost::SelectedPerson() const {
    tova::ObjectModule* module = Module();
    return module ? module->GetSelectedPerson() : nullptr;
}

bool cTovaConsoleHost::IsActivityLogRunning() { return tova::ActivityLog::Instance().IsRecording(); }

void cTovaConsoleHost::PlaySoundEvent(const std::string& name, int32_t argument) {
    tova::iSoundPlayer* player = tova::GetSoundPlayer();
    if (player == nullptr) return;
    // Before any footstep there is no surface to reuse, and the player would
    // drop the event unheard: the console's event is then heard everywhere.
    const auto* engine = dynamic_cast<const tova::cSoundPlayer*>(player);
    // The argument is replaced only when the caller asked for the remembered surface, the player
    // is the concrete class that remembers one, and that surface is still 0. With another kind of
    // player the cast gives null and the argument goes through unchanged.
    if (argument == tova::cSoundPlayer::kUseRememberedSurface && engine != nullptr && engine->FootstepSurface() == 0)
        argument = tova::kUISoundArgument;
    player->Play(name, argument);
}

bool cTovaConsoleHost::HasSelectedPerson() { return SelectedPerson() != nullptr; }

// Works in three stages: the route and origin dots go to the lot view, plain flags go into the
// table of kept switches, and the remaining ids act on live objects. The first two stages return,
// so an id listed in the table never reaches the chain at the end. An id that matches nothing, or
// whose required object is missing, falls out at the bottom without an error.
void cTovaConsoleHost::SetSwitch(int32_t id, bool on) {
    shell::CPState* state = mApp.State();
    tova::GlobalContext* context = mApp.Context();
    tova::cSimulator* sim = Simulator();
    shell::ConsoleSwitches& switches = shell::GetConsoleSwitches();
    // The switches the people, the tools and the save read when they need them.
    if ((id == kConsoleDrawRoutes || id == kConsoleDrawOrigins) && context && context->houseViewer) {
        // The lot view draws the dots over its people from the next frame.
        tova::HouseViewSwitches& view = context->houseViewer->Switches();
        (id == kConsoleDrawRoutes ? view.routeDots : view.originDots) = on;
        (id == kConsoleDrawRoutes ? switches.drawRoutes : switches.drawOrigins) = on;
        context->houseViewer->InvalidateAll();
        return;
    }
    // There is deliberately no return after this: the tutorial flag is also in the table below, so
    // it is stored in the shared switches even when no neighbourhood is loaded.
    if (id == kConsoleTutorial && context && context->neighborhood) context->neighborhood->SetMakesTutorialObject(on);
    // Each row pairs an id with the member it sets, so another plain flag needs one more row and
    // no new branch. For instance kConsoleAllMenus with on true sets switches.allMenus and ends
    // the call.
    static const std::pair<int32_t, bool shell::ConsoleSwitches::*> kKept[] = {
        {kConsoleWriteRoutes, &shell::ConsoleSwitches::writeRoutes},
        {kConsoleWriteDestList, &shell::ConsoleSwitches::writeDestList},
        {kConsoleMoveObjects, &shell::ConsoleSwitches::moveObjects},
        {kConsoleAllMenus, &shell::ConsoleSwitches::allMenus},
        {kConsoleAllowInUse, &shell::ConsoleSwitches::allowInUse},
        {kConsoleObjectCompression, &shell::ConsoleSwitches::objectCompression},
        {kConsoleDrawAllFrames, &shell::ConsoleSwitches::drawAllFrames},
        {kConsoleTutorial, &shell::ConsoleSwitches::tutorialObject},
        {kConsoleBrowserFailsafe, &shell::ConsoleSwitches::browserFailsafe},
        {kConsoleAutoLevel, &shell::ConsoleSwitches::autoLevel},
        {kConsoleAutoReset, &shell::ConsoleSwitches::autoReset},
        {kConsoleQuaternions, &shell::ConsoleSwitches::quaternions},
    };
    for (const auto& [kept, flag] : kKept)
        if (id == kept) {
            switches.*flag = on;
            return;
        }
    tova::cSoundPlayer* player = context ? context->soundPlayer : nullptr;
    tova::ObjectModule* module = Module();
    if ((id == kConsoleRouteBalloons || id == kConsoleDebugSocial) && sim) {
        // These are masks, not bit positions.
        const int16_t bit = id == kConsoleRouteBalloons ? 1 : 2;
        // The global is read first so that only one bit changes. If it holds 1, turning
        // debug_social on stores 1 | 2 = 3; turning route_balloons off after that stores 3 & ~1 =
        // 2.
        const int16_t value = sim->GetGlobal(kTovaConsoleDebugGlobal);
        sim->SetGlobal(kTovaConsoleDebugGlobal, static_cast<int16_t>(on ? value | bit : value & ~bit));
    } else if (id == kConsolePeek && sim) {
        sim->SetMessagePeek(on);
    } else if (id == kConsoleHtml) {
        tova::GetOptions().SetExportHtml(on);
    } else if (id == kConsoleReportAssets) {
        mApp.SetReportAssets(on);
    } else if (id == kConsoleMotives && module) {
        // The sense is reversed: the command says whether motives run, the call says whether they
        // are frozen, so on passes false.
        tova::SetMotivesFrozen(*module, !on);
    } else if (id == kConsoleMapEdit) {
        // map_edit uses argument 0 of the tool it shares with edit_grass.
        SetOverrideTool(id, on, 0);
    } else if (id == kConsolePreviewAnims && state) {
        // Only the tool's parameter changes here; the tool is not selected, so the player keeps
        // the one in hand.
        if (cTool* tool = state->GetToolById(kTovaConsolePreviewTool)) tool->SetParameter(on ? 1 : 0);
    } else if (id == kConsoleSound) {
        // The switch is recorded even without a player. When there is one, turning sound off
        // quiets what is already playing before processing is disabled.
        switches.sounds = on;
        if (player && !on) player->QuietAll();
        if (player) player->EnableSoundProcessing(on ? 1 : 0);
    } else if (id == kConsoleMusic) {
        switches.music = on;
        // Off means volume 0 and leaves the option alone. On takes the volume from the options
        // again, so a setting changed in the meantime is the one that applies.
        if (player) player->SetMusicVolume(on ? tova::GetOptions().GetVolume(tova::iShellSound::kMusic) : 0);
    } else if (id == kConsoleVisitorControl) {
        // Turning it off hands the keyboard back to a resident.
        if (!on && module) module->SetSelectedPerson(nullptr);
        // Written between the two selection calls, so SelectNextPerson already runs with visitor
        // control off. Turning the switch on leaves the selection as it is.
        switches.visitorControl = on;
        if (!on && module) module->SelectNextPerson();
    } else if (id == kConsoleDrawFloorable && context && context->houseViewer)
        context->houseViewer->SetLevelGrid(on);
    else if (id == kConsoleCamMode && state)
        state->SetMode(on ? kTovaConsoleModeCamera : kTovaConsoleModeLive, false);
    else if (id == kConsoleTileInfo && mApp.ViewGame())
        mApp.ViewGame()->ShowTileInfo(on);
    else if (id == kConsoleLogAnimations && mApp.GameView())
        mApp.GameView()->ShowEventLog(on);
    else if (id == kConsoleSoundLog && mApp.GameView())
        mApp.GameView()->ToggleSecondEventLog(on);
}

// Both map_edit and edit_grass come through here and share one tool, so the later command's
// argument replaces the earlier one's.
void cTovaConsoleHost::SetOverrideTool(int32_t id, bool on, int16_t argument) {
    shell::CPState* state = mApp.State();
    cTool* tool = state ? state->GetToolById(kTovaConsoleMapTool) : nullptr;
    // Leaving before the switch is written keeps mapEdit from claiming a mode that never started.
    if (!tool) return;
    shell::ConsoleSwitches& switches = shell::GetConsoleSwitches();
    if (id == kConsoleMapEdit) {
        // Repeating map_edit with the same value leaves the tool alone. PrepareLot has to clear
        // the switch first in order to get past this test.
        if (switches.mapEdit == on) return;
        switches.mapEdit = on;
    }
    // The parameter is set before the tool is installed, and it keeps its last value when the tool
    // is taken away.
    if (on) tool->SetParameter(argument);
    state->SetOverrideTool(on ? tool : nullptr);
    tova::ViewInvalidateAll();
}

// An empty result accepts the number; other text is the reason for refusing it. Only making the
// lot smaller can be refused.
std::string cTovaConsoleHost::RefuseNumber(int32_t id, int32_t value) {
    tova::ObjectModule* module = Module();
    tova::GlobalContext* context = mApp.Context();
    cFixedWorld* world = context && context->houseViewer ? context->houseViewer->GetWorld() : nullptr;
    // A size equal to or above the present one is accepted without looking at the objects, as is
    // any number when there is no module or world to check.
    if (id != kConsoleLotSize || module == nullptr || world == nullptr || value >= world->GetSize()) return "";
    // A smaller world clears its new last row and column and drops what lay
    // past them: nothing on the lot may be left there.
    int32_t outside = 0;
    for (tova::cXObject* o = module->FirstObject(); o != nullptr; o = o->GetNext()) {
        if (!o->IsOnLot()) continue;
        const tova::TileLocation tile = o->GetTile();
        // The new last row and column count as outside too. For size 32 the test is against 31, so
        // an object at x 30, y 30 may stay and one at x 31 is counted. An object beyond both edges
        // is counted once.
        if (tile.x >= value - 1 || tile.y >= value - 1) ++outside;
    }
    if (outside == 0) return "";
    return "Size " + std::to_string(value) + " would leave " + std::to_string(outside) +
           (outside == 1 ? " person or object" : " people and objects") + " off the lot.";
}

// Applies the number at once without calling RefuseNumber, so a caller must ask that first if
// objects are not to be left outside a smaller lot. Ids whose object is missing are ignored.
void cTovaConsoleHost::SetNumber(int32_t id, int32_t value) {
    if (id == kConsoleFamTest) {
        // The game's run designs looks as create-a-character does.
        cFamilyTestDesignEditor editor;
        RunFamilyTest(value, static_cast<uint32_t>(std::rand()), &editor);
        return;
    }
    shell::ConsoleSwitches& switches = shell::GetConsoleSwitches();
    tova::GlobalContext* context = mApp.Context();
    tova::cSimulator* sim = Simulator();
    shell::CPState* state = mApp.State();
    switch (id) {
        case kConsoleSetHour:
            if (sim) sim->SetHour(value);
            break;
        case kConsoleTimeLimit:
            if (sim) sim->SetTimeLimit(value);
            break;
        case kConsoleRotation:
            if (state) state->SetRotation(value, false);
            break;
        case kConsoleSpeed:
            if (state) state->SetSpeed(value);
            break;
        case kConsoleGrowGrass:
            tova::Broadcast(kTovaConsoleGrowGrassCommand, value);
            break;
        case kConsoleEditGrass:
            // The argument is 16 times the value plus 1, so 1 gives 17 and 3 gives 49. It is
            // always odd and so cannot be mistaken for map_edit's 0. A value of 0 removes the
            // override, and the argument is then not used.
            SetOverrideTool(id, value != 0, static_cast<int16_t>(16 * value + 1));
            break;
        case kConsoleLotSize:
            // The view is redrawn only when ResizeLayers reports success.
            if (context && context->houseViewer && context->houseViewer->GetWorld() &&
                context->houseViewer->GetWorld()->ResizeLayers(value))
                context->houseViewer->InvalidateAll();
            break;
        case kConsoleAutonomy:
            if (tova::ObjectModule* module = Module()) tova::SetAutonomyLevel(*module, static_cast<int16_t>(value));
            break;
        case kConsoleLogMask:
            // This number and the bubble offset are only stored. Nothing is notified, so a change
            // counts from the next time the switch is read.
            switches.logMask = value;
            break;
        case kConsoleBubbleTweak:
            switches.bubbleOffset = value;
            break;
        default:
            break;
    }
}

// On true all ten slots are filled; on false the array is left untouched, so the caller must not
// read it.
bool cTovaConsoleHost::SelectedPersonInterests(int32_t (&values)[10]) {
    tova::cXObject* person = SelectedPerson();
    if (!person) return false;
    for (int32_t i = 0; i < 10; ++i) {
        const int16_t* word = person->GetPersonData(kTovaConsoleFirstInterest + i);
        // A missing word becomes 0, so one absent value does not fail the whole request.
        values[i] = word ? *word : 0;
    }
    return true;
}

bool cTovaConsoleHost::LoadLot(int32_t lot) { return mApp.LoadLot(lot, -1); }

// A chain of tests in which the first match answers. A word whose object is missing passes its own
// test by and goes on, usually to the empty string at the end. Order matters: a test placed above
// DescribeConsoleSwitch takes precedence over what that function would say.
std::string cTovaConsoleHost::Describe(const std::string& word) const {
    tova::ObjectModule* module = Module();
    // The switches the lot's objects ask the game shell for.
    if (module && (word == "move_objects" || word == "auto_reset" || word == "visitor_control")) {
        const tova::iGameShell& shell = module->GetShell();
        const bool on = word == "move_objects" ? shell.FreePlacement()
                        : word == "auto_reset" ? shell.ResetChangedDefinitions()
                                               : shell.FreeMode();
        return on ? "on" : "off";
    }
    tova::GlobalContext* context = mApp.Context();
    if ((word == "draw_routes" || word == "draw_origins") && context && context->houseViewer) {
        // The switch as the lot view has it, and the dots its last frame drew.
        const tova::HouseViewSwitches& view = context->houseViewer->Switches();
        const tova::HouseViewPeople* people = context->houseViewer->GetPeople();
        // The flag and the count are joined, as in "on 12". Without a people view the count is 0
        // and the flag is still reported.
        return std::string((word == "draw_routes" ? view.routeDots : view.originDots) ? "on " : "off ") +
               std::to_string(!people                 ? 0
                              : word == "draw_routes" ? people->RouteDotsDrawn()
                                                      : people->OriginDotsDrawn());
    }
    // The lines the game wrote into the main view's event log: animations,
    // then the people's problems.
    if (word == "refresh_faces") return std::to_string(mnFacesRefreshed);
    if (word == "shrink_text") return std::to_string(mnShrunkWritten);
    if (word == "reload_people") return std::to_string(mnPeopleReloaded);
    if (word == "refresh_textures") return std::to_string(mnTexturesRefreshed);
    if (word == "log_animations")
        return std::to_string(GameEventLinesWritten(kLogAnimations)) + " " +
               std::to_string(GameEventLinesWritten(kLogPeopleProblems));
    if (word == "tutorial" && context && context->neighborhood)
        return context->neighborhood->MakesTutorialObject() ? "on" : "off";
    // An empty answer means the word is not among the kept switches, and the search goes on below.
    if (std::string kept = shell::DescribeConsoleSwitch(word); !kept.empty()) return kept;
    tova::cSimulator* sim = Simulator();
    shell::CPState* state = mApp.State();
    if ((word == "motives" || word == "autonomy") && module) {
        // Each person's frozen-motives word or autonomy level, in the lot's order.
        const int32_t index = word == "motives" ? tova::kPersonMotivesFrozen : tova::kPersonAutonomyLevel;
        // Values are joined by single spaces: people at 50, 0 and 50 give "50 0 50". Objects that
        // are not people, and people without the word, are skipped, so a position in the text is
        // not an object's position on the lot.
        std::string text;
        for (tova::cXObject* o = module->FirstObject(); o != nullptr; o = o->GetNext())
            if (const int16_t* value = o->IsPerson() ? o->GetPersonData(index) : nullptr)
                text += (text.empty() ? "" : " ") + std::to_string(*value);
        return text;
    }
    cFixedWorld* world = context && context->houseViewer ? context->houseViewer->GetWorld() : nullptr;
    if (word == "lot_size" && world) return std::to_string(world->GetSize());
    if (word == "lot_border" && world) {
        // The ground tiles where nothing may be placed.
        int32_t marked = 0;
        // Each comparison adds 0 or 1. Every marked tile is counted, whichever command marked it,
        // so the total can be larger than what the last lot_border added.
        for (int32_t y = 0; y < world->GetSize(); ++y)
            for (int32_t x = 0; x < world->GetSize(); ++x)
                marked += (world->GetTileFlags(tova::TileLocation::At(x, y, 1)) & kTileOutsideArea) != 0;
        return std::to_string(marked);
    }
    if (word == "grow_grass" && world) {
        int64_t total = 0;
        // Grass().At takes the row first, the reverse of TileLocation::At above.
        for (int32_t y = 0; y < world->GetSize(); ++y)
            for (int32_t x = 0; x < world->GetSize(); ++x) total += world->Grass().At(y, x);
        return std::to_string(total);
    }
    // Asks whether an override tool is active, not which command put it there, so map_edit can
    // make this read "on" as well.
    if (word == "edit_grass" && state) return std::string(state->IsOverrideToolActive() ? "on" : "off");
    if (word == "vux_log") return std::string(tova::ActivityLog::Instance().IsRecording() ? "on" : "off");
    if (word == "report_assets") return std::string(mApp.ReportsAssets() ? "on" : "off");
    // The whole global is returned, so both words give the same number: 2 means social dialogs
    // only, 3 means both.
    if ((word == "route_balloons" || word == "debug_social") && sim)
        return std::to_string(sim->GetGlobal(kTovaConsoleDebugGlobal));
    if (word == "zaz_limit" && sim) return std::to_string(sim->GetTimeLimit());
    if (word == "zaz_peek" && sim) return std::string(sim->GetMessagePeek() ? "on" : "off");
    if (word == "html") return std::string(tova::GetOptions().GetExportHtml() ? "on" : "off");
    if (word == "draw_floorable" && context && context->houseViewer)
        return std::string(context->houseViewer->GetLevelGrid() ? "on" : "off");
    if (word == "selected" && module) {
        const tova::cXObject* person = module->GetSelectedPerson();
        // 0 stands for nobody selected.
        return std::to_string(person ? person->GetId() : 0);
    }
    // Comparing this number before and after hist_add shows whether a row was added.
    if (word == "hist_add" && context && context->house && context->house->GetCurrentFamily())
        return std::to_string(context->house->GetCurrentFamily()->GetHistory().Rows().size());
    return "";
}
