/*
 * Resets a person's animation state and moves it to and from the saved record. Transfer walks the
 * same sequence of fields in both directions, and the version decides which blocks exist: a
 * version 55 record has the event words and dressings but no path, practice texts or movement
 * state. Suits and practices are put on the body only from values already read, and only when
 * there is a body and the stream has not failed.
 */
#include "simulation/people/PersonAnimator.h"

#include <cmath>

#include "resfile/ReconStream.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

constexpr int32_t kMaxPathPoints = 4096;
constexpr int32_t kMaxExtraDressings = 256;

void TransferDressing(ReconStream& s, Dressing& d) {
  s.SerializeString(d.suit);
  s.SerializeString(d.texture);
}

}  // namespace

bool PersonAnimator::PositionsHold(const float* values, int32_t count) {
  // Negating <= instead of testing > also rejects NaN, for which <= is false.
  for (int32_t i = 0; i < count; ++i)
    if (!(std::fabs(values[i]) <= kFarthestPosition)) return false;
  return true;
}

// Dressings, the head look and the practice texts are left alone; movement, events and the running
// practices go back.
void PersonAnimator::Reset() {
  grid[0] = grid[1] = grid[2] = kNoPosition;
  destination = -1;
  followState = 0;
  eventsFired = 0;
  primitiveRunning = 0;
  movementState = kStateStanding;
  offset[0] = offset[1] = offset[2] = 0;
  eventQueue.clear();
  // The next main animation starts without blending from whatever played.
  discontinuity = true;
  lastPosture = -1;
  carryCheck = -1;
  carryKind = 0;
  anchor = nullptr;
  anchorFlag = 0;
  currentStandard = -1;
  for (int slot : {kMainSlot, kLastSlot, kCarrySlot, kBackgroundSlot}) {
    PracticeRef*& practice = SlotPractice(slot);
    // The body lets go of the practice before the slot forgets it; afterwards no pointer would be
    // left here to remove it by.
    if (practice != nullptr && body_ != nullptr) body_->RemovePractice(practice);
    practice = nullptr;
  }
}

bool PersonAnimator::Transfer(ReconStream& s, int32_t version, std::vector<PathPoint>& points) {
  const bool reading = s.IsReading();
  if (version < 47) {
    s.SerializeFloats(grid, 3);
    // Every later step draws, routes and hears the person from here.
    if (reading && !PositionsHold(grid, 3)) s.Fail();
    int16_t dest = static_cast<int16_t>(destination);
    s.SerializeShorts(&dest, 1);
    int16_t count = static_cast<int16_t>(points.size());
    s.SerializeShorts(&count, 1);
    if (reading) {
      // The count comes from the record, so it is bounded before the loop relies on it; 8 is the
      // size in bytes of one point's two longs.
      if (count < 0 || count > kMaxPathPoints || !s.CheckCount(count, 8)) {
        s.Fail();
        return false;
      }
      points.clear();
      for (int32_t i = 0; i < count; ++i) {
        int32_t w[2] = {};
        s.SerializeLongs(w, 2);
        // The record holds y before x: the words 5 and 9 become the point with x 9 and y 5.
        points.push_back({w[1], w[0]});
      }
      // A destination must name one of the points read with it.
      destination = dest >= 0 && dest < count ? dest : -1;
      // With 3 points read, destination 2 is kept and the state becomes 1; destination 3 turns
      // into -1 and the state into 0.
      followState = destination != -1 ? 1 : 0;
    } else {
      for (PathPoint& p : points) {
        int32_t w[2] = {p.y, p.x};
        s.SerializeLongs(w, 2);
      }
    }
  }
  if (version > 12) {
    s.SerializeLongs(&eventsFired, 1);
    s.SerializeLongs(&primitiveRunning, 1);
  }
  if (version > 50) {
    if (reading) ReleaseDressings();
    for (Dressing& d : dressings) TransferDressing(s, d);
    int32_t count = static_cast<int32_t>(extraDressings.size());
    s.SerializeLongs(&count, 1);
    if (reading) {
      if (count < 0 || count > kMaxExtraDressings || !s.CheckCount(count, 4)) {
        s.Fail();
        return false;
      }
      extraDressings.assign(static_cast<size_t>(count), Dressing{});
    }
    for (Dressing& d : extraDressings) TransferDressing(s, d);
    if (reading && body_ != nullptr && !s.Failed()) {
      // What the record names is worn as it was, whatever the outfit says.
      iCharacterLibrary* library = GetCharacterLibrary();
      for (Dressing& d : dressings) {
        // The names are copied first so that Wear is not handed references into the very holder it
        // is changing.
        const Dressing names = d;
        d.Wear(library, body_, names.suit, names.texture);
      }
      RewearExtra();
      wornOutfit = person_ != nullptr ? person_->Word(kPersonOutfit) : -1;
      wornLeftHand = person_ != nullptr ? person_->Word(kLeftHandWord) : -1;
      wornRightHand = person_ != nullptr ? person_->Word(kRightHandWord) : -1;
    }
  } else if (reading) {
    dressingsDirty = true;
  }
  if (version > 58) {
    // Without a body there are no practices to describe, so the texts already held are what gets
    // written.
    if (!reading && body_ != nullptr) {
      practices[0] = PracticeText(mainPractice);
      practices[1] = PracticeText(carryPractice);
      practices[2] = PracticeText(backgroundPractice);
    }
    // In movement states above 3 an empty main text is written, which fits the reader below: it
    // turns such a state into standing.
    const bool mainKept = movementState >= 0 && movementState <= 3;
    std::string main = reading || mainKept ? practices[0] : std::string();
    s.SerializeString(main);
    practices[0] = reading || mainKept ? main : practices[0];
    s.SerializeString(practices[1]);
    s.SerializeString(practices[2]);
  }
  if (version > 60) {
    s.SerializeLongs(&movementState, 1);
    if (reading && (movementState < 0 || movementState > 3)) movementState = kStateStanding;
    s.SerializeFloats(head, 6);
    s.SerializeFloats(offset, 3);
  }
  if (reading && version > 58 && body_ != nullptr && !s.Failed()) {
    // The slots are refilled last, once the whole record has been read without failure.
    RestorePractice(kMainSlot, practices[0]);
    RestorePractice(kCarrySlot, practices[1]);
    RestorePractice(kBackgroundSlot, practices[2]);
  }
  if (reading && body_ != nullptr && !s.Failed()) UpdateCensor();
  return !s.Failed();
}

}  // namespace tova
