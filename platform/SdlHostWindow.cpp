// The SDL2 backend of the host window and its presenter.
#include "platform/Clock.h"
#include "platform/DynamicLibrary.h"
#include "platform/HostWindow.h"
#include "platform/SdlInput.h"

#include "platform/SdlLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

namespace platform {

namespace {

Uint32 SdlFormat(PixelLayout layout) {
    return layout == PixelLayout::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
}

// Counts the events SDL tells of a window (exposed, resized, shown...):
// each may have left its picture to be drawn again whole.
using WindowEventCount = std::shared_ptr<std::atomic<uint32_t>>;

class SdlPresenter : public Presenter {
public:
    // `texture` holds the frame shown so far, whose copy `shown` is: the
    // presenter compares each frame with it.
    SdlPresenter(SDL_Renderer* renderer, SDL_Texture* texture, std::unique_ptr<Surface> shown,
                 WindowEventCount windowEvents)
        : Presenter(shown->Width(), shown->Height(), shown->Layout()), renderer_(renderer), texture_(texture),
          shown_(std::move(shown)), windowEvents_(std::move(windowEvents)), seenEvents_(windowEvents_->load()) {}
    ~SdlPresenter() override {
        Sdl().SDL_DestroyTexture(texture_);
        Sdl().SDL_DestroyRenderer(renderer_);
    }

    // Only the rows of each rectangle that differ from what the window shows
    // go to the texture, and where the window keeps its picture between
    // presents (the software renderer at the logical size) a frame that
    // changes nothing is not presented at all. The game plays a frame as
    // often as it can, most of them alike (a paused lot, the neighbourhood
    // between two of its streams' pictures), and each present converts and
    // sends the whole window's pixels to the display. A window event (the
    // window exposed, resized, shown again) has the next frame drawn whole.
    bool Present(const Surface& frame, const std::vector<Rect>& rects) override {
        if (!Fits(frame)) return false;
        std::vector<Rect> changed;
        for (const Rect& r : ClipAll(rects, Width(), Height())) {
            const Rect band = ChangedRows(frame, r);
            if (band.IsEmpty()) continue;
            const SDL_Rect area{band.left, band.top, band.Width(), band.Height()};
            const uint8_t* first = frame.Pixels() + static_cast<size_t>(band.top) * frame.PitchBytes() +
                                   static_cast<size_t>(band.left) * 2;
            if (Sdl().SDL_UpdateTexture(texture_, &area, first, frame.PitchBytes()) != 0) return false;
            shown_->Blit(frame, band, band);
            changed.push_back(band);
        }
        const uint32_t events = windowEvents_->load();
        if (events != seenEvents_) {
            seenEvents_ = events;
            drawnWhole_ = false;
        }
        if (changed.empty() && drawnWhole_) return true;
        if (!DrawChanged(changed)) return false;
        Sdl().SDL_RenderPresent(renderer_);
        return true;
    }

    void ShowAtOwnSize(bool on) override {
        if (on == ownSize_) return;
        ownSize_ = on;
        drawnWhole_ = false;
        if (on) {
            Sdl().SDL_RenderSetLogicalSize(renderer_, 0, 0);
            Sdl().SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
        } else {
            Sdl().SDL_RenderSetLogicalSize(renderer_, Width(), Height());
        }
    }

