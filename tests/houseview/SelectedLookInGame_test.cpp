// The selected person glows in the lot's picture, and keeps glowing when her
// body is made again: after the console's reload_people and after the
// create-a-character screen is opened on her and cancelled.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

struct RebuildCase {
  const char* name;
  const char* lines;  // what is done to the selected person's body
};

class SelectedLookInGame : public tova_test::TovaScriptTest, public ::testing::WithParamInterface<RebuildCase> {};

// The selected look's cyan shine: green and blue well above red. Neither the
// lawn (green above blue) nor skin, hair or clothes come near it.
bool Glows(const uint8_t* p) { return p[1] > p[0] + 40 && p[2] > p[0] + 20; }

TEST_P(SelectedLookInGame, TheSelectedPersonKeepsHerLook) {
  const RebuildCase c = GetParam();
  const std::string dump = (mScratch / "look.png").string();
  const tova_test::ProgramRun run =
      PlayScript("ticks 30\npress speed0\nticks 3\n" + std::string(c.lines) + "ticks 3\nprint objectrect selected\n",
                 {"-house:1", "-freewill", "off", "--dump", dump});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> rects = LinesStartingWith(run.out, "state objectrect selected ");
  ASSERT_EQ(rects.size(), 1u) << run.out;
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(rects[0].c_str(), "state objectrect selected %d %d %d %d", &left, &top, &right, &bottom), 4)
      << rects[0];
  ASSERT_GE(left, 0) << rects[0];
  ASSERT_GE(top, 0) << rects[0];
  ASSERT_LE(right, 800) << rects[0];
  ASSERT_LE(bottom, 490) << rects[0];
  ASSERT_GT((right - left) * (bottom - top), 200) << "the person is on the screen: " << rects[0];
  const std::optional<platform::Image> picture = platform::ReadPngFile(dump);
  ASSERT_TRUE(picture.has_value());
  int glowing = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) glowing += Glows(picture->At(x, y));
  // Selected, her body shines over about a tenth of its box; drawn plain,
  // nowhere.
  EXPECT_GT(glowing, (right - left) * (bottom - top) / 20) << "drawn without the selected look";
}

INSTANTIATE_TEST_SUITE_P(Play, SelectedLookInGame,
                         ::testing::Values(RebuildCase{"AsTheLotOpens", ""},
                                           RebuildCase{"AfterReloadPeople", "console reload_people\n"},
                                           RebuildCase{"AfterCancelledEditChar",
                                                       "console edit_char\nticks 2\npress cancel\n"}),
                         [](const ::testing::TestParamInfo<RebuildCase>& info) { return std::string(info.param.name); });

}  // namespace
