/*
 * Does the family screens' work on the neighbourhood, person table and files that the current
 * FamilyContext points to. Families are named by number and people by person-table index; small
 * helpers turn these into records and give null when there is no context, so callers get false, -1
 * or untouched output. When people are made or removed the person table is brought up to date,
 * because indexes are looked up in it. Imports go in steps: ImportFamilyFile picks a file,
 * ReadFamilyFile checks and describes it, and MoveFamilyIntoLot takes it in. Deleting or
 * committing a family saves the neighbourhood, while smaller edits such as a new name wait for a
 * save.
 */
#include "neighborhood/FamilyOperations.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "gamedata/CatalogStrings.h"
#include "gamedata/FamilyExport.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/SaturatedFunds.h"
#include "gamedata/WholeResFile.h"
#include "neighborhood/DamagedNeighborhood.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/DirFileIterator.h"
#include "neighborhood/PersonTable.h"
#include "platform/File.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/ReconObject.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

using tova::Family;
using tova::Neighbor;
using tova::Neighborhood;

// Not owned: SetFamilyContext stores only the pointer, so the context must live until another one
// or null is set.
FamilyContext* gFamilyContext = nullptr;
// The import folder's family files as its last scan found them, the next
// one to consider, and the paths offered so far (folded to lower case).
std::vector<std::string> gFoundImports;
size_t gNextFoundImport = 0;
std::unordered_set<std::string> gOfferedImports;

constexpr size_t kLongestFamilyName = 255;
constexpr size_t kLongestPath = 260;
constexpr uint32_t kFamilyPagesCurrent = 8;
constexpr int32_t kThumbnailId = 512;
constexpr int32_t kSecondThumbnailId = 513;

Neighborhood* Hood() { return gFamilyContext ? gFamilyContext->neighborhood : nullptr; }

// A negative number, such as the -1 used for no family, gives null. A family that is found proves
// that the context and neighbourhood exist, which is why callers use Hood() and gFamilyContext
// unchecked after it.
Family* FamilyOf(int32_t number) {
    Neighborhood* hood = Hood();
    if (!hood || number < 0) return nullptr;
    return hood->FindFamily(number);
}

// The neighbour behind a person-table index, or null.
Neighbor* NeighborOf(int32_t person) {
    Neighborhood* hood = Hood();
    if (!hood || !gFamilyContext->people) return nullptr;
    const int32_t guid = gFamilyContext->people->GuidAt(person);
    // GUID 0 stands for nobody and is not looked up. As with FamilyOf, a result that is not null
    // means the neighbourhood is there.
    return guid == 0 ? nullptr : hood->FindNeighborByGUID(guid);
}

// People who are gone lose their entries.
void RebuildPeople() {
    if (gFamilyContext && gFamilyContext->people) gFamilyContext->people->Rebuild();
}

// Called after people are made or taken in, so that IndexOfGuid can find them; RebuildPeople is
// its counterpart after removals.
void RefreshPeople() {
    if (gFamilyContext && gFamilyContext->people && gFamilyContext->neighborhood)
        gFamilyContext->people->RefreshPersonTable();
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal would otherwise read past a shorter `b`. The
    // characters are taken as unsigned, since tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The export files of a family: exactly "<stem>.", so that "Name_1" leaves
// "Name_12.FAM" and "Name_10_x" of other families alone.
void DeleteFamilyFiles(const Family& family) {
    const std::string prefix = Neighborhood::FamilyFileStem(family) + ".";
    // Paths are gathered first and deleted after the walk, so the folder does not change while it
    // is being gone through.
    std::vector<std::string> doomed;
    Neighborhood* hood = Hood();
    if (!hood) return;
    for (DirFileIterator it(hood->GetExportFolder(), "*"); !it.AtEnd(); it.Next()) {
        const std::string path = it.GetPath();
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.size() > prefix.size() && SameTextIgnoringCase(name.substr(0, prefix.size()), prefix))
            doomed.push_back(path);
    }
    for (const std::string& path : doomed) platform::DeleteFile(path);
}

