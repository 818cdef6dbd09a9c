/*
 * Keeps a neighbourhood's people and families in memory, read from one resource file by Init and
 * written back by Save. Init reads settings, neighbours and families in that order, then mends
 * some flaws and refuses the file for others; refused_ then makes Save fail. A person sits in slot
 * id - 1 of neighbors_, while one whose definition is not found waits in missingNeighbors_ under
 * the same slot number. Membership is stored twice, in the family's member list and in the
 * person's family word, and the two must change together.
 */
#include "gamedata/Neighborhood.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "framework/SaturatedInt.h"
#include "gamedata/FileKind.h"
#include "gamedata/House.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodRecords.h"
#include "gamedata/SaturatedFunds.h"
#include "gamedata/WholeResFile.h"
#include "platform/FileSystem.h"
#include "resfile/IFFResFile2.h"
#include "resfile/PathHelpers.h"
#include "resfile/ReconObject.h"
#include "resfile/ReconStream.h"
#include "platform/FileDoor.h"

namespace tova {
namespace {

constexpr const char* kTempFileName = "NTemp.iff";
constexpr const char* kSwapFileName = "TEMP";
constexpr const char* kCharactersFolder = "Characters/";

using SettingsRecord = NeighborhoodSettingsRecord;
using NeighborsRecord = NeighborhoodNeighborsRecord;

}  // namespace

std::string NewerRecord(const std::string& whose, int32_t version, int32_t known) {
  return whose + " record is of version " + std::to_string(version) + ", newer than this game reads (" +
         std::to_string(known) + "): it was saved by a newer game.";
}

// Called after a neighbours load has failed. The refused record is still in its slot with the
// version it read, since Reconstitute stores that before it fails. An empty answer means the load
// failed for some other reason.
std::string Neighborhood::NewerNeighbor() const {
  for (const auto& n : neighbors_) {
    if (!n) continue;
    if (n->ReadRecordVersion() > Neighbor::kRecordVersion)
      return NewerRecord("A person's (neighbour " + std::to_string(n->id) + ")", n->ReadRecordVersion(),
                         Neighbor::kRecordVersion);
    if (n->personDataVersion > Neighbor::kPersonDataVersion)
      return NewerRecord("A person's (neighbour " + std::to_string(n->id) + ") data", n->personDataVersion,
                         Neighbor::kPersonDataVersion);
  }
  return "";
}

Neighborhood::Neighborhood(NeighborhoodServices& services) : services_(services) {}
Neighborhood::~Neighborhood() = default;

void Neighborhood::GetDirectory(FixedString& out) const { GetDirectoryOfPath(path_.c_str(), out); }

void Neighborhood::GetHouseFileName(int32_t lot, FixedString& out) const {
  GetDirectory(out);
  char name[32];
  std::snprintf(name, sizeof name, "Houses/House%02d.iff", static_cast<int>(lot));
  out.Append(name);
}

bool Neighborhood::ReadLotPositions(const std::string& path) {
  std::string text;
  if (!platform::ReadWholeFile(path, text)) return false;
  std::istringstream in(text);
  lotPositions_.clear();
  // Line n places lot n: a line that is not two integers ends the list
  // there, so no later lot takes a neighbour's position.
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::istringstream fields(line);
    int32_t x = 0, y = 0;
    std::string rest;
    // "120 45" is taken; "120" and "120 45 7" end the reading with false, and the positions from
    // the lines before stay in the list. A blank line takes no place in the count.
    if (!(fields >> x >> y) || (fields >> rest)) return false;
    lotPositions_.emplace_back(x, y);
  }
  return true;
}

// Empties what a load fills but leaves the settings, the path and refused_ alone; Init sets
// refused_ itself after each call.
void Neighborhood::Clear() {
  neighbors_.clear();
  missingNeighbors_.clear();
  families_.clear();
  missingCharacters_.clear();
  damagedCharacters_.clear();
  loadProblem_.clear();
  mends_.clear();
  keptCopy_.clear();
  characterMends_.clear();
}

void Neighborhood::ReconstituteSettings(ReconStream& s, int32_t version) {
  if (version >= kFirstFullSettingsVersion) {
    s.SerializeShorts(settings_, kSettingCount);
  } else {
    // An older chunk holds just the first setting; the others keep the values they had in memory.
    s.SerializeShorts(settings_, 1);
  }
}

void Neighborhood::ReconstituteNeighbors(ReconStream& s, int32_t version) {
  // Written with the neighbours whose character file is missing in their
  // slots, as they were read.
  const bool withMissing = !s.IsReading() && !missingNeighbors_.empty() && missingNeighbors_.begin()->second;
  if (withMissing) {
    // Empty slots at the end may have been dropped, so the list can be shorter than the highest
    // missing slot: with 3 slots and a missing person in slot 5 it grows to 6 before the swap.
    neighbors_.resize(std::max(neighbors_.size(), missingNeighbors_.rbegin()->first + 1));
    for (auto& [slot, neighbor] : missingNeighbors_) std::swap(neighbors_[slot], neighbor);
    TransferNeighbors(s, version);
    // The second swap takes them out of play again. Without it they would be found as ordinary
    // neighbours after a save.
    for (auto& [slot, neighbor] : missingNeighbors_) std::swap(neighbors_[slot], neighbor);
    while (!neighbors_.empty() && !neighbors_.back()) neighbors_.pop_back();
    return;
  }
  TransferNeighbors(s, version);
}

// Reads and writes with the same calls: a slot count, then for each slot a presence word and,
// where that is 1, the record. Empty slots are written too, since a person's position gives the id
// that relationships refer to.
void Neighborhood::TransferNeighbors(ReconStream& s, int32_t version) {
  auto count = static_cast<int32_t>(neighbors_.size());
  s.SerializeLongs(&count, 1);
  if (s.IsReading()) {
    // Every slot holds at least its presence word.
    if (!s.CheckCount(count, 4) || count > 0x7FFF) {
      // Ids are 16-bit and one above the slot, so 0x7FFF slots end at id 32767. The test comes
      // before the resize, which a damaged count could otherwise make huge.
      s.Fail();
      return;
    }
    neighbors_.clear();
    neighbors_.resize(static_cast<size_t>(count));
  }
  for (int32_t i = 0; i < count; ++i) {
    auto& slot = neighbors_[static_cast<size_t>(i)];
    int32_t present = slot ? 1 : 0;
    s.SerializeLongs(&present, 1);
    if (s.Failed()) return;
    if (present == 0) continue;
    if (present != 1) {
      s.Fail();
      return;
    }
    if (s.IsReading()) slot = std::make_unique<Neighbor>();
    slot->Reconstitute(s, version);
    // The id is the slot; a stored id that disagrees cannot be trusted.
    slot->id = static_cast<int16_t>(i + 1);
    // Tested after the id is set, so that a record refused for its version can be named by its
    // slot in NewerNeighbor.
    if (s.Failed()) return;
  }
}

