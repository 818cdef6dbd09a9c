// spriteview walls: the lit room of the built-in floor and wall patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/CompileContent.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "tests/houseview/WallArt.h"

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

// A data root's walls file holds the wall pieces and wallpapers: the room's
// back walls are its plain piece in its first paper, standing on the floor's
// back edges up to a storey above them.
TEST(SpriteviewWalls, DrawsTheWallPiecesOfADataRoot) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string();
  std::vector<std::string> args = {"--out", root, std::string(TOVA_SOURCE_DIR) + "/content/Sprites/floors.sprite"};
  for (const std::string& s : tova_test::GeneratedWallSources()) args.push_back(s);
  ASSERT_EQ(tova_test::CompileContent(args).code, 0);
  const std::string out = (dir / "walls.png").string();
  const tova_test::ProgramRun run =
      tova_test::RunProgram("spriteview", {"walls", "--data", root, "--lamps", "1", "--out", out});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "walls zoom 3 lamps 1\n");
  const auto image = platform::ReadPngFile(out);
  ASSERT_TRUE(image.has_value());
  // At zoom 3 the floor's back corner is (256, 236) and a storey is 232
  // pixels: the column above it is wall (not the background) from just above
  // the corner up to nearly a storey, and background at the picture's top.
  const auto background = [&](int32_t x, int32_t y) {
    const uint8_t* p = image->At(x, y);
    return p[0] < 0x30 && p[1] < 0x30 && p[2] < 0x30;
  };
  for (int32_t y = 236 - 220; y < 236 - 4; ++y) EXPECT_FALSE(background(256, y)) << "row " << y;
  EXPECT_TRUE(background(256, 0));
  EXPECT_TRUE(tova_test::MatchesGolden(*image, "houseview/golden/walls_pieces_lamps1.png"));
}

}  // namespace
