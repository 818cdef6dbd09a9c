/*
 * Holds the console's vocabulary as data and looks rows up by id. BuildConsoleCommandTable walks
 * the rows to register the words, and ExecuteConsoleCommand later finds the row again from the id
 * it was registered with. The row's kind then decides which words are accepted after the name, and
 * the id decides which case runs or what the host is told to do. An id is therefore a contract
 * with the switches in ConsoleCommands.cpp and with the host: renumbering a row here without
 * changing them makes its word run something else.
 */
#include "shell/ConsoleCommandTable.h"

namespace {

// Free rows get no checking before RunFreeCommand, which judges the words itself. A free row
// without a case of its own has its words passed to the host as typed, so an empty hint does not
// mean that extra words are refused.
constexpr int32_t F = ConsoleEntry::kFree;
// Rows of this kind are refused when anything follows the name: "save now" counts two words and
// gets the "Expected no parameters" reply, while "save" alone runs.
constexpr int32_t N = ConsoleEntry::kNone;
// These take exactly one word, "on" or "off", which reaches the host's SetSwitch as true or false.
// There is no toggling: the bare name is refused with the usage text.
constexpr int32_t B = ConsoleEntry::kOnOff;
// These take exactly one whole decimal number that fits 32 bits, with a leading '-' allowed. The
// kind sets no tighter range, so a row with limits needs a case in RunNumberCommand: "rotation 4"
// parses as a number and is turned away there, by the case for id 12.
constexpr int32_t D = ConsoleEntry::kNumber;
// Shared hint of the on/off rows. Hints are shown to the player, never parsed: the usage reply for
// row 32 reads Format is "music [on|off]".
constexpr const char* kConsoleOnOff = "[on|off]";

}  // namespace

