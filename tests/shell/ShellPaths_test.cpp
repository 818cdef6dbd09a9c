/*
 * Checks the shell's start-up helpers: finding data, sound and music, choosing a language, listing
 * failed machine checks, and two small tutorial and result-code functions. The path tests share a
 * fixture that moves the process into a scratch folder and points the default registry at a text
 * file there, so results such as "./" resolve inside that folder. They put files and registry
 * values in place first and then ask the helper. The remaining tests pass their tables, callbacks
 * or own scratch folder straight in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/cRZCmdLine.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "shell/ShellPaths.h"
#include "shell/StartupChecks.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ScratchDir;

// A settings store of its own and a working folder in a scratch folder,
// both put back afterwards.
class ShellPathsTest : public ::testing::Test {
protected:
    // The old working folder is read before the move, since TearDown needs it to get back. The
    // reset keeps a data root found by an earlier test from answering for this folder.
    void SetUp() override {
        mOldCwd = platform::CurrentDirectory();
        platform::Registry::SetDefaultFile(mDir / "registry.txt");
        ASSERT_TRUE(platform::SetCurrentDirectory(mDir.Path().string()));
        tova::ResetDataRoot();
    }
    // The fixture object, and mDir with it, is destroyed after TearDown, so the process has left
    // the scratch folder by then.
    void TearDown() override {
        platform::SetCurrentDirectory(mOldCwd);
        platform::Registry::SetDefaultFile(platform::Registry::DefaultFile());
        tova::ResetDataRoot();
    }
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // runs on.
    void SetValue(const char* name, const std::string& text) {
        platform::RegKey key;
        ASSERT_EQ(platform::Registry::Default().CreateKey(platform::RegRoot::kLocalMachine, "Software\\Orvel\\Ziv Tova", key),
                  platform::kRegSuccess);
        ASSERT_EQ(key.SetString(name, text), platform::kRegSuccess);
    }
    void Touch(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

    ScratchDir mDir;
    std::string mOldCwd;
};

// A slash is added where a part lacks a closing separator, and a backslash counts as one: "UIText"
// gets a slash, "UserData\" does not. A null part is skipped, and an empty root adds no slash, so
// "Houses/" stays relative.
TEST_F(ShellPathsTest, MakeDataPathJoinsWithOneSeparator) {
    struct Case {
        const char* root;
        const char* sub;
        const char* file;
        const char* expected;
    } cases[] = {
        {"./", "UserData/", "options.iff", "./UserData/options.iff"},
        {"./", "UserData\\", "options.iff", "./UserData\\options.iff"},
        {"./", "UIText", "x", "./UIText/x"},
        {"./", nullptr, "x", "./x"},
        {"/data", nullptr, "x", "/data/x"},
        {"/data", nullptr, nullptr, "/data/"},
        {"", "Houses/", nullptr, "Houses/"},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(tova::JoinShellPath(c.root, c.sub, c.file, out)) << c.expected;
        EXPECT_EQ(out, c.expected);
    }
    // A path that would be cut is refused, never shortened.
    std::string out = "unchanged";
    // This needs 2 + 250 + 1 + 8 = 261 characters and is refused. The accepted call below needs
    // 254, or 255 with a closing slash.
    EXPECT_FALSE(tova::JoinShellPath("./", std::string(250, 'a').c_str(), "file.iff", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(tova::JoinShellPath("./", std::string(252, 'a').c_str(), nullptr, out));
}

TEST_F(ShellPathsTest, TheDataRootIsTheWorkingFolderWithTheScenarioFile) {
    std::string root;
    // The scenario file doesn't exist yet. The same call succeeds once it does, so a failed search
    // must not be remembered.
    EXPECT_FALSE(tova::FindDataRoot(root));
    Touch(mDir / "GameData" / "Scenario.zdv");
    ASSERT_TRUE(tova::FindDataRoot(root));
    EXPECT_EQ(root, "./");
    std::string path;
    ASSERT_TRUE(tova::MakeDataPath("UserData/", "options.iff", path));
    EXPECT_EQ(path, "./UserData/options.iff");
}

TEST_F(ShellPathsTest, RegistryTextsTooLongForTheBufferAreAbsent) {
    std::string out;
    EXPECT_FALSE(tova::ReadRegistryString("TOVA_LANGUAGE", out));  // no key at all
    SetValue("TOVA_LANGUAGE", "French");
    ASSERT_TRUE(tova::ReadRegistryString("TOVA_LANGUAGE", out));
    EXPECT_EQ(out, "French");
    // The limit counts the terminator: 259 characters and the closing zero fill 260.
    SetValue("TOVA_SOUND", std::string(259, 's'));
    EXPECT_TRUE(tova::ReadRegistryString("TOVA_SOUND", out));
    SetValue("TOVA_SOUND", std::string(260, 's'));  // no room for the terminator
    out = "kept";
    EXPECT_FALSE(tova::ReadRegistryString("TOVA_SOUND", out));
    EXPECT_EQ(out, "kept");
    // The explicit length keeps all five characters; built from the literal alone, the string
    // would end after "ab". A text with a zero byte inside counts as absent and is not cut to
    // "ab".
    SetValue("TOVA_MUSIC", std::string("ab\0cd", 5));
    EXPECT_FALSE(tova::ReadRegistryString("TOVA_MUSIC", out));
}

TEST_F(ShellPathsTest, SoundAndMusicUnderTheDataRoot) {
    Touch(mDir / "SoundData" / "TovaSound.hit");
    Touch(mDir / "Music" / "Tova.wve");
    const tova::SoundAndMusicData data = tova::FindSoundAndMusicData("./");
    ASSERT_TRUE(data.found);
    EXPECT_EQ(data.soundFolder, "./SoundData/");
    EXPECT_EQ(data.soundRoot, "./");
    EXPECT_EQ(data.musicFolder, "./Music/");
    EXPECT_EQ(data.musicRoot, "./");
}

TEST_F(ShellPathsTest, MusicOnAMountPointWhileTheSoundSitsUnderTheRoot) {
    Touch(mDir / "SoundData" / "TovaSound.hit");
    Touch(mDir / "disc" / "Music" / "Tova.wve");
    // The mounts are one text split at semicolons. The first folder was never made, so finding the
    // music proves the search goes on to the next.
    SetValue("TOVA_MOUNTS", (mDir / "nothing").string() + ";" + (mDir / "disc").string());
    const tova::SoundAndMusicData data = tova::FindSoundAndMusicData("./");
    ASSERT_TRUE(data.found);
    EXPECT_EQ(data.musicFolder, (mDir / "disc").string() + "/Music/");
    EXPECT_EQ(data.musicRoot, (mDir / "disc").string() + "/");
}

TEST_F(ShellPathsTest, ANetworkMusicPathIsRefusedAndTheSearchGoesOn) {
    Touch(mDir / "elsewhere" / "TovaSound.hit");
    // This value names the folder that holds the sound file itself, so the result has no
    // "SoundData/" added.
    SetValue("TOVA_SOUND", (mDir / "elsewhere").string());
    SetValue("TOVA_MUSIC", "\\\\server\\share");
    EXPECT_FALSE(tova::FindSoundAndMusicData("./").found);  // no music anywhere: sound off
    Touch(mDir / "Music" / "Tova.wve");
    const tova::SoundAndMusicData data = tova::FindSoundAndMusicData("./");
    ASSERT_TRUE(data.found);
    EXPECT_EQ(data.soundFolder, (mDir / "elsewhere").string() + "/");
    EXPECT_EQ(data.musicFolder, "./Music/");
}

TEST_F(ShellPathsTest, MissingSoundTurnsBothOff) {
    Touch(mDir / "Music" / "Tova.wve");
    const tova::SoundAndMusicData data = tova::FindSoundAndMusicData("./");
    EXPECT_FALSE(data.found);
    EXPECT_EQ(data.musicRoot, "");
    EXPECT_EQ(data.soundRoot, "");
}

TEST_F(ShellPathsTest, ReadOnlyMarksAreClearedOnTheSavedFilesOnly) {
    // The first four are the ones to be cleared, and the index loop below relies on that order.
    // The last two each break one condition: notes.txt has another ending, x.iff lies in another
    // folder.
    const char* files[] = {"Neighborhood.iff", "Houses/House01.iff", "Characters/User00000.iff", "Export/Smith.FAM",
                           "Export/notes.txt", "Other/x.iff"};
    for (const char* f : files) {
        Touch(mDir / "N" / f);
        ASSERT_TRUE(platform::SetReadOnly((mDir / "N" / f).string(), true));
    }
    EXPECT_EQ(tova::ClearReadOnlyFlags((mDir / "N").string()), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(platform::IsReadOnly((mDir / "N" / files[i]).string())) << files[i];
    EXPECT_TRUE(platform::IsReadOnly((mDir / "N" / "Export/notes.txt").string()));
    EXPECT_TRUE(platform::IsReadOnly((mDir / "N" / "Other/x.iff").string()));
}

// Danish gives 1 as a registry name but 8 as a switch, so the two sources accept different names.
// In the rows with two switches the second one decides.
TEST(ShellLanguage, RegistryNameAndSwitches) {
    struct Case {
        const char* registry;  // null: no value
        const char* line;
        int32_t expected;
    } cases[] = {
        {nullptr, "", 1},
        {"French", "", 3},
        {"Danish", "", 1},            // not a registry name
        {"french", "", 1},            // exact comparison
        {"Korean", "-lUSEnglish", 1}, // the switch wins
        {"French", "-lUSEnglish -lGerman", 4},
        {nullptr, "-lUSEnglish -lThai", 19},
        {nullptr, "-lDanish", 8},
        {"Japanese", "-lRussian", 13},
        {"Whatever", "-lHebrew", 12},
    };
    for (const Case& c : cases) {
        const cRZCmdLine line(c.line);
        const std::string name = c.registry ? c.registry : "";
        EXPECT_EQ(tova::ChooseLanguage(c.registry ? &name : nullptr, line), c.expected)
            << (c.registry ? c.registry : "(none)") << " / " << c.line;
    }
}

TEST(ShellVerifySystem, TheChecklistNamesEachFailureInOrder) {
    auto entry = [](int n) { return "e" + std::to_string(n); };
    tova::MachineProbes probes;
    EXPECT_EQ(tova::VerifySystemText(probes, entry), "");
    probes.memoryAndDiskOk = [] { return false; };
    probes.processorOk = [] { return false; };
    probes.directXOk = [] { return false; };
    // Entry 1 opens the list and entry 10 closes it, with one line between them for each failed
    // probe: three here, seven in the next check. The order is not numeric.
    EXPECT_EQ(tova::VerifySystemText(probes, entry), "e1\ne4\ne2\ne11\ne10");
    probes.depthOk = probes.platformOk = probes.sizeOk = probes.sixteenBitModeOk = [] { return false; };
    EXPECT_EQ(tova::VerifySystemText(probes, entry), "e1\ne4\ne5\ne6\ne2\ne7\ne9\ne11\ne10");
    // Another copy running: only its own line.
    probes.otherCopyRunning = [] { return true; };
    EXPECT_EQ(tova::VerifySystemText(probes, entry), "e1\ne8\ne10");
}

}  // namespace

namespace {

TEST(ShellNeighborhoodScreen, ResultsAbove999AreNegativeCodes) {
    // From 1000 up the code is 1000 minus the result, so 1002 gives -2 and 1000 gives 0.
    EXPECT_EQ(tova::NeighborhoodResultCode(1001), -1);
    EXPECT_EQ(tova::NeighborhoodResultCode(1002), -2);
    EXPECT_EQ(tova::NeighborhoodResultCode(1000), 0);
    EXPECT_EQ(tova::NeighborhoodResultCode(3), 3);
    EXPECT_EQ(tova::NeighborhoodResultCode(999), 999);
}

TEST(ShellTutorial, TheTutorialFamilyIsCopiedToImportButNeverOverAFileThere) {
    tova_test::ScratchDir dir;
    std::filesystem::create_directories(dir / "Import");
    std::ofstream(dir / "Tutorial.FAM", std::ios::binary) << "tutorial";
    // A file copy can carry the read-only mark along, so the source is marked to prove that the
    // copy loses it.
    ASSERT_TRUE(platform::SetReadOnly((dir / "Tutorial.FAM").string(), true));
    ASSERT_TRUE(tova::CopyTutorialFamily(dir.Path().string()));
    EXPECT_FALSE(platform::IsReadOnly((dir / "Import" / "Tutorial.FAM").string())) << "the copy is writable";

    std::ofstream(dir / "Import" / "Tutorial.FAM", std::ios::binary | std::ios::trunc) << "played";
    EXPECT_FALSE(tova::CopyTutorialFamily(dir.Path().string() + "/"));
    std::ifstream kept(dir / "Import" / "Tutorial.FAM", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "played") << "an existing file is left alone";
    platform::SetReadOnly((dir / "Tutorial.FAM").string(), false);
}

}  // namespace
