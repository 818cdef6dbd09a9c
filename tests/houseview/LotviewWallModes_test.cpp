// lotview's wall modes on the furnished starter houses: with the cutaway on
// and a person inside, the walls between the viewer and the person's room
// are cut; with the walls down, every wall and every door in one is low.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "houseview/HouseViewPeople.h"
#include "platform/PngFile.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "support/FixtureLots.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/cFixedWorld.h"

namespace {

class LotviewWallModes : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {tova_test::FixtureLotSource(1), tova_test::FixtureLotSource(3),
                                        tova_test::FixtureLotSource(5),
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
                          "--center", house.centre, "--shadows", "off", "--out", out});
          ASSERT_EQ(run.code, 0) << run.err;
          const auto image = platform::ReadPngFile(out);
          ASSERT_TRUE(image.has_value());
          EXPECT_TRUE(tova_test::MatchesGolden(Middle(*image, 560, 420), "houseview/golden/" + name));
        }
}

// The two-storey House03 at every turn, its ground storey: the walls before
// the person's room (the big room with the fireplace) are cut and the
// person stands whole.
TEST_F(LotviewWallModes, CutawayInTheTwoStoreyHouseAtEveryTurn) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    const std::string name = "lotview_cutaway_h3_z2_r" + std::to_string(rotation) + ".png";
    SCOPED_TRACE(name);
    const std::string out = (*dir / name).string();
    const tova_test::ProgramRun run = tova_test::RunProgram(
        "lotview", {"--data", *root, "--lot", "3", "--zoom", "2", "--rotation", std::to_string(rotation), "--walls",
                    "cutaway", "--person", "6,8", "--center", "6,8", "--shadows", "off", "--out", out});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto image = platform::ReadPngFile(out);
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(tova_test::MatchesGolden(Middle(*image, 560, 420), "houseview/golden/" + name));
  }
}

// The furniture lays soft shadows on the floor under it: the same view as
// lotview_down_h1_z3_r0 (drawn without them) differs only by darker floor
// pixels, around the pieces' feet.
TEST_F(LotviewWallModes, FurnitureLaysFloorShadows) {
  const auto draw = [&](const char* shadows, const std::string& name) {
    const std::string out = (*dir / name).string();
    const tova_test::ProgramRun run = tova_test::RunProgram(
        "lotview", {"--data", *root, "--lot", "1", "--zoom", "3", "--walls", "down", "--person", "5,6", "--center",
                    "6,6", "--shadows", shadows, "--out", out});
    EXPECT_EQ(run.code, 0) << run.err;
    return platform::ReadPngFile(out);
  };
  const auto with = draw("on", "with.png"), without = draw("off", "without.png");
  ASSERT_TRUE(with.has_value() && without.has_value());
  int32_t darker = 0, lighter = 0;
  for (size_t i = 0; i + 2 < with->pixels.size(); i += 3) {
    // Red and green: the shade tables give blue a step back at every level.
    const int a = with->pixels[i] + with->pixels[i + 1];
    const int b = without->pixels[i] + without->pixels[i + 1];
    darker += a < b;
    lighter += a > b;
  }
  EXPECT_GT(darker, 2000) << "the shadows show round the furniture's feet";
  EXPECT_EQ(lighter, 0);
  EXPECT_TRUE(tova_test::MatchesGolden(Middle(*with, 560, 420), "houseview/golden/lotview_shadows_h1_z3_r0.png"));
  EXPECT_TRUE(tova_test::MatchesGolden(Middle(*without, 560, 420), "houseview/golden/lotview_down_h1_z3_r0.png"));
}

// A quarter turn either way: the walls before the person's room are cut as
// at the half turns.
TEST_F(LotviewWallModes, CutawayWithAPersonInsideAtTheQuarterTurns) {
  for (const char* lot : {"1", "5"})
    for (int rotation : {1, 3}) {
      const std::string name = std::string("lotview_cutaway_h") + lot + "_z2_r" + std::to_string(rotation) + ".png";
      SCOPED_TRACE(name);
      const std::string out = (*dir / name).string();
      const tova_test::ProgramRun run =
          tova_test::RunProgram("lotview", {"--data", *root, "--lot", lot, "--zoom", "2", "--rotation",
                                            std::to_string(rotation), "--walls", "cutaway", "--person",
                                            lot[0] == '1' ? "5,6" : "4,7", "--center", "6,6", "--shadows", "off",
                                            "--out", out});
      ASSERT_EQ(run.code, 0) << run.err;
      const auto image = platform::ReadPngFile(out);
      ASSERT_TRUE(image.has_value());
      EXPECT_TRUE(tova_test::MatchesGolden(Middle(*image, 560, 420), "houseview/golden/" + name));
    }
}

// A grown person stands about as tall as a door: the adult's skeleton
// under the people device's projection reaches the height of the doorway it
// walks through, at every zoom. House05's person stands outside, beside the
// front door, with nothing in front of either.
TEST_F(LotviewWallModes, AStandingAdultIsAboutAsTallAsADoor) {
  tova::CharacterLibrary library;
  library.LoadDataRoot(*root + "/");
  tova::HouseViewPeople people(*root + "/", 800, 600);
  ASSERT_TRUE(people.IsReady());
  people.Serve(library);
  ASSERT_NO_FATAL_FAILURE(OpenLot("House05.iff"));
  ASSERT_TRUE(lot->UseCharacterLibrary(library));
  std::string error;
  ASSERT_NE(lot->AddPerson(6, 11, 1, error), nullptr) << error;
  view().SetPeople(&people);
  const auto frame = [this](bool persons) {
    view().Switches().people = persons;
    view().InvalidateAll();
    view().Draw();
    return view().Picture();
  };
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    view().SetZoom(zoom);
    view().CenterOn(tova::TileLocation::At(5, 10, 1).GetCenterPoint(), 1);
    const std::vector<uint16_t> without = frame(false), with = frame(true);
    int32_t top = view().Height(), bottom = -1;
    for (int32_t y = 0; y < view().Height(); ++y)
      for (int32_t x = 0; x < view().Width(); ++x) {
        const size_t i = static_cast<size_t>(y * view().Width() + x);
        if (with[i] == without[i]) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    ASSERT_GE(bottom, top) << "the person was drawn";
    int32_t door = 0;
    for (tova::cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext()) {
      const tova::TileLocation tile = tova::TileLocation::FromFine(o->GetPosition(), 1);
      if (o->GetPosition().x < 0 || !o->IsWallObject() || tile.x != 5 || tile.y < 8) continue;
      door = std::max(door, o->ScreenRectangle().bottom - o->ScreenRectangle().top);
    }
    ASSERT_GT(door, 0) << "the front door was drawn";
    const double ratio = static_cast<double>(bottom - top + 1) / door;
    EXPECT_GT(ratio, 0.75) << "person " << bottom - top + 1 << " px, door " << door << " px";
    EXPECT_LT(ratio, 1.1) << "person " << bottom - top + 1 << " px, door " << door << " px";
  }
}

}  // namespace
