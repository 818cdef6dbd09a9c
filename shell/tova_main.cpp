// tova: the game.
//
//   tova [game switches] [--headless] [--list] [--script FILE] [--dump OUT.png] [--dump-intro OUT.png]
//
// Runs in the data root (the working folder). The "--" words belong to this
// program and are taken off before the framework's command line is made;
// the scripted run (shell/ScriptedRun.h) takes them. docs/scripting.md
// describes the script's lines and what a headless run prints.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkMain.h"
#include "framework/cGZFrameWork.h"
#include "platform/FrameWatchdog.h"
#include "platform/HostWindow.h"
#include "platform/ProgramHelp.h"
#include "shell/ScriptedRun.h"
#include "shell/cTovaApp.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZFontSys.h"
#include "ui/graphics/cGZGraphicSystemW95.h"

namespace {

constexpr const char* kUsage =
    "usage: tova [game switches] [--headless] [--list] [--script FILE] [--dump OUT.png] [--dump-intro OUT.png]\n"
    "  game switches: -w (a window), -r1024x768, -lLANGUAGE, -nosound, -house:N, -skip_intro, -WORD VALUE (an option)\n"
    "  run it in a data root; docs/playing.md and docs/scripting.md say more\n";

int Usage(const std::string& why) {
    std::cerr << "tova: " << why << "\n" << kUsage;
    return 2;
}

// The "--" switches into `switches`, the game's own words into `game`;
// 0, or the exit code after the usage.
int ParseSwitches(int argc, char** argv, shell::ScriptedRun::Switches& switches, std::string& game) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") switches.headless = true;
        else if (a == "--list") switches.list = true;
        else if (a == "--script" || a == "--dump" || a == "--dump-intro") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return Usage(a + " needs a file");
            (a == "--script" ? switches.script : a == "--dump" ? switches.dump : switches.dumpIntro) = argv[++i];
        } else if (a.rfind("--", 0) == 0) return Usage("unknown argument '" + a + "'");
        else game += (game.empty() ? "" : " ") + a;
    }
    return 0;
}

// The window: in memory when headless, else a real one of the game's size.
std::unique_ptr<platform::HostWindow> MakeHost(const cRZCmdLine& commandLine, bool headless) {
    const bool large = commandLine.FindSwitch("r1024x768", nullptr, false);
    const platform::HostWindowOptions options{"Ziv Tova", large ? 1024 : 800, large ? 768 : 600,
                                              platform::WindowFrame::Caption};
    return platform::HostWindow::Open(options, headless, "tova");
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
    shell::ScriptedRun::Switches switches;
    std::string game;
    if (const int bad = ParseSwitches(argc, argv, switches, game)) return bad;
    // TOVA_FRAME_WATCHDOG_MS: a frame that takes longer ends the game with a
    // report (the real-window tests: a frozen game fails, never hangs).
    if (const char* bound = std::getenv("TOVA_FRAME_WATCHDOG_MS"); bound != nullptr && *bound != '\0')
        platform::WatchFrames(static_cast<uint32_t>(std::strtoul(bound, nullptr, 10)));
    std::vector<InputStep> steps;
    if (const int bad = shell::ScriptedRun::LoadScript(switches.script, steps)) return bad;
    if (switches.Scripted()) shell::ScriptedRun::StartClock();

    const cRZCmdLine commandLine(game.c_str());
    std::unique_ptr<platform::HostWindow> host = MakeHost(commandLine, switches.headless);
    if (!host) return 1;
    cTovaApp::SetHostWindow(host.get());
    cGZWinMgrW95 manager;
    const bool fullscreen = !commandLine.FindSwitch("w", nullptr, false);
    shell::ScriptedRun run(switches, std::move(steps), *host, fullscreen);

    cGZFrameWorkProviders providers;
    providers.createGraphicSystem = GZCreateGraphicSystem;
    providers.createSoundSystem = run.SoundSystemMaker();
    RZSetFrameWorkProviders(providers);
    cGZFontSys::RegisterProvider();
    manager.RegisterAsProvider();
    RZSetAppFactory([] { return new cTovaApp("Tova"); });
    RZSetAppDestroyer([](cGZApp* app) { delete app; });
    run.Install();

    const int result = FrameworkMain(commandLine);
    run.Uninstall();
    RZSetFrameWorkProviders({});
    return run.ExitCode(result);
}
