#include "shell/cTovaPeopleHost.h"

#include "simulation/cSimulator.h"

namespace shell {

uint32_t cTovaPeopleHost::GetTickCount() const {
    const tova::cSimulator* sim = mSimulator ? mSimulator() : nullptr;
    return sim != nullptr ? static_cast<uint32_t>(sim->GetTickCount()) : iPeopleHost::GetTickCount();
}

int32_t cTovaPeopleHost::GetHour() const {
    const tova::cSimulator* sim = mSimulator ? mSimulator() : nullptr;
    return sim != nullptr ? sim->GetGlobal(tova::kSimHour) : iPeopleHost::GetHour();
}

}  // namespace shell
