// The sheets `spriteview bake` writes, for two starter models.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/GoldenImage.h"
#include "tools/artbake/BakeSheet.h"

namespace {

// Reads the Chair and Bed descriptions from the content folder, parses each and compares the sheet
// drawn from its model with a stored golden picture. The parse is asserted, so a refused
// description ends the test before a sheet is drawn from it.
TEST(BakeSheet, StarterModelsMatchTheirGoldens) {
  for (const char* name : {"Chair", "Bed"}) {
    const std::filesystem::path path = std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "Bake" / (std::string(name) + ".bake");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    artbake::BakeModel model;
    std::string error;
    ASSERT_TRUE(artbake::ParseBakeSource(path.string(), text.str(), "", model, error)) << error;
    EXPECT_TRUE(tova_test::MatchesGolden(artbake::DrawBakeSheet(model), std::string("artbake/golden/bake_") + name + ".png"))
        << name;
  }
}

}  // namespace
