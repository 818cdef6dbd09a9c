#include "simulation/people/RouteSearch.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace tova {

namespace {

// By a plain square root where the squares are whole in a double (every
// lot's distances): then it is the true length rounded once, as the
// planner's own distances are, and cheaper than the library's hypot.
// Beyond that, hypot keeps the squares from losing their low bits.
double Distance(const PathPoint& a, const PathPoint& b) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  constexpr int64_t kWhole = int64_t{1} << 25;
  if (dx > -kWhole && dx < kWhole && dy > -kWhole && dy < kWhole)
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
  return std::hypot(static_cast<double>(dx), static_cast<double>(dy));
}

// The heap's order: the least f on top, and of equal ones the node opened first.
bool OpensLater(const RouteSearch::OpenEntry& a, const RouteSearch::OpenEntry& b) {
  return a.f > b.f || (a.f == b.f && a.order > b.order);
}

}  // namespace

void RouteSearch::Begin(const RouteRequest& request) {
  open_.clear();
  openCount_ = 0;
  nextOrder_ = 0;
  nodeSequence_.clear();
  regionSequence_.clear();
  points_.clear();
  segments_.clear();
  borders_.clear();
  // Room for a search of the usual size at once, rather than growing through
  // a run of small lists, each one taken from the heap and dropped.
  open_.reserve(kUsualOpenEntries);
  current_ = -1;
  reachedGoal_ = -1;
  smoothPass_ = 0;
  settledStep_ = -1;
  found_ = false;
  done_ = !planner_.Setup(request);
  if (done_) return;
  Open(RoutePlanner::kStartNode);
}

void RouteSearch::Open(int32_t node) {
  RouteNode& n = planner_.Nodes()[static_cast<size_t>(node)];
  if (n.list != RouteNode::List::kOpen) {
    n.list = RouteNode::List::kOpen;
    n.openOrder = nextOrder_++;
    ++openCount_;
  }
  // A node already open keeps its place among equals; an entry its earlier f left behind is passed over.
  open_.emplace_back(n.f, n.openOrder, node);
  std::push_heap(open_.begin(), open_.end(), OpensLater);
}

bool RouteSearch::Step() {
  if (done_) return true;
  if (openCount_ == 0) return done_ = true;
  std::vector<RouteNode>& nodes = planner_.Nodes();
  // The open node of least f, the first opened of equals.
  for (;;) {
    const OpenEntry& top = open_.front();
    const RouteNode& n = nodes[static_cast<size_t>(top.node)];
    if (n.list == RouteNode::List::kOpen && n.openOrder == top.order && n.f == top.f) break;
    std::pop_heap(open_.begin(), open_.end(), OpensLater);
    open_.pop_back();
  }
  current_ = open_.front().node;
  if (current_ == RoutePlanner::kGoalNode) {
    Assemble();
    found_ = true;
    return done_ = true;
  }
  std::pop_heap(open_.begin(), open_.end(), OpensLater);
  open_.pop_back();
  nodes[static_cast<size_t>(current_)].list = RouteNode::List::kClosed;
  --openCount_;
  // From its goal's region the goal is a step of nothing; every other step
  // costs at least 1. When nothing open is as near, the goal is the next
  // node taken whatever else is opened, so the region's neighbours (regions
  // grown along its sides) are not looked for. Below 2^52, adding 1 to a
  // distance changes it.
  static constexpr int32_t kGoalOnly[] = {RoutePlanner::kGoalNode};
  const double here = nodes[static_cast<size_t>(current_)].g;
  const bool goalNext = planner_.LeadsStraightToGoal(current_) && here < 0x1p52 &&
                        (open_.empty() || open_.front().f > here);
  const std::span<const int32_t> neighbours = goalNext ? std::span<const int32_t>(kGoalOnly) : planner_.Neighbours(current_);
  for (int32_t next : neighbours) {
    int32_t x = 0, y = 0;
    const double g = nodes[static_cast<size_t>(current_)].g + planner_.StepCost(current_, next, x, y);
    RouteNode& n = nodes[static_cast<size_t>(next)];
    if (n.list != RouteNode::List::kNone && g >= n.g) continue;
    n.g = g;
    n.x = x;
    n.y = y;
    n.h = planner_.Estimate(next, x, y);
    n.f = n.g + n.h;
    n.parent = current_;
    Open(next);
  }
  if (openCount_ == 0) done_ = true;
  return done_;
}

