#include "WinTestHarness.h"

#include "framework/cGZFrameWork.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "ui/cRZCursor.h"
#include "ui/cRZCursorManager.h"

using tova_test::ProbeWin;
using tova_test::WinTest;

namespace {

class WindowManager : public WinTest {
protected:
    platform::MessageQueue& Queue() { return *platform::MessageQueue::Current(); }
    // Ends the dialog's modal loop after the given number of frames.
    void EndAfterFrames(cGZWin* dialog, int frames, int32_t result) {
        const int end = screen->frames + frames;
        screen->afterFrame = [=, this] {
            if (screen->frames == end) mgr->PostWinMessage(kGZMsgEndModal, dialog, result);
        };
    }
    // A box over the middle of the screen, closed in its first frame right
    // after `inFrame` (the player's input that closes it) has run; `typedAhead`
    // runs once the close is posted.
    template <typename InFrame, typename TypedAhead>
    void CloseBoxInItsFirstFrame(InFrame inFrame, TypedAhead typedAhead) {
        auto* dialog = new ProbeWin;
        dialog->SetArea(200, 150, 400, 300);
        const int start = screen->frames;
        screen->afterFrame = [&, dialog] {
            if (screen->frames - start != 1) return;
            inFrame();
            mgr->PostWinMessage(kGZMsgEndModal, dialog, 3);
            typedAhead();
        };
        EXPECT_EQ(mgr->DoModal(nullptr, dialog), 3);
        screen->afterFrame = nullptr;
        mgr->DestroyWin(dialog);
    }
};

TEST_F(WindowManager, CaptureTakesEveryMouseMessageInItsOwnCoordinates) {
    ProbeWin* a = Add(root, 0, 0, 100, 100);
    ProbeWin* b = Add(root, 200, 200, 300, 300);
    ASSERT_TRUE(mgr->SetCapture(a));
    EXPECT_FALSE(mgr->SetCapture(b));
    Route(kGZMsgLButtonDown, 250, 260);
    ASSERT_EQ(a->lbuttonDowns, 1);
    EXPECT_EQ(a->lastDown, std::make_pair(250, 260));
    EXPECT_EQ(b->lbuttonDowns, 0);
    EXPECT_EQ(mgr->GetFocus(), a);
    EXPECT_FALSE(mgr->ReleaseCapture(b));
    EXPECT_TRUE(mgr->ReleaseCapture(a));
    Route(kGZMsgLButtonDown, 250, 260);
    EXPECT_EQ(b->lastDown, std::make_pair(50, 60));
    EXPECT_EQ(root->GetChildren().front(), b);  // a press brings the window forward
}

TEST_F(WindowManager, KeysGoToTheFocusWindowAndNothingIsRoutedWhileInactive) {
    ProbeWin* a = Add(root, 0, 0, 100, 100);
    ProbeWin* b = Add(root, 200, 200, 300, 300);
    b->Focus();
    EXPECT_TRUE(Route(kGZMsgKeyDown, 65, 0));
    EXPECT_EQ(b->keys, std::vector<uint32_t>{65});
    EXPECT_TRUE(a->keys.empty());
    GZSetAppActive(false);
    EXPECT_FALSE(Route(kGZMsgKeyDown, 66, 0));
    EXPECT_FALSE(Route(kGZMsgLButtonDown, 50, 50));
    GZSetAppActive(true);
    EXPECT_EQ(b->keys.size(), 1u);
    EXPECT_EQ(a->lbuttonDowns, 0);
    mgr->SetFocus(nullptr);
    EXPECT_FALSE(Route(kGZMsgKeyDown, 67, 0));
}

TEST_F(WindowManager, EnterAndLeaveCarryTheOtherWindowAndLocalPoints) {
    ProbeWin* a = Add(root, 0, 0, 100, 100);
    ProbeWin* b = Add(root, 200, 200, 300, 300);
    Route(kGZMsgMouseMove, 10, 20);
    ASSERT_EQ(a->CountOf(kGZMsgMouseEnter), 1);
    Route(kGZMsgMouseMove, 12, 20);  // same window: nothing new
    EXPECT_EQ(a->CountOf(kGZMsgMouseEnter), 1);
    Route(kGZMsgMouseMove, 210, 230);
    ASSERT_EQ(a->CountOf(kGZMsgMouseLeave), 1);
    const cGZMessage* leave = nullptr;
    for (const cGZMessage& m : a->messages)
        if (m.type == kGZMsgMouseLeave) leave = &m;
    EXPECT_EQ(leave->a, 210);
    EXPECT_EQ(leave->c, reinterpret_cast<intptr_t>(b));
    const cGZMessage* enter = nullptr;
    for (const cGZMessage& m : b->messages)
        if (m.type == kGZMsgMouseEnter) enter = &m;
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->a, 10);
    EXPECT_EQ(enter->b, 30);
    EXPECT_EQ(enter->c, reinterpret_cast<intptr_t>(a));
    EXPECT_EQ(mgr->GetMouseOver(), b);
}

