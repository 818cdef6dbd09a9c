// The game's start-up services install the neighbourhood's upper half, and
// the character maker makes, names and deletes characters in a copy of the
// starter data root.
#include "neighborhood/CharacterMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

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
#include "PeopleViewportFixture.h"
#include "StarterDataFixture.h"
#include "support/ScratchDir.h"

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


// Create-a-character over the starter data root as the game has it: the
// designer matches the data root's textures and the library's suits.
class NewPersonLooks : public family_test::StarterData {
protected:
    void SetUp() override {
        family_test::StarterData::SetUp();
        library.LoadDataRoot(root);
        textures = fs::path(root) / "Textures";
        CTGFileManager::Global().AddDirectory(textures.string().c_str(), false, false);
        tova::AppearanceEditor::ResetCache();
        designer = std::make_unique<cPersonDesigner>(*context.objectFolder, host, std::vector{textures.string()});
        SetPersonDesigner(designer.get());
    }
    void TearDown() override {
        SetPersonDesigner(nullptr);
        tova::AppearanceEditor::ResetCache();
        family_test::StarterData::TearDown();
    }

    // A person made as the dialog makes one (age, sex, tone, then the last
    // body and head offered), its looks read back from its file afresh;
    // -1 when it could not be made.
    int32_t Design(bool child, bool female, const char* tone, StringSet& looks) {
        const int32_t person = MakeNewPerson();
        if (person < 0 || !BeginDesignPerson(person)) return -1;
        SetDesignAge(person, child ? 1 : 0);
        SetDesignSex(person, female ? 1 : 0);
        SetDesignSkinTone(person, tone);
        SetBody(person, GetBodyCount(person) - 1);
        SetHead(person, GetHeadCount(person) - 1);
        EndDesignPerson(person, true, true);
        IFFResFile2 file;
        if (file.Open(startup.People().CharacterFileOf(person)) != 0) return -1;
        constexpr ResId kLooksId = 200;
        const bool read = looks.LoadFromFile(&file, kLooksId, false) == 0;
        file.Close();
        return read ? person : -1;
    }

    tova::CharacterLibrary library;
    LibrarySuits host{library};
    fs::path textures;
    std::unique_ptr<cPersonDesigner> designer;
};

// Create-a-character derives a new person's other outfits and hands from
// the body chosen: for every tone, grown-up and child, woman and man, the
// file read back afresh names in each derived entry a suit of the person's
// own skeleton and a texture in the data root showing the outfit of that
// build and tone (the swimwear, the underwear, the uniform), hands in the
// chosen tone and the uniform's gloves.
TEST_F(NewPersonLooks, ItsDerivedOutfitsAndHandsAreFilesOfItsBuildAndTone) {
    // The picture a texture text names ("HAND=huaodrk"), empty when missing.
    auto picture = [&](const std::string& texture) {
        const size_t sign = texture.find('=');
        const fs::path file = textures / (texture.substr(sign + 1) + ".bmp");
        return sign == std::string::npos || !fs::exists(file) ? std::string() : tova_test::ReadBytes(file);
    };
    // The character file a suit is read from, empty for no such suit.
    auto fileOf = [&](const std::string& suit) {
        const auto found = library.Suits().find(suit);
        return found == library.Suits().end() ? std::string() : found->second.file;
    };
    for (const char* tone : {"lgt", "med", "drk"})
        for (const bool child : {false, true})
            for (const bool female : {false, true}) {
                SCOPED_TRACE(std::string(tone) + (child ? " child" : " grown-up") + (female ? " female" : " male"));
                StringSet looks;
                ASSERT_GE(Design(child, female, tone, looks), 0);
                std::string suit, texture;
                tova::BodyStrings::SplitEntry(looks, 2, suit, texture, false);
                const std::string skeleton = fileOf(suit);
                ASSERT_FALSE(skeleton.empty()) << suit;
                const std::string build = std::string(female ? "f" : "m") + (child ? "c" : "a");
                // 16 the swimwear, 17 the underwear, 28 the uniform.
                for (const auto& [entry, outfit] : {std::pair{16, "b002"}, {17, "b003"}, {28, "b004"}}) {
                    tova::BodyStrings::SplitEntry(looks, entry, suit, texture, false);
                    EXPECT_EQ(fileOf(suit), skeleton) << entry << " " << suit;
                    const std::string shown = picture(texture);
                    EXPECT_FALSE(shown.empty()) << entry << " " << texture;
                    const std::string wanted = "BODY=" + std::string(outfit) + build + "_" + tone;
                    EXPECT_TRUE(shown == picture(wanted)) << entry << " " << texture << " is not " << wanted;
                }
                const std::string hand = picture(std::string("HAND=hu_") + tone);
                const std::string glove = picture("HAND=hu_glove");
                ASSERT_FALSE(hand.empty());
                for (int entry : {18, 19, 20, 21, 22, 23, 29, 30}) {
                    tova::BodyStrings::SplitEntry(looks, entry, suit, texture, false);
                    EXPECT_EQ(fileOf(suit), skeleton) << entry << " " << suit;
                    EXPECT_TRUE(picture(texture) == (entry >= 29 ? glove : hand)) << entry << " " << texture;
                }
                // The template's hands of the other kinds would keep its tone.
                for (int entry : {24, 25, 26, 27}) EXPECT_EQ(tova::BodyStrings::Get(looks, entry), "") << entry;
            }
}

