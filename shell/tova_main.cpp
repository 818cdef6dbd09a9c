// tova: the game.
//
//   tova [game switches] [--headless] [--list] [--script FILE] [--dump OUT.png] [--dump-intro OUT.png]
//
// Runs in the data root (the working folder). The "--" words belong to this
// program and are taken off before the framework's command line is made.
// Headless, the window lives in memory, the clock moves 10 ms a frame, there
// is no sound, and boxes print `box "TEXT" "CAPTION"` and answer their
// default. A script plays input lines as uidemo's do, plus `ticks N`,
// `answer ID`, `press NAME`, `print NAME` (language, screen, fullscreen,
// the game's values, `panel` as `state panel SUBPANEL HIDDEN`, `hash` of the
// lot's state), `close` (the window's close button), `hover NAME` (the
// pointer on a named window), `movein FAMILY` (the family bin's choice on
// the neighbourhood) and `console TEXT` (prints `console "REPLY"`);
// each start-up step prints `step CODE TEXT`; the last frame is dumped.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/FrameworkMain.h"
#include "framework/cGZFrameWork.h"
#include "houseview/HouseViewer.h"
#include "platform/TerminationSignal.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HostWindow.h"
#include "platform/PngFile.h"
#include "platform/Presenter.h"
#include "platform/ProcessMemory.h"
#include "platform/WindowMessages.h"
#include "gamedata/FrameClock.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/HouseStateHash.h"
#include "shell/CPState.h"
#include "shell/ConsoleCommands.h"
#include "shell/LiveModeReport.h"
#include "shell/LiveScriptPrints.h"
#include "shell/ResidentsWatch.h"
#include "shell/WorkScriptPrints.h"
#include "shell/ScriptPrintsPeopleHost.h"
#include "shell/cTovaConsoleHost.h"
#include "shell/MemoryReports.h"
#include "shell/ScriptPrintNames.h"
#include "shell/ScriptPrintsBalloon.h"
#include "shell/ScriptPrintsFriends.h"
#include "shell/ScriptPrintsView.h"
#include "shell/ScriptPrintsToolTip.h"
#include "shell/ShellPaths.h"
#include "shell/cControlPanelHost.h"
#include "shell/cDDDTovaView.h"
#include "shell/cEventLog.h"
#include "shell/cTovaSubPanels.h"
#include "windows/cWinArch.h"
#include "windows/cWinBudgetDlg.h"
#include "windows/cWinHelp.h"
#include "ui/controls/cGZWinTextList.h"
#include "windows/cWinScrapbook.h"
#include "windows/cWinCamPanel.h"
#include "windows/cWinOptions.h"
#include "windows/PopupTexts.h"
#include "windows/cWinPictureInPicture.h"
#include "shell/cOptionsMgr.h"
#include "windows/cWinPeople.h"
#include "shell/cShellFlatView.h"
#include "shell/iLotView.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/PersonPopup.h"
#include "neighborhood/FamilyScreenServices.h"
#include "neighborhood/cWinLotBtn.h"
#include "neighborhood/cWinNeighborhood.h"
#include "windows/cWinCatalog.h"
#include "windows/cWinProductButton.h"
#include "shell/cTovaApp.h"
#include "shell/iShellSound.h"
#include "shell/ScriptSoundPrints.h"
#include "sound/SoundStartup.h"
#include "shell/cTovaViewGame.h"
#include "windows/cWinCredits.h"
#include "windows/cWinMemView.h"
#include "windows/cWinTileInfo.h"
#include "shell/cTovaDialogShell.h"
#include "sound/cIGZSnd.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundServiceHost.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZFontSys.h"
#include "ui/cGZMainWindowW95.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "ui/script/InputScriptPlayer.h"
#include "windows/cTutorialIcon.h"
#include "windows/cWinViewControl.h"
#include "platform/ProgramHelp.h"

