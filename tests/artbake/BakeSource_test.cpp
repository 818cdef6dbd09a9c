// The bake description's reader and the resources a bake writes: the
// refusals name the line, the same source gives the same bytes, and every
// starter object's file gets its palette, sprites and draw groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gamedata/DrawGroup.h"
#include "gamedata/ResFileSource.h"
#include "houseview/SpriteCache.h"
#include "support/CompileContent.h"
#include "support/ScratchDir.h"
#include "tools/artbake/SpriteBaker.h"

namespace {

using artbake::BakeModel;

// Checks the path from a bake description to stored resources at two levels. Some tests call
// ParseBakeSource in process, and BakeObject after it, and look at the error, the model or the
// baked bytes. Others run the content compiler into scratch folders, then open the written files
// through SpriteCache and DrawGroup or compare them byte for byte. The cache tests share one bake
// cache between runs but give each run its own output folder, so a result cannot be left over from
// an earlier run.
constexpr const char* kBakeHeader = "file GameData/Objects/Test.iff\nsprites 120\ndrawgroups 200\nfootprint 1 1\n";

// A description to refuse and the beginning of the message it must give.
struct RefusalCase {
  std::string body;
  std::string error;
};

TEST(BakeSource, RefusalsNameTheSourceLine) {
  const std::vector<RefusalCase> cases = {
      {std::string(kBakeHeader), "t.bake: the model has no triangles"},
      {"file A.iff\nsprites 1\ndrawgroups 1\nfootprint 0 1\n", "t.bake:4: a footprint of 0 tiles"},
      {std::string(kBakeHeader) + "mesh missing.msh\n", "t.bake:5: cannot read the mesh missing.msh"},
      {std::string(kBakeHeader) + "box 0 0 0 1 1 1\n", "t.bake:5: box needs colour=0xRRGGBB"},
      {std::string(kBakeHeader) + "box 0 0 0 1 1 colour=1\n", "t.bake:5: box takes 6 values"},
      {std::string(kBakeHeader) + "cylinder 0 0 0 1 x colour=1\n", "t.bake:5: bad number 'x'"},
      {std::string(kBakeHeader) + "cylinder 0 0 0 1 1 sides=2 colour=1\n", "t.bake:5: bad side count '2'"},
      {std::string(kBakeHeader) + "sphere 1\n", "t.bake:5: unknown keyword 'sphere'"},
      {std::string(kBakeHeader) + "height 1\nbox 0 0 0 1 1 1.5 colour=1\n",
       "t.bake:6: the model reaches 1.50 tiles up, above its height 1.00"},
      {std::string(kBakeHeader) + "cylinder 0.5 0.5 0 1.2 0.3 colour=1\nheight 1\n",
       "t.bake:6: the model reaches 1.20 tiles up, above its height 1.00"},
      {"sprites 1\ndrawgroups 1\nfootprint 1 1\nbox 0 0 0 1 1 1 colour=1\n", "t.bake: no file line"},
  };
  for (const RefusalCase& c : cases) {
    BakeModel model;
    std::string error;
    EXPECT_FALSE(artbake::ParseBakeSource("t.bake", c.body, "", model, error)) << c.body;
    // Compares the beginning alone, so a message may go on with further detail. A message shorter
    // than expected still fails.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
  }
}

TEST(BakeSource, AnUnreadableTextureIsRefusedWithItsLine) {
  tova_test::ScratchDir dir;
  const std::filesystem::path folder = dir.Path();
  // Each corner in the f line is a position index followed by a texture index, both counted from
  // 0: here positions 0, 1 and 2 all use texture point 0. The temporary stream closes at the end
  // of the statement, so the file is complete before the parser reads it.
  std::ofstream(folder / "tri.msh") << "p 0 0 0\np 1 0 0\np 0 1 0\nt 0 0\nf 0 0 1 0 2 0\n";
  std::ofstream(folder / "bad.png") << "not a picture";
  BakeModel model;
  std::string error;
  // The same mesh must load with a plain colour first, so that the refusal below can be put down
  // to the texture and not to the mesh.
  ASSERT_TRUE(artbake::ParseBakeSource("t.bake", std::string(kBakeHeader) + "mesh tri.msh colour=0x808080\n",
                                       folder.string(), model, error))
      << error;
  EXPECT_EQ(model.TriangleCount(), 1u);
  BakeModel textured;
  EXPECT_FALSE(artbake::ParseBakeSource("t.bake", std::string(kBakeHeader) + "\nmesh tri.msh texture=bad.png\n",
                                        folder.string(), textured, error));
  EXPECT_EQ(error.rfind("t.bake:6: cannot read the texture bad.png", 0), 0u) << error;
}

TEST(BakeSource, TheSameSourceGivesTheSameBytes) {
  const std::string text = std::string(kBakeHeader) + "bevel 0.1 0.1 0 0.9 0.9 0.8 0.05 colour=0x884422\n" +
                           "cylinder 0.5 0.5 0.8 1.2 0.2 top=0.05 sides=16 colour=0x2060A0\n";
  std::vector<artbake::BakedResource> first, second;
  // Both passes parse and bake from scratch with a fresh model, so the comparison covers the
  // reader and the baker together.
  for (auto* out : {&first, &second}) {
    BakeModel model;
    std::string error;
    ASSERT_TRUE(artbake::ParseBakeSource("t.bake", text, "", model, error)) << error;
    ASSERT_TRUE(artbake::BakeObject(model, "Test", *out, error)) << error;
  }
  ASSERT_EQ(first.size(), 5u);  // PALT, three SPR2, DGRP
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].type, second[i].type);
    EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].type << " " << first[i].id;
  }
}

