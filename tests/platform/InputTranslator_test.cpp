/*
 * Feeds hand-built SDL events to an input translator and checks the Windows-style messages it
 * returns, along with the state it keeps between events. Held keys, pointer position, window
 * position and composition all carry over, so the order of Translate calls within a test matters.
 * Text leaves as one message per byte in the current code page, which some tests switch for their
 * own scope. Tests that compose text share a TextInput with the translator and inspect it after
 * each event. The splitting of long text into SDL events is tested separately, without a
 * translator.
 */
#include "platform/CodePage.h"
#include "platform/SdlInput.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

// The modifier field of the event stays zero, so Shift, Ctrl and Alt take effect in these tests
// only through earlier key events sent to the same translator.
SDL_Event Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer; the zeroed event supplies the terminator.
    // Longer text would be cut, possibly inside a character, so pass short strings.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// The click count is what tells a double click from a single one; no time passes between these
// events.
SDL_Event Button(uint8_t button, bool down, int x, int y, int clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = static_cast<uint8_t>(clicks);
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The two data values hold the new position for a move event and stay zero for events that do not
// need them.
SDL_Event WindowEvent(SDL_WindowEventID id, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<uint8_t>(id);
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// Switches the process-wide code page and returns it to 1252 on destruction, not to whatever was
// set before, so nesting two scopes would lose the outer page.
struct CodePageScope {
    explicit CodePageScope(int page) { SetCurrentCodePage(page); }
    ~CodePageScope() { SetCurrentCodePage(1252); }
};

TEST(InputTranslator, KeyTable) {
    // The expected numbers are Windows virtual-key codes. Letters use their upper-case ASCII
    // value, so SDLK_a gives 65, and keypad digits start at 96. A left or right modifier gives the
    // shared code, such as 17 for right Ctrl.
    const std::pair<SDL_Keycode, uint32_t> cases[] = {
        {SDLK_a, 65},          {SDLK_z, 90},         {SDLK_0, 48},          {SDLK_9, 57},
        {SDLK_KP_0, 96},       {SDLK_KP_9, 105},     {SDLK_F1, 112},        {SDLK_F12, 123},
        {SDLK_BACKSPACE, 8},   {SDLK_TAB, 9},        {SDLK_RETURN, 13},     {SDLK_LSHIFT, 16},
        {SDLK_RCTRL, 17},      {SDLK_LALT, 18},      {SDLK_CAPSLOCK, 20},   {SDLK_ESCAPE, 27},
        {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},    {SDLK_PAGEDOWN, 34},   {SDLK_END, 35},
        {SDLK_HOME, 36},       {SDLK_LEFT, 37},      {SDLK_UP, 38},         {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},       {SDLK_INSERT, 45},    {SDLK_DELETE, 46},     {SDLK_SEMICOLON, 186},
        {SDLK_EQUALS, 187},    {SDLK_COMMA, 188},    {SDLK_MINUS, 189},     {SDLK_PERIOD, 190},
        {SDLK_SLASH, 191},     {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},
        {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
    };
    for (const auto& [sym, vk] : cases) {
        EXPECT_EQ(VirtualKeyFromSdl(sym), vk) << SDL_GetKeyName(sym);
        // The round trip starts from the code and not from the SDL key, because two SDL keys can
        // share a code. Right Ctrl may come back as left Ctrl, and both must still give 17.
        EXPECT_EQ(VirtualKeyFromSdl(SdlKeyFromVirtualKey(vk)), vk);
    }
    // A key with no virtual-key code gives 0.
    EXPECT_EQ(VirtualKeyFromSdl(SDLK_AUDIOPLAY), 0u);
}

TEST(InputTranslator, KeyDownUpCarryRepeatAndTransitionBits) {
    InputTranslator t;
    auto down = t.Translate(Key(SDLK_x, true));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].message, kMsgKeyDown);
    EXPECT_EQ(down[0].wParam, 'X');
    // The low part is a repeat count of 1, and a first press sets no other bits.
    EXPECT_EQ(down[0].lParam, 1);
    auto again = t.Translate(Key(SDLK_x, true, true));
    // An auto-repeat is another key-down, told apart only by the bit saying the key was already
    // down.
    EXPECT_EQ(again[0].lParam, 1 | static_cast<intptr_t>(kKeyWasDown));
    EXPECT_TRUE(t.IsKeyDown('X'));
    auto up = t.Translate(Key(SDLK_x, false));
    EXPECT_EQ(up[0].message, kMsgKeyUp);
    // A release reports both that the key was down and that it is now going up. The cast compares
    // 32 bits, so widening of the high bit to intptr_t cannot affect the result.
    EXPECT_EQ(static_cast<uint32_t>(up[0].lParam), 1u | kKeyWasDown | kKeyReleased);
    EXPECT_FALSE(t.IsKeyDown('X'));
}

TEST(InputTranslator, CtrlLetterGivesControlCharacter) {
    InputTranslator t;
    t.Translate(Key(SDLK_LCTRL, true));
    auto c = t.Translate(Key(SDLK_c, true));
    // With Ctrl held the translator adds the character itself, with no text event sent: C is the
    // third letter, so it becomes 3. The character repeats the key-down's lParam.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].message, kMsgKeyDown);
    EXPECT_EQ(c[1].message, kMsgChar);
    EXPECT_EQ(c[1].wParam, 3);
    EXPECT_EQ(c[1].lParam, 1);
}

TEST(InputTranslator, ControlKeysGiveTheirCharacters) {
    InputTranslator t;
    // The first entry names std::pair so that the type of the list can be deduced; the bare braces
    // after it then convert. These keys also yield their character straight from the key-down,
    // without a text event.
    for (auto [sym, ch] : {std::pair{SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_ESCAPE, 27}}) {
        auto out = t.Translate(Key(sym, true));
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1].message, kMsgChar);
        EXPECT_EQ(out[1].wParam, ch);
        // Lets the key go so that each round starts with nothing held.
        t.Translate(Key(sym, false));
    }
}

