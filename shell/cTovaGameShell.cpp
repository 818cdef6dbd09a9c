/*
 * Answers the live objects from the control-panel state, the simulator and the console switches,
 * read at each call, so a change counts from the next question.
 */
#include "shell/cTovaGameShell.h"

#include <cstdint>

#include "shell/CPState.h"
#include "shell/ConsoleSwitches.h"
#include "simulation/cSimulator.h"

namespace shell {

bool cTovaGameShell::LiveMode() const { return mState.GetMode() == CPState::kLive; }

// Without a simulator the funds read as INT32_MAX.
int32_t cTovaGameShell::FamilyFunds() const { return mpSimulator != nullptr ? mpSimulator->GetFunds() : INT32_MAX; }

}  // namespace shell

namespace shell {

bool cTovaGameShell::FreePlacement() const { return GetConsoleSwitches().moveObjects; }

bool cTovaGameShell::ResetChangedDefinitions() const { return GetConsoleSwitches().autoReset; }

bool cTovaGameShell::FreeMode() const { return GetConsoleSwitches().visitorControl; }

}  // namespace shell
