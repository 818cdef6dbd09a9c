/*
 * Keeps a list of people, found by GUID and addressed by index, and answers questions about them
 * from several sources. Names, descriptions and portraits come from the character file, person
 * data from the live person on the lot or else the neighborhood record, and job facts from the
 * career list. Portraits are cached in the entries: a getter looks there first, then in the file,
 * then draws and stores new ones, then falls back to an interface picture. Build must run before
 * the list holds anyone, and the lot is used without a null test, so it must be set before
 * selection, person data or portraits are asked for.
 */
#include "neighborhood/PersonTable.h"

#include <algorithm>
#include <utility>

#include "gamedata/CatalogStrings.h"
#include "gamedata/Careers.h"
#include "gamedata/Family.h"
#include "gamedata/Motives.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/BitmapWriter.h"
#include "neighborhood/RelationshipOrder.h"
#include "platform/FileSystem.h"
#include "resfile/IFFResFile2.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/cGZBuffer.h"

using tova::Family;
using tova::Neighbor;

namespace {

// Positions in the person data array. The live copy and the neighborhood record are read with the
// same positions.
enum : int32_t {
    kPersonFieldFamilyShown = 32,
    kPersonFieldCareer = 56,
    kPersonFieldJobLevel = 57,
    kPersonFieldAge = 58,
    kPersonFieldPerformance = 63,
    kPersonFieldAway = 74,
    kPersonFieldAwayLevel = 77,
};
constexpr int32_t kChildAge = 18;
constexpr int32_t kSchoolCareer = -1;
// One fourteenth: GetJobProgress multiplies it by 14 minus the school level, so level 0 gives
// about 1 and level 14 gives 0.
constexpr float kSchoolStep = 0.071428575f;

// Takes the pointer by reference and clears it, so releasing the same slot twice does no harm.
void PersonTableRelease(cGZBuffer*& image) {
    if (image) image->Release();
    image = nullptr;
}

// The first catalogue-strings id of a character file.
bool PersonTableStringsId(iResFile& file, ResId& id) {
    // The legacy type wins when a file holds both. The handle is given back before the status is
    // looked at, so a failed GetId leaks nothing and the next type is still tried.
    for (ResType type : {tova::kLegacyCatalogStringsType, tova::kCatalogStringsType}) {
        MemHandle h = file.GetIndexedResource(type, 1, nullptr);
        if (!h) continue;
        const int status = file.GetId(h, id);
        file.ReleaseResource(h);
        if (status == 0) return true;
    }
    return false;
}

// The person's character file: the catalogue's open copy when it keeps
// one (a change written through a second copy leaves the first with a map
// that no longer fits the file, and it writes that map back later), else
// the file opened here for the call.
class PersonTableCharacterFile {
public:
    // Opens the path only when no shared copy was given. When neither works, Get() stays null, and
    // callers must test it.
    PersonTableCharacterFile(iResFile* open, const std::string& path) : mFile(open) {
        if (!mFile && !path.empty() && mLocal.Open(path) == 0) {
            mFile = &mLocal;
            mOwned = true;
        }
    }
    // After an explicit Close this does nothing, because Close has cleared mFile; a caller that
    // needs the status must therefore call Close itself.
    ~PersonTableCharacterFile() { Close(); }
    PersonTableCharacterFile(const PersonTableCharacterFile&) = delete;
    PersonTableCharacterFile& operator=(const PersonTableCharacterFile&) = delete;
    iResFile* Get() const { return mFile; }
    // Writes what changed: the shared copy stays open.
    int Close() {
        iResFile* file = mFile;
        mFile = nullptr;
        if (!file) return 0;
        // The shared copy belongs to someone else, so it is flushed and left open; only the file
        // opened here is closed.
        if (!mOwned) return file->Flush();
        mOwned = false;
        return mLocal.Close();
    }

private:
    IFFResFile2 mLocal;
    iResFile* mFile = nullptr;
    bool mOwned = false;
};

// The tests run left to right: the id is filled in by the second one before the third reads with
// it. False means no file, no strings resource, or a failed read.
bool PersonTableReadStrings(iResFile* open, const std::string& path, tova::CatalogStrings& out) {
    PersonTableCharacterFile file(open, path);
    ResId id = 0;
    return file.Get() && PersonTableStringsId(*file.Get(), id) && out.Read(*file.Get(), id);
}

// Reads the strings, lets the caller alter them, and writes the whole set back, so the fields
// `change` leaves alone keep their values.
bool PersonTableWriteStrings(iResFile* open, const std::string& path,
                             const std::function<void(tova::CatalogStrings&)>& change) {
    PersonTableCharacterFile file(open, path);
    if (!file.Get()) return false;
    ResId id = 0;
    tova::CatalogStrings strings;
    // A file without catalogue strings starts from an empty set, stored under id 0x7FFF.
    if (PersonTableStringsId(*file.Get(), id)) strings.Read(*file.Get(), id);
    else id = 0x7FFF;
    change(strings);
    const int status = strings.Write(*file.Get(), id);
    // Closed by hand rather than by the destructor, which would drop the status: a failed flush or
    // close has to make the whole write fail.
    const int closed = file.Close();
    return status == 0 && closed == 0;
}

uint16_t PersonTableScreenColour(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::GetScreenFormat(), r, g, b));
}

// A copy of an interface picture to draw into (the source stays as it is).
cGZBuffer* PersonTableCopyOf(cGZBuffer* image) {
    if (!image) return nullptr;
    cGZBuffer* copy = HeadRenderer::NewPicture(image->Width(), image->Height());
    // Interface pictures come as 8-bit run-length pictures: only the
    // ordinary blit draws those into a 16-bit one.
    if (copy) copy->Blit(*image, {0, 0, image->Width(), image->Height()}, {0, 0, image->Width(), image->Height()});
    // The caller's reference is used up here, even when no copy could be made, so Image() can be
    // passed straight in.
    image->Release();
    return copy;
}

