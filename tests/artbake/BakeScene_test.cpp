// Baked objects composed by depth: a chair half behind a table and a lamp
// behind a wall, drawn through their draw groups into one z-buffered picture
// front first (so order cannot help), against the same scene baked whole as
// one model: every pixel must show the nearest surface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gamedata/DrawGroup.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/ResFileSource.h"
#include "houseview/BlendTables.h"
#include "houseview/CacheSpriteDraw.h"
#include "houseview/LightingSettings.h"
#include "houseview/SpriteCache.h"
#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/ScratchDir.h"
#include "tools/artbake/SpriteBaker.h"
#include "tools/contentc/ContentSource.h"

namespace {

using artbake::BakeModel;

struct ScenePlacement {
  const char* name;  // a starter model, or the test's wall
  int32_t tileX, tileY;
  int32_t sprites, drawGroup;
};

// Far to near along x + y: chair (0,0) behind table (1,0); lamp (0,2)
// behind the wall standing on the low-x edge of tile (1,2).
const ScenePlacement kScenePlacements[] = {
    {"Table", 1, 0, 140, 210}, {"Wall", 1, 2, 180, 230}, {"Chair", 0, 0, 120, 200}, {"Lamp", 0, 2, 160, 220}};

BakeModel SceneModel(const std::string& name) {
  BakeModel model;
  std::string error;
  if (name == "Wall") {
    model.AddBox(0, 0, 0, 0.08f, 1, 1.3f, 0xD8D0C0);
  } else {
    const std::filesystem::path path = std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "Bake" / (name + ".bake");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(artbake::ParseBakeSource(path.string(), text.str(), "", model, error)) << error;
  }
  return model;
}

class BakeScene : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = tova::gGlobalContext;
    tova::gGlobalContext = &context_;
    tova::BuildBlendTable();
    antialias_ = tova::gSpriteAntialias != 0;
    // Every object in one file, and the whole scene as one model of 2 x 3 tiles.
    ContentFile file{"Scene.iff", {}};
    BakeModel whole;
    whole.tilesX = 2;
    whole.tilesY = 3;
    whole.firstSprite = 300;
    whole.firstDrawGroup = 400;
    for (const ScenePlacement& p : kScenePlacements) {
      BakeModel model = SceneModel(p.name);
      model.firstSprite = p.sprites;
      model.firstDrawGroup = p.drawGroup;
      Add(model, p.name, file);
      for (artbake::BakePiece piece : model.pieces) {
        for (artbake::BakeVertex& v : piece.vertices) v.x += static_cast<float>(p.tileX), v.y += static_cast<float>(p.tileY);
        whole.pieces.push_back(std::move(piece));
      }
    }
    Add(whole, "Scene", file);
    std::vector<ContentFile> files{file};
    std::string error;
    ASSERT_TRUE(WriteContent(files, root_.Path().string(), error)) << error;
    cache_ = std::make_unique<tova::SpriteCache>((root_.Path() / "Scene.iff").string());
    ASSERT_TRUE(cache_->IsOpen());
  }
  void TearDown() override {
    tova::SetSpriteAntialias(antialias_);
    cache_.reset();
    tova::gGlobalContext = previous_;
  }

  static void Add(const BakeModel& model, const std::string& label, ContentFile& file) {
    std::vector<artbake::BakedResource> baked;
    std::string error;
    ASSERT_TRUE(artbake::BakeObject(model, label, baked, error)) << error;
    for (artbake::BakedResource& b : baked) {
      ContentResource r;
      char code[5] = {};
      b.type.copy(code, 4);
      r.type = TypeCode(code);
      r.id = b.id;
      r.label = b.label;
      r.bytes = std::move(b.bytes);
      file.resources.push_back(std::move(r));
    }
  }

  struct Picture {
    int32_t width, height;
    std::vector<uint16_t> colour, depth;
  };

  Picture Blank(int32_t zoom) const {
    Picture p;
    p.width = 6 * (8 << zoom);
    p.height = 12 * (4 << zoom);
    p.colour.assign(static_cast<size_t>(p.width * p.height), 0x5AEB);  // a grey-green ground
    p.depth.assign(p.colour.size(), 0xFFFF);
    return p;
  }

  // Draws the draw group's image for the zoom (turn 0) for an object
  // standing on the tile: its point is the tile's centre.
  void Draw(Picture& picture, int32_t zoom, int32_t drawGroup, int32_t tileX, int32_t tileY) {
    tova::ResFileSource source(cache_->GetFile());
    tova::DrawGroup group;
    ASSERT_EQ(group.Load(source, static_cast<int16_t>(drawGroup)), 0);
    const tova::DrawGroupImage* image = group.FindImage(0, zoom);
    ASSERT_NE(image, nullptr);
    DrawingContext context;
    context.zoom = zoom;
    context.picture.pixels = picture.colour.data();
    context.picture.depth = picture.depth.data();
    context.picture.width = picture.width;
    context.picture.height = picture.height;
    context.picture.pitch = picture.width;
    const int32_t originX = 7 * (4 << zoom), originY = 6 * (4 << zoom);
    const int32_t x = originX + (tileX - tileY) * (8 << zoom), y = originY + (tileX + tileY + 1) * (4 << zoom);
    // The object's place: every sprite of it takes that point's depth.
    context.originX = x;
    context.originY = y;
    tova::CacheSpriteDraw sprites(*cache_);
    for (const tova::DrawGroupSprite& s : image->sprites) sprites.DrawFrame(s.spriteId, s.frame, x + s.x, y + s.y, context);
  }

  Picture Objects(int32_t zoom, const char* only = nullptr) {
    Picture picture = Blank(zoom);
    for (const ScenePlacement& p : kScenePlacements)
      if (only == nullptr || std::string(only) == p.name) Draw(picture, zoom, p.drawGroup, p.tileX, p.tileY);
    return picture;
  }

  Picture Whole(int32_t zoom) {
    Picture picture = Blank(zoom);
    for (int32_t part = 0; part < 6; ++part) Draw(picture, zoom, 400 + part, part % 2, part / 2);
    return picture;
  }

  static platform::Image ToImage(const Picture& p) {
    platform::Image image;
    image.width = p.width;
    image.height = p.height;
    image.channels = 3;
    for (uint16_t c : p.colour) {
      uint8_t r, g, b;
      platform::UnpackRgb(platform::PixelLayout::Rgb565, c, r, g, b);
      image.pixels.insert(image.pixels.end(), {r, g, b});
    }
    return image;
  }

  tova::GlobalContext context_;
  tova::GlobalContext* previous_ = nullptr;
  bool antialias_ = true;
  tova_test::ScratchDir root_;
  std::unique_ptr<tova::SpriteCache> cache_;
};

