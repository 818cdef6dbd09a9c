#pragma once
// Everything that outlives a single lot: the neighbours (one per person
// definition, ids 1-based with reusable slots), the families with their
// money and lots, the lot positions and a few neighbourhood-wide settings.
// All of it lives in one resource file in the user-data folder, saved through
// a fresh temporary file that replaces the old one only once fully written;
// each lot's house is a file of its own in "Houses/" beside it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Family.h"
#include "gamedata/Neighbor.h"
#include "gamedata/NeighborhoodServices.h"
#include "resfile/FixedString.h"

class iResFile;
class ReconStream;

namespace tova {

class House;
struct ExpFamilyInfo;
class GuidTable;

// "<whose> record is of version V, newer than this game reads (K): ...".
std::string NewerRecord(const std::string& whose, int32_t version, int32_t known);

constexpr ResType kNeighborhoodSettingsChunk = TypeCode("NGBH");
constexpr ResType kNeighborsChunk = TypeCode("NBRS");
// The simulator's record at the head of every house file.
constexpr ResType kSimulatorChunk = TypeCode("VUXI");

// What a house file tells of its lot without the lot being loaded.
struct LotFigures {
  int32_t open = 0;    // 1: a family may move in
  int32_t closed = 0;  // non-zero: the lot takes no family and is not bulldozed
  int32_t house = 0;   // non-zero: something stands there to demolish
  int32_t value = 0;   // the lot's price
  int32_t family = 0;  // the family living there when it was saved
};

class Neighborhood {
 public:
  static constexpr int32_t kLotCount = 11;
  // The game's save version; the game context sets its own.
  static constexpr int32_t kDefaultSaveVersion = 62;
  static constexpr int32_t kSettingCount = 16;
  // Settings before this version were a single value.
  static constexpr int32_t kFirstFullSettingsVersion = 20;
  static constexpr int32_t kHighestFamilyNumber = 32767;
  static constexpr int32_t kUserCharacterNumbers = 32000;
  static constexpr int32_t kTemplateCharacterGuid = 0x7FD96B54;
  // Commands told to the lot's objects.
  static constexpr int32_t kCommandFamilyRemoved = 259;
  static constexpr int32_t kCommandMembershipChanged = 232;
  static constexpr int32_t kCommandNeighborFreed = 251;
  static constexpr int32_t kCommandLotLoaded = 246;
  static constexpr int32_t kCommandLotEvicted = 145;
  // The house file of a lot does not open.
  static constexpr int32_t kLotFileMissing = -1100;
  static constexpr int32_t kTutorialControllerGuid = static_cast<int32_t>(0xC3249A1D);
  // Simulator globals the lot load sets.
  enum : int32_t { kSimFamily = 9, kSimLot = 10, kSimApplicationSwitch = 24, kSimTutorial = 26 };
  // Setting indices.
  enum : int32_t { kSettingTutorialState = 1, kSettingTutorialLot = 2, kSettingTutorialImported = 3 };

  explicit Neighborhood(NeighborhoodServices& services);
  ~Neighborhood();
  Neighborhood(const Neighborhood&) = delete;
  Neighborhood& operator=(const Neighborhood&) = delete;

  void SetPath(const char* path) { path_.Assign(path); }
  const char* GetPath() const { return path_.c_str(); }
  void GetDirectory(FixedString& out) const;
  // "Houses/House%02d.iff" in the neighbourhood folder.
  void GetHouseFileName(int32_t lot, FixedString& out) const;
  // Replaces the lot positions with the integer pairs of a text file, one
  // pair a line (blank lines skipped); false when it cannot be opened or a
  // line is not two integers (the lines before it are kept).
  bool ReadLotPositions(const std::string& path);
  const std::vector<std::pair<int32_t, int32_t>>& LotPositions() const { return lotPositions_; }
  int32_t GetLotCount() const { return kLotCount; }

