// People drawn into the house view: real bodies from the starter character
// set, standing where the 2D view puts their tile, z-buffered against the
// sprites, and frames with people in them equal to frames drawn from nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/Viewport3D.h"
#include "houseview/AmbientColor.h"
#include "houseview/AnimDeviceSub.h"
#include "framework/cCheatCommandLine.h"
#include "houseview/HouseRoofPass.h"
#include "houseview/HouseViewCheats.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "houseview/LightingRig.h"
#include "houseview/LotViewScene.h"
#include "simulation/ObjectModule.h"
#include "simulation/StarterContent.h"
#include "simulation/people/cXPerson.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "world/HeadlessLot.h"
#include "world/cFixedWorld.h"
#include "world/roofs/cRoofMeshFactory.h"
#include "world/walls/WallManager.h"
#include "tests/houseview/HouseViewPeopleLot.h"

namespace {

using namespace tova;

using tova_test::HouseViewPeopleLot;

TEST_F(HouseViewPeopleLot, APersonStandsOnItsTileAtEveryZoomAndRotation) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  // From the far side the house stands between the view and the person.
  view.Switches().walls = false;
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
      view.SetZoom(zoom);
      view.SetRotation(rotation);
      // The person's tile in the middle of the view.
      const TileLocation tile = view.GetWorld()->WorldToView(TileLocation::FromFine(person->GetPosition(), 1));
      view.CenterOn(TileLocation::FromFine(person->GetPosition(), 1).GetCenterPoint(), 1);
      view.Switches().people = false;
      view.Draw();
      const std::vector<uint16_t> plain = view.Picture();
      view.Switches().people = true;
      view.Draw();
      const std::vector<size_t> changed = Changed(plain, view.Picture());
      ASSERT_FALSE(changed.empty()) << "the person was drawn";
      int32_t left = 800, right = 0, top = 600, bottom = 0;
      for (size_t i : changed) {
        const int32_t x = static_cast<int32_t>(i % 800), y = static_cast<int32_t>(i / 800);
        left = std::min(left, x), right = std::max(right, x + 1), top = std::min(top, y),
        bottom = std::max(bottom, y + 1);
      }
      // Where the 2D view puts the person's standing point.
      int32_t sx = 0, sy = 0;
      view.FineToScreen(tile.GetCenterPoint(), 1, sx, sy);
      const int32_t slack = 2 << zoom;
      EXPECT_NEAR(bottom, sy, slack) << "the feet are on the tile";
      EXPECT_NEAR((left + right) / 2, sx, slack) << "the body is centred on it";
      EXPECT_GT(bottom - top, 3 * (right - left) / 2) << "a person stands upright";
      // People are drawn z-buffered: nothing nearer is painted over.
      std::vector<uint16_t> colour = plain, depth = view.PictureDepth();
      const int32_t bandTop = (top + bottom) / 2 - 2, bandBottom = bandTop + 4;
      for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
          depth[static_cast<size_t>(y) * 800 + x] = y >= bandTop && y < bandBottom ? 0 : HouseViewer::kFarDepth;
      ASSERT_EQ(people->Render(view, colour, depth, lot->Module()), 1);
      int32_t inBand = 0, outside = 0;
      for (size_t i : Changed(plain, colour)) (static_cast<int32_t>(i / 800) >= bandTop && static_cast<int32_t>(i / 800) < bandBottom ? inBand : outside)++;
      EXPECT_EQ(inBand, 0);
      EXPECT_GT(outside, 0);
    }
}

