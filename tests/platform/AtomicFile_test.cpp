#include "platform/AtomicFile.h"

#include "platform/FifoReader.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <csignal>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::AtomicFile;
using platform::SaveFileAtomically;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Ok());
        dir = scratch.Path();
        target = dir / "save.dat";
    }
    static std::string Slurp(const fs::path& p) { return tova_test::ReadBytes(p); }
    static void Put(const fs::path& p, const std::string& bytes) { tova_test::WriteBytes(p, bytes); }
    tova_test::ScratchDir scratch;
    fs::path dir, target;
};

TEST_F(AtomicFileTest, SavesNewFileAndLeavesNoTemporary) {
    std::string bytes("first\0second\r\n", 14);
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(target, bytes, &error)) << error;
    EXPECT_EQ(Slurp(target), bytes);
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(target)));
}

TEST_F(AtomicFileTest, ReplacesOldFileKeepingItsPermissions) {
    Put(target, "old content that is longer than the new one");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(SaveFileAtomically(target, "new"));
    EXPECT_EQ(Slurp(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, StreamedWritesCommitTogether) {
    Put(target, "old");
    AtomicFile file(target);
    ASSERT_TRUE(file.Begin());
    ASSERT_TRUE(file.Write("ab"));
    ASSERT_TRUE(file.Write("cd"));
    EXPECT_EQ(Slurp(target), "old");  // nothing visible before the commit
    ASSERT_TRUE(file.Commit()) << file.Error();
    EXPECT_EQ(Slurp(target), "abcd");
}

TEST_F(AtomicFileTest, StaleTemporaryFromACrashIsRemoved) {
    Put(target, "old");
    Put(AtomicFile::TempPathFor(target), "half-written junk from a crash, longer than the new text");
    ASSERT_TRUE(SaveFileAtomically(target, "new"));
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(target)));
}

TEST_F(AtomicFileTest, AbandonedSaveLeavesOldFileAndNoTemporary) {
    Put(target, "old");
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.Begin());
        ASSERT_TRUE(file.Write("never committed"));
    }
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(target)));
}

TEST_F(AtomicFileTest, TemporaryThatCannotBeRemovedFailsTheSave) {
    Put(target, "old");
    fs::create_directories(AtomicFile::TempPathFor(target) / "inside");
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(target, "new", &error));
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
}

TEST_F(AtomicFileTest, MissingFolderFailsWithMessage) {
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(dir / "no-such-folder" / "x.dat", "new", &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

// A real short write: the file-size limit makes write() fail half way, even for root.
TEST_F(AtomicFileTest, FailedWriteLeavesOldFileWhole) {
    Put(target, "old");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string error;
    bool ok = SaveFileAtomically(target, std::string(5000, 'x'), &error);

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("writing"), std::string::npos) << error;
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(target)));
}

TEST_F(AtomicFileTest, UnwritableFolderLeavesOldFileWhole) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Put(target, "old");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(target, "new", &error));
    EXPECT_EQ(Slurp(target), "old");
}

TEST_F(AtomicFileTest, WriteWithoutBeginFails) {
    AtomicFile file(target);
    EXPECT_FALSE(file.Write("x"));
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(file.Error().empty());
    EXPECT_FALSE(fs::exists(target));
}

// A save in progress is another saver's to finish: a second save of the same
// file waits for it instead of taking its temporary for a crash's leftover.
TEST_F(AtomicFileTest, SecondSaveWaitsForTheOneInProgress) {
    Put(target, "old");
    AtomicFile first(target);
    ASSERT_TRUE(first.Begin());
    ASSERT_TRUE(first.Write("first"));

    std::atomic<bool> secondDone{false};
    bool secondOk = false;
    std::thread second([&] {
        secondOk = SaveFileAtomically(target, "second");
        secondDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(secondDone.load());  // it cannot finish while the first holds the temporary
    EXPECT_EQ(Slurp(target), "old");

    ASSERT_TRUE(first.Commit()) << first.Error();
    second.join();
    EXPECT_TRUE(secondOk);
    EXPECT_EQ(Slurp(target), "second");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(target)));
}

