// Every program answers --help with its synopsis on the standard output and
// exit code 0, and a wrong argument with the synopsis on the standard error
// and its usage code. vornel keeps its own rule: any other number of
// arguments prints its usage and exits 1, --help included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

// One row serves both table tests below: the name is what gets run and what the synopsis must
// mention, and the code matters just for the wrong argument, since --help has to exit 0 for each
// row.
struct HelpCase {
    const char* program;
    int usageCode;  // the exit code of a wrong argument
};

// Each program of the project with its usage code.
constexpr HelpCase kPrograms[] = {
    {"tova", 2},        {"launcher", 2},   {"artgen", 2},     {"bhavasm", 2},      {"buildscript", 2},
    {"catalog_dump", 2}, {"chrview", 2},   {"contentc", 2},   {"dfm_ls", 2},       {"famtool", 2},
    {"fontdemo", 1},    {"fontmake", 1},   {"fw_demo", 2},    {"gamewin", 2},      {"iffdump", 2},
    {"imgconv", 2},     {"intromake", 2},  {"launcherpics", 2}, {"lotgen", 2},   {"lotobjects", 2},   {"lotview", 2},
    {"ngh", 2},         {"platcheck", 2},  {"playmovie", 2},  {"playsnd", 2},      {"routedump", 2},
    {"simrun", 2},      {"spriteview", 2}, {"tarncalc", 2},   {"texmake", 2},      {"treedump", 2},
    {"treerun", 2},     {"uidemo", 2},     {"vekhost", 2},    {"vekinfo", 1},      {"vekmkpatch", 2},
    {"view3d", 2},      {"webexport", 2},
};

TEST(ProgramHelp, HelpPrintsTheSynopsisAndSucceeds) {
    for (const HelpCase& c : kPrograms) {
        // A fresh folder for each program, used as its working directory, so that a file it drops
        // there shows up in the is_empty check and cannot be blamed on an earlier program.
        tova_test::ScratchDir work;
        const tova_test::ProgramRun run = tova_test::RunProgram(c.program, {"--help"}, work.Path().string());
        EXPECT_EQ(run.code, 0) << c.program << ": " << run.err;
        // rfind with position 0 matches at the very start, so nothing may be printed ahead of the
        // synopsis.
        EXPECT_EQ(run.out.rfind("usage:", 0), 0u) << c.program << " printed: " << run.out;
        EXPECT_NE(run.out.find(c.program), std::string::npos) << c.program << " printed: " << run.out;
        EXPECT_EQ(run.err, "") << c.program;
        EXPECT_TRUE(std::filesystem::is_empty(work.Path())) << c.program << " wrote files on --help";
    }
}

TEST(ProgramHelp, AWrongArgumentPrintsTheSynopsisWithTheUsageCode) {
    for (const HelpCase& c : kPrograms) {
        tova_test::ScratchDir work;
        const tova_test::ProgramRun run = tova_test::RunProgram(c.program, {"--no-such-option"}, work.Path().string());
        EXPECT_EQ(run.code, c.usageCode) << c.program << ": " << run.err;
        // Here the synopsis may stand anywhere in the error text, which leaves room for a message
        // about the bad argument before it.
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << c.program << " said: " << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(work.Path())) << c.program << " wrote files on a wrong argument";
    }
}

TEST(ProgramHelp, VornelKeepsItsArgumentCountRule) {
    tova_test::ScratchDir work;
    // One, no and two arguments. The usage goes to the standard output here and starts with a
    // capital letter, unlike the programs in the table.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        const tova_test::ProgramRun run = tova_test::RunProgram("vornel", args, work.Path().string());
        EXPECT_EQ(run.code, 1) << args.size() << " arguments";
        EXPECT_NE(run.out.find("Usage: "), std::string::npos) << run.out;
    }
}

// The developer programs the build makes (tools/*/CMakeLists.txt).
std::set<std::string> BuiltTools() {
    std::set<std::string> names;
    // The name must follow the bracket directly and ends at the first character that is not a
    // letter, digit or underscore: add_executable(texmake main.cpp) gives texmake.
    const std::regex executable(R"(add_executable\((\w+))");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(TOVA_SOURCE_DIR) / "tools")) {
        if (entry.path().filename() != "CMakeLists.txt") continue;
        // Kept in a named string because the regex iterators point into it for the whole loop.
        const std::string text = tova_test::ReadBytes(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), executable), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

// Checks in one direction: a tool that is built needs a row and a section, but a row may name a
// program from outside tools/.
TEST(ProgramHelp, EveryDeveloperProgramIsCheckedAndDocumented) {
    std::set<std::string> checked;
    for (const HelpCase& c : kPrograms) checked.insert(c.program);
    const std::string tools = tova_test::ReadBytes(std::filesystem::path(TOVA_SOURCE_DIR) / "docs/tools.md");
    const std::set<std::string> built = BuiltTools();
    // With an empty set the loop below would pass without checking anything.
    ASSERT_FALSE(built.empty());
    for (const std::string& name : built) {
        EXPECT_TRUE(checked.count(name)) << name << " is built but its --help is not checked here";
        // The line breaks on both sides demand a whole heading line, so a longer name that begins
        // the same way does not count.
        EXPECT_NE(tools.find("\n### " + name + "\n"), std::string::npos) << name << " has no section in docs/tools.md";
    }
}

}  // namespace