// Reads the settings, the neighbours and the two type records; ReadFamilies reads the families
// afterwards. The answer kResNotFound means a new, empty file, which Init accepts as a
// neighbourhood with nobody in it yet. On a refusal, problem gets a sentence saying why.
int Neighborhood::ReadFile(iResFile& file, std::string& problem) {
  SettingsRecord settings(*this);
  int32_t version = 0;
  int status = ReconObject::LoadFromResFile(settings, file, 1, &version);
  if (status != kResNotFound && version > saveVersion_) {
    problem = NewerRecord("Its settings", version, saveVersion_);
    return kResBadData;
  }
  FixedPath folder;
  GetDirectory(folder);
  // Registered before the neighbours are looked up by FindPersonDefinition, and before the return
  // for a new file, since Init goes on to list the person definitions in that case as well.
  services_.RegisterCharacterFolder(std::string(folder.c_str()) + kCharactersFolder);
  // Only a file made anew holds no settings: in one that holds other
  // records they were lost, and what is left cannot be read rightly.
  if (status == kResNotFound && file.CountTypes() > 0) {
    problem = "Its settings record ('NGBH' 1) is missing.";
    return kResBadData;
  }
  if (status == kResNotFound) return kResNotFound;
  if (status != 0) {
    problem = "Its settings record does not read whole.";
    return status;
  }

  NeighborsRecord neighbors(*this);
  status = ReconObject::LoadFromResFile(neighbors, file, 1, &version);
  if (status != kResNotFound && version > saveVersion_) {
    problem = NewerRecord("Its neighbours", version, saveVersion_);
    return kResBadData;
  }
  if (status != 0 && status != kResNotFound) {
    problem = NewerNeighbor();
    if (problem.empty()) problem = "Its neighbours record does not read whole.";
    return status;
  }
  // Every save writes the neighbours with the settings: without them every
  // family would read as nobody's.
  if (status == kResNotFound) {
    problem = "Its neighbours record ('NBRS' 1) is missing.";
    return kResBadData;
  }
  for (auto& slot : neighbors_) {
    if (!slot) continue;
    auto definition = services_.FindPersonDefinition(slot->guid);
    if (!definition) {
      // Out of play until the player puts the file back or saves without
      // him: nothing of him is written out meanwhile.
      const auto at = static_cast<size_t>(&slot - neighbors_.data());
      // The slot is left empty, not erased: removing it would shift everyone behind it and change
      // their ids. AddNeighbor and RenumberNeighbor pass over slots held in missingNeighbors_, so
      // the place stays free for the person's return.
      missingNeighbors_[at] = std::move(slot);
      continue;
    }
    if (slot->ReadRecordVersion() < 2 && slot->name.Length() == 0) slot->name.Assign(definition->name.c_str());
  }
  TellMissingCharacters();
  status = services_.ReadObjectTypeTable(file);
  if (status != 0 && status != kResNotFound) {
    problem = "Its object type table does not read whole.";
    return status;
  }
  // A file from before the values were kept starts them at 0.
  status = services_.ReadTypeAttributes(file);
  if (status != 0 && status != kResNotFound) problem = "Its type attributes record does not read whole.";
  return status == kResNotFound ? 0 : status;
}

// Pairs the files reported as damaged with the people who have no definition. Each match by GUID
// is taken off the missing list, so that those left at the end, with no damaged file to explain
// them, go into missingCharacters_. It must run after ReadFile has filled missingNeighbors_.
void Neighborhood::TellMissingCharacters() {
  std::vector<const Neighbor*> missing;
  // The template person is the catalogue's own object, not a file of the
  // player's: the catalogue's box tells its object file as damaged.
  for (const auto& [slot, neighbor] : missingNeighbors_)
    if (neighbor->guid != kTemplateCharacterGuid) missing.push_back(neighbor.get());
  auto take = [&](int32_t guid) -> std::string {
    const auto it = std::find_if(missing.begin(), missing.end(), [&](const Neighbor* n) { return n->guid == guid; });
    if (it == missing.end()) return {};
    std::string name = (*it)->name.c_str();
    missing.erase(it);
    return name;
  };
  std::vector<DamagedCharacterInfo> files = services_.ListDamagedCharacterFiles();
  std::vector<DamagedCharacterInfo*> unnamed;
  for (DamagedCharacterInfo& file : files) {
    std::string names;
    for (int32_t guid : file.guids) {
      const std::string name = take(guid);
      if (!name.empty()) names += (names.empty() ? "" : " and ") + name;
    }
    if (names.empty()) unnamed.push_back(&file);
    damagedCharacters_.push_back({names, file.path, file.problem});
  }
  // A file cut before its records says nobody's name; when one such file
  // and one missing person are left, the file was that person's.
  if (unnamed.size() == 1 && missing.size() == 1) {
    for (DamagedCharacter& damaged : damagedCharacters_)
      if (damaged.path == unnamed.front()->path) damaged.name = missing.front()->name.c_str();
    missing.clear();
  }
  for (const Neighbor* n : missing) {
    missingCharacters_ += n->name.c_str();
    missingCharacters_ += ", ";
  }
}

// Returns 0 when the neighbourhood is ready. The order matters: families are mended against the
// loaded neighbours, people the services know but the file does not are added next, and the family
// words are rebuilt last, from the final lists and people.
int Neighborhood::Init() {
  NeighborhoodConstants::Instance().EnsureLoaded();
  Clear();
  refused_ = false;
  // A pipe, device or folder in the file's place is never opened (a pipe
  // would hold the start for ever) nor taken for a missing file.
  if (const std::string kind = NonFileKind(path_.c_str()); !kind.empty()) {
    refused_ = true;
    loadProblem_ = "It is " + kind + ", not a file.";
    return kResBadHeader;
  }
  // Asked before the open, which creates a missing file and would make the answer yes each time.
  const bool existed = services_.FileExists(path_.c_str());
  WholeResFile file;
  int status = file.OpenWithFlags(path_.c_str(), iResFile::kOpenCreateMissing);
  if (status != 0) {
    // A file that is there but does not open is the player's: refused, and
    // never made afresh over.
    refused_ = existed;
    if (existed) loadProblem_ = status == kResBadHeader ? "It is not a neighbourhood file." : "It could not be opened.";
    return status;
  }
  std::string problem = file.FindDamage();
  if (problem.empty()) status = ReadFile(file, problem);
  if (status == kResNotFound) status = 0;
  if (status == 0 && problem.empty()) problem = ReadFamilies(file);
  file.Close();
  // FindDamage and ReadFamilies report by text alone; this turns their text into a failing status.
  if (!problem.empty() && status == 0) status = kResBadData;
  if (status != 0) {
    // A damaged file is refused whole; nothing half-read stays behind, and
    // nothing is saved over it.
    Clear();
    loadProblem_ = problem.empty() ? "It could not be read." : problem;
    refused_ = true;
    return status;
  }
  MendFamilies();
  MendPersonData(true);
  // Family 0 is absent here when the file held no family records at all, since ReadFamilies
  // refuses a file that has others but not this one.
  if (FindFamily(0) == nullptr) {
    auto family = std::make_unique<Family>(0);
    family->SetName("Default");
    families_.push_back(std::move(family));
  }
  SortFamilies();
  for (const PersonDefinitionInfo& definition : services_.ListPersonDefinitions())
    if (FindNeighborByGUID(definition.guid) == nullptr) AddNeighbor(definition);
  MendCharacterAges();
  RebuildFamilyNumbers();
  return 0;
}

