// The stalker camera's picture is of the person followed: on lot 5 a
// person sent to the toilet in the bathroom, behind the house's front
// walls, followed with F7 (the pointer on them in cutaway) and taken with
// F8, is in the picture whole, at the zoom the view shows. The same picture
// taken with the people switched off (console `genable people off`, after
// F7) tells which pixels are the person's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "houseview/ImageFiles.h"
#include "platform/PngFile.h"
#include "support/CompileContent.h"
#include "support/TovaScriptTest.h"

namespace {

struct ZoomCase {
  int zoomIns;  // zoom steps in after following, from the lot's first zoom 1
};

class StalkerCameraInGame : public tova_test::TovaScriptTest, public ::testing::WithParamInterface<ZoomCase> {
 protected:
  struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
  };

  // The first person walks to the toilet (10, 8) and sits; paused, in
  // cutaway, the pointer on them, F7 follows them and F8 takes the picture.
  Picture Take(bool people) {
    std::string script =
        "ticks 5\ntileclick 10 8\nticks 5\npress pie0\nrun 1700\nchar p\nticks 3\npress cutaway\nticks 3\n"
        "print action\nprint persontile\nmove 431 246\nticks 5\nkey f7\nticks 100\n";
    for (int i = 0; i < GetParam().zoomIns; ++i) script += "press zoomin\nticks 5\n";
    if (!people) script += "console genable people off\nticks 2\n";
    script += "key f8\nticks 2\n";
    const std::filesystem::path file = DataRootInUse() / "TovaWebCam.jpg";
    std::filesystem::remove(file);
    // The people drawn by their texture alone: the person is told from the
    // room by colour, whatever the light at the hour the picture is taken.
    const tova_test::ProgramRun run = PlayScript(script, {"-house:5", "-freewill", "off", "-chardtl", "low"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("state action \"Toilet\" \"Use\"\nstate persontile 10 8 1\n"), std::string::npos)
        << "the person sits in the bathroom\n"
        << run.out;
    EXPECT_EQ(run.out.find("box \"Please put the cursor"), std::string::npos) << run.out;
    Picture picture;
    int32_t extra = 0;
    picture.pixels = tova::ReadImageFile(file.string(), picture.width, picture.height, extra);
    return picture;
  }
};

TEST_P(StalkerCameraInGame, F8TakesThePersonWholeWithTheWallsInFrontCut) {
  const Picture with = Take(true);
  const Picture without = Take(false);
  ASSERT_EQ(with.width, 320);
  ASSERT_EQ(with.height, 240);
  ASSERT_EQ(without.width, with.width);
  ASSERT_EQ(without.height, with.height);

  // The person's pixels: where the two pictures differ by more than the
  // files' compression does.
  int left = with.width, top = with.height, right = -1, bottom = -1, count = 0;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const uint32_t a = with.pixels[static_cast<size_t>(y) * with.width + x];
      const uint32_t b = without.pixels[static_cast<size_t>(y) * with.width + x];
      int most = 0;
      for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      if (most <= 64) continue;
      ++count;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  // A seated person and their shadow are some 200 pixels at zoom 1, near
  // 4000 at zoom 3; hidden behind the front walls they would be none.
  SCOPED_TRACE("the person's pixels: " + std::to_string(count) + " in " + std::to_string(left) + " " +
               std::to_string(top) + " " + std::to_string(right) + " " + std::to_string(bottom));
  const int least = GetParam().zoomIns == 0 ? 100 : 2000;
  EXPECT_GT(count, least) << "the person shows in the picture";
  // Whole: clear of the picture's edges, around its middle.
  EXPECT_GT(left, 0);
  EXPECT_GT(top, 0);
  EXPECT_LT(right, with.width - 1);
  EXPECT_LT(bottom, with.height - 1);
  EXPECT_LT(left, with.width / 2);
  EXPECT_GT(right, with.width / 2);
  EXPECT_LT(top, with.height / 2);
  EXPECT_GT(bottom, with.height / 2 - 40);
}

// Lot 1's people start by the lot's near edge: at the first turn of the
// view and at the third, the camera's picture of the one under the pointer
// shows the lawn going on beyond the lot as the view does, no flat grey, and
// the person around the picture's middle (at the third turn the ground's
// height was read at another tile, framing them high).
class StalkerCameraAtTheEdge : public tova_test::TovaScriptTest, public ::testing::WithParamInterface<int> {
 protected:
  std::vector<uint32_t> Take(const std::string& paused, int x, int y, bool people) {
    const std::filesystem::path file = DataRootInUse() / "TovaWebCam.jpg";
    std::filesystem::remove(file);
    std::string script = paused + "move " + std::to_string(x) + " " + std::to_string(y) + "\nticks 5\nkey f7\nticks 100\n";
    if (!people) script += "console genable people off\nticks 2\n";
    const tova_test::ProgramRun run = PlayScript(script + "key f8\nticks 2\n", {"-house:1", "-freewill", "off"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find("box \"Please put the cursor"), std::string::npos) << run.out;
    int32_t width = 0, height = 0, extra = 0;
    std::vector<uint32_t> pixels = tova::ReadImageFile(file.string(), width, height, extra);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    return pixels;
  }
};

TEST_P(StalkerCameraAtTheEdge, BeyondTheLotThePictureShowsTheGroundAndThePersonInTheMiddle) {
  const std::string paused =
      "ticks 30\nchar p\nticks 3\nconsole rotation " + std::to_string(GetParam()) + "\nticks 5\n";
  const tova_test::ProgramRun found = PlayScript(paused + "print objectrect selected\nprint persontile\n",
                                                 {"-house:1", "-freewill", "off"});
  ASSERT_EQ(found.code, 0) << found.err;
  int left = 0, top = 0, right = 0, bottom = 0, tx = 0, ty = 0, level = 0;
  ASSERT_EQ(std::sscanf(found.out.c_str() + found.out.find("state objectrect"), "state objectrect selected %d %d %d %d",
                        &left, &top, &right, &bottom), 4) << found.out;
  ASSERT_EQ(std::sscanf(found.out.c_str() + found.out.find("state persontile"), "state persontile %d %d %d", &tx,
                        &ty, &level), 3) << found.out;
  ASSERT_GE(ty, 20) << "the person stands within a few tiles of the lot's edge";
  // The pointer on the person's body.
  const std::vector<uint32_t> with = Take(paused, (left + right) / 2, (top + bottom) / 2, true);
  const std::vector<uint32_t> without = Take(paused, (left + right) / 2, (top + bottom) / 2, false);
  ASSERT_EQ(with.size(), 320u * 240u);
  ASSERT_EQ(without.size(), with.size());
  // The view's bare background by day is grey 0x73 on every channel.
  int grey = 0, grass = 0, personTop = 240, personBottom = -1;
  for (size_t i = 0; i < with.size(); ++i) {
    const uint32_t p = with[i];
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    grey += std::abs(r - 0x73) < 12 && std::abs(g - 0x73) < 12 && std::abs(b - 0x73) < 12;
    grass += g > r + 10 && g > b + 10;
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                     static_cast<int>((without[i] >> shift) & 0xFF)));
    if (most <= 64) continue;
    personTop = std::min(personTop, static_cast<int>(i / 320));
    personBottom = std::max(personBottom, static_cast<int>(i / 320));
  }
  EXPECT_LT(grey, 200) << "no flat grey beyond the lot";
  EXPECT_GT(grass, 320 * 240 / 2) << "the lawn fills the picture around the person";
  ASSERT_GE(personBottom, 0) << "the person shows";
  SCOPED_TRACE("the person's rows: " + std::to_string(personTop) + " to " + std::to_string(personBottom));
  EXPECT_LT(personTop, 120);
  EXPECT_GT(personBottom, 120);
  EXPECT_LE(std::abs((personTop + personBottom) / 2 - 120), 24) << "the person's middle at the picture's middle";
}

