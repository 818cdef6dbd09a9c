/*
 * Drives the console's help window end to end: a cheat line typed at the manager opens the dialog,
 * and the tests act on it while it is up. The fixture registers two commands, hands the manager a
 * view built on the dialog, and records what the dialog sends back to the console line. Because
 * running a help line does not return until the window closes, tests pass their checks as
 * callbacks that the screen's after-frame hook calls. The last tests look at the layout, the
 * console's own edit field and keys the list does not use.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "WinTestHarness.h"
#include "framework/cGZCheatCodeManager.h"
#include "ui/controls/GZConsole.h"
#include "ui/controls/cGZCheatHelpDlg.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/controls/cGZWinTextList.h"
#include "ui/controls/cIGZWinCtrlMgr.h"

namespace {

using namespace tova_test;

bool Nothing(cCheatCommandLine&, void*) { return true; }

std::array<int32_t, 4> Corners(const cRZRect& r) { return {r.left, r.top, r.right, r.bottom}; }

class ConsoleHelp : public WinTest {
protected:
    // The order matters: the control manager is initialised before it is given the label font, and
    // the commands are registered before the dialog is built on the same cheat manager. The dialog
    // ends up outside the tree, so each run starts from a closed window.
    void SetUp() override {
        WinTest::SetUp();
        GetWinCtrlMgr()->Init();
        font.AddRef();
        GetWinCtrlMgr()->SetFont(cIGZWinCtrlMgr::kFontLabel, &font);
        cheats.RegisterCheat("alpha", &Nothing, nullptr, "alpha - the first");
        cheats.RegisterCheat("beta", &Nothing, nullptr, "beta N - the second");
        dialog = new cGZCheatHelpDlg(cheats);
        ASSERT_TRUE(root->AddChild(dialog));  // known to the manager; each modal run adds it again
        root->RemoveChild(dialog);
        // Counting the calls as well as keeping the text lets a test tell an empty line that was
        // sent from no line at all.
        dialog->SetConsoleLine([this](const cRZString& text) {
            consoleLine = text;
            ++consoleShown;
        });
        view = std::make_unique<cGZCheatHelpView>(*dialog);
        cheats.SetHelpView(view.get());
    }
    void TearDown() override {
        // The manager is told to forget the view before the dialog goes, since the view was built
        // on that dialog.
        cheats.SetHelpView(nullptr);
        mgr->DestroyWin(dialog);  // outside the tree between its modal runs
        WinTest::TearDown();
        GetWinCtrlMgr()->Shutdown();
    }
    // Runs a console line; `during` looks at the open help window, then
    // `close` (Enter when not given) closes it.
    void Run(const char* line, const std::function<void()>& during, const std::function<void()>& close = {}) {
        int frame = 0;
        // The hook is the only way to act while ExecuteCheatLine is busy with the modal window. It
        // must close the dialog itself, or the call would not come back.
        screen->afterFrame = [&] {
            // The checks wait for the second frame and run once; later frames only raise the
            // count, which is why the test below asks for at least 2.
            if (++frame == 2) {
                EXPECT_EQ(mgr->GetModal(), dialog);
                during();
                if (close) close();
                else dialog->OnKeyDown(13, 0);
            }
        };
        cheats.ExecuteCheatLine(line);
        // The hook refers to locals of this call, so it has to be cleared before they go out of
        // scope.
        screen->afterFrame = nullptr;
        EXPECT_GE(frame, 2) << "the help window never ran";
    }
    FakeFont font;
    cGZCheatCodeManager cheats{false};
    cRZString consoleLine{"untouched"};
    int consoleShown = 0;
    cGZCheatHelpDlg* dialog = nullptr;
    std::unique_ptr<cGZCheatHelpView> view;
};

TEST_F(ConsoleHelp, HelpListsTheCommandsAndShowsTheSelectedOnesUsage) {
    Run("help", [&] {
        cGZWinTextList* list = dialog->GetList();
        // Only two commands were registered here; the third row is "help" itself, sorted in after
        // "alpha" and "beta".
        ASSERT_EQ(list->GetCount(), 3);
        EXPECT_STREQ(list->GetItemText(0).c_str(), "alpha");
        EXPECT_STREQ(list->GetItemText(2).c_str(), "help");
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_STREQ(dialog->GetUsage()->GetText().c_str(), "alpha - the first");
        dialog->OnKeyDown(40, 0);  // down the list
        EXPECT_STREQ(dialog->GetUsage()->GetText().c_str(), "beta N - the second");
    });
    // The word after "help" narrows the list: "bet" matches only "beta". This second run also
    // shows that the same dialog can be opened again with fresh contents.
    Run("help bet", [&] {
        ASSERT_EQ(dialog->GetList()->GetCount(), 1);
        EXPECT_STREQ(dialog->GetList()->GetItemText(0).c_str(), "beta");
    });
    EXPECT_EQ(mgr->GetModal(), nullptr);
}

TEST_F(ConsoleHelp, OkPutsTheChosenCommandIntoTheConsoleLineAndCancelLeavesIt) {
    enum Close { kEnter, kOk, kDoubleClickSecond, kEscape, kCancel };
    struct Case {
        const char* name;
        const char* line;
        Close close;
        const char* console;  // null: the console line is left alone
    };
    // The chosen name arrives with a space after it, ready for arguments. With "help zzz" no row
    // matches, so OK still sends a line, but an empty one; Escape and Cancel send nothing.
    const Case cases[] = {
        {"Enter", "help bet", kEnter, "beta "},
        {"OK", "help", kOk, "alpha "},
        {"a double click on a row", "help", kDoubleClickSecond, "beta "},
        {"OK with no row", "help zzz", kOk, ""},
        {"Escape", "help", kEscape, nullptr},
        {"Cancel", "help", kCancel, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so that neither text nor count left by the case before can satisfy
        // this one.
        consoleLine = "untouched";
        consoleShown = 0;
        Run(c.line, [] {}, [&] {
            switch (c.close) {
            case kEnter: dialog->OnKeyDown(13, 0); break;
            case kEscape: dialog->OnKeyDown(27, 0); break;
            case kOk: dialog->OnCommand(1, reinterpret_cast<intptr_t>(dialog->GetOk())); break;
            case kCancel: dialog->OnCommand(1, reinterpret_cast<intptr_t>(dialog->GetCancel())); break;
            // The row is selected first and then the list's double-click code is sent by hand,
            // with row 1 as its value, so "beta" is expected and not the initially selected
            // "alpha".
            case kDoubleClickSecond:
                dialog->GetList()->SetSelection(1);
                dialog->OnCommand(cGZWinTextList::kCodeDoubleClick, 1);
                break;
            }
        });
        EXPECT_EQ(mgr->GetModal(), nullptr) << "the help window closes";
        if (c.console) {
            EXPECT_STREQ(consoleLine.c_str(), c.console);
            EXPECT_EQ(consoleShown, 1);
        } else {
            EXPECT_STREQ(consoleLine.c_str(), "untouched");
            EXPECT_EQ(consoleShown, 0);
        }
    }
}

TEST_F(ConsoleHelp, TheWindowHasItsListBesideTheUsageAndBothButtonsBelow) {
    Run("help", [&] {
        const cRZRect area = dialog->GetArea();
        // The window is 625 by 300 on the screen. The children's positions below count from the
        // window's own corner, so a button at top 250 lies inside it.
        EXPECT_EQ(Corners(area), (std::array<int32_t, 4>{50, 50, 675, 350}));
        const cRZRect list = dialog->GetList()->GetArea(), usage = dialog->GetUsage()->GetArea();
        const cRZRect ok = dialog->GetOk()->GetArea(), cancel = dialog->GetCancel()->GetArea();
        EXPECT_EQ(list.left, 10);
        EXPECT_EQ(list.top, 10);
        EXPECT_LE(list.bottom, ok.top) << "the list stays clear of the buttons";
        EXPECT_EQ(Corners(usage), (std::array<int32_t, 4>{270, 10, 610, 220}));
        EXPECT_EQ(ok.left, 40);
        EXPECT_EQ(ok.top, 250);
        EXPECT_EQ(cancel.left, 180);
        EXPECT_EQ(cancel.top, 250);
        EXPECT_STREQ(dialog->GetCancel()->GetText().c_str(), "Cancel");
        EXPECT_STREQ(dialog->GetOk()->GetText().c_str(), "OK");
    });
}

TEST_F(ConsoleHelp, TheConsoleLineIsOneLineOf255AndReportsEnter) {
    cGZWinTextEdit2* console = GZCreateConsoleEdit(640);
    auto* owner = Add(root, 0, 0, 640, 480);
    ASSERT_TRUE(owner->AddChild(console));
    // 45 characters over the limit, so the cut to 255 shows in both the field's length and its
    // window text.
    const std::string tooLong(300, 'x');
    console->SetText(cRZString(tooLong.c_str()));
    EXPECT_EQ(console->GetLength(), 255);
    EXPECT_EQ(console->GetText().size(), 255u);  // the window text follows the field
    console->SetText(cRZString("help"));
    EXPECT_STREQ(console->GetText().c_str(), "help");
    // Enter must reach the owner as one message and must not add a line to the text, which the
    // line count at the end checks.
    console->OnChar('\r');
    Frame();
    int enters = 0;
    for (const cGZMessage& m : owner->messages) enters += m.a == cGZWinTextEdit2::kCodeEnter;
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(console->GetLines().size(), 1u);
}

}  // namespace

namespace {

// A key neither the list nor the dialog uses (a mode's F key, a letter) goes
// no further and play goes on: it never goes round between the list and the
// dialog for ever (the game froze on F1 over the console's help).
TEST_F(ConsoleHelp, AKeyTheListLeavesUnusedEndsWithTheHelpWindow) {
    Run("help", [&] {
        // F1, F3 and Q. Each call has to return, with the first row still selected and the window
        // still modal; Run then closes it with Enter.
        for (const uint32_t key : {112u, 114u, 81u}) dialog->OnKeyDown(key, 0);
        EXPECT_EQ(dialog->GetList()->GetSelection(), 0);
        EXPECT_EQ(mgr->GetModal(), dialog);
    });
}

}  // namespace