TEST(BakeSource, EveryStarterObjectHasItsPicturesForEveryTurnAndZoom) {
  const std::filesystem::path bakes = std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "Bake";
  // The empty string holds the place of the output folder, filled in once the scratch folder
  // exists.
  std::vector<std::string> args = {"--out", ""};
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(bakes))
    if (entry.path().extension() == ".bake") sources.push_back(entry.path());
  // Directory iteration has no set order; sorting gives the compiler the same argument order on
  // every run.
  std::sort(sources.begin(), sources.end());
  // Without a lower bound, an empty folder would leave the loops below nothing to check.
  ASSERT_GE(sources.size(), 19u);
  tova_test::ScratchDir root;
  args[1] = root.Path().string();
  for (const auto& s : sources) args.push_back(s.string());
  const tova_test::ProgramRun run = tova_test::CompileContent(args);
  ASSERT_EQ(run.code, 0) << run.err;

  for (const auto& s : sources) {
    SCOPED_TRACE(s.filename().string());
    std::ifstream in(s);
    std::stringstream text;
    text << in.rdbuf();
    BakeModel model;
    std::string error;
    ASSERT_TRUE(artbake::ParseBakeSource(s.string(), text.str(), s.parent_path().string(), model, error)) << error;
    EXPECT_LE(model.TriangleCount(), 600u);
    // The description's file line is a path relative to the output folder, so the model itself
    // tells where its objects were written.
    tova::SpriteCache cache((root.Path() / model.file).string());
    ASSERT_TRUE(cache.IsOpen());
    // Every part of the model has its own draw group, numbered on from the first: a model of six
    // parts starting at 400 uses 400 to 405.
    for (int32_t part = 0; part < model.PartCount(); ++part) {
      tova::ResFileSource source(cache.GetFile());
      tova::DrawGroup group;
      ASSERT_EQ(group.Load(source, static_cast<int16_t>(model.firstDrawGroup + part)), 0);
      for (int32_t zoom = 1; zoom <= 3; ++zoom)
        for (int32_t direction = 0; direction < 8; ++direction) {
          const tova::DrawGroupImage* image = group.FindImage(direction, zoom);
          ASSERT_NE(image, nullptr) << direction << " " << zoom;
          ASSERT_EQ(image->sprites.size(), 1u);
          tova::SpriteCacheEntry* sprite = cache.Find(image->sprites[0].spriteId);
          ASSERT_NE(sprite, nullptr);
          EXPECT_TRUE(sprite->IsSprite2());
          EXPECT_EQ(sprite->GetFramesPerChannel(), 4);
          // Eight directions share four frames in pairs: directions 4 and 5 both take frame 2.
          EXPECT_EQ(image->sprites[0].frame, direction / 2);
          // An object's point is its tile's centre, while the picture is anchored at the tile's
          // top corner, half a diamond higher: 8, 16 and 32 pixels for zooms 1, 2 and 3.
          EXPECT_EQ(image->sprites[0].y, -(4 << zoom));
          EXPECT_NE(sprite->GetPalette(), nullptr);
        }
    }
  }
}

}  // namespace

