/*
 * Checks a lot for its automatic objects and its mailbox, and reports the findings as lines of
 * text. The counts are taken over the whole catalogue first, then one call mends the lot if any
 * count was not 1, and the mailbox is looked for last.
 */
#include "shell/LotRequirements.h"

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/Workday.h"

namespace shell {

namespace {

// Instances are matched by the definition's address, so the definition must come from the same
// catalogue the module's objects use.
int32_t CountInstances(tova::ObjectModule& module, const tova::ObjectDefinition& definition) {
    int32_t count = 0;
    for (tova::cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext())
        if (o->GetDefinition() == &definition) ++count;
    return count;
}

void AddLine(std::string& report, const std::string& line) { report += (report.empty() ? "" : "\n") + line; }

}  // namespace

std::string CheckRequiredObjects(tova::ObjectModule& module) {
    tova::ObjectFolder* catalogue = module.GetCatalogue();
    if (!catalogue) return "";
    std::string report;
    bool mend = false;
    for (int i = 0; i < catalogue->GetDefinitionCount(); ++i) {
        const tova::ObjectDefinition* d = catalogue->GetDefinition(i);
        if (!d || !tova::ObjectModule::IsAutomatic(*d)) continue;
        const int32_t count = CountInstances(module, *d);
        // The lines are written from the count before mending: 0 gives an "Added" line, 3 gives
        // "Removed 2 extra", and 1 gives none.
        if (count == 0) AddLine(report, "Added the missing " + d->GetName() + ".");
        if (count > 1) AddLine(report, "Removed " + std::to_string(count - 1) + " extra " + d->GetName() + ".");
        mend = mend || count != 1;
    }
    // Called once after the loop, so no object is made or removed while the counting still walks
    // the module's list.
    if (mend) module.CreateAutomaticObjects();
    const tova::ObjectDefinition* mailbox = catalogue->FindByGUID(tova::kMailboxGuid);
    // A missing mailbox is reported but not made here. Counting after the mending means the lot is
    // judged in its final state.
    if (mailbox && CountInstances(module, *mailbox) == 0)
        AddLine(report, "No " + mailbox->GetName() + " on this lot: the household's bills have nowhere to come.");
    return report;
}

}  // namespace shell
