#include "gamedata/ObjectFolder.h"

#include <gtest/gtest.h>

#include "gamedata/BehaviorAssembler.h"
#include "gamedata/Careers.h"
#include "gamedata/CareerFile.h"
#include "gamedata/CatalogCommands.h"
#include "gamedata/CatalogFixture.h"
#include "gamedata/TreeTableData.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemResFile.h"
#include "resfile/ReconObject.h"
#include "resfile/ReconStream.h"
#include "resfile/SeqResFile.h"
#include "resfile/StringSet.h"
#include "support/ScratchDir.h"

namespace tova {
namespace {

using tova_test::MakeRecord;
using tova_test::Objd;
using tova_test::WriteIff;

// A tree resource assembled from text: one node that returns true.
tova_test::ResourceItem Tree(int16_t id, int version) {
  // The version is a parameter because an init signature is made from it: the same tree written at
  // version 3 and at version 4 gives two signatures, which is how a test makes a definition count
  // as changed.
  std::string text = "tree " + std::to_string(id) + " \"T\"\n  version " + std::to_string(version) +
                     "\nn0: 2 0 0 0 0 -> true true\nend\n";
  // at(0) throws when the text gives no tree, so a mistake in the text stops the test here instead
  // of writing an object file without its tree.
  AssembledTree t = AssembleTrees(text).at(0);
  return tova_test::ResourceItem{TypeCode("BHAV"), t.id, t.label, t.bytes};
}

// A player's character file: her definition and what the game reads of it.
std::vector<tova_test::ResourceItem> PersonFile(uint32_t guid) {
  // The trees a character file has to hold come from the fixture; the definition is added behind
  // them, and callers pass the matching tables to WriteIff as a separate argument.
  std::vector<tova_test::ResourceItem> records = tova_test::PersonFileTrees();
  records.push_back(Objd(128, "Person", tova_test::MakePersonRecord(guid)));
  return records;
}

constexpr uint32_t kChairGuid = 0x1000;
constexpr uint32_t kTableGuid = 0x2000;
constexpr uint32_t kBigGuid = 0xC3249A1D;  // above 2^31

// Services that record what the catalogue asks for and hand out a tree
// table built from a 'TTAB'-free stand-in: one entry per id.
class RecordingServices : public CatalogueServices {
 public:
  // Keeps the pointer and reads nothing through it, so a test can compare it with GetGlobalFile
  // and see that the animation names were asked of the catalogue's own global file.
  void LoadAnimNameTables(iResFile* global) override { animLoadedFrom = global; }
  // Each report overwrites the one before it, so what a test sees after Init is the last step
  // reported.
  void ReportProgress(uint32_t code, const char* text) override {
    progressCode = code;
    progressText = text;
  }
  // Answers by id alone and does not look into the file. The chair can therefore name table 300
  // without its file holding a 'TTAB'; another id gets null, which stands for a table that cannot
  // be loaded.
  std::unique_ptr<TreeTableData> LoadTreeTable(iResFile& file, ResId id) override {
    if (id != 300) return nullptr;
    auto t = std::make_unique<TreeTableData>();
    TreeTableEntry e;
    e.nameIndex = 0;
    e.motives.resize(16);
    t->entries.push_back(e);
    return t;
  }

  iResFile* animLoadedFrom = nullptr;
  uint32_t progressCode = 0;
  std::string progressText;
};

class ObjectFolderTest : public ::testing::Test {
 protected:
  // Lays out the install without loading it, so a test can still add files, or change them, before
  // it calls Init. Changing a file or a record here changes the definition count of 3 that many
  // tests below start from.
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    root = dir.Path().string() + "/";
    auto chair = MakeRecord(kChairGuid);
    // Matches the one id for which RecordingServices gives a table. In tests that set no services,
    // nothing here stands behind the number.
    chair.SetWord(ObjectDefinitionRecord::kTreeTableId, 300);
    // Entry 0 names tree 4096, which the file holds; entry 1 names 4097, which it does not. One
    // definition thus shows both a signature made from a tree and the 0 of a missing tree.
    chair.SetFunctionEntry(0, 4096);
    chair.SetFunctionEntry(1, 4097);
    // Three attributes give the tests room to store too many values and too few; the table is made
    // without setting a count and serves as the type that has none.
    chair.SetWord(ObjectDefinitionRecord::kTypeAttributeCount, 3);
    auto skipped = MakeRecord(0x3000);
    // With this word set the record is passed over by a plain Init and loaded by Init(root, 0).
    skipped.SetWord(ObjectDefinitionRecord::kSkipWord, 1);
    WriteIff(dir / "GameData/Objects/Chairs.iff",
             {Objd(128, "Chair", chair), Objd(129, "Skipped", skipped), Tree(4096, 3),
              {TypeCode("GLOB"), 1, "", {5, 'S', 'e', 'a', 't', 's'}}});
    // The same GUID again in the user objects: the object folder's wins.
    WriteIff(dir / "GameData/UserObjects/Copy.iff", {Objd(128, "Chair copy", MakeRecord(kChairGuid)),
                                                     Objd(129, "Table", MakeRecord(kTableGuid))});
    // The record itself is a good one; what keeps it out of the catalogue is the ".dir" ending of
    // the folder it lies in.
    WriteIff(dir / "GameData/Objects/Parts.dir/Hidden.iff", {Objd(128, "Hidden", MakeRecord(0x4000))});
    // Lies one folder deeper than the chairs, to show that the scan goes down into ordinary
    // folders. It is also the file that a later test adds a second record to.
    WriteIff(dir / "GameData/Objects/Deep/Big.iff", {Objd(130, "Big", MakeRecord(kBigGuid))});
    tova_test::WriteBytes(dir / "GameData/Objects/readme.txt", "not an object file");
    WriteIff(dir / "GameData/Global/Global.iff", tova_test::GlobalFileTrees(), tova_test::GlobalFileTables());
    // Holds no records, but has to be there: the chairs' 'GLOB' names "Seats", and the chair's
    // semi-global file is expected to open.
    WriteIff(dir / "GameData/Global/Seats.iff", {});
  }

