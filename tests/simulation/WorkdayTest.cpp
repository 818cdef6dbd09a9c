// The car pool and the post on the hour: a worker leaves an hour before the
// shift and comes back at its end with the pay, the shift's motive changes
// and a step of performance; a promotion waits for the next level's skills;
// children, visitors and the jobless stay, unless the careers have a school,
// where a child goes by the same bus and comes back a grade better or worse;
// bills come to the mailbox.
#include <gtest/gtest.h>

#include <limits>

#include "FakeLot.h"
#include "PersonFixture.h"
#include "gamedata/Careers.h"
#include "simulation/cSimulator.h"
#include "simulation/people/Workday.h"

namespace tova_test {
namespace {

constexpr int32_t kCareer = 9;
constexpr int32_t kCookingWord = 10;

class CarPool : public PersonFixture {
 protected:
  void SetUp() override {
    PersonFixture::SetUp();
    saved = CareerList::Instance().Careers();
    cCareer career;
    career.id = kCareer;
    CareerLevel first;
    first.pay = 100;
    first.startHour = 9;
    first.endHour = 15;
    first.hourly[0] = -2;  // hunger
    first.hourly[6] = 1;   // social
    CareerLevel second = first;
    second.pay = 150;
    second.values[1] = 200;  // cooking
    career.levels = {first, second};
    CareerList::Instance().Careers().push_back(career);

    module.SetLot(&world, &view);
    simulator.SetObjectModule(&module);
    p = MakePerson();
    p->SetData(kDataSlotKinds, 1);
    p->SetData(kDataPlacement, kPlaceOnFloor | kPlaceOnGround);
    p->Place(home, 1, nullptr, 0);
    p->SetWord(kJobCareer, kCareer);
    p->SetWord(kJobLevel, 0);
  }
  void TearDown() override {
    CareerList::Instance().Careers() = saved;
    simulator.SetObjectModule(nullptr);
    module.SetLot(nullptr, nullptr);
    PersonFixture::TearDown();
  }
  void Hour(int16_t hour) {
    simulator.SetGlobal(kSimHour, hour);
    tova::Workday::OnHour(module, simulator);
  }

