// The house viewer: its projection, scroll and clamps over a plain world,
// and frames of the starter houses where every incremental frame equals a
// picture drawn from nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "houseview/AmbientColor.h"
#include "houseview/HouseViewCheats.h"
#include "houseview/HouseViewer.h"
#include "houseview/LightingSettings.h"
#include "framework/cCheatCommandLine.h"
#include "framework/cGZCheatCodeManager.h"
#include "houseview/LotViewScene.h"
#include "platform/PngFile.h"
#include "platform/TextFile.h"
#include "simulation/ObjectModule.h"
#include "simulation/StarterContent.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "support/FixtureLots.h"
#include "support/GoldenImage.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"
#include "gamedata/Commander.h"
#include "framework/TP.h"
#include "world/cFixedWorld.h"
#include "world/tools/cTool.h"

namespace {

using namespace tova;

// A viewer over a bare 64-tile world with no lot, clock or notifier: the world is the single part
// handed to Init. Each test starts from an 800 x 600 view at zoom 1, so the expected pixel numbers
// below are zoom 1 numbers unless the test changes the zoom.
class HouseViewerPlain : public ::testing::Test {
 protected:
  void SetUp() override {
    HouseViewerParts parts;
    parts.world = &world;
    ASSERT_TRUE(viewer.Init(parts, 800, 600));
    viewer.SetZoom(1);
  }
  // Declared before the viewer, which is given a pointer to it: members are destroyed in reverse
  // order, so the world outlives the viewer.
  cFixedWorld world{64};
  HouseViewer viewer;
};

// Taking the scroll off each result leaves the bare projection. For tile (10, 4) at zoom 1 that is
// (10 - 4) * 16 = 96 across and (10 + 4) * 8 = 112 down; zoom 3 multiplies both by four.
TEST_F(HouseViewerPlain, TilesProjectByZoomAndLevel) {
  int32_t x = 0, y = 0;
  viewer.TileToScreen(x, y, TileLocation::At(10, 4, 1));
  EXPECT_EQ(x - viewer.ScrollX(), 96);
  EXPECT_EQ(y - viewer.ScrollY(), 112);
  // One level up is one storey height higher on the screen, so it is subtracted from the same 112.
  viewer.TileToScreen(x, y, TileLocation::At(10, 4, 2));
  EXPECT_EQ(y - viewer.ScrollY(), 112 - ZBufferLookup::GetStoreyHeight(1));
  viewer.SetZoom(3);
  viewer.TileToScreen(x, y, TileLocation::At(10, 4, 1));
  EXPECT_EQ(x - viewer.ScrollX(), 96 * 4);
  EXPECT_EQ(y - viewer.ScrollY(), 112 * 4);
}

// Turns the view between pairs of rotations and looks at what became of three floor patterns. The
// numbers 10 and 11 trade places in the world's own floor array when the turn is a quarter; the
// tiles themselves stay where they were.
TEST_F(HouseViewerPlain, AQuarterTurnSwapsFloorsTenAndEleven) {
  c2DArray<uint8_t>& floors = *world.Floors(1);
  struct Case {
    int32_t from, to;
    bool force, swapped;
  };
  // A quarter turn counts in either direction and across the end of the range, so 3 to 0 swaps;
  // the half turns 1 to 3 and 0 to 2 do not. The last case is a quarter turn as well, but a forced
  // one leaves the patterns alone.
  const Case cases[] = {{0, 1, false, true}, {1, 3, false, false}, {3, 0, false, true},
                        {0, 2, false, false}, {2, 1, true, false}};
  for (const Case& c : cases) {
    // The starting rotation is set before the floors are filled, so whatever this first turn does
    // to the patterns cannot reach the three tiles under test.
    viewer.SetRotation(c.from, true);
    floors.FillCells(0);
    floors.At(5, 6) = 10;
    floors.At(40, 2) = 11;
    floors.At(7, 7) = 12;
    viewer.SetRotation(c.to, c.force);
    // Wherever the turn put them: what each tile holds now.
    std::map<uint8_t, int32_t> count;
    for (int32_t r = 0; r < floors.Rows(); ++r)
      for (int32_t col = 0; col < floors.Columns(); ++col) ++count[floors.At(r, col)];
    // Exactly one of each number must remain. A swap done as two passes over the array, 10 to 11
    // and then 11 to 10, would merge the two patterns and show here as a count of 2 and 0.
    EXPECT_EQ(count[10], 1) << c.from << " -> " << c.to;
    EXPECT_EQ(count[11], 1) << c.from << " -> " << c.to;
    EXPECT_EQ(count[12], 1) << "other patterns stay";
    EXPECT_EQ(floors.At(5, 6), c.swapped ? 11 : 10) << c.from << " -> " << c.to;
    EXPECT_EQ(floors.At(40, 2), c.swapped ? 10 : 11) << c.from << " -> " << c.to;
  }
}

// The horizontal scroll goes to a nearby multiple of four: 7 goes up to 8, -5 goes to -4 and not
// to -8, and 6, halfway between 4 and 8, goes down to 4. Tests that compare x after a scroll allow
// for this or use steps of four.
TEST_F(HouseViewerPlain, ScrollXKeepsToMultiplesOfFour) {
  struct Case {
    int32_t asked, stored;
  } cases[] = {{6, 4}, {7, 8}, {8, 8}, {-5, -4}};
  for (const Case& c : cases) {
    viewer.SetScroll(c.asked, 0, true);
    EXPECT_EQ(viewer.ScrollX(), c.stored) << c.asked;
  }
}

// Out-of-range values are pulled to the nearest end instead of being refused: zoom stays within 1
// to 3, rotation within 0 to 3 and level within 1 to 2.
TEST_F(HouseViewerPlain, ZoomRotationAndLevelAreClamped) {
  viewer.SetZoom(9);
  EXPECT_EQ(viewer.GetZoom(), 3);
  viewer.SetZoom(-2);
  EXPECT_EQ(viewer.GetZoom(), 1);
  viewer.SetRotation(7);
  EXPECT_EQ(viewer.GetRotation(), 3);
  viewer.SetLevel(5);
  EXPECT_EQ(viewer.GetLevel(), 2);
  viewer.SetLevel(0);
  EXPECT_EQ(viewer.GetLevel(), 1);
}

// Every listener hears a changed zoom (with the zoom) and a changed
// rotation; an unchanged value that is not forced says nothing.
TEST_F(HouseViewerPlain, ZoomAndRotationChangesAreBroadcast) {
  // Nothing in the test registers this object: being a live Commander is enough for the viewer's
  // broadcasts to reach it. It keeps the zoom and rotation commands and lets others pass, so the
  // list holds just what the test is about.
  class Listener : public Commander {
   public:
    int16_t DoCommand(int32_t command, intptr_t argument) override {
      if (command == cmd::kZoomChanged || command == cmd::kRotationChanged)
        heard.push_back({command, static_cast<int32_t>(argument)});
      return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> heard;
  } listener;
  viewer.SetZoom(2);
  viewer.SetZoom(2);
  viewer.SetZoom(2, true);
  viewer.SetRotation(1);
  viewer.SetRotation(1);
  // Five calls give three entries. The change from zoom 1 to 2 is heard, the plain repeat is
  // silent, the forced repeat is heard again, and of the two equal rotations the first is heard.
  // The rotation command carries 0, not the new rotation, so a listener has to ask the viewer for
  // it.
  EXPECT_EQ(listener.heard, (std::vector<std::pair<int32_t, int32_t>>{
                                {cmd::kZoomChanged, 2}, {cmd::kZoomChanged, 2}, {cmd::kRotationChanged, 0}}));
}

// Without a notifier of the game's, the current build tool follows a
// changed zoom or rotation.
TEST_F(HouseViewerPlain, TheCurrentToolFollowsTheView) {
  class CountingTool : public cTool {
   public:
    using cTool::cTool;
    void ViewChanged() override { ++changes; }
    int changes = 0;
  };
  ToolServices services;
  CountingTool tool(services);
  // The current tool is a program-wide setting, not a part of this viewer, which is why the viewer
  // finds it without being given it.
  SetCurrentTool(&tool);
  viewer.SetZoom(3);
  viewer.SetRotation(2);
  viewer.SetRotation(2);
  // The tool lives on this function's stack, so it must stop being the current one before the test
  // ends. The zoom change that follows then reaches no tool, and the count stays at 2: one for
  // zoom 3, one for the first turn to rotation 2.
  SetCurrentTool(nullptr);
  viewer.SetZoom(1);
  EXPECT_EQ(tool.changes, 2);
}

// The frame's passes are samples of the tick profiler, in their order.
TEST_F(HouseViewerPlain, TheFramesPassesAreProfilerSamples) {
  TP::SetEnabled(true);
  // Starts a new tick after profiling is switched on, so the samples read below are those of the
  // one Draw between here and the loop.
  TP::Get().PerTickProcessing();
  viewer.Draw();
  std::vector<std::string> labels;
  // The profiler's own overhead entry is not a pass of the frame, so it is left out before the
  // order is compared. The labels are copied into strings while the tick's samples are still
  // current.
  for (const TPSample& sample : TP::Get().GetTickSamples())
    if (std::string(sample.label) != "TP::SystemOverhead") labels.push_back(sample.label);
  TP::Get().PerTickProcessing();
  // The profiler is shared by the whole program, so it is switched off again before the check and
  // later tests run without it.
  TP::SetEnabled(false);
  EXPECT_EQ(labels, (std::vector<std::string>{"UW::Setup", "UW::Scroll", "UW::Static", "UW::ClearComposition",
                                              "UW::Dynamic", "UW::RenderPeople",
                                              "UW::Censor/Cursor/Zooming/PopupHeadShadow", "Rest of UI"}));
}

// A clock moved by hand, so the scroll's progress depends on the numbers in the test and not on
// the machine's speed. The clock is a plain function without arguments, hence the time sits in a
// global; a test sets its own start value first.
uint32_t gHvMotionNow = 0;
uint32_t HvMotionClock() { return gHvMotionNow; }

// A smooth scroll moves the view a step each frame in a straight line and
// ends on its target; the frame after the end redraws the whole view.
TEST_F(HouseViewerPlain, ASmoothScrollStepsToItsTargetAndThenRedrawsAll) {
  gHvMotionNow = 1000;
  viewer.SetMotionClock(HvMotionClock);
  viewer.SetZoom(3);
  viewer.Draw();
  const int32_t x0 = viewer.ScrollX(), y0 = viewer.ScrollY();
  ASSERT_TRUE(viewer.SmoothScrollBy(-80, -40));
  EXPECT_TRUE(viewer.InScrollMode());
  // No time has passed since the scroll was started, so this frame still stands at the starting
  // point.
  viewer.Draw();
  EXPECT_EQ(viewer.ScrollX(), x0);
  gHvMotionNow += 62;  // about halfway through the 125 ms
  viewer.Draw();
  // 62 of 125 ms is just under half: 39.7 of the 80 pixels across and 19.8 of the 40 down. The
  // wider tolerance in x covers the rounding of the horizontal scroll to multiples of four.
  EXPECT_NEAR(viewer.ScrollX(), x0 - 40, 4);
  EXPECT_NEAR(viewer.ScrollY(), y0 - 20, 1);
  // While it runs with scrolls deferred, a second one is refused.
  viewer.SetDeferScroll(true);
  EXPECT_FALSE(viewer.SmoothScrollBy(40, 0));
  viewer.SetDeferScroll(false);
  // Together 162 ms, well past the 125 ms: the view stops exactly on the target and does not
  // overshoot.
  gHvMotionNow += 100;
  viewer.Draw();
  EXPECT_EQ(viewer.ScrollX(), x0 - 80);
  EXPECT_EQ(viewer.ScrollY(), y0 - 40);
  // The frame that reaches the target is still part of the scroll. It takes one more Draw to leave
  // the mode, and that one counts all 480000 pixels as dirty.
  EXPECT_TRUE(viewer.InScrollMode());
  viewer.Draw();
  EXPECT_FALSE(viewer.InScrollMode());
  EXPECT_EQ(viewer.LastDirtyPixels(), 800 * 600);

  // A fine point brought to the centre in 250 ms; a screen point at once.
  const FinePoint fine{20 * 16 + 8, 22 * 16 + 8};
  // Fine points count sixteenths of a tile, so 20 * 16 + 8 = 328 is the middle of tile 20. The
  // centre of the 800 x 600 view is (400, 300); x may miss it by up to 2 pixels because of the
  // multiples of four, y may not.
  ASSERT_TRUE(viewer.CenterOnSmoothly(fine, 1));
  gHvMotionNow += 250;
  viewer.Draw();
  int32_t px = 0, py = 0;
  viewer.WorldToScreen(fine, px, py);
  EXPECT_NEAR(px, 400, 2);
  EXPECT_EQ(py, 300);
  // The screen point named becomes the centre. It lies 100 to the right of the fine point and 60
  // above it, so the fine point ends 100 left of the centre and 60 below it, at about (300, 360).
  viewer.ScrollToScreenPoint(px + 100, py - 60, false);
  viewer.WorldToScreen(fine, px, py);
  EXPECT_NEAR(px, 300, 2);
  EXPECT_EQ(py, 360);

  // A zoom while one runs ends it where it has got to.
  viewer.Draw();
  ASSERT_TRUE(viewer.SmoothScrollBy(-40, 0));
  gHvMotionNow += 62;
  // The zoom is already 3, so the call has to be forced to count as a zoom. The resting place is
  // read after it, since the zoom is what settles the scroll.
  viewer.SetZoom(3, true);
  EXPECT_FALSE(viewer.InScrollMode());
  const int32_t settled = viewer.ScrollX();
  // Had the scroll still been running, 162 ms would have carried it to its end, and this frame
  // would show a different x.
  gHvMotionNow += 100;
  viewer.Draw();
  EXPECT_EQ(viewer.ScrollX(), settled) << "the scroll does not run on after the zoom";
}

// A view of odd width: a clear reaches its last column, colour and depth.
TEST(HouseViewerClear, AnOddWidthClearsItsLastPixel) {
  cFixedWorld world{64};
  HouseViewer viewer;
  HouseViewerParts parts;
  parts.world = &world;
  ASSERT_TRUE(viewer.Init(parts, 13, 7));
  HouseViewSwitches& on = viewer.Switches();
  // Back to the default switches first, then the drawing layers off one by one, so that what is
  // left of the frame is the clear.
  on = HouseViewSwitches{};
  on.terrain = on.floors = on.walls = on.objects = on.people = on.staticRows = on.staticPass = false;
  viewer.Draw();
  // The first frame has already cleared the view once. A new time of day needs a new background,
  // so a pixel that the second clear misses would keep what the first one left there.
  viewer.SetTimeOfDay(2);
  viewer.Draw();
  const uint16_t night = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 0x1A, 0x1A, 0x1A));
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 13; ++x) {
      // Colour and depth share one layout: rows of exactly the view's width, without padding, so
      // pixel (x, y) is at y * 13 + x. A row padded to an even width would shift every row after
      // the first.
      EXPECT_EQ(viewer.Picture()[static_cast<size_t>(y) * 13 + x], night) << x << "," << y;
      EXPECT_EQ(viewer.PictureDepth()[static_cast<size_t>(y) * 13 + x], HouseViewer::kFarDepth) << x << "," << y;
    }
}

