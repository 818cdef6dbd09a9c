// Floors and wallpapers are numbered patterns: a floor tile or a wall face
// holds a pattern index, and a catalogue turns that index into the sprites
// to draw, a price and a name. The patterns that ship come from one built-in
// sprite file; players add pattern files (".FLR" floors, ".WLL" wallpapers)
// whose patterns take the free indices of a custom range at load time.
// Because those indices change with the set of files, every saved lot keeps
// a usage list (which pattern of which file each custom index meant), so a
// lot opened with other files is remapped to the same patterns, or to the
// nearest colour of the same kind when a file is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resfile/TypeCode.h"

class iResFile;
class cFixedWorld;

namespace tova {

class FloorShadowMgr;
class SpriteCache;

struct PatternEntry {
  bool loaded = false;
  // Priced by a table that reads: only then offered in the catalogue (a
  // damaged price table must not give its patterns away).
  bool offered = false;
  int32_t fileIndex = 0;  // 0 = the built-in file
  int32_t spriteIds[3] = {};  // per zoom 1..3
  int32_t price = 0;
  std::string name;
  std::string description;
  uint32_t descriptor = 0;  // bits 8..31 colour 0xRRGGBB, bits 0..7 kind
};

// What tells a floor catalogue from a wallpaper one.
struct PatternCatalogTraits {
  const char* builtInName;      // data name in "GameData/"
  int32_t defaultPriceTable;    // "build" string table of the custom price
  int32_t nameTable;            // "build" string table whose string n + 1 names built-in pattern n
  int32_t builtInFirst, builtInLast;
  int32_t builtInExtraFirst, builtInExtraLast;  // a second built-in range (none: 1, 0)
  const char* customFolder;     // under "GameData/"
  const char* customSuffix;
  int32_t customFirst, customLast;
  ResType spriteType;           // the resources counted in a custom file
  int32_t spriteBase;           // sprite id of resource n at zoom 1 = n + base
  ResType usageType;            // the lot's usage record
};

class PatternCatalog {
 public:
  static constexpr int32_t kEntries = 256;
  static constexpr int32_t kPriceTable = 130;

  explicit PatternCatalog(const PatternCatalogTraits& traits);
  virtual ~PatternCatalog();
  PatternCatalog(const PatternCatalog&) = delete;
  PatternCatalog& operator=(const PatternCatalog&) = delete;

  // Builds the catalogue from a data root (the folder that holds
  // "GameData/"). A missing built-in file or "build" file leaves the
  // built-in entries without sprites or prices; returns true.
  bool Load(const std::string& dataRoot);

  int32_t GetPrice(int32_t index) const;
  bool IsLoaded(int32_t index) const;
  int32_t GetKind(int32_t index) const;
  // The patterns the catalogue offers: loaded and priced.
  int32_t CountPatterns() const;
  int32_t GetNthPattern(int32_t n) const;
  int32_t FindClosestPattern(uint32_t descriptor) const;
  const PatternEntry& GetEntry(int32_t index) const;
  // The entry's sprite id at a zoom (1..3), -1 when it is not loaded.
  int32_t GetSprite(int32_t index, int32_t zoom) const;
  // The sprite cache of a pattern file, null for a file that does not exist.
  SpriteCache* GetSpriteCache(int32_t fileIndex) const;
  // The sprite cache that holds an entry's sprites.
  SpriteCache* GetSpriteCacheOf(int32_t index) const;
  int32_t CountFiles() const { return static_cast<int32_t>(mFiles.size()); }
  const std::string& GetFileName(int32_t fileIndex) const;
  // The resource number in its file of an entry.
  int32_t GetResourceNumber(int32_t index) const;

  // The usage record of the world's custom patterns ('FLRm' or 'WALm', id 0).
  int32_t SaveUsage(iResFile& file, cFixedWorld& world) const;
  // Remaps the world's custom patterns by the record. A missing record gives
  // the file's status and changes nothing; a damaged one fails with -1 and
  // changes nothing either.
  int32_t LoadUsage(iResFile& file, cFixedWorld& world) const;

  static constexpr int32_t kUsageMissing = -2;

 protected:
  virtual uint32_t ParseDescriptor(const std::string& name, bool custom) const = 0;
  // Marks every pattern index the world uses.
  virtual void MarkUsed(cFixedWorld& world, bool used[kEntries]) const = 0;
  // Rewrites every custom index of the world through the table (0 = none).
  virtual void Remap(cFixedWorld& world, const uint8_t table[kEntries]) const = 0;
  // An index of the custom range turned through the table; 1 when it holds
  // none; other indices stay.
  uint8_t Remapped(uint8_t index, const uint8_t table[kEntries]) const;
  bool IsCustom(int32_t index) const {
    return index >= mTraits.customFirst && index <= mTraits.customLast;
  }

 private:
  struct PatternFile {
    std::unique_ptr<iResFile> file;  // null for the built-in file (its cache owns it)
    std::unique_ptr<SpriteCache> cache;
    std::string name;
  };
  void LoadBuiltIn(const std::string& gameData);
  void LoadCustom(const std::string& path);
  bool ReadLabel(iResFile& file, int32_t n, std::string& label) const;

  PatternCatalogTraits mTraits;
  std::vector<PatternFile> mFiles;
  PatternEntry mEntries[kEntries];
  int32_t mDefaultPrice = 0;
  bool mDefaultPriced = false;
};

class FloorCatalog : public PatternCatalog {
 public:
  FloorCatalog();
  ~FloorCatalog() override;
  // The floor-shadow cache of a zoom (1..3), made from the built-in file on
  // first use; null when it has no floor sprites.
  FloorShadowMgr* GetFloorShadowMgr(int32_t zoom);

  static uint32_t ParseFloorDescriptor(const std::string& name);

 protected:
  uint32_t ParseDescriptor(const std::string& name, bool custom) const override;
  void MarkUsed(cFixedWorld& world, bool used[kEntries]) const override;
  void Remap(cFixedWorld& world, const uint8_t table[kEntries]) const override;

 private:
  std::unique_ptr<FloorShadowMgr> mShadows[3];
  bool mShadowsBuilt = false;
};

class WallpaperCatalog : public PatternCatalog {
 public:
  WallpaperCatalog();
  static uint32_t ParseWallpaperDescriptor(const std::string& name, bool custom);
  // The wall sprite of a pattern at a zoom, false when it has none. The
  // sprite of a custom wallpaper carries its file's index above the sprite
  // id (kWallFileShift), since every file numbers its sprites alike.
  bool LookUpWallSprite(int32_t pattern, int32_t zoom, int32_t& sprite) const;
  // The cache and sprite id a looked-up wall sprite is drawn from: a custom
  // file's own cache, or `builtIn` for a built-in wallpaper and for the
  // fixed sprites (caps, fallback) the wall drawing names by id. Null when
  // the custom file is gone.
  SpriteCache* WallSpriteSource(int32_t sprite, SpriteCache* builtIn, int32_t& id) const;

  static constexpr int32_t kWallFileShift = 16;

 protected:
  uint32_t ParseDescriptor(const std::string& name, bool custom) const override;
  void MarkUsed(cFixedWorld& world, bool used[kEntries]) const override;
  void Remap(cFixedWorld& world, const uint8_t table[kEntries]) const override;
};

}  // namespace tova
