// The game started on a copy of the starter data whose neighbourhood file is
// damaged, as a player's could be: a file that does not read whole is told
// in a box and kept aside byte for byte before a new neighbourhood begins;
// families that cannot stand together are mended, every mend told, the file
// as it was kept aside, and no family goes missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/BodyStrings.h"
#include "gamedata/Family.h"
#include "gamedata/Motives.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodFakes.h"
#include "gamedata/NeighborhoodRecords.h"
#include "gamedata/ResFileSource.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "resfile/StringSet.h"
#include "resfile/TypeCode.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "world/HeadlessLot.h"
#include "support/FileChunks.h"
#include "support/MessageBoxShown.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"
#include "support/TovaWindowScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;
using tova_test::RunProgram;

constexpr int32_t kLarks = 1, kSmiths = 2;
const char* const kCaption = "Damaged neighbourhood";

using tova_test::FindChunk;

class TovaDamagedNeighborhood : public tova_test::TovaScriptTest {
protected:
    fs::path File() const { return DataRootInUse() / "UserData" / "Neighborhood.iff"; }
    fs::path Aside() const { return DataRootInUse() / "UserData" / "Neighborhood-damaged.iff"; }
    ProgramRun Famtool() const { return RunProgram("famtool", {"--data", DataRootInUse().string(), "list"}); }
    // The families famtool lists: "family N "Name" lot L ..." lines.
    std::vector<std::string> Families() const {
        const ProgramRun run = Famtool();
        EXPECT_EQ(run.code, 0) << run.err;
        return LinesStartingWith(run.out, "family ");
    }
    void ChangeFamily(int32_t number, const std::function<void(tova::Family&)>& change) {
        IFFResFile2 file;
        ASSERT_EQ(file.Open(File().string()), 0);
        tova::Family family;
        ASSERT_TRUE(family.Load(file, number));
        change(family);
        ASSERT_TRUE(family.Save(file));
        ASSERT_EQ(file.Close(), 0);
    }
};