  // Loads the neighbourhood file (made when missing): 0, or the file's status.
  int Init();
  // Begins a new neighbourhood where none could be read (the old file is
  // gone): the starter neighbourhood from `starter` when that file reads,
  // else an empty one. The player's people the new file does not know are
  // not left without a family: those found in a lot's house become the
  // family living there (when the lot is free), the rest families waiting
  // for a lot. Saved at once: 0, or the status of the load or the save.
  int BeginAnew(const std::string& starter);
  // Saves at the given record version: 0 or an error.
  int Save(int32_t version);

  // The record version saves take when the caller gives none (swaps).
  void SetSaveVersion(int32_t version) { saveVersion_ = version; }
  int32_t GetSaveVersion() const { return saveVersion_; }

  // The one house lots are loaded into (the game context's).
  void SetHouse(House* house) { house_ = house; }
  House* GetHouse() const { return house_; }

  // Reloads the neighbourhood file and loads a lot into the house, moving
  // family `moveIn` there first when it is above 0: 0 or an error
  // (kLotFileMissing when the house file does not open).
  int LoadLot(int32_t lot, int32_t moveIn);
  // The loaded lot saved to its house file, then the neighbourhood: 0, the
  // house's save result, or the neighbourhood's when only that failed.
  int SaveCurrentLot();
  // Loads lot 0, the neighbourhood view.
  int ReturnToNeighborhood();
  // Moves the family out of a lot (and, with `clearBuilt`, clears what was
  // built there): -1 while a lot is loaded, or when no family lives there and
  // nothing is to be cleared.
  int EvictLot(int32_t lot, bool clearBuilt);
  // Every person on the lot a visitor (keeping its mark, else 1) unless a
  // member of the lot's family (0).
  void RecomputeVisitorMarks();
  // The other lots, nearest first, once a lot is loaded.
  const std::vector<int32_t>& NearbyLots() const { return nearbyLots_; }
  // Writes the tutorial state (n + 1) into the neighbourhood file and
  // memory, with no tutorial lot; 0 or the file's status.
  int SetTutorialState(int32_t n);
  void CancelTutorial();
  // Off, a lot load makes no tutorial controller, even where the tutorial
  // is not done (the console's "tutorial off").
  void SetMakesTutorialObject(bool on) { makesTutorialObject_ = on; }
  bool MakesTutorialObject() const { return makesTutorialObject_; }

  int32_t GetCurrentHouseNumber() const { return currentLot_; }
  void SetCurrentHouseNumber(int32_t lot) { currentLot_ = lot; }
  // Why the last lot load could not bring every member of its family onto
  // the lot ("" when all are there).
  const std::string& GetMemberError() const { return memberError_; }

  // -1 when the lot is outside 1..11 or another family lives there.
  int MoveFamilyToLot(Family& family, int32_t lot);
  // The value of the house a lot's file holds, as its figures give it
  // without loading the lot; 0 when there is no file or it does not read.
  int32_t LotFileValue(int32_t lot) const;
  // Swaps the house files and families of two lots; on failure `message`
  // says why and no house file has moved.
  int SwapLots(int32_t a, int32_t b, FixedString& message);

