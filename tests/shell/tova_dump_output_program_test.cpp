// The game's --dump picture goes where the player points it: a named pipe's
// reader gets it and the pipe stays a pipe, a link's file gets it and the link
// stays, and a device that refuses it fails the run with a sentence.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/PngFile.h"
#include "platform/FifoReader.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;

class TovaDumpOutput : public tova_test::TovaScriptTest {
protected:
    // The neighbourhood screen, dumped to `out`.
    ProgramRun Dump(const fs::path& out) { return PlayScript("ticks 3\n", {"--dump", out.string()}); }
    static void ExpectFirstScreen(const std::string& bytes) {
        std::optional<platform::Image> image = platform::ReadPngMemory(bytes);
        ASSERT_TRUE(image) << bytes.size() << " bytes";
        EXPECT_EQ(image->width, 800);
        EXPECT_EQ(image->height, 600);
    }
};

TEST_F(TovaDumpOutput, APipeGetsThePictureAndStaysAPipe) {
    const fs::path fifo = mScratch / "shot.fifo";
    ASSERT_TRUE(tova_test::MakeFifo(fifo));
    tova_test::FifoReader reader(fifo);
    const ProgramRun run = Dump(fifo);
    EXPECT_EQ(run.code, 0) << run.err;
    ExpectFirstScreen(reader.Finish());
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

TEST_F(TovaDumpOutput, ALinkFillsItsFileAndStays) {
    const fs::path link = mScratch / "shot.png";
    fs::create_directory(mScratch / "pictures");
    tova_test::WriteBytes(mScratch / "pictures" / "kept.png", "an older picture");
    fs::create_symlink("pictures/kept.png", link);
    const ProgramRun run = Dump(link);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
    ExpectFirstScreen(tova_test::ReadBytes(mScratch / "pictures" / "kept.png"));
}

TEST_F(TovaDumpOutput, AFullDeviceFailsTheRun) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full cannot be written here";
    const fs::path link = mScratch / "shot.png";
    fs::create_symlink("/dev/full", link);
    const ProgramRun run = Dump(link);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("tova: cannot write " + link.string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
}

}  // namespace