// A missing record and a short one differ: without a record every value is kNoThumbValue, while a
// record of 8 bytes fills the first two values and leaves the rest 0. A longer record is cut to
// the array's size.
void ReadThumbValues(iResFile& file, LotInfo& info) {
    MemHandle handle = file.GetResource(TypeCode("THMB"), kThumbnailId, nullptr);
    if (!handle) {
        std::fill(std::begin(info.thumbValues), std::end(info.thumbValues), LotInfo::kNoThumbValue);
        return;
    }
    std::fill(std::begin(info.thumbValues), std::end(info.thumbValues), 0);
    const int32_t size = GetMemHandleSize(handle);
    const size_t bytes = std::min(sizeof info.thumbValues, static_cast<size_t>(size > 0 ? size : 0));
    std::memcpy(info.thumbValues, GetMemHandleData(handle), bytes);
    file.ReleaseResource(handle);
    // Values outside the allowed range come from a bad record and are set to 0 so that they do not
    // reach the screen.
    for (int32_t& v : info.thumbValues)
        if (v < -LotInfo::kLargestThumbValue || v > LotInfo::kLargestThumbValue) v = 0;
}

}  // namespace

void SetFamilyContext(FamilyContext* context) { gFamilyContext = context; }
FamilyContext* GetFamilyContext() { return gFamilyContext; }
int32_t CurrentFamilyLanguage() { return gFamilyContext ? gFamilyContext->language : 0; }

// Makes a name usable as one part of a path: separators, colons and control characters become '_',
// and a pair of dots becomes "__", so the name cannot step out of its folder. "A/B..C" gives
// "A_B__C"; a single dot stays.
std::string SanitizeFileStem(const std::string& name) {
    std::string out;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        out += (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) ? '_' : c;
    }
    for (size_t at = out.find(".."); at != std::string::npos; at = out.find("..", at)) out.replace(at, 2, "__");
    return out;
}

std::string NeighborhoodFolder() {
    Neighborhood* hood = Hood();
    if (!hood) return {};
    FixedPath folder;
    hood->GetDirectory(folder);
    std::string text = folder.c_str();
    std::replace(text.begin(), text.end(), '\\', '/');
    // The closing '/' lets callers append a name directly, as the import scan does with "Import/".
    if (!text.empty() && text.back() != '/') text += '/';
    return text;
}

int32_t MakeNewFamily() {
    Neighborhood* hood = Hood();
    if (!hood) return -1;
    Family* family = hood->NewFamily();
    return family ? family->number : -1;
}

bool DeleteFamily(int32_t number) {
    Neighborhood* hood = Hood();
    Family* family = FamilyOf(number);
    // Refused before anything changes: family 0 and a family on a lot stay.
    if (!family || family->number == 0 || family->lot != 0) return false;
    // A copy, because taking members out changes the family's own list during the loop.
    const std::vector<int32_t> members = family->Members();
    for (int32_t guid : members) {
        Neighbor* n = hood->FindNeighborByGUID(guid);
        if (!n) {
            family->RemoveMember(guid);  // nobody to take out: drop the GUID
            continue;
        }
        // Taken out of the family before the character is deleted, since `n` may no longer be used
        // afterwards.
        hood->RemoveFromFamily(*n);
        hood->DeleteUserCharacter(n);  // refuses people who are not user characters
    }
    // The files go while the family still exists, because their names are built from it; after
    // RemoveFamily the pointer must not be used.
    DeleteFamilyFiles(*family);
    if (hood->RemoveFamily(family) != 0) return false;
    RebuildPeople();
    SaveNeighborhoodNow();
    return true;
}

bool SetFamilyName(int32_t number, const std::string& name) {
    Family* family = FamilyOf(number);
    if (!family) return false;
    // Cut to 255 bytes. The name changes in memory only and reaches the file with the next save.
    family->SetName(name.substr(0, kLongestFamilyName).c_str());
    return true;
}

bool FillFamilyInfo(Family& family, FamilyInfo& info, bool withFriends) {
    info.name = std::string(family.GetName()).substr(0, kLongestFamilyName);
    Neighborhood* hood = Hood();
    // The loaded lot's family is worth what the simulator says.
    const bool live = hood && hood->GetCurrentHouseNumber() != 0 && family.lot == hood->GetCurrentHouseNumber();
    info.worth = live ? hood->GetFamilyWorth(family) : tova::SaturatedFunds(family.funds, family.houseValue);
    info.friendCount = withFriends ? family.friendCount : 0;
    info.lot = family.lot;
    return true;
}

