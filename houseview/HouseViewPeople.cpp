/*
 * Draws the lot's people with a 3D device over the house view's 16-bit colour and depth pictures.
 * RenderOver collects and sorts the people, places camera and bodies, lets DrawPeopleIn copy the
 * picture around them into the device and draw there, then copies the same boxes back. A view of
 * another size goes through RenderApart, which borrows the device for other targets by way of
 * DrawInto. Attach ties the shared person view, pose device and roof context to one viewer.
 * Projection, censoring and drawing share one camera, whose last placing is kept in mPlaced and
 * must be forgotten whenever something else moves it.
 */
#include "houseview/HouseViewPeople.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/Device3D.h"
#include "character/Light.h"
#include "character/LightSet.h"
#include "character/LotDevice3D.h"
#include "character/PoseDevice.h"
#include "character/Viewport3D.h"
#include "platform/Soft3DDevice.h"
#include "gamedata/GlobalContext.h"
#include "houseview/HouseViewer.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/HouseRoofPass.h"
#include "houseview/HouseViewer.h"
#include "houseview/LightingRig.h"
#include "houseview/LightingRigRooms.h"
#include "houseview/LightingSettings.h"
#include "houseview/ViewTransforms.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/cXPerson.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cGZBufferSurfaceW95DX.h"
#include "world/cFixedWorld.h"
#include "world/roofs/cRoofMeshFactory.h"

namespace tova {

namespace {

constexpr float kPeoplePi = 3.14159265358979f;
// The view looks down by 30 degrees: a point raised by a height comes nearer
// by half of it.
constexpr float kRaiseDepthPerHeight = 0.5f;

// The walls, floors and objects on raised ground take the depth of the
// ground's unraised screen row; a person drawn in the 3D view would come
// nearer than them by the raise. The raise is taken back out of the person's
// depth only (the projection is orthographic: the picture does not move), so
// a person meets what stands around it as on flat ground.
class UnraisedDepth {
 public:
  // Holds the viewport's view shifted for as long as the object lives. The camera must be placed
  // before this is made: a new placing in between would wipe out the shift, and the destructor
  // would then bring back the older view.
  UnraisedDepth(Viewport3D& viewport, float height) : mViewport(viewport), mPlaced(viewport.ViewTransform()) {
    Transform shifted = mPlaced;
    // Pushes the scene away along the view's depth by half the raise: a height of 6 moves it 3
    // farther.
    shifted.m[3][2] += height * kRaiseDepthPerHeight;
    mViewport.ShiftViewInScene(shifted);
  }
  ~UnraisedDepth() { mViewport.ShiftViewInScene(mPlaced); }
  UnraisedDepth(const UnraisedDepth&) = delete;
  UnraisedDepth& operator=(const UnraisedDepth&) = delete;

 private:
  Viewport3D& mViewport;
  Transform mPlaced;
};

// Daylight by the view's time of day: day, dusk or dawn, night. A person
// in the dark keeps half the daylight, as the objects do, so that the
// player sees a body and not a black shape.
constexpr float kPeopleDaylight[3] = {1.0f, 0.5f, 0.5f};

// Both pitches count 16-bit pixels, not bytes, so callers halve a surface's byte pitch. The two
// pictures must not overlap, since the rows go through memcpy.
void PeopleCopyRows(const uint16_t* from, int32_t fromPitch, uint16_t* to, int32_t toPitch, int32_t width,
                    int32_t rows) {
  for (int32_t y = 0; y < rows; ++y)
    std::memcpy(to + static_cast<ptrdiff_t>(y) * toPitch, from + static_cast<ptrdiff_t>(y) * fromPitch,
                static_cast<size_t>(width) * 2);
}

// The rows of `r` from one picture to another of the same width, but for
// what lies within any of `skip`.
void PeopleCopyOutside(const platform::Rect& r, const std::vector<platform::Rect>& skip, const uint16_t* from,
                       uint16_t* to, int32_t width) {
  // For each row the skipped stretches are sorted by their left edge and x sweeps over them,
  // copying the gaps. With r from 0 to 10 and skips 2 to 4 and 3 to 6, the row copies 0 to 2 and 6
  // to 10. The rectangle is not clipped to the picture here, so it must lie within it.
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    spans.clear();
    for (const platform::Rect& b : skip)
      if (y >= b.top && y < b.bottom && b.left < r.right && b.right > r.left)
        spans.emplace_back(std::max(b.left, r.left), std::min(b.right, r.right));
    std::sort(spans.begin(), spans.end());
    const auto row = static_cast<ptrdiff_t>(y) * width;
    int32_t x = r.left;
    // An empty stretch at the right edge makes the loop copy what remains after the last skip. It
    // can be added after the sort because every other stretch starts left of it.
    spans.emplace_back(r.right, r.right);
    for (const auto& [left, right] : spans) {
      if (left > x) std::copy(from + row + x, from + row + left, to + row + x);
      // The larger value is kept because a stretch may end inside an earlier, longer one; going
      // back would copy skipped pixels.
      x = std::max(x, right);
    }
  }
}

// The pitch is in bytes here, so the row is found on the byte pointer before the cast to 16-bit
// pixels.
uint16_t* PeopleRow(platform::Surface& surface, int32_t y) {
  return reinterpret_cast<uint16_t*>(surface.Pixels() + static_cast<ptrdiff_t>(y) * surface.PitchBytes());
}

// The lot's frame (x along the fine x) to the device's (x along the tile y).
PoseMatrix PeopleExchangeXZ() {
  PoseMatrix swap;
  swap.m[0][0] = swap.m[2][2] = 0;
  swap.m[0][2] = swap.m[2][0] = 1;
  return swap;
}

}  // namespace