// Returns an empty string when the families are read, or the reason the whole file is refused. A
// first pass collects the numbers and finds duplicates before a family is loaded. A name or
// history that does not read is noted in mends_ instead and does not stop the load.
std::string Neighborhood::ReadFamilies(iResFile& file) {
  const int count = file.CountResources(kFamilyChunk);
  std::vector<ResId> ids;
  for (int i = 1; i <= count; ++i) {
    MemHandle h = file.GetIndexedResource(kFamilyChunk, i, nullptr);
    ResId id = -1;
    if (h) {
      file.GetId(h, id);
      file.ReleaseResource(h);
    }
    if (id < 0) return "Family record " + std::to_string(i) + " does not read.";
    // Two records under one number would be read as one family and the
    // other's lot and members lost at the next save.
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
      return "Two families carry the number " + std::to_string(id) + ".";
    ids.push_back(id);
  }
  // One save writes every family at one version: a record of another
  // version beside them was not written by a save.
  int32_t firstVersion = -1;
  ResId firstId = 0;
  for (ResId id : ids) {
    auto family = std::make_unique<Family>();
    int32_t version = 0;
    const std::string whose = "Family " + std::to_string(id) + "'s";
    if (!family->Load(file, id, 0, &version)) {
      if (version > Family::kRecordVersion) return NewerRecord(whose, version, Family::kRecordVersion);
      return whose + " record does not read whole.";
    }
    if (firstVersion < 0) {
      firstVersion = version;
      firstId = id;
    } else if (version != firstVersion) {
      return whose + " record is of version " + std::to_string(version) + ", family " + std::to_string(firstId) +
             "'s of version " + std::to_string(firstVersion) + ": one of them is damaged.";
    }
    // A newer game's history would be saved back empty: the file is its.
    const int32_t historyVersion = family->StoredHistoryVersion();
    if (historyVersion > FamilyHistory::kRecordVersion)
      return NewerRecord(whose + " history", historyVersion, FamilyHistory::kRecordVersion);
    if (!family->NameRead()) {
      // Nameless, the family would show and be saved as "The  family".
      const std::string name = "Family " + std::to_string(id);
      mends_.push_back(whose + " name record does not read whole: it is named \"" + name + "\".");
      family->SetName(name.c_str());
    }
    if (!family->StoredHistoryReads()) {
      mends_.push_back(whose + " history record does not read whole: the history begins again empty.");
      family->GetHistory();
    }
    // MendFamilies uses the lot as an index into a table of kLotCount + 1 places, so a number
    // outside the range must not get past here.
    if (family->lot < 0 || family->lot > kLotCount)
      return "Family " + std::to_string(id) + " is on lot " + std::to_string(family->lot) + ", outside 0-" +
             std::to_string(kLotCount) + ".";
    families_.push_back(std::move(family));
  }
  // Every save writes family 0 (the tutorial's household) beside the
  // others: without it, one was lost with its record.
  if (!ids.empty() && std::find(ids.begin(), ids.end(), 0) == ids.end())
    return "Family 0's record ('FAMI' 0) is missing.";
  // Every person's own family number names a family of the file: one that
  // is not there was lost with its record.
  auto unheld = [this](const Neighbor* n) -> std::string {
    const int16_t number = n != nullptr ? n->personData[kPersonDataFamily] : 0;
    if (number == 0 || FindFamily(number) != nullptr) return {};
    const std::string name = n->name.Length() != 0 ? n->name.c_str() : "Neighbour " + std::to_string(n->id);
    return name + " belongs to family " + std::to_string(number) + ", which the file does not hold.";
  };
  for (const auto& n : neighbors_)
    if (std::string problem = unheld(n.get()); !problem.empty()) return problem;
  for (const auto& [slot, n] : missingNeighbors_)
    if (std::string problem = unheld(n.get()); !problem.empty()) return problem;
  return "";
}

namespace {

std::string FamilyText(const Family& family) {
  std::string text = "family " + std::to_string(family.number);
  if (*family.GetName() != '\0') text += " (" + std::string(family.GetName()) + ")";
  return text;
}

// The cast makes a negative GUID print as its eight hex digits: -1 becomes 0xFFFFFFFF.
std::string GuidText(int32_t guid) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(guid));
  return text;
}

}  // namespace

// Returns the family number stored in the lot's house file. A file that is absent, does not open
// or does not read gives -1, a number ReadFamilies refuses, so in MendFamilies the first family
// then keeps the lot.
int32_t Neighborhood::LotFileFamily(int32_t lot) const {
  FixedPath path;
  GetHouseFileName(lot, path);
  if (!services_.FileExists(path.c_str())) return -1;
  IFFResFile2 file;
  LotFigures figures;
  if (file.Open(path.c_str()) != 0) return -1;
  const bool read = ReadLotFigures(file, figures);
  file.Close();
  return read ? figures.family : -1;
}

int32_t Neighborhood::LotFileValue(int32_t lot) const {
  FixedPath path;
  GetHouseFileName(lot, path);
  if (!services_.FileExists(path.c_str())) return 0;
  IFFResFile2 file;
  LotFigures figures;
  if (file.Open(path.c_str()) != 0) return 0;
  const bool read = ReadLotFigures(file, figures);
  file.Close();
  return read ? figures.value : 0;
}

