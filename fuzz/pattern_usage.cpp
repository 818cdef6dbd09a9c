// Arbitrary bytes as a lot's pattern usage record: the first byte chooses
// 'FLRm' (even) or 'WALm' (odd), the rest is the record, read through
// LoadUsage against catalogues that hold one custom floor and wallpaper file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "houseview/PatternCatalogs.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/MemResFile.h"
#include "resfile/SpriteWriter.h"
#include "world/cFixedWorld.h"

namespace {

// Writes a small pattern file at path: three patterns, each stored as three resources of the given
// type. All nine share one two-pixel picture, since only ids and names differ between them. If the
// file cannot be created or opened, it returns without a message and the patterns are not written.
void PatternUsageFuzzFile(const std::string& path, ResType type, int32_t base, const char* const names[3]) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  tova::SpritePicture picture;
  picture.width = 2;
  picture.height = 1;
  picture.indices = {1, 2};
  IFFResFile2 file;
  if (file.Create(path) != 0 || file.Open(path) != 0) return;
  for (int32_t z = 0; z < 3; ++z)
    for (int32_t r = 1; r <= 3; ++r) {
      std::vector<uint8_t> bytes;
      std::string error;
      // The encoder has to match the type the bytes are stored under, so the type chooses it.
      if (type == TypeCode("SPR2")) tova::WriteSprite2Resource(1000, 1, {picture}, bytes, error);
      else tova::WriteSpriteResource(502, 1, {picture}, false, bytes, error);
      MemHandle h = NewMemHandle(static_cast<int32_t>(bytes.size()));
      std::copy(bytes.begin(), bytes.end(), GetMemHandleData(h));
      // Ids step by 1 per pattern and by 256 per z: with base 1536, r = 2 and z = 1 give 1794.
      // Only the z = 0 resource carries the pattern's name; the others get an empty one.
      file.AddResource(h, type, static_cast<ResId>(base + r + 256 * z), z == 0 ? names[r - 1] : "", true);
    }
  file.Close();
}

tova::PatternCatalogs& PatternUsageFuzzCatalogs() {
  // Built on the first call and kept for the process. Both files must be written before Load scans
  // the root.
  static std::unique_ptr<tova::PatternCatalogs> catalogs = [] {
    const std::string root = fuzz::ScratchFolder::Path() + "/usage-root";
    static const char* const floors[3] = {"C_80_40_20", "M_10_20_30", "S_F0_F0_F0"};
    static const char* const walls[3] = {"W10_20_30", "W40_50_60", "W70_80_90"};
    PatternUsageFuzzFile(root + "/GameData/Floors/one.flr", TypeCode("SPR2"), 0, floors);
    PatternUsageFuzzFile(root + "/GameData/Walls/one.wll", TypeCode("SPR#"), 1536, walls);
    auto made = std::make_unique<tova::PatternCatalogs>();
    made->Load(root);
    return made;
  }();
  return *catalogs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  tova::PatternCatalogs& catalogs = PatternUsageFuzzCatalogs();
  static cFixedWorld world(16);
  // The world outlives a single input, so these four cells are set again before each read.
  world.Floors(1)->At(3, 3) = 65;
  world.Floors(1)->At(4, 4) = 255;
  world.Walls(1)->At(4, 4) = WallCell{kWallDiag32, 0, 66, 0, 67, 0, 31, 32};
  world.Walls(1)->At(5, 5) = WallCell{kWallSide1, 0, 1, 0, 33, 0, 0, 0};
  const bool walls = (data[0] & 1) != 0;
  MemResFile file;
  // A one-byte input still reaches LoadUsage, with an empty record.
  file.AddStored(TypeCode(walls ? "WALm" : "FLRm"), 0, data + 1, static_cast<int32_t>(size - 1));
  if (walls) catalogs.Wallpapers().LoadUsage(file, world);
  else catalogs.Floors().LoadUsage(file, world);
  return 0;
}
