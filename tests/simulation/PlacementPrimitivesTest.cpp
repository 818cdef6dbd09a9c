// Moving objects about: refresh, removal, free locations, slot contents and
// snapping to a place the stack object offers, with the world-vector
// conversions snapping uses.
#include <gtest/gtest.h>

#include "PrimitiveFixture.h"
#include "simulation/PlacementPrimitives.h"
#include "simulation/WorldVectors.h"

using namespace tova;
using namespace tova_test;

namespace {

// A person that records what a snap tells it and answers the step-aside
// request as told.
class SnapPerson : public FakePerson, public iSnapPerson {
 public:
  using FakePerson::FakePerson;
  // Agreeing is the default, so a snap that finds this person in the way reports it as about to
  // move unless a test clears the flag.
  bool willMove = true;
  int32_t asked = 0;
  float offsets[3] = {0, 0, 0};
  float marks[3] = {0, 0, 0};
  bool RequestStepAside(cXObject&) override {
    ++asked;
    return willMove;
  }
  // The y change comes before the x change, so offsets[0] holds y, offsets[1] holds x and
  // offsets[2] holds the turn. Checks on this array must keep that order.
  void SetSnapOffsets(float dy, float dx, float df) override {
    offsets[0] = dy;
    offsets[1] = dx;
    offsets[2] = df;
  }
  void SetPlacedMarks(float a, float b, float c) override {
    marks[0] = a;
    marks[1] = b;
    marks[2] = c;
  }
};

class PlacementPrimitivesTest : public PrimitiveFixture {
 protected:
  // The node's words go in the order slot, mode, options: SnapNode(0, 3, 1) is slot 0, mode 3,
  // option 1.
  std::string SnapNode(int slot, int mode, int options) { return "Snap" + Words(slot, mode, options); }
};

TEST(WorldVectors, LowestBitIndexByKind) {
  // 0x28 has bits 3 and 5 set. Kind 0 gives the plain index of the lowest one, while the other
  // kinds tried on it give a different number for the same mask.
  EXPECT_EQ(LowestBitIndex(0x28, 0), 3);
  EXPECT_EQ(LowestBitIndex(0x28, 1), 4);
  EXPECT_EQ(LowestBitIndex(0x28, 3), 5);
  EXPECT_EQ(LowestBitIndex(0x28, 4), 4);
  // The only set bit is the topmost of the 32, so the scan has to reach the last position.
  EXPECT_EQ(LowestBitIndex(0x80000000u, 2), 31);
}

TEST(WorldVectors, FinePointsSurviveTheWorldAndBack) {
  // Steps of 7 and 13 share no factor with the 16 fine units of a tile, so the points fall on
  // every offset within a tile. Starting at -40 brings in negative coordinates, where truncating
  // instead of rounding would show.
  for (int y = -40; y <= 1100; y += 7) {
    for (int x = -40; x <= 1100; x += 13) {
      for (float altitude : {0.0f, 1.0f, 37.5f}) {
        const FinePoint p{x, y};
        EXPECT_EQ(WorldToFinePoint(FinePointToWorld3(p, altitude)), p) << x << "," << y;
      }
    }
  }
  // A fine unit is 3/16 = 0.1875 world units, so 0.09375 is exactly half of one and has an exact
  // float value. The two ties must round to -1 and 1, not both in the same direction.
  EXPECT_EQ(WorldToFinePoint({-0.09375f, 0, 0.09375f}), (FinePoint{-1, 1})) << "halves away from zero";
  const WorldVector v = FinePointToWorld3({16, 32}, 2);
  EXPECT_FLOAT_EQ(v.x, 3.0f);
  EXPECT_FLOAT_EQ(v.z, 6.0f);
  // Height has a scale of its own: altitude 2 becomes 2 * 3 * 0.20412415, about 1.2247, where 2
  // fine units on the ground would be 0.375.
  EXPECT_NEAR(v.y, 6 * 0.20412415f, 1e-6);
  // The arguments are swapped against the world axes: 16 * 0.1875 = 3 lands on z and -8 * 0.1875 =
  // -1.5 on x.
  const WorldVector s = SlotOffsetToWorld3(16, -8, 0);
  EXPECT_FLOAT_EQ(s.x, -1.5f) << "the second component goes to world x";
  EXPECT_FLOAT_EQ(s.z, 3.0f);
}

TEST(WorldVectors, FacingTurnsTheFrontAsObjectsFace) {
  // The front of facing 0 is -x; facing 2 looks along +y (world +z).
  const WorldVector front{-1, 0, 0};
  const FinePoint expected[4] = {{-16, 0}, {0, 16}, {16, 0}, {0, -16}};
  for (int facing = 0; facing < 8; facing += 2) {
    // Three world units make one tile, so the turned vector ends exactly 16 fine units from the
    // origin and can be compared with a grid step.
    const WorldVector turned = FacingRotation(facing).Apply({front.x * 3, 0, 0});
    EXPECT_EQ(WorldToFinePoint(turned), expected[facing / 2]) << facing;
    // Rotation and Step must agree on all four even facings; otherwise an object would be drawn
    // looking one way and placed another.
    EXPECT_EQ(WorldToFinePoint(turned), (FinePoint{0, 0}.Step(facing))) << "as a grid step" << facing;
  }
}

TEST_F(PlacementPrimitivesTest, RefreshWhomAndWhat) {
  cXObject* me = Ground();
  me->Place(At(5, 5), 1, nullptr, 0);
  // A result from 1000 up is an error code plus 1000, while 0 and 1 are the primitive's false and
  // true. Here whom 2, and below it what 3, are just past the accepted values.
  EXPECT_EQ(Prim(*me, "Refresh" + Words(2, 0), 0), 1003);
  EXPECT_EQ(Prim(*me, "Refresh" + Words(0, 3), 0), 1003);
  EXPECT_EQ(Prim(*me, "Refresh" + Words(1, 0), 0), 1000 + kErrNoStackObject);
  for (int what : {0, 1, 2}) EXPECT_EQ(Prim(*me, "Refresh" + Words(0, what), 0), 1) << what;
  // Cleared first, so that a non-zero state afterwards can only come from the refresh. The object
  // is passed as its own stack object to go through whom 1.
  me->SetRedrawState(0);
  EXPECT_EQ(Prim(*me, "Refresh" + Words(1, 0), me->GetId()), 1);
  EXPECT_NE(me->GetRedrawState(), 0) << "marked for redraw";
}

TEST_F(PlacementPrimitivesTest, RemoveObject) {
  cXObject* me = Ground();
  cXObject* other = Ground();
  other->Place(At(6, 6), 1, nullptr, 0);
  EXPECT_EQ(Prim(*me, "RemoveObject" + Words(2), other->GetId()), 0);
  EXPECT_EQ(module.ObjectCount(), 2) << "whom 2 removes nothing";
  EXPECT_EQ(Prim(*me, "RemoveObject" + Words(3), other->GetId()), 1009);
  // A missing stack object is a plain false here, whereas Refresh treats the same situation as an
  // error.
  EXPECT_EQ(Prim(*me, "RemoveObject" + Words(1), 0), 0) << "no stack object";
  // The id is copied before the removal, because the object behind the pointer is gone from the
  // module afterwards and must not be read.
  const int16_t id = other->GetId();
  EXPECT_EQ(Prim(*me, "RemoveObject" + Words(1), id), 1);
  EXPECT_EQ(module.GetObjectById(id), nullptr);
  // Removal has to clear the grid cell too, or the tile would go on naming an object that no
  // longer exists.
  EXPECT_EQ(world.GetObjectIdAt(TileLocation::At(6, 6, 1)), 0);
}

TEST_F(PlacementPrimitivesTest, AnObjectRemovingItselfYieldsAndGoesAtTheEndOfTheTick) {
  // Flag 1 is "return immediately". Node n1 puts 1 in temporary 0 when it is reached, so that
  // temporary equals the flag: 0 when the tree stopped at the removal, 1 when it went on.
  for (int flags : {0, 1}) {
    Trees("tree 4096 \"Main\"\n params 4\n"
          "n0: RemoveObject" + Bytes({0, 0, flags}) + " -> n1 n1\n"
          "n1: " + Expr(kOwnerTemp, 0, 5, kOwnerLiteral, 1) + " -> n2 n2\n"
          "n2: " + Expr(kOwnerParam, 1, 5, kOwnerLiteral, 1000) + " -> n3 n3\n"
          "n3: Sleep 1 -> n3 n3\nend\n");
    cXObject* me = Run();
    const int16_t id = me->GetId();
    me->Tick();
    EXPECT_EQ(me->GetErrorCode(), 0);
    EXPECT_EQ(me->Temps()[0], flags) << "the tree goes on only with return immediately";
    // In both cases the object is only marked during the tick and can still be read here. It
    // leaves the module when ProcessDeletions runs, not while its own tree is executing.
    EXPECT_TRUE(me->GetStateFlags() & kStateBeingDeleted);
    module.ProcessDeletions(false);
    EXPECT_EQ(module.GetObjectById(id), nullptr);
  }
}

TEST_F(PlacementPrimitivesTest, FindLocation) {
  cXObject* me = Ground();
  cXObject* start = Ground();
  start->Place(At(5, 5), 1, nullptr, 0);
  start->SetData(kDataDirection, 4);
  cXObject* o = Ground();
  const int16_t s = start->GetId();
  // The third byte holds the options. Bit 1 says that a local, chosen by the second byte, names
  // the start object; mode 3 without it is an error.
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({3, 0, 0}), o->GetId()), 1061) << "mode 3 needs a start object";
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({3, 0, 1}), 0, 0, 0, 0, s), 1000 + kErrNoStackObject);
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({3, 2, 1}), o->GetId(), 0, 0, 0, s), 1051) << "local 2 of two";
  // The local can be read, but 999 is no object's id, so this fails with a code different from
  // that of a bad local index.
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({3, 0, 1}), o->GetId(), 0, 0, 0, 999), 1023);

  // Mode 3 searches along the start's facing (4: +x) for an empty tile.
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({3, 0, 1}), o->GetId(), 0, 0, 0, s), 1);
  EXPECT_TRUE(o->IsOnLot());
  EXPECT_EQ(o->GetTile().y, 5);
  EXPECT_NE(o->GetTile().x, 5) << "the start's own tile is taken";
  EXPECT_EQ(o->GetLevel(), 1);

  // With "need not be empty" the start's own tile comes first; both may
  // share it when neither blocks.
  o->RemoveFromWorld();
  start->SetData(kDataFlags, kFlagNonBlocking);
  o->SetData(kDataFlags, kFlagNonBlocking);
  // Option 3 is bit 1 for the start object plus bit 2 for "need not be empty".
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({3, 0, 3}), o->GetId(), 0, 0, 0, s), 1);
  EXPECT_EQ(o->GetTile(), TileLocation::At(5, 5, 1));
  o->RemoveFromWorld();
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({3, 0, 1}), o->GetId(), 0, 0, 0, s), 1);
  EXPECT_NE(o->GetTile(), TileLocation::At(5, 5, 1)) << "an empty tile is preferred without it";

  // Mode 2 turns it to face the start object and tests it at the start's
  // place: taken by the start itself unless both may share it.
  o->RemoveFromWorld();
  // Facing 2 is neither the start's 4 nor the expected 0, so the check below proves that the
  // search turned the object: 4 + 4 wraps round to 0.
  o->SetData(kDataDirection, 2);
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({2, 0, 1}), o->GetId(), 0, 0, 0, s), 1);
  EXPECT_EQ(o->GetData(kDataDirection), 0) << "the start faces 4: it faces 0";
  EXPECT_EQ(o->GetTile(), TileLocation::At(5, 5, 1));
  o->RemoveFromWorld();
  o->SetData(kDataFlags, 0);
  start->SetData(kDataFlags, 0);
  // Mode 2 tries no neighbouring tile. Once both objects block, it returns false and leaves the
  // object off the lot.
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({2, 0, 1}), o->GetId(), 0, 0, 0, s), 0);
  EXPECT_FALSE(o->IsOnLot());

  // Mode 1 takes it out of the world.
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({1}), o->GetId()), 1);
  EXPECT_FALSE(o->IsOnLot());

  // Any other mode: a spiral from tile (1, 1), in any room when its own has
  // no place.
  world.rooms[Key(TileLocation::At(1, 1, 1))] = 4;
  EXPECT_EQ(Prim(*me, "FindLocation" + Bytes({0}), o->GetId()), 1);
  EXPECT_TRUE(o->IsOnLot());
}

