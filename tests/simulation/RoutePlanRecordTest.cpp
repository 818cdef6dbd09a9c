// Every plan as recorded: thousands of random requests (RandomRouteRequests.h)
// planned now must give the very routes and regions they gave when the
// record in tests/simulation/routes/random_plans.sums was made, one line per
// request: its number and a 64-bit hash of the plan's text. The planner's
// speed work may change how it finds things, never what it finds.
// TOVA_BLESS=1 rewrites the record (only when a route is meant to change).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RandomRouteRequests.h"
#include "platform/TextFile.h"

namespace {

constexpr int32_t kRequests = 4000;

const std::filesystem::path kPlanRecord =
    std::filesystem::path(TOVA_SOURCE_DIR) / "tests/simulation/routes/random_plans.sums";

uint64_t PlanHash(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string PlanLine(int32_t index, uint64_t hash) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%d %016" PRIx64 "\n", index, hash);
  return buffer;
}

struct RandomPlan {
  tova::RouteRequest request;
  int32_t budget = 0;
  std::string text;
  bool found = false;
  // The nodes its search met: how far it looked.
  size_t nodes = 0;
};

// The requests in order, planned once for both tests; one planner plans
// them all, as in the game.
const std::vector<RandomPlan>& RandomPlans() {
  static const std::vector<RandomPlan> plans = [] {
    tova::test::RouteRequestDice dice(20261213);
    tova::RoutePlanner planner;
    std::vector<RandomPlan> all(kRequests);
    for (RandomPlan& p : all) {
      p.request = dice.Next();
      p.budget = dice.Chance(6) ? dice.Roll(1, 300) : tova::kRouteSearchBudget;
      p.text = tova::test::DescribePlan(planner, p.request, p.budget);
      p.found = p.text.rfind("goal none", 0) != 0;
      p.nodes = planner.Nodes().size();
    }
    return all;
  }();
  return plans;
}

TEST(RoutePlanRecord, RandomRequestsPlanAsRecorded) {
  const std::vector<RandomPlan>& plans = RandomPlans();
  std::string now;
  for (size_t i = 0; i < plans.size(); ++i) now += PlanLine(static_cast<int32_t>(i), PlanHash(plans[i].text));

  const char* bless = std::getenv("TOVA_BLESS");
  if (bless && std::string(bless) == "1") {
    ASSERT_TRUE(platform::WriteTextFile(kPlanRecord.string(), now, platform::LineEnd::kLf));
    return;
  }
  const auto record = platform::ReadTextFile(kPlanRecord.string());
  ASSERT_TRUE(record) << "no record " << kPlanRecord << "; run with TOVA_BLESS=1 to make it";
  std::istringstream was(*record), is(now);
  std::string wasLine, isLine;
  int32_t differ = 0, first = -1;
  for (int32_t i = 0; std::getline(is, isLine); ++i) {
    ASSERT_TRUE(std::getline(was, wasLine)) << "the record ends before request " << i;
    if (wasLine != isLine && differ++ == 0) first = i;
  }
  EXPECT_FALSE(std::getline(was, wasLine)) << "the record holds more requests than are planned";
  if (first >= 0) {
    const RandomPlan& p = plans[static_cast<size_t>(first)];
    ADD_FAILURE() << differ << " of " << kRequests << " plans differ from the record; the first, request " << first
                  << " (budget " << p.budget << "), now plans\n"
                  << p.text << "from this request (.rte):\n"
                  << tova::WriteRouteDump(p.request);
  }
}

// The record is worth something only if the requests reach what plans meet:
// found and missed goals, every option, long searches and spent budgets.
TEST(RoutePlanRecord, TheRequestsCoverWhatPlansMeet) {
  int32_t found = 0, manyNodes = 0, manyGoals = 0, limited = 0, centred = 0, noGoalPoint = 0, spent = 0;
  for (const RandomPlan& p : RandomPlans()) {
    found += p.found ? 1 : 0;
    manyNodes += p.nodes > 100 ? 1 : 0;
    manyGoals += p.request.goals.size() > 16 ? 1 : 0;
    limited += p.request.limitOn ? 1 : 0;
    centred += p.request.centreOn ? 1 : 0;
    noGoalPoint += p.request.noGoalPointOn ? 1 : 0;
    spent += p.budget < tova::kRouteSearchBudget ? 1 : 0;
  }
  EXPECT_GT(found, kRequests / 2);
  EXPECT_GT(kRequests - found, kRequests / 10);
  EXPECT_GT(manyNodes, kRequests / 20);
  EXPECT_GT(manyGoals, 20);
  EXPECT_GT(limited, kRequests / 3);
  EXPECT_GT(centred, 100);
  EXPECT_GT(noGoalPoint, 100);
  EXPECT_GT(spent, 100);
}

}  // namespace