// Each early return leaves mPose empty, and that is what IsReady tests. mPicture and mDevice exist
// even then, so the methods that only check for a viewport can still be called.
HouseViewPeople::HouseViewPeople(const std::string& root, int32_t width, int32_t height)
    : mRoot(root.empty() || root.back() == '/' ? root : root + "/"), mWidth(width), mHeight(height) {
  mPicture = std::make_unique<cGZBuffer>();
  mDevice = std::make_unique<cAnimDeviceSub>();
  if (width <= 0 || height <= 0 ||
      !mPicture->Init(width, height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain))
    return;
  if (mDevice->InitShared(*mPicture) != 0) return;
  // Set-up names the default folders: the root's comes after it.
  mDevice->TexturePath() = cRZSearchPath((mRoot + "Textures").c_str());
  // The light sets are the data root's.
  const std::string lightPath = GetLightSearchPath();
  // The light search path is shared, so it points at this root only while the lights are set up
  // and loaded, and the former path is put back right after.
  SetLightSearchPath(mRoot + "Lights");
  mDevice->SetUpLights(cRZRect{0, 0, width, height});
  std::vector<LightRecord> standard;
  // Without the standard set no rig is made: the viewport keeps its own lights, and mRig stays
  // null, which the other methods check for.
  const bool haveStandard = LoadLightSet("stdlight", standard) == 0;
  SetLightSearchPath(lightPath);
  Viewport3D* viewport = mDevice->GetViewport();
  if (viewport == nullptr) return;
  mPose = std::make_unique<chr::PoseDevice>(*viewport);
  mLotDevice = std::make_unique<chr::LotDevice3D>(*mDevice->GetDevice3D(), viewport);
  mRoofDevice = std::make_unique<HouseRoofDevice>(*mDevice->GetDevice3D(), viewport);
  if (haveStandard) {
    // The rig lights the people instead of the viewport's own set.
    viewport->RemoveAllLights();
    // The rig is counted by reference: the one taken here is given back by the destructor's
    // Release.
    mRig = new LightingRig(*viewport, standard, gLightingSettings);
    mRig->AddRef();
    mRig->SetViewAmbient(HouseViewer::ReadAmbientColor(mRoot, mAmbientMissing));
    mRooms = std::make_unique<LightingRigRooms>();
    mRig->SetLot(mRooms.get());
  }
}

// The shared pointers to this object are withdrawn first, so nobody can reach it half destroyed.
// The lot, roof and pose devices were built on mDevice's viewport or 3D device, so they go while
// mDevice still stands.
HouseViewPeople::~HouseViewPeople() {
  Attach(nullptr);
  InstallRoofs(nullptr);
  if (mRig != nullptr) {
    // The rig may outlive this Release if someone else holds it, so it must let go of the lot
    // source, which may be mRooms, beforehand.
    mRig->SetLot(nullptr);
    mRig->Release();
  }
  mRoofDevice.reset();
  mLotDevice.reset();
  mPose.reset();
}

// The pose device is made only after the picture, device and viewport have succeeded, so its
// presence vouches for all three.
bool HouseViewPeople::IsReady() const { return mPose != nullptr; }
Device3D* HouseViewPeople::GetDevice3D() const { return mDevice->GetDevice3D(); }
iDevice3D* HouseViewPeople::LotDevice() const { return mLotDevice.get(); }

// While the device is not ready the library keeps whatever render device it had.
void HouseViewPeople::Serve(CharacterLibrary& library) {
  if (IsReady()) library.SetRenderDevice(GetDevice3D());
}

// Takes the place of the room source given to the rig at construction. The source is not owned, so
// it has to live until another is set or this object is destroyed.
void HouseViewPeople::SetLampSource(const iLightingRigLot* lot) {
  if (mRig != nullptr) mRig->SetLot(lot);
}

// Undoes the former installation, then installs for the new viewer; null only detaches. The viewer
// is noted even when the device is not ready, but nothing is installed then.
void HouseViewPeople::Attach(HouseViewer* viewer) {
  if (mInstalled) {
    // Each shared pointer is cleared only if it still points here, so another object that has
    // installed itself since keeps its place.
    if (GetPersonView() == this) SetPersonView(nullptr);
    if (GetPoseDevice() == mPose.get()) SetPoseDevice(nullptr);
    InstallRoofs(nullptr);
    mInstalled = false;
  }
  mViewer = viewer;
  // A zero in the zoom's place marks the camera as unplaced, so the next PlaceCamera sets it for
  // the new viewer even if scroll and rotation happen to agree.
  mPlaced[0] = 0;
  if (viewer == nullptr || !IsReady()) return;
  SetPersonView(this);
  SetPoseDevice(mPose.get());
  InstallRoofs([this] {
    if (mViewer != nullptr) mViewer->InvalidateAll();
  });
  mInstalled = true;
}

// An empty function means take the roofs out only. The context is cleared only while it still
// names this roof device, so one set by somebody else stays.
void HouseViewPeople::InstallRoofs(std::function<void()> invalidate) {
  // Roof meshes belong to the device that made them: a change of device
  // takes the factory with it (the roof's slope and texture stay chosen).
  if (mRoofsInstalled && GetRoofContext().device == mRoofDevice.get()) SetRoofContext({});
  mRoofsInstalled = false;
  if (!invalidate || mRoofDevice == nullptr) return;
  // The roof takes its textures from the roof-texture folder, as the
  // roof panel lists them.
  SetRoofContext({mRoofDevice.get(), mRoot + GetDataDirName(kRoofTextureDir), std::move(invalidate)});
  mRoofsInstalled = true;
}

