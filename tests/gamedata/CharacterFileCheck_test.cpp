// A character file's person records: each must be a person's with a GUID,
// and there must be one; a spoiled record is named as the file's damage.
#include "gamedata/CharacterFileCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/LotInterfaces.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "resfile/MemResFile.h"
#include "resfile/TypeCode.h"

namespace {

using tova::ObjectDefinitionRecord;

// The record starts from its default state and gets only a type and a GUID, so Person(0) is a
// person's record that lacks just the GUID. The braces copy the kSize bytes out before the local
// record goes.
std::vector<uint8_t> Person(uint32_t guid) {
  ObjectDefinitionRecord record;
  record.SetWord(ObjectDefinitionRecord::kObjectType, static_cast<int16_t>(tova::kDefinitionTypePerson));
  record.SetGuid(guid);
  return {record.Data(), record.Data() + ObjectDefinitionRecord::kSize};
}

// Full-sized, so that the content and not the length is what the check has to turn down.
std::vector<uint8_t> Filled(uint8_t value) { return std::vector<uint8_t>(ObjectDefinitionRecord::kSize, value); }

TEST(CharacterFileCheck, NamesASpoiledOrMissingPersonRecord) {
  const struct {
    const char* file;
    std::vector<std::vector<uint8_t>> records;
    std::string damage;
  } cases[] = {
      {"a person's record", {Person(0x1234)}, ""},
      {"no record", {}, "it holds no person record"},
      {"all 0xFF", {Filled(0xFF)}, "its person record is spoiled: it is not a person's"},
      {"all zero", {Filled(0)}, "its person record is spoiled: it is not a person's"},
      {"an empty record", {std::vector<uint8_t>{}}, "its person record is spoiled: it is not a person's"},
      {"a person without a GUID", {Person(0)}, "its person record is spoiled: it has no GUID"},
      {"a good record then a spoiled one", {Person(0x1234), Filled(0xFF)},
       "its person record is spoiled: it is not a person's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    MemResFile file;
    int16_t id = 128;
    // Ids run up from 128: in the last case the good record is 128 and the spoiled one 129, so
    // finding one sound person must not end the check.
    for (const std::vector<uint8_t>& record : c.records)
      file.AddStored(TypeCode("OBJD"), id++, record.data(), static_cast<int32_t>(record.size()));
    // An empty string means no damage.
    EXPECT_EQ(tova::CharacterFileDamage(file), c.damage);
  }
}

}  // namespace