TEST_F(HouseViewPeopleLot, ThePeoplePassOverAnotherPictureEqualsThePassOverACopyOfIt) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  view.CenterOn(TileLocation::FromFine(person->GetPosition(), 1).GetCenterPoint(), 1);
  std::vector<uint16_t> plain, plainDepth;
  DrawWithoutPeople(view, plain, plainDepth);
  std::vector<uint16_t> copied = plain, copiedDepth = plainDepth;
  ASSERT_EQ(people->Render(view, copied, copiedDepth, lot->Module()), 1);
  ASSERT_FALSE(Changed(plain, copied).empty()) << "the person was drawn";
  // Whatever the target held before, it ends as the copy's pass left it,
  // the panel's rows included.
  std::vector<uint16_t> over(plain.size(), 0x1234), overDepth(plain.size(), 7);
  int32_t drawn = 0;
  ASSERT_TRUE(people->RenderOver(view, plain, plainDepth, over, overDepth, lot->Module(), false, drawn));
  EXPECT_EQ(drawn, 1);
  EXPECT_TRUE(over == copied);
  EXPECT_TRUE(overDepth == copiedDepth);
  // A picture of another size is refused and nothing is written.
  const std::vector<uint16_t> small(16, 0), smallDepth(16, 0);
  std::vector<uint16_t> untouched(plain.size(), 0x4321), untouchedDepth(plain.size(), 9);
  EXPECT_FALSE(people->RenderOver(view, small, smallDepth, untouched, untouchedDepth, lot->Module(), false, drawn));
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0x4321), static_cast<ptrdiff_t>(untouched.size()));
  EXPECT_EQ(std::count(untouchedDepth.begin(), untouchedDepth.end(), 9), static_cast<ptrdiff_t>(untouchedDepth.size()));
}

// The frames' own millisecond clock, which the head arrow spins by.
uint32_t gPeopleFramesNow = 0;

TEST_F(HouseViewPeopleLot, FramesWithAWalkingPersonEqualFramesDrawnFromNothing) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& a = scene->Viewer();
  HouseViewer& b = fresh->Viewer();
  // The walker is selected: the arrow over its head turns from frame to frame.
  gPeopleFramesNow = 0;
  a.SetHeadArrowClock([] { return gPeopleFramesNow; });
  b.SetHeadArrowClock([] { return gPeopleFramesNow; });
  int32_t arrows = 0;
  a.SetZoom(2);
  a.CenterOn(person->GetPosition(), 1);
  a.Draw();
  // A walk of three tiles along x.
  const FinePoint start = person->GetPosition();
  person->PathPoints() = {{start.x + 48, start.y}, {start.x + 48, start.y + 16}};
  PersonAnimator& walker = person->Animator();
  walker.StartFollow();
  for (int32_t i = 0; i < 12; ++i) {
    for (int32_t t = 0; t < 3; ++t) lot->Tick();
    // (A tick may pass the selection on: the template person is no family member.)
    lot->Module().SetSelectedPerson(person);
    gPeopleFramesNow += 170;
    if (i == 4) a.SetZoom(1);
    if (i == 8) a.SetRotation(2);
    // Sideways moves redraw only the uncovered strip; up and down ones all.
    a.ScrollBy(4 * (i % 3) - 4, i % 4 == 3 ? 6 : 0);
    a.Draw();
    b.SetZoom(a.GetZoom());
    b.SetRotation(a.GetRotation());
    b.SetScroll(a.ScrollX(), a.ScrollY(), true);
    b.InvalidateAll();
    b.Draw();
    // The rotation is the world's: the incremental view draws again after it.
    a.Draw();
    ASSERT_TRUE(a.Picture() == b.Picture()) << "frame " << i << ": colour";
    ASSERT_TRUE(a.PictureDepth() == b.PictureDepth()) << "frame " << i << ": depth";
    if (a.HeadArrowRect().right > a.HeadArrowRect().left) ++arrows;
  }
  EXPECT_GT(walker.grid[0], static_cast<float>(start.x) + 8) << "the person walked";
  EXPECT_EQ(arrows, 12) << "every frame showed the arrow";
}