void RouteSearch::Assemble() {
  const std::vector<RouteNode>& nodes = planner_.Nodes();
  // The chain is counted first, so that each list is taken from the heap
  // once. A parent chain is never longer than the node list; a loop would
  // be a fault.
  size_t length = 0;
  for (int32_t n = RoutePlanner::kGoalNode; n >= 0 && length <= nodes.size(); n = nodes[static_cast<size_t>(n)].parent)
    ++length;
  nodeSequence_.reserve(length);
  regionSequence_.reserve(length);
  points_.reserve(length + 1);
  segments_.reserve(length);
  borders_.reserve(length);
  for (int32_t n = RoutePlanner::kGoalNode; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
    nodeSequence_.push_back(n);
    if (nodeSequence_.size() > nodes.size()) break;
  }
  std::reverse(nodeSequence_.begin(), nodeSequence_.end());
  for (int32_t n : nodeSequence_) {
    const RouteNode& node = nodes[static_cast<size_t>(n)];
    if (reachedGoal_ < 0 && node.goal >= 0) reachedGoal_ = node.goal;
    if (node.region < 0 || (!regionSequence_.empty() && regionSequence_.back() == node.region)) continue;
    regionSequence_.push_back(node.region);
    points_.push_back({node.x, node.y});
  }
  if (!planner_.Request().noGoalPointOn && reachedGoal_ >= 0) {
    PathPoint centre;
    RectCentre(planner_.Request().goals[static_cast<size_t>(reachedGoal_)], centre.x, centre.y);
    points_.push_back(centre);
  }
  segments_.clear();
  for (size_t i = 1; i < points_.size(); ++i) segments_.push_back(Distance(points_[i - 1], points_[i]));
  borders_.assign(1, CostRect{});
  for (size_t i = 1; i < regionSequence_.size(); ++i) borders_.push_back(Border(i));
}

int32_t RouteSearch::SmoothingStep() const {
  const int64_t k = int64_t{smoothPass_} + 1;
  return static_cast<int32_t>(std::max<int64_t>(1, 100 / (k * k)));
}

CostRect RouteSearch::Border(size_t i) const {
  const std::vector<CostRect>& regions = planner_.Regions();
  return SharedBorder(regions[static_cast<size_t>(regionSequence_[i - 1])],
                      regions[static_cast<size_t>(regionSequence_[i])]);
}

bool RouteSearch::Smooth() {
  if (points_.size() < 2) return true;
  const int32_t s = SmoothingStep();
  if (settledStep_ != s) {
    settled_.assign(points_.size(), 0);
    settledStep_ = s;
  }
  bool moved = false;
  // The lists by pointer, their lengths in a local: a store to a char may
  // alias anything, and would have every length and list read anew.
  PathPoint* const points = points_.data();
  double* const segments = segments_.data();
  const CostRect* const borders = borders_.data();
  char* const settled = settled_.data();
  const size_t inner = std::min(points_.size() - 1, regionSequence_.size());
  for (size_t i = 1; i < inner; ++i) {
    if (settled[i]) continue;
    const CostRect& border = borders[i];
    const PathPoint& before = points[i - 1];
    const PathPoint& after = points[i + 1];
    PathPoint best = points[i];
    double bestIn = segments[i - 1], bestOut = segments[i];
    double bestLength = bestIn + bestOut;
    auto consider = [&](int64_t x, int64_t y) __attribute__((always_inline)) {
      if (x < border.left || x >= border.right || y < border.top || y >= border.bottom) return;
      const PathPoint p{static_cast<int32_t>(x), static_cast<int32_t>(y)};
      const double in = Distance(before, p), out = Distance(p, after);
      const double length = in + out;
      if (length < bestLength) {
        bestLength = length;
        bestIn = in;
        bestOut = out;
        best = p;
      }
    };
    const PathPoint here = points[i];
    if (int64_t{border.right} - border.left > 2) {
      consider(int64_t{here.x} + s, here.y);
      consider(int64_t{here.x} - s, here.y);
    }
    if (int64_t{border.bottom} - border.top > 2) {
      consider(here.x, int64_t{here.y} + s);
      consider(here.x, int64_t{here.y} - s);
    }
    if (best != here) {
      points[i] = best;
      segments[i - 1] = bestIn;
      segments[i] = bestOut;
      moved = true;
      settled[i - 1] = settled[i + 1] = 0;
    } else {
      settled[i] = 1;
    }
  }
  if (moved) return false;
  ++smoothPass_;
  return s <= 1;
}

bool RouteSearch::Run(int32_t budget) {
  while (!done_ && budget > 0) {
    Step();
    --budget;
  }
  if (!found_) return false;
  if (planner_.Request().smooth) {
    while (budget > 0) {
      --budget;
      if (Smooth()) break;
    }
  }
  return true;
}

std::string DescribeRoute(const RouteSearch& search) {
  std::string out = search.ReachedGoal() >= 0 ? "goal " + std::to_string(search.ReachedGoal()) + "\n" : "goal none\n";
  for (const PathPoint& p : search.Points()) out += "point " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  return out;
}

}  // namespace tova