// Lends the device to another pair of surfaces for the length of one draw call, then puts back its
// own targets, size, ambient and lights. The callback starts with no lights on the viewport and
// must place the camera itself. False means that the callback was not run: the device was not
// ready, or the targets or the size were refused.
bool HouseViewPeople::DrawInto(platform::Surface& colour, platform::Surface& depth,
                               const std::function<void(cAnimDeviceSub& device)>& draw) {
  Viewport3D* viewport = mDevice->GetViewport();
  Device3D* device = mDevice->GetDevice3D();
  if (!IsReady() || viewport == nullptr || device == nullptr) return false;
  platform::Surface& ownColour = *mPicture->GetSurface()->Surface();
  platform::Surface& ownDepth = *mPicture->GetDepthBuffer()->GetSurface()->Surface();
  // A refused pair may have been taken in part, so the device's own surfaces are set again before
  // leaving.
  if (device->SetRenderTarget(&colour, &depth) != 0) {
    device->SetRenderTarget(&ownColour, &ownDepth);
    return false;
  }
  const cRZRect size = viewport->ScreenRect();
  std::vector<Light*> lights;
  // Held while they are off the viewport, which may hold the last reference.
  for (size_t i = 0; i < viewport->LightCount(); ++i) {
    // Our reference is taken before RemoveAllLights, or a light held only by the viewport would be
    // destroyed there.
    lights.push_back(viewport->GetLight(i));
    lights.back()->AddRef();
  }
  viewport->RemoveAllLights();
  const uint32_t ambient = viewport->GetAmbientRGBA();
  const bool sized = mDevice->SetViewportSize(colour.Width(), colour.Height()) == 0;
  if (sized) draw(*mDevice);
  device->SetRenderTarget(&ownColour, &ownDepth);
  // Runs after the own targets are back and also when the lent size was refused, so the viewport
  // matches the device's picture again in both cases.
  mDevice->SetViewportSize(size.right - size.left, size.bottom - size.top);
  viewport->SetAmbientRGBA(ambient);
  // The lights go back in their old order. Each is added before our reference is released; the
  // other way round, a light held only here would be gone before the viewport got it.
  for (Light* light : lights) {
    viewport->AddLight(light);
    light->Release();
  }
  // The callback may have moved the camera, so the remembered placing no longer holds.
  mPlaced[0] = 0;
  return sized;
}

// Keeps the pair while its size fits and otherwise makes both anew. The caller gets both surfaces
// or neither: if one cannot be made the other is dropped too, and the next call tries again.
bool HouseViewPeople::SizeTargets(std::unique_ptr<platform::Surface>& colour,
                                  std::unique_ptr<platform::Surface>& depth, int32_t width, int32_t height) {
  if (colour && depth && colour->Width() == width && colour->Height() == height) return true;
  colour = platform::Surface::Create(width, height, platform::PixelLayout::Rgb565);
  depth = platform::Surface::Create(width, height, platform::PixelLayout::Depth16);
  if (colour && depth) return true;
  colour.reset();
  depth.reset();
  return false;
}

// Bodies are placed in a frame turned with the view, while the device's camera is given the
// rotation itself. Without this step the turn would count twice. With no viewer the turn is zero.
Transform HouseViewPeople::PeopleToDevice() const {
  // Undo the view's turn of the people's frame, then exchange x and z.
  const float turn = mViewer != nullptr ? static_cast<float>(mViewer->GetRotation()) * kPeoplePi * 0.5f : 0.0f;
  // The factors apply from left to right: first the turn back, then the exchange.
  return chr::TransformFromPose(PoseMatrix::TurnY(-turn) * PeopleExchangeXZ());
}

// Sets the camera for a zoom and rotation that need not be the viewer's, with no scroll.
// Forgetting the placing makes the next projection or frame return to the viewer's camera.
void HouseViewPeople::PlaceCameraApart(int32_t zoom, int32_t rotation) {
  if (!IsReady()) return;
  mDevice->PlaceCamera(zoom, 0, 0, rotation);
  mPlaced[0] = 0;
}

// Called before every projection, so it has to be cheap: the device is touched only when zoom,
// scroll or rotation differ from the last placing. When they agree, a shift held by UnraisedDepth
// also stays in force.
void HouseViewPeople::PlaceCamera() const {
  if (mViewer == nullptr || mDevice->GetViewport() == nullptr) return;
  const int32_t zoom = mViewer->GetZoom();
  const int32_t placed[4] = {zoom, mViewer->ScrollX(), mViewer->ScrollY(), mViewer->GetRotation()};
  if (std::equal(placed, placed + 4, mPlaced)) return;
  std::copy(placed, placed + 4, mPlaced);
  mDevice->PlaceCameraForView(zoom, mViewer->ScrollX(), mViewer->ScrollY(), mViewer->GetRotation());
}

// Brings a body's placement up to date for this frame. It has to run before the screen boxes are
// measured and before DrawPerson, as both go by the placement.
void HouseViewPeople::PlacePerson(cXPerson& person) {
  PersonAnimator& animator = person.Animator();
  // A person placed while standing (not following a route) is drawn where
  // its object now stands, not where the body was first put.
  const FinePoint stands = person.GetPosition();
  // Only a person not following a route is checked. If the object stands at 40, 56 and the grid
  // says 40, 40, all three values are cleared so that the placement starts from the object; a
  // person on a route keeps its place between tiles.
  if (animator.followState == 0 && (animator.grid[0] != static_cast<float>(stands.x) ||
                                    animator.grid[1] != static_cast<float>(stands.y)))
    animator.grid[0] = animator.grid[1] = animator.grid[2] = PersonAnimator::kNoPosition;
  // The placement is turned with the view, which may have turned since.
  animator.placementDirty = true;
  animator.ComputePlacement();
}

