// Loading, saving and evicting lots: the neighbourhood over a real house whose
// parts are small fakes, and a recording stand-in for the lot's live objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/FifoReader.h"

#include "LotFakes.h"
#include "NeighborhoodFakes.h"
#include "gamedata/CommandIds.h"
#include "gamedata/FamilyExport.h"
#include "gamedata/FloatConstants.h"
#include "gamedata/House.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/ResourceSource.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "support/ScratchDir.h"

namespace {

using tova::Family;
using tova::LotPersonObject;
using tova::Neighbor;
using tova::Neighborhood;
namespace fs = std::filesystem;

// Keeps its globals and figures in its state record, so a lot file carries
// them.
class StateSimulator : public tova_test::FakeLotSimulator {
 public:
  // Staging buffer for Reconstitute: the stream works on a plain array of shorts, while the
  // globals are reached one at a time through GetGlobal and SetGlobal.
  std::array<int16_t, 32> saved{};
  // Indexed as WriteLot fills it: 0 is figure C, 1 is figure A, 2 is figure B. GetFigure and
  // SetFigure index without a range check, so n must be 0 to 2.
  std::array<int32_t, 3> figures{};
  int32_t GetFigure(int32_t n) const override { return figures[static_cast<size_t>(n)]; }
  void SetFigure(int32_t n, int32_t v) override { figures[static_cast<size_t>(n)] = v; }
  // The staging buffer can keep its old contents, because Reconstitute fills it from the globals
  // before it touches the stream.
  void ResetState() override {
    globals.clear();
    figures = {};
  }
  // One routine serves both directions. On a save the first loop collects the globals and the last
  // puts the same values back; on a load the stream overwrites the buffer in between, so the last
  // loop installs what the file held. Only globals 0 to 31 travel, and the order shorts then longs
  // is the record's layout, so changing it changes both sides at once.
  void Reconstitute(ReconStream& s, int32_t) {
    for (int32_t i = 0; i < 32; ++i) saved[static_cast<size_t>(i)] = GetGlobal(i);
    s.SerializeShorts(saved.data(), 32);
    s.SerializeLongs(figures.data(), 3);
    for (int32_t i = 0; i < 32; ++i) SetGlobal(i, saved[static_cast<size_t>(i)]);
  }
  // The wrapper is a local that points at this simulator, so loading changes the globals and
  // figures in place. The type code has to match the one in SaveState or the record is looked up
  // under another type.
  int32_t LoadState(iResFile& f, int16_t id, int32_t* version) override {
    SimpleReconObject<StateSimulator> r(this, TypeCode("VUXI"));
    return ReconObject::LoadFromResFile(r, f, id, version);
  }
  int32_t SaveState(iResFile& f, int16_t id, int32_t version) override {
    SimpleReconObject<StateSimulator> r(this, TypeCode("VUXI"));
    return ReconObject::SaveToResFile(r, version, f, id);
  }
};

// The parts are members returned by reference, so they live as long as this object, which the
// house owns. The two nested structs exist to let a test set the values from which a lot's worth
// is counted.
class Parts : public tova::HouseParts {
 public:
  tova::iLotWorld& World() override { return world; }
  tova::iLotObjects& Objects() override { return objects; }
  tova::iLotSimulator& Simulator() override { return simulator; }
  // Figure A is what the objects cost, figure B what was built.
  struct ValuedWorld : tova_test::FakeLotWorld {
    // A value of 0 also reports that nothing was built, so a lot written with b = 0 differs from
    // one with b = 200 in both the flag and the amount.
    int32_t GetBuildValue(bool& built) const override {
      built = value != 0;
      return value;
    }
    int32_t value = 0;
  } world;
  struct ValuedObjects : tova_test::FakeLotObjects {
    tova::LotObjectStatistics GetStatistics() const override { return stats; }
    tova::LotObjectStatistics stats;
  } objects;
  StateSimulator simulator;
};

// The lot's live persons and everything the lot operations ask of them.
class NeighborhoodLotServices : public tova_test::FakeNeighborhoodServices {
 public:
  // Tests fill this to say who stands on the lot. The services below change it in place, so after
  // a load it shows the resulting marks and who is left.
  std::vector<LotPersonObject> people;
  std::vector<std::string> events;
  std::vector<int16_t> removed;
  std::vector<int32_t> created;
  std::vector<int32_t> firstDays;
  std::vector<int> evictions;  // 1 clearing, 0 not
  bool switchOn = false;

