#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "shell/ConsoleCommandTable.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace fs = std::filesystem;

namespace {

// Every row of the console's table typed into the game on a starter lot: each
// case names the command it covers, the script lines and what the game then
// shows (its reply, its box, or the state the command changed).
struct ConsoleRowCase {
    const char* command;
    std::string script;
    std::string shown;
};

std::string Ok() { return "console \"\"\n"; }
std::string Failed(const std::string& reply) {
    return "box \"" + reply + "\" \"Cheat Error\"\nconsole \"" + reply + "\"\n";
}
std::string Cheat(const std::string& word, const std::string& value) {
    return "state cheat " + word + " " + value + "\n";
}
// A switch turned on and read back where it acts.
ConsoleRowCase Switch(const char* word, const std::string& value = "on") {
    return {word, std::string("console ") + word + " on\nprint cheat " + word + "\n", Ok() + Cheat(word, value)};
}

// The cases that play on one lot, one after the other, in this order.
std::vector<ConsoleRowCase> OneLotCases() {
    // Ann's, as the starter neighbourhood gives them.
    const std::string interests =
        "box \"Politics = 500\nWeather = 400\nSports = 300\nLeisure = 600\nSci-Fi = 700\nTravel = 800\n"
        "Flower Power = 200\nBabies = 600\nBeauty = 400\nSpooky Stuff = 500\" \"Selected Person Interests\"\n";
    return {
        {"interests", "console interests\n", interests + Ok()},
        // The selected person walks to a clicked tile: its path's dots, then
        // a dot where each person stands (how many the last frame drew).
        {"draw_routes",
         "console draw_routes on\nticks 5\ntilemove 16 14\nticks 2\ntileclick 16 14\nticks 2\npress pie0\n"
         "ticks 30\nprint cheat draw_routes\nconsole draw_routes off\nticks 1\nprint cheat draw_routes\n",
         Ok() + Cheat("draw_routes", "on *") + Ok() + Cheat("draw_routes", "off 0")},
        {"draw_origins", "console draw_origins on\nticks 1\nprint cheat draw_origins\nconsole draw_origins off\n",
         Ok() + Cheat("draw_origins", "on *") + Ok()},
        Switch("draw_floorable"),
        Switch("write_routes"),
        Switch("write_destlist"),
        {"vux_log", "console vux_log begin\nprint cheat vux_log\nconsole vux_log begin\nconsole vux_log end\n"
                    "print cheat vux_log\nconsole vux_log\n",
         Ok() + Cheat("vux_log", "on") + Failed("Simulation logging is already begun.\n") +
             "box \"Logging completed and written to VuxLog.txt in the Tova directory.\" \"Vux Logging\"\n" + Ok() +
             Cheat("vux_log", "off") + Failed("Format is \"vux_log [begin|end]\".")},
        {"map_edit", "console map_edit on\nprint cheat map_edit\nprint cheat edit_grass\nconsole map_edit off\n"
                     "print cheat edit_grass\n",
         Ok() + Cheat("map_edit", "on") + Cheat("edit_grass", "on") + Ok() + Cheat("edit_grass", "off")},
        {"edit_grass", "console edit_grass 2\nprint cheat edit_grass\nconsole edit_grass 0\nprint cheat edit_grass\n",
         Ok() + Cheat("edit_grass", "on") + Ok() + Cheat("edit_grass", "off")},
        // The mailbox held over the pool: it stays where it last fitted (a
        // click there would put it back), then is placed over the pool
        // once any placement is allowed.
        {"move_objects",
         "press mode1\nticks 5\ntilemove 7 13\nticks 2\ntileclick 7 13\nticks 5\ntilemove 16 5\nticks 5\n"
         "print sellpopup\nconsole move_objects on\nprint cheat move_objects\n"
         "tileclick 16 5\nticks 5\nprint sellpopup\nconsole move_objects off\npress mode2\nticks 2\n",
         "state sellpopup Sell the *\n" + Ok() + Cheat("move_objects", "on") + "state sellpopup none\n" + Ok()},
        // A world too small for what stands on the lot, or moved from under
        // it, is refused: every person and object stays where it was.
        {"lot_size",
         "console lot_size 3\nconsole lot_size 40\nprint cheat lot_size\nprint objects\nconsole lot_size 4\n"
         "print cheat lot_size\nconsole offset_world 1 1\nticks 2\nprint objects\n",
         Failed("Size should be from 4 to 64. You said 3.") + Ok() + Cheat("lot_size", "40") + "state objects *\n" +
             "box \"Size 4 would leave *\nconsole \"Size 4 would leave *\n" + Cheat("lot_size", "40") +
             "~box \"Sorry, | people and objects stand on the lot. Offset an empty lot.\" \"Cheat Error\"\n"
             "~console \"Sorry, | people and objects stand on the lot. Offset an empty lot.\"\n" + "state objects *\n"},
        {"rotation", "console rotation 4\nconsole rotation 3\nprint rotation\n",
         Failed("Rotation must be 0, 1, 2, or 3. Format is \"rotation [0|1|2|3]\".") + Ok() + "state rotation 3\n"},
        {"motives", "console motives off\nprint cheat motives\nconsole motives on\nprint cheat motives\n",
         Ok() + Cheat("motives", "1 1") + Ok() + Cheat("motives", "0 0")},
        {"autonomy", "console autonomy 77\nprint cheat autonomy\n", Ok() + Cheat("autonomy", "77 77")},
        Switch("all_menus"),
        {"preview_anims", "console preview_anims maybe\nconsole preview_anims on\n",
         Failed("Couldn't parse parameter \"maybe\". Format is \"preview_anims [on|off]\".") + Ok()},
        {"dump_happy", "console dump_happy x\nconsole dump_happy\n",
         Failed("Expected no parameters. Format is \"dump_happy \".") + Ok()},
        {"dump_mc", "console dump_mc\n", Ok()},
        Switch("allow_inuse"),
        {"prepare_lot", "console prepare_lot\nprint speed\nprint rotation\nprint cheat autonomy\n",
         Ok() + "state speed 760\nstate rotation 0\n" + Cheat("autonomy", "50 50")},
        {"swap_houses", "console swap_houses 1\nconsole swap_houses 1 x\n",
         Failed("Expected two parameters. Format is \"swap_houses [house#] [house#]\".") +
             Failed("Parameter should be digits only. Format is \"swap_houses [house#] [house#]\".")},
        // The tiles where nothing may be placed: more of them afterwards.
        {"lot_border", "console lot_border 1 2\nprint cheat lot_border\nconsole lot_border 1 2 3 4\n"
                       "print cheat lot_border\n",
         Failed("Expected four parameters. Format is \"lot_border [tl] [tr] [bl] [br]\".") + Cheat("lot_border", "*") +
             Ok() + Cheat("lot_border", "*")},
        {"zaz_speed", "console zaz_speed 300\nprint speed\n", Ok() + "state speed 300\n"},
        {"set_hour", "console set_hour 24\nconsole set_hour 22\nticks 1\nprint clock\n",
         Failed("Hour must be from 0 to 23. Format is \"set_hour [hour]\".") + Ok() + "state clock 0 22:00\n"},
        {"w", "console w hello  there\nprint cheat w\n", Ok() + Cheat("w", "\"hello there\"")},
        {"route_balloons", "console route_balloons on\nprint cheat route_balloons\n", Ok() + Cheat("route_balloons", "1")},
        {"debug_social", "console debug_social on\nprint cheat debug_social\n", Ok() + Cheat("debug_social", "3")},
        {"#import", "console #import\n", Ok()},
        // The file written reads back with nothing to report.
        {"#export", "console #export\nconsole #import\n",
         "box \"This command is no longer supported; tuning constants now live in the object files.\" \"Export\"\n" +
             Ok() + Ok()},
        {"refresh_textures", "console refresh_textures\nprint cheat refresh_textures\n",
         Ok() + Cheat("refresh_textures", "11")},
        {"obj_comp", "console obj_comp off\nprint cheat obj_comp\n", Ok() + Cheat("obj_comp", "off")},
        {"ngh", "console ngh /no/such/folder\n", Failed("Couldn't open /no/such/folder")},
        {"cam_mode", "console cam_mode on\nprint mode\nconsole cam_mode off\nprint mode\n",
         Ok() + "state mode 4\n" + Ok() + "state mode 2\n"},
        {"qwimb", "console qwimb\n", Failed("Nothing happens here.")},
        {"frozk", "console frozk\n", Failed("Nothing happens here.")},
        {"wendlequastorbix", "console wendlequastorbix\n",
         Failed("The word echoes, and somewhere a garden gnome blinks.")},
        {"visitor_control", "console visitor_control on\nprint cheat visitor_control\nconsole visitor_control off\n"
                            "print cheat visitor_control\n",
         Ok() + Cheat("visitor_control", "on") + Ok() + Cheat("visitor_control", "off")},
        {"sev", "console sev\n", Failed("Expected parameters for first call to cheat. ")},
        // No footstep was heard yet: the remembered surface falls back, and the
        // event plays both times.
        {"soundevent", "print events\nconsole soundevent sound_good\nconsole sev\nprint events\n",
         "state events *\n" + Ok() + Ok() + "state events sound_good played x2\n"},
        // The starter sounds map both events (the people's walks meanwhile
        // may add theirs between and after them).
        {"sound_bad", "console sound_bad\n", Ok()},
        {"sound_good", "console sound_good\nprint events\n",
         Ok() + "~state events sound_bad played|, sound_good played\n"},
        {"crash", "answer 2\nconsole crash\n", "box \"Are you sure you want to crash the game?\" \"KABOOM!\"\n" + Ok()},
        {"assert", "console assert\n", Ok()},
        // The eleven starter people's files, the tutorial's two among them, are the player's to write.
        {"refresh_faces", "console refresh_faces\nprint cheat refresh_faces\n", Ok() + Cheat("refresh_faces", "11")},
        // Create-a-character opens over the game; what it does is checked below.
        {"edit_char", "console edit_char\nticks 2\npress cancel\nticks 2\n", Ok()},
        Switch("draw_all_frames"),
        {"log_animations", "console log_animations on\nprint eventlog\n", Ok() + "state eventlog 1 0\n"},
        {"sound_log", "console sound_log on\nprint eventlog\n", Ok() + "state eventlog 1 1\n"},
        {"log_mask", "console log_mask 7\nprint cheat log_mask\n", Ok() + Cheat("log_mask", "7")},
        {"tile_info", "console tile_info on\nprint tileinfo\nconsole tile_info off\nprint tileinfo\n",
         Ok() + "state tileinfo NVC*\n" + Ok() + "state tileinfo none\n"},
        {"memview", "console memview\nticks 2\nprint memview\n", Ok() + "state memview 1\n"},
        {"fam_test", "console fam_test 0\n", Ok()},
        {"water_tool", "console water_tool\n", Ok()},
        {"cht", "console cht UserData/absent\n", Failed("File \"UserData/absent.cht\" could not be opened.")},
        // The pictures' heights and widths are checked below.
        {"shrink_text", "console shrink_text 12\nconsole shrink_text 12 hello there\nprint cheat shrink_text\n"
                        "console shrink_text 40 hi\n",
         Failed("Expected a font size and text. Format is \"shrink_text [font_size] [text]\".") + Ok() +
             Cheat("shrink_text", "*") + Failed("No font of size 40 to draw with.")},
        Switch("html"),
        Switch("browser_failsafe"),
        Switch("auto_level"),
        {"core_dump", "answer 2\nconsole core_dump\n",
         "box \"Are you sure you want to dump core?  It could take a while, and generate a huge file.\" "
         "\"CORE DUMP\"\n" + Ok()},
        {"hist_add", "print cheat hist_add\nconsole hist_add\nprint cheat hist_add\n",
         Cheat("hist_add", "0") + Ok() + Cheat("hist_add", "1")},
        {"history", "console history history.txt\nconsole history NoSuchFolder/history.txt\n",
         Ok() + Failed("\"history\" failed.")},
        Switch("auto_reset"),
        Switch("zaz_peek"),
        {"zaz_limit", "console zaz_limit -1\nconsole zaz_limit 30\nprint cheat zaz_limit\n",
         Failed("Milliseconds must be zero or more") + Ok() + Cheat("zaz_limit", "30")},
        {"flush", "console flush\n", Failed("This cheat only works on Windows NT.")},
        {"save", "console save\n", Ok()},
        {"import", "console import NOSUCHFILE\n", Failed("Could not import \"NOSUCHFILE\"")},
        {"quats", "console quats off\nprint cheat quats\n", Ok() + Cheat("quats", "off")},
        Switch("report_assets"),
        {"bubble_tweak", "console bubble_tweak -3\nprint cheat bubble_tweak\n", Ok() + Cheat("bubble_tweak", "-3")},
        {"brondelvix", "console brondelvix\nticks 30\nprint funds\n", Ok() + "state funds $21,000\n"},
        {"save_careers", "console save_careers\n", Ok()},
        {"sound", "console sound off\nprint cheat sound\n", Ok() + Cheat("sound", "off")},
        {"music", "console music off\nprint cheat music\n", Ok() + Cheat("music", "off")},
        // The starter tuning table changes one object's constants.
        {"save_tuning", "console save_tuning\n",
         "box \"Results (also saved in save_tuning.txt):\nWrote constants *\n\" \"save_tuning\"\n" + Ok()},
        {"rebuild_cp", "print panel\nconsole rebuild_cp\nticks 2\nprint panel\n",
         "state panel 0 0\n" + Ok() + "state panel 0 0\n"},
        // Every person on the lot is given a body again (how many were): last, as
        // walks begun start again.
        {"reload_people", "console reload_people\nprint cheat reload_people\n",
         Ok() + Cheat("reload_people", "*")},
    };
}

class TovaConsoleTable : public tova_test::TovaScriptTest {
protected:
    // Every console command acts in the game: its games keep the leak check
    // at exit.
    bool LeakCheckedPlays() const override { return true; }
    // Lot 2 with the greeter that asks at once and no mailbox, lot 4 a bare
    // plot with room for grass.
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots());
    }
    std::string Play(const std::string& script, const std::vector<std::string>& switches) {
        const tova_test::ProgramRun run = PlayScript(script, switches);
        EXPECT_EQ(run.code, 0) << run.err;
        return WithoutStartupSteps(run.out);
    }
};

