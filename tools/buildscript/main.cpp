// buildscript --lot FILE --script FILE [--save FILE] [--version N] [--size N]
//             [--data ROOT] [--money N]
//
// The lot is --size tiles a side (default 64): the house file's layers do not
// record it.
//
// Commands, one a line (# starts a comment):
//   show walls|posts|pieces LEVEL   rotate R   wallsdown LEVEL on|off
//   cutaway LEVEL X0 Y0 X1 Y1       draw LEVEL ZOOM
//   rooms [LEVEL]                   show rooms|flags|pool|water|roof LEVEL
// Build-mode events (the household starts with --money, default 20000):
//   tool ID [VALUE]   level N   hold|release shift|ctrl   key CODE   char C
//   move|down|drag|up X Y (view tiles, fractions allowed)
//   undo   redo   roof SLOPE TEXTURE   mode N (the control panel's mode)
//   price floor PATTERN AMOUNT | price pool AMOUNT | price terrain AMOUNT
//   buy GUID (from the catalogue of --data ROOT)   pick ID (the object under
//   the mouse for the next events)
// each followed by the changed cells and "money M pending P undo U redo R".
// Room detection runs once after the lot is loaded.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/RoomManager.h"
#include "support/RecordingViewer.h"
#include "tools/buildscript/ToolReplay.h"
#include "world/LotFile.h"
#include "world/LotGrids.h"
#include "world/LotWorld.h"
#include "world/cRotatableWorld.h"
#include "world/walls/WallManager.h"
#include "platform/FileDoor.h"
#include "platform/ProgramHelp.h"
#include "tools/ToolPaths.h"

namespace {

constexpr const char* kUsage =
    "usage: buildscript --lot FILE --script FILE [--save FILE] [--version N] [--size N] [--data ROOT] [--money N]\n";

// Returns the exit code so that main can leave with "return Usage()".
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Decimal only, and the whole text must be used: "010" is 10 and "1.5" fails. A number too big for
// long is clamped by strtol and then fails the range test for the limits used in this file. out is
// overwritten even on failure.
bool ParseInt(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out >= low && out <= high;
}

// Runs the commands that inspect the lot or change how its walls are shown, working directly on
// the world and its wall manager. Drawing goes to a recording view, whose log is printed as text.
class Script {
public:
    // The wall manager keeps a pointer to mView, a member, so the destructor must take it back:
    // the world in main outlives this object.
    Script(cFixedWorld& world) : mWorld(world) { mWorld.GetWallManager().SetView(&mView); }
    ~Script() { mWorld.GetWallManager().SetView(nullptr); }