// Settles double claims on lots and people and notes each change in mends_, which makes Save keep
// a copy of the old file first. It needs neighbors_ filled. The people's family words are left for
// RebuildFamilyNumbers.
void Neighborhood::MendFamilies() {
  // In the file's order; of two families on one lot, the one the lot's
  // own file names keeps it, else the first.
  std::vector<Family*> order;
  for (auto& f : families_) order.push_back(f.get());
  std::vector<Family*> onLot(kLotCount + 1, nullptr);
  std::vector<std::pair<int32_t, Family*>> memberOf;
  for (Family* family : order) {
    if (family->lot != 0) {
      // A reference, so the assignments below update the table. With families 3 and 7 on lot 5 and
      // a house file naming 7, family 3 leaves and 7 takes the place; with any other answer 7
      // leaves.
      Family*& there = onLot[static_cast<size_t>(family->lot)];
      if (there != nullptr) {
        const int32_t lot = family->lot;
        Family* leaves = LotFileFamily(lot) == family->number ? there : family;
        mends_.push_back("Lot " + std::to_string(lot) + " held both " + FamilyText(*there) + " and " +
                         FamilyText(*family) + ": " + FamilyText(*leaves) + " now has no lot.");
        leaves->lot = 0;
        there = leaves == there ? family : there;
      } else {
        there = family;
      }
    }
    // A copy of the list, since RemoveMember changes the family's own while this loop runs.
    const std::vector<int32_t> members = family->Members();
    for (int32_t guid : members) {
      const Neighbor* person = FindNeighborByGUID(guid);
      // A member whose character file is missing stays one; the missing
      // files' box names him.
      if (person == nullptr && IsMissingCharacter(guid)) continue;
      if (person == nullptr) {
        mends_.push_back("A member of " + FamilyText(*family) + " is nobody in the neighbourhood (" + GuidText(guid) +
                         "): taken out of the family.");
        family->RemoveMember(guid);
        continue;
      }
      const auto first = std::find_if(memberOf.begin(), memberOf.end(), [&](const auto& m) { return m.first == guid; });
      if (first != memberOf.end()) {
        mends_.push_back(std::string(person->name.c_str()) + " was a member of both " + FamilyText(*first->second) +
                         " and " + FamilyText(*family) + ": now only of " + FamilyText(*first->second) + ".");
        family->RemoveMember(guid);
        continue;
      }
      memberOf.emplace_back(guid, family);
    }
    if (!members.empty() && family->GetMemberCount() == 0 && family->number != 0)
      mends_.push_back("That leaves " + FamilyText(*family) + " with no members: it leaves the neighbourhood.");
  }
}

// With hold, a value off its scale is changed and told; without it, the text is noted and the
// value stays. A trait of 1200 is held to 1000 and one of -5 to 0. The text is built before the
// old value is overwritten.
void Neighborhood::MendPersonData(bool hold) {
  // Personality traits and skills are points on a scale of 0 to 1000.
  static const std::pair<int32_t, const char*> kScaled[] = {
      {7, "neat"},     {6, "outgoing"}, {3, "active"},   {5, "playful"},  {2, "nice"},     {10, "cooking"},
      {12, "mechanical"}, {11, "charisma"}, {17, "body"}, {18, "logic"},   {15, "creativity"}};
  for (auto& n : neighbors_) {
    // The listed words and the age word are all kept from version 1, so testing one of them
    // suffices: data at version 0 holds none of them and is passed over.
    if (!n || n->personDataVersion < Neighbor::KeptFromVersion(kScaled[0].first)) continue;
    auto tell = [&](const char* what, int16_t& value, int16_t held, const char* scale) {
      const std::string text =
          std::string(n->name.c_str()) + "'s " + what + " was " + std::to_string(value) + ", " + scale;
      mends_.push_back(hold ? text + ": held to " + std::to_string(held) + "." : text + ".");
      if (hold) value = held;
    };
    for (const auto& [word, what] : kScaled) {
      int16_t& value = n->personData[word];
      const int16_t held = std::clamp<int16_t>(value, 0, 1000);
      if (held != value) tell(what, value, held, "outside 0-1000");
    }
    // An age counts years: none is below 0 (0 is a person whose age was
    // never set, 1-17 a child).
    int16_t& age = n->personData[kPersonDataAge];
    if (age < 0) tell("age", age, 0, "below 0 years");
  }
}

// Checks the age text of each person's character file. "70000" is more than the 16-bit word holds
// and becomes 32767, and "-5" becomes 0. The notes go into characterMends_, not mends_, so they do
// not make Save keep a copy.
void Neighborhood::MendCharacterAges() {
  for (const auto& n : neighbors_) {
    if (!n) continue;
    const std::optional<PersonDefinitionInfo> definition = services_.FindPersonDefinition(n->guid);
    const std::string text = definition ? services_.CharacterAgeText(n->guid) : std::string();
    if (text.empty()) continue;
    int64_t years = 0;
    // A number beyond 64 bits leaves years at 0, so the sign is taken from the text and the 64-bit
    // limit used instead.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), years);
    // Text that is no number is left to the reader, which keeps the age
    // word as it was; only a number off the word's scale is held.
    if (error == std::errc::result_out_of_range) years = text[0] == '-' ? INT64_MIN : INT64_MAX;
    else if (error != std::errc() || end != text.data() + text.size()) continue;
    // An age counts years (0 for one never set) in a 16-bit word.
    const int16_t held = static_cast<int16_t>(std::clamp<int64_t>(years, 0, INT16_MAX));
    if (held == years) continue;
    const std::string file = definition->characterFile.empty()
                                 ? std::string("the character file")
                                 : std::filesystem::path(definition->characterFile).filename().string();
    characterMends_.push_back(std::string(n->name.c_str()) + "'s age in " + file + " was " + text + ", " +
                              (years < 0 ? "below 0 years" : "above " + std::to_string(INT16_MAX) + " years") +
                              ": held to " + std::to_string(held) + ".");
    services_.HoldCharacterAge(n->guid, held);
  }
}

// The highest sort key comes first, and of two equal keys the higher number. NewFamily takes one
// more than the highest key, which puts a new family at the head.
void Neighborhood::SortFamilies() {
  std::stable_sort(families_.begin(), families_.end(), [](const auto& a, const auto& b) {
    if (a->sortKey != b->sortKey) return a->sortKey > b->sortKey;
    return a->number > b->number;
  });
}

// Derives each person's family word from the member lists. The words are set to 0 first, so
// someone no list names any more ends without a family. People in missingNeighbors_ are not
// touched and keep the word as read.
void Neighborhood::RebuildFamilyNumbers() {
  for (auto& n : neighbors_)
    if (n) n->personData[kPersonDataFamily] = 0;
  for (auto& family : families_) {
    for (int32_t guid : family->Members())
      if (Neighbor* n = FindNeighborByGUID(guid)) n->personData[kPersonDataFamily] = static_cast<int16_t>(family->number);
  }
}