namespace {

constexpr uint32_t kTovaFrameMs = 10;
// The longest a scripted start-up frame waits for the loading thread.
constexpr uint32_t kTovaStartupFrameWaitMs = 50;
// The clock reading at which the script took over from start-up.
uint32_t gTovaScriptEpoch = 0;

void Say(const std::string& line) {
    std::cout << line << "\n";
    std::cout.flush();
}

constexpr const char* kUsage =
    "usage: tova [game switches] [--headless] [--list] [--script FILE] [--dump OUT.png] [--dump-intro OUT.png]\n"
    "  game switches: -w (a window), -r1024x768, -lLANGUAGE, -nosound, -house:N, -skip_intro, -WORD VALUE (an option)\n"
    "  run it in a data root; docs/playing.md and docs/scripting.md say more\n";

int Usage(const std::string& why) {
    std::cerr << "tova: " << why << "\n" << kUsage;
    return 2;
}

std::string StepCodeText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

bool IsWholeNumber(const std::string& word) {
    if (word.empty() || word.size() > 9) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

// A tile step's words: its coordinates, then optionally the storey.
bool TileWords(const std::vector<std::string>& words, size_t coordinates) {
    if (words.size() != coordinates && words.size() != coordinates + 1) return false;
    for (const std::string& word : words)
        if (!IsWholeNumber(word)) return false;
    return true;
}

// The windows a script may name: the game view, the view control's
// "speed<N>" (0 pause, 1 to 3), "mode<N>" (by the state's mode number) and
// turn and zoom buttons, the tutorial's icon, buy mode's "cat<N>" and
// "item<N>", live mode's "face<N>", build mode's "tool<PICTURE>" and
// "build<N>", camera mode's "cam<N>", the view control's "funds" and
// "help" (and "dialogok" closing the window they run), and on the
// neighbourhood screen "lot<N>" and "tool<NAME>".
std::vector<std::pair<std::string, cGZWin*>> TovaNamedWindows() {
    std::vector<std::pair<std::string, cGZWin*>> out;
    cTovaApp* app = cTovaApp::Get();
    if (!app) return out;
    if (app->MainView()) out.emplace_back("mainview", app->MainView());
    if (app->MemView()) out.emplace_back("memview", app->MemView());
    if (windows::cWinViewControl* control = app->PanelHost() ? app->PanelHost()->ViewControl() : nullptr) {
        using VC = windows::cWinViewControl;
        const std::pair<const char*, int32_t> buttons[] = {
            {"speed0", VC::kPause},      {"speed1", VC::kSpeed1},     {"speed2", VC::kSpeed2},
            {"speed3", VC::kSpeed3},     {"mode0", VC::kBuild},       {"mode1", VC::kBuy},
            {"mode2", VC::kLive},        {"mode3", VC::kOptions},     {"mode4", VC::kCamera},
            {"rotateleft", VC::kRotateLeft}, {"rotateright", VC::kRotateRight}, {"zoomin", VC::kZoomIn},
            {"zoomout", VC::kZoomOut},       {"funds", VC::kFunds},       {"help", VC::kHelp},
            {"wallsup", VC::kWallsUp},       {"cutaway", VC::kCutaway},   {"wallsdown", VC::kWallsDown},
            {"roof", VC::kRoof},
        };
        for (const auto& [name, index] : buttons)
            if (cGZWin* button = control->GetButton(index)) out.emplace_back(name, button);
    }
    if (cGZWin* icon = app->TutorialIcon()) out.emplace_back("tutorialicon", icon);
    // The budget or help window the view control runs: "dialogok" closes it.
    if (cGZWin* close = app->PanelDialogClose()) out.emplace_back("dialogok", close);
    // The help window's topics: "helptopic<N>" from 0.
    if (auto* help = dynamic_cast<windows::cWinHelp*>(app->PanelDialog()); help && help->GetList())
        for (int32_t i = 0; i < help->GetTopicCount(); ++i)
            if (cGZWin* item = help->GetList()->GetItem(i)) out.emplace_back("helptopic" + std::to_string(i), item);
    if (shell::cTovaSubPanels* panels = app->SubPanels()) {
        // Buy mode's catalogue: "cat<N>" category buttons, "item<N>" the page's entries.
        if (windows::cWinCatalog* catalog = panels->GetCatalog()) {
            for (int32_t i = 0; i < windows::cWinCatalog::kCategories; ++i)
                if (cGZWin* button = catalog->GetCategoryButton(i))
                    out.emplace_back("cat" + std::to_string(i), button);
            const auto& items = catalog->GetPageButtons();
            for (size_t i = 0; i < items.size(); ++i) out.emplace_back("item" + std::to_string(i), items[i]);
        }
        // Live mode's people panel: "face<N>" the family buttons.
        if (windows::cWinPeople* people = panels->GetPeople())
            for (int32_t i = 0; i < windows::cWinPeople::kFamilyButtons; ++i)
                if (cGZWin* button = people->GetFamilyButton(i)) out.emplace_back("face" + std::to_string(i), button);
        shell::AddLiveNamedWindows(*app, out);
        // Build mode: "tool<PICTURE>" the tools, "build<N>" the page's items.
        if (windows::cWinArch* arch = panels->GetPanels().GetArch()) {
            for (int32_t i = 0; i < windows::cWinArch::kToolCount; ++i)
                if (cGZWin* button = arch->GetToolButton(i))
                    out.emplace_back("tool" + std::to_string(windows::cWinArch::kToolPictures[static_cast<size_t>(i)]),
                                     button);
            for (int32_t i = 0; i < arch->GetItemsPerPage(); ++i)
                if (cGZWin* button = arch->GetItemButton(i)) out.emplace_back("build" + std::to_string(i), button);
        }
        // Camera mode: "cam<N>".
        if (windows::cWinCamPanel* camera = panels->GetPanels().GetCamera())
            for (int32_t i = 0; i < windows::cWinCamPanel::kButtons; ++i)
                if (cGZWin* button = camera->GetButton(i)) out.emplace_back("cam" + std::to_string(i), button);
        // Options mode: "optneighborhood", "optsave", "optquit", "opttab<PAGE>",
        // "opt<WORD>" by the option word of the setting a control changes,
        // "opttutorial" the restore button.
        if (windows::cWinOptions* options = panels->GetPanels().GetOptions()) {
            const char* const commands[] = {"optneighborhood", "optsave", "optquit"};
            for (int32_t i = 0; i < 3; ++i)
                if (cGZWin* button = options->GetSlot(i)) out.emplace_back(commands[i], button);
            const auto& slots = windows::cWinOptions::SlotTable();
            for (int32_t i = 0; i < windows::cWinOptions::kSlots; ++i) {
                cGZWin* control = options->GetSlot(i);
                const windows::cWinOptions::Slot& slot = slots[static_cast<size_t>(i)];
                if (control == nullptr) continue;
                if (slot.kind == windows::cWinOptions::SlotKind::kTab)
                    out.emplace_back("opttab" + std::to_string(slot.id), control);
                else if (const int32_t word = static_cast<int32_t>(slot.setting) - 1;
                         word >= 0 && word < static_cast<int32_t>(tova::cOptionsMgr::Words().size()))
                    out.emplace_back("opt" + tova::cOptionsMgr::Words()[static_cast<size_t>(word)], control);
                else if (i == windows::cWinOptions::kTutorialSlot)
                    out.emplace_back("opttutorial", control);
            }
        }
    }
    if (shell::cDDDTovaView* view = app->GameView(); view != nullptr && view->GetPictureInPicture() != nullptr)
        out.emplace_back("pip", view->GetPictureInPicture());
    if (cWinNeighborhood* screen = app->NeighborhoodScreen()) {
        for (int32_t i = 0; i < cWinNeighborhood::kLotCount; ++i)
            if (cGZWin* lot = screen->LotButton(i)) out.emplace_back("lot" + std::to_string(i + 1), lot);
        for (int32_t i = 0; i < cWinNeighborhood::kToolCount; ++i)
            if (cGZWin* tool = screen->ToolButton(i))
                out.emplace_back(std::string("tool") + cWinNeighborhood::ToolName(i), tool);
    }
    // The family dialog on top, while one is open.
    for (auto& named : family_screens::NamedWindows()) out.push_back(named);
    return out;
}

std::vector<shell::PieMenuEntry> TovaPieMenuEntries() {
    cTovaApp* app = cTovaApp::Get();
    windows::cWinPeople* people = app != nullptr && app->SubPanels() ? app->SubPanels()->GetPeople() : nullptr;
    return people != nullptr ? shell::PieMenuEntries(*people) : std::vector<shell::PieMenuEntry>{};
}

bool gTovaScriptFailed = false;
// The actions people start, watched frame by frame.
shell::LiveActionWatch gTovaActions;

// How each of the lot's people lives: its own actions by day and hour, its needs.
shell::ResidentsWatch gTovaResidents;

void TovaWatchActions(cTovaApp& app) {
    tova::cSimulator* sim = app.Context() != nullptr ? app.Context()->simulator : nullptr;
    gTovaActions.Observe(sim != nullptr ? sim->GetObjectModule() : nullptr);
    gTovaResidents.Observe(sim != nullptr ? sim->GetObjectModule() : nullptr, sim != nullptr ? sim->GetDayCount() : 0,
                           sim != nullptr ? sim->GetGlobal(tova::kSimHour) : 0);
}
platform::HostWindow* gTovaScriptHost = nullptr;

// "1 N": the sound player is up and N of its interface sounds are
// registered with the control manager under a file that exists; "0 0"
// without a player.
std::string TovaSoundState(tova::GlobalContext* context) {
    tova::cSoundPlayer* player = context != nullptr ? context->soundPlayer : nullptr;
    cGZSndSys* system = cGZSndSys::Current();
    if (!player || !player->IsInitialised() || !system) return "0 0";
    int resolved = 0;
    for (const tova::cSoundPlayer::UISound& entry : tova::cSoundPlayer::kUISounds) {
        const intptr_t handle = GetWinCtrlMgr()->GetHandle(entry.kind);
        cIGZSnd* sound = handle != 0 ? system->FindSound(static_cast<uint32_t>(handle)) : nullptr;
        if (sound && sound->GetFileName() && platform::FileExists(sound->GetFileName())) ++resolved;
    }
    return "1 " + std::to_string(resolved);
}

// The game's values a script may print; "" for other names.
std::string TovaGameState(cTovaApp& app, const std::string& name) {
    shell::CPState* state = app.State();
    tova::GlobalContext* context = app.Context();
    tova::cSimulator* sim = context != nullptr ? context->simulator : nullptr;
    if (name == "lot") return std::to_string(app.CurrentLot());
    if (std::string live = shell::LiveScriptPrint(app, name); !live.empty()) return live;
    if (std::string work = shell::WorkScriptPrint(app, name); !work.empty()) return work;
    if (std::optional<std::string> view = shell::DescribeViewPrint(name)) return *view;
    if (std::optional<std::string> tip = shell::DescribeToolTipPrint(app.GameView(), name)) return *tip;
    if (std::optional<std::string> balloon = shell::DescribeBalloonPrint(name)) return *balloon;
    if (std::optional<std::string> people = shell::DescribePeopleHostPrint(name)) return *people;
    if (name == "friends") {
        const windows::cWinViewControl* control = app.PanelHost() != nullptr ? app.PanelHost()->ViewControl() : nullptr;
        return shell::DescribeFriendsPrint(control != nullptr ? &control->GetShownFriends() : nullptr);
    }
    if (name == "sound") return TovaSoundState(context);
    if (std::string heard = tova::ScriptSoundPrints::Print(name); !heard.empty()) return heard;
    if (name == "loadmusic") return app.IsLoadMusicPlaying() ? "1" : "0";
    // What the engines took from the options: the lot's free-will global, the sound's three volume steps.
    if (name == "freewill") return sim != nullptr ? std::to_string(sim->GetGlobal(tova::kSimFreeWill)) : "-";
    if (name == "speed3d") return std::to_string(app.Speed3D());
    if (name == "volumes") {
        tova::iShellSound* sound = tova::GetShellSound();
        if (sound == nullptr) return "-";
        return std::to_string(sound->GetVolume(tova::iShellSound::kEffects)) + " " +
               std::to_string(sound->GetVolume(tova::iShellSound::kMusic)) + " " +
               std::to_string(sound->GetVolume(tova::iShellSound::kVoice));
    }
    if (name == "nhood" && app.NeighborhoodScreen()) return "mode " + std::to_string(app.NeighborhoodScreen()->GetMode());
    if (name == "errors") return std::to_string(app.ObjectErrors());
    if (name == "memory") {
        // Working set and committed memory, in KB.
        const auto counters = platform::ReadMemoryCounters(platform::LiveProcessMemory());
        uint64_t data = 0, code = 0;
        if (!counters || !shell::SumCommittedMemory(data, code)) return "0 0";
        return std::to_string(counters->workingSet / 1024) + " " + std::to_string((data + code) / 1024);
    }
    if (name == "eventlog" && app.GameView()) {
        const cEventLog* first = app.GameView()->GetEventLog();
        const cEventLog* second = app.GameView()->GetSecondEventLog();
        return std::string(first != nullptr && first->IsVisibleUpward() ? "1" : "0") +
               (second != nullptr && second->IsVisibleUpward() ? " 1" : " 0");
    }
    if (name == "credits") return windows::cWinCredits::Current() != nullptr ? "1" : "0";
    if (name == "cheat stream_fps" && app.NeighborhoodScreen()) {
        char fps[32];
        std::snprintf(fps, sizeof fps, "%.2f", static_cast<double>(app.NeighborhoodScreen()->GetStreamFps()));
        return fps;
    }
    if (name.rfind("cheat ", 0) == 0 && app.ConsoleHost()) return app.ConsoleHost()->Describe(name.substr(6));
    // "option WORD": the options record's value for an option word.
    if (name.rfind("option ", 0) == 0) {
        int32_t value = 0;
        return tova::GetOptions().GetWordValue(name.substr(7), value) ? std::to_string(value) : "";
    }
    // The inset: shown, its object (-1 none), its left and top, its size.
    if (name == "pip" && app.GameView() != nullptr && app.GameView()->GetPictureInPicture() != nullptr) {
        const windows::cWinPictureInPicture& pip = *app.GameView()->GetPictureInPicture();
        const cRZRect area = pip.GetArea();
        return std::string(pip.IsInsetShown() ? "1 " : "0 ") + std::to_string(pip.GetObject()) + " " +
               std::to_string(area.left) + " " + std::to_string(area.top) + " " + std::to_string(pip.Width());
    }
    if (name == "memview") return app.MemView() != nullptr && app.MemView()->IsVisibleUpward() ? "1" : "0";
    if (name == "tileinfo") {
        windows::cWinTileInfo* info = app.ViewGame() != nullptr ? app.ViewGame()->TileInfo() : nullptr;
        if (info == nullptr || !info->IsVisibleUpward()) return "none";
        const std::string& report = info->GetReport();
        return report.substr(0, report.find('\n'));
    }
    if (name == "tutorialicon" && app.TutorialIcon())
        return app.TutorialIcon()->IsVisibleUpward() ? "1" : "0";
    // The panel and what its view control shows.
    if (shell::cControlPanelHost* host = app.PanelHost()) {
        if (name == "panel") return host->Describe();
        if (const windows::cWinViewControl* control = host->ViewControl()) {
            if (name == "speed") {
                const int32_t pressed = control->GetPressedSpeed();
                return std::to_string(pressed != 0 ? pressed : state != nullptr ? state->GetSpeed() : 0);
            }
            if (name == "funds" && !control->GetShownFunds().empty()) return control->GetShownFunds();
        }
    }
    if (name == "buy" && app.SubPanels()) return app.SubPanels()->DescribeBuy();
    if (name == "paneldialog") {
        if (app.PanelDialog() == nullptr) return "none";
        if (dynamic_cast<windows::cWinBudgetDlg*>(app.PanelDialog()) != nullptr) return "budget";
        return dynamic_cast<windows::cWinScrapbook*>(app.PanelDialog()) != nullptr ? "album" : "help";
    }
    // Live mode: the family button of the selected person (-1 none).
    if (windows::cWinPeople* people = app.SubPanels() ? app.SubPanels()->GetPeople() : nullptr;
        people && name == "face")
        return std::to_string(people->GetSelectedButton());
    if (windows::cWinPeople* people = app.SubPanels() ? app.SubPanels()->GetPeople() : nullptr;
        people && name == "pie")
        return shell::DescribePieMenu(*people);
    if (name == "actions") return gTovaActions.Describe();
    if (name == "residents") return gTovaResidents.Describe();
    // The people's pop-up (the pie menu's head): "1 X Y" while shown, else "0".
    if (name == "popup") {
        const tova::PersonPopup& popup = tova::GetPersonPopup();
        return popup.shown ? "1 " + std::to_string(popup.x) + " " + std::to_string(popup.y) : std::string("0");
    }
    // Build mode: "<tool> <items of the tool> <page>".
    if (windows::cWinArch* arch = app.SubPanels() ? app.SubPanels()->GetPanels().GetArch() : nullptr;
        arch && name == "build" && state)
        return std::to_string(state->GetBuildCategory()) + " " + std::to_string(arch->GetItemCount()) + " " +
               std::to_string(arch->GetPage());
    if (state != nullptr) {
        if (name == "mode") return std::to_string(state->GetMode());
        if (name == "level") return std::to_string(state->GetLevel());
        if (name == "zoom") return std::to_string(state->GetZoom());
        if (name == "rotation") return std::to_string(state->GetRotation());
        if (name == "speed") return std::to_string(state->GetSpeed());
        if (name == "paused") return state->IsPaused() ? "1" : "0";
        if (name == "wallmode") return std::to_string(state->GetWallMode());
        if (name == "person") return std::to_string(state->GetSelectedPerson());
    }
    if (sim != nullptr) {
        // Before the view control shows them, the funds as it would.
        if (name == "funds") return windows::FormatMoneyText(sim->GetFunds(), app.GetLanguage());
        if (name == "clock") {
            char text[32];
            std::snprintf(text, sizeof text, "%d %02d:%02d", sim->GetDayCount(), sim->GetGlobal(tova::kSimHour),
                          sim->GetGlobal(tova::kSimMinute));
            return text;
        }
        // The ticks the lot's clock has run: two game seconds each.
        if (name == "simticks") return std::to_string(sim->GetTickCount());
        if (name == "objects")
            return std::to_string(sim->GetObjectModule() != nullptr ? sim->GetObjectModule()->ObjectCount() : 0);
        if (tova::ObjectModule* module = sim->GetObjectModule(); module != nullptr && name == "action")
            return shell::DescribeSelectedAction(*module);
        if (tova::ObjectModule* module = sim->GetObjectModule(); module != nullptr && name == "queue")
            return shell::DescribeSelectedQueue(*module);
        if (tova::ObjectModule* module = sim->GetObjectModule(); module != nullptr && name == "persontile")
            return shell::DescribeSelectedTile(*module);
        if (tova::ObjectModule* module = sim->GetObjectModule(); module != nullptr && name == "persondir")
            return shell::DescribeSelectedDirection(*module);
        if (tova::ObjectModule* module = sim->GetObjectModule(); module != nullptr && name == "skill")
            return shell::DescribeSelectedSkill(*module);
    }
    uint64_t hash = 0;
    if (name == "hash" && context != nullptr && context->house != nullptr && tova::HashHouseState(*context->house, hash)) {
        char text[24];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }
    return "";
}

// The screen point at a tile's centre: the installed lot view's, else the
// flat plan's; false without a lot there.
bool TovaTilePoint(int32_t x, int32_t y, int32_t level, int32_t& sx, int32_t& sy) {
    if (shell::iLotView* view = shell::GetLotView()) {
        ScreenRect box;
        if (x < 0 || y < 0 || x > 127 || y > 127) return false;
        if (!view->GetTileScreenRect(tova::TileLocation::At(x, y, level), box)) return false;
        sx = (box.left + box.right) / 2;
        sy = (box.top + box.bottom) / 2;
        return true;
    }
    cTovaApp* app = cTovaApp::Get();
    cGZWin* main = app ? app->MainView() : nullptr;
    if (!main) return false;
    for (cGZWin* child : main->GetChildren())
        if (auto* flat = dynamic_cast<cShellFlatView*>(child); flat && flat->TileCentre(x, y, sx, sy)) {
            sx += flat->GetScreenArea().left;
            sy += flat->GetScreenArea().top;
            return true;
        }
    return false;
}

// tileclick, tilemove and tiledrag: the mouse on tiles' centres, one event
// a frame; a tile off the lot ends the script with exit code 2.
void AddTileSteps(const InputStep& s, InputScriptPlayer& p) {
    std::vector<int32_t> n;
    for (const std::string& w : s.words) n.push_back(std::stoi(w));
    // An optional last number names the storey the tiles lie on.
    const size_t coordinates = s.text == "tiledrag" ? 4 : 2;
    const int32_t level = n.size() > coordinates ? n[coordinates] : 1;
    auto point = [line = s.line](int32_t x, int32_t y, int32_t lvl, bool& ok) {
        int32_t sx = 0, sy = 0;
        ok = TovaTilePoint(x, y, lvl, sx, sy);
        if (!ok) {
            std::cerr << "script:" << line << ": no tile " << x << " " << y << "\n";
            gTovaScriptFailed = true;
            if (cGZFrameWork* framework = RZGetFramework()) framework->Quit(2);
            return std::make_pair(-1, -1);
        }
        return std::make_pair(sx, sy);
    };
    platform::HostWindow* host = gTovaScriptHost;
    if (!host) return;
    auto at = std::make_shared<std::pair<int32_t, int32_t>>();
    auto moveTo = [at, host, point, level](int32_t x, int32_t y) {
        return [at, host, point, level, x, y] {
            bool ok = false;
            *at = point(x, y, level, ok);
            if (ok) host->SimulateMouseMove(at->first, at->second);
        };
    };
    if (s.text == "tilemove") {
        p.AddEvent(moveTo(n[0], n[1]));
    } else if (s.text == "tileclick") {
        p.AddEvent(moveTo(n[0], n[1]));
        p.AddEvent([at, host] { host->SimulateMouseButton(1, true, at->first, at->second); });
        p.AddEvent([at, host] { host->SimulateMouseButton(1, false, at->first, at->second); });
    } else {
        p.AddEvent(moveTo(n[0], n[1]));
        p.AddEvent([at, host] { host->SimulateMouseButton(1, true, at->first, at->second); });
        p.AddEvent(moveTo(n[2], n[3]));
        p.AddEvent([at, host] { host->SimulateMouseButton(1, false, at->first, at->second); });
    }
}

// Types a line into the console line and presses Enter; answers the reply
// the command left.
std::string TypeConsoleLine(const std::string& line) {
    cTovaApp* app = cTovaApp::Get();
    if (!app || !app->Graphics()) return "";
    cGZMainWindowW95& main = app->Graphics()->GetMainWindow();
    ClearConsoleReply();
    main.ShowConsole(true);
    main.SetConsoleText(cRZString(line.c_str()));
    main.OnCommand(cGZMainWindowW95::kCmdConsoleEnter, reinterpret_cast<intptr_t>(main.GetConsoleEdit()));
    main.ShowConsole(false);
    return LastConsoleReply();
}

// Runs frames, each a frame's time on the scripted clock, without drawing
// them: `frames` of them, or with `untilNewDay` until the game day changes
// (false after `frames` frames without). The offline sound, if any, keeps
// pace with them.
bool TovaRunUndrawn(int32_t frames, bool untilNewDay, cSoundServiceHost* sound) {
    cTovaApp* app = cTovaApp::Get();
    if (!app || !app->Context() || !app->Context()->simulator || !app->GameView()) return false;
    tova::cSimulator& sim = *app->Context()->simulator;
    const int32_t day = sim.GetDayCount();
    for (int32_t frame = 0; frame < frames; ++frame) {
        // A request to end comes between frames here as it does in the game's loop.
        if (const char* request = platform::TakeTerminationSignal()) {
            app->EndOnRequest(request);
            return true;
        }
        platform::AdvanceManualClock(kTovaFrameMs);
        FrameClock::Global().TickAt(platform::TimeMs());
        app->State()->RunTimers(false);
        app->GameView()->Step();
        if (sound) sound->Advance(kTovaFrameMs);
        TovaWatchActions(*app);
        if (untilNewDay && sim.GetDayCount() != day) return true;
    }
    return !untilNewDay;
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
    bool headless = false, list = false;
    std::string script, dump, dumpIntro, game;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") headless = true;
        else if (a == "--list") list = true;
        else if (a == "--script" || a == "--dump" || a == "--dump-intro") {
            if (i + 1 >= argc) return Usage(a + " needs a file");
            (a == "--script" ? script : a == "--dump" ? dump : dumpIntro) = argv[++i];
        } else if (a.rfind("--", 0) == 0) return Usage("unknown argument '" + a + "'");
        else game += (game.empty() ? "" : " ") + a;
    }

    std::vector<InputStep> steps;
    if (!script.empty()) {
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            std::cerr << "tova: cannot read " << script << "\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        const InputScriptVerbs verbs = {
            {"ticks", [](const std::vector<std::string>& w) { return w.size() == 1 && IsWholeNumber(w[0]) ? "" : "expected N"; }},
            {"answer", [](const std::vector<std::string>& w) { return w.size() == 1 && IsWholeNumber(w[0]) ? "" : "expected ID"; }},
            {"press", [](const std::vector<std::string>& w) { return w.size() == 1 ? "" : "expected a window name"; }},
            {"hover", [](const std::vector<std::string>& w) { return w.size() == 1 ? "" : "expected a window name"; }},
            {"run", [](const std::vector<std::string>& w) {
                 return w.size() == 1 && (w[0] == "day" || IsWholeNumber(w[0])) ? "" : "expected day or N";
             }},
            {"console", [](const std::vector<std::string>& w) { return w.empty() ? "expected TEXT" : ""; }},
            {"close", [](const std::vector<std::string>& w) { return w.empty() ? "" : "expected nothing"; }},
            {"movein", [](const std::vector<std::string>& w) { return w.size() == 1 && IsWholeNumber(w[0]) ? "" : "expected FAMILY"; }},
            {"tileclick", [](const std::vector<std::string>& w) { return TileWords(w, 2) ? "" : "expected X Y [LEVEL]"; }},
            {"tilemove", [](const std::vector<std::string>& w) { return TileWords(w, 2) ? "" : "expected X Y [LEVEL]"; }},
            {"tiledrag", [](const std::vector<std::string>& w) {
                 return TileWords(w, 4) ? "" : "expected X0 Y0 X1 Y1 [LEVEL]";
             }},
        };
        std::string error;
        if (!ParseInputScript(text.str(), steps, error, verbs)) {
            std::cerr << error << "\n";
            return 2;
        }
        for (const InputStep& step : steps)
            if (step.kind == InputStep::Print && !shell::IsScriptPrintName(step.text)) {
                std::cerr << "script:" << step.line << ": unknown print name '" << step.text << "'\n";
                return 2;
            }
    }

