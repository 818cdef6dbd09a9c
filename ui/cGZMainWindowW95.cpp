/*
 * Turns the host's message stream into framework messages and keeps the root window, the host
 * window and the graphic system in step. Init registers the root with the window manager, obtains
 * a host window and then installs the dispatcher that feeds WindowProc; Shutdown detaches them
 * again. WindowProc answers window-management messages itself, then updates key and capture state,
 * calls Convert and routes the result through the manager. Those updates must come before the
 * conversion, which reads them as modifiers. ShowConsole and OnFocusGained share mpFocusReturn to
 * give the keys back when the console line closes.
 */
#include "ui/cGZMainWindowW95.h"

#include <algorithm>

#include "framework/cGZApp.h"
#include "framework/cGZCheatCodeManager.h"
#include "framework/cGZFrameWork.h"
#include "framework/cGZFrameWorkW95.h"
#include "platform/Display.h"
#include "platform/HostWindow.h"
#include "platform/WindowMessages.h"
#include "ui/GZHostWindow.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinIMEComposition.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cIGZUIApp.h"
#include "ui/graphics/cGZGraphicSystemW95.h"
#include "ui/graphics/cGZScreenBuffer.h"
#include "ui/graphics/cIGZPresenter3D.h"

using namespace platform;

namespace {
// Style flag bits.
constexpr uint32_t kStyleCaptionBit = 2, kStyleNoPopupBit = 4, kStyleSysMenu = 8;
// 27 is 16 + 8 + 2 + 1: the caption and system-menu bits are set and the no-popup bit is clear, so
// FrameOfStyle gives a captioned frame.
constexpr uint32_t kInitialStyle = 27;

// Either the caption or the system-menu bit decides for a caption, whatever the no-popup bit says;
// flags of 0 give a popup frame.
WindowFrame FrameOfStyle(uint32_t flags) {
    if (flags & kStyleCaptionBit || flags & kStyleSysMenu) return WindowFrame::Caption;
    return flags & kStyleNoPopupBit ? WindowFrame::Border : WindowFrame::Popup;
}

// Shift, Ctrl and the buttons come from the message's own wParam, so they match the moment of the
// mouse event. Alt is taken from the keyboard state instead; other bits of keyModifiers are
// dropped here.
uint32_t MouseModifiers(intptr_t wParam, uint32_t keyModifiers) {
    uint32_t m = keyModifiers & kGZModAlt;
    if (wParam & kMkShift) m |= kGZModShift;
    if (wParam & kMkControl) m |= kGZModCtrl;
    if (wParam & kMkLButton) m |= kGZModLButton;
    if (wParam & kMkRButton) m |= kGZModRButton;
    return m;
}
}  // namespace

cGZMainWindowW95::cGZMainWindowW95(cGZGraphicSystemW95* graphics) : mpGraphics(graphics) {}

cGZMainWindowW95::~cGZMainWindowW95() { Shutdown(); }

cGZMessage cGZMainWindowW95::Convert(uint32_t message, intptr_t wParam, intptr_t lParam, int32_t rootWidth,
                                     int32_t rootHeight, uint32_t keyModifiers) {
    uint32_t type = 0;
    switch (message) {
        case kMsgChar: return {kGZMsgChar, wParam, 0, 0};
        case kMsgKeyDown:
        case kMsgSysKeyDown: return {kGZMsgKeyDown, wParam, keyModifiers, 0};
        case kMsgKeyUp:
        case kMsgSysKeyUp: return {kGZMsgKeyUp, wParam, keyModifiers, 0};
        case kMsgLButtonDown: type = kGZMsgLButtonDown; break;
        case kMsgRButtonDown: type = kGZMsgRButtonDown; break;
        case kMsgLButtonDblClk: type = kGZMsgLButtonDblClk; break;
        case kMsgRButtonDblClk: type = kGZMsgRButtonDblClk; break;
        case kMsgLButtonUp: type = kGZMsgLButtonUp; break;
        case kMsgRButtonUp: type = kGZMsgRButtonUp; break;
        case kMsgMouseMove: type = kGZMsgMouseMove; break;
        case kMsgMouseWheel: type = kGZMsgMouseWheel; break;
        case kMsgNcMouseMove:
            // Screen coordinates as the host gives them.
            return {kGZMsgNonClientMouseMove, PointX(lParam), PointY(lParam), MouseModifiers(wParam, keyModifiers)};
        default: return {0, 0, 0, 0};
    }
    // A captured mouse can report points outside the window: in a root 640 wide, x 700 becomes 639
    // and x -5 becomes 0. The inner max keeps the upper bound from falling below 0 for an empty
    // root, which std::clamp does not allow.
    const int32_t x = std::clamp(PointX(lParam), 0, std::max(rootWidth - 1, 0));
    const int32_t y = std::clamp(PointY(lParam), 0, std::max(rootHeight - 1, 0));
    return {type, x, y, MouseModifiers(wParam, keyModifiers)};
}