TEST(InputTranslator, AltMakesSystemKeys) {
    InputTranslator t;
    auto alt = t.Translate(Key(SDLK_LALT, true));
    EXPECT_EQ(alt[0].message, kMsgSysKeyDown);
    auto f4 = t.Translate(Key(SDLK_F4, true));
    ASSERT_EQ(f4.size(), 1u);
    EXPECT_EQ(f4[0].message, kMsgSysKeyDown);
    // F1 is 112, so F4 is 115.
    EXPECT_EQ(f4[0].wParam, 115);
    EXPECT_TRUE(static_cast<uint32_t>(f4[0].lParam) & kKeyAltDown);
    EXPECT_EQ(t.Translate(Key(SDLK_F4, false))[0].message, kMsgSysKeyUp);
    EXPECT_TRUE(t.Translate(Text("f")).empty()) << "Alt+letter types nothing";
    // Alt's own release still counts as a system key, although Alt is up afterwards; the F4 that
    // follows is an ordinary key again.
    EXPECT_EQ(t.Translate(Key(SDLK_LALT, false))[0].message, kMsgSysKeyUp);
    EXPECT_EQ(t.Translate(Key(SDLK_F4, true))[0].message, kMsgKeyDown);
}

TEST(InputTranslator, TextBecomesCodePageBytes) {
    InputTranslator t;
    {
        CodePageScope page(1252);
        auto e = t.Translate(Text("\xC3\xA9"));  // é
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].message, kMsgChar);
        EXPECT_EQ(e[0].wParam, 0xE9);
    }
    {
        CodePageScope page(932);
        auto a = t.Translate(Text("\xE3\x81\x82"));  // hiragana a: 0x82 0xA0
        // A two-byte character becomes two messages, lead byte first, so a receiver has to join
        // them itself.
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a[0].wParam, 0x82);
        EXPECT_EQ(a[1].wParam, 0xA0);
    }
}

