// The game's own interface text file: every set number once, and the shared
// set 154 read by the windows each for its own entries (the catalogue's page
// buttons, the sign texts, a new album page's description).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "../ui/WinTestHarness.h"
#include "CatalogFakes.h"
#include "gamedata/UIStrings.h"
#include "gamedata/ZodiacSigns.h"
#include "resfile/StringSet.h"
#include "support/CompileContent.h"
#include "support/ScratchDir.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinCatalog.h"

namespace {

std::string SharedTextsSource() { return std::string(TOVA_SOURCE_DIR) + "/content/GameData/UIText.res"; }

TEST(SharedInterfaceTexts, EverySetOfTheFileHasANumberOfItsOwn) {
    std::ifstream in(SharedTextsSource());
    ASSERT_TRUE(in.good());
    std::map<int, int> seen;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        int number = 0;
        if (words >> keyword && keyword == "strings" && words >> number) ++seen[number];
    }
    ASSERT_FALSE(seen.empty());
    for (const auto& [number, count] : seen) EXPECT_EQ(count, 1) << "set " << number;
}

class SharedTextsWindow : public tova_test::WinTest {
protected:
    void SetUp() override {
        tova_test::WinTest::SetUp();
        const auto built = tova_test::CompileContent({"--out", dir.Path().string(), SharedTextsSource()});
        ASSERT_EQ(built.code, 0) << built.err;
        previous = tova::GetUIDirectory();
        tova::SetUIDirectory((dir / "GameData").string());
        tova::ResetZodiacNames();
    }
    void TearDown() override {
        tova::SetUIDirectory(previous);
        tova::ResetZodiacNames();
        tova_test::WinTest::TearDown();
    }
    tova_test::ScratchDir dir;
    std::string previous;
};

TEST_F(SharedTextsWindow, EachReaderOfTheSharedSetFindsItsOwnEntries) {
    StringSet set;
    ASSERT_TRUE(tova::LoadUIStringSet(154, "UIText", set, false));
    ASSERT_GE(set.GetCount(), 17) << "the web pages read entry 17";

    // The catalogue's page buttons show entries 1 and 2 as their tooltips.
    tova_test::FakeCatalogHost host;
    cGZWin* panel = Add(root, 0, 370, 800, 480);
    auto* catalog = new windows::cWinCatalog(host, panel, nullptr, [] { return 0u; });
    catalog->SetArea(100, 0, 800, 100);
    ASSERT_TRUE(panel->AddChild(catalog));
    ASSERT_NE(catalog->GetPreviousButton(), nullptr);
    EXPECT_EQ(std::string(catalog->GetPreviousButton()->GetToolTipText().c_str()), "Previous page");
    EXPECT_EQ(std::string(catalog->GetNextButton()->GetToolTipText().c_str()), "Next page");

    // The sign texts are entries 7 and 8, read with the sign names.
    ASSERT_TRUE(tova::LoadZodiacNames());
    EXPECT_EQ(std::string(tova::GetUITextExtra(0).c_str()), set.GetString(7));
    EXPECT_EQ(std::string(tova::GetUITextExtra(1).c_str()), set.GetString(8));
    EXPECT_STREQ(set.GetString(7), "Sign");

    // A new album page's description and the child's career word.
    EXPECT_STREQ(set.GetString(4), "No Description");
    EXPECT_STREQ(set.GetString(17), "School");
}

}  // namespace