// What the people device draws of some looks in create-a-character's
// preview: how many pixels are not the background, and the mean colour of
// the pixels that differ from another picture of the same size.
struct PreviewPicture {
    platform::Image image;
    int32_t Drawn() const {
        int32_t n = 0;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                n += !std::equal(image.At(x, y), image.At(x, y) + 3, image.At(0, 0));
        return n;
    }
    std::array<int32_t, 3> MeanWhereNot(const PreviewPicture& other, int32_t& count) const {
        std::array<int64_t, 3> sum{};
        count = 0;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
                if (std::equal(image.At(x, y), image.At(x, y) + 3, other.image.At(x, y))) continue;
                for (int c = 0; c < 3; ++c) sum[c] += image.At(x, y)[c];
                ++count;
            }
        std::array<int32_t, 3> mean{};
        for (int c = 0; c < 3; ++c) mean[c] = count ? static_cast<int32_t>(sum[c] / count) : 0;
        return mean;
    }
};

// The new person drawn as the game draws people (the people device, in
// create-a-character's preview): in the swimwear, the underwear and the
// uniform with a body as whole as in its clothes and as a starter person's
// of its build, and with hands in its tone, as a starter person of that
// tone has them.
TEST_F(NewPersonLooks, ItIsDrawnWithABodyInEveryOutfitAndHandsOfItsTone) {
    std::map<uint32_t, StringSet> drawn;
    family_test::PeopleViewport people(
        [&drawn](uint32_t guid) -> StringSet* {
            const auto found = drawn.find(guid);
            return found == drawn.end() ? nullptr : &found->second;
        },
        root);
    ASSERT_NE(people.viewport, nullptr);
    uint32_t nextGuid = 1;
    // The looks with the body of entry `body` (0 keeps string 2's) and the
    // hands of entries `hands` and the next (0 draws none).
    auto preview = [&](const StringSet& looks, int body, int hands) {
        StringSet& s = drawn[nextGuid];
        s.CopyFrom(looks);
        if (body != 0) tova::BodyStrings::SetEntry(s, 2, tova::BodyStrings::Get(looks, body));
        for (int side : {0, 1})
            tova::BodyStrings::SetEntry(s, 18 + side, hands == 0 ? "" : tova::BodyStrings::Get(looks, hands + side));
        PreviewPicture p;
        if (cGZBuffer* picture = people.viewport->RenderPreview(nextGuid, 0, 100, 220)) {
            p.image = family_test::BufferImage(*picture);
            picture->Release();
        }
        ++nextGuid;
        return p;
    };
    struct Case {
        bool child, female;
        const char* tone;
        const char* starter;  // a starter person of the same build and tone
    };
    const Case cases[] = {{false, false, "drk", "Bert"}, {false, true, "lgt", "Ann"}, {true, false, "med", "Sam"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        StringSet looks;
        ASSERT_GE(Design(c.child, c.female, c.tone, looks), 0);
        const tova::Neighbor* record = RecordNamedForCharacterMakerTest(*context.neighborhood, c.starter);
        ASSERT_NE(record, nullptr);
        tova::ObjectDefinition* definition = context.objectFolder->FindByGUID(static_cast<uint32_t>(record->guid));
        ASSERT_TRUE(definition && definition->GetBodyStrings());
        const StringSet& starter = *definition->GetBodyStrings();
        ASSERT_EQ(tova::BodyStrings::Get(starter, 15), c.tone);

        const PreviewPicture clothed = preview(looks, 0, 18);
        ASSERT_GT(clothed.image.width, 0);
        const int32_t whole = clothed.Drawn();
        EXPECT_LT(preview(looks, 3, 18).Drawn(), whole * 2 / 3) << "a head without a body is far less";
        for (int outfit : {16, 17, 28}) {
            const int32_t mine = preview(looks, outfit, 18).Drawn(), theirs = preview(starter, outfit, 18).Drawn();
            EXPECT_NEAR(mine, whole, whole / 20) << outfit;
            EXPECT_NEAR(mine, theirs, theirs / 20) << outfit;
        }
        // Hands: where the picture with them differs from one without.
        int32_t mine = 0, theirs = 0;
        const std::array<int32_t, 3> hand = clothed.MeanWhereNot(preview(looks, 0, 0), mine);
        const std::array<int32_t, 3> starterHand = preview(starter, 0, 18).MeanWhereNot(preview(starter, 0, 0), theirs);
        EXPECT_GT(mine, 10) << "hands are drawn";
        EXPECT_NEAR(mine, theirs, theirs / 3 + 4);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(hand[ch], starterHand[ch], 16) << "channel " << ch;
    }
}

}  // namespace
