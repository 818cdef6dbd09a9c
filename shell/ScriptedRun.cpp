#include "shell/ScriptedRun.h"

#include <algorithm>
#include <iostream>

#include "framework/cGZFrameWork.h"
#include "gamedata/FrameClock.h"
#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewer.h"
#include "neighborhood/FamilyScreenServices.h"
#include "platform/Clock.h"
#include "platform/HostWindow.h"
#include "platform/PngFile.h"
#include "platform/Presenter.h"
#include "shell/ScriptExtraLines.h"
#include "shell/ScriptGamePrints.h"
#include "shell/ScriptNamedWindows.h"
#include "shell/ScriptPrintNames.h"
#include "shell/ScriptSoundPrints.h"
#include "shell/ShellPaths.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaDialogShell.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "sound/SoundStartup.h"
#include "sound/cSoundServiceHost.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZGraphicSystemW95.h"

namespace shell {
namespace {

// The longest a scripted start-up frame waits for the loading thread.
constexpr uint32_t kStartupFrameWaitMs = 50;
// The clock reading at which the script took over from start-up.
uint32_t gScriptEpoch = 0;

std::string StepCodeText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

}  // namespace

void ScriptedRun::Say(const std::string& line) {
    std::cout << line << "\n";
    std::cout.flush();
}

int ScriptedRun::LoadScript(const std::string& path, std::vector<InputStep>& steps) {
    if (const int bad = ReadInputScriptFile(path, "tova", steps, ScriptExtraVerbs())) return bad;
    for (const InputStep& step : steps)
        if (step.kind == InputStep::Print && !IsScriptPrintName(step.text)) {
            std::cerr << "script:" << step.line << ": unknown print name '" << step.text << "'\n";
            return 2;
        }
    return 0;
}

void ScriptedRun::StartClock() {
    platform::SetManualClock(true);
    platform::AdvanceManualClock(1000);
}

ScriptedRun::ScriptedRun(const Switches& switches, std::vector<InputStep> steps, platform::HostWindow& host,
                         bool fullscreen)
    : mSwitches(switches), mSteps(std::move(steps)), mHost(host), mbFullscreen(fullscreen),
      mpOfflineSound(switches.headless ? std::make_unique<cSoundServiceHost>(true, kFrameMs) : nullptr),
      mPlayer(host, kFrameMs) {}

ScriptedRun::~ScriptedRun() = default;

std::function<cIGZSystemService*()> ScriptedRun::SoundSystemMaker() {
    if (mpOfflineSound) return [this]() -> cIGZSystemService* { return mpOfflineSound->service.release(); };
    return []() -> cIGZSystemService* { return new cGZSndSys(); };
}

void ScriptedRun::Fail() {
    mbFailed = true;
    if (cGZFrameWork* framework = RZGetFramework()) framework->Quit(2);
}

void ScriptedRun::WatchActions(cTovaApp& app) {
    tova::cSimulator* sim = app.Context() != nullptr ? app.Context()->simulator : nullptr;
    mActions.Observe(sim != nullptr ? sim->GetObjectModule() : nullptr);
    mResidents.Observe(sim != nullptr ? sim->GetObjectModule() : nullptr, sim != nullptr ? sim->GetDayCount() : 0,
                       sim != nullptr ? sim->GetGlobal(tova::kSimHour) : 0);
}

// Headless, the start-up steps, boxes and pages print; boxes answer their
// first button, or an answer the script gave (a negative kind).
void ScriptedRun::InstallDisplay() {
    cTovaApp::Display display;
    if (mSwitches.headless) {
        display.step = [](uint32_t code, const char* text) { Say("step " + StepCodeText(code) + " " + text); };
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
}

// The program's print names; the game's values come from its print table.
std::string ScriptedRun::PrintValue(const std::string& name) {
    cTovaApp* app = cTovaApp::Get();
    const std::string value = app != nullptr ? ScriptGamePrint(*app, name, mActions, mResidents) : std::string();
    return value.empty() ? "unknown" : value;
}

std::optional<std::string> ScriptedRun::LastPrinted(const std::string& name) const {
    const auto found = mLastPrinted.find(name);
    return found != mLastPrinted.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

void ScriptedRun::PrintState(const std::string& name) {
    cTovaApp* app = cTovaApp::Get();
    if (!app) return;
    if (name == "language") Say("state language " + std::to_string(app->GetLanguage()));
    else if (name == "screen")
        Say("state screen " + std::to_string(app->ScreenWidth()) + " " + std::to_string(app->ScreenHeight()));
    else if (name == "fullscreen") Say(std::string("state fullscreen ") + (mbFullscreen ? "1" : "0"));
    else if (name == "families" || name == "persons" || name == "family") {
        const std::vector<std::string> lines = name == "families" ? family_screens::DescribeFamilies()
                                               : name == "persons" ? family_screens::DescribePersons()
                                                                   : family_screens::DescribeLotFamily(app->CurrentLot());
        for (const std::string& line : lines) Say(line);
    } else {
        const std::string value = PrintValue(name);
        mLastPrinted[name] = value;
        Say("state " + name + " " + value);
    }
}

void ScriptedRun::InstallPlayer() {
    mPlayer.SetPrinter([this](const std::string& name) { PrintState(name); });
    // A box answered at once stays drawn until the script's next input.
    mPlayer.SetBeforeInput([] {
        if (cTovaApp* app = cTovaApp::Get()) app->DismissAnsweredBox();
    });
    mPlayer.SetExtraHandler([this](const InputStep& s, InputScriptPlayer& p) { AddScriptExtraLine(s, p, *this); });
    while (mnLeadingPrints < mSteps.size() && mSteps[mnLeadingPrints].kind == InputStep::Print) ++mnLeadingPrints;
    mPlayer.AddFrames(1);
    for (size_t i = mnLeadingPrints; i < mSteps.size(); ++i) mPlayer.Add(mSteps[i]);
}

void ScriptedRun::Install() {
    InstallDisplay();
    if (mSwitches.Scripted()) tova::ScriptSoundPrints::Attach(mpOfflineSound.get());
    cTovaApp::SetIntroHook([](const std::string& path, int32_t width, int32_t height) {
        Say("intro \"" + path + "\" " + std::to_string(width) + " " + std::to_string(height));
    });
    if (mpOfflineSound) tova::SoundStartup::SetDefaultTimerThread(mpOfflineSound->TimerThread());
    InstallPlayer();
    GZSetFrameClockHook([this] { OnFrame(); });
    mHost.SimulateActivation(true);
    // Dumped while the framework is still up: after the main loop, before
    // the services shut down.
    cTovaApp::SetAfterRun([this](cTovaApp& app) { DumpAfterRun(app); });
    // Each object's dialog says what it asks as it opens.
    if (mSwitches.headless)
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
}

// Each named window is listed the first frame it shows: sub-panels and
// dialogs appear as the script opens them.
void ScriptedRun::ListNewWindows() {
    for (const auto& [named, win] : ScriptNamedWindows())
        if (win->IsVisibleUpward() && mListed.emplace(named, win).second) {
            const cRZRect& a = win->GetScreenArea();
            Say("window " + named + " " + std::to_string(a.left) + " " + std::to_string(a.top) + " " +
                std::to_string(a.right) + " " + std::to_string(a.bottom));
        }
}

// The script starts once start-up has finished, so the same script meets
// the same screen however long the loading thread took.
void ScriptedRun::OnFrame() {
    cTovaApp* app = cTovaApp::Get();
    // The intro's latest frame, for --dump-intro.
    if (!mSwitches.dumpIntro.empty() && app && app->IsIntroPlaying())
        if (cGZGraphicSystemW95* graphics = app->Graphics(); graphics && graphics->GetPresenter())
            mpIntroFrame = graphics->GetPresenter()->Grab();
    // A player's game keeps the frame clock on the real one, a frame at a
    // time: the frame-rate label, fades, flashes and the edge scroller run on it.
    if (!mSwitches.Scripted()) {
        FrameClock::Global().Tick();
        return;
    }
    if (!app || app->IsStartingUp()) {
        platform::AdvanceManualClock(kFrameMs);
        // Start-up's frames wait on the loading thread: a splash drawn
        // as fast as the processor allows only slows the loading down.
        if (app) app->WaitForLoading(kStartupFrameWaitMs);
        return;
    }
    // Start-up took as many frames as the loading thread needed; the arrow
    // over the selected head turns with the script's own time, so it
    // stands alike in every run of a script.
    if (!mbArrowClockSet && app->Context() && app->Context()->houseViewer) {
        mbArrowClockSet = true;
        gScriptEpoch = platform::TimeMs();
        app->Context()->houseViewer->SetHeadArrowClock([] { return platform::TimeMs() - gScriptEpoch; });
    }
    // The sound engine's timers run on the same scripted clock.
    if (mpOfflineSound) mpOfflineSound->Advance(kFrameMs);
    if (mSwitches.list) ListNewWindows();
    if (mnLeadingPrints > 0) {
        for (size_t i = 0; i < mnLeadingPrints; ++i) PrintState(mSteps[i].text);
        mnLeadingPrints = 0;
    }
    WatchActions(*app);
    const bool wasFinished = mPlayer.Finished();
    mPlayer.OnFrame();
    // The frame the script's last step left on the screen: quitting closes
    // any dialog still open and draws the screen under it.
    if (!mSwitches.dump.empty() && !wasFinished && mPlayer.Finished() && !mpLastFrame)
        if (cGZGraphicSystemW95* graphics = app->Graphics(); graphics && graphics->GetPresenter())
            mpLastFrame = graphics->GetPresenter()->Grab();
}

void ScriptedRun::DumpAfterRun(cTovaApp& app) {
    if (mSwitches.dump.empty()) return;
    cGZGraphicSystemW95* graphics = app.Graphics();
    std::unique_ptr<platform::Surface> shown = std::move(mpLastFrame);
    if (!shown && graphics && graphics->GetPresenter()) shown = graphics->GetPresenter()->Grab();
    if (!shown || !platform::WritePngFile(mSwitches.dump, platform::ImageFromSurface(*shown), &mDumpError, platform::Whose::kUserNamed))
        mbDumped = false;
}

void ScriptedRun::Uninstall() {
    cTovaApp::SetObjectErrorHook(nullptr);
    cTovaDialogShell::SetAnnouncer(nullptr);
    tova::ScriptSoundPrints::Detach();
    cTovaApp::SetIntroHook(nullptr);
    tova::SoundStartup::SetDefaultTimerThread(nullptr);
    GZSetFrameClockHook(nullptr);
    cTovaApp::SetAfterRun(nullptr);
}

int ScriptedRun::ExitCode(int result) {
    if (!mbDumped) {
        std::cerr << "tova: cannot write " << mSwitches.dump << ": " << mDumpError << "\n";
        return 1;
    }
    if (!mSwitches.dumpIntro.empty() &&
        (!mpIntroFrame ||
         !platform::WritePngFile(mSwitches.dumpIntro, platform::ImageFromSurface(*mpIntroFrame), &mDumpError,
                                  platform::Whose::kUserNamed))) {
        std::cerr << "tova: no intro frame written to " << mSwitches.dumpIntro << (mpIntroFrame ? ": " + mDumpError : "")
                  << "\n";
        return 1;
    }
    return mbFailed ? 2 : result;
}

}  // namespace shell
