// The web export as the game runs it on the family context: the pages of a
// family in the neighbourhood folder, its "pages current" bits saved, the
// neighbourhood screen's export of the out-of-date families, and a loaded
// lot that is never given up for an export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gamedata/Family.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodFakes.h"
#include "gamedata/UIStrings.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/WebExportGame.h"
#include "neighborhood/WebTokens.h"
#include "support/CompileContent.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Two bits, 24 together. The tests compare the masked flags with the whole mask, so a family with
// just one of them set does not count as current.
constexpr int32_t kWebGamePagesCurrent = 8 | 16;

// Builds a neighbourhood of two user characters in a scratch folder and hands it to the export
// functions through the global family context. The tests then look at the return codes, the files
// written and the family flags.
class WebExportGame : public ::testing::Test {
protected:
    void SetUp() override {
        const auto built = tova_test::CompileContentShared(
            (texts / "root").string(), {std::string(TOVA_SOURCE_DIR) + "/content/GameData/UIText.res"});
        ASSERT_EQ(built.code, 0) << built.err;
        // The interface folder is a global setting, so the old one is kept for TearDown to
        // restore.
        previousUi = tova::GetUIDirectory();
        tova::SetUIDirectory((texts / "root" / "GameData").string());
        const fs::path source = fs::path(TOVA_SOURCE_DIR) / "content/UserData/Web Templates/english";
        const fs::path english = dir / "Web Templates" / "english";
        fs::create_directories(english);
        fs::copy(source, english, fs::copy_options::recursive);
        // The same lot template is copied under two names, 0_Vux_Lane and 3_Vux_Lane.
        for (int lot : {0, 3}) fs::copy(source / "Lot", english / (std::to_string(lot) + "_Vux_Lane"), fs::copy_options::recursive);
        SetWebContentFolder((dir / "Content").string() + "/");

        // The constants are a shared instance, so values from an earlier test would otherwise
        // carry over into this one.
        tova::NeighborhoodConstants::Instance().Reset();
        services.AddPerson(tova::Neighborhood::kTemplateCharacterGuid, "Template");
        services.AddPerson(0x100, "Ada", true, (dir / "Ada.iff").string());
        services.AddPerson(0x200, "Bo", true, (dir / "Bo.iff").string());
        // Each character file exists but holds a single byte, so these tests have no real
        // character data to draw on.
        for (const char* f : {"Ada.iff", "Bo.iff"}) std::ofstream((dir / f).string()) << "x";
        fs::create_directories(dir / "Houses");
        // The order matters: the path is set before Init, the person table is built from the
        // initialised neighbourhood, and the context is published once both are ready.
        hood.SetPath((dir / "Neighborhood.iff").string().c_str());
        ASSERT_EQ(hood.Init(), 0);
        people.Build(hood);
        context.neighborhood = &hood;
        context.people = &people;
        SetFamilyContext(&context);
    }
    void TearDown() override {
        // The context points at members of this fixture, so it is withdrawn before they are
        // destroyed.
        SetFamilyContext(nullptr);
        SetWebContentFolder("");
        tova::SetUIDirectory(previousUi);
    }
    // Creates a one-member family, commits it and returns its number. The guid must be one
    // registered in SetUp, since the person table turns it into the index that AddFamilyMember
    // takes.
    int32_t NewFamily(const std::string& name, int32_t guid) {
        const int32_t f = MakeNewFamily();
        EXPECT_GT(f, 0);
        EXPECT_TRUE(SetFamilyName(f, name));
        EXPECT_TRUE(AddFamilyMember(f, people.IndexOfGuid(guid)));
        CommitFamily(f);
        return f;
    }
    // Reads the flags through a second neighbourhood opened on the same file, so a change made
    // only in the memory of hood does not show up here.
    int32_t SavedFlags(int32_t number) {
        tova::Neighborhood again(services);
        again.SetPath((dir / "Neighborhood.iff").string().c_str());
        EXPECT_EQ(again.Init(), 0);
        const tova::Family* f = again.FindFamily(number);
        return f ? f->flags : -1;
    }

    tova_test::ScratchDir texts;
    tova_test::ScratchDir dir;
    std::string previousUi;
    tova_test::FakeNeighborhoodServices services;
    // Takes the services in its constructor, so they must stay declared above it: members are
    // built in declaration order.
    tova::Neighborhood hood{services};
    PersonTable people;
    FamilyContext context;
};

