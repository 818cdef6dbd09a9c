// Interaction lists and autonomy: availability of entries, the menu and
// autonomous lists, the choice among scored candidates, and its log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "PersonFixture.h"
#include "simulation/people/InteractionList.h"
#include "simulation/people/LogFileName.h"
#include "support/ScratchDir.h"

namespace tova_test {
namespace {

// With the straight curves of a person without curve tables, an offer of
// hunger base b scores b / 9000 above the current mood.
int16_t BaseFor(float score) { return static_cast<int16_t>(score * 9000.0f + 0.5f); }

// Each test starts with a fresh person p and reaches the interaction code in one of three ways:
// MenuNames builds a whole list, Choose runs the scored decision, or the test calls
// InteractionList and the logging methods directly. Tests change host settings, person words and
// object tables between calls, and expect the next call to see the new values.
class Autonomy : public PersonFixture {
 protected:
  void SetUp() override {
    PersonFixture::SetUp();
    p = MakePerson();
  }
  // Constructs a new InteractionList on each call, so changes to flags or tables since the last
  // call take effect. Names come back in list order, and the tests compare that order as well as
  // the contents.
  std::vector<std::string> MenuNames(cXPerson& actor, cXObject& o, bool autonomous = false) {
    InteractionList list(actor, &o, autonomous);
    std::vector<QueuedAction> actions;
    list.BuildList(actions);
    std::vector<std::string> names;
    for (QueuedAction& a : actions) names.push_back(a.GetName(module));
    return names;
  }
  // Runs the choice; the chosen object id (0 for none) and the key.
  std::pair<int16_t, int16_t> Choose(cXPerson& actor) {
    TreeStackFrame frame;
    // Writing -1 first keeps a key from an earlier choice from passing as the result of this one.
    // A failed choice returns {0, -1} without reading the word, so callers test first against 0.
    actor.SetData(kDataChosenInteraction, -1);
    if (!actor.FindBestInteraction(frame)) return {0, -1};
    return {frame.stackObject, actor.GetData(kDataChosenInteraction)};
  }
  cXPerson* p = nullptr;
};

// Each row changes a few conditions around one entry. The rows show entry flag 0x1 admitting
// visitors, 0x10 shutting out children and 0x40 shutting out adults. In demo mode a child needs
// 0x20, which outweighs 0x10: the row with 0x30 is available. allowInUse opens an object in use to
// the menu list but not to the autonomous one.
TEST_F(Autonomy, AvailabilityOfOneEntry) {
  struct Case {
    const char* what;
    int32_t entryFlags;
    int16_t objectFlags;
    int16_t useCount;
    bool visitor;
    int16_t age;
    bool demo, allowInUse, autonomous;
    bool available;
  } cases[] = {
      {"plain", 0, 0, 0, false, 30, false, false, false, true},
      {"in use, menu", 0, kFlagInUse, 0, false, 30, false, false, false, false},
      {"in use, menu, allowed", 0, kFlagInUse, 0, false, 30, false, true, false, true},
      {"in use, autonomous, allowed", 0, kFlagInUse, 0, false, 30, false, true, true, false},
      {"not offered", 0, 0x200, 0, false, 30, false, true, false, false},
      {"busy, menu", 0, 0, 1, false, 30, false, false, false, true},
      {"busy, autonomous", 0, 0, 1, false, 30, false, false, true, false},
      {"visitor", 0, 0, 0, true, 30, false, false, false, false},
      {"visitor may", 0x1, 0, 0, true, 30, false, false, false, true},
      {"child", 0, 0, 0, false, 8, false, false, false, true},
      {"not for children", 0x10, 0, 0, false, 8, false, false, false, false},
      {"demo child, unflagged", 0, 0, 0, false, 8, true, false, false, false},
      {"demo child, flagged", 0x30, 0, 0, false, 8, true, false, false, true},
      {"not for adults", 0x40, 0, 0, false, 18, false, false, false, false},
      {"age 0 is no child", 0x10, 0, 0, false, 0, false, false, false, true},
  };
  for (const Case& c : cases) {
    cXObject* o = MakeThing({Interaction(1, "Use", c.entryFlags)});
    // The person and the host are shared by all rows, so every condition is written each time,
    // defaults included. A value left out here would carry over from the row before.
    o->SetData(kDataFlags, c.objectFlags);
    o->SetData(kDataUseCount, c.useCount);
    p->SetWord(kPersonVisitor, c.visitor ? 1 : 0);
    p->SetWord(kPersonAge, c.age);
    host.demo = c.demo;
    host.allowInUse = c.allowInUse;
    InteractionList list(*p, o, c.autonomous);
    QueuedAction a = ActionOn(*p, *o, 1, 50);
    const uint32_t flags = list.AddEntry(a);
    // The evaluated bit is expected for refused entries too; only the available bit tells the
    // answer. An entry missing from the table, as key 7 below, gives plain 0 without the evaluated
    // bit.
    EXPECT_TRUE(flags & kActionEvaluated) << c.what;
    EXPECT_EQ((flags & kActionAvailable) != 0, c.available) << c.what;
    // AddEntry both returns the flags and stores them in the action passed to it, and the two must
    // agree.
    EXPECT_EQ(a.flags, flags) << c.what;
  }
  cXObject* o = MakeThing({Interaction(1, "Use")});
  InteractionList list(*p, o, false);
  QueuedAction gone = ActionOn(*p, *o, 7, 50);
  EXPECT_EQ(list.AddEntry(gone), 0u) << "an entry no longer in the table";
}

// The two actions on entry 1 differ only in their parameters, so the different answers come from
// the check tree, which is handed those parameters.
TEST_F(Autonomy, CheckTreesDecideAndTheTemporaryWordsComeBack) {
  cXObject* o = MakeThing({Interaction(1, "Use", 0, 0, 4104)});
  p->Temps()[0] = 11;
  p->Temps()[7] = -3;
  {
    // The list lives in its own block because its end is what brings the temporary words back.
    // Temp 0 is set to 99 after the checks, and must read 11 again once the list is destroyed,
    // with -3 still in temp 7.
    InteractionList list(*p, o, false);
    QueuedAction yes = ActionOn(*p, *o, 1, 50);
    yes.SetParameters(1, 0, 0, 0);
    QueuedAction no = ActionOn(*p, *o, 1, 50);
    EXPECT_TRUE(list.AddEntry(yes) & kActionAvailable);
    EXPECT_FALSE(list.AddEntry(no) & kActionAvailable);
    p->Temps()[0] = 99;  // what a check tree may leave behind
  }
  EXPECT_EQ(p->Temps()[0], 11);
  EXPECT_EQ(p->Temps()[7], -3);
  // With every menu shown, the same action that the check tree refused above becomes available.
  host.allMenus = true;
  InteractionList list(*p, o, false);
  QueuedAction no = ActionOn(*p, *o, 1, 50);
  EXPECT_TRUE(list.AddEntry(no) & kActionAvailable) << "all menus";
}

// A check tree reads the advertisements of the entry being weighed (word 1,
// the base, of hunger) and may change them (word 2, the amount): the score
// is taken from what it left.
TEST_F(Autonomy, CheckTreesReadAndChangeTheWeighedEntrysAdvertisements) {
  // Node n0 tests the base of the weighed entry: 500 for Eat goes on to n1, 0 for Starve ends the
  // tree with false. n1 then stores 77 in word 2 and n2 stores 3 in word 0, which the test reads
  // back as range and modifier.
  Trees("tree 4105 \"Hungry offer?\"\n params 4\nn0: " +
        Expr(kOwnerMotiveTableWord1, kMotiveHunger, 0, kOwnerLiteral, 0) + " -> n1 false\nn1: " +
        Expr(kOwnerMotiveTableWord2, kMotiveHunger, 5, kOwnerLiteral, 77) + " -> n2 n2\nn2: " +
        Expr(kOwnerMotiveTableWord0, kMotiveHunger, 5, kOwnerLiteral, 3) + " -> true true\nend\n");
  cXObject* o = MakeThing({Interaction(1, "Eat", 0, 500, 4105), Interaction(2, "Starve", 0, 0, 4105)});
  InteractionList list(*p, o, false);
  QueuedAction eat = ActionOn(*p, *o, 1, 50), starve = ActionOn(*p, *o, 2, 50);
  TreeTableEntry scored;
  // The second argument receives the entry as the check tree left it, so the changed advertisement
  // can be examined apart from the table.
  EXPECT_TRUE(list.AddEntry(eat, &scored) & kActionAvailable);
  EXPECT_EQ(scored.motives[kMotiveHunger].base, 500);
  EXPECT_EQ(scored.motives[kMotiveHunger].range, 77) << "the amount the tree set";
  EXPECT_EQ(scored.motives[kMotiveHunger].modifier, 3);
  EXPECT_FALSE(list.AddEntry(starve) & kActionAvailable) << "no hunger offered";
  TreeTableData* table = host.GetTreeTable(*o);
  ASSERT_NE(table, nullptr);
  // The tree works on a copy. If it wrote to the table, one evaluation would alter the offers seen
  // by later evaluations of the same object.
  EXPECT_EQ(table->FindByNumber(1)->motives[kMotiveHunger].range, 0) << "the table's own entry is untouched";
}

TEST_F(Autonomy, MenuAndAutonomousLists) {
  cXObject* o = MakeThing({Interaction(1, "Sit"), Interaction(2, "Stand", 0x80), Interaction(3, "Kick"),
                           Interaction(4, "Hidden", 0x200)});
  // entries[2] is Kick. Its mark of 60 lies just above the autonomy level of 59 set below, so the
  // autonomous list drops it, while the menu list ignores the mark.
  host.tables[o->GetId()].entries[2].tuningMark = 60;
  EXPECT_EQ(MenuNames(*p, *o), (std::vector<std::string>{"Sit", "Kick", "Hidden"}))
      << "a starred entry is pushed by trees, never offered to the player";
  p->SetWord(kPersonAutonomyLevel, 59);
  EXPECT_EQ(MenuNames(*p, *o, true), (std::vector<std::string>{"Hidden", "Sit"}))
      << "last to first, no starred entry, none above the person's autonomy level";
  host.allMenus = true;
  // The every-menu option leaves the autonomous list empty, so a person cannot pick up entries
  // that were opened for the developers.
  EXPECT_TRUE(MenuNames(*p, *o, true).empty());
  EXPECT_EQ(MenuNames(*p, *o), (std::vector<std::string>{"Sit", "*Stand", "Kick", "Hidden"}))
      << "the developers' every-menu option shows the starred entry too";
}

TEST_F(Autonomy, AChildInDemoModeIsOfferedOnlyDemoEntries) {
  // Cook carries both child flags. In demo mode 0x20 puts it in the child's menu despite 0x10, but
  // not in the autonomous list; outside demo mode 0x10 removes it from the menu again. Read, with
  // neither flag, behaves the opposite way in the menu.
  cXObject* o = MakeThing({Interaction(1, "Play", 0x20), Interaction(2, "Read"), Interaction(3, "Cook", 0x10 | 0x20)});
  p->SetWord(kPersonAge, 7);
  host.demo = true;
  EXPECT_EQ(MenuNames(*p, *o), (std::vector<std::string>{"Play", "Cook"}));
  EXPECT_EQ(MenuNames(*p, *o, true), (std::vector<std::string>{"Play"}));
  host.demo = false;
  EXPECT_EQ(MenuNames(*p, *o), (std::vector<std::string>{"Play", "Read"}));
}

// A person whose opcode 250 is the add-menu primitive: it adds "Own <p0>"
// with the frame's parameters to the list being built.
class AddingPerson : public cXPerson {
 public:
  using cXPerson::cXPerson;
  // Handles opcode 250 alone and hands every other node to the base class, so ordinary trees still
  // run. It returns true whether or not the entry was accepted; the outcome is kept in added.
  int32_t RunPrimitive(TreeStackFrame& frame, TreeNode node) override {
    if (node.Opcode() != 250) return cXPerson::RunPrimitive(frame, node);
    added = InteractionList::AddInteractionToCurrentList("Own " + std::to_string(frame.Params()[0]), frame.Params());
    return kPrimTrue;
  }
  bool added = false;
};

TEST_F(Autonomy, ACheckTreeMayOfferEntriesOfItsOwn) {
  Trees("tree 4105 \"Adds\"\n params 4\nn0: 250 -> true true\nend\n");
  cXObject* o = MakeThing({Interaction(1, "Use", 0, 0, 4105), Interaction(2, "Plain")});
  AddingPerson* q = MakePerson<AddingPerson>();
  const int16_t params[4] = {5, 6, 7, 8};
  // Adding needs a list that is being built at that moment. Outside one the call returns false and
  // adds nothing.
  EXPECT_FALSE(InteractionList::AddInteractionToCurrentList("Out of a list", params));
  EXPECT_FALSE(InteractionList::IsBuildingInteractionList());
  InteractionList list(*q, o, false);
  std::vector<QueuedAction> out;
  // The parameters 3 and 4 go from the action to the check tree's frame, and from there into the
  // added entry: the name becomes "Own 3" and params[1] is 4.
  QueuedAction a = ActionOn(*q, *o, 1, 50);
  a.SetParameters(3, 4, 0, 0);
  list.Offer(a, out);
  EXPECT_TRUE(q->added);
  ASSERT_EQ(out.size(), 1u) << "the check tree's entry stands in for the evaluated one";
  EXPECT_EQ(out[0].name, "Own 3");
  EXPECT_EQ(out[0].params[1], 4);
  // Including kActionHasReason in the mask makes the comparison also require that this bit is
  // clear.
  EXPECT_EQ(out[0].flags & (kActionEvaluated | kActionAvailable | kActionHasReason), kActionEvaluated | kActionAvailable);
  // Entry 2 has no check tree that adds anything, so the offered action itself is appended after
  // the earlier one.
  list.Offer(ActionOn(*q, *o, 2, 50), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].GetName(module), "Plain");
  // The list object still exists here, so the building state covers the work of Offer and not the
  // lifetime of the list.
  EXPECT_FALSE(InteractionList::IsBuildingInteractionList());
}

TEST_F(Autonomy, PeopleRunningAJoinableInteractionInviteOthers) {
  // Flag 0x2 makes Watch joinable, and its link of 2 names the entry a joining person gets. The
  // name and key expected below are therefore those of "Watch more", not of the running "Watch".
  cXObject* sofa = MakeThing({Interaction(1, "Watch", 0x2), Interaction(2, "Watch more")});
  host.tables[sofa->GetId()].entries[0].link = 2;
  cXPerson* other = MakePerson();
  // The other person's own table is emptied, so whatever appears in its list must come from the
  // action it is running.
  host.tables[other->GetId()].entries = {};
  other->SetCurrentAction(ActionOn(*other, *sofa, 1, 50));
  const std::vector<std::string> names = MenuNames(*p, *other, true);
  ASSERT_EQ(names, (std::vector<std::string>{"Watch more"}));
  QueuedAction joined = QueuedAction::FromPersonAction(*p, *other);
  EXPECT_EQ(joined.kind, kActionJoined);
  EXPECT_EQ(joined.actor, p->GetId());
  // 50 is the priority of the action being joined.
  EXPECT_EQ(joined.priority, 50);
  EXPECT_EQ(joined.entryKey, 2);
  // A follow-on entry that is not there: no target, named "???".
  host.tables[sofa->GetId()].entries[0].link = 9;
  // The link of 9 matches no entry on the sofa. The caller still gets an action back, and has to
  // ask HasTarget before using it.
  QueuedAction lost = QueuedAction::FromPersonAction(*p, *other);
  EXPECT_FALSE(lost.HasTarget());
  EXPECT_EQ(lost.name, "???");
}

TEST_F(Autonomy, VisitorsAndNoRandomEntriesTakeTheBest) {
  cXObject* a = MakeThing({Interaction(1, "A", 0x1, BaseFor(0.3f))});
  cXObject* b = MakeThing({Interaction(2, "B", 0x1, BaseFor(0.5f)), Interaction(3, "C", 0x1, BaseFor(0.4f))});
  p->SetWord(kPersonVisitor, 1);
  // Several seeds are tried because a single one could land on the best candidate by chance.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SetRandomSeed(seed);
    EXPECT_EQ(Choose(*p), (std::pair<int16_t, int16_t>{b->GetId(), 2}));
  }
  ASSERT_EQ(p->Candidates().size(), 3u);
  // Candidates are kept from best to worst: B at 0.5, C at 0.4, then A at 0.3, so index 2 belongs
  // to object a.
  EXPECT_EQ(p->Candidates()[2].object, a->GetId());
  p->SetWord(kPersonVisitor, 0);
  // Flag 0x100 is put on B, the top candidate, and the person is a resident again. A draw among
  // the three would now be expected, but the flag makes the best one win for every seed.
  host.tables[b->GetId()].entries[0].flags |= 0x100;
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SetRandomSeed(seed);
    EXPECT_EQ(Choose(*p), (std::pair<int16_t, int16_t>{b->GetId(), 2})) << "no-random entry";
  }
}

