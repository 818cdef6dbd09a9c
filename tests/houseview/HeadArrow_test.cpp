// The arrow over the selected person's head: the light's colour by the
// person's mood, its stance and spin, the starter suit it is made of, where
// the view draws it, and the pictures drawn off screen without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "character/BodyMesh.h"
#include "character/CharacterLibrary.h"
#include "character/Suit.h"
#include "houseview/HeadArrow.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "support/GoldenImage.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/HouseViewPeopleLot.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;
using tova_test::HouseViewPeopleLot;

TEST(HeadArrowColour, TheMoodGivesTheLightItsColour) {
  const struct {
    float motive;
    float red, green, blue;
  } cases[] = {
      {100, 0, 1, 0},                // happy: green
      {30, 0.64f, 1, 0.6f},          // m 0.36: red down by m, blue by m and 0.4 - m
      {0, 1, 1, 0.6f},               // indifferent: pale yellow
      {-30, 1, 0.8704f, 0.8304f},    // m -0.36: green and blue down by m², blue by m + 0.4
      {-100, 1, 0, 0},               // miserable: red
      {-250, 1, 0, 0},               // past the scale: as at its end
  };
  for (const auto& c : cases) {
    const std::array<float, 3> colour = HeadArrow::MoodColour(c.motive);
    EXPECT_NEAR(colour[0], c.red, 1e-5f) << c.motive;
    EXPECT_NEAR(colour[1], c.green, 1e-5f) << c.motive;
    EXPECT_NEAR(colour[2], c.blue, 1e-5f) << c.motive;
  }
}

TEST(HeadArrowPlacement, ItStandsOverTheHeadAndTurnsHalfATurnASecond) {
  const Vector3 head{10, 20, 30};
  // The suit's axis (its z) stands upright over the head, whatever the spin.
  for (uint32_t now : {0u, 250u, 1000u, 1999u, 123456789u}) {
    const Vector3 onAxis = TransformPoint3({0, 0, 1}, HeadArrow::Placement(head, now));
    EXPECT_NEAR(onAxis.x, 10, 1e-4f) << now;
    EXPECT_NEAR(onAxis.y, 21, 1e-4f) << now;
    EXPECT_NEAR(onAxis.z, 30, 1e-4f) << now;
  }
  // A point off the axis goes round it.
  const struct {
    uint32_t now;
    float x, z;
  } turns[] = {{0, 11, 30}, {500, 10, 29}, {1000, 9, 30}, {1500, 10, 31}, {2000, 11, 30}, {4250, 10.7071f, 29.2929f}};
  for (const auto& t : turns) {
    const Vector3 p = TransformPoint3({1, 0, 1}, HeadArrow::Placement(head, t.now));
    EXPECT_NEAR(p.x, t.x, 1e-4f) << t.now;
    EXPECT_NEAR(p.y, 21, 1e-4f) << t.now;
    EXPECT_NEAR(p.z, t.z, 1e-4f) << t.now;
  }
}

// The starter suit: one shape on HEAD, wholly above the head once stood up,
// its long point down, every facet facing outwards.
TEST_F(HouseViewPeopleLot, TheStarterArrowIsADiamondPointingDownAboveTheHead) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  Suit* suit = library->GetSuit(HeadArrow::kSuit);
  ASSERT_NE(suit, nullptr);
  ASSERT_EQ(suit->skins.size(), 1u);
  EXPECT_EQ(suit->skins[0]->boneName, HeadArrow::kBone);
  library->LoadSuitMeshes(*suit);
  const BodyMesh* mesh = suit->skins[0]->Mesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->Check().empty()) << mesh->Check();
  ASSERT_GE(mesh->faces.size(), 6u);
  const Transform stood = HeadArrow::Placement({0, 0, 0}, 0);
  float low = 1e9f, high = -1e9f, centre[3] = {0, 0, 0};
  for (const auto& v : mesh->vertices) {
    const Vector3 p = TransformPoint3({v[0], v[1], v[2]}, stood);
    low = std::min(low, p.y);
    high = std::max(high, p.y);
    for (int i = 0; i < 3; ++i) centre[i] += v[i] / static_cast<float>(mesh->vertices.size());
  }
  // The head's box reaches 0.394 above its bone.
  EXPECT_GT(low, 0.5f) << "it floats clear of the head";
  // Its widest ring lies nearer the top than the bottom: the point is down.
  float widest = 0, ringHeight = 0;
  for (const auto& v : mesh->vertices) {
    const Vector3 p = TransformPoint3({v[0], v[1], v[2]}, stood);
    const float reach = std::hypot(p.x, p.z);
    if (reach > widest) widest = reach, ringHeight = p.y;
  }
  EXPECT_GT(widest, 0.1f);
  EXPECT_GT(ringHeight - low, 1.5f * (high - ringHeight));
  for (const auto& f : mesh->faces) {
    const auto& a = mesh->vertices[static_cast<size_t>(f[0])];
    const float out[3] = {a[0] - centre[0], a[1] - centre[1], a[2] - centre[2]};
    EXPECT_GT(a[3] * out[0] + a[4] * out[1] + a[5] * out[2], 0) << "a facet faces inwards";
  }
}

// The frames' own millisecond clock for the arrow's spin.
uint32_t gHeadArrowNow = 250;