  std::vector<LotPersonObject> GetLotPersonObjects() override { return people; }
  // An object number that matches no entry changes nothing and raises no error.
  void SetVisitorMark(int16_t object, int16_t mark) override {
    for (auto& p : people)
      if (p.object == object) p.visitorMark = mark;
  }
  // The number is recorded even when no person has it. The person also leaves the list, so a later
  // GetLotPersonObjects no longer returns them.
  void RemoveLotObject(int16_t object) override {
    removed.push_back(object);
    std::erase_if(people, [&](const LotPersonObject& p) { return p.object == object; });
  }
  // Answers from the objects created through CreateObjectOfGuid, not from people. A test that
  // wants another creation seen must clear the created list first.
  bool HasObjectOfGuid(int32_t guid) override {
    return std::find(created.begin(), created.end(), guid) != created.end();
  }
  bool CreateObjectOfGuid(int32_t guid) override {
    created.push_back(guid);
    return true;
  }
  void RunLotEvent(const std::string& event) override { events.push_back(event); }
  void ClearLotForEviction(bool clear) override { evictions.push_back(clear ? 1 : 0); }
  void StartFirstDay(int32_t hour) override { firstDays.push_back(hour); }
  // Writes the same field GetMoney reads, so a test can check what a load handed to the lot and
  // can also set the amount a save will collect.
  void SetMoney(int32_t m) override { money = m; }
  bool IsApplicationSwitchOn() override { return switchOn; }
};

// Member order matters. The neighbourhood holds a reference to the services and the house holds a
// pointer to the neighbourhood, so the house is declared last and destroyed first. The parts
// pointer comes before the house because the house's factory writes to it.
class NeighborhoodLotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Ok());
    // The constants are one instance shared by the whole process, so figures read by an earlier
    // test would otherwise carry over into this one.
    tova::NeighborhoodConstants::Instance().Reset();
    path = (dir / "Neighborhood.iff").string();
    // The path is set but Init is left to the tests, which first add the persons that Init should
    // find.
    hood.SetPath(path.c_str());
    hood.SetHouse(&house);
    house.CreateWorld();
    ASSERT_TRUE(house.HasWorld());
    // House files live in a Houses folder beside the neighbourhood file, and WriteLot needs that
    // folder to be there.
    fs::create_directories(dir / "Houses");
  }

  // Valid once SetUp has created the world, since that is when the factory sets the pointer. The
  // house owns the parts, so the reference must not outlive it.
  Parts& LotParts() { return *parts; }

  // Writes lot n's house file; the lot's objects are worth `a`, what was
  // built `b`, and the file keeps figure C.
  void WriteLot(int32_t lot, int32_t a = 0, int32_t b = 0, int32_t c = 0, bool imported = false) {
    // The figures go in the order C, A, B, unlike the parameters. The amounts a and b are also put
    // in the fake objects and world, so the stored figures and the live counts agree.
    LotParts().simulator.figures = {c, a, b};
    LotParts().objects.stats.valueTotal1 = a;
    LotParts().world.value = b;
    FixedPath file;
    hood.GetHouseFileName(lot, file);
    // Saves the world as it stands now, so the simulator's globals at this moment go into the
    // lot's file too. A test that wants a mark in the file sets the global before calling
    // WriteLot.
    ASSERT_EQ(house.Save(file.c_str()), 0);
    if (imported) {
      IFFResFile2 f;
      ASSERT_EQ(f.Open(file.c_str()), 0);
      // An export record, even with default contents, is what makes the lot count as imported. It
      // is added after the house save, to the file that save has just made.
      tova::ExpFamilyInfo info;
      SimpleReconObject<tova::ExpFamilyInfo> record(&info, tova::kExportInfoChunk);
      ASSERT_EQ(ReconObject::SaveToResFile(record, 0, f, 1), 0);
      f.Close();
    }
  }

  // A family of the given people (GUIDs), saved to the file.
  Family* MakeFamily(std::initializer_list<int32_t> guids, int32_t funds) {
    // The GUIDs must already be known to the neighbourhood, because the lookup result is
    // dereferenced unchecked; that means AddPerson before Init. Tests that load a lot afterwards
    // keep the family's number and look it up again rather than trust the returned pointer.
    Family* f = hood.NewFamily();
    for (int32_t guid : guids) EXPECT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(guid), *f), 0);
    f->funds = funds;
    return f;
  }

  // A second neighbourhood over the same path shares no families with the first, so what it shows
  // was really written. It has no house, so it serves for looking at families and settings, not
  // for loading lots.
  std::unique_ptr<Neighborhood> Reopen() {
    auto again = std::make_unique<Neighborhood>(services);
    again->SetPath(path.c_str());
    EXPECT_EQ(again->Init(), 0);
    return again;
  }

  // The lot a player's character belongs to, kept in the file.
  void SetLot(int32_t guid, int16_t lot) {
    // The person must exist, as the pointer is not checked. The data version is set along with the
    // lot so that the two agree, and the change reaches the file with the test's next Save.
    Neighbor* n = hood.FindNeighborByGUID(guid);
    n->personData[tova::kPersonDataLot] = lot;
    n->personDataVersion = Neighbor::kPersonDataVersion;
  }

  tova_test::ScratchDir dir;
  NeighborhoodLotServices services;
  std::string path;
  Neighborhood hood{services};
  Parts* parts = nullptr;
  // The factory keeps a raw pointer before handing ownership to the house. Should the house ask
  // for parts again, LotParts follows to the new ones.
  tova::House house{&hood, [this](int32_t) {
                      auto made = std::make_unique<Parts>();
                      parts = made.get();
                      return made;
                    }};
};

TEST_F(NeighborhoodLotTest, RefusesLotsOutsideTheNeighbourhoodAndMissingHouseFiles) {
  ASSERT_EQ(hood.Init(), 0);
  // Lots 12 and -1 are refused by number, while lot 4 is a good number without a file and gets its
  // own code. The second argument is the family moving in, with -1 for none.
  EXPECT_EQ(hood.LoadLot(12, -1), -1);
  EXPECT_EQ(hood.LoadLot(-1, -1), -1);
  EXPECT_EQ(hood.LoadLot(4, -1), Neighborhood::kLotFileMissing);
  EXPECT_EQ(hood.GetCurrentHouseNumber(), 0);
  Neighborhood alone(services);
  alone.SetPath(path.c_str());
  EXPECT_EQ(alone.LoadLot(0, -1), -1) << "no house to load into";
}

