/*
 * Feeds console command lines to a real cheat code manager and checks the reply text, the
 * manager's message box and what the commands asked of a recording host. The fixture builds the
 * command table on that manager and host and releases it after each test. Reply runs one line and
 * ties the manager's result to the reply. Cheat files are run directly or through the cht command,
 * and the line splitter is tested without a manager or host.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/cGZCheatCodeManager.h"
#include "shell/ConsoleCommands.h"
#include "shell/iConsoleHost.h"
#include "support/TempFolder.h"

namespace {

// Records what the commands asked of the game.
class RecordingConsoleHost : public iConsoleHost {
public:
    // Requests in call order. The queries about the selected person and the activity log leave no
    // entry, so interests with nobody selected still counts as having no effect.
    std::vector<std::string> log;
    // The tests use 4 for yes and 7 for a refusal, so by default a confirmation goes through.
    int32_t boxAnswer = 4;
    bool selected = false;
    bool logging = false;
    bool runResult = true;
    bool loadResult = true;

    int32_t ShowMessageBox(const std::string& text, const std::string& caption, int32_t kind) override {
        log.push_back("box \"" + text + "\" \"" + caption + "\" " + std::to_string(kind));
        return boxAnswer;
    }
    void SetSwitch(int32_t id, bool on) override {
        log.push_back("switch " + std::to_string(id) + (on ? " on" : " off"));
    }
    void SetNumber(int32_t id, int32_t value) override {
        log.push_back("number " + std::to_string(id) + " " + std::to_string(value));
    }
    // Empty lets the number through; a filled text becomes the reply to lot_size.
    std::string refusal;
    std::string RefuseNumber(int32_t id, int32_t value) override {
        log.push_back("refuse? " + std::to_string(id) + " " + std::to_string(value));
        return refusal;
    }
    bool Run(int32_t id, const std::vector<std::string>& words) override {
        // The brackets show the word limits: swap_houses 1 2 arrives as [1] [2], while the text
        // after w arrives as one word with its run of spaces reduced to one.
        std::string entry = "run " + std::to_string(id);
        for (const std::string& w : words) entry += " [" + w + "]";
        log.push_back(entry);
        return runResult;
    }
    bool SelectedPersonInterests(int32_t (&values)[10]) override {
        for (int i = 0; i < 10; ++i) values[i] = i * 10;
        return selected;
    }
    bool HasSelectedPerson() override { return selected; }
    bool LoadLot(int32_t lot) override {
        log.push_back("load " + std::to_string(lot));
        return loadResult;
    }
    bool IsActivityLogRunning() override { return logging; }
    void PlaySoundEvent(const std::string& name, int32_t argument) override {
        log.push_back("sound " + name + " " + std::to_string(argument));
    }
};

class ConsoleCommandsTest : public ::testing::Test {
protected:
    cGZCheatCodeManager manager{false};
    RecordingConsoleHost host;
    std::vector<std::string> managerBoxes;
    void SetUp() override {
        manager.SetMessageBox([this](const char* text, const char* caption) {
            managerBoxes.push_back(std::string("\"") + text + "\" \"" + caption + "\"");
        });
        BuildConsoleCommandTable(manager, host);
    }
    // gtest calls this before the fixture's members are destroyed, so the table is released while
    // the manager and host it was built on still exist.
    void TearDown() override { ReleaseConsoleCommands(); }
    // Both logs are cleared first, so afterwards they hold only what this line caused. Tests that
    // call RunCheatFile themselves must clear host.log on their own.
    std::string Reply(const char* line) {
        host.log.clear();
        managerBoxes.clear();
        const bool ran = manager.ExecuteCheatLine(line);
        const std::string reply = LastConsoleReply();
        // A reply fails the line, and the manager shows it in its box.
        EXPECT_EQ(ran, reply.empty()) << line;
        // An empty reply must come with no manager box, a filled one with exactly one. A failure
        // deep inside nested cheat files is held to the same single box.
        const std::vector<std::string> expected =
            reply.empty() ? std::vector<std::string>{} : std::vector<std::string>{"\"" + reply + "\" \"Cheat Error\""};
        EXPECT_EQ(managerBoxes, expected) << line;
        return reply;
    }
};

// The neighbouring rows soundevent and sev share id 41, which is why 82 rows use only 81 ids.
// Lookup by id gives the first of the pair, and 81 is already past the end.
TEST(ConsoleCommandTable, HoldsEightyTwoRowsWithIdsZeroToEighty) {
    const auto& rows = ConsoleCommandRows();
    ASSERT_EQ(rows.size(), 82u);
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i) {
        names.insert(rows[i].name);
        // Rows after the shared id lag one behind their index: row 42 has id 41 and the last row,
        // 81, has id 80.
        EXPECT_EQ(rows[i].id, static_cast<int32_t>(i <= 41 ? i : i - 1)) << rows[i].name;
    }
    EXPECT_EQ(names.size(), 82u);
    EXPECT_STREQ(rows[41].name, "soundevent");
    EXPECT_STREQ(rows[42].name, "sev");
    EXPECT_STREQ(FindConsoleEntry(41)->name, "soundevent");
    EXPECT_EQ(FindConsoleEntry(81), nullptr);
    EXPECT_STREQ(FindConsoleEntry(79)->name, "save_careers");
    EXPECT_STREQ(FindConsoleEntry(12)->hint, "[0|1|2|3]");
}

TEST_F(ConsoleCommandsTest, RegistersEveryRowWithItsUsage) {
    for (const ConsoleEntry& row : ConsoleCommandRows()) EXPECT_TRUE(manager.IsRegistered(row.name)) << row.name;
    ASSERT_NE(manager.GetUsage("rotation"), nullptr);
    EXPECT_EQ(*manager.GetUsage("rotation"), "rotation [0|1|2|3] - set absolute world rotation");
    EXPECT_EQ(*manager.GetUsage("save"), "save  - Saves the currently loaded house.");
}

// Only the first request is compared, so the lot_size 64 row checks that the host is asked for its
// consent but not what follows.
struct ConsoleCase {
    const char* line;
    const char* reply;
    const char* effect;  // the first thing the host was asked, "" for nothing
};

// The word count is checked before the words: music on off is answered with the count, not with a
// parse error. Rows with a reply expect no request, so a bad line must be turned away before the
// host is asked for anything.
TEST_F(ConsoleCommandsTest, RepliesAndEffectsByKindAndWordCount) {
    // A minus sign counts only in front of digits, so -5 passes while 5-3, -- and a lone - do not.
    // 99999999999 is beyond the int32_t maximum of 2147483647 and gets the size reply with either
    // sign. A readable number can still be out of range, as house -3 is. swap_houses takes no
    // minus at all.
    const ConsoleCase cases[] = {
        // on/off
        {"draw_routes on", "", "switch 1 on"},
        {"sound OFF", "", "switch 31 off"},
        {"music", "Expected one parameter. Format is \"music [on|off]\".", ""},
        {"music on off", "Expected one parameter. Format is \"music [on|off]\".", ""},
        {"quats Maybe", "Couldn't parse parameter \"Maybe\". Format is \"quats [on|off]\".", ""},
        // none
        {"save", "", "run 72"},
        {"save now", "Expected no parameters. Format is \"save \".", ""},
        {"interests", "No selected person!", ""},
        {"dump_happy", "", "box \"No selected person.\" \"Error\" 0"},
        {"#export", "", "box \"This command is no longer supported; tuning constants now live in the object files.\" "
                        "\"Export\" 0"},
        // number
        {"zaz_speed 500", "", "number 24 500"},
        {"zaz_speed -5", "", "number 24 -5"},
        {"zaz_speed 5-3", "Parameter should be digits only. Format is \"zaz_speed [speed]\".", ""},
        {"zaz_speed --", "Parameter should be digits only. Format is \"zaz_speed [speed]\".", ""},
        {"zaz_speed -", "Parameter should be digits only. Format is \"zaz_speed [speed]\".", ""},
        {"zaz_speed 99999999999", "Parameter is too large. Format is \"zaz_speed [speed]\".", ""},
        {"zaz_speed -99999999999", "Parameter is too large. Format is \"zaz_speed [speed]\".", ""},
        {"zaz_speed 1x", "Parameter should be digits only. Format is \"zaz_speed [speed]\".", ""},
        {"zaz_speed", "Expected one parameter. Format is \"zaz_speed [speed]\".", ""},
        {"rotation 4", "Rotation must be 0, 1, 2, or 3. Format is \"rotation [0|1|2|3]\".", ""},
        {"rotation 3", "", "number 12 3"},
        {"lot_size 3", "Size should be from 4 to 64. You said 3.", ""},
        {"lot_size 64", "", "refuse? 11 64"},
        {"set_hour 24", "Hour must be from 0 to 23. Format is \"set_hour [hour]\".", ""},
        {"zaz_limit -1", "Milliseconds must be zero or more", ""},
        {"fam_test 0", "", ""},
        {"house 7", "", "load 7"},
        {"house 0", "", "load 0"},
        {"house -3", "House must be 0 or more. Format is \"house [house #]\".", ""},
        {"house 99999999999", "Parameter is too large. Format is \"house [house #]\".", ""},
        // free
        {"qwimb", "Nothing happens here.", ""},
        {"frozk extra words", "Nothing happens here.", ""},
        {"flush", "This cheat only works on Windows NT.", ""},
        {"swap_houses 1", "Expected two parameters. Format is \"swap_houses [house#] [house#]\".", ""},
        {"swap_houses 1 -2", "Parameter should be digits only. Format is \"swap_houses [house#] [house#]\".", ""},
        {"swap_houses 1 2", "", "run 22 [1] [2]"},
        {"lot_border 1 2 3", "Expected four parameters. Format is \"lot_border [tl] [tr] [bl] [br]\".", ""},
        {"lot_border 1 2 3 4", "", "run 23 [1] [2] [3] [4]"},
        {"w Hello   There", "", "run 26 [Hello There]"},
        {"vux_log", "Format is \"vux_log [begin|end]\".", ""},
        {"vux_log end", "Simulation logging has not yet begun.\n", ""},
        {"vux_log begin", "", "run 6 [begin]"},
        {"sound_bad", "", "sound sound_bad 0"},
        {"crash", "", "box \"Are you sure you want to crash the game?\" \"KABOOM!\" 2"},
        {"brondelvix", "", "run 78"},
        {"cht", "Format is \"cht [file]\".", ""},
    };
    for (const ConsoleCase& c : cases) {
        EXPECT_EQ(Reply(c.line), c.reply) << c.line;
        EXPECT_EQ(host.log.empty() ? std::string() : host.log.front(), c.effect) << c.line;
    }
}

// Failure is reported in two ways. save_careers and house open their own box through the host and
// leave the reply empty, so the manager shows nothing; import, ngh and the commands in the table
// below put the failure in the reply.
TEST_F(ConsoleCommandsTest, FailuresAnswerWithTheirOwnTexts) {
    host.runResult = false;
    host.loadResult = false;
    EXPECT_EQ(Reply("save_careers"), "");
    EXPECT_EQ(host.log.back(), "box \"Coudln't save the careers\" \"save_careers\" 0");
    EXPECT_EQ(Reply("house 3"), "");
    EXPECT_EQ(host.log.back(), "box \"Couldn't load house\" \"Error\" 0");
    EXPECT_EQ(Reply("import Family3.fam"), "Could not import \"Family3.fam\"");
    EXPECT_EQ(Reply("ngh Other/"), "Couldn't open Other/");
    host.logging = true;
    EXPECT_EQ(Reply("vux_log begin"), "Simulation logging is already begun.\n");
    // Whatever the host could not carry out is said on the line, never an
    // empty reply.
    const std::pair<const char*, const char*> failed[] = {
        {"save", "\"save\" failed."},
        {"hist_add", "\"hist_add\" failed."},
        {"history Missing/History.txt", "\"history\" failed."},
        {"history", "\"history\" failed."},
        {"swap_houses 1 2", "\"swap_houses\" failed."},
        {"lot_border 1 2 3 4", "\"lot_border\" failed."},
        {"brondelvix", "\"brondelvix\" failed."},
        {"prepare_lot", "\"prepare_lot\" failed."},
        {"refresh_faces", "\"refresh_faces\" failed."},
    };
    for (const auto& [line, reply] : failed) EXPECT_EQ(Reply(line), reply) << line;
    // A lot size the host refuses for what stands on the lot is not set.
    host.refusal = "Size 4 would leave 36 people and objects off the lot.";
    EXPECT_EQ(Reply("lot_size 4"), host.refusal);
    // Comparing the whole log proves that the question was the only request; setting the size
    // would have added a number entry.
    EXPECT_EQ(host.log, std::vector<std::string>{"refuse? 11 4"});
}

// The host hands out index times ten, so the value beside a label gives its position: Sports, at
// index 2, shows 20. A label out of order would fail the comparison.
TEST_F(ConsoleCommandsTest, InterestsBoxListsTenLines) {
    host.selected = true;
    EXPECT_EQ(Reply("interests"), "");
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0],
              "box \"Politics = 0\nWeather = 10\nSports = 20\nLeisure = 30\nSci-Fi = 40\nTravel = 50\n"
              "Flower Power = 60\nBabies = 70\nBeauty = 80\nSpooky Stuff = 90\" \"Selected Person Interests\" 0");
}

// soundevent leaves its sound behind for sev, and with no second word the argument sent is -2. The
// opening sev must stay ahead of the soundevent line, as it expects nothing to be remembered.
TEST_F(ConsoleCommandsTest, SevRepeatsTheLastSoundEvent) {
    EXPECT_EQ(Reply("sev"), "Expected parameters for first call to cheat. ");
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(Reply("soundevent door_knock"), "");
    EXPECT_EQ(host.log, std::vector<std::string>{"sound door_knock -2"});
    EXPECT_EQ(Reply("sev"), "");
    EXPECT_EQ(host.log, std::vector<std::string>{"sound door_knock -2"});
}

// After a 7 the question is the only entry; after a 4 the run request follows it.
TEST_F(ConsoleCommandsTest, CrashAndCoreDumpRunOnlyOnYes) {
    host.boxAnswer = 7;
    Reply("core_dump");
    EXPECT_EQ(host.log.size(), 1u);
    host.boxAnswer = 4;
    Reply("core_dump");
    EXPECT_EQ(host.log.back(), "run 65");
}

// Leading blanks and tabs are dropped before the # check, so the indented rotation comment is
// skipped too. Of the five lines only two are commands, and the last one runs with no break after
// it.
TEST_F(ConsoleCommandsTest, CheatFilesSplitLinesOfEveryBreak) {
    tova_test::TempFolder dir;
    for (const char* brk : {"\n", "\r", "\r\n"}) {
        const std::string b = brk;
        dir.Write("a.cht", "# a comment" + b + "  \tdraw_routes on" + b + b + "   # rotation 1" + b + "zaz_speed 40");
        host.log.clear();
        EXPECT_TRUE(RunCheatFile(dir / "a.cht"));
        EXPECT_EQ(host.log, (std::vector<std::string>{"switch 1 on", "number 24 40"}));
    }
}

TEST_F(ConsoleCommandsTest, AFailingLineAsksToContinueWithItsNumber) {
    tova_test::TempFolder dir;
    dir.Write("bad.cht", "music on\r\n\r\nno_such_word\r\nmusic off\r\n");
    host.boxAnswer = 4;
    host.log.clear();
    EXPECT_TRUE(RunCheatFile(dir / "bad.cht"));
    EXPECT_EQ(managerBoxes, std::vector<std::string>{"\"No such cheat!\" \"Sorry\""});
    EXPECT_EQ(host.log, (std::vector<std::string>{"switch 32 on", "box \"Error on line 3. Continue?\" \"Cht file\" 3",
                                                  "switch 32 off"}));
    host.boxAnswer = 7;
    host.log.clear();
    EXPECT_TRUE(RunCheatFile(dir / "bad.cht"));
    // Any answer but yes stops the file before its last line.
    EXPECT_EQ(host.log, (std::vector<std::string>{"switch 32 on", "box \"Error on line 3. Continue?\" \"Cht file\" 3"}));
    EXPECT_FALSE(RunCheatFile(dir / "missing.cht"));
}

// two.txt is opened as named, one gets .cht added, and the failure reply for none shows the name
// with the added extension. The temporary strings behind c_str() last until the full expression
// ends, so the pointers stay valid during the call.
TEST_F(ConsoleCommandsTest, ChtAppendsTheExtensionOnlyWhenMissing) {
    tova_test::TempFolder dir;
    dir.Write("one.cht", "rotation 1");
    dir.Write("two.txt", "rotation 2");
    EXPECT_EQ(Reply(("cht " + (dir / "one")).c_str()), "");
    EXPECT_EQ(host.log, std::vector<std::string>{"number 12 1"});
    EXPECT_EQ(Reply(("cht " + (dir / "two.txt")).c_str()), "");
    EXPECT_EQ(host.log, std::vector<std::string>{"number 12 2"});
    EXPECT_EQ(Reply(("cht " + (dir / "none")).c_str()), "File \"" + (dir / "none.cht") + "\" could not be opened.");
}

TEST_F(ConsoleCommandsTest, AFileRunningItselfStopsAtSixteen) {
    tova_test::TempFolder dir;
    // Each level switches the music on once and then runs the same file again, so the log counts
    // the levels. The seventeenth opening is refused; a question about continuing would push the
    // count past sixteen.
    dir.Write("self.cht", "music on\ncht " + (dir / "self.cht"));
    const std::string reply = Reply(("cht " + (dir / "self")).c_str());
    EXPECT_EQ(reply, "Cht files nest more than 16 deep; stopped at \"" + (dir / "self.cht") + "\".");
    EXPECT_EQ(host.log.size(), 16u);
    // The next file runs again from the top.
    EXPECT_EQ(Reply(("cht " + (dir / "self")).c_str()), reply);
}

// The first line is 2002 characters long. With rotation as the second of two entries, the cut-off
// tail was dropped and not run as a line of its own.
TEST_F(ConsoleCommandsTest, LongLinesAreCutAndALastLineNeedsNoBreak) {
    tova_test::TempFolder dir;
    dir.Write("long.cht", "w " + std::string(2000, 'x') + "\nrotation 2");
    host.log.clear();
    EXPECT_TRUE(RunCheatFile(dir / "long.cht"));
    ASSERT_EQ(host.log.size(), 2u);
    EXPECT_EQ(host.log[1], "number 12 2");
}

}  // namespace

namespace {

TEST(CheatFileLines, CountBlankAndCommentLinesAndKeepTheLastWithoutABreak) {
    const std::vector<CheatFileLine> lines = SplitCheatFileLines("\r\n# note\n\n\t a b\r\r\nlast");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 4);
    EXPECT_EQ(lines[0].text, "a b");
    EXPECT_EQ(lines[1].number, 6);
    EXPECT_EQ(lines[1].text, "last");
    EXPECT_TRUE(SplitCheatFileLines("").empty());
    EXPECT_EQ(SplitCheatFileLines(std::string(3000, 'x'))[0].text.size(), 1023u);
}

}  // namespace
