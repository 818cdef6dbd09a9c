// The rooms' lamps reach the lighting rig: a lamp the rooms find in the
// person's room is placed at the rig's distances, a lamp in another room is
// not, and a lamp of the starter house lights the person drawn beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "character/Light.h"
#include "gamedata/House.h"
#include "gamedata/RoomManager.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "houseview/LightingRig.h"
#include "houseview/LightingRigRooms.h"
#include "houseview/LotViewScene.h"
#include "simulation/WorldVectors.h"
#include "simulation/people/cXPerson.h"
#include "simulation/StarterContent.h"
#include "support/ScratchDir.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

constexpr uint32_t kRigRoomsLampGuid = 0x4C3A1003;

// Two rooms side by side along x: A holds tiles x 2-11, B tiles x 12-19,
// both y 2-5.
const char kRigRoomsLot[] =
    "lot UserData/Houses/House09.iff\n"
    "size 24\n"
    "ground 10\n"
    "margin 1\n"
    "wall 2 2 20 2 1 4\n"
    "wall 2 6 20 6 1 4\n"
    "wall 2 2 2 6 1 4\n"
    "wall 20 2 20 6 1 4\n"
    "wall 12 2 12 6 1 4\n"
    "floor 2 2 19 5 12\n"
    "house Two rooms\n";

class LightingRigRoomsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new tova_test::ScratchDir;
    root = new std::string((*dir / "data").string() + "/");
    const std::string lot = (*dir / "House09.lot").string();
    std::ofstream(lot) << kRigRoomsLot;
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    tova_test::CompileStarterContent(
        *root, {lot, content + "UserData/Houses/House01.lot", content + "Sprites/floors.sprite",
                content + "Sprites/walls.sprite", content + "Skins/adult.chr", content + "Lights/stdlight.light",
                content + "Lights/Lights.light"});
  }
  static void TearDownTestSuite() {
    delete root;
    delete dir;
  }
  void TearDown() override {
    scene.reset();
    lot.reset();
    people.reset();
    library.reset();
  }
  // The lot with the rig's lights, loaded; the rooms not yet found.
  void Open(int32_t number) {
    library = std::make_unique<CharacterLibrary>();
    library->LoadDataRoot(*root);
    people = std::make_unique<HouseViewPeople>(*root, 800, 600);
    ASSERT_TRUE(people->IsReady());
    ASSERT_NE(people->Rig(), nullptr);
    people->Serve(*library);
    lot = std::make_unique<HeadlessLot>(*root);
    ASSERT_TRUE(lot->UseCharacterLibrary(*library));
    lot->GetHouse().SetLights(people->Rig());
    std::string error;
    ASSERT_TRUE(lot->Load(File(number), error)) << error;
  }
  static std::string File(int32_t number) {
    return *root + "UserData/Houses/House0" + std::to_string(number) + ".iff";
  }
  // The rig placed round the centre of a tile, in the unturned frame.
  void PlaceAt(int32_t x, int32_t y) {
    LightingRig& rig = *people->Rig();
    const FinePoint fine{x * 16 + 8, y * 16 + 8};
    const float centre[3] = {static_cast<float>(fine.x) * kFineToWorld,
                             PixelsToAltitude(lot->Parts().GetWorld().GetAltitudeAt(fine) * 3),
                             static_cast<float>(fine.y) * kFineToWorld};
    rig.SetDeviceTransform(kIdentityTransform);
    rig.SetPosition(centre, 1);
    rig.Place();
  }
  // The tiles (x) of the lamps the last placement used, with intensities.
  std::vector<std::pair<int32_t, float>> PlacedLamps() const {
    std::vector<std::pair<int32_t, float>> out;
    for (const auto& lamp : people->Rig()->PlacedLamps())
      out.emplace_back(static_cast<int32_t>(std::floor(lamp->GetLight()->Position().x / 3)),
                       lamp->GetLight()->Intensity());
    std::sort(out.begin(), out.end());
    return out;
  }

  static tova_test::ScratchDir* dir;
  static std::string* root;
  std::unique_ptr<CharacterLibrary> library;
  std::unique_ptr<HouseViewPeople> people;
  std::unique_ptr<HeadlessLot> lot;
  std::unique_ptr<LotViewScene> scene;
};

tova_test::ScratchDir* LightingRigRoomsTest::dir = nullptr;
std::string* LightingRigRoomsTest::root = nullptr;

