/*
 * Turns a print name into the text a script prints, by asking a chain of helpers in a fixed order
 * until one gives a non-empty string. The empty string is the shared answer for "not my name" or
 * "no value now", so a helper that wants to end the search has to give some text, such as "0", "-"
 * or "none". The order matters where two helpers know one name: "speed" and "funds" are taken from
 * the view control first, then from the panel state or the simulator. The helpers keep nothing
 * between calls and read the live game each time, so many of them test for parts that may not
 * exist yet.
 */
#include "shell/ScriptGamePrints.h"

#include <cstdio>
#include <optional>

#include "gamedata/GlobalContext.h"
#include "gamedata/HouseStateHash.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/FileSystem.h"
#include "platform/ProcessMemory.h"
#include "shell/CPState.h"
#include "shell/LiveModeReport.h"
#include "shell/LiveScriptPrints.h"
#include "shell/MemoryReports.h"
#include "shell/ResidentsWatch.h"
#include "shell/ScriptPrintsBalloon.h"
#include "shell/ScriptPrintsFriends.h"
#include "shell/ScriptPrintsModal.h"
#include "shell/ScriptPrintsPeopleHost.h"
#include "shell/ScriptPrintsRedraw.h"
#include "shell/ScriptPrintsToolTip.h"
#include "shell/ScriptPrintsView.h"
#include "shell/ScriptSoundPrints.h"
#include "shell/WorkScriptPrints.h"
#include "shell/BuildScriptPrints.h"
#include "shell/cControlPanelHost.h"
#include "shell/cDDDTovaView.h"
#include "shell/cEventLog.h"
#include "shell/cOptionsMgr.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaConsoleHost.h"
#include "shell/cTovaSubPanels.h"
#include "shell/cTovaViewGame.h"
#include "shell/iShellSound.h"
#include "shell/cTovaPopupMenuHost.h"
#include "ui/controls/cGZWinPopupMenu.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/PersonPopup.h"
#include "sound/cIGZSnd.h"
#include "sound/cGZSndSys.h"
#include "sound/cSoundPlayer.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "windows/PopupTexts.h"
#include "windows/cWinArch.h"
#include "windows/cWinBudgetDlg.h"
#include "windows/cWinCredits.h"
#include "windows/cWinMemView.h"
#include "windows/cWinPeople.h"
#include "windows/cWinPictureInPicture.h"
#include "windows/cWinScrapbook.h"
#include "windows/cWinTileInfo.h"
#include "windows/cTutorialIcon.h"
#include "windows/cWinViewControl.h"