  tova_test::ScratchDir dir;
  std::string root;
};

TEST_F(ObjectFolderTest, ScanTakesTheFirstGuidSkipsRecordsAndDirFolders) {
  // Declared before the folder, so it is destroyed after it; the folder is given a bare pointer to
  // the services, which has to stay good for as long as the folder lives.
  RecordingServices services;
  ObjectFolder folder;
  folder.SetServices(&services);
  folder.Init(root);
  ASSERT_TRUE(folder.IsLoaded());
  // Chairs.iff gives one (its other record is marked to be skipped), Big.iff one, and Copy.iff
  // only the table, as the chair's GUID is taken by then. Hidden.iff and readme.txt give none: 1 +
  // 1 + 1 = 3.
  EXPECT_EQ(folder.GetDefinitionCount(), 3);  // Big, Chair, Table
  ObjectDefinition* chair = folder.FindByGUID(kChairGuid);
  ASSERT_NE(chair, nullptr);
  EXPECT_EQ(chair->GetName(), "Chair");
  EXPECT_EQ(chair->GetKind(), ObjectFolder::kObjectFolder);
  EXPECT_EQ(chair->GetFileName(), "Chairs");  // the chain's path has no extension
  EXPECT_EQ(chair->GetResourceId(), 128);
  EXPECT_EQ(folder.FindByGUID(0x3000), nullptr);
  EXPECT_EQ(folder.FindByGUID(0x4000), nullptr);
  ObjectDefinition* big = folder.FindByGUID(kBigGuid);
  ASSERT_NE(big, nullptr);
  // The label is "Table", so finding it as "TABLE" shows that names are looked up without regard
  // to case. Its kind comes from the folder its file was found in.
  EXPECT_EQ(folder.FindByName("TABLE")->GetKind(), ObjectFolder::kUserObjectFolder);
  EXPECT_NE(folder.GetDebugLog().find("Chair, Chair copy : duplicate guid, just ignore"), std::string::npos);
  // The index a definition holds has to be its place in the list, or code that keeps the index
  // would reach another definition through GetDefinition.
  for (int i = 0; i < folder.GetDefinitionCount(); ++i) EXPECT_EQ(folder.GetDefinition(i)->GetCatalogIndex(), i);
  // With three definitions the indexes run from 0 to 2; one past the end and a negative one both
  // give null, so a caller may probe without checking the count first.
  EXPECT_EQ(folder.GetDefinition(3), nullptr);
  EXPECT_EQ(folder.GetDefinition(-1), nullptr);

  // The semi-global file named by 'GLOB' is opened from the global folder.
  ASSERT_NE(chair->GetSemiGlobalFile(), nullptr);
  std::string semi;
  chair->GetSemiGlobalFile()->GetPath(semi);
  EXPECT_NE(semi.find("Seats"), std::string::npos);

  EXPECT_EQ(services.animLoadedFrom, folder.GetGlobalFile());
  EXPECT_NE(folder.GetGlobalFile(), nullptr);
  // The services keep the last report, so this also says that the tuning import is the last step
  // Init reports.
  EXPECT_EQ(services.progressCode, TypeCode("ocns"));
  EXPECT_EQ(services.progressText, "Importing Tuning.txt");
  EXPECT_NE(folder.GetDebugLog().find("init\t"), std::string::npos);
  EXPECT_NE(folder.GetDebugLog().find("     defn load\t     "), std::string::npos);
  EXPECT_EQ(folder.GetTimings().size(), 15u);

  // Adding a file already loaded adds nothing; a file elsewhere is ignored.
  EXPECT_TRUE(folder.AddObjectFile(root + "GameData/Objects/Chairs.iff"));
  EXPECT_EQ(folder.GetDefinitionCount(), 3);
  // False tells a file outside the folders the catalogue reads from one that is already loaded,
  // for which the answer is true although nothing is added.
  EXPECT_FALSE(folder.AddObjectFile(root + "Elsewhere/Chairs.iff"));
}

TEST_F(ObjectFolderTest, AddingALoadedFileAgainTakesOnlyItsNewRecords) {
  ObjectFolder folder;
  folder.Init(root);
  // The record is put into the very file the catalogue holds open, not into a second opening of
  // it, so that adding the path again finds the new record there.
  iResFile* big = folder.FindByGUID(kBigGuid)->GetOwnFile();
  ASSERT_TRUE(big->IsWritable());
  ObjectDefinitionRecord added = MakeRecord(0x5000);
  // Id 131 stands beside the 130 already in the file, and the 216 bytes are a whole definition
  // record.
  ASSERT_EQ(folder.GetSource(big)->PutResource(TypeCode("OBJD"), 131, "Big two",
                                               std::vector<uint8_t>(added.Data(), added.Data() + 216)),
            0);
  // Record 130 is a definition already and is passed over; 131 is new and is taken, which brings
  // the count from 3 to 4.
  EXPECT_TRUE(folder.AddObjectFile(root + "GameData/Objects/Deep/Big.iff"));
  EXPECT_EQ(folder.GetDefinitionCount(), 4);
  ASSERT_NE(folder.FindByGUID(0x5000), nullptr);
  // The new definition shares the opened file with the old one; a second opening would leave two
  // views of one file, each able to change without the other.
  EXPECT_EQ(folder.FindByGUID(0x5000)->GetOwnFile(), big);
  // Once every record is a definition, adding the file again changes nothing.
  EXPECT_TRUE(folder.AddObjectFile(root + "GameData/Objects/Deep/Big.iff"));
  EXPECT_EQ(folder.GetDefinitionCount(), 4);
}

TEST_F(ObjectFolderTest, AReloadedDefinitionKeepsOneSetOfTypeAttributes) {
  ObjectFolder folder;
  folder.Init(root);
  // Unloading and adding again makes a second definition of the same GUID. Attributes left over
  // from the first would give the type two sets, and loading a lot could fill the one that nobody
  // reads.
  ASSERT_TRUE(folder.UnloadDefinition(folder.FindByGUID(kChairGuid)));
  ASSERT_TRUE(folder.AddObjectFile(root + "GameData/Objects/Chairs.iff"));
  ObjectDefinition* chair = folder.FindByGUID(kChairGuid);
  ASSERT_NE(chair, nullptr);
  ASSERT_EQ(folder.GetTypeAttributeCount(*chair), 3);
  folder.GetTypeAttributes(*chair)[1] = 7;
  MemResFile lot;
  // The 7 is saved, wiped and loaded again. It comes back only if saving, loading and
  // GetTypeAttributes all work on the same set.
  ASSERT_EQ(folder.SaveTypeAttributes(lot), 0);
  folder.GetTypeAttributes(*chair)[1] = 0;
  ASSERT_EQ(folder.LoadTypeAttributes(lot), 0);
  EXPECT_EQ(folder.GetTypeAttributes(*chair)[1], 7);
}

TEST_F(ObjectFolderTest, SkipFlagOffLoadsMarkedRecords) {
  ObjectFolder folder;
  // The second argument 0 turns off the skipping of marked records, which is on when the argument
  // is left out.
  folder.Init(root, 0);
  EXPECT_NE(folder.FindByGUID(0x3000), nullptr);
}

TEST_F(ObjectFolderTest, DefinitionTablesAndFunctionEntries) {
  RecordingServices services;
  ObjectFolder folder;
  folder.SetServices(&services);
  folder.Init(root);
  ObjectDefinition* chair = folder.FindByGUID(kChairGuid);
  ASSERT_NE(chair, nullptr);
  const ObjFnTable& fn = chair->GetFunctionTable();
  // Entries 0 and 1 were set in the record by SetUp, so finding them at the same places shows that
  // the record's order is kept in the table.
  ASSERT_EQ(fn.Entries().size(), 30u);  // no 'OBJf': built from the record
  EXPECT_EQ(fn.GetTreeId(0), 4096);
  EXPECT_EQ(fn.GetTreeId(1), 4097);
  // Tree 4096 is of version 3, so the signature is 3 * 65536 + 3 = 196611. A type table saves it,
  // and a later load compares it to see whether the object's trees have changed.
  EXPECT_EQ(chair->GetInitSignature(), 3u * 65536 + 3);  // the tree's version twice
  EXPECT_EQ(chair->GetMainSignature(), 0u);              // tree 4097 is missing
  ASSERT_NE(chair->GetBehavior(), nullptr);
  EXPECT_EQ(chair->GetBehavior()->GetTreeName(4096), "T");
  EXPECT_TRUE(chair->HasTreeTable());
  // The chair's file holds no catalogue texts, so the name is its label with a star before it. A
  // missing type is later known by this same form, as in "*Table".
  EXPECT_EQ(chair->GetCatalogName(), "*Chair");
  EXPECT_EQ(folder.GetTypeAttributeCount(*chair), 3);
  EXPECT_NE(folder.GetTypeAttributes(*chair), nullptr);
  ObjectDefinition* table = folder.FindByGUID(kTableGuid);
  EXPECT_EQ(folder.GetTypeAttributeCount(*table), 0);
  // A type without attributes gives null and not an empty array, so callers check the count or the
  // pointer before they index.
  EXPECT_EQ(folder.GetTypeAttributes(*table), nullptr);
  EXPECT_FALSE(table->HasTreeTable());
  EXPECT_EQ(chair->GetBodyStrings(), nullptr);  // not a person
}

// Both records name tree 4096 for entry 0. Were a damaged table answered from the record too, the
// damage would be hidden and the object would run on entries its own table may have replaced.
TEST(ObjectFolderFunctionTableTest, OnlyAMissingTableFallsBackToTheRecord) {
  tova_test::ScratchDir dir;
  auto record = [](uint32_t guid) {
    auto r = MakeRecord(guid);
    r.SetFunctionEntry(0, 4096);
    return r;
  };
  // 'OBJf' 128 is cut short; 129 has none.
  WriteIff(dir / "GameData/Objects/A.iff", {Objd(128, "Damaged", record(0x5000)), Objd(129, "Plain", record(0x5001)),
                                            {TypeCode("OBJf"), 128, "", {0, 0, 0}}});
  ObjectFolder folder;
  folder.Init(dir.Path().string() + "/");
  ASSERT_NE(folder.FindByGUID(0x5000), nullptr);
  EXPECT_TRUE(folder.FindByGUID(0x5000)->GetFunctionTable().Entries().empty());
  const ObjFnTable& plain = folder.FindByGUID(0x5001)->GetFunctionTable();
  ASSERT_EQ(plain.Entries().size(), 30u);
  EXPECT_EQ(plain.GetTreeId(0), 4096);
}

TEST_F(ObjectFolderTest, TuningFileIsImportedAtStartUp) {
  tova_test::WriteBytes(dir / "GameData/Tuning.txt", "x\tVersion 2\r\nChairs.iff\tads:12345\r\n\r\nChairs\t4096:c\r\n0\t1\r\n");
  ObjectFolder folder;
  folder.Init(root);
  EXPECT_NE(folder.GetDebugLog().find("Could not find object with guid. (line 1, col 1"), std::string::npos);
  // The second block names the file without its extension.
  EXPECT_NE(folder.GetDebugLog().find("Constants of given id do not exist. (line 3, col 1"), std::string::npos);
}

TEST_F(ObjectFolderTest, TypeTableRoundTripAtVersionsFortySixAndFortySeven) {
  RecordingServices services;
  ObjectFolder folder;
  folder.SetServices(&services);
  folder.Init(root);
  ObjectDefinition* chair = folder.FindByGUID(kChairGuid);
  ObjectDefinition* table = folder.FindByGUID(kTableGuid);
  // SaveTypeTable takes the types that are in use. The chair and the table are referenced and get
  // indexes above 0, while Big, which nothing refers to, keeps 0.
  folder.AddRef(chair);
  folder.AddRef(table);
  MemResFile lot;
  ASSERT_EQ(folder.SaveTypeTable(lot), 0);
  EXPECT_GT(chair->GetSaveIndex(), 0);
  EXPECT_GT(table->GetSaveIndex(), 0);
  EXPECT_EQ(folder.FindByGUID(kBigGuid)->GetSaveIndex(), 0);

  // References written at version 47 are indexes; at 46 they are GUIDs.
  for (int32_t version : {46, 47}) {
    std::vector<uint8_t> buffer(64);
    ReconStream w;
    w.InitBuffer(buffer.data(), static_cast<int32_t>(buffer.size()), ReconStream::kWrite, false);
    DefinitionRef ref{chair, nullptr};
    folder.TransferDefinitionRef(ref, w, version, true);
    // An empty reference is written behind the chair's, so that reading the two in turn also shows
    // that each takes up exactly its own bytes.
    DefinitionRef none{};
    folder.TransferDefinitionRef(none, w, version, true);
    // Two references of 4 bytes each make 8 when they are GUIDs; two of 2 bytes each make 4 when
    // they are indexes.
    EXPECT_EQ(w.GetPosition(), version == 46 ? 8 : 4);
    ReconStream r;
    // The reader is given just the bytes that were written, so a transfer that read more than it
    // wrote would run off the end and not into the zeros behind.
    r.InitBuffer(buffer.data(), w.GetPosition(), ReconStream::kRead, false);
    DefinitionRef back{};
    folder.TransferDefinitionRef(back, r, version, true);
    EXPECT_EQ(back.definition, chair) << version;
    // The variable still holds the chair from the read before, so this also checks that reading an
    // empty reference clears what was there.
    folder.TransferDefinitionRef(back, r, version, true);
    EXPECT_EQ(back.definition, nullptr) << version;  // index 0 or GUID 0 name nothing
    EXPECT_EQ(back.missing, nullptr);
  }

  // Another catalogue that lacks the table reads the table as missing.
  ObjectFolder other;
  other.SetServices(&services);
  tova_test::ScratchDir otherRoot;
  auto otherChair = MakeRecord(kChairGuid);
  otherChair.SetFunctionEntry(0, 4096);
  // The same tree at version 4 gives 4 * 65536 + 4, while the lot was saved with 3 * 65536 + 3.
  // The difference is what marks the chair as changed further down.
  WriteIff(otherRoot / "GameData/Objects/Chairs.iff", {Objd(128, "Chair", otherChair), Tree(4096, 4)});
  WriteIff(otherRoot / "GameData/Global/Global.iff", tova_test::GlobalFileTrees(), tova_test::GlobalFileTables());
  other.Init(otherRoot.Path().string() + "/");
  ASSERT_EQ(other.LoadTypeTable(lot), 0);
  ASSERT_EQ(other.GetMissingTypes().size(), 1u);
  const MissingType& missing = other.GetMissingTypes()[0];
  // The saved table carries each type's GUID, name and type, so a catalogue that lacks the type
  // can still say what the lot holds.
  EXPECT_EQ(missing.guid, kTableGuid);
  EXPECT_EQ(missing.name, "*Table");
  EXPECT_EQ(missing.type, 4);
  ObjectDefinition* loadedChair = other.FindByGUID(kChairGuid);
  // Loading takes over the indexes the lot was saved with. The references in that lot are written
  // with those numbers, so numbering the types afresh would make them point at other types.
  EXPECT_EQ(loadedChair->GetSaveIndex(), chair->GetSaveIndex());
  EXPECT_TRUE(loadedChair->IsChanged());  // its init tree's signature differs
  // The catalogue that saved the lot has the same trees still, so its signatures agree and the
  // chair is not marked.
  ASSERT_EQ(folder.LoadTypeTable(lot), 0);
  EXPECT_FALSE(chair->IsChanged());

  std::vector<uint8_t> buffer(8);
  ReconStream w;
  w.InitBuffer(buffer.data(), 8, ReconStream::kWrite, false);
  // Writes by hand what a version 47 reference is, a bare 2-byte index. The other catalogue has no
  // definition for that index and has to answer with its record of the missing type.
  int16_t index = table->GetSaveIndex();
  w.SerializeShorts(&index, 1);
  ReconStream r;
  r.InitBuffer(buffer.data(), 2, ReconStream::kRead, false);
  DefinitionRef ref{};
  other.TransferDefinitionRef(ref, r, 47, true);
  EXPECT_EQ(ref.definition, nullptr);
  ASSERT_NE(ref.missing, nullptr);
  EXPECT_EQ(ref.missing->guid, kTableGuid);
}

TEST_F(ObjectFolderTest, AMissingTypeKeepsItsReferenceWhenTheLotIsSavedAgain) {
  ObjectFolder folder;
  folder.Init(root);
  folder.AddRef(folder.FindByGUID(kChairGuid));
  folder.AddRef(folder.FindByGUID(kTableGuid));
  MemResFile lot;
  ASSERT_EQ(folder.SaveTypeTable(lot), 0);

  // A catalogue without the table but with a lamp loads the lot, then saves
  // it again with the chair and the lamp in use.
  constexpr uint32_t kLampGuid = 0x5000;
  tova_test::ScratchDir otherRoot;
  // The lamp is a type the lot has not met, so it needs a new index at the next save. If it were
  // given the one the missing table holds, each saved reference to the table would turn into a
  // lamp.
  WriteIff(otherRoot / "GameData/Objects/Chairs.iff",
           {Objd(128, "Chair", MakeRecord(kChairGuid)), Objd(129, "Lamp", MakeRecord(kLampGuid))});
  WriteIff(otherRoot / "GameData/Global/Global.iff", tova_test::GlobalFileTrees(), tova_test::GlobalFileTables());
  ObjectFolder other;
  other.Init(otherRoot.Path().string() + "/");
  ASSERT_EQ(other.LoadTypeTable(lot), 0);
  ASSERT_EQ(other.GetMissingTypes().size(), 1u);
  // Points into the catalogue's own list of missing types. It is written out below before
  // LoadTypeTable is called again, and is not used after that.
  DefinitionRef table{nullptr, &other.GetMissingTypes()[0]};
  other.AddRef(other.FindByGUID(kChairGuid));
  other.AddRef(other.FindByGUID(kLampGuid));
  MemResFile again;
  // The table is in no way added to the save, as a missing type has no definition to refer to; its
  // entry has to be carried over from the list made by the load.
  ASSERT_EQ(other.SaveTypeTable(again), 0);
  std::vector<uint8_t> buffer(8);
  ReconStream w;
  w.InitBuffer(buffer.data(), 8, ReconStream::kWrite, false);
  other.TransferDefinitionRef(table, w, 47, true);

  // Read back, the reference still names the missing table, not the lamp.
  ASSERT_EQ(other.LoadTypeTable(again), 0);
  ReconStream r;
  r.InitBuffer(buffer.data(), w.GetPosition(), ReconStream::kRead, false);
  DefinitionRef back{};
  other.TransferDefinitionRef(back, r, 47, true);
  EXPECT_EQ(back.definition, nullptr);
  ASSERT_NE(back.missing, nullptr);
  EXPECT_EQ(back.missing->guid, kTableGuid);
  EXPECT_EQ(back.missing->name, "*Table");
}

TEST_F(ObjectFolderTest, TypeAttributesSurviveUnknownAndExcessValues) {
  ObjectFolder folder;
  folder.Init(root);
  ObjectDefinition* chair = folder.FindByGUID(kChairGuid);
  // A stream of three records: an unknown key, the chair with five values
  // (two more than it has room for), and the chair again with one.
  std::vector<uint8_t> body(256);
  ReconStream w;
  // One body is built by hand and stored at several lengths below, so that a single set of bytes
  // serves the whole stream, the shorter one and the cut one.
  w.InitBuffer(body.data(), 256, ReconStream::kWrite, false);
  // The stream begins with this flag, then the count of records. False leaves the values as plain
  // shorts, which is what lets the test cut the bytes at a known place.
  bool packed = false;
  w.SerializeBool(&packed);
  int32_t count = 3;
  w.SerializeLongs(&count, 1);
  // A record is a GUID, the number of its values and the values. The arguments are taken by copy
  // because the stream's calls want addresses they may write to, also when it is writing.
  auto record = [&](uint32_t guid, std::vector<int16_t> values) {
    int32_t n = static_cast<int32_t>(values.size());
    w.SerializeLongs(&guid, 1);
    w.SerializeLongs(&n, 1);
    w.SerializeShorts(values.data(), n);
  };
  // No definition has this GUID. Its four values have to be read past and dropped; otherwise the
  // chair's record behind them would be read from the wrong place.
  record(0x9999, {1, 2, 3, 4});
  record(kChairGuid, {5, 6, 7, 8, 9});
  std::unique_ptr<MemResFile> lot;
  auto save = [&](int32_t size) {
    lot = std::make_unique<MemResFile>();
    // A stored record opens with a 12-byte header, of which the test fills in the type code and
    // leaves the rest zero; the body follows straight after.
    std::vector<uint8_t> bytes(12, 0);
    bytes[8] = 'T';  // type code as written by the record header (little-endian)
    bytes[9] = 'A';
    bytes[10] = 'T';
    bytes[11] = 'T';
    bytes.insert(bytes.end(), body.begin(), body.begin() + size);
    lot->AddStored(TypeCode("TTAT"), 1, bytes.data(), static_cast<int32_t>(bytes.size()));
  };
  // Marks the end of the second record, 16 and 18 bytes long records lying behind the flag and the
  // count. Storing up to here leaves out the third record without building the body again.
  int32_t afterTwo = w.GetPosition();
  record(kChairGuid, {1});
  save(w.GetPosition());
  ASSERT_EQ(folder.LoadTypeAttributes(*lot), 0);
  // This pointer is kept and read again after the later loads, so those loads have to fill the
  // same array and not put a new one in its place.
  int16_t* values = folder.GetTypeAttributes(*chair);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values[0], 1);  // the last record won and zeroed the rest
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(values[2], 0);