// The services' figures serve while there is no house with a world; otherwise the live simulator's
// replace them. They are taken in the order 1, 2, 0 because LotValue scales its second argument
// alone.
int32_t Neighborhood::GetHouseValue() {
  LotValueFigures f = services_.GetLotFigures();
  if (house_ != nullptr && house_->HasWorld()) {
    const iLotSimulator& sim = house_->Simulator();
    f = {sim.GetFigure(1), sim.GetFigure(2), sim.GetFigure(0)};
  }
  return LotValue(f.a, f.b, f.c);
}

// With a = 500, b = 1000, c = 200 and a multiplier of 0.7 the value is 500 + 200 + 700 = 1400.
int32_t Neighborhood::LotValue(int32_t a, int32_t b, int32_t c) {
  // In single precision, as the tuning value is kept: 1000 x 0.7 is 700.
  const float architecture = static_cast<float>(b) * NeighborhoodConstants::Instance().architectureValueMultiplier;
  // The figures come from files: the sum is taken in 64 bits and held to
  // what a value can show.
  return SaturatedFunds(SaturatedInt<int32_t>(architecture), int64_t{a} + c);
}

// Stops at the first record that fails and returns its status. Writing also changes the families:
// the one on the current lot gets a fresh house value, and those marked changed have their friends
// counted, both before the family is saved.
int Neighborhood::WriteFile(iResFile& file, int32_t version) {
  SettingsRecord settings(*this);
  int status = ReconObject::SaveToResFile(settings, version, file, 1);
  if (status != 0) return status;
  NeighborsRecord neighbors(*this);
  status = ReconObject::SaveToResFile(neighbors, version, file, 1);
  if (status != 0) return status;
  for (auto& family : families_) {
    if (currentLot_ != 0 && family->lot == currentLot_) family->houseValue = GetHouseValue();
    if (family->changed) CountFamilyFriends(*family, services_.GetFriendshipThreshold());
    if (!family->Save(file)) return file.GetError() != 0 ? file.GetError() : kResBadData;
  }
  status = services_.WriteObjectTypeTable(file);
  if (status != 0) return status;
  return services_.WriteTypeAttributes(file);
}

// Makes the copy once: when keptCopy_ has a name, later saves return it and leave the first copy
// as it is. An empty answer means no copy was made, and Save then gives up.
std::string Neighborhood::KeepCopyBeforeMending() {
  if (!keptCopy_.empty() || !NonFileKind(path_.c_str()).empty()) return keptCopy_;
  const std::string from = platform::ResolvePath(path_.c_str());
  const std::string aside = DamagedCopyName(from);
  if (platform::CopyFile(from, aside, true))
    keptCopy_ = std::filesystem::path(aside).filename().string();
  return keptCopy_;
}

int Neighborhood::Save(int32_t version) {
  // What a refused file left in memory is not the player's neighbourhood.
  if (refused_) return kResBadData;
  // A mended neighbourhood never takes the place of the file it was read
  // from before that file is kept.
  if (!mends_.empty() && services_.FileExists(path_.c_str()) && KeepCopyBeforeMending().empty()) return kResBadData;
  FixedPath temp;
  GetDirectory(temp);
  temp.Append(kTempFileName);
  // A temporary file left by an interrupted save would bring back the
  // chunks of families deleted since: always start from an empty one.
  if (services_.FileExists(temp.c_str())) services_.DeleteFile(temp.c_str());
  IFFResFile2 file;
  int status = file.OpenWithFlags(temp.c_str(), iResFile::kOpenCreateMissing);
  if (status != 0) return status;
  // Must come before WriteFile, which writes settings_ as its first record.
  if (services_.IsTutorialLot()) settings_[kSettingTutorialLot] = static_cast<int16_t>(currentLot_);
  status = WriteFile(file, version);
  // Closed even after a failed write, before the file is deleted or moved. An error from closing
  // counts when the writing went well, so a file that did not finish does not replace the old one.
  const int closed = file.Close();
  if (status == 0) status = closed;
  if (status != 0) {
    services_.DeleteFile(temp.c_str());
    return status;
  }
  // The old file stays whole until the new one takes its place.
  return services_.ReplaceFile(temp.c_str(), path_.c_str()) ? 0 : -1;
}

// A lot held by another family gives -1 and changes nothing. Moving a family to the lot it already
// has succeeds and sets the first-visit flag again. Lot 0, which means no lot, is refused here.
int Neighborhood::MoveFamilyToLot(Family& family, int32_t lot) {
  if (lot < 1 || lot > kLotCount) return -1;
  Family* there = FindFamilyByHouse(lot);
  if (there != nullptr && there != &family) return -1;
  family.lot = lot;
  family.flags |= Family::kFlagFirstVisit;
  return 0;
}

// Exchanges the two house files by way of a third name, then the families' lots, then saves. If
// the second move fails, one move back restores the start; if the third fails, two are needed, in
// reverse order. No family is touched until the files have moved.
int Neighborhood::SwapLots(int32_t a, int32_t b, FixedString& message) {
  message.Clear();
  FixedPath fileA, fileB, temp;
  GetHouseFileName(a, fileA);
  GetHouseFileName(b, fileB);
  GetDirectory(temp);
  temp.Append(kSwapFileName);
  const std::string pa = fileA.c_str(), pb = fileB.c_str(), pt = temp.c_str();
  bool moved = false;
  if (services_.MoveFile(pa, pt)) {
    if (services_.MoveFile(pb, pa)) {
      if (services_.MoveFile(pt, pb)) {
        moved = true;
      } else {
        // Put both files back where they were.
        services_.MoveFile(pa, pb);
        services_.MoveFile(pt, pa);
      }
    } else {
      services_.MoveFile(pt, pa);
    }
  }
  if (!moved) {
    message.Assign("Couldn't move house files.");
    return -1;
  }
  // Both are looked up before either lot changes: once the first family had lot b, a search for b
  // could return it instead of the second.
  Family* onA = FindFamilyByHouse(a);
  Family* onB = FindFamilyByHouse(b);
  if (onA) onA->lot = b;
  if (onB) onB->lot = a;
  const int status = Save(saveVersion_);
  if (status != 0) {
    message.Assign("Error saving neighborhood, ");
    message.AppendInt(status);
    message.Append(".");
  }
  return status;
}