TEST_F(PlacementPrimitivesTest, MoveSlotContentsNeedsTheSourceSlot) {
  cXObject* me = Ground();
  cXObject* other = Ground();
  // With first word 0 the slot itself is what fails; with 1 the failure comes earlier, when 5 is
  // looked up as a stack number. Both are errors rather than a false result.
  EXPECT_EQ(Prim(*me, "MoveSlotContents" + Words(0, 0, 0, 0), other->GetId()), 1000 + kErrSlotOutOfRange);
  EXPECT_EQ(Prim(*me, "MoveSlotContents" + Words(1, 5, 0, 0), other->GetId()), 1000 + kErrStackNumberOutOfRange);
}

TEST_F(PlacementPrimitivesTest, SnapModesAndRoutingSlotErrors) {
  cXObject* me = Ground();
  cXObject* stack = Ground();
  stack->Place(At(5, 5), 1, nullptr, 0);
  // Modes run from 0 to 4, so 5 is the first one refused.
  EXPECT_EQ(Prim(*me, SnapNode(0, 5, 0), stack->GetId()), 1036);
  EXPECT_EQ(Prim(*me, SnapNode(0, 3, 0), 0), 1000 + kErrNoStackObject);
  EXPECT_EQ(Prim(*me, SnapNode(0, 3, 0), stack->GetId()), 1027) << "slot number = length 0";
  EXPECT_EQ(Prim(*me, SnapNode(0, 4, 0), stack->GetId()), 1027) << "the shared list is empty";
  // In mode 0 the slot word is not a slot but the index of a parameter, and parameter 4 does not
  // exist.
  EXPECT_EQ(Prim(*me, SnapNode(4, 0, 0), stack->GetId()), 1000 + kErrStackNumberOutOfRange);
  RoutingSlot slot;
  // The routing slot points at containment slot 0, which this object lacks. Finding the routing
  // slot and then failing on its target gives 1032, distinct from the 1027 of a missing routing
  // slot.
  slot.target = 0;
  stack->RoutingSlots().push_back(slot);
  EXPECT_EQ(Prim(*me, SnapNode(0, 3, 0), stack->GetId()), 1032) << "no containment slot 0";
  EXPECT_EQ(Prim(*me, SnapNode(1, 3, 0), stack->GetId()), 1027);
  // Parameter 0 holds 1, and slot 1 is past the list of one. Had the word 0 been taken as the
  // slot, the answer would be 1032 as above.
  EXPECT_EQ(Prim(*me, SnapNode(0, 0, 0), stack->GetId(), 1), 1027) << "mode 0 reads the slot from parameter 0";
}