// The top left pixel, used as the background behind a head so that it blends with the picture it
// is put on. Gives 0 when the lock fails.
uint16_t PersonTableFirstPixel(cGZBuffer& image) {
    if (!image.Lock(64)) return 0;
    const uint16_t pixel = image.GetBits()[0];
    image.Unlock(64);
    return pixel;
}

// Takes over the head's reference and releases it after the copy; the caller must not touch the
// head again. A null head leaves that area as it was.
void PersonTablePut(cGZBuffer& into, cGZBuffer* head, int32_t x, int32_t y) {
    if (!head) return;
    into.BlitRaw(*head, {0, 0, head->Width(), head->Height()}, {x, y, x + head->Width(), y + head->Height()});
    head->Release();
}

}  // namespace

// Adds ".iff" only when the plain path is missing and the longer one exists: "User00009" becomes
// "User00009.iff". When neither exists the path comes back unchanged, so a result does not prove
// there is a file.
std::string CharacterFilePath(const std::string& path) {
    if (path.empty() || platform::FileExists(path) || !platform::FileExists(path + ".iff")) return path;
    return path + ".iff";
}

PersonEntry::~PersonEntry() { ReleaseImages(); }

// Goes through the assignment, which first releases the target's pictures, so the picture slots
// need null default values.
PersonEntry::PersonEntry(PersonEntry&& other) noexcept { *this = std::move(other); }

PersonEntry& PersonEntry::operator=(PersonEntry&& other) noexcept {
    if (this == &other) return *this;
    ReleaseImages();
    guid = other.guid;
    neighborId = other.neighborId;
    name = std::move(other.name);
    // The exchange leaves the source's slots null, so its destructor does not release what now
    // belongs here. A new picture slot must be added to this list and to the one in ReleaseImages.
    for (auto slot : {&PersonEntry::faceSheet, &PersonEntry::relImage, &PersonEntry::thumbnail,
                      &PersonEntry::speechMedium, &PersonEntry::speechLarge, &PersonEntry::webImage})
        this->*slot = std::exchange(other.*slot, nullptr);
    return *this;
}

void PersonEntry::ReleaseImages() {
    for (auto slot : {&PersonEntry::faceSheet, &PersonEntry::relImage, &PersonEntry::thumbnail,
                      &PersonEntry::speechMedium, &PersonEntry::speechLarge, &PersonEntry::webImage})
        PersonTableRelease(this->*slot);
}

// Holds one reference to the buffer, handed over by whoever made it, and gives it back here.
PortraitPicture::~PortraitPicture() {
    if (mBuffer) mBuffer->Release();
}

PersonTable::~PersonTable() { Clear(); }

// Does not look for duplicates; RefreshPersonTable does so before calling. Adding may move the
// whole vector, so PersonEntry pointers taken earlier are no longer valid, while indices are.
void PersonTable::AddEntry(int32_t guid, int16_t neighborId, const std::string& name) {
    PersonEntry entry(guid);
    entry.neighborId = neighborId;
    entry.name = name;
    mEntries.push_back(std::move(entry));
}

// Starts the list afresh, dropping the cached pictures; indices from before may now mean other
// people. mInitialised has to be set before the refresh, which does nothing without it.
void PersonTable::Build(tova::Neighborhood& hood, tova::NeighborhoodServices* services) {
    Clear();
    mHood = &hood;
    mServices = services;
    mInitialised = true;
    RefreshPersonTable();
}

// Only adds people who are missing and removes nobody, so existing indices stay valid. Neighbors
// come first, then people known only by a definition, who get neighbor id 0.
void PersonTable::RefreshPersonTable() {
    if (!mInitialised || !mHood) return;
    // Id 0 both starts the walk and marks its end, so it cannot be the number of a neighbor.
    for (int32_t id = mHood->GetNextNeighborIndex(0); id != 0; id = mHood->GetNextNeighborIndex(id)) {
        const Neighbor* n = mHood->GetNeighbor(id);
        if (n && IndexOfGuid(n->guid) < 0) AddEntry(n->guid, n->id, n->name.c_str());
    }
    if (!mServices) return;
    for (const auto& d : mServices->ListPersonDefinitions())
        if (IndexOfGuid(d.guid) < 0) AddEntry(d.guid, 0, d.name);
}

void PersonTable::Rebuild() {
    if (mHood) Build(*mHood, mServices);
}

void PersonTable::Clear() { mEntries.clear(); }

// Refreshing does nothing after this until Build runs again; the neighborhood pointer is kept, so
// Rebuild still can.
void PersonTable::Shutdown() {
    Clear();
    mInitialised = false;
}

// A linear search. The -1 for an unknown GUID may be passed on as an index, since EntryAt turns it
// into null.
int32_t PersonTable::IndexOfGuid(int32_t guid) const {
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].guid == guid) return static_cast<int32_t>(i);
    return -1;
}

int32_t PersonTable::GuidAt(int32_t index) const {
    const PersonEntry* e = EntryAt(index);
    return e ? e->guid : 0;
}

// The pointer reaches into the vector: use it at once and do not keep it over a call that adds or
// clears entries.
const PersonEntry* PersonTable::EntryAt(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &mEntries[static_cast<size_t>(index)];
}

// Shares the range check of the const lookup. The cast is allowed because this method is not
// const, so neither are the entries.
PersonEntry* PersonTable::Entry(int32_t index) { return const_cast<PersonEntry*>(EntryAt(index)); }

Neighbor* PersonTable::GetNeighborRecord(int32_t index) {
    PersonEntry* e = Entry(index);
    if (!e || !mHood) return nullptr;
    // The record is found by GUID each time: a deleted person's number may
    // have been given to someone else.
    Neighbor* n = mHood->FindNeighborByGUID(e->guid);
    // The stored number is brought up to date on the way, and becomes 0 when the person has no
    // record any more.
    e->neighborId = n ? n->id : 0;
    return n;
}