TEST_F(HouseViewPeopleLot, PeopleDrawnInTheirBoxMakeTheFrameTheWholeViewPassMakes) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  std::string error;
  // Three people: the selected walker (the arrow over its head is drawn
  // too) and two standing near it.
  ASSERT_NE(lot->AddPerson(15, 13, 1, error), nullptr) << error;
  ASSERT_NE(lot->AddPerson(13, 16, 1, error), nullptr) << error;
  HouseViewer& view = scene->Viewer();
  view.SetHeadArrowClock([] { return uint32_t{340}; });
  const FinePoint start = person->GetPosition();
  person->PathPoints() = {{start.x + 48, start.y}, {start.x + 48, start.y + 16}};
  person->Animator().StartFollow();
  // Each case: the zoom and the turn; nearest, the people stand far apart
  // and the one on the left is cut by the view's edge.
  struct Case {
    int32_t zoom, rotation;
    bool cut;
  };
  const Case cases[] = {{1, 0, false}, {2, 2, false}, {1, 2, false}, {3, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " rotation " + std::to_string(c.rotation));
    for (int32_t t = 0; t < 4; ++t) lot->Tick();
    lot->Module().SetSelectedPerson(person);
    view.SetZoom(c.zoom);
    view.SetRotation(c.rotation);
    // The world turns with the view as it draws.
    view.Draw();
    view.CenterOn(TileLocation::FromFine(person->GetPosition(), 1).GetCenterPoint(), 1);
    std::vector<uint16_t> plain, plainDepth;
    DrawWithoutPeople(view, plain, plainDepth);
    const int32_t misses = people->BoxMisses();
    people->SetWholeViewCopy(false);
    view.InvalidateAll();
    view.Draw();
    const std::vector<uint16_t> boxed = view.Picture(), boxedDepth = view.PictureDepth();
    const platform::Rect box = people->LastBox();
    people->SetWholeViewCopy(true);
    view.InvalidateAll();
    view.Draw();
    ASSERT_TRUE(boxed == view.Picture()) << "colour";
    ASSERT_TRUE(boxedDepth == view.PictureDepth()) << "depth";
    // The people were drawn, within a box well short of the whole view, and
    // no body reached past it (the frame was not drawn again whole).
    const std::vector<size_t> changed = Changed(plain, boxed);
    ASSERT_FALSE(changed.empty()) << "the people were drawn";
    EXPECT_EQ(people->BoxMisses(), misses);
    EXPECT_LT(static_cast<int64_t>(box.Width()) * box.Height(), 800 * 600 / 2);
    if (c.cut) EXPECT_EQ(box.left, 0);
    for (size_t i : changed) {
      const auto x = static_cast<int32_t>(i % 800), y = static_cast<int32_t>(i / 800);
      ASSERT_TRUE(x >= box.left && x < box.right && y >= box.top && y < box.bottom) << x << "," << y;
    }
  }
  people->SetWholeViewCopy(false);
}

// The view keeps its screen picture from frame to frame and takes again only
// where people were or are drawn and where the picture under them changed:
// each frame equals one drawn from nothing as people walk apart, the arrow
// goes to another person, a mosaic comes and goes and the people are hidden
// and shown.
TEST_F(HouseViewPeopleLot, KeptFramesOfPeopleWalkingApartEqualFramesDrawnFromNothing) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  std::string error;
  cXPerson* second = lot->AddPerson(18, 13, 1, error);
  ASSERT_NE(second, nullptr) << error;
  cXPerson* third = lot->AddPerson(13, 19, 1, error);
  ASSERT_NE(third, nullptr) << error;
  HouseViewer& a = scene->Viewer();
  HouseViewer& b = fresh->Viewer();
  gPeopleFramesNow = 0;
  a.SetHeadArrowClock([] { return gPeopleFramesNow; });
  b.SetHeadArrowClock([] { return gPeopleFramesNow; });
  a.SetZoom(2);
  a.CenterOn(person->GetPosition(), 1);
  b.SetZoom(2);
  const FinePoint secondStart = second->GetPosition();
  for (cXPerson* walker : {person, second, third}) {
    const FinePoint start = walker->GetPosition();
    walker->PathPoints() = {{start.x + 32, start.y}, {start.x + 32, start.y + 32}};
    walker->Animator().StartFollow();
  }
  a.Draw();
  size_t mostBoxes = 0;
  for (int32_t i = 0; i < 12; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    for (int32_t t = 0; t < 3; ++t) lot->Tick();
    lot->Module().SetSelectedPerson(i < 6 ? person : third);
    third->SetWord(PersonAnimator::kCensorWord, i >= 3 && i < 5 ? 1 : 0);
    a.Switches().people = b.Switches().people = i != 8;
    gPeopleFramesNow += 170;
    a.Draw();
    mostBoxes = std::max(mostBoxes, people->LastBoxes().size());
    // The view keeps the selected person in sight.
    b.SetScroll(a.ScrollX(), a.ScrollY(), true);
    b.InvalidateAll();
    b.Draw();
    // The walkers' boxes went to b's pass: a's next frame draws them again.
    a.Draw();
    ASSERT_TRUE(a.Picture() == b.Picture()) << "colour";
    ASSERT_TRUE(a.PictureDepth() == b.PictureDepth()) << "depth";
  }
  EXPECT_GT(second->Animator().grid[0], static_cast<float>(secondStart.x) + 8) << "the people walked";
  EXPECT_GE(mostBoxes, 2u) << "people apart were drawn in boxes apart";
}

