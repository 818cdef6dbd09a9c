// How the people of the lot live, watched frame by frame for a game script:
// the actions each starts of its own (a step aside another's walk asks for
// is not one), by game day and at most in one game hour, and its bodily
// needs now.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tova {
class ObjectModule;
}

namespace shell {

class ResidentsWatch {
public:
    // Looks at every person of the module at the game's day and hour; a new
    // module starts the counts again.
    void Observe(tova::ObjectModule* module, int32_t day, int32_t hour);
    // One `ID:DAYS:MOST:HUNGER:ENERGY:BLADDER:HYGIENE` per person on the lot,
    // space-separated: DAYS the actions it started on each game day since
    // the lot opened, joined by `/`; MOST the most it started within one
    // game hour; the needs rounded to whole numbers. "none" without people.
    std::string Describe() const;

private:
    struct Person {
        uint32_t serial = 0;
        std::map<int32_t, int32_t> perDay;
        int32_t thisHour = 0;
        int32_t most = 0;
    };
    const tova::ObjectModule* mpModule = nullptr;
    std::map<int16_t, Person> mPeople;
    int32_t mnDay = 0, mnHour = -1, mnFirstDay = 0;
};

}  // namespace shell