// Empty when there is no entry, no services or no definition; PersonTableCharacterFile takes an
// empty path as nothing to open.
std::string PersonTable::CharacterFileOf(int32_t index) const {
    const PersonEntry* e = EntryAt(index);
    if (!e || !mServices) return {};
    auto d = mServices->FindPersonDefinition(e->guid);
    return d ? CharacterFilePath(d->characterFile) : std::string();
}

// Goes by the definition alone: the flag must be set and a file named. Whether that file is on
// disk is tested in IsWritablePerson.
bool PersonTable::IsUserPerson(int32_t index) const {
    const PersonEntry* e = EntryAt(index);
    if (!e || !mServices) return false;
    auto d = mServices->FindPersonDefinition(e->guid);
    return d && d->userCharacter && !d->characterFile.empty();
}

// Here `n` is a neighbor number, not an index into this table.
uint32_t PersonTable::GetNeighborGuid(int32_t n) const {
    const Neighbor* record = mHood ? mHood->GetNeighbor(n) : nullptr;
    return record ? static_cast<uint32_t>(record->guid) : 0;
}

// Family and selection ------------------------------------------------------

namespace {
const Family* PersonTableLotFamily(const tova::Neighborhood* hood) {
    return hood ? hood->GetLotHousehold() : nullptr;
}
}  // namespace

int32_t PersonTable::GetFamilyMemberCount() const {
    const Family* f = PersonTableLotFamily(mHood);
    return f ? f->GetMemberCount() : 0;
}

// Turns a position in the lot's household into a table index. Gives -1 for a position out of range
// and also for a member the table does not list.
int32_t PersonTable::GetFamilyMemberIndex(int32_t n) const {
    const Family* f = PersonTableLotFamily(mHood);
    if (!f || n < 0 || n >= f->GetMemberCount()) return -1;
    return IndexOfGuid(f->Members()[static_cast<size_t>(n)]);
}

// The other way round from GetFamilyMemberIndex: a table index in, the position in the household
// out, or -1.
int32_t PersonTable::GetFamilyMemberPosition(int32_t index) const {
    const Family* f = PersonTableLotFamily(mHood);
    const PersonEntry* e = EntryAt(index);
    if (!f || !e) return -1;
    const auto& m = f->Members();
    const auto it = std::find(m.begin(), m.end(), e->guid);
    return it == m.end() ? -1 : static_cast<int32_t>(it - m.begin());
}

bool PersonTable::IsLotFamilyMember(int32_t index) const { return GetFamilyMemberPosition(index) >= 0; }

// GUID 0 means nobody is selected, and is kept apart from a lookup so it cannot match an entry.
int32_t PersonTable::GetSelectedPersonIndex() const {
    const int32_t guid = mLot->SelectedGuid();
    return guid == 0 ? -1 : IndexOfGuid(guid);
}

// Choosing a bad index or someone who is not on the lot clears the selection, as GUID 0 is passed.
void PersonTable::SelectPerson(int32_t index) {
    const PersonEntry* e = EntryAt(index);
    mLot->Select(e && mLot->IsOnLot(e->guid) ? e->guid : 0);
}

bool PersonTable::MaterialisePerson(int32_t index) {
    const PersonEntry* e = EntryAt(index);
    if (!e) return false;
    // Someone already on the lot is not brought in a second time; that counts as success.
    return mLot->IsOnLot(e->guid) || mLot->Materialise(e->guid);
}

// Names -----------------------------------------------------------------------

std::string PersonTable::GetPersonDescription(int32_t index) const {
    static const std::string kNoSelector = "No Selector!";
    tova::CatalogStrings strings;
    // The placeholder stands in for a bad index or unreadable strings only. A description that was
    // read but is empty is returned empty.
    if (!EntryAt(index) || !PersonTableReadStrings(OpenFileOf(index), CharacterFileOf(index), strings)) return kNoSelector;
    return strings.description;
}

std::string PersonTable::GetPersonFullName(int32_t index) const {
    const PersonEntry* e = EntryAt(index);
    if (!e) return {};
    tova::CatalogStrings strings;
    // The file's name comes first; the table's own copy is used when the strings cannot be read or
    // hold an empty name.
    std::string name = PersonTableReadStrings(OpenFileOf(index), CharacterFileOf(index), strings) && !strings.name.empty() ? strings.name : e->name;
    const Neighbor* n = mHood ? mHood->FindNeighborByGUID(e->guid) : nullptr;
    // The family name is added only when the person's data says to show it and the family number
    // is not 0: "Ann" of the family "Smith" gives "Ann Smith", otherwise just "Ann".
    if (n && n->personData[kPersonFieldFamilyShown] != 0 && n->personData[tova::kPersonDataFamily] != 0) {
        if (const Family* f = mHood->FindFamily(n->personData[tova::kPersonDataFamily])) name += std::string(" ") + f->GetName();
    }
    return name;
}

std::string PersonTable::GetPersonFirstName(int32_t index) const {
    const PersonEntry* e = EntryAt(index);
    if (!e) return {};
    tova::CatalogStrings strings;
    return PersonTableReadStrings(OpenFileOf(index), CharacterFileOf(index), strings) && !strings.name.empty() ? strings.name : e->name;
}

std::string PersonTable::GetPersonDisplayName(int32_t index) const {
    const PersonEntry* e = EntryAt(index);
    if (!e) return {};
    const std::string first = GetPersonFirstName(index);
    const Neighbor* n = mHood ? mHood->FindNeighborByGUID(e->guid) : nullptr;
    // Unlike GetPersonFullName, this does not ask whether the family name is shown, and the order
    // follows mFamilyNameFirst: "Smith Ann" or "Ann Smith".
    const Family* f = n && mHood ? mHood->FindFamily(n->personData[tova::kPersonDataFamily]) : nullptr;
    // A family was only looked up through a record, so once `f` is known not to be null, `n` can
    // be read too.
    if (!f || n->personData[tova::kPersonDataFamily] == 0) return first;
    return mFamilyNameFirst ? std::string(f->GetName()) + " " + first : first + " " + f->GetName();
}

