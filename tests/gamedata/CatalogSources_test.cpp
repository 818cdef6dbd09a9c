// The content compiler's catalogue statements, compiled in-process.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/CareerFile.h"
#include "gamedata/Careers.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "resfile/IFFResFile2.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;
using tova_test::ScratchDir;
using tova_test::WriteBytes;

// Writes the source to a.res in the scratch folder, over the one from an earlier call, and
// compiles it into data beside it. Messages name the source as a.res with a line number, so the
// tests that look for them rely on this file name.
ProgramRun Compile(const ScratchDir& dir, const std::string& source) {
  WriteBytes(dir / "a.res", source);
  return tova_test::CompileContent({"--out", (dir / "data").string(), (dir / "a.res").string()});
}

TEST(CatalogSources, ObjectCatalogueGlobAndCareerBlocks) {
  ScratchDir dir;
  // One source holds every kind of block under a single file statement, so all the resources read
  // back below come out of the same A.iff.
  const ProgramRun run = Compile(dir,
                    "file GameData/Objects/A.iff\n"
                    "object 130 \"Stool\"\n"
                    "  guid 0xC3249A1D   # above 2^31\n"
                    "  type 4\n"
                    "  price 025   # a leading zero is still decimal\n"
                    "  entry 29 4100\n"
                    "  word 98 -3\n"
                    "  shareattributes 0x10\n"
                    "end\n"
                    "catalog 130\n"
                    "  name \"Stool\"\n"
                    "  description \"Three legs.\"\n"
                    "end\n"
                    "catalog 131 legacy\n"
                    "  name \"Old\"\n"
                    "end\n"
                    "semiglobal 1\n"
                    "  \"Shared\"\n"
                    "end\n"
                    "career 5 \"Jobs\"\n"
                    "  name \"Music\"\n"
                    "  level pay=10 hours=10p-6a title=\"Busker\" values=1,2 hourly=3 text4=\"late\"\n"
                    "end\n");
  ASSERT_EQ(run.code, 0) << run.err;
  IFFResFile2 file;
  ASSERT_EQ(file.Open((dir / "data/GameData/Objects/A.iff").string()), 0);
  MemHandle h = file.GetResource(TypeCode("OBJD"), 130, nullptr);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(GetMemHandleSize(h), 216);
  tova::ObjectDefinitionRecord r(GetMemHandleData(h), GetMemHandleSize(h));
  // Above 2^31 - 1, so it would not fit a signed 32-bit number.
  EXPECT_EQ(r.Guid(), 0xC3249A1Du);
  // Read as octal, 025 would have given 21.
  EXPECT_EQ(r.Word(tova::ObjectDefinitionRecord::kPrice), 25);
  EXPECT_EQ(r.FunctionEntry(29), 4100);
  EXPECT_EQ(r.Word(98), -3);
  // A guid takes 32 bits, so it is read as a long and not as a word.
  EXPECT_EQ(r.Long(tova::ObjectDefinitionRecord::kSharedAttributesGuid), 0x10u);
  std::string label;
  file.GetLabel(h, label);
  // The label comes from the quoted text in the object's opening line.
  EXPECT_EQ(label, "Stool");

  tova::CatalogStrings strings;
  ASSERT_TRUE(strings.Read(file, 130));
  EXPECT_EQ(strings.name, "Stool");
  EXPECT_EQ(strings.description, "Three legs.");
  // The word legacy in the block's opening line stores it under the type 'CATS'.
  EXPECT_NE(file.GetResource(TypeCode("CATS"), 131, nullptr), nullptr);

  MemHandle glob = file.GetResource(TypeCode("GLOB"), 1, nullptr);
  ASSERT_NE(glob, nullptr);
  EXPECT_EQ(tova::ParseGlobName(GetMemHandleData(glob), GetMemHandleSize(glob)), "Shared");

  tova::CareerList list;
  // The path names no file, so the careers come from the records the compiler wrote and not from a
  // text table.
  ASSERT_TRUE(tova::LoadCareersFrom(file, "/nonexistent.txt", list));
  const tova::cCareer* c = list.FindCareer(5);
  ASSERT_NE(c, nullptr);
  // The name field decides, not the "Jobs" quoted in the block's opening line.
  EXPECT_EQ(c->name, "Music");
  ASSERT_EQ(c->levels.size(), 1u);
  // 10p-6a passes midnight, so the start is the larger number.
  EXPECT_EQ(c->levels[0].startHour, 22);
  EXPECT_EQ(c->levels[0].endHour, 6);
  // A comma list fills the array from index 0, so values=1,2 puts 2 at index 1.
  EXPECT_EQ(c->levels[0].values[1], 2);
  EXPECT_EQ(c->levels[0].hourly[0], 3);
  EXPECT_EQ(c->levels[0].text4, "late");
}

TEST(CatalogSources, FaultsNameTheirLine) {
  ScratchDir dir;
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"file A.iff\nobject 1\n  colour 3\nend\n", "a.res:3: unknown object field 'colour'"},
      {"file A.iff\nobject 1\n  type 4\nend\n", "an object needs a guid"},
      {"file A.iff\nobject 1\n  guid 1\n", "a.res:2: missing end"},
      {"file A.iff\ncareer 1\n  level hours=nine\nend\n",
       "a.res:3: hours 'nine' are not two hours of the day 0-23; they look like 9a-3p"},
      // Hour 25 and hour 24 would keep a worker away for ever.
      {"file A.iff\ncareer 1\n  level pay=5\n  level hours=9a-13p\nend\n",
       "a.res:4: hours '9a-13p' are not two hours of the day 0-23; they look like 9a-3p"},
      {"file A.iff\ncareer 1\n  level hours=24-5\nend\n", "a.res:3: hours '24-5' are not two hours"},
      {"file A.iff\ncareer 1\n  level hours=9x-5p\nend\n", "a.res:3: hours '9x-5p' are not two hours"},
      {"file A.iff\nsemiglobal 1\n  Shared\nend\n", "a semi-global block holds one quoted file name"},
      {"file A.iff\nobject 1\n  price --5\nend\n", "a.res:3: not a number: '--5'"},
      {"file A.iff\nobject 1\n  price 9x\nend\n", "a.res:3: not a number: '9x'"},
  };
  // The cases share one folder, which works because each compile writes a.res anew and only the
  // exit code and the errors are looked at, not the data folder.
  for (const auto& c : cases) {
    const ProgramRun run = Compile(dir, c.source);
    EXPECT_NE(run.code, 0) << c.source;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