TEST_F(LightingRigRoomsTest, OnlyTheLampsOfTheRoomAtTheirDistancesReachTheRig) {
  ASSERT_NO_FATAL_FAILURE(Open(9));
  std::string error;
  // Room A: lamps on x 3 and 9; room B: one on x 14; all on row 4.
  for (int32_t x : {3, 9, 14}) ASSERT_NE(lot->AddObject(kRigRoomsLampGuid, x, 4, 1, error), nullptr) << error;
  lot->FindRooms();
  // A lamp stands 5 altitude units above the ground: 3.06 units, 9.375 squared.
  const float raised = 9.375f;
  struct Case {
    int32_t x;
    std::vector<std::pair<int32_t, float>> lamps;
  };
  const Case cases[] = {
      // One tile (3 units) from the lamp on 9; the one on 3 is 21 units away.
      {10, {{9, 1.0f}}},
      // 15 units from the lamp on 3 lies just past full strength.
      {8, {{3, LightingRig::LampIntensity(225 + raised)}, {9, 1.0f}}},
      // Next to the wall: the lamp on 14 is near but in the other room.
      {11, {{9, 1.0f}}},
      {13, {{14, 1.0f}}},
      // 18 units from 3: still within reach, faint.
      {9, {{3, LightingRig::LampIntensity(18 * 18 + raised)}, {9, 1.0f}}},
      // Against the far wall: 21 units from 9 are out of reach.
      {2, {{3, 1.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("person on x " + std::to_string(c.x));
    PlaceAt(c.x, 4);
    const auto placed = PlacedLamps();
    ASSERT_EQ(placed.size(), c.lamps.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].first, c.lamps[i].first);
      EXPECT_NEAR(placed[i].second, c.lamps[i].second, 1e-4f);
    }
  }
}

TEST_F(LightingRigRoomsTest, RoomsMadeBeforeTheLightsTakeThemAtTheirNextScoring) {
  ASSERT_NO_FATAL_FAILURE(Open(9));
  lot->GetHouse().SetLights(nullptr);
  std::string error;
  ASSERT_NE(lot->AddObject(kRigRoomsLampGuid, 9, 4, 1, error), nullptr) << error;
  lot->FindRooms();
  PlaceAt(10, 4);
  EXPECT_TRUE(PlacedLamps().empty());
  lot->GetHouse().SetLights(people->Rig());
  lot->GetHouse().Rooms()->UpdateChangedRooms();
  PlaceAt(10, 4);
  ASSERT_EQ(PlacedLamps().size(), 1u);
  EXPECT_EQ(PlacedLamps()[0].first, 9);
}

// The starter house's lamp in the left room lights a person standing by it:
// the drawn person is brighter than without the rooms' lights.
TEST_F(LightingRigRoomsTest, TheStarterLampLightsThePersonBesideIt) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  lot->FindRooms();
  std::string error;
  cXPerson* person = lot->AddPerson(6, 4, 1, error);
  ASSERT_NE(person, nullptr) << error;
  scene = std::make_unique<LotViewScene>();
  ASSERT_TRUE(scene->Open(*lot, File(1), 800, 600, error)) << error;
  HouseViewer& view = scene->Viewer();
  view.SetPeople(people.get());
  view.Switches().walls = false;
  view.SetTimeOfDay(2);
  view.SetZoom(3);
  // The person's tile towards the middle, as far as the scroll's bounds let it.
  const TileLocation tile = view.GetWorld()->WorldToView(TileLocation::FromFine(person->GetPosition(), 1));
  const ScreenPoint at = view.TileToScreen(tile);
  view.SetScroll(view.ScrollX() + 400 - at.x, view.ScrollY() + 250 - at.y, true);
  view.InvalidateAll();
  view.Draw();
  ASSERT_FALSE(people->Rig()->PlacedLamps().empty());
  const std::vector<uint16_t> lit = view.Picture();

  lot->GetHouse().SetLights(nullptr);
  lot->GetHouse().Rooms()->UpdateChangedRooms();
  view.InvalidateAll();
  view.Draw();
  EXPECT_TRUE(people->Rig()->PlacedLamps().empty());
  const std::vector<uint16_t>& dark = view.Picture();
  ASSERT_EQ(lit.size(), dark.size());
  // The person changes, and nearly everywhere it is lighter (the pose may
  // move a little between the two frames).
  int64_t lighter = 0, darker = 0;
  for (size_t i = 0; i < lit.size(); ++i) {
    const int32_t litSum = (lit[i] >> 11) + ((lit[i] >> 5) & 63) / 2 + (lit[i] & 31);
    const int32_t darkSum = (dark[i] >> 11) + ((dark[i] >> 5) & 63) / 2 + (dark[i] & 31);
    if (litSum > darkSum) ++lighter;
    if (litSum < darkSum) ++darker;
  }
  EXPECT_GT(lighter, 100);
  EXPECT_GT(lighter, darker * 5);
}

}  // namespace