TEST(InputTranslator, MouseButtonsFlagsAndDoubleClick) {
    InputTranslator t;
    t.Translate(Key(SDLK_LSHIFT, true));
    auto down = t.Translate(Button(SDL_BUTTON_LEFT, true, 10, 20));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].message, kMsgLButtonDown);
    // The flags describe the state after the event: a press includes its own button, and the
    // release below leaves just Shift.
    EXPECT_EQ(down[0].wParam, static_cast<intptr_t>(kMkLButton | kMkShift));
    EXPECT_EQ(PointX(down[0].lParam), 10);
    EXPECT_EQ(PointY(down[0].lParam), 20);
    auto up = t.Translate(Button(SDL_BUTTON_LEFT, false, 10, 20));
    EXPECT_EQ(up[0].message, kMsgLButtonUp);
    EXPECT_EQ(up[0].wParam, static_cast<intptr_t>(kMkShift));
    // Even click counts give a double click and odd ones a plain press, so a run of fast clicks
    // alternates: 2 is double, 3 is single, 4 is double.
    EXPECT_EQ(t.Translate(Button(SDL_BUTTON_LEFT, true, 10, 20, 2))[0].message, kMsgLButtonDblClk);
    EXPECT_EQ(t.Translate(Button(SDL_BUTTON_LEFT, true, 10, 20, 3))[0].message, kMsgLButtonDown);
    EXPECT_EQ(t.Translate(Button(SDL_BUTTON_RIGHT, true, 1, 2, 4))[0].message, kMsgRButtonDblClk);
    // The middle button has no message, so the result is empty and must not be indexed.
    EXPECT_TRUE(t.Translate(Button(SDL_BUTTON_MIDDLE, true, 1, 2)).empty());

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    auto w = t.Translate(wheel);
    EXPECT_EQ(w[0].message, kMsgMouseWheel);
    // One notch is 120, signed, in the high half of wParam. Without the cast to int16_t, -120
    // would read as 65416.
    EXPECT_EQ(static_cast<int16_t>((w[0].wParam >> 16) & 0xFFFF), -120);
}

TEST(InputTranslator, NegativePositionsKeepTheirSign) {
    InputTranslator t;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = -5;
    move.motion.y = 300;
    auto m = t.Translate(move);
    // A pointer can lie left of or above the window. Read as an unsigned 16-bit value, -5 would
    // come back as 65531.
    EXPECT_EQ(PointX(m[0].lParam), -5);
    EXPECT_EQ(PointY(m[0].lParam), 300);
}

TEST(InputTranslator, WindowEvents) {
    InputTranslator t;
    EXPECT_EQ(t.Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED))[0].message, kMsgActivateApp);
    // Shift goes down and no release follows, as happens when another window takes the focus.
    // Without clearing held keys on focus loss, Shift would seem stuck.
    t.Translate(Key(SDLK_LSHIFT, true));
    auto lost = t.Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(lost[0].message, kMsgActivateApp);
    EXPECT_EQ(lost[0].wParam, 0);
    EXPECT_FALSE(t.IsKeyDown(kVkShift)) << "keys held when focus goes are released";
    EXPECT_EQ(t.Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE))[0].message, kMsgClose);
    EXPECT_EQ(t.Translate(WindowEvent(SDL_WINDOWEVENT_EXPOSED))[0].message, kMsgPaint);
    // The translator remembers this position, since the leave event below carries no coordinates
    // of its own.
    auto moved = t.Translate(WindowEvent(SDL_WINDOWEVENT_MOVED, 100, 50));
    EXPECT_EQ(moved[0].message, kMsgMove);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 7;
    move.motion.y = 8;
    EXPECT_FALSE(t.PointerInside()) << "no mouse event yet";
    t.Translate(move);
    EXPECT_TRUE(t.PointerInside());
    auto leave = t.Translate(WindowEvent(SDL_WINDOWEVENT_LEAVE));
    EXPECT_EQ(leave[0].message, kMsgNcMouseMove);
    // The window position plus the last pointer position: 100 + 7 = 107 across and 50 + 8 = 58
    // down.
    EXPECT_EQ(PointX(leave[0].lParam), 107) << "desktop coordinates";
    EXPECT_EQ(PointY(leave[0].lParam), 58);
    EXPECT_FALSE(t.PointerInside()) << "the pointer left";
    t.Translate(move);
    EXPECT_TRUE(t.PointerInside()) << "back with the next move";
}