// Whether `got` starts with the first '|'-separated piece of `pieces` and
// holds the others after it, in order.
bool HoldsInOrder(const std::string& got, const std::string& pieces) {
    std::size_t from = 0, at = 0;
    bool first = true;
    while (from <= pieces.size()) {
        const std::size_t bar = std::min(pieces.find('|', from), pieces.size());
        const std::string piece = pieces.substr(from, bar - from);
        const std::size_t found = got.find(piece, at);
        if (found == std::string::npos || (first && found != 0)) return false;
        at = found + piece.size();
        first = false;
        from = bar + 1;
    }
    return true;
}

// The printed lines against the expected ones; an expected line ending in
// '*' matches any line that starts with what comes before the '*', and one
// starting with '~' any line holding its '|'-separated pieces in order.
void ExpectLines(const std::string& out, const std::string& shown) {
    std::istringstream got(out), want(shown);
    std::string g, w;
    int line = 0;
    while (std::getline(want, w)) {
        ++line;
        ASSERT_TRUE(std::getline(got, g)) << "line " << line << " missing: " << w << "\n" << out;
        if (!w.empty() && w.front() == '~') EXPECT_TRUE(HoldsInOrder(g, w.substr(1))) << line << ": " << g;
        else if (!w.empty() && w.back() == '*') EXPECT_EQ(g.rfind(w.substr(0, w.size() - 1), 0), 0u) << line << ": " << g;
        else EXPECT_EQ(g, w) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, g)) << "more printed than expected: " << g;
}

