/*
 * Holds numbered texts per language slot and moves them between memory and a resource block.
 * SetSource picks the file, id, type and slot; Load then fetches the block, has it cut into
 * entries, and releases it, since the entries are copies. Edits stay in memory until Save merges
 * them with the stored languages and writes one block for all. Each entry carries an origin, by
 * which Save tells a language's own texts from copies of the default slot 0.
 */
#include "resfile/StringSet.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "resfile/MappedResFile.h"
#include "resfile/ResUtil.h"

namespace {

// Reads a table block without ever leaving it.
struct BlockReader {
  const uint8_t* data;
  int32_t size;
  int32_t pos = 0;
  bool ok = true;

  // A failed check is final: ok stays false, and later reads yield 0 or an empty text without
  // moving pos. Loops can therefore test ok once per entry.
  bool Has(int32_t n) {
    if (!ok || n < 0 || pos + n > size) ok = false;
    return ok;
  }
  int Byte() { return Has(1) ? data[pos++] : 0; }
  int Word() {
    if (!Has(2)) return 0;
    int v = static_cast<int16_t>(ReadU16LE(data + pos));
    pos += 2;
    return v;
  }
  std::string Text() {
    if (!Has(1)) return {};
    const void* end = std::memchr(data + pos, 0, static_cast<size_t>(size - pos));
    if (!end) {
      ok = false;  // no terminator before the end of the block
      return {};
    }
    auto n = static_cast<int32_t>(static_cast<const uint8_t*>(end) - (data + pos));
    std::string s(reinterpret_cast<const char*>(data + pos), static_cast<size_t>(n));
    // Steps over the zero as well: with "ab" and its zero at pos 4, n is 2 and pos becomes 7.
    pos += n + 1;
    return s;
  }
};

}  // namespace

void SwapStringTable(void* data, int32_t size) {
  auto* p = static_cast<uint8_t*>(data);
  if (!p || size < 2) return;
  // The layout word must be swapped before its sign is tested: stored FF FD becomes FD FF, which
  // reads as -3, so the count is swapped too.
  std::swap(p[0], p[1]);
  // Every negative layout keeps a count behind the layout word.
  if (static_cast<int16_t>(ReadU16LE(p)) < 0 && size >= 4) std::swap(p[2], p[3]);
}

StringSet::StringSet() = default;
StringSet::~StringSet() = default;

// Only records where to read and write; entries already held stay until a load clears them. The
// slot is fixed here until the next call. The file is not owned and must outlive its use by this
// set.
void StringSet::SetSource(iResFile* file, ResId id, ResType type, bool textFormat, int language) {
  mFile = file;
  mId = id;
  mType = type;
  mTextFormat = textFormat;
  mLanguageSetting = language;
  mSlot = LanguageSlotOf(language);
}

// Gives -1 for a language outside the slots, which callers treat as an empty table: reads find
// nothing and edits do nothing.
int StringSet::SlotIndex(int language) const {
  if (language == -1) return mSlot;
  if (language < 0 || language >= kLanguageSlots) return -1;
  return language;
}

const StringSet::Entry* StringSet::EntryAt(int n, int language) const {
  int slot = SlotIndex(language);
  if (slot < 0 || n < 1 || n > static_cast<int>(mSlots[slot].size())) return nullptr;
  return &mSlots[slot][static_cast<size_t>(n - 1)];
}

int StringSet::GetCount(int language) const {
  int slot = SlotIndex(language);
  return slot < 0 ? 0 : static_cast<int>(mSlots[slot].size());
}

const char* StringSet::GetString(int n, int language) const {
  const Entry* e = EntryAt(n, language);
  return e ? e->text.c_str() : nullptr;
}

const char* StringSet::GetComment(int n, int language) const {
  const Entry* e = EntryAt(n, language);
  return e && e->hasComment ? e->comment.c_str() : nullptr;
}

int StringSet::GetOrigin(int n, int language) const {
  const Entry* e = EntryAt(n, language);
  return e ? e->origin : 255;
}

// Replaces entry n, or appends when n is one past the end: with 3 entries, 4 appends and 5 is
// ignored. In a slot above 0 the new origin marks the text as the language's own, so Save keeps
// that language.
void StringSet::SetString(int n, const char* text, int language) {
  int slot = SlotIndex(language);
  if (slot < 0) return;
  Slot& s = mSlots[slot];
  int count = static_cast<int>(s.size());
  if (n == count + 1) {
    s.emplace_back();
  } else if (n < 1 || n > count) {
    return;
  }
  Entry& e = s[static_cast<size_t>(n - 1)];
  e.text = text ? text : "";
  e.origin = static_cast<uint8_t>(slot);
}

