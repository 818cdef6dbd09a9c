/*
 * Expands each script step into small closures in one queue, mActions, and plays the queue from
 * the frame hook. Add and its helpers only append; nothing reaches the host window until OnFrame
 * takes the next entry. A click, drag or key press therefore spreads over several frames, and the
 * loop can dispatch each event before the next one goes out. The closures keep the host by
 * reference and some keep the player's address, so both must stay in place while steps are queued.
 */
#include "ui/script/InputScriptPlayer.h"

#include <algorithm>
#include <memory>

#include "gamedata/FrameClock.h"
#include "platform/Clock.h"
#include "platform/HostWindow.h"
#include "platform/MessageQueue.h"

// The entries are marked idle, so the before-input hook is not run for them. A count of zero or
// less adds nothing.
void InputScriptPlayer::AddFrames(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) mActions.push_back({[] {}, false, true, {}});
}

// The three events share one point: it is asked for once, when the move runs, and the press and
// release reuse it even if the target has moved since.
void InputScriptPlayer::AddClickAt(std::function<std::pair<int32_t, int32_t>()> point) {
    auto at = std::make_shared<std::pair<int32_t, int32_t>>();
    AddEvent([this, at, point] {
        *at = point();
        mHost.SimulateMouseMove(at->first, at->second);
    });
    AddEvent([this, at] { mHost.SimulateMouseButton(1, true, at->first, at->second); });
    AddEvent([this, at] { mHost.SimulateMouseButton(1, false, at->first, at->second); });
}

void InputScriptPlayer::Add(const InputStep& s) {
    platform::HostWindow& host = mHost;
    switch (s.kind) {
        case InputStep::Move: AddEvent([&host, s] { host.SimulateMouseMove(s.x, s.y); }); break;
        case InputStep::Button:
            AddEvent([&host, s] { host.SimulateMouseButton(s.button, s.press > 0, s.x, s.y); });
            break;
        case InputStep::Click:
        case InputStep::DoubleClick:
            AddEvent([&host, s] { host.SimulateMouseMove(s.x, s.y); });
            AddEvent([&host, s] { host.SimulateMouseButton(s.button, true, s.x, s.y); });
            AddEvent([&host, s] { host.SimulateMouseButton(s.button, false, s.x, s.y); });
            // The second press and release carry a count of 2, and no move comes between, so a
            // double click takes five frames.
            if (s.kind == InputStep::DoubleClick) {
                AddEvent([&host, s] { host.SimulateMouseButton(s.button, true, s.x, s.y, 2); });
                AddEvent([&host, s] { host.SimulateMouseButton(s.button, false, s.x, s.y, 2); });
            }
            break;
        case InputStep::Wheel:
            AddEvent([&host, s] { host.SimulateMouseMove(s.x, s.y); });
            AddEvent([&host] { host.SimulateWheel(1); });
            break;
        case InputStep::Drag:
            AddEvent([&host, s] { host.SimulateMouseMove(s.x, s.y); });
            AddEvent([&host, s] { host.SimulateMouseButton(1, true, s.x, s.y); });
            for (int i = 1; i <= 8; ++i) {
                // Multiplying before dividing keeps the path even and makes the eighth move land
                // exactly on the end point: from 10 to 30 the first stop is 10 + 20 * 1 / 8 = 12,
                // the last 30.
                const int32_t x = s.x + (s.x1 - s.x) * i / 8, y = s.y + (s.y1 - s.y) * i / 8;
                AddEvent([&host, x, y] { host.SimulateMouseMove(x, y); });
            }
            AddEvent([&host, s] { host.SimulateMouseButton(1, false, s.x1, s.y1); });
            break;
        case InputStep::Key: {
            // A key goes down with the character it types, as the window
            // system sends a player's press; with Ctrl or Alt held it types
            // none (Ctrl+letter is the translator's own control character).
            auto held = [this](uint32_t key) -> bool& { return mHeldModifiers[key - kShift]; };
            // Modifiers are tracked while steps are added, not while they play, so steps must be
            // added in script order for a later key to get the right character.
            if ((s.key == kShift || s.key == kCtrl || s.key == kAlt) && s.press != 0) held(s.key) = s.press > 0;
            const std::string typed = held(kCtrl) || held(kAlt) ? "" : InputKeyText(s.key, held(kShift));
            if (s.press >= 0)
                AddEvent([&host, s, typed] {
                    host.SimulateKey(s.key, true);
                    if (!typed.empty()) host.SimulateText(typed);
                });
            if (s.press <= 0) AddEvent([&host, s] { host.SimulateKey(s.key, false); });
            break;
        }
        case InputStep::Char:
        case InputStep::Commit: AddEvent([&host, s] { host.SimulateText(s.text); }); break;
        case InputStep::Compose: {
            int32_t characters = 0;
            // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): the two bytes C3
            // A9 count as one.
            for (unsigned char c : s.text) characters += (c & 0xC0) != 0x80;
            const int32_t cursor = std::min(s.x, characters);
            AddEvent([&host, s, cursor, characters] {
                host.SimulateComposition(s.text, cursor, characters - cursor);
            });
            break;
        }
        case InputStep::Wait:
            // Rounds up to whole frames: 25 ms at 10 ms a frame gives (25 + 9) / 10 = 3. The
            // division needs a frame length above zero.
            AddFrames((s.ms + static_cast<int32_t>(mFrameMs) - 1) / static_cast<int32_t>(mFrameMs));
            break;
        case InputStep::Activate: AddEvent([&host, s] { host.SimulateActivation(s.on); }); break;
        case InputStep::Print:
            AddPrint([this, name = s.text] {
                if (mPrinter) mPrinter(name);
            });
            break;
        case InputStep::Extra:
            // Called at once rather than from a frame, so the handler must be set before the step
            // is added; without one the step is dropped.
            if (mExtra) mExtra(s, *this);
            break;
    }
}

void InputScriptPlayer::OnFrame() {
    FrameClock::Global().TickAt(platform::TimeMs());
    // The first frame leaves the manual clock at its start.
    if (mbStarted) platform::AdvanceManualClock(mFrameMs);
    mbStarted = true;
    for (auto& print : mPendingPrints) print();
    mPendingPrints.clear();
    while (mNext < mActions.size() && mActions[mNext].isPrint) mPendingPrints.push_back(mActions[mNext++].run);
    // Gathering prints uses up a frame: after an event in frame 1, frame 2 collects the print, and
    // frame 3 runs it and goes on to the next event.
    if (!mPendingPrints.empty()) return;
    if (mNext < mActions.size()) {
        // By place, not by reference: a step may add steps.
        const size_t at = mNext++;
        // mNext has already moved on, so a modal loop started by this action re-enters with the
        // next one.
        if (!mActions[at].idle && mBeforeInput) mBeforeInput();
        mActions[at].run();
        // A wait that wants another round puts the place back on itself.
        if (mActions[at].again && mActions[at].again()) mNext = at;
        return;
    }
    // Quit is posted once, however many frames follow.
    if (!mbQuitting) platform::MessageQueue::Current()->PostQuit(0);
    mbQuitting = true;
}
