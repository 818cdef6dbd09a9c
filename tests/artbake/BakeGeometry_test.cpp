// The baker's projection against the floor: a flat one-tile box covers the
// floor diamond of its zoom to the pixel, its anchor at the diamond's top
// corner, and turning a model by a quarter turn gives the next turn's image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/ScratchDir.h"
#include "tools/artbake/BakeModel.h"
#include "tools/artbake/SpriteBaker.h"
#include "tools/artgen/SpritePictures.h"

namespace {

using artbake::BakedImage;
using artbake::BakeModel;

BakeModel FlatTile() {
  BakeModel model;
  model.AddBox(0, 0, 0, 1, 1, 0, 0x808080);
  return model;
}

// The mask of the starter floor diamond of a zoom (its pixels with alpha).
std::vector<bool> FloorMask(int32_t zoom, int32_t& width, int32_t& height) {
  const platform::Image image = artgen::FloorDiamond(zoom);
  width = image.width;
  height = image.height;
  std::vector<bool> mask;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) mask.push_back(image.channels == 4 && image.At(x, y)[3] != 0);
  return mask;
}

// Lays the baked picture over the floor picture of its zoom by its anchor
// (the floor's top corner is at (width / 2, 0)) and counts the pixels the two
// do not share, and the baked picture's pixels.
struct DiamondFit {
  int32_t differing = 0, covered = 0, floorPixels = 0;
};
DiamondFit FitToFloorDiamond(const BakedImage& image, int32_t zoom) {
  int32_t width = 0, height = 0;
  const std::vector<bool> floor = FloorMask(zoom, width, height);
  DiamondFit fit;
  fit.floorPixels = width * height / 2;
  for (int32_t y = -4; y < height + 4; ++y)
    for (int32_t x = -4; x < width + 4; ++x) {
      const bool inFloor = x >= 0 && y >= 0 && x < width && y < height && floor[static_cast<size_t>(y * width + x)];
      const int32_t bx = x - width / 2 + image.anchorX, by = y + image.anchorY;
      const bool inBake = bx >= 0 && by >= 0 && bx < image.width && by < image.height &&
                          image.depth[static_cast<size_t>(by * image.width + bx)] != 255;
      fit.differing += inFloor != inBake;
      fit.covered += inBake;
    }
  return fit;
}

TEST(BakeGeometry, FlatTileCoincidesWithTheFloorDiamond) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    int32_t width = 0, height = 0;
    FloorMask(zoom, width, height);
    ASSERT_EQ(width, 16 << zoom);
    for (int32_t turn = 0; turn < 4; ++turn) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " turn " + std::to_string(turn));
      const std::vector<BakedImage> images = artbake::RenderModel(FlatTile(), zoom, turn);
      ASSERT_EQ(images.size(), 1u);
      const DiamondFit fit = FitToFloorDiamond(images[0], zoom);
      EXPECT_EQ(fit.differing, 0);
      EXPECT_EQ(fit.covered, fit.floorPixels);
    }
  }
}

struct PlacedMeshCase {
  const char* what;
  const char* mesh;     // a flat square in the text mesh form (its y is up)
  const char* options;  // how the bake line places it
};