    // Draws the texture again and reads it back before any present, while
    // the back buffer is still defined.
    std::unique_ptr<Surface> Grab() const override {
        if (!Draw()) return nullptr;
        int outW = 0, outH = 0;
        if (Sdl().SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return nullptr;
        if (ownSize_) {
            // The frame's own pixels where they were drawn, whole when the
            // output holds them (else its middle, black around).
            const SDL_Rect at = OwnSizeRect(outW, outH);
            SDL_Rect shown{std::max(at.x, 0), std::max(at.y, 0), 0, 0};
            shown.w = std::min(at.x + at.w, outW) - shown.x;
            shown.h = std::min(at.y + at.h, outH) - shown.y;
            auto frame = Surface::Create(Width(), Height(), Layout());
            auto part = Surface::Create(shown.w, shown.h, Layout());
            if (!frame || !part ||
                Sdl().SDL_RenderReadPixels(renderer_, &shown, SdlFormat(Layout()), part->Pixels(), part->PitchBytes()) != 0)
                return nullptr;
            for (int32_t y = 0; y < shown.h; ++y)
                for (int32_t x = 0; x < shown.w; ++x)
                    frame->SetPixel(shown.x - at.x + x, shown.y - at.y + y, part->Pixel16(x, y));
            return frame;
        }
        auto full = Surface::Create(outW, outH, Layout());
        if (!full || Sdl().SDL_RenderReadPixels(renderer_, nullptr, SdlFormat(Layout()), full->Pixels(), full->PitchBytes()) != 0)
            return nullptr;
        if (outW == Width() && outH == Height()) return full;
        // Scaled output: the logical picture is centred and scaled by the
        // same factor both ways; sample it back at the logical size.
        SDL_Rect viewport;
        float sx = 1, sy = 1;
        Sdl().SDL_RenderGetViewport(renderer_, &viewport);
        Sdl().SDL_RenderGetScale(renderer_, &sx, &sy);
        auto logical = Surface::Create(Width(), Height(), Layout());
        for (int32_t y = 0; y < Height(); ++y)
            for (int32_t x = 0; x < Width(); ++x) {
                const int32_t fx = std::clamp(static_cast<int32_t>((viewport.x + x + 0.5f) * sx), 0, outW - 1);
                const int32_t fy = std::clamp(static_cast<int32_t>((viewport.y + y + 0.5f) * sy), 0, outH - 1);
                logical->SetPixel(x, y, full->Pixel16(fx, fy));
            }
        return logical;
    }

private:
    // The rows of `r` where the frame differs from the one shown, across
    // r's width; empty when none does.
    Rect ChangedRows(const Surface& frame, const Rect& r) const {
        const size_t bytes = static_cast<size_t>(r.Width()) * 2;
        auto differs = [&](int32_t y) {
            const size_t at = static_cast<size_t>(y) * frame.PitchBytes() + static_cast<size_t>(r.left) * 2;
            const size_t was = static_cast<size_t>(y) * shown_->PitchBytes() + static_cast<size_t>(r.left) * 2;
            return std::memcmp(frame.Pixels() + at, shown_->Pixels() + was, bytes) != 0;
        };
        int32_t top = r.top, bottom = r.bottom;
        while (top < bottom && !differs(top)) ++top;
        while (bottom > top && !differs(bottom - 1)) --bottom;
        return {r.left, top, r.right, bottom};
    }

    // The software renderer keeps its back buffer (the window surface)
    // between presents, so at the logical size only the listed rectangles
    // need copying; anything else redraws the whole picture.
    bool DrawChanged(const std::vector<Rect>& rects) {
        SDL_RendererInfo info;
        int outW = 0, outH = 0;
        const bool software = Sdl().SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        const bool unscaled = Sdl().SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 && outW == Width() &&
                              outH == Height() && !ownSize_;
        if (!software || !unscaled || !drawnWhole_) {
            drawnWhole_ = software && unscaled;
            return Draw();
        }
        for (const Rect& r : ClipAll(rects, Width(), Height())) {
            const SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
            if (Sdl().SDL_RenderCopy(renderer_, texture_, &area, &area) != 0) return false;
        }
        return true;
    }

    bool Draw() const {
        Sdl().SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        Sdl().SDL_RenderClear(renderer_);
        int outW = 0, outH = 0;
        if (ownSize_ && Sdl().SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0) {
            const SDL_Rect at = OwnSizeRect(outW, outH);
            return Sdl().SDL_RenderCopy(renderer_, texture_, nullptr, &at) == 0;
        }
        return Sdl().SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0;
    }

    // The frame at its own size in the middle of an output of that size.
    SDL_Rect OwnSizeRect(int outW, int outH) const {
        return {(outW - Width()) / 2, (outH - Height()) / 2, Width(), Height()};
    }

    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    std::unique_ptr<Surface> shown_;  // what the texture holds
    WindowEventCount windowEvents_;
    uint32_t seenEvents_;
    bool drawnWhole_ = false;
    bool ownSize_ = false;
};

class SdlHostWindow : public HostWindow {
public:
    SdlHostWindow(SDL_Window* window) : window_(window) {
        Sdl().SDL_DisableScreenSaver();
        clipboard_.readUtf8 = []() -> std::optional<std::string> {
            if (!Sdl().SDL_HasClipboardText()) return std::nullopt;
            char* text = Sdl().SDL_GetClipboardText();
            if (!text) return std::nullopt;
            std::string out(text);
            Sdl().SDL_free(text);
            return out;
        };
        clipboard_.writeUtf8 = [](const std::string& utf8) { return Sdl().SDL_SetClipboardText(utf8.c_str()) == 0; };
        textInput_.onEnable = [](bool on) { on ? Sdl().SDL_StartTextInput() : Sdl().SDL_StopTextInput(); };
        textInput_.onArea = [](const Rect& r) {
            SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
            Sdl().SDL_SetTextInputRect(&area);
        };
        // Long compositions arrive whole (SDL cuts the plain editing event at
        // 32 bytes).
        Sdl().SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        // The system's composition display: its native window where the input
        // method has one, its own in-place editing otherwise. The input method
        // reads both hints when text input starts again.
        textInput_.onSystemComposition = [](bool on) {
            Sdl().SDL_SetHint(SDL_HINT_IME_SHOW_UI, on ? "1" : "0");
            Sdl().SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, on ? "1" : "0");
            if (Sdl().SDL_IsTextInputActive()) {
                Sdl().SDL_StopTextInput();
                Sdl().SDL_StartTextInput();
            }
        };
        // Typing arrives only while text input is on; the game always reads
        // characters, so it starts on.
        Sdl().SDL_StartTextInput();
        UpdateOrigin();
    }

