/*
 * Goes through the person records of a file and reports the first fault found as a text, with an
 * empty text meaning none was found.
 */
#include "gamedata/CharacterFileCheck.h"

#include "gamedata/LotInterfaces.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "resfile/TypeCode.h"

namespace tova {

std::string CharacterFileDamage(iResFile& file) {
  constexpr ResType kObjd = TypeCode("OBJD");
  const int count = file.CountResources(kObjd);
  if (count <= 0) return "it holds no person record";
  // Resource indexes start at 1, so the loop includes count itself.
  for (int i = 1; i <= count; ++i) {
    MemHandle h = file.GetIndexedResource(kObjd, i, nullptr);
    if (h == nullptr) return "its person record cannot be read";
    const ObjectDefinitionRecord record(GetMemHandleData(h), GetMemHandleSize(h));
    file.ReleaseResource(h);
    if (record.ObjectType() != kDefinitionTypePerson) return "its person record is spoiled: it is not a person's";
    if (record.Guid() == 0) return "its person record is spoiled: it has no GUID";
  }
  return {};
}

}  // namespace tova