void StringSet::PadTo(int count, int language) {
  int slot = SlotIndex(language);
  if (slot < 0) return;
  Slot& s = mSlots[slot];
  const size_t from = s.size();
  if (count <= static_cast<int>(from)) return;
  s.resize(static_cast<size_t>(count));
  for (size_t i = from; i < s.size(); ++i) s[i].origin = static_cast<uint8_t>(slot);
}

void StringSet::InsertString(int n, const char* text, int language) {
  int slot = SlotIndex(language);
  if (slot < 0) return;
  Slot& s = mSlots[slot];
  // Unlike in SetString, a number out of range is pulled in: with 3 entries, 0 inserts at the
  // front and 9 appends as entry 4.
  n = std::clamp(n, 1, static_cast<int>(s.size()) + 1);
  s.insert(s.begin() + (n - 1), Entry{});
  SetString(n, text, language);
}

void StringSet::RemoveString(int n, int language) {
  int slot = SlotIndex(language);
  if (slot < 0 || n < 1 || n > static_cast<int>(mSlots[slot].size())) return;
  mSlots[slot].erase(mSlots[slot].begin() + (n - 1));
}

void StringSet::SetComment(int n, const char* comment, int language) {
  int slot = SlotIndex(language);
  if (slot < 0 || n < 1 || n > static_cast<int>(mSlots[slot].size())) return;
  Entry& e = mSlots[slot][static_cast<size_t>(n - 1)];
  e.hasComment = comment && *comment;
  e.comment = e.hasComment ? comment : "";
}

// Searches from slot 0 upward; an entry with empty text still counts as found. outSlot is left
// alone when nothing is found.
const char* StringSet::FindInAnyLanguage(int n, int* outSlot) const {
  for (int slot = 0; slot < kLanguageSlots; ++slot) {
    if (n >= 1 && n <= static_cast<int>(mSlots[slot].size())) {
      if (outSlot) *outSlot = slot;
      return mSlots[slot][static_cast<size_t>(n - 1)].text.c_str();
    }
  }
  return nullptr;
}

// Copies only the other set's current slot, restamping each origin so the texts count as this
// slot's own. The source is dropped, so Save fails until SetSource or SaveTo names a new one.
void StringSet::CopyFrom(const StringSet& other) {
  Slot& mine = mSlots[mSlot];
  const Slot& theirs = other.mSlots[other.mSlot];
  mine.resize(theirs.size());
  for (size_t i = 0; i < theirs.size(); ++i) {
    mine[i] = theirs[i];
    mine[i].origin = static_cast<uint8_t>(mSlot);
  }
  mFile = nullptr;
  mId = 0;
  mType = 0;
  mName = other.mName;
}

void StringSet::FreeAll() {
  for (Slot& s : mSlots) s.clear();
}

void StringSet::AddLoaded(int slot, const std::string& text, const std::string* comment) {
  Entry e;
  e.text = text;
  e.hasComment = comment && !comment->empty();
  if (e.hasComment) e.comment = *comment;
  e.origin = static_cast<uint8_t>(slot);
  mSlots[slot].push_back(std::move(e));
}

int StringSet::LoadFromFile(iResFile* file, ResId id, bool allLanguages) {
  SetSource(file, id, TypeCode("STR#"), false, kLanguageCurrent);
  const int tableStatus = Load(allLanguages, true);
  if (tableStatus == 0) return 0;
  // The second load empties the slots first, so nothing of a half-read table is mixed into the
  // caret text.
  SetSource(file, id, kCaretTextType, true, kLanguageCurrent);
  const int status = Load(allLanguages, true);
  // A table that is there but does not read whole is damage, which a
  // missing caret text must not hide.
  return status != 0 && tableStatus != kResNotFound ? tableStatus : status;
}

// "^Yes^ x ^No^" gives the entries "Yes" and "No"; "^^" gives an empty one.
void StringSet::ParseCaretText(const uint8_t* data, int32_t size) {
  int32_t i = 0;
  while (i < size) {
    while (i < size && data[i] != '^') ++i;  // text between entries is ignored
    if (i >= size) break;
    int32_t start = ++i;
    while (i < size && data[i] != '^') ++i;
    if (i >= size) break;  // an entry without its closing caret is dropped
    std::string text(reinterpret_cast<const char*>(data + start), static_cast<size_t>(i - start));
    ++i;
    AddLoaded(mSlot, text, nullptr);
    // The format names no language, so the texts serve as the default too; the test keeps slot 0
    // from getting them twice.
    if (mSlot != 0) AddLoaded(0, text, nullptr);
  }
}

