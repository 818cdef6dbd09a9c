/*
 * Answers a script's questions about live mode by name and lists the windows it can address.
 * LiveScriptPrint matches the name against a fixed set and fetches the panel, album or budget
 * behind it from the app at that moment, giving a placeholder text when that part is absent.
 * AddLiveNamedWindows pairs names with the windows that exist right now, so its list should be
 * rebuilt when it is needed again.
 */
#include "shell/LiveScriptPrints.h"

#include "neighborhood/cScrapbook.h"
#include "shell/CPState.h"
#include "shell/LivePanelSources.h"
#include "shell/ShellBudgetSource.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaSellPopup.h"
#include "shell/cTovaSubPanels.h"
#include "gamedata/GlobalContext.h"
#include "windows/cWinPeople.h"

namespace shell {

std::string LiveScriptPrint(cTovaApp& app, const std::string& name) {
    if (name == "motives") {
        windows::cWinPeople* people = app.SubPanels() ? app.SubPanels()->GetPeople() : nullptr;
        // Without a control panel state the selection is -1, which DescribeMotives turns into
        // "none", the same answer as for a missing people panel.
        const int32_t selected = app.State() != nullptr ? app.State()->GetSelectedPerson() : -1;
        return people != nullptr ? DescribeMotives(*people, selected) : std::string("none");
    }
    if (name == "motivecaptions") {
        windows::cWinPeople* people = app.SubPanels() ? app.SubPanels()->GetPeople() : nullptr;
        return people != nullptr ? DescribeMotiveCaptions(*people) : std::string("none");
    }
    if (name == "housefacts") return DescribeHouseFacts();
    if (name == "houseratings") return DescribeHouseRatings();
    if (name == "worth") {
        tova::GlobalContext* context = app.Context();
        // The budget source is built on the simulator, so without one there is no worth to print
        // and a dash stands in.
        if (context == nullptr || context->simulator == nullptr) return "-";
        // As the budget dialog fills its worth row.
        ShellBudgetSource budget(*context->simulator, LiveBudgetHooks(app.GetLanguage()));
        // The update runs before GetWorth so that the printed sum reflects the lot as it is now.
        // The budget object lives for this one print.
        budget.UpdateHouseValue();
        return budget.FormatMoney(budget.GetWorth());
    }
    if (name == "sellpopup") {
        const cTovaSellPopup* popup = app.SubPanels() ? app.SubPanels()->GetSellPopup() : nullptr;
        // The sentence is read without asking whether the popup is shown, while
        // AddLiveNamedWindows does ask.
        const std::string sentence = popup != nullptr ? popup->GetSentence() : std::string();
        return sentence.empty() ? std::string("none") : sentence;
    }
    if (name == "album") {
        const cScrapbook* album = app.LotAlbum();
        // A lot without an album prints "0", the same as an album with no pages.
        return std::to_string(album != nullptr ? album->GetPageCount() : 0);
    }
    return "";
}

// Appends to the list and leaves what is already in it. The sell popup is handled before the
// people panel is tested, so it is still offered when that panel is missing.
void AddLiveNamedWindows(cTovaApp& app, std::vector<std::pair<std::string, cGZWin*>>& out) {
    cTovaSubPanels* panels = app.SubPanels();
    if (panels == nullptr) return;
    if (const cTovaSellPopup* popup = panels->GetSellPopup(); popup != nullptr && popup->IsShown())
        out.emplace_back("sellpopup", popup->GetWindow());
    windows::cWinPeople* people = panels->GetPeople();
    if (people == nullptr) return;
    using P = windows::cWinPeople;
    const std::pair<const char*, int32_t> tabs[] = {{"tabmotives", P::kTabMotives},
                                                    {"tabpersonality", P::kTabPersonality},
                                                    {"tabjob", P::kTabJob},
                                                    {"tabhouse", P::kTabHouse},
                                                    {"tabrelationships", P::kTabRelationships}};
    // A tab whose button does not exist is left out, so a name in the list has a window behind it.
    for (const auto& [name, tab] : tabs)
        if (cGZWin* button = people->GetTabButton(tab)) out.emplace_back(name, button);
}

}  // namespace shell