  // The lowest free number from 1; null when none is left.
  Family* NewFamily();
  // -1 for family 0 or a family that still has a lot.
  int RemoveFamily(Family* family);
  Family* FindFamily(int32_t number) const;
  Family* FindFamilyByHouse(int32_t lot) const;
  // The family the loaded lot houses: the family living there or, on the
  // tutorial's lot (lot 0) played, family 0 when it has members; null for
  // nobody (the neighbourhood view's lot 0 too).
  Family* GetLotHousehold() const;
  // A lot is played, the tutorial's lot 0 too, not the neighbourhood view.
  bool IsLotPlayed() const { return currentLot_ != 0 || householdOnLot_; }
  const std::vector<std::unique_ptr<Family>>& Families() const { return families_; }
  void SortFamilies();
  int AddToFamily(Neighbor& neighbor, Family& family);
  int RemoveFromFamily(Neighbor& neighbor);
  // Money and house for a family away from the loaded lot; for the family
  // living there, the simulator's money and the lot's figures.
  int32_t GetFamilyWorth(const Family& family);
  int32_t GetHouseValue();
  // A lot's value from the simulator's three figures.
  static int32_t LotValue(int32_t a, int32_t b, int32_t c);
  // The figures of an open house file's simulator record; false when the
  // record is missing or damaged (`out` is then all 0).
  static bool ReadLotFigures(iResFile& file, LotFigures& out);
  // Mutual friends of the members outside the family; kept as the family's
  // count, clearing `changed`, unless a character file is missing.
  int32_t CountFamilyFriends(Family& family, int32_t friendshipThreshold);
  // The same at the game's friendship threshold: relationships move while
  // the lot plays, so a shown count is taken afresh.
  int32_t CountFamilyFriends(Family& family) { return CountFamilyFriends(family, services_.GetFriendshipThreshold()); }

  Neighbor* GetNeighbor(int32_t id) const;
  Neighbor* FindNeighborByGUID(int32_t guid) const;
  // The next used id after `id`, 0 when none.
  int32_t GetNextNeighborIndex(int32_t id) const;
  int32_t GetNeighborSlotCount() const { return static_cast<int32_t>(neighbors_.size()); }
  Neighbor* AddNeighbor(const PersonDefinitionInfo& definition);
  // Gives the neighbour another id (its slot): the other neighbours'
  // relationships and its person on the lot follow it; families hold GUIDs
  // and need nothing. -1 when
  // the neighbour is not this neighbourhood's or the id is outside 1..32767
  // or another neighbour's.
  int RenumberNeighbor(Neighbor& neighbor, int32_t id);
  void FreeNeighbor(Neighbor* neighbor);
  // Appends the day's statistics row to the history of the family living on
  // the loaded lot (none for family 0 or no family).
  void ComputeLotStatistics();
  // Gives a live person its neighbour (made when the neighbourhood has none
  // for its GUID), the kept person data and its family number; the
  // neighbour, or null when no slot is left.
  Neighbor* BindPerson(NeighborhoodPerson& person);
  // Keeps the live person's data words in its neighbour.
  void UpdateNeighborFromPerson(NeighborhoodPerson& person);
  // A reset person takes back the data words its neighbour keeps and its
  // family number; false when it has no neighbour.
  bool FillPersonFromNeighbor(NeighborhoodPerson& person);
  // The neighbour queries of the behaviour trees that need no live person.
  int32_t GetNeighborInfo(int32_t id, int32_t query) const;

  // Copies the template character to "User%05d.iff" under the first free
  // number, loads it and gives the new person a neighbour.
  int CreateUserCharacter(Neighbor** out);
  // Deletes a user character that no family has: its live objects, its
  // definition, its neighbour and its file. -1 when refused.
  int DeleteUserCharacter(Neighbor* neighbor);
  int32_t CountUserCharacters();
  int32_t GetNextUserCharacterNumber() const { return nextUserCharacter_; }
  void SetNextUserCharacterNumber(int32_t n) { nextUserCharacter_ = n; }

