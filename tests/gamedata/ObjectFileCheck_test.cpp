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
#include "gamedata/CatalogueServices.h"
#include "gamedata/DrawGroup.h"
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
    std::vector<tova_test::ResourceItem> global = {Tree(256), Tree(257), Tree(258)};
    for (tova_test::ResourceItem& item : tova_test::GlobalFileTrees()) global.push_back(std::move(item));
    WriteIff(dir / "GameData/Global/Global.iff", global, tova_test::GlobalFileTables());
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

  // The problems of the object and tree files (the root has no careers and
  // no build tables).
  static std::string FileProblems(const ObjectFolder& folder) {
    std::string lines;
    const std::string& all = folder.GetLoadProblems();
    for (size_t at = 0; at < all.size();) {
      const size_t end = std::min(all.find('\n', at), all.size() - 1) + 1;
      const std::string line = all.substr(at, end - at);
      if (line.find("/GameData/Careers.iff: ") == std::string::npos &&
          line.find("/GameData/build.iff: ") == std::string::npos)
        lines += line;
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
  };
  const std::vector<Case> cases = {
      {"emptied", {}, "'OBJD' 129 (Lamp) is empty"},
      {"one byte", {0x41}, "'OBJD' 129 (Lamp) is 1 bytes, too short to hold its GUID"},
      {"filled with zeros", std::vector<uint8_t>(216, 0), "'OBJD' 129 (Lamp) has no GUID"},
      {"filled with 0xFF", std::vector<uint8_t>(216, 0xFF), "'OBJD' 129 (Lamp) holds only 0xFF bytes"},
      {"cut after its GUID", std::vector<uint8_t>(whole.begin(), whole.begin() + 100),
       "'OBJD' 129 (Lamp) is 100 of 216 bytes"},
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
    // A type the catalogue lacks may have been one of the damaged file's,
    // even where the damaged record still seems to say what it was: its
    // bytes cannot be trusted.
    EXPECT_TRUE(folder.LotNeedsDamagedTypes(tableLot));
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


// A shared file name spoiled in an object's 'GLOB' is that object file's
// damage: the line names it, not a shared file that was never there, and
// its objects' lots are refused; the shared file itself is not blamed.
TEST_F(DamagedCatalogue, ASpoiledSharedFileNameIsToldAsTheObjectFilesDamage) {
  fs::remove(dir / "GameData/Objects/Chairs.iff");
  WriteIff(dir / "GameData/Objects/Chairs.iff",
           {Objd(128, "Chair", MakeRecord(kCheckChairGuid)), Tree(4096), {TypeCode("GLOB"), 1, "", {5, 'S', 'e', 'a', 't', 'z'}}});
  MemResFile chairLot, tableLot;
  ASSERT_NO_FATAL_FAILURE(SaveLot(chairLot, {kCheckChairGuid}));
  ASSERT_NO_FATAL_FAILURE(SaveLot(tableLot, {kCheckTableGuid}));
  ObjectFolder folder;
  folder.Init(root);
  const std::string problems = FileProblems(folder);
  EXPECT_EQ(problems.find(OnDisk("GameData/Objects/Chairs.iff") + ": its 'GLOB' names the shared tree file \"Seatz\""), 0u)
      << problems;
  EXPECT_EQ(problems.find("Global/Seatz"), std::string::npos) << problems;
  EXPECT_TRUE(folder.LotNeedsDamagedTypes(chairLot));
  EXPECT_FALSE(folder.LotNeedsDamagedTypes(tableLot));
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

// The interpreter's answers, as far as the check asks them: every tree
// names `named` by its operands; every interaction table has entries
// naming texts 2 to `texts` + 1 of its list, after one running `action`
// (named by text 1) when there is one.
class RepeatedFaultServices : public CatalogueServices {
 public:
  std::vector<OperandRecord> named;
  int texts = 0;
  int16_t action = 0;

  std::unique_ptr<TreeTableData> LoadTreeTable(iResFile&, ResId) override {
    auto table = std::make_unique<TreeTableData>();
    if (action != 0) {
      TreeTableEntry entry;
      entry.actionTree = action;
      table->entries.push_back(entry);
    }
    for (int n = 1; n <= texts; ++n) {
      TreeTableEntry entry;
      entry.nameIndex = n;
      table->entries.push_back(entry);
    }
    return table;
  }
  std::vector<OperandRecord> TreeOperandRecords(std::span<const uint8_t>) override { return named; }
};

constexpr uint32_t kManyGuid = 0x7000;

// `count` definitions of the file, each as `make` gives it from its number.
std::vector<ResourceItem> Definitions(int count, const std::function<void(ObjectDefinitionRecord&, int)>& make) {
  std::vector<ResourceItem> items;
  for (int n = 0; n < count; ++n) {
    ObjectDefinitionRecord record = MakeRecord(kManyGuid + static_cast<uint32_t>(n));
    make(record, n);
    items.push_back(Objd(static_cast<int16_t>(128 + n), "Many " + std::to_string(n), record));
  }
  return items;
}

// A definition as MakeRecord makes it, naming nothing the file lacks.
void Whole(ObjectDefinitionRecord&, int) {}

// `count` definitions drawn by `groups` drawing groups from the first, of a
// file that holds that one, one picture drawing the sprites.
std::vector<ResourceItem> Pictured(int count, int16_t groups, const std::vector<int32_t>& sprites) {
  std::vector<ResourceItem> items = Definitions(count, [groups](ObjectDefinitionRecord& r, int) {
    r.SetWord(ObjectDefinitionRecord::kFirstDrawGroup, 1);
    r.SetWord(ObjectDefinitionRecord::kDrawGroupCount, groups);
  });
  DrawGroup group;
  group.images.push_back({0x0F, 1, {}});
  for (const int32_t sprite : sprites) {
    DrawGroupSprite drawn;
    drawn.spriteId = sprite;
    group.images[0].sprites.push_back(drawn);
  }
  items.push_back({kTypeDGRP, 1, "Many", group.Serialize()});
  return items;
}

// A hostile or damaged file that makes the same kind of fault many times
// over is told by its first few lines and one counting the rest, for every
// kind of line the start-up check tells; it is refused as before.
TEST(RepeatedFaults, AreToldByTheirFirstLinesAndACountOfTheRest) {
  struct Row {
    const char* kind;  // as the counting line says it
    std::function<std::vector<ResourceItem>()> objects;  // the object file's records
    std::function<void(RepeatedFaultServices&)> answers;  // the interpreter's
    const char* file;   // the file told, under GameData
    const char* first;  // its first line's words
    size_t faults;      // how many lines the file would tell in all
  };
  const auto none = [](RepeatedFaultServices&) {};
  const std::vector<Row> rows = {
      {"drawing groups missing",
       // Every group up to the highest id, of a file that holds one.
       [] { return Pictured(1, 0x7FFF, {}); },
       none, "Objects/Many.iff", "'OBJD' 128 (Many 0) names 'DGRP' 2, which the file does not hold", 32766},
      {"drawing group counts out of range",
       [] { return Pictured(8, -1, {}); },
       none, "Objects/Many.iff", "'OBJD' 128 (Many 0) counts -1 drawing groups from 'DGRP' 1", 8},
      {"sprites missing",
       [] { return Pictured(1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}); },
       none, "Objects/Many.iff", "'DGRP' 1 (Many) draws sprite 1, which the file does not hold", 9},
      {"slots missing",
       [] {
         return Definitions(8, [](ObjectDefinitionRecord& r, int n) {
           r.SetWord(ObjectDefinitionRecord::kSlotId, static_cast<int16_t>(100 + n));
         });
       },
       none, "Objects/Many.iff", "'OBJD' 128 (Many 0) names 'SLOT' 100, which the file does not hold", 8},
      {"catalogue texts missing",
       [] {
         return Definitions(7, [](ObjectDefinitionRecord& r, int n) {
           r.SetWord(ObjectDefinitionRecord::kCatalogStringsId, static_cast<int16_t>(100 + n));
         });
       },
       none, "Objects/Many.iff", "'OBJD' 128 (Many 0) names 'CTSS' 100, which the file does not hold", 7},
      {"trees missing",
       [] {
         return Definitions(1, [](ObjectDefinitionRecord& r, int) {
           for (int n = 0; n < ObjectDefinitionRecord::kFunctionEntries; ++n)
             r.SetFunctionEntry(n, static_cast<int16_t>(4200 + n));
         });
       },
       none, "Objects/Many.iff", "'OBJD' 128 (Many 0) names entry 0 tree 4200, which the file does not hold",
       ObjectDefinitionRecord::kFunctionEntries},
      {"interaction tables missing",
       [] {
         return Definitions(9, [](ObjectDefinitionRecord& r, int n) {
           r.SetWord(ObjectDefinitionRecord::kTreeTableId, static_cast<int16_t>(300 + n));
         });
       },
       none, "Objects/Many.iff", "'OBJD' 128 (Many 0) names 'TTAB' 300, which the file does not hold", 9},
      {"interaction names missing",
       [] {
         std::vector<ResourceItem> items = Definitions(1, [](ObjectDefinitionRecord& r, int) {
           r.SetWord(ObjectDefinitionRecord::kTreeTableId, 300);
         });
         items.push_back({TypeCode("TTAB"), 300, "Many", {1}});
         return items;
       },
       [](RepeatedFaultServices& services) { services.texts = 10; }, "Objects/Many.iff",
       "'TTAB' 300 (Many) names text 2 of 'TTAs' 300 for entry 0, which holds 1", 10},
      {"records named by trees missing",
       [] {
         std::vector<ResourceItem> items = Definitions(1, Whole);
         items.push_back(Tree(4096));
         return items;
       },
       [](RepeatedFaultServices& services) {
         for (int n = 0; n < 12; ++n)
           services.named.push_back({kTypeBCON, 4200 + n, OperandRecord::kTreeFile, n, 0});
       },
       "Objects/Many.iff", "'BHAV' 4096 (T) at node 0 names constant 0 of 'BCON' 4200, which the file does not hold", 12},
      {"animations missing",
       [] {
         std::vector<ResourceItem> items = Definitions(1, [](ObjectDefinitionRecord& r, int) {
           r.SetWord(ObjectDefinitionRecord::kTreeTableId, 300);
         });
         items.push_back({TypeCode("TTAB"), 300, "Many", {1}});
         // Animations 1 to 9 in turn, of tables that name none.
         std::string tree = "tree 4096 \"T\"\n  version 4\n";
         for (int n = 0; n < 9; ++n)
           tree += "n" + std::to_string(n) + ": 44 bytes " + std::to_string(n + 1) + " 0 0 0 0 1 0 0 -> " +
                   (n < 8 ? "n" + std::to_string(n + 1) + " n" + std::to_string(n + 1) : "true true") + "\n";
         const AssembledTree t = AssembleTrees(tree + "end\n").at(0);
         items.push_back({kTypeBHAV, t.id, t.label, t.bytes});
         return items;
       },
       [](RepeatedFaultServices& services) { services.action = 4096; }, "Objects/Many.iff",
       "'BHAV' 4096 (T) at node 0 plays a grown-up's animation 1 from 'STR#' 129, which the file does not hold", 18},
      {"damaged definition records",
       [] {
         std::vector<ResourceItem> items;
         for (int n = 0; n < 8; ++n)
           items.push_back(Objd(static_cast<int16_t>(128 + n), "Many " + std::to_string(n),
                                MakeRecord(kManyGuid + static_cast<uint32_t>(n)), 100));
         return items;
       },
       none, "Objects/Many.iff", "'OBJD' 128 (Many 0) is 100 of 216 bytes", 8},
      {"damaged trees",
       [] {
         std::vector<ResourceItem> items = Definitions(1, Whole);
         for (int n = 0; n < 8; ++n) items.push_back({kTypeBHAV, static_cast<int16_t>(4096 + n), "T", {1, 2, 3}});
         return items;
       },
       none, "Objects/Many.iff", "tree 4096 (T) is damaged", 8},
      {"damaged records",
       [] {
         std::vector<ResourceItem> items = Definitions(1, Whole);
         for (int n = 0; n < 8; ++n) items.push_back({kTypeBCON, static_cast<int16_t>(4096 + n), "Tuning", {}});
         return items;
       },
       none, "Objects/Many.iff", "'BCON' 4096 (Tuning) does not read whole", 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    tova_test::ScratchDir dir;
    ASSERT_TRUE(dir.Ok());
    WriteIff(dir / "GameData/Global/Global.iff", tova_test::GlobalFileTrees(), tova_test::GlobalFileTables());
    const fs::path many = dir / "GameData/Objects/Many.iff";
    WriteIff(many, row.objects());
    if (row.kind == std::string("interaction names missing") || row.kind == std::string("animations missing"))
      ASSERT_NO_FATAL_FAILURE(tova_test::WriteInteractionName(many, 300, "Use"));
    // A file made without animation tables is not judged: this one keeps
    // the grown-ups' to child table, naming nothing the trees play.
    if (row.kind == std::string("animations missing"))
      ASSERT_NO_FATAL_FAILURE(tova_test::WriteStringTable(many, 131, {"", "a2c-wave"}));
    RepeatedFaultServices services;
    row.answers(services);
    ObjectFolder folder;
    folder.SetServices(&services);
    folder.Init(dir.Path().string() + "/");
    // The lines of the file told.
    const std::string path = (dir.Path() / "GameData" / row.file).string() + ": ";
    const std::string& problems = folder.GetLoadProblems();
    std::vector<std::string> told;
    for (size_t at = problems.find(path); at != std::string::npos; at = problems.find(path, at + 1))
      told.push_back(problems.substr(at + path.size(), problems.find('\n', at) - at - path.size()));
    EXPECT_EQ(told.size(), CheckLines::kShownPerKind + 1) << problems.substr(0, 2000);
    if (told.size() < CheckLines::kShownPerKind + 1) continue;
    EXPECT_EQ(told[0], row.first);
    for (size_t n = 1; n < CheckLines::kShownPerKind; ++n) EXPECT_NE(told[n], told[n - 1]);
    std::string more = std::to_string(row.faults - CheckLines::kShownPerKind);
    if (more.size() > 3) more.insert(more.size() - 3, ",");
    EXPECT_EQ(told.back(), "... and " + more + " more " + row.kind);
    // Refused as before: no lot holding its objects runs.
    EXPECT_TRUE(folder.IsDamagedType(kManyGuid)) << problems.substr(0, 2000);
  }
}

// A sound's record is its name ended by a zero byte, with nothing after it
// or its three fields from the next 4-byte boundary: a record whose name
// was zeroed over or cut names another sound, or none, and is told. A
// bitmap whose header counts more bytes than the record holds was cut, and
// is told too.
TEST(RecordsReadByTheirOwnCounts, AreWholeOnlyAsLongAsTheyCountThemselves) {
  struct Row {
    ResType type;
    std::vector<uint8_t> bytes;
    bool whole;
  };
  constexpr ResType kSound = TypeCode("FWAV");
  constexpr ResType kBitmap = TypeCode("BMP_");
  const std::vector<uint8_t> name = {'d', 'o', 'o', 'r', '_', 'o', 'p', 'e', 'n', 0};
  std::vector<uint8_t> withFields = name;
  withFields.insert(withFields.end(), {0, 0, 1, 0, 2, 0, 3, 0});  // padded to 12, then three words
  const std::vector<uint8_t> zeroedOver = {'d', 'o', 'o', 'r', 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> cut(name.begin(), name.begin() + 5);
  std::vector<uint8_t> bitmap = {'B', 'M', 20, 0, 0, 0};
  bitmap.resize(20, 7);
  const std::vector<uint8_t> cutBitmap(bitmap.begin(), bitmap.begin() + 10);
  const std::vector<Row> rows = {
      {kSound, name, true}, {kSound, withFields, true}, {kSound, zeroedOver, false}, {kSound, cut, false},
      {kSound, {0, 0, 0, 0}, false}, {kSound, {}, false}, {kBitmap, bitmap, true}, {kBitmap, cutBitmap, false},
  };
  for (const Row& row : rows) {
    MemResFile file;
    file.AddStored(row.type, 1, row.bytes.data(), static_cast<int32_t>(row.bytes.size()), "Open");
    const std::string told = DamagedRecordKinds(file, nullptr);
    EXPECT_EQ(told.empty(), row.whole) << (row.type == kSound ? "sound " : "bitmap ") << std::string(row.bytes.begin(), row.bytes.end()) << " " << told;
  }
}

}  // namespace
}  // namespace tova
