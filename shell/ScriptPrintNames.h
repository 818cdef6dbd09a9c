// The names `print` takes in the game's script language (`tova --script`),
// in one table, so that a script naming anything else is refused before the
// game starts and the documentation can be held to the same list. Adding a
// value a script may print is one line in the table, one in the function that
// answers it, and one in docs/scripting.md.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct ScriptPrintName {
    const char* name;
    // The word that follows the name ("WORD" of `print option WORD`), or "".
    const char* argument = "";
};

// Every name, in the order the documentation lists them.
const std::vector<ScriptPrintName>& ScriptPrintNames();

// True when `text` (a print line's name with its word, if any: "clock",
// "option aa") is a name of the table with the words it takes.
bool IsScriptPrintName(const std::string& text);

}  // namespace shell