// Each damage that leaves the file unreadable: the box names the problem, the
// damaged bytes are kept aside as they were, and the game goes on from a new
// neighbourhood (the headless box answers Yes): the starter neighbourhood,
// each family in its house.
TEST_F(TovaDamagedNeighborhood, AFileThatDoesNotReadWholeIsToldAndKeptAside) {
    // Record (type, id) taken out by the game's own writer.
    const auto TakeOut = [this](ResType type, ResId id) {
        IFFResFile2 file;
        ASSERT_EQ(file.Open(File().string()), 0);
        MemHandle h = file.GetResource(type, id, nullptr);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(file.DeleteResource(h), 0);
        ASSERT_EQ(file.Close(), 0);
    };
    const std::string starter = tova_test::ReadBytes(File());
    const std::vector<std::string> starterFamilies = Families();
    ASSERT_EQ(starterFamilies.size(), 5u);
    const auto smiths = FindChunk(starter, "FAMI", kSmiths);
    ASSERT_NE(smiths.second, 0u);
    const std::string cutShort = "The file is cut short: its record list is gone.";
    struct Case {
        std::string what;
        std::function<void()> spoil;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"cut inside the Smiths' record",
         [&] { tova_test::WriteBytes(File(), starter.substr(0, (smiths.first + smiths.second) / 2)); }, cutShort},
        {"cut before the Smiths' record", [&] { tova_test::WriteBytes(File(), starter.substr(0, smiths.first)); },
         cutShort},
        {"cut at byte 100", [&] { tova_test::WriteBytes(File(), starter.substr(0, 100)); }, cutShort},
        {"the Smiths' member count past their record",
         [&] {
             IFFResFile2 file;
             ASSERT_EQ(file.Open(File().string()), 0);
             MemHandle h = file.GetResource(tova::kFamilyChunk, kSmiths, nullptr);
             ASSERT_NE(h, nullptr);
             std::vector<uint8_t> record(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h) - 4);
             file.ReleaseResource(h);
             tova::ResFileSource source(&file);
             ASSERT_EQ(source.PutResource(tova::kFamilyChunk, kSmiths, "", std::move(record)), 0);
             ASSERT_EQ(file.Close(), 0);
         },
         "Family 2's record does not read whole."},
        {"the Smiths' record of a newer game",
         [&] {
             IFFResFile2 file;
             ASSERT_EQ(file.Open(File().string()), 0);
             tova::Family smiths;
             ASSERT_TRUE(smiths.Load(file, kSmiths));
             SimpleReconObject<tova::Family> record(&smiths, tova::kFamilyChunk);
             ASSERT_EQ(ReconObject::SaveToResFile(record, 99, file, kSmiths), 0);
             ASSERT_EQ(file.Close(), 0);
         },
         "Family 2's record is of version 99, newer than this game reads (7): it was saved by a newer game."},
        {"the Smiths' member count turned over",
         [&] {
             // The count's first and last bytes, whichever order it was written in.
             std::string bytes = starter;
             for (const size_t at : {size_t{36}, size_t{39}})
                 bytes[smiths.first + tova_test::kChunkHeaderBytes + at] ^= 0x40;
             tova_test::WriteBytes(File(), bytes);
         },
         "Family 2's record does not read whole."},
        {"the Smiths on lot 99", [&] { ChangeFamily(kSmiths, [](tova::Family& f) { f.lot = 99; }); },
         "Family 2 is on lot 99, outside 0-11."},
        {"the settings of a newer game",
         [&] {
             IFFResFile2 file;
             ASSERT_EQ(file.Open(File().string()), 0);
             tova_test::FakeNeighborhoodServices services;
             tova::Neighborhood read(services);
             tova::NeighborhoodSettingsRecord record(read);
             ASSERT_EQ(ReconObject::LoadFromResFile(record, file, 1), 0);
             ASSERT_EQ(ReconObject::SaveToResFile(record, 70, file, 1), 0);
             ASSERT_EQ(file.Close(), 0);
         },
         "Its settings record is of version 70, newer than this game reads (62): it was saved by a newer game."},
        {"the settings cut inside their header",
         [&] {
             IFFResFile2 file;
             ASSERT_EQ(file.Open(File().string()), 0);
             tova::ResFileSource source(&file);
             ASSERT_EQ(source.PutResource(tova::kNeighborhoodSettingsChunk, 1, "", std::vector<uint8_t>(5, 0)), 0);
             ASSERT_EQ(file.Close(), 0);
         },
         "Its settings record does not read whole."},
        {"the Smiths' history of a newer game",
         [&] {
             IFFResFile2 file;
             ASSERT_EQ(file.Open(File().string()), 0);
             tova::FamilyHistory rows;
             rows.AddRow({});
             SimpleReconObject<tova::FamilyHistory> record(&rows, tova::kFamilyHistoryChunk);
             ASSERT_EQ(ReconObject::SaveToResFile(record, 2, file, kSmiths), 0);
             ASSERT_EQ(file.Close(), 0);
         },
         "Family 2's history record is of version 2, newer than this game reads (1): it was saved by a newer game."},
        // A record taken out is damage, never families of nobody.
        {"the neighbours record taken out", [&] { TakeOut(TypeCode("NBRS"), 1); },
         "Its neighbours record ('NBRS' 1) is missing."},
        {"the settings record taken out", [&] { TakeOut(tova::kNeighborhoodSettingsChunk, 1); },
         "Its settings record ('NGBH' 1) is missing."},
        {"the Goodmans' record taken out", [&] { TakeOut(tova::kFamilyChunk, 0); },
         "Family 0's record ('FAMI' 0) is missing."},
        {"the Smiths' record grown over the next",
         [&] {
             // Grown by a chunk header's size: it lies over the next chunk's header.
             std::string over = starter;
             const auto size = static_cast<uint32_t>(smiths.second - smiths.first + 76);
             ASSERT_LT(smiths.second + 76, starter.size());
             for (int k = 0; k < 4; ++k) over[smiths.first + 4 + k] = static_cast<char>(size >> (24 - 8 * k));
             tova_test::WriteBytes(File(), over);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        ASSERT_NO_FATAL_FAILURE(c.spoil());
        const std::string spoiled = tova_test::ReadBytes(File());
        // The tools refuse it too, saying why.
        const ProgramRun listed = Famtool();
        EXPECT_NE(listed.code, 0);
        if (!c.reason.empty()) EXPECT_NE(listed.err.find(c.reason), std::string::npos) << listed.err;

        const ProgramRun run = PlayScript("print lot\n");
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
        ASSERT_EQ(boxes.size(), 1u) << run.out;
        EXPECT_EQ(boxes[0].rfind("box \"The neighbourhood file cannot be read. " + c.reason, 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(" Start a new neighbourhood? If you do, the damaged file is kept as Neighborhood-damaged.iff; if not, "
                                "the game ends and leaves the file as it is.\" \"" +
                                std::string(kCaption) + "\""),
                  std::string::npos)
            << boxes[0];
        EXPECT_EQ(tova_test::ReadBytes(Aside()), spoiled) << "the damaged file is kept as it was";
        // The new neighbourhood is whole: it lists and opens again without a box.
        EXPECT_EQ(Families(), starterFamilies);
        const ProgramRun again = PlayScript("print lot\n");
        EXPECT_TRUE(LinesStartingWith(again.out, "box ").empty()) << again.out;
        EXPECT_EQ(tova_test::ReadBytes(Aside()), spoiled);
    }
}

// Families that cannot stand together: mended, each mend told in the box,
// the file as it was kept aside, and every family still there.
TEST_F(TovaDamagedNeighborhood, FamiliesThatCannotStandTogetherAreMendedAndTold) {
    const std::string smith = "family 2 (Smith)", lark = "family 1 (Lark)";
    const size_t starterFamilies = Families().size();
    int32_t ann = 0;
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Open(File().string()), 0);
        tova::Family smiths;
        ASSERT_TRUE(smiths.Load(file, kSmiths));
        ASSERT_FALSE(smiths.Members().empty());
        ann = smiths.Members()[0];
        file.Close();
    }
    // The Larks are worth their funds and their house on lot 5.
    std::string larksWorth;
    for (const std::string& line : Families())
        if (line.rfind("family 1 \"Lark\" lot 5 worth ", 0) == 0) larksWorth = line.substr(28, line.find(' ', 28) - 28);
    ASSERT_FALSE(larksWorth.empty());
    ASSERT_GT(std::stol(larksWorth), 20000);
    struct Case {
        std::string what;
        std::function<void(tova::Family&)> change;
        std::string told;
        std::string larksLine;  // how famtool lists the Larks afterwards
    };
    const std::vector<Case> cases = {
        {"the Larks on lot 1", [](tova::Family& f) { f.lot = 1; },
         "Lot 1 held both " + smith + " and " + lark + ": " + lark + " now has no lot.",
         "family 1 \"Lark\" lot 0 "},
        {"Ann in the Larks too",
         [&](tova::Family& f) {
             std::vector<int32_t> members = f.Members();
             f.RemoveMember(members[0]);
             f.AddMember(ann);
         },
         "Ann was a member of both " + smith + " and " + lark + ": now only of " + smith + ".",
         "family 1 \"Lark\" lot 5 worth " + larksWorth + " members 1"},
        {"a member of the Larks nobody is", [](tova::Family& f) { f.AddMember(0x12345678); },
         "A member of " + lark + " is nobody in the neighbourhood (0x12345678): taken out of the family.",
         "family 1 \"Lark\" lot 5 worth " + larksWorth + " members 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        ASSERT_NO_FATAL_FAILURE(ChangeFamily(kLarks, c.change));
        const std::string spoiled = tova_test::ReadBytes(File());
        const ProgramRun listed = Famtool();
        ASSERT_EQ(listed.code, 0) << listed.err;
        EXPECT_NE(listed.err.find("famtool: " + c.told), std::string::npos) << listed.err;

        const ProgramRun run = PlayScript("print lot\n");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(LinesStartingWith(run.out, "box "),
                  std::vector<std::string>{"box \"The neighbourhood file was damaged and has been mended. " + c.told +
                                           " The file as it was is kept as Neighborhood-damaged.iff.\" \"" + kCaption +
                                           "\""});
        EXPECT_EQ(tova_test::ReadBytes(Aside()), spoiled);
        // Saved mended: every family still there, nothing more to mend.
        const std::vector<std::string> families = Families();
        ASSERT_EQ(families.size(), starterFamilies) << run.out;
        bool larksListed = false;
        for (const std::string& line : families) larksListed |= line.rfind(c.larksLine, 0) == 0;
        EXPECT_TRUE(larksListed) << c.larksLine;
        EXPECT_TRUE(Famtool().err.empty());
        const ProgramRun again = PlayScript("print lot\n");
        EXPECT_TRUE(LinesStartingWith(again.out, "box ").empty()) << again.out;
    }
}

