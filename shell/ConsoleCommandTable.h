// The game's console commands: one row per command word, all run by one
// dispatcher keyed on the row's id.
#pragma once

#include <cstdint>
#include <vector>

struct ConsoleEntry {
    enum Kind : int32_t { kFree = 0, kNone = 1, kOnOff = 2, kNumber = 3 };
    int32_t id;
    const char* name;
    const char* hint;
    const char* help;
    int32_t kind;
};

// Every row in the order of registering; ids 0 to 80, "soundevent" and "sev"
// share 41.
const std::vector<ConsoleEntry>& ConsoleCommandRows();
// The first row with the id, or null.
const ConsoleEntry* FindConsoleEntry(int32_t id);
