// The pictures artgen draws for places of the content folder: each kind's
// sheet against its golden, and every picture one the content compiler
// takes (at most 256 colours, under a name of its own).
#include <gtest/gtest.h>

#include <set>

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
      EXPECT_EQ(picture.path.rfind(".png"), picture.path.size() - 4) << picture.path;
      Rle8Picture compiled;
      ASSERT_TRUE(ReadPictureSource("%ART%/" + picture.path, compiled, error, folder.Path().string())) << error;
      EXPECT_EQ(compiled.width, picture.image.width) << picture.path;
      EXPECT_EQ(compiled.height, picture.image.height) << picture.path;
      // More than a blank: a shape on the key or a face of its own.
      EXPECT_GE(compiled.palette.size(), 2u) << picture.path;
    }
}

}  // namespace
