// Family files: a family with its members, their neighbour records and,
// when it had a lot, the whole house file, carried to another neighbourhood.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "gamedata/FamilyExport.h"
#include "gamedata/FileKind.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodRecords.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"

namespace tova {
namespace {

using NeighborsOf = NeighborhoodNeighborsRecord;

constexpr int kCopyFailed = -50;
// Room left in a file name for "_<number>.FAM" and the temporary ".x".
constexpr size_t kLongestFileStemName = 200;

}  // namespace

std::string Neighborhood::FamilyFileStem(const Family& family) {
  std::string name = family.GetName();
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
  for (size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at)) name.replace(at, 2, "__");
  // A file name holds 255 bytes: a long family name is shortened there (at
  // a whole character) and kept whole inside the file.
  if (name.size() > kLongestFileStemName) {
    size_t cut = kLongestFileStemName;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name + "_" + std::to_string(family.number);
}

int Neighborhood::ExportFamily(const std::string& folderIn, Family& family) {
  if (folderIn.empty()) return -1;
  std::string folder = folderIn;
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string stem = FamilyFileStem(family);
  const std::string temp = folder + stem + ".x";
  const std::string final = folder + stem + ".FAM";
  // A temporary file left by an earlier attempt would stop the house copy.
  if (services_.FileExists(temp)) services_.DeleteFile(temp);
  if (family.lot != 0) {
    FixedPath house;
    GetHouseFileName(family.lot, house);
    if (!services_.CopyFile(house.c_str(), temp, false)) return kCopyFailed;
  }
  IFFResFile2 file;
  int status = file.OpenWithFlags(temp, iResFile::kOpenCreateMissing);
  if (status != 0) return status;
  if (!family.Save(file)) status = file.GetError() != 0 ? file.GetError() : kResBadData;
  if (status == 0) {
    ExpFamilyInfo info;
    info.familyNumber = static_cast<int16_t>(family.number);
    int n = 0;
    for (int32_t guid : family.Members()) {
      Neighbor* member = FindNeighborByGUID(guid);
      // Every member goes into the file, or the export fails (the family
      // file as it was stays): none is left out without a word.
      if (member == nullptr || n >= ExpFamilyInfo::kMaxMembers) {
        status = kResBadData;
        break;
      }
      info.members[n++] = member->id;
    }
    if (status != 0) {
      file.Close();
      services_.DeleteFile(temp);
      return status;
    }
    SimpleReconObject<ExpFamilyInfo> record(&info, kExportInfoChunk);
    status = ReconObject::SaveToResFile(record, ExpFamilyInfo::kRecordVersion, file, 0);
    for (int16_t id : info.MemberIds()) {
      if (status != 0) break;
      status = services_.ExportMemberResources(GetNeighbor(id)->guid, file, id);
    }
  }
  if (status == 0) {
    NeighborsOf neighbors(*this);
    status = ReconObject::SaveToResFile(neighbors, saveVersion_, file, 1);
  }
  const int closed = file.Close();
  if (status == 0) status = closed;
  if (status != 0) {
    services_.DeleteFile(temp);
    return status;
  }
  // An old family file stays whole until the new one takes its place.
  if (!services_.ReplaceFile(temp, final)) return kCopyFailed;
  return 0;
}

std::string Neighborhood::GetExportFolder() const {
  FixedPath folder;
  GetDirectory(folder);
  std::string text = folder.c_str();
  for (char& c : text)
    if (c == '\\') c = '/';
  if (!text.empty() && text.back() != '/') text += '/';
  return text + "Export/";
}

int Neighborhood::ExportFamilyFile(Family& family) {
  const std::string folder = GetExportFolder();
  platform::CreateDirectories(folder);
  return ExportFamily(folder, family);
}

int Neighborhood::ReadIncomingPeople(iResFile& file, Neighborhood& incoming, std::string& problem) const {
  NeighborsOf neighbors(incoming);
  int32_t version = 0;
  int status = ReconObject::LoadFromResFile(neighbors, file, 1, &version);
  // A newer game's people are never taken in as an older one's.
  if (status == 0 && version > saveVersion_) status = -1;
  if (status != 0)
    problem = version > saveVersion_ ? NewerRecord("Its people's", version, saveVersion_) : incoming.NewerNeighbor();
  if (status != 0 && problem.empty()) problem = "Its people's record does not read whole.";
  // Taken in as they are, they would join with values no person has.
  if (status == 0) incoming.MendPersonData(false);
  if (status == 0 && !incoming.mends_.empty()) {
    problem = "Its people's data is damaged: " + incoming.mends_.front();
    status = -1;
  }
  return status;
}

int Neighborhood::ImportFamilyFrom(const std::string& path, Family** newFamily, Family** displaced,
                                   std::string& why) {
  why.clear();
  // An empty name or a folder names no file: refused in words, as a file
  // that is not there is, before any path is made of it.
  if (path.empty()) {
    why = "No family file was named.";
    return kResNotFound;
  }
  const std::string name(platform::LastPartOf(path));
  if (const std::string kind = NonFileKind(path); !kind.empty()) {
    why = "The family file " + path + " is " + kind + ", not a file.";
    return kResNotFound;
  }
  FixedPath folder;
  GetDirectory(folder);
  const std::string importFolder = platform::ResolvePath(std::string(folder.c_str()) + "Import/");
  std::error_code ec;
  const std::string given = platform::ResolvePath(std::filesystem::absolute(path, ec).lexically_normal().string());
  std::string inFolder =
      platform::ResolvePath(std::filesystem::absolute(importFolder, ec).lexically_normal().string());
  if (inFolder.empty() || inFolder.back() != '/') inFolder += '/';
  const bool inside = given.size() > inFolder.size() && given.compare(0, inFolder.size(), inFolder) == 0 &&
                      given.find('/', inFolder.size()) == std::string::npos;
  std::string taken = path;
  if (!inside) {
    if (!services_.FileExists(path)) {
      why = "The family file " + name + " is not there.";
      return kResNotFound;
    }
    taken = importFolder + name;
    platform::CreateDirectories(importFolder);
    if (services_.FileExists(taken) || !services_.CopyFile(path, taken, false)) {
      why = "The family file " + name + " could not be copied into the import folder" +
            (services_.FileExists(taken) ? ": a file of that name waits there already." : ".");
      return kCopyFailed;
    }
  }
  const int status = ImportFamily(taken, newFamily, displaced);
  if (status == 0) return 0;
  if (loadProblem_.empty()) {
    // Not the file's fault (a move on the disk failed): it stays for a
    // later try.
    if (!inside) services_.DeleteFile(taken);
    why = "The family file " + name + " could not be taken in: its files could not be moved into place.";
    return status;
  }
  // A refused copy is the tool's own: the player's file is where it was.
  // One of the import folder is set aside whole, never offered again.
  std::string aside;
  if (inside) aside = SetFamilyFileAside(taken);
  else services_.DeleteFile(taken);
  why = DamagedFamilyFileText(name, loadProblem_, aside);
  return status;
}

std::string Neighborhood::DamagedFamilyFileText(const std::string& name, const std::string& problem,
                                                const std::string& aside) {
  return "The family file " + name + " cannot be read. " + problem +
         (aside.empty() ? " It is left where it is." : " It is kept as Import/" + aside + ".");
}

std::string Neighborhood::SetFamilyFileAside(const std::string& path) {
  FixedPath folder;
  GetDirectory(folder);
  const std::string damaged = std::string(folder.c_str()) + "Import/Damaged/";
  if (*folder.c_str() == '\0' || !platform::CreateDirectories(damaged)) return {};
  std::string there = damaged + std::string(platform::LastPartOf(path));
  if (services_.FileExists(there)) there = DamagedCopyName(there);
  if (!services_.MoveFile(path, there)) return {};
  return "Damaged/" + std::string(platform::LastPartOf(there));
}

int Neighborhood::ReadFamilyFileWhole(iResFile& file, const std::string& path, ExpFamilyInfo& info,
                                      Family& imported, Neighborhood& incoming, GuidTable& table,
                                      std::string& problem) {
  SimpleReconObject<ExpFamilyInfo> infoRecord(&info, kExportInfoChunk);
  int32_t version = 0;
  int status = ReconObject::LoadFromResFile(infoRecord, file, 0, &version);
  if (status == 0 && version > ExpFamilyInfo::kRecordVersion) {
    problem = NewerRecord("Its member list", version, ExpFamilyInfo::kRecordVersion);
    status = -1;
  } else if (status != 0) {
    problem = "Its member list does not read whole.";
  }
  if (status == 0 && !imported.Load(file, info.familyNumber, 0, &version)) {
    problem = version > Family::kRecordVersion ? NewerRecord("Its family", version, Family::kRecordVersion)
                                               : "Its family record does not read whole.";
    status = -1;
  } else if (status == 0 && !imported.NameRead()) {
    // Nameless, the family would arrive as an empty row of the bin.
    problem = "Its family name record does not read whole.";
    status = -1;
  }
  if (status == 0) status = ReadIncomingPeople(file, incoming, problem);
  if (status == 0) {
    SimpleReconObject<GuidTable> tableRecord(&table, kGuidTableChunk);
    status = ReconObject::LoadFromResFile(tableRecord, file, 1);
    if (status == kResNotFound) status = 0;
  }
  // Everything the file names must exist in it before anything here changes.
  if (status == 0) {
    for (int16_t id : info.MemberIds()) {
      if (incoming.GetNeighbor(id) != nullptr) continue;
      problem = "The family file names member " + std::to_string(id) + ", who is not among its " +
                std::to_string(incoming.GetNeighborSlotCount()) + " people.";
      status = -1;
      break;
    }
    // Each member's own records are read whole before any is taken in: a
    // person made from a spoiled one would never be drawn, or be nameless.
    for (int16_t id : info.MemberIds()) {
      if (status != 0) break;
      const Neighbor* member = incoming.GetNeighbor(id);
      const std::string who = member->name.Length() != 0 ? std::string(member->name.c_str())
                                                         : "member " + std::to_string(id);
      problem = services_.MemberResourcesProblem(file, id, who);
      if (!problem.empty()) status = -1;
    }
    if (status == 0 && (imported.lot < 0 || imported.lot > kLotCount)) {
      problem = "The family file puts the family on lot " + std::to_string(imported.lot) + ", outside 0-" +
                std::to_string(kLotCount) + ".";
      status = -1;
    }
  }
  // The house the file brings is read as its lot would read it, before it
  // takes any lot's place.
  if (status == 0 && imported.lot != 0) {
    const std::string house = HouseFileProblem(path);
    if (!house.empty()) {
      problem = "The house it brings for lot " + std::to_string(imported.lot) + " cannot be loaded. " + house;
      status = kResBadData;
    }
  }
  return status;
}

std::string Neighborhood::FamilyFileProblem(const std::string& path) {
  if (const std::string kind = NonFileKind(path); !kind.empty()) return "It is " + kind + ", not a family file.";
  IFFResFile2 file;
  if (file.Open(path) != 0) return "It is cut short or is no family file.";
  ExpFamilyInfo info;
  Family imported;
  Neighborhood incoming(services_);
  GuidTable table;
  std::string problem;
  const int status = ReadFamilyFileWhole(file, path, info, imported, incoming, table, problem);
  file.Close();
  if (status != 0 && problem.empty()) problem = "It does not read whole.";
  return status == 0 ? std::string() : problem;
}

int Neighborhood::ImportFamily(const std::string& path, Family** newFamily, Family** displaced) {
  if (newFamily) *newFamily = nullptr;
  if (displaced) *displaced = nullptr;
  loadProblem_.clear();
  IFFResFile2 file;
  int status = file.Open(path);
  if (status != 0) {
    loadProblem_ = "It is cut short or is no family file.";
    return status;
  }
  ExpFamilyInfo info;
  Family imported;
  Neighborhood incoming(services_);
  GuidTable table;
  status = ReadFamilyFileWhole(file, path, info, imported, incoming, table, loadProblem_);
  const std::vector<int16_t> ids = info.MemberIds();
  if (status != 0) {
    file.Close();
    return status;
  }
  // The house file the import replaces, when it does not load, is the
  // player's all the same: kept aside under a name of its own rather than
  // deleted. Read now, before anything here changes: reading a lot reloads
  // the neighbourhood's families from its file.
  const std::string replacedDamaged = imported.lot != 0 ? LotHouseProblem(imported.lot) : std::string();

  Family* family = NewFamily();
  if (family == nullptr) {
    file.Close();
    return -1;
  }
  family->SetName(imported.GetName());
  family->funds = imported.funds;
  family->houseValue = imported.houseValue;
  const int32_t lot = imported.lot;

  std::vector<std::pair<Neighbor*, Neighbor*>> people;  // (from the file, made here)
  // A half-made import leaves nothing behind: its characters and family go.
  auto rollBack = [&](int status) {
    for (auto& [old, made] : people) {
      RemoveFromFamily(*made);
      DeleteUserCharacter(made);
    }
    RemoveFamily(family);
    return status;
  };
  for (int16_t id : ids) {
    Neighbor* old = incoming.GetNeighbor(id);
    Neighbor* made = nullptr;
    status = CreateUserCharacter(&made);
    if (status != 0) break;
    people.emplace_back(old, made);
    AddToFamily(*made, *family);
    made->name.AssignString(old->name);
    status = services_.ImportMemberResources(file, id, made->guid, old->name.c_str());
    if (status != 0) break;
    table.Add(old->guid, made->guid);
  }
  if (status == 0 && lot != 0) {
    SimpleReconObject<GuidTable> tableRecord(&table, kGuidTableChunk);
    status = ReconObject::SaveToResFile(tableRecord, 0, file, 1);
  }
  const int closed = file.Close();
  if (status == 0) status = closed;
  if (status != 0) return rollBack(status);

  if (lot != 0) {
    FixedPath house;
    GetHouseFileName(lot, house);
    const std::string kept = std::string(house.c_str()) + ".tmp";
    const bool hadHouse = services_.FileExists(house.c_str());
    if (hadHouse && !services_.MoveFile(house.c_str(), kept)) return rollBack(kCopyFailed);
    if (!services_.MoveFile(path, house.c_str())) {
      if (hadHouse) services_.MoveFile(kept, house.c_str());
      return rollBack(kCopyFailed);
    }
    if (hadHouse && replacedDamaged.empty()) services_.DeleteFile(kept);
    else if (hadHouse) services_.MoveFile(kept, DamagedCopyName(house.c_str()));
  } else {
    services_.DeleteFile(path);
  }

  // From here on the import stands: the family living on the lot moves out.
  Family* moved = lot != 0 ? FindFamilyByHouse(lot) : nullptr;
  if (moved != nullptr) {
    moved->funds = GetFamilyWorth(*moved);
    moved->lot = 0;
    moved->houseValue = 0;
    moved->flags &= ~Family::kFlagMoneyHeld;
    // The lot's own characters without a family go with the old house.
    std::vector<Neighbor*> lotCharacters;
    for (int32_t id = GetNextNeighborIndex(0); id != 0; id = GetNextNeighborIndex(id)) {
      Neighbor* n = GetNeighbor(id);
      if (n->personData[kPersonDataLot] == lot && n->personData[kPersonDataFamily] == 0) lotCharacters.push_back(n);
    }
    for (Neighbor* n : lotCharacters) DeleteUserCharacter(n);
  }
  for (auto& [old, made] : people) {
    for (auto& [other, otherMade] : people) {
      const int size = old->relationships.GetSize(other->id);
      if (size == 0 || other == old) continue;
      made->relationships.AddArray(otherMade->id);
      made->relationships.SetSize(otherMade->id, size);
      for (int i = 0; i < size; ++i)
        made->relationships.SetValue(otherMade->id, i, old->relationships.GetValue(other->id, i));
    }
    for (int32_t i = 0; i < kPersonDataCount; ++i)
      if (Neighbor::KeptFromVersion(i) != 0) made->personData[i] = old->personData[i];
    made->personDataVersion = old->personDataVersion;
  }
  RebuildFamilyNumbers();
  CountFamilyFriends(*family, services_.GetFriendshipThreshold());
  if (lot != 0) {
    MoveFamilyToLot(*family, lot);
    family->flags &= ~Family::kFlagFirstVisit;
  }
  if (newFamily) *newFamily = family;
  if (displaced) *displaced = moved;
  return Save(saveVersion_);
}

}  // namespace tova
