// A family file's house is read as the game reads a lot's own house file
// before anything is replaced: with a record the lot needs zeroed, cut short
// or filled with 0xFF, the game's import, famtool's move-in and ngh's import
// refuse it in one sentence and set it aside, and the lot's house, the
// neighbourhood and the family living there stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/ResFileSource.h"
#include "resfile/IFFResFile2.h"
#include "support/FileChunks.h"
#include "support/TovaScriptTest.h"

namespace fs = std::filesystem;

namespace {

struct HouseDamage {
    const char* type;
    int id;
    const char* how;  // "zeroed", "cut" or "0xFF"
    std::string FileName() const { return std::string(type) + std::to_string(id) + "-" + how + ".FAM"; }
    ResType Type() const {
        return static_cast<ResType>(static_cast<uint8_t>(type[0]) << 24 | static_cast<uint8_t>(type[1]) << 16 |
                                    static_cast<uint8_t>(type[2]) << 8 | static_cast<uint8_t>(type[3]));
    }
};

// Every record a lot's load reads, each damaged in the three ways.
std::vector<HouseDamage> Damages() {
    std::vector<HouseDamage> all;
    for (const auto& [type, id] : std::vector<std::pair<const char*, int>>{
             {"HOUS", 1}, {"ObjM", 1}, {"VUXI", 1}, {"XRun", 1}, {"objt", 0}, {"Arry", 0}})
        for (const char* how : {"zeroed", "cut", "0xFF"}) all.push_back({type, id, how});
    return all;
}

class FamilyFileHouse : public tova_test::TovaScriptTest {
protected:
    fs::path UserData() const { return DataRootInUse() / "UserData"; }
    fs::path Import() const { return UserData() / "Import"; }
    tova_test::ProgramRun Tool(const std::string& program, std::vector<std::string> args) const {
        args.insert(args.begin(), {"--data", DataRootInUse().string()});
        return tova_test::RunProgram(program, args);
    }
    // The Smiths' own family file, as ngh exports it with their house of lot 1.
    std::string SmithsFile() {
        const fs::path out = mScratch / "export";
        fs::create_directories(out);
        const tova_test::ProgramRun run = Tool("ngh", {"export", "2", out.string()});
        EXPECT_EQ(run.code, 0) << run.err;
        return tova_test::ReadBytes(out / "Smith_2.FAM");
    }
    // `whole` with one record damaged, the file's chunk chain and map whole.
    std::string Damaged(const std::string& whole, const HouseDamage& d) {
        const fs::path path = mScratch / "damaged.FAM";
        tova_test::WriteBytes(path, whole);
        if (std::string(d.how) == "cut") {
            IFFResFile2 file;
            EXPECT_EQ(file.Open(path.string()), 0);
            tova::ResFileSource source(&file);
            MemHandle h = file.GetResource(d.Type(), static_cast<ResId>(d.id), nullptr);
            EXPECT_NE(h, nullptr);
            if (h == nullptr) return whole;
            std::vector<uint8_t> bytes(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h) / 2);
            file.ReleaseResource(h);
            EXPECT_EQ(source.PutResource(d.Type(), static_cast<int16_t>(d.id), "", std::move(bytes)), 0);
            EXPECT_EQ(file.Close(), 0);
            return tova_test::ReadBytes(path);
        }
        std::string bytes = whole;
        const auto [begin, end] = tova_test::FindChunk(bytes, d.type, d.id);
        EXPECT_LT(begin, end) << d.type;
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(begin + tova_test::kChunkHeaderBytes),
                  bytes.begin() + static_cast<std::ptrdiff_t>(end), std::string(d.how) == "zeroed" ? '\0' : '\xFF');
        return bytes;
    }
    void EmptyImportFolder() {
        for (const auto& entry : fs::directory_iterator(Import())) fs::remove_all(entry.path());
    }
};