// A house file that is a pipe, a folder or a link that leads nowhere is
// refused in words before anything changes: going back to the
// neighbourhood, the lot played stays with its family, and what stands
// there stays.
TEST_F(NeighborhoodLotTest, AHouseFileThatIsNoFileIsRefusedBeforeTheLotPlayedChanges) {
  services.AddPerson(0x100, "Ann");
  ASSERT_EQ(hood.Init(), 0);
  const int32_t number = MakeFamily({0x100}, 100)->number;
  ASSERT_EQ(hood.MoveFamilyToLot(*hood.FindFamily(number), 3), 0);
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  WriteLot(3);
  ASSERT_EQ(hood.LoadLot(3, -1), 0);
  // The pointer itself is kept, not just the number: the loop below compares it to show that a
  // refused return leaves the very same family object in the house.
  Family* const living = house.GetCurrentFamily();
  ASSERT_EQ(living->number, number);
  FixedPath zero;
  // Lot 0 is what ReturnToNeighborhood loads, so its file is the one replaced by each kind in
  // turn.
  hood.GetHouseFileName(0, zero);
  const struct {
    const char* kind;
    fs::file_type type;
  } kinds[] = {{"a named pipe", fs::file_type::fifo},
               {"a folder", fs::file_type::directory},
               {"a link that leads nowhere", fs::file_type::symlink}};
  for (const auto& k : kinds) {
    // Clears what the previous kind left. For a link this removes the link itself, and for a
    // folder it works whether or not the folder is empty.
    fs::remove_all(zero.c_str());
    // An ordinary open of a pipe for reading waits until somebody writes to it, so the refusal has
    // to come from the file's type and not from a failed read.
    if (k.type == fs::file_type::fifo) ASSERT_TRUE(tova_test::MakeFifo(zero.c_str()));
    if (k.type == fs::file_type::directory) fs::create_directory(zero.c_str());
    if (k.type == fs::file_type::symlink) fs::create_symlink("nowhere/House00.iff", zero.c_str());
    EXPECT_NE(hood.ReturnToNeighborhood(), 0) << k.kind;
    EXPECT_EQ(hood.GetLotProblem(), std::string("It is ") + k.kind + ", not a lot file.");
    EXPECT_EQ(hood.GetCurrentHouseNumber(), 3) << k.kind;
    EXPECT_EQ(house.GetCurrentFamily(), living) << k.kind;
    // symlink_status looks at the link itself; plain status would follow it and report that
    // nothing is there.
    EXPECT_EQ(fs::symlink_status(zero.c_str()).type(), k.type) << k.kind;
  }
}

TEST_F(NeighborhoodLotTest, AFamilyMovingInPaysTheHouseValueAndStartsItsFirstDay) {
  services.AddPerson(0x100, "Ann");
  ASSERT_EQ(hood.Init(), 0);
  // The number is taken at once, because the family is looked up afresh after the load.
  Family* f = MakeFamily({0x100}, 20000);
  const int32_t number = f->number;
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  WriteLot(3, 1000, 1000, 500);
  // Drops what was sent while the test was set up, so the check on the last broadcast concerns the
  // load.
  services.broadcasts.clear();

  ASSERT_EQ(hood.LoadLot(3, number), 0);
  Family* moved = hood.FindFamily(number);
  ASSERT_NE(moved, nullptr);
  // 700 + 1000 + 500 = 2200, which leaves 17800 of the 20000. Both a and b are 1000, so this sum
  // does not show which of the two is taken at seven tenths.
  const int32_t value = 1000 * 7 / 10 + 1000 + 500;
  EXPECT_EQ(moved->lot, 3);
  EXPECT_EQ(moved->houseValue, value);
  EXPECT_EQ(moved->funds, 20000 - value);
  EXPECT_EQ(services.money, 20000 - value);
  EXPECT_EQ(house.GetCurrentFamily(), moved);
  EXPECT_EQ(LotParts().simulator.GetGlobal(Neighborhood::kSimFamily), number);
  EXPECT_EQ(LotParts().simulator.GetGlobal(Neighborhood::kSimLot), 3);
  EXPECT_EQ(services.firstDays, std::vector<int32_t>{7});
  EXPECT_EQ(services.events, std::vector<std::string>{"reset lot"});
  // The first visit ends with this load, so a later load of the lot does not start the first day
  // again.
  EXPECT_EQ(moved->flags & Family::kFlagFirstVisit, 0);
  ASSERT_FALSE(services.broadcasts.empty());
  EXPECT_EQ(services.broadcasts.back().first, Neighborhood::kCommandLotLoaded);
  EXPECT_EQ(hood.GetCurrentHouseNumber(), 3);
}

TEST_F(NeighborhoodLotTest, MovingIntoATakenLotIsRefused) {
  services.AddPerson(0x100, "Ann");
  services.AddPerson(0x101, "Bo");
  ASSERT_EQ(hood.Init(), 0);
  Family* a = MakeFamily({0x100}, 100);
  Family* b = MakeFamily({0x101}, 100);
  ASSERT_EQ(hood.MoveFamilyToLot(*a, 2), 0);
  const int32_t bNumber = b->number;
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  // With the house file in place, the refusal below comes from family a living there and not from
  // a missing file.
  WriteLot(2);
  EXPECT_EQ(hood.LoadLot(2, bNumber), -1);
}

TEST_F(NeighborhoodLotTest, VisitorMarksAndWhoLeavesTheLot) {
  services.AddPerson(0x100, "Member");
  services.AddPerson(0x200, "Visitor");
  services.AddPerson(0x300, "Kept mark");
  services.AddPerson(0x400, "Stray user", true);
  services.AddPerson(0x500, "Homeless family");
  services.AddPerson(0x600, "Own lot user", true);
  ASSERT_EQ(hood.Init(), 0);
  Family* home = MakeFamily({0x100}, 500);
  ASSERT_EQ(hood.MoveFamilyToLot(*home, 5), 0);
  // Without the first-visit flag the load is an ordinary return home, which is why no first day is
  // expected at the end.
  home->flags &= ~Family::kFlagFirstVisit;
  MakeFamily({0x500}, 10);  // no lot
  SetLot(0x600, 5);
  SetLot(0x400, 7);
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  WriteLot(5);
  // Each entry is object, GUID, whether it is a player's character, and visitor mark. The starting
  // marks are chosen so that a change shows: the member begins at 2 and must drop to 0, the
  // visitor begins at 0 and must rise to 1.
  services.people = {{1, 0x100, false, 2}, {2, 0x200, false, 0}, {3, 0x300, false, 3},
                     {4, 0x400, true, 0},  {5, 0x500, false, 1}, {6, 0x600, true, 0}};

  ASSERT_EQ(hood.LoadLot(5, -1), 0);
  // Object 4 is a player's character whose lot is 7, and object 5 belongs to a family that has no
  // lot. Object 6 is a player's character too, but its lot is 5, so it stays.
  EXPECT_EQ(services.removed, (std::vector<int16_t>{4, 5}));
  std::map<int16_t, int16_t> marks;
  for (auto& p : services.people) marks[p.object] = p.visitorMark;
  // The member gets 0, the visitor and the player's character of this lot get 1, and a mark of 3
  // is left as it was.
  EXPECT_EQ(marks, (std::map<int16_t, int16_t>{{1, 0}, {2, 1}, {3, 3}, {6, 1}}));
  EXPECT_TRUE(services.firstDays.empty());
  EXPECT_EQ(services.money, 500);
}

