/*
 * Drives a camera that renders a view off screen, captions the picture and writes it as a JPEG at
 * a set interval. The fixture supplies the surroundings: a recording view instead of the game's,
 * fake fonts, a clock moved by hand and a scratch folder for the settings and pictures. A typical
 * test writes the settings, builds the camera, takes pictures and then reads the camera's state,
 * the view's list of renders or the file. Settings parsing and the lift formula need none of this
 * and are tested on their own.
 */
#include "houseview/cStalkerCam.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "houseview/ImageFiles.h"
#include "houseview/iStalkerView.h"
#include "platform/Clock.h"
#include "support/FakeFont.h"
#include "support/ScratchDir.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

using namespace tova;

// Answers the camera's questions and records each render; the render fills
// the picture with a flat grey.
class StalkRecordingView : public iStalkerView {
 public:
  struct Render {
    TileLocation tile;
    int32_t zoom, rotation, lift, width, height;
  };
  int32_t GetRotation() const override { return rotation; }
  int32_t GetZoom() const override { return zoom; }
  bool GetObjectTile(int32_t objectId, TileLocation& tile) const override {
    // Object 7 is the one object that can be followed; another id gives false and leaves the tile
    // untouched.
    if (objectId != 7) return false;
    tile = objectTile;
    return true;
  }
  bool TileToScreen(const TileLocation& tile, int32_t, int32_t atZoom, int32_t& x, int32_t& y) const override {
    // A plain stand-in projection, scrolled by the view's offset.
    x = (tile.x - tile.y) * (16 << atZoom) - scrollX;
    y = (tile.x + tile.y) * (8 << atZoom) - scrollY;
    return true;
  }
  bool RenderOffscreen(cGZBuffer& picture, cGZBuffer&, const TileLocation& tile, int32_t atZoom, int32_t atRotation,
                       int32_t lift) override {
    // Recorded before the failure switches are looked at, so a render that fails or throws is
    // still in the list.
    renders.push_back({tile, atZoom, atRotation, lift, picture.Width(), picture.Height()});
    if (throwOnRender) throw std::runtime_error("device lost");
    if (!drawOk) return false;
    picture.Clear(picture.MakeColor(96, 96, 96));
    return true;
  }

  int32_t rotation = 0, zoom = 3, scrollX = 0, scrollY = 0;
  TileLocation objectTile = TileLocation::At(10, 12, 1);
  bool drawOk = true, throwOnRender = false;
  std::vector<Render> renders;
};

