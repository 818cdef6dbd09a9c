/*
 * Builds a table of 256 pattern slots and translates slot numbers between a saved lot and the
 * files now on disk. Loading clears the table, fills the built-in ranges as file 0, then gives
 * each custom pattern the first free slot of the custom range, in file-name order. Look-ups go
 * from slot to entry and, through the entry's file index, to the sprite cache. Saving lists the
 * custom slots in use under their file's name; loading that list finds each pattern's present
 * slot, or its closest colour, and hands the resulting table to Remap.
 */
#include "houseview/PatternCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "houseview/SpriteCache.h"
#include "resfile/FolderScanner.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "resfile/SeqResFile.h"
#include "resfile/StringSet.h"
#include "resfile/iResFile.h"
#include "houseview/SpriteFileUsage.h"

namespace tova {

namespace {

std::string PatternFileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PatternLowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A string of a table, or empty when the table or the string is missing.
std::string PatternTableString(const StringSet& table, int n) {
  const char* text = table.GetString(n);
  return text ? text : std::string();
}

bool PatternTableHasText(const StringSet& table) {
  for (int n = 1; n <= table.GetCount(); ++n)
    if (!PatternTableString(table, n).empty()) return true;
  return false;
}

// The usage record: a count, then one record per pattern file. The count
// is checked against the bytes left (each record takes at least a name's
// terminator and its own count) and against 256 before anything is sized.
struct PatternUsageList {
  std::vector<SpriteFileUsage> records;

  // Serves both directions: when writing, count is the list's size; when reading, the stream's
  // count replaces it and the list is resized before the records are read in place.
  void Reconstitute(ReconStream& stream, int32_t /*version*/) {
    auto count = static_cast<int32_t>(records.size());
    stream.SerializeLongs(&count, 1);
    if (stream.IsReading()) {
      if (stream.Failed() || count < 0 || count > PatternCatalog::kEntries || !stream.CheckCount(count, 5)) {
        stream.Fail();
        records.clear();
        return;
      }
      records.assign(static_cast<size_t>(count), SpriteFileUsage());
    }
    for (SpriteFileUsage& record : records) {
      record.Reconstitute(stream);
      if (stream.Failed()) return;
    }
  }
};

}  // namespace

PatternCatalog::PatternCatalog(const PatternCatalogTraits& traits) : mTraits(traits) {}

PatternCatalog::~PatternCatalog() = default;

bool PatternCatalog::Load(const std::string& dataRoot) {
  // Destroys the caches of an earlier load, so SpriteCache pointers handed out before this call
  // must not be used after it.
  mFiles.clear();
  for (PatternEntry& e : mEntries) e = PatternEntry();
  mDefaultPrice = 0;
  mDefaultPriced = false;
  const std::string gameData = dataRoot.empty() ? std::string("GameData") : dataRoot + "/GameData";
  // Must run before the custom files: it takes file index 0 and sets the default price and offered
  // flag that LoadCustom copies into its entries.
  LoadBuiltIn(gameData);

  MatchFolderScanner scanner("", mTraits.customSuffix, false);
  const std::string folder = gameData + "/" + mTraits.customFolder;
  scanner.Scan(folder.c_str());
  std::vector<std::string> paths;
  for (const FixedPath& p : scanner.Matches()) paths.emplace_back(p.c_str());
  // The scan's order depends on the disk; indices must not.
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return PatternLowerCase(PatternFileNameOf(a)) < PatternLowerCase(PatternFileNameOf(b));
  });
  for (const std::string& path : paths) LoadCustom(path);
  return true;
}

