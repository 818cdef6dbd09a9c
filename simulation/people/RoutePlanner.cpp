#include "simulation/people/RoutePlanner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace tova {

namespace {

bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The one-sixteenth square at a point; empty at the very edge of 32 bits.
CostRect PointSeed(int64_t x, int64_t y) {
  if (!Fits32(x) || !Fits32(y) || x == INT32_MAX || y == INT32_MAX) return {};
  const auto xi = static_cast<int32_t>(x), yi = static_cast<int32_t>(y);
  return {xi, yi, xi + 1, yi + 1, 0};
}

// `step` halved (rounding down) until it is at most `fits`, which is below it.
int32_t HalvedUntil(int32_t step, int64_t fits) {
  if (fits <= 0) return 0;
  const auto f = static_cast<uint32_t>(fits), s = static_cast<uint32_t>(step);
  // As many halvings as make the step no longer than `fits`, then one more if it is still greater.
  int shift = std::bit_width(s) - std::bit_width(f);
  if ((s >> shift) > f) ++shift;
  return static_cast<int32_t>(s >> shift);
}

int64_t FloorHalf(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// By a plain square root where the squares are whole in a double (every
// lot's distances): then it is the true length rounded once, and cheaper
// than the library's hypot, which may be a unit in the last place off.
// Beyond that, hypot keeps the squares from losing their low bits.
double PointDistance(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  constexpr int64_t kWhole = int64_t{1} << 25;
  if (dx > -kWhole && dx < kWhole && dy > -kWhole && dy < kWhole)
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
  return std::hypot(static_cast<double>(dx), static_cast<double>(dy));
}

// Compared as bytes: a rectangle is five 32-bit fields with no padding.
bool SameRects(const std::vector<CostRect>& a, const std::vector<CostRect>& b) {
  static_assert(std::has_unique_object_representations_v<CostRect>);
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(CostRect)) == 0);
}

bool NoneBelowNought(const std::vector<CostRect>& rects) {
  return std::none_of(rects.begin(), rects.end(), [](const CostRect& r) { return r.cost < 0; });
}

uint64_t PairKey(int32_t goal, int32_t region) {
  return (uint64_t{static_cast<uint32_t>(goal)} << 32) | static_cast<uint32_t>(region);
}

}  // namespace

RoutePlanner& RoutePlanner::Global() {
  static RoutePlanner planner;
  return planner;
}

bool RoutePlanner::TooBig(const CostRect& r) const {
  if (!request_.limitOn) return false;
  return int64_t{r.right} - r.left > request_.limit || int64_t{r.bottom} - r.top > request_.limit;
}

namespace {

// The distance from `edge` out to the nearest blocker beyond it whose span
// across the side ([acrossLow, acrossHigh)) overlaps [low, high): `near`
// holds the blockers' edges facing the side, `kUp` tells whether outwards
// is towards larger values. A blocker across the side lies wholly on one side
// of the growing region (the region never overlaps one), so the distance
// fits 32 unsigned bits; none in the way gives the largest. Branch-free, so
// the scan runs over several blockers at a step. `entry` receives where the
// span's ends would have to pass for another blocker to come across it.
template <bool kUp>
uint32_t RoutePlannerNearest(const int32_t* acrossLow, const int32_t* acrossHigh, const int32_t* near, size_t count,
                             int32_t low, int32_t high, int32_t edge, RoutePlanner::SpanEntry& entry) {
  uint32_t nearest = UINT32_MAX;
  int32_t lowEntry = INT32_MIN, highEntry = INT32_MAX;
  for (size_t i = 0; i < count; ++i) {
    const bool beyond = kUp ? near[i] >= edge : near[i] <= edge;
    const bool across = (acrossLow[i] < high) & (low < acrossHigh[i]);
    const uint32_t distance = kUp ? static_cast<uint32_t>(near[i]) - static_cast<uint32_t>(edge)
                                  : static_cast<uint32_t>(edge) - static_cast<uint32_t>(near[i]);
    nearest = std::min(nearest, (beyond & across) ? distance : UINT32_MAX);
    lowEntry = std::max(lowEntry, acrossHigh[i] <= low ? acrossHigh[i] : INT32_MIN);
    highEntry = std::min(highEntry, acrossLow[i] >= high ? acrossLow[i] : INT32_MAX);
  }
  entry = {lowEntry, highEntry};
  return nearest;
}

}  // namespace

