#pragma once
// A best-first search over the planner's graph, then smoothing: each corner
// of the found path slides along the border between its two regions while
// that shortens the path, with steps that shrink from 100 sixteenths to 1.

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/people/PersonRoute.h"
#include "simulation/people/RoutePlanner.h"

namespace tova {

class RouteSearch {
 public:
  // Built in place, as RectLevels::Entry is.
  struct OpenEntry {
    OpenEntry(double f_, uint32_t order_, int32_t node_) : f(f_), order(order_), node(node_) {}
    double f;
    uint32_t order;
    int32_t node;
  };

  explicit RouteSearch(RoutePlanner& planner) : planner_(planner) {}

  // Sets the planner up for the request and opens the start node.
  void Begin(const RouteRequest& request);
  // One search step; true once the search is done (found or exhausted).
  bool Step();
  // One smoothing pass; true once smoothing is finished.
  bool Smooth();
  // Steps until done, then smooths when the request asks; every step and
  // pass spends one of `budget`. True when a path was found.
  bool Run(int32_t budget);

  bool Found() const { return found_; }
  int32_t ReachedGoal() const { return reachedGoal_; }
  const std::vector<PathPoint>& Points() const { return points_; }
  const std::vector<int32_t>& NodeSequence() const { return nodeSequence_; }
  const std::vector<int32_t>& RegionSequence() const { return regionSequence_; }
  // The step the next smoothing pass uses.
  int32_t SmoothingStep() const;

 private:
  void Assemble();
  // The border shared by the regions on each side of path point i.
  CostRect Border(size_t i) const;

  // Open-list entries a plan across a walled lot makes, with room to spare.
  static constexpr size_t kUsualOpenEntries = 256;
  RoutePlanner& planner_;
  // Opens a node, or moves it up when its f fell.
  void Open(int32_t node);
  // The open nodes, a heap of entries; a node's entry is current while its
  // f and opening match it.
  std::vector<OpenEntry> open_;
  int32_t openCount_ = 0;
  uint32_t nextOrder_ = 0;
  int32_t current_ = -1;
  std::vector<int32_t> nodeSequence_, regionSequence_;
  std::vector<PathPoint> points_;
  // The length of each leg of the path: segments_[i] from point i to i + 1.
  std::vector<double> segments_;
  // The border each path point after the first slides along, worked out
  // once: borders_[i] for point i (from 1; the regions stay as they are).
  std::vector<CostRect> borders_;
  int32_t reachedGoal_ = -1;
  int32_t smoothPass_ = 0;
  // Per path point: tried at step settledStep_ since it and the points on
  // either side last moved, without moving. Trying it again at that step
  // would find the same, in a later pass too (passes 6 and 7 share a step).
  std::vector<char> settled_;
  int32_t settledStep_ = -1;
  bool done_ = false;
  bool found_ = false;
};

// "goal <index>" (or "goal none"), then "point <x> <y>" per path point, a line each.
std::string DescribeRoute(const RouteSearch& search);

}  // namespace tova