TEST(BakeGeometry, ATexturedMeshLiesWhereItsPlacementPutsItAndShowsItsTexture) {
  // A texture whose left half (u < 0.5) is red and right half blue, so the
  // lot's low x shows red and its high x blue.
  tova_test::ScratchDir dir;
  platform::Image texture;
  texture.width = 8;
  texture.height = 8;
  texture.channels = 3;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      texture.pixels.insert(texture.pixels.end(), {uint8_t(x < 4 ? 220 : 20), uint8_t(20), uint8_t(x < 4 ? 20 : 220)});
  std::string error;
  ASSERT_TRUE(platform::WritePngFile((dir / "halves.png").string(), texture, &error)) << error;
  const std::string uv = "t 0 0\nt 1 0\nt 1 1\nt 0 1\nf 0 0 3 3 2 2\nf 0 0 2 2 1 1\n";
  const PlacedMeshCase cases[] = {
      {"unit square", "p 0 0 0\np 1 0 0\np 1 0 1\np 0 0 1\n", ""},
      {"square of 2 halved", "p 0 0 0\np 2 0 0\np 2 0 2\np 0 0 2\n", " scale=0.5"},
      {"square moved onto the tile", "p -1 0 -2\np 0 0 -2\np 0 0 -1\np -1 0 -1\n", " at=1,2,0"},
      {"raised square lowered", "p 0 1 0\np 1 1 0\np 1 1 1\np 0 1 1\n", " at=0,0,-1"},
  };
  for (const PlacedMeshCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir / "square.msh", std::ios::trunc) << c.mesh << uv;
    BakeModel model;
    ASSERT_TRUE(artbake::ParseBakeSource(
        "t.bake", std::string("file A.iff\nsprites 1\ndrawgroups 1\nfootprint 1 1\nmesh square.msh texture=halves.png") +
                      c.options + "\n",
        dir.Path().string(), model, error))
        << error;
    ASSERT_EQ(model.TriangleCount(), 2u);
    for (int32_t turn = 0; turn < 4; ++turn) {
      SCOPED_TRACE("turn " + std::to_string(turn));
      const BakedImage image = artbake::RenderModel(model, 3, turn)[0];
      const DiamondFit fit = FitToFloorDiamond(image, 3);
      EXPECT_EQ(fit.differing, 0);
      // The lot points (0.25, 0.5) and (0.75, 0.5), turned with the model
      // about the tile's centre, on screen from the top corner.
      const auto pixel = [&](float x, float y) {
        for (int32_t t = 0; t < turn; ++t) {
          const float turnedX = 1 - y;
          y = x;
          x = turnedX;
        }
        const int32_t px = image.anchorX + static_cast<int32_t>(std::lround((x - y) * 64));
        const int32_t py = image.anchorY + static_cast<int32_t>(std::lround((x + y) * 32));
        return image.colour[static_cast<size_t>(py * image.width + px)];
      };
      const uint32_t low = pixel(0.25f, 0.5f), high = pixel(0.75f, 0.5f);
      EXPECT_GT((low >> 16) & 0xFF, (low & 0xFF) * 3) << std::hex << low;
      EXPECT_GT(high & 0xFF, ((high >> 16) & 0xFF) * 3) << std::hex << high;
    }
  }
}

TEST(BakeGeometry, FlatTileDepthRunsFromTheTopCornerToTheNearCorner) {
  // On the floor, depth is the view's ground depth: deepest at the top
  // corner (byte 254), the tile's centre in the middle of the scale's
  // ground part, nearest at the bottom corner.
  const BakedImage image = artbake::RenderModel(FlatTile(), 3, 0)[0];
  const auto at = [&](int32_t dx, int32_t dy) {
    return image.depth[static_cast<size_t>((image.anchorY + dy) * image.width + image.anchorX + dx)];
  };
  EXPECT_GE(at(0, 1), 250);
  EXPECT_NEAR(at(0, 32), artbake::SpriteDepthByte(0), 1);
  EXPECT_NEAR(at(0, 62), artbake::SpriteDepthByte(-3.0f * std::sqrt(6.0f) / 4), 2);
  EXPECT_EQ(artbake::SpriteDepthByte(3.0f * std::sqrt(6.0f) / 4), 254);
  EXPECT_EQ(artbake::SpriteDepthByte(-100), 0);
}

