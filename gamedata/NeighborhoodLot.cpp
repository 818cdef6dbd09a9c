// Loading a lot into the one house, saving it, evicting its family and the
// tutorial state: the neighbourhood's side of moving between lots.
#include <algorithm>
#include <cstdint>

#include "framework/SaturatedInt.h"
#include "gamedata/FamilyExport.h"
#include "gamedata/FileKind.h"
#include "gamedata/House.h"
#include "gamedata/WholeResFile.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodRecords.h"
#include "gamedata/SaturatedFunds.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "resfile/ResStatus.h"

namespace tova {
namespace {

// The house reads its tuning from the neighbourhood's table.
void TuneHouse(House& house) {
  const NeighborhoodConstants& c = NeighborhoodConstants::Instance();
  HouseTuning& t = house.Tuning();
  // A count of samples: one below zero would make the saved house unreadable.
  t.layoutHistoryFill = SaturatedInt<int32_t>(c.layoutHistoryFill, 0, INT32_MAX, 0);
  t.upkeepPenaltyBroken = SaturatedInt<int32_t>(c.upkeepPenaltyBroken);
  t.upkeepPenaltyDirty = SaturatedInt<int32_t>(c.upkeepPenaltyDirty);
  t.yardScoreMultiplier = c.yardScoreMultiplier;
  t.houseSizeWeight = c.houseSizeWeight;
  t.architectureValueMultiplier = c.architectureValueMultiplier;
}

// What stands at a lot's house file when it is no file; empty for a file
// or nothing.
std::string HouseNonFileKind(const Neighborhood& hood, int32_t lot) {
  FixedPath path;
  hood.GetHouseFileName(lot, path);
  return NonFileKind(path.c_str());
}

}  // namespace

int Neighborhood::LoadHouseFile(int32_t lot, int32_t& version, bool& imported) {
  FixedPath path;
  GetHouseFileName(lot, path);
  return LoadHouseFrom(path.c_str(), version, imported);
}

int Neighborhood::LoadHouseFrom(const std::string& housePath, int32_t& version, bool& imported) {
  lotProblem_.clear();
  lotFileDamaged_ = false;
  if (const std::string kind = NonFileKind(housePath); !kind.empty()) {
    lotProblem_ = "It is " + kind + ", not a lot file.";
    lotFileDamaged_ = true;
    return kResBadData;
  }
  if (!services_.FileExists(housePath)) return kLotFileMissing;
  WholeResFile file;
  const int opened = file.Open(housePath);
  if (opened != 0) {
    lotProblem_ = "The file is cut short or is no lot file.";
    lotFileDamaged_ = true;
    return kLotFileMissing;
  }
  version = 0;
  // A file cut short or with records over each other is refused before
  // any of it reaches the lot.
  lotProblem_ = file.FindDamage();
  lotFileDamaged_ = !lotProblem_.empty();
  if (lotFileDamaged_) return kResBadData;
  // Run, such a lot would stand still or save stand-ins over its objects;
  // the fault is the catalogue's, and the lot's file is left as it is.
  if (services_.LotNeedsDamagedObjects(file)) {
    lotProblem_ = "It holds objects the damaged catalogue cannot make.";
    return kResBadData;
  }
  const int status = house_->Load(file, &version);
  imported = file.CountResources(kExportInfoChunk) > 0;
  file.Close();
  if (status != 0)
    lotProblem_ = house_->LoadProblem().empty() ? "Its records do not read whole." : house_->LoadProblem();
  return status;
}

std::string Neighborhood::HouseFileProblem(const std::string& path) {
  // Read as the lot it would become, in the one house while no lot is
  // played; the neighbourhood's view is loaded back after it.
  if (house_ != nullptr && house_->HasWorld() && currentLot_ == 0) {
    int32_t version = 0;
    bool imported = false;
    const int status = LoadHouseFrom(path, version, imported);
    std::string problem = lotProblem_;
    if (status != 0 && problem.empty()) problem = "It holds no lot.";
    ReturnToNeighborhood();
    lotProblem_.clear();
    lotFileDamaged_ = false;
    return problem;
  }
  // Without a house to load into (a tool without the catalogue) the file
  // is read as far as it can be without one.
  if (const std::string kind = NonFileKind(path); !kind.empty()) return "It is " + kind + ", not a lot file.";
  WholeResFile file;
  if (file.Open(path) != 0) return "The file is cut short or is no lot file.";
  std::string problem = file.FindDamage();
  if (problem.empty() && services_.LotNeedsDamagedObjects(file))
    problem = "It holds objects the damaged catalogue cannot make.";
  file.Close();
  return problem;
}

std::string Neighborhood::LotHouseProblem(int32_t lot) {
  if (lot < 1 || lot > kLotCount) return {};
  FixedPath path;
  GetHouseFileName(lot, path);
  // No file at all is an empty lot's, not damage.
  if (NonFileKind(path.c_str()).empty() && !services_.FileExists(path.c_str())) return {};
  return HouseFileProblem(path.c_str());
}

void Neighborhood::SortNearbyLots(int32_t lot) {
  nearbyLots_.clear();
  const auto count = static_cast<int32_t>(lotPositions_.size());
  if (lot < 0 || lot >= count) return;
  const std::pair<int32_t, int32_t> here = lotPositions_[static_cast<size_t>(lot)];
  auto distance = [&](int32_t other) {
    const std::pair<int32_t, int32_t> there = lotPositions_[static_cast<size_t>(other)];
    const int64_t dx = int64_t{there.first} - here.first, dy = int64_t{there.second} - here.second;
    return dx * dx + dy * dy;
  };
  for (int32_t other = 1; other < count; ++other)
    if (other != lot) nearbyLots_.push_back(other);
  std::stable_sort(nearbyLots_.begin(), nearbyLots_.end(),
                   [&](int32_t a, int32_t b) { return distance(a) < distance(b); });
}

int Neighborhood::LoadLot(int32_t lot, int32_t moveIn) {
  if (house_ == nullptr || !house_->HasWorld() || lot < 0 || lot > kLotCount) return -1;
  // A house file that is no file is refused before anything here changes:
  // the lot being played stays as it was, with its family.
  if (!HouseNonFileKind(*this, lot).empty()) {
    FixedPath housePath;
    GetHouseFileName(lot, housePath);
    int32_t version = 0;
    bool imported = false;
    return LoadHouseFrom(housePath.c_str(), version, imported);
  }
  int status = Init();
  if (status != 0) return status;
  // Families nobody belongs to any more go (their lots with them).
  for (size_t i = 0; i < families_.size();) {
    Family* f = families_[i].get();
    if (f->number != 0 && f->GetMemberCount() == 0) {
      f->lot = 0;
      RemoveFamily(f);
      continue;
    }
    ++i;
  }
  if (moveIn > 0 && lot != 0) {
    Family* f = FindFamily(moveIn);
    if (f == nullptr) return -1;
    status = MoveFamilyToLot(*f, lot);
    if (status != 0) return status;
  }

  nearbyLots_.clear();
  Family* none = FindFamily(0);
  house_->SetCurrentFamily(none);
  TuneHouse(*house_);
  int32_t version = 0;
  bool imported = false;
  status = LoadHouseFile(lot, version, imported);
  if (status != 0) return status;

  const std::vector<LotPersonObject> loaded = services_.GetLotPersonObjects();
  currentLot_ = lot;
  Family* family = lot != 0 ? FindFamilyByHouse(lot) : nullptr;
  if (family == nullptr) family = none;
  house_->SetCurrentFamily(family);
  // The tutorial's lot, played, houses family 0's members, the tutorial's
  // household no family list shows; elsewhere family 0 is nobody.
  householdOnLot_ = lot == 0 && !returning_;
  const bool household = family->number != 0 || householdOnLot_;

  if (moveIn > 0 && lot != 0 && family != none) {
    family->houseValue = GetHouseValue();
    family->funds = SaturatedFunds(family->funds, -int64_t{family->houseValue});
  }
  iLotSimulator& sim = house_->Simulator();
  sim.SetGlobal(kSimFamily, static_cast<int16_t>(family->number));
  sim.SetGlobal(kSimLot, static_cast<int16_t>(lot));
  sim.SetGlobal(kSimApplicationSwitch, services_.IsApplicationSwitchOn() ? 1 : 0);
  services_.SetMoney(household ? family->funds : 0);

  if (lot != 0) {
    SortNearbyLots(lot);
  } else {
    services_.PrepareEmptyLot();
  }
  services_.FinishLotLoad(version);

  // A player's character without a family stays only on its own lot.
  for (const LotPersonObject& p : services_.GetLotPersonObjects()) {
    if (!p.userCharacter) continue;
    const Neighbor* n = FindNeighborByGUID(p.guid);
    const int16_t ownFamily = n != nullptr ? n->personData[kPersonDataFamily] : 0;
    const int16_t ownLot = n != nullptr ? n->personData[kPersonDataLot] : 0;
    if (ownFamily == 0 && ownLot != lot) services_.RemoveLotObject(p.object);
  }

  // The family lives here: whoever of it is not on the lot arrives at its
  // entry (a family that just moved in, or members the lot file lacks).
  if (household) {
    memberError_.clear();
    services_.PlaceFamilyMembers(family->Members(), memberError_);
  }
  // Everyone on the lot answers to its neighbour record from here on.
  services_.ForEachLotPerson([this](NeighborhoodPerson& person) { BindPerson(person); });
  std::vector<int16_t> directed;
  for (const int32_t guid : household ? family->Members() : std::vector<int32_t>{})
    if (const Neighbor* n = FindNeighborByGUID(guid)) directed.push_back(n->id);
  services_.SetLotFamily(directed);

  // The neighbourhood view, and the tutorial's lot, get the tutorial's
  // controller while the tutorial is not done.
  const bool tutorialOver = services_.IsApplicationSwitchOn() || settings_[kSettingTutorialState] >= 3;
  if (!tutorialOver && makesTutorialObject_ && (lot == 0 || services_.IsTutorialLot()) && !services_.HasObjectOfGuid(kTutorialControllerGuid))
    services_.CreateObjectOfGuid(kTutorialControllerGuid);

  if (lot != 0 && family->number != 0 && (family->flags & Family::kFlagFirstVisit) != 0) {
    family->flags &= ~Family::kFlagFirstVisit;
    // An hour of the day, whatever the tuning holds.
    services_.StartFirstDay(SaturatedInt<int32_t>(NeighborhoodConstants::Instance().newFamilyStartHour, 0, 23, kNewFamilyStartHour));
    house_->ResetLayoutHistory();
    services_.RunLotEvent("reset lot");
  }

  RecomputeVisitorMarks();

  // Visitors whose family has no lot of its own left with it.
  for (const LotPersonObject& p : loaded) {
    if (p.visitorMark == 0) continue;
    const Neighbor* n = FindNeighborByGUID(p.guid);
    const Family* of = n != nullptr ? FindFamily(n->personData[kPersonDataFamily]) : nullptr;
    if (of != nullptr && of->number != 0 && of->lot == 0) services_.RemoveLotObject(p.object);
  }

  if (imported) services_.RunLotEvent("import lot");
  services_.Broadcast(kCommandLotLoaded, 0);
  return status;
}

void Neighborhood::RecomputeVisitorMarks() {
  const Family* family = house_ != nullptr ? house_->GetCurrentFamily() : nullptr;
  for (const LotPersonObject& p : services_.GetLotPersonObjects()) {
    if (family != nullptr && (family->number != 0 || householdOnLot_) && family->HasMember(p.guid)) {
      services_.SetVisitorMark(p.object, 0);
    } else {
      services_.SetVisitorMark(p.object, p.visitorMark != 0 ? p.visitorMark : 1);
    }
  }
}

int Neighborhood::SaveCurrentLot() {
  if (house_ == nullptr || !house_->HasWorld()) return -1;
  if (Family* family = house_->GetCurrentFamily()) {
    if (family->number != 0 || householdOnLot_) {
      family->funds = services_.GetMoney();
      family->flags &= ~Family::kFlagMoneyHeld;
    } else {
      family->funds = 0;
    }
  }
  FixedPath path;
  GetHouseFileName(currentLot_, path);
  const int status = house_->Save(path.c_str());
  // No character file goes with the save: a person left without a family
  // (by a damaged or mended read as much as by play) keeps his file until
  // the player deletes him in the family bin.
  if (status != 0) return status;
  // A neighbourhood that failed to save is not reported as saved.
  return Save(saveVersion_);
}

int Neighborhood::ReturnToNeighborhood() {
  returning_ = true;
  const int status = LoadLot(0, -1);
  returning_ = false;
  // Refused before anything changed, the lot played stays the one played
  // (a later save goes to its own file).
  if (status != 0 && !HouseNonFileKind(*this, 0).empty()) return status;
  householdOnLot_ = false;
  currentLot_ = 0;
  services_.ResetPatternCatalogues();
  return status;
}

int Neighborhood::EvictLot(int32_t lot, bool clearBuilt) {
  if (currentLot_ != 0 || lot < 1 || lot > kLotCount) return -1;
  Family* living = FindFamilyByHouse(lot);
  if (living == nullptr && !clearBuilt) return -1;
  const int32_t evicted = living != nullptr ? living->number : -1;
  // Every step below reloads the families: they are found again by number.
  auto giveBack = [&] {
    if (Family* e = evicted >= 0 ? FindFamily(evicted) : nullptr) {
      e->lot = lot;
      Save(saveVersion_);
    }
  };
  if (living != nullptr) living->lot = 0;
  int status = Save(saveVersion_);
  if (status != 0) {
    if (living != nullptr) living->lot = lot;
    return status;
  }
  status = LoadLot(lot, -1);
  if (status != 0) {
    giveBack();
    return status;
  }
  Family* e = evicted >= 0 ? FindFamily(evicted) : nullptr;
  if (e != nullptr) {
    e->flags &= ~Family::kFlagMoneyHeld;
    services_.SetMoney(e->funds);
  }
  services_.RunLotEvent("evict lot");
  services_.ClearLotForEviction(clearBuilt);
  if (e != nullptr) e->funds = services_.GetMoney();
  services_.SetMoney(0);
  iLotSimulator& sim = house_->Simulator();
  sim.SetGlobal(kSimTutorial, 0);
  for (int32_t figure = 0; figure < 3; ++figure) sim.SetFigure(figure, 0);
  house_->ResetLayoutHistory();
  if (e != nullptr) {
    e->funds = GetFamilyWorth(*e);
    e->houseValue = 0;
  }
  services_.Broadcast(kCommandLotEvicted, 0);
  if (clearBuilt) {
    // One after another while deletions succeed.
    for (bool deleted = true; deleted;) {
      deleted = false;
      for (auto& n : neighbors_) {
        if (!n || n->personData[kPersonDataLot] != lot) continue;
        deleted = DeleteUserCharacter(n.get()) == 0;
        break;
      }
    }
  }
  services_.LotEvicted(lot);
  status = SaveCurrentLot();
  if (status != 0) giveBack();
  const int back = ReturnToNeighborhood();
  return status != 0 ? status : back;
}

int Neighborhood::SetTutorialState(int32_t n) {
  settings_[kSettingTutorialState] = static_cast<int16_t>(n + 1);
  settings_[kSettingTutorialLot] = 0;
  if (n == 0 && currentLot_ != 0 && house_ != nullptr && house_->HasWorld()) {
    house_->Simulator().SetGlobal(kSimTutorial, 0);
    // The house file keeps the simulator's state too: a later load of the
    // lot must not find it marked as the tutorial's.
    FixedPath housePath;
    GetHouseFileName(currentLot_, housePath);
    IFFResFile2 house;
    int status = house.OpenWithFlags(housePath.c_str(), 0);
    if (status != 0) return status;
    status = house_->Simulator().SaveState(house, 1, saveVersion_);
    const int closed = house.Close();
    if (status != 0) return status;
    if (closed != 0) return closed;
  }
  IFFResFile2 file;
  int status = file.OpenWithFlags(path_.c_str(), iResFile::kOpenCreateMissing);
  if (status != 0) return status;
  NeighborhoodSettingsRecord settings(*this);
  status = ReconObject::SaveToResFile(settings, saveVersion_, file, 1);
  const int closed = file.Close();
  return status != 0 ? status : closed;
}

void Neighborhood::CancelTutorial() {
  services_.RunObjectTree(kTutorialControllerGuid, "cancel tutorial");
  services_.RemoveLiveObjectsOf(kTutorialControllerGuid);
}

}  // namespace tova