  // The same without the last record: the excess of the second is dropped.
  count = 2;
  // Writes the flag and the new count over the head of the same body. Both take the space they
  // took before, so the records behind them are left as they were.
  ReconStream w2;
  w2.InitBuffer(body.data(), 256, ReconStream::kWrite, false);
  w2.SerializeBool(&packed);
  w2.SerializeLongs(&count, 1);
  save(afterTwo);
  ASSERT_EQ(folder.LoadTypeAttributes(*lot), 0);
  // The chair has room for three of the five values: 5, 6 and 7 are kept, 8 and 9 are dropped.
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[2], 7);

  // Written and read back through the packed stream.
  MemResFile out;
  ASSERT_EQ(folder.SaveTypeAttributes(out), 0);
  // Changed after the save, so that finding 5 again shows it was read from the record and had not
  // simply stayed in memory.
  values[0] = 0;
  ASSERT_EQ(folder.LoadTypeAttributes(out), 0);
  EXPECT_EQ(values[0], 5);

  // A truncated stream fails cleanly.
  save(afterTwo - 3);
  EXPECT_NE(folder.LoadTypeAttributes(*lot), 0);
}

TEST_F(ObjectFolderTest, CharacterFolderAndUnloading) {
  WriteIff(dir / "UserData/Characters/User00001.iff",
           PersonFile(ObjectFolder::kTemplatePersonGuid + 1), tova_test::PersonFileTables());
  ObjectFolder folder;
  folder.Init(root);
  // The character file is on disk already, but Init does not look there; characters come in when
  // their folder is set.
  EXPECT_EQ(folder.GetDefinitionCount(), 3);
  folder.SetCharacterFolder(root + "UserData/Characters/");
  ASSERT_EQ(folder.GetDefinitionCount(), 4);
  ObjectDefinition* person = folder.FindByGUID(ObjectFolder::kTemplatePersonGuid + 1);
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person->GetKind(), ObjectFolder::kCharacterFolder);
  EXPECT_TRUE(person->IsPerson());
  // Setting another folder takes out the characters of the one before, and a folder that does not
  // exist adds none, so the count falls from 4 back to 3.
  folder.SetCharacterFolder(root + "Elsewhere/");
  EXPECT_EQ(folder.GetDefinitionCount(), 3);
  EXPECT_EQ(folder.FindByGUID(ObjectFolder::kTemplatePersonGuid + 1), nullptr);

  ObjectDefinition* table = folder.FindByGUID(kTableGuid);
  EXPECT_TRUE(folder.UnloadDefinition(table));
  EXPECT_EQ(folder.FindByGUID(kTableGuid), nullptr);
  // The definition has left the catalogue by now; a pointer the catalogue does not hold is
  // answered with false.
  EXPECT_FALSE(folder.UnloadDefinition(table));
  folder.Clear();
  EXPECT_EQ(folder.GetDefinitionCount(), 0);
  EXPECT_FALSE(folder.IsLoaded());
}

