/*
 * Drives the neighbourhood class through real resource files in a scratch folder, with fake
 * services supplying the people, the simulator's figures, the live persons and the file moves, and
 * recording broadcasts. A typical test adds people to the fake, calls Init so that they become
 * neighbours, edits families or relationships in memory, saves, and then compares a second
 * neighbourhood opened on the same path. The damage tests take the saved bytes as a good copy,
 * spoil one thing in the file, and check whether the load refuses it with a reason or mends it and
 * says so. They also check that reading leaves the bytes on disk alone. People have to be in the
 * fake before Init, since that is when the catalogue is turned into neighbours.
 */
#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NeighborhoodFakes.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodRecords.h"
#include "gamedata/RecordIO.h"
#include "gamedata/ResFileSource.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "support/ScratchDir.h"

using tova::Family;
using tova::FamilyHistory;
using tova::Neighbor;
using tova::Neighborhood;
namespace fs = std::filesystem;

namespace {

// The version the tests save with. Some expected messages further down spell it out as 62, and as
// 63 for one above it, so a change of the default save version means changing those texts too.
constexpr int32_t kVersion = Neighborhood::kDefaultSaveVersion;

// googletest builds a new fixture for each test, so the folder, the fake services and the
// neighbourhood start fresh each time. Init is left to the tests, because most must first put
// people in the fake.
class NeighborhoodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    // The constants are one shared instance that outlives the fixture, so values set by an earlier
    // test would otherwise leak into this one.
    tova::NeighborhoodConstants::Instance().Reset();
    path = (dir / "Neighborhood.iff").string();
    hood.SetPath(path.c_str());
  }

  // A neighbourhood opened afresh from the same file and the same people.
  std::unique_ptr<Neighborhood> Reopen() {
    // The new neighbourhood shares the fake services with the first one, so a person added to or
    // erased from them beforehand shows up as a change in this load. The fixture's own
    // neighbourhood stays alive, and tests go on comparing against its pointers.
    auto again = std::make_unique<Neighborhood>(services);
    again->SetPath(path.c_str());
    // An ASSERT cannot be used in a function that returns a value. A failed load is therefore only
    // recorded here and the object is still handed back, which is why tests that want a failing
    // Init build their own neighbourhood.
    EXPECT_EQ(again->Init(), 0);
    return again;
  }

  // Writes plain text as the house file of a lot, enough to tell two files apart after they have
  // been moved. The lot is padded to two digits, so lot 1 is House01.iff.
  void WriteHouse(int lot, const std::string& text) {
    fs::create_directories(dir / "Houses");
    char name[32];
    std::snprintf(name, sizeof name, "House%02d.iff", lot);
    tova_test::WriteBytes(dir / "Houses" / name, text);
  }
  std::string ReadHouse(int lot) {
    char name[32];
    std::snprintf(name, sizeof name, "House%02d.iff", lot);
    return tova_test::ReadBytes(dir / "Houses" / name);
  }

  // Three people of the catalogue, loaded: ids 1, 2 and 3.
  void AdaBoAndCy() {
    services.AddPerson(0x100, "Ada");
    services.AddPerson(0x200, "Bo");
    services.AddPerson(0x300, "Cy");
    // A failed ASSERT leaves only this helper, not the test that called it. Wrapping the call in
    // ASSERT_NO_FATAL_FAILURE is what stops the test as well.
    ASSERT_EQ(hood.Init(), 0);
  }

  tova_test::ScratchDir dir;
  tova_test::FakeNeighborhoodServices services;
  std::string path;
  // Declared after the services it is given, so it is built after them and destroyed before them.
  // Moving it above them would hand it a reference to an object not yet constructed.
  Neighborhood hood{services};
};

}  // namespace

TEST_F(NeighborhoodTest, EmptyFolderGivesTheDefaultFamilyAndSavesIntoPlace) {
  ASSERT_EQ(hood.Init(), 0);
  ASSERT_EQ(hood.Families().size(), 1u);
  EXPECT_EQ(hood.Families()[0]->number, 0);
  EXPECT_STREQ(hood.Families()[0]->GetName(), "Default");
  ASSERT_EQ(services.registeredFolders.size(), 1u);
  EXPECT_EQ(services.registeredFolders[0], dir.Path().string() + "/Characters/");

  // Removing a file that does not exist is no error, so the save below starts without one whether
  // or not Init left a file behind.
  fs::remove(path);  // no neighbourhood file yet
  EXPECT_EQ(hood.Save(kVersion), 0);
  EXPECT_TRUE(fs::exists(path));
  // The save writes into NTemp.iff and puts the result in place of the real file, so a finished
  // save must leave no temporary behind.
  EXPECT_FALSE(fs::exists(dir / "NTemp.iff"));
  auto again = Reopen();
  ASSERT_EQ(again->Families().size(), 1u);
  EXPECT_STREQ(again->Families()[0]->GetName(), "Default");
}

TEST_F(NeighborhoodTest, NeighboursFamiliesAndSettingsRoundTrip) {
  services.AddPerson(0x100, "Ada");
  services.AddPerson(0x200, "Bo");
  services.AddPerson(0x300, "Cy");
  ASSERT_EQ(hood.Init(), 0);
  ASSERT_EQ(hood.GetNeighborSlotCount(), 3);
  Neighbor* ada = hood.FindNeighborByGUID(0x100);
  Neighbor* bo = hood.FindNeighborByGUID(0x200);
  ASSERT_TRUE(ada && bo);
  ada->relationships.AddArray(bo->id);
  // A relationship is built in three steps: add the array under the other's id, give it a size,
  // then set values by index. Index 0 holds the score that the tests compare after loading.
  ada->relationships.SetSize(bo->id, 2);
  ada->relationships.SetValue(bo->id, 0, 70);
  ada->personData[5] = 321;
  ada->personDataVersion = 5;
  ada->stamp = 99;
  Family* f = hood.NewFamily();
  ASSERT_NE(f, nullptr);
  f->SetName("Ashworth");
  ASSERT_EQ(hood.AddToFamily(*ada, *f), 0);
  ASSERT_EQ(hood.MoveFamilyToLot(*f, 4), 0);
  hood.SetSetting(Neighborhood::kSettingTutorialState, 3);
  ASSERT_EQ(hood.Save(kVersion), 0);

  auto again = Reopen();
  EXPECT_EQ(again->GetSetting(Neighborhood::kSettingTutorialState), 3);
  Neighbor* ada2 = again->FindNeighborByGUID(0x100);
  ASSERT_NE(ada2, nullptr);
  // The id must survive as well as the person, since the relationships of others are keyed by it.
  // A neighbour renumbered on load would leave them pointing at somebody else.
  EXPECT_EQ(ada2->id, ada->id);
  EXPECT_STREQ(ada2->name.c_str(), "Ada");
  EXPECT_EQ(ada2->stamp, 99);
  EXPECT_EQ(ada2->personData[5], 321);
  EXPECT_EQ(ada2->relationships.GetValue(bo->id, 0), 70);
  Family* f2 = again->FindFamily(f->number);
  ASSERT_NE(f2, nullptr);
  EXPECT_STREQ(f2->GetName(), "Ashworth");
  EXPECT_EQ(f2->lot, 4);
  // No funds were set in this test, so 20000 is what a new family starts with, carried through the
  // save.
  EXPECT_EQ(f2->funds, 20000);
  EXPECT_TRUE(f2->HasMember(0x100));
  EXPECT_EQ(ada2->personData[tova::kPersonDataFamily], f->number);
  // The third person joined no family, and 0 in the family word says so. It is also the number of
  // the default family.
  EXPECT_EQ(again->FindNeighborByGUID(0x300)->personData[tova::kPersonDataFamily], 0);
}

