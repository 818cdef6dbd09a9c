// The house over recording fakes of its parts: world sizes, the 'HOUS'
// record by version, the layout history and ratings, and saving a lot file
// (a new lot, a stale temporary file, a folder that cannot take it).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FifoReader.h"

#include "LotFakes.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/RoomManager.h"
#include "platform/FileDoor.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "resfile/ResStatus.h"
#include "resfile/TypeCode.h"
#include "support/ScratchDir.h"

namespace {

using namespace tova;
using tova_test::ScratchDir;

class PartsWorld : public tova_test::FakeLotWorld {
 public:
  // Takes the size as given and notes it, so a test sees both how often the house asked and for
  // what. Refusing a bad size is left to the house.
  bool Resize(int32_t n) override {
    resized.push_back(n);
    size = n;
    return true;
  }
  int32_t GetBuildValue(bool& built) const override {
    built = buildFlag;
    return buildValue;
  }
  bool HasUpperLevel() const override { return upper; }
  std::vector<int32_t> resized;
  int32_t buildValue = 0;
  bool buildFlag = false;
  bool upper = false;
};

class PartsObjects : public tova_test::FakeLotObjects {
 public:
  LotObjectStatistics GetStatistics() const override { return stats; }
  void Regrid(int32_t n) override { regridded.push_back(n); }
  LotObjectStatistics stats;
  std::vector<int32_t> regridded;
};

// Keeps its globals and saves them as its state record.
class PartsSimulator : public iLotSimulator {
 public:
  // Indices are not checked, so they must lie in 0 to 31. The tests below lean on three of them:
  // 23 holds the lot's size, 22 the build flag, and 9 is cleared by command 259.
  int16_t GetGlobal(int32_t i) const override { return globals[static_cast<size_t>(i)]; }
  void SetGlobal(int32_t i, int16_t v) override { globals[static_cast<size_t>(i)] = v; }
  int32_t GetFigure(int32_t n) const override { return figures[static_cast<size_t>(n)]; }
  void SetFigure(int32_t n, int32_t v) override { figures[static_cast<size_t>(n)] = v; }
  void ResetState() override { ++resets; }
  // One function serves both directions, as the stream decides whether it reads or writes. Only
  // the 32 globals pass through it, so figures and resets do not come back from a file.
  void Reconstitute(ReconStream& s, int32_t) { s.SerializeShorts(globals.data(), 32); }
  int32_t LoadState(iResFile& f, int16_t id, int32_t* version) override {
    SimpleReconObject<PartsSimulator> r(this, TypeCode("VUXI"));
    return ReconObject::LoadFromResFile(r, f, id, version);
  }
  int32_t SaveState(iResFile& f, int16_t id, int32_t version) override {
    // The type code and id must match those in LoadState, or the record would not be found again.
    SimpleReconObject<PartsSimulator> r(this, TypeCode("VUXI"));
    return ReconObject::SaveToResFile(r, version, f, id);
  }
  std::array<int16_t, 32> globals{};
  std::array<int32_t, 3> figures{};
  int resets = 0;
};

class FakeParts : public HouseParts {
 public:
  iLotWorld& World() override { return world; }
  iLotObjects& Objects() override { return objects; }
  iLotSimulator& Simulator() override { return simulator; }
  PartsWorld world;
  PartsObjects objects;
  PartsSimulator simulator;
};

class Receiver : public Commander {
 public:
  // The command is cut to 16 bits before it is compared, so bits above those do not prevent a
  // match. A test only has to construct a receiver for it to hear broadcasts.
  int16_t DoCommand(int32_t command, intptr_t argument) override {
    if (static_cast<int16_t>(command) == cmd::kWorldSizeChanged) sizes.push_back(static_cast<int32_t>(argument));
    return 0;
  }
  std::vector<int32_t> sizes;
};

class HouseFixture : public ::testing::Test {
 protected:
  // Creating the world calls the factory given to the house, and that is what sets parts. Before
  // this, parts is null.
  void SetUp() override {
    house.CreateWorld();
    ASSERT_TRUE(house.HasWorld());
  }
  std::string Lot(const char* name = "House07.iff") const { return (dir / name).string(); }
  // A lot file holding only a 'HOUS' record of the version (and no state).
  void WriteHouseRecord(const std::string& path, int32_t version, House& from, int16_t id = 1) {
    IFFResFile2 file;
    ASSERT_EQ(file.Create(path), kResOK);
    ASSERT_EQ(file.Open(path), kResOK);
    // Only the 'HOUS' record is written, with a version and id of the caller's choice. That gives
    // old-version files and files with a wrong id, which House::Save is not asked for here.
    SimpleReconObject<House> record(&from, TypeCode("HOUS"));
    ASSERT_EQ(ReconObject::SaveToResFile(record, version, file, id), kResOK);
    file.Close();
  }
  int32_t LoadFrom(const std::string& path, House& into, int32_t* version = nullptr) {
    IFFResFile2 file;
    // This value marks a file that did not open, to tell it apart from a status that House::Load
    // returned.
    if (file.Open(path) != kResOK) return -999;
    int32_t v = 0;
    const int32_t status = into.Load(file, version != nullptr ? version : &v);
    file.Close();
    return status;
  }
  void DayWith(House& h, int all, int flagged) {
    // The first flagged samples of the day count as flagged, so flagged must not exceed all.
    // DayWith(house, 10, 3) gives 10 samples with 3 flagged, and the broadcast of 220 then moves
    // them into the history. It is not addressed to h, so another house alive at the time may hear
    // it too.
    for (int i = 0; i < all; ++i) h.CountSample(i < flagged);
    Broadcast(220, 0);
  }

