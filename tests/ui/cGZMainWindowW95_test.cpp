#include "GraphicWorld.h"

#include "framework/cCheatCommandLine.h"
#include "framework/cGZCheatCodeManager.h"
#include "framework/cRZKeyboard.h"
#include "platform/WindowMessages.h"
#include "ui/GZMessageTypes.h"

namespace tova_test {
namespace {

using namespace platform;

class InputWin : public cGZWin {
public:
    bool DoMessage(const cGZMessage& m) override {
        messages.push_back(m);
        return cGZWin::DoMessage(m);
    }
    bool OnKeyDown(uint32_t, uint32_t) override { return true; }
    bool OnLButtonDown(int32_t, int32_t, uint32_t) override { return true; }
    std::vector<cGZMessage> messages;
};

TEST(MainWindowConvert, EveryInputMessageToItsTypeAndFields) {
    const intptr_t point = PackPoint(700, -20);  // outside a 640x480 root
    const uint32_t keyMods = kGZModAlt | kGZModShift;
    struct Case {
        uint32_t message;
        intptr_t wParam;
        cGZMessage expected;
    } cases[] = {
        {kMsgChar, 'a', {kGZMsgChar, 'a', 0, 0}},
        {kMsgKeyDown, 65, {kGZMsgKeyDown, 65, keyMods, 0}},
        {kMsgSysKeyDown, 65, {kGZMsgKeyDown, 65, keyMods, 0}},
        {kMsgKeyUp, 66, {kGZMsgKeyUp, 66, keyMods, 0}},
        {kMsgSysKeyUp, 66, {kGZMsgKeyUp, 66, keyMods, 0}},
        {kMsgLButtonDown, kMkLButton | kMkControl, {kGZMsgLButtonDown, 639, 0, kGZModLButton | kGZModCtrl | kGZModAlt}},
        {kMsgRButtonDown, kMkRButton, {kGZMsgRButtonDown, 639, 0, kGZModRButton | kGZModAlt}},
        {kMsgLButtonDblClk, kMkShift, {kGZMsgLButtonDblClk, 639, 0, kGZModShift | kGZModAlt}},
        {kMsgRButtonDblClk, 0, {kGZMsgRButtonDblClk, 639, 0, kGZModAlt}},
        {kMsgLButtonUp, 0, {kGZMsgLButtonUp, 639, 0, kGZModAlt}},
        {kMsgRButtonUp, 0, {kGZMsgRButtonUp, 639, 0, kGZModAlt}},
        {kMsgMouseMove, kMkLButton, {kGZMsgMouseMove, 639, 0, kGZModLButton | kGZModAlt}},
        {kMsgMouseWheel, 0, {kGZMsgMouseWheel, 639, 0, kGZModAlt}},
        // The non-client move keeps the host's screen position.
        {kMsgNcMouseMove, 0, {kGZMsgNonClientMouseMove, 700, -20, kGZModAlt}},
        {kMsgPaint, 0, {0, 0, 0, 0}},
        {0x0900, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const intptr_t lParam = (c.message == kMsgChar || (c.message >= kMsgKeyDown && c.message <= kMsgSysKeyUp)) ? 1 : point;
        const cGZMessage m = cGZMainWindowW95::Convert(c.message, c.wParam, lParam, 640, 480, keyMods);
        EXPECT_EQ(m.type, c.expected.type);
        EXPECT_EQ(m.a, c.expected.a);
        EXPECT_EQ(m.b, c.expected.b);
        EXPECT_EQ(m.c, c.expected.c);
    }
}

TEST(MainWindowClipboard, InAndOut) {
    EXPECT_EQ(cGZMainWindowW95::ClipboardIn("a\r\nb\tc\x01\x1f" "d"), "a\nb    cd");
    EXPECT_EQ(cGZMainWindowW95::ClipboardOut("one\ntwo\n"), "one\r\ntwo\r\n");
    EXPECT_EQ(cGZMainWindowW95::ClipboardOut(""), "");
}

TEST_F(GraphicWorld, KeyWhileInactiveReachesNoWindow) {
    ASSERT_TRUE(Start());
    auto* w = new InputWin;
    w->SetArea(0, 0, 100, 100);
    Main().AddChild(w);
    mgr->SetFocus(w);
    w->messages.clear();
    Proc(kMsgActivateApp, 0);
    EXPECT_FALSE(GZIsAppActive());
    bool defaulted = false;
    Proc(kMsgKeyDown, 65, 1, &defaulted);
    EXPECT_TRUE(defaulted);
    EXPECT_TRUE(w->messages.empty());
    Proc(kMsgActivateApp, 1);
    Proc(kMsgKeyDown, 66, 1, &defaulted);
    EXPECT_FALSE(defaulted);
    ASSERT_EQ(w->messages.size(), 1u);
    EXPECT_EQ(w->messages[0].a, 66);
    EXPECT_EQ(app.activations, (std::vector<bool>{false, true}));
}

// Every message carries the input stream's state where it stands in it, not
// the host's live state: the host takes in a whole drain of events before
// the first is handled. A press, moves, a key and the release queued
// together keep the button down up to the release, and the window manager
// answers the same while each is handled; a cursor refresh queued behind
// them lands where they left the pointer, with the buttons as they left them.
TEST_F(GraphicWorld, MessagesCarryTheStreamsStateNotTheHosts) {
    ASSERT_TRUE(Start());
    struct Seen {
        uint32_t type;
        uint32_t modifiers;  // the message's own
        uint32_t event;      // the window manager's while it is handled
        int32_t x, y;        // the window manager's pointer then
    };
    class Recorder : public InputWin {
    public:
        bool DoMessage(const cGZMessage& m) override {
            if (m.type == kGZMsgMouseMove || m.type == kGZMsgLButtonDown || m.type == kGZMsgLButtonUp ||
                m.type == kGZMsgKeyDown) {
                int32_t x = 0, y = 0;
                GZWinMgr()->GetCursorPos(x, y);
                const uint32_t own = static_cast<uint32_t>(m.type == kGZMsgKeyDown ? m.b : m.c);
                seen.push_back({m.type, own, GZWinMgr()->GetEventModifiers(), x, y});
            }
            return InputWin::DoMessage(m);
        }
        std::vector<Seen> seen;
    };
    auto* w = new Recorder;
    w->SetArea(0, 0, 640, 480);
    Main().AddChild(w);
    mgr->SetFocus(w);
    host->SimulateMouseButton(1, true, 10, 10);
    host->SimulateMouseMove(20, 10);
    host->SimulateKey('A', true);
    host->SimulateMouseMove(30, 12);
    host->SimulateMouseButton(1, false, 40, 14);
    host->SimulateMouseMove(50, 16);
    host->SimulateKey('A', false);
    mgr->RefreshCursor();
    ASSERT_FALSE(host->IsKeyDown(1)) << "the host has taken in the release already";
    // The refresh goes behind the queued input; a second press after it
    // shows that it reads the stream's state when it is handled.
    mgr->DeliverTimers();
    host->SimulateMouseButton(1, true, 60, 18);
    auto queue = MessageQueue::Current();
    while (auto m = queue->Peek(true)) Proc(m->message, m->wParam, m->lParam);
    const Seen expected[] = {
        {kGZMsgLButtonDown, kGZModLButton, kGZModLButton, 10, 10},
        {kGZMsgMouseMove, kGZModLButton, kGZModLButton, 20, 10},
        {kGZMsgKeyDown, kGZModLButton, kGZModLButton, 20, 10},
        {kGZMsgMouseMove, kGZModLButton, kGZModLButton, 30, 12},
        {kGZMsgLButtonUp, 0, 0, 40, 14},
        {kGZMsgMouseMove, 0, 0, 50, 16},
        {kGZMsgMouseMove, 0, 0, 50, 16},  // the refresh
        {kGZMsgLButtonDown, kGZModLButton, kGZModLButton, 60, 18},
    };
    ASSERT_EQ(w->seen.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->seen[i].type, expected[i].type);
        EXPECT_EQ(w->seen[i].modifiers, expected[i].modifiers);
        EXPECT_EQ(w->seen[i].event, expected[i].event);
        EXPECT_EQ(w->seen[i].x, expected[i].x);
        EXPECT_EQ(w->seen[i].y, expected[i].y);
    }
    // Caps Lock's toggle is the host's (it has no place in the stream).
    cRZKeyboard keyboard;
    EXPECT_FALSE(keyboard.IsToggled(kVkCapital));
    host->SimulateKey(kVkCapital, true);
    host->SimulateKey(kVkCapital, false);
    EXPECT_TRUE(keyboard.IsToggled(kVkCapital));
    Main().Shutdown();
    EXPECT_FALSE(keyboard.IsToggled(kVkCapital)) << "no host window, no live state";
}

TEST_F(GraphicWorld, CapturedDragOutsideClampsToTheBorder) {
    ASSERT_TRUE(Start());
    auto* w = new InputWin;
    w->SetArea(0, 0, 640, 480);
    Main().AddChild(w);
    Proc(kMsgLButtonDown, kMkLButton, PackPoint(600, 400));
    mgr->SetCapture(w);
    Proc(kMsgMouseMove, kMkLButton, PackPoint(900, -40));
    Proc(kMsgLButtonUp, 0, PackPoint(900, 900));
    std::vector<cGZMessage> moves;
    for (const cGZMessage& m : w->messages)
        if (m.type == kGZMsgMouseMove || m.type == kGZMsgLButtonUp) moves.push_back(m);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves.front().a, 639);
    EXPECT_EQ(moves.front().b, 0);
    EXPECT_EQ(moves.back().a, 639);
    EXPECT_EQ(moves.back().b, 479);
    EXPECT_EQ(Main().GetLastMouseX(), 639);
}

class ConsoleLine : public cGZWin {};

TEST_F(GraphicWorld, ConsoleLineCommands) {
    ASSERT_TRUE(Start());
    std::vector<std::string> ran;
    struct Ctx {
        std::vector<std::string>* ran;
    } ctx{&ran};
    cGZCheatCodeManager& cheats = *Main().GetCheatCodeManager();
    cheats.RegisterCheat(
        "hello",
        [](cCheatCommandLine&, void* c) -> bool {
            static_cast<Ctx*>(c)->ran->push_back("hello");
            return true;
        },
        &ctx, "");
    auto* console = new ConsoleLine;
    console->SetArea(0, 0, 300, 20);
    Main().SetConsoleEdit(console);
    EXPECT_FALSE(console->TestFlag(kGZWinVisible));
    // Shift+Ctrl+C opens it.
    Proc(kMsgKeyDown, kVkShift, 1);
    Proc(kMsgKeyDown, kVkControl, 1);
    Proc(kMsgKeyDown, 67, 1);
    EXPECT_TRUE(console->TestFlag(kGZWinVisible));
    EXPECT_EQ(mgr->GetFocus(), console);
    Proc(kMsgKeyUp, kVkShift, 1);
    Proc(kMsgKeyUp, kVkControl, 1);
    // An empty line closes without reaching the manager.
    const intptr_t source = reinterpret_cast<intptr_t>(console);
    EXPECT_FALSE(Main().OnCommand(23, source));
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(console->TestFlag(kGZWinVisible));
    // A line from elsewhere is ignored; from the console it runs and closes.
    Main().ShowConsole(true);
    Main().SetConsoleText(cRZString("hello"));
    EXPECT_FALSE(Main().OnCommand(23, 12345));
    EXPECT_TRUE(console->TestFlag(kGZWinVisible));
    Main().OnCommand(23, source);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_FALSE(console->TestFlag(kGZWinVisible));
    EXPECT_TRUE(console->GetText().empty());
    // An unknown command keeps the line open; 24 closes it from any source.
    Main().ShowConsole(true);
    Main().SetConsoleText(cRZString("nosuchthing"));
    Main().OnCommand(23, source);
    EXPECT_TRUE(console->TestFlag(kGZWinVisible));
    Main().OnCommand(24, 0);
    EXPECT_FALSE(console->TestFlag(kGZWinVisible));
}

// The window that had the keys gets them back however the line closes:
// a command run, an empty line, Escape's cancel; and a key then reaches it.
TEST_F(GraphicWorld, ClosingTheConsoleGivesTheKeysBackToTheWindowThatHadThem) {
    ASSERT_TRUE(Start());
    Proc(kMsgActivateApp, 1);
    cGZCheatCodeManager& cheats = *Main().GetCheatCodeManager();
    cheats.RegisterCheat("hello", [](cCheatCommandLine&, void*) -> bool { return true; }, nullptr, "");
    Main().Show();
    auto* view = new InputWin;
    view->SetArea(0, 0, 640, 480);
    Main().AddChild(view);
    view->Show();
    auto* console = new ConsoleLine;
    console->SetArea(0, 0, 300, 20);
    Main().SetConsoleEdit(console);
    const intptr_t source = reinterpret_cast<intptr_t>(console);
    struct Close {
        const char* how;
        const char* line;
        intptr_t command;
    } closes[] = {{"a command run", "hello", 23}, {"an empty line", "", 23}, {"a cancel", "half typed", 24}};
    for (const Close& close : closes) {
        SCOPED_TRACE(close.how);
        mgr->SetFocus(view);
        Main().ShowConsole(true);
        ASSERT_EQ(mgr->GetFocus(), console);
        Main().SetConsoleText(cRZString(close.line));
        Main().OnCommand(close.command, source);
        EXPECT_FALSE(console->TestFlag(kGZWinVisible));
        EXPECT_EQ(mgr->GetFocus(), view);
        view->messages.clear();
        Proc(kMsgKeyDown, 190, 1);  // the view's turn key
        ASSERT_FALSE(view->messages.empty());
        EXPECT_EQ(view->messages.back().type, kGZMsgKeyDown);
        EXPECT_EQ(view->messages.back().a, 190);
    }
    // The line shown again while open (a command's window filled it) keeps
    // the window it came from, not the one focused meanwhile.
    auto* dialog = new InputWin;
    dialog->SetArea(100, 100, 200, 200);
    Main().AddChild(dialog);
    dialog->Show();
    mgr->SetFocus(view);
    Main().ShowConsole(true);
    mgr->SetFocus(dialog);
    Main().ShowConsole(true);
    Main().ShowConsole(false);
    EXPECT_EQ(mgr->GetFocus(), view);
    // A window hidden or gone while the line was open leaves the keys with
    // the root, and the root keeps them afterwards.
    mgr->SetFocus(dialog);
    Main().ShowConsole(true);
    dialog->Hide();
    Main().ShowConsole(false);
    EXPECT_EQ(mgr->GetFocus(), &Main());
    mgr->SetFocus(view);
    Main().ShowConsole(true);
    mgr->DestroyWin(view);
    Main().ShowConsole(false);
    EXPECT_EQ(mgr->GetFocus(), &Main());
    mgr->SetFocus(nullptr);
    mgr->SetFocus(&Main());
    EXPECT_EQ(mgr->GetFocus(), &Main());
}

TEST_F(GraphicWorld, ActivationExchangesTheClipboard) {
    ASSERT_TRUE(Start());
    host->GetClipboard().SetText("line\r\n\tx\x07");
    Proc(kMsgActivateApp, 1);
    EXPECT_EQ(mgr->GetClipboardText(), "line\n    x");
    EXPECT_FALSE(mgr->IsClipboardOwned());
    mgr->SetClipboardText(cRZString("a\nb"), true);
    Proc(kMsgActivateApp, 0);
    EXPECT_EQ(host->GetClipboard().GetText().value_or(""), "a\r\nb");
}

TEST_F(GraphicWorld, OtherHostMessages) {
    ASSERT_TRUE(Start());
    bool defaulted = false;
    EXPECT_EQ(Proc(cGZMainWindowW95::kMsgEraseBackground), 1);
    EXPECT_EQ(Proc(cGZMainWindowW95::kMsgSetCursor), 1);
    EXPECT_EQ(Proc(cGZMainWindowW95::kMsgSysCommand, cGZMainWindowW95::kScScreenSave, 0, &defaulted), 0);
    EXPECT_FALSE(defaulted);
    Proc(cGZMainWindowW95::kMsgSysCommand, 0xF060, 0, &defaulted);
    EXPECT_TRUE(defaulted);
    Proc(kMsgClose);
    EXPECT_EQ(app.closes, 1);
    Proc(cGZMainWindowW95::kMsgAppFirst, 1, 2, &defaulted);
    EXPECT_FALSE(defaulted);
    app.handlePrivate = false;
    Proc(cGZMainWindowW95::kMsgAppSecond, 1, 2, &defaulted);
    EXPECT_TRUE(defaulted);
    EXPECT_EQ(app.privates, (std::vector<uint32_t>{0xC00, 0xC01}));
    Main().SetPassThrough(true);
    Proc(kMsgClose, 0, 0, &defaulted);
    EXPECT_TRUE(defaulted);
    EXPECT_EQ(app.closes, 1);
}

}  // namespace
}  // namespace tova_test
