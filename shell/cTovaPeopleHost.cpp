#include "shell/cTovaPeopleHost.h"

#include "shell/ConsoleSwitches.h"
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

bool cTovaPeopleHost::AllMenus() const { return GetConsoleSwitches().allMenus; }
bool cTovaPeopleHost::AllowInUse() const { return GetConsoleSwitches().allowInUse; }
bool cTovaPeopleHost::WriteRoutes() const { return GetConsoleSwitches().writeRoutes; }
bool cTovaPeopleHost::WriteDestList() const { return GetConsoleSwitches().writeDestList; }

}  // namespace shell
