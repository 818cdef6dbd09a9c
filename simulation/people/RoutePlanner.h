#pragma once
// The graph the route search walks. Free space around the start and the
// goals is cut into regions: rectangles grown from a seed until they meet
// obstacles, other regions or the size limit. A node pairs a goal with a
// region, so the search runs towards one goal per node; node 0 is the start
// and node 1 stands for having reached any goal. Regions and nodes are made
// as the search reaches them.

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "simulation/people/RectIndex.h"
#include "simulation/people/RectReach.h"
#include "simulation/people/RouteRequest.h"

namespace tova {

struct RouteNode {
  int32_t goal = -1;     // -1 none
  int32_t region = -1;   // -1 none
  int32_t neighbourCount = -1;  // -1 not computed yet
  int32_t firstNeighbour = 0;
  int32_t regionCost = 0;
  int32_t x = 0, y = 0;  // where the path enters the node
  int32_t parent = -1;
  double f = 0, g = 0, h = 0;
  uint32_t openOrder = 0;  // when it was last opened
  enum class List : uint8_t { kNone, kOpen, kClosed } list = List::kNone;
};

class RoutePlanner {
 public:
  static constexpr int32_t kStartNode = 0;
  static constexpr int32_t kGoalNode = 1;
  static constexpr int32_t kGrowthBudget = 200;
  static constexpr int32_t kFreeStep = 32;
  // Far more regions than any lot's room needs; a bound on what a
  // hand-made request can make the planner build.
  static constexpr size_t kMaxRegions = 4096;
  // Where the span across a side of a growing region must reach for another
  // blocker to come across it: below `low`, or past `high`.
  struct SpanEntry {
    int32_t low = INT32_MIN, high = INT32_MAX;
  };

  // The one planner every plan reuses (main thread only).
  static RoutePlanner& Global();

  // Clears everything and builds the start and goal nodes. False when the
  // start point has no region (then nothing can be reached).
  bool Setup(const RouteRequest& request);

  // A new region grown from `seed`, or -1 when none can be grown there.
  // `inPassage`: a seed on the line round a region, which is held to the
  // passage it lies in (a doorway), if any.
  int32_t GrowRegion(const CostRect& seed, bool inPassage = false);

  // The node's neighbours, computed on first use; valid until the next
  // node's are computed.
  std::span<const int32_t> Neighbours(int32_t node);
  // The cost of going from node a to node b, and the point where b is entered.
  double StepCost(int32_t a, int32_t b, int32_t& x, int32_t& y) const;
  // The straight distance from (x, y) to the centre of the node's goal.
  double Estimate(int32_t node, int32_t x, int32_t y) const;

  const RouteRequest& Request() const { return request_; }
  const std::vector<CostRect>& Regions() const { return regions_; }
  std::vector<RouteNode>& Nodes() { return nodes_; }
  int32_t StartRegion() const { return startRegion_; }
  // The grid cells its obstacle and region indexes hold: what a plan's
  // bookkeeping costs beside its regions.
  size_t IndexCellsHeld() const {
    return objectIndex_.CellsHeld() + roomIndex_.CellsHeld() + regionIndex_.CellsHeld();
  }
  int32_t GoalStartNode(size_t goal) const { return goalStart_[goal]; }
  // Whether `node` is its goal's region node and no step costs nothing
  // (every cost is at least 0): then every node it leads to but the goal
  // lies strictly further than the goal does.
  bool LeadsStraightToGoal(int32_t node) const {
    const RouteNode& n = nodes_[static_cast<size_t>(node)];
    return request_.defaultCost >= 0 && objectsNonNegative_ && roomNonNegative_ && n.goal >= 0 && goalRegion_[static_cast<size_t>(n.goal)] == node;
  }
  int32_t GoalRegionNode(size_t goal) const { return goalRegion_[goal]; }