std::string cGZMainWindowW95::ClipboardIn(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The unsigned cast keeps bytes from 128 up, which would compare as negative where char is
        // signed. For example, "a", CR, LF, tab, "b" comes out as "a", LF, four spaces, "b".
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t') out += "    ";
        else if (u >= 32 || c == '\n') out += c;
    }
    return out;
}

std::string cGZMainWindowW95::ClipboardOut(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        // A CR is added without looking at what precedes the LF, so text that already has CR LF
        // pairs would get a second CR. ClipboardIn strips them on the way in.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool cGZMainWindowW95::Init() {
    // A second call after success changes nothing; after a failed one mbStarted is still false, so
    // Init runs again.
    if (mbStarted) return true;
    cGZWinMgrW95* mgr = GZWinMgr();
    mnStyleFlags = kInitialStyle;
    const cRZRect screen = mpGraphics ? mpGraphics->GetScreenRect() : cRZRect{0, 0, 640, 480};
    SetArea(screen.left, screen.top, screen.right, screen.bottom);
    // The base version is called on purpose of effect: this class's SetFlag would also show or
    // hide the host window, which may not exist yet.
    cGZWin::SetFlag(kGZWinVisible, false);
    if (mgr) {
        mgr->SetRootWin(this);
        mgr->SetFocus(this);
    }
    cIGZUIApp* app = GZGetUIApp();
    mpCheats = std::make_unique<cGZCheatCodeManager>(app && app->GetCheatManagerValue() != 0);
    // A host given through SetHostWindow before Init is used as it is and stays the caller's.
    // Otherwise one is created and owned by mpOwnHostFallback, with mpHost as a plain pointer to
    // it.
    if (!mpHost) {
        std::string error;
        HostWindowOptions options{mCaption, Width(), Height(), FrameOfStyle(mnStyleFlags)};
        mpOwnHostFallback = HostWindow::Create(options, &error);
        mpHost = mpOwnHostFallback.get();
    }
    if (!mpHost) {
        mpCheats.reset();
        return false;
    }
    GZSetHostWindow(mpHost);
    // What the keyboard reports as held now (the mouse buttons among the
    // keys, Caps Lock's toggle) is the host window's live state.
    platform::HostWindow* host = mpHost;
    // The lambdas hold the raw host pointer, so Shutdown must replace them before the host is
    // destroyed.
    cRZKeyboard::SetHostState({[host](uint32_t vk) { return host->IsKeyDown(vk); },
                               [host](uint32_t vk) { return host->IsKeyToggled(vk); }});
    // The system's own composition display stays off unless wide mode is on.
    mpHost->GetTextInput().ShowSystemComposition(GZGetIMEWideMode());
    mpHost->Attach(MessageQueue::Current());
    if (mpGraphics && mpGraphics->GetFramework())
        mpGraphics->GetFramework()->SetMessageDispatcher([this](const QueuedMessage& m) { Dispatch(m); });
    mbStarted = true;
    return cGZWin::Init();
}

bool cGZMainWindowW95::Shutdown() {
    // The destructor calls this too, so a window already shut down, or one that was not started,
    // returns at once.
    if (!mbStarted) return true;
    cGZWin::SetFlag(kGZWinVisible, false);
    // The console line is a child of the root; its pointer is cleared before the children are
    // deleted so that it does not dangle.
    mpConsole = nullptr;
    // The window tree goes with the root (the console line among it).
    DeleteAllChildren();
    if (GZWinMgr()) GZWinMgr()->SetConsoleWin(nullptr);
    if (mbScreenBufferShown) {
        // The screen buffer belongs to the graphic system.
        mpOwnBuffer = nullptr;
        SetDrawBuffer(nullptr);
        mbScreenBufferShown = false;
    }
    if (mpHost) {
        mpHost->Show(false);
        mpHost->Detach();
        // The global pointer is cleared only while it still names this host, leaving one installed
        // later by someone else in place.
        if (GZGetHostWindow() == mpHost) GZSetHostWindow(nullptr);
        cRZKeyboard::SetHostState({});
    }
    // A host created by Init is forgotten before it is destroyed. One supplied by the caller stays
    // in mpHost, so a later Init uses it again.
    if (mpOwnHostFallback) mpHost = nullptr;
    mpOwnHostFallback.reset();
    mCaption.clear();
    mpCheats.reset();
    mbStarted = false;
    if (mpGraphics && mpGraphics->GetFramework()) mpGraphics->GetFramework()->SetMessageDispatcher(nullptr);
    cGZWin::Shutdown();
    return true;
}