// Needs an open scene with PeopleToDevice pushed, as both callers arrange. An animator whose body
// is missing or is no CharacterBody is passed over.
void HouseViewPeople::DrawPerson(cXPerson& person) {
  PersonAnimator& animator = person.Animator();
  auto* body = dynamic_cast<chr::CharacterBody*>(animator.GetBody());
  if (body == nullptr) return;
  Viewport3D& viewport = *mDevice->GetViewport();
  body->SetViewport(&viewport);
  const FinePoint stands = person.GetPosition();
  const float raise = AltitudeAt(static_cast<float>(stands.x), static_cast<float>(stands.y)) *
                      PersonAnimator::kAltitudeScale;
  if (mRig != nullptr) {
    // The rig stands where the person stands, in the lot's unturned frame.
    const float level = static_cast<float>(std::max(person.GetLevel(), 1) - 1);
    // Height is the ground's raise plus the storeys below: on level 2 with a raise of zero it is
    // one storey height.
    const float centre[3] = {static_cast<float>(stands.x) * PersonAnimator::kFinePerUnit,
                             raise + level * LevelHeight(),
                             static_cast<float>(stands.y) * PersonAnimator::kFinePerUnit};
    // The centre comes straight from the fine position and was not turned with the view, so only x
    // and z are exchanged here. PeopleToDevice would take out a turn that is not there.
    mRig->SetDeviceTransform(chr::TransformFromPose(PeopleExchangeXZ()));
    mRig->SetPosition(centre, std::max(person.GetLevel(), 1));
    // The time of day is clamped to the table's three entries; without a viewer it is full
    // daylight.
    mRig->SetDaylight(mViewer != nullptr ? kPeopleDaylight[std::clamp(mViewer->GetTimeOfDay(), 0, 2)] : 1.0f);
    mRig->Place();
  }
  PersonDrawContext context;
  const bool selected = person.GetModule() != nullptr && person.GetModule()->GetSelectedPerson() == &person;
  // Made after the rig has been placed and alive until the method returns, so the shift covers the
  // drawing of this one person and no other.
  const UnraisedDepth unraised(viewport, raise);
  animator.Draw(context, selected);
}

// Gives the rectangles of the picture the people may touch, clipped to the view's rows and not
// overlapping one another. The margin doubles with each zoom step, from twice kBoxMargin at zoom 1
// to eight times at zoom 3.
std::vector<platform::Rect> HouseViewPeople::PeopleBoxes(const PeopleInOrder& people, const cXObject* arrowed,
                                                         int32_t rows) const {
  const platform::Rect view{0, 0, mWidth, rows};
  std::vector<platform::Rect> boxes;
  // Bodies reach a little past their bones' boxes (hair, hands, a pose
  // moved on since the boxes were made), more the nearer the zoom.
  const int32_t margin = kBoxMargin << std::clamp(Zoom(), 1, 3);
  for (const auto& [key, person] : people) {
    int32_t at[4] = {};
    // If one person cannot be measured, no set of boxes can be relied on, so the whole view stands
    // in for them all.
    if (!person->Animator().MeasureScreenBox(at)) return {view};
    // The arrow over the selected person's head stands within a body's
    // height above it.
    if (person == arrowed) at[1] -= at[3] - at[1];
    // For the arrowed person the top has just been lifted by the box's own height: 100 to 140
    // becomes 60 to 140. A box wholly outside the view is clamped to nothing and left out below.
    const platform::Rect box{std::clamp(at[0] - margin, 0, mWidth), std::clamp(at[1] - margin, 0, rows),
                             std::clamp(at[2] + margin, 0, mWidth), std::clamp(at[3] + margin, 0, rows)};
    if (!box.IsEmpty()) boxes.push_back(box);
  }
  // Boxes that meet become one, so no pixel is taken in or out twice.
  for (bool joined = true; joined;) {
    // The search starts again after each join, because the grown box may now meet one it had
    // already passed. It ends because every join leaves one box fewer.
    joined = false;
    for (size_t i = 0; i < boxes.size() && !joined; ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const platform::Rect& a = boxes[i];
        const platform::Rect& b = boxes[j];
        // Boxes that share only an edge have no pixel in common and stay apart.
        if (a.left >= b.right || b.left >= a.right || a.top >= b.bottom || b.top >= a.bottom) continue;
        boxes[i] = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
        boxes.erase(boxes.begin() + static_cast<ptrdiff_t>(j));
        joined = true;
        break;
      }
  }
  return boxes;
}

// The rectangle around all boxes of the last RenderOver. It is empty when that call drew nobody,
// and also after a picture drawn apart, which keeps no boxes.
platform::Rect HouseViewPeople::LastBox() const {
  if (mLastBoxes.empty()) return {};
  platform::Rect around = mLastBoxes.front();
  for (const platform::Rect& b : mLastBoxes)
    around = {std::min(around.left, b.left), std::min(around.top, b.top), std::max(around.right, b.right),
              std::max(around.bottom, b.bottom)};
  return around;
}

// Copies the picture into the device inside the boxes, draws everyone, and tells whether all
// drawing stayed there. False means that some triangle reached pixels that were not copied in, so
// the result may rest on old colour or depth and has to be drawn again with larger boxes.
bool HouseViewPeople::DrawPeopleIn(const std::vector<platform::Rect>& boxes, HouseViewer& viewer,
                                   const std::vector<uint16_t>& fromColour, const std::vector<uint16_t>& fromDepth,
                                   const PeopleInOrder& people, ObjectModule& module, bool mainPass) {
  platform::Surface& target = *mPicture->GetSurface()->Surface();
  platform::Surface& zbuffer = *mPicture->GetDepthBuffer()->GetSurface()->Surface();
  for (const platform::Rect& box : boxes) {
    // The index of the box's first pixel: with a width of 800, top 10 and left 20 it is 8020.
    const auto first = static_cast<ptrdiff_t>(box.top) * mWidth + box.left;
    PeopleCopyRows(fromColour.data() + first, mWidth, PeopleRow(target, box.top) + box.left, target.PitchBytes() / 2,
                   box.Width(), box.Height());
    PeopleCopyRows(fromDepth.data() + first, mWidth, PeopleRow(zbuffer, box.top) + box.left, zbuffer.PitchBytes() / 2,
                   box.Width(), box.Height());
  }
  platform::Soft3DDevice& device = GetDevice3D()->Soft3D();
  // Throws away the extent left over from earlier drawing, which would otherwise count against the
  // first person.
  device.TakeCovered();
  // Every pixel a body's (or the arrow's) triangles could have tested or
  // written lies within one box: all of them were current.
  bool within = true;
  // Asked after each person and not once at the end: the joint extent of two people far apart
  // would lie in no single box, although each of them kept to its own.
  const auto keptWithin = [&] {
    const platform::Rect covered = device.TakeCovered();
    if (covered.IsEmpty()) return;
    within = within && std::any_of(boxes.begin(), boxes.end(), [&](const platform::Rect& box) {
               return covered.left >= box.left && covered.top >= box.top && covered.right <= box.right &&
                      covered.bottom <= box.bottom;
             });
  };
  Viewport3D& viewport = *mDevice->GetViewport();
  const uint32_t ambient = viewport.GetAmbientRGBA();
  if (viewport.BeginScene(true) == 0) {
    viewport.PushTransform(PeopleToDevice());
    // Whoever was under the pointer last frame is found again (or not) by
    // this frame's bodies.
    if (mainPass) SetPersonUnderCursor(nullptr);
    for (const auto& [key, person] : people) {
      DrawPerson(*person);
      keptWithin();
    }
    // Over everyone, in the same frame and the same z-buffer.
    const cXObject* selected = module.GetSelectedPerson();
    // A second loop, so that the arrow comes after the last body. Only the main pass draws it, and
    // PeopleBoxes makes room for it only then.
    for (const auto& [key, person] : people)
      if (mainPass && person == selected) viewer.DrawHeadArrow(*person);
    keptWithin();
    viewport.PopTransform();
    viewport.EndScene();
  }
  if (mRig != nullptr) mRig->Reapply();
  // Drawing may change the viewport's ambient, so the value read before the scene is put back.
  viewport.SetAmbientRGBA(ambient);
  return within;
}

