// A wall papered with a custom wallpaper (index 31 and up, from a ".WLL"
// file) is drawn with that file's sprites. The file numbers its sprites as
// the built-in walls file does, so a view that read colours from the
// built-in file only would show built-in paper 1 in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "houseview/PatternCatalog.h"
#include "platform/PngFile.h"
#include "simulation/StarterContent.h"
#include "support/GoldenImage.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"

namespace {

using namespace tova;

// A small lot with one walled room papered with `paper`, lit by a lamp.
std::string CustomWallpaperLot(const std::string& folder, int number, int paper) {
  const std::string path = folder + "/House" + std::to_string(number) + ".lot";
  std::ofstream out(path);
  out << "lot UserData/Houses/House" << number << ".iff\n"
      << "size 16\nground 10\nmargin 1\n"
      << "box 4 4 10 9 1 " << paper << "\n"
      << "floor 4 4 9 8 12\n"
      // A lot is saved with its objects: a floor lamp in the room.
      << "object 0x4C3A1003 8 5 1 0\n";
  return path;
}

class CustomWallpaperTest : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    const std::string lots = (*dir / "lots").string();
    std::filesystem::create_directories(lots);
    std::vector<std::string> sources = {CustomWallpaperLot(lots, 31, 31), CustomWallpaperLot(lots, 32, 1),
                                        content + "Sprites/floors.sprite", content + "Sprites/Custom/stripes.sprite"};
    for (const std::string& s : tova_test::GeneratedWallSources()) sources.push_back(s);
    tova_test::CompileStarterContent(*root, sources);
  }
  platform::Image Draw(const std::string& lotName) {
    OpenLot(lotName);
    if (HasFatalFailure()) return {};
    view().SetZoom(2);
    view().Draw();
    return tova_test::ViewImage(view());
  }
};

TEST_F(CustomWallpaperTest, AWallPaperedFromAWallpaperFileShowsThatFilesPaper) {
  const platform::Image custom = Draw("House31.iff");
  ASSERT_FALSE(HasFatalFailure());
  int32_t sprite = 0;
  ASSERT_TRUE(view().LookUpWallSprite(31, 2, sprite));
  ASSERT_GT(sprite >> WallpaperCatalog::kWallFileShift, 0) << "wallpaper 31 comes from the .WLL file";
  const platform::Image builtIn = Draw("House32.iff");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(custom.pixels.size(), builtIn.pixels.size());
  // Same room, same walls: only the paper tells them apart.
  size_t differing = 0;
  for (size_t i = 0; i < custom.pixels.size(); i += 3)
    differing += custom.pixels[i] != builtIn.pixels[i] || custom.pixels[i + 1] != builtIn.pixels[i + 1] ||
                 custom.pixels[i + 2] != builtIn.pixels[i + 2];
  EXPECT_GT(differing, 2000u);
  EXPECT_TRUE(tova_test::MatchesGolden(custom, "houseview/golden/custom_wallpaper_z2.png"));
}

}  // namespace
