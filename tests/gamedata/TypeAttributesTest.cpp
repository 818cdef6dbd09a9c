// The values every object of a type shares live in the neighbourhood file:
// a save keeps them for the next session, and a record that does not read
// whole refuses the file with its reason, leaving the values and the file as
// they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/CatalogFixture.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodCatalogServices.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/RecordIO.h"
#include "gamedata/ResFileSource.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconStream.h"
#include "support/ScratchDir.h"

namespace tova {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kLampGuid = 0x5100;
constexpr uint32_t kShadeGuid = 0x5101;  // shares the lamp's values
constexpr uint32_t kPlantGuid = 0x5200;
constexpr ResType kTtat = TypeCode("TTAT");
constexpr int32_t kVersion = Neighborhood::kDefaultSaveVersion;

// A game start: a fresh catalogue and the neighbourhood read into it.
struct Session {
  // services is built on catalogue and hood on services, so the members stand in that order:
  // destruction runs backwards and takes hood first.
  ObjectFolder catalogue;
  std::unique_ptr<NeighborhoodCatalogServices> services;
  std::unique_ptr<Neighborhood> hood;
  int status = 0;
  // Points into the catalogue's live values, so writing through it is how a test plays. The guid
  // must be one that SetUp wrote, since the lookup result is dereferenced at once.
  int16_t* Values(uint32_t guid) { return catalogue.GetTypeAttributes(*catalogue.FindByGUID(guid)); }
};

class TypeAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    // The constants are one shared instance, so values left by an earlier test in the same process
    // would otherwise carry over.
    NeighborhoodConstants::Instance().Reset();
    root = dir.Path().string() + "/";
    auto lamp = tova_test::MakeRecord(kLampGuid);
    lamp.SetWord(ObjectDefinitionRecord::kTypeAttributeCount, 2);
    auto shade = tova_test::MakeRecord(kShadeGuid);
    // The shade sets no count of its own and names the lamp's guid instead, which makes both use
    // the lamp's two values.
    shade.SetLong(ObjectDefinitionRecord::kSharedAttributesGuid, kLampGuid);
    auto plant = tova_test::MakeRecord(kPlantGuid);
    plant.SetWord(ObjectDefinitionRecord::kTypeAttributeCount, 1);
    tova_test::WriteIff(dir / "GameData/Objects/Things.iff", {tova_test::Objd(128, "Lamp", lamp),
                                                              tova_test::Objd(129, "Shade", shade),
                                                              tova_test::Objd(130, "Plant", plant)});
    tova_test::WriteIff(dir / "GameData/Global/Global.iff", {});
    fs::create_directories(dir / "UserData");
    // Just the path is set. No neighbourhood file exists yet, so the first Start runs Init without
    // one and must still get 0.
    path = (dir / "UserData/Neighborhood.iff").string();
  }

  std::unique_ptr<Session> Start() {
    // On the heap, so that the catalogue keeps its address when the session is returned. status is
    // kept rather than asserted because the refusal test expects a failure.
    auto s = std::make_unique<Session>();
    s->catalogue.Init(root);
    s->services = std::make_unique<NeighborhoodCatalogServices>(s->catalogue);
    s->hood = std::make_unique<Neighborhood>(*s->services);
    s->hood->SetPath(path.c_str());
    s->status = s->hood->Init();
    return s;
  }

  // A session that played: lamp values 3 and -7, plant 42, saved.
  void PlayAndSave() {
    auto s = Start();
    ASSERT_EQ(s->status, 0);
    s->Values(kLampGuid)[0] = 3;
    s->Values(kLampGuid)[1] = -7;
    s->Values(kPlantGuid)[0] = 42;
    // The session ends with this function, so the next one has to get its values from the file.
    ASSERT_EQ(s->hood->Save(kVersion), 0);
  }

  void PutRecord(const std::vector<uint8_t>& record) {
    // Writes straight into the file, past Neighborhood, so that a test can plant a damaged record.
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), 0);
    ResFileSource source(&file);
    ASSERT_EQ(source.PutResource(kTtat, 1, "", std::vector<uint8_t>(record)), 0);
    ASSERT_EQ(file.Close(), 0);
  }

  tova_test::ScratchDir dir;
  std::string root;
  std::string path;
};

