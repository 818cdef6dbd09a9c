// What the application object's source files share: the hooks a program
// sets before the framework starts, and the services the loading thread
// installs for the run (freed at shutdown). cTovaApp.cpp defines them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/cTovaApp.h"

struct FamilyScreenHost;
class cFamilyScreenServices;
class LotSoundGameState;
namespace tova {
class NeighbourhoodLinks;
class GameFootstepWorld;
class SoundStartup;
class PlayerShellSound;
}  // namespace tova

namespace tova_app {

extern platform::HostWindow* gHost;
extern cTovaApp::Display gDisplay;
extern std::unique_ptr<tova::NeighbourhoodLinks> gLinks;
// The lot as the people's footsteps hear it, while the game runs.
extern std::unique_ptr<tova::GameFootstepWorld> gFootsteps;
// The family screens' services: boxes, modal runs and the looks editor.
extern FamilyScreenHost gFamilyHost;
extern std::unique_ptr<cFamilyScreenServices> gFamilyServices;
// What the start-up's sound step makes the player with, and the game the
// sound engine looks at; both installed while the application runs.
extern std::unique_ptr<tova::SoundStartup> gSoundStartup;
extern std::unique_ptr<LotSoundGameState> gSoundGameState;
extern std::unique_ptr<tova::PlayerShellSound> gShellSound;
extern std::function<void(int32_t, const std::string&)> gObjectErrorHook;

// A start-up step's four-letter code.
constexpr uint32_t StepCode(const char (&t)[5]) {
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
           uint32_t(uint8_t(t[3]));
}

// The game view while the window manager still holds it: the tools and the
// panel state it serves may outlive it at shutdown.
shell::cDDDTovaView* LiveView(shell::cDDDTovaView* view);

}  // namespace tova_app