// With the lot's clock the background is the clock's time of day's: the
// view hears the clock's new time of day and clears again.
TEST(HouseViewerClear, TheBackgroundFollowsTheClocksTimeOfDay) {
  cFixedWorld world{64};
  cSimulator clock;
  HouseViewer viewer;
  HouseViewerParts parts;
  parts.world = &world;
  parts.clock = &clock;
  ASSERT_TRUE(viewer.Init(parts, 13, 7));
  HouseViewSwitches& on = viewer.Switches();
  on = HouseViewSwitches{};
  on.terrain = on.floors = on.walls = on.objects = on.people = on.staticRows = on.staticPass = false;
  // The order makes the time of day change at each step (0, 1, 2, 1, 0), so no case after the
  // first can pass on the background left by the one before. Hours 6 and 18 share a phase and its
  // grey.
  const struct {
    int32_t hour, phase;
    uint8_t grey;
  } cases[] = {{12, 0, 0x73}, {18, 1, 0x40}, {23, 2, 0x1A}, {6, 1, 0x40}, {9, 0, 0x73}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    clock.SetHour(c.hour);
    // The command is handed to the view directly and its argument is 0 whatever the hour, so the
    // view has to take the new time of day from the clock. The hour must be set before it.
    viewer.DoCommand(221, 0);
    viewer.Draw();
    EXPECT_EQ(viewer.GetTimeOfDay(), c.phase);
    const uint16_t grey = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, c.grey, c.grey, c.grey));
    // The first and the last pixel, 6 * 13 + 12 = 90 of 91, stand for the whole clear.
    EXPECT_EQ(viewer.Picture()[0], grey);
    EXPECT_EQ(viewer.Picture()[static_cast<size_t>(6) * 13 + 12], grey);
  }
}