bool GetFamilyInfo(int32_t number, FamilyInfo& info) {
    Family* family = FamilyOf(number);
    return family && FillFamilyInfo(*family, info, true);
}

// Indexes are added behind whatever `out` already holds. A member without an entry in the person
// table is left out, so the result can be shorter than the family.
void GetFamilyMembers(int32_t number, std::vector<int32_t>& out) {
    Family* family = FamilyOf(number);
    if (!family || !gFamilyContext->people) return;
    for (int32_t guid : family->Members()) {
        const int32_t index = gFamilyContext->people->IndexOfGuid(guid);
        if (index >= 0) out.push_back(index);
    }
}

// Adds to `out` without clearing it. Family 0 is passed over, as in CollectFamilies and
// DeleteFamily.
void GetUnhousedFamilies(std::vector<int32_t>& out) {
    if (Neighborhood* hood = Hood())
        for (const auto& f : hood->Families())
            if (f->number != 0 && f->lot == 0) out.push_back(f->number);
}

// Gathers the families whose flags lack the bit 8: flags 4 are taken, flags 12 are not, since 12 &
// 8 is 8.
void CollectFamilies(std::vector<int32_t>& out) {
    if (Neighborhood* hood = Hood())
        for (const auto& f : hood->Families())
            if (f->number != 0 && (static_cast<uint32_t>(f->flags) & kFamilyPagesCurrent) == 0) out.push_back(f->number);
}

int32_t MakeNewPerson() {
    Neighborhood* hood = Hood();
    if (!hood || !gFamilyContext->people) return -1;
    Neighbor* made = nullptr;
    if (hood->CreateUserCharacter(&made) != 0 || !made) return -1;
    // The table has to learn of the new person first, or there would be no index to answer with.
    RefreshPeople();
    return gFamilyContext->people->IndexOfGuid(made->guid);
}

bool DeletePerson(int32_t person) {
    Neighbor* n = NeighborOf(person);
    if (!n) return false;
    const bool deleted = Hood()->DeleteUserCharacter(n) == 0;
    RebuildPeople();  // the neighbour may be gone even when its file stayed
    return deleted;
}

bool AddFamilyMember(int32_t number, int32_t person) {
    Family* family = FamilyOf(number);
    Neighbor* n = NeighborOf(person);
    return family && n && Hood()->AddToFamily(*n, *family) == 0;
}

bool RemoveFamilyMember(int32_t number, int32_t person) {
    Family* family = FamilyOf(number);
    Neighbor* n = NeighborOf(person);
    // The membership test matters because RemoveFromFamily is not told the family: without it, a
    // person of another family would be taken out of that one.
    return family && n && family->HasMember(n->guid) && Hood()->RemoveFromFamily(*n) == 0;
}

void CommitFamily(int32_t number) {
    SaveNeighborhoodNow();
    // The number -1 saves the neighbourhood without exporting a family.
    if (number != -1) ExportFamilyFile(number, true);
}

int SaveNeighborhoodNow() {
    Neighborhood* hood = Hood();
    return hood ? hood->Save(gFamilyContext->saveVersion) : -1;
}

int ExportFamilyFile(int32_t number, bool withWebPages) {
    Family* family = FamilyOf(number);
    if (!family) return -1;
    // The family file is written before the web pages are considered, so it is written even when
    // pages are switched off or no page writer is set, which answers -1.
    const int status = Hood()->ExportFamilyFile(*family);
    if (!withWebPages) return status;
    if (!gFamilyContext->exportHtml || !gFamilyContext->exportWebPages) return -1;
    return gFamilyContext->exportWebPages(number);
}

bool ReadLotSummary(iResFile& file, LotInfo& info, bool withImages) {
    if (withImages) {
        // The images of an earlier read are released before their pointers are overwritten, or
        // they would be lost.
        info.ReleaseImages();
        info.thumbnail = LoadBitmapResource(&file, kThumbnailId, 0);
        info.secondThumbnail = LoadBitmapResource(&file, kSecondThumbnailId, 0);
        for (cGZBuffer* image : {info.thumbnail, info.secondThumbnail})
            if (image) image->SetColorKey(GZTransparentColor());
        ReadThumbValues(file, info);
    }
    tova::LotFigures figures;
    // The figures are copied into `info` whether or not they read, so the answer has to be looked
    // at; ReadLotInfo sets them to 0 after a failure.
    const bool read = Neighborhood::ReadLotFigures(file, figures);
    info.hasHouse = figures.open;
    info.objectCount = figures.closed;
    info.personCount = figures.house;
    info.value = figures.value;
    return read;
}

