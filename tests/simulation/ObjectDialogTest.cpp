// Object dialog records: texts with their defaults and marks, pictures by
// source, and how the record is shown and answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameServiceFakes.h"
#include "PrimitiveFixture.h"
#include "gamedata/ResFileSource.h"
#include "resfile/MemResFile.h"
#include "resfile/StringSet.h"
#include "simulation/ObjectDialog.h"
#include "simulation/cSimulator.h"

using namespace tova;
using namespace tova_test;

namespace {

// Runs a Dialog primitive from a small tree and inspects what reaches the fake shell. A tick files
// the request with the module, ProcessDeletions opens it in the shell, and the record in
// PendingDialogs keeps the state that a later tick of the asker reads.
class ObjectDialogs : public PrimitiveFixture {
 protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    for (const char* s : {"OK", "Cancel", "Yes", "No", "Baby"}) buttons.SetString(buttons.GetCount() + 1, s);
    ObjectDialog::SetButtonStrings(&buttons);
  }
  void TearDown() override {
    module.Clear();
    ObjectDialog::SetButtonStrings(nullptr);
  }
  // An object whose main tree asks once, shown at once; the window as it
  // was run.
  FakeObjectDialog& Ask(const std::string& bytes, int16_t stackObject = 0) {
    // Of the eight operand bytes, counted from 0, byte 1 is the picture number, bytes 2, 3 and 4
    // choose the message and the first two button texts, byte 5 is the kind, byte 6 the title and
    // byte 7 holds flags. A text number of 0 asks for the default.
    Trees("tree 4096 \"Main\"\n params 4\nn0: Dialog" + bytes + " -> true false\nend\n");
    cXObject* me = Run();
    me->CurrentFrame()->stackObject = stackObject;
    me->Tick();
    module.ProcessDeletions(false);
    EXPECT_EQ(shell.shown.size(), 1u);
    return shell.shown.back();
  }
  StringSet buttons;
  FakeDialogShell shell;
};