 private:
  int32_t AddNode(int32_t goal, int32_t region, int32_t regionCost);
  int32_t PairNode(int32_t goal, int32_t region);
  // How far side kSide (left, top, right, bottom) of the growing region
  // `r` may move out before its strip meets a blocker or passes `bound`
  // (the container's edges, else those of 32 bits); the region limit aside.
  // Negative when no move fits.
  // `entry` receives where the span across the side must reach for that to change.
  // Out of line: inlined into the growth's turns it costs them more than the call.
  template <int32_t kSide>
  __attribute__((noinline)) int64_t Room(const CostRect& r, const int64_t* bound, SpanEntry& entry) const;
  // The same for the empty blockers alone, at most `room`.
  int64_t EmptyBlockersRoom(const CostRect& r, int32_t side, int64_t room) const;
  bool TooBig(const CostRect& r) const;
  // Gathers what may stop a region grown from `seed` within `within` and
  // deals it to the sides it may stop: the non-empty rectangles, and the
  // empty ones apart. Sets `holder` to the first cost rectangle the seed lies
  // in (-1 none); false when the seed lies on a solid or in a region.
  bool GatherNear(const CostRect& seed, const CostRect& within, int32_t& holder);
  // How narrow a passage is: at most this far across, solid to solid.
  static constexpr int64_t kPassage = 16;
  // Holds `bound` to the passage the seed lies in, if any.
  void HoldToPassage(const CostRect& seed, int64_t bound[4]);
  // Deals `o` to the sides of a region grown from `seed` that it may stop.
  void Deal(const CostRect& seed, const CostRect& o);
  // A region while it grows: its sides' steps, their room and whether it is
  // still known, and the edges no side may pass.
  struct Growth {
    CostRect r;
    int32_t step[4];
    int64_t room[4];
    bool known[4];
    SpanEntry entry[4];
    int64_t bound[4];
    int64_t limit;  // the region limit, or none (the largest)
    bool everyTry;  // whether the room is worked out at every try
  };
  // One turn of side kSide.
  template <int32_t kSide>
  __attribute__((always_inline)) void GrowSide(Growth& g) const;
  // Every region touching a side of region `region`, growing new ones where there are none.
  void TouchingRegions(int32_t region, std::vector<int32_t>& out);
  // Notes the solids and regions on the lines along the sides of the new
  // region `id` that TouchingRegions walks, and it on the regions' lines.
  void NoteRing(int32_t id);
  // Notes rectangle `id`, covering [low, high) of it, on the line whose
  // chain starts at `first`.
  void LinkRing(int32_t& first, int32_t low, int32_t high, int32_t id);
  // Walks the line x in [from, to) at row y (or the column, when `vertical`)
  // along side `side` of region `region`, whose notes name what lies on it.
  template <bool vertical>
  bool WalkLine(int32_t region, int32_t side, int64_t fixed, int64_t from, int64_t to, std::vector<int32_t>& out);

