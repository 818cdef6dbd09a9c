/*
 * Drives the random family exerciser against a freshly loaded game and checks what it did, both
 * from the text log it writes and from the families left in the neighbourhood. The fixture copies
 * the data into a scratch folder, loads it and points the process-wide contexts at it, so the
 * family functions called without an object work on that copy. Most tests run the whole exerciser
 * and count log lines by their opening words. The last one calls the driver's person editing
 * directly, with an editor that writes down each request, and rebuilds the expected requests from
 * the logged draws.
 */
#include "shell/FamilyTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "support/CopyDataRoot.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// A copy of the starter data loaded as the game loads it, with the working
// folder inside it (where the harness log goes) for the test's length.
class FamilyTestRun : public ::testing::Test {
protected:
    void SetUp() override {
        oldFolder = fs::current_path();
        Load("root");
    }
    // Loads a fresh copy under the name, leaving the one before.
    void Load(const std::string& name) {
        // The global pointers must let go of the previous game before its objects are replaced
        // below.
        Unload();
        const fs::path data = fs::path(TOVA_BIN_DIR) / ".." / "data";
        ASSERT_TRUE(fs::exists(data / "UserData" / "Neighborhood.iff"));
        root = scratch / name;
        const std::error_code copied = tova_test::CopyDataRoot(data, root);
        ASSERT_FALSE(copied) << copied.message();
        fs::current_path(root);
        startup = std::make_unique<cNeighborhoodStartupServices>();
        context = std::make_unique<tova::GlobalContext>();
        tova::GlobalContext& game = *context;
        cNeighborhoodStartupServices& services = *startup;
        // The context takes raw pointers to the services, and the global points at the context, so
        // both are wired up before the data is loaded.
        game.dataRoot = root.string() + "/";
        game.startup = &services;
        tova::gGlobalContext = &game;
        ASSERT_TRUE(game.LoadGameData(0, 0, 0, "", "", ""));
        ASSERT_EQ(game.neighborhood->Init(), 0);
        services.People().Build(*game.neighborhood, services.Services());
        // The neighbourhood exists only after the load, so the family services get it and the
        // people here, before they become the context that the free family functions use.
        services.Families().neighborhood = game.neighborhood;
        services.Families().people = &services.People();
        SetFamilyContext(&services.Families());
    }
    // Goes in the reverse order of Load: first the globals, then the context, then the services it
    // points to. It does no harm when nothing is loaded, as on the first Load.
    void Unload() {
        SetFamilyContext(nullptr);
        tova::gGlobalContext = nullptr;
        context.reset();
        startup.reset();
    }
    void TearDown() override {
        Unload();
        // The process leaves the scratch folder before the fixture's members, the folder's owner
        // among them, are destroyed.
        fs::current_path(oldFolder);
    }
    std::string Log() const { return tova_test::ReadBytes(root / "FamHarness.txt"); }
    static size_t Count(const std::string& log, const std::string& start) {
        std::istringstream lines(log);
        size_t n = 0;
        // Searching backwards from position 0 can match only at the start of a line, so the same
        // words further along do not count; each match adds one.
        for (std::string line; std::getline(lines, line);) n += line.rfind(start, 0) == 0;
        return n;
    }
    int32_t Unhoused() const {
        std::vector<int32_t> families;
        GetUnhousedFamilies(families);
        return static_cast<int32_t>(families.size());
    }

    tova_test::ScratchDir scratch;
    fs::path root, oldFolder;
    std::unique_ptr<cNeighborhoodStartupServices> startup;
    std::unique_ptr<tova::GlobalContext> context;
};

// Records what the driver asks of the editor, with looks to choose.
class RecordingFamilyTestEditor : public iFamilyTestEditor {
public:
    bool BeginDesignPerson(int32_t p) override { return Note("begin", p); }
    bool SetPersonName(int32_t p, const std::string& name) override { return Note("name " + name, p); }
    bool SetPersonDescription(int32_t p, const std::string& text) override { return Note("desc " + text, p); }
    void SetDesignAge(int32_t p, int32_t age) override { Note("age " + std::to_string(age), p); }
    void SetDesignSex(int32_t p, int32_t sex) override { Note("sex " + std::to_string(sex), p); }
    void SetDesignSkinTone(int32_t p, const std::string& key) override { Note("skin " + key, p); }
    int32_t GetBodyCount(int32_t) override { return bodies; }
    int32_t GetHeadCount(int32_t) override { return 4; }
    void SetBody(int32_t p, int32_t n) override { Note("body " + std::to_string(n), p); }
    void SetHead(int32_t p, int32_t n) override { Note("head " + std::to_string(n), p); }
    void EndDesignPerson(int32_t p, bool save, bool remove) override {
        Note(std::string("end ") + (save ? "save" : "keep") + (remove ? " remove" : ""), p);
    }
    // The person's number goes first, so beginning person 6 is kept as "6 begin". Returning true
    // makes the editor accept each request that can be refused.
    bool Note(const std::string& what, int32_t p) {
        calls.push_back(std::to_string(p) + " " + what);
        return true;
    }
    int32_t bodies = 3;
    std::vector<std::string> calls;
};

