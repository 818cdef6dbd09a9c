// Starter objects drawn with their real sprites: the object drawer set up
// by ObjectArt draws the chair live, as the cursor's carried object and as
// a thumbnail with its floor shadow.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../simulation/FakeLot.h"
#include "../simulation/StarterContent.h"
#include "gamedata/BalloonIconGroup.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/BlendTables.h"
#include "houseview/FloorShadowMgr.h"
#include "houseview/ObjectArt.h"
#include "houseview/PalWrap.h"
#include "houseview/SpriteCache.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXCursorObject.h"
#include "simulation/cXObjectDraw.h"
#include "support/GoldenImage.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

using namespace tova;

// Draws a baked chair into a small 16-bit picture and depth buffer in memory and compares the
// result with golden images. SetUp compiles the content into a scratch folder, opens the floor and
// icon sprites, builds the floor shadow managers from the floors, and installs an art object made
// from both into the drawer. Every test starts from the same plain grey picture, so a pixel that
// is no longer grey was drawn. The tests then go through the drawer, by way of an object, the
// cursor or a thumbnail request, or query the art and drawer directly.
class ObjectArtTest : public ::testing::Test {
 protected:
  static constexpr int32_t kW = 64, kH = 64;

  void SetUp() override {
    const std::string sprites = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
    const std::string models = std::string(TOVA_SOURCE_DIR) + "/content/Bake/";
    ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(
        root, {models + "Chair.bake", sprites + "floors.sprite", sprites + "balloons.sprite"}));
    folder.Init(root + "/");
    module.SetLot(&world, &view);
    ShadowMaskTable::Init();
    floors = std::make_unique<SpriteCache>(root + "/GameData/floors");
    ASSERT_TRUE(floors->IsOpen());
    // Fills the three managers, so it must come before their raw pointers are copied into the
    // array below.
    floors->BuildFloorShadows(managers);
    icons = std::make_unique<SpriteCache>(root + "/GameData/balloons.iff");
    // The art gets plain pointers here, while the fixture's unique_ptrs keep ownership of the
    // managers.
    FloorShadowMgr* shadows[3] = {managers[0].get(), managers[1].get(), managers[2].get()};
    art = std::make_unique<ObjectArt>(icons.get(), shadows);
    art->Install(drawer);
    BuildBlendTable();
    colour.assign(kW * kH, Grey());
    // 0xFFFF marks a depth nobody has written; the live chair test looks for any other value.
    depth.assign(kW * kH, 0xFFFF);
    context.zoom = 1;
    // The target points straight into the two vectors, so they must not be resized or reassigned
    // after this line.
    context.picture = PixelTarget{colour.data(), depth.data(), kW, kH, kW, true};
  }
  void TearDown() override {
    module.Clear();
    art.reset();
  }
  // The background is kept in 565 form, the form the picture stores, so it can be compared with
  // pixels exactly.
  static uint16_t Grey() { return static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 150, 160, 170)); }
  platform::Image Picture() const {
    platform::Image image;
    image.width = kW;
    image.height = kH;
    image.channels = 3;
    for (uint16_t p : colour) {
      uint8_t r, g, b;
      cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
      image.pixels.insert(image.pixels.end(), {r, g, b});
    }
    return image;
  }
  // Counts pixels that differ from the background; a drawn pixel that happens to equal the grey is
  // missed, so the result is a lower bound.
  size_t Changed() const {
    size_t n = 0;
    for (uint16_t p : colour) n += p != Grey();
    return n;
  }
  cXObject* Placed(uint32_t guid, int x, int y) {
    cXObject* o = module.GetObjectById(module.CreateObject(folder.FindByGUID(guid)));
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value; callers must check for null themselves.
    EXPECT_NE(o, nullptr);
    if (o == nullptr) return nullptr;
    o->Place(TileLocation::At(x, y, 1).GetCenterPoint(), 1, nullptr, 0);
    return o;
  }

  tova_test::ScratchDir dir;
  // Members are initialised in the order declared: root needs dir, and the module takes the
  // folder's address.
  std::string root = (dir / "data").string();
  ObjectFolder folder;
  tova_test::FakeWorld world;
  tova_test::FakeView view;
  ObjectModule module{&folder};
  std::unique_ptr<SpriteCache> floors, icons;
  std::unique_ptr<FloorShadowMgr> managers[3];
  std::unique_ptr<ObjectArt> art;
  // The callable gives the same number at every call, so nothing drawn from it can vary between
  // runs and upset the golden images.
  ObjectDrawer drawer{[] { return 5000u; }, false};
  std::vector<uint16_t> colour, depth;
  DrawingContext context;
};

TEST_F(ObjectArtTest, TheDrawerFindsEachDefinitionsOwnSprites) {
  ObjectDefinition* chair = folder.FindByGUID(tova_test::kChair);
  ASSERT_NE(chair, nullptr);
  SpriteDraw* sprites = drawer.SpritesOf(chair);
  ASSERT_NE(sprites, nullptr);
  EXPECT_EQ(sprites->FrameCount(120), 4) << "the baked chair, one frame per turn";
  EXPECT_EQ(drawer.SpritesOf(chair), sprites) << "one drawer per file";
  EXPECT_EQ(drawer.SpritesOf(nullptr), nullptr);
  EXPECT_EQ(drawer.FloorShadows(), art.get());
  EXPECT_EQ(art->IconSprites()->FrameCount(100), 3);
}