TEST_F(ObjectFolderTest, MultiTileLookupsAndNeighbourMask) {
  // A 2x2 group: master, parts (0,0), (0,1), (1,0); (1,1) is missing.
  auto part = [](uint32_t guid, int16_t sub, int16_t neighbourWord = 0) {
    // Parts of one group share a master id and are told apart by the sub-index, which holds the
    // first coordinate in its high byte and the second in its low byte: 0x0001 is (0,1) and 0x0100
    // is (1,0).
    auto r = MakeRecord(guid);
    r.SetWord(ObjectDefinitionRecord::kMasterId, 7);
    r.SetWord(ObjectDefinitionRecord::kSubIndex, sub);
    r.SetWord(ObjectDefinitionRecord::kNeighbourWord, neighbourWord);
    return r;
  };
  // A sub-index of -1 marks the record that stands for the whole group and not for one of its
  // tiles.
  auto master = part(0x500, -1);
  master.SetWord(ObjectDefinitionRecord::kTreeTableId, 300);
  auto main = part(0x503, 0x0100);
  // The mark is put on (1,0) and not on the first tile, so that FindFirstPart can be seen to
  // follow the mark while FindPartByOrdinal follows the order of the tiles.
  main.SetWord(ObjectDefinitionRecord::kMainPart, 1);
  // Has a tile's sub-index and a master id that no other record here uses, so the search for its
  // master comes back empty.
  auto noMaster = MakeRecord(0x600);
  noMaster.SetWord(ObjectDefinitionRecord::kMasterId, 9);
  noMaster.SetWord(ObjectDefinitionRecord::kSubIndex, 0);
  noMaster.SetWord(ObjectDefinitionRecord::kTreeTableId, -1);
  // Belongs to no group and is therefore its own master. Taking the master's table leads back to
  // the same record, and the search has to end there with 0xFFFF.
  auto ownTable = MakeRecord(0x700);
  ownTable.SetWord(ObjectDefinitionRecord::kTreeTableId, -1);
  auto noTable = MakeRecord(0x701);
  noTable.SetWord(ObjectDefinitionRecord::kTreeTableId, static_cast<int16_t>(0x8001));
  // Sits at (1,1) with -1 as its neighbour word. That word gives it a mask of -1 and also keeps it
  // from being counted as a neighbour of the other tiles.
  auto inert = part(0x504, 0x0101, -1);
  WriteIff(dir / "GameData/Objects/Group.iff",
           {Objd(200, "Master", master), Objd(201, "P00", part(0x501, 0x0000)), Objd(202, "P01", part(0x502, 0x0001)),
            Objd(203, "P10", main), Objd(204, "Lonely", noMaster), Objd(205, "Own", ownTable),
            Objd(206, "None", noTable), Objd(207, "Inert", inert)});
  RecordingServices services;
  ObjectFolder folder;
  folder.SetServices(&services);
  folder.Init(root);
  ObjectDefinition* m = folder.FindByGUID(0x500);
  ObjectDefinition* p00 = folder.FindByGUID(0x501);
  ObjectDefinition* p01 = folder.FindByGUID(0x502);
  ObjectDefinition* p10 = folder.FindByGUID(0x503);
  ASSERT_TRUE(m && p00 && p01 && p10);
  // Asked of the catalogue and then of the part itself; both ways have to lead to the same master.
  EXPECT_EQ(folder.FindMasterDefinition(*p01), m);
  EXPECT_EQ(p01->GetMasterDefinition(), m);
  EXPECT_EQ(folder.FindPart(*m, 0, 1, 0), p01);
  // The tile is the same as in the line before and the last argument alone differs, so a part has
  // to match on that as well.
  EXPECT_EQ(folder.FindPart(*m, 0, 1, 5), nullptr);
  EXPECT_EQ(folder.FindPart(*m, -1, 0, 0), nullptr);
  EXPECT_EQ(folder.FindFirstPart(*m), p10);
  EXPECT_EQ(folder.FindPartByOrdinal(*m, 0), p00);
  // Counting from 0, the tiles come as (0,0), (0,1), (1,0), which puts the main part at 2.
  EXPECT_EQ(folder.FindPartByOrdinal(*m, 2), p10);
  EXPECT_TRUE(p01->IsGroupPart());
  EXPECT_FALSE(m->IsGroupPart());
  // (0,0) has (0,1) on its right (4) and (1,0) below (8); (1,1) does not count.
  EXPECT_EQ(p00->GetNeighbourMask(), 4 | 8);
  EXPECT_EQ(folder.FindByGUID(0x504)->GetNeighbourMask(), -1);
  // Tree-table ids: 0xFFFF takes the master's; a part without master keeps
  // 0xFFFF, which names no table; 0x8001 names none either.
  EXPECT_EQ(p00->GetTreeTableId(), 0);
  ObjectDefinition* lonely = folder.FindByGUID(0x600);
  EXPECT_EQ(lonely->GetMasterDefinition(), nullptr);
  EXPECT_EQ(lonely->GetTreeTableId(), 0xFFFF);
  EXPECT_EQ(lonely->GetTreeTable(), nullptr);
  ObjectDefinition* own = folder.FindByGUID(0x700);
  EXPECT_EQ(own->GetMasterDefinition(), own);
  EXPECT_EQ(own->GetTreeTableId(), 0xFFFF);
  EXPECT_EQ(folder.FindByGUID(0x701)->GetTreeTableId(), 0);
  EXPECT_EQ(folder.FindByGUID(0x701)->GetTreeTable(), nullptr);
}

