// gamewin: one game window on the game's main window (800 x 600, or
// 1024 x 768) over a grey ground, with the game's fonts and interface
// pictures from a data root, recording stand-ins for the engines, and the
// game's script player: one frame per input event on a manual clock, so a
// headless run and a run in a real window give the same pictures.
//
//   gamewin --data ROOT --window NAME [--lang N] [--mode N] [--tab NAME] [--page N] [--families N] [--r1024]
//           [--headless] [--script FILE] [--dump OUT.png] [--list]
//
// Prints `window NAME L T R B` for each named child (--list), `command CODE
// VALUE` for each command the window sends its owner, `state NAME VALUE`
// for `print NAME`; a bad script line prints `script:LINE: MESSAGE` and
// exits 2. Scripts take uidemo's lines plus `ticks N` and `press NAME`.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GameWinGround.h"
#include "GameWinPage.h"
#include "tools/devwindow/DevSwitches.h"
#include "tools/devwindow/DevWindow.h"
#include "gamedata/UIStrings.h"
#include "platform/Clock.h"
#include "platform/HostWindow.h"
#include "ui/cGZMainWindowW95.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZFontSys.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "ui/script/InputScriptPlayer.h"
#include "windows/cWinTextWrap.h"
#include "platform/ProgramHelp.h"