TEST_F(Autonomy, AResidentChoosesUniformlyAmongTheBest) {
  MakeThing({Interaction(1, "A", 0, BaseFor(0.3f))});
  MakeThing({Interaction(2, "B", 0, BaseFor(0.5f))});
  MakeThing({Interaction(3, "C", 0, BaseFor(0.4f))});
  std::map<int16_t, int> seen;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SetRandomSeed(seed);
    // Draws the number the choice is about to use, then sets the seed back so that Choose sees the
    // same sequence. This relies on the choice taking its pick from the first draw after seeding;
    // another draw before it would shift the results.
    const int32_t expected = static_cast<int32_t>(NextRandom() % 3);
    SetRandomSeed(seed);
    const auto [object, key] = Choose(*p);
    ASSERT_NE(object, 0);
    // The keys are listed by falling score, 0.5, 0.4 and 0.3, so a remainder of 0 stands for key
    // 2, 1 for key 3 and 2 for key 1.
    EXPECT_EQ(key, std::vector<int16_t>({2, 3, 1})[static_cast<size_t>(expected)]) << seed;
    ++seen[key];
  }
  // Over the 60 seeds each of the three candidates must have been picked at least once.
  EXPECT_EQ(seen.size(), 3u);
  // A selection count of 0 still chooses among one.
  AutonomyConstantsClient::Instance().randomSelectionCount = 0;
  // With the count treated as one, only the best candidate, key 2, can be drawn.
  EXPECT_EQ(Choose(*p).second, 2);
}

