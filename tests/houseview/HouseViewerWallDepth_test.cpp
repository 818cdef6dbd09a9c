// An upright wall and the people around it: a wall's pixels are as near as
// the height they stand at, so of a person behind a wall exactly what the
// wall covers is hidden, and a person in front of a wall is drawn whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "simulation/StarterContent.h"
#include "simulation/people/cXPerson.h"
#include "support/ScratchDir.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/HeadlessLot.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class HouseViewerWallDepth : public tova_test::HouseLotWithPersonTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    // A plain wall along x at y = 6: the upper-right edge of the tiles (x, 6),
    // the lower-left edge of the tiles (x, 5); raised ground, as the houses
    // stand on.
    tova_test::WriteBytes(*dir / "House07.lot",
                         "lot UserData/Houses/House07.iff\nsize 12\nground 10\nmargin 1\n"
                         "wall 2 6 10 6 1 0\nhouse a wall and a person\n");
    // The same on flat ground.
    tova_test::WriteBytes(*dir / "House08.lot",
                         "lot UserData/Houses/House08.iff\nsize 12\nground 0\nmargin 1\n"
                         "wall 2 6 10 6 1 0\nhouse a wall and a person on flat ground\n");
    std::vector<std::string> sources = {(*dir / "House07.lot").string(), (*dir / "House08.lot").string(),
                                        content + "Sprites/floors.sprite",
                                        content + "Skins/adult.chr", content + "Lights/stdlight.light",
                                        content + "Lights/Lights.light"};
    for (const std::string& s : tova_test::GeneratedWallSources()) sources.push_back(s);
    tova_test::CompileStarterContent(*root, sources);
    tova_test::MakePeopleTextures(*root);
  }
  // The wall lot (raised ground) unless another is named.
  void OpenWithPerson(int32_t x, int32_t y, const std::string& house = "House07") {
    HouseLotWithPersonTest::OpenWithPerson(x, y, house);
  }
  std::vector<uint16_t> Frame(bool walls, bool persons, bool ground = true) {
    view().Switches().terrain = ground;
    view().Switches().floors = ground;
    view().Switches().walls = walls;
    view().Switches().people = persons;
    view().InvalidateAll();
    view().Draw();
    return view().Picture();
  }

};

// What the four frames of a view show of the person and the wall.
struct WallDepthCount {
  int person = 0;         // pixels the person changes without the walls
  int personWalled = 0;   // ... with the walls
  int coveredShown = 0;   // wall pixels the person changes
  int openDiffers = 0;    // pixels off the wall where the person looks other than without the walls
  int personUnderWall = 0;  // person pixels the wall stands on
  int personChanged = 0;    // person pixels that look other than without the walls
};

WallDepthCount CountWallDepth(const std::vector<uint16_t>& ground, const std::vector<uint16_t>& groundPerson,
                              const std::vector<uint16_t>& walls, const std::vector<uint16_t>& wallsPerson) {
  WallDepthCount c;
  for (size_t i = 0; i < ground.size(); ++i) {
    const bool wall = walls[i] != ground[i];
    const bool person = groundPerson[i] != ground[i];
    c.person += person;
    c.personWalled += wallsPerson[i] != walls[i];
    c.personUnderWall += person && wall;
    c.personChanged += person && wallsPerson[i] != groundPerson[i];
    if (wall)
      c.coveredShown += wallsPerson[i] != walls[i];
    else
      c.openDiffers += wallsPerson[i] != groundPerson[i];
  }
  return c;
}

TEST_F(HouseViewerWallDepth, AWallHidesWhatItCoversOfAPersonBehindItAndNothingOfOneInFront) {
  for (const int32_t row : {5, 6}) {
    SCOPED_TRACE("person on row " + std::to_string(row));
    ASSERT_NO_FATAL_FAILURE(OpenWithPerson(6, row));
    bool sawBehind = false, sawInFront = false;
    for (int32_t zoom = 1; zoom <= 3; ++zoom)
      for (int32_t rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
        view().SetZoom(zoom);
        view().SetRotation(rotation);
        const TileLocation mine = view().GetWorld()->WorldToView(TileLocation::At(6, row, 1));
        const TileLocation across = view().GetWorld()->WorldToView(TileLocation::At(6, row == 5 ? 6 : 5, 1));
        view().CenterOn(TileLocation::At(6, row, 1).GetCenterPoint(), 1);
        // Of two tiles across a wall the nearer is the lower on screen.
        const bool wallInFront = view().TileToScreen(across).y > view().TileToScreen(mine).y;
        const std::vector<uint16_t> ground = Frame(false, false), groundPerson = Frame(false, true);
        const std::vector<uint16_t> walls = Frame(true, false), wallsPerson = Frame(true, true);
        const WallDepthCount c = CountWallDepth(ground, groundPerson, walls, wallsPerson);
        ASSERT_GT(c.person, 20) << "the person was drawn";
        // Off the wall the person looks as it does with no walls at all.
        EXPECT_EQ(c.openDiffers, 0);
        if (wallInFront) {
          sawBehind = true;
          ASSERT_GT(c.personUnderWall, c.person / 2) << "the wall stands in front of most of the person";
          EXPECT_EQ(c.coveredShown, 0) << "of " << c.personUnderWall << " person pixels under the wall";
          EXPECT_LT(c.personWalled, c.person / 4);
        } else {
          sawInFront = true;
          EXPECT_EQ(c.personChanged, 0) << "of " << c.person << " pixels, a wall behind a person hides these";
          EXPECT_GT(c.personUnderWall, 0) << "the wall stands behind the person on screen";
        }
      }
    EXPECT_TRUE(sawBehind && sawInFront) << "each side of the wall was seen from both sides";
  }
}

// The ground a person stands on is as far as the person's feet: on flat
// ground the terrain hides nothing of a person standing on it.
TEST_F(HouseViewerWallDepth, APersonOnFlatGroundIsDrawnWhole) {
  ASSERT_NO_FATAL_FAILURE(OpenWithPerson(6, 3, "House08"));
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    view().SetZoom(zoom);
    view().SetRotation(0);
    view().CenterOn(TileLocation::At(6, 3, 1).GetCenterPoint(), 1);
    const std::vector<uint16_t> bare = Frame(false, false, false), barePerson = Frame(false, true, false);
    const std::vector<uint16_t> ground = Frame(false, false), groundPerson = Frame(false, true);
    int drawn = 0, hidden = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
      if (barePerson[i] == bare[i]) continue;
      ++drawn;
      hidden += groundPerson[i] == ground[i];
    }
    ASSERT_GT(drawn, 20) << "the person was drawn";
    // A pixel may match the grass by colour; a hidden row of feet would be
    // a whole band.
    EXPECT_LT(hidden, drawn / 50 + 1) << "of " << drawn << " person pixels";
  }
}

}  // namespace