bool PersonTable::SetPersonName(int32_t index, const std::string& name) {
    PersonEntry* e = Entry(index);
    if (!e || !IsUserPerson(index)) return false;
    // Bounded before it becomes part of the definition's "<file> - <name>".
    const std::string kept = name.substr(0, std::min(name.size(), kLongestName));
    // The file is written first: if that fails, the entry, the neighborhood record and the live
    // person keep the old name and nothing drifts apart.
    if (!PersonTableWriteStrings(OpenFileOf(index), CharacterFileOf(index), [&](tova::CatalogStrings& s) { s.name = kept; })) return false;
    e->name = kept;
    if (Neighbor* n = GetNeighborRecord(index)) n->name.Assign(kept.c_str());
    // The live person on the lot goes by its definition's label, which the
    // copy of the template took from its file ("User00009").
    if (mServices) mServices->RenameCharacter(e->guid, kept);
    return true;
}

// Only the file holds the description, so there is no copy in memory to update as there is for a
// name.
bool PersonTable::SetPersonDescription(int32_t index, const std::string& text) {
    if (!EntryAt(index) || !IsUserPerson(index)) return false;
    return PersonTableWriteStrings(OpenFileOf(index), CharacterFileOf(index), [&](tova::CatalogStrings& s) { s.description = text; });
}

// Relationships ---------------------------------------------------------------

PersonTable::Relationship PersonTable::GetRelationship(int32_t from, int32_t to) {
    Relationship out;
    Neighbor* a = GetNeighborRecord(from);
    Neighbor* b = GetNeighborRecord(to);
    // Without a record on both sides, or without any value from `a` towards `b`, the default
    // relationship is returned.
    if (!a || !b || a->relationships.GetSize(b->id) == 0) return out;
    out.value = a->relationships.GetValue(b->id, 0);
    // The second value is optional, so its presence is tested before it is read.
    out.second = a->relationships.GetSize(b->id) > 1 && a->relationships.GetValue(b->id, 1) != 0;
    const int32_t threshold = mServices ? mServices->GetFriendshipThreshold()
                                        : tova::NeighborhoodServices::kDefaultFriendshipThreshold;
    // Friendship must hold in both directions. With a threshold of 50, a value of 60 one way and
    // 40 back does not count.
    out.mutualFriends = out.value >= threshold && b->relationships.GetSize(a->id) > 0 &&
                        b->relationships.GetValue(a->id, 0) >= threshold;
    return out;
}

void PersonTable::CollectRelationshipIndices(int32_t index, std::vector<int32_t>& out) {
    out.clear();
    Neighbor* self = GetNeighborRecord(index);
    if (!self || !mHood) return;
    std::vector<RelationshipKey> keys;
    const int32_t selected = GetSelectedPersonIndex();
    // The sort values come from the selected person, not from the one whose list is made. With
    // nobody selected the index is -1, the record is null and the values are 0.
    Neighbor* chooser = GetNeighborRecord(selected);
    for (int32_t id = mHood->GetNextNeighborIndex(0); id != 0; id = mHood->GetNextNeighborIndex(id)) {
        const Neighbor* n = mHood->GetNeighbor(id);
        if (!n || n == self) continue;
        const int32_t other = IndexOfGuid(n->guid);
        // People of no family are left out, but the tutorial lot's household.
        if (n->personData[tova::kPersonDataFamily] == 0 && !IsLotFamilyMember(other)) continue;
        // Needs an entry in the table, since indices are what is returned, and some relationship
        // from this person towards the other.
        if (other < 0 || self->relationships.GetSize(n->id) == 0) continue;
        RelationshipKey key;
        key.index = other;
        key.inLotFamily = IsLotFamilyMember(other);
        key.onLot = mLot->IsOnLot(n->guid);
        key.value = chooser ? chooser->relationships.GetValue(n->id, 0) : 0;
        keys.push_back(key);
    }
    if (keys.size() >= 2) std::sort(keys.begin(), keys.end(), RelationshipOrder);
    for (const auto& k : keys) out.push_back(k.index);
}

// Person data -------------------------------------------------------------------

const int16_t* PersonTable::GetPersonData(int32_t index) {
    const PersonEntry* e = EntryAt(index);
    if (!e) return nullptr;
    // The live data wins over the record, which may lag behind until UpdateNeighborRecord runs.
    // Both pointers lead into storage kept elsewhere, so read them at once and do not free them.
    if (int16_t* live = mLot->LiveData(e->guid)) return live;
    const Neighbor* n = GetNeighborRecord(index);
    return n ? n->personData : nullptr;
}

// Copies the live person's data back into the neighborhood record. Succeeds whenever a record
// exists, even if the person is not on the lot and there is nothing to copy.
bool PersonTable::UpdateNeighborRecord(int32_t index) {
    const PersonEntry* e = EntryAt(index);
    Neighbor* n = GetNeighborRecord(index);
    if (!e || !n) return false;
    if (const int16_t* live = mLot->LiveData(e->guid)) {
        // Family and lot belong to the record: they are saved before the copy, which would
        // overwrite them with the live values, and put back after it.
        const int16_t family = n->personData[tova::kPersonDataFamily];
        const int16_t lot = n->personData[tova::kPersonDataLot];
        n->CopyPersonDataFrom(live);
        n->personData[tova::kPersonDataFamily] = family;
        n->personData[tova::kPersonDataLot] = lot;
    } else {
        n->personDataVersion = Neighbor::kPersonDataVersion;
    }
    return true;
}

const float* PersonTable::GetPersonMotives(int32_t index) {
    // Nobody's motives move the neutral set.
    static const float kNeutralMotives[tova::kMotiveCount] = {};
    const PersonEntry* e = EntryAt(index);
    const float* live = e ? mLot->LiveMotives(e->guid) : nullptr;
    // The result is not null even for a bad index, so callers can read the motives without a test.
    return live ? live : kNeutralMotives;
}

