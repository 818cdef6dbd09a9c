// What a script may ask of live mode: the pie menu the picker shows (its
// entries as named windows to press, and their texts), what the selected
// person is doing and where, and how many actions people have started since
// the lot opened, whether chosen by the player or by themselves.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace windows {
class cWinPeople;
}

namespace tova {
class ObjectModule;
}

namespace shell {

// "pie<N>" for the entries of the open first menu, "subpie<N>" for the
// open second one, with each entry's middle on the screen (the menu draws
// its entries itself: they are no windows).
struct PieMenuEntry {
    std::string name;
    int32_t x = 0, y = 0;
};
std::vector<PieMenuEntry> PieMenuEntries(windows::cWinPeople& people);
// The open menu's texts, each in double quotes ("none" when no menu shows).
std::string DescribePieMenu(windows::cWinPeople& people);
// The selected person's current action as `"OBJECT" "INTERACTION"`, "none"
// while it does nothing (or no one is selected).
std::string DescribeSelectedAction(tova::ObjectModule& module);
// The selected person's queued actions' names, each in double quotes
// ("none" for an empty queue).
std::string DescribeSelectedQueue(tova::ObjectModule& module);

// An action's name as the player reads it: without the marks the engine
// puts in front of an entry meant for the person's own use ("*", "!").
std::string ShownActionName(const std::string& name);
// The selected person's tile as `X Y LEVEL`, "none" when no one is selected.
std::string DescribeSelectedTile(tova::ObjectModule& module);
// The way the selected person faces, 0-7 (eighths of a turn, as objects' directions), or "none".
std::string DescribeSelectedDirection(tova::ObjectModule& module);
// The name of the skill the selected person's pose plays: the main one, or
// the background one between main skills; "none" when no one is selected.
std::string DescribeSelectedSkill(tova::ObjectModule& module);

// Counts the actions people start: each time a person's current action
// with a target is a new one.
class LiveActionWatch {
public:
    // Looks at every person of the module; a new module starts the count again.
    void Observe(tova::ObjectModule* module);
    // "STARTED" followed by ` ID "OBJECT" "INTERACTION"` of the last one started.
    std::string Describe() const;
    int32_t Started() const { return mnStarted; }

private:
    const tova::ObjectModule* mpModule = nullptr;
    std::map<int16_t, uint32_t> mSerials;
    int32_t mnStarted = 0;
    std::string mLast;
};

}  // namespace shell