class StalkerCamTest : public ::testing::Test {
 protected:
  // The font system and the manual clock are in place before a test builds its camera, since the
  // constructor already asks for the caption font.
  void SetUp() override {
    GZSetFontSys(&fonts);
    platform::SetManualClock(true);
    ini = (dir.Path() / "stalk.ini").string();
  }
  // The global font pointer must be cleared here: the fake fonts are a member of the fixture and
  // die right after this call.
  void TearDown() override {
    platform::SetManualClock(false);
    GZSetFontSys(nullptr);
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next line builds or resets a camera. A second call replaces the old text.
  void WriteIni(const std::string& text) { std::ofstream(ini) << text; }

  tova_test::ScratchDir dir;
  tova_test::FakeFontSys fonts;
  StalkRecordingView view;
  std::string ini;
};

TEST_F(StalkerCamTest, DefaultsWithoutSettingsFile) {
  cStalkerCam cam(view, ini);
  EXPECT_EQ(cam.GetWidth(), 320);
  EXPECT_EQ(cam.GetHeight(), 240);
  EXPECT_EQ(cam.GetInterval(), 10000);
  EXPECT_TRUE(cam.IsEnabled());
  ASSERT_NE(cam.GetPicture(), nullptr);
  EXPECT_EQ(cam.GetPicture()->Width(), 320);
  EXPECT_EQ(cam.GetFileName(), "TovaWebCam.jpg");
  EXPECT_EQ(cam.GetCaption(), "VuxPly VuxSational!");
  EXPECT_EQ(fonts.mnRequests, 1);
  EXPECT_EQ(fonts.mLast.face, 1);
  EXPECT_EQ(fonts.mLast.size, 11);
  EXPECT_EQ(fonts.mLast.flags, 16u);
}

TEST_F(StalkerCamTest, SettingsFileSetsSizeAndIntervalAndRemakesThePicture) {
  WriteIni("160 120 5\n");
  cStalkerCam cam(view, ini);
  EXPECT_EQ(cam.GetWidth(), 160);
  EXPECT_EQ(cam.GetHeight(), 120);
  EXPECT_EQ(cam.GetInterval(), 5000);
  ASSERT_NE(cam.GetPicture(), nullptr);
  EXPECT_EQ(cam.GetPicture()->Width(), 160);
  EXPECT_EQ(cam.GetPicture()->Height(), 120);
  // A new settings file is read on the next reset, and the picture follows.
  WriteIni("200 100 2");
  cam.Reset();
  EXPECT_EQ(cam.GetPicture()->Width(), 200);
  EXPECT_EQ(cam.GetPicture()->Height(), 100);
}

// A value out of range keeps its default without spoiling the others: in "15 2049 1" both sizes
// are refused, yet the interval becomes 1 s, 1000 ms. The parsed flag tells that three numbers
// were read, not that they were accepted, so "0 0 0" is true and "100 100" false.
TEST(StalkSettings, HostileValuesKeepTheDefaults) {
  const struct {
    const char* text;
    bool parsed;
    int32_t width, height, interval;
  } cases[] = {
      {"160 120 5", true, 160, 120, 5000},
      {"0 0 0", true, 320, 240, 10000},
      {"-16 -1 -5", true, 320, 240, 10000},
      {"15 2049 1", true, 320, 240, 1000},
      {"16 2048 86400", true, 16, 2048, 86400000},
      {"99999999999 5 99999999999", true, 320, 240, 10000},
      {"100 100", false, 320, 240, 10000},
      {"abc def ghi", false, 320, 240, 10000},
      {"", false, 320, 240, 10000},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so values left from the case before cannot pass for defaults.
    StalkSettings s;
    EXPECT_EQ(ParseStalkSettings(c.text, s), c.parsed) << c.text;
    EXPECT_EQ(s.width, c.width) << c.text;
    EXPECT_EQ(s.height, c.height) << c.text;
    EXPECT_EQ(s.intervalMs, c.interval) << c.text;
  }
}

TEST_F(StalkerCamTest, PictureEveryIntervalAndNoneBetween) {
  WriteIni("64 48 5");
  cStalkerCam cam(view, ini);
  cam.SetFileName((dir.Path() / "cam.jpg").string());
  ASSERT_TRUE(cam.TakePicture());  // the start picture stamps the time
  std::vector<int32_t> takenAt;
  // Half-second steps against a 5 s interval: the tenth step is the first one due, and nine steps
  // in a row must not be. Four pictures in 20 s and the start picture make the count of 5.
  for (int32_t ms = 500; ms <= 20000; ms += 500) {
    platform::AdvanceManualClock(500);
    if (cam.IsDue()) {
      ASSERT_TRUE(cam.TakePicture()) << cam.GetLastError();
      takenAt.push_back(ms);
    }
  }
  EXPECT_EQ(takenAt, (std::vector<int32_t>{5000, 10000, 15000, 20000}));
  EXPECT_EQ(cam.GetCount(), 5);
  EXPECT_EQ(view.renders.size(), 5u);
}

TEST_F(StalkerCamTest, PictureIsAJpegWithTheCaptionInTheCorner) {
  WriteIni("96 64 5");
  cStalkerCam cam(view, ini);
  const std::string path = (dir.Path() / "cam.jpg").string();
  cam.SetFileName(path);
  ASSERT_TRUE(cam.TakePicture()) << cam.GetLastError();
  int32_t w = 0, h = 0, extra = 0;
  const std::vector<uint32_t> pixels = ReadImageFile(path, w, h, extra);
  ASSERT_EQ(w, 96);
  ASSERT_EQ(h, 64);
  // White caption pixels near the bottom-left, flat grey in the top right.
  const int32_t captionTop = 64 - 12 - 1;
  // The background is 96 and the caption white, so 200 parts the two even after the JPEG's losses.
  // The search covers rows 51 to 63 and columns 3 to 59.
  int bright = 0;
  for (int32_t y = captionTop; y < 64; ++y)
    for (int32_t x = 3; x < 60; ++x)
      if ((pixels[y * 96 + x] & 0xFF) > 200) ++bright;
  EXPECT_GT(bright, 20);
  // JPEG does not keep flat grey exact, hence the tolerance of 12.
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 60; x < 96; ++x) EXPECT_NEAR(static_cast<int>(pixels[y * 96 + x] & 0xFF), 96, 12);
}

// Goes through the three ways to fail in turn: the file cannot be written, the view refuses to
// draw, the view throws. The exception must end inside TakePicture, which returns false and adds
// the exception's text to the error.
TEST_F(StalkerCamTest, FailuresAreReportedAndNotCounted) {
  WriteIni("32 32 1");
  cStalkerCam cam(view, ini);
  cam.SetFileName((dir.Path() / "no-such-folder/cam.jpg").string());
  EXPECT_FALSE(cam.TakePicture());
  EXPECT_EQ(cam.GetLastError(), "cannot write " + cam.GetFileName());
  cam.SetFileName((dir.Path() / "cam.jpg").string());
  view.drawOk = false;
  EXPECT_FALSE(cam.TakePicture());
  EXPECT_EQ(cam.GetLastError(), "render failed");
  view.drawOk = true;
  view.throwOnRender = true;
  EXPECT_FALSE(cam.TakePicture());
  EXPECT_EQ(cam.GetLastError(), "render failed: device lost");
  EXPECT_EQ(cam.GetCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "cam.jpg"));
  view.throwOnRender = false;
  // The same camera works again once the cause is gone, and the count starts at 1 because the
  // three failures added nothing.
  EXPECT_TRUE(cam.TakePicture());
  EXPECT_EQ(cam.GetCount(), 1);
}

