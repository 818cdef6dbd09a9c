// What a game script prints of what the people ask of the game: the money
// floating over them, the room the selected person stands in (its score
// and its lights), the rooms lit and the
// samples of the residents' time the house's layout rating counts.
#pragma once

#include <optional>
#include <string>

namespace shell {

// "money": each floater the last frame drew as "PERSON TEXT LEFT TOP RIGHT
// BOTTOM" (the person's object id, the amount as money text, where it was
// drawn), separated by ", "; "none" when no money floats. "room": "ROOM
// SCORE on|off LIGHT" of the selected person's room (its id, its score
// rounded, its light switch, its effective light in hundredths), "outdoors
// SCORE" in the garden (the lot's outdoor score), "none" with nobody
// selected or no rooms. "lights": the ids of the rooms whose lights are
// switched on, or "none". "layout": "PERCENT SAMPLES ROUTING" of the lot's
// house: the house tab's layout rating and today's samples of the
// residents' time, all and those spent walking a route; "none" off a lot.
// Nothing for other names.
std::optional<std::string> DescribePeopleHostPrint(const std::string& name);

}  // namespace shell