TEST_F(Autonomy, ScoresBelowTheLeastAndSeatedPeopleChooseNothing) {
  MakeThing({Interaction(1, "A", 0x1, BaseFor(0.19f))});
  EXPECT_EQ(Choose(*p).first, 0) << "0.19 is below a resident's least score";
  // A choice that finds nothing also clears its record: the result is false and the candidate list
  // is empty, rather than left from an earlier decision.
  EXPECT_FALSE(p->DecisionResult());
  EXPECT_TRUE(p->Candidates().empty());
  p->SetWord(kPersonVisitor, 1);
  EXPECT_NE(Choose(*p).first, 0);
  // The person is still a visitor here, so the same offer of 0.19 that was just accepted is
  // refused through the posture alone. The offer of 0.21 added below passes, which places the
  // seated limit between the two.
  p->SetWord(kPersonPosture, 1);
  EXPECT_EQ(Choose(*p).first, 0) << "seated: 0.19 does not make it get up";
  MakeThing({Interaction(2, "B", 0x1, BaseFor(0.21f))});
  EXPECT_EQ(Choose(*p).second, 2);
}

TEST_F(Autonomy, FreeWillOffStopsResidentsOnly) {
  MakeThing({Interaction(1, "A", 0x1, BaseFor(0.5f))});
  // The resident has an offer of 0.5, well above the least score, so only the setting can account
  // for the empty choice.
  host.freeWill = false;
  EXPECT_EQ(Choose(*p).first, 0);
  p->SetWord(kPersonVisitor, 1);
  EXPECT_NE(Choose(*p).first, 0);
}

