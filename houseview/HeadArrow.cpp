/*
 * Draws a spinning arrow at a person's head, coloured by mood, and returns the screen rectangle it
 * covers. Draw finds the head bone, has Ready build or reuse the mesh, lights the arrow with its
 * own light and projects its bounds. The mesh belongs to one device and is rebuilt when that
 * changes. The viewport is shared with other drawing, so its lights and ambient are put back
 * before Draw returns.
 */
#include "houseview/HeadArrow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "character/BodyMesh.h"
#include "character/CharacterLibrary.h"
#include "character/Device3D.h"
#include "character/Light.h"
#include "character/RenderMesh.h"
#include "character/Suit.h"
#include "character/Viewport3D.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/HouseViewPeople.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

constexpr float kHeadArrowPi = 3.14159265358979f;

float HeadArrowRadians(float degrees) { return degrees * kHeadArrowPi / 180.0f; }

}  // namespace

HeadArrow::HeadArrow() : mLight(new DirectionalLight) {}

HeadArrow::~HeadArrow() {
  DropMesh();
  // Gives up the reference held since construction.
  mLight->Release();
}

// The device pointer is cleared along with the mesh, so Ready cannot match a device to a mesh that
// is gone.
void HeadArrow::DropMesh() {
  if (mMesh != nullptr) mMesh->Release();
  mMesh = nullptr;
  mMeshDevice = nullptr;
}

std::array<float, 3> HeadArrow::MoodColour(float motive) {
  // The scale reaches full strength at a motive of about 83, beyond which the colour no longer
  // changes.
  const float m = std::clamp(motive * 0.01f * 1.2f, -1.0f, 1.0f);
  std::array<float, 3> c = {1, 1, 1};
  if (m >= 0) {
    c[0] -= m;
    c[2] -= m;
    // Holds blue at 0.6 for m from 0 to 0.4. A motive of 0 gives (1, 1, 0.6), 50 gives about (0.4,
    // 1, 0.4), and 100 gives (0, 1, 0).
    if (m < 0.4f) c[2] -= 0.4f - m;
  } else {
    // Squaring makes the first steps below zero mild. The extra cut in blue below meets the 0.6 of
    // the other branch at zero, so the colour does not jump. A motive of -100 gives (1, 0, 0).
    c[1] -= m * m;
    c[2] -= m * m;
    if (m > -0.4f) c[2] -= m + 0.4f;
  }
  return c;
}

float HeadArrow::SpinAt(uint32_t now) {
  // Half a turn a second: the angle repeats every two seconds, taken from
  // the remainder so the clock's size costs no precision.
  return static_cast<float>(now % 2000u) * kHeadArrowPi / 1000.0f;
}

Transform HeadArrow::Placement(const Vector3& head, uint32_t now) {
  const Transform upright = MultiplyTransforms(MakeRotationMatrix(0, HeadArrowRadians(-90)),
                                               MakeRotationMatrix(1, SpinAt(now)));
  // The move comes last, so the arrow turns about its own origin and not round the scene's.
  return MultiplyTransforms(upright, MakeTranslationTransform(head));
}

bool HeadArrow::Ready(HouseViewPeople& people) {
  Device3D* device = people.GetDevice3D();
  // The game's one library (the people's bodies are made by it).
  CharacterLibrary* library = CharacterLibrary::Instance();
  if (device == nullptr || library == nullptr) return false;
  if (mMesh != nullptr && mMeshDevice == device) return true;
  DropMesh();
  // A failed attempt is not repeated on every draw; only another library or device brings a new
  // one.
  if (mMissingIn == library && mMissingOn == device) return false;
  // Noted before the attempt, so every failing return below leaves the mark in place. Success
  // clears it at the end.
  mMissingIn = library;
  mMissingOn = device;
  Suit* suit = library->GetSuit(kSuit);
  if (suit == nullptr || suit->skins.empty()) return false;
  library->LoadSuitMeshes(*suit);
  const BodyMesh* source = suit->skins.front()->Mesh();
  if (source == nullptr || !source->Check().empty() || source->faces.empty()) return false;
  auto* mesh = new RenderDIPVBMesh(*device);
  Mesh3D& m = mesh->MarkChanged();
  const auto corner = [&](int32_t i) {
    const auto& v = source->vertices[static_cast<size_t>(i)];
    return Vector3{v[0], v[1], v[2]};
  };
  const auto uv = [&](int32_t i) {
    const size_t k = static_cast<size_t>(i);
    // A vertex without texture coordinates gets the default pair instead of reading past the
    // array.
    return k < source->texCoords.size() ? MeshUV{source->texCoords[k][0], source->texCoords[k][1]} : MeshUV{};
  };
  // Each face keeps corners of its own, so the facets catch the light flat.
  for (const auto& f : source->faces)
    m.AddTriangle(corner(f[0]), uv(f[0]), corner(f[1]), uv(f[1]), corner(f[2]), uv(f[2]), source->material.c_str(),
                  false);
  m.ComputeNormals();
  if (mesh->BindMaterials() != 0) {
    // The mesh has not been stored in mMesh yet, so it has to be released here or it would leak.
    mesh->Release();
    return false;
  }
  mesh->SetMode(1);
  mMesh = mesh;
  mMeshDevice = device;
  mMissingIn = nullptr;
  mMissingOn = nullptr;
  return true;
}