TEST_F(StalkerCamTest, FollowsAnObjectOrWatchesATile) {
  WriteIni("32 32 1");
  cStalkerCam cam(view, ini);
  cam.SetFileName((dir.Path() / "cam.jpg").string());
  cam.Watch(TileLocation::At(3, 4, 2));
  // Set again after Watch, and below after Follow, so the picture lands in the scratch folder
  // whatever those calls do to the name.
  cam.SetFileName((dir.Path() / "cam.jpg").string());
  // Turned after Watch, so the render shows the rotation at the time of the picture.
  view.rotation = 2;
  ASSERT_TRUE(cam.TakePicture());
  cam.Follow(7);
  cam.SetFileName((dir.Path() / "cam.jpg").string());
  ASSERT_TRUE(cam.TakePicture());
  ASSERT_EQ(view.renders.size(), 2u);
  EXPECT_EQ(view.renders[0].tile.x, 3);
  EXPECT_EQ(view.renders[0].tile.y, 4);
  EXPECT_EQ(view.renders[0].tile.level, 2);
  EXPECT_EQ(view.renders[0].rotation, 2);
  EXPECT_EQ(view.renders[0].zoom, 3);
  EXPECT_EQ(view.renders[0].lift, cStalkerCam::ComputeLift(3, 2.0f));
  EXPECT_EQ(view.renders[1].tile.x, 10);
  EXPECT_EQ(view.renders[1].tile.y, 12);
  EXPECT_EQ(view.renders[1].lift, cStalkerCam::ComputeLift(3, 3.0f));
}

// At zoom 1, 32 * 0.866 / 4.243 is 6.53: times 3 it is 19.6, rounded to 20, and times 2 it is
// 13.06, rounded to 13. Factor 3 belongs to a followed object and 2 to a watched tile.
TEST(StalkerCamLift, FollowsTheFormula) {
  // round(cos(pi/6) * (16 << zoom) * factor / (sqrt(2) * 3))
  EXPECT_EQ(cStalkerCam::ComputeLift(1, 3.0f), 20);
  EXPECT_EQ(cStalkerCam::ComputeLift(1, 2.0f), 13);
  EXPECT_EQ(cStalkerCam::ComputeLift(3, 3.0f), 78);
  EXPECT_EQ(cStalkerCam::ComputeLift(3, 2.0f), 52);
}

TEST_F(StalkerCamTest, PictureRectFollowsZoomAndScroll) {
  WriteIni("160 120 5");
  view.zoom = 2;
  cStalkerCam cam(view, ini);
  cam.Watch(TileLocation::At(4, 2, 1));
  // Scrolled after Watch: the rectangle has to be worked out from the view when asked for, not
  // remembered.
  view.scrollX = 30;
  view.scrollY = -10;
  const int32_t lift = cam.GetLift();
  const cRZRect rect = cam.GetPictureRect();
  // The tile's place by the view's projection at zoom 2: x = 2 * 64 - 30 = 98 and y = 6 * 32 + 10
  // = 202. The rectangle is centred there, raised by the lift, and at this zoom is as large as the
  // picture, 160 x 120.
  const int32_t x = (4 - 2) * 64 - 30, y = (4 + 2) * 32 + 10;
  EXPECT_EQ(rect.left, x - 80);
  EXPECT_EQ(rect.right, x + 80);
  EXPECT_EQ(rect.top, y - lift - 60);
  EXPECT_EQ(rect.bottom, y - lift + 60);
  view.zoom = 3;  // one step in: twice the size
  const cRZRect zoomed = cam.GetPictureRect();
  EXPECT_EQ(zoomed.right - zoomed.left, 320);
  EXPECT_EQ(zoomed.bottom - zoomed.top, 240);
  view.zoom = 1;
  const cRZRect out = cam.GetPictureRect();
  EXPECT_EQ(out.right - out.left, 80);
}

// The cameras share one caption font: the second makes no new request, and when the inner block
// ends and both are gone the font is released once.
TEST_F(StalkerCamTest, LastCameraReleasesTheCaptionFont) {
  {
    cStalkerCam first(view, ini);
    cStalkerCam second(view, ini);
    EXPECT_EQ(fonts.mnRequests, 1);
  }
  EXPECT_EQ(fonts.mnReleases, 1);
}

}  // namespace