bool ReadLotInfo(int32_t lot, LotInfo& info, bool withImages) {
    Neighborhood* hood = Hood();
    // Lots count from 1, so both 0 and numbers past the last lot are refused before a file name is
    // made.
    if (!hood || lot <= 0 || lot > hood->GetLotCount()) return false;
    FixedPath path;
    hood->GetHouseFileName(lot, path);
    IFFResFile2 file;
    bool read = false;
    if (file.Open(path.c_str()) == 0) {
        read = ReadLotSummary(file, info, withImages);
        file.Close();
    }
    // A house file that is there but damaged keeps its lot on the screen,
    // pictureless: choosing it tells what is wrong with the file.
    info.unreadable = !read;
    // There are three outcomes: a readable house is shown with its figures, something damaged
    // stays on the screen as unreadable with its figures at 0, and a lot with nothing at all at
    // its path answers false.
    if (!read) {
        // Something that is no file stands in its place: told when chosen.
        if (!platform::FileExists(path.c_str()) && platform::NotAFileKind(path.c_str()).empty()) return false;
        info.ReleaseImages();
        std::fill(std::begin(info.thumbValues), std::end(info.thumbValues), LotInfo::kNoThumbValue);
        info.hasHouse = info.objectCount = info.personCount = info.value = 0;
    }
    Family* resident = hood->FindFamilyByHouse(lot);
    if (resident) {
        info.residentFamily = resident->number;
        FillFamilyInfo(*resident, info.family, true);
    } else {
        // `info.family` is filled only when there is a resident, so residentFamily must be looked
        // at before it is used.
        info.residentFamily = -1;
    }
    info.lot = lot;
    const auto& positions = hood->LotPositions();
    // The table's lines count from lot 0 (House00 has a line too).
    if (static_cast<size_t>(lot) < positions.size()) {
        info.position[0] = positions[static_cast<size_t>(lot)].first;
        info.position[1] = positions[static_cast<size_t>(lot)].second;
    } else {
        // A lot beyond the end of the position table is placed at 0, 0 instead of reading past it.
        info.position[0] = info.position[1] = 0;
    }
    return true;
}

std::string LotHouseProblem(int32_t lot) {
    Neighborhood* hood = Hood();
    return hood != nullptr ? hood->LotHouseProblem(lot) : std::string();
}

bool EvictFamilyFromLot(int32_t lot, bool bulldoze) {
    Neighborhood* hood = Hood();
    if (!hood) return false;
    Family* resident = hood->FindFamilyByHouse(lot);
    // The number is noted before the eviction, since the family can no longer be found by its lot
    // afterwards. On an empty lot it stays -1, and ExportFamilyFile then finds no family and does
    // nothing.
    const int32_t number = resident ? resident->number : -1;
    if (hood->EvictLot(lot, bulldoze) != 0) return false;
    ExportFamilyFile(number, true);
    return true;
}

// Forgets both the last scan and what was offered, so the next ImportFamilyFile starts over and
// offers each file in the folder again.
void ClearImportLists() {
    gOfferedImports.clear();
    gFoundImports.clear();
    gNextFoundImport = 0;
}