cRZRect HeadArrow::Draw(cXPerson& person, HouseViewPeople& people, uint32_t now) {
  const cRZRect none{0, 0, 0, 0};
  iCharacterBody* body = person.Animator().GetBody();
  Viewport3D* viewport = people.Device().GetViewport();
  float head[3] = {0, 0, 0};
  // The order matters: the body is tested before its bone is asked for, and Ready comes last so
  // that no mesh is built when nothing can be drawn.
  if (body == nullptr || viewport == nullptr || !body->BonePosition(kBone, head) || !Ready(people)) return none;

  // The light: from a fixed point, along the camera's view turned aside,
  // in the mood's colour; the ambient a quarter of it.
  const Vector3 view = people.Device().GetViewDirection();
  const Transform aside =
      MultiplyTransforms(MakeRotationMatrix(0, HeadArrowRadians(30)), MakeRotationMatrix(1, HeadArrowRadians(80)));
  mLight->SetPositionAndDirection({300, 300, 300}, Normalised(TransformPoint3(view, aside)));
  const std::array<float, 3> colour = MoodColour(person.GetMotiveValue(kMoodMotive));
  mLight->SetColor(colour[0], colour[1], colour[2]);

  // The arrow is lit by its light alone; the viewport's own lights and
  // ambient are back afterwards.
  std::vector<Light*> kept;
  for (size_t i = 0; i < viewport->LightCount(); ++i) {
    kept.push_back(viewport->GetLight(i));
    // The extra reference keeps each light alive while the viewport has let go of it.
    kept.back()->AddRef();
  }
  viewport->RemoveAllLights();
  const uint32_t ambient = viewport->GetAmbientRGBA();
  // The small constant keeps unlit facets from going black: for a mood of 0 the ambient is 0.3,
  // 0.3, 0.2. The alpha is carried over from the old ambient.
  viewport->SetAmbientColor(0.25f * colour[0] + 0.05f, 0.25f * colour[1] + 0.05f, 0.25f * colour[2] + 0.05f,
                            static_cast<float>(ambient >> 24) / 255.0f);
  viewport->AddLight(mLight);
  const Transform placement = Placement({head[0], head[1], head[2]}, now);
  mMesh->SetTransform(placement);
  const uint32_t drawn = mMesh->Render(*viewport, 0);
  viewport->RemoveLight(mLight);
  // Restored in the original order and before the result is tested, so a failed render leaves the
  // viewport as it was.
  for (Light* light : kept) {
    viewport->AddLight(light);
    light->Release();
  }
  viewport->SetAmbientRGBA(ambient);
  if (drawn != 0) return none;

  // The bound of the box's eight corners on the screen.
  const BoundingBox& box = mMesh->GetBounds();
  const Transform toDevice = MultiplyTransforms(placement, people.PeopleToDevice());
  float left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (int32_t i = 0; i < 8; ++i) {
    // The bits of i choose the minimum or maximum on each axis: 5 is maxX, minY, maxZ.
    const Vector3 p{(i & 1) ? box.maxX : box.minX, (i & 2) ? box.maxY : box.minY, (i & 4) ? box.maxZ : box.minZ};
    float x = 0, y = 0;
    int32_t depth = 0;
    // Corners that cannot be projected are left out, and the rectangle covers only the rest.
    if (!people.Device().ProjectPoint(TransformPoint3(p, toDevice), x, y, depth)) continue;
    left = any ? std::min(left, x) : x;
    top = any ? std::min(top, y) : y;
    right = any ? std::max(right, x) : x;
    bottom = any ? std::max(bottom, y) : y;
    any = true;
  }
  if (!any) return none;
  // Rounded outwards with one extra pixel at the right and bottom: 10.2 to 20.3 becomes 10 to 22.
  return cRZRect{static_cast<int32_t>(std::floor(left)), static_cast<int32_t>(std::floor(top)),
                 static_cast<int32_t>(std::ceil(right)) + 1, static_cast<int32_t>(std::ceil(bottom)) + 1};
}

}  // namespace tova
