/*
 * Runs sprite descriptions through the content compiler and checks the resource files, palette
 * files and messages that come out. The fixture writes small PNG files into a scratch folder;
 * Compile puts a description beside them and runs the compiler on it, and the tests then open the
 * output or search the error text. The last test also calls ParseSpriteSource directly, to check
 * its result and error string apart from the program's exit code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PngFile.h"
#include "resfile/MemResFile.h"
#include "resfile/SeqResFile.h"
#include "resfile/TypeCode.h"
#include "support/CompileContent.h"
#include "tools/contentc/SpriteSources.h"

namespace {

// Takes w * h * 4 bytes of RGBA, row by row, so 16 for a 2x2 picture. A failed ASSERT leaves only
// this helper: SetUp goes on with its next line, but GoogleTest then skips the test body. The
// macro needs the void return type.
void SpriteSourcePng(const std::filesystem::path& path, int w, int h, std::vector<uint8_t> rgba) {
  platform::Image image;
  image.width = w;
  image.height = h;
  image.channels = 4;
  image.pixels = std::move(rgba);
  ASSERT_TRUE(platform::WritePngFile(path.string(), image));
}

class SpriteSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A two-colour swatch (red, blue) and a 2x2 sprite: red, clear, blue, red.
    SpriteSourcePng(dir_ / "swatch.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    SpriteSourcePng(dir_ / "pic.png", 2, 2, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 255});
    // Green is missing from the swatch, so a frame of this picture cannot be matched to the
    // palette.
    SpriteSourcePng(dir_ / "green.png", 1, 1, {0, 255, 0, 255});
  }
  tova_test::ProgramRun Compile(const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the compiler reads the file. Each call replaces the previous description.
    std::ofstream((dir_ / "s.sprite").string()) << text;
    return tova_test::CompileContent({"--out", (dir_ / "data").string(), (dir_ / "s.sprite").string()});
  }
  tova_test::ScratchDir dir_;
};

TEST_F(SpriteSourcesTest, WritesPalettesSpritesAndThePaletteFile) {
  const auto run = Compile(
      "palettefile GameData/Test.pal swatch.png\n"
      "file GameData/test.iff\n"
      "palette 3 swatch.png\n"
      "sprite 5 502 palette=3 \"five\"\n  frame pic.png x=1 y=2\nend\n"
      "sprite2 6 1000 palette=-1\n  frame pic.png\nend\n");
  ASSERT_EQ(run.code, 0) << run.err;
  // The file has its full 768 bytes although the swatch holds just two colours.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "data/GameData/Test.pal"), 768u);
  StdResFile file;
  ASSERT_EQ(file.Open((dir_ / "data/GameData/test").string()), 0);
  for (const ResType type : {TypeCode("PALT"), TypeCode("SPR#"), TypeCode("SPR2")})
    EXPECT_EQ(file.CountResources(type), 1) << type;
}

TEST_F(SpriteSourcesTest, ReportsBadDescriptions) {
  // Each message is a fragment of the expected error. In the fifth case the missing picture is
  // named on the third line of the text, hence "s.sprite:3", counting from 1.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"file a.iff\npalette 1 swatch.png\nsprite 1 502 palette=1\n frame green.png\nend\n", "is not in the palette"},
      {"file a.iff\npalette 1 swatch.png\nsprite 1 504 palette=1\n frame pic.png\nend\n", "500, 502, 503 or 506"},
      {"file a.iff\npalette 1 swatch.png\nsprite 1 502 palette=2\n frame pic.png\nend\n", "not declared"},
      {"file a.iff\npalette 1 swatch.png\nsprite 1 502 palette=1\n frame pic.png\n", "no 'end'"},
      {"file a.iff\nsprite 1 502\n frame missing.png\nend\n", "s.sprite:3"},
      {"palette 1 swatch.png\n", "bad value for 'palette'"},
  };
  for (const auto& c : cases) {
    const auto run = Compile(c.text);
    EXPECT_EQ(run.code, 1) << c.text;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// Pictures named "%ART%/..." are read from artgen's folder, wherever --art
// stands among the arguments; without one, or leaving it, they are refused.
TEST_F(SpriteSourcesTest, ReadsPicturesArtgenDrewFromTheArtFolder) {
  // copy_file does not create folders, so this comes first. The name drawn.png exists only under
  // art, so a case that reads it cannot succeed by finding a picture beside the description.
  std::filesystem::create_directories(dir_ / "art/Sprites");
  std::filesystem::copy_file(dir_ / "swatch.png", dir_ / "art/Sprites/swatch.png");
  std::filesystem::copy_file(dir_ / "pic.png", dir_ / "art/Sprites/drawn.png");
  const std::string art = (dir_ / "art").string();
  const struct {
    const char* swatch;
    const char* picture;
    bool withArt;
    const char* message;  // empty: it compiles
  } cases[] = {
      {"%ART%/Sprites/swatch.png", "%ART%/Sprites/drawn.png", true, ""},
      {"%ART%/Sprites/swatch.png", "pic.png", true, ""},
      {"swatch.png", "%ART%/Sprites/drawn.png", false,
       "%ART%/Sprites/drawn.png: names artgen's folder, but no --art folder was given"},
      {"swatch.png", "%ART%/../pic.png", true, "%ART%/../pic.png: a picture is named relative to the description's folder"},
      {"swatch.png", "%ART%/Sprites/missing.png", true, "%ART%/Sprites/missing.png: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const std::string text = std::string("file a.iff\npalette 1 ") + c.swatch + "\nsprite 1 502 palette=1\n frame " +
                             c.picture + "\nend\n";
    // Fresh for each case, so an error left by one cannot satisfy the next.
    std::vector<ContentFile> files;
    std::vector<PaletteFileOutput> palettes;
    std::string error;
    // The text is passed in memory and s.sprite is not written until after the loop; its path
    // still tells where pic.png and swatch.png lie.
    const bool parsed =
        ParseSpriteSource((dir_ / "s.sprite").string(), text, files, palettes, error, c.withArt ? art : std::string());
    EXPECT_EQ(parsed, c.message[0] == '\0') << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The program reads --art before any description, even given after them.
  std::ofstream((dir_ / "s.sprite").string())
      << "file a.iff\npalette 1 %ART%/Sprites/swatch.png\nsprite 1 502 palette=1\n frame %ART%/Sprites/drawn.png\nend\n";
  const auto after =
      tova_test::CompileContent({"--out", (dir_ / "data").string(), (dir_ / "s.sprite").string(), "--art", art});
  EXPECT_EQ(after.code, 0) << after.err;
  StdResFile file;
  ASSERT_EQ(file.Open((dir_ / "data/a").string()), 0);
  EXPECT_EQ(file.CountResources(TypeCode("SPR#")), 1);
}

}  // namespace