TEST_F(ObjectFolderTest, RenameWritesTheLabelOrFailsOnReadOnlyFiles) {
  ObjectFolder folder;
  folder.Init(root);
  ObjectDefinition* chair = folder.FindByGUID(kChairGuid);
  ASSERT_TRUE(chair->Rename("Armchair"));
  EXPECT_EQ(chair->GetName(), "Armchair");
  // The name could have been changed in memory alone. Emptying the catalogue and scanning again
  // reads the label from the file on disk.
  folder.Clear();
  folder.Init(root);
  EXPECT_EQ(folder.FindByGUID(kChairGuid)->GetName(), "Armchair");

  MemResFile file;
  ObjectDefinitionRecord r = MakeRecord(0x42);
  MemHandle h = NewMemHandle(216);
  std::copy(r.Data(), r.Data() + 216, GetMemHandleData(h));
  ASSERT_EQ(file.AddResource(h, TypeCode("OBJD"), 5, "Old", true), 0);
  ASSERT_EQ(file.WriteResource(h), 0);
  // Done after the record is written, as the file has to take it in first. From here on a rename
  // cannot be stored.
  file.SetWritable(false);
  // Stands outside of any catalogue, its folder being null, so the refusal has to come from the
  // file.
  ObjectDefinition d(nullptr, &file, r, "Old", 0, 5);
  EXPECT_FALSE(d.Rename("New"));
  // The name changes only together with the file's label, so a rename that fails leaves the
  // definition agreeing with its record.
  EXPECT_EQ(d.GetName(), "Old");
}

// The lot's type table ends at GUID 0: a definition catalogued with it
// would hide every type saved after it.
TEST(ObjectFolderGuidTest, GuidZeroIsRefusedAndTheTypeTableStaysWhole) {
  tova_test::ScratchDir dir;
  // The first record is cut to 8 bytes and the second is whole with a GUID of 0. Both come to GUID
  // 0, by different ways, and both have to be refused.
  WriteIff(dir / "GameData/Objects/A.iff", {Objd(128, "Short", MakeRecord(0), 8), Objd(129, "Zeroed", MakeRecord(0))});
  WriteIff(dir / "GameData/Objects/B.iff",
           {Objd(128, "Chair", MakeRecord(kChairGuid)), Objd(129, "Table", MakeRecord(kTableGuid))});
  WriteIff(dir / "GameData/Global/Global.iff", tova_test::GlobalFileTrees(), tova_test::GlobalFileTables());
  const std::string root = dir.Path().string() + "/";
  ObjectFolder folder;
  folder.Init(root);
  // Only the two records of B.iff are left. Counting before the save makes sure that no entry of
  // the type table can be taken for its end.
  ASSERT_EQ(folder.GetDefinitionCount(), 2);
  EXPECT_EQ(folder.FindByGUID(0), nullptr);
  for (const char* named : {"'OBJD' 128 (Short) : guid 0, not catalogued", "'OBJD' 129 (Zeroed) : guid 0"}) {
    const std::string& log = folder.GetDebugLog();
    const size_t at = log.find(named);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.rfind("A", at), std::string::npos);  // the file is named before the id
  }
  for (int i = 0; i < folder.GetDefinitionCount(); ++i) folder.AddRef(folder.GetDefinition(i));
  MemResFile lot;
  ASSERT_EQ(folder.SaveTypeTable(lot), 0);
  // The table is the type that would be lost if a 0 were written before it, so its index is kept
  // to compare with after the reload.
  const int16_t tableIndex = folder.FindByGUID(kTableGuid)->GetSaveIndex();
  ASSERT_GT(tableIndex, 0);

  ObjectFolder reloaded;
  reloaded.Init(root);
  ASSERT_EQ(reloaded.LoadTypeTable(lot), 0);
  EXPECT_EQ(reloaded.FindByGUID(kChairGuid)->GetSaveIndex(), folder.FindByGUID(kChairGuid)->GetSaveIndex());
  EXPECT_EQ(reloaded.FindByGUID(kTableGuid)->GetSaveIndex(), tableIndex);
  EXPECT_TRUE(reloaded.GetMissingTypes().empty());
}

