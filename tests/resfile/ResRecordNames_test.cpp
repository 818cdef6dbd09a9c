// The names of a file's records come from its record list, as the records'
// own handles would give them, without a record's data being read; and
// whether a record is there, the same way.
#include <gtest/gtest.h>

#include "ResTestUtil.h"

#include <fstream>
#include <string>
#include <vector>

#include "resfile/ChainResFile.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ResRecordNames.h"
#include "support/ScratchDir.h"

using tova_test::ScratchDir;

namespace {

constexpr ResType kTreeType = TypeCode("BHAV");

struct Record {
  ResType type;
  ResId id;
  const char* label;
  const char* data;
};

void MakeFile(const std::string& path, const std::vector<Record>& records) {
  IFFResFile2 f;
  ASSERT_EQ(f.Create(path), 0);
  ASSERT_EQ(f.Open(path), 0);
  for (const Record& r : records) ASSERT_EQ(f.AddResource(Bytes(r.data), r.type, r.id, r.label, true), 0);
  ASSERT_EQ(f.Close(), 0);
}

// Whether any record of the open file has its data in memory.
bool AnyRead(const IFFResFile2& file) {
  for (const auto& group : file.GetMap().mGroups)
    for (const auto& entry : group->entries)
      if (entry->handle != nullptr) return true;
  return false;
}

const std::vector<Record> kFirst = {{kOBJD, 128, "Fridge", "def"}, {kTreeType, 4096, "Eat", "tree"}, {kOBJD, 129, "Bed", "d"}};
const std::vector<Record> kSecond = {{kOBJD, 300, "Lamp", "lamp"}, {kSPR2, 1, "", "sprite"}};

}  // namespace

TEST(ResRecordNames, NamesAndPresenceComeFromTheRecordListWithoutReadingARecord) {
  ScratchDir dir;
  const std::string first = (dir.Path() / "first.iff").string(), second = (dir.Path() / "second.iff").string();
  ASSERT_NO_FATAL_FAILURE(MakeFile(first, kFirst));
  ASSERT_NO_FATAL_FAILURE(MakeFile(second, kSecond));
  // One file alone, and two chained (whose records are numbered one
  // member after the other).
  struct Case {
    const char* name;
    std::vector<std::string> members;
  };
  for (const Case& c : {Case{"one file", {first}}, Case{"a chain", {first, second}}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<IFFResFile2>> members, readers;
    ChainResFile chain, reader;
    for (const std::string& path : c.members) {
      members.push_back(std::make_unique<IFFResFile2>());
      readers.push_back(std::make_unique<IFFResFile2>());
      ASSERT_EQ(members.back()->Open(path), 0);
      ASSERT_EQ(readers.back()->Open(path), 0);
      chain.AddFile(members.back().get());
      reader.AddFile(readers.back().get());
    }
    iResFile& file = c.members.size() == 1 ? static_cast<iResFile&>(*members[0]) : chain;
    iResFile& read = c.members.size() == 1 ? static_cast<iResFile&>(*readers[0]) : reader;
    for (const ResType type : {kOBJD, kTreeType, kSPR2}) {
      const int count = file.CountResources(type);
      for (int i = 1; i <= count; ++i) {
        ResId id = -1;
        std::string label = "stale";
        ASSERT_TRUE(GetIndexedName(file, type, i, id, label)) << i;
        // What the record's handle says, from a second opening.
        MemHandle h = read.GetIndexedResource(type, i, nullptr);
        ASSERT_NE(h, nullptr);
        ResId readId = 0;
        std::string readLabel;
        read.GetId(h, readId);
        read.GetLabel(h, readLabel);
        read.ReleaseResource(h);
        EXPECT_EQ(id, readId) << i;
        EXPECT_EQ(label, readLabel) << i;
        EXPECT_TRUE(HoldsRecord(file, type, id)) << i;
      }
      ResId id = 0;
      std::string label;
      EXPECT_FALSE(GetIndexedName(file, type, count + 1, id, label));
      EXPECT_FALSE(GetIndexedName(file, type, 0, id, label));
    }
    EXPECT_FALSE(HoldsRecord(file, kOBJD, 127));
    EXPECT_FALSE(HoldsRecord(file, TypeCode("DGRP"), 128));
    EXPECT_EQ(HoldsRecord(file, kOBJD, 300), c.members.size() == 2);
    for (const auto& member : members) EXPECT_FALSE(AnyRead(*member));
    for (const auto& member : members) member->Close();
    ResId id = 0;
    std::string label;
    EXPECT_FALSE(GetIndexedName(*members[0], kOBJD, 1, id, label));
    EXPECT_FALSE(HoldsRecord(*members[0], kOBJD, 128));
  }
}

// A record whose stored data no longer reads (its chunk says another
// type) is still named by the list, as the checks that tell it need.
TEST(ResRecordNames, ARecordWhoseDataDoesNotReadIsStillNamedByTheList) {
  ScratchDir dir;
  const std::string path = (dir.Path() / "spoiled.iff").string();
  ASSERT_NO_FATAL_FAILURE(MakeFile(path, kFirst));
  int32_t offset = -1;
  {
    IFFResFile2 look;
    ASSERT_EQ(look.Open(path), 0);
    offset = look.GetMap().FindByIndex(kOBJD, 1)->offset;
  }
  {
    // The first record's chunk starts with its type.
    std::fstream bytes(path, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(offset);
    bytes.write("XXXY", 4);
  }
  IFFResFile2 file;
  ASSERT_EQ(file.Open(path), 0);
  ASSERT_TRUE(file.OpenedByMap());
  int unreadable = 0;
  for (int i = 1; i <= file.CountResources(kOBJD); ++i) {
    ResId id = 0;
    std::string label;
    ASSERT_TRUE(GetIndexedName(file, kOBJD, i, id, label)) << i;
    EXPECT_EQ(id, i == 1 ? 128 : 129);
    EXPECT_EQ(label, i == 1 ? "Fridge" : "Bed");
    EXPECT_TRUE(HoldsRecord(file, kOBJD, id));
    if (file.GetIndexedResource(kOBJD, i, nullptr) == nullptr) ++unreadable;
  }
  EXPECT_EQ(unreadable, 1);
}
