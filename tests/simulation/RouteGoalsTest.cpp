// A person route's standing points: the point test, the goals made from a
// routing slot (cones, snapping to seats, the single goal, the limit), why
// none were made, the start point of a seated person and what a route
// ignores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "FakeRouteSite.h"
#include "simulation/people/PersonRoute.h"

namespace {

using tova::FinePoint;
using tova::PersonRoute;
using tova::RouteGoal;
using tova::RoutingSlot;
using tova::test::FakeRouteSite;
using GoalPlacement = tova::iRouteSite::Placement;

constexpr int16_t kPersonId = 5;
constexpr int16_t kTargetId = 20;

// The target stands at (168, 168) facing 0; its direction 4 is +x.
RoutingSlot EastSlot(int32_t minimum, int32_t maximum, int32_t optimal) {
  // One direction bit is set, so goals come from the cone around +x alone. As the tests use them,
  // params[0] admits plain standing points and params[1] turns on snapping to seats. The step
  // (lastWord) and the tolerance keep their defaults unless a test sets them.
  RoutingSlot slot;
  slot.flags = 1 << 4;
  slot.params = {1, 0, 0};
  slot.distances = {minimum, maximum, optimal};
  return slot;
}

PersonRoute MakeRoute(const RoutingSlot& slot, int32_t roomTiles = 40) {
  // The person stands at (56, 56), the centre of tile 3,3 (3 * 16 + 8), away from the target's
  // tile 10,10. The room's tile count bears on the goal limit: 300 tiles give a limit of 8 further
  // down.
  return PersonRoute(kPersonId, kTargetId, &slot, {56, 56}, 0, roomTiles);
}

std::set<int32_t> AlongOffsets(const PersonRoute& route) {
  std::set<int32_t> out;
  // Taking off the target's x leaves the distance along direction 4. Points side by side in one
  // row fall together in the set.
  for (const RouteGoal& g : route.goals) out.insert(g.x - 168);
  return out;
}

TEST(RouteGoals, SnappingPlacesRowsSixteenApartWhateverTheStep) {
  FakeRouteSite site;
  RoutingSlot slot = EastSlot(16, 64, 16);
  slot.lastWord = 32;
  PersonRoute plain = MakeRoute(slot);
  plain.BuildRouteGoals(site);
  // With a step of 32 the rows stand at 32 and 64, not at 16 and 48 as counting up from the
  // minimum would give.
  EXPECT_EQ(AlongOffsets(plain), (std::set<int32_t>{32, 64}));

  // With snapping on, the same slot gives a row every 16 although its step is still 32. No seat is
  // placed, so the goals are plain ones: object 0, and the bit of direction 4 as param.
  slot.params[1] = 1;
  PersonRoute snapping = MakeRoute(slot);
  snapping.BuildRouteGoals(site);
  EXPECT_EQ(AlongOffsets(snapping), (std::set<int32_t>{16, 32, 48, 64}));
  for (const RouteGoal& g : snapping.goals) {
    EXPECT_EQ(g.object, 0);
    EXPECT_EQ(g.param, 1 << 4);
  }
}

TEST(RouteGoals, WeightsFallWithDistanceFromTheOptimalAndGainTheOpenSideBonus) {
  FakeRouteSite site;
  RoutingSlot slot = EastSlot(16, 48, 32);
  slot.tolerance = 0.5f;
  PersonRoute route = MakeRoute(slot);
  route.BuildRouteGoals(site);
  ASSERT_FALSE(route.goals.empty());
  for (const RouteGoal& g : route.goals) {
    const double d = std::hypot(g.x - 168, g.y - 168);
    // A point 16 out loses 0.5 * |16 - 32| = 8 and weighs 10 - 8 + 100 + 25 = 127; a point 32 out
    // weighs 135. Both the distance and the loss are cut to whole numbers, so rounding either of
    // them would shift some weights by one.
    EXPECT_EQ(g.weight, 10 - static_cast<int32_t>(0.5 * std::fabs(std::trunc(d) - 32)) + 100 + 25) << g.x << "," << g.y;
  }
  EXPECT_EQ(route.largestWeight, 135);

  // A blocked neighbouring direction takes the bonus away.
  site.masks[{10, 10}] = 1 << 3;
  PersonRoute near = MakeRoute(slot);
  near.BuildRouteGoals(site);
  EXPECT_EQ(near.largestWeight, 110);
}

// The tolerance is the object's own float: one past any weight makes every
// point off the optimal distance the least (or the most) wanted there is,
// while the optimal points keep their weight.
TEST(RouteGoals, ATolerancePastAnyWeightStopsTheWeightAtItsEnd) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Worked from left to right this stays within int32: 10 - 2147483647 + 125 = -2147483512. With a
  // negative tolerance the distance adds weight instead, and the sum has to stop at INT32_MAX
  // rather than wrap.
  constexpr int32_t kLeast = 10 - INT32_MAX + 100 + 25;
  const struct {
    float tolerance;
    int32_t offOptimal;
  } cases[] = {{1e30f, kLeast}, {kInf, kLeast}, {-1e30f, INT32_MAX}, {-kInf, INT32_MAX}, {0, 135}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tolerance);
    FakeRouteSite site;
    RoutingSlot slot = EastSlot(16, 48, 32);
    slot.tolerance = c.tolerance;
    PersonRoute route = MakeRoute(slot);
    route.BuildRouteGoals(site);
    int32_t optimal = 0, off = 0;
    for (const RouteGoal& g : route.goals) {
      // Cutting the distance counts a point 32.4 out as optimal too. Its offset is then 0, and 0
      // times infinity is NaN in floating point, so the infinite tolerances also check that such a
      // point still gets its 135.
      const bool atOptimal = std::trunc(std::hypot(g.x - 168, g.y - 168)) == 32;
      (atOptimal ? optimal : off) += 1;
      EXPECT_EQ(g.weight, atOptimal ? 135 : c.offOptimal) << g.x << "," << g.y;
    }
    // Both kinds of point must occur, or the loop would pass with half of the rule untested.
    EXPECT_GT(optimal, 0);
    EXPECT_GT(off, 0);
    EXPECT_EQ(route.largestWeight, std::max(135, c.offOptimal));
  }
}

