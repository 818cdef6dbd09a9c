// Object files damaged inside a whole chunk chain, as a player's copied or
// hand-edited install can be: the catalogue names each damaged file in its
// load problems, makes no definition of a record that cannot be one, and
// says a saved lot holding objects it cannot make whole, so the lot is
// refused rather than given stand-ins that its next save would keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/BehaviorAssembler.h"
#include "gamedata/CatalogFixture.h"
#include "gamedata/ObjectFileCheck.h"
#include "gamedata/ObjectFolder.h"
#include "resfile/MemResFile.h"
#include "resfile/SeqResFile.h"
#include "support/ScratchDir.h"

namespace tova {
namespace {

namespace fs = std::filesystem;
using tova_test::MakeRecord;
using tova_test::Objd;
using tova_test::ResourceItem;
using tova_test::WriteIff;

constexpr uint32_t kCheckChairGuid = 0x1000;
constexpr uint32_t kCheckLampGuid = 0x2000;
constexpr uint32_t kCheckTableGuid = 0x3000;
constexpr uint32_t kStandInGuid = ObjectFolder::kMissingTypeGuid;

ResourceItem Tree(int16_t id) {
  const std::string text = "tree " + std::to_string(id) + " \"T\"\n  version 4\nn0: 2 0 0 0 0 -> true true\nend\n";
  AssembledTree t = AssembleTrees(text).at(0);
  return ResourceItem{TypeCode("BHAV"), t.id, t.label, t.bytes};
}

ResourceItem Record(int16_t id, const std::string& label, std::vector<uint8_t> bytes) {
  return ResourceItem{TypeCode("OBJD"), id, label, std::move(bytes)};
}

// A data root of three object files: the chairs share the "Seats" tree
// file; the lamp and the table stand alone; the stand-in type is there.
class DamagedCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    root = dir.Path().string() + "/";
    WriteIff(dir / "GameData/Objects/Chairs.iff",
             {Objd(128, "Chair", MakeRecord(kCheckChairGuid)), Tree(4096), {TypeCode("GLOB"), 1, "", {5, 'S', 'e', 'a', 't', 's'}}});
    WriteLamp(tova_test::RecordBytes(MakeRecord(kCheckLampGuid)));
    WriteIff(dir / "GameData/Objects/Table.iff", {Objd(128, "Table", MakeRecord(kCheckTableGuid))});
    WriteIff(dir / "GameData/Objects/StandIn.iff", {Objd(128, "Stand-in", MakeRecord(kStandInGuid))});
    WriteIff(dir / "GameData/Global/Global.iff", {Tree(256), Tree(257), Tree(258)}, tova_test::GlobalFileTables());
    WriteIff(dir / "GameData/Global/Seats.iff", {Tree(8192)});
  }

  // The lamp's file, with its record as given beside a whole one.
  void WriteLamp(std::vector<uint8_t> lamp) {
    fs::remove(dir / "GameData/Objects/Lamp.iff");
    WriteIff(dir / "GameData/Objects/Lamp.iff",
             {Record(129, "Lamp", std::move(lamp)), Objd(130, "Lamp shade", MakeRecord(kCheckLampGuid + 1))});
  }

  // The type table of a lot holding one object of each type, saved by a
  // whole catalogue.
  void SaveLot(MemResFile& lot, const std::vector<uint32_t>& guids) {
    ObjectFolder whole;
    whole.Init(root);
    for (uint32_t guid : guids) {
      ASSERT_NE(whole.FindByGUID(guid), nullptr) << guid;
      whole.AddRef(whole.FindByGUID(guid));
    }
    ASSERT_EQ(whole.SaveTypeTable(lot), 0);
  }

  std::string OnDisk(const std::string& relative) const { return (dir.Path() / relative).string(); }

  // The problems of the object and tree files (the root has no careers).
  static std::string FileProblems(const ObjectFolder& folder) {
    std::string lines;
    const std::string& all = folder.GetLoadProblems();
    for (size_t at = 0; at < all.size();) {
      const size_t end = std::min(all.find('\n', at), all.size() - 1) + 1;
      const std::string line = all.substr(at, end - at);
      if (line.find("/GameData/Careers.iff: ") == std::string::npos) lines += line;
      at = end;
    }
    return lines;
  }

  tova_test::ScratchDir dir;
  std::string root;
};

TEST_F(DamagedCatalogue, AWholeCatalogueHasNoProblemsAndKeepsTheStandInForATypeItLacks) {
  MemResFile lot;
  ASSERT_NO_FATAL_FAILURE(SaveLot(lot, {kCheckChairGuid, kCheckLampGuid, kCheckTableGuid}));
  fs::remove(dir / "GameData/Objects/Table.iff");
  ObjectFolder folder;
  folder.Init(root);
  EXPECT_EQ(FileProblems(folder), "");
  EXPECT_FALSE(folder.IsGlobalFileDamaged());
  // The table is truly gone: the lot runs, the stand-in in its place.
  EXPECT_FALSE(folder.LotNeedsDamagedTypes(lot));
  ASSERT_EQ(folder.GetMissingTypes().size(), 1u);
  EXPECT_EQ(folder.GetMissingTypes()[0].guid, kCheckTableGuid);
}

