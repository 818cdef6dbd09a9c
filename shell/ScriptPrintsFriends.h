// The friends a game script prints: how many mutual friends outside the
// family the played lot's family has, as the people panel's friend meter and
// the job tab's promotion needs count them.
#pragma once

#include <string>

namespace shell {

// The count, or "-" with no family on the played lot, then "panel" and what
// the control panel shows beside its people button when a panel is up.
std::string DescribeFriendsPrint(const std::string* panelText);

}  // namespace shell