// Valid columns are 0 to 799 and rows 0 to 599. Each point here is one step past an edge and must
// give the far value instead of a read outside the depth array.
TEST_F(HouseViewerPlain, DepthOutsideThePictureIsFar) {
  viewer.Draw();
  EXPECT_EQ(viewer.ReadDepthAt(-1, 10), 0xFFFF);
  EXPECT_EQ(viewer.ReadDepthAt(800, 10), 0xFFFF);
  EXPECT_EQ(viewer.ReadDepthAt(10, 600), 0xFFFF);
}

TEST_F(HouseViewerPlain, ScreenToWorldUndoesWorldToScreenOnTheLot) {
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    viewer.SetZoom(zoom);
    for (const FinePoint f : {FinePoint{32 * 16 + 8, 32 * 16 + 8}, FinePoint{30 * 16 + 3, 33 * 16 + 12},
                              FinePoint{31 * 16 + 11, 31 * 16 + 5}}) {
      int32_t x = 0, y = 0;
      viewer.WorldToScreen(f, x, y);
      FinePoint back;
      viewer.ScreenToWorld(back, x, y, 0);
      // The trip is compared in screen points because the far zooms lose detail: at zoom 1 a
      // sixteenth of a tile moves a point one pixel across but only half a pixel down, so
      // neighbouring fine points can share a pixel and the way back may return another of them.
      int32_t x2 = 0, y2 = 0;
      viewer.WorldToScreen(back, x2, y2);
      EXPECT_EQ(x2, x) << zoom;
      EXPECT_EQ(y2, y) << zoom;
      // Nearest, a sixteenth is at least a pixel each way: the same point.
      if (zoom == 3) {
        EXPECT_EQ(back.x, f.x);
        EXPECT_EQ(back.y, f.y);
      }
    }
  }
}

TEST_F(HouseViewerPlain, ASlopedTileRaisesItsPoints) {
  const TileLocation tile = TileLocation::At(20, 20, 1);
  int32_t flatX = 0, flatY = 0;
  // Measured while the ground is still flat, as the base the raised tile is compared with.
  viewer.WorldToScreen(FinePoint{20 * 16 + 8, 20 * 16 + 8}, flatX, flatY);
  // Corners in view order: left, top, right, bottom.
  world.SetAltitudeCorners(tile, 0x02040402u);
  int32_t x = 0, y = 0;
  viewer.WorldToScreen(FinePoint{20 * 16 + 8, 20 * 16 + 8}, x, y);
  // Raising the ground moves a point straight up the screen, so x stays. In y the terms below add
  // up to -16 + 12 - 8 = -12, twelve pixels higher than on flat ground.
  EXPECT_EQ(x, flatX);
  // The middle of the tile: raised by the top corner (4 << 2 = 16), then
  // half way down the slope to the bottom corner ((4 - 2 + 4) << 2) / 2 =
  // 12, against 8 on flat ground.
  EXPECT_EQ(y, flatY - 16 + 12 - 8);
}

