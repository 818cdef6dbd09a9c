// Object files for catalogue tests, written through the project's own IFF
// writer into a scratch data root.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/BehaviorAssembler.h"
#include "gamedata/FloatConstants.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/ResLanguage.h"
#include "resfile/StringSet.h"

namespace tova_test {

struct ResourceItem {
  ResType type;
  int16_t id;
  std::string label;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> RecordBytes(const tova::ObjectDefinitionRecord& r, size_t size = 216) {
  return std::vector<uint8_t>(r.Data(), r.Data() + size);
}

inline tova::ObjectDefinitionRecord MakeRecord(uint32_t guid, int16_t type = 4) {
  tova::ObjectDefinitionRecord r;
  r.SetGuid(guid);
  r.SetWord(tova::ObjectDefinitionRecord::kObjectType, type);
  return r;
}

// Writes a 2.5 file at path with the resources, creating its folder.
inline void WriteIff(const std::filesystem::path& path, const std::vector<ResourceItem>& resources,
                     const std::vector<std::pair<int16_t, std::vector<std::string>>>& stringTables = {}) {
  std::filesystem::create_directories(path.parent_path());
  IFFResFile2 file;
  ASSERT_EQ(file.Create(path.string()), 0);
  ASSERT_EQ(file.Open(path.string()), 0);
  for (const ResourceItem& r : resources) {
    MemHandle h = NewMemHandle(static_cast<int32_t>(r.bytes.size()));
    std::copy(r.bytes.begin(), r.bytes.end(), GetMemHandleData(h));
    ASSERT_EQ(file.AddResource(h, r.type, r.id, r.label, true), 0);
    ASSERT_EQ(file.WriteResource(h), 0);
    file.DetachResource(h);
    DisposeMemHandle(h);
  }
  for (const auto& [id, texts] : stringTables) {
    StringSet set;
    for (const std::string& t : texts) set.SetString(set.GetCount() + 1, t.c_str());
    ASSERT_EQ(set.SaveTo(&file, id), 0);
  }
  ASSERT_EQ(file.Close(), 0);
}

// The string tables the game reads from the global file by their ids (the
// motive curves and mood weights, the house rating curves, the animation
// name tables), one entry each: a fixture's global file holds them as the
// game's own does, so that only a test that takes one out finds it missing.
inline std::vector<std::pair<int16_t, std::vector<std::string>>> GlobalFileTables() {
  std::vector<std::pair<int16_t, std::vector<std::string>>> tables;
  for (const int16_t id : {501, 502, 503, 504, 505, 128, 130, 150, 151, 154, 155, 156, 157})
    tables.push_back({id, {"1"}});
  return tables;
}

// A tree that returns true at once, under the label the game finds it by.
inline ResourceItem LabelledTree(int16_t id, const std::string& label) {
  const tova::AssembledTree t = tova::AssembleTrees("tree " + std::to_string(id) + " \"" + label +
                                                    "\"\n  version 4\nn0: 2 0 0 0 0 -> true true\nend\n")
                                    .at(0);
  return ResourceItem{TypeCode("BHAV"), t.id, t.label, t.bytes};
}

// A tuning table of one constant.
inline ResourceItem TuningTable(int16_t id) {
  tova::FloatConstants table;
  table.Append({1, "constant", ""});
  return ResourceItem{TypeCode("FCNS"), id, "", table.ToRecord()};
}

// The trees the game runs from the global file by their names, and the
// tuning tables it reads from it by their ids.
inline std::vector<ResourceItem> GlobalFileTrees() {
  return {LabelledTree(260, "Route failure feedback"), TuningTable(1), TuningTable(2), TuningTable(3), TuningTable(6)};
}

// A person's definition naming its body strings, 'STR#' 200.
inline tova::ObjectDefinitionRecord MakePersonRecord(uint32_t guid) {
  tova::ObjectDefinitionRecord r = MakeRecord(guid, 2);
  r.SetWord(tova::ObjectDefinitionRecord::kBodyStringsId, 200);
  return r;
}

// What the game reads from every person's own file besides her
// definition: the trees it runs on her by their names, and her body
// strings, suit names and skin names.
inline std::vector<ResourceItem> PersonFileTrees() {
  return {LabelledTree(4104, "design-a-person"), LabelledTree(4105, "route ask to move animation"),
          LabelledTree(4106, "route waiting animation")};
}
inline std::vector<std::pair<int16_t, std::vector<std::string>>> PersonFileTables() {
  return {{200, {"1"}}, {304, {"1"}}, {8192, {"1"}}};
}

// Gives the interaction table `id` of the file at `path` its list of
// names, one name.
inline void WriteInteractionName(const std::filesystem::path& path, int16_t id, const char* name) {
  IFFResFile2 file;
  ASSERT_EQ(file.Open(path.string()), 0);
  StringSet names;
  names.SetSource(&file, id, TypeCode("TTAs"), false, kLanguageCurrent);
  names.SetString(1, name);
  ASSERT_EQ(names.Save(), 0);
  ASSERT_EQ(file.Close(), 0);
}

// Writes string table `id` of the file at `path`.
inline void WriteStringTable(const std::filesystem::path& path, int16_t id, const std::vector<std::string>& texts) {
  IFFResFile2 file;
  ASSERT_EQ(file.Open(path.string()), 0);
  StringSet set;
  for (const std::string& t : texts) set.SetString(set.GetCount() + 1, t.c_str());
  ASSERT_EQ(set.SaveTo(&file, id), 0);
  ASSERT_EQ(file.Close(), 0);
}

inline ResourceItem Objd(int16_t id, const std::string& label, const tova::ObjectDefinitionRecord& r,
                         size_t size = 216) {
  return ResourceItem{TypeCode("OBJD"), id, label, RecordBytes(r, size)};
}

}  // namespace tova_test
