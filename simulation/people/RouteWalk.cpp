/*
 * Routes a person to a target with a state machine advanced once per call, the state number being
 * kept by the caller between calls. A new route goes on the person's route stack, and the top one
 * is worked on: it goes through portals until the person is in the target's room, leaves a seat if
 * need be, plans a path, walks it and places the person. A blocked walk is retried, and a person
 * in the way may be asked to step aside. Every ending of a started route goes through End, which
 * pops the route and sets the state back to 0, so no reference to the route may be used after it.
 * Trees pushed along the way report back through the host, and the next state reads their result.
 */
#include "simulation/people/RouteWalk.h"

#include <algorithm>
#include <cstdlib>

#include "simulation/Direction8.h"
#include "simulation/ObjectQueryPrimitives.h"
#include "simulation/SoundPlayer.h"
#include "simulation/people/RouteSite.h"
#include "simulation/people/RouteWords.h"

namespace tova {

namespace {

constexpr int32_t kResultFalse = 0;
constexpr int32_t kResultTrue = 1;
// The route is still under way and wants another call; pauses answer this too, not just steps of a
// walk.
constexpr int32_t kResultWalking = 2;
// A tree was pushed. The state is set before returning, so that the next call judges how the tree
// ended.
constexpr int32_t kResultTree = 3;

constexpr int32_t kWaitTicks = 30;
constexpr int32_t kAskTicks = 300;
// A squared distance: a person 8 units from the last blocked spot (64) counts as stuck, one 9
// units away (81) does not.
constexpr int64_t kStuckDistance2 = 65;
// A route tries again at most this often before it fails.
constexpr int32_t kMaxRetries = 3;

const char* const kSoundBegin = "begin_route";
const char* const kSoundEnd = "end_route";
const char* const kTreeWaiting = "route waiting animation";
const char* const kTreeAsk = "route ask to move animation";
const char* const kTreeFeedback = "Route failure feedback";

// One tile is 16 path units. Wrapping first lets callers pass plain sums: directions 6 and 3 give
// 9, which is direction 1.
PathPoint TileStep(PathPoint from, int32_t d) {
  d = WrapDirection(d);
  return {from.x + 16 * kRouteDirX[d], from.y + 16 * kRouteDirY[d]};
}

void PlayRouteSound(iRouteWalkHost& host, const char* name) {
  if (iSoundPlayer* player = GetSoundPlayer()) player->Play(name, host.PersonId());
}

// A failure code already in the person's word says more than the general one, so it wins; 0 means
// that none was left.
int16_t BlockedCode(iRouteWalkHost& host) {
  const int16_t word = host.Word(kWordFailure);
  return word != 0 ? word : static_cast<int16_t>(kRouteFailBlocked);
}

}  // namespace

int32_t RouteWalk::Run(iRouteWalkHost& host, int32_t& state, int16_t target, const RoutingSlot* slot) {
  std::vector<PersonRoute>& routes = host.Routes();
  if (state == 0) {
    // A refusal here leaves the state at 0 and pushes nothing, so End is not needed and the
    // failure word keeps its old value.
    if (!host.TargetValid(target) || routes.size() >= static_cast<size_t>(kMaxRoutes)) return kResultFalse;
    PersonRoute route(host.PersonId(), target, slot, host.Position(), host.Word(kWordSaved), host.RoomTiles());
    if (host.Word(kWordIgnoreObjects) != 0) route.slot.flags |= kSlotAnyRoom;
    // Silence is inherited: if one route already on the stack gives no failure feedback, a route
    // started within it gives none either.
    for (const PersonRoute& r : routes)
      if ((r.slot.flags & kSlotFailureFeedback) == 0) route.slot.flags &= ~kSlotFailureFeedback;
    routes.push_back(route);
    state = 1;
  }
  // A state without a route has nothing to resume. The state is cleared, so the next call starts
  // afresh.
  if (routes.empty()) {
    state = 0;
    return kResultWalking;
  }
  {
    PersonRoute& r = routes.back();
    // Checked on every call, as the target can go away in mid-route. State 19 has no case of its
    // own: it falls to the default, then to 7, and the route fails.
    if (!host.TargetValid(r.target)) state = state == 3 ? 20 : 19;
    if (r.started == 0) {
      // Read from a saved lot: what was under way is planned again.
      if (state == 2) r.portal = 0;
      // State 15 waits for the walk animation to stop and then goes to 1, which plans from where
      // the person now stands. Clearing the portal in state 2 likewise keeps an old tree result
      // from counting as a failed portal.
      if (state == 3) state = 15;
      r.started = 1;
    }
  }

  // A state either moves on to another in the same tick or ends the tick.
  for (int32_t guard = 0; guard < 64; ++guard) {
    PersonRoute& r = host.Routes().back();
    // An interrupted person ends the route with code 4 through the next state.
    const auto interrupted = [&](int32_t next) {
      // The caller names the next state: 7 where no walk is running, 11 during a walk, so that its
      // animation ends first.
      if (!host.Interrupted()) return false;
      r.failureCode = kRouteFailInterrupted;
      state = next;
      return true;
    };
    switch (state) {
      case 1: {
        if (!host.CanRoute()) {
          state = 7;
          break;
        }
        // Another room is reached through portals, in state 2. A target that is itself a portal in
        // use by a route on the stack fails instead, or going through it would need a route to it
        // again, without end.
        if (!host.InTargetRoom(r.target) && host.Word(kWordIgnoreObjects) == 0) {
          bool usedAsPortal = false;
          for (const PersonRoute& other : host.Routes()) usedAsPortal |= other.portal == r.target;
          state = host.IsPortal(r.target) && usedAsPortal ? 7 : 2;
          break;
        }
        if (interrupted(7)) break;
        r.Begin(host.Site(r));
        // A seated person whose own seat holds one of the goals has already arrived. Otherwise the
        // seat's tree must get the person up before a walk is planned, and state 5 checks that it
        // did.
        if (host.Word(kWordPosture) == 1) {
          const int16_t seat = host.SeatId();
          const bool goalOnSeat = std::any_of(r.goals.begin(), r.goals.end(),
                                              [&](const RouteGoal& g) { return seat != 0 && g.object == seat; });
          if (goalOnSeat) {
            state = 8;
            break;
          }
          host.SetWord(kWordGoalParam, static_cast<int16_t>(r.parameter));
          if (seat != 0 && host.PushEntryTree(seat, kEntryStandUp, {static_cast<int16_t>(r.parameter)})) {
            state = 5;
            return kResultTree;
          }
          state = 7;
          break;
        }
        state = 18;
        break;
      }
      case 2:
        if (interrupted(7)) break;
        if (host.InTargetRoom(r.target)) {
          host.SetWord(kWordSaved, r.savedWord);
          state = 1;
          break;
        }
        // A portal set here means that this state pushed a portal tree earlier. If that tree
        // failed, the portal is marked so that the choice can take account of it. Retries are
        // shared with blocked walks: the third failure of either kind ends the route.
        if (r.portal != 0 && !host.LastTreeResult()) {
          host.MarkFailed(r.portal);
          if (++r.retries >= kMaxRetries) {
            r.failureCode = kRouteFailNoPortal;
            state = 16;
            break;
          }
        }
        // The state stays 2, so the next call comes back here, reads the tree's result and takes
        // another portal if the target's room is still not reached.
        if (UsePortal(host, r)) return kResultTree;
        r.failureCode = kRouteFailNoPortal;
        state = 16;
        break;
      case 3:
        if (interrupted(11)) break;
        if (host.Path().empty()) {
          state = 11;
          break;
        }
        // 2 keeps walking, 1 leads through state 9 to the arrival in 8, and the rest lead through
        // 10 to the blocked handling in 6.
        switch (host.WalkStep()) {
          case 2: return kResultWalking;
          case 1: state = 9; break;
          default: state = 10; break;
        }
        break;
      case 4:
        if (host.LastTreeEndedTrue()) {
          state = 8;
        } else {
          r.failureCode = BlockedCode(host);
          state = 16;
        }
        break;
      case 5:
        host.SetWord(kWordSaved, r.savedWord);
        // A tree that ended well is not enough: the posture must be 0 too, or the walk would start
        // from the seat.
        if (!host.LastTreeEndedTrue() || host.Word(kWordPosture) != 0) {
          r.failureCode = kRouteFailStillSeated;
          state = 16;
        } else {
          state = 1;
        }
        break;
      // A blocked route. The wait counter takes a stuck person through a pause of one call, then
      // one request to somebody in the way, then a last retry. A person who has moved since the
      // last block just plans again, at the cost of a retry.
      case 6:
        switch (r.waitCounter) {
          case 0: {
            const FinePoint at = host.Position();
            const int64_t dx = int64_t{at.x} - r.lastX, dy = int64_t{at.y} - r.lastY;
            r.lastX = at.x;
            r.lastY = at.y;
            if (dx * dx + dy * dy < kStuckDistance2) {
              r.waitCounter = 1;
              return kResultWalking;
            }
            if (++r.retries >= kMaxRetries) {
              r.failureCode = BlockedCode(host);
              state = 16;
              break;
            }
            state = 1;
            break;
          }
          case 1:
            r.waitCounter = 2;
            // FindBlockingPerson sets waitingOn when it succeeds, and state 14 relies on that. A
            // route that already waits on somebody does not ask a second person.
            state = r.waitingOn != 0 || !FindBlockingPerson(host, r) ? 16 : 14;
            break;
          case 2:
            r.waitCounter = 3;
            if (++r.retries >= kMaxRetries) {
              r.failureCode = BlockedCode(host);
              state = 16;
              break;
            }
            state = 1;
            break;
          default:
            state = 16;
            break;
        }
        break;
      // Fails at once, without the feedback tree, which only state 16 pushes. A code set earlier
      // is kept.
      case 7:
        if (r.failureCode == 0) r.failureCode = kRouteFailGeneric;
        return End(host, state, false);
      case 8: {
        // The replace word is lent to PlaceHere for this one attempt and cleared again if placing
        // fails.
        const int16_t saved = host.Word(kWordSaved);
        if (saved != 0) host.SetWord(kWordReplace, saved);
        const std::vector<PathPoint>& path = host.Path();
        const size_t n = path.size();
        // The facing is the direction of the path's last leg, which AppendFacingPoint may have
        // added for this purpose; -1 stands for a path too short to have one.
        const int32_t facing =
            n >= 2 ? OctantDirection({path[n - 2].x, path[n - 2].y}, {path[n - 1].x, path[n - 1].y}) : -1;
        if (host.PlaceHere(facing)) return End(host, state, true);
        host.SetWord(kWordReplace, 0);
        // A person who is not at posture 0 counts as arrived even though placing failed.
        if (host.Word(kWordPosture) != 0) return End(host, state, true);
        r.failureCode = kRouteFailGeneric;
        state = 7;
        break;
      }
      case 9:
      case 10:
      case 11:
        // The end sound and the next state wait until the animation has stopped; until then each
        // call returns here.
        if (host.WalkAnimating()) return kResultWalking;
        PlayRouteSound(host, kSoundEnd);
        state = state == 9 ? 8 : state == 10 ? 6 : 7;
        break;
      case 12:
        PlayRouteSound(host, kSoundBegin);
        host.StartWalk();
        state = 3;
        break;
      case 13:
        if (interrupted(7)) break;
        if (host.Now() - r.waitStart < kWaitTicks && host.PushNamedTree(host.PersonId(), kTreeWaiting, 0, {}))
          return kResultTree;
        state = 1;
        break;
      case 14:
        if (interrupted(7)) break;
        // Once nobody is waited on, the way is planned again. Until then the first visit plays the
        // asking tree and notes the time, and later visits repeat the waiting tree for up to 300
        // ticks before state 6 takes over.
        if (r.waitingOn == 0) {
          state = 1;
          break;
        }
        if (r.waitStart < 0) {
          if (host.PushNamedTree(host.PersonId(), kTreeAsk, r.waitingOn, {})) {
            r.waitStart = host.Now();
            return kResultTree;
          }
          state = 6;
          break;
        }
        if (host.Now() - r.waitStart < kAskTicks && host.PushNamedTree(host.PersonId(), kTreeWaiting, 0, {}))
          return kResultTree;
        state = 6;
        break;
      case 15:
      case 20:
        if (host.WalkAnimating()) return kResultWalking;
        state = state == 15 ? 1 : 19;
        break;
      case 16:
        if (r.failureCode == 0) r.failureCode = kRouteFailGeneric;
        host.SetWord(kWordFailure, static_cast<int16_t>(r.failureCode));
        // Set before the feedback is tried, so that a route without feedback, or whose tree cannot
        // be pushed, simply goes on to fail.
        state = 7;
        // The target is the tree's stack object, so that it can name and
        // picture what could not be reached.
        if ((r.slot.flags & kSlotFailureFeedback) != 0 && host.HasNamedTree(r.target, kTreeFeedback) &&
            host.PushNamedTree(r.target, kTreeFeedback, r.target,
                               {static_cast<int16_t>(r.failureCode), r.blockingId, 0, 0})) {
          host.SetWord(kWordSaved, 0);
          state = 17;
          return kResultTree;
        }
        break;
      case 17:
        // Written again, in case the feedback tree changed the word while it ran.
        host.SetWord(kWordFailure, static_cast<int16_t>(r.failureCode));
        state = 7;
        break;
      case 18:
        switch (PrepareWalk(host, r)) {
          case WalkPrepared::kBlocked: state = 6; break;
          case WalkPrepared::kAlreadyThere: state = 8; break;
          case WalkPrepared::kReady: state = 12; break;
          case WalkPrepared::kTreePushed:
            host.SetWord(kWordSaved, 0);
            state = 4;
            return kResultTree;
        }
        break;
      default:
        state = 7;
        break;
    }
  }
  // The states above always come to an end within a few steps; never loop.
  host.Routes().back().failureCode = kRouteFailGeneric;
  return End(host, state, false);
}

// The one way out for a started route. Everything that needs the route, such as its failure code
// and the person it waits on, is done before the pop, which leaves r dangling.
int32_t RouteWalk::End(iRouteWalkHost& host, int32_t& state, bool arrived) {
  std::vector<PersonRoute>& routes = host.Routes();
  PersonRoute& r = routes.back();
  if (host.WalkAnimating()) {
    host.DumpStack();
    host.StopWalk();
  }
  host.SetWord(kWordFailure, static_cast<int16_t>(arrived ? 0 : r.failureCode));
  // Only the outermost route reports itself done; a route nested in another, say within a portal's
  // tree, must not end the outer one's report early.
  if (routes.size() == 1 && host.Word(kWordKeepsRoute) == 0) host.SetWord(kWordRouteDone, 1);
  host.ReleaseWaiters(arrived);
  // The request to step aside has no more purpose once the route ends, arrived or not. The serial
  // tells this request from others.
  if (r.waitingOn != 0) host.CancelAction(r.waitingOn, r.stepAsideSerial);
  routes.pop_back();
  state = 0;
  return arrived ? kResultTrue : kResultFalse;
}

bool RouteWalk::UsePortal(iRouteWalkHost& host, PersonRoute& route) {
  // The goal is prepared before the first portal only; later portals of the same route build on
  // that.
  if (route.portal == 0 && !host.PrepareGoal(route.target)) return false;
  const int16_t portal = host.ChoosePortal(route.target);
  if (portal == 0) return false;
  if (!host.PushEntryTree(portal, kEntryPortal, {})) return false;
  // Marked and remembered only once the tree is really pushed, since state 2 takes a set portal to
  // mean that there is a tree result to read.
  host.MarkTaken(portal);
  route.portal = portal;
  return true;
}

// Turns the planned route into a walk, or into a tree when the goal reached belongs to an object.
// Each blocked answer leads to state 6, which decides on a retry.
WalkPrepared RouteWalk::PrepareWalk(iRouteWalkHost& host, PersonRoute& route) {
  if (!host.RoomKnown()) {
    route.goals.clear();
    return WalkPrepared::kBlocked;
  }
  std::vector<PathPoint>& path = host.Path();
  path.clear();
  if (!host.Plan(route, path) || path.empty()) {
    route.goals.clear();
    return WalkPrepared::kBlocked;
  }
  if (route.reachedGoal >= 0 && static_cast<size_t>(route.reachedGoal) < route.goals.size()) {
    // A copy, not a reference: the goals are cleared below while the object is still needed.
    const RouteGoal goal = route.goals[static_cast<size_t>(route.reachedGoal)];
    host.SetWord(kWordGoalParam, goal.param);
    if (goal.object != 0) {
      route.goals.clear();
      if (goal.object == host.SeatId()) return WalkPrepared::kAlreadyThere;
      if (host.PushEntryTree(goal.object, kEntryObjectGoal, {})) return WalkPrepared::kTreePushed;
      route.failureCode = kRouteFailBlocked;
      return WalkPrepared::kBlocked;
    }
  }
  // A path of a single point has no leg to take a heading from and is ready as it is.
  if (path.size() >= 2 && !AppendFacingPoint(path, route.slot, host.Direction(), host.ObjectPosition(route.target),
                                             host.ObjectDirection(route.target)))
    return WalkPrepared::kBlocked;
  return WalkPrepared::kReady;
}

// Adds one point past the end of the path, so that its last leg gives the direction to face.
// Returns false only if no point different from the last can be had, as when the slot ends at the
// target and the path already does.
bool RouteWalk::AppendFacingPoint(std::vector<PathPoint>& path, const RoutingSlot& slot, int32_t personDirection,
                                  FinePoint target, int32_t targetDirection) {
  if (path.size() < 2) return true;
  const PathPoint last = path.back();
  const PathPoint before = path[path.size() - 2];
  PathPoint extra = last;
  const bool anyDirection = (slot.flags & kSlotDirections) != 0;
  if (slot.facing == -3) {
    // Facing -3 keeps the heading by repeating the last leg: from (16,16) to (32,16) adds (48,16).
    // If the last two points are equal there is no heading, and the person's own direction serves.
    extra = {last.x + (last.x - before.x), last.y + (last.y - before.y)};
    if (extra == last) extra = TileStep(last, personDirection);
  } else if (slot.facing >= 0 && slot.facing <= 7) {
    // Facings 0 to 7 are relative to the target: a target facing 6 with a slot facing of 3 gives
    // direction 1 after wrapping.
    extra = TileStep(last, targetDirection + slot.facing);
  } else if (anyDirection && (slot.flags & kSlotEndAtTarget) != 0) {
    extra = {target.x, target.y};
  } else {
    int32_t d = OctantDirection({last.x, last.y}, target);
    // Standing on the target, there is no direction towards it, so the target's own is used.
    if (!anyDirection && last.x == target.x && last.y == target.y) d = targetDirection;
    // Facing -1 turns the back to the target: half of the eight directions, so 1 becomes 5.
    if (slot.facing == -1) d += 4;
    extra = TileStep(last, d);
  }
  if (extra == last) return false;
  path.push_back(extra);
  return true;
}

// Finds whom to ask, in two rounds. The first plans once per candidate with that person ignored; a
// path found means that this one alone bars the way. The second ignores everybody and asks the
// first candidate standing on the resulting path, for when several block it together.
bool RouteWalk::FindBlockingPerson(iRouteWalkHost& host, PersonRoute& route) {
  if (host.Word(kWordPosture) != 0) return false;
  std::vector<RoutePerson> candidates;
  for (const RoutePerson& p : host.OtherPeople())
    if (!p.waiting && !route.IgnoresObject(p.facts)) candidates.push_back(p);
  if (candidates.empty()) return false;

  // Trials are separate routes that never go on the stack, so the real route's goals and counters
  // stay as they are.
  auto trial = [&]() {
    PersonRoute t(route.person, route.target, &route.slot, host.Position(), route.savedWord, host.RoomTiles());
    return t;
  };
  for (const RoutePerson& c : candidates) {
    PersonRoute t = trial();
    t.ignoredPerson = c.id;
    t.Begin(host.Site(t));
    std::vector<PathPoint> path;
    if (host.Plan(t, path) && !path.empty() && AskToStepAsideFrom(host, c, route, path)) return true;
  }
  PersonRoute t = trial();
  t.ignorePeople = true;
  t.Begin(host.Site(t));
  std::vector<PathPoint> path;
  if (!host.Plan(t, path) || path.size() < 2) return false;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const int64_t dx = int64_t{path[i + 1].x} - path[i].x, dy = int64_t{path[i + 1].y} - path[i].y;
    // Sampling by the longer axis moves at most one unit per step on either axis, so no rectangle
    // is stepped over lengthwise: a leg of (32,8) has 32 steps, and step 16 is at (16,4). The
    // least value of 1 avoids dividing by zero on a repeated point.
    const int64_t n = std::max<int64_t>({std::llabs(dx), std::llabs(dy), 1});
    for (int64_t s = 0; s <= n; ++s) {
      const auto x = static_cast<int32_t>(path[i].x + dx * s / n), y = static_cast<int32_t>(path[i].y + dy * s / n);
      for (const RoutePerson& c : candidates)
        if (c.rect.Contains(x, y)) return AskToStepAsideFrom(host, c, route, path);
    }
  }
  return false;
}