namespace {

// Length of one frame in milliseconds, as given to the script player.
constexpr uint32_t kGameWinFrameMs = 10;

// The number switches start at -1, meaning not given, except the language, which starts at 1. The
// page gets these values unchanged through its context.
struct GameWinOptions {
    std::string data, window, script, dump, tab;
    int32_t language = 1;
    int32_t mode = -1;
    int32_t page = -1;
    int32_t families = -1;
    bool large = false, headless = false, list = false;
};

void Say(const std::string& line) {
    // Each line is flushed at once, so a reader on a pipe sees it as it happens and it keeps its
    // place among the error messages.
    std::cout << line << "\n";
    std::cout.flush();
}

std::string GameWinUsage() {
    std::string names;
    for (const std::string& n : GameWinPageNames()) names += (names.empty() ? "" : "|") + n;
    return "usage: gamewin --data ROOT --window " + names +
           " [--lang N] [--mode N] [--tab NAME] [--page N] [--families N] [--r1024]\n"
           "               [--headless] [--script FILE] [--dump OUT.png] [--list]\n";
}

int Usage(const std::string& why) {
    std::cerr << "gamewin: " << why << "\n" << GameWinUsage();
    return 2;
}

bool IsGameWinNumber(const std::string& word) {
    // Nine digits at most: 999999999 fits a 32-bit int, so the later atoi cannot overflow. Empty
    // words and signs are refused too.
    if (word.empty() || word.size() > 9) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string DescribeArea(const cRZRect& a) {
    return std::to_string(a.left) + " " + std::to_string(a.top) + " " + std::to_string(a.right) + " " +
           std::to_string(a.bottom);
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(GameWinUsage().c_str());
    GameWinOptions o;
    // Each row holds the switch, then a target for a flag, a text or a number, then the words for
    // the value it expects. Only one of the three targets is set in a row. An empty result means
    // that all switches were read.
    const std::string problem = devwindow::ReadSwitches(argc, argv, {
        {"--headless", &o.headless}, {"--list", &o.list}, {"--r1024", &o.large},
        {"--data", nullptr, &o.data, nullptr, "a folder"}, {"--window", nullptr, &o.window, nullptr, "a name"},
        {"--script", nullptr, &o.script, nullptr, "a file"}, {"--tab", nullptr, &o.tab, nullptr, "a name"},
        {"--dump", nullptr, &o.dump, nullptr, "a file"}, {"--page", nullptr, nullptr, &o.page, "a number"},
        {"--families", nullptr, nullptr, &o.families, "a number"}, {"--lang", nullptr, nullptr, &o.language, "a number"},
        {"--mode", nullptr, nullptr, &o.mode, "a number"},
    });
    if (!problem.empty()) return Usage(problem);
    if (o.data.empty()) return Usage("--data is needed");
    // The page is made, and the script read, before a host window opens, so a wrong name or a bad
    // script line ends the run without one.
    std::unique_ptr<GameWinPage> page = MakeGameWinPage(o.window);
    if (!page) return Usage("unknown window '" + o.window + "'");

    std::vector<InputStep> steps;
    // Each check returns an empty string for good arguments and otherwise the message to show. The
    // handler further down relies on this when it reads words[0] without testing.
    const InputScriptVerbs verbs = {
        {"ticks", [](const std::vector<std::string>& w) { return w.size() == 1 && IsGameWinNumber(w[0]) ? "" : "expected N"; }},
        {"press", [](const std::vector<std::string>& w) { return w.size() == 1 ? "" : "expected a window name"; }},
    };
    if (const int bad = ReadInputScriptFile(o.script, "gamewin", steps, verbs)) return bad;

    const int32_t width = o.large ? 1024 : 800, height = o.large ? 768 : 600;
    cGZGraphicSystem::SetRequestedMode(width, height, 16);
    cGZGraphicSystem::SetWindowed(true);
    // The clock is switched to manual and set forward before the window opens, so each run begins
    // at the same time and moves on only when told to.
    platform::SetManualClock(true);
    platform::AdvanceManualClock(1000);

    const platform::HostWindowOptions hostOptions{"gamewin", width, height, platform::WindowFrame::Caption};
    std::unique_ptr<platform::HostWindow> host = platform::HostWindow::Open(hostOptions, o.headless, "gamewin");
    if (!host) return 1;

    tova::SetUIDirectory(o.data + "/GameData");
    // The lambda reads the language from o at each call, so o must outlive the images and the
    // fonts, as it does by being declared first.
    cGZResourceImages images(o.data + "/UIGraphics/", [&o] { return o.language; });
    images.LoadScripts();
    GZSetResourceImages(&images);
    cGZFontSys fonts([&o] { return static_cast<uint32_t>(o.language); });
    fonts.Init();
    fonts.SetFontFolder(cRZString(o.data + "/UIGraphics/Fonts/"));
    GZSetFontSys(&fonts);
    cIGZFont* font = fonts.GetFont({5, 12, 0, 0});
    if (!font) {
        std::cerr << "gamewin: no font in " << o.data << "/UIGraphics/Fonts\n";
        // The global pointers refer to locals of main, so they are cleared before this early
        // return destroys the objects.
        GZSetFontSys(nullptr);
        GZSetResourceImages(nullptr);
        return 1;
    }
    windows::cWinTextWrap::SetDefaultFont(font);
    GetWinCtrlMgr()->Init();
    int result = 0;
    {
        // The inner block destroys the stage before the page, the control manager, the fonts and
        // the pictures are taken down below.
        devwindow::WindowStage stage(*host, "gamewin");
        if (!stage.Start()) {
            result = 1;
        } else {
            cGZMainWindowW95& main = stage.Graphics().GetMainWindow();
            main.SetLanguageIndex(o.language);
            main.SetText(cRZString("gamewin"));
            main.SetFlag(kGZWinVisible, true);
            auto* ground = new GameWinGround(*page, Say);
            ground->SetArea(0, 0, width, height);
            main.AddChild(ground);
            ground->Init();
            ground->Show();
            const GameWinContext context{o.data, font, width, height, o.language, o.tab, o.mode, o.page, o.families};
            std::string error;
            // A failed Build only sets the result, so the run still goes through the whole
            // clean-up at the end.
            if (!page->Build(*ground, context, error)) {
                std::cerr << "gamewin: " << error << "\n";
                result = 1;
            } else {
                if (cGZWin* focus = page->Focus()) stage.Manager().SetFocus(focus);
                // The dispatcher is in place before the activation below, so messages queued by it
                // can reach the main window.
                stage.Framework().SetMessageDispatcher([&main](const platform::QueuedMessage& m) { main.Dispatch(m); });
                host->SimulateActivation(true);
                // Listed after Build, when the windows have their areas; names without a window
                // are left out.
                if (o.list)
                    for (const auto& [name, w] : page->Named())
                        if (w != nullptr) Say("window " + name + " " + DescribeArea(w->GetScreenArea()));
                InputScriptPlayer player(*host, kGameWinFrameMs);
                player.SetPrinter([&page](const std::string& name) {
                    const std::string state = page->State(name);
                    Say("state " + name + " " + (state.empty() ? "unknown" : state));
                });
                player.SetExtraHandler([&page](const InputStep& s, InputScriptPlayer& p) {
                    // "ticks 5" adds five frames with no input.
                    if (s.text == "ticks") p.AddFrames(std::atoi(s.words[0].c_str()));
                    else if (s.text == "press") {
                        const std::string name = s.words[0];
                        // The position is worked out when the player calls this, not when the step
                        // is queued, so a window that has moved by then is hit where it stands.
                        // The name is copied because the step's own text need not last that long.
                        // An area of 180 180 620 420 gives the point 400, 300; an unknown name
                        // gives -1, -1.
                        p.AddClickAt([&page, name] {
                            auto it = page->Named().find(name);
                            if (it == page->Named().end() || it->second == nullptr) return std::make_pair(-1, -1);
                            const cRZRect& a = it->second->GetScreenArea();
                            return std::make_pair((a.left + a.right) / 2, (a.top + a.bottom) / 2);
                        });
                    }
                });
                // One frame comes before the first script step, so even an empty script has a
                // frame behind its dump.
                player.AddFrames(1);
                for (const InputStep& s : steps) player.Add(s);
                stage.Run(player);
                // The dump has to be taken while the stage still exists. If it fails, the exit
                // code becomes 1.
                if (!o.dump.empty() && !stage.Dump(o.dump)) result = 1;
            }
        }
    }
    // The order matters here: the page goes first, the text wrap forgets the default font before
    // that font is released, and the font is released before its system shuts down. The global
    // pointers are cleared while the objects they refer to still exist.
    page.reset();
    GetWinCtrlMgr()->Shutdown();
    windows::cWinTextWrap::SetDefaultFont(nullptr);
    fonts.ReleaseFont(font);
    GZSetFontSys(nullptr);
    fonts.Shutdown();
    GZSetResourceImages(nullptr);
    return result;
}