// The table is built on the first call and not changed afterwards, so references and row pointers
// taken from it stay valid until the program's statics are destroyed. Code that keeps a
// ConsoleEntry pointer relies on this.
const std::vector<ConsoleEntry>& ConsoleCommandRows() {
    // Fields run id, name, hint, help, kind. The two words with id 41 put every later row one
    // place behind its id: id 42 sits at index 43. Use FindConsoleEntry and not the id as an
    // index.
    static const std::vector<ConsoleEntry> rows = {
        {0, "interests", "", "dialog showing selected char's interests", N},
        {1, "draw_routes", kConsoleOnOff, "draw colored dots on selected person's path", B},
        {2, "draw_origins", kConsoleOnOff, "draw colored dots at each person's origin", B},
        {3, "draw_floorable", kConsoleOnOff, "turn the floorable grid on and off", B},
        {4, "write_routes", kConsoleOnOff, "write out an RTE file every time a route is found", B},
        {5, "write_destlist", kConsoleOnOff,
         "appends the route destination list to AllRoutes.txt every time a route is found", B},
        {6, "vux_log", "[begin|end]", "start and stop the vux logging", F},
        {7, "grow_grass", "[amount]", "increase the grass level up to the maximum for each tile", D},
        {8, "map_edit", kConsoleOnOff, "turn on or off the mode to edit locked tiles", B},
        {9, "edit_grass", "[increment]",
         "turn on mode for editing grass tiles. increment sets number value by which to change the grass", D},
        {10, "move_objects", kConsoleOnOff, "turn on or off allowing the user to move any object", B},
        {11, "lot_size", "[size]", "change the lot size", D},
        {12, "rotation", "[0|1|2|3]", "set absolute world rotation", D},
        {13, "motives", kConsoleOnOff, "turn on/off the motive engine for all people in the house", B},
        {14, "autonomy", "[level]", "set the autonomy level for all people in the house", D},
        {15, "all_menus", kConsoleOnOff,
         "turns on/off the showing of unavailable interactions in person control menus", B},
        {16, "preview_anims", kConsoleOnOff, "turns on/off animation preview mode", B},
        {17, "house", "[house #]", "loads a house, no questions asked", D},
        {18, "dump_happy", "", "dumps to a file the selected person's most recent list of scored interactions", N},
        {19, "dump_mc", "", "dumps to a file the selected person's motive contribution curve", N},
        {20, "allow_inuse", kConsoleOnOff, "sets whether menu items appear for in use objects", B},
        {21, "prepare_lot", "",
         "checks for required objects on the current lot and deletes come and see me objects", N},
        {22, "swap_houses", "[house#] [house#]", "swaps the 2 house files and updates families", F},
        {23, "lot_border", "[tl] [tr] [bl] [br]",
         "sets up the borders of the lot with non-editable flag. requires rotation 0", F},
        {24, "zaz_speed", "[speed]", "sets the zaz speed to given number. 0-1000.", D},
        {25, "set_hour", "[hour]", "sets the hour of the day", D},
        {26, "w", "[text]", "sets caption to appear at lower-left of webcam image", F},
        {27, "route_balloons", kConsoleOnOff, "turn on or off the display of routing debug balloons", B},
        {28, "#import", "", "read in behavior tuning constants from Tuning.txt", N},
        {29, "#export", "", "write out behavior tuning constants to Tuning.txt", N},
        {30, "refresh_textures", "",
         "rematches dependent textures and regenerates bitmaps for all user characters", N},
        {31, "sound", kConsoleOnOff, "turns sounds on or off", B},
        {32, "music", kConsoleOnOff, "turns music on or off", B},
        {33, "obj_comp", kConsoleOnOff, "turns object compression in save file on or off", B},
        {34, "ngh", "[path]", "sets the neighborhood directory to the path", F},
        {35, "cam_mode", kConsoleOnOff, "turns camera mode on or off", B},
        {36, "reload_people", "", "total reload of people skeletons, animations, suits and skins", F},
        {37, "qwimb", "", "say \"qwimb\"", F},
        {38, "frozk", "", "say \"frozk\"", F},
        {39, "wendlequastorbix", "", "type \"wendlequastorbix\"", F},
        {40, "visitor_control", kConsoleOnOff,
         "enable or disable allowing visitors to be controlled using the keyboard", B},
        {41, "soundevent", "", "trigger sound event", F},
        {41, "sev", "", "short for \"soundevent\"", F},
        {42, "sound_bad", "", "trigger sound event", F},
        {43, "sound_good", "", "trigger sound event", F},
        {44, "restore_tut", "", "restores tutorial", F},
        {45, "crash", "", "crashes game :)", F},
        {46, "debug_social", kConsoleOnOff,
         "turns on the debug flag to show outcome choice dialogs for social interactions", B},
        {47, "rebuild_cp", "", "rebuilds entire control panel/ucp from scratch", F},
        {48, "assert", "", "force an assert (for testing)", F},
        {49, "refresh_faces", "", "refresh the BMP_ resources for all people whose IFF files are writable", F},
        {50, "edit_char", "", "open Create-A-Character screen, and edit the select person", F},
        {51, "draw_all_frames", kConsoleOnOff, "draw all animation frames, without skipping to keep up", B},
        {52, "log_animations", kConsoleOnOff, "log animations in the event log window", B},
        {53, "log_mask", "[mask]", "sets the event logging mask", D},
        {54, "tile_info", kConsoleOnOff, "show or hide the tile info window", B},
        {55, "memview", "", "shows the memory view window (debug builds only)", F},
        {56, "fam_test", "[opcount]", "runs series of random operations on unhouses families", D},
        {57, "water_tool", "", "enables the water tool", N},
        {58, "cht", "[file]", "executes file.cht as a list of cheats", F},
        {59, "shrink_text", "[font_size] [text]",
         "Products shrunk_text_#.bmp files, shrinking the text using the bmp shrinker", F},
        {60, "tutorial", kConsoleOnOff,
         "tutorial off keeps the tutorial object from being generated when a tutorial house is loaded", B},
        {61, "html", kConsoleOnOff, "enables or disables automatic creation of web pages", B},
        {62, "browser_failsafe", kConsoleOnOff, "can prevent a crash when launching the web browser", B},
        {63, "auto_level", kConsoleOnOff, "architecture tools automatically set the level when necessary", B},
        {64, "sound_log", kConsoleOnOff, "shows or hides the sound log window", B},
        {65, "core_dump", "",
         "Dumps entire contents of memory to core_dump_[date:time].txt.  Warning: HUGE FILE", F},
        {66, "hist_add", "", "adds a new family history stat to the current family", N},
        {67, "history", "[file]",
         "writes out the family history of the current family. if file is not specified, the default is used", F},
        {68, "auto_reset", kConsoleOnOff,
         "turns on or off the automatic object reset feature (resetting of object simulations when main or init "
         "tree changes)",
         B},
        {69, "zaz_peek", kConsoleOnOff, "enables or disables calls to PeekMessage within zaz loop", B},
        {70, "zaz_limit", "[mils]", "sets maximum number of milliseconds to allow simulator", D},
        {71, "flush", "",
         "Flushes app completely in to VM file.  NT only.  Useful to see how much memory is required at a given "
         "time to run the game (by tracking the app's WorkingSetSize)",
         F},
        {72, "save", "", "Saves the currently loaded house.", N},
        {73, "quit", "", "Quit the tova.", N},
        {74, "import", "[FAM file]", "Import and load the given FAM file. Does so without asking.", F},
        {75, "quats", kConsoleOnOff, "enables or disables quaternion transformations.", B},
        {76, "report_assets", kConsoleOnOff, "enables or disables assets report.", B},
        {77, "bubble_tweak", "[z offset]", "sets the z value used to offset the vuxs' thought bubbles", D},
        {78, "brondelvix", "", "", F},
        {79, "save_careers", "", "save out careers data as binary", F},
        {80, "save_tuning", "", "save out data from tuning.txt to object files", F},
    };
    return rows;
}

// A plain scan from the top, so for id 41 the answer is the "soundevent" row even when the player
// typed "sev". Rows that share an id must therefore share a kind as well, because the dispatcher
// sees the first one's kind for both.
const ConsoleEntry* FindConsoleEntry(int32_t id) {
    for (const ConsoleEntry& row : ConsoleCommandRows())
        if (row.id == id) return &row;
    // Reached for an id that no row carries; ExecuteConsoleCommand checks for this null before it
    // reads the row.
    return nullptr;
}