// Takes the lowest free number from 1 up, leaving 0 to the default family: with 1, 2 and 4 in use
// the new one is 3. Returns null when the numbers run out.
Family* Neighborhood::NewFamily() {
  int32_t number = 1;
  while (number <= kHighestFamilyNumber && FindFamily(number) != nullptr) ++number;
  if (number > kHighestFamilyNumber) return nullptr;
  int32_t highest = -1;
  for (auto& f : families_) highest = std::max(highest, f->sortKey);
  auto family = std::make_unique<Family>(number);
  family->sortKey = highest + 1;
  // The tuning is a float: one past the funds' range starts the family at
  // that end.
  family->funds = SaturatedInt<int32_t>(NeighborhoodConstants::Instance().moneyForNewFamily, kNewFamilyMoney);
  Family* added = family.get();
  families_.push_back(std::move(family));
  SortFamilies();
  return added;
}

// Refuses null, family 0, a family still on a lot and a pointer that is not in the list. The
// former members stay as neighbours, and the rebuild at the end sets their family word to 0.
int Neighborhood::RemoveFamily(Family* family) {
  if (family == nullptr || family->number == 0 || family->lot != 0) return -1;
  auto it = std::find_if(families_.begin(), families_.end(), [&](const auto& f) { return f.get() == family; });
  if (it == families_.end()) return -1;
  // Copied because erase destroys the family, and the broadcast still needs the number.
  const int32_t number = family->number;
  families_.erase(it);
  services_.Broadcast(kCommandFamilyRemoved, number);
  RebuildFamilyNumbers();
  return 0;
}

Family* Neighborhood::FindFamily(int32_t number) const {
  for (auto& f : families_)
    if (f->number == number) return f.get();
  return nullptr;
}

// Families without a lot share lot 0, so a search for 0 returns the first of those. That is why
// currentLot_ is tested for 0 before it is passed in.
Family* Neighborhood::FindFamilyByHouse(int32_t lot) const {
  for (auto& f : families_)
    if (f->lot == lot) return f.get();
  return nullptr;
}

Family* Neighborhood::GetLotHousehold() const {
  if (currentLot_ != 0) return FindFamilyByHouse(currentLot_);
  Family* household = householdOnLot_ ? FindFamily(0) : nullptr;
  return household != nullptr && household->GetMemberCount() > 0 ? household : nullptr;
}

// Changes the member list and the person's family word together and then broadcasts, so listeners
// find both in step. Marking the family changed makes the next save or statistics row count its
// friends again.
int Neighborhood::AddToFamily(Neighbor& neighbor, Family& family) {
  // One family at a time: a person already in one must leave it first.
  if (family.HasMember(neighbor.guid) || neighbor.personData[kPersonDataFamily] != 0) return -1;
  family.AddMember(neighbor.guid);
  neighbor.personData[kPersonDataFamily] = static_cast<int16_t>(family.number);
  neighbor.personData[kPersonDataLot] = 0;
  neighbor.changed = 1;
  family.flags &= ~Family::kFlagMoneyHeld;
  family.changed = true;
  services_.Broadcast(kCommandMembershipChanged, family.number);
  return 0;
}

// Searches the member lists and not the person's family word, so it works even where the word is
// out of step. The answer -1 means no family lists the person.
int Neighborhood::RemoveFromFamily(Neighbor& neighbor) {
  Family* family = nullptr;
  for (auto& f : families_)
    if (f->HasMember(neighbor.guid)) family = f.get();
  if (family == nullptr) return -1;
  family->RemoveMember(neighbor.guid);
  neighbor.personData[kPersonDataFamily] = 0;
  neighbor.changed = 1;
  family->flags &= ~Family::kFlagMoneyHeld;
  family->changed = true;
  services_.Broadcast(kCommandMembershipChanged, family->number);
  return 0;
}

int32_t Neighborhood::GetFamilyWorth(const Family& family) {
  // Funds and house value come from files too.
  return (currentLot_ != 0 && family.lot == currentLot_) ? SaturatedFunds(services_.GetMoney(), GetHouseValue())
                                                         : SaturatedFunds(family.funds, family.houseValue);
}

// Counts outsiders who belong to a family and share a friendship with at least one member. Both
// directions must reach the threshold: at 50, a score of 60 one way and 40 back does not count.
// The break keeps an outsider with two such friends from counting twice.
int32_t Neighborhood::CountFamilyFriends(Family& family, int32_t threshold) {
  int32_t count = 0;
  for (auto& other : neighbors_) {
    if (!other || family.HasMember(other->guid) || other->personData[kPersonDataFamily] == 0) continue;
    for (int32_t guid : family.Members()) {
      Neighbor* member = FindNeighborByGUID(guid);
      if (member == nullptr) continue;
      if (member->relationships.GetSize(other->id) > 0 && other->relationships.GetSize(member->id) > 0 &&
          member->relationships.GetValue(other->id, 0) >= threshold &&
          other->relationships.GetValue(member->id, 0) >= threshold) {
        ++count;
        break;
      }
    }
  }
  // A person out of play takes his friendships with him: the count kept
  // for the family stays as read until he is back, or it would be saved a
  // friend short.
  if (!missingNeighbors_.empty()) return count;
  family.friendCount = count;
  family.changed = false;
  return count;
}

Neighbor* Neighborhood::GetNeighbor(int32_t id) const {
  if (id < 1 || id > static_cast<int32_t>(neighbors_.size())) return nullptr;
  return neighbors_[static_cast<size_t>(id - 1)].get();
}

Neighbor* Neighborhood::FindNeighborByGUID(int32_t guid) const {
  for (auto& n : neighbors_)
    if (n && n->guid == guid) return n.get();
  return nullptr;
}

// Walks the people in use: start with 0, pass each answer back in, and stop when 0 returns. Empty
// slots are skipped, so a gap does not end the walk.
int32_t Neighborhood::GetNextNeighborIndex(int32_t id) const {
  for (int32_t next = std::max(id, 0) + 1; next <= static_cast<int32_t>(neighbors_.size()); ++next)
    if (GetNeighbor(next) != nullptr) return next;
  return 0;
}

bool Neighborhood::IsMissingCharacter(int32_t guid) const {
  for (const auto& [slot, neighbor] : missingNeighbors_)
    if (neighbor->guid == guid) return true;
  return false;
}