// A person whose character file is missing is named and taken out of play,
// but nothing of him is lost: his family, his friendships and his slot stay,
// a save writes them back, and with the file back he is there as before.
TEST_F(NeighborhoodTest, MissingCharacterIsNamedAndKeptUntilHisFileIsBack) {
  services.AddPerson(0x100, "Ada");
  services.AddPerson(0x200, "Bo");
  ASSERT_EQ(hood.Init(), 0);
  Neighbor* ada = hood.FindNeighborByGUID(0x100);
  Neighbor* bo = hood.FindNeighborByGUID(0x200);
  ada->relationships.AddArray(bo->id);
  const int16_t boId = bo->id;
  ada->relationships.SetSize(boId, 2);
  ada->relationships.SetValue(boId, 0, 35);  // how Ada likes Bo
  // The size set just above, 2, kept to show that the whole array comes back and not only its
  // first value.
  const int32_t friendship = ada->relationships.GetSize(boId);
  Family* f = hood.NewFamily();
  ASSERT_EQ(hood.AddToFamily(*ada, *f), 0);
  ASSERT_EQ(hood.AddToFamily(*bo, *f), 0);
  const int32_t number = f->number;
  ASSERT_EQ(hood.Save(kVersion), 0);

  services.persons.erase(0x200);  // Bo's character file is gone
  // Emptied so that the check below sees only what the reload itself sends. The changes of
  // membership above have already sent theirs.
  services.broadcasts.clear();
  auto again = Reopen();
  // Each name is followed by a comma and a space, the last one too, so one missing person gives
  // "Bo, " and none gives an empty string.
  EXPECT_EQ(again->GetMissingCharacters(), "Bo, ");
  EXPECT_TRUE(again->IsMissingCharacter(0x200));
  EXPECT_EQ(again->FindNeighborByGUID(0x200), nullptr) << "out of play";
  // Lookup by id finds nobody either, although the slot is still reserved. Code that walks ids
  // must expect an empty answer inside the table.
  EXPECT_EQ(again->GetNeighbor(boId), nullptr);
  // A missing character file is not damage to the neighbourhood file, so it is reported apart from
  // the mends.
  EXPECT_TRUE(again->GetMends().empty());
  EXPECT_EQ(again->FindNeighborByGUID(0x100)->relationships.GetSize(boId), friendship);
  EXPECT_EQ(again->FindNeighborByGUID(0x100)->relationships.GetValue(boId, 0), 35);
  // The family goes on listing the GUID of a member who cannot be found. Dropping it here would
  // lose the membership for good at the next save.
  EXPECT_EQ(again->FindFamily(number)->Members(), (std::vector<int32_t>{0x100, 0x200}));
  EXPECT_TRUE(services.broadcasts.empty());

  // A new person takes a slot of its own, and a save keeps Bo's.
  tova::PersonDefinitionInfo cy{0x300, "Cy", false, ""};
  services.AddPerson(0x300, "Cy");
  // If the newcomer were given the reserved slot, Ada's score of 35 for Bo would become her score
  // for Cy, and Bo would have no id to come back to.
  EXPECT_NE(again->AddNeighbor(cy)->id, boId);
  ASSERT_EQ(again->Save(kVersion), 0);

  services.AddPerson(0x200, "Bo");  // and the file is back
  auto back = Reopen();
  EXPECT_EQ(back->GetMissingCharacters(), "");
  ASSERT_NE(back->FindNeighborByGUID(0x200), nullptr);
  // The same id as before he went missing, after a save made while he was away. That is what keeps
  // the relationship checked below pointing at him.
  EXPECT_EQ(back->FindNeighborByGUID(0x200)->id, boId);
  EXPECT_EQ(back->FindNeighborByGUID(0x100)->relationships.GetValue(boId, 0), 35);
  EXPECT_EQ(back->FindFamily(number)->Members(), (std::vector<int32_t>{0x100, 0x200}));
  EXPECT_NE(back->FindNeighborByGUID(0x300), nullptr);
}

TEST_F(NeighborhoodTest, FamiliesSortBySortKeyThenNumberDescending) {
  ASSERT_EQ(hood.Init(), 0);
  Family* a = hood.NewFamily();
  Family* b = hood.NewFamily();
  Family* c = hood.NewFamily();
  EXPECT_EQ(a->number, 1);
  EXPECT_EQ(c->number, 3);
  // Each new family gets a sort key one above the family made before it, so without the edits
  // below the newest would sort first.
  EXPECT_EQ(c->sortKey, b->sortKey + 1);
  // The first two share a key so that only their numbers can decide between them.
  a->sortKey = 10;
  b->sortKey = 10;
  c->sortKey = 12;
  hood.SortFamilies();
  std::vector<int32_t> order;
  for (auto& f : hood.Families()) order.push_back(f->number);
  // Family 3 leads with key 12. Families 1 and 2 tie at 10, so the higher number goes first, and
  // the default family 0 comes last.
  EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 1, 0}));

  // The lowest free number is reused.
  ASSERT_EQ(hood.RemoveFamily(b), 0);
  // Numbers 0, 1 and 3 are in use once family 2 is gone, so the gap is filled before 4 is handed
  // out.
  EXPECT_EQ(hood.NewFamily()->number, 2);
}

TEST_F(NeighborhoodTest, RemovingAFamilyIsRefusedForDefaultAndHousedFamilies) {
  ASSERT_EQ(hood.Init(), 0);
  Family* housed = hood.NewFamily();
  ASSERT_EQ(hood.MoveFamilyToLot(*housed, 2), 0);
  EXPECT_EQ(hood.RemoveFamily(hood.FindFamily(0)), -1);
  EXPECT_EQ(hood.RemoveFamily(housed), -1);
  EXPECT_EQ(hood.RemoveFamily(nullptr), -1);
  // Writing the lot directly takes the family out of its house without going through any move,
  // which leaves the lot as the only thing that changed between the refusal and the success.
  housed->lot = 0;
  // Copied first, because the family must not be touched through its pointer once it has been
  // removed.
  const int32_t number = housed->number;
  EXPECT_EQ(hood.RemoveFamily(housed), 0);
  EXPECT_EQ(services.broadcasts.back(), std::make_pair(Neighborhood::kCommandFamilyRemoved, number));
}

TEST_F(NeighborhoodTest, MovingInIsRefusedOutsideTheLotsAndOnATakenLot) {
  ASSERT_EQ(hood.Init(), 0);
  Family* a = hood.NewFamily();
  Family* b = hood.NewFamily();
  // The values just outside the range on both sides, and a negative one. Lots run from 1 to 11,
  // and 0 means the family lives nowhere.
  for (int32_t lot : {0, 12, -1}) EXPECT_EQ(hood.MoveFamilyToLot(*a, lot), -1) << lot;
  ASSERT_EQ(hood.MoveFamilyToLot(*a, 11), 0);
  EXPECT_EQ(a->lot, 11);
  EXPECT_TRUE(a->flags & Family::kFlagFirstVisit);
  EXPECT_EQ(hood.MoveFamilyToLot(*b, 11), -1);
  // A refused move changes nothing on the family that asked: it still has no lot, and the lot
  // still belongs to the first family.
  EXPECT_EQ(b->lot, 0);
  EXPECT_EQ(hood.FindFamilyByHouse(11), a);
}

TEST_F(NeighborhoodTest, MembershipChangesMarkTheFamilyAndTellTheLot) {
  services.AddPerson(0x100, "Ada");
  ASSERT_EQ(hood.Init(), 0);
  Neighbor* ada = hood.FindNeighborByGUID(0x100);
  Family* f = hood.NewFamily();
  Family* g = hood.NewFamily();
  f->flags = Family::kFlagMoneyHeld;
  // Cleared by hand so that the mark found after the call can only come from joining.
  f->changed = false;
  ada->personData[tova::kPersonDataLot] = 6;
  ASSERT_EQ(hood.AddToFamily(*ada, *f), 0);
  EXPECT_EQ(ada->personData[tova::kPersonDataFamily], f->number);
  // The family has no lot, so the 6 put in the person's lot word must give way to 0 when she
  // joins.
  EXPECT_EQ(ada->personData[tova::kPersonDataLot], 0);
  EXPECT_EQ(f->flags, 0);
  EXPECT_TRUE(f->changed);
  EXPECT_EQ(hood.AddToFamily(*ada, *f), -1);  // twice
  EXPECT_EQ(hood.AddToFamily(*ada, *g), -1);  // in another family already
  EXPECT_EQ(f->GetMemberCount(), 1);
  ASSERT_EQ(hood.RemoveFromFamily(*ada), 0);
  EXPECT_EQ(hood.RemoveFromFamily(*ada), -1);
  EXPECT_EQ(ada->personData[tova::kPersonDataFamily], 0);
  // One broadcast for the joining and one for the leaving. The three refused calls in between and
  // after send nothing, and neither do Init and the making of families.
  EXPECT_EQ(services.broadcasts.size(), 2u);
  EXPECT_EQ(services.broadcasts[0].first, Neighborhood::kCommandMembershipChanged);
}

TEST_F(NeighborhoodTest, StaleTemporaryFileDoesNotBringBackOldChunks) {
  ASSERT_EQ(hood.Init(), 0);
  {
    // Leaves a temporary file with family 7 in it, as a save that was interrupted might. A save
    // that opened it and only added chunks would carry that family into the real file.
    IFFResFile2 stale;
    ASSERT_EQ(stale.OpenWithFlags((dir / "NTemp.iff").string(), iResFile::kOpenCreateMissing), 0);
    Family ghost(7);
    ghost.SetName("Ghosts");
    ASSERT_TRUE(ghost.Save(stale));
    // Closed before the save so that the ghost family is on disk and nothing still holds the file
    // open.
    stale.Close();
  }
  ASSERT_EQ(hood.Save(kVersion), 0);
  auto again = Reopen();
  EXPECT_EQ(again->FindFamily(7), nullptr);
  EXPECT_EQ(again->Families().size(), 1u);
}

TEST_F(NeighborhoodTest, SwapExchangesHouseFilesAndFamilies) {
  ASSERT_EQ(hood.Init(), 0);
  WriteHouse(1, "first");
  WriteHouse(2, "second");
  // Only the first lot has a family. The swap must cope with a house that nobody lives in and move
  // the family the other way all the same.
  Family* a = hood.NewFamily();
  ASSERT_EQ(hood.MoveFamilyToLot(*a, 1), 0);
  FixedPath message;
  ASSERT_EQ(hood.SwapLots(1, 2, message), 0) << message.c_str();
  EXPECT_STREQ(message.c_str(), "");
  EXPECT_EQ(ReadHouse(1), "second");
  EXPECT_EQ(ReadHouse(2), "first");
  EXPECT_EQ(a->lot, 2);
  // No Save is called in this test, so finding the family on lot 2 in a fresh load shows that the
  // swap writes the neighbourhood itself. Otherwise the house files and the families on disk would
  // disagree after a restart.
  EXPECT_EQ(Reopen()->FindFamily(a->number)->lot, 2);
}

