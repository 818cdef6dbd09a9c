// The script language's print names and their documentation: every name the
// game accepts has its row in docs/scripting.md, and every row there names
// one the game accepts, so neither can drift from the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "shell/ScriptPrintNames.h"
#include "support/ScratchDir.h"

namespace {

std::string ScriptingDoc() { return tova_test::ReadBytes(std::filesystem::path(TOVA_SOURCE_DIR) / "docs/scripting.md"); }

// The first cells of the rows of the section "## print names": the names as
// the document writes them ("clock", "option WORD").
std::set<std::string> DocumentedPrintNames(const std::string& doc) {
    std::set<std::string> names;
    std::istringstream in(doc);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## print names";
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        const size_t end = line.find('`', 3);
        if (end != std::string::npos) names.insert(line.substr(3, end - 3));
    }
    return names;
}

std::string Written(const shell::ScriptPrintName& entry) {
    return *entry.argument != '\0' ? std::string(entry.name) + " " + entry.argument : std::string(entry.name);
}

TEST(ScriptPrintDocs, EveryNameTheGameAcceptsIsDocumented) {
    const std::set<std::string> documented = DocumentedPrintNames(ScriptingDoc());
    ASSERT_FALSE(documented.empty()) << "docs/scripting.md has no \"## print names\" table";
    for (const shell::ScriptPrintName& entry : shell::ScriptPrintNames())
        EXPECT_TRUE(documented.count(Written(entry))) << "print " << Written(entry) << " is not in docs/scripting.md";
}

TEST(ScriptPrintDocs, EveryDocumentedNameIsAccepted) {
    std::set<std::string> accepted;
    for (const shell::ScriptPrintName& entry : shell::ScriptPrintNames()) accepted.insert(Written(entry));
    for (const std::string& name : DocumentedPrintNames(ScriptingDoc()))
        EXPECT_TRUE(accepted.count(name)) << "docs/scripting.md lists print " << name << ", which the game refuses";
}

TEST(ScriptPrintNames, EachNameIsListedOnce) {
    std::set<std::string> seen;
    for (const shell::ScriptPrintName& entry : shell::ScriptPrintNames())
        EXPECT_TRUE(seen.insert(entry.name).second) << entry.name << " is listed twice";
}

TEST(ScriptPrintNames, AcceptsNamesWithTheWordsTheyTake) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"clock", true},         {"option aa", true},  {"option", false}, {"clock 1", false},
        {"clok", false},         {"", false},          {"option ", false}, {"hash", true},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::IsScriptPrintName(c.text), c.accepted) << "'" << c.text << "'";
}

}  // namespace
