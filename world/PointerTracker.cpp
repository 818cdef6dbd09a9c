/*
 * Animates a person's head that glides between a source and a target window while looking toward
 * the pointer. Attach must come first, as Update does nothing without a source and a target. The
 * calls that change the target, gesture or tilt only store times and goals; Update then turns
 * these into a place, size and look, draws the head and keeps the look for the next frame's
 * blending. All timing is by the one clock, in milliseconds.
 */
#include "world/PointerTracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/cRZKeyboard.h"
#include "simulation/people/PersonPopup.h"

namespace tova {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGazeScale = 0.0005f;
constexpr float kGestureLighting = 0.8f;
constexpr float kHeadScale = 12.0f;

// The look angles (nod, turn) an octant adds: up and down nod by 0.4,
// right and left turn by 0.6, the diagonals do both.
constexpr float kOctantLook[8][2] = {
    {-0.4f, 0.0f}, {-0.4f, 0.6f}, {0.0f, 0.6f}, {0.4f, 0.6f},
    {0.4f, 0.0f},  {0.4f, -0.6f}, {0.0f, -0.6f}, {-0.4f, -0.6f},
};

}  // namespace

PointerTracker::PointerTracker(const iMillisecondClock& clock, const cIGZKeyboard* keyboard, iTrackerScene* scene)
    : clock_(clock), keyboard_(keyboard), scene_(scene) {}

void PointerTracker::Attach(iTrackerWindow* window, PersonAnimator* data) {
  source_ = target_ = window;
  data_ = data;
  // An x of -1 marks a point as not yet measured, which GetPosition fills in later. The last
  // octant of -2 matches neither -1 nor 0 to 7, so the first look counts as a change.
  start_ = current_ = from_ = to_ = Point{};
  settled_ = 1;
  gestureStart_ = gestureEnd_ = gazeStart_ = 0;
  smoothedTilt_ = targetTilt_ = 0;
  lastOctant_ = -2;
  moveStart_ = Now();
}

void PointerTracker::Detach() {
  source_ = target_ = nullptr;
  data_ = nullptr;
  HidePersonPopup();
}

void PointerTracker::SetTarget(iTrackerWindow* window) {
  target_ = window;
  // Makes Update grow the head from nothing while it moves. Gliding from current_ avoids a jump
  // when the target changes halfway.
  settled_ = 0;
  moveStart_ = Now();
  if (window != nullptr) window->TakeTracker();
  from_ = current_;
}

void PointerTracker::ReturnToSource() {
  // The old target has to be released before it is overwritten. settled_ is left alone, so a
  // settled head glides back at full size.
  if (target_ != nullptr) target_->ReleaseTracker();
  target_ = source_;
  moveStart_ = Now();
  from_ = current_;
}

void PointerTracker::StartGesture() {
  const int32_t now = Now();
  gestureStart_ = now;
  gestureEnd_ = now + TrackerTuning::kGestureLength;
  gazeStart_ = now;
}

// An end of 0 means no gesture. One started at 1000 holds through 1499 and is over at 1500.
bool PointerTracker::InGesture() const { return gestureEnd_ != 0 && Now() - gestureEnd_ < 0; }

bool PointerTracker::KeyDown(uint32_t modifier) const {
  return keyboard_ != nullptr && (keyboard_->GetModifiers() & modifier) != 0;
}

void PointerTracker::AdjustTilt(float tilt) {
  float t = tilt;
  if (KeyDown(cRZKeyboard::kControl)) t -= 0.5f;
  if (KeyDown(cRZKeyboard::kShift)) t += 0.5f;
  t -= TrackerTuning::kTiltOffset;
  t = std::clamp(t, -1.0f, 1.0f);
  // Keeps the tilt away from zero: 0.6 without keys becomes 0.4, is raised to 0.5 and gives a
  // target of 0.125; with Ctrl it becomes -0.1 and gives -0.125.
  if (t >= 0 && t < TrackerTuning::kMinimumTilt) t = TrackerTuning::kMinimumTilt;
  if (t < 0 && t > -TrackerTuning::kMinimumTilt) t = -TrackerTuning::kMinimumTilt;
  targetTilt_ = TrackerTuning::kTiltFactor * t;
}

PointerTracker::Point PointerTracker::Measure(const iTrackerWindow& window) {
  return {window.GetScreenLeft() + window.GetTrackerWidth(), window.GetScreenTop() + window.GetTrackerHeight(),
          TrackerTuning::kDepth};
}

void PointerTracker::GetPosition(int32_t& x, int32_t& y, int32_t& z) {
  if (start_.x == -1 && source_ != nullptr) {
    start_ = Measure(*source_);
    // Until a target is measured the head stays where it started.
    if (current_.x == -1) current_ = start_;
    if (from_.x == -1) from_ = start_;
    if (to_.x == -1) to_ = start_;
  }
  const float t = TrackerTuning::kMoveTime == 0
                      ? 1.0f
                      : static_cast<float>(Now() - moveStart_) / static_cast<float>(TrackerTuning::kMoveTime);
  // With 100 of 400 ms gone t is 0.25, so a move in x from 100 to 300 stands at 150.
  if (t >= 1) {
    current_ = to_;
    settled_ = 1;
  } else {
    const auto mix = [t](int32_t a, int32_t b) {
      return static_cast<int32_t>((1 - t) * static_cast<float>(a) + t * static_cast<float>(b));
    };
    current_ = {mix(from_.x, to_.x), mix(from_.y, to_.y), mix(from_.z, to_.z)};
  }
  x = current_.x;
  y = current_.y;
  z = current_.z;
}