TEST_F(WindowManager, ModalLoopRoutesOnlyToTheDialogAndStayOnTopWindows) {
    ProbeWin* behind = Add(root, 0, 0, 640, 480);
    ProbeWin* onTop = Add(root, 600, 0, 640, 40);
    onTop->SetFlag(kGZWinStayOnTop, true);
    root->MoveChildToTop(onTop);
    auto* dialog = new ProbeWin;
    dialog->SetArea(200, 150, 400, 300);
    std::vector<bool> results;
    const int start = screen->frames;
    screen->afterFrame = [&] {
        const int n = screen->frames - start;
        if (n == 1) {
            results.push_back(Route(kGZMsgLButtonDown, 10, 10));    // outside: dropped
            results.push_back(Route(kGZMsgLButtonDown, 610, 10));   // stay-on-top: reachable
            results.push_back(Route(kGZMsgLButtonDown, 250, 200));  // the dialog
            results.push_back(Route(kGZMsgKeyDown, 13, 0));         // keys: the focus, the dialog
        }
        if (n == 2) mgr->PostWinMessage(kGZMsgEndModal, dialog, 42);
    };
    EXPECT_EQ(mgr->DoModal(nullptr, dialog), 42);
    EXPECT_EQ(results, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(behind->lbuttonDowns, 0);
    EXPECT_EQ(onTop->lbuttonDowns, 1);
    EXPECT_EQ(dialog->lbuttonDowns, 1);
    EXPECT_EQ(dialog->keys, std::vector<uint32_t>{13});
    EXPECT_FALSE(dialog->TestFlag(kGZWinModal));
    EXPECT_EQ(dialog->GetParent(), nullptr);  // taken out of the tree again
    EXPECT_EQ(mgr->GetModal(), nullptr);
    mgr->DestroyWin(dialog);
}

TEST_F(WindowManager, ModalLoopEndsOnlyForItsOwnEndMessageAndDispatchesTheRest) {
    auto* dialog = new ProbeWin;
    ProbeWin* other = Add(root, 0, 0, 10, 10);
    mgr->PostWinMessage(kGZMsgEndModal, other, 9);  // another window's: dropped
    Queue().Post(0x3E4, 0, 0);                      // dropped while the switch is on
    Queue().Post(0x500, 1, 2);                      // dispatched
    mgr->PostWinMessage(kGZMsgEndModal, dialog, 3);
    EXPECT_EQ(mgr->DoModal(root, dialog), 3);
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].message, 0x500u);
    mgr->DestroyWin(dialog);
}

TEST_F(WindowManager, QuitInsideAModalLoopEndsItWithZeroAndReachesTheOuterLoop) {
    auto* dialog = new ProbeWin;
    Queue().PostQuit(7);
    EXPECT_EQ(mgr->DoModal(root, dialog), 0);
    std::optional<platform::QueuedMessage> next = Queue().Peek(true);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->message, platform::kMsgQuit);
    EXPECT_EQ(next->wParam, 7);
    mgr->DestroyWin(dialog);
}

