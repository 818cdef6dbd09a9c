// gamewin's family screens: the bin with made-up families, and the two
// create dialogs, each built over a copy of the starter data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so tests never share these folders, while
// the runs inside one test do.
class GamewinFamilyScreens : public ::testing::Test {
protected:
    void SetUp() override {
        const std::error_code copied = tova_test::CopyDataRoot(tova_test::StarterDataRoot(), mData.Path());
        // An error code is true on failure, and a fatal failure in SetUp keeps the test body from
        // running on a half-made root.
        ASSERT_FALSE(copied) << copied.message();
    }
    tova_test::ProgramRun Run(const std::string& window, const std::vector<std::string>& extra, const std::string& script) {
        const std::string path = (mScratch / "page.txt").string();
        // The unnamed stream closes at the end of this statement, so the script is on disk before
        // the program starts; each call overwrites the last one's.
        std::ofstream(path, std::ios::binary) << script;
        std::vector<std::string> args = {"--data", mData.Path().string(), "--window", window, "--headless", "--script", path};
        args.insert(args.end(), extra.begin(), extra.end());
        return tova_test::RunProgram("gamewin", args);
    }
    tova_test::ScratchDir mData, mScratch;
};

TEST_F(GamewinFamilyScreens, TheBinShowsItsMadeUpFamiliesAndTheScrollBarFromSeven) {
    // 6 and 7 sit on either side of the change; 0 is the empty bin.
    const struct {
        const char* families;
        const char* scrollbar;
    } cases[] = {{"0", "0"}, {"6", "0"}, {"7", "1"}, {"13", "1"}};
    for (const auto& c : cases) {
        const tova_test::ProgramRun run = Run("familybin", {"--families", c.families}, "print rows\nprint scrollbar\n");
        ASSERT_EQ(run.code, 0) << run.err;
        // The whole output is compared, so a stray line fails too.
        EXPECT_EQ(run.out, std::string("state rows ") + c.families + "\nstate scrollbar " + c.scrollbar + "\n");
    }
}

TEST_F(GamewinFamilyScreens, TheCreateDialogsBuildAndNameTheirButtons) {
    for (const char* window : {"designfamily", "designcharacter"}) {
        const tova_test::ProgramRun run = Run(window, {"--list"}, "ticks 2\n");
        ASSERT_EQ(run.code, 0) << window << ": " << run.err;
        // The trailing space keeps a longer name beginning with "done" from matching.
        EXPECT_NE(run.out.find("window done "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("window cancel "), std::string::npos) << run.out;
    }
}

}  // namespace
