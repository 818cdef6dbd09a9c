/*
 * Turns live mode's state into plain text for scripts, with "none" standing for a missing menu,
 * person or action. The pie menu reports look up the panel's two menu windows at the moment of the
 * call, and the person reports start from the module's selected person. Those functions keep
 * nothing between calls. LiveActionWatch does: it must be called repeatedly through Observe, which
 * compares each person's current action serial with the one noted at the previous call, and
 * Describe then prints the running count.
 */
#include "shell/LiveModeReport.h"

#include "gamedata/ObjectDefinition.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "ui/controls/cGZPieMenu.h"
#include "windows/cWinPeople.h"

namespace shell {

namespace {

// The cast gives null for a missing window as well as for one of another class, so callers have
// one null test for absent, foreign and closed menus.
cGZPieMenu* LiveReportShownPie(windows::cWinPeople& people, int32_t n) {
    auto* pie = dynamic_cast<cGZPieMenu*>(people.GetMenuWindow(n));
    return pie != nullptr && pie->IsOpen() ? pie : nullptr;
}

// The id is looked up anew, so an action whose target has left the lot reads "none" here instead
// of following a dead pointer.
std::string LiveReportObjectName(tova::ObjectModule& module, int16_t id) {
    tova::cXObject* target = module.GetObjectById(id);
    return target != nullptr && target->GetDefinition() != nullptr ? target->GetDefinition()->GetName() : "none";
}

tova::cXPerson* LiveReportSelected(tova::ObjectModule& module) {
    return dynamic_cast<tova::cXPerson*>(module.GetSelectedPerson());
}

}  // namespace

// Entries are named by their index in the menu's full item list, hidden ones counted. With item 1
// hidden the names run "pie0", "pie2", so a name keeps meaning the same item when another is
// hidden. Item positions are relative to the menu: a menu at left 100 with an item at x 20, 30
// wide, gives 100 + 20 + 15 = 135.
std::vector<PieMenuEntry> PieMenuEntries(windows::cWinPeople& people) {
    std::vector<PieMenuEntry> out;
    for (int32_t n = 0; n < 2; ++n) {
        cGZPieMenu* pie = LiveReportShownPie(people, n);
        if (pie == nullptr) continue;
        const cRZRect area = pie->GetScreenArea();
        const std::vector<cGZPieMenu::Item>& items = pie->GetItems();
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].visible) continue;
            const cGZPieMenu::Item& item = items[i];
            out.push_back({(n == 0 ? "pie" : "subpie") + std::to_string(i), area.left + item.x + item.width / 2,
                           area.top + item.y + item.height / 2});
        }
    }
    return out;
}

std::string DescribePieMenu(windows::cWinPeople& people) {
    // The second menu is on top while it shows.
    cGZPieMenu* pie = LiveReportShownPie(people, 1);
    if (pie == nullptr) pie = LiveReportShownPie(people, 0);
    if (pie == nullptr) return "none";
    std::string out;
    for (const cGZPieMenu::Item& item : pie->GetItems()) out += (out.empty() ? "\"" : " \"") + item.name + "\"";
    return out.empty() ? "none" : out;
}

// Both parts are quoted, since object and interaction names may hold spaces. An action without a
// target counts as doing nothing.
std::string DescribeSelectedAction(tova::ObjectModule& module) {
    tova::cXPerson* person = LiveReportSelected(module);
    if (person == nullptr || !person->CurrentAction().HasTarget()) return "none";
    tova::QueuedAction& action = person->CurrentAction();
    return "\"" + LiveReportObjectName(module, action.target) + "\" \"" + ShownActionName(action.GetName(module)) + "\"";
}

// Strips the leading run of marks and leaves later ones: "*!Sit" becomes "Sit", "Sit!" stays
// whole, and a name made of marks alone becomes empty.
std::string ShownActionName(const std::string& name) {
    const size_t first = name.find_first_not_of("*!");
    return first == std::string::npos ? std::string() : name.substr(first);
}

std::string DescribeSelectedQueue(tova::ObjectModule& module) {
    tova::cXPerson* person = LiveReportSelected(module);
    std::string out;
    // The null test sits in the loop condition, so with no one selected the loop never runs and
    // the result is "none". Empty slots are skipped without leaving a gap in the text.
    for (int32_t n = 0; person != nullptr && n < person->QueuedCount(); ++n)
        if (tova::QueuedAction* action = person->GetQueuedAction(n))
            out += (out.empty() ? "\"" : " \"") + ShownActionName(action->GetName(module)) + "\"";
    return out.empty() ? "none" : out;
}

std::string DescribeSelectedTile(tova::ObjectModule& module) {
    tova::cXPerson* person = LiveReportSelected(module);
    // A selected person who is off the lot also gives "none", as in the direction report.
    if (person == nullptr || !person->IsOnLot()) return "none";
    const tova::TileLocation tile = person->GetTile();
    return std::to_string(tile.x) + " " + std::to_string(tile.y) + " " + std::to_string(tile.level);
}

std::string DescribeSelectedDirection(tova::ObjectModule& module) {
    tova::cXPerson* person = LiveReportSelected(module);
    if (person == nullptr || !person->IsOnLot()) return "none";
    return std::to_string(person->GetData(tova::kDataDirection));
}

std::string DescribeSelectedSkill(tova::ObjectModule& module) {
    tova::cXPerson* person = LiveReportSelected(module);
    if (person == nullptr) return "none";
    const tova::PersonAnimator& animator = person->Animator();
    // The main skill leads the pose; between main skills the background one (standing, seated) holds it.
    const tova::PracticeRef* practice =
        animator.mainPractice != nullptr ? animator.mainPractice : animator.backgroundPractice;
    if (practice == nullptr || practice->skill == nullptr) return "none";
    return tova::PersonAnimator::SkillName(practice->skill);
}

// A module is known by its address, and passing null also clears the count. This samples: an
// action that starts and ends between two calls is not counted.
void LiveActionWatch::Observe(tova::ObjectModule* module) {
    if (module != mpModule) {
        mpModule = module;
        mSerials.clear();
        mnStarted = 0;
        mLast.clear();
    }
    if (module == nullptr) return;
    for (tova::cXObject* o = module->FirstObject(); o != nullptr; o = o->GetNext()) {
        if (!o->IsPerson()) continue;
        auto& person = static_cast<tova::cXPerson&>(*o);
        tova::QueuedAction& action = person.CurrentAction();
        // A person seen for the first time gets 0 here, so an action with a target and a nonzero
        // serial already running then counts as started.
        uint32_t& last = mSerials[person.GetId()];
        if (action.HasTarget() && action.serial != last) {
            ++mnStarted;
            mLast = std::to_string(person.GetId()) + " \"" + LiveReportObjectName(*module, action.target) + "\" \"" +
                    action.GetName(*module) + "\"";
        }
        // Going idle resets the note to 0. The reference points into the map, so this assignment
        // is what the next call compares with.
        last = action.HasTarget() ? action.serial : 0;
    }
}

std::string LiveActionWatch::Describe() const {
    return std::to_string(mnStarted) + (mLast.empty() ? std::string() : " " + mLast);
}

}  // namespace shell
