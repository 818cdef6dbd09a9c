/*
 * Checks how a language file is chosen, parsed, loaded and freed, and how placeholders in its
 * texts are filled. The loaded texts are shared by the whole process and counted by user, so each
 * successful load needs a matching free before the built-in English texts return. The fixture
 * tests write small files into an installation folder and look at which one was taken. The parser
 * and ReplaceToken are tested directly, without that shared state.
 */
#include "vekpatch/Common/LanguageResources.h"

#include "VekTestSupport.h"
#include "support/TempFolder.h"

using namespace vek;
using namespace vek_test;

namespace {

// A complete language file whose texts name their language: "<tag> 1" ...
std::string LanguageFile(const std::string& tag, int skip = 0) {
  std::string out = "# test texts\n";
  for (int id = 1; id <= kLastLanguageString; ++id) {
    if (id != skip) out += std::to_string(id) + "\t" + tag + " " + std::to_string(id) + "\n";
  }
  return out;
}

// Runs each test with no language file loaded. SetUp gives up the use taken by the base fixture,
// and TearDown takes it again.
class LanguageTest : public VekTest {
 protected:
  void SetUp() override {
    VekTest::SetUp();
    FreeLanguageResources();  // the fixture's English texts
    install_ = Install();
  }
  // A test that stops at a failed assertion may leave loads behind, so uses are freed until no
  // path is left. The English texts are then loaded once, as SetUp found them.
  void TearDown() override {
    while (!LoadedLanguagePath().empty()) FreeLanguageResources();
    ASSERT_TRUE(LoadLanguageResources(EnglishTexts().c_str()));
    VekTest::TearDown();
  }
  std::string install_;
};

}  // namespace