template <int32_t kSide>
int64_t RoutePlanner::Room(const CostRect& r, const int64_t* bound, SpanEntry& entry) const {
  const Blockers& b = blockers_[kSide];
  const int32_t *lo = b.acrossLow.data(), *hi = b.acrossHigh.data(), *face = b.facing.data();
  const size_t n = b.count;
  int64_t room = 0;
  if constexpr (kSide == 0)
    room = std::min<int64_t>(r.left - bound[0], RoutePlannerNearest<false>(lo, hi, face, n, r.top, r.bottom, r.left, entry));
  else if constexpr (kSide == 1)
    room = std::min<int64_t>(r.top - bound[1], RoutePlannerNearest<false>(lo, hi, face, n, r.left, r.right, r.top, entry));
  else if constexpr (kSide == 2)
    room = std::min<int64_t>(bound[2] - r.right, RoutePlannerNearest<true>(lo, hi, face, n, r.top, r.bottom, r.right, entry));
  else
    room = std::min<int64_t>(bound[3] - r.bottom, RoutePlannerNearest<true>(lo, hi, face, n, r.left, r.right, r.bottom, entry));
  return emptyBlockers_.empty() ? room : EmptyBlockersRoom(r, kSide, room);
}

int64_t RoutePlanner::EmptyBlockersRoom(const CostRect& r, int32_t side, int64_t room) const {
  // An empty blocker meets the strip when it reaches past the region's edge
  // and the strip's far edge passes its near one: the room may be negative.
  for (const CostRect& o : emptyBlockers_) {
    switch (side) {
      case 0:
        if (o.left < r.left && o.top < r.bottom && r.top < o.bottom)
          room = std::min<int64_t>(room, int64_t{r.left} - o.right);
        break;
      case 1:
        if (o.top < r.top && o.left < r.right && r.left < o.right)
          room = std::min<int64_t>(room, int64_t{r.top} - o.bottom);
        break;
      case 2:
        if (o.right > r.right && o.top < r.bottom && r.top < o.bottom)
          room = std::min<int64_t>(room, int64_t{o.left} - r.right);
        break;
      default:
        if (o.bottom > r.bottom && o.left < r.right && r.left < o.right)
          room = std::min<int64_t>(room, int64_t{o.top} - r.bottom);
        break;
    }
  }
  return room;
}

void RoutePlanner::GrowBlockers() {
  blockerRoom_ = std::max<size_t>(16, 2 * blockerRoom_);
  for (Blockers& b : blockers_) {
    b.acrossLow.resize(blockerRoom_);
    b.acrossHigh.resize(blockerRoom_);
    b.facing.resize(blockerRoom_);
  }
}

__attribute__((always_inline)) inline void RoutePlanner::Deal(const CostRect& seed, const CostRect& o) {
  // The left side only ever moves left of the seed's left edge, and a
  // blocker stops it only from wholly beyond that edge: one reaching right of
  // the seed's left edge never can (the top, right or bottom side meets it
  // first, if anything does). Likewise on the other sides.
  if (dealt_++ == blockerRoom_) GrowBlockers();
  blockers_[0].AddIf(o.right <= seed.left, o.top, o.bottom, o.right);
  blockers_[1].AddIf(o.bottom <= seed.top, o.left, o.right, o.bottom);
  blockers_[2].AddIf(o.left >= seed.right, o.top, o.bottom, o.left);
  blockers_[3].AddIf(o.top >= seed.bottom, o.left, o.right, o.top);
}