TEST_F(NeighborhoodLotTest, TheTutorialControllerComesToTheNeighbourhoodViewUntilTheTutorialIsDone) {
  ASSERT_EQ(hood.Init(), 0);
  WriteLot(0);
  WriteLot(1);
  // Read the rows as state, switch, lot, tutorial lot, created. States 0 and 2 bring the
  // controller and 3 does not; the application switch prevents it; lot 1 gets it only when it is
  // the tutorial lot.
  struct Case {
    int16_t state;
    bool switchOn;
    int32_t lot;
    bool tutorialLot;
    bool created;
  } cases[] = {
      {0, false, 0, false, true},  {2, false, 0, false, true}, {3, false, 0, false, false},
      {0, true, 0, false, false},  {0, false, 1, false, false}, {0, false, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " lot " << c.lot);
    // HasObjectOfGuid answers from this list, so a controller left from the previous case would
    // seem to be on the lot already.
    services.created.clear();
    services.switchOn = c.switchOn;
    services.tutorial = c.tutorialLot;
    hood.SetSetting(Neighborhood::kSettingTutorialState, c.state);
    // The state is saved before the load so that memory and file agree on it.
    ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
    // Puts each case back at the neighbourhood view, since the case before may have ended on lot
    // 1.
    hood.SetCurrentHouseNumber(0);
    ASSERT_EQ(hood.LoadLot(c.lot, -1), 0);
    EXPECT_EQ(services.created.size(), c.created ? 1u : 0u);
    EXPECT_EQ(LotParts().simulator.GetGlobal(Neighborhood::kSimApplicationSwitch), c.switchOn ? 1 : 0);
  }
}

TEST_F(NeighborhoodLotTest, NearbyLotsNearestFirst) {
  const fs::path positions = dir / "lotpos.txt";
  // The line index is the lot number. Seen from lot 1 at 0 0, the squared distances are 9 for lot
  // 3, 17 for lot 5, 100 for lot 2 and 20000 for lot 4.
  tova_test::WriteBytes(positions, "0 0\n0 0\n10 0\n3 0\n100 100\n-4 1\n");
  ASSERT_TRUE(hood.ReadLotPositions(positions.string()));
  ASSERT_EQ(hood.Init(), 0);
  WriteLot(1);
  ASSERT_EQ(hood.LoadLot(1, -1), 0);
  // Lot 0 shares lot 1's position, yet it is not listed, and neither is the lot itself.
  EXPECT_EQ(hood.NearbyLots(), (std::vector<int32_t>{3, 5, 2, 4}));
  WriteLot(0);
  ASSERT_EQ(hood.LoadLot(0, -1), 0);
  // From lot 0 the list is empty, although positions are known for the other lots.
  EXPECT_TRUE(hood.NearbyLots().empty());
}

TEST_F(NeighborhoodLotTest, ADamagedLotPositionLineEndsTheListAndIsReported) {
  const fs::path positions = dir / "lotpos.txt";
  // The bad line is a word in place of a number, then one number too few, then one too many. It
  // stands between good lines, so a reader that skipped it would return true and fail here.
  for (const char* bad : {"0 0\n5 x\n7 7\n", "0 0\n5\n7 7\n", "0 0\n5 5 5\n7 7\n"}) {
    tova_test::WriteBytes(positions, bad);
    EXPECT_FALSE(hood.ReadLotPositions(positions.string())) << bad;
  }
  tova_test::WriteBytes(positions, "0 0\n\n3 4\r\n");
  EXPECT_TRUE(hood.ReadLotPositions(positions.string())) << "blank lines and CR line ends are fine";
  EXPECT_FALSE(hood.ReadLotPositions((dir / "none.txt").string()));
}

TEST_F(NeighborhoodLotTest, AnImportedLotRunsItsImportEvent) {
  ASSERT_EQ(hood.Init(), 0);
  WriteLot(4, 0, 0, 0, true);
  ASSERT_EQ(hood.LoadLot(4, -1), 0);
  // The comparison is with the whole list, so the import event runs instead of "reset lot" and not
  // in addition to it.
  EXPECT_EQ(services.events, std::vector<std::string>{"import lot"});
}

// A character without a family or lot (left so by a damaged or mended read
// as much as by play) keeps his file: only the player deletes it.
TEST_F(NeighborhoodLotTest, SavingTheLotKeepsTheMoneyAndCharactersOfNobody) {
  services.AddPerson(0x100, "Ann");
  services.AddPerson(0x700, "Nobody's", true, (dir / "User00001.iff").string());
  tova_test::WriteBytes(dir / "User00001.iff", "character");
  ASSERT_EQ(hood.Init(), 0);
  Family* f = MakeFamily({0x100}, 100);
  const int32_t number = f->number;
  ASSERT_EQ(hood.MoveFamilyToLot(*f, 6), 0);
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  WriteLot(6);
  ASSERT_EQ(hood.LoadLot(6, -1), 0);
  // Changed after the load, as play would change it. The save must fetch this amount from the lot,
  // since the family's own funds still say 100.
  services.money = 4321;
  // Set here so that the save has something to clear; the reopened family must come back without
  // it.
  hood.FindFamily(number)->flags |= Family::kFlagMoneyHeld;
  ASSERT_EQ(hood.SaveCurrentLot(), 0);
  EXPECT_NE(hood.FindNeighborByGUID(0x700), nullptr);
  EXPECT_EQ(tova_test::ReadBytes(dir / "User00001.iff"), "character");

  auto again = Reopen();
  Family* kept = again->FindFamily(number);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->funds, 4321);
  EXPECT_EQ(kept->flags & Family::kFlagMoneyHeld, 0);
  EXPECT_TRUE(fs::exists(dir / "Houses" / "House06.iff"));
}