    // A scripted run, headless or in a window, keeps to a clock of its own so
    // both give the same pictures.
    const bool scripted = headless || !script.empty();
    if (scripted) {
        platform::SetManualClock(true);
        platform::AdvanceManualClock(1000);
    }
    const cRZCmdLine commandLine(game.c_str());
    const bool fullscreen = !commandLine.FindSwitch("w", nullptr, false);
    const bool large = commandLine.FindSwitch("r1024x768", nullptr, false);
    const platform::HostWindowOptions hostOptions{"Ziv Tova", large ? 1024 : 800, large ? 768 : 600,
                                                  platform::WindowFrame::Caption};
    std::string error;
    std::unique_ptr<platform::HostWindow> host = headless ? platform::HostWindow::CreateHeadless(hostOptions)
                                                          : platform::HostWindow::CreateSdl(hostOptions, &error);
    if (!host) {
        std::cerr << "tova: no window: " << error << "\n";
        return 1;
    }

    cTovaApp::Display display;
    if (headless) {
        display.step = [](uint32_t code, const char* text) { Say("step " + StepCodeText(code) + " " + text); };
        // Boxes answer their first button; a negative kind is an answer the
        // script gave.
        display.box = [](const std::string& text, const std::string& caption, int kind) {
            Say("box \"" + text + "\" \"" + caption + "\"");
            if (kind < 0) return -1 - kind;
            return kind == 2 || kind == 3 ? 4 : 3;
        };
        display.open = [](const std::string& page) { Say("open \"" + page + "\""); };
        tova::SetFatalBoxHandler([](const std::string& text, const std::string& caption) {
            Say("box \"" + text + "\" \"" + caption + "\"");
        });
    }
    cTovaApp::SetDisplay(display);
    cTovaApp::SetHostWindow(host.get());