bool RoutePlanner::GatherNear(const CostRect& seed, const CostRect& within, int32_t& holder) {
  for (Blockers& b : blockers_) b.Clear();
  dealt_ = 0;
  emptyBlockers_.clear();
  nearRegions_.clear();
  nearSolids_.clear();
  // A blocker in the seed's own row lies across the left or right side at
  // every size the region takes, so nothing wholly further out that way can
  // stop it; likewise in its column. No blocker overlaps the seed: one in
  // the seed's row lies wholly left or right of it, one in its column wholly
  // above or below. So the box is cut at the nearest obstacles there, then
  // at the nearest regions, and only what overlaps what is left is dealt.
  int64_t limit[4] = {INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX};
  objectReach_.Limits(seed, limit);
  roomReach_.Limits(seed, limit);
  std::copy(limit, limit + 4, reach_);
  CostRect box = RectReach::Cut(within, limit);
  bool onSomething = false;
  // Inline, as the gathering below: a call for each region walked costs more than the tests it makes.
  regionIndex_.Near(regions_, box, [&](int32_t i, const CostRect& o) __attribute__((always_inline)) {
    if (!o.Overlaps(box)) return;
    if (o.Overlaps(seed)) {
      onSomething = true;
    } else {
      nearRegions_.emplace_back(o, i);
      RectReach::Tighten(seed, o, limit);
    }
  });
  if (onSomething) return false;
  box = RectReach::Cut(box, limit);
  // The first cost rectangle the seed lies in holds the region; the others
  // it lies in may be overlapped too. Inline: a call for each rectangle
  // walked costs more than the test it makes.
  const auto gather = [&](int32_t i, const CostRect& o) __attribute__((always_inline)) {
    if (!o.Overlaps(box)) return;
    if (!o.Overlaps(seed)) {
      if (o.IsEmpty()) {
        emptyBlockers_.push_back(o);
      } else {
        Deal(seed, o);
        if (o.IsSolid()) nearSolids_.push_back(i);
      }
    } else if (o.IsSolid()) {
      onSomething = true;
    } else if (holder < 0 || i < holder) {
      holder = i;
    }
  };
  objectIndex_.Near(request_.obstacles, box, gather);
  // The room's rectangles come after the objects among the cost rectangles.
  const auto roomFirst = static_cast<int32_t>(request_.obstacles.size());
  roomIndex_.Near(request_.obstacles2, box, [&](int32_t i, const CostRect& o)
                                                __attribute__((always_inline)) { gather(roomFirst + i, o); });
  if (onSomething) return false;
  for (const RingRect& o : nearRegions_)
    if (o.rect.Overlaps(box)) Deal(seed, o.rect);
  return true;
}

template <int32_t kSide>
__attribute__((always_inline)) inline void RoutePlanner::GrowSide(Growth& g) const {
  int32_t& step = g.step[kSide];
  if (step == 0) return;
  CostRect& r = g.r;
  // An empty blocker stops blocking once the region's edge sits on it:
  // with one, the room is worked out at every try.
  if (!g.known[kSide] || g.everyTry) {
    g.room[kSide] = Room<kSide>(r, g.bound, g.entry[kSide]);
    g.known[kSide] = true;
  }
  const int64_t size = (kSide & 1) ? int64_t{r.bottom} - r.top : int64_t{r.right} - r.left;
  const int64_t fits = std::min<int64_t>(g.room[kSide], g.limit - size);
  if (step > fits) step = HalvedUntil(step, fits);
  if (step == 0) return;
  g.room[kSide] -= step;
  // The two sides across this one now span further: their room holds
  // unless a blocker has come across them.
  constexpr int32_t kAfter = (kSide + 1) % 4, kBefore = (kSide + 3) % 4;
  if constexpr (kSide == 0) {
    r.left -= step;
    g.known[kAfter] = g.known[kAfter] && r.left >= g.entry[kAfter].low;
    g.known[kBefore] = g.known[kBefore] && r.left >= g.entry[kBefore].low;
  } else if constexpr (kSide == 1) {
    r.top -= step;
    g.known[kAfter] = g.known[kAfter] && r.top >= g.entry[kAfter].low;
    g.known[kBefore] = g.known[kBefore] && r.top >= g.entry[kBefore].low;
  } else if constexpr (kSide == 2) {
    r.right += step;
    g.known[kAfter] = g.known[kAfter] && r.right <= g.entry[kAfter].high;
    g.known[kBefore] = g.known[kBefore] && r.right <= g.entry[kBefore].high;
  } else {
    r.bottom += step;
    g.known[kAfter] = g.known[kAfter] && r.bottom <= g.entry[kAfter].high;
    g.known[kBefore] = g.known[kBefore] && r.bottom <= g.entry[kBefore].high;
  }
}