// A scroll asked for while a frame is drawn has no effect on that frame or
// the next; a step that throws still lets the frame finish.
TEST_F(HouseViewerPlain, AScrollDuringTheFrameIsIgnoredAndAThrowingStepEnds) {
  std::string failed;
  // The hook is told which step threw, by the same label the profiler uses. It and the probe below
  // refer to locals of this test, so the viewer must not draw again once the body has ended.
  viewer.SetStepFailureHook([&](const char* step) { failed = step; });
  const int32_t before = viewer.ScrollX();
  viewer.SetObjectsStepProbe([&] {
    // 40 is a multiple of four, so an unchanged scroll afterwards cannot come from rounding: the
    // request itself was not taken.
    viewer.SetScroll(before + 40, viewer.ScrollY(), true);
    throw std::runtime_error("broken object");
  });
  viewer.Draw();
  EXPECT_EQ(viewer.ScrollX(), before);
  EXPECT_EQ(failed, "UW::Dynamic");
  EXPECT_EQ(viewer.LastDirtyPixels(), 800 * 600) << "the static pass ran";
}

// The starter houses drawn through the whole pass.
class HouseViewerLot : public ::testing::Test {
 protected:
  // Compiles the game data once for the whole suite, since each test just reads it. House01 comes
  // from the starter content and House02 from the tests' own fixture lot; both land under the same
  // root, where Open finds them by number.
  static void SetUpTestSuite() {
    dir = new tova_test::ScratchDir;
    root = new std::string((*dir / "data").string());
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {content + "UserData/Houses/House01.lot", tova_test::FixtureLotSource(2),
                                        content + "Sprites/floors.sprite", content + "Sprites/Custom/checks.sprite",
                                        content + "Sprites/Custom/slate.sprite", content + "Skins/adult.chr",
                                        content + "Lights/stdlight.light", content + "Lights/Lights.light",
                                        content + "Bake/Lamp.bake"};
    // The walls file and the drawn floors as the content build makes them.
    for (const std::string& s : tova_test::GeneratedWallSources()) sources.push_back(s);
    // The floor patterns lie in the same folder as the generated wall sources, so their path is
    // built from the first of those; that list must not be empty.
    sources.push_back(
        (std::filesystem::path(tova_test::GeneratedWallSources().front()).parent_path() / "floor-patterns.sprite")
            .string());
    tova_test::CompileStarterContent(*root, sources);
    // The people's textures.
    tova_test::MakePeopleTextures(*root);
  }
  static void TearDownTestSuite() {
    delete root;
    delete dir;
  }
  // Loads a house and opens two scenes on the same lot: the one under test and one that serves as
  // the reference for full redraws. The rooms are found before either scene opens. The file name
  // has a fixed zero in front, so the number must be a single digit, and callers wrap the call so
  // that a failed load ends the test.
  void Open(int32_t number) {
    const std::string file = *root + "/UserData/Houses/House0" + std::to_string(number) + ".iff";
    lot = std::make_unique<HeadlessLot>(*root);
    std::string error;
    ASSERT_TRUE(lot->Load(file, error)) << error;
    lot->FindRooms();
    scene = std::make_unique<LotViewScene>();
    ASSERT_TRUE(scene->Open(*lot, file, 800, 600, error)) << error;
    fresh = std::make_unique<LotViewScene>();
    ASSERT_TRUE(fresh->Open(*lot, file, 800, 600, error)) << error;
  }
  // The same view drawn from nothing by a second viewer.
  void ExpectSameAsFullRedraw(const std::string& what) {
    // The reference view takes over zoom, rotation, level, walls and scroll, the scroll last so
    // that none of the other settings can move it afterwards. Anything else, such as the switches,
    // the cutaway or the time of day, is not copied: a test that changes those must not use this
    // check as it is.
    HouseViewer& a = scene->Viewer();
    HouseViewer& b = fresh->Viewer();
    b.SetZoom(a.GetZoom());
    b.SetRotation(a.GetRotation());
    b.SetLevel(a.GetLevel());
    b.SetWallsDown(a.GetWallsDown());
    b.SetScroll(a.ScrollX(), a.ScrollY(), true);
    b.InvalidateAll();
    b.Draw();
    // The rotation is the world's: the incremental view draws again after it.
    a.Draw();
    // With different scrolls the pictures would differ everywhere and say nothing about the
    // redraw, so this stops the comparison first.
    ASSERT_EQ(a.ScrollX(), b.ScrollX()) << what;
    ASSERT_EQ(a.ScrollY(), b.ScrollY()) << what;
    EXPECT_TRUE(a.Picture() == b.Picture()) << what << ": colour";
    EXPECT_TRUE(a.PictureDepth() == b.PictureDepth()) << what << ": depth";
  }
  static tova_test::ScratchDir* dir;
  static std::string* root;
  // A member, so it takes effect before each test body. A test that wants the shadows sets
  // gObjectShadows itself afterwards.
  tova_test::FloorShadowsOff shadowsOff;
  // Declared before the two scenes, which are opened on it, so that it is destroyed after them.
  std::unique_ptr<HeadlessLot> lot;
  std::unique_ptr<LotViewScene> scene, fresh;
};

tova_test::ScratchDir* HouseViewerLot::dir = nullptr;
std::string* HouseViewerLot::root = nullptr;