TEST(InputTranslator, CompositionMarksTheSelectedClause) {
    CodePageScope page(932);
    TextInput input;
    InputTranslator t(&input);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    // The literal is split before b because a hex escape takes as many hex digits as follow;
    // joined, \x82b would be read as one oversized value.
    std::strcpy(edit.edit.text, "a\xE3\x81\x82" "b");  // a, hiragana a, b
    edit.edit.start = 1;
    edit.edit.length = 1;
    auto out = t.Translate(edit);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].message, kMsgImeStartComposition);
    EXPECT_EQ(out[1].message, kMsgImeComposition);
    EXPECT_EQ(out[1].lParam, static_cast<intptr_t>(kGcsCompStr | kGcsCompAttr));
    EXPECT_EQ(input.Text(), "a\x82\xA0" "b");
    // SDL counts the clause in characters, but attributes are kept per byte of the converted text.
    // Character 1 takes two bytes in page 932, so bytes 1 and 2 are marked and the single-byte a
    // and b are not.
    EXPECT_EQ(input.Attributes(), (std::vector<uint8_t>{0, 1, 1, 0}));

    auto committed = t.Translate(Text("\xE3\x81\x82"));
    // The end of the composition comes first, then the two bytes of the committed character.
    ASSERT_EQ(committed.size(), 3u);
    EXPECT_EQ(committed[0].message, kMsgImeEndComposition);
    EXPECT_EQ(committed[1].message, kMsgChar);
    EXPECT_FALSE(input.IsComposing());

    // Composes again, then sends an empty edit: a cancelled composition ends with one message and
    // types no characters.
    t.Translate(edit);
    SDL_Event cleared{};
    cleared.type = SDL_TEXTEDITING;
    auto end = t.Translate(cleared);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].message, kMsgImeEndComposition);
}

// Whether every character of the text is complete.
bool WholeUtf8Characters(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length. A continuation byte such as 0x81 gives 0, so a piece
        // that starts in the middle of a character is rejected.
        const size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // Catches a character cut off at the end, and keeps the loop below from reading past the
        // text.
        if (width == 0 || i + width > text.size()) return false;
        for (size_t k = 1; k < width; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += width;
    }
    return true;
}

TEST(InputTranslator, LongTextIsCutIntoEventsOfWholeCharacters) {
    const std::string hiragana = "\xE3\x81\x82";         // 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80";       // 4 bytes
    struct Case {
        const char* what;
        std::string text;
        // Expected number of events. Zero leaves the count unchecked, except for empty text, where
        // it really means none.
        size_t events;
    };
    std::string kana, mixed;
    for (int i = 0; i < 30; ++i) kana += hiragana;
    for (int i = 0; i < 20; ++i) mixed += "a\xC3\xA9" + emoji;  // 1 + 2 + 4 bytes
    // An event has 32 bytes, one of them for the terminator. 100 letters therefore split as 31 +
    // 31 + 31 + 7, while kana fit ten to an event, 30 bytes, because an eleventh would need 33.
    const Case cases[] = {
        {"100 letters", std::string(100, 'x'), 4},
        {"31 letters fill one event", std::string(31, 'y'), 1},
        {"30 kana (90 bytes)", kana, 3},
        {"mixed widths", mixed, 0},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) {
        const std::vector<SDL_Event> events = TextInputEvents(c.text);
        if (c.events != 0 || c.text.empty()) EXPECT_EQ(events.size(), c.events) << c.what;
        std::string joined;
        for (const SDL_Event& e : events) {
            EXPECT_EQ(e.type, SDL_TEXTINPUT) << c.what;
            // The bounded search returns the full buffer size when there is no terminator, so the
            // next check fails cleanly instead of reading beyond the array.
            const size_t size = strnlen(e.text.text, sizeof e.text.text);
            ASSERT_LT(size, sizeof e.text.text) << c.what;  // terminated
            ASSERT_GT(size, 0u) << c.what;
            // Each event starts on a character and ends on one.
            const std::string piece(e.text.text, size);
            EXPECT_TRUE(WholeUtf8Characters(piece)) << c.what;
            joined += piece;
        }
        EXPECT_EQ(joined, c.text) << c.what;
    }
}

