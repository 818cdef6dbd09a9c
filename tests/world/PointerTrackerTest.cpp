// The pointer tracker on a manual clock: the head's glide between two
// windows over the move time, settling, the tilt with Ctrl and Shift, the
// look octant, gestures and what each update draws.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "framework/cRZKeyboard.h"
#include "support/ToolFakes.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/PersonPopup.h"
#include "world/PointerTracker.h"

namespace tova_test {
namespace {

using namespace tova;

class FakeTrackerWindow : public iTrackerWindow {
 public:
  // The tracker aims at left plus width and top plus height, so these numbers fix the positions
  // the tests expect.
  FakeTrackerWindow(int32_t left, int32_t top, int32_t w, int32_t h) : left(left), top(top), w(w), h(h) {}
  int32_t GetScreenLeft() const override { return left; }
  int32_t GetScreenTop() const override { return top; }
  int32_t GetTrackerWidth() const override { return w; }
  int32_t GetTrackerHeight() const override { return h; }
  int32_t GetPointerOctant() const override { return octant; }
  int32_t GetPointerDistanceCode() const override { return code; }
  float GetPointerAngle() const override { return angle; }
  float GetPointerDistance() const override { return distance; }
  // Counting the calls lets a test see that a window is told once when the head comes to it and
  // once when it leaves.
  void TakeTracker() override { ++taken; }
  void ReleaseTracker() override { ++released; }
  int32_t left, top, w, h;
  int32_t octant = 2, code = 5;
  float angle = 0, distance = 0;
  int taken = 0, released = 0;
};

class RecordingScene : public iTrackerScene {
 public:
  int32_t GetZoom() const override { return zoom; }
  int32_t GetViewRotation() const override { return rotation; }
  // Screen coordinates pass through unchanged, so the origin of a pose can be compared directly
  // with the tracker's screen position.
  Vector3 ScreenTo3D(int32_t x, int32_t y, int32_t z) const override {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  // Stores the address of the animator, not a copy, so a test can check that the attached one was
  // drawn. The transform is ignored here because the tests read it from LastPose.
  void DrawHeads(PersonAnimator& data, const Transform&, float lighting, void* target) override {
    draws.push_back(&data);
    lightings.push_back(lighting);
    targets.push_back(target);
  }
  // A constant in place of a random number keeps the results the same from run to run.
  int32_t Random(int32_t) override { return 1000; }
  // The head reaches 40 behind its point.
  int32_t GetPopupDepth(int32_t z) const override { return z + 40; }
  int32_t zoom = 1, rotation = 0;
  std::vector<PersonAnimator*> draws;
  std::vector<float> lightings;
  std::vector<void*> targets;
};

class Tracker : public ::testing::Test {
 protected:
  std::array<int32_t, 3> Position() {
    std::array<int32_t, 3> p{};
    tracker.GetPosition(p[0], p[1], p[2]);
    return p;
  }
  ManualClock clock;
  cRZKeyboard keys;
  RecordingScene scene;
  // Declared after the clock, keyboard and scene because it is constructed from them.
  PointerTracker tracker{clock, &keys, &scene};
  PersonAnimator animator;
  // Its point is (100 + 20, 50 + 10) = (120, 60). The second window's is (310, 210), so a full
  // move covers 190 across and 150 down.
  FakeTrackerWindow first{100, 50, 20, 10};
  FakeTrackerWindow second{300, 200, 10, 10};
};

TEST_F(Tracker, TheHeadGlidesToTheTargetAndBackOverTheMoveTime) {
  EXPECT_FALSE(tracker.IsAttached());
  tracker.Attach(&first, &animator);
  EXPECT_TRUE(tracker.IsAttached());
  EXPECT_EQ(Position(), (std::array<int32_t, 3>{120, 60, 100}));
  EXPECT_TRUE(tracker.IsSettled());

  tracker.SetTarget(&second);
  EXPECT_EQ(second.taken, 1);
  EXPECT_FALSE(tracker.IsSettled());
  tracker.Update(nullptr);  // measures the target
  // The move takes 400 on the clock and fractions are cut off, not rounded. After 100, a quarter
  // of the way, x is 120 + 47.5 = 167.5, read as 167, and y is 60 + 37.5 = 97.5, read as 97. At
  // 399 the head is still short of the target by less than one unit, and from 400 on it stays
  // there.
  struct Step {
    uint32_t after;
    std::array<int32_t, 3> at;
    bool settled;
  } steps[] = {{100, {167, 97, 100}, false}, {200, {215, 135, 100}, false}, {399, {309, 209, 100}, false},
               {400, {310, 210, 100}, true}, {900, {310, 210, 100}, true}};
  const uint32_t start = clock.now;
  for (const Step& s : steps) {
    clock.now = start + s.after;
    // The position follows the clock when it is asked for, so no Update is needed between the
    // steps.
    EXPECT_EQ(Position(), s.at) << s.after;
    EXPECT_EQ(tracker.IsSettled(), s.settled) << s.after;
  }

  // Going back is a move like the first one: the second window is released, the first becomes the
  // target, and the head needs the same 400 to arrive. Half way it passes the same point, (215,
  // 135).
  tracker.ReturnToSource();
  EXPECT_EQ(second.released, 1);
  EXPECT_EQ(tracker.GetTarget(), &first);
  tracker.Update(nullptr);
  clock.now += 200;
  EXPECT_EQ(Position(), (std::array<int32_t, 3>{215, 135, 100}));
  clock.now += 200;
  EXPECT_EQ(Position(), (std::array<int32_t, 3>{120, 60, 100}));

  tracker.Detach();
  EXPECT_FALSE(tracker.IsAttached());
  EXPECT_EQ(tracker.GetData(), nullptr);
}

TEST_F(Tracker, TiltWithCtrlAndShift) {
  // The target is worked out from the tilt less 0.2, with 0.5 taken off for Ctrl and added for
  // Shift. The result is clamped to -1 to 1, anything nearer to zero than 0.5 is pushed out to 0.5
  // with its sign kept, and the whole is divided by 4. For a tilt of 0.5 with Shift: 0.5 - 0.2 +
  // 0.5 = 0.8, which gives 0.2. The target's size therefore stays between 0.125 and 0.25.
  struct Case {
    float tilt;
    bool ctrl, shift;
    float target;
  } cases[] = {
      {0, false, false, -0.125f},   // -0.2 pushed out to -0.5
      {1, false, false, 0.2f},      // 0.8
      {0.2f, false, false, 0.125f}, // 0 becomes 0.5
      {0.5f, true, false, -0.125f}, // -0.2 pushed out
      {0.5f, false, true, 0.2f},    // 0.8
      {2, false, true, 0.25f},      // clamped to 1
      {-3, true, false, -0.25f},    // clamped to -1
      {0.5f, true, true, 0.125f},   // both: 0.3 pushed out
  };
  tracker.Attach(&first, &animator);
  for (const Case& c : cases) {
    // Clears the modifiers of the case before, which would otherwise still count as held.
    keys.Reset();
    if (c.ctrl) keys.KeyDown(cRZKeyboard::kVKControl);
    if (c.shift) keys.KeyDown(cRZKeyboard::kVKShift);
    tracker.AdjustTilt(c.tilt);
    EXPECT_FLOAT_EQ(tracker.GetTargetTilt(), c.target) << c.tilt << " " << c.ctrl << c.shift;
  }
  // The smoothed tilt moves a quarter of the way each update.
  keys.Reset();
  tracker.AdjustTilt(1);
  tracker.Update(nullptr);
  // AdjustTilt sets only the target, and no Update ran in the loop above, so smoothing starts from
  // 0. The target is 0.2: the first step gives 0.2 / 4 = 0.05, the second adds (0.2 - 0.05) / 4
  // and reaches 0.0875.
  EXPECT_FLOAT_EQ(tracker.GetSmoothedTilt(), 0.05f);
  tracker.Update(nullptr);
  EXPECT_FLOAT_EQ(tracker.GetSmoothedTilt(), 0.0875f);
}

TEST_F(Tracker, LookOctantFromTheDistanceCode) {
  // A second argument of 5 returns the first unchanged, as 3 does here. With -1 or 8 the first
  // argument still matters: 9 becomes 4 and 8 becomes 0, while 2 and 6 pass through.
  struct Case {
    int32_t f, r, out;
  } cases[] = {{9, -1, 4}, {8, -1, 0}, {5, 0, 0}, {5, 1, 0}, {1, 2, 4}, {3, 3, 6}, {3, 4, 6},
               {3, 5, 3}, {9, 8, 4}, {6, 8, 6}, {2, -1, 2}};
  for (const Case& c : cases) EXPECT_EQ(PointerTracker::LookOctant(c.f, c.r), c.out) << c.f << " " << c.r;
}

TEST_F(Tracker, UpdatesDrawTheHeadAndAGestureLooksStraightInDimmerLight) {
  // The scene only stores this pointer for comparison, so any distinct address will do.
  void* target = &scene;
  tracker.Update(target);
  EXPECT_TRUE(scene.draws.empty()) << "nothing while detached";
  tracker.Attach(&first, &animator);
  tracker.Update(target);
  ASSERT_EQ(scene.draws.size(), 1u);
  EXPECT_EQ(scene.draws[0], &animator);
  EXPECT_EQ(scene.targets[0], target);
  EXPECT_EQ(tracker.LastPose().octant, 2);
  // The head at rest has a scale of 10.5. The half-way check at the end of this test expects 5.25.
  EXPECT_FLOAT_EQ(tracker.LastPose().scale, 12.0f / 2 * 1.75f);
  EXPECT_EQ(scene.lightings[0], 1.0f);
  // The head sits at the window's point, in 3D through the camera.
  const Vector3 origin = TransformPoint3({0, 0, 0}, tracker.LastPose().transform);
  EXPECT_EQ(origin, (Vector3{120, 60, 100}));

  tracker.StartGesture();
  tracker.Update(target);
  EXPECT_EQ(tracker.LastPose().octant, -1);
  EXPECT_FLOAT_EQ(scene.lightings.back(), 0.8f);
  // The gesture is over as soon as its full length has passed, and the same Update already draws
  // the normal look and light again.
  clock.now += TrackerTuning::kGestureLength;
  tracker.Update(target);
  EXPECT_FALSE(tracker.InGesture());
  EXPECT_EQ(tracker.LastPose().octant, 2);
  EXPECT_EQ(scene.lightings.back(), 1.0f);

  // Half way through a move the head is half its size.
  tracker.SetTarget(&second);
  clock.now += 200;
  tracker.Update(target);
  EXPECT_FLOAT_EQ(tracker.LastPose().scale, 12.0f / 2 * 1.75f * 0.5f);
}

TEST_F(Tracker, AChangedOctantBlendsTheLookOverTheBlendTime) {
  tracker.Attach(&first, &animator);
  first.octant = 2;  // turn right by 0.6
  clock.now += 1000;
  tracker.Update(nullptr);
  // A new octant: the blend starts from the last look with weight sqrt(0.1).
  const float w0 = std::sqrt(0.1f);
  EXPECT_NEAR(tracker.LastPose().look[1], 0.6f * w0, 1e-5f);
  clock.now += TrackerTuning::kGazeBlendTime;
  tracker.Update(nullptr);
  EXPECT_NEAR(tracker.LastPose().look[1], 0.6f, 1e-5f);
  first.octant = 6;  // left
  tracker.Update(nullptr);
  // The new blend starts from the look to the right at 0.6 and gives the left one, -0.6, a weight
  // of about 0.316 at once. That makes about 0.410 - 0.190 = 0.220, so the head does not jump to
  // the other side.
  EXPECT_NEAR(tracker.LastPose().look[1], 0.6f * (1 - w0) - 0.6f * w0, 1e-5f);
}

TEST_F(Tracker, ThePopUpFollowsTheDrawnHeadAndGoesWithTheDetach) {
  // The pop-up is reached through free functions and is not part of the fixture, so an earlier
  // test may have left it shown.
  HidePersonPopup();
  tracker.Attach(&first, &animator);
  EXPECT_FALSE(GetPersonPopup().shown) << "nothing is shown before a frame draws the head";
  tracker.Update(nullptr);
  EXPECT_TRUE(GetPersonPopup().shown);
  EXPECT_EQ(GetPersonPopup().x, 120);
  EXPECT_EQ(GetPersonPopup().y, 60);
  // The head's own depth of 100 plus the 40 that the fake scene adds.
  EXPECT_EQ(GetPersonPopup().depth, 140);

  // On its way to the second window the pop-up goes with the head.
  tracker.SetTarget(&second);
  clock.now += 200;
  tracker.Update(nullptr);
  EXPECT_EQ(GetPersonPopup().x, 215);
  EXPECT_EQ(GetPersonPopup().y, 135);

  tracker.Detach();
  EXPECT_FALSE(GetPersonPopup().shown);
  tracker.Update(nullptr);
  EXPECT_FALSE(GetPersonPopup().shown) << "a detached tracker draws nothing";
}

TEST_F(Tracker, TheFaceTurnsToTheViewsCameraAndTheHeadStaysUpright) {
  tracker.Attach(&first, &animator);
  first.octant = -1;  // a distance code of 5 keeps it: no octant's look
  first.distance = 0;
  // The face (+z) by the view's rotation: a quarter turn between rotations,
  // starting an eighth of a turn off the axis; a little nod down.
  struct Case {
    int32_t rotation;
    float faceX, faceZ;
  };
  // Each component of a unit direction an eighth of a turn off the axis, about 0.707.
  const float d = std::sqrt(0.5f);
  const Case cases[] = {{0, d, d}, {1, -d, d}, {2, -d, -d}, {3, d, -d}};
  for (const Case& c : cases) {
    scene.rotation = c.rotation;
    clock.now += 1000;
    tracker.Update(nullptr);
    const Transform& t = tracker.LastPose().transform;
    const Vector3 origin = TransformPoint3({0, 0, 0}, t);
    const Vector3 face = TransformPoint3({0, 0, 1}, t);
    const Vector3 up = TransformPoint3({0, 1, 0}, t);
    const float s = tracker.LastPose().scale;
    // Taking off the origin and dividing by the scale leaves a pure direction. The nod is pi / 20,
    // or 9 degrees, which shortens the horizontal part to cos 9 = 0.988 of its length, so about
    // 0.698 is expected on each axis.
    EXPECT_NEAR((face.x - origin.x) / s, c.faceX * std::cos(std::numbers::pi_v<float> / 20), 1e-3f) << c.rotation;
    EXPECT_NEAR((face.z - origin.z) / s, c.faceZ * std::cos(std::numbers::pi_v<float> / 20), 1e-3f) << c.rotation;
    // A positive value near 1 for each rotation shows that the turn never tips the head over.
    EXPECT_NEAR((up.y - origin.y) / s, std::cos(std::numbers::pi_v<float> / 20), 1e-3f) << c.rotation;
  }
}

}  // namespace
}  // namespace tova_test