TEST_F(NeighborhoodLotTest, EvictingWithAndWithoutClearing) {
  services.AddPerson(0x100, "Ann");
  services.AddPerson(0x800, "Lot user", true, (dir / "User00002.iff").string());
  tova_test::WriteBytes(dir / "User00002.iff", "character");
  ASSERT_EQ(hood.Init(), 0);
  Family* f = MakeFamily({0x100}, 1000);
  const int32_t number = f->number;
  // The worth paid back is this recorded 300, not a sum made from the 100, 200 and 50 written to
  // the house file below.
  f->houseValue = 300;
  ASSERT_EQ(hood.MoveFamilyToLot(*f, 7), 0);
  f->flags &= ~Family::kFlagFirstVisit;
  SetLot(0x800, 7);
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  WriteLot(7, 100, 200, 50);
  // Lot 0 needs a file because returning to the neighbourhood loads it. Lot 8 gets one so that its
  // refused eviction is due to having no family.
  WriteLot(0);
  WriteLot(8);

  EXPECT_EQ(hood.EvictLot(8, false), -1) << "nobody lives on lot 8";
  ASSERT_EQ(hood.LoadLot(7, -1), 0);
  EXPECT_EQ(hood.EvictLot(7, false), -1) << "a lot is loaded";
  ASSERT_EQ(hood.ReturnToNeighborhood(), 0);

  // Loading lot 7 and going back may have run events of their own; from here the list belongs to
  // the eviction.
  services.events.clear();
  ASSERT_EQ(hood.EvictLot(7, false), 0);
  EXPECT_EQ(services.evictions, std::vector<int>{0});
  EXPECT_NE(std::find(services.events.begin(), services.events.end(), "evict lot"), services.events.end());
  EXPECT_EQ(hood.GetCurrentHouseNumber(), 0);
  Family* out = hood.FindFamily(number);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->lot, 0);
  EXPECT_EQ(out->funds, 1000 + 300) << "the money and what the house was worth";
  EXPECT_EQ(out->houseValue, 0);
  EXPECT_NE(hood.FindNeighborByGUID(0x800), nullptr) << "kept without clearing";
  EXPECT_EQ(LotParts().simulator.figures[0], 0);

  // With clearing, a lot where no family lives is accepted, unlike lot 8 above. This time the
  // player's character tied to the lot goes too, both the neighbour and the character file.
  ASSERT_EQ(hood.EvictLot(7, true), 0) << "clearing an empty lot";
  EXPECT_EQ(services.evictions, (std::vector<int>{0, 1}));
  EXPECT_EQ(hood.FindNeighborByGUID(0x800), nullptr);
  EXPECT_FALSE(fs::exists(dir / "User00002.iff"));
  EXPECT_EQ(hood.FindFamily(number)->lot, 0);
}

TEST_F(NeighborhoodLotTest, AnEvictionWhoseLotDoesNotLoadGivesTheLotBack) {
  services.AddPerson(0x100, "Ann");
  ASSERT_EQ(hood.Init(), 0);
  Family* f = MakeFamily({0x100}, 1000);
  const int32_t number = f->number;
  ASSERT_EQ(hood.MoveFamilyToLot(*f, 9), 0);
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  // No WriteLot was done for lot 9, so the load inside the eviction fails. The family must then
  // have its lot again, in memory and in the file that Reopen reads.
  EXPECT_EQ(hood.EvictLot(9, false), Neighborhood::kLotFileMissing);
  EXPECT_EQ(hood.FindFamily(number)->lot, 9);
  auto again = Reopen();
  EXPECT_EQ(again->FindFamily(number)->lot, 9);
}

TEST_F(NeighborhoodLotTest, TutorialStateIsWrittenToTheFile) {
  ASSERT_EQ(hood.Init(), 0);
  hood.SetSetting(Neighborhood::kSettingTutorialLot, 4);
  hood.SetSetting(7, 99);
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  ASSERT_EQ(hood.SetTutorialState(2), 0);
  // The stored state is not the argument: passing 2 leaves 3. The tutorial lot goes back to 0,
  // while the unrelated setting 7 keeps its 99.
  EXPECT_EQ(hood.GetSetting(Neighborhood::kSettingTutorialState), 3);
  auto again = Reopen();
  EXPECT_EQ(again->GetSetting(Neighborhood::kSettingTutorialState), 3);
  EXPECT_EQ(again->GetSetting(Neighborhood::kSettingTutorialLot), 0);
  EXPECT_EQ(again->GetSetting(7), 99);
  EXPECT_EQ(again->FindFamily(0)->GetName(), std::string("Default"));
}

TEST_F(NeighborhoodLotTest, EndingTheTutorialOnItsLotUnmarksTheHouseFileToo) {
  ASSERT_EQ(hood.Init(), 0);
  // Set before WriteLot, which saves the simulator's current globals, so the house file carries
  // the mark.
  LotParts().simulator.SetGlobal(Neighborhood::kSimTutorial, 1);
  WriteLot(5);
  ASSERT_EQ(hood.LoadLot(5, -1), 0);
  ASSERT_EQ(LotParts().simulator.GetGlobal(Neighborhood::kSimTutorial), 1);
  ASSERT_EQ(hood.SetTutorialState(0), 0);
  EXPECT_EQ(LotParts().simulator.GetGlobal(Neighborhood::kSimTutorial), 0);
  // The house file read again carries the cleared mark.
  LotParts().simulator.SetGlobal(Neighborhood::kSimTutorial, 7);
  FixedPath file;
  hood.GetHouseFileName(5, file);
  IFFResFile2 f;
  ASSERT_EQ(f.Open(file.c_str()), 0);
  int32_t version = 0;
  // The global was set to 7 just above, so the 0 expected below can only come from the record in
  // the house file.
  ASSERT_EQ(LotParts().simulator.LoadState(f, 1, &version), 0);
  f.Close();
  EXPECT_EQ(LotParts().simulator.GetGlobal(Neighborhood::kSimTutorial), 0);
}