TEST_F(HouseViewPeopleLot, TheSelectedPersonCarriesTheArrowOverItsHeadInItsMoodsColour) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  view.SetHeadArrowClock([] { return gHeadArrowNow; });
  std::vector<uint16_t> unselected;
  for (int32_t zoom : {2, 3}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    view.SetZoom(zoom);
    view.CenterOn(TileLocation::FromFine(person->GetPosition(), 1).GetCenterPoint(), 1);
    view.Switches().people = false;
    view.Draw();
    const std::vector<uint16_t> plain = view.Picture();
    view.Switches().people = true;
    lot->Module().SetSelectedPerson(nullptr);
    view.Draw();
    unselected = view.Picture();
    EXPECT_EQ(view.HeadArrowRect().right - view.HeadArrowRect().left, 0) << "no arrow without a selection";
    lot->Module().SetSelectedPerson(person);
    person->MotiveRef(HeadArrow::kMoodMotive) = 100;
    view.Draw();
    const std::vector<uint16_t> happy = view.Picture();
    const cRZRect rect = view.HeadArrowRect();
    person->MotiveRef(HeadArrow::kMoodMotive) = -100;
    view.Draw();
    const std::vector<uint16_t> miserable = view.Picture();
    EXPECT_EQ(view.HeadArrowRect().left, rect.left);
    EXPECT_EQ(view.HeadArrowRect().bottom, rect.bottom);

    // Only the arrow's light follows the mood: the pixels that differ are the arrow's.
    const std::vector<size_t> arrow = Changed(happy, miserable);
    ASSERT_GT(arrow.size(), static_cast<size_t>(10 << zoom));
    int32_t greener = 0, redder = 0, outside = 0, unlike = 0, arrowBottom = 0, arrowLeft = 800, arrowRight = 0;
    for (size_t i : arrow) {
      const int32_t x = static_cast<int32_t>(i % 800), y = static_cast<int32_t>(i / 800);
      outside += x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom ? 0 : 1;
      unlike += unselected[i] != plain[i] ? 1 : 0;
      arrowBottom = std::max(arrowBottom, y + 1);
      arrowLeft = std::min(arrowLeft, x);
      arrowRight = std::max(arrowRight, x + 1);
      uint8_t r = 0, g = 0, b = 0;
      cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, happy[i], r, g, b);
      greener += g > r && g > b ? 1 : 0;
      cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, miserable[i], r, g, b);
      redder += r > g && r > b ? 1 : 0;
    }
    EXPECT_EQ(outside, 0) << "the arrow lies in its rectangle";
    EXPECT_EQ(unlike, 0) << "without a selection nothing is drawn there";
    EXPECT_EQ(greener, static_cast<int32_t>(arrow.size())) << "a happy person's arrow is green";
    EXPECT_EQ(redder, static_cast<int32_t>(arrow.size())) << "a miserable person's arrow is red";

    // The person's own pixels: the arrow floats above them, centred over them.
    int32_t bodyTop = 600, bodyLeft = 800, bodyRight = 0;
    for (size_t i : Changed(plain, unselected)) {
      bodyTop = std::min(bodyTop, static_cast<int32_t>(i / 800));
      bodyLeft = std::min(bodyLeft, static_cast<int32_t>(i % 800));
      bodyRight = std::max(bodyRight, static_cast<int32_t>(i % 800) + 1);
    }
    EXPECT_LT(arrowBottom, bodyTop) << "the arrow floats over the head";
    EXPECT_NEAR((arrowLeft + arrowRight) / 2, (bodyLeft + bodyRight) / 2, 2 << zoom);
  }
  // Looked at: a green diamond, point down, over the person's head.
  person->MotiveRef(HeadArrow::kMoodMotive) = 100;
  view.Draw();
  EXPECT_TRUE(tova_test::MatchesGolden(tova_test::ViewImage(view), "houseview/golden/head_arrow_z3.png"));
  // Deselected, the next frame leaves nothing of it.
  lot->Module().SetSelectedPerson(nullptr);
  view.Draw();
  EXPECT_TRUE(view.Picture() == unselected);
  EXPECT_EQ(view.HeadArrowRect().right, view.HeadArrowRect().left);
}

// The arrow belongs to the view's own frame: a picture drawn off screen
// shows the person without it.
TEST_F(HouseViewPeopleLot, APictureDrawnOffScreenHasNoArrow) {
  ASSERT_NO_FATAL_FAILURE(Open(13, 13));
  HouseViewer& view = scene->Viewer();
  view.SetHeadArrowClock([] { return gHeadArrowNow; });
  lot->Module().SetSelectedPerson(person);
  HouseOffscreenRequest request;
  request.width = 800;
  request.height = 600;
  request.zoom = 3;
  request.centreOnPoint = true;
  const FinePoint at = TileLocation::FromFine(person->GetPosition(), 1).GetCenterPoint();
  request.pointX = at.x;
  request.pointY = at.y;
  const auto render = [&](float motive) {
    person->MotiveRef(HeadArrow::kMoodMotive) = motive;
    std::optional<HouseViewPicture> picture = view.RenderOffscreen(request);
    EXPECT_TRUE(picture.has_value());
    return picture.has_value() ? picture->pixels : std::vector<uint16_t>{};
  };
  const std::vector<uint16_t> happy = render(100), miserable = render(-100);
  view.Switches().people = false;
  const std::vector<uint16_t> empty = render(100);
  view.Switches().people = true;
  EXPECT_FALSE(Changed(empty, happy).empty()) << "the person is in the picture";
  EXPECT_TRUE(happy == miserable) << "no arrow in the mood's colour";
  // The view's own frame has it.
  view.Draw();
  EXPECT_GT(view.HeadArrowRect().right, view.HeadArrowRect().left);
}

}  // namespace