// Builds the slot the blocker is sent to, from the direction in which the path crosses its
// rectangle. The path must not be empty.
RoutingSlot RouteWalk::StepAsideSlot(const std::vector<PathPoint>& path, const CostRect& rect, FinePoint blockerAt,
                                     bool wide) {
  bool haveEntry = false, haveExit = false;
  PathPoint entry{}, exit{};
  for (size_t i = 0; i + 1 < path.size() && !haveExit; ++i) {
    const int64_t dx = int64_t{path[i + 1].x} - path[i].x, dy = int64_t{path[i + 1].y} - path[i].y;
    const int64_t n = std::max<int64_t>({std::llabs(dx), std::llabs(dy), 1});
    for (int64_t s = 0; s <= n && !haveExit; ++s) {
      const PathPoint p{static_cast<int32_t>(path[i].x + dx * s / n), static_cast<int32_t>(path[i].y + dy * s / n)};
      const bool inside = rect.Contains(p.x, p.y);
      if (!haveEntry && inside) {
        haveEntry = true;
        entry = p;
      } else if (haveEntry && !inside) {
        haveExit = true;
        exit = p;
      }
    }
    if (haveEntry && !haveExit) exit = path[i];
  }
  // A path that misses the rectangle has no crossing, so the line from its start to the blocker
  // gives the direction instead.
  if (!haveEntry) {
    entry = path.front();
    exit = {blockerAt.x, blockerAt.y};
  }
  const int32_t d = OctantDirection({entry.x, entry.y}, {exit.x, exit.y});
  RoutingSlot slot;
  // The low eight bits allow one direction each. Adding 2 and 6 picks the two sides of the
  // crossing: direction 0 sets bits 2 and 6, direction 3 sets bits 5 and 1.
  slot.flags = (1 << WrapDirection(d + 2)) | (1 << WrapDirection(d + 6)) | kSlotEndAtTarget | kSlotRandomWeights;
  slot.distances = {16, 80, 16};
  slot.facing = -3;
  slot.params = {1, 0, 0};
  if (wide) {
    // The wide slot also allows moving on ahead along the path, for a blocker with no room at its
    // sides.
    slot.flags |= 1 << WrapDirection(d);
    slot.distances = {16, 80, 80};
  }
  return slot;
}