void RoutePlanner::HoldToPassage(const CostRect& seed, int64_t bound[4]) {
  // A seed flush against solids on one side, with an obstacle across from
  // them at most kPassage away, lies in a passage as far as the solids run:
  // the sides across that one stop where they end, so that a region grown
  // in a doorway ends at the door instead of reaching on into the room
  // beyond as a strip no wider than the door, which the room's own regions
  // would then have to be cut around.
  for (int32_t side = 0; side < 4; ++side) {
    const bool across = side & 1;  // the flush solids lie above or below: their span runs along x
    const bool narrow = side == 0 ? reach_[2] <= int64_t{seed.right} + kPassage
                      : side == 1 ? reach_[3] <= int64_t{seed.bottom} + kPassage
                      : side == 2 ? reach_[0] >= int64_t{seed.left} - kPassage
                                  : reach_[1] >= int64_t{seed.top} - kPassage;
    if (!narrow) continue;
    // The solids flush with the seed's side, in their order, picked out
    // once: the merging below passes over them until nothing joins.
    std::vector<const CostRect*>& touching = flushSolids_;
    touching.clear();
    for (const int32_t i : nearSolids_) {
      const CostRect& o = costRects_[static_cast<size_t>(i)];
      const bool touches = side == 0 ? o.right == seed.left : side == 1 ? o.bottom == seed.top
                         : side == 2 ? o.left == seed.right : o.top == seed.bottom;
      if (touches) touching.push_back(&o);
    }
    int64_t low = across ? seed.left : seed.top, high = across ? seed.right : seed.bottom;
    bool flush = false;
    for (bool grew = !touching.empty(); grew;) {
      grew = false;
      for (const CostRect* const solid : touching) {
        const CostRect& o = *solid;
        const int64_t lo = across ? o.left : o.top, hi = across ? o.right : o.bottom;
        if (lo > high || hi < low || (lo >= low && hi <= high)) continue;
        if (!flush && (lo > (across ? seed.left : seed.top) || hi < (across ? seed.right : seed.bottom))) continue;
        flush = true;
        low = std::min(low, lo);
        high = std::max(high, hi);
        grew = true;
      }
    }
    // A doorway, not a corridor: a passage as short as it is narrow.
    if (!flush || high - low > kPassage) continue;
    const int32_t a = across ? 0 : 1, b = across ? 2 : 3;
    bound[a] = std::max(bound[a], low);
    bound[b] = std::min(bound[b], high);
  }
}