  // Writes the family file "<name>_<number>.FAM" into the folder: 0, -1 for
  // an empty folder, -50 when the house copy or the final move fails, else
  // the file's status.
  int ExportFamily(const std::string& folder, Family& family);
  // The one folder the game and its tools export family files into:
  // "Export/" beside the neighbourhood file (UserData/Export/ of the data
  // root), so a family file is found where the player and the docs look.
  std::string GetExportFolder() const;
  // ExportFamily into GetExportFolder, made first when it is missing.
  int ExportFamilyFile(Family& family);
  // Brings a family file in as a new family with new user characters; a
  // family living on the imported lot moves out and is returned as
  // displaced. 0, -1 for an unreadable family or member list, -50 when the
  // file cannot become the lot's house file, else the file's status.
  int ImportFamily(const std::string& path, Family** newFamily, Family** displaced);
  // The tools' import of a family file from anywhere: the import consumes
  // its file, so one outside the neighbourhood's "Import/" folder is copied
  // in first and the copy imported, the player's own left where it was.
  // Fails (with why) when a file of that name waits in the folder already.
  // A family file the import refuses as damaged (ImportFamily leaves why in
  // GetLoadProblem) and that waits in the import folder is set aside whole
  // into "Import/Damaged/"; `why` is then DamagedFamilyFileText's sentence.
  int ImportFamilyFrom(const std::string& path, Family** newFamily, Family** displaced, std::string& why);
  // Every program's words for a damaged family file: its name, what is
  // wrong, and where it is kept (`aside` relative to "Import/", "" when it
  // is left where it was).
  static std::string DamagedFamilyFileText(const std::string& name, const std::string& problem,
                                           const std::string& aside);
  // Moves the family file into "Import/Damaged/" under a free name; where it
  // went relative to "Import/", "" when it could not be moved.
  std::string SetFamilyFileAside(const std::string& path);
  // What would make ImportFamily refuse the family file at `path` (its
  // member list, family, people, lot and the house it brings, read as the
  // import reads them), "" when it would be taken in: asked before the
  // player is, so that a damaged file is told at once and never offered.
  std::string FamilyFileProblem(const std::string& path);
  // What keeps lot `lot`'s own house file from loading, checked as choosing
  // the lot would ("" when it would load or there is no file to read).
  std::string LotHouseProblem(int32_t lot);
  // A family's file name: its name with characters that would leave or
  // break the folder replaced and a long one shortened, "_" and its number.
  static std::string FamilyFileStem(const Family& family);

  int16_t GetSetting(int32_t index) const;
  void SetSetting(int32_t index, int16_t value);
  const std::string& GetMissingCharacters() const { return missingCharacters_; }
  // Character files of the folder that are there but damaged: whose they
  // were ("" when nothing left says), the file and what is wrong. Their
  // people are kept as missing ones are, and the files are never written.
  struct DamagedCharacter {
    std::string name;
    std::string path;
    std::string problem;
  };
  const std::vector<DamagedCharacter>& GetDamagedCharacters() const { return damagedCharacters_; }
  // The person is a neighbour whose character file is missing.
  bool IsMissingCharacter(int32_t guid) const;
  // Why the last load or import refused its file ("" when nothing was
  // found wrong); after a refused load nothing is saved until a load
  // succeeds.
  const std::string& GetLoadProblem() const { return loadProblem_; }
  // What was wrong with the house file the last lot load refused ("" when
  // it read whole, or there was none).
  const std::string& GetLotProblem() const { return lotProblem_; }
  // The refused house file itself does not read whole (cut short, records
  // over each other), rather than holding records that do not.
  bool LotFileDamaged() const { return lotFileDamaged_; }
  // What the last load mended in the families and people it read (two
  // families on one lot, a person in two families, a member nobody is, a
  // personality trait, skill or age off its scale, a history that does not
  // read), one sentence each: the file on disk still holds them as they were.
  const std::vector<std::string>& GetMends() const { return mends_; }
  // The file as the last load found it, copied aside once (under
  // DamagedCopyName) before anything mended is saved over it: the copy's
  // file name, or "" when it could not be made. Save calls it first
  // whenever the load mended something, whichever program saves.
  std::string KeepCopyBeforeMending();
  // What the last load held in the people's own character files (an age
  // their body strings give off its scale), one sentence each: held for
  // this run, the files left as written.
  const std::vector<std::string>& GetCharacterMends() const { return characterMends_; }
  bool RefusedItsFile() const { return refused_; }
  // "Neighbors:" and one "id = name" line per neighbour.
  std::string Dump() const;

