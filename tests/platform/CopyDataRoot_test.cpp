// The tests' data-root copy while a game saves into the root it copies, and
// the cheap own root every game test plays on.
#include "support/CopyDataRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/AtomicFile.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ReadBytes;
using tova_test::ScratchDir;
using tova_test::WriteBytes;

void SaveOptionsAtomically(const fs::path& target, const std::string& bytes) {
    platform::AtomicFile file(target);
    if (file.Begin() && file.Write(bytes.data(), bytes.size())) file.Commit();
}

TEST(CopyDataRoot, CopiesNestedFoldersAndSkipsSaveTemporaries) {
    ScratchDir from, to;
    fs::create_directories(from / "GameData" / "Objects");
    fs::create_directories(from / "UserData" / "Empty");
    WriteBytes(from / "GameData" / "Objects" / "chair.iff", "chair");
    WriteBytes(from / "options.iff", "options");
    WriteBytes(from / "options.iff.~tmp", "half a save");
    // An earlier copy's file is overwritten, not kept.
    fs::create_directories(to / "root");
    WriteBytes(to / "root" / "options.iff", "stale");

    const std::error_code copied = tova_test::CopyDataRoot(from.Path(), to / "root");
    ASSERT_FALSE(copied) << copied.message();
    EXPECT_EQ(ReadBytes(to / "root" / "GameData" / "Objects" / "chair.iff"), "chair");
    EXPECT_EQ(ReadBytes(to / "root" / "options.iff"), "options");
    EXPECT_TRUE(fs::is_directory(to / "root" / "UserData" / "Empty"));
    EXPECT_FALSE(fs::exists(to / "root" / "options.iff.~tmp"));
}

TEST(CopyDataRoot, AMissingRootIsAFailureNotAnEmptyCopy) {
    ScratchDir to;
    EXPECT_TRUE(tova_test::CopyDataRoot(to / "nothing-here", to / "root"));
    WriteBytes(to / "a-file", "not a folder");
    EXPECT_TRUE(tova_test::CopyDataRoot(to / "a-file", to / "root"));
    EXPECT_FALSE(fs::exists(to / "root"));
}

// A game saving its options over and over (a temporary appearing, then
// renamed away) while the root is copied: every copy succeeds and holds one
// whole save or the other, never the temporary.
TEST(CopyDataRoot, ACopyDuringRepeatedAtomicSavesSucceeds) {
    ScratchDir from, to;
    fs::create_directories(from / "GameData");
    for (int i = 0; i < 20; ++i) WriteBytes(from / "GameData" / ("file" + std::to_string(i) + ".iff"), "x");
    const std::string first(4096, 'a'), second(8192, 'b');
    SaveOptionsAtomically(from / "options.iff", first);

    std::atomic<bool> stop{false};
    std::thread saver([&] {
        for (int n = 0; !stop.load(); ++n) SaveOptionsAtomically(from / "options.iff", n % 2 ? first : second);
    });
    std::string failure;
    for (int round = 0; round < 200 && failure.empty(); ++round) {
        const fs::path into = to / std::to_string(round);
        const std::error_code copied = tova_test::CopyDataRoot(from.Path(), into);
        const std::string options = ReadBytes(into / "options.iff");
        if (copied)
            failure = "round " + std::to_string(round) + ": " + copied.message();
        else if (options != first && options != second)
            failure = "round " + std::to_string(round) + ": options of " + std::to_string(options.size()) + " bytes";
        else if (fs::exists(into / "options.iff.~tmp"))
            failure = "round " + std::to_string(round) + ": the temporary was copied";
        fs::remove_all(into);
    }
    stop = true;
    saver.join();
    EXPECT_EQ(failure, "");
}

// An own root: every entry of the starter root, the folders the game only
// reads linked (cheap), the others copied, so that what the game writes or
// removes there, in place or by renaming a temporary over a file, leaves the
// starter root as it was.
TEST(MakeOwnDataRoot, LinksWhatTheGameOnlyReadsAndCopiesTheRest) {
    ScratchDir from, to;
    const struct {
        const char* file;
        bool linked;
    } cases[] = {
        {"Textures/skin.bmp", true},        {"UIGraphics/Fonts/a.fnt", true}, {"SoundData/a.hit", true},
        {"UserData/Houses/House01.iff", false}, {"UserData/options.iff", false}, {"GameData/Tuning.txt", false},
        {"root.txt", false},
    };
    for (const auto& c : cases) {
        fs::create_directories((from / c.file).parent_path());
        WriteBytes(from / c.file, std::string("starter ") + c.file);
    }
    WriteBytes(from / "UserData" / "Neighborhood.iff.~tmp", "half a save");

    const fs::path own = to / "root";
    const std::error_code made = tova_test::MakeOwnDataRoot(from.Path(), own);
    ASSERT_FALSE(made) << made.message();
    EXPECT_FALSE(fs::exists(own / "UserData" / "Neighborhood.iff.~tmp"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ReadBytes(own / c.file), std::string("starter ") + c.file);
        EXPECT_EQ(fs::equivalent(own / c.file, from / c.file), c.linked);
        if (c.linked) continue;
        WriteBytes(own / c.file, "written in place");
        EXPECT_EQ(ReadBytes(from / c.file), std::string("starter ") + c.file);
        SaveOptionsAtomically(own / c.file, "saved");
        EXPECT_EQ(ReadBytes(own / c.file), "saved");
        EXPECT_EQ(ReadBytes(from / c.file), std::string("starter ") + c.file);
        fs::remove(own / c.file);
        EXPECT_TRUE(fs::exists(from / c.file));
    }
}

TEST(MakeOwnDataRoot, AMissingRootIsAFailure) {
    ScratchDir to;
    EXPECT_TRUE(tova_test::MakeOwnDataRoot(to / "nothing-here", to / "root"));
    EXPECT_FALSE(fs::exists(to / "root"));
}

// The clean-up of a test's folder removes its own root's links, not what they
// lead to, and leaves the starter root's modes alone.
TEST(MakeOwnDataRoot, CleaningUpTheOwnRootKeepsTheStarterFilesAndModes) {
    ScratchDir from;
    fs::create_directories(from / "Music");
    WriteBytes(from / "Music" / "tune.wve", "tune");
    fs::permissions(from / "Music" / "tune.wve", fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(from / "Music", fs::perms::owner_read | fs::perms::owner_exec);
    const fs::perms music = fs::status(from / "Music").permissions();
    {
        ScratchDir to;
        ASSERT_FALSE(tova_test::MakeOwnDataRoot(from.Path(), to / "root"));
        ASSERT_TRUE(fs::equivalent(to / "root" / "Music" / "tune.wve", from / "Music" / "tune.wve"));
    }
    EXPECT_EQ(fs::status(from / "Music" / "tune.wve").permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(fs::status(from / "Music").permissions(), music);
    EXPECT_EQ(ReadBytes(from / "Music" / "tune.wve"), "tune");
}

}  // namespace
