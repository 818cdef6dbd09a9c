/*
 * Runs the family operations and the neighbourhood screen's file checks over real files in a
 * scratch folder. The fixtures build on one another: FamilyOps sets up a neighbourhood with two
 * people and a writer of house files, FamilyFiles adds a writer of family files in Import/, and
 * NeighborhoodTimer adds a host that records the boxes shown and answers them. The operations are
 * free functions that take no neighbourhood; they reach it through the pointer given to
 * SetFamilyContext, so the fixture sets that before a test and clears it after. The lists of
 * family files already offered also outlast a call, and ClearImportLists resets them between tests
 * and sometimes within one.
 */
#include "neighborhood/FamilyOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "BmpWriter.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/FamilyExport.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodFakes.h"
#include "gamedata/NeighborhoodRecords.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cWinNeighborhood.h"
#include "platform/FifoReader.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/ReconObject.h"
#include "simulation/cSimulator.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using tova::Family;
using tova::Neighbor;
using tova::Neighborhood;

namespace {

// Copies the bytes into a new handle, then adds it to the file before writing: WriteResource gets
// nothing but the handle, so AddResource has to tie it to a file, type and id first. A failed
// assertion here leaves this helper but not the test that called it.
void AddBytes(iResFile& file, ResType type, ResId id, const std::string& bytes) {
    MemHandle h = NewMemHandle(static_cast<int32_t>(bytes.size()));
    std::memcpy(GetMemHandleData(h), bytes.data(), bytes.size());
    ASSERT_EQ(file.AddResource(h, type, id, "", true), 0);
    ASSERT_EQ(file.WriteResource(h), 0);
}

// The simulator's record of a lot with a house standing and a land price:
// the lot figures a summary reads.
void AddSimulatorRecord(iResFile& file, int32_t landPrice) {
    // The price goes in as a figure of a throwaway simulator and the simulator saves itself, so
    // the record has the layout its own code writes. The 7000 from WriteHouse comes back in
    // LotInfo::value.
    tova::cSimulator sim;
    sim.SetGlobal(tova::kSimLotFlag, 1);
    sim.SetFigure(tova::cSimulator::kFigureC, landPrice);
    ASSERT_EQ(sim.SaveState(file, 1, tova::kSimulatorVersion), 0);
}

class FamilyOps : public ::testing::Test {
protected:
    // Order matters here: the people are registered with the services before Init, and the person
    // table is built from the neighbourhood after it. Built sooner, the table would have no Ada or
    // Bo for Person() to find.
    void SetUp() override {
        tova::NeighborhoodConstants::Instance().Reset();
        services.AddPerson(Neighborhood::kTemplateCharacterGuid, "Template");
        services.AddPerson(0x100, "Ada", true, (dir / "Ada.iff").string());
        services.AddPerson(0x200, "Bo", true, (dir / "Bo.iff").string());
        fs::create_directories(dir / "Houses");
        fs::create_directories(dir / "Export");
        fs::create_directories(dir / "Import");
        for (const char* f : {"Ada.iff", "Bo.iff"}) std::ofstream((dir / f).string()) << "x";
        path = (dir / "Neighborhood.iff").string();
        hood.SetPath(path.c_str());
        ASSERT_EQ(hood.Init(), 0);
        people.Build(hood);
        context.neighborhood = &hood;
        context.people = &people;
        // The context is a member of the fixture, so this pointer is good just as long as the
        // running test.
        SetFamilyContext(&context);
        ClearImportLists();
    }
    // Clears the global pointer before the context it names is destroyed with the fixture.
    void TearDown() override {
        SetFamilyContext(nullptr);
        ClearImportLists();
    }
    // Looks the index up anew at each call, so a test can use it to see that a person is gone: the
    // answer is then -1.
    int32_t Person(int32_t guid) const { return people.IndexOfGuid(guid); }
    // Takes the file name from the neighbourhood itself, so ReadLotInfo looks in the same place.
    // The file gets a house marker, a simulator record priced 7000, five thumbnail values and one
    // bitmap under id 512. With a single bitmap present, the second thumbnail of the lot stays
    // null.
    void WriteHouse(int lot) {
        IFFResFile2 file;
        FixedPath name;
        hood.GetHouseFileName(lot, name);
        ASSERT_EQ(file.OpenWithFlags(name.c_str(), iResFile::kOpenCreateMissing), 0);
        AddBytes(file, TypeCode("HOUS"), 1, "lot!");
        AddSimulatorRecord(file, 7000);
        std::string thumb;
        // Negative values pass through uint32_t and keep their bit pattern: -20 is stored as
        // 0xFFFFFFEC and read back as -20 in thumbValues[1].
        for (int32_t v : {10, -20, 30, 40, 50}) bmp_fixture::Put32(thumb, static_cast<uint32_t>(v));
        AddBytes(file, TypeCode("THMB"), 512, thumb);
        AddBytes(file, TypeCode("BMP_"), 512,
                 bmp_fixture::Plain(bmp_fixture::Header{2, 2, 24, 0, {}}, {0xFF0000, 0xFF00, 0xFF, 0xFFFFFF}, false));
        file.Close();
    }

