// The arrow that floats over the selected person's head: the character
// library's suit "head-arrow" on the person's bone "HEAD", spinning about the
// vertical half a turn a second and lit by a light of its own in a colour
// that tells the person's mood (motive 3): green when happy, pale yellow
// when indifferent, red when miserable.
//
// It draws inside the people pass's scene, on the people device, in the
// people's frame (the pass has put the frame change on the viewport). The
// light is made once and kept; the mesh is made from the suit once per
// device and kept, as the library may drop an unused suit.
// The suit comes from the program's character library (the one that makes
// the people's bodies).
#pragma once

#include <array>
#include <cstdint>

#include "framework/cRZRect.h"
#include "tarn/Transform.h"

class Device3D;
class DirectionalLight;
class RenderDIPVBMesh;

namespace tova {

class CharacterLibrary;
class HouseViewPeople;
class cXPerson;

class HeadArrow {
 public:
  static constexpr const char* kSuit = "head-arrow";
  static constexpr const char* kBone = "HEAD";
  // The motive whose value colours the arrow.
  static constexpr int32_t kMoodMotive = 3;

  HeadArrow();
  ~HeadArrow();
  HeadArrow(const HeadArrow&) = delete;
  HeadArrow& operator=(const HeadArrow&) = delete;

  // The light's colour (red, green, blue in 0..1) for a motive value of
  // -100..100.
  static std::array<float, 3> MoodColour(float motive);
  // The arrow's turn about the vertical at a millisecond clock value.
  static float SpinAt(uint32_t now);

  // Draws the arrow over the person on the people device at the clock
  // value; answers its screen rectangle (the bound of its box's corners),
  // empty when nothing was drawn (no body, no head, no suit).
  cRZRect Draw(cXPerson& person, HouseViewPeople& people, uint32_t now);
  // The arrow's placement in the people's frame for a head at `head`.
  static Transform Placement(const Vector3& head, uint32_t now);

 private:
  // The mesh for this device from the library's suit; false without one.
  bool Ready(HouseViewPeople& people);
  void DropMesh();

  DirectionalLight* mLight = nullptr;
  RenderDIPVBMesh* mMesh = nullptr;
  Device3D* mMeshDevice = nullptr;
  // The library and device a suit was looked for in and not found: not
  // looked for again each frame.
  const CharacterLibrary* mMissingIn = nullptr;
  Device3D* mMissingOn = nullptr;
};

}  // namespace tova