  RouteRequest request_;
  // The request's obstacles then its room's rectangles: a cost rectangle's id is its place here.
  std::vector<CostRect> costRects_;
  std::vector<CostRect> regions_;
  std::vector<RouteNode> nodes_;
  std::vector<int32_t> neighbours_;
  std::vector<int32_t> goalStart_, goalRegion_;
  // The node of each pair {goal, region}: in a table by region while there
  // are at most kPairTableGoals goals, else in the map.
  static constexpr size_t kPairTableGoals = 16;
  std::vector<int32_t> pairTable_;
  std::unordered_map<uint64_t, int32_t> pairs_;
  // The objects (request_.obstacles) and the room's rectangles
  // (obstacles2) apart, each by its place in its own list.
  RectIndex objectIndex_, roomIndex_, regionIndex_;
  // The nearest of each in a seed's row and column.
  RectReach objectReach_, roomReach_;
  // The nearest obstacles in the row and column of the seed last gathered
  // for, as RectReach::Limits gives them.
  int64_t reach_[4] = {INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX};
  // Whether costRects_ and the indexes hold request_'s obstacles.
  bool indexed_ = false;
  // A rectangle with its id; and the stretch of a line that a rectangle
  // covers. Both built in place, as RectLevels::Entry is.
  struct RingRect {
    RingRect(const CostRect& r, int32_t i) : rect(r), id(i) {}
    CostRect rect;
    int32_t id;
  };
  struct LineSpan {
    LineSpan() = default;
    LineSpan(int32_t l, int32_t h, int32_t i) : low(l), high(h), id(i) {}
    int32_t low = 0, high = 0, id = 0;
  };
  // The stretches of the regions on the line being walked.
  std::vector<LineSpan> lineRegions_;
  // The regions touching the node whose neighbours are being found.
  std::vector<int32_t> touching_;
  // Which regions the walk round a region has listed: those marked with
  // this walk's pass. One mark a region.
  std::vector<uint32_t> touchMarks_;
  uint32_t touchPass_ = 0;
  // What a growing region may not overlap: the cost rectangles near its seed
  // that the seed does not lie in, and the regions near it. One set per side
  // (left, top, right, bottom) of those reaching beyond the seed on that
  // side, each edge in an array of its own, so that a scan tests several
  // blockers a step: the two edges across the side and the facing one.
  struct Blockers {
    // The first `count` of each are in use; the planner keeps room for one
    // more in every set before each rectangle it deals.
    std::vector<int32_t> acrossLow, acrossHigh, facing;
    size_t count = 0;
    void Clear() { count = 0; }
    // Written whether or not it is kept, and kept when `keep`: no branch
    // on where a rectangle lies, which no predictor learns.
    void AddIf(bool keep, int32_t low, int32_t high, int32_t face) {
      acrossLow[count] = low;
      acrossHigh[count] = high;
      facing[count] = face;
      count += keep ? 1 : 0;
    }
  };
  Blockers blockers_[4];
  // Rectangles dealt since the sets were cleared, and the room each set has:
  // no set holds more than were dealt.
  size_t dealt_ = 0, blockerRoom_ = 0;
  void GrowBlockers();
  // The regions near a growing region's seed, with their ids, before those
  // out of its reach are dropped.
  std::vector<RingRect> nearRegions_;
  // The solids near it, by id, that may stop it.
  std::vector<int32_t> nearSolids_;
  // Those flush with one side of its seed, while HoldToPassage looks for a passage.
  std::vector<const CostRect*> flushSolids_;
  // The solids and the regions on the line along each side (top, right,
  // bottom, left) of each region, with the stretch of it they cover, in no
  // particular order: chains through ringLinks_ from a region's `solid` and
  // `region` firsts by side (-1 ends one). A region's firsts share a cache line.
  struct RingLink {
    LineSpan span;
    int32_t next = -1;
  };
  struct RingFirsts {
    int32_t solid[4] = {-1, -1, -1, -1};
    int32_t region[4] = {-1, -1, -1, -1};
  };
  std::vector<RingFirsts> ringFirsts_;
  // This plan's are the first ringCount_; the list only grows, and each
  // region makes room first for every note it may write.
  std::vector<RingLink> ringLinks_;
  size_t ringCount_ = 0;
  // Empty blockers apart: such a line meets a strip only when the strip
  // crosses it, which the nearest-edge scan does not model.
  std::vector<CostRect> emptyBlockers_;
  int32_t startRegion_ = -1;
  // Whether every cost of the objects, and of the room's rectangles, is at least 0.
  bool objectsNonNegative_ = true, roomNonNegative_ = true;
};

// Where two regions meet: the overlap of the two grown by one, worked out
// without growing each (holding to 32 bits commutes with the least and the
// greatest).
inline CostRect SharedBorder(const CostRect& a, const CostRect& b) {
  return {Clamp32(int64_t{std::max(a.left, b.left)} - 1), Clamp32(int64_t{std::max(a.top, b.top)} - 1),
          Clamp32(int64_t{std::min(a.right, b.right)} + 1), Clamp32(int64_t{std::min(a.bottom, b.bottom)} + 1), 0};
}

// Centre of a rectangle, rounded down.
inline void RectCentre(const CostRect& r, int32_t& x, int32_t& y) {
  x = static_cast<int32_t>((int64_t{r.left} + r.right) >> 1);
  y = static_cast<int32_t>((int64_t{r.top} + r.bottom) >> 1);
}

}  // namespace tova
