// The people of the house view: the people device over a 565 picture with
// its depth, the pose device and the lot's 3D device on its viewport, the
// lighting rig, and the people pass that draws every person's body into the
// view's picture, z-buffered against the sprites. It is the people's view
// (PersonView) while it is attached to a viewer.
//
// The people place themselves in a frame turned with the view (x along
// fine x, z along fine y); the device draws in the lot's own frame (x along
// the tile y, z along the tile x) with a camera that turns instead. The
// pass puts the one transform between the two under every body it draws.
//
// It is made before the people's bodies (the character library gives bodies
// render meshes on the device it serves), so it can live longer than a
// viewer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "simulation/people/PersonView.h"
#include "tarn/Transform.h"

class Device3D;
class cGZBuffer;
class iDevice3D;

namespace tova {

class CharacterLibrary;
class HouseRoofDevice;
class HouseViewer;
class LightingRig;
class LightingRigRooms;
class ObjectModule;
class cAnimDeviceSub;
class cXObject;
class cXPerson;
class iLightingRigLot;
namespace chr {
class LotDevice3D;
class PoseDevice;
}

class HouseViewPeople : public PersonView {
 public:
  // Puts the device's camera where the view's zoom, scroll and rotation
  // say (nothing when they are as last placed).
  void PlaceCamera() const;
  // root: the data root (its "Textures" and "Lights"); the picture is the
  // view's size.
  HouseViewPeople(const std::string& root, int32_t width, int32_t height);
  ~HouseViewPeople() override;
  HouseViewPeople(const HouseViewPeople&) = delete;
  HouseViewPeople& operator=(const HouseViewPeople&) = delete;

  // The device, its viewport and the rig were made.
  bool IsReady() const;
  cAnimDeviceSub& Device() { return *mDevice; }
  Device3D* GetDevice3D() const;
  iDevice3D* LotDevice() const;
  // The device's picture with its depth companion: the game's shared 3D
  // work buffer.
  cGZBuffer* Picture() const { return mPicture.get(); }
  LightingRig* Rig() const { return mRig; }
  // The lot's ambient colour file was missing when the rig was lit: the
  // game tells its developers so.
  bool AmbientFileMissing() const { return mAmbientMissing; }
  // The roofs' 3D device on this device (null when not ready).
  HouseRoofDevice* RoofDevice() const { return mRoofDevice.get(); }

  // Places the camera at the zoom and turn with no scroll, as pictures
  // drawn apart from the lot (the portraits' heads) want it, whatever part
  // of the lot the view shows; the view's next frame places its own again.
  void PlaceCameraApart(int32_t zoom, int32_t rotation);
  // The zoom and turn faces drawn apart from the lot are drawn at, in the
  // game as when the neighbourhood is made. A face is the same picture at
  // every zoom and turn but for rounding, which moves a few edge pixels: one
  // camera for all of them makes a face drawn again the face drawn before.
  static constexpr int32_t kApartZoom = 2;
  static constexpr int32_t kApartRotation = 0;

  // Bodies the library makes from now on draw through this device.
  void Serve(CharacterLibrary& library);
  // Becomes the people's view and pose device, and the roofs' 3D device,
  // for this viewer; null detaches (as does destruction).
  void Attach(HouseViewer* viewer);
  // Makes the roofs' device the installed one without attaching a viewer
  // (a view that draws no people); `invalidate` redraws that view when the
  // roofs change. Taken back by destruction.
  void InstallRoofs(std::function<void()> invalidate);
  // Lends the device a target of another size: its viewport takes the
  // target's size, without lights, for `draw`; then the device's own
  // picture, viewport, lights and ambient are back and the camera is placed
  // again before the people next draw. False when the device cannot draw
  // into the target.
  bool DrawInto(platform::Surface& colour, platform::Surface& depth,
                const std::function<void(cAnimDeviceSub& device)>& draw);
  // A colour and depth target for DrawInto of the size, kept when they have
  // it already; false (both gone) when they cannot be made.
  static bool SizeTargets(std::unique_ptr<platform::Surface>& colour, std::unique_ptr<platform::Surface>& depth,
                          int32_t width, int32_t height);
  HouseViewer* Viewer() const { return mViewer; }
  // Told the storey the view went to as it followed a person there (up or
  // down the stairs, or newly selected), so that the storey the control
  // panel holds (its keys, its buttons, the level the tools click on) is
  // the one shown.
  void SetLevelFollowed(std::function<void(int32_t level)> told) { mLevelFollowed = std::move(told); }
  // The rooms' lamps the rig looks up: the current house's rooms unless
  // another source is given (null: none).
  void SetLampSource(const iLightingRigLot* lot);

