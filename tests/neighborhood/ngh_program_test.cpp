// ngh on a copy of the built data root: its family files are the game's and
// famtool's, and every bad path, number and name is answered in a sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "resfile/IFFResFile2.h"
#include "support/FileChunks.h"
#include "support/ProgramDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class NghProgram : public tova_test::ProgramDataRootTest {
protected:
    void SetUp() override {
        ProgramDataRootTest::SetUp();
        out = scratch / "out";
        fs::create_directories(out);
    }
    tova_test::ProgramRun Run(std::vector<std::string> args) { return RunOnRoot("ngh", std::move(args)); }
    static int Count(const fs::path& file, ResType type) {
        IFFResFile2 iff;
        if (iff.Open(file.string()) != 0) return -1;
        const int n = iff.CountResources(type);
        iff.Close();
        return n;
    }
    fs::path out;
};

// The Smiths' file carries Ann's and Bert's characters, names and
// portraits, as famtool's does.
TEST_F(NghProgram, AnExportedFamilyCarriesItsMembersCharactersNamesAndPortraits) {
    const auto run = Run({"export", "2", out.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const fs::path file = out / "Smith_2.FAM";
    ASSERT_TRUE(fs::exists(file)) << run.out;
    EXPECT_EQ(Count(file, TypeCode("uChr")), 2);
    EXPECT_EQ(Count(file, TypeCode("CTSS")), 2);
    EXPECT_GE(Count(file, TypeCode("BMP_")), 2);
    // Taken in elsewhere, both arrive with a character file of their own.
    const size_t before = std::distance(fs::directory_iterator(fs::path(root) / "UserData" / "Characters"),
                                        fs::directory_iterator{});
    const auto imported = Run({"import", file.string()});
    ASSERT_EQ(imported.code, 0) << imported.err;
    const size_t after = std::distance(fs::directory_iterator(fs::path(root) / "UserData" / "Characters"),
                                       fs::directory_iterator{});
    EXPECT_EQ(after, before + 2);
    // Bert comes back with his own looks: one of the new files holds his
    // body strings, not the template's.
    const auto bodyStrings = [](const fs::path& file) {
        const std::string bytes = tova_test::ReadBytes(file);
        const auto [begin, end] = tova_test::FindChunk(bytes, "STR#", 200);
        return begin < end ? bytes.substr(begin + tova_test::kChunkHeaderBytes, end - begin - tova_test::kChunkHeaderBytes)
                           : std::string();
    };
    const fs::path characters = fs::path(root) / "UserData" / "Characters";
    const std::string bert = bodyStrings(characters / "User00003.iff");
    ASSERT_FALSE(bert.empty());
    size_t his = 0;
    for (const auto& entry : fs::directory_iterator(characters))
        if (entry.path().filename() != "User00003.iff" && bodyStrings(entry.path()) == bert) ++his;
    EXPECT_EQ(his, 1u) << "one new character with Bert's looks";
}

TEST_F(NghProgram, EveryBadPathNumberAndNameIsASentenceAndFails) {
    const std::string dir = out.string();
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{"export", "2", ""}, "ngh: no export folder was named.\n"},
        {{"export", "2", (out / "nosuchdir").string()}, "ngh: the export folder " + (out / "nosuchdir").string() + " is not there.\n"},
        {{"export", "99", dir}, "ngh: there is no family 99.\n"},
        {{"report", "2", ""}, "ngh: no report file was named.\n"},
        {{"report", "2", dir}, "ngh: the report file " + dir + " is a folder, not a file.\n"},
        {{"evict", "99"}, "ngh: there is no lot 99 (lots are 1 to 11).\n"},
        {{"swap", "1", "99"}, "ngh: there is no lot 99 (lots are 1 to 11).\n"},
        {{"swap", "1", "1"}, "ngh: a lot cannot swap with itself.\n"},
        {{"new-family", ""}, "ngh: a family needs a name.\n"},
        {{"remove", "99"}, "ngh: there is no neighbour 99.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const auto run = Run(c.args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, c.said);
    }
}

// A name as long as a name may be is kept whole in the file; the file's
// name is shortened to what a folder holds.
TEST_F(NghProgram, ALongFamilyNameIsExportedWholeUnderAShortenedFileName) {
    const std::string name(255, 'W');
    const auto made = Run({"new-family", name});
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string number = made.out.substr(7, made.out.find('\n') - 7);
    const auto run = Run({"export", number, out.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const fs::path file = out / (std::string(200, 'W') + "_" + number + ".FAM");
    ASSERT_TRUE(fs::exists(file)) << run.out;
    const auto list = Run({"list"});
    EXPECT_NE(list.out.find("\"" + name + "\""), std::string::npos);
    IFFResFile2 iff;
    ASSERT_EQ(iff.Open(file.string()), 0);
    EXPECT_EQ(iff.CountResources(TypeCode("FAMs")), 1);
    iff.Close();
}

}  // namespace

namespace {

// The bytes of record (type, id) of the file, "" when it holds none.
std::string RecordBytesOf(const fs::path& file, const char* type, int id) {
    const std::string bytes = tova_test::ReadBytes(file);
    const auto [begin, end] = tova_test::FindChunk(bytes, type, id);
    return begin < end ? bytes.substr(begin + tova_test::kChunkHeaderBytes, end - begin - tova_test::kChunkHeaderBytes)
                       : std::string();
}

std::vector<fs::path> CharacterFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// The tools' import is the game's: the Jones brought in by ngh or famtool
// arrive with faces, relationship, speech and web portraits drawn from their
// own bodies, none of them the template person's.
TEST_F(NghProgram, AFamilyBroughtInByEitherToolHasEveryPortraitDrawn) {
    const fs::path characters = fs::path(root) / "UserData" / "Characters";
    const fs::path templateFile = fs::path(root) / "GameData" / "Objects" / "PersonTemplate.iff";
    const std::vector<fs::path> before = CharacterFiles(characters);
    const std::string whole = tova_test::ReadBytes(fs::path(root) / "UserData" / "Neighborhood.iff");
    const std::string jones = tova_test::ReadBytes(fs::path(root) / "UserData" / "Import" / "Jones.FAM");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"ngh", "import"}, std::vector<std::string>{"famtool", "move-in"}}) {
        SCOPED_TRACE(command[0]);
        // Each tool on the root as it was.
        for (const fs::path& file : CharacterFiles(characters))
            if (std::find(before.begin(), before.end(), file) == before.end()) fs::remove(characters / file);
        tova_test::WriteBytes(fs::path(root) / "UserData" / "Neighborhood.iff", whole);
        tova_test::WriteBytes(fs::path(root) / "UserData" / "Import" / "Jones.FAM", jones);
        const auto run = RunOnRoot(command[0], {command[1], (fs::path(root) / "UserData" / "Import" / "Jones.FAM").string()});
        ASSERT_EQ(run.code, 0) << run.out << run.err;
        size_t made = 0;
        for (const fs::path& file : CharacterFiles(characters)) {
            if (std::find(before.begin(), before.end(), file) != before.end()) continue;
            ++made;
            for (const int portrait : {2002, 2003, 2005, 2006, 2007}) {
                const std::string drawn = RecordBytesOf(characters / file, "BMP_", portrait);
                EXPECT_FALSE(drawn.empty()) << file << " " << portrait;
                EXPECT_NE(drawn, RecordBytesOf(templateFile, "BMP_", portrait))
                    << file << " keeps the template's portrait " << portrait;
            }
        }
        EXPECT_EQ(made, 2u);
    }
}

