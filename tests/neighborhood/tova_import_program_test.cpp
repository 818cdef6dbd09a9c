// A family file dropped into the neighbourhood's import folder while the game
// shows the neighbourhood: the screen looks once a second, asks the player,
// and a welcomed family joins the neighbourhood (its file taken in) while a
// refused one stays where it is and is not asked about again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gamedata/Family.h"
#include "gamedata/FamilyExport.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodFakes.h"
#include "gamedata/NeighborhoodRecords.h"
#include "gamedata/ResFileSource.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "support/FileChunks.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;

using tova_test::FindChunk;
using tova_test::kChunkHeaderBytes;

// The script's answer to the question ("" leaves the box its own: yes) and
// whether the family then joins.
struct FamilyImportCase {
    const char* answer;
    bool joins;
};

class TovaFamilyImport : public tova_test::TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        // Only the file this test puts there waits in the folder.
        for (const auto& entry : fs::directory_iterator(Import())) fs::remove(entry.path());
        fs::copy_file(UserData() / "Tutorial.FAM", Import() / "Goodman.FAM");
    }
    fs::path UserData() const { return DataRootInUse() / "UserData"; }
    fs::path Import() const { return UserData() / "Import"; }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }
};

class TovaFamilyImportAnswers : public TovaFamilyImport, public ::testing::WithParamInterface<FamilyImportCase> {};

constexpr const char* kQuestion =
    "box \"The Goodman family has arrived with their belongings. Shall they join the neighborhood?\n\n"
    "They will wait in the family bin until you give them a lot.\" \"New family\"\n";