TEST_F(WindowManager, ARefusedDialogGivesMinusOne) {
    auto* dialog = new ProbeWin;
    dialog->failInit = true;
    EXPECT_EQ(mgr->DoModal(root, dialog), -1);
    EXPECT_EQ(mgr->GetModal(), nullptr);
    mgr->DestroyWin(dialog);
}

TEST_F(WindowManager, ModalLoopRestoresFocusAndGivesTheCaptureBack) {
    ProbeWin* field = Add(root, 0, 0, 50, 50);
    field->Focus();
    field->SetFlag(kGZWinRecaptureAfterModal, true);
    mgr->SetCapture(field);
    auto* dialog = new ProbeWin;
    EndAfterFrames(dialog, 1, 1);
    EXPECT_EQ(mgr->DoModal(root, dialog), 1);
    EXPECT_EQ(mgr->GetFocus(), field);
    EXPECT_EQ(mgr->GetCapture(), field);
    mgr->DestroyWin(dialog);
}

TEST_F(WindowManager, QueuedMessagesContinueAcrossNestedModalLoops) {
    ProbeWin* owner = Add(root, 0, 0, 50, 50);
    auto* dialog = new ProbeWin;
    int32_t modalResult = 0;
    std::vector<intptr_t> delivered;
    owner->onMessage = [&](const cGZMessage& m) {
        if (m.type != kGZMsgCommand) return;
        delivered.push_back(m.a);
        if (m.a == 1) modalResult = mgr->DoModal(root, dialog);
        if (m.a == 2) mgr->PostWinMessage(kGZMsgEndModal, dialog, 77);
    };
    mgr->QueueMessage(owner, kGZMsgCommand, 1, 0);
    mgr->QueueMessage(owner, kGZMsgCommand, 2, 0);
    Frame();
    // The second message was delivered by the nested loop's frame, once.
    EXPECT_EQ(delivered, (std::vector<intptr_t>{1, 2}));
    EXPECT_EQ(modalResult, 77);
    Frame();
    EXPECT_EQ(delivered.size(), 2u);
    mgr->DestroyWin(dialog);
}

TEST_F(WindowManager, QueuedMessagesWaitForTheNextFrameAndSkipDeadWindows) {
    ProbeWin* a = Add(root, 0, 0, 50, 50);
    ProbeWin* b = Add(root, 0, 0, 50, 50);
    a->onMessage = [&](const cGZMessage& m) {
        if (m.type == kGZMsgCommand && m.a == 1) mgr->QueueMessage(a, kGZMsgCommand, 2, 0);
    };
    mgr->QueueMessage(a, kGZMsgCommand, 1, 0);
    mgr->QueueMessage(b, kGZMsgCommand, 1, 0);
    mgr->DestroyWin(b);
    Frame();
    EXPECT_EQ(a->CountOf(kGZMsgCommand), 1);
    Frame();
    EXPECT_EQ(a->CountOf(kGZMsgCommand), 2);
}

TEST_F(WindowManager, TimerPassKillingOneBeforeTheCurrentNeitherRepeatsNorSkips) {
    ProbeWin* a = Add(root, 0, 0, 5, 5);
    ProbeWin* b = Add(root, 0, 0, 5, 5);
    ProbeWin* c = Add(root, 0, 0, 5, 5);
    mgr->SetTimer(a, 10, 1);
    mgr->SetTimer(b, 10, 2);
    mgr->SetTimer(c, 10, 3);
    std::vector<intptr_t> fired;
    for (ProbeWin* w : {a, b, c})
        w->onMessage = [&](const cGZMessage& m) {
            if (m.type != kGZMsgTimer) return;
            fired.push_back(m.a);
            if (m.a == 2) mgr->KillTimer(a);
        };
    Advance(10);
    Frame();
    EXPECT_EQ(fired, (std::vector<intptr_t>{1, 2, 3}));
    EXPECT_EQ(mgr->GetTimers().size(), 2u);
}