TEST_F(HouseViewPeopleLot, TheViewHandsOutItsRigAndDrawingLeavesTheDeviceAsItWas) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  iLightingRig* rig = view.GetLightingRig();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig, people->Rig());
  bool missing = true;
  EXPECT_EQ(people->Rig()->GetViewAmbient(), HouseViewer::ReadAmbientColor(*root, missing)) << "the ambient file's colour";
  Viewport3D& viewport = *people->Device().GetViewport();
  const uint32_t ambient = viewport.GetAmbientRGBA();
  // The selected person's arrow is drawn in a light and an ambient of its own.
  lot->Module().SetSelectedPerson(person);
  view.Draw();
  EXPECT_GT(view.HeadArrowRect().right, view.HeadArrowRect().left);
  EXPECT_EQ(viewport.LightCount(), static_cast<size_t>(LightingRig::kLightCount)) << "no lamps outdoors";
  EXPECT_EQ(viewport.GetAmbientRGBA(), ambient);
  EXPECT_EQ(GetPersonView(), people.get());
  // A view that goes takes the people's view with it.
  scene.reset();
  EXPECT_EQ(GetPersonView(), nullptr);
}

TEST_F(HouseViewPeopleLot, ScreenToWorldTakesBackWhatWorldToScreenGave) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  const float points[][3] = {{40.5f, 6.0f, 40.5f}, {10.0f, 0.0f, 52.0f}, {33.0f, 9.0f, 3.0f}};
  for (int32_t rotation : {0, 1, 3}) {
    view.SetRotation(rotation);
    view.Draw();
    for (const auto& p : points) {
      float s[3] = {}, back[3] = {};
      people->WorldToScreen(p, s);
      people->ScreenToWorld(s[0], s[1], s[2], back);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 0.05f) << rotation;
    }
  }
}

}  // namespace

namespace {

using namespace tova;

TEST_F(HouseViewPeopleLot, TheSelectedPersonsTickKeepsItInView) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  view.SetZoom(3);
  view.Draw();
  const auto inMiddle = [&] {
    float at[3] = {};
    people->WorldToScreen(person->Animator().placement, at);
    const platform::Rect r = people->ViewRect();
    return at[0] >= r.left + r.Width() / 4.0f && at[0] < r.right - r.Width() / 4.0f &&
           at[1] >= r.top + r.Height() / 4.0f && at[1] < r.bottom - r.Height() / 4.0f;
  };
  // A far corner of the lot in the middle of the view.
  const auto lookAway = [&] {
    view.CenterOn(TileLocation::At(3, 3, 1).GetCenterPoint(), 1);
    ASSERT_FALSE(inMiddle());
  };
  ASSERT_NO_FATAL_FAILURE(lookAway());
  lot->Tick();
  EXPECT_FALSE(inMiddle()) << "the view follows only the selected person";
  // (The lot's tick may pass the selection on: the template person is no
  // family member. Each case selects it again.)
  lot->Module().SetSelectedPerson(person);
  lot->Tick();
  EXPECT_TRUE(inMiddle());
  // Drawn as the selected person while it is selected.
  auto* body = dynamic_cast<chr::CharacterBody*>(person->Animator().GetBody());
  ASSERT_NE(body, nullptr);
  lot->Module().SetSelectedPerson(person);
  view.Draw();
  EXPECT_TRUE(body->IsSelected());
  // Data 34 set: the person is not followed.
  ASSERT_NO_FATAL_FAILURE(lookAway());
  person->SetData(34, 1);
  lot->Module().SetSelectedPerson(person);
  lot->Tick();
  EXPECT_FALSE(inMiddle());
}

}  // namespace

