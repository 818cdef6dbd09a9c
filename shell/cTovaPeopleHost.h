// What the people of the played lot ask of the game: their clock is the
// lot simulator's tick count (their walks and animations advance with it)
// and the hour of its game clock (their motives decay by it); residents
// choose for themselves only while the free-will option, copied into the
// simulator, is on. Money changing hands floats over the person and the
// people's messages come up as message boxes, through what the game hands
// in; definitions are named from the catalogue. The rest is the quiet
// default.
#pragma once

#include <functional>
#include <string>

#include "simulation/people/PeopleHost.h"

namespace tova {
class cSimulator;
}

namespace shell {

class cTovaPeopleHost : public tova::iPeopleHost {
public:
    // The lot's simulator as it is now (null: none, the quiet answers).
    using Simulator = std::function<const tova::cSimulator*()>;
    explicit cTovaPeopleHost(Simulator simulator) : mSimulator(std::move(simulator)) {}
    // Shows an amount over a person (none: not shown).
    using MoneyShower = std::function<void(const tova::cXPerson&, int32_t)>;
    void SetMoneyShower(MoneyShower shower) { mShowMoney = std::move(shower); }
    // Shows a message box (text, title) (none: not shown).
    using MessageShower = std::function<void(const std::string&, const std::string&)>;
    void SetMessageShower(MessageShower shower) { mShowMessage = std::move(shower); }

    uint32_t GetTickCount() const override;
    int32_t GetHour() const override;
    bool FreeWill() const override;
    // The console's switches.
    bool AllMenus() const override;
    bool AllowInUse() const override;
    bool WriteRoutes() const override;
    bool WriteDestList() const override;
    // The people's animations and problems, into the main view's event log.
    void DebugLog(const std::string& line) override;
    void AnimationStarted(const tova::cXPerson& person, const std::string& skill) override;
    void ShowMoney(tova::cXPerson& person, int32_t amount) override;
    void ShowMessage(const std::string& text, const std::string& title) override;
    // The catalogue's name of the definition (the activity log's people).
    std::string DefinitionName(uint32_t guid) const override;
    // The person's neighbour record in the game's neighbourhood: kept from
    // the person as it is placed, and the person filled from it at reset.
    void CopyToNeighbor(tova::cXPerson& person) override;
    void FillFromNeighbor(tova::cXPerson& person) override;

private:
    Simulator mSimulator;
    MoneyShower mShowMoney;
    MessageShower mShowMessage;
};

}  // namespace shell