// The number a script printed as "state cheat WORD N" (-1 none).
int64_t CheatNumberIn(const std::string& out, const std::string& word, size_t from = 0) {
    const std::string key = "state cheat " + word + " ";
    const size_t at = out.find(key, from);
    return at == std::string::npos ? -1 : std::stoll(out.substr(at + key.size()));
}

// The grass total a script printed (-1 none).
int64_t GrassIn(const std::string& out, size_t from = 0) { return CheatNumberIn(out, "grow_grass", from); }

TEST_F(TovaConsoleTable, EveryRowActsOrAnswersInTheGame) {
    std::string script, shown;
    std::set<std::string> covered;
    for (const ConsoleRowCase& c : OneLotCases()) {
        script += c.script;
        shown += c.shown;
        covered.insert(c.command);
    }
    const std::string out = Play(script, {"-house:1"});
    ExpectLines(out, shown);
    // The two residents at least stood on the lot when their bodies were read again.
    EXPECT_GE(CheatNumberIn(out, "reload_people"), 2) << out;
    // The border's tiles were marked.
    const int64_t unmarked = CheatNumberIn(out, "lot_border");
    ASSERT_GE(unmarked, 0) << out;
    EXPECT_GT(CheatNumberIn(out, "lot_border", out.find("state cheat lot_border") + 1), unmarked) << out;
    // The dots were drawn.
    EXPECT_EQ(out.find("state cheat draw_routes on 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("state cheat draw_origins on 0\n"), std::string::npos) << out;
    // The history's row holds the lot's own figures: its two residents,
    // its objects, floor area and funds.
    std::istringstream history(tova_test::ReadBytes(DataRootInUse() / "history.txt"));
    std::vector<std::vector<std::string>> rows;
    for (std::string text; std::getline(history, text);) {
        std::vector<std::string> cells;
        std::istringstream in(text);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    ASSERT_GE(rows.size(), 2u);
    auto cell = [&rows](const std::string& column) -> int64_t {
        const auto at = std::find(rows.front().begin(), rows.front().end(), column);
        if (at == rows.front().end() || rows.back().size() <= static_cast<size_t>(at - rows.front().begin())) return -1;
        return std::stoll(rows.back()[static_cast<size_t>(at - rows.front().begin())]);
    };
    EXPECT_EQ(cell("Lot#"), 1);
    EXPECT_EQ(cell("#Members"), 2);
    EXPECT_GT(cell("#Objects"), 10);
    EXPECT_GT(cell("House Square Feet"), 0);
    EXPECT_GT(cell("$Funds"), 0);
    EXPECT_TRUE(fs::exists(DataRootInUse() / "save_tuning.txt"));
    // The text shrunk a pixel of height at a time down to 6: one picture per
    // height, as tall as its name says, never wider than the one before.
    const int64_t shrunk = CheatNumberIn(out, "shrink_text");
    ASSERT_GT(shrunk, 2) << out;
    int32_t wider = INT32_MAX;
    for (int64_t height = 6 + shrunk - 1; height >= 6; --height) {
        char name[32];
        std::snprintf(name, sizeof name, "shrunk_%02d.bmp", static_cast<int>(height));
        const std::string bmp = tova_test::ReadBytes(DataRootInUse() / name);
        ASSERT_GE(bmp.size(), 26u) << name;
        const auto word = [&bmp](size_t at) {
            return static_cast<int32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                        static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint8_t>(bmp[at + 3]) << 24);
        };
        EXPECT_EQ(std::abs(word(22)), height) << name;
        EXPECT_LE(word(18), wider) << name;
        wider = word(18);
    }
    EXPECT_FALSE(fs::exists(DataRootInUse() / "shrunk_05.bmp"));
    EXPECT_FALSE(fs::exists(DataRootInUse() / ("shrunk_" + std::to_string(6 + shrunk) + ".bmp")));
    // The export holds the chair's tuned constants as the starter table set
    // them, and advertisements of the catalogue's objects.
    const std::string tuning = tova_test::ReadBytes(DataRootInUse() / "GameData" / "Tuning.txt");
    EXPECT_EQ(tuning.rfind("Tuning\tVersion 2\r\n", 0), 0u) << tuning;
    const size_t chair = tuning.find("Chair.iff\t4096:constants\r\n");
    ASSERT_NE(chair, std::string::npos) << tuning;
    const std::string block = tuning.substr(chair, tuning.find("\r\n\r\n", chair) - chair);
    EXPECT_NE(block.find("\r\n0\t6\r\n"), std::string::npos) << block;
    EXPECT_NE(block.find("\r\n2\t25"), std::string::npos) << block;
    EXPECT_NE(tuning.find("\tads:"), std::string::npos) << tuning;
    // The selected person's nine curves, a row for each value from -100 to 100.
    const std::string curves = tova_test::ReadBytes(DataRootInUse() / "ContributionTable.txt");
    EXPECT_EQ(curves.rfind("Values\t", 0), 0u) << curves;
    EXPECT_EQ(std::count(curves.begin(), curves.end(), '\n'), 202) << curves;

    // Loading another lot, or none.
    ExpectLines(Play("console house 3\nprint lot\nconsole house 999\nprint lot\n", {"-house:1"}),
                Ok() + "state lot 3\nbox \"The lot could not be loaded.\" \"Loading failed\"\n"
                "box \"Couldn't load house\" \"Error\"\n" + Ok() + "state lot 3\n");
    covered.insert("house");
    // The tutorial's lot without its controller (no welcome), then with it.
    // Lot 0 loaded by number opens the neighbourhood screen over it, which
    // holds every object dialog back; the screen's `load 0` enters it.
    ExpectLines(Play("console tutorial off\nprint cheat tutorial\nconsole house 0\nticks 20\nconsole load 0\nticks 20\n"
                     "console tutorial on\nconsole house 0\nticks 20\nconsole load 0\nticks 20\n",
                     {"-house:1"}),
                Ok() + Cheat("tutorial", "off") + Ok() + Ok() + Ok() + Ok() + Ok() +
                    "dialog \"\" buttons 2 message \"Welcome!*\n");
    covered.insert("tutorial");

    // A lot without its mailbox is reported; the lot is prepared all the same.
    ExpectLines(Play("console prepare_lot\nprint speed\n", {"-house:2"}),
                "box \"No Mailbox on this lot: the household's bills have nowhere to come.\" \"Prepare Lot\"\n" + Ok() +
                    "dialog \"The greeter\" *\nstate speed 760\n");

    // The selected person in create-a-character: what is typed into the name
    // is dropped by cancel and kept by done; the person stays on the lot.
    const std::string edited = Play("ticks 5\nprint person\nprint persons\nconsole edit_char\nticks 2\nkey end\n"
                                    "char x\nticks 2\npress cancel\nticks 2\nprint persons\nconsole edit_char\n"
                                    "ticks 2\nkey end\nchar ie\nticks 2\npress done\nticks 5\nprint persons\n",
                                    {"-house:1"});
    const size_t chosenAt = edited.find("state person ");
    ASSERT_NE(chosenAt, std::string::npos) << edited;
    const std::string row = "person " + std::to_string(std::stoi(edited.substr(chosenAt + 13))) + " \"";
    std::vector<std::string> names;
    for (size_t at = edited.find(row); at != std::string::npos; at = edited.find(row, at + 1)) {
        const size_t from = at + row.size();
        names.push_back(edited.substr(from, edited.find('"', from) - from));
    }
    ASSERT_EQ(names.size(), 3u) << edited;
    EXPECT_FALSE(names[0].empty());
    EXPECT_EQ(names[1], names[0]);
    EXPECT_EQ(names[2], names[0] + "ie");
    EXPECT_EQ(std::count(edited.begin(), edited.end(), '\n'), 2 + 3 * 12 + 1) << "a box or reply more:\n" << edited;

    // Grass grows toward its target on a lot that has room for it.
    const std::string grown = Play("print cheat grow_grass\nconsole grow_grass 5\nticks 1\nprint cheat grow_grass\n",
                                   {"-house:4"});
    ASSERT_GE(GrassIn(grown), 0) << grown;
    EXPECT_GT(GrassIn(grown, grown.find("console")), GrassIn(grown)) << grown;
    covered.insert("grow_grass");

    // A confirmed crash, and quit, end the game where they stand.
    ExpectLines(Play("answer 4\nconsole crash\nprint lot\n", {"-house:1"}),
                "box \"Are you sure you want to crash the game?\" \"KABOOM!\"\n" + Ok());
    ExpectLines(Play("console quit\nprint lot\n", {"-house:1"}), Ok());
    covered.insert("quit");
    // Back on the neighbourhood screen the player is on no lot: the
    // tutorial's lot, loaded behind it, greets nobody.
    ExpectLines(Play("console restore_tut\n", {"-house:3"}),
                "box \"Restore the tutorial family?\" \"Tutorial\"\n" + Ok());
    covered.insert("restore_tut");

    // The people's animations go into the shown event log, unless the mask
    // keeps only their problems (the first number counts the animations).
    // The fastest speed brings the sitting soon.
    const std::string sit = "console zaz_speed 1000\nticks 5\ntilemove 4 5\nticks 2\ntileclick 4 5\nticks 2\n"
                            "press pie0\nticks 300\nprint cheat log_animations\n";
    const std::string logged = Play("console log_animations on\n" + sit, {"-house:5"});
    EXPECT_GT(CheatNumberIn(logged, "log_animations"), 0) << logged;
    const std::string masked = Play("console log_animations on\nconsole log_mask 2\n" + sit, {"-house:5"});
    EXPECT_EQ(CheatNumberIn(masked, "log_animations"), 0) << masked;

    // Two lots swap their houses: lot 1 then holds what lot 2 held.
    const int64_t second = GrassIn(Play("print cheat grow_grass\n", {"-house:2"}));
    const int64_t first = GrassIn(Play("print cheat grow_grass\n", {"-house:1"}));
    ASSERT_NE(first, second);
    ExpectLines(Play("console swap_houses 1 2\n", {"-house:1"}), Ok());
    EXPECT_EQ(GrassIn(Play("print cheat grow_grass\n", {"-house:1"})), second);

    for (const ConsoleEntry& row : ConsoleCommandRows()) EXPECT_TRUE(covered.count(row.name)) << row.name;
    EXPECT_EQ(covered.size(), ConsoleCommandRows().size());
}

// Another lot asked for while an object's question waits inside the lot's
// own step is refused (replacing the lot would free the object beneath the
// question); the game goes on where it was.
TEST_F(TovaConsoleTable, ALotAskedForWhileAQuestionWaitsIsRefused) {
    ExpectLines(Play("console house 2\nticks 20\nconsole house 1\nticks 20\nprint lot\n", {"-house:1"}),
                Ok() + "dialog \"The greeter\" *\nbox \"Couldn't load house\" \"Error\"\n" + Ok() + "state lot 2\n");
}

}  // namespace