TEST_F(PlacementPrimitivesTest, SnapToARoutingSlotInTheWorld) {
  SnapPerson* me = Ground<SnapPerson>();
  // Three tiles from the goal in y and four in x, so swapped offsets could not pass unnoticed.
  me->Place(At(9, 9), 1, nullptr, 0);
  cXObject* stack = Ground();
  stack->Place(At(5, 5), 1, nullptr, 0);
  stack->SetData(kDataDirection, 2);
  RoutingSlot slot;
  slot.x = 0;
  slot.y = -16;  // one tile along -x at facing 0: along +y at facing 2
  slot.flags = 0x1000 | 0x10;  // face the object's side 4 (high x at facing 0), turned with it: high y, 2
  stack->RoutingSlots().push_back(slot);
  me->SetData(kDataDirection, 1);
  EXPECT_EQ(Prim(*me, SnapNode(0, 3, 1), stack->GetId()), 1) << cXObject::PlaceFailureCode();
  EXPECT_EQ(me->GetPosition(), At(5, 6));
  EXPECT_EQ(me->GetData(kDataDirection), 2);
  // Offsets are the old place minus the new one, in fine units: (9 - 6) * 16 = 48 for y, (9 - 5) *
  // 16 = 64 for x, and 1 - 2 = -1 for the facing.
  EXPECT_FLOAT_EQ(me->offsets[0], 48.0f) << "y moved";
  EXPECT_FLOAT_EQ(me->offsets[1], 64.0f) << "x moved";
  EXPECT_FLOAT_EQ(me->offsets[2], -1.0f) << "facing";
  EXPECT_FLOAT_EQ(me->marks[0], -999.0f);
  EXPECT_EQ(me->GetData(kDataSnapResult), 0);
}

