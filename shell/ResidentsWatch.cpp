/*
 * Counts the actions people start by comparing each person's current action serial with the one
 * seen on the previous look. Observe has to be called often, since an action that begins and ends
 * between two calls is not noticed. Describe walks the module's people afresh and joins the stored
 * counts with their motives as they are at that moment.
 */
#include "shell/ResidentsWatch.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "gamedata/Motives.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"

namespace shell {

void ResidentsWatch::Observe(tova::ObjectModule* module, int32_t day, int32_t hour) {
    // Modules are told apart by address. A null module also clears the counts, and Describe then
    // answers "none".
    if (module != mpModule) {
        mpModule = module;
        mPeople.clear();
        mnFirstDay = day;
        mnHour = -1;
    }
    if (module == nullptr) return;
    // The day is compared too, so the same hour a day later starts a new count.
    const bool newHour = day != mnDay || hour != mnHour;
    mnDay = day;
    mnHour = hour;
    for (tova::cXObject* o = module->FirstObject(); o != nullptr; o = o->GetNext()) {
        if (!o->IsPerson()) continue;
        auto& person = static_cast<tova::cXPerson&>(*o);
        Person& seen = mPeople[person.GetId()];
        if (newHour) seen.thisHour = 0;
        tova::QueuedAction& action = person.CurrentAction();
        // A serial counts once, however many frames the action lasts. With three starts in one
        // hour and two in the next, `most` stays 3.
        if (action.HasTarget() && action.serial != seen.serial && !person.IsStepAsideAction(action)) {
            ++seen.perDay[day];
            seen.most = std::max(seen.most, ++seen.thisHour);
        }
        // Stored for a step aside too, though it was not counted. Zero marks a look that found no
        // action with a target.
        seen.serial = action.HasTarget() ? action.serial : 0;
    }
}

std::string ResidentsWatch::Describe() const {
    std::string out;
    if (mpModule == nullptr) return "none";
    for (tova::cXObject* o = const_cast<tova::ObjectModule*>(mpModule)->FirstObject(); o != nullptr; o = o->GetNext()) {
        if (!o->IsPerson()) continue;
        auto& person = static_cast<tova::cXPerson&>(*o);
        const auto it = mPeople.find(person.GetId());
        std::string days;
        // Days without a start still get their place: four actions on day 3, none on day 4 and two
        // on day 5 give "4/0/2".
        for (int32_t day = mnFirstDay; day <= mnDay; ++day) {
            int32_t count = 0;
            if (it != mPeople.end()) {
                const auto d = it->second.perDay.find(day);
                if (d != it->second.perDay.end()) count = d->second;
            }
            days += (days.empty() ? "" : "/") + std::to_string(count);
        }
        std::string line = std::to_string(person.GetId()) + ":" + days + ":" +
                           std::to_string(it != mPeople.end() ? it->second.most : 0);
        // The four bodily needs first, then the other motives the panel's bars show.
        const std::initializer_list<int32_t> motives = {tova::kMotiveHunger,  tova::kMotiveEnergy, tova::kMotiveBladder,
                                                        tova::kMotiveHygiene, tova::kMotiveComfort, tova::kMotiveFun,
                                                        tova::kMotiveSocial,  tova::kMotiveRoom};
        for (const int32_t motive : motives)
            line += ":" + std::to_string(static_cast<int>(std::lround(person.GetMotiveValue(motive))));
        out += (out.empty() ? "" : " ") + line;
    }
    return out.empty() ? "none" : out;
}

}  // namespace shell