bool PersonTable::IsPersonChild(int32_t index) {
    const int16_t* data = GetPersonData(index);
    return data && data[kPersonFieldAge] < kChildAge;
}

// Gives -1 when there is no data, which cannot be mistaken for the unset age 0.
int32_t PersonTable::GetPersonAge(int32_t index) {
    const int16_t* data = GetPersonData(index);
    return data ? data[kPersonFieldAge] : -1;
}

namespace {
// Age 0 is a grown-up whose age was never set: no school for them.
bool PersonTableAtSchool(const int16_t* data) {
    return data && data[kPersonFieldAge] > 0 && data[kPersonFieldAge] < kChildAge;
}

// Step 0 asks for the present level and step 1 for the next. In a career of 10 levels, job level 9
// with step 1 gives 10, which is out of range, so null means there is no promotion left.
const tova::CareerLevel* PersonTableLevel(const int16_t* data, int32_t step) {
    if (!data) return nullptr;
    const tova::cCareer* career = tova::CareerList::Instance().FindCareer(data[kPersonFieldCareer]);
    const int32_t level = data[kPersonFieldJobLevel] + step;
    if (!career || level < 0 || level >= static_cast<int32_t>(career->levels.size())) return nullptr;
    return &career->levels[static_cast<size_t>(level)];
}

// The school every child goes to: the careers file's school when it has
// one, else a plain one, so a child always has its report card.
const tova::CareerLevel* PersonTableSchool() {
    const tova::cCareer* school = tova::CareerList::Instance().FindCareer(kSchoolCareer);
    if (school && !school->levels.empty()) return &school->levels.front();
    // Built once on first use and kept for the life of the program, so the pointer returned stays
    // valid.
    static const tova::CareerLevel plain = [] {
        tova::CareerLevel level;
        level.title = level.alternateTitle = "School";
        return level;
    }();
    return &plain;
}
}  // namespace

// Children of school age get the school's level whatever career their data names; others get their
// own career's level, or null.
const tova::CareerLevel* PersonTable::GetPersonJobLevel(int32_t index) {
    const int16_t* data = GetPersonData(index);
    return PersonTableAtSchool(data) ? PersonTableSchool() : PersonTableLevel(data, 0);
}

// Has no school case: the answer comes from the career fields alone, and is null when there is no
// higher level.
const tova::CareerLevel* PersonTable::GetPersonNextJobLevel(int32_t index) {
    return PersonTableLevel(GetPersonData(index), 1);
}

int32_t PersonTable::GetJobPerformance(int32_t index) {
    const int16_t* data = GetPersonData(index);
    if (!data) return 0;
    // For a child at school the job level field holds the school standing, so it is given in place
    // of performance.
    return PersonTableAtSchool(data) ? data[kPersonFieldJobLevel] : data[kPersonFieldPerformance];
}

// Reads only the live person's data: someone who is not on the lot gives false, whatever the
// record says.
bool PersonTable::HasPersonStatePair(int32_t index) {
    const PersonEntry* e = EntryAt(index);
    const int16_t* live = e ? mLot->LiveData(e->guid) : nullptr;
    return live && live[kPersonFieldAway] != 0 && live[kPersonFieldAwayLevel] != 0;
}

int32_t PersonTable::GetPromotionNeed(int32_t index, int32_t field) {
    const int16_t* data = GetPersonData(index);
    const tova::CareerLevel* level = GetPersonNextJobLevel(index);
    // A next level can only come from data that was not null, so testing `level` also covers
    // `data` in the line below.
    if (!level || field < 0 || field >= tova::kPersonDataCount) return 0;
    // The leading :: picks the free function; without it the name would find this method.
    return ::GetPromotionNeed(field, data[field], level->values, 10);
}

int32_t PersonTable::GetFriendsNeed(int32_t index) {
    const int16_t* data = GetPersonData(index);
    const tova::CareerLevel* level = GetPersonNextJobLevel(index);
    if (!level || !mHood) return 0;
    const Family* f = mHood->FindFamily(data[tova::kPersonDataFamily]);
    const int32_t friends = f ? f->friendCount : 0;
    // Gives the full number required, not how many are lacking: with 3 friends and 5 required the
    // result is 5, and 0 means the requirement is met.
    return friends < level->values[0] ? level->values[0] : 0;
}

float PersonTable::GetJobProgress(int32_t index) {
    const int16_t* data = GetPersonData(index);
    if (!data) return 0;
    float progress = 0;
    if (PersonTableAtSchool(data)) {
        // School counts downwards, so a lower level means more progress: level 7 gives (14 - 7) /
        // 14, or one half.
        progress = static_cast<float>(14 - data[kPersonFieldJobLevel]) * kSchoolStep;
    } else {
        const tova::cCareer* career = tova::CareerList::Instance().FindCareer(data[kPersonFieldCareer]);
        if (!career || career->levels.empty()) return 0;
        // Levels are counted from 0, hence the + 1: level 4 of 10 gives 5 / 10, or one half.
        progress = static_cast<float>(data[kPersonFieldJobLevel] + 1) / static_cast<float>(career->levels.size());
    }
    // Stored levels may lie outside the range, so the result is held between 0 and 1 for the bar.
    return std::clamp(progress, 0.0f, 1.0f);
}

bool PersonTable::RebuildPersonModel(uint32_t guid) {
    return guid != 0 && mLot->RebuildModel(static_cast<int32_t>(guid));
}

// Portraits -------------------------------------------------------------------------

cGZBuffer* PersonTable::Image(int32_t id) const { return mImages ? mImages(id) : nullptr; }

// Null means no shared copy is known, and PersonTableCharacterFile then opens the path itself.
iResFile* PersonTable::OpenFileOf(int32_t index) const {
    const PersonEntry* e = EntryAt(index);
    return e && mOpenFileOf ? mOpenFileOf(e->guid) : nullptr;
}

