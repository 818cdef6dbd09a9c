/*
 * Saves and loads versioned records through an in-memory resource file and checks that damaged
 * ones are refused. SimpleReconObject ties a plain struct to a type code; ReconObject writes a
 * 12-byte header and then calls the struct's Reconstitute with a stream and a version. The same
 * Reconstitute serves both directions, so its field order is the stored layout. The broken records
 * are made by editing the bytes of a good one, so their offsets depend on the fields of Pet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resfile/MemResFile.h"
#include "resfile/ReconObject.h"
#include "resfile/ResUtil.h"

namespace {

// A record whose layout grew: version 2 added a name.
struct Pet {
  int32_t legs = 0;
  int16_t age = 0;
  std::string name;
  std::vector<int32_t> marks;

  // The order of these calls is the record format: legs in 4 bytes, age in 2, the name from
  // version 2 on, then a count and the marks.
  void Reconstitute(ReconStream& s, int32_t version) {
    s.SerializeLongs(&legs, 1);
    s.SerializeShorts(&age, 1);
    // A version 1 record has no bytes for a name. Reading one here would eat into the marks count.
    if (version >= 2) s.SerializeString(name);
    // When writing, this is the real size; when reading, the stored count overwrites it.
    auto count = static_cast<int32_t>(marks.size());
    s.SerializeLongs(&count, 1);
    if (s.IsReading()) {
      // The count has to be checked before the resize: 0x7FFFFFFF marks of 4 bytes would ask for
      // about 8 GB.
      if (!s.CheckCount(count, 4)) return;
      marks.resize(static_cast<size_t>(count));
    }
    if (count > 0) s.SerializeLongs(marks.data(), count);
  }
};

constexpr ResType kPet = TypeCode("PETS");

}  // namespace

TEST(ReconObject, RoundTripAtTwoVersions) {
  MemResFile file;
  Pet pet{4, 3, "Rex", {1, 2, 3}};
  SimpleReconObject<Pet> rec(&pet, kPet);
  for (int32_t version : {1, 2}) {
    ASSERT_EQ(ReconObject::SaveToResFile(rec, version, file, 200), 0);
    Pet back;
    SimpleReconObject<Pet> in(&back, kPet);
    int32_t got = 0;
    ASSERT_EQ(ReconObject::LoadFromResFile(in, file, 200, &got), 0);
    EXPECT_EQ(got, version);
    EXPECT_EQ(back.legs, 4);
    EXPECT_EQ(back.age, 3);
    EXPECT_EQ(back.name, version >= 2 ? "Rex" : "");
    EXPECT_EQ(back.marks, pet.marks);
  }
  // Saved twice under one id: one resource holding the second version.
  EXPECT_EQ(file.CountResources(kPet), 1);
  std::vector<uint8_t> stored;
  ASSERT_TRUE(file.GetStored(kPet, 200, stored));
  // In the header the version sits at offset 4 and the type at offset 8, both little-endian here.
  EXPECT_EQ(ReadU32LE(&stored[4]), 2u);
  EXPECT_EQ(ReadU32LE(&stored[8]), kPet);
}

TEST(ReconObject, MissingResourceLeavesTheObjectAlone) {
  MemResFile file;
  Pet pet{9, 9, "x", {}};
  SimpleReconObject<Pet> rec(&pet, kPet);
  EXPECT_EQ(ReconObject::LoadFromResFile(rec, file, 5), kResNotFound);
  // A failed lookup must end the load before any field is touched.
  EXPECT_EQ(pet.legs, 9);
}

// Cut short, with a hostile count or an unended name, a header alone, or
// zeroed (which would read as a version-0 record of no fields unless its
// header's type and its length are checked), of another type or a byte
// longer: each is refused, and a reader of the head alone still reads a
// longer record.
TEST(ReconObject, CutHostileZeroedOtherTypeOrLongerRecordsAreRefused) {
  Pet pet{4, 3, "Rex", {1, 2, 3}};
  SimpleReconObject<Pet> rec(&pet, kPet);
  MemHandle h = ReconObject::WriteToHandle(rec, 2);
  ASSERT_NE(h, nullptr);
  const std::vector<uint8_t> bytes(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h));
  DisposeMemHandle(h);
  std::vector<uint8_t> huge = bytes;
  // The record ends with the 4-byte count and three 4-byte marks, so the count starts 16 bytes
  // from the end.
  WriteU32LE(&huge[huge.size() - 16], 0x7FFFFFFF);  // the marks count
  std::vector<uint8_t> fieldsZeroed = bytes;
  // With the header intact, zeros parse as no legs, an empty name and no marks, and reading stops
  // at byte 24 of 38. Only the check on the length tells this record from a good one.
  std::fill(fieldsZeroed.begin() + kReconHeaderSize, fieldsZeroed.end(), 0);
  std::vector<uint8_t> otherType = bytes;
  WriteU32LE(&otherType[8], TypeCode("CATS"));
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  // In the unended name, 12 + 6 + 2 bytes keep the header, legs and age, and "Re" without its
  // zero. The record cut short still claims three marks but has room for two.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)},
      {"a huge count", huge},
      {"a name without its end", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12 + 6 + 2)},
      {"a header cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)},
      {"zeroed", std::vector<uint8_t>(bytes.size(), 0)},
      {"fields zeroed", fieldsZeroed},
      {"another type", otherType},
      {"a byte longer", longer}};
  for (const auto& [what, stored] : cases) {
    SCOPED_TRACE(what);
    MemResFile one;
    one.AddStored(kPet, 1, stored.data(), static_cast<int32_t>(stored.size()));
    Pet back;
    SimpleReconObject<Pet> in(&back, kPet);
    EXPECT_EQ(ReconObject::LoadFromResFile(in, one, 1), kResBadData);
    // A refused load may have filled some fields already, but it must not have sized marks from a
    // bad count.
    EXPECT_LE(back.marks.size(), 3u);
  }
  struct Legs {
    int32_t legs = 0;
    void Reconstitute(ReconStream& s, int32_t) { s.SerializeLongs(&legs, 1); }
  };
  MemResFile whole;
  whole.AddStored(kPet, 1, bytes.data(), static_cast<int32_t>(bytes.size()));
  Legs legs;
  // kHeadOnly accepts bytes left over after the fields are read. Without it, as in the second load
  // below, the same leftover bytes make the record bad.
  SimpleReconObject<Legs> head(&legs, kPet, SimpleReconObject<Legs>::kHeadOnly);
  EXPECT_EQ(ReconObject::LoadFromResFile(head, whole, 1), kResOK);
  EXPECT_EQ(legs.legs, 4);
  SimpleReconObject<Legs> all(&legs, kPet);
  EXPECT_EQ(ReconObject::LoadFromResFile(all, whole, 1), kResBadData);
}

TEST(ReconObject, RecordsFromABigEndianWriterAreSwapped) {
  // Header and body as a big-endian machine stores them; not native.
  std::vector<uint8_t> rec(12 + 4 + 2 + 4 + 4);
  // Version 1 means no name, so the body is legs at 12, age at 16, the count at 18 and one mark at
  // 22, ending at 26.
  WriteU32BE(&rec[4], 1);
  WriteU32BE(&rec[8], kPet);
  WriteU32BE(&rec[12], 0x01020304);
  WriteU16BE(&rec[16], 0x0506);
  WriteU32BE(&rec[18], 1);
  WriteU32BE(&rec[22], 77);
  MemResFile file;
  // The flags of 0 mark the data as not native, and that makes the load swap it.
  file.AddStored(kPet, 7, rec.data(), static_cast<int32_t>(rec.size()), "", 0);
  Pet back;
  SimpleReconObject<Pet> in(&back, kPet);
  int32_t version = 0;
  ASSERT_EQ(ReconObject::LoadFromResFile(in, file, 7, &version), 0);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(back.legs, 0x01020304);
  EXPECT_EQ(back.age, 0x0506);
  EXPECT_EQ(back.marks, std::vector<int32_t>{77});
}

TEST(ReconObject, FailedWriteLeavesNoResource) {
  MemResFile file;
  Pet pet{1, 1, "", {}};
  SimpleReconObject<Pet> rec(&pet, kPet);
  file.FailNextWrite(kFlatShortWrite);
  EXPECT_EQ(ReconObject::SaveToResFile(rec, 1, file, 300), kFlatShortWrite);
  // The add made during the save has to be undone when its write fails, or an unsaved entry would
  // stay listed.
  EXPECT_EQ(file.CountResources(kPet), 0);
  file.SetWritable(false);
  EXPECT_EQ(ReconObject::SaveToResFile(rec, 1, file, 300), kResNotWritable);
  EXPECT_EQ(file.CountResources(kPet), 0);
}

TEST(ReconObject, BaseRecordIsEmptyAndTypedRcon) {
  ReconObject base;
  EXPECT_EQ(base.GetTypeCode(), 0x52636F6Eu);
  MemHandle h = ReconObject::WriteToHandle(base, 0);
  ASSERT_NE(h, nullptr);
  // The base class adds no fields, so the record is the header alone.
  EXPECT_EQ(GetMemHandleSize(h), 12);
  DisposeMemHandle(h);
}

TEST(ReconObject, FailedSaveOverAnOldRecordKeepsIt) {
  MemResFile file;
  Pet old{1, 7, "", {}};
  SimpleReconObject<Pet> oldRec(&old, kPet);
  ASSERT_EQ(ReconObject::SaveToResFile(oldRec, 1, file, 300), 0);
  Pet pet{2, 9, "", {}};
  SimpleReconObject<Pet> rec(&pet, kPet);
  file.FailNextWrite(kFlatShortWrite);
  EXPECT_EQ(ReconObject::SaveToResFile(rec, 1, file, 300), kFlatShortWrite);
  ASSERT_EQ(file.CountResources(kPet), 1);
  Pet back{};
  SimpleReconObject<Pet> backRec(&back, kPet);
  ASSERT_EQ(ReconObject::LoadFromResFile(backRec, file, 300), 0);
  // The failed save carried age 9. Reading 7 shows that the earlier record, not the pending one,
  // is what the file now gives out.
  EXPECT_EQ(back.age, 7);
  EXPECT_EQ(file.Close(), 0);
}
