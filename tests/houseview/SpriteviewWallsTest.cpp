// spriteview walls: the lit room of the built-in floor and wall patterns.
#include <gtest/gtest.h>

#include <string>

#include "platform/PngFile.h"
#include "support/CompileContent.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"

namespace {

TEST(SpriteviewWalls, DrawsTheRoomLitByNoneOneAndTwoLamps) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string();
  const std::string sources = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
  ASSERT_EQ(tova_test::CompileContent({"--out", root, sources + "floors.sprite", sources + "walls.sprite"}).code, 0);
  for (const char* lamps : {"0", "1", "2"}) {
    SCOPED_TRACE(lamps);
    const std::string out = (dir / "walls.png").string();
    const tova_test::ProgramRun run =
        tova_test::RunProgram("spriteview", {"walls", "--data", root, "--lamps", lamps, "--out", out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string("walls zoom 3 lamps ") + lamps + "\n");
    const auto image = platform::ReadPngFile(out);
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(tova_test::MatchesGolden(*image, std::string("houseview/golden/walls_lamps") + lamps + ".png"));
  }
  EXPECT_EQ(tova_test::RunProgram("spriteview", {"walls", "--data", root, "--lamps", "3", "--out", "x.png"}).code, 2);
  EXPECT_EQ(tova_test::RunProgram("spriteview", {"walls", "--data", (dir / "none").string(), "--out",
                                                 (dir / "x.png").string()}).code, 1);
}

}  // namespace