TEST_F(NeighborhoodTest, SwapThatFailsPartWayLeavesBothFilesAsTheyWere) {
  ASSERT_EQ(hood.Init(), 0);
  WriteHouse(3, "three");
  WriteHouse(4, "four");
  Family* a = hood.NewFamily();
  ASSERT_EQ(hood.MoveFamilyToLot(*a, 3), 0);
  // The exchange takes three moves, and each is made to fail in turn. Whatever was already moved
  // has to be moved back, and the same neighbourhood is used for each round, so one that left
  // things astray would upset the next.
  for (int failing : {1, 2, 3}) {
    SCOPED_TRACE(failing);
    // The fake counts calls from here, so without the reset the chosen failure would be measured
    // from the moves of the round before.
    services.moveCalls = 0;
    services.failMoveCall = failing;
    FixedPath message;
    EXPECT_EQ(hood.SwapLots(3, 4, message), -1);
    EXPECT_STREQ(message.c_str(), "Couldn't move house files.");
    EXPECT_EQ(ReadHouse(3), "three");
    EXPECT_EQ(ReadHouse(4), "four");
    EXPECT_FALSE(fs::exists(dir / "TEMP"));
    // The family's lot changes only with the files. If it were switched before the moves had
    // succeeded, it would now name the wrong house.
    EXPECT_EQ(a->lot, 3);
  }
}

TEST_F(NeighborhoodTest, UserCharacterTakesTheNextFreeNumber) {
  services.AddPerson(Neighborhood::kTemplateCharacterGuid, "Template");
  ASSERT_EQ(hood.Init(), 0);
  fs::create_directories(dir / "Characters");
  tova_test::WriteBytes(dir / "Characters" / "User00007.iff", "taken");
  // The next number is one whose file already exists, so creating has to step over 7, take 8 and
  // leave 9 as the next.
  hood.SetNextUserCharacterNumber(7);
  Neighbor* made = nullptr;
  ASSERT_EQ(hood.CreateUserCharacter(&made), 0);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->name.c_str(), "User00008");
  EXPECT_TRUE(fs::exists(dir / "Characters" / "User00008.iff"));
  EXPECT_EQ(hood.GetNextUserCharacterNumber(), 9);
  // Neither the template nor the stray file on disk counts, only the character that was made a
  // neighbour.
  EXPECT_EQ(hood.CountUserCharacters(), 1);

  // The last number wraps to the first.
  hood.SetNextUserCharacterNumber(31999);
  ASSERT_EQ(hood.CreateUserCharacter(&made), 0);
  EXPECT_STREQ(made->name.c_str(), "User31999");
  // Numbers run from 0 to 31999, so after the highest the search starts again at 0 instead of
  // going on to 32000.
  EXPECT_EQ(hood.GetNextUserCharacterNumber(), 0);
}

TEST_F(NeighborhoodTest, UserCharacterFailsWithoutTemplateOrFreeName) {
  ASSERT_EQ(hood.Init(), 0);
  Neighbor* made = nullptr;
  // With no template there is nothing to copy, which is the plain failure -1. The case below fails
  // for another reason and returns another code.
  EXPECT_EQ(hood.CreateUserCharacter(&made), -1);
  services.AddPerson(Neighborhood::kTemplateCharacterGuid, "Template");
  // A second Init on the same object loads again and picks up the template added since the first.
  ASSERT_EQ(hood.Init(), 0);
  services.copyAlwaysExists = true;  // every one of the names is taken
  // With each name taken the search must end after one round of the numbers and report that the
  // name exists. The caller's pointer stays null.
  EXPECT_EQ(hood.CreateUserCharacter(&made), kFlatCreateExists);
  EXPECT_EQ(made, nullptr);
}

TEST_F(NeighborhoodTest, NeighbourQueries) {
  services.AddPerson(0x100, "Ada");
  services.AddPerson(0x200, "Bo");
  ASSERT_EQ(hood.Init(), 0);
  Neighbor* ada = hood.FindNeighborByGUID(0x100);
  Family* f = hood.NewFamily();
  ASSERT_EQ(hood.AddToFamily(*ada, *f), 0);
  ASSERT_EQ(hood.MoveFamilyToLot(*f, 5), 0);
  // Replaces the whole flag word, which also drops the first-visit flag that the move has just
  // set.
  f->flags = Family::kFlagLot1;
  f->friendCount = 4;
  ada->friendCount = 2;
  ada->personData[tova::kPersonDataQuery2] = 17;
  hood.SetCurrentHouseNumber(5);
  struct Case {
    int32_t id, query, expected;
  };
  const int32_t bo = hood.FindNeighborByGUID(0x200)->id;
  // Query 2 reads the person word set to 17, 5 the neighbour's own friend count (2), 6 the lot of
  // the family (5) and 9 the family's friend count (4). The two friend counts differ so that
  // mixing them up would show. Bo has no family and answers 0, and so does id 99, which belongs to
  // nobody.
  for (const Case& c : std::vector<Case>{{ada->id, 1, 1},  {ada->id, 2, 17}, {ada->id, 5, 2}, {ada->id, 6, 5},
                                          {ada->id, 7, 0},  {ada->id, 8, 1},  {ada->id, 9, 4}, {ada->id, 3, 0},
                                          {bo, 1, 0},       {bo, 6, 0},       {bo, 9, 0},      {99, 2, 0}}) {
    EXPECT_EQ(hood.GetNeighborInfo(c.id, c.query), c.expected) << c.id << " " << c.query;
  }
  // Starting from 0 gives the first neighbour, and going on from the last gives 0, which ends the
  // walk. Id 0 is therefore never a person.
  EXPECT_EQ(hood.GetNextNeighborIndex(0), 1);
  EXPECT_EQ(hood.GetNextNeighborIndex(2), 0);
}

TEST_F(NeighborhoodTest, WorthOfTheLoadedFamilyComesFromTheSimulator) {
  ASSERT_EQ(hood.Init(), 0);
  Family* here = hood.NewFamily();
  Family* away = hood.NewFamily();
  ASSERT_EQ(hood.MoveFamilyToLot(*here, 2), 0);
  away->funds = 100;
  away->houseValue = 50;
  hood.SetCurrentHouseNumber(2);
  // The family in the loaded house has its money in the simulator, so this amount counts and not
  // the funds in its record.
  services.money = 1000;
  services.figures = {10, 1000, 5};  // 1000 x 0.7 + 10 + 5
  // The house is worth 700 + 10 + 5 = 715, and the simulator's 1000 on top make 1715. The family
  // that is away is worth its stored funds and house value, 100 + 50.
  EXPECT_EQ(hood.GetFamilyWorth(*here), 1715);
  EXPECT_EQ(hood.GetFamilyWorth(*away), 150);
  ASSERT_EQ(hood.Save(kVersion), 0);
  // Saving stores the worth of the loaded house in the family record, without the money, so that
  // it can still be told when another house is loaded.
  EXPECT_EQ(here->houseValue, 715);
}

TEST_F(NeighborhoodTest, WorthOfHugeFundsAndHouseValueStaysInside32Bits) {
  Family* rich = hood.NewFamily();
  Family* poor = hood.NewFamily();
  // The sum would pass the largest 32-bit value by 990. Added in 32 bits that is signed overflow,
  // so the result is held at the limit, and the poor family mirrors this at the lower end.
  rich->funds = INT32_MAX - 10;
  rich->houseValue = 1000;
  poor->funds = INT32_MIN + 10;
  poor->houseValue = -1000;
  EXPECT_EQ(hood.GetFamilyWorth(*rich), INT32_MAX);
  EXPECT_EQ(hood.GetFamilyWorth(*poor), INT32_MIN);
}

TEST_F(NeighborhoodTest, FriendsAreMutualAndOutsideTheFamily) {
  for (int32_t g : {0x1, 0x2, 0x3, 0x4}) services.AddPerson(g, "p" + std::to_string(g));
  ASSERT_EQ(hood.Init(), 0);
  auto* m = hood.FindNeighborByGUID(1);
  auto* mutual = hood.FindNeighborByGUID(2);
  auto* oneWay = hood.FindNeighborByGUID(3);
  auto* noFamily = hood.FindNeighborByGUID(4);
  Family* f = hood.NewFamily();
  Family* other = hood.NewFamily();
  ASSERT_EQ(hood.AddToFamily(*m, *f), 0);
  for (Neighbor* n : {mutual, oneWay}) ASSERT_EQ(hood.AddToFamily(*n, *other), 0);
  // Sets one direction only. Each person keeps an own score for the other, so a mutual friendship
  // takes two calls.
  auto relate = [](Neighbor* from, Neighbor* to, int32_t score) {
    from->relationships.AddArray(to->id);
    from->relationships.SetSize(to->id, 2);
    from->relationships.SetValue(to->id, 0, score);
  };
  relate(m, mutual, 60);
  relate(mutual, m, 50);
  relate(m, oneWay, 90);
  relate(oneWay, m, 10);
  relate(m, noFamily, 90);
  relate(noFamily, m, 90);
  // Only the pair at 60 and 50 counts, which also shows that a score equal to the limit is enough.
  // The second pair fails on the 10 coming back, and the third, at 90 both ways, fails because
  // that person belongs to no family.
  EXPECT_EQ(hood.CountFamilyFriends(*f, 50), 1);
  // Joining marked the family as changed, and counting its friends takes the mark away again.
  EXPECT_FALSE(f->changed);
}