// A family file whose member's own records are spoiled is refused whole, by
// the one import every program shares, before anything of it is taken in:
// no new person, the neighbourhood as it was, the file set aside.
TEST_F(NghProgram, AFamilyFileWithASpoiledMemberRecordIsRefusedBeforeAnythingIsTakenIn) {
    const fs::path import = fs::path(root) / "UserData" / "Import" / "Jones.FAM";
    const fs::path hood = fs::path(root) / "UserData" / "Neighborhood.iff";
    const std::string jones = tova_test::ReadBytes(import);
    const std::string whole = tova_test::ReadBytes(hood);
    const fs::path characters = fs::path(root) / "UserData" / "Characters";
    const size_t people = CharacterFiles(characters).size();
    struct Spoil {
        const char* how;
        char fill;  // every byte of the record
    };
    for (const char* type : {"uChr", "CTSS", "BMP_"}) {
        for (const Spoil& spoil : {Spoil{"zero-filled", '\0'}, Spoil{"0xFF-filled", '\xFF'}}) {
            for (const char* program : {"ngh", "famtool"}) {
                SCOPED_TRACE(std::string(type) + " 14 " + spoil.how + " by " + program);
                std::string bytes = jones;
                const auto [begin, end] = tova_test::FindChunk(bytes, type, 14);
                ASSERT_LT(begin, end);
                for (size_t i = begin + tova_test::kChunkHeaderBytes; i < end; ++i) bytes[i] = spoil.fill;
                tova_test::WriteBytes(import, bytes);
                fs::remove_all(import.parent_path() / "Damaged");
                const auto run = RunOnRoot(program, {std::string(program) == "ngh" ? "import" : "move-in", import.string()});
                EXPECT_NE(run.code, 0) << run.out;
                EXPECT_NE(run.err.find("The family file Jones.FAM cannot be read. Its member Rhia's "), std::string::npos)
                    << run.err;
                EXPECT_EQ(CharacterFiles(characters).size(), people);
                EXPECT_EQ(tova_test::ReadBytes(hood), whole);
                EXPECT_EQ(tova_test::ReadBytes(import.parent_path() / "Damaged" / "Jones.FAM"), bytes);
            }
        }
    }
}

