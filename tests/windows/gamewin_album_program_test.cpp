// The photo album window in gamewin over three demonstration pages: how it
// looks on a picture page and on a page without a picture, an edited
// description kept through leafing, and deleting down to the last page,
// which closes the album.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;

class GameWinAlbum : public ::testing::Test {
protected:
    // Every call starts a new gamewin process on the same script.txt and out.png, so a second call
    // in one test overwrites the first one's picture. The extra arguments go last, after the
    // window name and the script.
    ProgramRun Run(const std::string& script, std::vector<std::string> extra = {}) {
        const std::string path = (mScratch / "script.txt").string();
        tova_test::WriteBytes(path, script);
        std::vector<std::string> args = {"--data", std::string(TOVA_BIN_DIR) + "/../data", "--window", "album",
                                         "--headless", "--script", path, "--dump", (mScratch / "out.png").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return tova_test::RunProgram("gamewin", args);
    }
    // ASSERT_TRUE leaves only this helper, not the calling test, but it does keep an unread
    // picture from being dereferenced on the next line.
    void ExpectPicture(const std::string& golden) {
        std::optional<platform::Image> shown = platform::ReadPngFile((mScratch / "out.png").string());
        ASSERT_TRUE(shown);
        EXPECT_TRUE(tova_test::MatchesGolden(*shown, "windows/golden/" + golden));
    }

    tova_test::ScratchDir mScratch;
};

TEST_F(GameWinAlbum, TheFirstPageShowsItsPictureAndDescription) {
    const ProgramRun run = Run("print page\nprint enabled\nprint text\n", {"--list"});
    ASSERT_EQ(run.code, 0) << run.err;
    // With --list the window's rectangle comes out as left, top, right, bottom. 140 100 660 500 is
    // 520 by 400, centred on 400, 300, the middle of an 800 x 600 screen.
    EXPECT_NE(run.out.find("window album 140 100 660 500\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state page 0 of 3\nstate enabled 110101\n"
                           "state text \"Dinner at the Smiths'.|Everyone came.\"\n"),
              std::string::npos)
        << run.out;
    ExpectPicture("gamewin_album.png");
}

TEST_F(GameWinAlbum, APageWithoutAPictureSaysSo) {
    const ProgramRun run = Run("press last\nticks 2\nprint page\nprint enabled\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // Pages count from 0, so the last of three prints as 2.
    EXPECT_NE(run.out.find("state page 2 of 3\nstate enabled 111010\n"), std::string::npos) << run.out;
    ExpectPicture("gamewin_album_nopicture.png");
}

TEST_F(GameWinAlbum, AnEditIsKeptWhenLeafingAndDeletingTheLastPageCloses) {
    // The edit goes to page 2, and leafing to the first page and back must bring it back before
    // the text is printed. Only then do the deletions start, each with two ticks to finish before
    // the next press.
    const ProgramRun run =
        Run("press last\nticks 2\nchar !\nticks 2\npress first\nticks 2\npress last\nticks 2\nprint text\n"
            "press delete\nticks 2\npress delete\nticks 2\nprint page\nprint enabled\nprint saves\n"
            "press delete\nticks 2\nprint page\nprint saves\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::string out;
    // Lines starting with "command " are dropped, which leaves the states and message boxes to
    // compare. Each pass moves on to just after the newline it found, so the output has to end
    // with one.
    for (size_t at = 0; at < run.out.size();) {
        const size_t end = run.out.find('\n', at);
        const std::string line = run.out.substr(at, end - at);
        if (line.rfind("command ", 0) != 0) out += line + "\n";
        at = end + 1;
    }
    const std::string box = "box \"Delete this page from the album?\" \"Delete page\"\n";
    // Three pages less two deletions leave page 0 of 1, and the third leaves -1 of 0. Saves go 2,
    // then 3, one for each deletion, so the edit alone adds none.
    EXPECT_EQ(out, "state text \"!\"\n" + box + box +
                       "state page 0 of 1\nstate enabled 110000\nstate saves 2\n" + box +
                       "state page -1 of 0\nstate saves 3\n");
}

}  // namespace
