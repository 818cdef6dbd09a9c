/*
 * Joins host input, the message queue and the mouse cursors, and supplies the window that needs no
 * screen. Attach installs Pump as the queue's input source; events pass through the translator and
 * come out as queue messages. Cursors live in a map from handle to animation and native objects,
 * and ShowStep passes the current one to the backend through virtual hooks. The headless window
 * builds an SDL event for each scripted input and feeds it at once, which leaves its Pump only the
 * cursor animation.
 */
#include "platform/HostWindow.h"

#include "platform/Clock.h"
#include "platform/SdlInput.h"
#include "platform/SdlLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace platform {

// The translator keeps company with textInput_ by address; that member is declared before
// translator_, so it is built first and destroyed last.
HostWindow::HostWindow() : translator_(std::make_unique<InputTranslator>(&textInput_)) {}

// The queue is shared and may outlive the window, while its input source holds a bare pointer to
// this object, so the source has to be cleared here.
HostWindow::~HostWindow() { Detach(); }

std::unique_ptr<HostWindow> HostWindow::Create(const HostWindowOptions& options, std::string* error) {
    const char* headless = std::getenv("TOVA_HEADLESS");
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    // TOVA_HEADLESS set to nothing or to "0" counts as not set. The display variables are only
    // tested for being there, so an empty one still counts as a display.
    if ((headless && *headless && std::strcmp(headless, "0") != 0) || !display) return CreateHeadless(options);
    return CreateSdl(options, error);
}

std::unique_ptr<HostWindow> HostWindow::Open(const HostWindowOptions& options, bool headless, const char* program) {
    std::string error;
    std::unique_ptr<HostWindow> host = headless ? CreateHeadless(options) : CreateSdl(options, &error);
    if (!host) std::cerr << program << ": no window: " << error << "\n";
    return host;
}

void HostWindow::CursorPosition(int32_t& x, int32_t& y) const {
    x = translator_->MouseX();
    y = translator_->MouseY();
}

void HostWindow::Attach(std::shared_ptr<MessageQueue> queue) {
    // The former queue is released first, or it would go on pumping this window. Attaching a null
    // queue therefore just detaches.
    Detach();
    queue_ = std::move(queue);
    if (queue_) queue_->SetInputSource([this] { Pump(); });
}

void HostWindow::Detach() {
    if (queue_) queue_->SetInputSource(nullptr);
    queue_.reset();
}

bool HostWindow::IsPointerInside() const { return translator_->PointerInside(); }

bool HostWindow::IsKeyDown(uint32_t vk) const { return translator_->IsKeyDown(vk); }

bool HostWindow::IsKeyToggled(uint32_t vk) const { return translator_->IsToggled(vk); }

HostWindow::CursorHandle HostWindow::LoadCursorFile(const std::string& path, std::string* error) {
    auto cursor = LoadCursorPath(path, error);
    if (!cursor) return 0;
    return CreateCursor(std::move(*cursor));
}

HostWindow::CursorHandle HostWindow::CreateCursor(AnimatedCursor cursor) {
    // ShowStep reads the first step and its frame without checking, so a cursor lacking either is
    // refused with 0, the arrow's handle.
    if (cursor.frames.empty() || cursor.steps.empty()) return 0;
    CursorEntry entry;
    // A frame the system cannot make into a cursor (a video driver without
    // cursors) shows the arrow instead; the handle stays good.
    for (const CursorImage& frame : cursor.frames) entry.natives.push_back(MakeNativeCursor(frame));
    entry.cursor = std::move(cursor);
    // Handles count up and are not handed out again after a destroy, so an old handle does not
    // come to mean a newer cursor, short of the 32-bit counter wrapping.
    const CursorHandle handle = nextCursor_++;
    cursors_.emplace(handle, std::move(entry));
    return handle;
}

// Records the step and its start time, then shows it. Natives are stored per frame, not per step,
// so steps showing frames 0, 1, 2, 1 use three natives. Handle 0 is not in the map and gives the
// arrow.
void HostWindow::ShowStep(size_t step, uint32_t nowMs) {
    cursorStep_ = step;
    stepStartMs_ = nowMs;
    auto it = cursors_.find(currentCursor_);
    if (it == cursors_.end()) {
        ApplyNativeCursor(nullptr);
        return;
    }
    ApplyNativeCursor(it->second.natives[it->second.cursor.steps[step].frame]);
}

void HostWindow::SetCursor(CursorHandle handle) {
    // An unknown or destroyed handle falls back to the arrow.
    if (!cursors_.count(handle)) handle = 0;
    // Setting the current cursor again must not restart it: a caller doing so every frame would
    // otherwise hold an animation at step 0.
    if (handle == currentCursor_) return;
    currentCursor_ = handle;
    ShowStep(0, TimeMs());
}

void HostWindow::DestroyCursor(CursorHandle handle) {
    auto it = cursors_.find(handle);
    if (it == cursors_.end()) return;
    // The arrow is applied before the natives are freed, so the backend is not left showing a
    // freed one. currentCursor_ is cleared first because ShowStep looks the cursor up by it.
    if (currentCursor_ == handle) {
        currentCursor_ = 0;
        ShowStep(0, TimeMs());
    }
    for (void* native : it->second.natives) FreeNativeCursor(native);
    cursors_.erase(it);
}

