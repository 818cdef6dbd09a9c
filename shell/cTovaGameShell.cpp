#include "shell/cTovaGameShell.h"

#include <cstdint>

#include "shell/CPState.h"
#include "simulation/cSimulator.h"

namespace shell {

bool cTovaGameShell::LiveMode() const { return mState.GetMode() == CPState::kLive; }

int32_t cTovaGameShell::FamilyFunds() const { return mpSimulator != nullptr ? mpSimulator->GetFunds() : INT32_MAX; }

}  // namespace shell