// The file is open only for this call. The caller gets a reference to the picture and has to
// release or keep it.
cGZBuffer* PersonTable::ReadPortrait(int32_t index, int32_t id) const {
    PersonTableCharacterFile file(OpenFileOf(index), CharacterFileOf(index));
    return file.Get() ? LoadBitmapResource(file.Get(), id, 0) : nullptr;
}

void PersonTable::CheckPortraitsChanged(int32_t index) {
    PersonEntry* e = Entry(index);
    // The mark is asked for last, so it is not taken for an index that has no entry.
    if (!e || !mTakeChangedMark || !mTakeChangedMark(e->guid)) return;
    e->ReleaseImages();
    PersonTableCharacterFile file(OpenFileOf(index), CharacterFileOf(index));
    if (!file.Get()) return;
    // Deletes the stored bitmaps as well as the cached ones, otherwise the getters would read the
    // outdated pictures again. The ids from kPortraitFaces to kPortraitWeb must stay consecutive.
    for (int32_t id = kPortraitFaces; id <= kPortraitWeb; ++id)
        if (MemHandle h = file.Get()->GetResource(TypeCode("BMP_"), static_cast<ResId>(id), nullptr))
            file.Get()->DeleteResource(h);
}

// The shared path of the portraits kept as stored: changed mark, cache, file, drawing, fallback.
// The picture returned is borrowed from the slot, so callers must not release it, unlike the one
// from GetPersonFaceImage.
cGZBuffer* PersonTable::CachedPortrait(int32_t index, cGZBuffer* PersonEntry::*slot, int32_t id, int32_t fallback) {
    CheckPortraitsChanged(index);
    PersonEntry* e = Entry(index);
    if (!e) return nullptr;
    if (e->*slot) return e->*slot;
    cGZBuffer* image = ReadPortrait(index, id);
    // Drawing writes into the file and not into the slot, so the picture has to be read once more
    // afterwards.
    if (!image && GeneratePortraits(index)) image = ReadPortrait(index, id);
    if (!image && fallback != 0) image = Image(fallback);
    // When nothing was found the slot stays null, and the next call goes through the whole search
    // again.
    e->*slot = image;
    return image;
}

cGZBuffer* PersonTable::GetPersonFaceImage(int32_t index) {
    CheckPortraitsChanged(index);
    PersonEntry* e = Entry(index);
    if (!e) return nullptr;
    if (!e->faceSheet) {
        cGZBuffer* faces = ReadPortrait(index, kPortraitFaces);
        if (!faces && GeneratePortraits(index)) faces = ReadPortrait(index, kPortraitFaces);
        if (faces) {
            cGZBuffer* frame = Image(kImageFaceFrame);
            // The stored strip is only the raw material; what is cached is the composed sheet, so
            // the strip and the frame are released right after.
            e->faceSheet = ComposeFaceSheet(*faces, frame);
            if (frame) frame->Release();
            faces->Release();
        }
        if (!e->faceSheet) e->faceSheet = Image(kImageFaceFallback);
    }
    // The slot keeps its own reference and the caller gets another, which the caller must release.
    if (e->faceSheet) e->faceSheet->AddRef();
    return e->faceSheet;
}

cGZBuffer* PersonTable::GetPersonRelImage(int32_t index) {
    return CachedPortrait(index, &PersonEntry::relImage, kPortraitRelationship, kImageRelFallback);
}

cGZBuffer* PersonTable::GetPersonThumbnail(int32_t index) {
    return CachedPortrait(index, &PersonEntry::thumbnail, kPortraitThumbnail, kImageThumbFallback);
}

// Only sizes 2 and 3 exist. They have no fallback picture, so null is possible for them too.
cGZBuffer* PersonTable::GetPersonSpeechImage(int32_t index, int32_t size) {
    if (size == 2) return CachedPortrait(index, &PersonEntry::speechMedium, kPortraitSpeechMedium, 0);
    if (size == 3) return CachedPortrait(index, &PersonEntry::speechLarge, kPortraitSpeechLarge, 0);
    return nullptr;
}

cGZBuffer* PersonTable::GetPersonWebImage(int32_t index) {
    return CachedPortrait(index, &PersonEntry::webImage, kPortraitWeb, kImageWebFrame);
}

// Lays out a sheet of three rows and four columns. Row r shows the strip's face r, repeated in the
// four columns, over a background in the key colour.
cGZBuffer* PersonTable::ComposeFaceSheet(cGZBuffer& faces, cGZBuffer* frame) {
    cGZBuffer* sheet = HeadRenderer::NewPicture(kSheetWidth, kSheetHeight);
    if (!sheet) return nullptr;
    const uint32_t key = cGZBuffer::MakeColorFor(cGZBuffer::GetScreenFormat(), 255, 0, 255);
    sheet->FillRect4Unclipped(key, 0, 0, kSheetWidth, kSheetHeight);
    sheet->SetColorKey(key);
    // The frame is optional: without it the faces stand on the key colour. It goes in before the
    // faces, which would otherwise be covered, and is stacked once per row.
    if (frame) {
        const cRZRect whole{0, 0, frame->Width(), frame->Height()};
        for (int32_t i = 0; i < 3; ++i)
            sheet->Blit(*frame, whole, {0, i * frame->Height(), frame->Width(), (i + 1) * frame->Height()});
    }
    for (int32_t r = 0; r < 3; ++r) {
        // A strip lower than kFaceHeight is copied only as far as it reaches. As the top is 0,
        // third.bottom is also the height of the copy.
        const cRZRect third{r * kFaceWidth, 0, (r + 1) * kFaceWidth, std::min(kFaceHeight, faces.Height())};
        for (int32_t c = 0; c < 4; ++c) {
            // Places the face 5 across and 2 down within its cell: row 1, column 2 starts at x = 5
            // + 2 * kCellSize, y = 2 + kCellSize.
            const int32_t x = 5 + kCellSize * c, y = 2 + kCellSize * r;
            sheet->BlitRaw(faces, third, {x, y, x + kFaceWidth, y + third.bottom});
        }
    }
    return sheet;
}

