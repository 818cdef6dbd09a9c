/*
 * Joins the family's friend count to the control panel's text, with "-" for a missing count or an
 * empty text; a null text drops the panel part.
 */
#include "shell/ScriptPrintsFriends.h"

#include "gamedata/Neighborhood.h"
#include "shell/LivePanelSources.h"

namespace shell {

std::string DescribeFriendsPrint(const std::string* panelText) {
    tova::Neighborhood* hood = LiveNeighborhood();
    tova::Family* family = LiveFamily();
    std::string out = hood == nullptr || family == nullptr ? "-" : std::to_string(hood->CountFamilyFriends(*family));
    if (panelText != nullptr) out += " panel " + (panelText->empty() ? std::string("-") : *panelText);
    return out;
}

}  // namespace shell