int32_t RoutePlanner::GrowRegion(const CostRect& seed, bool inPassage) {
  if (regions_.size() >= kMaxRegions || seed.IsEmpty() || TooBig(seed)) return -1;
  // Only what lies within reach of the seed can stop its growth.
  const int64_t reach = request_.limitOn ? std::max(request_.limit, 0)
                                         : int64_t{kGrowthBudget / 4 + 1} * kFreeStep;
  int32_t holder = -1;
  if (!GatherNear(seed, seed.Grown(static_cast<int32_t>(reach)), holder)) return -1;

  const CostRect* container = holder >= 0 ? &costRects_[static_cast<size_t>(holder)] : nullptr;
  // A seed that sticks out of its container cannot move a side at all: it
  // stays as it is.
  const bool held = !container || (seed.left >= container->left && seed.top >= container->top &&
                                   seed.right <= container->right && seed.bottom <= container->bottom);
  // Every test a move must pass bounds its step from above, so each side
  // keeps how far it may still move and halves its step until it fits,
  // with no test per try. That room shrinks by each move the side makes and
  // is worked out again when a side across it moved (its span changed). The
  // region limit is applied apart: a move on one side narrows the other's.
  // No side leaves the container, nor 32 bits.
  const int32_t first = request_.limitOn ? std::max(1, request_.limit / 4) : kFreeStep;
  Growth g{seed,
           {first, first, first, first},
           {0, 0, 0, 0},
           {false, false, false, false},
           {},
           {container ? container->left : INT32_MIN, container ? container->top : INT32_MIN,
            container ? container->right : INT32_MAX, container ? container->bottom : INT32_MAX},
           request_.limitOn ? int64_t{request_.limit} : INT64_MAX,
           !emptyBlockers_.empty()};
  if (inPassage) HoldToPassage(seed, g.bound);
  // The sides take turns, each turn spending one of the budget, until it is
  // spent or no side can move (a side whose step fell to nothing never moves again).
  for (int32_t budget = held ? kGrowthBudget : 0; budget > 0 && (g.step[0] | g.step[1] | g.step[2] | g.step[3]) != 0;
       budget -= 4) {
    GrowSide<0>(g);
    if (budget > 1) GrowSide<1>(g);
    if (budget > 2) GrowSide<2>(g);
    if (budget > 3) GrowSide<3>(g);
  }
  CostRect& r = g.r;

  if (request_.centreOn) {
    // The longer side cut to the shorter times the aspect limit, centred on the seed.
    const int64_t w = int64_t{r.right} - r.left, h = int64_t{r.bottom} - r.top;
    const bool wide = w > h;
    const int64_t shorter = wide ? h : w, longer = wide ? w : h, aspect = request_.aspectLimit;
    // Tested by division first: a large aspect limit would overflow the product.
    const int64_t keep = aspect <= 0 ? 0 : shorter > longer / aspect ? longer : shorter * aspect;
    if (keep < longer) {
      int32_t& lo = wide ? r.left : r.top;
      int32_t& hi = wide ? r.right : r.bottom;
      const int64_t centre = wide ? (int64_t{seed.left} + seed.right) / 2 : (int64_t{seed.top} + seed.bottom) / 2;
      const int64_t start = std::clamp<int64_t>(centre - keep / 2, lo, hi - keep);
      lo = static_cast<int32_t>(start);
      hi = static_cast<int32_t>(start + keep);
    }
  }
  if (r.IsEmpty()) return -1;
  r.cost = container ? container->cost : request_.defaultCost;
  const auto id = static_cast<int32_t>(regions_.size());
  regions_.push_back(r);
  touchMarks_.push_back(0);
  regionIndex_.Add(r);
  NoteRing(id);
  return id;
}

__attribute__((always_inline)) inline void RoutePlanner::LinkRing(int32_t& first, int32_t low, int32_t high,
                                                                  int32_t id) {
  // Written field by field where it is kept: a link assembled whole and
  // copied in is read back wider than it was written, which stalls the processor.
  RingLink& link = ringLinks_[ringCount_];
  link.span = LineSpan(low, high, id);
  link.next = first;
  first = static_cast<int32_t>(ringCount_++);
}

namespace {

// Which line round region `r` rectangle `o` lies on: 0 along its top side,
// 1 its right, 2 its bottom, 3 its left; -1 none. Neither overlaps the other:
// one across the region's columns lies on the top line when it ends where
// the region starts, or on the bottom one likewise; one across its rows on
// the left or right one; one that reaches the ring's corners alone, on none.
int32_t RingSide(const CostRect& r, const CostRect& o) {
  if (o.left < r.right && r.left < o.right) {
    if (o.bottom == r.top) return 0;
    if (o.top == r.bottom) return 2;
  } else if (o.top < r.bottom && r.top < o.bottom) {
    if (o.left == r.right) return 1;
    if (o.right == r.left) return 3;
  }
  return -1;
}

}  // namespace

