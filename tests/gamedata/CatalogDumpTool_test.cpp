// The catalogue dump tool run on the starter content, compiled afresh by the
// content compiler into a scratch data root.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;
using tova_test::RunProgram;
using tova_test::ScratchDir;

TEST(CatalogDumpTool, ListsTheStarterContent) {
  ScratchDir dir;
  const std::filesystem::path content = std::filesystem::path(TOVA_SOURCE_DIR) / "content";
  std::vector<std::string> compile = {"--out", (dir / "data").string()};
  for (const auto& e : std::filesystem::recursive_directory_iterator(content)) {
    if (e.path().extension() == ".res") compile.push_back(e.path().string());
  }
  const ProgramRun built = tova_test::CompileContent(compile);
  ASSERT_EQ(built.code, 0) << built.err;
  std::filesystem::copy_file(content / "GameData/Tuning.txt", dir / "data/GameData/Tuning.txt");

  const ProgramRun dump = RunProgram("catalog_dump", {"--data", (dir / "data").string()});
  ASSERT_EQ(dump.code, 0) << dump.err;
  const std::string& out = dump.out;
  const std::vector<std::string> expected = {
      "0x7FD96B54\tTemplate Person\tobjects\t2\t4096 4097 0",
      "0x3C08965F\tUnknown Object\tobjects\t4\t4096 4097 0",
      "0x3EEC206C\tLot Controller\tobjects\t7\t4096 4098 0",
      "0x4C3A1001\tDining Chair\tobjects\t4\t4096 4097 0\n",  // from its 'OBJf'
      "0x4C3A1002\tDining Table\tobjects\t4\t",
      "0x4C3A1003\tFloor Lamp\tobjects\t4\t",
      "0x4C3A1010\tTicker\tobjects\t4\t0 4096 0",
      "0x4C3A1020\tWall Cursor\tobjects\t9\t",
      "0x4C3A1004\tGarden Bench\tobjects\t4\t",  // a group of two parts
      "0x4C3A1005\tGarden Bench - left\tobjects\t4\t4096 4097 0",
      "0x4C3A1006\tGarden Bench - right\tobjects\t4\t4096 4097 0",
      "0x4C3A1070\tSingle Bed\tobjects\t4\t",  // two tiles long: a head and a foot
      "0x4C3A107A\tSingle Bed - head\tobjects\t4\t4096 4097 0",
      "0x4C3A107B\tSingle Bed - foot\tobjects\t4\t4100 4097 0",  // its own init: no wall between it and the head
      "0x000007C4\tStep Aside Marker\tobjects\t4\t4096 4097 0",
      "0x4C3A1021\tTile Cursor\tobjects\t9\t",
      "0x2F39B7A6\tTerrain Marker\tobjects\t9\t",
      "0x4C3A1030\tPatio Stone\tobjects\t4\t4096 0",
      "0x4C3A1040\tPlain Door\tobjects\t8\t",  // two parts standing in a wall
      "0x4C3A1041\tPlain Door - front\tobjects\t8\t4096 4098 0",
      "0x4C3A1045\tArchway - back\tobjects\t8\t4097 4098 0",
      "0x4C3A104A\tFanlight Door - front\tobjects\t8\t4096 4098 0",  // the door with its own wall
      "0x4C3A1060\tGreeter\tobjects\t4\t0 4096 0",
      "0x4C3A1047\tDispenser\tobjects\t4\t4096 4097 0",
      "0x4C3A1048\tCup\tobjects\t4\t4096 4098 0",
      "0xC3249A1D\tTutorial\tobjects\t4\t4101 4096 0",  // its init tree lets it run while building
      "0x4C3A10B1\tSash Window - front\tobjects\t8\t4096 4098 0",  // stands in a wall, no way through
      "0x4C3A10BA\tBrick Fireplace\tobjects\t4\t4096 4097 0",
      "0x4C3A10B8\tPotted Fern\tobjects\t4\t4096 4097 0",
      // The stairs' two ends are portal ends (entry 15), the flight is not;
      // each part has an init tree of its own (the walls each refuses).
      "0x4C3A10B7\tOak Staircase - foot\tobjects\t8\t4096 4098 0 0 0 0 0 0 0 0 0 0 0 0 0 4099 0",
      "0x4C3A10BD\tOak Staircase - flight\tobjects\t8\t4097 4098 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "0x4C3A10BE\tOak Staircase - head\tobjects\t8\t4100 4098 0 0 0 0 0 0 0 0 0 0 0 0 0 4099 0",
      "career 1\tCulinary\t5 levels\n",
      "career 2\tGardening\t5 levels\n",
      "Tuning report:\n(no problems)\n",
  };
  EXPECT_EQ(out.rfind("101 definitions\n", 0), 0u) << out;
  for (const std::string& line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

// What buy mode sells, with the objects' pictures baked: at least sixty
// objects, at least four in each of the eight categories, each with a
// name, a description, a price and a picture in every view direction at
// every zoom; and the catalogue of docs/content.md lists each.
TEST(CatalogDumpTool, TheStarterShopSellsSixtyObjectsInEveryCategory) {
  ScratchDir dir;
  const std::filesystem::path content = std::filesystem::path(TOVA_SOURCE_DIR) / "content";
  std::vector<std::string> compile = {"--out", (dir / "data").string()};
  for (const auto& e : std::filesystem::recursive_directory_iterator(content)) {
    if (e.path().extension() == ".res" || e.path().extension() == ".bake") compile.push_back(e.path().string());
  }
  const ProgramRun built = tova_test::CompileContent(compile);
  ASSERT_EQ(built.code, 0) << built.err;

  const ProgramRun dump = RunProgram("catalog_dump", {"--data", (dir / "data").string(), "--buy"});
  ASSERT_EQ(dump.code, 0) << dump.err;
  std::ifstream docFile(std::filesystem::path(TOVA_SOURCE_DIR) / "docs/content.md");
  std::stringstream doc;
  doc << docFile.rdbuf();
  std::array<int, 8> perCategory{};
  int objects = 0;
  std::istringstream lines(dump.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("buy\t", 0) != 0) continue;
    ++objects;
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 7u) << line;
    const int categories = std::stoi(fields[2], nullptr, 16);
    for (int bit = 0; bit < 8; ++bit)
      if (categories & (1 << bit)) ++perCategory[static_cast<size_t>(bit)];
    EXPECT_GT(std::stoi(fields[3]), 0) << line;
    EXPECT_FALSE(fields[4].empty()) << "a name: " << line;
    EXPECT_NE(fields[4], "Unknown") << line;
    EXPECT_FALSE(fields[5].empty()) << "a description: " << line;
    EXPECT_EQ(fields[6], "zooms 1 2 3") << line;
    EXPECT_NE(doc.str().find("| " + fields[4] + " | "), std::string::npos) << "docs/content.md lists " << fields[4];
  }
  EXPECT_NE(dump.out.find(std::to_string(objects) + " for sale\n"), std::string::npos) << dump.out;
  EXPECT_GE(objects, 60) << dump.out;
  for (int bit = 0; bit < 8; ++bit) EXPECT_GE(perCategory[static_cast<size_t>(bit)], 4) << "category bit " << bit;
}

}  // namespace
