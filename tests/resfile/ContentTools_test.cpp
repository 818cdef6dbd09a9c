// The content compiler and the dump tool, run as programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resfile/IFFResFile2.h"
#include "resfile/StringSet.h"
#include "support/ScratchDir.h"

using tova_test::ReadBytes;
using tova_test::ScratchDir;
using tova_test::WriteBytes;

namespace {

// What a tool run leaves behind: its exit code, and its normal and error output in one text.
struct Result {
  int code = -1;
  std::string out;
};

// Runs a built tool through the shell and collects its exit code and output from two files in dir.
// The tool's code is echoed into a file, so the status of the whole command is that of echo:
// std::system gives 0 even when the tool fails, and any other value means the shell step itself
// went wrong. The file names are fixed, so each run in the same folder overwrites the results of
// the one before.
Result RunTool(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& args) {
  // Single quotes keep the shell from expanding anything. A quote inside the text closes the
  // quoting, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
  auto quote = [](const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  std::string command = quote(std::string(TOVA_BIN_DIR) + "/" + program);
  for (const std::string& a : args) command += " " + quote(a);
  // Output is sent to the file before the error stream is joined to it; the other way round, error
  // messages would miss the file.
  command += " > " + quote((dir / "stdout").string()) + " 2>&1; echo $? > " + quote((dir / "code").string());
  EXPECT_EQ(std::system(command.c_str()), 0);
  return Result{std::atoi(ReadBytes(dir / "code").c_str()), ReadBytes(dir / "stdout")};
}

}  // namespace

TEST(ContentTools, CompilesRawResourcesAndTablesInTheirCodePages) {
  ScratchDir dir;
  // A type with a space in it has to be quoted. Hex bytes may be run together or spaced out, and
  // go on over several lines until end. In a string table, "at" sets the number of the next string
  // and "language" starts the strings of another language.
  WriteBytes(dir / "a.res",
             "# test content\n"
             "file GameData/Test.iff\n"
             "raw 'OB J' 130 \"bytes\"\n"
             "  4f424a44 00\n"
             "  ff\n"
             "end\n"
             "strings 200 \"Greetings\"\n"
             "  \"Hello\" \"said first\"\n"
             "  at 5\n"
             "  \"Fifth\"\n"
             "  language 3\n"
             "  \"Ça va\"\n"
             "end\n");
  // The second source names the same output, and both add to that one file. A raw block without
  // bytes is allowed and gives a resource of size 0.
  WriteBytes(dir / "b.res", "file GameData/Test.iff\nraw BCON 4096\nend\n");
  std::string root = (dir / "data").string();
  Result r = RunTool(dir, "contentc", {"--out", root, (dir / "a.res").string(), (dir / "b.res").string()});
  ASSERT_EQ(r.code, 0) << r.out;

  IFFResFile2 f;
  ASSERT_EQ(f.Open(root + "/GameData/Test.iff"), 0);
  EXPECT_TRUE(f.OpenedByMap());
  MemHandle raw = f.GetNamedResource(TypeCode("OB J"), "bytes", nullptr);
  ASSERT_NE(raw, nullptr);
  // The length 6 is given outright because the data has a zero byte in it, where a C string would
  // end.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(GetMemHandleData(raw)), 6), std::string("OBJD\0\xff", 6));
  EXPECT_EQ(GetMemHandleSize(f.GetResource(TypeCode("BCON"), 4096, nullptr)), 0);
  StringSet set;
  // The source numbers languages from 1 and SetSource from 0, so "language 3" is 2 here and the
  // first language is 0.
  set.SetSource(&f, 200, TypeCode("STR#"), false, 2);
  ASSERT_EQ(set.Load(false, false), 0);
  // The two UTF-8 bytes of the first letter become one byte in the table. The literal is split
  // because "a" is a hex digit and would otherwise be read as part of the escape.
  EXPECT_STREQ(set.GetString(1), "\xC7" "a va");  // cp1252
  EXPECT_EQ(set.GetName(), "Greetings");
  set.SetSource(&f, 200, TypeCode("STR#"), false, 0);
  ASSERT_EQ(set.Load(false, false), 0);
  // A second quoted text on a string's line is stored as its comment.
  EXPECT_STREQ(set.GetComment(1), "said first");
  // The strings skipped to reach "at 5" are there, empty.
  ASSERT_EQ(set.GetCount(), 5);
  EXPECT_STREQ(set.GetString(4), "");
  EXPECT_STREQ(set.GetString(5), "Fifth");
  f.Close();

  Result dump = RunTool(dir, "iffdump", {root + "/GameData/Test.iff"});
  EXPECT_EQ(dump.code, 0);
  // The three are the two raw resources and the string table, which holds both of its languages in
  // one resource.
  EXPECT_NE(dump.out.find("IFF 2.5, map used, 3 resources"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("'STR#'    200"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("Greetings"), std::string::npos);
}

TEST(ContentTools, ErrorsNameTheLine) {
  ScratchDir dir;
  struct Case { std::string source, message; } cases[] = {
      {"file x.iff\nraw OBJD 1\n zz\nend\n", ":3: not a hex byte"},
      {"raw OBJD 1\nend\n", ":1: a resource before any file statement"},
      {"file x.iff\nstrings 1\n\"open\n", ":3: unterminated quoted text"},
      {"file x.iff\nstrings 1\n\"a\"\n", ":4: missing end"},
      {"file x.iff\nstrings 70000\nend\n", ":2: expected a resource id"},
      {"file x.iff\nstrings 1\nlanguage 21\nend\n", ":3: language takes an id"},
      {"file x.iff\nstrings 1\n\"a\"\n\"b\"\nat 2\nend\n", ":5: at 2 lies before the next string, 3"},
      {"file x.iff\nstrings 1\nat 0\nend\n", ":3: at takes a string number"},
      {"file x.iff\nstrings 1\nat 32767\n\"x\"\n\"y\"\nend\n", ":2: a string table holds at most 32767 strings"},
      {"file x.iff\nstrings 1\nat 20000\n\"x\"\nlanguage 3\n\"y\"\nend\n", ":2: a string table holds at most 32767 strings"},
      {"file x.iff\nraw OBJD 1\nend\nraw OBJD 1\nend\n", ":4: 'OBJD' 1 is defined twice"},
      {"file x.iff\nstrings 1\nlanguage 13\n\"\xE4\xB8\xAD\"\nend\n", "no exact form in code page 1251"},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "bad.res", c.source);
    Result r = RunTool(dir, "contentc", {"--out", (dir / "out").string(), (dir / "bad.res").string()});
    EXPECT_EQ(r.code, 1) << c.source;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  // The file still holds the source text of the last case, which is no resource file, so the dump
  // tool has to refuse it.
  Result dump = RunTool(dir, "iffdump", {(dir / "bad.res").string()});
  EXPECT_EQ(dump.code, 1);
  EXPECT_NE(dump.out.find("cannot open as a resource file (status -48)"), std::string::npos) << dump.out;
}

TEST(ContentTools, LinesOfOtherWhiteSpaceAreBlank) {
  ScratchDir dir;
  // Form feeds and vertical tabs stand both between statements and inside a raw block, where they
  // must not be taken for hex digits.
  WriteBytes(dir / "a.res", "file x.iff\n\f\n \v \nraw ABCD 1\n\f\nend\n");
  Result r = RunTool(dir, "contentc", {"--out", (dir / "data").string(), (dir / "a.res").string()});
  EXPECT_EQ(r.code, 0) << r.out;
}

TEST(ContentTools, ResourceIdsReadLikeEveryOtherNumber) {
  ScratchDir dir;
  // The three ids are to be read as 10, 32 and -12: leading zeros don't matter, with or without a
  // sign, and 0x means hexadecimal.
  WriteBytes(dir / "a.res", "file x.iff\nraw ABCD 010\nend\nraw ABCD 0x20\nend\nstrings -012\n  \"x\"\nend\n");
  std::string root = (dir / "data").string();
  Result r = RunTool(dir, "contentc", {"--out", root, (dir / "a.res").string()});
  ASSERT_EQ(r.code, 0) << r.out;
  IFFResFile2 f;
  ASSERT_EQ(f.Open(root + "/x.iff"), 0);
  EXPECT_NE(f.GetResource(TypeCode("ABCD"), 10, nullptr), nullptr);  // a leading zero is not octal
  // 8 is what 010 would give if read as octal.
  EXPECT_EQ(f.GetResource(TypeCode("ABCD"), 8, nullptr), nullptr);
  EXPECT_NE(f.GetResource(TypeCode("ABCD"), 32, nullptr), nullptr);
  EXPECT_NE(f.GetResource(TypeCode("STR#"), -12, nullptr), nullptr);
  f.Close();
  // Only one sign is allowed, and a number that can't be read fails the whole run.
  WriteBytes(dir / "b.res", "file y.iff\nraw ABCD --1\nend\n");
  EXPECT_EQ(RunTool(dir, "contentc", {"--out", root, (dir / "b.res").string()}).code, 1);
}

TEST(ContentTools, OutputsStayInsideTheRootAndApart) {
  // The refused names are absolute, climb out with .. at the start or further in, or carry a drive
  // letter, with both kinds of slash. In the last two cases two sources give names that differ
  // only in letter case or slash, which would be one file wherever case is ignored. Two sources
  // giving exactly the same name are no error and add to one file.
  struct Case {
    std::vector<std::string> sources;
    std::string message;
  } cases[] = {
      {{"file /tmp/abs.iff\n"}, "must lie inside the data root"},
      {{"file ../x.iff\n"}, "must lie inside the data root"},
      {{"file GameData/../../x.iff\n"}, "must lie inside the data root"},
      {{"file GameData\\..\\..\\x.iff\n"}, "must lie inside the data root"},
      {{"file C:\\x.iff\n"}, "must lie inside the data root"},
      {{"file x.iff\n", "file X.IFF\n"}, "the same file as x.iff once letter case is ignored"},
      {{"file GameData/a.iff\n", "file gamedata\\A.iff\n"}, "the same file as GameData/a.iff"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // The root lies one folder below data, and neither exists yet. A name that climbs one step
    // would land in data, so the absence of data shows that nothing was written in the root or
    // beside it.
    std::vector<std::string> args = {"--out", (dir / "data/root").string()};
    // A good file first: nothing at all is written when any name is refused.
    WriteBytes(dir / "good.res", "file good.iff\nraw ABCD 1\nend\n");
    args.push_back((dir / "good.res").string());
    for (size_t i = 0; i < c.sources.size(); ++i) {
      const std::string name = "s" + std::to_string(i) + ".res";
      // The resource added to each source makes it complete, so the file name is the only reason
      // left to refuse it.
      WriteBytes(dir / name, c.sources[i] + "raw ABCD 1\nend\n");
      args.push_back((dir / name).string());
    }
    Result r = RunTool(dir, "contentc", args);
    EXPECT_EQ(r.code, 1) << c.sources[0];
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << c.sources[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "x.iff"));
  }
}

TEST(ContentTools, AFailedWriteLeavesNoTemporaryFile) {
  ScratchDir dir;
  const std::string root = (dir / "out").string();
  // The two sources fail for different reasons: a character the code page doesn't have, and a
  // resource defined twice.
  const std::string bad[] = {"file x.iff\nstrings 1\nlanguage 13\n\"\xE4\xB8\xAD\"\nend\n",
                             "file x.iff\nraw OBJD 1\nend\nraw OBJD 1\nend\n"};
  for (const std::string& source : bad) {
    WriteBytes(dir / "bad.res", source);
    Result r = RunTool(dir, "contentc", {"--out", root, (dir / "bad.res").string()});
    EXPECT_EQ(r.code, 1) << r.out;
    // Neither the temporary name beside the output nor the output itself may be there after a
    // failure.
    EXPECT_FALSE(std::filesystem::exists(dir / "out/x.iff.tmp")) << source;
    EXPECT_FALSE(std::filesystem::exists(dir / "out/x.iff")) << source;
  }
}
