// The game's start-up services install the neighbourhood's upper half, and
// the character maker makes, names and deletes characters in a copy of the
// starter data root.
#include "neighborhood/CharacterMaker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "character/CharacterLibrary.h"
#include "framework/CTGFileManager.h"
#include "gamedata/AppearanceEditor.h"
#include "gamedata/BodyStrings.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/DesignRun.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "resfile/IFFResFile2.h"
#include "resfile/StringSet.h"
#include "simulation/GameServices.h"
#include "StarterDataFixture.h"

namespace fs = std::filesystem;

namespace {

struct NoSuits : tova::iAppearanceHost {
    void GetSuitNames(std::vector<std::string>&) const override {}
    void LooksChanged() override {}
};

using StarterRoot = family_test::StarterData;

// The suits of a loaded character library, by their "suit-" names, as the
// family screens give them to the looks editor.
struct LibrarySuits : tova::iAppearanceHost {
    explicit LibrarySuits(const tova::CharacterLibrary& library) : library(library) {}
    void GetSuitNames(std::vector<std::string>& out) const override {
        for (const auto& [name, entry] : library.Suits()) out.push_back("suit-" + name);
    }
    void LooksChanged() override {}
    const tova::CharacterLibrary& library;
};

// Create-a-character opened on a starter person offers the heads of the
// person's build and tone, its own among them, in each of the three tones.
TEST_F(StarterRoot, CreateACharacterOffersTheHeadsAndFindsEachStarterPersonsOwn) {
    tova::CharacterLibrary library;
    library.LoadDataRoot(root);
    LibrarySuits host(library);
    const std::string textures = root + "Textures";
    CTGFileManager::Global().AddDirectory(textures.c_str(), false, false);
    tova::AppearanceEditor::ResetCache();
    int32_t people = 0;
    for (int32_t lot : {1, 3, 5}) {
        const tova::Family* family = context.neighborhood->FindFamilyByHouse(lot);
        ASSERT_NE(family, nullptr) << lot;
        for (const int32_t guid : family->Members()) {
            tova::ObjectDefinition* person = context.objectFolder->FindByGUID(static_cast<uint32_t>(guid));
            ASSERT_NE(person, nullptr);
            SCOPED_TRACE(person->GetName());
            tova::AppearanceEditor editor(host, {textures});
            ASSERT_TRUE(editor.Attach(*person));
            EXPECT_GE(editor.GetHeadCount(), 6) << "the round head and five more";
            EXPECT_GE(editor.FindHeadIndex(), 0) << "the person's own head is one of the choices";
            for (const char* tone : {"lgt", "med", "drk"}) {
                editor.SetSkinTone(tone);
                EXPECT_GE(editor.GetHeadCount(), 6) << tone;
            }
            editor.Detach(false);
            ++people;
        }
    }
    EXPECT_EQ(people, 8);
    tova::AppearanceEditor::ResetCache();
}

TEST_F(StarterRoot, StartUpInstallsTheNeighbourhoodForTheLayersBelow) {
    tova::iPrimitiveNeighbourhood* seam = tova::GameServices::Get().neighbourhood;
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(GetFamilyContext(), &startup.Families());
    // The Smiths of the starter neighbourhood, by their first member.
    const tova::Family* smith = context.neighborhood->FindFamilyByHouse(1);
    ASSERT_NE(smith, nullptr);
    const tova::Neighbor* ann = context.neighborhood->FindNeighborByGUID(smith->Members()[0]);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(seam->FamilyName(seam->FamilyOf(ann->id).value_or(-1)).value_or("?"), "Smith");
    startup.People().RefreshPersonTable();
    EXPECT_GE(startup.People().IndexOfGuid(ann->guid), 0);
}

TEST_F(StarterRoot, TheCharacterMakerMakesNamesAndDeletesACharacter) {
    NoSuits host;
    cCharacterMaker maker(*context.neighborhood, *context.objectFolder, host, {root + "Skins"});
    auto made = maker.CreateUserCharacter();
    ASSERT_NE(made, nullptr);
    // The template's skin list comes with the copy.
    EXPECT_EQ(made->DefinitionString(8192, 2).value_or(""), "lgt");
    EXPECT_EQ(made->DefinitionString(8192, 9).value_or("?"), "");
    made->AttachEditor();
    made->SetAgeClass(false);
    made->SetSkinTone("lgt");
    EXPECT_EQ(made->BodyChoices(), 0);  // a host without suits offers nothing
    made->DetachEditor(false);
    made->SetCatalogueName("Robin");

    const fs::path characters = fs::path(root) / "UserData" / "Characters";
    const size_t files = static_cast<size_t>(std::distance(fs::directory_iterator(characters), fs::directory_iterator()));
    tova::Neighbor* record = nullptr;
    for (int32_t id = context.neighborhood->GetNextNeighborIndex(0); id != 0; id = context.neighborhood->GetNextNeighborIndex(id))
        if (std::string(context.neighborhood->GetNeighbor(id)->name.c_str()) == "Robin") record = context.neighborhood->GetNeighbor(id);
    ASSERT_NE(record, nullptr);
    const int32_t guid = record->guid;
    // The definition is labelled with the name, not its file's ("User00009"):
    // that label is what the person goes by on the lot.
    const tova::ObjectDefinition* definition = context.objectFolder->FindByGUID(static_cast<uint32_t>(guid));
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetName(), "Robin");
    made->Delete();
    EXPECT_EQ(context.neighborhood->FindNeighborByGUID(guid), nullptr);
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(characters), fs::directory_iterator())), files - 1);
    made->Delete();  // twice does nothing
}

}  // namespace

