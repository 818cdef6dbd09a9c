// The neighbourhood's pictures of the starter lots are the game's own: for
// every house file of the data root that holds the thumbnails (but the
// plots whose source gives them the neighbourhood's sign, a board for sale
// or the kept plot's, which no save draws), the lot is
// drawn again as a save draws it (lotview's thumbnails, the house viewer's
// own writer) and the pictures and the values that place them must be the
// ones shipped, so the first start shows what every later save shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/TypeCode.h"
#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

// The bytes of a resource of a file, empty when it has none.
std::vector<uint8_t> ResourceBytes(const std::string& path, ResType type, ResId id) {
  IFFResFile2 file;
  if (file.Open(path) != 0) return {};
  std::vector<uint8_t> out;
  if (MemHandle h = file.GetResource(type, id, nullptr); h != nullptr) {
    const uint8_t* data = GetMemHandleData(h);
    out.assign(data, data + GetMemHandleSize(h));
    file.ReleaseResource(h);
  }
  file.Close();
  return out;
}

// Whether the lot's source gives it the neighbourhood's sign for a plot.
bool IsSign(const std::string& house) {
  const std::filesystem::path source = std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "UserData" / "Houses" /
                                       (house.substr(0, house.size() - 4) + ".bitmaps");
  std::ifstream in(source);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::regex_search(text, std::regex("(forsale|keptplot)_thumb"));
}

TEST(StarterLotPictures, EveryLotsShippedPictureIsTheGamesOwnRenderOfIt) {
  const std::filesystem::path root = tova_test::StarterDataRoot();
  tova_test::ScratchDir scratch;
  const ResId base = tova::HouseViewer::kThumbnailBase;
  int pictured = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root / "UserData" / "Houses")) {
    std::smatch m;
    const std::string name = entry.path().filename().string();
    if (!std::regex_match(name, m, std::regex("House([0-9]+)\\.iff"))) continue;
    const std::string house = entry.path().string();
    const std::vector<uint8_t> shipped = ResourceBytes(house, TypeCode("BMP_"), base);
    if (shipped.empty()) continue;  // a lot the neighbourhood shows no picture of
    if (IsSign(name)) continue;
    SCOPED_TRACE(name);
    ++pictured;
    const std::string drawn = (scratch / (name + ".drawn")).string();
    const tova_test::ProgramRun run = tova_test::RunProgram(
        "lotview", {"--data", root.string() + "/", "--lot", std::to_string(std::stoi(m[1])), "--thumbs", drawn});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ResourceBytes(drawn, TypeCode("BMP_"), base), shipped) << "the house without its roof";
    EXPECT_EQ(ResourceBytes(drawn, TypeCode("BMP_"), base + 1), ResourceBytes(house, TypeCode("BMP_"), base + 1)) << "under its roof";
    EXPECT_EQ(ResourceBytes(drawn, TypeCode("THMB"), base), ResourceBytes(house, TypeCode("THMB"), base)) << "where it is placed";
  }
  EXPECT_GT(pictured, 0) << "no lot of the data root has a picture";
}

}  // namespace