// Every offer scores 0.5 and would win by itself. Each is shut out for a different reason: a use
// count, the in-use flag, a cleared scheduler bit, and being the choosing person. If one check
// failed, its object would be chosen and the id would not be 0.
TEST_F(Autonomy, ObjectsInUseBusyOrNotOfferingAreSkipped) {
  cXObject* a = MakeThing({Interaction(1, "A", 0, BaseFor(0.5f))});
  a->SetData(kDataUseCount, 1);
  cXObject* b = MakeThing({Interaction(2, "B", 0, BaseFor(0.5f))});
  b->SetData(kDataFlags, kFlagInUse);
  cXObject* c = MakeThing({Interaction(3, "C", 0, BaseFor(0.5f))});
  module.SetStateBits(c->GetId(), kSchedOffersInteractions, false);
  host.tables[p->GetId()].entries = {Interaction(4, "Self", 0, BaseFor(0.5f))};
  // Setting the bit on the person makes it an object that offers interactions, so it is passed
  // over for being the chooser and not for lacking the bit.
  module.SetStateBits(p->GetId(), kSchedOffersInteractions, true);
  EXPECT_EQ(Choose(*p).first, 0);
}

TEST_F(Autonomy, DistanceAndAttenuationLowerTheScore) {
  cXObject* o = MakeThing({Interaction(1, "A", 0, BaseFor(0.5f))});
  host.tables[o->GetId()].entries[0].attenuationCode = 4;  // high: 0.1
  p->SetPosition(FinePoint{0, 0});
  // The offsets are 48 and 64 units at 16 to a tile, so the distance is 80 units, or 5 tiles.
  o->SetPosition(FinePoint{16 * 3, 16 * 4});  // five tiles away
  ASSERT_NE(Choose(*p).first, 0);
  ASSERT_EQ(p->Candidates().size(), 1u);
  EXPECT_FLOAT_EQ(p->Candidates()[0].distance, 5);
  EXPECT_FLOAT_EQ(p->Candidates()[0].attenuation, 0.1f);
  // The score is divided by 1 + distance * attenuation: 1 + 5 * 0.1 = 1.5, which turns 0.5 into
  // about 0.333.
  EXPECT_NEAR(p->Candidates()[0].score, 0.5f / 1.5f, 1e-4);
  // A negative attenuation from the data counts as none.
  host.tables[o->GetId()].entries[0].attenuationCode = 0;
  host.tables[o->GetId()].entries[0].customAttenuation = -0.2f;
  ASSERT_NE(Choose(*p).first, 0);
  // Used as it stands, -0.2 at five tiles would make the divisor 1 + 5 * -0.2 = 0. Counted as 0 it
  // leaves the divisor at 1 and the score at 0.5.
  EXPECT_FLOAT_EQ(p->Candidates()[0].attenuation, 0);
  EXPECT_NEAR(p->Candidates()[0].score, 0.5f, 1e-4);
}