TEST_F(PlacementPrimitivesTest, SnapFailuresAndWhatTheyLeave) {
  SnapPerson* me = Ground<SnapPerson>();
  me->Place(At(3, 5), 1, nullptr, 0);
  cXObject* stack = Ground();
  stack->Place(At(1, 5), 1, nullptr, 0);
  stack->SetData(kDataDirection, 0);  // its front is tile x 0: the outer ring
  // A value no snap writes in this test, so the 2 read below must have been stored by the failed
  // snap itself.
  me->SetData(kDataSnapResult, 9);
  // Mode 2 uses no routing slot: it aims for the tile in front of the stack object.
  EXPECT_EQ(Prim(*me, SnapNode(0, 2, 0), stack->GetId()), 0);
  EXPECT_EQ(me->GetData(kDataSnapResult), 2);
  EXPECT_EQ(me->GetData(kDataSnapInTheWay), 0);
  EXPECT_EQ(me->GetPosition(), At(3, 5));

  // Another room: fails with 52 = 0.
  stack->SetData(kDataDirection, 4);  // front (2, 5)
  world.rooms[Key(TileLocation::At(2, 5, 1))] = 7;
  EXPECT_EQ(Prim(*me, SnapNode(0, 2, 0), stack->GetId()), 0);
  EXPECT_EQ(me->GetData(kDataSnapResult), 0);
  // The room has to match again, or the cases below would fail for it before the person in the way
  // mattered.
  world.rooms.clear();

  // A person in the way, asked to move.
  SnapPerson* blocker = Ground<SnapPerson>();
  blocker->Place(At(2, 5), 1, nullptr, 0);
  // Option 2 asks the person in the way to step aside. Even when it agrees the snap returns false,
  // since the tile is still taken; result 1 tells the tree that trying again is worthwhile.
  EXPECT_EQ(Prim(*me, SnapNode(0, 2, 2), stack->GetId()), 0);
  EXPECT_EQ(blocker->asked, 1);
  EXPECT_EQ(me->GetData(kDataSnapResult), 1);
  EXPECT_EQ(me->GetData(kDataSnapInTheWay), blocker->GetId());
  blocker->willMove = false;
  EXPECT_EQ(Prim(*me, SnapNode(0, 2, 2), stack->GetId()), 0);
  EXPECT_EQ(me->GetData(kDataSnapResult), 0) << "it would not move";
  // The blocker is named even when it refuses, so a tree can tell who stopped it although the
  // result is 0.
  EXPECT_EQ(me->GetData(kDataSnapInTheWay), blocker->GetId());
  EXPECT_EQ(Prim(*me, SnapNode(0, 2, 0), stack->GetId()), 0);
  EXPECT_EQ(blocker->asked, 2) << "not asked without the option";

  // Gone: the snap succeeds with my facing.
  blocker->RemoveFromWorld();
  // Mode 2 leaves the facing alone, and 6 differs from the stack object's 4, so a copied facing
  // would be noticed.
  me->SetData(kDataDirection, 6);
  EXPECT_EQ(Prim(*me, SnapNode(0, 2, 0), stack->GetId()), 1);
  EXPECT_EQ(me->GetPosition(), At(2, 5));
  EXPECT_EQ(me->GetData(kDataDirection), 6);
}

}  // namespace