  // The records of the neighbours chunk and the settings chunk, in every
  // stream mode.
  void ReconstituteNeighbors(ReconStream& stream, int32_t version);
  void ReconstituteSettings(ReconStream& stream, int32_t version);

 private:
  // The person's neighbour: by its neighbour id while that still names it,
  // else by its GUID.
  Neighbor* NeighborOf(NeighborhoodPerson& person);
  static void FillPersonFrom(const Neighbor& n, NeighborhoodPerson& person);
  void Clear();
  // Why the neighbours record stopped at a person newer than this game
  // reads ("" when none did).
  std::string NewerNeighbor() const;
  int ReadFile(iResFile& file, std::string& problem);
  std::string ReadFamilies(iResFile& file);
  void MendFamilies();
  // Tells each personality trait, skill or age read out of its scale, one
  // sentence each in the mends, and when `hold` holds it to the scale.
  void MendPersonData(bool hold);
  // The same for the age each neighbour's character file gives.
  void MendCharacterAges();
  // Pairs the damaged character files with the missing people they were,
  // and names the rest as missing; the template person, whose file is the
  // catalogue's, is never named as a player's.
  void TellMissingCharacters();
  // A family file's people read into `incoming` and checked; the status,
  // and why it is not 0 in `problem`.
  int ReadIncomingPeople(iResFile& file, Neighborhood& incoming, std::string& problem) const;
  // Reads a family file whole as the import takes it, the house it brings
  // included, without changing anything here: 0, or why not in `problem`.
  int ReadFamilyFileWhole(iResFile& file, const std::string& path, ExpFamilyInfo& info, Family& imported,
                          Neighborhood& incoming, GuidTable& table, std::string& problem);
  // The family the lot's house file was saved with, -1 when unknown.
  int32_t LotFileFamily(int32_t lot) const;
  int WriteFile(iResFile& file, int32_t version);
  void RebuildFamilyNumbers();
  // The neighbours record's slots as they stand.
  void TransferNeighbors(ReconStream& s, int32_t version);
  int LoadHouseFile(int32_t lot, int32_t& version, bool& imported);
  int LoadHouseFrom(const std::string& path, int32_t& version, bool& imported);
  // What keeps the house file at `path` from loading as a lot, checked as a
  // lot's own file is ("" when it would load).
  std::string HouseFileProblem(const std::string& path);
  void SortNearbyLots(int32_t lot);

  NeighborhoodServices& services_;
  FixedPath path_;
  std::vector<std::pair<int32_t, int32_t>> lotPositions_;
  int16_t settings_[kSettingCount] = {};
  bool makesTutorialObject_ = true;
  // Lot 0 is played (the tutorial's lot, its household directed), not
  // loaded behind the neighbourhood view; the view's load is returning_.
  bool householdOnLot_ = false;
  bool returning_ = false;
  std::vector<std::unique_ptr<Neighbor>> neighbors_;
  std::vector<std::unique_ptr<Family>> families_;
  int32_t nextUserCharacter_ = 0;
  int32_t currentLot_ = 0;
  std::string memberError_;
  int32_t saveVersion_ = kDefaultSaveVersion;
  std::string missingCharacters_;
  std::vector<DamagedCharacter> damagedCharacters_;
  // Neighbours whose character file is missing, by slot: out of play, but
  // kept, with their families and friendships, until the file is back.
  std::map<size_t, std::unique_ptr<Neighbor>> missingNeighbors_;
  std::string loadProblem_;
  std::string lotProblem_;
  bool lotFileDamaged_ = false;
  std::vector<std::string> mends_;
  std::string keptCopy_;  // the mended file's copy, once made
  std::vector<std::string> characterMends_;
  bool refused_ = false;
  House* house_ = nullptr;
  std::vector<int32_t> nearbyLots_;
};

}  // namespace tova