TEST_F(FamilyTestRun, TwoHundredSeededOperationsRunCleanAndRepeatExactly) {
    const int32_t before = Unhoused();
    RunFamilyTest(200, 1234);
    const std::string first = Log();
    ASSERT_EQ(first.rfind("Here we go\n", 0), 0u);
    // Guards the substr below: with a shorter log the unsigned subtraction would wrap and substr
    // would throw.
    ASSERT_GE(first.size(), 9u);
    EXPECT_EQ(first.substr(first.size() - 9), "All done\n");
    EXPECT_EQ(first.find("failed"), std::string::npos) << first;
    EXPECT_GT(Count(first, "Made family "), 0u);
    EXPECT_GT(Count(first, "Made person "), 0u);
    EXPECT_GT(Count(first, "Removed family "), 0u);
    EXPECT_GT(Count(first, "Edited person "), 0u);
    EXPECT_GT(Count(first, "Deleted person "), 0u);
    // Edits and removals of people use up operations of their own.
    // The last family made may edit or remove people past the count: at most
    // one for each of its seven passes.
    const size_t rounds = Count(first, "Op count ");
    const size_t used = rounds + Count(first, "Edited person ") + Count(first, "Deleted person ");
    EXPECT_GE(used, 200u);
    EXPECT_LE(used, 207u);
    // The opening line is 11 characters long, so the first count, still the full 200, has to
    // follow it directly.
    EXPECT_EQ(first.find("Op count 200\n"), 11u);
    // Made minus removed is what is left unhoused.
    EXPECT_EQ(Unhoused(), before + static_cast<int32_t>(Count(first, "Made family ")) -
                              static_cast<int32_t>(Count(first, "Removed family ")));
    // No family is left without members, even one whose last member was
    // deleted on its last pass.
    std::vector<int32_t> families;
    GetUnhousedFamilies(families);
    for (const int32_t family : families) {
        std::vector<int32_t> members;
        GetFamilyMembers(family, members);
        EXPECT_FALSE(members.empty()) << "family " << family << "\n" << first;
    }

    // The same seed on a fresh copy of the starter data writes the same log;
    // another seed does not.
    Load("again");
    RunFamilyTest(200, 1234);
    // The first log is compared from memory, because Log() now reads from the new copy's folder.
    EXPECT_EQ(Log(), first);
    Load("other");
    RunFamilyTest(20, 99);
    EXPECT_NE(Log(), first.substr(0, Log().size()));
}

TEST_F(FamilyTestRun, ThirtyTwoOrMoreUnhousedFamiliesAreOnlyRemoved) {
    for (int32_t extra : {32, 33}) {
        while (Unhoused() < extra) ASSERT_NE(MakeNewFamily(), -1);
        RunFamilyTest(1, 5);
        const std::string log = Log();
        EXPECT_EQ(Count(log, "Removed family "), 1u) << log;
        EXPECT_EQ(Count(log, "Made family "), 0u);
        EXPECT_EQ(Unhoused(), extra - 1);
        // No draw decides it but the family's.
        EXPECT_EQ(Count(log, "rand "), 1u);
    }
}

TEST_F(FamilyTestRun, NoOperationsLeaveOnlyTheFramingLines) {
    // Zero and a negative count must both end before the first operation, with no draw logged.
    for (int32_t n : {0, -3}) {
        RunFamilyTest(n, 1);
        EXPECT_EQ(Log(), "Here we go\nAll done\n");
    }
}

TEST_F(FamilyTestRun, EditingAPersonDrawsEveryChoiceInOrder) {
    RecordingFamilyTestEditor editor;
    FamilyTest driver(77, editor);
    // Clears the log so that it holds only what this one call writes; removing a file that is not
    // there is no error.
    fs::remove(root / "FamHarness.txt");
    driver.EditPerson(6);
    std::vector<int32_t> draws;
    std::istringstream lines(Log());
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.rfind("rand ", 0), 0u) << line;
        draws.push_back(std::stoi(line.substr(5)));
    }
    ASSERT_EQ(draws.size(), 6u);
    const char* skins[3] = {"lgt", "med", "drk"};
    // The first draw gives the number in the name: a draw of 12345 makes "Test Person 6 : 345".
    const std::string name = "Test Person 6 : " + std::to_string(draws[0] % 1000);
    // Even draws give age and sex 1, odd ones 0. The looks are remainders by the number of
    // choices: a draw of 7 picks skin 1, "med", body 1 of three and head 3 of four.
    const std::vector<std::string> expected = {
        "6 begin",
        "6 name " + name,
        "6 desc " + name + " description",
        "6 age " + std::to_string(draws[1] % 2 == 0 ? 1 : 0),
        "6 sex " + std::to_string(draws[2] % 2 == 0 ? 1 : 0),
        std::string("6 skin ") + skins[draws[3] % 3],
        "6 body " + std::to_string(draws[4] % 3),
        "6 head " + std::to_string(draws[5] % 4),
        "6 end save remove",
    };
    EXPECT_EQ(editor.calls, expected);

    // Without bodies the looks stay and the log says so.
    editor.bodies = 0;
    editor.calls.clear();
    fs::remove(root / "FamHarness.txt");
    driver.EditPerson(2);
    // Name, age, sex and skin are still drawn. The head is not, although the editor still offers
    // four.
    EXPECT_EQ(Count(Log(), "rand "), 4u);
    EXPECT_EQ(Count(Log(), "No suits available"), 1u);
    // The nine requests less body and head; the edit is still ended.
    EXPECT_EQ(editor.calls.size(), 7u);
}

}  // namespace