void RoutePlanner::NoteRing(int32_t id) {
  // Every solid and region on the lines round the new region lies in the
  // box its seed gathered from (the region grew inside it, one short of each
  // side); each region grown later on them finds this one in its own box likewise.
  const CostRect r = regions_[static_cast<size_t>(id)];
  RingFirsts& firsts = ringFirsts_.emplace_back();
  const size_t most = ringCount_ + nearSolids_.size() + 2 * nearRegions_.size();
  if (ringLinks_.size() < most) ringLinks_.resize(std::max(most, 2 * ringLinks_.size()));
  for (const int32_t i : nearSolids_) {
    const CostRect& o = costRects_[static_cast<size_t>(i)];
    const int32_t side = RingSide(r, o);
    if (side < 0) continue;
    if (side & 1) LinkRing(firsts.solid[side], o.top, o.bottom, i);
    else LinkRing(firsts.solid[side], o.left, o.right, i);
  }
  // The region lies on the opposite side's line of each region on its lines.
  for (const RingRect& near : nearRegions_) {
    const CostRect& o = near.rect;
    const int32_t side = RingSide(r, o);
    if (side < 0) continue;
    int32_t* theirs = ringFirsts_[static_cast<size_t>(near.id)].region;
    if (side & 1) {
      LinkRing(firsts.region[side], o.top, o.bottom, near.id);
      LinkRing(theirs[side ^ 2], r.top, r.bottom, id);
    } else {
      LinkRing(firsts.region[side], o.left, o.right, near.id);
      LinkRing(theirs[side ^ 2], r.left, r.right, id);
    }
  }
}

int32_t RoutePlanner::AddNode(int32_t goal, int32_t region, int32_t regionCost) {
  // Filled in place: a node assembled on the stack and copied in is read
  // back wider than it was written, which stalls the processor.
  RouteNode& node = nodes_.emplace_back();
  node.goal = goal;
  node.region = region;
  node.regionCost = regionCost;
  return static_cast<int32_t>(nodes_.size() - 1);
}

int32_t RoutePlanner::PairNode(int32_t goal, int32_t region) {
  const size_t goals = request_.goals.size();
  if (goals <= kPairTableGoals) {
    // A table by region and goal while the goals are few.
    const size_t at = static_cast<size_t>(region) * goals + static_cast<size_t>(goal);
    // Grown by half at least, so that a plan's regions, made one at a time, resize it a few times only.
    if (at >= pairTable_.size())
      pairTable_.resize(std::max({at + 1, regions_.size() * goals, pairTable_.size() + pairTable_.size() / 2}), -1);
    int32_t& node = pairTable_[at];
    if (node < 0) node = AddNode(goal, region, regions_[static_cast<size_t>(region)].cost);
    return node;
  }
  const auto [it, added] = pairs_.try_emplace(PairKey(goal, region), 0);
  if (added) it->second = AddNode(goal, region, regions_[static_cast<size_t>(region)].cost);
  return it->second;
}