// A table whose end mark comes before its last entries is reported, not
// taken as a shorter table.
TEST(ObjectFolderGuidTest, ATypeTableCutByAnEarlyEndMarkIsReported) {
  struct CutTable {
    // Writes the entries in the form the type table has: GUID, two signatures, index, type and
    // name. The 0 in the middle of the list goes out as a bare GUID, which a reader takes for the
    // end, and the table's entry follows it.
    void Reconstitute(ReconStream& s, int32_t) {
      for (uint32_t guid : {kChairGuid, 0u, kTableGuid}) {
        uint32_t signature = 0;
        int16_t index = guid == kChairGuid ? 1 : 2;
        int16_t type = 4;
        std::string name = "x";
        s.SerializeLongs(&guid, 1);
        if (guid == 0) continue;
        s.SerializeLongs(&signature, 1);
        s.SerializeLongs(&signature, 1);
        s.SerializeShorts(&index, 1);
        s.SerializeShorts(&type, 1);
        s.SerializeString(name);
      }
      // The true end mark. The record is thus complete in length, and what gives it away is that
      // there is more to read after the first 0.
      uint32_t end = 0;
      s.SerializeLongs(&end, 1);
    }
  };
  CutTable body;
  SimpleReconObject<CutTable> record(&body, TypeCode("objt"));
  MemResFile lot;
  ASSERT_EQ(ReconObject::SaveToResFile(record, 2, lot, 0), 0);
  tova_test::ScratchDir dir;
  WriteIff(dir / "GameData/Objects/A.iff", {Objd(128, "Chair", MakeRecord(kChairGuid)),
                                            Objd(129, "Table", MakeRecord(kTableGuid))});
  ObjectFolder folder;
  folder.Init(dir.Path().string() + "/");
  EXPECT_EQ(folder.LoadTypeTable(lot), kResBadData);
  EXPECT_EQ(folder.FindByGUID(kChairGuid)->GetSaveIndex(), 1);  // what came before the mark is kept
}

TEST_F(ObjectFolderTest, CopyWithFreshGuidsKeepsTheOldGuidAndNamesTheCopy) {
  ObjectFolder folder;
  folder.Init(root);
  MemResFile source;
  // The source uses the GUID of a chair the catalogue holds already, the case for which a copy
  // needs a GUID of its own.
  ObjectDefinitionRecord r = MakeRecord(kChairGuid);
  MemHandle h = NewMemHandle(216);
  std::copy(r.Data(), r.Data() + 216, GetMemHandleData(h));
  ASSERT_EQ(source.AddResource(h, TypeCode("OBJD"), 128, "Chair", true), 0);
  // AddResource takes the handle in and WriteResource stores its bytes; the handle has to be
  // filled before both.
  ASSERT_EQ(source.WriteResource(h), 0);
  StringSet strings;
  strings.SetString(1, "Catalogue name");
  ASSERT_EQ(strings.SaveTo(&source, 128), 0);
  StringSet ctss;
  ctss.SetString(1, "Seat");
  ctss.SetSource(&source, 2000, TypeCode("CTSS"), false, 0);
  ASSERT_EQ(ctss.Save(), 0);

  MemResFile target;
  std::string prefix = "My ";
  // The third argument is left null here. The prefix goes before the labels of the definitions, so
  // "Chair" becomes "My Chair".
  ASSERT_EQ(folder.CopyWithFreshGuids(source, target, nullptr, &prefix), 0);
  MemHandle copy = target.GetResource(TypeCode("OBJD"), 128, nullptr);
  ASSERT_NE(copy, nullptr);
  ObjectDefinitionRecord c(GetMemHandleData(copy), GetMemHandleSize(copy));
  EXPECT_NE(c.Guid(), kChairGuid);
  EXPECT_NE(c.Guid(), 0u);
  // The catalogue does not have to know the copy for this: the new GUID has to be one that none of
  // its definitions uses.
  EXPECT_EQ(folder.FindByGUID(c.Guid()), nullptr);
  // The old GUID is kept inside the copied record, so the copy can still be traced to the object
  // it was made from.
  EXPECT_EQ(c.Long(ObjectDefinitionRecord::kOriginalGuid), kChairGuid);
  std::string label;
  target.GetLabel(copy, label);
  EXPECT_EQ(label, "My Chair");
  StringSet copied;
  copied.SetSource(&target, 2000, TypeCode("CTSS"), false, 0);
  ASSERT_EQ(copied.Load(false, true), 0);
  EXPECT_STREQ(copied.GetString(1), "Seat");
  // Records other than the definitions come over under their old ids. The copied definition goes
  // on naming them by those ids, so renumbering would break it.
  EXPECT_NE(target.GetResource(TypeCode("STR#"), 128, nullptr), nullptr);

  // The set stands for GUIDs given out but not yet in the catalogue. Each draw has to keep clear
  // of it, or two objects copied in one go could end up with the same GUID.
  std::set<uint32_t> taken;
  for (int i = 0; i < 50; ++i) {
    uint32_t g = folder.DrawFreshGuid(taken);
    EXPECT_FALSE(taken.count(g));
    EXPECT_NE(g, 0u);
    taken.insert(g);
  }
}

TEST_F(ObjectFolderTest, CopyWithFreshGuidsKeepsEveryVariant) {
  ObjectFolder folder;
  folder.Init(root);
  MemResFile source;
  auto add = [&](ResType type, ResId id, const std::string& label, int variant, const std::string& bytes,
                 bool native) {
    // The lambda returns nothing because an ASSERT needs a void function, and a failed one leaves
    // the lambda alone and not the test around it.
    MemHandle h = NewMemHandle(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), GetMemHandleData(h));
    ASSERT_EQ(source.AddResourceVariant(h, type, id, label, variant, native), 0);
    ASSERT_EQ(source.WriteResource(h), 0);
  };
  // Two records share type and id and differ in variant, label, bytes and native mark. A copy that
  // looked records up by type and id alone would carry one of them and lose the other.
  add(TypeCode("TEXT"), 300, "default", 0, "plain", true);
  add(TypeCode("TEXT"), 300, "french", 3, "en francais", false);
  // These bytes are not written as a string table, though the type is one that holds texts. They
  // have to arrive as they are, which they would not if the copy read the table and wrote it out
  // anew.
  add(TypeCode("CTSS"), 2000, "accented", 5, "raw table bytes", true);

  MemResFile target;
  ASSERT_EQ(folder.CopyWithFreshGuids(source, target, nullptr, nullptr), 0);
  EXPECT_EQ(target.CountResources(TypeCode("TEXT")), 2);
  struct Expect {
    ResType type;
    int variant;
    const char* label;
    const char* bytes;
    bool native;
  };
  const Expect expected[] = {{TypeCode("TEXT"), 0, "default", "plain", true},
                             {TypeCode("TEXT"), 3, "french", "en francais", false},
                             {TypeCode("CTSS"), 5, "accented", "raw table bytes", true}};
  for (const Expect& e : expected) {
    const ResId id = e.type == TypeCode("TEXT") ? 300 : 2000;
    MemHandle h = target.GetResourceVariant(e.type, id, e.variant, nullptr);
    ASSERT_NE(h, nullptr) << e.label;
    // The handle's own variant is compared too, since a lookup that fell back on another variant
    // would still give a handle.
    EXPECT_EQ(target.GetVariant(h), e.variant) << e.label;
    std::string label;
    target.GetLabel(h, label);
    EXPECT_EQ(label, e.label);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetMemHandleData(h)), GetMemHandleSize(h)), e.bytes);
    EXPECT_EQ(target.IsNative(h), e.native) << e.label;
  }
}

TEST_F(ObjectFolderTest, CareersLoadAtStartUp) {
  tova::CareerList written;
  cCareer c;
  c.id = 3;
  c.name = "Science";
  c.levels.resize(2);
  written.Careers().push_back(c);
  {
    // The careers file is written next to what SetUp laid out and before Init, which reads it as
    // part of the start-up.
    std::filesystem::create_directories(dir / "GameData");
    IFFResFile2 file;
    ASSERT_EQ(file.Create((dir / "GameData/Careers.iff").string()), 0);
    ASSERT_EQ(file.Open((dir / "GameData/Careers.iff").string()), 0);
    ASSERT_TRUE(WriteCareersTo(file, written));
    // The writer is closed before the catalogue opens the same path, so Init finds the finished
    // file.
    file.Close();
  }
  ObjectFolder folder;
  folder.Init(root);
  ASSERT_NE(CareerList::Instance().FindCareer(3), nullptr);
  EXPECT_EQ(CareerList::Instance().FindCareer(3)->levels.size(), 2u);
  folder.Clear();
  // The career list belongs to the process and not to the folder. Clear has to empty it, or the
  // careers of this install would still be there for the next catalogue loaded.
  EXPECT_EQ(CareerList::Instance().FindCareer(3), nullptr);
}

}  // namespace
}  // namespace tova