TEST_F(WebExportGame, AFamilysPagesAreWrittenAndMarkedCurrent) {
    const int32_t ada = NewFamily("Ada's & Co", 0x100);
    ASSERT_EQ(ExportFamilyWebPages(ada), 0);
    // The name is treated differently in each place: in the folder the spaces become underscores
    // while the apostrophe and ampersand stay, and in the page both of those are escaped as HTML.
    const fs::path folder = dir / "Web Pages" / "Ada's_&_Co";
    const std::string page = tova_test::ReadBytes(folder / "family.html");
    EXPECT_NE(page.find("<h1>The Ada&#39;s &amp; Co family</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("<tr><th>Members</th><td>1</td></tr>"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "familymember1.html"));
    std::string text;
    // The .pub file is named after the folder plus the family number and is stored scrambled, so
    // it has to be decoded before its text can be searched.
    ASSERT_TRUE(UnscrambleContentFile(tova_test::ReadBytes(dir / "Content" / ("Ada's_&_Co_" + std::to_string(ada) + ".pub")), text));
    EXPECT_NE(text.find("\r\nWebPages=Ada's_&_Co\r\n"), std::string::npos) << text;
    EXPECT_EQ(hood.FindFamily(ada)->flags & kWebGamePagesCurrent, kWebGamePagesCurrent);
    EXPECT_EQ(SavedFlags(ada) & kWebGamePagesCurrent, kWebGamePagesCurrent);
}

TEST_F(WebExportGame, TheButtonExportsOnlyOutdatedFamiliesThenTheNeighborhood) {
    const int32_t ada = NewFamily("Ada", 0x100);
    const int32_t bo = NewFamily("Bo", 0x200);
    // Ada is marked current by hand without any pages on disk, so the missing folder below proves
    // that the flag alone made the export skip her.
    hood.FindFamily(ada)->flags |= kWebGamePagesCurrent;
    EXPECT_EQ(ExportOutdatedWebPages(), 1);
    EXPECT_FALSE(fs::exists(dir / "Web Pages" / "Ada"));
    EXPECT_TRUE(fs::exists(dir / "Web Pages" / "Bo" / "family.html"));
    EXPECT_EQ(hood.FindFamily(bo)->flags & kWebGamePagesCurrent, kWebGamePagesCurrent);
    const std::string page = tova_test::ReadBytes(dir / "Web Pages" / "neighborhood.html");
    // The neighbourhood page counts both families, although only one was exported in this run.
    EXPECT_NE(page.find("<p>2 families live here.</p>"), std::string::npos) << page;
    EXPECT_TRUE(fs::exists(dir / "Web Pages" / "family2.html"));
    // Nothing is out of date any more: only the neighbourhood page again.
    EXPECT_EQ(ExportOutdatedWebPages(), 0);
}

TEST_F(WebExportGame, AnotherLoadedLotIsNeverGivenUp) {
    const int32_t ada = NewFamily("Ada", 0x100);
    // The family lives on lot 3 while house 5 is loaded. The export must fail before it creates
    // the output folder, and leave both the loaded house and the flags as they were.
    hood.FindFamily(ada)->lot = 3;
    hood.SetCurrentHouseNumber(5);
    EXPECT_EQ(ExportFamilyWebPages(ada), -1);
    EXPECT_EQ(hood.GetCurrentHouseNumber(), 5);
    EXPECT_FALSE(fs::exists(dir / "Web Pages"));
    EXPECT_EQ(hood.FindFamily(ada)->flags & kWebGamePagesCurrent, 0);
}

TEST_F(WebExportGame, MissingFamiliesWordsOrContextFail) {
    EXPECT_EQ(ExportFamilyWebPages(77), -1);
    const int32_t ada = NewFamily("Ada", 0x100);
    // Without the interface file the pages take the English the game
    // ships, never pages without words.
    tova::SetUIDirectory((dir / "nowhere").string());
    EXPECT_EQ(ExportFamilyWebPages(ada), 0);
    const std::string page = tova_test::ReadBytes(dir / "Web Pages" / "Ada" / "family.html");
    EXPECT_NE(page.find("<h1>The Ada family</h1>"), std::string::npos) << page;
    SetFamilyContext(nullptr);
    // The family that was exported a moment ago now fails, so the missing context is the only
    // cause.
    EXPECT_EQ(ExportFamilyWebPages(ada), -1);
    EXPECT_EQ(ExportNeighborhoodWebPages(), -1);
}

}  // namespace
