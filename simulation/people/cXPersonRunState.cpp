// A person's run state: what the lot's record of a person leaves out and
// later ticks still read (the tick of the last decay, the routes whole with
// their goals and path, the animator's walk and practices).
#include "resfile/ReconStream.h"
#include "simulation/ObjectRunState.h"
#include "simulation/RoutingSlotRunState.h"
#include "simulation/RunStateSize.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

constexpr int32_t kMaxRunStateGoals = 4096;
constexpr int32_t kMaxRunStatePathPoints = 4096;

bool TransferRouteRunState(ReconStream& s, PersonRoute& r) {
  if (!TransferRunStateSize(s, r.goals, kMaxRunStateGoals, 16)) return false;
  for (RouteGoal& g : r.goals) {
    s.SerializeLongs(&g.x, 1);
    s.SerializeLongs(&g.y, 1);
    s.SerializeLongs(&g.weight, 1);
    s.SerializeShorts(&g.object, 1);
    s.SerializeShorts(&g.param, 1);
  }
  TransferRoutingSlotRunState(s, r.slot);
  int16_t ids[7] = {r.target, r.person, r.portal, r.ignoredPerson, r.waitingOn, r.blockingId, r.savedWord};
  s.SerializeShorts(ids, 7);
  int32_t words[14] = {r.reachedGoal, r.largestWeight, r.waitCounter, r.retries, r.waitStart, r.lastX, r.lastY,
                       r.startX,      r.startY,        r.parameter,   r.started, r.failureCode, r.goalLimit,
                       static_cast<int32_t>(r.stepAsideSerial)};
  s.SerializeLongs(words, 14);
  s.SerializeBool(&r.steppedAside);
  s.SerializeBool(&r.ignorePeople);
  if (!s.IsReading() || s.Failed()) return !s.Failed();
  r.target = ids[0];
  r.person = ids[1];
  r.portal = ids[2];
  r.ignoredPerson = ids[3];
  r.waitingOn = ids[4];
  r.blockingId = ids[5];
  r.savedWord = ids[6];
  r.reachedGoal = words[0];
  r.largestWeight = words[1];
  r.waitCounter = words[2];
  r.retries = words[3];
  r.waitStart = words[4];
  r.lastX = words[5];
  r.lastY = words[6];
  r.startX = words[7];
  r.startY = words[8];
  r.parameter = words[9];
  r.started = words[10];
  r.failureCode = words[11];
  r.goalLimit = words[12];
  r.stepAsideSerial = static_cast<uint32_t>(words[13]);
  // A goal index must name one of the goals read with it.
  if (r.reachedGoal < -1 || r.reachedGoal >= static_cast<int32_t>(r.goals.size())) {
    s.Fail();
    return false;
  }
  return true;
}

}  // namespace

bool cXPerson::TransferRunState(ReconStream& s, int32_t version) {
  s.SerializeLongs(&lastDecay_, 1);
  if (version >= ObjectRunState::kWeighedNeedsVersion) {
    bool weighed[3] = {};
    for (int i = 0; i < 3; ++i) weighed[i] = (weighedWorst_ >> i) & 1;
    for (bool& w : weighed) s.SerializeBool(&w);
    if (s.IsReading()) weighedWorst_ = static_cast<uint8_t>(weighed[0] | weighed[1] << 1 | weighed[2] << 2);
  } else if (s.IsReading()) {
    // An older file kept no such mark: every need at its worst counts.
    weighedWorst_ = 0;
  }
  s.SerializeBool(&inactive_);
  s.SerializeBool(&keptOut_);
  s.SerializeShorts(&menuReason_, 1);
  if (!TransferRunStateSize(s, routes_, kMaxRoutes, 100)) return false;
  for (PersonRoute& r : routes_) {
    if (!TransferRouteRunState(s, r)) return false;
  }
  if (!TransferRunStateSize(s, pathPoints_, kMaxRunStatePathPoints, 8)) return false;
  for (PathPoint& p : pathPoints_) {
    s.SerializeLongs(&p.x, 1);
    s.SerializeLongs(&p.y, 1);
  }
  if (s.Failed()) return false;
  return animator_.TransferRunState(s, version >= ObjectRunState::kPracticeClockVersion);
}

}  // namespace tova
