/*
 * Reads sprite records and palettes out of a resource file and keeps them as reference-counted
 * entries, one cache per file. A lookup loads the file's palettes first, because building an entry
 * picks its palette from them, then fetches the record, checks its frame table and copies the
 * bytes, so the resource handle can be released at once. The frame check is shared by the
 * byte-order swap, both builders and the whole-record test, so they agree on which frames count. A
 * frame that fails it stays in the numbering with no bytes, and later requests for it give null.
 * At the end, a registry shares caches between users of the same file by use count.
 */
#include "houseview/SpriteCache.h"

#include <algorithm>
#include <list>

#include "gamedata/GlobalContext.h"
#include "houseview/PalWrap.h"
#include "resfile/SeqResFile.h"
#include "resfile/TypeCode.h"
#include "resfile/iResFile.h"

namespace tova {

namespace {

constexpr int32_t kSpriteFrameMinimum = 10;   // rectangle, two bytes, a command
constexpr int32_t kSprite2FrameMinimum = 16;  // the frame header

// Assembled byte by byte, low byte first, so neither the host's byte order nor the alignment of p
// matters. The caller must have checked that four bytes are there.
uint32_t SpriteCacheWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void SpriteCacheSwap32(uint8_t* p) {
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

// Channels lie one after another in the frame table, so this number divides the table's frames.
// Versions 501 and 503 hold colour and depth, 506 adds the three alpha channels, and any other
// version counts as colour alone.
int SpriteChannelsOfVersion(int32_t version) {
  if (version == 501 || version == 503) return 2;
  if (version == 506) return 5;
  return 1;
}

// The added reference belongs to the caller; an entry gives it back in its destructor. Null when
// there is no global context or it has no palette.
PalWrap* SpriteCacheDefaultPalette() {
  PalWrap* palette = gGlobalContext != nullptr ? gGlobalContext->palette : nullptr;
  if (palette != nullptr) palette->AddRef();
  return palette;
}

}  // namespace

// Each frame runs to the next frame's offset, or to the end of the resource when there is no
// usable next offset. With 100 bytes, table 8 and offsets 16 and 60, the spans are 44 and 40
// bytes. With the offsets as 60 and 16, the first frame runs to 100 and the second is dropped as
// overlapping. The result has one span per table entry that fits, so indices still match the
// table.
std::vector<SpriteFrameSpan> CheckSpriteFrames(const uint8_t* data, int32_t size, int32_t table, uint32_t count,
                                               int32_t minimum) {
  std::vector<SpriteFrameSpan> spans;
  if (data == nullptr || size < table) return spans;
  // Division before any multiplication by the count keeps a huge stated count from overflowing or
  // reading past the table.
  const auto fits = static_cast<uint32_t>((size - table) / 4);
  count = std::min(count, fits);
  const int64_t headerEnd = table + 4 * static_cast<int64_t>(count);
  spans.resize(count);
  // Moves forward only on an accepted frame, so a dropped one does not shut out those after it.
  int64_t previousEnd = headerEnd;
  for (uint32_t i = 0; i < count; ++i) {
    SpriteFrameSpan& span = spans[i];
    const uint32_t offset = SpriteCacheWord(data + table + 4 * i);
    if (offset < headerEnd) {
      span.dropped = "offset " + std::to_string(offset) + " lies inside the header";
      continue;
    }
    if (offset > static_cast<uint32_t>(size)) {
      span.dropped = "offset " + std::to_string(offset) + " lies past the end (" + std::to_string(size) + " bytes)";
      continue;
    }
    if (offset < previousEnd) {
      span.dropped = "offset " + std::to_string(offset) + " overlaps the frame before";
      continue;
    }
    // A next offset that goes backwards or past the end is ignored here. That entry is judged on
    // its own turn.
    int64_t end = size;
    if (i + 1 < count) {
      const uint32_t next = SpriteCacheWord(data + table + 4 * (i + 1));
      if (next >= offset && next <= static_cast<uint32_t>(size)) end = next;
    }
    // Also catches an offset equal to the resource size and two equal offsets in a row: the first
    // of the pair has 0 bytes and is dropped, the second can still pass.
    if (end - offset < minimum) {
      span.dropped = "only " + std::to_string(end - offset) + " bytes";
      continue;
    }
    span.offset = static_cast<int32_t>(offset);
    span.size = static_cast<int32_t>(end - offset);
    previousEnd = end;
  }
  return spans;
}

namespace {

// Whether a command-stream sprite record reads whole, judged as the cache
// builds it (BuildSprite2: no dropped frame) but in place: the check of every
// object's sprites at start needs no copy of each.
bool Sprite2RecordWhole(const uint8_t* data, int32_t size) {
  // Twelve bytes are the header: version, frame count and palette id, with the offsets after them.
  if (data == nullptr || size < 12) return false;
  const uint32_t stated = SpriteCacheWord(data + 4);
  const std::vector<SpriteFrameSpan> spans = CheckSpriteFrames(data, size, 12, stated, kSprite2FrameMinimum);
  // Fewer spans than stated means the table itself was cut short. A record that states no frames
  // passes.
  return spans.size() >= stated &&
         std::none_of(spans.begin(), spans.end(), [](const SpriteFrameSpan& span) { return span.size == 0; });
}

}  // namespace

// Works in place and in a fixed order: the version must be turned before it can tell where the
// table starts, and the offsets before the frame check can read them. Within a frame only the four
// 16-bit rectangle words are turned; the bytes after them stay as they are.
void SwapSpriteResource(void* data, int32_t size) {
  auto* bytes = static_cast<uint8_t*>(data);
  if (bytes == nullptr || size < 8) return;
  SpriteCacheSwap32(bytes);
  SpriteCacheSwap32(bytes + 4);
  const int32_t version = static_cast<int32_t>(SpriteCacheWord(bytes));
  int32_t table = 8;
  if (version >= 502) {
    if (size < 12) return;
    SpriteCacheSwap32(bytes + 8);
    table = 12;
  }
  // The count is cut to what fits, so the loop over the offsets stays inside the resource.
  const uint32_t count = std::min(SpriteCacheWord(bytes + 4), static_cast<uint32_t>((size - table) / 4));
  for (uint32_t i = 0; i < count; ++i) SpriteCacheSwap32(bytes + table + 4 * i);
  // Only frames that are wholly inside the resource, each once.
  for (const SpriteFrameSpan& span : CheckSpriteFrames(bytes, size, table, count, kSpriteFrameMinimum)) {
    // Passing frames never overlap, so no rectangle is swapped twice, which would undo the swap.
    if (span.size == 0) continue;
    for (int w = 0; w < 4; ++w) std::swap(bytes[span.offset + 2 * w], bytes[span.offset + 2 * w + 1]);
  }
}

SpriteCacheEntry::~SpriteCacheEntry() { PalWrap::Release(mPalette); }

// A new entry starts at zero references and the cache adds the first, so an entry lives on after a
// flush if someone else has added one.
void SpriteCacheEntry::Release(SpriteCacheEntry* entry) {
  if (entry != nullptr && --entry->mRefCount <= 0) delete entry;
}

const uint8_t* SpriteCacheEntry::GetFrame(int channel, int32_t frame, int32_t* size) const {
  // The cast only lets both accessors share one lookup; FrameBytes changes nothing in the entry.
  return const_cast<SpriteCacheEntry*>(this)->FrameBytes(channel, frame, size);
}

// The edit goes to the cache's own copy, not to the file's resource, and is lost when the entry is
// rebuilt after a flush. Call this again for each edit, since the resolved pixels are invalidated
// here and not when the bytes are written.
uint8_t* SpriteCacheEntry::GetFrameForEdit(int channel, int32_t frame, int32_t* size) {
  uint8_t* bytes = FrameBytes(channel, frame, size);
  // Pixels resolved from the old bytes would outlive the edit.
  if (bytes != nullptr && IsSprite2() && frame < static_cast<int32_t>(mResolved.size()) && mResolved[frame])
    mResolved[frame]->Invalidate();
  return bytes;
}

Sprite2Resolved* SpriteCacheEntry::GetResolved(int32_t frame) {
  // FrameBytes also proves that the frame is neither negative nor past mSpans, which makes the
  // index below valid.
  if (!IsSprite2() || FrameBytes(0, frame, nullptr) == nullptr) return nullptr;
  // Sized once to the span count, which is fixed after building. The slots hold pointers, so a
  // Sprite2Resolved stays at its address.
  if (mResolved.size() < mSpans.size()) mResolved.resize(mSpans.size());
  std::unique_ptr<Sprite2Resolved>& slot = mResolved[static_cast<size_t>(frame)];
  if (!slot) slot = std::make_unique<Sprite2Resolved>();
  return slot.get();
}

// The one place where channel and frame are range-checked. The size is zeroed first, so a caller
// sees 0 with every null result.
uint8_t* SpriteCacheEntry::FrameBytes(int channel, int32_t frame, int32_t* size) {
  if (size != nullptr) *size = 0;
  if (channel < 0 || channel > 4 || frame < 0) return nullptr;
  if (IsSprite2()) {
    if (channel != 0 || frame >= static_cast<int32_t>(mSpans.size()) || mSpans[frame].size == 0) return nullptr;
    if (size != nullptr) *size = mSpans[frame].size;
    return mWhole.data() + mSpans[frame].offset;
  }
  // Channels the version lacks are empty vectors, so a depth request on a colour-only sprite ends
  // here.
  if (frame >= static_cast<int32_t>(mChannels[channel].size())) return nullptr;
  std::vector<uint8_t>& copy = mChannels[channel][frame];
  if (copy.empty()) return nullptr;
  if (size != nullptr) *size = static_cast<int32_t>(copy.size());
  return copy.data();
}

SpriteCache::SpriteCache(const std::string& path) : mOwnsFile(true) {
  auto* file = new StdResFile();
  file->Open(path);
  mFile = file;
}

SpriteCache::SpriteCache(iResFile* file) : mFile(file) {}

SpriteCache::~SpriteCache() {
  // Entries are released, not deleted, so one with another reference outlives the cache.
  Flush();
  if (mOwnsFile) delete mFile;
}

bool SpriteCache::IsOpen() const { return mFile != nullptr && mFile->IsOpen(); }

// Pointers from Find that hold no reference of their own are invalid afterwards. Clearing the flag
// makes the next lookup that has to build an entry load the palettes again.
void SpriteCache::Flush() {
  for (auto& [id, entry] : mEntries) SpriteCacheEntry::Release(entry);
  mEntries.clear();
  mPalettes.Clear();
  mPalettesLoaded = false;
}

void SpriteCache::LoadPalettes() {
  // Set before the work, so a file without palettes is not searched again at each lookup.
  mPalettesLoaded = true;
  if (!IsOpen()) return;
  const ResType palt = TypeCode("PALT");
  const int count = mFile->CountResources(palt);
  // Resource indices count from 1, so the last one equals the count.
  for (int i = 1; i <= count; ++i) {
    MemHandle h = mFile->GetIndexedResource(palt, i, nullptr);
    if (h == nullptr) continue;
    ResId id = 0;
    mFile->GetId(h, id);
    auto* palette = new PalWrap();
    palette->SetFromPALT(GetMemHandleData(h), GetMemHandleSize(h));
    mPalettes.Add(palette, id);
    mFile->ReleaseResource(h);
  }
}

PalWrap* SpriteCache::ChoosePalette(int32_t paletteId, bool useDefault) {
  // Null means the file has no such palette, or that there is no default. The two builders treat a
  // lacking palette differently.
  return useDefault ? SpriteCacheDefaultPalette() : mPalettes.Find(paletteId);
}

// A damaged record still gets an entry, with its faults listed, and is not read again. An id with
// no record is not remembered, so each lookup asks the file anew.
SpriteCacheEntry* SpriteCache::Find(int32_t id) {
  if (auto it = mEntries.find(id); it != mEntries.end()) return it->second;
  // Checked before the narrowing cast below, so that an id out of range cannot turn into another
  // sprite's.
  if (!IsOpen() || id < INT16_MIN || id > INT16_MAX) return nullptr;
  if (!mPalettesLoaded) LoadPalettes();
  SpriteCacheEntry* entry = nullptr;
  if (MemHandle h = mFile->GetResource(TypeCode("SPR#"), static_cast<ResId>(id), SwapSpriteResource)) {
    entry = BuildSprite(id, GetMemHandleData(h), GetMemHandleSize(h));
    mFile->ReleaseResource(h);
  } else if (MemHandle h2 = mFile->GetResource(TypeCode("SPR2"), static_cast<ResId>(id), nullptr)) {
    entry = BuildSprite2(id, GetMemHandleData(h2), GetMemHandleSize(h2));
    mFile->ReleaseResource(h2);
  }
  if (entry == nullptr) return nullptr;
  // This reference is the cache's own, given back in Flush. The caller gets none.
  entry->AddRef();
  mEntries[id] = entry;
  return entry;
}

// Expects data already in low-byte-first order, as SwapSpriteResource leaves it. Does not return
// null: a record cut short gives an entry without frames and with the reason listed.
SpriteCacheEntry* SpriteCache::BuildSprite(int32_t id, const uint8_t* data, int32_t size) {
  auto* entry = new SpriteCacheEntry();
  entry->mId = id;
  entry->mSize = size;
  if (data == nullptr || size < 8) {
    entry->mDropped.emplace_back(0, "the header is cut short (" + std::to_string(size) + " bytes)");
    return entry;
  }
  entry->mVersion = static_cast<int32_t>(SpriteCacheWord(data));
  const uint32_t stated = SpriteCacheWord(data + 4);
  const bool withPaletteId = entry->mVersion >= 502;
  if (withPaletteId && size < 12) {
    entry->mDropped.emplace_back(0, "the header is cut short (" + std::to_string(size) + " bytes)");
    return entry;
  }
  // Versions below 502 have no palette word; their table starts at byte 8 and they take the
  // default palette.
  entry->mPaletteId = withPaletteId ? static_cast<int32_t>(SpriteCacheWord(data + 8)) : -1;
  const std::vector<SpriteFrameSpan> spans =
      CheckSpriteFrames(data, size, withPaletteId ? 12 : 8, stated, kSpriteFrameMinimum);
  if (spans.size() < stated)
    entry->mDropped.emplace_back(static_cast<int32_t>(spans.size()),
                                 "the frame table holds " + std::to_string(spans.size()) + " of " +
                                     std::to_string(stated) + " frames");
  const int channels = SpriteChannelsOfVersion(entry->mVersion);
  // Ten frames in version 506 make two per channel. With twelve the result is still two, and the
  // last two belong to no channel.
  entry->mFramesPerChannel = static_cast<int32_t>(spans.size() / static_cast<size_t>(channels));
  entry->mPalette = ChoosePalette(entry->mPaletteId, !withPaletteId || entry->mPaletteId < 0);
  // A palette the file lacks: the sprite keeps no frames and draws nothing.
  if (withPaletteId && entry->mPaletteId >= 0 && entry->mPalette == nullptr) return entry;
  for (int c = 0; c < channels; ++c) {
    auto& copies = entry->mChannels[c];
    copies.resize(static_cast<size_t>(entry->mFramesPerChannel));
    for (int32_t f = 0; f < entry->mFramesPerChannel; ++f) {
      // Frames are stored channel by channel: with two per channel, frame 1 of channel 3 is table
      // index 7.
      const int32_t index = c * entry->mFramesPerChannel + f;
      const SpriteFrameSpan& span = spans[static_cast<size_t>(index)];
      if (span.size == 0) {
        entry->mDropped.emplace_back(index, span.dropped);
        continue;
      }
      copies[f].assign(data + span.offset, data + span.offset + span.size);
    }
  }
  return entry;
}

// Unlike BuildSprite, keeps the record as one copy and finds frames by offset in it, with a single
// channel.
SpriteCacheEntry* SpriteCache::BuildSprite2(int32_t id, const uint8_t* data, int32_t size) {
  auto* entry = new SpriteCacheEntry();
  entry->mId = id;
  entry->mSize = size;
  if (data == nullptr || size < 12) {
    // The version still has to mark the entry as a command stream, even though it has no frames.
    entry->mVersion = 1000;
    entry->mDropped.emplace_back(0, "the header is cut short (" + std::to_string(size) + " bytes)");
    return entry;
  }
  entry->mVersion = static_cast<int32_t>(SpriteCacheWord(data));
  // Whatever the stored version says, this is read as a command stream.
  if (entry->mVersion < 1000) entry->mVersion = 1000;
  const uint32_t stated = SpriteCacheWord(data + 4);
  entry->mPaletteId = static_cast<int32_t>(SpriteCacheWord(data + 8));
  entry->mWhole.assign(data, data + size);
  entry->mSpans = CheckSpriteFrames(entry->mWhole.data(), size, 12, stated, kSprite2FrameMinimum);
  if (entry->mSpans.size() < stated)
    entry->mDropped.emplace_back(static_cast<int32_t>(entry->mSpans.size()),
                                 "the frame table holds " + std::to_string(entry->mSpans.size()) + " of " +
                                     std::to_string(stated) + " frames");
  for (size_t f = 0; f < entry->mSpans.size(); ++f)
    if (entry->mSpans[f].size == 0) entry->mDropped.emplace_back(static_cast<int32_t>(f), entry->mSpans[f].dropped);
  // The note on a short table was added first, under the index after the last span, and sorts
  // behind the frames. With three of five offsets present and frame 1 dropped, the order becomes
  // 1, 3.
  std::sort(entry->mDropped.begin(), entry->mDropped.end());
  entry->mFramesPerChannel = static_cast<int32_t>(entry->mSpans.size());
  // A palette the file lacks: the draw takes the default one.
  entry->mPalette = ChoosePalette(entry->mPaletteId, entry->mPaletteId < 0);
  return entry;
}

bool SpriteCache::RecordReadsWhole(iResFile& file, ResType type, ResId id) {
  if (type == TypeCode("PALT")) {
    MemHandle h = file.GetResource(type, id, nullptr);
    if (h == nullptr) return false;
    const bool whole = PalWrap::ReadsWhole(GetMemHandleData(h), GetMemHandleSize(h));
    file.ReleaseResource(h);
    return whole;
  }
  if (type != TypeCode("SPR#") && type != TypeCode("SPR2")) return true;
  // The other kind of the same id would be read in its place.
  if (type == TypeCode("SPR2")) {
    if (MemHandle other = file.GetResource(TypeCode("SPR#"), id, SwapSpriteResource)) {
      file.ReleaseResource(other);
      return true;
    }
  }
  // Whether a command-stream sprite reads whole does not hang on the file's
  // palettes (only an older sprite keeps no frames without its own).
  if (type == TypeCode("SPR2")) {
    // Find refuses a closed file too, so both ways of checking agree.
    if (!file.IsOpen()) return false;
    MemHandle h = file.GetResource(type, id, nullptr);
    if (h == nullptr) return false;
    const bool whole = Sprite2RecordWhole(GetMemHandleData(h), GetMemHandleSize(h));
    file.ReleaseResource(h);
    return whole;
  }
  // A temporary cache that borrows the file: its destructor drops the entries and leaves the file
  // alone.
  SpriteCache sprites(&file);
  const SpriteCacheEntry* entry = sprites.Find(id);
  return entry != nullptr && entry->GetDropped().empty();
}

int32_t SpriteCache::GetFrameCount(int32_t id) {
  SpriteCacheEntry* entry = Find(id);
  if (entry == nullptr || entry->mVersion < 500) return 0;
  return entry->mFramesPerChannel;
}

ShortRect SpriteCache::GetFrameBounds(int32_t id, int32_t frame) {
  ShortRect r{0, 0, 0, 0};
  SpriteCacheEntry* entry = Find(id);
  // Frames of version 999 have empty bounds, while versions below 500 still give their rectangle
  // although GetFrameCount reports 0 for them.
  if (entry == nullptr || entry->mVersion == 999) return r;
  const uint8_t* p = entry->GetFrame(0, frame);
  if (p == nullptr) return r;
  const auto word = [p](int at) { return static_cast<int16_t>(p[at] | p[at + 1] << 8); };
  // The frame header stores width, then height, while the rectangle runs top, left, bottom, right.
  // A frame 64 wide and 32 high gives {0, 0, 32, 64}.
  if (entry->IsSprite2()) return ShortRect{0, 0, word(2), word(0)};
  return ShortRect{word(0), word(2), word(4), word(6)};
}

namespace {

struct SpriteCacheRegistration {
  int32_t uses = 0;
  iResFile* file = nullptr;
  std::unique_ptr<SpriteCache> cache;
};

// Built on first use, so it does not depend on the start-up order of other statics.
std::list<SpriteCacheRegistration>& SpriteCacheRegistry() {
  static std::list<SpriteCacheRegistration> registry;
  return registry;
}

}  // namespace

// Each successful call needs one ReleaseSpriteCacheForFile. The file is known by its address and
// only borrowed, so it must stay alive until the last release.
SpriteCache* GetSpriteCacheForFile(iResFile* file) {
  if (file == nullptr) return nullptr;
  auto& registry = SpriteCacheRegistry();
  for (SpriteCacheRegistration& r : registry)
    if (r.file == file) {
      ++r.uses;
      return r.cache.get();
    }
  registry.push_front({1, file, std::make_unique<SpriteCache>(file)});
  return registry.front().cache.get();
}

void ReleaseSpriteCacheForFile(SpriteCache* cache) {
  auto& registry = SpriteCacheRegistry();
  for (auto it = registry.begin(); it != registry.end(); ++it)
    if (it->cache.get() == cache) {
      // Erasing the node destroys the cache and its entries. A pointer the registry does not know
      // is ignored.
      if (--it->uses <= 0) registry.erase(it);
      return;
    }
}

int32_t CountRegisteredSpriteCaches() { return static_cast<int32_t>(SpriteCacheRegistry().size()); }

}  // namespace tova
