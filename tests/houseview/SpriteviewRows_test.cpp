// spriteview rows draws the starter house's storey rows as the house view
// composes them: the custom floor of its right room, the walls, doors and
// lamps, the fence and the pool with its coping, at two zooms and four
// rotations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "simulation/StarterContent.h"
#include "support/FixtureLots.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "tests/houseview/WallArt.h"

namespace {

// The pool's pieces come with the generated floor patterns.
std::string PoolPieces() {
  return (std::filesystem::path(tova_test::GeneratedWallSources().front()).parent_path() / "floor-patterns.sprite")
      .string();
}

TEST(SpriteviewRows, StarterHouseAtTwoZoomsAndFourRotations) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string();
  const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
  std::vector<std::string> sources = {tova_test::FixtureLotSource(1), content + "Sprites/floors.sprite",
                                      content + "Sprites/Custom/checks.sprite", content + "Sprites/Custom/slate.sprite",
                                      PoolPieces()};
  for (const std::string& s : tova_test::GeneratedWallSources()) sources.push_back(s);
  const tova_test::ProgramRun built = tova_test::CompileContent(tova_test::StarterContentArguments(root, sources));
  ASSERT_EQ(built.code, 0) << built.err;
  for (int zoom : {1, 3})
    for (int rotation = 0; rotation < 4; ++rotation) {
      const std::string name = "rows_z" + std::to_string(zoom) + "_r" + std::to_string(rotation) + ".png";
      const std::string out = (dir / name).string();
      const tova_test::ProgramRun run =
          tova_test::RunProgram("spriteview", {"rows", "--data", root, "--lot", "1", "--zoom", std::to_string(zoom),
                                               "--rotation", std::to_string(rotation), "--out", out});
      ASSERT_EQ(run.code, 0) << run.err;
      // The doors and lamps, the furniture, windows and pictures of the
      // furnished house (a tile for each part: the two beds two each), and the mailbox.
      EXPECT_EQ(run.out, "rows lot 1 level 1: 576 tiles, 33 objects\n") << name;
      const auto image = platform::ReadPngFile(out);
      ASSERT_TRUE(image.has_value()) << name;
      EXPECT_TRUE(tova_test::MatchesGolden(*image, "houseview/golden/" + name));
    }
  EXPECT_EQ(tova_test::RunProgram("spriteview", {"rows", "--data", root, "--lot", "1", "--zoom", "4", "--out",
                                                 (dir / "x.png").string()})
                .code,
            2);
  EXPECT_EQ(tova_test::RunProgram("spriteview", {"rows", "--data", root, "--lot", "42", "--out",
                                                 (dir / "x.png").string()})
                .code,
            1);
}

}  // namespace