// Savers racing on one file: every save succeeds and the file is always one
// save's bytes whole, never a mix or a cut.
TEST_F(AtomicFileTest, RacingSavesEachLandWhole) {
    constexpr int kSavers = 4, kSaves = 25;
    constexpr std::size_t kSize = 32 * 1024;
    std::atomic<int> failures{0}, torn{0};
    std::vector<std::thread> savers;
    for (int t = 0; t < kSavers; ++t) {
        savers.emplace_back([&, t] {
            std::string bytes(kSize, static_cast<char>('a' + t));
            for (int i = 0; i < kSaves; ++i) {
                if (!SaveFileAtomically(target, bytes)) ++failures;
                std::string now = Slurp(target);
                if (now.size() != kSize || now.find_first_not_of(now[0]) != std::string::npos) ++torn;
            }
        });
    }
    for (auto& s : savers) s.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(target)));
}

// What is at the output's name the user named before and after a save, and
// where the bytes land. A link stays a link and its file gets the bytes; a
// folder is refused with a sentence naming it.
struct OutputKind {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& out)> make;
    bool saves;
    fs::file_type after;           // what the output's own name is afterwards (not followed)
    const char* landsIn;           // the file, relative to the folder, holding the new bytes
    const char* errorSays;         // part of the failure's sentence
};

void PrintTo(const OutputKind& c, std::ostream* os) { *os << c.name; }

class AtomicFileOutputKinds : public AtomicFileTest, public ::testing::WithParamInterface<OutputKind> {};

TEST_P(AtomicFileOutputKinds, KeepsWhatTheNameIs) {
    const OutputKind& c = GetParam();
    const fs::path out = dir / "out.txt";
    c.make(dir, out);
    std::string error;
    const bool ok = SaveFileAtomically(out, "new bytes", &error, platform::Whose::kUserNamed);
    EXPECT_EQ(ok, c.saves) << error;
    EXPECT_EQ(fs::symlink_status(out).type(), c.after);
    if (c.saves) {
        EXPECT_EQ(Slurp(dir / c.landsIn), "new bytes");
    } else {
        EXPECT_NE(error.find(c.errorSays), std::string::npos) << error;
        EXPECT_NE(error.find("out.txt"), std::string::npos) << error;
    }
    // No temporary is left beside anything.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".~tmp"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, AtomicFileOutputKinds,
    ::testing::Values(
        OutputKind{"Regular", [](const fs::path&, const fs::path& out) { tova_test::WriteBytes(out, "old and longer"); },
                   true, fs::file_type::regular, "out.txt", ""},
        OutputKind{"Missing", [](const fs::path&, const fs::path&) {}, true, fs::file_type::regular, "out.txt", ""},
        OutputKind{"LinkToRegular",
                   [](const fs::path& dir, const fs::path& out) {
                       fs::create_directory(dir / "real");
                       tova_test::WriteBytes(dir / "real" / "file.txt", "old and longer");
                       fs::create_symlink("real/file.txt", out);
                   },
                   true, fs::file_type::symlink, "real/file.txt", ""},
        OutputKind{"ChainOfLinks",
                   [](const fs::path& dir, const fs::path& out) {
                       tova_test::WriteBytes(dir / "file.txt", "old and longer");
                       fs::create_symlink(dir / "file.txt", dir / "middle");
                       fs::create_symlink("middle", out);
                   },
                   true, fs::file_type::symlink, "file.txt", ""},
        OutputKind{"DanglingLink",
                   [](const fs::path& dir, const fs::path& out) {
                       fs::create_directory(dir / "real");
                       fs::create_symlink("real/made.txt", out);
                   },
                   true, fs::file_type::symlink, "real/made.txt", ""},
        OutputKind{"Folder", [](const fs::path&, const fs::path& out) { fs::create_directory(out); }, false,
                   fs::file_type::directory, "", "Is a directory"},
        OutputKind{"LinkToFolder",
                   [](const fs::path& dir, const fs::path& out) {
                       fs::create_directory(dir / "real");
                       fs::create_symlink("real", out);
                   },
                   false, fs::file_type::symlink, "", "Is a directory"},
        OutputKind{"LinkLoop", [](const fs::path&, const fs::path& out) { fs::create_symlink("out.txt", out); }, false,
                   fs::file_type::symlink, "", "Too many levels of symbolic links"}),
    [](const ::testing::TestParamInfo<OutputKind>& info) { return std::string(info.param.name); });