  ScratchDir dir;
  FakeParts* parts = nullptr;
  // The house owns the parts; the raw pointer is kept only so that tests can set and read the
  // fakes. It has to be taken before p is returned, and it is valid only while the house keeps
  // these parts.
  House house{nullptr, [this](int32_t size) {
                auto p = std::make_unique<FakeParts>();
                p->world.size = size;
                parts = p.get();
                return p;
              }};
};

TEST_F(HouseFixture, WorldSizes) {
  Receiver receiver;
  // Here neither 3 nor 64 may reach the world, the objects or the listeners, while 30 must reach
  // each of the three exactly once.
  house.SetWorldSize(3);
  house.SetWorldSize(64);
  EXPECT_TRUE(parts->world.resized.empty());
  EXPECT_TRUE(receiver.sizes.empty());
  house.SetWorldSize(30);
  EXPECT_EQ(parts->world.resized, std::vector<int32_t>{30});
  EXPECT_EQ(parts->objects.regridded, std::vector<int32_t>{30});
  EXPECT_EQ(receiver.sizes, std::vector<int32_t>{30});
}

TEST_F(HouseFixture, ALotSizeOfZeroLoadsAsSixtyFour) {
  // Differs from 64, so the size at the end can only come from the load.
  house.SetWorldSize(20);
  house.SetText("kept");
  parts->simulator.globals[23] = 0;
  const std::string path = Lot();
  ASSERT_EQ(house.Save(path), 0);
  parts->simulator.globals[23] = 0;
  // Save wrote the world's size into the state; write a zero instead.
  {
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path), kResOK);
    // Replaces the state record inside the saved file and leaves its 'HOUS' record alone, which is
    // why the text can still be expected below.
    ASSERT_EQ(parts->simulator.SaveState(file, 1, kGameSaveVersion), kResOK);
    // LoadFrom opens the same path again, so the file is closed first.
    file.Close();
  }
  int32_t version = -1;
  ASSERT_EQ(LoadFrom(path, house, &version), 0);
  EXPECT_EQ(version, kGameSaveVersion);
  EXPECT_EQ(parts->world.size, 64);
  EXPECT_EQ(house.GetText(), "kept");
  // Loading resets the simulator's state once; the saves before it do not.
  EXPECT_EQ(parts->simulator.resets, 1);
}

TEST_F(HouseFixture, AnOldHouseRecordFillsTheHistory) {
  house.Tuning().layoutHistoryFill = 200;
  // Gives the house a real history and an open day, so the checks below show that loading replaces
  // them and does not merely leave empty counts.
  DayWith(house, 10, 3);
  house.CountSample(true);
  const std::string path = Lot();
  WriteHouseRecord(path, 37, house);
  ASSERT_EQ(LoadFrom(path, house), 0) << "a 'HOUS' alone is a lot";
  for (int day = 0; day < House::kHistoryDays; ++day) {
    EXPECT_EQ(house.HistoryAll(day), 200);
    EXPECT_EQ(house.HistoryFlagged(day), 200);
  }
  EXPECT_EQ(house.TodayAll(), 0);
  EXPECT_EQ(house.TodayFlagged(), 0);
  EXPECT_EQ(house.GetText(), "") << "version 37 carries no text";
}

