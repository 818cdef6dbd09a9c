// A small data root for the pattern catalogues, written with the project's
// own resource and sprite writers: the built-in "floors" and "walls" files,
// "build" with its price tables and pattern files of three patterns each.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/SpriteWriter.h"
#include "resfile/StringSet.h"
#include "resfile/TypeCode.h"

namespace tova_test {

// One resource of a file: type, id, name and bytes.
struct PatternResource {
  ResType type;
  int32_t id;
  std::string name;
  std::vector<uint8_t> bytes;
};

// A 4 x 2 sprite of one colour index: enough for a catalogue, which reads
// names and counts, and for a row drawer that only needs a frame.
inline std::vector<uint8_t> PatternSpriteBytes(bool sprite2, uint8_t index) {
  tova::SpritePicture picture;
  picture.width = 4;
  picture.height = 2;
  picture.indices.assign(8, index);
  std::vector<uint8_t> out;
  std::string error;
  const bool ok = sprite2 ? tova::WriteSprite2Resource(1000, 1, {picture}, out, error)
                          : tova::WriteSpriteResource(502, 1, {picture}, false, out, error);
  EXPECT_TRUE(ok) << error;
  return out;
}

// Writes an IFF file of the resources and string tables {id, strings}.
inline void WritePatternFile(const std::string& path, const std::vector<PatternResource>& resources,
                             const std::vector<std::pair<int32_t, std::vector<std::string>>>& tables = {}) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove(path);
  IFFResFile2 f;
  ASSERT_EQ(f.Create(path), 0) << path;
  ASSERT_EQ(f.Open(path), 0) << path;
  for (const PatternResource& r : resources) {
    MemHandle h = NewMemHandle(static_cast<int32_t>(r.bytes.size()));
    if (!r.bytes.empty()) std::memcpy(GetMemHandleData(h), r.bytes.data(), r.bytes.size());
    ASSERT_EQ(f.AddResource(h, r.type, static_cast<ResId>(r.id), r.name, true), 0);
  }
  for (const auto& [id, strings] : tables) {
    StringSet set;
    for (size_t i = 0; i < strings.size(); ++i) set.SetString(static_cast<int>(i + 1), strings[i].c_str());
    ASSERT_EQ(set.SaveTo(&f, static_cast<ResId>(id)), 0);
  }
  ASSERT_EQ(f.Close(), 0);
}

// Patterns 1..n of a floor or wallpaper file at the three zooms (ids r,
// r + 256, r + 512 beyond the base), named by `names`.
inline std::vector<PatternResource> PatternSprites(bool floors, int32_t base, const std::vector<std::string>& names,
                                                   int32_t first = 1) {
  std::vector<PatternResource> out;
  for (int32_t z = 0; z < 3; ++z)
    for (size_t i = 0; i < names.size(); ++i) {
      const int32_t r = first + static_cast<int32_t>(i);
      out.push_back({TypeCode(floors ? "SPR2" : "SPR#"), base + r + 256 * z, z == 0 ? names[i] : std::string(),
                     PatternSpriteBytes(floors, static_cast<uint8_t>(r))});
    }
  return out;
}

// The data root: built-in floors 1..3 (kinds C, M, S with colours), walls
// 1..2, "build" with prices 3n - 2, default prices 7 (floors) and 9
// (wallpapers); ".FLR" files given by name and their three names.
inline void WritePatternRoot(const std::string& root) {
  WritePatternFile(root + "/GameData/floors.iff",
                   PatternSprites(true, 0, {"C_80_40_20", "M_10_20_30", "S_F0_F0_F0"}));
  WritePatternFile(root + "/GameData/walls.iff", PatternSprites(false, 1536, {"W102030", "WAABBCC"}));
  std::vector<std::string> prices;
  for (int n = 1; n <= 29; ++n) {
    prices.push_back(std::to_string(n * 10));  // string 3n - 2
    prices.push_back("");
    prices.push_back("");
  }
  WritePatternFile(root + "/GameData/build.iff", {}, {{130, prices}, {134, {"7"}}, {135, {"9"}}});
}

inline void WriteFloorFile(const std::string& root, const std::string& name, const std::vector<std::string>& names,
                           const std::vector<std::string>& texts = {}) {
  std::vector<std::pair<int32_t, std::vector<std::string>>> tables;
  if (!texts.empty()) tables.push_back({128, texts});
  WritePatternFile(root + "/GameData/Floors/" + name, PatternSprites(true, 0, names), tables);
}

}  // namespace tova_test
