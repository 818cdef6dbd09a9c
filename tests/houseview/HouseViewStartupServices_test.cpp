#include "houseview/HouseViewStartupServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "houseview/RenderHour.h"
#include "houseview/PalWrap.h"
#include "resfile/IFFResFile2.h"
#include "support/CopyDataRoot.h"
#include "world/HeadlessLot.h"
#include "world/cFixedWorld.h"
#include "world/LotHouseParts.h"

namespace {

using tova::cHouseViewStartupServices;

// The terrain renderer's light preset of the middle of the day.
constexpr float kNoon = 2.0f;

std::string StartupDataRoot() { return tova_test::StarterDataRoot().string() + "/"; }

// Counts the renderer's start-up steps as the load calls them.
class CountingHouseViewStartup : public cHouseViewStartupServices {
 public:
  using cHouseViewStartupServices::cHouseViewStartupServices;
  void OpenSpriteFile(const std::string& path) override {
    ++spriteFiles;
    cHouseViewStartupServices::OpenSpriteFile(path);
  }
  tova::HouseViewer* CreateHouseViewer(int32_t width, int32_t height, tova::House& house) override {
    ++viewers;
    return cHouseViewStartupServices::CreateHouseViewer(width, height, house);
  }
  void LoadFloorsAndWalls() override {
    ++catalogueLoads;
    cHouseViewStartupServices::LoadFloorsAndWalls();
  }
  tova::cTerrain* CreateTerrain() override {
    ++terrains;
    return cHouseViewStartupServices::CreateTerrain();
  }
  int spriteFiles = 0, viewers = 0, catalogueLoads = 0, terrains = 0;
};

// The game context loaded through the services, as the game starts. The
// context goes before the services it releases through.
class HouseViewStartup : public ::testing::Test {
 protected:
  // `dataRoot`: the renderer's root; none makes services without one.
  void Load(const std::string* dataRoot) {
    services = dataRoot ? std::make_unique<CountingHouseViewStartup>(*dataRoot)
                        : std::make_unique<CountingHouseViewStartup>();
    context = std::make_unique<tova::GlobalContext>();
    context->dataRoot = StartupDataRoot();
    context->startup = services.get();
    tova::gGlobalContext = context.get();
    ASSERT_TRUE(context->LoadGameData(0, 800, 600, "", "", ""));
  }
  // Lot `name` read into the context's house, as the neighbourhood loads it.
  void ReadLot(const std::string& name) {
    IFFResFile2 file;
    ASSERT_EQ(file.Open(StartupDataRoot() + "UserData/Houses/" + name), kResOK);
    ASSERT_EQ(context->house->Load(file, nullptr), 0);
    file.Close();
  }
  void TearDown() override {
    tova::gGlobalContext = nullptr;
    context.reset();
    services.reset();
  }