TEST_F(WindowManager, TimerKillingItsOwnDelaysTheNextByOneFrame) {
    ProbeWin* a = Add(root, 0, 0, 5, 5);
    ProbeWin* b = Add(root, 0, 0, 5, 5);
    ProbeWin* c = Add(root, 0, 0, 5, 5);
    ProbeWin* d = Add(root, 0, 0, 5, 5);
    mgr->SetTimer(a, 10, 1);
    mgr->SetTimer(b, 10, 2);
    mgr->SetTimer(c, 10, 3);
    mgr->SetTimer(d, 10, 4);
    std::vector<intptr_t> fired;
    for (ProbeWin* w : {a, b, c, d})
        w->onMessage = [&](const cGZMessage& m) {
            if (m.type != kGZMsgTimer) return;
            fired.push_back(m.a);
            if (m.a == 2) mgr->KillTimer(b);
        };
    Advance(10);
    Frame();
    EXPECT_EQ(fired, (std::vector<intptr_t>{1, 2, 4}));  // c was passed over...
    fired.clear();
    Frame();
    EXPECT_EQ(fired, (std::vector<intptr_t>{3}));  // ...and fires in the next frame
}

TEST_F(WindowManager, ADeadWindowsTimerStaysAndIsSkippedAndNeverReachesANewWindow) {
    ProbeWin* a = Add(root, 0, 0, 5, 5);
    mgr->SetTimer(a, 10, 1);
    mgr->QueueMessage(a, kGZMsgCommand, 5, 0);
    mgr->DestroyWin(a);
    // A new window, quite possibly at the dead one's address.
    ProbeWin* b = Add(root, 0, 0, 5, 5);
    Advance(10);
    Frame();
    EXPECT_EQ(b->CountOf(kGZMsgTimer), 0);
    EXPECT_EQ(b->CountOf(kGZMsgCommand), 0);
    EXPECT_EQ(mgr->GetTimers().size(), 1u);  // kept until killed
    EXPECT_FALSE(mgr->HasTimer(b));
    mgr->SetTimer(b, 10, 2);
    EXPECT_EQ(mgr->GetTimers().size(), 2u);
}

TEST_F(WindowManager, TimersSurviveTheClockWrapAndALateTimerFiresOncePerFrame) {
    platform::SetTimeMsOffsetForTest(0xFFFFFF00u - (platform::TimeMs()));
    ProbeWin* a = Add(root, 0, 0, 5, 5);
    mgr->SetTimer(a, 0x180, 1);  // due after the wrap
    Advance(0x100);
    Frame();
    EXPECT_EQ(a->CountOf(kGZMsgTimer), 0);
    Advance(0x80);
    Frame();
    EXPECT_EQ(a->CountOf(kGZMsgTimer), 1);
    Advance(0x180 * 3);
    Frame();
    EXPECT_EQ(a->CountOf(kGZMsgTimer), 2);
    mgr->KillTimer(a);
    EXPECT_TRUE(mgr->GetTimers().empty());
}

TEST_F(WindowManager, DestroyingAWindowHeldByOthersFreesItAtTheLastRelease) {
    struct Counted : ProbeWin {
        bool* gone;
        explicit Counted(bool* g) : gone(g) {}
        ~Counted() override { *gone = true; }
    };
    bool gone = false;
    auto* w = new Counted(&gone);
    w->SetArea(0, 0, 10, 10);
    root->AddChild(w);
    ProbeWin* child = Add(w, 0, 0, 5, 5);
    w->AddRef();               // someone keeps a reference
    mgr->SetAttachedWin(w);    // and the manager another
    ASSERT_TRUE(mgr->DestroyWin(w));
    EXPECT_FALSE(mgr->IsWin(w));
    EXPECT_FALSE(mgr->IsWin(child));  // its children went with it
    EXPECT_EQ(mgr->GetAttachedWin(), nullptr);
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_FALSE(gone);
    EXPECT_FALSE(mgr->DestroyWin(w));  // dead: refused
    w->Release();
    EXPECT_TRUE(gone);
}