// Success needs every entry read and the block used up to its last byte. On failure the entries
// read before the fault stay in the slots.
int StringSet::Parse(const uint8_t* data, int32_t size, bool allLanguages, bool fallback) {
  BlockReader r{data, size};
  int layout = r.Word();
  if (!r.ok) return kResBadData;
  if (layout >= 0) {
    for (int i = 0; i < layout && r.ok; ++i) {
      int n = r.Byte();
      if (!r.Has(n)) break;
      std::string text(reinterpret_cast<const char*>(data + r.pos), static_cast<size_t>(n));
      r.pos += n;
      for (char& c : text) {
        if (static_cast<unsigned char>(c) == 0xA1) c = 'o';
        if (static_cast<unsigned char>(c) == 0xD5) c = '\'';
      }
      AddLoaded(mSlot, text, nullptr);
      if (mSlot != 0) AddLoaded(0, text, nullptr);
    }
    return r.ok && r.pos == size ? kResOK : kResBadData;
  }
  // A count above 32767 comes out of Word negative: 40000 reads as -25536, and the cast restores
  // it.
  int count = static_cast<uint16_t>(r.Word());
  if (layout == -1 || layout == -2) {
    for (int i = 0; i < count && r.ok; ++i) {
      std::string text = r.Text();
      std::string comment;
      if (layout == -2) comment = r.Text();
      if (!r.ok) break;
      AddLoaded(mSlot, text, layout == -2 ? &comment : nullptr);
      if (mSlot != 0) AddLoaded(0, text, layout == -2 ? &comment : nullptr);
    }
    return r.ok && r.pos == size ? kResOK : kResBadData;
  }
  if (layout != -3) return kResBadData;
  struct Record {
    int slot;
    std::string text, comment;
  };
  // Records may come in any language order, so only after the loop is it known whether the current
  // language needs the default texts.
  std::vector<Record> defaults;
  for (int i = 0; i < count && r.ok; ++i) {
    int language = r.Byte();
    std::string text = r.Text();
    std::string comment = r.Text();
    if (!r.ok) break;
    // Language bytes count from 1: byte 1 is slot 0, byte 20 is slot 19, and byte 0 is skipped.
    int slot = language - 1;
    if (slot < 0 || slot >= kLanguageSlots) continue;  // no such language
    if (slot == 0) defaults.push_back({slot, text, comment});
    if (slot == mSlot || allLanguages) AddLoaded(slot, text, &comment);
  }
  if (mSlots[mSlot].empty() && fallback) {
    for (const Record& d : defaults) AddLoaded(mSlot, d.text, &d.comment);
  }
  // Bytes left over after the last entry are damage too: a zeroed block
  // reads as an empty table otherwise.
  return r.ok && r.pos == size ? kResOK : kResBadData;
}

int StringSet::Load(bool allLanguages, bool fallback) {
  if (!mFile || !mFile->IsOpen()) return kResBadData;
  int status = LoadStored(allLanguages, fallback);
  if (allLanguages) {
    for (int slot = 1; slot < kLanguageSlots; ++slot) {
      if (!mSlots[slot].empty()) continue;
      mSlots[slot] = mSlots[0];
      // Origin 0 marks the copies, so Save leaves such a language out again unless one of its
      // entries has been set since.
      for (Entry& e : mSlots[slot]) e.origin = 0;
    }
  }
  return status;
}

int StringSet::LoadStored(bool allLanguages, bool fallback) {
  if (!mFile || !mFile->IsOpen()) return kResBadData;
  mName.clear();
  FreeAll();
  MemHandle h = mFile->GetResource(mType, mId, mTextFormat ? nullptr : SwapStringTable);
  if (!h) {
    // A null handle without an error from the file means not found, the status LoadFromFile tells
    // apart from damage.
    int status = mFile->GetError();
    return status != 0 ? status : kResNotFound;
  }
  mFile->GetLabel(h, mName);
  int status = kResOK;
  if (mTextFormat)
    ParseCaretText(GetMemHandleData(h), GetMemHandleSize(h));
  else
    status = Parse(GetMemHandleData(h), GetMemHandleSize(h), allLanguages, fallback);
  mFile->ReleaseResource(h);
  return status;
}