// Returns null when no slot is left. Pointers to other neighbours stay good when the list grows,
// since it holds owning pointers and not the records themselves.
Neighbor* Neighborhood::AddNeighbor(const PersonDefinitionInfo& definition) {
  // The highest free slot is reused (not one a missing character holds);
  // else a new slot at the end.
  size_t slot = std::max(neighbors_.size(), missingNeighbors_.empty() ? 0 : missingNeighbors_.rbegin()->first + 1);
  for (size_t i = neighbors_.size(); i-- > 0;) {
    if (!neighbors_[i] && missingNeighbors_.count(i) == 0) {
      slot = i;
      break;
    }
  }
  if (slot >= neighbors_.size()) {
    // Slot 0x7FFE gives id 32767, the last a 16-bit id can hold.
    if (slot >= 0x7FFF) return nullptr;
    neighbors_.resize(slot + 1);
  }
  auto neighbor = std::make_unique<Neighbor>();
  neighbor->id = static_cast<int16_t>(slot + 1);
  neighbor->guid = definition.guid;
  neighbor->name.Assign(definition.name.c_str());
  neighbors_[slot] = std::move(neighbor);
  return neighbors_[slot].get();
}

// Moves a person to a free id and updates what refers to the old one: the relationship arrays of
// the people in play and the live person on the lot. An id in use, or held for a missing person,
// gives -1 and nothing changes. The reference stays valid, as just the owning pointer moves.
int Neighborhood::RenumberNeighbor(Neighbor& neighbor, int32_t id) {
  const int32_t old = neighbor.id;
  if (GetNeighbor(old) != &neighbor || id < 1 || id > 0x7FFF) return -1;
  if (id == old) return 0;
  if (GetNeighbor(id) != nullptr || missingNeighbors_.count(static_cast<size_t>(id - 1)) != 0) return -1;
  if (id > static_cast<int32_t>(neighbors_.size())) neighbors_.resize(static_cast<size_t>(id));
  neighbors_[static_cast<size_t>(id - 1)] = std::move(neighbors_[static_cast<size_t>(old - 1)]);
  neighbor.id = static_cast<int16_t>(id);
  // Empty slots at the end would only be saved as absent records.
  while (!neighbors_.empty() && !neighbors_.back()) neighbors_.pop_back();
  for (auto& other : neighbors_) {
    if (!other) continue;
    // A stale array under the new id (a file's leftover) must not shadow the moved one.
    other->relationships.RemoveArray(id);
    other->relationships.RenameArray(old, id);
  }
  // The person standing on the lot follows its record.
  services_.ForEachLotPerson([&neighbor](NeighborhoodPerson& person) {
    if (person.GetGuid() == neighbor.guid) person.SetNeighborId(neighbor.id);
  });
  return 0;
}

// Empties the slot without shortening the list, so the other ids hold. The others' relationships
// to this id are removed because AddNeighbor may give the id to someone new, who would otherwise
// inherit them.
void Neighborhood::FreeNeighbor(Neighbor* neighbor) {
  if (neighbor == nullptr) return;
  const int16_t id = neighbor->id;
  if (GetNeighbor(id) != neighbor) return;
  // Sent while the person can still be found by id.
  services_.Broadcast(kCommandNeighborFreed, id);
  auto owned = std::move(neighbors_[static_cast<size_t>(id - 1)]);
  for (auto& other : neighbors_)
    if (other) other->relationships.RemoveArray(id);
}

// Adds one row to the history of the family on the current lot; without such a family, or for
// family 0, nothing is recorded.
void Neighborhood::ComputeLotStatistics() {
  Family* family = currentLot_ != 0 ? FindFamilyByHouse(currentLot_) : nullptr;
  if (family == nullptr || family->number == 0) return;
  // Column numbers of a history row, counted from 0. kMoney is 17 and covers 7 columns, 17 to 23,
  // so kFunds is 24 and kFriends, the last, 29. A name put in between would shift the columns
  // behind it.
  enum { kLot, kMembers, kAdultMales, kAdultFemales, kKidMales, kKidFemales, kWorkers, kObjects, kObjectsValue,
         kArchitectureValue, kSquareFeet, kSize, kFurnishings, kSizeRating, kYard, kUpkeep, kLayout, kMoney,
         kFunds = kMoney + 7, kRomancesOut, kRomancesIn, kFriendsOut, kFriendsIn, kFriends };
  FamilyHistory::Row row{};
  row[kLot] = family->lot;
  for (const LotPersonFacts& p : services_.GetLotPersons()) {
    if (!family->HasMember(p.guid)) continue;
    ++row[kMembers];
    const bool adult = p.age >= 18;
    ++row[adult ? (p.female ? kAdultFemales : kAdultMales) : (p.female ? kKidFemales : kKidMales)];
    if (adult && p.employed) ++row[kWorkers];
  }
  const LotDayFigures f = services_.GetLotDayFigures();
  row[kObjects] = f.objectCount;
  row[kObjectsValue] = f.objectsValue;
  row[kArchitectureValue] = f.architectureValue;
  row[kSquareFeet] = f.squareFeet;
  row[kSize] = f.sizeClass;
  row[kFurnishings] = f.furnishingsRating;
  row[kSizeRating] = f.sizeRating;
  row[kYard] = f.yardRating;
  row[kUpkeep] = f.upkeepRating;
  row[kLayout] = f.layoutRating;
  for (int i = 0; i < 7; ++i) row[kMoney + i] = f.money[i];
  row[kFunds] = f.funds;
  const int32_t threshold = services_.GetFriendshipThreshold();
  row[kFriends] = family->changed ? CountFamilyFriends(*family, threshold) : family->friendCount;
  for (auto& n : neighbors_) {
    if (!n) continue;
    const bool nIn = family->HasMember(n->guid);
    for (int i = 0; i < n->relationships.GetCount(); ++i) {
      if (n->relationships.IsSlotEmpty(i)) continue;
      const int32_t otherId = n->relationships.GetIdAt(i);
      const Neighbor* m = GetNeighbor(otherId);
      // Relationships within the family or wholly outside it are passed over. Here one direction
      // is enough, unlike in CountFamilyFriends: at threshold 50, a member's 60 toward an outsider
      // adds to kFriendsOut, while the outsider's 40 back adds nothing to kFriendsIn.
      if (m == nullptr || nIn == family->HasMember(m->guid)) continue;
      if (n->relationships.GetValue(otherId, 0) >= threshold) ++row[nIn ? kFriendsOut : kFriendsIn];
      if (n->relationships.GetSize(otherId) > 1 && n->relationships.GetValue(otherId, 1) != 0)
        ++row[nIn ? kRomancesOut : kRomancesIn];
    }
  }
  family->GetHistory().AddRow(row);
}

// Ties a live person to the record with the same GUID, making one if there is none. When
// AddNeighbor finds no slot the answer is null and the person's id and data are left alone.
Neighbor* Neighborhood::BindPerson(NeighborhoodPerson& person) {
  Neighbor* n = FindNeighborByGUID(person.GetGuid());
  if (n == nullptr) n = AddNeighbor({person.GetGuid(), person.GetDefinitionName(), false, ""});
  if (n == nullptr) return nullptr;
  person.SetNeighborId(n->id);
  FillPersonFrom(*n, person);
  return n;
}