TEST_F(HouseFixture, AFileWithoutAnyLotIsAnError) {
  const std::string path = Lot();
  WriteHouseRecord(path, 62, house, 5);  // 'HOUS' 5 is not the lot's
  EXPECT_NE(LoadFrom(path, house), 0);
}

TEST_F(HouseFixture, SevenDayChangesKeepTheLastFiveNewestFirst) {
  for (int day = 1; day <= 7; ++day) DayWith(house, day * 10, day);
  for (int k = 0; k < House::kHistoryDays; ++k) {
    // Day k counts back from the newest: k = 0 is day 7 with 70 samples and 7 flagged, k = 4 is
    // day 3 with 30 and 3. Days 1 and 2 have dropped out.
    EXPECT_EQ(house.HistoryAll(k), (7 - k) * 10) << k;
    EXPECT_EQ(house.HistoryFlagged(k), 7 - k) << k;
  }
  EXPECT_EQ(house.TodayAll(), 0);
}

TEST_F(HouseFixture, LayoutPercentage) {
  struct Case {
    const char* what;
    int all, flagged;
    bool filled;
    int32_t want;
    bool reset = false;
  };
  // The wanted values fit 100 less twice the flagged share in percent, not below 0: 25 of 100
  // gives 100 - 50 = 50, and half or more gives 0. In the last row 75 means a share of 12.5
  // percent, so the 250 flagged samples stand against 2000: the 1000 counted here and 1000
  // unflagged ones from the fresh history.
  const Case cases[] = {
      {"no samples", 0, 0, false, 100},
      {"half flagged", 10, 5, false, 0},
      {"a quarter flagged", 100, 25, false, 50},
      {"old history: both counts at the fill value", 0, 0, true, 0},
      {"history begun afresh: the fill value, none flagged", 0, 0, false, 100, true},
      {"history begun afresh, then a day a quarter flagged", 1000, 250, false, 75, true},
  };
  for (const Case& c : cases) {
    // A new house for each case, so no samples carry over from the one before.
    House h{nullptr, [](int32_t) { return std::make_unique<FakeParts>(); }};
    h.CreateWorld();
    if (c.filled) {
      const std::string path = Lot("Filled.iff");
      // Version 37 makes the load set both counts of each history day to the fill value. The whole
      // history then counts as flagged, hence the wanted 0.
      WriteHouseRecord(path, 37, h);
      ASSERT_EQ(LoadFrom(path, h), 0);
    }
    if (c.reset) h.ResetLayoutHistory();
    // No day change follows, so the rating has to include the samples of the day still open.
    for (int i = 0; i < c.all; ++i) h.CountSample(i < c.flagged);
    HouseRatings r;
    h.ComputeRatings(r);
    EXPECT_EQ(r[HouseRatings::kLayoutPercentage], c.want) << c.what;
  }
}