void PatternCatalog::LoadBuiltIn(const std::string& gameData) {
  PatternFile builtIn;
  builtIn.cache = std::make_unique<SpriteCache>(gameData + "/" + mTraits.builtInName);
  builtIn.name = mTraits.builtInName;
  iResFile* file = builtIn.cache->GetFile();
  const bool open = builtIn.cache->IsOpen();
  mFiles.push_back(std::move(builtIn));

  StdResFile build;
  StringSet prices, defaults, names;
  bool priced = false;
  if (build.Open(gameData + "/build") == 0) {
    // A price table that loads but holds no text counts as unreadable, which keeps the built-in
    // patterns from being offered at price 0.
    priced = prices.LoadFromFile(&build, kPriceTable, false) == 0 && PatternTableHasText(prices);
    mDefaultPriced = defaults.LoadFromFile(&build, static_cast<ResId>(mTraits.defaultPriceTable), false) == 0 &&
                     !PatternTableString(defaults, 1).empty();
    names.LoadFromFile(&build, static_cast<ResId>(mTraits.nameTable), false);
  }
  mDefaultPrice = std::atoi(PatternTableString(defaults, 1).c_str());

  // An entry counts as loaded even when a file did not open: without the sprite file its
  // descriptor stays 0, without prices it is not offered.
  auto addBuiltIn = [&](int32_t n) {
    PatternEntry& e = mEntries[n];
    e.loaded = true;
    e.offered = priced;
    e.fileIndex = 0;
    for (int z = 0; z < 3; ++z) e.spriteIds[z] = n + mTraits.spriteBase + 256 * z;
    // Prices stand three strings apart: pattern 1 reads string 1, pattern 2 string 4, pattern 10
    // string 28.
    e.price = std::atoi(PatternTableString(prices, 3 * n - 2).c_str());
    e.name = PatternTableString(names, n + 1);
    if (!open) return;
    std::string label;
    if (ReadLabel(*file, n, label)) e.descriptor = ParseDescriptor(label, false);
  };
  for (int32_t n = mTraits.builtInFirst; n <= mTraits.builtInLast; ++n) addBuiltIn(n);
  for (int32_t n = mTraits.builtInExtraFirst; n <= mTraits.builtInExtraLast; ++n) addBuiltIn(n);
}

void PatternCatalog::LoadCustom(const std::string& path) {
  auto file = std::make_unique<IFFResFile2>();
  if (file->Open(path) != 0) return;
  const auto fileIndex = static_cast<int32_t>(mFiles.size());

  StringSet texts;
  bool hasTexts = false;
  if (MemHandle h = file->GetIndexedResource(TypeCode("STR#"), 1, nullptr)) {
    ResId id = 0;
    file->GetId(h, id);
    file->ReleaseResource(h);
    hasTexts = texts.LoadFromFile(file.get(), id, false) == 0;
  }

  // Three sprites, one per zoom, make a pattern, so 7 resources count as 2 patterns.
  const int32_t patterns = file->CountResources(mTraits.spriteType) / 3;
  for (int32_t r = 1; r <= patterns; ++r) {
    int32_t index = mTraits.customFirst;
    while (index <= mTraits.customLast && mEntries[index].loaded) ++index;
    if (index > mTraits.customLast) break;  // the table is full
    std::string label;
    if (!ReadLabel(*file, r, label)) continue;
    PatternEntry& e = mEntries[index];
    e = PatternEntry();
    e.loaded = true;
    e.descriptor = ParseDescriptor(label, true);
    e.fileIndex = fileIndex;
    for (int z = 0; z < 3; ++z) e.spriteIds[z] = r + mTraits.spriteBase + 256 * z;
    // The default price holds unless the file's second string has text, which also makes the
    // pattern offered when no default price was read. The strings belong to the file, so its
    // patterns share name, price and description.
    e.price = mDefaultPrice;
    e.offered = mDefaultPriced;
    if (hasTexts) {
      e.name = PatternTableString(texts, 1);
      const std::string price = PatternTableString(texts, 2);
      if (!price.empty()) {
        e.price = std::atoi(price.c_str());
        e.offered = true;
      }
      e.description = PatternTableString(texts, 3);
    }
  }
  PatternFile added;
  // The cache works on a file it does not own: the pointer survives the move of the unique_ptr,
  // and PatternFile declares file before cache so that the cache is destroyed first.
  added.cache = std::make_unique<SpriteCache>(file.get());
  added.file = std::move(file);
  added.name = PatternFileNameOf(path);
  mFiles.push_back(std::move(added));
}

