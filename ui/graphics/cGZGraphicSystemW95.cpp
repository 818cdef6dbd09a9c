/*
 * Brings the display up in Init and then runs it one frame at a time in Update. Init obtains a
 * host window and a display, picks a driver, settles between full screen and window, and then
 * makes the main window, the presenter and the screen buffer, in that order. Update lets the
 * window manager work and presents the screen, or serves the movie while one plays. The state
 * steers SetFullScreen: surfaces are freed and rebuilt only once running, and Shutdown changes the
 * state first so that leaving full screen builds none.
 */
#include "ui/graphics/cGZGraphicSystemW95.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/cGZCheatCodeManager.h"
#include "framework/cGZFrameWork.h"
#include "platform/HostWindow.h"
#include "platform/MessageBox.h"
#include "platform/Presenter.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/cIGZUIApp.h"
#include "ui/graphics/cGZBufferSurfaceW95DX.h"

cGZGraphicSystemW95::cGZGraphicSystemW95() : mMainWindow(this) {}

// Shutdown leaves the state at kShuttingDown, so it is not run a second time from here.
cGZGraphicSystemW95::~cGZGraphicSystemW95() {
    if (GZGetWinGraphics() == this) GZSetWinGraphics(nullptr);
    if (mnState == kRunning) Shutdown();
}

// Falls back to driver 0 when nothing is configured or nothing matches. The driver list must not
// be empty, which Init checks before calling.
bool cGZGraphicSystemW95::ChooseDriver() {
    const Settings& s = GetSettings();
    mnChosen = 0;
    const bool configured = std::any_of(s.driverIdentity.begin(), s.driverIdentity.end(), [](uint8_t b) { return b; });
    if (configured) {
        // The text may fill all 32 bytes without a terminator, so its length is bounded.
        const std::string text(reinterpret_cast<const char*>(s.driverIdentity.data()),
                               strnlen(reinterpret_cast<const char*>(s.driverIdentity.data()), 32));
        for (size_t i = 0; i < mDrivers.size(); ++i) {
            const auto& d = mDrivers[i].info;
            // The same bytes are tried both ways: the first 16 as a driver's guid, and the whole
            // as text to be found in its description. The first driver that fits wins.
            if (std::equal(d.guid.begin(), d.guid.end(), s.driverIdentity.begin()) ||
                (!text.empty() && d.description.find(text) != std::string::npos)) {
                mnChosen = i;
                break;
            }
        }
    }
    mGuid = mDrivers[mnChosen].info.guid;
    mbPrimary = std::all_of(mGuid.begin(), mGuid.end(), [](uint8_t b) { return b == 0; });
    return true;
}