  std::vector<cCareer> saved;
  FakeWorld world;
  FakeView view;
  cSimulator simulator;
  cXPerson* p = nullptr;
  const FinePoint home = TileLocation::At(5, 6, 1).GetCenterPoint();
};

TEST_F(CarPool, TheCarPoolTakesTheWorkerAndBringsThemBackWithThePay) {
  const int32_t funds = simulator.GetFunds();
  Hour(7);
  EXPECT_FALSE(p->IsAway()) << "too early";
  Hour(8);
  ASSERT_TRUE(p->IsAway());
  EXPECT_FALSE(p->IsOnLot());
  EXPECT_FALSE(module.AnyPersonAwake()) << "a worker away counts as nobody awake";
  const float hunger = p->MotiveRef(kMotiveHunger);
  const int16_t ticks = p->Word(kPersonTreeTicks);
  p->Tick();
  EXPECT_EQ(p->Word(kPersonTreeTicks), ticks) << "nothing runs while away";
  for (int16_t h = 9; h < 15; ++h) Hour(h);
  EXPECT_TRUE(p->IsAway()) << "still at work before the end hour";
  Hour(15);
  EXPECT_FALSE(p->IsAway());
  EXPECT_EQ(p->GetPosition(), home) << "back where they left";
  EXPECT_EQ(simulator.GetFunds(), funds + 100);
  EXPECT_EQ(simulator.GetStatistic(0, 1), -100) << "paid as wages, the budget's jobs";
  EXPECT_EQ(p->Word(kPersonPendingMoney), 100) << "the pay shows above the worker";
  EXPECT_FLOAT_EQ(p->MotiveRef(kMotiveHunger), hunger - 2 * 6) << "six hours of the shift's hunger";
  EXPECT_GT(p->Word(kJobPerformance), 0);
}

// Someone stands where the worker left: they come back beside it in the
// room they left from, never onto a nearer tile across a wall (a bed by the
// outer wall would put them out on the lawn).
TEST_F(CarPool, AWorkerComesBackIntoTheRoomTheyLeftFrom) {
  Hour(8);
  ASSERT_TRUE(p->IsAway());
  cXPerson* other = MakePerson();
  other->SetData(kDataSlotKinds, 1);
  other->SetData(kDataPlacement, kPlaceOnFloor | kPlaceOnGround);
  other->Place(home, 1, nullptr, 0);
  // The room of the tile left from goes on below it; the tile after it in
  // the search lies behind a wall.
  for (const auto& [x, y, room] : {std::tuple{5, 6, 1}, {5, 7, 1}, {4, 7, 1}, {6, 6, 2}, {6, 7, 2}})
    world.rooms[Key(TileLocation::At(x, y, 1))] = static_cast<int16_t>(room);
  for (int16_t h = 9; h <= 15; ++h) Hour(h);
  ASSERT_FALSE(p->IsAway());
  const TileLocation back = TileLocation::FromFine(p->GetPosition(), 1);
  EXPECT_EQ(world.GetRoomId(back), 1) << int{back.x} << "," << int{back.y};
  EXPECT_NE(p->GetPosition(), home);
}

TEST_F(CarPool, NobodyElseGoes) {
  struct Case {
    const char* what;
    int16_t word;
    int16_t value;
  };
  const Case cases[] = {
      {"no career", kJobCareer, 0},
      {"an unknown career", kJobCareer, 77},
      {"a level past the career's", kJobLevel, 2},
      {"a child", kPersonAge, 9},
      {"a visitor", kPersonVisitor, 1},
  };
  for (const Case& c : cases) {
    const int16_t kept = p->Word(c.word);
    p->SetWord(c.word, c.value);
    Hour(8);
    EXPECT_FALSE(p->IsAway()) << c.what;
    p->SetWord(c.word, kept);
  }
}

// The careers' school (id -1): a resident child goes to it, even with a
// job's words set, and comes home unpaid, the day's motive changes made and
// the grade (the level word, 0 the best) a step better in a fair mood or a
// step worse in a foul one, never past the best or the worst.
TEST_F(CarPool, AChildGoesToSchoolAndComesBackAGradeBetterOrWorse) {
  cCareer school;
  school.id = tova::kSchoolCareer;
  CareerLevel lessons;
  lessons.startHour = 9;
  lessons.endHour = 15;
  lessons.hourly[6] = 2;  // social
  school.levels = {lessons};
  CareerList::Instance().Careers().push_back(school);
  p->SetWord(kPersonAge, 9);
  const int32_t funds = simulator.GetFunds();
  struct Case {
    float mood;
    int16_t grade, after;
  };
  for (const Case c : {Case{0, 7, 6}, Case{-100, 7, 8}, Case{50, 0, 0}, Case{-100, tova::kGradeWorst, tova::kGradeWorst}}) {
    SCOPED_TRACE(c.grade);
    p->SetWord(kJobLevel, c.grade);
    p->MotiveRef(kMotiveSocial) = 0;
    Hour(8);
    ASSERT_TRUE(p->IsAway()) << "the bus came";
    EXPECT_EQ(tova::Workday::JobLevel(*p), nullptr) << "a child has no job";
    for (int16_t h = 9; h < 15; ++h) Hour(h);
    EXPECT_TRUE(p->IsAway()) << "still at school";
    p->MotiveRef(3) = c.mood;
    Hour(15);
    EXPECT_FALSE(p->IsAway());
    EXPECT_EQ(p->Word(kJobLevel), c.after);
    EXPECT_FLOAT_EQ(p->MotiveRef(kMotiveSocial), 2 * 6) << "six hours of the school's company";
  }
  EXPECT_EQ(simulator.GetFunds(), funds) << "nobody is paid for school";
  EXPECT_EQ(p->Word(kPersonPendingMoney), 0);
  // A grown-up with the same words goes to work, not to school.
  p->SetWord(kPersonAge, 30);
  p->SetWord(kJobLevel, 0);
  EXPECT_EQ(tova::Workday::SchoolLevel(*p), nullptr);
  EXPECT_EQ(tova::Workday::DayLevel(*p), tova::Workday::JobLevel(*p));
}

TEST_F(CarPool, ATopPerformanceIsAPromotionOnceTheSkillsAreMet) {
  p->SetWord(kJobPerformance, 99);
  p->MotiveRef(3) = 0;  // mood
  Hour(8);
  Hour(15);
  EXPECT_EQ(p->Word(kJobLevel), 0) << "the cooking skill is short";
  EXPECT_EQ(p->Word(kJobPerformance), tova::Workday::kPerformanceTop);
  p->SetWord(kCookingWord, 200);
  Hour(8);
  Hour(15);
  EXPECT_EQ(p->Word(kJobLevel), 1);
  EXPECT_EQ(p->Word(kJobPerformance), 0);
  // A foul mood loses ground.
  p->MotiveRef(3) = -100;
  Hour(8);
  Hour(15);
  EXPECT_LT(p->Word(kJobPerformance), 0);
}

TEST_F(CarPool, AJobLostAtWorkSendsTheWorkerHomeUnpaid) {
  const int32_t funds = simulator.GetFunds();
  Hour(8);
  ASSERT_TRUE(p->IsAway());
  p->SetWord(kJobCareer, 0);
  Hour(9);
  EXPECT_FALSE(p->IsAway());
  EXPECT_TRUE(p->IsOnLot());
  EXPECT_EQ(simulator.GetFunds(), funds);
}

TEST_F(CarPool, BillsComeToTheMailboxEveryFewDays) {
  ObjectDefinitionRecord record;
  record.SetGuid(kMailboxGuid);
  ObjectDefinition mailboxDefinition(nullptr, nullptr, record, "Mailbox", 0, 128);
  auto box = std::make_unique<cXObject>(&mailboxDefinition, &module);
  cXObject* mailbox = box.get();
  module.AddObject(std::move(box), 0, true);
  simulator.SetFigure(cSimulator::kFigureA, 8000);
  const int32_t bill = tova::Workday::BillFor(simulator);
  EXPECT_EQ(bill, 200);
  struct Case {
    int16_t day, hour;
    int32_t owed;
  };
  const Case cases[] = {{0, 10, 0}, {1, 9, 0}, {1, 10, bill}, {2, 10, bill}, {4, 10, 2 * bill}};
  for (const Case& c : cases) {
    simulator.SetGlobal(kSimDayCount, c.day);
    Hour(c.hour);
    EXPECT_EQ(mailbox->GetData(kDataUnpaidBills), c.owed) << "day " << c.day << " hour " << c.hour;
  }
  module.Clear();
}

// A saved lot may hold any finite mood, or none: past either end it counts as
// the best or the foulest mood there is, never as no mood at all.
TEST_F(CarPool, AMoodPastEitherEndMovesPerformanceAndGradeToTheirEnds) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float mood;
    int16_t performance;
  } shifts[] = {{1e30f, tova::Workday::kPerformanceTop},
                {-1e30f, -tova::Workday::kPerformanceTop},
                {3e9f, tova::Workday::kPerformanceTop},
                {-3e9f, -tova::Workday::kPerformanceTop},
                {40, 9},
                {-60.4f, -1},
                {kNaN, 5}};
  for (const auto& c : shifts) {
    SCOPED_TRACE(c.mood);
    p->SetWord(kJobPerformance, 0);
    Hour(8);
    ASSERT_TRUE(p->IsAway());
    p->MotiveRef(kMotiveMood) = c.mood;
    Hour(15);
    ASSERT_FALSE(p->IsAway());
    EXPECT_EQ(p->Word(kJobPerformance), c.performance);
    EXPECT_EQ(p->Word(kJobLevel), 0) << "the cooking skill is short";
  }

  cCareer school;
  school.id = tova::kSchoolCareer;
  CareerLevel lessons;
  lessons.startHour = 9;
  lessons.endHour = 15;
  school.levels = {lessons};
  CareerList::Instance().Careers().push_back(school);
  p->SetWord(kPersonAge, 9);
  const struct {
    float mood;
    int16_t grade;
  } days[] = {{1e30f, 6}, {-1e30f, 8}, {3e9f, 6}, {-3e9f, 8}, {-50, 6}, {-60.4f, 8}, {kNaN, 6}};
  for (const auto& c : days) {
    SCOPED_TRACE(c.mood);
    p->SetWord(kJobLevel, 7);
    Hour(8);
    ASSERT_TRUE(p->IsAway()) << "the bus came";
    p->MotiveRef(kMotiveMood) = c.mood;
    Hour(15);
    ASSERT_FALSE(p->IsAway());
    EXPECT_EQ(p->Word(kJobLevel), c.grade);
  }
}

}  // namespace
}  // namespace tova_test