// Kind 1 is the yes or no question. Enter (13) gives the first result, 2, while Escape (27) and
// the timeout of 40000 ms both give 3, the No button.
TEST_F(ObjectDialogs, EmptyChoiceShowsMissingStringAndTheDefaultButtons) {
  FakeObjectDialog& w = Ask(Bytes({0, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(w.title, "*Thing") << "the catalogue name";
  EXPECT_EQ(w.message, "Missing string!!!");
  EXPECT_EQ(w.buttons, (std::vector<std::pair<std::string, int32_t>>{{"Yes", 2}, {"No", 3}}));
  EXPECT_EQ(w.keys, (std::map<int32_t, int32_t>{{13, 2}, {27, 3}}));
  EXPECT_EQ(w.timeout, (std::pair<int32_t, int32_t>{3, 40000}));
  EXPECT_EQ(shell.runs, std::vector<std::string>{"modal"});
}

TEST_F(ObjectDialogs, ButtonDefaultsByKind) {
  struct Case {
    int kind;
    std::vector<std::pair<std::string, int32_t>> buttons;
    int32_t escape;
  } cases[] = {
      {0, {{"OK", 2}}, 2},
      {2, {{"Yes", 2}, {"No", 3}, {"Cancel", 4}}, 4},
      {3, {{"OK", 2}}, 2},
      {4, {{"OK", 2}}, 2},
  };
  for (const Case& c : cases) {
    // Ask expects exactly one window in the list, so the one from the previous kind has to go
    // first.
    shell.shown.clear();
    FakeObjectDialog& w = Ask(Bytes({0, 0, 0, 0, 0, c.kind, 0, 0}));
    EXPECT_EQ(w.buttons, c.buttons) << "kind " << c.kind;
    EXPECT_EQ(w.keys[27], c.escape);
    EXPECT_EQ(w.keys.count(32), c.kind == 2 ? 0u : 1u) << "space only with the first button alone";
    EXPECT_EQ(w.timeout.has_value(), c.kind != 4) << "tutorial pages wait";
    EXPECT_EQ(w.entryDefault, c.kind == 3 ? "Hello world" : "");
    EXPECT_EQ(w.entryLength, c.kind == 3 ? 999 : 0);
  }
}

TEST_F(ObjectDialogs, TextsComeFromTable301WithTokens) {
  // Text numbers count from 1 in this list: message 1, buttons 2 and 3, title 4. The token $Me is
  // replaced by the asker's name, Thing.
  own.SetStrings(301, {"Say $Me", "Sure", "Never", "Title"});
  FakeObjectDialog& w = Ask(Bytes({0, 0, 1, 2, 3, 1, 4, 0}));
  EXPECT_EQ(w.title, "Title");
  EXPECT_EQ(w.message, "Say Thing");
  EXPECT_EQ(w.buttons, (std::vector<std::pair<std::string, int32_t>>{{"Sure", 2}, {"Never", 3}}));
}

TEST_F(ObjectDialogs, CommentWithBangMarksTheString) {
  MemResFile file;
  StringSet table;
  table.SetString(1, "Marked");
  table.SetComment(1, "!unfinished");
  table.SetString(2, "Plain");
  table.SetComment(2, "fine");
  // The string comments matter here, so the table is saved to a resource file in memory. The tree
  // goes into the same source, because the behaviour built below reads both from it.
  ASSERT_EQ(table.SaveTo(&file, 301), 0);
  ResFileSource source(&file);
  for (AssembledTree& t :
       AssembleTrees("tree 4096 \"Main\"\n params 4\nn0: Dialog" + Bytes({0, 0, 1, 2, 0, 0, 0, 0}) +
                     " -> true false\nend\n")) {
    ASSERT_EQ(WriteTree(source, t.id, t.label, t.bytes), 0);
  }
  definition->SetBehavior(std::make_unique<Behavior>(nullptr, &global, &source, &semi));
  cXObject* me = Run();
  me->Tick();
  module.ProcessDeletions(false);
  ASSERT_EQ(shell.shown.size(), 1u);
  EXPECT_EQ(shell.shown[0].message, "*Marked");
  EXPECT_EQ(shell.shown[0].buttons[0].first, "Plain");
  // The source and file are locals, so the objects running from them are cleared while both still
  // exist; TearDown would come too late.
  module.Clear();
}

// Nobody answers, so the fake clock runs to the timeout and the state becomes kFirst. The asker's
// next tick reads that state and leaves through the true exit.
TEST_F(ObjectDialogs, UnansweredMessageClosesWithItsButtonAfterFortySeconds) {
  Trees("tree 4096 \"Main\"\n params 4\nn0: Dialog" + Bytes({0, 0, 0, 0, 0, 0, 0, 0}) + " -> true false\nend\n");
  cXObject* me = Run();
  me->Tick();
  module.ProcessDeletions(false);
  EXPECT_EQ(shell.clockMs, 40000);
  ASSERT_EQ(module.PendingDialogs().size(), 1u);
  EXPECT_EQ(module.PendingDialogs()[0]->GetState(), ObjectDialog::kFirst);
  EXPECT_TRUE(me->Tick());
  EXPECT_TRUE(me->LastResult()) << "the message's only button";
}

// Flag 0x80 takes away the first button. With none left the window runs modeless, and its record
// stays pending in state 1.
TEST_F(ObjectDialogs, WithoutFirstButtonTheDialogRunsModelessWithADefault) {
  FakeObjectDialog& w = Ask(Bytes({0, 0, 0, 0, 0, 0, 0, 0x80}));
  EXPECT_TRUE(w.buttons.empty());
  EXPECT_EQ(w.defaultResult, (std::pair<int32_t, int32_t>{2, 0}));
  EXPECT_EQ(shell.runs, std::vector<std::string>{"modeless"});
  auto* record = dynamic_cast<ObjectDialog*>(module.PendingDialogs()[0].get());
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->IsShowing());
  EXPECT_EQ(record->GetState(), 1);
}

// The bytes match the plain modeless case, but the asker is the module's tutorial object and the
// shell has a tutorial rectangle. The placement, the attachment, the missing timeout and the
// default value 31 instead of 0 follow from that.
TEST_F(ObjectDialogs, TutorialObjectsDialogSitsBesideTheTutorialWindow) {
  shell.tutorialRect = DialogRect{10, 20, 110, 220};
  Trees("tree 4096 \"Main\"\n params 4\nn0: Dialog" + Bytes({0, 0, 0, 0, 0, 0, 0, 0x80}) + " -> true false\nend\n");
  cXObject* me = Run();
  module.SetTutorialObject(me);
  me->Tick();
  module.ProcessDeletions(false);
  ASSERT_EQ(shell.shown.size(), 1u);
  const FakeObjectDialog& w = shell.shown[0];
  EXPECT_EQ(w.besideRect, shell.tutorialRect);
  EXPECT_EQ(shell.attached, 1);
  EXPECT_FALSE(w.timeout.has_value()) << "the tutorial waits";
  EXPECT_EQ(w.defaultResult, (std::pair<int32_t, int32_t>{2, 31}));
}

TEST_F(ObjectDialogs, PicturesBySource) {
  // Source 4 uses the number to pick one of these strings, counted from 1: number 4 picks "my 7",
  // picture 7 of the object's own file. Source 3 needs no string and adds 5000, so 9 becomes 5009.
  own.SetStrings(301, {"gz 1200", "gzi 1201", "guid 3257335325", "my 7", "rel", "bogus 3"});
  auto* target = Obj();
  struct Case {
    int source;
    int number;
    std::string picture;
    std::optional<DialogRect> part;
  } cases[] = {
      {0, 0, "definition Thing", std::nullopt},
      {2, 0, "portrait " + std::to_string(target->GetId()), std::nullopt},
      {3, 9, "file Thing 5009", std::nullopt},
      {4, 1, "res 1200", DialogRect{0, 0, 20, 40}},
      {4, 2, "res 1201", std::nullopt},
      {4, 3, "guid 3257335325", std::nullopt},
      {4, 4, "file Thing 7", std::nullopt},
      {4, 6, "", std::nullopt},
      {1, 0, "", std::nullopt},
  };
  for (const Case& c : cases) {
    shell.shown.clear();
    // The source sits one bit up in the flag byte, so source 4 is passed as 8 and bit 0, which
    // lets the tree go on at once, stays clear. The target is the stack object because source 2
    // shows that object's portrait.
    FakeObjectDialog& w = Ask(Bytes({0, c.number, 0, 0, 0, 0, 0, c.source << 1}), target->GetId());
    EXPECT_EQ(w.picture, c.picture) << "source " << c.source << " number " << c.number;
    EXPECT_EQ(w.pictureRect, c.part) << "source " << c.source << " number " << c.number;
  }
}

TEST_F(ObjectDialogs, SpecialDefinitionIsTranslucentWithoutTitle) {
  ObjectDefinitionRecord record = definition->GetRecord();
  record.SetGuid(ObjectDialog::kSpecialGuid);
  // The GUID is changed on a copy of the record and the definition is built anew from it, so its
  // behaviour has to be attached again before a tree can run.
  definition = std::make_unique<ObjectDefinition>(nullptr, nullptr, record, "Special", 0, 128);
  definition->SetBehavior(std::make_unique<Behavior>(nullptr, &global, &own, &semi));
  FakeObjectDialog& w = Ask(Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(w.translucency, 200);
  EXPECT_EQ(w.title, "");
  module.Clear();
}

TEST_F(ObjectDialogs, ADeletedAskerTakesItsRequestAlong) {
  Trees("tree 4096 \"Main\"\n params 4\nn0: Dialog" + Bytes({0, 0, 0, 0, 0, 0, 0, 0}) + " -> true false\nend\n");
  cXObject* me = Run();
  me->Tick();
  ASSERT_EQ(module.PendingDialogs().size(), 1u);
  // Deleting the asker between its request and the showing must remove the pending record before
  // the shell sees it.
  module.DeleteObject(me->GetId());
  module.ProcessDeletions(false);
  EXPECT_TRUE(shell.shown.empty());
  EXPECT_TRUE(module.PendingDialogs().empty());
}

// A page whose tree went on at once stays up (the shell left it beside the
// game) until the asker's next question takes its place.
TEST_F(ObjectDialogs, APageThatWentOnAtOnceGivesWayToTheNextQuestion) {
  // Flag 1 lets n0 leave without an answer, and both of its exits lead to n1, a yes or no
  // question.
  Trees("tree 4096 \"Main\"\n params 4\nn0: Dialog" + Bytes({0, 0, 0, 0, 0, 0, 0, 1}) +
        " -> n1 n1\nn1: Dialog" + Bytes({0, 0, 0, 0, 0, 1, 0, 0}) + " -> true false\nend\n");
  cXObject* me = Run();
  module.SetTutorialObject(me);
  me->Tick();
  module.ProcessDeletions(false);
  ASSERT_EQ(shell.shown.size(), 1u);
  ASSERT_EQ(module.PendingDialogs().size(), 1u);
  auto* page = dynamic_cast<ObjectDialog*>(module.PendingDialogs()[0].get());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsShowing()) << "unanswered, it stays up";
  EXPECT_EQ(page->GetState(), 1);
  // How many ticks the tree takes to show n1 is left open up to three; the loop stops once the
  // second window is up.
  for (int i = 0; i < 3 && shell.shown.size() < 2; ++i) {
    me->Tick();
    module.ProcessDeletions(false);
  }
  ASSERT_EQ(shell.shown.size(), 2u) << "the next question shows";
  ASSERT_EQ(module.PendingDialogs().size(), 1u) << "the page went";
  EXPECT_EQ(shell.shown[1].buttons.size(), 2u);
  EXPECT_EQ(module.PendingDialogs()[0]->GetState(), 1) << "the question waits for its answer";
}

// The modal loop of a dialog ticks the framework, which would run a frame;
// the simulator runs no pass inside its own.
class NestingShell : public FakeDialogShell {
 public:
  explicit NestingShell(cSimulator& sim, uint32_t& now) : sim_(sim), now_(now) {}
  // Plays the part of a modal loop: it asks for a frame while the outer one is still running and
  // counts the ticks this adds, then lets the ordinary fake run answer the window.
  void RunDialog(iObjectDialogWindow& window, bool modal) override {
    const int32_t before = sim_.GetTickCount();
    // Ten seconds pass first, so the nested frame cannot stay idle merely for lack of elapsed
    // time.
    now_ += 10000;
    sim_.RunFrame();
    nestedTicks = sim_.GetTickCount() - before;
    FakeDialogShell::RunDialog(window, modal);
  }
  // Starts at -1, so the 0 the test expects also proves that RunDialog was reached.
  int32_t nestedTicks = -1;

 private:
  cSimulator& sim_;
  uint32_t& now_;
};

TEST_F(ObjectDialogs, ModalDialogInsideTheObjectPassRunsNoNestedPass) {
  uint32_t now = 1000;
  cSimulator sim;
  sim.SetClock([&now] { return now; });
  sim.Reset(&module);
  NestingShell nesting(sim, now);
  nesting.answers = {ObjectDialog::kFirst};
  Trees("tree 4096 \"Main\"\n params 4\nn0: Dialog" + Bytes({0, 0, 0, 0, 0, 0, 0, 0}) + " -> true false\nend\n");
  Run();
  // The simulator and not the test ticks the object, so the dialog opens inside the simulator's
  // own pass.
  sim.RunFrame();
  EXPECT_EQ(nesting.runs, std::vector<std::string>{"modal"});
  EXPECT_EQ(nesting.nestedTicks, 0);
  EXPECT_EQ(module.PendingDialogs()[0]->GetState(), ObjectDialog::kFirst);
}

}  // namespace