// The folder is scanned once per pass over it, when the files of the last scan
// have all been considered; each call then takes up where the last one stopped.
// A pass over n files so costs one scan and n look-ups, where scanning on every
// call and comparing with every offered path grew with the cube of n.
bool ImportFamilyFile(FamilyImport& record, bool withImages) {
    if (!Hood()) return false;
    // With three files, the first call scans and takes the first, and the next two calls take the
    // others without a scan. The fourth scans again, finds all three offered already and answers
    // false; a file added meanwhile would be found by that scan.
    if (gNextFoundImport >= gFoundImports.size()) {
        gFoundImports.clear();
        gNextFoundImport = 0;
        for (DirFileIterator it(NeighborhoodFolder() + "Import/", "FAM"); !it.AtEnd(); it.Next())
            gFoundImports.push_back(it.GetPath());
    }
    while (gNextFoundImport < gFoundImports.size()) {
        const std::string& path = gFoundImports[gNextFoundImport++];
        // Paths are compared in lower case so that one file is not offered twice under two
        // spellings. One longer than 260 bytes is passed over without a word.
        if (path.size() > kLongestPath || gOfferedImports.count(platform::ToLowerAscii(path)) != 0) continue;
        // Gone since the scan (taken in, or removed by the player): not
        // offered. A pipe, a folder or a link that leads nowhere by a family
        // file's name is told, once a run.
        const std::string notAFile = platform::NotAFileKind(path);
        if (!platform::FileExists(path) && notAFile.empty()) continue;
        // Noted before the file is read, so one that turns out to be damaged is told once and not
        // offered again on the next call.
        gOfferedImports.insert(platform::ToLowerAscii(path));
        if (!notAFile.empty()) {
            record.path = path;
            record.problem = "It is " + notAFile + ", not a file.";
            return false;
        }
        return ReadFamilyFile(path, record, withImages);
    }
    // Nothing was left to offer. The record is untouched here, so a problem text found in it is
    // one the caller passed in.
    return false;
}

// `record.problem` steers the whole method: each check runs only while it is empty, so the player
// is told the first fault and later checks do not work on data already known to be bad. The
// family, members and lot are filled in only when every check has passed. A path that is too long
// is the one refusal without a text.
bool ReadFamilyFile(const std::string& path, FamilyImport& record, bool withImages) {
    record.problem.clear();
    if (path.size() > kLongestPath) return false;
    record.path = path;
    tova::WholeResFile file;
    if (file.Open(path) != 0) {
        record.problem = "It is cut short or is no family file.";
        return false;
    }
    // A file cut short or with records over each other is refused whole.
    record.problem = file.FindDamage();
    tova::ExpFamilyInfo info;
    SimpleReconObject<tova::ExpFamilyInfo> infoRecord(&info, tova::kExportInfoChunk);
    int32_t version = 0;
    if (record.problem.empty()) {
        // The version is looked at before the general status, so a record from a newer game is
        // told as newer and not merely as unreadable. The family record below is treated the same
        // way.
        const int status = ReconObject::LoadFromResFile(infoRecord, file, 0, &version);
        if (status == kResNotFound) record.problem = "It holds no member list.";
        else if (version > tova::ExpFamilyInfo::kRecordVersion)
            record.problem = tova::NewerRecord("Its member list", version, tova::ExpFamilyInfo::kRecordVersion);
        else if (status != 0) record.problem = "Its member list does not read whole.";
    }
    // An older member list says nothing about the language, so record.language then stays as the
    // caller left it.
    if (record.problem.empty() && version >= tova::ExpFamilyInfo::kRecordVersion) record.language = info.flags;
    const std::vector<int16_t> ids = record.problem.empty() ? info.MemberIds() : std::vector<int16_t>{};
    if (record.problem.empty() && info.familyNumber <= 0) record.problem = "Its member list names no family.";
    // Only the first bad id is told: ids 4, 0 and -2 give "names member 0.", as the problem is no
    // longer empty after that.
    for (int16_t id : ids)
        if (record.problem.empty() && id <= 0) record.problem = "Its member list names member " + std::to_string(id) + ".";
    Family family;
    int32_t familyVersion = 0;
    if (record.problem.empty() && !family.Load(file, info.familyNumber, 0, &familyVersion))
        record.problem = familyVersion > Family::kRecordVersion
                             ? tova::NewerRecord("Its family", familyVersion, Family::kRecordVersion)
                             : "Its family record does not read whole.";
    // Every family file is written with its family's name.
    if (record.problem.empty() && *family.GetName() == '\0') record.problem = "Its family name does not read.";
    // A house in the file must name a lot that exists.
    if (record.problem.empty() && file.CountResources(TypeCode("HOUS")) > 0 &&
        (family.lot < 1 || family.lot > Neighborhood::kLotCount))
        record.problem = "Its house is for lot " + std::to_string(family.lot) + ", which no lot is.";
    // Everything the import reads (its people, the house it brings and
    // that house's figures) is read as the import reads it, before the
    // player is asked: a file that would be refused after Yes is told now.
    if (record.problem.empty() && Hood() != nullptr) record.problem = Hood()->FamilyFileProblem(path);
    // The question tells what becomes of the lot by the house's figures: a
    // house whose figures do not read would be asked about as no house.
    tova::LotFigures figures;
    // A family with lot 0 brings no house, so figures that do not read are no fault there; it ends
    // with hasHouse 0 below.
    if (record.problem.empty() && family.lot != 0 && !Neighborhood::ReadLotFigures(file, figures))
        record.problem = "The house it brings for lot " + std::to_string(family.lot) +
                         " cannot be loaded. Its clock record does not read whole.";
    const bool ok = record.problem.empty();
    if (ok) {
        FillFamilyInfo(family, record.lot.family, false);
        // Worked out again from the file's own numbers: if the family's lot is also the one now
        // loaded, FillFamilyInfo takes it for the family living there and asks the neighbourhood
        // for its worth.
        record.lot.family.worth = tova::SaturatedFunds(family.funds, family.houseValue);
        record.ClearMembers();
        // Each id gives one member, with an empty name or no portrait when those do not read, so
        // the list stays in step with the ids. The portraits pass to the record, and ClearMembers
        // comes first to drop those of an earlier file.
        for (int16_t id : ids) {
            ImportMember member;
            tova::CatalogStrings strings;
            if (strings.Read(file, id)) member.name = strings.name;
            if (withImages) member.portrait = LoadBitmapResource(&file, id, 0);
            record.members.push_back(std::move(member));
        }
        record.hasHouse = 0;
        if (ReadLotSummary(file, record.lot, withImages)) {
            record.hasHouse = 1;
            // Marks the family as the one in the file, since its number there need not be a number
            // of this neighbourhood.
            record.lot.residentFamily = LotInfo::kResidentFromFile;
            record.lot.lot = family.lot;
        }
        record.path = path;
    }
    file.Close();
    return ok;
}