namespace {

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty string,
// which then fails the comparison with real contents.
std::string BakeTestFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(BakeSource, TheCacheKeepsAnUnchangedBakeAndReplacesADamagedOne) {
  const std::filesystem::path bakes = std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "Bake";
  tova_test::ScratchDir cache, first, second, third;
  const auto compile = [&](const tova_test::ScratchDir& root, const std::string& source) {
    const tova_test::ProgramRun run = tova_test::CompileContent(
        {"--out", root.Path().string(), "--bake-cache", cache.Path().string(), (bakes / source).string()});
    EXPECT_EQ(run.code, 0) << run.err;
  };
  compile(first, "Table.bake");
  std::vector<std::filesystem::path> entries;
  for (const auto& e : std::filesystem::directory_iterator(cache.Path())) entries.push_back(e.path());
  // One source makes one entry, so entries[0] is surely the table's and can be rewritten below.
  ASSERT_EQ(entries.size(), 1u);
  const std::string table = BakeTestFileBytes(first.Path() / "GameData/Objects/Table.iff");

  // An entry is taken as it stands: one whose bytes were swapped for
  // another bake's shows that bake (here the same resources under another
  // label), which proves nothing was baked again.
  std::string entry = BakeTestFileBytes(entries[0]);
  const size_t label = entry.find("Table");
  ASSERT_NE(label, std::string::npos);
  // The new label has the same five letters, so no length or offset in the entry shifts. It does
  // not contain the old one, so searching again from the same place moves on and the loop ends.
  for (size_t at = entry.find("Table"); at != std::string::npos; at = entry.find("Table", at)) entry.replace(at, 5, "Tabel");
  std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << entry;
  compile(second, "Table.bake");
  const std::string swapped = BakeTestFileBytes(second.Path() / "GameData/Objects/Table.iff");
  EXPECT_NE(swapped, table);
  EXPECT_NE(swapped.find("Tabel"), std::string::npos);

  // A damaged entry is baked anew, to the same bytes as at first.
  std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << entry.substr(0, entry.size() / 2);
  compile(third, "Table.bake");
  // The half left in the cache came from the relabelled entry, so getting the first run's bytes
  // back, label included, shows that none of it was used.
  EXPECT_EQ(BakeTestFileBytes(third.Path() / "GameData/Objects/Table.iff"), table);
}

}  // namespace

namespace {

TEST(BakeSource, TwoModelsOfTheSameTextKeepTheirOwnLabelsInOneCache) {
  // Copies of one model under two names: the cache must not hand the second
  // the first one's resources, which carry the first one's name.
  tova_test::ScratchDir sources, cache, first, second;
  const std::string text = std::string(kBakeHeader) + "box 0.2 0.2 0 0.8 0.8 0.5 colour=0x806040\n";
  std::ofstream(sources / "Crate.bake") << text;
  std::ofstream(sources / "Chest.bake") << text;
  // The order matters: Crate fills the cache, then Chest asks with identical text. A cache keyed
  // by the text alone would answer with Crate's entry.
  for (const auto& [root, name] : {std::pair{&first, "Crate"}, std::pair{&second, "Chest"}}) {
    const tova_test::ProgramRun run = tova_test::CompileContent({"--out", root->Path().string(), "--bake-cache",
                                                                 cache.Path().string(),
                                                                 (sources / (std::string(name) + ".bake")).string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // Both descriptions name Test.iff as their file, so just the output folder tells the two
    // results apart.
    const std::string bytes = BakeTestFileBytes(root->Path() / "GameData/Objects/Test.iff");
    EXPECT_NE(bytes.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(BakeTestFileBytes(second.Path() / "GameData/Objects/Test.iff").find("Crate"), std::string::npos);
}

}  // namespace