// Draws the portraits and stores them in the character file. The caller gets no pictures back,
// only whether they were stored, and has to read them from the file.
bool PersonTable::GeneratePortraits(int32_t index) {
    const PersonEntry* e = EntryAt(index);
    const std::string path = CharacterFileOf(index);
    if (!e || !mViewport || path.empty()) return false;
    const bool writable = platform::FileExists(path) && IsUserPerson(index);
    const int32_t guid = e->guid;
    bool madeHere = false;
    if (!mLot->IsOnLot(guid)) {
        // Bringing someone onto the lot just for this is only worth it when the result can be
        // stored. madeHere remembers to take them away again on the paths that leave after this.
        if (!writable || !mLot->Materialise(guid)) return false;
        madeHere = true;
    }
    HeadRenderer heads(*mViewport);
    const cRZRect crop = HeadRenderer::kHeadCrop;
    const HeadMargins none{};
    const HeadMargins five{5, 5, 5, 5};
    // Owns one reference to each picture in it until the loop at the end releases them.
    std::vector<std::pair<int32_t, cGZBuffer*>> made;

    // A head that cannot be drawn at all makes no portraits: the getters
    // fall back instead of keeping empty frames in the file.
    cGZBuffer* first = heads.RenderHeadImage(guid, 0, 0, kFaceWidth, kFaceHeight, none, 10, &crop);
    if (!first) {
        if (madeHere) mLot->Remove(guid);
        return false;
    }
    if (cGZBuffer* strip = HeadRenderer::NewPicture(3 * kFaceWidth, kFaceHeight)) {
        const float angles[3][2] = {{0, 0}, {0.15707964f, -0.12217306f}, {-0.15707964f, 0.12217306f}};
        PersonTablePut(*strip, first, 0, 0);
        // PersonTablePut has released the head, so the pointer is cleared; otherwise the release
        // after this block would come a second time.
        first = nullptr;
        for (int32_t i = 1; i < 3; ++i)
            PersonTablePut(*strip, heads.RenderHeadImage(guid, angles[i][0], angles[i][1], kFaceWidth, kFaceHeight, none, 10, &crop),
                           i * kFaceWidth, 0);
        made.emplace_back(kPortraitFaces, strip);
    }
    // Reached with a head only when the strip could not be made.
    if (first) first->Release();
    // Five heads side by side, 40 wide each, which makes 200. They differ only in the background,
    // which runs from red to green.
    if (cGZBuffer* rel = HeadRenderer::NewPicture(200, 40)) {
        const uint8_t colours[5][3] = {{209, 0, 0}, {136, 46, 47}, {64, 93, 95}, {32, 147, 76}, {0, 202, 57}};
        for (int32_t i = 0; i < 5; ++i) {
            const uint16_t bg = PersonTableScreenColour(colours[i][0], colours[i][1], colours[i][2]);
            PersonTablePut(*rel, heads.RenderHeadImage(guid, -0.08726647f, 0.31415927f, 40, 40, five, bg, &crop), i * 40, 0);
        }
        made.emplace_back(kPortraitRelationship, rel);
    }
    if (cGZBuffer* frame = PersonTableCopyOf(Image(kImageThumbnailFrame))) {
        // Leaves a border of one pixel: a 64 x 64 frame gets a 62 x 62 head at (1, 1).
        PersonTablePut(*frame, heads.RenderHeadImage(guid, 0, 0, frame->Width() - 2, frame->Height() - 2, none, 0, &crop), 1, 1);
        made.emplace_back(kPortraitThumbnail, frame);
    }
    const std::pair<int32_t, int32_t> speech[2] = {{kImageSpeechMedium, 16}, {kImageSpeechLarge, 32}};
    for (int32_t i = 0; i < 2; ++i)
        if (cGZBuffer* balloon = PersonTableCopyOf(Image(speech[i].first))) {
            const int32_t s = speech[i].second;
            // The balloon's own first pixel is the head's background, so the head merges into it.
            // No crop is passed here, unlike for the other portraits.
            PersonTablePut(*balloon, heads.RenderHeadImage(guid, -0.08726647f, 0.31415927f, s, s, none, PersonTableFirstPixel(*balloon), nullptr), 0, 0);
            made.emplace_back(i == 0 ? kPortraitSpeechMedium : kPortraitSpeechLarge, balloon);
        }
    if (cGZBuffer* web = PersonTableCopyOf(Image(kImageWebFrame))) {
        PersonTablePut(*web, heads.RenderHeadImage(guid, 0, 0, kFaceWidth, kFaceHeight, none, PersonTableFirstPixel(*web), &crop), 5, 2);
        made.emplace_back(kPortraitWeb, web);
    }
    // Must come after the last head is drawn, since the drawing needs the person on the lot.
    if (madeHere) mLot->Remove(guid);

    // Indexed by id - kPortraitFaces, so the order here must follow the portrait ids.
    static const char* const kLabels[] = {"faces", "rel. images", "thumbnail", "speech_med", "speech_large", "web_image"};
    bool stored = false;
    // For someone who cannot be written both arguments are empty, so no file is had and the result
    // is false.
    PersonTableCharacterFile file(writable ? OpenFileOf(index) : nullptr, writable ? path : std::string());
    if (file.Get()) {
        stored = true;
        // The store stands before `stored` in the test, so one failure does not stop the remaining
        // pictures from being written.
        for (auto& [id, image] : made)
            stored = StoreBitmapResource(*file.Get(), id, kLabels[id - kPortraitFaces], *image) == 0 && stored;
        stored = file.Close() == 0 && stored;
    }
    for (auto& [id, image] : made) image->Release();
    return stored;
}