TEST_F(HouseViewerLot, EveryIncrementalFrameEqualsAFullRedraw) {
  // The objects' floor shadows too: a moved object lays its shadow anew.
  tova::gObjectShadows = 1;
  ASSERT_NO_FATAL_FAILURE(Open(1));
  HouseViewer& view = scene->Viewer();
  view.SetZoom(2);
  view.Draw();
  for (int32_t i = 0; i < 6; ++i) {
    // Sideways moves redraw only the uncovered strip; up and down ones all.
    const int32_t dy = i % 2 == 0 ? 0 : 4 * (i % 3) - 4;
    const int32_t before = view.ScrollY();
    // Across, the steps run -4, 4, 12 and again, multiples of four that are stored unrounded.
    // Down, they are 0 except for -4 in the fourth round and 4 in the sixth.
    view.ScrollBy(8 * (i % 3) - 4, dy);
    view.Draw();
    // The strip is as wide as the step and 600 rows high: 2400 pixels for a step of 4, 7200 for
    // one of 12. The condition asks whether the view really moved up or down instead of trusting
    // dy.
    if (view.ScrollY() == before) EXPECT_EQ(view.LastDirtyPixels(), 600 * std::abs(8 * (i % 3) - 4)) << i;
    ExpectSameAsFullRedraw("scroll " + std::to_string(i));
  }
  view.SetZoom(1);
  view.Draw();
  ExpectSameAsFullRedraw("zoom 1");
  // With the walls down (which hide it standing), the lamp by the inner
  // wall moves a tile along it and back.
  view.SetWallsDown(true);
  view.Draw();
  ExpectSameAsFullRedraw("walls down");
  cXObject* lamp = nullptr;
  // Positions are in sixteenths of a tile, so the shift by 4 gives the tile: the lamp is picked
  // out as the object on tile (7, 3).
  for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext())
    if ((o->GetPosition().x >> 4) == 7 && (o->GetPosition().y >> 4) == 3) lamp = o;
  ASSERT_NE(lamp, nullptr);
  const FinePoint home = lamp->GetPosition();
  const std::vector<uint16_t> before = view.Picture();
  lamp->Place(FinePoint{home.x, home.y + 16}, 1, nullptr, 0);
  // Placing an object may be turned down, and without a real move the picture checks below would
  // be meaningless. 16 units are one tile.
  ASSERT_EQ(lamp->GetPosition().y, home.y + 16);
  view.Draw();
  EXPECT_TRUE(view.Picture() != before) << "the lamp is in view";
  ExpectSameAsFullRedraw("a moved lamp");
  lamp->Place(home, 1, nullptr, 0);
  view.Draw();
  // Going back must restore the picture pixel for pixel: neither the lamp nor its shadow may leave
  // a trace on the tile it visited.
  EXPECT_TRUE(view.Picture() == before);
  ExpectSameAsFullRedraw("the lamp back");
  view.SetWallsDown(false);
  view.SetRotation(2);
  view.Draw();
  // A scroll in both directions straight after a turn, the case where leftovers of the old
  // rotation would show up in the moved picture.
  view.ScrollBy(-12, 6);
  view.Draw();
  ExpectSameAsFullRedraw("rotation 2 and a scroll");
  view.SetZoom(3);
  view.ScrollBy(40, -30);
  view.Draw();
  ExpectSameAsFullRedraw("zoom 3 and a scroll");
}

TEST_F(HouseViewerLot, WithEveryLayerOffButClearOnlyTheBackgroundShows) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  HouseViewer& view = scene->Viewer();
  HouseViewSwitches& s = view.Switches();
  // The static pass draws ground, floors and walls and the other switch covers the objects, so
  // with both off the clear has nothing laid over it.
  s.staticPass = false;
  s.objects = false;
  view.SetTimeOfDay(2);
  view.Draw();
  for (uint16_t p : view.Picture()) ASSERT_EQ(p, view.Picture()[0]);
  uint8_t r = 0, g = 0, b = 0;
  cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, view.Picture()[0], r, g, b);
  // Red has five bits in the 565 format, so 0x1A = 26 does not come back exactly; with its low
  // three bits dropped it is 24. The tolerance covers that loss.
  EXPECT_NEAR(r, 0x1A, 8);
}

// The back wall of the room with the lamp at (7, 3) is lit by it: the walls
// alone drawn with and without lamp effects differ on that wall, and lit is
// brighter; the whole view is kept as a picture.
TEST_F(HouseViewerLot, AWallBesideALampIsLitByIt) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  HouseViewer& view = scene->Viewer();
  view.SetZoom(3);
  view.CenterOn(FinePoint{7 * 16 + 8, 3 * 16 + 8}, 1);
  view.SetTimeOfDay(2);
  view.Draw();
  EXPECT_TRUE(tova_test::MatchesGolden(tova_test::ViewImage(view), "houseview/golden/lamp_lit_wall_z3.png"));
  HouseViewSwitches& s = view.Switches();
  // The golden picture above needs the full view; from here on the walls stand alone, so any
  // difference between two frames lies on a wall and not on a lit floor or object.
  s.terrain = s.floors = s.objects = s.people = false;
  const uint8_t saved = gLampEffects;
  // Returns a copy of the picture, which matters because the next call draws over the viewer's
  // own. The view gets no word of a change to the global gLampEffects, so the redraw has to be
  // asked for.
  const auto walls = [&](uint8_t lamps) {
    gLampEffects = lamps;
    view.InvalidateAll();
    view.Draw();
    return view.Picture();
  };
  const std::vector<uint16_t> lit = walls(1), unlit = walls(0);
  // Put back before the checks, so the global does not carry over into other tests whatever their
  // outcome.
  gLampEffects = saved;
  // The wall face the lamp stands before: tile (7, 3)'s side toward y - 1.
  int32_t sx = 0, sy = 0;
  view.GroundTileToScreen(sx, sy, TileLocation::At(7, 3, 1));
  int64_t changed = 0, litSum = 0, unlitSum = 0;
  // The box searched is at most 96 wide and 200 high, and it is cut to the picture so that the
  // index below stays inside it.
  for (int32_t y = std::max(sy - 200, 0); y < std::min(sy, 600); ++y)
    for (int32_t x = std::max(sx - 32, 0); x < std::min(sx + 64, 800); ++x) {
      const size_t i = static_cast<size_t>(y) * 800 + static_cast<size_t>(x);
      // Both sums run over the same pixels, those that changed, so comparing the sums is the same
      // as comparing average brightness.
      if (lit[i] == unlit[i]) continue;
      ++changed;
      uint8_t r, g, b;
      cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, lit[i], r, g, b);
      litSum += r + g + b;
      cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, unlit[i], r, g, b);
      unlitSum += r + g + b;
    }
  EXPECT_GT(changed, 500) << "the lamp lights the wall behind it";
  EXPECT_GT(litSum, unlitSum);
}