TEST_F(WindowManager, DestroyingTheTooltipWindowWhileTheManagerHoldsIt) {
    ProbeWin* tip = Add(root, 100, 100, 200, 200);
    tip->SetToolTipText(cRZString("hello"));
    Route(kGZMsgMouseMove, 150, 150);
    Advance(800);
    Frame();
    Advance(200);
    Frame();
    cGZWin* tooltip = mgr->GetCurrentToolTip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(mgr->DestroyWin(tooltip));
    EXPECT_EQ(mgr->GetCurrentToolTip(), nullptr);
    Frame();
    // The mouse-over window with its tooltip goes too; nothing is left dangling.
    mgr->DestroyWin(tip);
    Frame();
    Route(kGZMsgMouseMove, 20, 20);
    Frame();
}

TEST_F(WindowManager, PostedMessagesUseThePrivateNumbersWithTheWindow) {
    ProbeWin* w = Add(root, 0, 0, 5, 5);
    const std::pair<uint32_t, uint32_t> table[] = {{1, 0x600}, {2, 0x601}, {3, 0x500}, {5, 0x100}, {6, 0x101},
                                                   {7, 0x201}, {8, 0x204}, {11, 0x202}, {12, 0x205}, {13, 0x200},
                                                   {15, 0xA0}, {16, 0x700}, {17, 0x800}, {18, 0x801}, {19, 0x802},
                                                   {23, 0x900}, {4, 0}, {26, 0}};
    for (auto [type, number] : table) {
        EXPECT_TRUE(mgr->PostWinMessage(type, w, 33));
        auto m = Queue().Peek(true);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->message, number) << type;
        EXPECT_EQ(m->wParam, reinterpret_cast<intptr_t>(w));
        EXPECT_EQ(m->lParam, 33);
    }
}

TEST_F(WindowManager, FlushInputDropsPendingInputButKeepsTheRest) {
    ProbeWin* w = Add(root, 0, 0, 5, 5);
    Queue().Post(0x100, 65, 0);
    Queue().Post(0x201, 0, 0);
    Queue().Post(0x500, 0, 0);
    mgr->QueueMessage(w, kGZMsgKeyDown, 65, 0);
    mgr->QueueMessage(w, kGZMsgMouseMove, 1, 1);
    mgr->QueueMessage(w, kGZMsgCommand, 1, 0);
    EXPECT_EQ(mgr->FlushInput(), 1u);
    auto m = Queue().Peek(true);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->message, 0x500u);
    EXPECT_FALSE(Queue().Peek(true).has_value());
}

TEST_F(WindowManager, OverrideCursorForcedAndUnforced) {
    auto* one = new cRZCursor("none.cur");
    auto* two = new cRZCursor("none.cur");
    mgr->SetOverrideCursor(one, true);
    mgr->SetOverrideCursor(two, false);  // a forced override holds
    EXPECT_EQ(mgr->GetOverrideCursor(), one);
    mgr->SetOverrideCursor(nullptr, true);
    EXPECT_EQ(mgr->GetOverrideCursor(), nullptr);
    EXPECT_FALSE(mgr->IsOverrideForced());
    mgr->SetOverrideCursor(two, false);
    ProbeWin* plain = Add(root, 0, 0, 5, 5);
    ProbeWin* marked = Add(root, 0, 0, 5, 5);
    marked->SetFlag(kGZWinShowsOverrideCursor, true);
    mgr->ApplyCursor(one, plain);
    EXPECT_EQ(mgr->GetCurrentCursor(), one);
    mgr->ApplyCursor(nullptr, marked);  // the override, not remembered as current
    EXPECT_EQ(mgr->GetCurrentCursor(), one);
    EXPECT_TRUE(mgr->IsCursorRefreshRequested());
    Frame();  // the refresh posts one synthetic mouse move
    EXPECT_FALSE(mgr->IsCursorRefreshRequested());
    auto m = Queue().Peek(true);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->message, 0x200u);
    mgr->SetOverrideCursor(nullptr, true);
    delete one;
    delete two;
}