namespace tova {
namespace {

TEST(ParseGlobName, LengthByteOrCString) {
  // "Seats" is given both ways, as the length 5 with five letters and as letters ended by a zero,
  // and has to come out the same. The names that are refused give an empty name, just as empty
  // data does.
  const struct {
    std::vector<uint8_t> bytes;
    const char* name;
  } cases[] = {
      {{5, 'S', 'e', 'a', 't', 's'}, "Seats"},
      {{'S', 'e', 'a', 't', 's', 0}, "Seats"},
      {{200, 'S', 'e'}, "Se"},  // a length past the data is cut to it
      {{0}, ""},
      {{}, ""},
      // A name that would reach out of the global folder, or holds a
      // control byte, names no file.
      {{'.', '.', '/', 'x', 0}, ""},
      {{5, '.', '.', '\\', 'x', 'y'}, ""},
      {{2, '.', '.'}, ""},
      {{3, 'a', ':', 'b'}, ""},
      {{3, 'a', '\n', 'b'}, ""},
      {{3, 'a', 0x1B, 'b'}, ""},
  };
  for (const auto& c : cases) {
    // For the case of no bytes the size is 0 and the pointer may be null, so the length has to be
    // checked before the first byte is read.
    EXPECT_EQ(ParseGlobName(c.bytes.data(), static_cast<int32_t>(c.bytes.size())), c.name);
  }
}

}  // namespace
}  // namespace tova

namespace tova {
namespace {

// Hears each broadcast for as long as it lives; making one is all a test does to listen. Where it
// is made therefore decides what it hears, and `heard` keeps the commands in the order they came.
class Listener : public Commander {
 public:
  int16_t DoCommand(int32_t command, intptr_t argument) override {
    // Narrowed to 16 bits to have the type of the command constants, so that the pairs compare
    // directly.
    heard.emplace_back(static_cast<int16_t>(command), argument);
    return 0;
  }
  std::vector<std::pair<int16_t, intptr_t>> heard;
};

TEST_F(ObjectFolderTest, RemovalsAreToldAlsoBeforeTheCatalogueIsLoaded) {
  WriteIff(dir / "UserData/Characters/User00001.iff",
           PersonFile(ObjectFolder::kTemplatePersonGuid + 1), tova_test::PersonFileTables());
  ObjectFolder folder;
  folder.SetCharacterFolder(root + "UserData/Characters/");
  ASSERT_FALSE(folder.IsLoaded());
  ASSERT_NE(folder.FindByGUID(ObjectFolder::kTemplatePersonGuid + 1), nullptr);
  // Made after the first folder was read, so the two entries it ends up with both come from the
  // change of folder.
  Listener listener;
  folder.SetCharacterFolder(root + "Elsewhere/");
  ASSERT_EQ(listener.heard.size(), 2u);
  // The removal is told first, and by GUID, so a listener can let go of the definition before it
  // hears that the catalogue has changed.
  EXPECT_EQ(listener.heard[0],
            std::make_pair(kCommandDefinitionRemoving, static_cast<intptr_t>(ObjectFolder::kTemplatePersonGuid + 1)));
  EXPECT_EQ(listener.heard[1].first, kCommandCatalogueChanged);
}

TEST_F(ObjectFolderTest, BroadcastsChangesAndForgetsOnCommands) {
  RecordingServices services;
  ObjectFolder folder;
  folder.SetServices(&services);
  Listener listener;
  folder.Init(root);
  ASSERT_FALSE(listener.heard.empty());
  EXPECT_EQ(listener.heard.back().first, kCommandCatalogueChanged);

  ObjectDefinition* chair = folder.FindByGUID(kChairGuid);
  // Drops what Init broadcast, so that the counts that follow belong to one action each.
  listener.heard.clear();
  ASSERT_TRUE(chair->Rename("Stool"));
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0], std::make_pair(kCommandDefinitionRenamed, static_cast<intptr_t>(kChairGuid)));

  // 258 with the chair's behaviour gives its tree table back.
  ASSERT_TRUE(chair->HasTreeTable());
  EXPECT_TRUE(chair->HoldsTreeTable());
  // The argument says whose trees changed. The chair compares it with its own behaviour, so it has
  // to be that pointer and not the GUID the other commands carry.
  Broadcast(kCommandTreesChanged, reinterpret_cast<intptr_t>(chair->GetBehavior()));
  EXPECT_FALSE(chair->HoldsTreeTable());
  // 129 with its file makes it compute its signatures again.
  uint32_t signature = chair->GetInitSignature();
  Broadcast(kCommandFileChanged, reinterpret_cast<intptr_t>(chair->GetOwnFile()));
  // Nothing in the file was changed, so working the signature out again has to give the value it
  // had.
  EXPECT_EQ(chair->GetInitSignature(), signature);

  listener.heard.clear();
  ObjectDefinition* table = folder.FindByGUID(kTableGuid);
  ASSERT_TRUE(folder.UnloadDefinition(table));
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[0], std::make_pair(kCommandDefinitionRemoving, static_cast<intptr_t>(kTableGuid)));
  EXPECT_EQ(listener.heard[1].first, kCommandCatalogueChanged);
}

}  // namespace
}  // namespace tova

namespace tova {
namespace {

TEST(ObjectFolderTuning, OverridesReachTheBehavioursAndSaveWritesThem) {
  tova_test::ScratchDir dir;
  std::vector<uint8_t> bcon = {0x02, 0x80, 10, 0, 20, 0};  // tunable, two values
  auto chair = MakeRecord(kChairGuid);
  WriteIff(dir / "GameData/Objects/Chairs.iff",
           {Objd(128, "Chair", chair), tova_test::ResourceItem{TypeCode("BCON"), 4096, "Tuning", bcon}});
  // The block names the file, the table 4096 and its label, and then sets the value at index 1 to
  // 99.
  tova_test::WriteBytes(dir / "GameData/Tuning.txt", "x\tVersion 2\nChairs.iff\t4096:Tuning\n1\t99\n");
  ObjectFolder folder;
  folder.Init(dir.Path().string() + "/");
  EXPECT_EQ(folder.GetTuningReport(), "");
  Behavior* behavior = folder.FindByGUID(kChairGuid)->GetBehavior();
  // True asks for the constants with the tuning laid over them, false for those the file stores.
  // The import leaves the stored ones alone, so index 1 reads 99 one way and 20 the other.
  ConstantsView tuned = behavior->GetConstants(4096, true);
  ASSERT_TRUE(tuned);
  EXPECT_EQ(tuned.At(1), 99);
  EXPECT_EQ(behavior->GetConstants(4096, false).At(1), 20);

  std::string report;
  // Turns the overrides into stored values by writing them into the object file; the report has
  // one line for the one table written.
  folder.SaveTuning(report);
  EXPECT_EQ(report, "Wrote constants Chairs.iff, id 4096\n");
  folder.Clear();
  // The tuning file now holds no values, so the 99 read after the next Init can have come only
  // from the object file.
  tova_test::WriteBytes(dir / "GameData/Tuning.txt", "x\tVersion 2\n");
  folder.Init(dir.Path().string() + "/");
  EXPECT_EQ(folder.FindByGUID(kChairGuid)->GetBehavior()->GetConstants(4096, false).At(1), 99);
}

TEST(ObjectFolderTuning, ImportingAgainLeavesTheStoredTablesInPlace) {
  tova_test::ScratchDir dir;
  std::vector<uint8_t> bcon = {0x02, 0x80, 10, 0, 20, 0};  // tunable, two values
  WriteIff(dir / "GameData/Objects/Chairs.iff",
           {Objd(128, "Chair", MakeRecord(kChairGuid)), tova_test::ResourceItem{TypeCode("BCON"), 4096, "Tuning", bcon}});
  tova_test::WriteBytes(dir / "GameData/Tuning.txt", "x\tVersion 2\nChairs.iff\t4096:Tuning\n1\t99\n");
  ObjectFolder folder;
  folder.Init(dir.Path().string() + "/");
  Behavior* behavior = folder.FindByGUID(kChairGuid)->GetBehavior();
  // Held across the second import on purpose. If the import loaded the stored table afresh and let
  // the old one go, this view would be left pointing at memory no longer its own.
  ConstantsView stored = behavior->GetConstants(4096, false);
  ASSERT_TRUE(stored);
  // The import reads the stored table to check it; what the behaviours
  // already hold of it stays valid.
  std::string report;
  // Init has imported the file once already; this is the second time, with a behaviour holding the
  // stored table.
  ASSERT_EQ(folder.ImportTuning(report), 0);
  EXPECT_EQ(report, "");
  EXPECT_EQ(stored.At(0), 10);
  EXPECT_EQ(stored.At(1), 20);
  EXPECT_EQ(behavior->GetConstants(4096, true).At(1), 99);
}

}  // namespace
}  // namespace tova