TEST_F(NeighborhoodLotTest, EndingTheTutorialFailsWhenTheHouseFileCannotBeWritten) {
  ASSERT_EQ(hood.Init(), 0);
  WriteLot(5);
  ASSERT_EQ(hood.LoadLot(5, -1), 0);
  FixedPath file;
  hood.GetHouseFileName(5, file);
  // A folder under the house file's name makes the save fail. The swap is made after the load,
  // which needs the real file.
  fs::remove(file.c_str());
  fs::create_directory(file.c_str());
  EXPECT_NE(hood.SetTutorialState(0), 0);
  // This removes an empty folder and throws if something was left inside it, so it also notices a
  // partly written save.
  fs::remove(file.c_str());
}

}  // namespace

namespace {

TEST_F(NeighborhoodLotTest, APersonArrivingOnTheLotIsMarkedAVisitorUnlessItIsFamily) {
  services.AddPerson(0x100, "Member");
  services.AddPerson(0x200, "Guest");
  ASSERT_EQ(hood.Init(), 0);
  Family* home = MakeFamily({0x100}, 10);
  ASSERT_EQ(hood.MoveFamilyToLot(*home, 2), 0);
  ASSERT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
  WriteLot(2);
  ASSERT_EQ(hood.LoadLot(2, -1), 0);

  // Filled after the load so that the load's own marking does not touch them. Both marks start out
  // wrong: the member has 1 and the guest has 0.
  services.people = {{7, 0x100, false, 1}, {8, 0x200, false, 0}};
  LotParts().objects.Add(8, {1, 1, 1}, {}, 4);  // a plain object: nothing changes
  house.DoCommand(tova::cmd::kObjectCreated, 8);
  EXPECT_EQ(services.people[0].visitorMark, 1);
  // Object 9 is a person by definition but is not in the people list. The marks of 7 and 8
  // changing shows that one arrival has the marks of the persons already there worked out again.
  LotParts().objects.Add(9, {1, 1, 1}, {}, tova::kDefinitionTypePerson);
  house.DoCommand(tova::cmd::kObjectCreated, 9);
  EXPECT_EQ(services.people[0].visitorMark, 0);
  EXPECT_EQ(services.people[1].visitorMark, 1);
}

}  // namespace

namespace {

// What famtool's list shows of a family: name, lot and members by name.
std::string FamilyLine(const Neighborhood& hood, const Family& f) {
  // Gives lines such as "Smith lot 1: Ann Bert", or "Default lot 0:" for a family without members.
  // Each member must be a known neighbour, as the lookup is not checked.
  std::string line = std::string(f.GetName()) + " lot " + std::to_string(f.lot) + ":";
  for (int32_t guid : f.Members()) line += " " + std::string(hood.FindNeighborByGUID(guid)->name.c_str());
  return line;
}

}  // namespace