// A thought balloon's standard icon shows a third of its frames at a time;
// an object's own picture answers for icons the icon file lacks.
TEST_F(ObjectArtTest, BalloonsFindTheFramesOfTheirIcons) {
  const int32_t heart = BalloonIconGroup(1, nullptr).GetStandardIcon(0);
  EXPECT_EQ(art->FrameCount(heart), 3);
  EXPECT_EQ(art->FrameCount(BalloonIconGroup(1, nullptr).GetStandardIcon(2)), 3);
  EXPECT_EQ(art->FrameCount(4321), 0);
  ObjectDefinition* chair = folder.FindByGUID(tova_test::kChair);
  ASSERT_NE(chair, nullptr);
  // FrameCount takes a bare number and no definition, so the test first gets the chair's icon id
  // here and then looks up that same id.
  const int32_t icon = art->DefinitionIcon(*chair);
  EXPECT_EQ(icon, 122) << "the chair's draw group names its zoom-3 sprite";
  EXPECT_EQ(art->FrameCount(icon), 4) << "not in the icon file: the chair's own file answers";
  ObjectDefinition* table = folder.FindByGUID(tova_test::kTable);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(art->DefinitionIcon(*table), 0) << "its file has no sprites";
}

TEST_F(ObjectArtTest, ALiveChairDrawsItsSprite) {
  cXObject* chair = Placed(tova_test::kChair, 3, 3);
  ASSERT_NE(chair, nullptr);
  context.originX = 32;
  // With 64 rows, an origin at row 44 leaves 44 rows above and 20 below, room for a sprite that
  // rises from its foot.
  context.originY = 44;
  const DrawnRect drawn = chair->Draw(drawer, context);
  EXPECT_FALSE(drawn.Empty());
  EXPECT_GT(Changed(), 100u);
  bool depthWritten = false;
  for (uint16_t d : depth) depthWritten |= d != 0xFFFF;
  EXPECT_TRUE(depthWritten) << "the chair's depth channel";
  EXPECT_TRUE(tova_test::MatchesGolden(Picture(), "houseview/golden/object_chair.png"));
}

TEST_F(ObjectArtTest, TheCursorShowsTheCarriedChairWhereItIs) {
  ObjectDefinitionRecord r;
  r.SetGuid(0x7E570009);
  r.SetWord(ObjectDefinitionRecord::kObjectType, 9);
  ObjectDefinition cursorDefinition(nullptr, nullptr, r, "Cursor", 0, 128);
  cXObject* chair = Placed(tova_test::kChair, 3, 3);
  ASSERT_NE(chair, nullptr);
  const int16_t id = module.AttachToCursor(chair->GetId(), &cursorDefinition, 1);
  // The cast is unchecked: it relies on AttachToCursor returning the id of the cursor object, not
  // that of the chair.
  auto* cursor = static_cast<cXCursorObject*>(module.GetObjectById(id));
  ASSERT_NE(cursor, nullptr);
  // Water under the target tile keeps the chair from being placed there, so the cursor itself has
  // to draw what it carries.
  world.water[tova_test::Key(TileLocation::At(9, 9, 1))] = true;
  cursor->Place(TileLocation::At(9, 9, 1).GetCenterPoint(), 1, nullptr, 0);
  ASSERT_FALSE(cursor->IsCarriedPlaced());
  context.originX = 32;
  context.originY = 44;
  EXPECT_FALSE(cursor->Draw(drawer, context).Empty());
  EXPECT_GT(Changed(), 100u);
  EXPECT_TRUE(tova_test::MatchesGolden(Picture(), "houseview/golden/cursor_chair.png"));
}

TEST_F(ObjectArtTest, AThumbnailLaysTheFloorShadowUnderTheChair) {
  ObjectDefinition* chair = folder.FindByGUID(tova_test::kChair);
  ASSERT_NE(chair, nullptr);
  ThumbnailRequest request;
  request.width = kW;
  request.height = kH;
  request.zoom = 1;
  request.mode = ThumbnailRequest::kWithFloorShadow;
  // Starts at 0 so that the check for 1 proves the renderer reported the zoom it used.
  int32_t zoom = 0;
  const DrawnRect drawn = RenderObjectThumbnail(*chair, request, drawer, context, &zoom);
  EXPECT_EQ(zoom, 1);
  EXPECT_FALSE(drawn.Empty());
  // Somewhere the shadow darkened the grey around the chair's feet.
  const uint16_t grey = Grey();
  // In 565 the top five bits are red and the low five blue. A pixel counts when both are below the
  // grey's, about 18 and 21 of 31: red 12 with blue 14 counts, while red 0 is left out, which
  // excludes black. Dark pixels of the chair itself can count too, so the golden image is what
  // pins down the shadow's shape.
  size_t darker = 0;
  for (uint16_t p : colour)
    if (p != grey && (p >> 11) < (grey >> 11) && (p & 31) < (grey & 31) && (p >> 11) > 0) ++darker;
  EXPECT_GT(darker, 20u);
  EXPECT_TRUE(tova_test::MatchesGolden(Picture(), "houseview/golden/thumbnail_chair.png"));
}

}  // namespace