// A family's name record cut short or holding no name: mended to a name of
// its number, told in the mend box naming the family, the file as it was
// kept aside; saved mended, so the next start has nothing to tell.
TEST_F(TovaDamagedNeighborhood, AFamilysDamagedNameRecordIsMendedAndTold) {
    const std::pair<const char*, std::string> cases[] = {
        {"cut to nothing", std::string()},
        {"cut to five bytes", std::string("\xfd\xff\x01\x00\x01", 5)},
        {"no strings", std::string("\xfd\xff\x00\x00", 4)},
    };
    for (const auto& [what, body] : cases) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        {
            IFFResFile2 file;
            ASSERT_EQ(file.Open(File().string()), 0);
            MemHandle old = file.GetResource(TypeCode("FAMs"), kSmiths, nullptr);
            ASSERT_TRUE(old);
            ASSERT_EQ(file.DeleteResource(old), 0);
            MemHandle h = NewMemHandle(static_cast<int32_t>(body.size()));
            ASSERT_TRUE(h);
            std::copy(body.begin(), body.end(), GetMemHandleData(h));
            ASSERT_EQ(file.AddResource(h, TypeCode("FAMs"), kSmiths, std::string(), true), 0);
            ASSERT_EQ(file.WriteResource(h), 0);
            file.ReleaseResource(h);
            ASSERT_EQ(file.Close(), 0);
        }
        const std::string spoiled = tova_test::ReadBytes(File());
        const ProgramRun run = PlayScript("print lot\n");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(LinesStartingWith(run.out, "box "),
                  std::vector<std::string>{"box \"The neighbourhood file was damaged and has been mended. Family 2's "
                                           "name record does not read whole: it is named \"Family 2\". The file "
                                           "as it was is kept as Neighborhood-damaged.iff.\" \"" +
                                           std::string(kCaption) + "\""});
        EXPECT_EQ(tova_test::ReadBytes(Aside()), spoiled);
        bool listed = false;
        for (const std::string& line : Families()) listed |= line.rfind("family 2 \"Family 2\" lot 1 ", 0) == 0;
        EXPECT_TRUE(listed);
        const ProgramRun again = PlayScript("print lot\n");
        EXPECT_TRUE(LinesStartingWith(again.out, "box ").empty()) << again.out;
    }
}

