// A damaged interface text table, as a failing disk leaves it (the record's
// body zeroed, filled with 0xFF, or cut off halfway with the rest lost; the
// file's chunk chain and map whole): every box the quit path shows keeps
// its title and words, the English the content ships.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FileChunks.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaDamagedUIText : public tova_test::TovaScriptTest {};

struct Damage {
    const char* name;
    void (*apply)(std::string& bytes, size_t begin, size_t end);
};

const Damage kDamages[] = {
    {"zeroed", [](std::string& b, size_t begin, size_t end) { b.replace(begin, end - begin, end - begin, '\0'); }},
    {"0xFF-filled", [](std::string& b, size_t begin, size_t end) { b.replace(begin, end - begin, end - begin, '\xFF'); }},
    {"cut halfway",
     [](std::string& b, size_t begin, size_t end) {
         const size_t half = begin + (end - begin) / 2;
         b.replace(half, end - half, end - half, '\xFF');
     }},
};

struct QuitPath {
    const char* name;
    std::vector<std::string> switches;
    const char* script;  // 2 answers No: the game goes on
};

const QuitPath kQuitPaths[] = {
    {"the lot's q key", {"-house:1"}, "answer 2\nkey q\nticks 3\n"},
    {"the neighbourhood's quit button", {}, "answer 2\npress toolquit\nticks 3\n"},
};

TEST_F(TovaDamagedUIText, EveryQuitBoxKeepsItsTitleAndWordsWhenTheApplicationTextsAreDamaged) {
    for (const Damage& damage : kDamages) {
        for (const QuitPath& path : kQuitPaths) {
            SCOPED_TRACE(std::string(damage.name) + ", " + path.name);
            UseOwnDataRoot();
            const std::filesystem::path file = DataRootInUse() / "GameData" / "UIText.iff";
            std::string bytes = tova_test::ReadBytes(file);
            const auto [chunk, chunkEnd] = tova_test::FindChunk(bytes, "STR#", 153);
            ASSERT_GT(chunkEnd, chunk + tova_test::kChunkHeaderBytes);
            damage.apply(bytes, chunk + tova_test::kChunkHeaderBytes, chunkEnd);
            tova_test::WriteBytes(file, bytes);

            const tova_test::ProgramRun run = PlayScript(path.script, path.switches);
            ASSERT_EQ(run.code, 0) << run.err;
            const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
            ASSERT_FALSE(boxes.empty()) << WithoutStartupSteps(run.out);
            EXPECT_EQ(boxes.back(), "box \"Do you really want to quit?\" \"Quit\"") << WithoutStartupSteps(run.out);
            for (const std::string& box : boxes) EXPECT_EQ(box.find("\"\""), std::string::npos) << box;
        }
    }
}

// The interface file itself damaged, not only a table: every table comes
// from the English the content ships, the quit box keeps its title and
// words, and the damaged file is told once, by name.
TEST_F(TovaDamagedUIText, AWholeInterfaceFileDamagedGivesTheShippedEnglishAndIsToldOnce) {
    const struct {
        const char* what;
        void (*spoil)(const std::filesystem::path& file);
    } cases[] = {
        {"emptied", [](const std::filesystem::path& f) { tova_test::WriteBytes(f, ""); }},
        {"cut to its header", [](const std::filesystem::path& f) { tova_test::WriteBytes(f, tova_test::ReadBytes(f).substr(0, 64)); }},
        {"cut to 10 bytes", [](const std::filesystem::path& f) { tova_test::WriteBytes(f, tova_test::ReadBytes(f).substr(0, 10)); }},
        {"removed", [](const std::filesystem::path& f) { std::filesystem::remove(f); }},
        {"its application texts taken out",
         [](const std::filesystem::path& f) {
             std::string bytes = tova_test::ReadBytes(f);
             const auto [chunk, chunkEnd] = tova_test::FindChunk(bytes, "STR#", 153);
             // Marked free space, as the game's writer leaves a record it takes out.
             bytes[chunk] = 'X', bytes[chunk + 1] = 'X', bytes[chunk + 2] = 'X', bytes[chunk + 3] = 'X';
             tova_test::WriteBytes(f, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseOwnDataRoot();
        c.spoil(DataRootInUse() / "GameData" / "UIText.iff");
        const tova_test::ProgramRun run = PlayScript("answer 2\npress toolquit\nticks 3\n");
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
        ASSERT_FALSE(boxes.empty()) << WithoutStartupSteps(run.out);
        EXPECT_EQ(boxes.back(), "box \"Do you really want to quit?\" \"Quit\"") << WithoutStartupSteps(run.out);
        for (const std::string& box : boxes) EXPECT_EQ(box.find("\"\""), std::string::npos) << box;
        const size_t told = run.out.find("box \"An interface file is damaged: the game shows its English texts instead.");
        ASSERT_NE(told, std::string::npos) << WithoutStartupSteps(run.out);
        EXPECT_NE(run.out.find("GameData/UIText.iff: ", told), std::string::npos) << WithoutStartupSteps(run.out);
        EXPECT_EQ(run.out.find("An interface file is damaged", told + 40), std::string::npos) << "told once";
    }
}

}  // namespace