// Tiles flagged hidden (0x20) are left out while the cutaway is on; the
// level grid outlines the upper storey's buildable cells when the build
// tools ask for it, and hides while the control panel says so.
TEST_F(HouseViewerLot, TheRowsTakeTheCutawayAndTheLevelGrid) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  HouseViewer& view = scene->Viewer();
  cFixedWorld& world = lot->Parts().GetWorld();
  HouseViewSwitches& s = view.Switches();
  s.walls = s.objects = s.people = false;
  view.SetZoom(2);
  // Reads the colour at the middle of a tile: StepY takes the point from the tile's corner down to
  // its centre. There is no bounds check, so the tile must lie inside the view.
  const auto pixelAt = [&](TileLocation tile) {
    int32_t x = 0, y = 0;
    view.GroundTileToScreen(x, y, tile);  // screen points: the scroll is in them
    y += view.StepY();
    return view.Picture()[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
  };
  const TileLocation hidden = TileLocation::At(10, 7, 1), beside = TileLocation::At(9, 7, 1);
  // The other flags of the tile are kept; the one bit is added to them.
  world.SetTileFlags(hidden, static_cast<uint8_t>(world.GetTileFlags(hidden) | 0x20));
  view.Draw();
  // A tile left out shows the cleared background; the view's corner, off
  // the lot, shows the ground round it instead.
  const uint16_t background = view.BackgroundColour();
  EXPECT_NE(view.Picture()[0], background) << "the ground carries on beyond the lot";
  EXPECT_NE(pixelAt(hidden), background) << "without the cutaway every tile is drawn";
  const uint16_t besideBefore = pixelAt(beside);
  view.SetCutaway(true);
  view.Draw();
  EXPECT_EQ(pixelAt(hidden), background) << "a hidden tile is skipped under the cutaway";
  // The neighbour keeps its colour, so the cutaway leaves out the flagged tile alone and does not
  // blank the area round it.
  EXPECT_EQ(pixelAt(beside), besideBefore);
  view.SetCutaway(false);

  // The upper storey: only a 5 x 4 block of cells is buildable.
  view.SetLevel(2);
  const int32_t size = world.GetSize();
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const TileLocation cell = TileLocation::At(x, y, 2);
      // Columns 4 to 8 and rows 4 to 7: 5 * 4 = 20 cells. The buildable bit is cleared on the rest
      // of the storey, so that no other cell can add lines to the grid.
      const bool inBlock = x >= 4 && x <= 8 && y >= 4 && y <= 7;
      if (inBlock) ASSERT_EQ(world.GetFloor(cell), 0);
      const uint8_t flags = world.GetTileFlags(cell) & ~0x01;
      world.SetTileFlags(cell, static_cast<uint8_t>(inBlock ? flags | 0x01 : flags));
    }
  // A floor beside the block shows the cells lie as the floor tiles do.
  world.Floors(2)->At(9, 5) = 1;
  view.CenterOn(FinePoint{6 * 16, 6 * 16}, 2);
  view.Draw();
  const std::vector<uint16_t> plain = view.Picture();
  view.SetLevelGrid(true);
  view.Draw();
  const std::vector<uint16_t> grid = view.Picture();
  EXPECT_TRUE(tova_test::MatchesGolden(tova_test::ViewImage(view), "houseview/golden/level_grid_h1_z2.png"));
  // Every changed pixel lies inside the block's screen box.
  int32_t left = 800, right = 0, top = 600, bottom = 0;
  // The block ends with cells 8 and 7, so the far corners are those of tiles 9 and 8, one past the
  // last. The four corners together give the smallest screen box round the block.
  for (int32_t y : {4, 8})
    for (int32_t x : {4, 9}) {
      int32_t sx = 0, sy = 0;
      view.GroundTileToScreen(sx, sy, TileLocation::At(x, y, 2));
      left = std::min(left, sx);
      right = std::max(right, sx);
      top = std::min(top, sy);
      bottom = std::max(bottom, sy);
    }
  int64_t changed = 0, outside = 0;
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) {
      const size_t i = static_cast<size_t>(y) * 800 + static_cast<size_t>(x);
      if (plain[i] == grid[i]) continue;
      ++changed;
      // One pixel of slack on each side, because the outline is drawn on the very edge of the
      // cells.
      if (x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1) ++outside;
    }
  // Needed beside the check that follows: without any changed pixel, none could lie outside
  // either.
  EXPECT_GT(changed, 100);
  EXPECT_EQ(outside, 0);
  // The grid stays switched on; the callback alone hides it. Its answer is asked for while
  // drawing, so the view is invalidated to make it draw again.
  view.SetLevelGridHidden([] { return true; });
  view.InvalidateAll();
  view.Draw();
  EXPECT_TRUE(view.Picture() == plain) << "the control panel hides the grid";
}

// lotview: one frame of House01 and the tests' House02 at each zoom, rotations 0 and 2,
// with the template person standing in view; and the frames of a scrolled run.
TEST_F(HouseViewerLot, LotviewDrawsTheStarterHouses) {
  // Indexed by lot number, which starts at 1, so the first entry is a filler. The person stands on
  // a different tile in each house.
  const char* const personTile[3] = {"", "12,12", "8,8"};
  for (int lotNumber : {1, 2})
    for (int zoom = 1; zoom <= 3; ++zoom)
      for (int rotation : {0, 2}) {
        const std::string name = "lotview_h" + std::to_string(lotNumber) + "_z" + std::to_string(zoom) + "_r" +
                                 std::to_string(rotation) + ".png";
        const std::string out = (*dir / name).string();
        const tova_test::ProgramRun run = tova_test::RunProgram(
            "lotview", {"--data", *root, "--lot", std::to_string(lotNumber), "--zoom", std::to_string(zoom),
                        "--rotation", std::to_string(rotation), "--person", personTile[lotNumber], "--shadows",
                        "off", "--out", out});
        ASSERT_EQ(run.code, 0) << run.err;
        // The output is compared whole. A first frame has nothing to build on, so it counts 800 *
        // 600 = 480000 dirty pixels.
        EXPECT_EQ(run.out, "lot " + std::to_string(lotNumber) + " zoom " + std::to_string(zoom) + " rotation " +
                               std::to_string(rotation) + " level 1 view 800x600\nframe 0 dirty 480000 -> " + out +
                               "\n");
        const auto image = platform::ReadPngFile(out);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_TRUE(tova_test::MatchesGolden(*image, "houseview/golden/" + name));
      }
  // With more than one frame the program puts the frame number before the extension: f.png becomes
  // f-0.png to f-29.png.
  const std::string out = (*dir / "f.png").string();
  const tova_test::ProgramRun run = tova_test::RunProgram(
      "lotview", {"--data", *root, "--lot", "1", "--zoom", "2", "--frames", "30", "--scroll", "8,4", "--out", out});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("frame 0 dirty 480000 -> " + (*dir / "f-0.png").string() + "\n"), std::string::npos);
  // Even the last frame is drawn in full: each one scrolls 4 pixels down as well as 8 across, and
  // an up or down move redraws the whole view.
  EXPECT_NE(run.out.find("frame 29 dirty 480000 -> " + (*dir / "f-29.png").string() + "\n"), std::string::npos);
  EXPECT_TRUE(platform::ReadPngFile((*dir / "f-29.png").string()).has_value());
  const tova_test::ProgramRun missing =
      tova_test::RunProgram("lotview", {"--data", *root, "--lot", "42", "--out", out});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("House42"), std::string::npos);
}

}  // namespace

