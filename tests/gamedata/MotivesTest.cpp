/*
 * Tests the motive code from its curves up to the decay step. Curves are parsed from text and
 * evaluated, and tables of named floats are written as records to an in-memory resource source and
 * read back. The shared MotiveConstantsClient takes its values from such a table in the global
 * file or falls back to defaults, and InitMotives and DecayMotives apply them to a MotiveBlock.
 * The client and the global file pointer outlive a single test, so tests that set them must also
 * put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "gamedata/FloatConstants.h"
#include "gamedata/MotiveCurveSet.h"
#include "gamedata/Motives.h"
#include "gamedata/PiecewiseCurve.h"
#include "gamedata/RecordBytes.h"
#include "gamedata/RecordIO.h"
#include "support/ScratchDir.h"

namespace tova {
namespace {

TEST(PiecewiseCurve, ParseKeepsFirstOfDuplicateXAndEvaluates) {
  PiecewiseCurve c;
  c.Allocate(8);
  // Text outside the groups is skipped and the points end up sorted by x: (-50,-10), (0,10),
  // (50,20). Between points the value is linear: at -25 it is -10 + 20 * 25/50 = 0, at 25 it is 10
  // + 10 * 25/50 = 15.
  c.Parse("junk (0;10) (50;20) (0;99) (-50;-10) (bad) (100;20");
  ASSERT_EQ(c.Count(), 3);  // the duplicate x and the unclosed group are dropped
  EXPECT_FLOAT_EQ(c.Evaluate(-50), -10);  // exactly at the first point
  EXPECT_FLOAT_EQ(c.Evaluate(-80), -10);  // before it: flat
  EXPECT_FLOAT_EQ(c.Evaluate(-25), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(25), 15);
  EXPECT_FLOAT_EQ(c.Evaluate(200), 20);  // beyond the last point: flat
}

// Blanks and one sign may lead each number, but a blank before the semicolon, a second sign or a
// missing number drops the whole group. Text after the second number is ignored. A dropped group
// does not end the parse, as (6;7) shows, and the expected points stand in x order, not text
// order.
TEST(PiecewiseCurve, ParseReadsGroupsOfTwoIntegers) {
  struct Case {
    const char* text;
    std::vector<PiecewiseCurve::Point> points;
  } cases[] = {
      {"( 1; +2)(-3;\t-4 )", {{-3, -4}, {1, 2}}},
      {"(1 ;2)(1;)(;1)(+-1;2)(x;1)", {}},
      {"(99999999999;5)(2;-99999999999)(6;7)", {{6, 7}}},  // beyond an int: dropped
      {"(5;6 and more)", {{5, 6}}},
  };
  for (const Case& c : cases) {
    PiecewiseCurve curve;
    curve.Allocate(8);
    curve.Parse(c.text);
    ASSERT_EQ(curve.Count(), static_cast<int>(c.points.size())) << c.text;
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(curve.Points()[i].x, c.points[i].x) << c.text;
      EXPECT_EQ(curve.Points()[i].y, c.points[i].y) << c.text;
    }
  }
}

// A curve without points evaluates to 0. Once the allocated room is used up a new point is
// dropped, even one whose x falls between the others, and Allocate discards the points held so
// far.
TEST(PiecewiseCurve, FullAndEmptyCurves) {
  PiecewiseCurve c;
  EXPECT_FLOAT_EQ(c.Evaluate(3), 0);
  c.Allocate(2);
  c.AddPoint(10, 1);
  c.AddPoint(-10, 2);
  c.AddPoint(0, 5);  // no room
  ASSERT_EQ(c.Count(), 2);
  EXPECT_FLOAT_EQ(c.Points()[0].x, -10);
  c.Allocate(0);
  c.AddPoint(1, 1);
  EXPECT_EQ(c.Count(), 0);
}

TEST(FloatConstants, RecordRoundTripAndVersions) {
  FloatConstants t;
  t.Set("energy span", 200);
  t.Append({1.5f, "other", "a comment"});
  MemoryResourceSource file;
  file.Add(kTypeFCNS, 1, t.ToRecord());
  const std::vector<uint8_t>& rec = *file.Stored(kTypeFCNS, 1);
  // Looks at the stored bytes themselves, since a header change made alike in writer and reader
  // would pass the round trip below.
  EXPECT_EQ(LoadI32(rec.data() + 4), 1);  // version
  EXPECT_EQ(LoadU32(rec.data() + 8), kTypeFCNS);
  FloatConstants back;
  ASSERT_EQ(back.Load(file, 1), 0);
  ASSERT_EQ(back.Entries().size(), 2u);
  EXPECT_EQ(back.Entries()[1].comment, "a comment");
  // Keys are found whatever their letter case.
  EXPECT_FLOAT_EQ(back.Get("ENERGY SPAN", 0, false), 200);

  ByteWriter old;  // version 0 has no comments
  old.U32(1);
  old.String("abc");
  old.F32(2.5f);
  file.Add(kTypeFCNS, 2, MakeRecord(0, kTypeFCNS, old.Bytes()));
  ASSERT_EQ(back.Load(file, 2), 0);
  EXPECT_FLOAT_EQ(back.Get("abc", 0, false), 2.5f);
}

// A damaged record and an absent one give different codes, so a caller can tell them apart. Load
// also empties the table before it fails: the entry set beforehand is gone after the first
// refusal. Record 3 is too short even for the header.
TEST(FloatConstants, DamagedRecordsAreRefused) {
  ByteWriter w;
  w.U32(1000000);  // far more entries than the record holds
  w.String("x");
  ByteWriter cut;  // an entry without its value
  cut.U32(1);
  cut.String("abc");
  MemoryResourceSource file;
  file.Add(kTypeFCNS, 1, MakeRecord(1, kTypeFCNS, w.Bytes()));
  file.Add(kTypeFCNS, 2, MakeRecord(1, kTypeFCNS, cut.Bytes()));
  file.Add(kTypeFCNS, 3, {1, 2, 3});
  FloatConstants t;
  t.Set("kept?", 1);
  EXPECT_EQ(t.Load(file, 1), kResBadData);
  EXPECT_TRUE(t.Entries().empty());
  EXPECT_EQ(t.Load(file, 2), kResBadData);
  EXPECT_EQ(t.Load(file, 3), kResBadData);
  EXPECT_EQ(t.Load(file, 4), kResNotFound);
}

// Reads a MotiveBlock named b, which must be in scope where the macro is used.
#define EXPECT_NEAR_M(index, value) EXPECT_NEAR(b.current[index], (value), 1e-5)

// Answers from a plain array whose words start at 0; the index is not checked and must lie within
// 0 to 255. Counting the reactions lets a test see that a decay step notified the person once.
struct Person : MotivePerson {
  int16_t data[256] = {};
  int reactions = 0;
  int16_t GetPersonData(int index) const override { return data[index]; }
  void OnMotivesChanged() override { ++reactions; }
};

class MotiveConstantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MotiveConstantsClient::Instance().Reset();
    GlobalConstantsClient::SetGlobalFile(&file);
  }
  void TearDown() override {
    // The file is a member and dies with the fixture, so the global pointer to it has to go first.
    GlobalConstantsClient::SetGlobalFile(nullptr);
    MotiveConstantsClient::Instance().Reset();
  }
  MemoryResourceSource file{"Global.iff"};
};

// The stored key matches despite its capitals and keeps its 240; had it not matched, the written
// table would hold 17 entries instead of 16. The rewrite also has to carry the record's label
// over.
TEST_F(MotiveConstantsTest, MissingKeysAreAddedWithDefaultsAndWrittenBack) {
  FloatConstants stored;
  stored.Set("Energy Span", 240);
  file.Add(kTypeFCNS, 1, stored.ToRecord(), "motives");
  MotiveConstantsClient::Instance().Load();
  EXPECT_FLOAT_EQ(MotiveConstantsClient::Instance().energySpan, 240);
  FloatConstants written;
  ASSERT_EQ(written.Load(file, 1), 0);
  EXPECT_EQ(written.Entries().size(), 16u);
  EXPECT_FLOAT_EQ(written.Get("wake hours", 0, false), 16);
  EXPECT_FLOAT_EQ(written.Get("bladder decrement, asleep", 0, false), 0.2f);
  EXPECT_EQ(file.GetLabel(kTypeFCNS, 1, nullptr), "motives");
}

// Counts the writes that reach the file.
class CountingResourceSource : public MemoryResourceSource {
 public:
  using MemoryResourceSource::MemoryResourceSource;
  // Counts before forwarding, so a write the base class refuses is counted too. Forwarding is
  // needed because the next Load reads the table back.
  int PutResource(uint32_t type, int16_t id, std::string_view label, std::vector<uint8_t> bytes) override {
    ++puts;
    return MemoryResourceSource::PutResource(type, id, label, std::move(bytes));
  }
  int puts = 0;
};

TEST(MotiveConstantsWrites, ACompleteTableIsNotRewrittenOnTheNextLoad) {
  CountingResourceSource counting{"Global.iff"};
  GlobalConstantsClient::SetGlobalFile(&counting);
  MotiveConstantsClient& k = MotiveConstantsClient::Instance();
  k.Reset();
  k.Load();  // new table: written with every key
  EXPECT_EQ(counting.puts, 1);
  // A copy, not a reference: a rewrite could change the stored bytes and the comparison below
  // would then see no difference.
  const std::vector<uint8_t> first = *counting.Stored(kTypeFCNS, 1);
  k.Reset();
  k.Load();  // nothing to add: the file is left alone
  EXPECT_EQ(counting.puts, 1);
  EXPECT_EQ(*counting.Stored(kTypeFCNS, 1), first);
  GlobalConstantsClient::SetGlobalFile(nullptr);
  k.Reset();
}

// An unreadable table differs from a missing one, which is written out in full. Here the client
// runs on defaults, such as 180 for the energy span, and counts as loaded, but the stored bytes
// stay as they were.
TEST_F(MotiveConstantsTest, ATableThatCannotBeReadIsNotOverwrittenWithDefaults) {
  ByteWriter cut;  // an entry without its value
  cut.U32(1);
  cut.String("energy span");
  const std::vector<uint8_t> damaged = MakeRecord(1, kTypeFCNS, cut.Bytes());
  file.Add(kTypeFCNS, 1, damaged);
  MotiveConstantsClient& k = MotiveConstantsClient::Instance();
  k.Load();
  EXPECT_TRUE(k.IsLoaded());
  EXPECT_FLOAT_EQ(k.energySpan, 180);
  ASSERT_NE(file.Stored(kTypeFCNS, 1), nullptr);
  EXPECT_EQ(*file.Stored(kTypeFCNS, 1), damaged);
}

// A failed write must not stop the load. With 24 wake hours the sleep time would be 24 - 24 = 0
// and dividing the energy span by it would give no finite step, so it is held at 1. Zero wake
// hours pose the same problem for the awake step.
TEST_F(MotiveConstantsTest, ReadOnlyFileAndOddWakeHoursStillLoad) {
  FloatConstants stored;
  stored.Set("wake hours", 24);
  file.Add(kTypeFCNS, 1, stored.ToRecord());
  file.SetWritable(false);
  MotiveConstantsClient& k = MotiveConstantsClient::Instance();
  k.Load();
  EXPECT_TRUE(k.IsLoaded());
  EXPECT_TRUE(std::isfinite(k.asleepEnergyStep));
  EXPECT_TRUE(std::isfinite(k.awakeEnergyStep));
  EXPECT_FLOAT_EQ(k.sleepHours, 1);
  stored.Set("wake hours", 0);
  file.SetWritable(true);
  file.PutResource(kTypeFCNS, 1, "", stored.ToRecord());
  k.Load();
  EXPECT_TRUE(std::isfinite(k.awakeEnergyStep));
}

// Fractions are cut off, not rounded: 15.9 becomes 15 and 7.7 becomes 7. From these follow the bed
// hour 7 + 15 = 22, the sleep time 24 - 15 = 9 and an awake step of -(180 / 15 / 30) = -0.4.
TEST_F(MotiveConstantsTest, WakeHoursAreWholeHours) {
  FloatConstants stored;
  stored.Set("wake hours", 15.9f);
  stored.Set("wake hour", 7.7f);
  file.Add(kTypeFCNS, 1, stored.ToRecord());
  MotiveConstantsClient& k = MotiveConstantsClient::Instance();
  k.Load();
  EXPECT_EQ(k.wakeHours, 15);
  EXPECT_EQ(k.wakeHour, 7);
  EXPECT_FLOAT_EQ(k.bedHour, 22);
  EXPECT_FLOAT_EQ(k.sleepHours, 9);
  EXPECT_FLOAT_EQ(k.awakeEnergyStep, -(180.0f / 15 / 30));
}

TEST_F(MotiveConstantsTest, InitAndDecayFollowTheSteps) {
  GlobalConstantsClient::SetGlobalFile(nullptr);  // defaults only
  MotiveBlock b;
  // Seeded so that the check for 0 below shows InitMotives clearing a motive left over from
  // before.
  b.current[3] = 12;
  InitMotives(b);
  EXPECT_NEAR_M(kMotiveEnergy, 70);
  EXPECT_FLOAT_EQ(b.previous[kMotiveEnergy], 70);
  EXPECT_NEAR_M(kMotiveHunger, -40);
  EXPECT_FLOAT_EQ(b.current[3], 0);

  Person p;
  p.data[kTraitDataBase + 3] = 500;
  p.data[kTraitDataBase + 6] = 1000;
  b.previous[kMotiveHunger] = -40;
  b.current[kMotiveHunger] = -30;  // rose by 10 since the copy
  b.current[kMotiveFun] = 50;
  DecayMotives(b, p, 12);
  const float T = 30;
  // Energy falls by 180 / 16 / 30 = 0.375 to 69.625. Bladder pays for the rise in hunger since the
  // previous copy: 10 * 0.25 plus 0.3 makes -2.8. The trait of 500 brings comfort's loss to 0.5,
  // hunger drops 0.1 to -30.1, and the trait of 1000 brings social's loss to 0.5.
  EXPECT_NEAR_M(kMotiveEnergy, 70 - 180.0f / 16 / T);
  EXPECT_NEAR_M(kMotiveBladder, -10 * 0.25f - 0.3f);
  EXPECT_NEAR_M(kMotiveComfort, -(500 * (0.4f - 0.6f) * 0.001f + 0.6f));
  EXPECT_NEAR_M(kMotiveHunger, -30 - 70 * 0.0014285714f);
  EXPECT_NEAR_M(kMotiveSocial, -(1000 * 0.0004f + 0.1f));
  EXPECT_NEAR_M(kMotiveFun, 50 - 0.25f);
  EXPECT_NEAR_M(kMotiveHygiene, -0.15f);
  EXPECT_EQ(p.reactions, 1);
  // The step ends by copying current to previous, so the next one measures hunger's rise from
  // here.
  for (int i = 0; i < kMotiveCount; ++i) EXPECT_EQ(b.previous[i], b.current[i]);

  // Asleep inside the waking hours: the drift applies, social rests, fun halves.
  b.current[kMotiveSleepState] = -1;
  const float energy = b.current[kMotiveEnergy];
  const float social = b.current[kMotiveSocial];
  DecayMotives(b, p, 12);
  // Sleep adds 180 / 8 / 30 = 0.75 and the drift takes 0.01, a net gain of 0.74. At hour 3 below
  // the full 0.75 counts.
  EXPECT_NEAR_M(kMotiveEnergy, energy + 180.0f / 8 / T - 0.01f);
  EXPECT_NEAR_M(kMotiveSocial, social);
  EXPECT_NEAR_M(kMotiveFun, (50 - 0.25f) * 0.5f);
  const float asleepAtNight = b.current[kMotiveEnergy];
  DecayMotives(b, p, 3);  // outside the waking hours: no drift
  EXPECT_NEAR_M(kMotiveEnergy, asleepAtNight + 180.0f / 8 / T);

  // Any loss above 0.05 crosses the lower limit; the 0.15 of the first step would reach -100.1.
  b.current[kMotiveHygiene] = -99.95f;
  DecayMotives(b, p, 3);
  EXPECT_NEAR_M(kMotiveHygiene, -100);  // clamped
}

TEST(MotiveCurveSet, ScoresAndLoadsCurves) {
  MotiveBlock b;
  Person p;
  MotiveCurveSet set;
  set.Init(&p, &b);
  b.current[5] = 90;
  b.current[15] = -90;
  EXPECT_NEAR(set.GetCurrentScore(), 0, 1e-5);
  MemoryResourceSource file;
  file.SetStrings(200, {"(-100;0)(0;0)(100;90)"});  // only the first curve has text
  set.LoadCurves(file, 200);
  // On the segment from (0;0) to (100;90) the value is 90 * 0.9 = 81. The score divides by all
  // nine curves, so those without points still count as 0 in the average: 81 / 9 = 9.
  EXPECT_FLOAT_EQ(set.Curve(0).Evaluate(90), 81);
  EXPECT_EQ(set.Curve(1).Count(), 0);
  EXPECT_FLOAT_EQ(set.GetCurrentScore(), 81.0f / 9);

  // Init also replaces the loaded curves. With the loaded one, a rise of 2 from 0 would score 1.8
  // instead of the 2 expected below.
  set.Init(&p, &b);
  b.current[5] = 0;
  b.current[15] = 0;
  std::array<MotiveAdvertisement, 9> ads{};
  // The second and third numbers are in thousandths. With modifier code 0 the third counts in
  // full: 1000 + 1000 = 2000.
  ads[0] = {0, 1000, 1000};  // +2 on energy
  p.data[kTraitDataBase + 2] = 250;
  ads[1] = {2, 0, 4000};  // inverted trait 2: 750 × 4000 × 0.001 = 3000 → +3
  EXPECT_NEAR(set.ScoreAdvertisements(ads), (2.0f + 3.0f) / 9, 1e-5);
}

// Dumping needs neither a person nor a block. A curve whose motive has no name is headed by its
// own number, and the rows start at -100.
TEST(MotiveCurveSet, DumpWritesATable) {
  MotiveCurveSet set;
  set.Init(nullptr, nullptr);
  MemoryResourceSource names;
  names.SetStrings(134, {"", "", "", "", "", "Energy"});
  tova_test::ScratchDir temp;
  const std::string path = (temp.Path() / "curves_dump.txt").string();
  ASSERT_TRUE(set.Dump(path, &names));
  std::ifstream in(path);
  std::string header, first;
  std::getline(in, header);
  std::getline(in, first);
  EXPECT_EQ(header, "Values\tEnergy\t1\t2\t3\t4\t5\t6\t7\t8\t");
  EXPECT_EQ(first.substr(0, 12), "-100.000000\t");
  std::filesystem::remove(path);
}

// Codes 1 and 2 share trait 2, the second inverted. The mapping is not one formula: 12 gives trait
// 7 but 13 gives trait 9, and 23 gives 0.
TEST(MotiveCurveSet, ModifierCodes) {
  EXPECT_EQ(LookupModifier(1).trait, 2);
  EXPECT_FALSE(LookupModifier(1).inverted);
  EXPECT_TRUE(LookupModifier(12).inverted);
  EXPECT_EQ(LookupModifier(12).trait, 7);
  EXPECT_EQ(LookupModifier(13).trait, 9);
  EXPECT_EQ(LookupModifier(22).trait, 18);
  EXPECT_EQ(LookupModifier(23).trait, 0);
}

}  // namespace
}  // namespace tova