TEST_F(HouseFixture, Ratings) {
  parts->objects.stats.counted = 100;
  parts->objects.stats.broken = 1;
  parts->objects.stats.dirty = 2;
  parts->objects.stats.indoorValue = 500;
  parts->objects.stats.outdoorValue = 70;
  parts->world.upper = true;
  HouseRatings r;
  house.ComputeRatings(r);
  EXPECT_EQ(r[HouseRatings::kUpkeepPenalty], 27);
  // The rating is what the penalty leaves of 100, here 100 - 27 = 73. With ten broken objects,
  // further down, it stops at 0.
  EXPECT_EQ(r.GetUpkeepRating(), 73);
  EXPECT_EQ(r[HouseRatings::kFloors], 2);
  EXPECT_EQ(r[HouseRatings::kIndoorObjectValue], 500);
  EXPECT_EQ(r[HouseRatings::kOutdoorObjectValue], 70);
  EXPECT_EQ(r[HouseRatings::kLotSizeClass], 2);
  EXPECT_EQ(house.GetSizeRating(r), 0) << "no family";
  parts->objects.stats.broken = 10;
  house.ComputeRatings(r);
  EXPECT_EQ(r.GetUpkeepRating(), 0);
  HouseRatings none;
  // Ratings that no house has computed give 0, and not the 100 that a missing penalty would
  // suggest.
  EXPECT_EQ(none.GetUpkeepRating(), 0);

  // The classes change at exactly 40 and 50, so the sizes just below and at each limit are tried.
  for (auto [size, cls] : {std::pair{39, 0}, {40, 1}, {49, 1}, {50, 2}}) {
    house.SetWorldSize(size);
    house.ComputeRatings(r);
    EXPECT_EQ(r[HouseRatings::kLotSizeClass], cls) << size;
  }

  // Furnishings: figure B over figure A through the curve, 100 without A.
  house.FurnishingsCurve().Parse("(0;0)(1;50)(2;100)(100;100)");
  // Figure 1 is the first total, 200. Figure 2 is the second total plus the build value, 150 + 50
  // = 200. Their ratio of 1 lies on the curve's point (1;50), so the rating is 50.
  parts->objects.stats.valueTotal1 = 200;
  parts->objects.stats.valueTotal2 = 150;
  parts->world.buildValue = 50;
  house.UpdateFigures();
  EXPECT_EQ(parts->simulator.figures[1], 200);
  EXPECT_EQ(parts->simulator.figures[2], 200);
  EXPECT_EQ(house.GetFurnishingsRating(), 50);
  // Nothing to divide by: the rating is then 100 without using the curve.
  parts->simulator.figures[1] = 0;
  EXPECT_EQ(house.GetFurnishingsRating(), 100);
  // Overall: (yard + furnishings + upkeep + layout + size x 3) / 7.
  parts->objects.stats.broken = 1;
  // The ratings still hold the ten broken objects from above, so they are computed again for one.
  house.ComputeRatings(r);
  // Figure 1 is still 0, so furnishings count 100, and without a family the size counts 0. The sum
  // of 273 divided by 7 gives 39 in whole numbers.
  EXPECT_EQ(house.GetOverallRating(r), (0 + 100 + 73 + 100 + 0) / 7);
}

TEST_F(HouseFixture, UpdateFiguresSetsTheLotGlobals) {
  house.SetWorldSize(24);
  parts->objects.stats.onUnroofedTile = false;
  parts->world.buildFlag = true;
  house.UpdateFigures();
  EXPECT_EQ(parts->simulator.globals[23], 24);
  EXPECT_EQ(parts->simulator.globals[22], 1);
  // Updating again has to clear the 1 that the first update set, and not just leave the global as
  // it is.
  parts->world.buildFlag = false;
  house.UpdateFigures();
  EXPECT_EQ(parts->simulator.globals[22], 0);
}

TEST_F(HouseFixture, SavingANewLotAndReadingItBack) {
  const std::string path = Lot();
  ASSERT_FALSE(std::filesystem::exists(path));
  house.SetText("a text kept with the lot");
  DayWith(house, 8, 2);
  house.CountSample(true);
  parts->simulator.globals[5] = 33;
  ASSERT_EQ(house.Save(path), 0) << "a lot without a file yet";
  EXPECT_FALSE(std::filesystem::exists(dir / "HouseTemp.iff"));

  // A second house with fakes of its own, so the values checked below can only have come through
  // the file.
  House back{nullptr, [](int32_t) { return std::make_unique<FakeParts>(); }};
  back.CreateWorld();
  ASSERT_EQ(LoadFrom(path, back), 0);
  EXPECT_EQ(back.GetText(), "a text kept with the lot");
  EXPECT_EQ(back.HistoryAll(0), 8);
  EXPECT_EQ(back.HistoryFlagged(0), 2);
  // The open day is saved as well as the finished ones.
  EXPECT_EQ(back.TodayFlagged(), 1);
  EXPECT_EQ(back.Simulator().GetGlobal(5), 33);
}