namespace {

using tova::AmbientColor;

// Three numbers become red, green and blue under a top byte of 0xFF. Blanks, tabs and line ends
// all separate them. Numbers not given stay 0, and reading stops at the first word that is not a
// number: in "7 x 9" the 9 is lost, which leaves 0x070000.
TEST(AmbientColorFile, NumbersAboveAByteOrNegativeBecome255) {
  struct Case {
    const char* text;
    uint32_t colour;
  } cases[] = {
      {"300 -1 20", 0xFFFFFF14u}, {"180 180 180\n", 0xFFB4B4B4u}, {"  0\t128\r\n255", 0xFF0080FFu},
      {"12", 0xFF0C0000u},        {"", 0xFF000000u},              {"99999999999999999999 1 2", 0xFFFF0102u},
      {"7 x 9", 0xFF070000u},
  };
  for (const Case& c : cases) EXPECT_EQ(AmbientColor::Parse(c.text), c.colour) << c.text;
}

TEST(AmbientColorFile, AMissingFileGivesGreyAndTheMessage) {
  tova_test::ScratchDir dir;
  bool missing = false;
  // A missing file is no error for the caller: the colour falls back to 180 in each channel (0xB4)
  // and the flag reports it.
  EXPECT_EQ(HouseViewer::ReadAmbientColor(dir.Path().string(), missing), 0xFFB4B4B4u);
  EXPECT_TRUE(missing);
  EXPECT_STREQ(AmbientColor::kMissingText, "Could not open ZDVScen/Lights/ambient.txt");
  std::filesystem::create_directories(dir / "GameData" / "Lights");
  ASSERT_TRUE(platform::WriteTextFile((dir / "GameData" / "Lights" / "ambient.txt").string(), "300 -1 20\n",
                                      platform::LineEnd::kLf));
  // The flag is still true from the first read, so this also shows that a successful read sets it
  // back to false.
  EXPECT_EQ(HouseViewer::ReadAmbientColor(dir.Path().string(), missing), 0xFFFFFF14u);
  EXPECT_FALSE(missing);
}

}  // namespace

namespace {

using namespace tova;

// Runs cheat lines against a small viewer and world. The context's callbacks write into members of
// the fixture, so a test sees what a cheat did without a game behind it; the sweep meter is left
// unset until a test supplies one.
class HouseViewCheatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HouseViewerParts parts;
    parts.world = &world;
    ASSERT_TRUE(viewer.Init(parts, 64, 48));
    context.viewer = &viewer;
    context.world = &world;
    context.setFunds = [this](int32_t f) { funds = f; };
    context.messageBox = [this](const char* text, const char* title) { box = std::string(title) + "|" + text; };
    RegisterHouseViewCheats(manager, context);
  }
  // Runs a line; its result and message.
  bool Run(const char* text, std::string* message = nullptr) {
    cCheatCommandLine line(text);
    const std::string name = line.GetWord(0).c_str();
    // The handler is told the command by its index, so this list must keep the handler's own
    // order: "money" has to be the fourth name, index 3. A name not in it gives 11, one past the
    // end.
    static const char* const kNames[] = {"aa",        "lamps", "shadows",        "money",  "grid",   "alt_add",
                                         "offset_world", "edit_size", "sweep", "people_quality", "genable"};
    int32_t index = 0;
    while (index < 11 && name != kNames[index]) ++index;
    // The handler is called directly, not through the manager; the manager is there to show which
    // names were registered.
    const bool ok = HouseViewCheatHandler(line, context, index);
    if (message != nullptr) *message = line.GetMessage().c_str();
    return ok;
  }
  cFixedWorld world{64};
  HouseViewer viewer;
  HouseViewCheatContext context;
  cGZCheatCodeManager manager{false};
  // No money line can set this value, since a sign is refused, so -1 means that the callback was
  // not called.
  int32_t funds = -1;
  std::string box;
};

TEST_F(HouseViewCheatsTest, MoneyTakesDigitsOnly) {
  static const char* const kFormat = "format is \"money [amt]\", e.g. \"money 20000\".";
  std::string message;
  EXPECT_TRUE(Run("money 20000"));
  EXPECT_EQ(funds, 20000);
  // A sign, a trailing letter, a number far too long, the first number above the 32-bit maximum of
  // 2147483647, and no number at all.
  for (const char* bad : {"money -5", "money 2x", "money 99999999999", "money 2147483648", "money"}) {
    EXPECT_FALSE(Run(bad, &message)) << bad;
    EXPECT_EQ(message, kFormat) << bad;
  }
  // None of the refused lines got as far as the callback.
  EXPECT_EQ(funds, 20000);
  context.setFunds = nullptr;
  EXPECT_FALSE(Run("money 5", &message));
  EXPECT_EQ(message, "NULL Simulator!");
  EXPECT_TRUE(manager.IsRegistered("genable"));
}

TEST_F(HouseViewCheatsTest, GenableSwitchesLayersAndTellsTheirStatus) {
  EXPECT_TRUE(Run("genable walls off"));
  EXPECT_FALSE(viewer.Switches().walls);
  std::string message = "unchanged";
  EXPECT_FALSE(Run("genable floors maybe", &message));
  EXPECT_TRUE(viewer.Switches().floors);
  EXPECT_FALSE(Run("genable walls"));
  EXPECT_FALSE(Run("genable nothing on"));
  EXPECT_TRUE(Run("genable all off"));
  EXPECT_FALSE(viewer.Switches().terrain);
  EXPECT_FALSE(viewer.Switches().fullDraw) << "all is the eight layers only";
  // Turned on while the eight layers are off, so the status text has to show both values and
  // "default" has something to undo in each direction.
  EXPECT_TRUE(Run("genable full_draw on"));
  EXPECT_TRUE(Run("genable status"));
  // The box holds the title, a bar and the text, so this also shows that the terrain line comes
  // first in the text.
  EXPECT_NE(box.find("Genable Status - Enabled HouseViewer Modules|Draw Terrain = false\n"), std::string::npos);
  EXPECT_NE(box.find("Full Draw = true\n"), std::string::npos);
  EXPECT_TRUE(Run("genable default"));
  EXPECT_TRUE(viewer.Switches().terrain);
  EXPECT_FALSE(viewer.Switches().fullDraw);
}

