// The pictures artgen draws for places of the content folder: each kind's
// sheet against its golden, every interface picture one the content
// compiler takes (at most 256 colours, under a name of its own), and the
// sprite descriptions' pictures where the descriptions look for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/CompileContent.h"
#include "support/GoldenImage.h"
#include "support/ScratchDir.h"
#include "tools/artgen/ContentPictures.h"
#include "tools/contentc/PictureSources.h"

namespace {

TEST(ArtgenContentPictures, EachKindsSheetMatchesItsGolden) {
  for (const artgen::ContentPictureGroup& group : artgen::ContentPictureGroups())
    EXPECT_TRUE(tova_test::MatchesGolden(artgen::ContentPictureSheet(group.name),
                                         "artbake/golden/artgen_content_" + group.name + ".png"))
        << group.name;
  EXPECT_EQ(artgen::ContentPictureSheet("no such kind").width, 0);
}

TEST(ArtgenContentPictures, EveryPictureCompilesUnderItsOwnName) {
  tova_test::ScratchDir folder;
  std::string error;
  ASSERT_TRUE(artgen::WriteContentPictures(folder.Path().string(), error)) << error;
  std::set<std::string> paths;
  for (const artgen::ContentPictureGroup& group : artgen::ContentPictureGroups())
    for (const artgen::ContentPicture& picture : group.draw()) {
      EXPECT_TRUE(paths.insert(picture.path).second) << picture.path << " is drawn twice";
      if (!group.compiled) continue;
      EXPECT_EQ(picture.path.rfind(".png"), picture.path.size() - 4) << picture.path;
      Rle8Picture compiled;
      ASSERT_TRUE(ReadPictureSource("%ART%/Content/" + picture.path, compiled, error, folder.Path().string())) << error;
      EXPECT_EQ(compiled.width, picture.image.width) << picture.path;
      EXPECT_EQ(compiled.height, picture.image.height) << picture.path;
      // More than a blank: a shape on the key or a face of its own.
      EXPECT_GE(compiled.palette.size(), 2u) << picture.path;
    }
}

// The checked-in sprite descriptions name their pictures in artgen's
// folder: each compiles against what artgen draws, and artgen draws nothing
// that none of them names.
TEST(ArtgenContentPictures, TheSpriteDescriptionsFindEveryPictureTheyName) {
  tova_test::ScratchDir art;
  std::string error;
  ASSERT_TRUE(artgen::WriteContentPictures(art.Path().string(), error)) << error;
  std::string named;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(TOVA_SOURCE_DIR) / "content/Sprites")) {
    if (e.path().extension() != ".sprite") continue;
    tova_test::ScratchDir root;
    const tova_test::ProgramRun run =
        tova_test::CompileContent({"--out", root.Path().string(), "--art", art.Path().string(), e.path().string()});
    EXPECT_EQ(run.code, 0) << e.path() << ": " << run.err;
    named += tova_test::ReadBytes(e.path());
  }
  for (const artgen::ContentPictureGroup& group : artgen::ContentPictureGroups())
    for (const artgen::ContentPicture& picture : group.draw())
      if (!group.compiled) EXPECT_NE(named.find("%ART%/" + picture.path), std::string::npos) << picture.path;
}

}  // namespace