TEST_F(TypeAttributesTest, ValuesSavedWithTheNeighbourhoodComeBackNextSession) {
  PlayAndSave();
  auto next = Start();
  ASSERT_EQ(next->status, 0) << next->hood->GetLoadProblem();
  EXPECT_EQ(next->Values(kLampGuid)[0], 3);
  EXPECT_EQ(next->Values(kLampGuid)[1], -7);
  // Compares the pointers: both types have the same storage, not equal copies.
  EXPECT_EQ(next->Values(kShadeGuid), next->Values(kLampGuid));
  EXPECT_EQ(next->Values(kPlantGuid)[0], 42);
}

TEST_F(TypeAttributesTest, AFileFromBeforeTheValuesWereKeptStartsThemAtZero) {
  PlayAndSave();
  {
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), 0);
    MemHandle h = file.GetResource(kTtat, 1, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(file.DeleteResource(h), 0);
    ASSERT_EQ(file.Close(), 0);
  }
  auto next = Start();
  ASSERT_EQ(next->status, 0) << next->hood->GetLoadProblem();
  EXPECT_EQ(next->Values(kLampGuid)[0], 0);
  EXPECT_EQ(next->Values(kPlantGuid)[0], 0);
  // Losing this one record must not cost the rest of the file.
  EXPECT_FALSE(next->hood->Families().empty());
}

TEST_F(TypeAttributesTest, ARecordThatDoesNotReadWholeRefusesTheFileAndChangesNothing) {
  PlayAndSave();
  const std::string good = tova_test::ReadBytes(path);
  // Plain (unpacked) streams, so that each case says its bytes.
  auto body = [](std::vector<int32_t> longs, std::vector<int16_t> shorts, std::vector<int32_t> moreLongs = {},
                 std::vector<int16_t> moreShorts = {}) {
    // The stored form goes back and forth between 32-bit and 16-bit runs: record count, guid and
    // value count, then the values, then the next guid and count. Hence two pairs of lists,
    // written in turn.
    return WritePlain([&](ReconStream& s) {
      bool packed = false;
      s.SerializeBool(&packed);
      for (auto* part : {&longs, &moreLongs}) {
        if (!part->empty()) s.SerializeLongs(part->data(), static_cast<int32_t>(part->size()));
        auto& shortsOf = part == &longs ? shorts : moreShorts;
        if (!shortsOf.empty()) s.SerializeShorts(shortsOf.data(), static_cast<int32_t>(shortsOf.size()));
      }
    });
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
  };
  // The cut-short case says 2 records, gives the lamp 9 and 9, then claims 5 plant values and
  // supplies 1. The newer record has a well-formed empty body, so its version 1 alone must cause
  // the refusal.
  const std::vector<Case> cases = {
      {"record count beyond the bytes", tova::MakeRecord(0, kTtat, body({1000000}, {}))},
      {"value count beyond the bytes", tova::MakeRecord(0, kTtat, body({1, static_cast<int32_t>(kLampGuid), 30000}, {}))},
      // The lamp's record reads; the plant's ends early. The lamp must not
      // keep what was read before the damage.
      {"second record cut short",
       tova::MakeRecord(0, kTtat, body({2, static_cast<int32_t>(kLampGuid), 2}, {9, 9},
                                       {static_cast<int32_t>(kPlantGuid), 5}, {1}))},
      {"a newer record", tova::MakeRecord(1, kTtat, body({0}, {}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the undamaged bytes so that cases do not build on one another; damaged is read
    // after PutRecord because that call changes the file.
    tova_test::WriteBytes(path, good);
    PutRecord(c.record);
    const std::string damaged = tova_test::ReadBytes(path);
    auto next = Start();
    EXPECT_NE(next->status, 0);
    EXPECT_EQ(next->hood->GetLoadProblem(), "Its type attributes record does not read whole.");
    // 0 rather than 9, the value read before the damage, or 3, the value saved earlier.
    EXPECT_EQ(next->Values(kLampGuid)[0], 0);
    EXPECT_EQ(next->Values(kLampGuid)[1], 0);
    // Refused: the player's file is never written over.
    EXPECT_NE(next->hood->Save(kVersion), 0);
    EXPECT_EQ(tova_test::ReadBytes(path), damaged);
  }
}

}  // namespace
}  // namespace tova