// A person's trait or age read off its scale: held to it, told in the mend
// box, the file as it was kept aside, and the person shown held.
TEST_F(TovaDamagedNeighborhood, PeopleDataOffItsScaleIsHeldToldAndKeptAside) {
    struct Case {
        int32_t word;
        int16_t value;
        std::string told;
        std::string shown;  // a part of Ann's "print persons" line
    };
    const std::vector<Case> cases = {
        {7, 17100, "Ann's neat was 17100, outside 0-1000: held to 1000.", " personality 10 "},
        {tova::kPersonDataAge, -3, "Ann's age was -3, below 0 years: held to 0.", " age 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        {
            IFFResFile2 file;
            ASSERT_EQ(file.Open(File().string()), 0);
            tova_test::FakeNeighborhoodServices services;
            tova::Neighborhood read(services);
            tova::NeighborhoodNeighborsRecord record(read);
            int32_t version = 0;
            ASSERT_EQ(ReconObject::LoadFromResFile(record, file, 1, &version), 0);
            tova::Neighbor* ann = nullptr;
            for (int32_t id = read.GetNextNeighborIndex(0); id != 0; id = read.GetNextNeighborIndex(id))
                if (std::string(read.GetNeighbor(id)->name.c_str()) == "Ann") ann = read.GetNeighbor(id);
            ASSERT_NE(ann, nullptr);
            ann->personData[c.word] = c.value;
            ASSERT_EQ(ReconObject::SaveToResFile(record, version, file, 1), 0);
            ASSERT_EQ(file.Close(), 0);
        }
        const std::string spoiled = tova_test::ReadBytes(File());
        const ProgramRun run = PlayScript("print persons\n");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(LinesStartingWith(run.out, "box "),
                  std::vector<std::string>{"box \"The neighbourhood file was damaged and has been mended. " + c.told +
                                           " The file as it was is kept as Neighborhood-damaged.iff.\" \"" +
                                           kCaption + "\""});
        EXPECT_EQ(tova_test::ReadBytes(Aside()), spoiled);
        bool shown = false;
        for (const std::string& line : LinesStartingWith(run.out, "person "))
            shown |= line.find(" \"Ann\" ") != std::string::npos && line.find(c.shown) != std::string::npos;
        EXPECT_TRUE(shown) << run.out;
        // Saved mended: nothing more to mend.
        const ProgramRun again = PlayScript("print lot\n");
        EXPECT_TRUE(LinesStartingWith(again.out, "box ").empty()) << again.out;
    }
}