// Draws in place. As the same pictures go in and out, RenderOver has only the people's boxes to
// write back.
int32_t HouseViewPeople::Render(HouseViewer& viewer, std::vector<uint16_t>& colour, std::vector<uint16_t>& depth,
                                ObjectModule& module, bool mainPass) {
  int32_t drawn = 0;
  RenderOver(viewer, colour, depth, colour, depth, module, mainPass, drawn);
  return drawn;
}

// Takes the picture from one pair of buffers and leaves it with the people in another, or in the
// same pair. On false the output is untouched and drawn is zero, so a caller with separate buffers
// must bring the picture over itself. A null stale list means the whole output is out of date;
// otherwise only the listed rectangles are, besides the people's boxes.
bool HouseViewPeople::RenderOver(HouseViewer& viewer, const std::vector<uint16_t>& fromColour,
                                 const std::vector<uint16_t>& fromDepth, std::vector<uint16_t>& colour,
                                 std::vector<uint16_t>& depth, ObjectModule& module, bool mainPass, int32_t& drawn,
                                 const std::vector<platform::Rect>* stale) {
  drawn = 0;
  mLastBoxes.clear();
  if (!IsReady()) return false;
  // The people follow whichever view draws them.
  if (mViewer != &viewer) Attach(&viewer);
  // All four buffers must match this size exactly, because the copies below index them without
  // further checks.
  const size_t size = static_cast<size_t>(viewer.Width()) * static_cast<size_t>(std::max(viewer.Height(), 0));
  if (colour.size() != size || depth.size() != size || fromColour.size() != size || fromDepth.size() != size)
    return false;
  // A picture of another size than the device's is drawn apart, when the
  // view asks for its people there.
  const bool apart = viewer.Width() != mWidth || viewer.Height() != mHeight;
  // The main pass needs the device's own size, since cursor picking, the head arrow and the boxes
  // belong to that path.
  if (apart && (mainPass || !viewer.DrawsPeopleApart())) return false;
  const int32_t level = mViewer->TopDrawnLevel();
  std::vector<std::pair<int32_t, cXPerson*>> people;
  for (cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (!o->IsPerson() || std::max(o->GetLevel(), 1) > level) continue;
    auto* person = static_cast<cXPerson*>(o);
    // People without a body, or with a negative position, are left out before anything is placed
    // or measured.
    if (person->Animator().GetBody() == nullptr || o->GetPosition().x < 0 || o->GetPosition().y < 0) continue;
    people.emplace_back(o->GetPosition().x + o->GetPosition().y, person);
  }
  if (people.empty()) return false;
  // Ordered by the sum of the fine x and y. The stable sort keeps people with equal sums in the
  // module's order, so they do not change places from frame to frame.
  std::stable_sort(people.begin(), people.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (apart) {
    // This path writes the whole picture and so has no use for the stale list.
    if (!RenderApart(people, fromColour, fromDepth, colour, depth)) return false;
    drawn = static_cast<int32_t>(people.size());
    return true;
  }

  // The order counts: camera first, then the bodies, then the boxes measured from them.
  PlaceCamera();
  for (const auto& [key, person] : people) PlacePerson(*person);
  // The device works only on the people's boxes: the view's picture goes in
  // there and comes back out. Should any body reach past them, the frame is
  // drawn again over the whole view, so the picture is the same.
  const int32_t rows = std::clamp(mDevice->GetViewport()->ScreenRect().bottom, 0, mHeight);
  const platform::Rect whole{0, 0, mWidth, rows};
  std::vector<platform::Rect> boxes =
      mWholeViewCopy ? std::vector<platform::Rect>{whole}
                     : PeopleBoxes(people, mainPass ? module.GetSelectedPerson() : nullptr, rows);
  // A second try helps only if the first did not already use the whole view. It copies the full
  // picture in again, which wipes out what the first try drew.
  if (!DrawPeopleIn(boxes, viewer, fromColour, fromDepth, people, module, mainPass) &&
      !(boxes.size() == 1 && boxes.front() == whole)) {
    ++mBoxMisses;
    boxes = {whole};
    DrawPeopleIn(boxes, viewer, fromColour, fromDepth, people, module, mainPass);
  }
  drawn = static_cast<int32_t>(people.size());

  // The boxes come back from the device; the rest of the picture (the rows
  // behind the panel too) is the picture's own.
  platform::Surface& target = *mPicture->GetSurface()->Surface();
  platform::Surface& zbuffer = *mPicture->GetDepthBuffer()->GetSurface()->Surface();
  // Only the colour buffers' addresses are compared, so colour and depth must either both be
  // shared or both be separate.
  if (&fromColour != &colour) {
    if (stale == nullptr) {
      std::copy(fromColour.begin(), fromColour.end(), colour.begin());
      std::copy(fromDepth.begin(), fromDepth.end(), depth.begin());
    } else {
      // What the people's boxes take back from the device below is not
      // taken from the picture first.
      for (const platform::Rect& r : *stale) {
        if (r.IsEmpty()) continue;
        // The stale rectangles are not clipped, so they must lie within the picture.
        PeopleCopyOutside(r, boxes, fromColour.data(), colour.data(), mWidth);
        PeopleCopyOutside(r, boxes, fromDepth.data(), depth.data(), mWidth);
      }
    }
  }
  // Depth comes back along with colour, so that later tests against the depth picture, such as
  // DrawCensor's, meet the bodies too.
  for (const platform::Rect& box : boxes) {
    const auto first = static_cast<ptrdiff_t>(box.top) * mWidth + box.left;
    PeopleCopyRows(PeopleRow(target, box.top) + box.left, target.PitchBytes() / 2, colour.data() + first, mWidth,
                   box.Width(), box.Height());
    PeopleCopyRows(PeopleRow(zbuffer, box.top) + box.left, zbuffer.PitchBytes() / 2, depth.data() + first, mWidth,
                   box.Width(), box.Height());
  }
  mLastBoxes = std::move(boxes);
  return true;
}

// Draws the people for a view whose size is not the device's, on surfaces kept from call to call.
// The whole picture goes in and comes out, and there is no head arrow and no cursor picking. The
// output buffers are written only after the device could be lent.
bool HouseViewPeople::RenderApart(const PeopleInOrder& people, const std::vector<uint16_t>& fromColour,
                                  const std::vector<uint16_t>& fromDepth, std::vector<uint16_t>& colour,
                                  std::vector<uint16_t>& depth) {
  if (mViewer == nullptr) return false;
  const int32_t width = mViewer->Width(), height = mViewer->Height();
  if (width <= 0 || height <= 0 || !SizeTargets(mApartColour, mApartDepth, width, height)) return false;
  auto* colourBits = reinterpret_cast<uint16_t*>(mApartColour->Pixels());
  auto* depthBits = reinterpret_cast<uint16_t*>(mApartDepth->Pixels());
  PeopleCopyRows(fromColour.data(), width, colourBits, mApartColour->PitchBytes() / 2, width, height);
  PeopleCopyRows(fromDepth.data(), width, depthBits, mApartDepth->PitchBytes() / 2, width, height);
  const bool lent = DrawInto(*mApartColour, *mApartDepth, [&](cAnimDeviceSub& device) {
    // Goes straight to the device and not through PlaceCamera: the target's size has changed even
    // where zoom, scroll and rotation have not, and mPlaced would not notice.
    device.PlaceCameraForView(mViewer->GetZoom(), mViewer->ScrollX(), mViewer->ScrollY(), mViewer->GetRotation());
    for (const auto& [key, person] : people) PlacePerson(*person);
    Viewport3D& viewport = *device.GetViewport();
    if (viewport.BeginScene(true) != 0) return;
    viewport.PushTransform(PeopleToDevice());
    for (const auto& [key, person] : people) DrawPerson(*person);
    viewport.PopTransform();
    viewport.EndScene();
    // The rig's lights go with the lent picture: the device takes its own
    // back after.
    viewport.RemoveAllLights();
  });
  // Comes after DrawInto has put the device's own lights back, and runs also when the lending
  // failed.
  if (mRig != nullptr) mRig->Reapply();
  if (!lent) return false;
  PeopleCopyRows(colourBits, mApartColour->PitchBytes() / 2, colour.data(), width, width, height);
  PeopleCopyRows(depthBits, mApartDepth->PitchBytes() / 2, depth.data(), width, width, height);
  return true;
}

// The depth limit for the censor: the projected depth of the body's censor centre plus some slack.
// DrawCensor covers pixels up to this value and leaves those behind it alone.
int32_t HouseViewPeople::CensorNearestDepth(cXPerson& person) const {
  Viewport3D* viewport = mDevice->GetViewport();
  const float* centre = person.Animator().GetCensorCentre();
  float at[3] = {};
  if (viewport != nullptr) {
    // The person was drawn at its ground's unraised depth.
    PlaceCamera();
    // Made after PlaceCamera on purpose. WorldToScreen calls PlaceCamera again, finds nothing
    // changed and leaves the shift in force; with an outdated camera it would place it anew and
    // lose the shift.
    const UnraisedDepth unraised(*viewport, AltitudeAt(static_cast<float>(person.GetPosition().x),
                                                       static_cast<float>(person.GetPosition().y)) *
                                                PersonAnimator::kAltitudeScale);
    WorldToScreen(centre, at);
  }
  return static_cast<int32_t>(at[2]) + kCensorDepthSlack;
}

// Replaces the censored part of each person with coarse, slightly noisy blocks. It works on the
// finished picture, and depth must already hold the people. Returns true if at least one block was
// painted.
bool HouseViewPeople::DrawCensor(HouseViewer& viewer, std::vector<uint16_t>& colour,
                                 const std::vector<uint16_t>& depth, ObjectModule& module) {
  const int32_t width = viewer.Width(), height = viewer.Height();
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (mViewer != &viewer || mDevice->GetViewport() == nullptr || colour.size() != size || depth.size() != size)
    return false;
  const int32_t zoom = std::clamp(viewer.GetZoom(), 1, 3);
  bool drew = false;
  // Margin, downward shift and block size double with the zoom: 1, 3 and 2 pixels at zoom 1, and
  // 4, 12 and 8 at zoom 3.
  const int32_t m = 1 << (zoom - 1), t = 3 << (zoom - 1), block = 2 << (zoom - 1);
  for (cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    if (!o->IsPerson() || std::max(o->GetLevel(), 1) > viewer.TopDrawnLevel()) continue;
    const PersonAnimator& animator = static_cast<cXPerson*>(o)->Animator();
    const int32_t* box = animator.GetCensorBox();
    const float* centre = animator.GetCensorCentre();
    // An empty box or the marker value in the centre means there is nothing to cover on this
    // person.
    if (box[2] <= box[0] || box[3] <= box[1] || centre[1] >= PersonAnimator::kNoCensorCentre) continue;
    const int32_t nearest = CensorNearestDepth(*static_cast<cXPerson*>(o));
    // The box grows by the margin on each side and moves down by the shift. At zoom 2 a box from
    // 100 to 140 covers rows 104 to 148.
    const int32_t left = std::max(box[0] - m, 0), top = std::max(box[1] + t - m, 0);
    const int32_t right = std::min(box[2] + m, width), bottom = std::min(box[3] + t + m, height);
    // Blocks are counted from the box's corner, not from the picture's, so the pattern moves with
    // the person. The last ones are cut off at the right and bottom edges.
    for (int32_t by = top; by < bottom; by += block)
      for (int32_t bx = left; bx < right; bx += block) {
        const int32_t ex = std::min(bx + block, right), ey = std::min(by + block, bottom);
        int32_t sum[3] = {0, 0, 0}, count = 0;
        for (int32_t y = by; y < ey; ++y)
          for (int32_t x = bx; x < ex; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            // Both passes over a block use the same depth limit, so the average is taken from
            // exactly the pixels that are painted, and what lies behind the person neither tints
            // the block nor is covered.
            if (depth[i] > nearest) continue;
            uint8_t rgb[3];
            cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, colour[i], rgb[0], rgb[1], rgb[2]);
            for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
            ++count;
          }
        // A block with no pixel in reach is skipped, which also keeps the average below from
        // dividing by zero.
        if (count == 0) continue;
        drew = true;
        // The block's noise comes from its place, so a frame drawn again is
        // the same frame.
        uint32_t noise = static_cast<uint32_t>(bx) * 73856093u ^ static_cast<uint32_t>(by) * 19349663u;
        uint8_t out[3];
        for (int c = 0; c < 3; ++c) {
          // One step for each channel gives red, green and blue their own offsets; the unsigned
          // arithmetic may wrap.
          noise = noise * 1103515245u + 12345u;
          // Four bits give 0 to 15, so the offset runs from -8 to 7.
          const int32_t offset = static_cast<int32_t>((noise >> 16) & 15) - 8;
          // Clamped before it is narrowed to a byte: an average of 250 with an offset of 7 gives
          // 257 and would otherwise wrap to 1.
          out[c] = static_cast<uint8_t>(std::clamp(sum[c] / count + offset, 0, 255));
        }
        const auto packed = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, out[0], out[1], out[2]));
        for (int32_t y = by; y < ey; ++y)
          for (int32_t x = bx; x < ex; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (depth[i] <= nearest) colour[i] = packed;
          }
      }
  }
  return drew;
}

