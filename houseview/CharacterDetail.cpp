/*
 * Applies one detail level, held to 0..2, to the default mesh mode, to the bodies of the people on
 * the lot and to the roof.
 */
#include "houseview/CharacterDetail.h"

#include <algorithm>

#include "character/CharacterBody.h"
#include "character/RenderMesh.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "world/roofs/cRoofMeshFactory.h"

namespace tova {

void SetPeopleRenderMode(ObjectModule* module, int32_t mode) {
  if (module == nullptr) return;
  for (cXObject* o = module->FirstObject(); o != nullptr; o = o->GetNext()) {
    if (!o->IsPerson()) continue;
    // A person with no body, or with another kind of body, gives null here and is passed over.
    if (auto* body = dynamic_cast<chr::CharacterBody*>(static_cast<cXPerson*>(o)->Animator().GetBody()))
      body->SetMeshRenderMode(mode);
  }
}

void ApplyCharacterDetail(ObjectModule* module, int32_t detail) {
  const int32_t mode = std::clamp(detail, 0, 2);
  RenderMesh::SetDefaultMode(mode);
  SetPeopleRenderMode(module, mode);
  SetRoofMeshOption(mode);
}

}  // namespace tova
