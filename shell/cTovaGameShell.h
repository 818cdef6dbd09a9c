// The game shell's switches as the live objects ask them: live mode from
// the control-panel state, the family's funds from the simulator, the
// "debug_objects" switch, which writes each object error's report, and the
// console's move_objects, auto_reset and visitor_control.
#pragma once

#include "simulation/GameShell.h"

namespace tova {
class cSimulator;
}

namespace shell {

class CPState;

class cTovaGameShell : public tova::iGameShell {
public:
    cTovaGameShell(const CPState& state, const tova::cSimulator* simulator, bool debugObjects)
        : mState(state), mpSimulator(simulator), mbDebugObjects(debugObjects) {}

    bool LiveMode() const override;
    int32_t FamilyFunds() const override;
    bool DebugObjects() const override { return mbDebugObjects; }
    bool FreePlacement() const override;
    bool ResetChangedDefinitions() const override;
    bool FreeMode() const override;

private:
    const CPState& mState;
    const tova::cSimulator* mpSimulator;
    bool mbDebugObjects;
};

}  // namespace shell