    ~SdlHostWindow() override {
        // The display goes back to the mode it had.
        SetFullScreen(false);
        Detach();
        DestroyAllCursors();
        Sdl().SDL_SetCursor(Sdl().SDL_GetDefaultCursor());
        Sdl().SDL_DestroyWindow(window_);
        Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool IsHeadless() const override { return false; }
    void SetTitle(const std::string& utf8) override { Sdl().SDL_SetWindowTitle(window_, utf8.c_str()); }
    void SetFrame(WindowFrame frame) override {
        Sdl().SDL_SetWindowBordered(window_, frame == WindowFrame::Caption ? SDL_TRUE : SDL_FALSE);
    }
    void SetClientSize(int32_t width, int32_t height) override { Sdl().SDL_SetWindowSize(window_, width, height); }
    void Center() override {
        Sdl().SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        int x = 0, y = 0;
        Sdl().SDL_GetWindowPosition(window_, &x, &y);
        if (x < 0 || y < 0) Sdl().SDL_SetWindowPosition(window_, std::max(x, 0), std::max(y, 0));
        UpdateOrigin();
    }
    void Show(bool visible) override {
        if (visible) {
            Sdl().SDL_ShowWindow(window_);
            // A window placed before it was first shown may have been put
            // back where it was made.
            if (fullScreen_ && !switched_) CoverDisplay(std::max(0, Sdl().SDL_GetWindowDisplayIndex(window_)));
            Sdl().SDL_RaiseWindow(window_);
        } else {
            Sdl().SDL_HideWindow(window_);
        }
    }
    bool IsVisible() const override { return (Sdl().SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }
    void Raise() override { Sdl().SDL_RaiseWindow(window_); }
    // Full screen in the game's mode: the window's size as the game made
    // it. When the display lists that mode and is not in it, the display is
    // switched to it (and switched back when full screen ends or the window
    // goes); otherwise the window covers the display without a border and
    // the presenter scales the picture to fit, centred, the pointer mapped
    // back through the same scale.
    bool SetFullScreen(bool on) override {
        if (on == fullScreen_) return true;
        if (on) {
            Sdl().SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            Sdl().SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            bordered_ = (Sdl().SDL_GetWindowFlags(window_) & SDL_WINDOW_BORDERLESS) == 0;
            const int display = std::max(0, Sdl().SDL_GetWindowDisplayIndex(window_));
            SDL_DisplayMode mode{};
            SDL_Rect bounds{};
            if (GameModeToSwitchTo(display, mode)) {
                // Without a window manager nothing moves a full-screen
                // window: it goes to the display's corner, where the switched
                // display shows its picture, before the switch and again
                // after it, which is where a renderer that makes the window
                // anew puts it.
                const bool placed = Sdl().SDL_GetDisplayBounds(display, &bounds) == 0;
                if (placed) {
                    Sdl().SDL_SetWindowPosition(window_, bounds.x, bounds.y);
                    Sdl().SDL_PumpEvents();
                }
                switched_ = Sdl().SDL_SetWindowDisplayMode(window_, &mode) == 0 &&
                            Sdl().SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
                if (switched_ && placed) Sdl().SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            }
            if (!switched_) CoverDisplay(display);
        } else {
            if (switched_) Sdl().SDL_SetWindowFullscreen(window_, 0);
            switched_ = false;
            Sdl().SDL_SetWindowBordered(window_, bordered_ ? SDL_TRUE : SDL_FALSE);
            Sdl().SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            Sdl().SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        fullScreen_ = on;
        UpdateOrigin();
        return true;
    }
    bool IsFullScreen() const override { return fullScreen_; }
    Rect ClientRect() const override {
        int x = 0, y = 0, w = 0, h = 0;
        Sdl().SDL_GetWindowPosition(window_, &x, &y);
        Sdl().SDL_GetWindowSize(window_, &w, &h);
        return {x, y, x + w, y + h};
    }
    void WarpCursor(int32_t x, int32_t y) override {
        int wx = x, wy = y;
        if (renderer_) Sdl().SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x), static_cast<float>(y), &wx, &wy);
        Sdl().SDL_WarpMouseInWindow(window_, wx, wy);
    }
    void SetCapture(bool on) override { Sdl().SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

    std::unique_ptr<Presenter> CreatePresenter(int32_t width, int32_t height, PixelLayout layout,
                                               std::string* error) override {
        if (!IsColorLayout(layout) || width <= 0 || height <= 0) {
            if (error) *error = "no presenter for that size or layout";
            return nullptr;
        }
        Sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // The renderer loads the graphics libraries (the GL dispatch and the
        // display's driver) and SDL unloads them again as the window goes at
        // quit, while blocks the driver keeps in its own data are still
        // allocated: kept loaded, they stay reachable to the end.
        const std::vector<std::string> loaded = DynamicLibrary::LoadedFiles();
        SDL_Renderer* renderer = Sdl().SDL_CreateRenderer(window_, -1, 0);
        DynamicLibrary::KeepLoadedSince(loaded);
        if (!renderer) {
            if (error) *error = Sdl().SDL_GetError();
            return nullptr;
        }
        Sdl().SDL_RenderSetLogicalSize(renderer, width, height);
        SDL_Texture* texture = Sdl().SDL_CreateTexture(renderer, SdlFormat(layout), SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture) {
            if (error) *error = Sdl().SDL_GetError();
            Sdl().SDL_DestroyRenderer(renderer);
            return nullptr;
        }
        // The texture starts as its copy does, black, so that the two agree
        // from the first present on.
        auto shown = Surface::Create(width, height, layout);
        if (!shown || Sdl().SDL_UpdateTexture(texture, nullptr, shown->Pixels(), shown->PitchBytes()) != 0) {
            if (error) *error = shown ? Sdl().SDL_GetError() : "no memory for the shown frame";
            Sdl().SDL_DestroyTexture(texture);
            Sdl().SDL_DestroyRenderer(renderer);
            return nullptr;
        }
        renderer_ = renderer;
        return std::make_unique<SdlPresenter>(renderer, texture, std::move(shown), windowEvents_);
    }

    // A press, release, motion or wheel turn SDL tells of another window.
    bool OtherWindowsPointer(const SDL_Event& event) const {
        uint32_t id = 0;
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: id = event.button.windowID; break;
            case SDL_MOUSEMOTION: id = event.motion.windowID; break;
            case SDL_MOUSEWHEEL: id = event.wheel.windowID; break;
            default: return false;
        }
        return id != 0 && id != Sdl().SDL_GetWindowID(window_);
    }

    void Pump() override {
        Sdl().SDL_PumpEvents();
        SDL_Event event;
        auto queue = Queue();
        while (Sdl().SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.windowID != Sdl().SDL_GetWindowID(window_)) continue;
                ++*windowEvents_;
            }
            // The pointer over another of the program's windows (the one a
            // modal box stands over) is not this window's: its presses go
            // nowhere, rather than land on this one at the same point.
            if (OtherWindowsPointer(event)) continue;
            for (const QueuedMessage& m : Translator().Translate(event))
                if (queue) queue->Post(m.message, m.wParam, m.lParam);
        }
        AnimateCursor(TimeMs());
    }