int32_t PointerTracker::LookOctant(int32_t f, int32_t r) {
  // Codes 0 and 1 give octant 0, code 2 multiplies f by 4, codes 3 and 4 by 2, and others keep f.
  // An f above 7 with a code below 0 or above 7 keeps just its lowest bit: 9 gives 4.
  if (r < 0 && f > 7) return (f & 1) * 4;
  if (r == 0 || r == 1) return 0;
  if (r == 2) return f * 4;
  if (r == 3 || r == 4) return f * 2;
  if (r > 7 && f > 7) return (f & 1) * 4;
  return f;
}

void PointerTracker::Update(void* renderTarget) {
  if (!IsAttached() || target_ == nullptr) return;
  const int32_t now = Now();
  // Measured anew each frame, so the head follows a window that moves; GetPosition below relies on
  // it.
  to_ = Measure(*target_);
  const bool gesture = InGesture();

  int32_t octant = LookOctant(source_->GetPointerOctant(), source_->GetPointerDistanceCode());
  float gaze[2] = {0, 0};
  if (gesture) {
    octant = -1;
  } else {
    // The root flattens far distances: 500 gives 0.5 and 2000 gives 1. A negative distance is cut
    // to 0 to keep the root defined.
    const float g = std::sqrt(std::max(0.0f, source_->GetPointerDistance()) * kGazeScale);
    const float a = source_->GetPointerAngle();
    gaze[0] = -g * std::sin(a);
    gaze[1] = g * std::cos(a);
  }

  int32_t x = 0, y = 0, z = 0;
  GetPosition(x, y, z);
  // Each zoom step halves the size: 21 at zoom 0, 10.5 at zoom 1.
  float scale = kHeadScale / std::ldexp(1.0f, scene_ != nullptr ? scene_->GetZoom() : 0) * TrackerTuning::kScaleFactor;
  if (settled_ == 0) {
    scale *= std::clamp(static_cast<float>(now - moveStart_) / TrackerTuning::kMoveTime, 0.0f, 1.0f);
  }
  for (float& w : wobble_) {
    const int32_t r = scene_ != nullptr ? scene_->Random(2000) : 1000;
    // Keeps the wobble within about 0.005 either way; without a scene, 1000 makes it zero.
    w = static_cast<float>(r - 1000) * TrackerTuning::kWobbleFactor / 60000.0f;
  }

  // Nod from the gaze's height and the mood's tilt, turn from its side.
  float look[2] = {gaze[1] + smoothedTilt_ + wobble_[0], gaze[0] + wobble_[1]};
  if (octant >= 0 && octant < 8) {
    look[0] += kOctantLook[octant][0];
    look[1] += kOctantLook[octant][1];
  }
  // The blend starts from the look last drawn, so this must run before lastLook_ is overwritten.
  if (octant != lastOctant_) {
    gazeFrom_[0] = lastLook_[0];
    gazeFrom_[1] = lastLook_[1];
    gazeStart_ = now;
    lastOctant_ = octant;
  }
  const int32_t elapsed = now - gazeStart_;
  if (elapsed >= 0 && elapsed < TrackerTuning::kGazeBlendTime) {
    // The new look weighs about 0.32 at once, 0.74 after 200 ms and nears 1 at 400, where the
    // blend ends without a jump.
    const float w = std::sqrt(static_cast<float>(elapsed) / TrackerTuning::kGazeBlendTime * 0.9f + 0.1f);
    for (int i = 0; i < 2; ++i) look[i] = gazeFrom_[i] * (1 - w) + look[i] * w;
  }
  lastLook_[0] = look[0];
  lastLook_[1] = look[1];

  const Vector3 position = scene_ != nullptr ? scene_->ScreenTo3D(x, y, z) : Vector3{};
  const int32_t rotation = scene_ != nullptr ? scene_->GetViewRotation() : 0;
  // The head models stand upright along y and face along +z: the nod
  // turns about x, a little down; the face turns about y to the camera of
  // the view's rotation and then toward the pointer.
  Transform t = MakeScaleTransform(scale);
  t.PostMultiply(MakeRotationMatrix(0, look[0] + kPi / 20));
  // Rotation 0 turns the face by 45 degrees and rotation 1 by -45, a quarter turn for each step.
  t.PostMultiply(MakeRotationMatrix(1, (static_cast<float>(rotation) - 0.5f) * -kPi / 2 + look[1]));
  t.PostMultiply(MakeTranslationTransform(position));

  pose_.octant = octant;
  pose_.scale = scale;
  pose_.lighting = gesture ? kGestureLighting : 1.0f;
  pose_.look[0] = look[0];
  pose_.look[1] = look[1];
  pose_.position = position;
  pose_.transform = t;
  if (scene_ != nullptr && data_ != nullptr) scene_->DrawHeads(*data_, t, pose_.lighting, renderTarget);
  // The view darkens what lies behind the head while it shows.
  ShowPersonPopup(x, y, scene_ != nullptr ? scene_->GetPopupDepth(z) : z);

  if (gestureEnd_ != 0 && !InGesture()) gestureEnd_ = 0;
  // Moves a quarter of the way per update, whatever time has passed: toward 0.2 from 0 it reads
  // 0.05, then 0.0875. The next frame is the first to use it.
  smoothedTilt_ = 0.75f * smoothedTilt_ + 0.25f * targetTilt_;
}

}  // namespace tova