TEST_F(BakeScene, EveryPixelShowsTheNearestSurface) {
  tova::SetSpriteAntialias(false);  // every pixel stores its depth
  // One step of the sprite depth scale, and one more for the rounding of
  // depths taken against different tile centres.
  const int32_t tolerance = 2 * (tova::ZBufferLookup::GetSpriteDepthTable()[128] -
                                 tova::ZBufferLookup::GetSpriteDepthTable()[127]) + 1;
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    const Picture objects = Objects(zoom), whole = Whole(zoom);
    size_t covered = 0, coverage = 0, deeper = 0;
    for (size_t i = 0; i < objects.depth.size(); ++i) {
      const bool inObjects = objects.depth[i] != 0xFFFF, inWhole = whole.depth[i] != 0xFFFF;
      covered += inWhole;
      coverage += inObjects != inWhole;
      if (inObjects && inWhole) deeper += std::abs(objects.depth[i] - whole.depth[i]) > tolerance;
    }
    EXPECT_GT(covered, 200u);
    EXPECT_EQ(coverage, 0u);
    EXPECT_EQ(deeper, 0u);
    // The chair is partly, not wholly, behind the table, the lamp behind the wall.
    for (const char* name : {"Chair", "Lamp"}) {
      const Picture alone = Objects(zoom, name);
      size_t pixels = 0, hidden = 0;
      for (size_t i = 0; i < alone.depth.size(); ++i)
        if (alone.depth[i] != 0xFFFF) {
          ++pixels;
          hidden += objects.depth[i] + tolerance < alone.depth[i];
        }
      EXPECT_GT(hidden * 10, pixels) << name;
      EXPECT_LT(hidden * 10, pixels * 9) << name;
    }
  }
}

TEST_F(BakeScene, ComposedPicturesMatchTheirGoldens) {
  tova::SetSpriteAntialias(true);
  for (int32_t zoom : {1, 3})
    EXPECT_TRUE(tova_test::MatchesGolden(ToImage(Objects(zoom)), "artbake/golden/scene_zoom" + std::to_string(zoom) + ".png"));
}

// The floor lamp's pole stands unbroken and solid from the foot to the
// shade at every zoom and turn: a part thinner than a pixel would fall
// between the pixels' centres in the small pictures and leave the shade
// floating.
TEST(BakeLamp, ThePoleIsWholeAtEveryZoomAndTurn) {
  const BakeModel lamp = SceneModel("Lamp");
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t turn = 0; turn < 4; ++turn) {
      const BakedImage image = artbake::RenderModel(lamp, zoom, turn)[0];
      const artbake::BakeProjection view(zoom);
      // The pole's axis stands over the tile's middle.
      const int32_t top = static_cast<int32_t>(std::ceil(static_cast<float>(image.anchorY) + view.stepY - 1.25f * view.rise));
      const int32_t bottom = static_cast<int32_t>(static_cast<float>(image.anchorY) + view.stepY - 0.2f * view.rise);
      int32_t missing = 0;
      for (int32_t y = top; y <= bottom; ++y) {
        bool solid = false;
        for (int32_t x = image.anchorX - 2; x <= image.anchorX + 1; ++x) {
          if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
          const size_t at = static_cast<size_t>(y * image.width + x);
          solid = solid || (image.depth[at] != 255 && image.alpha[at] >= 24);
        }
        missing += !solid;
      }
      EXPECT_LT(top, bottom) << "zoom " << zoom;
      EXPECT_EQ(missing, 0) << "zoom " << zoom << " turn " << turn << " rows " << top << ".." << bottom;
    }
}

}  // namespace
