// The generated floor and wallpaper pictures: their sheets against the
// goldens, the floor diamond's shape, and the sources artgen leaves for the
// content compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "support/CompileContent.h"
#include "support/GoldenImage.h"
#include "support/ScratchDir.h"
#include "platform/CursorFile.h"
#include "tools/artgen/ArtgenOutput.h"
#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/CatalogFrames.h"
#include "tools/artgen/CharacterTextures.h"
#include "tools/artgen/CursorPictures.h"
#include "tools/artgen/FamilyPictures.h"
#include "tools/artgen/FloorPatterns.h"
#include "tools/artgen/LotPictures.h"
#include "tools/artgen/SplashPictures.h"
#include "tools/artgen/SpritePictures.h"
#include "tools/artgen/StampPictures.h"
#include "tools/artgen/UiPictures.h"
#include "tools/artgen/WallPatterns.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "resfile/IFFResFile2.h"
#include "character/TextureImage.h"

namespace {

TEST(ArtgenSheets, FloorAndWallpaperSheetsMatchTheirGoldens) {
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::FloorSheet(), "artbake/golden/artgen_floors.png"));
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::WallSheet(), "artbake/golden/artgen_walls.png"));
}

TEST(ArtgenSheets, InterfaceSheetMatchesItsGolden) {
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::UiSheet(), "artbake/golden/artgen_interface.png"));
}

TEST(ArtgenSheets, TheInterfaceScriptFindsEveryGeneratedPicture) {
  // The checked-in script and ids over the generated pictures, as the data
  // root lays them out.
  tova_test::ScratchDir root;
  const std::filesystem::path ui = root.Path() / "UIGraphics";
  std::string error;
  ASSERT_TRUE(artgen::WriteUiPictures((ui / "Generated").string(), error)) << error;
  for (const char* name : {"Interface.RT", "InterfaceIds.h"})
    std::filesystem::copy_file(std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "UIGraphics" / name, ui / name);
  cGZResourceImages images{ui.string() + "/", [] { return 0; }};
  EXPECT_EQ(images.LoadScripts(), 1u);
  for (const artgen::UiPicture& p : artgen::UiPictures()) {
    cGZBuffer* buffer = nullptr;
    ASSERT_TRUE(images.LoadImageByResID(p.id, buffer, 0)) << p.id;
    const platform::Image drawn = p.draw();
    EXPECT_EQ(buffer->Width(), drawn.width) << p.id;
    EXPECT_EQ(buffer->Height(), drawn.height) << p.id;
    buffer->Release();
  }
}

// The pictures the neighbourhood screen cuts into button frames, cut as it
// cuts them: every frame a whole round button in its own square cell, and no
// two frames of one picture alike (each state shows).
TEST(ArtgenSheets, NeighbourhoodToolsAreDrawnInTheFramesTheScreenCuts) {
  struct ToolCut {
    int32_t id, columns, rows;
  };
  constexpr uint32_t kKey = 0xFF00FF;
  for (const ToolCut& cut : {ToolCut{5200, 6, 2}, ToolCut{5201, 6, 1}, ToolCut{5202, 6, 1}, ToolCut{5306, 4, 1},
                             ToolCut{5307, 4, 1}}) {
    const auto p = std::find_if(artgen::UiPictures().begin(), artgen::UiPictures().end(),
                                [&](const artgen::UiPicture& q) { return q.id == cut.id; });
    ASSERT_NE(p, artgen::UiPictures().end()) << cut.id;
    const platform::Image strip = p->draw();
    ASSERT_EQ(strip.width % cut.columns, 0) << cut.id;
    ASSERT_EQ(strip.height % cut.rows, 0) << cut.id;
    const int32_t w = strip.width / cut.columns, h = strip.height / cut.rows;
    EXPECT_EQ(w, h) << cut.id;
    std::vector<std::vector<uint32_t>> frames;
    for (int32_t row = 0; row < cut.rows; ++row)
      for (int32_t column = 0; column < cut.columns; ++column) {
        const int32_t left = column * w, top = row * h;
        // Round: the corners are the key, the middle and the four edge
        // midpoints a little inside are the button.
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
          EXPECT_EQ(artgen::PixelAt(strip, left + x, top + y), kKey) << cut.id << " frame " << frames.size();
        for (const auto& [x, y] : {std::pair{w / 2, h / 2}, {3, h / 2}, {w - 4, h / 2}, {w / 2, 3}, {w / 2, h - 4}})
          EXPECT_NE(artgen::PixelAt(strip, left + x, top + y), kKey) << cut.id << " frame " << frames.size();
        std::vector<uint32_t> frame;
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x) frame.push_back(artgen::PixelAt(strip, left + x, top + y));
        for (size_t other = 0; other < frames.size(); ++other)
          EXPECT_NE(frames[other], frame) << cut.id << " frames " << other << " and " << frames.size();
        frames.push_back(std::move(frame));
      }
  }
}