namespace {
// A stored text ends at its first zero byte: one read from a length-counted
// table may hold zeros, and written whole it would end early when read back
// and leave its tail to be taken for the next entry.
size_t StoredLength(const std::string& text) { return std::strlen(text.c_str()); }
}  // namespace

// Redirects the set lastingly: later loads and saves use this file and id too.
int StringSet::SaveTo(iResFile* file, ResId id) {
  SetSource(file, id, TypeCode("STR#"), false, mLanguageSetting);
  return Save();
}

int StringSet::Save() {
  if (!mFile) return kResBadData;
  if (mType == 0 || mType == kCaretTextType) {
    mType = TypeCode("STR#");
    mTextFormat = false;
  }
  // Merge into what is stored so the other languages survive.
  StringSet merged;
  merged.SetSource(mFile, mId, mType, false, mLanguageSetting);
  // SetSource worked the slot out from the language setting; it has to equal this set's own, which
  // replaces the merged one below.
  merged.mSlot = mSlot;
  // Languages the block leaves empty stay empty: filled from the default
  // they would only be dropped again below.
  merged.LoadStored(true, true);
  // This set's own language is written from where it lies, not copied.
  const Slot* slots[kLanguageSlots];
  for (int slot = 0; slot < kLanguageSlots; ++slot) slots[slot] = &merged.mSlots[slot];
  slots[mSlot] = &mSlots[mSlot];

  const Slot& base = *slots[0];
  for (int slot = 1; slot < kLanguageSlots; ++slot) {
    const Slot& s = *slots[slot];
    Slot& out = merged.mSlots[slot];
    // A language with nothing of its own is left to the default.
    if (std::none_of(s.begin(), s.end(), [](const Entry& e) { return e.origin != 0; })) {
      // Only the merged slot is emptied; if this is the set's own language, its entries in memory
      // stay.
      out.clear();
      slots[slot] = &out;
      continue;
    }
    // A shorter language is padded with default texts: with 5 entries in slot 0 and 3 here, 4 and
    // 5 are copied from slot 0. A longer one is kept whole.
    if (s.size() >= base.size()) continue;
    // The set's own slot is copied first, so the padding does not show up in the set being saved.
    if (&s != &out) out = s;
    out.reserve(base.size());
    for (size_t i = out.size(); i < base.size(); ++i) {
      out.push_back(base[i]);
      out.back().origin = 0;
    }
    slots[slot] = &out;
  }
  size_t total = 0;
  // Four bytes hold layout and count. Each entry adds a language byte and two terminators, so
  // "Yes" without a comment takes 6 bytes.
  size_t bytes = 4;
  for (const Slot* s : slots) {
    total += s->size();
    for (const Entry& e : *s) bytes += 3 + StoredLength(e.text) + StoredLength(e.comment);
  }
  if (total > 32767 || bytes > 0x7FFFFFFF) return kResBadData;  // the count is 16-bit

  MemHandle h = NewMemHandle(static_cast<int32_t>(bytes));
  if (!h) return kResOutOfMemory;
  uint8_t* p = GetMemHandleData(h);
  WriteU16LE(p, static_cast<uint16_t>(-3));
  WriteU16LE(p + 2, static_cast<uint16_t>(total));
  p += 4;
  for (int slot = 0; slot < kLanguageSlots; ++slot) {
    for (const Entry& e : *slots[slot]) {
      *p++ = static_cast<uint8_t>(slot + 1);
      for (const std::string* t : {&e.text, &e.comment}) {
        // Has to be the same measure as in the size sum above, or the writes would not fit the
        // block.
        const size_t n = StoredLength(*t);
        std::memcpy(p, t->data(), n);
        p[n] = 0;
        p += n + 1;
      }
    }
  }
  // Added as native because the words are already in the order Parse reads; a load then skips the
  // swap. If adding fails, the handle is still this method's to dispose of.
  int status = mFile->AddResource(h, mType, mId, mName, true);
  if (status != 0) {
    DisposeMemHandle(h);
    return status;
  }
  status = mFile->WriteResource(h);
  if (status != 0) {
    // The file has accepted the handle by now, so it is not simply disposed of as above.
    DiscardFailedWrite(*mFile, h);
    return status;
  }
  mFile->ReleaseResource(h);
  return kResOK;
}
