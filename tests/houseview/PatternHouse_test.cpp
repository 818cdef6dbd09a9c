// The starter house keeps its custom floor through a save and a load by the
// house, and is remapped when the pattern files change between the two.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "gamedata/House.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/PatternCatalogs.h"
#include "resfile/IFFResFile2.h"
#include "simulation/StarterContent.h"
#include "world/LotHouseParts.h"

namespace {

struct PatternHouse {
  explicit PatternHouse(const std::string& root) {
    folder.Init(root + "/");
    catalogs.Load(root);
    house = std::make_unique<tova::House>(
        nullptr,
        [this](int32_t size) {
          auto made = std::make_unique<cLotHouseParts>(size, &folder, &catalogs, &catalogs);
          parts = made.get();
          return made;
        },
        &folder);
    house->CreateWorld();
  }
  int32_t Load(const std::string& path) {
    IFFResFile2 file;
    if (file.Open(path) != 0) return -1000;
    int32_t version = 0;
    const int32_t status = house->Load(file, &version);
    file.Close();
    return status;
  }
  uint8_t Floor(int x, int y) { return parts->GetWorld().Floors(1)->At(x, y); }

  tova::ObjectFolder folder;
  tova::PatternCatalogs catalogs;
  cLotHouseParts* parts = nullptr;
  std::unique_ptr<tova::House> house;
};

TEST(PatternHouse, StarterHouseKeepsItsCustomFloor) {
  tova_test::ScratchDir dir;
  const std::string root = (dir / "data").string();
  const std::filesystem::path content = std::filesystem::path(TOVA_SOURCE_DIR) / "content";
  std::vector<std::string> extras = {(content / "UserData/Houses/House01.lot").string()};
  for (const char* s : {"checks", "slate", "stripes"})
    extras.push_back((content / "Sprites/Custom" / (std::string(s) + ".sprite")).string());
  const tova_test::ProgramRun built = tova_test::CompileContent(tova_test::StarterContentArguments(root, extras));
  ASSERT_EQ(built.code, 0) << built.err;
  ASSERT_TRUE(std::filesystem::exists(root + "/UserData/Houses/House01.iff")) << built.err;
  const std::string lot = root + "/UserData/Houses/House01.iff";
  const std::string saved = root + "/UserData/Houses/House01-saved.iff";
  {
    PatternHouse h(root);
    ASSERT_EQ(h.catalogs.Floors().GetFileName(1), "checks.flr");
    ASSERT_EQ(h.Load(lot), 0);
    EXPECT_EQ(h.Floor(10, 7), 65);  // the right room: Checks.FLR pattern 1
    EXPECT_EQ(h.Floor(4, 7), 12);   // the left room: built in
    ASSERT_EQ(h.house->Save(saved), 0);
  }
  {
    PatternHouse h(root);
    ASSERT_EQ(h.Load(saved), 0);
    EXPECT_EQ(h.Floor(10, 7), 65);
  }
  // The chequered file now sorts after the slate one: its patterns move to
  // 68..70, and the saved record follows them.
  std::filesystem::rename(root + "/GameData/Floors/Checks.FLR", root + "/GameData/Floors/Tiles.FLR");
  PatternHouse moved(root);
  ASSERT_EQ(moved.catalogs.Floors().GetFileName(2), "tiles.flr");
  ASSERT_EQ(moved.Load(saved), 0);
  // The record names the file by its old name: gone, so the nearest kind-3
  // colour stands in, which is the same pattern under its new index.
  EXPECT_EQ(moved.Floor(10, 7), 68);
  EXPECT_EQ(moved.Floor(4, 7), 12);
}

}  // namespace