// The web export's progress dialog shows picture 5350: a page, an arrow and
// a globe on the key colour, and no pink half-blends at the shapes' edges.
TEST(ArtgenSheets, TheWebExportProgressPictureShowsAPageGoingToAGlobe) {
  const auto p = std::find_if(artgen::UiPictures().begin(), artgen::UiPictures().end(),
                              [](const artgen::UiPicture& q) { return q.id == 5350; });
  ASSERT_NE(p, artgen::UiPictures().end());
  const platform::Image image = p->draw();
  constexpr uint32_t kKey = 0xFF00FF;
  int32_t drawn = 0, pinkish = 0;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t c = artgen::PixelAt(image, x, y);
      if (c == kKey) continue;
      ++drawn;
      const int32_t r = static_cast<int32_t>(c >> 16), g = static_cast<int32_t>((c >> 8) & 0xFF),
                    b = static_cast<int32_t>(c & 0xFF);
      pinkish += r > 180 && b > 180 && g < 100;
    }
  EXPECT_GT(drawn, image.width * image.height / 5);
  EXPECT_EQ(pinkish, 0);
  EXPECT_EQ(artgen::PixelAt(image, 0, 0), kKey);
  // The page at the left is pale, the globe at the right blue.
  const uint32_t page = artgen::PixelAt(image, image.width / 5, image.height / 3);
  const uint32_t globe = artgen::PixelAt(image, image.width * 4 / 5 - 6, image.height / 2 + 6);
  EXPECT_GT(page & 0xFF, 0xC0u);
  EXPECT_GT(page >> 16, 0xC0u);
  EXPECT_GT(globe & 0xFF, globe >> 16);
}

