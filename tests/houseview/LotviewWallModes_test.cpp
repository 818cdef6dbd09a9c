// lotview's wall modes on the furnished starter houses: with the cutaway on
// and a person inside, the walls between the viewer and the person's room
// are cut; with the walls down, every wall and every door in one is low.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"

namespace {

class LotviewWallModes : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {content + "UserData/Houses/House01.lot", content + "UserData/Houses/House05.lot",
                                        content + "Sprites/floors.sprite", content + "Skins/adult.chr",
                                        content + "Lights/stdlight.light", content + "Lights/Lights.light"};
    tova_test::AddStarterHouseModels(sources);
    tova_test::AddGeneratedWallAndFloorSources(sources);
    tova_test::CompileStarterContent(*root, sources);
    tova_test::MakePeopleTextures(*root);
  }
};

// The middle of a picture, where the house stands when the view is centred
// on it.
platform::Image Middle(const platform::Image& image, int32_t width, int32_t height) {
  platform::Image out;
  out.width = width;
  out.height = height;
  out.channels = image.channels;
  const int32_t left = (image.width - width) / 2, top = (image.height - height) / 2;
  for (int32_t y = top; y < top + height; ++y) {
    const auto row = image.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + left) * image.channels;
    out.pixels.insert(out.pixels.end(), row, row + static_cast<std::ptrdiff_t>(width) * image.channels);
  }
  return out;
}

TEST_F(LotviewWallModes, CutawayWithAPersonInsideAndWallsDown) {
  struct House {
    int lot;
    const char* person;  // a tile of the left room
    const char* centre;
  };
  for (const House& house : {House{1, "5,6", "6,6"}, House{5, "4,7", "6,6"}})
    for (const char* walls : {"cutaway", "down"})
      for (int zoom : {2, 3})
        for (int rotation : {0, 2}) {
          const std::string name = std::string("lotview_") + walls + "_h" + std::to_string(house.lot) + "_z" +
                                   std::to_string(zoom) + "_r" + std::to_string(rotation) + ".png";
          SCOPED_TRACE(name);
          const std::string out = (*dir / name).string();
          const tova_test::ProgramRun run = tova_test::RunProgram(
              "lotview", {"--data", *root, "--lot", std::to_string(house.lot), "--zoom", std::to_string(zoom),
                          "--rotation", std::to_string(rotation), "--walls", walls, "--person", house.person,
                          "--center", house.centre, "--out", out});
          ASSERT_EQ(run.code, 0) << run.err;
          const auto image = platform::ReadPngFile(out);
          ASSERT_TRUE(image.has_value());
          EXPECT_TRUE(tova_test::MatchesGolden(Middle(*image, 560, 420), "houseview/golden/" + name));
        }
}

}  // namespace