// The id is a quick way in, but ids can be reassigned, so the GUID confirms it and a mismatch
// falls back to the search by GUID.
Neighbor* Neighborhood::NeighborOf(NeighborhoodPerson& person) {
  Neighbor* n = GetNeighbor(person.GetNeighborId());
  if (n == nullptr || n->guid != person.GetGuid()) n = FindNeighborByGUID(person.GetGuid());
  return n;
}

void Neighborhood::FillPersonFrom(const Neighbor& n, NeighborhoodPerson& person) {
  int16_t* data = person.PersonData();
  n.CopyPersonDataTo(data);
  // Set apart from the version check: data at version 0 gives back no kept words, yet the person
  // must still learn his family, which RebuildFamilyNumbers fills in whatever the version.
  data[kPersonDataFamily] = n.personData[kPersonDataFamily];
  person.TookNeighborData();
}

void Neighborhood::UpdateNeighborFromPerson(NeighborhoodPerson& person) {
  if (Neighbor* n = NeighborOf(person)) n->CopyPersonDataFrom(person.PersonData());
}

bool Neighborhood::FillPersonFromNeighbor(NeighborhoodPerson& person) {
  Neighbor* n = NeighborOf(person);
  if (n == nullptr) return false;
  FillPersonFrom(*n, person);
  return true;
}

// Answers numbered questions about a person. An unknown id or query gives 0, which is also a plain
// answer of no or none.
int32_t Neighborhood::GetNeighborInfo(int32_t id, int32_t query) const {
  const Neighbor* n = GetNeighbor(id);
  if (n == nullptr) return 0;
  const Family* family = nullptr;
  for (auto& f : families_)
    if (f->HasMember(n->guid)) family = f.get();
  switch (query) {
    case 1: {
      const Family* lotFamily = currentLot_ != 0 ? FindFamilyByHouse(currentLot_) : nullptr;
      return lotFamily != nullptr && lotFamily->HasMember(n->guid) ? 1 : 0;
    }
    case 2:
      return n->personData[kPersonDataQuery2];
    case 5:
      return n->friendCount;
    case 6:
      return family != nullptr ? family->lot : 0;
    case 7:
    case 8:
      if (family == nullptr || family->lot == 0) return 0;
      // Query 7 reads bit 0 of the flags and query 8 bit 1.
      return (family->flags >> (query - 7)) & 1;
    case 9:
      return family != nullptr ? family->friendCount : 0;
    default:
      return 0;
  }
}

// Copies the template character to a free file name, loads the copy and adds the person in it. The
// template person must be among the neighbours, else the answer is -1. When out is given it stays
// null unless the call succeeds.
int Neighborhood::CreateUserCharacter(Neighbor** out) {
  if (out) *out = nullptr;
  if (FindNeighborByGUID(kTemplateCharacterGuid) == nullptr) return -1;
  FixedPath folder;
  GetDirectory(folder);
  folder.Append(kCharactersFolder);
  std::string path;
  int32_t number = nextUserCharacter_;
  bool copied = false;
  // Every name may be taken: one full cycle, then give up.
  for (int32_t tries = 0; tries < kUserCharacterNumbers && !copied; ++tries) {
    if (number < 0 || number >= kUserCharacterNumbers) number = 0;
    char name[16];
    std::snprintf(name, sizeof name, "User%05d", static_cast<int>(number));
    path = std::string(folder.c_str()) + name + ".iff";
    const int status = services_.CopyCharacterFile(kTemplateCharacterGuid, path);
    if (status == 0) {
      copied = true;
    } else if (status == kFlatCreateExists) {
      // A taken name moves on to the next number; past the last one the check at the loop's head
      // returns to 0. Other errors end the call.
      ++number;
    } else {
      return status;
    }
  }
  if (!copied) return kFlatCreateExists;
  // Moved on after a successful copy, so a failed copy leaves the starting number for the next
  // call as it was.
  nextUserCharacter_ = number + 1 >= kUserCharacterNumbers ? 0 : number + 1;
  for (int32_t guid : services_.LoadCharacterFile(path)) {
    if (FindNeighborByGUID(guid) != nullptr) continue;
    auto definition = services_.FindPersonDefinition(guid);
    PersonDefinitionInfo info = definition ? *definition : PersonDefinitionInfo{guid, "", true, ""};
    Neighbor* added = AddNeighbor(info);
    if (added == nullptr) return -1;
    if (out) *out = added;
    return 0;
  }
  return -1;
}

// Deletes a user-made person who belongs to no family. Live objects go first, then the loaded
// character, the record and last the file. The answer kFlatDeleteFailed means the person is
// already gone from the neighbourhood and the file could not be deleted.
int Neighborhood::DeleteUserCharacter(Neighbor* neighbor) {
  if (neighbor == nullptr || GetNeighbor(neighbor->id) != neighbor) return -1;
  const int32_t guid = neighbor->guid;
  // Held by value, so the file path is still at hand after the character has been unloaded.
  auto definition = services_.FindPersonDefinition(guid);
  if (!definition || !definition->userCharacter) return -1;
  // Refused before anything goes: a member keeps the person on its lot.
  for (auto& f : families_)
    if (f->HasMember(guid)) return -1;
  services_.RemoveLiveObjectsOf(guid);
  if (!services_.UnloadCharacter(guid)) return -1;
  FreeNeighbor(neighbor);
  if (definition->characterFile.empty()) return 0;
  return services_.DeleteFile(definition->characterFile) ? 0 : kFlatDeleteFailed;
}

int32_t Neighborhood::CountUserCharacters() {
  int32_t count = 0;
  for (auto& n : neighbors_) {
    if (!n) continue;
    auto definition = services_.FindPersonDefinition(n->guid);
    if (definition && definition->userCharacter) ++count;
  }
  return count;
}

// An index out of range reads as 0, which a caller cannot tell from a setting of 0.
int16_t Neighborhood::GetSetting(int32_t index) const {
  return index >= 0 && index < kSettingCount ? settings_[index] : 0;
}

void Neighborhood::SetSetting(int32_t index, int16_t value) {
  if (index >= 0 && index < kSettingCount) settings_[index] = value;
}

std::string Neighborhood::Dump() const {
  std::ostringstream out;
  out << "Neighbors:\n";
  for (auto& n : neighbors_)
    if (n) out << n->id << " = " << n->name.c_str() << "\n";
  return out.str();
}

}  // namespace tova
