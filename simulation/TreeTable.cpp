/*
 * Reads, upgrades and saves a table of tree entries together with its separate list of names. Load
 * goes through ReadEntries, which checks the header and lets Serialize take the entries, with
 * ReadOldEntry handling layouts before version 6. Save runs Serialize twice, first to measure and
 * then to write, and afterwards brings the name list into line. file_ and id_ remember the last
 * record read or saved, which is what Resave writes again.
 */
#include "simulation/TreeTable.h"

#include <algorithm>

#include "gamedata/ResourceSource.h"
#include "resfile/MappedResFile.h"
#include "resfile/ReconStream.h"
#include "resfile/StringSet.h"

namespace tova {

namespace {

// The names list holds at most this many strings (its count is 16-bit).
constexpr int32_t kMaxNames = 32767;

// The two sets of attenuation values the caller's flag chooses between.
constexpr float kAttenuationSets[2][3] = {{0.002f, 0.02f, 0.1f}, {0.002f, 0.02f, 0.1f}};

// Old layouts give a motive entry's value as one number: word 2 becomes that
// number less word 1. Entries the table does not have are read and dropped.
void SetOldValue(TreeTableEntry& e, int16_t k, int16_t v) {
  if (k < 0 || k >= static_cast<int>(e.motives.size())) return;
  MotiveEntry& m = e.motives[static_cast<size_t>(k)];
  // With base 10 and an old value of 30 the range becomes 20, so base plus range gives the old
  // value back.
  m.range = static_cast<int16_t>(v - m.base);
}

// Makes the leading '!' agree with the flag in the stored text, leaving the entry's own name
// alone. A flagged "Eat" is stored as "!Eat", an unflagged "!Eat" as "Eat", and an unflagged "!"
// as a single space rather than an empty string.
std::string StoredName(const TreeTableEntry& e) {
  std::string text = e.name;
  if (e.flags & TreeTableEntry::kFlagBangName) {
    if (text.empty() || text[0] != '!') text.insert(text.begin(), '!');
  } else if (!text.empty() && text[0] == '!') {
    text.erase(text.begin());
    if (text.empty()) text = " ";
  }
  return text;
}

}  // namespace

// A negative count would turn into a huge size in NewEntry, so it becomes 0.
TreeTable::TreeTable(int32_t motivesPerEntry) : motivesPerEntry_(std::max(0, motivesPerEntry)) {}

TreeTableEntry TreeTable::NewEntry() const {
  TreeTableEntry e;
  e.motives.resize(static_cast<size_t>(motivesPerEntry_));
  return e;
}

// Reads one entry of versions 0 to 5. Motive values come as index and value pairs up to version 1,
// and as a plain run of values in motive order after that.
void TreeTable::ReadOldEntry(ReconStream& s, TreeTableEntry& e, int16_t version, int position) {
  int16_t count = 0;
  s.SerializeShorts(&e.checkTree, 1);
  if (version >= 1) s.SerializeShorts(&e.actionTree, 1);
  s.SerializeShorts(&count, 1);
  if (version <= 1) {
    // Each pair is two shorts, so a count of 10 needs 40 bytes.
    if (!s.CheckCount(count, 4)) return;
    for (int i = 0; i < count; ++i) {
      int16_t pair[2] = {0, 0};
      s.SerializeShorts(pair, 2);
      SetOldValue(e, pair[0], pair[1]);
    }
  } else {
    if (version == 2) {
      int16_t unused = 0;
      s.SerializeFloats(&e.customAttenuation, 1);
      s.SerializeShorts(&unused, 1);
    } else if (version == 3) {
      int16_t flags = 0;
      s.SerializeShorts(&flags, 1);
      e.flags = flags;
      s.SerializeFloats(&e.customAttenuation, 1);
    } else {
      s.SerializeLongs(&e.flags, 1);
      s.SerializeLongs(&e.nameIndex, 1);
      s.SerializeFloats(&e.customAttenuation, 1);
      s.SerializeLongs(&e.tuningMark, 1);
      if (version == 5) s.SerializeLongs(&e.link, 1);
    }
    // These layouts carry no code; 0 makes Attenuation answer the custom value just read.
    e.attenuationCode = 0;
    if (!s.CheckCount(count, 2)) return;
    for (int16_t k = 0; k < count; ++k) {
      int16_t v = 0;
      s.SerializeShorts(&v, 1);
      SetOldValue(e, k, v);
    }
  }
  // Versions before 4 store no name index, so the entry's position serves: the third entry gets 2,
  // which is string 3 in the list.
  if (version < 4) e.nameIndex = position;
}

void TreeTable::Serialize(ReconStream& s, int16_t count, int16_t version) {
  if (version >= 9) {
    // Measuring and writing must both choose packed, or the measured size would not fit what is
    // written. When reading, the stored flag replaces this value, and it has to pass through the
    // stream before the packed mode is switched on.
    bool packed = s.IsWriting() || s.GetMode() == ReconStream::kMeasure;
    s.SerializeBool(&packed);
    if (packed) s.SetPacked();
  }
  if (s.IsReading()) {
    data_.entries.clear();
    // The count comes from the record, so it is held against the bytes left before that many
    // entries are made.
    if (!s.CheckCount(count, version >= 6 ? 28 : 4)) return;
    data_.entries.assign(static_cast<size_t>(count), NewEntry());
  }
  if (version == 7) s.UseStringTable(file_, kTypeTTAs, id_);
  for (size_t i = 0; i < data_.entries.size() && !s.Failed(); ++i) {
    TreeTableEntry& e = data_.entries[i];
    if (version < 6) {
      ReadOldEntry(s, e, version, static_cast<int>(i));
      continue;
    }
    s.SerializeShorts(&e.checkTree, 1);
    s.SerializeShorts(&e.actionTree, 1);
    auto motives = static_cast<int32_t>(e.motives.size());
    s.SerializeLongs(&motives, 1);
    if (s.IsReading()) {
      if (!s.CheckCount(motives, 6)) return;
      // The record's own motive count wins over motivesPerEntry_, so entries of one table can
      // differ in length.
      e.motives.assign(static_cast<size_t>(motives), MotiveEntry{});
    }
    s.SerializeLongs(&e.flags, 1);
    s.SerializeLongs(&e.nameIndex, 1);
    s.SerializeLongs(&e.attenuationCode, 1);
    s.SerializeFloats(&e.customAttenuation, 1);
    s.SerializeLongs(&e.tuningMark, 1);
    s.SerializeLongs(&e.link, 1);
    for (MotiveEntry& m : e.motives) {
      s.SerializeShorts(&m.base, 1);
      s.SerializeShorts(&m.range, 1);
      s.SerializeShorts(&m.modifier, 1);
    }
    if (version == 7) s.SerializeString(e.name);
  }
}

// Answers 0 on success, kResUnknownLabel when the record is absent and -1 when it does not read
// whole. In the last case the entries read so far are dropped, so a caller does not see half a
// table.
int TreeTable::ReadEntries(iResFile& file, ResId id, int16_t& version) {
  MemHandle h = file.GetResource(kTypeTTAB, id, nullptr);
  if (!h) return kResUnknownLabel;
  // A version 7 table reads its names from the file's list as it goes.
  file_ = &file;
  id_ = id;
  const int32_t size = GetMemHandleSize(h);
  int16_t count = -1;
  version = -1;
  ReconStream s;
  s.InitBuffer(GetMemHandleData(h), size, ReconStream::kRead, !file.IsNative(h));
  s.SerializeShorts(&count, 1);
  s.SerializeShorts(&version, 1);
  // A version above the current one has a layout this code does not know, so it is refused before
  // any entry is read.
  if (count < 0 || version < 0 || version > kCurrentVersion) s.Fail();
  if (!s.Failed()) Serialize(s, count, version);
  s.Finish();
  file.ReleaseResource(h);
  if (s.Failed()) {
    data_.entries.clear();
    return -1;
  }
  return 0;
}

// Reads into a scratch table, so the check changes nothing the caller holds.
bool TreeTable::ReadsWhole(iResFile& file, ResId id, int32_t motivesPerEntry) {
  TreeTable table(motivesPerEntry);
  int16_t version = -1;
  return table.ReadEntries(file, id, version) == 0;
}

int TreeTable::Load(iResFile* file, ResId id, SwapProc treeSwap) {
  // Emptied before the checks, so a failed load leaves an empty table rather than the previous
  // one.
  data_.entries.clear();
  data_.changed = false;
  if (!file || !file->IsOpen() || id == 0) return -1;
  int16_t version = -1;
  const int read = ReadEntries(*file, id, version);
  if (read != 0) return read;
  std::string label;
  // The label is fetched now because Save below writes the record anew and needs it.
  if (MemHandle h = file->GetResource(kTypeTTAB, id, nullptr)) {
    file->GetLabel(h, label);
    file->ReleaseResource(h);
  }
  loadedVersion_ = version;

  if (version >= 8) {
    StringSet names;
    names.SetSource(file, id, kTypeTTAs, false, -1);
    names.Load(false, true);
    for (TreeTableEntry& e : data_.entries) {
      // Name indexes count from 0 and strings from 1: index 0 is string 1, and the highest index
      // allowed, 32766, is string 32767.
      const char* text = e.nameIndex >= 0 && e.nameIndex < kMaxNames ? names.GetString(e.nameIndex + 1) : nullptr;
      e.name = text ? text : "";
      if (!e.name.empty()) continue;
      // An entry without a name borrows the label of its action tree; failing that, action tree
      // 4097 shows as "?4097".
      if (MemHandle tree = file->GetResource(kTypeBHAV, e.actionTree, treeSwap)) file->GetLabel(tree, e.name);
      if (e.name.empty()) e.name = "?" + std::to_string(e.actionTree);
    }
  } else if (file->IsWritable()) {
    // Older tables are brought up to date where they lie; a read-only or
    // archived file is left as it is.
    Save(file, id, label);
  }
  return 0;
}

int TreeTable::Save(iResFile* file, ResId id, const std::string& label) {
  if (id < 1 || !file || !file->IsOpen()) return -1;
  // The stored count is 16-bit. Entries past 32767 are dropped from memory as well, so that the
  // count and the entries written agree.
  int16_t count = static_cast<int16_t>(std::min<size_t>(data_.entries.size(), 32767));
  data_.entries.resize(static_cast<size_t>(count));
  int16_t version = kCurrentVersion;
  // One routine for both passes keeps the measured size equal to the written one; a field added to
  // only one pass would break that.
  auto run = [&](ReconStream& s) {
    s.SerializeShorts(&count, 1);
    s.SerializeShorts(&version, 1);
    Serialize(s, count, version);
  };
  ReconStream measure;
  measure.InitMeasure();
  run(measure);
  MemHandle h = NewMemHandle(measure.GetPosition());
  if (!h) return kResOutOfMemory;
  std::fill_n(GetMemHandleData(h), GetMemHandleSize(h), uint8_t{0});
  ReconStream write;
  write.InitBuffer(GetMemHandleData(h), GetMemHandleSize(h), ReconStream::kWrite, false);
  run(write);
  write.Finish();
  // Until the file accepts the handle it belongs to this method, which disposes of it on failure.
  // Once added, it must be detached from the file before it is freed.
  int status = file->AddResource(h, kTypeTTAB, id, label, true);
  if (status != 0) {
    DisposeMemHandle(h);
    return status;
  }
  status = file->WriteResource(h);
  if (status != 0) {
    DiscardFailedWrite(*file, h);
    return status;
  }
  file->DetachResource(h);
  DisposeMemHandle(h);
  file_ = file;
  id_ = id;

  // Only the current language's list is changed here; saving it merges the
  // other languages from what is stored.
  StringSet names;
  names.SetSource(file, id, kTypeTTAs, false, -1);
  names.Load(false, true);
  bool changed = false;
  for (const TreeTableEntry& e : data_.entries) {
    if (e.nameIndex < 0 || e.nameIndex >= kMaxNames) continue;
    const int n = e.nameIndex + 1;
    if (names.GetCount() < n) {
      // The list is lengthened first so that string n exists when it is set; gaps before it can
      // arise when name indexes are not consecutive.
      names.PadTo(n);
      changed = true;
    }
    const std::string text = StoredName(e);
    const char* stored = names.GetString(n);
    // Strings that already match are skipped, so a save that changes no name leaves the list
    // unwritten.
    if (stored && text == stored) continue;
    names.SetString(n, text.c_str());
    changed = true;
  }
  // The table record is already written here, so an error from this step concerns the names alone.
  return changed ? names.Save() : 0;
}

int TreeTable::Resave() {
  // Works only after a read or a save has set the file and id.
  if (!file_ || id_ == 0) return -1;
  std::string label;
  if (MemHandle h = file_->GetResource(kTypeTTAB, id_, nullptr)) {
    file_->GetLabel(h, label);
    file_->ReleaseResource(h);
  }
  return Save(file_, id_, label);
}

float TreeTable::Attenuation(const TreeTableEntry& entry, bool flag) {
  switch (entry.attenuationCode) {
    case 0: return entry.customAttenuation;
    case 1: return 0.0f;
    case 2:
    case 3:
    // Codes 2 to 4 map to places 0 to 2 of the chosen set, so code 3 gives 0.02.
    case 4: return kAttenuationSets[flag ? 1 : 0][entry.attenuationCode - 2];
    default: return 0.02f;
  }
}

float TreeTable::GetAttenuation(int entry, bool flag) const {
  if (entry < 0 || entry >= GetEntryCount()) return 0.02f;
  return Attenuation(data_.entries[static_cast<size_t>(entry)], flag);
}

void TreeTable::CopyEntry(TreeTableEntry& target, const TreeTableEntry& source) {
  target.actionTree = source.actionTree;
  target.checkTree = source.checkTree;
  // Only as many motives as both entries have are copied; the target keeps its own length and any
  // motives beyond that.
  const size_t n = std::min(target.motives.size(), source.motives.size());
  std::copy_n(source.motives.begin(), n, target.motives.begin());
  target.nameIndex = source.nameIndex;
  target.attenuationCode = source.attenuationCode;
  target.customAttenuation = source.customAttenuation;
  target.flags = source.flags;
  target.link = source.link;
  target.name = source.name;
}

}  // namespace tova