  const std::string root = StartupDataRoot();
  std::unique_ptr<CountingHouseViewStartup> services;
  std::unique_ptr<tova::GlobalContext> context;
};

// One load makes each part of the renderer once; the viewer draws with the
// terrain and the catalogues the load made, over the house's world, and
// the houses record their patterns by the same catalogues.
TEST_F(HouseViewStartup, TheLoadMakesTheRendererOnceOverTheHousesWorld) {
  ASSERT_NO_FATAL_FAILURE(Load(&root));
  EXPECT_EQ(services->spriteFiles, 1);
  EXPECT_EQ(services->viewers, 1);
  EXPECT_EQ(services->catalogueLoads, 1);
  EXPECT_EQ(services->terrains, 1);

  ASSERT_NE(context->palette, nullptr);
  ASSERT_NE(context->houseViewer, nullptr);
  ASSERT_NE(context->terrain, nullptr);
  EXPECT_EQ(context->houseViewer, &services->Scene().Viewer());
  EXPECT_EQ(context->terrain, services->Scene().Terrain());
  const tova::HouseViewerParts& parts = context->houseViewer->Parts();
  cLotHouseParts* house = services->GetParts();
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(parts.world, &house->GetWorld());
  EXPECT_EQ(parts.module, &house->GetModule());
  EXPECT_EQ(parts.terrain, context->terrain);
  EXPECT_EQ(parts.patterns, &services->Catalogs());
  EXPECT_NE(parts.walls, nullptr);
  EXPECT_NE(parts.drawer, nullptr);
  EXPECT_GT(services->Catalogs().Floors().CountPatterns(), 0);
  EXPECT_GT(services->Catalogs().Wallpapers().CountPatterns(), 0);
  EXPECT_EQ(house->GetWorld().Services().patterns, &services->Catalogs());
  EXPECT_TRUE(context->houseViewer->GetLevelGrid()) << "the floorable grid shows until switched off";
}

// Each lot read into the house is drawn by the start-up's viewer, terrain
// and catalogues: nothing loads again, and the picture is the one a view
// made for that lot alone draws.
TEST_F(HouseViewStartup, ALotReadLaterIsDrawnAsAViewOfItsOwnDrawsIt) {
  ASSERT_NO_FATAL_FAILURE(Load(&root));
  const int32_t floors = services->Catalogs().Floors().CountPatterns();
  tova::HouseViewer* viewer = context->houseViewer;
  std::vector<uint16_t> picture, depth;
  for (const char* name : {"House02.iff", "House01.iff"}) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(ReadLot(name));
    std::string error;
    ASSERT_TRUE(services->Scene().OpenLot(800, 600, error)) << error;
    EXPECT_EQ(&services->Scene().Viewer(), viewer);
    EXPECT_EQ(viewer->Parts().terrain, context->terrain);
    EXPECT_EQ(viewer->GetLevel(), 1);
    // The start-up's ground follows the lot's clock, a view of its own has
    // none: both are lit as at noon.
    context->terrain->GetRenderer()->SetHour(kNoon);
    // Its background, people and rooms follow the clock's time of day: by
    // day, as a view of its own is lit.
    const tova::RenderHour day(viewer->Parts().clock, nullptr, viewer->Parts().world->Services().rooms, 12);
    viewer->Draw();
    picture = viewer->Picture();
    depth = viewer->PictureDepth();
  }
  EXPECT_EQ(services->catalogueLoads, 1);
  EXPECT_EQ(services->Catalogs().Floors().CountPatterns(), floors);
  std::set<uint16_t> colours(picture.begin(), picture.end());
  EXPECT_GT(colours.size(), 8u) << "the lot's ground, floors and walls";

  // lotview's way: a view made for House01 alone, its patterns remapped
  // from the file by catalogues of its own.
  TearDown();
  tova::HeadlessLot lot(StartupDataRoot());
  const std::string file = StartupDataRoot() + "UserData/Houses/House01.iff";
  std::string error;
  ASSERT_TRUE(lot.Load(file, error)) << error;
  tova::LotViewScene own;
  ASSERT_TRUE(own.Open(lot, file, 800, 600, error)) << error;
  own.Viewer().Parts().terrain->GetRenderer()->SetHour(kNoon);
  own.Viewer().Draw();
  EXPECT_TRUE(own.Viewer().Picture() == picture) << "colour";
  EXPECT_TRUE(own.Viewer().PictureDepth() == depth) << "depth";
}

// The headless tools load the game data without a data root for the
// renderer: nothing of it is made and the houses keep their patterns as
// read.
TEST_F(HouseViewStartup, WithoutADataRootNoRendererIsMade) {
  ASSERT_NO_FATAL_FAILURE(Load(nullptr));
  EXPECT_EQ(context->palette, nullptr);
  EXPECT_EQ(context->houseViewer, nullptr);
  EXPECT_EQ(context->terrain, nullptr);
  EXPECT_FALSE(services->Scene().HasViewer());
  EXPECT_EQ(services->Catalogs().Floors().CountPatterns(), 0);
  ASSERT_NE(services->GetParts(), nullptr);
  EXPECT_EQ(services->GetParts()->GetWorld().Services().patterns, nullptr);
  std::string error;
  EXPECT_FALSE(services->Scene().OpenLot(800, 600, error));
  EXPECT_EQ(error, "the start-up made no view");
}

// The context frees the renderer through the services in its own order:
// the viewer goes with the first part it draws with, and nothing is used
// after it went (the sanitizer build checks the accesses and the leaks).
TEST_F(HouseViewStartup, TheContextReleasesTheViewerBeforeWhatItDrawsWith) {
  ASSERT_NO_FATAL_FAILURE(Load(&root));
  ASSERT_NO_FATAL_FAILURE(ReadLot("House01.iff"));
  tova::PalWrap* palette = context->palette;
  ASSERT_NE(palette, nullptr);
  palette->AddRef();
  services->Release(tova::ContextPart::kTerrain, *context);
  EXPECT_EQ(context->terrain, nullptr);
  EXPECT_EQ(context->houseViewer, nullptr);
  EXPECT_FALSE(services->Scene().HasViewer());
  services->Release(tova::ContextPart::kPalette, *context);
  EXPECT_EQ(context->palette, nullptr);
  EXPECT_EQ(palette->RefCount(), 1) << "the context's reference went back";
  tova::PalWrap::Release(palette);
}

}  // namespace