// The age Ann's own character file gives, off its scale: held for the run
// and told in a box that names her file (the neighbourhood file is not what
// is damaged, and is neither mended nor set aside); the file stays as written.
TEST_F(TovaDamagedNeighborhood, ACharacterFilesAgeOffItsScaleIsHeldAndToldByItsFile) {
    const struct {
        const char* text;
        std::string told;
    } cases[] = {
        {"-3", "Ann's age in User00002.iff was -3, below 0 years: held to 0."},
        {"70000", "Ann's age in User00002.iff was 70000, above 32767 years: held to 32767."},
    };
    // The starter characters' definitions name their body strings 'STR#' 200.
    constexpr ResId kAnnsBodyStrings = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const fs::path ann = DataRootInUse() / "UserData" / "Characters" / "User00002.iff";
        {
            IFFResFile2 file;
            ASSERT_EQ(file.Open(ann.string()), 0);
            StringSet body;
            ASSERT_EQ(body.LoadFromFile(&file, kAnnsBodyStrings, true), 0);
            ASSERT_STREQ(body.GetString(tova::kBodyAge), "31");
            body.SetString(tova::kBodyAge, c.text);
            ASSERT_EQ(body.SaveTo(&file, kAnnsBodyStrings), 0);
            ASSERT_EQ(file.Close(), 0);
        }
        const std::string written = tova_test::ReadBytes(ann);
        // Ann plays her lot with the age held, and the Smiths are saved:
        // her file is not written, so the next start tells it again.
        for (const char* script : {"ticks 5\nanswer 4\nclose\n", "print lot\n"}) {
            const ProgramRun run = PlayScript(script, {"-house:1"});
            ASSERT_EQ(run.code, 0) << run.err;
            const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
            ASSERT_FALSE(boxes.empty()) << run.out;
            EXPECT_EQ(boxes[0], "box \"A character file was damaged: this game holds what it read. " + c.told +
                                    " The file itself is kept as it is.\" \"Damaged character file\"");
        }
        EXPECT_EQ(tova_test::ReadBytes(ann), written);
        EXPECT_FALSE(fs::exists(Aside()));
    }
}

// A lot the game itself wrote while a person held a motive that is no
// number (set through the lot's own objects, then saved by the game's
// writer): it is refused with a box naming the person and the motive, the
// file kept aside as it was, headless and in a window.
class TovaDamagedPerson : public tova_test::TovaWindowScriptTest {};

TEST_F(TovaDamagedPerson, ALotWhosePersonsMotiveIsNoNumberIsRefusedNamingBoth) {
    for (const bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "in a window" : "headless");
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const fs::path house = DataRootInUse() / "UserData" / "Houses" / "House01.iff";
        int16_t ann = 0;
        {
            tova::HeadlessLot lot(DataRootInUse().string() + "/");
            ASSERT_TRUE(lot.UseHeadlessGait());
            std::string error;
            ASSERT_TRUE(lot.LoadFamily(kSmiths, error)) << error;
            ASSERT_EQ(lot.FamilyLot(), 1);
            for (tova::cXObject* o = lot.Module().FirstObject(); o != nullptr; o = o->GetNext())
                if (o->IsPerson() && o->GetDefinition()->GetName() == "Ann") {
                    static_cast<tova::cXPerson*>(o)->Motives().current[tova::kMotiveHunger] = std::nanf("");
                    ann = o->GetId();
                }
            ASSERT_NE(ann, 0);
            ASSERT_EQ(lot.GetHouse().Save(house.string()), 0);
        }
        const std::string written = tova_test::ReadBytes(house);
        const std::string picture = (mScratch / "refused.png").string();
        const ProgramRun run = Play(inWindow, "print lot\n", {"-house:1", "--dump", picture});
        ASSERT_EQ(run.code, 0) << run.err;
        if (!inWindow) {
            EXPECT_EQ(LinesStartingWith(run.out, "box "),
                      std::vector<std::string>{"box \"The lot could not be loaded. House01.iff: Its object " +
                                               std::to_string(ann) +
                                               " (Ann) has motive 7 that is not a number (nan). The damaged file is "
                                               "kept as House01-damaged.iff.\" \"Loading failed\""})
                << run.out;
        } else {
            // The same box stands in the middle of the window, over the
            // paused view, waiting for its OK.
            const std::optional<platform::Image> image = platform::ReadPngFile(picture);
            ASSERT_TRUE(image);
            EXPECT_TRUE(tova_test::MessageBoxShown(*image));
        }
        EXPECT_NE(run.out.find("state lot 0\n"), std::string::npos) << run.out;
        EXPECT_EQ(tova_test::ReadBytes(house.parent_path() / "House01-damaged.iff"), written);
        EXPECT_EQ(tova_test::ReadBytes(house), written);
    }
}