TEST_F(WindowManager, TipsTextNamesTheStateAndTheFields) {
    const std::string text = mgr->GetTipsText();
    EXPECT_EQ(text.rfind("kTTWaitingDown\nnow = ", 0), 0u) << text;
    EXPECT_NE(text.find("\nmTTStartWaitingTime = 0\nmTTStartMotoringUpTime = 0\nmHadTip = 0\nmDrewTip = 0\n"),
              std::string::npos)
        << text;
}

TEST_F(WindowManager, RegistryBeforeStartupHoldsOneEarlyWindow) {
    cGZWinMgrW95 early;  // the newest manager is the global one
    auto* w = new cGZWin;
    EXPECT_TRUE(early.IsWin(w));
    auto* w2 = new cGZWin;
    EXPECT_FALSE(early.IsWin(w));  // only the last one counts
    EXPECT_TRUE(early.UnregisterWin(w2));
    EXPECT_FALSE(early.IsWin(w2));
    delete w;
    delete w2;
}

}  // namespace

namespace {

// A box closed by a press: the release that follows is the box's click and
// never reaches the window it stood over; the next whole click does. A box
// closed after a whole click leaves nothing to drop.
TEST_F(WindowManager, TheReleaseOfAPressThatClosedABoxNeverReachesTheWindowUnderIt) {
    ProbeWin* behind = Add(root, 0, 0, 640, 480);
    for (const bool closedByPress : {true, false}) {
        SCOPED_TRACE(closedByPress);
        CloseBoxInItsFirstFrame([&] {
            Route(kGZMsgLButtonDown, 250, 200, kGZModLButton);
            if (!closedByPress) Route(kGZMsgLButtonUp, 250, 200);
        }, [] {});
        behind->messages.clear();
        Route(kGZMsgLButtonUp, 250, 200);
        EXPECT_EQ(behind->CountOf(kGZMsgLButtonUp), closedByPress ? 0 : 1) << "the box's own release";
        // Away from the box's button: a click there is no double click's
        // second half.
        Route(kGZMsgLButtonDown, 300, 250, kGZModLButton);
        Route(kGZMsgLButtonUp, 300, 250);
        EXPECT_EQ(behind->CountOf(kGZMsgLButtonDown), 1);
        EXPECT_EQ(behind->CountOf(kGZMsgLButtonUp), closedByPress ? 1 : 2) << "the next click is whole";
    }
}

// A double click on the button that closed a box: its second press (a plain
// press at the same point at once, or the host's double-click press) and its
// release reach nothing beneath, and what was queued as the box closed is
// flushed; the click after that is whole, and so is a press at the same
// point that comes later than a double click's second would.
TEST_F(WindowManager, TheSecondClickOfADoubleClickThatClosedABoxReachesNothing) {
    // The clock moves only when told: "at once" is at once however busy the
    // machine is.
    const bool manual = platform::IsManualClock();
    platform::SetManualClock(true);
    ProbeWin* behind = Add(root, 0, 0, 640, 480);
    const struct {
        uint32_t second, after;
        bool dropped;
    } cases[] = {{kGZMsgLButtonDown, 0, true}, {kGZMsgLButtonDblClk, 0, true}, {kGZMsgLButtonDown, 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.second) + " after " + std::to_string(c.after));
        CloseBoxInItsFirstFrame(
            [&] {
                Route(kGZMsgLButtonDown, 250, 200, kGZModLButton);
                Route(kGZMsgLButtonUp, 250, 200);
            },
            // Typed ahead while the box closes.
            [&] { Queue().Post(0x100, 'F', 0); });
        EXPECT_FALSE(Queue().Peek(false).has_value()) << "the input queued as the box closed";
        platform::AdvanceManualClock(c.after);
        behind->messages.clear();
        Route(c.second, 251, 201, kGZModLButton);
        Route(kGZMsgLButtonUp, 251, 201);
        EXPECT_EQ(behind->CountOf(c.second), c.dropped ? 0 : 1) << "the second press";
        EXPECT_EQ(behind->CountOf(kGZMsgLButtonUp), c.dropped ? 0 : 1) << "its release";
        Route(kGZMsgLButtonDown, 251, 201, kGZModLButton);
        Route(kGZMsgLButtonUp, 251, 201);
        EXPECT_EQ(behind->CountOf(kGZMsgLButtonDown), c.second == kGZMsgLButtonDown && !c.dropped ? 2 : 1)
            << "the click after it";
    }
    platform::SetManualClock(manual);
}

}  // namespace