bool RoutePlanner::Setup(const RouteRequest& request) {
  // The room's own rectangles stay as they are while people walk about and
  // objects move: their index is kept from plan to plan until they change,
  // and only the objects' (people among them) is built anew when those do.
  // A plan asked again over the same obstacles keeps both.
  const bool sameRoom = indexed_ && SameRects(request_.obstacles2, request.obstacles2);
  const bool sameObjects = indexed_ && SameRects(request_.obstacles, request.obstacles);
  // The lists that did not change are not copied again: a lot's walls are
  // hundreds of rectangles, compared above already.
  if (!sameRoom) request_.obstacles2 = request.obstacles2;
  if (!sameObjects) request_.obstacles = request.obstacles;
  request_.goals = request.goals;
  CopyOptions(request, request_);
  // The cost rectangles are the objects then the room's: when only the
  // objects moved, only their part is written again, in place.
  if (sameRoom && !sameObjects && costRects_.size() == request.obstacles.size() + request.obstacles2.size())
    std::copy(request.obstacles.begin(), request.obstacles.end(), costRects_.begin());
  else if (!sameRoom || !sameObjects)
    costRects_ = request.AllObstacles();
  if (!sameObjects) {
    objectsNonNegative_ = NoneBelowNought(request.obstacles);
    objectIndex_.Clear();
    for (const CostRect& r : request.obstacles) objectIndex_.Add(r);
    objectReach_.Build(request.obstacles);
  }
  if (!sameRoom) {
    roomNonNegative_ = NoneBelowNought(request.obstacles2);
    roomIndex_.Clear();
    for (const CostRect& r : request.obstacles2) roomIndex_.Add(r);
    roomReach_.Build(request.obstacles2);
  }
  indexed_ = true;
  regionIndex_.Clear();
  regions_.clear();
  touchMarks_.clear();
  ringFirsts_.clear();
  ringCount_ = 0;
  nodes_.clear();
  neighbours_.clear();
  pairs_.clear();
  pairTable_.clear();
  goalStart_.assign(request.goals.size(), -1);
  goalRegion_.assign(request.goals.size(), -1);

  startRegion_ = GrowRegion(PointSeed(request.startX, request.startY));
  const int32_t start = AddNode(-1, startRegion_, startRegion_ >= 0 ? regions_[static_cast<size_t>(startRegion_)].cost : 0);
  nodes_[static_cast<size_t>(start)].x = request.startX;
  nodes_[static_cast<size_t>(start)].y = request.startY;
  AddNode(-1, -1, 0);
  if (startRegion_ < 0) return false;

  for (size_t g = 0; g < request.goals.size(); ++g) {
    const CostRect& goal = request.goals[g];
    bool blocked = false;
    const auto blocks = [&](int32_t, const CostRect& o) { blocked |= o.IsSolid() && o.Overlaps(goal); };
    objectIndex_.Near(request_.obstacles, goal, blocks);
    roomIndex_.Near(request_.obstacles2, goal, blocks);
    if (blocked) continue;
    int32_t region = -1;
    for (size_t i = 0; i < regions_.size() && region < 0; ++i)
      if (regions_[i].Overlaps(goal)) region = static_cast<int32_t>(i);
    if (region < 0) region = GrowRegion(goal);
    if (region < 0) continue;
    const auto gi = static_cast<int32_t>(g);
    goalRegion_[g] = PairNode(gi, region);
    goalStart_[g] = AddNode(gi, startRegion_, goal.cost);
  }
  return true;
}

template <bool vertical>
bool RoutePlanner::WalkLine(int32_t region, int32_t side, int64_t fixed, int64_t from, int64_t to,
                            std::vector<int32_t>& out) {
  // No point lies beyond the 32-bit edge (its square would not fit).
  if (!Fits32(fixed) || fixed == INT32_MAX || from >= to) return true;
  // What lies on the line, as stretches along it: the solids and regions
  // noted on it as regions grew (those grown on the way included, by the
  // time their side is walked). In any order: regions do not overlap, and
  // whichever solid a point lies in, skipping solids ends at the first
  // point past them all.
  // The regions are copied, to be dropped as the walk passes them; the
  // solids are read off their chain, which no region grown on the way adds to.
  std::vector<LineSpan>& regions = lineRegions_;
  regions.clear();
  const RingFirsts& firsts = ringFirsts_[static_cast<size_t>(region)];
  const int32_t solids = firsts.solid[side];
  for (int32_t link = firsts.region[side]; link >= 0; link = ringLinks_[static_cast<size_t>(link)].next)
    regions.push_back(ringLinks_[static_cast<size_t>(link)].span);

  for (int64_t at = from; at < to;) {
    int32_t found = -1;
    int64_t next = 0;
    for (size_t k = 0; k < regions.size(); ++k)
      if (regions[k].low <= at && at < regions[k].high) {
        found = regions[k].id;
        next = regions[k].high;
        // The walk goes on past it: no later point lies in it, so a line
        // along thousands of regions does not ask each at every point.
        regions[k] = regions.back();
        regions.pop_back();
        break;
      }
    if (found < 0) {
      // Skip over a solid obstacle at once instead of trying each sixteenth.
      int32_t solid = solids;
      while (solid >= 0 && !(ringLinks_[static_cast<size_t>(solid)].span.low <= at &&
                             at < ringLinks_[static_cast<size_t>(solid)].span.high))
        solid = ringLinks_[static_cast<size_t>(solid)].next;
      if (solid >= 0) {
        at = ringLinks_[static_cast<size_t>(solid)].span.high;
        continue;
      }
      const auto x = static_cast<int32_t>(vertical ? fixed : at), y = static_cast<int32_t>(vertical ? at : fixed);
      found = GrowRegion(PointSeed(x, y), true);
      // A free point refuses a region only past the region limit or count: so will every other.
      if (found < 0) return false;
      const CostRect& r = regions_[static_cast<size_t>(found)];
      next = vertical ? r.bottom : r.right;
    }
    if (touchMarks_[static_cast<size_t>(found)] != touchPass_) {
      touchMarks_[static_cast<size_t>(found)] = touchPass_;
      out.push_back(found);
    }
    at = next;
  }
  return true;
}

