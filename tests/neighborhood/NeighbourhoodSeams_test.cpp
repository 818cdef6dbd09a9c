// The neighbourhood's upper half as the layers below reach it: the
// primitives' name tokens and family files carrying members' resources.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "BmpWriter.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/Careers.h"
#include "gamedata/Family.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodFakes.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/FamilyNeighborhoodServices.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/PrimitiveNeighbourhood.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/ResLanguage.h"
#include "resfile/StringSet.h"
#include "support/ScratchDir.h"
#include "ui/graphics/cGZBuffer.h"

using tova::Neighborhood;

namespace {

// Character files are real resource files here, and family files carry
// their members' resources the way the game's services do.
class SeamServices : public tova_test::FakeNeighborhoodServices {
public:
    // Builds a small character file instead of copying one. A path that already exists is refused
    // with -43, so an existing character is not overwritten, and missing folders are made first.
    // The new file holds catalogue strings alone, which lets a later check tell an imported name
    // from the starting name Template.
    int CopyCharacterFile(int32_t, const std::string& path) override {
        if (std::filesystem::exists(path)) return -43;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        IFFResFile2 file;
        if (file.OpenWithFlags(path, iResFile::kOpenCreateMissing) != 0) return -1;
        tova::CatalogStrings strings{"Template", ""};
        strings.Write(file, 0x80);
        return file.Close();
    }
    // Export and import go to the real services' static functions with this object passed in, so
    // the real code runs against the people registered here.
    int ExportMemberResources(int32_t guid, iResFile& out, ResId id) override {
        return cFamilyNeighborhoodServices::ExportMember(*this, guid, out, id);
    }
    int ImportMemberResources(iResFile& in, ResId id, int32_t guid, const std::string&) override {
        return cFamilyNeighborhoodServices::ImportMember(*this, in, id, guid);
    }
};

// The handle is sized to the bytes before the copy, then added, written and released through the
// file. An ASSERT in a void helper ends just this function, so the calling test goes on after a
// failure here.
void PutBytes(iResFile& file, ResType type, ResId id, const std::string& bytes) {
    MemHandle h = NewMemHandle(static_cast<int32_t>(bytes.size()));
    std::memcpy(GetMemHandleData(h), bytes.data(), bytes.size());
    ASSERT_EQ(file.AddResource(h, type, id, "", true), 0);
    ASSERT_EQ(file.WriteResource(h), 0);
    file.ReleaseResource(h);
}

class Seams : public ::testing::Test {
protected:
    // The constants and the career list are singletons that outlive a test, so both are emptied
    // first. The template person is registered and the path set before Init, and the Export folder
    // is made here because the export tests write straight into it.
    void SetUp() override {
        tova::NeighborhoodConstants::Instance().Reset();
        tova::CareerList::Instance().Clear();
        services.AddPerson(Neighborhood::kTemplateCharacterGuid, "Template");
        std::filesystem::create_directories(dir.Path() / "Export");
        hood.SetPath((dir.Path() / "Neighborhood.iff").string().c_str());
        ASSERT_EQ(hood.Init(), 0);
    }
    void TearDown() override { tova::CareerList::Instance().Clear(); }