void cGZMainWindowW95::CenterOverRect(const cRZRect&) {
    // The rectangle plays no part: the host centres itself, and in full screen nothing moves.
    if (mpHost && !(mpGraphics && mpGraphics->IsFullScreen())) mpHost->Center();
}

uint32_t cGZMainWindowW95::SetFlag(uint32_t mask, bool on) {
    const uint32_t result = cGZWin::SetFlag(mask, on);
    // The base flag is set first, then mirrored on the host window; masks without the visible bit
    // leave the host alone.
    if ((mask & kGZWinVisible) && mpHost) {
        mpHost->Show(on);
        if (on) mpHost->Raise();
    }
    return result;
}

void cGZMainWindowW95::SetText(const cRZString& text) {
    cGZWin::SetText(text);
    mCaption = text;
    if (mpHost) mpHost->SetTitle(mCaption);
}

bool cGZMainWindowW95::OnKeyDown(uint32_t key, uint32_t modifiers) {
    // The key that stops a movie is not swallowed; it still goes through the hot-key test and the
    // base handling below.
    if (mpGraphics && mpGraphics->IsMoviePlaying()) mpGraphics->StopMovie(1);
    // Both Shift and Ctrl must be held, while other modifiers are ignored. The key is accepted as
    // capital or small letter, such as 67 or 99 for C.
    if ((modifiers & (kGZModShift | kGZModCtrl)) == (kGZModShift | kGZModCtrl)) {
        const bool hotKey = mnLanguage == 16 ? (key == 66 || key == 98) : (key == 67 || key == 99);
        if (hotKey) {
            ShowConsole(true);
            return true;
        }
    }
    return cGZWin::OnKeyDown(key, modifiers);
}

bool cGZMainWindowW95::OnLButtonDown(int32_t, int32_t, uint32_t) {
    if (mpGraphics && mpGraphics->IsMoviePlaying()) mpGraphics->StopMovie(1);
    return true;
}

bool cGZMainWindowW95::OnCommand(intptr_t code, intptr_t source) {
    if (code == kCmdConsoleEnter) {
        // Enter counts only when it comes from the current console line and the cheat manager
        // exists.
        if (!mpConsole || source != reinterpret_cast<intptr_t>(mpConsole) || !mpCheats) return false;
        const cRZString line = mpConsole->GetText();
        // An empty line just closes the console. Of a longer one the first 255 characters are
        // executed, and a refused line returns before ShowConsole, so the typed text stays for
        // correction.
        if (!line.empty()) {
            const std::string text = line.substr(0, kConsoleMax);
            if (!mpCheats->ExecuteCheatLine(text.c_str())) return false;  // stays open
        }
        ShowConsole(false);
        return false;
    }
    if (code == kCmdConsoleCancel) {
        ShowConsole(false);
        return false;
    }
    return cGZWin::OnCommand(code, source);
}

// Runs when the focus lands on the root, as it does when the console line is hidden. The focus
// moves on to mpFocusReturn if that window can still take it; with none set, the root keeps it.
bool cGZMainWindowW95::OnFocusGained(cGZWin*) {
    cGZWinMgrW95* mgr = GZWinMgr();
    // A window gone, or no longer shown, cannot take the keys.
    if (mpFocusReturn && mgr && (!mgr->IsWin(mpFocusReturn) || !mpFocusReturn->IsVisibleUpward()))
        mpFocusReturn = nullptr;
    if (mpFocusReturn && mgr) mgr->SetFocus(mpFocusReturn);
    return true;
}

