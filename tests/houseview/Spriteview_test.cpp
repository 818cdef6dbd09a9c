/*
 * Runs spriteview as a separate program and checks its exit code, its printed text and, where it
 * draws, the picture read back from disk. The sheet, shadows and compose tests first compile
 * sources into a data root in their own scratch directory, then pass paths in that root to the
 * program, so a failed compile stops the test before any drawing. The depth check needs no content
 * and is judged by its text alone. Across the tests, exit code 2 marks refused arguments and 1
 * marks input that is missing or malformed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/PngFile.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"

namespace {

using tova_test::ProgramRun;
using tova_test::RunProgram;

TEST(Spriteview, SheetListsTheStarterSpritesAndShadowsDrawTheZoom) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string();
  const std::string sources = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
  ASSERT_EQ(tova_test::CompileContent({"--out", root, sources + "sprites.sprite", sources + "floors.sprite"}).code, 0);

  const std::string sheet = (dir / "sheet.png").string();
  const ProgramRun listed = RunProgram("spriteview", {"sheet", "--file", root + "/GameData/sprites.iff",
                                                      "--default-palette", root + "/GameData/GlobalCLUT.pal",
                                                      "--out", sheet});
  ASSERT_EQ(listed.code, 0) << listed.err;
  // The last line totals the ones above it: five sprites, and 2 + 2 + 1 + 2 + 1 = 8 frames.
  EXPECT_EQ(listed.out,
            "SPR# 10 v500 frames 2 palette -1\n"
            "SPR# 11 v503 frames 2 palette 1\n"
            "SPR# 12 v506 frames 1 palette 2\n"
            "SPR2 20 v1000 frames 2 palette 2\n"
            "SPR2 21 v1000 frames 1 palette -1\n"
            "sprites 5 frames 8\n");
  EXPECT_TRUE(platform::ReadPngFile(sheet).has_value());

  const std::string shadows = (dir / "shadows.png").string();
  const ProgramRun drawn = RunProgram("spriteview", {"shadows", "--data", root, "--zoom", "3", "--out", shadows});
  ASSERT_EQ(drawn.code, 0) << drawn.err;
  EXPECT_EQ(drawn.out, "shadows zoom 3: 48 masks\n");
  const auto image = platform::ReadPngFile(shadows);
  ASSERT_TRUE(image.has_value());
  EXPECT_GT(image->width, 16 * 128);

  // Zoom 4 is refused as an argument, while a sheet file that does not exist is a failure of the
  // run itself.
  EXPECT_EQ(RunProgram("spriteview", {"shadows", "--data", root, "--zoom", "4", "--out", shadows}).code, 2);
  EXPECT_EQ(RunProgram("spriteview", {"sheet", "--file", (dir / "none.iff").string(), "--out", sheet}).code, 1);
}

TEST(Spriteview, SheetReportsDroppedFrames) {
  tova_test::ScratchDir dir;
  // A sprite whose second frame offset points past the end, written as raw bytes.
  std::string hex;
  const uint8_t sprite[] = {0xF4, 0x01, 0, 0, 2, 0, 0, 0, 16, 0, 0, 0, 0xFF, 0xFF, 0, 0,
                            0,    0,    0, 0, 1, 0, 1, 0, 0,  0, 4, 6, 3, 1, 7, 0, 5, 0};
  // Room for two hex digits, the space and the terminating zero that snprintf adds.
  char two[4];
  for (uint8_t b : sprite) {
    std::snprintf(two, sizeof two, "%02X ", b);
    hex += two;
  }
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the compiler reads it.
  std::ofstream((dir / "bad.res").string()) << "file bad.iff\nraw PALT 1\n 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 FF 00 00\nend\nraw SPR# 7\n"
                                            << hex << "\nend\n";
  const std::string root = (dir / "data").string();
  const auto built = tova_test::CompileContent({"--out", root, (dir / "bad.res").string()});
  ASSERT_EQ(built.code, 0) << built.err;
  const ProgramRun run =
      RunProgram("spriteview", {"sheet", "--file", root + "/bad.iff", "--out", (dir / "s.png").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  // A broken frame does not fail the run. Frames are numbered from 0, so the second one is
  // reported as frame 1, and it still counts in both frame totals. The 34 bytes are the length of
  // the array above.
  EXPECT_EQ(run.out,
            "SPR# 7 v500 frames 2 palette -1\n"
            "dropped 7 frame 1: offset 65535 lies past the end (34 bytes)\n"
            "sprites 1 frames 2\n");
}

}  // namespace

namespace {

TEST(Spriteview, ComposeDrawsAStarterSceneAndPrintsItsRectangles) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string();
  const std::string sources = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
  ASSERT_EQ(tova_test::CompileContent({"--out", root, sources + "sprites.sprite"}).code, 0);
  // The lines cover a plain sprite, one with noaa, a mirrored and shaded one that starts at a
  // negative coordinate, and number 99, which the sprite file does not hold.
  std::ofstream((dir / "scene.txt").string()) << "# a crate in front of a lamp\n"
                                                 "sprite 20 0 120 110 200\n"
                                                 "sprite 11 0 100 100 300 noaa\n"
                                                 "sprite 21 0 -10 470 400 mirror shade 0.6\n"
                                                 "sprite 99 0 5 5 5\n";
  const std::string picture = (dir / "compose.png").string();
  const ProgramRun run = RunProgram("spriteview", {"compose", "--file", root + "/GameData/sprites.iff", "--scene",
                                                   (dir / "scene.txt").string(), "--default-palette",
                                                   root + "/GameData/GlobalCLUT.pal", "--out", picture});
  ASSERT_EQ(run.code, 0) << run.err;
  // The two position numbers come out swapped: 120 110 in the scene gives a rectangle starting 110
  // 120. A rectangle may reach outside the picture, as the -10 shows. Sprite 99 still gets a line,
  // with the largest int as its lower bounds and the smallest as its upper ones, so it contains
  // nothing.
  EXPECT_EQ(run.out,
            "rect 110 120 142 136\n"
            "rect 81 90 101 110\n"
            "rect 470 -10 498 10\n"
            "rect 2147483647 2147483647 -2147483648 -2147483648\n");
  const auto image = platform::ReadPngFile(picture);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
  size_t lit = 0;
  // Counts nonzero channel values, not pixels.
  for (uint8_t v : image->pixels) lit += v != 0;
  EXPECT_GT(lit, 100u);
  // The arguments are fine here and the scene line is too short, so the code is 1 and not 2.
  std::ofstream((dir / "bad.txt").string()) << "sprite 1 2\n";
  EXPECT_EQ(RunProgram("spriteview", {"compose", "--file", root + "/GameData/sprites.iff", "--scene",
                                      (dir / "bad.txt").string(), "--out", picture})
                .code,
            1);
}

TEST(Spriteview, DepthcheckFindsThePeopleDeviceAlignedWithTheView) {
  const ProgramRun run = RunProgram("spriteview", {"depthcheck"});
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  // Twelve lines, with zoom as the outer loop, joined without newlines and without the final
  // digit, because the loop below strips both from what the program printed.
  std::string expected;
  for (int zoom = 1; zoom <= 3; ++zoom)
    for (int rotation = 0; rotation < 4; ++rotation)
      expected += "zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation) + ": corners 640 off 0, depth max ";
  // Depth gaps are 0 or 1; everything else is fixed.
  std::string seen = run.out;
  std::string stripped;
  for (size_t at = 0; at < seen.size();) {
    const size_t end = seen.find('\n', at);
    // Every line must end in a newline. Without this stop, npos + 1 would wrap to 0 and the loop
    // would start over for ever.
    ASSERT_NE(end, std::string::npos);
    const std::string line = seen.substr(at, end - at);
    // Guards back() and the shortened substr against an empty line.
    ASSERT_GE(line.size(), 2u);
    const char last = line.back();
    EXPECT_TRUE(last == '0' || last == '1') << line;
    stripped += line.substr(0, line.size() - 1);
    at = end + 1;
  }
  EXPECT_EQ(stripped, expected);
  EXPECT_EQ(RunProgram("spriteview", {"depthcheck", "--size", "10x10"}).code, 2);
}

}  // namespace
