/*
 * Answers the neighbourhood's questions about people and object types from one catalogue, held by
 * reference. A person lookup goes from a GUID to a definition, which InfoOf turns into a plain
 * record. The type table and attribute calls hand the catalogue's own result back unchanged.
 * CopyCharacterFile writes a file without adding it to the catalogue; LoadCharacterFile adds one
 * and reports the people it brought.
 */
#include "gamedata/NeighborhoodCatalogServices.h"

#include <algorithm>
#include <set>

#include "gamedata/BodyStrings.h"
#include "gamedata/LotInterfaces.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "platform/FileSystem.h"
#include "resfile/IFFResFile2.h"

namespace tova {
namespace {

// The catalogue keeps its paths with backslashes; the file layer here takes
// forward ones.
std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Takes the result of a catalogue lookup as it comes: null and definitions that are not people
// both give nullopt. The characterFile field keeps its initial value when the definition has no
// file of its own.
std::optional<PersonDefinitionInfo> InfoOf(const ObjectDefinition* d) {
  if (d == nullptr || d->GetRecord().ObjectType() != kDefinitionTypePerson) return std::nullopt;
  PersonDefinitionInfo info;
  info.guid = static_cast<int32_t>(d->GetGUID());
  info.name = d->GetName();
  info.userCharacter = d->GetKind() == ObjectFolder::kCharacterFolder;
  if (iResFile* own = d->GetOwnFile()) {
    own->GetPath(info.characterFile);
    info.characterFile = Slashed(info.characterFile);
    // The catalogue opens files by their names without ".iff"; deleting and
    // copying the file need its whole name.
    if (!platform::FileExists(info.characterFile) && platform::FileExists(info.characterFile + ".iff"))
      info.characterFile += ".iff";
  }
  return info;
}

}  // namespace

// The neighbourhood holds GUIDs signed and the catalogue unsigned; the cast keeps the same 32
// bits, so -1 is looked up as 0xFFFFFFFF.
std::optional<PersonDefinitionInfo> NeighborhoodCatalogServices::FindPersonDefinition(int32_t guid) {
  return InfoOf(catalogue_.FindByGUID(static_cast<uint32_t>(guid)));
}

std::vector<PersonDefinitionInfo> NeighborhoodCatalogServices::ListPersonDefinitions() {
  std::vector<PersonDefinitionInfo> out;
  for (int i = 0; i < catalogue_.GetDefinitionCount(); ++i)
    if (auto info = InfoOf(catalogue_.GetDefinition(i))) out.push_back(std::move(*info));
  return out;
}

// An unknown GUID and a definition without body strings both give an empty text.
std::string NeighborhoodCatalogServices::CharacterAgeText(int32_t guid) {
  ObjectDefinition* d = catalogue_.FindByGUID(static_cast<uint32_t>(guid));
  const StringSet* body = d != nullptr ? d->GetBodyStrings() : nullptr;
  return body != nullptr ? BodyStrings::Get(*body, kBodyAge) : std::string();
}

// Stores the age as decimal text in the entry CharacterAgeText reads, so 27 is held as "27".
// Without a definition or body strings nothing happens.
void NeighborhoodCatalogServices::HoldCharacterAge(int32_t guid, int16_t years) {
  ObjectDefinition* d = catalogue_.FindByGUID(static_cast<uint32_t>(guid));
  if (StringSet* body = d != nullptr ? d->GetBodyStrings() : nullptr)
    BodyStrings::SetEntry(*body, kBodyAge, std::to_string(years));
}

void NeighborhoodCatalogServices::RegisterCharacterFolder(const std::string& folder) {
  catalogue_.SetCharacterFolder(folder);
}

std::vector<DamagedCharacterInfo> NeighborhoodCatalogServices::ListDamagedCharacterFiles() {
  std::vector<DamagedCharacterInfo> out;
  for (const ObjectFolder::DamagedCharacterFile& file : catalogue_.GetDamagedCharacterFiles())
    out.push_back({file.path, file.problem, file.guids});
  return out;
}

int NeighborhoodCatalogServices::ReadObjectTypeTable(iResFile& file) { return catalogue_.LoadTypeTable(file); }

bool NeighborhoodCatalogServices::LotNeedsDamagedObjects(iResFile& lot) { return catalogue_.LotNeedsDamagedTypes(lot); }

int NeighborhoodCatalogServices::WriteObjectTypeTable(iResFile& file) { return catalogue_.SaveTypeTable(file); }

int NeighborhoodCatalogServices::ReadTypeAttributes(iResFile& file) { return catalogue_.LoadTypeAttributes(file); }

int NeighborhoodCatalogServices::WriteTypeAttributes(iResFile& file) { return catalogue_.SaveTypeAttributes(file); }

// Returns 0 or the first failure. A file already at the path is refused and left untouched, and
// the folder is found by forward slashes alone.
int NeighborhoodCatalogServices::CopyCharacterFile(int32_t guid, const std::string& path) {
  const ObjectDefinition* d = catalogue_.FindByGUID(static_cast<uint32_t>(guid));
  if (d == nullptr || d->GetOwnFile() == nullptr) return kFlatOpenFailed;
  if (FileExists(path)) return kFlatCreateExists;
  // The characters folder of a new neighbourhood does not exist yet.
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && !platform::DirectoryExists(path.substr(0, slash)))
    platform::CreateDirectory(path.substr(0, slash));
  IFFResFile2 target;
  int status = target.OpenWithFlags(path, iResFile::kOpenCreateMissing);
  if (status != 0) return status;
  // The copy is named after its file ("User00007").
  std::string name = slash != std::string::npos ? path.substr(slash + 1) : path;
  // Cuts at the last dot: "Characters/User00007.iff" has become "User00007.iff" and now
  // "User00007". A name without a dot stays whole, since npos takes everything.
  name = name.substr(0, name.find_last_of('.'));
  status = catalogue_.CopyWithFreshGuids(*d->GetOwnFile(), target, &name, nullptr);
  // Closed even after a failed copy; a failure to close counts only when the copy itself
  // succeeded, so the earlier error is the one returned.
  const int closed = target.Close();
  if (status == 0) status = closed;
  // A half-written file left here would make the next attempt at this path fail with
  // kFlatCreateExists.
  if (status != 0) DeleteFile(path);
  return status;
}

