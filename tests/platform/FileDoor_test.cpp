// The platform's door for the game's own files: what is no regular file is
// refused at once, in a sentence naming it, whichever way the file is
// opened; what the user named keeps its meaning.
#include "platform/FileDoor.h"

#include "platform/FifoReader.h"
#include "platform/File.h"
#include "platform/TextFile.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileDoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Ok());
        dir = scratch.Path();
    }
    // A pipe, a folder, a device and a link that leads nowhere, by name.
    void MakeNonFiles() {
        ASSERT_TRUE(tova_test::MakeFifo(dir / "pipe.txt"));
        fs::create_directory(dir / "folder.txt");
        fs::create_symlink("/dev/null", dir / "device.txt");
        fs::create_symlink("gone/away.txt", dir / "dangling.txt");
    }
    tova_test::ScratchDir scratch;
    fs::path dir;
};

struct NonFile {
    const char* name;
    const char* kind;
};
const NonFile kNonFiles[] = {{"pipe.txt", "a named pipe"},
                             {"folder.txt", "a folder"},
                             {"device.txt", "a device"},
                             {"dangling.txt", "a link that leads nowhere"}};

// Every reader of the layer meets the same refusal: none of them waits for
// the pipe's writer, and each says which path and what stands there.
TEST_F(FileDoorTest, ReadersRefuseWhatIsNoFileWithoutWaiting) {
    MakeNonFiles();
    for (const NonFile& n : kNonFiles) {
        const std::string path = (dir / n.name).string();
        const std::string sentence = path + " is " + n.kind + ", not a file";
        EXPECT_EQ(platform::NotAFileKind(path), n.kind);
        EXPECT_EQ(platform::NotAFileSentence(path), sentence);
        platform::File file;
        EXPECT_FALSE(file.Open(path, platform::File::kRead, platform::File::Disposition::kOpenExisting)) << path;
        EXPECT_EQ(file.Refusal(), sentence);
        EXPECT_FALSE(file.WasMissing()) << path;
        std::string bytes, refusal;
        EXPECT_FALSE(platform::ReadWholeFile(path, bytes, &refusal));
        EXPECT_EQ(refusal, sentence);
        EXPECT_FALSE(platform::ReadTextFile(path).has_value());
        platform::TextFileReader reader;
        EXPECT_FALSE(reader.Open(path));
        EXPECT_EQ(platform::OpenFileStream(path, "rb", &refusal), nullptr);
        EXPECT_EQ(refusal, sentence);
    }
    // A regular file, and a link to one, pass; nothing at all is missing.
    tova_test::WriteBytes(dir / "real.txt", "bytes");
    fs::create_symlink("real.txt", dir / "link.txt");
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile((dir / "link.txt").string(), bytes));
    EXPECT_EQ(bytes, "bytes");
    EXPECT_EQ(platform::NotAFileKind((dir / "link.txt").string()), "");
    platform::File none;
    EXPECT_FALSE(none.Open((dir / "none.txt").string(), platform::File::kRead, platform::File::Disposition::kOpenExisting));
    EXPECT_TRUE(none.WasMissing());
    EXPECT_EQ(none.Refusal(), "");
}

// A write of the game's own file into a pipe, a device or through a link
// that leads nowhere is refused before anything is made or waited for.
TEST_F(FileDoorTest, WritersRefuseWhatIsNoFile) {
    MakeNonFiles();
    for (const NonFile& n : kNonFiles) {
        const std::string path = (dir / n.name).string();
        platform::File file;
        EXPECT_FALSE(file.Open(path, platform::File::kWrite, platform::File::Disposition::kCreateAlways)) << path;
        EXPECT_EQ(file.Refusal(), path + " is " + n.kind + ", not a file");
        EXPECT_FALSE(platform::WriteTextFile(path, "text", platform::LineEnd::kLf));
        std::string refusal;
        EXPECT_EQ(platform::OpenFileStream(path, "w", &refusal), nullptr);
        EXPECT_EQ(refusal, path + " is " + n.kind + ", not a file");
    }
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_EQ(fs::status(dir / "pipe.txt").type(), fs::file_type::fifo);
}

// A pipe the user named is read as a pipe (its writer comes later), and
// written when it has a reader; one with no reader is told, not waited on.
TEST_F(FileDoorTest, UserNamedPipeKeepsItsMeaning) {
    const fs::path fifo = dir / "script.fifo";
    ASSERT_TRUE(tova_test::MakeFifo(fifo));
    std::thread writer([&] {
        std::FILE* out = platform::OpenFileStream(fifo.string(), "w", nullptr, platform::Whose::kUserNamed);
        for (int tries = 0; out == nullptr && tries < 2000; ++tries) {
            usleep(1000);
            out = platform::OpenFileStream(fifo.string(), "w", nullptr, platform::Whose::kUserNamed);
        }
        if (out) {
            std::fputs("click 1 2\n", out);
            std::fclose(out);
        }
    });
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(fifo.string(), bytes, nullptr, platform::Whose::kUserNamed));
    writer.join();
    EXPECT_EQ(bytes, "click 1 2\n");

    std::string refusal;
    EXPECT_EQ(platform::OpenFileStream(fifo.string(), "w", &refusal, platform::Whose::kUserNamed), nullptr);
    EXPECT_EQ(refusal, fifo.string() + " is a named pipe with no reader, not a file");
}

// The open log names each path that passed the door, once per opening.
TEST_F(FileDoorTest, OpenLogRecordsWhatPassed) {
    const fs::path log = dir / "opened.log";
    ASSERT_EQ(setenv("TOVA_OPEN_LOG", log.c_str(), 1), 0);
    tova_test::WriteBytes(dir / "read.txt", "r");
    std::string bytes;
    platform::ReadWholeFile((dir / "read.txt").string(), bytes);
    platform::WriteTextFile((dir / "written.txt").string(), "w", platform::LineEnd::kLf);
    platform::ReadWholeFile((dir / "absent.txt").string(), bytes);
    unsetenv("TOVA_OPEN_LOG");
    platform::ReadWholeFile((dir / "read.txt").string(), bytes);
    EXPECT_EQ(tova_test::ReadBytes(log),
              "read " + (dir / "read.txt").string() + "\nwrite " + (dir / "written.txt").string() + "\n");
}

}  // namespace