std::string SetDamagedFamilyFileAside(const std::string& path) {
    Neighborhood* hood = Hood();
    return hood != nullptr ? hood->SetFamilyFileAside(path) : std::string();
}

std::string LastImportProblem() {
    Neighborhood* hood = Hood();
    return hood != nullptr ? hood->GetLoadProblem() : std::string();
}

namespace {
std::string gLastMoveInRefusal;
}  // namespace

// Speaks of the latest move only, as each MoveFamilyIntoLot clears the text first. It is empty
// after a success, and the reference changes with the next move, so copy the text to keep it.
const std::string& LastMoveInRefusal() { return gLastMoveInRefusal; }

// `number` and `displacedOut` are written only when the family was taken in; after a refusal both
// keep their old values. A displaced family is the one that had to leave the lot, and -1 reports
// that there was none.
bool MoveFamilyIntoLot(const std::string& path, int32_t& number, int32_t* displacedOut) {
    gLastMoveInRefusal.clear();
    Neighborhood* hood = Hood();
    if (!hood) return false;
    Family* made = nullptr;
    Family* displaced = nullptr;
    const int32_t displacedNumber = -1;
    std::string why;
    if (hood->ImportFamilyFrom(path, &made, &displaced, why) != 0 || !made) {
        gLastMoveInRefusal = why;
        return false;
    }
    const int32_t movedOut = displaced ? displaced->number : displacedNumber;
    if (displacedOut != nullptr) *displacedOut = movedOut;
    // The table is refreshed before GetFamilyMembers below, which would otherwise leave out
    // newcomers without an entry.
    RefreshPeople();
    ExportFamilyFile(made->number, false);
    number = made->number;
    // Both families are exported without web pages, the displaced one only if the neighbourhood
    // still knows its number.
    if (movedOut != -1 && hood->FindFamily(movedOut)) ExportFamilyFile(movedOut, false);
    if (gFamilyContext->touchPortrait) {
        std::vector<int32_t> members;
        GetFamilyMembers(number, members);
        for (int32_t person : members) gFamilyContext->touchPortrait(person);
    }
    return true;
}

// Appends the text as given, adding no line end, to a file in the working directory. The file is
// made if missing, and the seek is needed because writing would otherwise begin at its start. When
// it cannot be opened the text is dropped silently.
void WriteFamHarnessLog(const std::string& text) {
    platform::File file;
    if (!file.Open("FamHarness.txt", platform::File::kWrite, platform::File::Disposition::kOpenAlways)) return;
    file.Seek(0, platform::File::Origin::kEnd);
    file.Write(text.data(), text.size());
}