  // The people pass over a view's picture and depth (this device's size):
  // each person of the module on a shown level, back to front, lit by the
  // rig. The people's view becomes that viewer. The view's main pass (not a
  // preview) also gives a selected person that was drawn the view's head
  // arrow. Answers how many were drawn.
  int32_t Render(HouseViewer& viewer, std::vector<uint16_t>& colour, std::vector<uint16_t>& depth,
                 ObjectModule& module, bool mainPass = false);
  // The same pass made over another picture: when anyone is to be drawn,
  // colour and depth become fromColour and fromDepth with the people over
  // them (true, `drawn` how many); otherwise nothing is written (false).
  // Saves the view copying its picture twice in a frame with people. With
  // `stale`, colour and depth already hold fromColour and fromDepth but
  // within those rectangles, and only those are taken from them.
  bool RenderOver(HouseViewer& viewer, const std::vector<uint16_t>& fromColour,
                  const std::vector<uint16_t>& fromDepth, std::vector<uint16_t>& colour,
                  std::vector<uint16_t>& depth, ObjectModule& module, bool mainPass, int32_t& drawn,
                  const std::vector<platform::Rect>* stale = nullptr);
  // The censor mosaic over a view's picture: each censored person's box,
  // widened by the zoom, in square blocks whose pixels at or nearer than
  // the person are averaged with a little noise (the same for a block at
  // the same place every frame). What lies behind the person is left.
  // True when any block was drawn.
  bool DrawCensor(HouseViewer& viewer, std::vector<uint16_t>& colour, const std::vector<uint16_t>& depth,
                  ObjectModule& module);
  // The console's debugging dots, over everything: with `routes` a dot at
  // each of the selected person's path points, red, green and blue in turn;
  // with `origins` a yellow dot where each person stands. Answers how many.
  int32_t DrawDebugDots(HouseViewer& viewer, std::vector<uint16_t>& colour, ObjectModule& module, bool routes,
                        bool origins);
  int32_t RouteDotsDrawn() const { return mRouteDotsDrawn; }
  int32_t OriginDotsDrawn() const { return mOriginDotsDrawn; }
  // Depth units behind the person's centre that still count as the person.
  static constexpr int32_t kCensorDepthSlack = 300;
  // The farthest depth the mosaic of a person covers: its censor centre's,
  // at the depth the person is drawn at, and the slack.
  int32_t CensorNearestDepth(cXPerson& person) const;

  // The people pass works on the device's picture only within the boxes the
  // people cover on the screen (each body's box, those that meet joined into
  // one); off, it takes the whole view in and out. Both draw the same
  // picture.
  void SetWholeViewCopy(bool on) { mWholeViewCopy = on; }
  // The boxes the last people pass took from the device (none when it drew
  // no one), the box around them all, and how many passes found a body
  // reaching past the boxes and drew again over the whole view.
  const std::vector<platform::Rect>& LastBoxes() const { return mLastBoxes; }
  platform::Rect LastBox() const;
  int32_t BoxMisses() const { return mBoxMisses; }
  // Pixels a body may reach past its bones' boxes at the farthest zoom,
  // doubled at each nearer one.
  static constexpr int32_t kBoxMargin = 4;

  // The frame change between the people's placement and the device.
  Transform PeopleToDevice() const;