namespace {

// One planner serves every plan and keeps the obstacles' index while they
// stay the same: after any change to them its plan must be a fresh one's.
TEST(RoutePlanRecord, AReusedPlannerPlansAsAFreshOneAfterTheObstaclesChange) {
  using tova::CostRect;
  using tova::RouteRequest;
  const struct {
    const char* name;
    void (*change)(RouteRequest&);
  } changes[] = {
      {"nothing", [](RouteRequest&) {}},
      {"the start moves", [](RouteRequest& r) { r.startX += 37; }},
      {"an obstacle moves", [](RouteRequest& r) { r.obstacles.back().left -= 40, r.obstacles.back().right -= 40; }},
      {"a person steps aside, the room as it was", [](RouteRequest& r) { r.obstacles.front().top += 16, r.obstacles.front().bottom += 16; }},
      {"a wall of the room moves, the objects as they were", [](RouteRequest& r) {
         if (!r.obstacles2.empty()) r.obstacles2.front().left += 24, r.obstacles2.front().right += 24;
       }},
      {"an obstacle's cost changes", [](RouteRequest& r) { r.obstacles.back().cost = 10; }},
      {"a wall is added", [](RouteRequest& r) { r.obstacles.push_back({0, 200, 1024, 202, CostRect::kSolid}); }},
      {"an obstacle goes", [](RouteRequest& r) { r.obstacles.pop_back(); }},
      {"the room's own rectangles change", [](RouteRequest& r) { r.obstacles2.push_back({300, 0, 302, 1024, CostRect::kSolid}); }},
      {"an obstacle moves to the other list", [](RouteRequest& r) {
         r.obstacles2.insert(r.obstacles2.begin(), r.obstacles.back());
         r.obstacles.pop_back();
       }},
      {"a goal moves, the obstacles as they were", [](RouteRequest& r) {
         if (!r.goals.empty()) r.goals.front().left += 8, r.goals.front().right += 8;
       }},
      {"every option changes, the obstacles as they were", [](RouteRequest& r) {
         r.startY -= 5;
         r.alwaysOn = !r.alwaysOn;
         r.smooth = !r.smooth;
         r.limitOn = !r.limitOn;
         r.limit += 64;
         r.centreOn = !r.centreOn;
         r.aspectLimit += 2;
         r.noGoalPointOn = !r.noGoalPointOn;
         r.noGoalPointValue += 3;
         r.defaultCost += 1;
       }},
  };
  tova::test::RouteRequestDice dice(7);
  tova::RoutePlanner reused;
  for (int32_t i = 0; i < 60; ++i) {
    const RouteRequest first = dice.Next();
    if (first.obstacles.empty()) continue;
    for (const auto& c : changes) {
      tova::test::DescribePlan(reused, first, tova::kRouteSearchBudget);
      RouteRequest next = first;
      c.change(next);
      tova::RoutePlanner fresh;
      ASSERT_EQ(tova::test::DescribePlan(reused, next, tova::kRouteSearchBudget),
                tova::test::DescribePlan(fresh, next, tova::kRouteSearchBudget))
          << "request " << i << ", then " << c.name;
      // What it planned for is what it was asked, every list and option of it.
      ASSERT_TRUE(reused.Request() == next) << "request " << i << ", then " << c.name;
    }
  }
}

}  // namespace