    cGZWinMgrW95 manager;
    cGZFrameWorkProviders providers;
    providers.createGraphicSystem = GZCreateGraphicSystem;
    // Headless, sound mixes into an offline sink on the scripted clock; the
    // framework owns the service either way.
    std::unique_ptr<cSoundServiceHost> offlineSound;
    if (headless) {
        offlineSound = std::make_unique<cSoundServiceHost>(true, kTovaFrameMs);
        providers.createSoundSystem = [&offlineSound]() -> cIGZSystemService* { return offlineSound->service.release(); };
    } else {
        providers.createSoundSystem = []() -> cIGZSystemService* { return new cGZSndSys(); };
    }
    if (scripted) tova::ScriptSoundPrints::Attach(offlineSound.get());
    cTovaApp::SetIntroHook([](const std::string& path, int32_t width, int32_t height) {
        Say("intro \"" + path + "\" " + std::to_string(width) + " " + std::to_string(height));
    });
    if (offlineSound) tova::SoundStartup::SetDefaultTimerThread(offlineSound->TimerThread());
    RZSetFrameWorkProviders(providers);
    cGZFontSys::RegisterProvider();
    manager.RegisterAsProvider();
    RZSetAppFactory([] { return new cTovaApp("Tova"); });
    RZSetAppDestroyer([](cGZApp* app) { delete app; });