// ~HostWindow cannot do this itself: FreeNativeCursor is pure virtual here, and the derived part
// that implements it is already gone by then.
void HostWindow::DestroyAllCursors() {
    currentCursor_ = 0;
    for (auto& [handle, entry] : cursors_)
        for (void* native : entry.natives) FreeNativeCursor(native);
    cursors_.clear();
}

void HostWindow::ShowCursor(bool shown) {
    // The backend hears only of real changes, which is what makes repeated hides count as one.
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    ApplyCursorShown(shown);
}

void HostWindow::AnimateCursor(uint32_t nowMs) {
    auto it = cursors_.find(currentCursor_);
    if (it == cursors_.end() || it->second.cursor.steps.size() < 2) return;
    const auto& steps = it->second.cursor.steps;
    // Jiffies are sixtieths of a second; a zero rate still moves on.
    const uint32_t due = std::max<uint32_t>(1, steps[cursorStep_].jiffies * 1000 / 60);
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // A step of 10 jiffies is due after 166 ms. One call advances one step at most and times it
    // from nowMs, so a late pump delays the animation instead of skipping frames; the last step
    // leads back to the first.
    if (nowMs - stepStartMs_ >= due) ShowStep((cursorStep_ + 1) % steps.size(), nowMs);
}

namespace {

// Keeps the window's state in plain fields, so the getters answer what was last set; calls that
// would only matter on a screen do nothing.
class HeadlessHostWindow : public HostWindow {
public:
    explicit HeadlessHostWindow(const HostWindowOptions& options)
        : title_(options.title), width_(options.width), height_(options.height) {}
    ~HeadlessHostWindow() override { DestroyAllCursors(); }

    bool IsHeadless() const override { return true; }
    void SetTitle(const std::string& utf8) override { title_ = utf8; }
    void SetFrame(WindowFrame) override {}
    void SetClientSize(int32_t width, int32_t height) override {
        width_ = width;
        height_ = height;
    }
    void Center() override {}
    void Show(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return visible_; }
    void Raise() override {}
    bool SetFullScreen(bool on) override {
        fullScreen_ = on;
        return true;
    }
    bool IsFullScreen() const override { return fullScreen_; }
    // The client area sits at the desktop origin, so client and desktop coordinates are the same
    // here.
    Rect ClientRect() const override { return {0, 0, width_, height_}; }
    // Goes through a motion event so that the translator, which CursorPosition asks, learns of the
    // move.
    void WarpCursor(int32_t x, int32_t y) override { SimulateMouseMove(x, y); }
    void SetCapture(bool) override {}
    std::unique_ptr<Presenter> CreatePresenter(int32_t width, int32_t height, PixelLayout layout,
                                               std::string* error) override {
        auto presenter = HeadlessPresenter::Create(width, height, layout);
        if (!presenter && error) *error = "no presenter for that size or layout";
        return presenter;
    }

    // Scripted events are translated at once.
    void Pump() override { AnimateCursor(TimeMs()); }

    void SimulateKey(uint32_t vk, bool down, bool repeat) override {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = SdlKeyFromVirtualKey(vk);
        Feed(e);
    }
    void SimulateText(const std::string& utf8) override {
        // An SDL text event has a small fixed buffer, so one string may need several events.
        for (const SDL_Event& e : TextInputEvents(utf8)) Feed(e);
    }
    void SimulateComposition(const std::string& utf8, int32_t start, int32_t length) override {
        // Long text takes the extended event, as the system sends it.
        Feed(CompositionEvent(utf8, start, length));
    }
    void SimulateMouseMove(int32_t x, int32_t y) override {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Feed(e);
    }
    void SimulateMouseButton(int button, bool down, int32_t x, int32_t y, int clicks) override {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // Only 2 means the right button; any other number is sent as the left.
        e.button.button = static_cast<uint8_t>(button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<uint8_t>(clicks);
        e.button.x = x;
        e.button.y = y;
        Feed(e);
    }
    void SimulateWheel(int32_t notches) override {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        Feed(e);
    }
    void SimulateActivation(bool active) override { Window(active ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST); }
    void SimulateClose() override { Window(SDL_WINDOWEVENT_CLOSE); }

protected:
    // Headless cursors need no native object; a non-null token marks them.
    void* MakeNativeCursor(const CursorImage&) override { return this; }
    void FreeNativeCursor(void*) override {}
    void ApplyNativeCursor(void*) override {}
    void ApplyCursorShown(bool) override {}

private:
    void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<uint8_t>(id);
        Feed(e);
    }
    // Translation runs even when no queue is attached, so the translator still sees every event
    // and only the messages are dropped. The local shared pointer keeps the queue alive through
    // the loop.
    void Feed(const SDL_Event& e) {
        auto queue = Queue();
        for (const QueuedMessage& m : Translator().Translate(e))
            if (queue) queue->Post(m.message, m.wParam, m.lParam);
    }

    std::string title_;
    int32_t width_, height_;
    bool visible_ = false;
    bool fullScreen_ = false;
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::CreateHeadless(const HostWindowOptions& options) {
    return std::make_unique<HeadlessHostWindow>(options);
}

}  // namespace platform