TEST_F(FamilyFileHouse, ADamagedHouseIsRefusedInOneSentenceByEveryProgramAndSetAside) {
    const std::string whole = SmithsFile();
    ASSERT_FALSE(whole.empty());
    const fs::path house = UserData() / "Houses" / "House01.iff";
    const std::string houseBytes = tova_test::ReadBytes(house);
    const std::string hoodBytes = tova_test::ReadBytes(UserData() / "Neighborhood.iff");
    EmptyImportFolder();

    // famtool's and ngh's sentences for each file, from the import folder.
    std::vector<std::string> said;
    for (const HouseDamage& d : Damages()) {
        SCOPED_TRACE(d.FileName());
        const std::string spoiled = Damaged(whole, d);
        ASSERT_NE(spoiled, whole);
        const fs::path file = Import() / d.FileName();
        std::string famtoolSaid;
        for (const char* program : {"famtool", "ngh"}) {
            SCOPED_TRACE(program);
            tova_test::WriteBytes(file, spoiled);
            fs::remove_all(Import() / "Damaged");
            const tova_test::ProgramRun run =
                Tool(program, {std::string(program) == "ngh" ? "import" : "move-in", file.string()});
            EXPECT_EQ(run.code, 1);
            const std::string prefix = std::string(program) + ": ";
            const size_t at = run.err.find(prefix + "The family file ");
            ASSERT_NE(at, std::string::npos) << run.err;
            const std::string sentence = run.err.substr(at + prefix.size(), run.err.find('\n', at) - at - prefix.size());
            EXPECT_EQ(sentence.rfind("The family file " + d.FileName() +
                                         " cannot be read. The house it brings for lot 1 cannot be loaded. It",
                                     0),
                      0u)
                << sentence;
            EXPECT_NE(sentence.find(". It is kept as Import/Damaged/" + d.FileName() + "."), std::string::npos)
                << sentence;
            if (famtoolSaid.empty()) famtoolSaid = sentence;
            EXPECT_EQ(sentence, famtoolSaid) << "famtool and ngh say the same";
            EXPECT_FALSE(fs::exists(file));
            EXPECT_EQ(tova_test::ReadBytes(Import() / "Damaged" / d.FileName()), spoiled);
            EXPECT_EQ(tova_test::ReadBytes(house), houseBytes);
            EXPECT_EQ(tova_test::ReadBytes(UserData() / "Neighborhood.iff"), hoodBytes);
        }
        said.push_back(famtoolSaid);
    }

    // The game: every file waits in the folder at once; each is told in a
    // box of its own as the screen first looks, never asked about.
    fs::remove_all(Import() / "Damaged");
    std::vector<std::string> spoiled;
    for (const HouseDamage& d : Damages()) {
        spoiled.push_back(Damaged(whole, d));
        tova_test::WriteBytes(Import() / d.FileName(), spoiled.back());
    }
    const tova_test::ProgramRun run = PlayScript("ticks 300\nprint families\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
    for (size_t i = 0; i < Damages().size(); ++i) {
        const HouseDamage d = Damages()[i];
        SCOPED_TRACE(d.FileName());
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), "box \"" + said[i] + "\" \"Damaged family file\""), boxes.end())
            << run.out;
        EXPECT_FALSE(fs::exists(Import() / d.FileName()));
        EXPECT_EQ(tova_test::ReadBytes(Import() / "Damaged" / d.FileName()), spoiled[i]);
    }
    EXPECT_EQ(run.out.find("has arrived with their belongings"), std::string::npos) << "asked: " << run.out;
    EXPECT_NE(run.out.find("family 2 \"Smith\" lot 1 members 2\n"), std::string::npos) << run.out;
    EXPECT_EQ(LinesStartingWith(run.out, "family ").size(), 4u) << "no family joins: " << run.out;
    EXPECT_EQ(tova_test::ReadBytes(house), houseBytes);
}

// The same file whole comes in through each program and takes lot 1, the
// Smiths who lived there moving out into the bin.
TEST_F(FamilyFileHouse, TheWholeFileMovesInThroughEveryProgram) {
    const std::string whole = SmithsFile();
    ASSERT_FALSE(whole.empty());
    for (const char* program : {"famtool", "ngh"}) {
        SCOPED_TRACE(program);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        EmptyImportFolder();
        tova_test::WriteBytes(Import() / "Smith_2.FAM", whole);
        const tova_test::ProgramRun run =
            Tool(program, {std::string(program) == "ngh" ? "import" : "move-in", (Import() / "Smith_2.FAM").string()});
        EXPECT_EQ(run.code, 0) << run.err;
        const tova_test::ProgramRun list = Tool("ngh", {"list"});
        EXPECT_NE(list.out.find("family 5 \"Smith\" lot 1 "), std::string::npos) << list.out;
        EXPECT_NE(list.out.find("family 2 \"Smith\" lot 0 "), std::string::npos) << list.out;
        EXPECT_FALSE(fs::exists(Import() / "Damaged"));
    }
}

}  // namespace