    gTovaScriptHost = host.get();
    InputScriptPlayer player(*host, kTovaFrameMs);
    auto printState = [fullscreen](const std::string& name) {
        cTovaApp* app = cTovaApp::Get();
        if (!app) return;
        if (name == "language") Say("state language " + std::to_string(app->GetLanguage()));
        else if (name == "screen")
            Say("state screen " + std::to_string(app->ScreenWidth()) + " " + std::to_string(app->ScreenHeight()));
        else if (name == "fullscreen") Say(std::string("state fullscreen ") + (fullscreen ? "1" : "0"));
        else if (name == "families" || name == "persons" || name == "family") {
            const std::vector<std::string> lines = name == "families" ? family_screens::DescribeFamilies()
                                                   : name == "persons" ? family_screens::DescribePersons()
                                                                       : family_screens::DescribeLotFamily(app->CurrentLot());
            for (const std::string& line : lines) Say(line);
        }
        else if (const std::string game = TovaGameState(*app, name); !game.empty()) Say("state " + name + " " + game);
        else Say("state " + name + " unknown");
    };
    player.SetPrinter(printState);
    // A box answered at once stays drawn until the script's next input.
    player.SetBeforeInput([] {
        if (cTovaApp* app = cTovaApp::Get()) app->DismissAnsweredBox();
    });
    player.SetExtraHandler([sound = offlineSound.get()](const InputStep& s, InputScriptPlayer& p) {
        if (s.text == "ticks") p.AddFrames(std::stoi(s.words[0]));
        else if (s.text == "answer") {
            // Takes no frame of its own: it waits with the prints before it,
            // so the game does not move between them and the question.
            const int32_t answer = std::stoi(s.words[0]);
            p.AddPrint([answer] {
                if (cTovaDialogShell::AnswerOpenDialog(answer)) return;
                if (cTovaApp* app = cTovaApp::Get()) app->SetNextAnswer(answer);
            });
        } else if (s.text == "run") {
            const int line = s.line;
            const bool day = s.words[0] == "day";
            const int32_t frames = day ? 200000 : std::stoi(s.words[0]);
            p.AddEvent([line, day, frames, sound] {
                if (!TovaRunUndrawn(frames, day, sound)) {
                    std::cerr << "script:" << line << (day ? ": day did not pass\n" : ": no game to play\n");
                    gTovaScriptFailed = true;
                    if (cGZFrameWork* framework = RZGetFramework()) framework->Quit(2);
                }
            });
        } else if (s.text == "console") {
            std::string line;
            for (const std::string& word : s.words) line += (line.empty() ? "" : " ") + word;
            p.AddEvent([line] { Say("console \"" + TypeConsoleLine(line) + "\""); });
        } else if (s.text == "movein") {
            // The family bin's choice: the neighbourhood waits for a lot to
            // move the family onto.
            const intptr_t family = std::stoi(s.words[0]);
            p.AddEvent([family] {
                if (cTovaApp* app = cTovaApp::Get(); app && app->NeighborhoodScreen())
                    app->NeighborhoodScreen()->OnCommand(cWinNeighborhood::kCodeMoveIn, family);
            });
        } else if (s.text == "close") {
            // The main window's close request, sent straight to the window
            // with the prints before it: the game saves the state they showed.
            p.AddPrint([] {
                if (cTovaApp* app = cTovaApp::Get(); app && app->Graphics())
                    app->Graphics()->GetMainWindow().WindowProc(platform::kMsgClose, 0, 0);
            });
        } else if (s.text == "tileclick" || s.text == "tilemove" || s.text == "tiledrag") {
            AddTileSteps(s, p);
        } else if (s.text == "hover") {
            // The pointer rests on the middle of a named window.
            const std::string name = s.words[0];
            p.AddEvent([name] {
                for (const auto& [named, win] : TovaNamedWindows())
                    if (named == name && gTovaScriptHost) {
                        const cRZRect& a = win->GetScreenArea();
                        gTovaScriptHost->SimulateMouseMove((a.left + a.right) / 2, (a.top + a.bottom) / 2);
                    }
            });
        } else if (s.text == "press") {
            const std::string name = s.words[0];
            p.AddClickAt([name] {
                for (const auto& [named, win] : TovaNamedWindows())
                    if (named == name) {
                        const cRZRect& a = win->GetScreenArea();
                        return std::make_pair((a.left + a.right) / 2, (a.top + a.bottom) / 2);
                    }
                // Live mode's pie menu while it shows: "pie<N>" its entries.
                for (const shell::PieMenuEntry& entry : TovaPieMenuEntries())
                    if (entry.name == name) return std::make_pair(entry.x, entry.y);
                return std::make_pair(-1, -1);
            });
        }
    });
    // The prints a script opens with show the game as start-up left it,
    // before its first frame runs.
    size_t leadingPrints = 0;
    while (leadingPrints < steps.size() && steps[leadingPrints].kind == InputStep::Print) ++leadingPrints;
    player.AddFrames(1);
    for (size_t i = leadingPrints; i < steps.size(); ++i) player.Add(steps[i]);