// An object's request to show a person out of sight opens the inset over
// the lot with the person in it: on lot 3 the telephone, whose call asks for
// the caller (the medium size, live, only when out of sight; here without its
// time limit and caption, so that the inset stays and shows the lot
// alone), the first person calling from it where it stands
// downstairs, or from upstairs where buy mode's hand carried it (the
// console's move_objects on), while the view follows another on the lawn,
// zoomed in (at the first zoom the whole lot is in sight). At each zoom the
// inset is of the caller, their body's middle about the inset's middle. The same call played with the
// people switched off (console `genable people off`) tells which pixels are
// theirs.
struct InsetCase {
  int zoomIns;    // zoom steps in from the lot's first zoom 1
  bool upstairs;  // the telephone carried to tile (9, 9) upstairs
};

class InsetFramesTheCaller : public tova_test::TovaScriptTest, public ::testing::WithParamInterface<InsetCase> {
 protected:
  // The starter telephone, its call showing the caller in the inset as it
  // begins, the request's time limit and caption taken out.
  void SetUp() override {
    TovaScriptTest::SetUp();
    std::ifstream in(std::string(TOVA_SOURCE_DIR) + "/content/GameData/Objects/Telephone.res");
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    const std::string show = "show: ShowStackObject bytes 10 0 1 0 65 1 0 0";
    const size_t at = source.find(show);
    ASSERT_NE(at, std::string::npos);
    source.replace(at, show.size(), "show: ShowStackObject bytes 0 0 1 0 65 0 0 0");
    const std::filesystem::path file = mScratch / "Telephone.res";
    tova_test::WriteBytes(file, source);
    const tova_test::ProgramRun built = tova_test::CompileContent({"--out", DataRootInUse().string(), file.string()});
    ASSERT_EQ(built.code, 0) << built.err;
  }
  struct Shot {
    std::string out;
    platform::Image screen;
  };
  Shot Take(bool people) {
    const InsetCase c = GetParam();
    const std::string at = c.upstairs ? "9 9 2" : "12 9";
    std::string script = "ticks 20\npress speed3\n";
    if (c.upstairs)
      script += "console move_objects on\nticks 2\nkey f2\nticks 3\ntilemove 12 9\nticks 2\ntileclick 12 9\nticks 3\n"
                "key pageup\nticks 3\ntilemove 9 9 2\nticks 2\ntileclick 9 9 2\nticks 3\nkey f1\nticks 3\n";
    // Without people from the start: the call goes on as the player sees it.
    if (!people) script += "console genable people off\nticks 3\n";
    // The player then directs another, whom the view follows on the lawn,
    // nearer: the telephone is out of sight.
    script += "press face0\nticks 2\ntilemove " + at + "\nticks 2\ntileclick " + at +
              "\nticks 5\npress pie0\nticks 1\npress face1\nticks 2\n";
    for (int i = 0; i < c.zoomIns; ++i) script += "press zoomin\nticks 5\n";
    script += "run 200\nticks 3\npress speed0\nticks 3\nprint pip\n";
    const std::filesystem::path png = mScratch / (people ? "with.png" : "without.png");
    const tova_test::ProgramRun run = PlayScript(script, {"-house:3", "-freewill", "off", "--dump", png.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    Shot shot;
    shot.out = run.out;
    std::optional<platform::Image> image = platform::ReadPngFile(png.string());
    EXPECT_TRUE(image);
    if (image) shot.screen = std::move(*image);
    return shot;
  }
};

TEST_P(InsetFramesTheCaller, TheCallersMiddleIsAtTheInsetsMiddle) {
  const Shot with = Take(true), without = Take(false);
  ASSERT_EQ(with.screen.width, 800);
  ASSERT_EQ(without.screen.width, 800);
  // The inset's size and place as the game prints them; the call goes on.
  int shown = 0, object = 0, left = 0, top = 0, size = 0;
  const size_t line = with.out.find("state pip ");
  ASSERT_NE(line, std::string::npos) << with.out;
  ASSERT_EQ(std::sscanf(with.out.c_str() + line, "state pip %d %d %d %d %d", &shown, &object, &left, &top, &size), 5);
  ASSERT_EQ(shown, 1) << "the call shows the inset\n" << with.out;
  EXPECT_GT(object, 0) << "of the caller";
  ASSERT_EQ(size, 200);
  // The caller's pixels inside the inset, its close button's corner left out.
  int personLeft = size, personRight = -1, personTop = size, personBottom = -1, count = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (x > size - 40 && y < 40) continue;
      const uint8_t *a = with.screen.At(left + x, top + y), *b = without.screen.At(left + x, top + y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 48) continue;
      ++count;
      personLeft = std::min(personLeft, x);
      personRight = std::max(personRight, x);
      personTop = std::min(personTop, y);
      personBottom = std::max(personBottom, y);
    }
  SCOPED_TRACE("the caller's pixels: " + std::to_string(count) + " in " + std::to_string(personLeft) + " " +
               std::to_string(personTop) + " " + std::to_string(personRight) + " " + std::to_string(personBottom));
  EXPECT_GT(count, 60 << (2 * GetParam().zoomIns)) << "the caller shows in the inset";
  // Whole, and their middle within a tenth of the inset of its middle.
  EXPECT_GT(personTop, 0);
  EXPECT_LT(personBottom, size - 1);
  EXPECT_LE(std::abs((personLeft + personRight) / 2 - size / 2), size / 10);
  EXPECT_LE(std::abs((personTop + personBottom) / 2 - size / 2), size / 10);
}

INSTANTIATE_TEST_SUITE_P(Calls, InsetFramesTheCaller,
                         ::testing::Values(InsetCase{1, true}, InsetCase{2, true}, InsetCase{2, false}),
                         [](const ::testing::TestParamInfo<InsetCase>& info) {
                           return std::string(info.param.upstairs ? "Upstairs" : "Downstairs") + "Zoom" +
                                  std::to_string(1 + info.param.zoomIns);
                         });

INSTANTIATE_TEST_SUITE_P(Turned, StalkerCameraAtTheEdge, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Rotation" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Play, StalkerCameraInGame, ::testing::Values(ZoomCase{0}, ZoomCase{2}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) {
                           return "Zoom" + std::to_string(1 + info.param.zoomIns);
                         });

}  // namespace