TEST_F(HouseViewCheatsTest, SwitchesAltitudeAndEditSize) {
  std::string message;
  EXPECT_FALSE(Run("lamps maybe", &message));
  EXPECT_EQ(message, "\"on\" and \"off\" are the only acceptable parameters.");
  const uint8_t lamps = gLampEffects;
  EXPECT_TRUE(Run("lamps off"));
  EXPECT_EQ(gLampEffects, 0);
  // The lamp setting is a global shared with the drawing tests, so it gets its old value back
  // here.
  gLampEffects = lamps;
  // Each corner is one byte of the result and is held between 0 and 0x40 = 64: 0 + 100 stops at
  // 64, and 64 - 100 stops at 0.
  EXPECT_TRUE(Run("alt_add 100"));
  EXPECT_EQ(world.GetAltitudeCorners(TileLocation::At(5, 5, 1)), 0x40404040u);
  EXPECT_TRUE(Run("alt_add -100"));
  EXPECT_EQ(world.GetAltitudeCorners(TileLocation::At(5, 5, 1)), 0u);
  // Amounts past any corner's range (even past a long) clamp the same way.
  EXPECT_TRUE(Run("alt_add 9223372036854775807"));
  EXPECT_EQ(world.GetAltitudeCorners(TileLocation::At(5, 5, 1)), 0x40404040u);
  EXPECT_TRUE(Run("alt_add -9223372036854775808"));
  EXPECT_EQ(world.GetAltitudeCorners(TileLocation::At(5, 5, 1)), 0u);
  EXPECT_FALSE(Run("alt_add", &message));
  EXPECT_EQ(message, "useage: alt_add [amt]");
  EXPECT_FALSE(Run("edit_size 4", &message));
  EXPECT_EQ(message, "size out of range!");
  EXPECT_TRUE(Run("edit_size 32"));
  // On the 64-tile world a size of 32 leaves an outer part that is not editable: the corner tile
  // gets the flag 0x20, a tile in the middle does not. The full size of 64 takes the flag off the
  // corner again.
  EXPECT_EQ(world.Flags(1)->At(0, 0) & 0x20, 0x20);
  EXPECT_EQ(world.Flags(1)->At(32, 32) & 0x20, 0);
  EXPECT_TRUE(Run("edit_size 64"));
  EXPECT_EQ(world.Flags(1)->At(0, 0) & 0x20, 0);
}

// What the commands broadcast.
class HouseViewCheatsHeard : public Commander {
 public:
  int16_t DoCommand(int32_t command, intptr_t argument) override {
    // The argument is kept at its full width because offset_world packs two numbers into it.
    heard.emplace_back(command, argument);
    return 0;
  }
  std::vector<std::pair<int32_t, intptr_t>> heard;
};

TEST_F(HouseViewCheatsTest, OffsetWorldMovesByTilesInRotationZeroOnly) {
  struct Case {
    const char* line;
    bool ok;
    const char* message;
  };
  // The limit is 62 tiles either way on this 64-tile world: 62 and -62 pass, 63 and -63 do not.
  // "Unknown" is what the line's message holds when the handler sets none, so a move that works
  // reports nothing.
  const Case cases[] = {
      {"offset_world 3", false, "Usage: offset_world [x_amt] [y_amt]"},
      {"offset_world 1 2 3", false, "Usage: offset_world [x_amt] [y_amt]"},
      {"offset_world 63 0", false, "Offset too big!"},
      {"offset_world 0 -63", false, "Offset too big!"},
      {"offset_world -9223372036854775808 2", false, "Offset too big!"},
      {"offset_world 62 -62", true, "Unknown"},
      {"offset_world -2 5", true, "Unknown"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so it holds the broadcasts of that one line.
    HouseViewCheatsHeard heard;
    std::string message;
    EXPECT_EQ(Run(c.line, &message), c.ok) << c.line;
    EXPECT_EQ(message, c.message) << c.line;
    if (!c.ok) {
      EXPECT_TRUE(heard.heard.empty()) << c.line;
      continue;
    }
    ASSERT_GE(heard.heard.size(), 3u) << c.line;
    const cCheatCommandLine line(c.line);
    const int32_t x = std::atoi(line.GetWord(1).c_str()), y = std::atoi(line.GetWord(2).c_str());
    EXPECT_EQ(heard.heard[0].first, 262);
    // Each half is read as a signed 16-bit number, which brings negative amounts back: for "-2 5"
    // the low half is 0xFFFE, that is -2, and the high half is 5.
    EXPECT_EQ(static_cast<int16_t>(heard.heard[0].second & 0xFFFF), x) << "x in the low half";
    EXPECT_EQ(static_cast<int16_t>((heard.heard[0].second >> 16) & 0xFFFF), y) << "y in the high half";
    EXPECT_EQ(heard.heard[1].first, 131);
    EXPECT_EQ(heard.heard[2].first, 145);
  }
  viewer.SetRotation(1);
  // Created after the turn, so that the rotation's own broadcast does not end up in the list that
  // has to stay empty.
  HouseViewCheatsHeard heard;
  std::string message;
  EXPECT_FALSE(Run("offset_world 1 1", &message));
  EXPECT_EQ(message, "Sorry, must be in rotation 0.  Use rotation cheat.");
  EXPECT_TRUE(heard.heard.empty());
}

TEST_F(HouseViewCheatsTest, SweepNeedsTheMeterAndPeopleQualityItsWords) {
  std::string message;
  EXPECT_FALSE(Run("sweep on", &message));
  EXPECT_EQ(message, "Sweep meter is NULL!");
  std::vector<bool> meter;
  // Notes each switch of the meter, so the list shows both how often it was called and with what.
  context.sweepMeter = [&](bool on) { meter.push_back(on); };
  EXPECT_TRUE(Run("sweep on"));
  // Accepted as a well-formed line of two words, yet it does not touch the meter.
  EXPECT_TRUE(Run("sweep sim hide"));
  EXPECT_TRUE(Run("sweep off"));
  EXPECT_EQ(meter, (std::vector<bool>{true, false})) << "other words change nothing";
  EXPECT_FALSE(Run("sweep", &message));
  EXPECT_EQ(message, "Unknown") << "a wrong count fails without a message";
  EXPECT_FALSE(Run("sweep on show extra", &message));
  EXPECT_EQ(message, "Unknown");
  for (const char* bad : {"people_quality ultra", "people_quality", "people_quality low high"}) {
    EXPECT_FALSE(Run(bad, &message)) << bad;
    EXPECT_EQ(message, "Usage: people_quality [low|medium|high]") << bad;
  }
  EXPECT_TRUE(Run("people_quality medium"));
  EXPECT_TRUE(manager.IsRegistered("people_quality"));
  EXPECT_TRUE(manager.IsRegistered("offset_world"));
  EXPECT_TRUE(manager.IsRegistered("sweep"));
}

}  // namespace
