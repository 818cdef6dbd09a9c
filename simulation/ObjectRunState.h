#pragma once
// The lot's run state: beside the object record ('ObjM'), what later ticks
// still read that the record does not keep: each person's routes, walk,
// practices and decay tick, and the object dialogs not yet finished (an
// answer the asking tree has not read yet included). A lot without it
// (an older file) loads as before: routes are planned again, questions
// asked again.
//
// Layout ('XRun' 1, a record of version kVersion): the serial the last
// queued action took (the next goes on from it), the count of objects
// with run state, then per object its id and its run state; the count of
// unfinished dialogs, then per dialog the asker's id and the dialog; from
// version 2 the count of step-aside markers, then per marker its id and its
// routing slots (the slot a step aside makes for its walker is its own and
// no definition holds it); from version 3 each person's run state begins,
// after its decay tick, with three marks: energy, hunger and bladder were
// at their worst when its current action began (cXPerson::ShouldInterrupt);
// from version 4 each practice a person plays ends with the clock it last
// played to, so a loaded lot's poses go on from where they were. A practice
// fading out keeps the weight its fade began from, not the weight it has
// faded to: the fade, begun again from there, gives the same weight.
#include <cstdint>

#include "resfile/iResFile.h"

class ReconStream;

namespace tova {

class ObjectModule;

class ObjectRunState {
 public:
  static constexpr int32_t kFirstVersion = 1;
  static constexpr int32_t kMarkerSlotsVersion = 2;
  static constexpr int32_t kWeighedNeedsVersion = 3;
  static constexpr int32_t kPracticeClockVersion = 4;
  static constexpr int32_t kVersion = 4;

  explicit ObjectRunState(ObjectModule& module) : module_(module) {}

  // Replaces the file's run state with the module's; 0 or a file status.
  static int Save(ObjectModule& module, iResFile& file);
  // Reads the file's run state into the objects the object record made,
  // after they are placed; 0 when read or when the file keeps none, else
  // a status (nothing more is read; the caller drops the lot).
  static int Load(ObjectModule& module, iResFile& file);

  void Reconstitute(ReconStream& stream, int32_t version);

 private:
  bool TransferObjects(ReconStream& stream, int32_t version);
  bool TransferDialogs(ReconStream& stream);
  bool TransferMarkerSlots(ReconStream& stream);
  ObjectModule& module_;
};

}  // namespace tova