    // Declaration order matters: hood is built from services, so services must come first, and
    // destruction runs backwards, with the scratch folder going last.
    tova_test::ScratchDir dir;
    SeamServices services;
    Neighborhood hood{services};
};

TEST_F(Seams, GradeAndCareerTokensExpandFromTheCareerList) {
    tova::CareerList::Instance().SetGradeNames({"F", "D", "C", "B", "A"});
    tova::cCareer cook;
    // The list holds this one career at position 0, so finding it by 4 shows that the lookup goes
    // by id and not by position.
    cook.id = 4;
    cook.levels.resize(2);
    cook.levels[1].title = "Chef";
    cook.levels[1].alternateTitle = "Head Chef";
    cook.levels[1].description = "Runs the kitchen";
    cook.levels[1].text1 = "We need a chef";
    tova::CareerList::Instance().Careers().push_back(cook);
    cPrimitiveNeighbourhood primitives(hood);
    tova::iPrimitiveNeighbourhood& seam = primitives;
    // Grades count from zero: F is 0, D 1, C 2 and B 3, while 9 lies beyond the five names. The
    // value_or fallback turns a missing answer into a readable mismatch instead of an exception.
    EXPECT_EQ(seam.GradeText(3).value_or("?"), "B");
    EXPECT_FALSE(seam.GradeText(9).has_value());
    EXPECT_EQ(seam.CareerLevelText(4, 1, tova::CareerText::kName, false).value_or("?"), "Chef");
    EXPECT_EQ(seam.CareerLevelText(4, 1, tova::CareerText::kName, true).value_or("?"), "Head Chef");
    EXPECT_EQ(seam.CareerLevelText(4, 1, tova::CareerText::kDescription, false).value_or("?"), "Runs the kitchen");
    EXPECT_EQ(seam.CareerLevelText(4, 1, tova::CareerText::kOffer, false).value_or("?"), "We need a chef");
    EXPECT_FALSE(seam.CareerLevelText(4, 2, tova::CareerText::kName, false).has_value());
    EXPECT_FALSE(seam.CareerLevelText(5, 0, tova::CareerText::kName, false).has_value());

    // Names, families and worth of the records.
    tova::Neighbor* made = nullptr;
    ASSERT_EQ(hood.CreateUserCharacter(&made), 0);
    made->name.Assign("Pat");
    // Word 56 holds the career id and word 57 the level. PersonCareer must hand back this pair, 4
    // and 1, for the last title lookup to give Chef.
    made->personData[56] = 4;
    made->personData[57] = 1;
    tova::Family* family = hood.NewFamily();
    family->SetName("Bloom");
    ASSERT_EQ(hood.AddToFamily(*made, *family), 0);
    EXPECT_EQ(seam.NeighbourName(made->id).value_or("?"), "Pat");
    EXPECT_EQ(seam.FamilyOf(made->id).value_or(-9), family->number);
    EXPECT_EQ(seam.FamilyName(static_cast<int16_t>(family->number)).value_or("?"), "Bloom");
    EXPECT_TRUE(seam.FamilyWorth(static_cast<int16_t>(family->number)).has_value());
    const auto career = seam.PersonCareer(made->id);
    ASSERT_TRUE(career.has_value());
    EXPECT_EQ(seam.CareerLevelText(career->career, career->level, tova::CareerText::kName, false).value_or("?"), "Chef");
    EXPECT_FALSE(seam.NeighbourName(999).has_value());
    EXPECT_FALSE(seam.MoveToLotFamily(made->id));  // no lot is loaded
    // Leaving the family comes last because the family checks above need the membership.
    EXPECT_TRUE(seam.RemoveFromFamily(made->id));
}

TEST_F(Seams, AFamilyFileKeepsItsMembersPortraitAndUserStrings) {
    tova::Neighbor* made = nullptr;
    ASSERT_EQ(hood.CreateUserCharacter(&made), 0);
    made->name.Assign("Ada");
    const std::string file = services.FindPersonDefinition(made->guid)->characterFile;
    const std::string portrait =
        bmp_fixture::Plain(bmp_fixture::Header{2, 2, 24, 0, {}}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, false);
    {
        // The inner scope fills the character file and closes it before ExportFamily has to read
        // it from disk.
        IFFResFile2 character;
        ASSERT_EQ(character.Open(file), 0);
        tova::CatalogStrings strings{"Ada", "Likes gardens"};
        ASSERT_EQ(strings.Write(character, 0x80), 0);
        StringSet user;
        user.SetSource(&character, 200, TypeCode("STR#"), false, kLanguageCurrent);
        user.SetString(1, "favourite colour: green");
        ASSERT_EQ(user.Save(), 0);
        PutBytes(character, TypeCode("BMP_"), kPortraitThumbnail, portrait);
        character.Close();
    }
    tova::Family* family = hood.NewFamily();
    family->SetName("Gardner");
    ASSERT_EQ(hood.AddToFamily(*made, *family), 0);
    const std::string folder = (dir.Path() / "Export").string();
    ASSERT_EQ(hood.ExportFamily(folder, *family), 0);
    const std::string fam = folder + "/" + Neighborhood::FamilyFileStem(*family) + ".FAM";
    ASSERT_TRUE(std::filesystem::exists(fam));

    tova::Family* imported = nullptr;
    tova::Family* displaced = nullptr;
    // Ada is still in this neighbourhood when her family file comes back, so the import has to
    // make a second person with a separate character file and not write over hers.
    ASSERT_EQ(hood.ImportFamily(fam, &imported, &displaced), 0);
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->GetMemberCount(), 1);
    const auto newcomer = services.FindPersonDefinition(imported->Members()[0]);
    ASSERT_TRUE(newcomer.has_value());
    ASSERT_NE(newcomer->characterFile, file);
    IFFResFile2 character;
    ASSERT_EQ(character.Open(newcomer->characterFile), 0);
    tova::CatalogStrings strings;
    ASSERT_TRUE(strings.Read(character, 0x80));
    EXPECT_EQ(strings.name, "Ada");
    EXPECT_EQ(strings.description, "Likes gardens");
    std::string text;
    character.GetString(200, 1, text);
    EXPECT_EQ(text, "favourite colour: green");
    cGZBuffer* kept = LoadBitmapResource(&character, kPortraitThumbnail, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Width(), 2);
    kept->Release();
    character.Close();
}