namespace tova {
namespace {

TEST_F(ObjectFolderTest, DownloadFoldersDrawGroupsAndOtherExtensions) {
  DrawGroup group;
  group.images.push_back(DrawGroupImage{0xFF, 1, {DrawGroupSprite{100, 0, 1, 2, 0, 0, 0, 0}}});
  auto gift = MakeRecord(0x800);
  gift.SetWord(ObjectDefinitionRecord::kFirstDrawGroup, 200);
  // Counts two groups from 200, so 200 and 201, while the file holds just the first. Index 0 gives
  // a group, 1 a group that is not there, and 2 lies past the count; the last two both give null.
  gift.SetWord(ObjectDefinitionRecord::kDrawGroupCount, 2);
  WriteIff(dir / "Downloads/Pack1/Gift.iff",
           {Objd(128, "Gift", gift), tova_test::ResourceItem{TypeCode("DGRP"), 200, "Gift", group.Serialize()}});
  WriteIff(dir / "Downloads/Pack1/Gift2.iff", {Objd(128, "Gift 2", MakeRecord(0x801))});
  WriteIff(dir / "Downloads/Pack2/Other.iff", {Objd(128, "Other", MakeRecord(0x802))});
  // Only ".iff" names count: a second dot makes the extension ".a.iff".
  WriteIff(dir / "Downloads/Pack2/Skip.a.iff", {Objd(128, "Skip", MakeRecord(0x803))});
  ObjectFolder folder;
  folder.Init(root);
  ObjectDefinition* g = folder.FindByGUID(0x800);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetKind(), ObjectFolder::kDownloadsFolder);
  EXPECT_EQ(folder.FindByGUID(0x803), nullptr);
  std::vector<std::string> folders;
  folder.GetObjectDirectories(folders);
  // Pack1 holds two object files and is listed once: the list is of folders and not of files.
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_NE(folders[0].find("Pack1"), std::string::npos);
  EXPECT_NE(folders[1].find("Pack2"), std::string::npos);

  const DrawGroup* first = g->GetDrawGroup(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->FindImage(3, 1), nullptr);
  EXPECT_EQ(first->FindImage(3, 1)->sprites[0].spriteId, 100);
  EXPECT_EQ(g->GetDrawGroup(1), nullptr);  // group 201 is missing
  EXPECT_EQ(g->GetDrawGroup(2), nullptr);
  // Takes a reference of its own, so the definition outlives the catalogue's unloading and can
  // still be called afterwards.
  g->AddRef();
  folder.Unload();
  EXPECT_NE(folder.GetDebugLog().find("Object unload time: "), std::string::npos);
  // The test's reference is the last one by now, so giving it back brings the count to 0; `g` is
  // not used after this.
  EXPECT_EQ(g->Release(), 0);
}

}  // namespace
}  // namespace tova

namespace tova {
namespace {

TEST_F(ObjectFolderTest, BehaviourReferencesTravelAsTheirDefinitions) {
  ObjectFolder folder;
  folder.Init(root);
  ObjectDefinition* chair = folder.FindByGUID(kChairGuid);
  folder.AddRef(chair);
  MemResFile lot;
  // The index a reference is written with at the later version is given out here, so the table has
  // to be saved before the reference is.
  ASSERT_EQ(folder.SaveTypeTable(lot), 0);
  for (int32_t version : {46, 62}) {
    std::vector<uint8_t> buffer(16);
    ReconStream w;
    w.InitBuffer(buffer.data(), 16, ReconStream::kWrite, false);
    // A copy, because the transfer takes its reference by address and may write to it. What goes
    // into the stream is the definition the behaviour belongs to, by GUID at version 46 and by
    // index at 62.
    Behavior* ref = chair->GetBehavior();
    folder.TransferBehaviorRef(ref, w, version, true);
    ReconStream r;
    r.InitBuffer(buffer.data(), w.GetPosition(), ReconStream::kRead, false);
    Behavior* back = nullptr;
    folder.TransferBehaviorRef(back, r, version, true);
    EXPECT_EQ(back, chair->GetBehavior()) << version;
  }
}

// The tables the game reads from the global file by their ids: each one
// taken out is damage of the global file, so no lot runs on an empty table,
// and a file holding none of them (nor the trees the game runs from it by
// their names) is told for every one.
TEST(GlobalTables, OneTakenOutOfTheOthersIsDamageOfTheGlobalFile) {
  tova_test::ScratchDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string root = dir.Path().string() + "/";
  const std::filesystem::path global = dir / "GameData/Global/Global.iff";
  const auto tables = tova_test::GlobalFileTables();
  WriteIff(global, tova_test::GlobalFileTrees(), tables);
  {
    ObjectFolder folder;
    folder.Init(root);
    // Looks for the global file's name and not for an empty text, as this root also lacks other
    // files that the load problems may tell of.
    EXPECT_EQ(folder.GetLoadProblems().find("Global.iff"), std::string::npos) << folder.GetLoadProblems();
    EXPECT_FALSE(folder.IsGlobalFileDamaged());
  }
  const std::string told = ": the game reads 'STR#' 505 (house rating curves), which the file does not hold\n";
  {
    // Each case removes the file and writes it anew from the full set, so what one case took out
    // is there again in the next.
    std::filesystem::remove(global);
    auto without505 = tables;
    std::erase_if(without505, [](const auto& t) { return t.first == 505; });
    WriteIff(global, tova_test::GlobalFileTrees(), without505);
    ObjectFolder folder;
    folder.Init(root);
    const std::string& problems = folder.GetLoadProblems();
    const size_t at = problems.find(told);
    ASSERT_NE(at, std::string::npos) << problems;
    // The line was found by its words; searching back from there for the path checks that the
    // damage is told of the global file.
    EXPECT_NE(problems.rfind("GameData/Global/Global.iff", at), std::string::npos) << problems;
    // Table 501 is still in the file, so it must not be named: one missing table is told for
    // itself and does not condemn the others.
    EXPECT_EQ(problems.find("'STR#' 501"), std::string::npos) << problems;
    EXPECT_TRUE(folder.IsGlobalFileDamaged());
  }
  // A tuning table taken out: the program's defaults would play in place
  // of the designers' values.
  {
    std::filesystem::remove(global);
    auto trees = tova_test::GlobalFileTrees();
    // The list of trees also carries the tables of constants, so a constants table is taken out of
    // it by type and id.
    std::erase_if(trees, [](const auto& item) { return item.type == TypeCode("FCNS") && item.id == 6; });
    WriteIff(global, trees, tables);
    ObjectFolder folder;
    folder.Init(root);
    const std::string& problems = folder.GetLoadProblems();
    EXPECT_NE(problems.find("Global.iff: the game reads 'FCNS' 6 (neighbourhood constants), which the file does not hold\n"),
              std::string::npos)
        << problems;
    EXPECT_EQ(problems.find("'FCNS' 1"), std::string::npos) << problems;
    EXPECT_TRUE(folder.IsGlobalFileDamaged());
  }
  // A global file of none of them.
  std::filesystem::remove(global);
  WriteIff(global, {});
  ObjectFolder folder;
  folder.Init(root);
  const std::string& problems = folder.GetLoadProblems();
  EXPECT_NE(problems.find(told), std::string::npos) << problems;
  for (const auto& [id, texts] : tables)
    EXPECT_NE(problems.find("the game reads 'STR#' " + std::to_string(id) + " ("), std::string::npos) << id;
  for (const tova_test::ResourceItem& item : tova_test::GlobalFileTrees()) {
    // Trees are told by their label and constants tables by their id, because that is how the game
    // finds each of them, so the words to look for are chosen by the record's type.
    const std::string told = item.type == TypeCode("BHAV")
                                 ? ": the game runs the tree \"" + item.label + "\", which the file does not hold\n"
                                 : ": the game reads 'FCNS' " + std::to_string(item.id) + " (";
    EXPECT_NE(problems.find(told), std::string::npos) << problems;
  }
  EXPECT_TRUE(folder.IsGlobalFileDamaged());
}

}  // namespace
}  // namespace tova