TEST(InputTranslator, ALongCompositionArrivesWholeAndItsTextIsFreed) {
    CodePageScope page(932);
    TextInput input;
    InputTranslator t(&input);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\xE3\x81\x82";  // 120 bytes, past the short event's 32
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING_EXT;
    // Must come from SDL's own allocator, since the text is released by the translator with SDL's
    // matching free.
    edit.editExt.text = SDL_strdup(text.c_str());  // the translator frees it (the leak check sees it)
    edit.editExt.start = 39;
    edit.editExt.length = 1;
    auto out = t.Translate(edit);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].message, kMsgImeComposition);
    ASSERT_EQ(input.Text().size(), 80u);  // two bytes a character in 932
    EXPECT_EQ(input.Attributes()[77], 0);
    // Character 39 is the last of 40, at two bytes each: bytes 78 and 79 are selected and byte 77
    // still belongs to the character before.
    EXPECT_EQ(input.Attributes()[78], 1);
    EXPECT_EQ(input.Attributes()[79], 1);
}

TEST(InputTranslator, CandidateListsInTheCodePageCloseWithTheComposition) {
    CodePageScope page(932);
    TextInput input;
    EXPECT_EQ(input.ClearCandidates(), TextInput::kCandidatesNone);
    // The entries are converted to the code page on the way in. Of the numbers, 7 is past the
    // three entries and becomes 2, and -2 becomes 0, but a page size larger than the list is kept.
    EXPECT_EQ(input.SetCandidates({"\xE6\x97\xA5", "b", "c"}, 7, -2, 9), TextInput::kCandidatesOpened);
    ASSERT_TRUE(input.HasCandidates());
    EXPECT_EQ(input.GetCandidates().entries, (std::vector<std::string>{"\x93\xFA", "b", "c"}));
    EXPECT_EQ(input.GetCandidates().selection, 2);  // kept inside the list
    EXPECT_EQ(input.GetCandidates().pageStart, 0);
    EXPECT_EQ(input.GetCandidates().pageSize, 9);
    // The return value says what changed for the caller: a new list while one is open is a change,
    // and an empty list closes it.
    EXPECT_EQ(input.SetCandidates({"x"}, 0, 0, 0), TextInput::kCandidatesChanged);
    EXPECT_EQ(input.SetCandidates({}, 0, 0, 0), TextInput::kCandidatesClosed);
    EXPECT_FALSE(input.HasCandidates());

    // A committed text closes an open list before the composition ends.
    InputTranslator t(&input);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "\xE3\x81\x82");
    t.Translate(edit);
    // Set directly on the shared TextInput after the composition began; the translator finds the
    // open list there when the text is committed.
    input.SetCandidates({"a", "b"}, 0, 0, 0);
    auto committed = t.Translate(Text("\xE3\x81\x82"));
    ASSERT_GE(committed.size(), 2u);
    EXPECT_EQ(committed[0].message, kMsgImeNotify);
    EXPECT_EQ(committed[0].wParam, TextInput::kCandidatesClosed);
    EXPECT_EQ(committed[1].message, kMsgImeEndComposition);
    EXPECT_FALSE(input.HasCandidates());
}

TEST(InputTranslator, TheSystemCompositionDisplayIsASwitchTheBackendHears) {
    TextInput input;
    std::vector<bool> heard;
    input.onSystemComposition = [&](bool on) { heard.push_back(on); };
    EXPECT_FALSE(input.ShowsSystemComposition());
    input.ShowSystemComposition(true);
    EXPECT_TRUE(input.ShowsSystemComposition());
    input.ShowSystemComposition(false);
    // The callback hears each switch with its new value; the initial off state is not announced.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(InputTranslator, ACommittedWordIsFourCharacterMessagesInCodePage932) {
    CodePageScope page(932);
    TextInput input;
    InputTranslator t(&input);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93");  // nihon in kana
    t.Translate(edit);
    const auto out = t.Translate(Text("\xE6\x97\xA5\xE6\x9C\xAC"));  // the word, in kanji
    // One end message and four bytes, two for each kanji. The kana being composed leave no
    // characters behind, and with no candidate list open no closing notice comes first.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].message, kMsgImeEndComposition);
    const intptr_t bytes[] = {0x93, 0xFA, 0x96, 0x7B};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[static_cast<size_t>(i) + 1].message, kMsgChar);
        EXPECT_EQ(out[static_cast<size_t>(i) + 1].wParam, bytes[i]);
    }
}

}  // namespace
}  // namespace platform