    // Members are destroyed in reverse order, so the folder outlives whatever uses files in it.
    // The services stand before the neighbourhood because it is constructed from them.
    tova_test::ScratchDir dir;
    tova_test::FakeNeighborhoodServices services;
    std::string path;
    Neighborhood hood{services};
    PersonTable people;
    FamilyContext context;
};

// Four calls hand out 1 to 4. Removing 3 leaves a gap that the next call fills, and with 1 to 4
// taken again the one after it gets 5.
TEST_F(FamilyOps, MakeNewFamilyTakesTheSmallestFreeNumber) {
    for (int i = 0; i < 4; ++i) MakeNewFamily();
    hood.RemoveFamily(hood.FindFamily(3));
    EXPECT_EQ(MakeNewFamily(), 3);
    EXPECT_EQ(MakeNewFamily(), 5);
}

// Without a context the calls that make something answer -1 and the others false; none may follow
// the null pointer.
TEST_F(FamilyOps, NothingWorksWithoutAContext) {
    SetFamilyContext(nullptr);
    EXPECT_EQ(MakeNewFamily(), -1);
    EXPECT_FALSE(DeleteFamily(1));
    EXPECT_EQ(MakeNewPerson(), -1);
    LotInfo lot;
    EXPECT_FALSE(ReadLotInfo(1, lot, true));
    FamilyImport record;
    EXPECT_FALSE(ImportFamilyFile(record, true));
}

TEST_F(FamilyOps, MembersComeAndGoByPersonIndex) {
    const int32_t f = MakeNewFamily();
    ASSERT_TRUE(AddFamilyMember(f, Person(0x100)));
    ASSERT_TRUE(AddFamilyMember(f, Person(0x200)));
    // An unknown family number and an unknown person index are each refused, and the list read
    // next shows that neither attempt left a member behind.
    EXPECT_FALSE(AddFamilyMember(99, Person(0x100)));
    EXPECT_FALSE(AddFamilyMember(f, 999));
    std::vector<int32_t> members;
    GetFamilyMembers(f, members);
    EXPECT_EQ(members, (std::vector<int32_t>{Person(0x100), Person(0x200)}));
    members.clear();
    // An unknown family adds nothing to the list. It is emptied first, so members from the earlier
    // call can't hide a wrong result.
    GetFamilyMembers(77, members);
    EXPECT_TRUE(members.empty());
    EXPECT_TRUE(RemoveFamilyMember(f, Person(0x200)));
    EXPECT_FALSE(RemoveFamilyMember(f, Person(0x200)));
    EXPECT_FALSE(DeletePerson(Person(0x100)));  // still in a family
    EXPECT_TRUE(DeletePerson(Person(0x200)));
    EXPECT_EQ(Person(0x200), -1);  // a deleted person no longer answers
    // A name that is too long is cut, not refused: the call reports success for 300 characters and
    // 255 of them are kept.
    EXPECT_TRUE(SetFamilyName(f, std::string(300, 'x')));
    FamilyInfo info;
    ASSERT_TRUE(GetFamilyInfo(f, info));
    EXPECT_EQ(info.name.size(), 255u);
    EXPECT_FALSE(GetFamilyInfo(1234, info));
    std::vector<int32_t> unhoused, stale;
    GetUnhousedFamilies(unhoused);
    CollectFamilies(stale);
    // The family still has Ada and was never moved to a lot, so both collectors must report it.
    EXPECT_EQ(unhoused, (std::vector<int32_t>{f}));
    EXPECT_EQ(stale, (std::vector<int32_t>{f}));
}

// The refusal has to come before the first removal. A deletion that found the house halfway
// through would already have lost the member, the character or the exported file, so all three are
// checked afterwards.
TEST_F(FamilyOps, DeletingAHousedFamilyIsRefusedWithNothingChanged) {
    const int32_t f = MakeNewFamily();
    SetFamilyName(f, "Holm");
    AddFamilyMember(f, Person(0x100));
    WriteHouse(2);
    ASSERT_EQ(hood.MoveFamilyToLot(*hood.FindFamily(f), 2), 0);
    // This is the first family, number 1, so the export is called Holm_1.FAM: the name, an
    // underscore and the number.
    ExportFamilyFile(f, false);
    EXPECT_FALSE(DeleteFamily(f));
    EXPECT_EQ(hood.FindFamily(f)->GetMemberCount(), 1);
    EXPECT_NE(Person(0x100), -1);
    EXPECT_TRUE(fs::exists(dir / "Export" / "Holm_1.FAM"));
}

TEST_F(FamilyOps, DeletingRemovesOnlyItsOwnFilesAndSurvivesAStrayMember) {
    // Twelve families make 1 a prefix of other numbers in use. Matching on "Name_1" alone would
    // also take the files of families 10 and 12.
    for (int i = 0; i < 12; ++i) MakeNewFamily();
    SetFamilyName(1, "Name");
    AddFamilyMember(1, Person(0x100));
    hood.FindFamily(1)->AddMember(0x4242);  // no neighbour record
    // The first and last names belong to family 1: the number must end where the extension starts,
    // while letter case and the kind of extension don't matter. Name_12.FAM and Name_10_x.FAM have
    // to stay.
    for (const char* f : {"Name_1.FAM", "Name_12.FAM", "Name_10_x.FAM", "name_1.htm"})
        std::ofstream((dir / "Export" / f).string()) << "x";
    ASSERT_TRUE(DeleteFamily(1));
    EXPECT_EQ(hood.FindFamily(1), nullptr);
    EXPECT_FALSE(fs::exists(dir / "Export" / "Name_1.FAM"));
    EXPECT_FALSE(fs::exists(dir / "Export" / "name_1.htm"));
    EXPECT_TRUE(fs::exists(dir / "Export" / "Name_12.FAM"));
    EXPECT_TRUE(fs::exists(dir / "Export" / "Name_10_x.FAM"));
    EXPECT_EQ(Person(0x100), -1);  // the user character went with the family
    EXPECT_FALSE(DeleteFamily(0));
}

TEST_F(FamilyOps, LotInfoReadsTheHouseAndItsResident) {
    LotInfo none;
    // Lots 0 and 12 are refused for their numbers. Lot 3 is a good number, and the same call
    // succeeds once WriteHouse has made its file.
    EXPECT_FALSE(ReadLotInfo(0, none, true));
    EXPECT_FALSE(ReadLotInfo(12, none, true));
    EXPECT_FALSE(ReadLotInfo(3, none, true));  // no house file
    WriteHouse(3);
    LotInfo empty;
    ASSERT_TRUE(ReadLotInfo(3, empty, true));
    // A resident of -1 means that no family lives in the house.
    EXPECT_EQ(empty.residentFamily, -1);
    EXPECT_EQ(empty.hasHouse, 1);
    EXPECT_EQ(empty.personCount, 1);  // a house stands there
    EXPECT_EQ(empty.value, 7000);
    ASSERT_NE(empty.thumbnail, nullptr);
    EXPECT_EQ(empty.secondThumbnail, nullptr);
    EXPECT_EQ(empty.thumbValues[1], -20);
    const int32_t f = MakeNewFamily();
    SetFamilyName(f, "Lot");
    hood.MoveFamilyToLot(*hood.FindFamily(f), 3);
    LotInfo lived;
    // With false as the last argument the thumbnail is left null, though the file holds one; the
    // land price is still read.
    ASSERT_TRUE(ReadLotInfo(3, lived, false));
    EXPECT_EQ(lived.residentFamily, f);
    EXPECT_EQ(lived.family.name, "Lot");
    EXPECT_EQ(lived.lot, 3);
    EXPECT_EQ(lived.value, 7000);
    EXPECT_EQ(lived.thumbnail, nullptr);
}

// A family file made by export from a second neighbourhood.
class FamilyFiles : public FamilyOps {
protected:
    // Writes Import/<file> holding the given EXPi ids, family record and extras.
    std::string WriteFamFile(const std::string& file, const std::string& familyName, int32_t lot, std::vector<int16_t> ids,
                             bool house, const std::string& portrait) {
        const std::string at = (dir / "Import" / file).string();
        IFFResFile2 out;
        // The checks in this helper are EXPECT and not ASSERT because it returns a string, and
        // ASSERT can be used just in functions returning void.
        EXPECT_EQ(out.OpenWithFlags(at, iResFile::kOpenCreateMissing), 0);
        tova::ExpFamilyInfo info;
        info.familyNumber = 5;
        // EachFileIsOfferedOnceUntilTheListsAreCleared expects language 3 from a file written with
        // these flags.
        info.flags = 3;
        // The record has eight member slots. Further ids are dropped here, but the loops below
        // still write people and strings for them, so a list of nine gives a file with nine people
        // and eight members.
        for (size_t i = 0; i < ids.size() && i < 8; ++i) info.members[i] = ids[i];
        SimpleReconObject<tova::ExpFamilyInfo> record(&info, tova::kExportInfoChunk);
        EXPECT_EQ(ReconObject::SaveToResFile(record, tova::ExpFamilyInfo::kRecordVersion, out, 0), 0);
        Family family(5);
        family.SetName(familyName.c_str());
        // This lot is what a reader gets as the place of the house: 4 is accepted when the file
        // holds a house, and 99 makes the reader refuse it.
        family.lot = lot;
        family.funds = 1000;
        EXPECT_TRUE(family.Save(out));
        // The people the member list names, as an exported neighbourhood
        // holds them: without them the import (and so the offer) refuses it.
        {
            tova_test::FakeNeighborhoodServices from;
            from.AddPerson(Neighborhood::kTemplateCharacterGuid, "Template");
            // The ids must be numbers that the fresh neighbourhood really gives its people. The
            // lists used here run 1, 2, 3 and on, in the order the people are added; the
            // GetNeighbor check below fails for an id nobody got.
            for (int16_t id : ids) from.AddPerson(0x1000 + id, "Member" + std::to_string(id));
            Neighborhood exported(from);
            exported.SetPath((dir / "Exported.iff").string().c_str());
            EXPECT_EQ(exported.Init(), 0);
            for (int16_t id : ids) EXPECT_NE(exported.GetNeighbor(id), nullptr) << id;
            tova::NeighborhoodNeighborsRecord people(exported);
            EXPECT_EQ(ReconObject::SaveToResFile(people, Neighborhood::kDefaultSaveVersion, out, 1), 0);
        }
        for (int16_t id : ids) {
            tova::CatalogStrings strings{"Member" + std::to_string(id), ""};
            // Strings and portrait are stored under the member's own id, which is how they are
            // matched to the person: id 2 carries "Member2" and comes back as members[1]. An empty
            // portrait leaves the bitmap out.
            strings.Write(out, id);
            if (!portrait.empty()) AddBytes(out, TypeCode("BMP_"), id, portrait);
        }
        if (house) {
            AddBytes(out, TypeCode("HOUS"), 1, "lot!");
            AddSimulatorRecord(out, 9000);
            std::string thumb;
            // Two values on purpose, where WriteHouse stores five: the reader must give 0 for the
            // values that aren't there, and also for 0x80000000, the one negative 32-bit number
            // that can't be negated.
            for (uint32_t v : {0x80000000u, 5u}) bmp_fixture::Put32(thumb, v);
            AddBytes(out, TypeCode("THMB"), 512, thumb);
        }
        // Closed before the path is returned, because callers open the file for reading straight
        // away.
        out.Close();
        return at;
    }
    std::string GoodPortrait() const {
        return bmp_fixture::Plain(bmp_fixture::Header{2, 2, 24, 0, {}}, {1, 2, 3, 4}, false);
    }
};

TEST_F(FamilyFiles, EachFileIsOfferedOnceUntilTheListsAreCleared) {
    // The three names test the filter: upper and lower case extensions both count, and notes.txt
    // is passed over although its content is a good family file.
    WriteFamFile("One.FAM", "One", 0, {1}, false, GoodPortrait());
    WriteFamFile("two.fam", "Two", 0, {1, 2}, false, GoodPortrait());
    WriteFamFile("notes.txt", "Three", 0, {1}, false, "");
    std::vector<std::string> names;
    FamilyImport record;
    while (ImportFamilyFile(record, true)) names.push_back(record.lot.family.name);
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Two"}));
    // The loop ended on a call that returned false, and the record still describes two.fam, the
    // last file offered. These checks depend on a call with nothing to offer leaving the record as
    // it was.
    EXPECT_EQ(record.members.size(), 2u);
    EXPECT_EQ(record.members[1].name, "Member2");
    EXPECT_NE(record.members[1].portrait, nullptr);
    EXPECT_EQ(record.language, 3);
    EXPECT_EQ(record.hasHouse, 0);
    ClearImportLists();
    EXPECT_TRUE(ImportFamilyFile(record, false));
}

// A pipe, a folder or a link that leads nowhere by a family file's name is
// told by what it is, once a run, and never opened (a pipe would hold the
// neighbourhood for ever) nor taken away.
TEST_F(FamilyFiles, AFamilyFileThatIsNoFileIsToldOnceAndStaysWhereItIs) {
    WriteFamFile("One.FAM", "One", 0, {1}, false, GoodPortrait());
    ASSERT_TRUE(tova_test::MakeFifo(dir / "Import" / "Pipe.FAM"));
    fs::create_directory(dir / "Import" / "Folder.FAM");
    fs::create_symlink("nowhere/Gone.FAM", dir / "Import" / "Gone.FAM");
    std::vector<std::string> offered, told;
    // Four calls are enough for one offer and three messages. The two spare ones would show up as
    // extra entries if a file were offered or told twice. The record is new in each round, so a
    // problem text can't carry over from the round before.
    for (int i = 0; i < 6; ++i) {
        FamilyImport record;
        if (ImportFamilyFile(record, true)) offered.push_back(record.lot.family.name);
        else if (!record.problem.empty()) told.push_back(std::string(platform::LastPartOf(record.path)) + ": " + record.problem);
    }
    EXPECT_EQ(offered, std::vector<std::string>{"One"});
    EXPECT_EQ(told, (std::vector<std::string>{"Folder.FAM: It is a folder, not a file.",
                                              "Gone.FAM: It is a link that leads nowhere, not a file.",
                                              "Pipe.FAM: It is a named pipe, not a file."}));
    // Looks at the entry itself and opens nothing. For the link below, a check that follows links
    // would report a missing file although the link is still there.
    EXPECT_EQ(fs::symlink_status(dir / "Import" / "Pipe.FAM").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(dir / "Import" / "Folder.FAM"));
    EXPECT_TRUE(fs::is_symlink(dir / "Import" / "Gone.FAM"));
}

TEST_F(FamilyFiles, AHouseInTheFileGivesResidentMinusTwo) {
    const std::string file = WriteFamFile("House.FAM", "Housed", 4, {1}, true, GoodPortrait());
    FamilyImport record;
    ASSERT_TRUE(ReadFamilyFile(file, record, true));
    EXPECT_EQ(record.hasHouse, 1);
    EXPECT_EQ(record.lot.residentFamily, LotInfo::kResidentFromFile);
    // The lot number comes from the family record, while the value of 9000 comes from the
    // simulator record of the house.
    EXPECT_EQ(record.lot.lot, 4);
    EXPECT_EQ(record.lot.value, 9000);
    EXPECT_EQ(record.lot.thumbValues[0], 0);  // -2^31 is no offset
    EXPECT_EQ(record.lot.thumbValues[1], 5);
    EXPECT_EQ(record.lot.thumbValues[2], 0);
}

TEST_F(FamilyFiles, HostileFilesAreRefusedCleanly) {
    FamilyImport record;
    // A house on a lot that does not exist.
    EXPECT_FALSE(ReadFamilyFile(WriteFamFile("Lot99.FAM", "Far", 99, {1}, true, ""), record, true));
    // Nine ids: only eight travel.
    ASSERT_TRUE(ReadFamilyFile(WriteFamFile("Nine.FAM", "Many", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false, ""), record, false));
    EXPECT_EQ(record.members.size(), 8u);
    // A portrait claiming 16M colours reads as none.
    std::string bad = bmp_fixture::Plain(bmp_fixture::Header{2, 2, 8, 0, {0, 1}}, {0, 1, 1, 0}, false);
    // Offset 46 is the count of colours used in a BMP: 14 bytes of file header plus 32 into the
    // info header. 1 << 24 claims 16,777,216 entries in a file of a few dozen bytes. A bad
    // portrait costs the member the picture and not the whole family file.
    bmp_fixture::Poke32(bad, 46, 1u << 24);
    ASSERT_TRUE(ReadFamilyFile(WriteFamFile("Bad.FAM", "Bad", 0, {1}, false, bad), record, true));
    EXPECT_EQ(record.members[0].portrait, nullptr);
    // A file that is not a family file.
    std::ofstream((dir / "Import" / "junk.FAM").string()) << "not a resource file";
    EXPECT_FALSE(ReadFamilyFile((dir / "Import" / "junk.FAM").string(), record, true));
    EXPECT_FALSE(ReadFamilyFile((dir / "Import" / "missing.FAM").string(), record, true));
}

TEST_F(FamilyFiles, AHostileNameStaysShownButNotInTheFileName) {
    const std::string file = WriteFamFile("Dots.FAM", "../x", 0, {1}, false, "");
    FamilyImport record;
    ASSERT_TRUE(ReadFamilyFile(file, record, false));
    EXPECT_EQ(record.lot.family.name, "../x");
    const int32_t made = MakeNewFamily();
    SetFamilyName(made, record.lot.family.name);
    EXPECT_EQ(ExportFamilyFile(made, false), 0);
    // Both dots and the slash of "../x" become underscores, one for one, which gives "___x"; the
    // underscore and the family number follow.
    EXPECT_TRUE(fs::exists(dir / "Export" / ("___x_" + std::to_string(made) + ".FAM")));
    // Export/../x_1.FAM would land here, so a file at this place would mean that the name had
    // climbed out of Export/.
    EXPECT_FALSE(fs::exists(dir / "x_1.FAM"));
    EXPECT_EQ(SanitizeFileStem("a/b\\c:d..e\x01"), "a_b_c_d__e_");
}

// The neighbourhood screen's timer work over real files: family files
// waiting in Import/ and the read-only check.
class NeighborhoodTimer : public FamilyFiles {
protected:
    void SetUp() override {
        FamilyFiles::SetUp();
        // Reads answer when the box is shown, so a test can change the reply between two calls of
        // the same screen.
        host.box = [this](const std::string& text, const std::string& caption, int kind) {
            boxes.push_back({text, caption, kind});
            return answer;
        };
        host.imported = [this](bool movedIn) { imports.push_back(movedIn); };
    }
    // A family file as the game writes it, waiting in Import/.
    void ExportToImport(const std::string& name) {
        const int32_t made = MakeNewFamily();
        ASSERT_GE(made, 0);
        SetFamilyName(made, name);
        // The export gets a real member, made through the same operations the game uses. Both the
        // person and the family stay in the neighbourhood, so tests count families after this
        // helper has run.
        const int32_t person = MakeNewPerson();
        ASSERT_TRUE(AddFamilyMember(made, person));
        ASSERT_EQ(ExportFamilyFile(made, false), 0);
        // The number in the exported name depends on which ones were free, so the file is found by
        // its "Jones_" start and copied under the plain name.
        for (const auto& entry : fs::directory_iterator(dir / "Export"))
            if (entry.path().filename().string().rfind(name + "_", 0) == 0)
                fs::copy_file(entry.path(), dir / "Import" / (name + ".FAM"));
        FamilyImport record;
        ASSERT_TRUE(ReadFamilyFile((dir / "Import" / (name + ".FAM")).string(), record, false));
        // The screen passes over files in another language without a word. This makes sure that a
        // test which later sees no question isn't looking at such a file.
        ASSERT_EQ(record.language, context.language);
    }
    struct Box {
        std::string text, caption;
        int kind;
    };
    int answer = cWinNeighborhood::kYes;
    std::vector<Box> boxes;
    std::vector<bool> imports;
    NeighborhoodHost host;
};

TEST_F(NeighborhoodTimer, AValidFamilyFileIsOfferedOnceWithItsQuestionAndJunkNever) {
    ExportToImport("Jones");
    const std::string noise(300, '\x5a');
    std::ofstream((dir / "Import" / "noise.FAM").string()) << noise;
    const size_t families = hood.Families().size();
    cWinNeighborhood screen(host, 1);
    screen.CheckFamilyImports();
    // The junk is told once and set aside whole; only the family is asked about.
    ASSERT_EQ(boxes.size(), 2u);
    // The question and the message may come in either order. If the message was first, asked is 1
    // and 1 - asked is 0, the place of the message.
    const size_t asked = boxes[0].kind == cWinNeighborhood::kYesNo ? 0 : 1;
    EXPECT_EQ(boxes[asked].kind, cWinNeighborhood::kYesNo);
    EXPECT_EQ(boxes[1 - asked].text,
              "The family file noise.FAM cannot be read. It is cut short or is no family file. It is kept as "
              "Import/Damaged/noise.FAM.");
    EXPECT_EQ(tova_test::ReadBytes(dir / "Import" / "Damaged" / "noise.FAM"), noise);
    // With the message taken out one box is left, so a count of 1 after the second check proves
    // that neither file was brought up again.
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(1 - asked));
    EXPECT_EQ(hood.Families().size(), families + 1);
    // One import was reported, with false for moved in: the family joins the neighbourhood without
    // getting a house.
    EXPECT_EQ(imports, std::vector<bool>{false});
    screen.CheckFamilyImports();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(hood.Families().size(), families + 1);
}