TEST_F(NeighborhoodTest, DamagedFilesAreRefused) {
  services.AddPerson(0x100, "Ada");
  ASSERT_EQ(hood.Init(), 0);
  ASSERT_EQ(hood.Save(kVersion), 0);
  const std::string good = tova_test::ReadBytes(path);

  struct Case {
    const char* what;
    ResType type;
    std::vector<uint8_t> record;
  };
  // Turns a function that writes fields into the plain bytes of a record body. MakeRecord then
  // puts a valid header on them, so that what is wrong lies in the body alone.
  auto body = [](auto fill) { return tova::WritePlain(fill); };
  const std::vector<Case> cases = {
      {"neighbour count beyond the bytes", tova::kNeighborsChunk,
       tova::MakeRecord(kVersion, tova::kNeighborsChunk, body([](ReconStream& s) {
                          // Claims a million slots and then ends. The count has to be checked
                          // against the bytes that are left before it is used to size anything.
                          int32_t count = 1000000;
                          s.SerializeLongs(&count, 1);
                        }))},
      {"presence word neither 0 nor 1", tova::kNeighborsChunk,
       tova::MakeRecord(kVersion, tova::kNeighborsChunk, body([](ReconStream& s) {
                          // One slot, then its presence word, which may be 0 for an empty slot or
                          // 1 for a person. A 7 means the reader is no longer where it thinks it
                          // is.
                          int32_t words[2] = {1, 7};
                          s.SerializeLongs(words, 2);
                        }))},
      {"neighbour cut short", tova::kNeighborsChunk,
       tova::MakeRecord(kVersion, tova::kNeighborsChunk, body([](ReconStream& s) {
                          // One slot, present, with record version 4, and nothing of the person
                          // after that.
                          int32_t words[3] = {1, 1, 4};
                          s.SerializeLongs(words, 3);
                        }))},
      {"settings cut short", tova::kNeighborhoodSettingsChunk,
       tova::MakeRecord(kVersion, tova::kNeighborhoodSettingsChunk, body([](ReconStream& s) {
                          int16_t one = 1;
                          s.SerializeShorts(&one, 1);
                        }))},
      {"family cut short", tova::kFamilyChunk,
       tova::MakeRecord(7, tova::kFamilyChunk, body([](ReconStream& s) {
                          // The family record stops after its first field, the lot.
                          int32_t lot = 1;
                          s.SerializeLongs(&lot, 1);
                        }))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the good file again, so that the damage of one does not hide that of
    // the next.
    tova_test::WriteBytes(path, good);
    {
      IFFResFile2 file;
      ASSERT_EQ(file.Open(path), 0);
      tova::ResFileSource source(&file);
      // Put under the id of the good record, which it replaces: 0 for the default family, 1 for
      // the neighbours and the settings. The bytes are copied because PutResource takes them over
      // and the cases are constant.
      ASSERT_EQ(source.PutResource(c.type, c.type == tova::kFamilyChunk ? 0 : 1, "",
                                   std::vector<uint8_t>(c.record)), 0);
      file.Close();
    }
    Neighborhood damaged(services);
    damaged.SetPath(path.c_str());
    EXPECT_NE(damaged.Init(), 0);
    // A refused load leaves nothing half read. Parts read before the damage was met are dropped as
    // well.
    EXPECT_TRUE(damaged.Families().empty());
    EXPECT_EQ(damaged.GetNeighborSlotCount(), 0);
  }
  tova_test::WriteBytes(path, "not a resource file at all");
  Neighborhood garbage(services);
  garbage.SetPath(path.c_str());
  EXPECT_NE(garbage.Init(), 0);
  // Bytes that are no resource file at all are refused without being replaced by a new, empty
  // file.
  EXPECT_EQ(tova_test::ReadBytes(path), "not a resource file at all");
}

// Family records that cannot stand as they are: a second record under one
// number would merge into the first and lose its lot and members at the next
// save, and a family on no real lot would be neither on the map nor in the
// bin. The file is refused whole, with the reason, and left as it was.
// Traits and skills read off their scale of 0 to 1000 are held to it, each
// told as a mend (the box shows it, the file as it was is kept aside).
TEST_F(NeighborhoodTest, PersonalityAndSkillsOffTheirScaleAreHeldAndTold) {
  services.AddPerson(0x100, "Ann");
  ASSERT_EQ(hood.Init(), 0);
  Neighbor* ann = hood.FindNeighborByGUID(0x100);
  ann->personDataVersion = Neighbor::kPersonDataVersion;
  ann->personData[7] = 17100;  // neat
  ann->personData[2] = 1000;   // nice, at the edge
  ann->personData[12] = -5;    // mechanical
  ann->personData[6] = 400;
  // The save writes the values as they stand in memory. They are held only on reading, which is
  // how this test can get them into a file.
  ASSERT_EQ(hood.Save(kVersion), 0);
  auto again = Reopen();
  // The mends are compared as a list, so their order matters too: word 7 is told before word 12.
  // The values 1000 and 400 lie on the scale and are not mentioned.
  EXPECT_EQ(again->GetMends(), (std::vector<std::string>{"Ann's neat was 17100, outside 0-1000: held to 1000.",
                                                         "Ann's mechanical was -5, outside 0-1000: held to 0."}));
  const Neighbor* read = again->FindNeighborByGUID(0x100);
  EXPECT_EQ(read->personData[7], 1000);
  EXPECT_EQ(read->personData[2], 1000);
  EXPECT_EQ(read->personData[12], 0);
  EXPECT_EQ(read->personData[6], 400);
}

// A person's words read back off their scale, one at a time: held to the
// scale and told in the mend box's words, or kept when in it. Ages count
// years from 0 (a person whose age was never set) with no end the game knows.
TEST_F(NeighborhoodTest, PersonDataOffItsScaleIsHeldAndToldWordByWord) {
  services.AddPerson(0x100, "Ann");
  ASSERT_EQ(hood.Init(), 0);
  hood.FindNeighborByGUID(0x100)->personDataVersion = Neighbor::kPersonDataVersion;
  ASSERT_EQ(hood.Save(kVersion), 0);
  const std::string good = tova_test::ReadBytes(path);
  struct Case {
    // The index into the person data, followed by the value written there and the value expected
    // after loading.
    int32_t word;
    int16_t value;
    int16_t held;
    std::string told;  // "" when the value stands
  };
  const std::vector<Case> cases = {
      {7, 17100, 1000, "Ann's neat was 17100, outside 0-1000: held to 1000."},
      {3, -1, 0, "Ann's active was -1, outside 0-1000: held to 0."},
      {18, 1001, 1000, "Ann's logic was 1001, outside 0-1000: held to 1000."},
      {2, 1000, 1000, ""},
      {15, 0, 0, ""},
      {tova::kPersonDataAge, -3, 0, "Ann's age was -3, below 0 years: held to 0."},
      {tova::kPersonDataAge, -32768, 0, "Ann's age was -32768, below 0 years: held to 0."},
      {tova::kPersonDataAge, 0, 0, ""},
      {tova::kPersonDataAge, 17, 17, ""},
      {tova::kPersonDataAge, 18, 18, ""},
      {tova::kPersonDataAge, 120, 120, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.word) + " = " + std::to_string(c.value));
    tova_test::WriteBytes(path, good);
    {
      auto written = Reopen();
      written->FindNeighborByGUID(0x100)->personData[c.word] = c.value;
      // Saving through a loaded neighbourhood puts the off-scale word in an otherwise sound file,
      // so only that one word can cause a mend.
      ASSERT_EQ(written->Save(kVersion), 0);
    }
    const std::string spoiled = tova_test::ReadBytes(path);
    auto again = Reopen();
    EXPECT_EQ(again->GetMends(), c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    EXPECT_EQ(again->FindNeighborByGUID(0x100)->personData[c.word], c.held);
    EXPECT_EQ(tova_test::ReadBytes(path), spoiled) << "mending changes nothing on disk";
  }
}

// The age a person's own character file gives, off its word's scale: held
// for the run and told apart from the neighbourhood's mends, since the
// neighbourhood file is not what is damaged.
TEST_F(NeighborhoodTest, ACharacterFilesAgeOffItsScaleIsHeldAndTold) {
  struct Case {
    std::string text;
    std::string held;
    std::string told;  // "" when the age stands
  };
  // The age comes as text. The second case has more digits than a 64-bit number can hold, and must
  // still be seen as below zero. 70000 passes the largest 16-bit value and is held to 32767. An
  // empty text or a word that is no number is left as it is, without a mend.
  const std::vector<Case> cases = {
      {"-3", "0", "Ann's age in User00002.iff was -3, below 0 years: held to 0."},
      {"-99999999999999999999", "0", "Ann's age in User00002.iff was -99999999999999999999, below 0 years: held to 0."},
      {"70000", "32767", "Ann's age in User00002.iff was 70000, above 32767 years: held to 32767."},
      {"0", "0", ""},
      {"9", "9", ""},
      {"32767", "32767", ""},
      {"", "", ""},
      {"old", "old", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    services.AddPerson(0x100, "Ann", true, (dir / "Characters" / "User00002.iff").string());
    services.ageTexts[0x100] = c.text;
    auto read = Reopen();
    EXPECT_EQ(read->GetCharacterMends(), c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    EXPECT_TRUE(read->GetMends().empty());
    // The load hands the held age back to the services as text, so whoever asks for it later in
    // the run gets 0 and not -3.
    EXPECT_EQ(services.ageTexts[0x100], c.held);
  }
}

// A family's history goes through a load and a save byte for byte; one that
// does not read whole begins again empty, told as a mend (it was dropped
// without a word, and saved back empty).
TEST_F(NeighborhoodTest, AFamilysHistoryIsKeptOrToldWhenItDoesNotRead) {
  services.AddPerson(0x100, "Ann");
  ASSERT_EQ(hood.Init(), 0);
  Family* smiths = hood.NewFamily();
  smiths->SetName("Smith");
  ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x100), *smiths), 0);
  FamilyHistory::Row row{};
  row[1] = 1;
  row[24] = 20000;
  smiths->GetHistory().AddRow(row);
  const int32_t number = smiths->number;
  ASSERT_EQ(hood.Save(kVersion), 0);
  // Opens the file anew at each call and returns the raw chunk, so the comparison sees what is on
  // disk and not what a loaded family holds. The bytes are copied out before the handle is
  // released.
  auto history = [&] {
    IFFResFile2 file;
    EXPECT_EQ(file.Open(path), 0);
    std::vector<uint8_t> bytes;
    if (MemHandle h = file.GetResource(tova::kFamilyHistoryChunk, static_cast<ResId>(number), nullptr)) {
      bytes.assign(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h));
      file.ReleaseResource(h);
    }
    file.Close();
    return bytes;
  };
  const std::vector<uint8_t> kept = history();
  ASSERT_FALSE(kept.empty());
  {
    auto again = Reopen();
    EXPECT_TRUE(again->GetMends().empty());
    ASSERT_EQ(again->Save(kVersion), 0);
  }
  EXPECT_EQ(history(), kept) << "read and saved, the history is what it was";

  // Its row count past its bytes.
  std::vector<uint8_t> damaged = kept;
  // The record still says it has one row, but the last eight bytes of that row are gone.
  damaged.resize(damaged.size() - 8);
  {
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), 0);
    tova::ResFileSource source(&file);
    ASSERT_EQ(source.PutResource(tova::kFamilyHistoryChunk, static_cast<int16_t>(number), "", std::move(damaged)), 0);
    file.Close();
  }
  // The load succeeds here. A family can go on without its history, whereas a family record that
  // does not read whole gets the entire file refused.
  auto mended = Reopen();
  EXPECT_EQ(mended->GetMends(), std::vector<std::string>{"Family " + std::to_string(number) +
                                                         "'s history record does not read whole: the history begins "
                                                         "again empty."});
  ASSERT_NE(mended->FindFamily(number), nullptr);
  EXPECT_TRUE(mended->FindFamily(number)->GetHistory().Rows().empty());
}

