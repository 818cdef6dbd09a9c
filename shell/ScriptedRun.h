// `tova`'s scripted run: the script host. It reads and checks the script,
// prints the start-up steps, boxes, dialogs and object errors of a headless
// run, answers the script's prints from the print table, plays its lines
// (the game's own ones through ScriptExtraLines), keeps the scripted frame
// clock and dumps the last frame, or the intro's, when the run ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/LiveModeReport.h"
#include "shell/ResidentsWatch.h"
#include "ui/script/InputScript.h"
#include "ui/script/InputScriptPlayer.h"

class cGZWin;
class cIGZSystemService;
class cSoundServiceHost;
class cTovaApp;
namespace platform {
class HostWindow;
class Surface;
}  // namespace platform

namespace shell {

class ScriptedRun {
public:
    // A frame's time on the scripted clock.
    static constexpr uint32_t kFrameMs = 10;

    // The program's own "--" switches.
    struct Switches {
        bool headless = false;
        bool list = false;
        std::string script, dump, dumpIntro;
        // Headless or with a script, the run keeps to a clock of its own, so
        // both give the same pictures.
        bool Scripted() const { return headless || !script.empty(); }
    };

    // Reads and checks the script's lines (none without a script): 0, or
    // the exit code after the message on standard error.
    static int LoadScript(const std::string& path, std::vector<InputStep>& steps);
    // The scripted clock, from the run's start.
    static void StartClock();
    // One line on standard output, at once.
    static void Say(const std::string& line);

    ScriptedRun(const Switches& switches, std::vector<InputStep> steps, platform::HostWindow& host, bool fullscreen);
    ~ScriptedRun();
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // What makes the framework's sound service: headless, one mixing into
    // an offline sink on the scripted clock.
    std::function<cIGZSystemService*()> SoundSystemMaker();
    // Hooks the run into the game before the framework's main routine.
    void Install();
    // Takes the hooks back after it.
    void Uninstall();
    // The program's exit code, given the framework's: 1 when a dump could
    // not be written, 2 when the script failed.
    int ExitCode(int result);

    platform::HostWindow& Host() { return mHost; }
    cSoundServiceHost* OfflineSound() { return mpOfflineSound.get(); }
    // A line that cannot be played: the game ends with exit code 2.
    void Fail();
    // What `print NAME` gives of the game now ("unknown" for none), and
    // what the script's last `print NAME` gave (none before it).
    std::string PrintValue(const std::string& name);
    std::optional<std::string> LastPrinted(const std::string& name) const;
    // The actions people start and how the residents live, watched frame by frame.
    void WatchActions(cTovaApp& app);

private:
    void InstallDisplay();
    void InstallPlayer();
    void PrintState(const std::string& name);
    void OnFrame();
    void ListNewWindows();
    void DumpAfterRun(cTovaApp& app);

    Switches mSwitches;
    std::vector<InputStep> mSteps;
    platform::HostWindow& mHost;
    bool mbFullscreen;
    bool mbFailed = false;
    LiveActionWatch mActions;
    ResidentsWatch mResidents;
    std::map<std::string, std::string> mLastPrinted;
    std::unique_ptr<cSoundServiceHost> mpOfflineSound;
    InputScriptPlayer mPlayer;
    // The prints a script opens with, shown before its first frame runs.
    size_t mnLeadingPrints = 0;
    std::set<std::pair<std::string, const cGZWin*>> mListed;
    bool mbArrowClockSet = false;
    std::unique_ptr<platform::Surface> mpLastFrame;
    std::unique_ptr<platform::Surface> mpIntroFrame;
    std::string mDumpError;
    bool mbDumped = true;
};

}  // namespace shell
