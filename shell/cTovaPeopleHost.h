// What the people of the played lot ask of the game: their clock is the
// lot simulator's tick count (their walks and animations advance with it)
// and the hour of its game clock (their motives decay by it); residents
// choose for themselves only while the free-will option, copied into the
// simulator, is on. The rest is the quiet default.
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

private:
    Simulator mSimulator;
};

}  // namespace shell