namespace {

// The view under the game's windows: it counts every press that reaches it.
class PressCountingView : public ProbeWin {
public:
    PressCountingView() { SetFlag(kGZWinOwnPressesOnly, true); }
    bool OnRButtonDown(int32_t, int32_t, uint32_t) override { return ++presses, true; }
    bool OnLButtonUp(int32_t, int32_t, uint32_t) override { return ++presses, true; }
    bool OnRButtonUp(int32_t, int32_t, uint32_t) override { return ++presses, true; }
    bool OnMouseWheel(int32_t, int32_t, uint32_t) override { return ++presses, true; }
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t mods) override {
        ++presses;
        return ProbeWin::OnLButtonDown(x, y, mods);
    }
    int presses = 0;
};

}  // namespace

// A window over the view, modal or not, holds every press that lands on it
// (on its body or on a child that leaves the press unused): the view acts
// only on presses over itself. A press climbs on through windows that are
// not the view.
TEST_F(WindowManager, AWindowOverTheViewHoldsEveryPressThatLandsOnIt) {
    struct Case {
        const char* what;
        bool ownPressesOnly;  // the view's rule
        bool modal;
        int expected;  // presses that reach the view from the window
    };
    const Case cases[] = {
        {"a panel over the view", true, false, 0},
        {"a modal dialog over the view", true, true, 0},
        {"a modal dialog over a window that takes its children's presses", false, true, 0},
        {"a panel over a window that takes its children's presses", false, false, 7},
    };
    const uint32_t presses[] = {kGZMsgLButtonDown, kGZMsgLButtonUp, kGZMsgRButtonDown, kGZMsgRButtonUp,
                                kGZMsgLButtonDblClk, kGZMsgRButtonDblClk, kGZMsgMouseWheel};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* view = new PressCountingView;
        view->SetArea(0, 0, 640, 480);
        view->SetFlag(kGZWinOwnPressesOnly, c.ownPressesOnly);
        root->AddChild(view);
        auto* window = new ProbeWin;
        window->consumes = false;
        window->SetArea(100, 100, 300, 300);
        view->AddChild(window);
        auto* child = new ProbeWin;  // a label or a disabled button: uses nothing
        child->consumes = false;
        child->SetArea(10, 10, 50, 30);
        window->AddChild(child);
        if (c.modal) window->BeginModal();
        for (uint32_t type : presses) {
            EXPECT_TRUE(Route(type, 200, 200)) << "the window's body: held, type " << type;
            EXPECT_TRUE(Route(type, 120, 120)) << "its child, type " << type;
        }
        EXPECT_EQ(view->presses, c.ownPressesOnly || c.modal ? 0 : 2 * c.expected);
        EXPECT_EQ(window->lbuttonDowns, 4) << "the window heard its own presses and its child's";
        const int before = view->presses;
        Route(kGZMsgLButtonDown, 500, 400);
        EXPECT_EQ(view->presses, before + 1) << "a press over the view itself is the view's";
        if (c.modal) window->EndModal();
        mgr->DestroyWin(view);
    }
}