namespace {

using namespace tova;

TEST_F(HouseViewPeopleLot, TheCensorMosaicCoversThePersonAndLeavesWhatLiesBehind) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  view.SetZoom(3);
  view.CenterOn(TileLocation::FromFine(person->GetPosition(), 1).GetCenterPoint(), 1);
  person->SetWord(PersonAnimator::kCensorWord, 1);
  view.Draw();
  const int32_t* box = person->Animator().GetCensorBox();
  ASSERT_GT(box[2], box[0]) << "the censored person has a box";
  ASSERT_GT(box[3], box[1]);
  // The people pass alone over the frame without people, then the mosaic.
  std::vector<uint16_t> plain, plainDepth;
  DrawWithoutPeople(view, plain, plainDepth);
  std::vector<uint16_t> bare = plain, bareDepth = plainDepth;
  ASSERT_EQ(people->Render(view, bare, bareDepth, lot->Module()), 1);
  std::vector<uint16_t> mosaic = bare;
  people->DrawCensor(view, mosaic, bareDepth, lot->Module());
  // The person stands on raised ground: its depth is its ground's unraised one.
  const int32_t nearest = people->CensorNearestDepth(*person);
  int32_t changed = 0;
  for (size_t i = 0; i < mosaic.size(); ++i) {
    if (mosaic[i] == bare[i]) continue;
    ++changed;
    const int32_t x = static_cast<int32_t>(i % 800), y = static_cast<int32_t>(i / 800);
    EXPECT_LE(bareDepth[i], nearest) << "only the person and what stands before it";
    EXPECT_GE(x, box[0] - 4);
    EXPECT_LT(x, box[2] + 4);
    EXPECT_GE(y, box[1]);
    EXPECT_LT(y, box[3] + 16);
    if (changed > 50) break;
  }
  EXPECT_GT(changed, 0);
  // Every 8 x 8 block of the person holds one colour.
  const int32_t left = std::max(box[0] - 4, 0), top = box[1] + 8;
  for (int32_t by = top; by + 8 <= box[3]; by += 8)
    for (int32_t bx = left; bx + 8 <= box[2]; bx += 8) {
      int32_t colourOf = -1;
      for (int32_t y = by; y < by + 8; ++y)
        for (int32_t x = bx; x < bx + 8; ++x) {
          const size_t i = static_cast<size_t>(y) * 800 + static_cast<size_t>(x);
          if (bareDepth[i] > nearest) continue;
          if (colourOf < 0) colourOf = mosaic[i];
          EXPECT_EQ(mosaic[i], colourOf) << x << "," << y;
        }
    }
  // The view's own frame carries the mosaic, the same every time.
  view.Draw();
  EXPECT_TRUE(view.Picture() == mosaic);
}

}  // namespace

namespace {

using namespace tova;

TEST_F(HouseViewPeopleLot, PeopleQualityChangesHowBodiesAreDrawn) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  view.SetZoom(3);
  view.CenterOn(TileLocation::FromFine(person->GetPosition(), 1).GetCenterPoint(), 1);
  HouseViewCheatContext context;
  context.viewer = &view;
  context.module = &lot->Module();
  const auto frameAt = [&](const char* text) {
    cCheatCommandLine line(text);
    EXPECT_TRUE(HouseViewCheatHandler(line, context, 9)) << text;
    view.InvalidateAll();
    view.Draw();
    return view.Picture();
  };
  const std::vector<uint16_t> low = frameAt("people_quality low");
  const std::vector<uint16_t> high = frameAt("people_quality high");
  EXPECT_FALSE(low == high) << "texture alone against lit and smoothed";
  EXPECT_TRUE(frameAt("people_quality low") == low);
}

}  // namespace