// The name of resource n, or of its first zoom's sprite (n + base) when the
// file keeps no resource n of its own.
bool PatternCatalog::ReadLabel(iResFile& file, int32_t n, std::string& label) const {
  for (int32_t id : {n, n + mTraits.spriteBase}) {
    if (MemHandle h = file.GetResource(mTraits.spriteType, static_cast<ResId>(id), nullptr)) {
      file.GetLabel(h, label);
      file.ReleaseResource(h);
      return true;
    }
  }
  return false;
}

// An out-of-range index gives a shared blank entry whose loaded flag is false, so callers can test
// loaded without checking the index.
const PatternEntry& PatternCatalog::GetEntry(int32_t index) const {
  static const PatternEntry kNone;
  return index >= 0 && index < kEntries ? mEntries[index] : kNone;
}

int32_t PatternCatalog::GetPrice(int32_t index) const {
  const int32_t first = mTraits.builtInFirst == 0 ? 0 : 1;
  const int32_t last = mTraits.builtInExtraLast == 255 ? 255 : 254;
  if (index < first || index > last || !mEntries[index].loaded) return 0;
  return mEntries[index].price;
}

bool PatternCatalog::IsLoaded(int32_t index) const { return index >= 1 && index <= 254 && mEntries[index].loaded; }

int32_t PatternCatalog::GetKind(int32_t index) const {
  return static_cast<int32_t>(GetEntry(index).descriptor & 0xFF);
}

int32_t PatternCatalog::CountPatterns() const {
  int32_t count = 0;
  for (int32_t i = 1; i <= 254; ++i) count += mEntries[i].loaded && mEntries[i].offered ? 1 : 0;
  return count;
}

// n counts from 0 and drops only at offered patterns, because && stops before n--: with slots 3
// and 7 offered, n = 1 gives 7. Slot 0 is not searched, so 0 means no such pattern.
int32_t PatternCatalog::GetNthPattern(int32_t n) const {
  for (int32_t i = 1; i <= 254; ++i)
    if (mEntries[i].loaded && mEntries[i].offered && n-- == 0) return i;
  return 0;
}