    // False with a message for a command that cannot run.
    bool Run(const std::vector<std::string>& words, std::string& error) {
        WallManager& walls = mWorld.GetWallManager();
        // Runs before every command here, since tool events replayed since the last one may have
        // changed the walls.
        walls.Update();
        long level = 0, value = 0;
        const std::string& verb = words[0];
        if (verb == "show" && words.size() == 3 && ParseInt(words[2], 1, 2, level)) {
            if (words[1] == "pieces") return ShowPieces(walls, static_cast<int32_t>(level));
            if (words[1] == "walls") return ShowWalls(walls, static_cast<int32_t>(level));
            if (words[1] == "posts") return ShowPosts(walls, static_cast<int32_t>(level));
            std::string grid;
            // An unknown name leaves the grid empty, prints nothing and falls out of the chain to
            // the error at the end.
            const bool known = ShowGrid(words[1], static_cast<int32_t>(level), grid);
            std::fputs(grid.c_str(), stdout);
            if (known) return true;
        } else if (verb == "rooms" && (words.size() == 1 || (words.size() == 2 && ParseInt(words[1], 1, 2, level)))) {
            // Without an argument level is still 0, which here stands for both levels, as the loop
            // below shows.
            mWorld.RecomputeRooms(static_cast<int32_t>(level));
            for (int32_t l = 1; l <= 2; ++l)
                if (level == 0 || level == l) std::printf("rooms L%d: %d\n", l, mWorld.GetRoomCount(l));
            return true;
        } else if (verb == "rotate" && words.size() == 2 && ParseInt(words[1], 0, 3, value)) {
            // The world and the recording view each hold a rotation; both are set so that they
            // agree.
            mWorld.SetRotation(static_cast<int32_t>(value), false);
            mView.rotation = static_cast<int32_t>(value);
            return true;
        } else if (verb == "wallsdown" && words.size() == 3 && ParseInt(words[1], 1, 2, level) &&
                   (words[2] == "on" || words[2] == "off")) {
            walls.SetWallsDown(static_cast<int32_t>(level), words[2] == "on");
            return true;
        } else if (verb == "cutaway" && words.size() == 6 && ParseInt(words[1], 1, 2, level)) {
            long box[4];
            // The limit is 0..63 whatever the lot's size, because the set below has 64 rows of 64
            // bits.
            for (int i = 0; i < 4; ++i)
                if (!ParseInt(words[2 + i], 0, 63, box[i])) return Fail(error, "tile coordinates lie in 0..63");
            // One word per row, one bit per column, with both corners included: X0 2 and X1 4 set
            // bits 2, 3 and 4, which is 0x1C. The shifted 1 must be 64 bits wide to reach column
            // 63. Corners given in reverse order leave the set empty.
            uint64_t set[64] = {};
            for (long y = box[1]; y <= box[3]; ++y)
                for (long x = box[0]; x <= box[2]; ++x) set[y] |= uint64_t{1} << x;
            walls.ApplyCutaway(static_cast<int32_t>(level), set);
            return true;
        } else if (verb == "draw" && words.size() == 3 && ParseInt(words[1], 1, 2, level) &&
                   ParseInt(words[2], 1, 3, value)) {
            mView.zoom = static_cast<int32_t>(value);
            // Emptied first, so that only the lines of this drawing are printed.
            mView.log.clear();
            walls.DrawLevel(static_cast<int32_t>(level), ScreenRect{-100000, -100000, 100000, 100000});
            for (const std::string& line : mView.log) std::printf("%s\n", line.c_str());
            return true;
        }
        return Fail(error, "unknown command or wrong arguments");
    }

private:
    static bool Fail(std::string& error, const char* text) {
        error = text;
        return false;
    }
    // Pool and water exist for level 1 only. Asking for them on level 2 gives an empty text but
    // still returns true, so the command succeeds and prints nothing.
    bool ShowGrid(const std::string& what, int32_t level, std::string& grid) {
        if (what == "rooms") grid = RoomsGrid(mWorld, level);
        else if (what == "flags") grid = FlagsGrid(mWorld, level);
        else if (what == "pool") grid = level == 1 ? PoolGrid(mWorld) : std::string();
        else if (what == "water") grid = level == 1 ? WaterGrid(mWorld) : std::string();
        else if (what == "roof") grid = RoofGrid(mWorld, level);
        else return false;
        return true;
    }
    // Lists only the layout, one line per post and per wall with its number of entries, then the
    // totals. ShowWalls and ShowPosts give the details.
    static bool ShowPieces(WallManager& walls, int32_t level) {
        for (const auto& p : walls.Posts(level)) std::printf("post %d %d %d\n", p->point.x, p->point.y, p->mask);
        for (const auto& w : walls.Walls(level))
            std::printf("wall %d %d %d %d %d %zu\n", w->start.x, w->start.y, w->end.x, w->end.y, w->direction,
                        w->entries.size());
        std::printf("pieces L%d: %zu posts, %zu walls\n", level, walls.Posts(level).size(), walls.Walls(level).size());
        return true;
    }
    static bool ShowWalls(WallManager& walls, int32_t level) {
        for (const auto& w : walls.Walls(level)) {
            std::printf("wall %d %d %d %d %d rooms %d %d:", w->start.x, w->start.y, w->end.x, w->end.y, w->direction,
                        w->rooms[0], w->rooms[1]);
            // One group per wall entry, in the order flags/style/front/back.
            for (const WallEntry& e : w->entries) std::printf(" %d/%d/%d/%d", e.flags, e.style, e.front, e.back);
            std::printf("\n");
        }
        return true;
    }
    static bool ShowPosts(WallManager& walls, int32_t level) {
        // The two cap flags are printed side by side: "caps 10" means that the first cap exists
        // and the second does not.
        for (const auto& p : walls.Posts(level))
            std::printf("post %d %d mask %d lowered %d standing %d doors %d capped %d caps %d%d\n", p->point.x,
                        p->point.y, p->mask, p->lowered, p->standing, p->doors, p->capped, p->capExists[0] ? 1 : 0,
                        p->capExists[1] ? 1 : 0);
        return true;
    }