struct SingleCase {
  int32_t facing;
  int32_t flags;
  RouteGoal goal;
  // The direction the person has after the build: the facing used plus 4, modulo 8, which turns it
  // back towards the target.
  int32_t personDirection;
};

TEST(RouteGoals, ASlotWithoutDirectionsGivesOneGoalOfWeightHundred) {
  // A slot y of -16 lies one tile in front of the target and turns with its facing. Facing 0 looks
  // along -x, giving 168 - 16 = 152. At facing 1 the 16 splits into about 11.3 on each axis, and
  // 156.7 and 179.3 are cut to 156 and 179.
  const SingleCase cases[] = {
      {0, 0, {152, 168, 100, 0, 0}, 4},
      {2, 0, {168, 184, 100, 0, 0}, 6},
      {4, 0, {184, 168, 100, 0, 0}, 0},
      {6, 0, {168, 152, 100, 0, 0}, 2},
      {1, 0, {156, 179, 100, 0, 0}, 5},
      {6, 0x200, {152, 168, 100, 0, 0}, 4},  // facing 0 instead of the target's
  };
  for (const SingleCase& c : cases) {
    FakeRouteSite site;
    site.targetDirection = c.facing;
    RoutingSlot slot;
    slot.y = -16;
    slot.flags = c.flags;
    PersonRoute route = MakeRoute(slot);
    route.BuildRouteGoals(site);
    EXPECT_EQ(route.goals, std::vector<RouteGoal>{c.goal}) << c.facing;
    EXPECT_EQ(site.personDirection, c.personDirection) << c.facing;
  }

  FakeRouteSite site;
  // The fields are whether the place is allowed, the placement code, the id in the way and whether
  // that is a person. The single goal has to pass the placement test as well, so person 9 leaves
  // no goal and is named as the blocker.
  site.defaultPlacement = {false, 11, 9, true};
  RoutingSlot slot;
  slot.y = -16;
  PersonRoute route = MakeRoute(slot);
  route.BuildRouteGoals(site);
  EXPECT_TRUE(route.goals.empty());
  EXPECT_EQ(route.failureCode, tova::kRouteFailPersonInWay);
  EXPECT_EQ(route.blockingId, 9);
}