// A box the game opens in a frame while another stands waits until the
// standing one is answered: it never shows over it, and each loop ends with
// its own answer. A box the standing window's own button opens shows at once.
TEST_F(WindowManager, ABoxOpenedWhileAnotherStandsWaitsForItsAnswer) {
    auto* first = new ProbeWin;
    first->SetArea(200, 150, 400, 300);
    auto* second = new ProbeWin;
    second->SetArea(250, 200, 350, 250);
    std::vector<std::string> seen;
    int32_t secondResult = -2;
    bool opened = false;
    const int start = screen->frames;
    screen->afterFrame = [&] {
        const int n = screen->frames - start;
        if (n == 1 && !opened) {
            opened = true;
            secondResult = mgr->DoModal(nullptr, second);  // the game's own frame asks
            seen.push_back("second answered");
        }
        if (n == 3) {
            seen.push_back(second->GetParent() == nullptr ? "second waits" : "second shows over the first");
            mgr->PostWinMessage(kGZMsgEndModal, first, 5);
        }
        if (n == 5) {
            seen.push_back(first->TestFlag(kGZWinVisible) ? "first still shown" : "first gone");
            seen.push_back(second->GetParent() != nullptr && mgr->GetModal() == second ? "second shows" : "second not shown");
            mgr->PostWinMessage(kGZMsgEndModal, second, 7);
        }
    };
    EXPECT_EQ(mgr->DoModal(nullptr, first), 5);
    EXPECT_EQ(secondResult, 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"second waits", "first gone", "second shows", "second answered"}));
    EXPECT_EQ(mgr->GetModal(), nullptr);
    mgr->DestroyWin(first);
    mgr->DestroyWin(second);
}

TEST_F(WindowManager, ABoxTheStandingWindowsOwnButtonOpensShowsAtOnce) {
    auto* dialog = new ProbeWin;
    dialog->SetArea(200, 150, 400, 300);
    auto* question = new ProbeWin;
    question->SetArea(250, 200, 350, 250);
    int32_t questionResult = -2;
    bool shownAtOnce = false;
    dialog->onMessage = [&](const cGZMessage& m) {
        if (m.type != kGZMsgCommand) return;
        mgr->PostWinMessage(kGZMsgEndModal, question, 4);
        questionResult = mgr->DoModal(nullptr, question);
        mgr->PostWinMessage(kGZMsgEndModal, dialog, 2);
    };
    question->onMessage = [&](const cGZMessage&) {};
    const int start = screen->frames;
    screen->afterFrame = [&] {
        if (screen->frames - start == 1) mgr->QueueMessage(dialog, kGZMsgCommand, 1, 0);
        if (mgr->GetModal() == question) shownAtOnce = true;
    };
    EXPECT_EQ(mgr->DoModal(nullptr, dialog), 2);
    EXPECT_EQ(questionResult, 4);
    mgr->DestroyWin(dialog);
    mgr->DestroyWin(question);
    (void)shownAtOnce;
}

namespace {

// A key a modal window leaves unused stays with it, as its presses do: the
// window it stands over hears none but Escape (which closes what stands),
// and once the window is gone the keys reach that window again.
TEST_F(WindowManager, AModalWindowKeepsTheKeysItLeavesUnused) {
    ProbeWin* behind = Add(root, 0, 0, 640, 480);
    behind->consumes = true;
    auto* dialog = new ProbeWin;
    dialog->consumes = false;
    dialog->SetArea(200, 150, 400, 300);
    const int start = screen->frames;
    screen->afterFrame = [&, dialog] {
        if (screen->frames - start != 1) return;
        for (const uint32_t key : {114u, 83u, 81u, 27u}) Route(kGZMsgKeyDown, key, 0);
        Route(kGZMsgChar, 'q', 0);
        mgr->PostWinMessage(kGZMsgEndModal, dialog, 3);
    };
    EXPECT_EQ(mgr->DoModal(behind, dialog), 3);
    screen->afterFrame = nullptr;
    EXPECT_EQ(dialog->keys, (std::vector<uint32_t>{114u, 83u, 81u, 27u})) << "the window's own";
    EXPECT_EQ(behind->keys, std::vector<uint32_t>{27u}) << "beneath it";
    mgr->DestroyWin(dialog);
    mgr->SetFocus(behind);
    Route(kGZMsgKeyDown, 114, 0);
    EXPECT_EQ(behind->keys, (std::vector<uint32_t>{27u, 114u}));
}

}  // namespace