// A named pipe the user named is written into, never replaced: its reader
// gets the bytes, streamed in pieces, and the pipe is still a pipe afterwards.
TEST_F(AtomicFileTest, PipeOutputReachesItsReaderAndStaysAPipe) {
    const fs::path fifo = dir / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    tova_test::FifoReader reader(fifo);
    AtomicFile file(fifo, platform::Whose::kUserNamed);
    ASSERT_TRUE(file.Begin()) << file.Error();
    EXPECT_TRUE(file.WritesThrough());
    ASSERT_TRUE(file.Write("first "));
    ASSERT_TRUE(file.Write("second"));
    ASSERT_TRUE(file.Commit()) << file.Error();
    EXPECT_EQ(reader.Finish(), "first second");
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(fifo)));

    // Again through a link to the pipe, in one piece.
    const fs::path link = dir / "link";
    fs::create_symlink("out.fifo", link);
    tova_test::FifoReader again(fifo);
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(link, "through the link", &error, platform::Whose::kUserNamed)) << error;
    EXPECT_EQ(again.Finish(), "through the link");
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

// A reader that hangs up early fails the save with a sentence; the program
// that saved goes on (it is not ended by the broken pipe).
TEST_F(AtomicFileTest, PipeReaderHangingUpFailsTheSave) {
    const fs::path fifo = dir / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    tova_test::FifoReader reader(fifo, 10);
    std::string error;
    // Far more than a pipe holds, so the writer is still writing when the reader leaves.
    EXPECT_FALSE(SaveFileAtomically(fifo, std::string(4 << 20, 'x'), &error, platform::Whose::kUserNamed));
    EXPECT_NE(error.find("Broken pipe"), std::string::npos) << error;
    EXPECT_EQ(reader.Finish(), std::string(10, 'x'));
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

// A device is written into: a full one fails the save and says why; the
// link that leads to it is not replaced. (Only through a link of the test's
// own: were the fault back, a save run as root would replace the device.)
TEST_F(AtomicFileTest, FullDeviceFailsTheSaveAndStaysADevice) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full cannot be written here";
    const fs::path link = dir / "out.txt";
    fs::create_symlink("/dev/full", link);
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(link, "bytes", &error, platform::Whose::kUserNamed));
    EXPECT_EQ(error, "cannot save \"" + link.string() +
                         "\": writing \"/dev/full\" failed: No space left on device");
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
    EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);

    // A device that takes everything: the save succeeds and the link stays.
    if (::access("/dev/null", W_OK) == 0) {
        const fs::path toNull = dir / "null";
        fs::create_symlink("/dev/null", toNull);
        std::string error;
        EXPECT_TRUE(SaveFileAtomically(toNull, "bytes", &error, platform::Whose::kUserNamed)) << error;
        EXPECT_EQ(fs::symlink_status(toNull).type(), fs::file_type::symlink);
    }
}

// The game's own save in the place of a pipe, a device or a link that leads
// nowhere: refused at once in a sentence naming it, and what stood there
// stays as it was (a pipe with no reader does not hold the save).
TEST_F(AtomicFileTest, OwnSaveRefusesWhatIsNoFile) {
    const fs::path fifo = dir / "own.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path dangling = dir / "dangling.txt";
    fs::create_symlink("nowhere/made.txt", dangling);
    const fs::path device = dir / "device.txt";
    fs::create_symlink("/dev/null", device);
    const struct {
        fs::path path;
        const char* says;
        fs::file_type after;
    } cases[] = {{fifo, "it is a named pipe, not a file", fs::file_type::fifo},
                 {dangling, "it is a link that leads nowhere, not a file", fs::file_type::symlink},
                 {device, "it is a device, not a file", fs::file_type::symlink}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SaveFileAtomically(c.path, "bytes", &error)) << c.path;
        EXPECT_EQ(error, "cannot save \"" + c.path.string() + "\": " + c.says);
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.after) << c.path;
    }
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

}  // namespace