bool RouteWalk::AskToStepAsideFrom(iRouteWalkHost& host, const RoutePerson& blocker, PersonRoute& route,
                                   const std::vector<PathPoint>& path) {
  // A refusal changes nothing, so the first round of FindBlockingPerson can go on to its next
  // candidate. Somebody already stepping aside is not asked twice, nor is a person whom
  // CurrentRouteWaits reports.
  if (host.HasStepAsideAction(blocker.id) || path.size() < 2 || host.CurrentRouteWaits(blocker.id)) return false;
  const int16_t marker = host.MakeMarker(blocker.id);
  if (marker == 0) return false;
  const FinePoint at = host.ObjectPosition(blocker.id);
  RoutingSlot slot = StepAsideSlot(path, blocker.rect, at, false);
  // The sides are preferred; the slot is widened only if the blocker has no path to them.
  if (host.PlanFor(blocker.id, marker, slot).empty()) {
    slot = StepAsideSlot(path, blocker.rect, at, true);
    host.PlanFor(blocker.id, marker, slot);
  }
  const uint32_t serial = host.PushStepAside(blocker.id, marker, host.Word(kWordActionPriority));
  if (serial == 0) {
    // The marker was made for this action alone, so it is deleted here when the action is not
    // taken up.
    host.DeleteMarker(marker);
    return false;
  }
  // State 14 waits while this is set, and End uses it with the serial to cancel the request.
  route.waitingOn = blocker.id;
  route.stepAsideSerial = serial;
  route.steppedAside = false;
  return true;
}

}  // namespace tova