// The people's skins: named as the game's suits use them (b001fa_lgt, the
// suit's first six letters and the skin key) and as the looks editor matches
// a suit (its first nine letters, the skin key, "_plain"), readable as
// textures, top row first (hair on the head's top), and real pictures
// rather than two-colour checkers.
TEST(ArtgenSheets, CharacterTexturesAreTheSkinsTheLooksEditorOffers) {
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::CharacterTextureSheet(), "artbake/golden/artgen_characters.png"));
  tova_test::ScratchDir folder;
  std::string error;
  ASSERT_TRUE(artgen::WriteCharacterTextures(folder.Path().string(), error)) << error;
  const std::filesystem::path sources = std::filesystem::path(TOVA_SOURCE_DIR) / "content/Skins";
  const std::string skins =
      tova_test::ReadBytes(sources / "adult.chr") + tova_test::ReadBytes(sources / "child.chr");
  ASSERT_FALSE(skins.empty());
  std::set<std::string> names;
  for (const artgen::CharacterTexture& t : artgen::CharacterTextures()) {
    names.insert(t.name);
    // A starter suit the name fits: the game's name its first six letters,
    // an offered one its first nine, a derived outfit's ("uf_filgt") the
    // suit of its sex and letters ("nf_fit": the underwear goes on the
    // swimwear's body). Hands fit every hand suit.
    std::string suit;
    if (t.name.ends_with("_plain"))
      suit = t.name.substr(0, 9);
    else if (t.name.starts_with("b") || t.name.starts_with("c"))
      suit = t.name.substr(0, 6);
    else if (!t.name.starts_with("hu") && !t.name.starts_with("gu"))
      suit = (t.name.starts_with("u") ? "n" : t.name.substr(0, 1)) + t.name.substr(1, 4);
    if (!suit.empty()) EXPECT_NE(skins.find("suit " + suit), std::string::npos) << t.name;
    const std::string bytes = tova_test::ReadBytes(folder.Path() / (t.name + ".bmp"));
    TextureImage read;
    ASSERT_EQ(ReadBmpTexture(bytes, TexturePixelFormat::Rgb565(), read), 0u) << t.name;
    ASSERT_EQ(read.surface->Width(), t.image.width);
    ASSERT_EQ(read.surface->Height(), t.image.height);
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(read.surface->Lock(&bits, &pitch));
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < t.image.height; ++y)
      for (int32_t x = 0; x < t.image.width; ++x) {
        const uint32_t c = artgen::PixelAt(t.image, x, y);
        colours.insert(c);
        uint16_t pixel = 0;
        std::memcpy(&pixel, bits + y * pitch + x * 2, 2);
        const uint16_t expected =
            static_cast<uint16_t>(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
        ASSERT_EQ(pixel, expected) << t.name << " at " << x << "," << y;
      }
    read.surface->Unlock();
    EXPECT_GT(colours.size(), 4u) << t.name;
  }
  // Every head comes in every build and tone; the editor's name of a head
  // (its first nine letters) belongs to that head alone, so a head chosen
  // by its word is never taken for another.
  std::map<std::string, std::set<std::string>> headsByEditorName;
  std::map<std::string, int> tonesOfHead;
  for (const std::string& name : names)
    if (name.starts_with("c") && name.ends_with("_plain")) {
      headsByEditorName[name.substr(4, 5)].insert(name.substr(0, 4));
      ++tonesOfHead[name.substr(0, 9)];
    }
  EXPECT_GE(tonesOfHead.size() / 4, 5u) << "several heads for each build";
  for (const auto& [editorName, heads] : headsByEditorName) EXPECT_EQ(heads.size(), 1u) << editorName;
  for (const auto& [head, tones] : tonesOfHead) EXPECT_EQ(tones, 3) << head;
  for (const char* key : {"lgt", "med", "drk"}) {
    for (const char* build : {"fa", "ma", "fc", "mc"}) {
      EXPECT_EQ(names.count(std::string("c001") + build + "_ro" + key + "_plain"), 1u) << build << key;
      const bool child = build[1] == 'c';
      const std::string letters = child ? "_ki" : "_fi";
      EXPECT_EQ(names.count(std::string("b001") + build + letters + key + "_plain"), 1u) << build << key;
      // What the looks editor derives from that choice: the swimwear (n),
      // the underwear (u) and the uniform (f) of the sex and letters.
      for (const char* outfit : {"n", "u", "f"})
        EXPECT_EQ(names.count(outfit + std::string(1, build[0]) + letters + key), 1u) << outfit << build << key;
      // Swimwear, underwear and the uniform are never offered as clothes.
      for (const char* other : {"b002%s_sw", "b003%s_ba", "b004%s_un"}) {
        char editorName[16];
        std::snprintf(editorName, sizeof editorName, other, build);
        EXPECT_EQ(names.count(editorName + std::string(key) + "_plain"), 0u) << editorName << key;
      }
      for (const char* outfit : {"b001", "b002", "b003", "b004"})
        EXPECT_EQ(names.count(outfit + std::string(build) + "_" + key), 1u) << outfit << build << key;
    }
    EXPECT_EQ(names.count(std::string("hu_") + key), 1u) << key;
    for (const char* shape : {"huao", "huap", "huac"})
      EXPECT_EQ(names.count(shape + std::string(key)), 1u) << shape << key;
  }
  EXPECT_EQ(names.count("guao"), 1u) << "the uniform's gloves";
  // The face (the front is the picture's middle): hair above, skin below
  // it, both eyes white either side of the middle.
  const platform::Image head = artgen::CharacterTextures().front().image;
  const uint32_t hair = artgen::PixelAt(head, head.width / 2, 2), skin = artgen::PixelAt(head, 30, 24);
  EXPECT_LT((hair >> 16) + ((hair >> 8) & 0xFF), (skin >> 16) + ((skin >> 8) & 0xFF));
  EXPECT_EQ(artgen::PixelAt(head, 26, 21), 0xF4F0EAu);
  EXPECT_EQ(artgen::PixelAt(head, head.width - 1 - 26, 21), 0xF4F0EAu);
}

TEST(ArtgenSheets, FloorsFillExactlyTheStarterDiamond) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    const platform::Image diamond = artgen::FloorDiamond(zoom);
    for (const artgen::FloorPattern& pattern : artgen::FloorPatterns()) {
      const platform::Image floor = artgen::DrawFloor(pattern, zoom);
      ASSERT_EQ(floor.width, diamond.width);
      ASSERT_EQ(floor.height, diamond.height);
      int32_t differing = 0;
      for (int32_t y = 0; y < floor.height; ++y)
        for (int32_t x = 0; x < floor.width; ++x) differing += (floor.At(x, y)[3] != 0) != (diamond.At(x, y)[3] != 0);
      EXPECT_EQ(differing, 0) << pattern.name << " zoom " << zoom;
    }
  }
}