// Redraws the stored portraits and drops the cached ones, so the next getter reads the new files.
// The face sheet is handled apart, because others may still hold a reference to it.
bool PersonTable::RegeneratePortraits(int32_t index) {
    PersonEntry* e = Entry(index);
    if (!e || !GeneratePortraits(index)) return false;
    for (auto slot : {&PersonEntry::relImage, &PersonEntry::thumbnail, &PersonEntry::speechMedium,
                      &PersonEntry::speechLarge, &PersonEntry::webImage})
        PersonTableRelease(e->*slot);
    if (cGZBuffer* held = e->faceSheet) {
        // The slot is emptied so that the getter builds a new sheet, while `held` keeps the
        // table's old reference.
        e->faceSheet = nullptr;
        cGZBuffer* fresh = GetPersonFaceImage(index);
        if (fresh && fresh != held && held->Width() == fresh->Width() && held->Height() == fresh->Height()) {
            fresh->ClearColorKey();  // every pixel over, the key colour too
            // The new pixels go into the old buffer, so whoever still holds it shows the new face
            // without asking again.
            held->CopyFrom(*fresh);
            // Drops the slot's reference to the new sheet and puts the old buffer back. `fresh` is
            // still valid until its own reference is released below.
            PersonTableRelease(e->faceSheet);
            e->faceSheet = held;
        } else {
            // With another size, or no new sheet, the old buffer cannot be reused; the slot keeps
            // what the getter put there.
            held->Release();
        }
        if (fresh) fresh->Release();
    }
    return true;
}

bool PersonTable::IsWritablePerson(int32_t index) const {
    return IsUserPerson(index) && platform::FileExists(CharacterFileOf(index));
}

// Counts only those redrawn and stored; a failure does not stop the rest.
int32_t PersonTable::RegenerateAllPortraits() {
    int32_t drawn = 0;
    for (int32_t i = 0; i < Count(); ++i)
        if (IsWritablePerson(i) && RegeneratePortraits(i)) ++drawn;
    return drawn;
}

void PersonTable::GetActionIcons(int32_t index, std::vector<ActionIcon>& out) {
    out.clear();
    const PersonEntry* e = EntryAt(index);
    if (!e || !mLot->IsOnLot(e->guid)) return;
    for (const PersonActionView& a : mLot->ActionsOf(e->guid)) {
        if (a.targetGuid == 0) continue;  // nothing to show
        cGZBuffer* icon = nullptr;
        if (a.targetIsPerson) {
            const int32_t target = IndexOfGuid(a.targetGuid);
            // A target missing from the table still gets its entry in the list, only without a
            // picture.
            icon = target >= 0 ? GetPersonFaceImage(target) : nullptr;
        } else {
            icon = mLot->CatalogueIcon(a.targetGuid);
        }
        // The fourth value is false only for a running action whose cancelling is blocked; one
        // that is still waiting gives true.
        out.emplace_back(index, icon, a.running, !a.running || !a.cancelBlocked, a.action);
        if (icon) icon->Release();  // the icon keeps its own reference
    }
}

namespace {
// A 16-bit picture written through the codec, opaque, at quality 100.
bool PersonTableWriteImage(const std::string& path, cGZBuffer& image) {
    const int32_t w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0 || !image.Lock(64)) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The pitch is in bytes and the pixels have two each, so it is halved. Rows may be padded:
    // with 45 pixels and a pitch of 92, row 1 starts at 46 in the picture but at 45 in the packed
    // copy.
    const size_t pitch = static_cast<size_t>(image.GetPitch()) / 2;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                0xFF000000u | BitmapColourOf16(image.GetPixelFormat().code, image.GetBits()[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)]);
    image.Unlock(64);
    return WriteCodecImage(path, w, h, pixels.data(), nullptr, 100);
}
}  // namespace

// Writes the face picture and then the body picture. True needs the body to be written and the
// face not to have failed; a person without a web image is not a failure.
bool PersonTable::WritePersonWebImages(const std::string& faceFile, const std::string& bodyFile, int32_t index,
                                       uint32_t colour, int32_t size, const std::string& pose, int32_t percent) {
    const PersonEntry* e = EntryAt(index);
    if (!e) return false;
    bool written = true;
    // Used for the body only when there is no web image; `colour` is then not looked at.
    uint16_t background = PersonTableScreenColour(0, 0, 82);
    if (cGZBuffer* web = GetPersonWebImage(index)) {
        written = PersonTableWriteImage(faceFile, *web);
        // `colour` is packed as 0xRRGGBB and turned into the web image's own pixel format. The web
        // image is borrowed from the cache, so it is not released here.
        background = static_cast<uint16_t>(cGZBuffer::MakeColorFor(web->GetPixelFormat().code, (colour >> 16) & 0xFF,
                                                                    (colour >> 8) & 0xFF, colour & 0xFF));
    }
    const int32_t guid = e->guid;
    // The face file may already have been written by now, even though the result is false.
    if (!mBodies) return false;
    bool madeHere = false;
    if (!mLot->IsOnLot(guid)) {
        if (!mLot->Materialise(guid)) return false;
        madeHere = true;
    }
    // 50 becomes 0.5, and values outside 0 to 100 are held to the ends.
    const float fraction = std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
    cGZBuffer* body = mBodies->RenderPersonBody(guid, size, pose, fraction, background);
    // Taken away before the null test, so a failed drawing does not leave the person on the lot.
    if (madeHere) mLot->Remove(guid);
    if (!body) return false;
    // The write stands first, so the body is written even if the face failed.
    written = PersonTableWriteImage(bodyFile, *body) && written;
    body->Release();
    return written;
}

// The object picker -------------------------------------------------------------------

int32_t PersonTablePicker::FindPersonIndex(uint32_t guid) const { return mTable.IndexOfGuid(static_cast<int32_t>(guid)); }

std::unique_ptr<tova::iPicture> PersonTablePicker::GetPersonFaceImage(int32_t index) {
    cGZBuffer* face = mTable.GetPersonFaceImage(index);
    if (!face) return nullptr;
    // The reference added by the table's getter passes to the PortraitPicture, whose destructor
    // releases it; releasing it here as well would be one too many.
    return std::make_unique<PortraitPicture>(face);
}