// A saved lot whose simulator record ('VUXI') or house record ('HOUS') does
// not read whole: simrun refuses it (non-zero, nothing run), and the game
// tells the player it could not be loaded and leaves the file as it was,
// for a cut at the record's start, inside its header, inside each part and
// one byte short of its end.
TEST_F(TovaDamagedNeighborhood, ALotWhoseRecordsDoNotReadWholeIsRefused) {
    const fs::path house = DataRootInUse() / "UserData" / "Houses" / "House03.iff";
    const std::string whole = tova_test::ReadBytes(house);
    for (const ResType type : {TypeCode("VUXI"), TypeCode("HOUS")}) {
        const std::string lotBox = std::string("box \"The lot could not be loaded. House03.iff: ") +
                                   (type == TypeCode("VUXI") ? "Its clock record" : "Its house record") +
                                   " does not read whole. The damaged file is kept as House03-damaged.iff.\"";
        std::vector<uint8_t> record;
        {
            IFFResFile2 file;
            ASSERT_EQ(file.Open(house.string()), 0);
            MemHandle h = file.GetResource(type, 1, nullptr);
            ASSERT_NE(h, nullptr);
            record.assign(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h));
            file.ReleaseResource(h);
            file.Close();
        }
        std::vector<size_t> cuts = {0, 4, 11, 12, 13, 16, 20, 24, 40, 64, 76, 77, record.size() / 2, record.size() - 4,
                                    record.size() - 1};
        for (const size_t cut : cuts) {
            if (cut >= record.size()) continue;
            SCOPED_TRACE(std::string(type == TypeCode("VUXI") ? "VUXI" : "HOUS") + " cut to " + std::to_string(cut) + " of " + std::to_string(record.size()));
            tova_test::WriteBytes(house, whole);
            {
                IFFResFile2 file;
                ASSERT_EQ(file.Open(house.string()), 0);
                tova::ResFileSource source(&file);
                std::vector<uint8_t> kept(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut));
                ASSERT_EQ(source.PutResource(type, 1, "", std::move(kept)), 0);
                ASSERT_EQ(file.Close(), 0);
            }
            const std::string damaged = tova_test::ReadBytes(house);
            const ProgramRun sim =
                RunProgram("simrun", {"--data", DataRootInUse().string(), "--lot", "3", "--ticks", "10", "--quiet"});
            EXPECT_NE(sim.code, 0) << sim.out;
            EXPECT_NE(sim.err.find("House03.iff"), std::string::npos) << sim.err;
            if (cut != 20 && cut != 0) continue;
            const ProgramRun run = PlayScript("print lot\n", {"-house:3"});
            ASSERT_EQ(run.code, 0) << run.err;
            EXPECT_NE(run.out.find(lotBox), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("state lot 0"), std::string::npos) << run.out;
            EXPECT_EQ(tova_test::ReadBytes(house), damaged) << "the damaged lot is not written over";
            EXPECT_EQ(tova_test::ReadBytes(house.parent_path() / "House03-damaged.iff"), damaged);
            std::filesystem::remove(house.parent_path() / "House03-damaged.iff");
        }
    }
    // The lot cut short as a file is refused the same way.
    tova_test::WriteBytes(house, whole.substr(0, whole.size() / 2));
    const ProgramRun sim = RunProgram("simrun", {"--data", DataRootInUse().string(), "--lot", "3", "--ticks", "10", "--quiet"});
    EXPECT_NE(sim.code, 0) << sim.out;
    tova_test::WriteBytes(house, whole);
    const ProgramRun fine = RunProgram("simrun", {"--data", DataRootInUse().string(), "--lot", "3", "--ticks", "10", "--quiet"});
    EXPECT_EQ(fine.code, 0) << fine.err;
}