// Compares colours only within the same kind, by the sum of squared channel differences: 0x102030
// against 0x132030 gives 3 * 3 = 9. A tie keeps the lower slot, and 1 comes back when no loaded
// pattern has the kind, whether or not slot 1 is loaded.
int32_t PatternCatalog::FindClosestPattern(uint32_t descriptor) const {
  const uint32_t kind = descriptor & 0xFF;
  auto channel = [](uint32_t d, int shift) { return static_cast<int32_t>((d >> shift) & 0xFF); };
  int32_t best = 1;
  int64_t bestDistance = -1;
  for (int32_t i = 1; i <= 254; ++i) {
    const PatternEntry& e = mEntries[i];
    if (!e.loaded || (e.descriptor & 0xFF) != kind) continue;
    int64_t distance = 0;
    for (int shift : {8, 16, 24}) {
      const int64_t d = channel(e.descriptor, shift) - channel(descriptor, shift);
      distance += d * d;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int32_t PatternCatalog::GetSprite(int32_t index, int32_t zoom) const {
  const PatternEntry& e = GetEntry(index);
  if (!e.loaded || zoom < 1 || zoom > 3) return -1;
  return e.spriteIds[zoom - 1];
}

SpriteCache* PatternCatalog::GetSpriteCache(int32_t fileIndex) const {
  if (fileIndex < 0 || fileIndex >= static_cast<int32_t>(mFiles.size())) return nullptr;
  return mFiles[static_cast<size_t>(fileIndex)].cache.get();
}

SpriteCache* PatternCatalog::GetSpriteCacheOf(int32_t index) const {
  const PatternEntry& e = GetEntry(index);
  // Without the loaded test, a blank entry's file index of 0 would lead to the built-in cache.
  return e.loaded ? GetSpriteCache(e.fileIndex) : nullptr;
}

const std::string& PatternCatalog::GetFileName(int32_t fileIndex) const {
  static const std::string kNoName;
  if (fileIndex < 0 || fileIndex >= static_cast<int32_t>(mFiles.size())) return kNoName;
  return mFiles[static_cast<size_t>(fileIndex)].name;
}

// Undoes the sum made at load time: the zoom 1 sprite id less the base is the number the pattern
// was read under.
int32_t PatternCatalog::GetResourceNumber(int32_t index) const {
  const PatternEntry& e = GetEntry(index);
  return e.loaded ? e.spriteIds[0] - mTraits.spriteBase : 0;
}

uint8_t PatternCatalog::Remapped(uint8_t index, const uint8_t table[kEntries]) const {
  if (!IsCustom(index)) return index;
  return table[index] != 0 ? table[index] : 1;
}

int32_t PatternCatalog::SaveUsage(iResFile& file, cFixedWorld& world) const {
  bool used[kEntries] = {};
  MarkUsed(world, used);
  PatternUsageList list;
  for (int32_t i = mTraits.customFirst; i <= mTraits.customLast; ++i) {
    const PatternEntry& e = mEntries[i];
    if (!used[i] || !e.loaded) continue;
    auto record = std::find_if(list.records.begin(), list.records.end(),
                               [&](const SpriteFileUsage& u) { return u.id == e.fileIndex; });
    if (record == list.records.end()) {
      SpriteFileUsage added;
      added.id = e.fileIndex;
      added.name = GetFileName(e.fileIndex);
      list.records.push_back(added);
      // push_back may have moved the list's storage, so the iterator is taken afresh.
      record = list.records.end() - 1;
    }
    SpriteFileUsage::Element element;
    // The slot is the key for remapping, the resource number finds the pattern again in its file,
    // and the descriptor finds a substitute by colour.
    element.a = static_cast<uint8_t>(i);
    element.b = static_cast<uint8_t>(GetResourceNumber(i));
    element.value = static_cast<int32_t>(e.descriptor);
    record->elements.push_back(element);
  }
  SimpleReconObject<PatternUsageList> record(&list, mTraits.usageType);
  return ReconObject::SaveToResFile(record, 0, file, 0);
}

int32_t PatternCatalog::LoadUsage(iResFile& file, cFixedWorld& world) const {
  MemHandle h = file.GetResource(mTraits.usageType, 0, nullptr);
  if (!h) return kUsageMissing;
  file.ReleaseResource(h);
  PatternUsageList list;
  SimpleReconObject<PatternUsageList> record(&list, mTraits.usageType);
  const int status = ReconObject::LoadFromResFile(record, file, 0);
  if (status != 0) return status;

  uint8_t table[kEntries] = {};
  for (const SpriteFileUsage& usage : list.records) {
    int32_t fileIndex = -1;
    // Files are matched by name without regard to case, since file indices change between loads;
    // the saved id is not used. The search begins at 1 to pass over the built-in file, and the
    // last match wins.
    for (int32_t f = 1; f < static_cast<int32_t>(mFiles.size()); ++f)
      if (PatternLowerCase(mFiles[static_cast<size_t>(f)].name) == PatternLowerCase(usage.name)) fileIndex = f;
    for (const SpriteFileUsage::Element& element : usage.elements) {
      int32_t index = 0;
      if (fileIndex > 0)
        for (int32_t i = mTraits.customFirst; i <= mTraits.customLast && index == 0; ++i)
          if (mEntries[i].loaded && mEntries[i].fileIndex == fileIndex && GetResourceNumber(i) == element.b)
            index = i;
      // Reached when the file is gone or has no loaded pattern of that number; the substitute may
      // be a built-in pattern.
      if (index == 0) index = FindClosestPattern(static_cast<uint32_t>(element.value));
      table[element.a] = static_cast<uint8_t>(index);
    }
  }
  // Custom slots the record did not list are still 0 in the table, which Remapped turns into 1.
  Remap(world, table);
  return 0;
}

}  // namespace tova
