// The sound events the game can ask for, gathered from where they are named:
// string literals of the game's code (names with the sound events' usual
// forms, "UI_...", "bkground_...", "footstep_...", and the constants named
// kSound...), the objects' trees (the 'FWAV' names of the data root's object
// files), the people's skills (the sounds their events name) and the starter
// bank's own event table. Each is then played through
// the game's sound player on the offline sink, and is audible when its mix
// rises above a floor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct EventUse {
    std::string name;            // as first found
    std::set<std::string> from;  // "code", "tree", "skill", "bank"
};
// By lower-case name (the event layer's key).
using EventUses = std::map<std::string, EventUse>;

// Adds the names in the text of one source file.
void CollectCodeNames(const std::string& text, EventUses& uses);
// Every .cpp and .h file below the folders.
void CollectCodeFolders(const std::vector<std::filesystem::path>& folders, EventUses& uses);
// The 'FWAV' names of every .iff file below root/GameData; false with the
// file in error when one cannot be read.
bool CollectTreeNames(const std::filesystem::path& root, EventUses& uses, std::string& error);
// The sounds named by the events of every skill in root/cmx's binary
// character files ("sound", "selectedsound", "deselectedsound"; a footstep's
// sound is named by the floor, in the code); false with the file in error
// when one cannot be read.
bool CollectSkillNames(const std::filesystem::path& root, EventUses& uses, std::string& error);
void AddEventUse(EventUses& uses, const std::string& name, const std::string& from);

struct EventHearing {
    std::string name;
    bool mapped = false;
    int32_t code = 0;  // the mapping's command
    double peakDb = -200;
};

// Plays every event of `uses` through a sound player on root's sound data
// (the bank's own names added first) and measures the loudest sample of the
// `seconds` after it. Mode events (the set-mode command) play after the
// neighbourhood's event, which arms the modes.
std::vector<EventHearing> HearEvents(const std::string& root, EventUses& uses, double seconds);

// Prints the table; 0 when every event is mapped and louder than floorDb.
int ReportCoverage(const EventUses& uses, const std::vector<EventHearing>& heard, double floorDb);