void cGZMainWindowW95::Invalidate() {
    cGZWin::Invalidate();
    // Excluding this window keeps the call from recursing into itself, and IsWin guards against a
    // window that is already gone.
    if (cGZWinMgrW95* mgr = GZWinMgr())
        if (cGZWin* w = mgr->GetRedrawAfterModalWin(); w && w != this && mgr->IsWin(w)) w->Invalidate();
}

bool cGZMainWindowW95::Update(bool force) {
    const bool drawn = cGZWin::Update(force);
    Invalidate();  // the root is redrawn every frame
    return drawn;
}

// Works in two stages: the first switch answers messages that need no window manager, the second
// updates input state before the message is converted and routed. The result is the value the host
// receives, and byDefault marks the message as unhandled.
intptr_t cGZMainWindowW95::WindowProc(uint32_t message, intptr_t wParam, intptr_t lParam, bool* defaulted) {
    auto byDefault = [&]() -> intptr_t {
        if (defaulted) *defaulted = true;
        return 0;
    };
    if (defaulted) *defaulted = false;
    // Tested before anything else, so in these states no key, button or pointer state changes.
    if (GZIsShuttingDown() || mbPassThrough) return byDefault();
    // The input-method windows see their messages first.
    if (GZImeHandleMessage(message, wParam, lParam)) return 0;
    cGZWinMgrW95* mgr = GZWinMgr();
    switch (message) {
        case kMsgDestroy:
            if (mpGraphics && mpGraphics->GetFramework()) mpGraphics->GetFramework()->Quit(0);
            else MessageQueue::Current()->PostQuit(0);
            return 0;
        case kMsgMove:
        case kMsgSize: OnWin32Move(); return 0;
        case kMsgPaint:
            // Nothing is drawn here: the whole root area is handed to the presenter as dirty.
            if (mpGraphics) {
                cGZScreenBuffer& screen = mpGraphics->GetScreenBuffer();
                if (cIGZPresenter3D* p = screen.GetPresenter()) {
                    p->SetPaintRect(GetArea());
                    p->DirtyList(1).AddRect(GetArea());
                }
            }
            return 0;
        case kMsgClose:
            // The application decides whether and how to close: its window
            // hook when one is installed, else its quit question.
            if (cIGZUIApp* app = GZGetUIApp()) {
                if (mpHost) mpHost->Raise();
                app->OnCloseRequest();
            } else if (cIGZApp* app = mpGraphics && mpGraphics->GetFramework() ? mpGraphics->GetFramework()->GetApp()
                                                                             : nullptr) {
                if (mpHost) mpHost->Raise();
                app->OnQuitRequest();
            }
            return 0;
        case kMsgActivateApp: Activate(wParam != 0); return 0;
        case kMsgDisplayChange: return DisplayChange(wParam);
        // A result of 1 tells the host that the background is already erased and the cursor
        // already set, so it does neither itself.
        case kMsgEraseBackground:
        case kMsgSetCursor: return 1;
        case kMsgSysCommand:
            // The system uses the low four bits of the command internally, so they are masked off:
            // 0xF142 still matches kScScreenSave. Answering 0 keeps the screen saver and the
            // monitor's power saving from starting.
            if ((wParam & 0xFFF0) == kScScreenSave || (wParam & 0xFFF0) == kScMonitorPower) return 0;
            return byDefault();
        case kMsgPaletteChanged:
        case kMsgQueryNewPalette: return 0;  // no palette of our own on 16-bit screens
        case kMsgAppFirst:
        case kMsgAppSecond:
            if (cIGZUIApp* app = GZGetUIApp(); app && app->HandlePrivateMessage(message, wParam, lParam)) return 0;
            return byDefault();
        default: break;
    }
    if (!mgr) return byDefault();
    cIGZKeyboard& keyboard = mgr->GetKeyboard();
    switch (message) {
        case kMsgLButtonDown:
        case kMsgLButtonDblClk:
        case kMsgRButtonDown:
        case kMsgRButtonDblClk:
        case kMsgMouseWheel:
            // Capture lets a drag that leaves the window still deliver its moves and the button
            // release.
            if (mpHost) mpHost->SetCapture(true);
            break;
        case kMsgLButtonUp:
        case kMsgRButtonUp:
            if (mpHost) mpHost->SetCapture(false);
            break;
        case kMsgKeyDown:
        // Key changes are recorded before GetModifiers is read below, so a key message carries the
        // state that includes its own key.
        case kMsgSysKeyDown: keyboard.KeyDown(static_cast<uint32_t>(wParam)); break;
        case kMsgKeyUp:
        case kMsgSysKeyUp: keyboard.KeyUp(static_cast<uint32_t>(wParam)); break;
        default: break;
    }
    // Every message carries the state of the input stream where it stands in
    // it: the host has already taken in everything it drained, so its live
    // state may be ahead (a release registered before the moves that came
    // before it are handled).
    const bool clientMouse = message >= kMsgMouseMove && message <= kMsgMouseWheel;
    // A cursor-refresh move does not bring its own state: the point comes from the manager's
    // cursor, the buttons from the last mouse message handled, and Shift and Ctrl from the
    // keyboard. It therefore leaves mnStreamButtons unchanged.
    if (message == kMsgMouseMove && (static_cast<uint32_t>(wParam) & kMkCursorRefresh) != 0) {
        int32_t x = 0, y = 0;
        mgr->GetCursorPos(x, y);
        lParam = PackPoint(x, y);
        wParam = mnStreamButtons;
        if (keyboard.IsKeyDown(cRZKeyboard::kVKShift)) wParam |= kMkShift;
        if (keyboard.IsKeyDown(cRZKeyboard::kVKControl)) wParam |= kMkControl;
    } else if (clientMouse) {
        mnStreamButtons = static_cast<uint32_t>(wParam) & (kMkLButton | kMkRButton);
    }
    uint32_t keyMods = keyboard.GetModifiers();
    // Key messages learn of held buttons this way: with the left button down and Shift held, the
    // modifiers are 16 + 1 = 17. For mouse messages Convert keeps just Alt from this value.
    if ((mnStreamButtons & kMkLButton) != 0) keyMods |= kGZModLButton;
    if ((mnStreamButtons & kMkRButton) != 0) keyMods |= kGZModRButton;
    const cGZMessage converted = Convert(message, wParam, lParam, Width(), Height(), keyMods);
    if (converted.type == 0) return byDefault();
    // Convert yields types 4 to 6 for characters and keys and 7 to 15 for the mouse, so one
    // comparison separates them. A mouse message has its modifiers in c.
    const bool mouse = converted.type >= kGZMsgLButtonDown;
    mgr->SetEventModifiers(mouse ? static_cast<uint32_t>(converted.c) : keyMods);
    // A non-client move is left out because its point is in screen coordinates, not in the root's.
    if (clientMouse) mgr->SetEventPointer(static_cast<int32_t>(converted.a), static_cast<int32_t>(converted.b));
    if (converted.type == kGZMsgMouseMove || converted.type == kGZMsgNonClientMouseMove) {
        mnMouseX = static_cast<int32_t>(converted.a);
        mnMouseY = static_cast<int32_t>(converted.b);
        mgr->RouteMessage(converted);
        return 0;
    }
    if (converted.type >= kGZMsgLButtonDown) {
        mgr->RouteMessage(converted);
        return 0;
    }
    // Unlike mouse messages, which count as handled either way, a key or character that no window
    // takes goes on to the host's default handling.
    if (mgr->RouteMessage(converted)) return 0;
    return byDefault();
}