    bool IsKeyToggled(uint32_t vk) const override {
        const SDL_Keymod mod = Sdl().SDL_GetModState();
        if (vk == kVkCapitalLock) return (mod & KMOD_CAPS) != 0;
        if (vk == kVkNumLock) return (mod & KMOD_NUM) != 0;
        return HostWindow::IsKeyToggled(vk);
    }

    void SimulateKey(uint32_t vk, bool down, bool repeat) override {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = Sdl().SDL_GetWindowID(window_);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = SdlKeyFromVirtualKey(vk);
        e.key.keysym.scancode = Sdl().SDL_GetScancodeFromKey(e.key.keysym.sym);
        Sdl().SDL_PushEvent(&e);
    }
    void SimulateText(const std::string& utf8) override {
        for (SDL_Event e : TextInputEvents(utf8)) {
            e.text.windowID = Sdl().SDL_GetWindowID(window_);
            Sdl().SDL_PushEvent(&e);
        }
    }
    void SimulateComposition(const std::string& utf8, int32_t start, int32_t length) override {
        SDL_Event e = CompositionEvent(utf8, start, length);
        const Uint32 id = Sdl().SDL_GetWindowID(window_);
        (e.type == SDL_TEXTEDITING_EXT ? e.editExt.windowID : e.edit.windowID) = id;
        // A refused event's long text is still ours to free.
        if (Sdl().SDL_PushEvent(&e) != 1 && e.type == SDL_TEXTEDITING_EXT) Sdl().SDL_free(e.editExt.text);
    }
    void SimulateMouseMove(int32_t x, int32_t y) override {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = Sdl().SDL_GetWindowID(window_);
        e.motion.x = x;
        e.motion.y = y;
        Sdl().SDL_PushEvent(&e);
    }
    void SimulateMouseButton(int button, bool down, int32_t x, int32_t y, int clicks) override {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = Sdl().SDL_GetWindowID(window_);
        e.button.button = static_cast<uint8_t>(button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<uint8_t>(clicks);
        e.button.x = x;
        e.button.y = y;
        Sdl().SDL_PushEvent(&e);
    }
    void SimulateWheel(int32_t notches) override {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = Sdl().SDL_GetWindowID(window_);
        e.wheel.y = notches;
        Sdl().SDL_PushEvent(&e);
    }
    void SimulateActivation(bool active) override {
        Window(active ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
    }
    void SimulateClose() override { Window(SDL_WINDOWEVENT_CLOSE); }

protected:
    void* MakeNativeCursor(const CursorImage& image) override {
        SDL_Surface* surface = Sdl().SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return nullptr;
        for (int32_t y = 0; y < image.height; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                        &image.argb[static_cast<size_t>(y) * image.width], static_cast<size_t>(image.width) * 4);
        SDL_Cursor* cursor = Sdl().SDL_CreateColorCursor(surface, image.hotX, image.hotY);
        Sdl().SDL_FreeSurface(surface);
        return cursor;
    }
    void FreeNativeCursor(void* native) override {
        if (native) Sdl().SDL_FreeCursor(static_cast<SDL_Cursor*>(native));
    }
    void ApplyNativeCursor(void* native) override {
        Sdl().SDL_SetCursor(native ? static_cast<SDL_Cursor*>(native) : Sdl().SDL_GetDefaultCursor());
    }
    void ApplyCursorShown(bool shown) override { Sdl().SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

private:
    static constexpr uint32_t kVkCapitalLock = 20;
    static constexpr uint32_t kVkNumLock = 144;

    // A listed mode of the window's size, when the display is not already in
    // one of that size.
    bool GameModeToSwitchTo(int display, SDL_DisplayMode& wanted) const {
        SDL_DisplayMode current{};
        if (Sdl().SDL_GetCurrentDisplayMode(display, &current) == 0 && current.w == windowed_.w &&
            current.h == windowed_.h)
            return false;
        const int count = Sdl().SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (Sdl().SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w == windowed_.w && mode.h == windowed_.h) {
                wanted = mode;
                return true;
            }
        }
        return false;
    }
    void CoverDisplay(int display) {
        SDL_Rect bounds{};
        if (Sdl().SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
        Sdl().SDL_SetWindowBordered(window_, SDL_FALSE);
        Sdl().SDL_SetWindowSize(window_, bounds.w, bounds.h);
        Sdl().SDL_PumpEvents();
        Sdl().SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        Sdl().SDL_RaiseWindow(window_);
    }

    void UpdateOrigin() {
        int x = 0, y = 0;
        Sdl().SDL_GetWindowPosition(window_, &x, &y);
        Translator().SetClientOrigin(x, y);
    }
    void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = Sdl().SDL_GetWindowID(window_);
        e.window.event = static_cast<uint8_t>(id);
        Sdl().SDL_PushEvent(&e);
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    WindowEventCount windowEvents_ = std::make_shared<std::atomic<uint32_t>>(0);
    bool fullScreen_ = false;
    bool switched_ = false;  // the display's mode was changed for the game
    bool bordered_ = true;
    SDL_Rect windowed_{};  // the window before full screen
};

// With no display to reach, the video system falls back to a driver that
// draws into memory: a game nobody can see would run on unseen, so such a
// driver is taken only when it was asked for by name. Empty when the
// current driver shows its windows.
std::string NoDisplayReason() {
    const char* driver = Sdl().SDL_GetCurrentVideoDriver();
    const std::string current = driver != nullptr ? driver : "";
    if (current != "offscreen" && current != "dummy") return "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && strcasecmp(asked, current.c_str()) == 0) return "";
    const char* display = std::getenv("DISPLAY");
    std::string reason = "cannot open the display";
    if (display != nullptr && *display != '\0') reason += std::string(" \"") + display + "\"";
    return reason + ": no X server or other display answers there";
}

}  // namespace

std::unique_ptr<HostWindow> HostWindow::CreateSdl(const HostWindowOptions& options, std::string* error) {
    if (!LoadSdl(error)) return nullptr;
    // Closing the last window is the window's close, never SDL's quit.
    Sdl().SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = Sdl().SDL_GetError();
        return nullptr;
    }
    if (std::string reason = NoDisplayReason(); !reason.empty()) {
        if (error) *error = reason;
        Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (options.frame != WindowFrame::Caption) flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* window = Sdl().SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        if (error) *error = Sdl().SDL_GetError();
        Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlHostWindow>(window);
}

}  // namespace platform