bool cGZGraphicSystemW95::Init() {
    const Settings& s = GetSettings();
    const int32_t screenFormat = cGZBuffer::GetScreenFormat();
    bool wantFull = !s.windowed;
    if (!mpHost) {
        mpOwnHost = platform::HostWindow::Create({"", s.width, s.height, platform::WindowFrame::Caption});
        mpHost = mpOwnHost.get();
    }
    if (!mpHost) return false;
    if (!mpDisplay) {
        // A headless host goes straight to the headless display, which also serves when the SDL
        // one cannot be made.
        if (!mpHost->IsHeadless()) mpOwnDisplay = platform::Display::CreateSdl();
        if (!mpOwnDisplay) mpOwnDisplay = std::make_unique<platform::HeadlessDisplay>();
        mpDisplay = mpOwnDisplay.get();
    }
    mDrivers.clear();
    for (const platform::DisplayDriver& d : mpDisplay->Drivers())
        mDrivers.push_back({d, mpDisplay->Modes(s.width, s.height)});
    if (mDrivers.empty()) return false;
    ChooseDriver();

    mDesktop = mpDisplay->Desktop(s.bits);
    // A window needs the primary display and a desktop of the same depth and at least the
    // requested size. Asking for 800 by 600 on a 640 by 480 desktop therefore turns to full
    // screen.
    if (!mbPrimary || mDesktop.bitsPerPixel != s.bits || mDesktop.width < s.width || mDesktop.height < s.height)
        wantFull = true;
    mScreenRect = {0, 0, s.width, s.height};
    // Full screen needs the exact size and depth in the driver's list. Without it the window is
    // used after all, even where the test above asked for full screen.
    if (wantFull) {
        const auto& modes = mDrivers[mnChosen].modes;
        if (std::find(modes.begin(), modes.end(), platform::DisplayMode{s.width, s.height, s.bits}) == modes.end())
            wantFull = false;
    }
    cGZBufferSurfaceW95DX::SetVideoMemoryFree(mpDisplay->VideoMemoryFree());
    cGZBufferSurfaceW95DX::sSystemMemoryOnly = s.systemMemoryOnly;

    mMainWindow.SetHostWindow(mpHost);
    if (!mMainWindow.Init()) return false;
    // The member starts out true; unless it is cleared, SetFullScreen(true) would see no change
    // and return at once.
    mbFullScreen = false;
    if (wantFull) SetFullScreen(true);
    else mMainWindow.SetWindowedStyle();

    const platform::PixelLayout layout =
        screenFormat == cGZBuffer::kFormat555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
    mpPresenter = mpHost->CreatePresenter(s.width, s.height, layout);
    if (!mpPresenter) return false;
    // InitScreen creates the surfaces straight away, so the presenter and the memory choice must
    // be in place before it.
    mScreen.SetPrimaryPresenter(mpPresenter.get());
    mScreen.SetSystemMemoryOnly(s.systemMemoryOnly);
    mScreen.SetFullScreen(mbFullScreen);
    // The screen buffer gets the addresses of the main window's rectangles, so the values assigned
    // further down reach it without another call.
    mScreen.SetPresenterRects(&mMainWindow.PresenterRect(0), &mMainWindow.PresenterRect(1));
    if (!mScreen.InitScreen(s.width, s.height, s.screenSetting, screenFormat, 16, nullptr, s.bufferCount,
                            s.textureReserve, s.keepSystemCopy))
        return false;
    if (!mScreen.IsFlipping() && !s.keepSystemCopy) mMainWindow.SetScreenBuffer(&mScreen);
    // The application's start-up divides the screen: nothing for the first list, everything for the second.
    mMainWindow.PresenterRect(0) = {};
    mMainWindow.PresenterRect(1) = mScreenRect;
    if (!mbFullScreen) mMainWindow.OnWin32Move();
    // Published only once everything above has succeeded. After a failed first Init the state is
    // still kNotStarted, and the destructor does not call Shutdown.
    GZSetWinGraphics(this);
    mnState = kRunning;
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mMainWindow.GetCheatCodeManager())
        mgr->RegisterTipsCheat(*mMainWindow.GetCheatCodeManager());
    return true;
}

// The surfaces are freed before the host changes mode and made again after it. The result is true
// even if Recreate fails; whether the screen can be drawn on shows in its IsValid.
bool cGZGraphicSystemW95::SetFullScreen(bool on) {
    if (on == mbFullScreen) return true;
    std::lock_guard lock(mSwitch);
    if (mnState != kNotStarted) mScreen.FreeSurface();
    if (mpHost) mpHost->SetFullScreen(on);
    mbFullScreen = on;
    mScreen.SetFullScreen(on);
    if (mnState != kShuttingDown) {
        if (mnState != kNotStarted) {
            mScreen.UpdateMemoryPolicy();
            mScreen.Recreate();
        }
        if (on) mMainWindow.SetFullScreenStyle();
        else mMainWindow.SetWindowedStyle();
    }
    return true;
}

bool cGZGraphicSystemW95::Update() {
    // A hold stops the whole frame, timers and queued messages included, until the count is back
    // at exactly 0.
    if (mnHoldCount != 0) return true;
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr) {
        mgr->DeliverTimers();
        mgr->DeliverQueued();
    }
    // The frame in which a movie ends still belongs to it: IsMoviePlaying stops it but returns
    // true, so the windows are drawn again from the next Update.
    if (IsMoviePlaying()) {
        if (mpPlayer && mpPlayer->HasEnded()) StopMovie(0);
        else if (mpPlayer) mpPlayer->Present();
        return true;
    }
    // StopDrawing ends only the draw pass; the present below goes on showing the last picture.
    if (mScreen.IsValid() && !mbDrawingStopped && mgr) mgr->Plot();
    mScreen.Present();
    return true;
}

bool cGZGraphicSystemW95::Shutdown() {
    mnState = kShuttingDown;
    mMainWindow.Shutdown();
    SetFullScreen(false);
    mScreen.Shutdown();
    // The presenter goes after the screen buffer, whose primary surface holds a plain pointer to
    // it.
    mpPresenter.reset();
    mDrivers.clear();
    if (GZGetWinGraphics() == this) GZSetWinGraphics(nullptr);
    return true;
}