bool cGZMainWindowW95::OnCtrlQ() {
    if (cIGZApp* app = mpGraphics && mpGraphics->GetFramework() ? mpGraphics->GetFramework()->GetApp() : nullptr)
        app->OnQuitRequest();
    return true;
}

// Exchanges clipboard text with the system at each switch: taken in on activation, written out on
// deactivation if the manager reports that it owns the text. Otherwise the system clipboard is
// left as it is. Both application hooks are told last, after that exchange.
void cGZMainWindowW95::Activate(bool active) {
    cGZWinMgrW95* mgr = GZWinMgr();
    GZSetAppActive(active);
    if (active) {
        if (mpHost && mgr)
            if (auto text = mpHost->GetClipboard().GetText()) mgr->SetClipboardText(ClipboardIn(*text), false);
    } else {
        if (mpHost && mgr && mgr->IsClipboardOwned())
            mpHost->GetClipboard().SetText(ClipboardOut(mgr->GetClipboardText()));
        if (mpGraphics && mpGraphics->IsMoviePlaying()) mpGraphics->StopMovie(1);
        if (mgr) mgr->SetOverrideCursor(nullptr, false);
    }
    if (cIGZUIApp* app = GZGetUIApp()) app->OnActivate(active);
    if (cIGZApp* app = mpGraphics && mpGraphics->GetFramework() ? mpGraphics->GetFramework()->GetApp() : nullptr)
        app->SetActive(active);
}