TEST_F(Autonomy, TreesChooseThroughOpcodeThree) {
  // The tree's only node passes the outcome of the primitive on as the result of the tree, so
  // RunTree reports whether a choice was made. The chosen key is read from the person's data word
  // afterwards.
  Trees("tree 4107 \"Choose\"\n params 4\nn0: 3 -> true false\nend\n");
  cXObject* o = MakeThing({Interaction(5, "A", 0x1, BaseFor(0.5f))});
  host.freeWill = false;
  EXPECT_FALSE(p->RunTree(behavior(), 0, 4107, nullptr)) << "a resident without free will";
  p->SetWord(kPersonVisitor, 1);
  EXPECT_TRUE(p->RunTree(behavior(), 0, 4107, nullptr));
  EXPECT_EQ(p->GetData(kDataChosenInteraction), 5);
  EXPECT_EQ(p->Candidates().front().object, o->GetId());
}

TEST_F(Autonomy, TheScoredInteractionsFile) {
  ScratchDir dir;
  const std::filesystem::path kept = std::filesystem::current_path();
  // The log is written to the current directory under a bare name, so the test moves into a
  // scratch directory first.
  std::filesystem::current_path(dir.Path());
  cXObject* a = MakeThing({Interaction(1, "A", 0x1, BaseFor(0.3f))});
  cXObject* b = MakeThing({Interaction(2, "B", 0x1, BaseFor(0.5f))});
  p->SetWord(kPersonVisitor, 1);
  host.tick = 4321;
  ASSERT_NE(Choose(*p).first, 0);
  EXPECT_TRUE(p->LogScoredInteractions());
  module.RemoveObject(a->GetId());
  // The id is padded to three digits, so id 12 gives Bella012. The prefix chosen here covers ids
  // of one or two digits.
  const std::string name = "Bella" + std::string(p->GetId() < 10 ? "00" : "0") + std::to_string(p->GetId()) +
                           "_ScoredInteractions.txt";
  const std::string first = ReadBytes(dir / name);
  EXPECT_TRUE(p->LogScoredInteractions()) << "written anew";
  const std::string text = ReadBytes(dir / name);
  std::filesystem::current_path(kept);

  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Seven heading lines and one line for each of the two candidates. The exact count also shows
  // that the second log replaced the first instead of being appended to it.
  ASSERT_EQ(lines.size(), 9u) << text;
  EXPECT_EQ(lines[0], "Scored Interactions");
  EXPECT_EQ(lines[1], "Name\tBella");
  EXPECT_EQ(lines[2], "ID\t" + std::to_string(p->GetId()));
  // A new person starts rested and a little hungry: energy 70 and hunger
  // -40 over the nine straight curves.
  EXPECT_EQ(lines[3], "Base Happy\t3.333333");
  EXPECT_EQ(lines[4], "Ticks\t4321");
  EXPECT_EQ(lines[5], "Result\tsucceeded");
  EXPECT_EQ(lines[6], "Number\tObject Name\tTree Name\tScore\tRaw Score\tTreeTab index\tObject ID\tDistance\tAttenuation");
  char expected[256];
  const ScoredCandidate& best = p->Candidates()[0];
  std::snprintf(expected, sizeof expected, "0\tThing\tUse\t%.10f\t%.10f\t2\t%d\t%.10f\t%.10f", double{best.score},
                double{best.rawScore}, b->GetId(), double{best.distance}, double{best.attenuation});
  EXPECT_EQ(lines[7], expected);
  const ScoredCandidate& gone = p->Candidates()[1];
  // Only the names are looked up when the log is written. Scores, distance, attenuation and the
  // object id come from the stored candidate, so they survive the removal.
  std::snprintf(expected, sizeof expected, "1\tNULL\t???\t%.10f\t%.10f\t1\t%d\t%.10f\t%.10f", double{gone.score},
                double{gone.rawScore}, gone.object, double{gone.distance}, double{gone.attenuation});
  EXPECT_EQ(lines[8], expected);
  EXPECT_NE(first, text);
}