TEST(ArtgenSheets, ColoursAreReducedToAPaletteWithRoomForTransparency) {
  platform::Image a = artgen::MakePicture(64, 64), b = artgen::MakePicture(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      artgen::PutPixel(a, x, y, static_cast<uint32_t>(x * 4 << 16 | y * 4 << 8));
      if ((x + y) % 3 != 0) artgen::PutPixel(b, x, y, static_cast<uint32_t>(y * 4 << 8 | x * 4));
    }
  const std::vector<uint32_t> palette = artgen::ReduceColours({&a, &b});
  EXPECT_LE(palette.size(), 255u);
  EXPECT_GT(palette.size(), 200u);
  const std::set<uint32_t> colours(palette.begin(), palette.end());
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      EXPECT_EQ(colours.count(artgen::PixelAt(a, x, y)), 1u);
      EXPECT_EQ(b.At(x, y)[3] == 0, (x + y) % 3 == 0);
    }
}

TEST(ArtgenSheets, TheGeneratedSourcesCompile) {
  tova_test::ScratchDir art, root;
  std::string error;
  ASSERT_TRUE(artgen::WritePatternSources(art.Path().string(), error)) << error;
  const tova_test::ProgramRun run = tova_test::CompileContent(
      {"--out", root.Path().string(), (art.Path() / "floor-patterns.sprite").string(),
       (art.Path() / "wall-patterns.sprite").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(root.Path() / "GameData" / "floors.iff"));
  EXPECT_TRUE(std::filesystem::exists(root.Path() / "GameData" / "walls.iff"));
}

}  // namespace

namespace {

TEST(ArtgenCursors, SheetMatchesItsGolden) {
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::CursorSheet(), "artbake/golden/artgen_cursors.png"));
}

// The descriptions artgen leaves compile into cursor files that keep each
// picture's hotspot, on a drawn pixel or next to one.
TEST(ArtgenCursors, DescriptionsCompileIntoCursorFilesWithTheirHotspots) {
  tova_test::ScratchDir scratch;
  const std::filesystem::path drawn = scratch.Path() / "Cursors", root = scratch.Path() / "root";
  std::string error;
  ASSERT_TRUE(artgen::WriteCursorSources(drawn.string(), error)) << error;
  std::vector<std::string> args = {"--out", root.string()};
  std::set<int32_t> ids;
  for (const artgen::CursorPicture& c : artgen::CursorPictures()) {
    args.push_back((drawn / (c.file.substr(0, c.file.size() - 4) + ".cursor")).string());
    EXPECT_TRUE(ids.insert(c.id).second) << c.id;
  }
  const tova_test::ProgramRun run = tova_test::CompileContent(args);
  ASSERT_EQ(run.code, 0) << run.err;
  for (const artgen::CursorPicture& c : artgen::CursorPictures()) {
    const std::filesystem::path file = root / "Res" / "UI" / "Shared" / "Sys" / c.file;
    const std::optional<platform::AnimatedCursor> cursor = platform::LoadCursorPath(file.string(), &error);
    ASSERT_TRUE(cursor.has_value()) << c.file << ": " << error;
    ASSERT_EQ(cursor->frames.size(), 1u);
    const platform::CursorImage& image = cursor->frames[0];
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.hotX, c.hotX) << c.file;
    EXPECT_EQ(image.hotY, c.hotY) << c.file;
    int32_t near = 0;
    for (int32_t dy = -2; dy <= 2; ++dy)
      for (int32_t dx = -2; dx <= 2; ++dx) {
        const int32_t x = c.hotX + dx, y = c.hotY + dy;
        if (x >= 0 && y >= 0 && x < image.width && y < image.height) near += (image.argb[y * image.width + x] >> 24) != 0;
      }
    EXPECT_GT(near, 0) << c.file << " hotspot on empty ground";
  }
}

}  // namespace

namespace {

TEST(ArtgenSplashAndLots, SheetsMatchTheirGoldens) {
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::SplashSheet(), "artbake/golden/artgen_splash.png"));
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::LotSheet(), "artbake/golden/artgen_lots.png"));
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::CatalogFrameSheet(), "artbake/golden/artgen_catalog_frames.png"));
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::StampSheet(), "artbake/golden/artgen_stamp.png"));
  EXPECT_TRUE(tova_test::MatchesGolden(artgen::FamilySheet(), "artbake/golden/artgen_family.png"));
}