// A lot file cut short anywhere: the game started on it says which file
// and what is wrong, keeps the damaged bytes aside, and stays on the
// neighbourhood, which still answers.
TEST_F(TovaDamagedNeighborhood, ALotFileCutShortIsToldByNameAndKeptAside) {
    const fs::path house = DataRootInUse() / "UserData" / "Houses" / "House01.iff";
    const fs::path aside = house.parent_path() / "House01-damaged.iff";
    const std::string whole = tova_test::ReadBytes(house);
    for (const size_t cut : {size_t{30}, size_t{200}, size_t{465}, size_t{500}, size_t{5000}, whole.size() / 2}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        ASSERT_LT(cut, whole.size());
        tova_test::WriteBytes(house, whole.substr(0, cut));
        fs::remove(aside);
        const ProgramRun run = PlayScript("print lot\nprint nhood\n", {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
        ASSERT_EQ(boxes.size(), 1u) << run.out;
        EXPECT_EQ(boxes[0].rfind("box \"The lot could not be loaded. House01.iff: The file ", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(" The damaged file is kept as House01-damaged.iff.\" \"Loading failed\""),
                  std::string::npos)
            << boxes[0];
        EXPECT_EQ(tova_test::ReadBytes(aside), whole.substr(0, cut));
        EXPECT_EQ(tova_test::ReadBytes(house), whole.substr(0, cut));
        EXPECT_NE(run.out.find("state lot 0\nstate nhood mode 0\n"), std::string::npos) << run.out;
        if (cut > 465) continue;
        // Chosen on the neighbourhood screen (the lot stays there without
        // its picture), the lot tells the same.
        const ProgramRun chosen = PlayScript("press lot1\nticks 30\nprint lot\nprint nhood\n");
        ASSERT_EQ(chosen.code, 0) << chosen.err;
        EXPECT_EQ(LinesStartingWith(chosen.out, "box "), boxes) << chosen.out;
        EXPECT_NE(chosen.out.find("state lot 0\nstate nhood mode 0\n"), std::string::npos) << chosen.out;
    }
}

// A character file gone from the characters folder: the missing files' box
// names the person as the game starts on his lot, and the save the player
// makes meanwhile keeps him a Smith, so that once the file is back he is
// one again, with no box and no mend.
TEST_F(TovaDamagedNeighborhood, AMissingCharacterFileIsNamedAndThePersonStaysInHisFamily) {
    const fs::path bert = DataRootInUse() / "UserData" / "Characters" / "User00003.iff";
    const std::string bytes = tova_test::ReadBytes(bert);
    ASSERT_FALSE(bytes.empty());
    const std::string smiths = "family 2 \"Smith\" lot 1 members 2\n";
    // The friends the neighbourhood screen shows for them.
    auto friends = [&] {
        IFFResFile2 file;
        EXPECT_EQ(file.Open(File().string()), 0);
        tova::Family family;
        EXPECT_TRUE(family.Load(file, kSmiths));
        file.Close();
        return family.friendCount;
    };
    const int32_t starterFriends = friends();
    ASSERT_GT(starterFriends, 0);
    fs::remove(bert);
    const ProgramRun run = PlayScript("print family\nchar 3\nticks 2\nrun 398\nanswer 4\nclose\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
    ASSERT_EQ(boxes.size(), 3u) << run.out;
    EXPECT_EQ(boxes[0], "box \"Some User files appear to be missing from your characters directory: Bert. Perhaps "
                        "someone forgot to add their new user files to sourcesafe\" \"Missing Files\"");
    EXPECT_EQ(boxes[1], "box \"Save the changes to this lot before quitting?\" \"Quit\"");
    // The family file the save exports cannot carry him: it is not written
    // without him, and the player is told.
    EXPECT_EQ(boxes[2], "box \"The family could not be exported.\" \"Export failed\"");
    EXPECT_FALSE(fs::exists(DataRootInUse() / "UserData" / "Export" / "Smith_2.FAM"));
    EXPECT_NE(run.out.find(smiths), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(Aside())) << "nothing was mended";
    // His friendships cannot be counted while he is out of play: the count
    // stays as it was rather than dropping his friends for good.
    EXPECT_EQ(friends(), starterFriends);

    tova_test::WriteBytes(bert, bytes);
    const ProgramRun back = PlayScript("print family\nprint persons\n", {"-house:1"});
    ASSERT_EQ(back.code, 0) << back.err;
    EXPECT_TRUE(LinesStartingWith(back.out, "box ").empty()) << back.out;
    EXPECT_NE(back.out.find(smiths), std::string::npos) << back.out;
    EXPECT_NE(back.out.find("\"Bert\" family 2 "), std::string::npos) << back.out;
}


// A character file cut short (before or after its records), or whose person
// record is spoiled: the box names the person, the file and the damage; a
// copy is kept aside byte for byte (out of the characters folder); he stays a
// Smith as a missing person does, and is never told as a missing one; the
// lot's save and the next start leave the file as it was.
TEST_F(TovaDamagedNeighborhood, ADamagedCharacterFileIsToldKeptAsideAndNeverWritten) {
    const std::string cutShort = "The file is cut short: its record list is gone.";
    const std::string spoiled = "Its person record is spoiled: it is not a person's.";
    auto cut = [](size_t size) { return [size](std::string bytes) { return bytes.substr(0, size); }; };
    // The person record's bytes after its header, all of one value.
    auto fill = [](char value) {
        return [value](std::string bytes) {
            const auto objd = FindChunk(bytes, "OBJD");
            if (objd.second == 0) return std::string();
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(objd.first + tova_test::kChunkHeaderBytes),
                      bytes.begin() + static_cast<std::ptrdiff_t>(objd.second), value);
            return bytes;
        };
    };
    const struct {
        const char* damage;
        std::function<std::string(std::string)> spoil;
        std::string problem;
    } cases[] = {
        {"cut before its records", cut(5000), cutShort},
        {"cut after them", cut(40000), cutShort},
        {"person record all 0xFF", fill('\xFF'), spoiled},
        {"person record all zero", fill('\0'), spoiled},
    };
    const std::string smiths = "family 2 \"Smith\" lot 1 members 2\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const fs::path bert = DataRootInUse() / "UserData" / "Characters" / "User00003.iff";
        const fs::path aside = DataRootInUse() / "UserData" / "User00003-damaged.iff";
        const std::string whole = tova_test::ReadBytes(bert);
        const std::string damaged = c.spoil(whole);
        ASSERT_FALSE(damaged.empty());
        ASSERT_NE(damaged, whole);
        tova_test::WriteBytes(bert, damaged);
        const std::string told = "box \"Bert's character file User00003.iff is damaged. " + c.problem +
                                 " Bert stays in the family, out of play, until the file is put back whole. The file "
                                 "is left as it is, and a copy is kept as User00003-damaged.iff.\" \"Damaged character "
                                 "file\"";
        for (const char* script : {"print family\nchar 3\nticks 2\nrun 398\nanswer 4\nclose\n", "print family\n"}) {
            const ProgramRun run = PlayScript(script, {"-house:1"});
            ASSERT_EQ(run.code, 0) << run.err;
            const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
            ASSERT_FALSE(boxes.empty()) << run.out;
            EXPECT_EQ(boxes[0], told);
            for (const std::string& box : boxes) EXPECT_EQ(box.find("Missing Files"), std::string::npos) << box;
            EXPECT_NE(run.out.find(smiths), std::string::npos) << run.out;
            EXPECT_TRUE(tova_test::ReadBytes(bert) == damaged) << "the damaged file was written";
            EXPECT_TRUE(tova_test::ReadBytes(aside) == damaged) << "no byte-for-byte copy kept as " << aside;
        }
        EXPECT_FALSE(fs::exists(DataRootInUse() / "UserData" / "User00003-damaged-2.iff")) << "kept once";
    }
}

// A person saved standing on his lot whose character file then goes missing
// is kept off the lot (not played as the template person, nor saved as one),
// and walks in as himself once his file is back.
TEST_F(TovaDamagedNeighborhood, AMissingPersonIsKeptOffHisLotUntilHisFileIsBack) {
    const fs::path bert = DataRootInUse() / "UserData" / "Characters" / "User00003.iff";
    const fs::path house = DataRootInUse() / "UserData" / "Houses" / "House01.iff";
    const std::string bytes = tova_test::ReadBytes(bert);
    auto residents = [](const ProgramRun& run) {
        const std::vector<std::string> lines = LinesStartingWith(run.out, "state residents ");
        return lines.size() == 1 ? std::count(lines[0].begin(), lines[0].end(), ':') / 10 : -1;
    };
    auto lotObjects = [&] {
        const ProgramRun listed = RunProgram("lotobjects", {"--data", DataRootInUse().string(), "--load", house.string()});
        EXPECT_EQ(listed.code, 0) << listed.err;
        return listed.out;
    };
    ASSERT_EQ(PlayScript("ticks 30\nconsole save\n", {"-house:1"}).code, 0);
    ASSERT_NE(lotObjects().find("\"Bert\""), std::string::npos) << "saved standing on the lot";

    fs::remove(bert);
    const ProgramRun missing = PlayScript("ticks 30\nprint residents\nconsole save\n", {"-house:1"});
    ASSERT_EQ(missing.code, 0) << missing.err;
    EXPECT_EQ(residents(missing), 1) << missing.out;
    EXPECT_TRUE(LinesStartingWith(missing.out, "error ").empty()) << missing.out;
    const std::string saved = lotObjects();
    EXPECT_EQ(saved.find("Template Person"), std::string::npos) << saved;

    tova_test::WriteBytes(bert, bytes);
    const ProgramRun back = PlayScript("ticks 30\nprint residents\nprint family\n", {"-house:1"});
    ASSERT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(residents(back), 2) << back.out;
    EXPECT_NE(back.out.find("family 2 \"Smith\" lot 1 members 2\n"), std::string::npos) << back.out;
}

}  // namespace