TEST_F(NeighborhoodTest, DamagedFamilyRecordsAreRefusedWithTheirReason) {
  services.AddPerson(0x100, "Ada");
  ASSERT_EQ(hood.Init(), 0);
  Family* smiths = hood.NewFamily();
  smiths->SetName("Smith");
  ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x100), *smiths), 0);
  ASSERT_EQ(hood.MoveFamilyToLot(*smiths, 3), 0);
  const int32_t number = smiths->number;
  ASSERT_EQ(hood.Save(kVersion), 0);
  const std::string good = tova_test::ReadBytes(path);

  // Copies the stored record out before releasing its handle, and returns nothing when there is no
  // such record, which the caller checks.
  auto familyBytes = [&](IFFResFile2& file) {
    MemHandle h = file.GetResource(tova::kFamilyChunk, static_cast<ResId>(number), nullptr);
    std::vector<uint8_t> bytes;
    if (h == nullptr) return bytes;
    bytes.assign(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h));
    file.ReleaseResource(h);
    return bytes;
  };
  auto onLot = [&](int32_t lot) {
    // The lot is captured by value because this inner function runs long after onLot has returned,
    // when a reference to its parameter would dangle.
    return [&, lot](IFFResFile2& file) {
      Family moved;
      ASSERT_TRUE(moved.Load(file, number));
      // Set on the record directly, since MoveFamilyToLot would refuse a lot outside the range.
      moved.lot = lot;
      ASSERT_TRUE(moved.Save(file));
    };
  };
  struct Case {
    const char* what;
    std::function<void(IFFResFile2&)> spoil;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"two records under one number",
       [&](IFFResFile2& file) {
         std::vector<uint8_t> bytes = familyBytes(file);
         ASSERT_FALSE(bytes.empty());
         MemHandle copy = NewMemHandle(static_cast<int32_t>(bytes.size()));
         std::memcpy(GetMemHandleData(copy), bytes.data(), bytes.size());
         // Adds a second resource under the same type and id. PutResource would have replaced the
         // first, and there would be no duplicate to find.
         ASSERT_EQ(file.AddResourceVariant(copy, tova::kFamilyChunk, static_cast<ResId>(number), "", 1, false), 0);
         ASSERT_EQ(file.WriteResource(copy), 0);
       },
       "Two families carry the number " + std::to_string(number) + "."},
      {"lot 99", onLot(99), "Family " + std::to_string(number) + " is on lot 99, outside 0-11."},
      {"a family record of a newer game",
       [&](IFFResFile2& file) {
         Family read;
         ASSERT_TRUE(read.Load(file, number));
         SimpleReconObject<Family> record(&read, tova::kFamilyChunk);
         // The content is an ordinary family. Only the version in the record header is raised, so
         // the refusal must come from the version and not from bytes that fail to read.
         ASSERT_EQ(ReconObject::SaveToResFile(record, 99, file, static_cast<ResId>(number)), 0);
       },
       "Family " + std::to_string(number) + "'s record is of version 99, newer than this game reads (7): it was "
       "saved by a newer game."},
      {"a history record of a newer game",
       [&](IFFResFile2& file) {
         Family read;
         ASSERT_TRUE(read.Load(file, number));
         read.GetHistory().AddRow({});
         SimpleReconObject<tova::FamilyHistory> record(&read.GetHistory(), tova::kFamilyHistoryChunk);
         ASSERT_EQ(ReconObject::SaveToResFile(record, 2, file, static_cast<ResId>(number)), 0);
       },
       "Family " + std::to_string(number) + "'s history record is of version 2, newer than this game reads (1): it "
       "was saved by a newer game."},
      {"a neighbours record of a newer game",
       [&](IFFResFile2& file) {
         tova::NeighborhoodNeighborsRecord record(hood);
         // Writes the fixture's own neighbours under version 63, one above what the game reads.
         // The message expects both numbers as they stand here.
         ASSERT_EQ(ReconObject::SaveToResFile(record, kVersion + 1, file, 1), 0);
       },
       "Its neighbours record is of version 63, newer than this game reads (62): it was saved by a newer game."},
      {"a settings record of a newer game",
       [&](IFFResFile2& file) {
         tova::NeighborhoodSettingsRecord record(hood);
         ASSERT_EQ(ReconObject::SaveToResFile(record, 70, file, 1), 0);
       },
       "Its settings record is of version 70, newer than this game reads (62): it was saved by a newer game."},
      {"a person's record of a newer game",
       [&](IFFResFile2& file) {
         MemHandle h = file.GetResource(tova::kNeighborsChunk, 1, nullptr);
         ASSERT_NE(h, nullptr);
         std::vector<uint8_t> bytes(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h));
         file.ReleaseResource(h);
         // The body: the slot count, the first slot's presence word, its record version.
         ASSERT_GE(bytes.size(), 24u);
         // The record header takes 12 bytes, the slot count four and the presence word four, so
         // the person's version begins at byte 20. Its low byte comes first, so changing this one
         // byte turns version 4 into 9. The check fails first if the layout ever shifts.
         ASSERT_EQ(bytes[20], Neighbor::kRecordVersion);
         bytes[20] = 9;
         tova::ResFileSource source(&file);
         ASSERT_EQ(source.PutResource(tova::kNeighborsChunk, 1, "", std::move(bytes)), 0);
       },
       "A person's (neighbour 1) record is of version 9, newer than this game reads (4): it was saved by a newer "
       "game."},
      {"lot -4", onLot(-4), "Family " + std::to_string(number) + " is on lot -4, outside 0-11."},
      {"lot 12", onLot(12), "Family " + std::to_string(number) + " is on lot 12, outside 0-11."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tova_test::WriteBytes(path, good);
    {
      IFFResFile2 file;
      ASSERT_EQ(file.Open(path), 0);
      c.spoil(file);
      file.Close();
    }
    // Read after the spoiled file has been closed, so it holds just what the load is given to look
    // at.
    const std::string spoiled = tova_test::ReadBytes(path);
    Neighborhood damaged(services);
    damaged.SetPath(path.c_str());
    EXPECT_NE(damaged.Init(), 0);
    // The exact sentence is checked, because it is what tells the player why the file was refused.
    EXPECT_EQ(damaged.GetLoadProblem(), c.says);
    EXPECT_TRUE(damaged.Families().empty());
    EXPECT_EQ(tova_test::ReadBytes(path), spoiled) << "a refused file is not rewritten";
  }
  // The edges that stand: lot 0 (no lot) and lot 11 load with no complaint.
  for (int32_t lot : {0, 11}) {
    SCOPED_TRACE(lot);
    tova_test::WriteBytes(path, good);
    {
      IFFResFile2 file;
      ASSERT_EQ(file.Open(path), 0);
      onLot(lot)(file);
      file.Close();
    }
    auto again = Reopen();
    EXPECT_EQ(again->GetLoadProblem(), "");
    ASSERT_NE(again->FindFamily(number), nullptr);
    EXPECT_EQ(again->FindFamily(number)->lot, lot);
    EXPECT_EQ(again->FindFamily(number)->Members().size(), 1u);
  }
}