void cGZGraphicSystemW95::ShowWarningBox(const char* text, const char* caption) {
    platform::ShowWarningBox(caption ? caption : "", text ? text : "");
}

// Before the screen buffer is initialised, colours are made for the process-wide screen format at
// 16 bits.
PixelFormat cGZGraphicSystemW95::GetScreenFormat() const {
    const PixelFormat f = mScreen.GetPixelFormat();
    return mScreen.IsScreenInitialised() ? f : PixelFormat{cGZBuffer::GetScreenFormat(), 16};
}

uint32_t cGZGraphicSystemW95::MakeColor(uint8_t red, uint8_t green, uint8_t blue) const {
    return cGZBuffer::MakeColorFor(GetScreenFormat().code, red, green, blue);
}

bool cGZGraphicSystemW95::IsPalettised() const {
    const int32_t code = GetScreenFormat().code;
    return code == cGZBuffer::kFormatIndex4 || code == cGZBuffer::kFormatIndex8;
}

platform::DisplayMode cGZGraphicSystemW95::GetDesktopMode() const { return mDesktop; }

platform::DisplayMode cGZGraphicSystemW95::GetRequestedMode() const {
    return {GetSettings().width, GetSettings().height, GetSettings().bits};
}

bool cGZGraphicSystemW95::ProbeDirectXVersion(uint32_t& version, uint32_t& platformId) const {
    version = 0;
    platformId = 0;
    return false;
}

// As the probe returns false, major and minor keep whatever the caller put in them.
bool cGZGraphicSystemW95::GetDirectXVersion(int32_t& major, int32_t& minor) const {
    uint32_t version = 0, platformId = 0;
    if (!ProbeDirectXVersion(version, platformId)) return false;
    major = static_cast<int32_t>(version >> 8 & 0xFF);
    minor = static_cast<int32_t>(version & 0xFF);
    return true;
}

bool cGZGraphicSystemW95::PlayMovie(const char* fileName, const cGZMovieParams& params) {
    cIGZUIApp* app = GZGetUIApp();
    // The application is told of the end even when nothing could start, so a caller waiting for
    // that call is not left waiting.
    if (!GZIsAppActive() || !mpPlayer) {
        if (app) app->OnMovieEnded(0);
        return false;
    }
    mMainWindow.HideCursorOver(true);
    const uint32_t black = MakeColor(0, 0, 0);
    mScreen.Clear(black);
    mMovieParams = params;
    // On a 640 by 480 screen a 320 by 240 movie lands at 160, 120; doubled both ways it fills the
    // screen from 0, 0.
    const int32_t w = params.width * (params.doubleWidth ? 2 : 1);
    const int32_t h = params.height * (params.doubleHeight ? 2 : 1);
    mMovieParams.x = (mScreenRect.right - w) / 2;
    mMovieParams.y = (mScreenRect.bottom - h) / 2;
    mMovieParams.windowed = !mbFullScreen;
    // Full screen on a display of another size the movie keeps its own
    // size, in the middle of the display, rather than being scaled.
    if (mpPresenter && mbFullScreen) mpPresenter->ShowAtOwnSize(true);
    // Set before the start because StopMovie cleans up only while it is set; a failed start then
    // restores the presenter, tells the application and makes this method return false.
    mbMoviePlaying = true;
    if (!mpPlayer->OpenAndStart(fileName, mMovieParams)) StopMovie(0);
    else if (mpPlayer->HasEnded()) StopMovie(0);
    return mbMoviePlaying;
}

bool cGZGraphicSystemW95::IsMoviePlaying() {
    if (!mbMoviePlaying) return false;
    if (mpPlayer && mpPlayer->HasEnded()) StopMovie(0);
    return true;
}

void cGZGraphicSystemW95::StopMovie(int32_t code) {
    if (mbMoviePlaying) {
        // Cleared before the calls below, so a StopMovie made from within them does not tell the
        // application twice.
        mbMoviePlaying = false;
        if (mpPlayer) mpPlayer->Stop();
        mScreen.Clear(MakeColor(0, 0, 0));
        if (mpPresenter) mpPresenter->ShowAtOwnSize(false);
        mMovieParams = {};
        if (cIGZUIApp* app = GZGetUIApp()) app->OnMovieEnded(code);
    }
    mMainWindow.HideCursorOver(false);
}

// Returns null when the memory for the object cannot be had, instead of throwing.
cIGZFrameWorkGraphics* GZCreateGraphicSystem() { return new (std::nothrow) cGZGraphicSystemW95; }