TEST_F(HouseFixture, AStaleTemporaryFileIsNotCarriedOver) {
  const std::string temp = (dir / "HouseTemp.iff").string();
  WriteHouseRecord(temp, 62, house, 9);  // a crash mid-save left 'HOUS' 9
  const std::string path = Lot();
  ASSERT_EQ(house.Save(path), 0);
  IFFResFile2 file;
  ASSERT_EQ(file.Open(path), kResOK);
  SimpleReconObject<House> record(&house, TypeCode("HOUS"));
  // Record 9 must be absent. Finding record 1 in the next check shows that the file itself reads
  // well, so the failure here is not that of a broken file.
  EXPECT_NE(ReconObject::LoadFromResFile(record, file, 9), kResOK);
  EXPECT_EQ(ReconObject::LoadFromResFile(record, file, 1), kResOK);
  file.Close();
}

TEST_F(HouseFixture, AFolderThatCannotTakeTheLotLeavesTheOldFile) {
  const std::string path = Lot();
  house.SetText("old");
  ASSERT_EQ(house.Save(path), 0);
  const std::string before = tova_test::ReadBytes(path);
  // The temporary's place is taken by a folder: nothing can be written.
  std::filesystem::create_directory(dir / "HouseTemp.iff");
  // Something inside keeps the folder from being removed as an empty one would be, so the name
  // stays taken.
  std::filesystem::create_directory(dir / "HouseTemp.iff" / "inside");
  house.SetText("new");
  const int32_t status = house.Save(path);
  // Either step may be the one that fails, so both results are accepted. What counts is that the
  // old lot keeps its exact bytes.
  EXPECT_TRUE(status == kHouseSaveCannotCreate || status == kHouseSaveCannotWrite) << status;
  EXPECT_EQ(tova_test::ReadBytes(path), before);
  // A missing folder is not created for the lot; the save fails instead.
  EXPECT_EQ(house.Save((dir / "missing" / "House07.iff").string()), kHouseSaveCannotCreate);
}

// What stands at the temporary's or the lot's name and is no file is the
// player's: the save is refused and names it, and it stays where it was.
TEST_F(HouseFixture, APipeOrALinkAtASaveNameIsToldAndKept) {
  for (const char* name : {"HouseTemp.iff", "House01.iff"}) {
    for (const bool pipe : {true, false}) {
      // A folder of its own each: the door tells each path once a run.
      const std::filesystem::path lot = dir / (std::string(name) + (pipe ? "-pipe" : "-link"));
      std::filesystem::create_directory(lot);
      const std::filesystem::path at = lot / name;
      if (pipe) {
        ASSERT_TRUE(tova_test::MakeFifo(at));
      } else {
        // The link points at nothing, so a check that follows links would report that no file is
        // there. symlink_status below looks at the link itself for the same reason.
        std::filesystem::create_symlink("nowhere/House01.iff", at);
      }
      // Taking the messages also empties the list, so the single one expected below belongs to
      // this save.
      platform::TakeRefusals();
      EXPECT_EQ(house.Save((lot / "House01.iff").string()), kHouseSaveCannotCreate) << name;
      const std::filesystem::file_status there = std::filesystem::symlink_status(at);
      EXPECT_EQ(there.type(), pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::symlink) << name;
      const std::vector<std::string> told = platform::TakeRefusals();
      ASSERT_EQ(told.size(), 1u) << name;
      EXPECT_NE(told[0].find(name), std::string::npos) << told[0];
    }
  }
}

TEST_F(HouseFixture, DayChangesAndRoomCommands) {
  parts->simulator.globals[9] = 4;
  // The argument must equal global 9 for the command to act: 3 leaves the 4 in place, and 4 then
  // clears it to 0.
  Broadcast(259, 3);
  EXPECT_EQ(parts->simulator.globals[9], 4);
  Broadcast(259, 4);
  EXPECT_EQ(parts->simulator.globals[9], 0);
  parts->objects.stats.valueTotal1 = 77;
  // The day change alone has to bring the new total into the figure, as UpdateFigures is not
  // called here.
  Broadcast(220, 0);
  EXPECT_EQ(parts->simulator.figures[1], 77) << "a new day updates the figures";
  // The room statistics go to the debug stream when there is one.
  std::ostringstream debug;
  house.SetDebugStream(&debug);
  EXPECT_TRUE(Broadcast(1012, 0));
  EXPECT_NE(debug.str().find("Room Statistics"), std::string::npos);
}

}  // namespace
