// spriteview terrain: the hilly empty plot of lot 4 with each renderer.
#include <gtest/gtest.h>

#include <string>

#include "platform/PngFile.h"
#include "simulation/StarterContent.h"
#include "support/CompileContent.h"
#include "support/FixtureLots.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "tools/contentc/LotSources.h"
#include "world/LotFile.h"
#include "world/cFixedWorld.h"

namespace {

// The middle of a large picture, so that references stay small.
platform::Image TerrainMiddle(const platform::Image& image, int32_t width, int32_t height) {
  platform::Image out;
  // Taking the smaller side means a picture already smaller than the crop keeps its full size, and
  // left and top below cannot go negative.
  out.width = std::min(width, image.width);
  out.height = std::min(height, image.height);
  out.channels = image.channels;
  // For a 2576 by 1552 picture cropped to 480 by 320 this gives left 1048 and top 616. An odd
  // remainder rounds down.
  const int32_t left = (image.width - out.width) / 2, top = (image.height - out.height) / 2;
  for (int32_t y = 0; y < out.height; ++y) {
    // The index counts channel values, not pixels: whole rows first, then columns, then times the
    // channels.
    const auto* row = &image.pixels[static_cast<size_t>(((top + y) * image.width + left) * image.channels)];
    out.pixels.insert(out.pixels.end(), row, row + out.width * image.channels);
  }
  return out;
}

// Three renderers, two zooms and two rotations make twelve pictures, each with its own reference.
// All are written to the same path, so each must be read back before the next run replaces it.
TEST(SpriteviewTerrain, DrawsLotFourWithEachRenderer) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string();
  // A fatal assertion inside the helper only returns from the helper, so this wrapper is what
  // stops the test. The lot is then compiled into the same root.
  ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(root));
  const std::string lot = tova_test::FixtureLotSource(4);
  const tova_test::ProgramRun built = tova_test::CompileContent({"--out", root, lot});
  ASSERT_EQ(built.code, 0) << built.err;
  const std::string out = (dir / "terrain.png").string();
  for (const char* renderer : {"swatch", "gouraud", "map"})
    for (const char* zoom : {"1", "3"})
      for (const char* rotation : {"0", "1"}) {
        const std::string name = std::string(renderer) + "_z" + zoom + "_r" + rotation;
        SCOPED_TRACE(name);
        const tova_test::ProgramRun run =
            tova_test::RunProgram("spriteview", {"terrain", "--data", root, "--lot", "4", "--renderer", renderer,
                                                 "--zoom", zoom, "--rotation", rotation, "--out", out});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string size = zoom[0] == '1' ? "656x400" : "2576x1552";
        EXPECT_EQ(run.out, "terrain " + std::string(renderer) + " zoom " + zoom + " rotation " + rotation + ": " +
                               size + ", tiles 324\n");
        const auto image = platform::ReadPngFile(out);
        ASSERT_TRUE(image.has_value());
        // Only zoom 3 is cropped. The zoom 1 reference holds the whole 656 by 400 picture.
        const platform::Image picture = zoom[0] == '1' ? *image : TerrainMiddle(*image, 480, 320);
        EXPECT_TRUE(tova_test::MatchesGolden(picture, "houseview/golden/terrain_" + name + ".png"));
      }
  // An unknown renderer is a bad argument and gives 2, while a well-formed request for lot 77
  // fails with 1.
  EXPECT_EQ(tova_test::RunProgram("spriteview", {"terrain", "--data", root, "--lot", "4", "--renderer", "paint",
                                                 "--out", out}).code, 2);
  EXPECT_EQ(tova_test::RunProgram("spriteview", {"terrain", "--data", root, "--lot", "77", "--renderer", "map",
                                                 "--out", out}).code, 1);
}

TEST(LotSourceTerrain, AltitudeGrassAndHighlightStatementsReachTheLayers) {
  tova_test::ScratchDir dir;
  const std::string root = dir.Path().string();
  std::string error;
  ASSERT_TRUE(CompileLot("hill.lot",
                         "lot hill.iff\nsize 8\nground 10\naltitude 4 4 8 8 12\ngrass 0 0 7 7 -20\n"
                         "grass 2 3 2 3 90\nhighlight 1 1 2 1 1\nhighlight 5 5 5 5 2\n",
                         root, error))
      << error;
  cFixedWorld world(8);
  ASSERT_EQ(LoadLotLayers(world, root + "/hill.iff", 53), 0) << "the version lot sources write";
  // Altitude is set on corners that neighbouring tiles share. Corner (4, 4) is corner[1] of tile
  // (4, 4) and corner[3] of tile (3, 3), so both read 12, while corner (3, 3) keeps the ground's
  // 10.
  EXPECT_EQ(world.Altitude().At(4, 4).corner[1], 12) << "corner (4, 4)";
  EXPECT_EQ(world.Altitude().At(3, 3).corner[1], 10);
  EXPECT_EQ(world.Altitude().At(3, 3).corner[3], 12) << "its corner (4, 4)";
  // Tile (2, 3) lies in both grass rectangles, and the later statement wins.
  EXPECT_EQ(world.Grass().At(2, 3), 90);
  EXPECT_EQ(world.Grass().At(5, 5), -20);
  // Rectangle ends are inclusive: highlight 1 1 2 1 covers tile (2, 1) but not (3, 1).
  EXPECT_EQ(world.Highlights().At(2, 1), 1);
  EXPECT_EQ(world.Highlights().At(5, 5), 2);
  EXPECT_EQ(world.Highlights().At(3, 1), 0);

  // A lot of size 8 has tiles 0 to 7 but corners 0 to 8, so 8 is a legal end for altitude and not
  // for grass or highlight. The other cases are values out of range and a rectangle with its ends
  // reversed.
  for (const char* bad : {"altitude 0 0 9 9 3", "altitude 0 0 2 2 256", "grass 0 0 8 8 1", "grass 0 0 1 1 200",
                          "altitude 3 3 2 2 1", "highlight 0 0 1 1 3", "highlight 0 0 8 0 1"}) {
    error.clear();
    EXPECT_FALSE(CompileLot("bad.lot", std::string("lot bad.iff\nsize 8\n") + bad + "\n", root, error)) << bad;
    EXPECT_NE(error.find("bad.lot:3"), std::string::npos) << error;
  }
}

}  // namespace