    cFixedWorld& mWorld;
    tova_test::RecordingViewer mView;
};

}  // namespace

// Exit codes: 0 when the whole script ran, 1 when a file cannot be used, read or saved, and 2 for
// bad arguments or a script command that failed.
int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
    std::string lotPath, scriptPath, savePath, dataRoot = "./";
    long version = 53, size = 64, money = 20000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last argument standing alone is an error.
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        // A number out of range fails its own test and drops through the rest of the chain to
        // Usage.
        if (arg == "--lot") lotPath = value;
        else if (arg == "--script") scriptPath = value;
        else if (arg == "--save") savePath = value;
        else if (arg == "--version" && ParseInt(value, 1, 1000, version)) continue;
        else if (arg == "--size" && ParseInt(value, 4, 64, size)) continue;
        else if (arg == "--data") dataRoot = value;
        else if (arg == "--money" && ParseInt(value, -1000000000, 1000000000, money)) continue;
        else return Usage();
    }
    if (lotPath.empty() || scriptPath.empty()) return Usage();
    if (!tova_tools::InputFileWillDo("buildscript", lotPath, "lot") ||
        !tova_tools::InputFileWillDo("buildscript", scriptPath, "script"))
        return 1;
    cRotatableWorld world(static_cast<int32_t>(size), ReplayWorldServices());
    if (LoadLotLayers(world, lotPath, static_cast<int32_t>(version)) != 0) {
        std::fprintf(stderr, "buildscript: cannot read the lot's layers from %s\n", lotPath.c_str());
        return 1;
    }
    std::string scriptText;
    if (!platform::ReadWholeFile(scriptPath, scriptText)) {
        std::fprintf(stderr, "buildscript: cannot read %s\n", scriptPath.c_str());
        return 1;
    }
    std::istringstream script(scriptText);
    cLotWorld lot(world);
    tova::RoomManager rooms(tova::LotServices{&lot});
    // Given to the world before the first RecomputeRooms below. The manager reaches the world's
    // data through lot, so both are declared after world and go before it.
    world.SetRoomManager(&rooms);
    Script runner(world);
    world.RecomputeRooms(0);
    // Declared last and so destroyed first, while the world, the room manager and the wall view it
    // worked with still exist.
    ToolReplay replay(world, static_cast<int32_t>(money), dataRoot);
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank lines and comments count too, so the number in an error message matches the script
        // file.
        ++number;
        // Strips the carriage return of a CRLF file. Splitting into words would skip it anyway,
        // but the echoed line and the error message would contain it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Without a # find returns npos, and substr then takes the whole line. The echo below
        // prints the line with its comment.
        const std::string command = line.substr(0, line.find('#'));
        std::istringstream in(command);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (words.empty()) continue;
        std::printf("> %s\n", line.c_str());
        std::string error;
        // The verb alone decides who runs the command; whatever the replay does not claim goes to
        // Script, which also rejects unknown verbs.
        if (!(replay.Handles(words[0]) ? replay.Run(words, error) : runner.Run(words, error))) {
            // Pushes out the results of earlier commands first, so they come before the error when
            // both streams go to the same place.
            std::fflush(stdout);
            std::fprintf(stderr, "buildscript: line %d: %s: %s\n", number, error.c_str(), line.c_str());
            // The first failure ends the run before the save below, so a half-finished script
            // leaves no saved lot.
            return 2;
        }
    }
    if (!savePath.empty()) {
        std::string error;
        // Written in the same layer version the lot was loaded with.
        if (SaveLotLayers(world, savePath, static_cast<int32_t>(version), error) != 0) {
            std::fprintf(stderr, "buildscript: cannot save %s: %s\n", savePath.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
