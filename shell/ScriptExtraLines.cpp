#include "shell/ScriptExtraLines.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/cGZFrameWork.h"
#include "gamedata/FrameClock.h"
#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewer.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/Clock.h"
#include "platform/FrameWatchdog.h"
#include "platform/HostWindow.h"
#include "platform/TerminationSignal.h"
#include "platform/WindowMessages.h"
#include "shell/CPState.h"
#include "shell/ConsoleCommands.h"
#include "shell/ScriptNamedWindows.h"
#include "shell/ScriptPrintNames.h"
#include "shell/ScriptSoundPrints.h"
#include "shell/ScriptedRun.h"
#include "shell/cDDDTovaView.h"
#include "shell/cShellFlatView.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaDialogShell.h"
#include "shell/iLotView.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/cXPerson.h"
#include "sound/cSoundServiceHost.h"
#include "ui/cGZMainWindowW95.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "ui/script/InputScriptPlayer.h"

namespace shell {
namespace {

bool IsWholeNumber(const std::string& word) {
    if (word.empty() || word.size() > 9) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

// A motive by the word a `motive` line names it with; -1 for another word.
int MotiveByName(const std::string& word) {
    static const std::pair<const char*, int> kNames[] = {
        {"energy", tova::kMotiveEnergy},   {"comfort", tova::kMotiveComfort}, {"hunger", tova::kMotiveHunger},
        {"hygiene", tova::kMotiveHygiene}, {"bladder", tova::kMotiveBladder}, {"social", tova::kMotiveSocial},
        {"fun", tova::kMotiveFun}};
    for (const auto& [name, index] : kNames)
        if (word == name) return index;
    return -1;
}

// A motive's value from -100 to 100, written with a sign or without.
bool IsMotiveValue(const std::string& word) {
    const bool sign = !word.empty() && word[0] == '-';
    return IsWholeNumber(word.substr(sign ? 1 : 0)) && std::stoi(word.substr(sign ? 1 : 0)) <= 100;
}

// A tile step's words: its coordinates, then optionally the storey.
bool TileWords(const std::vector<std::string>& words, size_t coordinates) {
    if (words.size() != coordinates && words.size() != coordinates + 1) return false;
    for (const std::string& word : words)
        if (!IsWholeNumber(word)) return false;
    return true;
}

// The screen point at a tile's centre: the installed lot view's, else the
// flat plan's; false without a lot there.
bool TilePoint(int32_t x, int32_t y, int32_t level, int32_t& sx, int32_t& sy) {
    if (shell::iLotView* view = shell::GetLotView()) {
        ScreenRect box;
        if (x < 0 || y < 0 || x > 127 || y > 127) return false;
        // Scripts name the lot's tiles.
        if (!shell::LotTileScreenRect(*view, tova::TileLocation::At(x, y, level), box)) return false;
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
void AddTileSteps(const InputStep& s, InputScriptPlayer& p, ScriptedRun& run) {
    std::vector<int32_t> n;
    for (const std::string& w : s.words) n.push_back(std::stoi(w));
    // An optional last number names the storey the tiles lie on.
    const size_t coordinates = s.text == "tiledrag" ? 4 : 2;
    const int32_t level = n.size() > coordinates ? n[coordinates] : 1;
    auto point = [line = s.line, &run](int32_t x, int32_t y, int32_t lvl, bool& ok) {
        int32_t sx = 0, sy = 0;
        ok = TilePoint(x, y, lvl, sx, sy);
        if (!ok) {
            std::cerr << "script:" << line << ": no tile " << x << " " << y << "\n";
            run.Fail();
            return std::make_pair(-1, -1);
        }
        return std::make_pair(sx, sy);
    };
    platform::HostWindow* host = &run.Host();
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


// What the lines before a run or a listen asked for happens before its
// frames, as the next drawn frame would do it: a click reaches its button's
// owner, and a lot chosen opens, so the run plays on it from its first frame.
void TakeTheLinesBefore() {
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->DeliverQueued();
    if (cTovaApp* app = cTovaApp::Get()) app->SettleScreens();
}

// Runs frames, each a frame's time on the scripted clock, without drawing
// them: `frames` of them, or with `untilNewDay` until the game day changes
// (false after `frames` frames without). The offline sound, if any, keeps
// pace with them.
bool RunUndrawn(int32_t frames, bool untilNewDay, ScriptedRun& run) {
    cSoundServiceHost* sound = run.OfflineSound();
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
        // Each undrawn frame is a frame to the watch on stuck frames.
        platform::NoteFrame();
        platform::AdvanceManualClock(ScriptedRun::kFrameMs);
        FrameClock::Global().TickAt(platform::TimeMs());
        app->State()->RunTimers(false);
        app->GameView()->Step();
        if (sound) sound->Advance(ScriptedRun::kFrameMs);
        run.WatchActions(*app);
        if (untilNewDay && sim.GetDayCount() != day) return true;
    }
    return !untilNewDay;
}

// `answer` and `close` take no frame of their own: they wait with the
// prints before them, so the game does not move between those and them.
void AddAnswerOrClose(const InputStep& s, InputScriptPlayer& p) {
    if (s.text == "answer") {
        const int32_t answer = std::stoi(s.words[0]);
        p.AddPrint([answer] {
            if (cTovaDialogShell::AnswerOpenDialog(answer)) return;
            if (cTovaApp* app = cTovaApp::Get()) app->SetNextAnswer(answer);
        });
        return;
    }
    // The main window's close request, sent straight to the window: the
    // game saves the state the prints showed.
    p.AddPrint([] {
        if (cTovaApp* app = cTovaApp::Get(); app && app->Graphics())
            app->Graphics()->GetMainWindow().WindowProc(platform::kMsgClose, 0, 0);
    });
}

// `run N` or `run day`: frames without drawing; no game to play, or a day
// that does not pass, ends the script with exit code 2.
void AddRun(const InputStep& s, InputScriptPlayer& p, ScriptedRun& run) {
    const int line = s.line;
    const bool day = s.words[0] == "day";
    const int32_t frames = day ? 200000 : std::stoi(s.words[0]);
    p.AddEvent([line, day, frames, &run] {
        TakeTheLinesBefore();
        if (!RunUndrawn(frames, day, run)) {
            std::cerr << "script:" << line << (day ? ": day did not pass\n" : ": no game to play\n");
            run.Fail();
        }
    });
}

// `listen N`: undrawn frames until the sound device has played N more
// seconds. In a window the game's clock follows the device's: a frame runs
// whenever the game has played less than the device, else the listen waits a
// frame's length, so the stretch heard holds as much of the game's time as of
// the device's however slowly the machine runs the frames. Without sound, or
// when the device stops playing (ten times the frames the seconds need), the
// script ends with exit code 2.
bool Listen(int32_t seconds, ScriptedRun& run) {
    uint64_t played = 0;
    uint32_t rate = 0;
    if (!tova::ScriptSoundPrints::PlayedFrames(played, rate) || rate == 0) return false;
    const uint64_t from = played, until = played + uint64_t(seconds) * rate;
    const int64_t watchdog = int64_t{seconds} * 1000 / ScriptedRun::kFrameMs * 10;
    uint64_t ran = 0;
    for (int64_t look = 0; look < watchdog; ++look) {
        if (!tova::ScriptSoundPrints::PlayedFrames(played, rate) || played >= until) return played >= until;
        const uint64_t heard = (played - from) * 1000 / rate / ScriptedRun::kFrameMs;
        if (run.OfflineSound() || ran <= heard) {
            if (!RunUndrawn(1, false, run)) return false;
            ++ran;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(ScriptedRun::kFrameMs));
        }
    }
    return false;
}

void AddListen(const InputStep& s, InputScriptPlayer& p, ScriptedRun& run) {
    const int line = s.line;
    const int32_t seconds = std::stoi(s.words[0]);
    p.AddEvent([line, seconds, &run] {
        TakeTheLinesBefore();
        if (!Listen(seconds, run)) {
            std::cerr << "script:" << line << ": no sound to listen to\n";
            run.Fail();
        }
    });
}

// `change NAME [MAX]`: frames until `print NAME` gives another value than
// the script's last `print NAME` (with none before, than as the line
// began): the funds button shows new funds once its flash's first phase is
// over, or at once in its second. None in MAX frames (1000) ends the script
// with exit code 2.
void AddChange(const InputStep& s, InputScriptPlayer& p, ScriptedRun& run) {
    const int line = s.line;
    const std::string name = s.words[0];
    const int32_t most = s.words.size() > 1 ? std::stoi(s.words[1]) : 1000;
    struct Watch {
        std::optional<std::string> first;
        int32_t frames = 0;
    };
    auto watch = std::make_shared<Watch>();
    p.AddWait([line, name, most, watch, &run] {
        const std::string now = run.PrintValue(name);
        if (!watch->first) watch->first = run.LastPrinted(name).value_or(now);
        if (now != *watch->first) return false;
        if (++watch->frames <= most) return true;
        std::cerr << "script:" << line << ": " << name << " did not change\n";
        run.Fail();
        return false;
    });
}

// `hover NAME` rests the pointer on the middle of a named window; `press
// NAME` clicks it, or live mode's pie menu entry "pie<N>" while it shows.
void AddHoverOrPress(const InputStep& s, InputScriptPlayer& p, ScriptedRun& run) {
    const std::string name = s.words[0];
    if (s.text == "hover") {
        p.AddEvent([name, &run] {
            for (const auto& [named, win] : ScriptNamedWindows())
                if (named == name) {
                    const cRZRect& a = win->GetScreenArea();
                    run.Host().SimulateMouseMove((a.left + a.right) / 2, (a.top + a.bottom) / 2);
                }
        });
        return;
    }
    p.AddClickAt([name] {
        for (const auto& [named, win] : ScriptNamedWindows())
            if (named == name) {
                const cRZRect& a = win->GetScreenArea();
                return std::make_pair((a.left + a.right) / 2, (a.top + a.bottom) / 2);
            }
        for (const PieMenuEntry& entry : ScriptPieMenuEntries())
            if (entry.name == name) return std::make_pair(entry.x, entry.y);
        return std::make_pair(-1, -1);
    });
}

}  // namespace

InputScriptVerbs ScriptExtraVerbs() {
    auto number = [](const char* expected) {
        return [expected](const std::vector<std::string>& w) { return w.size() == 1 && IsWholeNumber(w[0]) ? "" : expected; };
    };
    auto windowName = [](const std::vector<std::string>& w) { return w.size() == 1 ? "" : "expected a window name"; };
    return {
        {"ticks", number("expected N")},
        {"answer", number("expected ID")},
        {"press", windowName},
        {"hover", windowName},
        {"run", [](const std::vector<std::string>& w) {
             return w.size() == 1 && (w[0] == "day" || IsWholeNumber(w[0])) ? "" : "expected day or N";
         }},
        {"listen", number("expected N")},
        {"change", [](const std::vector<std::string>& w) {
             return !w.empty() && w.size() <= 2 && IsScriptPrintName(w[0]) && (w.size() == 1 || IsWholeNumber(w[1]))
                        ? ""
                        : "expected a print name [MAX]";
         }},
        {"console", [](const std::vector<std::string>& w) { return w.empty() ? "expected TEXT" : ""; }},
        {"close", [](const std::vector<std::string>& w) { return w.empty() ? "" : "expected nothing"; }},
        {"movein", number("expected FAMILY")},
        {"motive", [](const std::vector<std::string>& w) {
             return w.size() == 2 && MotiveByName(w[0]) >= 0 && IsMotiveValue(w[1]) ? "" : "expected NAME VALUE";
         }},
        {"tileclick", [](const std::vector<std::string>& w) { return TileWords(w, 2) ? "" : "expected X Y [LEVEL]"; }},
        {"tilemove", [](const std::vector<std::string>& w) { return TileWords(w, 2) ? "" : "expected X Y [LEVEL]"; }},
        {"tiledrag", [](const std::vector<std::string>& w) {
             return TileWords(w, 4) ? "" : "expected X0 Y0 X1 Y1 [LEVEL]";
         }},
    };
}

void AddScriptExtraLine(const InputStep& s, InputScriptPlayer& p, ScriptedRun& run) {
    if (s.text == "ticks") p.AddFrames(std::stoi(s.words[0]));
    else if (s.text == "answer" || s.text == "close") AddAnswerOrClose(s, p);
    else if (s.text == "run") AddRun(s, p, run);
    else if (s.text == "listen") AddListen(s, p, run);
    else if (s.text == "change") AddChange(s, p, run);
    else if (s.text == "console") {
        std::string line;
        for (const std::string& word : s.words) line += (line.empty() ? "" : " ") + word;
        p.AddEvent([line] { ScriptedRun::Say("console \"" + TypeConsoleLine(line) + "\""); });
    } else if (s.text == "motive") {
        // The selected person's motive set where the simulation keeps it, as
        // hours of play would have left it: its decay goes on from there.
        const int motive = MotiveByName(s.words[0]);
        const float value = static_cast<float>(std::stoi(s.words[1]));
        p.AddEvent([motive, value] {
            cTovaApp* app = cTovaApp::Get();
            tova::GlobalContext* context = app != nullptr ? app->Context() : nullptr;
            tova::ObjectModule* module =
                context != nullptr && context->houseViewer != nullptr ? context->houseViewer->Parts().module : nullptr;
            auto* person = module != nullptr ? dynamic_cast<tova::cXPerson*>(module->GetSelectedPerson()) : nullptr;
            if (person == nullptr) {
                ScriptedRun::Say("motive none");
                return;
            }
            *person->GetMotive(motive) = value;
        });
    } else if (s.text == "movein") {
        // The family bin's choice: the neighbourhood waits for a lot to
        // move the family onto.
        const intptr_t family = std::stoi(s.words[0]);
        p.AddEvent([family] {
            if (cTovaApp* app = cTovaApp::Get(); app && app->NeighborhoodScreen())
                app->NeighborhoodScreen()->OnCommand(cWinNeighborhood::kCodeMoveIn, family);
        });
    } else if (s.text == "tileclick" || s.text == "tilemove" || s.text == "tiledrag") {
        AddTileSteps(s, p, run);
    } else if (s.text == "hover" || s.text == "press") {
        AddHoverOrPress(s, p, run);
    }
}

}  // namespace shell