intptr_t cGZMainWindowW95::DisplayChange(intptr_t bits) {
    // Depths of 15 and 16 bits are accepted without action, as is a change in full screen or
    // before the graphic system has started. A change to 32 bits in a window stops drawing before
    // the application is told.
    if (!mpGraphics || mpGraphics->GetState() == cGZGraphicSystem::kNotStarted || mpGraphics->IsFullScreen() ||
        bits == 15 || bits == 16)
        return 0;
    mpGraphics->StopDrawing();
    if (cIGZUIApp* app = GZGetUIApp()) app->OnDisplayDepthChanged();
    return 1;
}

void cGZMainWindowW95::OnWin32Move() {
    if (!mpGraphics) return;
    cGZScreenBuffer& screen = mpGraphics->GetScreenBuffer();
    // In full screen, or without a host, the root's own area is the view; in a window the host's
    // client rectangle is used, so the view follows moves and size changes.
    if (mpGraphics->IsFullScreen() || !mpHost) {
        screen.SetViewRect(GetArea());
        return;
    }
    const platform::Rect r = mpHost->ClientRect();
    screen.SetViewRect({r.left, r.top, r.right, r.bottom});
}

void cGZMainWindowW95::SetWindowedStyle() {
    if (!mpHost) return;
    // The frame comes first so that the client size is applied to the captioned window, and
    // centring comes last because it depends on the final size.
    mpHost->SetFrame(WindowFrame::Caption);
    mpHost->SetClientSize(Width(), Height());
    CenterOverRect(GetArea());
}

void cGZMainWindowW95::SetFullScreenStyle() {
    mnStyleFlags = 0;
    if (mpHost) mpHost->SetFrame(WindowFrame::Popup);
}

void cGZMainWindowW95::SetScreenBuffer(cGZBuffer* buffer) {
    // The screen buffer belongs to the graphic system: the root only draws into it.
    mpOwnBuffer = buffer;
    // Passing null also clears this flag, so Shutdown has no buffer left to detach.
    mbScreenBufferShown = buffer != nullptr;
    SetDrawBuffer(buffer);
    UpdateDrawBuffers();
}

void cGZMainWindowW95::SetConsoleEdit(cGZWin* edit) {
    cGZWinMgrW95* mgr = GZWinMgr();
    // The old line may already have been destroyed with its parent or by the manager, hence the
    // IsWin test before it is destroyed here.
    if (mpConsole && mgr && mgr->IsWin(mpConsole)) mgr->DestroyWin(mpConsole);
    mpConsole = edit;
    if (mgr) mgr->SetConsoleWin(edit);
    if (!edit) return;
    AddChild(edit);
    // As owner, this window receives the line's enter and cancel commands in OnCommand. The line
    // stays hidden until ShowConsole.
    edit->SetOwner(this);
    edit->Hide();
}

void cGZMainWindowW95::SetConsoleText(const cRZString& text) {
    if (mpConsole) mpConsole->SetText(text.substr(0, kConsoleMax));
}

// The order matters both ways. On opening, the focused window is noted before the line takes the
// focus; on closing, mpFocusReturn must still be set while Hide runs, because OnFocusGained reads
// it, and is cleared afterwards.
void cGZMainWindowW95::ShowConsole(bool show) {
    if (!mpConsole) return;
    cGZWinMgrW95* mgr = GZWinMgr();
    if (show) {
        // The keys go back where they were when the line closes (a line shown
        // again while open keeps the window it came from).
        if (cGZWin* had = mgr ? mgr->GetFocus() : nullptr;
            had && had != mpConsole && had != this && !mpConsole->TestFlag(kGZWinVisible))
            mpFocusReturn = had;
        mpConsole->Show();
        mpConsole->BringToFront();
        if (mgr) mgr->SetFocus(mpConsole);
        mpConsole->SetAlwaysRedraw(true);
    } else {
        // Hiding gives the focus to the root, which hands it on.
        mpConsole->Hide();
        // Emptied on closing, so the next opening starts with a blank line unless SetConsoleText
        // fills it.
        mpConsole->SetText(cRZString(""));
        // Given back once: a later focus on the root stays there.
        mpFocusReturn = nullptr;
    }
}