TEST(RouteGoals, ASnappedGoalStandsOneTileFromItsSeatWithTheSeatsSideBit) {
  FakeRouteSite site;
  // Minimum and maximum are both 32, yet the goal lies 16 out. The distances pick the seat, whose
  // tile 12,10 has its centre at x = 200, and the person stands 16 before it at 184.
  RoutingSlot slot = EastSlot(32, 32, 32);
  slot.params = {0, 1, 0};
  // A seat two tiles east of the target, facing back at it, usable from its side 0.
  site.seats[{12, 10}] = {40, 0, 0x1, 0};
  PersonRoute route = MakeRoute(slot);
  route.BuildRouteGoals(site);
  EXPECT_EQ(route.goals, (std::vector<RouteGoal>{{184, 168, 135, 40, 1}}));

  // A seat that does not face back at the target is none.
  for (const tova::RouteSnapObject seat : {tova::RouteSnapObject{40, 4, 0x1, 0}, tova::RouteSnapObject{40, 2, 0xFF, 0}}) {
    // The first seat faces away from the target, the second sideways. The second has eight side
    // bits set, so it is its facing that rules it out.
    site.seats[{12, 10}] = seat;
    PersonRoute none = MakeRoute(slot);
    none.BuildRouteGoals(site);
    EXPECT_TRUE(none.goals.empty());
    EXPECT_EQ(none.failureCode, tova::kRouteFailNoFreeSide);
  }

  // Someone else sits in it: refused, and the sitter is what blocked the route.
  site.seats[{12, 10}] = {40, 0, 0x1, 77};
  PersonRoute taken = MakeRoute(slot);
  taken.BuildRouteGoals(site);
  EXPECT_TRUE(taken.goals.empty());
  EXPECT_EQ(taken.failureCode, tova::kRouteFailSeatTaken);
  EXPECT_EQ(taken.blockingId, 77);

  // The routed person itself in it does not count.
  site.seats[{12, 10}] = {40, 0, 0x1, kPersonId};
  PersonRoute mine = MakeRoute(slot);
  mine.BuildRouteGoals(site);
  EXPECT_EQ(mine.goals.size(), 1u);
}

TEST(RouteGoals, BadDistancesOrStepGiveNoGoalsAndLeaveTheFailureCode) {
  // In turn: minimum above maximum, maximum too large, optimal above maximum, minimum zero,
  // maximum and optimal both too large, then a step of zero and one below zero.
  struct Case {
    std::array<int32_t, 3> distances;
    int32_t step;
  } cases[] = {
      {{32, 16, 16}, 16}, {{16, 600, 16}, 16}, {{16, 16, 32}, 16}, {{0, 16, 16}, 16},
      {{16, 600, 600}, 16}, {{16, 64, 16}, 0}, {{16, 64, 16}, -16},
  };
  for (const Case& c : cases) {
    FakeRouteSite site;
    RoutingSlot slot = EastSlot(c.distances[0], c.distances[1], c.distances[2]);
    slot.lastWord = c.step;
    PersonRoute route = MakeRoute(slot);
    // Set beforehand, to tell a code that was left alone from one reset to 0.
    route.failureCode = 3;
    route.BuildRouteGoals(site);
    EXPECT_TRUE(route.goals.empty()) << c.distances[0] << " " << c.distances[1] << " " << c.step;
    EXPECT_EQ(route.failureCode, 3);
  }
}