// ---- PersonView ----

platform::Surface* HouseViewPeople::ScreenBuffer() {
  return mPicture->GetSurface() != nullptr ? mPicture->GetSurface()->Surface() : nullptr;
}

// Null when the picture has no depth buffer or surface, as after a failed set-up. The caller does
// not own the surface.
platform::Surface* HouseViewPeople::DepthBuffer() {
  cGZBuffer* depth = mPicture->GetDepthBuffer();
  return depth != nullptr && depth->GetSurface() != nullptr ? depth->GetSurface()->Surface() : nullptr;
}

// Zoom 1 and rotation 0 stand in while no viewer is attached, so the sizes and shifts derived from
// them stay defined.
int32_t HouseViewPeople::Zoom() const { return mViewer != nullptr ? mViewer->GetZoom() : 1; }
int32_t HouseViewPeople::Rotation() const { return mViewer != nullptr ? mViewer->GetRotation() : 0; }

// Takes a point in the people's frame, already turned with the view, and gives its pixel and its
// 16-bit depth as floats. All three are zero if the point cannot be projected.
void HouseViewPeople::WorldToScreen(const float world[3], float out[3]) const {
  out[0] = out[1] = out[2] = 0;
  PlaceCamera();
  const Vector3 device = TransformPoint3({world[0], world[1], world[2]}, PeopleToDevice());
  float x = 0, y = 0;
  int32_t z = 0;
  if (!mDevice->ProjectPoint(device, x, y, z)) return;
  out[0] = x, out[1] = y, out[2] = static_cast<float>(z);
}

