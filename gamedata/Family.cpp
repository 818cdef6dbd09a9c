/*
 * Holds a family's data and stores it in a resource file as a main record, a name string table and
 * a history record that share the family number as id. Load gathers all three in a temporary
 * family and copies them over once the main record is accepted. The history stays as raw bytes
 * until GetHistory parses it, and Save writes whichever form is held. The album is made on first
 * request and is saved ahead of the records.
 */
#include "gamedata/Family.h"

#include <algorithm>
#include <cstring>

#include "resfile/ReconObject.h"
#include "resfile/ResUtil.h"
#include "resfile/StringSet.h"
#include "resfile/iResFile.h"

namespace tova {

Family::Family(int32_t n) : number(n) {}
Family::~Family() = default;

const int32_t* Family::GetMember(int n) const {
  return n >= 0 && n < GetMemberCount() ? &members_[static_cast<size_t>(n)] : nullptr;
}

bool Family::HasMember(int32_t guid) const { return std::find(members_.begin(), members_.end(), guid) != members_.end(); }

bool Family::AddMember(int32_t guid) {
  if (HasMember(guid)) return false;
  members_.push_back(guid);
  return true;
}

bool Family::RemoveMember(int32_t guid) {
  auto it = std::find(members_.begin(), members_.end(), guid);
  if (it == members_.end()) return false;
  members_.erase(it);
  return true;
}

std::string Family::GetFileStem() const { return std::string(name_.c_str()) + "_" + std::to_string(number); }

// Fields are gated by version, and their order is the stored layout, so moving one would misread
// existing records. Before version 5 the name sat inside this record; from 5 on, Load takes it
// from the string table.
void Family::Reconstitute(ReconStream& s, int32_t v) {
  s.SerializeLongs(&lot, 1);
  if (v < 5) s.SerializeFixedString(name_);
  if (v >= 1) s.SerializeLongs(&sortKey, 1);
  if (v >= 2) {
    s.SerializeLongs(&funds, 1);
    s.SerializeLongs(&houseValue, 1);
    s.SerializeLongs(&friendCount, 1);
  }
  if (v >= 7) {
    s.SerializeLongs(&flags, 1);
  } else if (s.IsReading()) {
    // Older records kept the two lot bits as booleans; version 6 wrote the
    // second one twice and the later one decides.
    bool bit0 = true;
    if (v >= 3) s.SerializeBool(&bit0);
    bool bit1 = false;
    if (v >= 4) s.SerializeBool(&bit1);
    if (v == 6) s.SerializeBool(&bit1);
    flags = (flags & ~(kFlagLot0 | kFlagLot1)) | (bit0 ? kFlagLot0 : 0) | (bit1 ? kFlagLot1 : 0);
  }
  auto count = static_cast<int32_t>(members_.size());
  s.SerializeLongs(&count, 1);
  if (s.IsReading()) {
    if (!s.CheckCount(count, 4)) return;
    // The list gets its full size before the read below, which fills it in place.
    members_.assign(static_cast<size_t>(count), 0);
  }
  if (count > 0) s.SerializeLongs(members_.data(), count);
}

bool Family::Load(iResFile& file, int32_t n, int languageSlot, int32_t* versionOut) {
  // A negative number empties this family, whereas the failures further down leave it as it was.
  if (n < 0) {
    Reset();
    return false;
  }
  Family read(n);
  SimpleReconObject<Family> record(&read, kFamilyChunk);
  int32_t version = 0;
  const int status = ReconObject::LoadFromResFile(record, file, static_cast<ResId>(n), &version);
  // The version is handed out before the checks, so a caller can see the number of a record that
  // is refused for being too new.
  if (versionOut != nullptr) *versionOut = version;
  // A newer game's record is never read as an older one, nor saved back so.
  if (status != 0 || version > kRecordVersion) return false;
  bool nameRead = true;
  if (version >= 5) {
    StringSet names;
    names.SetSource(&file, static_cast<ResId>(n), kFamilyNameChunk, false, languageSlot);
    // A record cut short, or holding no string, is damage; a name written
    // empty is the family's own.
    const int loaded = names.Load(true, false);
    const char* text = loaded == 0 ? names.GetString(1, languageSlot) : nullptr;
    // String set slot 1 is the fallback when the requested language has no text or an empty one.
    // If slot 1 holds an empty string, the name still counts as read.
    if (loaded == 0 && (text == nullptr || *text == '\0')) text = names.GetString(1, 1);
    nameRead = text != nullptr;
    read.name_.Assign(nameRead ? text : "");
  }
  read.number = n;
  if (MemHandle h = file.GetResource(kFamilyHistoryChunk, static_cast<ResId>(n), SwapReconHeader)) {
    const uint8_t* data = GetMemHandleData(h);
    read.rawHistory_.assign(data, data + GetMemHandleSize(h));
    file.ReleaseResource(h);
  }
  number = read.number;
  lot = read.lot;
  sortKey = read.sortKey;
  funds = read.funds;
  houseValue = read.houseValue;
  friendCount = read.friendCount;
  changed = true;
  flags = read.flags;
  name_.AssignString(read.name_);
  nameRead_ = nameRead;
  members_ = std::move(read.members_);
  rawHistory_ = std::move(read.rawHistory_);
  // Dropping the parsed history makes the next GetHistory start from the bytes just loaded.
  history_.reset();
  return true;
}

// The folder matters only on the call that creates the album; later calls return the same one.
// Without a maker, or when the maker gives none, a plain FamilyAlbum is used, so the reference is
// always valid.
FamilyAlbum& Family::GetAlbum(const std::string& neighborhoodFolder) {
  if (!album_) {
    const std::string folder = neighborhoodFolder + "PhotoAlbum/";
    if (albumMaker_) album_ = albumMaker_(*this, folder);
    if (!album_) album_ = std::make_unique<FamilyAlbum>();
  }
  return *album_;
}

bool Family::Save(iResFile& file, int languageSlot) {
  // Reset sets -1, so a blank family has nothing to store and this counts as success.
  if (number == -1) return true;
  // The album's pictures go first, so the family never names what is not saved.
  if (album_ && !album_->Save()) return false;
  const auto id = static_cast<ResId>(number);
  SimpleReconObject<Family> record(this, kFamilyChunk);
  if (ReconObject::SaveToResFile(record, kRecordVersion, file, id) != 0) return false;
  StringSet names;
  names.SetSource(&file, id, kFamilyNameChunk, false, languageSlot);
  names.SetString(1, name_.c_str(), languageSlot);
  if (names.Save() != 0) return false;
  // A parsed history takes precedence because it may have been changed since it was read.
  // Otherwise the raw bytes go back as they were loaded, even if their version is one this code
  // cannot parse.
  if (history_) {
    SimpleReconObject<FamilyHistory> rows(history_.get(), kFamilyHistoryChunk);
    return ReconObject::SaveToResFile(rows, FamilyHistory::kRecordVersion, file, id) == 0;
  }
  if (rawHistory_.empty()) return true;
  MemHandle h = NewMemHandle(static_cast<int32_t>(rawHistory_.size()));
  if (!h) return false;
  std::memcpy(GetMemHandleData(h), rawHistory_.data(), rawHistory_.size());
  if (file.AddResource(h, kFamilyHistoryChunk, id, std::string(), true) != 0) {
    DisposeMemHandle(h);
    return false;
  }
  // The status is kept so that the handle is detached and disposed of whether or not the write
  // worked.
  const int status = file.WriteResource(h);
  file.DetachResource(h);
  DisposeMemHandle(h);
  return status == 0;
}

void Family::Reset() {
  number = -1;
  lot = 0;
  sortKey = -1;
  funds = houseValue = friendCount = flags = 0;
  changed = true;
  name_.Clear();
  members_.clear();
  rawHistory_.clear();
  history_.reset();
}

// The first call uses up the raw bytes: afterwards StoredHistoryVersion gives -1 and
// StoredHistoryReads gives true. Bytes that cannot be parsed yield an empty history, so
// StoredHistoryReads tells something only when asked before this.
FamilyHistory& Family::GetHistory() {
  if (!history_) {
    history_ = std::make_unique<FamilyHistory>();
    FamilyHistory read;
    if (!rawHistory_.empty() && ReadStoredHistory(read)) *history_ = std::move(read);
    rawHistory_.clear();
  }
  return *history_;
}

int32_t Family::StoredHistoryVersion() const {
  if (rawHistory_.size() < static_cast<size_t>(kReconHeaderSize)) return -1;
  // The version is the little-endian word at byte 4 of the header; the size test above keeps this
  // read inside the buffer.
  return static_cast<int32_t>(ReadU32LE(rawHistory_.data() + 4));
}

bool Family::StoredHistoryReads() const {
  FamilyHistory read;
  return rawHistory_.empty() || ReadStoredHistory(read);
}

bool Family::ReadStoredHistory(FamilyHistory& out) const {
  const int32_t version = StoredHistoryVersion();
  // Rows of a newer game's layout would be read out of step.
  if (version < 0 || version > FamilyHistory::kRecordVersion) return false;
  SimpleReconObject<FamilyHistory> record(&out, kFamilyHistoryChunk);
  MemHandle h = NewMemHandle(static_cast<int32_t>(rawHistory_.size()));
  if (!h) return false;
  // The reader works on a memory handle, so the bytes are copied into a temporary one and
  // rawHistory_ stays unchanged.
  std::memcpy(GetMemHandleData(h), rawHistory_.data(), rawHistory_.size());
  const bool read = ReconObject::ReadFromHandle(record, h) == 0;
  DisposeMemHandle(h);
  return read;
}

}  // namespace tova