namespace {

// A person standing on the lot, reduced to the few fields the neighbourhood asks for. PersonData
// gives out the object's own array, so what the neighbourhood writes there can be read from data
// directly.
class LivePerson : public tova::NeighborhoodPerson {
 public:
  int32_t guid = 0;
  int16_t neighborId = 0;
  int16_t data[tova::kPersonDataCount] = {};
  int32_t GetGuid() const override { return guid; }
  std::string GetDefinitionName() const override { return "Walk-in"; }
  int16_t GetNeighborId() const override { return neighborId; }
  void SetNeighborId(int16_t id) override { neighborId = id; }
  int16_t* PersonData() override { return data; }
};

}  // namespace

TEST_F(NeighborhoodTest, LivePersonsBindToTheirNeighbours) {
  services.AddPerson(0x100, "Ada");
  ASSERT_EQ(hood.Init(), 0);
  Neighbor* ada = hood.FindNeighborByGUID(0x100);
  Family* f = hood.NewFamily();
  ASSERT_EQ(hood.AddToFamily(*ada, *f), 0);
  // Marks the kept data as written by version 3, so words that came in later do not count as
  // known, whatever they hold.
  ada->personDataVersion = 3;
  ada->personData[65] = 9;  // from version 3
  ada->personData[67] = 4;  // from version 4: not copied back

  LivePerson person;
  person.guid = 0x100;
  person.data[67] = -2;
  ASSERT_EQ(hood.BindPerson(person), ada);
  EXPECT_EQ(person.neighborId, ada->id);
  EXPECT_EQ(person.data[65], 9);
  // The person keeps its own -2. Copying a word the old version did not have would have
  // overwritten a live value with the 4.
  EXPECT_EQ(person.data[67], -2);
  EXPECT_EQ(person.data[tova::kPersonDataFamily], f->number);

  person.data[69] = 33;
  person.data[8] = 44;
  hood.UpdateNeighborFromPerson(person);
  // After copying from a live person the neighbour holds current data, and its version is raised
  // to say so. From then on the later words are copied back as well.
  EXPECT_EQ(ada->personDataVersion, Neighbor::kPersonDataVersion);
  EXPECT_EQ(ada->personData[69], 33);
  // Only some words go from the person to the neighbour: word 69 does and word 8 does not, so the
  // 44 is left behind.
  EXPECT_EQ(ada->personData[8], 0);

  LivePerson stranger;
  stranger.guid = 0x777;
  // The GUID is known neither to the neighbourhood nor to the catalogue. Binding then makes a new
  // neighbour, named after the person's definition, and gives the person its id.
  Neighbor* made = hood.BindPerson(stranger);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->name.c_str(), "Walk-in");
  EXPECT_EQ(stranger.neighborId, made->id);
  EXPECT_EQ(stranger.data[tova::kPersonDataFamily], 0);
}

// A person reset on the lot takes back what its neighbour kept of it (the
// words the person's tick copied there) and its family; one the
// neighbourhood does not know is left as it is.
TEST_F(NeighborhoodTest, AResetPersonIsFilledFromItsNeighbour) {
  services.AddPerson(0x100, "Ada");
  ASSERT_EQ(hood.Init(), 0);
  Neighbor* ada = hood.FindNeighborByGUID(0x100);
  Family* f = hood.NewFamily();
  ASSERT_EQ(hood.AddToFamily(*ada, *f), 0);
  LivePerson person;
  person.guid = 0x100;
  ASSERT_EQ(hood.BindPerson(person), ada);
  person.data[69] = 33;
  hood.UpdateNeighborFromPerson(person);

  // Stands for the reset: the person loses its words while the neighbour keeps the copy made just
  // before.
  std::fill(std::begin(person.data), std::end(person.data), int16_t{0});
  ASSERT_TRUE(hood.FillPersonFromNeighbor(person));
  EXPECT_EQ(person.data[69], 33);
  EXPECT_EQ(person.data[tova::kPersonDataFamily], f->number);
  // A stale neighbour id still finds the neighbour by the GUID.
  person.neighborId = 999;
  person.data[69] = 0;
  ASSERT_TRUE(hood.FillPersonFromNeighbor(person));
  EXPECT_EQ(person.data[69], 33);

  LivePerson stranger;
  stranger.guid = 0x777;
  stranger.data[69] = 5;
  EXPECT_FALSE(hood.FillPersonFromNeighbor(stranger));
  // The marker is still there, so a refused fill has not written to the person. Unlike binding,
  // filling also leaves the table of neighbours as it was.
  EXPECT_EQ(stranger.data[69], 5);
  EXPECT_EQ(hood.FindNeighborByGUID(0x777), nullptr) << "filling makes no neighbour";
}

TEST_F(NeighborhoodTest, DailyStatisticsRowCountsMembersFriendsAndRomances) {
  for (int32_t g : {1, 2, 3, 4, 5}) services.AddPerson(g, "p" + std::to_string(g));
  ASSERT_EQ(hood.Init(), 0);
  Family* f = hood.NewFamily();
  Family* other = hood.NewFamily();
  for (int32_t g : {1, 2, 3}) ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(g), *f), 0);
  ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(4), *other), 0);
  ASSERT_EQ(hood.MoveFamilyToLot(*f, 2), 0);
  // Takes GUIDs, while the relationships are keyed by neighbour id. Value 0 is the score and value
  // 1 the romance, and only the direction given is set.
  auto relate = [&](int32_t from, int32_t to, int32_t score, int32_t romance) {
    Neighbor* a = hood.FindNeighborByGUID(from);
    Neighbor* b = hood.FindNeighborByGUID(to);
    a->relationships.AddArray(b->id);
    a->relationships.SetSize(b->id, 2);
    a->relationships.SetValue(b->id, 0, score);
    a->relationships.SetValue(b->id, 1, romance);
  };
  relate(1, 4, 60, 1);  // friend and romance out
  relate(4, 1, 70, 0);  // friend in
  relate(5, 2, 10, 1);  // romance in only
  relate(1, 2, 90, 1);  // inside the family: not counted

  // Adult male worker, adult female, kid female; a visitor who is no member.
  services.lotPersons = {{1, 30, false, true}, {2, 25, true, false}, {3, 8, true, false}, {5, 40, false, true}};
  services.dayFigures.objectCount = 12;
  services.dayFigures.architectureValue = 9000;
  services.dayFigures.money[0] = 150;
  services.dayFigures.money[6] = -20;
  services.dayFigures.funds = 4321;

  hood.ComputeLotStatistics();  // no lot loaded: nothing
  EXPECT_TRUE(f->GetHistory().Rows().empty());
  hood.SetCurrentHouseNumber(2);
  hood.ComputeLotStatistics();
  ASSERT_EQ(f->GetHistory().Rows().size(), 1u);
  const FamilyHistory::Row& row = f->GetHistory().Rows()[0];
  // Slot 1 counts the three members, 7 the objects, 9 the architecture, 17 to 23 the seven money
  // sums and 24 the funds. The relationships are chosen so that each count at the end is 1, so
  // counting one twice or including the pair inside the family would show. The visitor would
  // likewise have raised the counts of adults and workers.
  const FamilyHistory::Row expected = {2, 3, 1, 1, 0, 1, 1, 12, 0, 9000, 0, 0, 0, 0, 0, 0, 0,
                                       150, 0, 0, 0, 0, 0, -20, 4321, 1, 1, 1, 1, 1};
  EXPECT_EQ(row, expected);
}

TEST_F(NeighborhoodTest, DeletingAUserCharacter) {
  services.AddPerson(Neighborhood::kTemplateCharacterGuid, "Template");
  services.AddPerson(0x100, "Shipped");
  ASSERT_EQ(hood.Init(), 0);
  Neighbor* made = nullptr;
  ASSERT_EQ(hood.CreateUserCharacter(&made), 0);
  // Kept by value, because the neighbour is gone once it has been deleted and the GUID is still
  // needed to look for it.
  const int32_t guid = made->guid;
  const fs::path file = dir / "Characters" / "User00000.iff";
  ASSERT_TRUE(fs::exists(file));

  EXPECT_EQ(hood.DeleteUserCharacter(hood.FindNeighborByGUID(0x100)), -1);  // not a user character
  Family* f = hood.NewFamily();
  ASSERT_EQ(hood.AddToFamily(*made, *f), 0);
  EXPECT_EQ(hood.DeleteUserCharacter(made), -1);  // a member
  // Both refusals above must come before anything is taken off the lot. Otherwise a character who
  // stays would already have lost its live person.
  EXPECT_TRUE(services.removedLive.empty());
  ASSERT_EQ(hood.RemoveFromFamily(*made), 0);
  services.unloadFails = true;
  // A failure to unload the character is passed on, and the neighbour stays in the table: the
  // second try uses the same pointer and succeeds.
  EXPECT_EQ(hood.DeleteUserCharacter(made), -1);
  services.unloadFails = false;
  ASSERT_EQ(hood.DeleteUserCharacter(made), 0);
  EXPECT_EQ(hood.FindNeighborByGUID(guid), nullptr);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(services.removedLive.back(), guid);
}