TEST_F(LanguageTest, CandidatesAreTriedInOrder) {
  struct Case {
    const char* what;
    uint32_t language;  // 0: no "Language" value
    std::vector<std::pair<std::string, std::string>> files;
    const char* loaded;  // file expected, relative to the installation
  };
  // The low ten bits of a language id name the primary language: 0x0407 and 0x0c07 both give 7,
  // while 0x0c0c gives 12. So the second case accepts vekp0c07.txt, and the third passes over
  // vekp0c0c.txt for the English file.
  const Case cases[] = {
      {"exact match", 0x0407, {{"vekp0407.txt", LanguageFile("de")}, {"vekp0409.txt", LanguageFile("en")}}, "vekp0407.txt"},
      {"sub-language of the same primary", 0x0407, {{"vekp0c07.txt", LanguageFile("at")}, {"vekp0409.txt", LanguageFile("en")}}, "vekp0c07.txt"},
      {"nothing matching", 0x0407, {{"vekp0c0c.txt", LanguageFile("fr")}, {"vekp0409.txt", LanguageFile("en")}}, "vekp0409.txt"},
      {"a file lacking an id is skipped", 0x0407, {{"vekp0407.txt", LanguageFile("de", 57)}, {"vekp0409.txt", LanguageFile("en")}}, "vekp0409.txt"},
      {"no Language value means 1033", 0, {{"vekp0409.txt", LanguageFile("en")}}, "vekp0409.txt"},
      {"the download folder is searched too", 0x0407, {{"PATCH/vekp0407.txt", LanguageFile("de")}, {"vekp0409.txt", LanguageFile("en")}}, "PATCH/vekp0407.txt"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the files of earlier cases out of the search.
    tova_test::TempFolder root;
    SetText(kVekPatchKey, "InstallPath", root.path());
    if (c.language != 0) SetDword(kVekPatchKey, "Language", c.language);
    else {
      platform::RegKey k;
      platform::Registry::Default().OpenKey(platform::RegRoot::kLocalMachine, kVekPatchKey, platform::RegAccess::kAll, k);
      // Earlier cases stored 0x0407, which would otherwise still be in force here.
      k.DeleteValue("Language");
    }
    for (const auto& [name, bytes] : c.files) root.Write(name, bytes);
    ASSERT_TRUE(LoadLanguageResources()) << c.what;
    EXPECT_EQ(LoadedLanguagePath(), root.path() + "/" + c.loaded) << c.what;
    FreeLanguageResources();
    // Freed, the built-in English texts are left.
    EXPECT_EQ(LoadLanguageString(1), "Update message 1.") << c.what;
  }
}

TEST_F(LanguageTest, NoUsableFileFailsTheLoad) {
  EXPECT_FALSE(LoadLanguageResources());
  // The file is there but lacks one id, so it is refused as a whole; its other texts are not used.
  dir_.Write("install/vekp0409.txt", LanguageFile("en", 93));
  EXPECT_FALSE(LoadLanguageResources());
}

TEST_F(LanguageTest, UsersAreCounted) {
  dir_.Write("install/vekp0409.txt", LanguageFile("en"));
  ASSERT_TRUE(LoadLanguageResources());
  ASSERT_TRUE(LoadLanguageResources());
  EXPECT_EQ(LoadedLanguageId(), "0409");
  // Two loads were made, so the first free leaves the file's texts in place and only the second
  // brings back the built-in ones.
  FreeLanguageResources();
  EXPECT_EQ(LoadLanguageString(5), "en 5");
  FreeLanguageResources();
  EXPECT_EQ(LoadLanguageString(5), "Update message 5.");
}

// An error raised before any language file is loaded, or where none can
// be, is still told in the built-in English words.
TEST_F(LanguageTest, ErrorsAreToldInWordsBeforeAnyTextsAreLoaded) {
  EXPECT_FALSE(LoadLanguageResources());
  EXPECT_EQ(LoadLanguageString(18), "The registry key %s could not be opened.");
  EXPECT_EQ(LanguageMessage(9, {"a.dat"}), "The file a.dat could not be opened.");
  // Each id has a built-in text, so no message comes out blank for want of a file.
  for (int id = kFirstLanguageString; id <= kLastLanguageString; ++id) EXPECT_NE(LoadLanguageString(id), "") << id;
}

TEST(LanguageFile, ParsesEscapesAndRefusesMalformedLines) {
  std::map<int, std::string> strings;
  std::string error;
  std::string file = LanguageFile("t");
  // Id 94 lies beyond the required ones, and is still accepted and kept. In the file, \t and \n
  // are two characters each and become a tab and a line break, a doubled backslash becomes one,
  // and the carriage return before the line end is dropped.
  file += "94\ttab\\there\\nnew line \\\\ done\r\n";
  ASSERT_TRUE(ParseLanguageFile(file, strings, error)) << error;
  EXPECT_EQ(strings[94], "tab\there\nnew line \\ done");
  EXPECT_EQ(strings[1], "t 1");

  // Each entry spoils an otherwise complete file in one way and gives words the error must
  // contain. In the last one, id 12 has an empty text but is reported as a repeat.
  const std::pair<std::string, const char*> bad[] = {
      {file + "95 no tab\n", "no tab"},
      {file + "x5\ttext\n", "not a number"},
      {file + "1\tagain\n", "given twice"},
      {file + "96\tbad \\q escape\n", "unknown escape"},
      {file + "97\tends in \\", "ends the line"},
      {LanguageFile("t", 12), "string 12"},
      {LanguageFile("t") + "12\t\n", "given twice"},
  };
  for (const auto& [bytes, why] : bad) {
    EXPECT_FALSE(ParseLanguageFile(bytes, strings, error)) << why;
    EXPECT_NE(error.find(why), std::string::npos) << error;
    // A failed parse leaves the map empty, so nothing from the earlier good parse remains.
    EXPECT_TRUE(strings.empty());
  }
  std::string emptyText;
  for (int id = 1; id <= kLastLanguageString; ++id) emptyText += std::to_string(id) + "\t" + (id == 30 ? "" : "x") + "\n";
  EXPECT_FALSE(ParseLanguageFile(emptyText, strings, error));
  EXPECT_NE(error.find("string 30"), std::string::npos) << error;
}

TEST(LanguageFile, TheShippedEnglishTextsAreComplete) {
  std::map<int, std::string> strings;
  std::string error;
  std::string bytes = tova_test::ReadBytes(EnglishTexts());
  ASSERT_TRUE(ParseLanguageFile(bytes, strings, error)) << error;
  // Each role's placeholders, in the order the library fills them.
  EXPECT_EQ(ReplaceToken(strings[7], {"S", "T"}), "The file S could not be copied to T.");
  // Texts come in the first list and numbers in the second, so a message with only numbers needs
  // an empty first list.
  EXPECT_EQ(ReplaceToken(strings[71], {}, {4, 1000}), "The update has 4 files with 1000 bytes in all.");
  EXPECT_NE(ReplaceToken(strings[84], {"/data"}, {12}).find("12 KB"), std::string::npos);
  EXPECT_NE(ReplaceToken(strings[84], {"/data"}, {12}).find("/data"), std::string::npos);
}

TEST(ReplaceToken, FillsEachPlaceholderOnceFromItsOwnList) {
  // An inserted value is not searched again: the %s inside "a%sb" stays, and "c" goes to the
  // second placeholder of the original text.
  EXPECT_EQ(ReplaceToken("File %s to %s", {"a%sb", "c"}), "File a%sb to c");
  EXPECT_EQ(ReplaceToken("%d KB on %s", {"/d"}, {42}), "42 KB on /d");
  // A placeholder with no value left stays as written. So do a lone % at the end and an unknown
  // pair such as %x, which uses up no value.
  EXPECT_EQ(ReplaceToken("%s and %s", {"only"}), "only and %s");
  EXPECT_EQ(ReplaceToken("100%", {"x"}), "100%");
  EXPECT_EQ(ReplaceToken("%x %s", {"v"}), "%x v");
}