  // ---- PersonView ----
  platform::Surface* ScreenBuffer() override;
  platform::Surface* DepthBuffer() override;
  int32_t Zoom() const override;
  int32_t Rotation() const override;
  void ScreenToWorld(float x, float y, float depth, float out[3]) const override;
  void CameraPosition(float out[3]) const override;
  bool HasLight() const override;
  bool FindContentBounds(const platform::Surface& buffer, const platform::Rect& rect, uint32_t background,
                         platform::Rect& content) const override;
  std::unique_ptr<platform::Surface> ScaleBuffer(float xFactor, float yFactor, const platform::Rect& rect,
                                                 const platform::Surface& buffer) const override;
  void WorldToScreen(const float world[3], float out[3]) const override;
  platform::Rect ViewRect() const override;
  int32_t ViewLevel() const override;
  float LevelHeight() const override;
  void SetViewLevel(int32_t level) override;
  float TileHeight() const override;
  int32_t ZoomShift() const override;
  void ScrollTo(float x, float y) override;
  float AltitudeAt(float x, float y) const override;
  bool CursorInDevice(int32_t& x, int32_t& y) const override;
  // No plane of object ids is kept: the depth under the point stands in for
  // it, since a body drawn over the point is what changes it.
  int32_t ObjectIdAt(int32_t x, int32_t y) const override;

 private:
  using PeopleInOrder = std::vector<std::pair<int32_t, cXPerson*>>;
  // Places the person's body in the view as it now stands, before any is
  // drawn, so that its box on the screen is this frame's.
  void PlacePerson(cXPerson& person);
  void DrawPerson(cXPerson& person);
  // The people's boxes on the screen, clipped to the view's first `rows`,
  // boxes that meet joined until none do; `arrowed` also has the arrow over
  // its head in its box. The whole view when a body cannot be measured.
  std::vector<platform::Rect> PeopleBoxes(const PeopleInOrder& people, const cXObject* arrowed,
                                          int32_t rows) const;
  // Takes the pictures' boxes into the device and draws the people: false
  // when a body or the arrow reached past the boxes (what lies past them is
  // then wrong).
  bool DrawPeopleIn(const std::vector<platform::Rect>& boxes, HouseViewer& viewer,
                    const std::vector<uint16_t>& fromColour, const std::vector<uint16_t>& fromDepth,
                    const PeopleInOrder& people, ObjectModule& module, bool mainPass);
  // The people pass over a picture of another size than the device's (the
  // stalker camera's): the device lends its camera to that picture, placed
  // for the view's zoom, scroll and turn as the picture is being drawn.
  bool RenderApart(const PeopleInOrder& people, const std::vector<uint16_t>& fromColour,
                   const std::vector<uint16_t>& fromDepth, std::vector<uint16_t>& colour,
                   std::vector<uint16_t>& depth);

  std::string mRoot;
  int32_t mWidth = 0, mHeight = 0;
  std::unique_ptr<cGZBuffer> mPicture;
  std::unique_ptr<cAnimDeviceSub> mDevice;
  std::unique_ptr<chr::PoseDevice> mPose;
  std::unique_ptr<chr::LotDevice3D> mLotDevice;
  std::unique_ptr<HouseRoofDevice> mRoofDevice;
  bool mRoofsInstalled = false;
  bool mWholeViewCopy = false;
  std::vector<platform::Rect> mLastBoxes;
  int32_t mBoxMisses = 0;
  int32_t mRouteDotsDrawn = 0, mOriginDotsDrawn = 0;
  LightingRig* mRig = nullptr;
  bool mAmbientMissing = false;
  std::unique_ptr<LightingRigRooms> mRooms;
  HouseViewer* mViewer = nullptr;
  bool mInstalled = false;
  std::function<void(int32_t)> mLevelFollowed;
  // The zoom, scroll and rotation the camera was last placed for (zoom 0:
  // not placed).
  mutable int32_t mPlaced[4] = {0, 0, 0, 0};
  // The picture and depth the people are drawn into apart, kept for the
  // next picture of the same size.
  std::unique_ptr<platform::Surface> mApartColour, mApartDepth;
};

}  // namespace tova
