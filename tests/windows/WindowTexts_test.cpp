/*
 * Checks how LoadUIStringSet finds a numbered set in the text files of the current interface
 * folder. The fixture compiles a small source into a scratch folder, the caret test writes its
 * resource file directly, and the last test compiles the project's own live.res. The interface
 * folder is a setting shared by the whole test program, so each test remembers the previous one
 * and puts it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "gamedata/UIStrings.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/StringSet.h"
#include "support/CompileContent.h"
#include "support/ScratchDir.h"
#include "windows/UIPoint.h"

namespace {

// A tiny interface text file: set 900 with a point and a tooltip.
class WindowTexts : public ::testing::Test {
protected:
    tova_test::ScratchDir dir;
    std::string previous;
    void SetUp() override {
        const std::string source = (dir / "ui.res").string();
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the compiler reads it.
        std::ofstream(source) << "file GameData/UIText.iff\n"
                                 "strings 900 \"fixture\"\n"
                                 "language 1\n"
                                 "\"(10;20)\"\n"
                                 "\"A tooltip\"\n"
                                 "end\n";
        const auto built = tova_test::CompileContent({"--out", dir.Path().string(), source});
        ASSERT_EQ(built.code, 0) << built.err;
        previous = tova::GetUIDirectory();
        tova::SetUIDirectory((dir / "GameData").string());
    }
    void TearDown() override { tova::SetUIDirectory(previous); }
};

TEST_F(WindowTexts, ASetReadsByEntryAndBothSpellingsNameTheSameFile) {
    // Both spellings must reach UIText.iff, also where file names are case sensitive. The set is
    // new in each round, so the second cannot pass on strings left by the first.
    for (const char* name : {"UIText", "uitext"}) {
        StringSet set;
        ASSERT_TRUE(tova::LoadUIStringSet(900, name, set, false)) << name;
        // Entries count from 1: the point is entry 1 and the tooltip entry 2.
        ASSERT_NE(set.GetString(1), nullptr);
        EXPECT_EQ(windows::ParseUIPoint(set.GetString(1)), (windows::UIPoint{10, 20}));
        EXPECT_STREQ(set.GetString(2), "A tooltip");
    }
}

TEST_F(WindowTexts, AMissingSetFailsAndLeavesTheSetEmptyEveryTimeItIsAsked) {
    // The second round would show a first failure that left something behind and changed the next
    // answer.
    for (int round = 0; round < 2; ++round) {
        StringSet set;
        EXPECT_FALSE(tova::LoadUIStringSet(901, "UIText", set, false));
        EXPECT_EQ(set.GetString(1), nullptr);
    }
    StringSet none;
    EXPECT_FALSE(tova::LoadUIStringSet(900, "live", none, false)) << "no live file in this folder";
}

// An interface text file whose set exists only as caret text ("^one^^two^"),
// written with the resource file writer.
TEST(WindowTextsCaret, ATextResourceStandsInForAMissingTable) {
    tova_test::ScratchDir dir;
    std::filesystem::create_directories(dir / "GameData");
    const std::string path = (dir / "GameData/UIText.iff").string();
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Create(path), 0);
        ASSERT_EQ(file.Open(path), 0);
        // Each entry stands between its own pair of carets, so entry 1 is "(-4;9)" and entry 2
        // "Caret tooltip".
        const char text[] = "^(-4;9)^^Caret tooltip^";
        // The terminating zero is left out: the resource holds just the 23 characters of the text.
        MemHandle h = NewMemHandle(static_cast<int32_t>(sizeof text - 1));
        ASSERT_NE(h, nullptr);
        std::memcpy(GetMemHandleData(h), text, sizeof text - 1);
        ASSERT_EQ(file.AddResource(h, kCaretTextType, 905, "caret", true), 0);
        // The writer is done with the file before the loader opens the same path below.
        file.Close();
    }
    // A destructor restores the folder because a failing ASSERT leaves the test at once. It reads
    // the old folder when declared, so it must stand before the SetUIDirectory call.
    struct RestoreUIDirectory {
        std::string previous = tova::GetUIDirectory();
        ~RestoreUIDirectory() { tova::SetUIDirectory(previous); }
    } restore;
    tova::SetUIDirectory((dir / "GameData").string());
    for (const char* name : {"UIText", "uitext"}) {
        StringSet set;
        EXPECT_TRUE(tova::LoadUIStringSet(905, name, set, false)) << name;
        ASSERT_NE(set.GetString(2), nullptr) << name;
        EXPECT_EQ(windows::ParseUIPoint(set.GetString(1)), (windows::UIPoint{-4, 9}));
        EXPECT_STREQ(set.GetString(2), "Caret tooltip");
    }
    StringSet neither;
    EXPECT_FALSE(tova::LoadUIStringSet(906, "UIText", neither, false)) << "neither table nor text";
}

}  // namespace

namespace {

TEST(LiveTexts, ThePeoplePanelsSetsComeFromTheLiveFile) {
    tova_test::ScratchDir dir;
    const auto built = tova_test::CompileContent(
        {"--out", dir.Path().string(), std::string(TOVA_SOURCE_DIR) + "/content/GameData/live.res"});
    ASSERT_EQ(built.code, 0) << built.err;
    const std::string previous = tova::GetUIDirectory();
    tova::SetUIDirectory((dir / "GameData").string());
    StringSet set;
    const bool loaded = tova::LoadUIStringSet(134, "live", set, false);
    // Restored before the checks, since a failing ASSERT would return before any later line.
    tova::SetUIDirectory(previous);
    ASSERT_TRUE(loaded);
    ASSERT_NE(set.GetString(5), nullptr) << "five tab tooltips";
    EXPECT_STREQ(set.GetString(1), "Mood");
}

}  // namespace