// The reverse of WorldToScreen: a pixel with its depth goes back to the people's frame. The output
// stays zero when there is no viewport or the transforms cannot be inverted.
void HouseViewPeople::ScreenToWorld(float x, float y, float depth, float out[3]) const {
  out[0] = out[1] = out[2] = 0;
  Viewport3D* viewport = mDevice->GetViewport();
  if (viewport == nullptr) return;
  PlaceCamera();
  // Joined in the order a point passes them: people's frame, device, view, clip space. One inverse
  // then undoes the whole path.
  const Transform toClip = MultiplyTransforms(
      MultiplyTransforms(PeopleToDevice(), viewport->ViewTransform()), viewport->ProjectionTransform());
  Transform back;
  if (!Inverted(toClip, back)) return;
  const cRZRect& r = viewport->ScreenRect();
  const float halfW = static_cast<float>(r.right - r.left) * 0.5f, halfH = static_cast<float>(r.bottom - r.top) * 0.5f;
  // Pixels become clip coordinates from -1 to 1, with y turned over because rows count downwards.
  // In an 800 wide view at left 0, x = 400 gives 0 and x = 0 gives -1; a depth of 65535 gives 1.
  const Vector4 clip{(x - static_cast<float>(r.left)) / halfW - 1.0f, 1.0f - (y - static_cast<float>(r.top)) / halfH,
                     depth / 65535.0f, 1.0f};
  const Vector4 p = TransformPoint4(clip, back);
  // A w this close to zero has no usable point, and dividing by it would give huge or infinite
  // values.
  if (std::fabs(p.w) < 1e-30f) return;
  out[0] = p.x / p.w, out[1] = p.y / p.w, out[2] = p.z / p.w;
}

