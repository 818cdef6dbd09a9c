// spriteview patterns lists the starter content's floors and papers, custom and built-in, with their names.
#include <gtest/gtest.h>

#include <string>

#include "simulation/StarterContent.h"
#include "support/RunProgram.h"

namespace {

// The three custom sources are compiled into the data root together with the starter content, so
// one listing holds both sorts.
TEST(SpriteviewPatterns, ListsTheCustomPatterns) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string();
  const std::string custom = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/Custom/";
  const tova_test::ProgramRun built = tova_test::CompileContent(
      tova_test::StarterContentArguments(root, {custom + "checks.sprite", custom + "slate.sprite", custom + "stripes.sprite"}));
  ASSERT_EQ(built.code, 0) << built.err;
  const tova_test::ProgramRun run = tova_test::RunProgram("spriteview", {"patterns", "--data", root});
  ASSERT_EQ(run.code, 0) << run.err;
  // Each entry ends in a newline, so the number and kind after the name must match to the end of
  // the line. The order of the lines is left open.
  for (const char* line : {"floor 65 \"Chequered tiles\" 18 kind 3\n", "floor 70 \"Slate\" 12 kind 2\n",
                           "wallpaper 31 \"Pastel stripes\" 16 kind 0\n", "floor 1 \"Wood planks\" 12 kind 0\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  // The space after 71 keeps a longer number such as 710 from matching.
  EXPECT_EQ(run.out.find("floor 71 "), std::string::npos);
}

}  // namespace
