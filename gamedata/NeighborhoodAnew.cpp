// A new neighbourhood in place of one that could not be read: built from
// what the folder still holds, the lots' houses and the people's files.
#include <algorithm>
#include <vector>

#include "gamedata/FamilyExport.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"

namespace tova {
namespace {

// A family file carries no more: a bigger family could never travel.
constexpr size_t kFamilyMemberLimit = ExpFamilyInfo::kMaxMembers;

}  // namespace

int Neighborhood::BeginAnew(const std::string& starter) {
  int status = kResNotFound;
  if (!starter.empty() && services_.FileExists(starter) && services_.CopyFile(starter, path_.c_str(), true)) {
    status = Init();
    // A starter copy that does not read gives way to an empty neighbourhood.
    if (status != 0) services_.DeleteFile(path_.c_str());
  }
  if (status != 0) status = Init();
  if (status != 0) return status;
  // Family 0's members, the tutorial lot's household, belong to it already.
  const Family* household = FindFamily(0);
  auto isPlayers = [this, household](int32_t guid) {
    const auto definition = services_.FindPersonDefinition(guid);
    const Neighbor* n = FindNeighborByGUID(guid);
    return definition && definition->userCharacter && n != nullptr && n->personData[kPersonDataFamily] == 0 &&
           (household == nullptr || !household->HasMember(guid));
  };
  // A family of the given people (at most a family's size), named after
  // the first of them: the old names went with the old file.
  auto familyOf = [this](const std::vector<int32_t>& people) -> Family* {
    Family* family = NewFamily();
    if (family == nullptr) return nullptr;
    family->SetName(FindNeighborByGUID(people.front())->name.c_str());
    for (const int32_t guid : people) AddToFamily(*FindNeighborByGUID(guid), *family);
    return family;
  };
  if (house_ != nullptr && house_->HasWorld()) {
    for (int32_t lot = 1; lot <= kLotCount; ++lot) {
      // A starter family living there keeps its lot.
      if (FindFamilyByHouse(lot) != nullptr) continue;
      int32_t version = 0;
      bool imported = false;
      if (LoadHouseFile(lot, version, imported) != 0) continue;
      std::vector<int32_t> residents;
      for (const LotPersonObject& p : services_.GetLotPersonObjects())
        if (isPlayers(p.guid) && std::find(residents.begin(), residents.end(), p.guid) == residents.end() &&
            residents.size() < kFamilyMemberLimit)
          residents.push_back(p.guid);
      if (residents.empty()) continue;
      Family* family = familyOf(residents);
      if (family == nullptr) break;
      MoveFamilyToLot(*family, lot);
      // They have lived there: no first day, and the house is theirs.
      family->flags &= ~Family::kFlagFirstVisit;
      family->houseValue = 0;
    }
    lotProblem_.clear();
    lotFileDamaged_ = false;
  }
  std::vector<int32_t> waiting;
  for (const auto& n : neighbors_)
    if (n && isPlayers(n->guid)) waiting.push_back(n->guid);
  for (size_t at = 0; at < waiting.size(); at += kFamilyMemberLimit) {
    const auto end = waiting.begin() + static_cast<std::ptrdiff_t>(std::min(waiting.size(), at + kFamilyMemberLimit));
    if (familyOf(std::vector<int32_t>(waiting.begin() + static_cast<std::ptrdiff_t>(at), end)) == nullptr) break;
  }
  return Save(saveVersion_);
}

}  // namespace tova