TEST_F(NeighborhoodTest, RenumberingANeighbourKeepsRelationshipsAndFamiliesAndSaves) {
  ASSERT_NO_FATAL_FAILURE(AdaBoAndCy());
  Neighbor* ada = hood.FindNeighborByGUID(0x100);
  Neighbor* bo = hood.FindNeighborByGUID(0x200);
  Neighbor* cy = hood.FindNeighborByGUID(0x300);
  ASSERT_TRUE(ada && bo && cy);
  // Copied now, since renumbering changes the id inside the neighbour and the old values are
  // needed as keys afterwards.
  const int16_t adaId = ada->id, boId = bo->id, cyId = cy->id;
  // Cy knows Ada, then Bo; the order of Cy's relationships must survive.
  for (int16_t to : {adaId, boId}) {
    cy->relationships.AddArray(to);
    cy->relationships.SetSize(to, 2);
    cy->relationships.SetValue(to, 0, to == adaId ? 60 : 20);
  }
  // A leftover array under the id Ada will take must not shadow hers.
  bo->relationships.AddArray(57);
  bo->relationships.SetSize(57, 1);
  bo->relationships.SetValue(57, 0, -99);
  bo->relationships.AddArray(adaId);
  bo->relationships.SetSize(adaId, 1);
  // Bo now has two arrays that will want the same key: the leftover with -99 under 57, and his
  // real score for Ada under her old id. After the renumbering 57 must give 45.
  bo->relationships.SetValue(adaId, 0, 45);
  // Ada's own relationships are keyed by the others' ids and stay.
  ada->relationships.AddArray(boId);
  ada->relationships.SetSize(boId, 1);
  ada->relationships.SetValue(boId, 0, 33);
  Family* f = hood.NewFamily();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(hood.AddToFamily(*ada, *f), 0);
  // Ada and Bo stand on the lot.
  LivePerson adaOnLot, boOnLot;
  adaOnLot.guid = 0x100;
  boOnLot.guid = 0x200;
  // The neighbourhood finds the persons on the lot through this list, which is how a new id can
  // reach them.
  services.livePersons = {&adaOnLot, &boOnLot};
  ASSERT_EQ(hood.BindPerson(adaOnLot), ada);
  ASSERT_EQ(hood.BindPerson(boOnLot), bo);

  struct Refusal {
    int32_t id;
    const char* why;
  };
  // An id must be free and lie within 1 to 32767. 0x8000 is 32768, which would turn negative if it
  // were simply stored in the 16-bit id. After each refusal the table must be as it was.
  for (const Refusal& r : {Refusal{boId, "another's id"}, Refusal{0, "zero"}, Refusal{-4, "negative"},
                           Refusal{0x8000, "past 32767"}}) {
    EXPECT_EQ(hood.RenumberNeighbor(*ada, r.id), -1) << r.why;
    EXPECT_EQ(ada->id, adaId) << r.why;
    EXPECT_EQ(hood.GetNeighbor(adaId), ada) << r.why;
    EXPECT_EQ(hood.GetNeighbor(boId), bo) << r.why;
  }
  Neighbor stranger;
  stranger.id = 40;
  // Id 41 is free, but this object is not in the neighbourhood's table, so it must not get into it
  // by being renumbered.
  EXPECT_EQ(hood.RenumberNeighbor(stranger, 41), -1);
  EXPECT_EQ(hood.GetNeighbor(41), nullptr);
  // Asking for the id it already has is a success that changes nothing, and not a clash with
  // itself.
  EXPECT_EQ(hood.RenumberNeighbor(*ada, adaId), 0);

  constexpr int16_t kNew = 57;
  ASSERT_EQ(hood.RenumberNeighbor(*ada, kNew), 0);
  EXPECT_EQ(ada->id, kNew);
  EXPECT_EQ(hood.GetNeighbor(kNew), ada);
  EXPECT_EQ(hood.GetNeighbor(adaId), nullptr);
  EXPECT_EQ(hood.FindNeighborByGUID(0x100), ada);
  // The array changes its key in its place. Removing it and adding it again would have put Ada
  // behind Bo.
  EXPECT_EQ(cy->relationships.GetIdAt(0), kNew);
  EXPECT_EQ(cy->relationships.GetIdAt(1), boId);
  EXPECT_EQ(cy->relationships.GetValue(kNew, 0), 60);
  EXPECT_EQ(cy->relationships.GetSize(adaId), 0);
  EXPECT_EQ(bo->relationships.GetValue(kNew, 0), 45);
  EXPECT_EQ(ada->relationships.GetValue(boId, 0), 33);
  EXPECT_EQ(hood.GetNeighborInfo(kNew, 6), f->lot);
  EXPECT_EQ(adaOnLot.neighborId, kNew);
  EXPECT_EQ(boOnLot.neighborId, boId);
  // A freed id is free again for others.
  EXPECT_EQ(hood.RenumberNeighbor(*cy, adaId), 0);
  ASSERT_EQ(hood.Save(kVersion), 0);

  auto again = Reopen();
  // By now Ada has id 57 and Cy has taken the id Ada gave up. The checks below would catch a save
  // that mixed the two, as well as relationships still keyed by the old ids.
  Neighbor* ada2 = again->GetNeighbor(kNew);
  ASSERT_NE(ada2, nullptr);
  EXPECT_EQ(ada2->guid, 0x100);
  EXPECT_STREQ(ada2->name.c_str(), "Ada");
  EXPECT_EQ(ada2->personData[tova::kPersonDataFamily], f->number);
  EXPECT_TRUE(again->FindFamily(f->number)->HasMember(0x100));
  Neighbor* cy2 = again->GetNeighbor(adaId);
  ASSERT_NE(cy2, nullptr);
  EXPECT_EQ(cy2->guid, 0x300);
  EXPECT_EQ(cy2->relationships.GetValue(kNew, 0), 60);
  EXPECT_EQ(cy2->relationships.GetValue(boId, 0), 20);
  EXPECT_EQ(again->GetNeighbor(boId)->relationships.GetValue(kNew, 0), 45);
  EXPECT_EQ(again->GetNeighbor(cyId), nullptr);
}

TEST_F(NeighborhoodTest, RenumberingTheLastNeighbourDownLeavesNoEmptyTail) {
  ASSERT_NO_FATAL_FAILURE(AdaBoAndCy());
  Neighbor* ada = hood.FindNeighborByGUID(0x100);
  Neighbor* cy = hood.FindNeighborByGUID(0x300);
  ASSERT_TRUE(ada && cy);
  ASSERT_EQ(hood.GetNeighborSlotCount(), 3);
  ASSERT_EQ(ada->id, 1);
  ASSERT_EQ(cy->id, 3);
  // Freeing the first slot and moving the last one into it shortens the table.
  hood.FreeNeighbor(ada);
  ASSERT_EQ(hood.RenumberNeighbor(*cy, 1), 0);
  // Cy moves from slot 3 to slot 1, so slot 3 at the end is empty and cut off. Two slots are left,
  // Cy's and Bo's, and the walk ends after 2.
  EXPECT_EQ(hood.GetNeighborSlotCount(), 2);
  EXPECT_EQ(hood.GetNeighbor(1), cy);
  EXPECT_EQ(hood.GetNextNeighborIndex(2), 0);
  ASSERT_EQ(hood.Save(kVersion), 0);
  auto again = Reopen();
  EXPECT_EQ(again->GetNeighbor(1)->guid, 0x300);
  // Ada comes back from the catalogue into a free slot.
  ASSERT_NE(again->FindNeighborByGUID(0x100), nullptr);
  // She is still in the fake's catalogue, so loading makes her a neighbour again, and with slots 1
  // and 2 taken she adds a third.
  EXPECT_EQ(again->GetNeighborSlotCount(), 3);
}

namespace {

// Where each chunk of a resource file starts, in file order (header 64
// bytes; each chunk's 76-byte header holds its big-endian size).
std::vector<size_t> ChunkStarts(const std::string& bytes) {
  std::vector<size_t> starts;
  size_t at = 64;
  while (at + 76 <= bytes.size()) {
    starts.push_back(at);
    // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
    // otherwise be widened with its upper bits set and spoil the size.
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
    // The size is in bytes 4 to 7 of the chunk header, highest byte first, so 00 00 01 00 is 256.
    // It includes the header itself, so adding it to the start gives the next chunk.
    const uint32_t size = b(4) << 24 | b(5) << 16 | b(6) << 8 | b(7);
    // A size smaller than the header cannot be right, and a size of 0 would keep the loop in the
    // same place forever.
    if (size < 76) break;
    at += size;
  }
  return starts;
}

}  // namespace