void RoutePlanner::TouchingRegions(int32_t region, std::vector<int32_t>& out) {
  // By value: growing regions moves the region list.
  const CostRect a = regions_[static_cast<size_t>(region)];
  // A region met on several sides is listed once.
  if (++touchPass_ == 0) {
    std::fill(touchMarks_.begin(), touchMarks_.end(), 0);
    touchPass_ = 1;
  }
  WalkLine<false>(region, 0, int64_t{a.top} - 1, a.left, a.right, out) &&
      WalkLine<true>(region, 1, a.right, a.top, a.bottom, out) &&
      WalkLine<false>(region, 2, a.bottom, a.left, a.right, out) &&
      WalkLine<true>(region, 3, int64_t{a.left} - 1, a.top, a.bottom, out);
}

std::span<const int32_t> RoutePlanner::Neighbours(int32_t n) {
  if (nodes_[static_cast<size_t>(n)].neighbourCount < 0) {
    // Appended straight to the shared list: nothing else adds to it meanwhile.
    const size_t first = neighbours_.size();
    if (n == kStartNode) {
      for (int32_t s : goalStart_)
        if (s >= 0) neighbours_.push_back(s);
    } else if (n != kGoalNode) {
      const RouteNode node = nodes_[static_cast<size_t>(n)];
      const auto g = static_cast<size_t>(node.goal);
      const int32_t regionNode = goalRegion_[g];
      if (n == goalStart_[g] && nodes_[static_cast<size_t>(regionNode)].region == node.region)
        neighbours_.push_back(regionNode);
      if (n == regionNode) neighbours_.push_back(kGoalNode);
      std::vector<int32_t>& touching = touching_;
      touching.clear();
      TouchingRegions(node.region, touching);
      for (int32_t r : touching) neighbours_.push_back(PairNode(node.goal, r));
    }
    RouteNode& node = nodes_[static_cast<size_t>(n)];
    node.firstNeighbour = static_cast<int32_t>(first);
    node.neighbourCount = static_cast<int32_t>(neighbours_.size() - first);
  }
  const RouteNode& node = nodes_[static_cast<size_t>(n)];
  return {neighbours_.data() + node.firstNeighbour, static_cast<size_t>(node.neighbourCount)};
}

double RoutePlanner::StepCost(int32_t a, int32_t b, int32_t& x, int32_t& y) const {
  const RouteNode& na = nodes_[static_cast<size_t>(a)];
  const RouteNode& nb = nodes_[static_cast<size_t>(b)];
  if (a == kStartNode) {
    x = request_.startX;
    y = request_.startY;
    return nb.regionCost;
  }
  x = na.x;
  y = na.y;
  if (b == kGoalNode) return 0;
  if (na.region != nb.region) {
    const CostRect border =
        SharedBorder(regions_[static_cast<size_t>(na.region)], regions_[static_cast<size_t>(nb.region)]);
    RectCentre(border, x, y);
  }
  // In 64 bits: the costs of the two regions may each be near the 32-bit top.
  const int64_t factor = FloorHalf(int64_t{na.regionCost} + nb.regionCost) + 1;
  return static_cast<double>(factor) * (1.0 + PointDistance(na.x, na.y, x, y));
}

double RoutePlanner::Estimate(int32_t n, int32_t x, int32_t y) const {
  if (n == kStartNode || n == kGoalNode) return 0;
  const RouteNode& node = nodes_[static_cast<size_t>(n)];
  int32_t cx = 0, cy = 0;
  RectCentre(request_.goals[static_cast<size_t>(node.goal)], cx, cy);
  return PointDistance(x, y, cx, cy);
}

}  // namespace tova
