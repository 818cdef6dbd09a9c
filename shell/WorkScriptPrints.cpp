/*
 * Answers a script's question about jobs, pay or bills with one line of text. WorkScriptPrint
 * picks the answer by name: the selected person's job is read through the people panel and its
 * host, while the others come from the simulator or its object list. Most of the work is reading,
 * but asking for the job of a child at school also updates the report card.
 */
#include "shell/WorkScriptPrints.h"

#include "gamedata/GlobalContext.h"
#include "shell/CPState.h"
#include "shell/LivePanelSources.h"
#include "shell/ShellBudgetSource.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaSubPanels.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/Workday.h"
#include "simulation/people/cXPerson.h"
#include "windows/cFlashyBtn.h"
#include "windows/cWinBudgetDlg.h"
#include "windows/cWinPeople.h"
#include "windows/cWinSubpanelReportCard.h"
#include "windows/iPeoplePanelHost.h"

namespace shell {

namespace {

// "TITLE" SALARY START END PERFORMANCE home|away, as the job tab reads them;
// for a child school "GRADE" home|away, as its report card shows the grade.
std::string DescribeSelectedJob(cTovaApp& app) {
    // Without the sub-panels or the state these become null and -1, and both end in "none" below.
    windows::cWinPeople* people = app.SubPanels() ? app.SubPanels()->GetPeople() : nullptr;
    const int32_t selected = app.State() != nullptr ? app.State()->GetSelectedPerson() : -1;
    if (people == nullptr || selected < 0) return "none";
    windows::iPeoplePanelHost& host = people->GetHost();
    const std::string where = host.IsPersonAtHome(selected) ? " home" : " away";
    // The job tab stands for school only while its panel is the report card. The second test rules
    // out a match between two nulls.
    if (people->GetTabPanel(windows::cWinPeople::kTabJob) == people->GetReportCard() && people->GetReportCard()) {
        windows::cWinSubpanelReportCard& card = *people->GetReportCard();
        // The grade is read from the button's text, so the card must first be set to this person
        // and refreshed; otherwise it could show someone else's grade.
        card.SetPerson(selected);
        card.RefreshGrade();
        const windows::cFlashyBtn* grade = card.GetGradeButton();
        return "school \"" + (grade != nullptr ? std::string(grade->GetText().c_str()) : std::string()) + "\"" + where;
    }
    const windows::PeopleJob job = host.GetPersonJob(selected);
    if (!job.hasJob) return "unemployed";
    return "\"" + job.title + "\" " + std::to_string(job.salary) + " " + std::to_string(job.startHour) + " " +
           std::to_string(job.endHour) + " " + std::to_string(job.performance) + where;
}

// NAME:CAREER:LEVEL:home|away for every resident with a job, in object order.
std::string DescribeWorkers(tova::ObjectModule& module) {
    std::string out;
    for (tova::cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
        if (!o->IsPerson()) continue;
        const auto& person = static_cast<const tova::cXPerson&>(*o);
        // A null job level marks a person without a job, who is left out.
        if (tova::Workday::JobLevel(person) == nullptr) continue;
        if (!out.empty()) out += ' ';
        out += person.GetName() + ":" + std::to_string(person.Word(tova::kJobCareer)) + ":" +
               std::to_string(person.Word(tova::kJobLevel)) + (person.IsAway() ? ":away" : ":home");
    }
    return out.empty() ? "none" : out;
}

// Adds up every mailbox on the lot: two owing 50 and 70 print "120", and none prints "0".
std::string DescribeUnpaidBills(tova::ObjectModule& module) {
    int32_t owed = 0;
    for (tova::cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext())
        if (o->GetDefinition() != nullptr && o->GetDefinition()->GetGUID() == tova::kMailboxGuid)
            owed += o->GetData(tova::kDataUnpaidBills);
    return std::to_string(owed);
}

}  // namespace

std::string WorkScriptPrint(cTovaApp& app, const std::string& name) {
    // Answered before the simulator is looked up, since this print does not use it directly.
    if (name == "job") return DescribeSelectedJob(app);
    tova::GlobalContext* context = app.Context();
    tova::cSimulator* sim = context != nullptr ? context->simulator : nullptr;
    if (sim == nullptr) return "";
    if (name == "budget") {
        // As the budget dialog fills its rows, in its order: what came in
        // counts positive.
        ShellBudgetSource budget(*sim, LiveBudgetHooks(app.GetLanguage()));
        const ShellBudgetSource::Values today = budget.CopyBudgetValues(), past = budget.SumBudgetValues();
        std::string now, before;
        for (int32_t row = 0; row < windows::cWinBudgetDlg::kRows; ++row) {
            const int32_t element = windows::cWinBudgetDlg::ElementOfRow(row);
            // A row without an element is skipped in both lists, so the nth number before the
            // slash and the nth after it belong to the same row.
            if (element < 0) continue;
            // The space trails here and leads in the other list, so amounts 10 and -5 today and 20
            // and -3 before print as "10 -5 / 20 -3".
            now += std::to_string(windows::cWinBudgetDlg::Shown(today[static_cast<size_t>(element)])) + " ";
            before += " " + std::to_string(windows::cWinBudgetDlg::Shown(past[static_cast<size_t>(element)]));
        }
        return now + "/" + before;
    }
    // Only the two names below need the object module, so the budget can be printed without one.
    tova::ObjectModule* module = sim->GetObjectModule();
    if (module == nullptr) return "";
    if (name == "workers") return DescribeWorkers(*module);
    if (name == "bills") return DescribeUnpaidBills(*module);
    // An unknown name gives the same empty text as a missing simulator or module.
    return "";
}

}  // namespace shell