// A neighbourhood file that does not read whole is refused with its reason:
// cut at every chunk boundary and inside every chunk (its header and its
// record), a chunk grown over the next one, a family record whose member
// count runs past its bytes. Nothing is kept of it, it is never written
// over, and no save is taken until a load succeeds.
TEST_F(NeighborhoodTest, AFileThatDoesNotReadWholeIsRefusedAndNeverWrittenOver) {
  AdaBoAndCy();
  Family* smiths = hood.NewFamily();
  smiths->SetName("Smith");
  ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x100), *smiths), 0);
  ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x200), *smiths), 0);
  ASSERT_EQ(hood.MoveFamilyToLot(*smiths, 1), 0);
  ASSERT_EQ(hood.Save(kVersion), 0);
  const std::string good = tova_test::ReadBytes(path);
  const std::vector<size_t> starts = ChunkStarts(good);
  // The cases below need at least the starts of the first three chunks.
  ASSERT_GE(starts.size(), 4u);

  struct Case {
    std::string what;
    std::string bytes;
  };
  std::vector<Case> cases;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : good.size();
    // For the first chunk this leaves the 64 bytes of the file header and nothing else. For the
    // others it is a file that ends neatly between chunks, where no single chunk looks damaged.
    cases.push_back({"cut at chunk " + std::to_string(i), good.substr(0, starts[i])});
    cases.push_back({"cut in chunk " + std::to_string(i) + "'s header", good.substr(0, starts[i] + 40)});
    // Cuts halfway through the record. It takes at least two record bytes for the cut to leave one
    // and lose one: a chunk of 78 bytes is cut after 77. With a single byte this would be the same
    // file as the next case.
    if (end - starts[i] > 77)
      cases.push_back({"cut in chunk " + std::to_string(i) + "'s record", good.substr(0, (starts[i] + 76 + end) / 2)});
    cases.push_back({"cut one byte short of chunk " + std::to_string(i) + "'s end", good.substr(0, end - 1)});
  }
  // The first chunk grown by the second one's size: it lies over it.
  {
    std::string over = good;
    const size_t first = starts[0], second = starts[1];
    // The distance from the first chunk to the third, which is the size of the first two together.
    // The first chunk then ends where the third begins and hides the second.
    const auto size = static_cast<uint32_t>(starts[2] - first);
    // Writes the size back highest byte first, shifting by 24, 16, 8 and 0, to match how
    // ChunkStarts reads it.
    for (int k = 0; k < 4; ++k) over[first + 4 + k] = static_cast<char>(size >> (24 - 8 * k));
    ASSERT_NE(second, first);
    cases.push_back({"a chunk over the next", over});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tova_test::WriteBytes(path, c.bytes);
    Neighborhood damaged(services);
    damaged.SetPath(path.c_str());
    EXPECT_NE(damaged.Init(), 0);
    EXPECT_NE(damaged.GetLoadProblem(), "");
    EXPECT_TRUE(damaged.RefusedItsFile());
    EXPECT_TRUE(damaged.Families().empty());
    // The refusal stays with the object: as long as no load has succeeded it holds nothing worth
    // saving, and a save would replace the player's file with an empty neighbourhood.
    EXPECT_NE(damaged.Save(kVersion), 0) << "nothing is saved over a refused file";
    EXPECT_EQ(tova_test::ReadBytes(path), c.bytes);
  }

  // A family record one member short of its count: refused by its number.
  tova_test::WriteBytes(path, good);
  {
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), 0);
    MemHandle h = file.GetResource(tova::kFamilyChunk, static_cast<ResId>(smiths->number), nullptr);
    ASSERT_NE(h, nullptr);
    // Leaves out the last four bytes, one member's GUID, while the count in the record still says
    // two.
    std::vector<uint8_t> record(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h) - 4);
    file.ReleaseResource(h);
    tova::ResFileSource source(&file);
    ASSERT_EQ(source.PutResource(tova::kFamilyChunk, static_cast<ResId>(smiths->number), "", std::move(record)), 0);
    file.Close();
  }
  const std::string shortRecord = tova_test::ReadBytes(path);
  Neighborhood counted(services);
  counted.SetPath(path.c_str());
  EXPECT_NE(counted.Init(), 0);
  // The chunks of this file are all in order, so the fault is found in the record itself and the
  // reason can name the family.
  EXPECT_EQ(counted.GetLoadProblem(), "Family " + std::to_string(smiths->number) + "'s record does not read whole.");
  EXPECT_EQ(tova_test::ReadBytes(path), shortRecord);

  // The whole file, written back, reads again.
  tova_test::WriteBytes(path, good);
  auto again = Reopen();
  EXPECT_FALSE(again->RefusedItsFile());
  ASSERT_NE(again->FindFamily(smiths->number), nullptr);
  EXPECT_EQ(again->FindFamily(smiths->number)->Members().size(), 2u);
}

// Families that cannot stand together are mended as they are read, each mend
// told in a sentence: of two families on one lot the later in the file leaves
// it (no house file names either), a person listed by two families stays with
// the first, a member nobody is leaves the family. Nothing else changes, and
// the file stays as it was.
TEST_F(NeighborhoodTest, FamiliesThatCannotStandTogetherAreMendedAndTold) {
  AdaBoAndCy();
  // The Smiths come first in the file (the newer family is saved first).
  Family* larks = hood.NewFamily();
  larks->SetName("Lark");
  Family* smiths = hood.NewFamily();
  smiths->SetName("Smith");
  ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x100), *smiths), 0);
  ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x200), *larks), 0);
  ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x300), *larks), 0);
  // Gives each family its own lot and its own people, so the good file needs no mending and each
  // case below brings in a single conflict.
  ASSERT_EQ(hood.MoveFamilyToLot(*smiths, 1), 0);
  ASSERT_EQ(hood.MoveFamilyToLot(*larks, 5), 0);
  const int32_t s = smiths->number, l = larks->number;
  ASSERT_EQ(hood.Save(kVersion), 0);
  const std::string good = tova_test::ReadBytes(path);
  const std::string smith = "family " + std::to_string(s) + " (Smith)", lark = "family " + std::to_string(l) + " (Lark)";

  // Starts from the good bytes and changes only the Larks' record. It works on a loaded copy,
  // which lets a case set a lot or a member that the neighbourhood's own calls would refuse.
  auto rewrite = [&](const std::function<void(Family&)>& change) {
    tova_test::WriteBytes(path, good);
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), 0);
    Family f;
    ASSERT_TRUE(f.Load(file, l));
    change(f);
    ASSERT_TRUE(f.Save(file));
    file.Close();
  };
  struct Case {
    const char* what;
    std::function<void(Family&)> change;
    std::vector<std::string> told;
    // What the Larks should look like after the load. The Smiths come earlier in the file and win
    // each conflict, so they need no fields here.
    int32_t larksLot;
    std::vector<int32_t> larksMembers;
  };
  const std::vector<Case> cases = {
      {"two families on one lot", [](Family& f) { f.lot = 1; },
       {"Lot 1 held both " + smith + " and " + lark + ": " + lark + " now has no lot."}, 0, {0x200, 0x300}},
      {"one person in two families",
       [](Family& f) {
         f.RemoveMember(0x200);
         f.RemoveMember(0x300);
         // The list is now Ada and Cy. Ada is already with the Smiths and is taken out, while Cy,
         // whom nobody else claims, stays.
         f.AddMember(0x100);
         f.AddMember(0x300);
       },
       {"Ada was a member of both " + smith + " and " + lark + ": now only of " + smith + "."}, 5, {0x300}},
      {"a member nobody is", [](Family& f) { f.AddMember(0x7777); },
       {"A member of " + lark + " is nobody in the neighbourhood (0x00007777): taken out of the family."}, 5,
       {0x200, 0x300}},
      {"every member gone",
       [](Family& f) {
         f.RemoveMember(0x200);
         f.RemoveMember(0x300);
         // Somebody unknown is now the only member. Taking that one out empties the family, so two
         // mends are told, in the order in which they come about.
         f.AddMember(0x7777);
       },
       {"A member of " + lark + " is nobody in the neighbourhood (0x00007777): taken out of the family.",
        "That leaves " + lark + " with no members: it leaves the neighbourhood."},
       5, {}},
      // The lot's objects may take every member out of a family in play
      // (the last one dies or moves away), and the lot is saved so: no
      // damage, and the next lot load lets the family go.
      {"every member left in play",
       [](Family& f) {
         // The record itself lists no members, so nothing is taken out on loading and nothing is
         // told. This differs from the case above, where the family became empty through a mend.
         f.RemoveMember(0x200);
         f.RemoveMember(0x300);
       },
       {}, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ASSERTs inside rewrite leave only the lambda, so this wrapper ends the test if the file
    // could not be prepared.
    ASSERT_NO_FATAL_FAILURE(rewrite(c.change));
    const std::string spoiled = tova_test::ReadBytes(path);
    auto mended = Reopen();
    EXPECT_EQ(mended->GetMends(), c.told);
    ASSERT_NE(mended->FindFamily(s), nullptr);
    ASSERT_NE(mended->FindFamily(l), nullptr);
    EXPECT_EQ(mended->FindFamily(s)->lot, 1);
    // The family that was first in the file keeps its lot and its single member in each case, so a
    // mend takes only from the later one.
    EXPECT_EQ(mended->FindFamily(s)->Members(), std::vector<int32_t>{0x100});
    EXPECT_EQ(mended->FindFamily(l)->lot, c.larksLot);
    EXPECT_EQ(mended->FindFamily(l)->Members(), c.larksMembers);
    EXPECT_EQ(tova_test::ReadBytes(path), spoiled) << "mending changes nothing on disk";
  }
  tova_test::WriteBytes(path, good);
  // The counterpart to the cases: the unspoiled file gives no mends, so the sentences above come
  // from the changes and not from how the families were set up.
  EXPECT_TRUE(Reopen()->GetMends().empty());
}
