// The baked pictures as the game finds them: the starter catalogue compiled
// with the models, every definition of a baked file names draw groups that
// exist, and each of their images for every direction and zoom points at a
// baked sprite frame the file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "gamedata/DrawGroup.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/SpriteCache.h"
#include "support/CompileContent.h"
#include "support/ScratchDir.h"
#include "tools/artbake/BakeModel.h"

namespace {

TEST(BakeCatalogue, EveryDefinitionOfABakedFileFindsItsPicturesInEveryDirectionAndZoom) {
  const std::filesystem::path content = std::filesystem::path(TOVA_SOURCE_DIR) / "content";
  tova_test::ScratchDir root;
  std::vector<std::string> args = {"--out", root.Path().string()};
  std::set<std::string> bakedFiles;  // file names without their extension, as the definitions give them
  for (const auto& e : std::filesystem::recursive_directory_iterator(content)) {
    if (e.path().extension() == ".res") args.push_back(e.path().string());
    if (e.path().extension() != ".bake") continue;
    args.push_back(e.path().string());
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    artbake::BakeModel model;
    std::string error;
    ASSERT_TRUE(artbake::ParseBakeSource(e.path().string(), text.str(), e.path().parent_path().string(), model, error))
        << error;
    bakedFiles.insert(std::filesystem::path(model.file).stem().string());
  }
  const tova_test::ProgramRun run = tova_test::CompileContent(args);
  ASSERT_EQ(run.code, 0) << run.err;

  tova::ObjectFolder folder;
  folder.Init(root.Path().string() + "/");
  std::map<std::string, std::unique_ptr<tova::SpriteCache>> caches;
  std::set<std::string> drawn;  // baked files with a definition whose groups were followed
  for (int i = 0; i < folder.GetDefinitionCount(); ++i) {
    tova::ObjectDefinition* definition = folder.GetDefinition(i);
    const std::string file = definition->GetFileName();
    if (bakedFiles.count(file) == 0) continue;
    SCOPED_TRACE(definition->GetName() + " in " + file);
    const int32_t count = definition->GetRecord().Word(tova::ObjectDefinitionRecord::kDrawGroupCount);
    // A master of a multi-tile object or a door draws nothing of its own.
    if (definition->GetRecord().Word(tova::ObjectDefinitionRecord::kFirstDrawGroup) == 0 || count == 0) continue;
    std::unique_ptr<tova::SpriteCache>& cache = caches[file];
    if (!cache) cache = std::make_unique<tova::SpriteCache>((root.Path() / "GameData/Objects" / (file + ".iff")).string());
    ASSERT_TRUE(cache->IsOpen());
    for (int32_t k = 0; k < count; ++k) {
      const tova::DrawGroup* group = definition->GetDrawGroup(k);
      ASSERT_NE(group, nullptr) << "draw group " << k;
      for (int32_t zoom = 1; zoom <= 3; ++zoom)
        for (int32_t direction = 0; direction < 8; direction += 2) {
          const tova::DrawGroupImage* image = group->FindImage(direction, zoom);
          ASSERT_NE(image, nullptr) << "group " << k << " direction " << direction << " zoom " << zoom;
          ASSERT_FALSE(image->sprites.empty());
          for (const tova::DrawGroupSprite& s : image->sprites) {
            tova::SpriteCacheEntry* sprite = cache->Find(s.spriteId);
            ASSERT_NE(sprite, nullptr) << "sprite " << s.spriteId;
            EXPECT_LT(s.frame, sprite->GetFramesPerChannel()) << "sprite " << s.spriteId;
            EXPECT_NE(sprite->GetPalette(), nullptr) << "sprite " << s.spriteId;
          }
        }
    }
    drawn.insert(file);
  }
  EXPECT_EQ(drawn, bakedFiles);
}

}  // namespace