// A member whose character file is out of play (kept aside as damaged, so
// the catalogue does not know her) fails the export in words: the family
// file written before stays as it was, never rewritten without her.
TEST_F(Seams, AFamilyFileIsNotWrittenWithoutAMemberOutOfPlay) {
    tova::Neighbor* ada = nullptr;
    tova::Neighbor* bo = nullptr;
    ASSERT_EQ(hood.CreateUserCharacter(&ada), 0);
    ASSERT_EQ(hood.CreateUserCharacter(&bo), 0);
    for (tova::Neighbor* n : {ada, bo}) {
        IFFResFile2 character;
        ASSERT_EQ(character.Open(services.FindPersonDefinition(n->guid)->characterFile), 0);
        StringSet user;
        user.SetSource(&character, 200, TypeCode("STR#"), false, kLanguageCurrent);
        user.SetString(1, "adult");
        ASSERT_EQ(user.Save(), 0);
        character.Close();
    }
    tova::Family* family = hood.NewFamily();
    family->SetName("Pair");
    ASSERT_EQ(hood.AddToFamily(*ada, *family), 0);
    ASSERT_EQ(hood.AddToFamily(*bo, *family), 0);
    const std::string folder = (dir.Path() / "Export").string();
    ASSERT_EQ(hood.ExportFamily(folder, *family), 0);
    const std::string fam = folder + "/" + Neighborhood::FamilyFileStem(*family) + ".FAM";
    // The bytes of the good export are the yardstick: after the failed second export the file must
    // match them exactly, which also catches a file that was emptied or partly rewritten.
    const std::string before = tova_test::ReadBytes(fam);
    // Only the definition goes; Bo's record and family membership stay, so the family still names
    // a member whose file cannot be found.
    services.persons.erase(bo->guid);  // out of play
    EXPECT_NE(hood.ExportFamily(folder, *family), 0);
    EXPECT_EQ(tova_test::ReadBytes(fam), before);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + Neighborhood::FamilyFileStem(*family) + ".x"));
}

TEST_F(Seams, ABrokenPortraitInAFamilyFileIsLeftOut) {
    tova::Neighbor* made = nullptr;
    ASSERT_EQ(hood.CreateUserCharacter(&made), 0);
    const std::string path = (dir.Path() / "Hostile.FAM").string();
    IFFResFile2 in;
    ASSERT_EQ(in.OpenWithFlags(path, iResFile::kOpenCreateMissing), 0);
    // A 2 x 2 picture whose header claims 40000 pixels a row.
    std::string broken = bmp_fixture::Plain(bmp_fixture::Header{2, 2, 24, 0, {}}, {0, 0, 0, 0}, false);
    // Offset 18 is the width field of a BMP: 14 bytes of file header, then 4 for the info header's
    // size. A 24-bit row of 40000 pixels needs 120000 bytes, far more than the 8 stored for each
    // row of 2.
    bmp_fixture::Poke32(broken, 18, 40000);
    PutBytes(in, TypeCode("BMP_"), 7, broken);
    // The bad picture does not fail the import: the result is 0, and the character file simply
    // ends up without a thumbnail. Id 7 must match the one the bytes were stored under.
    EXPECT_EQ(cFamilyNeighborhoodServices::ImportMember(services, in, 7, made->guid), 0);
    in.Close();
    IFFResFile2 character;
    ASSERT_EQ(character.Open(services.FindPersonDefinition(made->guid)->characterFile), 0);
    EXPECT_EQ(LoadBitmapResource(&character, kPortraitThumbnail, 0), nullptr);
    character.Close();
}

}  // namespace