namespace shell {
namespace {

// "1 N": the sound player is up and N of its interface sounds are
// registered with the control manager under a file that exists; "0 0"
// without a player.
std::string SoundPrint(tova::GlobalContext* context) {
    // The player, its initialisation and the sound system are all needed; if one is missing the
    // print is "0 0", which is still an answer and ends the search.
    tova::cSoundPlayer* player = context != nullptr ? context->soundPlayer : nullptr;
    cGZSndSys* system = cGZSndSys::Current();
    if (!player || !player->IsInitialised() || !system) return "0 0";
    // Counts table entries, not distinct files, so two entries that lead to the same sound count
    // twice.
    int resolved = 0;
    for (const tova::cSoundPlayer::UISound& entry : tova::cSoundPlayer::kUISounds) {
        // The handle the control manager holds for a sound kind serves as the sound system's id.
        // Zero means nothing is registered, so it is not looked up.
        const intptr_t handle = GetWinCtrlMgr()->GetHandle(entry.kind);
        cIGZSnd* sound = handle != 0 ? system->FindSound(static_cast<uint32_t>(handle)) : nullptr;
        // The file name is tested for null before it reaches the file check, and an entry counts
        // only when the file is there too.
        if (sound && sound->GetFileName() && platform::FileExists(sound->GetFileName())) ++resolved;
    }
    // "1 0" therefore differs from "0 0": the player is up, but none of its entries led to a file.
    return "1 " + std::to_string(resolved);
}

// The lot, the other print tables' names, the sound and the engines'
// settings, the neighbourhood screen's mode and the object errors.
std::string EnginePrint(cTovaApp& app, const std::string& name) {
    // A null context gives a null simulator, so the branches below need to test only the
    // simulator.
    tova::GlobalContext* context = app.Context();
    tova::cSimulator* sim = context != nullptr ? context->simulator : nullptr;
    if (name == "lot") return std::to_string(app.CurrentLot());
    // These three tables use the empty string for "not mine", so the first with any text wins and
    // the order decides if two know the same name.
    if (std::string live = shell::LiveScriptPrint(app, name); !live.empty()) return live;
    if (std::string work = shell::WorkScriptPrint(app, name); !work.empty()) return work;
    if (std::string build = shell::BuildScriptPrint(app, name); !build.empty()) return build;
    // From here to the people's host the tables return an optional. A filled one ends this
    // function even when its text is empty, but ScriptGamePrint then reads that empty text as no
    // answer and goes on to the next helper.
    if (std::optional<std::string> view = shell::DescribeViewPrint(name)) return *view;
    if (std::optional<std::string> modal = shell::DescribeModalPrint(name)) return *modal;
    if (std::optional<std::string> tip = shell::DescribeToolTipPrint(app.GameView(), name)) return *tip;
    if (std::optional<std::string> redraw = shell::DescribeRedrawPrint(app, name)) return *redraw;
    if (std::optional<std::string> balloon = shell::DescribeBalloonPrint(name)) return *balloon;
    if (std::optional<std::string> people = shell::DescribePeopleHostPrint(name)) return *people;
    // Without a panel host or view control a null pointer is passed on, so the describing function
    // chooses the text for that case.
    if (name == "friends") {
        const windows::cWinViewControl* control = app.PanelHost() != nullptr ? app.PanelHost()->ViewControl() : nullptr;
        return shell::DescribeFriendsPrint(control != nullptr ? &control->GetShownFriends() : nullptr);
    }
    if (name == "sound") return SoundPrint(context);
    if (std::string heard = tova::ScriptSoundPrints::Print(name); !heard.empty()) return heard;
    if (name == "loadmusic") return app.IsLoadMusicPlaying() ? "1" : "0";
    // What the engines took from the options: the lot's free-will global, the sound's three volume steps.
    if (name == "freewill") return sim != nullptr ? std::to_string(sim->GetGlobal(tova::kSimFreeWill)) : "-";
    if (name == "speed3d") return std::to_string(app.Speed3D());
    // "-" stands for no shell sound. It is not empty, so it can't be mistaken for an unknown name;
    // otherwise the steps come in the order effects, music, voice.
    if (name == "volumes") {
        tova::iShellSound* sound = tova::GetShellSound();
        if (sound == nullptr) return "-";
        return std::to_string(sound->GetVolume(tova::iShellSound::kEffects)) + " " +
               std::to_string(sound->GetVolume(tova::iShellSound::kMusic)) + " " +
               std::to_string(sound->GetVolume(tova::iShellSound::kVoice));
    }
    // Off the neighbourhood screen this falls through, and as no helper further down knows "nhood"
    // the print ends up empty.
    if (name == "nhood" && app.NeighborhoodScreen()) return "mode " + std::to_string(app.NeighborhoodScreen()->GetMode());
    if (name == "errors") return std::to_string(app.ObjectErrors());
    return "";
}

// The process's memory, the windows over the game and the console's values.
std::string WindowPrint(cTovaApp& app, const std::string& name) {
    if (name == "memory") {
        // Working set and committed memory, in KB.
        const auto counters = platform::ReadMemoryCounters(platform::LiveProcessMemory());
        // Filled by the summing call below, which is made only when the counters could be read; a
        // failure of either gives "0 0".
        uint64_t data = 0, code = 0;
        if (!counters || !shell::SumCommittedMemory(data, code)) return "0 0";
        // The two sums are added before the division, so rounding down happens once: 1000 and 1000
        // bytes give 1, where dividing each first would give 0.
        return std::to_string(counters->workingSet / 1024) + " " + std::to_string((data + code) / 1024);
    }
    if (name == "eventlog" && app.GameView()) {
        // Either log may be null and then counts as hidden, so the result has two digits whenever
        // there is a game view: "1 0" is the first shown and the second not.
        const cEventLog* first = app.GameView()->GetEventLog();
        const cEventLog* second = app.GameView()->GetSecondEventLog();
        return std::string(first != nullptr && first->IsVisibleUpward() ? "1" : "0") +
               (second != nullptr && second->IsVisibleUpward() ? " 1" : " 0");
    }
    // Tells whether the credits window exists, with no test of its visibility, unlike the windows
    // below.
    if (name == "credits") return windows::cWinCredits::Current() != nullptr ? "1" : "0";
    // Has to stand before the general "cheat " branch, which would otherwise take this name
    // whenever there is a console host. Without a neighbourhood screen the name does go there.
    if (name == "cheat stream_fps" && app.NeighborhoodScreen()) {
        char fps[32];
        std::snprintf(fps, sizeof fps, "%.2f", static_cast<double>(app.NeighborhoodScreen()->GetStreamFps()));
        return fps;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix is 6 characters long, so "cheat abc" passes "abc" to the console host.
    if (name.rfind("cheat ", 0) == 0 && app.ConsoleHost()) return app.ConsoleHost()->Describe(name.substr(6));
    // "option WORD": the options record's value for an option word.
    if (name.rfind("option ", 0) == 0) {
        // The prefix "option " is 7 characters long. A word the options don't know gives the empty
        // string, and the later helpers are asked in turn.
        int32_t value = 0;
        return tova::GetOptions().GetWordValue(name.substr(7), value) ? std::to_string(value) : "";
    }
    // The inset: shown, its object (-1 none), its left and top, its size.
    if (name == "pip" && app.GameView() != nullptr && app.GameView()->GetPictureInPicture() != nullptr) {
        const windows::cWinPictureInPicture& pip = *app.GameView()->GetPictureInPicture();
        const cRZRect area = pip.GetArea();
        // Five values: a shown inset with object 12 at left 10 and top 20, 160 wide, prints "1 12
        // 10 20 160".
        return std::string(pip.IsInsetShown() ? "1 " : "0 ") + std::to_string(pip.GetObject()) + " " +
               std::to_string(area.left) + " " + std::to_string(area.top) + " " + std::to_string(pip.Width());
    }
    // The conditional takes the whole test before it, so a missing window and a hidden one both
    // print "0".
    if (name == "memview") return app.MemView() != nullptr && app.MemView()->IsVisibleUpward() ? "1" : "0";
    if (name == "consoleline" && app.Graphics() != nullptr) {
        const cGZWin* line = app.Graphics()->GetMainWindow().GetConsoleEdit();
        // The quotes keep an open but empty line apart from "none", and keep its text from being
        // the empty string that would send the search onward.
        return line != nullptr && line->IsVisibleUpward() ? "\"" + std::string(line->GetText().c_str()) + "\"" : "none";
    }
    if (name == "popupmenu") {
        const cGZWinPopupMenu* menu = cTovaPopupMenuHost::Showing();
        if (menu == nullptr || !menu->IsVisibleUpward()) return "none";
        const cRZRect& a = menu->GetScreenArea();
        std::string text = std::to_string(a.left) + " " + std::to_string(a.top) + " " + std::to_string(a.right) + " " +
                           std::to_string(a.bottom);
        // Each row is quoted because its text may hold spaces. A menu with two rows could print:
        // 100 50 200 90 "Sit here" "Talk".
        for (int32_t row = 0; row < menu->GetRowCount(); ++row) text += " \"" + menu->GetRowText(row) + "\"";
        return text;
    }
    if (name == "tileinfo") {
        windows::cWinTileInfo* info = app.ViewGame() != nullptr ? app.ViewGame()->TileInfo() : nullptr;
        if (info == nullptr || !info->IsVisibleUpward()) return "none";
        const std::string& report = info->GetReport();
        // Only the first line of the report is printed. Without a line break the search gives npos
        // and the whole report is taken.
        return report.substr(0, report.find('\n'));
    }
    // With no icon at all the name falls through and prints nothing, while an icon that is there
    // but hidden prints "0".
    if (name == "tutorialicon" && app.TutorialIcon())
        return app.TutorialIcon()->IsVisibleUpward() ? "1" : "0";
    return "";
}

// The control panel, its sub-panels and the people's pop-up.
std::string PanelPrint(cTovaApp& app, const std::string& name) {
    shell::CPState* state = app.State();
    // The panel and what its view control shows.
    if (shell::cControlPanelHost* host = app.PanelHost()) {
        if (name == "panel") return host->Describe();
        if (const windows::cWinViewControl* control = host->ViewControl()) {
            if (name == "speed") {
                // A pressed button of 0 means none to go by, so the state's speed is used, and 0
                // if there is no state. Pressed 2 with state 1 gives 2; pressed 0 with state 3
                // gives 3. As the text is never empty, StatePrint's own "speed" is reached only
                // without a panel host or view control.
                const int32_t pressed = control->GetPressedSpeed();
                return std::to_string(pressed != 0 ? pressed : state != nullptr ? state->GetSpeed() : 0);
            }
            // While the control shows no text yet, the name is left for LotPrint, which formats
            // the simulator's funds.
            if (name == "funds" && !control->GetShownFunds().empty()) return control->GetShownFunds();
        }
    }
    if (name == "buy" && app.SubPanels()) return app.SubPanels()->DescribeBuy();
    if (name == "paneldialog") {
        if (app.PanelDialog() == nullptr) return "none";
        // The kind of dialog is found by its type. "help" is what remains when it is neither the
        // budget nor the scrapbook, so a further kind of dialog would need its own test before
        // that.
        if (dynamic_cast<windows::cWinBudgetDlg*>(app.PanelDialog()) != nullptr) return "budget";
        return dynamic_cast<windows::cWinScrapbook*>(app.PanelDialog()) != nullptr ? "album" : "help";
    }
    // Live mode: the family button of the selected person (-1 none).
    if (windows::cWinPeople* people = app.SubPanels() ? app.SubPanels()->GetPeople() : nullptr;
        people && name == "face")
        return std::to_string(people->GetSelectedButton());
    // The name is tested along with the panel, so without a people panel "pie" falls through
    // instead of using a null pointer.
    if (windows::cWinPeople* people = app.SubPanels() ? app.SubPanels()->GetPeople() : nullptr;
        people && name == "pie")
        return shell::DescribePieMenu(*people);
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
    return "";
}

// The control panel's state: mode, storey, view, speed, selected person.
std::string StatePrint(shell::CPState* state, const std::string& name) {
    // Without a state all these names give the empty string, and the search goes on to the lot.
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
    return "";
}

// The lot's simulation: funds, clock, ticks, objects, the selected person,
// and the hash over the lot's state as a save writes it.
std::string LotPrint(tova::GlobalContext* context, cTovaApp& app, const std::string& name) {
    tova::cSimulator* sim = context != nullptr ? context->simulator : nullptr;
    if (sim != nullptr) {
        // Before the view control shows them, the funds as it would.
        if (name == "funds") return windows::FormatMoneyText(sim->GetFunds(), app.GetLanguage());
        // The hour and minute are padded to two digits and the day is not: day 3 at 7 hours and 5
        // minutes prints "3 07:05".
        if (name == "clock") {
            char text[32];
            std::snprintf(text, sizeof text, "%d %02d:%02d", sim->GetDayCount(), sim->GetGlobal(tova::kSimHour),
                          sim->GetGlobal(tova::kSimMinute));
            return text;
        }
        // The ticks the lot's clock has run: two game seconds each.
        if (name == "simticks") return std::to_string(sim->GetTickCount());
        // A simulator without an object module prints "0", while the five names below fall through
        // in that case.
        if (name == "objects")
            return std::to_string(sim->GetObjectModule() != nullptr ? sim->GetObjectModule()->ObjectCount() : 0);
        // This and the next four names describe the selected person from the object module, so
        // each tests the module before using it.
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
    // Stands outside the simulator's block because the hash needs only the context and its house.
    // If hashing fails the value is dropped and the print is empty.
    uint64_t hash = 0;
    if (name == "hash" && context != nullptr && context->house != nullptr && tova::HashHouseState(*context->house, hash)) {
        // Sixteen hex digits and the terminator fit in 24 characters. The width is fixed with
        // leading zeros, so 255 prints as 00000000000000ff and hashes can be compared as text.
        char text[24];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }
    return "";
}

}  // namespace

std::string ScriptGamePrint(cTovaApp& app, const std::string& name, const LiveActionWatch& actions,
                            const ResidentsWatch& residents) {
    // Each result lives only inside its own test, and an empty one moves on to the next helper.
    // Moving a line changes which source wins for a name that two helpers know.
    if (std::string value = EnginePrint(app, name); !value.empty()) return value;
    if (std::string value = WindowPrint(app, name); !value.empty()) return value;
    if (std::string value = PanelPrint(app, name); !value.empty()) return value;
    // The two watches belong to the caller and are only read here. Their text is returned as it
    // is, so an empty description ends the search.
    if (name == "actions") return actions.Describe();
    if (name == "residents") return residents.Describe();
    if (std::string value = StatePrint(app.State(), name); !value.empty()) return value;
    // The last source, so its empty string becomes the final answer for a name nobody could fill.
    return LotPrint(app.Context(), app, name);
}

}  // namespace shell