TEST(RouteGoals, WithNoGoalTheFailureCodeSaysWhy) {
  struct Case {
    const char* name;
    int32_t expected;
    void (*setup)(FakeRouteSite&, RoutingSlot&);
  } cases[] = {
      {"person", 13, [](FakeRouteSite& s, RoutingSlot&) { s.defaultPlacement = {false, 11, 9, true}; }},
      {"object", 8, [](FakeRouteSite& s, RoutingSlot&) { s.defaultPlacement = {false, 11, 12, false}; }},
      {"routing", 11, [](FakeRouteSite& s, RoutingSlot&) { s.defaultPlacement = {false, 7, 0, false}; }},
      {"room", 11, [](FakeRouteSite& s, RoutingSlot&) { s.personRoom = 2; }},
      {"blocked", 11, [](FakeRouteSite& s, RoutingSlot&) { s.masks[{10, 10}] = 1 << 4; }},
      {"level", 12, [](FakeRouteSite& s, RoutingSlot&) { s.corners[{10, 10}] = 0x05050505; }},
      {"no free side", 10, [](FakeRouteSite&, RoutingSlot& slot) { slot.params = {0, 1, 0}; }},
      {"off the lot", 0, [](FakeRouteSite& s, RoutingSlot&) { s.defaultPlacement = {false, 1, 0, false}; }},
  };
  // Placement code 11 is split by what is in the way: a person gives 13, an object 8. Placement
  // code 7, another room and a wall share 11, a difference in ground level gives 12, and snapping
  // without a seat gives 10. Placement code 1 gives no reason, so the failure code stays 0.
  for (const Case& c : cases) {
    FakeRouteSite site;
    RoutingSlot slot = EastSlot(16, 32, 16);
    c.setup(site, slot);
    PersonRoute route = MakeRoute(slot);
    route.BuildRouteGoals(site);
    EXPECT_TRUE(route.goals.empty()) << c.name;
    EXPECT_EQ(route.failureCode, c.expected) << c.name;
  }
}

TEST(RouteGoals, AWallTowardsTheTargetEndsTheDirectionAfterItsRow) {
  FakeRouteSite site;
  RoutingSlot slot = EastSlot(16, 64, 16);
  // The middle tile of the first row is walled off from the target.
  site.masks[{11, 10}] = 1 << 0;
  PersonRoute route = MakeRoute(slot);
  route.BuildRouteGoals(site);
  // Points of the first row beside the walled tile still become goals, hence the 16. The rows
  // behind it are dropped.
  EXPECT_EQ(AlongOffsets(route), (std::set<int32_t>{16}));
}

TEST(RouteGoals, ThePersonFacesTheWayTheSlotSaysWhileItsPointsAreTested) {
  // The tested point lies on the +x side of the target, so -1 comes out as facing away from it (4)
  // and -2 as facing it (0). The code 3 is a direction itself, and -3 leaves the person at the 7
  // it had.
  const std::pair<int32_t, int32_t> cases[] = {{-1, 4}, {-2, 0}, {3, 3}, {-3, 7}};
  for (const auto& [code, expected] : cases) {
    FakeRouteSite site;
    site.personDirection = 7;
    RoutingSlot slot = EastSlot(16, 16, 16);
    slot.facing = code;
    PersonRoute route = MakeRoute(slot);
    route.BuildRouteGoals(site);
    EXPECT_EQ(site.triedFacing[FakeRouteSite::Tile(11, 10)], expected) << code;
  }
}

TEST(RouteGoals, TooManyGoalsKeepTheSeatGoalsThenRandomOnes) {
  FakeRouteSite site;
  RoutingSlot slot = EastSlot(16, 128, 16);
  slot.params = {1, 2, 0};
  site.seats[{12, 10}] = {40, 0, 0x1, 0};
  PersonRoute all = MakeRoute(slot);
  // Raised so that the build can keep more than 8 goals. The limited result is checked against
  // this fuller set.
  all.goalLimit = 1000;
  all.BuildRouteGoals(site);
  ASSERT_GT(all.goals.size(), 8u);

  PersonRoute large = MakeRoute(slot, 300);
  EXPECT_EQ(large.goalLimit, 8);
  // Draws handed over in advance make the choice repeatable. The checks ask that the seat's goal
  // comes first and that the eight are different points from the fuller set, not which plain ones
  // were drawn.
  site.randoms = {3, 7, 1, 0, 2, 9, 4, 5};
  large.BuildRouteGoals(site);
  ASSERT_EQ(large.goals.size(), 8u);
  EXPECT_EQ(large.goals[0].object, 40);
  std::set<std::pair<int32_t, int32_t>> seen;
  for (const RouteGoal& g : large.goals) {
    EXPECT_NE(std::find(all.goals.begin(), all.goals.end(), g), all.goals.end());
    seen.insert({g.x, g.y});
  }
  EXPECT_EQ(seen.size(), 8u);
}