TEST_F(NeighborhoodTimer, ARefusedOrForeignLanguageFileMovesNobodyIn) {
    ExportToImport("Jones");
    const size_t families = hood.Families().size();
    // Anything but kYes declines. The family count must stay and the host must hear of no import.
    answer = 0;
    cWinNeighborhood screen(host, 1);
    screen.CheckFamilyImports();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(hood.Families().size(), families);
    EXPECT_TRUE(imports.empty());

    // Another language is passed over without a question.
    ClearImportLists();
    context.language = 4;
    answer = cWinNeighborhood::kYes;
    screen.CheckFamilyImports();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(hood.Families().size(), families);
}

// Only house files that exist take part, and the user files counted are
// the first that exist, however many the neighbourhood claims.
TEST_F(NeighborhoodTimer, TheUnlockOfferLooksAtTheFilesThatExist) {
    WriteHouse(2);
    fs::create_directories(dir / "Characters");
    // The numbers have gaps on purpose. A limit of 2 must give users 3 and 10, the first two
    // found, and not look at numbers 1 and 2 and come back empty; a limit of 50 gives the three
    // that exist.
    for (const char* f : {"User00003.iff", "User00010.iff", "User00011.iff"})
        std::ofstream((dir / "Characters" / f).string()) << "x";
    const std::string folder = dir.Path().string() + "/";
    const struct {
        int32_t users;
        std::vector<std::string> files;
    } cases[] = {
        {0, {path, folder + "Houses/House02.iff"}},
        {2, {path, folder + "Houses/House02.iff", folder + "Characters/User00003.iff", folder + "Characters/User00010.iff"}},
        {50, {path, folder + "Houses/House02.iff", folder + "Characters/User00003.iff", folder + "Characters/User00010.iff",
              folder + "Characters/User00011.iff"}},
    };
    for (const auto& c : cases) {
        // Names the user limit in a failure message, since the three cases share one check.
        SCOPED_TRACE(c.users);
        EXPECT_EQ(cWinNeighborhood::UnlockCandidates(path, folder, 10, c.users), c.files);
    }
}

TEST_F(NeighborhoodTimer, AReadOnlyHouseFileIsOfferedForUnlocking) {
    WriteHouse(3);
    cWinNeighborhood screen(host, 1);
    // False means that there was nothing to offer, so no box appears while the files are writable.
    EXPECT_FALSE(screen.OfferUnlockNeighborhoodFiles());
    EXPECT_TRUE(boxes.empty());

    const std::string house = (dir / "Houses" / "House03.iff").string();
    ASSERT_TRUE(platform::SetReadOnly(house, true));
    answer = 0;
    // The result tells whether the offer was made, not whether it was accepted: it is true here
    // although the answer is no and the file stays read-only.
    EXPECT_TRUE(screen.OfferUnlockNeighborhoodFiles());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Development Time Message");
    EXPECT_TRUE(platform::IsReadOnly(house));
    answer = cWinNeighborhood::kYes;
    EXPECT_TRUE(screen.OfferUnlockNeighborhoodFiles());
    EXPECT_FALSE(platform::IsReadOnly(house));
    // The accepted offer cleared the flag, so nothing is left to ask about.
    EXPECT_FALSE(screen.OfferUnlockNeighborhoodFiles());
}

}  // namespace
