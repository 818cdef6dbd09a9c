// The base of tests that play the game program in a real window: SDL's
// offscreen video driver (the real SDL event queue; the script's input is
// pushed into it), the real timer and callback threads and SDL's dummy audio
// device. A frame that takes more than 10 s ends the game with a report
// (TOVA_FRAME_WATCHDOG_MS), so a freeze fails the test instead of hanging
// the suite.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/TovaScriptTest.h"

namespace tova_test {

class TovaWindowScriptTest : public TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        for (const auto& [name, value] : kWindowEnvironment) {
            const char* old = std::getenv(name);
            mOldEnvironment.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, value, 1);
        }
    }
    void TearDown() override {
        for (const auto& [name, old] : mOldEnvironment) {
            if (old) ::setenv(name, old->c_str(), 1);
            else ::unsetenv(name);
        }
        TovaScriptTest::TearDown();
    }

    // Runs `tova <switches> -w --script <script>` in the data root.
    ProgramRun PlayInWindow(const std::string& script, std::vector<std::string> switches = {}) const {
        const std::filesystem::path path = mScratch / "window-script.txt";
        WriteBytes(path, script);
        switches.insert(switches.end(), {"-w", "--script", path.string()});
        return RunProgram("tova", switches, DataRootInUse().string());
    }

    // The script in a real window or headless, for the tests that play
    // both ways.
    ProgramRun Play(bool inWindow, const std::string& script, const std::vector<std::string>& switches = {}) const {
        return inWindow ? PlayInWindow(script, switches) : PlayScript(script, switches);
    }

    // The `print` lines, in order.
    static std::vector<std::string> States(const std::string& out) { return LinesStartingWith(out, "state "); }

private:
    static constexpr std::pair<const char*, const char*> kWindowEnvironment[] = {
        {"SDL_VIDEODRIVER", "offscreen"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"TOVA_HEADLESS", ""},
        {"TOVA_FRAME_WATCHDOG_MS", "10000"},
        // The video driver's system libraries keep allocations in modules
        // they unload before exit: the leak check would blame the game.
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
    std::vector<std::pair<const char*, std::optional<std::string>>> mOldEnvironment;
};

}  // namespace tova_test
