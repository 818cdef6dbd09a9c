// The values of the game a script's `print NAME` shows (the names
// themselves are ScriptPrintNames.cpp's table).
#pragma once

#include <string>

class cTovaApp;

namespace shell {

class LiveActionWatch;
class ResidentsWatch;

// The value of a game's print name, "" when the game has none for it now.
std::string ScriptGamePrint(cTovaApp& app, const std::string& name, const LiveActionWatch& actions,
                            const ResidentsWatch& residents);

}  // namespace shell
