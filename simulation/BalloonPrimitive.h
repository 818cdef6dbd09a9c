#pragma once
// The primitive that shows a balloon (thought, scream or speech) with an
// icon over an object, or clears it. The balloon is drawn by the object's
// first graphic cycle; the object lends its balloon state through
// iBalloonHolder, and the sprites' frame counts and the definitions' icons
// come from the renderer through iBalloonArt.

#include <cstdint>

#include "simulation/TreeZaz.h"

namespace tova {

class cXObject;
class ObjectDefinition;

struct BalloonState {
  bool showing = false;
  int32_t priority = 0;
  int32_t sprite = 0;
  int32_t frames = 0;  // the sprite's frame count / 3
  bool reversed = false;
  int32_t type = 0;    // 0 thought, 1 scream, 2 speak
  int32_t crossedOutSprite = 0;
  bool showWhenInactive = false;
  int32_t duration = 0;  // -1: until cleared
  bool inLoops = false;  // else ticks
  int32_t elapsed = 0;   // ticks since it was set
};

// A balloon's icon steps one frame every so many ticks; a loop is every
// frame once.
constexpr int32_t kBalloonTicksPerFrame = 8;

// One simulation tick of a showing balloon: it goes when its duration has
// run out.
void AdvanceBalloon(BalloonState& balloon);
// What is left of its duration, in its own unit (ticks or loops); -1 for a
// balloon shown until cleared, 0 for none.
int32_t BalloonTimeLeft(const BalloonState& balloon);
// The frame of its animation now showing, 0 to frames - 1 (backwards when
// reversed).
int32_t BalloonFrame(const BalloonState& balloon);

// An object that may show a balloon: it shows one only while it has
// graphic cycles (the balloon is drawn by the first).
class iBalloonHolder {
 public:
  virtual ~iBalloonHolder() = default;
  virtual BalloonState& Balloon() = 0;
  virtual bool HasGraphicCycles() const = 0;
};

// The renderer's side of a balloon, given to the primitive by whoever owns
// the sprites; until the house renderer sets one, no icon has frames and a
// balloon never shows.

class iBalloonArt {
 public:
  virtual ~iBalloonArt() = default;
  // 0 when the sprite is unknown.
  virtual int32_t FrameCount(int32_t sprite) = 0;
  // The sprite that stands for a definition; 0 for none.
  virtual int32_t DefinitionIcon(ObjectDefinition& definition) = 0;
};

// A balloon asked for by name rather than by a tree's node.
struct BalloonRequest {
  int32_t priority = 1;
  int32_t duration = 0;  // 0 clears; -1 until cleared
  int32_t sprite = 0;    // the icon
  int32_t type = 0;      // 0 thought, 1 scream, 2 speak
  bool inLoops = false;
  bool crossedOut = false;
  bool showWhenInactive = false;
  bool reversed = false;
};

class BalloonPrimitive {
 public:
  static void SetArt(iBalloonArt* art) { art_ = art; }
  static iBalloonArt* Art() { return art_; }
  // The primitive's rules for a balloon asked for from outside a tree (the
  // view's forwarder): a higher priority showing keeps its balloon, a
  // duration of 0 clears, an icon without frames changes nothing. True
  // when the object's balloon changed.
  static bool Show(cXObject& object, const BalloonRequest& request);
  static int32_t SetBalloon(cXObject& me, TreeStackFrame& frame, TreeNode node);

 private:
  // The icon's sprite; 0 leaves the balloon as it is.
  static int32_t IconSprite(cXObject& me, TreeStackFrame& frame, TreeNode node, int32_t source, int32_t index);

  // The priority check and the clearing; false when the balloon is kept as
  // it is (a higher priority shows) or was cleared.
  static bool TakePriority(BalloonState& balloon, int32_t priority, int32_t duration, cXObject& object);
  // Puts a balloon up with an icon of `frames` frames (three or more).
  static void PutUp(BalloonState& balloon, const BalloonRequest& request, int32_t frames, cXObject& object);

  static inline iBalloonArt* art_ = nullptr;
};

}  // namespace tova