// A neighbourhood record taken out is damage, never mended into families
// of nobody: ngh and famtool refuse to write over the file. A record they
// can mend is mended only with the file as it was kept beside it first.
TEST_F(NghProgram, ANeighbourhoodRecordTakenOutIsRefusedOrMendedWithTheFileKeptFirst) {
    const fs::path hood = fs::path(root) / "UserData" / "Neighborhood.iff";
    const std::string whole = tova_test::ReadBytes(hood);
    const auto takenOut = [&](const char* type, int id) {
        IFFResFile2 file;
        EXPECT_EQ(file.Open(hood.string()), 0);
        const ResType code = static_cast<ResType>(static_cast<uint8_t>(type[0])) << 24 |
                             static_cast<ResType>(static_cast<uint8_t>(type[1])) << 16 |
                             static_cast<ResType>(static_cast<uint8_t>(type[2])) << 8 | static_cast<uint8_t>(type[3]);
        MemHandle h = file.GetResource(code, static_cast<ResId>(id), nullptr);
        EXPECT_NE(h, nullptr) << type << " " << id;
        if (h != nullptr) EXPECT_EQ(file.DeleteResource(h), 0);
        EXPECT_EQ(file.Close(), 0);
        return tova_test::ReadBytes(hood);
    };
    const struct {
        const char* type;
        int id;
        const char* said;  // the refusal, or "" when mended
    } cases[] = {
        {"NBRS", 1, "Its neighbours record ('NBRS' 1) is missing."},
        {"NGBH", 1, "Its settings record ('NGBH' 1) is missing."},
        {"FAMI", 0, "Family 0's record ('FAMI' 0) is missing."},
        {"FAMI", 2, "Ann belongs to family 2, which the file does not hold."},
        {"FAMs", 2, ""},
    };
    for (const auto& c : cases) {
        for (const char* program : {"ngh", "famtool"}) {
            SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id) + " by " + program);
            tova_test::WriteBytes(hood, whole);
            fs::remove(hood.parent_path() / "Neighborhood-damaged.iff");
            const std::string spoiled = takenOut(c.type, c.id);
            const auto run = RunOnRoot(program, {"new-family", "Zed"});
            if (*c.said != '\0') {
                EXPECT_NE(run.code, 0) << run.out;
                EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
                EXPECT_EQ(tova_test::ReadBytes(hood), spoiled) << "nothing written over it";
            } else {
                EXPECT_EQ(run.code, 0) << run.err;
                EXPECT_NE(run.err.find("Family 2's name record does not read whole"), std::string::npos) << run.err;
                EXPECT_EQ(tova_test::ReadBytes(hood.parent_path() / "Neighborhood-damaged.iff"), spoiled);
                // Nobody left a family.
                const auto list = RunOnRoot("ngh", {"list"});
                EXPECT_NE(list.out.find("\"Family 2\" lot 1 funds 20000 members 2"), std::string::npos) << list.out;
            }
        }
    }
}