    // The script starts once start-up has finished, so the same script meets
    // the same screen however long the loading thread took.
    std::set<std::pair<std::string, const cGZWin*>> listed;
    bool arrowClockSet = false;
    std::unique_ptr<platform::Surface> lastFrame;
    std::unique_ptr<platform::Surface> introFrame;
    GZSetFrameClockHook([&] {
        cTovaApp* app = cTovaApp::Get();
        // The intro's latest frame, for --dump-intro.
        if (!dumpIntro.empty() && app && app->IsIntroPlaying())
            if (cGZGraphicSystemW95* graphics = app->Graphics(); graphics && graphics->GetPresenter())
                introFrame = graphics->GetPresenter()->Grab();
        if (!scripted) return;
        if (!app || app->IsStartingUp()) {
            platform::AdvanceManualClock(kTovaFrameMs);
            // Start-up's frames wait on the loading thread: a splash drawn
            // as fast as the processor allows only slows the loading down.
            if (app) app->WaitForLoading(kTovaStartupFrameWaitMs);
            return;
        }
        // Start-up took as many frames as the loading thread needed; the
        // arrow over the selected head turns with the script's own time, so
        // it stands alike in every run of a script.
        if (!arrowClockSet && app->Context() && app->Context()->houseViewer) {
            arrowClockSet = true;
            gTovaScriptEpoch = platform::TimeMs();
            app->Context()->houseViewer->SetHeadArrowClock([] { return platform::TimeMs() - gTovaScriptEpoch; });
        }
        // The sound engine's timers run on the same scripted clock.
        if (offlineSound) offlineSound->Advance(kTovaFrameMs);
        // Each named window is listed the first frame it shows: sub-panels
        // and dialogs appear as the script opens them.
        if (list)
            for (const auto& [named, win] : TovaNamedWindows())
                if (win->IsVisibleUpward() && listed.emplace(named, win).second) {
                    const cRZRect& a = win->GetScreenArea();
                    Say("window " + named + " " + std::to_string(a.left) + " " + std::to_string(a.top) + " " +
                        std::to_string(a.right) + " " + std::to_string(a.bottom));
                }
        if (leadingPrints > 0) {
            for (size_t i = 0; i < leadingPrints; ++i) printState(steps[i].text);
            leadingPrints = 0;
        }
        TovaWatchActions(*app);
        const bool wasFinished = player.Finished();
        player.OnFrame();
        // The frame the script's last step left on the screen: quitting
        // closes any dialog still open and draws the screen under it.
        if (!dump.empty() && !wasFinished && player.Finished() && !lastFrame)
            if (cGZGraphicSystemW95* graphics = app->Graphics(); graphics && graphics->GetPresenter())
                lastFrame = graphics->GetPresenter()->Grab();
    });
    host->SimulateActivation(true);

