/*
 * Moves the view's saved state through a stream in fixed field order, and tells whether a roof
 * texture name is a bare file name.
 */
#include "houseview/HouseViewState.h"

#include "resfile/ReconStream.h"

namespace tova {

void HouseViewRecord::Reconstitute(ReconStream& stream, int32_t version) {
  stream.SerializeLongs(&wallMode, 1);
  stream.SerializeLongs(&zoom, 1);
  stream.SerializeLongs(&scrollX, 1);
  stream.SerializeLongs(&scrollY, 1);
  // Version 30, for example, has rotation and level here but no roof fields, which keep the values
  // they held.
  if (HasRotation(version)) stream.SerializeShorts(&rotation, 1);
  if (HasLevel(version)) stream.SerializeShorts(&level, 1);
  if (HasRoofs(version)) stream.SerializeShorts(&roofsVisible, 1);
  if (HasRoofStyle(version)) {
    stream.SerializeFloats(&roofSlope, 1);
    stream.SerializeString(roofTexture);
  }
}

bool HouseViewRecord::IsTextureNameUsable(const std::string& name) {
  if (name.empty() || name.size() > kMaxTextureName) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  // These two pass the loop's character test yet name folders.
  return name != "." && name != "..";
}

}  // namespace tova