// A neighbourhood begun anew after its file was lost: the starter's families
// come back, the people living in a free lot's house become its family, the
// player's other people a family waiting for a lot; none of them is deleted
// by the next save as belonging to nobody.
TEST_F(NeighborhoodLotTest, ANewNeighbourhoodLeavesNoPlayersPersonWithoutAFamily) {
  const char* names[] = {"Ann", "Bert", "Cleo", "Dan"};
  for (int32_t i = 0; i < 4; ++i) {
    const fs::path file = dir / ("User0000" + std::to_string(i) + ".iff");
    tova_test::WriteBytes(file, "character");
    services.AddPerson(0x100 + i, names[i], true, file.string());
  }
  // Not a player's character, so she must not turn up in a family even though she stands in the
  // houses.
  services.AddPerson(0x500, "Townie");
  const std::string starter = (dir / "Starter.iff").string();
  {
    // Builds the starter file with a neighbourhood of its own, which is gone before the one under
    // test reads the file.
    Neighborhood made(services);
    made.SetPath(starter.c_str());
    ASSERT_EQ(made.Init(), 0);
    Family* smith = made.NewFamily();
    smith->SetName("Smith");
    for (int32_t guid : {0x100, 0x101}) ASSERT_EQ(made.AddToFamily(*made.FindNeighborByGUID(guid), *smith), 0);
    ASSERT_EQ(made.MoveFamilyToLot(*smith, 1), 0);
    ASSERT_EQ(made.Save(Neighborhood::kDefaultSaveVersion), 0);
  }
  // The fake returns the same people whichever house is loaded, so Cleo and Ann are found in all
  // three. What decides the outcome is which lot is free and who already has a family.
  for (int32_t lot : {1, 2, 3}) WriteLot(lot);
  // Cleo was saved standing in the houses, beside Ann.
  services.people = {{1, 0x102, true, 0}, {2, 0x100, true, 0}, {3, 0x500, false, 0}};
  // With the starter, Smith holds lot 1 and Ann, so free lot 2 gives a family of Cleo alone and
  // Dan is left waiting. Without it, lot 1 is free and takes both Cleo and Ann, leaving Bert and
  // Dan to wait together. A new family is named after its first member, and the latest made is
  // listed first.
  struct Case {
    std::string starter;
    std::vector<std::string> families;
  } cases[] = {
      {starter, {"Dan lot 0: Dan", "Cleo lot 2: Cleo", "Smith lot 1: Ann Bert", "Default lot 0:"}},
      {(dir / "none.iff").string(), {"Bert lot 0: Bert Dan", "Cleo lot 1: Cleo Ann", "Default lot 0:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.starter);
    // Plays the lost file. In the second round it also removes what the first round saved, so
    // nothing of that can come back.
    fs::remove(path);
    ASSERT_EQ(hood.BeginAnew(c.starter), 0);
    auto listed = [](const Neighborhood& h) {
      std::vector<std::string> lines;
      for (const auto& f : h.Families()) lines.push_back(FamilyLine(h, *f));
      return lines;
    };
    EXPECT_EQ(listed(hood), c.families);
    // A load and save of a lot is the moment when characters belonging to nobody could be dropped,
    // so the character files are checked right after it.
    ASSERT_EQ(hood.LoadLot(2, -1), 0);
    ASSERT_EQ(hood.SaveCurrentLot(), 0);
    for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(fs::exists(dir / ("User0000" + std::to_string(i) + ".iff"))) << names[i];
    EXPECT_EQ(listed(*Reopen()), c.families) << "saved as it began";
  }
}

// The tutorial lot's household is family 0's: begun anew from the starter,
// its people stay there and make no family of their own.
TEST_F(NeighborhoodLotTest, ANewNeighbourhoodKeepsTheTutorialHouseholdInFamilyZero) {
  const fs::path file = dir / "User00000.iff";
  tova_test::WriteBytes(file, "character");
  services.AddPerson(0x100, "Gwen", true, file.string());
  const std::string starter = (dir / "Starter.iff").string();
  {
    Neighborhood made(services);
    made.SetPath(starter.c_str());
    ASSERT_EQ(made.Init(), 0);
    // Family 0 has lot 0, just like a family waiting for a lot. Gwen must still count as having a
    // family and not be gathered into a new one.
    Family* household = made.FindFamily(0);
    ASSERT_NE(household, nullptr);
    household->SetName("Goodman");
    ASSERT_EQ(made.AddToFamily(*made.FindNeighborByGUID(0x100), *household), 0);
    ASSERT_EQ(made.Save(Neighborhood::kDefaultSaveVersion), 0);
  }
  fs::remove(path);
  ASSERT_EQ(hood.BeginAnew(starter), 0);
  // Exactly one family: a second would mean the household had been split or copied.
  ASSERT_EQ(hood.Families().size(), 1u);
  EXPECT_EQ(FamilyLine(hood, *hood.Families()[0]), "Goodman lot 0: Gwen");
  const auto again = Reopen();
  ASSERT_EQ(again->Families().size(), 1u);
  EXPECT_EQ(FamilyLine(*again, *again->Families()[0]), "Goodman lot 0: Gwen") << "saved as it began";
}

// Each neighbourhood tuning value the game keeps as a whole number, read
// from the global behaviour file's table with a value no figure can hold
// (as a damaged or hand-edited file gives it), and what the player then
// sees: the new family's funds, the hour its first day starts, the house
// value it pays, and the lot's ratings. Out of range stops at the nearest
// end (an hour at 0 or 23, a sample count at 0); not a number is the key's
// default.
namespace {

// The member defaults are the results with no tuning table value in force. A row replaces only
// what its key moves, so the remaining fields check that the other figures stayed put.
struct TunedFigures {
  int32_t funds = 20000;
  int32_t hour = 7;
  int32_t houseValue = 1000 * 7 / 10 + 1000 + 500;
  int32_t upkeep = 67;  // (64 - 15 - 6) / 64
  int32_t layout = 98;  // (1010 - 2 x 10) / 1010
  int32_t overall = 23;  // (67 + 98) / (3 + 4): the lot scores nothing for yard, furnishings or size
};

struct TuningRow {
  const char* key;
  float value;
  TunedFigures seen;
};

// GoogleTest finds this by argument lookup, so it must share the row's namespace. Without it a
// failure would show the row as raw bytes.
void PrintTo(const TuningRow& row, std::ostream* os) { *os << '"' << row.key << "\" = " << row.value; }

// Finite but beyond INT32_MAX, which is 2147483647. Converting such a float straight to int32_t is
// undefined in C++, so the range has to be checked before the conversion.
constexpr float kHuge = 3e9f;
// Comparisons with not-a-number are false, so a plain test against both ends would let it through;
// it needs a case of its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Starts from the default figures and applies the change to a copy, so a row names just the
// differences.
TunedFigures With(std::function<void(TunedFigures&)> change) {
  TunedFigures f;
  change(f);
  return f;
}

class NeighborhoodTuningRange : public NeighborhoodLotTest, public ::testing::WithParamInterface<TuningRow> {
 protected:
  // The client holds a pointer to this fixture's tuning source, so it is taken away before the
  // member is destroyed. The reset then drops the figures read from it, since the constants
  // outlive the test.
  void TearDown() override {
    tova::GlobalConstantsClient::SetGlobalFile(nullptr);
    tova::NeighborhoodConstants::Instance().Reset();
  }

  // Plays the lot with the table holding {key: value} (none for a null key).
  TunedFigures Play(const char* key, float value) {
    tova::FloatConstants table;
    if (key != nullptr) table.Set(key, value);
    // The table is added even when the key is null; it is then empty and the defaults apply.
    tuning.Add(tova::kTypeFCNS, tova::NeighborhoodConstants::kTableId, table.ToRecord());
    // This must come before NewFamily, whose starting funds are the first figure measured.
    tova::GlobalConstantsClient::SetGlobalFile(&tuning);
    services.AddPerson(0x100, "Ann");
    EXPECT_EQ(hood.Init(), 0);
    TunedFigures seen;
    Family* f = hood.NewFamily();
    seen.funds = f->funds;
    EXPECT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x100), *f), 0);
    // The funds were noted above and are now set to 0 so that paying for the house stays within 32
    // bits. Taking INT32_MIN + 1500 from 0 gives 2147482148, which fits; taking it from 20000
    // would not.
    f->funds = 0;
    const int32_t number = f->number;
    EXPECT_EQ(hood.Save(Neighborhood::kDefaultSaveVersion), 0);
    WriteLot(3, 1000, 1000, 500);
    EXPECT_EQ(hood.LoadLot(3, number), 0);
    EXPECT_EQ(services.firstDays.size(), 1u);
    // The guard turns a missing first day into -1, an hour no row expects, instead of reading an
    // empty list.
    seen.hour = services.firstDays.empty() ? -1 : services.firstDays[0];
    seen.houseValue = hood.FindFamily(number)->houseValue;
    // With 64 counted, one broken and one dirty object, the default penalties of 15 and 6 leave 43
    // of 64, or 67 percent. These are set after the load, so they do not affect the house value
    // already paid.
    LotParts().objects.stats.counted = 64;
    LotParts().objects.stats.broken = 1;
    LotParts().objects.stats.dirty = 1;
    // Ten samples on top of the default fill of 1000 make the 1010 in the layout figure.
    for (int i = 0; i < 10; ++i) house.CountSample(true);
    tova::HouseRatings ratings;
    house.ComputeRatings(ratings);
    seen.upkeep = ratings.GetUpkeepRating();
    seen.layout = ratings[tova::HouseRatings::kLayoutPercentage];
    seen.overall = house.GetOverallRating(ratings);
    return seen;
  }

  // Owned by the fixture and used through the pointer given to SetGlobalFile, so each test starts
  // with an empty source.
  tova::MemoryResourceSource tuning{"Global.iff"};
};