// The eye is the origin of view space, so carrying 0, 0, 0 back through the inverse gives its
// place in the people's frame.
void HouseViewPeople::CameraPosition(float out[3]) const {
  out[0] = out[1] = out[2] = 0;
  Viewport3D* viewport = mDevice->GetViewport();
  PlaceCamera();
  Transform back;
  if (viewport == nullptr || !Inverted(MultiplyTransforms(PeopleToDevice(), viewport->ViewTransform()), back)) return;
  const Vector3 eye = TransformPoint3({0, 0, 0}, back);
  out[0] = eye.x, out[1] = eye.y, out[2] = eye.z;
}

bool HouseViewPeople::HasLight() const {
  Viewport3D* viewport = mDevice->GetViewport();
  return viewport != nullptr && viewport->LightCount() > 0;
}

// Finds the smallest rectangle around the pixels that differ from the background within rect,
// clipped to the buffer. Right and bottom are exclusive: a single pixel at 5, 7 gives 5, 7, 6, 8.
// If there is none it returns false and leaves content as it was.
bool HouseViewPeople::FindContentBounds(const platform::Surface& buffer, const platform::Rect& rect,
                                        uint32_t background, platform::Rect& content) const {
  const platform::Rect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, buffer.Width()),
                         std::min(rect.bottom, buffer.Height())};
  bool any = false;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      if (buffer.Pixel16(x, y) == static_cast<uint16_t>(background)) continue;
      // The first differing pixel starts the box, so the value content came in with plays no part.
      if (!any) content = {x, y, x + 1, y + 1};
      any = true;
      content.left = std::min(content.left, x);
      content.top = std::min(content.top, y);
      content.right = std::max(content.right, x + 1);
      content.bottom = std::max(content.bottom, y + 1);
    }
  return any;
}

// Makes a new surface in the buffer's own layout, which the caller owns. Sizes are rounded: 10 by
// 20 at factors of 0.5 gives 5 by 10. Null if the surface cannot be made; an empty rect gives a
// surface with nothing copied into it.
std::unique_ptr<platform::Surface> HouseViewPeople::ScaleBuffer(float xFactor, float yFactor,
                                                                const platform::Rect& rect,
                                                                const platform::Surface& buffer) const {
  const int32_t w = static_cast<int32_t>(std::lround(static_cast<float>(rect.Width()) * xFactor));
  const int32_t h = static_cast<int32_t>(std::lround(static_cast<float>(rect.Height()) * yFactor));
  auto out = platform::Surface::Create(w, h, buffer.Layout());
  if (out == nullptr || rect.IsEmpty()) return out;
  out->Blit(buffer, rect, out->Bounds());
  return out;
}

// The viewport's part of the picture, or the full picture size when set-up gave no viewport.
platform::Rect HouseViewPeople::ViewRect() const {
  Viewport3D* viewport = mDevice->GetViewport();
  if (viewport == nullptr) return {0, 0, mWidth, mHeight};
  const cRZRect& r = viewport->ScreenRect();
  return {r.left, r.top, r.right, r.bottom};
}

int32_t HouseViewPeople::ViewLevel() const { return mViewer != nullptr ? mViewer->GetLevel() : 1; }
float HouseViewPeople::LevelHeight() const { return cAnimDeviceSub::StoreyWorldHeight(); }

void HouseViewPeople::SetViewLevel(int32_t level) {
  if (mViewer == nullptr) return;
  mViewer->SetLevel(level);
  // The level is read back from the viewer, so the listener hears the one it settled on, which
  // need not be the one asked for.
  if (mLevelFollowed) mLevelFollowed(mViewer->GetLevel());
}

// 16, 32 and 64 pixels at zooms 1, 2 and 3.
float HouseViewPeople::TileHeight() const { return static_cast<float>(8 << Zoom()); }
// Gives a factor, not a number of bits: 1, 2 and 4 at zooms 1, 2 and 3.
int32_t HouseViewPeople::ZoomShift() const { return 1 << (Zoom() - 1); }

// Scrolls so that the given screen point comes to the middle of the view, taking the height from
// the viewport, not the whole picture. With a width of 800, a point at x = 500 changes the
// horizontal scroll by -100.
void HouseViewPeople::ScrollTo(float x, float y) {
  if (mViewer == nullptr) return;
  mViewer->SetScroll(mViewer->ScrollX() + mWidth / 2 - static_cast<int32_t>(std::lround(x)),
                     mViewer->ScrollY() + (ViewRect().bottom) / 2 - static_cast<int32_t>(std::lround(y)), false);
}

// Takes fine coordinates and drops their fractions, so 17.9 is looked up as 17. Without a viewer
// or a world the ground counts as flat at zero.
float HouseViewPeople::AltitudeAt(float x, float y) const {
  if (mViewer == nullptr || mViewer->GetWorld() == nullptr) return 0;
  return mViewer->GetWorld()->GetAltitudeAt(FinePoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
}

bool HouseViewPeople::CursorInDevice(int32_t& x, int32_t& y) const {
  return mViewer != nullptr && mViewer->PointerInView(x, y);
}

// Reads the 16-bit value at the pixel in the picture's depth buffer. Outside the plane, or without
// one, it gives -1, which no stored value from 0 to 65535 can equal.
int32_t HouseViewPeople::ObjectIdAt(int32_t x, int32_t y) const {
  cGZBuffer* depth = mPicture != nullptr ? mPicture->GetDepthBuffer() : nullptr;
  const platform::Surface* plane = depth != nullptr && depth->GetSurface() != nullptr ? depth->GetSurface()->Surface() : nullptr;
  if (plane == nullptr || x < 0 || y < 0 || x >= plane->Width() || y >= plane->Height()) return -1;
  uint16_t value = 0;
  // Rows are stepped by the byte pitch, which may be wider than the pixels in them.
  std::memcpy(&value, plane->Pixels() + static_cast<size_t>(y) * static_cast<size_t>(plane->PitchBytes()) +
                          static_cast<size_t>(x) * 2,
              sizeof value);
  return value;
}

}  // namespace tova