namespace {

// The neighbour record of the character named `name`, null when none.
tova::Neighbor* RecordNamedForCharacterMakerTest(tova::Neighborhood& hood, const std::string& name) {
    for (int32_t id = hood.GetNextNeighborIndex(0); id != 0; id = hood.GetNextNeighborIndex(id))
        if (name == hood.GetNeighbor(id)->name.c_str()) return hood.GetNeighbor(id);
    return nullptr;
}

TEST_F(StarterRoot, TheMadeCharacterTakesTheRecordIdItIsGivenUnlessTaken) {
    NoSuits host;
    cCharacterMaker maker(*context.neighborhood, *context.objectFolder, host, {root + "Skins"});
    tova::Neighborhood& hood = *context.neighborhood;
    auto made = maker.CreateUserCharacter();
    ASSERT_NE(made, nullptr);
    made->SetCatalogueName("Robin");
    tova::Neighbor* record = RecordNamedForCharacterMakerTest(hood, "Robin");
    ASSERT_NE(record, nullptr);
    const int32_t guid = record->guid;
    const int16_t first = record->id;

    // Another neighbour's id is refused: both keep theirs.
    const int16_t taken = static_cast<int16_t>(hood.GetNextNeighborIndex(0));
    ASSERT_NE(taken, first);
    const int32_t takenGuid = hood.GetNeighbor(taken)->guid;
    made->SetRecordId(taken);
    EXPECT_EQ(hood.FindNeighborByGUID(guid)->id, first);
    EXPECT_EQ(hood.GetNeighbor(taken)->guid, takenGuid);

    const int16_t wanted = 300;
    ASSERT_EQ(hood.GetNeighbor(wanted), nullptr);
    made->SetRecordId(wanted);
    EXPECT_EQ(hood.GetNeighbor(wanted), record);
    EXPECT_EQ(hood.GetNeighbor(first), nullptr);
    made->SetRecordId(wanted);  // its own id again: nothing moves
    EXPECT_EQ(hood.GetNeighbor(wanted), record);

    // A renumbered record is still the one its maker deletes.
    auto other = maker.CreateUserCharacter();
    ASSERT_NE(other, nullptr);
    other->SetCatalogueName("Sky");
    const int32_t otherGuid = RecordNamedForCharacterMakerTest(hood, "Sky")->guid;
    other->SetRecordId(301);
    other->Delete();
    EXPECT_EQ(hood.FindNeighborByGUID(otherGuid), nullptr);
    EXPECT_EQ(hood.GetNeighbor(301), nullptr);

    made.reset();
    ASSERT_EQ(hood.Save(hood.GetSaveVersion()), 0);
    ASSERT_EQ(hood.Init(), 0);  // read back from the file
    ASSERT_NE(hood.GetNeighbor(wanted), nullptr);
    EXPECT_EQ(hood.GetNeighbor(wanted)->guid, guid);
    EXPECT_STREQ(hood.GetNeighbor(wanted)->name.c_str(), "Robin");
}

// A person made in create-a-character keeps the looks chosen there in the
// character file on disk as soon as the dialog is done, before the game
// ends: here no portraits can be drawn (no head viewport), so nothing else
// writes the file after the looks, and a second reader opens it afresh.
TEST_F(StarterRoot, TheLooksChosenForANewPersonAreInItsFileOnDiskWhenTheDialogIsDone) {
    tova::CharacterLibrary library;
    library.LoadDataRoot(root);
    LibrarySuits host(library);
    tova::AppearanceEditor::ResetCache();
    cPersonDesigner designer(*context.objectFolder, host, {root + "Skins"});
    SetPersonDesigner(&designer);
    const int32_t person = MakeNewPerson();
    ASSERT_GE(person, 0);
    ASSERT_TRUE(BeginDesignPerson(person));
    ASSERT_EQ(GetDesignSkinTone(person), "lgt") << "the template's tone";
    SetDesignSkinTone(person, "drk");
    EndDesignPerson(person, true, true);
    SetPersonDesigner(nullptr);
    tova::AppearanceEditor::ResetCache();

    const std::string path = startup.People().CharacterFileOf(person);
    ASSERT_FALSE(path.empty());
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), 0) << path;
    StringSet looks;
    constexpr ResId kLooksId = 200;  // the body strings of a character file
    ASSERT_EQ(looks.LoadFromFile(&file, kLooksId, false), 0);
    EXPECT_EQ(tova::BodyStrings::Get(looks, tova::kBodySkinKey), "drk");
    file.Close();
}

}  // namespace
