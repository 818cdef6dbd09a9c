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

bool cTovaPeopleHost::FreeWill() const {
    const tova::cSimulator* sim = mSimulator ? mSimulator() : nullptr;
    return sim != nullptr ? sim->GetGlobal(tova::kSimFreeWill) != 0 : iPeopleHost::FreeWill();
}

}  // namespace shell