namespace {

// The pixels of a person a frame shows: those the people pass changes.
int HvPeopleVisiblePixels(tova::HouseViewer& view, bool walls) {
  view.Switches().walls = walls;
  view.Switches().people = false;
  view.InvalidateAll();
  view.Draw();
  const std::vector<uint16_t> plain = view.Picture();
  view.Switches().people = true;
  view.InvalidateAll();
  view.Draw();
  int n = 0;
  for (size_t i = 0; i < plain.size(); ++i) n += plain[i] != view.Picture()[i];
  return n;
}

}  // namespace

// The starter house stands on raised ground; its front wall runs between
// world rows 10 and 11 (a plain stretch at column 10). A person on either
// side of it is hidden from the views where that wall stands in front; one
// outside is seen whole where it lies behind. (Inside, with the front wall
// behind, a grown-up's head shows over the far walls seven tiles off.)
TEST_F(HouseViewPeopleLot, AWallHidesAPersonBehindItAndNeverOneInFrontOfIt) {
  for (const bool outside : {true, false}) {
    SCOPED_TRACE(outside ? "outside" : "inside");
    const int32_t row = outside ? 11 : 10;
    ASSERT_NO_FATAL_FAILURE(Open(10, row));
    HouseViewer& view = scene->Viewer();
    ASSERT_GT(view.GetWorld()->GetAltitudeCorners(TileLocation::At(10, row, 1)) & 0xFF, 0u) << "the lot stands raised";
    for (int32_t zoom = 1; zoom <= 3; ++zoom)
      for (int32_t rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
        view.SetZoom(zoom);
        view.SetRotation(rotation);
        const TileLocation mine = view.GetWorld()->WorldToView(TileLocation::At(10, row, 1));
        const TileLocation across = view.GetWorld()->WorldToView(TileLocation::At(10, outside ? 10 : 11, 1));
        view.CenterOn(TileLocation::At(10, row, 1).GetCenterPoint(), 1);
        // Of two tiles across a wall the nearer is the lower on screen.
        const bool wallInFront = view.TileToScreen(across).y > view.TileToScreen(mine).y;
        const int open = HvPeopleVisiblePixels(view, false);
        const int walled = HvPeopleVisiblePixels(view, true);
        ASSERT_GT(open, 20) << "the person was drawn";
        if (wallInFront)
          EXPECT_LT(walled, open / 4) << "a wall in front of a person hides it";
        else if (outside)
          EXPECT_EQ(walled, open) << "a wall behind a person hides nothing of it";
      }
    TearDown();
  }
}

namespace {

using namespace tova;

// The roofs draw through the people's device: shown, they cover the house,
// and the person drawn after them is drawn as without them (the device is
// given back its picture, viewport and lights).
TEST_F(HouseViewPeopleLot, TheRoofsDrawThroughThePeopleDevice) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  view.SetPeople(people.get());
  EXPECT_EQ(GetRoofContext().device, people->RoofDevice());
  view.SetZoom(2);
  view.CenterOn(TileLocation::At(11, 11, 1).GetCenterPoint(), 1);
  const int bare = HvPeopleVisiblePixels(view, true);
  const std::vector<uint16_t> without = view.Picture();
  ASSERT_TRUE(view.SetUpRoofs());
  view.SetRoofVisible(true);
  const int roofed = HvPeopleVisiblePixels(view, true);
  EXPECT_GT(bare, 20);
  EXPECT_EQ(roofed, bare);
  int64_t covered = 0;
  for (size_t i = 0; i < without.size(); ++i) covered += without[i] != view.Picture()[i];
  EXPECT_GT(covered, 5000) << "the roofs were drawn";
  EXPECT_EQ(GetRoofContext().device, people->RoofDevice());
}

}  // namespace
