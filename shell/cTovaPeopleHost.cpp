/*
 * Answers the people's questions from the simulator, the catalogue and the console switches, and
 * passes their news to the event log, the game's callbacks and the neighbourhood. The sources may
 * be absent: clock, free will and names then fall back to iPeopleHost's own answers, while money,
 * messages and neighbour copies are dropped.
 */
#include "shell/cTovaPeopleHost.h"

#include "shell/ConsoleSwitches.h"
#include "shell/cEventLog.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "simulation/people/cXPerson.h"
#include "simulation/cSimulator.h"
#include "world/LotNeighborPerson.h"

namespace shell {

uint32_t cTovaPeopleHost::GetTickCount() const {
    // The simulator is fetched at every call and not kept, since the lot's simulator can change or
    // go between calls.
    const tova::cSimulator* sim = mSimulator ? mSimulator() : nullptr;
    return sim != nullptr ? static_cast<uint32_t>(sim->GetTickCount()) : iPeopleHost::GetTickCount();
}

int32_t cTovaPeopleHost::GetHour() const {
    const tova::cSimulator* sim = mSimulator ? mSimulator() : nullptr;
    return sim != nullptr ? sim->GetGlobal(tova::kSimHour) : iPeopleHost::GetHour();
}

bool cTovaPeopleHost::FreeWill() const {
    const tova::cSimulator* sim = mSimulator ? mSimulator() : nullptr;
    // Any non-zero value of the global counts as on.
    return sim != nullptr ? sim->GetGlobal(tova::kSimFreeWill) != 0 : iPeopleHost::FreeWill();
}

bool cTovaPeopleHost::AllMenus() const { return GetConsoleSwitches().allMenus; }
bool cTovaPeopleHost::AllowInUse() const { return GetConsoleSwitches().allowInUse; }
bool cTovaPeopleHost::WriteRoutes() const { return GetConsoleSwitches().writeRoutes; }
bool cTovaPeopleHost::WriteDestList() const { return GetConsoleSwitches().writeDestList; }

void cTovaPeopleHost::DebugLog(const std::string& line) { WriteGameEventLog(kLogPeopleProblems, line); }

void cTovaPeopleHost::AnimationStarted(const tova::cXPerson& person, const std::string& skill) {
    WriteGameEventLog(kLogAnimations, person.GetName() + ": " + skill);
}

void cTovaPeopleHost::ShowMoney(tova::cXPerson& person, int32_t amount) {
    // With no shower set the amount goes unseen; nothing is queued for later.
    if (mShowMoney) mShowMoney(person, amount);
}

void cTovaPeopleHost::ShowMessage(const std::string& text, const std::string& title) {
    if (mShowMessage) mShowMessage(text, title);
}

std::string cTovaPeopleHost::DefinitionName(uint32_t guid) const {
    tova::ObjectFolder* catalogue = tova::gGlobalContext != nullptr ? tova::gGlobalContext->objectFolder : nullptr;
    const tova::ObjectDefinition* definition = catalogue != nullptr ? catalogue->FindByGUID(guid) : nullptr;
    // An unknown guid and a definition with an empty name get the same fallback.
    if (definition == nullptr || definition->GetName().empty()) return iPeopleHost::DefinitionName(guid);
    return definition->GetName();
}

namespace {
tova::Neighborhood* GameNeighborhood(const tova::cXPerson& person) {
    // The context's neighbourhood may itself be null, so both callers test the result.
    if (person.GetDefinition() == nullptr || tova::gGlobalContext == nullptr) return nullptr;
    return tova::gGlobalContext->neighborhood;
}
}  // namespace

void cTovaPeopleHost::CopyToNeighbor(tova::cXPerson& person) {
    if (tova::Neighborhood* hood = GameNeighborhood(person)) {
        // The wrapper is a local that ends with this block, so the neighbourhood must not keep
        // hold of it.
        tova::LotNeighborPerson bound(person);
        hood->UpdateNeighborFromPerson(bound);
    }
}

// The reverse of CopyToNeighbor; without a neighbourhood the person stays as it was.
void cTovaPeopleHost::FillFromNeighbor(tova::cXPerson& person) {
    if (tova::Neighborhood* hood = GameNeighborhood(person)) {
        tova::LotNeighborPerson bound(person);
        hood->FillPersonFromNeighbor(bound);
    }
}

}  // namespace shell