// The results are 6 free, 5 a person, 4 uneven ground, 3 a wall or placement code 7, 2 another
// room, 1 an object, and 0 the border, off the lot or another placement code. Point (184, 168) is
// on tile 11,10, east of the target, so approach 4 is stopped by a wall on side 0, and so is the
// diagonal approach 5. Flag 0x800 lifts the room and wall tests, 0x8000 the level test.
TEST(RouteTestPoint, Results) {
  struct Case {
    const char* name;
    FinePoint point;
    int32_t direction;
    int32_t flags;
    void (*setup)(FakeRouteSite&);
    int32_t expected;
  } cases[] = {
      {"free", {184, 168}, 4, 0, [](FakeRouteSite&) {}, 6},
      {"border", {8, 100}, 4, 0, [](FakeRouteSite&) {}, 0},
      {"off the lot", {400, 100}, 4, 0, [](FakeRouteSite&) {}, 0},
      {"other room", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.rooms[{11, 10}] = 2; }, 2},
      {"other room allowed", {184, 168}, 4, 0x800, [](FakeRouteSite& s) { s.rooms[{11, 10}] = 2; }, 6},
      {"walled towards the approach", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.masks[{11, 10}] = 1 << 0; }, 3},
      {"walled elsewhere", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.masks[{11, 10}] = 1 << 2; }, 6},
      {"walled, no approach", {184, 168}, -1, 0, [](FakeRouteSite& s) { s.masks[{11, 10}] = 1 << 0; }, 6},
      {"diagonal beside", {184, 168}, 5, 0, [](FakeRouteSite& s) { s.masks[{11, 10}] = 1 << 0; }, 3},
      {"walls ignored in any room", {184, 168}, 4, 0x800, [](FakeRouteSite& s) { s.masks[{11, 10}] = 1; }, 6},
      {"higher ground", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.corners[{11, 10}] = 0x01010101; }, 4},
      {"sloping ground", {184, 168}, 4, 0,
       [](FakeRouteSite& s) { s.corners[{11, 10}] = s.corners[{10, 10}] = 0x00000100; }, 4},
      {"level test off", {184, 168}, 4, 0x8000, [](FakeRouteSite& s) { s.corners[{11, 10}] = 0x01010101; }, 6},
      {"routing code", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.placements[{11, 10}] = {false, 7, 0, false}; }, 3},
      {"person", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.placements[{11, 10}] = {false, 11, 9, true}; }, 5},
      {"object", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.placements[{11, 10}] = {false, 11, 12, false}; }, 1},
      {"ignored person", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.placements[{11, 10}] = {false, 11, 33, true}; }, 6},
      {"overlap, nothing named", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.placements[{11, 10}] = {false, 11, 0, false}; }, 6},
      {"other code", {184, 168}, 4, 0, [](FakeRouteSite& s) { s.placements[{11, 10}] = {false, 14, 0, false}; }, 0},
  };
  for (const Case& c : cases) {
    FakeRouteSite site;
    c.setup(site);
    RoutingSlot slot;
    slot.flags = c.flags;
    PersonRoute route = MakeRoute(slot);
    // Matches the id in the "ignored person" row, which is why that point counts as free while
    // person 9 gives 5.
    route.ignoredPerson = 33;
    EXPECT_EQ(route.TestPoint(site, c.point, c.direction), c.expected) << c.name;
  }
  FakeRouteSite site;
  site.placements[{11, 10}] = {false, 11, 9, true};
  PersonRoute route = MakeRoute(RoutingSlot{});
  route.TestPoint(site, {184, 168}, 4);
  EXPECT_EQ(route.blockingId, 9);
}