TEST(BakeGeometry, AQuarterTurnGivesTheNextTurnsImage) {
  // An asymmetric model: a post in the corner of the low x, low y edges
  // and a bar along x.
  BakeModel model;
  model.AddBox(0.1f, 0.1f, 0, 0.3f, 0.3f, 1.2f, 0xC04040);
  model.AddBox(0.1f, 0.6f, 0, 0.9f, 0.8f, 0.4f, 0x4040C0);
  // The same model turned once by hand: (x, y) -> (1 - y, x) about the centre.
  BakeModel turned;
  turned.AddBox(0.7f, 0.1f, 0, 0.9f, 0.3f, 1.2f, 0xC04040);
  turned.AddBox(0.2f, 0.1f, 0, 0.4f, 0.9f, 0.4f, 0x4040C0);
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t turn = 0; turn < 3; ++turn) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " turn " + std::to_string(turn));
      const BakedImage a = artbake::RenderModel(model, zoom, turn + 1)[0];
      const BakedImage b = artbake::RenderModel(turned, zoom, turn)[0];
      EXPECT_EQ(a.width, b.width);
      EXPECT_EQ(a.height, b.height);
      EXPECT_EQ(a.anchorX, b.anchorX);
      EXPECT_EQ(a.anchorY, b.anchorY);
      // The two are drawn from differently rounded corners: a pixel on an
      // edge may go either way, nothing more.
      size_t coverage = 0, depth = 0, colour = 0, pixels = 0;
      for (size_t i = 0; i < a.depth.size() && i < b.depth.size(); ++i) {
        const bool inA = a.depth[i] != 255, inB = b.depth[i] != 255;
        pixels += inA || inB;
        coverage += inA != inB;
        if (inA && inB) {
          depth += std::abs(a.depth[i] - b.depth[i]) > 1;
          colour += a.colour[i] != b.colour[i];
        }
      }
      EXPECT_GT(pixels, 40u);
      EXPECT_LE(coverage * 50, pixels);
      EXPECT_LE(depth * 50, pixels);
      EXPECT_LE(colour * 20, pixels);
    }
  // And four turns come back to the start.
  const BakedImage start = artbake::RenderModel(model, 2, 0)[0], round = artbake::RenderModel(model, 2, 4)[0];
  EXPECT_EQ(start.depth, round.depth);
}

TEST(BakeGeometry, AMultiTileModelIsCutAlongTheTileBorder) {
  // A long low slab over two tiles along x, split by the tile it stands on.
  BakeModel model;
  model.tilesX = 2;
  model.AddBox(0, 0, 0, 2, 1, 0.2f, 0x60A060);
  for (int32_t turn = 0; turn < 4; ++turn) {
    const std::vector<BakedImage> images = artbake::RenderModel(model, 2, turn);
    ASSERT_EQ(images.size(), 2u);
    int32_t pixels[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
      for (uint8_t d : images[static_cast<size_t>(i)].depth) pixels[i] += d != 255;
    // Both halves show; the far one loses the front face to the near one.
    EXPECT_GT(pixels[0], 400) << turn;
    EXPECT_GT(pixels[1], 400) << turn;
    // Each picture's anchor is its own tile's top corner, one tile apart on screen.
    const auto cornerX = [](const BakedImage& i) { return (i.tileY - i.tileX) * 32; };
    EXPECT_EQ(std::abs(cornerX(images[0]) - cornerX(images[1])), 32) << turn;
  }
}

// No spikes: every opaque pixel of every starter model's tile pictures lies
// over that tile's diamond raised by at most the model's height, at every
// zoom and turn; a pixel beside the diamond, or below its lower edges, is a
// stray of the cut between two tiles.
TEST(BakeGeometry, EveryStarterModelStaysOverItsTilesFootprint) {
  const std::filesystem::path bakes = std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "Bake";
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(bakes))
    if (entry.path().extension() == ".bake") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  ASSERT_GE(sources.size(), 19u);
  for (const auto& path : sources) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    BakeModel model;
    std::string error;
    ASSERT_TRUE(artbake::ParseBakeSource(path.string(), text.str(), path.parent_path().string(), model, error))
        << error;
    for (int32_t zoom = 1; zoom <= 3; ++zoom)
      for (int32_t turn = 0; turn < 4; ++turn) {
        const artbake::BakeProjection p(zoom);
        const float reach = std::max(model.height, 0.0f) * p.rise + 2;
        int32_t strays = 0, opaque = 0;
        for (const BakedImage& image : artbake::RenderModel(model, zoom, turn))
          for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
              if (image.depth[static_cast<size_t>(y * image.width + x)] == 255) continue;
              ++opaque;
              // From the tile's top corner; the pixel's centre.
              const float dx = static_cast<float>(x - image.anchorX) + 0.5f;
              const float dy = static_cast<float>(y - image.anchorY) + 0.5f;
              const float across = std::fabs(dx) / p.stepX;
              const bool beside = across > 1 + 1 / p.stepX;
              const bool below = dy > p.stepY * (2 - across) + 1;
              const bool above = dy < p.stepY * across - reach;
              strays += beside || below || above;
            }
        EXPECT_GT(opaque, 0) << "zoom " << zoom << " turn " << turn;
        EXPECT_EQ(strays, 0) << "zoom " << zoom << " turn " << turn << ", of " << opaque << " pixels";
      }
  }
}

}  // namespace