// With no offers the decision fails, yet the log is still written and reports success for the
// writing itself. The second half tries the same in a directory without write permission.
TEST_F(Autonomy, AFailedDecisionIsLoggedWithAnEmptyList) {
  ScratchDir dir;
  const std::filesystem::path kept = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  EXPECT_EQ(Choose(*p).first, 0);
  EXPECT_TRUE(p->LogScoredInteractions());
  std::filesystem::create_directory(dir / "blocked");
  std::filesystem::current_path(dir / "blocked");
  std::filesystem::permissions(dir / "blocked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Creating a file is the real test of write access, since permission bits do not bind a
  // superuser. The failure checks at the end run only if this attempt failed.
  const bool writable = std::filesystem::exists(dir / "blocked" / "probe") ||
                        std::ofstream(dir / "blocked" / "probe").good();
  const bool written = p->LogScoredInteractions();
  std::filesystem::current_path(kept);
  // Deleting the contents of a directory needs write permission on it, so the rights are given
  // back once the attempt is over.
  std::filesystem::permissions(dir / "blocked", std::filesystem::perms::owner_all);
  // This reads the first log, written in the scratch directory itself. The name assumes an id of
  // one digit.
  const std::string text = ReadBytes(dir / ("Bella00" + std::to_string(p->GetId()) + "_ScoredInteractions.txt"));
  EXPECT_NE(text.find("Result\tfailed\nNumber\t"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  // The seven newlines are those of the heading lines, the last being the column titles, with no
  // candidate line after them.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
  if (!writable) {  // a superuser writes anywhere
    EXPECT_FALSE(written);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().find("Could not open file \"Bella00"), std::string::npos);
  }
}

// Each slash, backslash or control character becomes one underscore, so the length stays the same.
// Dots are kept inside a longer name, as in ".._etc_x", but a name that is just ".." is replaced
// whole, because it would mean the parent directory.
TEST(LogFileName, SeparatorsAndControlCharactersAreReplaced) {
  EXPECT_EQ(SafeLogName("Bella"), "Bella");
  EXPECT_EQ(SafeLogName("../etc/x"), ".._etc_x");
  EXPECT_EQ(SafeLogName("a\\b\nc\x7f"), "a_b_c_");
  EXPECT_EQ(SafeLogName(".."), "__");
  EXPECT_EQ(SafeLogName(""), "");
}

}  // namespace
}  // namespace tova_test