    // Dumped while the framework is still up: after the main loop, before
    // the services shut down.
    std::string dumpError;
    bool dumped = true;
    cTovaApp::SetAfterRun([&dump, &dumpError, &dumped, &lastFrame](cTovaApp& app) {
        if (dump.empty()) return;
        cGZGraphicSystemW95* graphics = app.Graphics();
        std::unique_ptr<platform::Surface> shown = std::move(lastFrame);
        if (!shown && graphics && graphics->GetPresenter()) shown = graphics->GetPresenter()->Grab();
        if (!shown || !platform::WritePngFile(dump, platform::ImageFromSurface(*shown), &dumpError)) dumped = false;
    });

    // Each object's dialog says what it asks as it opens.
    if (headless)
        cTovaDialogShell::SetAnnouncer([](const std::string& title, const std::vector<int32_t>& ids,
                                          const std::string& message) {
            std::string line = "dialog \"" + title + "\" buttons";
            for (const int32_t id : ids) line += " " + std::to_string(id);
            std::string said = message;
            std::replace(said.begin(), said.end(), '\n', ' ');
            Say(line + " message \"" + said + "\"");
        });
    cTovaApp::SetObjectErrorHook([](int32_t object, const std::string& text) {
        Say("error " + std::to_string(object) + " " + text);
    });
    const int result = FrameworkMain(commandLine);
    cTovaApp::SetObjectErrorHook(nullptr);
    cTovaDialogShell::SetAnnouncer(nullptr);
    tova::ScriptSoundPrints::Detach();
    cTovaApp::SetIntroHook(nullptr);
    tova::SoundStartup::SetDefaultTimerThread(nullptr);
    GZSetFrameClockHook(nullptr);
    gTovaScriptHost = nullptr;
    cTovaApp::SetAfterRun(nullptr);
    RZSetFrameWorkProviders({});
    if (!dumped) {
        std::cerr << "tova: cannot write " << dump << ": " << dumpError << "\n";
        return 1;
    }
    if (!dumpIntro.empty() && (!introFrame || !platform::WritePngFile(dumpIntro, platform::ImageFromSurface(*introFrame),
                                                                       &dumpError))) {
        std::cerr << "tova: no intro frame written to " << dumpIntro << (introFrame ? ": " + dumpError : "") << "\n";
        return 1;
    }
    return gTovaScriptFailed ? 2 : result;
}
