#include "shell/ScriptPrintsFriends.h"

#include "gamedata/Neighborhood.h"
#include "shell/LivePanelSources.h"

namespace shell {

std::optional<std::string> DescribeFriendsPrint(const std::string& name) {
    if (name != "friends") return std::nullopt;
    tova::Neighborhood* hood = LiveNeighborhood();
    tova::Family* family = LiveFamily();
    if (hood == nullptr || family == nullptr) return std::string("-");
    return std::to_string(hood->CountFamilyFriends(*family));
}

}  // namespace shell
