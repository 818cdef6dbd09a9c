// The operations through which the family screens, the console and the
// family test driver change the neighbourhood's families and people, read a
// lot's summary and bring in family files. Families are named by number
// (-1: none), people by person-table index (-1: none). None of them throws;
// without an installed context they do nothing and report failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "neighborhood/FamilyRecords.h"

class iResFile;
class PersonTable;

namespace tova {
class Family;
class Neighborhood;
}  // namespace tova

struct FamilyContext {
    tova::Neighborhood* neighborhood = nullptr;
    PersonTable* people = nullptr;
    int32_t saveVersion = 62;
    int32_t language = 0;
    bool exportHtml = false;
    // The family's web pages (0 on success); none: not written.
    std::function<int(int32_t family)> exportWebPages;
    // The face portrait of a person-table index, made when missing.
    std::function<void(int32_t person)> touchPortrait;
};

// The context the operations work on (null uninstalls); kept by pointer.
void SetFamilyContext(FamilyContext* context);
FamilyContext* GetFamilyContext();
int32_t CurrentFamilyLanguage();

// A name usable as a file stem: no '/', '\', ':', ".." or control characters.
std::string SanitizeFileStem(const std::string& name);

int32_t MakeNewFamily();
bool DeleteFamily(int32_t family);
bool SetFamilyName(int32_t family, const std::string& name);
bool GetFamilyInfo(int32_t family, FamilyInfo& info);
bool FillFamilyInfo(tova::Family& family, FamilyInfo& info, bool withFriends);
void GetFamilyMembers(int32_t family, std::vector<int32_t>& out);
void GetUnhousedFamilies(std::vector<int32_t>& out);
void CollectFamilies(std::vector<int32_t>& out);
int32_t MakeNewPerson();
bool DeletePerson(int32_t person);
bool AddFamilyMember(int32_t family, int32_t person);
bool RemoveFamilyMember(int32_t family, int32_t person);
void CommitFamily(int32_t family);
int SaveNeighborhoodNow();
int ExportFamilyFile(int32_t family, bool withWebPages);
bool ReadLotInfo(int32_t lot, LotInfo& info, bool withImages);
bool ReadLotSummary(iResFile& file, LotInfo& info, bool withImages);
bool EvictFamilyFromLot(int32_t lot, bool bulldoze);
// What keeps the lot's own house file from loading ("" when it would).
std::string LotHouseProblem(int32_t lot);
void ClearImportLists();
// The next family file of "Import/" not yet offered; false for one that does
// not read (`record.path` and `record.problem` then say which and why) or
// when none is left.
bool ImportFamilyFile(FamilyImport& record, bool withImages);
bool ReadFamilyFile(const std::string& path, FamilyImport& record, bool withImages);
// Moves a family file that does not read out of "Import/" into
// "Import/Damaged/", bytes untouched, so it is not offered again: its new
// name within "Import/" ("Damaged/Jones.FAM"), or "" when it stays.
std::string SetDamagedFamilyFileAside(const std::string& path);
// The one import of a family file, for the game and the developer programs
// alike: the family and its members taken in whole, its file exported, and
// every member's portraits drawn again through the context's touchPortrait.
// `displaced` (when given) takes the number of the family that moved out of
// the lot, or -1.
bool MoveFamilyIntoLot(const std::string& path, int32_t& family, int32_t* displaced = nullptr);
// Why the last MoveFamilyIntoLot refused its file, in the game's words.
const std::string& LastMoveInRefusal();
// Why the last family import failed ("" when nothing was found wrong).
std::string LastImportProblem();
void WriteFamHarnessLog(const std::string& text);

// The neighbourhood folder with a closing '/'; empty without a context.
std::string NeighborhoodFolder();
