// The friends a game script prints: how many mutual friends outside the
// family the played lot's family has, as the people panel's friend meter and
// the job tab's promotion needs count them.
#pragma once

#include <optional>
#include <string>

namespace shell {

// "friends": the count, or "-" with no family on the played lot, then
// "panel" and what the control panel shows beside its people button when a
// panel is up. Nothing for other names.
std::optional<std::string> DescribeFriendsPrint(const std::string& name, const std::string* panelText);

}  // namespace shell