TEST_P(NeighborhoodTuningRange, AValueNoFigureHoldsStopsAtItsEndAndNotANumberIsTheDefault) {
  const TuningRow& row = GetParam();
  const TunedFigures seen = Play(row.key, row.value);
  // All six figures are compared for every row, so a value that spills over into another key's
  // result is caught as well.
  EXPECT_EQ(seen.funds, row.seen.funds);
  EXPECT_EQ(seen.hour, row.seen.hour);
  EXPECT_EQ(seen.houseValue, row.seen.houseValue);
  EXPECT_EQ(seen.upkeep, row.seen.upkeep);
  EXPECT_EQ(seen.layout, row.seen.layout);
  EXPECT_EQ(seen.overall, row.seen.overall);
}

// For the architecture rows, 1000 times the multiplier stops at an end first and the other 1000 +
// 500 are added after. That gives INT32_MIN + 1500 at the low end, while at the high end the sum
// itself stays at INT32_MAX.
const TuningRow kTuningRows[] = {
    {"money for new family", kHuge, With([](TunedFigures& f) { f.funds = INT32_MAX; })},
    {"money for new family", -kHuge, With([](TunedFigures& f) { f.funds = INT32_MIN; })},
    {"money for new family", kInf, With([](TunedFigures& f) { f.funds = INT32_MAX; })},
    {"money for new family", -kInf, With([](TunedFigures& f) { f.funds = INT32_MIN; })},
    {"money for new family", kNaN, {}},
    {"money for new family", 1234.9f, With([](TunedFigures& f) { f.funds = 1234; })},
    {"new family start hour", kHuge, With([](TunedFigures& f) { f.hour = 23; })},
    {"new family start hour", -kHuge, With([](TunedFigures& f) { f.hour = 0; })},
    {"new family start hour", kInf, With([](TunedFigures& f) { f.hour = 23; })},
    {"new family start hour", kNaN, {}},
    {"new family start hour", 30, With([](TunedFigures& f) { f.hour = 23; })},
    {"new family start hour", 12.9f, With([](TunedFigures& f) { f.hour = 12; })},
    {"architecture value multiplier", kHuge, With([](TunedFigures& f) { f.houseValue = INT32_MAX; })},
    {"architecture value multiplier", -kHuge, With([](TunedFigures& f) { f.houseValue = INT32_MIN + 1500; })},
    {"architecture value multiplier", -kInf, With([](TunedFigures& f) { f.houseValue = INT32_MIN + 1500; })},
    {"architecture value multiplier", kNaN, {}},
    {"upkeep penalty per broken object", kHuge, With([](TunedFigures& f) { f.upkeep = 0;
                                          // (0 + 98) / 7 = 14.
                                          f.overall = 14; })},
    {"upkeep penalty per broken object", -kHuge, With([](TunedFigures& f) { f.upkeep = 100;
                                          // A negative penalty would push upkeep above the whole,
                                          // so it is held at 100: (100 + 98) / 7 = 28 after
                                          // dropping the fraction.
                                          f.overall = 28; })},
    {"upkeep penalty per broken object", kNaN, {}},
    {"upkeep penalty per dirty object", kInf, With([](TunedFigures& f) { f.upkeep = 0;
                                          f.overall = 14; })},
    {"upkeep penalty per dirty object", -kInf, With([](TunedFigures& f) { f.upkeep = 100;
                                          f.overall = 28; })},
    {"upkeep penalty per dirty object", kNaN, {}},
    {"fill value for layout history", kHuge, With([](TunedFigures& f) { f.layout = 99; })},
    {"fill value for layout history", -kHuge, With([](TunedFigures& f) { f.layout = 0;
                                          // With a fill of 0 just the ten samples count, and (10 -
                                          // 2 x 10) / 10 is negative, so layout shows 0 and the
                                          // overall rating is 67 / 7 = 9. With a huge fill the
                                          // share is just under one and is cut to 99; (67 + 99) /
                                          // 7 is still 23, so those rows leave the overall rating
                                          // alone.
                                          f.overall = 9; })},
    {"fill value for layout history", kInf, With([](TunedFigures& f) { f.layout = 99; })},
    {"fill value for layout history", kNaN, {}},
    {"weight of house size in overall score", -4, With([](TunedFigures& f) { f.overall = 100; })},  // 165 / 0
    {"weight of house size in overall score", kInf, With([](TunedFigures& f) { f.overall = 0; })},  // not a number
    {"weight of house size in overall score", kNaN, {}},
};

// Each row runs as a test of its own with a fresh fixture, so one row's table and scratch folder
// do not reach the next.
INSTANTIATE_TEST_SUITE_P(Tuning, NeighborhoodTuningRange, ::testing::ValuesIn(kTuningRows));

}  // namespace