TEST(RouteStart, ASeatedPersonStartsBesideTheSeatNearestTheTarget) {
  FakeRouteSite site;
  // Sides 0 and 4 of a seat facing 2: grid directions 2 (+y) and 6 (-y).
  site.seat = {30, 2, 0x11, 0};
  PersonRoute route = MakeRoute(RoutingSlot{});
  route.ChooseStart(site);
  // Sides turn with the seat: side 0 plus facing 2 is +y, giving (56, 72), and side 4 gives (56,
  // 40). The first is 96 from the target in y, the other 128, so the first wins. The parameter
  // holds the bit of the chosen side, here 1 << 0.
  EXPECT_EQ(std::make_pair(route.startX, route.startY), std::make_pair(56, 72));
  EXPECT_EQ(route.parameter, 1);

  // Another person there still counts; a point where nothing fits does not.
  site.placements[{3, 4}] = {false, 11, 9, true};
  route.ChooseStart(site);
  EXPECT_EQ(route.parameter, 1);
  // Code 14 rules out tile 3,4, where (56, 72) lies, so side 4 is taken and the parameter is 1 <<
  // 4 = 16. The same route is asked again and again here, so ChooseStart has to replace the start
  // and parameter of the call before.
  site.placements[{3, 4}] = {false, 14, 0, false};
  route.ChooseStart(site);
  EXPECT_EQ(std::make_pair(route.startX, route.startY), std::make_pair(56, 40));
  EXPECT_EQ(route.parameter, 16);

  site.seat = {};
  route.ChooseStart(site);
  EXPECT_EQ(std::make_pair(route.startX, route.startY), std::make_pair(56, 56));
  EXPECT_EQ(route.parameter, 0);
}

TEST(RouteStart, BeginSetsWord73ToTheSavedWordWhileGoalsAreBuilt) {
  FakeRouteSite site;
  site.words[73] = 4;
  RoutingSlot slot = EastSlot(16, 16, 16);
  PersonRoute route(kPersonId, kTargetId, &slot, {56, 56}, 9, 40);
  EXPECT_EQ(route.started, 1);
  EXPECT_EQ(route.savedWord, 9);
  route.Begin(site);
  EXPECT_FALSE(route.goals.empty());
  // Word 73 held 4 before Begin and the route carries 9 as its saved word; afterwards the 4 must
  // be there.
  EXPECT_EQ(site.words[73], 4);
}

TEST(RouteIgnores, Objects) {
  PersonRoute route = MakeRoute(RoutingSlot{});
  route.ignoredPerson = 9;
  struct Case {
    tova::RouteObjectFacts facts;
    bool ignorePeople;
    bool expected;
  } cases[] = {
      {{1, true, 1, 0, false, false, 0}, false, true},    // held in a slot
      {{1, false, 0, 0x10, false, false, 0}, false, true},  // passable without bit 4
      {{1, false, 0, 0x14, false, false, 0}, false, true},  // bit 4 with bit 2 clear
      {{1, false, 0, 0x06, false, false, 0}, false, false},
      {{1, false, 1, 0x10, false, false, 0}, false, false},  // word 10 set
      {{1, false, 1, 0, false, true, 0}, false, true},       // its tree says so
      {{1, false, 1, 0, false, false, 0}, false, false},
      {{8, false, 1, 0, true, false, 1}, false, false},
      {{8, false, 1, 0, true, false, 1}, true, true},
      {{9, false, 1, 0, true, false, 1}, false, true},
      {{8, false, 1, 0, true, false, 3.5f}, false, true},
      {{8, false, 1, 0, true, true, 1}, false, false},  // entry tree 5 is not asked of people
  };
  // The notes on the rows name bits of word 8 by value: 0x14 holds 4 and lacks 2, while 0x06 holds
  // both and is not ignored. The people, ids 8 and 9, are ignored through ignorePeople, through
  // ignoredPerson, or when their last fact is 3.5 rather than 1.
  for (const Case& c : cases) {
    route.ignorePeople = c.ignorePeople;
    EXPECT_EQ(route.IgnoresObject(c.facts), c.expected) << c.facts.id << " " << c.facts.word8;
  }
}

}  // namespace