// Finds the new people by comparing the catalogue's GUIDs before and after the file is added. An
// empty result means either that the file was not added or that it brought no person with a new
// GUID.
std::vector<int32_t> NeighborhoodCatalogServices::LoadCharacterFile(const std::string& path) {
  std::set<uint32_t> before;
  for (int i = 0; i < catalogue_.GetDefinitionCount(); ++i) before.insert(catalogue_.GetDefinition(i)->GetGUID());
  std::vector<int32_t> out;
  if (!catalogue_.AddObjectFile(path)) return out;
  for (int i = 0; i < catalogue_.GetDefinitionCount(); ++i) {
    const ObjectDefinition* d = catalogue_.GetDefinition(i);
    if (before.count(d->GetGUID()) == 0 && d->GetRecord().ObjectType() == kDefinitionTypePerson)
      out.push_back(static_cast<int32_t>(d->GetGUID()));
  }
  return out;
}

bool NeighborhoodCatalogServices::UnloadCharacter(int32_t guid) {
  ObjectDefinition* d = catalogue_.FindByGUID(static_cast<uint32_t>(guid));
  return d != nullptr && catalogue_.UnloadDefinition(d);
}

// The checks run left to right, so Rename is reached only for a known person and a name that is
// not empty.
bool NeighborhoodCatalogServices::RenameCharacter(int32_t guid, const std::string& name) {
  ObjectDefinition* d = catalogue_.FindByGUID(static_cast<uint32_t>(guid));
  return d != nullptr && d->GetRecord().ObjectType() == kDefinitionTypePerson && !name.empty() && d->Rename(name);
}

}  // namespace tova
