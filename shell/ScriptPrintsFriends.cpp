#include "shell/ScriptPrintsFriends.h"

#include "gamedata/Neighborhood.h"
#include "shell/LivePanelSources.h"

namespace shell {

std::optional<std::string> DescribeFriendsPrint(const std::string& name, const std::string* panelText) {
    if (name != "friends") return std::nullopt;
    tova::Neighborhood* hood = LiveNeighborhood();
    tova::Family* family = LiveFamily();
    std::string out = hood == nullptr || family == nullptr ? "-" : std::to_string(hood->CountFamilyFriends(*family));
    if (panelText != nullptr) out += " panel " + (panelText->empty() ? std::string("-") : *panelText);
    return out;
}

}  // namespace shell