TEST_F(DamagedCatalogue, ADamagedDefinitionRecordIsToldByItsFileAndItsLotsAreRefused) {
  const std::vector<uint8_t> whole = tova_test::RecordBytes(MakeRecord(kCheckLampGuid));
  struct Case {
    const char* what;
    std::vector<uint8_t> lamp;
    const char* told;
    bool namesItsType;  // the damaged record still says which type it was
  };
  const std::vector<Case> cases = {
      {"emptied", {}, "'OBJD' 129 (Lamp) is empty", false},
      {"one byte", {0x41}, "'OBJD' 129 (Lamp) is 1 bytes, too short to hold its GUID", false},
      {"filled with zeros", std::vector<uint8_t>(216, 0), "'OBJD' 129 (Lamp) has no GUID", false},
      {"cut after its GUID", std::vector<uint8_t>(whole.begin(), whole.begin() + 100),
       "'OBJD' 129 (Lamp) is 100 of 216 bytes", true},
  };
  MemResFile lampLot, chairLot, tableLot;
  ASSERT_NO_FATAL_FAILURE(SaveLot(lampLot, {kCheckLampGuid, kCheckTableGuid}));
  ASSERT_NO_FATAL_FAILURE(SaveLot(chairLot, {kCheckChairGuid, kCheckTableGuid}));
  ASSERT_NO_FATAL_FAILURE(SaveLot(tableLot, {kCheckTableGuid, kStandInGuid}));
  fs::remove(dir / "GameData/Objects/StandIn.iff");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(WriteLamp(c.lamp));
    ObjectFolder folder;
    folder.Init(root);
    // Named by its file, once; the whole files are not named.
    EXPECT_EQ(FileProblems(folder), OnDisk("GameData/Objects/Lamp.iff") + ": " + c.told + "\n");
    EXPECT_EQ(folder.FindByGUID(kCheckLampGuid), nullptr);
    EXPECT_EQ(folder.FindByGUID(0), nullptr);
    ASSERT_NE(folder.FindByGUID(kCheckChairGuid), nullptr);
    // A lot with the lamp, or with the shade of its damaged file, is
    // refused; one with neither runs.
    EXPECT_TRUE(folder.LotNeedsDamagedTypes(lampLot));
    EXPECT_FALSE(folder.LotNeedsDamagedTypes(chairLot));
    // A type the catalogue lacks may have been the damaged record, unless
    // that record still says what it was.
    EXPECT_EQ(folder.LotNeedsDamagedTypes(tableLot), !c.namesItsType);
  }
}

TEST_F(DamagedCatalogue, ADamagedGlobalOrSharedTreeFileIsToldAndNoLotOfItsObjectsRuns) {
  const fs::path global = dir / "GameData/Global/Global.iff";
  const fs::path seats = dir / "GameData/Global/Seats.iff";
  const std::string globalBytes = tova_test::ReadBytes(global);
  const std::string seatsBytes = tova_test::ReadBytes(seats);
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* file;  // the file the problem names
    const char* told;
    bool everyLot;  // no lot can run, not only those of the chairs
  };
  const std::vector<Case> cases = {
      {"global file emptied", [&] { tova_test::WriteBytes(global, ""); }, "GameData/Global/Global.iff",
       ": the global tree file could not be opened", true},
      {"global file gone", [&] { fs::remove(global); }, "GameData/Global/Global.iff",
       ": the global tree file could not be opened", true},
      {"global file cut short",
       [&] { tova_test::WriteBytes(global, globalBytes.substr(0, globalBytes.size() - 10)); },
       "GameData/Global/Global.iff", ": The file is cut short", true},
      {"shared file emptied", [&] { tova_test::WriteBytes(seats, ""); }, "GameData/Global/Seats.iff",
       ": the shared tree file could not be opened", false},
  };
  MemResFile chairLot, tableLot;
  ASSERT_NO_FATAL_FAILURE(SaveLot(chairLot, {kCheckChairGuid}));
  ASSERT_NO_FATAL_FAILURE(SaveLot(tableLot, {kCheckTableGuid}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tova_test::WriteBytes(global, globalBytes);
    tova_test::WriteBytes(seats, seatsBytes);
    c.spoil();
    ObjectFolder folder;
    folder.Init(root);
    const std::string problems = FileProblems(folder);
    const size_t at = problems.find(OnDisk(c.file) + c.told);
    EXPECT_EQ(at, 0u) << problems;
    EXPECT_EQ(problems.find(OnDisk("GameData/Objects/")), std::string::npos) << problems;
    EXPECT_EQ(folder.IsGlobalFileDamaged(), c.everyLot);
    // Told, not left to stand still.
    EXPECT_TRUE(folder.LotNeedsDamagedTypes(chairLot));
    EXPECT_EQ(folder.LotNeedsDamagedTypes(tableLot), c.everyLot);
  }
}


// The catalogue reads a file whole from the opening it makes of it: what it
// finds is what a fresh opening of the file alone finds, for a whole file
// and for each way a file is cut or spoiled.
TEST(ObjectFileDamage, AFileReadAsTheCatalogueOpenedItTellsWhatAFreshOpeningTells) {
  tova_test::ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  struct Case {
    const char* name;
    std::function<void(std::string&)> spoil;
    bool damaged;
  };
  const std::vector<Case> cases = {
      {"whole", [](std::string&) {}, false},
      {"its record list cut off", [](std::string& bytes) { bytes.resize(bytes.size() - 20); }, true},
      {"cut in half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, true},
      // The first chunk's size (bytes 68 to 71) runs past the file's end.
      {"a chunk longer than the file", [](std::string& bytes) { bytes[68] = 0x20; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / (std::string(c.name) + ".iff");
    WriteIff(path, {Objd(128, "Chair", MakeRecord(kCheckChairGuid)), Tree(4096), Tree(4097)});
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    c.spoil(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string fresh = FileDamage(path.string());
    EXPECT_EQ(fresh.empty(), !c.damaged) << fresh;
    ObjResFile file;
    ASSERT_EQ(file.Open(path.string()), 0);
    EXPECT_EQ(FileDamage(file, path.string()), fresh);
    EXPECT_EQ(DamagedFileLine(path.string(), FileDamage(file, path.string())), DamagedFile(path.string()));
    file.Close();
  }
}

}  // namespace
}  // namespace tova
