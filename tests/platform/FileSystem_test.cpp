/*
 * Checks path lookup that ignores letter case, the cached folder listings behind it, and the file
 * and folder operations built on top, all on a real disk. Each test fills its own TempFolder
 * through t.Write, link or unlink, which go around the platform layer, then asks the layer for the
 * same entries under another spelling. t.Has and t.Read take the exact name, so they show what
 * really stands on the disk after a call. Several tests ask for a missing name first on purpose:
 * that miss loads the folder's listing, and the later steps prove that it does not go stale. The
 * disk must tell letter cases apart, since some tests keep two spellings side by side.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/File.h"
#include "support/TempFolder.h"

namespace {

using platform::File;
using tova_test::TempFolder;

// Keeps the order of the entries, so comparing the result checks the listing's sort order as well
// as its contents.
std::vector<std::string> Names(const std::vector<platform::DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

// One string with backslashes and the wrong case has to work alike for resolving, for the
// existence check and for opening.
TEST(FileSystemTest, FindsNamesUnderAnotherLetterCase) {
  TempFolder t;
  t.Write("GameData/Objects/chair.iff", "chair");
  const std::string asked = t.path() + "\\GAMEDATA\\objects\\CHAIR.IFF";
  EXPECT_EQ(platform::ResolvePath(asked), t / "GameData/Objects/chair.iff");
  EXPECT_TRUE(platform::FileExists(asked));
  File f;
  ASSERT_TRUE(f.Open(asked, File::kRead, File::Disposition::kOpenExisting));
  // The five bytes read leave three zeros behind them in the buffer, which end the string built
  // from it below.
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 5);
  EXPECT_EQ(std::string(buf), "chair");
}

// Lookup corrects each part while it finds a match: gamedata becomes GameData, but New is not
// there, so it and File.IFF stay as spelled. A file created at such a path therefore gets the name
// its caller asked for.
TEST(FileSystemTest, MissingPartsAreKeptAsGiven) {
  TempFolder t;
  t.Write("GameData/x", "");
  EXPECT_EQ(platform::ResolvePath(t.path() + "/gamedata/New/File.IFF"), t / "GameData/New/File.IFF");
}

// Dot parts are carried through and not folded away, and the search goes on past them: in
// gamedata/./X both the folder before the dot and the file after it get their real case.
TEST(FileSystemTest, DotPartsAreKeptWhereverTheyStand) {
  TempFolder t;
  t.Write("GameData/x", "");
  const struct {
    const char* asked;
    const char* resolved;
  } cases[] = {
      {"GameData/..", "GameData/.."},        // exists as written
      {"gamedata/..", "GameData/.."},        // a folder under another case
      {"GameData/x/..", "GameData/x/.."},    // below a file: only the folder is there
      {"GameData/x/.", "GameData/x/."},
      {"Missing/..", "Missing/.."},          // nothing below a missing part is searched
      {"gamedata/./X", "GameData/./x"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ResolvePath(t / c.asked), t / c.resolved) << c.asked;
}

// With both spellings present an exact match has to come first, or one of the two files could
// never be reached. For a.IFF neither matches exactly, and A.iff wins because 'A' (65) sorts
// before 'a' (97).
TEST(FileSystemTest, ExactNameWinsOverOtherCase) {
  TempFolder t;
  t.Write("a.iff", "lower");
  t.Write("A.iff", "upper");
  EXPECT_EQ(platform::ResolvePath(t / "A.iff"), t / "A.iff");
  EXPECT_EQ(platform::ResolvePath(t / "a.iff"), t / "a.iff");
  // Neither spelling given: the first in byte order, whatever the disk's order.
  EXPECT_EQ(platform::ResolvePath(t / "a.IFF"), t / "A.iff");
}

TEST(FileSystemTest, CacheNoticesNewFile) {
  TempFolder t;
  t.Write("Data/one.txt", "1");
  EXPECT_FALSE(platform::FileExists(t / "DATA/TWO.TXT"));  // the folder is now cached
  t.Write("Data/Two.txt", "2");                            // created behind the layer's back
  // The listing cached by the miss above has no Two.txt, so this succeeds only if the layer
  // notices that the folder changed.
  EXPECT_TRUE(platform::FileExists(t / "DATA/TWO.TXT"));
  // And a file removed behind its back is no longer found.
  ASSERT_EQ(unlink((t / "Data/Two.txt").c_str()), 0);
  EXPECT_FALSE(platform::FileExists(t / "DATA/TWO.TXT"));
}

TEST(FileSystemTest, RepeatedMissesStillSeeChangesMadeBehindTheLayersBack) {
  TempFolder t;
  t.Write("Data/keep.txt", "k");
  // Changes follow each other faster than any clock tick: every step must
  // still see the one before it.
  for (int i = 0; i < 50; ++i) {
    // Folder and file name both differ in case from the real path, so no step can be answered by
    // an exact match on the disk.
    const std::string asked = t / ("DATA/NAME" + std::to_string(i) + ".TXT");
    const std::string real = "Data/Name" + std::to_string(i) + ".txt";
    EXPECT_FALSE(platform::FileExists(asked)) << i;
    EXPECT_FALSE(platform::FileExists(asked)) << i;  // a second miss, answered from the cache
    t.Write(real, "n");
    EXPECT_TRUE(platform::FileExists(asked)) << i;
    EXPECT_EQ(platform::ResolvePath(asked), t / real) << i;
    // Removed with a plain unlink, so the layer is not told and has to find out by itself.
    ASSERT_EQ(unlink((t / real).c_str()), 0);
    EXPECT_FALSE(platform::FileExists(asked)) << i;
    // The folder is found; the missing name is kept as given.
    EXPECT_EQ(platform::ResolvePath(asked), t / ("Data/NAME" + std::to_string(i) + ".TXT")) << i;
  }
}

// The answer for a.IFF moves from A.iff to a.iff and then to nothing as the files go, so a
// remembered match must not outlive its file.
TEST(FileSystemTest, RemovingOneSpellingFindsTheOther) {
  TempFolder t;
  t.Write("Data/A.iff", "upper");
  t.Write("Data/a.iff", "lower");
  EXPECT_EQ(platform::ResolvePath(t / "data/a.IFF"), t / "Data/A.iff");
  ASSERT_EQ(unlink((t / "Data/A.iff").c_str()), 0);
  EXPECT_EQ(platform::ResolvePath(t / "data/a.IFF"), t / "Data/a.iff");
  ASSERT_EQ(unlink((t / "Data/a.iff").c_str()), 0);
  EXPECT_FALSE(platform::FileExists(t / "data/a.IFF"));
}

TEST(FileSystemTest, CacheNoticesOwnCreateDeleteAndMove) {
  TempFolder t;
  ASSERT_TRUE(platform::CreateDirectory(t / "Saves"));
  // Loads the listing of the still empty folder, which the layer's own create below has to bring
  // up to date.
  EXPECT_FALSE(platform::FileExists(t / "SAVES/House01.iff"));
  File f;
  ASSERT_TRUE(f.Open(t / "saves/House01.iff", File::kWrite, File::Disposition::kCreateNew));
  f.Close();
  EXPECT_TRUE(t.Has("Saves/House01.iff"));
  EXPECT_TRUE(platform::FileExists(t / "SAVES/HOUSE01.IFF"));
  // The source is found as House01.iff whatever its spelling here, while the new name House02.iff
  // is taken as given.
  ASSERT_TRUE(platform::MoveFile(t / "saves/house01.iff", t / "saves/House02.iff"));
  EXPECT_FALSE(platform::FileExists(t / "SAVES/HOUSE01.IFF"));
  EXPECT_TRUE(platform::FileExists(t / "SAVES/HOUSE02.IFF"));
  ASSERT_TRUE(platform::DeleteFile(t / "SAVES/HOUSE02.IFF"));
  EXPECT_FALSE(platform::FileExists(t / "saves/house02.iff"));
}

// Spins until the coarse clock, the one Linux stamps files with, is strictly later than the
// folder's modification time. A change made after that gets a new stamp, so it can be told from
// the one before. Being equal is not enough, as that is still the same tick.
void WaitUntilTheClockPassesTheFolder(const std::string& folder) {
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // Joins seconds and nanoseconds into one number so that a single comparison orders two times: 2
  // s and 5 ns become 2000000005.
  const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
  for (timespec now{}; clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && ns(now) <= ns(st.st_mtim);)
    std::this_thread::yield();
}

// The three ways the process adds a file keep the folder's cached listing up to
// date themselves; changes made behind the layer's back between them are still
// seen.
TEST(FileSystemTest, OwnAdditionsKeepTheListingAndOutsideChangesStillShow) {
  // One way of adding a file: a label for failure messages and a call that returns whether the
  // file at the path was made.
  struct Way {
    const char* what;
    std::function<bool(const std::string& path)> add;
  };
  TempFolder t;
  t.Write("Out/seed.txt", "s");
  const std::vector<Way> ways = {
      {"copy", [&](const std::string& path) { return platform::CopyFile(t / "Out/seed.txt", path, true); }},
      {"create", [](const std::string& path) {
         File f;
         return f.Open(path, File::kWrite, File::Disposition::kCreateNew) && f.Close();
       }},
      {"atomic save", [](const std::string& path) { return platform::SaveFileAtomically(path, "page"); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    for (int i = 0; i < 20; ++i) {
      // The first two letters of the label (co, cr, at) keep the names of the three ways apart in
      // the shared folder, as in co0 and cr0.
      const std::string name = std::string(way.what).substr(0, 2) + std::to_string(i);
      // This miss makes sure a listing without the name is cached before the file is added.
      EXPECT_FALSE(platform::FileExists(t / ("OUT/" + name + ".HTML"))) << i;
      ASSERT_TRUE(way.add(t / ("Out/" + name + ".html"))) << i;
      EXPECT_EQ(platform::ResolvePath(t / ("OUT/" + name + ".HTML")), t / ("Out/" + name + ".html")) << i;
      // Another program's file after ours, once the clock that stamps the
      // folder has moved on (one added within the same tick as ours may go
      // unseen until the folder changes again).
      WaitUntilTheClockPassesTheFolder(t / "Out");
      t.Write("Out/Theirs" + name + ".txt", "t");
      EXPECT_TRUE(platform::FileExists(t / ("out/theirs" + name + ".TXT"))) << i;
    }
  }
}

// Both spellings of the target lead to To.txt, so a move never replaces a file, not even one the
// caller spelled differently.
TEST(FileSystemTest, MoveOntoExistingFileFailsAndLeavesBoth) {
  TempFolder t;
  t.Write("from.txt", "from");
  t.Write("To.txt", "to");
  EXPECT_FALSE(platform::MoveFile(t / "from.txt", t / "to.txt"));  // exists under another case
  EXPECT_FALSE(platform::MoveFile(t / "from.txt", t / "To.txt"));
  EXPECT_EQ(t.Read("from.txt"), "from");
  EXPECT_EQ(t.Read("To.txt"), "to");
}

// A POSIX rename between two links to the same file does nothing and reports success. The move has
// to say it failed, since both names are still there.
TEST(FileSystemTest, MoveOntoAnotherLinkOfTheSameFileFails) {
  TempFolder t;
  t.Write("a.txt", "data");
  ASSERT_EQ(link((t / "a.txt").c_str(), (t / "A.TXT").c_str()), 0);
  EXPECT_FALSE(platform::MoveFile(t / "a.txt", t / "A.TXT"));
  EXPECT_TRUE(t.Has("a.txt"));
  EXPECT_TRUE(t.Has("A.TXT"));
}

TEST(FileSystemTest, MoveRenamesFoldersAndChangesCase) {
  TempFolder t;
  t.Write("Dir/f.txt", "x");
  ASSERT_TRUE(platform::MoveFile(t / "dir", t / "Moved"));
  EXPECT_EQ(t.Read("Moved/f.txt"), "x");
  // The target matches the source itself under another case, which must not count as a file in the
  // way.
  ASSERT_TRUE(platform::MoveFile(t / "Moved/f.txt", t / "Moved/F.TXT"));  // case only
  EXPECT_TRUE(t.Has("Moved/F.TXT"));
  EXPECT_FALSE(t.Has("Moved/f.txt"));
  EXPECT_FALSE(platform::MoveFile(t / "missing", t / "other"));
}

// The last argument decides whether an existing target stops the copy, and a target under another
// case counts as existing.
TEST(FileSystemTest, CopyHonoursFailIfExists) {
  TempFolder t;
  t.Write("a.txt", "new contents");
  t.Write("B.txt", "old");
  EXPECT_FALSE(platform::CopyFile(t / "a.txt", t / "b.txt", true));
  EXPECT_EQ(t.Read("B.txt"), "old");
  // The contents go into B.txt, which keeps its own spelling; no second file b.txt appears beside
  // it.
  EXPECT_TRUE(platform::CopyFile(t / "A.TXT", t / "b.txt", false));
  EXPECT_EQ(t.Read("B.txt"), "new contents");
  EXPECT_TRUE(platform::CopyFile(t / "a.txt", t / "c.txt", true));
  EXPECT_EQ(t.Read("c.txt"), "new contents");
  // Emptying the target before reading the source would destroy the file here, so a copy onto
  // itself is refused.
  EXPECT_FALSE(platform::CopyFile(t / "a.txt", t / "A.TXT", false));  // onto itself
  EXPECT_EQ(t.Read("a.txt"), "new contents");
  // A missing source must fail before the target is made, or an empty d.txt would be left behind.
  EXPECT_FALSE(platform::CopyFile(t / "missing", t / "d.txt", false));
  EXPECT_FALSE(t.Has("d.txt"));
}

TEST(FileSystemTest, ExistenceIsForRegularFilesOnly) {
  TempFolder t;
  t.Write("Folder/file", "");
  EXPECT_TRUE(platform::FileExists(t / "folder/FILE"));
  EXPECT_FALSE(platform::FileExists(t / "Folder"));
  EXPECT_TRUE(platform::DirectoryExists(t / "FOLDER"));
  EXPECT_FALSE(platform::DirectoryExists(t / "Folder/file"));
  EXPECT_FALSE(platform::FileExists(""));
  File f;
  // POSIX lets a folder be opened for reading, so the refusal has to come from the layer.
  EXPECT_FALSE(f.Open(t / "Folder", File::kRead, File::Disposition::kOpenExisting));
}

TEST(FileSystemTest, ReadOnlyBlocksWritingAndDeletingAndHiddenIsAccepted) {
  TempFolder t;
  t.Write("ro.txt", "keep");
  ASSERT_TRUE(platform::SetReadOnly(t / "RO.TXT", true));
  EXPECT_TRUE(platform::IsReadOnly(t / "ro.txt"));
  File f;
  EXPECT_FALSE(f.Open(t / "ro.txt", File::kWrite, File::Disposition::kOpenExisting));
  // kCreateAlways would empty the file, so the refusal must come before any truncation; the
  // contents are checked further down.
  EXPECT_FALSE(f.Open(t / "ro.txt", File::kRead | File::kWrite, File::Disposition::kCreateAlways));
  EXPECT_TRUE(f.Open(t / "ro.txt", File::kRead, File::Disposition::kOpenExisting));
  f.Close();
  // On POSIX, removing a file depends on the folder's permissions and not on the file's own, so
  // the layer has to check for read-only itself.
  EXPECT_FALSE(platform::DeleteFile(t / "ro.txt"));
  EXPECT_FALSE(platform::CopyFile(t / "ro.txt", t / "ro.txt", false));
  EXPECT_TRUE(platform::CopyFile(t / "ro.txt", t / "copy.txt", true));
  EXPECT_TRUE(platform::IsReadOnly(t / "copy.txt"));  // the attribute travels with the copy
  EXPECT_EQ(t.Read("ro.txt"), "keep");
  EXPECT_TRUE(platform::SetHidden(t / "ro.txt", true));
  EXPECT_FALSE(platform::SetHidden(t / "missing", true));
  // The attribute has to be cleared first; the same delete failed above while it was set.
  ASSERT_TRUE(platform::SetReadOnly(t / "ro.txt", false));
  EXPECT_TRUE(platform::DeleteFile(t / "ro.txt"));
  EXPECT_FALSE(t.Has("ro.txt"));
}

TEST(FileSystemTest, DirectoriesAreCreatedAndRemoved) {
  TempFolder t;
  EXPECT_TRUE(platform::CreateDirectory(t / "One"));
  EXPECT_FALSE(platform::CreateDirectory(t / "ONE"));  // exists under another case
  // Makes a single level only: the parent has to be there already.
  EXPECT_FALSE(platform::CreateDirectory(t / "missing/child"));
  // Makes every missing level, here Two and Three, inside the existing One, which it finds from
  // the spelling one.
  EXPECT_TRUE(platform::CreateDirectories(t / "one\\Two\\Three"));
  EXPECT_TRUE(t.Has("One/Two/Three"));
  EXPECT_FALSE(platform::RemoveDirectory(t / "one/two"));  // not empty
  EXPECT_TRUE(platform::RemoveDirectory(t / "one/two/three"));
  EXPECT_FALSE(t.Has("One/Two/Three"));
  EXPECT_FALSE(platform::DeleteFile(t / "One"));  // folders are not files
}

TEST(FileSystemTest, ListingMatchesWildcardsAndSkipsDotEntries) {
  TempFolder t;
  t.Write("L/Chair.IFF", "12345");
  t.Touch({"L/table.iff", "L/readme", "L/.hidden.iff", "L/Sub/x.iff"});
  // The pattern *.* also takes names without a dot, such as readme and Sub. The order ignores
  // case: by plain bytes Sub would come before readme.
  EXPECT_EQ(Names(platform::ListDirectory(t / "l", "*.*")),
            (std::vector<std::string>{".hidden.iff", "Chair.IFF", "readme", "Sub", "table.iff"}));
  EXPECT_EQ(Names(platform::FindFiles(t / "L\\*.iff")),
            (std::vector<std::string>{".hidden.iff", "Chair.IFF", "table.iff"}));
  // The question mark stands for exactly one character, here the t of table.iff.
  EXPECT_EQ(Names(platform::FindFiles(t / "l/?ABLE.*")), (std::vector<std::string>{"table.iff"}));
  const auto all = platform::ListDirectory(t / "L");
  // Stops the test unless there are five entries, since the lines below index them. In sorted
  // order 1 is Chair.IFF, with its five bytes, and 3 is the folder Sub.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[1].size, 5u);
  EXPECT_FALSE(all[1].isDirectory);
  EXPECT_TRUE(all[3].isDirectory);
  EXPECT_TRUE(platform::ListDirectory(t / "nothing-here").empty());
}

TEST(FileSystemTest, StatusReportsKindSizeAndTime) {
  TempFolder t;
  t.Write("f.bin", "abc");
  const auto st = platform::GetFileStatus(t / "F.BIN");
  ASSERT_TRUE(st.has_value());
  EXPECT_FALSE(st->isDirectory);
  EXPECT_EQ(st->size, 3u);
  EXPECT_GT(st->modifiedNs, 0);
  EXPECT_FALSE(platform::GetFileStatus(t / "none").has_value());
}

TEST(FileSystemTest, RelativePathsResolveAgainstWorkingFolder) {
  TempFolder t;
  t.Write("GameData/Scenario.zdv", "");
  // The working folder belongs to the whole process, so it is remembered here and put back at the
  // end for the tests that follow.
  const std::string old = platform::CurrentDirectory();
  ASSERT_TRUE(platform::SetCurrentDirectory(t.path()));
  EXPECT_TRUE(platform::FileExists("gamedata\\scenario.ZDV"));
  EXPECT_TRUE(platform::FileExists(".\\GAMEDATA\\Scenario.zdv"));
  // A relative path stays relative: only case and separators change, and the working folder is not
  // put in front.
  EXPECT_EQ(platform::ResolvePath("gamedata\\scenario.ZDV"), "GameData/Scenario.zdv");
  ASSERT_TRUE(platform::SetCurrentDirectory(old));
}

}  // namespace