TEST_P(TovaFamilyImportAnswers, TheScreenOffersAFileDroppedIntoTheImportFolder) {
    const FamilyImportCase& c = GetParam();
    // Half a second in nothing has been looked at; three seconds give the
    // screen three looks at the folder.
    const tova_test::ProgramRun run =
        PlayScript(std::string(c.answer) + "ticks 50\nprint families\nticks 250\nprint families\nprint nhood\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = WithoutStartupSteps(run.out);
    const size_t asked = out.find(kQuestion);
    ASSERT_NE(asked, std::string::npos) << out;
    EXPECT_EQ(Count(out, kQuestion), 1u) << "a file is offered once: " << out;
    const size_t early = out.find("family ");
    ASSERT_LT(early, asked) << "the families before the first look: " << out;
    EXPECT_EQ(out.substr(early, asked - early).find("Goodman"), std::string::npos) << out;
    const std::string after = out.substr(asked);
    EXPECT_EQ(after.find("\"Goodman\" lot 0 members 1\n") != std::string::npos, c.joins) << out;
    EXPECT_NE(after.find("state nhood mode 0\n"), std::string::npos) << out;
    EXPECT_EQ(fs::exists(Import() / "Goodman.FAM"), !c.joins);
}

INSTANTIATE_TEST_SUITE_P(Answers, TovaFamilyImportAnswers,
                         ::testing::Values(FamilyImportCase{"", true}, FamilyImportCase{"answer 0\n", false}));

// Escape in move-in mode reopens the family bin; while it lists the
// families no new one comes in under it: the file waits until it closes.
TEST_F(TovaFamilyImport, NoFileIsOfferedWhileTheFamilyBinIsOpen) {
    const tova_test::ProgramRun run =
        PlayScript("movein 3\nticks 2\nkey esc\nticks 250\nprint nhood\npress cancel\nticks 150\nprint nhood\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = WithoutStartupSteps(run.out);
    const size_t closed = out.find("state nhood mode 0\n");
    ASSERT_NE(closed, std::string::npos) << out;
    EXPECT_EQ(out.find(kQuestion), out.find(kQuestion, closed)) << "asked while the bin was open: " << out;
    EXPECT_EQ(Count(out, kQuestion), 1u) << out;
}

// A family file that does not read is never offered nor taken in half: a box
// names the file and what is wrong, the file is set aside in Import/Damaged/
// byte for byte, and no family joins.
TEST_F(TovaFamilyImport, ADamagedFamilyFileIsToldByNameAndSetAsideWhole) {
    const fs::path file = Import() / "Goodman.FAM";
    const std::string whole = tova_test::ReadBytes(file);
    // Rewrites the family's record or name through the resource file.
    auto change = [&](const std::function<void(IFFResFile2&, ResId)>& how) {
        return [&, how] {
            IFFResFile2 f;
            ASSERT_EQ(f.Open(file.string()), 0);
            MemHandle h = f.GetIndexedResource(tova::kFamilyChunk, 1, nullptr);
            ASSERT_NE(h, nullptr);
            ResId id = -1;
            f.GetId(h, id);
            f.ReleaseResource(h);
            how(f, id);
            ASSERT_EQ(f.Close(), 0);
        };
    };
    // Rewrites the people's record (every neighbour of the neighbourhood it
    // came from) through the neighbourhood's own reader.
    // The function is given the file's first member.
    auto people = [&](const std::function<void(tova::Neighbor&, int32_t&)>& how) {
        return change([how](IFFResFile2& f, ResId) {
            tova::ExpFamilyInfo info;
            SimpleReconObject<tova::ExpFamilyInfo> members(&info, tova::kExportInfoChunk);
            ASSERT_EQ(ReconObject::LoadFromResFile(members, f, 0), 0);
            ASSERT_FALSE(info.MemberIds().empty());
            tova_test::FakeNeighborhoodServices services;
            tova::Neighborhood from(services);
            tova::NeighborhoodNeighborsRecord record(from);
            int32_t version = 0;
            ASSERT_EQ(ReconObject::LoadFromResFile(record, f, 1, &version), 0);
            tova::Neighbor* member = from.GetNeighbor(info.MemberIds().front());
            ASSERT_NE(member, nullptr);
            how(*member, version);
            ASSERT_EQ(ReconObject::SaveToResFile(record, version, f, 1), 0);
        });
    };
    // The first member's person data word set to a value.
    auto memberWord = [&](int32_t word, int16_t value) {
        return people([word, value](tova::Neighbor& member, int32_t&) {
            ASSERT_GE(member.personDataVersion, 1);
            member.personData[word] = value;
        });
    };
    // The bytes of a record of the file, `at` past its chunk header, turned
    // over by `mask` (the first found of that type).
    auto flip = [&](const char* type, size_t at, uint8_t mask) {
        return [&, type, at, mask] {
            std::string bytes = tova_test::ReadBytes(file);
            const auto [begin, end] = FindChunk(bytes, type);
            ASSERT_LT(begin + at, end) << type;
            bytes[begin + at] = static_cast<char>(bytes[begin + at] ^ mask);
            tova_test::WriteBytes(file, bytes);
        };
    };
    struct Case {
        std::string what;
        std::function<void()> spoil;
        std::string problem;
    };
    const std::string cutShort = "The file is cut short: its record list is gone.";
    const std::vector<Case> cases = {
        {"cut to nothing", [&] { tova_test::WriteBytes(file, ""); }, "It is cut short or is no family file."},
        {"cut at 200 bytes", [&] { tova_test::WriteBytes(file, whole.substr(0, 200)); }, cutShort},
        {"cut at half", [&] { tova_test::WriteBytes(file, whole.substr(0, whole.size() / 2)); }, cutShort},
        {"a family record of a newer game",
         change([](IFFResFile2& f, ResId id) {
             tova::Family family;
             ASSERT_TRUE(family.Load(f, id));
             SimpleReconObject<tova::Family> record(&family, tova::kFamilyChunk);
             ASSERT_EQ(ReconObject::SaveToResFile(record, 99, f, id), 0);
         }),
         "Its family record is of version 99, newer than this game reads (7): it was saved by a newer game."},
        {"a family name record cut to nothing",
         change([](IFFResFile2& f, ResId id) {
             tova::ResFileSource source(&f);
             ASSERT_EQ(source.PutResource(tova::kFamilyNameChunk, id, "", {}), 0);
         }),
         "Its family name does not read."},
        {"the family record's length turned over", flip("FAMI", 4, 0x40),
         "The file is cut short or damaged at byte " + std::to_string(FindChunk(whole, "FAMI").first) + " of " +
             std::to_string(whole.size()) + "."},
        {"the family record's member count turned over", flip("FAMI", kChunkHeaderBytes + 12 + 24, 0x40),
         "Its family record does not read whole."},
        {"the family on lot 99",
         change([](IFFResFile2& f, ResId id) {
             tova::Family family;
             ASSERT_TRUE(family.Load(f, id));
             family.lot = 99;
             ASSERT_TRUE(family.Save(f));
         }),
         "The family file puts the family on lot 99, outside 0-11."},
        {"a member list of a newer game",
         change([](IFFResFile2& f, ResId) {
             tova::ExpFamilyInfo info;
             SimpleReconObject<tova::ExpFamilyInfo> record(&info, tova::kExportInfoChunk);
             ASSERT_EQ(ReconObject::LoadFromResFile(record, f, 0), 0);
             ASSERT_EQ(ReconObject::SaveToResFile(record, 90, f, 0), 0);
         }),
         "Its member list record is of version 90, newer than this game reads (63): it was saved by a newer game."},
        {"the people's record of a newer game", people([](tova::Neighbor&, int32_t& version) { version = 70; }),
         "Its people's record is of version 70, newer than this game reads (62): it was saved by a newer game."},
        {"a member's neatness off its scale", memberWord(7, 17100),
         "Its people's data is damaged: Gwen's neat was 17100, outside 0-1000."},
        {"a member's age below 0", memberWord(tova::kPersonDataAge, -3),
         "Its people's data is damaged: Gwen's age was -3, below 0 years."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(Import())) fs::remove_all(entry.path());
        tova_test::WriteBytes(file, whole);
        ASSERT_NO_FATAL_FAILURE(c.spoil());
        const std::string spoiled = tova_test::ReadBytes(file);
        const tova_test::ProgramRun run = PlayScript("ticks 250\nprint families\n");
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
        // Told at once, never asked about first.
        ASSERT_EQ(boxes.size(), 1u) << run.out;
        EXPECT_EQ(boxes.back(), "box \"The family file Goodman.FAM cannot be read. " + c.problem +
                                    " It is kept as Import/Damaged/Goodman.FAM.\" \"Damaged family file\"")
            << run.out;
        EXPECT_EQ(run.out.find("\"Goodman\""), std::string::npos) << "no family joins";
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(tova_test::ReadBytes(Import() / "Damaged" / "Goodman.FAM"), spoiled);
        // Told once: the next start offers nothing and says nothing.
        const tova_test::ProgramRun again = PlayScript("ticks 250\nprint families\n");
        EXPECT_TRUE(LinesStartingWith(again.out, "box ").empty()) << again.out;
    }
}

// The family file carries its members' thumbnails only: the faces of a family
// that joined are drawn into their new character files at once.
TEST_F(TovaFamilyImport, AJoinedFamilysFacesAreDrawnAtOnce) {
    const fs::path characters = UserData() / "Characters";
    std::set<fs::path> before;
    for (const auto& e : fs::directory_iterator(characters)) before.insert(e.path());
    const tova_test::ProgramRun run = PlayScript("ticks 250\nprint families\n");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(run.out.find("\"Goodman\" lot 0 members 1\n"), std::string::npos) << run.out;
    int made = 0;
    for (const auto& e : fs::directory_iterator(characters)) {
        if (before.count(e.path())) continue;
        ++made;
        const tova_test::ProgramRun dump = tova_test::RunProgram("iffdump", {e.path().string()});
        EXPECT_EQ(dump.code, 0) << dump.out << dump.err;
        EXPECT_NE(dump.out.find("'BMP_'   2002"), std::string::npos) << e.path() << "\n" << dump.out;
    }
    EXPECT_EQ(made, 1);
}

// The Jones, the family file the starter neighbourhood leaves waiting in
// the import folder: once they join, the person table names each of them
// with an age and a personality of their own, and each has a face of their
// own, neither the other's nor the template's every new character starts
// from.
class TovaJonesImport : public tova_test::TovaScriptTest {};

TEST_F(TovaJonesImport, TheJonesJoinAsTwoPeopleWithNamesTraitsAndFacesOfTheirOwn) {
    ASSERT_TRUE(fs::exists(DataRootInUse() / "UserData" / "Import" / "Jones.FAM"));
    const tova_test::ProgramRun run = PlayScript("ticks 250\nprint families\nprint persons\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::regex family("family ([0-9]+) \"Jones\" lot 0 members 2");
    std::smatch f;
    ASSERT_TRUE(std::regex_search(run.out, f, family)) << run.out;
    const std::regex member("person ([0-9]+) \"([^\"]*)\" family " + f[1].str() +
                            " age ([0-9]+) personality ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)\n");
    std::vector<std::string> indexes;
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), member); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        indexes.push_back(m[1]);
        names.insert(m[2]);
        EXPECT_EQ(m[2].str().find("User"), std::string::npos) << m[0];
        EXPECT_GE(std::stoi(m[3]), 18) << m[0];
        int points = 0;
        for (int t = 4; t <= 8; ++t) points += std::stoi(m[t]);
        EXPECT_GT(points, 0) << m[0];
    }
    ASSERT_EQ(indexes.size(), 2u) << run.out;
    EXPECT_EQ(names, (std::set<std::string>{"Owen", "Rhia"}));

    // The relationship strip and the thumbnail of the template (person 0)
    // and of both Jones, as their files keep them.
    std::vector<std::string> args = {"--data", DataRootInUse().string(), "portrait"};
    const std::vector<std::string> people = {"0", indexes[0], indexes[1]};
    const std::vector<std::string> kinds = {"2003", "2004"};
    for (const std::string& person : people)
        for (const std::string& kind : kinds)
            args.insert(args.end(), {person, kind, (mScratch / (person + "_" + kind + ".png")).string()});
    const tova_test::ProgramRun drawn = tova_test::RunProgram("famtool", args);
    ASSERT_EQ(drawn.code, 0) << drawn.out << drawn.err;
    for (const std::string& kind : kinds) {
        std::vector<std::string> pictures;
        for (const std::string& person : people) {
            pictures.push_back(tova_test::ReadBytes(mScratch / (person + "_" + kind + ".png")));
            EXPECT_FALSE(pictures.back().empty()) << person << " " << kind;
        }
        EXPECT_TRUE(pictures[1] != pictures[0]) << "the first of the Jones wears the template's face " << kind;
        EXPECT_TRUE(pictures[2] != pictures[0]) << "the second of the Jones wears the template's face " << kind;
        EXPECT_TRUE(pictures[1] != pictures[2]) << "the Jones share face " << kind;
    }
}

}  // namespace
