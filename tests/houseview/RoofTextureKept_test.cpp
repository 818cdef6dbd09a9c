// The roof texture a player chooses stays the lot's: lot 1's roof made
// blue slate with the roof tool and saved is slate when the lot is opened
// again, and an undo after choosing the red tiles there brings the slate
// back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

enum class Roof { kSlate, kRed, kNeither };

class RoofTextureKept : public tova_test::TovaScriptTest {
 protected:
  // The roof tool on lot 1 in build mode; its items are the textures.
  static constexpr const char* kRoofTool = "ticks 20\nkey f3\nticks 3\npress tool76\nticks 3\n";

  // Plays lot 1 and tells which texture covers most of its roof in the
  // last frame.
  Roof PlayAndLook(const std::string& script, const std::string& name) {
    const std::string dump = (mScratch / (name + ".png")).string();
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off", "--dump", dump});
    EXPECT_EQ(run.code, 0) << run.err;
    std::string error;
    const std::optional<platform::Image> image = platform::ReadPngFile(dump, &error);
    if (!image) {
      ADD_FAILURE() << error;
      return Roof::kNeither;
    }
    // The middle of the house's roof in the lot's first view.
    int slate = 0, red = 0, all = 0;
    for (int y = 120; y < 190; ++y)
      for (int x = 340; x < 460; ++x) {
        const uint8_t* p = image->At(x, y);
        ++all;
        if (p[2] > p[0] + 10 && p[2] > p[1]) ++slate;
        if (p[0] > p[1] + 50 && p[0] > p[2] + 50) ++red;
      }
    if (slate * 2 > all) return Roof::kSlate;
    if (red * 2 > all) return Roof::kRed;
    return Roof::kNeither;
  }
};

TEST_F(RoofTextureKept, TheChosenTextureOutlivesASaveAndAnUndo) {
  // The tool lists the red tiles, then the slate.
  const tova_test::ProgramRun listed = PlayScript(std::string(kRoofTool) + "print builditems\n", {"-house:1"});
  ASSERT_EQ(listed.code, 0) << listed.err;
  ASSERT_NE(listed.out.find("state builditems \"Red clay tiles\" roof r2_, \"Blue slate\" roof R3_\n"),
            std::string::npos)
      << listed.out;

  EXPECT_EQ(PlayAndLook("ticks 20\npress roof\nticks 5\n", "before"), Roof::kRed) << "the starter roof";
  EXPECT_EQ(PlayAndLook(std::string(kRoofTool) + "press build1\nticks 5\npress mode3\nticks 5\npress optsave\nticks 5\n",
                        "chosen"),
            Roof::kSlate);
  EXPECT_EQ(PlayAndLook("ticks 20\npress roof\nticks 5\n", "reopened"), Roof::kSlate) << "opened again";
  EXPECT_EQ(PlayAndLook(std::string(kRoofTool) + "press build0\nticks 5\n", "red"), Roof::kRed);
  EXPECT_EQ(PlayAndLook(std::string(kRoofTool) + "press build0\nticks 5\npress undo\nticks 5\n", "undone"),
            Roof::kSlate)
      << "the undo goes back to the texture the lot opened with";
}

}  // namespace