// The lots' pictures compile as the neighbourhood's sources name them (in
// the art folder, 8-bit); each house lot's two looks have one size, so the
// roofed one lies exactly over the roofless one, and cover the same plot;
// the roof hides what the first look shows of the rooms; no two lots alike.
// A vacant lot shows its plot with a red board: the picture gives the lot's
// button its place and size on the plot (without one the button sits on the
// lot's anchor corner, and a click in the plot's middle misses it).
TEST(ArtgenSplashAndLots, VacantLotsCompileWithTheirForSalePicture) {
  const platform::Image sale = artgen::DrawForSalePicture();
  ASSERT_EQ(sale.width, artgen::kLotPictureWidth);
  ASSERT_EQ(sale.height, artgen::kLotPictureHeight);
  EXPECT_EQ(sale.At(0, 0)[3], 0);
  EXPECT_NE(sale.At(artgen::kLotPictureWidth / 2, artgen::kLotPictureHeight - 6)[3], 0);
  EXPECT_NE(sale.At(artgen::kLotPictureWidth / 2, artgen::kLotPictureHeight / 2)[3], 0);
  int32_t red = 0;
  for (int32_t y = 0; y < sale.height; ++y)
    for (int32_t x = 0; x < sale.width; ++x) {
      const uint32_t c = artgen::PixelAt(sale, x, y);
      red += sale.At(x, y)[3] != 0 && (c >> 16) > 150 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
    }
  EXPECT_GT(red, 30);

  tova_test::ScratchDir art, root;
  std::string error;
  ASSERT_TRUE(artgen::WriteLotPictures((art.Path() / "Pictures").string(), error)) << error;
  std::filesystem::create_directories(root.Path() / "UserData" / "Houses");
  // Lot 7 holds a pool and no house: one picture too, drawn from its plan.
  for (const char* lot : {"06", "07", "09", "10"}) {
    const std::string house = std::string("House") + lot;
    IFFResFile2 file;
    ASSERT_EQ(file.OpenWithFlags((root.Path() / "UserData" / "Houses" / (house + ".iff")).string(), iResFile::kOpenCreateMissing), 0);
    file.Close();
    const tova_test::ProgramRun run = tova_test::CompileContent(
        {"--out", root.Path().string(), "--art", art.Path().string(),
         std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/" + house + ".bitmaps"});
    ASSERT_EQ(run.code, 0) << run.err;
    IFFResFile2 compiled;
    ASSERT_EQ(compiled.Open((root.Path() / "UserData" / "Houses" / (house + ".iff")).string()), 0);
    EXPECT_EQ(compiled.CountResources(TypeCode("BMP_")), 1) << lot;
    EXPECT_EQ(compiled.CountResources(TypeCode("THMB")), 1) << lot;
    compiled.Close();
  }
}

TEST(ArtgenSplashAndLots, LotPicturesCompileFromTheArtFolderAndTheirLooksAgree) {
  tova_test::ScratchDir art, root;
  std::string error;
  ASSERT_TRUE(artgen::WriteLotPictures((art.Path() / "Pictures").string(), error)) << error;
  std::filesystem::create_directories(root.Path() / "UserData" / "Houses");
  std::vector<platform::Image> roofed;
  for (const char* lot : {"01", "02", "03", "04", "05", "08"}) {
    const std::string house = std::string("House") + lot;
    const std::string source = std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/" + house + ".bitmaps";
    IFFResFile2 file;
    ASSERT_EQ(file.OpenWithFlags((root.Path() / "UserData" / "Houses" / (house + ".iff")).string(), iResFile::kOpenCreateMissing), 0);
    file.Close();
    const tova_test::ProgramRun run =
        tova_test::CompileContent({"--out", root.Path().string(), "--art", art.Path().string(), source});
    ASSERT_EQ(run.code, 0) << run.err;
    IFFResFile2 compiled;
    ASSERT_EQ(compiled.Open((root.Path() / "UserData" / "Houses" / (house + ".iff")).string()), 0);
    EXPECT_EQ(compiled.CountResources(TypeCode("BMP_")), 2) << lot;
    compiled.Close();

    const auto read = [&](const char* suffix) {
      return platform::ReadPngFile((art.Path() / "Pictures" / (std::string("house") + lot + suffix)).string());
    };
    const std::optional<platform::Image> bare = read("_thumb.png"), top = read("_roof.png");
    ASSERT_TRUE(bare.has_value() && top.has_value());
    ASSERT_EQ(bare->width, artgen::kLotPictureWidth);
    ASSERT_EQ(bare->height, artgen::kLotPictureHeight);
    ASSERT_EQ(top->width, bare->width);
    ASSERT_EQ(top->height, bare->height);
    // The plot's bottom corner and the pictures' top-left corner, the same
    // in both looks; the roof changes the house and nothing at the plot's edge.
    int32_t changed = 0;
    for (const platform::Image* look : {&*bare, &*top}) {
      EXPECT_NE(look->At(artgen::kLotPictureWidth / 2, artgen::kLotPictureHeight - 6)[3], 0) << lot;
      EXPECT_EQ(look->At(0, 0)[3], 0) << lot;
    }
    for (int32_t y = 0; y < bare->height; ++y)
      for (int32_t x = 0; x < bare->width; ++x) {
        if (bare->At(x, y)[3] != 0) EXPECT_NE(top->At(x, y)[3], 0) << lot << " " << x << "," << y;
        changed += artgen::PixelAt(*bare, x, y) != artgen::PixelAt(*top, x, y);
      }
    EXPECT_GT(changed, 200) << lot;
    roofed.push_back(*top);
  }
  ASSERT_EQ(roofed.size(), 6u);
  for (size_t a = 0; a < roofed.size(); ++a)
    for (size_t b = a + 1; b < roofed.size(); ++b) EXPECT_NE(roofed[a].pixels, roofed[b].pixels) << a << " " << b;
}

// A lot's picture is drawn from what its source places: a house moved to
// the plot's other side moves in the picture, a lot without walls has no
// roof, and a source without a size or with a short line is refused.
TEST(ArtgenSplashAndLots, ALotsPictureFollowsItsSource) {
  const artgen::LotLook look{"test", "test.lot", 0xE0E0E0, 0xC00000, 0xB08A5A, false, false};
  const auto draw = [&](const std::string& text, bool roof) {
    artgen::LotPlan plan;
    std::string error;
    EXPECT_TRUE(artgen::ParseLotPlan(text, plan, error)) << error;
    return artgen::DrawLotPicture(look, plan, roof);
  };
  // The roof's red: where it lies, left or right of the picture's middle.
  const auto redSide = [](const platform::Image& image) {
    int32_t left = 0, right = 0;
    for (int32_t y = 0; y < image.height; ++y)
      for (int32_t x = 0; x < image.width; ++x) {
        const uint32_t c = artgen::PixelAt(image, x, y);
        if (image.At(x, y)[3] != 0 && (c >> 16) > 140 && ((c >> 8) & 0xFF) < 60) (x < image.width / 2 ? left : right)++;
      }
    return std::pair{left, right};
  };
  // Along x the plot runs to the right of the picture, along y to the left.
  const auto [xLeft, xRight] = redSide(draw("size 20\nbox 12 2 18 8 1 4\n", true));
  const auto [yLeft, yRight] = redSide(draw("size 20\nbox 2 12 8 18 1 4\n", true));
  EXPECT_GT(xRight, 20);
  EXPECT_EQ(xLeft, 0);
  EXPECT_GT(yLeft, 20);
  EXPECT_EQ(yRight, 0);
  // Without walls the floor shows and no roof is drawn over it.
  const platform::Image patch = draw("size 16\nfloor 4 4 9 9 12\nobject 0x4C3A1001 7 11 1 2\n", true);
  EXPECT_EQ(redSide(patch), (std::pair{0, 0}));
  EXPECT_NE(patch.pixels, draw("size 16\n", false).pixels);

  const struct {
    const char* text;
    const char* error;
  } refused[] = {
      {"wall 1 1 4 1 1 4\n", "no 'size' from 4 to 64"},
      {"size 80\n", "no 'size' from 4 to 64"},
      {"size 20\nwall 1 1 4\n", "line 2: 'wall' needs 4 numbers"},
      {"size 20\n# a comment\nfloor 1 2\n", "line 3: 'floor' needs 4 numbers"},
  };
  for (const auto& c : refused) {
    artgen::LotPlan plan;
    std::string error;
    EXPECT_FALSE(artgen::ParseLotPlan(c.text, plan, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
